/*
 * Checks how the viewer's options turn a pick into a selection and how they move the designer's
 * camera between free and fixed views. The selection cases go up the owner chain from the picked
 * object. The projection fixture gives a case one designer and one options object, with the free
 * camera at (35, -50) before the first switch, so a case can tell whether that camera was
 * remembered and came back. Where a start angle matters, a fresh designer is built, because a
 * switch changes the angles that the next one starts from.
 */
#include <gtest/gtest.h>

#include "QuelvinTestModels.h"
#include "kernel/Kernel3D.Camera.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Viewports.h"
#include "quelvin/ViewerActionOptions.h"

namespace orv::quelvin {
namespace {

TEST(ViewerSelection, AClickSelectsTheWholeTopLevelObject) {
  TDesigner3D ds;
  TViewerActionOptions options(&ds);
  TFurnBlock* cabinet = test::AddCabinet(ds.Model());
  TFurnBlock* inner = TFurnBlock::CreateOwned(cabinet);
  TFurnPanel* deep = test::AddPanel(inner, 0, 0, 10, 10, 16);
  TLayer3D* layer = TLayer3D::CreateOwned(ds.Model());
  TFurnBlock* onLayer = TFurnBlock::CreateOwned(layer);
  TFurnPanel* inLayered = test::AddPanel(onLayer, 0, 0, 10, 10, 16);
  TFurnPanel* loose = test::AddPanel(ds.Model(), 0, 0, 10, 10, 16);
  // The answer is the outermost block or panel below the model or a layer. From deep the way goes
  // through inner to cabinet, while inLayered stops at onLayer, because a layer holds objects
  // without standing for them. A layer picked itself is returned as it is, and null gives null.
  const struct {
    TObject3D* picked;
    TObject3D* selected;
  } cases[] = {
      {cabinet->Objects(0), cabinet},
      {deep, cabinet},
      {inner, cabinet},
      {cabinet, cabinet},
      {inLayered, onLayer},
      {onLayer, onLayer},
      {layer, layer},
      {loose, loose},
      {nullptr, nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(options.GetSelectObj(c.picked), c.selected) << (c.picked ? c.picked->Name() : "nil");
}

class ViewerProjection : public ::testing::Test {
protected:
  void SetUp() override {
    test::AddCabinet(ds.Model());
    ds.SetWindowSize(640, 480);
    ds.ViewAll(-1, false);
    TCamera3D* camera = ds.Camera();
    camera->SetAngleX(35);
    camera->SetAngleY(-50);
    camera->SetMoveX(40);
    camera->SetMoveY(-25);
  }
  // The model point at the centre of the viewport.
  TVector3d CentrePoint() {
    TViewport3D* view = ds.ActiveViewport();
    const double cx = view->WLeft() + view->WWidth() / 2.0;
    // The viewport's bottom is counted from the window's lower edge and the ray's y from the upper
    // one, so y is turned over. A viewport 480 high at bottom 0 in a window of 480 gives 480 - 0 -
    // 240 = 240.
    const double cy = ds.Height() - view->WBottom() - view->WHeight() / 2.0;
    TVector3d pos, dir;
    ds.Camera()->GetRayFromPoint(cx, cy, pos, dir);
    const TVector3d centre = (ds.Model()->GMin() + ds.Model()->GMax()) * 0.5;
    // The inner product is the distance along the ray to the foot of the box centre, so the point
    // lies on the ray at the model's depth and not at the camera.
    return pos + dir * (dir * (centre - pos));
  }
  // Where that point is on the screen now.
  T2DPoint ScreenOf(const TVector3d& p) { return ds.Camera()->ModelToScreen(p); }

  TDesigner3D ds;
  // Built from the address of ds, so it has to stay declared after it: members are constructed in
  // this order and destroyed in reverse.
  TViewerActionOptions options{&ds};
};

// With the designer's animation on, as in the program.
TEST_F(ViewerProjection, AStandardViewFixesTheCameraAndTheFreeViewComesBack) {
  EXPECT_EQ(options.GetProjection3d(), p3dPerspective);
  // The model point at the viewport's centre keeps its pixel across a switch.
  auto switchKeepingCentre = [this](TProjection3d view) {
    // The point is taken before the switch, since the centre ray is a different one afterwards.
    // The same model point is then projected under both cameras.
    const TVector3d p = CentrePoint();
    const T2DPoint before = ScreenOf(p);
    options.SetProjection3d(view);
    const T2DPoint after = ScreenOf(p);
    EXPECT_NEAR(after.x, before.x, 1e-6) << int(view);
    EXPECT_NEAR(after.y, before.y, 1e-6) << int(view);
  };
  switchKeepingCentre(p3dTop);
  TCamera3D* camera = ds.Camera();
  EXPECT_TRUE(camera->FixedProjection());
  EXPECT_FALSE(camera->Perspective());
  // The angles are read straight after the call, so the camera must already stand at its final
  // angles although animation is on.
  EXPECT_NEAR(camera->AngleY(), 0, 1e-9);
  EXPECT_NEAR(camera->AngleX(), 90, 1e-9);
  EXPECT_EQ(options.GetProjection3d(), p3dTop);
  // The free camera was remembered.
  EXPECT_NEAR(options.IsoCamera()->AngleX(), 35, 1e-9);
  EXPECT_NEAR(options.IsoCamera()->AngleY(), -50, 1e-9);

  switchKeepingCentre(p3dPerspective);
  EXPECT_FALSE(camera->FixedProjection());
  EXPECT_TRUE(camera->Perspective());
  EXPECT_NEAR(camera->AngleX(), 35, 1e-9);
  EXPECT_NEAR(camera->AngleY(), -50, 1e-9);
  EXPECT_EQ(options.GetProjection3d(), p3dPerspective);

  switchKeepingCentre(p3dIsometric);
  EXPECT_FALSE(camera->Perspective());
  EXPECT_EQ(options.GetProjection3d(), p3dIsometric);

  // A second fixed view does not overwrite the remembered free one.
  camera->SetAngleX(-15);
  switchKeepingCentre(p3dLeft);
  // The camera is already fixed at Left's angles (90, 0) here. Storing it again would leave AngleX
  // 0 in the remembered camera in place of -15.
  switchKeepingCentre(p3dFront);
  EXPECT_EQ(options.GetProjection3d(), p3dFront);
  EXPECT_NEAR(options.IsoCamera()->AngleX(), -15, 1e-9);
  options.SetProjection3d(p3dIsometric);
  EXPECT_NEAR(camera->AngleX(), -15, 1e-9);
  EXPECT_NEAR(camera->AngleY(), -50, 1e-9);
}

TEST_F(ViewerProjection, EveryStandardViewHasItsAnglesAndIsReportedFromThem) {
  ds.SetAnimateTime(0);
  const struct {
    TProjection3d view;
    double angleY, angleX;
  } cases[] = {
      {p3dFront, 0, 0}, {p3dBack, 180, 0}, {p3dLeft, 90, 0}, {p3dRight, -90, 0}, {p3dTop, 0, 90}, {p3dBottom, 0, -90},
  };
  for (const auto& c : cases) {
    options.SetProjection3d(c.view);
    EXPECT_NEAR(ds.Camera()->AngleY(), c.angleY, 1e-9) << int(c.view);
    EXPECT_NEAR(ds.Camera()->AngleX(), c.angleX, 1e-9) << int(c.view);
    EXPECT_EQ(options.GetProjection3d(), c.view);
  }
  // A fixed camera at other angles reports by its perspective.
  ds.Camera()->SetAngleX(10);
  // The reported view is worked out from the camera. The loop ended at Bottom, (0, -90), and
  // AngleX 10 makes it (0, 10), which matches no row of the table, so the missing perspective
  // decides.
  EXPECT_EQ(options.GetProjection3d(), p3dIsometric);
  options.SetProjection3d(p3dAllowRotate);
  EXPECT_FALSE(ds.Camera()->FixedProjection());
}

TEST_F(ViewerProjection, TheAutomaticViewsTurnFromTheNearestStandardAngles) {
  // Rounding to quarter turns takes -50 to -90 and 35 to 0. Left takes 90 off AngleY, and -90 - 90
  // = -180 is held as 180; Right adds 90 and gives 0. Top and Bottom keep AngleY and set AngleX to
  // 90 or -90. The inverse flag swaps the direction, so Left then gives 0 and Top -90.
  const struct {
    TProjection3d view;
    bool inverse;
    double angleY, angleX;
  } cases[] = {
      // From (-50, 35): the rounded angles are (-90, 0).
      {p3dAutoStandart, false, -90, 0}, {p3dAutoLeft, false, 180, 0},     {p3dAutoRight, false, 0, 0},
      {p3dAutoTop, false, -90, 90},     {p3dAutoBottom, false, -90, -90}, {p3dAutoLeft, true, 0, 0},
      {p3dAutoTop, true, -90, -90},
  };
  for (const auto& c : cases) {
    // A new designer for each row, because an automatic view turns from the angles the camera has
    // at that moment.
    TDesigner3D d;
    test::AddCabinet(d.Model());
    d.SetWindowSize(640, 480);
    d.SetAnimateTime(0);
    d.Camera()->SetAngleX(35);
    d.Camera()->SetAngleY(-50);
    TViewerActionOptions o(&d);
    o.SetMiddleButtonInvDir(c.inverse);
    o.SetProjection3d(c.view);
    EXPECT_NEAR(d.Camera()->AngleY(), c.angleY, 1e-9) << int(c.view) << " " << c.inverse;
    EXPECT_NEAR(d.Camera()->AngleX(), c.angleX, 1e-9) << int(c.view) << " " << c.inverse;
  }
}

TEST(ViewerIsoCamera, StartsAt20AboutXAndMinus20AboutYWithoutPerspective) {
  TDesigner3D ds;
  TViewerActionOptions options(&ds);
  // No switch has stored a free camera yet, so these are the start values of the options object
  // itself.
  EXPECT_NEAR(options.IsoCamera()->AngleX(), 20, 1e-9);
  EXPECT_NEAR(options.IsoCamera()->AngleY(), -20, 1e-9);
  EXPECT_FALSE(options.IsoCamera()->Perspective());
}

} // namespace
} // namespace orv::quelvin
