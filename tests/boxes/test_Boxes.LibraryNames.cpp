#include <gtest/gtest.h>

#include <string>

#include "boxes/Boxes.Classes.h"

namespace orv {
namespace {

// Names are compared by the Unicode lower case, not only Latin and Cyrillic.
TEST(BoxesLibraryNames, FindBoxByNameIgnoresCaseInEveryScript) {
  TBoxesLibrary lib;
  for (const char* name : {"Drawer", "ящик Ёлка", "Συρτάρι", "grüße"})
    lib.NewStandartBox().FName = name;
  struct Case {
    const char* wanted;
    const char* found;
  };
  const Case cases[] = {
      {"DRAWER", "Drawer"},   {"ЯЩИК ЁЛКА", "ящик Ёлка"}, {"ящик ёлка", "ящик Ёлка"},
      {"ΣΥΡΤΆΡΙ", "Συρτάρι"}, {"GRÜẞE", "grüße"},         {"Grüße", "grüße"},
  };
  for (const Case& c : cases) {
    TBoxParamsCustom* box = lib.FindBoxByName(c.wanted);
    ASSERT_NE(box, nullptr) << c.wanted;
    EXPECT_EQ(box->FName, c.found) << c.wanted;
  }
  EXPECT_EQ(lib.FindBoxByName("GRUSSE"), nullptr);    // one character for one
  EXPECT_EQ(lib.FindBoxByName("ящик елка"), nullptr); // "ё" is not "е"
}

} // namespace
} // namespace orv
