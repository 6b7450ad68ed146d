/*
 * Checks lower-casing of UTF-8 text in several scripts, including characters beyond 16 bits and
 * bytes that are not valid UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/StrUtils.h"

using namespace orv;

TEST(UnicodeLowerCase, LowersEveryScriptCharacterByCharacter) {
  struct Case {
    const char* text;
    const char* lowered;
  };
  const Case cases[] = {
      {"Drawer BOX 12", "drawer box 12"},
      {"НОВЫЙ ЯЩИК", "новый ящик"},
      {"ЁЛКА и Ёж", "ёлка и ёж"},
      {"ΣΥΡΤΆΡΙ Ωμέγα", "συρτάρι ωμέγα"},
      {"GRÜẞE ÄÖÜ", "grüße äöü"},
      {"straße", "straße"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UnicodeLowerCase(c.text), c.lowered) << c.text;
}

TEST(UnicodeLowerCase, KeepsCharactersOutsideTheBasicPlaneAndMarksBadBytes) {
  // The literals are split because B is a hexadecimal digit and would extend the escape before it.
  EXPECT_EQ(UnicodeLowerCase("A\xF0\x9D\x84\x9E"
                             "B"),
            "a\xF0\x9D\x84\x9E"
            "b");
  // A bad byte becomes U+FFFD, the bytes EF BF BD, and the text after it is still lowered.
  EXPECT_EQ(UnicodeLowerCase("A\xFF"
                             "B"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(UnicodeLowerCase("Z\xD0"), "z\xEF\xBF\xBD"); // cut sequence
}
