/*
 * Checks viewports and their cameras, and the designer calls that work through the active
 * viewport: pixel rectangles, fitting the model, saving and loading, picking rays, plane
 * crossings, walking and drawing. The fixture gives each test a new designer with an animation
 * time of 0 and a pointer to its first viewport, which the designer owns. A changed fraction,
 * window size or camera setting is then read back as pixels or model coordinates. Pane fractions
 * run from 0 to 1 with the bottom at 0, and the drawing area starts at 100 by 100 pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "KernelTestObjects.h"
#include "formats/XBSFormat.h"
#include "kernel/Kernel3D.h"

using namespace orv;
using orv::test::TRecordingRenderer;
using orv::test::TTestBox;

namespace {

class ViewportTest : public ::testing::Test {
protected:
  void SetUp() override {
    ds.SetAnimateTime(0);
    view = ds.ActiveViewport();
  }
  // A box of the size at the position.
  TTestBox* AddBox(const TVector3d& pos, const TVector3d& size) {
    // The position is the box's low corner, not its centre: {0, 0, 0} with a size of 100 is
    // centred at {50, 50, 50}, and the walking test passes {-50, -50, -50} to centre its box on
    // the origin.
    TTestBox* box = TTestBox::CreateOwned(ds.Model());
    box->SetSize(size);
    box->SetPosition(pos);
    return box;
  }
  TDesigner3D ds;
  TViewport3D* view = nullptr;
};

} // namespace

TEST_F(ViewportTest, ADesignerStartsWithOneActiveViewport) {
  EXPECT_EQ(ds.ViewportCount(), 1);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ds.GetViewports(0), view);
  EXPECT_EQ(ds.Camera(), view->Camera());
  EXPECT_EQ(view->Camera()->View(), view);
  EXPECT_EQ(view->DrawMode(), dmShade);
  EXPECT_EQ(view->ViewOffset().Left, 10);
  EXPECT_EQ(view->ViewOffset().Bottom, 10);
  EXPECT_EQ(view->Left(), 0);
  EXPECT_EQ(view->Top(), 1);
  EXPECT_THROW(ds.GetViewports(1), EListError);
}

TEST_F(ViewportTest, PixelRectangleRoundsHalvesToEven) {
  struct Case {
    int32_t w, h;
    double left, right, bottom, top;
    // Positions scale with the size less one, extents with the whole size. For 151 rows, bottom is
    // 0.25 * 150 = 37.5, giving 38, top is 112.5, giving 112, and height is 0.5 * 151 = 75.5,
    // giving 76: each half goes to the even neighbour, so height is not simply top minus bottom.
    int32_t wLeft, wRight, wWidth, wBottom, wTop, wHeight;
  } cases[] = {
      {201, 151, 0.25, 0.75, 0.25, 0.75, 50, 150, 100, 38, 112, 76},
      {101, 100, 0.5, 1, 0.5, 1, 50, 100, 50, 50, 99, 50},
      {100, 100, 0, 1, 0, 1, 0, 99, 100, 0, 99, 100},
  };
  for (const Case& c : cases) {
    ds.SetWindowSize(c.w, c.h);
    view->SetLeft(c.left);
    view->SetRight(c.right);
    view->SetBottom(c.bottom);
    view->SetTop(c.top);
    EXPECT_EQ(view->WLeft(), c.wLeft) << c.w;
    EXPECT_EQ(view->WRight(), c.wRight) << c.w;
    EXPECT_EQ(view->WWidth(), c.wWidth) << c.w;
    EXPECT_EQ(view->WBottom(), c.wBottom) << c.w;
    EXPECT_EQ(view->WTop(), c.wTop) << c.w;
    EXPECT_EQ(view->WHeight(), c.wHeight) << c.w;
  }
  EXPECT_DOUBLE_EQ(view->Aspect(), 100.0 / 100);
}

TEST_F(ViewportTest, MaximizingKeepsTheStoredRectangle) {
  view->SetLeft(0.5);
  view->SetBottom(0.25);
  for (int32_t animateTime : {0, 30}) {
    ds.SetAnimateTime(animateTime);
    view->SetMaximized(true);
    EXPECT_TRUE(view->Maximized());
    EXPECT_FALSE(view->Maximizing());
    // While maximized the getters report the full area; the fractions set above must survive
    // underneath, or switching back would lose the layout. With an animation time of 30 the change
    // is also complete when the call returns.
    EXPECT_EQ(view->Left(), 0);
    EXPECT_EQ(view->Bottom(), 0);
    EXPECT_EQ(view->Width(), 1);
    view->SetMaximized(false);
    EXPECT_EQ(view->Left(), 0.5);
    EXPECT_EQ(view->Bottom(), 0.25);
  }
}

TEST_F(ViewportTest, DestroyingTheActiveViewportActivatesTheLastOne) {
  // The constructor enters the viewport in the designer's list and the destructor takes it out
  // again, so no separate add or remove call is needed.
  auto* second = new TViewport3D(&ds);
  auto* third = new TViewport3D(&ds);
  EXPECT_EQ(ds.ActiveViewport(), view); // a new viewport does not take over
  ds.SetActiveViewport(second);
  delete second;
  EXPECT_EQ(ds.ViewportCount(), 2);
  EXPECT_EQ(ds.ActiveViewport(), third);
  delete third;
  EXPECT_EQ(ds.ActiveViewport(), view);
}

TEST_F(ViewportTest, ViewAllKeepsTheMarginsFree) {
  ds.SetWindowSize(300, 200);
  AddBox({100, -20, 5}, {400, 100, 60});
  view->Camera()->SetPerspective(false);
  for (int32_t offset : {20, 0}) {
    // An offset below 1 means a margin of 10. In a window 300 wide the box thus spans 260 pixels
    // for 20 and 280 for 0.
    const int32_t m = offset < 1 ? 10 : offset;
    view->ViewAll(offset, false);
    TVector3d min, max;
    ASSERT_TRUE(ds.Model()->CalculateGabaritsVisibleObjects(min, max, view->Camera()->WindowTransformMatrix()));
    // The wide box fills the width less the margins and is centred.
    EXPECT_NEAR(max.x - min.x, 300 - 2 * m, 1e-6) << offset;
    EXPECT_NEAR(min.x, m, 0.51) << offset;
    EXPECT_NEAR((min.y + max.y) / 2, 100, 0.51) << offset;
    EXPECT_GE(min.y, m - 1e-6);
    EXPECT_LE(max.y, 200 - m + 1e-6);
  }
}

TEST_F(ViewportTest, ViewAllFitsAPaneOfTheArea) {
  ds.SetWindowSize(400, 200);
  AddBox({0, 0, 0}, {100, 100, 100});
  view->SetLeft(0.5); // the right half
  view->Camera()->SetPerspective(false);
  // The pane starts at 0.5 * 399 = 199.5, rounded to 200, and is 200 wide. With margins of 20 the
  // cube must lie between about 220 and 380 and fill 160 pixels of the height.
  view->ViewAll(20, false);
  TVector3d min, max;
  ds.Model()->CalculateGabaritsVisibleObjects(min, max, view->Camera()->WindowTransformMatrix());
  // Window x is the pixel's left edge less half a pixel.
  EXPECT_GE(min.x, view->WLeft() + 20 - 0.51);
  EXPECT_LE(max.x, view->WLeft() + view->WWidth() - 20);
  EXPECT_NEAR(max.y - min.y, 200 - 40, 1e-6);
}

TEST_F(ViewportTest, ViewAllOnAnEmptyModelResetsZoomAndShift) {
  TCamera3D* cam = view->Camera();
  cam->SetScale(4);
  cam->SetMoveX(10);
  cam->SetMoveY(-3);
  view->ViewAll(0, false);
  EXPECT_EQ(cam->Scale(), 1);
  EXPECT_EQ(cam->MoveX(), 0);
  EXPECT_EQ(cam->MoveY(), 0);
  // Nothing selected: the same.
  AddBox({0, 0, 0}, {10, 10, 10});
  cam->SetScale(4);
  view->ViewAll(0, true);
  EXPECT_EQ(cam->Scale(), 1);
}

TEST_F(ViewportTest, ViewAllInNavigationSeesTheWholeSphere) {
  AddBox({0, 0, 0}, {100, 100, 100});
  TCamera3D* cam = view->Camera();
  cam->SetNavigation(true);
  const double r = ds.Model()->SphereRad();
  const double distance = VectorDistance(cam->NavigationPosition(), ds.Model()->GCenter());
  // At r / tan(30 degrees) a disc of radius r around the centre spans 30 degrees to each side of
  // the view axis; a radius of 100 would need a distance of about 173.2.
  EXPECT_NEAR(distance, r / std::tan(30 * M_PI / 180), 1e-6);
}

TEST_F(ViewportTest, XBSFormOfAViewport) {
  view->SetLeft(0.25);
  view->SetTop(0.5);
  view->SetDrawMode(dmVisibleLine);
  view->Camera()->SetAngleY(33);
  TXBSDoc doc;
  view->SaveTo(&doc);
  EXPECT_EQ(doc.Nodes(0)->Name(), "Left");
  EXPECT_EQ(doc.ReadInteger("DrawMode"), 2);
  ASSERT_NE(doc.FindNode("Camera"), nullptr);

  auto* other = new TViewport3D(&ds);
  other->LoadFrom(&doc);
  EXPECT_EQ(other->Left(), 0.25);
  EXPECT_EQ(other->Right(), 1);
  EXPECT_EQ(other->Top(), 0.5);
  EXPECT_EQ(other->DrawMode(), dmVisibleLine);
  EXPECT_EQ(other->Camera()->AngleY(), 33);
  // Without a camera child the camera stays; an unknown draw mode is not
  // taken.
  TXBSDoc bare;
  bare.WriteInteger("DrawMode", 9);
  bare.WriteFloat("Right", 1);
  other->LoadFrom(&bare);
  EXPECT_EQ(other->Camera()->AngleY(), 33);
  EXPECT_EQ(other->DrawMode(), dmVisibleLine);

  // Fractions from a damaged file stay within the drawing area, so the
  // pixel rectangle stays one.
  TXBSDoc damaged;
  damaged.WriteFloat("Left", 4.15e36);
  damaged.WriteFloat("Right", -7);
  // NaN fails every ordered comparison, so a clamp made of plain less-than tests could pass it on;
  // it must come back as 0, like the value below the range.
  damaged.WriteFloat("Bottom", std::nan(""));
  damaged.WriteFloat("Top", 0.5);
  other->LoadFrom(&damaged);
  EXPECT_EQ(other->Left(), 1);
  EXPECT_EQ(other->Right(), 0);
  EXPECT_EQ(other->Bottom(), 0);
  // A left fraction of 1 maps to the last pixel, the size less one. Left may end up beyond Right:
  // each fraction is limited on its own and they are not put in order.
  EXPECT_EQ(other->WLeft(), ds.Width() - 1);
  EXPECT_EQ(other->WRight(), 0);
}

// ---------------------------------------------------------------------------
// The designer's viewports and views

TEST_F(ViewportTest, ViewportAtPosComparesStrictly) {
  ds.SetWindowSize(200, 100);
  view->SetRight(0.5);
  auto* right = new TViewport3D(&ds);
  right->SetLeft(0.5);
  EXPECT_EQ(ds.ViewportAtPos(50, 50), view);
  EXPECT_EQ(ds.ViewportAtPos(150, 50), right);
  // 0.5 * 199 = 99.5 rounds to 100, so the left pane ends and the right one begins at x = 100.
  // With strict comparisons that column belongs to neither, and callers must expect null.
  EXPECT_EQ(ds.ViewportAtPos(100, 50), nullptr); // on the border
  EXPECT_EQ(ds.ViewportAtPos(50, 0), nullptr);   // on the top edge
  view->SetMaximized(true);
  EXPECT_EQ(ds.ViewportAtPos(150, 50), view);
  EXPECT_EQ(ds.ViewportAtPos(100, 50), view);
}

TEST_F(ViewportTest, SavingAndLoadingTheViewports) {
  view->SetRight(0.5);
  auto* right = new TViewport3D(&ds);
  right->SetLeft(0.5);
  right->Camera()->SetAngleX(45);
  ds.SetActiveViewport(right);
  TXBSDoc doc;
  ds.SaveViewports(&doc);
  // The default of -5 is neither an index nor the -1 used for a viewport outside the list, so a
  // missing entry would show.
  EXPECT_EQ(doc.ReadInteger("Active", -5), 1);
  ASSERT_EQ(doc.FindNode("List")->Count(), 2);
  EXPECT_EQ(doc.FindNode("List")->Nodes(1)->Name(), "View");

  TDesigner3D other;
  other.LoadViewports(&doc);
  ASSERT_EQ(other.ViewportCount(), 2);
  EXPECT_EQ(other.ActiveViewport(), other.GetViewports(1));
  EXPECT_EQ(other.GetViewports(1)->Left(), 0.5);
  EXPECT_EQ(other.Camera()->AngleX(), 45);

  // An index out of range activates the first viewport.
  doc.OverwriteInteger("Active", 7);
  other.LoadViewports(&doc);
  EXPECT_EQ(other.ActiveViewport(), other.GetViewports(0));
}

TEST_F(ViewportTest, TheActiveViewportOutsideTheListIsSavedAsMinusOne) {
  TDesigner3D other;
  ds.SetActiveViewport(other.ActiveViewport());
  TXBSDoc doc;
  ds.SaveViewports(&doc);
  EXPECT_EQ(doc.ReadInteger("Active", 0), -1);
  // The other designer is destroyed at the end of this test, before the fixture's one, so ds must
  // stop pointing at its viewport first.
  ds.SetActiveViewport(view);
}

TEST_F(ViewportTest, LoadingWithoutAListLeavesOneActiveViewport) {
  new TViewport3D(&ds);
  TXBSDoc doc;
  doc.WriteInteger("Active", 3);
  ds.LoadViewports(&doc);
  ASSERT_EQ(ds.ViewportCount(), 1);
  EXPECT_EQ(ds.ActiveViewport(), ds.GetViewports(0));
  EXPECT_EQ(ds.ActiveViewport()->Left(), 0);
}

TEST_F(ViewportTest, TheActiveViewportAnnouncesItsCamera) {
  TCamera3D* announced = nullptr;
  ds.OnCameraChange = [&](TCamera3D* sender) { announced = sender; };
  auto* second = new TViewport3D(&ds);
  ds.SetActiveViewport(second);
  EXPECT_EQ(announced, second->Camera());
  announced = nullptr;
  // Having no active viewport is allowed; there is then no camera to report.
  ds.SetActiveViewport(nullptr);
  EXPECT_EQ(announced, nullptr);
  ds.SetActiveViewport(view);
  // The handler captures a local variable by reference and the fixture's designer outlives it, so
  // it is removed before the test returns.
  ds.OnCameraChange = nullptr;
}

TEST_F(ViewportTest, SetWindowSizeScalesTheShifts) {
  TCamera3D* cam = view->Camera();
  cam->SetMoveX(10);
  cam->SetMoveY(20);
  ds.SetWindowSize(200, 50);
  // The area was 100 by 100, so x doubles from 10 to 20 and y halves from 20 to 10. Shrinking to
  // nothing then scales both to 0, and growing again has no old size to form a ratio with.
  EXPECT_EQ(cam->MoveX(), 20);
  EXPECT_EQ(cam->MoveY(), 10);
  ds.SetWindowSize(0, 0);
  ds.SetWindowSize(300, 300); // from nothing: the shifts stay
  EXPECT_EQ(cam->MoveX(), 0);
  EXPECT_EQ(cam->MoveY(), 0);
}

TEST_F(ViewportTest, ViewRectZoomsToTheRectangle) {
  ds.SetWindowSize(200, 100);
  TCamera3D* cam = view->Camera();
  cam->SetPerspective(false);
  EXPECT_FALSE(ds.ViewRect(10, 10, 10, 50));
  EXPECT_FALSE(ds.ViewRect(10, 30, 60, 30));
  EXPECT_EQ(cam->Scale(), 1);
  EXPECT_EQ(cam->MoveX(), 0);
  // The rectangle's centre becomes the area's centre, scaled by 4.
  TVector3d rp, rd;
  cam->GetRayFromPoint(149, 73.5, rp, rd);
  // The point of the pixel's ray nearest to the rotation centre; the formula relies on rd having
  // length 1. It has to be computed before ViewRect, since that changes the camera the ray comes
  // from.
  const TVector3d p = rp + rd * (rd * (cam->RotCenter() - rp));
  EXPECT_TRUE(ds.ViewRect(175, 87, 125, 62)); // corners in any order
  EXPECT_DOUBLE_EQ(cam->Scale(), 4);
  const T2DPoint s = cam->ModelToScreen(p);
  EXPECT_NEAR(s.x, 99.5, 1e-6);
  EXPECT_NEAR(s.y, 49.5, 1e-6);
  EXPECT_FALSE(cam->IsAnimating());
}

TEST_F(ViewportTest, PlaneCrossingsOfThePixelRay) {
  ds.SetWindowSize(200, 100);
  ds.SetPerspective(false);
  // Front view in parallel projection: every ray runs parallel to the floor.
  TVector3d given{1, 2, 3};
  TVector3d p = ds.Get3dPointOnPlaneXZ(30, 40, given);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 2);
  EXPECT_EQ(p.z, 3);
  // From above the rays cross the floor.
  ds.SetAngleX(60);
  p = ds.Get3dPointOnPlaneXZ(30, 40, {0, -5, 0});
  EXPECT_NEAR(p.y, -5, 1e-9);
  // A custom plane parallel to the ray gives the fallback point.
  ds.SetAngleX(0);
  // The normal is passed first and the point second, the reverse of the order in the name: {0, 0,
  // 1} with {0, 0, 7} below is the plane z = 7.
  p = ds.Get3dPointOnCustomPlane(30, 40, PlaneFromPointNormal({1, 0, 0}, {0, 0, 0}), given);
  EXPECT_EQ(p.z, 3);
  p = ds.Get3dPointOnCustomPlane(30, 40, PlaneFromPointNormal({0, 0, 1}, {0, 0, 7}), given);
  EXPECT_NEAR(p.z, 7, 1e-9);
  // The nearest plane faces the view: z is kept.
  p = ds.Get3dPointOnNearestPlane(30, 40, {0, 0, -2});
  EXPECT_NEAR(p.z, -2, 1e-9);
  // A line pointing at the viewer gives 0; a line across the view follows
  // the cursor.
  EXPECT_EQ(ds.Get3dPointOnLine(30, 40, {0, 0, 0}, {0, 0, 1}), 0);
  const double t1 = ds.Get3dPointOnLine(120, 50, {0, 0, 0}, {1, 0, 0});
  const double t2 = ds.Get3dPointOnLine(140, 50, {0, 0, 0}, {1, 0, 0});
  EXPECT_GT(t2, t1);
  const TVector3d q = ds.Get3dPointOnLine(140, 50, {0, 0, 0}, {1, 0, 0}, 0);
  EXPECT_NEAR(q.x, t2, 1e-9);
  const T2DPoint s = ds.ModelToScreen(q);
  // A cursor pixel stands for its middle, so column 140 corresponds to 140.5 on the screen.
  EXPECT_NEAR(s.x, 140.5, 1e-6);
}

TEST_F(ViewportTest, ThePixelRayIntoARayQuery) {
  AddBox({0, 0, 0}, {100, 100, 100});
  ds.Camera()->Update();
  TRayInfo ray;
  ds.GetRayFromPoint(49, 49, &ray);
  EXPECT_NEAR(ray.Distance(), 6 * ds.Model()->SphereRad(), 1e-9);
  EXPECT_NEAR(VectorLength(ray.Direction()), 1, 1e-12);
  // The ray through the middle of the area hits the box at the centre.
  EXPECT_NEAR(VectorLength(VectorCrossProduct(TVector3d{50, 50, 50} - ray.Position(), ray.Direction())), 0, 1e-6);
}

TEST_F(ViewportTest, MillimetersInPixelFollowsTheZoom) {
  ds.SetWindowSize(200, 100);
  AddBox({0, 0, 0}, {100, 100, 100});
  ds.SetPerspective(false);
  ds.Camera()->Update();
  const double mm = ds.MillimetersInPixel();
  EXPECT_GT(mm, 0);
  ds.SetScale(ds.Scale() * 2);
  EXPECT_NEAR(ds.MillimetersInPixel(), mm / 2, 1e-9);
  // In parallel projection a length across the view spans length / mm
  // pixels.
  const T2DPoint a = ds.ModelToScreen({0, 0, 50});
  const T2DPoint b = ds.ModelToScreen({100, 0, 50});
  EXPECT_NEAR(std::fabs(b.x - a.x) * ds.MillimetersInPixel(), 100, 1e-6);
}

TEST_F(ViewportTest, ObservedAxesFollowTheView) {
  struct Case {
    TProjection3d projection;
    TVector3d dir, up, right;
  } cases[] = {
      {p3dFront, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {p3dTop, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    ds.Camera()->SetProjection(c.projection);
    const TVector3d d = ds.ObservedDir(), u = ds.ObservedUpDir(), r = ds.ObservedRightDir();
    EXPECT_EQ(d.x, c.dir.x);
    EXPECT_EQ(d.y, c.dir.y);
    EXPECT_EQ(d.z, c.dir.z);
    EXPECT_EQ(u.y, c.up.y);
    EXPECT_EQ(u.z, c.up.z);
    EXPECT_EQ(r.x, c.right.x);
  }
  ds.Camera()->SetProjection(p3dFront);
  int32_t x, y, z;
  // The results are axis numbers, 0 for x to 2 for z: the axis running across the view, the one
  // running up and the one in depth. The top view swaps the last two.
  ds.FindObservedPlane(x, y, z);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(z, 2);
  ds.Camera()->SetProjection(p3dTop);
  ds.FindObservedPlane(x, y, z);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, 1);
  TVector3d vx, vy, vz;
  ds.FindObservedVectors(vx, vy, vz);
  EXPECT_EQ(vx.x, -1); // opposite to the right direction
  EXPECT_EQ(vz.y, 1);  // opposite to the view direction (down)
}

TEST_F(ViewportTest, WalkThroughMovesStayNearTheModel) {
  AddBox({-50, -50, -50}, {100, 100, 100});
  ds.SetNavigation(true);
  ds.SetNavigationPosition({0, 0, 100});
  ds.SetAngleY(0);
  ds.SetAngleX(30); // looking down does not lift the walk
  ds.TranslatePosition(10);
  EXPECT_NEAR(ds.NavigationPosition().y, 0, 1e-9);
  // The step is 10 along the floor despite the pitch of 30 degrees. The absolute value leaves the
  // sign of the direction open.
  EXPECT_NEAR(std::fabs(ds.NavigationPosition().z - 100), 10, 1e-9);
  ds.TranslateHeight(5);
  EXPECT_NEAR(ds.NavigationPosition().y, 5, 1e-9);
  ds.TranslateSide(3);
  EXPECT_NEAR(std::fabs(ds.NavigationPosition().x), 3, 1e-9);
  const TVector3d before = ds.NavigationPosition();
  ds.TranslateHeight(1000); // too far out: refused
  // The move is refused as a whole, not shortened to the limit.
  EXPECT_EQ(ds.NavigationPosition().y, before.y);
}

TEST_F(ViewportTest, ClippingRangeCoversTheLights) {
  AddBox({-50, -50, -50}, {100, 100, 100});
  ds.Camera()->Update();
  double n0, f0;
  ds.CalculateClipRange(n0, f0);
  TLightSource* light = TLightSource::CreateOwned(ds.Model());
  light->SetPosition({0, 0, -2000});
  double n1, f1;
  ds.CalculateClipRange(n1, f1);
  EXPECT_GT(f1, f0);
  // A perspective projection needs a near distance above 0, so the range must start at 0.001 or
  // more even when the light widens it.
  EXPECT_GE(n1, 0.001);
}

TEST_F(ViewportTest, GabaritsAndScreenConversions) {
  AddBox({0, 0, 0}, {100, 100, 100});
  double x0, x1, y0, y1, z0, z1;
  ds.GetGabarits(x0, x1, y0, y1, z0, z1);
  const double r = ds.Model()->SphereRad();
  EXPECT_EQ(x0, std::nearbyint(50 - 2 * r));
  EXPECT_EQ(z1, std::nearbyint(50 + 2 * r));
  ds.Camera()->Update();
  TPoint pmin, pmax;
  ds.CalculateGabaritsInPixels(pmin, pmax);
  EXPECT_LT(pmin.X, pmax.X);
  EXPECT_LT(pmin.Y, pmax.Y);
  const TPoint rounded = ds.ModelCoordToScreen(TVector3d{50, 50, 50});
  const TVector2f single = ds.ModelCoordToScreen(TVector3d{50, 50, 50}, 0);
  EXPECT_NEAR(rounded.X, single.x, 0.5);
  EXPECT_DOUBLE_EQ(ds.GetPointPerspCorrection({50, 50, 50}) > 1, true);
  ds.SetPerspective(false);
  EXPECT_DOUBLE_EQ(ds.GetPointPerspCorrection({50, 50, 50}), 1);
}

TEST_F(ViewportTest, CameraChangesRepaint) {
  TRecordingRenderer rd;
  // The designer is given the renderer by pointer, so the renderer is declared first and destroyed
  // last.
  TDesigner3D own(&rd);
  const int before = rd.Redraws;
  own.SetMoveX(5);
  own.UpdateCameras();
  EXPECT_GE(rd.Redraws, before + 2);
}

namespace {

// Records the lines drawn and the pen's colour and width with each.
class TRecordingCanvas : public TGLCanvas {
public:
  struct TLine {
    double x1, y1, x2, y2;
    TColor color;
    double width;
  };
  std::vector<TLine> Lines;
  void LineTo(double x, double y) override {
    // Recorded before the base call, because that moves the pen to the end point and the start
    // would be lost.
    Lines.push_back({PenPosX(), PenPosY(), x, y, Pen()->Color(), Pen()->Width()});
    TGLCanvas::LineTo(x, y);
  }
};

} // namespace

TEST_F(ViewportTest, DrawCoordinateSystemDrawsTheAxisCross) {
  ds.SetWindowSize(200, 100);
  AddBox({0, 0, 0}, {100, 100, 100});
  ds.SetPerspective(false);
  ds.Camera()->Update();
  auto owned = std::make_unique<TRecordingCanvas>();
  // The raw pointer is taken before the move, which hands the canvas to the designer; it stays
  // usable as long as the designer keeps it.
  TRecordingCanvas* canvas = owned.get();
  ds.SetCanvas(std::move(owned));
  ASSERT_EQ(ds.Canvas(), canvas);
  ds.DrawCoordinateSystem(IdentityMatrix, 40, 2);
  // Axis and two strokes for X and Y each, axis and three strokes for Z.
  ASSERT_EQ(canvas->Lines.size(), 10u);
  const auto& xAxis = canvas->Lines[0];
  EXPECT_EQ(xAxis.color, 0x0000FFu);
  EXPECT_EQ(xAxis.width, 2);
  EXPECT_NEAR(xAxis.x2 - xAxis.x1, 40, 1e-3); // AxisSize pixels long
  EXPECT_NEAR(xAxis.y2 - xAxis.y1, 0, 1e-3);
  EXPECT_NEAR(canvas->Lines[1].x1, xAxis.x2 + 1, 1e-3);
  EXPECT_NEAR(canvas->Lines[1].y2, xAxis.y2 - 7, 1e-3);
  const auto& yAxis = canvas->Lines[3];
  EXPECT_EQ(yAxis.color, 0x00FF00u);
  EXPECT_NEAR(yAxis.y1 - yAxis.y2, 40, 1e-3); // up the screen
  EXPECT_NEAR(canvas->Lines[5].x2, yAxis.x2 + 3.5, 1e-3);
  EXPECT_EQ(canvas->Lines[6].color, 0xFF0000u);
  EXPECT_EQ(canvas->Lines[9].color, 0xFF0000u);
  // A front view sees the z axis end-on.
  EXPECT_NEAR(canvas->Lines[6].x2, canvas->Lines[6].x1, 1e-3);
}
