/*
 * Shows the cost rows of the work object as a two-level tree, groups above and items below, and
 * passes deletions and note edits back to it. Each item carries its own ID and its parent's ID as
 * user data, so an edit reaches the right row without relying on its position. Commands that
 * change the rows alter the work first and then call Refresh, which rebuilds the whole tree.
 * ShowPriceCosts builds the work and runs the window modally through ExecPriceWindow, while a
 * file-level pointer lets a change of the base reach the open window.
 */
#include "estimate/forms/FrmPriceCost.h"

#include <QAction>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "base/forms/HeaderFit.h"
#include "estimate/Un_ExecuteDLL.h"
#include "estimate/forms/FrmAddItems.h"
#include "estimate/forms/FrmColumn.h"
#include "estimate/forms/FrmParam.h"
#include "estimate/forms/FrmSumTab.h"
#include "estimate/forms/OutFormTree.h"
#include "estimate/forms/PriceWindowPlace.h"
#include "stoverk/Un_BaseOption.h"

namespace estimate {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}

// Set by the constructor and cleared by the destructor; null means there is no window to notify.
TFrmPriceCost* OpenWindow = nullptr;

constexpr int NoteColumn = 3;
// Indexed by grid column, so the order must match the header labels and NoteColumn. Entry 0 only
// keeps the positions aligned, because Refresh starts hiding at column 1.
const TColumnType ColumnKinds[] = {TColumnType::ctName, TColumnType::ctPriceProduct, TColumnType::ctPriceOrder,
                                   TColumnType::ctNote};

} // namespace

// Order matters here: commands are looked up by name, so they are added before the menu and the
// grid's context actions use them. Refresh comes last because it needs the grid, the tree and the
// tabs.
TFrmPriceCost::TFrmPriceCost(TPriceCostWork& work, stoverk::Tmdm* mdm, TListEstimate& list, QWidget* parent)
    : TFrmPriceBase(work, mdm, list, parent), FWork(work) {
  setWindowTitle(Tr("Расчет стоимости заказа"));
  resize(592, 515);
  AddExportCommands();
  AddBaseCommand("BaseCosts", "База статей затрат", stoverk::TBaseTable::btCosts);
  AddBaseCommand("BaseMat", "База материалов", stoverk::TBaseTable::btMaterial);
  AddBaseCommand("BaseOpr", "База операций", stoverk::TBaseTable::btOperation);
  AddBaseCommand("TableOutForm", "Таблица выходных форм", stoverk::TBaseTable::btTabOutFormCosts);
  // The explicit return type keeps this a reference; a deduced one would make the lambda return a
  // copy of the list.
  AddSummaryCommand([this]() -> const TListEstimateObject& { return FWork.Estimate().ListObjectCost(); });
  AddColumnsCommand([this] { Refresh(); });
  AddModeTreeCommand();
  AddParamsCommand();
  AddCommand("AddCost", "Добавить статью затрат", [this] {
    // The dialog takes the base by reference, so a window opened without one skips it.
    if (FMdm && TFrmAddCost::ShowForm(*FMdm, FList, this)) {
      FWork.CostsAdded();
      Refresh();
    }
  });
  AddCommand("DelCost", "Удалить статью затрат", [this] {
    QTreeWidgetItem* item = FGrid->currentItem();
    // Group rows have no parent item and carry no ID, so only an item below a group can be
    // deleted.
    if (!item || !item->parent()) return;
    if (FWork.DeleteCost(item->data(0, Qt::UserRole).toInt())) Refresh();
  });

  auto* layout = new QVBoxLayout(this);
  BuildMenu(layout, {"SaveTable", "Print"}, {"BaseCosts", "BaseMat", "BaseOpr"},
            {"Summary", "Columns", "ModeTree", "Params"});
  FGrid = new QTreeWidget(this);
  FGrid->setHeaderLabels(
      {Tr("Наименование статьи"), Tr("Стоимость в изделии"), Tr("Стоимость в заказе"), Tr("Примечание")});
  orv::FitHeaderCaptions(FGrid->header());
  FGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  FGrid->addActions({Command("AddCost"), Command("DelCost")});
  FGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  // itemChanged also fires while Refresh sets item data; FFilling keeps that from being taken for
  // a user's edit. The note is addressed by the parent ID from column 1 and the item ID from
  // column 0.
  connect(FGrid, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int col) {
    if (FFilling || col != NoteColumn || !item->parent()) return;
    FWork.SetNote(item->data(1, Qt::UserRole).toInt(), item->data(0, Qt::UserRole).toInt(),
                  item->text(NoteColumn).toStdString());
  });
  BuildBody(layout, FGrid, "Стоимость изделия", "Стоимость заказа", new QHBoxLayout);
  OpenWindow = this;
  Refresh();
}

TFrmPriceCost::~TFrmPriceCost() {
  // The grid is a Qt child, destroyed by the base class after this class's members are gone.
  // Blocking its signals keeps the itemChanged handler from running on them during that teardown.
  FGrid->blockSignals(true);
  if (OpenWindow == this) OpenWindow = nullptr;
}

void TFrmPriceCost::Refresh() {
  ShowOutFormMode(FTree, FTabs, Command("ModeTree"), FWork);
  FFilling = true;
  FGrid->clear();
  const int digits = FWork.Options().DigitsPrice();
  std::map<std::string, QTreeWidgetItem*> groups;
  for (const TPriceCostRow& r : FWork.Rows()) {
    // The reference points into the map, so assigning g also records the group. Rows with parents
    // A, B, A give two groups, A with two items and B with one, in order of first appearance.
    QTreeWidgetItem*& g = groups[r.ParentName];
    if (!g) {
      g = new QTreeWidgetItem(FGrid, {QString::fromStdString(r.ParentName)});
      g->setBackground(0, palette().alternateBase());
    }
    auto* item = new QTreeWidgetItem(
        g, {QString::fromStdString(r.Name), QString::fromStdString(orv::FloatToStrDigits(r.PriceProduct, digits)),
            QString::fromStdString(orv::FloatToStrDigits(r.PriceOrder, digits)), QString::fromStdString(r.Note)});
    item->setData(0, Qt::UserRole, r.ID);
    item->setData(1, Qt::UserRole, r.ParentID);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
  FGrid->expandAll();
  for (int c = 1; c < 4; ++c)
    FGrid->setColumnHidden(c, !FWork.ColumnShown(ColumnKinds[c]));
  ShowSums();
  FFilling = false;
}

bool ShowPriceCosts(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options, stoverk::Tmdm* mdm,
                    QWidget* parent) {
  std::vector<TTableOutForm> tables;
  if (mdm) tables = LoadTablesOutForm(*mdm);
  return ShowPriceCosts(list, settingsFile, options, mdm, std::move(tables), parent);
}

bool ShowPriceCosts(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options, stoverk::Tmdm* mdm,
                    std::vector<TTableOutForm> tables, QWidget* parent) {
  TPriceCostWork work(list, options, std::move(tables), settingsFile);
  if (mdm) work.SetTree(LoadOutFormTree(*mdm, 6, 5));
  // The names stand in grid column order; the arguments after them go to the window's constructor
  // behind the work.
  return ExecPriceWindow<TFrmPriceCost>(work, {"ColumnName", "ColumnAllPriceIzd", "ColumnAllPriceZak", "ColumnNote"},
                                        mdm, list, parent);
}

void EventUpdatePriceCosts() {
  if (OpenWindow) OpenWindow->MarkBaseChanged();
}

} // namespace estimate
