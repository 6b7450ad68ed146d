/*
 * Edits the class groups and classes of one kind and can return one picked class; a small card
 * asks for a group's name and code. The focused row of FGroups selects, through a master link,
 * what FClasses shows. Each command writes its change to the database at once but leaves it
 * uncommitted, and Close then keeps or undoes the whole session. The numbering and the card's code
 * test get the same transaction, so they take account of groups added earlier in the session.
 */
#include "stoverk/Un_Classes.h"

#include <algorithm>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_BaseProcedures.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_ModalForms.h"

namespace stoverk {

using orv::TFbValue;

namespace {
// The last two values of a row are the TYPE_TABLE number passed to PR_TABLE_EXISTS_CLASS and the
// code shown for group 1 in place of its LABEL_CLASS.
const TClassKindTables KindTables[] = {
    {TBaseTable::btMaterial, "Классы материалов", "GROUP_CLASS_MAT", "ID_GRCM", "GEN_GROUP_CLASS_MAT_ID",
     "CLASS_MATERIAL", "ID_CM", "ID_GRCM", "GEN_CLASS_MATERIAL_ID", "PR_GROUP_CLASS_MAT_SUB_GROUP", 1, "M"},
    {TBaseTable::btOperation, "Классы операций", "GROUP_CLASS_OPER", "ID_GRCO", "GEN_GROUP_CLASS_OPER_ID",
     "CLASS_OPERATION", "ID_CO", "ID_GRCO", "GEN_CLASS_OPERATION_ID", "PR_GROUP_CLASS_OPER_SUB_GROUP", 2, "C"},
    {TBaseTable::btCosts, "Классы статей затрат", "GROUP_CLASS_COSTS", "ID_GRCC", "GEN_GROUP_CLASS_COSTS_ID",
     "CLASS_COSTS", "ID_CC", "ID_GRCC", "GEN_CLASS_COSTS_ID", "PR_GROUP_CLASS_COSTS_SUB_GROUP", 3, "S"},
};

// The default branch serves btMaterial alone: the constructor has already refused other kinds
// through ClassKindTables.
TNumberedTable GroupNumbering(TBaseTable kind) {
  switch (kind) {
  case TBaseTable::btOperation: return TNumberedTable::ntGroupClassOper;
  case TBaseTable::btCosts: return TNumberedTable::ntGroupClassCosts;
  default: return TNumberedTable::ntGroupClassMat;
  }
}

bool Ask(const std::string& fmt, const std::string& name) {
  return orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt(fmt, {name}), orv::mtConfirmation);
}

void Tell(const char* text) {
  orv::TDialogs::MsgBox(orv::TranslateStr(text));
}

constexpr const char* NoRenameText = "Переименовывать данный элемент запрещено";
constexpr const char* NoDeleteText = "Удаление данного элемента запрещено";
constexpr const char* SavePointClasses = "SavePointClasses";
} // namespace

const TClassKindTables& ClassKindTables(TBaseTable kind) {
  for (const auto& t : KindTables)
    if (t.Kind == kind) return t;
  throw orv::EFbError("No classes for this kind of table");
}

// Comparing with a std::string compares the characters, not the pointers. The whole code must
// match: "M" is reserved, "MA" is not.
bool IsReservedClassCode(const std::string& code) {
  return std::any_of(ReservedClassCodes.begin(), ReservedClassCodes.end(), [&](const char* c) { return code == c; });
}

// ---- the classes window ----

TFrmClasses::TFrmClasses(Tmdm& mdm, TBaseTable typeClass, bool chooser, orv::TFbTransaction* t)
    : FMdm(mdm), FTr(t ? *t : mdm.tr2), FOuter(t != nullptr), FTypeClass(typeClass),
      FTables(ClassKindTables(typeClass)), FChooser(chooser), FGroups(FTr), FClasses(FTr) {
  // A save point can only be set in a running transaction, so the start comes first.
  EnsureStarted(FTr);
  if (FOuter) FTr.SetSavePoint(SavePointClasses);
  const std::string gt = FTables.GroupTable, gk = FTables.GroupKey;
  FGroups.SetSelectSql("SELECT " + gk + " AS ID_GR, NAME_GROUP, LABEL_CLASS, CUR_NUM_REC, ENTRY FROM " + gt +
                       " ORDER BY " + gk);
  FGroups.SetUpdateTable(gt, "ID_GR", gk, FTables.GroupGenerator);
  FGroups.SetUpdateFields({{"NAME_GROUP", "NAME_GROUP"},
                           {"LABEL_CLASS", "LABEL_CLASS"},
                           {"CUR_NUM_REC", "CUR_NUM_REC"},
                           {"ENTRY", "ENTRY"}});
  const std::string root = FTables.RootCode;
  // A group named "Steel" with label "FA" and number 3 shows as "Steel (GFA3)"; group 1 takes the
  // root code instead of its label. The lambda captures root by value because it is called after
  // the constructor's locals are gone.
  FGroups.AddCalcField("CODE_GROF", [root](const TBaseDataSet& s, const TBaseDataSet::TRecord& r) -> TFbValue {
    const auto& v = r.Values;
    const std::string code =
        ValueAsInteger(v[s.FieldIndex("ID_GR")]) == 1 ? root : ValueAsString(v[s.FieldIndex("LABEL_CLASS")]);
    return ValueAsString(v[s.FieldIndex("NAME_GROUP")]) + " (G" + code + ValueAsString(v[s.FieldIndex("CUR_NUM_REC")]) +
           ")";
  });

  const std::string ct = FTables.ClassTable, ck = FTables.ClassKey, cg = FTables.ClassGroupColumn;
  // The procedure turns the focused group's id into the ids of its subtree, so classes of several
  // groups can be listed together. LABEL_CLASS is therefore joined from each class's own group,
  // not taken from the focused one.
  FClasses.SetSelectSql("SELECT C." + ck + " AS ID, C." + cg + " AS ID_GR, C.NAME_CLASS, C.CUR_NUM_REC, " +
                        "G.LABEL_CLASS FROM " + FTables.SubGroupProcedure + "(?) S JOIN " + ct + " C ON C." + cg +
                        " = S.ID_SUB JOIN " + gt + " G ON G." + gk + " = C." + cg + " ORDER BY C.CUR_NUM_REC");
  FClasses.SetUpdateTable(ct, "ID", ck, FTables.ClassGenerator);
  // LABEL_CLASS is left out because it belongs to the group table; in this dataset it only serves
  // to build ABBV.
  FClasses.SetUpdateFields({{"ID_GR", cg}, {"NAME_CLASS", "NAME_CLASS"}, {"CUR_NUM_REC", "CUR_NUM_REC"}});
  FClasses.AddCalcField("ABBV", [](const TBaseDataSet& s, const TBaseDataSet::TRecord& r) -> TFbValue {
    return ValueAsString(r.Values[s.FieldIndex("LABEL_CLASS")]) + ValueAsString(r.Values[s.FieldIndex("CUR_NUM_REC")]);
  });
  // The link supplies the "?" of the class query from ID_GR of the focused group, so it is set
  // before the datasets open.
  FClasses.SetMaster(&FGroups, "ID_GR");
  FGroups.Open();
  FClasses.Open();
}

TFrmClasses::~TFrmClasses() {
  FClasses.SetMaster(nullptr, "");
  if (!FClosed) {
    // An exception that left a destructor would end the program, so a failing rollback is
    // swallowed here. Callers that need to see the error must call Close themselves.
    try {
      Close(false);
    } catch (...) {
    }
  }
}

TBaseTable TFrmClasses::TypeGroup() const {
  switch (FTypeClass) {
  case TBaseTable::btMaterial: return TBaseTable::btGroupClassMaterial;
  case TBaseTable::btOperation: return TBaseTable::btGroupClassOperation;
  case TBaseTable::btCosts: return TBaseTable::btGroupClassCosts;
  default: return FTypeClass;
  }
}

// Returns 0 when no group is focused. CanRenameGroup and CanAddClass test for more than 1, so they
// refuse both an empty list and group 1.
int32_t TFrmClasses::FocusedGroup() const {
  return FGroups.RecNo() < 0 ? 0 : static_cast<int32_t>(FGroups.FieldAsInteger("ID_GR"));
}

bool TFrmClasses::AddGroup() {
  const int32_t highest = MaxCurNumRec(FMdm, GroupNumbering(FTypeClass), 0, &FTr);
  std::string name, code;
  if (!TFrmCardGrClass::ShowForm(FMdm, name, code, false, &FTr)) return false;
  const int32_t row = FGroups.Append();
  FGroups.SetValue(row, "NAME_GROUP", name);
  FGroups.SetValue(row, "LABEL_CLASS", code);
  // The new group gets the highest number found plus one: 7 gives 8.
  FGroups.SetValue(row, "CUR_NUM_REC", int64_t(highest + 1));
  // ENTRY 1 places the new group directly under group 1, whichever group is focused.
  FGroups.SetValue(row, "ENTRY", int64_t(1));
  FGroups.ApplyUpdates();
  return true;
}

bool TFrmClasses::RenameGroup() {
  if (!CanRenameGroup()) return false;
  std::string name = FGroups.FieldAsString("NAME_GROUP"), code = FGroups.FieldAsString("LABEL_CLASS");
  if (!TFrmCardGrClass::ShowForm(FMdm, name, code, true, &FTr)) return false;
  const int32_t row = FGroups.RecNo();
  FGroups.SetValue(row, "NAME_GROUP", name);
  FGroups.SetValue(row, "LABEL_CLASS", code);
  FGroups.ApplyUpdates();
  FClasses.Refresh(); // the codes of the shown classes follow the group's
  return true;
}

bool TFrmClasses::DeleteGroup() {
  const int32_t id = FocusedGroup();
  if (FGroups.RecNo() < 0) return false;
  // Groups 1 and 2 are fixed and can't be deleted, though CanRenameGroup does let group 2 be
  // renamed.
  if (id == 1 || id == 2) {
    Tell(NoDeleteText);
    return false;
  }
  if (!Ask("Удалить группу \"%s\" и все ее содержимое?", FGroups.FieldAsString("NAME_GROUP"))) return false;
  FGroups.Delete(FGroups.RecNo());
  FGroups.ApplyUpdates();
  // Only the focused row was deleted through the dataset; reading the groups again brings the list
  // in line with what the database now holds.
  FGroups.Refresh();
  return true;
}

// Looks only at the rows shown, that is, the focused group and its subgroups. The same name may
// exist in another branch.
bool TFrmClasses::ClassNameShown(const std::string& name) const {
  for (int32_t row = 0; row < FClasses.RecordCount(); ++row)
    if (orv::SameText(FClasses.AsString(row, "NAME_CLASS"), name)) return true;
  return false;
}

bool TFrmClasses::AddClass() {
  if (!CanAddClass()) return false;
  std::string name;
  if (!ShowInputBox("Добавить", "Введите наименование", name)) return false;
  if (ClassNameShown(name)) return false;
  // Numbering continues from the highest number shown, subgroups included: 1, 2 and 5 give 6, and
  // an empty list gives 1. Gaps are not filled.
  int64_t highest = 0;
  for (int32_t row = 0; row < FClasses.RecordCount(); ++row)
    highest = std::max(highest, FClasses.AsInteger(row, "CUR_NUM_REC"));
  const TFbValue group = FGroups.FieldValue("ID_GR");
  const std::string label = FGroups.FieldAsString("LABEL_CLASS");
  const int32_t row = FClasses.Append();
  FClasses.SetValue(row, "ID_GR", group);
  FClasses.SetValue(row, "NAME_CLASS", name);
  // Set for display only, so that ABBV is right for the new row without reading it again; the
  // column is not among the update fields.
  FClasses.SetValue(row, "LABEL_CLASS", label);
  FClasses.SetValue(row, "CUR_NUM_REC", highest + 1);
  FClasses.ApplyUpdates();
  return true;
}

bool TFrmClasses::EditClass() {
  if (!HasClasses()) return false;
  if (FClasses.FieldAsInteger("ID") == 1) {
    Tell(NoRenameText);
    return false;
  }
  std::string name = FClasses.FieldAsString("NAME_CLASS");
  if (!ShowInputBox("Редактирование", "Введите наименование", name)) return false;
  // The edited class is itself among the rows compared, so confirming an unchanged name ends here
  // and writes nothing.
  if (ClassNameShown(name)) return false;
  FClasses.SetValue(FClasses.RecNo(), "NAME_CLASS", name);
  FClasses.ApplyUpdates();
  return true;
}

bool TFrmClasses::DeleteClass() {
  if (!HasClasses()) return false;
  const int64_t id = FClasses.FieldAsInteger("ID");
  // Class 1 is fixed: EditClass refuses to rename it and this method refuses to delete it.
  if (id == 1) {
    Tell(NoDeleteText);
    return false;
  }
  // Being in use does not block the deletion, it only changes the question asked. The inner block
  // ends the procedure call before the dialog waits for the user.
  bool used = false;
  {
    TProcedureCall call(FTr, proc::PR_TABLE_EXISTS_CLASS);
    call.Arg("TYPE_TABLE", int64_t(FTables.LinkKind)).Arg("ID", id);
    call.Execute();
    used = call.Next() && call.Query().AsInteger("RESULT") == 1;
    call.Query().Close();
  }
  const std::string name = FClasses.FieldAsString("NAME_CLASS");
  if (!Ask(used ? "Класс \"%s\" используется в базе. Удалить?" : "Удалить класс \"%s\"?", name)) return false;
  FClasses.Delete(FClasses.RecNo());
  FClasses.ApplyUpdates();
  return true;
}

void TFrmClasses::Close(bool ok) {
  if (FClosed) return;
  // Set before the work, so that a later call, the destructor's included, does nothing even if
  // this one throws.
  FClosed = true;
  if (FOuter) {
    // In a caller's transaction only the save point is settled; earlier work of the caller stays
    // pending in both cases.
    if (ok)
      FTr.ReleaseSavePoint(SavePointClasses);
    else
      FTr.RollbackToSavePoint(SavePointClasses);
  } else if (ok) {
    EnsureStarted(FTr);
    FTr.CommitRetaining();
  } else if (FTr.Active()) {
    RollbackRetaining(FTr);
  }
}

bool TFrmClasses::ShowForm(Tmdm& mdm, TBaseTable typeClass) {
  TFrmClasses form(mdm, typeClass, false);
  const bool ok = TModalForm<TFrmClasses>::Execute(form);
  // Called here rather than left to the destructor, so that OK commits and a failing commit
  // reaches the caller.
  form.Close(ok);
  return ok;
}

bool TFrmClasses::GetABBV(Tmdm& mdm, TBaseTable typeClass, int32_t& idClass, std::string& abbv,
                          orv::TFbTransaction* t) {
  TFrmClasses form(mdm, typeClass, true, t);
  const bool ok = TModalForm<TFrmClasses>::Execute(form);
  // OK with no class in the list still keeps the edits through Close(ok), but the result is false
  // and idClass and abbv stay as they were.
  const bool chosen = ok && form.HasClasses();
  if (chosen) {
    idClass = static_cast<int32_t>(form.Classes().FieldAsInteger("ID"));
    abbv = form.Classes().FieldAsString("ABBV");
  }
  form.Close(ok);
  return chosen;
}

// ---- the class group card ----

TFrmCardGrClass::TFrmCardGrClass(Tmdm& mdm, std::string name, std::string code, bool rename, orv::TFbTransaction* t)
    : FMdm(mdm), FTr(t ? *t : mdm.tr2), FName(name), FCode(code), FGroupName(std::move(name)),
      FCodeName(std::move(code)), FBolRename(rename) {}

// Cuts by bytes, which equals characters for the letters "A" to "Z" that FilterCodeKey lets
// through: "ABCDEFG" becomes "ABCDE".
void TFrmCardGrClass::SetCode(std::string s) {
  if (s.size() > static_cast<size_t>(CodeMaxLength)) s.resize(CodeMaxLength);
  FCode = std::move(s);
}

void TFrmCardGrClass::LeaveName() {
  FName = orv::Trim(FName);
}

void TFrmCardGrClass::LeaveCode() {
  FCode = orv::Trim(FCode);
}

// 8 is backspace and 13 is Enter. Small letters are dropped, not turned into capitals.
char32_t TFrmCardGrClass::FilterCodeKey(char32_t key) {
  if ((key >= U'A' && key <= U'Z') || key == 8 || key == 13) return key;
  return 0;
}

// Both fields are trimmed first, so a name of spaces counts as empty. The name is tested before
// the code: with both empty the card closes as cancelled, without a message.
TFrmCardGrClass::TCloseResult TFrmCardGrClass::CloseQuery() {
  FFocusCode = false;
  FClosedOk = false;
  LeaveName();
  LeaveCode();
  if (FName.empty()) return TCloseResult::Cancel;
  if (FCode.empty()) {
    Tell("Введите код обозначения группы класса");
    FFocusCode = true;
    return TCloseResult::StayOpen;
  }
  // On a rename the group's own row would make its unchanged code look taken, so the test is
  // skipped. Otherwise the reserved codes are tested first, which spares the query for them.
  if (!(FBolRename && FCode == FCodeName)) {
    bool taken = IsReservedClassCode(FCode);
    if (!taken) {
      EnsureStarted(FTr);
      taken = ClassLabelExists(FMdm, FCode, &FTr);
    }
    if (taken) {
      Tell("Введенный код обозначения уже существует");
      FFocusCode = true;
      return TCloseResult::StayOpen;
    }
  }
  FClosedOk = true;
  return TCloseResult::Ok;
}

bool TFrmCardGrClass::ShowForm(Tmdm& mdm, std::string& name, std::string& code, bool rename, orv::TFbTransaction* t) {
  TFrmCardGrClass form(mdm, name, code, rename, t);
  if (!TModalForm<TFrmCardGrClass>::Execute(form) || !form.ClosedOk()) return false;
  // name and code still hold the caller's values here, as the form worked on copies. An OK without
  // a change thus answers false, and RenameGroup writes nothing.
  if (form.Name() == name && form.Code() == code) return false;
  name = form.Name();
  code = form.Code();
  return true;
}

} // namespace stoverk
