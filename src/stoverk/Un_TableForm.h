// The output-form tables of one kind (materials, operations or cost items):
// named sets of classes that the estimate totals in one column, kept in a
// tree of groups; the window's state and commands and the card of one
// table. Everything is done in the connection's update transaction: OK
// commits it and posts the kind's change event, anything else rolls back.
// A card works under the save point "SavePointTableForm", so that its
// Cancel also undoes the class links it added or removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_ClassDel.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

inline constexpr const char* SavePointTableForm = "SavePointTableForm";

// The working copy of one table while its card is open.
class TTableForm {
public:
  int32_t ID() const { return FID; }
  void SetID(int32_t v) { FID = v; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& v) { FName = v; }
  const std::string& Abbrev() const { return FAbbrev; }
  void SetAbbrev(const std::string& v) { FAbbrev = v; }
  const std::string& Classes() const { return FClass; }
  void SetClasses(const std::string& v) { FClass = v; }
  TListIDClass& ListID() { return FListID; }

private:
  int32_t FID = -1;
  std::string FName, FAbbrev, FClass;
  TListIDClass FListID;
};

// "Таблица выходной формы".
class TFrmCardTab {
public:
  enum class TCloseResult { Ok, Cancel, StayOpen };
  TFrmCardTab(Tmdm& mdm, TBaseTable typeTable, TTableForm& table, bool rename);

  TTableForm& Table() { return FTable; }
  bool Rename() const { return FBolRename; }
  void SetName(const std::string& s) { FTable.SetName(s); }
  void SetAbbrev(const std::string& s) { FTable.SetAbbrev(s); }
  // "Добавить класс": the class chooser; a class whose code is not among
  // the codes yet is appended and linked at once. "Удалить класс": the
  // class links window. Both in the card's transaction (mdm.tr2).
  bool AddClass();
  bool DeleteClass();
  // Trims the fields, then: an empty name cancels; no classes ("Введите
  // входящие классы") or a name another table of the kind has
  // ("Таблица с таким наименованием уже существует") keeps the card open.
  TCloseResult CloseQuery();
  bool ClosedOk() const { return FClosedOk; }
  bool FocusOnClasses() const { return FFocus == 1; }
  bool FocusOnName() const { return FFocus == 2; }
  // Name, abbreviation or codes differ from the opening values.
  bool Changed() const;

  // True when the card closed with OK and something changed.
  static bool ShowForm(Tmdm& mdm, TBaseTable typeTable, TTableForm& table, bool rename);

private:
  Tmdm& FMdm;
  TBaseTable FTypeTable;
  TTableForm& FTable;
  bool FBolRename;
  std::string FName0, FAbbrev0, FClass0;
  int32_t FFocus = 0;
  bool FClosedOk = false;
};

class TFrmTableForm {
public:
  // Kinds btTabOutFormMaterial to btTabOutFormCosts (EFbError for others).
  // readOnly: every command is refused with the rights message and
  // nothing is stored.
  TFrmTableForm(Tmdm& mdm, TBaseTable typeTable, bool readOnly = false);
  ~TFrmTableForm();
  TFrmTableForm(const TFrmTableForm&) = delete;
  TFrmTableForm& operator=(const TFrmTableForm&) = delete;

  TBaseTable TypeTable() const { return FTypeTable; }
  TBaseTable TypeGroup() const; // 13, 14, 15
  std::string TypeNumber() const;
  std::string Caption() const;
  bool ReadOnly() const { return FReadOnly; }

  // ID_GR, NAME_GROUP, CUR_NUM_REC, ENTRY and CODE ("Общие (GTM1)").
  TBaseDataSet& Groups() { return FGroups; }
  // ID_TOF, ID_GROF, NAME_TABLE, ABBREVIAT, CUR_NUM_REC, CLASSES and CODE
  // ("TM1") of the focused group (or its sub-tree), by CUR_NUM_REC.
  TBaseDataSet& Tables() { return FTables; }
  int32_t FocusedGroup() const;
  bool CanAddTable() const;

  // "В группе показывать все таблицы подгрупп".
  void SetViewSubGroups(bool on);
  // Rows of Tables() for the move (none: the current row).
  void SetSelection(std::vector<int32_t> rows) { FSelection = std::move(rows); }

  bool AddGroup();
  bool RenameGroup();
  bool DeleteGroup();
  bool MoveGroup();
  bool AddTable();
  bool EditTable();
  bool DeleteTable();
  bool MoveTables();

  // OK: commits (retaining) and posts the kind's change event; otherwise
  // (and always in the read-only mode) rolls back. Once.
  void Close(bool ok);
  static bool ShowForm(Tmdm& mdm, TBaseTable typeTable, bool readOnly = false);

private:
  bool Allowed() const;
  int32_t Type() const;
  int32_t Root() const { return 2 * Type() - 1; }
  void BuildTablesQuery();
  bool CardOnRow(bool rename);

  Tmdm& FMdm;
  TBaseTable FTypeTable;
  bool FReadOnly;
  bool FViewSubGroups = false;
  bool FClosed = false;
  TBaseDataSet FGroups, FTables;
  std::vector<int32_t> FSelection;
};

} // namespace stoverk
