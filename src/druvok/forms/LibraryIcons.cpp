/*
 * Paints the small tree images in code and caches them as icons. LibraryTreeIcon brings the index
 * into range and calls MakeIcon on the first request for each image. QPixmap needs a running GUI
 * application, so the first call has to come after the application object is created.
 */
#include "druvok/forms/LibraryIcons.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace orv::druvok {

namespace {

// Drawn once, so that every window shows the same images on every platform.
QPixmap MakeIcon(int index) {
  QPixmap pm(20, 20);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, false);
  auto page = [&](QColor fill, QColor mark) {
    p.setPen(QColor(64, 64, 64));
    p.setBrush(fill);
    // An outline one pixel wide reaches one pixel beyond the given size: this covers 4 to 16
    // across and 2 to 18 down, within the 20 × 20 image.
    p.drawRect(4, 2, 12, 16);
    p.setPen(mark);
    for (int y = 6; y <= 14; y += 4)
      p.drawLine(6, y, 13, y);
  };
  auto folder = [&](bool open) {
    p.setPen(QColor(128, 96, 0));
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(2, 5, 16, 11);
    p.drawRect(2, 3, 6, 2);
    if (open) {
      p.setBrush(QColor(255, 230, 140));
      p.drawPolygon(QPolygon({QPoint(5, 9), QPoint(19, 9), QPoint(16, 16), QPoint(2, 16)}));
    }
  };
  switch (index) {
  case 0:
    p.setPen(QColor(32, 32, 96));
    p.setBrush(QColor(90, 110, 200));
    p.drawRect(3, 2, 14, 16);
    p.setBrush(QColor(230, 230, 250));
    p.drawRect(6, 5, 8, 4);
    break;
  case 1: folder(false); break;
  case 2: page(Qt::white, QColor(0, 0, 160)); break;
  case 3: page(QColor(255, 255, 220), QColor(160, 0, 0)); break;
  case 4: folder(true); break;
  case 5:
  case 6:
  case 7: {
    const std::array<QColor, 3> c = {QColor(60, 150, 60), QColor(60, 130, 170), QColor(150, 90, 170)};
    p.setPen(QColor(40, 40, 40));
    // Images 5 to 7 share one box shape and differ by colour; index - 5 gives 0 to 2.
    p.setBrush(c[static_cast<size_t>(index - 5)]);
    p.drawPolygon(
        QPolygon({QPoint(10, 2), QPoint(18, 6), QPoint(18, 15), QPoint(10, 19), QPoint(2, 15), QPoint(2, 6)}));
    p.drawLine(10, 10, 10, 19);
    p.drawLine(2, 6, 10, 10);
    p.drawLine(18, 6, 10, 10);
    break;
  }
  default: page(QColor(230, 230, 230), QColor(128, 128, 128)); break;
  }
  return pm;
}

} // namespace

QIcon LibraryTreeIcon(int index) {
  static std::array<QIcon, 9> icons;
  // An index outside 0 to 8 gets the general file image, so -1 and 12 both become 8.
  if (index < 0 || index > 8) index = 8;
  QIcon& icon = icons[static_cast<size_t>(index)];
  if (icon.isNull()) icon = QIcon(MakeIcon(index));
  return icon;
}

} // namespace orv::druvok
