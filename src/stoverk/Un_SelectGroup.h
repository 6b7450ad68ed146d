// The two small pickers of the base windows: the group chooser "Выберите
// группу" (the group tree of one base) and the material type chooser
// "Тип материала". Both only read.
#pragma once

#include <cstdint>
#include <string>

#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

// The group chooser's state: the groups (ID_GR, NAME_GROUP, ENTRY,
// TYPE_GROUP) shown as a tree by ENTRY, the focused one current.
class TFrmSelGr {
public:
  // Reads in t (mdm.tr2 without). Kinds btGroupMaterial, btGroupOperation,
  // btGroupCosts and btTabOutFormMaterial to btTabOutFormCosts; any other
  // kind has nothing to read (EFbError).
  TFrmSelGr(Tmdm& mdm, TBaseTable kind, orv::TFbTransaction* t = nullptr);

  static constexpr const char* Caption = "Выберите группу";
  TBaseTable Kind() const { return FKind; }
  // "Группа материалов", "Группа операций", "Группа статей затрат" or
  // "Группа выходных форм".
  const std::string& ColumnCaption() const { return FColumnCaption; }
  TBaseDataSet& Groups() { return FGroups; }

  // The statement of a kind ("" for one the chooser does not serve).
  static std::string GroupSql(TBaseTable kind);

private:
  TBaseTable FKind;
  std::string FColumnCaption;
  TBaseDataSet FGroups;
};

// The chooser: true when closed with OK (or a double click), id then the
// focused group; for btGroupOperation the group's TYPE_GROUP is kept as the
// last chosen operation-group type (reset to 0 by every call).
bool SelectGroup(Tmdm& mdm, TBaseTable kind, int32_t& id, orv::TFbTransaction* t = nullptr);
// SelectGroup of the operation groups; typeGroup receives the chosen
// group's TYPE_GROUP (0 when nothing was chosen).
bool SelectOperationGroup(Tmdm& mdm, int32_t& id, int32_t& typeGroup, orv::TFbTransaction* t = nullptr);
// The TYPE_GROUP of the group last chosen as an operation group.
int32_t LastOperationGroupType();

// "Тип материала": the rows of TYPE_MATERIAL (ID_TM, NAME_TYPE), a number
// column with the position plus one.
class TFrmTypeGrMat {
public:
  explicit TFrmTypeGrMat(Tmdm& mdm);
  static constexpr const char* Caption = "Тип материала";
  TBaseDataSet& Types() { return FTypes; }

  // Focuses the row of idTm and shows the chooser; true when closed with
  // OK on another type, idTm then receives it.
  static bool ShowForm(Tmdm& mdm, int32_t& idTm);

private:
  TBaseDataSet FTypes;
};

} // namespace stoverk
