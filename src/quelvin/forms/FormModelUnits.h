// The model-units dialog "Единицы измерения": in which units a mesh file was
// made, with the model's size in millimetres for the current choice. The
// choice and the size line are TModelUnits'; the dialog shows them.
#pragma once

#include <functional>
#include <memory>

#include "base/forms/Localization.Forms.h"
#include "quelvin/ModelUnits.h"

class QButtonGroup;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace orv::quelvin {

class TFrmModelUnits : public TForm {
public:
  static constexpr int ClientWidth = 281;
  static constexpr int ClientHeight = 195;

  // Shows the dialog for a model of that size (file units) with inches
  // chosen; OK gives the factor of the choice in scale and true, Cancel
  // false and leaves scale as it was.
  static bool GetModelScale(const TVector3d& size, double& scale, QWidget* parent = nullptr);
  // Runs instead of the modal loop while set (tests play the user there and
  // return QDialog::Accepted or Rejected). Returns the previous one.
  using TExecHook = std::function<int(TFrmModelUnits&)>;
  static TExecHook SetExecHook(TExecHook hook);

  TFrmModelUnits(const TVector3d& size, QWidget* parent = nullptr);
  ~TFrmModelUnits() override;

  const TModelUnits& Units() const { return FUnits; }
  // A click on a choice.
  void ChoiceClicked(int index);
  // A change of the custom factor's text or value.
  void ScaleChanged(double value);

  QGroupBox* rgUnits = nullptr;
  QRadioButton* Choices[TModelUnits::ChoiceCount] = {};
  QDoubleSpinBox* edScale = nullptr;
  QLabel* lbSize = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

private:
  void ShowSize();

  TModelUnits FUnits;
  QButtonGroup* FGroup = nullptr;
};

} // namespace orv::quelvin
