// Draws the pictures of the drawing-creation dialogs into a folder: the
// eight bases of hole dimensions "DrawingBase1".."DrawingBase8" (a panel in
// oblique view with the base corner marked) and the grid tick boxes "GH1"
// (ticked) and "GH2" (empty), 14 x 14 on a transparent background, with the
// resource list "DrawingsPictures.qrc" that binds them under ":/<name>".
//   make_drawing_pictures <output folder>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int kBaseSize = 48;
constexpr int kBoxSize = 14;

// Base n (0..7) in the order of the base buttons: back bottom left, back
// bottom right, back top left, back top right, then the same at the front.
void DrawBase(QPainter& p, int n) {
  const bool front = n >= 4, top = (n & 2) != 0, right = (n & 1) != 0;
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(0, 0, kBaseSize, kBaseSize, Qt::white);
  // The panel: its front face and, shifted up and right, its back face.
  const QRectF face(6, 16, 30, 26);
  const QPointF depth(8, -8);
  const QRectF back = face.translated(depth);
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(QColor(215, 195, 150));
  QPainterPath side;
  side.moveTo(face.topLeft());
  side.lineTo(back.topLeft());
  side.lineTo(back.topRight());
  side.lineTo(back.bottomRight());
  side.lineTo(face.bottomRight());
  side.lineTo(face.topRight());
  side.closeSubpath();
  p.drawPath(side);
  p.drawLine(face.topRight(), back.topRight());
  p.setBrush(QColor(235, 220, 185));
  p.drawRect(face);
  // The hidden edges of the back face.
  p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
  p.drawLine(back.bottomLeft(), back.topLeft());
  p.drawLine(back.bottomLeft(), back.bottomRight());
  p.drawLine(back.bottomLeft(), face.bottomLeft());
  // The base corner with the two dimension directions from it.
  const QRectF& r = front ? face : back;
  const QPointF corner(right ? r.right() : r.left(), top ? r.top() : r.bottom());
  const double dx = right ? -9 : 9, dy = top ? 9 : -9;
  p.setPen(QPen(QColor(200, 20, 20), 2));
  p.drawLine(corner, corner + QPointF(dx, 0));
  p.drawLine(corner, corner + QPointF(0, dy));
  p.setBrush(QColor(200, 20, 20));
  p.setPen(Qt::NoPen);
  p.drawEllipse(corner, 3, 3);
}

void DrawBox(QPainter& p, bool ticked) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(80, 80, 80), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(0.5, 0.5, kBoxSize - 1, kBoxSize - 1));
  if (!ticked) return;
  p.setPen(QPen(QColor(0, 0, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QPainterPath tick;
  tick.moveTo(3, 7);
  tick.lineTo(6, 10);
  tick.lineTo(11, 3.5);
  p.drawPath(tick);
}

bool Save(const QImage& img, const QString& dir, const QString& name, QTextStream& list) {
  if (!img.save(dir + name + ".png", "PNG")) return false;
  list << "<file alias=\"" << name << "\">" << name << ".png</file>\n";
  return true;
}

} // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_drawing_pictures <output folder>\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]) + "/";
  QFile qrc(dir + "DrawingsPictures.qrc");
  if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  QTextStream list(&qrc);
  list << "<RCC><qresource prefix=\"/\">\n";
  for (int n = 0; n < 8; ++n) {
    QImage img(kBaseSize, kBaseSize, QImage::Format_ARGB32);
    {
      QPainter p(&img);
      DrawBase(p, n);
    }
    if (!Save(img, dir, "DrawingBase" + QString::number(n + 1), list)) return 1;
  }
  for (int ticked = 1; ticked >= 0; --ticked) {
    QImage img(kBoxSize, kBoxSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
      QPainter p(&img);
      DrawBox(p, ticked != 0);
    }
    if (!Save(img, dir, ticked ? "GH1" : "GH2", list)) return 1;
  }
  list << "</qresource></RCC>\n";
  return 0;
}
