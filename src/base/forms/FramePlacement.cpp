#include "base/forms/FramePlacement.h"

#include <QWidget>

namespace orv {

TFormPlacement FrameBounds(const QWidget& form) {
  TFormPlacement placement;
  placement.Left = form.x();
  placement.Top = form.y();
  placement.Width = form.width();
  placement.Height = form.height();
  return placement;
}

void SaveFramePlacement(const QWidget& form, TXmlNode node) {
  if (!node) return;
  TFormPlacement placement = FrameBounds(form);
  placement.WindowState = form.isMaximized()   ? TWindowState::wsMaximized
                          : form.isMinimized() ? TWindowState::wsMinimized
                                               : TWindowState::wsNormal;
  SaveFormPosition(placement, node);
}

void LoadFramePlacement(QWidget& form, TXmlNode node) {
  if (!node) return;
  TFormPlacement placement = FrameBounds(form);
  LoadFormPosition(placement, node);
  if (placement.WindowState == TWindowState::wsNormal)
    form.setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
  else if (placement.WindowState == TWindowState::wsMaximized)
    form.setWindowState(Qt::WindowMaximized);
}

} // namespace orv
