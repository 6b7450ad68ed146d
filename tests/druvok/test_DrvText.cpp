#include "druvok/DrvText.h"

#include <gtest/gtest.h>

#include <cmath>

#include "DrvTestSupport.h"
#include "druvok/OblBufer.h"

namespace orv::druvok::test {
namespace {

class DrvText : public DrvTest {
protected:
  void SetUp() override {
    DrvTest::SetUp();
    if (!Drv().ScratchBufer) Drv().ScratchBufer = std::make_unique<TOblBufer>(1000);
  }
};

std::vector<std::string> RunTexts(const TMarkupLayout& l) {
  std::vector<std::string> out;
  for (const auto& r : l.Runs)
    out.push_back(r.Text);
  return out;
}

TEST_F(DrvText, MarkupRunsAndShapes) {
  struct TCase {
    const char* Text;
    std::vector<std::string> Runs;
    size_t Lines, Circles;
  };
  const std::vector<TCase> cases = {
      {"a!!b", {"a!b"}, 0, 0},
      {"a&&b", {"a&b"}, 0, 0},
      {"a&7b", {"a&7b"}, 0, 0},
      {"&1", {}, 2, 0},
      {"&2", {}, 3, 0},
      {"&3", {}, 2, 1},
      {"&5", {}, 3, 1},
      {"&6", {}, 2, 2},
      {"x!1;2!", {"x", "1", "2"}, 1, 0},
      {"&1Ra;up;dn&z", {"Ra", "up", "dn", "z"}, 3, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TMarkupLayout l = LayoutMarkupText(90, c.Text, 5, 1, 0);
    EXPECT_EQ(RunTexts(l), c.Runs);
    EXPECT_EQ(l.Lines.size(), c.Lines);
    EXPECT_EQ(l.Circles.size(), c.Circles);
  }
  TMarkupLayout three = LayoutMarkupText(90, "&3", 5, 1, 0);
  EXPECT_DOUBLE_EQ(three.Circles[0].RO, 1.5);
  TMarkupLayout frac = LayoutMarkupText(90, "x!1;2!", 5, 1, 0);
  EXPECT_DOUBLE_EQ(frac.Runs[1].At.yp, 3.5); // upper part raised by h/2 + 1
  EXPECT_DOUBLE_EQ(frac.Runs[2].At.yp, -3.5);
  EXPECT_DOUBLE_EQ(frac.Lines[0].yl1, 2.5); // the bar at h/2
}

TEST_F(DrvText, SlantsAndLengths) {
  const std::vector<std::pair<int32_t, int32_t>> slants = {{500, 75}, {395, 35}, {0, 90}, {200, 75},
                                                           {20, 20},  {400, 40}, {75, 75}};
  for (auto [in, want] : slants)
    EXPECT_EQ(NormalTextSlant(in), want) << in;
  // Without glyphs every letter is a blank of 0.8 of the height; the slant
  // adds its overhang at the end; trailing blanks do not count.
  EXPECT_NEAR(CalcTextLength(90, "ab  ", 10, 1), 16, 1e-9);
  EXPECT_NEAR(CalcTextLength(45, "ab", -10, 1), 26, 1e-9);
  EXPECT_NEAR(CalcTextLength(0, "ab", 10, 1), 16, 1e-9);
  Drv().TekMstb = 2;
  EXPECT_NEAR(CalcTextLength(90, "ab", 10, 1), 8, 1e-9);
  Drv().TekMstb = 1;
  EXPECT_EQ(CalcTextLength(90, "   ", 10, 1), 0);
  EXPECT_NEAR(MeasureMarkupText(90, "a!1;22!", 10, 1), 8 + 3.5 + 16 + 3.5, 1e-9);
  InstallTextLength();
  EXPECT_NEAR(Drv().TextLength("ab", 10, 1, 90), 16, 1e-9);
}

TEST_F(DrvText, DrawTextPensAndScratchElements) {
  TRecordingBox box(100, 101);
  SetPaintBox(&box);
  Drv().TolstThick = 3;
  Drv().TolstThin = 1;
  DrawText(1, 0x10, 90, "a", {0, 0}, 1, 7, 0);
  EXPECT_EQ(box.Rec.Calls.back(), "pen 16 3 copy");
  DrawText(1, 0x10, 90, "a", {0, 0}, 1, 6.9, 0);
  EXPECT_EQ(box.Rec.Calls.back(), "pen 16 1 copy");
  DrawText(1, 0x10, 90, "&3", {10, 0}, 1, 5, 0);
  TOblBufer& b = *Drv().ScratchBufer;
  ASSERT_EQ(b.Count(), 3);
  Primitiv p;
  b.dai_lod(2, p);
  EXPECT_EQ(p.npr, ekCircle);
  EXPECT_DOUBLE_EQ(p.okr.RO, 1.5);
  b.dai_lod(0, p);
  EXPECT_NEAR(p.lin.xl1, 10 - 3, 1e-9);          // the first stroke starts at x − 3S
  DrawText(1, 0x10, 90, "   ", {0, 0}, 1, 5, 0); // empty: the buffer is left alone
  EXPECT_EQ(b.Count(), 3);
}

} // namespace
} // namespace orv::druvok::test

namespace orv::druvok::test {
namespace {

TEST_F(DrvText, TextElementsKeepTheirDirectionThroughTheLength) {
  InitDrawingGlobals();
  TOblBufer out;
  out.AddText(TPColor{}, 90, "ab", {0, 0}, 0, 0, 1, 10, 3.14159265358979 / 2);
  Primitiv p;
  out.dai_lod(0, p);
  EXPECT_NEAR(p.txt.dlina, 16, 1e-9);
  EXPECT_NEAR(p.txt.tk.yp, 16, 1e-9); // the end of the base line runs along the angle
}

} // namespace
} // namespace orv::druvok::test

namespace orv::druvok::test {
namespace {

TEST_F(DrvText, FramesAroundTexts) {
  auto expect = [](const std::array<Pnt, 4>& got, const std::array<Pnt, 4>& want) {
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(got[i].xp, want[i].xp, 1e-9) << i;
      EXPECT_NEAR(got[i].yp, want[i].yp, 1e-9) << i;
    }
  };
  expect(TextFrame(90, "ab", false, {0, 0}, 0, 10, 1, 0), {Pnt{0, 0}, {16, 0}, {16, 10}, {0, 10}});
  expect(TextFrame(90, "ab", false, {0, 0}, 1, 10, 1, 0), {Pnt{-1, -1}, {17, -1}, {17, 11}, {-1, 11}});
  // Markup heights: a roughness sign adds 12, an upper index half the height;
  // the flag leaves them out.
  EXPECT_NEAR(TextFrame(90, "a&1", false, {0, 0}, 0, 10, 1, 0)[3].yp, 22, 1e-9);
  EXPECT_NEAR(TextFrame(90, "a#2#", false, {0, 0}, 0, 10, 1, 0)[3].yp, 15, 1e-9);
  EXPECT_NEAR(TextFrame(90, "a#2#", true, {0, 0}, 0, 10, 1, 0)[3].yp, 10, 1e-9);
  EXPECT_NEAR(TextFrame(90, "a!!b", false, {0, 0}, 0, 10, 1, 0)[3].yp, 10, 1e-9); // "!!" is no fraction
  auto frac = TextFrame(90, "!1;2!", false, {0, 0}, 0, 10, 1, 0);
  EXPECT_NEAR(frac[3].yp - frac[0].yp, 22, 1e-9);
  EXPECT_NEAR(frac[0].yp, -7 * std::sqrt(0.5), 1e-9);
}

} // namespace
} // namespace orv::druvok::test

namespace orv::druvok::test {
namespace {

// The extents over the kept strokes, element by element.
bool StrokedBounds(const TStrokeText& t, const TPlacement* pl, Pnt base, Pnt& min, Pnt& max) {
  bool any = false;
  const TOblBufer& s = t.Strokes();
  for (int32_t i = 0; i < s.Count(); ++i) {
    Pnt a, b;
    if (!(pl ? s.Item(i)->GabaritPlaced(base, a, b, *pl) : s.Item(i)->Gabarit(a, b))) continue;
    if (!any) min = max = a;
    any = true;
    for (Pnt p : {a, b}) {
      min = {std::min(min.xp, p.xp), std::min(min.yp, p.yp)};
      max = {std::max(max.xp, p.xp), std::max(max.yp, p.yp)};
    }
  }
  return any;
}

// A text's extents, as they are and placed (shifted and scaled, mirrored by
// a negative scale, turned), are those of its strokes taken one by one:
// upright, slanted, turned, upside down, mirrored, with indices, the second
// font, signs, fractions and roughness marks (a circle above the sign's
// lines), under a drawing scale; measuring leaves the kernel's scratch
// buffer as it was.
TEST_F(DrvText, TextsMeasureAsTheirStrokes) {
  struct TCase {
    const char* Text;
    int16_t Slant;
    double Height, WidthFactor, Angle;
  };
  const std::vector<TCase> cases = {
      {"П123", 0, 3.5, 1, 0},
      {"П123", 75, 0.9, 1, 0},
      {"Ширина 720", 105, 5, 0.8, 0},
      {"Крышка", 75, 3.5, 1, 0.5235987755982988},
      {"Бок", 90, 2.5, 1.3, -1.5707963267948966},
      {"AB-12", 75, -3.5, 1, 0},
      {"AB-12", 0, 3.5, -1, 0.3},
      {"x#2#y$i$", 80, 5, 1, 0},
      {"@abc@ \\01\\33", 75, 5, 1, 0.2},
      {"L=!720;2!", 90, 5, 1, 0},
      {"&3Ra;1.6&", 75, 5, 1, 1.2},
      {"&4", 90, 5, 1, 0},
      {"ё ", 0, 7, 1, 0},
  };
  const std::vector<TPlacement> placements = {{0, 31, -17, 1.8}, {0, -5, 3, -0.5}, {0.7, 31, -17, 1.8}};
  Drv().TekMstb = 2.5;
  Drv().BazaPnt = {13, -7};
  TOblBufer* scratch = Drv().ScratchBufer.get();
  const Pnt base{4, 9};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const TStrokeText text(0x800000, c.Slant, c.Text, {40, 60}, c.WidthFactor, c.Height, c.Angle);
    Pnt mn{}, mx{}, want{}, wantMax{};
    ASSERT_TRUE(text.Gabarit(mn, mx));
    ASSERT_TRUE(StrokedBounds(text, nullptr, base, want, wantMax));
    EXPECT_EQ(mn.xp, want.xp);
    EXPECT_EQ(mn.yp, want.yp);
    EXPECT_EQ(mx.xp, wantMax.xp);
    EXPECT_EQ(mx.yp, wantMax.yp);
    for (const TPlacement& pl : placements) {
      SCOPED_TRACE(pl.Scale);
      ASSERT_TRUE(text.GabaritPlaced(base, mn, mx, pl));
      ASSERT_TRUE(StrokedBounds(text, &pl, base, want, wantMax));
      EXPECT_EQ(mn.xp, want.xp);
      EXPECT_EQ(mn.yp, want.yp);
      EXPECT_EQ(mx.xp, wantMax.xp);
      EXPECT_EQ(mx.yp, wantMax.yp);
    }
  }
  EXPECT_EQ(Drv().ScratchBufer.get(), scratch);
  EXPECT_EQ(Drv().TekMstb, 2.5);
  // A text without strokes gives no extents.
  const TStrokeText blank(0, 0, "   ", {1, 2}, 1, 5, 0);
  Pnt a, b;
  EXPECT_FALSE(blank.Gabarit(a, b));
  EXPECT_FALSE(blank.GabaritPlaced(base, a, b, placements[0]));
}

} // namespace
} // namespace orv::druvok::test
