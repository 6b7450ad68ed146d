/*
 * Shows the parameter catalogue in tr1, while the hole editor works in tr2 and makes its changes
 * final by its own commit. An edit started from the catalogue runs through RunLocked, which takes
 * the lock of one group, runs the editor, releases the lock and reads the lists again if the
 * editor reports a change. In the hole window each edit is applied at once, and FClosed records
 * whether the transaction has already been settled by CloseOk or Cancel. ShowFrom and the
 * destructor rely on that flag to avoid settling it twice.
 */
#include "stoverk/Un_ParModel.h"
#include "stoverk/Un_BaseErrors.h"

#include <exception>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_CoefSeria.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_Groove.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_ModalForms.h"

namespace stoverk {

using orv::TFbValue;

namespace {
// The editor lives in a function-local static, so it is constructed on first use and can be
// registered before other statics of the program are ready.
TFrmParModel::TEditor& HardwareEditor() {
  static TFrmParModel::TEditor editor;
  return editor;
}

// NAME_PAR, a blank and VALUE_PAR, trimmed.
TBaseDataSet::TCalcField FullName() {
  return [](const TBaseDataSet& s, const TBaseDataSet::TRecord& r) -> TFbValue {
    return orv::Trim(ValueAsString(r.Values[s.FieldIndex("NAME_PAR")]) + " " +
                     ValueAsString(r.Values[s.FieldIndex("VALUE_PAR")]));
  };
}

// Both statements of BuildParams use this list, so the calculated name finds NAME_PAR and
// VALUE_PAR whichever one is active.
constexpr const char* ParamFields = "P.ID_PM, P.ID_GRPM, P.ID_MS, P.NAME_PAR, P.VALUE_PAR, M.NAME_MEAS";
} // namespace

// ---- the catalogue window ----

TFrmParModel::TEditor TFrmParModel::SetHardwareEditor(TEditor editor) {
  TEditor old = std::move(HardwareEditor());
  HardwareEditor() = std::move(editor);
  return old;
}

TFrmParModel::TFrmParModel(Tmdm& mdm, bool pickMode)
    : FMdm(mdm), FPickMode(pickMode), FGroups(mdm.tr1), FParams(mdm.tr1) {
  EnsureStarted(mdm.tr1);
  FGroups.SetSelectSql("SELECT ID_GRPM, NAME_GROUP, ENTRY, USER_GROUP FROM GROUP_PARAM_MODEL ORDER BY ID_GRPM");
  // The calculated field and the statement are set before Open, and the groups are opened before
  // the parameters that depend on the focused one.
  FParams.AddCalcField("ALl_NAME", FullName());
  BuildParams();
  FParams.SetMaster(&FGroups, "ID_GRPM");
  FGroups.Open();
  FParams.Open();
}

// Cuts the link to the group set before the members are destroyed, so neither set can reach the
// other while it is being taken down.
TFrmParModel::~TFrmParModel() {
  FParams.SetMaster(nullptr, "");
}

// Chooses between the focused group's whole subtree and its direct parameters only. Each statement
// has exactly one "?", filled from ID_GRPM, so the master link stays valid when the toggle
// switches them. The caller has to open FParams afterwards.
void TFrmParModel::BuildParams() {
  const std::string from = std::string("SELECT ") + ParamFields + " FROM ";
  if (FSubGroups)
    FParams.SetSelectSql(from + "PR_GROUP_PARAM_MODEL_SUB_GROUP(?) S JOIN PARAM_MODEL P ON P.ID_GRPM = S.ID_SUB "
                                "LEFT JOIN MEASURE M ON M.ID_MS = P.ID_MS");
  else
    FParams.SetSelectSql(from + "PARAM_MODEL P LEFT JOIN MEASURE M ON M.ID_MS = P.ID_MS WHERE P.ID_GRPM = ? "
                                "ORDER BY P.NAME_PAR");
}

void TFrmParModel::ToggleSubGroups() {
  FSubGroups = !FSubGroups;
  BuildParams();
  FParams.Open();
}

int32_t TFrmParModel::FocusedParam() const {
  return FParams.RecNo() < 0 ? 0 : static_cast<int32_t>(FParams.FieldAsInteger("ID_PM"));
}

int32_t TFrmParModel::FocusedMeasure() const {
  return FParams.RecNo() < 0 ? 0 : static_cast<int32_t>(FParams.FieldAsInteger("ID_MS"));
}

// The lock is released on each way out once it was taken: after a normal return and, before the
// exception is passed on, after a failure. Otherwise the group would stay locked for other
// connections. The lists are read again only when the editor returned true, so a cancelled edit
// costs no queries.
bool TFrmParModel::RunLocked(int32_t group, const std::function<bool()>& editor) {
  if (!AcquireLock(FMdm, TBaseTable::btGroupParModel, group)) {
    ShowLockedMessage();
    return false;
  }
  bool changed = false;
  try {
    changed = editor();
  } catch (...) {
    ReleaseLock(FMdm, TBaseTable::btGroupParModel, group);
    throw;
  }
  ReleaseLock(FMdm, TBaseTable::btGroupParModel, group);
  if (changed) {
    FGroups.Refresh();
    FParams.Refresh();
  }
  return changed;
}

bool TFrmParModel::EditHardware() {
  return RunLocked(GroupParHardware, [this] {
    // Works on a copy, so registering another editor while this one runs does not destroy the
    // function being executed. With none registered the answer is false, as calling an empty
    // std::function would throw.
    TEditor editor = HardwareEditor();
    return editor ? editor(FMdm) : false;
  });
}

bool TFrmParModel::EditHoles() {
  return RunLocked(GroupParHoles, [this] { return TFrmPMHole::ShowFrom(FMdm); });
}

bool TFrmParModel::EditGrooves() {
  return RunLocked(GroupParGrooves, [this] { return TFrmGroove::ShowForm(FMdm, false); });
}

bool TFrmParModel::ShowForm(Tmdm& mdm) {
  TFrmParModel form(mdm, false);
  return TModalForm<TFrmParModel>::Execute(form);
}

bool TFrmParModel::GetIDParam(Tmdm& mdm, int32_t& idPm, int32_t& idMs) {
  TFrmParModel form(mdm, true);
  // On cancel both output variables keep their old values; after OK they are overwritten even when
  // no parameter is focused, with zeros.
  if (!TModalForm<TFrmParModel>::Execute(form)) return false;
  idPm = form.FocusedParam();
  idMs = form.FocusedMeasure();
  return true;
}

// ---- the hole diameters ----

std::string TFrmPMHole::CountingText(int32_t group) {
  // The empty text for other groups also serves Add as the test that a group cannot take
  // diameters.
  switch (group) {
  case 11: return orv::TranslateStr("Количество сквозных отверстий");
  case 12: return orv::TranslateStr("Количество глухих отверстий");
  case 13: return orv::TranslateStr("Количество торцевых отверстий");
  default: return "";
  }
}

TFrmPMHole::TFrmPMHole(Tmdm& mdm) : FMdm(mdm), FGroups(mdm.tr2), FHoles(mdm.tr2) {
  EnsureStarted(mdm.tr2);
  FGroups.SetSelectSql("SELECT G.ID_GRPM, G.NAME_GROUP, G.ENTRY FROM PR_GROUP_PARAM_MODEL_SUB_GROUP(?) S "
                       "JOIN GROUP_PARAM_MODEL G ON G.ID_GRPM = S.ID_SUB WHERE G.ID_GRPM <> ? ORDER BY G.ID_GRPM");
  // The parameters follow the order of the question marks: the root of the subtree first, then the
  // group left out of the tree.
  FGroups.SetParams({int64_t(GroupParHoles), int64_t(GroupParHolesCommon)});
  FHoles.SetSelectSql("SELECT ID_PM, ID_GRPM, NAME_PAR, VALUE_PAR, ID_MS, USER_PAR FROM PARAM_MODEL "
                      "WHERE ID_GRPM = ? AND USER_PAR = 1 ORDER BY ID_PM");
  FHoles.SetUpdateTable("PARAM_MODEL", "ID_PM", "", "GEN_PARAM_MODEL_ID_US");
  FHoles.SetMaster(&FGroups, "ID_GRPM");
  FGroups.Open();
  FHoles.Open();
}

TFrmPMHole::~TFrmPMHole() {
  FHoles.SetMaster(nullptr, "");
  // A window destroyed without OK or Cancel rolls its changes back here. Exceptions are swallowed
  // because one leaving a destructor would end the program.
  if (!FClosed) {
    try {
      Cancel();
    } catch (...) {
    }
  }
}

int32_t TFrmPMHole::FocusedGroup() const {
  return FGroups.RecNo() < 0 ? 0 : static_cast<int32_t>(FGroups.FieldAsInteger("ID_GRPM"));
}

bool TFrmPMHole::DiameterShown(const std::string& text) const {
  for (int32_t row = 0; row < FHoles.RecordCount(); ++row)
    if (orv::SameText(FHoles.AsString(row, "VALUE_PAR"), text)) return true;
  return false;
}

bool TFrmPMHole::Add() {
  const int32_t group = FocusedGroup();
  if (CountingText(group).empty()) return false; // the root "Отверстия"
  TInputValue value = 0.0;
  if (!ShowInputBox("Добавить", "Введите диаметр отверстия", TTypeVariant::tvDouble, value)) return false;
  // The number is turned back into text before the comparison, so different spellings of one
  // value, such as 8 and 8.0, meet as the same VALUE_PAR.
  const std::string text = FloatToStrGeneral(std::get<double>(value));
  if (DiameterShown(text)) return false;
  const int32_t row = FHoles.Append();
  FHoles.SetValue(row, "ID_GRPM", int64_t(group));
  FHoles.SetValue(row, "NAME_PAR", CountingText(group) + " D = ");
  FHoles.SetValue(row, "VALUE_PAR", text);
  FHoles.SetValue(row, "ID_MS", int64_t(1));
  // The list's query asks for USER_PAR = 1, so without this value the new row would vanish at the
  // next read.
  FHoles.SetValue(row, "USER_PAR", int64_t(1));
  FHoles.ApplyUpdates();
  return true;
}

bool TFrmPMHole::Rename() {
  const int32_t row = FHoles.RecNo();
  if (row < 0) return false;
  double current = 0;
  // A stored text that is not a number starts the input at 0 instead of blocking the edit.
  if (!orv::ParseFloat(orv::Trim(FHoles.AsString(row, "VALUE_PAR")), current)) current = 0;
  TInputValue value = current;
  if (!ShowInputBox("Редактирование", "Введите новый диаметр отверстия", TTypeVariant::tvDouble, value)) return false;
  const std::string text = FloatToStrGeneral(std::get<double>(value));
  // The row being edited is compared too, so entering its present diameter returns false and
  // writes nothing.
  if (DiameterShown(text)) return false;
  FHoles.SetValue(row, "VALUE_PAR", text);
  FHoles.ApplyUpdates();
  return true;
}

bool TFrmPMHole::Delete() {
  const int32_t row = FHoles.RecNo();
  if (row < 0) return false;
  const std::string question = orv::TranslateFmt("Удалить диаметр %s ?", {FHoles.AsString(row, "VALUE_PAR")});
  if (!orv::TDialogs::MsgDlgYesNo(question, orv::mtConfirmation)) return false;
  FHoles.Delete(row);
  FHoles.ApplyUpdates();
  return true;
}

bool TFrmPMHole::CloseOk() {
  try {
    EnsureStarted(FMdm.tr2);
    FMdm.tr2.CommitRetaining();
  } catch (const std::exception& e) {
    orv::TDialogs::ErrBox(BaseErrorText(e));
    return false;
  }
  // Reached only after a successful commit. After an error FClosed stays false, so the user can
  // try again, and a later Cancel or the destructor still rolls back.
  FClosed = true;
  return true;
}

void TFrmPMHole::Cancel() {
  // Set before the rollback, so that if the rollback throws, the destructor does not attempt it a
  // second time.
  FClosed = true;
  if (FMdm.tr2.Active()) RollbackRetaining(FMdm.tr2);
}

bool TFrmPMHole::ShowFrom(Tmdm& mdm) {
  TFrmPMHole form(mdm);
  // The form may already have committed through CloseOk while it was shown; FClosed tells, and
  // only otherwise is the commit done here. If that commit fails, the changes are rolled back and
  // the caller gets false.
  if (!TModalForm<TFrmPMHole>::Execute(form) || (!form.FClosed && !form.CloseOk())) {
    form.Cancel();
    return false;
  }
  return true;
}

} // namespace stoverk
