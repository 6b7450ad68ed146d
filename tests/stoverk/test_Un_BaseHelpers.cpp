/*
 * Pins the edge behaviour of five free helpers: tolerant comparison, rounding-kind choice, key
 * filtering, class-code matching and number formatting. They are called directly, with no fixture,
 * database or shared state, so the tests can run in any order. The larger tests walk a local table
 * of cases and stream the inputs into the failure text, because a failed row in a loop could not
 * be told from its neighbours otherwise.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Exceptions.h"
#include "stoverk/Un_BaseHelpers.h"

namespace stoverk {
namespace {

TEST(BaseHelpers, NearlyEqualCountsADifferenceOfExactlyEpsAsDifferent) {
  // The tolerance is the first argument. 0.5 and 0 are exact in binary, so this row tests the
  // strict less-than itself, without rounding noise.
  EXPECT_FALSE(NearlyEqual(0.5, 0, 0.5));
  EXPECT_TRUE(NearlyEqual(0.5, 0, 0.4999999));
  EXPECT_TRUE(NearlyEqual(1e-6, 0, -9.9e-7));
  EXPECT_FALSE(NearlyEqual(1e-6, 0, -1.1e-6));
  EXPECT_TRUE(NearlyEqual(1e-8, 3.0, 3.0));
}

TEST(BaseHelpers, RoundModeKindOnBothSidesOfItsEdges) {
  struct TCase {
    double X;
    int32_t Kind;
  };
  // The tolerance works on the positive side only: 9e-7 still counts as zero (kind 1), while
  // -1e-9, far smaller in size, is already negative (kind 2).
  const TCase cases[] = {
      {0, 1},       {-0.5, 2}, {0.5, 3},  {-1e-9, 2}, // any negative value rounds to a whole number
      {9e-7, 1},    {2e-6, 3}, {1e-6, 3},             // the tolerance itself is no longer zero
      {9.99e-7, 1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(RoundModeKind(c.X), c.Kind) << c.X;
}

TEST(BaseHelpers, FilterNumericKeyPassesControlsDigitsAndTheAllowedSigns) {
  EXPECT_EQ(FilterNumericKey(8, false, false), 8U);
  EXPECT_EQ(FilterNumericKey(13, false, false), 13U);
  for (char32_t d = U'0'; d <= U'9'; ++d)
    EXPECT_EQ(FilterNumericKey(d, false, false), d);
  EXPECT_EQ(FilterNumericKey(U'-', false, true), U'-');
  // The two flags are independent: allowing decimals (second argument) does not let a minus
  // through, which needs the third.
  EXPECT_EQ(FilterNumericKey(U'-', true, false), 0U);
  // Either separator typed becomes the locale's one; none without decimals.
  EXPECT_EQ(FilterNumericKey(U'.', true, false, U','), U',');
  EXPECT_EQ(FilterNumericKey(U',', true, false, U'.'), U'.');
  EXPECT_EQ(FilterNumericKey(U'.', false, false), 0U);
  EXPECT_EQ(FilterNumericKey(U',', false, true), 0U);
  // Both flags are on here, so nothing but the key itself can cause the refusal. Code 27 shows
  // that control keys do not pass as a class, although 8 and 13 do.
  for (char32_t k : {U'e', U'E', U'+', U' ', U'/', U'ж', char32_t(27)})
    EXPECT_EQ(FilterNumericKey(k, true, true), 0U) << uint32_t(k);
}

TEST(BaseHelpers, ClassCodesOverlapComparesWholePieces) {
  struct TCase {
    const char* Codes;
    const char* Text;
    bool Zero;
    bool Overlap;
  };
  const TCase cases[] = {
      {"M1 O2", "O2 S3", false, true},
      {"M1 O2", "", false, false},
      {"", "", true, false},
      {"M1 O2", "M10 O20", false, false}, // exact pieces, no prefixes
      {"m1", "M1", false, false},         // case counts
      {"M1", "M0", true, true},           // the zero rule: second character "0"
      {"M1", "M0", false, false},
      {"M1", "S2 M1", false, true},
      {"M1 ", "M1", false, true},
      {"M1", "M1  ", false, true},
      // Group rows end in two blanks: the empty pieces between them match nothing.
      {"M1 M2  ", "O5 O6  ", false, false},
      {"M1  M2", "S1  S2", false, false},
      {" ", " ", false, false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ClassCodesOverlap(c.Codes, c.Text, c.Zero), c.Overlap) << '"' << c.Codes << "\" \"" << c.Text << '"';
}

TEST(BaseHelpers, FormatRoundedScalesInExtendedPrecisionAndRoundsHalvesToEven) {
  struct TCase {
    int32_t Digits;
    double X;
    const char* Text;
  };
  // Negative digits round left of the point: with -1, 25 becomes 2.5 tens, a tie that goes to the
  // even 2 and gives 20, while 35 gives 40. Trailing zeros are dropped, so 1.0 at two digits
  // prints as "1".
  const TCase cases[] = {
      {1, 0.35, "0.3"}, // 0.35 is stored a little below: double scaling would make 3.5 of it
      {0, 2.5, "2"},        {0, 3.5, "4"},         {0, -2.5, "-2"},     {2, 1.005, "1"}, // 1.00499999...
      {2, 1.0, "1"},        {3, 2.0 / 3, "0.667"}, {-1, 25, "20"},      {-1, 35, "40"},
      {-2, 1234.5, "1200"}, {20, 0.1, "0.1"},      {-20, 1e21, "1E21"}, {0, 0, "0"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FormatRounded(c.Digits, c.X), c.Text) << c.Digits << " " << c.X;
  EXPECT_EQ(FormatRounded(2, 1.25, ','), "1,25");
  EXPECT_EQ(FormatRounded(2, std::nan("")), "NAN");
  EXPECT_EQ(FormatRounded(2, -HUGE_VAL), "-INF");
}

TEST(BaseHelpers, FormatRoundedRefusesDigitsOutsideTwentyEitherWay) {
  // The limits are inclusive: 20 and -20 work, one step further throws.
  EXPECT_THROW(FormatRounded(-21, 5), orv::ERangeError);
  EXPECT_THROW(FormatRounded(21, 5), orv::ERangeError);
  EXPECT_NO_THROW(FormatRounded(-20, 5));
  EXPECT_NO_THROW(FormatRounded(20, 5));
}

} // namespace
} // namespace stoverk
