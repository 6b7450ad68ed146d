// "Материал": the window of the material card (TFrmCardMat, Un_CardMat.h):
// the general tab, the texture tab with its preview, "ОК" and "Отмена".
#pragma once

#include <QDialog>
#include <array>

#include "stoverk/Un_CardMat.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace stoverk {

class FormCardMat : public QDialog {
public:
  explicit FormCardMat(TFrmCardMat& card, QWidget* parent = nullptr);
  ~FormCardMat() override;
  QLineEdit* NameEdit() const { return FName; }
  QComboBox* MeasureBox() const { return FMeasure; }
  QTabWidget* Tabs() const { return FTabs; }
  QGroupBox* ParamsGroup() const { return FParams; }
  QGroupBox* ExtraGroup() const { return FExtra; }
  QLineEdit* NumberEdit(TFrmCardMat::TNumField f) const { return FNum[f]; }
  QLabel* PreviewLabel() const { return FPreview; }
  void accept() override;

protected:
  void showEvent(QShowEvent* e) override;

private:
  // Takes the texts of the fields into the card.
  void Take();
  // Shows the card's state.
  void Show();
  void ShowTexture();

  TFrmCardMat& FCard;
  QTabWidget* FTabs;
  QWidget* FTextureTab;
  QLineEdit *FName, *FArticle, *FClasses, *FParam, *FLabel, *FProfile, *FGroove, *FTextureFile;
  std::array<QLineEdit*, TFrmCardMat::nfCount> FNum{};
  QComboBox *FMeasure, *FCheck;
  QCheckBox *FNoAvailable, *FHasTexture;
  QGroupBox *FParams, *FExtra;
  QLabel *FWidthLabel, *FProfilePicture, *FSmallTexture, *FTexturePicture, *FPreview;
  QPlainTextEdit* FComment;
  std::array<QRadioButton*, 3> FRound{};
  QToolButton *FMirror, *FStretch, *FAdjust;
  std::array<QSlider*, TFrmCardMat::slCount> FSliders{};
  std::array<QSpinBox*, TFrmCardMat::slCount> FSliderBoxes{};
  QSpinBox *FStepX, *FStepY, *FOffsetX, *FOffsetY;
  QRadioButton *FUseColor, *FUseTexture;
  QPushButton* FSwatch;
  bool FShowing = false;
};

// The card's window, the card itself as the materials window's runner and
// Qt's image readers as the pictures' loader.
void RegisterMaterialCardWindow();

} // namespace stoverk
