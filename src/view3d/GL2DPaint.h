// GL2DPaint: the OpenGL form of the designer's 2D overlay canvas, and the
// conversions between colour values (red in the low byte) and OpenGL float
// colours. The canvas and its pen work on the OpenGL context current at the
// call and keep no colour or width of their own: the pen reads and writes
// the current OpenGL colour and line width. Coordinates are whatever the
// caller's current matrices set up (the view's pixels during its 2D stage).
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "kernel/Kernel3D.GLCanvas.h"
#include "kernel/Kernel3D.Types.h"

namespace orv {

struct TGLColorRGBA {
  float R, G, B, A;
};
using TGLColorVec4 = std::array<float, 4>;
using TGLColorVec3 = std::array<float, 3>;

// glColor4f(R/255, G/255, B/255, alpha).
void SetGLColor(TColor color, double alpha);
TGLColorRGBA ColorToRGBA(TColor color, double alpha);
TGLColorVec4 ColorToRGBAVec(TColor color, double alpha);
TGLColorVec3 ColorToRGBf(TColor color);
// Each of red, green and blue times 255, rounded to the nearest integer;
// alpha is ignored. A channel outside 0..255 raises ERangeError.
TColor RGBAToColor(const TGLColorVec4& rgba);
TColor RGBToColor(const TGLColorVec3& rgb);

// The pen of the OpenGL canvas: Color and Width are the current OpenGL
// colour and line width.
class TOpenGLPen : public TGLPen {
public:
  // GL_CURRENT_COLOR as a colour value.
  TColor Color() const override;
  // SetGLColor(value, 1).
  void SetColor(TColor value) override;
  // GL_LINE_WIDTH.
  double Width() const override;
  void SetWidth(double value) override;
  // Width, then colour, of the other pen.
  void Assign(const TGLPen& source);
  // Called with the pen by DoChange when set.
  std::function<void(TGLPen* sender)> OnChange;
  void DoChange() {
    if (OnChange) OnChange(this);
  }
};

class TOpenGLCanvas : public TGLCanvas {
public:
  TOpenGLCanvas() : TGLCanvas(new TOpenGLPen) {}
  // One GL_LINES pair from the current position to (x, y), which then
  // becomes the current position (kept as singles).
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  // A GL_LINE_LOOP of CircleSides(radius) sides through n + 1 vertices (the
  // first repeated at the end).
  void Circle(double xc, double yc, double radius) override;
  // glPointSize(size) and one GL_POINTS vertex.
  void Point(double xc, double yc, double size) override;
  // GL line stipple (factor 0 or less: off).
  void SetLineStipple(int32_t factor, uint16_t pattern) override;
  // The alpha of the current colour, with blending while below 1.
  void SetOpacity(double value) override;
  // GL point smoothing.
  void SetPointSmooth(bool value) override;
  // A GL_POLYGON filled whatever the overlay's polygon mode and culling,
  // blended by the opacity; the colour, modes and blending are put back.
  void FillPolygon(const double* xy, int32_t count, TColor color, double opacity) override;
  // The integer nearest to 2 pi / (2 arccos(1 - 0.5 / radius)): the chord
  // lies at most half a unit from the arc. Radii of a quarter unit and
  // below, where the arc cosine has no value, and anything that would give
  // fewer sides, draw a triangle.
  static int32_t CircleSides(double radius);

private:
  float FCurX = 0;
  float FCurY = 0;
};

} // namespace orv
