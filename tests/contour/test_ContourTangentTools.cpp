/*
 * Checks perpendicular and tangent constructions twice: by direct calls against hand-computed
 * coordinates, then through the editor tools driven by simulated clicks, moves, typed values and
 * keys. The tool tests share a fixture that loads a contour, opens the editor, records how many
 * elements and history snapshots exist, and only then starts the tool. Later checks count what was
 * added from that baseline, so an added segment is found by its position after the original
 * elements. In a tool test the order of events matters: a click chooses an element, later moves or
 * points shape the preview, and further clicks add the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "ContourToolTestSupport.h"
#include "contour/ContourTangentTools.h"

namespace orv {
namespace {

using test::TContourEditorTestHost;

// Expected coordinates are mostly written with three decimals, so their rounding error of at most
// 0.0005 fits inside this tolerance. Values that are exact are compared with 1e-9 instead.
constexpr double Eps = 1e-3;
constexpr uint16_t KeyEscape = 27;

void ExpectPoint(const T2DPoint& p, double x, double y, double eps = Eps) {
  test::ExpectPoint(p, x, y, eps);
}

bool Finite(const T2DLine& l) {
  return std::isfinite(l.Pos1.x) && std::isfinite(l.Pos1.y) && std::isfinite(l.Pos2.x) && std::isfinite(l.Pos2.y);
}

// The segment touches the circle: its line is at the radius from the centre
// and one of its ends lies on the circle.
void ExpectTouches(const T2DLine& l, const T2DPoint& c, double r) {
  // The finite check has to come first: if e2 below were NaN, std::min(e1, e2) would return e1 and
  // hide it. A failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_TRUE(Finite(l));
  EXPECT_NEAR(DistanceToLine2D(c, l.Pos1, l.LineDir()), r, 1e-6);
  // Either end may be the touching one. A tangent from a point touches at Pos1 only, while a
  // common tangent touches one circle at each end, so the same helper is called once per circle.
  const double e1 = std::fabs(Distance2D(l.Pos1, c) - r), e2 = std::fabs(Distance2D(l.Pos2, c) - r);
  EXPECT_LT(std::min(e1, e2), 1e-6);
}

// ---------------------------------------------------------------------------
// Constructions

TEST(PerpendicularFoot, LinesCirclesArcsAndTheirSpecialPoints) {
  T2DLine line({0, 0}, {100, 0});
  T2DCircle circle(10);
  // A quarter in the upper left. The foot (-6, -8) expected for it in the table lies off this
  // quarter, which shows that the arc's extent is not used to reject or clip the foot.
  T2DArc arc({0, 10}, {-10, 0}, {0, 0}, true);
  T2DEllipse ellipse({0, 0}, 20, 10, 0);
  struct TCase {
    const T2DElement* elem;
    T2DPoint p;
    double x, y;
  } cases[] = {
      {&line, {30, 40}, 30, 0},   // the foot on the line
      {&line, {-50, -5}, -50, 0}, // beyond the segment: on its infinite line
      {&circle, {30, 40}, 6, 8},  // towards the centre
      {&circle, {3, 4}, 6, 8},    // from inside: outwards
      {&circle, {0, 0}, 10, 0},   // from the centre: C + (R, 0)
      {&circle, {10, 0}, 0, 0},   // exactly on the circle: the centre
      {&arc, {0, 0}, 0, 10},      // from an arc's centre: its start
      {&arc, {-30, -40}, -6, -8}, // an arc counts as its full circle
  };
  // For the point (30, 40) the distance to the circle's centre is 50, the unit direction is (0.6,
  // 0.8), and the radius 10 gives (6, 8). The point (3, 4) has the same direction and so the same
  // foot.
  for (const TCase& c : cases) {
    T2DPoint foot;
    ASSERT_TRUE(PerpendicularFoot(*c.elem, c.p, foot));
    ExpectPoint(foot, c.x, c.y, 1e-9);
  }
  T2DPoint foot;
  // An ellipse is refused through the return value, so a caller has to test the result before
  // using the foot.
  EXPECT_FALSE(PerpendicularFoot(ellipse, {30, 40}, foot));
}

TEST(TangentsFromPoint, TwoFromOutsideOneOnTheCircleNoneInside) {
  std::unique_ptr<T2DLine> t1, t2;
  // With distance 13 and radius 5 the tangent length is sqrt(169 - 25) = 12. The touching points
  // have x = 25 / 13 = 1.923 and y = ±5 * 12 / 13 = ±4.615. Pos1 is the touching point and Pos2
  // the given point.
  ASSERT_EQ(TangentsFromPoint({0, 0}, 5, {13, 0}, t1, t2), 2);
  for (const T2DLine* t : {t1.get(), t2.get()}) {
    EXPECT_NEAR(t->ObjLength(), 12, 1e-9);
    ExpectPoint(t->Pos2, 13, 0, 1e-9);
    EXPECT_NEAR(t->Pos1.x, 1.923, Eps);
    EXPECT_NEAR(std::fabs(t->Pos1.y), 4.615, Eps);
    ExpectTouches(*t, {0, 0}, 5);
  }
  EXPECT_NEAR(t1->Pos1.y, -t2->Pos1.y, 1e-9);
  // Mirror symmetry alone would also hold for two segments along the axis with y = 0, so the
  // height is checked as well.
  EXPECT_GT(std::fabs(t1->Pos1.y), 1);

  // On the circle: one segment of length R along the tangent, twice.
  ASSERT_EQ(TangentsFromPoint({0, 0}, 5, {5, 0}, t1, t2), 2);
  for (const T2DLine* t : {t1.get(), t2.get()}) {
    ExpectPoint(t->Pos1, 5, 0, 1e-9);
    ExpectPoint(t->Pos2, 5, -5, 1e-9);
  }

  // Both pointers still own the segments of the previous call, so the null checks below prove that
  // a call without a result clears them.
  EXPECT_EQ(TangentsFromPoint({0, 0}, 5, {1, 2}, t1, t2), 0);
  EXPECT_FALSE(t1);
  EXPECT_FALSE(t2);
  EXPECT_EQ(TangentsFromPoint({0, 0}, 5, {0, 0}, t1, t2), 0);
}

TEST(CommonTangents, ExternalAndInternalOfTwoCirclesEitherOrder) {
  // Both argument orders must give the same four segments with the same direction and the same
  // slots.
  for (bool swapped : {false, true}) {
    std::array<std::unique_ptr<T2DLine>, 4> t;
    // The centres are 30 apart. The external tangents touch the large circle at x = 10 * (10 - 5)
    // / 30 = 1.667, the internal ones at x = 10 * (10 + 5) / 30 = 5.
    const int n = swapped ? CommonTangents({30, 0}, 5, {0, 0}, 10, t) : CommonTangents({0, 0}, 10, {30, 0}, 5, t);
    ASSERT_EQ(n, 4);
    // From the larger circle to the smaller; the first on the left.
    ExpectPoint(t[0]->Pos1, 1.667, 9.860);
    ExpectPoint(t[0]->Pos2, 30.833, 4.930);
    ExpectPoint(t[1]->Pos1, 1.667, -9.860);
    ExpectPoint(t[1]->Pos2, 30.833, -4.930);
    ExpectPoint(t[2]->Pos1, 5, 8.660);
    ExpectPoint(t[2]->Pos2, 27.5, -4.330);
    ExpectPoint(t[3]->Pos1, 5, -8.660);
    ExpectPoint(t[3]->Pos2, 27.5, 4.330);
    for (int i = 0; i < 4; ++i) {
      // Slots 0 and 1 hold the external tangents, of length sqrt(900 - 25) = 29.580, and slots 2
      // and 3 the internal ones, of length sqrt(900 - 225) = 25.981.
      EXPECT_NEAR(t[i]->ObjLength(), i < 2 ? 29.580 : 25.981, Eps);
      ExpectTouches(*t[i], {0, 0}, 10);
      ExpectTouches(*t[i], {30, 0}, 5);
    }
  }
}

TEST(CommonTangents, EqualRadiiGiveTheShiftedLineOfCentresAndNeverNaN) {
  std::array<std::unique_ptr<T2DLine>, 4> t;
  // The difference of the radii is 0 here, so the external tangents run parallel to the line of
  // centres at a distance of 10 on either side.
  ASSERT_EQ(CommonTangents({0, 0}, 10, {50, 0}, 10, t), 4);
  ExpectPoint(t[0]->Pos1, 0, 10, 1e-9);
  ExpectPoint(t[0]->Pos2, 50, 10, 1e-9);
  ExpectPoint(t[1]->Pos1, 0, -10, 1e-9);
  ExpectPoint(t[1]->Pos2, 50, -10, 1e-9);
  for (const auto& l : t) {
    ExpectTouches(*l, {0, 0}, 10);
    ExpectTouches(*l, {50, 0}, 10);
  }
  // Radii that differ by less than the contact tolerance of the general
  // circle intersection still give two proper tangents, not one segment
  // along the line of centres.
  ASSERT_EQ(CommonTangents({0, 0}, 10, {50, 0}, 10 - 1e-5, t), 4);
  EXPECT_NEAR(t[0]->Pos1.y, 10, 1e-4);
  EXPECT_NEAR(t[1]->Pos1.y, -10, 1e-4);
  for (const auto& l : t) {
    ExpectTouches(*l, {0, 0}, 10);
    ExpectTouches(*l, {50, 0}, 10 - 1e-5);
  }
  // Overlapping equal circles: the two external ones only.
  ASSERT_EQ(CommonTangents({0, 0}, 10, {5, 0}, 10, t), 2);
  EXPECT_TRUE(t[0] && t[1] && !t[2] && !t[3]);
}

TEST(CommonTangents, TouchingNestedAndConcentricCircles) {
  struct TCase {
    T2DPoint c1;
    double r1;
    T2DPoint c2;
    double r2;
    // Indexed like the result array: external tangents in 0 and 1, internal ones in 2 and 3. A
    // missing tangent leaves its slot null and the others keep their places.
    std::array<bool, 4> present;
  } cases[] = {
      {{0, 0}, 10, {15, 0}, 5, {true, true, false, false}},   // touching from outside: no internal
      {{0, 0}, 10, {5, 0}, 5, {false, false, false, false}},  // touching from inside: none
      {{0, 0}, 10, {2, 0}, 3, {false, false, false, false}},  // nested: none
      {{0, 0}, 10, {0, 0}, 5, {false, false, false, false}},  // concentric
      {{0, 0}, 10, {0, 0}, 10, {false, false, false, false}}, // the same circle
  };
  for (const TCase& c : cases) {
    std::array<std::unique_ptr<T2DLine>, 4> t;
    const int n = CommonTangents(c.c1, c.r1, c.c2, c.r2, t);
    // The returned count must equal the number of filled slots, so a caller may rely on either of
    // them.
    EXPECT_EQ(n, std::count(c.present.begin(), c.present.end(), true));
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(bool(t[i]), c.present[i]) << c.r1 << " " << c.c2.x << " " << i;
      if (t[i]) {
        ExpectTouches(*t[i], c.c1, c.r1);
        ExpectTouches(*t[i], c.c2, c.r2);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The tools in the editor

class TangentToolsTest : public ::testing::Test {
protected:
  // Storage is hooked before a test starts its editor, because the tools keep settings there, as
  // the restart test for the angle mode shows.
  void SetUp() override { Host.HookStorage(); }
  void TearDown() override { Host.Free(); }

  template <class T>
  T* Start(const std::function<void(T2DElemList&)>& fill, TBaseAction* (TContourEditorAction::*op)()) {
    // The contour is filled before the editor starts, and the baselines are read before the tool
    // starts, so neither the initial elements nor their history is counted as the tool's work.
    Host.SetContour(fill);
    TContourEditorAction* e = Host.Start();
    // Has to be set before the tool is created below, since the tool's button is expected to carry
    // this image.
    e->BtnImages().Ok = OkImage;
    Snapshots = e->EditContour()->HistoryCount();
    Elements = e->EditContour()->Count();
    auto* tool = dynamic_cast<T*>((e->*op)());
    // EXPECT is used because the ASSERT macros return without a value, which a function returning
    // a pointer can't do.
    EXPECT_TRUE(tool);
    EXPECT_EQ(tool, e->ChildAction());
    return tool;
  }
  TEditedContour& Contour() const { return *Host.Editor->EditContour(); }
  int Added() const { return Contour().Count() - Elements; }
  int NewSnapshots() const { return Contour().HistoryCount() - Snapshots; }
  // Elements is the index of the first new element, provided the tool appends. The index i must be
  // below Added(), which is why the tests assert the count before they read a line.
  const T2DLine& AddedLine(int i) const { return Contour().Objects(Elements + i)->AsLine(); }
  test::TTestDynFloat* Field(const std::string& caption) const { return Host.Panel.Float(caption); }

  static constexpr int32_t OkImage = 33;
  TContourEditorTestHost Host;
  int Snapshots = 0;
  int Elements = 0;
};

// ---- Perpendicular ----

TEST_F(TangentToolsTest, PerpendicularToACircleByTheCursorAndByATypedLength) {
  auto* tool = Start<TAddPerpendicularSubAction>([](T2DElemList& c) { c.AddCircle(0, 0, 10); },
                                                 &TContourEditorAction::AddPerpendicular);
  test::TTestDynButton* finish = Host.Panel.MenuItem("Закончить");
  ASSERT_TRUE(finish && Field("Длина"));
  EXPECT_EQ(finish->ImageIndex, OkImage);
  EXPECT_EQ(finish->Kind, test::TTestDynButton::ikMenuTop);
  EXPECT_FALSE(finish->Visible);
  EXPECT_TRUE(Field("Длина")->AutoFocus);
  EXPECT_EQ(tool->Hint(), "Укажите линию или дугу");
  EXPECT_EQ(tool->Cursor(), acPicker);

  // The first click lands on the circle and only chooses it. Nothing is added until a later click
  // gives the free end of the perpendicular.
  Host.ToolClick({0, 10});
  ASSERT_TRUE(tool->Elem());
  EXPECT_TRUE(tool->Elem()->IsCircle());
  EXPECT_EQ(tool->Hint(), "Введите длину перпендикуляра");
  EXPECT_EQ(tool->Cursor(), acPointer);

  Host.ToolMove({30, 40});
  ASSERT_TRUE(tool->Perpendicular());
  ExpectPoint(tool->Perpendicular()->Pos1, 30, 40);
  ExpectPoint(tool->Perpendicular()->Pos2, 6, 8);
  // The cursor is 50 from the centre and the radius is 10. The preview runs from the cursor to the
  // foot, and the field follows its length until a value is typed.
  EXPECT_NEAR(Field("Длина")->Value, 40, 1e-9);

  // Each click adds one more perpendicular to the same element.
  Host.ToolClick({30, 40});
  EXPECT_EQ(Added(), 1);
  EXPECT_EQ(NewSnapshots(), 1);
  EXPECT_TRUE(finish->Visible);
  Host.ToolClick({-20, 0});
  ASSERT_EQ(Added(), 2);
  ExpectPoint(AddedLine(1).Pos1, -20, 0);
  ExpectPoint(AddedLine(1).Pos2, -10, 0);
  EXPECT_EQ(tool->Elem(), Contour().Objects(0));

  // A typed length adds at once: 15 from the foot towards the cursor.
  Host.ToolMove({30, 40});
  Field("Длина")->Type(15);
  ASSERT_EQ(Added(), 3);
  EXPECT_EQ(NewSnapshots(), 3);
  ExpectPoint(AddedLine(2).Pos1, 15, 20);
  ExpectPoint(AddedLine(2).Pos2, 6, 8);
  // It stays typed: whatever the cursor's distance, the length is 15.
  Host.ToolClick({0, -100});
  ASSERT_EQ(Added(), 4);
  ExpectPoint(AddedLine(3).Pos1, 0, -25);
  ExpectPoint(AddedLine(3).Pos2, 0, -10);

  // "Закончить" lets the element go.
  finish->Click();
  EXPECT_FALSE(finish->Visible);
  EXPECT_FALSE(tool->Elem());
  EXPECT_FALSE(tool->Perpendicular());
  EXPECT_EQ(tool->Cursor(), acPicker);
  EXPECT_EQ(tool->Hint(), "Укажите линию или дугу");
  // The point is far from the circle, so the click neither chooses an element nor adds a segment,
  // and the tool stays active.
  Host.ToolClick({50, 50});
  EXPECT_EQ(Added(), 4);
  EXPECT_EQ(Host.Tool<TAddPerpendicularSubAction>(), tool);
}

TEST_F(TangentToolsTest, PerpendicularFromAnArcsCentreEndsAtItsStart) {
  auto* tool = Start<TAddPerpendicularSubAction>(
      [](T2DElemList& c) {
        c.AddArc({20, 0}, {0, 20}, {0, 0}, true);
      },
      &TContourEditorAction::AddPerpendicular);
  // This point lies on the arc at 45 degrees, since 14.142 is 20 / sqrt(2).
  Host.ToolClick({14.142, 14.142});
  ASSERT_TRUE(tool->Elem() && tool->Elem()->IsArc());
  // From the centre no direction is distinguished, so the arc's start (20, 0) serves as the foot
  // and the segment is a full radius.
  Host.ToolClick({0, 0});
  ASSERT_EQ(Added(), 1);
  ExpectPoint(AddedLine(0).Pos1, 0, 0);
  ExpectPoint(AddedLine(0).Pos2, 20, 0);
}

TEST_F(TangentToolsTest, PerpendicularToALineNeverAddsASegmentOfNoLength) {
  auto* tool = Start<TAddPerpendicularSubAction>([](T2DElemList& c) { c.AddLine(0, 0, 100, 0); },
                                                 &TContourEditorAction::AddPerpendicular);
  Host.ToolClick({70, 0});
  ASSERT_TRUE(tool->Elem());
  // The cursor on the line: no length, nothing added.
  Host.ToolClick({40, 0});
  EXPECT_EQ(Added(), 0);
  EXPECT_EQ(NewSnapshots(), 0);
  // A typed length with the cursor on the line has no direction: no
  // preview, no segment of points that are not numbers.
  Field("Длина")->Type(20);
  EXPECT_FALSE(tool->Perpendicular());
  EXPECT_EQ(Added(), 0);
  // The 20 typed earlier is still in force, so the free end is (30, 20) and not the cursor's (30,
  // 50).
  Host.ToolClick({30, 50});
  ASSERT_EQ(Added(), 1);
  ExpectPoint(AddedLine(0).Pos1, 30, 20);
  ExpectPoint(AddedLine(0).Pos2, 30, 0);
  EXPECT_NEAR(AddedLine(0).ObjLength(), 20, 1e-9);
}

TEST_F(TangentToolsTest, PerpendicularToAnEllipseGivesNoFootAndNoPreview) {
  auto* tool = Start<TAddPerpendicularSubAction>(
      [](T2DElemList& c) {
        c.Add(std::make_unique<T2DEllipse>(T2DPoint{0, 0}, 20, 10, 0));
      },
      &TContourEditorAction::AddPerpendicular);
  // The ellipse can be chosen like other elements. It is the missing foot that suppresses the
  // preview, the clicked segment and the typed one.
  Host.ToolClick({20, 0});
  ASSERT_TRUE(tool->Elem());
  EXPECT_TRUE(tool->Elem()->IsEllipse());
  Host.ToolMove({50, 30});
  EXPECT_FALSE(tool->Perpendicular());
  Host.ToolClick({50, 30});
  Field("Длина")->Type(5);
  EXPECT_EQ(Added(), 0);
  EXPECT_EQ(NewSnapshots(), 0);
}

TEST_F(TangentToolsTest, PerpendicularToAnAuxiliaryLineForgetsItOnceDeleted) {
  // The contour's own line is far away, so the click at (0, 30) can only find the auxiliary line.
  auto* tool = Start<TAddPerpendicularSubAction>([](T2DElemList& c) { c.AddLine(1000, 1000, 1100, 1000); },
                                                 &TContourEditorAction::AddPerpendicular);
  // Defined by two points only 1 apart, yet it is picked at (0, 30) and the foot lies there too:
  // the line counts as infinite.
  auto aux = std::make_unique<TAuxLine>(T2DPoint{0, 0}, T2DPoint{0, 1});
  aux->MakeAux();
  Host.Editor->AuxContour()->Add(std::move(aux));
  // Two different colours let the recorded draw calls be told apart: one for the chosen element,
  // one for the preview.
  Host.Editor->SetSelectedLineColor(0x111111);
  Host.Editor->SetDynamicLineColor(0x222222);
  Host.ToolClick({0, 30});
  ASSERT_TRUE(tool->Elem());
  Host.ToolMove({40, 30});
  ASSERT_TRUE(tool->Perpendicular());
  ExpectPoint(tool->Perpendicular()->Pos2, 0, 30);
  test::TRecordingRenderer& r = Host.Control.Render;
  auto calls = [&r](TColor c) { return test::DrawCalls(r, c); };
  // Drops calls recorded earlier, so the counts below cover exactly one drawing pass.
  r.Calls.clear();
  tool->AfterDrawModel(&r);
  EXPECT_EQ(calls(0x111111), 1); // the chosen line
  EXPECT_EQ(calls(0x222222), 1); // the preview
  Host.ToolClick({40, 30});
  EXPECT_EQ(Added(), 1);
  Host.Editor->DeleteAux(); // by the host, while the tool runs
  // The drawing pass runs after the deletion and before the checks. The tool must let go of the
  // deleted line by then, since its pointer to it would no longer be usable.
  tool->AfterDrawModel(&r);
  EXPECT_FALSE(tool->Elem());
  EXPECT_FALSE(tool->Perpendicular());
  EXPECT_FALSE(Host.Panel.MenuItem("Закончить")->Visible);
  Host.ToolClick({40, 60});
  EXPECT_EQ(Added(), 1);
}

// ---- Tangents from a point ----

TEST_F(TangentToolsTest, TangentsFromAPointAreAddedTheNearerFirst) {
  auto* tool = Start<TAddTangent1CircleSubAction>([](T2DElemList& c) { c.AddCircle(0, 0, 5); },
                                                  &TContourEditorAction::AddTangent1Circle);
  test::TTestDynButton* point = Host.Panel.Button("Касательные из точки");
  test::TTestDynButton* angle = Host.Panel.Button("Касательные под заданным углом");
  ASSERT_TRUE(point && angle && Field("Угол"));
  EXPECT_TRUE(point->Checked);
  EXPECT_FALSE(angle->Checked);
  // The shared group index makes the two mode buttons exclusive.
  EXPECT_EQ(point->GroupIndex, angle->GroupIndex);
  EXPECT_FALSE(Field("Угол")->Visible);
  EXPECT_EQ(Field("Угол")->Value, 10);
  EXPECT_EQ(tool->Hint(), "Укажите окружность или дугу");
  EXPECT_EQ(tool->Cursor(), acPicker);

  Host.ToolClick({0, 5});
  ASSERT_TRUE(tool->Elem());
  EXPECT_EQ(tool->Hint(), "Введите точку, из которой провести касательные");
  EXPECT_EQ(tool->Cursor(), acPointer);
  EXPECT_FALSE(Field("Угол")->Visible);
  // This click fixes the point and shows both tangents but adds nothing. Adding them takes two
  // more clicks.
  Host.ToolClick({13, 0});
  EXPECT_TRUE(tool->TangentsShown());
  EXPECT_EQ(tool->Hint(), "Выберите необходимые касательные");
  ASSERT_TRUE(tool->Tangent1() && tool->Tangent2());
  EXPECT_NEAR(tool->Tangent1()->ObjLength(), 12, 1e-9);
  EXPECT_NEAR(tool->Tangent2()->ObjLength(), 12, 1e-9);
  EXPECT_EQ(Added(), 0);

  // The one nearer the cursor is marked, and a click adds it.
  const T2DLine* upper = tool->Tangent1()->Pos1.y > 0 ? tool->Tangent1() : tool->Tangent2();
  // At x = 7 the tangents run at y = ±2.5, so a cursor at y = 3 is about 0.5 from the upper one
  // and more than 5 from the lower one.
  Host.ToolMove({7, 3});
  EXPECT_EQ(tool->CurElem(), upper);
  Host.ToolClick({7, 3});
  ASSERT_EQ(Added(), 1);
  EXPECT_EQ(NewSnapshots(), 1);
  ExpectPoint(AddedLine(0).Pos1, 1.923, 4.615);
  ExpectPoint(AddedLine(0).Pos2, 13, 0);
  // The next click adds the other, then the tool starts again.
  Host.ToolClick({7, 3});
  ASSERT_EQ(Added(), 2);
  ExpectPoint(AddedLine(1).Pos1, 1.923, -4.615);
  EXPECT_FALSE(tool->Elem());
  EXPECT_FALSE(tool->TangentsShown());
  EXPECT_EQ(tool->Hint(), "Укажите окружность или дугу");
}

TEST_F(TangentToolsTest, TangentFromAPointOnTheCircleIsOfferedTwiceAndFromInsideNever) {
  auto* tool = Start<TAddTangent1CircleSubAction>([](T2DElemList& c) { c.AddCircle(0, 0, 5); },
                                                  &TContourEditorAction::AddTangent1Circle);
  Host.ToolClick({0, 5});
  Host.ToolClick({5, 0});
  ASSERT_TRUE(tool->Tangent1() && tool->Tangent2());
  EXPECT_NEAR(tool->Tangent1()->ObjLength(), 5, 1e-9);
  // Both tangents are the same segment from (5, 0) to (5, -5). Each click still uses up one of
  // them, so two equal lines end up in the contour.
  Host.ToolClick({5, -2});
  Host.ToolClick({5, -2});
  ASSERT_EQ(Added(), 2);
  for (int i = 0; i < 2; ++i) {
    ExpectPoint(AddedLine(i).Pos1, 5, 0);
    ExpectPoint(AddedLine(i).Pos2, 5, -5);
  }
  EXPECT_FALSE(tool->Elem());

  // From inside: nothing is shown or added; the click after goes back to
  // the choice of a circle.
  Host.ToolClick({0, 5});
  Host.ToolMove({2, 1});
  EXPECT_FALSE(tool->Tangent1() || tool->Tangent2());
  // The point is accepted although it yields no tangent, so TangentsShown() is true with both
  // tangents null. The following click finds nothing left to add and resets the tool without a
  // snapshot.
  Host.ToolClick({2, 1});
  EXPECT_TRUE(tool->TangentsShown());
  Host.ToolClick({2, 1});
  EXPECT_EQ(Added(), 2);
  EXPECT_EQ(NewSnapshots(), 2);
  EXPECT_FALSE(tool->Elem());
}

TEST_F(TangentToolsTest, AngleModeHandsTwoAuxiliaryLinesToTheEditor) {
  auto* tool = Start<TAddTangent1CircleSubAction>(
      [](T2DElemList& c) {
        c.AddCircle(0, 0, 5);
        // A plain line for the click at (-35, 20) to hit, which shows that it is refused.
        c.AddLine(-40, 20, -30, 20);
      },
      &TContourEditorAction::AddTangent1Circle);
  test::TTestDynFloat* angle = Field("Угол");
  Host.Panel.Button("Касательные под заданным углом")->Click();
  EXPECT_TRUE(tool->AngleMode());
  EXPECT_FALSE(angle->Visible);
  // Only circles and arcs are offered.
  Host.ToolClick({-35, 20});
  EXPECT_FALSE(tool->Elem());
  Host.ToolClick({0, 5});
  ASSERT_TRUE(tool->Elem());
  EXPECT_TRUE(angle->Visible);

  // Untyped, the angle follows the first tangent from the cursor.
  Host.ToolMove({13, 0});
  EXPECT_FALSE(tool->Tangent1() || tool->Tangent2());
  ASSERT_TRUE(tool->AuxTangent1() && tool->AuxTangent2());
  // The sine of the angle is 5 / 13, which gives 22.620 degrees. Its sign depends on which tangent
  // comes first, so only the magnitude is compared.
  EXPECT_NEAR(std::fabs(angle->Value), 22.620, Eps);
  for (const TAuxLine* l : {tool->AuxTangent1(), tool->AuxTangent2()}) {
    EXPECT_NEAR(DistanceToLine2D({0, 0}, l->Pos1, l->LineDir()), 5, 1e-6);
    // The direction is converted from radians to degrees, and the remainder removes whole turns,
    // so 337.38 and -22.62 degrees count as equal.
    EXPECT_NEAR(std::remainder(DirectionAngle2D(l->Pos1, l->Pos2) * 180 / std::numbers::pi - angle->Value, 360), 0,
                1e-6);
  }

  // A typed angle clicks: the lines at 0 degrees touch at (0, ±5).
  const int auxBefore = Host.Editor->AuxContour()->Count();
  // Zero is a valid typed angle and must not be taken for an empty field. Typing it acts as the
  // click that hands over both lines.
  angle->Type(0);
  ASSERT_EQ(Host.Editor->AuxContour()->Count(), auxBefore + 2);
  for (int i = 0; i < 2; ++i) {
    const T2DLine& l = Host.Editor->AuxContour()->Objects(auxBefore + i)->AsLine();
    EXPECT_NEAR(std::fabs(l.Pos1.y), 5, 1e-9);
    EXPECT_NEAR(l.Pos1.y, l.Pos2.y, 1e-9);
    EXPECT_GT(l.ObjLength(), 1000);
  }
  // Both lines share one snapshot. Added() stays 0 because it counts the edited contour and the
  // lines went to the auxiliary one.
  EXPECT_EQ(NewSnapshots(), 1);
  EXPECT_EQ(Added(), 0);
  EXPECT_FALSE(tool->Elem());
  EXPECT_FALSE(angle->Visible);
  EXPECT_FALSE(tool->AuxTangent1());
}

TEST_F(TangentToolsTest, TheAngleModeReturnsAfterARestart) {
  Start<TAddTangent1CircleSubAction>([](T2DElemList& c) { c.AddCircle(0, 0, 5); },
                                     &TContourEditorAction::AddTangent1Circle);
  Host.Panel.Button("Касательные под заданным углом")->Click();
  // Ending the tool writes its mode to storage, so this has to happen before the node is read.
  Host.Editor->FinishChild();
  TXmlNode node = Host.Storage.NodeByName("TAddTangent1CircleSubAction", false);
  ASSERT_TRUE(node);
  // The default is the opposite of the expected value, so true can only come from the stored
  // setting. The later check for false uses the default true for the same reason.
  EXPECT_TRUE(node.ReadBool("TangentAngle", false));

  Host.Editor->BtnImages().TangentPoint = 31;
  Host.Editor->BtnImages().TangentAngle = 32;
  // The tool is reopened in the same editor, not through Start(), which would load the contour and
  // start the editor again.
  auto* tool = dynamic_cast<TAddTangent1CircleSubAction*>(Host.Editor->AddTangent1Circle());
  ASSERT_TRUE(tool);
  EXPECT_EQ(Host.Panel.Button("Касательные из точки")->ImageIndex, 31);
  EXPECT_EQ(Host.Panel.Button("Касательные под заданным углом")->ImageIndex, 32);
  EXPECT_TRUE(tool->AngleMode());
  EXPECT_FALSE(Host.Panel.Button("Касательные из точки")->Checked);
  // The restored mode alone does not show the angle field. It appears once a circle is chosen.
  EXPECT_FALSE(Field("Угол")->Visible);
  Host.ToolClick({0, 5});
  EXPECT_TRUE(Field("Угол")->Visible);
  Host.Panel.Button("Касательные из точки")->Click();
  Host.Editor->FinishChild();
  EXPECT_FALSE(Host.Storage.NodeByName("TAddTangent1CircleSubAction", false).ReadBool("TangentAngle", true));
  tool = dynamic_cast<TAddTangent1CircleSubAction*>(Host.Editor->AddTangent1Circle());
  EXPECT_FALSE(tool->AngleMode());
}

// ---- Common tangents ----

TEST_F(TangentToolsTest, CommonTangentsOfACircleAndAnArcAreAddedOneByOne) {
  auto* tool = Start<TAddTangentTwoCircleSubAction>(
      [](T2DElemList& c) {
        c.AddCircle(0, 0, 10);
        c.AddArc({35, 0}, {30, 5}, {30, 0}, true); // a quarter: its full circle counts
      },
      &TContourEditorAction::AddTangentTwoCircle);
  EXPECT_EQ(tool->Hint(), "Укажите первую окружность или дугу для построения касательных");
  // The circle found stays marked when the cursor leaves it.
  Host.ToolMove({-10, 0});
  EXPECT_EQ(tool->CurElem(), Contour().Objects(0));
  // The mark survives the move into empty space, so the click at (-60, 0) below still chooses the
  // circle although it hits nothing.
  Host.ToolMove({-60, 0});
  EXPECT_EQ(tool->CurElem(), Contour().Objects(0));
  Host.ToolClick({-60, 0});
  EXPECT_EQ(tool->Elem1(), Contour().Objects(0));
  EXPECT_EQ(tool->Hint(), "Укажите вторую дугу для построения касательных");
  // The first is not offered again.
  Host.ToolClick({-10, 0});
  EXPECT_FALSE(tool->Elem2());
  Host.ToolClick({35, 0});
  ASSERT_EQ(tool->Elem2(), Contour().Objects(1));
  EXPECT_EQ(tool->Hint(), "Выберите необходимые касательные");
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(tool->Tangent(i));
  // The same circles as in the direct test, so the coordinates match. Three of the four touching
  // points on the small circle lie off the drawn quarter.
  ExpectPoint(tool->Tangent(0)->Pos1, 1.667, 9.860);
  ExpectPoint(tool->Tangent(0)->Pos2, 30.833, 4.930);

  // The nearest to the cursor is marked, a click adds it.
  Host.ToolMove({16, 2.5});
  EXPECT_EQ(tool->CurElem(), tool->Tangent(2));
  Host.ToolClick({16, 2.5});
  ASSERT_EQ(Added(), 1);
  ExpectPoint(AddedLine(0).Pos1, 5, 8.660);
  ExpectPoint(AddedLine(0).Pos2, 27.5, -4.330);
  EXPECT_FALSE(tool->Tangent(2));
  // The same place again: the next nearest.
  Host.ToolClick({16, 2.5});
  Host.ToolClick({16, 2.5});
  ASSERT_EQ(Added(), 3);
  EXPECT_TRUE(tool->Elem1());
  Host.ToolClick({16, 2.5});
  ASSERT_EQ(Added(), 4);
  EXPECT_EQ(NewSnapshots(), 4);
  std::vector<double> lengths;
  for (int i = 0; i < 4; ++i)
    lengths.push_back(AddedLine(i).ObjLength());
  // Sorting makes the check independent of the order in which the tangents were added: two
  // internal lengths first, then two external ones.
  std::sort(lengths.begin(), lengths.end());
  EXPECT_NEAR(lengths[0], 25.981, Eps);
  EXPECT_NEAR(lengths[1], 25.981, Eps);
  EXPECT_NEAR(lengths[2], 29.580, Eps);
  EXPECT_NEAR(lengths[3], 29.580, Eps);
  // All four added: the elements clear.
  EXPECT_FALSE(tool->Elem1());
  EXPECT_FALSE(tool->Elem2());
  EXPECT_EQ(tool->Hint(), "Укажите первую окружность или дугу для построения касательных");
}

TEST_F(TangentToolsTest, CommonTangentsOfEqualCirclesAreFiniteLines) {
  auto* tool = Start<TAddTangentTwoCircleSubAction>(
      [](T2DElemList& c) {
        c.AddCircle(0, 0, 10);
        c.AddCircle(50, 0, 10);
      },
      &TContourEditorAction::AddTangentTwoCircle);
  Host.ToolClick({-10, 0});
  Host.ToolClick({60, 0});
  ASSERT_TRUE(tool->Elem2());
  for (int i = 0; i < 4; ++i) {
    // Half a unit above the upper tangent y = 10, so that one goes first. The lower one at y = -10
    // is 20.5 away and is still added in its turn, so distance sets the order and not whether a
    // tangent can be taken.
    Host.ToolClick({25, 10.5});
    ASSERT_EQ(Added(), i + 1);
    EXPECT_TRUE(Finite(AddedLine(i)));
  }
  ExpectPoint(AddedLine(0).Pos1, 0, 10, 1e-9);
  ExpectPoint(AddedLine(0).Pos2, 50, 10, 1e-9);
  EXPECT_FALSE(tool->Elem1());
}

TEST_F(TangentToolsTest, NestedCirclesGiveNothingAndEscLetsTheCirclesGo) {
  auto* tool = Start<TAddTangentTwoCircleSubAction>(
      [](T2DElemList& c) {
        c.AddCircle(0, 0, 20);
        c.AddCircle(5, 0, 5);
        c.AddCircle(100, 0, 5);
      },
      &TContourEditorAction::AddTangentTwoCircle);
  // The small circle lies wholly inside the large one: the centres are 5 apart and the radii
  // differ by 15. Both can be chosen, but no tangent exists.
  Host.ToolClick({-20, 0});
  Host.ToolClick({10, 0});
  ASSERT_TRUE(tool->Elem2());
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(tool->Tangent(i));
  // With no tangent to add, the click only releases both circles, ready for a new choice.
  Host.ToolClick({0, 20});
  EXPECT_EQ(Added(), 0);
  EXPECT_EQ(NewSnapshots(), 0);
  EXPECT_FALSE(tool->Elem1());

  // Esc with a circle chosen drops it and leaves the tool running.
  Host.ToolClick({-20, 0});
  Host.ToolClick({105, 0});
  ASSERT_TRUE(tool->Tangent(0));
  EXPECT_EQ(Host.Key(KeyEscape), 0);
  EXPECT_EQ(Host.Tool<TAddTangentTwoCircleSubAction>(), tool);
  EXPECT_FALSE(tool->Elem1());
  EXPECT_FALSE(tool->Elem2());
  EXPECT_FALSE(tool->Tangent(0));
  // Without one it ends the tool.
  Host.Key(KeyEscape);
  // The queue runs before the check, so an end of the tool that is deferred to it counts too.
  Host.Control.RunQueue();
  EXPECT_FALSE(Host.Tool<TAddTangentTwoCircleSubAction>());
}

} // namespace
} // namespace orv
