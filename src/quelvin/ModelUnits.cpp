/*
 * Turns the unit picked in the dialog into a factor to millimetres and formats the model's size
 * with it. The setters check index and custom scale as they are stored, so Factor can use them
 * without a check.
 */
#include "quelvin/ModelUnits.h"

#include <cmath>
#include <limits>

#include "base/Localization.h"

namespace orv::quelvin {

namespace {

constexpr const char* ChoiceTexts[TModelUnits::ChoiceCount] = {"Дюймы", "Метры", "Миллиметры", "Произвольный масштаб"};
// In the order of TChoice. The custom choice has no entry, so Factor must test for it before
// indexing.
constexpr double ChoiceFactors[TModelUnits::ChoiceCount - 1] = {25.4, 1000, 1};

} // namespace

const char* TModelUnits::ChoiceText(int32_t index) {
  return index >= 0 && index < ChoiceCount ? ChoiceTexts[index] : "";
}

void TModelUnits::SetItemIndex(int32_t value) {
  if (value >= 0 && value < ChoiceCount) FItemIndex = value;
}

void TModelUnits::SetCustomScale(double value) {
  // A comparison with NaN is false, which is what sends NaN to the minimum.
  FCustomScale = value >= MinCustomScale ? value : MinCustomScale;
}

double TModelUnits::Factor() const {
  return FItemIndex == muCustom ? FCustomScale : ChoiceFactors[FItemIndex];
}

int64_t TModelUnits::RoundedMillimetres(double size, double factor) {
  // The default rounding mode rounds halves to even.
  const double v = std::nearbyint(size * factor);
  // NaN and huge values are dealt with before the cast, which would be undefined for them. The
  // limit lies just below 2^63, about 9.22e18.
  if (std::isnan(v)) return 0;
  constexpr double limit = 9.2e18;
  if (v >= limit) return std::numeric_limits<int64_t>::max();
  if (v <= -limit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

std::string TModelUnits::SizeLine() const {
  const double f = Factor();
  return TranslateFmt("Размер модели: %d мм x %d мм x %d мм",
                      {RoundedMillimetres(FSize.x, f), RoundedMillimetres(FSize.y, f), RoundedMillimetres(FSize.z, f)});
}

} // namespace orv::quelvin
