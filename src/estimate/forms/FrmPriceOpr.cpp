/*
 * Shows the operations of the current estimate as a tree of kind, parent group and operation,
 * built from the rows of a TPriceOprWork. Edits in the grid go to that object through ItemChanged,
 * and after a hand volume the whole tree is rebuilt from it, so the data lives in the work object
 * and not in the grid. Rebuilding and editing share the FFilling flag, which keeps changes made by
 * the code from being taken for the user's. ShowPriceOperation creates the work object and runs
 * the window over it, while a pointer to the open window lets the base change notice reach it.
 */
#include "estimate/forms/FrmPriceOpr.h"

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
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>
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

// The Russian caption itself is the text handed to the translation, so rewording a caption here
// also changes what is looked up.
QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}

// Null while no window is open. The constructor sets it, and the destructor clears it only if it
// still points to the window being destroyed.
TFrmPriceOpr* OpenWindow = nullptr;

// Indexed by grid column, so the order must follow the header captions, the cells built in Refresh
// and the constants of the class: ctHandCount stands at 5 (HandColumn) and ctNote at 13
// (NoteColumn).
const TColumnType ColumnKinds[] = {TColumnType::ctName,         TColumnType::ctMeasure,    TColumnType::ctOutputNorm,
                                   TColumnType::ctCalcCount,    TColumnType::ctAttCount,   TColumnType::ctHandCount,
                                   TColumnType::ctCountProduct, TColumnType::ctCountOrder, TColumnType::ctLabourProduct,
                                   TColumnType::ctLabourOrder,  TColumnType::ctPrice,      TColumnType::ctPriceProduct,
                                   TColumnType::ctPriceOrder,   TColumnType::ctNote};
QString Num(double v) {
  return QString::fromStdString(orv::FloatToStrDigits(v, 10));
}

} // namespace

TFrmPriceOpr::TFrmPriceOpr(TPriceOprWork& work, stoverk::Tmdm* mdm, TListEstimate& list, QWidget* parent)
    : TFrmPriceBase(work, mdm, list, parent), FWork(work) {
  setWindowTitle(Tr("Расчет стоимости работ"));
  resize(894, 544);
  AddExportCommands();
  AddBaseCommand("BaseOpr", "База операций", stoverk::TBaseTable::btOperation);
  AddBaseCommand("BaseMat", "База материалов", stoverk::TBaseTable::btMaterial);
  AddTableOutFormCommand(stoverk::TBaseTable::btTabOutFormOperation, 5, 3);
  // The explicit return type keeps this a reference; with a deduced type the lambda would return a
  // copy of the list.
  AddSummaryCommand([this]() -> const TListEstimateObject& { return FWork.Estimate().ListObjectOpr(); });
  AddNullAttendantCommand("Показывать нулевые сопутствующие операции", FWork);
  AddColumnsCommand([this] { Refresh(); });
  AddModeTreeCommand();
  AddParamsCommand();
  AddCommand("AddOpr", "Добавить операцию", [this] {
    // Without a base there is nothing to add from and the command does nothing; the work object is
    // told of new operations only after the form was confirmed.
    if (FMdm && TFrmAddOpr::ShowForm(*FMdm, FList, this)) {
      FWork.OperationsAdded();
      Refresh();
    }
  });
  AddCommand("DelOpr", "Удалить операцию", [this] {
    QTreeWidgetItem* item = FGrid->currentItem();
    // Only the third level holds operations: a kind has no parent and a group has no grandparent,
    // so both are refused.
    if (!item || item->childCount() > 0 || !item->parent() || !item->parent()->parent()) return;
    if (FWork.DeleteOperation(item->data(1, Qt::UserRole).toInt(), item->data(0, Qt::UserRole).toInt())) Refresh();
  });

  auto* layout = new QVBoxLayout(this);
  BuildMenu(layout, {"SaveTable", "Print"}, {"BaseOpr", "BaseMat"},
            {"Summary", "NullAttendant", "Columns", "ModeTree", "Params"});
  FGrid = new QTreeWidget(this);
  FGrid->setHeaderLabels({Tr("Наименование операции"), Tr("Ед. изм."), Tr("Норма выработки"),
                          Tr("Объем по параметру с модели"), Tr("Объем по сопутствию"), Tr("Ручной объем"),
                          Tr("Объем в изделии"), Tr("Объем в заказе"), Tr("Трудоемкость в изделии"),
                          Tr("Трудоемкость в заказе"), Tr("Стоимость нормо-часа"), Tr("Стоимость в изделии"),
                          Tr("Стоимость в заказе"), Tr("Примечание")});
  orv::FitHeaderCaptions(FGrid->header());
  FGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The commands exist before the grid does; their handlers touch FGrid only when triggered, which
  // cannot happen until the constructor has finished.
  FGrid->addActions({Command("AddOpr"), Command("DelOpr")});
  FGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  connect(FGrid, &QTreeWidget::itemChanged, this, &TFrmPriceOpr::ItemChanged);
  BuildBody(layout, FGrid, "Стоимость в изделии", "Стоимость в заказе", new QHBoxLayout);
  FFooter = new QLabel(this);
  FFooter->setObjectName("Footer");
  layout->insertWidget(1, FFooter);
  OpenWindow = this;
  // Must come last, since it writes to both FGrid and FFooter.
  Refresh();
}

TFrmPriceOpr::~TFrmPriceOpr() {
  // The grid is a child widget and is destroyed after this class's own part is gone; a signal sent
  // then would reach ItemChanged on a half-destroyed window.
  FGrid->blockSignals(true);
  if (OpenWindow == this) OpenWindow = nullptr;
}

void TFrmPriceOpr::Refresh() {
  ShowOutFormMode(FTree, FTabs, Command("ModeTree"), FWork);
  // Giving data and flags to items already in the tree raises itemChanged; ItemChanged ignores it
  // while this flag is set.
  FFilling = true;
  FGrid->clear();
  std::map<std::string, QTreeWidgetItem*> kinds, groups;
  for (const TPriceOprRow& r : FWork.Rows()) {
    const std::string kind = orv::TranslateStr(r.IsModel ? "Операции с изделием" : "Операции с материалом");
    // A reference to the map's slot: the first row of a kind finds null and creates the node
    // there, later rows reuse it. Nodes thus appear in the order of the rows, not of the map's
    // keys.
    QTreeWidgetItem*& k = kinds[kind];
    if (!k) {
      k = new QTreeWidgetItem(FGrid, {QString::fromStdString(kind)});
      QFont f = k->font(0);
      f.setBold(true);
      k->setFont(0, f);
    }
    // The kind is part of the key, so a group name that occurs under both kinds gets a node under
    // each. Rows with equal names but different ParentID share one node, which is why the ParentID
    // is kept on each operation.
    QTreeWidgetItem*& g = groups[kind + "\n" + r.ParentName];
    if (!g) {
      g = new QTreeWidgetItem(k, {QString::fromStdString(r.ParentName)});
      g->setBackground(0, palette().alternateBase());
    }
    auto* item = new QTreeWidgetItem(
        g, {QString::fromStdString(r.Name), QString::fromStdString(r.Measure), Num(r.OutNorm), Num(r.CalcCount),
            Num(r.AttCount), Num(r.HandCount), Num(r.CountProduct), Num(r.CountOrder), Num(r.LabourProduct),
            Num(r.LabourOrder), Num(r.Price), Num(r.PriceProduct), Num(r.PriceOrder), QString::fromStdString(r.Note)});
    // The identifiers travel with the item, its own in column 0 and the parent's in column 1;
    // DelOpr and ItemChanged read them back from there.
    item->setData(0, Qt::UserRole, r.ID);
    item->setData(1, Qt::UserRole, r.ParentID);
    // Items of a tree widget are not editable by default, so kinds and groups, which lack this
    // flag, stay read-only.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
  FGrid->expandAll();
  // Column 0 is left out because it carries the name and the tree's branches and stays visible
  // whatever the settings.
  for (int c = 1; c < 14; ++c)
    FGrid->setColumnHidden(c, !FWork.ColumnShown(ColumnKinds[c]));
  ShowSums();
  const std::array<std::string, 4>& foot = FWork.FootData();
  FFooter->setText(QString::fromStdString(foot[0] + " | " + foot[1] + " | " + foot[2] + " | " + foot[3]));
  FFilling = false;
}

void TFrmPriceOpr::ItemChanged(QTreeWidgetItem* item, int column) {
  if (FFilling || !item->parent() || !item->parent()->parent()) return;
  const int32_t id = item->data(0, Qt::UserRole).toInt(), parent = item->data(1, Qt::UserRole).toInt();
  if (column == HandColumn) {
    const double v = FWork.SetHandCount(parent, id, item->text(HandColumn).toStdString());
    // The number returned by SetHandCount replaces the typed text; the flag stops setText from
    // calling this method again.
    FFilling = true;
    item->setText(HandColumn, Num(v));
    FFilling = false;
    // Refresh deletes the item whose change is being handled, so it is queued to run after this
    // handler has returned. With the window as context the call is dropped if the window is
    // destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { Refresh(); }, Qt::QueuedConnection);
  } else if (column == NoteColumn) {
    // No rebuild follows, as the cell already shows the typed text.
    FWork.SetNote(parent, id, item->text(NoteColumn).toStdString());
  }
}

bool ShowPriceOperation(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options,
                        stoverk::Tmdm* mdm, QWidget* parent) {
  std::vector<TTableOutForm> tables;
  if (mdm) tables = LoadTablesOutForm(*mdm);
  return ShowPriceOperation(list, settingsFile, options, mdm, std::move(tables), parent);
}

bool ShowPriceOperation(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options,
                        stoverk::Tmdm* mdm, std::vector<TTableOutForm> tables, QWidget* parent) {
  // Lives on this call's stack while the window keeps only a reference to it, so the window must
  // not outlive this call.
  TPriceOprWork work(list, options, std::move(tables), settingsFile);
  if (mdm) work.SetTree(LoadOutFormTree(*mdm, 5, 3));
  // One name for each of the 14 grid columns, in the same order as ColumnKinds.
  return ExecPriceWindow<TFrmPriceOpr>(work,
                                       {"ColumnName", "ColumnMeasure", "ColumnOutNorm", "ColumnCalcCount",
                                        "ColumnAttCount", "ColumnHandCount", "ColumnAllCountIzd", "ColumnAllCountZak",
                                        "ColumnLabourIzd", "ColumnLabourZak", "ColumnPrice", "ColumnAllPriceIzd",
                                        "ColumnAllPriceZak", "ColumnNote"},
                                       mdm, list, parent);
}

void EventUpdatePriceOperation() {
  if (OpenWindow) OpenWindow->MarkBaseChanged();
}

} // namespace estimate
