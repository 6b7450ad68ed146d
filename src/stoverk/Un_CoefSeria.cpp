/*
 * Edits groups of coefficients and the ranges belonging to each group, and can return the id of a
 * picked group. The focused row of FGroups selects the rows of FRanges, and both work in mdm.tr2;
 * a separate dialog holds one range's bounds and coefficients as text and checks them on closing.
 * Commands raise a changed flag, and these flags decide whether CloseOk has anything to commit and
 * Cancel anything to roll back. Run joins the window, the closing step and the results for both
 * entry points.
 */
#include "stoverk/Un_CoefSeria.h"
#include "stoverk/Un_BaseErrors.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_ModalForms.h"

namespace stoverk {

using orv::TFbValue;

namespace {
constexpr const char* NamePrompt = "Введите наименование";
constexpr const char* SavePointCoef = "SavePointCoeffCoef";

// Encodes the separator as UTF-8, in one to three bytes, which covers code points up to U+FFFF. A
// comma stays one byte; U+066B takes the second branch and gives D9 AB.
std::string SeparatorText(char32_t sep) {
  std::u32string u(1, sep);
  std::string out;
  for (char32_t c : u) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Accepts plain digits only, so a sign or a decimal point fails and the result is not negative. On
// failure value is left untouched.
bool ParseInterval(const std::string& text, int32_t& value) {
  const std::string t = orv::Trim(text);
  // Ten digits at most keep the sum below far within int64_t, so it can't overflow before the
  // INT32_MAX test: "2147483647" passes, "2147483648" does not.
  if (t.empty() || t.size() > 10) return false;
  int64_t v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}
} // namespace

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as "0.3". Trailing zeros
// are dropped, and with a comma as separator 1.5 gives "1,5".
std::string FloatToStrGeneral(double value, char32_t separator) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  std::string s = buf;
  // A negative zero would otherwise show its sign.
  if (s == "-0") s = "0";
  const size_t dot = s.find('.');
  if (dot != std::string::npos && separator != U'.') s.replace(dot, 1, SeparatorText(separator));
  return s;
}

// ---- the range dialog ----

TFrmCardCoef::TFrmCardCoef(int32_t valueOt, int32_t valueDo, double sCoef, double eCoef, char32_t separator)
    : FSeparator(separator) {
  FText[fIntervalFrom] = std::to_string(valueOt);
  FText[fIntervalTo] = std::to_string(valueDo);
  FText[fCoefFrom] = FloatToStrGeneral(sCoef, separator);
  FText[fCoefTo] = FloatToStrGeneral(eCoef, separator);
}

// Digits, backspace (8) and Enter (13) are taken in each field, the separator in the two
// coefficient fields only. A minus sign is refused.
char32_t TFrmCardCoef::FilterKey(TField f, char32_t key) const {
  if ((key >= U'0' && key <= U'9') || key == 8 || key == 13) return key;
  if ((f == fCoefFrom || f == fCoefTo) && key == FSeparator) return key;
  return 0;
}

// Text that doesn't parse is replaced by "1": an interval of "12a" or an empty field becomes "1".
// fOk has no text to check.
void TFrmCardCoef::Leave(TField f) {
  if (f == fOk) return;
  bool valid;
  if (f == fIntervalFrom || f == fIntervalTo) {
    int32_t v;
    valid = ParseInterval(FText[f], v);
  } else {
    double v;
    valid = ParseDecimal(FText[f], v, FSeparator) && std::isfinite(v);
  }
  if (!valid) FText[f] = "1";
}

// Falls back to 1 just as Leave does, so the four getters give the same numbers before and after a
// bad field is corrected.
int32_t TFrmCardCoef::ValueOt() const {
  int32_t v = 1;
  return ParseInterval(FText[fIntervalFrom], v) ? v : 1;
}
int32_t TFrmCardCoef::ValueDo() const {
  int32_t v = 1;
  return ParseInterval(FText[fIntervalTo], v) ? v : 1;
}
double TFrmCardCoef::SCoef() const {
  double v = 1;
  return ParseDecimal(FText[fCoefFrom], v, FSeparator) && std::isfinite(v) ? v : 1;
}
double TFrmCardCoef::ECoef() const {
  double v = 1;
  return ParseDecimal(FText[fCoefTo], v, FSeparator) && std::isfinite(v) ? v : 1;
}

TFrmCardCoef::TCloseResult TFrmCardCoef::CloseQuery() {
  // A field the user never left is judged as if he had.
  for (TField f : {fIntervalFrom, fIntervalTo, fCoefFrom, fCoefTo})
    Leave(f);
  const char* refusal = nullptr;
  // A start of 0 has its own message and is tested first. After that the start must be strictly
  // below the end: 1 to 2 passes, 5 to 5 is refused.
  if (ValueOt() == 0)
    refusal = IntervalFromZeroText;
  else if (ValueOt() >= ValueDo())
    refusal = IntervalBadText;
  if (refusal) {
    orv::TDialogs::MsgBox(orv::TranslateStr(refusal));
    FFocus = fIntervalFrom;
    return TCloseResult::StayOpen;
  }
  return TCloseResult::Ok;
}

// The end coefficient comes before the start coefficient here, while the constructor takes them
// the other way round. Both are doubles, so the compiler won't notice a swap.
bool TFrmCardCoef::ShowForm(int32_t& valueOt, int32_t& valueDo, double& eCoef, double& sCoef) {
  TFrmCardCoef form(valueOt, valueDo, sCoef, eCoef);
  if (!TModalForm<TFrmCardCoef>::Execute(form)) return false;
  // Each caller's variable is written only where the form's value differs, and an OK without a
  // change answers false, so that EditRange writes nothing.
  bool changed = false;
  if (form.ValueOt() != valueOt) valueOt = form.ValueOt(), changed = true;
  if (form.ValueDo() != valueDo) valueDo = form.ValueDo(), changed = true;
  if (form.SCoef() != sCoef) sCoef = form.SCoef(), changed = true;
  if (form.ECoef() != eCoef) eCoef = form.ECoef(), changed = true;
  return changed;
}

// ---- the groups window ----

TFrmCoeffCoef::TFrmCoeffCoef(Tmdm& mdm, bool pickMode)
    : FMdm(mdm), FPickMode(pickMode), FGroups(mdm.tr2), FRanges(mdm.tr2) {
  EnsureStarted(mdm.tr2);
  FGroups.SetSelectSql("SELECT ID_GCS, NAME_GROUP FROM GROUP_COEF_SERIA ORDER BY NAME_GROUP");
  FGroups.SetUpdateTable("GROUP_COEF_SERIA", "ID_GCS", "", "GEN_GROUP_COEF_SERIA_ID");
  FRanges.SetSelectSql("SELECT ID_CS, ID_GCS, INTERVAL_START, INTERVAL_END, COEFFIC, COEFFIC_END FROM COEF_SERIA "
                       "WHERE ID_GCS = ? ORDER BY ID_CS");
  FRanges.SetUpdateTable("COEF_SERIA", "ID_CS", "", "GEN_COEF_SERIA_ID");
  // The "?" of the range query is filled from ID_GCS of the focused group.
  FRanges.SetMaster(&FGroups, "ID_GCS");
  FGroups.Open();
  FRanges.Open();
}

TFrmCoeffCoef::~TFrmCoeffCoef() {
  FRanges.SetMaster(nullptr, "");
  if (!FClosed) {
    // As the destructor must not throw, a failing rollback is swallowed.
    try {
      Cancel();
    } catch (...) {
    }
  }
}

bool TFrmCoeffCoef::GroupNameShown(const std::string& name) const {
  for (int32_t row = 0; row < FGroups.RecordCount(); ++row)
    if (orv::SameText(FGroups.AsString(row, "NAME_GROUP"), name)) return true;
  return false;
}

bool TFrmCoeffCoef::AddGroup() {
  std::string name;
  if (!ShowInputBox("Добавить", NamePrompt, name)) return false;
  if (GroupNameShown(name)) return false;
  const int32_t row = FGroups.Append();
  FGroups.SetValue(row, "NAME_GROUP", name);
  FGroups.ApplyUpdates();
  FUpdatesGrCoef = true;
  return true;
}

bool TFrmCoeffCoef::RenameGroup() {
  if (FGroups.RecNo() < 0) return false;
  std::string name = FGroups.FieldAsString("NAME_GROUP");
  if (!ShowInputBox("Редактирование", NamePrompt, name)) return false;
  // The group's own row is compared too, so an unchanged name ends here without a write.
  if (GroupNameShown(name)) return false;
  FGroups.SetValue(FGroups.RecNo(), "NAME_GROUP", name);
  FGroups.ApplyUpdates();
  FUpdatesGrCoef = true;
  return true;
}

bool TFrmCoeffCoef::DeleteGroup() {
  const int32_t row = FGroups.RecNo();
  if (row < 0) return false;
  const std::string name = FGroups.AsString(row, "NAME_GROUP");
  // The answer only selects the wording of the question; a group in use can still be deleted.
  const bool used = SeriesCoefInUse(FMdm, static_cast<int32_t>(FGroups.AsInteger(row, "ID_GCS")));
  const std::string question =
      orv::TranslateFmt(used ? "Группа \"%s\" используется в базе. Удалить?" : "Удалить группу \"%s\"?", {name});
  if (!orv::TDialogs::MsgDlgYesNo(question, orv::mtConfirmation)) return false;
  // Unlike the other commands this one does not call ApplyUpdates. The deletion is written by the
  // next group command that does, or by CloseOk, which the flag below makes sure of.
  FGroups.Delete(row);
  FUpdatesGrCoef = true;
  return true;
}

void TFrmCoeffCoef::WriteRanges() {
  FRanges.ApplyUpdates();
}

bool TFrmCoeffCoef::AddRange() {
  if (FGroups.RecNo() < 0) return false;
  // The dialog opens with zeros, and a start of 0 is refused on closing. A confirmed new range
  // therefore always differs from these values and counts as changed.
  int32_t from = 0, to = 0;
  double sCoef = 0, eCoef = 0;
  if (!TFrmCardCoef::ShowForm(from, to, eCoef, sCoef)) return false;
  const int32_t row = FRanges.Append();
  // Ties the new range to the focused group; the range query finds it again by this value.
  FRanges.SetValue(row, "ID_GCS", FGroups.FieldValue("ID_GCS"));
  FRanges.SetValue(row, "INTERVAL_START", int64_t(from));
  FRanges.SetValue(row, "INTERVAL_END", int64_t(to));
  FRanges.SetValue(row, "COEFFIC", sCoef);
  FRanges.SetValue(row, "COEFFIC_END", eCoef);
  WriteRanges();
  FUpdatesCoef = true;
  return true;
}

bool TFrmCoeffCoef::EditRange() {
  const int32_t row = FRanges.RecNo();
  if (row < 0) return false;
  int32_t from = static_cast<int32_t>(FRanges.AsInteger(row, "INTERVAL_START"));
  int32_t to = static_cast<int32_t>(FRanges.AsInteger(row, "INTERVAL_END"));
  double sCoef = FRanges.AsDouble(row, "COEFFIC"), eCoef = FRanges.AsDouble(row, "COEFFIC_END");
  if (!TFrmCardCoef::ShowForm(from, to, eCoef, sCoef)) return false;
  FRanges.SetValue(row, "INTERVAL_START", int64_t(from));
  FRanges.SetValue(row, "INTERVAL_END", int64_t(to));
  FRanges.SetValue(row, "COEFFIC", sCoef);
  FRanges.SetValue(row, "COEFFIC_END", eCoef);
  WriteRanges();
  FUpdatesCoef = true;
  return true;
}

bool TFrmCoeffCoef::DeleteRange() {
  const int32_t row = FRanges.RecNo();
  if (row < 0) return false;
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateStr("Удалить коэффициент?"), orv::mtConfirmation)) return false;
  FRanges.Delete(row);
  WriteRanges();
  FUpdatesGrCoef = true; // one update transaction: either flag commits it
  return true;
}

// False means that the write or the commit failed and the message was shown; FClosed is then not
// set. Without changes nothing is committed.
bool TFrmCoeffCoef::CloseOk() {
  if (FUpdatesGrCoef || FUpdatesCoef) {
    orv::TFbTransaction& t = FMdm.tr2;
    try {
      EnsureStarted(t);
      // Set after the edits already written by the commands, so a failure here undoes only what
      // this closing step wrote and the earlier edits stay pending.
      t.SetSavePoint(SavePointCoef);
      try {
        if (FUpdatesGrCoef) FGroups.ApplyUpdates();
        if (FUpdatesCoef) FRanges.ApplyUpdates();
        t.CommitRetaining();
      } catch (...) {
        // A rollback that fails as well must not replace the first error: its exception is
        // swallowed, and the throw below passes on the original one for the message.
        try {
          t.RollbackToSavePoint(SavePointCoef);
        } catch (...) {
        }
        throw;
      }
    } catch (const std::exception& e) {
      orv::TDialogs::ErrBox(BaseErrorText(e));
      return false;
    }
  }
  if (FPickMode && FGroups.RecNo() >= 0) FChosenId = static_cast<int32_t>(FGroups.FieldAsInteger("ID_GCS"));
  FClosed = true;
  return true;
}

void TFrmCoeffCoef::Cancel() {
  // Set first, so that the destructor does not cancel a second time if the rollback throws.
  FClosed = true;
  if (FUpdatesGrCoef || FUpdatesCoef) {
    if (FMdm.tr2.Active()) RollbackRetaining(FMdm.tr2);
  }
}

bool TFrmCoeffCoef::Run(Tmdm& mdm, bool pick, int32_t* chosen, bool* changed) {
  TFrmCoeffCoef form(mdm, pick);
  // The window may already have been closed through CloseOk while it ran; testing FClosed keeps
  // that step from running twice. If the window was not confirmed or CloseOk fails, the edits are
  // rolled back.
  if (!TModalForm<TFrmCoeffCoef>::Execute(form) || (!form.FClosed && !form.CloseOk())) {
    form.Cancel();
    return false;
  }
  if (chosen) *chosen = form.FChosenId;
  if (changed) *changed = form.FUpdatesGrCoef || form.FUpdatesCoef;
  // Picking succeeds even when nothing was edited; plain editing answers true only after a change.
  return pick || form.FUpdatesGrCoef || form.FUpdatesCoef;
}

bool TFrmCoeffCoef::ShowForm(Tmdm& mdm) {
  return Run(mdm, false, nullptr, nullptr);
}

bool TFrmCoeffCoef::GetID(Tmdm& mdm, int32_t& idGcs) {
  int32_t chosen = 0;
  // 0 stands for no group focused at closing. idGcs is then left as it was, though edits made in
  // the window have been committed.
  if (!Run(mdm, true, &chosen, nullptr) || chosen == 0) return false;
  idGcs = chosen;
  return true;
}

} // namespace stoverk
