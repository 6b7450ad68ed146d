// The attendant choosers: "Добавить материалы в расчеты" (TFrmAttMat) and
// "Добавить операции в расчеты" (TFrmAttOpr) add attendants to one owner
// (a material group, a material, an operation group or an operation). The
// user browses a group tree and the items of the focused group's subtree
// and moves items into the owner's attendant list. Everything is written
// into the connection's update transaction at once and kept only by "OK",
// after the loop check.
#pragma once

#include <cstdint>
#include <string>

#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

class TBaseOption;

// The attendant table of an owner kind for one of the two choosers.
struct TAttendTable {
  TBaseTable Owner;
  bool Operations;
  const char* Table;
  const char* OwnerColumn; // ID_1
  const char* ItemColumn;  // ID_2
};
// EFbError for a kind that owns no attendants.
const TAttendTable& AttendTableOf(TBaseTable owner, bool operations);

class TFrmAttChooser {
public:
  TFrmAttChooser(Tmdm& mdm, TBaseOption& options, TBaseTable owner, int32_t id, const std::string& nameId,
                 bool operations);

  bool Operations() const { return FTable.Operations; }
  int32_t ID_D() const { return FID_D; }
  const std::string& NameID() const { return FNameID; }
  // "Добавить материалы в расчеты для группы \"Сборка\"" and the like.
  std::string Caption() const;
  bool UpdatesAtt() const { return FUpdatesAtt; }
  bool AddedAtt() const { return FAddedAtt; }

  // ID_GR, NAME_GROUP, ENTRY of every group of the chooser's side.
  TBaseDataSet& Groups() { return FGroups; }
  // The items of the focused group's subtree.
  TBaseDataSet& Items() { return FItems; }
  // ID_1, ID_2, the attendant's texts, COUNT_ATT (and ATT_OUT_NORM).
  TBaseDataSet& Attendants() { return FAttendants; }

  void SetFilterText(const std::string& text) { FFilterText = text; }
  void SetFilterField(int32_t field) { FFilterField = field; } // 0 article, 1 name (materials)
  void ApplyFilter();

  // "Добавить в таблицу": the focused item, once.
  bool AddItem();
  // Where the focus went: the group tree, the source list, the attendant
  // list. "Добавить в таблицу" follows it: enabled on entering the source
  // list (for materials only when the list has rows), disabled on entering
  // the tree or the attendant list.
  enum class TFocus { Tree, Items, Attendants };
  bool AddEnabledOnFocus(TFocus focus) const;
  // The count ("Кол-во") and, for operations, the norm of the focused row.
  bool EditCount();
  bool EditNorm();
  // "Удалить" after the question.
  bool DeleteItem();
  // "OK": false, with "Замкнутый цикл сопутствий", while an added
  // attendant closes a chain (the chooser stays open).
  bool CloseQuery();
  // Stores the focused group in the settings.
  void SaveSettings();

  // The chooser of the owner; true when it closed with OK after a change
  // (then committed, retaining). Cancel rolls every change back. A failed
  // commit is shown and the chooser opens again with its rows.
  static bool ShowForm(Tmdm& mdm, TBaseOption& options, TBaseTable owner, int32_t id, const std::string& nameId,
                       bool operations);

private:
  std::string SettingsElement() const;
  Tmdm& FMdm;
  TBaseOption& FOptions;
  const TAttendTable& FTable;
  int32_t FID_D;
  std::string FNameID;
  bool FUpdatesAtt = false;
  bool FAddedAtt = false;
  TBaseDataSet FGroups, FItems, FAttendants;
  std::string FFilterText;
  int32_t FFilterField = 1;
  int32_t FGroupSubscription = -1;
};

// The two choosers by the Part's names.
struct TFrmAttMat {
  static bool ShowForm(Tmdm& mdm, TBaseOption& options, TBaseTable owner, int32_t id, const std::string& nameId) {
    return TFrmAttChooser::ShowForm(mdm, options, owner, id, nameId, false);
  }
};
struct TFrmAttOpr {
  static bool ShowForm(Tmdm& mdm, TBaseOption& options, TBaseTable owner, int32_t id, const std::string& nameId) {
    return TFrmAttChooser::ShowForm(mdm, options, owner, id, nameId, true);
  }
};

} // namespace stoverk
