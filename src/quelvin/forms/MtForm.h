// The material editor's window TMtForm "Настройка текстур материала": the
// lists of used and of all materials with their icons, the controls of the
// active material and the sphere preview. It shows the state of
// TMaterialEditor and forwards every change to it; the window is modeless
// and is shown again and again by its owner.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "formats/NativeXml.h"
#include "quelvin/MaterialEditor.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace orv::quelvin {

// A 24-bit QImage (Format_RGB888) as the sample renderer's picture; any
// other format is handed on as one the renderer refuses.
TSampleBitmap SampleBitmapOf(QImage& image);

class TMtForm : public QDialog {
public:
  TMtForm(TDesigner3D* ds, const std::string& texPath, QWidget* parent = nullptr);
  ~TMtForm() override;

  TMaterialEditor& Editor() { return *FEditor; }
  void SetActive(TMaterial* mt);
  void UpdateMtList();
  void UpdateControlsState();
  void UpdateModel();
  void UpdateMaterialAndModel();
  void SaveWindowSize(TXmlNode node) const;
  void LoadWindowSize(TXmlNode node);

  // Asks the owner to replace a material; none hides "Заменить материал".
  std::function<void(TMaterial*)> OnMatReplaceQuery;

  // ---- Designed parts (the tests drive them) ----
  QTabWidget* Pages = nullptr;
  QListWidget* UsedList = nullptr;
  QListWidget* AllList = nullptr;
  QRadioButton* rbColor = nullptr;
  QRadioButton* rbTexture = nullptr;
  QPushButton* ColorSwatch = nullptr;
  QLineEdit* edTexture = nullptr;
  QLabel* TextureImage = nullptr;
  QLabel* lbDefault = nullptr;
  QSpinBox *seStepX = nullptr, *seStepY = nullptr, *seOffsetX = nullptr, *seOffsetY = nullptr;
  QSlider* tbAngle = nullptr;
  QLineEdit* edAngle = nullptr;
  QButtonGroup* Orientation = nullptr;
  QToolButton* btStretch = nullptr;
  QToolButton* btMirror = nullptr;
  QSlider *tbTransparency = nullptr, *tbReflection = nullptr, *tbSharpness = nullptr, *tbBrightness = nullptr;
  QLineEdit *edTransparency = nullptr, *edReflection = nullptr, *edSharpness = nullptr, *edBrightness = nullptr;
  QCheckBox* CheckBoxHighlightMt = nullptr;
  QCheckBox* CheckBoxPreview = nullptr;
  QLabel* Preview = nullptr;
  QPushButton *btCopy = nullptr, *btPaste = nullptr, *btReplace = nullptr, *btRefresh = nullptr, *btDelete = nullptr;
  QWidget* RightPanel = nullptr;

  // The clipboard commands (also the buttons' handlers).
  void CopyParams();
  void PasteParams();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void BuildControls();
  void FillList(QListWidget* list, const std::vector<TMaterial*>& materials);
  void SelectionChanged();
  void ShowTexture();
  void RenderPreview();
  void ApplyExtras();
  void ApplyPlacement();
  void HighlightChanged(bool on);
  void RefreshIcons();

  std::unique_ptr<TMaterialEditor> FEditor;
  bool UpdateControl = false;
};

} // namespace orv::quelvin
