/*
 * Asks for the unit a mesh was made in and turns the answer into one scale factor. GetModelScale
 * builds the form on the stack, centres it over the parent and runs either the modal loop or the
 * installed hook. Clicks and spin box edits go into FUnits, and ShowSize then rewrites the size
 * line from it, so the widgets keep no result of their own. The factor is read from FUnits after
 * the form is accepted and before it is destroyed.
 */
#include "quelvin/forms/FormModelUnits.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace orv::quelvin {

namespace {

// A function-local static is built on first use, so the hook does not depend on the initialisation
// order of globals. An empty function means the real modal loop runs.
TFrmModelUnits::TExecHook& ExecHook() {
  static TFrmModelUnits::TExecHook hook;
  return hook;
}

} // namespace

TFrmModelUnits::TExecHook TFrmModelUnits::SetExecHook(TExecHook hook) {
  TExecHook old = std::move(ExecHook());
  ExecHook() = std::move(hook);
  return old;
}

TFrmModelUnits::TFrmModelUnits(const TVector3d& size, QWidget* parent) : TForm(parent), FUnits(size) {
  setObjectName("FrmModelUnits");
  setWindowTitle("Единицы измерения");
  setFixedSize(ClientWidth, ClientHeight);

  rgUnits = new QGroupBox("Единицы измерения модели", this);
  rgUnits->setObjectName("rgUnits");
  rgUnits->setGeometry(4, 4, ClientWidth - 8, 122);
  FGroup = new QButtonGroup(this);
  for (int i = 0; i < TModelUnits::ChoiceCount; ++i) {
    Choices[i] = new QRadioButton(TModelUnits::ChoiceText(i), rgUnits);
    // Rows are 24 pixels apart: choice 2 sits at y = 22 + 48 = 70. The custom row is narrower,
    // ending at 6 + 178 = 184, to leave room for edScale at x = 186.
    Choices[i]->setGeometry(6, 22 + 24 * i, i == TModelUnits::muCustom ? 178 : 200, 22);
    FGroup->addButton(Choices[i], i);
  }
  // Beside the last choice, over the lower part of the group.
  edScale = new QDoubleSpinBox(rgUnits);
  edScale->setObjectName("edScale");
  edScale->setDecimals(TModelUnits::CustomScaleDecimals);
  edScale->setSingleStep(TModelUnits::CustomScaleStep);
  edScale->setRange(TModelUnits::MinCustomScale, 999.999);
  // Set before the signals are connected, so this first value does not reach ScaleChanged.
  edScale->setValue(1);
  edScale->setGeometry(186, 22 + 24 * TModelUnits::muCustom - 1, rgUnits->width() - 190, 24);

  lbSize = new QLabel(this);
  lbSize->setObjectName("lbSize");
  lbSize->setWordWrap(true);
  lbSize->setGeometry(8, 128, ClientWidth - 16, 34);
  SetNoTranslate(lbSize);

  btnOK = new QPushButton("ОК", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnOK->setGeometry(ClientWidth - 176, ClientHeight - 31, 80, 25);
  btnCancel = new QPushButton("Отмена", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setGeometry(ClientWidth - 88, ClientHeight - 31, 80, 25);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  connect(FGroup, &QButtonGroup::idClicked, this, [this](int id) { ChoiceClicked(id); });
  connect(edScale, &QDoubleSpinBox::valueChanged, this, [this](double v) { ScaleChanged(v); });
  connect(edScale, &QDoubleSpinBox::textChanged, this, [this](const QString&) { ScaleChanged(edScale->value()); });
  AfterCreate();
  // Must come last: it needs the button group and lbSize, and it fills the size line for the first
  // time.
  ChoiceClicked(TModelUnits::muInches);
}

TFrmModelUnits::~TFrmModelUnits() = default;

void TFrmModelUnits::ChoiceClicked(int index) {
  FUnits.SetItemIndex(index);
  // The index is read back from FUnits, so the checked button follows the model. setChecked does
  // not emit idClicked, so this does not call itself again.
  if (QAbstractButton* b = FGroup->button(FUnits.ItemIndex()); b && !b->isChecked()) b->setChecked(true);
  ShowSize();
}

void TFrmModelUnits::ScaleChanged(double value) {
  FUnits.SetCustomScale(value);
  ShowSize();
}

void TFrmModelUnits::ShowSize() {
  lbSize->setText(QString::fromStdString(FUnits.SizeLine()));
}

bool TFrmModelUnits::GetModelScale(const TVector3d& size, double& scale, QWidget* parent) {
  if (!parent) parent = QApplication::activeWindow();
  TFrmModelUnits form(size, parent);
  if (parent) {
    const QPoint centre = parent->geometry().center();
    // Half of each size is taken off the centre: with the parent's centre at x = 499 and a width
    // of 281, the left edge is 499 - 140 = 359.
    form.move(centre.x() - form.width() / 2, centre.y() - form.height() / 2);
  }
  const int result = ExecHook() ? ExecHook()(form) : form.exec();
  if (result != QDialog::Accepted) return false;
  // The factor at the moment of use: the spin edit's value for the custom
  // choice, whatever its last change notice said.
  form.FUnits.SetCustomScale(form.edScale->value());
  scale = form.FUnits.Factor();
  return true;
}

} // namespace orv::quelvin
