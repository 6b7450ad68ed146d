// The panels comparison dialog ("Сравнение..."): two stage rows (positions
// and drilling) with their pictures, a progress panel with "Отмена", and an
// error panel with the findings and "Исправить", "Расставить заново",
// "Продолжить" and "Отмена". It shows the state of a TPanelsCompare and
// forwards its buttons; the work starts by a queued call once the dialog is
// shown (the window message WM_PANELS_COMPARE_START).
#pragma once

#include <memory>
#include <string>

#include <QDialog>

#include "formats/NativeXml.h"
#include "view3d/OrvPanelsCompare.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;

namespace orv {

class TFormPanelsCompare : public QDialog {
public:
  TFormPanelsCompare(THoleDrilling* holeDrilling, TModel3D* model, TPanelsCompareType compareType, TUndo3D* undo,
                     QWidget* parent = nullptr);
  ~TFormPanelsCompare() override;

  // Runs the dialog modally; true unless the user cancelled. With a file
  // name the caption names the file. onShown, when given, runs after the
  // work has started (for callers that drive the open dialog).
  static bool ShowForm(THoleDrilling* holeDrilling, TModel3D* model, TPanelsCompareType compareType, TUndo3D* undo,
                       const std::string& fileName = std::string(),
                       const std::function<void(TFormPanelsCompare&)>& onShown = nullptr);

  TPanelsCompare& Work() { return *FWork; }
  void HidePanelDrill();
  void HidePanelPos();
  void SaveWindowSize(TXmlNode node) const;
  void LoadWindowSize(TXmlNode node);

  QWidget* PanelPos() const { return FPanelPos; }
  QWidget* PanelDrill() const { return FPanelDrill; }
  QWidget* PanelProgress() const { return FPanelProgress; }
  QWidget* PanelErrors() const { return FPanelErrors; }
  QListWidget* ListBoxErrors() const { return FListBoxErrors; }
  QPushButton* ButtonFix() const { return FButtonFix; }
  QPushButton* ButtonRePos() const { return FButtonRePos; }
  QPushButton* ButtonNext() const { return FButtonNext; }
  QPushButton* ButtonCancel() const { return FButtonCancel; }
  QPushButton* ButtonCancel2() const { return FButtonCancel2; }
  QCheckBox* CheckBoxPrompt() const { return FCheckBoxPrompt; }
  QLabel* ErrorLabel() const { return FErrorLabel; }
  // The picture index (0 not done, 1 finished) each stage row shows.
  int PosImage() const { return FPosImage; }
  int DrillImage() const { return FDrillImage; }

private:
  void UpdateState();

  std::unique_ptr<TPanelsCompare> FWork;
  QWidget* FPanelPos = nullptr;
  QWidget* FPanelDrill = nullptr;
  QLabel* FImage1 = nullptr;
  QLabel* FImage2 = nullptr;
  QWidget* FPanelProgress = nullptr;
  QProgressBar* FProgressBar = nullptr;
  QPushButton* FButtonCancel = nullptr;
  QWidget* FPanelErrors = nullptr;
  QLabel* FLabel3 = nullptr;
  QLabel* FErrorLabel = nullptr;
  QListWidget* FListBoxErrors = nullptr;
  QPushButton* FButtonFix = nullptr;
  QPushButton* FButtonRePos = nullptr;
  QPushButton* FButtonNext = nullptr;
  QPushButton* FButtonCancel2 = nullptr;
  QCheckBox* FCheckBoxPrompt = nullptr;
  int FPosImage = 0;
  int FDrillImage = 0;
  bool FDrillHidden = false;
  bool FPosHidden = false;
};

} // namespace orv
