/*
 * Covers the cost formula editor and the cost card on a base with two cost items. Some tests call
 * the editor's methods directly; the others open windows modally and play the user through turns
 * queued in User, whose return value says whether the window was accepted. A turn has to be queued
 * before the call that opens its window. Formulas are accepted or refused by evaluating them with
 * the test values of the offered variables, and the callers' objects change only when a window is
 * accepted.
 */
#include <gtest/gtest.h>

#include "StoverkTestSupport.h"
#include "stoverk/Un_CardCost.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;
using test::TModalTurns;

class CardCost : public ::testing::Test {
protected:
  // The rows go in before the program's connection is opened. Item 1 supplies the name that the
  // card must refuse, item 2 is the one being edited.
  void SetUp() override {
    test::Exec(Base, {"INSERT INTO COSTS (ID_C, NAME_COST) VALUES (1, 'Доставка')",
                      "INSERT INTO COSTS (ID_C, NAME_COST, FUNC_CALC) VALUES (2, 'Монтаж', 'M0*2')"});
    Mdm = test::ConnectTo(Base.FileName());
  }
  TTestMaterialBase Base;
  std::unique_ptr<Tmdm> Mdm;
  TModalTurns User;
};

TEST_F(CardCost, TheEditorOffersClassAndTableVariablesWithTheirTestValues) {
  TFrmFunc f(*Mdm, "Монтаж", "M0*2");
  EXPECT_EQ(f.FormCaption(), "Формула расчета статьи затрат \"Монтаж\"");
  EXPECT_EQ(f.SeparatorText(), ".");
  const auto& vars = f.TestValues();
  ASSERT_GE(vars.size(), 4u);
  EXPECT_DOUBLE_EQ(vars[0].second, 2.536);
  // Each value builds on the one before: (2.536 + 2.3) * 1.2 = 5.8032, then (5.8032 + 2.3) * 1.2 =
  // 9.72384.
  EXPECT_DOUBLE_EQ(vars[1].second, (2.536 + 2.3) * 1.2);
  EXPECT_DOUBLE_EQ(vars[2].second, ((2.536 + 2.3) * 1.2 + 2.3) * 1.2);
  std::vector<std::string> names;
  for (const auto& v : vars)
    names.push_back(v.first);
  for (const char* name : {"M0", "GM1", "O0", "TO0"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  for (const char* name : {"TS0", "GTS1"})
    EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_EQ(f.Variables().RecNo(), f.Variables().RecordCount() - 1); // the last row
  const int32_t row = f.Variables().FindRow("NAME_PARAM_1", std::string("M0"));
  ASSERT_GE(row, 0);
  EXPECT_TRUE(f.Variables().AsString(row, "VAR_TEXT").starts_with("M0 ("));
}

TEST_F(CardCost, OnlyFormulasThatEvaluateToANumberLeaveTheEditor) {
  TFrmFunc f(*Mdm, "Монтаж", "");
  // Comma and point both work as the decimal separator, and a blank text passes as no formula.
  // "M0/(GM1-GM1)" is well formed but divides by zero whatever the test value, so a check of the
  // grammar alone would not refuse it.
  for (auto [text, ok] : {std::pair{"M0*0,05+TO0", true}, std::pair{"GM1/4", true}, std::pair{"M0*0.05", true},
                          std::pair{"  ", true}, std::pair{"(O0+1)*2", true}, std::pair{"M1*2", false},
                          std::pair{"TS0+1", false}, std::pair{"M0/(GM1-GM1)", false}, std::pair{"M0*", false},
                          std::pair{"M0 + XX", false}, std::pair{"M0)", false}}) {
    f.SetFormula(text);
    // Counted before closing, so a refusal must add exactly one message and an accepted text none.
    const size_t shown = User.Shown.size();
    EXPECT_EQ(f.CloseQuery() == TFrmFunc::TCloseResult::Ok, ok) << text;
    EXPECT_EQ(User.Shown.size(), shown + (ok ? 0 : 1)) << text;
    if (!ok) EXPECT_EQ(User.Shown.back(), SyntaxErrorText);
  }
  f.SetFormula("  M0*2 ");
  EXPECT_EQ(f.CloseQuery(), TFrmFunc::TCloseResult::Ok);
  EXPECT_EQ(f.Formula(), "M0*2"); // trimmed
}

TEST_F(CardCost, ButtonsWorkAtTheCaretButBackspaceTakesTheLastCharacter) {
  TFrmFunc f(*Mdm, "Монтаж", "M0*25");
  f.SetCaret(2); // after "M0"
  // The caret stands after "M0", yet the final "5" goes, and the caret moves to the end, position
  // 4.
  f.Backspace();
  EXPECT_EQ(f.Formula(), "M0*2");
  EXPECT_EQ(f.Caret(), 4u);
  f.SetCaret(0);
  f.Button('(');
  EXPECT_EQ(f.Formula(), "(M0*2");
  // The bracket went in at position 0, but the caret jumps to the end rather than behind it. That
  // is why the next buttons append.
  EXPECT_EQ(f.Caret(), 5u);
  f.Button(')');
  f.SeparatorButton();
  f.Button('5');
  EXPECT_EQ(f.Formula(), "(M0*2).5");
  // Start 1 and length 2 cover "M0" in "(M0*2).5"; the inserted variable replaces the selection.
  f.SetCaret(1, 2); // "M0" selected
  ASSERT_TRUE(f.InsertVariable(f.Variables().FindRow("NAME_PARAM_1", std::string("GM1"))));
  EXPECT_EQ(f.Formula(), "(GM1*2).5");
  EXPECT_EQ(f.Caret(), f.Formula().size());
  f.SetFormula("");
  f.Backspace();
  EXPECT_EQ(f.Formula(), "");
}

TEST_F(CardCost, EditCostFormulaReportsOnlyAChangedText) {
  std::string formula = "M0*2";
  User.Then<TFrmFunc>([](TFrmFunc& f) { return f.CloseQuery() == TFrmFunc::TCloseResult::Ok; });
  // The editor was accepted, but the text is the same, so the result is false, just as after a
  // cancel.
  EXPECT_FALSE(EditCostFormula(*Mdm, "Монтаж", formula));
  User.Then<TFrmFunc>([](TFrmFunc& f) {
    f.SetFormula(" GM1/4 ");
    return f.CloseQuery() == TFrmFunc::TCloseResult::Ok;
  });
  EXPECT_TRUE(EditCostFormula(*Mdm, "Монтаж", formula));
  EXPECT_EQ(formula, "GM1/4");
  User.Cancel();
  EXPECT_FALSE(EditCostFormula(*Mdm, "Монтаж", formula));
}

TEST_F(CardCost, TheCardCopiesBackItsTextsAndKeepsNamesUnique) {
  TBaseCosts cost(2, 1);
  cost.SetName("Монтаж");
  cost.SetFunc("M0*2");
  TListIDClass ids;
  orv::TFbTransaction card(Mdm->db1);
  User.Then<TFrmCost>([this](TFrmCost& c) {
    EXPECT_EQ(c.Formula(), "M0*2");
    // Differs from item 1 only in case and is still refused, so the comparison ignores case for
    // Cyrillic letters too.
    c.SetName("доставка");
    EXPECT_EQ(c.CloseQuery(), TFrmCost::TCloseResult::StayOpen);
    EXPECT_EQ(User.Shown.back(), CostExistsText);
    EXPECT_TRUE(c.FocusOnName());
    // Matches the stored name of the edited item itself, which does not count as a duplicate.
    c.SetName("МОНТАЖ");
    // Queued inside the card's own turn, because the editor opens while the card is still open.
    // Its caption shows the name typed in the card, not yet copied to the cost item.
    User.Then<TFrmFunc>([](TFrmFunc& f) {
      EXPECT_EQ(f.FormCaption(), "Формула расчета статьи затрат \"МОНТАЖ\"");
      f.SetFormula("M0+1");
      return f.CloseQuery() == TFrmFunc::TCloseResult::Ok;
    });
    EXPECT_TRUE(c.AddFormula());
    User.Then<TFrmClasses>([](TFrmClasses& w) {
      EXPECT_TRUE(w.Groups().Locate("ID_GR", int64_t(2)));
      return w.HasClasses();
    });
    EXPECT_TRUE(c.AddClass());
    return c.CloseQuery() == TFrmCost::TCloseResult::Ok; // only the case changed
  });
  EXPECT_TRUE(ShowCostCard(*Mdm, cost, ids, &card, true));
  EXPECT_EQ(cost.Name(), "МОНТАЖ");
  EXPECT_EQ(cost.Func(), "M0+1");
  EXPECT_EQ(cost.Classes(), "S0");
  EXPECT_EQ(ids.size(), 1u);

  User.Then<TFrmCost>([](TFrmCost& c) {
    c.DeleteFormula();
    c.SetName("  ");
    // The blank name cancels the whole card, so the formula deleted in it survives in the cost
    // item. The next turn deletes it again with the name left alone, and then the deletion is
    // copied back.
    return c.CloseQuery() == TFrmCost::TCloseResult::Ok; // blank: cancelled
  });
  EXPECT_FALSE(ShowCostCard(*Mdm, cost, ids, &card, true));
  EXPECT_EQ(cost.Func(), "M0+1");
  User.Then<TFrmCost>([](TFrmCost& c) {
    c.DeleteFormula();
    return c.CloseQuery() == TFrmCost::TCloseResult::Ok;
  });
  EXPECT_TRUE(ShowCostCard(*Mdm, cost, ids, &card, true));
  EXPECT_EQ(cost.Func(), "");
  // The card worked in this transaction, so its changes to the base are undone here.
  card.Rollback();
}

} // namespace
} // namespace stoverk
