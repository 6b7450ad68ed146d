/*
 * Draws the kernel's lines, shapes, texts and pictures through a QPainter. On a printer or PDF,
 * LineTo only adds to a path, which StrokeGathered later draws with the painter shifted to the
 * path's origin. Whatever draws something else must call Flush first, to keep the drawing order
 * and to get the unshifted transform back; a change of pen or brush needs only StrokeGathered.
 */
#include "druvok/forms/DrvPainterCanvas.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <QImage>
#include <QPaintEngine>
#include <QPolygon>
#include <QScreen>
#include <algorithm>

namespace orv::druvok {

// Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor DrvColor(uint32_t c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

namespace {
// A gathered path is stroked after this many segments, to keep it small.
constexpr int32_t MaxPathSegments = 4096;
} // namespace

TDrvPainterCanvas::~TDrvPainterCanvas() {
  Flush();
}

// Asked anew for each segment, since the pen style and the painter's state can change between two
// of them. The engine test also catches PDF devices that are not a QPrinter.
bool TDrvPainterCanvas::Gathers() const {
  if (FPenMode != TDrvPenMode::Copy || !FPainter.isActive() || FPainter.pen().style() != Qt::SolidLine) return false;
  const QPaintDevice* device = FPainter.device();
  const QPaintEngine* engine = FPainter.paintEngine();
  return (device && device->devType() == QInternal::Printer) || (engine && engine->type() == QPaintEngine::Pdf);
}

void TDrvPainterCanvas::StrokeGathered() {
  if (FPath.isEmpty()) return;
  // The path holds its points from its first one: drawn there, a shape
  // that comes again (a letter, a mark) is written in the same words each
  // time, and a compressed page holds it almost once.
  if (!FShifted) FBaseTransform = FPainter.transform();
  // The shift is applied before the base transform, so it counts in the caller's coordinates: with
  // FOrigin (100, 50) the path point (0, 0) lands where (100, 50) would. It is built from the
  // saved base each time, so shifts do not add up over several paths.
  FPainter.setTransform(QTransform::fromTranslate(FOrigin.x(), FOrigin.y()) * FBaseTransform);
  FShifted = true;
  // Square caps as the single segments have, and mitred corners where the
  // squares of two segments would meet.
  QPen pen = FPainter.pen();
  // Only this copy gets the join; the painter's own pen must stay equal to FPen for the test in
  // SetPen.
  pen.setJoinStyle(Qt::MiterJoin);
  FPainter.strokePath(FPath, pen);
  FPath.clear();
  FPathSegments = 0;
}

// StrokeGathered leaves the painter shifted, as the next path sets its own shift anyway; the base
// transform is put back only here.
void TDrvPainterCanvas::Flush() {
  StrokeGathered();
  if (!FShifted) return;
  FPainter.setTransform(FBaseTransform);
  FShifted = false;
}

void TDrvPainterCanvas::SetPen(uint32_t color, int32_t width, TDrvPenMode mode) {
  // The same pen again keeps the path going.
  if (FPenSet && color == FPenColor && width == FPenWidth && mode == FPenMode && FPainter.pen() == FPen) return;
  // The path is stroked with the painter's pen of that moment, so it must go out before the new
  // pen is set.
  StrokeGathered();
  FPenSet = true;
  FPenColor = color;
  FPenWidth = width;
  FPenMode = mode;
  QPen pen(DrvColor(color));
  pen.setWidth(width);
  FPen = pen;
  FPainter.setPen(pen);
  // Not-xor is the inverse of the destination xor the pen.
  FPainter.setCompositionMode(mode == TDrvPenMode::NotXor ? QPainter::RasterOp_NotSourceXorDestination
                                                          : QPainter::CompositionMode_SourceOver);
}

// FPen is left as it was: after a dotted pen, SetPen with the same values sees the difference and
// sets a solid pen again.
void TDrvPainterCanvas::SetPenDotted(bool dotted) {
  StrokeGathered();
  QPen pen = FPainter.pen();
  pen.setStyle(dotted ? Qt::DotLine : Qt::SolidLine);
  FPainter.setPen(pen);
}

namespace {
QFont NumberFont(const std::string& font, int32_t size) {
  QFont f(QString::fromStdString(font));
  f.setPointSize(std::max(1, size));
  return f;
}
} // namespace

void TDrvPainterCanvas::TextOut(int32_t x, int32_t y, const std::string& text, const std::string& font, int32_t size) {
  Flush();
  const QFont f = NumberFont(font, size);
  // Metrics of the painter's device, so that the ascent fits its resolution and not the screen's.
  const QFontMetrics m(f, FPainter.device());
  FPainter.save();
  FPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  FPainter.setFont(f);
  FPainter.setPen(Qt::black);
  // The caller gives the top of the text, drawText wants the base line: y 100 with an ascent of 12
  // draws at 112.
  FPainter.drawText(QPoint(x, y + m.ascent()), QString::fromStdString(text));
  FPainter.restore();
}

int32_t TDrvPainterCanvas::TextWidth(const std::string& text, const std::string& font, int32_t size) const {
  const QFontMetrics m(NumberFont(font, size), FPainter.device());
  return m.horizontalAdvance(QString::fromStdString(text));
}

void TDrvPainterCanvas::SetBrush(uint32_t color, bool clear) {
  StrokeGathered();
  FBrush = color;
  FPainter.setBrush(clear ? QBrush(Qt::NoBrush) : QBrush(DrvColor(color)));
}

void TDrvPainterCanvas::MoveTo(int32_t x, int32_t y) {
  FAt = QPoint(x, y);
}

void TDrvPainterCanvas::LineTo(int32_t x, int32_t y) {
  const QPoint to(x, y);
  if (Gathers()) {
    // The first segment fixes the origin. MoveTo(10, 10), LineTo(20, 10), LineTo(20, 30) gathers
    // (0, 0), (10, 0), (10, 20) as one polyline; a new run starts only when the position is not
    // the last path end.
    if (FPath.isEmpty()) FOrigin = FAt;
    if (FPath.isEmpty() || FAt != FPathEnd) FPath.moveTo(FAt - FOrigin);
    FPath.lineTo(to - FOrigin);
    FPathEnd = to;
    // The next segment then starts a new path at FAt, so a long polyline goes on without a gap.
    if (++FPathSegments >= MaxPathSegments) StrokeGathered();
  } else {
    Flush();
    FPainter.drawLine(FAt, to);
  }
  FAt = to;
}

void TDrvPainterCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Flush();
  // The right and bottom edges are exclusive, while a QRect of two corners includes both: x 10 to
  // 20 becomes 10 to 19, ten pixels wide.
  FPainter.drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void TDrvPainterCanvas::FillPolygon(const std::vector<TPixel>& points, uint32_t color) {
  Flush();
  QPolygon poly;
  for (const TPixel& p : points)
    poly << QPoint(p.x, p.y);
  // The outline is drawn with the current pen. Only the painter's brush is swapped, so BrushColor
  // keeps its value.
  QBrush old = FPainter.brush();
  FPainter.setBrush(DrvColor(color));
  FPainter.drawPolygon(poly);
  FPainter.setBrush(old);
}

void TDrvPainterCanvas::FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
  Flush();
  FPainter.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), DrvColor(color));
}

void TDrvPainterCanvas::DrawPicture(const TDrvPicturePaint& p) {
  Flush();
  if (p.Width <= 0 || p.Height <= 0 || !p.Pixels) return;
  // The image uses the caller's pixels without a copy: four bytes each, rows without padding. They
  // must stay valid until the drawing is done.
  QImage image(reinterpret_cast<const uchar*>(p.Pixels), p.Width, p.Height, p.Width * 4, QImage::Format_RGB32);
  FPainter.save();
  // Points go through these steps from the last to the first: rotated about the picture's top left
  // corner, then scaled, then moved to X, Y. A DrawWidth of 200 at Scale 0.5 covers 100 units.
  FPainter.translate(p.X, p.Y);
  FPainter.scale(p.Scale, p.Scale);
  FPainter.rotate(p.RotationDeg);
  FPainter.drawImage(QRectF(0, 0, p.DrawWidth, p.DrawHeight), image);
  FPainter.restore();
}

void SetScreenDpiFromScreen(QScreen* screen) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  SetScreenDpi(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
}

} // namespace orv::druvok
