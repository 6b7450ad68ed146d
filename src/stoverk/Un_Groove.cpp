#include "stoverk/Un_Groove.h"
#include "stoverk/Un_BaseErrors.h"

#include <exception>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/CodePages.h"
#include "stoverk/Un_BaseProcedures.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_ModalForms.h"
#include "stoverk/Un_ParModel.h"

namespace stoverk {

namespace {
constexpr const char* NamePrompt = "Введите наименование";
} // namespace

TFrmGroove::TFrmGroove(Tmdm& mdm, bool pickMode, bool reCaption, bool pickOnly)
    : FMdm(mdm), FPickMode(pickMode || pickOnly), FReCaption(reCaption), FPickOnly(pickOnly), FKinds(mdm.tr2) {
  EnsureStarted(mdm.tr2);
  FKinds.SetSelectSql("SELECT ID_GRPM, NAME_GROUP, ENTRY, USER_GROUP FROM GROUP_PARAM_MODEL "
                      "WHERE ENTRY = ? AND USER_GROUP = 1 ORDER BY ID_GRPM");
  FKinds.SetParams({int64_t(GroupParGrooves)});
  FKinds.SetUpdateTable("GROUP_PARAM_MODEL", "ID_GRPM", "", "GEN_GROUP_PARAM_MODEL_ID_US");
  FKinds.Open();
}

TFrmGroove::~TFrmGroove() {
  if (!FClosed) {
    try {
      Cancel();
    } catch (...) {
    }
  }
}

bool TFrmGroove::NameShown(const std::string& name) const {
  for (int32_t row = 0; row < FKinds.RecordCount(); ++row)
    if (orv::SameText(FKinds.AsString(row, "NAME_GROUP"), name)) return true;
  return false;
}

bool TFrmGroove::Add() {
  if (FPickOnly) return false;
  std::string name;
  if (!ShowInputBox("Добавить", NamePrompt, name)) return false;
  if (NameShown(name)) return false;
  const int32_t row = FKinds.Append();
  FKinds.SetValue(row, "NAME_GROUP", name);
  FKinds.SetValue(row, "ENTRY", int64_t(GroupParGrooves));
  FKinds.SetValue(row, "USER_GROUP", int64_t(1));
  FKinds.ApplyUpdates();
  FModifyData = true;
  TProcedureCall call(FMdm.tr2, proc::PR_PARAM_MODEL_ADD_GROOVE);
  call.Arg("GR_GROV", FKinds.AsInteger(row, "ID_GRPM"))
      .Arg("NAME_VAL", name)
      .Arg("NAME_GROV1", orv::TranslateStr("Длина паза"))
      .Arg("NAME_GROV2", orv::TranslateStr("Длина криволинейной части паза"))
      .Arg("NAME_GROV3", orv::TranslateStr("Длина прямолинейной части паза"));
  call.Execute();
  FExecSQL = true;
  return true;
}

bool TFrmGroove::Rename() {
  const int32_t row = FKinds.RecNo();
  if (FPickOnly || row < 0) return false;
  std::string name = FKinds.AsString(row, "NAME_GROUP");
  if (!ShowInputBox("Редактирование", NamePrompt, name)) return false;
  if (NameShown(name)) return false;
  FKinds.SetValue(row, "NAME_GROUP", name);
  FKinds.ApplyUpdates();
  FModifyData = true;
  return true;
}

bool TFrmGroove::Delete() {
  const int32_t row = FKinds.RecNo();
  if (FPickOnly || row < 0) return false;
  const std::string question = orv::TranslateFmt("Удалить паз \"%s\"?", {FKinds.AsString(row, "NAME_GROUP")});
  if (!orv::TDialogs::MsgDlgYesNo(question, orv::mtConfirmation)) return false;
  FKinds.Delete(row);
  FKinds.ApplyUpdates();
  FModifyData = true;
  return true;
}

bool TFrmGroove::CloseOk() {
  if (FModifyData || FExecSQL) {
    // The procedure ran in the same transaction: one commit keeps both.
    try {
      EnsureStarted(FMdm.tr2);
      FMdm.tr2.CommitRetaining();
    } catch (const std::exception& e) {
      orv::TDialogs::ErrBox(BaseErrorText(e));
      return false;
    }
  }
  if (FPickMode && FKinds.RecNo() >= 0) {
    FChosenName = FKinds.FieldAsString("NAME_GROUP");
    FChosenId = static_cast<int32_t>(FKinds.FieldAsInteger("ID_GRPM"));
  }
  FClosed = true;
  return true;
}

void TFrmGroove::Cancel() {
  FClosed = true;
  if ((FModifyData || FExecSQL) && FMdm.tr2.Active()) RollbackRetaining(FMdm.tr2);
}

bool TFrmGroove::Run(Tmdm& mdm, TMode mode, bool reCaption, std::string* name, int32_t* id) {
  TFrmGroove form(mdm, mode != TMode::Edit, reCaption, mode == TMode::PickOnly);
  if (!TModalForm<TFrmGroove>::Execute(form) || (!form.FClosed && !form.CloseOk())) {
    form.Cancel();
    return false;
  }
  if (name) *name = form.FChosenName;
  if (id) *id = form.FChosenId;
  return mode != TMode::Edit || form.FModifyData || form.FExecSQL;
}

bool TFrmGroove::ShowForm(Tmdm& mdm, bool reCaption) {
  return Run(mdm, TMode::Edit, reCaption, nullptr, nullptr);
}

bool TFrmGroove::GetNameGroove(Tmdm& mdm, std::string& namePar, bool reCaption) {
  return Run(mdm, TMode::Pick, reCaption, &namePar, nullptr);
}

bool TFrmGroove::GetIDGroove(Tmdm& mdm, int32_t& idPar, bool reCaption) {
  return Run(mdm, TMode::Pick, reCaption, nullptr, &idPar);
}

bool TFrmGroove::PickGrooveName(Tmdm& mdm, std::string& name) {
  return Run(mdm, TMode::PickOnly, true, &name, nullptr);
}

} // namespace stoverk
