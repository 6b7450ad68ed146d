#include "stoverk/forms/FormTableForm.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "stoverk/Un_CallFrame.h"
#include "stoverk/forms/BaseDataModels.h"

namespace stoverk {

namespace {
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
QAction* Command(QWidget* owner, QToolBar* bar, QWidget* view, const char* caption, std::function<void()> run) {
  auto* a = new QAction(Tr(caption), owner);
  QObject::connect(a, &QAction::triggered, owner, [run]() { RunCommand(run); });
  bar->addAction(a);
  view->addAction(a);
  return a;
}
} // namespace

FormTableForm::FormTableForm(TFrmTableForm& tables, QWidget* parent) : QDialog(parent), FTables(tables) {
  setObjectName("FrmTableForm");
  setWindowTitle(Q(orv::TranslateStr(tables.Caption())));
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
  FGroupModel = new TBaseTreeModel(tables.Groups(), "ID_GR", "ENTRY", "CODE", Tr("Группа"), FTree);
  FTree->setModel(FGroupModel);
  BindCurrentRow(FTree, FGroupModel);
  if (FGroupModel->rowCount() > 0) FTree->expand(FGroupModel->index(0, 0));
  leftLayout->addWidget(groupBar);
  leftLayout->addWidget(FTree);

  auto* right = new QWidget(split);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* tableBar = new QToolBar(right);
  FGrid = new QTableView(right);
  FGrid->setObjectName("TableGrid");
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->verticalHeader()->hide();
  FGrid->horizontalHeader()->setStretchLastSection(true);
  FGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  FTableModel = new TBaseTableModel(tables.Tables(),
                                    {{Tr("Код"), "CODE", nullptr},
                                     {Tr("Наименование таблицы"), "NAME_TABLE", nullptr},
                                     {Tr("Аббревиатура"), "ABBREVIAT", nullptr},
                                     {Tr("Входящие классы"), "CLASSES", nullptr}},
                                    FGrid);
  FGrid->setModel(FTableModel);
  BindCurrentRow(FGrid, FTableModel);
  rightLayout->addWidget(tableBar);
  rightLayout->addWidget(FGrid);

  Command(this, groupBar, FTree, "Добавить", [this] { FTables.AddGroup(); });
  Command(this, groupBar, FTree, "Переименовать", [this] { FTables.RenameGroup(); });
  Command(this, groupBar, FTree, "Удалить", [this] { FTables.DeleteGroup(); });
  Command(this, groupBar, FTree, "Переместить группу", [this] { FTables.MoveGroup(); });
  FAddTable = Command(this, tableBar, FGrid, "Добавить", [this] { FTables.AddTable(); });
  FAddTable->setObjectName("AddTable");
  Command(this, tableBar, FGrid, "Редактировать", [this] { FTables.EditTable(); });
  Command(this, tableBar, FGrid, "Удалить", [this] { FTables.DeleteTable(); });
  Command(this, tableBar, FGrid, "Переместить в группу...", [this] {
    std::vector<int32_t> rows;
    for (const QModelIndex& i : FGrid->selectionModel()->selectedRows())
      rows.push_back(i.row());
    FTables.SetSelection(rows);
    FTables.MoveTables();
  });
  connect(FGrid, &QTableView::doubleClicked, this,
          [this](const QModelIndex&) { RunCommand([this] { FTables.EditTable(); }); });
  QAction* sub = menu->addMenu(Tr("Настройки"))->addAction(Tr("В группе показывать все таблицы подгрупп"));
  sub->setCheckable(true);
  connect(sub, &QAction::toggled, this, [this](bool on) { RunCommand([this, on] { FTables.SetViewSubGroups(on); }); });

  FSubscription = tables.Groups().Subscribe(
      [this](TBaseDataSet::TChange, int32_t) { FAddTable->setEnabled(FTables.CanAddTable()); });
  FAddTable->setEnabled(FTables.CanAddTable());
  split->addWidget(left);
  split->addWidget(right);
  layout->addWidget(split);
  layout->addWidget(OkCancelBox(this));
  resize(760, 440);
}

FormTableForm::~FormTableForm() {
  FTables.Groups().Unsubscribe(FSubscription);
}

FormCardTab::FormCardTab(TFrmCardTab& card, QWidget* parent) : QDialog(parent), FCard(card) {
  setObjectName("FrmCardTab");
  setWindowTitle(Tr("Таблица выходной формы"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  FName = new QLineEdit(Q(card.Table().Name()), this);
  FName->setObjectName("NameEdit");
  FAbbrev = new QLineEdit(Q(card.Table().Abbrev()), this);
  FAbbrev->setObjectName("AbbrevEdit");
  FClasses = new QLineEdit(Q(card.Table().Classes()), this);
  FClasses->setObjectName("ClassesEdit");
  FClasses->setReadOnly(true);
  form->addRow(Tr("Наименование"), FName);
  form->addRow(Tr("Аббревиатура"), FAbbrev);
  form->addRow(Tr("Входящие классы"), FClasses);
  layout->addLayout(form);
  auto* row = new QHBoxLayout();
  auto* add = new QPushButton(Tr("Добавить класс"), this);
  add->setObjectName("AddClassButton");
  auto* del = new QPushButton(Tr("Удалить класс"), this);
  del->setObjectName("DeleteClassButton");
  connect(add, &QPushButton::clicked, this, [this] {
    RunCommand([this] { FCard.AddClass(); });
    FClasses->setText(Q(FCard.Table().Classes()));
  });
  connect(del, &QPushButton::clicked, this, [this] {
    RunCommand([this] { FCard.DeleteClass(); });
    FClasses->setText(Q(FCard.Table().Classes()));
  });
  row->addWidget(add);
  row->addWidget(del);
  row->addStretch();
  layout->addLayout(row);
  layout->addWidget(OkCancelBox(this));
  setMinimumWidth(420);
}

void FormCardTab::accept() {
  FCard.SetName(FName->text().toStdString());
  FCard.SetAbbrev(FAbbrev->text().toStdString());
  TFrmCardTab::TCloseResult r = TFrmCardTab::TCloseResult::StayOpen;
  RunCommand([&] { r = FCard.CloseQuery(); });
  FName->setText(Q(FCard.Table().Name()));
  FAbbrev->setText(Q(FCard.Table().Abbrev()));
  if (r == TFrmCardTab::TCloseResult::Ok)
    QDialog::accept();
  else if (r == TFrmCardTab::TCloseResult::Cancel)
    reject();
  else if (FCard.FocusOnClasses())
    FClasses->setFocus();
  else
    FName->setFocus();
}

void RegisterTableFormWindows() {
  RegisterModalRunner<FormCardTab, TFrmCardTab>();
  RegisterModalRunner<FormTableForm, TFrmTableForm>();
  for (int32_t kind = 10; kind <= 12; ++kind)
    RegisterBaseWindow(kind, [kind](TStoverkCallFrame& frame, int32_t) {
      return TFrmTableForm::ShowForm(frame.mdm(), static_cast<TBaseTable>(kind), frame.ReadOnly()) ? 1 : 0;
    });
}

} // namespace stoverk
