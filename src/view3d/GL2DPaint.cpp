#include "view3d/GL2DPaint.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

#include "platform/Exceptions.h"

namespace orv {

namespace {
float Channel(TColor color, int index) {
  return static_cast<float>((color >> (8 * index)) & 0xFF) / 255.0f;
}
uint32_t ChannelByte(float value) {
  const double v = std::round(static_cast<double>(value) * 255.0);
  if (!(v >= 0 && v <= 255)) throw ERangeError();
  return static_cast<uint32_t>(v);
}
} // namespace

void SetGLColor(TColor color, double alpha) {
  glColor4f(Channel(color, 0), Channel(color, 1), Channel(color, 2), static_cast<GLfloat>(alpha));
}

TGLColorRGBA ColorToRGBA(TColor color, double alpha) {
  return {Channel(color, 0), Channel(color, 1), Channel(color, 2), static_cast<float>(alpha)};
}

TGLColorVec4 ColorToRGBAVec(TColor color, double alpha) {
  return {Channel(color, 0), Channel(color, 1), Channel(color, 2), static_cast<float>(alpha)};
}

TGLColorVec3 ColorToRGBf(TColor color) {
  return {Channel(color, 0), Channel(color, 1), Channel(color, 2)};
}

TColor RGBAToColor(const TGLColorVec4& rgba) {
  return RGBToColor({rgba[0], rgba[1], rgba[2]});
}

TColor RGBToColor(const TGLColorVec3& rgb) {
  return ChannelByte(rgb[0]) | (ChannelByte(rgb[1]) << 8) | (ChannelByte(rgb[2]) << 16);
}

// ---------------------------------------------------------------------------

TColor TOpenGLPen::Color() const {
  TGLColorVec4 c{};
  glGetFloatv(GL_CURRENT_COLOR, c.data());
  return RGBAToColor(c);
}

void TOpenGLPen::SetColor(TColor value) {
  SetGLColor(value, 1);
}

double TOpenGLPen::Width() const {
  GLfloat w = 0;
  glGetFloatv(GL_LINE_WIDTH, &w);
  return w;
}

void TOpenGLPen::SetWidth(double value) {
  glLineWidth(static_cast<GLfloat>(value));
}

void TOpenGLPen::Assign(const TGLPen& source) {
  SetWidth(source.Width());
  SetColor(source.Color());
}

// ---------------------------------------------------------------------------

void TOpenGLCanvas::MoveTo(double x, double y) {
  FCurX = static_cast<float>(x);
  FCurY = static_cast<float>(y);
  TGLCanvas::MoveTo(FCurX, FCurY);
}

void TOpenGLCanvas::LineTo(double x, double y) {
  glBegin(GL_LINES);
  const GLfloat from[2] = {FCurX, FCurY};
  glVertex2fv(from);
  MoveTo(x, y);
  const GLfloat to[2] = {FCurX, FCurY};
  glVertex2fv(to);
  glEnd();
}

int32_t TOpenGLCanvas::CircleSides(double radius) {
  if (!(radius > 0.25)) return 3;
  const double n = std::round(2 * std::numbers::pi / (2 * std::acos(1 - 0.5 / radius)));
  if (!(n >= 3)) return 3;
  // Beyond any window's size: the chord error no longer shows.
  return n > 100000 ? 100000 : static_cast<int32_t>(n);
}

void TOpenGLCanvas::Circle(double xc, double yc, double radius) {
  const int32_t n = CircleSides(radius);
  glBegin(GL_LINE_LOOP);
  for (int32_t i = 0; i <= n; ++i) {
    const double a = i * 2 * std::numbers::pi / n;
    glVertex2d(xc + radius * std::cos(a), yc + radius * std::sin(a));
  }
  glEnd();
}

void TOpenGLCanvas::Point(double xc, double yc, double size) {
  glPointSize(static_cast<GLfloat>(size));
  glBegin(GL_POINTS);
  glVertex2d(xc, yc);
  glEnd();
}

} // namespace orv
