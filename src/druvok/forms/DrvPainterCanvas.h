// The print kernel's canvas over a QPainter, a paint box over a widget or
// an image, and the screen's pixels per millimetre.
#pragma once

#include <QColor>
#include <QPainter>

#include "druvok/DrvGlobals.h"

class QImage;
class QScreen;

namespace orv::druvok {

// 0x00BBGGRR to a Qt colour.
QColor DrvColor(uint32_t color);

class TDrvPainterCanvas : public IDrvCanvas {
public:
  explicit TDrvPainterCanvas(QPainter& painter) : FPainter(painter) {}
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

private:
  QPainter& FPainter;
  QPoint FAt;
  uint32_t FBrush = 0xFFFFFF;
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

private:
  TDrvPainterCanvas FCanvas;
  int32_t FWidth, FHeight;
  uint32_t FColor;
};

// PixMMX and PixMMY from the screen's logical dots per inch (the primary
// screen when none is given); nothing without a screen.
void SetScreenDpiFromScreen(QScreen* screen = nullptr);

} // namespace orv::druvok
