/*
 * Runs the window in which output-form tables of one of three kinds are kept in groups, and the
 * card that edits one table's name, abbreviation and classes. The group list is the master of the
 * table list, so the tables shown follow the focused group. Edits are applied to the transaction
 * tr2 as they are made, and Close decides whether they are committed or rolled back together.
 * Adding or editing a table also sets a savepoint around the card, because the card writes class
 * links to the database while it is still open.
 */
#include "stoverk/Un_TableForm.h"

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_BaseHelpers.h"
#include "stoverk/Un_Classes.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_ModalForms.h"
#include "stoverk/Un_SelectGroup.h"

namespace stoverk {

using orv::TFbValue;

namespace {
void Tell(const char* text) {
  orv::TDialogs::MsgBox(orv::TranslateStr(text));
}
bool Ask(const std::string& fmt, const std::string& arg) {
  return orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt(fmt, {arg}), orv::mtConfirmation);
}
TFbValue Id(int64_t v) {
  return v;
}
// Indexed by Type() - 1. For kind 2 a group numbered 7 shows "(GTO7)" after its name, and a table
// numbered 7 shows as "TO7".
const char* const Letters[] = {"M", "O", "S"};

// Picks the kind of class that may be linked to a table of the given kind; anything other than
// operations and costs counts as material.
TBaseTable ClassKindOf(TBaseTable typeTable) {
  switch (typeTable) {
  case TBaseTable::btTabOutFormOperation: return TBaseTable::btOperation;
  case TBaseTable::btTabOutFormCosts: return TBaseTable::btCosts;
  default: return TBaseTable::btMaterial;
  }
}
} // namespace

// ---- the card ----

TFrmCardTab::TFrmCardTab(Tmdm& mdm, TBaseTable typeTable, TTableForm& table, bool rename)
    : FMdm(mdm), FTypeTable(typeTable), FTable(table), FBolRename(rename), FName0(table.Name()),
      FAbbrev0(table.Abbrev()), FClass0(table.Classes()) {}

// The link is written in tr2 at once, not when the card closes, so undoing it after a cancel is
// left to the savepoint of the caller. A cancelled choice or an overlapping class code returns
// before anything has changed.
bool TFrmCardTab::AddClass() {
  int32_t idClass = 0;
  std::string abbv;
  if (!TFrmClasses::GetABBV(FMdm, ClassKindOf(FTypeTable), idClass, abbv, &FMdm.tr2)) return false;
  if (ClassCodesOverlap(FTable.Classes(), abbv, false)) return false;
  // Trim drops the separating space when the list was empty: "" and "A1" give "A1", not " A1".
  FTable.SetClasses(orv::Trim(FTable.Classes() + " " + abbv));
  FTable.ListID().push_back(idClass);
  LinkClass(FMdm, FTypeTable, FTable.ID(), idClass, &FMdm.tr2);
  return true;
}

// The class text is edited in a copy and stored only when the form reports success, whereas the ID
// list is handed over directly.
bool TFrmCardTab::DeleteClass() {
  std::string classes = FTable.Classes();
  if (!TFrmClassDel::ShowForm(FTypeTable, FTable.ID(), FMdm.tr2, classes, FTable.ListID())) return false;
  FTable.SetClasses(orv::Trim(classes));
  return true;
}

// The checks run in order and the first that fails decides the outcome. FFocus tells which entry
// needs attention: 1 for the classes, 2 for the name. FClosedOk becomes true only after every
// check has passed, and ShowForm requires it.
TFrmCardTab::TCloseResult TFrmCardTab::CloseQuery() {
  FFocus = 0;
  FClosedOk = false;
  FTable.SetName(orv::Trim(FTable.Name()));
  FTable.SetAbbrev(orv::Trim(FTable.Abbrev()));
  // An empty name gives up the card without a message instead of keeping it open.
  if (FTable.Name().empty()) return TCloseResult::Cancel;
  if (orv::Trim(FTable.Classes()).empty()) {
    Tell("Введите входящие классы");
    FFocus = 1;
    return TCloseResult::StayOpen;
  }
  // A rename that keeps its name skips the lookup, which would otherwise find the table's own row.
  if (!(FBolRename && FTable.Name() == FName0) && OutFormNameExists(FMdm, FTable.Name(), FTypeTable)) {
    Tell("Таблица с таким наименованием уже существует");
    FFocus = 2;
    return TCloseResult::StayOpen;
  }
  FClosedOk = true;
  return TCloseResult::Ok;
}

// Compares with the values the card was opened with, so adding a class and removing it again
// counts as no change if the text ends up the same.
bool TFrmCardTab::Changed() const {
  return FTable.Name() != FName0 || FTable.Abbrev() != FAbbrev0 || FTable.Classes() != FClass0;
}

// True only when the card was accepted and something differs. Accepting an unchanged card gives
// false, which callers treat like a cancel.
bool TFrmCardTab::ShowForm(Tmdm& mdm, TBaseTable typeTable, TTableForm& table, bool rename) {
  TFrmCardTab card(mdm, typeTable, table, rename);
  if (!TModalForm<TFrmCardTab>::Execute(card) || !card.ClosedOk()) return false;
  return card.Changed();
}

// ---- the window ----

TFrmTableForm::TFrmTableForm(Tmdm& mdm, TBaseTable typeTable, bool readOnly)
    : FMdm(mdm), FTypeTable(typeTable), FReadOnly(readOnly), FGroups(mdm.tr2), FTables(mdm.tr2) {
  // Has to come before Letters is indexed, since only 1 to 3 are valid there.
  if (Type() < 1 || Type() > 3) throw orv::EFbError("No output-form tables of this kind");
  EnsureStarted(mdm.tr2);
  const std::string letter = Letters[Type() - 1];
  // The key is read under the alias ID_GR, which is why the update table below names both ID_GR
  // and the real column ID_GROF.
  FGroups.SetSelectSql("SELECT ID_GROF AS ID_GR, NAME_GROUP, CUR_NUM_REC, ENTRY, TYPE_GROUP FROM GROUP_OUT_FORM "
                       "WHERE TYPE_GROUP = ? ORDER BY ID_GROF");
  FGroups.SetParams({Id(Type())});
  FGroups.SetUpdateTable("GROUP_OUT_FORM", "ID_GR", "ID_GROF", "GEN_GROUP_OUT_FORM_ID");
  FGroups.SetUpdateFields(
      {{"NAME_GROUP", "NAME_GROUP"}, {"CUR_NUM_REC", "CUR_NUM_REC"}, {"ENTRY", "ENTRY"}, {"TYPE_GROUP", "TYPE_GROUP"}});
  // The letter is captured by value because the function is called after the constructor's local
  // variable is gone.
  FGroups.AddCalcField("CODE", [letter](const TBaseDataSet& s, const TBaseDataSet::TRecord& r) -> TFbValue {
    return ValueAsString(r.Values[s.FieldIndex("NAME_GROUP")]) + " (GT" + letter +
           ValueAsString(r.Values[s.FieldIndex("CUR_NUM_REC")]) + ")";
  });
  FTables.SetUpdateTable("TABLE_OUT_FORM", "ID_TOF", "ID_TOF", "GEN_TABLE_OUT_FORM_ID");
  // CLASSES is absent here because the query computes it; class changes reach the database through
  // the card, not through ApplyUpdates.
  FTables.SetUpdateFields({{"ID_GROF", "ID_GROF"},
                           {"TYPE_TABLE", "TYPE_TABLE"},
                           {"NAME_TABLE", "NAME_TABLE"},
                           {"ABBREVIAT", "ABBREVIAT"},
                           {"CUR_NUM_REC", "CUR_NUM_REC"}});
  FTables.AddCalcField("CODE", [letter](const TBaseDataSet& s, const TBaseDataSet::TRecord& r) -> TFbValue {
    return "T" + letter + ValueAsString(r.Values[s.FieldIndex("CUR_NUM_REC")]);
  });
  // The table queries contain one "?" for the group and get no SetParams call; the value comes
  // from this link to ID_GR. The groups are therefore opened before the tables.
  FTables.SetMaster(&FGroups, "ID_GR");
  BuildTablesQuery();
  FGroups.Open();
  FTables.Open();
}

// An exception leaving a destructor would end the program, so a failed rollback is swallowed here.
TFrmTableForm::~TFrmTableForm() {
  FTables.SetMaster(nullptr, "");
  if (!FClosed) {
    try {
      Close(false);
    } catch (...) {
    }
  }
}

// Relies on the three table kinds being consecutive enumerators: btTabOutFormMaterial gives 1, the
// next one 2. TypeGroup needs the group kinds to stand in the same order.
int32_t TFrmTableForm::Type() const {
  return static_cast<int32_t>(FTypeTable) - static_cast<int32_t>(TBaseTable::btTabOutFormMaterial) + 1;
}

TBaseTable TFrmTableForm::TypeGroup() const {
  return static_cast<TBaseTable>(static_cast<int32_t>(TBaseTable::btGroupOutFormMaterial) + Type() - 1);
}

std::string TFrmTableForm::TypeNumber() const {
  return std::to_string(Type());
}

std::string TFrmTableForm::Caption() const {
  static const char* captions[] = {"Таблицы выходных форм для расчета стоимости материалов",
                                   "Таблицы выходных форм для расчета стоимости работ",
                                   "Таблицы выходных форм для расчета стоимости заказа"};
  return captions[Type() - 1];
}

// Both variants return the same columns and take exactly one parameter, so the master link serves
// either. The procedure that lists the classes is given the kind plus 3, that is 4 to 6.
void TFrmTableForm::BuildTablesQuery() {
  const std::string cols = "T.ID_TOF, T.ID_GROF, T.TYPE_TABLE, T.NAME_TABLE, T.ABBREVIAT, T.CUR_NUM_REC, "
                           "(SELECT RES FROM PR_TABLE_LINK_CLASS(" +
                           std::to_string(Type() + 3) + ", T.ID_TOF)) AS CLASSES";
  if (FViewSubGroups)
    FTables.SetSelectSql("SELECT " + cols +
                         " FROM PR_GROUP_OUT_FORM_SUB_GROUP(?) S JOIN TABLE_OUT_FORM T ON T.ID_GROF = S.ID_SUB "
                         "ORDER BY T.CUR_NUM_REC");
  else
    FTables.SetSelectSql("SELECT " + cols + " FROM TABLE_OUT_FORM T WHERE T.ID_GROF = ? ORDER BY T.CUR_NUM_REC");
}

void TFrmTableForm::SetViewSubGroups(bool on) {
  FViewSubGroups = on;
  BuildTablesQuery();
  FTables.Refresh();
}

int32_t TFrmTableForm::FocusedGroup() const {
  return FGroups.RecNo() < 0 ? 0 : static_cast<int32_t>(FGroups.FieldAsInteger("ID_GR"));
}

// Groups 1, 3 and 5 are the roots, which hold no tables of their own; 0 means that no group is
// focused.
bool TFrmTableForm::CanAddTable() const {
  const int32_t g = FocusedGroup();
  return g > 0 && g != 1 && g != 3 && g != 5;
}

bool TFrmTableForm::Allowed() const {
  if (!FReadOnly) return true;
  orv::TDialogs::ErrBox(orv::TranslateStr("У Вас нет прав на выполнение данной команды.") + "\n" +
                        orv::TranslateStr("Обратитесь к администратору"));
  return false;
}

// The new group gets the highest number of its kind plus one, so 7 is followed by 8, and is placed
// under Root(), not under the focused group.
bool TFrmTableForm::AddGroup() {
  if (!Allowed()) return false;
  std::string name;
  if (!ShowInputBox("Группа таблиц выходных форм", "Введите наименование", name)) return false;
  const int32_t highest = MaxCurNumRec(FMdm, TNumberedTable::ntGroupOutForm, Type(), &FMdm.tr2);
  const int32_t row = FGroups.Append();
  FGroups.SetValue(row, "NAME_GROUP", name);
  FGroups.SetValue(row, "CUR_NUM_REC", Id(highest + 1));
  FGroups.SetValue(row, "ENTRY", Id(Root()));
  FGroups.SetValue(row, "TYPE_GROUP", Id(Type()));
  FGroups.ApplyUpdates();
  return true;
}

bool TFrmTableForm::RenameGroup() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  std::string name = FGroups.FieldAsString("NAME_GROUP");
  if (!ShowInputBox("Группа таблиц выходных форм", "Введите наименование", name)) return false;
  FGroups.SetValue(FGroups.RecNo(), "NAME_GROUP", name);
  FGroups.ApplyUpdates();
  return true;
}

bool TFrmTableForm::DeleteGroup() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t g = FocusedGroup();
  if (g >= 1 && g <= 6) {
    Tell("Удаление данного элемента запрещено");
    return false;
  }
  if (!Ask("Удалить группу \"%s\" и все ее содержимое?", FGroups.FieldAsString("NAME_GROUP"))) return false;
  FGroups.Delete(FGroups.RecNo());
  FGroups.ApplyUpdates();
  // Only the group's own row is deleted above; rereading brings the list in line with the
  // database.
  FGroups.Refresh();
  return true;
}

bool TFrmTableForm::MoveGroup() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t g = FocusedGroup();
  if (g == 1) return false;
  int32_t target = 0;
  if (!SelectGroup(FMdm, FTypeTable, target)) return false;
  // Not into the group itself nor below it, as this window sees the tree.
  {
    TBaseDataSet sub(FMdm.tr2);
    sub.SetSelectSql("SELECT ID_SUB FROM PR_GROUP_OUT_FORM_SUB_GROUP(?)");
    sub.SetParams({Id(g)});
    sub.Open();
    // A target found among the subgroups would make the tree a loop.
    if (sub.FindRow("ID_SUB", Id(target)) >= 0) return false;
  }
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateStr("Переместить выбранную группу?"), orv::mtConfirmation))
    return false;
  FGroups.Locate("ID_GR", Id(g));
  // ENTRY holds the parent group. Subgroups keep pointing at the moved group and so move along
  // with it.
  FGroups.SetValue(FGroups.RecNo(), "ENTRY", Id(target));
  FGroups.ApplyUpdates();
  FGroups.Refresh();
  return true;
}

// Works on the current row of FTables, which must already exist in the database because class
// links need its ID. Call it inside a savepoint: a false result can leave links written by the
// card.
bool TFrmTableForm::CardOnRow(bool rename) {
  TTableForm table;
  table.SetID(static_cast<int32_t>(FTables.FieldAsInteger("ID_TOF")));
  table.SetName(FTables.FieldAsString("NAME_TABLE"));
  table.SetAbbrev(FTables.FieldAsString("ABBREVIAT"));
  table.SetClasses(FTables.FieldAsString("CLASSES"));
  if (!TFrmCardTab::ShowForm(FMdm, FTypeTable, table, rename)) return false;
  const int32_t row = FTables.RecNo();
  FTables.SetValue(row, "NAME_TABLE", table.Name());
  FTables.SetValue(row, "ABBREVIAT", table.Abbrev());
  FTables.ApplyUpdates();
  return true;
}

bool TFrmTableForm::AddTable() {
  if (!Allowed() || !CanAddTable()) return false;
  FMdm.tr2.SetSavePoint(SavePointTableForm);
  try {
    const int32_t number = MaxCurNumRec(FMdm, TNumberedTable::ntTableOutForm, Type(), &FMdm.tr2) + 1;
    const int32_t row = FTables.Append();
    FTables.SetValue(row, "ID_GROF", Id(FocusedGroup()));
    FTables.SetValue(row, "TYPE_TABLE", Id(Type()));
    FTables.SetValue(row, "CUR_NUM_REC", Id(number));
    // Stores the row before the card opens, so that the card has a table ID to link classes to.
    FTables.ApplyUpdates();
    if (!CardOnRow(false)) {
      // Takes back the new row and its class links but keeps earlier edits in tr2. The refresh
      // then drops the appended row from the list.
      FMdm.tr2.RollbackToSavePoint(SavePointTableForm);
      FTables.Refresh();
      return false;
    }
    FMdm.tr2.ReleaseSavePoint(SavePointTableForm);
  } catch (...) {
    FMdm.tr2.RollbackToSavePoint(SavePointTableForm);
    FTables.Refresh();
    throw;
  }
  FTables.Refresh();
  return true;
}

bool TFrmTableForm::EditTable() {
  if (!Allowed() || FTables.RecNo() < 0) return false;
  // Number 0 marks tables that may be neither renamed nor deleted; AddTable numbers from the
  // highest plus one.
  if (FTables.FieldAsInteger("CUR_NUM_REC") == 0) {
    Tell("Переименовывать данный элемент запрещено");
    return false;
  }
  EnsureStarted(FMdm.tr2);
  FMdm.tr2.SetSavePoint(SavePointTableForm);
  bool ok = false;
  try {
    ok = CardOnRow(true);
  } catch (...) {
    FMdm.tr2.RollbackToSavePoint(SavePointTableForm);
    FTables.Refresh();
    throw;
  }
  if (ok)
    FMdm.tr2.ReleaseSavePoint(SavePointTableForm);
  else
    FMdm.tr2.RollbackToSavePoint(SavePointTableForm);
  // Needed after success too, since CLASSES is computed by the query and the edited row still
  // holds the old text.
  FTables.Refresh();
  return ok;
}

bool TFrmTableForm::DeleteTable() {
  if (!Allowed() || FTables.RecNo() < 0) return false;
  if (FTables.FieldAsInteger("CUR_NUM_REC") == 0) {
    Tell("Удаление данного элемента запрещено");
    return false;
  }
  if (!Ask("Удалить таблицу \"%s\"?", FTables.FieldAsString("NAME_TABLE"))) return false;
  FTables.Delete(FTables.RecNo());
  FTables.ApplyUpdates();
  return true;
}

bool TFrmTableForm::MoveTables() {
  if (!Allowed() || FTables.IsEmpty()) return false;
  std::vector<int64_t> ids;
  // Selected row numbers become IDs before any dialog opens. Numbers outside the list are dropped:
  // with 5 rows, a selection of 2 and 9 moves only row 2. If none remain, the current table is
  // moved.
  for (int32_t row : FSelection)
    if (row >= 0 && row < FTables.RecordCount()) ids.push_back(FTables.AsInteger(row, "ID_TOF"));
  if (ids.empty()) ids.push_back(FTables.FieldAsInteger("ID_TOF"));
  int32_t target = 0;
  if (!SelectGroup(FMdm, FTypeTable, target, &FMdm.tr2)) return false;
  // No table goes into a root, as none may be added to one.
  if (target == 1 || target == 3 || target == 5) return false;
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateStr("Переместить выбранную таблицу?"), orv::mtConfirmation))
    return false;
  for (int64_t id : ids)
    if (FTables.Locate("ID_TOF", Id(id))) FTables.SetValue(FTables.RecNo(), "ID_GROF", Id(target));
  FTables.ApplyUpdates();
  // The selection holds row numbers of the old list, which would point at other tables after the
  // refresh.
  FSelection.clear();
  FTables.Refresh();
  return true;
}

// Only the first call has an effect, so the destructor does nothing after a normal close. A
// read-only window rolls back even when closed with OK. PostChange runs before the commit so that
// its work belongs to the same transaction.
void TFrmTableForm::Close(bool ok) {
  if (FClosed) return;
  FClosed = true;
  if (ok && !FReadOnly) {
    EnsureStarted(FMdm.tr2);
    PostChange(FMdm, FTypeTable, &FMdm.tr2);
    FMdm.tr2.CommitRetaining();
  } else if (FMdm.tr2.Active()) {
    RollbackRetaining(FMdm.tr2);
  }
}

// If the modal loop throws, Close is not reached here and the form's destructor rolls the edits
// back.
bool TFrmTableForm::ShowForm(Tmdm& mdm, TBaseTable typeTable, bool readOnly) {
  TFrmTableForm form(mdm, typeTable, readOnly);
  const bool ok = TModalForm<TFrmTableForm>::Execute(form);
  form.Close(ok);
  return ok;
}

} // namespace stoverk
