/*
 * Checks TCamera3D against one box in a small window: angles, limits, standard views, projection,
 * zoom, storage and animation. The fixture sets up the designer first and then uses the camera it
 * owns; further cameras are made where a test needs a copy or a reference. Angles, scale and
 * shifts feed the view matrices, which the tests probe by sending model points to the screen or
 * casting rays back from pixels. In trackball mode a quaternion takes the place of the two angles.
 * Perspective and its aspect fit the model into the view again, so scale and shifts have to be set
 * after them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "KernelTestObjects.h"
#include "formats/XBSFormat.h"
#include "kernel/Kernel3D.h"

using namespace orv;
using orv::test::TTestBox;

namespace {

// A designer of 200 x 100 pixels without animation, holding one box
// from (-50, -50, -50) to (50, 50, 50).
class CameraTest : public ::testing::Test {
protected:
  void SetUp() override {
    // With an animation time of 0 a change of view takes effect at once, so tests can check the
    // result directly after the call.
    ds.SetAnimateTime(0);
    ds.SetWindowSize(200, 100);
    box = TTestBox::CreateOwned(ds.Model());
    box->SetSize({100, 100, 100});
    box->SetPosition({-50, -50, -50});
    cam = ds.Camera();
    cam->Update();
  }
  // Handlers of a test capture its locals: none may fire while the designer
  // is freed after them.
  void TearDown() override { cam->OnChange = nullptr; }
  void ExpectAngles(double ax, double ay) {
    EXPECT_NEAR(cam->AngleX(), ax, 1e-9);
    EXPECT_NEAR(cam->AngleY(), ay, 1e-9);
  }
  TDesigner3D ds;
  TTestBox* box = nullptr;
  TCamera3D* cam = nullptr;
};

void ExpectVector(const TVector3d& v, const TVector3d& expected, double tol = 1e-6) {
  EXPECT_NEAR(v.x, expected.x, tol);
  EXPECT_NEAR(v.y, expected.y, tol);
  EXPECT_NEAR(v.z, expected.z, tol);
}

} // namespace

TEST_F(CameraTest, ConstructionDefaults) {
  TCamera3D c(ds.ActiveViewport());
  EXPECT_EQ(c.DS(), &ds);
  EXPECT_TRUE(c.Perspective());
  EXPECT_FALSE(c.TrackBall());
  EXPECT_FALSE(c.Navigation());
  EXPECT_EQ(c.Scale(), 1);
  EXPECT_EQ(c.PerspAspect(), 5);
  EXPECT_EQ(c.NavigationAngleOfView(), 60);
  EXPECT_EQ(c.RotSphereRad(), 1);
  EXPECT_EQ(c.Projection(), p3dPerspective);
  EXPECT_FALSE(c.IsAnimating());
}

TEST_F(CameraTest, AnglesAreKeptInTheHalfOpenCircle) {
  // Whole turns are added until the angle is above -180 and at most 180: 190 - 360 = -170, and
  // -540 + 720 = 180. The value -180 itself therefore becomes 180.
  struct Case {
    bool angleX;
    double value, stored;
  } cases[] = {
      {true, -350, 10},  {true, 190, -170},  {true, 180, 180},   {true, -180, 180},
      {false, 540, 180}, {false, -180, 180}, {false, -540, 180}, {false, 270, -90},
  };
  for (const Case& c : cases) {
    if (c.angleX)
      cam->SetAngleX(c.value);
    else
      cam->SetAngleY(c.value);
    EXPECT_DOUBLE_EQ(c.angleX ? cam->AngleX() : cam->AngleY(), c.stored) << c.value;
  }
  // Navigation narrows AngleX further, to -75 up to 75, and limits it there without wrapping.
  cam->SetNavigation(true);
  cam->SetAngleX(80);
  EXPECT_EQ(cam->AngleX(), 75);
  cam->SetAngleX(-100);
  EXPECT_EQ(cam->AngleX(), -75);
}

TEST_F(CameraTest, SettersLimitTheirValues) {
  // Values outside a range are set to its nearest end: the scale stays within 1e-6 and 1e7, the
  // angle of view within 15 and 120, and the perspective aspect is at least 2.
  cam->SetScale(2e7);
  EXPECT_EQ(cam->Scale(), 1e7);
  cam->SetScale(0);
  EXPECT_EQ(cam->Scale(), 1e-6);
  cam->SetPerspAspect(1);
  EXPECT_EQ(cam->PerspAspect(), 2);
  cam->SetNavigationAngleOfView(10);
  EXPECT_EQ(cam->NavigationAngleOfView(), 15);
  cam->SetNavigationAngleOfView(200);
  EXPECT_EQ(cam->NavigationAngleOfView(), 120);
  // The model's radius is 50 * sqrt(3): 5 radii lie beyond 430.
  cam->SetNavigationPosition({0, 0, 400});
  ExpectVector(cam->NavigationPosition(), {0, 0, 400});
  // A position too far away is refused as a whole. The camera stays at 400 and does not move to
  // the limit of about 433.
  cam->SetNavigationPosition({0, 0, 500});
  ExpectVector(cam->NavigationPosition(), {0, 0, 400});
}

TEST_F(CameraTest, TheBackViewIsRecognisedFromEitherSide) {
  cam->SetFixedProjection(true);
  cam->SetAngleX(0);
  // The angle is stored as 180, so the back view has to be recognised by that value.
  cam->SetAngleY(-180);
  EXPECT_EQ(cam->AngleY(), 180);
  EXPECT_EQ(cam->Projection(), p3dBack);
}

TEST_F(CameraTest, StandardViewsFixTheAngles) {
  cam->SetAngleX(30);
  cam->SetAngleY(40);
  cam->SetProjection(p3dTop);
  EXPECT_EQ(cam->Projection(), p3dTop);
  EXPECT_TRUE(cam->FixedProjection());
  EXPECT_FALSE(cam->Perspective());
  ExpectAngles(90, 0);
  // The top view looks down.
  ExpectVector(VectorNormalize(cam->ViewDirection()), {0, -1, 0});
  cam->SetProjection(p3dFront);
  ExpectVector(VectorNormalize(cam->ViewDirection()), {0, 0, -1});
  cam->SetProjection(p3dBack);
  EXPECT_EQ(cam->Projection(), p3dBack);
  // Isometric returns to the angles set outside the standard views.
  cam->SetProjection(p3dIsometric);
  EXPECT_FALSE(cam->FixedProjection());
  EXPECT_FALSE(cam->Perspective());
  EXPECT_EQ(cam->Projection(), p3dIsometric);
  // The standard views in between did not overwrite the remembered 30 and 40.
  ExpectAngles(30, 40);
  cam->SetProjection(p3dPerspective);
  EXPECT_TRUE(cam->Perspective());
  EXPECT_EQ(cam->Projection(), p3dPerspective);
  cam->SetProjection(p3dLeft);
  // Unlike the isometric view, this one only lifts the lock: the angles of the left view, 0 and
  // 90, remain.
  cam->SetProjection(p3dAllowRotate);
  EXPECT_FALSE(cam->FixedProjection());
  ExpectAngles(0, 90);
}

TEST_F(CameraTest, AutomaticViewsTurnFromTheNearestStandardView) {
  // AngleY goes to the nearest quarter turn and the view then turns from there. For 170 that is
  // 180, and turning right gives 270, stored as -90. The value -135 lies halfway and goes to -180,
  // the same as 180, so turning left gives 90. Left, right and the plain standard view set AngleX
  // to 0.
  struct Case {
    double ax, ay;
    TProjection3d projection;
    double expectedX, expectedY;
  } cases[] = {
      {-40, 170, p3dAutoRight, 0, -90}, {-40, 170, p3dAutoBottom, -90, 180}, {30, 100, p3dAutoLeft, 0, 0},
      {30, 100, p3dAutoTop, 90, 90},    {30, 100, p3dAutoStandart, 0, 90},   {50, -135, p3dAutoLeft, 0, 90},
  };
  for (const Case& c : cases) {
    // This releases the view fixed by the previous case, so that the angles set next are the free
    // starting angles.
    cam->SetProjection(p3dAllowRotate);
    cam->SetAngleX(c.ax);
    cam->SetAngleY(c.ay);
    cam->SetProjection(c.projection);
    EXPECT_NEAR(cam->AngleX(), c.expectedX, 1e-9) << c.projection << " from " << c.ax << ", " << c.ay;
    EXPECT_NEAR(cam->AngleY(), c.expectedY, 1e-9) << c.projection << " from " << c.ax << ", " << c.ay;
  }
}

TEST_F(CameraTest, AStandardViewKeepsTheCentreOfTheViewportInPlace) {
  cam->SetPerspective(false);
  cam->SetMoveX(30);
  cam->SetMoveY(-20);
  TVector3d rp, rd;
  cam->GetRayFromPoint(100, 50, rp, rd);
  // This is the point on the ray closest to the model's centre. The formula relies on rd having
  // length 1.
  const TVector3d p = rp + rd * (rd * (ds.Model()->GCenter() - rp));
  cam->SetProjection(p3dRight);
  const T2DPoint s = cam->ModelToScreen(p);
  EXPECT_NEAR(s.x, 100, 1e-6);
  EXPECT_NEAR(s.y, 50, 1e-6);
}

TEST_F(CameraTest, TheRotationIsSetOnlyInTrackballMode) {
  const TQuaternion q = QuaternionFromAxisAngle({0, 1, 0}, 0.5);
  // The message is part of the contract here, so the exception is caught by hand; EXPECT_THROW
  // checks the type alone.
  try {
    cam->SetRotation(q);
    FAIL() << "no error";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Camera is not in trackball mode");
  }
  EXPECT_THROW(cam->AnimateTo(q), E3DError);
  cam->SetAngleX(20);
  cam->SetTrackBall(true);
  cam->SetRotation(q);
  // In trackball mode the rotation is kept apart from the angles, so setting it leaves AngleX at
  // 20.
  EXPECT_EQ(cam->AngleX(), 20);
  EXPECT_NEAR(cam->Rotation().ImagPart.y, q.ImagPart.y, 1e-12);
  // Leaving trackball mode derives the rotation from the angles again.
  cam->SetTrackBall(false);
  // A new camera with the same AngleX supplies the expected rotation. AngleY is still 0, so the y
  // part must drop to 0 and the turn of 0.5 set above is lost.
  TCamera3D fromAngles(ds.ActiveViewport());
  fromAngles.SetAngleX(20);
  EXPECT_NEAR(cam->Rotation().ImagPart.x, fromAngles.Rotation().ImagPart.x, 1e-12);
  EXPECT_NEAR(cam->Rotation().ImagPart.y, 0, 1e-12);
}

TEST_F(CameraTest, TheTrackballRotationOfTheAnglesGivesTheSameView) {
  cam->SetAngleX(30);
  cam->SetAngleY(-50);
  // Taken by value before the switch, so it still holds the view made from the angles when the two
  // are compared.
  const TMatrix4 byAngles = cam->ModelViewMatrix();
  cam->SetTrackBall(true);
  EXPECT_TRUE(SameMatrix(cam->ModelViewMatrix(), byAngles));
}

TEST_F(CameraTest, TheModelCentreLandsInTheMiddleOfTheArea) {
  for (bool perspective : {true, false}) {
    cam->SetPerspective(perspective);
    // Scale and shifts are reset in each pass because the first one ends with shifts of 10 and 5.
    cam->SetScale(1);
    cam->SetMoveX(0);
    cam->SetMoveY(0);
    const T2DPoint s = cam->ModelToScreen(cam->RotCenter());
    // Pixels count from 0, so the middle of 200 x 100 is (199 / 2, 99 / 2) = (99.5, 49.5).
    EXPECT_NEAR(s.x, 99.5, 1e-6);
    EXPECT_NEAR(s.y, 49.5, 1e-6);
    // The ray through the middle pixel passes through the centre.
    TVector3d rp, rd;
    cam->GetRayFromPoint(99, 49, rp, rd);
    // For a direction of length 1, the length of this cross product is the distance of the centre
    // from the ray.
    EXPECT_NEAR(VectorLength(VectorCrossProduct(cam->RotCenter() - rp, rd)), 0, 1e-6);
    EXPECT_NEAR(VectorLength(rd), 1, 1e-12);
    // A shift moves the picture right and up.
    cam->SetMoveX(10);
    cam->SetMoveY(5);
    const T2DPoint moved = cam->ModelToScreen(cam->RotCenter());
    // Shifts are in pixels. Screen y grows downwards, so a MoveY of 5 lowers it from 49.5 to 44.5.
    EXPECT_NEAR(moved.x, 109.5, 1e-6);
    EXPECT_NEAR(moved.y, 44.5, 1e-6);
  }
}

TEST_F(CameraTest, ZoomKeepsThePointUnderTheCentreOfTheArea) {
  cam->SetMoveX(12);
  cam->SetMoveY(-7);
  TVector3d rp, rd;
  cam->GetRayFromPoint(99, 49, rp, rd); // through the middle of the area
  // Under perspective, points at other depths move differently, so the test takes the one on the
  // middle ray nearest the rotation centre.
  const TVector3d p = rp + rd * (rd * (cam->RotCenter() - rp));
  const T2DPoint before = cam->ModelToScreen(p);
  cam->Zoom(2);
  EXPECT_DOUBLE_EQ(cam->Scale(), 2);
  const T2DPoint after = cam->ModelToScreen(p);
  EXPECT_NEAR(after.x, before.x, 1e-6);
  EXPECT_NEAR(after.y, before.y, 1e-6);
  // About a model point: the point stays under its pixel.
  const TVector3d corner{50, 50, 50};
  const T2DPoint c0 = cam->ModelToScreen(corner);
  // The scale goes from 2 to 3.5 about a corner well away from the middle, so the shifts must be
  // adjusted to hold it in place.
  cam->SetScaleFromPoint(3.5, corner);
  const T2DPoint c1 = cam->ModelToScreen(corner);
  EXPECT_NEAR(c1.x, c0.x, 1e-6);
  EXPECT_NEAR(c1.y, c0.y, 1e-6);
}

// Also for directions pointing away from the front half (z < 0), which an
// arcsine of x alone would mirror to the front.
TEST_F(CameraTest, RotateToLooksAlongTheDirection) {
  const TVector3d dirs[] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {1, -1, -1}, {-2, 0.5, -1}, {1, 1, 3}};
  for (const TVector3d& d : dirs) {
    cam->RotateTo(VectorNormalize(d));
    // The direction points from the model to the viewer.
    ExpectVector(VectorNormalize(cam->ViewDirection()), -VectorNormalize(d));
  }
}

TEST_F(CameraTest, CachedMatricesFollowEveryChange) {
  // Reading the matrix first fills the cache; if a setter failed to discard it, the comparison
  // below would find the old matrix.
  const TMatrix4 before = cam->TransformMatrix();
  int changes = 0;
  cam->OnChange = [&](TCamera3D* sender) {
    EXPECT_EQ(sender, cam);
    ++changes;
  };
  cam->SetMoveX(15);
  // One setter call reports exactly one change.
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(SameMatrix(cam->TransformMatrix(), before));
  const TMatrix4 product = MatrixMultiply(cam->ProjectionMatrix(), cam->ModelViewMatrix());
  const TMatrix4 product2 = MatrixMultiply(cam->ModelViewMatrix(), cam->ProjectionMatrix());
  // Either order of multiplication is accepted, so the test does not depend on whether vectors are
  // rows or columns.
  EXPECT_TRUE(SameMatrix(cam->TransformMatrix(), product) || SameMatrix(cam->TransformMatrix(), product2));
  EXPECT_TRUE(
      SameMatrix(MatrixMultiply(cam->InvWindowTransformMatrix(), cam->WindowTransformMatrix()), IdentityMatrix) ||
      SameMatrix(MatrixMultiply(cam->WindowTransformMatrix(), cam->InvWindowTransformMatrix()), IdentityMatrix));
}

TEST_F(CameraTest, TheClippingRangeCoversTheModel) {
  for (bool perspective : {true, false}) {
    cam->SetPerspective(perspective);
    for (double ay : {0.0, 35.0, 120.0}) {
      cam->SetAngleY(ay);
      for (const TVector3d& corner : {TVector3d{-50, -50, -50}, TVector3d{50, 50, 50}, TVector3d{50, -50, 50}}) {
        // After the perspective division, a z between -1 and 1 lies within the clipping planes. A
        // range too tight for the turned box would cut off a corner.
        const TVector3d p = VectorTransformPerspective(corner, cam->TransformMatrix());
        EXPECT_GT(p.z, -1) << perspective << " " << ay;
        EXPECT_LT(p.z, 1) << perspective << " " << ay;
      }
    }
  }
}

TEST_F(CameraTest, XBSFormKeepsTheStoredValues) {
  cam->SetAngleX(25);
  cam->SetAngleY(-60);
  cam->SetPerspective(false); // these two fit the model into the view again
  cam->SetPerspAspect(7);
  // Shifts and scale come after the perspective settings, whose fitting would otherwise replace
  // them.
  cam->SetMoveX(3);
  cam->SetMoveY(-4);
  cam->SetScale(2.5);
  cam->SetNavigationAngleOfView(45);
  cam->SetNavigationPosition({1, 2, 3});
  cam->SetFixedProjectionPos({4, 5, 6});
  cam->SetFixedProjection(true);
  TXBSDoc doc;
  cam->SaveToXBS(&doc);
  EXPECT_EQ(doc.Nodes(0)->Name(), "AngleX"); // false Booleans are left out
  EXPECT_TRUE(doc.FindNode("Fixed"));
  EXPECT_TRUE(doc.FindNode("NavRot")->FindNode("q"));

  TCamera3D copy(ds.ActiveViewport());
  copy.LoadFromXBS(&doc);
  EXPECT_EQ(copy.AngleX(), 25);
  EXPECT_EQ(copy.AngleY(), -60);
  EXPECT_EQ(copy.MoveX(), 3);
  EXPECT_EQ(copy.MoveY(), -4);
  EXPECT_EQ(copy.Scale(), cam->Scale());
  EXPECT_FALSE(copy.Perspective());
  EXPECT_EQ(copy.PerspAspect(), 7);
  EXPECT_EQ(copy.NavigationAngleOfView(), 45);
  ExpectVector(copy.NavigationPosition(), {1, 2, 3});
  ExpectVector(copy.FixedProjectionPos(), {4, 5, 6});
  EXPECT_TRUE(copy.FixedProjection());
  EXPECT_NEAR(copy.Rotation().RealPart, cam->Rotation().RealPart, 1e-12);

  // Stored values are taken as they are: no limits, no rotation from angles.
  TXBSDoc raw;
  raw.WriteFloat("AngleX", 500);
  raw.WriteFloat("NavAngleOfView", 1);
  SaveQuaternionToXBS(&raw, "NavRot", QuaternionFromAxisAngle({0, 0, 1}, 1));
  copy.LoadFromXBS(&raw);
  EXPECT_EQ(copy.AngleX(), 500);
  EXPECT_EQ(copy.NavigationAngleOfView(), 1);
  // A missing scale is read as 0, a value that SetScale would have raised to 1e-6.
  EXPECT_EQ(copy.Scale(), 0);
  // A turn by 1 radian about z has the z part sin(0.5), about 0.48, so the stored rotation was
  // taken.
  EXPECT_GT(std::fabs(copy.Rotation().ImagPart.z), 0.4);
  EXPECT_FALSE(copy.Perspective()); // missing Booleans read false
  copy.LoadFromXBS(nullptr);        // nothing happens
  EXPECT_EQ(copy.AngleX(), 500);
}

TEST_F(CameraTest, XmlFormUsesItsOwnNamesForPositionAndRotation) {
  cam->SetNavigationPosition({1, 2, 3});
  cam->SetAngleY(90);
  TNativeXml doc("Camera");
  // Only with default writing switched off do the missing keys below say anything about the
  // values.
  doc.SetWriteOnDefault(false);
  cam->SaveToXml(doc.Root());
  TXmlNode root = doc.Root();
  EXPECT_EQ(root.ReadFloat("NavY", 0), 2);
  EXPECT_TRUE(root.NodeByName("Navqw"));
  EXPECT_TRUE(root.NodeByName("FixedPos"));
  EXPECT_FALSE(root.NodeByName("Navigation")); // false, the default
  EXPECT_FALSE(root.NodeByName("AngleX"));     // 0, the default
  TCamera3D copy(ds.ActiveViewport());
  copy.LoadFromXml(root);
  EXPECT_EQ(copy.AngleY(), 90);
  EXPECT_TRUE(copy.Perspective());
  ExpectVector(copy.NavigationPosition(), {1, 2, 3});
  EXPECT_NEAR(copy.Rotation().ImagPart.y, cam->Rotation().ImagPart.y, 1e-7);
  // An empty node is ignored, as a null one is in the XBS form, and the copy keeps its 90 degrees.
  copy.LoadFromXml(TXmlNode());
  EXPECT_EQ(copy.AngleY(), 90);
}

TEST_F(CameraTest, AssignCopiesTheStateAndTheRotationCentre) {
  cam->SetAngleX(12);
  cam->SetScale(3);
  // Assign has to work for a camera without a viewport too.
  TCamera3D copy(nullptr);
  copy.Assign(*cam);
  EXPECT_EQ(copy.AngleX(), 12);
  EXPECT_EQ(copy.Scale(), 3);
  EXPECT_EQ(copy.RotSphereRad(), cam->RotSphereRad());
  // Angles count as equal within about 0.001 degrees: a difference of 0.0005 passes and one of
  // 0.0011 does not.
  EXPECT_TRUE(copy.IsAnglesEqualTo(12.0005, 0));
  EXPECT_FALSE(copy.IsAnglesEqualTo(12.0011, 0));
}

TEST_F(CameraTest, AnimationEndsInTheTargetState) {
  // Switched off: the state is taken at once.
  cam->AnimateTo(30, 60);
  ExpectAngles(30, 60);
  EXPECT_FALSE(cam->TrackBall());

  ds.SetAnimateTime(40);
  int steps = 0;
  cam->OnChange = [&](TCamera3D*) { ++steps; };
  cam->AnimateTo(-20, 10);
  // AnimateTo returns only when the movement is over, so the final angles can be checked at once.
  // The steps counted show that the view passed through states in between.
  ExpectAngles(-20, 10);
  EXPECT_FALSE(cam->TrackBall());
  EXPECT_GT(steps, 2);

  // A bracket without change leaves the state and nothing kept behind.
  const TMatrix4 before = cam->TransformMatrix();
  cam->BeginAnimate();
  cam->BeginAnimate();
  EXPECT_TRUE(cam->IsAnimating());
  cam->EndAnimate();
  // Brackets nest: the inner EndAnimate leaves the animation open and only the outer one closes
  // it.
  EXPECT_TRUE(cam->IsAnimating());
  cam->EndAnimate();
  EXPECT_FALSE(cam->IsAnimating());
  EXPECT_TRUE(SameMatrix(cam->TransformMatrix(), before));

  // Changes inside a bracket end in the last state.
  cam->BeginAnimate();
  cam->SetAngleY(45);
  cam->SetScale(2);
  cam->EndAnimate();
  // AngleX was not touched inside the bracket and keeps the -20 of the earlier animation.
  ExpectAngles(-20, 45);
  EXPECT_DOUBLE_EQ(cam->Scale(), 2);
}
