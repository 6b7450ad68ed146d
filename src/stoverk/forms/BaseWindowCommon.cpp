#include "stoverk/forms/BaseWindowCommon.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>

#include "base/forms/HeaderFit.h"
#include "stoverk/Un_BaseWindowCommon.h"

namespace stoverk {

QTableView* MakeBaseGrid(QWidget* parent, const char* name, bool multi) {
  auto* g = new QTableView(parent);
  g->setObjectName(name);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->hide();
  g->horizontalHeader()->setStretchLastSection(true);
  orv::FitHeaderCaptions(g->horizontalHeader());
  g->setContextMenuPolicy(Qt::ActionsContextMenu);
  return g;
}

void ApplyColumnWidths(QTableView* grid, const std::vector<TDataColumn>& columns,
                       const std::map<std::string, int32_t>& widths) {
  for (size_t i = 0; i < columns.size(); ++i) {
    auto it = widths.find(columns[i].Field);
    if (it != widths.end() && it->second > 0) grid->setColumnWidth(static_cast<int>(i), it->second);
  }
}

void StoreColumnWidths(QTableView* grid, const std::vector<TDataColumn>& columns,
                       std::map<std::string, int32_t>& widths) {
  for (size_t i = 0; i < columns.size(); ++i)
    widths[columns[i].Field] = grid->columnWidth(static_cast<int>(i));
}

std::vector<TDataColumn> AttendMaterialColumns() {
  return {{Tr("Артикул"), "ARTICLE", nullptr},
          {Tr("Сопутствующий материал"), "NAME_MAT", nullptr},
          {Tr("Кол-во"), "COUNT_ATT", nullptr},
          {Tr("Ед. изм."), "NAME_MEAS", nullptr}};
}

std::vector<TDataColumn> AttendOperationColumns() {
  return {{Tr("Операция"), "NAME_OPER", nullptr},
          {Tr("Параметр с модели"), "ALL_NAME_PAR", nullptr},
          {Tr("Кол-во"), "COUNT_ATT", nullptr},
          {Tr("Ед. изм."), "NAME_MEAS", nullptr},
          {Tr("Норма выработки"), "ATT_OUT_NORM", nullptr}};
}

TAttendStacks MakeAttendStacks(QWidget* parent, TAttendWindowCore& base, QObject* filter, const std::string& item) {
  TAttendStacks a;
  a.Panes = new QSplitter(parent);
  a.Panes->setObjectName("AttendSplitter");
  a.Materials = new QStackedWidget(a.Panes);
  a.Operations = new QStackedWidget(a.Panes);
  auto attendGrid = [&](QStackedWidget* stack, TBaseDataSet& set, std::vector<TDataColumn> cols,
                        const std::string& name) -> TBaseTableModel* {
    auto* g = MakeBaseGrid(stack, name.c_str(), true);
    auto* m = new TBaseTableModel(set, std::move(cols), g);
    g->setModel(m);
    BindCurrentRow(g, m);
    stack->addWidget(g);
    g->installEventFilter(filter);
    return m;
  };
  // The item panes first (index 0), the group panes second.
  base.SetActiveGroup(false);
  a.MaterialsOfItem =
      attendGrid(a.Materials, base.AttendMaterials(), AttendMaterialColumns(), "AttendMaterialsOf" + item);
  a.OperationsOfItem =
      attendGrid(a.Operations, base.AttendOperations(), AttendOperationColumns(), "AttendOperationsOf" + item);
  base.SetActiveGroup(true);
  a.MaterialsOfGroup =
      attendGrid(a.Materials, base.AttendMaterials(), AttendMaterialColumns(), "AttendMaterialsOfGroup");
  a.OperationsOfGroup =
      attendGrid(a.Operations, base.AttendOperations(), AttendOperationColumns(), "AttendOperationsOfGroup");
  a.Panes->addWidget(a.Materials);
  a.Panes->addWidget(a.Operations);
  return a;
}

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
