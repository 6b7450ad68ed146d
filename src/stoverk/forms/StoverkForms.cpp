#include "stoverk/forms/StoverkForms.h"

#include <QApplication>

#include "base/forms/Localization.Forms.h"
#include "stoverk/forms/Un_DMBaseMat.Forms.h"

namespace stoverk {

void ConnectLibraryWindows() {
  static bool done = false;
  if (done || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  orv::RegisterQtForms();
  SetEventDispatcher(QueuedEventDispatcher());
  done = true;
}

} // namespace stoverk
