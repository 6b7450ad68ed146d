/*
 * Holds the state and rules of three small dialogs apart from their windows: a one-value box, a
 * norm shown as hours and as its reciprocal, and a material group card. Each show function builds
 * a form object from the caller's value, runs it through TModalForm, and writes back only after a
 * confirmed change. Numbers pass through FormatDecimals on the way to a field and ParseDecimal on
 * the way back, so both must use the same separator.
 */
#include "stoverk/Un_InputBox.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/Un_ModalForms.h"

namespace stoverk {

namespace {
constexpr char32_t KeyBackspace = 8, KeyEnter = 13;

// The separator is written as a single byte, so a character outside ASCII is replaced by a point.
std::string SeparatorText(char32_t sep) {
  return std::string(1, sep < 128 ? static_cast<char>(sep) : '.');
}

bool IsDigit(char32_t k) {
  return k >= U'0' && k <= U'9';
}

// The whole trimmed text must be a number: "12a" stops at "a" and is refused. errno is cleared
// first because strtoll sets it only on overflow. "3000000000" fits long long, so the int32_t
// range is checked separately. On failure value stays untouched.
bool ParseInteger(const std::string& text, int32_t& value) {
  const std::string s = orv::Trim(text);
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long x = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || !end || *end != 0 || x < INT32_MIN || x > INT32_MAX) return false;
  value = static_cast<int32_t>(x);
  return true;
}
} // namespace

std::string FormatDecimals(double value, int32_t decimals, char32_t separator) {
  if (!std::isfinite(value)) return value != value ? "NAN" : (value > 0 ? "INF" : "-INF");
  // The largest double has 309 digits before the point, so 400 bytes leave room for the sign, the
  // point and the 6 or 10 places asked for here.
  char buf[400];
  std::snprintf(buf, sizeof(buf), "%.*f", static_cast<int>(decimals), value);
  std::string s = buf;
  // Zeros are stripped only behind a point; without this test 100 at zero decimals would shrink to
  // "1". 2.5 at six places goes from "2.500000" to "2.5", and 3 goes from "3." to "3".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0')
      s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative such as -0.0000001 at six places rounds to "-0.000000" and arrives here as
  // "-0".
  if (s == "-0") s = "0";
  const size_t p = s.find('.');
  if (p != std::string::npos) s.replace(p, 1, SeparatorText(separator));
  return s;
}

bool ParseDecimal(const std::string& text, double& value, char32_t separator) {
  std::string s = orv::Trim(text);
  const std::string sep = SeparatorText(separator);
  // With a comma as separator "1.5" is refused, while "1,5" becomes "1.5" for ParseFloat.
  if (sep != "." && s.find('.') != std::string::npos) return false;
  const size_t p = s.find(sep);
  if (p != std::string::npos) s.replace(p, sep.size(), ".");
  return orv::ParseFloat(s, value);
}

// ---- the input box ----

TfrmInputBox::TfrmInputBox(std::string caption, std::string prompt, TTypeVariant type, const TInputValue& value,
                           char32_t separator)
    : FCaption(std::move(caption)), FPrompt(std::move(prompt)), FTypeValue(type), FSeparator(separator) {
  // The starting value may hold another kind than the field: a real number in an integer field
  // loses its fraction (2.9 shows as "2"). An empty variant leaves the field blank.
  switch (type) {
  case TTypeVariant::tvInteger:
    if (auto p = std::get_if<int32_t>(&value))
      FText = std::to_string(*p);
    else if (auto d = std::get_if<double>(&value))
      FText = std::to_string(static_cast<int64_t>(*d));
    else if (auto t = std::get_if<std::string>(&value))
      FText = *t;
    break;
  case TTypeVariant::tvDouble:
    if (auto d = std::get_if<double>(&value))
      FText = FormatDecimals(*d, 10, separator);
    else if (auto p = std::get_if<int32_t>(&value))
      FText = FormatDecimals(*p, 10, separator);
    else if (auto t = std::get_if<std::string>(&value))
      FText = *t;
    break;
  case TTypeVariant::tvString:
    if (auto t = std::get_if<std::string>(&value))
      FText = *t;
    else if (auto p = std::get_if<int32_t>(&value))
      FText = std::to_string(*p);
    else if (auto d = std::get_if<double>(&value))
      FText = FormatDecimals(*d, 10, separator);
    break;
  }
}

// Keys are judged one by one without regard to the text, so "--5" can still be typed; TakeValue
// refuses it when it converts the field.
char32_t TfrmInputBox::FilterKey(char32_t key) const {
  if (FTypeValue == TTypeVariant::tvString) return key;
  if (key == KeyBackspace || key == KeyEnter || key == U'-' || IsDigit(key)) return key;
  if (FTypeValue == TTypeVariant::tvDouble && key == FSeparator) return key;
  return 0;
}

bool TfrmInputBox::CanCloseOk() const {
  if (!orv::Trim(FText).empty()) return true;
  orv::TDialogs::MsgBox(orv::TranslateStr(EnterValueText));
  return false;
}

// An unreadable number and an unchanged value both give false and leave value alone. A real field
// also compares with a held integer, so "5" over the integer 5 is no change and the variant keeps
// its int32_t. After a change the variant holds the field's own kind.
bool TfrmInputBox::TakeValue(TInputValue& value) const {
  switch (FTypeValue) {
  case TTypeVariant::tvInteger: {
    int32_t x = 0;
    if (!ParseInteger(FText, x)) return false;
    if (auto p = std::get_if<int32_t>(&value); p && *p == x) return false;
    value = x;
    return true;
  }
  case TTypeVariant::tvDouble: {
    double x = 0;
    if (!ParseDecimal(FText, x, FSeparator)) return false;
    if (auto p = std::get_if<double>(&value); p && *p == x) return false;
    if (auto p = std::get_if<int32_t>(&value); p && *p == x) return false;
    value = x;
    return true;
  }
  case TTypeVariant::tvString: {
    const std::string x = orv::Trim(FText);
    if (auto p = std::get_if<std::string>(&value); p && *p == x) return false;
    value = x;
    return true;
  }
  }
  return false;
}

bool ShowInputBox(const std::string& caption, const std::string& prompt, TTypeVariant typeValue, TInputValue& value) {
  TfrmInputBox form(orv::TranslateStr(caption), orv::TranslateStr(prompt), typeValue, value);
  if (!TModalForm<TfrmInputBox>::Execute(form)) return false;
  // Needed for text fields, where TakeValue would accept an empty string as a new value.
  if (orv::Trim(form.Text()).empty()) return false;
  return form.TakeValue(value);
}

bool ShowInputBox(const std::string& caption, const std::string& prompt, std::string& value) {
  TInputValue v = value;
  if (!ShowInputBox(caption, prompt, TTypeVariant::tvString, v)) return false;
  // With tvString a true result means TakeValue has stored a string, so std::get cannot throw
  // here.
  value = std::get<std::string>(v);
  return true;
}

// ---- the output norm ----

TFrmNormOut::TFrmNormOut(double value, std::string nameGL, std::string nameOpr, char32_t separator)
    : FValue(value), FNameGL(std::move(nameGL)), FNameOpr(std::move(nameOpr)), FSeparator(separator) {
  ShowValue();
}

// Both texts are derived from FValue, so they agree after each change: 0.25 hours shows 4 units.
// Zero has no reciprocal and shows "0" in both.
void TFrmNormOut::ShowValue() {
  FHours = FormatDecimals(FValue, 6, FSeparator);
  FUnits = FValue == 0 ? std::string("0") : FormatDecimals(1.0 / FValue, 6, FSeparator);
}

void TFrmNormOut::LeaveHours() {
  double x = 0;
  FValue = ParseDecimal(FHours, x, FSeparator) ? x : 0;
  ShowValue();
}

// Typing 8 units stores 0.125 hours; 0 is caught before the division.
void TFrmNormOut::LeaveUnits() {
  double x = 0;
  FValue = ParseDecimal(FUnits, x, FSeparator) && x != 0 ? 1.0 / x : 0;
  ShowValue();
}

char32_t TFrmNormOut::FilterKey(char32_t key) const {
  if (key == KeyBackspace || key == KeyEnter || IsDigit(key) || key == FSeparator) return key;
  return 0;
}

bool TFrmNormOut::ShowForm(double& value, const std::string& nameGL, const std::string& nameOpr) {
  TFrmNormOut form(value, nameGL, nameOpr);
  if (!TModalForm<TFrmNormOut>::Execute(form)) return false;
  // FValue moves only in LeaveHours and LeaveUnits. Text set in a field counts only if the window
  // calls one of them before the dialog closes.
  if (form.Value() == value) return false;
  value = form.Value();
  return true;
}

// ---- the material group card ----

TFrmCardGrMat::TFrmCardGrMat(std::string name, int32_t typeId, std::vector<std::string> types)
    : FName(std::move(name)), FTypes(std::move(types)) {
  // A type id outside 1 to the list's size selects nothing (-1), which ShowForm turns back into
  // type 0.
  FItemIndex = typeId >= 1 && typeId <= static_cast<int32_t>(FTypes.size()) ? typeId - 1 : -1;
}

bool TFrmCardGrMat::CanCloseOk() {
  FName = orv::Trim(FName);
  if (!FName.empty()) return true;
  orv::TDialogs::MsgBox(orv::TranslateStr(EnterValueText));
  return false;
}

std::vector<std::string> TFrmCardGrMat::ReadTypes(Tmdm& mdm, orv::TFbTransaction* t) {
  orv::TFbTransaction& tr = t ? *t : mdm.tr1;
  std::vector<std::string> types;
  // The id itself is not read, so the order carries it: index + 1 equals ID_TM only while the ids
  // run from 1 without gaps.
  orv::TFbQuery q(tr, "SELECT NAME_TYPE FROM TYPE_MATERIAL ORDER BY ID_TM");
  q.Execute();
  while (q.Next())
    types.push_back(q.AsString("NAME_TYPE"));
  return types;
}

bool TFrmCardGrMat::ShowForm(Tmdm& mdm, std::string& name, int32_t& typeId) {
  TFrmCardGrMat form(name, typeId, ReadTypes(mdm));
  if (!TModalForm<TFrmCardGrMat>::Execute(form)) return false;
  const std::string newName = orv::Trim(form.Name());
  if (newName.empty()) return false;
  const int32_t newType = form.ItemIndex() + 1;
  if (newName == name && newType == typeId) return false;
  name = newName;
  typeId = newType;
  return true;
}

} // namespace stoverk
