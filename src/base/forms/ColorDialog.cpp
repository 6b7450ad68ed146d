#include "base/forms/ColorDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QPointer>

namespace orv {

QColorDialog* SharedColorDialog() {
  static QPointer<QColorDialog> dialog;
  if (!dialog) {
    dialog = new QColorDialog();
    // It goes with the application.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog.data(), &QObject::deleteLater);
  }
  return dialog.data();
}

bool ExecuteColorDialog(uint32_t& color) {
  QColorDialog* dlg = SharedColorDialog();
  dlg->setCurrentColor(QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                              static_cast<int>((color >> 16) & 0xFF)));
  if (dlg->exec() != QDialog::Accepted) return false;
  const QColor c = dlg->currentColor();
  color = static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
          (static_cast<uint32_t>(c.blue()) << 16);
  return true;
}

} // namespace orv
