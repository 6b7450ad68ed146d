/*
 * Checks matrix, quaternion and plane arithmetic, partly against points worked out by hand and
 * partly by reaching one result along two routes, such as a general and an affine inverse. The
 * conventions are pinned down first and the later tests build on them: points are row vectors
 * multiplied from the left, translation sits in row 3, and the second factor of a product acts
 * first. Quaternion products follow the same order, so they can be compared with matrix products
 * directly. Degenerate input, such as a zero axis or a singular matrix, is expected to give the
 * identity.
 */
#include <gtest/gtest.h>

#include "GeometryTestUtils.h"

#include <cmath>
#include <numbers>

#include "geometry/Geometry3D.h"

using namespace orv;
using namespace orv::geomtest;

namespace {

// Compares element by element; a tolerance of 0 demands exact equality.
void ExpectMatrix(const TMatrix4& expected, const TMatrix4& actual, double tol = 1e-12) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(expected[r][c], actual[r][c], tol) << "[" << r << "][" << c << "]";
}

// Quaternions equal up to sign.
void ExpectSameRotation(const TQuaternion& a, const TQuaternion& b, double tol = 1e-12) {
  // Both arguments must have unit length. The product is then the cosine of half the angle between
  // the rotations, and it is -1 for q and -q, which turn alike. Near 1 the cosine is flat, so a
  // tolerance of 1e-12 still admits an angle of about 3e-6.
  const double dot = a.ImagPart * b.ImagPart + a.RealPart * b.RealPart;
  EXPECT_NEAR(1.0, std::fabs(dot), tol);
}

// A general affine matrix: rotation, non-uniform scale, shear, translation.
TMatrix4 SampleAffine() {
  // Points are scaled, then rotated, sheared and moved. Rotation and shear keep volume, so the
  // determinant is that of the scale alone, 2 · 3 · 0.5 = 3, which the determinant test relies on.
  TMatrix4 m = MatrixMultiply(CreateRotationMatrix({1, 2, 3}, 0.7), CreateScaleMatrix(2, 3, 0.5));
  m = MatrixMultiply(CreateShearMatrix(0.3), m);
  return MatrixMultiply(CreateTranslationMatrix(4, -5, 6), m);
}

} // namespace

TEST(Geometry3DMatrix, LayoutIsRowVectorOpenGL) {
  const TMatrix4 t = CreateTranslationMatrix(10, 20, 30);
  // Translation in row 3, i.e. elements 12..14 of the OpenGL array.
  EXPECT_EQ(10.0, t.Data()[12]);
  EXPECT_EQ(20.0, t.Data()[13]);
  EXPECT_EQ(30.0, t.Data()[14]);
  // A point picks up row 3 and moves; a direction leaves it out and stays as it was.
  ExpectVec({11, 22, 33}, VectorTransform({1, 2, 3}, t));
  ExpectVec({1, 2, 3}, VectorTransformDir({1, 2, 3}, t));
  ExpectVec({11, 22, 33}, TVector3d{1, 2, 3} * t);
}

TEST(Geometry3DMatrix, Rotations) {
  // Positive angles are right-handed: about z, x turns to y; about x, y turns to z; about y, z
  // turns to x.
  ExpectVec({0, 1, 0}, VectorTransform({1, 0, 0}, CreateRotationMatrixZ(Pi / 2)), 1e-15);
  ExpectMatrix(CreateRotationMatrixZ(Pi / 2), CreateRotationMatrix({0, 0, 1}, Pi / 2), 1e-15);
  // The axis has length 2, so this also shows that it need not be normalized by the caller.
  ExpectMatrix(CreateRotationMatrixX(0.3), CreateRotationMatrix({2, 0, 0}, 0.3), 1e-15);
  ExpectMatrix(CreateRotationMatrixY(0.3), CreateRotationMatrix({0, 1, 0}, 0.3), 1e-15);
  ExpectVec({0, 0, 1}, VectorTransform({0, 1, 0}, CreateRotationMatrixX(Pi / 2)), 1e-15);
  ExpectVec({1, 0, 0}, VectorTransform({0, 0, 1}, CreateRotationMatrixY(Pi / 2)), 1e-15);
  // A zero axis gives no direction to turn about, and the result is exactly the identity.
  ExpectMatrix(IdentityMatrix, CreateRotationMatrix({0, 0, 0}, 1.0), 0);
  TVector3d p{1, 0, 0};
  RotateVector(p, {0, 0, 1}, Pi);
  ExpectVec({-1, 0, 0}, p, 1e-15);
}

TEST(Geometry3DMatrix, ShearAnd2DTransform) {
  // x' = x + K·y; y and z are kept.
  ExpectVec({2.5, 1, 3}, VectorTransform({2, 1, 3}, CreateShearMatrix(0.5)));
  // The 2D transform takes z as 0: row 2 has no effect, row 3 moves.
  TMatrix4 m = MatrixMultiply(CreateTranslationMatrix(10, 20, 30), CreateRotationMatrixZ(Pi / 2));
  m[2][0] = m[2][1] = 100;
  // (1, 2) turns to (-2, 1) and moves by (10, 20) to (8, 21). Any use of row 2 would show up as an
  // offset in the hundreds.
  const TVector2f p = Vector2fTransform({1, 2}, m);
  EXPECT_FLOAT_EQ(8.0f, p.x);
  EXPECT_FLOAT_EQ(21.0f, p.y);
}

TEST(Geometry3DMatrix, MultiplyAppliesSecondArgumentFirst) {
  const TMatrix4 m = MatrixMultiply(CreateTranslationMatrix(10, 0, 0), CreateRotationMatrixZ(Pi / 2));
  // (1, 0, 0) turns to (0, 1, 0), then moves to (10, 1, 0). In the other order it would end at (0,
  // 11, 0).
  ExpectVec({10, 1, 0}, VectorTransform({1, 0, 0}, m));
}

TEST(Geometry3DMatrix, AffineMultiplyIgnoresColumn3) {
  TMatrix4 b = CreateRotationMatrixZ(0.4);
  b[3][0] = 5;
  b[0][3] = 7; // projective part, ignored
  const TMatrix4 a = SampleAffine();
  const TMatrix4 c = AffineMatrixMultiply(a, b);
  // Cleared so that the full product, which does use column 3, can serve as the reference.
  b[0][3] = 0;
  ExpectMatrix(MatrixMultiply(a, b), c);
  EXPECT_EQ(0.0, c[0][3]);
  EXPECT_EQ(1.0, c[3][3]);
}

TEST(Geometry3DMatrix, Projections) {
  // Half the opening angle is Pi / 4, whose cotangent is 1, and the aspect ratio is 1, so both
  // scales are 1. The -1 at [2][3] makes w equal to -z: visible points have negative z.
  const TMatrix4 p = CreatePerspectiveMatrix(Pi / 2, 1, 1, 100);
  EXPECT_DOUBLE_EQ(1.0, p[0][0]);
  EXPECT_DOUBLE_EQ(1.0, p[1][1]);
  EXPECT_EQ(0.0, p[3][3]);
  EXPECT_EQ(-1.0, p[2][3]);
  // The near plane maps to z = -1, the far plane to z = +1 (OpenGL).
  EXPECT_NEAR(-1.0, VectorTransformPerspective({0, 0, -1}, p).z, 1e-12);
  EXPECT_NEAR(1.0, VectorTransformPerspective({0, 0, -100}, p).z, 1e-12);

  // The bounds are left, right, bottom, top, near, far. Near and far are distances along -z, so
  // the box's corners lie at z = -1 and z = -11.
  const TMatrix4 o = CreateOrthoMatrix(-2, 6, 0, 4, 1, 11);
  ExpectVec({-1, -1, -1}, VectorTransform({-2, 0, -1}, o));
  ExpectVec({1, 1, 1}, VectorTransform({6, 4, -11}, o));
}

TEST(Geometry3DMatrix, PerspectiveDivideTolerance) {
  TMatrix4 m = IdentityMatrix;
  // A w this close to 1 is treated as 1 and the point comes back undivided; a w of 2 halves it.
  m[3][3] = 1.0005;
  ExpectVec({2, 4, 6}, VectorTransformPerspective({2, 4, 6}, m));
  m[3][3] = 2;
  ExpectVec({1, 2, 3}, VectorTransformPerspective({2, 4, 6}, m));
  // These return the raw w and z, before any division: z stays 6 although w is 2.
  EXPECT_DOUBLE_EQ(2.0, VectorTransformW({2, 4, 6}, m));
  EXPECT_DOUBLE_EQ(6.0, VectorTransformZ({2, 4, 6}, m));
}

TEST(Geometry3DMatrix, LookAtAndOrientation) {
  // The eye is at z = 10 and looks at the origin, which ends up 10 ahead at positive z. The
  // projections above, in contrast, see points at negative z.
  const TMatrix4 v = CreateLookAtMatrix({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  ExpectVec({0, 0, 10}, VectorTransform({0, 0, 0}, v)); // in front: positive z
  ExpectVec({0, 1, 10}, VectorTransform({0, 1, 0}, v)); // up stays up
  // Only the length along x is fixed here, not its sign.
  EXPECT_NEAR(1.0, std::fabs(VectorTransform({1, 0, 0}, v).x), 1e-12);

  // The arguments are direction and up: local z goes to the direction, local y to up, and local x
  // to up × direction. For the second matrix that is z × x = y.
  const TMatrix4 o = CreateOrientationMatrix({0, 0, 1}, {0, 1, 0});
  ExpectMatrix(IdentityMatrix, o);
  const TMatrix4 o2 = CreateOrientationMatrix({1, 0, 0}, {0, 0, 1});
  ExpectVec({0, 1, 0}, VectorTransform({1, 0, 0}, o2));
  ExpectVec({1, 0, 0}, VectorTransform({0, 0, 1}, o2));
}

TEST(Geometry3DMatrix, RotationBetween) {
  // Opposite along x: the half turn about (0, -1, 0).
  const TMatrix4 half = CreateRotationBetween({1, 0, 0}, {-1, 0, 0});
  ExpectMatrix(CreateRotationMatrix({0, -1, 0}, Pi), half, 1e-15);
  ExpectVec({-1, 0, 0}, VectorTransform({1, 0, 0}, half));
  // Opposite along z takes the other perpendicular axis.
  ExpectVec({0, 0, -1}, VectorTransform({0, 0, 1}, CreateRotationBetween({0, 0, 2}, {0, 0, -3})));
  // The lengths 3 and 5 do not matter, only the directions.
  ExpectVec({0, 1, 0}, VectorTransform({1, 0, 0}, CreateRotationBetween({3, 0, 0}, {0, 5, 0})));
  const TVector3d from = VectorNormalize({1, 2, 3}), to = VectorNormalize({-2, 0.5, 1});
  ExpectVec(to, VectorTransform(from, CreateRotationBetween(from, to)));
  // Parallel vectors need no turn, and a vector as short as 0.0005 counts as having no direction;
  // both give the exact identity.
  ExpectMatrix(IdentityMatrix, CreateRotationBetween({1, 1, 0}, {2, 2, 0}), 0);
  ExpectMatrix(IdentityMatrix, CreateRotationBetween({0.0005, 0, 0}, {0, 1, 0}), 0);
}

TEST(Geometry3DMatrix, DeterminantsAndInverses) {
  const TMatrix4 a = SampleAffine();
  const double det = 2 * 3 * 0.5;
  EXPECT_NEAR(det, MatrixDeterminant(a), 1e-12);
  EXPECT_NEAR(det, AffineMatrixDeterminant(a), 1e-12);
  // 1·(50 - 48) - 2·(40 - 42) + 3·(32 - 35) = 2 + 4 - 9 = -3.
  EXPECT_DOUBLE_EQ(-3.0, Determinant3x3(1, 2, 3, 4, 5, 6, 7, 8, 10));

  ExpectMatrix(IdentityMatrix, MatrixMultiply(a, MatrixInvert(a)));
  ExpectMatrix(MatrixInvert(a), AffineMatrixInvert(a));

  // The adjoint is the inverse before division by the determinant, so its product with the matrix
  // is the identity times 3. ScaleMatrix has to scale all 16 elements, [3][3] included, for the
  // two sides to agree.
  TMatrix4 adj = a;
  AdjointMatrix(adj);
  TMatrix4 scaled = IdentityMatrix;
  ScaleMatrix(scaled, det);
  ExpectMatrix(scaled, MatrixMultiply(adj, a));

  const TMatrix4 p = CreatePerspectiveMatrix(1, 1.5, 0.5, 50);
  ExpectMatrix(IdentityMatrix, MatrixMultiply(MatrixInvert(p), p), 1e-9);

  TMatrix4 s = CreateScaleMatrix(2, 2, 2);
  InvertMatrix(s);
  ExpectMatrix(CreateScaleMatrix(0.5, 0.5, 0.5), s, 0);
  // Singular (and nearly singular) matrices invert to the identity.
  TMatrix4 tiny = CreateScaleMatrix(1e-31, 1, 1);
  InvertMatrix(tiny);
  ExpectMatrix(IdentityMatrix, tiny, 0);
  // Built anew because the call before has overwritten it with the identity.
  tiny = CreateScaleMatrix(1e-31, 1, 1);
  InvertAffineMatrix(tiny);
  ExpectMatrix(IdentityMatrix, tiny, 0);
  ExpectMatrix(IdentityMatrix, MatrixInvert(ZeroMatrix), 0);
}

TEST(Geometry3DMatrix, AffineInverseIgnoresColumn3) {
  TMatrix4 a = SampleAffine();
  // Must be taken before column 3 is changed, since the general inverse would use the changed
  // element.
  const TMatrix4 expected = MatrixInvert(a);
  a[1][3] = 3;
  const TMatrix4 inv = AffineMatrixInvert(a);
  ExpectMatrix(expected, inv);
  EXPECT_EQ(1.0, inv[3][3]);
  EXPECT_EQ(0.0, inv[1][3]);
}

TEST(Geometry3DMatrix, Gabarits) {
  TVector3d lo{0, 0, 0}, hi{2, 1, 1};
  // The quarter turn maps (x, y) to (-y, x), so x now spans -1..0 and y spans 0..2. Transforming
  // just lo and hi would leave them out of order; the result must again be minimum and maximum.
  TransformGabarits(lo, hi, CreateRotationMatrixZ(Pi / 2));
  ExpectVec({-1, 0, 0}, lo, 1e-12);
  ExpectVec({0, 2, 1}, hi, 1e-12);
  TRange3d box{{0, 0, 0}, {1, 1, 1}};
  TransformGabarits(box, CreateRotationMatrixZ(Pi / 4));
  // At 45 degrees the unit square's corners reach from -√2/2 to √2/2 in x.
  EXPECT_NEAR(std::sqrt(2.0), box.Width(), 1e-12);
  TMatrix4 w = IdentityMatrix;
  // With w = 2 the perspective form halves the box, where hi becomes (1, 2, 3).
  w[3][3] = 2;
  lo = {0, 0, 0};
  hi = {2, 4, 6};
  TransformGabaritsPerspective(lo, hi, w);
  ExpectVec({1, 2, 3}, hi);
}

TEST(Geometry3DMatrix, PlaneTransform) {
  TPlane p{{0, 0, 1}, -5}; // z = 5
  const TMatrix4 m = MatrixMultiply(CreateTranslationMatrix(1, 2, 3), CreateRotationMatrixX(Pi / 2));
  p.Transform(m);
  // Two points of the plane z = 5 are carried along by the same matrix; they must still lie on the
  // transformed plane.
  for (TVector3d q : {TVector3d{0, 0, 5}, TVector3d{3, -4, 5}})
    EXPECT_NEAR(0.0, PlaneSignedDistance(p, VectorTransform(q, m)), 1e-12);
  EXPECT_NEAR(1.0, p.N.Length(), 1e-12);
}

TEST(Geometry3DMatrix, SameMatrix) {
  TMatrix4 a = SampleAffine(), b = a;
  EXPECT_TRUE(SameMatrix(a, b));
  b[2][1] += 0.5e-10;
  EXPECT_TRUE(SameMatrix(a, b));
  // The offsets add up: 0.5e-10 passed, 1.5e-10 must not.
  b[2][1] += 1e-10;
  EXPECT_FALSE(SameMatrix(a, b));
}

TEST(Geometry3DQuaternion, AxisAngle) {
  TVector3d axis;
  // A stale value, to prove that the angle is written even when there is no rotation. The axis is
  // then y.
  double angle = 5;
  QuaternionToAxisAngle(IdentityQuaternion, axis, angle);
  ExpectVec({0, 1, 0}, axis, 0);
  EXPECT_EQ(0.0, angle);
  // A negative real part gives a negative angle instead of one above Pi: -1.287 rather than 4.996,
  // which is the same turn less 2 Pi.
  QuaternionToAxisAngle({{0, 0, 0.6}, -0.8}, axis, angle);
  ExpectVec({0, 0, 1}, axis);
  EXPECT_NEAR(2 * std::atan2(-0.6, 0.8), angle, 1e-12);
  EXPECT_NEAR(-1.287, angle, 1e-3);
  const TQuaternion q = QuaternionFromAxisAngle({0, 1, 0}, 0.8);
  QuaternionToAxisAngle(q, axis, angle);
  ExpectVec({0, 1, 0}, axis);
  EXPECT_NEAR(0.8, angle, 1e-12);
}

TEST(Geometry3DQuaternion, MatrixAgreesWithAxisRotation) {
  const TVector3d axis = VectorNormalize({1, -2, 2});
  ExpectMatrix(CreateRotationMatrix(axis, 1.1), QuaternionToMatrix(QuaternionFromAxisAngle(axis, 1.1)), 1e-15);
}

TEST(Geometry3DQuaternion, FromMatrixRoundTrip) {
  // The trace plus 1 is four times the squared real part. The 3.0 turn brings it close to 0 and
  // the half turns make it 0, where the imaginary part cannot be found by dividing by the real
  // part. The half turns have x, y or z as their largest component in turn.
  const TQuaternion cases[] = {
      IdentityQuaternion,
      QuaternionFromAxisAngle(VectorNormalize({1, 2, 3}), 0.5),
      QuaternionFromAxisAngle(VectorNormalize({-1, 0.2, 0.1}), 3.0),
      {{1, 0, 0}, 0}, // half turns: trace + 1 is 0
      {{0, 1, 0}, 0},
      {{0, 0, 1}, 0},
      {{0.6, 0.8, 0}, 0},
      {{0, 0.6, -0.8}, 0},
  };
  for (const TQuaternion& q : cases) {
    const TQuaternion r = QuaternionFromMatrix(QuaternionToMatrix(q));
    ExpectSameRotation(q, r);
    EXPECT_NEAR(1.0, QuaternionLength(r), 1e-12);
  }
}

TEST(Geometry3DQuaternion, MultiplyComposesLikeMatrices) {
  const TQuaternion p = QuaternionFromAxisAngle({0, 0, 1}, 0.7);
  const TQuaternion q = QuaternionFromAxisAngle(VectorNormalize({1, 1, 0}), -1.2);
  // Rotating by p⊗q is rotating by q, then by p.
  ExpectMatrix(MatrixMultiply(QuaternionToMatrix(p), QuaternionToMatrix(q)),
               QuaternionToMatrix(QuaternionMultiply(p, q)));
  TQuaternion a = p;
  // The same quaternion is both factors and the target; two turns by 0.7 make 1.4.
  a = QuaternionMultiply(a, a);
  ExpectSameRotation(QuaternionFromAxisAngle({0, 0, 1}, 1.4), a);
}

TEST(Geometry3DQuaternion, NormalizeAndSlerp) {
  // Length 5, so the parts become 3 / 5 and 4 / 5.
  TQuaternion q{{0, 0, 3}, 4};
  NormalizeQuaternion(q);
  EXPECT_NEAR(0.6, q.ImagPart.z, 1e-15);
  EXPECT_NEAR(0.8, q.RealPart, 1e-15);
  // Its length, about 0.0007, is too short to normalize, and the identity takes its place.
  TQuaternion small{{0, 0.0005, 0}, 0.0005};
  NormalizeQuaternion(small);
  EXPECT_EQ(1.0, small.RealPart);
  EXPECT_EQ(0.0, small.ImagPart.y);

  const TQuaternion r = QuaternionFromAxisAngle(VectorNormalize({1, 2, 3}), 0.9);
  // r and -r are the same rotation, so halfway between them must be r itself. Without flipping one
  // sign the path would run between opposite ends of the sphere, where no direction is defined.
  const TQuaternion same = QuaternionSlerp(r, {-r.ImagPart, -r.RealPart}, 0.5);
  ExpectVec(r.ImagPart, same.ImagPart);
  EXPECT_NEAR(r.RealPart, same.RealPart, 1e-12);

  const TQuaternion mid = QuaternionSlerp(IdentityQuaternion, QuaternionFromAxisAngle({0, 0, 1}, Pi / 2), 0.5);
  ExpectSameRotation(QuaternionFromAxisAngle({0, 0, 1}, Pi / 4), mid);
  // A quarter of the way to an angle of 2.0 is 0.5, so the angle grows evenly with the parameter.
  const TQuaternion quarter = QuaternionSlerp(IdentityQuaternion, QuaternionFromAxisAngle({0, 0, 1}, 2.0), 0.25);
  ExpectSameRotation(QuaternionFromAxisAngle({0, 0, 1}, 0.5), quarter);
}

TEST(Geometry3DQuaternion, TransformMatrices) {
  const TTransformation t{{1, 2, 3}, QuaternionFromAxisAngle(VectorNormalize({0, 1, 1}), 0.6)};
  const TMatrix4 m = t.Matrix();
  // Tolerance 0: the method and the free function must agree to the last bit.
  ExpectMatrix(CreateTransformMatrix(t.Position, t.Rotation), m, 0);
  // Rotate first, then move.
  ExpectVec(VectorTransformDir({4, 5, 6}, QuaternionToMatrix(t.Rotation)) + t.Position, VectorTransform({4, 5, 6}, m));
  // The inverse is the first factor and so acts last, undoing the move and then the rotation.
  ExpectMatrix(IdentityMatrix, MatrixMultiply(CreateInverseTransformMatrix(t.Position, t.Rotation), m));
  ExpectMatrix(MatrixInvert(m), CreateInverseTransformMatrix(t.Position, t.Rotation));
}
