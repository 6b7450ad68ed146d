/*
 * Works out a dimension line and its extension lines from RazmPnts 1 to 3, then either draws them
 * as XOR bands or adds them to TekStructur. A series lives in shared state: a build with DrawFlag
 * leaves the lines the next call continues from in RazmPrev, RazmPrim and RazmVyn1, and the first
 * one also sets SeriesDir. So the first dimension has to be built with DrawFlag, and npr made
 * non-zero by the caller, before a second is previewed.
 */
#include "dimensions/RazmSeries.h"

#include <cmath>

#include "dimensions/RazmerState.h"
#include "doc2d/Commands2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr double RadToDeg = 57.29577951308232;

Pnt Sub(const Pnt& a, const Pnt& b) {
  return {a.xp - b.xp, a.yp - b.yp};
}
Pnt Add(const Pnt& p, const Pnt& d, double k = 1) {
  return {p.xp + d.xp * k, p.yp + d.yp * k};
}
// The crossing of the line through p along d with the line through q along
// e; false (and X unchanged) for parallel lines.
bool Cross(const Pnt& p, const Pnt& d, const Pnt& q, const Pnt& e, Pnt& X) {
  const double det = d.xp * e.yp - d.yp * e.xp;
  const double nd = std::hypot(d.xp, d.yp), ne = std::hypot(e.xp, e.yp);
  // det is nd * ne times the sine of the angle between the directions, so the limit applies to the
  // angle and not to the lengths.
  if (nd < 1e-12 || ne < 1e-12 || std::fabs(det) < 1e-12 * nd * ne) return false;
  const Pnt w = Sub(q, p);
  // With p (0,0), d (1,0), q (3,2) and e (0,1), det is 1, w is (3,2), t is 3 and X becomes (3,0).
  const double t = (w.xp * e.yp - w.yp * e.xp) / det;
  X = Add(p, d, t);
  return true;
}
// The foot of p on the line through q along e.
Pnt Foot(const Pnt& p, const Pnt& q, const Pnt& e) {
  const double n2 = e.xp * e.xp + e.yp * e.yp;
  if (n2 < 1e-24) return q;
  const double t = ((p.xp - q.xp) * e.xp + (p.yp - q.yp) * e.yp) / n2;
  return Add(q, e, t);
}
Pnt DirOf(const LIN& l) {
  return Sub(l.pl2(), l.pl1());
}
// The sign of a difference, 0 within the drawing tolerance.
int32_t SignOf(double d) {
  return RawnyChisla(d, 0) ? 0 : (d > 0 ? 1 : -1);
}
void Line(uint16_t tl, uint16_t tns, uint16_t tks, const LIN& l) {
  TGprDat& g = Gpr();
  NewLin(g.TekStructur, g.ColorRazm, tl, tns, tks, -1, l);
}
void Band(const LIN& l) {
  DrawXorLine(l.pl1(), l.pl2());
}

} // namespace

Primitiv& RazmPrev() {
  return Gpr().NajdPrm[6];
}

Pnt& SeriesDir() {
  static Pnt dir;
  return dir;
}

void OrtoRazmLine(const Pnt& Base, Pnt& Moved) {
  // Rounding comes before the test: 14.4 degrees counts as 14 and snaps, 14.6 counts as 15 and
  // does not. 360 is tested besides 0 for directions just below the full turn, such as 350.
  const double a = std::nearbyint(UglPnt(Base, Moved) * RadToDeg);
  auto near = [a](double axis) { return std::fabs(a - axis) < 15; };
  if (near(90) || near(270))
    Moved.xp = Base.xp;
  else if (near(0) || near(180) || near(360))
    Moved.yp = Base.yp;
}

void BuildNextRazmer(bool DrawFlag, uint8_t StartType, uint8_t EndType, bool& Ok) {
  Ok = false;
  TGprDat& g = Gpr();
  const Pnt p1 = RazmPnts()[1], p2 = RazmPnts()[2], p3 = RazmPnts()[3];
  if (PntNaPrjam(p3, p1, p2) && PntNaPrjam(p1, p2, p3)) return;
  Primitiv& prim = RazmPrim();
  const bool first = prim.npr == 0;
  const bool chain = g.PodtipRazm == 2;
  const bool aligned = RazmerState().RazmParal;
  LIN base, ext, dl;
  Pnt X = p3;
  if (!first) {
    const LIN& prev = RazmPrev().L;
    if (aligned) {
      if (!Cross(prim.L.pl1(), DirOf(prev), p3, DirOf(RazmVyn1()), X)) return;
    } else {
      X = Foot(p3, prev.pl1(), DirOf(prev));
    }
    // dl runs from the new point X to this one. In a chain the previous start is the last X, so
    // lengths follow one another; otherwise the end is handed on unchanged and the lengths share
    // one origin.
    const Pnt to = chain ? prev.pl1() : prev.pl2();
    const Pnt d = Sub(X, to);
    const Pnt& dir = SeriesDir();
    // After a first line to the right dir is (1,0): d (-5,0) gives -1 * 1 and is refused, while a
    // zero component of dir or d refuses nothing.
    if (SignOf(d.xp) * dir.xp < 0 || SignOf(d.yp) * dir.yp < 0) return;
    base = RazmVyn1();
    ext = LIN::Of(p3, X);
    dl = LIN::Of(X, to);
  } else {
    base = LIN::Of(p1, p2);
    const Pnt e = DirOf(base);
    if (aligned) {
      if (!Cross(p3, e, p2, Sub(p3, p1), X)) return;
    } else {
      X = Foot(p2, p3, e);
    }
    ext = LIN::Of(p3, X);
    dl = LIN::Of(X, p2);
    if (!DrawFlag && g.TekCanvas) Band(base);
  }
  Ok = true;
  if (DrawFlag) {
    if (first) {
      const Pnt d = Sub(X, p2);
      SeriesDir() = {static_cast<double>(SignOf(d.xp)), static_cast<double>(SignOf(d.yp))};
      // A continuing call takes base from RazmVyn1, which was lengthened before it was stored, so
      // it must not be lengthened again.
      UdlinLin(base, g.RabZazor);
    }
    LIN longExt = ext;
    UdlinLin(longExt, g.RabZazor);
    Line(2, 0, 0, base);
    Line(2, 0, 0, longExt);
    prim.adres = g.TekStructur ? g.TekStructur->Count() : 0;
    Line(2, StartType, EndType, dl);
    RazmPrev().L = dl;
    if (chain) {
      prim.L = dl;
      RazmVyn1() = longExt;
    } else {
      prim.L = LIN::Of(X, X);
      prim.pl = X;
      RazmVyn1() = base;
    }
  } else {
    Band(dl);
    Band(ext);
  }
  if (!KeepValue()) prim.MIN = RasstPnt(dl.pl1(), dl.pl2());
}

void BuildRazmerOtBazy(bool DrawFlag) {
  TGprDat& g = Gpr();
  const Pnt p1 = RazmPnts()[1], p2 = RazmPnts()[2];
  Pnt p3 = RazmPnts()[3];
  Primitiv& prim = RazmPrim();
  // The preview overwrites RazmPrim.L too, but with a line parallel to the old one, so the
  // direction survives repeated passes while the line has some length.
  const Pnt oldDir = DirOf(prim.L);
  const Pnt baseDir = DirOf(RazmVyn1());
  LIN e1, e2, dl;
  if (RawnyPnt(p2, p3)) {
    Pnt X = p3;
    Cross(RazmVyn1().pl1(), baseDir, p3, oldDir, X);
    dl = LIN::Of(p3, X);
    e1 = LIN::Of(p1, X);
    e2 = LIN::Of(p2, p2);
  } else if (RazmerState().RazmParal) {
    Pnt I1 = p3, I2 = p3;
    Cross(p2, baseDir, p3, oldDir, I1);
    Cross(RazmVyn1().pl1(), baseDir, p3, oldDir, I2);
    dl = LIN::Of(I1, I2);
    e1 = LIN::Of(p1, I2);
    e2 = LIN::Of(p2, I1);
  } else {
    if (CommandState2D().RazmOrto) {
      OrtoRazmLine(p2, p3);
      RazmPnts()[3] = p3;
    }
    const Pnt f1 = Foot(p1, p3, oldDir), f2 = Foot(p2, p3, oldDir);
    dl = LIN::Of(f2, f1);
    e1 = LIN::Of(p1, f1);
    e2 = LIN::Of(p2, f2);
  }
  if (!DrawFlag) {
    Band(e1);
    Band(e2);
    Band(dl);
    prim.L = dl;
    return;
  }
  const double dirAngle = UglXY(oldDir.xp, oldDir.yp);
  auto finish = [&](LIN& e, uint16_t& tl) {
    if (RawnyPnt(e.pl1(), e.pl2())) {
      // Without length there is no direction to extend in, so the stub takes that of the dimension
      // line.
      e.SetPl2(PntPoUglu(e.pl1(), dirAngle, g.RabZazor));
      tl = 10;
    } else {
      UdlinLin(e, g.RabZazor);
      tl = 2;
    }
  };
  uint16_t tl1 = 2, tl2 = 2;
  finish(e1, tl1);
  finish(e2, tl2);
  uint16_t cap = g.ParRazRis.TipStrel;
  const double length = RasstPnt(dl.pl1(), dl.pl2());
  if (cap == 1 && length < PaperToDrawing(11)) cap = 2;
  Line(tl1, 0, 0, e1);
  Line(tl2, 0, 0, e2);
  Line(2, cap, cap, dl);
  prim.L = dl;
  prim.MIN = length;
}

} // namespace orv
