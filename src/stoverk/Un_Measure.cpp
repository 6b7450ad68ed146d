/*
 * Edits the base's list of units and moves materials from one unit to another, all inside the
 * update transaction tr2. Each successful command writes its change into tr2 at once and sets
 * FChanged, but only Close(true) commits. Close does its work once, as a commit or a rollback, and
 * the destructor rolls back if nobody closed. The second dialog works on a plain list of names and
 * returns positions, which ReplaceUnit turns into row keys.
 */
#include "stoverk/Un_Measure.h"

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/CodePages.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_ModalForms.h"

namespace stoverk {

// tr2 must be started before Open, since FUnits works through it. New rows take their ID_MS from
// GEN_MEASURE_ID.
TFrmMeasure::TFrmMeasure(Tmdm& mdm) : FMdm(mdm), FUnits(mdm.tr2) {
  EnsureStarted(mdm.tr2);
  FUnits.SetSelectSql("SELECT ID_MS, NAME_MEAS FROM MEASURE ORDER BY ID_MS");
  FUnits.SetUpdateTable("MEASURE", "ID_MS", "ID_MS", "GEN_MEASURE_ID");
  FUnits.SetUpdateFields({{"NAME_MEAS", "NAME_MEAS"}});
  FUnits.Open();
}

TFrmMeasure::~TFrmMeasure() {
  if (!FClosed) {
    try {
      // An exception leaving a destructor would end the program, so a failed rollback is
      // swallowed.
      Close(false);
    } catch (...) {
    }
  }
}

bool TFrmMeasure::IsFixed(int32_t row) const {
  const int64_t id = FUnits.AsInteger(row, "ID_MS");
  return id >= 1 && id <= FixedMeasureCount;
}

bool TFrmMeasure::NameTaken(const std::string& name) const {
  for (int32_t row = 0; row < FUnits.RecordCount(); ++row)
    if (orv::SameText(FUnits.AsString(row, "NAME_MEAS"), name)) return true;
  return false;
}

bool TFrmMeasure::AddUnit() {
  std::string name;
  if (!ShowInputBox("Добавить", "Введите наименование", name) || NameTaken(name)) return false;
  const int32_t row = FUnits.Append();
  FUnits.SetValue(row, "NAME_MEAS", name);
  FUnits.ApplyUpdates();
  FChanged = true;
  return true;
}

bool TFrmMeasure::RenameUnit() {
  if (FUnits.RecNo() < 0) return false;
  if (IsFixed(FUnits.RecNo())) {
    orv::TDialogs::MsgBox(orv::TranslateStr("Переименовывать данный элемент запрещено"));
    return false;
  }
  std::string name = FUnits.FieldAsString("NAME_MEAS");
  // NameTaken also compares the unit's own row, so confirming the name unchanged answers false and
  // writes nothing.
  if (!ShowInputBox("Редактирование", "Введите наименование", name) || NameTaken(name)) return false;
  FUnits.SetValue(FUnits.RecNo(), "NAME_MEAS", name);
  FUnits.ApplyUpdates();
  FChanged = true;
  return true;
}

bool TFrmMeasure::DeleteUnit() {
  if (FUnits.RecNo() < 0) return false;
  if (IsFixed(FUnits.RecNo())) {
    orv::TDialogs::MsgBox(orv::TranslateStr("Удаление данного элемента запрещено"));
    return false;
  }
  if (!orv::TDialogs::MsgDlgYesNo(
          orv::TranslateFmt("Удалить единицу измерения \"%s\"?", {FUnits.FieldAsString("NAME_MEAS")}),
          orv::mtConfirmation))
    return false;
  FUnits.Delete(FUnits.RecNo());
  FUnits.ApplyUpdates();
  FChanged = true;
  return true;
}

bool TFrmMeasure::ReplaceUnit() {
  if (FUnits.RecNo() < 0) return false;
  std::vector<std::string> names;
  for (int32_t row = 0; row < FUnits.RecordCount(); ++row)
    names.push_back(FUnits.AsString(row, "NAME_MEAS"));
  int32_t source = FUnits.RecNo(), replacement = 0;
  // A cancelled dialog leaves both positions at -1, so this return must come before names.at uses
  // them.
  if (!TFrmRepMes::ShowForm(names, source, replacement)) return false;
  const int32_t from = FUnits.FindRow("NAME_MEAS", names.at(source));
  const int32_t to = FUnits.FindRow("NAME_MEAS", names.at(replacement));
  if (from < 0 || to < 0) return false;
  // This goes straight to MATERIAL: the rows of FUnits stay as they are, and the replaced unit is
  // not deleted.
  FMdm.tr2.ExecuteImmediate("UPDATE MATERIAL SET ID_MS = ? WHERE ID_MS = ?",
                            {FUnits.Value(to, "ID_MS"), FUnits.Value(from, "ID_MS")});
  FChanged = true;
  return true;
}

bool TFrmMeasure::Close(bool ok) {
  if (FClosed) return false;
  // Set before any work, so that a second call, the destructor's included, does nothing.
  FClosed = true;
  if (ok) {
    EnsureStarted(FMdm.tr2);
    // Firebird delivers an event only when the transaction that posted it commits, so the post
    // must precede the commit.
    PostChange(FMdm, TBaseTable::btMaterial, &FMdm.tr2);
    FMdm.tr2.CommitRetaining();
    return FChanged;
  }
  if (FMdm.tr2.Active()) RollbackRetaining(FMdm.tr2);
  return false;
}

bool TFrmMeasure::ShowForm(Tmdm& mdm) {
  TFrmMeasure form(mdm);
  const bool ok = TModalForm<TFrmMeasure>::Execute(form);
  return form.Close(ok);
}

TFrmRepMes::TFrmRepMes(std::vector<std::string> list, int32_t source) : FList(std::move(list)), FSource(source) {}

bool TFrmRepMes::ShowForm(const std::vector<std::string>& list, int32_t& source, int32_t& replacement) {
  TFrmRepMes form(list, source);
  const int32_t n = static_cast<int32_t>(list.size());
  // A position outside 0 to n - 1 counts as a cancel, so with an empty list every answer does.
  if (!TModalForm<TFrmRepMes>::Execute(form) || form.Source() < 0 || form.Source() >= n || form.Replacement() < 0 ||
      form.Replacement() >= n) {
    source = replacement = -1;
    return false;
  }
  source = form.Source();
  replacement = form.Replacement();
  return source != replacement;
}

} // namespace stoverk
