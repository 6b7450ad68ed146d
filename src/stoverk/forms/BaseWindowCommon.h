// Window pieces the materials, operations and costs base windows share: the
// lookup of their named actions, the grids with their column widths, the
// selected rows of a grid, the attendant panes of the materials and
// operations windows and their switch between the group and the item page.
#pragma once

#include <QLineEdit>
#include <QString>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "stoverk/forms/BaseDataModels.h"

class QAction;
class QObject;
class QSplitter;
class QStackedWidget;
class QTableView;
class QWidget;

namespace stoverk {

class TAttendWindowCore;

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
// context menu holds its actions.
QTableView* MakeBaseGrid(QWidget* parent, const char* name, bool multi);

// The stored widths (by field; 0 or missing: the grid's own) given to the
// columns, and the columns' widths stored by field.
void ApplyColumnWidths(QTableView* grid, const std::vector<TDataColumn>& columns,
                       const std::map<std::string, int32_t>& widths);
void StoreColumnWidths(QTableView* grid, const std::vector<TDataColumn>& columns,
                       std::map<std::string, int32_t>& widths);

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

// The selected rows of a grid, in selection order (none without a selection model).
std::vector<int32_t> GridSelectedRows(QTableView* view);

// Shows page 1 (the group panes) or page 0 (the item panes) of the stacks
// holding the two attendant grids and points both at the grids shown.
void ShowAttendPage(bool group, QTableView*& materials, QTableView*& operations);

} // namespace stoverk
