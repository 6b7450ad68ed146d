/*
 * Gives the elements of a 2D drawing their editable properties, as a table of static objects that
 * each join a caption, a support test, a getter and a setter. A read takes its value from the
 * element it is handed, while a write is redirected by PropertySourceElement to the element that
 * one was derived from, which is then touched. Getters and setters cast without checking, so they
 * count on the support test that TDrawPropClass runs before them. Angles are stored in radians and
 * shown in degrees, except for the one row that shows radians. The table reaches the property
 * registry through DrawingElementPropertyClasses, once per process when
 * RegisterPropertyClasses2DDrawing is used.
 */
#include "doc2d/PropertyClasses2D.Drawing.h"

#include <algorithm>

#include <cmath>
#include <numbers>
#include <typeinfo>

#include "base/Draw2DState.h"
#include "base/Localization.h"
#include "doc2d/PropertyClasses2D.Drawing.Geometry.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/gprdat.Helpers.h"
#include "platform/CodePages.h"

namespace orv {

namespace {

using namespace drawprops;

constexpr double kPi = std::numbers::pi;
// Multiplying by this turns degrees into radians, dividing turns radians into degrees: 90 *
// kDegToRad is about 1.5708.
constexpr double kDegToRad = kPi / 180;
// Drawing radii at or below this are refused.
constexpr double kMinRadius = 1e-10;

using TSupportFn = bool (*)(TElement&);
using TGetFn = TPropValue (*)(TElement&);
using TSetFn = void (*)(TElement&, const TPropValue&);

// One drawing-element property class: its caption, the elements it applies
// to, the read of the element given and the write of the source element.
class TDrawPropClass : public TObjectPropertyClassInfo {
public:
  // The caption and the function pointers are stored as given, not copied, so the caption must
  // outlive the object; the table below passes string literals and captureless lambdas.
  TDrawPropClass(const char* className, const char* caption, TSupportFn support, TGetFn get, TSetFn set)
      : TObjectPropertyClassInfo(className, &CustomObjectPropertyClass), FCaption(caption), FSupport(support),
        FGet(get), FSet(set) {}

  // Translated anew on each call, so nothing here keeps a caption from an earlier language.
  std::string GetName() const override { return TranslateStr(FCaption); }
  // An object that is not a drawing element gives a null pointer and so false, without an
  // exception.
  bool Support(TPropObjectRef obj) const override {
    TElement* e = obj.As<TElement>();
    return e && FSupport(*e);
  }
  TPropValue GetValue(TPropObjectRef obj) const override {
    TElement& e = obj.Cast<TElement>();
    // The getters dereference the result of a dynamic_cast without a null check; this test keeps
    // an unsupported class from reaching them.
    if (!FSupport(e)) throw EInvalidCast();
    return FGet(e);
  }
  void SetValue(TPropObjectRef obj, const TPropValue& value) const override {
    TElement& e = obj.Cast<TElement>();
    if (!FSupport(e)) throw EInvalidCast();
    // The support test ran on the element given, yet the setter gets the source. That holds
    // because PropertySourceElement returns only an element of the same class, and the support
    // tests look at nothing but the class.
    TElement& target = PropertySourceElement(e);
    FSet(target, value);
    // Runs after each setter that returns normally, even one that refused the value or ignores
    // writes.
    target.Touch();
  }

private:
  const char* FCaption;
  TSupportFn FSupport;
  TGetFn FGet;
  TSetFn FSet;
};

// Null when the element is of another class; classes derived from T match as well.
template <class T> T* As(TElement& e) {
  return dynamic_cast<T*>(&e);
}
// True when the element is of at least one of the listed classes. An instance such as Is<TLin,
// TDug> has the signature of TSupportFn and goes into the table as it is.
template <class... T> bool Is(TElement& e) {
  return ((dynamic_cast<T*>(&e) != nullptr) || ...);
}

// Getters return either this formatted text or the plain number of Dbl. One property may use both:
// the Y start of a line is a number, that of a text line a string.
TPropValue Text(double x) {
  return TPropValue{ChisloToStr(x)};
}
TPropValue Dbl(double x) {
  return TPropValue{x};
}
double Num(const TPropValue& v) {
  return PropToFloat(v);
}
// A number written into a 16-bit field (wrapping as the field does).
int16_t Small(const TPropValue& v) {
  return static_cast<int16_t>(PropToInt(v));
}
// Wraps modulo 65536 like the unsigned field it fills: -1 is stored as 65535 and 65536 as 0.
uint16_t Word(const TPropValue& v) {
  return static_cast<uint16_t>(PropToInt(v));
}

// The first line of a text block: the first element of its inner layer,
// when it is a text line.
TText* FirstLine(TElement& e) {
  // The tests run from left to right, so a null inner layer is never asked for its count, and an
  // empty one never for its first element.
  auto* block = As<TBlokTxt>(e);
  if (!block || !block->Structur || block->Structur->Count() == 0) return nullptr;
  return dynamic_cast<TText*>(block->Structur->Items(0));
}
// The text line itself, or the first line of a text block.
TText* TextOrFirstLine(TElement& e) {
  if (auto* t = As<TText>(e)) return t;
  return FirstLine(e);
}
// A write to a text block's first line tells the block's inner layer.
void FirstLineChanged(TElement& e) {
  // For a plain text line the cast gives null and nothing happens, so SetLineField can call this
  // for both kinds of element.
  if (auto* block = As<TBlokTxt>(e); block && block->Structur && block->Structur->Count() > 0)
    block->Structur->ElementChanged(0);
}

// ---- Arcs ----

// Rebuilds the arc through its (changed) start, its current middle point
// and its (changed) end; three points on one line leave it as it was.
void RebuildArc(TDug& arc, const Pnt& start, const Pnt& end) {
  // Taken from the arc while it still has its old ends. With ends (0,0) and (2,0) and middle
  // (1,1), moving the end to (4,0) gives the circle through (0,0), (1,1) and (4,0): the centre
  // goes from (1,0) to (2,-1) and the radius from 1 to about 2.236.
  const Pnt middle = ArcMiddle(arc.Tdu);
  // The fit works on a copy, so a failed one cannot leave the arc half changed.
  DUGA d = arc.Tdu;
  if (ArcThroughPoints(start, middle, end, d)) arc.Tdu = d;
}
// Changes one coordinate of one end, in copies of both ends. The arc itself must stay untouched
// until RebuildArc has read its old middle point.
void SetArcEnd(TDug& arc, bool second, bool y, double value) {
  Pnt start = arc.Tdu.pl1(), end = arc.Tdu.pl2();
  Pnt& p = second ? end : start;
  (y ? p.yp : p.xp) = value;
  RebuildArc(arc, start, end);
}
// The radius is not read from a field but measured from the centre, pl3, to the start point, pl1.
double ArcRadius(const DUGA& d) {
  return Distance(d.pl1(), d.pl3());
}

// ---- Rows 1 to 3: names, values, numbers ----

TPropValue GetName(TElement& e) {
  // Blocks have a title of their own; the support test leaves TRazmer as the only other class, so
  // the second cast cannot be null.
  if (auto* b = As<TBlock>(e)) return b->zagolowok;
  return As<TRazmer>(e)->FullImjRz();
}
void SetName(TElement& e, const TPropValue& v) {
  // Only a block takes a new name. For a TRazmer the write has no effect, as its name comes from
  // FullImjRz.
  if (auto* b = As<TBlock>(e)) b->zagolowok = PropToStr(v);
}

// ---- Rows 4 to 9: points ----

TPropValue GetXStart(TElement& e) {
  // Tries the classes in turn. The last cast is unchecked because the support test admits just
  // these four, so a class added to the table row needs a branch here too.
  if (auto* l = As<TLin>(e)) return Dbl(l->Tli.xl1);
  if (auto* a = As<TDug>(e)) return Dbl(a->Tdu.XD1);
  if (auto* t = As<TText>(e)) return Dbl(t->Tte.tp.xp);
  return Dbl(As<TBlokTxt>(e)->Tp.xp);
}
TPropValue GetYStart(TElement& e) {
  if (auto* l = As<TLin>(e)) return Dbl(l->Tli.yl1);
  if (auto* a = As<TDug>(e)) return Dbl(a->Tdu.YD1);
  if (auto* t = As<TText>(e)) return Text(t->Tte.tp.yp);
  return Text(As<TBlokTxt>(e)->Tp.yp);
}
// Shared by the X and Y rows, with y choosing the coordinate. The other coordinate and the far end
// of a line stay, so its length and angle change with the start.
void SetStart(TElement& e, bool y, double v) {
  if (auto* l = As<TLin>(e)) {
    (y ? l->Tli.yl1 : l->Tli.xl1) = v;
  } else if (auto* a = As<TDug>(e)) {
    // An arc cannot take the coordinate directly: one moved end would no longer lie on the circle
    // around the stored centre. SetArcEnd refits the centre as well.
    SetArcEnd(*a, false, y, v);
  } else if (auto* t = As<TText>(e)) {
    (y ? t->Tte.tp.yp : t->Tte.tp.xp) = v;
  } else if (auto* b = As<TBlokTxt>(e)) {
    (y ? b->Tp.yp : b->Tp.xp) = v;
  }
}

TPropValue GetXEnd(TElement& e) {
  if (auto* l = As<TLin>(e)) return Dbl(l->Tli.xl2);
  if (auto* a = As<TDug>(e)) return Dbl(a->Tdu.XD2);
  return Text(As<TText>(e)->Tte.tk.xp);
}
TPropValue GetYEnd(TElement& e) {
  if (auto* l = As<TLin>(e)) return Dbl(l->Tli.yl2);
  if (auto* a = As<TDug>(e)) return Dbl(a->Tdu.YD2);
  return Text(As<TText>(e)->Tte.tk.yp);
}
// The counterpart of SetStart for the second point. Text blocks have no branch because the end
// rows do not support them.
void SetEnd(TElement& e, bool y, double v) {
  if (auto* l = As<TLin>(e)) {
    (y ? l->Tli.yl2 : l->Tli.xl2) = v;
  } else if (auto* a = As<TDug>(e)) {
    SetArcEnd(*a, true, y, v);
  } else if (auto* t = As<TText>(e)) {
    (y ? t->Tte.tk.yp : t->Tte.tk.xp) = v;
  }
}

TPropValue GetCenter(TElement& e, bool y) {
  if (auto* o = As<TOkr>(e)) return Text(y ? o->TOk.YOC : o->TOk.XOC);
  const DUGA& d = As<TDug>(e)->Tdu;
  return Text(y ? d.YDC : d.XDC);
}
// A circle needs only its centre changed, since its radius is a separate field. An arc is stored
// as three points and has to be moved as a whole.
void SetCenter(TElement& e, bool y, double v) {
  if (auto* o = As<TOkr>(e)) {
    (y ? o->TOk.YOC : o->TOk.XOC) = v;
  } else if (auto* a = As<TDug>(e)) {
    DUGA& d = a->Tdu;
    // Both ends and the centre shift by the same amount, which keeps radius and sweep. Moving the
    // centre from 10 to 15 adds 5 to each of the three coordinates.
    const double delta = v - (y ? d.YDC : d.XDC);
    (y ? d.YD1 : d.XD1) += delta;
    (y ? d.YD2 : d.XD2) += delta;
    (y ? d.YDC : d.XDC) += delta;
  }
}

// ---- Rows 10 to 13: length, angle, radius, diameter ----

TPropValue GetLength(TElement& e) {
  if (auto* l = As<TLin>(e)) return Text(Distance(l->Tli.pl1(), l->Tli.pl2()));
  const DUGA& d = As<TDug>(e)->Tdu;
  // Arc length is radius times sweep in radians: radius 100 and a quarter turn give about 157.08.
  return Text(ArcRadius(d) * ArcSweep(d));
}
// The start point stays and the end point moves. For an arc the centre and radius stay too, so
// only the sweep changes.
void SetLength(TElement& e, const TPropValue& v) {
  const double value = Num(v);
  if (auto* l = As<TLin>(e)) {
    Pnt end = l->Tli.pl2();
    MoveToDistance(l->Tli.pl1(), end, value);
    l->Tli.SetPl2(end);
  } else if (auto* a = As<TDug>(e)) {
    DUGA& d = a->Tdu;
    const double r = ArcRadius(d);
    // An arc without radius has no sweep to give it.
    if (!(r > kMinRadius)) return;
    // Lengths beyond a full circle wrap round: with radius 100, 700 is 7 radians and leaves about
    // 0.717. fmod keeps the sign of its first operand, so -100 gives -1, which the next line turns
    // into about 5.283. An exact full turn becomes a sweep of 0.
    double sweep = std::fmod(value / r, 2 * kPi);
    if (sweep < 0) sweep += 2 * kPi;
    // The new end is found by turning from the start's direction about the centre. ORN tells the
    // side: nonzero adds the sweep to the angle, zero subtracts it.
    const double start = Direction(d.pl3(), d.pl1());
    d.SetPl2(PointAt(d.pl3(), d.ORN != 0 ? start + sweep : start - sweep, r));
  }
}

// One row, two meanings: the direction from start to end for a line, the sweep for an arc, both in
// degrees.
TPropValue GetAngle(TElement& e) {
  if (auto* l = As<TLin>(e)) return Text(Direction(l->Tli.pl1(), l->Tli.pl2()) / kDegToRad);
  return Text(ArcSweep(As<TDug>(e)->Tdu) / kDegToRad);
}
void SetAngle(TElement& e, const TPropValue& v) {
  auto* l = As<TLin>(e);
  // The row also supports arcs, but only lines can be written; an arc keeps its sweep.
  if (!l) return;
  // Measured before the end moves, so the line turns about its start with its length unchanged.
  const double length = Distance(l->Tli.pl1(), l->Tli.pl2());
  l->Tli.SetPl2(PointAt(l->Tli.pl1(), Num(v) * kDegToRad, length));
}

void SetRadius(TElement& e, const TPropValue& v) {
  const double r = Num(v);
  // Written as a negation so that NaN is refused along with zero, negative and tiny values.
  if (!(r > kMinRadius)) return;
  DUGA& d = As<TDug>(e)->Tdu;
  const Pnt c = d.pl3();
  // Each end slides along its own ray from the centre, so the directions and the sweep stay. Both
  // ends must move, or they would lie at different distances from the centre.
  d.SetPl1(PointAt(c, Direction(c, d.pl1()), r));
  d.SetPl2(PointAt(c, Direction(c, d.pl2()), r));
}

// ---- Rows 14 to 18: splines ----

TSplain& Spline(TElement& e) {
  // Dereferences without a check, like Hatch and TextLine below; valid only after the row's
  // support test has passed.
  return *As<TSplain>(e);
}
void SetPointCount(TElement& e, const TPropValue& v) {
  // The point arrays hold 50 points; the drawing of the spline reads as
  // many as the count says.
  double x = 0;
  // Text that does not give a number from 0 to the maximum leaves the count as it was.
  if (!StrToChislo(PropToStr(v), x, 0, SplinePointCountMax)) return;
  Spline(e).countspl = static_cast<uint16_t>(std::lround(x));
}

// ---- Rows 21 to 23: hatches ----

TStrih& Hatch(TElement& e) {
  return *As<TStrih>(e);
}
// A step that StrToChislo does not accept within the limits is dropped and the hatch keeps its old
// one.
void SetHatchStep(TElement& e, const TPropValue& v) {
  double x = 0;
  if (StrToChislo(PropToStr(v), x, ShtrihStepMin, ShtrihStepMax)) Hatch(e).steps = x;
}
void SetHatchAngle(TElement& e, const TPropValue& v) {
  double x = 0;
  // The field holds whole degrees. In the default rounding mode nearbyint takes halves to the even
  // number: 22.5 becomes 22 and 23.5 becomes 24.
  if (StrToChislo(PropToStr(v), x, ShtrihAngleMin, ShtrihAngleMax))
    Hatch(e).naks = static_cast<int16_t>(std::nearbyint(x));
}

// ---- Rows 24 to 31: texts and text blocks ----

// A field of the text line or of the text block's first line; Null for a
// block without lines.
template <class F> TPropValue GetLineField(TElement& e, F field) {
  TText* t = TextOrFirstLine(e);
  if (!t) return PropNull;
  return field(t->Tte);
}
// The callback edits the line in place, and the block is told only afterwards, when the new value
// is already there. A block without a first text line is left alone.
template <class F> void SetLineField(TElement& e, F field) {
  TText* t = TextOrFirstLine(e);
  if (!t) return;
  field(t->Tte);
  FirstLineChanged(e);
}

TText& TextLine(TElement& e) {
  return *As<TText>(e);
}

// ---- Rows 32 and 33: line type and colour ----

TPropValue GetColor(TElement& e) {
  // The conversion keeps the bits, so a colour with its top bit set shows as a negative number and
  // SetColor turns it back into the same colour.
  return static_cast<int32_t>(e.ColorEl.Color);
}
void SetColor(TElement& e, const TPropValue& v) {
  e.ColorEl.Color = static_cast<uint32_t>(PropToInt(v));
}

// Serves both as the support test of the colour row and as the guard in SetLineType.
bool SupportColor(TElement& e) {
  return Is<TLin, TOkr, TDug, TText, TSplain>(e);
}

void SetLineType(TElement& e, const TPropValue& v) {
  // The property counts line types from 0 and the element from 1, so choice 0 is stored as 1.
  // Widening to 64 bits first keeps the addition from overflowing at the largest 32-bit value.
  const int64_t lineType = int64_t{PropToInt(v)} + 1;
  e.tipl = static_cast<uint16_t>(lineType);
  // The element takes the default colour of its new line type.
  const auto& colors = Draw2D().LineTypeColors;
  if (SupportColor(e) && lineType >= 0 && lineType < static_cast<int64_t>(colors.size()))
    e.ColorEl.Color = colors[static_cast<size_t>(lineType)].Color;
}

// ---- The table ----

const TDrawPropClass kName{"TObj2DNameProperty", "Наименование", Is<TBlock, TRazmer>, GetName, SetName};
const TDrawPropClass kValue{"TObj2DValueProperty", "Значение", Is<TRazmer>,
                            [](TElement& e) { return Dbl(As<TRazmer>(e)->Zna); },
                            [](TElement& e, const TPropValue& v) { As<TRazmer>(e)->Zna = Num(v); }};
// Read-only: the setter drops the value.
const TDrawPropClass kNumber{"TObj2DNumberProperty", "Номер", Is<TSpecznak>,
                             [](TElement& e) { return Text(As<TSpecznak>(e)->nomspc); },
                             [](TElement&, const TPropValue&) {}};
const TDrawPropClass kXStart{"TObj2DPositionXStartProperty", "X начала", Is<TLin, TDug, TText, TBlokTxt>, GetXStart,
                             [](TElement& e, const TPropValue& v) { SetStart(e, false, Num(v)); }};
const TDrawPropClass kYStart{"TObj2DPositionYStartProperty", "Y начала", Is<TLin, TDug, TText, TBlokTxt>, GetYStart,
                             [](TElement& e, const TPropValue& v) { SetStart(e, true, Num(v)); }};
const TDrawPropClass kXEnd{"TObj2DPositionXEndProperty", "X конца", Is<TLin, TDug, TText>, GetXEnd,
                           [](TElement& e, const TPropValue& v) { SetEnd(e, false, Num(v)); }};
const TDrawPropClass kYEnd{"TObj2DPositionYEndProperty", "Y конца", Is<TLin, TDug, TText>, GetYEnd,
                           [](TElement& e, const TPropValue& v) { SetEnd(e, true, Num(v)); }};
// The X and Y rows share GetCenter and SetCenter and differ only in the flag, false for X and true
// for Y.
const TDrawPropClass kXCenter{"TObj2DPositionXCenterProperty", "X центра", Is<TOkr, TDug>,
                              [](TElement& e) { return GetCenter(e, false); },
                              [](TElement& e, const TPropValue& v) { SetCenter(e, false, Num(v)); }};
const TDrawPropClass kYCenter{"TObj2DPositionYCenterProperty", "Y центра", Is<TOkr, TDug>,
                              [](TElement& e) { return GetCenter(e, true); },
                              [](TElement& e, const TPropValue& v) { SetCenter(e, true, Num(v)); }};
const TDrawPropClass kLength{"TObj2DLengthProperty", "Длина", Is<TLin, TDug>, GetLength, SetLength};
const TDrawPropClass kAngle{"TObj2DAngleProperty", "Угол", Is<TLin, TDug>, GetAngle, SetAngle};
const TDrawPropClass kRadius{"TObj2DRadiusProperty", "Радиус", Is<TDug>,
                             [](TElement& e) { return Text(ArcRadius(As<TDug>(e)->Tdu)); }, SetRadius};
// The circle stores its radius, so the value is doubled on reading and halved on writing: entering
// 50 stores 25.
const TDrawPropClass kDiameter{"TObj2DDiameterProperty", "Диаметр", Is<TOkr>,
                               [](TElement& e) { return Dbl(2 * As<TOkr>(e)->TOk.RO); },
                               [](TElement& e, const TPropValue& v) { As<TOkr>(e)->TOk.RO = Num(v) / 2; }};
const TDrawPropClass kSplineType{"TObj2DSplineTypeProperty", "Тип сплайна", Is<TSplain>,
                                 [](TElement& e) { return TPropValue{Spline(e).tipspl}; },
                                 [](TElement& e, const TPropValue& v) { Spline(e).tipspl = Word(v); }};
const TDrawPropClass kSplinePointCount{"TObj2DSplinePointCountProperty", "Всего точек", Is<TSplain>,
                                       [](TElement& e) { return TPropValue{Spline(e).countspl}; }, SetPointCount};
// Carries no data of its own: it reads as an empty value and ignores writes. The two rows after it
// give the coordinates.
const TDrawPropClass kSplinePoint{"TObj2DSplinePointProperty", "Точка", Is<TSplain>,
                                  [](TElement&) { return TPropValue{}; }, [](TElement&, const TPropValue&) {}};
// This row and the next work on index 1 of the coordinate arrays only; the other points cannot be
// reached through them.
const TDrawPropClass kSplinePX{"TObj2DSplinePXProperty", "Х точки", Is<TSplain>,
                               [](TElement& e) { return Text(Spline(e).masx[1]); },
                               [](TElement& e, const TPropValue& v) { Spline(e).masx[1] = Num(v); }};
const TDrawPropClass kSplinePY{"TObj2DSplinePYProperty", "Y точки", Is<TSplain>,
                               [](TElement& e) { return Text(Spline(e).masy[1]); },
                               [](TElement& e, const TPropValue& v) { Spline(e).masy[1] = Num(v); }};
const TDrawPropClass kAnchorPX{"TObj2DAnchorPXProperty", "Х привязки", Is<TSpecznak>,
                               [](TElement& e) { return Text(As<TSpecznak>(e)->Tp.xp); },
                               [](TElement& e, const TPropValue& v) { As<TSpecznak>(e)->Tp.xp = Num(v); }};
const TDrawPropClass kAnchorPY{"TObj2DAnchorPYProperty", "Y привязки", Is<TSpecznak>,
                               [](TElement& e) { return Text(As<TSpecznak>(e)->Tp.yp); },
                               [](TElement& e, const TPropValue& v) { As<TSpecznak>(e)->Tp.yp = Num(v); }};
// Shifted by one like the line type: a stored 1 reads as 0, and writing 0 stores 1.
const TDrawPropClass kShtrihType{
    "TObj2DShtrihTypeProperty", "Тип штриховки", Is<TStrih>,
    [](TElement& e) { return TPropValue{static_cast<int32_t>(Hatch(e).tips) - 1}; },
    [](TElement& e, const TPropValue& v) { Hatch(e).tips = static_cast<uint16_t>(int64_t{PropToInt(v)} + 1); }};
const TDrawPropClass kShtrihStep{"TObj2DShtrihStepProperty", "Шаг", Is<TStrih>,
                                 [](TElement& e) { return Text(Hatch(e).steps); }, SetHatchStep};
const TDrawPropClass kShtrihAngle{"TObj2DShtrihAngleProperty", "Наклон", Is<TStrih>,
                                  [](TElement& e) { return Text(Hatch(e).naks); }, SetHatchAngle};
const TDrawPropClass kStringsStep{"TObj2DStringsStepProperty", "Шаг строк", Is<TBlokTxt>,
                                  [](TElement& e) { return Text(As<TBlokTxt>(e)->step); },
                                  [](TElement& e, const TPropValue& v) { As<TBlokTxt>(e)->step = Num(v); }};
// Shows in degrees the same nakstr field that the next row shows in radians, so a write to either
// changes both: 90 here reads as about 1.5708 there. Unlike that row it also covers text blocks,
// through their first line.
const TDrawPropClass kNaklonStrGrad{
    "TObj2DNaklonStrGradProperty", "Наклон строки гр.", Is<TText, TBlokTxt>,
    [](TElement& e) { return GetLineField(e, [](const StrTxtNew& t) { return Text(t.nakstr / kDegToRad); }); },
    [](TElement& e, const TPropValue& v) { SetLineField(e, [&](StrTxtNew& t) { t.nakstr = Num(v) * kDegToRad; }); }};
const TDrawPropClass kNaklonStrRad{"TObj2DNaklonStrRadProperty", "Наклон строки рад.", Is<TText>,
                                   [](TElement& e) { return Text(TextLine(e).Tte.nakstr); },
                                   [](TElement& e, const TPropValue& v) { TextLine(e).Tte.nakstr = Num(v); }};
const TDrawPropClass kSymbolHeight{
    "TObj2DSymbolHeightProperty", "Высота символов", Is<TText, TBlokTxt>,
    [](TElement& e) { return GetLineField(e, [](const StrTxtNew& t) { return Text(t.hsim); }); },
    [](TElement& e, const TPropValue& v) { SetLineField(e, [&](StrTxtNew& t) { t.hsim = Num(v); }); }};
// The field is a 16-bit integer, so the value goes through Small and wraps: 40000 would be stored
// as -25536.
const TDrawPropClass kSymbolNaklon{
    "TObj2DSymbolNaklonProperty", "Наклон символов", Is<TText, TBlokTxt>,
    [](TElement& e) { return GetLineField(e, [](const StrTxtNew& t) { return Text(t.naksim); }); },
    [](TElement& e, const TPropValue& v) { SetLineField(e, [&](StrTxtNew& t) { t.naksim = Small(v); }); }};
const TDrawPropClass kSujenie{
    "TObj2DSujenieProperty", "Сужение", Is<TText, TBlokTxt>,
    [](TElement& e) { return GetLineField(e, [](const StrTxtNew& t) { return Text(t.sug); }); },
    [](TElement& e, const TPropValue& v) { SetLineField(e, [&](StrTxtNew& t) { t.sug = Num(v); }); }};
const TDrawPropClass kTextLength{"TObj2DTextLengthProperty", "Длина текста", Is<TText>,
                                 [](TElement& e) { return Text(TextLine(e).Tte.dlina); },
                                 [](TElement& e, const TPropValue& v) { TextLine(e).Tte.dlina = Num(v); }};
const TDrawPropClass kText{"TObj2DTextProperty", "Текст", Is<TText>,
                           [](TElement& e) { return TPropValue{TextLine(e).Tte.txt}; },
                           [](TElement& e, const TPropValue& v) {
                             StrTxtNew& t = TextLine(e).Tte;
                             // The text has to be stored first, as the count is taken from it. It
                             // counts UTF-16 units, not bytes: a Cyrillic letter is one, a
                             // character outside the basic plane two. Above 65535 the count stays
                             // at that limit instead of wrapping.
                             t.txt = PropToStr(v);
                             // The character count stored with the line follows its text.
                             t.kolsim = static_cast<uint16_t>(std::min<size_t>(Utf8ToUtf16(t.txt).size(), UINT16_MAX));
                           }};
// The setter also resets the element's colour, so a colour of its own has to be written after the
// line type.
const TDrawPropClass kLineType{"TObj2DLineTypeProperty", "Тип линии", Is<TLin, TOkr, TDug>,
                               [](TElement& e) { return TPropValue{static_cast<int32_t>(e.tipl) - 1}; }, SetLineType};
// Unlike the line type row, this one also takes text lines and splines.
const TDrawPropClass kColor{"TObj2DColorProperty", "Цвет", SupportColor, GetColor, SetColor};

} // namespace

// Finds the element that a write must change. One without AdresObl is its own source; for others
// the back-link is followed, and a missing source or one of another class raises EInvalidCast
// before anything is written.
TElement& PropertySourceElement(TElement& element) {
  if (!element.AdresObl) return element;
  TElement* source = DaiOriginalElem(&element);
  // A back-link that leads elsewhere than to an element of the same class
  // would write one class's fields into another.
  if (!source || typeid(*source) != typeid(element)) throw EInvalidCast();
  return *source;
}

// The table objects are local to this unit; these references give other units access to them
// through the base class. A new property needs its object, a reference here and an entry in the
// list below.
const TObjectPropertyClassInfo& Obj2DNamePropertyClass = kName;
const TObjectPropertyClassInfo& Obj2DValuePropertyClass = kValue;
const TObjectPropertyClassInfo& Obj2DNumberPropertyClass = kNumber;
const TObjectPropertyClassInfo& Obj2DPositionXStartPropertyClass = kXStart;
const TObjectPropertyClassInfo& Obj2DPositionYStartPropertyClass = kYStart;
const TObjectPropertyClassInfo& Obj2DPositionXEndPropertyClass = kXEnd;
const TObjectPropertyClassInfo& Obj2DPositionYEndPropertyClass = kYEnd;
const TObjectPropertyClassInfo& Obj2DPositionXCenterPropertyClass = kXCenter;
const TObjectPropertyClassInfo& Obj2DPositionYCenterPropertyClass = kYCenter;
const TObjectPropertyClassInfo& Obj2DLengthPropertyClass = kLength;
const TObjectPropertyClassInfo& Obj2DAnglePropertyClass = kAngle;
const TObjectPropertyClassInfo& Obj2DRadiusPropertyClass = kRadius;
const TObjectPropertyClassInfo& Obj2DDiameterPropertyClass = kDiameter;
const TObjectPropertyClassInfo& Obj2DSplineTypePropertyClass = kSplineType;
const TObjectPropertyClassInfo& Obj2DSplinePointCountPropertyClass = kSplinePointCount;
const TObjectPropertyClassInfo& Obj2DSplinePointPropertyClass = kSplinePoint;
const TObjectPropertyClassInfo& Obj2DSplinePXPropertyClass = kSplinePX;
const TObjectPropertyClassInfo& Obj2DSplinePYPropertyClass = kSplinePY;
const TObjectPropertyClassInfo& Obj2DAnchorPXPropertyClass = kAnchorPX;
const TObjectPropertyClassInfo& Obj2DAnchorPYPropertyClass = kAnchorPY;
const TObjectPropertyClassInfo& Obj2DShtrihTypePropertyClass = kShtrihType;
const TObjectPropertyClassInfo& Obj2DShtrihStepPropertyClass = kShtrihStep;
const TObjectPropertyClassInfo& Obj2DShtrihAnglePropertyClass = kShtrihAngle;
const TObjectPropertyClassInfo& Obj2DStringsStepPropertyClass = kStringsStep;
const TObjectPropertyClassInfo& Obj2DNaklonStrGradPropertyClass = kNaklonStrGrad;
const TObjectPropertyClassInfo& Obj2DNaklonStrRadPropertyClass = kNaklonStrRad;
const TObjectPropertyClassInfo& Obj2DSymbolHeightPropertyClass = kSymbolHeight;
const TObjectPropertyClassInfo& Obj2DSymbolNaklonPropertyClass = kSymbolNaklon;
const TObjectPropertyClassInfo& Obj2DSujeniePropertyClass = kSujenie;
const TObjectPropertyClassInfo& Obj2DTextLengthPropertyClass = kTextLength;
const TObjectPropertyClassInfo& Obj2DTextPropertyClass = kText;
const TObjectPropertyClassInfo& Obj2DLineTypePropertyClass = kLineType;
const TObjectPropertyClassInfo& Obj2DColorPropertyClass = kColor;

// The order here is the order of registration, and the row numbers in the section headings above
// count along it from 1. The list is built on the first call and holds pointers to the static
// table objects, so it owns nothing.
const std::vector<TObjectPropertyClass>& DrawingElementPropertyClasses() {
  static const std::vector<TObjectPropertyClass> list{
      &kName,         &kValue,        &kNumber,       &kXStart,      &kYStart,
      &kXEnd,         &kYEnd,         &kXCenter,      &kYCenter,     &kLength,
      &kAngle,        &kRadius,       &kDiameter,     &kSplineType,  &kSplinePointCount,
      &kSplinePoint,  &kSplinePX,     &kSplinePY,     &kAnchorPX,    &kAnchorPY,
      &kShtrihType,   &kShtrihStep,   &kShtrihAngle,  &kStringsStep, &kNaklonStrGrad,
      &kNaklonStrRad, &kSymbolHeight, &kSymbolNaklon, &kSujenie,     &kTextLength,
      &kText,         &kLineType,     &kColor};
  return list;
}

// Has no guard against repetition: each call passes the whole table to the given list again.
void RegisterDrawingElementProperties(TRegisteredPropertiesList& list) {
  for (TObjectPropertyClass cls : DrawingElementPropertyClasses())
    list.RegisterProperty(cls);
}

void RegisterPropertyClasses2DDrawing() {
  // The initializer of a local static runs once, even with several threads calling, so repeated
  // calls add nothing to the shared registry. Should it throw, the next call tries again.
  static const bool registered = [] {
    RegisterDrawingElementProperties(RegisteredObjProperties());
    return true;
  }();
  (void)registered;
}

} // namespace orv
