/*
 * Checks the OpenGL 2D canvas, its pen and the colour conversions against a small off-screen
 * context. The fixture maps -1000..1000 on both axes onto a 64 by 64 window, and its Feedback
 * method runs a drawing call in feedback mode and counts the primitives that come out. Other tests
 * read the OpenGL state or a pixel back, because canvas and pen act on that state directly. The
 * last two tests use neither the fixture nor a context.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/gl/OSMesaContext.h"
#include "view3d/GL2DPaint.h"

using namespace orv;

namespace {
// Counts what the canvas sends to OpenGL through the feedback buffer: line
// segments and points.
class Canvas2D : public ::testing::Test {
protected:
  // Declared before the context so that it is destroyed after it: OpenGL keeps the pointer passed
  // to glFeedbackBuffer. It holds 65536 floats.
  std::vector<GLfloat> Buffer = std::vector<GLfloat>(1 << 16);
  TOSMesaContext Ctx{64, 64};
  TOpenGLCanvas Canvas;

  // Mesa's software context must not go with drawing still queued.
  void TearDown() override { glFinish(); }
  void SetUp() override {
    Ctx.MakeCurrent();
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1000, 1000, -1000, 1000, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  struct TSegments {
    int Lines = 0; // every segment
    int Points = 0;
  };
  // In feedback mode OpenGL writes primitives to Buffer instead of drawing pixels, and switching
  // back to GL_RENDER returns the number of floats written. Shapes must lie within the ±1000 view,
  // as clipped primitives leave no record. If the buffer overflows the result is negative, the
  // loop does not run and both counts stay 0.
  template <class F> TSegments Feedback(F draw) {
    glFeedbackBuffer(static_cast<GLsizei>(Buffer.size()), GL_2D, Buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint n = glRenderMode(GL_RENDER);
    TSegments s;
    for (GLint i = 0; i < n;) {
      const auto token = static_cast<GLint>(Buffer[i]);
      if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
        ++s.Lines;
        // A GL_2D line record is the token and two x, y pairs, five floats; a point record is the
        // token and one pair, three floats.
        i += 5;
      } else if (token == GL_POINT_TOKEN) {
        ++s.Points;
        i += 3;
      } else {
        i += 1;
      }
    }
    return s;
  }
};
} // namespace

TEST_F(Canvas2D, CircleSidesKeepTheChordWithinHalfAUnit) {
  struct {
    // The counts agree with pi / acos(1 - 0.5 / radius) rounded to the nearest integer: radius 10
    // gives 9.89, so 10, and radius 100 gives 31.4, so 31. Three sides is the minimum, also for
    // zero and negative radii.
    double Radius;
    int Sides;
  } const cases[] = {{100, 31}, {50, 22}, {10, 10}, {4, 6}, {1, 3}, {0.25, 3}, {0.1, 3}, {0, 3}, {-5, 3}};
  for (const auto& c : cases)
    EXPECT_EQ(TOpenGLCanvas::CircleSides(c.Radius), c.Sides) << c.Radius;
  // The loop repeats its first vertex: n + 1 vertices, n + 1 segments
  // (the last from the repeated vertex back to the first).
  for (const auto& [radius, sides] : {std::pair{50.0, 22}, std::pair{4.0, 6}}) {
    const TSegments s = Feedback([&] { Canvas.Circle(0, 0, radius); });
    EXPECT_EQ(s.Lines, sides + 1) << radius;
  }
  // Unlike Rect and LineTo, Circle leaves the pen position where it was.
  Canvas.MoveTo(7, 8);
  Canvas.Circle(0, 0, 50);
  EXPECT_FLOAT_EQ(Canvas.PenPosX(), 7);
  EXPECT_FLOAT_EQ(Canvas.PenPosY(), 8);
}

TEST_F(Canvas2D, RectIsFourLinePairsAndEndsWhereItStarted) {
  const TSegments s = Feedback([&] { Canvas.Rect(2, 3, 12, 8); });
  EXPECT_EQ(s.Lines, 4);
  EXPECT_EQ(Canvas.PenPosX(), 2);
  EXPECT_EQ(Canvas.PenPosY(), 3);
}

TEST_F(Canvas2D, LineToStartsAtTheOriginAndMovesThePosition) {
  // Done by hand instead of through Feedback, because the coordinates in Buffer are needed as well
  // as the count.
  glFeedbackBuffer(static_cast<GLsizei>(Buffer.size()), GL_2D, Buffer.data());
  glRenderMode(GL_FEEDBACK);
  Canvas.LineTo(500, 0);
  const GLint n = glRenderMode(GL_RENDER);
  ASSERT_EQ(n, 5);
  // Window coordinates of the ends: (0, 0) is the window's centre.
  EXPECT_FLOAT_EQ(Buffer[1], 32);
  EXPECT_FLOAT_EQ(Buffer[2], 32);
  // x = 500 is three quarters of the way from -1000 to 1000, and 0.75 * 64 = 48.
  EXPECT_FLOAT_EQ(Buffer[3], 48);
  EXPECT_EQ(Canvas.PenPosX(), 500);
  const TSegments p = Feedback([&] { Canvas.Point(0, 0, 4); });
  EXPECT_EQ(p.Points, 1);
  GLfloat size = 0;
  glGetFloatv(GL_POINT_SIZE, &size);
  EXPECT_EQ(size, 4);
}

TEST_F(Canvas2D, PenWorksOnTheCurrentOpenGLState) {
  TGLPen* pen = Canvas.Pen();
  // Red is the low byte of a colour: 0x00FF8000 has red 0, green 0x80 = 128 and blue 255.
  pen->SetColor(0x00FF8000);
  GLfloat c[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  EXPECT_FLOAT_EQ(c[0], 0);
  EXPECT_FLOAT_EQ(c[1], 128 / 255.0f);
  EXPECT_FLOAT_EQ(c[2], 1);
  EXPECT_FLOAT_EQ(c[3], 1);
  EXPECT_EQ(pen->Color(), 0x00FF8000u);
  pen->SetColor(0x000000FF);
  EXPECT_EQ(pen->Color(), 0x000000FFu);
  // A colour set by someone else is what the pen reads.
  glColor4f(1, 1, 0, 0.5f);
  EXPECT_EQ(pen->Color(), 0x0000FFFFu);
  pen->SetWidth(2);
  GLfloat w = 0;
  glGetFloatv(GL_LINE_WIDTH, &w);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(pen->Width(), 2);
  // Assign copies width and colour from another pen.
  TGLPen plain;
  plain.SetColor(0x00123456);
  plain.SetWidth(3);
  static_cast<TOpenGLPen*>(pen)->Assign(plain);
  EXPECT_EQ(pen->Color(), 0x00123456u);
  EXPECT_EQ(pen->Width(), 3);
}

TEST_F(Canvas2D, DashesOpacityAndFilledPolygonsSetAndRestoreTheState) {
  Canvas.SetLineStipple(3, 0xAAAA);
  EXPECT_TRUE(glIsEnabled(GL_LINE_STIPPLE));
  GLint factor = 0, pattern = 0;
  glGetIntegerv(GL_LINE_STIPPLE_REPEAT, &factor);
  glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &pattern);
  EXPECT_EQ(factor, 3);
  EXPECT_EQ(pattern, 0xAAAA);
  Canvas.SetLineStipple(0, 0xFFFF);
  EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));

  Canvas.Pen()->SetColor(0x000000FF);
  Canvas.SetOpacity(0.1);
  GLfloat c[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  EXPECT_FLOAT_EQ(c[0], 1);
  EXPECT_NEAR(c[3], 0.1, 1e-6);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  Canvas.SetOpacity(1);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));

  Canvas.SetPointSmooth(true);
  EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
  Canvas.SetPointSmooth(false);
  EXPECT_FALSE(glIsEnabled(GL_POINT_SMOOTH));

  // A clockwise square filled in green over the whole view, with the
  // overlay's line mode and culling on: filled anyway, state put back.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glEnable(GL_CULL_FACE);
  Canvas.Pen()->SetColor(0x000000FF);
  // Listed clockwise, so with OpenGL's default winding this is a back face. Culling would drop it,
  // and line mode would leave the centre pixel, read below, black.
  const double xy[8] = {-1000, -1000, -1000, 1000, 1000, 1000, 1000, -1000};
  Canvas.FillPolygon(xy, 4, 0x0000FF00, 1);
  glFinish();
  uint8_t px[4] = {0, 0, 0, 0};
  glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[1], 255);
  EXPECT_EQ(px[2], 0);
  GLint mode[2] = {0, 0};
  glGetIntegerv(GL_POLYGON_MODE, mode);
  EXPECT_EQ(mode[0], GL_LINE);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(Canvas.Pen()->Color(), 0x000000FFu) << "the pen's colour is put back";
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(GL_CULL_FACE);
}

TEST(ColorConversions, ChannelsAndRounding) {
  EXPECT_EQ(ColorToRGBf(0x00FF8000)[1], 128 / 255.0f);
  const TGLColorRGBA c = ColorToRGBA(0xAA0000FF, 0.25);
  EXPECT_EQ(c.R, 1);
  EXPECT_EQ(c.G, 0);
  EXPECT_EQ(c.A, 0.25f); // the high byte is ignored
  EXPECT_EQ(ColorToRGBAVec(0x00FF0000, 1)[2], 1);
  // Channels are scaled by 255 and rounded: 0.5 gives 127.5, so 0x80, and 0.499 gives 127.2, so
  // 0x7F.
  EXPECT_EQ(RGBToColor({0.5f, 0.499f, 1.0f}), 0x00FF7F80u);
  EXPECT_EQ(RGBAToColor({0, 0, 0, 7.0f}), 0u); // alpha ignored
  // The range applies to the rounded value: 1.01 * 255 = 257.55 is rejected, while 1.0019 below
  // passes.
  EXPECT_THROW(RGBToColor({1.01f, 0, 0}), ERangeError);
  EXPECT_THROW(RGBToColor({0, -0.01f, 0}), ERangeError);
  EXPECT_EQ(RGBToColor({1.0019f, 0, 0}), 0xFFu); // 255.49 still rounds to 255
}

TEST(DesignerCanvas, WithoutAViewTheCanvasDrawsNothingButKeepsThePosition) {
  // The base canvas only keeps state. Rect moves the position to its first corner, (1, 2), and the
  // circle and the point after it must not change that.
  TGLCanvas canvas;
  canvas.BeginPaint();
  canvas.Rect(1, 2, 3, 4);
  canvas.Circle(0, 0, 10);
  canvas.Point(0, 0, 3);
  canvas.EndPaint();
  EXPECT_EQ(canvas.PenPosX(), 1);
  EXPECT_EQ(canvas.PenPosY(), 2);
  canvas.Pen()->SetColor(0x123456);
  EXPECT_EQ(canvas.Pen()->Color(), 0x123456u);
}
