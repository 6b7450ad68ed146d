// "Параметры слоев" and "Расслоение изображения" on the screen. The layers
// grid draws the model's pictures (current, visible, invisible, active,
// inactive) and colour swatches, forwards every mouse press on a cell to
// the model and edits only the names; the legend, "Новый", "Удалить", the
// two bit buttons for the inactive layers and the check box "Всегда активен
// только текущий слой" stand beside it. The pictures S1 to S7 are drawn by
// the program on silver, which is their transparent colour.
#pragma once

#include <QDialog>
#include <QPixmap>

#include "commands2d/KomLayers2D.h"
#include "commands2d/KomLayersSeparation.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace orv {

// Picture S1 .. S7 (a null pixmap for any other number).
QPixmap LayerPicture(int n);

class TFormSloy2DDialog : public QDialog {
public:
  explicit TFormSloy2DDialog(TFormSloy2D& model, QWidget* parent = nullptr);
  ~TFormSloy2DDialog() override;

  QTableWidget* StringGrid1() const { return FGrid; }
  QPushButton* ButtonNew() const { return FNew; }
  QPushButton* ButtonDel() const { return FDel; }
  QToolButton* NoActiveVisible() const { return FVisible; }
  QToolButton* NoActiveNoVisible() const { return FInvisible; }
  QCheckBox* CheckBoxNotAll() const { return FNotAll; }

  // The grid again from the model.
  void ShowModel();
  // Column widths and position back into the model.
  void done(int r) override;

private:
  TFormSloy2D& FModel;
  QTableWidget* FGrid;
  QPushButton* FNew;
  QPushButton* FDel;
  QToolButton* FVisible;
  QToolButton* FInvisible;
  QCheckBox* FNotAll;
  bool FUpdating = false;
};

class TFormRassloenieDialog : public QDialog {
public:
  explicit TFormRassloenieDialog(TFormRassloenie& model, QWidget* parent = nullptr);
  ~TFormRassloenieDialog() override;
  QComboBox* ComboBoxSl() const { return FCombo; }
  QToolButton* SpeedButtonSloy() const { return FLayers; }
  void ShowModel();

private:
  TFormRassloenie& FModel;
  QComboBox* FCombo;
  QToolButton* FLayers;
  bool FUpdating = false;
};

} // namespace orv
