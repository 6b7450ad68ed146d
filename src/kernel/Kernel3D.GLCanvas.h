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
  TColor Color() const { return FColor; }
  virtual void SetColor(TColor value) { FColor = value; }
  double Width() const { return FWidth; }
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

private:
  TGLPen* FPen;
  double FX = 0;
  double FY = 0;
};

} // namespace orv
