// Window pieces the materials, operations and costs base windows share: the
// lookup of their named actions, the grids with their column widths, the
// selected rows of a grid, the attendant panes of the materials and
// operations windows and their switch between the group and the item page,
// and the window those two are built on (FormAttendBase).
#pragma once

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QSplitter>
#include <QString>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "stoverk/forms/BaseDataModels.h"

class QAction;
class QComboBox;
class QDialog;
class QEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QObject;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTableView;
class QToolBar;
class QTreeView;
class QVBoxLayout;
class QWidget;

namespace stoverk {

class TAttendWindowCore;
class TBaseWindowCore;
struct TAttendWindowSettings;

// The frame of a base window: the group tree under its toolbar at the left,
// the items' pane at the right (its toolbar first, then what the window
// adds to RightLayout), a splitter ("TreeSplitter") between them in the
// dialog's layout, and the menu bar where the window has one.
struct TGroupGridFrame {
  QVBoxLayout* Layout = nullptr; // the dialog's
  QMenuBar* Menu = nullptr;      // null without a menu
  QSplitter* Split = nullptr;
  QToolBar* GroupBar = nullptr;
  QTreeView* Tree = nullptr;
  TBaseTreeModel* GroupModel = nullptr;
  QWidget* Right = nullptr;
  QVBoxLayout* RightLayout = nullptr;
  QToolBar* ItemBar = nullptr;
};
// The tree shows `groups` by idField (the parent in "ENTRY") with the name
// of nameField under the header caption, its first root expanded.
struct TGroupTreeKind {
  const char* IdField;
  const char* NameField;
  const char* Caption;
};
TGroupGridFrame MakeGroupGridFrame(QDialog* dialog, bool menu, TBaseDataSet& groups, const TGroupTreeKind& kind,
                                   const QString& itemBarTitle = {});

// The row under the frame: the status line (red, hidden until there is
// something to say) and "ОК", which accepts the dialog.
struct TStatusRow {
  QLabel* Status = nullptr;
  QPushButton* Ok = nullptr;
};
TStatusRow AddStatusRow(QDialog* dialog, QVBoxLayout* layout);

// The filter of the items: the edit ("FilterEdit") and the field chooser
// (article, name, class; the name chosen), named "FilterField" where asked.
struct TItemFilter {
  QLineEdit* Edit = nullptr;
  QComboBox* Field = nullptr;
};
TItemFilter MakeItemFilter(QWidget* parent, bool namedField);
// Puts the filter on the items' bar after a separator, the filter command
// (made by addCommand from its run) between the edit and the chooser;
// Enter in the edit applies the filter.
void AddItemFilter(QObject* owner, QToolBar* bar, const TItemFilter& filter, TBaseWindowCore& base,
                   const std::function<void(std::function<bool()>)>& addCommand);

// An action of that caption (also its object name) on the bar, kept in
// actions by caption; triggered, it runs as a command.
QAction* AddNamedCommand(QObject* owner, QWidget* bar, const char* caption, std::function<bool()> command,
                         std::map<std::string, QAction*>& actions);

// The attendant commands in the menus of every grid of the two stacks
// ("Добавить", "Удалить", "Скопировать в буфер") and the double click on a
// count (and, of an operation, on its norm). quietReadOnly: in the
// read-only mode a double click is ignored without the rights message.
// added, where given, is told each grid with its three actions and whether
// it is an operations grid.
using TAttendMenuAdded = std::function<void(QTableView*, QAction*, QAction*, QAction*, bool operations)>;
void AddAttendCommands(QObject* owner, QStackedWidget* materials, QStackedWidget* operations, TAttendWindowCore& base,
                       bool quietReadOnly, const TAttendMenuAdded& added = {});

// The menus the materials and operations windows share at their start:
// "Правка" (every attendant and every article deleted) and "Справочники"
// with the classes (classesCaption) and the units of measure; the
// reference menu is returned for the window's own entries.
QMenu* AddEditAndReferenceMenus(QObject* owner, QMenuBar* menu, TAttendWindowCore& base, const char* classesCaption);
// "Инструменты" with "Обновить базу" ("RefreshBase", hidden until the base
// needs it) in refresh; the menu is returned for the window's own tools.
QMenu* AddToolsMenu(QObject* owner, QMenuBar* menu, TBaseWindowCore& base, QAction*& refresh);

// A click on a column header of the grid sorts the base's items by it
// (ascending 1, descending 2).
template <class TBase> void BindSortHeader(QObject* owner, QTableView* grid, TBase& base) {
  auto* header = grid->horizontalHeader();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  QObject::connect(header, &QHeaderView::sortIndicatorChanged, owner, [&base](int column, Qt::SortOrder order) {
    RunCommand([&] { base.SetSort(column, order == Qt::AscendingOrder ? 1 : 2); });
  });
}

// The window's stored size (a missing one: the default) and, with a
// splitter, the stored width of the group tree.
template <class TSettings>
void RestoreFrameSize(QDialog* dialog, QSplitter* split, const TSettings& settings, int defaultWidth,
                      int defaultHeight) {
  dialog->resize(settings.FormWidth > 0 ? settings.FormWidth : defaultWidth,
                 settings.FormHeight > 0 ? settings.FormHeight : defaultHeight);
  if (split && settings.TreeWidth > 0) split->setSizes({settings.TreeWidth, dialog->width() - settings.TreeWidth});
}

// An action on the toolbar and in the view's pop-up menu; triggered, it
// runs as a command.
QAction* AddBarCommand(QObject* owner, QToolBar* bar, QWidget* view, const char* caption, std::function<void()> run);

// The name and article fields of a card: the text the user leaves a field
// with goes to the card, and the field shows what the card keeps of it.
template <class TCard> void BindNameAndArticle(QWidget* owner, QLineEdit* name, QLineEdit* article, TCard& card) {
  QObject::connect(name, &QLineEdit::editingFinished, owner, [name, &card]() {
    card.SetName(name->text().toStdString());
    card.LeaveName();
    name->setText(QString::fromStdString(card.Name()));
  });
  QObject::connect(article, &QLineEdit::editingFinished, owner, [article, &card]() {
    card.SetArticle(article->text().toStdString());
    card.LeaveArticle();
    article->setText(QString::fromStdString(card.Article()));
  });
}

// A read-only grid of whole rows (several selectable with `multi`) whose
// context menu holds its actions; fitCaptions: the columns no narrower than
// their captions.
QTableView* MakeBaseGrid(QWidget* parent, const char* name, bool multi, bool fitCaptions = true);

// The stored widths (by field; 0 or missing: the grid's own) given to the
// columns, and the columns' widths stored by field.
void ApplyColumnWidths(QTableView* grid, const std::vector<TDataColumn>& columns,
                       const std::map<std::string, int32_t>& widths);
void StoreColumnWidths(QTableView* grid, const std::vector<TDataColumn>& columns,
                       std::map<std::string, int32_t>& widths);

// The stored widths given to every grid of the attendant stacks.
void ApplyAttendColumnWidths(QStackedWidget* materials, QStackedWidget* operations,
                             const std::map<std::string, int32_t>& materialWidths,
                             const std::map<std::string, int32_t>& operationWidths);

// The columns of the attendant materials and operations panes.
std::vector<TDataColumn> AttendMaterialColumns();
std::vector<TDataColumn> AttendOperationColumns();

// The attendant panes: a splitter with two stacks (materials, operations),
// each with the item's pane (page 0, "AttendMaterialsOf<item>") and the
// group's (page 1, "AttendMaterialsOfGroup"); `filter` watches every grid.
// The base is left on the group panes.
struct TAttendStacks {
  QSplitter* Panes = nullptr;
  QStackedWidget* Materials = nullptr;
  QStackedWidget* Operations = nullptr;
  TBaseTableModel* MaterialsOfItem = nullptr;
  TBaseTableModel* OperationsOfItem = nullptr;
  TBaseTableModel* MaterialsOfGroup = nullptr;
  TBaseTableModel* OperationsOfGroup = nullptr;
};
TAttendStacks MakeAttendStacks(QWidget* parent, TAttendWindowCore& base, QObject* filter, const std::string& item);

// The action of that caption, or null.
QAction* FindAction(const std::map<std::string, QAction*>& actions, const std::string& caption);

// The window over a base whose groups and items carry attendants (the
// materials and the operations bases): the frame with its menu, the items
// grid with its filter, footer and static text, the two attendant panes and
// the status row; the actions by caption; the focus of the tree or the grid
// deciding what the attendant panes follow; Enter or a double click in a
// grid editing the focused item; the settings stored once as it closes. The
// derived window adds its own commands and menus between the steps below.
class FormAttendBase : public QDialog {
public:
  QTreeView* GroupTree() const { return FTree; }
  QTableView* AttendMaterialGrid() const { return FAttMat; }
  QTableView* AttendOperationGrid() const { return FAttOpr; }
  QLineEdit* FilterEdit() const { return FFilter; }
  QLabel* Footer() const { return FFooter; }
  QLabel* StatusText() const { return FStatus; }
  QAction* RefreshAction() const { return FRefresh; }
  // The action of a caption, nullptr when none.
  QAction* Action(const std::string& caption) const;
  // The widths, the size and the state into the settings, then the file.
  virtual void StoreSettings() = 0;

protected:
  // What tells the windows apart: the group tree, the title of the items'
  // toolbar, the grid's object name, the item part of the attendant grids'
  // names ("AttendMaterialsOf<item>") and the footer's caption.
  struct TKind {
    TGroupTreeKind Groups;
    const char* ItemBarTitle;
    const char* GridName;
    const char* AttendItem;
    const char* FooterCaption;
  };
  // The frame, the grid of `items` under `columns`, the panes and the
  // status row; Enter and a double click in the grid and the focus of the
  // tree and the grid already handled. settings and itemWidths: where the
  // window's sizes and the grid's widths are kept.
  FormAttendBase(TAttendWindowCore& base, TBaseDataSet& items, std::vector<TDataColumn> columns, const TKind& kind,
                 TAttendWindowSettings& settings, std::map<std::string, int32_t>& itemWidths, QWidget* parent);
  ~FormAttendBase() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

  // The focused item's edit (Enter or a double click in a grid, unless the
  // base is read-only).
  virtual void EditItem() = 0;
  // The footer, the static text and the notice of other users' changes.
  virtual void UpdateTexts();

  // An action on the bar under its caption (see Action), run as a command.
  QAction* AddAction(QWidget* bar, const char* caption, std::function<bool()> command);
  // The selected rows of the items grid become the base's selection.
  void SelectItems();
  // After the group commands: the tree's menu holds them and "Вставить
  // сопутствие из буфера" (returned).
  QAction* FinishGroupCommands();
  // After the item commands: the grid's menu holds them and "Вставить
  // сопутствие из буфера" (returned), which pastes through `paste` into the
  // selected items.
  QAction* FinishItemCommands(std::function<void()> paste);
  // The filter on the items' bar, after the item commands (its own command
  // "Фильтровать" stays out of the grid's menu).
  void AddFilter();
  // The base's notice and every change of the items show in the texts.
  void WatchItems();
  // The stored widths of the grids and the stored size of the window.
  void RestoreSizes();
  // The group's attendant panes shown, the texts up to date: the last step.
  void ShowGroupPanes();
  // The widths of the grids and of the tree and the attendant panes into
  // the settings.
  void StoreWidths();
  // The attendant stacks follow the base's focused group or item.
  void BindAttendants();

  TAttendWindowCore& FCore;
  TAttendWindowSettings& FSettings;
  std::map<std::string, int32_t>& FItemWidths;
  const std::vector<TDataColumn> FColumns;
  const char* FFooterCaption;
  TGroupGridFrame FFrame;
  TAttendStacks FAttend;
  TItemFilter FItemFilter;
  TStatusRow FStatusRow;
  QTreeView* FTree;
  QTableView* FGrid;
  TBaseTableModel* FItemModel;
  QTableView* FAttMat = nullptr;
  QTableView* FAttOpr = nullptr;
  QLineEdit* FFilter;
  QLabel* FFooter;
  QLabel* FStaticText;
  QLabel* FStatus;
  QAction* FRefresh = nullptr;
  std::map<std::string, QAction*> FActions;

private:
  TBaseDataSet& FItems;
  int32_t FSubscription = -1;
  bool FSaved = false;
};

// The selected rows of a grid, in selection order (none without a selection model).
std::vector<int32_t> GridSelectedRows(QTableView* view);

// Shows page 1 (the group panes) or page 0 (the item panes) of the stacks
// holding the two attendant grids and points both at the grids shown.
void ShowAttendPage(bool group, QTableView*& materials, QTableView*& operations);

} // namespace stoverk
