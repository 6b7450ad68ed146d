/*
 * Makes endless guide lines step by step: VspomPostrStep passes a call to the current mode, and
 * modes 1 to 5 read step, click and cursor point from CommandState2D. What must outlast a call
 * sits in TVspomPostrState and in the shared points 1 and 2. Band and cross are XOR images, erased
 * by drawing them again, so their drawn ends are kept. A confirming click goes through
 * MakeAuxLine, which clips, stores and records the line, and then raises the finish flag. Angles
 * are radians here, degrees in the panel fields.
 */
#include "commands2d/KomVspomPostr.h"

#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "doc2d/Commands2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "draw2d/Screen2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double RadToDeg = 180 / Pi;

bool Finished() {
  TCommandState2D& s = CommandState2D();
  return s.Current && s.Current->CmdFinish;
}
void Finish() {
  if (TCommandState2D& s = CommandState2D(); s.Current) s.Current->CmdFinish = true;
}

Pnt& Point1() {
  return Gpr().TochkiPrm[1];
}
Pnt& Point2() {
  return Gpr().TochkiPrm[2];
}

// The rubber band of the mode: the visible part of the endless line.
void ShowPreview(TVspomPostrState& c, const Pnt& P, const Pnt& Q) {
  // Clips copies, so the caller's points stay. A band still on the screen must be hidden first:
  // Preview holds one segment, and overwriting it loses the ends that erase the old image.
  Pnt a = P, b = Q;
  bool visible = false;
  ClipAuxLine(a, b, visible);
  if (!visible) return;
  c.Preview = LIN::Of(a, b);
  DrawXorLine(a, b);
  c.PreviewShown = true;
}
void HidePreview(TVspomPostrState& c) {
  // The flag keeps a repeated call harmless, since drawing the XOR image once more would bring it
  // back.
  if (!c.PreviewShown) return;
  DrawXorLine(c.Preview.pl1(), c.Preview.pl2());
  c.PreviewShown = false;
}
void ShowCross(TVspomPostrState& c, const Pnt& P) {
  if (c.CrossShown) return;
  c.Cross = P;
  DrawXorCross(P);
  c.CrossShown = true;
}
void HideCross(TVspomPostrState& c) {
  if (!c.CrossShown) return;
  DrawXorCross(c.Cross);
  c.CrossShown = false;
}

// Acts only on a change, so Unlight may run twice for one click, in a mode and again at the end of
// VspomPostrStep.
void Light(Primitiv& p, bool& lit, bool on) {
  if (lit == on) return;
  ZaswetPrimitiv(p, true, on);
  lit = on;
}
void Unlight(TVspomPostrState& c) {
  Light(c.First, c.FirstLit, false);
  Light(c.Second, c.SecondLit, false);
}

// The nearest element of the kinds over every view of the document; false
// when none is found.
bool Pick(const TKindSet& kinds, const Pnt& P, Primitiv& found) {
  TOblOkn* doc = Gpr().TekOkn;
  if (!doc) return false;
  found = Primitiv{};
  doc->FindPrm(kinds, P, found);
  return found.npr != 0;
}

// A click that picked nothing is not taken.
void Ignore() {
  CommandState2D().Click = false;
}

void ShowField(IAuxValueField* f, bool on) {
  if (f) f->SetShown(on);
}
bool Typed(const IAuxValueField* f) {
  return f && f->Typed();
}

// ---- mode 1 ----

void LinePreview(TVspomPostrState& c) {
  Pnt q = Point2();
  // With the cursor on the start point there is no direction, so the band runs at angle 0. The
  // length 10 does not matter, since clipping extends the line.
  if (RawnyPnt(Point1(), q)) q = PntPoUglu(Point1(), 0, 10);
  ShowPreview(c, Point1(), q);
  if (c.Angle) c.Angle->SetValue(UglPnt(Point1(), q) * RadToDeg);
}

void AngleLineStep(TVspomPostrState& c, bool Draw) {
  TCommandState2D& s = CommandState2D();
  HidePreview(c);
  if (s.Step <= 1) {
    if (!Draw || !s.Click) return;
    Point1() = Point2() = s.Point;
    ShowCross(c, Point1());
    LinePreview(c);
    ShowField(c.Angle, true);
    return;
  }
  if (!Draw) {
    HideCross(c);
    return;
  }
  Point2() = s.Point;
  if (!s.Click) {
    ShowCross(c, Point1());
    LinePreview(c);
    return;
  }
  HideCross(c);
  const Pnt P = Point1();
  Pnt Q = Typed(c.Angle) ? PntPoUglu(P, c.Angle->Value() / RadToDeg, 10) : Point2();
  if (RawnyPnt(P, Q)) Q = PntPoUglu(P, 0, 10);
  MakeAuxLine(P, Q);
  Finish();
  ShowField(c.Angle, false);
}

// ---- mode 2 ----

// The end of the rubber band from the point the line passes through, and
// its angle to the segment in degrees (0 to 180).
Pnt AngleToSegmentEnd(const TVspomPostrState& c) {
  const Pnt pl = c.First.pl;
  return RawnyPnt(pl, Point1()) ? PntPoUglu(pl, c.First.MIN, 1) : Point1();
}
double AngleToSegment(const TVspomPostrState& c) {
  // The direction lies in 0 to 360 degrees and MIN in 0 to 180, so the difference is folded by
  // half turns, which leave an endless line unchanged: cursor 30 and segment 100 give -70, then
  // 110; 350 and 20 give 330, then 150.
  double b = (UglPnt(c.First.pl, AngleToSegmentEnd(c)) - c.First.MIN) * RadToDeg;
  if (b < 0) b += 180;
  if (b > 180) b -= 180;
  return b;
}
double AngleToSegmentPreview(TVspomPostrState& c) {
  ShowPreview(c, c.First.pl, AngleToSegmentEnd(c));
  ShowCross(c, c.First.pl);
  return AngleToSegment(c);
}

void AngleToSegmentStep(TVspomPostrState& c, bool Draw) {
  TCommandState2D& s = CommandState2D();
  if (s.Step <= 1) {
    if (!Draw || !s.Click) return;
    Point1() = s.Point;
    Primitiv found;
    if (!Pick(TKindSet{KindLin}, s.Point, found)) return Ignore();
    c.First = found;
    Light(c.First, c.FirstLit, true);
    double a = UglPnt(found.L.pl1(), found.L.pl2());
    // Both directions of a segment name the same line, so 250 degrees is kept as 70. MIN carries
    // the angle to the later steps.
    if (a > Pi) a -= Pi;
    c.First.MIN = a;
    return;
  }
  if (s.Step == 2) {
    if (Finished()) return Unlight(c);
    if (!Draw || !s.Click) return;
    c.First.pl = s.Point;
    Point1() = s.Point;
    ShowField(c.Angle, true);
    AngleToSegmentPreview(c);
    return;
  }
  HidePreview(c);
  HideCross(c);
  if (Finished()) return Unlight(c);
  if (!Draw) return;
  Point1() = s.Point;
  if (!s.Click) {
    const double b = AngleToSegmentPreview(c);
    if (c.Angle) c.Angle->SetValue(b);
    return;
  }
  Unlight(c);
  const bool typed = Typed(c.Angle);
  // Takes the field's value, which cursor moves fill through SetValue; without a field the angle
  // is measured from this click.
  const double fi = c.Angle ? c.Angle->Value() : AngleToSegment(c);
  const Pnt pl = c.First.pl;
  const double base = c.First.MIN;
  MakeAuxLine(pl, PntPoUglu(pl, base + fi / RadToDeg, 10));
  const double f = std::fabs(fi);
  // A typed angle also gives the mirror line, except at quarter turns, where the two coincide:
  // base 30 with 90 gives 120 and -60, with 40 it gives 70 and -10.
  if (typed && f != 0 && f != 90 && f != 180 && f != 270) MakeAuxLine(pl, PntPoUglu(pl, base - fi / RadToDeg, 10));
  Finish();
  ShowField(c.Angle, false);
}

// ---- mode 3 ----

// The normal from C: its end on the element.
Pnt NormalEnd(const TVspomPostrState& c, const Pnt& C) {
  const Primitiv& e = c.First;
  if (e.npr == KindLin) {
    const LIN& l = e.L;
    // A point on the segment's line is its own projection and gives no direction, so the end is
    // taken at a right angle instead.
    if (PntNaPrjam(C, l.pl1(), l.pl2())) return PntPoUglu(C, UglPnt(l.pl1(), l.pl2()) + Pi / 2, 10);
    return ProekPntLin(l, C);
  }
  const Pnt O = e.pl;
  const double r = e.max;
  const double d = RasstPnt(O, C);
  // On the circle itself the end at distance r would coincide with C, so it is moved 10 inward on
  // the same ray: radius 50 gives 40.
  if (std::fabs(d - r) < Gpr().EpsRawn) return PntPoUglu(O, UglPnt(O, C), r - 10);
  return PntPoUglu(O, UglPnt(O, C), r);
}

void NormalStep(TVspomPostrState& c, bool Draw) {
  TCommandState2D& s = CommandState2D();
  HidePreview(c);
  if (s.Step <= 1) {
    if (!Draw) return;
    Point1() = s.Point;
    if (!s.Click) return;
    Primitiv found;
    if (!Pick(TKindSet{KindLin, KindOkr, KindDug}, s.Point, found)) return Ignore();
    c.First = found;
    // Circle and arc are reduced to a centre in pl and a radius in max, the form in which
    // NormalEnd reads them.
    if (found.npr == KindOkr) {
      c.First.max = found.O.RO;
      c.First.pl = found.O.pl1();
    } else if (found.npr == KindDug) {
      c.First.max = RasstPnt(found.D.pl1(), found.D.pl3());
      c.First.pl = found.D.pl3();
    }
    Light(c.First, c.FirstLit, true);
    ShowPreview(c, Point1(), NormalEnd(c, Point1()));
    return;
  }
  if (Finished()) return Unlight(c);
  if (!Draw) return;
  Point1() = s.Point;
  const Pnt end = NormalEnd(c, Point1());
  if (!s.Click) {
    ShowPreview(c, Point1(), end);
    return;
  }
  Unlight(c);
  MakeAuxLine(Point1(), end);
  Finish();
}

// ---- mode 4 ----

void BisectorStep(TVspomPostrState& c, bool Draw) {
  TCommandState2D& s = CommandState2D();
  if (s.Step <= 1) {
    if (!Draw || !s.Click) return;
    Point1() = s.Point;
    Primitiv found;
    if (!Pick(TKindSet{KindLin}, s.Point, found)) return Ignore();
    c.First = found;
    Light(c.First, c.FirstLit, true);
    return;
  }
  const bool awto = s.Awto && s.Awto->Active;
  if (Finished() || (!Draw && !awto)) return Unlight(c);
  if (!Draw || !s.Click) return;
  Point2() = s.Point;
  Primitiv found;
  if (!Pick(TKindSet{KindLin}, s.Point, found)) return Ignore();
  c.Second = found;
  const LIN a = c.First.L, b = found.L;
  uint8_t code = PrsOne; // points outside the segments count
  Pnt X;
  PeresLinLin(a, b, code, X);
  if (code == PrsOne) {
    Unlight(c);
    // Points equally far from X on both lines have their midpoint on a bisector: directions 0 and
    // 60 put M at 30 degrees. The other bisector is at a right angle to it, at 120.
    const Pnt P1 = PntPoUglu(X, UglPnt(a.pl1(), a.pl2()), 10);
    const Pnt P2 = PntPoUglu(X, UglPnt(b.pl1(), b.pl2()), 10);
    const Pnt M = SeredinaPnt(P1, P2);
    MakeAuxLine(X, M);
    MakeAuxLine(X, PntPoUglu(X, UglPnt(X, M) + Pi / 2, 10));
    Finish();
  } else if (!PntNaPrjam(b.pl1(), a.pl1(), a.pl2())) {
    // Parallel lines apart from each other: the point halfway between the segments' midpoints is
    // equally far from both, even when they are shifted lengthwise. Lines at y = 0 and y = 20 give
    // y = 10.
    Unlight(c);
    const Pnt M = SeredinaPnt(SeredinaLin(a), SeredinaLin(b));
    MakeAuxLine(M, PntPoUglu(M, UglPnt(a.pl1(), a.pl2()), 10));
    Finish();
  } else {
    TcmCommand::Error(TranslateStr(MsgAuxLineImpossible));
  }
}

// ---- mode 5 ----

double DistanceToLine(const LIN& l, const Pnt& p) {
  return RasstPnt(p, ProekPntLin(l, p));
}

void ParallelStep(TVspomPostrState& c, bool Draw) {
  TCommandState2D& s = CommandState2D();
  HidePreview(c);
  if (s.Step <= 1) {
    if (!Draw || !s.Click) return;
    Point1() = s.Point;
    Primitiv found;
    if (!Pick(TKindSet{KindLin}, s.Point, found)) return Ignore();
    c.First = found;
    c.First.max = UglPnt(found.L.pl1(), found.L.pl2());
    Light(c.First, c.FirstLit, true);
    ShowPreview(c, Point1(), PntPoUglu(Point1(), c.First.max, 10));
    ShowField(c.Length, true);
    return;
  }
  if (Finished()) return Unlight(c);
  if (!Draw) return;
  Point1() = s.Point;
  const LIN& seg = c.First.L;
  const double dir = c.First.max;
  if (!s.Click) {
    ShowPreview(c, Point1(), PntPoUglu(Point1(), dir, 10));
    if (c.Length) c.Length->SetValue(DistanceToLine(seg, Point1()));
    return;
  }
  Unlight(c);
  if (Typed(c.Length)) {
    const double d = c.Length->Value();
    const Pnt F = ProekPntLin(seg, Point1());
    // A click on the segment itself names no side, so a parallel is made on both.
    if (PntNaLin(Point1(), seg)) {
      for (const double side : {-d, d}) {
        const Pnt T = PntPoUglu(F, dir + Pi / 2, side);
        MakeAuxLine(T, PntPoUglu(T, dir, 10));
      }
    } else {
      // The line goes to the side of the click: with d = 25, a segment on y = 0 and a click at
      // (40, 3), F is (40, 0) and T is (40, 25).
      const Pnt T = PntPoUglu(F, UglPnt(F, Point1()), d);
      MakeAuxLine(T, PntPoUglu(T, dir, 10));
    }
  } else {
    MakeAuxLine(Point1(), PntPoUglu(Point1(), dir, 10));
  }
  Finish();
  ShowField(c.Length, false);
}

} // namespace

void ClipAuxLine(Pnt& P, Pnt& Q, bool& Visible) {
  Visible = false;
  if (RawnyPnt(P, Q)) return;
  const double a = UglPnt(P, Q);
  // One reach forward from P, then two back, so p lies behind P and the order along P->Q is kept.
  // For P (500000, 0) and angle 0 the ends -500,000 and 1,500,000 are clipped to -500,000 and
  // 1,000,000.
  Pnt q = PntPoUglu(P, a, AuxLineReach);
  Pnt p = PntPoUglu(q, a + Pi, 2 * AuxLineReach);
  if (!ClipLineToRect({-AuxLineReach, -AuxLineReach}, {AuxLineReach, AuxLineReach}, p, q)) return;
  // A line that only touches a corner of the square is clipped to a single point.
  if (RawnyPnt(p, q)) return;
  P = p;
  Q = q;
  Visible = true;
}

bool MakeAuxLine(const Pnt& P, const Pnt& Q) {
  TGprDat& g = Gpr();
  TOblBufer* layer0 = g.TablSloev[0];
  if (!layer0) return false;
  Pnt a = P, b = Q;
  bool visible = false;
  ClipAuxLine(a, b, visible);
  if (!visible) return false;
  if (!NewLin(layer0, g.TablColor[0], 0, 0, 0, -1, LIN::Of(a, b))) return false;
  if (TOtkat* undo = GetTekOtkat()) {
    // The index of the new line is known only after NewLin has added it. Without an undo list the
    // line is made with no record.
    const int32_t last = layer0->Count() - 1;
    undo->Add(last, last, layer0);
  }
  layer0->Last()->Draw();
  return true;
}

void VspomPostrStep(bool Draw) {
  TCommandState2D& s = CommandState2D();
  TVspomPostrState* c = CurrentVspomPostrState();
  if (!c || !s.Current) return;
  switch (s.Current->SubCommand) {
  case 1: AngleLineStep(*c, Draw); break;
  case 2: AngleToSegmentStep(*c, Draw); break;
  case 3: NormalStep(*c, Draw); break;
  case 4: BisectorStep(*c, Draw); break;
  case 5: ParallelStep(*c, Draw); break;
  case 6: IzmLineTypeStep(); break;
  default: break;
  }
  // Current is tested again because the mode's routine has run in between. The highlight goes here
  // whichever mode raised the flag.
  if (s.Current && s.Current->CmdFinish) Unlight(*c);
}

} // namespace orv
