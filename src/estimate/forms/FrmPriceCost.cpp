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

TFrmPriceCost* OpenWindow = nullptr;

constexpr int NoteColumn = 3;
const TColumnType ColumnKinds[] = {TColumnType::ctName, TColumnType::ctPriceProduct, TColumnType::ctPriceOrder,
                                   TColumnType::ctNote};

} // namespace

QAction* TFrmPriceCost::Command(const std::string& name) const {
  for (QAction* a : FActions)
    if (a->objectName().toStdString() == name) return a;
  return nullptr;
}

TFrmPriceCost::TFrmPriceCost(TPriceCostWork& work, stoverk::Tmdm* mdm, TListEstimate& list, QWidget* parent)
    : QDialog(parent), FWork(work), FMdm(mdm), FList(list) {
  setWindowTitle(Tr("Расчет стоимости заказа"));
  resize(592, 515);
  const auto action = [this](const char* name, const char* caption, std::function<void()> f) {
    auto* a = new QAction(Tr(caption), this);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, std::move(f));
    FActions.push_back(a);
    return a;
  };
  const auto base = [](stoverk::TBaseTable t) { return [t] { TStoverkDLLFunc::ShowTable(t, stoverk::BaseOption()); }; };
  action("ExpDBF", "Экспорт в DBF", [this] { Export(0); });
  action("ExpTXT", "Экспорт в TXT", [this] { Export(1); });
  action("ExpXLS", "Экспорт в XLS", [this] { Export(2); });
  action("SaveTable", "Сохранить таблицу", [this] { FWork.PrintTable(true); });
  action("Print", "Печать", [this] { FWork.PrintTable(false); });
  action("BaseCosts", "База статей затрат", base(stoverk::TBaseTable::btCosts));
  action("BaseMat", "База материалов", base(stoverk::TBaseTable::btMaterial));
  action("BaseOpr", "База операций", base(stoverk::TBaseTable::btOperation));
  action("TableOutForm", "Таблица выходных форм", base(stoverk::TBaseTable::btTabOutFormCosts));
  action("Summary", "Сводная стоимость по таблицам", [this] {
    std::vector<TSummaryTable> tables;
    for (const TTableOutForm& t : FWork.Tables())
      tables.push_back({t.Name, t.Classes});
    ShowSummaryByTables(tables, FWork.Estimate().ListObjectCost(), FWork.Estimate().OrderCount(), FWork.IsNoUnited(),
                        FWork.Options(), this);
  });
  action("Columns", "Отображение колонок", [this] {
    if (ShowColumnSelection(FWork.Columns(), false, this)) Refresh();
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
    FWork.Refill();
    Refresh();
  });
  action("AddCost", "Добавить статью затрат", [this] {
    if (FMdm && TFrmAddCost::ShowForm(*FMdm, FList, this)) {
      FWork.CostsAdded();
      Refresh();
    }
  });
  action("DelCost", "Удалить статью затрат", [this] {
    QTreeWidgetItem* item = FGrid->currentItem();
    if (!item || !item->parent()) return;
    if (FWork.DeleteCost(item->data(0, Qt::UserRole).toInt())) Refresh();
  });

  auto* layout = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  layout->setMenuBar(menu);
  QMenu* file = menu->addMenu(Tr("Файл"));
  QMenu* exp = file->addMenu(Tr("Экспорт"));
  for (const char* n : {"ExpDBF", "ExpTXT", "ExpXLS"})
    exp->addAction(Command(n));
  file->addAction(Command("SaveTable"));
  file->addAction(Command("Print"));
  QMenu* b = menu->addMenu(Tr("База"));
  for (const char* n : {"BaseCosts", "BaseMat", "BaseOpr"})
    b->addAction(Command(n));
  menu->addMenu(Tr("Таблица"))->addAction(Command("TableOutForm"));
  QMenu* service = menu->addMenu(Tr("Сервис"));
  for (const char* n : {"Summary", "Columns", "ModeTree", "Params"})
    service->addAction(Command(n));

  FGrid = new QTreeWidget(this);
  FGrid->setHeaderLabels(
      {Tr("Наименование статьи"), Tr("Стоимость в изделии"), Tr("Стоимость в заказе"), Tr("Примечание")});
  FGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  FGrid->addActions({Command("AddCost"), Command("DelCost")});
  FGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  connect(FGrid, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int col) {
    if (FFilling || col != NoteColumn || !item->parent()) return;
    FWork.SetNote(item->data(1, Qt::UserRole).toInt(), item->data(0, Qt::UserRole).toInt(),
                  item->text(NoteColumn).toStdString());
  });
  FTree = NewOutFormTree(this, FWork, [this] { Refresh(); });
  auto* split = new QSplitter(this);
  split->addWidget(FTree);
  split->addWidget(FGrid);
  split->setStretchFactor(1, 1);
  layout->addWidget(split);
  FillOutFormTree(FTree, FWork);
  FTabs = new QTabBar(this);
  for (const TTableOutForm& t : FWork.Tables())
    FTabs->addTab(QString::fromStdString(t.Abbreviat));
  connect(FTabs, &QTabBar::currentChanged, this, [this](int i) {
    FWork.SetCurrentTable(i);
    Refresh();
  });
  layout->addWidget(FTabs);
  auto* sums = new QHBoxLayout;
  const char* groups[] = {"Стоимость изделия", "Стоимость заказа"};
  for (int g = 0; g < 2; ++g) {
    auto* box = new QGroupBox(Tr(groups[g]), this);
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
  AddOkCancelButtons(this, layout, buttons);
  FStatus = new QLabel(this);
  FStatus->setVisible(false);
  layout->addWidget(FStatus);

  ChooseSaveFile = [this](const std::string& filter, const std::string& ext, const std::string& folder,
                          const std::string& proposed) {
    return AskExportFileName(this, filter, ext, folder, proposed);
  };
  OpenWindow = this;
  Refresh();
}

TFrmPriceCost::~TFrmPriceCost() {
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
  FSums[0]->setText(QString::fromStdString(FWork.TableProduct()));
  FSums[1]->setText(QString::fromStdString(FWork.TotalProduct()));
  FSums[2]->setText(QString::fromStdString(FWork.TableOrder()));
  FSums[3]->setText(QString::fromStdString(FWork.TotalOrder()));
  const bool rows = FWork.HasRows(), sheets = static_cast<bool>(FWork.Options().SheetMakerIntf());
  for (const char* n : {"ExpDBF", "ExpTXT", "ExpXLS"})
    Command(n)->setEnabled(rows);
  Command("SaveTable")->setEnabled(rows && sheets);
  Command("Print")->setEnabled(rows && sheets);
  FFilling = false;
}

void TFrmPriceCost::MarkBaseChanged() {
  FStatus->setText(Tr("Была изменена база материалов. Вернитесь в окно Расчет стоимости"));
  QFont f = FStatus->font();
  f.setBold(true);
  FStatus->setFont(f);
  FStatus->setVisible(true);
}

void TFrmPriceCost::Export(int kind) {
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
  bool ok = false;
  {
    TFrmPriceCost form(work, mdm, list, parent);
    TColumnWidths widths;
    widths.Names = {"ColumnName", "ColumnAllPriceIzd", "ColumnAllPriceZak", "ColumnNote"};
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

void EventUpdatePriceCosts() {
  if (OpenWindow) OpenWindow->MarkBaseChanged();
}

} // namespace estimate
