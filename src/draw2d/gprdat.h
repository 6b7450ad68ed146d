// Shared data of the 2D drafting engine: the plain value records (points,
// segments, circles, arcs, text lines, found elements), their stream forms,
// the element kind and line-type tables, and the one drawing state of the
// process (TGprDat, reached through Gpr()).
//
// Stream forms (TOvStreamWrapper, little-endian, field after field):
//   Pnt        two doubles (16 bytes)        Pnt3  three doubles (24)
//   LIN        four doubles (32)             OKR   three doubles (24)
//   DUGA       the six coordinates (48); ORN is not stored and stays as it
//              was on reading
//   TPColor    the colour as a 32-bit integer, then PoSloy as one byte (5)
//   StrTxtOld  kolsim (u16), zerk (i16), gde_tp (u8), naksim (i16),
//              nakstr, hsim, sug (doubles), tp, tk (two doubles each),
//              dlina (double): 71 bytes; then the text as an 80-character
//              field (a length byte and 80 bytes): 152 bytes in all
//   StrTxtNew  the same with a 255-character field: 327 bytes in all
// A short stream raises the stream's read error (EReadError).
//
// The state belongs to the user-interface thread; nothing locks it.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/Draw2DState.h"
#include "formats/OvStreamWrapper.h"
#include "platform/Exceptions.h"

namespace orv {

// The element classes and the screen interfaces, defined by their own units.
class TOblOkn;
class TOblWid;
class TOblBufer;
class TOblPrimitiv;
class TShapeList;

// Pen modes of the canvas: copy draws normally; not-XOR inverts what lies
// under the pen, so drawing a figure twice removes it.
enum class TPenMode2D : uint8_t { Copy, NotXor };

// The pen of a canvas; colours are $00BBGGRR.
struct TCanvasPen2D {
  uint32_t Color = 0;
  TPenMode2D Mode = TPenMode2D::Copy;
  int32_t Width = 1;
  bool operator==(const TCanvasPen2D&) const = default;
};

// One pixel of a paint box.
struct TPixel2D {
  int32_t X = 0, Y = 0;
  bool operator==(const TPixel2D&) const = default;
};

// The canvas that screen drawing goes to; every coordinate is a pixel.
// Lines include neither end pixel twice: LineTo draws from the pen position
// to the point and leaves the pen there. Rectangles and ellipses are drawn
// in the pen and filled with the brush unless it is clear; Polygon fills
// with the brush colour.
class ICanvas2D {
public:
  virtual ~ICanvas2D() = default;
  // The brush draws nothing (clear style).
  virtual void SetBrushClear() = 0;
  virtual void SetBrushColor(uint32_t color) { FBrushColor = color, FBrushClear = false; }
  uint32_t BrushColor() const { return FBrushColor; }
  bool BrushClear() const { return FBrushClear; }
  virtual void SetPen(const TCanvasPen2D& pen) { FPen = pen; }
  const TCanvasPen2D& Pen() const { return FPen; }
  virtual void MoveTo(int32_t x, int32_t y) { FPos = {x, y}; }
  virtual void LineTo(int32_t x, int32_t y) { FPos = {x, y}; }
  TPixel2D PenPos() const { return FPos; }
  virtual void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { (void)x1, (void)y1, (void)x2, (void)y2; }
  virtual void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { (void)x1, (void)y1, (void)x2, (void)y2; }
  virtual void Polygon(const TPixel2D* points, int32_t count) { (void)points, (void)count; }
  // Fills the rectangle with the colour (no pen).
  virtual void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    (void)x1, (void)y1, (void)x2, (void)y2, (void)color;
  }
  // Stretches width x height 32-bit pixels (rows from the top) into the
  // rectangle.
  virtual void StretchDraw(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint32_t* pixels, int32_t width,
                           int32_t height) {
    (void)x1, (void)y1, (void)x2, (void)y2, (void)pixels, (void)width, (void)height;
  }

protected:
  TCanvasPen2D FPen;
  uint32_t FBrushColor = 0xFFFFFF;
  bool FBrushClear = false;
  TPixel2D FPos;
};

// The paint box of a 2D window: its size in pixels, its colour and canvas,
// and the placement of the mouse cursor.
class IPaintBox2D {
public:
  virtual ~IPaintBox2D() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual ICanvas2D* Canvas() = 0;
  virtual uint32_t Color() const { return 0xFFFFFF; }
  // The screen position of a pixel of the paint box.
  virtual TPixel2D ClientToScreen(const TPixel2D& p) const { return p; }
  // Moves the mouse cursor to a screen position.
  virtual void SetCursorPos(const TPixel2D& screen) { (void)screen; }
};

// A canvas that keeps every call as a record, for the tests of the drawing
// code and for measuring what a routine would draw.
class TRecordingCanvas2D : public ICanvas2D {
public:
  enum class TOp : uint8_t { Line, Rectangle, Ellipse, Polygon, Fill };
  struct TRecord {
    TOp Op = TOp::Line;
    TCanvasPen2D Pen;
    uint32_t Brush = 0;
    bool BrushClear = false;
    std::vector<TPixel2D> Points; // line: from, to; figures: two corners
  };
  std::vector<TRecord> Records;

  void SetBrushClear() override { FBrushClear = true; }
  void LineTo(int32_t x, int32_t y) override;
  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void Polygon(const TPixel2D* points, int32_t count) override;
  void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) override;
  // The records of one kind.
  std::vector<TRecord> Of(TOp op) const;
};

// A paint box of a given size around a recording canvas.
class TRecordingPaintBox2D : public IPaintBox2D {
public:
  TRecordingPaintBox2D(int32_t width, int32_t height, uint32_t color = 0xFFFFFF)
      : FWidth(width), FHeight(height), FColor(color) {}
  int32_t Width() const override { return FWidth; }
  int32_t Height() const override { return FHeight; }
  ICanvas2D* Canvas() override { return &FCanvas; }
  uint32_t Color() const override { return FColor; }
  void SetCursorPos(const TPixel2D& screen) override { CursorPos = screen; }
  TRecordingCanvas2D& Recording() { return FCanvas; }
  TPixel2D CursorPos{-1, -1};

private:
  int32_t FWidth, FHeight;
  uint32_t FColor;
  TRecordingCanvas2D FCanvas;
};

// An array indexed from Lo to Hi whose every access is checked: an index
// outside raises ERangeError "Range check error".
template <class T, int Lo, int Hi> class TRangeArray {
public:
  static constexpr int Low = Lo;
  static constexpr int High = Hi;
  T& operator[](int64_t i) { return FItems[Index(i)]; }
  const T& operator[](int64_t i) const { return FItems[Index(i)]; }
  void Fill(const T& v) { FItems.fill(v); }
  T* begin() { return FItems.data(); }
  T* end() { return FItems.data() + FItems.size(); }
  const T* begin() const { return FItems.data(); }
  const T* end() const { return FItems.data() + FItems.size(); }
  bool operator==(const TRangeArray&) const = default;

private:
  static size_t Index(int64_t i) {
    if (i < Lo || i > Hi) throw ERangeError();
    return static_cast<size_t>(i - Lo);
  }
  std::array<T, static_cast<size_t>(Hi - Lo + 1)> FItems{};
};

// ---- geometry records ----

struct Pnt {
  double xp = 0, yp = 0;

  Pnt operator+(const Pnt& o) const { return {xp + o.xp, yp + o.yp}; }
  Pnt operator-(const Pnt& o) const { return {xp - o.xp, yp - o.yp}; }
  Pnt operator*(double k) const { return {xp * k, yp * k}; }
  Pnt operator/(double k) const { return {xp / k, yp / k}; }
  // Both coordinates equal within EpsRawn.
  bool Equals(const Pnt& o) const;
  void LoadFrom(TOvStreamWrapper& s);
  void SaveTo(TOvStreamWrapper& s) const;
};

struct Pnt3 {
  double xp = 0, yp = 0, zp = 0;
  void LoadFrom(TOvStreamWrapper& s);
  void SaveTo(TOvStreamWrapper& s) const;
};

struct LIN {
  double xl1 = 0, yl1 = 0, xl2 = 0, yl2 = 0;

  Pnt pl1() const { return {xl1, yl1}; }
  Pnt pl2() const { return {xl2, yl2}; }
  void SetPl1(const Pnt& p) { xl1 = p.xp, yl1 = p.yp; }
  void SetPl2(const Pnt& p) { xl2 = p.xp, yl2 = p.yp; }
  static LIN Of(const Pnt& a, const Pnt& b) { return {a.xp, a.yp, b.xp, b.yp}; }
  void LoadFrom(TOvStreamWrapper& s);
  void SaveTo(TOvStreamWrapper& s) const;
};

struct OKR {
  double XOC = 0, YOC = 0, RO = 0;

  Pnt pl1() const { return {XOC, YOC}; }
  void SetPl1(const Pnt& p) { XOC = p.xp, YOC = p.yp; }
  void LoadFrom(TOvStreamWrapper& s);
  void SaveTo(TOvStreamWrapper& s) const;
};

// An arc from start to end about the centre; ORN non-zero: counter-clockwise.
struct DUGA {
  uint8_t ORN = 0;
  double XD1 = 0, YD1 = 0, XD2 = 0, YD2 = 0, XDC = 0, YDC = 0;

  Pnt pl1() const { return {XD1, YD1}; } // start
  Pnt pl2() const { return {XD2, YD2}; } // end
  Pnt pl3() const { return {XDC, YDC}; } // centre
  void SetPl1(const Pnt& p) { XD1 = p.xp, YD1 = p.yp; }
  void SetPl2(const Pnt& p) { XD2 = p.xp, YD2 = p.yp; }
  void SetPl3(const Pnt& p) { XDC = p.xp, YDC = p.yp; }
  // The six coordinates; ORN stays as it was.
  void LoadFrom(TOvStreamWrapper& s);
  void SaveTo(TOvStreamWrapper& s) const;
};

// The fields of a text line; StrTxtOld and StrTxtNew differ only in the
// text field of their stream forms.
struct TStrTxtFields {
  uint16_t kolsim = 0; // number of characters
  int16_t zerk = 0;    // mirror mode
  uint8_t gde_tp = 0;  // which point of the text the anchor tp is
  int16_t naksim = 0;  // slant of the letters in degrees
  double nakstr = 0;   // angle of the line
  double hsim = 0;     // letter height
  double sug = 0;      // width factor of the letters
  Pnt tp, tk;          // start and end point
  double dlina = 0;    // length of the line
  std::string txt;     // the characters (UTF-8)

protected:
  void LoadFields(TOvStreamWrapper& s);
  void SaveFields(TOvStreamWrapper& s) const;
};

struct StrTxtOld : TStrTxtFields {
  static constexpr int32_t TextLength = 80;
  void LoadFrom(TOvStreamWrapper& s);
  void SaveTo(TOvStreamWrapper& s) const;
};

struct StrTxtNew : TStrTxtFields {
  static constexpr int32_t TextLength = 255;
  // With oldText the text is read as the 80-character field.
  void LoadFrom(TOvStreamWrapper& s, bool oldText = false);
  void SaveTo(TOvStreamWrapper& s) const;
};

// TPColor (base/Draw2DState.h): colour as a 32-bit integer, PoSloy a byte.
void LoadFrom(TPColor& c, TOvStreamWrapper& s);
void SaveTo(const TPColor& c, TOvStreamWrapper& s);

// One found element; every search of the engine returns one.
struct Primitiv {
  uint8_t npr = 0; // element kind; 0: nothing found
  TPColor ColorPr;
  uint8_t ins = 0;    // kind of the sub-element inside a structure; 0: itself
  uint16_t nomsl = 0; // layer index in its view
  int32_t nomerwid = 0;
  double mstbw = 0;
  int32_t adrsloy = 0;
  TOblBufer* OblAdres = nullptr;
  int32_t adres = 0;
  int32_t adres_ins = 0;
  bool jrk_swet = false;
  uint16_t tl = 0, tns = 0, tks = 0;
  double Width = 0;
  Pnt pl;
  double MIN = 0;
  int32_t MINRastr = 0;
  double max = 0;
  bool Paz = false;
  int32_t inkont = 0;
  LIN L;
  OKR O;
  DUGA D;
  StrTxtNew tt;
};

// One entry of the view history and the history itself (entries 1..10).
struct tip_okno {
  double kf_okn = 0, x_okn = 0, y_okn = 0;
  bool operator==(const tip_okno&) const = default;
};
using Mtip_okn = TRangeArray<tip_okno, 1, 10>;

// Counters by element kind 1..40.
using TCountElems = TRangeArray<int32_t, 1, 40>;
// One coordinate of up to 50 spline nodes (1..50).
using Mas_PointSplain = TRangeArray<double, 1, 50>;

struct TParamOtw {
  int32_t kak = 0, kol = 0, kolx = 0, koly = 0;
  double dx = 0, dx1 = 0, dx2 = 0, fi = 0, tl = 0;
};

// A set of element kinds (or of line types), one bit per number 0..255.
class TKindSet {
public:
  TKindSet() = default;
  TKindSet(std::initializer_list<int> kinds) {
    for (int k : kinds)
      Include(k);
  }
  void Include(int k) {
    if (k >= 0 && k < 256) FBits.set(static_cast<size_t>(k));
  }
  void Exclude(int k) {
    if (k >= 0 && k < 256) FBits.reset(static_cast<size_t>(k));
  }
  bool Contains(int k) const { return k >= 0 && k < 256 && FBits.test(static_cast<size_t>(k)); }
  bool Empty() const { return FBits.none(); }
  // The number of members.
  size_t Size() const { return FBits.count(); }
  bool operator==(const TKindSet&) const = default;
  // The set holds k and nothing else.
  bool IsOnly(int k) const { return Contains(k) && FBits.count() == 1; }

private:
  std::bitset<256> FBits;
};

// Sets the 40 counters to 0.
void ClearCountElems(TCountElems& counts);
// The sum of the counters of the kinds 1..40 in the set, summed in 64 bits
// and held within the 32-bit range, so a huge count stays huge.
int32_t CountElemsTip(const TCountElems& counts, const TKindSet& kinds);

// ---- kinds and line types ----

enum : uint8_t {
  KindLin = 1,
  KindOkr = 2,
  KindDug = 3,
  KindPnt = 4,
  KindText = 5,
  KindStrih = 6,
  KindSpecznak = 7,
  KindStamp = 8,
  KindRazmer = 9,
  KindTextrb = 12,
  KindSplain = 13,
  KindBlock = 15,
  KindRastr = 17,
  KindBlokTxt = 19,
  KindBlockM = 20,
  KindOvFurniture = 22,
  KindSmeta = 23,
  KindSborkaM = 30,
  KindOvLight = 31,
};

// The class of an element kind ("TLin" for 1); empty for an unused number.
const char* ElementKindClassName(int kind);
// 20, 30, 35: the furniture (model) kinds.
bool IsModelKind(int kind);
// 1, 2, 3: segment, circle, arc.
bool IsPrimitiveCurve(int kind);
// 13, 15, 16: kinds with inner element lists.
bool HasInnerElements(int kind);

constexpr int LineTypeCount = 10;
constexpr uint16_t LineTypeCustomWidth = 8; // the element's own width
constexpr uint16_t LineTypeAuxiliary = 10;  // never drawn, picked or measured
// The Russian name of a line type 1..10 (before translation); empty otherwise.
const char* LineTypeName(int lineType);
// Position in the line-type lists: types 1..9 at 0..8, the auxiliary type 10
// at 9; the reverse maps 0..9 back (-1 / 0 for anything else).
int LineTypeToListIndex(int lineType);
int ListIndexToLineType(int index);

// ---- the drawing state ----

// The drawing parameters of dimensions (the settings store them).
struct TParRazRis {
  uint8_t& SposobDop; // "MethodOfWritingAdditional"
  uint8_t& TipStrel;  // "ArrowType"
  double& RazmStrel;  // "ArrowSize"
  double& VysTxt;     // "TextHeight"
  int16_t& NaklSim;   // "SlopeOfCharacters"
};

// The window size in millimetres (left and bottom are 0).
struct TRazmOkna {
  double Left = 0, Bottom = 0, Width = 0, Height = 0;
};

// The screen size InitEkranMM last worked from (pixels, millimetres; 0 mm:
// not reported).
struct TScreenMetrics {
  int32_t WidthPx = 1024, HeightPx = 768;
  double WidthMM = 0, HeightMM = 0;
};

// The process-wide state of the engine, under the names every Part uses.
// The values the settings store are references into Draw2D() of the base
// services, so the settings and the engine see one value. Reset() gives
// every value its start value.
class TGprDat {
public:
  TGprDat();
  TGprDat(const TGprDat&) = delete;
  TGprDat& operator=(const TGprDat&) = delete;

  void Reset();

  // Document and selection.
  TOblOkn* TekOkn;
  TOblWid* TekWid;
  TRangeArray<TOblBufer*, 0, 255> TablSloev;
  uint16_t TekSloy;
  TOblBufer* WydBufer;      // created by the layer unit
  TOblPrimitiv* SpisNajd;   // created by the layer unit
  TShapeList* SpisMarkerov; // created by the layer unit
  std::array<Primitiv, 7> NajdPrm;
  TRangeArray<Pnt, 0, 10> TochkiPrm;
  TOblBufer* TekStructur;

  // Screen and scale.
  IPaintBox2D* TekPaintBox;
  ICanvas2D* TekCanvas;
  int32_t NizOkna;
  double Xokno, Yokno;
  double KFokno;
  double& TekMstb;
  double KfEd;
  double PixMMX, PixMMY;
  Mtip_okn mas_okno;
  int32_t nom_okno;
  Pnt GranOkna1, GranOkna2;
  TRazmOkna RazmOkna;
  double& KfZoom;
  double RabZazor;
  double Xsk, Ysk;

  // Defaults and tables.
  double EpsRawn;
  const Pnt NulPnt{};
  std::array<TPColor, LineTypeColorCount>& TablColor;
  TPColor& ColorRazm;
  uint32_t& NovCvetSl;
  TParStrih& TekParStrih;
  std::array<uint8_t, 16>& Linstr; // line types as a set: bit n of the bytes
  Tparraz& TekParRaz;
  TParRazRis ParRazRis;
  std::string TekSoobsh;
  int32_t SdwigTipa;
  LIN OpornLin;

  // Flags.
  bool NeRisovat;
  bool NetSoobsh;
  bool NeOsvob;
  bool IdetPoisk;
  bool EstOpornLin;
  bool IdetAffin;
  bool& EsOrto;
  double& OrtoZona;
  bool& DostupSloev;
  bool& ZapisWmf;
  bool VseVokne;
  bool VvodPrinjat;
  bool FlagRazm;
  // The dimension being rebuilt, for the dimension builders: its kind,
  // sub-kind and tolerance flag.
  uint8_t TipRazm;
  uint8_t PodtipRazm;
  uint8_t PdopRazm;

  // The panel counter of the furniture code; a document keeps it in NomPa.
  int32_t SchetPanelej;
  // Flags of the furniture panels (false at start): NeUdalKrep keeps the
  // shared fasteners of other panels while panels are rebuilt;
  // UdalSvjazKrep removes them while panels are deleted; while
  // SohranNomPaneli is set a transformed panel keeps its number.
  bool NeUdalKrep;
  bool UdalSvjazKrep;
  bool SohranNomPaneli;

  // What InitEkranMM last worked from; Reset recomputes PixMMX, PixMMY
  // from it.
  TScreenMetrics Screen;
  // PixMMX, PixMMY from Screen (InitEkranMM).
  void ScreenToPixMM();
};

// The one drawing state (user-interface thread only). Its first use gives
// every value its start value, the ones the settings store included, so
// the program start-up reaches it (InitEkranMMFromScreen of the window
// side) before the settings are loaded.
TGprDat& Gpr();

// Whether a line type is in Linstr.
bool InLinstr(int lineType);
void SetLinstr(const TKindSet& lineTypes);

// Sets a value for the life of the scope and puts the old one back, also
// when an exception leaves the scope:
//   TGprGuard<bool> quiet(Gpr().NeRisovat, true);
template <class T> class TGprGuard {
public:
  TGprGuard(T& ref, const T& value) : FRef(ref), FOld(ref) { FRef = value; }
  explicit TGprGuard(T& ref) : FRef(ref), FOld(ref) {}
  ~TGprGuard() { FRef = FOld; }
  TGprGuard(const TGprGuard&) = delete;
  TGprGuard& operator=(const TGprGuard&) = delete;
  const T& Old() const { return FOld; }

private:
  T& FRef;
  T FOld;
};

// A real converted to a 32-bit integer after a check: NaN, infinities and
// values beyond the range raise ERangeError. Halves go to the even
// neighbour.
int32_t RoundToInt32(double x);
// Only tells whether RoundToInt32 would succeed, and gives the value.
bool TryRoundToInt32(double x, int32_t& result);

} // namespace orv
