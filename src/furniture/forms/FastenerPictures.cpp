/*
 * Paints a small schematic picture for a fastener kind, chosen by exact, case-sensitive name. The
 * name is first looked up in the list of known names and yields a null pixmap when absent;
 * otherwise Draw picks its branch and puts shapes and dimension lines through TPen onto one
 * painter. Coordinates are fixed pixels in a 220 x 150 picture, and later shapes cover earlier
 * ones, so the order of calls within a branch matters.
 */
#include "furniture/forms/FastenerPictures.h"

#include <algorithm>

#include <QPainter>

namespace orv {

namespace {

constexpr int W = 220, H = 150;

// Each method sets the pen and, where it fills, the brush it needs, so no call depends on the
// colours left by the one before.
struct TPen {
  QPainter& P;
  void Panel(int x, int y, int w, int h) {
    P.setPen(QPen(Qt::black, 1));
    P.setBrush(QColor(0xE8, 0xD8, 0xB0));
    P.drawRect(x, y, w, h);
  }
  void Hole(int x, int y, int w, int h) {
    P.setPen(QPen(Qt::black, 1, Qt::DashLine));
    P.setBrush(Qt::white);
    P.drawRect(x, y, w, h);
  }
  void Part(int x, int y, int w, int h) {
    P.setPen(QPen(Qt::black, 1));
    P.setBrush(QColor(0xA0, 0xA8, 0xB8));
    P.drawRect(x, y, w, h);
  }
  void Circle(int cx, int cy, int r) {
    P.setPen(QPen(Qt::black, 1));
    P.setBrush(QColor(0xA0, 0xA8, 0xB8));
    P.drawEllipse(QPoint(cx, cy), r, r);
  }
  // A dimension line with its letter.
  void Size(int x1, int y1, int x2, int y2, const char* text) {
    P.setPen(QPen(QColor(0x20, 0x40, 0xC0), 1));
    P.drawLine(x1, y1, x2, y2);
    P.drawLine(x1 - 2, y1 - 2, x1 + 2, y1 + 2);
    P.drawLine(x2 - 2, y2 - 2, x2 + 2, y2 + 2);
    P.drawText(QPoint((x1 + x2) / 2 + 3, (y1 + y2) / 2 - 3), QString::fromLatin1(text));
  }
};

void DrawJoint(TPen& d) {
  d.Panel(20, 20, 24, 110);  // the first panel, seen edge-on
  d.Panel(44, 106, 160, 24); // the second, across its butt
}

void Draw(const std::string& name, TPen& d) {
  if (name == "SCREW") {
    DrawJoint(d);
    d.Hole(20, 112, 24, 8);
    d.Hole(44, 114, 110, 4);
    d.Size(20, 140, 154, 140, "H");
    d.Size(10, 112, 10, 120, "D1");
    d.Size(160, 114, 160, 118, "D2");
  } else if (name == "MINIFIX" || name == "DBLMINIFIX") {
    DrawJoint(d);
    d.Circle(110, 118, 10);
    // Drawn after the circle, so its white strip crosses the middle of it.
    d.Hole(20, 114, 100, 6);
    d.Size(44, 96, 110, 96, "X");
    d.Size(110, 100, 110, 136, "D");
    d.Size(20, 140, 120, 140, name == "MINIFIX" ? "H1" : "H");
    if (name == "DBLMINIFIX") d.Circle(160, 118, 10);
  } else if (name == "PIN") {
    DrawJoint(d);
    d.Hole(24, 112, 60, 8);
    d.Part(10, 113, 70, 6);
    d.Size(10, 140, 80, 140, "H");
    d.Size(10, 100, 44, 100, "H1");
  } else if (name == "HINGE" || name == "HINGE180") {
    d.Panel(20, 90, 180, 24);
    d.Hole(40, 90, 40, 14);
    d.Part(80, 60, 100, 30);
    d.Size(40, 80, 80, 80, "D");
    d.Size(30, 90, 30, 104, "H");
    d.Size(80, 130, 180, 130, "X1");
    if (name == "HINGE180") d.Panel(20, 30, 180, 24);
  } else if (name == "LCORNER") {
    d.Part(40, 40, 12, 90);
    d.Part(40, 118, 140, 12);
    d.Circle(46, 70, 4);
    d.Circle(120, 124, 4);
    // Both lines measure from (46, 124), where the centre lines of the two plates meet: x1 up to
    // the hole at y = 70, x2 along to the hole at x = 120.
    d.Size(60, 70, 60, 124, "x1");
    d.Size(46, 140, 120, 140, "x2");
  } else if (name == "SHELFPIN") {
    d.Panel(20, 20, 24, 110);
    d.Hole(20, 70, 14, 8);
    d.Part(10, 71, 40, 6);
    d.Size(52, 20, 52, 74, "Y");
    d.Size(20, 60, 34, 60, "H");
  } else if (name == "HOLE" || name == "BLINDHOLE") {
    d.Panel(20, 60, 180, 40);
    // The panel is 40 high: a depth of 40 goes right through it, 24 leaves 16 of material.
    d.Hole(90, 60, 30, name == "HOLE" ? 40 : 24);
    d.Size(90, 50, 120, 50, "D");
    if (name == "BLINDHOLE") d.Size(130, 60, 130, 84, "H");
  } else if (name == "KNOBHANDLE") {
    d.Panel(20, 100, 180, 24);
    d.Circle(110, 60, 26);
    d.Part(104, 86, 12, 14);
    // Spans the circle exactly: 110 - 26 = 84 to 110 + 26 = 136.
    d.Size(84, 24, 136, 24, "D");
    d.Size(104, 134, 116, 134, "D1");
  } else if (name == "CABINETHANDLE") {
    d.Panel(20, 100, 180, 24);
    d.Part(50, 50, 120, 12);
    d.Part(50, 62, 10, 38);
    d.Part(160, 62, 10, 38);
    d.Size(55, 136, 165, 136, "A");
    d.Size(50, 40, 170, 40, "D");
  }
}

} // namespace

// Keep this list in step with the branches of Draw: a name only here gives a blank white picture,
// a name only there is never drawn.
const std::vector<std::string>& FastenerKindPictureNames() {
  static const std::vector<std::string> names{"SCREW",     "MINIFIX",    "PIN",        "HINGE",
                                              "HINGE180",  "LCORNER",    "SHELFPIN",   "HOLE",
                                              "BLINDHOLE", "DBLMINIFIX", "KNOBHANDLE", "CABINETHANDLE"};
  return names;
}

QPixmap FastenerKindPicture(const std::string& name) {
  const auto& names = FastenerKindPictureNames();
  if (std::find(names.begin(), names.end(), name) == names.end()) return {};
  QPixmap pixmap(W, H);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  TPen d{p};
  Draw(name, d);
  return pixmap;
}

} // namespace orv
