/*
 * Draws the background alone into a 512 by 64 scene and reads back colours and depth. The mode
 * chooses between a gradient, a plain fill and a picture, while the view's draw mode decides
 * whether a fill also clears the depth buffer. The picture's texture goes through a shared cache
 * that is filled on drawing and emptied on leaving picture mode.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "GLRenderSupport.h"

using namespace orv;
using namespace orv::test;

namespace {
class Background : public ::testing::Test {
protected:
  TGLScene Scene{512, 64};
  TGLBackground* Bg() { return Scene.Host.Bg.get(); }
  void Draw(TModelDrawMode mode) {
    Scene.View()->SetDrawMode(mode);
    glViewport(0, 0, 512, 64);
    Bg()->Draw(Scene.View());
  }
  static float Depth(int x, int y) {
    // Depths lie between 0 and 1, so -1 left in place shows that nothing was read.
    float d = -1;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
  }
  static bool Near(TColor a, TColor b, int tolerance) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(Channel(a, i) - Channel(b, i)) > tolerance) return false;
    return true;
  }
};
} // namespace

TEST_F(Background, DefaultsToAWhiteToBlueGradient) {
  EXPECT_EQ(Bg()->Mode(), bmInterpolateColor);
  EXPECT_EQ(Bg()->Color(), 0xFFFFFFu);
  EXPECT_EQ(Bg()->TopColor(), 0xFF0000u);
  EXPECT_EQ(Bg()->ImageWidth(), -1);
  EXPECT_EQ(Bg()->ImageHeight(), -1);
  Draw(dmShade);
  Scene.Save("background-gradient");
  for (int x : {0, 200, 511}) {
    EXPECT_TRUE(Near(Scene.Color(x, 63), 0xFFFFFF, 2)) << std::hex << Scene.Color(x, 63);
    EXPECT_TRUE(Near(Scene.Color(x, 0), 0xFF0000, 2)) << std::hex << Scene.Color(x, 0);
  }
  // Red runs from 0 in row 0 to 255 in row 63, so about 130 is expected here; the wide limits only
  // rule out a hard edge between the two colours.
  const TColor middle = Scene.Color(100, 32);
  EXPECT_GT(Channel(middle, 0), 60);
  EXPECT_LT(Channel(middle, 0), 200);
}

TEST_F(Background, FillsClearAndKeepTheDepthBufferOnlyInLines) {
  // Equal gradient colours are a fill: the depth buffer is cleared too.
  Bg()->SetColor(0x00FF00);
  Bg()->SetTopColor(0x00FF00);
  // glClearDepth only sets the value the next clear writes. The buffer is filled with 0.5 and the
  // clear value then put back to 1, so after drawing a depth of 1 means the background cleared it
  // and 0.5 means it did not.
  glClearDepth(0.5);
  glClear(GL_DEPTH_BUFFER_BIT);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  Draw(dmShade);
  EXPECT_EQ(Scene.Count(0x00FF00), 512 * 64);
  EXPECT_FLOAT_EQ(Depth(10, 10), 1.0f);
  // A fill in dmLines keeps the depth buffer.
  Bg()->SetMode(bmFillColor);
  Bg()->SetColor(0x0000FF);
  glClearDepth(0.5);
  glClear(GL_DEPTH_BUFFER_BIT);
  glClearDepth(1.0);
  Draw(dmLines);
  EXPECT_EQ(Scene.Count(0x0000FF), 512 * 64);
  // 0.5 may have no exact value in a fixed-point depth buffer, hence the tolerance; 1 is exact.
  EXPECT_NEAR(Depth(10, 10), 0.5f, 1e-3);
  Draw(dmVisibleLine);
  EXPECT_FLOAT_EQ(Depth(10, 10), 1.0f);
}

TEST_F(Background, PictureRepeatsAndIsReleasedOnSwitch) {
  SetImageFileReader(&SyntheticImage);
  TGLTextureCache::Instance()->SetSampling(tsNone);
  Bg()->SetImage("256x16.png");
  Bg()->SetImageWidth(0); // the texture's own width: twice across 512 pixels
  Bg()->SetImageHeight(-1);
  Bg()->SetMode(bmPicture);
  EXPECT_EQ(Bg()->Mt()->Path(), "256x16.png");
  Scene.Render.BeginRender(Scene.View());
  Draw(dmShade);
  Scene.Render.EndRender();
  Scene.Save("background-picture");
  // The ramp starts again at 256: dark, bright, dark, bright.
  const int row = 32;
  EXPECT_LT(Channel(Scene.Color(2, row), 1), 20);
  EXPECT_GT(Channel(Scene.Color(250, row), 1), 230);
  // With the texture 256 wide, column 258 is column 2 of the second copy and 506 is its column
  // 250.
  EXPECT_LT(Channel(Scene.Color(258, row), 1), 20);
  EXPECT_GT(Channel(Scene.Color(506, row), 1), 230);
  ASSERT_EQ(TGLTextureCache::Instance()->Count(), 1);
  // Stretched over the window: once across.
  Bg()->SetImageWidth(-1);
  Draw(dmShade);
  // Stretched over 512 pixels, column 300 shows texture column 150, well up the ramp; repeated, it
  // would show column 44 and stay dark.
  EXPECT_GT(Channel(Scene.Color(300, row), 1), 120);

  // Leaving picture mode clears the material's path and lets go of the texture, which empties the
  // cache.
  Bg()->SetMode(bmFillColor);
  EXPECT_EQ(Bg()->Mt()->Path(), "");
  EXPECT_EQ(Bg()->Mt()->TextureObject(), nullptr);
  EXPECT_EQ(TGLTextureCache::Instance()->Count(), 0);
  Bg()->SetMode(bmPicture); // back again: loaded on the next draw
  Draw(dmShade);
  EXPECT_EQ(TGLTextureCache::Instance()->Count(), 1);
  // The texture is released before the shared sampling and the image reader are set back.
  Bg()->SetMode(bmFillColor);
  TGLTextureCache::Instance()->SetSampling(tsTrilinear);
  SetImageFileReader(nullptr);
}

TEST_F(Background, AssignToCopiesEverything) {
  Bg()->SetColor(0x112233);
  Bg()->SetTopColor(0x445566);
  Bg()->SetImage("x.png");
  Bg()->SetImageWidth(32);
  Bg()->SetImageHeight(0);
  Bg()->SetMode(bmPicture);
  TGLBackground copy(&Scene.Render);
  Bg()->AssignTo(&copy);
  EXPECT_EQ(copy.Mode(), bmPicture);
  EXPECT_EQ(copy.Color(), 0x112233u);
  EXPECT_EQ(copy.TopColor(), 0x445566u);
  EXPECT_EQ(copy.Image(), "x.png");
  // The copy's material has to follow as well, not only the stored image name, since drawing uses
  // the material.
  EXPECT_EQ(copy.Mt()->Path(), "x.png");
  EXPECT_EQ(copy.ImageWidth(), 32);
  EXPECT_EQ(copy.ImageHeight(), 0);
  EXPECT_THROW(Bg()->AssignTo(nullptr), EConvertError);
  // A new image in picture mode takes effect at once.
  copy.SetImage("y.png");
  EXPECT_EQ(copy.Mt()->Path(), "y.png");
  Bg()->SetMode(bmFillColor);
}
