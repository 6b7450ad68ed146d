/*
 * Checks picking in a designer with three known boxes, and how the designer turns numbers into
 * text. A model point is projected to a pixel, the pixel is picked as a ray, and the answers have
 * to lead back to the same box, point and normal. The fixture is built anew for each picking test,
 * so hiding a box or changing the draw mode in one test does not reach the next. The number test
 * needs no scene and uses a designer of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "KernelTestObjects.h"
#include "kernel/Kernel3D.h"

using namespace orv;
using orv::test::AddBoxBody;

namespace {

// Three solid boxes in a row along x, the middle one turned a quarter about
// Y inside a moved block, seen from the front (looking along -Z).
class PickingTest : public ::testing::Test {
protected:
  void SetUp() override {
    ds.SetAnimateTime(0);
    ds.SetWindowSize(300, 200);
    left = AddBoxBody(ds.Model(), {-150, -25, -25}, {-100, 25, 25});
    T3DObjectList* block = T3DObjectList::CreateOwned(ds.Model());
    block->SetPosition({0, 0, 5});
    middle = AddBoxBody(block, {-25, -25, -10}, {25, 25, 10});
    middle->RotateY(std::numbers::pi / 2); // x -10..10, z -20..30 in global coordinates
    right = AddBoxBody(ds.Model(), {100, -25, -25}, {150, 25, 25});
    ds.Camera()->Update();
  }
  // The pixel whose ray passes nearest to the point.
  TPoint PixelOf(const TVector3d& p) const {
    // ModelToScreen gives fractions of a pixel. Floor names the pixel that holds the point: 150.7
    // becomes 150, whose centre is at 150.5. A plain cast would round negative values the wrong
    // way.
    const T2DPoint s = ds.ModelToScreen(p);
    return {int32_t(std::floor(s.x)), int32_t(std::floor(s.y))};
  }
  TDesigner3D ds;
  TSolidBody* left = nullptr;
  TSolidBody* middle = nullptr;
  TSolidBody* right = nullptr;
};

} // namespace

TEST_F(PickingTest, TheRayThroughAPixelNamesTheBoxUnderIt) {
  for (bool perspective : {false, true}) {
    ds.SetPerspective(perspective);
    // Lies on the front face of the middle box (z = 30) but off its centre, so a mix-up of x and y
    // would show.
    const TPoint px = PixelOf({3, 4, 30});
    TRayInfo* ray = ds.GetHitInfo(px);
    ASSERT_TRUE(ray->Intersected()) << perspective;
    EXPECT_EQ(ray->Object3D(), middle) << perspective;
    // Both overloads hand out the same object, so a result must be read before the next pick
    // overwrites it.
    EXPECT_EQ(ds.GetHitInfo(px.X, px.Y), ray); // the model's one ray
    // The hit lies on the front face, under the centre of the pixel.
    const TVector3d hit = ray->InterPos();
    EXPECT_NEAR(hit.z, 30, 0.001) << perspective;
    const T2DPoint s = ds.ModelToScreen(hit);
    EXPECT_NEAR(s.x, px.X + 0.5, 0.001) << perspective;
    EXPECT_NEAR(s.y, px.Y + 0.5, 0.001) << perspective;

    TVector3d pos;
    ASSERT_TRUE(ds.Get3DPoint(px.X, px.Y, pos));
    EXPECT_TRUE(SameVector(pos, hit));
    TObject3D* obj = nullptr;
    ASSERT_TRUE(ds.Get3DObjectAndPosition(px.X, px.Y, obj, pos));
    EXPECT_EQ(obj, middle);
    EXPECT_EQ(ds.Get3DObject(PixelOf({-125, 0, 25}).X, PixelOf({-125, 0, 25}).Y), left);
    EXPECT_EQ(ds.Get3DObject(PixelOf({125, 10, 25}).X, PixelOf({125, 10, 25}).Y), right);

    // The normal there is the front face's, in global coordinates.
    TVector3d normal;
    ASSERT_TRUE(ds.Get3DNormal(px.X, px.Y, normal)) << perspective;
    // The box is turned a quarter about Y, so its front is one of its own X ends. A normal left in
    // the box's coordinates would come out along X here.
    EXPECT_TRUE(SameVector(normal, {0, 0, 1})) << normal.x << " " << normal.y << " " << normal.z;
  }
}

TEST_F(PickingTest, APixelOverNothingLeavesTheAnswersEmpty) {
  const TPoint px = PixelOf({-60, 80, 0}); // between the boxes, above them
  TVector3d pos{7, 8, 9};
  EXPECT_FALSE(ds.Get3DPoint(px.X, px.Y, pos));
  EXPECT_TRUE(SameVector(pos, {7, 8, 9}));
  TObject3D* obj = left;
  // Only a non-null value that is never dereferenced; it shows that a miss resets the material.
  TMaterial* mt = reinterpret_cast<TMaterial*>(&pos);
  EXPECT_FALSE(ds.GetPointInfo(px.X, px.Y, pos, obj, mt));
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(mt, nullptr);
  // The far end of the ray.
  const TRayInfo* ray = ds.GetHitInfo(px);
  // Unlike Get3DPoint, which left pos at {7, 8, 9}, GetPointInfo writes the position on a miss
  // too.
  EXPECT_TRUE(SameVector(pos, ray->Position() + ray->Direction() * ray->Distance()));
  EXPECT_NEAR(ray->Distance(), (ds.PerspAspect() + 1) * ds.Model()->SphereRad(), 1e-9);
  EXPECT_EQ(ds.Get3DObject(px.X, px.Y), nullptr);
  TVector3d normal{1, 2, 3};
  EXPECT_FALSE(ds.Get3DNormal(px.X, px.Y, normal));
  // Hidden bodies are not looked at.
  const TPoint over = PixelOf({125, 0, 25});
  right->SetVisible(false);
  EXPECT_FALSE(ds.Get3DNormal(over.X, over.Y, normal));
}

TEST_F(PickingTest, APointBehindABoxIsHiddenOnlyInShadedModes) {
  struct Case {
    TModelDrawMode mode;
    bool visible;
  } cases[] = {{dmShade, false},
               {dmVisibleLine, false},
               {dmShadeAndLines, false},
               {dmLines, true},
               {dmVisibleAndHideLine, true}};
  for (bool perspective : {false, true}) {
    ds.SetPerspective(perspective);
    for (const Case& c : cases) {
      ds.SetDrawMode(c.mode);
      // The middle box spans z -20..30, so this point is 20 behind its back face.
      EXPECT_EQ(ds.IsPointVisible({0, 0, -40}), c.visible) << perspective << " mode " << int(c.mode);
      EXPECT_TRUE(ds.IsPointVisible({0, 0, 40})) << perspective;    // in front
      EXPECT_TRUE(ds.IsPointVisible({0, 0, 30})) << perspective;    // on the front face itself
      EXPECT_TRUE(ds.IsPointVisible({-60, 0, -40})) << perspective; // behind nothing
    }
  }
}

// Halves go to the even neighbour (2.5 gives 2, 3.5 gives 4), trailing zeros are dropped, and a
// negative count rounds left of the point: with -1, 125 becomes 120 and 135 becomes 140.
TEST(Designer, NumbersAreShownWithTheConfiguredDecimals) {
  TDesigner3D ds;
  struct Case {
    int32_t digits;
    double value;
    const char* text;
  } cases[] = {
      {0, 2.5, "2"},   {0, 3.5, "4"},    {0, -7.25, "-7"}, {2, 0.125, "0.12"},   {2, 0.375, "0.38"},
      {3, 1.5, "1.5"}, {-1, 125, "120"}, {-1, 135, "140"}, {-2, 1234.5, "1200"}, {20, 0.5, "0.5"},
  };
  for (const Case& c : cases) {
    ds.SetPrecisionDigitsCount(c.digits);
    ds.SetSizeDigitsCount(c.digits);
    EXPECT_EQ(ds.FloatToStr(c.value), c.text) << c.digits << " " << c.value;
    EXPECT_EQ(ds.SizeFloatToStr(c.value), c.text) << c.digits << " " << c.value;
  }
  ds.SetPrecisionDigitsCount(2);
  ds.SetSizeDigitsCount(0);
  EXPECT_EQ(ds.FloatToStr(1.25), "1.25");
  EXPECT_EQ(ds.SizeFloatToStr(1.25), "1");
  // Counts from -20 to 20 work. Outside that range the setter still accepts the value, and the
  // error comes when a number is formatted.
  for (int32_t digits : {21, -21}) {
    ds.SetPrecisionDigitsCount(digits);
    EXPECT_THROW(ds.FloatToStr(1), ERangeError) << digits;
  }
  // Rounding to a multiple of 10^20 leaves nothing of 1.
  ds.SetSizeDigitsCount(-20);
  EXPECT_EQ(ds.SizeFloatToStr(1), "0");
}
