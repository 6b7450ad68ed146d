/*
 * Covers the options shared by the view's actions: their defaults, the limits on the scale factor,
 * which setters raise OnChange, and how a chosen projection turns the designer's camera. The
 * projection tests set the animation time to 0 and then read the camera angles directly. Mirrored
 * gestures are checked by comparing two designers, one inverted and one plain, so no absolute
 * angles are written down.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "view3d/ActionOptions.h"

namespace orv {
namespace {

TEST(ActionOptions, MadeWithOnlyADesignerTheyHaveTheDefaults) {
  TDesigner3D ds;
  TActionOptions o(&ds);
  EXPECT_EQ(o.DS(), &ds);
  EXPECT_EQ(o.Storage(), nullptr);
  EXPECT_EQ(o.Materials(), nullptr);
  EXPECT_EQ(o.NotifyWnd(), nullptr);
  EXPECT_EQ(o.ActionMode(), amOrvel8);
  EXPECT_FALSE(o.ClickOnMouseUp());
  EXPECT_DOUBLE_EQ(o.ScaleFactor(), 1.2);
  EXPECT_TRUE(o.SelectionUsingShift());
  EXPECT_FALSE(o.AutomaticEditorProjection());
  EXPECT_FALSE(o.NumberingObjects());
  EXPECT_FALSE(o.SelectAuxObjects());
  // The binding types are a bit mask with one bit for each point type, so several can be on at
  // once.
  EXPECT_EQ(o.BindingTypes(), BindPointBit(bptEnd) | BindPointBit(bptMiddle) | BindPointBit(bptIntersection));
  EXPECT_FALSE(o.CapturePoints());
  EXPECT_TRUE(o.CaptureForthcomingPoints());
  EXPECT_DOUBLE_EQ(o.CaptureDistance(), 6);
  EXPECT_DOUBLE_EQ(o.CaptureRectWidth(), 2);
  EXPECT_EQ(o.CaptureRectColor(), 0xFF00FFu);
  EXPECT_TRUE(o.Parametrization());
  EXPECT_TRUE(o.DynamicHighlight());
  EXPECT_DOUBLE_EQ(o.CapturePlaneTransparency(), 0);
  EXPECT_EQ(o.CapturePlaneColor(), 0u);
  EXPECT_EQ(o.CapturePlaneColor2(), 0u);
  EXPECT_TRUE(o.OrthoEnabled());
  // Compared exactly, unlike its neighbours: EXPECT_DOUBLE_EQ would accept a value a few units
  // away in the last place.
  EXPECT_EQ(o.OrthoAngle(), 0.12217304855585098);
  EXPECT_DOUBLE_EQ(o.OrthoStep(), 0);
  EXPECT_FALSE(o.MiddleButtonChangeView());
  EXPECT_FALSE(o.MiddleButtonInvDir());
  EXPECT_TRUE(o.MiddleButtonPointCapture());
  EXPECT_EQ(o.ActiveMaterial(), "");
  EXPECT_DOUBLE_EQ(o.ActiveMaterialWidth(), 0);
  EXPECT_EQ(o.ActiveColor(), 0u);
  EXPECT_TRUE(o.GridEnabled());
  EXPECT_DOUBLE_EQ(o.GridSize(), 50);
  EXPECT_DOUBLE_EQ(o.GridPointSize(), 1);
  EXPECT_FALSE(o.PointAvailable());
  EXPECT_EQ(o.Point3Type(), bptEnd);
  EXPECT_FALSE(o.PointAvailableDraw());
  EXPECT_FALSE(o.ShowNearPoint());
  // One check for four callbacks; it fails as soon as any of them is set.
  EXPECT_FALSE(o.OnPopupMenu || o.OnChangeHint || o.OnChangeCursor || o.AfterActionCreation);
}

TEST(ActionOptions, ScaleFactorIsKeptWithinItsRangeWithoutNotice) {
  TDesigner3D ds;
  TActionOptions o(&ds);
  int changes = 0;
  o.OnChange = [&](TActionOptions*) { ++changes; };
  // Values outside 0.1 to 10 are moved to the nearer limit and not rejected: 0 and -5 become 0.1,
  // and 100 becomes 10. Both limits are themselves allowed, and 2.5 passes unchanged.
  const std::pair<double, double> cases[] = {{0, 0.1}, {100, 10}, {-5, 0.1}, {0.1, 0.1}, {10, 10}, {2.5, 2.5}};
  for (auto [in, stored] : cases) {
    o.SetScaleFactor(in);
    EXPECT_DOUBLE_EQ(o.ScaleFactor(), stored) << in;
  }
  // None of the six calls above raised OnChange, so code that shows the scale factor cannot rely
  // on that event to follow it.
  EXPECT_EQ(changes, 0);
  o.SetCaptureDistance(9);
  o.SetCaptureRectColor(0x00FF00);
  o.SetCaptureRectWidth(3);
  o.SetActionMode(amOrvel7);
  // Each of the four setters just called notifies once. The capture values all differ from the
  // defaults checked in the first test.
  EXPECT_EQ(changes, 4);
  EXPECT_DOUBLE_EQ(o.CaptureDistance(), 9);
}

TEST(ActionOptions, ProjectionIsAppliedInOneAnimationAndAllowRotateReleasesIt) {
  TDesigner3D ds;
  TViewport3D view(&ds);
  // With no animation time the camera reaches its final angles within the call, so IsAnimating()
  // is already false afterwards.
  ds.SetAnimateTime(0);
  TActionOptions o(&ds);
  o.SetProjection3d(p3dFront);
  EXPECT_EQ(o.Projection3d(), p3dFront);
  EXPECT_FALSE(ds.Camera()->IsAnimating());

  ds.Camera()->SetFixedProjection(true);
  // This value releases a fixed projection, which is why the camera is fixed by hand first.
  o.SetProjection3d(p3dAllowRotate);
  EXPECT_FALSE(ds.Camera()->FixedProjection());
}

TEST(ActionOptions, InvertedGestureExchangesTheAutomaticSides) {
  // Each pair holds the side asked for with inversion on and the side that must result. The last
  // row shows that a fixed side such as p3dTop is not exchanged.
  const std::pair<TProjection3d, TProjection3d> cases[] = {{p3dAutoLeft, p3dAutoRight},
                                                           {p3dAutoRight, p3dAutoLeft},
                                                           {p3dAutoTop, p3dAutoBottom},
                                                           {p3dAutoBottom, p3dAutoTop},
                                                           {p3dTop, p3dTop}};
  for (auto [given, applied] : cases) {
    SCOPED_TRACE(int(given));
    TDesigner3D inverted, plain;
    TViewport3D view1(&inverted), view2(&plain);
    inverted.SetAnimateTime(0);
    plain.SetAnimateTime(0);
    TActionOptions o1(&inverted), o2(&plain);
    // Has to be set before the projection, which is applied to the camera during its own setter.
    o1.SetMiddleButtonInvDir(true);
    o1.SetProjection3d(given);
    o2.SetProjection3d(applied);
    EXPECT_DOUBLE_EQ(inverted.Camera()->AngleX(), plain.Camera()->AngleX());
    EXPECT_DOUBLE_EQ(inverted.Camera()->AngleY(), plain.Camera()->AngleY());
    EXPECT_FALSE(inverted.Camera()->IsAnimating());
  }
  // The exchange is real: without the inversion auto-left turns the other way.
  TDesigner3D a, b;
  TViewport3D va(&a), vb(&b);
  a.SetAnimateTime(0);
  b.SetAnimateTime(0);
  TActionOptions oa(&a), ob(&b);
  oa.SetProjection3d(p3dAutoLeft);
  ob.SetProjection3d(p3dAutoRight);
  // If both sides ended at the same angle, the table above would pass without any exchange taking
  // place.
  EXPECT_NE(a.Camera()->AngleY(), b.Camera()->AngleY());
}

TEST(ActionOptions, SelectObjIsTheObjectItself) {
  TDesigner3D ds;
  TActionOptions o(&ds);
  TObject3D* obj = reinterpret_cast<TObject3D*>(&ds);
  EXPECT_EQ(o.GetSelectObj(obj), obj);
  EXPECT_EQ(o.GetSelectObj(nullptr), nullptr);
}

} // namespace
} // namespace orv
