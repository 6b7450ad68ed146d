#include "drawings/Drawings.SmallDialogs.h"

#include <algorithm>

#include "base/OrvUtils.h"
#include "draw2d/gprdat.Helpers.h"

namespace orv {

namespace {

// Digits only: anything else (an empty edit included) is not a number.
bool ReadDigits(const std::string& text, double& value) {
  if (text.empty() || text.size() > 9 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  value = std::stod(text);
  return true;
}

} // namespace

TShtampOptionsDialog::TShtampOptionsDialog(TCrDrawingShtamp& shtamp, const std::string& razrab)
    : Razrab(razrab), Firm(shtamp.ValFirm), Utv(shtamp.ValUtv), NKontr(shtamp.ValN_Kontr), TKontr(shtamp.ValT_Kontr),
      Proveril(shtamp.ValProveril), FShtamp(shtamp) {}

void TShtampOptionsDialog::Accept(std::string& razrab) const {
  razrab = Razrab;
  FShtamp.ValFirm = Firm;
  FShtamp.ValUtv = Utv;
  FShtamp.ValN_Kontr = NKontr;
  FShtamp.ValT_Kontr = TKontr;
  FShtamp.ValProveril = Proveril;
}

TUserShtampDialog::TUserShtampDialog(TCrDrawingShtamp& shtamp)
    : FileName(shtamp.UserFileName), X1(ChisloToStr(shtamp.Gab1.X)), Y1(ChisloToStr(shtamp.Gab1.Y)),
      X2(ChisloToStr(shtamp.Gab2.X)), Y2(ChisloToStr(shtamp.Gab2.Y)), FShtamp(shtamp) {}

void TUserShtampDialog::ChooseFragment() {
  std::string name;
  if (ChooseFile && ChooseFile(name) && !name.empty()) FileName = name;
}

void TUserShtampDialog::Accept() const {
  FShtamp.UserFileName = FileName;
  const std::pair<const std::string*, double*> edits[] = {
      {&X1, &FShtamp.Gab1.X}, {&Y1, &FShtamp.Gab1.Y}, {&X2, &FShtamp.Gab2.X}, {&Y2, &FShtamp.Gab2.Y}};
  for (const auto& [text, value] : edits) {
    double v = 0;
    if (ReadDigits(*text, v)) *value = v;
  }
}

TSelectBaseDialog::TSelectBaseDialog(TCreateDrawingsParamsDrawing& drawing)
    : Nomer(drawing.CurrentBase), Basing(drawing.SymmetrBaseType), Value(ChisloToStr(drawing.SymmetrBaseValue)),
      FDrawing(drawing) {}

void TSelectBaseDialog::Accept() const {
  FDrawing.CurrentBase = TBaseType(std::clamp(Nomer, 0, 7));
  FDrawing.SymmetrBaseType = TSymmetrBaseType(std::clamp(Basing, 0, 2));
  double v = 0;
  FDrawing.SymmetrBaseValue = TryTextToFloat(Value, v) ? v : 0;
}

std::string TSelectBaseDialog::BaseResourceName(TBaseType base) {
  return "DrawingBase" + std::to_string(int(base) + 1);
}

} // namespace orv
