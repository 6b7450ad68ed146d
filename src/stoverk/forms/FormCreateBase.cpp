/*
 * Shows a progress window and a wait cursor while a materials base is created. ShowStep is the
 * callback: the first step builds the window, later ones update it, and a number of zero or less
 * removes it.
 */
#include "stoverk/forms/FormCreateBase.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>

#include "base/Localization.h"
#include "stoverk/Un_ExtEmptyBase.h"

namespace stoverk {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The window of the creation under way (none between creations).
QPointer<QProgressDialog>& Window() {
  // QPointer turns null if the dialog dies with its parent window, so ShowStep never uses a
  // deleted one.
  static QPointer<QProgressDialog> window;
  return window;
}

void ShowStep(const std::string& step, int32_t number, int32_t count) {
  QPointer<QProgressDialog>& w = Window();
  // The cursor is restored only with a live window, which pairs it with one override.
  if (number <= 0) {
    if (w) {
      w->hide();
      w->deleteLater();
      w = nullptr;
      QApplication::restoreOverrideCursor();
    }
    return;
  }
  if (!w) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    w = new QProgressDialog(QApplication::activeWindow());
    w->setObjectName("CreateBaseProgress");
    w->setWindowTitle(Q(orv::TranslateStr("Создание базы материалов")));
    w->setCancelButton(nullptr);
    w->setWindowModality(Qt::ApplicationModal);
    w->setMinimumDuration(0);
    w->setAutoClose(false);
    w->setAutoReset(false);
    w->setMinimumWidth(360);
  }
  // The bar counts finished steps: step 1 of 5 shows 0, step 5 shows 4.
  w->setRange(0, count);
  w->setValue(number - 1);
  w->setLabelText(Q(step));
  w->show();
  // The steps run on this thread: the window paints before the next one.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void RegisterCreateBaseProgress() {
  SetCreateBaseProgress(ShowStep);
}

} // namespace stoverk
