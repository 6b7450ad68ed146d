#include "dimensions/RazmEditUgl.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr double TwoPi = 2 * M_PI;

double Norm(double a) {
  a = std::fmod(a, TwoPi);
  return a < 0 ? a + TwoPi : a;
}

double Dir(const Pnt& c, const Pnt& p) {
  return Norm(std::atan2(p.yp - c.yp, p.xp - c.xp));
}

Pnt At(const Pnt& c, double r, double a) {
  return {c.xp + r * std::cos(a), c.yp + r * std::sin(a)};
}

// The distance of P from the whole line of L.
double LineDistance(const Pnt& P, const LIN& L) {
  const double dx = L.xl2 - L.xl1, dy = L.yl2 - L.yl1;
  const double len = std::hypot(dx, dy);
  if (len < 1e-12) return RasstPnt(P, L.pl1());
  return std::fabs((P.xp - L.xl1) * dy - (P.yp - L.yl1) * dx) / len;
}

} // namespace

TUglArc UglRazmerArc(const Pnt& Vertex, const LIN& Vyn1, const LIN& Vyn2, const Pnt& P2, bool Small, uint8_t ArrowType,
                     double Scale) {
  TUglArc r;
  const double radius = RasstPnt(Vertex, P2);
  std::array<double, 4> a{};
  int n = 0;
  for (const LIN* l : {&Vyn1, &Vyn2}) {
    const double d = std::atan2(l->yl2 - l->yl1, l->xl2 - l->xl1);
    a[n++] = Norm(d);
    a[n++] = Norm(d + M_PI);
  }
  std::sort(a.begin(), a.end());
  const double p = Dir(Vertex, P2);
  double from = a[3], to = a[0];
  if (!(p <= a[0] || p >= a[3]))
    for (int i = 0; i < 3; ++i)
      if (p >= a[i] && p <= a[i + 1]) {
        from = a[i], to = a[i + 1];
        break;
      }
  // Counter-clockwise sweep from "from" to "to", and the other way round.
  const double ccw = Norm(to - from);
  const double cw = TwoPi - ccw;
  const bool takeCcw = Small ? ccw <= cw : ccw > cw;
  r.D.SetPl3(Vertex);
  r.D.ORN = takeCcw ? 1 : 0;
  r.D.SetPl1(At(Vertex, radius, from));
  r.D.SetPl2(At(Vertex, radius, to));
  r.Sweep = takeCcw ? ccw : cw;
  r.Swapped = LineDistance(r.D.pl1(), Vyn2) < 0.001;
  const double chord = RasstPnt(r.D.pl1(), r.D.pl2());
  r.ArrowType = ArrowType == 1 && r.Sweep < M_PI && chord < 14 / Scale ? 2 : ArrowType;
  return r;
}

double UglTextAngle(const Pnt& Centre, const Pnt& P, bool& Forbidden) {
  double deg = std::round(Dir(Centre, P) * 180 / M_PI + 90);
  if (deg > 90 && deg < 180) deg += 180;
  if (deg >= 180 && deg <= 270) deg -= 180;
  Forbidden = deg > 270 && deg < 300;
  return deg * M_PI / 180;
}

} // namespace orv
