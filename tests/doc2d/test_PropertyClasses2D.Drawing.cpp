/*
 * Tests the property classes that show and edit fields of 2D drawing elements: lines, arcs, texts,
 * hatches, splines, blocks, dimensions and signs. Each test builds elements in memory, reads and
 * writes them mostly through the Get and Set helpers, and then compares the element's own fields
 * with numbers worked out by hand. The first two tests pin the registry order, the captions and
 * which class applies to which element; the middle ones cover geometry, range checks and text
 * formatting. The last two cover copies in a scratch buffer, where a read uses the copy but a
 * write goes to the element it was copied from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "../base/BaseTestSupport.h"
#include "Doc2DTestSupport.h"
#include "base/Draw2DState.h"
#include "doc2d/Doc2DStartup.h"
#include "doc2d/PropertyClasses2D.Drawing.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"
#include "view3d/PropertyClasses2D.h"
#include "view3d/PropertyClasses3D.h"

namespace orv {
namespace {

using test::TDoc2DTest;
using test::TScriptedPresenter;

constexpr double kPi = std::numbers::pi;
// These three messages are compared whole with the content of the message shown, so a change to a
// limit or to the wording has to be made here too.
const std::string kStepRange = "Значение должно быть в интервале от 0.01 до 1000";
const std::string kAngleRange = "Значение должно быть в интервале от 0 до 360";
const std::string kCountRange = "Значение должно быть в интервале от 0 до 50";

// Builds a new property object for one element on each call, so a value comes from the element's
// present state and nothing carries over from an earlier Get or Set.
TPropValue Get(const TObjectPropertyClassInfo& cls, TElement* e) {
  auto prop = cls.Create();
  prop->Add(e);
  return prop->Value();
}
// The ASSERT needs a void function and leaves only Set, not the calling test: with an unsupported
// element the write is skipped, a failure is recorded and the caller goes on. Exceptions from
// SetValue pass through, which the back link test relies on.
void Set(const TObjectPropertyClassInfo& cls, TElement* e, const TPropValue& v) {
  ASSERT_TRUE(cls.Support(e)) << cls.ClassName();
  auto prop = cls.Create();
  prop->Add(e);
  prop->SetValue(v);
}
// Takes its numbers in the order the tests use to build a DUGA: direction, start, end, centre. The
// direction must match exactly; coordinates get a tolerance of 1e-9, because many of them come out
// of trigonometry.
void ExpectArc(const DUGA& d, uint8_t orn, double x1, double y1, double x2, double y2, double xc, double yc) {
  const double eps = 1e-9;
  EXPECT_EQ(d.ORN, orn);
  EXPECT_NEAR(d.XD1, x1, eps);
  EXPECT_NEAR(d.YD1, y1, eps);
  EXPECT_NEAR(d.XD2, x2, eps);
  EXPECT_NEAR(d.YD2, y2, eps);
  EXPECT_NEAR(d.XDC, xc, eps);
  EXPECT_NEAR(d.YDC, yc, eps);
}

// Line type 2 is the default here, so the line type property shows 1 for such a line.
std::unique_ptr<TLin> Line(const LIN& l, uint16_t tl = 2) {
  return std::make_unique<TLin>(TPColor{0x0000FF, false}, tl, 0, 0, -1, l);
}
std::unique_ptr<TDug> Arc(const DUGA& d) {
  return std::make_unique<TDug>(TPColor{}, 2, 0, 0, -1, d);
}
// The start (1, 2), the end (3, 4) and the length 12.5 deliberately do not agree, as the points
// are about 2.83 apart. A test that reads 12.5 therefore proves that the stored length is shown
// and not one computed from the points.
std::unique_ptr<TText> TextLine(double hsim, double nakstr = 0, const std::string& s = "AB") {
  StrTxtNew t;
  t.txt = s;
  t.kolsim = static_cast<uint16_t>(s.size());
  t.hsim = hsim;
  t.nakstr = nakstr;
  t.sug = 1;
  t.naksim = 90;
  t.tp = {1, 2};
  t.tk = {3, 4};
  t.dlina = 12.5;
  return std::make_unique<TText>(TPColor{}, t);
}

// A line of a class derived from the segment, which counts as a segment.
class TDerivedLin : public TLin {
public:
  using TLin::TLin;
};

// Shared by the tests below; it adds one global flag to the set-up of the base fixture.
class TDrawingPropertiesTest : public TDoc2DTest {
protected:
  // The base set-up runs first, so the value given to the flag here is the one a test starts with.
  void SetUp() override {
    TDoc2DTest::SetUp();
    Gpr().NeRisovat = true;
  }
};

// ---------------------------------------------------------------------------
// Registration

TEST_F(TDrawingPropertiesTest, RegisteredOnceAfterThe3DAndContourClassesInTableOrder) {
  TRegisteredPropertiesList& registry = RegisteredObjProperties();
  const auto& classes3D = PropertyClasses3D();
  const auto& contour = ContourElementPropertyClasses();
  const auto& drawing = DrawingElementPropertyClasses();
  // An ASSERT, since the loops and the offsets below count on exactly 33 classes.
  ASSERT_EQ(drawing.size(), 33u);
  // Taken before the second start-up, so that a class registered twice would show as a difference.
  const int32_t count = registry.Count();
  StartUpDoc2D(); // a second start-up registers nothing again
  EXPECT_EQ(registry.Count(), count);
  // The drawing classes follow the 3D and the contour classes, so the sum of those two sizes is
  // the registry index of the first drawing class.
  const int32_t first2D = static_cast<int32_t>(classes3D.size() + contour.size());
  // At least, not exactly: classes registered after the drawing ones do not fail the test. It also
  // keeps the indices in the loops below within the registry.
  ASSERT_GE(count, first2D + 33);
  for (size_t i = 0; i < classes3D.size(); ++i)
    EXPECT_EQ(registry.GetProperties(static_cast<int32_t>(i)), classes3D[i]);
  for (size_t i = 0; i < contour.size(); ++i)
    EXPECT_EQ(registry.GetProperties(static_cast<int32_t>(classes3D.size() + i)), contour[i]);
  for (size_t i = 0; i < drawing.size(); ++i)
    EXPECT_EQ(registry.GetProperties(first2D + static_cast<int32_t>(i)), drawing[i]);

  // Runs parallel to the table of drawing classes, so the position of a row counts as much as its
  // text. Captions are compared byte for byte: a Latin X and the Cyrillic letter that looks like
  // it are not interchangeable.
  const std::vector<std::pair<std::string, std::string>> names = {
      {"TObj2DNameProperty", "Наименование"},
      {"TObj2DValueProperty", "Значение"},
      {"TObj2DNumberProperty", "Номер"},
      {"TObj2DPositionXStartProperty", "X начала"},
      {"TObj2DPositionYStartProperty", "Y начала"},
      {"TObj2DPositionXEndProperty", "X конца"},
      {"TObj2DPositionYEndProperty", "Y конца"},
      {"TObj2DPositionXCenterProperty", "X центра"},
      {"TObj2DPositionYCenterProperty", "Y центра"},
      {"TObj2DLengthProperty", "Длина"},
      {"TObj2DAngleProperty", "Угол"},
      {"TObj2DRadiusProperty", "Радиус"},
      {"TObj2DDiameterProperty", "Диаметр"},
      {"TObj2DSplineTypeProperty", "Тип сплайна"},
      {"TObj2DSplinePointCountProperty", "Всего точек"},
      {"TObj2DSplinePointProperty", "Точка"},
      {"TObj2DSplinePXProperty", "Х точки"},
      {"TObj2DSplinePYProperty", "Y точки"},
      {"TObj2DAnchorPXProperty", "Х привязки"},
      {"TObj2DAnchorPYProperty", "Y привязки"},
      {"TObj2DShtrihTypeProperty", "Тип штриховки"},
      {"TObj2DShtrihStepProperty", "Шаг"},
      {"TObj2DShtrihAngleProperty", "Наклон"},
      {"TObj2DStringsStepProperty", "Шаг строк"},
      {"TObj2DNaklonStrGradProperty", "Наклон строки гр."},
      {"TObj2DNaklonStrRadProperty", "Наклон строки рад."},
      {"TObj2DSymbolHeightProperty", "Высота символов"},
      {"TObj2DSymbolNaklonProperty", "Наклон символов"},
      {"TObj2DSujenieProperty", "Сужение"},
      {"TObj2DTextLengthProperty", "Длина текста"},
      {"TObj2DTextProperty", "Текст"},
      {"TObj2DLineTypeProperty", "Тип линии"},
      {"TObj2DColorProperty", "Цвет"},
  };
  // The loop indexes the class table by the row number of the names, so the sizes must agree
  // before it starts.
  ASSERT_EQ(names.size(), drawing.size());
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].first);
    // Compares addresses: the lookup by name has to return the very object held in the table, not
    // an equal one.
    EXPECT_EQ(FindObjPropertyClass(names[i].first), drawing[i]);
    EXPECT_STREQ(drawing[i]->ClassName(), names[i].first.c_str());
    EXPECT_EQ(drawing[i]->GetName(), names[i].second);
    EXPECT_EQ(drawing[i]->ClassParent(), &CustomObjectPropertyClass);
  }
  // The lookup by name ignores case.
  EXPECT_EQ(FindObjPropertyClass("tobj2dcolorproperty"), &Obj2DColorPropertyClass);
  // The captions pass the translation catalogue.
  test::TLanguageScope english("en");
  // The Russian captions are checked before the language scope opens, because from here on GetName
  // answers in English.
  EXPECT_EQ(Obj2DLineTypePropertyClass.GetName(), "Line type");
  EXPECT_EQ(Obj2DPositionXStartPropertyClass.GetName(), "Start X");
  EXPECT_EQ(Obj2DSplinePXPropertyClass.GetName(), "Point X");
}

TEST_F(TDrawingPropertiesTest, ApplicabilityByClassIncludingDerivedClasses) {
  // One element of each kind, set up with just enough data to exist, as only its class matters to
  // Support.
  auto line = Line({0, 0, 1, 0});
  TDerivedLin derived(TPColor{}, 1, 0, 0, -1, LIN{0, 0, 1, 0});
  TOkr circle(TPColor{}, 1, -1, OKR{0, 0, 5});
  auto arc = Arc({1, 1, 0, 0, 1, 0, 0});
  auto text = TextLine(5);
  TBlokTxt block(TPColor{}, {0, 0}, {10, 10}, 5);
  TBlock named(TPColor{}, "A", false);
  TRazmer dim(TPColor{});
  TSpecznak sign(TPColor{}, 3, {0, 0});
  TStrih hatch(TPColor{}, 1, 5, 45);
  TSplain spline(TPColor{}, 1, 0);
  TPnt point(TPColor{}, {0, 0});
  // Columns: line, derived line, circle, arc, text, text block, block,
  // dimension, sign, hatch, spline, point marker.
  std::vector<TElement*> elements{line.get(), &derived, &circle, arc.get(), text.get(), &block,
                                  &named,     &dim,     &sign,   &hatch,    &spline,    &point};
  // Each string has one character per element, in the column order above, with 1 for supported.
  // The name row 000000110000 has its ones at places 7 and 8, the block and the dimension. The
  // first two columns agree in each row, since a derived line must be treated like a line, and the
  // last column stays 0 because no class here applies to a point marker.
  const std::vector<std::pair<const TObjectPropertyClassInfo*, std::string>> table = {
      {&Obj2DNamePropertyClass, "000000110000"},
      {&Obj2DValuePropertyClass, "000000010000"},
      {&Obj2DNumberPropertyClass, "000000001000"},
      {&Obj2DPositionXStartPropertyClass, "110111000000"},
      {&Obj2DPositionYStartPropertyClass, "110111000000"},
      {&Obj2DPositionXEndPropertyClass, "110110000000"},
      {&Obj2DPositionYEndPropertyClass, "110110000000"},
      {&Obj2DPositionXCenterPropertyClass, "001100000000"},
      {&Obj2DPositionYCenterPropertyClass, "001100000000"},
      {&Obj2DLengthPropertyClass, "110100000000"},
      {&Obj2DAnglePropertyClass, "110100000000"},
      {&Obj2DRadiusPropertyClass, "000100000000"},
      {&Obj2DDiameterPropertyClass, "001000000000"},
      {&Obj2DSplineTypePropertyClass, "000000000010"},
      {&Obj2DSplinePointCountPropertyClass, "000000000010"},
      {&Obj2DSplinePointPropertyClass, "000000000010"},
      {&Obj2DSplinePXPropertyClass, "000000000010"},
      {&Obj2DSplinePYPropertyClass, "000000000010"},
      {&Obj2DAnchorPXPropertyClass, "000000001000"},
      {&Obj2DAnchorPYPropertyClass, "000000001000"},
      {&Obj2DShtrihTypePropertyClass, "000000000100"},
      {&Obj2DShtrihStepPropertyClass, "000000000100"},
      {&Obj2DShtrihAnglePropertyClass, "000000000100"},
      {&Obj2DStringsStepPropertyClass, "000001000000"},
      {&Obj2DNaklonStrGradPropertyClass, "000011000000"},
      {&Obj2DNaklonStrRadPropertyClass, "000010000000"},
      {&Obj2DSymbolHeightPropertyClass, "000011000000"},
      {&Obj2DSymbolNaklonPropertyClass, "000011000000"},
      {&Obj2DSujeniePropertyClass, "000011000000"},
      {&Obj2DTextLengthPropertyClass, "000010000000"},
      {&Obj2DTextPropertyClass, "000010000000"},
      {&Obj2DLineTypePropertyClass, "111100000000"},
      {&Obj2DColorPropertyClass, "111110000010"},
  };
  ASSERT_EQ(table.size(), 33u);
  for (const auto& [cls, expected] : table) {
    SCOPED_TRACE(cls->ClassName());
    // The answers are gathered into one string so that a failure prints the whole row, and the
    // wrong column can be read off it.
    std::string got;
    for (TElement* e : elements)
      got += cls->Support(e) ? '1' : '0';
    EXPECT_EQ(got, expected);
    // Objects of other families are never supported.
    T2DLine contourLine({0, 0}, {1, 0});
    EXPECT_FALSE(cls->Support(&contourLine));
  }
  // An element a class does not apply to is refused, not misread.
  EXPECT_THROW(Obj2DRadiusPropertyClass.GetValue(line.get()), EInvalidCast);
  // Both calls go straight to the class, since Set would stop at its Support check and never reach
  // the throw.
  EXPECT_THROW(Obj2DRadiusPropertyClass.SetValue(line.get(), 5.0), EInvalidCast);
}

// ---------------------------------------------------------------------------
// Segments and arcs

TEST_F(TDrawingPropertiesTest, ArcCentreMovesTheWholeArc) {
  // A half circle of radius 5 from (0, 0) to (10, 0) about (5, 0).
  auto arc = Arc({1, 0, 0, 10, 0, 5, 0});
  EXPECT_EQ(PropToStr(Get(Obj2DPositionXCenterPropertyClass, arc.get())), "5");
  // Moving the centre from 5 to 15 shifts both ends by the same 10, so radius and sweep stay as
  // they are.
  Set(Obj2DPositionXCenterPropertyClass, arc.get(), 15.0);
  ExpectArc(arc->Tdu, 1, 10, 0, 20, 0, 15, 0);
  // Text is accepted with a decimal comma: -2,5 is read as -2.5 and shifts the three Y values from
  // 0.
  Set(Obj2DPositionYCenterPropertyClass, arc.get(), std::string("-2,5"));
  ExpectArc(arc->Tdu, 1, 10, -2.5, 20, -2.5, 15, -2.5);

  TOkr circle(TPColor{}, 1, -1, OKR{1, 2, 5});
  // A circle has no end points to carry along; just the one centre coordinate changes.
  Set(Obj2DPositionXCenterPropertyClass, &circle, 7.0);
  EXPECT_EQ(circle.TOk.XOC, 7);
  EXPECT_EQ(circle.TOk.YOC, 2);
  EXPECT_EQ(circle.TOk.RO, 5);
  EXPECT_EQ(Get(Obj2DDiameterPropertyClass, &circle), TPropValue{10.0});
  // The circle stores a radius, so the diameter is halved on writing: 30 becomes 15.
  Set(Obj2DDiameterPropertyClass, &circle, 30.0);
  EXPECT_EQ(circle.TOk.RO, 15);
}

TEST_F(TDrawingPropertiesTest, ArcEndPointsRebuildThroughTheMiddlePoint) {
  // A half circle from (10, 0) counter-clockwise over (0, 10) to (-10, 0).
  auto arc = Arc({1, 10, 0, -10, 0, 0, 0});
  EXPECT_EQ(Get(Obj2DPositionXStartPropertyClass, arc.get()), TPropValue{10.0});
  EXPECT_EQ(Get(Obj2DPositionYStartPropertyClass, arc.get()), TPropValue{0.0});
  // Start (0, 0), middle (0, 10), end (-10, 0): the circle about (-5, 5).
  Set(Obj2DPositionXStartPropertyClass, arc.get(), 0.0);
  // The check on the numbers: (0, 0), (0, 10) and (-10, 0) each lie the square root of 50 away
  // from (-5, 5).
  ExpectArc(arc->Tdu, 1, 0, 0, -10, 0, -5, 5);

  // Start (10, 20), middle (0, 10), end (-10, 0) lie on one line: unchanged.
  auto flat = Arc({1, 10, 0, -10, 0, 0, 0});
  // Each step between the three points is (-10, -10), so no circle passes through them. The write
  // is dropped as a whole, and even the start keeps its old Y of 0.
  Set(Obj2DPositionYStartPropertyClass, flat.get(), 20.0);
  ExpectArc(flat->Tdu, 1, 10, 0, -10, 0, 0, 0);

  // The end: start (10, 0), middle (0, 10), end (-6, 0): the circle about
  // (2, 2).
  auto end = Arc({1, 10, 0, -10, 0, 0, 0});
  Set(Obj2DPositionXEndPropertyClass, end.get(), -6.0);
  // Each of the three points lies the square root of 68 away from (2, 2), for example 8 across and
  // 2 down for (10, 0).
  ExpectArc(end->Tdu, 1, 10, 0, -6, 0, 2, 2);
}

TEST_F(TDrawingPropertiesTest, LineLengthAndAngle) {
  // A 3-4-5 triangle: the length is 50 and the angle is atan(40 / 30), shown as 53.13. The steps
  // below build on one another, so their order matters.
  auto line = Line({0, 0, 30, 40});
  EXPECT_EQ(Get(Obj2DLengthPropertyClass, line.get()), TPropValue{std::string("50")});
  EXPECT_EQ(Get(Obj2DAnglePropertyClass, line.get()), TPropValue{std::string("53.13")});
  // The start is fixed and the end slides along the same direction: doubling 50 to 100 turns (30,
  // 40) into (60, 80).
  Set(Obj2DLengthPropertyClass, line.get(), 100.0);
  EXPECT_NEAR(line->Tli.xl1, 0, 1e-9);
  EXPECT_NEAR(line->Tli.xl2, 60, 1e-9);
  EXPECT_NEAR(line->Tli.yl2, 80, 1e-9);
  // Turns the line about its start and keeps the length of 100 from the step before.
  Set(Obj2DAnglePropertyClass, line.get(), std::string("90"));
  EXPECT_NEAR(line->Tli.xl2, 0, 1e-9);
  EXPECT_NEAR(line->Tli.yl2, 100, 1e-9);
  // Both coordinates become negative, about -70.71. Reading the angle back must give 225 and not
  // -135, which a plain atan2 would return.
  Set(Obj2DAnglePropertyClass, line.get(), 225.0);
  EXPECT_NEAR(line->Tli.xl2, -100 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(line->Tli.yl2, -100 / std::sqrt(2.0), 1e-9);
  EXPECT_EQ(Get(Obj2DAnglePropertyClass, line.get()), TPropValue{std::string("225")});
  // The end points as numbers; the start stays through all of it.
  Set(Obj2DPositionXEndPropertyClass, line.get(), 5.0);
  Set(Obj2DPositionYEndPropertyClass, line.get(), 6.0);
  Set(Obj2DPositionYStartPropertyClass, line.get(), 1.0);
  EXPECT_EQ(line->Tli.xl2, 5);
  EXPECT_EQ(line->Tli.yl2, 6);
  EXPECT_EQ(line->Tli.xl1, 0);
  EXPECT_EQ(line->Tli.yl1, 1);
}

TEST_F(TDrawingPropertiesTest, ArcLengthAngleAndRadius) {
  // A quarter circle of radius 10, so the length is 10 * pi / 2, shown as 15.708.
  auto ccw = Arc({1, 10, 0, 0, 10, 0, 0});
  EXPECT_EQ(Get(Obj2DLengthPropertyClass, ccw.get()), TPropValue{std::string("15.708")});
  EXPECT_EQ(Get(Obj2DAnglePropertyClass, ccw.get()), TPropValue{std::string("90")});
  EXPECT_EQ(Get(Obj2DRadiusPropertyClass, ccw.get()), TPropValue{std::string("10")});
  // The new sweep is length over radius, 10 pi / 10 = pi. It is laid off from the start, so only
  // the end moves, here to the opposite side.
  Set(Obj2DLengthPropertyClass, ccw.get(), 10 * kPi);
  ExpectArc(ccw->Tdu, 1, 10, 0, -10, 0, 0, 0);
  // A length beyond the whole circle counts what is left over.
  Set(Obj2DLengthPropertyClass, ccw.get(), 20 * kPi + 5 * kPi);
  ExpectArc(ccw->Tdu, 1, 10, 0, 0, 10, 0, 0);
  // The angle of an arc is shown only.
  Set(Obj2DAnglePropertyClass, ccw.get(), 45.0);
  ExpectArc(ccw->Tdu, 1, 10, 0, 0, 10, 0, 0);

  // Direction 0 is clockwise, so between the same two points this arc covers 270 degrees. A length
  // of 5 pi is again a quarter turn, but laid off clockwise from (10, 0) it ends at (0, -10).
  auto cw = Arc({0, 10, 0, 0, 10, 0, 0});
  Set(Obj2DLengthPropertyClass, cw.get(), 5 * kPi);
  ExpectArc(cw->Tdu, 0, 10, 0, 0, -10, 0, 0);

  // The centre and the directions of both ends stay; the ends move outwards from 10 to 20.
  Set(Obj2DRadiusPropertyClass, ccw.get(), 20.0);
  ExpectArc(ccw->Tdu, 1, 20, 0, 0, 20, 0, 0);
  // Zero and a value as small as 1e-10 are both ignored, since they would put the two ends on the
  // centre. The arc of radius 20 must come through both writes unchanged.
  Set(Obj2DRadiusPropertyClass, ccw.get(), 0.0);
  Set(Obj2DRadiusPropertyClass, ccw.get(), 1e-10);
  ExpectArc(ccw->Tdu, 1, 20, 0, 0, 20, 0, 0);

  // An arc shrunk to its centre has no sweep to give: its length stays
  // and no coordinate becomes a NaN.
  auto point = Arc({1, 3, 4, 3, 4, 3, 4});
  Set(Obj2DLengthPropertyClass, point.get(), 10.0);
  ExpectArc(point->Tdu, 1, 3, 4, 3, 4, 3, 4);
}

// ---------------------------------------------------------------------------
// Hatches

TEST_F(TDrawingPropertiesTest, HatchStepAndAngleAreCheckedByTheNumberEntry) {
  // Collects the messages shown during the test, so that a refusal can be checked by its title and
  // text. It has to exist before the first refused write.
  TScriptedPresenter shown;
  TStrih hatch(TPColor{}, 3, 5, 45);
  EXPECT_EQ(Get(Obj2DShtrihStepPropertyClass, &hatch), TPropValue{std::string("5")});
  // Stored is read only for accepted rows; the refused ones carry a 0 that is not looked at.
  struct TCase {
    std::string Text;
    bool Accepted;
    double Stored;
  };
  // The limits themselves are allowed: 0.01 and 1000 pass while 0.0099 and 1000.01 do not. The
  // accepted 1000 has to stay the last row, because the check after the loop expects to find it
  // still stored.
  const std::vector<TCase> steps = {
      {"0", false, 0},    {"5000", false, 0},   {"0.0099", false, 0}, {"1000.01", false, 0},
      {"2,5", true, 2.5}, {"0.01", true, 0.01}, {"1000", true, 1000},
  };
  for (const TCase& c : steps) {
    SCOPED_TRACE(c.Text);
    // Reset for each row to a value that no row contains, so that a refused write can be told from
    // one that was stored.
    hatch.steps = 5;
    shown.Shown.clear();
    Set(Obj2DShtrihStepPropertyClass, &hatch, c.Text);
    if (c.Accepted) {
      EXPECT_EQ(hatch.steps, c.Stored);
      EXPECT_TRUE(shown.Shown.empty());
    } else {
      EXPECT_EQ(hatch.steps, 5);
      // An ASSERT, because the next lines read the first message.
      ASSERT_EQ(shown.Shown.size(), 1u);
      EXPECT_EQ(shown.Shown[0].pszWindowTitle, "Ошибка");
      EXPECT_EQ(shown.Shown[0].pszContent, kStepRange);
    }
  }
  // A number value passes the same check.
  shown.Shown.clear();
  Set(Obj2DShtrihStepPropertyClass, &hatch, 0.0);
  // 1000 is what the last row of the table left behind; the refused 0 must not replace it.
  EXPECT_EQ(hatch.steps, 1000);
  ASSERT_EQ(shown.Shown.size(), 1u);
  EXPECT_EQ(shown.Shown[0].pszContent, kStepRange);

  // The angle is stored as a whole number, so 45,6 is rounded up to 46. Both 0 and 360 are
  // allowed. The last row again sets the value that the checks after the loop expect.
  const std::vector<TCase> angles = {
      {"-1", false, 0}, {"361", false, 0}, {"360", true, 360}, {"0", true, 0}, {"45,6", true, 46},
  };
  for (const TCase& c : angles) {
    SCOPED_TRACE(c.Text);
    hatch.naks = 30;
    shown.Shown.clear();
    Set(Obj2DShtrihAnglePropertyClass, &hatch, c.Text);
    if (c.Accepted) {
      EXPECT_EQ(hatch.naks, c.Stored);
      EXPECT_TRUE(shown.Shown.empty());
    } else {
      EXPECT_EQ(hatch.naks, 30);
      ASSERT_EQ(shown.Shown.size(), 1u);
      EXPECT_EQ(shown.Shown[0].pszWindowTitle, "Ошибка");
      EXPECT_EQ(shown.Shown[0].pszContent, kAngleRange);
    }
  }
  shown.Shown.clear();
  // Text that is not a number is refused with a message of its own, different from the range
  // message, and the 46 from the last row stays.
  Set(Obj2DShtrihAnglePropertyClass, &hatch, std::string("abc"));
  EXPECT_EQ(hatch.naks, 46);
  ASSERT_EQ(shown.Shown.size(), 1u);
  EXPECT_EQ(shown.Shown[0].pszContent, "Неверный ввод числа");
  EXPECT_EQ(Get(Obj2DShtrihAnglePropertyClass, &hatch), TPropValue{std::string("46")});

  // The kind is shown from 0 and stored from 1.
  EXPECT_EQ(Get(Obj2DShtrihTypePropertyClass, &hatch), TPropValue{int32_t{2}});
  Set(Obj2DShtrihTypePropertyClass, &hatch, int32_t{0});
  EXPECT_EQ(hatch.tips, 1);
  Set(Obj2DShtrihTypePropertyClass, &hatch, int32_t{8});
  EXPECT_EQ(hatch.tips, 9);
}

// ---------------------------------------------------------------------------
// Line types and colours

TEST_F(TDrawingPropertiesTest, LineTypeWriteGivesTheLineTypesDefaultColour) {
  // A reference to the drawing state shared by the whole program, hence the copy taken next and
  // put back further down.
  auto& colors = Draw2D().LineTypeColors;
  const auto saved = colors;
  // The colour of entry i ends in i, so a colour found on an element tells which entry it was
  // taken from.
  for (size_t i = 0; i < colors.size(); ++i)
    colors[i].Color = 0x100000 + static_cast<uint32_t>(i);
  auto line = Line({0, 0, 10, 0}, 2);
  EXPECT_EQ(Get(Obj2DLineTypePropertyClass, line.get()), TPropValue{int32_t{1}});
  // Line types too are shown from 0 and stored from 1: 3 becomes type 4, and the colour comes from
  // entry 4, the stored number and not the shown one.
  Set(Obj2DLineTypePropertyClass, line.get(), int32_t{3});
  EXPECT_EQ(line->tipl, 4);
  EXPECT_EQ(line->ColorEl.Color, 0x100004u);
  // The auxiliary line type, the last of the list.
  TOkr circle(TPColor{}, 1, -1, OKR{0, 0, 5});
  Set(Obj2DLineTypePropertyClass, &circle, int32_t{9});
  EXPECT_EQ(circle.tipl, 10);
  EXPECT_EQ(circle.ColorEl.Color, 0x10000Au);
  // A line type beyond the colour table keeps the colour.
  Set(Obj2DLineTypePropertyClass, &circle, int32_t{20});
  EXPECT_EQ(circle.tipl, 21);
  EXPECT_EQ(circle.ColorEl.Color, 0x10000Au);
  // Only EXPECT checks stand between the filling and this line. An ASSERT there would leave the
  // test early and hand the altered colours on to later tests.
  colors = saved;

  // The colour of the line type itself, and a colour of the element's own.
  line->ColorEl.Color = 0x1FFFFFFF;
  EXPECT_EQ(Get(Obj2DColorPropertyClass, line.get()), TPropValue{int32_t{0x1FFFFFFF}});
  Set(Obj2DColorPropertyClass, line.get(), int32_t{0x00FF00});
  EXPECT_EQ(line->ColorEl.Color, 0x00FF00u);
  Set(Obj2DColorPropertyClass, line.get(), int32_t{0x1FFFFFFF});
  EXPECT_EQ(line->ColorEl.Color, 0x1FFFFFFFu);
}

// ---------------------------------------------------------------------------
// Texts and text blocks

TEST_F(TDrawingPropertiesTest, TextBlockRowsAddressItsFirstLineOnly) {
  // The row step of 8 differs from both symbol heights, so a value taken from the wrong field
  // would be noticed. The two lines differ in height and slant for the same reason.
  TBlokTxt block(TPColor{}, {0, 0}, {100, 50}, 8);
  block.Structur->Add(TextLine(5, kPi / 6));
  block.Structur->Add(TextLine(7, kPi / 3));
  // References to the data of the lines held by the block, so the writes made through the block
  // can be seen here without fetching the lines again.
  auto& first = static_cast<TText&>(*block.Structur->Items(0)).Tte;
  auto& second = static_cast<TText&>(*block.Structur->Items(1)).Tte;

  EXPECT_EQ(Get(Obj2DSymbolHeightPropertyClass, &block), TPropValue{std::string("5")});
  // The slant is stored in radians and shown in degrees: pi / 6 gives 30.
  EXPECT_EQ(Get(Obj2DNaklonStrGradPropertyClass, &block), TPropValue{std::string("30")});
  EXPECT_EQ(Get(Obj2DSujeniePropertyClass, &block), TPropValue{std::string("1")});
  EXPECT_EQ(Get(Obj2DSymbolNaklonPropertyClass, &block), TPropValue{std::string("90")});
  EXPECT_EQ(Get(Obj2DStringsStepPropertyClass, &block), TPropValue{std::string("8")});

  Set(Obj2DSymbolHeightPropertyClass, &block, std::string("9,5"));
  Set(Obj2DNaklonStrGradPropertyClass, &block, 45.0);
  Set(Obj2DSujeniePropertyClass, &block, 0.8);
  Set(Obj2DSymbolNaklonPropertyClass, &block, int32_t{75});
  Set(Obj2DStringsStepPropertyClass, &block, 12.0);
  EXPECT_EQ(first.hsim, 9.5);
  EXPECT_NEAR(first.nakstr, kPi / 4, 1e-12);
  EXPECT_EQ(first.sug, 0.8);
  EXPECT_EQ(first.naksim, 75);
  // The second line must still have the values it was built with.
  EXPECT_EQ(second.hsim, 7);
  EXPECT_NEAR(second.nakstr, kPi / 3, 1e-12);
  EXPECT_EQ(second.sug, 1);
  EXPECT_EQ(second.naksim, 90);
  // The row step belongs to the block itself and not to its first line.
  EXPECT_EQ(block.step, 12);

  // The start point of the block; its Y as text.
  Set(Obj2DPositionXStartPropertyClass, &block, 3.0);
  EXPECT_EQ(block.Tp.xp, 3);
  block.Tp.yp = 2.25;
  // For a text block the Y of the start comes back as text, while for an arc the same property
  // returns a number.
  EXPECT_EQ(Get(Obj2DPositionYStartPropertyClass, &block), TPropValue{std::string("2.25")});

  // A block without lines shows no value and takes nothing.
  TBlokTxt empty(TPColor{}, {0, 0}, {1, 1}, 5);
  // Null marks that there is no first line to read from. The write that follows must pass without
  // an exception and must not create a line.
  EXPECT_TRUE(PropIsNull(Get(Obj2DSymbolHeightPropertyClass, &empty)));
  Set(Obj2DSymbolHeightPropertyClass, &empty, 3.0);
  EXPECT_EQ(empty.Structur->Count(), 0);
}

TEST_F(TDrawingPropertiesTest, TextLineSlantInDegreesAndRadians) {
  // One stored slant is shown by two properties: pi / 2 reads as 90 in degrees and as 1.571, cut
  // to three decimals, in radians.
  auto text = TextLine(5, kPi / 2, "Тест");
  EXPECT_EQ(Get(Obj2DNaklonStrGradPropertyClass, text.get()), TPropValue{std::string("90")});
  EXPECT_EQ(Get(Obj2DNaklonStrRadPropertyClass, text.get()), TPropValue{std::string("1.571")});
  // The degrees are converted on writing, so pi is compared with a tolerance. The radians written
  // next are stored as given and compared exactly.
  Set(Obj2DNaklonStrGradPropertyClass, text.get(), 180.0);
  EXPECT_NEAR(text->Tte.nakstr, kPi, 1e-12);
  Set(Obj2DNaklonStrRadPropertyClass, text.get(), 0.5);
  EXPECT_EQ(text->Tte.nakstr, 0.5);
  EXPECT_EQ(Get(Obj2DNaklonStrRadPropertyClass, text.get()), TPropValue{std::string("0.5")});

  EXPECT_EQ(Get(Obj2DTextLengthPropertyClass, text.get()), TPropValue{std::string("12.5")});
  // For a text the X of the end is returned as text but the X of the start as a number, so the
  // expected values differ in type.
  EXPECT_EQ(Get(Obj2DPositionXEndPropertyClass, text.get()), TPropValue{std::string("3")});
  EXPECT_EQ(Get(Obj2DPositionXStartPropertyClass, text.get()), TPropValue{1.0});
  Set(Obj2DPositionYEndPropertyClass, text.get(), 8.0);
  EXPECT_EQ(text->Tte.tk.yp, 8);

  EXPECT_EQ(Get(Obj2DTextPropertyClass, text.get()), TPropValue{std::string("Тест")});
  Set(Obj2DTextPropertyClass, text.get(), std::string("Шкаф 1"));
  EXPECT_EQ(text->Tte.txt, "Шкаф 1");
  // Writing the text also updates the symbol count. It counts characters and not bytes: four
  // Cyrillic letters, a space and a digit make 6.
  EXPECT_EQ(text->Tte.kolsim, 6);
}

// ---------------------------------------------------------------------------
// Splines, signs, blocks and dimensions

TEST_F(TDrawingPropertiesTest, SplinePointsAndCount) {
  TScriptedPresenter shown;
  TSplain spline(TPColor{}, 1, 2);
  // The coordinate arrays are used from index 1, so the first point sits in masx[1] and masy[1].
  spline.countspl = 3;
  for (int i = 1; i <= 3; ++i) {
    spline.masx[i] = i * 10;
    spline.masy[i] = i * 20;
  }
  // The point property holds no value and ignores writes.
  EXPECT_TRUE(PropIsEmpty(Get(Obj2DSplinePointPropertyClass, &spline)));
  Set(Obj2DSplinePointPropertyClass, &spline, int32_t{2});
  EXPECT_TRUE(PropIsEmpty(Get(Obj2DSplinePointPropertyClass, &spline)));
  // The coordinates are those of the first point.
  EXPECT_EQ(Get(Obj2DSplinePXPropertyClass, &spline), TPropValue{std::string("10")});
  EXPECT_EQ(Get(Obj2DSplinePYPropertyClass, &spline), TPropValue{std::string("20")});
  Set(Obj2DSplinePXPropertyClass, &spline, 11.0);
  Set(Obj2DSplinePYPropertyClass, &spline, std::string("21,5"));
  EXPECT_EQ(spline.masx[1], 11);
  EXPECT_EQ(spline.masy[1], 21.5);
  // The second point must not change when the first is written.
  EXPECT_EQ(spline.masx[2], 20);
  EXPECT_EQ(spline.masy[2], 40);

  // Written as int32_t but read back as uint16_t, so the expected value is spelled with that type.
  EXPECT_EQ(Get(Obj2DSplineTypePropertyClass, &spline), TPropValue{uint16_t{2}});
  Set(Obj2DSplineTypePropertyClass, &spline, int32_t{4});
  EXPECT_EQ(spline.tipspl, 4);

  EXPECT_EQ(Get(Obj2DSplinePointCountPropertyClass, &spline), TPropValue{uint16_t{3}});
  struct TCase {
    int32_t Count;
    bool Accepted;
  };
  // Both limits, 0 and 50, are accepted. 65536 is there because cut to 16 bits it would become 0,
  // a valid count; the range has to be checked on the full number before it is narrowed.
  for (const TCase& c : std::vector<TCase>{{51, false}, {-1, false}, {65536, false}, {50, true}, {0, true}}) {
    SCOPED_TRACE(c.Count);
    // Reset to 3, a count that no row contains, so a refused write shows as an unchanged 3.
    spline.countspl = 3;
    shown.Shown.clear();
    Set(Obj2DSplinePointCountPropertyClass, &spline, c.Count);
    if (c.Accepted) {
      EXPECT_EQ(spline.countspl, c.Count);
      EXPECT_TRUE(shown.Shown.empty());
    } else {
      EXPECT_EQ(spline.countspl, 3);
      ASSERT_EQ(shown.Shown.size(), 1u);
      EXPECT_EQ(shown.Shown[0].pszWindowTitle, "Ошибка");
      EXPECT_EQ(shown.Shown[0].pszContent, kCountRange);
    }
  }
}

TEST_F(TDrawingPropertiesTest, NamesValuesNumbersAndAnchors) {
  TBlock block(TPColor{}, "Шкаф", false);
  EXPECT_EQ(Get(Obj2DNamePropertyClass, &block), TPropValue{std::string("Шкаф")});
  // The name of a block can be written, unlike that of a dimension below.
  Set(Obj2DNamePropertyClass, &block, std::string("Тумба"));
  EXPECT_EQ(block.zagolowok, "Тумба");

  TRazmer dim(TPColor{});
  dim.tiprazm = 1;
  dim.podtip = 2;
  dim.Zna = 125.5;
  // A dimension has no name of its own: the text is put together from its type 1 and subtype 2. A
  // write is therefore ignored without an error.
  EXPECT_EQ(Get(Obj2DNamePropertyClass, &dim), TPropValue{dim.FullImjRz()});
  EXPECT_EQ(dim.FullImjRz(), "линейный цепной");
  Set(Obj2DNamePropertyClass, &dim, std::string("другой"));
  EXPECT_EQ(dim.FullImjRz(), "линейный цепной");
  // The value of a dimension, in contrast to its name, is a plain number that can be read and
  // written.
  EXPECT_EQ(Get(Obj2DValuePropertyClass, &dim), TPropValue{125.5});
  Set(Obj2DValuePropertyClass, &dim, 130.0);
  EXPECT_EQ(dim.Zna, 130);

  TSpecznak sign(TPColor{}, 12, {4.5, -3});
  EXPECT_EQ(Get(Obj2DNumberPropertyClass, &sign), TPropValue{std::string("12")});
  // The number of a sign is shown as text and cannot be changed: the write is ignored and 12
  // stays.
  Set(Obj2DNumberPropertyClass, &sign, std::string("14"));
  EXPECT_EQ(sign.nomspc, 12);
  EXPECT_EQ(Get(Obj2DAnchorPXPropertyClass, &sign), TPropValue{std::string("4.5")});
  EXPECT_EQ(Get(Obj2DAnchorPYPropertyClass, &sign), TPropValue{std::string("-3")});
  Set(Obj2DAnchorPXPropertyClass, &sign, 1.0);
  Set(Obj2DAnchorPYPropertyClass, &sign, 2.0);
  EXPECT_EQ(sign.Tp.xp, 1);
  EXPECT_EQ(sign.Tp.yp, 2);
}

// ---------------------------------------------------------------------------
// Source elements

TEST_F(TDrawingPropertiesTest, WritesGoToTheSourceOfACopy) {
  // The layer holds the source elements, the buffer their copies. Wrobl puts a copy into the
  // buffer and returns it, and the copy remembers where it came from.
  TOblBufer layer(1);
  TOblBufer buffer(ScratchLayerNumber);
  layer.Add(Line({0, 0, 10, 0}, 2));
  layer.Add(Arc({1, 10, 0, -10, 0, 0, 0}));
  // Pointers to the sources are kept, so that source and copy can be compared after each write.
  auto* source = static_cast<TLin*>(layer.Items(0));
  auto* sourceArc = static_cast<TDug*>(layer.Items(1));
  TElement* copy = buffer.Wrobl(source);
  TElement* copyArc = buffer.Wrobl(sourceArc);
  ASSERT_NE(copy, source);
  auto* copyLine = static_cast<TLin*>(copy);
  // The copy shown has moved on; reads use it.
  copyLine->Tli.xl1 = 5;
  EXPECT_EQ(Get(Obj2DPositionXStartPropertyClass, copy), TPropValue{5.0});
  Set(Obj2DPositionXStartPropertyClass, copy, -3.0);
  // The write through the copy lands in the source alone. The copy keeps the 5 set above, so a
  // read through it does not show the new value.
  EXPECT_EQ(source->Tli.xl1, -3);
  EXPECT_EQ(copyLine->Tli.xl1, 5);
  Set(Obj2DLineTypePropertyClass, copy, int32_t{0});
  EXPECT_EQ(source->tipl, 1);
  EXPECT_EQ(copy->tipl, 2);

  Set(Obj2DPositionXCenterPropertyClass, copyArc, 15.0);
  // The shift is worked out on the source arc: the centre goes from 0 to 15, so the ends move from
  // 10 and -10 to 25 and 5.
  ExpectArc(sourceArc->Tdu, 1, 25, 0, 5, 0, 15, 0);
  ExpectArc(static_cast<TDug*>(copyArc)->Tdu, 1, 10, 0, -10, 0, 0, 0);

  // An element of the layer itself is its own source.
  Set(Obj2DPositionYEndPropertyClass, source, 7.0);
  EXPECT_EQ(source->Tli.yl2, 7);

  // A text block copy: the source block's first line takes the height.
  TBlokTxt* block = NewBlokTxt(&layer, {0, 0}, {10, 10}, 5);
  ASSERT_NE(block, nullptr);
  // The line has to be added before the block is copied, so that the copy gets a line of its own
  // to compare with.
  block->Structur->Add(TextLine(5));
  TElement* blockCopy = buffer.Wrobl(block);
  Set(Obj2DSymbolHeightPropertyClass, blockCopy, 9.0);
  EXPECT_EQ(static_cast<TText*>(block->Structur->Items(0))->Tte.hsim, 9);
  // The copy has its own inner line, which must still show the old height.
  EXPECT_EQ(static_cast<TText*>(blockCopy->InnerLayer()->Items(0))->Tte.hsim, 5);
}

TEST_F(TDrawingPropertiesTest, ABackLinkToAnotherClassChangesNothing) {
  TOblBufer layer(1);
  TOblBufer buffer(ScratchLayerNumber);
  layer.Add(Line({0, 0, 10, 0}));
  TElement* copy = buffer.Wrobl(layer.Items(0));
  // The source layer changed meanwhile: a circle now sits at the index.
  layer.Delete(0);
  layer.Add(std::make_unique<TOkr>(TPColor{}, 1, -1, OKR{0, 0, 5}));
  // Support is asked about the copy, which is still a line, so Set gets past its check. The
  // exception comes from the write itself, when the element found at the index turns out to be of
  // another class.
  EXPECT_THROW(Set(Obj2DPositionXStartPropertyClass, copy, 3.0), EInvalidCast);
  EXPECT_EQ(static_cast<TOkr*>(layer.Items(0))->TOk.RO, 5);
  // The write does not fall back on the copy either when its source cannot be used.
  EXPECT_EQ(static_cast<TLin*>(copy)->Tli.xl1, 0);
  // A source index past the layer's end is a list error.
  layer.Delete(0);
  // The layer is now empty, so index 0 is already out of range and a list error replaces the cast
  // error.
  EXPECT_THROW(Set(Obj2DPositionXStartPropertyClass, copy, 3.0), EListError);
}

} // namespace
} // namespace orv
