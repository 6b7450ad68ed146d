/*
 * Checks how a model's size becomes a line of millimetres. Each test gives a size to a fresh
 * TModelUnits, picks a choice and sometimes a custom factor, then reads back Factor, SizeLine or
 * the choice texts, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "quelvin/ModelUnits.h"

namespace orv::quelvin {
namespace {

// The size line for each choice; halves of a millimetre go to the even
// neighbour, never always up.
TEST(ModelUnits, TheSizeLineOfEveryChoiceRoundsHalvesToEven) {
  // With inches, 7.5 x 25.4 = 190.5 goes down to the even 190, while 12.5 x 25.4 = 317.5 goes up
  // to the even 318.
  struct Case {
    TVector3d size;
    int32_t choice;
    double custom;
    const char* line;
  } cases[] = {
      {{3, 7.5, 12.5}, TModelUnits::muInches, 1, "Размер модели: 76 мм x 190 мм x 318 мм"},
      {{0.5, 1.5, 2.5}, TModelUnits::muMillimetres, 1, "Размер модели: 0 мм x 2 мм x 2 мм"},
      {{3, 7.5, 12.5}, TModelUnits::muCustom, 4, "Размер модели: 12 мм x 30 мм x 50 мм"},
      {{10, 20, 30}, TModelUnits::muInches, 1, "Размер модели: 254 мм x 508 мм x 762 мм"},
      {{10, 20, 30}, TModelUnits::muMetres, 1, "Размер модели: 10000 мм x 20000 мм x 30000 мм"},
      {{10, 20, 30}, TModelUnits::muMillimetres, 1, "Размер модели: 10 мм x 20 мм x 30 мм"},
      {{-0.5, 3.5, 4.5}, TModelUnits::muMillimetres, 1, "Размер модели: 0 мм x 4 мм x 4 мм"},
  };
  for (const Case& c : cases) {
    TModelUnits units(c.size);
    units.SetCustomScale(c.custom);
    units.SetItemIndex(c.choice);
    // The size of -0.5 must give a plain 0, without a minus sign.
    EXPECT_EQ(units.SizeLine(), c.line) << c.choice;
  }
}

TEST(ModelUnits, StartsWithInchesAndTakesTheCustomFactorOnlyForTheCustomChoice) {
  TModelUnits units({10, 20, 30});
  EXPECT_EQ(units.ItemIndex(), TModelUnits::muInches);
  EXPECT_DOUBLE_EQ(units.Factor(), 25.4);
  EXPECT_DOUBLE_EQ(units.CustomScale(), 1);
  units.SetCustomScale(2.5);
  EXPECT_DOUBLE_EQ(units.Factor(), 25.4) << "another choice ignores the spin value";
  units.SetItemIndex(TModelUnits::muCustom);
  EXPECT_DOUBLE_EQ(units.Factor(), 2.5);
  EXPECT_EQ(units.SizeLine(), "Размер модели: 25 мм x 50 мм x 75 мм");
  // The choices run from 0 to 3, so 4 and -1 lie just outside either end.
  units.SetItemIndex(4);
  units.SetItemIndex(-1);
  EXPECT_EQ(units.ItemIndex(), TModelUnits::muCustom) << "indexes outside the choices are ignored";
}

// A factor of 0 would collapse the mesh and a negative one mirror it: the
// custom factor never goes below the minimum.
TEST(ModelUnits, TheCustomFactorStaysAtOrAboveItsMinimum) {
  const struct {
    double set, kept;
  } cases[] = {{0.001, 0.001}, {0.0009999, 0.001}, {0, 0.001}, {-4, 0.001}, {0.0011, 0.0011}, {std::nan(""), 0.001}};
  // NaN compares false with any number, so a bare "less than the minimum" test would let it
  // through; it must end at 0.001 too.
  for (const auto& c : cases) {
    TModelUnits units({1, 1, 1});
    units.SetItemIndex(TModelUnits::muCustom);
    units.SetCustomScale(c.set);
    EXPECT_DOUBLE_EQ(units.Factor(), c.kept) << c.set;
    EXPECT_GT(units.Factor(), 0);
  }
}

TEST(ModelUnits, ChoiceTexts) {
  EXPECT_STREQ(TModelUnits::ChoiceText(0), "Дюймы");
  EXPECT_STREQ(TModelUnits::ChoiceText(1), "Метры");
  EXPECT_STREQ(TModelUnits::ChoiceText(2), "Миллиметры");
  EXPECT_STREQ(TModelUnits::ChoiceText(3), "Произвольный масштаб");
  // Past the last choice the text is an empty string and not a null pointer, which EXPECT_STREQ
  // tells apart.
  EXPECT_STREQ(TModelUnits::ChoiceText(4), "");
}

} // namespace
} // namespace orv::quelvin
