// SmallControls: the rules of the small controls the drafting dialogs share,
// kept apart from their widgets (doc2d/forms) so that they can be driven
// without a display:
//   TNumEditRules       the numeric field: key filter, range check, the
//                       empty-field rule and the decimals shown;
//   TPaintBoxGeometry   the zoom and offset of the picture box: fit, wheel
//                       zoom up to seven times the fit, panning;
//   TCursorOffsetRules  the dialog in which a point is typed as an offset
//                       (Dx, Dy) or as a length and an angle;
//   GetNegatedToken     a word of a deviation pair with its sign toggled.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// ---- the numeric field ----

class TNumEditRules {
public:
  // "Значение должено быть в интервале от %s до %s" (the bounds as "0.###").
  static constexpr const char* RangeMessage = "Значение должено быть в интервале от %s до %s";
  // A text that is not a number.
  static constexpr const char* NotANumberMessage = "Неверный ввод числа";

  TNumEditRules();

  double Min() const { return FMin; }
  void SetMin(double v) { FMin = v; }
  double Max() const { return FMax; }
  void SetMax(double v) { FMax = v; }
  // The decimal separator of the number format (the program's own by
  // default).
  char32_t Separator() const { return FSeparator; }
  void SetSeparator(char32_t sep) { FSeparator = sep; }

  const std::string& Text() const { return FText; }
  void SetText(const std::string& text) { FText = text; }
  // The number of decimals shown (0 to 3).
  int32_t Decimals() const { return FDecimals; }

  // The key of a key press: backspace, Enter, ",", "-", ".", the digits and
  // the separator pass ("," and "." become the separator); anything else,
  // and any key above 255, gives 0 (swallowed).
  char32_t KeyPress(char32_t key) const;

  // The range check (run by Enter): a number outside Min..Max shows the
  // range message, a non-empty text that is not a number shows
  // "Неверный ввод числа"; both set the error flag, which is cleared
  // otherwise. The text stays as typed.
  void CheckRange();
  // Leaving the field: the range check, then an empty text becomes 0 when
  // 0 lies in the range.
  void LeaveField();

  // Reading the flag runs the leave-field rule first, as leaving the field
  // would.
  bool Error();
  void SetError(bool v) { FError = v; }
  // The flag as the last check left it.
  bool LastError() const { return FError; }

  // The value of the text (0 when it is not a number).
  double Value() const;
  // Writes the value as "0.###" and shows as many decimals as it needs.
  void SetValue(double v);
  // True when the text is a number; value then holds it.
  bool TextValue(double& value) const;

private:
  double FMin = 0;
  double FMax = 0;
  char32_t FSeparator;
  std::string FText;
  int32_t FDecimals = 0;
  bool FError = false;
};

// ---- the picture box ----

struct TBoxPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TBoxPoint&) const = default;
};

// The mouse state of a move: which buttons and modifier keys are held.
struct TBoxMouseState {
  bool Left = false;
  bool Right = false;
  bool Middle = false;
  bool Modifier = false; // Shift, Ctrl or Alt
};

enum class TBoxButton { Left, Right, Middle };

// What a button release asks of the control.
enum class TBoxRelease { None, ShowAll, Popup };

class TPaintBoxGeometry {
public:
  // The control's client size and the picture's size, in pixels.
  void SetControlSize(int32_t w, int32_t h) {
    FWidth = w;
    FHeight = h;
  }
  void SetPictureSize(int32_t w, int32_t h) {
    FPictureWidth = w;
    FPictureHeight = h;
  }
  int32_t PictureWidth() const { return FPictureWidth; }
  int32_t PictureHeight() const { return FPictureHeight; }

  bool AllowZoom() const { return FAllowZoom; }
  void SetAllowZoom(bool v) { FAllowZoom = v; }
  double KoefTransfocation() const { return FKoefTransfocation; }
  void SetKoefTransfocation(double v) { FKoefTransfocation = v; }
  double ZoomKoef() const { return FZoomKoef; }
  double MinScale() const { return FMinScale; }
  TBoxPoint Offset() const { return FOffset; }

  // Fits the picture into the control (zoom 1 at (0, 0) for a picture not
  // larger than 4 pixels each way); the fitting zoom becomes the lower limit.
  void ShowAll();
  // Sets the zoom keeping the picture point under p in place.
  void ZoomAt(TBoxPoint p, double z);
  // One wheel notch at p (client point): a positive delta zooms in. False
  // when zooming is off (the wheel is not handled).
  bool Wheel(int32_t delta, TBoxPoint p);
  void MouseDown(TBoxPoint p);
  // True when the move panned the picture (repaint).
  bool MouseMove(TBoxPoint p, const TBoxMouseState& state);
  TBoxRelease MouseUp(TBoxButton button, TBoxPoint p, bool hasMenu);

  // Where the picture is drawn: left, top, width, height; false when there
  // is nothing to draw.
  bool PictureRect(int32_t& left, int32_t& top, int32_t& width, int32_t& height) const;

private:
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FPictureWidth = 0;
  int32_t FPictureHeight = 0;
  bool FAllowZoom = true;
  double FZoomKoef = 1.0;
  double FKoefTransfocation = 0.6;
  TBoxPoint FDownPoint;
  TBoxPoint FOffset;
  TBoxPoint FMouseDownPoint;
  double FMinScale = 0;
};

// ---- the cursor-offset dialog ----

class TCursorOffsetRules {
public:
  enum class TField { Dx, Dy };
  enum class TEnterResult { MoveToDy, Confirm };

  explicit TCursorOffsetRules(bool polar = false) : FPolar(polar) {}

  bool Polar() const { return FPolar; }
  // "Dx= " and "Dy= ", or "L =" and "Fi =".
  std::string FirstLabel() const;
  std::string SecondLabel() const;

  // Enter in a field: in Dx the focus moves to Dy, in Dy the dialog is
  // confirmed.
  static TEnterResult Enter(TField field) {
    return field == TField::Dx ? TEnterResult::MoveToDy : TEnterResult::Confirm;
  }

  // Confirming: both texts are evaluated as formulas (Dx first). True when
  // both are; otherwise the field to focus (the last one that failed).
  bool Evaluate(const std::string& dxText, const std::string& dyText, TField& focus);

  double Dx() const { return FDx; }
  double Dy() const { return FDy; }
  // The results: the offset, or the length and the angle in radians.
  double ResultFirst() const { return FDx; }
  double ResultSecond() const;

private:
  bool FPolar = false;
  double FDx = 0;
  double FDy = 0;
};

// The n-th (from 1) of the blank-separated words of text with its sign
// toggled: "-" removed or put in front; "0" stays "0"; an empty word gives
// an empty text.
std::string GetNegatedToken(const std::string& text, int32_t n);

} // namespace orv
