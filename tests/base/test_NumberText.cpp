/*
 * Checks the text side of number fields: values turned into display text, keystrokes filtered
 * while typing, and typed formulas evaluated. The tests call free functions directly and share no
 * state.
 */
#include "base/NumberText.h"

#include <gtest/gtest.h>

#include "base/FiltrKlawChisla.h"
#include "base/FormulaEval.h"

namespace orv {
namespace {

// Three decimals are kept and trailing zeros go, so 2.0004 becomes "2". A value that three
// decimals would wipe out keeps more of them, as 0.000456 does, until it is as negligible as
// 1e-12.
TEST(NumberText, ChisloToStrShortensLargeAndSmallValues) {
  struct {
    double X;
    const char* Text;
  } cases[] = {{7, "7"},         {3.14159, "3.142"}, {100.25, "100.25"},  {0.0123, "0.012"},     {0, "0"},
               {1e-12, "0"},     {0.5, "0.5"},       {0.123456, "0.123"}, {0.000456, "0.00045"}, {2.0004, "2"},
               {-0.25, "-0.25"}, {12.5, "12.5"}};
  for (const auto& c : cases)
    EXPECT_EQ(ChisloToStr(c.X), c.Text) << c.X;
  EXPECT_EQ(ChisloToStr(100.25, ','), "100,25");
}

TEST(NumberText, ChisloToStrNRoundsHalvesUpAndDropsZeros) {
  EXPECT_EQ(ChisloToStrN(2, 12.345), "12.35");
  EXPECT_EQ(ChisloToStrN(2, 12.3), "12.3");
  EXPECT_EQ(ChisloToStrN(2, 12), "12");
  // A value that rounds to zero loses its minus sign too.
  EXPECT_EQ(ChisloToStrN(2, -0.001), "0");
  // 2.5 here and 2.25 below are exact in binary, so both are true ties; rounding halves to even
  // would give 2 and 2.2.
  EXPECT_EQ(ChisloToStrN(0, 2.5), "3");
  EXPECT_EQ(ChisloToStrN(1, 2.25, ','), "2,3");
}

TEST(NumberText, KeyFiltersOfNumberEdits) {
  // Without the minus switch "-" is refused; with operators "*" passes.
  EXPECT_EQ(FiltrKlawChisla(U'-', false, "", false, true, U'.'), 0U);
  EXPECT_EQ(FiltrKlawChisla(U'-', true, "", false, true, U'.'), U'-');
  EXPECT_EQ(FiltrKlawChisla(U'*', false, "2", true, true, U'.'), U'*');
  EXPECT_EQ(FiltrKlawChisla(U'*', false, "2", false, true, U'.'), 0U);
  // A second separator is refused without operators, and "," becomes ".".
  EXPECT_EQ(FiltrKlawChisla(U'.', false, "2.5", false, true, U'.'), 0U);
  EXPECT_EQ(FiltrKlawChisla(U',', false, "2", false, true, U'.'), U'.');
  EXPECT_EQ(FiltrKlaw(U'5', false, false), U'5');
  EXPECT_EQ(FiltrKlaw(U'.', false, false), 0U);
}

TEST(NumberText, FormulasOfNumberFields) {
  double v = 0;
  ASSERT_TRUE(EvalFormula("3*(2+1)", v));
  EXPECT_DOUBLE_EQ(v, 9);
  ASSERT_TRUE(EvalFormula("2,5*2", v));
  EXPECT_DOUBLE_EQ(v, 5);
  // The preset 42 shows that a failed evaluation leaves the output argument untouched.
  v = 42;
  EXPECT_FALSE(EvalFormula("abc", v));
  EXPECT_EQ(v, 42);
  EXPECT_EQ(EvalFormulaDef("abc", 7), 7);
}

} // namespace
} // namespace orv
