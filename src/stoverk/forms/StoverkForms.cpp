#include "stoverk/forms/StoverkForms.h"

#include <QApplication>

#include "base/forms/Localization.Forms.h"

namespace stoverk {

void ConnectLibraryWindows() {
  static bool done = false;
  if (done || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  orv::RegisterQtForms();
  done = true;
}

} // namespace stoverk
