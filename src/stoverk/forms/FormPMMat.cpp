/*
 * Builds the dialog with the group tree on the left and the parameter table on the right, both
 * reading data sets owned by the TFrmPMMat object. Toolbar actions go through RunCommand to that
 * object and pass no row, so each command works on the state kept there. The window keeps only a
 * reference, so the object must outlive it.
 */
#include "stoverk/forms/FormPMMat.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "stoverk/forms/BaseDataModels.h"

namespace stoverk {

FormPMMat::FormPMMat(TFrmPMMat& params, QWidget* parent) : QDialog(parent), FParams(params) {
  setObjectName("FrmPMMat");
  setWindowTitle(Tr(TFrmPMMat::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* split = new QSplitter(this);
  auto* left = new QWidget(split);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* groupBar = new QToolBar(left);
  FTree = new QTreeView(left);
  FTree->setObjectName("GroupTree");
  auto* tree = new TBaseTreeModel(params.Groups(), "ID_GRPM", "ENTRY", "NAME_GROUP", Tr("Группа параметров"), FTree);
  FTree->setModel(tree);
  BindCurrentRow(FTree, tree);
  // Opens only the first top-level group; deeper levels stay folded. An empty tree has no row 0
  // and is skipped.
  if (tree->rowCount() > 0) FTree->expand(tree->index(0, 0));
  leftLayout->addWidget(groupBar);
  leftLayout->addWidget(FTree);
  auto* right = new QWidget(split);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* paramBar = new QToolBar(right);
  FGrid = new QTableView(right);
  FGrid->setObjectName("ParamGrid");
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->verticalHeader()->hide();
  FGrid->horizontalHeader()->setStretchLastSection(true);
  auto* grid = new TBaseTableModel(
      params.Params(), {{Tr("Наименование материала"), "VALUE_PAR", nullptr}, {Tr("Ед. изм."), "NAME_MEAS", nullptr}},
      FGrid);
  FGrid->setModel(grid);
  BindCurrentRow(FGrid, grid);
  rightLayout->addWidget(paramBar);
  rightLayout->addWidget(FGrid);
  // The inner lambda copies run because the parameter is gone once command returns, while the
  // action may fire much later. QToolBar::addAction does not take ownership of an existing action,
  // so the dialog is its parent.
  auto command = [this](QToolBar* bar, const char* caption, std::function<void()> run) {
    auto* a = new QAction(Tr(caption), this);
    connect(a, &QAction::triggered, this, [run] { RunCommand(run); });
    bar->addAction(a);
  };
  command(groupBar, "Добавить", [this] { FParams.AddGroup(); });
  command(groupBar, "Переименовать", [this] { FParams.RenameGroup(); });
  command(groupBar, "Удалить", [this] { FParams.DeleteGroup(); });
  command(paramBar, "Добавить", [this] { FParams.AddParam(); });
  command(paramBar, "Удалить", [this] { FParams.DeleteParam(); });
  // In-place editing is off, so a double click is free to close the dialog as accepted. Qt emits
  // the signal only for a valid cell, so blank space does nothing.
  connect(FGrid, &QTableView::doubleClicked, this, [this](const QModelIndex&) { accept(); });
  split->addWidget(left);
  split->addWidget(right);
  layout->addWidget(split);
  layout->addWidget(OkCancelBox(this));
  resize(620, 400);
}

void RegisterPMMatWindow() {
  RegisterModalRunner<FormPMMat, TFrmPMMat>();
}

} // namespace stoverk
