/*
 * Hatches boundaries through ShtrihBufer and compares the resulting pieces with positions worked
 * out by hand. The fixture installs a recording draw service, Hatch empties the recording and
 * draws, and the tests then read lines and arcs in drawing order. Order and direction matter,
 * because successive hatch lines run forward and backward in turn. Later tests cover the limits on
 * the number of pieces, a comparison with a plain scan, and drawing on the canvas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../doc2d/Doc2DTestSupport.h"
#include "HatchTestSupport.h"
#include "commands2d/Shtrih.h"
#include "draw2d/Screen2D.h"

namespace orv::test {
namespace {

constexpr uint32_t HatchColor = 0x123456;

struct TSeg {
  double X1, Y1, X2, Y2;
};

class ShtrihTest : public TDoc2DTest {
protected:
  // The draw service is held as a plain pointer to the member Draw, so TearDown has to put the old
  // one back before the fixture is destroyed.
  void SetUp() override {
    TDoc2DTest::SetUp();
    FOld = SetDrawServices2D(&Draw);
  }
  void TearDown() override {
    SetDrawServices2D(FOld);
    TDoc2DTest::TearDown();
  }
  // The returned reference is to the live recording, which the next Hatch clears. A test that
  // compares two runs has to copy the lines first.
  const std::vector<TRecordingDraw2D::TLine>& Hatch(int32_t kind, double angle, const TBoundary& b, double step,
                                                    int32_t mode = 1) {
    Draw.Clear();
    ShtrihBufer(kind, angle, b.Get(), mode, HatchColor, step);
    return Draw.Lines;
  }
  // The lines drawn, each from its first point to its second, within 1e-9.
  void ExpectLines(const std::vector<TSeg>& want, const char* what) {
    ASSERT_EQ(Draw.Lines.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
      const LIN& l = Draw.Lines[i].L;
      EXPECT_NEAR(l.xl1, want[i].X1, 1e-9) << what << " #" << i;
      EXPECT_NEAR(l.yl1, want[i].Y1, 1e-9) << what << " #" << i;
      EXPECT_NEAR(l.xl2, want[i].X2, 1e-9) << what << " #" << i;
      EXPECT_NEAR(l.yl2, want[i].Y2, 1e-9) << what << " #" << i;
      EXPECT_EQ(Draw.Lines[i].Type, 2);
      EXPECT_EQ(Draw.Lines[i].Color, HatchColor);
    }
  }
  // The heights of the lines drawn (one per hatch line of a convex shape).
  std::vector<double> Heights() const {
    std::vector<double> ys;
    for (const auto& l : Draw.Lines)
      ys.push_back(l.L.yl1);
    return ys;
  }

  TRecordingDraw2D Draw;

private:
  IDrawServices2D* FOld = nullptr;
};

TEST_F(ShtrihTest, AngleTurnsTheLines) {
  TBoundary square;
  square.Rect(0, 0, 10, 10);
  // Turned by 90 degrees, the hatch lines stack up along -x, from -10 to 0. The first lies half a
  // step in, at -8, and the next at -4, so x 8 comes before x 4.
  Hatch(1, 90, square, 4);
  ExpectLines({{8, 0, 8, 10}, {4, 10, 4, 0}}, "90 degrees");
  EXPECT_EQ(Draw.Lines[0].Mode, 1);
  Hatch(1, 0, square, 3);
  ExpectLines({{0, 1.5, 10, 1.5}, {10, 4.5, 0, 4.5}, {0, 7.5, 10, 7.5}}, "0 degrees: forward and backward");
  // At 45 degrees every line runs along (1, 1) forward and back.
  Hatch(1, 45, square, 4);
  ASSERT_FALSE(Draw.Lines.empty());
  for (size_t i = 0; i < Draw.Lines.size(); ++i) {
    const LIN& l = Draw.Lines[i].L;
    const double sign = i % 2 ? -1 : 1;
    EXPECT_NEAR((l.xl2 - l.xl1) * sign, (l.yl2 - l.yl1) * sign, 1e-9);
    EXPECT_GT((l.xl2 - l.xl1) * sign, 0);
  }
}

TEST_F(ShtrihTest, Patterns) {
  // The rectangles are one step high, so there is a single hatch line, at y 2. Kind 8 draws 3
  // outward at both ends. Kind 5 on 12 has a middle dash from 5 to 7 with gaps of 2 around it.
  // Kind 6 repeats a group of 5 every 7; on 11 the second group would have just 4 left and is
  // dropped. Kind 3 puts dashes of 3 every 5 and cuts the last one at the end.
  const struct {
    int32_t Kind;
    double Width;
    std::vector<TSeg> Want;
  } cases[] = {
      {1, 10, {{0, 2, 10, 2}}},
      {8, 10, {{0, 2, -3, 2}, {13, 2, 10, 2}}},
      {5, 12, {{0, 2, 3, 2}, {5, 2, 7, 2}, {9, 2, 12, 2}}},
      {5, 6, {{0, 2, 6, 2}}},
      {6, 12, {{0, 2, 5, 2}, {1, 3, 4, 3}, {1, 1, 4, 1}, {7, 2, 12, 2}, {8, 3, 11, 3}, {8, 1, 11, 1}}},
      {6, 11, {{0, 2, 5, 2}, {1, 3, 4, 3}, {1, 1, 4, 1}}},
      {6, 4.5, {{0, 2, 4.5, 2}}},
      {3, 12, {{0, 2, 3, 2}, {5, 2, 8, 2}, {10, 2, 12, 2}}},
      {3, 10.6, {{0, 2, 3, 2}, {5, 2, 8, 2}, {10, 2, 10.6, 2}}},
      {3, 10.5, {{0, 2, 3, 2}, {5, 2, 8, 2}}}, // the last dash starts 0.5 before the end
      {3, 4.5, {{0, 2, 4.5, 2}}},
      {7, 12, {{0, 2, 3, 2}, {5, 2, 8, 2}, {10, 2, 12, 2}}},
  };
  for (const auto& c : cases) {
    TBoundary rect;
    rect.Rect(0, 0, c.Width, 4);
    Hatch(c.Kind, 0, rect, 4);
    ExpectLines(c.Want, ("kind " + std::to_string(c.Kind) + " on " + std::to_string(c.Width)).c_str());
    EXPECT_TRUE(Draw.Arcs.empty());
  }
}

TEST_F(ShtrihTest, PatternLengthsFollowTheScale) {
  Gpr().TekMstb = 2;
  TBoundary rect;
  rect.Rect(0, 0, 6, 2);
  Hatch(5, 0, rect, 4); // step 2 in the drawing: one line at y 1
  ExpectLines({{0, 1, 1.5, 1}, {2.5, 1, 3.5, 1}, {4.5, 1, 6, 1}}, "kind 5 at scale 2");
  Hatch(3, 0, rect, 4); // dashes of 1.5 every 2.5; the last from 5 is 1 long
  ExpectLines({{0, 1, 1.5, 1}, {2.5, 1, 4, 1}, {5, 1, 6, 1}}, "kind 3 at scale 2");
}

TEST_F(ShtrihTest, CeramicPairs) {
  TBoundary square;
  square.Rect(0, 0, 10, 10);
  // Kind 4 alternates a gap of half a step with a full one: 1.5, 3, 6, 7.5. The next line, at
  // 10.5, would be above the square.
  Hatch(4, 0, square, 3);
  const std::vector<double> want{1.5, 3, 6, 7.5};
  const std::vector<double> ys = Heights();
  ASSERT_EQ(ys.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(ys[i], want[i], 1e-9);
}

TEST_F(ShtrihTest, WoodArcsBulgeToOneSide) {
  TBoundary rect;
  rect.Rect(0, 0, 10, 8);
  Hatch(9, 0, rect, 4);
  EXPECT_TRUE(Draw.Lines.empty());
  ASSERT_EQ(Draw.Arcs.size(), 2u);
  // With a half span of 5 and a rise of 2 the radius is (25 + 4) / 4 = 7.25, so the first centre
  // is at 2 + 2 - 7.25 = -3.25. The second arc runs backward but rises to the same side: 6 + 2 -
  // 7.25 = 0.75.
  const struct { Pnt Start, End, Centre; } want[] = {{{0, 2}, {10, 2}, {5, -3.25}}, {{10, 6}, {0, 6}, {5, 0.75}}};
  for (size_t i = 0; i < 2; ++i) {
    const DUGA& d = Draw.Arcs[i].D;
    EXPECT_EQ(Draw.Arcs[i].Type, 2);
    EXPECT_NEAR(d.XD1, want[i].Start.xp, 1e-9);
    EXPECT_NEAR(d.YD1, want[i].Start.yp, 1e-9);
    EXPECT_NEAR(d.XD2, want[i].End.xp, 1e-9);
    EXPECT_NEAR(d.YD2, want[i].End.yp, 1e-9);
    EXPECT_NEAR(d.XDC, want[i].Centre.xp, 1e-9);
    EXPECT_NEAR(d.YDC, want[i].Centre.yp, 1e-9);
    const double r = RasstPnt(d.pl3(), d.pl1());
    EXPECT_NEAR(r, 7.25, 1e-9);
    // The top of the circle lies on the arc, 2 above the span.
    EXPECT_NEAR(d.YDC + r - d.YD1, 2, 1e-9);
    // Two arcs of this circle join the same ends. The top lies on the short one alone, so an arc
    // going the other way round fails here.
    EXPECT_TRUE(PntNaDug({d.XDC, d.YDC + r}, d)) << i;
  }
  // A span of 3 (half length 1.5) draws nothing; one a little longer does.
  TBoundary narrow;
  narrow.Rect(0, 0, 3, 4);
  Hatch(9, 0, narrow, 4);
  EXPECT_TRUE(Draw.Arcs.empty());
  TBoundary wider;
  wider.Rect(0, 0, 3.01, 4);
  Hatch(9, 0, wider, 4);
  EXPECT_EQ(Draw.Arcs.size(), 1u);
}

TEST_F(ShtrihTest, RingLeavesTheInnerDiscEmpty) {
  TBoundary ring;
  ring.Circle(0, 0, 10).Circle(0, 0, 5);
  Hatch(1, 0, ring, 4);
  const double a = std::sqrt(84.0); // 9.165151
  // At y 4 the outer circle is cut at the root of 100 - 16 and the inner one at 3, which leaves
  // two pieces. On a backward line the pieces also come from right to left. At y 8 the inner
  // circle is missed.
  ExpectLines({{-6, -8, 6, -8},
               {a, -4, 3, -4},
               {-3, -4, -a, -4},
               {-10, 0, -5, 0},
               {5, 0, 10, 0},
               {a, 4, 3, 4},
               {-3, 4, -a, 4},
               {-6, 8, 6, 8}},
              "ring");
}

TEST_F(ShtrihTest, ArcBoundaries) {
  // The upper half disc: an arc counter-clockwise from (10, 0) to (-10, 0).
  TBoundary upper;
  upper.Arc({10, 0}, {-10, 0}, {0, 0}, true).Lin(-10, 0, 10, 0);
  Hatch(1, 0, upper, 4);
  const double a = std::sqrt(96.0);
  ExpectLines({{-a, 2, a, 2}, {8, 6, -8, 6}}, "upper half");
  // The same ends clockwise: the lower half.
  TBoundary lower;
  lower.Arc({10, 0}, {-10, 0}, {0, 0}, false).Lin(-10, 0, 10, 0);
  Hatch(1, 0, lower, 4);
  const double b = std::sqrt(84.0);
  ExpectLines({{-6, -8, 6, -8}, {b, -4, -b, -4}}, "lower half");
}

TEST_F(ShtrihTest, LineThroughAVertexMovesUpATenthOfTheStep) {
  TBoundary ell;
  // The second line would fall on 4.5, along an edge and through its corners. It moves up by 0.3
  // to 4.8, and the line after it keeps the shift: 7.8, not 7.5.
  ell.Polygon({{0, 0}, {10, 0}, {10, 4.5}, {5, 4.5}, {5, 10}, {0, 10}});
  Hatch(1, 0, ell, 3);
  ExpectLines({{0, 1.5, 10, 1.5}, {5, 4.8, 0, 4.8}, {0, 7.8, 5, 7.8}}, "L shape");
}

TEST_F(ShtrihTest, SecondPassAndKindsThatDrawNothing) {
  TBoundary square;
  square.Rect(0, 0, 10, 10);
  // Kind 2 hatches a second time, turned by a further 90 degrees. That pass starts forward again,
  // with the line at x 8.
  Hatch(2, 0, square, 4);
  ExpectLines({{0, 2, 10, 2}, {10, 6, 0, 6}, {8, 0, 8, 10}, {4, 10, 4, 0}}, "kind 2");
  for (int32_t kind : {0, 10, -1}) {
    Hatch(kind, 0, square, 4);
    EXPECT_TRUE(Draw.Lines.empty() && Draw.Arcs.empty()) << kind;
  }
  TBoundary empty;
  Hatch(1, 0, empty, 4);
  EXPECT_TRUE(Draw.Lines.empty());
  ShtrihBufer(1, 0, nullptr, 1, 0, 4);
  EXPECT_TRUE(Draw.Lines.empty());
}

TEST_F(ShtrihTest, EraseDrawsTheSamePieces) {
  TBoundary b;
  b.Circle(0, 0, 10).Rect(-3, -3, 3, 3);
  for (int32_t kind = 1; kind <= 9; ++kind) {
    Hatch(kind, 30, b, 2.5, 1);
    // These are copies, because the second Hatch clears the recording. The coordinates are
    // compared without tolerance: erasing has to retrace the same line.
    const auto lines = Draw.Lines;
    const auto arcs = Draw.Arcs;
    Hatch(kind, 30, b, 2.5, 2);
    ASSERT_EQ(Draw.Lines.size(), lines.size()) << kind;
    ASSERT_EQ(Draw.Arcs.size(), arcs.size()) << kind;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(Draw.Lines[i].Mode, 2);
      EXPECT_EQ(Draw.Lines[i].L.xl1, lines[i].L.xl1);
      EXPECT_EQ(Draw.Lines[i].L.yl2, lines[i].L.yl2);
    }
  }
}

TEST_F(ShtrihTest, BadStepsDrawNothing) {
  TBoundary square;
  square.Rect(0, 0, 10, 10);
  for (double step : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    Hatch(1, 0, square, step);
    EXPECT_TRUE(Draw.Lines.empty()) << step;
  }
  TBoundary tall;
  tall.Rect(0, 0, 10, 100000);
  Hatch(1, 0, tall, 0.01);
  EXPECT_TRUE(Draw.Lines.empty());
  // Kind 2: the first pass needs 1,000 lines, the second 10 million;
  // nothing of either is drawn.
  TBoundary wide;
  wide.Rect(0, 0, 100000, 10);
  Hatch(2, 0, wide, 0.01);
  EXPECT_TRUE(Draw.Lines.empty());
}

TEST_F(ShtrihTest, DashPatternsOnHugeBoundariesDrawNothing) {
  // Ten lines, each 100 million long: 200 million dashes of kind 3.
  TBoundary huge;
  huge.Rect(0, 0, 1e8, 1000);
  for (int32_t kind : {3, 6, 7}) {
    Hatch(kind, 0, huge, 100);
    EXPECT_TRUE(Draw.Lines.empty()) << kind;
  }
  Hatch(1, 0, huge, 100);
  EXPECT_EQ(Draw.Lines.size(), 10u);
  // Kind 5 cuts a line into three pieces whatever its length, so ten lines give 30.
  Hatch(5, 0, huge, 100);
  EXPECT_EQ(Draw.Lines.size(), 30u);
}

// Counts the lines only.
class TCountingDraw2D : public IDrawServices2D {
public:
  int64_t Lines = 0;
  void DrawLinElement(int32_t, uint32_t, int32_t, const LIN&, int32_t, int32_t) override { ++Lines; }
};

TEST_F(ShtrihTest, LineCapOnBothSides) {
  TCountingDraw2D count;
  // The recorder has to be put back before count goes out of scope. The checks here are therefore
  // EXPECTs: an ASSERT would return early and skip that.
  IDrawServices2D* old = SetDrawServices2D(&count);
  TBoundary at;
  at.Rect(0, 0, 1, 10000); // exactly 1,000,000 steps of 0.01
  ShtrihBufer(1, 0, at.Get(), 1, 0, 0.01);
  EXPECT_EQ(count.Lines, 1000000);
  count.Lines = 0;
  TBoundary over;
  // This is 1,000,002 steps, over the limit, and then nothing is drawn rather than the first
  // million lines.
  over.Rect(0, 0, 1, 10000.02);
  ShtrihBufer(1, 0, over.Get(), 1, 0, 0.01);
  EXPECT_EQ(count.Lines, 0);
  SetDrawServices2D(old);
}

TEST_F(ShtrihTest, EveryCrossingIsKept) {
  const TBoundary comb = Comb(60);
  Hatch(1, 0, comb, 4); // lines at -3 (the base), 1, 5 and 9 (120 crossings)
  ASSERT_EQ(Draw.Lines.size(), 1u + 3 * 60);
  for (int line = 0; line < 3; ++line)
    for (int k = 0; k < 60; ++k) {
      const bool forward = line % 2 == 1; // the base line was forward
      const int tooth = forward ? k : 59 - k;
      const LIN& l = Draw.Lines[static_cast<size_t>(1 + line * 60 + k)].L;
      EXPECT_NEAR(std::min(l.xl1, l.xl2), 2.0 * tooth, 1e-9);
      EXPECT_NEAR(std::max(l.xl1, l.xl2), 2.0 * tooth + 1, 1e-9);
      EXPECT_NEAR(l.yl1, 1 + 4 * line, 1e-9);
    }
}

TEST_F(ShtrihTest, EdgeTableMatchesThePlainScan) {
  TBoundary mixed;
  mixed.Circle(0, 0, 20).Arc({5, 0}, {-5, 0}, {0, 0}, true).Lin(-5, 0, 5, 0).Rect(-15, -12, -8, -4);
  const TBoundary star = Star(200, 40, 100);
  const TBoundary comb = Comb(30);
  // The cast gives the list one element type: star and comb are const, mixed is not, and deduction
  // would fail.
  for (const TBoundary* b : {static_cast<const TBoundary*>(&mixed), &star, &comb})
    for (int32_t kind : {1, 2, 3, 4, 6, 9})
      for (double angle : {0.0, 17.0, 45.0, 90.0, -135.0}) {
        Hatch(kind, angle, *b, 1.7);
        const auto lines = Draw.Lines;
        const auto arcs = Draw.Arcs;
        Draw.Clear();
        // The same hatch by the plain scan. Line coordinates have to be equal doubles here, not
        // merely close ones.
        ShtrihBuferPlain(kind, angle, b->Get(), 1, HatchColor, 1.7);
        ASSERT_EQ(lines.size(), Draw.Lines.size()) << kind << " " << angle;
        ASSERT_EQ(arcs.size(), Draw.Arcs.size()) << kind << " " << angle;
        for (size_t i = 0; i < lines.size(); ++i) {
          EXPECT_EQ(lines[i].L.xl1, Draw.Lines[i].L.xl1);
          EXPECT_EQ(lines[i].L.yl1, Draw.Lines[i].L.yl1);
          EXPECT_EQ(lines[i].L.xl2, Draw.Lines[i].L.xl2);
          EXPECT_EQ(lines[i].L.yl2, Draw.Lines[i].L.yl2);
        }
      }
}

// No recorder is installed for these tests, so the hatch lines travel on to the recording canvas
// of the base fixture.
class ShtrihCanvasTest : public TDoc2DTest {};

TEST_F(ShtrihCanvasTest, DrawsOnTheCurrentCanvas) {
  TBoundary square;
  square.Rect(0, 0, 10, 10);
  ShtrihBufer(1, 90, square.Get(), 1, 0x0000FF, 4);
  const auto lines = Rec().Of(TRecordingCanvas2D::TOp::Line);
  ASSERT_FALSE(lines.empty());
  int32_t x8 = 0, x4 = 0, row = 0;
  PointToPixel(8, 0, x8, row);
  PointToPixel(4, 0, x4, row);
  bool sawFirst = false, sawSecond = false;
  for (const auto& r : lines) {
    EXPECT_EQ(r.Pen.Color, 0x0000FFu);
    EXPECT_EQ(r.Pen.Mode, TPenMode2D::Copy);
    sawFirst |= r.Points[0].X == x8 && r.Points[1].X == x8;
    sawSecond |= r.Points[0].X == x4 && r.Points[1].X == x4;
  }
  EXPECT_TRUE(sawFirst && sawSecond);
}

} // namespace
} // namespace orv::test
