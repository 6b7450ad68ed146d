// The transforms and copy layouts of the selection and clipboard tools,
// without an editor.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "contour/ContourClipboardTools.h"
#include "contour/ContourTransformTools.h"

namespace orv {
namespace {

constexpr double Eps = 1e-9;
constexpr double Pi = std::numbers::pi;

void ExpectPoint(const T2DPoint& p, double x, double y, double eps = Eps) {
  EXPECT_NEAR(p.x, x, eps);
  EXPECT_NEAR(p.y, y, eps);
}

T2DPoint Map(const T2DMatrix& m, const T2DPoint& p) {
  return Transform2DPoint(p, m);
}

TEST(ContourTransformGeometryTest, MoveTurnsAboutTheBasePointBeforeMoving) {
  // The line (0, 0)-(10, 0) from the base point (0, 0).
  const T2DMatrix plain = MoveTransform({0, 0}, {30, 40}, 0);
  ExpectPoint(Map(plain, {0, 0}), 30, 40);
  ExpectPoint(Map(plain, {10, 0}), 40, 40);
  const T2DMatrix turned = MoveTransform({0, 0}, {30, 40}, Pi / 2);
  ExpectPoint(Map(turned, {0, 0}), 30, 40);
  ExpectPoint(Map(turned, {10, 0}), 30, 50);
  // The turn is about the base point, not the origin.
  const T2DMatrix off = MoveTransform({5, 5}, {0, 0}, Pi);
  ExpectPoint(Map(off, {5, 5}), 5, 5);
  ExpectPoint(Map(off, {6, 5}), 4, 5);
}

TEST(ContourTransformGeometryTest, RotateTurnsCounterClockwiseAboutTheCentre) {
  const T2DMatrix m = RotateTransform({0, 0}, Pi / 2);
  ExpectPoint(Map(m, {10, 0}), 0, 10);
  ExpectPoint(Map(m, {20, 0}), 0, 20);
  const T2DMatrix c = RotateTransform({10, 10}, Pi / 2);
  ExpectPoint(Map(c, {20, 10}), 10, 20);
}

TEST(ContourTransformGeometryTest, MirrorReflectsAboutTheAxis) {
  // The axis through (0, 0) and (10, 0).
  const T2DMatrix x = MirrorTransform(T2DPoint{0, 0}, T2DPoint{10, 0});
  ExpectPoint(Map(x, {1, 0}), 1, 0);
  ExpectPoint(Map(x, {2, 1}), 2, -1);
  EXPECT_TRUE(x.IsReflected());
  // An axis at 45 degrees through (1, 0) swaps the offsets.
  const T2DMatrix d = MirrorTransform(T2DPoint{1, 0}, T2DPoint{2, 1});
  ExpectPoint(Map(d, {2, 0}), 1, 1);
  ExpectPoint(Map(d, {1, 0}), 1, 0);
  // Two points that meet give a vertical axis through them.
  ExpectPoint(MirrorAxisEnd({3, 4}, {3.0005, 4}), 3, 5);
  ExpectPoint(MirrorAxisEnd({3, 4}, {3.002, 4}), 3.002, 4);
  const T2DMatrix v = MirrorTransform(T2DPoint{3, 4}, T2DPoint{3, 4});
  ExpectPoint(Map(v, {5, 7}), 1, 7);
  ExpectPoint(Map(v, {3, 0}), 3, 0);
}

TEST(ContourTransformGeometryTest, MirrorTurnsArcsBack) {
  // A counter-clockwise arc stays the same arc on screen only when its
  // direction is inverted by the reflection.
  T2DArc arc({10, 0}, {0, 10}, {0, 0}, true);
  arc.Transform(MirrorTransform(T2DPoint{0, 0}, T2DPoint{10, 0}));
  ExpectPoint(arc.Pos1, 10, 0);
  ExpectPoint(arc.Pos2, 0, -10);
  EXPECT_FALSE(arc.ArcDir);
  ExpectPoint(arc.ArcCenter(), std::sqrt(50.0), -std::sqrt(50.0), 1e-6);
}

TEST(ContourTransformGeometryTest, LineCopyLayoutFollowsWhatIsTyped) {
  struct TCase {
    double Len;
    int32_t Count;
    bool CountTyped;
    double Step;
    bool StepTyped;
    int32_t WantCount;
    double WantStep;
    bool CountShown;
    bool StepShown;
  };
  const TCase cases[] = {
      // The count free: len / step + 1, halves to even.
      {62.5, 1, false, 25, true, 4, 25, true, false},  // 3.5 -> 4
      {37.5, 1, false, 25, true, 2, 25, true, false},  // 2.5 -> 2
      {100, 1, false, 20, true, 6, 20, true, false},   // 6
      {112.5, 1, false, 25, true, 6, 25, true, false}, // 5.5 -> 6
      {87.5, 1, false, 25, true, 4, 25, true, false},  // 4.5 -> 4
      // The last bits of a snapped point do not decide a half.
      {37.5 + 1e-11, 1, false, 25, true, 2, 25, true, false},
      {62.5 - 1e-11, 1, false, 25, true, 4, 25, true, false},
      {37.5 + 1e-4, 1, false, 25, true, 3, 25, true, false},
      {10, 1, false, 25, true, 1, 25, true, false}, // 1.4 -> 1
      // Neither typed: the count is free as well.
      {40, 7, false, 20, false, 3, 20, true, false},
      // The count typed, the step free.
      {90, 4, true, 20, false, 4, 30, false, true},
      {100, 5, true, 20, false, 5, 25, false, true},
      {100, 1, true, 20, false, 1, 20, false, false}, // one copy keeps the step
      {100, 0, true, 20, false, 0, -100, false, true},
      // Both typed: as typed.
      {100, 3, true, 7, true, 3, 7, false, false},
      // A zero step gives no finite count: no copy.
      {100, 1, false, 0, true, 0, 0, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "len " << c.Len << " count " << c.Count << " step " << c.Step);
    const TLineCopyLayout l = LineCopyLayout(c.Len, c.Count, c.CountTyped, c.Step, c.StepTyped);
    EXPECT_EQ(l.Count, c.WantCount);
    EXPECT_NEAR(l.Step, c.WantStep, Eps);
    EXPECT_EQ(l.CountComputed, c.CountShown);
    EXPECT_EQ(l.StepComputed, c.StepShown);
  }
}

TEST(ContourTransformGeometryTest, LineCopiesStartAtTheFirstPoint) {
  const T2DPoint u{0.6, 0.8};
  ExpectPoint(LineCopyOffset({10, 0}, {100, 100}, u, 25, 0), 90, 100);
  ExpectPoint(LineCopyOffset({10, 0}, {100, 100}, u, 25, 2), 120, 140);
}

TEST(ContourTransformGeometryTest, PointCopyScalesTurnsAndMoves) {
  // The fragment (10, 0)-(20, 0) with the base point (10, 0), at (100, 100).
  const T2DMatrix m = PointCopyTransform({10, 0}, {100, 100}, 2, Pi / 2);
  ExpectPoint(Map(m, {10, 0}), 100, 100);
  ExpectPoint(Map(m, {20, 0}), 100, 120);
  const T2DMatrix plain = PointCopyTransform({10, 0}, {100, 100}, 1, 0);
  ExpectPoint(Map(plain, {20, 0}), 110, 100);
  EXPECT_EQ(ValidCopyScale(0), 1);
  EXPECT_EQ(ValidCopyScale(-3), 1);
  EXPECT_EQ(ValidCopyScale(0.000999), 1);
  EXPECT_EQ(ValidCopyScale(0.001), 0.001);
  EXPECT_EQ(ValidCopyScale(2), 2);
}

TEST(ContourTransformGeometryTest, CircleCopiesGoRoundFromOneStep) {
  const T2DPoint bind{10, 0};
  // Four copies around the full circle of radius 50 about (0, 0).
  const double full = CircleCopyStep(true, 4, 123);
  EXPECT_NEAR(full, Pi / 2, Eps);
  const T2DPoint evenBase[] = {{0, 50}, {-50, 0}, {0, -50}, {50, 0}};
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const T2DMatrix plain = CircleCopyTransform(bind, {0, 0}, 50, k, full, 0, false);
    ExpectPoint(Map(plain, bind), evenBase[k - 1].x, evenBase[k - 1].y);
    // Not turned: the fragment keeps its direction.
    ExpectPoint(Map(plain, {20, 0}) - Map(plain, bind), 10, 0);
    // Turned by k * 90 degrees.
    const T2DMatrix turned = CircleCopyTransform(bind, {0, 0}, 50, k, full, 0, true);
    ExpectPoint(Map(turned, bind), evenBase[k - 1].x, evenBase[k - 1].y);
    const double a = k * Pi / 2;
    ExpectPoint(Map(turned, {20, 0}) - Map(turned, bind), 10 * std::cos(a), 10 * std::sin(a));
  }
  // A step of 30 degrees and three copies.
  const double step = CircleCopyStep(false, 3, Pi / 6);
  EXPECT_NEAR(step, Pi / 6, Eps);
  ExpectPoint(Map(CircleCopyTransform(bind, {0, 0}, 50, 1, step, 0, false), bind), 43.30127019, 25, 1e-6);
  ExpectPoint(Map(CircleCopyTransform(bind, {0, 0}, 50, 2, step, 0, false), bind), 25, 43.30127019, 1e-6);
  ExpectPoint(Map(CircleCopyTransform(bind, {0, 0}, 50, 3, step, 0, false), bind), 0, 50);
  // The fragment's own turn applies about its base point.
  const T2DMatrix start = CircleCopyTransform(bind, {0, 0}, 50, 3, step, Pi, false);
  ExpectPoint(Map(start, {20, 0}), -10, 50);
  EXPECT_EQ(CircleCopyStep(true, 0, 1), 0);
}

TEST(ContourTransformGeometryTest, FragmentFrameRoundTrip) {
  // Copied with the X flip due, base point (10, 0).
  const T2DMatrix copy = CopyFragmentTransform({10, 0}, true, false);
  ExpectPoint(Map(copy, {10, 0}), 0, 0);
  ExpectPoint(Map(copy, {20, 0}), -10, 0);
  // Pasted at (50, 50) without flips.
  const T2DMatrix paste = PasteFragmentTransform({50, 50}, false, false, 0, 1);
  ExpectPoint(Map(paste, {0, 0}), 50, 50);
  ExpectPoint(Map(paste, {-10, 0}), 40, 50);
  // Pasted with the same flips the fragment comes back as it was.
  for (bool fx : {false, true})
    for (bool fy : {false, true}) {
      SCOPED_TRACE(testing::Message() << fx << fy);
      const T2DMatrix c = CopyFragmentTransform({3, 4}, fx, fy);
      const T2DMatrix p = PasteFragmentTransform({3, 4}, fx, fy, 0, 1);
      ExpectPoint(Map(p, Map(c, {7, -2})), 7, -2);
    }
  // Scale about the base point, then turn, then flip, then place.
  const T2DMatrix all = PasteFragmentTransform({100, 0}, true, false, Pi / 2, 2);
  ExpectPoint(Map(all, {0, 0}), 100, 0);
  ExpectPoint(Map(all, {5, 0}), 100, 10);
  ExpectPoint(Map(all, {0, 5}), 110, 0);
  EXPECT_EQ(ValidPasteScale(0), 1);
  EXPECT_EQ(ValidPasteScale(-2), 1);
  EXPECT_EQ(ValidPasteScale(0.5e-10), 1);
  EXPECT_EQ(ValidPasteScale(1e-10), 1e-10);
  EXPECT_EQ(ValidPasteScale(3), 3);
}

TEST(ContourTransformGeometryTest, ViewFlipsCompareTheAxesWithTheCamera) {
  const TVector3d x{1, 0, 0}, y{0, 1, 0};
  TViewFlips f = ViewFlips(x, y, {1, 0, 0}, {0, 1, 0});
  EXPECT_FALSE(f.X);
  EXPECT_FALSE(f.Y);
  f = ViewFlips(x, y, {-1, 0, 0}, {0, 1, 0});
  EXPECT_TRUE(f.X);
  EXPECT_FALSE(f.Y);
  f = ViewFlips(x, y, {0.1, 0, 0.99}, {0, -0.2, 0.98});
  EXPECT_FALSE(f.X);
  EXPECT_TRUE(f.Y);
  // Perpendicular axes flip nothing.
  f = ViewFlips(x, y, {0, 0, 1}, {0, 0, 1});
  EXPECT_FALSE(f.X);
  EXPECT_FALSE(f.Y);
}

} // namespace
} // namespace orv
