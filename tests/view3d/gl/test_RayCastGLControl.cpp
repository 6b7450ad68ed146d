// Ray tracing into the view control's pixel map, under the virtual X server.
#include <gtest/gtest.h>

#include <vector>

#include "GLControlTestSupport.h"
#include "kernel/Kernel3D.h"
#include "view3d/OpenGLRender.Background.h"

using namespace orv;
using namespace orv::test;

namespace {

// Builds one triangle in the mesh's first list, so a TTriangleList must have been created for the
// mesh before the call. The normal is computed from the three corners and then applied to the
// triangle, which makes it flat shaded; the corners therefore have to be set first.
void AddTri(TTriMesh* mesh, const TVector3d& a, const TVector3d& b, const TVector3d& c) {
  T3DTriangle* t = mesh->TriLists(0)->Add();
  t->Vertex1 = a;
  t->Vertex2 = b;
  t->Vertex3 = c;
  t->CalcNormal();
  t->ApplyNormal(t->Normal);
}

// A red square facing the eye of a front view that fits it, on green.
void RedSquare(TGLControl* c) {
  // Colours carry red in the low byte: 0x0000FF is red and 0x00FF00 is green.
  TDesigner3D* ds = c->DS();
  TMaterial* mt = ds->MtList()->AddMaterial("Square");
  mt->SetColorUse(true);
  mt->SetDiffuseColor(0x0000FF);
  mt->SetBrightValue(0);
  TTriMesh* mesh = TTriMesh::CreateOwned(ds->Model());
  TTriangleList::Create(mesh, mt);
  AddTri(mesh, {-100, -100, 0}, {100, -100, 0}, {100, 100, 0});
  // Shares the diagonal from (-100, -100) to (100, 100) with the first triangle and runs the same
  // way round, counter-clockwise seen from +Z. Reversing one of them would turn its normal away
  // from the other's.
  AddTri(mesh, {-100, -100, 0}, {100, 100, 0}, {-100, 100, 0});
  mesh->SizeChanged();
  ds->SetSceneAmbient(0);
  c->Background()->SetMode(bmFillColor);
  c->Background()->SetColor(0x00FF00);
  ds->Camera()->SetAngleX(0);
  ds->Camera()->SetAngleY(0);
  // Fitting comes last because the fit depends on the geometry and the camera angles set above.
  ds->ViewAll(10, false);
}

class RayCastGLControl : public GLWindowTest {};

TEST_F(RayCastGLControl, TracesIntoThePixelMapOfTheView) {
  TGLWindow w(160, 120);
  RedSquare(w.Control);
  std::vector<int32_t> progress;
  std::vector<std::pair<std::string, int32_t>> events;
  w.Control->DS()->OnProgress = [&](const std::string& t, int32_t p) { events.emplace_back(t, p); };
  w.Control->RayCast(
      true, true, true, [&](int32_t p) { progress.push_back(p); }, 0, 0);
  EXPECT_TRUE(w.Control->Rendering());
  ASSERT_NE(w.Control->RayCastScene(), nullptr);
  EXPECT_FALSE(w.Control->RayCastScene()->RenderInWindow());
  // A second request while rendering is ignored.
  TRayCastScene* scene = w.Control->RayCastScene();
  // The different flags and the null callback would show if this call replaced the running render;
  // the scene pointer has to stay the same.
  w.Control->RayCast(false, false, false, nullptr, 0, 0);
  EXPECT_EQ(w.Control->RayCastScene(), scene);
  ASSERT_TRUE(ProcessUntil([&] { return !w.Control->Rendering(); }, 60000));
  EXPECT_EQ(w.Control->RayCastScene(), nullptr); // freed with the flag
  EXPECT_TRUE(w.Control->DrawFromBitmap());
  // In a 160 x 120 window (80, 60) is the middle, covered by the square, while (0, 0) lies outside
  // it and shows the background.
  EXPECT_EQ(w.Control->GetPixel(80, 60), 0x0000FFu);
  EXPECT_EQ(w.Control->GetPixel(0, 0), 0x00FF00u);
  ASSERT_FALSE(progress.empty());
  // The callback ends on 101, not 100, so a listener must not take 100 as the upper limit.
  EXPECT_EQ(progress.back(), 101);
  EXPECT_EQ(events, (std::vector<std::pair<std::string, int32_t>>{{"Тонирование", 100}, {"", 0}}));
}

TEST_F(RayCastGLControl, AbortRenderingFreesTheRender) {
  TGLWindow w(320, 240);
  RedSquare(w.Control);
  w.Control->RayCast(true, true, true, nullptr, 0, 0);
  // Asserted before the abort, since stopping a render that had already ended would prove nothing.
  ASSERT_TRUE(w.Control->Rendering());
  w.Control->AbortRendering();
  EXPECT_FALSE(w.Control->Rendering());
  EXPECT_EQ(w.Control->RayCastScene(), nullptr);
  ProcessFor(50); // calls the ended workers posted are dropped
  // Rendering := false frees a render just as well.
  w.Control->RayCast(false, false, false, nullptr, 0, 0);
  ASSERT_NE(w.Control->RayCastScene(), nullptr);
  w.Control->SetRendering(false);
  EXPECT_EQ(w.Control->RayCastScene(), nullptr);
  // Pumps events once more, so that a late call from the second render would arrive while the
  // window still exists.
  ProcessFor(50);
}

} // namespace
