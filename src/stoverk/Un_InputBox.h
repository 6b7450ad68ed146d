// The value dialogs of the materials base windows: the one-value input box,
// the output-norm dialog of attendant operations and the material group
// card. Each answers true only when the user confirmed a changed value.
// The windows are shown through TModalForm (Un_ModalForms.h).
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "base/FiltrKlawChisla.h"

namespace orv {
class TFbTransaction;
}

namespace stoverk {

class Tmdm;

inline constexpr const char* EnterValueText = "Введите значение";

// A number as a mask of the form "0.##" with `decimals` places shows it:
// rounded, no trailing zeros, "0" for a negative zero, the separator given.
std::string FormatDecimals(double value, int32_t decimals, char32_t separator = orv::kDecimalSeparator);
// A decimal number written with the separator (only that one), the whole
// trimmed text; false for anything else.
bool ParseDecimal(const std::string& text, double& value, char32_t separator = orv::kDecimalSeparator);

enum class TTypeVariant { tvInteger, tvDouble, tvString };
using TInputValue = std::variant<std::monostate, int32_t, double, std::string>;

// The input box's state: caption, prompt, the field's text, the keys it
// takes.
class TfrmInputBox {
public:
  // The field starts with value: an integer as it is, a real number
  // "0.##########", a text as it is.
  TfrmInputBox(std::string caption, std::string prompt, TTypeVariant type, const TInputValue& value,
               char32_t separator = orv::kDecimalSeparator);

  const std::string& Caption() const { return FCaption; }
  const std::string& Prompt() const { return FPrompt; }
  TTypeVariant TypeValue() const { return FTypeValue; }
  char32_t Separator() const { return FSeparator; }
  const std::string& Text() const { return FText; }
  void SetText(std::string text) { FText = std::move(text); }

  // The key the field receives: the key itself when it is accepted
  // (numbers: backspace, Enter, "-", the digits and, for real numbers, the
  // separator; texts: every key), 0 when it is swallowed. Enter closes the
  // box with OK.
  char32_t FilterKey(char32_t key) const;
  // OK: false, with "Введите значение" shown, while the trimmed field is
  // empty (the box stays open).
  bool CanCloseOk() const;
  // The field's value: true when it converts and differs from `value`,
  // which then receives it.
  bool TakeValue(TInputValue& value) const;

private:
  std::string FCaption, FPrompt, FText;
  TTypeVariant FTypeValue;
  char32_t FSeparator;
};

// The input box: true when it was closed with OK and the converted value
// differs from value, which then receives it.
bool ShowInputBox(const std::string& caption, const std::string& prompt, TTypeVariant typeValue, TInputValue& value);
// The text form of the box (tvString).
bool ShowInputBox(const std::string& caption, const std::string& prompt, std::string& value);

// "Задание нормы выработки": the norm in hours per unit of volume, shown
// also as its reciprocal, units of volume per hour.
class TFrmNormOut {
public:
  TFrmNormOut(double value, std::string nameGL, std::string nameOpr, char32_t separator = orv::kDecimalSeparator);

  double Value() const { return FValue; }
  // The labels' names, "Наименование:" and "Операция:" beside them.
  const std::string& NameGL() const { return FNameGL; }
  const std::string& NameOpr() const { return FNameOpr; }
  // "Час / ед. изм. объема" (tag 1) and "Ед. изм. объема / час" (tag 2).
  const std::string& HoursText() const { return FHours; }
  const std::string& UnitsText() const { return FUnits; }
  void SetHoursText(std::string s) { FHours = std::move(s); }
  void SetUnitsText(std::string s) { FUnits = std::move(s); }
  // Leaving the first field: the value is its number (0 when it is none);
  // leaving the second: the value is the reciprocal of its number (0 for 0
  // or none). Both fields are shown again.
  void LeaveHours();
  void LeaveUnits();
  // Backspace, Enter, the digits and the separator; others give 0.
  char32_t FilterKey(char32_t key) const;

  // True when the dialog closed with OK and the value differs from the
  // given one, which then receives it.
  static bool ShowForm(double& value, const std::string& nameGL, const std::string& nameOpr);

private:
  void ShowValue();
  double FValue;
  std::string FNameGL, FNameOpr, FHours, FUnits;
  char32_t FSeparator;
};

// "Группа материалов": a group's name and its material type (the list
// "Тип материала", its item i standing for ID_TM i + 1).
class TFrmCardGrMat {
public:
  TFrmCardGrMat(std::string name, int32_t typeId, std::vector<std::string> types);

  const std::string& Name() const { return FName; }
  void SetName(std::string name) { FName = std::move(name); }
  const std::vector<std::string>& Types() const { return FTypes; }
  int32_t ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int32_t i) { FItemIndex = i; }
  // OK: trims the name; an empty one shows "Введите значение" (the card
  // stays open).
  bool CanCloseOk();

  // The NAME_TYPE of TYPE_MATERIAL by ID_TM, read in t (mdm.tr1 without).
  static std::vector<std::string> ReadTypes(Tmdm& mdm, orv::TFbTransaction* t = nullptr);
  // True when the card closed with OK and the name or the type changed;
  // both then receive the new values.
  static bool ShowForm(Tmdm& mdm, std::string& name, int32_t& typeId);

private:
  std::string FName;
  std::vector<std::string> FTypes;
  int32_t FItemIndex;
};

} // namespace stoverk
