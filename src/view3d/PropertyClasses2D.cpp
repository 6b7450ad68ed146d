/*
 * Describes each editable number of a line, arc or circle as a constant descriptor: a caption, a
 * test for the element kinds it fits, a read function and a write function. The framework calls
 * Support first and then GetValue or SetValue, which forward to the stored functions. The writes
 * change the element's points directly and keep its other features where they can, so an arc holds
 * its swept angle when an end moves. The descriptors are local to this unit and are reached
 * through the public references and the ordered list at the end.
 */
#include "view3d/PropertyClasses2D.h"

#include <cmath>

#include "base/Localization.h"

namespace orv {

namespace {

constexpr double kTwoPi = 2 * M_PI;

using TSupportFn = bool (*)(T2DElement&);
using TGetFn = double (*)(T2DElement&);
using TSetFn = void (*)(T2DElement&, double);

// Holds plain function pointers, so a new property needs only a new constant and no new class. A
// descriptor without a read or a write function falls back to the framework's own GetValue or
// SetValue.
class TPropClass2D : public TObjectPropertyClassInfo {
public:
  TPropClass2D(const char* className, const TObjectPropertyClassInfo* parent, const char* caption, TSupportFn support,
               TGetFn get = nullptr, TSetFn set = nullptr)
      : TObjectPropertyClassInfo(className, parent), FCaption(caption), FSupport(support), FGet(get), FSet(set) {}

  // The caption is translated on each call and not in the constructor, which runs during static
  // initialisation.
  std::string GetName() const override { return FCaption ? TranslateStr(FCaption) : std::string(); }
  bool Support(TPropObjectRef obj) const override {
    T2DElement* e = obj.As<T2DElement>();
    return e && FSupport(*e);
  }
  TPropValue GetValue(TPropObjectRef obj) const override {
    if (!FGet) return TObjectPropertyClassInfo::GetValue(obj);
    return FGet(obj.Cast<T2DElement>());
  }
  void SetValue(TPropObjectRef obj, const TPropValue& value) const override {
    if (!FSet) return TObjectPropertyClassInfo::SetValue(obj, value);
    FSet(obj.Cast<T2DElement>(), PropToFloat(value));
  }

private:
  const char* FCaption;
  TSupportFn FSupport;
  TGetFn FGet;
  TSetFn FSet;
};

template <class T> bool Is(T2DElement& e) {
  return dynamic_cast<T*>(&e) != nullptr;
}
bool IsLineOrArc(T2DElement& e) {
  return Is<T2DLine>(e) || Is<T2DArc>(e);
}
bool IsArcOrCircle(T2DElement& e) {
  return Is<T2DArc>(e) || Is<T2DCircle>(e);
}
bool IsAny(T2DElement&) {
  return true;
}

// The end point of a line or an arc (Pos1 or Pos2).
T2DPoint& EndPoint(T2DElement& e, bool second) {
  if (auto* l = dynamic_cast<T2DLine*>(&e)) return second ? l->Pos2 : l->Pos1;
  if (auto* a = dynamic_cast<T2DArc*>(&e)) return second ? a->Pos2 : a->Pos1;
  throw EInvalidCast();
}
// Sets one coordinate of an end; an arc keeps its swept angle and finds its
// centre again.
void SetEndCoord(T2DElement& e, bool second, bool y, double value) {
  // The swept angle must be read before the end moves, because it is computed from the points;
  // afterwards CalcCenter uses the old angle to place the centre for the new chord.
  auto* arc = dynamic_cast<T2DArc*>(&e);
  double sweep = arc ? arc->ArcAngle() : 0;
  T2DPoint& p = EndPoint(e, second);
  (y ? p.y : p.x) = value;
  if (arc) arc->CalcCenter(sweep);
}

T2DPoint& CenterOf(T2DElement& e) {
  if (auto* a = dynamic_cast<T2DArc*>(&e)) return a->Center;
  if (auto* c = dynamic_cast<T2DCircle*>(&e)) return c->Center;
  throw EInvalidCast();
}
void SetCenterCoord(T2DElement& e, bool y, double value) {
  if (auto* a = dynamic_cast<T2DArc*>(&e)) {
    // An arc moves as a whole by the difference, so its ends follow the centre: from x 10 to x 25
    // the arc shifts by 15. A circle has no end points, so below only its centre is written.
    double d = value - (y ? a->Center.y : a->Center.x);
    a->Move(y ? T2DPoint{0, d} : T2DPoint{d, 0});
    return;
  }
  T2DPoint& c = CenterOf(e);
  (y ? c.y : c.x) = value;
}

T2DPoint PointAt(const T2DPoint& from, double dist, double angle) {
  return {from.x + dist * std::cos(angle), from.y + dist * std::sin(angle)};
}

void SetLength(T2DElement& e, double value) {
  // A length near zero would collapse the element and lose its direction, so it is ignored.
  if (std::fabs(value) < 0.001) return;
  if (auto* l = dynamic_cast<T2DLine*>(&e)) {
    // The start stays and the end moves along the present angle; a negative length puts the end on
    // the opposite side of the start.
    l->Pos2 = PointAt(l->Pos1, value, l->LineAngle());
  } else if (auto* a = dynamic_cast<T2DArc*>(&e)) {
    double r = a->ArcRadius();
    // Arc length divided by radius is the swept angle, reduced to one turn. With radius 10, a
    // length of 80 gives 8 rad, which becomes about 1.717, and a length of -10 gives -1, which
    // becomes about 5.283.
    double sweep = std::fmod(value / r, kTwoPi);
    if (sweep < 0) sweep += kTwoPi;
    // The sweep runs from Pos1 in the arc's own direction: the angle grows when ArcDir is set and
    // falls otherwise.
    double end = a->ArcDir ? a->Pos1Angle() + sweep : a->Pos1Angle() - sweep;
    a->Pos2 = PointOnCircle2D(a->Center, r, end);
  } else if (auto* c = dynamic_cast<T2DCircle*>(&e)) {
    c->CirRadius = std::fabs(value / kTwoPi);
  }
}

double LineAngleDeg(T2DElement& e) {
  auto& l = dynamic_cast<T2DLine&>(e);
  double a = l.LineAngle() * 180 / M_PI;
  // Brings the angle into the range from 0 up to 360: -90 is shown as 270, and 450 would be shown
  // as 90.
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360;
  return a;
}

// Has no caption and no read or write function; it only serves as the common parent of the four
// end coordinates and is left out of the registration list.
const TPropClass2D kPos2D{"TPos2DProp", &CustomObjectPropertyClass, nullptr, IsLineOrArc};
const TPropClass2D kX1{"TLine2DPropX1",
                       &kPos2D,
                       "Х начала",
                       IsLineOrArc,
                       [](T2DElement& e) { return EndPoint(e, false).x; },
                       [](T2DElement& e, double v) { SetEndCoord(e, false, false, v); }};
const TPropClass2D kY1{"TLine2DPropY1",
                       &kPos2D,
                       "Y начала",
                       IsLineOrArc,
                       [](T2DElement& e) { return EndPoint(e, false).y; },
                       [](T2DElement& e, double v) { SetEndCoord(e, false, true, v); }};
const TPropClass2D kX2{"TLine2DPropX2",
                       &kPos2D,
                       "Х конца",
                       IsLineOrArc,
                       [](T2DElement& e) { return EndPoint(e, true).x; },
                       [](T2DElement& e, double v) { SetEndCoord(e, true, false, v); }};
const TPropClass2D kY2{"TLine2DPropY2",
                       &kPos2D,
                       "Y конца",
                       IsLineOrArc,
                       [](T2DElement& e) { return EndPoint(e, true).y; },
                       [](T2DElement& e, double v) { SetEndCoord(e, true, true, v); }};
const TPropClass2D kCX{"TCenter2DPropX",
                       &CustomObjectPropertyClass,
                       "Х центра",
                       IsArcOrCircle,
                       [](T2DElement& e) { return CenterOf(e).x; },
                       [](T2DElement& e, double v) { SetCenterCoord(e, false, v); }};
const TPropClass2D kCY{"TCenter2DPropY",
                       &CustomObjectPropertyClass,
                       "Y центра",
                       IsArcOrCircle,
                       [](T2DElement& e) { return CenterOf(e).y; },
                       [](T2DElement& e, double v) { SetCenterCoord(e, true, v); }};
const TPropClass2D kRadius{"TRadius2DProp",
                           &CustomObjectPropertyClass,
                           "Радиус",
                           Is<T2DArc>,
                           [](T2DElement& e) { return dynamic_cast<T2DArc&>(e).ArcRadius(); },
                           [](T2DElement& e, double v) {
                             // A zero or negative radius would put both ends on the centre or
                             // mirror them through it, so it is ignored.
                             if (v <= 1e-10) return;
                             auto& a = dynamic_cast<T2DArc&>(e);
                             // Both angles are taken before either end moves; then the ends slide
                             // along their rays from the centre, so centre and swept angle stay.
                             double a1 = a.Pos1Angle(), a2 = a.Pos2Angle();
                             a.Pos1 = PointOnCircle2D(a.Center, v, a1);
                             a.Pos2 = PointOnCircle2D(a.Center, v, a2);
                           }};
const TPropClass2D kDiameter{"TDiameter2DProp",
                             &CustomObjectPropertyClass,
                             "Диаметр",
                             Is<T2DCircle>,
                             [](T2DElement& e) { return 2 * dynamic_cast<T2DCircle&>(e).CirRadius; },
                             [](T2DElement& e, double v) { dynamic_cast<T2DCircle&>(e).CirRadius = v * 0.5; }};
const TPropClass2D kLength{
    "TLength2DProp", &CustomObjectPropertyClass, "Длина", IsAny, [](T2DElement& e) { return e.ObjLength(); },
    SetLength};
const TPropClass2D kAngle{
    "TLine2DAngle", &CustomObjectPropertyClass, "Угол", Is<T2DLine>, LineAngleDeg, [](T2DElement& e, double v) {
      auto& l = dynamic_cast<T2DLine&>(e);
      // The old length is an argument, so it is computed before Pos2 is overwritten. The line
      // turns about Pos1: length 10 at 90 degrees puts the end 10 above the start.
      l.Pos2 = PointAt(l.Pos1, l.ObjLength(), v * M_PI / 180);
    }};

} // namespace

const TObjectPropertyClassInfo& Pos2DPropClass = kPos2D;
const TObjectPropertyClassInfo& Line2DPropX1Class = kX1;
const TObjectPropertyClassInfo& Line2DPropY1Class = kY1;
const TObjectPropertyClassInfo& Line2DPropX2Class = kX2;
const TObjectPropertyClassInfo& Line2DPropY2Class = kY2;
const TObjectPropertyClassInfo& Center2DPropXClass = kCX;
const TObjectPropertyClassInfo& Center2DPropYClass = kCY;
const TObjectPropertyClassInfo& Radius2DPropClass = kRadius;
const TObjectPropertyClassInfo& Diameter2DPropClass = kDiameter;
const TObjectPropertyClassInfo& Length2DPropClass = kLength;
const TObjectPropertyClassInfo& Line2DAngleClass = kAngle;

const std::vector<TObjectPropertyClass>& ContourElementPropertyClasses() {
  // Built on the first call and shared afterwards; it stores pointers to the static descriptors
  // and owns nothing.
  static const std::vector<TObjectPropertyClass> list{&kX1, &kY1,     &kX2,       &kY2,     &kCX,
                                                      &kCY, &kRadius, &kDiameter, &kLength, &kAngle};
  return list;
}

void RegisterContourElementProperties(TRegisteredPropertiesList& list) {
  for (TObjectPropertyClass cls : ContourElementPropertyClasses())
    list.RegisterProperty(cls);
}

} // namespace orv
