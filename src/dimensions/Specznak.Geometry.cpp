/*
 * Draws signs either as elements in TekStructur (Build) or as an exclusive-or rubber band, using
 * the same geometry for both. Small line, arc, circle and text pieces make that choice, and the
 * sign functions above them compute positions. Their input is shared state: the grips, counted
 * from 1, the kind in the current command, the points in RazmPnts() and the texts behind
 * EditedSignText. How many grips belong to the polyline depends on whether the first text is
 * present, so texts and grips must agree before a drawing call.
 */
#include "dimensions/Specznak.Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "dimensions/RazmerState.h"
#include "dimensions/SpecznakLeaders.h"
#include "doc2d/Commands2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.h"
#include "draw2d/geom.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * Pi;

double Mm(double mm) {
  return PaperToDrawing(mm);
}

double Normal(double a) {
  // std::fmod keeps the sign of its argument, so a negative remainder gets one turn added: -Pi/2
  // becomes 3Pi/2.
  a = std::fmod(a, TwoPi);
  if (a < 0) a += TwoPi;
  return a;
}

// The segments of the arc's rubber band.
constexpr int ArcBandSteps = 16;

TShapeList* Grips() {
  return Gpr().SpisMarkerov;
}

int32_t GripCount() {
  TShapeList* g = Grips();
  return g ? g->Count() : 0;
}

int32_t SignKind() {
  return CurrentCommand().SubCommand;
}

// The polyline through grips 1 to last; the first segment gets the mark at
// the first grip.
void DrawPolyline(bool Build, int32_t last, int32_t firstMark) {
  // With last below 2 there is no segment and the grip list is not read, so it may then be null.
  TShapeList* g = Grips();
  for (int32_t i = 1; i < last; ++i)
    SignThinLine(Build, LIN::Of(g->Point(i), g->Point(i + 1)), i == 1 ? firstMark : 0);
}

} // namespace

// ---- the drawing pieces ----

void SignThinLine(bool Build, const LIN& L, int32_t StartCap, int32_t EndCap) {
  // The rubber band shows the bare line; the end marks appear in the built element.
  if (!Build) {
    DrawXorLine(L.pl1(), L.pl2());
    return;
  }
  NewLin(Gpr().TekStructur, Gpr().TablColor[2], 2, static_cast<uint16_t>(StartCap), static_cast<uint16_t>(EndCap), -1,
         L);
}

void SignThickLine(bool Build, const LIN& L, int32_t StartCap, int32_t EndCap) {
  if (!Build) {
    DrawXorLine(L.pl1(), L.pl2());
    return;
  }
  NewLin(Gpr().TekStructur, Gpr().TablColor[1], 1, static_cast<uint16_t>(StartCap), static_cast<uint16_t>(EndCap), -1,
         L);
}

void SignStrokeLine(bool Build, const LIN& L) {
  if (!Build) {
    DrawXorLine(L.pl1(), L.pl2());
    return;
  }
  NewLin(Gpr().TekStructur, Gpr().TablColor[8], 8, 0, 0, 1.5, L);
}

void SignCircle(bool Build, bool Thick, const Pnt& C, double R) {
  if (!Build) {
    // The circle is given to the rubber band by its centre and a point on it, here the one
    // straight above.
    DrawXorCircle(C, {C.xp, C.yp + R});
    return;
  }
  OKR o;
  o.SetPl1(C);
  o.RO = R;
  NewOkr(Gpr().TekStructur, Gpr().TablColor[Thick ? 1 : 2], Thick ? 1 : 2, -1, o);
}

void SignArc(bool Build, const DUGA& D) {
  if (Build) {
    NewDug(Gpr().TekStructur, Gpr().TablColor[2], 2, 0, 0, -1, D);
    return;
  }
  const Pnt c = D.pl3();
  const double r = RasstPnt(c, D.pl1());
  const double start = UglPnt(c, D.pl1());
  const double sweep = UglDug(D);
  // UglDug supplies the size of the sweep and ORN its direction: counter-clockwise when it is not
  // 0, else clockwise.
  const double turn = D.ORN != 0 ? 1 : -1;
  Pnt from = D.pl1();
  for (int i = 1; i <= ArcBandSteps; ++i) {
    // The last chord ends on the stored end point itself, so rounding in the angles leaves no gap.
    const Pnt to = i == ArcBandSteps ? D.pl2() : PntPoUglu(c, start + turn * sweep * i / ArcBandSteps, r);
    DrawXorLine(from, to);
    from = to;
  }
}

void SignTextLine(bool Build, const Pnt& P, const std::string& Text, double Angle, double WidthFactor) {
  if (Text.empty()) return;
  TGprDat& g = Gpr();
  if (Build) {
    NewTextEl(g.TekStructur, g.TablColor[2], g.ParRazRis.NaklSim, Angle, g.ParRazRis.VysTxt, WidthFactor, 1, 0, P,
              Text);
    return;
  }
  // The rubber band shows the box of the text in place of its letters.
  std::array<Pnt, 4> c;
  CalcTextFrame(g.ParRazRis.NaklSim, Text, P, Angle, WidthFactor, g.ParRazRis.VysTxt, c);
  for (size_t i = 0; i < 4; ++i)
    DrawXorLine(c[i], c[(i + 1) % 4]);
}

// ---- the edited sign ----

std::string& EditedSignText(int32_t i) {
  // The sign's four texts are kept in the text fields of shared dimension records, so
  // ResetRazmerState clears them too. The result is a reference through which a caller can change
  // the text.
  switch (i) {
  case 1: return RazmPrim().tt.txt;
  case 2: return RazmerState().RazmDuga.tt.txt;
  case 3: return RazmerState().RazmPolka.tt.txt;
  case 4: return RazmTxt1().tt.txt;
  default: throw ERangeError();
  }
}

bool EditedSignHasText() {
  return !EditedSignText(1).empty();
}

// ---- polylines with frames ----

void DrawLomanayaRamka(bool Build) {
  // With a text the last grip is not a vertex of the line. Five grips with a text give n = 3, a
  // line through grips 1 to 4 and a frame at grip 4; without a text the line runs to grip 5. The
  // test below also covers a missing grip list.
  const int32_t n = GripCount() - (EditedSignHasText() ? 2 : 1);
  if (n < 1) return;
  const int32_t mark = SignKind() == 20 ? 13 : 1;
  DrawPolyline(Build, n + 1, mark);
  DrawRamkaText(Build, Grips()->Point(n + 1), Grips()->Point(n));
}

void DrawRamkaText(bool Build, const Pnt& End, const Pnt& Prev) {
  TGprDat& g = Gpr();
  const std::string& text = EditedSignText(1);
  double w = 0;
  SignTextWidth(text, w);
  double W, m;
  // A short text gets a frame of fixed width and is centred in it: 4 millimetres wide, it has
  // margins of 3. At 6 millimetres both branches give a width of 10 and a margin of 2, so the
  // frame does not jump.
  if (w < Mm(6)) {
    W = Mm(10);
    m = (W - w) / 2;
  } else {
    W = w + Mm(4);
    m = Mm(2);
  }
  const double h = Mm(g.ParRazRis.VysTxt);
  const double H = h + Mm(5);
  double dx = End.xp - Prev.xp, dy = End.yp - Prev.yp;
  // Nearly vertical or horizontal last segments count as exactly so, since the choice of the side
  // where the leader meets the frame depends on a comparison with 0.
  if (std::fabs(dx) < g.EpsRawn) dx = 0;
  if (std::fabs(dy) < g.EpsRawn) dy = 0;
  double x = End.xp, y = End.yp;
  // A vertical leader meets the middle of the lower or upper side, and a horizontal one a vertical
  // side, at letter height above its foot. An oblique leader meets the corner nearest to it. Two
  // coinciding points count as vertical, with the frame above.
  if (dx == 0) {
    x -= W / 2;
    if (dy < 0) y -= H;
  } else if (dy == 0) {
    y -= h;
    if (dx < 0) x -= W;
  } else {
    if (dx < 0) x -= W;
    if (dy < 0) y -= H;
  }
  if (Build) SignTextLine(true, {x + m, y + Mm(2.5)}, text);
  SignThinLine(Build, LIN{x, y, x + W, y});
  SignThinLine(Build, LIN{x + W, y, x + W, y + H});
  SignThinLine(Build, LIN{x + W, y + H, x, y + H});
  SignThinLine(Build, LIN{x, y + H, x, y});
}

void DrawRamkaLeader(bool Build) {
  // Here n may be 0: the leader then has no segment and the cells start at grip 1. A value of 0 or
  // more also means that the grip list exists.
  const int32_t n = GripCount() - (EditedSignHasText() ? 3 : 2);
  if (n < 0) return;
  const int32_t kind = SignKind();
  const int32_t mark = kind == 24 || kind == 28 ? 13 : kind == 25 || kind == 29 ? 1 : 0;
  DrawPolyline(Build, n + 1, mark);
  const Pnt d = RazmPnts()[2] - RazmPnts()[1];
  if (!Build && EditedSignHasText() && Grips()->nom == GripCount()) {
    // The frame being placed: a rectangle from the leader's end to the
    // cursor, its sides along and across the cells.
    const Pnt a = RazmPnts()[1], b = RazmPnts()[2];
    // Kinds from 27 on begin with the vertical side, the others with the horizontal one; the
    // rectangle is the same.
    const bool column = kind >= 27;
    const Pnt c1 = column ? Pnt{a.xp, b.yp} : Pnt{b.xp, a.yp};
    const Pnt c2 = column ? Pnt{b.xp, a.yp} : Pnt{a.xp, b.yp};
    SignThinLine(false, LIN::Of(a, c1));
    SignThinLine(false, LIN::Of(c1, b));
    SignThinLine(false, LIN::Of(b, c2));
    SignThinLine(false, LIN::Of(c2, a));
    return;
  }
  // A preview is requested by the negated kind. The direction of the cells goes in as its vertical
  // part first, then the horizontal one.
  BuildRamkaCells(Build ? kind : -kind, Grips()->Point(n + 1), EditedSignText(1), EditedSignText(4), EditedSignText(3),
                  EditedSignText(2), d.yp, d.xp);
}

// ---- the outline signs ----

namespace {

// The half circle from a to b about c that bulges toward out.
DUGA HalfCircle(const Pnt& a, const Pnt& b, const Pnt& c, const Pnt& out) {
  DUGA d;
  d.SetPl1(a);
  d.SetPl2(b);
  d.SetPl3(c);
  // Counter-clockwise the arc passes the start's radius turned by +90.
  const Pnt r = a - c;
  // The sign of the product tells whether the turned radius points toward out. From (10, 0) about
  // (10, 5) with out (1, 0) the radius is (0, -5) and the product 5, so the arc runs
  // counter-clockwise.
  d.ORN = -r.yp * out.xp + r.xp * out.yp > 0 ? 1 : 0;
  return d;
}

TKonturPiece Side(const Pnt& a, const Pnt& b) {
  TKonturPiece p;
  p.L = LIN::Of(a, b);
  return p;
}

TKonturPiece Arc(const DUGA& d) {
  TKonturPiece p;
  p.IsArc = true;
  p.D = d;
  return p;
}

} // namespace

void DrawKontur(bool Build, bool Kind32, const Pnt& P1, Pnt& P2, TKonturPieces& Pieces) {
  const double x1 = P1.xp, y1 = P1.yp, x2 = P2.xp, y2 = P2.yp;
  const double xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
  if (!Kind32) {
    Pieces = {Side({x1, y1}, {x2, y1}), Side({x2, y1}, {x2, y2}), Side({x2, y2}, {x1, y2}), Side({x1, y2}, {x1, y1})};
  } else if (std::fabs(x2 - x1) > std::fabs(y2 - y1)) {
    // The corners may be picked in either order; out keeps the arcs bulging away from the outline
    // when the second one lies to the left.
    const double out = x2 >= x1 ? 1 : -1;
    Pieces = {Side({x1, y1}, {x2, y1}), Arc(HalfCircle({x2, y1}, {x2, y2}, {x2, ym}, {out, 0})),
              Side({x2, y2}, {x1, y2}), Arc(HalfCircle({x1, y2}, {x1, y1}, {x1, ym}, {-out, 0}))};
  } else {
    const double out = y2 >= y1 ? 1 : -1;
    Pieces = {Side({x1, y1}, {x1, y2}), Arc(HalfCircle({x1, y2}, {x2, y2}, {xm, y2}, {0, out})),
              Side({x2, y2}, {x2, y1}), Arc(HalfCircle({x2, y1}, {x1, y1}, {xm, y1}, {0, -out}))};
  }
  for (const TKonturPiece& p : Pieces) {
    if (p.IsArc) {
      // The ends of a flat outline coincide: no half circle to draw.
      if (!RawnyPnt(p.D.pl1(), p.D.pl2())) SignArc(Build, p.D);
    } else {
      SignThinLine(Build, p.L);
    }
  }
  // After building, P2 is the centre and no longer the corner, so a caller that still needs the
  // corner must pass a copy.
  if (Build) P2 = {xm, ym};
}

bool DrawKonturLeader(bool Build, const Pnt& Centre, const Pnt& P3, const TKonturPieces& Pieces, Pnt& Start) {
  const LIN leader = LIN::Of(Centre, P3);
  for (const TKonturPiece& p : Pieces) {
    uint8_t code = PrsNone;
    Pnt a, b;
    if (p.IsArc) {
      if (RawnyPnt(p.D.pl1(), p.D.pl2())) continue;
      PeresLinDug(p.D, leader, code, a, b);
    } else {
      PeresLinLin(leader, p.L, code, a);
    }
    // The first piece with a crossing decides, in the order DrawKontur stored them; if an arc is
    // crossed twice, the first point reported is taken.
    if (code == PrsOne || code == PrsTwo) {
      Start = a;
      SignThinLine(Build, LIN::Of(a, P3));
      return true;
    }
  }
  // Without a crossing Start still gets a usable value, the centre. The preview shows the line
  // from there, while a build writes no leader.
  Start = Centre;
  if (!Build) DrawXorLine(Centre, P3);
  TcmCommand::Error(TranslateStr(MsgPostroenieNevozmozhno));
  return false;
}

void DrawShelfText(bool Build, const Pnt& Start, const Pnt& End, const std::string& Text, const Pnt& Pos) {
  TGprDat& g = Gpr();
  const double a = UglPnt(Start, End);
  double w = 0;
  SignTextWidth(Text, w);
  // A leader that comes from below on the shelf's side: the text moves
  // along until the leader clears it.
  auto clear = [a] {
    // This is the horizontal distance over which the leader rises 14 paper millimetres: 14 at 45
    // degrees, and close to 0 for a steep leader. A level leader would divide by 0 and gets no
    // shift.
    const double s = std::sin(a);
    return std::fabs(s) < 1e-12 ? 0 : Mm(14) * std::fabs(std::cos(a)) / std::fabs(s);
  };
  double start, shelfEnd;
  // The side of Pos chooses the direction of the shelf. To the left the text is set back by its
  // whole width, so in both cases the shelf ends at the far end of the text.
  if (Pos.xp >= End.xp) {
    start = a > Pi && a < 3 * Pi / 2 ? End.xp + clear() : End.xp + g.RabZazor;
    shelfEnd = start + w;
  } else {
    start = (a > 3 * Pi / 2 ? End.xp - clear() : End.xp - g.RabZazor) - w;
    shelfEnd = start;
  }
  SignThinLine(Build, LIN{End.xp, End.yp, shelfEnd, Pos.yp});
  if (Build) SignTextLine(true, {start, End.yp + Mm(2)}, Text);
}

void DrawKonturZnak(bool Build, const Pnt& P1, const Pnt& P2, const std::string& Text, const Pnt& P4, const Pnt& P3) {
  TKonturPieces pieces;
  Pnt corner = P2;
  DrawKontur(Build, SignKind() == 32, P1, corner, pieces);
  const Pnt centre{(P1.xp + P2.xp) / 2, (P1.yp + P2.yp) / 2};
  Pnt start;
  // The result is not tested: after a failure start is the centre, and the shelf text takes its
  // angle from there.
  DrawKonturLeader(Build, centre, P3, pieces, start);
  DrawShelfText(Build, start, P3, Text, P4);
}

// ---- the section line ----

void DrawRazrez(bool Build) {
  // Five grips with a text give two segments through grips 1 to 3; without a text each grip is a
  // vertex. At least one segment is needed, or the ends used by the arrows would stay unset.
  const int32_t n = GripCount() - (EditedSignHasText() ? 3 : 1);
  if (n < 1) return;
  TShapeList* g = Grips();
  TRazrezEnds ends;
  for (int32_t i = 1; i <= n; ++i) {
    const Pnt a = g->Point(i), b = g->Point(i + 1);
    const double dir = UglPnt(a, b);
    LIN head, tail;
    if (i == 1) {
      // The end strokes are 10 paper millimetres long, 3 outside the vertex and 7 along the
      // segment. With a single segment both the first and the last branch run, so all of ends is
      // filled.
      head = LIN::Of(PntPoUglu(a, dir, -Mm(3)), PntPoUglu(a, dir, Mm(7)));
      ends.FirstStroke = head;
      ends.FirstVertex = a;
      ends.FirstDir = dir;
    } else {
      head = LIN::Of(a, PntPoUglu(a, dir, Mm(5)));
    }
    if (i == n) {
      tail = LIN::Of(PntPoUglu(b, dir, -Mm(7)), PntPoUglu(b, dir, Mm(3)));
      ends.LastStroke = tail;
      ends.LastVertex = b;
      ends.LastDir = dir;
    } else {
      // From the bend back along its segment: the pick of the grips finds
      // the bend as the stroke's start.
      tail = LIN::Of(b, PntPoUglu(b, dir, -Mm(5)));
    }
    SignStrokeLine(Build, head);
    SignStrokeLine(Build, tail);
  }
  DrawRazrezArrows(Build, ends, EditedSignText(1));
}

void DrawRazrezArrows(bool Build, const TRazrezEnds& Ends, const std::string& Letter) {
  const Pnt side = RazmPnts()[3];
  // From its foot on the last stroke to the picked point the direction is square to the last
  // segment, which gives the arrows their side.
  const Pnt foot = ProekPntLin(Ends.LastStroke, side);
  const double v = UglPnt(foot, side);
  auto arrow = [&](const Pnt& vertex, double dir, const Pnt& outer, double segment) {
    const Pnt end = PntPoUglu(vertex, dir, Mm(15));
    SignThickLine(Build, LIN::Of(vertex, end), 1);
    if (Build) DrawRazrezLetter(vertex, end, outer, Letter, segment);
  };
  arrow(Ends.LastVertex, v, Ends.LastStroke.pl2(), Ends.LastDir);
  // The first arrow keeps the same turn against its own segment as the last one, so both look to
  // the same side of a bent line: with the last segment at 0 degrees, its arrow at 90 and the
  // first segment at 90, the first arrow points to 180.
  arrow(Ends.FirstVertex, Ends.FirstDir + (v - Ends.LastDir), Ends.FirstStroke.pl1(), Ends.FirstDir);
}

void DrawRazrezLetter(const Pnt& Vertex, const Pnt& ArrowEnd, const Pnt& Outer, const std::string& Text, double s) {
  if (Text.empty()) return;
  const double h = Mm(Gpr().ParRazRis.VysTxt);
  double w = 0;
  SignTextWidth(Text, w);
  // Three quarters along the 15 millimetre arrow, 11.25 from the vertex, is the point the letter
  // is set beside.
  const Pnt Q = Vertex + (ArrowEnd - Vertex) * 0.75;
  s = Normal(s);
  const double cx = Mm(std::fabs(1.3 * std::cos(s))), sy = Mm(std::fabs(1.3 * std::sin(s)));
  const bool right = Outer.xp > Vertex.xp, above = Outer.yp > Vertex.yp;
  constexpr double near = 0.05;
  Pnt at;
  // Within 0.05 radians, about 3 degrees, of horizontal the letter is centred on the height of Q
  // and stands on the outer side. The angle was brought into one turn above, so a direction just
  // under a full turn needs its own test.
  if (std::fabs(s) < near || std::fabs(s - Pi) < near || std::fabs(s - TwoPi) < near) {
    at = {right ? Q.xp + Mm(1) : Q.xp - Mm(1) - w, Q.yp - h / 2};
  } else if (std::fabs(s - Pi / 2) < near || std::fabs(s - 3 * Pi / 2) < near) {
    at = {Q.xp - w / 2, above ? Q.yp + Mm(1) : Q.yp - Mm(1) - h};
  } else if (s < Pi / 2 || (s > Pi && s < 3 * Pi / 2)) {
    // For an oblique segment the corner of the text box nearest to Q is moved outward along the
    // segment: at 45 degrees by 0.92 millimetres each way. The width or height is subtracted where
    // the box must lie left of or below that corner.
    at = above ? Pnt{Q.xp + cx, Q.yp + sy} : Pnt{Q.xp - cx - w, Q.yp - sy - h};
  } else {
    at = above ? Pnt{Q.xp - cx - w, Q.yp + sy} : Pnt{Q.xp + cx, Q.yp - sy - h};
  }
  SignTextLine(true, at, Text);
}

// ---- the extra leaders ----

void DrawMnogoLeaders(bool Build) {
  TShapeList* g = Grips();
  if (!g) return;
  // The record's count may exceed the grips present, so it is limited to the list.
  const int32_t last = std::min<int32_t>(RazmPrim().ins, g->Count());
  const Pnt shelf = RazmPnts()[2];
  if (Build) {
    // Building starts at grip 4; the leader from grip 3 and the shelf line are drawn here in the
    // preview alone.
    for (int32_t i = 4; i <= last; ++i)
      SignThinLine(true, LIN::Of(g->Point(i), shelf), 1);
    return;
  }
  for (int32_t i = 3; i <= last; ++i)
    DrawXorLine(g->Point(i), shelf);
  DrawXorLine(shelf, RazmPnts()[3]);
}

} // namespace orv
