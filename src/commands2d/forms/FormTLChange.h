// "Изменение типа и цвета линий указанных элементов" on the screen: the
// owner-drawn list of the ten line types with the toggle "Не изменять тип
// линий", the four colour buttons, the sample of the chosen line in its
// colour, and "ОК" / "Отмена". Everything it shows is the model's.
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>

#include "commands2d/KomLineTypeChange.h"

class QListWidget;
class QPushButton;
class QToolButton;

namespace orv {

// The sample: the chosen line type's picture in the sample colour on white.
class TLineTypeSample : public QWidget {
public:
  explicit TLineTypeSample(TFormTLChange& model, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  TFormTLChange& FModel;
};

class TFormTLChangeDialog : public QDialog {
public:
  explicit TFormTLChangeDialog(TFormTLChange& model, QWidget* parent = nullptr);
  ~TFormTLChangeDialog() override;

  QListWidget* ListBoxLineTypes() const { return FList; }
  QToolButton* SpeedButtonNotEditTl() const { return FNotEdit; }
  // Tag 1..4.
  QToolButton* ColorButton(int tag) const { return FColours[static_cast<size_t>(tag - 1)]; }
  TLineTypeSample* PaintBox1() const { return FSample; }
  QPushButton* ButtonOk() const { return FOk; }

  // The controls again from the model.
  void ShowModel();

private:
  TFormTLChange& FModel;
  QListWidget* FList;
  QToolButton* FNotEdit;
  std::array<QToolButton*, 4> FColours{};
  TLineTypeSample* FSample;
  QPushButton* FOk;
  QPushButton* FCancel;
  bool FUpdating = false;
};

} // namespace orv
