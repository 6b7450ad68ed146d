/*
 * Presents the material rows of the work object in a table and passes edits, sorting and deletions
 * back to it. The model keeps no rows of its own but reads the work's on demand, so it must be
 * reset whenever they change. An edit runs from setData to the work, then through Reload and
 * OnChanged to the window's Refresh, which brings the sums, tabs and sort arrow up to date.
 * ShowPriceMaterial prepares the work and runs the window modally, and a file-level pointer
 * connects the open window with the base change event.
 */
#include "estimate/forms/FrmPriceMat.h"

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
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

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

// Non-null only while a window exists, so the base change event can arrive at any time.
TFrmPriceMat* OpenWindow = nullptr;

// One grid column: the name its width is kept under, the caption translated when shown, and the
// kind that decides whether it is visible.
struct TColumnDef {
  const char* Name;
  const char* Caption;
  TColumnType Kind;
};

// A position here is the model's column number. It must agree with the switch in data(), with
// HandColumn and NoteColumn, and with the index passed to SortRows, so a column inserted in the
// middle shifts them all. Column 0 carries the row ID and stays hidden, hence its empty caption.
const TColumnDef Columns[TPriceMatModel::ColumnCount] = {
    {"ColumnID", "", TColumnType::ctArticle},
    {"ColumnArticul", "Артикул", TColumnType::ctArticle},
    {"ColumnName", "Наименование материала", TColumnType::ctName},
    {"ColumnMeasure", "Ед. изм.", TColumnType::ctMeasure},
    {"ColumnCalcCount", "Количество с модели", TColumnType::ctCalcCount},
    {"ColumnAttCount", "Количество по сопутствию", TColumnType::ctAttCount},
    {"ColumnHandCount", "Ручное количество", TColumnType::ctHandCount},
    {"ColumnCoef", "Коэф-т", TColumnType::ctCoef},
    {"ColumnAllCountIzd", "Количество в изделии", TColumnType::ctCountProduct},
    {"ColumnAllCountZak", "Количество в заказе", TColumnType::ctCountOrder},
    {"ColumnPrice", "Цена", TColumnType::ctPrice},
    {"ColumnAllPriceIzd", "Стоимость в изделии", TColumnType::ctPriceProduct},
    {"ColumnAllPriceZak", "Стоимость в заказе", TColumnType::ctPriceOrder},
    {"ColumnNote", "Примечание", TColumnType::ctNote}};

QString Num(double v) {
  return QString::fromStdString(orv::FloatToStrDigits(v, 10));
}

} // namespace

// Reads the table without a check, so column must lie between 0 and ColumnCount - 1.
TColumnType TPriceMatModel::ColumnKind(int column) {
  return Columns[column].Kind;
}

// A valid parent is a cell, and cells have no children in a flat table, so it gets zero rows.
int TPriceMatModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FWork.Rows().size());
}

int TPriceMatModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant TPriceMatModel::data(const QModelIndex& index, int role) const {
  // Display and edit roles share one value, so a cell's editor opens with the text the cell shows.
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  // The view's row number is used directly as an index into the work's rows. at() throws if the
  // rows shrank without a Reload.
  const TPriceMatRow& r = FWork.Rows().at(static_cast<size_t>(index.row()));
  switch (index.column()) {
  case 0: return r.ID;
  case 1: return QString::fromStdString(r.Article);
  case 2: return QString::fromStdString(r.Name);
  case 3: return QString::fromStdString(r.Measure);
  case 4: return Num(r.CalcCount);
  case 5: return Num(r.AttCount);
  case 6: return Num(r.HandCount);
  case 7: return Num(r.Coef);
  case 8: return Num(r.CountProduct);
  case 9: return Num(r.CountOrder);
  case 10: return Num(r.Price);
  case 11: return Num(r.PriceProduct);
  case 12: return Num(r.PriceOrder);
  case 13: return QString::fromStdString(r.Note);
  default: return {};
  }
}

QVariant TPriceMatModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return {};
  return Tr(Columns[section].Caption);
}

Qt::ItemFlags TPriceMatModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.column() == HandColumn || index.column() == NoteColumn) f |= Qt::ItemIsEditable;
  return f;
}

bool TPriceMatModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  // The ID is copied out first, because the setter may refill or reorder the rows, after which the
  // row number could mean another material.
  const int32_t id = FWork.Rows().at(static_cast<size_t>(index.row())).ID;
  if (index.column() == HandColumn)
    FWork.SetHandCount(id, value.toString().toStdString());
  else if (index.column() == NoteColumn)
    FWork.SetNote(id, value.toString().toStdString());
  else
    return false;
  // The whole model is reset, since one edit can affect more than its own cell. The reset also
  // drops the view's selection and current cell.
  Reload();
  if (OnChanged) OnChanged();
  return true;
}

void TPriceMatModel::sort(int column, Qt::SortOrder order) {
  // The work's order codes are 1 for ascending and 2 for descending; Refresh translates them back
  // and takes 0 as unsorted.
  FWork.SortRows(column, order == Qt::AscendingOrder ? 1 : 2);
  Reload();
}

void TPriceMatModel::Reload() {
  // The work has already changed its rows by now, so the empty pair only makes attached views read
  // everything again.
  beginResetModel();
  endResetModel();
}

// Commands are created before the menu, the context actions and the request button fetch them by
// name. The model must exist before the grid takes it, and the closing Refresh needs the grid
// together with the tree and tabs.
TFrmPriceMat::TFrmPriceMat(TPriceMatWork& work, stoverk::Tmdm* mdm, TListEstimate& list, QWidget* parent)
    : TFrmPriceBase(work, mdm, list, parent), FWork(work) {
  setWindowTitle(Tr("Расчет стоимости материалов и комплектующих"));
  resize(874, 548);
  AddExportCommands();
  AddCommand("Request", "Сформировать заявку на склад", [this] { Request(); });
  AddBaseCommand("BaseMat", "База материалов", stoverk::TBaseTable::btMaterial);
  AddBaseCommand("BaseOpr", "База операций", stoverk::TBaseTable::btOperation);
  // The pair 4, 1 must equal the one given to LoadOutFormTree in ShowPriceMaterial, or editing the
  // tables would replace the tree with a different one.
  AddTableOutFormCommand(stoverk::TBaseTable::btTabOutFormMaterial, 4, 1);
  AddSummaryCommand([this]() -> const TListEstimateObject& { return FWork.Estimate().ListObjectMat(); });
  AddNullAttendantCommand("Показывать нулевые сопутствующие материалы", FWork);
  // Visibility is all that changes here, so the rows need no refill.
  AddColumnsCommand([this] { UpdateColumns(); });
  AddModeTreeCommand();
  // Passes the comment option to the list before the work fills again, so that the new fill finds
  // it set.
  AddParamsCommand([this] { FList.SetBaseComment(FWork.Options().HasComment()); });
  AddCommand("AddMat", "Добавить материал", [this] {
    if (FMdm && TFrmAddMat::ShowForm(*FMdm, FList, FWork.SettingsFile(), this)) {
      // The work takes in the additions before Refresh reads its rows.
      FWork.MaterialsAdded();
      Refresh();
    }
  });
  AddCommand("EditMat", "Редактировать материал", [this] {
    // The row is -1 when no cell is current, as after a model reset. No proxy model stands
    // between, so a view row is also an index into Rows().
    const int row = FGrid->currentIndex().row();
    if (row >= 0)
      TStoverkDLLFunc::ShowCard(stoverk::TBaseTable::btMaterial, FWork.Rows()[static_cast<size_t>(row)].ID,
                                stoverk::BaseOption());
  });
  AddCommand("DelMat", "Удалить материал", [this] {
    const int row = FGrid->currentIndex().row();
    // When nothing was deleted the grid is left alone, which keeps the current selection.
    if (row >= 0 && FWork.DeleteMaterial(FWork.Rows()[static_cast<size_t>(row)].ID)) Refresh();
  });
  FRefreshAfterExport = true;

  auto* layout = new QVBoxLayout(this);
  BuildMenu(layout, {"SaveTable", "Print", "Request"}, {"BaseMat", "BaseOpr"},
            {"Summary", "NullAttendant", "Columns", "ModeTree", "Params"});
  FModel = new TPriceMatModel(FWork, this);
  FModel->OnChanged = [this] { Refresh(); };
  FGrid = new QTableView(this);
  FGrid->setObjectName("TableView");
  FGrid->setModel(FModel);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  FGrid->addActions({Command("AddMat"), Command("EditMat"), Command("DelMat")});
  FGrid->setColumnHidden(0, true);
  FGrid->horizontalHeader()->setSectionsClickable(true);
  orv::FitHeaderCaptions(FGrid->horizontalHeader());
  FGrid->horizontalHeader()->setSortIndicatorShown(true);
  // Section -1 shows no arrow. It is set before the connection below, so it does not count as a
  // sort request.
  FGrid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // Clicking a header moves the indicator, and this signal does the sorting: a click on column 10
  // ends in SortRows(10, 1) or SortRows(10, 2). The check drops -1, which names no column.
  connect(FGrid->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
    if (column >= 0) FModel->sort(column, order);
  });
  auto* buttons = new QHBoxLayout;
  auto* request = new QPushButton(Command("Request")->text(), this);
  request->setObjectName("ButRequest");
  // The button triggers the command itself, so the menu entry and the button follow one path.
  connect(request, &QPushButton::clicked, Command("Request"), &QAction::trigger);
  buttons->addWidget(request);
  BuildBody(layout, FGrid, "Стоимость в изделии", "Стоимость в заказе", buttons);
  OpenWindow = this;
  // Refresh does not touch column visibility, so the stored column set is applied separately.
  UpdateColumns();
  Refresh();
}

TFrmPriceMat::~TFrmPriceMat() {
  // Clears the pointer only if it still names this window, leaving one registered later in place.
  if (OpenWindow == this) OpenWindow = nullptr;
}

// Starts at 1 so that the ID column stays hidden whatever the settings say.
void TFrmPriceMat::UpdateColumns() {
  for (int c = 1; c < TPriceMatModel::ColumnCount; ++c)
    FGrid->setColumnHidden(c, !FWork.ColumnShown(TPriceMatModel::ColumnKind(c)));
}

void TFrmPriceMat::Refresh() {
  FModel->Reload();
  ShowOutFormMode(FTree, FTabs, Command("ModeTree"), FWork);
  {
    // The kept sort shown on its column.
    QHeaderView* header = FGrid->horizontalHeader();
    // Setting the indicator emits sortIndicatorChanged, which would sort the rows again from
    // inside Refresh. The blocker ends with this scope, so later clicks are heard.
    const QSignalBlocker block(header);
    // Column 0 is excluded along with the unsorted state. A kept index of 10 with order 2 puts a
    // descending arrow on the price column.
    if (FWork.SortColumnIndex > 0 && FWork.SortOrder != 0)
      header->setSortIndicator(FWork.SortColumnIndex, FWork.SortOrder == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
    else
      header->setSortIndicator(-1, Qt::AscendingOrder);
  }
  ShowSums({"Request"});
  // ShowSums handles the command, but the button is a separate widget and has to be enabled here.
  if (auto* b = findChild<QPushButton*>("ButRequest")) b->setEnabled(FWork.HasRows());
}

void TFrmPriceMat::Request() {
  const std::string f =
      ChooseSaveFile(orv::TranslateStr("Заявки") + " (*.zkz)", ".zkz", FWork.Options().PathORD(), std::string());
  // An empty name means that no file was chosen, and nothing is written.
  if (f.empty()) return;
  // A failed write is reported in a message box and the price window stays open.
  try {
    FWork.WriteRequest(f);
  } catch (const orv::Exception& e) {
    orv::TDialogs::ErrBox(e.what());
  }
}

bool ShowPriceMaterial(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options,
                       stoverk::Tmdm* mdm, QWidget* parent) {
  std::vector<TTableOutForm> tables;
  // Without a base the table list stays empty, and the overload below skips the tree too.
  if (mdm) tables = LoadTablesOutForm(*mdm);
  return ShowPriceMaterial(list, settingsFile, options, mdm, std::move(tables), parent);
}

bool ShowPriceMaterial(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options,
                       stoverk::Tmdm* mdm, std::vector<TTableOutForm> tables, QWidget* parent) {
  TPriceMatWork work(list, options, std::move(tables), settingsFile);
  if (mdm) work.SetTree(LoadOutFormTree(*mdm, 4, 1));
  std::vector<std::string> names;
  // The names include the hidden ID column, so each keeps the same position as its grid column.
  for (const TColumnDef& c : Columns)
    names.push_back(c.Name);
  return ExecPriceWindow<TFrmPriceMat>(work, std::move(names), mdm, list, parent);
}

void EventUpdatePriceMaterial() {
  if (OpenWindow) OpenWindow->MarkBaseChanged();
}

} // namespace estimate
