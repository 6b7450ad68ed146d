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

TFrmPriceMat* OpenWindow = nullptr;

struct TColumnDef {
  const char* Name;
  const char* Caption;
  TColumnType Kind;
};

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

TColumnType TPriceMatModel::ColumnKind(int column) {
  return Columns[column].Kind;
}

int TPriceMatModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FWork.Rows().size());
}

int TPriceMatModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant TPriceMatModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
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
  const int32_t id = FWork.Rows().at(static_cast<size_t>(index.row())).ID;
  if (index.column() == HandColumn)
    FWork.SetHandCount(id, value.toString().toStdString());
  else if (index.column() == NoteColumn)
    FWork.SetNote(id, value.toString().toStdString());
  else
    return false;
  Reload();
  if (OnChanged) OnChanged();
  return true;
}

void TPriceMatModel::sort(int column, Qt::SortOrder order) {
  FWork.SortRows(column, order == Qt::AscendingOrder ? 1 : 2);
  Reload();
}

void TPriceMatModel::Reload() {
  beginResetModel();
  endResetModel();
}

QAction* TFrmPriceMat::Command(const std::string& name) const {
  for (QAction* a : FActions)
    if (a->objectName().toStdString() == name) return a;
  return nullptr;
}

TFrmPriceMat::TFrmPriceMat(TPriceMatWork& work, stoverk::Tmdm* mdm, TListEstimate& list, QWidget* parent)
    : QDialog(parent), FWork(work), FMdm(mdm), FList(list) {
  setWindowTitle(Tr("Расчет стоимости материалов и комплектующих"));
  resize(874, 548);
  const auto action = [this](const char* name, const char* caption, std::function<void()> f) {
    auto* a = new QAction(Tr(caption), this);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, std::move(f));
    FActions.push_back(a);
    return a;
  };
  action("ExpDBF", "Экспорт в DBF", [this] { Export(0); });
  action("ExpTXT", "Экспорт в TXT", [this] { Export(1); });
  action("ExpXLS", "Экспорт в XLS", [this] { Export(2); });
  action("SaveTable", "Сохранить таблицу", [this] { FWork.PrintTable(true); });
  action("Print", "Печать", [this] { FWork.PrintTable(false); });
  action("Request", "Сформировать заявку на склад", [this] { Request(); });
  action("BaseMat", "База материалов",
         [] { TStoverkDLLFunc::ShowTable(stoverk::TBaseTable::btMaterial, stoverk::BaseOption()); });
  action("BaseOpr", "База операций",
         [] { TStoverkDLLFunc::ShowTable(stoverk::TBaseTable::btOperation, stoverk::BaseOption()); });
  action("TableOutForm", "Таблица выходных форм", [this] {
    if (!TStoverkDLLFunc::ShowTable(stoverk::TBaseTable::btTabOutFormMaterial, stoverk::BaseOption())) return;
    FList.LoadFromBaseOutFormClass();
    if (FMdm) {
      FWork.SetTables(LoadTablesOutForm(*FMdm));
      FWork.SetTree(LoadOutFormTree(*FMdm, 4, 1));
    }
    FillTabs();
    FillTree();
    Refresh();
  });
  action("Summary", "Сводная стоимость по таблицам", [this] {
    std::vector<TSummaryTable> tables;
    for (const TTableOutForm& t : FWork.Tables())
      tables.push_back({t.Name, t.Classes});
    ShowSummaryByTables(tables, FWork.Estimate().ListObjectMat(), FWork.Estimate().OrderCount(), FWork.IsNoUnited(),
                        FWork.Options(), this);
  });
  QAction* nulls = action("NullAttendant", "Показывать нулевые сопутствующие материалы", [] {});
  nulls->setCheckable(true);
  nulls->setChecked(FWork.ShowNullAttendant());
  connect(nulls, &QAction::toggled, this, [this](bool on) {
    FWork.SetShowNullAttendant(on);
    Refresh();
  });
  action("Columns", "Отображение колонок", [this] {
    if (ShowColumnSelection(FWork.Columns(), false, this)) UpdateColumns();
  });
  QAction* tree = action("ModeTree", "Таблицы выходных форм отображать в виде дерева", [] {});
  tree->setCheckable(true);
  connect(tree, &QAction::toggled, this, [this](bool on) {
    if (on == FWork.ModeTree) return;
    FWork.SetModeTree(on);
    Refresh();
  });
  action("Params", "Параметры", [this] {
    if (!ShowEstimateParams(FWork.Options(), FWork.SettingsFile(), nullptr, this)) return;
    FList.SetModeRoundEstimate(FWork.Options().HasMatAftRound(), FWork.Options().HasOprAftRound());
    FList.SetBaseComment(FWork.Options().HasComment());
    FWork.Refill();
    Refresh();
  });
  action("AddMat", "Добавить материал", [this] {
    if (FMdm && TFrmAddMat::ShowForm(*FMdm, FList, FWork.SettingsFile(), this)) {
      FWork.MaterialsAdded();
      Refresh();
    }
  });
  action("EditMat", "Редактировать материал", [this] {
    const int row = FGrid->currentIndex().row();
    if (row >= 0)
      TStoverkDLLFunc::ShowCard(stoverk::TBaseTable::btMaterial, FWork.Rows()[static_cast<size_t>(row)].ID,
                                stoverk::BaseOption());
  });
  action("DelMat", "Удалить материал", [this] {
    const int row = FGrid->currentIndex().row();
    if (row >= 0 && FWork.DeleteMaterial(FWork.Rows()[static_cast<size_t>(row)].ID)) Refresh();
  });

  auto* layout = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  layout->setMenuBar(menu);
  QMenu* file = menu->addMenu(Tr("Файл"));
  QMenu* exp = file->addMenu(Tr("Экспорт"));
  for (const char* n : {"ExpDBF", "ExpTXT", "ExpXLS"})
    exp->addAction(Command(n));
  for (const char* n : {"SaveTable", "Print", "Request"})
    file->addAction(Command(n));
  QMenu* base = menu->addMenu(Tr("База"));
  base->addAction(Command("BaseMat"));
  base->addAction(Command("BaseOpr"));
  menu->addMenu(Tr("Таблица"))->addAction(Command("TableOutForm"));
  QMenu* service = menu->addMenu(Tr("Сервис"));
  for (const char* n : {"Summary", "NullAttendant", "Columns", "ModeTree", "Params"})
    service->addAction(Command(n));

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
  FGrid->horizontalHeader()->setSortIndicatorShown(true);
  FGrid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  connect(FGrid->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
    if (column >= 0) FModel->sort(column, order);
  });
  FTree = NewOutFormTree(this, FWork, [this] { Refresh(); });
  auto* split = new QSplitter(this);
  split->addWidget(FTree);
  split->addWidget(FGrid);
  split->setStretchFactor(1, 1);
  layout->addWidget(split);
  FillTree();

  FTabs = new QTabBar(this);
  FillTabs();
  connect(FTabs, &QTabBar::currentChanged, this, [this](int i) {
    FWork.SetCurrentTable(i);
    Refresh();
  });
  layout->addWidget(FTabs);

  auto* sums = new QHBoxLayout;
  const char* groups[] = {"Стоимость в изделии", "Стоимость в заказе"};
  for (int g = 0; g < 2; ++g) {
    auto* box = new QGroupBox(Tr(groups[g]), this);
    box->setObjectName(g == 0 ? "GroupProduct" : "GroupOrder");
    auto* bl = new QGridLayout(box);
    for (int k = 0; k < 2; ++k) {
      auto* e = new QLineEdit(box);
      e->setReadOnly(true);
      FSums[g * 2 + k] = e;
      bl->addWidget(new QLabel(Tr(k == 0 ? "По таблице" : "Всего"), box), 0, k * 2);
      bl->addWidget(e, 0, k * 2 + 1);
    }
    box->setVisible(g == 1 || FWork.ProductGroupShown());
    sums->addWidget(box);
  }
  layout->addLayout(sums);

  auto* buttons = new QHBoxLayout;
  auto* request = new QPushButton(Command("Request")->text(), this);
  request->setObjectName("ButRequest");
  connect(request, &QPushButton::clicked, Command("Request"), &QAction::trigger);
  buttons->addWidget(request);
  AddOkCancelButtons(this, layout, buttons);
  FStatus = new QLabel(this);
  FStatus->setVisible(false);
  layout->addWidget(FStatus);

  ChooseSaveFile = [this](const std::string& filter, const std::string& ext, const std::string& folder,
                          const std::string& proposed) {
    return AskExportFileName(this, filter, ext, folder, proposed);
  };
  OpenWindow = this;
  UpdateColumns();
  Refresh();
}

TFrmPriceMat::~TFrmPriceMat() {
  if (OpenWindow == this) OpenWindow = nullptr;
}

void TFrmPriceMat::UpdateColumns() {
  for (int c = 1; c < TPriceMatModel::ColumnCount; ++c)
    FGrid->setColumnHidden(c, !FWork.ColumnShown(TPriceMatModel::ColumnKind(c)));
}

void TFrmPriceMat::FillTabs() {
  const QSignalBlocker block(FTabs);
  while (FTabs->count() > 0)
    FTabs->removeTab(0);
  for (const TTableOutForm& t : FWork.Tables())
    FTabs->addTab(QString::fromStdString(t.Abbreviat));
  FTabs->setCurrentIndex(FWork.CurrentTable());
}

void TFrmPriceMat::FillTree() {
  FillOutFormTree(FTree, FWork);
}

void TFrmPriceMat::Refresh() {
  FModel->Reload();
  ShowOutFormMode(FTree, FTabs, Command("ModeTree"), FWork);
  {
    // The kept sort shown on its column.
    QHeaderView* header = FGrid->horizontalHeader();
    const QSignalBlocker block(header);
    if (FWork.SortColumnIndex > 0 && FWork.SortOrder != 0)
      header->setSortIndicator(FWork.SortColumnIndex, FWork.SortOrder == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
    else
      header->setSortIndicator(-1, Qt::AscendingOrder);
  }
  FSums[0]->setText(QString::fromStdString(FWork.TableProduct()));
  FSums[1]->setText(QString::fromStdString(FWork.TotalProduct()));
  FSums[2]->setText(QString::fromStdString(FWork.TableOrder()));
  FSums[3]->setText(QString::fromStdString(FWork.TotalOrder()));
  const bool rows = FWork.HasRows();
  const bool sheets = static_cast<bool>(FWork.Options().SheetMakerIntf());
  for (const char* n : {"ExpDBF", "ExpTXT", "ExpXLS", "Request"})
    Command(n)->setEnabled(rows);
  Command("SaveTable")->setEnabled(rows && sheets);
  Command("Print")->setEnabled(rows && sheets);
  if (auto* b = findChild<QPushButton*>("ButRequest")) b->setEnabled(rows);
}

void TFrmPriceMat::MarkBaseChanged() {
  FStatus->setText(Tr("Была изменена база материалов. Вернитесь в окно Расчет стоимости"));
  QFont f = FStatus->font();
  f.setBold(true);
  FStatus->setFont(f);
  FStatus->setVisible(true);
}

void TFrmPriceMat::Export(int kind) {
  static const char* exts[] = {".dbf", ".txt", ".xls"};
  const std::string filters[] = {"dBASE (*.dbf)", orv::TranslateStr("Текстовые документы") + " (*.txt)",
                                 "Microsoft Excel (*.xls)"};
  const std::string f = ChooseSaveFile(filters[kind], exts[kind], FWork.Options().PathEST(), FWork.ExportName());
  if (f.empty()) return;
  if (kind == 0)
    FWork.ExportDBF(f);
  else if (kind == 1)
    FWork.ExportTXT(f);
  else
    FWork.ExportXLS(f);
  Refresh();
}

void TFrmPriceMat::Request() {
  const std::string f =
      ChooseSaveFile(orv::TranslateStr("Заявки") + " (*.zkz)", ".zkz", FWork.Options().PathORD(), std::string());
  if (f.empty()) return;
  try {
    FWork.WriteRequest(f);
  } catch (const orv::Exception& e) {
    orv::TDialogs::ErrBox(e.what());
  }
}

bool ShowPriceMaterial(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options,
                       stoverk::Tmdm* mdm, QWidget* parent) {
  std::vector<TTableOutForm> tables;
  if (mdm) tables = LoadTablesOutForm(*mdm);
  return ShowPriceMaterial(list, settingsFile, options, mdm, std::move(tables), parent);
}

bool ShowPriceMaterial(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options,
                       stoverk::Tmdm* mdm, std::vector<TTableOutForm> tables, QWidget* parent) {
  TPriceMatWork work(list, options, std::move(tables), settingsFile);
  if (mdm) work.SetTree(LoadOutFormTree(*mdm, 4, 1));
  bool ok = false;
  {
    TFrmPriceMat form(work, mdm, list, parent);
    TColumnWidths widths;
    for (const TColumnDef& c : Columns)
      widths.Names.push_back(c.Name);
    widths.Get = [&form](int c) { return form.Grid()->columnWidth(c); };
    widths.Set = [&form](int c, int w) { form.Grid()->setColumnWidth(c, w); };
    PutWindowPlace(form, widths, work.WindowValues);
    work.LoadSettings();
    TakeWindowPlace(form, widths, work.WindowValues);
    form.Refresh();
    ok = form.exec() == QDialog::Accepted;
    PutWindowPlace(form, widths, work.WindowValues);
  }
  const bool changed = work.Finish(ok);
  try {
    work.SaveSettings();
  } catch (const orv::Exception& e) {
    orv::TDialogs::ErrBox(e.what());
  }
  return changed;
}

void EventUpdatePriceMaterial() {
  if (OpenWindow) OpenWindow->MarkBaseChanged();
}

} // namespace estimate
