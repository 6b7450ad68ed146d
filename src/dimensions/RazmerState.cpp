/*
 * Holds the shared working state of the dimension builders and turns it into an inscription. A
 * caller fixes the reading angle with RazmerTextAngle and fills the two text records and their
 * widths with LoadRazmerTexts. PlaceRazmerTexts then computes the text starts, and AddRazmerTexts
 * writes the elements into TekStructur. These steps pass their results through Gpr() and
 * RazmerState(), not through return values, so the angle, widths and settings must be current
 * before a placement. PlaceRazmerTextAt runs the same placement for a picked point, as a preview
 * or for good.
 */
#include "dimensions/RazmerState.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "doc2d/Commands2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double RadToDeg = 57.29577951308232;

Pnt Dir(double t) {
  return {std::cos(t), std::sin(t)};
}
Pnt Add(const Pnt& p, const Pnt& d, double k) {
  return {p.xp + d.xp * k, p.yp + d.yp * k};
}
// p lies strictly inside the segment (a, b); a zero-length segment holds
// nothing.
bool Inside(const Pnt& p, const Pnt& a, const Pnt& b) {
  double dx = b.xp - a.xp, dy = b.yp - a.yp;
  double len2 = dx * dx + dy * dy;
  // Below a length of 1e-9 the division for u would be meaningless, so such a segment contains no
  // point; PlaceRazmerTextAt relies on this for short dimension lines.
  if (len2 < 1e-18) return false;
  double u = ((p.xp - a.xp) * dx + (p.yp - a.yp) * dy) / len2;
  return u > 1e-12 && u < 1 - 1e-12;
}

} // namespace

TRazmerState& RazmerState() {
  static TRazmerState state;
  return state;
}

void ResetRazmerState() {
  // Assigned in place, so references taken earlier through RazmVyn1 or RazmVyn2 stay valid and now
  // see the start values.
  RazmerState() = TRazmerState{};
  TGprDat& g = Gpr();
  g.NajdPrm[1] = Primitiv{};
  g.NajdPrm[4] = Primitiv{};
  g.NajdPrm[5] = Primitiv{};
  for (int i = 0; i <= 10; ++i)
    g.TochkiPrm[i] = Pnt{};
  g.TipRazm = 0, g.PodtipRazm = 0, g.PdopRazm = 0;
  CommandState2D().KeepValue = false;
}

TRangeArray<Pnt, 0, 10>& RazmPnts() {
  return Gpr().TochkiPrm;
}
Primitiv& RazmPrim() {
  return Gpr().NajdPrm[1];
}
Primitiv& RazmTxt1() {
  return Gpr().NajdPrm[4];
}
Primitiv& RazmTxt2() {
  return Gpr().NajdPrm[5];
}
LIN& RazmVyn1() {
  return RazmerState().RazmDuga.L;
}
LIN& RazmVyn2() {
  return RazmerState().RazmPolka.L;
}
bool& KeepValue() {
  return CommandState2D().KeepValue;
}

double PaperToDrawing(double mm) {
  // With TekMstb 0.1, 2 paper millimetres become 20 drawing units. TekMstb must not be 0.
  return mm / Gpr().TekMstb;
}

// ---- the settings guard ----

TRazmerSettingsGuard::TRazmerSettingsGuard() {
  const TParRazRis& p = Gpr().ParRazRis;
  FSposobDop = p.SposobDop, FTipStrel = p.TipStrel, FRazmStrel = p.RazmStrel, FVysTxt = p.VysTxt, FNaklSim = p.NaklSim;
  FParRaz = Gpr().TekParRaz;
}

TRazmerSettingsGuard::~TRazmerSettingsGuard() {
  TParRazRis& p = Gpr().ParRazRis;
  // ColorRazm, which LoadRazmerTexts also changes, is not among the values put back; a caller that
  // needs it must keep it separately.
  p.SposobDop = FSposobDop, p.TipStrel = FTipStrel, p.RazmStrel = FRazmStrel, p.VysTxt = FVysTxt, p.NaklSim = FNaklSim;
  Gpr().TekParRaz = std::move(FParRaz);
}

// ---- the inscription ----

void RazmerTextAngle(LIN& L, bool& Flag) {
  double a = UglPnt(L.pl1(), L.pl2());
  double d = a * RadToDeg;
  auto swap = [&L] {
    Pnt p = L.pl1();
    L.SetPl1(L.pl2());
    L.SetPl2(p);
  };
  // The angle follows the swapped ends: 100 degrees becomes 280 and sets Flag, 200 becomes 20.
  // Exactly 90 stays as it is, while 270 turns into 90. The first branch leaves d above 270, so
  // the second cannot turn the line back.
  if (d > 90 && d < 180) {
    swap();
    d += 180, a += Pi;
  }
  if (d >= 180 && d <= 270) {
    swap();
    d -= 180, a -= Pi;
  }
  RazmerState().UgolTexta = a;
  Flag = d > 270 && d < 300;
}

void RazmerTextNearEnd(const LIN& L, Pnt& P) {
  // On equal widths the lower record is taken.
  const Primitiv& t = RazmTxt1().MIN > RazmTxt2().MIN ? RazmTxt1() : RazmTxt2();
  const Pnt tp = t.tt.tp, tk = t.tt.tk;
  if (PntNaLin(tp, L)) {
    P = tp;
    return;
  }
  P = RasstPnt(L.pl1(), tp) >= RasstPnt(L.pl1(), tk) ? tk : tp;
}

bool LoadRazmerTexts(TRazmer* R) {
  TGprDat& g = Gpr();
  Primitiv& t1 = RazmTxt1();
  Primitiv& t2 = RazmTxt2();
  // Cleared first, so that a dimension with fewer texts does not inherit those of the one loaded
  // before.
  t1.tt = StrTxtNew{};
  t2.tt = StrTxtNew{};
  TOblBufer* list = R->Structur.get();
  const int32_t n = list ? list->Count() : 0;
  auto textAt = [list, n](int32_t i) -> TText* {
    if (i < 0 || i >= n) return nullptr;
    TElement* e = list->Items(i);
    return e && e->nom == KindText ? static_cast<TText*>(e) : nullptr;
  };
  TText* upper = nullptr;
  TText* lower = nullptr;
  // Texts are found by their place counted from the end of the list. A plain dimension ends with
  // one or two texts. A framed one ends with the upper text, four frame lines and perhaps the
  // lower text: of 10 elements, the upper is at 4 and the lower at 9, or the upper at 5 when there
  // is no lower one.
  if (!R->pdop) {
    if (n - 1 > 0 && textAt(n - 2)) {
      upper = textAt(n - 2);
      lower = textAt(n - 1);
    } else {
      upper = textAt(n - 1);
    }
  } else {
    if (n - 5 > 0 && textAt(n - 6)) {
      upper = textAt(n - 6);
      lower = textAt(n - 1);
    } else {
      upper = textAt(n - 5);
    }
  }
  if (upper) t1.tt = upper->Tte;
  if (lower) t2.tt = lower->Tte;
  const TElement* last = lower ? static_cast<TElement*>(lower) : upper;
  if (!upper) {
    if (n > 0) last = list->Items(n - 1);
    t1.tt.txt = "0";
    t1.tt.hsim = 5.0;
    t1.tt.naksim = 75;
    t1.tt.tp = Pnt{};
    // The substitute is also added to the dimension's own structure, so loading can change the
    // dimension itself.
    if (list) NewTextEl(list, g.ColorRazm, 75, 0, 5.0, 1, 0, 0, t1.pl, "0");
  }
  if (last) g.ColorRazm = last->ColorEl;
  g.ParRazRis.VysTxt = t1.tt.hsim;
  g.ParRazRis.NaklSim = t1.tt.naksim;
  t1.MIN = t1.tt.txt.empty() ? 0 : GetTextLength(t1.tt.naksim, t1.tt.txt, 1, t1.tt.hsim);
  t2.MIN = t2.tt.txt.empty() ? 0 : GetTextLength(t2.tt.naksim, t2.tt.txt, 1, t2.tt.hsim);
  RazmerTextWidth();
  return true;
}

void RazmerTextWidth() {
  double w1 = RazmTxt1().MIN, w2 = RazmTxt2().MIN;
  double w = w2 > w1 ? w2 : w1;
  // Twice the 2 millimetre margin that AddRazmerTexts puts round a framed text.
  if (Gpr().PdopRazm != 0) w += PaperToDrawing(4);
  RazmerState().ShirTexta = w;
}

void PlaceRazmerTexts(const LIN& L) {
  TGprDat& g = Gpr();
  const Pnt p1 = L.pl1();
  const double len = RasstPnt(L.pl1(), L.pl2());
  const double t = RazmerState().UgolTexta;
  const Pnt d = Dir(t), n = Dir(t + Pi / 2);
  const double h = PaperToDrawing(g.ParRazRis.VysTxt);
  // Sub-kind 3 sets the upper text astride the line, half its height below it; otherwise it stands
  // 2 paper millimetres above.
  const double lift = g.PodtipRazm == 3 ? -h / 2 : PaperToDrawing(2);
  Primitiv& t1 = RazmTxt1();
  Primitiv& t2 = RazmTxt2();
  // On a line of 50 a text of width 20 starts 15 along it. The lower text drops by its own height
  // as well, so that its top, not its foot, keeps the distance from the line.
  t1.pl = Add(Add(p1, n, lift), d, std::fabs(len - t1.MIN) / 2);
  t2.pl = Add(Add(p1, n, -(h + lift)), d, std::fabs(len - t2.MIN) / 2);
}

void AddRazmerTexts(double Angle) {
  TGprDat& g = Gpr();
  TOblBufer* list = g.TekStructur;
  Primitiv& t1 = RazmTxt1();
  const TParRazRis& p = g.ParRazRis;
  auto text = [&](const Primitiv& t) {
    NewTextEl(list, g.ColorRazm, p.NaklSim, Angle, p.VysTxt, 1, 0, 0, t.pl, t.tt.txt);
  };
  if (g.PdopRazm != 0) {
    // Raised by the working gap so that the lower edge of the frame does not fall on the line. The
    // shared record itself is moved, so the texts must be placed again before another call.
    if (g.PodtipRazm != 3) t1.pl = PntPoUglu(t1.pl, Angle + Pi / 2, g.RabZazor);
    text(t1);
    // The frame: the text's own box (its width, the letter height) with a
    // margin of 2 paper millimetres, turned with the text.
    const double m = PaperToDrawing(2), h = PaperToDrawing(p.VysTxt), w = t1.MIN;
    const Pnt local[4] = {{-m, -m}, {w + m, -m}, {w + m, h + m}, {-m, h + m}};
    std::array<Pnt, 4> c;
    for (int i = 0; i < 4; ++i)
      c[static_cast<size_t>(i)] = RotateTextPoint(local[i] + t1.pl, t1.pl, Angle);
    // The four lines must stay between the upper and the lower text, because LoadRazmerTexts
    // counts on this order.
    for (size_t i = 0; i < 4; ++i)
      NewLin(list, g.ColorRazm, 2, 0, 0, -1, LIN::Of(c[i], c[(i + 1) % 4]));
  } else {
    text(t1);
  }
  text(RazmTxt2());
}

void RazmerTextsOnLine(const LIN& L) {
  PlaceRazmerTexts(L);
  AddRazmerTexts(RazmerState().UgolTexta);
}

void DrawXorTextFrame(const Primitiv& Text) {
  TGprDat& g = Gpr();
  std::array<Pnt, 4> c;
  CalcTextFrame(g.ParRazRis.NaklSim, Text.tt.txt, Text.pl, RazmerState().UgolTexta, 1, g.ParRazRis.VysTxt, c);
  TOvParams* params = OvParams();
  SetCanvasPen(params ? params->Colors().SysColor : 0, TPenMode2D::NotXor, 1);
  MoveOrLineTo(false, nullptr, c[0].xp, c[0].yp);
  for (size_t i = 1; i <= 4; ++i)
    MoveOrLineTo(true, nullptr, c[i % 4].xp, c[i % 4].yp);
}

void PlaceRazmerTextAt(bool Final) {
  TGprDat& g = Gpr();
  TRazmerState& s = RazmerState();
  const LIN L = RazmPrim().L;
  const Pnt p1 = L.pl1(), p2 = L.pl2();
  const Pnt d = Dir(s.UgolTexta);
  const double A = PaperToDrawing(g.ParRazRis.RazmStrel);
  const double W = s.ShirTexta;
  Pnt F = ProekPntLin(L, RazmPnts()[5]);
  // Along the line, a1 and a2 lie one arrow length either side of p1, b1 and b2 either side of p2.
  // For a line from 0 to 100 and arrows of 5 they are -5, 5, 95 and 105. Zone 3 is the space
  // between the arrows, 2 and 4 surround the arrows, 1 and 5 lie beyond them.
  const Pnt a1 = Add(p1, d, -A), b2 = Add(p2, d, A);
  Pnt a2 = Add(p1, d, A), b1 = Add(p2, d, -A);
  // When the arrows leave no room, both inner limits meet in the middle and zone 3 is empty.
  if (RasstPnt(p1, p2) <= 2 * A) a2 = b1 = SeredinaLin(L);
  int zone;
  if (Inside(F, a2, b1))
    zone = 3;
  else if (Inside(F, b1, b2))
    zone = 4;
  else if (Inside(F, a1, a2))
    zone = 2;
  else
    zone = RasstPnt(F, p1) < RasstPnt(F, p2) ? 1 : 5;
  const double sign = zone >= 3 ? 1 : -1;
  if (zone == 2) F = a1;
  // The text must also end before the second arrow. With the limits above, a start at 80 and a
  // width of 30 would reach 110, so the text moves out to start at 105.
  if (zone == 3 && !Inside(Add(F, d, W), a2, b1)) {
    F = b2;
    zone = 4;
  } else if (zone == 4) {
    F = b2;
  }
  const Pnt E = Add(F, d, sign * W);
  PlaceRazmerTexts(sign > 0 ? LIN::Of(F, E) : LIN::Of(E, F));
  // A preview returns before the dimension line is replaced, so each cursor move starts from the
  // same line.
  if (!Final) {
    DrawXorTextFrame(RazmTxt1());
    if (!RazmTxt2().tt.txt.empty()) DrawXorTextFrame(RazmTxt2());
    return;
  }
  LIN under;
  if (zone >= 4)
    under = LIN::Of(p2, E);
  else if (zone == 3)
    under = LIN::Of(F, E);
  else
    under = LIN::Of(p1, E);
  const uint8_t kind = g.TipRazm;
  // For other kinds nothing is written; they get just the line under the inscription in
  // RazmPrim().L.
  const bool withTexts = kind == 1 || kind == 2 || (kind == 5 && g.PodtipRazm != 1);
  if (zone != 3 && withTexts) NewLin(g.TekStructur, g.ColorRazm, 2, 0, 0, -1, under);
  RazmPrim().L = under;
  if (withTexts) AddRazmerTexts(s.UgolTexta);
}

} // namespace orv
