/*
 * Holds two dialogs, the list of output form tables by group and the card of one table, and
 * registers both. The list window sends each action to TFrmTableForm and follows its group data
 * set to keep the add action's enabled state current. The card copies its edits into TFrmCardTab
 * only on accept, and that class decides whether the dialog may close. Both dialogs hold
 * references, so the plain objects must outlive them.
 */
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
#include "stoverk/forms/BaseWindowCommon.h"

namespace stoverk {

namespace {
// Reads the string as UTF-8, matching toStdString in FormCardTab::accept, so Cyrillic text
// survives the round trip.
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
} // namespace

FormTableForm::FormTableForm(TFrmTableForm& tables, QWidget* parent) : QDialog(parent), FTables(tables) {
  setObjectName("FrmTableForm");
  setWindowTitle(Q(orv::TranslateStr(tables.Caption())));
  const TGroupGridFrame frame = MakeGroupGridFrame(this, true, tables.Groups(), {"ID_GR", "CODE", "Группа"});
  QMenuBar* menu = frame.Menu;
  QToolBar* groupBar = frame.GroupBar;
  FTree = frame.Tree;
  FGroupModel = frame.GroupModel;
  QToolBar* tableBar = frame.ItemBar;
  FGrid = MakeBaseGrid(frame.Right, "TableGrid", true, false);
  FTableModel = new TBaseTableModel(tables.Tables(),
                                    {{Tr("Код"), "CODE", nullptr},
                                     {Tr("Наименование таблицы"), "NAME_TABLE", nullptr},
                                     {Tr("Аббревиатура"), "ABBREVIAT", nullptr},
                                     {Tr("Входящие классы"), "CLASSES", nullptr}},
                                    FGrid);
  FGrid->setModel(FTableModel);
  BindCurrentRow(FGrid, FTableModel);
  frame.RightLayout->addWidget(FGrid);

  AddBarCommand(this, groupBar, FTree, "Добавить", [this] { FTables.AddGroup(); });
  AddBarCommand(this, groupBar, FTree, "Переименовать", [this] { FTables.RenameGroup(); });
  AddBarCommand(this, groupBar, FTree, "Удалить", [this] { FTables.DeleteGroup(); });
  AddBarCommand(this, groupBar, FTree, "Переместить группу", [this] { FTables.MoveGroup(); });
  FAddTable = AddBarCommand(this, tableBar, FGrid, "Добавить", [this] { FTables.AddTable(); });
  FAddTable->setObjectName("AddTable");
  AddBarCommand(this, tableBar, FGrid, "Редактировать", [this] { FTables.EditTable(); });
  AddBarCommand(this, tableBar, FGrid, "Удалить", [this] { FTables.DeleteTable(); });
  // MoveTables takes no arguments, so the selected grid rows must be handed over first, within the
  // same command.
  AddBarCommand(this, tableBar, FGrid, "Переместить в группу...", [this] {
    FTables.SetSelection(GridSelectedRows(FGrid));
    FTables.MoveTables();
  });
  connect(FGrid, &QTableView::doubleClicked, this,
          [this](const QModelIndex&) { RunCommand([this] { FTables.EditTable(); }); });
  QAction* sub = menu->addMenu(Tr("Настройки"))->addAction(Tr("В группе показывать все таблицы подгрупп"));
  sub->setCheckable(true);
  connect(sub, &QAction::toggled, this, [this](bool on) { RunCommand([this, on] { FTables.SetViewSubGroups(on); }); });

  // The callback ignores what changed and asks CanAddTable again on each notification. It captures
  // this, so the returned id is kept for the destructor.
  FSubscription = tables.Groups().Subscribe(
      [this](TBaseDataSet::TChange, int32_t) { FAddTable->setEnabled(FTables.CanAddTable()); });
  // Sets the starting state without waiting for a first notification.
  FAddTable->setEnabled(FTables.CanAddTable());
  frame.Layout->addWidget(OkCancelBox(this));
  resize(760, 440);
}

// The group data set belongs to FTables and outlives the window; a callback left behind would
// reach a destroyed FAddTable. This body runs before Qt deletes the child objects.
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
  // Classes change only through the two buttons below, so accept does not write this field back.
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
  // The class is added to the card at once, then the field is read again from it. Name and
  // abbreviation are left alone, so text typed but not yet stored is kept.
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

// Stores the edits before CloseQuery so that it judges what the user typed. The result starts as
// StayOpen: if the command ends without assigning it, the dialog remains open.
void FormCardTab::accept() {
  FCard.SetName(FName->text().toStdString());
  FCard.SetAbbrev(FAbbrev->text().toStdString());
  TFrmCardTab::TCloseResult r = TFrmCardTab::TCloseResult::StayOpen;
  RunCommand([&] { r = FCard.CloseQuery(); });
  // Shows the values the card holds after CloseQuery, whichever way it ended.
  FName->setText(Q(FCard.Table().Name()));
  FAbbrev->setText(Q(FCard.Table().Abbrev()));
  // The qualified call avoids entering this override again. Cancel closes the dialog as rejected
  // even though OK was pressed. With StayOpen, focus goes to the classes field if FocusOnClasses
  // is true, otherwise to the name.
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
  // Registers kinds 10, 11 and 12 with one handler body. Each lambda copies kind, since the loop
  // variable is gone when the window is opened; for 11 it casts 11 to TBaseTable and returns 1 if
  // ShowForm gives true, else 0. The handler's second argument is unused.
  for (int32_t kind = 10; kind <= 12; ++kind)
    RegisterBaseWindow(kind, [kind](TStoverkCallFrame& frame, int32_t) {
      return TFrmTableForm::ShowForm(frame.mdm(), static_cast<TBaseTable>(kind), frame.ReadOnly()) ? 1 : 0;
    });
}

} // namespace stoverk
