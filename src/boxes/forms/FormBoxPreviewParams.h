// FormBoxPreviewParams: the modal dialog "Параметры предпросмотра ящиков"
// of the preview window: the active guide-rail length and the niche depth
// that follows from it, the number of drawers, how the drawer height is
// given and the facade heights (or the distances between shelves). It
// writes straight into the objects of its data (the preview's setup
// parameters, the width list of the definition copy); the rules live in
// boxes/FormBoxPreviewParams.h.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "boxes/FormBoxPreviewParams.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orv {

class TBoxImage;
class TBoxesSetupParams;
class TStringGrid;

// The preview window's "Параметры предпросмотра": the dialog on the
// window's setup parameters and definition (box may be nil: nothing to
// edit), with updateView behind "Применить" when it is set. True when
// closed with OK.
bool EditBoxPreviewParams(TBoxesSetupParams& setup, TBoxParamsCustom* box, const std::function<void()>& updateView);
class TFormPreviewBox;
// Makes the preview window's "Параметры предпросмотра" open this dialog
// (EditBoxPreviewParams); whoever creates the window calls it.
void ConnectBoxPreviewParams(TFormPreviewBox& form);

class TFrmBoxPreviewParams : public QDialog {
public:
  explicit TFrmBoxPreviewParams(TBoxesPreviewParamsData* data, QWidget* parent = nullptr);
  ~TFrmBoxPreviewParams() override;

  // Shows the dialog modally; true when it was closed with OK.
  static bool GetParams(TBoxesPreviewParamsData* data);
  // The hook the tests set: runs in place of exec() with the dialog shown
  // (non-modally) and gives the dialog's result.
  static std::function<int(TFrmBoxPreviewParams&)> ExecHook;

  // Reads the controls into the data; false when one of the two "H" edits
  // is not a number (that value is stored as 0, the edit turns clAqua, see
  // BoxEditColor, and
  // "Некорректный ввод параметров" is shown).
  bool ApplyPreviewParams();
  // The controls from the data.
  void LoadPreviewParams();
  // Visibility, enabling, captions and the heights grid for the count.
  void UpdatePreviewControls();
  // The row of the length grid clicked.
  void StringGridDlinsBoxClick(int row);
  // Enter in the heights grid and leaving it: with the equal-heights box
  // ticked the current row's value goes into every row; then the next row
  // becomes current (row 1 after the last).
  void HeightsGridEnter();
  // "Применить".
  void ApplyClick();
  // OK: applies and closes when the apply succeeded.
  void OkClick();

  TStringGrid* StringGridDlinsBox;
  QGroupBox* GroupBoxBoxDepth;
  QLineEdit* EditGBok;
  QGroupBox* GroupBoxKol;
  QComboBox* ComboBoxKol;
  QGroupBox* GroupBoxKakBok;
  QRadioButton* RadioButtonHBok;
  QRadioButton* RadioButtonSmHBok;
  QLabel* LabelHBok;
  QLabel* LabelSmHBok;
  QLineEdit* EditHBok;
  QLineEdit* EditSmHBok;
  TBoxImage* ImageKakBok;
  QGroupBox* GroupBoxHFas;
  TStringGrid* StringGridHfas;
  QCheckBox* CheckBoxRavni;
  QPushButton* ButtonOk;
  QPushButton* ButtonCancel;
  QPushButton* ButtonApply;

private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void HeightCellChanged(int row, int col);
  // Reads an "H" edit; a text that is not a number gives 0, marks the edit
  // (the first one bad takes the focus) and lists the message.
  double ReadHeightEdit(QLineEdit* edit, std::vector<std::string>& errors);
  std::vector<std::string> HeightCells() const;

  TBoxesPreviewParamsData* FDataAdr;
  QMetaObject::Connection FFocusConnection;
  bool FShowing = false;
};

} // namespace orv
