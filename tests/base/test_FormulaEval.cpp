/*
 * Checks the formula evaluator on typed texts and the key filter for number fields. An evaluation
 * returns whether the text was accepted and writes the result through a reference, so the tests
 * look at both, including that a rejected text leaves the variable alone. The filter returns the
 * character to accept, or 0 to refuse the key.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/FiltrKlawChisla.h"
#include "base/FormulaEval.h"

namespace orv {
namespace {

TEST(FormulaEval, FunctionsConstantsAndSeparators) {
  struct Case {
    const char* Text;
    double Value;
  };
  // Angles are in degrees, both as arguments and as results, names ignore case, and either a comma
  // or a point separates decimals. Power groups from the right: 2^3^2 is 2^9 = 512, not 8^2 = 64.
  const Case cases[] = {
      {"cos(60)", 0.5},
      {"ATG(1)", 45},
      {"sqr(3)+sqrt(16)", 13},
      {"lg(1000)", 3},
      {"actg(0,0000000000001)", 90},
      {"actg(0)", 90},
      {"ACTG(-1)", -45},
      {"sin(30)", 0.5},
      {"SIN(30)", 0.5},
      {"ctg(45)", 1},
      {"tg(45)", 1},
      {"asin(0.5)", 30},
      {"acos(0,5)", 60},
      {"exp(0)+ln(e)", 2},
      {"rad(180)", M_PI},
      {"deg(PI)", 180},
      {"abs(-2.5)", 2.5},
      {"1,5+1.5", 3},
      {"600/2+5", 305},
      {"120/4+0,5", 30.5},
      {"-(2+3)*2", -10},
      {"2^3^2", 512},
      {" 2 * pi ", 2 * M_PI},
      {"1e3/4", 250},
  };
  for (const Case& c : cases) {
    double v = -1;
    ASSERT_TRUE(EvalFormula(c.Text, v)) << c.Text;
    EXPECT_NEAR(v, c.Value, 1e-12) << c.Text;
  }
}

TEST(FormulaEval, RejectedTextsLeaveTheValue) {
  for (const char* text : {"", "1+", "abc(1)", "2*%+%", "sin 30", "(1", "1)", "1..2", "sqrt()", "PI(1)", "1,2,3"}) {
    double v = 7;
    EXPECT_FALSE(EvalFormula(text, v)) << text;
    EXPECT_EQ(v, 7) << text;
  }
}

TEST(FormulaEval, PlaceholderDefaultAndCheck) {
  double v = 0;
  // The last argument stands in for %: 10/4 gives 2.5. EvalFormula behaves as if the digit 0 were
  // written there, so 2*% is 2*0 and 50% reads as 500.
  ASSERT_TRUE(CalcFormula("%/4", v, 10));
  EXPECT_NEAR(v, 2.5, 1e-12);
  ASSERT_TRUE(EvalFormula("2*%", v));
  EXPECT_EQ(v, 0);
  ASSERT_TRUE(EvalFormula("50%", v));
  EXPECT_EQ(v, 500);
  EXPECT_EQ(EvalFormulaDef("1+", 7), 7);
  EXPECT_EQ(EvalFormulaDef("PI", 7), 3.141592653589793);

  // The code is written only on failure; the 12 shows whether it was touched.
  int32_t code = 12;
  EXPECT_FALSE(CheckFormula("abc(1)", code));
  EXPECT_EQ(code, 405);
  code = 12;
  EXPECT_TRUE(CheckFormula("2+2", code));
  EXPECT_EQ(code, 12);
}

TEST(FormulaEval, DomainErrorsAreValuesAndDeepNestingIsRejected) {
  double v = 0;
  ASSERT_TRUE(EvalFormula("1/0", v));
  EXPECT_TRUE(std::isinf(v));
  ASSERT_TRUE(EvalFormula("sqrt(-1)", v));
  EXPECT_TRUE(std::isnan(v));
  // Nesting far beyond any typed formula is refused, not a stack overflow.
  std::string deep(100000, '(');
  EXPECT_FALSE(EvalFormula(deep + "1" + std::string(100000, ')'), v));
  EXPECT_FALSE(EvalFormula(std::string(100000, '-') + "1", v));
  EXPECT_FALSE(EvalFormula("2" + std::string(50000, '^') + "2", v));
}

TEST(FiltrKlawChisla, AllowedKeys) {
  struct Case {
    char32_t Key;
    bool Minus, Znaki, Drob;
    const char* Text;
    char32_t Result;
  };
  // A comma comes back as a point. With 1.5 already typed, a second separator is refused unless
  // Znaki, which also admits * and /, is set.
  const Case cases[] = {
      {U'5', false, false, false, "", U'5'},  {8, false, false, false, "", 8},
      {13, false, false, false, "", 13},      {U'a', true, true, true, "", 0},
      {U',', false, false, true, "", U'.'},   {U'.', false, false, true, "", U'.'},
      {U',', false, false, false, "", 0},     {U',', false, false, true, "1.5", 0},
      {U',', false, true, true, "1.5", U'.'}, {U'-', true, false, false, "", U'-'},
      {U'-', false, false, false, "", 0},     {U'*', false, true, false, "", U'*'},
      {U'+', false, false, false, "", 0},     {U'/', false, true, false, "", U'/'},
      {0x416, true, true, true, "", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FiltrKlawChisla(c.Key, c.Minus, c.Text, c.Znaki, c.Drob), c.Result)
        << static_cast<uint32_t>(c.Key) << " " << c.Text;
  EXPECT_EQ(FiltrKlaw(U'.', false, true), U'.');
}

} // namespace
} // namespace orv
