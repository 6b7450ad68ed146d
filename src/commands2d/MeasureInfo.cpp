/*
 * Turns one or two picked records into labelled text values for a window. Compute branches on the
 * kind and keeps the fields in the order it adds them; Value then finds a result by its whole
 * label. An unknown kind leaves caption and fields empty.
 */
#include "commands2d/MeasureInfo.h"

#include <algorithm>
#include <numbers>

#include "base/Localization.h"
#include "draw2d/geom.h"
#include "draw2d/gprdat.Helpers.h"

namespace orv {

namespace {

constexpr double MeasureEps = 1e-7;
constexpr double Pi = std::numbers::pi;

double Degrees(double radians) {
  return radians * 180 / Pi;
}

// The direction angle of a segment, 0 to 360 degrees.
double SegmentAngle(const LIN& l) {
  return Degrees(UglPnt(l.pl1(), l.pl2()));
}

} // namespace

TMeasureInfo TMeasureInfo::Compute(uint8_t kind, const Primitiv& element, const Primitiv& element1) {
  // Stands first so that the tolerance is in force for the geometry calls below.
  TGprGuard<double> eps(Gpr().EpsRawn, MeasureEps);
  TMeasureInfo info;
  info.Kind = kind;
  auto add = [&](const char* label, double value) { info.Fields.push_back({label, ChisloToStr(value)}); };
  switch (kind) {
  case 1: {
    const Pnt p1 = element.L.pl1(), p2 = element.L.pl2();
    info.Caption = TranslateStr("Расположение точек");
    info.Panel = 1;
    add("L= ", RasstPnt(p1, p2));
    add("Fi= ", Degrees(UglPnt(p1, p2)));
    add("Dx= ", p2.xp - p1.xp);
    add("Dy= ", p2.yp - p1.yp);
    break;
  }
  case 2: {
    // Taking off a half turn still leaves one of the two angles between the lines, so the pick
    // order does not matter: 350 and 20 give 330, then 150; 20 and 350 give -330, then 30. Both
    // show 30 and 150.
    double b = SegmentAngle(element.L) - SegmentAngle(element1.L);
    if (b < 0) b += 360;
    if (b > 180) b -= 180;
    info.Caption = TranslateStr("Угол между отрезками");
    info.Panel = 2;
    add("Fi1= ", std::min(b, 180 - b));
    add("Fi2= ", std::max(b, 180 - b));
    break;
  }
  case 3: {
    const bool arc = element.npr == KindDug;
    info.Caption = TranslateStr(arc ? "Радиус дуги" : "Радиус окружности");
    info.Panel = 3;
    add("R= ", arc ? RasstPnt(element.D.pl3(), element.D.pl1()) : element.O.RO);
    break;
  }
  case 22: {
    const double fi1 = SegmentAngle(element.L);
    double fi2 = fi1 + 180;
    // A direction of 200 turns into 380, then 20; exactly 360 stays 360.
    if (fi2 > 360) fi2 -= 360;
    info.Caption = TranslateStr("Угол наклона отрезка");
    info.Panel = 2;
    add("Fi1= ", fi1);
    add("Fi2= ", fi2);
    break;
  }
  default: break;
  }
  return info;
}

std::string TMeasureInfo::Value(const std::string& label) const {
  for (const TMeasureField& f : Fields)
    if (f.Label == label) return f.Value;
  return {};
}

} // namespace orv
