#include "stoverk/forms/FormBaseCost.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/forms/HeaderFit.h"
#include "stoverk/Un_BaseMat.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_CallFrame.h"
#include "stoverk/forms/BaseDataModels.h"
#include "stoverk/forms/BaseWindowCommon.h"

namespace stoverk {

namespace {
std::vector<TDataColumn> CostColumns() {
  return {{Tr("Артикул"), "ARTICLE", nullptr},
          {Tr("Наименование статьи затрат"), "NAME_COST", nullptr},
          {Tr("Класс"), "COST_CLASS", nullptr},
          {Tr("Формула"), "BOL_FUNC", nullptr}};
}
} // namespace

FormBaseCost::FormBaseCost(TFrmBaseCost& base, QWidget* parent) : QDialog(parent), FBase(base) {
  setObjectName("FrmBaseCost");
  setWindowTitle(Tr(TFrmBaseCost::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  layout->setMenuBar(menu);
  auto* split = new QSplitter(this);

  auto* left = new QWidget(split);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* groupBar = new QToolBar(left);
  FTree = new QTreeView(left);
  FTree->setObjectName("GroupTree");
  FTree->setContextMenuPolicy(Qt::ActionsContextMenu);
  FGroupModel = new TBaseTreeModel(base.Groups(), "ID_GRC", "ENTRY", "NAME_GROUP", Tr("Группа статей"), FTree);
  FTree->setModel(FGroupModel);
  BindCurrentRow(FTree, FGroupModel);
  if (FGroupModel->rowCount() > 0) FTree->expand(FGroupModel->index(0, 0));
  leftLayout->addWidget(groupBar);
  leftLayout->addWidget(FTree);

  auto* right = new QWidget(split);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(right);
  auto* filter = new QLineEdit(right);
  filter->setObjectName("FilterEdit");
  filter->setPlaceholderText(Tr("Фильтрация"));
  auto* field = new QComboBox(right);
  field->addItems({Tr("Артикул"), Tr("Наименование"), Tr("Класс")});
  field->setCurrentIndex(1);
  FGrid = new QTableView(right);
  FGrid->setObjectName("CostGrid");
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->verticalHeader()->hide();
  FGrid->horizontalHeader()->setStretchLastSection(true);
  orv::FitHeaderCaptions(FGrid->horizontalHeader());
  FGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  FCostModel = new TBaseTableModel(base.Costs(), CostColumns(), FGrid);
  FGrid->setModel(FCostModel);
  BindCurrentRow(FGrid, FCostModel);
  FFooter = new QLabel(right);
  FFooter->setObjectName("Footer");
  rightLayout->addWidget(bar);
  rightLayout->addWidget(FGrid);
  rightLayout->addWidget(FFooter);
  split->addWidget(left);
  split->addWidget(right);
  layout->addWidget(split);
  FStatus = new QLabel(this);
  FStatus->setObjectName("Status");
  FStatus->setStyleSheet("color: red; font-weight: bold;");
  FStatus->hide();
  auto* bottom = new QHBoxLayout();
  bottom->addWidget(FStatus, 1);
  auto* ok = new QPushButton(Tr("ОК"), this);
  ok->setObjectName("OkButton");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  bottom->addWidget(ok);
  layout->addLayout(bottom);

  auto add = [this](QToolBar* tb, QWidget* view, const char* caption, std::function<void()> run) {
    auto* a = new QAction(Tr(caption), this);
    connect(a, &QAction::triggered, this, [run] { RunCommand(run); });
    tb->addAction(a);
    view->addAction(a);
    FActions[caption] = a;
  };
  auto selected = [this] {
    std::vector<int32_t> rows;
    for (const QModelIndex& i : FGrid->selectionModel()->selectedRows())
      rows.push_back(i.row());
    FBase.SetSelection(rows);
  };
  add(groupBar, FTree, "Добавить группу", [this] { FBase.AddGroup(); });
  add(groupBar, FTree, "Редактировать группу", [this] { FBase.EditGroup(); });
  add(groupBar, FTree, "Удалить группу", [this] { FBase.DeleteGroup(); });
  add(groupBar, FTree, "Переместить группу", [this] { FBase.MoveGroup(); });
  add(groupBar, FTree, "Присвоить всей группе код класса", [this] { FBase.SetGroupClass(); });
  add(groupBar, FTree, "Удалить у всей группы код класса", [this] { FBase.ClearGroupClass(); });
  add(bar, FGrid, "Добавить статью затрат", [this] { FBase.AddCost(); });
  add(bar, FGrid, "Редактировать статью затрат", [this] { FBase.EditCost(); });
  add(bar, FGrid, "Удалить статью затрат", [this, selected] {
    selected();
    FBase.DeleteCosts();
  });
  add(bar, FGrid, "Переместить в группу...", [this, selected] {
    selected();
    FBase.MoveCosts();
  });
  bar->addSeparator();
  bar->addWidget(filter);
  add(bar, FGrid, "Фильтровать", [this, filter, field] {
    FBase.SetFilterText(filter->text().toStdString());
    FBase.SetFilterField(field->currentIndex());
    FBase.FilterCommand();
  });
  bar->addWidget(field);
  connect(filter, &QLineEdit::returnPressed, this, [this, filter, field] {
    FBase.SetFilterText(filter->text().toStdString());
    FBase.SetFilterField(field->currentIndex());
    FBase.ApplyFilter();
  });
  connect(FGrid, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
    if (!FBase.NoAccessWrite()) RunCommand([this] { FBase.EditCost(); });
  });
  QMenu* edit = menu->addMenu(Tr("Правка"));
  edit->addAction(Tr("Удалить все артикулы"), this, [this] { RunCommand([this] { FBase.DeleteAllArticles(); }); });
  QMenu* refs = menu->addMenu(Tr("Справочники"));
  refs->addAction(Tr("Классы статей затрат"), this, [this] { RunCommand([this] { FBase.ShowClasses(); }); });
  QMenu* tools = menu->addMenu(Tr("Инструменты"));
  FRefresh = tools->addAction(Tr("Обновить базу"), this, [this] { RunCommand([this] { FBase.Refresh(true, true); }); });
  FRefresh->setVisible(false);
  QAction* view = menu->addMenu(Tr("Настройки"))->addAction(Tr("В группе показывать все статьи затрат подгрупп"));
  view->setCheckable(true);
  connect(view, &QAction::toggled, this, [this](bool on) { RunCommand([this, on] { FBase.SetViewRecord(on); }); });

  FBase.OnNotice = [this] { UpdateTexts(); };
  FSubscription = FBase.Costs().Subscribe([this](TBaseDataSet::TChange, int32_t) { UpdateTexts(); });
  FBase.LoadSettings();
  view->setChecked(FBase.Settings().ViewRecord);
  const auto cols = CostColumns();
  for (size_t i = 0; i < cols.size(); ++i) {
    auto it = FBase.Settings().CostColumns.find(cols[i].Field);
    if (it != FBase.Settings().CostColumns.end() && it->second > 0)
      FGrid->setColumnWidth(static_cast<int>(i), it->second);
  }
  resize(FBase.Settings().FormWidth > 0 ? FBase.Settings().FormWidth : 900,
         FBase.Settings().FormHeight > 0 ? FBase.Settings().FormHeight : 560);
  UpdateTexts();
}

FormBaseCost::~FormBaseCost() {
  FBase.OnNotice = nullptr;
  FBase.Costs().Unsubscribe(FSubscription);
}

QAction* FormBaseCost::Action(const std::string& caption) const {
  return FindAction(FActions, caption);
}

void FormBaseCost::UpdateTexts() {
  FFooter->setText(Tr("Всего статей") + " :  " + QString::number(FBase.Costs().RecordCount()));
  FRefresh->setVisible(FBase.RefreshNeeded());
  FStatus->setText(Tr(TFrmBaseMat::RefreshNeededText));
  FStatus->setVisible(FBase.RefreshNeeded());
  if (auto* a = Action("Добавить статью затрат")) a->setEnabled(FBase.CanAddCost());
}

void FormBaseCost::done(int result) {
  if (!FSaved) {
    FSaved = true;
    RunCommand([this] {
      auto& s = FBase.Settings();
      s.FormWidth = width();
      s.FormHeight = height();
      const auto cols = CostColumns();
      for (size_t i = 0; i < cols.size(); ++i)
        s.CostColumns[cols[i].Field] = FGrid->columnWidth(static_cast<int>(i));
      s.TreeWidth = FTree->width();
      FBase.SaveSettings();
    });
  }
  QDialog::done(result);
}

void RegisterCostWindow() {
  RegisterBaseWindow(3, [](TStoverkCallFrame& frame, int32_t) {
    TFrmBaseCost base(frame.mdm(), frame.Options(), &frame.dm());
    FormBaseCost w(base);
    w.exec();
    return 1;
  });
}

} // namespace stoverk
