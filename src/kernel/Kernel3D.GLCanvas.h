// Kernel3D: TGLCanvas, the 2D canvas of a view's overlay, on which the
// designer and the tools draw lines in the view's pixels (x to the right,
// y downwards). The designer owns one; this base form only keeps the
// current position and the pen, and the OpenGL view puts the form that
// draws with OpenGL in its place.
#pragma once

#include "kernel/Kernel3D.Types.h"

namespace orv {

class TGLPen {
public:
  virtual ~TGLPen() = default;
  virtual TColor Color() const { return FColor; }
  virtual void SetColor(TColor value) { FColor = value; }
  virtual double Width() const { return FWidth; }
  virtual void SetWidth(double value) { FWidth = value; }

private:
  TColor FColor = 0;
  double FWidth = 1;
};

class TGLCanvas {
public:
  TGLCanvas() : FPen(new TGLPen) {}
  // Takes the pen (owned from now on).
  explicit TGLCanvas(TGLPen* pen) : FPen(pen) {}
  virtual ~TGLCanvas() { delete FPen; }
  TGLCanvas(const TGLCanvas&) = delete;
  TGLCanvas& operator=(const TGLCanvas&) = delete;

  TGLPen* Pen() const { return FPen; }
  // Bracket one painting phase of the overlay; no state of their own.
  virtual void BeginPaint() {}
  virtual void EndPaint() {}
  double PenPosX() const { return FX; }
  double PenPosY() const { return FY; }
  // Sets the current position.
  virtual void MoveTo(double x, double y) {
    FX = x;
    FY = y;
  }
  // A line from the current position; its end becomes the current position.
  virtual void LineTo(double x, double y) {
    FX = x;
    FY = y;
  }
  // The outline as four separate lines; the position ends at (x1, y1).
  void Rect(double x1, double y1, double x2, double y2) {
    MoveTo(x1, y1);
    LineTo(x2, y1);
    LineTo(x2, y2);
    LineTo(x1, y2);
    LineTo(x1, y1);
  }
  // A circle outline and a point of the given size; the position stays.
  virtual void Circle(double xc, double yc, double radius) {}
  virtual void Point(double xc, double yc, double size) {}
  // Dashed lines from now on (factor 0: solid); the pattern's bits are
  // drawn from the lowest, each repeated factor pixels.
  virtual void SetLineStipple(int32_t factor, uint16_t pattern) {}
  // The opacity of the following lines and points (1: opaque).
  virtual void SetOpacity(double value) {}
  // Smoothed (round) points from now on.
  virtual void SetPointSmooth(bool value) {}
  // A filled convex polygon through the corners (x, y pairs).
  virtual void FillPolygon(const double* xy, int32_t count, TColor color, double opacity) {}
  void FillRect(double x1, double y1, double x2, double y2, TColor color, double opacity) {
    const double xy[8] = {x1, y1, x2, y1, x2, y2, x1, y2};
    FillPolygon(xy, 4, color, opacity);
  }

private:
  TGLPen* FPen;
  double FX = 0;
  double FY = 0;
};

} // namespace orv
