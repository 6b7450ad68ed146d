/*
 * Draws small scenes through the renderer into an offscreen context and judges them by counting
 * pixels of exact colours, or by reading GL state back. The scene object holds the context, the
 * host with its background, the designer with model, lights and materials, and the renderer. A
 * typical test adds bodies, sets a view, calls Paint with a draw mode and counts. Paint returns
 * false when drawing fails, and LastFailure then tells why. Other tests call the renderer
 * directly, without painting a frame.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "GLRenderSupport.h"
#include "kernel/DebugLog.h"

using namespace orv;
using namespace orv::test;

namespace {
constexpr TColor White = 0xFFFFFF;
constexpr TColor Black = 0x000000;

// Fills the background with plain white, so a pixel that is not white has been drawn by the scene.
class Render : public ::testing::Test {
protected:
  Render() {
    Scene.Host.Bg->SetMode(bmFillColor);
    Scene.Host.Bg->SetColor(White);
  }
  TGLScene Scene{160, 120};
  // DS and Rd refer into Scene and must stay declared after it, since members are built in the
  // order of their declaration.
  TDesigner3D& DS = Scene.DS;
  TGLRenderer& Rd = Scene.Render;
};

// Asks GL and not the renderer, so it also catches a mask that was changed and not put back.
bool DepthWrites() {
  GLboolean on = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &on);
  return on == GL_TRUE;
}

// Tests for the exact colour of hidden lines on the white background; shaded greys do not count.
bool IsGrey(TColor c) {
  return c == 0xA0A0A0;
}
} // namespace

TEST_F(Render, NilMaterialIsPureRedAndNullMaterialRule) {
  // A mesh and its list without material: drawn with the null material
  // (made green here) unless the null material counts as the default.
  TSolidBody* body = AddEdgedBox(DS.Model(), {0, 0, 0}, {10, 10, 10});
  // The triangle list and the body each have a material of their own, so both are cleared;
  // otherwise one could still supply a colour.
  body->GetTriList(0)->SetMaterial(nullptr);
  body->SetMaterial(nullptr);
  TMaterial green("");
  green.SetColorUse(true);
  green.SetDiffuseColor(0x00FF00);
  Rd.SetNullMaterial(&green);
  Scene.FrontView();

  Rd.SetDrawNullMaterialAsDefault(false);
  ASSERT_TRUE(Scene.Paint(dmShade)) << Rd.LastFailure();
  // Lighting darkens the faces by their angle, so the test asks for a strong green with no red
  // instead of one exact colour.
  EXPECT_GT(Scene.CountIf([](TColor c) { return Channel(c, 1) > 100 && Channel(c, 0) == 0; }), 1000);

  Rd.SetDrawNullMaterialAsDefault(true); // the mesh's material: none, pure red
  ASSERT_TRUE(Scene.Paint(dmShade)) << Rd.LastFailure();
  Scene.Save("nil-material");
  const int red =
      Scene.CountIf([](TColor c) { return Channel(c, 0) > 100 && Channel(c, 1) == 0 && Channel(c, 2) == 0; });
  EXPECT_GT(red, 1000);
  // No drawn pixel may have green or blue in it, so nothing of the null material is left in the
  // picture.
  EXPECT_EQ(Scene.CountIf([](TColor c) { return c != White && (Channel(c, 1) != 0 || Channel(c, 2) != 0); }), 0);
}

TEST_F(Render, TransparencyTurnsDepthWritesOffUntilTheNextMaterialOrColour) {
  TMaterial glass("glass");
  glass.SetColorUse(true);
  TMaterial solid("solid");
  solid.SetColorUse(true);
  // The mask is carried from one call to the next, so the order of the steps matters: solid proves
  // something only because glass has just turned the writes off.
  glDepthMask(GL_TRUE);
  glass.SetTransparentValue(0.1f); // a single: the opacity is just below 0.9
  Rd.SetMaterial(&glass);
  EXPECT_FALSE(DepthWrites());
  Rd.SetMaterial(&solid);
  EXPECT_TRUE(DepthWrites());
  Rd.SetMaterial(&glass);
  // The second argument is the transparency: 0 turns the writes on again, and 0.5 further down
  // turns them off.
  Rd.SetColor(0x123456, 0);
  EXPECT_TRUE(DepthWrites());
  // An opacity of 0.91 lies above the limit of 0.9, so this glass still writes depth.
  glass.SetTransparentValue(0.09f);
  Rd.SetMaterial(&glass);
  EXPECT_TRUE(DepthWrites());
  Rd.SetColor(0x123456, 0.5);
  EXPECT_FALSE(DepthWrites());
  Rd.SetMaterial(nullptr);
  EXPECT_TRUE(DepthWrites());
}

TEST_F(Render, WithoutVisibleLightsOnlyTheHeadlightIsOn) {
  TLightSource* hidden = DS.LightList()->AddLight();
  hidden->SetVisible(false);
  for (bool enable : {true, false}) {
    DS.LightList()->SetEnableLighting(enable);
    // GL transforms a light position by the modelview matrix current at the call. With the
    // identity, the values read back are the ones the renderer passed in.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Rd.ApplyLighting(DS.LightList());
    GLint n = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &n);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    for (GLint i = 1; i < n; ++i)
      EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + i)) << i;
    GLfloat pos[4] = {};
    glGetLightfv(GL_LIGHT0, GL_POSITION, pos);
    EXPECT_FLOAT_EQ(pos[0], 0.35f);
    EXPECT_FLOAT_EQ(pos[1], 0.35f);
    EXPECT_FLOAT_EQ(pos[2], 1.0f);
    // A fourth component of 0 makes this a direction, so the headlight shines the same way on the
    // whole model.
    EXPECT_FLOAT_EQ(pos[3], 0.0f);
  }
  // Two visible lights take GL_LIGHT0 and GL_LIGHT1, the rest is off.
  DS.LightList()->SetEnableLighting(true);
  hidden->SetVisible(true);
  TLightSource* spot = DS.LightList()->AddLight();
  spot->SetLightStyle(lsSpot);
  spot->SetSpotCutOff(30);
  // The lights take their numbers in list order: the light that was hidden gets 0 and the spot
  // gets 1. GL reports a cut-off of 180 for a light that is no spot.
  Rd.ApplyLighting(DS.LightList());
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
  GLfloat cutOff = 0;
  glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, &cutOff);
  EXPECT_FLOAT_EQ(cutOff, 30);
  glGetLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, &cutOff);
  EXPECT_FLOAT_EQ(cutOff, 180);
}

TEST_F(Render, DrawModesOnABoxWithAHoleCarrier) {
  TSolidBody* box = AddEdgedBox(DS.Model(), {0, 0, 0}, {100, 80, 60});
  TMaterial* mt = DS.MtList()->AddMaterial("Beige");
  mt->SetColorUse(true);
  mt->SetDiffuseColor(0x80C0E0);
  box->GetTriList(0)->SetMaterial(mt);
  TTestHoleCarrier* fastener = TTestHoleCarrier::CreateOwned(DS.Model());
  fastener->SetPosition({50, 40, 60});
  fastener->Holes.push_back({IdentityMatrix, 4, 20});
  Scene.ObliqueView();

  // The second argument asks for the rim and the third for the hole axes. Shading must ignore the
  // axes even when they are asked for.
  ASSERT_TRUE(Scene.Paint(dmShade, false, true, 5)) << Rd.LastFailure();
  Scene.Save("shade");
  const int shaded = Scene.CountIf([](TColor c) { return c != White; });
  EXPECT_GT(shaded, 3000);
  EXPECT_EQ(Scene.Count(Black), 0); // no mesh edges, no hole axes

  ASSERT_TRUE(Scene.Paint(dmLines, false, true, 5)) << Rd.LastFailure();
  Scene.Save("lines");
  const int lines = Scene.Count(Black);
  EXPECT_GT(lines, 300);
  // Exactly two colours: lines are not smoothed and faces are not filled. The exact colour counts
  // in these tests depend on that.
  EXPECT_EQ(Scene.CountIf([](TColor c) { return c != White && c != Black; }), 0); // only edges

  ASSERT_TRUE(Scene.Paint(dmVisibleLine)) << Rd.LastFailure();
  Scene.Save("visible-line");
  const int visible = Scene.Count(Black);
  EXPECT_GT(visible, 200);
  EXPECT_EQ(Scene.CountIf(IsGrey), 0);

  ASSERT_TRUE(Scene.Paint(dmVisibleAndHideLine)) << Rd.LastFailure();
  Scene.Save("visible-and-hide-line");
  EXPECT_GT(Scene.CountIf(IsGrey), 50); // the back edges, in the grey lines colour
  // Drawing the hidden edges must not cover the visible ones, so the black count stays within a
  // twentieth of the frame before.
  EXPECT_NEAR(Scene.Count(Black), visible, visible / 20);

  ASSERT_TRUE(Scene.Paint(dmShadeAndLines)) << Rd.LastFailure();
  Scene.Save("shade-and-lines");
  // The same edges over shaded faces; the wider margin of a fifth allows for pixels lost or won
  // against the faces.
  EXPECT_NEAR(Scene.Count(Black), visible, visible / 5);
  EXPECT_GT(Scene.CountIf([](TColor c) { return c != White && c != Black; }), 2000);
}

TEST_F(Render, ForcedGreyLinesDrawBothLineModesAsLinesInTheBackgroundShade) {
  AddEdgedBox(DS.Model(), {0, 0, 0}, {100, 80, 60});
  Scene.ObliqueView();
  TGLBackground* bg = Scene.Host.Bg.get();
  bg->SetColor(0x808080);
  Rd.SetForceGreyLinesColor(true);
  ASSERT_TRUE(Scene.Paint(dmLines)) << Rd.LastFailure();
  // Kept as the reference frame: with the forced colour, the two other line modes must match it
  // byte for byte, without hiding any edge.
  const std::vector<uint8_t> lines = Scene.Ctx.RGBPixels();
  EXPECT_GT(Scene.Count(0x606060), 300);
  for (TModelDrawMode mode : {dmVisibleLine, dmVisibleAndHideLine}) {
    ASSERT_TRUE(Scene.Paint(mode)) << Rd.LastFailure();
    EXPECT_TRUE(Scene.Ctx.RGBPixels() == lines) << int(mode);
  }
  // The lines colour by background kind.
  struct Case {
    TGLBackgroundMode mode;
    TColor color, top, lines;
  };
  // The colour is three quarters of the background: 0x80 gives 0x60. Two colours are averaged
  // first: 0xFF with 0xFF gives 0xBF, and 0xFF with 0x00 gives 0x60. A picture background gets the
  // fixed 0xC0C0C0.
  for (const Case& c : {Case{bmFillColor, 0x808080, 0, 0x606060},
                        Case{bmInterpolateColor, 0xFFFFFF, 0xFF0000, 0xBF6060}, Case{bmPicture, 0, 0, 0xC0C0C0}}) {
    bg->SetMode(c.mode);
    bg->SetColor(c.color);
    bg->SetTopColor(c.top);
    // The lines colour is read between BeginRender and EndRender, so no frame has to be painted
    // for it.
    Rd.BeginRender(Scene.View());
    EXPECT_EQ(Rd.LinesColor(), c.lines) << int(c.mode);
    Rd.EndRender();
  }
  bg->SetMode(bmFillColor);
  Rd.SetForceGreyLinesColor(false);
  Rd.BeginRender(Scene.View());
  EXPECT_EQ(Rd.LinesColor(), DS.LinesColor());
  Rd.EndRender();
}

TEST_F(Render, HoleAxesStippledOnlyInLinesAndVisibleLine) {
  // A green plate behind the hole gives the view its extent.
  AddEdgedBox(DS.Model(), {-30, -30, -41}, {30, 30, -40})->SetColor(0x00FF00);
  TTestHoleCarrier* fastener = TTestHoleCarrier::CreateOwned(DS.Model());
  fastener->Holes.push_back({IdentityMatrix, 4, 20});
  Scene.FrontView(); // looking along the axis: cross and a point
  ASSERT_TRUE(Scene.Paint(dmLines, false, true, 5)) << Rd.LastFailure();
  Scene.Save("hole-facing");
  // The plate draws its lines in its own green, as the zero count without axes below confirms, so
  // black pixels come from the hole axes alone.
  const int facing = Scene.Count(Black);
  EXPECT_GT(facing, 20);
  for (TModelDrawMode mode : {dmShade, dmVisibleAndHideLine, dmShadeAndLines}) {
    ASSERT_TRUE(Scene.Paint(mode, false, true, 5)) << Rd.LastFailure();
    EXPECT_EQ(Scene.Count(Black), 0) << int(mode);
  }
  ASSERT_TRUE(Scene.Paint(dmVisibleLine, false, true, 5)) << Rd.LastFailure();
  // The plate lies behind the hole, so removing hidden lines takes nothing away and the count is
  // the same.
  EXPECT_EQ(Scene.Count(Black), facing);
  ASSERT_TRUE(Scene.Paint(dmLines, false, false, 5)) << Rd.LastFailure();
  EXPECT_EQ(Scene.Count(Black), 0);

  // Seen exactly side-on: only the axis, one vertical stippled line.
  fastener->RotateX(std::numbers::pi / 2);
  ASSERT_TRUE(Scene.Paint(dmLines, false, true, 5)) << Rd.LastFailure();
  Scene.Save("hole-side-on");
  // The starting values are out of range on purpose: if no pixel is black, maxX stays -1 and the
  // ASSERT stops before a column outside the picture is read.
  int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x)
      if (Scene.Color(x, y) == Black) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  ASSERT_GE(maxX, 0);
  EXPECT_LE(maxX - minX, 1); // no cross
  EXPECT_GT(maxY - minY, 40);
  const int x = minX;
  int on = 0, longestGap = 0, gap = 0;
  // The range starts and ends at black rows, so the white margins above and below the axis are not
  // taken for gaps.
  for (int y = minY; y <= maxY; ++y) {
    if (Scene.Color(x, y) == Black) {
      ++on;
      gap = 0;
    } else {
      longestGap = std::max(longestGap, ++gap);
    }
  }
  // Stipple 0x1C7F at factor 2: per 32 pixels, 14 on, 6 off, 6 on, 6 off.
  EXPECT_NEAR(longestGap, 6, 1);
  // The span is not a whole number of 32 pixel periods and may end anywhere in the pattern, hence
  // the margin around 0.625.
  EXPECT_NEAR(double(on) / (maxY - minY + 1), 20.0 / 32, 0.12);

  // Any other angle: the cross too.
  fastener->RotateX(-0.3);
  ASSERT_TRUE(Scene.Paint(dmLines, false, true, 5)) << Rd.LastFailure();
  // Turning about x keeps the axis upright in the picture, so black pixels more than 4 columns
  // away from it can only belong to the cross.
  int wide = 0;
  for (int y = 0; y < 120; ++y)
    for (int xx = 0; xx < 160; ++xx)
      if (Scene.Color(xx, y) == Black && std::abs(xx - x) > 4) ++wide;
  EXPECT_GT(wide, 5);
}

TEST_F(Render, BoundaryRimOutsideTheSilhouetteInTheBodyColour) {
  // A width of 3 makes the rim wide enough to be measured exactly.
  DS.SetLinesWidth(3);
  TSolidBody* box = AddEdgedBox(DS.Model(), {0, 0, 0}, {100, 80, 10});
  box->SetColor(0x00FF00);
  // Without its edge lines the body shows only its rim.
  for (int32_t i = 0; i < box->GetTriList(0)->Count(); ++i) {
    // The lines follow these flags on the triangles; with all three off, not even the outline is
    // drawn as an edge.
    T3DTriangle* t = box->GetTriList(0)->EditTriangle(i);
    t->Edge12 = t->Edge23 = t->Edge31 = false;
  }
  Scene.FrontView();
  // The width of the green at the left side of the middle row.
  auto leftGreen = [&] {
    // Stops at the middle column so that the rim on the right side is not counted as well.
    int n = 0;
    for (int x = 0; x < 80; ++x)
      if (Scene.Color(x, 60) == 0x00FF00) ++n;
    return n;
  };
  ASSERT_TRUE(Scene.Paint(dmLines, false)) << Rd.LastFailure();
  EXPECT_EQ(leftGreen(), 0);
  ASSERT_TRUE(Scene.Paint(dmLines, true)) << Rd.LastFailure();
  Scene.Save("boundary-lines");
  // The rim: one line width (3 pixels) outside the silhouette.
  EXPECT_EQ(leftGreen(), 3);
  // The box's square in the picture: its black edge lines.
  int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
  // Bounds of the green rim; their centre falls on the face of the box, which line mode leaves
  // empty.
  const int green = Scene.Count(0x00FF00);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x)
      if (Scene.Color(x, y) == 0x00FF00) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  // Makes sure that the bounds were really found before the centre is worked out from them.
  ASSERT_GT(green, 100);
  // Nothing inside: the middle stays white.
  EXPECT_EQ(Scene.Color((minX + maxX) / 2, (minY + maxY) / 2), White);

  // Hidden-line pass of dmVisibleAndHideLine: a box hidden behind a larger
  // one gets its rim in the grey lines colour.
  TSolidBody* front = AddEdgedBox(DS.Model(), {-50, -50, 50}, {150, 130, 60});
  // The front box gives up its rim, so the rim looked for is that of the box behind it.
  front->GetTriList(0)->SetAdvBoundary(false);
  front->SetColor(0xFF0000);
  Scene.FrontView();
  ASSERT_TRUE(Scene.Paint(dmVisibleAndHideLine, true)) << Rd.LastFailure();
  Scene.Save("boundary-hidden");
  EXPECT_GT(Scene.CountIf(IsGrey), 100);
  // The hidden rim takes the grey in place of the body colour, so no green may be left.
  EXPECT_EQ(Scene.Count(0x00FF00), 0);
}

TEST_F(Render, TexturesBindOncePerFrameAndUnloadWhenUnused) {
  // This fixture does not reset the reader, so the test takes it out again at its end.
  SetImageFileReader(&SyntheticImage);
  TMaterial* wood = DS.MtList()->AddMaterial("Wood");
  wood->SetPath("64x64.jpg");
  TSolidBody* a = AddEdgedBox(DS.Model(), {0, 0, 0}, {10, 10, 10});
  TSolidBody* b = AddEdgedBox(DS.Model(), {20, 0, 0}, {30, 10, 10});
  a->GetTriList(0)->SetMaterial(wood);
  b->GetTriList(0)->SetMaterial(wood);
  Scene.FrontView();
  ASSERT_TRUE(Scene.Paint(dmShade)) << Rd.LastFailure();
  // The counters run on over frames, so differences are compared. The first frame has already done
  // the upload and is left out.
  const int64_t binds = Rd.BindCount();
  const int64_t uploads = TGLTexture::UploadCount();
  ASSERT_TRUE(Scene.Paint(dmShade)) << Rd.LastFailure();
  // Two bodies share the material, yet the texture is bound once for both.
  EXPECT_EQ(Rd.BindCount() - binds, 1);
  EXPECT_EQ(TGLTexture::UploadCount(), uploads); // steady state: no upload
  auto* adapter = dynamic_cast<TGLTextureAdapter*>(wood->TextureObject());
  ASSERT_NE(adapter, nullptr);
  EXPECT_TRUE(adapter->Texture()->IsLoaded());
  a->SetVisible(false);
  b->SetVisible(false);
  ASSERT_TRUE(Scene.Paint(dmShade)) << Rd.LastFailure();
  // A frame that does not use the texture unloads it, but the material keeps its adapter, so the
  // pointer stays usable. Showing one body again costs exactly one new upload.
  EXPECT_FALSE(adapter->Texture()->IsLoaded());
  b->SetVisible(true);
  ASSERT_TRUE(Scene.Paint(dmShade)) << Rd.LastFailure();
  EXPECT_TRUE(adapter->Texture()->IsLoaded());
  EXPECT_EQ(TGLTexture::UploadCount(), uploads + 1);
  SetImageFileReader(nullptr);
}

TEST_F(Render, TextureDataOfAMaterial) {
  SetImageFileReader(&SyntheticImage);
  TMaterial mt("m");
  mt.SetPath("300x100.png");
  int32_t w = 0, h = 0;
  std::vector<uint8_t> data;
  EXPECT_TRUE(Rd.GetTextureData(&mt, w, h, data));
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 64);
  EXPECT_EQ(data.size(), 256u * 64 * 3);
  // Retry works here like tiling: 300 is doubled to 600 and rounded down to 512, where the plain
  // picture gave 256.
  mt.SetRetry(true);
  EXPECT_TRUE(Rd.GetTextureData(&mt, w, h, data));
  EXPECT_EQ(w, 512);
  SetImageFileReader(nullptr);
}

TEST_F(Render, RedrawRequestsCollapseUntilPainted) {
  Rd.RequestRedraw();
  Rd.RequestRedraw();
  // The second request is swallowed because the first has not been painted yet. Painted opens the
  // way for the next one.
  EXPECT_EQ(Scene.Host.Invalidates, 1);
  EXPECT_TRUE(Rd.DraftRender());
  EXPECT_TRUE(Rd.NeedDraw());
  Rd.Painted();
  Rd.RequestRedraw();
  EXPECT_EQ(Scene.Host.Invalidates, 2);
  // The host now claims to have a window, so Update goes through its repaint.
  Scene.Host.Handle = true;
  Rd.Update();
  EXPECT_EQ(Scene.Host.Repaints, 1);
  Scene.Host.Handle = false;
  Rd.Update(); // no window: one frame drawn directly
  EXPECT_EQ(Scene.Host.Repaints, 1);
}

// A drawing failure leaves no scene open: primitives stop, depth writes
// come back, and the next frame draws normally.
TEST_F(Render, AFailingObjectLeavesNoSceneOpen) {
  const std::string log = std::string(ORV_TEST_OUTPUT_DIR) + "/render-failure.log";
  std::filesystem::create_directories(ORV_TEST_OUTPUT_DIR);
  // Cuts off what an earlier run has left, so the count below sees this run alone. The temporary
  // stream is closed before the log is started.
  std::ofstream(log).put('\n');
  StartDebugLog(log);
  AddEdgedBox(DS.Model(), {0, 0, 0}, {10, 10, 10});
  TFailingObject* broken = TFailingObject::CreateOwned(DS.Model());
  Scene.FrontView();
  // The same failure frame after frame is written once.
  EXPECT_FALSE(Scene.Paint(dmShade));
  EXPECT_FALSE(Scene.Paint(dmShade));
  // The log is finished before it is read back.
  FinishDebugLog();
  std::ifstream in(log);
  int failures = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find("broken object") != std::string::npos) ++failures;
  EXPECT_EQ(failures, 1);
  for (TModelDrawMode mode : {dmShade, dmVisibleAndHideLine}) {
    // Each mode fails once and then recovers with the same object. The second mode matters because
    // it draws in several passes and the failure must not leave the forced grey switched on.
    broken->Fail = true;
    EXPECT_FALSE(Scene.Paint(mode));
    EXPECT_FALSE(Rd.Rendering());
    EXPECT_TRUE(DepthWrites());
    EXPECT_FALSE(Rd.ForceGreyLinesColor());
    TVectorList lines;
    lines.Add({0, 0, 0});
    lines.Add({1, 1, 1});
    Rd.DrawLines(lines); // outside a scene: nothing is emitted
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    broken->Fail = false;
    // Nothing is reset between the failed frame and this one; the renderer has to recover by
    // itself.
    EXPECT_TRUE(Scene.Paint(mode));
    EXPECT_GT(Scene.CountIf([](TColor c) { return c != White; }), 20);
  }
}

// Surfaces without a specular part are lit with the plain light model; the
// frame must be the one the chosen model (separate specular colour, local
// viewer) gives, for dull and shiny, coloured, textured and translucent
// surfaces drawn in any order, and the chosen model is set again after
// the frame.
TEST_F(Render, PlainLightModelForDullSurfacesChangesNoPixel) {
  SetImageFileReader(&SyntheticImage);
  TMaterial* dull = DS.MtList()->AddMaterial("Dull");
  dull->SetDiffuseColor(0x3080C0);
  dull->SetColorUse(true);
  TMaterial* shiny = DS.MtList()->AddMaterial("Shiny");
  shiny->SetDiffuseColor(0x806040);
  shiny->SetColorUse(true);
  // Brightness and shininess are set on this material alone, which makes it the one whose look
  // depends on the light model.
  shiny->SetBrightValue(1);
  shiny->SetShinessValue(12);
  TMaterial* wood = DS.MtList()->AddMaterial("Wood");
  wood->SetPath("64x64.jpg");
  TMaterial* glass = DS.MtList()->AddMaterial("Glass");
  glass->SetDiffuseColor(0x40C040);
  glass->SetColorUse(true);
  glass->SetTransparentValue(0.5f);
  // Dull and shiny alternate, with the texture and the glass between them, so the renderer has to
  // switch the model back and forth within one frame.
  TMaterial* mts[] = {dull, shiny, wood, dull, glass, shiny};
  for (int i = 0; i < 6; ++i) {
    const double x = i * 14.0;
    AddEdgedBox(DS.Model(), {x, 0, 0}, {x + 10, 10 + 2 * i, 10})->GetTriList(0)->SetMaterial(mts[i]);
  }
  Scene.ObliqueView();
  // Paints one frame with the plain model allowed or not and returns a copy of its pixels, so that
  // later frames can be compared with it.
  const auto frame = [&](TModelDrawMode mode, bool plain) {
    Rd.SetPlainLightModel(plain);
    EXPECT_TRUE(Scene.Paint(mode)) << Rd.LastFailure();
    return Scene.Ctx.RGBPixels();
  };
  for (TModelDrawMode mode : {dmShade, dmShadeAndLines}) {
    SCOPED_TRACE(mode);
    const std::vector<uint8_t> chosen = frame(mode, false);
    EXPECT_TRUE(frame(mode, true) == chosen);
    GLint local = 0, control = 0;
    glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local);
    glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &control);
    EXPECT_EQ(local, 1);
    EXPECT_EQ(control, GL_SEPARATE_SPECULAR_COLOR);
    // The shiny bodies show which model lit them: the plain one everywhere
    // gives another frame.
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
    // With the switch off, the renderer leaves the model set by hand in place. The difference
    // proves that the comparison above is able to fail.
    EXPECT_FALSE(frame(mode, false) == chosen);
    // Sets the chosen model again; without it the next mode would take its reference frame under
    // the plain one.
    Rd.SetDefaultOptions();
  }
  Rd.SetPlainLightModel(true);
  SetImageFileReader(nullptr);
}
