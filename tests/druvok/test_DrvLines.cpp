/*
 * The first tests compare the pieces and points computed for dashed, wavy, break and arc lines
 * with values worked out by hand. The later ones set pens and draw on a recording canvas, then
 * read back the calls and lines it kept. Scale, zoom and pen widths are shared state behind Drv(),
 * so each test sets what it depends on before calling.
 */
#include "druvok/DrvLines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "DrvTestSupport.h"

namespace orv::druvok::test {
namespace {

class DrvLines : public DrvTest {};

// Pieces holds the start and end x of each dash or dot along a horizontal line that starts at x =
// 0.
struct TDashCase {
  int32_t Type;
  double Length, Scale;
  std::vector<std::pair<double, double>> Pieces;
};

TEST_F(DrvLines, DashPatternsAlongSegments) {
  // Gaps and dots keep their size and the dashes share the rest. Type 7 at length 40 has two
  // groups of 2 + 0.5 + 2 + 0.5 + 2 = 7 between three dashes, so each dash is (40 - 14) / 3.
  const double d3 = 26.0 / 3;
  // Type 3 at length 20 has two gaps of 2, type 5 at length 40 two groups of 2 + 0.5 + 2 = 4.5;
  // each again leaves three dashes.
  const double e3 = (20 - 4.0) / 3, e4 = (40 - 9.0) / 3;
  const std::vector<TDashCase> cases = {
      {3, 30, 1, {{0, 6}, {8, 14}, {16, 22}, {24, 30}}},
      {3, 20, 0.5, {{0, 20}}}, // n = round(12/12) = 1: solid
      {3, 10, 1, {{0, 10}}},
      {3, 20, 1, {{0, e3}, {e3 + 2, 2 * e3 + 2}, {2 * e3 + 4, 20}}},
      {4, 30, 1, {{0, 7}, {9, 9.5}, {11.5, 18.5}, {20.5, 21}, {23, 30}}},
      {5, 40, 1, {{0, e4}, {e4 + 2, e4 + 2.5}, {e4 + 4.5, 2 * e4 + 4.5}, {2 * e4 + 6.5, 2 * e4 + 7}, {2 * e4 + 9, 40}}},
      {4, 12, 1, {{0, 12}}},
      {7, 20, 1, {{0, 20}}},
      {7,
       40,
       1,
       {{0, d3},
        {d3 + 2, d3 + 2.5},
        {d3 + 4.5, d3 + 5},
        {d3 + 7, 2 * d3 + 7},
        {2 * d3 + 9, 2 * d3 + 9.5},
        {2 * d3 + 11.5, 2 * d3 + 12},
        {2 * d3 + 14, 40}}},
      {1, 30, 1, {{0, 30}}},
      {103, 30, 1, {{0, 30}}},
  };
  for (const TDashCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.Type) + " length " + std::to_string(c.Length));
    // The scale is read from shared state, so it has to be set before the pieces are computed.
    Drv().TekMstb = c.Scale;
    auto pieces = DashedPieces(c.Type, {0, 5, c.Length, 5});
    ASSERT_EQ(pieces.size(), c.Pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_NEAR(pieces[i].xl1, c.Pieces[i].first, 1e-9);
      EXPECT_NEAR(pieces[i].xl2, c.Pieces[i].second, 1e-9);
      EXPECT_DOUBLE_EQ(pieces[i].yl1, 5);
    }
  }
  // A segment of zero length gives no piece at all, not one empty piece.
  EXPECT_TRUE(DashedPieces(3, {1, 1, 1, 1}).empty());
}

TEST_F(DrvLines, WavyAndBreakLines) {
  auto straight = WavyPoints({0, 0, 1.5, 0});
  ASSERT_EQ(straight.size(), 2u);
  auto wave = WavyPoints({0, 0, 30, 0});
  ASSERT_EQ(wave.size(), 31u); // trunc(30/1) steps
  double top = 0;
  for (Pnt p : wave)
    top = std::max(top, std::fabs(p.yp));
  // The tolerance is for sampling: with steps of 1 and a period of 15 the highest sample is at x =
  // 4, where the sine of 96 degrees is about 0.9945.
  EXPECT_NEAR(top, 1, 0.05);
  EXPECT_NEAR(wave[4].yp, std::sin(2 * 3.14159265358979 * 4 / 15), 1e-9); // to the left of the direction
  EXPECT_DOUBLE_EQ(wave.back().xp, 30);

  auto brk = BreakPoints({0, 0, 20, 0});
  // The zigzag leaves the axis at x = 8, swings about 2.9 to one side, then as far to the other,
  // and comes back to the axis.
  ASSERT_EQ(brk.size(), 6u);
  EXPECT_NEAR(brk[1].xp, 8, 1e-9);
  EXPECT_NEAR(brk[2].yp, 3 * std::sin(75 * 3.14159265358979 / 180), 1e-9);
  EXPECT_NEAR(brk[3].yp, -3 * std::sin(75 * 3.14159265358979 / 180), 1e-9);
  EXPECT_NEAR(brk[4].yp, 0, 1e-9);
  // Too short for the zigzag, so only the two ends remain.
  EXPECT_EQ(BreakPoints({0, 0, 6, 0}).size(), 2u);
}

TEST_F(DrvLines, ArcChordsAndPatterns) {
  // Start and end coincide; the true passed below makes it a full circle.
  DUGA circle{1, 10, 0, 10, 0, 0, 0};
  auto solid = ArcPolylines(1, circle, true);
  ASSERT_EQ(solid.size(), 1u);
  // A chord may stray 0.05 from the arc: 2 * sqrt(2 * 10 * 0.05 - 0.0025) is about 1.9975, and
  // 62.83 / 1.9975 rounds to 31.
  EXPECT_EQ(solid[0].size(), 32u); // 31 chords
  DUGA tiny{1, 0.25, 0, 0.25, 0, 0, 0};
  EXPECT_EQ(ArcPolylines(1, tiny, true)[0].size(), 2u);
  Drv().KFokno = 2; // the zoom counts in the chord length
  // Zoom 2 doubles the radius to 20 in the same formula: 125.66 / 2.827 rounds to 44 chords, so 45
  // points.
  EXPECT_EQ(ArcPolylines(1, circle, true)[0].size(),
            size_t(std::nearbyint(40 * 3.14159265358979 / (2 * std::sqrt(2 * 20 * 0.05 - 0.0025)))) + 1);
  // Set back because the chord counts below depend on it too.
  Drv().KFokno = 1;

  // A clockwise quarter arc ends where it should; type 131 is dashed 3.
  DUGA quarter{0, 0, 10, 10, 0, 0, 0};
  auto cw = ArcPolylines(1, quarter, false);
  EXPECT_NEAR(cw[0].back().xp, 10, 1e-9);
  EXPECT_NEAR(cw[0][1].xp, 10 * std::sin(std::fabs(3.14159265358979 / 2) / (cw[0].size() - 1)), 1e-9);
  auto dashed = ArcPolylines(131, quarter, false);
  double gap = std::atan(4 / 10.0);
  // Dashes and gaps span equal angles, and n dashes have n - 1 gaps, so one gap is added before
  // dividing by the period: (1.571 + 0.381) / 0.761 rounds to 3.
  int periods = int(std::nearbyint((3.14159265358979 / 2 + gap) / (2 * gap)));
  ASSERT_EQ(dashed.size(), size_t(periods));
  EXPECT_NEAR(dashed.back().back().xp, 10, 1e-9); // ends with a dash
  EXPECT_NEAR(dashed.front().front().yp, 10, 1e-9);
  // A full circle in dash-dot: the periods fill it, each a dash and a dot.
  auto dd = ArcPolylines(4, circle, true);
  EXPECT_EQ(dd.size() % 2, 0u);
  // Wavy only from radius 8.
  EXPECT_EQ(ArcPolylines(6, DUGA{1, 5, 0, 5, 0, 0, 0}, true)[0].size(),
            ArcPolylines(1, DUGA{1, 5, 0, 5, 0, 0, 0}, true)[0].size());
  EXPECT_TRUE(ArcPolylines(10, circle, true).empty());
}

TEST_F(DrvLines, PenForLineTypes) {
  TRecordingBox box(200, 201);
  SetPaintBox(&box);
  Drv().TolstThick = 3;
  Drv().TolstThin = 1;
  SetDrawPen(1, 0x123, false);
  SetDrawPen(2, 0x123, true);
  SetDrawPen(-5, 0x123, false);
  SetDrawPen(103, 0x123, false);
  // 0x123 is 291. The highlight flag replaces the colour with aqua, a negative type gives white,
  // and type 103 switches the pen mode to notxor.
  std::vector<std::string> want = {"pen 291 3 copy", "pen 16776960 1 copy", "pen 16777215 3 copy", "pen 291 1 notxor"};
  // Only the last four calls count, so whatever was recorded before them does not matter.
  EXPECT_EQ(std::vector<std::string>(box.Rec.Calls.end() - 4, box.Rec.Calls.end()), want);

  Drv().TolstTek = 0.5;
  Drv().KFokno = 2;
  Drv().PixMMX = 4;
  Drv().TolstThick = 5;
  // 0.5 * 2 * 4 would be 4, below TolstThick; the result is 6, one more than TolstThick.
  EXPECT_EQ(DrawPenWidth(8), 6);
  Drv().TolstTek = 2000;
  EXPECT_EQ(DrawPenWidth(8), 8);
  // The call also writes to the shared state: the 2000 is replaced by 1, which gives the width 1 *
  // 2 * 4 = 8.
  EXPECT_EQ(Drv().TolstTek, 1.0);
  Drv().OneWidth = 1;
  Drv().TolstOne = 2;
  // With OneWidth set, TolstOne takes the place of the computed width.
  EXPECT_EQ(DrawPenWidth(8), 2);
}

TEST_F(DrvLines, SegmentsOnTheCanvasAndClippedMarks) {
  TRecordingBox box(100, 101);
  Drv().PixMMX = Drv().PixMMY = 1;
  SetPaintBox(&box);
  UpdateWindowBounds(); // lines are clipped to the window
  DrawLine(1, 0, 3, {0, 50, 30, 50}, 0, 0);
  // Four dashes of 6 with gaps of 2, as in the dash table; at one pixel per unit the second runs
  // from 8 to 14.
  ASSERT_EQ(box.Rec.Lines.size(), 4u);
  EXPECT_EQ(box.Rec.Lines[1].a, (TPixel{8, 50}));
  EXPECT_EQ(box.Rec.Lines[1].b, (TPixel{14, 50}));
  box.Rec.Lines.clear();
  DrawLine(1, 0, 10, {0, 50, 30, 50}, 0, 0);
  // Type 10 draws nothing, as it also gives no polylines for arcs.
  EXPECT_TRUE(box.Rec.Lines.empty());
  DrawLine(1, 0, 2, {-200, 50, -100, 50}, 0, 0); // outside the window
  EXPECT_TRUE(box.Rec.Lines.empty());

  // The start is clipped off: only the end mark is drawn.
  size_t plain = 0, withEnd = 0, withStart = 0;
  DrawLine(1, 0, 2, {-20, 50, 40, 50}, 0, 0);
  plain = box.Rec.Lines.size();
  // Lines keeps growing, so it is emptied before each count.
  box.Rec.Lines.clear();
  DrawLine(1, 0, 2, {-20, 50, 40, 50}, 0, 2);
  withStart = box.Rec.Lines.size();
  box.Rec.Lines.clear();
  DrawLine(1, 0, 2, {-20, 50, 40, 50}, 2, 0);
  withEnd = box.Rec.Lines.size();
  // A mark of 2 as last argument belongs to the start at x = -20, outside the window, and adds no
  // lines; as the argument before it, it belongs to the visible end.
  EXPECT_EQ(withStart, plain);
  EXPECT_GT(withEnd, plain);

  // Erasing paints in the box colour; highlighting in aqua.
  DrawLine(2, 0x00FF00, 1, {10, 10, 20, 10}, 0, 0);
  // The first argument decides here, and the green passed in is ignored.
  EXPECT_EQ(box.Rec.PenColor, 0xFFFFFFu);
  DrawCircle(3, 0x00FF00, 1, {50, 50, 10});
  EXPECT_EQ(box.Rec.PenColor, HighlightColor);
}

} // namespace
} // namespace orv::druvok::test
