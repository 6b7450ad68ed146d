/*
 * Paints the viewer's toolbar pictures with QPainter instead of loading images. A table pairs
 * names with drawing functions; ViewerIcon looks the name up, runs the function on a transparent
 * pixmap and wraps the result in an icon. The view and render pictures mostly call Cube with
 * different flags, so a change there shows in many of them. Nothing is cached: a found name is
 * painted anew at each call, and since QPixmap is used, the GUI application object must exist by
 * then.
 */
#include "quelvin/forms/ViewerIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

#include <functional>
#include <map>

namespace orv::quelvin {

namespace {

// The painters below use literal coordinates made for a 24 by 24 field. Changing Size alone would
// crop the pictures or leave a margin, not scale them.
constexpr int Size = 24;
const QColor Ink(40, 40, 40);
const QColor Face(120, 160, 220);
const QColor Wood(205, 170, 120);

// A cube in a cabinet projection: front square and the top and right faces.
void Cube(QPainter& p, bool shaded, bool lines, bool hidden, int highlight = -1) {
  // Corners run clockwise from the top left. The back square is the front one moved by (5, -5), so
  // f[0] (4, 9) becomes b[0] (9, 4), and equal indices are the two ends of one slanting edge.
  const QPointF f[4] = {{4, 9}, {15, 9}, {15, 20}, {4, 20}};
  const QPointF b[4] = {{9, 4}, {20, 4}, {20, 15}, {9, 15}};
  const QPolygonF front({f[0], f[1], f[2], f[3]});
  const QPolygonF top({f[0], b[0], b[1], f[1]});
  const QPolygonF right({f[1], b[1], b[2], f[2]});
  if (shaded) {
    p.setPen(Qt::NoPen);
    p.setBrush(Wood);
    p.drawPolygon(front);
    p.setBrush(Wood.lighter(120));
    p.drawPolygon(top);
    p.setBrush(Wood.darker(120));
    p.drawPolygon(right);
  }
  // -1 tints nothing, 0 is the front, 1 the top and a larger value the right face. The tint
  // follows the shading and precedes the lines, so it covers the wood colour but not the outline.
  if (highlight >= 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(Face);
    p.drawPolygon(highlight == 0 ? front : highlight == 1 ? top : right);
  }
  // b[3] (9, 15) is the one corner behind all three visible faces, so the three edges that meet
  // there are exactly the hidden ones.
  if (hidden) {
    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    p.drawLine(b[3], b[0]);
    p.drawLine(b[3], b[2]);
    p.drawLine(b[3], f[3]);
  }
  // An unshaded cube is outlined even when lines is false, or it could come out blank. The brush
  // is switched off first because drawPolygon would otherwise fill the faces again and cover the
  // shading.
  if (lines || !shaded) {
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(front);
    p.drawPolygon(top);
    p.drawPolygon(right);
  }
}

using TPainter = std::function<void(QPainter&)>;

// The table is built at the first call and then shared, so references into it stay valid. Keys are
// matched exactly, including case.
const std::map<std::string, TPainter>& Painters() {
  static const std::map<std::string, TPainter> painters = {
      {"aOpen",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.2));
         p.setBrush(QColor(240, 200, 90));
         p.drawPolygon(QPolygonF({{2, 6}, {9, 6}, {11, 8}, {21, 8}, {21, 20}, {2, 20}}));
         p.setBrush(QColor(250, 220, 120));
         p.drawPolygon(QPolygonF({{5, 11}, {23, 11}, {20, 20}, {2, 20}}));
       }},
      {"aSave",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.2));
         p.setBrush(Face);
         p.drawRect(QRectF(3, 3, 18, 18));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(7, 3, 10, 7));
         p.setBrush(QColor(60, 60, 60));
         p.drawRect(QRectF(7, 14, 10, 7));
       }},
      {"aPrint",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.2));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(7, 3, 10, 7));
         p.setBrush(QColor(170, 170, 170));
         p.drawRect(QRectF(3, 10, 18, 8));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(7, 15, 10, 6));
       }},
      {"aViewAll",
       [](QPainter& p) {
         Cube(p, true, true, false);
         p.setPen(QPen(QColor(200, 40, 40), 1.5));
         for (const QPointF& c : {QPointF(1, 1), QPointF(23, 1), QPointF(23, 23), QPointF(1, 23)}) {
           // The signs turn both strokes of a bracket inwards: the corner (23, 1) gives sx = -1
           // and sy = 1, so its strokes end at (18, 1) and (23, 6).
           const double sx = c.x() < 12 ? 1 : -1, sy = c.y() < 12 ? 1 : -1;
           p.drawLine(c, c + QPointF(5 * sx, 0));
           p.drawLine(c, c + QPointF(0, 5 * sy));
         }
       }},
      {"aViewFront", [](QPainter& p) { Cube(p, false, true, false, 0); }},
      {"aViewTop", [](QPainter& p) { Cube(p, false, true, false, 1); }},
      {"aViewLeft",
       [](QPainter& p) {
         // Mirrors the picture, x becoming 24 - x: the right face between x = 15 and 20 lands
         // between 4 and 9 and so appears on the left. The shift must come before the scale, or
         // the cube would fall outside the pixmap.
         p.translate(Size, 0);
         p.scale(-1, 1);
         Cube(p, false, true, false, 2);
       }},
      {"aViewIsometric", [](QPainter& p) { Cube(p, true, true, false); }},
      {"aViewPerspective",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.2));
         p.setBrush(Wood);
         p.drawPolygon(QPolygonF({{3, 21}, {21, 21}, {16, 6}, {8, 6}}));
         p.setPen(QPen(Ink, 0.8, Qt::DotLine));
         p.drawLine(QPointF(12, 21), QPointF(12, 6));
       }},
      {"aRenderLines", [](QPainter& p) { Cube(p, false, true, false); }},
      {"aRenderHiddenLinesGray", [](QPainter& p) { Cube(p, false, true, true); }},
      {"aRenderVisibleLines",
       [](QPainter& p) {
         p.fillRect(QRectF(0, 0, Size, Size), Qt::transparent);
         Cube(p, false, true, false);
         // This thick lower front edge is what tells the picture from that of aRenderLines, which
         // is the same plain cube.
         p.setPen(QPen(Ink, 2));
         p.drawLine(QPointF(4, 20), QPointF(15, 20));
       }},
      {"aRenderTexture", [](QPainter& p) { Cube(p, true, false, false); }},
      {"aRenderTextureLines", [](QPainter& p) { Cube(p, true, true, false); }},
      {"VP",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.2));
         p.setBrush(QColor(230, 230, 240));
         for (int i = 0; i < 2; ++i)
           for (int j = 0; j < 2; ++j)
             p.drawRect(QRectF(2 + 10.5 * i, 2 + 10.5 * j, 9.5, 9.5));
       }},
      {"aRender",
       [](QPainter& p) {
         QRadialGradient g(QPointF(9, 9), 12);
         g.setColorAt(0, Qt::white);
         g.setColorAt(1, QColor(60, 90, 170));
         p.setPen(Qt::NoPen);
         p.setBrush(g);
         p.drawEllipse(QRectF(3, 3, 18, 18));
       }},
      {"aMtEditor",
       [](QPainter& p) {
         // Three swatches of material fanned out.
         const QColor swatches[] = {QColor(190, 60, 50), Wood, QColor(70, 130, 190)};
         for (int i = 0; i < 3; ++i) {
           p.setPen(QPen(Ink, 1));
           p.setBrush(swatches[i]);
           p.drawRect(QRectF(3 + i * 5, 3 + i * 5, 11, 11));
         }
       }},
      {"aMove",
       [](QPainter& p) {
         // A four-way arrow.
         p.setPen(QPen(Ink, 1.6));
         p.drawLine(QPointF(12, 3), QPointF(12, 21));
         p.drawLine(QPointF(3, 12), QPointF(21, 12));
         p.setBrush(Ink);
         p.drawPolygon(QPolygonF({QPointF(12, 1), QPointF(9, 5), QPointF(15, 5)}));
         p.drawPolygon(QPolygonF({QPointF(12, 23), QPointF(9, 19), QPointF(15, 19)}));
         p.drawPolygon(QPolygonF({QPointF(1, 12), QPointF(5, 9), QPointF(5, 15)}));
         p.drawPolygon(QPolygonF({QPointF(23, 12), QPointF(19, 9), QPointF(19, 15)}));
       }},
      {"aRotate",
       [](QPainter& p) {
         // A turning arrow.
         p.setPen(QPen(Ink, 1.8));
         p.setBrush(Qt::NoBrush);
         // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
         // arc starts at twelve o'clock, where the arrowhead sits, and runs through nine and six
         // to three.
         p.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 270 * 16);
         p.setBrush(Ink);
         p.drawPolygon(QPolygonF({QPointF(12, 1), QPointF(17, 4), QPointF(12, 7)}));
       }},
      {"LightMenu",
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.2));
         p.setBrush(QColor(255, 230, 90));
         p.drawEllipse(QRectF(6, 2, 12, 12));
         p.setBrush(QColor(160, 160, 160));
         p.drawRect(QRectF(9, 14, 6, 6));
         p.drawLine(QPointF(10, 22), QPointF(14, 22));
       }},
      {"EdgesMenu",
       [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(Wood);
         p.drawRect(QRectF(3, 3, 18, 18));
         p.setPen(QPen(QColor(200, 40, 40), 3));
         // A pen 3 wide centred on 19.5 covers 18 to 21, so the band lies just inside the square's
         // border.
         p.drawLine(QPointF(3, 19.5), QPointF(21, 19.5));
         p.drawLine(QPointF(19.5, 3), QPointF(19.5, 21));
       }},
  };
  return painters;
}

} // namespace

QIcon ViewerIcon(const std::string& name) {
  const auto it = Painters().find(name);
  if (it == Painters().end()) return {};
  QPixmap pixmap(Size, Size);
  // A new pixmap has undefined contents, and the painters do not cover the whole field.
  pixmap.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is handed to QIcon, since a pixmap should
    // not be copied while it is being painted on.
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    it->second(p);
  }
  return QIcon(pixmap);
}

} // namespace orv::quelvin
