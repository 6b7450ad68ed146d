/*
 * Pins down the exact text FormatArgs produces for a table of formats and arguments, and the
 * EConvertError it raises for faulty ones. The last test checks the string helpers, whose lengths
 * and cuts count UTF-8 characters rather than bytes.
 */
#include <gtest/gtest.h>

#include "base/FormatArgs.h"
#include "base/StrUtils.h"
#include "platform/Exceptions.h"

using namespace orv;

TEST(FormatArgs, PlaceholdersAsTheRunTimeWritesThem) {
  // %1:s takes the argument at index 1, counted from zero. For integers the precision is a minimum
  // number of digits, so 7 under %.3d gives 007. An exact half goes to the even digit: 2.25 gives
  // 2.2 and 2.5 gives 2.
  struct Case {
    const char* fmt;
    TFormatArgs args;
    const char* expected;
  } cases[] = {
      {"%s (%s)|%1:s", {"Библиотеки", "*.bbb"}, "Библиотеки (*.bbb)|*.bbb"},
      {"%d из %d", {3, 10}, "3 из 10"},
      {"%.3d|%5d|%-5d|", {7, 42, 42}, "007|   42|42   |"},
      {"%x %.4x", {255, 10}, "FF 000A"},
      {"%x", {-1}, "FFFFFFFF"},
      {"%u", {-1}, "4294967295"},
      {"%f %.1f %.0f", {1.005, 2.25, 2.5}, "1.00 2.2 2"},
      {"%g %g %g", {0.5, 1e20, 1.5e-7}, "0.5 1E20 1.5E-7"},
      {"%g", {600}, "600"},
      {"%e", {1234.5}, "1.23450000000000E+003"},
      {"%n", {1234567.891}, "1,234,567.89"},
      {"%5s|%-4s|%.2s", {"ab", "ab", "Ящик"}, "   ab|ab  |Ящ"},
      {"%*d", {4, 7}, "   7"},
      {"100%%", {}, "100%"},
      {"%0:s-%0:s", {"a"}, "a-a"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatArgs(c.fmt, c.args), c.expected) << c.fmt;
}

TEST(FormatArgs, FaultyFormatsRaiseInsteadOfReadingPastTheArguments) {
  struct Case {
    const char* fmt;
    TFormatArgs args;
  } cases[] = {
      {"%s %s", {"one"}},                                   // too few arguments
      {"%d", {"text"}},                                     // wrong kind
      {"%s", {5}},        {"%f", {"1.5"}}, {"%5:s", {"a"}}, // index past the arguments
      {"%q", {1}},                                          // unknown type
      {"%", {}},                                            // cut off
  };
  for (const auto& c : cases)
    EXPECT_THROW(FormatArgs(c.fmt, c.args), EConvertError) << c.fmt;
}

TEST(StrUtils, TrimAndReplace) {
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(ReplaceAll("a\r\nb", "\r", "_"), "a_\nb");
  // Four Cyrillic letters take eight bytes in UTF-8; the answer is 4.
  EXPECT_EQ(Utf8Length("Ящик"), 4u);
  EXPECT_EQ(Utf8Left("Ящик", 2), "Ящ");
}
