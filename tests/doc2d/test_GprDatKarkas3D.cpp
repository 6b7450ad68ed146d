/*
 * Matrices that place objects in space are checked together with the plane, line and angle helpers
 * around them. TSumMatrix gathers shifts, turns and scales in M44, and GetKoord sends a point
 * through the result. RotateObjectOtnLine3D combines both sides: it turns a placement about a line
 * and gives it back as a point and three angles. Since the order of the calls decides the result,
 * many expected values follow from reading them backwards. Several helpers compare with a
 * tolerance, so the fixture resets Gpr() around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "doc2d/GprDatKarkas3D.h"
#include "draw2d/gprdat.h"

namespace {

using namespace orv;
using namespace orv::karkas3d;
constexpr double Pi = std::numbers::pi;

class TFrameMatrix : public ::testing::Test {
protected:
  void SetUp() override { Gpr().Reset(); }
  void TearDown() override { Gpr().Reset(); }
};

void ExpectPoint(const ZPoint3D& p, double x, double y, double z, double eps = 1e-9) {
  EXPECT_NEAR(p.x, x, eps);
  EXPECT_NEAR(p.y, y, eps);
  EXPECT_NEAR(p.z, z, eps);
}

ZLine3D Line(ZPoint3D a, ZPoint3D b) {
  ZLine3D l;
  l.p1 = a;
  l.p2 = b;
  return l;
}

TEST_F(TFrameMatrix, ThePointUndergoesTheOperationGivenLastFirst) {
  TSumMatrix shiftThenTurn;
  shiftThenTurn.Sdvig(1, 0, 0);
  shiftThenTurn.Rotate(0, 0, Pi / 2);
  // The turn acts first: (1, 0, 0) goes to (0, 1, 0), and the shift then makes it (1, 1, 0). In
  // the opposite order below, the shift gives (2, 0, 0) and the turn (0, 2, 0).
  ExpectPoint(shiftThenTurn.GetKoord({1, 0, 0}), 1, 1, 0);

  TSumMatrix turnThenShift;
  turnThenShift.Rotate(0, 0, Pi / 2);
  turnThenShift.Sdvig(1, 0, 0);
  ExpectPoint(turnThenShift.GetKoord({1, 0, 0}), 0, 2, 0);

  TSumMatrix aboutLine;
  aboutLine.RotateOtnLine3D(Line({5, 0, 0}, {5, 0, 1}), Pi / 2);
  // The point lies one unit from the axis x = 5, so a quarter turn takes it to (5, 1, 0).
  ExpectPoint(aboutLine.GetKoord({6, 0, 0}), 5, 1, 0);

  // A line of zero length is no axis: nothing changes.
  TSumMatrix none;
  none.RotateOtnLine3D(Line({5, 0, 0}, {5, 0, 0}), Pi / 2);
  EXPECT_TRUE(RawnyMatrix(none.M44, IdentityMatrix()));
}

TEST_F(TFrameMatrix, RotateByZeroAnglesLeavesTheMatrixExactlyAsItWas) {
  TSumMatrix m;
  m.Sdvig(1.25, -2, 3);
  m.Mstb(1.1, 1, 0.3);
  const ZMatrix44 before = m.M44;
  m.Rotate(0, 0, 0);
  // The bytes are compared because even a rounding difference would show that a multiplication
  // took place.
  EXPECT_EQ(std::memcmp(&before, &m.M44, sizeof before), 0);
  // Angles this small are skipped and not stored up, so repeating such a call never adds up to a
  // visible turn.
  m.Rotate(0.0009, -0.0009, 0); // within the drawing tolerance
  EXPECT_EQ(std::memcmp(&before, &m.M44, sizeof before), 0);
  m.Rotate(0.0011, 0, 0);
  EXPECT_NE(std::memcmp(&before, &m.M44, sizeof before), 0);
}

TEST_F(TFrameMatrix, InversionRefusesASingularMatrixAndUndoesARegularOne) {
  TSumMatrix flat;
  // A zero scale makes the determinant 0. The call reports nothing and leaves the matrix as it
  // was.
  flat.Mstb(0, 1, 1);
  const ZMatrix44 before = flat.M44;
  flat.InvertMatrix();
  EXPECT_EQ(std::memcmp(&before, &flat.M44, sizeof before), 0);

  // The limit on both sides: a determinant of 1e-21 is refused, 1e-19 is not.
  TSumMatrix tiny;
  tiny.Mstb(1e-21, 1, 1);
  tiny.InvertMatrix();
  EXPECT_EQ(tiny.M44.M[0][0], 1e-21);
  TSumMatrix small;
  small.Mstb(1e-19, 1, 1);
  small.InvertMatrix();
  // The inverse is about 1e19, so an allowance of 1e6 is still a relative error of only 1e-13.
  EXPECT_NEAR(small.M44.M[0][0], 1e19, 1e6);

  TSumMatrix m;
  m.Sdvig(10, -4, 7);
  m.Rotate(0.3, 1.1, -0.7);
  m.Mstb(2, 3, 0.5);
  // Shifts and turns do not change the determinant, so only the scales count: 2 * 3 * 0.5 = 3.
  EXPECT_NEAR(m.MatrixDeterminant(), 3, 1e-9);
  const ZMatrix44 original = m.M44;
  m.InvertMatrix();
  const ZMatrix44 product = MulMatrix(original, m.M44);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(product.M[i][j], i == j ? 1 : 0, 1e-12) << i << "," << j;
}

TEST_F(TFrameMatrix, TheStackGivesBackWhatWasPushedAndIgnoresAnEmptyPop) {
  TSumMatrix m;
  m.PopMatrix();
  EXPECT_TRUE(RawnyMatrix(m.M44, IdentityMatrix()));
  m.Sdvig(1, 2, 3);
  m.PushMatrix();
  m.LoadOneMatrix();
  m.Rotate(1, 0, 0);
  // The stack now holds the shift below the turn. The scale that follows is never pushed, so the
  // next pop discards it.
  m.PushMatrix();
  m.Mstb(2, 2, 2);
  m.PopMatrix();
  EXPECT_TRUE(RawnyMatrix(m.M44, RotationMatrix(1, 0, 0)));
  m.PopMatrix();
  EXPECT_TRUE(RawnyMatrix(m.M44, TranslationMatrix(1, 2, 3)));
  // The pop on the empty stack at the start must not have pushed the count below zero.
  EXPECT_EQ(m.Count(), 0);
}

TEST_F(TFrameMatrix, AnglesOfARotationWithAShiftComeBackAsTheSmallestMatchingTriple) {
  struct TCase {
    double Fx, Fy, Fz;
    double Ex, Ey, Ez;
  };
  // The same rotation has several triples. In the first row x - Pi, Pi - y and z - Pi give 0.86,
  // 2.84 and 1.86 in place of 4, 0.3 and 5. A negative angle is brought into the range up to 2 *
  // Pi. At y = Pi / 2 the x and z turns share one axis, so their sum of 0.7 goes to x and z
  // becomes 0.
  const std::vector<TCase> cases = {
      {4.0, 0.3, 5.0, 4 - Pi, Pi - 0.3, 5 - Pi},
      {-0.3, 0, 0, 2 * Pi - 0.3, 0, 0},
      {0.4, Pi / 2, 0.3, 0.7, Pi / 2, 0},
      {0.3, 0.2, 0.1, 0.3, 0.2, 0.1},
      {0, 0, 0, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    ZMatrix44 m = RotationMatrix(c.Fx, c.Fy, c.Fz);
    // The bottom row holds the shift, which must not affect the angles.
    m.M[3][0] = 5, m.M[3][1] = -7, m.M[3][2] = 11;
    double fx = -1, fy = -1, fz = -1;
    ASSERT_TRUE(GetAnglesFromMatrix(m, fx, fy, fz)) << c.Fx << " " << c.Fy << " " << c.Fz;
    EXPECT_NEAR(fx, c.Ex, 1e-9) << c.Fx;
    EXPECT_NEAR(fy, c.Ey, 1e-9) << c.Fy;
    EXPECT_NEAR(fz, c.Ez, 1e-9) << c.Fz;
  }
  // A scaled matrix is no rotation: the angles stay untouched.
  double fx = 7, fy = 8, fz = 9;
  EXPECT_FALSE(GetAnglesFromMatrix(ScaleMatrixOf(2, 2, 2), fx, fy, fz));
  EXPECT_EQ(fx, 7);
  EXPECT_EQ(fy, 8);
  EXPECT_EQ(fz, 9);
}

TEST_F(TFrameMatrix, PointsAreEqualBelowFiveThousandthsInEachCoordinate) {
  // Each coordinate is judged alone. The distance here is about 0.0069, yet the points are equal
  // because no single difference reaches 0.005.
  EXPECT_TRUE(RawnyPoint3D({1, 2, 3}, {1.004, 2.004, 3.004}));
  EXPECT_FALSE(RawnyPoint3D({0, 0, 0}, {0.004, 0.004, 0.005}));
  EXPECT_FALSE(RawnyPoint3D({1, 2, 3}, {1.0051, 2, 3}));
}

TEST_F(TFrameMatrix, PlanesThroughPointsAndTheirCrossings) {
  double A, B, C, D;
  // The plane is given as A * x + B * y + C * z = D with a normal of unit length, so D is the
  // signed distance from the origin.
  ASSERT_TRUE(GetPlane3Points({0, 0, 5}, {1, 0, 5}, {0, 1, 5}, A, B, C, D));
  EXPECT_EQ(A, 0);
  EXPECT_EQ(B, 0);
  EXPECT_DOUBLE_EQ(C, 1);
  EXPECT_DOUBLE_EQ(D, 5);
  // The opposite order turns the normal.
  ASSERT_TRUE(GetPlane3Points({0, 0, 5}, {0, 1, 5}, {1, 0, 5}, A, B, C, D));
  EXPECT_DOUBLE_EQ(C, -1);
  EXPECT_DOUBLE_EQ(D, -5);
  // A tilted plane is normalised: x + y = 2.
  ASSERT_TRUE(GetPlane3Points({2, 0, 0}, {0, 2, 0}, {2, 0, 1}, A, B, C, D));
  EXPECT_NEAR(A, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(B, std::sqrt(0.5), 1e-12);
  EXPECT_EQ(C, 0);
  // Dividing x + y = 2 by the length of (1, 1) gives D = 2 / sqrt(2) = sqrt(2).
  EXPECT_NEAR(D, std::sqrt(2.0), 1e-12);

  // D starts at 3 to show that a refused call for collinear points sets it to 0.
  D = 3;
  EXPECT_FALSE(GetPlane3Points({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, A, B, C, D));
  EXPECT_EQ(D, 0);

  ZPoint3D P, V;
  ASSERT_TRUE(GetLine2Planes(1, 0, 0, 0, 0, 1, 0, 0, P, V));
  ExpectPoint(P, 0, 0, 0);
  // The direction is the product of the two normals in the order given: (1, 0, 0) by (0, 1, 0) is
  // (0, 0, 1). Swapping the planes would reverse it.
  ExpectPoint(V, 0, 0, 1);
  // Planes z = 1 and x = 3 meet along y through (3, 0, 1).
  ASSERT_TRUE(GetLine2Planes(0, 0, 1, 1, 1, 0, 0, 3, P, V));
  ExpectPoint(P, 3, 0, 1);
  ExpectPoint(V, 0, 1, 0);
  EXPECT_FALSE(GetLine2Planes(0, 0, 1, 1, 0, 0, 1, 4, P, V));
  ExpectPoint(P, 0, 0, 0);
  ExpectPoint(V, 0, 0, 0);

  // The line is taken as endless: the plane z = 5 is met beyond the given end at z = 1.
  ASSERT_TRUE(PeresLinePlane(Line({0, 0, 0}, {0, 0, 1}), 0, 0, 1, 5, P));
  ExpectPoint(P, 0, 0, 5);
  P = {1, 1, 1};
  EXPECT_FALSE(PeresLinePlane(Line({0, 0, 0}, {1, 0, 0}), 0, 0, 1, 5, P));
  ExpectPoint(P, 0, 0, 0);
}

TEST_F(TFrameMatrix, DepthAlongASegment) {
  const ZLine3D l = Line({0, 0, 0}, {10, 0, 20});
  EXPECT_DOUBLE_EQ(GetZNaLine(l, 5, 0), 10);
  // When both ends share x, the depth is measured along y: 1 of 4 gives a quarter of 8. A line
  // that runs along z returns the depth of its first end.
  EXPECT_DOUBLE_EQ(GetZNaLine(Line({1, 0, 0}, {1, 4, 8}), 1, 1), 2);
  EXPECT_DOUBLE_EQ(GetZNaLine(Line({1, 1, 3}, {1, 1, 9}), 1, 1), 3);
}

TEST_F(TFrameMatrix, AnObjectTurnedAboutALineKeepsItsPlacementConsistent) {
  ZPoint3D P{200, 100, 0};
  double fx = 0, fy = 0, fz = 0;
  RotateObjectOtnLine3D(P, fx, fy, fz, Line({0, 0, 0}, {0, 0, 1}), Pi / 2);
  ExpectPoint(P, -100, 200, 0);
  EXPECT_NEAR(fx, 0, 1e-9);
  EXPECT_NEAR(fy, 0, 1e-9);
  EXPECT_NEAR(fz, Pi / 2, 1e-9);

  // A local point placed by the new angles lands where the turn takes it.
  ZPoint3D Q{3, -1, 4};
  double ax = 0.2, ay = 0.4, az = 0.6;
  TSumMatrix before;
  before.Sdvig(Q.x, Q.y, Q.z);
  before.Rotate(ax, ay, az);
  const ZLine3D axis = Line({1, 2, 3}, {2, 2, 5});
  TSumMatrix turn;
  turn.RotateOtnLine3D(axis, 0.8);
  // The local point first goes through the old placement and then through the turn. The placement
  // returned below must reach the same position in one step.
  const ZPoint3D expected = turn.GetKoord(before.GetKoord({1, 1, 1}));
  RotateObjectOtnLine3D(Q, ax, ay, az, axis, 0.8);
  TSumMatrix after;
  after.Sdvig(Q.x, Q.y, Q.z);
  after.Rotate(ax, ay, az);
  const ZPoint3D got = after.GetKoord({1, 1, 1});
  ExpectPoint(got, expected.x, expected.y, expected.z, 1e-6);
}

} // namespace
