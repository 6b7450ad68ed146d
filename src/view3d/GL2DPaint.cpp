/*
 * Overlay shapes go to the current OpenGL context in immediate mode, with packed colours turned
 * into floats on the way and back again when the pen is read. Pen and canvas share that context's
 * current colour: setting a pen colour resets alpha to 1, so an opacity has to be set after the
 * colour it applies to. Lines run on from a position the canvas holds, while circles, points and
 * polygons take their own coordinates and leave it alone.
 */
#include "view3d/GL2DPaint.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Exceptions.h"

namespace orv {

namespace {
// Index 0 is the lowest byte: 0x0080FF gives 1.0, about 0.502 and 0 for indices 0, 1 and 2.
float Channel(TColor color, int index) {
  return static_cast<float>((color >> (8 * index)) & 0xFF) / 255.0f;
}
uint32_t ChannelByte(float value) {
  const double v = std::round(static_cast<double>(value) * 255.0);
  // The range is tested after rounding, so a slight overshoot passes: 1.001 becomes 255, while
  // 1.002 becomes 256 and throws. The negated form makes NaN throw too, before a cast that would
  // be undefined for it.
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
  // The start is copied before MoveTo overwrites the fields. Both ends are read from the stored
  // floats, so consecutive segments meet at exactly the same vertex.
  const GLfloat from[2] = {FCurX, FCurY};
  glVertex2fv(from);
  MoveTo(x, y);
  const GLfloat to[2] = {FCurX, FCurY};
  glVertex2fv(to);
  glEnd();
}

int32_t TOpenGLCanvas::CircleSides(double radius) {
  // Written as a negation so that a NaN radius also gives a triangle.
  if (!(radius > 0.25)) return 3;
  // For radius 100, arccos(0.995) is about 0.1, and pi / 0.1 rounds to 31 sides. For a huge radius
  // the argument rounds to 1 and the quotient is infinite, which the cap below catches before the
  // cast.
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
  // OpenGL rejects a size change between glBegin and glEnd, so it comes first; the size stays in
  // force afterwards.
  glPointSize(static_cast<GLfloat>(size));
  glBegin(GL_POINTS);
  glVertex2d(xc, yc);
  glEnd();
}

void TOpenGLCanvas::SetLineStipple(int32_t factor, uint16_t pattern) {
  if (factor <= 0) {
    glDisable(GL_LINE_STIPPLE);
    return;
  }
  glLineStipple(factor, pattern);
  glEnable(GL_LINE_STIPPLE);
}

void TOpenGLCanvas::SetOpacity(double value) {
  GLfloat c[4] = {0, 0, 0, 1};
  // Red, green and blue are read back because OpenGL has no call that sets alpha alone.
  glGetFloatv(GL_CURRENT_COLOR, c);
  const GLfloat alpha = static_cast<GLfloat>(std::clamp(value, 0.0, 1.0));
  glColor4f(c[0], c[1], c[2], alpha);
  if (alpha < 1) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

void TOpenGLCanvas::SetPointSmooth(bool value) {
  if (value)
    glEnable(GL_POINT_SMOOTH);
  else
    glDisable(GL_POINT_SMOOTH);
}

void TOpenGLCanvas::FillPolygon(const double* xy, int32_t count, TColor color, double opacity) {
  if (!xy || count < 3) return;
  // State is read before glBegin, as queries are not allowed inside a primitive. The polygon mode
  // comes back as two values, front then back, and each face is restored separately.
  GLint polygonMode[2] = {GL_FILL, GL_FILL};
  glGetIntegerv(GL_POLYGON_MODE, polygonMode);
  GLfloat previous[4] = {0, 0, 0, 1};
  glGetFloatv(GL_CURRENT_COLOR, previous);
  const GLboolean cull = glIsEnabled(GL_CULL_FACE);
  const GLboolean blend = glIsEnabled(GL_BLEND);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // Without culling, the points may run in either direction and still be filled.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  SetGLColor(color, std::clamp(opacity, 0.0, 1.0));
  // OpenGL fills a GL_POLYGON correctly only when it is convex, so a concave outline has to be
  // split by the caller.
  glBegin(GL_POLYGON);
  for (int32_t i = 0; i < count; ++i)
    glVertex2d(xy[2 * i], xy[2 * i + 1]);
  glEnd();
  glPolygonMode(GL_FRONT, static_cast<GLenum>(polygonMode[0]));
  glPolygonMode(GL_BACK, static_cast<GLenum>(polygonMode[1]));
  if (cull) glEnable(GL_CULL_FACE);
  if (!blend) glDisable(GL_BLEND);
  glColor4fv(previous);
}

} // namespace orv
