// ModelUnits: the choice of the model-units dialog. Mesh files carry no
// unit; the user says in which one the file was made, and the factor turns
// the mesh into millimetres. The size line shows the model's size in
// millimetres for the current choice.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/Geometry3D.h"

namespace orv::quelvin {

class TModelUnits {
public:
  // The choices in the order of the dialog.
  enum TChoice : int32_t { muInches = 0, muMetres = 1, muMillimetres = 2, muCustom = 3 };
  static constexpr int32_t ChoiceCount = 4;
  // The custom factor is kept at or above this, so that a mesh is never
  // collapsed to a point or mirrored.
  static constexpr double MinCustomScale = 0.001;
  static constexpr double CustomScaleStep = 0.1;
  static constexpr int32_t CustomScaleDecimals = 3;

  // Inches chosen, custom factor 1.
  explicit TModelUnits(const TVector3d& size) : FSize(size) {}

  // The untranslated text of a choice.
  static const char* ChoiceText(int32_t index);

  const TVector3d& Size() const { return FSize; }
  int32_t ItemIndex() const { return FItemIndex; }
  // Out-of-range indexes are ignored.
  void SetItemIndex(int32_t value);
  double CustomScale() const { return FCustomScale; }
  // Kept at MinCustomScale or above (NaN gives MinCustomScale).
  void SetCustomScale(double value);

  // The factor of the current choice to millimetres; for the custom
  // choice the custom factor as it is now.
  double Factor() const;
  // "Размер модели: %d мм x %d мм x %d мм" (translated) with each size
  // component times the factor, rounded to the nearest integer, halves to
  // even.
  std::string SizeLine() const;
  // One component as the size line shows it.
  static int64_t RoundedMillimetres(double size, double factor);

private:
  TVector3d FSize;
  int32_t FItemIndex = muInches;
  double FCustomScale = 1;
};

} // namespace orv::quelvin
