// Point markers, segments, circles and arcs: their constructors, operations
// and file records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <tuple>

#include "TypebufTestSupport.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/geom.h"
#include "platform/Classes.h"

namespace orv::test {
namespace {

constexpr double Pi = std::numbers::pi;

::testing::AssertionResult Same(const Pnt& a, const Pnt& b) {
  // Exact comparison without a tolerance, so it suits only results that come out exact in binary,
  // such as 2.5.
  if (a.xp == b.xp && a.yp == b.yp) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.xp << ", " << a.yp << ") vs (" << b.xp << ", " << b.yp << ")";
}
::testing::AssertionResult Same(const std::pair<Pnt, int32_t>& a, const std::pair<Pnt, int32_t>& b) {
  if (a.second != b.second) return ::testing::AssertionFailure() << "kind " << a.second << " vs " << b.second;
  return Same(a.first, b.first);
}

// Elements go into Layer, a buffer owned by the fixture, so indexes start at 0 in each test and
// count elements of all kinds together: Okr(1) is the second element, not the second circle.
class TypebufPrimitivesTest : public TTypebufTest {
protected:
  void TearDown() override {
    // The snap test installs a lambda that holds a reference to a local vector; left in place, the
    // hook would outlive that vector.
    SnapRasterHook() = nullptr;
    TTypebufTest::TearDown();
  }
  TOblBufer Layer{1};
  TPColor Red{0x0000FF, false};

  // Gives null when the element at that index is of another kind, which the tests use to check
  // what was really created.
  TLin* Lin(int i) { return dynamic_cast<TLin*>(Layer.Items(i)); }
  TOkr* Okr(int i) { return dynamic_cast<TOkr*>(Layer.Items(i)); }
  TDug* Dug(int i) { return dynamic_cast<TDug*>(Layer.Items(i)); }
  // Arguments are direction, start, end, centre. The start and end must not coincide: NewDug would
  // then add a circle and the result would be null.
  TDug* AddDug(uint8_t orn, Pnt s, Pnt e, Pnt c) {
    DUGA d{orn, s.xp, s.yp, e.xp, e.yp, c.xp, c.yp};
    EXPECT_TRUE(NewDug(&Layer, Red, 1, 0, 0, -1, d));
    return Dug(Layer.Count() - 1);
  }
};

TEST_F(TypebufPrimitivesTest, NewLinRefusesCoincidentEndsAndInvalidCoordinates) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The bound on coordinates lies between 1e11, still taken, and 2e11, refused. NaN and infinity
  // are refused at either end of the segment.
  struct Case {
    LIN l;
    bool taken;
  } cases[] = {
      {{0, 0, 0.0008, 0.0005}, false}, // ends coincide within EpsRawn
      {{0, 0, 0.002, 0}, true},        {{0, 0, 1e11, 0}, true}, {{0, 0, 2e11, 0}, false},
      {{nan, 0, 1, 1}, false},         {{0, 0, 1, inf}, false}, {{0, -inf, 1, 1}, false},
  };
  for (const Case& c : cases) {
    // Layer keeps growing through the cases, so each one is measured against the count before it;
    // a refusal must add nothing.
    const int before = Layer.Count();
    EXPECT_EQ(NewLin(&Layer, Red, 1, 0, 0, -1, c.l), c.taken) << c.l.xl1 << " " << c.l.xl2;
    EXPECT_EQ(Layer.Count(), before + (c.taken ? 1 : 0));
  }
  ASSERT_EQ(Layer.Count(), 2);
  EXPECT_DOUBLE_EQ(Lin(0)->tc.xp, 0.001);
  EXPECT_DOUBLE_EQ(Lin(0)->tc.yp, 0);
  EXPECT_EQ(Lin(0)->AdresObl, &Layer);
  // adresEl is the element's index in its layer, so the second line taken has 1.
  EXPECT_EQ(Lin(1)->adresEl, 1);
  EXPECT_FALSE(InsertLin(&Layer, 0, Red, 1, 0, 0, -1, LIN{0, 0, 0, std::nan("")}));
  EXPECT_EQ(Layer.Count(), 2);
}

// Lines are taken exactly when their ends, and arcs when their start and
// centre, lie MinLength apart by RasstPnt: around the coincidence
// tolerance and the minimum length.
TEST_F(TypebufPrimitivesTest, SegmentsAreTakenWhenTheirPointsAreApartByTheDistance) {
  const double eps = Gpr().EpsRawn;
  // Values on both sides of the two thresholds, with nextafter giving the closest double below
  // MinLength or above eps. Every value is paired with every other, and negative ones check that
  // the sign does not matter.
  const double offsets[] = {0,         5e-10, MinLength, std::nextafter(MinLength, 0), eps * (1 - 1e-12), eps,
                            eps * 1.5, -eps,  0.3,       -std::nextafter(eps, 1)};
  for (double dx : offsets)
    for (double dy : offsets) {
      const Pnt p{12.5, -7.25}, q{12.5 + dx, -7.25 + dy};
      // The expected answer is computed from p and q themselves, not from dx and dy, because
      // adding a tiny offset to 12.5 rounds it and may move it across a threshold.
      const bool apart = RasstPnt(p, q) >= MinLength;
      EXPECT_EQ(NewLin(&Layer, Red, 1, 0, 0, -1, LIN::Of(p, q)), apart) << dx << " " << dy;
      // The arc's end lies far from its start.
      EXPECT_EQ(NewDug(&Layer, Red, 1, 0, 0, -1, DUGA{1, p.xp, p.yp, p.xp + 40, p.yp + 30, q.xp, q.yp}), apart)
          << dx << " " << dy;
    }
}

TEST_F(TypebufPrimitivesTest, NegativeLineTypeMakesAGroove) {
  // The sign is only a flag: type -3 is stored as 3 with Paz set.
  ASSERT_TRUE(NewLin(&Layer, Red, -3, 0, 0, -1, LIN{0, 0, 5, 0}));
  EXPECT_EQ(Lin(0)->tipl, 3);
  EXPECT_TRUE(Lin(0)->Paz);
  // Inserting at 0 moves the groove to index 1, where it is checked again below.
  ASSERT_TRUE(InsertLin(&Layer, 0, Red, 2, 0, 0, -1, LIN{0, 1, 5, 1}));
  EXPECT_FALSE(Lin(0)->Paz);
  EXPECT_EQ(Lin(1)->tipl, 3);
}

TEST_F(TypebufPrimitivesTest, NewRectAnswersWithItsLastSide) {
  // A flat rectangle: two real sides, two degenerate ones.
  EXPECT_FALSE(NewRect(&Layer, Red, 1, {0, 0}, {4, 0}));
  // The two sides of length 4 were added although NewRect answered false, since its last side has
  // no length. A false answer therefore does not mean that the layer is unchanged.
  EXPECT_EQ(Layer.Count(), 2);
  EXPECT_TRUE(NewRect(&Layer, Red, 1, {0, 0}, {4, 3}));
  ASSERT_EQ(Layer.Count(), 6);
  EXPECT_DOUBLE_EQ(Lin(3)->Tli.xl2, 4);
  EXPECT_DOUBLE_EQ(Lin(3)->Tli.yl2, 3);
  EXPECT_DOUBLE_EQ(Lin(5)->Tli.yl2, 0);
}

TEST_F(TypebufPrimitivesTest, CirclesTakeTinyRadiiAndRefuseInvalidOnes) {
  // A radius has a much lower limit than the gap between a line's ends: 0.0005 is taken here,
  // while a line about 0.00094 long is refused.
  EXPECT_TRUE(NewOkr(&Layer, Red, 1, -1, OKR{0, 0, 0.0005}));
  EXPECT_FALSE(NewOkr(&Layer, Red, 1, -1, OKR{0, 0, 5e-10}));
  EXPECT_FALSE(NewOkr(&Layer, Red, 1, -1, OKR{0, 0, std::nan("")}));
  EXPECT_FALSE(NewOkr(&Layer, Red, 1, -1, OKR{2e11, 0, 1}));
  EXPECT_EQ(Layer.Count(), 1);
  ASSERT_TRUE(InsertOkr(&Layer, 0, Red, 1, 3, 4, -1, OKR{1, 2, 3}));
  // The end type 3 passed in is not kept. T1 is the leftmost point, 1 - 3 = -2, and t4 the lowest,
  // 2 - 3 = -1.
  EXPECT_EQ(Okr(0)->tipns, 0);
  EXPECT_DOUBLE_EQ(Okr(0)->T1.xp, -2);
  EXPECT_DOUBLE_EQ(Okr(0)->t4.yp, -1);
}

TEST_F(TypebufPrimitivesTest, ArcsWithCoincidentEndsBecomeCircles) {
  // Start and end coincide here too, but both also lie within the tolerance of the centre, so the
  // arc is refused before it can become a circle.
  EXPECT_FALSE(NewDug(&Layer, Red, 1, 0, 0, -1, DUGA{1, 0.0005, 0, 0, 0.0005, 0, 0}));
  EXPECT_EQ(Layer.Count(), 0);
  // The ends are about 0.00045 apart. The circle takes its radius from start to centre, 5 for (3,
  // 4), and its end types are cleared.
  ASSERT_TRUE(NewDug(&Layer, Red, 1, 3, 4, -1, DUGA{1, 3, 4, 3.0004, 4.0002, 0, 0}));
  TOkr* o = Okr(0);
  ASSERT_NE(o, nullptr);
  EXPECT_DOUBLE_EQ(o->TOk.RO, 5);
  EXPECT_EQ(o->tipns, 0);
  EXPECT_EQ(o->tipks, 0);
  for (auto [p, x, y] : {std::tuple{o->T1, -5.0, 0.0}, {o->t2, 5.0, 0.0}, {o->t3, 0.0, 5.0}, {o->t4, 0.0, -5.0}}) {
    EXPECT_DOUBLE_EQ(p.xp, x);
    EXPECT_DOUBLE_EQ(p.yp, y);
  }
  EXPECT_FALSE(NewDug(&Layer, Red, 1, 0, 0, -1, DUGA{1, 5, 0, 0, 5, std::nan(""), 0}));
  EXPECT_EQ(Layer.Count(), 1);
}

TEST_F(TypebufPrimitivesTest, InPlaceMirrorOfAnArcKeepsItsMidpoint) {
  TDug* d = AddDug(1, {5, 0}, {0, 5}, {0, 0});
  EXPECT_NEAR(d->tc.xp, 3.536, 1e-3);
  // With both flags false the arc itself is changed. The mirror swaps the direction from 1 to 0
  // and sends (0, 5) to (0, -5), but tc is not recomputed: it stays at y = 3.536 and no longer
  // lies on the arc.
  d->Summet(false, LIN{0, 0, 10, 0}, false);
  EXPECT_NEAR(d->Tdu.XD1, 5, 1e-12);
  EXPECT_NEAR(d->Tdu.YD1, 0, 1e-12);
  EXPECT_NEAR(d->Tdu.XD2, 0, 1e-12);
  EXPECT_NEAR(d->Tdu.YD2, -5, 1e-12);
  EXPECT_EQ(d->Tdu.ORN, 0);
  EXPECT_NEAR(d->tc.xp, 3.536, 1e-3);
  EXPECT_NEAR(d->tc.yp, 3.536, 1e-3);
  EXPECT_EQ(Layer.Count(), 1);
  // Mirrored as a new element into the same layer.
  d->Summet(true, LIN{0, 0, 0, 10}, true);
  ASSERT_EQ(Layer.Count(), 2);
  // The source already runs clockwise after the first mirror, so the second one turns the
  // direction back to 1.
  EXPECT_EQ(Dug(1)->Tdu.ORN, 1);
  EXPECT_NEAR(Dug(1)->Tdu.XD1, -5, 1e-12);
}

TEST_F(TypebufPrimitivesTest, ShiftMovesOnlyTheDefiningPoints) {
  ASSERT_TRUE(NewLin(&Layer, Red, 1, 0, 0, -1, LIN{0, 0, 2, 0}));
  // tc keeps its old value (1, 0) although the middle of the moved segment is (2, 1); code that
  // runs after Sdwig cannot take tc as the midpoint.
  Lin(0)->Sdwig(1, 1);
  EXPECT_DOUBLE_EQ(Lin(0)->Tli.xl2, 3);
  EXPECT_DOUBLE_EQ(Lin(0)->tc.xp, 1);
  EXPECT_DOUBLE_EQ(Lin(0)->tc.yp, 0);
}

TEST_F(TypebufPrimitivesTest, AffinBuildsANewSegmentAndLeavesTheSource) {
  ASSERT_TRUE(NewLin(&Layer, Red, 2, 0, 0, -1, LIN{1, 0, 3, 0}));
  ASSERT_TRUE(NewOkr(&Layer, Red, 1, -1, OKR{0, 0, 1}));
  // The pivot (1, 0) lands on (10, 10). The other end is 2 away from it; scaled by 3 and turned a
  // quarter it becomes (0, 6), so it ends at (10, 16). The copy follows the circle, at index 2.
  Lin(0)->Affin(true, Pi / 2, 10, 10, 3, {1, 0}, true);
  ASSERT_EQ(Layer.Count(), 3);
  TLin* n = Lin(2);
  ASSERT_NE(n, nullptr);
  EXPECT_NEAR(n->Tli.xl1, 10, 1e-9);
  EXPECT_NEAR(n->Tli.yl1, 10, 1e-9);
  EXPECT_NEAR(n->Tli.xl2, 10, 1e-9);
  EXPECT_NEAR(n->Tli.yl2, 16, 1e-9);
  EXPECT_EQ(n->tipl, 2);
  EXPECT_DOUBLE_EQ(Lin(0)->Tli.xl1, 1);
  EXPECT_DOUBLE_EQ(Lin(0)->Tli.xl2, 3);

  // Without gde the copy goes to the list under construction.
  TOblBufer structure(1);
  // Declared after the buffer, the guard is destroyed first, so TekStructur is not left pointing
  // at a dead list.
  TGprGuard<TOblBufer*> list(Gpr().TekStructur, &structure);
  Lin(0)->Affin(false, 0, 0, 0, 1, {0, 0}, true);
  EXPECT_EQ(structure.Count(), 1);
  // The preview creates nothing.
  Lin(0)->Affin(true, 0, 5, 5, 1, {0, 0}, false);
  EXPECT_EQ(Layer.Count(), 3);
}

TEST_F(TypebufPrimitivesTest, AffinScalesACircleRadius) {
  ASSERT_TRUE(NewOkr(&Layer, Red, 1, -1, OKR{1, 1, 2}));
  // Scaled by 2 about the origin, the centre goes to (2, 2) and the radius to 4. The extreme
  // points are rebuilt with them: the top is 2 + 4 = 6.
  Okr(0)->Affin(true, 0, 0, 0, 2, {0, 0}, true);
  ASSERT_EQ(Layer.Count(), 2);
  EXPECT_DOUBLE_EQ(Okr(1)->TOk.RO, 4);
  EXPECT_DOUBLE_EQ(Okr(1)->t3.yp, 6);
}

TEST_F(TypebufPrimitivesTest, CopyZeroesTheSourcesTinyCoordinatesFirst) {
  ASSERT_TRUE(NewOkr(&Layer, Red, 1, -1, OKR{1e-9, 2, 1}));
  std::unique_ptr<TElement> c;
  // Copy also writes to its source: 1e-9 becomes an exact 0 there before the values are taken
  // over.
  Okr(0)->Copy(c);
  EXPECT_EQ(Okr(0)->TOk.XOC, 0);
  EXPECT_EQ(Okr(0)->TOk.YOC, 2);
  auto* co = dynamic_cast<TOkr*>(c.get());
  ASSERT_NE(co, nullptr);
  EXPECT_EQ(co->TOk.XOC, 0);
  // The copy names the source's layer but is not added to it: the line created next still gets
  // index 1. The caller owns it through c.
  EXPECT_EQ(co->AdresObl, &Layer);

  ASSERT_TRUE(NewLin(&Layer, Red, -1, 0, 0, -1, LIN{5e-10, 3, 4, 3}));
  Lin(1)->Copy(c);
  EXPECT_EQ(Lin(1)->Tli.xl1, 0);
  auto* cl = dynamic_cast<TLin*>(c.get());
  ASSERT_NE(cl, nullptr);
  EXPECT_TRUE(cl->Paz);
  EXPECT_DOUBLE_EQ(cl->tc.xp, Lin(1)->tc.xp);
}

TEST_F(TypebufPrimitivesTest, WindowModesOfArcsAndCircles) {
  TDug* d = AddDug(1, {5, 0}, {-5, 0}, {0, 0});
  struct Case {
    Pnt lo, hi;
    uint8_t mode;
    bool inside;
  } arcCases[] = {
      {{-6, -1}, {6, 4}, 1, false}, {{-6, -1}, {6, 4}, 2, true}, {{-6, -1}, {6, 4}, 3, true},
      {{-6, -1}, {6, 6}, 1, true},  {{-6, 6}, {6, 7}, 2, false}, {{-6, 6}, {6, 7}, 0, false},
  };
  for (const Case& c : arcCases) {
    // Preset to the opposite of the expected answer, so a call that leaves us untouched fails.
    bool us = !c.inside;
    // Mode 1 wants the whole arc inside: its top is at y = 5, so a window up to 4 fails and one up
    // to 6 passes. Modes 2 and 3 are content with the part that the lower window holds.
    d->Inokno(c.lo, c.hi, c.mode, us);
    EXPECT_EQ(us, c.inside) << int(c.mode) << " " << c.hi.yp;
  }
  ASSERT_TRUE(NewOkr(&Layer, Red, 1, -1, OKR{0, 0, 100}));
  TOkr* o = Okr(1);
  bool us = true;
  o->Inokno({-1, -1}, {1, 1}, 2, us);
  EXPECT_FALSE(us);
  // The window lies wholly within the circle and touches no part of its line. Mode 3 accepts that,
  // while modes 2 and 1 do not.
  o->Inokno({-1, -1}, {1, 1}, 3, us);
  EXPECT_TRUE(us);
  o->Inokno({-1, -1}, {1, 1}, 1, us);
  EXPECT_FALSE(us);
  o->Inokno({-200, -200}, {200, 200}, 1, us);
  EXPECT_TRUE(us);
  o->Inokno({-50, -50}, {150, 50}, 4, us); // crosses the circle
  EXPECT_TRUE(us);
}

TEST_F(TypebufPrimitivesTest, WindowModesOfSegments) {
  ASSERT_TRUE(NewLin(&Layer, Red, 1, 0, 0, -1, LIN{0, 0, 10, 0}));
  bool us = false;
  Lin(0)->Inokno({-1, -1}, {11, 1}, 1, us);
  EXPECT_TRUE(us);
  Lin(0)->Inokno({2, -1}, {3, 1}, 1, us);
  EXPECT_FALSE(us);
  // The window covers only the stretch from x = 2 to 3 and holds neither end: enough for mode 5,
  // not for mode 1.
  Lin(0)->Inokno({2, -1}, {3, 1}, 5, us);
  EXPECT_TRUE(us);
  Lin(0)->Inokno({2, -1}, {3, 1}, 0, us);
  EXPECT_FALSE(us);
  Lin(0)->Inokno({9, -1}, {12, 1}, 3, us);
  EXPECT_TRUE(us);
}

TEST_F(TypebufPrimitivesTest, AuxiliaryLinesAreNeverFoundOrInAWindow) {
  ASSERT_TRUE(NewLin(&Layer, Red, LineTypeAuxiliary, 0, 0, -1, LIN{0, 0, 10, 0}));
  ASSERT_TRUE(NewOkr(&Layer, Red, LineTypeAuxiliary, -1, OKR{0, 0, 1}));
  // The type is set after creation, directly on the element, since AddDug makes arcs of type 1.
  AddDug(1, {5, 0}, {0, 5}, {0, 0})->tipl = LineTypeAuxiliary;
  for (int i = 0; i < 3; ++i) {
    int32_t index = 7;
    // Marker values that a real hit would overwrite. Find leaves distance and point alone when it
    // skips an element, so its caller has to preset them.
    Pnt nearest{42, 43};
    double dist = 99;
    Layer.Items(i)->Find(TKindSet{}, {1, 1}, index, nearest, dist);
    EXPECT_EQ(dist, 99);
    EXPECT_TRUE(Same(nearest, Pnt{42, 43}));
    for (uint8_t mode : {0, 1, 2, 3}) {
      // Unlike Find, Inokno does write its answer: the preset true must turn to false even though
      // the window holds all three elements.
      bool us = true;
      Layer.Items(i)->Inokno({-100, -100}, {100, 100}, mode, us);
      EXPECT_FALSE(us);
    }
  }
}

TEST_F(TypebufPrimitivesTest, FindGivesDistanceAndNearestPoint) {
  ASSERT_TRUE(NewLin(&Layer, Red, 1, 0, 0, -1, LIN{0, 0, 10, 0}));
  ASSERT_TRUE(NewOkr(&Layer, Red, 1, -1, OKR{0, 0, 5}));
  int32_t index = 0;
  Pnt nearest;
  double dist = 0;
  // The point lies beyond the end of the segment, so the nearest point is that end, (10, 0), and
  // not the foot on the extended line.
  Lin(0)->Find(TKindSet{}, {12, 0}, index, nearest, dist);
  EXPECT_DOUBLE_EQ(dist, 2);
  EXPECT_TRUE(Same(nearest, Pnt{10, 0}));
  // The distance runs to the circle's line, not to its centre: 8 - 5 = 3.
  Okr(1)->Find(TKindSet{}, {0, 8}, index, nearest, dist);
  EXPECT_NEAR(dist, 3, 1e-12);
  EXPECT_NEAR(nearest.yp, 5, 1e-12);
}

TEST_F(TypebufPrimitivesTest, BoxesOfArcsTakeTheExtremesOnTheArc) {
  // Radius 5, counter-clockwise over the top. The ends alone would give a box of no height at y =
  // 4; the extreme (0, 5) on the arc raises it to 5.
  TDug* d = AddDug(1, {3, 4}, {-3, 4}, {0, 0});
  Pnt lo, hi;
  d->Gabarit(lo, hi);
  EXPECT_NEAR(lo.xp, -3, 1e-12);
  EXPECT_NEAR(lo.yp, 4, 1e-12);
  EXPECT_NEAR(hi.xp, 3, 1e-12);
  EXPECT_NEAR(hi.yp, 5, 1e-12);
  // The other way round the arc passes the left, bottom and right extremes.
  TDug* e = AddDug(0, {3, 4}, {-3, 4}, {0, 0});
  e->Gabarit(lo, hi);
  EXPECT_NEAR(lo.xp, -5, 1e-12);
  EXPECT_NEAR(lo.yp, -5, 1e-12);
  EXPECT_NEAR(hi.xp, 5, 1e-12);
  EXPECT_NEAR(hi.yp, 4, 1e-12);
}

TEST_F(TypebufPrimitivesTest, SnapPointsAreDividedByTheViewScale) {
  std::vector<std::pair<Pnt, int32_t>> offered;
  SnapRasterHook() = [&](const Pnt& p, int32_t kind) { offered.emplace_back(p, kind); };
  ASSERT_TRUE(NewLin(&Layer, Red, 1, 0, 0, -1, LIN{0, 0, 10, 4}));
  // At scale 2 the ends are offered as (0, 0) and (5, 2) with kind 1, and the midpoint (5, 2) as
  // (2.5, 1) with kind 2.
  Lin(0)->DaiPnt(2);
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_TRUE(Same(offered[0], std::pair{Pnt{0, 0}, 1}));
  EXPECT_TRUE(Same(offered[1], std::pair{Pnt{5, 2}, 1}));
  EXPECT_TRUE(Same(offered[2], std::pair{Pnt{2.5, 1}, 2}));
  offered.clear();
  ASSERT_TRUE(NewOkr(&Layer, Red, 1, -1, OKR{2, 2, 2}));
  Okr(1)->DaiPnt(1);
  ASSERT_EQ(offered.size(), 5u);
  EXPECT_EQ(offered[0].second, 6);
  // The fifth point is the lowest one, 2 - 2 = 0.
  EXPECT_TRUE(Same(offered[4], std::pair{Pnt{2, 0}, 7}));
  offered.clear();
  AddDug(1, {5, 0}, {0, 5}, {0, 0})->DaiPnt(1);
  ASSERT_EQ(offered.size(), 4u);
  // The third point offered is the arc's centre, with kind 3.
  EXPECT_TRUE(Same(offered[2], std::pair{Pnt{0, 0}, 3}));
  EXPECT_EQ(offered[3].second, 4);
}

TEST_F(TypebufPrimitivesTest, ChangeKeepsTheOldDataForDegenerateGeometry) {
  ASSERT_TRUE(NewLin(&Layer, Red, 1, 0, 0, -1, LIN{0, 0, 10, 0}));
  // A segment of no length rejects the whole change: the type passed along with it, 2, is not
  // taken either.
  ChangeLin(&Layer, 0, 2, 0, 0, -1, LIN{1, 1, 1, 1});
  EXPECT_DOUBLE_EQ(Lin(0)->Tli.xl2, 10);
  EXPECT_EQ(Lin(0)->tipl, 1);
  ChangeLin(&Layer, 0, 2, 0, 0, -1, LIN{0, 0, 0, 4});
  // Unlike a shift, an accepted change computes the midpoint anew.
  EXPECT_DOUBLE_EQ(Lin(0)->tc.yp, 2);
  EXPECT_EQ(Lin(0)->tipl, 2);
  TDug* d = AddDug(1, {5, 0}, {0, 5}, {0, 0});
  // Coincident ends make NewDug create a circle, but an existing arc cannot change its kind here,
  // so it keeps its data.
  ChangeDug(&Layer, 1, 3, 0, 0, -1, DUGA{1, 5, 0, 5, 0, 0, 0});
  EXPECT_DOUBLE_EQ(d->Tdu.XD2, 0);
  ChangeDug(&Layer, 1, 3, 0, 0, -1, DUGA{0, 5, 0, 0, 5, 0, 0});
  EXPECT_EQ(d->Tdu.ORN, 0);
  EXPECT_EQ(d->tipl, 3);
}

TEST_F(TypebufPrimitivesTest, PointMarkersGoToLayerZeroOfTheView) {
  TOblBufer zero(0);
  // NewPntEl takes no layer argument and goes through the view's table, so slot 0 is pointed at a
  // local buffer for the length of the test.
  TGprGuard<TOblBufer*> slot(Gpr().TablSloev[0], &zero);
  NewPntEl({1, 2});
  ASSERT_EQ(zero.Count(), 1);
  auto* p = dynamic_cast<TPnt*>(zero.Items(0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->tipl, 0);
  EXPECT_EQ(p->ColorEl, Gpr().TablColor[0]);
  int32_t index = 0;
  Pnt nearest;
  double dist = 0;
  p->Find(TKindSet{}, {4, 6}, index, nearest, dist);
  // A triangle of 3, 4 and 5: from (1, 2) to (4, 6).
  EXPECT_DOUBLE_EQ(dist, 5);
  EXPECT_TRUE(Same(nearest, Pnt{1, 2}));
}

// Returns the bytes by value, so they outlive the stream that dies with this call.
std::vector<uint8_t> Saved(TElement& e) {
  TMemoryStream ms;
  TOvStreamWrapper w(&ms);
  e.SaveToFile(w);
  return ms.Bytes();
}

TEST_F(TypebufPrimitivesTest, SegmentRecordBytes) {
  ASSERT_TRUE(NewLin(&Layer, TPColor{0x00123456, true}, 8, 3, 4, 0.5, LIN{1, 2, 3, 4}));
  const std::vector<uint8_t> bytes = Saved(*Lin(0));
  // 25 bytes of head and attributes, then four coordinates of 8 bytes each.
  ASSERT_EQ(bytes.size(), 57u);
  const std::vector<uint8_t> head{0x01, 0x00, 0x33, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F, 0x56, 0x34, 0x12, 0x00, 0x01};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 25), head);
  for (int i = 0; i < 4; ++i) {
    double v = 0;
    // Offset 25 is not aligned for a double, hence memcpy. The coordinates 1 to 4 all differ, so a
    // swapped pair would show.
    std::memcpy(&v, bytes.data() + 25 + 8 * i, 8);
    EXPECT_EQ(v, i + 1.0);
  }
}

TEST_F(TypebufPrimitivesTest, CircleAndArcRecordsHaveTheirLengths) {
  ASSERT_TRUE(NewOkr(&Layer, Red, 0, 2, OKR{1, 2, 3}));
  std::vector<uint8_t> b = Saved(*Okr(0));
  // The length stored at byte 2 counts the 39 bytes of the body, without the 6 bytes of the head.
  ASSERT_EQ(b.size(), 6u + 39u);
  EXPECT_EQ(b[0], 2);
  EXPECT_EQ(b[2], 39);
  // Preset to 1 so that the zero must come from the record; the circle was created with width 2.
  double width = 1;
  std::memcpy(&width, b.data() + 8, 8);
  EXPECT_EQ(width, 0); // no width stored for line type 0
  TDug* d = AddDug(1, {5, 0}, {0, 5}, {0, 0});
  b = Saved(*d);
  ASSERT_EQ(b.size(), 6u + 68u);
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(b[2], 68);
  // Byte 25, after the same attributes as in a line. The 48 bytes left of the 74 are room for the
  // arc's six coordinates.
  EXPECT_EQ(b[6 + 6 + 8 + 5], 1); // direction
  // Point markers write nothing.
  TPnt p(Red, {1, 1});
  EXPECT_TRUE(Saved(p).empty());
}

TEST_F(TypebufPrimitivesTest, EndRecordIsTypeAndLengthZero) {
  TMemoryStream ms;
  TOvStreamWrapper w(&ms);
  WriteEndRecord(w);
  // Parentheses matter here: they give six zero bytes, while braces would give the two values 6
  // and 0.
  EXPECT_EQ(ms.Bytes(), std::vector<uint8_t>(6, 0));
}

} // namespace
} // namespace orv::test
