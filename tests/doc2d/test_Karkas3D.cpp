/*
 * Flat contours are followed on their way to a drawn wireframe. Circles and arcs are cut into
 * chords, with one record per curve in the list behind KarkasState().TekSpParDug. RazbitNaKontura
 * then sorts loose segments into closed contours, SetVlogenieKontura finds which lies inside
 * which, and Triangle, which runs after both, cuts them up. TPrizma raises a contour to a body
 * with a top, sides and a bottom, whose lines finally go into a layer. KarkasState() and
 * SumMatrix() are shared by these steps, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "Doc2DTestSupport.h"
#include "doc2d/Karkas3D.h"
#include "draw2d/geom.h"
#include "platform/Random.h"

namespace {

using namespace orv;
using namespace orv::karkas3d;
using orv::test::SameLine;
using orv::test::TDoc2DTest;
constexpr double Pi = std::numbers::pi;

class TFrameContours : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    KarkasState() = TKarkasState{};
    SumMatrix().LoadOneMatrix();
    // A fixed seed makes everything that draws from the global generator repeat from run to run.
    GlobalRandom().SetSeed(12345);
  }
  void TearDown() override {
    // Tests store pointers to local objects here. A failed ASSERT skips the reset at the end of a
    // test, so this one keeps such a pointer from reaching the next test.
    KarkasState() = TKarkasState{};
    SumMatrix().LoadOneMatrix();
    TDoc2DTest::TearDown();
  }
};

// The last point is joined to the first, so the list must not repeat it. The segments are plain
// ones: -1 stands for no curve record.
void AddPolygon(TKontur& k, const std::vector<Pnt>& pts, int32_t tl = 1) {
  for (size_t i = 0; i < pts.size(); ++i)
    k.Add(LIN::Of(pts[i], pts[(i + 1) % pts.size()]), tl, -1, ekOtr, gdNaDuge);
}

// The corner at (20, 20) points inwards, which makes the outline non-convex.
const std::vector<Pnt> LShape = {{0, 0}, {60, 0}, {60, 20}, {20, 20}, {20, 50}, {0, 50}};

// The L as six shuffled segments, some reversed, with a stray segment.
void AddShuffledL(TKontur& k) {
  // Segment i joins corner i to the next one, with corner 0 after corner 5.
  auto seg = [&](int i, bool reversed) {
    const Pnt a = LShape[static_cast<size_t>(i)], b = LShape[static_cast<size_t>((i + 1) % 6)];
    k.Add(reversed ? LIN::Of(b, a) : LIN::Of(a, b), 1, -1, ekOtr, gdNaDuge);
  };
  seg(3, false);
  seg(0, true);
  k.Add(LIN{100, 100, 130, 120}, 1, -1, ekOtr, gdNaDuge); // closes nothing
  seg(5, false);
  seg(2, true);
  seg(4, true);
  seg(1, false);
}

TEST_F(TFrameContours, CirclesAndArcsBecomeChordsWithinHalfAUnitAndOneRecord) {
  struct TCase {
    double R;
    int32_t Pieces;
  };
  // With R = 100, 32 equal chords stay within 100 * (1 - cos(Pi / 32)), about 0.48, while 31 would
  // reach 0.51. For R = 1 three chords would meet the half unit, yet seven are made, so small
  // circles keep a minimum of pieces.
  for (TCase c : {TCase{1, 7}, TCase{10, 11}, TCase{100, 32}}) {
    SCOPED_TRACE(c.R);
    TSpParDug arcs;
    KarkasState().TekSpParDug = &arcs;
    // The counter is raised before use, so starting at -1 gives the first curve the number 0.
    KarkasState().SchetDug = -1;
    TKontur k;
    AddOkrToKontur(5, -3, c.R, k);
    ASSERT_EQ(k.Count(), c.Pieces);
    for (int32_t i = 0; i < k.Count(); ++i) {
      const TLinKont& s = k.Items(i);
      EXPECT_EQ(s.ElKont, ekOkr);
      EXPECT_EQ(s.GranDug, gdNaDuge);
      EXPECT_EQ(s.NomDug, 0);
      EXPECT_EQ(s.Tipl(), 1);
      EXPECT_NEAR(std::hypot(s.L().xl1 - 5, s.L().yl1 + 3), c.R, 1e-9);
    }
    // The chords start at angle 0 and the last one returns there, so the circle closes.
    EXPECT_NEAR(k.Items(0).L().xl1, 5 + c.R, 1e-9);
    EXPECT_NEAR(k.Items(c.Pieces - 1).L().xl2, 5 + c.R, 1e-9);
    ASSERT_EQ(arcs.Count(), 1);
    const TParDugi& r = arcs.Items(0);
    EXPECT_EQ(r.Tip, ekOkr);
    EXPECT_EQ(r.NomDug, 0);
    EXPECT_DOUBLE_EQ(r.R, c.R);
    EXPECT_DOUBLE_EQ(r.Fi1, 0);
    EXPECT_DOUBLE_EQ(r.Fi2, 2 * Pi);
    EXPECT_EQ(r.H, 0);
    EXPECT_DOUBLE_EQ(r.PC.x, 5);
  }
  KarkasState().TekSpParDug = nullptr;
}

TEST_F(TFrameContours, AnArcMarksItsEndPiecesAndAClockwiseArcRunsTheOtherWay) {
  TSpParDug arcs;
  KarkasState().TekSpParDug = &arcs;
  TKontur k;
  DUGA quarter{1, 10, 0, 0, 10, 0, 0}; // counter-clockwise from (10, 0) to (0, 10)
  AddDugaToKontur(quarter, k);
  ASSERT_EQ(k.Count(), 7);
  // Only the first and the last piece carry an end mark; those between count as lying on the arc.
  EXPECT_EQ(k.Items(0).GranDug, gdBegin);
  EXPECT_EQ(k.Items(6).GranDug, gdEnd);
  EXPECT_EQ(k.Items(3).GranDug, gdNaDuge);
  EXPECT_EQ(k.Items(0).ElKont, ekDuga);
  ASSERT_EQ(arcs.Count(), 1);
  EXPECT_EQ(arcs.Items(0).Tip, ekDuga);
  EXPECT_NEAR(arcs.Items(0).Fi1, 0, 1e-12);
  EXPECT_NEAR(arcs.Items(0).Fi2, Pi / 2, 1e-12);

  TKontur cw;
  DUGA back{0, 10, 0, 0, 10, 0, 0}; // clockwise: the long way round
  AddDugaToKontur(back, cw);
  ASSERT_EQ(arcs.Count(), 2);
  EXPECT_EQ(arcs.Items(1).NomDug, 1);
  // The record keeps its angles in counter-clockwise order. The clockwise arc from (10, 0) to (0,
  // 10) covers 270 degrees and is stored from Pi / 2 to 2 * Pi, that is, from its end to its
  // start.
  EXPECT_NEAR(arcs.Items(1).Fi1, Pi / 2, 1e-12);
  EXPECT_NEAR(arcs.Items(1).Fi2, 2 * Pi, 1e-12);
  EXPECT_GT(cw.Count(), 7);

  // A radius that would need millions of chords is held to the limit; an
  // arc that is not a number gives nothing.
  TKontur huge;
  AddOkrToKontur(0, 0, 1e12, huge);
  EXPECT_EQ(huge.Count(), MaxArcPieces);
  TKontur none;
  AddOkrToKontur(0, 0, NAN, none);
  AddDugaToKontur(DUGA{1, INFINITY, 0, 0, 1, 0, 0}, none);
  EXPECT_EQ(none.Count(), 0);
  KarkasState().TekSpParDug = nullptr;
}

TEST_F(TFrameContours, ShuffledSegmentsOfAnLBecomeOneCounterClockwiseContour) {
  TKontur all;
  AddShuffledL(all);
  ASSERT_EQ(all.Count(), 7);
  TSpKonturov set;
  set.RazbitNaKontura(all);
  // The source list is used up: the stray segment is dropped as well and does not stay behind.
  EXPECT_EQ(all.Count(), 0);
  ASSERT_EQ(set.Count(), 1);
  TKontur& k = set.Items(0);
  ASSERT_EQ(k.Count(), 6);
  EXPECT_EQ(k.NaprObhoda(), 1);
  EXPECT_FALSE(k.Vipukl);
  for (int32_t i = 0; i < 6; ++i) // a closed chain, end to start
    EXPECT_TRUE(RawnyPnt(k.Items(i).L().pl2(), k.Items((i + 1) % 6).L().pl1())) << i;

  set.SetVlogenieKontura();
  // -1 means that no other contour encloses this one.
  EXPECT_EQ(k.NomerVneshKont, -1);
  set.Triangle();
  // A simple outline with six corners gives 6 - 2 = 4 triangles.
  ASSERT_EQ(set.Count(), 4);
  int32_t outline = 0, inner = 0;
  for (int32_t t = 0; t < set.Count(); ++t) {
    ASSERT_EQ(set.Items(t).Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
      const TLinKont& s = set.Items(t).Items(i);
      // The type tells the sides apart: outline sides keep type 1, while cuts made by the
      // triangulation are auxiliary and belong to no curve.
      if (s.Tipl() == 1) {
        ++outline;
        bool onL = false;
        for (size_t j = 0; j < 6; ++j)
          onL = onL || SameLine(s.L(), LIN::Of(LShape[j], LShape[(j + 1) % 6]));
        EXPECT_TRUE(onL);
      } else {
        EXPECT_EQ(s.Tipl(), LineTypeAuxiliary);
        EXPECT_EQ(s.ElKont, ekOtr);
        EXPECT_EQ(s.NomDug, -1);
        ++inner;
      }
    }
  }
  EXPECT_EQ(outline, 6);
  // Four triangles have 12 sides. Six are the outline, and each of the three cuts is counted
  // twice, once from either side.
  EXPECT_EQ(inner, 6);
}

TEST_F(TFrameContours, SliversAndCollinearPiecesAreMergedOrDropped) {
  TKontur all;
  // A square with its bottom in two collinear pieces, given backwards.
  AddPolygon(all, {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}});
  all.ZamenaOrient();
  // A closed sliver of two segments.
  all.Add(LIN{50, 50, 60, 50}, 1, -1, ekOtr, gdNaDuge);
  // The ends are 0.05 apart, so the pair does close as a chain. It is dropped because it encloses
  // almost nothing.
  all.Add(LIN{60, 50, 50, 50.05}, 1, -1, ekOtr, gdNaDuge);
  TSpKonturov set;
  set.RazbitNaKontura(all);
  ASSERT_EQ(set.Count(), 1);
  // Five segments become four, as the two halves of the bottom merge. The contour given backwards
  // is turned counter-clockwise again.
  EXPECT_EQ(set.Items(0).Count(), 4);
  EXPECT_TRUE(set.Items(0).Vipukl);
  EXPECT_EQ(set.Items(0).NaprObhoda(), 1);
}

TEST_F(TFrameContours, ChainsCloseWithinATenthAndTheToleranceIsRestoredOnEveryPath) {
  const double eps = Gpr().EpsRawn;
  TKontur k;
  k.Add(LIN{0, 0, 10, 0}, 1, -1, ekOtr, gdNaDuge);
  k.Add(LIN{10.05, 10, 0.05, 10}, 1, -1, ekOtr, gdNaDuge);
  k.Add(LIN{10, 10.05, 10.05, 0}, 1, -1, ekOtr, gdNaDuge); // reversed, 0.05 off
  k.Add(LIN{0, 10, 0, 0.07}, 1, -1, ekOtr, gdNaDuge);
  // The result is the number of segments in the closed chain. All gaps stay below 0.1, the largest
  // being about 0.07, as between (10, 10.05) and (10.05, 10).
  EXPECT_EQ(k.KolElemDoZamik(false), 4);
  EXPECT_EQ(Gpr().EpsRawn, eps);
  EXPECT_EQ(k.Items(1).L().xl1, 10); // set exactly to the chain's end
  EXPECT_EQ(k.Items(1).L().yl1, 0);

  TKontur open;
  open.Add(LIN{0, 0, 10, 0}, 1, -1, ekOtr, gdNaDuge);
  open.Add(LIN{10, 0, 10, 10}, 1, -1, ekOtr, gdNaDuge);
  // 0 means that the chain did not close. With false the segments stay, while true also removes
  // one, which lets a caller try again with the rest.
  EXPECT_EQ(open.KolElemDoZamik(false), 0);
  EXPECT_EQ(open.Count(), 2);
  EXPECT_EQ(open.KolElemDoZamik(true), 0);
  EXPECT_EQ(open.Count(), 1);
  EXPECT_EQ(Gpr().EpsRawn, eps);
  TKontur empty;
  EXPECT_EQ(empty.KolElemDoZamik(true), 0);
  EXPECT_EQ(Gpr().EpsRawn, eps);
}

TEST_F(TFrameContours, AChainThatDoesNotCloseLosesItsFirstSegmentUntilTheRestCloses) {
  // A stick leading into a loop, then open pieces, then a square: the
  // stick and the open pieces are dropped one by one, the loop and the
  // square stay.
  TKontur all;
  all.Add(LIN{0, 0, 10, 0}, 1, -1, ekOtr, gdNaDuge);   // the stick
  all.Add(LIN{20, 10, 10, 0}, 1, -1, ekOtr, gdNaDuge); // loop, given backwards
  all.Add(LIN{20, 10, 30, 0}, 1, -1, ekOtr, gdNaDuge);
  all.Add(LIN{30, 0, 10, 0.05}, 1, -1, ekOtr, gdNaDuge);
  // Each piece ends at y = 103 and the next starts at y = 100 with the same x, so they do not join
  // although they look like a row.
  for (int i = 0; i < 5; ++i)
    all.Add(LIN{100.0 + 10 * i, 100, 110.0 + 10 * i, 103}, 1, -1, ekOtr, gdNaDuge);
  AddPolygon(all, {{200, 0}, {240, 0}, {240, 40}, {200, 40}});
  TSpKonturov set;
  set.RazbitNaKontura(all);
  ASSERT_EQ(set.Count(), 2);
  EXPECT_EQ(set.Items(0).Count(), 3);
  EXPECT_EQ(set.Items(1).Count(), 4);
  for (int32_t c = 0; c < 2; ++c) {
    const TKontur& k = set.Items(c);
    for (int32_t i = 0; i < k.Count(); ++i)
      EXPECT_LT(RasstPnt(k.Items(i).L().pl2(), k.Items((i + 1) % k.Count()).L().pl1()), 0.1) << c << " " << i;
  }
  EXPECT_EQ(all.Count(), 0);
}

TEST_F(TFrameContours, PointInContourEndsEvenWhenEveryRayMeetsAVertex) {
  // 360 pieces: from the centre every whole-degree ray runs through vertices.
  TKontur circle;
  std::vector<Pnt> pts;
  for (int d = 0; d < 360; ++d)
    pts.push_back({50 * std::cos(d * Pi / 180), 50 * std::sin(d * Pi / 180)});
  AddPolygon(circle, pts);
  ASSERT_EQ(circle.Count(), 360);
  EXPECT_EQ(circle.PointInKontur({0, 0}), gpVnutri);
  // The ray towards the circle can also meet vertices here, and the answer must still be outside.
  EXPECT_EQ(circle.PointInKontur({0, 80}), gpSnarugi);

  TKontur square;
  AddPolygon(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  // A point on a side has its own result and counts as neither inside nor outside.
  EXPECT_EQ(square.PointInKontur({5, 0}), gpNaGranice);
  EXPECT_EQ(square.PointInKontur({3, 4}), gpVnutri);
  EXPECT_EQ(square.PointInKontur({-3, 4}), gpSnarugi);
  EXPECT_EQ(square.PointInKontur({30, -40}), gpSnarugi);
}

TEST_F(TFrameContours, ARectangleWithARoundHoleKeepsTheHoleEdgesThroughTriangulation) {
  TSpParDug arcs;
  KarkasState().TekSpParDug = &arcs;
  TKontur all;
  AddPolygon(all, {{0, 0}, {100, 0}, {100, 60}, {0, 60}});
  AddOkrToKontur(50, 30, 10, all);
  TSpKonturov set;
  set.RazbitNaKontura(all);
  ASSERT_EQ(set.Count(), 2);
  // The nesting must be known before Triangle, or the circle would not be treated as a hole of the
  // rectangle.
  set.SetVlogenieKontura();
  // The order of the contours is not assumed. The rectangle is the one with four segments, and
  // with two contours 1 - circleIndex is the other one.
  const int32_t circleIndex = set.Items(0).Count() == 4 ? 1 : 0;
  EXPECT_EQ(set.Items(circleIndex).Count(), 11);
  EXPECT_EQ(set.Items(circleIndex).NomerVneshKont, 1 - circleIndex);
  EXPECT_EQ(set.Items(1 - circleIndex).NomerVneshKont, -1);
  set.Triangle();
  int32_t holeEdges = 0, outline = 0;
  for (int32_t t = 0; t < set.Count(); ++t)
    for (int32_t i = 0; i < set.Items(t).Count(); ++i) {
      const TLinKont& s = set.Items(t).Items(i);
      // The circle is the only curve, so number 0 marks a piece of the hole even after the
      // cutting. These sides are tested first because they may have type 1 too.
      if (s.NomDug == 0) {
        ++holeEdges;
        EXPECT_EQ(s.ElKont, ekOkr);
      } else if (s.Tipl() == 1) {
        ++outline;
      }
    }
  EXPECT_EQ(holeEdges, 11);
  EXPECT_EQ(outline, 4);
  // There are 11 + 4 = 15 vertices and one hole, which gives 15 + 2 - 2 = 15 triangles.
  EXPECT_EQ(set.Count(), 11 + 4 + 2 * 1 - 2); // vertices + 2 per hole - 2
  KarkasState().TekSpParDug = nullptr;
}

TEST_F(TFrameContours, APrismHasATopASideForEachDrawnSegmentAndABottom) {
  TKontur k;
  AddPolygon(k, {{10, 10}, {40, 10}, {40, 30}, {10, 30}});
  k.Items(2).LL->tipl = LineTypeAuxiliary; // no side for it
  k.Items(1).ElKont = ekDuga;              // an arc piece: vertical edges never drawn
  TPrizma p;
  p.Add(k, {10, 10}, 16);
  // The auxiliary segment gets no side, so the faces are one top, three sides and one bottom. The
  // top comes first and the bottom last.
  ASSERT_EQ(p.Count(), 5);
  EXPECT_EQ(p.Items(0).Poverhn, tpVerh);
  EXPECT_EQ(p.Items(4).Poverhn, tpNiz);
  for (int32_t f = 1; f <= 3; ++f)
    EXPECT_EQ(p.Items(f).Poverhn, tpBok);
  EXPECT_EQ(p.Items(0).Count(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    // The top lies at z = 0 and the bottom at z = 16, so depth grows away from the top.
    EXPECT_EQ(p.Items(0).Items(i).L3D.p1.z, 0);
    EXPECT_EQ(p.Items(4).Items(i).L3D.p1.z, 16);
  }
  EXPECT_EQ(p.Items(0).Tip, ekDuga); // marks of the arc piece
  // The contour was shifted by -Tp.
  EXPECT_EQ(k.Items(0).L().xl1, 0);
  EXPECT_EQ(k.Items(0).L().yl1, 0);
  int32_t auxVerticals = 0;
  for (int32_t f = 1; f <= 3; ++f) {
    const TPoligon& s = p.Items(f);
    ASSERT_EQ(s.Count(), 4);
    EXPECT_EQ(s.Items(1).L3D.Poverhn, tpBok);
    if (s.Tip == ekDuga) {
      EXPECT_EQ(s.Items(1).L3D.TipL, LineTypeAuxiliary);
      EXPECT_EQ(s.Items(3).L3D.TipL, LineTypeAuxiliary);
      ++auxVerticals;
    }
  }
  EXPECT_EQ(auxVerticals, 1);
}

// Without a second argument all faces count; otherwise only those of the given kind. Auxiliary
// lines are left out in both cases.
int32_t DrawnLines(const TPrizma& p, TTipPoverhn* only = nullptr) {
  int32_t n = 0;
  for (int32_t f = 0; f < p.Count(); ++f) {
    if (only && p.Items(f).Poverhn != *only) continue;
    const TSpLine3D& lines = p.Items(f).SpLine3D;
    for (int32_t i = 0; i < lines.Count(); ++i)
      if (lines.Items(i).L3D.TipL != LineTypeAuxiliary) ++n;
  }
  return n;
}

TEST_F(TFrameContours, APrismDrawsEachSharedEdgeOnceAndEdgeOnSidesTakeNoEdgeAway) {
  KarkasState().MetodDraw = mdKarkasLine;
  {
    TKontur k;
    AddPolygon(k, {{0, 0}, {40, 0}, {40, 30}, {0, 30}});
    TPrizma p;
    p.Add(k, {0, 0}, 16);
    TMatrixScope scope;
    SumMatrix().LoadOneMatrix();
    // The tilt keeps every face from being seen edge-on. Six faces with four edges each would give
    // 24 lines, so 12 shows that a shared edge is left to one face.
    SumMatrix().Rotate(0.3, 0.2, 0.1);
    p.ZapolniSpLine3D();
    EXPECT_EQ(DrawnLines(p), 12); // the twelve edges of a box
  }
  {
    // Seen along z the sides are edge-on: the top and the bottom keep all
    // their edges.
    TKontur k;
    AddPolygon(k, {{0, 0}, {40, 0}, {40, 30}, {0, 30}});
    TPrizma p;
    p.Add(k, {0, 0}, 16);
    // The matrix must be the identity again here, otherwise the sides would not be edge-on. If
    // they still claimed shared edges, the top and the bottom would lose lines that no other face
    // draws.
    p.ZapolniSpLine3D();
    TTipPoverhn top = tpVerh, bottom = tpNiz, side = tpBok;
    EXPECT_EQ(DrawnLines(p, &top), 4);
    EXPECT_EQ(DrawnLines(p, &bottom), 4);
    EXPECT_EQ(DrawnLines(p, &side), 0);
  }
}

TEST_F(TFrameContours, LinesOfAFaceGoIntoTheLayerByKind) {
  TOblBufer layer(5);
  KarkasState().TekObl = &layer;
  KarkasState().TekColor = TPColor{0x123456, false};
  TSpLine3D lines;
  lines.Add(ZLine3D{1, tpVerh, {0, 0, 0}, {10, 0, 0}});
  // Reversed ends and a difference of 0.001 still make the same line, so Add ignores it. With the
  // zero-length line gone too, three of the five remain.
  lines.Add(ZLine3D{1, tpVerh, {10, 0, 0.001}, {0, 0, 0}}); // the same line
  lines.Add(ZLine3D{1, tpVerh, {3, 3, 3}, {3, 3, 3}});      // no length
  lines.Add(ZLine3D{2, tpNiz, {0, 5, 0}, {10, 5, 0}});
  lines.Add(ZLine3D{LineTypeAuxiliary, tpBok, {0, 9, 0}, {10, 9, 0}});
  ASSERT_EQ(lines.Count(), 3);
  // Painting on the screen is held back while the lines are put into the layer.
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  lines.Draw();
  // The auxiliary line is kept in the list but does not reach the layer, so three lines give two
  // elements.
  ASSERT_EQ(layer.Count(), 2);
  EXPECT_EQ(layer.Items(0)->tipl, 2); // hidden line first, in the hidden colour
  EXPECT_EQ(layer.Items(0)->ColorEl.Color, 0xC0C0C0u);
  // inkont follows the kind of line: 2 for the hidden one and 1 for the visible one.
  EXPECT_EQ(layer.Items(0)->inkont, 2);
  EXPECT_EQ(layer.Items(1)->tipl, 1);
  EXPECT_EQ(layer.Items(1)->ColorEl.Color, 0x123456u);
  EXPECT_EQ(layer.Items(1)->inkont, 1);
  // The layer is local to the test, so the shared state must not keep its address.
  KarkasState().TekObl = nullptr;
}

} // namespace
