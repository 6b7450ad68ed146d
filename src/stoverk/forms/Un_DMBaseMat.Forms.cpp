/*
 * Posts tasks through Qt's event queue, so a task never runs inside the dispatching call, even on
 * the application's own thread.
 */
#include "stoverk/forms/Un_DMBaseMat.Forms.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace stoverk {

TEventDispatcher QueuedEventDispatcher() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return {};
  return [app](std::function<void()> task) {
    QMetaObject::invokeMethod(
        app, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
  };
}

} // namespace stoverk
