#include "druvok/TypeEl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "druvok/DrvLines.h"
#include "druvok/DrvText.h"
#include "druvok/OblBufer.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv::druvok {

namespace {
constexpr double Pi = std::numbers::pi;

void Widen(Pnt& min, Pnt& max, Pnt p) {
  min.xp = std::min(min.xp, p.xp);
  min.yp = std::min(min.yp, p.yp);
  max.xp = std::max(max.xp, p.xp);
  max.yp = std::max(max.yp, p.yp);
}

void Ordered(Pnt a, Pnt b, Pnt& min, Pnt& max) {
  min = {std::min(a.xp, b.xp), std::min(a.yp, b.yp)};
  max = {std::max(a.xp, b.xp), std::max(a.yp, b.yp)};
}

bool Inside(Pnt p, Pnt min, Pnt max) {
  return p.xp >= min.xp && p.xp <= max.xp && p.yp >= min.yp && p.yp <= max.yp;
}

double ZeroTiny(double v) {
  return std::fabs(v) <= 1e-9 ? 0.0 : v;
}

bool SegmentShows(Pnt a, Pnt b, Pnt min, Pnt max) {
  bool visible = false;
  ClipSegmentToRect(min, max, a, b, visible);
  return visible;
}

// Arc extents: the ordered ends widened by the axis points on the arc.
void ArcExtents(const DUGA& arc, Pnt& min, Pnt& max) {
  Ordered(ArcStart(arc), ArcEnd(arc), min, max);
  double r = ArcRadius(arc);
  const Pnt axis[4] = {{arc.XDC + r, arc.YDC}, {arc.XDC - r, arc.YDC}, {arc.XDC, arc.YDC + r}, {arc.XDC, arc.YDC - r}};
  for (Pnt p : axis)
    if (PointOnArc(p, arc)) Widen(min, max, p);
}

DUGA PlacedArc(const DUGA& a, Pnt base, const TPlacement& pl) {
  DUGA r = a;
  Pnt s = pl.Apply(ArcStart(a), base), e = pl.Apply(ArcEnd(a), base), c = pl.Apply(ArcCentre(a), base);
  r.XD1 = s.xp;
  r.YD1 = s.yp;
  r.XD2 = e.xp;
  r.YD2 = e.yp;
  r.XDC = c.xp;
  r.YDC = c.yp;
  return r;
}

// The line thickness of type 8 for the duration of a drawing call.
class TThicknessScope {
public:
  TThicknessScope(double t) : FOld(Drv().TolstTek) { Drv().TolstTek = t; }
  ~TThicknessScope() { Drv().TolstTek = FOld; }

private:
  double FOld;
};

} // namespace

std::array<uint8_t, 6> EncodeReal48(double value) {
  std::array<uint8_t, 6> out{};
  if (value == 0 || std::isnan(value)) return out;
  bool negative = std::signbit(value);
  double m = std::fabs(value);
  int e = 0;
  uint64_t fraction = 0;
  if (std::isinf(m)) {
    e = 255 - 128;
    fraction = (uint64_t(1) << 39) - 1;
  } else {
    double f = std::frexp(m, &e); // m = f·2^e, f in [0.5, 1)
    // 1.fraction × 2^(e − 1): the exponent byte is e + 128.
    double scaled = std::nearbyint((2 * f - 1) * double(uint64_t(1) << 39));
    fraction = static_cast<uint64_t>(scaled);
    if (fraction == (uint64_t(1) << 39)) {
      fraction = 0;
      ++e;
    }
  }
  int exponent = e + 128;
  if (exponent <= 0) return out; // too small for the format
  if (exponent > 255) {
    exponent = 255;
    fraction = (uint64_t(1) << 39) - 1;
  }
  out[0] = static_cast<uint8_t>(exponent);
  for (int i = 1; i <= 5; ++i)
    out[i] = static_cast<uint8_t>(fraction >> (8 * (i - 1)));
  out[5] &= 0x7F;
  if (negative) out[5] |= 0x80;
  return out;
}

void TDosWriter::Header(uint8_t type, int32_t b0, int32_t b3, int32_t b4) {
  const uint8_t h[6] = {static_cast<uint8_t>(b0), 0, 0, static_cast<uint8_t>(b3), static_cast<uint8_t>(b4), type};
  FBytes.insert(FBytes.end(), h, h + 6);
}

void TDosWriter::Real(double v) {
  auto r = EncodeReal48(v);
  FBytes.insert(FBytes.end(), r.begin(), r.end());
}

void TDosWriter::TextChunks(const std::string& text) {
  for (size_t i = 0; i < text.size(); i += 4) {
    std::string c = text.substr(i, 4);
    c.resize(4, ' ');
    const uint8_t h[6] = {uint8_t(c[1]), 0, 0, uint8_t(c[2]), uint8_t(c[3]), uint8_t(c[0])};
    FBytes.insert(FBytes.end(), h, h + 6);
  }
}

TElement::TElement(uint8_t n, TPColor color, int16_t t, int16_t ns, int16_t ks, double th)
    : nom(n), ColorEl(color), tipl(t) {
  if (t == LineTypeThick) {
    tolst = th;
    tipns = tipks = 0;
  } else {
    tipns = ns;
    tipks = ks;
    tolst = -1.0;
  }
}

uint32_t TElement::ScreenColor() const {
  const TDrvState& g = Drv();
  if (!widim) return g.ColorHidden;
  return g.PrintBlack ? 0 : ColorEl.Color;
}

void TElement::WriteHeader(TDosWriter& w, uint8_t type, int32_t b0) const {
  if (tipl == LineTypeThick) {
    int32_t t = static_cast<uint16_t>(static_cast<int32_t>(std::trunc(std::fabs(tolst) * 10)));
    w.Header(type, b0, t / 256, t % 256);
  } else {
    w.Header(type, b0, tipns, tipks);
  }
}

// Lines.

std::unique_ptr<TElement> TLin::Copy() {
  Lin = {ZeroTiny(Lin.xl1), ZeroTiny(Lin.yl1), ZeroTiny(Lin.xl2), ZeroTiny(Lin.yl2)};
  auto c = std::make_unique<TLin>(ColorEl, tipl, tipns, tipks, tolst);
  c->widim = widim;
  c->Lin = Lin;
  return c;
}

void TLin::NearestPoint(Pnt point, Pnt& nearest, double& distance) {
  PerpendicularToSegment(1, point, Lin, nearest, distance);
}

void TLin::Draw(bool toBuffer, Pnt base, bool drawNotErase, const TPlacement& pl) {
  Pnt a = pl.Apply(SegStart(Lin), base), b = pl.Apply(SegEnd(Lin), base);
  if (SamePoint(a, b)) return;
  TThicknessScope thickness(pl.Scale * tolst);
  if (toBuffer) {
    if (TOblBufer* out = Drv().OutBufer) out->AddLine(ColorEl, tipl, tipns, tipks, tolst, MakeLin(a, b));
    return;
  }
  DrawLine(drawNotErase ? 1 : DrawModeErase, ScreenColor(), tipl, MakeLin(a, b), tipks, tipns);
}

void TLin::SaveToDos(TDosWriter& w) const {
  WriteHeader(w, 1, tipl);
  w.Real(Lin.xl1);
  w.Real(Lin.yl1);
  w.Real(Lin.xl2);
  w.Real(Lin.yl2);
}

bool TLin::Gabarit(Pnt& min, Pnt& max) const {
  if (tipl == LineTypeNone) return false;
  min = SegStart(Lin);
  max = SegEnd(Lin);
  return true;
}

bool TLin::GabaritPlaced(Pnt base, Pnt& min, Pnt& max, const TPlacement& pl) const {
  if (tipl == LineTypeNone) return false;
  min = pl.Apply(SegStart(Lin), base);
  max = pl.Apply(SegEnd(Lin), base);
  return true;
}

bool TLin::InoknoPlaced(Pnt base, Pnt min, Pnt max, const TPlacement& pl) const {
  return SegmentShows(pl.Apply(SegStart(Lin), base), pl.Apply(SegEnd(Lin), base), min, max);
}

// Circles.

std::unique_ptr<TElement> TOkr::Copy() {
  Okr.XOC = ZeroTiny(Okr.XOC);
  Okr.YOC = ZeroTiny(Okr.YOC);
  auto c = std::make_unique<TOkr>(ColorEl, tipl, tipns, tipks, tolst);
  c->widim = widim;
  c->Okr = Okr;
  return c;
}

void TOkr::NearestPoint(Pnt point, Pnt& nearest, double& distance) {
  NearestOnCircle(point, Okr, distance, nearest);
}

void TOkr::Draw(bool toBuffer, Pnt base, bool drawNotErase, const TPlacement& pl) {
  Pnt c = pl.Apply({Okr.XOC, Okr.YOC}, base);
  double r = Okr.RO * pl.Scale;
  if (r < Drv().EpsRawn) return;
  TThicknessScope thickness(pl.Scale * tolst);
  if (toBuffer) {
    if (TOblBufer* out = Drv().OutBufer) out->AddCircle(ColorEl, tipl, {c.xp, c.yp, r}, tolst);
    return;
  }
  DrawCircle(drawNotErase ? 1 : DrawModeErase, ScreenColor(), tipl, {c.xp, c.yp, r});
}

void TOkr::SaveToDos(TDosWriter& w) const {
  WriteHeader(w, 2, tipl);
  w.Real(Okr.XOC);
  w.Real(Okr.YOC);
  w.Real(Okr.RO);
}

bool TOkr::Gabarit(Pnt& min, Pnt& max) const {
  min = {Okr.XOC - Okr.RO, Okr.YOC - Okr.RO};
  max = {Okr.XOC + Okr.RO, Okr.YOC + Okr.RO};
  return true;
}

bool TOkr::GabaritPlaced(Pnt base, Pnt& min, Pnt& max, const TPlacement& pl) const {
  Pnt c = pl.Apply({Okr.XOC, Okr.YOC}, base);
  double r = pl.Scale * Okr.RO;
  min = {c.xp - r, c.yp - r};
  max = {c.xp + r, c.yp + r};
  return true;
}

bool TOkr::InoknoPlaced(Pnt base, Pnt min, Pnt max, const TPlacement& pl) const {
  Pnt c = pl.Apply({Okr.XOC, Okr.YOC}, base);
  OKR placed{c.xp, c.yp, pl.Scale * Okr.RO};
  const Pnt corners[4] = {min, {max.xp, min.yp}, max, {min.xp, max.yp}};
  for (int i = 0; i < 4; ++i) {
    uint8_t code = 0;
    Pnt p1, p2;
    IntersectSegmentCircle(placed, MakeLin(corners[i], corners[(i + 1) % 4]), code, p1, p2);
    if (code != 0) return true;
  }
  return Inside(c, min, max) && PointDistance(min, c) > placed.RO;
}

// Arcs.

std::unique_ptr<TElement> TDug::Copy() {
  Dug.XD1 = ZeroTiny(Dug.XD1);
  Dug.YD1 = ZeroTiny(Dug.YD1);
  Dug.XD2 = ZeroTiny(Dug.XD2);
  Dug.YD2 = ZeroTiny(Dug.YD2);
  auto c = std::make_unique<TDug>(ColorEl, tipl, tipns, tipks, tolst);
  c->widim = widim;
  c->Dug = Dug;
  return c;
}

void TDug::NearestPoint(Pnt point, Pnt& nearest, double& distance) {
  NearestOnArc(1, point, Dug, nearest, distance);
}

void TDug::Draw(bool toBuffer, Pnt base, bool drawNotErase, const TPlacement& pl) {
  DUGA a = PlacedArc(Dug, base, pl);
  if (SamePoint(ArcStart(a), ArcCentre(a))) return;
  TThicknessScope thickness(pl.Scale * tolst);
  if (toBuffer) {
    if (TOblBufer* out = Drv().OutBufer) out->AddArc(ColorEl, tipl, tipns, tipks, tolst, a);
    return;
  }
  DrawArc(drawNotErase ? 1 : DrawModeErase, ScreenColor(), tipl, a, tipks, tipns);
}

void TDug::SaveToDos(TDosWriter& w) const {
  WriteHeader(w, 3, Dug.ORN ? tipl + 128 : tipl);
  for (double v : {Dug.XD1, Dug.YD1, Dug.XD2, Dug.YD2, Dug.XDC, Dug.YDC})
    w.Real(v);
}

bool TDug::Gabarit(Pnt& min, Pnt& max) const {
  ArcExtents(Dug, min, max);
  return true;
}

bool TDug::GabaritPlaced(Pnt base, Pnt& min, Pnt& max, const TPlacement& pl) const {
  ArcExtents(PlacedArc(Dug, base, pl), min, max);
  return true;
}

bool TDug::InoknoPlaced(Pnt base, Pnt min, Pnt max, const TPlacement& pl) const {
  DUGA a = PlacedArc(Dug, base, pl);
  const Pnt corners[4] = {min, {max.xp, min.yp}, max, {min.xp, max.yp}};
  for (int i = 0; i < 4; ++i) {
    uint8_t code = 0;
    Pnt p1, p2;
    IntersectSegmentArc(a, MakeLin(corners[i], corners[(i + 1) % 4]), code, p1, p2);
    if (code != 0) return true;
  }
  return false;
}

// Points.

void TPnt::NearestPoint(Pnt point, Pnt& nearest, double& distance) {
  nearest = P;
  distance = PointDistance(point, P);
}

// Texts.

void TextFrameCorners(Pnt tp, Pnt tk, double height, Pnt& c1, Pnt& c2) {
  double a = DirectionAngle(tp, tk);
  c1 = tp;
  c2 = {tk.xp + height * std::cos(a + Pi / 2), tk.yp + height * std::sin(a + Pi / 2)};
}

namespace {
bool EmptyAfterTrim(const std::string& s) {
  return s.find_first_not_of(' ') == std::string::npos;
}
} // namespace

void TText::NearestPoint(Pnt point, Pnt& nearest, double& distance) {
  double a = DirectionAngle(Str.tp, Str.tk);
  Pnt up{Str.hsim * std::cos(a + Pi / 2), Str.hsim * std::sin(a + Pi / 2)};
  LIN bottom = MakeLin(Str.tp, Str.tk);
  LIN top{Str.tp.xp + up.xp, Str.tp.yp + up.yp, Str.tk.xp + up.xp, Str.tk.yp + up.yp};
  Pnt f;
  double d1, d2;
  PerpendicularToSegment(1, point, bottom, f, d1);
  PerpendicularToSegment(1, point, top, f, d2);
  distance = std::min(d1, d2);
  nearest = Str.tp;
}

void TText::Draw(bool toBuffer, Pnt base, bool drawNotErase, const TPlacement& pl) {
  Pnt tp = pl.Apply(Str.tp, base), tk = pl.Apply(Str.tk, base);
  double angle = DirectionAngle(tp, tk);
  double h = pl.Scale * Str.hsim;
  if (h < Drv().EpsRawn || EmptyAfterTrim(Str.txt)) return;
  if (toBuffer) {
    if (TOblBufer* out = Drv().OutBufer) out->AddText(ColorEl, Str.naksim, Str.txt, tp, 0, 0, Str.sug, h, angle);
    return;
  }
  // On the screen the text becomes strokes in the scratch buffer, where the
  // caller takes them (nothing is painted here).
  DrawText(drawNotErase ? 1 : DrawModeErase, ScreenColor(), Str.naksim, Str.txt, tp, Str.sug, h, angle);
}

void TText::SaveToDos(TDosWriter& w) const {
  int32_t n = std::min<int32_t>(Str.kolsim, 80);
  int32_t h = std::min<int32_t>(static_cast<int32_t>(std::trunc(Str.hsim * 10)), 255);
  w.Header(5, n / 256, n % 256, h);
  int32_t d = static_cast<int16_t>(static_cast<int32_t>(std::trunc(Str.nakstr * 180 / Pi)));
  uint16_t du = static_cast<uint16_t>(d);
  w.Header(static_cast<uint8_t>(Str.naksim), static_cast<int32_t>(std::nearbyint(Str.sug * 100)), du >> 8, du & 0xFF);
  w.Real(Str.tp.xp);
  w.Real(Str.tp.yp);
  // The DOS file holds the text in the OEM code page, one byte a character.
  std::string text = Utf8ToOem(Str.txt);
  w.TextChunks(text.substr(0, std::min<size_t>(text.size(), 80)));
}

bool TText::Gabarit(Pnt& min, Pnt& max) const {
  if (EmptyAfterTrim(Str.txt)) return false;
  TextFrameCorners(Str.tp, Str.tk, Str.hsim, min, max);
  return true;
}

bool TText::GabaritPlaced(Pnt base, Pnt& min, Pnt& max, const TPlacement& pl) const {
  if (EmptyAfterTrim(Str.txt)) return false;
  const std::array<Pnt, 4> f = TextFrameOnBaseLine(Str.naksim, Str.txt, pl.Apply(Str.tp, base), pl.Apply(Str.tk, base),
                                                   pl.Scale * Str.hsim, Str.sug);
  min = f[0];
  max = f[2];
  return true;
}

bool TText::InoknoPlaced(Pnt base, Pnt min, Pnt max, const TPlacement& pl) const {
  Pnt a, b;
  if (!GabaritPlaced(base, a, b, pl)) return false;
  return SegmentShows(a, b, min, max);
}

// Pictures.

Pnt TRastr::FarCorner() const {
  const TDrvState& g = Drv();
  return {Origin.xp + Bitmap.Width / g.PixMMX * KoefX, Origin.yp + Bitmap.Height / g.PixMMY * KoefY};
}

void TRastr::NearestPoint(Pnt point, Pnt& nearest, double& distance) {
  Pnt f = FarCorner();
  const Pnt corners[4] = {Origin, {f.xp, Origin.yp}, f, {Origin.xp, f.yp}};
  distance = -1;
  for (Pnt c : corners) {
    double d = PointDistance(point, c);
    if (distance < 0 || d < distance) {
      distance = d;
      nearest = c;
    }
  }
}

void TRastr::Draw(bool, Pnt base, bool drawNotErase, const TPlacement& pl) {
  TDrvState& g = Drv();
  if (!g.CanvasTek) return;
  Pnt f = FarCorner();
  if (!drawNotErase) {
    TPixel a = ModelToScreen(pl.Apply({Origin.xp, f.yp}, base).xp, pl.Apply({Origin.xp, f.yp}, base).yp);
    TPixel b = ModelToScreen(pl.Apply({f.xp, Origin.yp}, base).xp, pl.Apply({f.xp, Origin.yp}, base).yp);
    g.CanvasTek->FillRect(a.x, a.y, b.x, b.y, g.PaintBoxTek ? g.PaintBoxTek->Color() : 0xFFFFFF);
    return;
  }
  Pnt upperLeft = pl.Apply({Origin.xp, f.yp}, base);
  TPixel at = ModelToScreen(upperLeft.xp, upperLeft.yp);
  TDrvPicturePaint p;
  p.Width = Bitmap.Width;
  p.Height = Bitmap.Height;
  p.Pixels = Bitmap.Pixels.data();
  p.X = at.x;
  p.Y = at.y;
  p.Scale = pl.Scale * g.KFokno;
  p.RotationDeg = (2 * Pi - pl.Angle) * 180 / Pi;
  p.DrawWidth = Bitmap.Width * KoefX * g.DevFactorX;
  p.DrawHeight = Bitmap.Height * KoefY * g.DevFactorY;
  g.CanvasTek->DrawPicture(p);
}

bool TRastr::Gabarit(Pnt& min, Pnt& max) const {
  min = Origin;
  max = FarCorner();
  return true;
}

bool TRastr::GabaritPlaced(Pnt base, Pnt& min, Pnt& max, const TPlacement& pl) const {
  min = pl.Apply(Origin, base);
  max = pl.Apply(FarCorner(), base);
  return true;
}

bool TRastr::InoknoPlaced(Pnt base, Pnt min, Pnt max, const TPlacement& pl) const {
  return Inside(pl.Apply(Origin, base), min, max) && Inside(pl.Apply(FarCorner(), base), min, max);
}

// The DOS drawing.

std::vector<uint8_t> DosDrawingBytes(const std::vector<const TElement*>& elements) {
  TDosWriter w;
  w.Header(0, 8, 4, 6);
  w.Header(1, 0, 1, 1);
  for (double v : {1.0, 1.0, 0.0})
    w.Real(v);
  w.Header(1, 21, 1, 0);
  for (double v : {5.0, 0.0, 0.0, 0.0})
    w.Real(v);
  w.TextChunks(std::string(32, ' '));
  w.Header(10, 1, 1, 0);
  for (const TElement* e : elements)
    e->SaveToDos(w);
  w.Header(99, 0, 0, 0);
  return w.Bytes();
}

void SaveDosDrawing(const std::string& fileName, const TOblBufer& list) {
  std::vector<const TElement*> elements;
  for (int32_t i = 0; i < list.Count(); ++i)
    elements.push_back(list.Item(i));
  std::vector<uint8_t> bytes = DosDrawingBytes(elements);
  WriteFileAtomically(fileName, bytes.data(), bytes.size());
}

} // namespace orv::druvok
