/*
 * Checks the rules of the dynamic panel on plain item lists. Small factories describe buttons,
 * fields, combos and labels, and the rule functions answer with numbers or positions for such a
 * list, so the order of items decides the results. Number parsing, radio group indices and the
 * menu order need no item list.
 */
#include <gtest/gtest.h>

#include <random>

#include "quelvin/DynPanelRules.h"

namespace orv::quelvin {
namespace {

TDynRegItem Button(bool visible = true, bool own = false) {
  TDynRegItem i;
  i.Kind = TDynItemKind::Button;
  i.Visible = visible;
  i.OwnShortCut = own;
  return i;
}

TDynRegItem Field(bool number = true, bool autoFocus = true, bool fixed = false, bool visible = true) {
  TDynRegItem i;
  i.Kind = TDynItemKind::Edit;
  i.Number = number;
  i.AutoFocus = autoFocus;
  i.Fixed = fixed;
  i.Visible = visible;
  return i;
}

TDynRegItem Combo() {
  TDynRegItem i;
  i.Kind = TDynItemKind::Wrapper;
  i.Combo = true;
  return i;
}

TDynRegItem Label() {
  return TDynRegItem{};
}

TEST(DynPanelShortCuts, ButtonsAndFieldsAreNumberedApart) {
  // B1, B2 (own key), B3; label, F1, label, combo, label, F2.
  const std::vector<TDynRegItem> items = {
      Button(), Button(true, true), Button(), Label(), Field(), Label(), Combo(), Label(), Field()};
  // The button with its own key uses up no digit, so items 0 and 2 get Shift+1 and Shift+2. The
  // combo does use up a number although it reports 0, which is why the field after it is Alt+3 and
  // not Alt+2.
  EXPECT_EQ(ShortCutText(TDynItemKind::Button, ShortCutNumber(items, 0)), "Shift+1");
  EXPECT_EQ(ShortCutNumber(items, 1), 0); // shows its own key
  EXPECT_EQ(ShortCutText(TDynItemKind::Button, ShortCutNumber(items, 2)), "Shift+2");
  EXPECT_EQ(ShortCutText(TDynItemKind::Edit, ShortCutNumber(items, 4)), "Alt+1");
  EXPECT_EQ(ShortCutNumber(items, 6), 0); // a combo has no key of its own
  EXPECT_EQ(ShortCutText(TDynItemKind::Edit, ShortCutNumber(items, 8)), "Alt+3");
  EXPECT_EQ(HintText("", "B1", "Shift+1"), "B1 (Shift+1)");
  EXPECT_EQ(HintText("Отступ", "B1", ""), "Отступ");
  // The argument is a zero-based place among the numbered buttons, here items 0 and 2: place 1
  // gives item 2, and place 2 is past the end and gives no value.
  EXPECT_EQ(ButtonToClick(items, 1), 2u);
  EXPECT_FALSE(ButtonToClick(items, 2));
}

TEST(DynPanelShortCuts, OnlyNineButtonsGetADigitAndHiddenOnesDoNotCount) {
  std::vector<TDynRegItem> items(11, Button());
  // After both insertions the hidden button is at 3 and the own-key button at 5. Neither uses up a
  // digit, so item 10 gets Shift+9 and items 11 and 12, the tenth and eleventh counted, get none.
  items.insert(items.begin() + 3, Button(false)); // hidden
  items.insert(items.begin() + 5, Button(true, true));
  std::vector<std::string> keys;
  for (size_t i = 0; i < items.size(); ++i)
    keys.push_back(ShortCutText(TDynItemKind::Button, ShortCutNumber(items, i)));
  EXPECT_EQ(keys, (std::vector<std::string>{"Shift+1", "Shift+2", "Shift+3", "", "Shift+4", "", "Shift+5", "Shift+6",
                                            "Shift+7", "Shift+8", "Shift+9", "", ""}));
}

TEST(DynPanelEditSearch, ByNumberAndTheNextFieldWithItsSecondPass) {
  const std::vector<TDynRegItem> byNumber = {Label(), Field(), Label(), Combo(), Label(), Field(false)};
  // A number from 0 up counts fields and combos in list order and skips labels. The field at 5
  // that is no value field counts here too, unlike in the search with -1.
  EXPECT_EQ(FindEditTarget(byNumber, 0).Item, 1u);
  EXPECT_EQ(FindEditTarget(byNumber, 1).Item, 3u);
  EXPECT_EQ(FindEditTarget(byNumber, 2).Item, 5u);
  EXPECT_FALSE(FindEditTarget(byNumber, 3).Item);
  EXPECT_FALSE(FindEditTarget({}, 0).Item);
  EXPECT_FALSE(FindEditTarget({}, -1).Item);

  // The first auto-focus value field not typed in.
  const TEditTarget next = FindEditTarget({Field(true, true, true), Field(false), Field(true, true, false)}, -1);
  EXPECT_EQ(next.Item, 2u);
  EXPECT_FALSE(next.ClearFixed);
  // All typed in: the marks go and the first is reached.
  const TEditTarget again = FindEditTarget(
      {Field(true, false), Field(true, true, true), Field(true, true, true, false), Field(true, true, true)}, -1);
  EXPECT_EQ(again.Item, 1u);
  EXPECT_TRUE(again.ClearFixed);
  // No auto-focus value field at all: nothing.
  EXPECT_FALSE(FindEditTarget({Field(false), Field(true, false)}, -1).Item);
}

TEST(DynPanelNumbers, TypedFormulasAreTakenOverAndShownRounded) {
  // The value keeps full precision and the shown text is rounded: 1/3 stays 1.0 / 3 beside "0.33".
  // A comma is read as a decimal separator even when the point is a dot. Integer fields round
  // halves to even, so 2.5 gives 2 and 3.5 gives 4.
  struct Case {
    const char* text;
    bool integer;
    int32_t precision;
    char point;
    TNumberAccept::TKind kind;
    double value;
    const char* shown;
  } cases[] = {
      {"1/3", false, 2, '.', TNumberAccept::Accepted, 1.0 / 3, "0.33"},
      {"0.1+0.2", false, 3, '.', TNumberAccept::Accepted, 0.1 + 0.2, "0.3"},
      {"2*PI", false, 3, ',', TNumberAccept::Accepted, 2 * 3.14159265358979323846, "6,283"},
      {"1,5*2", false, 3, '.', TNumberAccept::Accepted, 3, "3"},
      {"-2.5", true, 3, '.', TNumberAccept::Accepted, -2, "-2"},
      {"9/2", true, 3, '.', TNumberAccept::Accepted, 4, "4"},
      {"2.5", true, 3, '.', TNumberAccept::Accepted, 2, "2"},
      {"3.5", true, 3, '.', TNumberAccept::Accepted, 4, "4"},
      {"-0.0001", false, 3, '.', TNumberAccept::Accepted, -0.0001, "0"},
      {"", false, 3, '.', TNumberAccept::Cleared, 0, ""},
      {"  ", true, 3, '.', TNumberAccept::Cleared, 0, ""},
      {"abc", false, 3, '.', TNumberAccept::Refused, 0, ""},
      {"1/0", false, 3, '.', TNumberAccept::Refused, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TNumberAccept a = AcceptNumberText(c.text, c.integer, c.precision, c.point);
    EXPECT_EQ(a.Kind, c.kind);
    if (c.kind != TNumberAccept::Accepted) continue;
    EXPECT_DOUBLE_EQ(a.Value, c.value);
    EXPECT_EQ(a.Shown, c.shown);
  }
  EXPECT_EQ(FormatReal(2.0 / 3, 3, '.'), "0.667");
  EXPECT_EQ(FormatReal(1234567.125, 2, '.'), "1234567.12"); // halves to even
  EXPECT_EQ(FormatReal(100, 3, '.'), "100");
  EXPECT_EQ(RoundToInteger(1e12), 2147483647);
}

TEST(DynPanelGroups, RadioGroupsStartInTheirRangeAndTheMenuKeepsItsOrder) {
  // A fixed seed makes the draws repeatable. The bounds span 65535 values, as 131069 = 65535 +
  // 65534.
  std::mt19937 random(7);
  for (int i = 0; i < 200; ++i) {
    const int32_t g = FirstGroupIndex(random);
    EXPECT_GE(g, 65535);
    EXPECT_LE(g, 131069);
  }
  TPopupGroups menu;
  menu.AddMiddle(1); // a
  menu.AddMiddle(2); // b
  menu.AddBottom(3); // c
  menu.AddTop(4);    // x
  menu.AddTop(5);    // y
  // The -1 stands between groups that have entries. AddTop puts the newest entry first, so 5
  // precedes 4, while the middle group keeps the order of adding.
  EXPECT_EQ(menu.Order(), (std::vector<int32_t>{5, 4, -1, 1, 2, -1, 3}));
  menu.Remove(4);
  EXPECT_EQ(menu.Order(), (std::vector<int32_t>{5, -1, 1, 2, -1, 3}));
}

} // namespace
} // namespace orv::quelvin
