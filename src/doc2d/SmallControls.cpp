/*
 * Holds the logic of three small controls and a token helper, apart from any drawing. The numeric
 * field filters keys, parses its text and reports range errors; the picture box turns mouse input
 * into a zoom and an offset, from which the picture's rectangle follows; the offset dialog
 * evaluates two formulas. The box needs ShowAll first, since that sets the smallest scale the
 * wheel works from.
 */
#include "doc2d/SmallControls.h"

#include <algorithm>
#include <cmath>

#include "base/FormulaEval.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "draw2d/gprdat.Helpers.h"
#include "platform/StrUtils.h"

namespace orv {

namespace {

// Halves go to the even neighbour (the default rounding mode).
int32_t RoundEven(double v) {
  return static_cast<int32_t>(std::nearbyint(v));
}

} // namespace

// ---- the numeric field ----

TNumEditRules::TNumEditRules() : FSeparator(static_cast<unsigned char>(DecimalSeparator())) {}

// Returns 0 for a refused key. Comma and point both become the current separator, so either can be
// typed; 8 and 13 are backspace and enter.
char32_t TNumEditRules::KeyPress(char32_t key) const {
  if (key > 255) return 0;
  const bool allowed = key == 8 || key == 13 || key == U',' || key == U'-' || key == U'.' ||
                       (key >= U'0' && key <= U'9') || key == FSeparator;
  if (!allowed) return 0;
  if (key == U',' || key == U'.') return FSeparator;
  return key;
}

bool TNumEditRules::TextValue(double& value) const {
  std::string s = Trim(FText);
  for (char& c : s)
    if (static_cast<char32_t>(static_cast<unsigned char>(c)) == FSeparator) c = '.';
  return ParseFloat(s, value);
}

// The bounds themselves are allowed, and an empty or blank text is no error.
void TNumEditRules::CheckRange() {
  FError = false;
  double v = 0;
  if (TextValue(v)) {
    if (v < FMin || v > FMax) {
      FError = true;
      TDialogs::ErrBox(TranslateFmt(RangeMessage, {FormatRangeBound(FMin), FormatRangeBound(FMax)}));
    }
  } else if (!Trim(FText).empty()) {
    FError = true;
    TDialogs::ErrBox(TranslateStr(NotANumberMessage));
  }
}

void TNumEditRules::LeaveField() {
  CheckRange();
  // An empty field turns into 0 only if the range holds it; with bounds 1 to 10 it stays empty.
  if (FText.empty() && FMin <= 0 && 0 <= FMax) SetValue(0);
}

// Not a plain query: it repeats the whole check, so it can show a message and fill in an empty
// field.
bool TNumEditRules::Error() {
  LeaveField();
  return FError;
}

double TNumEditRules::Value() const {
  double v = 0;
  return TextValue(v) ? v : 0;
}

void TNumEditRules::SetValue(double v) {
  FText = FormatRangeBound(v);
  const size_t sep = FText.find(static_cast<char>(FSeparator));
  // For the text "12.5" the separator is at 2, so 4 - 2 - 1 = 1 decimal.
  FDecimals = sep == std::string::npos ? 0 : static_cast<int32_t>(FText.size() - sep - 1);
}

// ---- the picture box ----

void TPaintBoxGeometry::ShowAll() {
  FZoomKoef = 1;
  FOffset = {};
  if (FPictureWidth > 4 && FPictureHeight > 4) {
    // The tighter side decides: a 200 by 100 picture in a 104 by 104 box gets min(0.5, 1) = 0.5
    // and offsets 2 and 27, which centre it.
    FZoomKoef =
        std::min(static_cast<double>(FWidth - 4) / FPictureWidth, static_cast<double>(FHeight - 4) / FPictureHeight);
    FMinScale = FZoomKoef;
    FOffset.X = RoundEven(FWidth / 2.0 - FPictureWidth * FZoomKoef / 2);
    FOffset.Y = RoundEven(FHeight / 2.0 - FPictureHeight * FZoomKoef / 2);
  }
}

// Keeps the picture point under p in place: with p.X 100, offset 20 and zoom going from 1 to 2,
// the offset becomes 100 - 80 * 2 = -60.
void TPaintBoxGeometry::ZoomAt(TBoxPoint p, double z) {
  const double r = z / FZoomKoef;
  FOffset.X = RoundEven(p.X - (p.X - FOffset.X) * r);
  FOffset.Y = RoundEven(p.Y - (p.Y - FOffset.Y) * r);
  FZoomKoef = z;
}

bool TPaintBoxGeometry::Wheel(int32_t delta, TBoxPoint p) {
  if (!FAllowZoom) return false;
  double z = delta > 0 ? FZoomKoef / FKoefTransfocation : FZoomKoef * FKoefTransfocation;
  // At or below the fitted scale the picture is fitted and centred again; upwards the zoom stops
  // at seven times that scale.
  if (z < FMinScale + 1e-10) {
    ShowAll();
  } else {
    z = std::min(z, 7 * FMinScale);
    ZoomAt(p, z);
  }
  return true;
}

void TPaintBoxGeometry::MouseDown(TBoxPoint p) {
  FDownPoint = p;
  FMouseDownPoint = p;
}

bool TPaintBoxGeometry::MouseMove(TBoxPoint p, const TBoxMouseState& s) {
  // Equal flags mean neither or both buttons, so just one of them drags.
  if (!FAllowZoom || s.Modifier || s.Middle || s.Left == s.Right) return false;
  FOffset.X += p.X - FDownPoint.X;
  FOffset.Y += p.Y - FDownPoint.Y;
  // Only this point follows the drag; FMouseDownPoint keeps the press position, by which MouseUp
  // tells a right click from a right drag.
  FDownPoint = p;
  return true;
}

TBoxRelease TPaintBoxGeometry::MouseUp(TBoxButton button, TBoxPoint p, bool hasMenu) {
  if (button == TBoxButton::Middle) return TBoxRelease::ShowAll;
  if (button == TBoxButton::Right && p == FMouseDownPoint && FAllowZoom && hasMenu) return TBoxRelease::Popup;
  return TBoxRelease::None;
}

bool TPaintBoxGeometry::PictureRect(int32_t& left, int32_t& top, int32_t& width, int32_t& height) const {
  if (FPictureWidth <= 0 || FPictureHeight <= 0) return false;
  left = FOffset.X;
  top = FOffset.Y;
  width = RoundEven(FPictureWidth * FZoomKoef);
  height = RoundEven(FPictureHeight * FZoomKoef);
  return true;
}

// ---- the cursor-offset dialog ----

std::string TCursorOffsetRules::FirstLabel() const {
  return FPolar ? "L =" : "Dx= ";
}

std::string TCursorOffsetRules::SecondLabel() const {
  return FPolar ? "Fi =" : "Dy= ";
}

bool TCursorOffsetRules::Evaluate(const std::string& dxText, const std::string& dyText, TField& focus) {
  bool ok = true;
  if (!EvalFormula(dxText, FDx)) {
    ok = false;
    focus = TField::Dx;
  }
  // Evaluated even after a failure in the first field, so when both fail the focus goes to the
  // second.
  if (!EvalFormula(dyText, FDy)) {
    ok = false;
    focus = TField::Dy;
  }
  return ok;
}

double TCursorOffsetRules::ResultSecond() const {
  // The polar angle is typed in degrees and returned in radians: 180 gives pi.
  return FPolar ? FDy * 3.1415926535897932385 / 180 : FDy;
}

// ---- tokens ----

std::string GetNegatedToken(const std::string& text, int32_t n) {
  std::string s = text;
  for (int32_t i = 1; i < n; ++i) {
    const size_t blank = s.find(' ');
    if (blank == std::string::npos) continue;
    s.erase(0, blank + 1);
    const size_t first = s.find_first_not_of(' ');
    s.erase(0, first == std::string::npos ? s.size() : first);
  }
  const size_t blank = s.find(' ');
  if (blank != std::string::npos) s.erase(blank);
  if (s.empty() || s == "0") return s;
  if (s[0] == '-') return s.substr(1);
  return "-" + s;
}

} // namespace orv
