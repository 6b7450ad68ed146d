// The leave handlers of a window's text fields (connected to
// editingFinished) run whenever a field loses the focus, and a window that
// is destroyed while shown loses it only in QWidget's own destructor, after
// the derived window's members are gone. A window whose handlers reach its
// members calls MuteFieldSignals from its destructor: no handler runs on
// what is left of it.
#pragma once

#include <QLineEdit>
#include <QWidget>

namespace orv {

inline void MuteFieldSignals(QWidget* window) {
  for (QLineEdit* e : window->findChildren<QLineEdit*>())
    e->blockSignals(true);
}

} // namespace orv
