/*
 * Carries the engine's drawing calls to a QPainter and offers paint boxes over an image, a picture
 * and a PDF page. Pen and brush live in the canvas fields, and Apply copies them to the painter
 * after a change or a restart. A box owns its painter and its canvas, while the canvas borrows the
 * painter. The image box can go on drawing after its contents are read, whereas the picture box
 * stops recording then.
 */
#include "doc2d/qt/QtCanvas2D.h"

#include <QCursor>
#include <vector>

namespace orv {

// The lowest byte is red: 0xFF8000 gives red 0, green 128 and blue 255.
QColor ToQColor(uint32_t color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

TQtCanvas2D::TQtCanvas2D(QPainter* painter, bool rasterOps) : FPainter(painter), FRasterOps(rasterOps) {
  FPainter->setRenderHint(QPainter::Antialiasing, false);
  Apply();
}

void TQtCanvas2D::Apply() {
  QPen pen(ToQColor(FPen.Color));
  // Width 0 is Qt's cosmetic pen, one pixel wide whatever the painter's scale.
  pen.setWidth(FPen.Width <= 1 ? 0 : FPen.Width);
  pen.setCapStyle(Qt::FlatCap);
  FPainter->setPen(pen);
  if (FBrushClear)
    FPainter->setBrush(Qt::NoBrush);
  else
    FPainter->setBrush(ToQColor(FBrushColor));
  if (FRasterOps)
    FPainter->setCompositionMode(FPen.Mode == TPenMode2D::NotXor ? QPainter::RasterOp_NotSourceXorDestination
                                                                 : QPainter::CompositionMode_SourceOver);
}

void TQtCanvas2D::SetBrushClear() {
  FBrushClear = true;
  Apply();
}

void TQtCanvas2D::SetBrushColor(uint32_t color) {
  ICanvas2D::SetBrushColor(color);
  Apply();
}

void TQtCanvas2D::SetPen(const TCanvasPen2D& pen) {
  // An equal pen is not sent again, so after a restart of the painter Apply must be called
  // directly.
  if (pen == FPen) return;
  FPen = pen;
  Apply();
}

void TQtCanvas2D::LineTo(int32_t x, int32_t y) {
  // The end pixel is left out, so that joined strokes and a figure drawn
  // twice in not-XOR mode touch every pixel once.
  if (!Skip() && !(FPos.X == x && FPos.Y == y)) {
    // From (0, 0) to (10, 5) there are 10 steps, so a thin stroke ends at (9, 4.5) and the next
    // one starts at (10, 5).
    int32_t dx = x - FPos.X, dy = y - FPos.Y;
    int32_t steps = std::max(std::abs(dx), std::abs(dy));
    if (FPen.Width <= 1 && steps > 0) {
      // One pixel short of the end, as the line is stepped.
      double ex = x - static_cast<double>(dx) / steps, ey = y - static_cast<double>(dy) / steps;
      FPainter->drawLine(QPointF(FPos.X, FPos.Y), QPointF(ex, ey));
    } else {
      FPainter->drawLine(FPos.X, FPos.Y, x, y);
    }
  }
  // The position moves even when the stroke is skipped, so later strokes start in the right place.
  FPos = {x, y};
}

void TQtCanvas2D::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!Skip()) FPainter->drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void TQtCanvas2D::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!Skip()) FPainter->drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void TQtCanvas2D::Polygon(const TPixel2D* points, int32_t count) {
  if (Skip()) return;
  std::vector<QPoint> q;
  for (int32_t i = 0; i < count; ++i)
    q.emplace_back(points[i].X, points[i].Y);
  FPainter->drawPolygon(q.data(), static_cast<int>(q.size()));
}

void TQtCanvas2D::FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
  QPainter::CompositionMode m = FPainter->compositionMode();
  // A fill covers what is below it even while a not-XOR pen is set, so the mode is switched for
  // this call and put back.
  if (FRasterOps) FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  FPainter->fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), ToQColor(color));
  if (FRasterOps) FPainter->setCompositionMode(m);
}

// The segments go to the painter as given, without the shortening in LineTo, and FPos stays where
// it was.
void TQtCanvas2D::Lines(const QLine* lines, int32_t count) {
  if (!Skip()) FPainter->drawLines(lines, count);
}

// ---- the image paint box ----

TQImagePaintBox2D::TQImagePaintBox2D(int32_t width, int32_t height, uint32_t color)
    : FImage(width, height, QImage::Format_RGB32), FColor(color) {
  FImage.fill(ToQColor(color));
  FPainter = std::make_unique<QPainter>(&FImage);
  FCanvas = std::make_unique<TQtCanvas2D>(FPainter.get());
}

TQImagePaintBox2D::~TQImagePaintBox2D() {
  End();
}

void TQImagePaintBox2D::SetCursorPos(const TPixel2D& screen) {
  QCursor::setPos(screen.X, screen.Y);
}

const QImage& TQImagePaintBox2D::Image() {
  if (FPainter && FPainter->isActive()) {
    // Ending flushes pending strokes into the image; begin() then resets the painter to its
    // defaults, so the hint, pen and brush are set again.
    FPainter->end();
    FPainter->begin(&FImage);
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FCanvas->Apply();
  }
  return FImage;
}

void TQImagePaintBox2D::End() {
  if (FPainter && FPainter->isActive()) FPainter->end();
}

// ---- the picture paint box ----

TQPicturePaintBox2D::TQPicturePaintBox2D(int32_t width, int32_t height) : FWidth(width), FHeight(height) {
  FPainter = std::make_unique<QPainter>(&FPicture);
  FCanvas = std::make_unique<TQtCanvas2D>(FPainter.get(), false);
}

TQPicturePaintBox2D::~TQPicturePaintBox2D() {
  if (FPainter->isActive()) FPainter->end();
}

const QPicture& TQPicturePaintBox2D::Picture() {
  if (FPainter->isActive()) FPainter->end();
  return FPicture;
}

// ---- the PDF paint box ----

TQPdfPaintBox2D::TQPdfPaintBox2D(const QString& fileName) : FWriter(std::make_unique<QPdfWriter>(fileName)) {
  // Set before the painter starts, as Width and Height count in these dots: 10 mm is about 118.
  FWriter->setResolution(300);
  FPainter = std::make_unique<QPainter>(FWriter.get());
  FCanvas = std::make_unique<TQtCanvas2D>(FPainter.get(), false);
}

TQPdfPaintBox2D::~TQPdfPaintBox2D() {
  End();
}

int32_t TQPdfPaintBox2D::Width() const {
  return FWriter->width();
}
int32_t TQPdfPaintBox2D::Height() const {
  return FWriter->height();
}

void TQPdfPaintBox2D::End() {
  // Ending the painter finishes the PDF; a second call, such as the destructor's, finds it
  // inactive and does nothing.
  if (FPainter && FPainter->isActive()) FPainter->end();
}

} // namespace orv
