#include "stoverk/forms/BaseWindowCommon.h"

#include <QItemSelectionModel>
#include <QStackedWidget>
#include <QTableView>

namespace stoverk {

QAction* FindAction(const std::map<std::string, QAction*>& actions, const std::string& caption) {
  auto it = actions.find(caption);
  return it == actions.end() ? nullptr : it->second;
}

std::vector<int32_t> GridSelectedRows(QTableView* view) {
  std::vector<int32_t> rows;
  if (!view->selectionModel()) return rows;
  for (const QModelIndex& i : view->selectionModel()->selectedRows())
    rows.push_back(i.row());
  return rows;
}

void ShowAttendPage(bool group, QTableView*& materials, QTableView*& operations) {
  // Stack page 1 holds the group panes, page 0 the item panes.
  const int page = group ? 1 : 0;
  auto* matStack = static_cast<QStackedWidget*>(materials->parentWidget());
  auto* oprStack = static_cast<QStackedWidget*>(operations->parentWidget());
  matStack->setCurrentIndex(page);
  oprStack->setCurrentIndex(page);
  materials = static_cast<QTableView*>(matStack->widget(page));
  operations = static_cast<QTableView*>(oprStack->widget(page));
}

} // namespace stoverk
