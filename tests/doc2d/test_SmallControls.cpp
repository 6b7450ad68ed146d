// The rules of the small controls, without a display.
#include <gtest/gtest.h>

#include <cmath>

#include "../base/BaseTestSupport.h"
#include "doc2d/SmallControls.h"

namespace orv {
namespace {

using test::TScriptedPresenter;

// Building a field shows no message even for a bad text or a value out of range; the checks run
// later, in CheckRange, LeaveField or Error. The message counts in the tests rely on this.
TNumEditRules Field(double min, double max, const std::string& text) {
  TNumEditRules r;
  r.SetSeparator(U'.');
  r.SetMin(min);
  r.SetMax(max);
  r.SetText(text);
  return r;
}

// A refused key comes back as 0. Keys 8 and 13, backspace and Enter, pass unchanged so that
// editing works. Of the minus signs only the ASCII one passes; U+2212 is refused.
TEST(NumEditRules, KeysOfANumberPassAndBothSeparatorsBecomeTheLocalOne) {
  TNumEditRules r;
  r.SetSeparator(U'.');
  EXPECT_EQ(r.KeyPress(U','), U'.');
  EXPECT_EQ(r.KeyPress(U'.'), U'.');
  r.SetSeparator(U',');
  EXPECT_EQ(r.KeyPress(U'.'), U',');
  for (char32_t k : {U'0', U'9', U'-', char32_t(8), char32_t(13)})
    EXPECT_EQ(r.KeyPress(k), k);
  for (char32_t k : {U'a', U' ', U'+', U'*', U'e', char32_t(0x0431), char32_t(0x2212)})
    EXPECT_EQ(r.KeyPress(k), 0u) << uint32_t(k);
}

TEST(NumEditRules, OutOfRangeShowsTheBoundsAndSetsError) {
  TScriptedPresenter shown;
  TNumEditRules r = Field(0.5, 2.125, "3");
  r.CheckRange();
  EXPECT_TRUE(r.LastError());
  ASSERT_EQ(shown.Shown.size(), 1u);
  EXPECT_EQ(shown.Shown[0].pszContent, "Значение должено быть в интервале от 0.5 до 2.125");
  EXPECT_EQ(r.Text(), "3"); // stays as typed

  // The bounds themselves and values within pass; a pass clears the flag.
  for (const char* ok : {"0.5", "2.125", "1", ""}) {
    r.SetText(ok);
    r.CheckRange();
    EXPECT_FALSE(r.LastError()) << ok;
  }
  r.SetText("0.4999");
  r.CheckRange();
  EXPECT_TRUE(r.LastError());
  // Still only two messages: the four passing texts showed none.
  EXPECT_EQ(shown.Shown.size(), 2u);
}

// Each character here would pass KeyPress, so only a check of the whole text can find the mistake.
// The text stays as typed, and each field shows one message, five in all.
TEST(NumEditRules, ATextThatIsNotANumberIsFlagged) {
  TScriptedPresenter shown;
  for (const char* bad : {"1-2", "-", ".", "1.2.3", "--1"}) {
    TNumEditRules r = Field(-100, 100, bad);
    EXPECT_TRUE(r.Error()) << bad;
    ASSERT_FALSE(shown.Shown.empty());
    EXPECT_EQ(shown.Shown.back().pszContent, "Неверный ввод числа");
    EXPECT_EQ(r.Text(), bad);
  }
  EXPECT_EQ(shown.Shown.size(), 5u);
}

TEST(NumEditRules, AnEmptyFieldBecomesZeroOnlyWhenZeroIsInRange) {
  TScriptedPresenter shown;
  TNumEditRules inRange = Field(-2.5, 7, "");
  EXPECT_FALSE(inRange.Error()); // reading Error leaves the field
  // Zero lies between -2.5 and 7, so the empty text was replaced. With a minimum of 0.1 below, the
  // field stays empty and that is no error.
  EXPECT_EQ(inRange.Text(), "0");

  TNumEditRules above = Field(0.1, 7, "");
  above.LeaveField();
  EXPECT_EQ(above.Text(), "");
  EXPECT_FALSE(above.LastError());
  EXPECT_TRUE(shown.Shown.empty());
}

// At most three decimals are kept, and zeros at the end are cut: 2.1256 becomes 2.126 with 3
// decimals, while 7.0004 rounds to 7.000 and shows as 7 with none.
TEST(NumEditRules, TheValueShowsTheDecimalsItNeeds) {
  struct {
    double Value;
    const char* Text;
    int32_t Decimals;
  } cases[] = {{7.05, "7.05", 2},    {7.0004, "7", 0}, {2.5, "2.5", 1},    {2.125, "2.125", 3},
               {2.1256, "2.126", 3}, {2, "2", 0},      {-0.25, "-0.25", 2}};
  for (const auto& c : cases) {
    TNumEditRules r = Field(-10, 10, "");
    r.SetValue(c.Value);
    EXPECT_EQ(r.Text(), c.Text) << c.Value;
    EXPECT_EQ(r.Decimals(), c.Decimals) << c.Value;
  }
}

// ---- picture box ----

TPaintBoxGeometry Box(int w, int h, int pw, int ph) {
  TPaintBoxGeometry g;
  g.SetControlSize(w, h);
  g.SetPictureSize(pw, ph);
  // Comes last because the fit is worked out from both sizes.
  g.ShowAll();
  return g;
}

// The numbers fit a control reduced by 4 pixels each way: (154 - 4) / 300 = 0.5 is smaller than
// (104 - 4) / 150, so the width decides. The picture is then 150 by 75, and centring gives (154 -
// 150) / 2 = 2 and (104 - 75) / 2 = 14.5.
TEST(PaintBoxGeometry, ShowAllFitsWithHalvesToEven) {
  TPaintBoxGeometry g = Box(154, 104, 300, 150);
  EXPECT_DOUBLE_EQ(g.ZoomKoef(), 0.5);
  EXPECT_EQ(g.Offset(), (TBoxPoint{2, 14})); // 14.5 goes to 14
  EXPECT_DOUBLE_EQ(g.MinScale(), 0.5);

  TPaintBoxGeometry tall = Box(104, 104, 200, 100);
  EXPECT_DOUBLE_EQ(tall.ZoomKoef(), 0.5);
  EXPECT_EQ(tall.Offset(), (TBoxPoint{2, 27}));
}

TEST(PaintBoxGeometry, APictureOfFourPixelsOrLessIsShownAtZoomOne) {
  // One side of 4 pixels or less is enough, as 4 by 100 shows.
  for (auto [w, h] : {std::pair{5, 4}, std::pair{4, 100}, std::pair{0, 0}}) {
    TPaintBoxGeometry g = Box(154, 104, w, h);
    EXPECT_DOUBLE_EQ(g.ZoomKoef(), 1) << w << "x" << h;
    EXPECT_EQ(g.Offset(), (TBoxPoint{0, 0}));
    EXPECT_DOUBLE_EQ(g.MinScale(), 0); // keeps its value
  }
  int l, t, w, h;
  EXPECT_FALSE(Box(154, 104, 0, 0).PictureRect(l, t, w, h));
}

TEST(PaintBoxGeometry, TheWheelZoomsAtTheMouseUpToSevenTimesTheFit) {
  TPaintBoxGeometry g = Box(154, 104, 300, 150);
  EXPECT_TRUE(g.Wheel(120, {77, 52}));
  EXPECT_NEAR(g.ZoomKoef(), 0.8333333, 1e-6);
  EXPECT_EQ(g.Offset(), (TBoxPoint{-48, -11}));
  for (int i = 0; i < 3; ++i)
    g.Wheel(120, {77, 52});
  EXPECT_DOUBLE_EQ(g.ZoomKoef(), 3.5);
  g.Wheel(120, {77, 52});
  EXPECT_DOUBLE_EQ(g.ZoomKoef(), 3.5);

  // Out from the fit: fitted again.
  TPaintBoxGeometry fit = Box(154, 104, 300, 150);
  fit.Wheel(-120, {10, 10});
  EXPECT_DOUBLE_EQ(fit.ZoomKoef(), 0.5);
  EXPECT_EQ(fit.Offset(), (TBoxPoint{2, 14}));

  // With zooming off the wheel is reported as not handled and the zoom stays.
  fit.SetAllowZoom(false);
  EXPECT_FALSE(fit.Wheel(120, {10, 10}));
  EXPECT_DOUBLE_EQ(fit.ZoomKoef(), 0.5);
}

TEST(PaintBoxGeometry, DraggingPansAndOnlyAStillRightClickAsksForTheMenu) {
  TPaintBoxGeometry g = Box(154, 104, 300, 150);
  g.MouseDown({50, 50});
  EXPECT_EQ(g.MouseUp(TBoxButton::Right, {50, 50}, true), TBoxRelease::Popup);
  EXPECT_EQ(g.MouseUp(TBoxButton::Right, {50, 50}, false), TBoxRelease::None); // no menu
  EXPECT_EQ(g.MouseUp(TBoxButton::Left, {50, 50}, true), TBoxRelease::None);

  TBoxMouseState right;
  right.Right = true;
  g.MouseDown({50, 50});
  EXPECT_TRUE(g.MouseMove({55, 48}, right));
  EXPECT_TRUE(g.MouseMove({60, 45}, right));
  // Each move adds its distance from the previous mouse position: from (2, 14), the steps (5, -2)
  // and (5, -3) lead to (12, 9).
  EXPECT_EQ(g.Offset(), (TBoxPoint{12, 9}));
  // The mouse has moved since the press, so the right release no longer asks for the menu.
  EXPECT_EQ(g.MouseUp(TBoxButton::Right, {60, 45}, true), TBoxRelease::None);

  // Two buttons, a modifier or the middle button do not pan.
  TBoxMouseState both = right;
  both.Left = true;
  TBoxMouseState ctrl = right;
  ctrl.Modifier = true;
  TBoxMouseState middle;
  middle.Middle = true;
  for (const TBoxMouseState& s : {both, ctrl, middle, TBoxMouseState{}})
    EXPECT_FALSE(g.MouseMove({0, 0}, s));
  EXPECT_EQ(g.Offset(), (TBoxPoint{12, 9}));

  EXPECT_EQ(g.MouseUp(TBoxButton::Middle, {1, 1}, false), TBoxRelease::ShowAll);
  // Switching zoom off also stops panning and the menu, but the middle button still asks for the
  // fit.
  g.SetAllowZoom(false);
  EXPECT_EQ(g.MouseUp(TBoxButton::Middle, {1, 1}, false), TBoxRelease::ShowAll);
  g.MouseDown({5, 5});
  EXPECT_EQ(g.MouseUp(TBoxButton::Right, {5, 5}, true), TBoxRelease::None);
  EXPECT_FALSE(g.MouseMove({9, 9}, right));
}

// ---- cursor offset ----

TEST(CursorOffsetRules, BothFieldsAreFormulas) {
  TCursorOffsetRules offset;
  TCursorOffsetRules::TField focus = TCursorOffsetRules::TField::Dx;
  ASSERT_TRUE(offset.Evaluate("10/4", "-3*2", focus));
  EXPECT_DOUBLE_EQ(offset.ResultFirst(), 2.5);
  EXPECT_DOUBLE_EQ(offset.ResultSecond(), -6);
  EXPECT_EQ(offset.FirstLabel(), "Dx= ");
  EXPECT_EQ(offset.SecondLabel(), "Dy= ");

  // In polar mode the second field is typed in degrees and returned in radians, so -30 gives
  // -0.5235988. The first field is a plain length.
  TCursorOffsetRules polar(true);
  ASSERT_TRUE(polar.Evaluate("sqrt(2)*10", "-30", focus));
  EXPECT_NEAR(polar.ResultFirst(), 14.1421356, 1e-7);
  EXPECT_NEAR(polar.ResultSecond(), -0.5235988, 1e-7);
  ASSERT_TRUE(polar.Evaluate("50*2", "90", focus));
  EXPECT_DOUBLE_EQ(polar.ResultFirst(), 100);
  EXPECT_DOUBLE_EQ(polar.ResultSecond(), M_PI / 2);
  EXPECT_EQ(polar.FirstLabel(), "L =");
  EXPECT_EQ(polar.SecondLabel(), "Fi =");
}

TEST(CursorOffsetRules, AFieldThatDoesNotEvaluateTakesTheFocus) {
  TCursorOffsetRules r;
  TCursorOffsetRules::TField focus = TCursorOffsetRules::TField::Dx;
  EXPECT_FALSE(r.Evaluate("abc", "1", focus));
  EXPECT_EQ(focus, TCursorOffsetRules::TField::Dx);
  EXPECT_FALSE(r.Evaluate("1", "abc", focus));
  EXPECT_EQ(focus, TCursorOffsetRules::TField::Dy);
  // Put back to Dx, so that the Dy below can only come from this call.
  focus = TCursorOffsetRules::TField::Dx;
  EXPECT_FALSE(r.Evaluate("abc", "abc", focus));
  EXPECT_EQ(focus, TCursorOffsetRules::TField::Dy); // both evaluated, the last one wins
  EXPECT_EQ(TCursorOffsetRules::Enter(TCursorOffsetRules::TField::Dx), TCursorOffsetRules::TEnterResult::MoveToDy);
  EXPECT_EQ(TCursorOffsetRules::Enter(TCursorOffsetRules::TField::Dy), TCursorOffsetRules::TEnterResult::Confirm);
}

// ---- tokens ----

TEST(GetNegatedToken, TogglesTheSignOfTheNthWord) {
  // N counts words from 1, and only that word is returned. A leading minus is removed, but a plus
  // stays behind the new minus. Zero gets no sign, a double space separates like a single one, and
  // for "0,3" the number 2, past the end, still answers with the only word.
  struct {
    const char* Text;
    int32_t N;
    const char* Result;
  } cases[] = {
      {"+0,01 -0,03", 1, "-+0,01"}, {"+0,01 -0,03", 2, "0,03"}, {"0,1  0,2", 2, "-0,2"}, {"0", 1, "0"},
      {"0,021 0", 1, "-0,021"},     {"0,021 0", 2, "0"},        {"-0,2 -0,5", 2, "0,5"}, {"0,3", 2, "-0,3"},
      // Empty words answer an empty text.
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetNegatedToken(c.Text, c.N), c.Result) << '"' << c.Text << "\" " << c.N;
}

} // namespace
} // namespace orv
