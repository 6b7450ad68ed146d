/*
 * Lets the user choose the printed widths of lines, either one for thick and one for thin lines or
 * a single one for all. The constructor fills the boxes from the caller's widths, and FlagChanged
 * enables just the boxes that the flag puts in force. On OK, accept reads those boxes through
 * TakeBox and stores the result in FWidths, which ShowLinesDialog copies to the caller only after
 * acceptance.
 */
#include "druvok/forms/FormLinii.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "druvok/DrvGlobals.h"
#include "druvok/DrvTexts.h"
#include "druvok/forms/DrvNumberKeys.h"

namespace orv::druvok {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QComboBox* WidthBox(QWidget* parent, const char* name, double value) {
  auto* b = new QComboBox(parent);
  b->setObjectName(name);
  b->setEditable(true);
  b->setInsertPolicy(QComboBox::NoInsert);
  // The list offers 0.1 to 1.0; dividing the counter anew for each entry keeps rounding errors
  // from adding up. Other widths can be typed, and five characters are enough for the lower limit
  // 0.001.
  for (int i = 1; i <= 10; ++i)
    b->addItem(Q(FormatNumber(i / 10.0)));
  b->lineEdit()->setMaxLength(5);
  b->setEditText(Q(FormatNumber(value)));
  return b;
}

} // namespace

TFormLinii::TFormLinii(const TDrvLineWidthsMM& widths, QWidget* parent) : QDialog(parent), FWidths(widths) {
  setObjectName("FormLinii");
  setWindowTitle(Q("Параметры линий"));
  setFixedSize(382, 268);
  CheckValue = [](const std::string& text, double& value) { return CheckRealValue(text, value, 100, 0.001); };

  Panel = new QWidget(this);
  auto* grid = new QGridLayout(Panel);
  ComboBox1 = WidthBox(Panel, "ComboBox1", widths.Thick);
  ComboBox2 = WidthBox(Panel, "ComboBox2", widths.Thin);
  grid->addWidget(new QLabel(Q("Толщина основной линии"), Panel), 0, 0);
  grid->addWidget(ComboBox1, 0, 1);
  grid->addWidget(new QLabel(Q("Толщина тонкой линии"), Panel), 1, 0);
  grid->addWidget(ComboBox2, 1, 1);
  grid->addWidget(new QLabel(Q("Толстые линии рисуются заданной  толщиной "), Panel), 2, 0, 1, 2);

  CheckBox1 = new QCheckBox(Q("Все линии одной толщины"), this);
  CheckBox1->setObjectName("CheckBox1");
  ComboBox3 = WidthBox(this, "ComboBox3", widths.One);
  ButtonOk = new QPushButton(Q(GetCommandText(1)), this);
  ButtonCancel = new QPushButton(Q(GetCommandText(2)), this);
  ButtonOk->setDefault(true);

  auto* lay = new QVBoxLayout(this);
  lay->addWidget(Panel);
  auto* one = new QHBoxLayout;
  one->addWidget(CheckBox1);
  one->addWidget(ComboBox3);
  lay->addLayout(one);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);
  lay->addLayout(buttons);

  for (QComboBox* b : {ComboBox1, ComboBox2, ComboBox3})
    new TDrvNumberKeys(b, false);
  connect(ButtonOk, &QPushButton::clicked, this, &TFormLinii::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &TFormLinii::reject);
  // The flag is set before toggled is connected, so FlagChanged is called once by hand to give the
  // boxes their first state.
  CheckBox1->setChecked(widths.OneWidth);
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { FlagChanged(); });
  FlagChanged();
  if (parent) move(parent->geometry().center() - rect().center());
}

void TFormLinii::FlagChanged() {
  const bool one = CheckBox1->isChecked();
  Panel->setEnabled(!one);
  ComboBox3->setEnabled(one);
}

bool TFormLinii::TakeBox(QComboBox* box, double& value) {
  if (CheckValue(box->currentText().toStdString(), value)) return true;
  box->setFocus();
  box->lineEdit()->selectAll();
  return false;
}

void TFormLinii::accept() {
  // The flag is taken only together with values that passed.
  TDrvLineWidthsMM w = FWidths;
  w.OneWidth = CheckBox1->isChecked();
  // Boxes out of force are not read, so bad text in them cannot block OK and their widths keep the
  // old values. A box that fails leaves the dialog open with FWidths untouched.
  if (w.OneWidth) {
    if (!TakeBox(ComboBox3, w.One)) return;
  } else {
    // A failing thick box ends the check, so the thin box cannot take the focus away from it.
    if (!TakeBox(ComboBox1, w.Thick) || !TakeBox(ComboBox2, w.Thin)) return;
  }
  FWidths = w;
  QDialog::accept();
}

bool ShowLinesDialog(QWidget* parent, TDrvLineWidthsMM& widths) {
  TFormLinii d(widths, parent);
  if (d.exec() != QDialog::Accepted) return false;
  widths = d.Widths();
  return true;
}

} // namespace orv::druvok
