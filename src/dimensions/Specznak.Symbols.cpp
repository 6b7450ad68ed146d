/*
 * Turns a kind, a few points and texts into the lines, circles and text lines of a special sign.
 * Builders that follow a direction step from an anchor point by angle and paper length, so the
 * whole figure turns with it. Those with Final hand it to the drawing helpers, so the rubber band
 * and the finished sign share one geometry. Two builders open their own sign through MakeSign; the
 * others add to the list the caller made current. Text sizes come from ParRazRis at the moment of
 * each call, so the order of height changes and measurements matters.
 */
#include "dimensions/Specznak.Symbols.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dimensions/RazmerState.h"
#include "dimensions/Specznak.Geometry.h"
#include "dimensions/SpecznakLeaders.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "draw2d/geom.h"
#include "draw2d/gprdat.Helpers.h"
#include "formats/NativeXml.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * Pi;

double Mm(double mm) {
  return PaperToDrawing(mm);
}

double H() {
  return Mm(Gpr().ParRazRis.VysTxt);
}

double Width(const std::string& text) {
  double w = 0;
  SignTextWidth(text, w);
  return w;
}

// fmod keeps the sign of its argument: -90 degrees stays -90 and becomes 270 by the added turn. A
// tiny negative angle can round up to the full turn itself.
double Normal(double a) {
  a = std::fmod(a, TwoPi);
  if (a < 0) a += TwoPi;
  return a;
}

// A direction in whole degrees, 0 to 359; a sign read with points that
// give no direction (not finite) is laid out along 0.
int32_t WholeDegrees(double a) {
  if (!std::isfinite(a)) return 0;
  const int32_t d = RadToGrad(Normal(a));
  return d >= 360 ? d - 360 : d;
}

Pnt Dir(double a) {
  return {std::cos(a), std::sin(a)};
}

double WidthAt(const std::string& text, double factor) {
  const TParRazRis& p = Gpr().ParRazRis;
  return GetTextLength(p.NaklSim, text, factor, p.VysTxt);
}

// The number of a position sign centred on x with its base at y, squeezed
// into the room when it is wider; no room leaves it as wide as it is. The
// slant adds a share to a text's length that the width factor does not
// narrow, so the factor is the one that makes the length the room's.
void PositionNumber(const std::string& text, double x, double y, double room) {
  double w = Width(text);
  double factor = 1;
  if (room > 0 && w > room) {
    // The length is taken as fixed + slope * factor. With w = 10 and 6 at factor 0.5, slope is 8
    // and fixed 2, so a room of 6 gives factor 0.5. A room no larger than the fixed share falls
    // back to the plain ratio, which stays positive.
    const double slope = 2 * (w - WidthAt(text, 0.5));
    const double fixed = w - slope;
    factor = slope > 0 && room > fixed ? (room - fixed) / slope : room / w;
    // Measured again so that the centring uses the squeezed length.
    w = WidthAt(text, factor);
  }
  SignTextLine(true, {x - w / 2, y}, text, 0, factor);
}

// A sign made in the layer, its inner layer current for the builder.
TSpecznak* MakeSign(TOblBufer* layer, int32_t number, const Pnt& p) {
  // Changes TekStructur, so a caller that must restore it sets its guard first. Without a sign the
  // list stays as it was.
  TSpecznak* sign = NewSpecznak(layer, number, p);
  if (sign) Gpr().TekStructur = sign->Structur.get();
  return sign;
}

} // namespace

std::string SignFloatToStr(double Number) {
  if (std::isnan(Number)) return "NAN";
  std::string s = XmlFloatToText(Number, 15);
  const char sep = DecimalSeparator();
  if (sep != '.') std::replace(s.begin(), s.end(), '.', sep);
  return s;
}

// ---- the view inscription ----

TSpecznak* BuildVidNadp(TOblBufer* Layer, const Pnt& P, const std::string& Text, bool Rotated,
                        const std::string& Letter, double Number) {
  TGprDat& g = Gpr();
  const std::string number = SignFloatToStr(Number);
  TGprGuard<TOblBufer*> keepList(g.TekStructur);
  TGprGuard<double> keepHeight(g.ParRazRis.VysTxt);
  TSpecznak* sign = MakeSign(Layer, 34, P);
  if (!sign) return nullptr;
  double pen = P.xp;
  if (!Letter.empty()) {
    // The doubled height lasts to the end of this block, so the gap after the letter doubles too:
    // at height 5 it is 4 mm, against 2 mm after the number.
    TGprGuard<double> doubled(g.ParRazRis.VysTxt, 2 * g.ParRazRis.VysTxt);
    SignTextLine(true, {pen, P.yp}, Letter);
    pen += Width(Letter) + 0.4 * H();
  }
  const double h = H();
  SignTextLine(true, {pen, P.yp}, number);
  pen += Width(number) + 0.4 * h;
  if (Rotated) {
    // The extra gap makes room for the left arrow stroke, which reaches about 0.42 h back from the
    // circle's leftmost point.
    pen += 0.4 * h;
    const double r = 0.8 * h;
    const Pnt centre{pen + r, P.yp + r};
    SignCircle(true, true, centre, r);
    const double d = 0.3 * std::numbers::sqrt2 * h;
    const Pnt left{pen, P.yp + r};
    SignThickLine(true, LIN::Of(left, {pen + d, left.yp + d}));
    SignThickLine(true, LIN::Of(left, {pen - d, left.yp + d}));
    pen = centre.xp + 1.2 * h;
  }
  if (!Text.empty()) SignTextLine(true, {pen, P.yp}, "(" + Text + ")");
  return sign;
}

// ---- position numbers ----

void BuildPozicLeader(int32_t Kind, bool Final, const Pnt& P, const std::string& Text1, const std::string& Text2,
                      const std::string& Text3, const Pnt& C) {
  const bool circle = Kind == 35 || Kind == 36;
  if (!circle && Kind != 37 && Kind != 38) return;
  TGprDat& g = Gpr();
  const int32_t cap = Kind == 35 || Kind == 37 ? 1 : 4;
  double phi = UglPnt(C, P);
  const int32_t deg = WholeDegrees(phi);
  // Judged by the direction from C and not revised when a triangle corner later changes phi.
  // Exactly 90, 120, 270 and 300 are allowed.
  const bool forbidden = (deg > 90 && deg < 120) || (deg > 270 && deg < 300);
  Pnt start;
  if (circle) {
    const double rho = H();
    SignCircle(Final, true, C, rho);
    if (Final && !Text3.empty()) {
      if (g.ParRazRis.VysTxt > 10) g.ParRazRis.VysTxt = 5;
      const double t = g.ParRazRis.VysTxt;
      PositionNumber(Text3, C.xp, C.yp - H() / 2, Mm(2 * std::sqrt(56.25 - t * t / 4) - 4));
    }
    start = PntPoUglu(C, phi, rho);
  } else {
    const Pnt apex{C.xp, C.yp + Mm(8.6)};
    const Pnt right{C.xp + Mm(7.5), C.yp + Mm(8.6 - 12.99)};
    const Pnt left{C.xp - Mm(7.5), right.yp};
    SignThickLine(Final, LIN::Of(apex, right));
    SignThickLine(Final, LIN::Of(right, left));
    SignThickLine(Final, LIN::Of(left, apex));
    // The room is the triangle's width 2 mm above the top of the number: at height 3.5 it is (7.5
    // - 7.5 * 0.577) * 2, about 6.3 mm. From a height of about 9 no room is left and the number
    // keeps its width.
    if (Final && !Text3.empty())
      PositionNumber(Text3, C.xp, right.yp + Mm(2), Mm((7.5 - (g.ParRazRis.VysTxt + 4) * 0.5 / 0.866) * 2));
    start = apex;
    double best = RasstPnt(apex, P);
    for (const Pnt& corner : {right, left})
      if (const double d = RasstPnt(corner, P); d < best) best = d, start = corner;
    // The texts must follow the leader as drawn, which starts at the corner and not at C.
    phi = UglPnt(start, P);
  }
  SignThinLine(Final, LIN::Of(P, start), cap);
  if (!Final || forbidden) return;

  double t = Mm(5);
  double psi = phi;
  if (const int32_t d = WholeDegrees(phi); !(d <= 90 || d >= 270)) {
    // A leader pointing left would turn the texts upside down, so they read back towards the sign
    // and start farther out. At 180 degrees with a width of 12 mm they start at 17 mm and end 5 mm
    // from the leader's start.
    t += std::max(Width(Text1), Width(Text2));
    psi = Normal(phi + Pi);
  }
  const Pnt V = PntPoUglu(start, phi, t);
  SignTextLine(true, PntPoUglu(V, psi + Pi / 2, Mm(2)), Text2, psi);
  // The point is the text's base, so the height is added to keep 2 mm clear below the leader.
  SignTextLine(true, PntPoUglu(V, psi + 3 * Pi / 2, Mm(g.ParRazRis.VysTxt + 2)), Text1, psi);
}

// ---- the view arrow ----

void BuildVidStrelka(bool Final, const Pnt& P, const std::string& Text, double Angle) {
  SignThickLine(Final, LIN::Of(P, PntPoUglu(P, Angle, Mm(15))), 0, 1);
  std::string text = Text;
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  if (text.empty()) return;
  // A direction that rounds to a whole turn counts as 0 degrees.
  const int32_t E = WholeDegrees(Angle);
  const Pnt d = Dir(Angle), up = Dir(Angle + Pi / 2), down = Dir(Angle - Pi / 2);
  // The text stays horizontal at any angle; subtracting w makes it end at the chosen point instead
  // of starting there. At angle 0 it ends 5 mm right of P and 2 mm above.
  const Pnt w{Width(text), 0};
  const double h = H(), two = Mm(2), five = Mm(5);
  Pnt at;
  if (E <= 44)
    at = P + d * five + up * two - w;
  else if (E <= 90)
    at = P + up * two - w;
  else if (E <= 135)
    at = P + down * two;
  else if (E <= 180)
    at = P + d * five + down * two;
  else if (E <= 225)
    at = P + down * two - w;
  else if (E <= 270)
    at = P + d * h + down * two - w;
  else if (E <= 315)
    at = P + up * two + d * h;
  else
    at = P + up * two;
  SignTextLine(Final, at, text);
}

// ---- the cutting plane ----

TSpecznak* BuildCutMark(TOblBufer* Layer, const Pnt& P, const std::string& Letter, double Angle, double Offset) {
  TGprGuard<TOblBufer*> keepList(Gpr().TekStructur);
  TSpecznak* sign = MakeSign(Layer, 40, P);
  if (!sign) return nullptr;
  // Offset is already in drawing units and is not scaled.
  const double d = Mm(2) + Offset;
  for (const double side : {Angle + Pi / 2, Angle - Pi / 2}) {
    const Pnt outer = PntPoUglu(P, side, d + Mm(10));
    SignStrokeLine(true, LIN::Of(PntPoUglu(P, side, d), outer));
    const Pnt from = PntPoUglu(P, side, d + Mm(7));
    const Pnt to = PntPoUglu(from, Angle + Pi, Mm(15));
    SignThickLine(true, LIN::Of(from, to), 1);
    DrawRazrezLetter(from, to, outer, Letter, Angle + Pi / 2);
  }
  return sign;
}

// ---- surface roughness ----

void RoughnessText(bool Final, const Pnt& P, const std::string& Text, double Angle) {
  SignTextLine(Final, P, Text, Angle);
}

void BuildSherohZnak(int32_t Kind, bool Final, const Pnt& P, const LIN& Line1, const LIN& Line2, bool WithShelf,
                     const std::string& Text1, const std::string& Text2, const std::string& Text3, const Pnt& Q,
                     double Angle) {
  const double hh = Gpr().ParRazRis.VysTxt;
  const Pnt F = ProekPntLin(LIN::Of(P, P + Dir(Angle)), Q);
  // Only the side of the axis on which Q lies counts, not its distance: for a level axis with Q
  // above it phi is 90 degrees.
  const double phi = UglPnt(F, Q);
  if (WithShelf) {
    SignThinLine(Final, Line2);
    SignThinLine(Final, Line1);
  }
  // At 30 degrees from the normal these lengths put V1 5 mm and V2 10 mm from the axis.
  const Pnt V1 = PntPoUglu(P, phi + Pi / 6, Mm(5.7736720554272517));
  const Pnt V2 = PntPoUglu(P, phi - Pi / 6, Mm(11.547344110854503));
  SignThinLine(Final, LIN::Of(P, V1));
  SignThinLine(Final, LIN::Of(P, V2));

  // The first case: the sign stands on the upper side of its axis.
  const bool first = phi > 0 && phi <= Pi;
  // Keeps the texts readable on both sides: phi of 90 and of 270 degrees both give 0.
  const double angle = Normal(first ? phi - Pi / 2 : phi + Pi / 2);
  if (!Text3.empty()) {
    const Pnt at = first ? PntPoUglu(PntPoUglu(V1, phi + Pi / 2, Width(Text3) - Mm(4)), phi, Mm(2))
                         : PntPoUglu(PntPoUglu(V1, phi - Pi / 2, Mm(5)), phi, Mm(hh + 2));
    RoughnessText(Final, at, Text3, angle);
  }
  if (!Text1.empty() || !Text2.empty()) {
    const double wide = std::max(Width(Text1), Width(Text2));
    SignThinLine(Final, LIN::Of(V2, PntPoUglu(V2, phi - Pi / 2, Mm(1) + wide)));
    // In the second case the text reads towards V2, so it starts at the shelf's far end. Text2
    // still reads above the shelf and Text1 below it.
    const Pnt base = PntPoUglu(V2, phi - Pi / 2, first ? Mm(1) : Mm(1) + wide);
    RoughnessText(Final, PntPoUglu(base, phi, first ? Mm(2) : -Mm(2)), Text2, angle);
    RoughnessText(Final, PntPoUglu(base, phi, first ? -Mm(hh + 2) : Mm(hh + 2)), Text1, angle);
  }
  // The bar is as long as the short leg and meets the long leg, closing an equilateral triangle.
  if (Kind == 42 || Kind == 45) SignThinLine(Final, LIN::Of(V1, PntPoUglu(V1, phi - Pi / 2, Mm(10 / 1.732))));
  // Centred 4 mm up between legs at 30 degrees, a radius of 2 mm touches both.
  if (Kind == 43 || Kind == 46) SignCircle(Final, false, PntPoUglu(P, phi, Mm(4)), Mm(2));
  if (Kind >= 44 && Kind <= 46) SignCircle(Final, false, V2, Mm(2));
}

// ---- cross, point, arrows, circle ----

void BuildTochkaZnak(int32_t Kind, const Pnt& P) {
  if (Kind != 48) {
    SignCircle(true, false, P, Mm(0.5));
    return;
  }
  const double a = Mm(5);
  SignThinLine(true, LIN{P.xp + a, P.yp, P.xp - a, P.yp});
  SignThinLine(true, LIN{P.xp, P.yp + a, P.xp, P.yp - a});
}

void BuildStrelkaZnak(int32_t Kind, const Pnt& P, double Angle) {
  // Kinds 50 and 51 both reach 24.33 mm from P (10 + 14.33 and 10 + 4.33 + 10), the length the
  // sign editor keeps between its two grips. Changing one means changing the other.
  const Pnt P2 = PntPoUglu(P, Angle, Mm(10));
  SignThinLine(true, LIN::Of(P, P2));
  if (Kind == 50) {
    SignThinLine(true, LIN::Of(P2, PntPoUglu(P2, Angle, Mm(14.33))), 13);
  } else if (Kind == 51) {
    const Pnt c1 = PntPoUglu(P2, Angle + Pi / 2, Mm(2.5)), c2 = PntPoUglu(P2, Angle - Pi / 2, Mm(2.5));
    const Pnt apex = PntPoUglu(P2, Angle, Mm(4.33));
    SignThinLine(true, LIN::Of(c1, c2));
    SignThinLine(true, LIN::Of(c2, apex));
    SignThinLine(true, LIN::Of(apex, c1));
    SignThinLine(true, LIN::Of(apex, PntPoUglu(apex, Angle, Mm(10))));
  }
}

void BuildKrugText(bool Final, const std::string& Text) {
  TShapeList* markers = Gpr().SpisMarkerov;
  if (!markers || markers->Count() < 1) return;
  // The centre is read from the live grips, so they must not be cleared before the sign is built.
  const Pnt P = markers->Point(1);
  const double h = H();
  SignCircle(Final, true, P, h);
  SignTextLine(Final, {P.xp - Width(Text) / 2, P.yp - h / 2}, Text);
}

} // namespace orv
