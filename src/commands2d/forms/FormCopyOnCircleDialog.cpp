/*
 * Puts a TFormCopyOnCircle on the screen and keeps the rules in that model. A click on an
 * even-placement box or on OK first copies the controls into the model with ReadControls, then
 * lets the model react. ShowModel brings the outcome of a box click back, while a refused OK only
 * moves the focus. The model is held by reference and must live as long as the dialog.
 */
#include "commands2d/forms/FormCopyOnCircleDialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Localization.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

} // namespace

TFormCopyOnCircleDialog::TFormCopyOnCircleDialog(TFormCopyOnCircle& model, QWidget* parent)
    : QDialog(parent), FModel(model) {
  setWindowTitle(Tr(model.Caption.c_str()));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  FStartAngle = new QLineEdit(this);
  FPoOkr = new QCheckBox(Tr(model.CheckBoxPoOkr.Caption.c_str()), this);
  // The copy angle, the count and the second even-placement box share one parent widget, so
  // PanelEnabled switches them together.
  FPanel = new QWidget(this);
  FStartAngleCopy = new QLineEdit(FPanel);
  FCount = new QLineEdit(FPanel);
  FPoObrazOkr = new QCheckBox(Tr(TFormCopyOnCircle::PoObrazOkrCaption), FPanel);
  FRotate = new QCheckBox(Tr(TFormCopyOnCircle::RotateCaption), this);
  FInfo = new QGroupBox(Tr(TFormCopyOnCircle::InfoCaption), this);
  FDN = new QLineEdit(FInfo);
  FDK = new QLineEdit(FInfo);
  FDN->setReadOnly(true);
  FDK->setReadOnly(true);

  auto* top = new QFormLayout;
  top->addRow(Tr(TFormCopyOnCircle::StartAngleCaption), FStartAngle);
  auto* panel = new QFormLayout(FPanel);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->addRow(Tr(TFormCopyOnCircle::StartAngleCopyCaption), FStartAngleCopy);
  panel->addRow(Tr(TFormCopyOnCircle::CopyCountCaption), FCount);
  panel->addRow(FPoObrazOkr);
  auto* info = new QHBoxLayout(FInfo);
  info->addWidget(FDN);
  info->addWidget(FDK);

  auto* ok = new QPushButton(Tr("ОК"), this);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addWidget(FPoOkr);
  main->addWidget(FPanel);
  main->addWidget(FRotate);
  main->addWidget(FInfo);
  main->addLayout(buttons);

  // The clicked signal comes from the user only, so the setChecked calls in ShowModel do not run
  // this handler again. ReadControls goes first because ShowModel rewrites the copy angle, and
  // text typed but not yet stored would be lost.
  connect(FPoOkr, &QCheckBox::clicked, this, [this](bool on) {
    ReadControls();
    FModel.CheckBoxPoOkr.Checked = on;
    FModel.CheckBoxPoOkrClick();
    ShowModel();
  });
  connect(FPoObrazOkr, &QCheckBox::clicked, this, [this](bool on) {
    ReadControls();
    FModel.CheckBoxPoObrazOkr.Checked = on;
    FModel.CheckBoxPoObrazOkrClick();
    ShowModel();
  });
  // The starting angle and the count are filled only here; ShowModel refreshes the copy angle but
  // leaves these two as typed.
  FStartAngle->setText(Q(model.NumEditStartAngle.Text()));
  FStartAngleCopy->setText(Q(model.NumEditStartAngleCopy.Text()));
  FCount->setText(Q(model.NumEditCopyCount.Text()));
  ShowModel();
  // The circle's height leaves the information group under the buttons.
  FInfo->setVisible(model.IsArc());
  // The model's height is a lower bound: with Height 300 and a layout that needs 340 the dialog
  // opens 340 high.
  resize(sizeHint().width(), std::max(model.Height, sizeHint().height()));
  // The box becomes 20 pixels wider than its text, so a caption of 150 pixels gives a width of
  // 170.
  if (model.PoOkrFitsText) FPoOkr->setFixedWidth(QFontMetrics(FPoOkr->font()).horizontalAdvance(FPoOkr->text()) + 20);
}

void TFormCopyOnCircleDialog::ReadControls() {
  FModel.NumEditStartAngle.SetText(FStartAngle->text().toStdString());
  FModel.NumEditStartAngleCopy.SetText(FStartAngleCopy->text().toStdString());
  FModel.NumEditCopyCount.SetText(FCount->text().toStdString());
  FModel.CheckBoxPoOkr.Checked = FPoOkr->isChecked();
  FModel.CheckBoxPoObrazOkr.Checked = FPoObrazOkr->isChecked();
  FModel.CheckBoxRotate.Checked = FRotate->isChecked();
}

void TFormCopyOnCircleDialog::ShowModel() {
  FPoOkr->setChecked(FModel.CheckBoxPoOkr.Checked);
  FPoObrazOkr->setChecked(FModel.CheckBoxPoObrazOkr.Checked);
  FPoObrazOkr->setVisible(FModel.CheckBoxPoObrazOkr.Visible);
  FRotate->setChecked(FModel.CheckBoxRotate.Checked);
  FPanel->setEnabled(FModel.PanelEnabled);
  FStartAngleCopy->setText(Q(FModel.NumEditStartAngleCopy.Text()));
  FDN->setText(Q(FModel.EditDN));
  FDK->setText(Q(FModel.EditDK));
}

// OK and Cancel both end here. On OK the model checks the fresh values, and a refusal returns
// without calling QDialog::done, so the dialog stays open. Cancel skips both the reading and the
// check.
void TFormCopyOnCircleDialog::done(int r) {
  if (r == QDialog::Accepted) {
    ReadControls();
    if (!FModel.FormCloseQuery(true)) {
      // The model names the field to correct; its text is selected so that typing replaces it. For
      // any other Focus value the focus stays where it is.
      QLineEdit* field = FModel.Focus == TFormCopyOnCircle::ctStartAngle       ? FStartAngle
                         : FModel.Focus == TFormCopyOnCircle::ctStartAngleCopy ? FStartAngleCopy
                         : FModel.Focus == TFormCopyOnCircle::ctCopyCount      ? FCount
                                                                               : nullptr;
      if (field) {
        field->setFocus();
        field->selectAll();
      }
      return;
    }
  }
  QDialog::done(r);
}

} // namespace orv
