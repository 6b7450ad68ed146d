// The canvas of the 2D engine on a QPainter: a paint box over a QImage (the
// screen's backing store), a QPicture (pictures of drawings) or a PDF page
// (printing, where rubber bands are not drawn). Not-XOR is the raster
// operation NotSourceXorDestination; nothing is antialiased.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <memory>

#include "draw2d/gprdat.h"

namespace orv {

class TQtCanvas2D : public ICanvas2D {
public:
  // The painter is not owned; with rasterOps false not-XOR figures are
  // left out (devices without raster operations).
  explicit TQtCanvas2D(QPainter* painter, bool rasterOps = true);
  void SetBrushClear() override;
  void SetBrushColor(uint32_t color) override;
  void SetPen(const TCanvasPen2D& pen) override;
  void LineTo(int32_t x, int32_t y) override;
  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void Polygon(const TPixel2D* points, int32_t count) override;
  void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) override;
  // Draws many segments at once with the current pen.
  void Lines(const QLine* lines, int32_t count);
  // Gives the painter the pen, brush and mode again (after begin()).
  void Apply();

private:
  bool Skip() const { return !FRasterOps && FPen.Mode == TPenMode2D::NotXor; }
  QPainter* FPainter;
  bool FRasterOps;
};

// $00BBGGRR to a QColor.
QColor ToQColor(uint32_t color);

// A paint box over an RGB32 image.
class TQImagePaintBox2D : public IPaintBox2D {
public:
  TQImagePaintBox2D(int32_t width, int32_t height, uint32_t color = 0xFFFFFF);
  ~TQImagePaintBox2D() override;
  int32_t Width() const override { return FImage.width(); }
  int32_t Height() const override { return FImage.height(); }
  ICanvas2D* Canvas() override { return FCanvas.get(); }
  uint32_t Color() const override { return FColor; }
  void SetCursorPos(const TPixel2D& screen) override;
  QPainter& Painter() { return *FPainter; }
  // The image; End() first to be sure every stroke is in it.
  const QImage& Image();
  void End();

private:
  QImage FImage;
  uint32_t FColor;
  std::unique_ptr<QPainter> FPainter;
  std::unique_ptr<TQtCanvas2D> FCanvas;
};

// A paint box that records into a QPicture.
class TQPicturePaintBox2D : public IPaintBox2D {
public:
  TQPicturePaintBox2D(int32_t width, int32_t height);
  ~TQPicturePaintBox2D() override;
  int32_t Width() const override { return FWidth; }
  int32_t Height() const override { return FHeight; }
  ICanvas2D* Canvas() override { return FCanvas.get(); }
  // Ends the recording and gives the picture.
  const QPicture& Picture();

private:
  int32_t FWidth, FHeight;
  QPicture FPicture;
  std::unique_ptr<QPainter> FPainter;
  std::unique_ptr<TQtCanvas2D> FCanvas;
};

// A paint box over the page of a PDF file; rubber bands are not drawn.
class TQPdfPaintBox2D : public IPaintBox2D {
public:
  explicit TQPdfPaintBox2D(const QString& fileName);
  ~TQPdfPaintBox2D() override;
  int32_t Width() const override;
  int32_t Height() const override;
  ICanvas2D* Canvas() override { return FCanvas.get(); }
  void End();

private:
  std::unique_ptr<QPdfWriter> FWriter;
  std::unique_ptr<QPainter> FPainter;
  std::unique_ptr<TQtCanvas2D> FCanvas;
};

} // namespace orv
