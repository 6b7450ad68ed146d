#include "dimensions/RazmEditRad.h"

#include <cmath>

#include "draw2d/geom.h"

namespace orv {

namespace {

Pnt OnCircle(const Pnt& Centre, double Radius, const Pnt& Towards) {
  const double a = std::atan2(Towards.yp - Centre.yp, Towards.xp - Centre.xp);
  return {Centre.xp + Radius * std::cos(a), Centre.yp + Radius * std::sin(a)};
}

} // namespace

Pnt RotateRadTarget(const Pnt& Centre, double Radius, const DUGA* Arc, const Pnt& Cursor, const Pnt& Previous) {
  if (RasstPnt(Centre, Cursor) < 1e-12) return Previous;
  const Pnt p = OnCircle(Centre, Radius, Cursor);
  if (Arc && !PntNaDug(p, *Arc)) return Previous;
  return p;
}

Pnt RotateDiamTarget(const Pnt& Centre, const Pnt& Base, const Pnt& Cursor, double& Angle) {
  Angle = 0;
  if (RasstPnt(Centre, Cursor) < 1e-12) return Base;
  const Pnt p = OnCircle(Centre, RasstPnt(Centre, Base), Cursor);
  Angle = std::atan2(p.yp - Centre.yp, p.xp - Centre.xp) - std::atan2(Base.yp - Centre.yp, Base.xp - Centre.xp);
  return p;
}

TRadLeader RadLeaderLines(const Pnt& Start, const Pnt& Far, int32_t Kind, double TextWidth, double Scale) {
  TRadLeader r;
  const double e = RasstPnt(Start, Far);
  const double a = std::atan2(Far.yp - Start.yp, Far.xp - Start.xp);
  const double t = e / 3;
  if (Kind == 3 || t + TextWidth > e) {
    r.Lines.push_back(LIN::Of(Start, Far));
    return r;
  }
  r.Jogged = true;
  const Pnt third{Start.xp + t * std::cos(a), Start.yp + t * std::sin(a)};
  const double jog = 5 / Scale;
  const Pnt jogEnd{third.xp + jog * std::cos(a + M_PI / 2), third.yp + jog * std::sin(a + M_PI / 2)};
  const Pnt end{jogEnd.xp + 2 * t * std::cos(a), jogEnd.yp + 2 * t * std::sin(a)};
  r.Lines = {LIN::Of(Start, third), LIN::Of(third, jogEnd), LIN::Of(jogEnd, end)};
  const Pnt textStart{end.xp - TextWidth * std::cos(a), end.yp - TextWidth * std::sin(a)};
  r.TextBase = LIN::Of(textStart, end);
  return r;
}

} // namespace orv
