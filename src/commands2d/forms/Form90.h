// "Параметры штриховки" on the screen: the kind list "Тип штриховки" ten
// rows high, the editable "Шаг" and "Угол" boxes, the live sample painted by
// the model onto an image paint box inside its bevel, the two line-type
// lists "Не включать в контур" and "Включать в контур" with the buttons
// that move entries between them, and "ОК" / "Отмена".
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

#include "commands2d/KomShtrih.h"
#include "draw2d/forms/LineTypeLists.h"

class QComboBox;
class QFrame;
class QListWidget;
class QPushButton;
class QToolButton;

namespace orv {

class TQImagePaintBox2D;

// The sample: a fixed-size widget over the model's paint box.
class THatchSample : public QWidget {
public:
  static constexpr int SampleWidth = 180, SampleHeight = 130;
  explicit THatchSample(TForm90& model, QWidget* parent = nullptr);
  ~THatchSample() override;
  TQImagePaintBox2D& Box() const { return *FBox; }

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  TForm90& FModel;
  std::unique_ptr<TQImagePaintBox2D> FBox;
};

// The line-type delegate for lists whose entries are any line types: the
// entry's line type comes from its item data (Qt::UserRole).
class TNomLinDelegate : public TLineTypeDelegate {
public:
  using TLineTypeDelegate::TLineTypeDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TForm90Dialog : public QDialog {
public:
  explicit TForm90Dialog(TForm90& model, QWidget* parent = nullptr);

  QListWidget* ListBox3() const { return FKinds; }
  QComboBox* ComboBox1() const { return FStep; }
  QComboBox* ComboBox2() const { return FAngle; }
  THatchSample* PaintBox1() const { return FSample; }
  QFrame* Bevel1() const { return FBevel; }
  QListWidget* ListBox1() const { return FLeft; }
  QListWidget* ListBox2() const { return FRight; }
  QToolButton* SpeedButtonRight() const { return FToRight; }
  QToolButton* SpeedButtonLeft() const { return FToLeft; }
  QPushButton* Button1() const { return FOk; }
  QPushButton* Button2() const { return FCancel; }

  void done(int r) override;
  // The controls again from the model.
  void ShowModel();

protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  // The boxes' texts into the model, the action, the controls back.
  void Run(const std::function<void()>& action);
  void FillLineTypeList(QListWidget* list, const std::vector<TNomLinEntry>& entries, int32_t index);
  bool ComboKey(QComboBox* box, QKeyEvent* k);

  TForm90& FModel;
  QListWidget* FKinds;
  QComboBox* FStep;
  QComboBox* FAngle;
  QFrame* FBevel;
  THatchSample* FSample;
  QListWidget* FLeft;
  QListWidget* FRight;
  QToolButton* FToRight;
  QToolButton* FToLeft;
  QPushButton* FOk;
  QPushButton* FCancel;
  // The box whose drop-down list is open.
  QComboBox* FChoosing = nullptr;
  bool FUpdating = false;
  bool FActivated = false;
  bool FClosed = false;
};

} // namespace orv
