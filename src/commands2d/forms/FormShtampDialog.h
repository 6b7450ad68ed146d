// "Формирование основной надписи спецификации" on the screen: the
// true-size preview of the text-document title block (painted by the
// model onto an image paint box), the name of the selected cell, its three
// line edits with "Ввод" and the list button, and "ОК" / "Отмена".
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "commands2d/FormShtamp.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace orv {

class TQImagePaintBox2D;

// The preview: a fixed-size widget over the model's paint box.
class TShtampPreview : public QWidget {
public:
  explicit TShtampPreview(TFormShtamp& model, QWidget* parent = nullptr);
  ~TShtampPreview() override;
  TQImagePaintBox2D& Box() const { return *FBox; }

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
  TFormShtamp& FModel;
  std::unique_ptr<TQImagePaintBox2D> FBox;
};

class TFormShtampDialog : public QDialog {
public:
  explicit TFormShtampDialog(TFormShtamp& model, QWidget* parent = nullptr);

  TShtampPreview* PaintBox1() const { return FPreview; }
  QLabel* LabelPodsk() const { return FLabel; }
  QLineEdit* Editstr(int i) const { return FEdits[static_cast<size_t>(i)]; }
  QPushButton* BitBtnWwod() const { return FWwod; }
  QToolButton* SpeedButtonMaterialList() const { return FListButton; }
  QPushButton* Button1() const { return FOk; }
  QPushButton* Button2() const { return FCancel; }

  void done(int r) override;
  // The controls again from the model.
  void ShowModel();

protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void Run(const std::function<void()>& action);

  TFormShtamp& FModel;
  TShtampPreview* FPreview;
  QLabel* FLabel;
  std::array<QLineEdit*, 3> FEdits;
  QPushButton* FWwod;
  QToolButton* FListButton;
  QPushButton* FOk;
  QPushButton* FCancel;
  bool FActivated = false;
  bool FClosed = false;
};

} // namespace orv
