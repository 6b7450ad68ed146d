/*
 * Turns a labour figure and an order count into working days and shows them in read-only fields.
 * Three editable boxes supply the workers and hours as text, and each text change runs
 * CalcWorkDuration again. An event filter replaces unusable text when a box is left and makes
 * Enter walk through the boxes to the button. The window receives plain values and returns nothing
 * to its caller.
 */
#include "estimate/forms/FrmPriceLabour.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "estimate/Un_CorMatFile.h"

namespace estimate {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}

QLineEdit* ReadOnly(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  return e;
}

// An editable box that also takes numbers outside its list; current is an index, not a value.
// setEditable comes first because the validator needs the line edit it creates. The pattern admits
// digits but also empty text and zero, which IsWhole has to catch later. NoInsert keeps typed
// numbers from being added to the list.
QComboBox* Choice(QWidget* parent, const QStringList& items, int current) {
  auto* c = new QComboBox(parent);
  c->setEditable(true);
  c->addItems(items);
  c->setCurrentIndex(current);
  c->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), c));
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

// True for a positive int only: "12" passes, "0" converts but fails the comparison, and "" or
// "99999999999" fail the conversion.
bool IsWhole(const QString& text) {
  bool ok = false;
  const int v = text.toInt(&ok);
  return ok && v > 0;
}

} // namespace

TFrmPriceLabour::TFrmPriceLabour(double labour, int orderCount, QWidget* parent)
    : QDialog(parent), FLabour(labour), FOrderCount(orderCount) {
  setWindowTitle(Tr("Расчет времени выполнения"));
  auto* layout = new QVBoxLayout(this);

  auto* labourBox = new QGroupBox(Tr("Трудоемкость работ (нормо-час)"), this);
  auto* labourForm = new QFormLayout(labourBox);
  FByProduct = ReadOnly(labourBox);
  FByOrder = ReadOnly(labourBox);
  labourForm->addRow(Tr("По изделию"), FByProduct);
  labourForm->addRow(Tr("По заказу"), FByOrder);
  layout->addWidget(labourBox);

  QStringList workers;
  for (int i = 1; i <= 20; ++i)
    workers << QString::number(i);
  auto* choices = new QFormLayout;
  FMin = Choice(this, workers, 0);
  FMax = Choice(this, workers, 0);
  // Index 1 selects "8" at the start, whereas the fallback for unusable text is index 0, "7".
  FHours = Choice(this, {"7", "8", "9", "10", "12", "16"}, 1);
  choices->addRow(Tr("Минимальное количество рабочих"), FMin);
  choices->addRow(Tr("Максимальное количество рабочих"), FMax);
  choices->addRow(Tr("Продолжительность рабочего дня"), FHours);
  layout->addLayout(choices);

  auto* productBox = new QGroupBox(Tr("Срок выполнения изделия (дней)"), this);
  auto* productForm = new QFormLayout(productBox);
  FProductMax = ReadOnly(productBox);
  FProductMin = ReadOnly(productBox);
  productForm->addRow(Tr("Максимум"), FProductMax);
  productForm->addRow(Tr("Минимум"), FProductMin);
  layout->addWidget(productBox);
  auto* orderBox = new QGroupBox(Tr("Срок выполнения заказа (дней)"), this);
  auto* orderForm = new QFormLayout(orderBox);
  FOrderMax = ReadOnly(orderBox);
  FOrderMin = ReadOnly(orderBox);
  orderForm->addRow(Tr("Максимум"), FOrderMax);
  orderForm->addRow(Tr("Минимум"), FOrderMin);
  layout->addWidget(orderBox);

  FOk = new QPushButton("OK", this);
  // Both are switched off so that Enter in a box does not press this button and close the dialog.
  FOk->setDefault(false);
  FOk->setAutoDefault(false);
  layout->addWidget(FOk);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);

  // Connected only now, when the result fields exist, because Recalculate writes to them. The
  // filter sits on the box and on its line edit, since focus and key events of an editable box can
  // arrive at either.
  for (QComboBox* c : {FMin, FMax, FHours}) {
    connect(c, &QComboBox::currentTextChanged, this, [this] { Recalculate(); });
    c->installEventFilter(this);
    if (c->lineEdit()) c->lineEdit()->installEventFilter(this);
  }
  // The starting choices were set before the connections, so no signal has filled the figures yet.
  Recalculate();
}

// Runs while the user is still typing, so CalcWorkDuration also receives empty or half-typed text.
void TFrmPriceLabour::Recalculate() {
  const TWorkDuration d = CalcWorkDuration(FLabour, FOrderCount, FMin->currentText().toStdString(),
                                           FMax->currentText().toStdString(), FHours->currentText().toStdString());
  FByProduct->setText(QString::fromStdString(d.ByProduct));
  FByOrder->setText(QString::fromStdString(d.ByOrder));
  FProductMax->setText(QString::fromStdString(d.ProductMax));
  FProductMin->setText(QString::fromStdString(d.ProductMin));
  FOrderMax->setText(QString::fromStdString(d.OrderMax));
  FOrderMin->setText(QString::fromStdString(d.OrderMin));
}

bool TFrmPriceLabour::eventFilter(QObject* watched, QEvent* event) {
  QComboBox* box = nullptr;
  // Traces the event's receiver back to its box; box stays null for other objects, which go
  // straight to the default handling.
  for (QComboBox* c : {FMin, FMax, FHours})
    if (watched == c || watched == c->lineEdit()) box = c;
  // This branch does not return, so the widget still receives its own focus event and can finish
  // its handling.
  if (box && event->type() == QEvent::FocusOut) {
    if (!IsWhole(box->currentText())) box->setCurrentIndex(0);
    Recalculate();
  }
  if (box && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (!IsWhole(box->currentText())) box->setCurrentIndex(0);
      Recalculate();
      // The casts give the conditional one common type, as the boxes and the button are different
      // classes. Moving the focus also sends the old box a FocusOut, which repeats the check above
      // on text already corrected.
      QWidget* next = box == FMin   ? static_cast<QWidget*>(FMax)
                      : box == FMax ? static_cast<QWidget*>(FHours)
                                    : static_cast<QWidget*>(FOk);
      next->setFocus();
      // Consumes the key, so neither the box nor the dialog acts on Enter as well.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ShowPriceLabour(double labour, int orderCount, QWidget* parent) {
  TFrmPriceLabour form(labour, orderCount, parent);
  form.exec();
}

} // namespace estimate
