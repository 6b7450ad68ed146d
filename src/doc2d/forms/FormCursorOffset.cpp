/*
 * Runs a modal dialog with two formula fields and returns the two evaluated numbers. Enter in a
 * field is caught by the event filter, which either accepts or moves the focus on. Accepting, by
 * key or by button, ends in done, where the rules object evaluates the texts and can refuse to
 * close the form. The two input functions differ in the polar flag alone and share one helper that
 * runs the form.
 */
#include "doc2d/forms/FormCursorOffset.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Localization.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}

bool IsEnter(const QKeyEvent* k) {
  return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

} // namespace

TFormCursorOffset::TFormCursorOffset(bool polar, QWidget* parent) : QDialog(parent), FRules(polar) {
  setWindowTitle(Tr("Введите значение или формулу"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  FLabel1 = new QLabel(QString::fromStdString(FRules.FirstLabel()), this);
  FLabel2 = new QLabel(QString::fromStdString(FRules.SecondLabel()), this);
  FEditDx = new QLineEdit(QStringLiteral("0"), this);
  FEditDy = new QLineEdit(QStringLiteral("0"), this);
  FEditDx->setObjectName(QStringLiteral("EditDx"));
  FEditDy->setObjectName(QStringLiteral("EditDy"));
  auto* hint = new QLabel(Tr("Новая точка рассчитывается относительно текущего положения курсора"), this);
  hint->setAlignment(Qt::AlignCenter);
  hint->setWordWrap(true);
  FButtonOk = new QPushButton(Tr("ОК"), this);
  FButtonCancel = new QPushButton(Tr("Отмена"), this);
  // Enter belongs to the fields, not to a default button.
  FButtonOk->setAutoDefault(false);
  FButtonCancel->setAutoDefault(false);
  connect(FButtonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* grid = new QGridLayout;
  grid->addWidget(FLabel1, 0, 0);
  grid->addWidget(FEditDx, 0, 1);
  grid->addWidget(FLabel2, 1, 0);
  grid->addWidget(FEditDy, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FButtonOk);
  buttons->addWidget(FButtonCancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(grid);
  main->addWidget(hint);
  main->addLayout(buttons);

  // As event filter the form gets key presses before the line edits do; its own keyPressEvent
  // would see just the keys the fields pass on.
  FEditDx->installEventFilter(this);
  FEditDy->installEventFilter(this);
  FEditDx->setFocus();
}

bool TFormCursorOffset::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && (watched == FEditDx || watched == FEditDy)) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (IsEnter(k)) {
      // The form sees the key first: Ctrl+Enter confirms from either field.
      if (k->modifiers() == Qt::ControlModifier ||
          TCursorOffsetRules::Enter(watched == FEditDx
                                        ? TCursorOffsetRules::TField::Dx
                                        : TCursorOffsetRules::TField::Dy) == TCursorOffsetRules::TEnterResult::Confirm)
        accept();
      else
        FEditDy->setFocus();
      // The key is used up here, so neither the field nor the dialog handles the same Enter a
      // second time.
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

// Covers Ctrl+Enter while the focus is outside the two fields, for instance on a button, where the
// filter does not run.
void TFormCursorOffset::keyPressEvent(QKeyEvent* e) {
  if (IsEnter(e) && e->modifiers() == Qt::ControlModifier) {
    accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TFormCursorOffset::done(int r) {
  if (r == QDialog::Accepted) {
    TCursorOffsetRules::TField focus = TCursorOffsetRules::TField::Dx;
    // Evaluate names the failing field through focus. Returning without QDialog::done keeps exec
    // running, so the text can be corrected. Cancel arrives as Rejected and skips the evaluation,
    // so bad text cannot block it.
    if (!FRules.Evaluate(FEditDx->text().toStdString(), FEditDy->text().toStdString(), focus)) {
      (focus == TCursorOffsetRules::TField::Dx ? FEditDx : FEditDy)->setFocus();
      return;
    }
  }
  QDialog::done(r);
}

namespace {

bool RunOffsetDialog(bool polar, double& first, double& second) {
  TFormCursorOffset form(polar, QApplication::activeWindow());
  const bool ok = form.exec() == QDialog::Accepted;
  // The outputs are written after OK alone; a cancelled dialog leaves the caller's values as they
  // were.
  if (ok) {
    first = form.Rules().ResultFirst();
    second = form.Rules().ResultSecond();
  }
  form.hide();
  return ok;
}

} // namespace

bool InputCursorOffset(double& dx, double& dy) {
  return RunOffsetDialog(false, dx, dy);
}

// No angle conversion takes place here: ResultSecond is passed on just as the rules give it.
bool InputPolarOffset(double& length, double& angle) {
  return RunOffsetDialog(true, length, angle);
}

} // namespace orv
