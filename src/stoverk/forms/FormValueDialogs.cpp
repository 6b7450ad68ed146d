/*
 * Builds the Qt windows of five value dialogs over plain state objects and leaves the decisions to
 * those objects. A constructor fills the widgets from its object; on OK the windows with entry
 * fields write their values back, and the input box and the group card close only if the object
 * agrees. The two choosers copy nothing back on OK and rely on the binding between the view's
 * current row and its model. The windows with entry fields keep a reference to their object, so it
 * must outlive them.
 */
#include "stoverk/forms/FormValueDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/forms/FieldSignals.h"
#include "stoverk/Un_ModalForms.h"
#include "stoverk/forms/BaseDataModels.h"

namespace stoverk {

namespace {
// Reads the bytes as UTF-8, the encoding toStdString() writes on the way back, so Cyrillic text
// survives the round trip.
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
} // namespace

// ---- the input box ----

FormInputBox::FormInputBox(TfrmInputBox& box, QWidget* parent) : QDialog(parent), FBox(box) {
  setObjectName("frmInputBox");
  setWindowTitle(Q(box.Caption()));
  auto* layout = new QVBoxLayout(this);
  auto* prompt = new QLabel(Q(box.Prompt()), this);
  prompt->setObjectName("Prompt");
  FEdit = new QLineEdit(Q(box.Text()), this);
  FEdit->setObjectName("ValueEdit");
  FEdit->selectAll();
  // The box decides which keys pass; the second callback goes through accept(), so it meets the
  // same check as the OK button.
  InstallKeyFilter(
      FEdit, [this](char32_t k) { return FBox.FilterKey(k); }, [this]() { accept(); });
  layout->addWidget(prompt);
  layout->addWidget(FEdit);
  layout->addWidget(OkCancelBox(this));
  setMinimumWidth(320);
}

// The text goes into the box before CanCloseOk(), which would otherwise judge the old value. On
// refusal the dialog stays open with the typed text intact and the focus back in the field.
void FormInputBox::accept() {
  FBox.SetText(FEdit->text().toStdString());
  if (!FBox.CanCloseOk()) {
    FEdit->setFocus();
    return;
  }
  QDialog::accept();
}

// ---- the output norm ----

FormNormOut::FormNormOut(TFrmNormOut& norm, QWidget* parent) : QDialog(parent), FNorm(norm) {
  setObjectName("FrmNormOut");
  setWindowTitle(Tr("Задание нормы выработки"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  form->addRow(Tr("Наименование") + ":", new QLabel(Q(norm.NameGL()), this));
  form->addRow(Tr("Операция") + ":", new QLabel(Q(norm.NameOpr()), this));
  FHours = new QLineEdit(this);
  FHours->setObjectName("HoursEdit");
  FUnits = new QLineEdit(this);
  FUnits->setObjectName("UnitsEdit");
  form->addRow(Tr("Час / ед. изм. объема"), FHours);
  form->addRow(Tr("Ед. изм. объема / час"), FUnits);
  layout->addLayout(form);
  auto* buttons = OkCancelBox(this);
  layout->addWidget(buttons);
  // The filter of FUnits calls setFocus() on this pointer, so the button box must hold a push
  // button with exactly this object name.
  QWidget* ok = buttons->findChild<QPushButton*>("OkButton");
  auto filter = [this](char32_t k) { return FNorm.FilterKey(k); };
  // The callbacks lead the focus from hours to units and from there to OK; moving on makes the
  // field left behind emit editingFinished, which runs the handlers below.
  InstallKeyFilter(FHours, filter, [this]() { FUnits->setFocus(); });
  InstallKeyFilter(FUnits, filter, [ok]() { ok->setFocus(); });
  // The order matters: the typed text is stored, the norm object processes the leave, and the
  // result is shown. Reading the texts back earlier would show the state from before the leave.
  connect(FHours, &QLineEdit::editingFinished, this, [this]() {
    FNorm.SetHoursText(FHours->text().toStdString());
    FNorm.LeaveHours();
    ShowTexts();
  });
  connect(FUnits, &QLineEdit::editingFinished, this, [this]() {
    FNorm.SetUnitsText(FUnits->text().toStdString());
    FNorm.LeaveUnits();
    ShowTexts();
  });
  ShowTexts();
}

// A window destroyed while shown loses the focus of its field only in the
// dialog's own destructor, after this part of it is gone: the fields'
// leave handlers must not run then.
FormNormOut::~FormNormOut() {
  orv::MuteFieldSignals(this);
}

// Both fields are reread whichever one was left, so a change the norm object makes to the other
// text appears too. setText() does not emit editingFinished, so this cannot start the leave
// handlers again.
void FormNormOut::ShowTexts() {
  FHours->setText(Q(FNorm.HoursText()));
  FUnits->setText(Q(FNorm.UnitsText()));
}

// Repeats the leave step for the field that still has the focus, since its editingFinished may not
// have fired yet. With the focus elsewhere there is nothing to store: the handlers did it when the
// field was left.
void FormNormOut::accept() {
  // The field being left counts, as when the focus moves to "ОК".
  if (FHours->hasFocus()) {
    FNorm.SetHoursText(FHours->text().toStdString());
    FNorm.LeaveHours();
  } else if (FUnits->hasFocus()) {
    FNorm.SetUnitsText(FUnits->text().toStdString());
    FNorm.LeaveUnits();
  }
  QDialog::accept();
}

// ---- the material group card ----

FormCardGrMat::FormCardGrMat(TFrmCardGrMat& card, QWidget* parent) : QDialog(parent), FCard(card) {
  setObjectName("FrmCardGrMat");
  setWindowTitle(Tr("Группа материалов"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  FName = new QLineEdit(Q(card.Name()), this);
  FName->setObjectName("NameEdit");
  FType = new QComboBox(this);
  FType->setObjectName("TypeBox");
  // Items are added in the order of Types(), so a combo index equals the card's ItemIndex in both
  // directions.
  for (const auto& t : card.Types())
    FType->addItem(Q(t));
  // Set after the fill, because an index has no item to point to in an empty box.
  FType->setCurrentIndex(card.ItemIndex());
  form->addRow(Tr("Наименование"), FName);
  form->addRow(Tr("Тип материала"), FType);
  layout->addLayout(form);
  layout->addWidget(OkCancelBox(this));
  setMinimumWidth(360);
}

// Name and type are both stored before the check. The name is read back after it succeeds, so the
// field shows the text as the card now holds it. With no type selected, the index passed is -1.
void FormCardGrMat::accept() {
  FCard.SetName(FName->text().toStdString());
  FCard.SetItemIndex(FType->currentIndex());
  if (!FCard.CanCloseOk()) {
    FName->setFocus();
    return;
  }
  FName->setText(Q(FCard.Name()));
  QDialog::accept();
}

// ---- the group chooser ----

FormSelGr::FormSelGr(TFrmSelGr& chooser, QWidget* parent) : QDialog(parent) {
  setObjectName("FrmSelGr");
  setWindowTitle(Tr(TFrmSelGr::Caption));
  auto* layout = new QVBoxLayout(this);
  FTree = new QTreeView(this);
  FTree->setObjectName("GroupTree");
  FModel =
      new TBaseTreeModel(chooser.Groups(), "ID_GR", "ENTRY", "NAME_GROUP", Tr(chooser.ColumnCaption().c_str()), FTree);
  FTree->setModel(FModel);
  FTree->setSortingEnabled(false);
  BindCurrentRow(FTree, FModel);
  // Opens just the first top-level row; an empty tree is left alone.
  if (FModel->rowCount() > 0) FTree->expand(FModel->index(0, 0));
  connect(FTree, &QTreeView::doubleClicked, this, [this](const QModelIndex&) { accept(); });
  layout->addWidget(FTree);
  layout->addWidget(OkCancelBox(this));
  resize(360, 420);
}

// ---- the material type chooser ----

FormTypeGrMat::FormTypeGrMat(TFrmTypeGrMat& chooser, QWidget* parent) : QDialog(parent) {
  setObjectName("FrmTypeGrMat");
  setWindowTitle(Tr(TFrmTypeGrMat::Caption));
  auto* layout = new QVBoxLayout(this);
  FGrid = new QTableView(this);
  FGrid->setObjectName("TypeGrid");
  // The first column names no field; the second shows NAME_TYPE and, being the last, takes the
  // spare width.
  FModel =
      new TBaseTableModel(chooser.Types(), {{"№", "", nullptr}, {Tr("Тип материала"), "NAME_TYPE", nullptr}}, FGrid);
  FGrid->setModel(FModel);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->verticalHeader()->hide();
  FGrid->horizontalHeader()->setStretchLastSection(true);
  BindCurrentRow(FGrid, FModel);
  connect(FGrid, &QTableView::doubleClicked, this, [this](const QModelIndex&) { accept(); });
  layout->addWidget(FGrid);
  layout->addWidget(OkCancelBox(this));
  resize(380, 260);
}

// Each line pairs a window with the class its constructor takes by reference; a mismatched pair
// would not fit that constructor.
void RegisterValueDialogs() {
  RegisterModalRunner<FormInputBox, TfrmInputBox>();
  RegisterModalRunner<FormNormOut, TFrmNormOut>();
  RegisterModalRunner<FormCardGrMat, TFrmCardGrMat>();
  RegisterModalRunner<FormSelGr, TFrmSelGr>();
  RegisterModalRunner<FormTypeGrMat, TFrmTypeGrMat>();
}

} // namespace stoverk
