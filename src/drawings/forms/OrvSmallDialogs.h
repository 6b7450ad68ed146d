// The small dialogs of drawing creation on the screen: "Настройка полей
// штампа", "Настройка пользовательского формата" and "Выбор базы", each
// living inside its show function.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <array>
#include <functional>

#include "drawings/Drawings.MainDialog.h"
#include "drawings/Drawings.SmallDialogs.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QLineEdit;
class QRadioButton;
class QToolButton;

class QDialog;
class QDialogButtonBox;

namespace orv {

// A picture of the dialogs: "DrawingBase1".."DrawingBase8", "GH1" (ticked
// box) and "GH2" (empty box); null when the program has none of that name.
QPixmap DrawingsPicture(const std::string& name);

// "ОК" (the default button) and "Отмена" of a dialog, closing it.
QDialogButtonBox* OkCancel(QDialog* dlg);

// The tick cells of the dialogs' grids: a framed cell with "GH1" when the
// item's TickRole is true, "GH2" when false, placed 27 pixels right of and
// 4 below the cell's corner. Other items are drawn as usual.
class TTickCellDelegate : public QStyledItemDelegate {
public:
  static constexpr int TickRole = Qt::UserRole + 1;
  static constexpr QPoint PictureOffset{27, 4};
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A grid whose rows the user moves: by dragging a row in the grid
// (InternalMove) or its row header. The grid tells of the move and is
// refilled by its owner; it moves no item itself.
class TRowMoveGrid : public QTableWidget {
public:
  TRowMoveGrid(int rows, int columns, QWidget* parent = nullptr);
  std::function<void(int from, int to)> RowMoved;
  // A drop at the point of the viewport: the current row moves to the row
  // there (below the rows: to the last).
  void DropCurrentRowAt(QPoint at);

protected:
  void dropEvent(QDropEvent* event) override;
};

class TFormShtampOptions : public QDialog {
public:
  TFormShtampOptions(TShtampOptionsDialog& logic, QWidget* parent = nullptr);
  QLineEdit* Edit(int index) const { return FEdits.at(size_t(index)); } // Разраб, Фирма, Утв., Н.контр, Т.контр, Пров.
  void accept() override;

private:
  TShtampOptionsDialog& FLogic;
  std::array<QLineEdit*, 6> FEdits{};
};

class TFormUserShtamp : public QDialog {
public:
  TFormUserShtamp(TUserShtampDialog& logic, QWidget* parent = nullptr);
  QLineEdit* CornerEdit(int index) const { return FCorners.at(size_t(index)); } // X1, Y1, X2, Y2
  QLineEdit* FilenameEdit() const { return FFileName; }
  void accept() override;

private:
  TUserShtampDialog& FLogic;
  std::array<QLineEdit*, 4> FCorners{};
  QLineEdit* FFileName = nullptr;
};

class TFormSelectBase : public QDialog {
public:
  TFormSelectBase(TSelectBaseDialog& logic, QWidget* parent = nullptr);
  QToolButton* BaseButton(int tag) const { return FButtons.at(size_t(tag)); }
  QRadioButton* BasingButton(int index) const { return FBasing.at(size_t(index)); }
  QLineEdit* ValueEdit() const { return FValue; }
  // The glyph of a base from the program's pictures; a missing picture
  // leaves it empty.
  static QIcon LoadBaseType(TBaseType base);
  void accept() override;

private:
  void Refresh();
  TSelectBaseDialog& FLogic;
  std::array<QToolButton*, 8> FButtons{};
  std::array<QRadioButton*, 3> FBasing{};
  QLabel* FValueLabel = nullptr;
  QLineEdit* FValue = nullptr;
};

class TFormOutputInfo : public QDialog {
public:
  TFormOutputInfo(TOutputInfoDialog& logic, QWidget* parent = nullptr);
  TRowMoveGrid* Grid() const { return FGrid; }
  QCheckBox* AllBox(int column) const { return FAll.at(size_t(column - 1)); }
  void Refresh();

private:
  TOutputInfoDialog& FLogic;
  TRowMoveGrid* FGrid = nullptr;
  std::array<QCheckBox*, 2> FAll{};
  bool FUpdating = false;
};

class TFormListMSTB : public QDialog {
public:
  TFormListMSTB(TListMstbDialog& logic, QWidget* parent = nullptr);
  QTableWidget* Grid() const { return FGrid; }
  QLineEdit* KoefEdit() const { return FKoef; }
  void Refresh();
  void accept() override;

private:
  void Take();
  TListMstbDialog& FLogic;
  QTableWidget* FGrid = nullptr;
  QLineEdit* FKoef = nullptr;
};

class TFormColumnsOrder : public QDialog {
public:
  TFormColumnsOrder(TColumnsOrderDialog& logic, QWidget* parent = nullptr);
  QListWidget* List() const { return FList; }
  QLineEdit* NameEdit() const { return FName; }
  void Refresh();
  void accept() override;

private:
  void Edited();
  TColumnsOrderDialog& FLogic;
  bool FIsUpdate = false;
  QListWidget* FList = nullptr;
  QLabel* FColumn = nullptr;
  QLineEdit *FName = nullptr, *FWidth = nullptr;
  QRadioButton *FAuto = nullptr, *FFixed = nullptr;
  QCheckBox* FHide = nullptr;
};

// The show functions: true when closed with OK.
bool ShowFormColumnsOrder(TOutInfoFormat& format);
bool ShowFormListMSTB(TMstbList& list);
bool ShowFormOutputInfo(IDrawingsMainMaker& drawings);
bool ShowFormShtampOptions(TCrDrawingShtamp& shtamp, std::string& razrab);
bool ShowFormUserShtamp(TCrDrawingShtamp& shtamp);
bool ShowFormSelectBase(TCreateDrawingsParamsDrawing& drawing);

// The small dialogs behind the drawing-creation dialog's seam.
class TDrawingsSmallDialogsQt : public TDrawingsSmallDialogsStandIn {
public:
  bool ShowOutputInfo(IDrawingsMainMaker& maker) override { return ShowFormOutputInfo(maker); }
  bool ShowShtampOptions(TCrDrawingShtamp& shtamp, std::string& developer) override {
    return ShowFormShtampOptions(shtamp, developer);
  }
  bool ShowUserShtamp(TCrDrawingShtamp& shtamp) override { return ShowFormUserShtamp(shtamp); }
};
void RegisterDrawingsSmallDialogs();

} // namespace orv
