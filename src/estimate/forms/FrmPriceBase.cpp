#include "estimate/forms/FrmPriceBase.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "estimate/Un_ExecuteDLL.h"
#include "estimate/forms/FrmColumn.h"
#include "estimate/forms/FrmParam.h"
#include "estimate/forms/FrmSumTab.h"
#include "estimate/forms/OutFormTree.h"
#include "stoverk/Un_BaseOption.h"

namespace estimate {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}

} // namespace

TFrmPriceBase::TFrmPriceBase(TPriceTableWork& work, stoverk::Tmdm* mdm, TListEstimate& list, QWidget* parent)
    : QDialog(parent), FTableWork(work), FMdm(mdm), FList(list) {
  ChooseSaveFile = [this](const std::string& filter, const std::string& ext, const std::string& folder,
                          const std::string& proposed) {
    return AskExportFileName(this, filter, ext, folder, proposed);
  };
}

QAction* TFrmPriceBase::Command(const std::string& name) const {
  for (QAction* a : FActions)
    if (a->objectName().toStdString() == name) return a;
  return nullptr;
}

QAction* TFrmPriceBase::AddCommand(const char* name, const char* caption, std::function<void()> f) {
  auto* a = new QAction(Tr(caption), this);
  a->setObjectName(name);
  connect(a, &QAction::triggered, this, std::move(f));
  FActions.push_back(a);
  return a;
}

void TFrmPriceBase::AddExportCommands() {
  AddCommand("ExpDBF", "Экспорт в DBF", [this] { Export(0); });
  AddCommand("ExpTXT", "Экспорт в TXT", [this] { Export(1); });
  AddCommand("ExpXLS", "Экспорт в XLS", [this] { Export(2); });
  AddCommand("SaveTable", "Сохранить таблицу", [this] { FTableWork.PrintTable(true); });
  AddCommand("Print", "Печать", [this] { FTableWork.PrintTable(false); });
}

void TFrmPriceBase::AddBaseCommand(const char* name, const char* caption, stoverk::TBaseTable table) {
  AddCommand(name, caption, [table] { TStoverkDLLFunc::ShowTable(table, stoverk::BaseOption()); });
}

void TFrmPriceBase::AddTableOutFormCommand(stoverk::TBaseTable table, int32_t treeKind, int32_t treeSubKind) {
  AddCommand("TableOutForm", "Таблица выходных форм", [this, table, treeKind, treeSubKind] {
    if (!TStoverkDLLFunc::ShowTable(table, stoverk::BaseOption())) return;
    FList.LoadFromBaseOutFormClass();
    if (FMdm) {
      FTableWork.SetTables(LoadTablesOutForm(*FMdm));
      FTableWork.SetTree(LoadOutFormTree(*FMdm, treeKind, treeSubKind));
    }
    FillTabs();
    FillOutFormTree(FTree, FTableWork);
    Refresh();
  });
}

void TFrmPriceBase::AddSummaryCommand(std::function<const TListEstimateObject&()> items) {
  AddCommand("Summary", "Сводная стоимость по таблицам", [this, items = std::move(items)] {
    std::vector<TSummaryTable> tables;
    for (const TTableOutForm& t : FTableWork.Tables())
      tables.push_back({t.Name, t.Classes});
    ShowSummaryByTables(tables, items(), FTableWork.Estimate().OrderCount(), FTableWork.IsNoUnited(),
                        FTableWork.Options(), this);
  });
}

void TFrmPriceBase::AddNullAttendantCommand(const char* caption, TPriceAttendWork& work) {
  QAction* nulls = AddCommand("NullAttendant", caption, [] {});
  nulls->setCheckable(true);
  nulls->setChecked(work.ShowNullAttendant());
  connect(nulls, &QAction::toggled, this, [this, &work](bool on) {
    work.SetShowNullAttendant(on);
    Refresh();
  });
}

void TFrmPriceBase::AddColumnsCommand(std::function<void()> changed) {
  AddCommand("Columns", "Отображение колонок", [this, changed = std::move(changed)] {
    if (ShowColumnSelection(FTableWork.ColumnSet(), false, this)) changed();
  });
}

void TFrmPriceBase::AddModeTreeCommand() {
  QAction* tree = AddCommand("ModeTree", "Таблицы выходных форм отображать в виде дерева", [] {});
  tree->setCheckable(true);
  connect(tree, &QAction::toggled, this, [this](bool on) {
    if (on == FTableWork.ModeTree) return;
    FTableWork.SetModeTree(on);
    Refresh();
  });
}

void TFrmPriceBase::AddParamsCommand(std::function<void()> changed) {
  AddCommand("Params", "Параметры", [this, changed = std::move(changed)] {
    if (!ShowEstimateParams(FTableWork.Options(), FTableWork.SettingsFile(), nullptr, this)) return;
    FList.SetModeRoundEstimate(FTableWork.Options().HasMatAftRound(), FTableWork.Options().HasOprAftRound());
    if (changed) changed();
    FTableWork.Refill();
    Refresh();
  });
}

void TFrmPriceBase::BuildMenu(QVBoxLayout* layout, std::initializer_list<const char*> file,
                              std::initializer_list<const char*> base, std::initializer_list<const char*> service) {
  auto* menu = new QMenuBar(this);
  layout->setMenuBar(menu);
  QMenu* fileMenu = menu->addMenu(Tr("Файл"));
  QMenu* exp = fileMenu->addMenu(Tr("Экспорт"));
  for (const char* n : {"ExpDBF", "ExpTXT", "ExpXLS"})
    exp->addAction(Command(n));
  for (const char* n : file)
    fileMenu->addAction(Command(n));
  QMenu* baseMenu = menu->addMenu(Tr("База"));
  for (const char* n : base)
    baseMenu->addAction(Command(n));
  menu->addMenu(Tr("Таблица"))->addAction(Command("TableOutForm"));
  QMenu* serviceMenu = menu->addMenu(Tr("Сервис"));
  for (const char* n : service)
    serviceMenu->addAction(Command(n));
}

void TFrmPriceBase::BuildBody(QVBoxLayout* layout, QWidget* grid, const char* productGroup, const char* orderGroup,
                              QHBoxLayout* buttons) {
  FTree = NewOutFormTree(this, FTableWork, [this] { Refresh(); });
  auto* split = new QSplitter(this);
  split->addWidget(FTree);
  split->addWidget(grid);
  split->setStretchFactor(1, 1);
  layout->addWidget(split);
  FillOutFormTree(FTree, FTableWork);

  FTabs = new QTabBar(this);
  FillTabs();
  connect(FTabs, &QTabBar::currentChanged, this, [this](int i) {
    FTableWork.SetCurrentTable(i);
    Refresh();
  });
  layout->addWidget(FTabs);

  auto* sums = new QHBoxLayout;
  const char* groups[] = {productGroup, orderGroup};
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
    box->setVisible(g == 1 || FTableWork.ProductGroupShown());
    sums->addWidget(box);
  }
  layout->addLayout(sums);

  AddOkCancelButtons(this, layout, buttons);
  FStatus = new QLabel(this);
  FStatus->setVisible(false);
  layout->addWidget(FStatus);
}

void TFrmPriceBase::FillTabs() {
  const QSignalBlocker block(FTabs);
  while (FTabs->count() > 0)
    FTabs->removeTab(0);
  for (const TTableOutForm& t : FTableWork.Tables())
    FTabs->addTab(QString::fromStdString(t.Abbreviat));
  FTabs->setCurrentIndex(FTableWork.CurrentTable());
}

void TFrmPriceBase::ShowSums(std::initializer_list<const char*> needRows) {
  FSums[0]->setText(QString::fromStdString(FTableWork.TableProduct()));
  FSums[1]->setText(QString::fromStdString(FTableWork.TotalProduct()));
  FSums[2]->setText(QString::fromStdString(FTableWork.TableOrder()));
  FSums[3]->setText(QString::fromStdString(FTableWork.TotalOrder()));
  const bool rows = FTableWork.HasRows();
  const bool sheets = static_cast<bool>(FTableWork.Options().SheetMakerIntf());
  for (const char* n : {"ExpDBF", "ExpTXT", "ExpXLS"})
    Command(n)->setEnabled(rows);
  for (const char* n : needRows)
    Command(n)->setEnabled(rows);
  Command("SaveTable")->setEnabled(rows && sheets);
  Command("Print")->setEnabled(rows && sheets);
}

void TFrmPriceBase::MarkBaseChanged() {
  FStatus->setText(Tr("Была изменена база материалов. Вернитесь в окно Расчет стоимости"));
  QFont f = FStatus->font();
  f.setBold(true);
  FStatus->setFont(f);
  FStatus->setVisible(true);
}

void TFrmPriceBase::Export(int kind) {
  static const char* exts[] = {".dbf", ".txt", ".xls"};
  const std::string filters[] = {"dBASE (*.dbf)", orv::TranslateStr("Текстовые документы") + " (*.txt)",
                                 "Microsoft Excel (*.xls)"};
  const std::string f =
      ChooseSaveFile(filters[kind], exts[kind], FTableWork.Options().PathEST(), FTableWork.ExportName());
  if (f.empty()) return;
  if (kind == 0)
    FTableWork.ExportDBF(f);
  else if (kind == 1)
    FTableWork.ExportTXT(f);
  else
    FTableWork.ExportXLS(f);
  if (FRefreshAfterExport) Refresh();
}

void SavePriceWindowSettings(const TPriceTableWork& work) {
  try {
    work.SaveSettings();
  } catch (const orv::Exception& e) {
    orv::TDialogs::ErrBox(e.what());
  }
}

} // namespace estimate
