// Dash patterns, wavy and broken lines, arc chords and patterns, end marks
// and the pens of the line types.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "Doc2DTestSupport.h"
#include "base/OrvParams.Drawing.h"
#include "doc2d/LineDraw2D.h"

using namespace orv;
using namespace orv::test;

namespace {

// Fixture whose helpers draw one element into a recording target, so the tests compare strokes and
// not pixels. Passing a null target draws on the canvas read through Rec() instead.
class TLineDrawTest : public TDoc2DTest {
protected:
  std::vector<LIN> Line(int32_t type, double length, int32_t startKind = 0, int32_t endKind = 0) {
    TRecordingTarget2D t;
    DrawLinElement(1, 0, type, &t, {0, 0, length, 0}, startKind, endKind);
    return t.Lines;
  }
  // The pieces along x as (from, to).
  static std::vector<std::pair<double, double>> Spans(const std::vector<LIN>& lines) {
    std::vector<std::pair<double, double>> r;
    for (const LIN& l : lines)
      r.push_back({l.xl1, l.xl2});
    return r;
  }
  // Compares only the x ends, so it suits lines lying on the axis. The ASSERT on the count guards
  // the indexing below but leaves only this helper; the calling test goes on.
  static void ExpectSpans(const std::vector<LIN>& lines, const std::vector<std::pair<double, double>>& want) {
    auto got = Spans(lines);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << i;
      EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << i;
    }
  }
};

TEST_F(TLineDrawTest, DashedLineStartsAndEndsWithFullDash) {
  // Gaps stay 2 and the dashes stretch to fill the rest: 40 takes 5 dashes and 4 gaps, so a dash
  // is (40 - 8) / 5 = 6.4.
  ExpectSpans(Line(3, 40), {{0, 6.4}, {8.4, 14.8}, {16.8, 23.2}, {25.2, 31.6}, {33.6, 40}});
  double d = 10.0 / 3;
  ExpectSpans(Line(3, 14), {{0, d}, {d + 2, 2 * d + 2}, {2 * d + 4, 14}});
  ExpectSpans(Line(3, 12), {{0, 12}});
  ExpectSpans(Line(3, 9), {{0, 9}});
}

TEST_F(TLineDrawTest, DashDotMakesAnOddCountEven) {
  // Two groups of gap 2, dot 0.5 and gap 2 take 9 of the 30; three dashes share the other 21, at 7
  // each.
  ExpectSpans(Line(4, 30), {{0, 7}, {9, 9.5}, {11.5, 18.5}, {20.5, 21}, {23, 30}});
  ExpectSpans(Line(5, 12), {{0, 12}});
}

TEST_F(TLineDrawTest, DashDotDot) {
  ExpectSpans(Line(7, 25), {{0, 25}});
  std::vector<LIN> l = Line(7, 60); // n = round(50 / 17) = 3: dash (60 - 21) / 4
  // Each of the 3 groups holds 3 gaps of 2 and 2 dots of 0.5, which is 7. The 4 dashes and 6 dots
  // make 10 strokes.
  ASSERT_EQ(l.size(), 3u * 3 + 1);
  EXPECT_NEAR(l[0].xl2, 9.75, 1e-9);
  EXPECT_NEAR(l.back().xl1, 60 - 9.75, 1e-9);
}

TEST_F(TLineDrawTest, PatternsScaleWithTheDrawingScale) {
  std::vector<LIN> base = Line(3, 40);
  // Pattern sizes are divided by the scale: at 0.5 a dash of 6.4 becomes 12.8, so the doubled
  // length keeps the stroke count.
  Gpr().TekMstb = 0.5;
  std::vector<LIN> big = Line(3, 80);
  ASSERT_EQ(big.size(), base.size());
  for (size_t i = 0; i < base.size(); ++i) {
    EXPECT_NEAR(big[i].xl1, 2 * base[i].xl1, 1e-9);
    EXPECT_NEAR(big[i].xl2, 2 * base[i].xl2, 1e-9);
  }
}

TEST_F(TLineDrawTest, BrokenAndShortWavyLines) {
  std::vector<LIN> l = Line(9, 20);
  // Corners of a zigzag between two straight parts: piece i runs from point i to point i + 1, so 6
  // points bound 5 pieces. The slanted pieces are 3, 6 and 3 long, as hypot(0.776, 2.898) is 3.
  const double pts[][2] = {{0, 0}, {8, 0}, {8.776, 2.898}, {10.329, -2.898}, {11.106, 0}, {20, 0}};
  ASSERT_EQ(l.size(), 5u);
  for (size_t i = 0; i < l.size(); ++i) {
    EXPECT_NEAR(l[i].xl1, pts[i][0], 1e-3);
    EXPECT_NEAR(l[i].yl1, pts[i][1], 1e-3);
    EXPECT_NEAR(l[i].xl2, pts[i + 1][0], 1e-3);
    EXPECT_NEAR(l[i].yl2, pts[i + 1][1], 1e-3);
  }
  ExpectSpans(Line(6, 1.5), {{0, 1.5}});
  ExpectSpans(Line(9, 6), {{0, 6}});
  EXPECT_TRUE(Line(10, 50).empty());
}

TEST_F(TLineDrawTest, WavyLineWavesOneMillimetreAcross) {
  std::vector<LIN> l = Line(6, 30); // two waves of 15, steps of 1
  ASSERT_EQ(l.size(), 30u);
  double top = 0;
  for (const LIN& s : l)
    top = std::max(top, s.yl2);
  EXPECT_NEAR(top, 1, 0.03);
  EXPECT_NEAR(l.back().xl2, 30, 1e-9);
  EXPECT_NEAR(l.back().yl2, 0, 1e-9);
}

TEST_F(TLineDrawTest, HugeWavyLineDrawsOnlyAroundTheWindow) {
  Gpr().GranOkna1 = {0, -50};
  Gpr().GranOkna2 = {250, 50};
  // At steps of 1 the whole line would take 2e11 strokes, so the test can finish only if drawing
  // is limited to the part near the window.
  DrawLinElement(1, 0, 6, nullptr, {-1e11, 0, 1e11, 0}, 0, 0);
  auto lines = Rec().Of(TRecordingCanvas2D::TOp::Line);
  EXPECT_GT(lines.size(), 200u);
  EXPECT_LT(lines.size(), 400u);
  // What shows is unchanged: the strokes drawn in a narrow window are
  // strokes of the whole line drawn in a wide one.
  auto strokes = [&](double lo, double hi) {
    Rec().Records.clear();
    Gpr().GranOkna1 = {lo, -50};
    Gpr().GranOkna2 = {hi, 50};
    DrawLinElement(1, 0, 6, nullptr, {0, 0, 100, 0}, 0, 0);
    return Rec().Of(TRecordingCanvas2D::TOp::Line);
  };
  auto all = strokes(-1000, 1000), part = strokes(40, 50);
  EXPECT_EQ(all.size(), 100u);
  ASSERT_FALSE(part.empty());
  EXPECT_LT(part.size(), 50u);
  // The points must match exactly, so a clipped wave has to step through the same positions as the
  // full one and may not restart at the window's edge.
  for (const auto& r : part) {
    bool found = false;
    for (const auto& w : all)
      found = found || w.Points == r.Points;
    EXPECT_TRUE(found);
  }
}

TEST_F(TLineDrawTest, CircleChordsFollowTheZoom) {
  auto chords = [&](double r, double zoom, int32_t type = 1) {
    Gpr().KFokno = zoom;
    TRecordingTarget2D t;
    DrawOkrElement(1, 0, type, {0, 0, r}, &t);
    return t.Lines;
  };
  std::vector<LIN> c = chords(10, 1);
  ASSERT_EQ(c.size(), 31u);
  EXPECT_NEAR(c.front().xl1, 10, 1e-9);
  EXPECT_NEAR(c.front().yl1, 0, 1e-9);
  EXPECT_NEAR(c.back().xl2, 10, 1e-9);
  EXPECT_NEAR(c.back().yl2, 0, 1e-9);
  // Doubling the zoom multiplies the chords by about the square root of 2 (31 * 1.414 = 43.8), not
  // by 2. A radius of 0.3 falls to one chord.
  EXPECT_EQ(chords(10, 2).size(), 44u);
  EXPECT_EQ(chords(0.3, 1).size(), 1u);
  EXPECT_TRUE(chords(10, 1, 10).empty());
}

TEST_F(TLineDrawTest, DashedCircleHasEightDashes) {
  TRecordingTarget2D t;
  DrawOkrElement(1, 0, 3, {0, 0, 10}, &t);
  // Group the chords into dashes: a gap is where one chord does not start
  // at the previous one's end.
  std::vector<std::pair<double, double>> dashes; // start, end angle
  for (const LIN& l : t.Lines) {
    double a1 = std::atan2(l.yl1, l.xl1), a2 = std::atan2(l.yl2, l.xl2);
    if (!dashes.empty()) {
      // The loop variable refers into the vector, so the pointer difference is its index. The
      // first chord always opens a dash, so a previous chord exists here.
      const LIN& prev = t.Lines[&l - t.Lines.data() - 1];
      if (std::hypot(prev.xl2 - l.xl1, prev.yl2 - l.yl1) < 1e-9) {
        dashes.back().second = a2;
        continue;
      }
    }
    dashes.push_back({a1, a2});
  }
  ASSERT_EQ(dashes.size(), 8u);
  double gap = std::atan(0.4);
  for (size_t i = 0; i + 1 < dashes.size(); ++i) {
    // atan2 jumps from pi to -pi, and remainder folds the difference back into that range. The 7
    // gaps between successive dashes are measured, not the one from last to first.
    double g = std::remainder(dashes[i + 1].first - dashes[i].second, 2 * std::numbers::pi);
    EXPECT_NEAR(g, gap, 1e-9);
  }
}

TEST_F(TLineDrawTest, ArcsRunByTheirDirection) {
  TRecordingTarget2D ccw, cw;
  DUGA a;
  a.XD1 = 10, a.YD1 = 0, a.XD2 = 0, a.YD2 = 10, a.ORN = 1;
  DrawDugElement(1, 0, 1, a, 0, 0, &ccw);
  a.ORN = 0;
  DrawDugElement(1, 0, 1, a, 0, 0, &cw);
  // From (10, 0) to (0, 10), ORN 1 sets off upwards, while ORN 0 sets off downwards and goes the
  // long way round, which takes more chords.
  EXPECT_GT(ccw.Lines.front().yl2, 0);
  EXPECT_LT(cw.Lines.front().yl2, 0);
  EXPECT_GT(cw.Lines.size(), 2 * ccw.Lines.size());
}

TEST_F(TLineDrawTest, OpenArrowsAtBothEnds) {
  std::vector<LIN> l = Line(1, 100, 1, 1);
  ASSERT_EQ(l.size(), 5u);
  // Stroke 0 is the line itself. A mark is two strokes from the line's end, each 5 long
  // (hypot(4.891, 1.040)), and either side may come first.
  EXPECT_TRUE(SameLine(l[1], {0, 0, 4.891, 1.040}) || SameLine(l[1], {0, 0, 4.891, -1.040}));
  EXPECT_TRUE(SameLine(l[2], {0, 0, 4.891, -1.040}) || SameLine(l[2], {0, 0, 4.891, 1.040}));
  EXPECT_TRUE(SameLine(l[3], {100, 0, 95.109, 1.040}) || SameLine(l[3], {100, 0, 95.109, -1.040}));
  EXPECT_TRUE(SameLine(l[4], {100, 0, 95.109, -1.040}) || SameLine(l[4], {100, 0, 95.109, 1.040}));
  Gpr().TekMstb = 2;
  std::vector<LIN> half = Line(1, 100, 1, 0);
  ASSERT_EQ(half.size(), 3u);
  EXPECT_NEAR(half[1].xl2, 4.891 / 2, 1e-3);
}

TEST_F(TLineDrawTest, FlagMarkIgnoresTheDirection) {
  for (const LIN& el : {LIN{10, 10, 50, 10}, LIN{10, 10, 10, 50}}) {
    TRecordingTarget2D t;
    DrawLinElement(1, 0, 1, &t, el, 8, 0);
    ASSERT_EQ(t.Lines.size(), 3u);
    EXPECT_TRUE(SameLine(t.Lines[1], {10, 10, 10, 15}));
    EXPECT_TRUE(SameLine(t.Lines[2], {10, 15, 7, 15}));
  }
}

TEST_F(TLineDrawTest, PensOfTheLineTypes) {
  TOvParamsLines& l = Params().Lines();
  l.WidthTolst = 3;
  l.WidthTonk = 1;
  l.AllTonk = false;
  auto pen = [&](int32_t type, bool highlighted = false) {
    SetPenForLineType(type, 0x123456, highlighted);
    return Box.Canvas()->Pen();
  };
  // Setting the pen can change the parameters: 2000 is replaced by 1 in WidthCustom itself and
  // gives width 4. The small 0.5 gives 4 as well.
  l.WidthCustom = 0.5;
  EXPECT_EQ(pen(8).Width, 4);
  l.WidthCustom = 1.5;
  EXPECT_EQ(pen(8).Width, 6);
  l.WidthCustom = 2000;
  EXPECT_EQ(pen(8).Width, 4);
  EXPECT_EQ(l.WidthCustom, 1);
  EXPECT_EQ(pen(2, true), (TCanvasPen2D{0xFFFF00, TPenMode2D::Copy, 1}));
  EXPECT_EQ(pen(101), (TCanvasPen2D{0x123456, TPenMode2D::NotXor, 1}));
  EXPECT_EQ(pen(1), (TCanvasPen2D{0x123456, TPenMode2D::Copy, 3}));
  EXPECT_EQ(pen(-1), (TCanvasPen2D{0xFFFFFF, TPenMode2D::Copy, 3}));
}

TEST_F(TLineDrawTest, TheScreenIsClippedButALayerGetsTheWholeLine) {
  // On screen the end at 100 lies outside the window: the line stops at
  // its edge and the end mark there is not drawn.
  const auto screen = [&](double right) {
    Rec().Records.clear();
    Gpr().GranOkna1 = {0, -10};
    Gpr().GranOkna2 = {right, 10};
    DrawLinElement(1, 0, 1, nullptr, {1, 0, 100, 0}, 1, 1);
    return Rec().Of(TRecordingCanvas2D::TOp::Line).size();
  };
  // The order matters: screen(50) runs last and leaves the window ending at 50, so the layer call
  // below shows that a layer ignores it. The cut drawing lacks the two strokes of the end mark.
  const size_t whole = screen(200), cut = screen(50);
  EXPECT_EQ(cut + 2, whole);
  // Into a layer the window does not matter: the line and both marks.
  std::vector<LIN> l = Line(1, 100, 1, 1);
  ASSERT_EQ(l.size(), 5u);
  EXPECT_NEAR(l[0].xl2, 100, 1e-9);
}

} // namespace
