/*
 * Five modal windows work here over plain classes that hold the state and the rules; a window
 * keeps a reference to its plain object and never owns it. Table models read the object's
 * datasets, and commands go back to the object through RunCommand or AddBarCommand. The group card
 * and the replacement window instead keep the input in their widgets until accept() hands it over.
 * RegisterClassWindows ties each window to its plain class, so that the class can be shown
 * modally.
 */
#include "stoverk/forms/FormClasses.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/forms/FieldSignals.h"
#include "stoverk/forms/BaseDataModels.h"
#include "stoverk/forms/BaseWindowCommon.h"

namespace stoverk {

namespace {
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Shared by the link and unit grids; the class grid comes from MakeBaseGrid instead. In-place
// editing is off, so data changes go through the commands and their checks, not through the cells.
void SetUpGrid(QTableView* grid) {
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
}

} // namespace

// ---- the classes window ----

FormClasses::FormClasses(TFrmClasses& classes, QWidget* parent) : QDialog(parent), FClasses(classes) {
  setObjectName("FrmClasses");
  setWindowTitle(Q(orv::TranslateStr(classes.Caption())));
  // The frame brings both toolbars, the group tree with its model and an empty right side. The
  // class grid is created here and put into that right side, and the buttons are added to the
  // frame's layout afterwards.
  const TGroupGridFrame frame =
      MakeGroupGridFrame(this, false, classes.Groups(), {"ID_GR", "CODE_GROF", "Группа классов"});
  QToolBar* groupBar = frame.GroupBar;
  FTree = frame.Tree;
  FGroupModel = frame.GroupModel;
  QToolBar* classBar = frame.ItemBar;
  FGrid = MakeBaseGrid(frame.Right, "ClassGrid", false, false);
  FClassModel = new TBaseTableModel(classes.Classes(),
                                    {{Tr("Код"), "ABBV", nullptr}, {Tr("Наименование"), "NAME_CLASS", nullptr}}, FGrid);
  FGrid->setModel(FClassModel);
  BindCurrentRow(FGrid, FClassModel);
  frame.RightLayout->addWidget(FGrid);

  // These actions call the plain object and leave the enabling alone; that follows from the
  // dataset subscriptions made below.
  FAddGroup = AddBarCommand(this, groupBar, FTree, "Добавить", [this]() { FClasses.AddGroup(); });
  FRenameGroup = AddBarCommand(this, groupBar, FTree, "Переименовать", [this]() { FClasses.RenameGroup(); });
  FDeleteGroup = AddBarCommand(this, groupBar, FTree, "Удалить", [this]() { FClasses.DeleteGroup(); });
  FAddClass = AddBarCommand(this, classBar, FGrid, "Добавить", [this]() { FClasses.AddClass(); });
  FEditClass = AddBarCommand(this, classBar, FGrid, "Редактировать", [this]() { FClasses.EditClass(); });
  FDeleteClass = AddBarCommand(this, classBar, FGrid, "Удалить", [this]() { FClasses.DeleteClass(); });
  FAddGroup->setObjectName("AddGroup");
  FAddClass->setObjectName("AddClass");

  // The commands' enabling follows the focused group and the classes.
  auto follow = [this](TBaseDataSet::TChange, int32_t) { UpdateActions(); };
  // The callback captures this, so both ids are kept for the destructor. It ignores the kind of
  // change and the row, and works the whole state out again, which makes repeated notices
  // harmless.
  FGroupSubscription = classes.Groups().Subscribe(follow);
  FClassSubscription = classes.Classes().Subscribe(follow);
  // Double click means "take this class" when the window was opened for choosing; otherwise no
  // connection is made and a double click does not close the window.
  if (classes.Chooser()) connect(FGrid, &QTableView::doubleClicked, this, [this](const QModelIndex&) { accept(); });

  frame.Layout->addWidget(OkCancelBox(this));
  resize(640, 420);
  // Sets the enabling for the data as it stands on opening, without waiting for a first change.
  UpdateActions();
}

// The datasets belong to the plain object, which outlives this window. A subscription left behind
// would call UpdateActions on a destroyed window at the next change.
FormClasses::~FormClasses() {
  FClasses.Groups().Unsubscribe(FGroupSubscription);
  FClasses.Classes().Unsubscribe(FClassSubscription);
}

// Asks the plain object, not the views' selection, so the rules stay in one place. With an empty
// class list HasClasses is false and both editing and deleting go grey, while adding depends on
// its own test.
void FormClasses::UpdateActions() {
  FRenameGroup->setEnabled(FClasses.CanRenameGroup());
  FAddClass->setEnabled(FClasses.CanAddClass());
  FEditClass->setEnabled(FClasses.HasClasses());
  FDeleteClass->setEnabled(FClasses.HasClasses());
}

// ---- the class group card ----

FormCardGrClass::~FormCardGrClass() {
  // The line edits are deleted later, in the QWidget destructor, when the members of this class
  // are already gone. An editingFinished sent at that moment would run the trimming lambdas on
  // dead members, so the signals are muted first.
  orv::MuteFieldSignals(this);
}

FormCardGrClass::FormCardGrClass(TFrmCardGrClass& card, QWidget* parent) : QDialog(parent), FCard(card) {
  setObjectName("FrmCardGrClass");
  setWindowTitle(Tr("Группа классов"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  FName = new QLineEdit(Q(card.Name()), this);
  FName->setObjectName("NameEdit");
  FCode = new QLineEdit(Q(card.Code()), this);
  FCode->setObjectName("CodeEdit");
  FCode->setMaxLength(TFrmCardGrClass::CodeMaxLength);
  // The first callback filters the typed characters by the card's own rule; the second closes the
  // window through accept(), with the same checks as the OK button.
  InstallKeyFilter(
      FCode, [](char32_t k) { return TFrmCardGrClass::FilterCodeKey(k); }, [this]() { accept(); });
  // Leaving a field trims it: "  AB " becomes "AB". setText does not emit editingFinished, so the
  // handler cannot call itself.
  connect(FName, &QLineEdit::editingFinished, this, [this]() { FName->setText(FName->text().trimmed()); });
  connect(FCode, &QLineEdit::editingFinished, this, [this]() { FCode->setText(FCode->text().trimmed()); });
  form->addRow(Tr("Наименование"), FName);
  form->addRow(Tr("Код обозначения"), FCode);
  layout->addLayout(form);
  auto* hint = new QLabel(Tr(TFrmCardGrClass::HintText), this);
  hint->setObjectName("Hint");
  hint->setWordWrap(true);
  layout->addWidget(hint);
  layout->addWidget(OkCancelBox(this));
  setMinimumWidth(400);
}

// Both texts go into the card before CloseQuery, which judges the card and not the widgets. The
// result starts as StayOpen, so the window closes only on an answer that CloseQuery has really
// returned.
void FormCardGrClass::accept() {
  FCard.SetName(FName->text().toStdString());
  FCard.SetCode(FCode->text().toStdString());
  TFrmCardGrClass::TCloseResult r = TFrmCardGrClass::TCloseResult::StayOpen;
  RunCommand([&]() { r = FCard.CloseQuery(); });
  // The fields are filled again from the card, so that a window staying open shows the values the
  // card now holds.
  FName->setText(Q(FCard.Name()));
  FCode->setText(Q(FCard.Code()));
  // Cancel is a possible answer to OK too: the card may decide to give up, and the window then
  // closes as rejected. On StayOpen the focus moves to the code only when the card asks for it.
  if (r == TFrmCardGrClass::TCloseResult::Ok)
    QDialog::accept();
  else if (r == TFrmCardGrClass::TCloseResult::Cancel)
    reject();
  else if (FCard.FocusOnCode())
    FCode->setFocus();
}

// ---- the class links ----

FormClassDel::FormClassDel(TFrmClassDel& links, QWidget* parent) : QDialog(parent), FLinks(links) {
  setObjectName("FrmClassDel");
  setWindowTitle(Tr(TFrmClassDel::Caption));
  auto* layout = new QVBoxLayout(this);
  FGrid = new QTableView(this);
  FGrid->setObjectName("LinkGrid");
  SetUpGrid(FGrid);
  FModel = new TBaseTableModel(links.Links(),
                               {{Tr("Код"), "CODE", nullptr}, {Tr("Наименование"), "NAME_CLASS", nullptr}}, FGrid);
  FGrid->setModel(FModel);
  BindCurrentRow(FGrid, FModel);
  auto* row = new QHBoxLayout();
  FDelete = new QPushButton(Tr("Удалить"), this);
  FDelete->setObjectName("DeleteButton");
  FDeleteAll = new QPushButton(Tr("Удалить все"), this);
  FDeleteAll->setObjectName("DeleteAllButton");
  // This window has no dataset subscription, so each handler must refresh the buttons itself after
  // its command. Deleting the last link, for instance, turns both buttons off.
  connect(FDelete, &QPushButton::clicked, this, [this]() {
    RunCommand([this]() { FLinks.DeleteLink(); });
    UpdateButtons();
  });
  connect(FDeleteAll, &QPushButton::clicked, this, [this]() {
    RunCommand([this]() { FLinks.DeleteAll(); });
    UpdateButtons();
  });
  row->addWidget(FDelete);
  row->addWidget(FDeleteAll);
  row->addStretch();
  layout->addLayout(row);
  layout->addWidget(FGrid);
  layout->addWidget(OkCancelBox(this));
  resize(380, 300);
  UpdateButtons();
}

void FormClassDel::UpdateButtons() {
  FDelete->setEnabled(!FLinks.Links().IsEmpty());
  FDeleteAll->setEnabled(!FLinks.Links().IsEmpty());
}

// ---- the units ----

FormMeasure::FormMeasure(TFrmMeasure& units, QWidget* parent) : QDialog(parent), FUnits(units) {
  setObjectName("FrmMeasure");
  setWindowTitle(Tr(TFrmMeasure::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  FGrid = new QTableView(this);
  FGrid->setObjectName("UnitGrid");
  FGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  SetUpGrid(FGrid);
  // The name column gets a per-row test from IsFixed. The lambda holds a pointer to the plain
  // object, not to the window, so that object must live as long as the model.
  TFrmMeasure* u = &units;
  FModel = new TBaseTableModel(
      units.Units(),
      {{"№", "", nullptr}, {Tr("Наименование"), "NAME_MEAS", [u](int32_t row) { return u->IsFixed(row); }}}, FGrid);
  FGrid->setModel(FModel);
  BindCurrentRow(FGrid, FModel);
  AddBarCommand(this, bar, FGrid, "Добавить", [this]() { FUnits.AddUnit(); });
  AddBarCommand(this, bar, FGrid, "Переименовать", [this]() { FUnits.RenameUnit(); });
  AddBarCommand(this, bar, FGrid, "Удалить", [this]() { FUnits.DeleteUnit(); });
  AddBarCommand(this, bar, FGrid, "Заменить на", [this]() { FUnits.ReplaceUnit(); });
  layout->addWidget(bar);
  layout->addWidget(FGrid);
  layout->addWidget(OkCancelBox(this));
  resize(360, 380);
}

// ---- the replacement ----

FormRepMes::FormRepMes(TFrmRepMes& choice, QWidget* parent) : QDialog(parent), FChoice(choice) {
  setObjectName("FrmRepMes");
  setWindowTitle(Tr(TFrmRepMes::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  FSource = new QComboBox(this);
  FSource->setObjectName("SourceBox");
  FReplacement = new QComboBox(this);
  FReplacement->setObjectName("ReplacementBox");
  // Both boxes get the same names in the list's order. A box index is therefore also an index into
  // List(), which is what Source and Replacement count in.
  for (const auto& name : choice.List()) {
    FSource->addItem(Q(name));
    FReplacement->addItem(Q(name));
  }
  FSource->setCurrentIndex(choice.Source());
  FReplacement->setCurrentIndex(choice.Replacement());
  form->addRow(Tr("Единица измерения"), FSource);
  form->addRow(Tr("Заменить на"), FReplacement);
  layout->addLayout(form);
  layout->addWidget(OkCancelBox(this));
  setMinimumWidth(320);
}

// The choice is written on OK alone, so Cancel leaves it as it was. There is no close test here;
// an index can be -1 when a box has nothing selected.
void FormRepMes::accept() {
  FChoice.SetSource(FSource->currentIndex());
  FChoice.SetReplacement(FReplacement->currentIndex());
  QDialog::accept();
}

void RegisterClassWindows() {
  RegisterModalRunner<FormClasses, TFrmClasses>();
  RegisterModalRunner<FormCardGrClass, TFrmCardGrClass>();
  RegisterModalRunner<FormClassDel, TFrmClassDel>();
  RegisterModalRunner<FormMeasure, TFrmMeasure>();
  RegisterModalRunner<FormRepMes, TFrmRepMes>();
}

} // namespace stoverk
