/*
 * Lays out the leaders, shelves, frames and texts of special signs and draws them. Text widths are
 * measured first because they fix shelf lengths and frame sizes; lines and texts then go into the
 * structure held in Gpr().TekStructur. BuildVynoska points that field at the sign it creates,
 * while the other builders draw into whatever structure is current. Where a builder has a preview
 * mode, the same geometry goes out as XOR lines instead of elements, without texts. SignShelfTexts
 * and BuildSpecznakLeader also share RazmPnts 1 to 3, so the order of filling and reading them
 * matters.
 */
#include "dimensions/SpecznakLeaders.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dimensions/RazmerState.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * Pi;

double Mm(double mm) {
  return PaperToDrawing(mm);
}

// The step k is a distance only when d has unit length, as the shelf directions here do; a
// negative k goes the opposite way.
Pnt Along(const Pnt& p, const Pnt& d, double k) {
  return {p.xp + d.xp * k, p.yp + d.yp * k};
}

// The sine of a direction that counts as none: the direction runs along
// the axis it is measured against.
bool AlongAxis(double a) {
  return std::fabs(std::sin(a)) < 1e-12;
}

// Divides by the sine, so callers test AlongAxis first. The result is 1 at 45 degrees and about
// 1.73 at 30: the run along a shelf for each unit of height.
double AbsCot(double a) {
  return std::fabs(std::cos(a) / std::sin(a));
}

const TPColor& ThinColor() {
  return Gpr().TablColor[2];
}

void ThinLine(const LIN& l, int32_t tns = 0, int32_t tks = 0) {
  NewLin(Gpr().TekStructur, ThinColor(), 2, static_cast<uint16_t>(tns), static_cast<uint16_t>(tks), -1, l);
}

// A line of a builder with a Final argument.
void SignLine(bool Final, const LIN& l, int32_t tns = 0, int32_t tks = 0) {
  if (Final)
    ThinLine(l, tns, tks);
  else
    DrawXorLine(l.pl1(), l.pl2());
}

void SignText(const Pnt& p, const std::string& text, double angle, double height) {
  TGprDat& g = Gpr();
  NewTextEl(g.TekStructur, ThinColor(), g.ParRazRis.NaklSim, angle, height, 1, 1, 0, p, text);
}

void SignText(const Pnt& p, const std::string& text, double angle = 0) {
  SignText(p, text, angle, Gpr().ParRazRis.VysTxt);
}

// The height is given in paper millimetres, but the width comes back in drawing units and is
// compared with Mm() values. An empty text has width 0 and is not measured.
double WidthAt(const std::string& text, double height) {
  return text.empty() ? 0 : GetTextLength(Gpr().ParRazRis.NaklSim, text, 1, height);
}

// The width of a framed cell or frame for a text of width w, and the margin
// before the text: texts narrower than 6 paper mm are centred in 10.
void FrameWidth(double w, double& width, double& margin) {
  // Both branches meet at 6 mm: width 10 and margin 2. A 4 mm text gets width 10 and margin 3.
  if (w < Mm(6)) {
    width = Mm(10);
    margin = (width - w) / 2;
  } else {
    width = w + Mm(4);
    margin = Mm(2);
  }
}

} // namespace

void SignTextWidth(const std::string& Text, double& Width) {
  Width = WidthAt(Text, Gpr().ParRazRis.VysTxt);
}

// Reads the leader from RazmPnts 1 to 2 and the shelf from 2 to 3, and overwrites point 3. Point 3
// is first snapped to the nearer axis, a tie counting as vertical; with Final and a text present
// it then moves to the length the texts need, keeping only its side. Otherwise both text positions
// stay at the shelf start.
void SignShelfTexts(bool Final, Pnt& UpperPos, Pnt& LowerPos, double& Angle, double UpperWidth, double LowerWidth) {
  TGprDat& g = Gpr();
  const Pnt A = RazmPnts()[1];
  const Pnt S = RazmPnts()[2];
  Pnt& E = RazmPnts()[3];
  const bool vertical = std::fabs(E.xp - S.xp) <= std::fabs(E.yp - S.yp);
  if (vertical) {
    E.xp = S.xp;
    Angle = Pi / 2;
  } else {
    E.yp = S.yp;
    Angle = 0;
  }
  UpperPos = LowerPos = S;
  if (!Final || (UpperWidth <= 0 && LowerWidth <= 0)) {
    DrawXorLine(A, S);
    DrawXorLine(S, E);
    return;
  }
  Pnt d, n;
  if (vertical) {
    d = {0, E.yp >= S.yp ? 1.0 : -1.0};
    // Upper means left of a vertical shelf, because its text is turned 90 degrees and reads
    // upwards.
    n = {-1, 0};
  } else {
    d = {E.xp >= S.xp ? 1.0 : -1.0, 0};
    n = {0, 1};
  }
  const bool positive = d.xp + d.yp > 0;
  const double gap = g.RabZazor;
  double g1 = gap, g2 = gap;
  // The narrower text is centred under or over the wider one: widths 30 and 20 put the lower text
  // 5 further from the shelf start.
  if (UpperWidth > LowerWidth)
    g2 += std::fabs(UpperWidth - LowerWidth) / 2;
  else
    g1 += std::fabs(UpperWidth - LowerWidth) / 2;
  // Texts are written towards growing coordinates, so on a shelf running left or down the
  // insertion point lies at the far end, one text width further out.
  const double e1 = positive ? 0 : UpperWidth, e2 = positive ? 0 : LowerWidth;
  const double h = Mm(g.ParRazRis.VysTxt);
  const Pnt U0 = Along(S, d, g1);
  const Pnt P1 = Along(U0, n, gap);
  const Pnt U1 = Along(P1, n, h + gap);
  const Pnt L0 = Along(S, d, g2);
  const Pnt P2 = Along(L0, n, -(h + gap));

  const LIN leader = LIN::Of(A, S);
  auto crosses = [&leader](const LIN& l) {
    uint8_t code = PrsNone;
    Pnt p;
    PeresLinLin(leader, l, code, p);
    return code == PrsOne;
  };
  double x = 0;
  // Each probe stands at the edge of a text nearest the shelf start. A leader crossing one would
  // run through that text, so both texts then move outwards by x.
  const bool upper = crosses(LIN::Of(U0, U1));
  if (upper || crosses(LIN::Of(L0, P2))) {
    double alpha = UglPnt(A, S);
    if (vertical) alpha = std::fabs(Pi / 2 - alpha);
    // A leader along the shelf has no clearance to keep.
    if (!AlongAxis(alpha)) {
      // The leader needs cot(alpha) times the height to rise past the text plus 4 mm. At 45
      // degrees with 5 mm text that is 9 mm, less the distance the probe already stands from S.
      x = Mm(AbsCot(alpha) * (g.ParRazRis.VysTxt + 4));
      x = std::fabs(x - RasstPnt(S, upper ? U0 : L0));
    }
  }
  UpperPos = Along(P1, d, e1 + x);
  LowerPos = Along(P2, d, e2 + x);
  E = Along(S, d, std::max(UpperWidth, LowerWidth) + gap + x);
}

// Texts 3 and 4 go below and above the shelf, texts 2 and 1 above and below the leader. The points
// are copied to RazmPnts before SignShelfTexts runs, and the shelf is drawn afterwards from point
// 3 as that call left it.
void BuildSpecznakLeader(int32_t Kind, const Pnt& P1, const Pnt& P2, const Pnt& P3, const std::string& Text1,
                         const std::string& Text2, const std::string& Text3, const std::string& Text4, int32_t StartCap,
                         int32_t EndCap) {
  TGprDat& g = Gpr();
  double w1, w2, w3, w4;
  SignTextWidth(Text1, w1);
  SignTextWidth(Text2, w2);
  SignTextWidth(Text3, w3);
  SignTextWidth(Text4, w4);
  RazmPnts()[1] = P1;
  RazmPnts()[2] = P2;
  RazmPnts()[3] = P3;
  Pnt pos4, pos3;
  double shelfAngle = 0;
  SignShelfTexts(true, pos4, pos3, shelfAngle, w4, w3);

  // The leader's own texts read along it, above and below.
  const double theta = UglPnt(P2, P1);
  bool leaderTexts = !Text1.empty() || !Text2.empty();
  double textAngle = theta;
  Pnt pos1, pos2;
  if (leaderTexts) {
    // Between 90 and 120 degrees and between 270 and 300 the leader is too near vertical, and its
    // own texts are left out.
    const bool steep = (theta > Pi / 2 && theta < 2 * Pi / 3) || (theta > 3 * Pi / 2 && theta < 5 * Pi / 3);
    if (steep) {
      leaderTexts = false;
    } else {
      double t = RasstPnt(P1, P2) / 3;
      double offset = Pi / 2;
      // From 120 to 270 degrees the text would read upside down, so it is turned by half a circle.
      // It then runs back towards P2, hence the start moves out by the wider text's width, and the
      // offset changes sign to keep text 2 above.
      if (theta > 2 * Pi / 3 && theta <= 3 * Pi / 2) {
        t += std::max(w1, w2);
        textAngle = theta + Pi;
        offset = -Pi / 2;
      }
      const Pnt Q = PntPoUglu(P2, theta, t);
      pos2 = PntPoUglu(Q, theta + offset, g.RabZazor);
      pos1 = PntPoUglu(Q, theta - offset, Mm(g.ParRazRis.VysTxt) + Mm(2));
    }
  }

  ThinLine(LIN::Of(P1, P2), StartCap, EndCap);
  ThinLine(LIN::Of(RazmPnts()[2], RazmPnts()[3]));
  SignText(pos4, Text4, shelfAngle);
  SignText(pos3, Text3, shelfAngle);
  if (Kind < 12 && leaderTexts) {
    // A leader at 200 degrees gives a text angle of 380, brought back to 20.
    while (textAngle > TwoPi)
      textAngle -= TwoPi;
    SignText(pos2, Text2, textAngle);
    SignText(pos1, Text1, textAngle);
  }
}

// Creates a sign at B with a leader to A and a shelf from A. With text the shelf length follows
// the wider text; EndCoord counts only when both texts are empty, as y for a nonzero Angle and as
// x otherwise. Returns null, with nothing drawn, when no sign could be made.
TSpecznak* BuildVynoska(TOblBufer* Layer, int32_t SignNo, int32_t Dir, double HFactor, const Pnt& B, const Pnt& A,
                        double EndCoord, int32_t CapAtB, int32_t CapAtA, const std::string& Upper,
                        const std::string& Lower, double Angle) {
  TGprDat& g = Gpr();
  TGprGuard<TOblBufer*> keep(g.TekStructur);
  const bool vertical = Angle != 0;
  // Dir 1 to the right (up); anything else to the other side.
  const bool forward = Dir == 1;
  const double side = forward ? 1 : -1;
  const Pnt d = vertical ? Pnt{0, side} : Pnt{side, 0};
  const double gap = g.RabZazor;
  const double h = Mm(g.ParRazRis.VysTxt);
  const double height = g.ParRazRis.VysTxt * HFactor;

  const double phi = UglPnt(A, B);
  const double base = forward ? 0 : Pi;
  // The smaller angle between the leader, seen from A, and the horizontal axis on the Dir side:
  // 315 degrees against 0 becomes 45.
  double apart = std::fmod(std::fabs(phi - base), TwoPi);
  if (apart > Pi) apart = TwoPi - apart;

  const double w1 = WidthAt(Upper, height), w2 = WidthAt(Lower, height);
  const double W = std::max(w1, w2);
  Pnt end = Along(A, d, gap);
  Pnt upperPos = A, lowerPos = A;
  if (W > 0) {
    double e;
    // A leader folding back under the shelf at less than 75 degrees pushes the text out to clear
    // it: at 45 degrees with 5 mm text, by 9 mm on paper plus 3 units.
    if (apart < 75 * Pi / 180 && A.yp > B.yp && !AlongAxis(phi))
      e = Mm(AbsCot(phi) * (g.ParRazRis.VysTxt + 4)) + 3;
    else
      e = forward ? 1 : 4;
    // On the backward side the start also moves by the full width W, so the wider text ends e
    // short of A.
    const double along = side * e - (forward ? 0 : W);
    if (vertical) {
      upperPos = {A.xp - gap, A.yp + along};
      lowerPos = {A.xp + gap + h, A.yp + gap};
    } else {
      upperPos = {A.xp + along, A.yp + gap};
      lowerPos = {upperPos.xp, A.yp - gap - h};
    }
    end = Along(A, d, gap + W + e);
  } else if (vertical) {
    end = {A.xp, EndCoord};
  } else {
    end = {EndCoord, A.yp};
  }

  TSpecznak* sign = NewSpecznak(Layer, SignNo, B);
  if (!sign) return nullptr;
  // Must come before the drawing calls below, which add to the current structure.
  g.TekStructur = sign->Structur.get();
  ThinLine(LIN::Of(B, A), CapAtB, CapAtA);
  ThinLine(LIN::Of(A, end));
  SignText(upperPos, Upper, Angle, height);
  SignText(lowerPos, Lower, Angle, height);
  return sign;
}

// Stacks one shelf per text downwards from B, all as long as the widest text needs, joined by a
// vertical line at B. Empty texts become a single space in the caller's own list.
void BuildGroupPozic(bool Final, const Pnt& A, const Pnt& B, std::vector<std::string>& Texts) {
  TGprDat& g = Gpr();
  double widest = 0;
  for (std::string& t : Texts) {
    if (t.empty()) t.assign(1, ' ');
    double w = 0;
    SignTextWidth(t, w);
    widest = std::max(widest, w);
  }
  const double W = widest + Mm(2);
  const bool right = A.xp < B.xp;
  const double shelfEnd = right ? B.xp + W : B.xp - W;
  const double textX = right ? B.xp + Mm(2) : B.xp - W;
  const double h = Mm(g.ParRazRis.VysTxt);

  SignLine(Final, LIN::Of(A, B), 4);
  // Rows are one text height plus 6 mm apart: with 5 mm text, shelves lie at 0, -11 and -22 mm
  // from B and texts 2 mm above each.
  double y = B.yp + Mm(2);
  double lastShelf = B.yp;
  for (const std::string& t : Texts) {
    if (Final) SignText({textX, y}, t);
    y -= Mm(2);
    SignLine(Final, LIN{B.xp, y, shelfEnd, y});
    lastShelf = y;
    y -= h + Mm(4);
  }
  SignLine(Final, LIN{B.xp, B.yp, B.xp, lastShelf});
}

// DX and DY give the side of P on which the frame lies. A DX near zero is tested first and centres
// the frame over P, or under it for negative DY, so two zero offsets place it above.
void BuildRamkaText(const Pnt& P, const std::string& Text, double DY, double DX) {
  TGprDat& g = Gpr();
  const double eps = g.EpsRawn;
  double w = 0;
  SignTextWidth(Text, w);
  double W = 0, margin = 0;
  FrameWidth(w, W, margin);
  const double h = Mm(g.ParRazRis.VysTxt);
  const double H = h + Mm(5);
  double x = P.xp, y = P.yp;
  if (std::fabs(DX) < eps) {
    x -= W / 2;
    if (DY < 0) y -= H;
  } else if (std::fabs(DY) < eps) {
    y -= h;
    if (DX < 0) x -= W;
  } else {
    if (DX < 0) x -= W;
    if (DY < 0) y -= H;
  }
  SignText({x + margin, y + Mm(2.5)}, Text);
  ThinLine(LIN{x, y, x + W, y});
  ThinLine(LIN{x + W, y, x + W, y + H});
  ThinLine(LIN{x + W, y + H, x, y + H});
  ThinLine(LIN{x, y + H, x, y});
}

// A positive Kind draws elements, a negative one the preview of the same layout; 27 to 30 stack
// the cells upwards, other values set them in a row. Empty texts take no cell, and nothing is
// drawn when all four are empty.
void BuildRamkaCells(int32_t Kind, const Pnt& P, const std::string& Text1, const std::string& Text2,
                     const std::string& Text3, const std::string& Text4, double DY, double DX) {
  TGprDat& g = Gpr();
  const bool final = Kind > 0;
  const int32_t layout = Kind > 0 ? Kind : -Kind;
  const bool column = layout >= 27 && layout <= 30;
  struct TCell {
    const std::string* Text;
    double Width, Margin;
  };
  std::vector<TCell> cells;
  double L = 0;
  for (const std::string* t : {&Text1, &Text2, &Text3, &Text4}) {
    if (t->empty()) continue;
    double w = 0;
    SignTextWidth(*t, w);
    TCell c{t, 0, 0};
    FrameWidth(w, c.Width, c.Margin);
    L += c.Width;
    cells.push_back(c);
  }
  if (cells.empty()) return;
  const double depth = Mm(g.ParRazRis.VysTxt) + Mm(5);
  double x = P.xp, y = P.yp;
  if (column) {
    // A column extends left from x, so x moves by the depth to put its left edge at P.
    if (DX >= 0) x += depth;
    if (DY < 0) y -= L;
  } else {
    if (DX < 0) x -= L;
    if (DY < 0) y -= depth;
  }
  // A row runs right from x and up from y by the depth; a column up from
  // y and left from x by the depth. (u, v): along the cells, across them.
  auto at = [&](double u, double v) { return column ? Pnt{x - v, y + u} : Pnt{x + u, y + v}; };
  SignLine(final, LIN::Of(at(0, 0), at(0, depth)));
  SignLine(final, LIN::Of(at(0, 0), at(L, 0)));
  SignLine(final, LIN::Of(at(0, depth), at(L, depth)));
  SignLine(final, LIN::Of(at(L, 0), at(L, depth)));
  double u = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    const TCell& c = cells[i];
    if (final) {
      const std::string& t = *c.Text;
      if (column) {
        SignText(at(u + c.Margin, Mm(2.5)), t, Pi / 2);
      } else {
        // The smaller height affects only the drawn text; the cell was measured at full height.
        const bool small = t.starts_with("&2&") || t.starts_with("&3&");
        SignText(at(u + c.Margin, Mm(2.5)), t, 0, small ? 0.7 * g.ParRazRis.VysTxt : g.ParRazRis.VysTxt);
      }
    }
    u += c.Width;
    // No divider follows the last cell, as the outline already closes it. Texts of 4 and 20 mm
    // give cells of 10 and 24 and one divider at 10.
    if (i + 1 < cells.size()) SignLine(final, LIN::Of(at(u, 0), at(u, depth)));
  }
}

// The circle is centred at C and passes through R. The leader starts where the ray from C to P4
// meets the circle, and P3 only chooses the side of the shelf.
void BuildOkrZnak(bool Final, const Pnt& C, const Pnt& R, const std::string& Text, const Pnt& P3, const Pnt& P4) {
  TGprDat& g = Gpr();
  const double radius = RasstPnt(C, R);
  if (Final) {
    OKR o;
    o.SetPl1(C);
    o.RO = radius;
    NewOkr(g.TekStructur, ThinColor(), 2, -1, o);
  } else {
    DrawXorCircle(C, R);
  }
  const Pnt Q = PntPoUglu(C, UglPnt(C, P4), radius);
  SignLine(Final, LIN::Of(Q, P4));
  ZnakShelfText(Final, Q, P4, P3, Text);
}

void ZnakShelfText(bool Final, const Pnt& Q, const Pnt& P4, const Pnt& P3, const std::string& Text) {
  TGprDat& g = Gpr();
  const double b = UglPnt(Q, P4);
  double w = 0;
  SignTextWidth(Text, w);
  const double gap = g.RabZazor;
  // Where the leader comes from below the shelf's side, the text moves
  // off along the shelf until the leader clears it.
  auto clear = [b] { return AlongAxis(b) ? 0 : Mm(14) * AbsCot(b); };
  double start, shelfEnd;
  if (P3.xp >= P4.xp) {
    // Only angles between 180 and 270 degrees bring the leader in over a right-hand shelf; for a
    // left-hand one it is those above 270.
    start = b <= Pi || b >= 3 * Pi / 2 ? P4.xp + gap : P4.xp + clear();
    shelfEnd = start + w;
  } else {
    // The text starts one width further left so that its end faces P4, and the shelf stops at that
    // start.
    start = (b <= 3 * Pi / 2 ? P4.xp - gap : P4.xp - clear()) - w;
    shelfEnd = start;
  }
  SignLine(Final, LIN{P4.xp, P4.yp, shelfEnd, P4.yp});
  if (Final) SignText({start, P4.yp + Mm(2)}, Text);
}

} // namespace orv
