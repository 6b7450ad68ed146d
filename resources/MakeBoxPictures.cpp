// Draws the pictures of the drawer parameter pages into a folder: one file
// per name of the picture table (SVG or PNG as the table says), each a
// labelled schematic of the part with the size its field sets, and the
// resource list "TessalornRes.qrc" that binds them under ":/Boxes/<name>".
//   make_box_pictures <output folder>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "boxes/Boxes.Pictures.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 140;

// A stable variation of the drawing per name so that pictures differ.
unsigned Hash(const char* s) {
  unsigned h = 2166136261u;
  for (; *s; ++s)
    h = (h ^ static_cast<unsigned char>(*s)) * 16777619u;
  return h;
}

void Arrow(QPainter& p, QPointF from, QPointF to) {
  p.drawLine(from, to);
  QPointF d = to - from;
  double len = std::max(1.0, std::hypot(d.x(), d.y()));
  QPointF u = d / len, n(-u.y(), u.x());
  for (QPointF tip : {to, from}) {
    QPointF dir = tip == to ? u : -u;
    QPointF nn = tip == to ? n : -n;
    p.drawLine(tip, tip - dir * 6 + nn * 3);
    p.drawLine(tip, tip - dir * 6 - nn * 3);
  }
}

void Draw(QPainter& p, const orv::TBoxPictureName& pic) {
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(0, 0, kWidth, kHeight, Qt::white);
  unsigned h = Hash(pic.Name);
  // The part: a panel outline with a second panel across it.
  QRectF part(30 + h % 20, 22 + (h >> 5) % 10, 110 + (h >> 9) % 30, 60 + (h >> 14) % 15);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(230, 215, 180));
  p.drawRect(part);
  p.setBrush(QColor(200, 180, 140));
  double t = 8;
  if (h & 1)
    p.drawRect(QRectF(part.left(), part.bottom() - t, part.width(), t));
  else
    p.drawRect(QRectF(part.left(), part.top(), t, part.height()));
  // The size of the field: a dimension line along one side.
  p.setPen(QPen(Qt::blue, 1));
  QFont f = p.font();
  f.setPixelSize(13);
  f.setBold(true);
  p.setFont(f);
  if (h & 2) {
    double y = part.bottom() + 12;
    Arrow(p, {part.left(), y}, {part.right(), y});
    p.drawText(QRectF(part.left(), y - 16, part.width(), 14), Qt::AlignCenter, QString::fromUtf8(pic.Size));
  } else {
    double x = part.right() + 12;
    Arrow(p, {x, part.top()}, {x, part.bottom()});
    p.drawText(QRectF(x + 3, part.center().y() - 8, 40, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8(pic.Size));
  }
  // The caption.
  p.setPen(Qt::black);
  f.setPixelSize(10);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRectF(4, kHeight - 30, kWidth - 8, 28), Qt::AlignCenter | Qt::TextWordWrap, QString::fromUtf8(pic.Part));
}

} // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_box_pictures <output folder>\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]) + "/";
  QFile qrc(dir + "TessalornRes.qrc");
  if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  QTextStream list(&qrc);
  list << "<RCC><qresource prefix=\"/Boxes\">\n";
  for (const orv::TBoxPictureName& pic : orv::kBoxPictures) {
    const bool svg = pic.Format == orv::TBoxPictureFormat::Svg;
    const QString file = QString::fromLatin1(pic.Name) + (svg ? ".svg" : ".png");
    if (svg) {
      QSvgGenerator gen;
      gen.setFileName(dir + file);
      gen.setSize(QSize(kWidth, kHeight));
      gen.setViewBox(QRect(0, 0, kWidth, kHeight));
      gen.setTitle(QString::fromLatin1(pic.Name));
      QPainter p(&gen);
      Draw(p, pic);
    } else {
      QImage img(kWidth, kHeight, QImage::Format_RGB32);
      {
        QPainter p(&img);
        Draw(p, pic);
      }
      if (!img.save(dir + file, "PNG")) return 1;
    }
    list << "<file alias=\"" << pic.Name << "\">" << file << "</file>\n";
  }
  list << "</qresource></RCC>\n";
  return 0;
}
