// The process-wide state of the print kernel and its small services: the
// window through which model millimetres (y up) are shown as pixels (y down),
// the canvas drawn on, segment clipping, the start and end marks of lines,
// and the number, path and settings helpers of the print program.
//
// All of it is touched only by the user-interface thread. Drv() is the one
// state object; ResetDrvState() puts every field back to its start value
// (tests use it between cases).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "druvok/Geom.h"

namespace orv {
class TCustomIniFile;
}

namespace orv::druvok {

class TOblBufer;
struct TLcf;

struct TPixel {
  int32_t x = 0, y = 0;
  bool operator==(const TPixel&) const = default;
};

enum class TDrvPenMode { Copy, NotXor };

// The picture a canvas paints: 24-bit pixels 0x00RRGGBB, rows from the top,
// placed with its upper-left corner at a pixel, scaled, rotated (degrees,
// counter-clockwise on the screen) and drawn at a size in pixels.
struct TDrvPicturePaint {
  int32_t Width = 0, Height = 0;
  const uint32_t* Pixels = nullptr;
  double X = 0, Y = 0, Scale = 1, RotationDeg = 0, DrawWidth = 0, DrawHeight = 0;
};

// What the kernel draws with; the window library implements it over its
// painter, the tests record the calls.
class IDrvCanvas {
public:
  virtual ~IDrvCanvas() = default;
  virtual void SetPen(uint32_t color, int32_t width, TDrvPenMode mode) = 0;
  virtual uint32_t BrushColor() const = 0;
  virtual void SetBrush(uint32_t color, bool clear) = 0;
  virtual void MoveTo(int32_t x, int32_t y) = 0;
  virtual void LineTo(int32_t x, int32_t y) = 0;
  virtual void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
  virtual void FillPolygon(const std::vector<TPixel>& points, uint32_t color) = 0;
  virtual void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) = 0;
  virtual void DrawPicture(const TDrvPicturePaint& picture) = 0;
  // Dotted or solid pen lines (solid unless set).
  virtual void SetPenDotted(bool) {}
  // A text line of a font name and size in points, its top-left corner at a
  // pixel, and the width in pixels it would take.
  virtual void TextOut(int32_t, int32_t, const std::string&, const std::string&, int32_t) {}
  virtual int32_t TextWidth(const std::string&, const std::string&, int32_t) const { return 0; }
};

// A paint box: a canvas of a size in pixels and a background colour.
class IDrvPaintBox {
public:
  virtual ~IDrvPaintBox() = default;
  virtual IDrvCanvas& Canvas() = 0;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual uint32_t Color() const = 0;
};

struct TWindowEntry {
  double k = 0, x = 0, y = 0;
};
using TViewHistory = std::array<TWindowEntry, 10>;

// Saved state of one drawing window.
struct TParCanvas {
  IDrvPaintBox* PaintBox = nullptr;
  double XoknoF = 0, YoknoF = 0, KFoknoF = 1, mstbF = 1;
  TViewHistory mas_oknoF{TWindowEntry{1, 0, 0}};
  int32_t nom_oknoF = 1;
};

struct TParStrih {
  int16_t TypStrihV = 1;
  double StepStrihV = 3.0;
  int16_t NaklStrihV = 45;
};

struct TMarkParams {
  uint8_t Flag1 = 0, Flag2 = 1;
  double MarkSize = 5.0;
  double LetterHeight = 5.0;
  int16_t Slant = 75;
};

struct TTextDefaults {
  double Height = 5.0;
  int16_t Slant = 75;
  double WidthFactor = 1.0;
  double Angle = 0;
};

struct TSheetNumbering {
  uint8_t On = 0;
  int32_t Position = 0;  // 0 bottom, 1 top
  int32_t Alignment = 0; // 0 left, 1 right, 2 centre
  int32_t FirstNumber = 1;
  std::string FontName = "Arial";
  int32_t FontSize = 8;
  std::string Caption = "Лист %1 Всего листов %2  Заказ %3 Изделие %4";
  std::string Order, Product;
  double Date = 0;
  uint8_t NumberEmptySheets = 1;
};

// Entry 1 of the older library index files (268 bytes in the file).
struct Tadr {
  std::string ImjAdr;
  int16_t Uroven = 0, Vid = 0;
  int32_t Smesh = 0, Dlina = 0;
};

// The length of a text line in mm (text, letter height, width factor,
// slant); the stroke-font engine registers the real one.
using TTextLengthFn = std::function<double(const std::string& text, double height, double widthFactor, int16_t slant)>;

struct TDrvState {
  TDrvState();
  ~TDrvState();
  TDrvState(const TDrvState&) = delete;
  TDrvState& operator=(const TDrvState&) = delete;

  double EpsRawn = 0.001;
  int32_t LangCode = 1049;
  double TolstTek = 2.0;
  Pnt BazaPnt{0, 0};
  double PixMMX = 96 / 25.4, PixMMY = 96 / 25.4;
  double Xokno = 0, Yokno = 0, KFokno = 1, TekMstb = 1, UnitFactor = 1;
  TViewHistory mas_okno{TWindowEntry{1, 0, 0}};
  int32_t nom_okno = 1;
  IDrvPaintBox* PaintBoxTek = nullptr;
  IDrvCanvas* CanvasTek = nullptr;
  int32_t OknoH1 = 0;
  Pnt OknoMM{0, 0};
  Pnt OknoMin{0, 0}, OknoMax{0, 0};
  int32_t SdvigX = 0, SdvigY = 0;
  double DevFactorX = 0, DevFactorY = 0;
  uint8_t PrintBlack = 1;
  uint32_t ColorHidden = 0, ColorFrame = 0;
  std::array<TPColor, 11> ColorTable{};
  int16_t TolstThick = 1, TolstThin = 1, TolstThird = 1;
  uint8_t OneWidth = 0;
  int16_t TolstOne = 0;
  TMarkParams MarkParams;
  TTextDefaults TextDefaults;
  int16_t ErrorCode = 0;
  int32_t ProgramCode = 0;
  double ExtensionDistance = 2.0;
  TParStrih ParStrihTek;
  std::string ProgDir;
  uint8_t RememberPaths = 1;
  // The folders of the last sheet and fragment that loaded with elements
  // (StoreFileDir, without the trailing separator); the open dialogs start
  // there.
  std::string SheetsDir, FragmentsDir;
  TSheetNumbering SheetNumbering;
  std::vector<uint8_t> WorkArea = std::vector<uint8_t>(176);
  // The last pixel of MoveLineTo and the end of the last mark stroke.
  TPixel PenPixel;
  Pnt StrokeEnd;
  TTextLengthFn TextLength;
  // Output, working and scratch buffers; the scratch one is the kernel's.
  TOblBufer* OutBufer = nullptr;
  TOblBufer* WorkBufer = nullptr;
  std::unique_ptr<TOblBufer> ScratchBufer;
  // The loaded language file (LcUnit); nil when none.
  std::unique_ptr<TLcf> Lcf;
  bool Initialised = false;
};

namespace detail {
extern TDrvState* DrvStatePtr;
TDrvState& MakeDrvState();
} // namespace detail

inline TDrvState& Drv() {
  return detail::DrvStatePtr ? *detail::DrvStatePtr : detail::MakeDrvState();
}
void ResetDrvState();

// The screen's pixels per millimetre from its logical dots per inch; the
// window library calls it at start with the screen's values.
void SetScreenDpi(double dpiX, double dpiY);

void InitDrawingGlobals();
void SetPaintBox(IDrvPaintBox* paintBox);
void SetParCanvasPaint(IDrvPaintBox* paintBox, TParCanvas& par);
void SaveParamCanvas(TParCanvas* par);
void LoadParamCanvas(TParCanvas* par);
void UpdateWindowBounds();

Pnt ScreenToModel(double px, double py);
// The pixel of a model point: round half to even (as std::nearbyint in the
// default rounding mode, done here by adding and taking away 1.5·2^52, which
// rounds the same way without a library call), plus the offsets;
// (−100, −100) when it does not fit in 32 bits.
inline TPixel ModelToScreen(double x, double y) {
  const TDrvState& g = Drv();
  constexpr double MaxPixel = 2147483647.0;
  constexpr double Shifter = 6755399441055744.0; // 1.5·2^52
  const double u = (x - g.Xokno) * g.TekMstb * g.UnitFactor * g.KFokno * g.PixMMX;
  const double v = g.KFokno * g.UnitFactor * g.TekMstb * (y - g.Yokno) * g.PixMMY;
  // The negated tests also catch NaN.
  if (!(u <= MaxPixel && u >= -MaxPixel) || !(std::fabs(g.OknoH1 - v) <= MaxPixel)) return {-100, -100};
  const double ru = (u + Shifter) - Shifter, rv = (v + Shifter) - Shifter;
  const double px = ru + g.SdvigX, py = g.OknoH1 - rv - g.SdvigY;
  if (!(std::fabs(px) <= MaxPixel) || !(std::fabs(py) <= MaxPixel)) return {-100, -100};
  return {static_cast<int32_t>(px), static_cast<int32_t>(py)};
}
Pnt TransformPoint(Pnt p, Pnt base, double angle, double dx, double dy, double scale);

// The placement under which an element is drawn: p maps to
// offset + scale·rotate(angle)(p − base).
struct TPlacement {
  double Angle = 0, Dx = 0, Dy = 0, Scale = 1;
  Pnt Apply(Pnt p, Pnt base) const { return TransformPoint(p, base, Angle, Dx, Dy, Scale); }
};

void ClipSegmentToRect(Pnt min, Pnt max, Pnt& p1, Pnt& p2, bool& visible);
void MoveLineTo(bool penUp, double x, double y);
void DrawCircleAt(double radius, double x, double y);
void DrawCircleMark(double radius, double x, double y);
void DrawFrameRect(Pnt c1, Pnt c2);
// Returns the end point of the stroke.
Pnt DrawStroke(double length, double x, double y, double angle);
void DrawLineEnd(int32_t kind, const LIN& segment, double b, double x, double y);

// The figure of one mark in model coordinates: strokes, small circles and
// the filled triangle (kinds 13 and 131). Paper lengths are divided by the
// drawing scale (kind 131: not).
struct TMarkFigure {
  std::vector<LIN> Strokes;
  std::vector<OKR> Circles;
  bool HasTriangle = false;
  std::array<Pnt, 3> Triangle{};
  double TriangleScale = 1;
};
TMarkFigure LineEndFigure(int32_t kind, const LIN& segment, double b, double x, double y);

std::string FormatNumber(double x);
std::string FloatToShortStr(double x);
double ReadIniFloat(TCustomIniFile& ini, const std::string& section, const std::string& key, double def);
bool CheckRealValue(const std::string& text, double& value, double max, double min);
char FilterNumberKey(char key, bool allowNegative, bool allowDecimals);
std::string MakeValidFileName(const std::string& name);
void StoreFileDir(std::string& folder, size_t maxLength, const std::string& fileName);
using TTextWidthFn = std::function<int32_t(const std::string&)>;
std::string MinimizePathName(const std::string& path, const TTextWidthFn& textWidth, int32_t width);
std::string ShortenPathPart(const std::string& folder);
std::string GetTempDir();
std::string GetAppDataDir();

// The system decimal separator of the number helpers.
constexpr char DrvDecimalSeparator = '.';
// Names and texts are short strings of at most 255 characters.
std::string ShortStr(const std::string& s);

} // namespace orv::druvok
