// The print kernel's canvas over a QPainter, a paint box over a widget or
// an image, and the screen's pixels per millimetre.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "druvok/DrvGlobals.h"

class QImage;
class QScreen;

namespace orv::druvok {

// 0x00BBGGRR to a Qt colour.
QColor DrvColor(uint32_t color);

// On a printer or a PDF file the segments drawn with one pen are gathered
// into one path, a run of connected segments as one polyline, and stroked
// when the pen changes, something else is drawn or Flush is called (the
// destructor flushes too): a page holds a few paths instead of one per
// segment. A path is drawn from its first point (the painter moved there
// while it is stroked, and back before anything else is drawn), so that a
// shape drawn again at another place is written in the same words.
// Not-xor pens and other devices draw each segment at once.
class TDrvPainterCanvas : public IDrvCanvas {
public:
  explicit TDrvPainterCanvas(QPainter& painter) : FPainter(painter) {}
  ~TDrvPainterCanvas() override;
  TDrvPainterCanvas(const TDrvPainterCanvas&) = delete;
  TDrvPainterCanvas& operator=(const TDrvPainterCanvas&) = delete;
  void SetPen(uint32_t color, int32_t width, TDrvPenMode mode) override;
  uint32_t BrushColor() const override { return FBrush; }
  void SetBrush(uint32_t color, bool clear) override;
  void MoveTo(int32_t x, int32_t y) override;
  void LineTo(int32_t x, int32_t y) override;
  void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void FillPolygon(const std::vector<TPixel>& points, uint32_t color) override;
  void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) override;
  void DrawPicture(const TDrvPicturePaint& picture) override;
  void SetPenDotted(bool dotted) override;
  void TextOut(int32_t x, int32_t y, const std::string& text, const std::string& font, int32_t size) override;
  int32_t TextWidth(const std::string& text, const std::string& font, int32_t size) const override;
  // Strokes the segments gathered so far and gives the painter back its
  // own transform.
  void Flush();

private:
  bool Gathers() const;
  // Strokes the gathered path, leaving the painter at its first point.
  void StrokeGathered();
  QPainter& FPainter;
  QPoint FAt;
  uint32_t FBrush = 0xFFFFFF;
  // The pen last set, and the path gathered with it.
  bool FPenSet = false;
  uint32_t FPenColor = 0;
  int32_t FPenWidth = 0;
  TDrvPenMode FPenMode = TDrvPenMode::Copy;
  QPen FPen;
  // The gathered path, its points from FOrigin; FPathEnd in device pixels.
  QPainterPath FPath;
  QPoint FOrigin;
  QPoint FPathEnd;
  // The painter's transform while it stands at the origin of a path.
  QTransform FBaseTransform;
  bool FShifted = false;
  int32_t FPathSegments = 0;
};

// A paint box drawing on a painter of a given size.
class TDrvPainterBox : public IDrvPaintBox {
public:
  TDrvPainterBox(QPainter& painter, int32_t width, int32_t height, uint32_t color = 0xFFFFFF)
      : FCanvas(painter), FWidth(width), FHeight(height), FColor(color) {}
  IDrvCanvas& Canvas() override { return FCanvas; }
  int32_t Width() const override { return FWidth; }
  int32_t Height() const override { return FHeight; }
  uint32_t Color() const override { return FColor; }
  // Strokes what the canvas gathered (before a new page or the painter's end).
  void Flush() { FCanvas.Flush(); }

private:
  TDrvPainterCanvas FCanvas;
  int32_t FWidth, FHeight;
  uint32_t FColor;
};

// PixMMX and PixMMY from the screen's logical dots per inch (the primary
// screen when none is given); nothing without a screen.
void SetScreenDpiFromScreen(QScreen* screen = nullptr);

} // namespace orv::druvok
