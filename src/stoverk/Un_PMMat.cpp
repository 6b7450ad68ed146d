/*
 * Runs two linked datasets in FMdm.tr2: the group set is the master, and its focused ID_GRPM feeds
 * the parameter query. The edit methods send their changes with ApplyUpdates at once, but nothing
 * is final until Run commits or rolls back the whole transaction after the form closes. ShowForm
 * and GetParam both build a form and go through Run, differing only in whether they pass it places
 * for the result.
 */
#include "stoverk/Un_PMMat.h"

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/CodePages.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_ModalForms.h"

namespace stoverk {

using orv::TFbValue;

TFrmPMMat::TFrmPMMat(Tmdm& mdm) : FMdm(mdm), FGroups(mdm.tr2), FParams(mdm.tr2) {
  EnsureStarted(mdm.tr2);
  FGroups.SetSelectSql("SELECT G.ID_GRPM, G.NAME_GROUP, G.ENTRY, G.USER_GROUP FROM PR_GROUP_PARAM_MODEL_SUB_GROUP(3) S "
                       "JOIN GROUP_PARAM_MODEL G ON G.ID_GRPM = S.ID_SUB ORDER BY G.ID_GRPM");
  FGroups.SetUpdateTable("GROUP_PARAM_MODEL", "ID_GRPM", "ID_GRPM", "GEN_GROUP_PARAM_MODEL_ID_US");
  // USER_GROUP is selected but is not an update field, so this window reads the flag and never
  // sets it.
  FGroups.SetUpdateFields({{"NAME_GROUP", "NAME_GROUP"}, {"ENTRY", "ENTRY"}});
  FParams.SetSelectSql("SELECT P.ID_PM, P.ID_GRPM, P.ID_MS, P.NAME_PAR, P.VALUE_PAR, S.NAME_MEAS FROM "
                       "PR_GROUP_PARAM_MODEL_SUB_GROUP(?) G JOIN PARAM_MODEL P ON P.ID_GRPM = G.ID_SUB LEFT JOIN "
                       "MEASURE S ON S.ID_MS = P.ID_MS ORDER BY P.NAME_PAR");
  FParams.SetUpdateTable("PARAM_MODEL", "ID_PM", "ID_PM", "GEN_PARAM_MODEL_ID_US");
  FParams.SetUpdateFields(
      {{"ID_GRPM", "ID_GRPM"}, {"ID_MS", "ID_MS"}, {"NAME_PAR", "NAME_PAR"}, {"VALUE_PAR", "VALUE_PAR"}});
  FParams.SetMaster(&FGroups, "ID_GRPM");
  // The groups are opened first because the focused group supplies the parameter query's "?"
  // through the master link.
  FGroups.Open();
  FParams.Open();
}

// RecNo is negative when no group is focused, and the answer is then false. RenameGroup and
// DeleteGroup use this to protect the groups whose flag is 0.
bool TFrmPMMat::UserGroup() const {
  return FGroups.RecNo() >= 0 && FGroups.FieldAsInteger("USER_GROUP") != 0;
}

// Looks through the whole loaded tree, not only the siblings, so a name can occur once below group
// 3 whatever its parent is.
bool TFrmPMMat::GroupNameShown(const std::string& name) const {
  for (int32_t row = 0; row < FGroups.RecordCount(); ++row)
    if (orv::SameText(FGroups.AsString(row, "NAME_GROUP"), name)) return true;
  return false;
}

bool TFrmPMMat::AddGroup() {
  if (FGroups.RecNo() < 0) return false;
  std::string name;
  if (!ShowInputBox("Добавить", "Введите наименование", name) || GroupNameShown(name)) return false;
  // The parent's key is taken before Append, so it does not depend on where the focus stands once
  // the new row exists.
  const TFbValue parent = FGroups.FieldValue("ID_GRPM");
  const int32_t row = FGroups.Append();
  FGroups.SetValue(row, "NAME_GROUP", name);
  FGroups.SetValue(row, "ENTRY", parent);
  FGroups.ApplyUpdates();
  FGroups.Refresh();
  return true;
}

bool TFrmPMMat::RenameGroup() {
  if (FGroups.RecNo() < 0) return false;
  if (!UserGroup()) {
    orv::TDialogs::MsgBox(orv::TranslateStr("Переименовывать данный элемент запрещено"));
    return false;
  }
  std::string name = FGroups.FieldAsString("NAME_GROUP");
  // The name check includes the focused group itself, so confirming the unchanged name ends here
  // with false and writes nothing.
  if (!ShowInputBox("Редактирование", "Введите наименование", name) || GroupNameShown(name)) return false;
  FGroups.SetValue(FGroups.RecNo(), "NAME_GROUP", name);
  FGroups.ApplyUpdates();
  return true;
}

bool TFrmPMMat::DeleteGroup() {
  if (FGroups.RecNo() < 0) return false;
  if (!UserGroup()) {
    orv::TDialogs::MsgBox(orv::TranslateStr("Удаление данного элемента запрещено"));
    return false;
  }
  if (!orv::TDialogs::MsgDlgYesNo(
          orv::TranslateFmt("Удалить группу \"%s\" и все ее содержимое?", {FGroups.FieldAsString("NAME_GROUP")}),
          orv::mtConfirmation))
    return false;
  FGroups.Delete(FGroups.RecNo());
  FGroups.ApplyUpdates();
  FGroups.Refresh();
  return true;
}

bool TFrmPMMat::AddParam() {
  if (FGroups.RecNo() < 0) return false;
  std::string value;
  if (!ShowInputBox("Добавить", "Введите наименование", value)) return false;
  // The text typed goes to VALUE_PAR, since NAME_PAR is the same fixed text for all parameters
  // added here. Duplicates are therefore sought in VALUE_PAR, among the rows of the focused
  // group's subtree.
  for (int32_t row = 0; row < FParams.RecordCount(); ++row)
    if (orv::SameText(FParams.AsString(row, "VALUE_PAR"), value)) return false;
  const TFbValue group = FGroups.FieldValue("ID_GRPM");
  const int32_t row = FParams.Append();
  FParams.SetValue(row, "ID_GRPM", group);
  FParams.SetValue(row, "ID_MS", int64_t(1));
  FParams.SetValue(row, "NAME_PAR", std::string(orv::TranslateStr(ParamName)));
  FParams.SetValue(row, "VALUE_PAR", value);
  FParams.ApplyUpdates();
  return true;
}

bool TFrmPMMat::DeleteParam() {
  if (FParams.RecNo() < 0) return false;
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt("Удалить параметр \"%s\"?", {FParams.FieldAsString("VALUE_PAR")}),
                                  orv::mtConfirmation))
    return false;
  FParams.Delete(FParams.RecNo());
  FParams.ApplyUpdates();
  return true;
}

bool TFrmPMMat::Run(int32_t* id, std::string* name) {
  const bool ok = TModalForm<TFrmPMMat>::Execute(*this);
  if (!ok) {
    RollbackRetaining(FMdm.tr2);
    return false;
  }
  // The commit happens even when no parameter is focused, because group edits must be kept too.
  // The result then is false and the caller's variables stay as they were, just as after a cancel.
  const bool shown = FParams.RecNo() >= 0;
  if (shown && id) *id = static_cast<int32_t>(FParams.FieldAsInteger("ID_PM"));
  if (shown && name) *name = FParams.FieldAsString("NAME_PAR") + " " + FParams.FieldAsString("VALUE_PAR");
  FMdm.tr2.CommitRetaining();
  return shown;
}

bool TFrmPMMat::ShowForm(Tmdm& mdm) {
  TFrmPMMat form(mdm);
  return form.Run(nullptr, nullptr);
}

bool TFrmPMMat::GetParam(Tmdm& mdm, int32_t& idParam, std::string& nameParam) {
  TFrmPMMat form(mdm);
  return form.Run(&idParam, &nameParam);
}

} // namespace stoverk
