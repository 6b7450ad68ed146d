// Contour comparison.
#include <gtest/gtest.h>

#include "GeometryTestUtils.h"
#include "geometry/GeomAlgorithm2d.h"

namespace orv {
namespace {

// An L of a 20 long upright arm and a 10 long foot, 4 thick: no mirror
// symmetry, so its mirror image is not a rotation of it.
void AddLShape(T2DElemList& List) {
  T2DPoint p[] = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 20}, {0, 20}};
  // The modulo closes the outline: the sixth line runs from (0, 20) back to (0, 0).
  for (int i = 0; i < 6; ++i)
    List.AddLine(p[i], p[(i + 1) % 6]);
}

// Cmp keeps the contours and flags after the call, so a test can replace contour 2 alone and call
// Compare() again against the same contour 1.
bool RunCompare(TContourComparator& Cmp, T2DElemList& C1, T2DElemList& C2, bool Transform, bool Mirror) {
  Cmp.SetCmpContour1(&C1);
  Cmp.SetCmpContour2(&C2);
  Cmp.SetAllowTransform(Transform);
  Cmp.SetAllowMirror(Mirror);
  return Cmp.Compare();
}

TEST(GeomAlgorithm2dCompare, SameMovedAndTurned) {
  T2DElemList square, same, moved, turned;
  square.AddRectangle(0, 0, 10, 10);
  same.AddRectangle(0, 0, 10, 10);
  // Reversed on purpose: the direction of travel must not affect equality.
  same.InvertDirection();
  moved.AddRectangle(0, 0, 10, 10);
  moved.Move({100, 0});
  turned.AddRectangle(0, 0, 10, 10);
  turned.Transform(Create2DRotationMatrix(0.3));
  turned.Move({-7, 3});
  TContourComparator cmp;

  EXPECT_TRUE(RunCompare(cmp, square, same, false, false));
  EXPECT_TRUE(cmp.NeedTransformation() == Identity2DMatrix);

  EXPECT_FALSE(RunCompare(cmp, square, moved, false, false));
  EXPECT_TRUE(RunCompare(cmp, square, moved, true, false));
  // The matrix maps contour 2 onto contour 1, hence -100 for a square that was moved by +100.
  EXPECT_TRUE(cmp.NeedTransformation() == Create2DTranslationMatrix(-100, 0));

  ASSERT_TRUE(RunCompare(cmp, square, turned, true, false));
  // A square fits onto itself after each quarter turn, so several matrices are valid. The test
  // applies the one found to a copy and compares that in place, rather than expecting fixed
  // values.
  T2DElemList back;
  back.AddList(turned, true);
  back.Transform(cmp.NeedTransformation());
  cmp.SetCmpContour2(&back);
  cmp.SetAllowTransform(false);
  EXPECT_TRUE(cmp.Compare());
}

TEST(GeomAlgorithm2dCompare, MirrorImage) {
  T2DElemList shape, mirror;
  AddLShape(shape);
  AddLShape(mirror);
  mirror.Transform(Create2DScaleMatrix(-1, 1));
  mirror.Move({50, 30});
  TContourComparator cmp;
  // Turning and shifting alone cannot lay the L on its mirror image.
  EXPECT_FALSE(RunCompare(cmp, shape, mirror, true, false));
  ASSERT_TRUE(RunCompare(cmp, shape, mirror, true, true));
  EXPECT_FALSE(cmp.NeedTransformation().IsReflected());
  // The full map is the mirror x -> -x, then the motion found.
  T2DElemList mapped;
  mapped.AddList(mirror, true);
  // The right-hand factor acts first, so the mirror precedes the motion.
  mapped.Transform(Multiply2DMatrix(cmp.NeedTransformation(), Create2DScaleMatrix(-1, 1)));
  cmp.SetCmpContour2(&mapped);
  cmp.SetAllowTransform(false);
  EXPECT_TRUE(cmp.Compare());
}

TEST(GeomAlgorithm2dCompare, CompareElems) {
  T2DArc ccw({5, 0}, {0, 5}, {0, 0}, true);
  // Swapping the ends and flipping the flag traces the same arc; otherArc flips only the flag and
  // so covers the rest of the circle.
  T2DArc backwards({0, 5}, {5, 0}, {0, 0}, false);
  T2DArc otherArc({5, 0}, {0, 5}, {0, 0}, false);
  // Radii 0.0005 apart match, 0.002 apart do not; c2 also differs in Dir, which must be ignored.
  T2DCircle c1(5), c2(5.0005), c3(5.002);
  c2.Dir = true;
  T2DEllipse e1({0, 0}, 4, 3, 0.5), e2({0, 0}, 4.0009, 3, 0.5), e3({0, 0}, 4, 3, 0.502);
  T2DLine line({0, 0}, {1, 0}), reversed({1, 0}, {0, 0});
  EXPECT_TRUE(TContourComparator::CompareElems(ccw, backwards));
  EXPECT_FALSE(TContourComparator::CompareElems(ccw, otherArc));
  EXPECT_TRUE(TContourComparator::CompareElems(c1, c2));
  EXPECT_FALSE(TContourComparator::CompareElems(c1, c3));
  EXPECT_TRUE(TContourComparator::CompareElems(e1, e2));
  EXPECT_FALSE(TContourComparator::CompareElems(e1, e3));
  EXPECT_TRUE(TContourComparator::CompareElems(line, reversed));
  EXPECT_FALSE(TContourComparator::CompareElems(line, c1));
  T2DElemList l1, l2;
  EXPECT_THROW(TContourComparator::CompareElems(l1, l2), E2DError);
}

TEST(GeomAlgorithm2dCompare, CountsAndDegenerateContours) {
  T2DElemList square, split;
  square.AddRectangle(0, 0, 10, 10);
  // The bottom side is cut at (5, 0): same outline, but five elements against four, so no match.
  split.AddLine(0, 0, 5, 0);
  split.AddLine(5, 0, 10, 0);
  split.AddLine(10, 0, 10, 10);
  split.AddLine(10, 10, 0, 10);
  split.AddLine(0, 10, 0, 0);
  TContourComparator cmp;
  EXPECT_FALSE(RunCompare(cmp, square, split, true, true));

  T2DElemList dot1, dot2;
  // A shift by (7, 7) would align these tiny contours, yet the comparison must still fail.
  dot1.AddLine(0, 0, 0.0005, 0);
  dot2.AddLine(7, 7, 7.0005, 7);
  EXPECT_FALSE(RunCompare(cmp, dot1, dot2, true, true));
}

// A descendant that refuses one pairing: the greedy matching then fails.
class TRefusingComparator : public TContourComparator {
public:
  int Calls = 0;
  bool ElemsMatch(int Index1, int Index2) override {
    ++Calls;
    // Untransformed, side 0 coincides only with side 0 of the equal square, so refusing this pair
    // leaves it without a partner.
    return !(Index1 == 0 && Index2 == 0);
  }
};

TEST(GeomAlgorithm2dCompare, ElemsMatchHook) {
  T2DElemList a, b;
  a.AddRectangle(0, 0, 10, 10);
  b.AddRectangle(0, 0, 10, 10);
  TRefusingComparator cmp;
  EXPECT_FALSE(RunCompare(cmp, a, b, false, false));
  // Proves that the hook was consulted before the comparison failed.
  EXPECT_GT(cmp.Calls, 0);
}

} // namespace
} // namespace orv
