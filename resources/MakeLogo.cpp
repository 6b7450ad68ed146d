// Draws the two pictures of Tessalorn8 as JPEG files: the splash picture
// (424 x 254) and the about-box band (424 x 82). Run by the build:
//   make_logo <splash.jpg> <about.jpg>
#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// A cabinet of drawers seen from the front, drawn in the rectangle.
void DrawDrawers(QPainter& p, const QRectF& r, int count) {
  p.setPen(QPen(QColor(60, 40, 20), 2));
  p.setBrush(QColor(196, 150, 98));
  p.drawRect(r);
  const double gap = r.height() * 0.04;
  const double h = (r.height() - gap * (count + 1)) / count;
  for (int i = 0; i < count; ++i) {
    QRectF f(r.left() + gap, r.top() + gap + i * (h + gap), r.width() - 2 * gap, h);
    QLinearGradient g(f.topLeft(), f.bottomLeft());
    g.setColorAt(0, QColor(222, 184, 135));
    g.setColorAt(1, QColor(170, 120, 70));
    p.setBrush(g);
    p.drawRect(f);
    p.setBrush(QColor(70, 70, 80));
    const double hw = f.width() * 0.3, hh = std::max(3.0, f.height() * 0.12);
    p.drawRoundedRect(QRectF(f.center().x() - hw / 2, f.center().y() - hh / 2, hw, hh), 2, 2);
  }
}

QImage Background(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, w, h);
  g.setColorAt(0, QColor(24, 52, 94));
  g.setColorAt(1, QColor(70, 120, 170));
  p.fillRect(img.rect(), g);
  p.setPen(QPen(QColor(255, 255, 255, 40), 1));
  for (int x = -h; x < w; x += 16)
    p.drawLine(x, h, x + h, 0);
  return img;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_logo SPLASH.jpg ABOUT.jpg\n");
    return 2;
  }
  QImage splash = Background(424, 254);
  {
    QPainter p(&splash);
    p.setRenderHint(QPainter::Antialiasing);
    DrawDrawers(p, QRectF(250, 40, 130, 170), 4);
    p.setBrush(QColor(255, 255, 255, 200));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(40, 100, 170, 8));
    p.drawRect(QRectF(40, 120, 120, 8));
  }
  QImage about = Background(424, 82);
  {
    QPainter p(&about);
    p.setRenderHint(QPainter::Antialiasing);
    DrawDrawers(p, QRectF(20, 8, 52, 66), 3);
  }
  if (!splash.save(QString::fromLocal8Bit(argv[1]), "JPG", 90) ||
      !about.save(QString::fromLocal8Bit(argv[2]), "JPG", 90)) {
    std::fprintf(stderr, "make_logo: can not write the JPEG files\n");
    return 1;
  }
  return 0;
}
