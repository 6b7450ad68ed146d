/*
 * Extrudes the flat contour of a panel into edges in space, turns them and projects them back to
 * flat lines and circles in an output buffer. DrawPanelPrism sets one shared pose, builds a
 * TPrizma from the contour, turns it once and draws it. Each 3D point takes the pose in as it is
 * constructed, so the pose has to be set before the prism is built. The view turn exchanges axes
 * even at zero angles, so it must run exactly once between building and drawing.
 */
#include "druvok/DrvPrism.h"

#include <algorithm>
#include <cmath>

#include "druvok/DrvGlobals.h"
#include "druvok/OblBufer.h"

namespace orv::druvok {

namespace {

constexpr double Pi = 3.14159265358979323846;

void Turn(double& a, double& b, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  double na = a * c - b * s, nb = a * s + b * c;
  a = na;
  b = nb;
}

void AddSeg(TOblBufer& out, TPColor color, int16_t t, Pnt a, Pnt b) {
  out.AddLine(color, t, 0, 0, -1, MakeLin(a, b));
}

} // namespace

TPanelPose& PanelPose() {
  static TPanelPose pose;
  return pose;
}

// Turns the point about the panel's origin by ax, then ay, then az. X, Y and Z here are the
// second, first and third arguments, as -p2 undoes the stored sign. With the origin at 0 and ax =
// Pi / 2, (1, 0, 0) has Y = 1 and ends with p1 = 0, p3 = -1.
TPoint3D::TPoint3D(double x, double y, double z) : p1(x), p2(-y), p3(z) {
  const TPanelPose& g = PanelPose();
  if (g.ax == 0 && g.ay == 0 && g.az == 0) return;
  double X = -p2 - g.O[0], Y = p1 - g.O[1], Z = p3 - g.O[2];
  if (g.ax != 0) Turn(Z, Y, g.ax);
  if (g.ay != 0) Turn(X, Z, g.ay);
  if (g.az != 0) Turn(X, Y, g.az);
  p1 = Y + g.O[1];
  p2 = -(X + g.O[0]);
  p3 = Z + g.O[2];
}

// Not the identity at zero angles: (p1, p2, p3) becomes (-p2, p1, p3), so Flat then shows the old
// p3 and p1. fiz = Pi / 2 alone leaves the point as it was; fix = Pi / 2 alone gives (-p3, p1,
// -p2).
void TPoint3D::Affin3D(double fix, double fiy, double fiz) {
  const double sa = std::sin(fiz), ca = std::cos(fiz), sc = std::sin(fix), cc = std::cos(fix);
  const double sb = std::sin(fiy), cb = std::cos(fiy);
  const double q1 = p3, q2 = p1, q3 = -p2;
  double n1 = q1 * (-ca * sc) + q2 * sa + q3 * (cc * ca);
  double n2 = q1 * (sa * sc) + q2 * ca + q3 * (-cc * sa);
  double n3 = q1 * cc + q3 * sc;
  p1 = n1;
  p2 = n2 * cb - n3 * sb;
  p3 = n2 * sb + n3 * cb;
}

// The side decides which axis carries the level. In an unturned panel, side 1 with axis selector
// 1, side 2 with selector 2 and side 3 with neither all project (x, y) back to (x, y).
TPoint3D SidePoint(int32_t side, double x, double y, double h) {
  switch (side) {
  case 1:
  case 9: return TPoint3D(y, x, h);
  case 2:
  case 8: return TPoint3D(h, -y, x);
  default: // 3, 7
    return TPoint3D(y, h, x);
  }
}

void TLine3DD::Affin3D(double fix, double fiy, double fiz) {
  BegL.Affin3D(fix, fiy, fiz);
  EndL.Affin3D(fix, fiy, fiz);
}

void TLine3DD::Draw(TOblBufer& out, int16_t t) const {
  AddSeg(out, Color, t, BegL.Flat(), EndL.Flat());
}

// Solves r * (1 - cos s) = 0.5, so larger arcs get more chords: r = 10 gives acos(0.95), about
// 0.318. At r = 0.5 the formula reaches Pi / 2, the fixed step for smaller radii.
double ChordStepAngle(double r) {
  return r >= 0.5 ? std::acos(1 - 0.5 / r) : Pi / 2;
}

TDuga3D::TDuga3D(TPColor color, int32_t side, Pnt c, double r, double a1, double a2, double level)
    : TElement3D(3, color) {
  const double s = ChordStepAngle(r);
  auto at = [&](double a) { return SidePoint(side, c.xp + r * std::cos(a), c.yp + r * std::sin(a), level); };
  // A huge radius can round the step to 0, which would then be a divisor below; such an arc stays
  // without chords.
  if (!(s > 0) || !std::isfinite(a1) || !std::isfinite(a2)) return;
  double a = a1;
  // The number of whole steps is bounded by the sweep; the last chord ends
  // exactly at the end angle.
  const long steps = static_cast<long>(std::min((a2 - a1) / s, 1e6));
  for (long i = 0; i < steps; ++i) {
    // Reckoned from a1 each time, so that rounding errors do not add up. A full circle of r = 0.5
    // has steps = 4: the fourth b equals a2 and breaks off, and the closing chord becomes the
    // fourth.
    double b = a1 + (i + 1) * s;
    if (b >= a2) break;
    Chords.emplace_back(color, at(a), at(b));
    a = b;
  }
  Chords.emplace_back(color, at(a), at(a2));
}

void TDuga3D::Affin3D(double fix, double fiy, double fiz) {
  for (TLine3DD& l : Chords)
    l.Affin3D(fix, fiy, fiz);
}

void TDuga3D::Draw(TOblBufer& out, int16_t t) const {
  for (const TLine3DD& l : Chords)
    l.Draw(out, t);
}

TCilindr::TCilindr(TPColor color, int32_t side, Pnt c, double r, double level, double height)
    : TElement3D(4, color), Bottom(SidePoint(side, c.xp, c.yp, level)),
      Top(SidePoint(side, c.xp, c.yp, level + height)), R(r), BottomCircle(color, side, c, r, 0, 2 * Pi, level),
      TopCircle(color, side, c, r, 0, 2 * Pi, level + height) {}

void TCilindr::Affin3D(double fix, double fiy, double fiz) {
  Bottom.Affin3D(fix, fiy, fiz);
  Top.Affin3D(fix, fiy, fiz);
  BottomCircle.Affin3D(fix, fiy, fiz);
  TopCircle.Affin3D(fix, fiy, fiz);
}

void TCilindr::Draw(TOblBufer& out, int16_t t) const {
  Pnt b = Bottom.Flat(), e = Top.Flat();
  double th = DirectionAngle(b, e);
  Pnt l2a = PolarPoint(b, R, th - Pi / 2), l2b = PolarPoint(e, R, th - Pi / 2);
  if (SamePoint(l2a, l2b)) { // seen along the axis: one circle
    out.AddCircle(Color, t, {b.xp, b.yp, R}, -1);
    return;
  }
  BottomCircle.Draw(out, t);
  TopCircle.Draw(out, t);
  AddSeg(out, Color, t, PolarPoint(b, R, th + Pi / 2), PolarPoint(e, R, th + Pi / 2));
  AddSeg(out, Color, t, l2a, l2b);
}

TDugaCilindra::TDugaCilindra(TPColor color, int32_t side, Pnt c, double r, double a1, double a2, double level,
                             double height)
    : TElement3D(5, color), Bottom(SidePoint(side, c.xp, c.yp, level)),
      Top(SidePoint(side, c.xp, c.yp, level + height)), R(r), BottomArc(color, side, c, r, a1, a2, level),
      TopArc(color, side, c, r, a1, a2, level + height) {}

void TDugaCilindra::Affin3D(double fix, double fiy, double fiz) {
  Bottom.Affin3D(fix, fiy, fiz);
  Top.Affin3D(fix, fiy, fiz);
  BottomArc.Affin3D(fix, fiy, fiz);
  TopArc.Affin3D(fix, fiy, fiz);
}

void TDugaCilindra::Draw(TOblBufer& out, int16_t t) const {
  BottomArc.Draw(out, t);
  TopArc.Draw(out, t);
  Pnt b = Bottom.Flat(), e = Top.Flat();
  double th = DirectionAngle(b, e), L = PointDistance(b, e);
  // The side edges start where the arc crosses this line through the centre, square to the axis.
  // It reaches 1.1 R each way so that the outermost points, R from the centre, fall inside it.
  // Chords lying on it mean an arc seen edge on, whose two ends are then found from the box of
  // those chords.
  LIN S = MakeLin(PolarPoint(b, 1.1 * R, th + Pi / 2), PolarPoint(b, 1.1 * R, th - Pi / 2));
  int crossings = 0;
  bool along = false;
  double minX = 2e21, maxX = -2e21, minY = 2e21, maxY = -2e21;
  for (const TLine3DD& ch : BottomArc.Chords) {
    uint8_t code = 0;
    Pnt p;
    IntersectSegments(MakeLin(ch.BegL.Flat(), ch.EndL.Flat()), S, code, p);
    if (code == 1) {
      AddSeg(out, Color, t, p, PolarPoint(p, L, th));
      if (++crossings == 2) break;
    } else if (code == CodeOverlapping) {
      along = true;
      for (Pnt q : {ch.BegL.Flat(), ch.EndL.Flat()}) {
        minX = std::min(minX, q.xp);
        maxX = std::max(maxX, q.xp);
        minY = std::min(minY, q.yp);
        maxY = std::max(maxY, q.yp);
      }
    }
  }
  if (!along) return;
  // For th = Pi / 4 the line S runs from large x, small y to small x, large y, so the ends are
  // those two corners of the box; otherwise they are the other two.
  const bool diagonal = (th > 0 && th < Pi / 2) || (th > Pi && th < 3 * Pi / 2);
  Pnt p = diagonal ? Pnt{maxX, minY} : Pnt{minX, minY}, q = diagonal ? Pnt{minX, maxY} : Pnt{maxX, maxY};
  AddSeg(out, Color, t, p, PolarPoint(p, L, th));
  AddSeg(out, Color, t, q, PolarPoint(q, L, th));
}

TPrizma::TPrizma(TPColor color, double thickness, double d, int32_t side, const TOblBufer& contour) {
  (void)color;
  if (side < 1 || side > 9) return;
  const double top = d + thickness;
  for (int32_t i = 0; i < contour.Count(); ++i) {
    Primitiv p;
    contour.dai_lod(i, p);
    if (p.npr == ekLine) {
      const LIN& l = p.lin;
      Items.push_back(
          std::make_unique<TLine3DD>(p.ColorPr, SidePoint(side, l.xl1, l.yl1, d), SidePoint(side, l.xl2, l.yl2, d)));
      Items.push_back(std::make_unique<TLine3DD>(p.ColorPr, SidePoint(side, l.xl1, l.yl1, top),
                                                 SidePoint(side, l.xl2, l.yl2, top)));
      Items.push_back(
          std::make_unique<TLine3DD>(p.ColorPr, SidePoint(side, l.xl1, l.yl1, d), SidePoint(side, l.xl1, l.yl1, top)));
      Items.push_back(
          std::make_unique<TLine3DD>(p.ColorPr, SidePoint(side, l.xl2, l.yl2, d), SidePoint(side, l.xl2, l.yl2, top)));
    } else if (p.npr == ekCircle) {
      Items.push_back(std::make_unique<TCilindr>(p.ColorPr, side, Pnt{p.okr.XOC, p.okr.YOC}, p.okr.RO, d, thickness));
    } else if (p.npr == ekArc) {
      Pnt c = ArcCentre(p.dug), s = ArcStart(p.dug), e = ArcEnd(p.dug);
      // TDuga3D steps only upwards, so the angles must grow from a1 to a2: the ends are swapped by
      // the arc's direction flag, and 3 Pi / 2 to Pi / 2 becomes 3 Pi / 2 to 5 Pi / 2.
      if (!p.dug.ORN) std::swap(s, e);
      double a1 = DirectionAngle(c, s), a2 = DirectionAngle(c, e);
      if (a1 > a2) a2 += 2 * Pi;
      Items.push_back(
          std::make_unique<TDugaCilindra>(p.ColorPr, side, c, PointDistance(c, ArcStart(p.dug)), a1, a2, d, thickness));
    }
  }
}

void TPrizma::Affin3D(double, double, double, double fix, double fiy, double fiz) {
  Ffix = fix;
  Ffiy = fiy;
  Ffiz = fiz;
  for (auto& e : Items)
    e->Affin3D(fix, fiy, fiz);
}

void TPrizma::Draw(TOblBufer& out, int16_t t) const {
  for (const auto& e : Items)
    e->Draw(out, t);
}

void DrawPanelPrism(int32_t side, std::array<double, 3> origin, const TOblBufer& contour, double thickness, double ax,
                    double ay, double az, int32_t axisSelector, TOblBufer& target) {
  if (contour.Count() == 0) return;
  TDrvState& g = Drv();
  const double scale = g.TekMstb;
  TPanelPose& pose = PanelPose();
  for (double& o : origin)
    o *= scale;
  // The pose keeps these values after the return, unlike TekMstb and OutBufer, which are put back.
  pose.O = origin;
  pose.ax = ax;
  pose.ay = ay;
  pose.az = az;
  g.TekMstb = 1.0;
  TOblBufer* oldOut = g.OutBufer;
  g.OutBufer = &target;
  // The origin's coordinate along the extrusion. Side 2 with origin (100, 50, 0), thickness 16 and
  // scale 0.1 spans 5 to 6.6.
  double level = (side == 1 || side == 6 || side == 9)   ? origin[2]
                 : (side == 2 || side == 5 || side == 8) ? origin[1]
                                                         : origin[0];
  Primitiv first;
  contour.dai_lod(0, first);
  TPrizma prism(first.ColorPr, thickness * scale, level, side, contour);
  prism.Affin3D(0, 0, 0, axisSelector == 1 ? Pi / 2 : 0, 0, axisSelector == 2 ? Pi / 2 : 0);
  prism.Draw(target, 1);
  g.OutBufer = oldOut;
  g.TekMstb = scale;
}

} // namespace orv::druvok
