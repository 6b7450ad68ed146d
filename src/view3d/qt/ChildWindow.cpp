/*
 * Wraps the document widget in an MDI sub-window and passes that sub-window's activations and
 * caption changes on to the document object.
 */
#include "view3d/qt/ChildWindow.h"

#include <QString>

namespace orv {

TChildWindow::TChildWindow(TCustomChild* child, QWidget* parent) : QWidget(parent), FChild(child) {}

QMdiSubWindow* TChildWindow::Show(QMdiArea* area) {
  area->setUpdatesEnabled(false);
  FSub = area->addSubWindow(this);
  FSub->setWindowTitle(QString::fromStdString(FChild->Caption()));
  // The area signals each activation, with null when none is active, so other sub-windows are
  // filtered out.
  QObject::connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
    if (w && w == FSub) FChild->MdiActivated();
  });
  FSub->show();
  area->setUpdatesEnabled(true);
  area->update();
  return FSub;
}

void TChildWindow::SetCaption(const std::string& caption) {
  FChild->SetCaption(caption);
  if (FSub) FSub->setWindowTitle(QString::fromStdString(caption));
}

} // namespace orv
