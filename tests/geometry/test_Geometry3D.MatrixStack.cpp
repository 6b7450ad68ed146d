/*
 * Checks how a TMatrix3D builds up its current matrix, saves it on a stack and applies it to
 * points. Each test starts from new objects, which begin as the identity, gives them a few
 * operations and then reads either the matrix or a transformed vector. A mistake in the order of
 * composition therefore shows up as a wrong coordinate.
 */
#include <gtest/gtest.h>

#include "GeometryTestUtils.h"

#include <cstring>
#include <numbers>

#include "geometry/Geometry3D.h"

using namespace orv;
using namespace orv::geomtest;

TEST(MatrixStack, StartsAsIdentity) {
  TMatrix3D m;
  EXPECT_FALSE(m.Affine());
  EXPECT_EQ(0, m.StackCount());
  ExpectVec({1, 2, 3}, m.TransformVector({1, 2, 3}), 0);
}

TEST(MatrixStack, NewestOperationActsFirst) {
  TMatrix3D m;
  m.Translate(10, 0, 0);
  m.RotateZ(Pi / 2);
  // The rotation acts first and gives (0, 1, 0), which the translation moves to (10, 1, 0). With
  // the calls swapped below, (1, 0, 0) moves to (11, 0, 0) and then turns to (0, 11, 0).
  ExpectVec({10, 1, 0}, m.TransformVector({1, 0, 0}));

  TMatrix3D n;
  n.Rotate(Pi / 2, 0, 0, 1);
  n.Translate(TVector3d{10, 0, 0});
  ExpectVec({0, 11, 0}, n.TransformVector({1, 0, 0}));
}

TEST(MatrixStack, PushAndPop) {
  TMatrix3D m;
  m.Translate(1, 2, 3);
  const TMatrix4 saved = m.Matrix;
  m.PushMatrix();
  m.Scale(2, 2, 2);
  EXPECT_FALSE(SameMatrix(saved, m.Matrix));
  m.PopMatrix();
  // Compared byte by byte, because a pop must bring back the saved matrix exactly, not within a
  // tolerance.
  EXPECT_EQ(0, std::memcmp(&saved, &m.Matrix, sizeof saved));
  m.PopMatrix(); // empty stack: unchanged
  EXPECT_EQ(0, std::memcmp(&saved, &m.Matrix, sizeof saved));
  for (int i = 0; i < 3; ++i)
    m.PushMatrix();
  EXPECT_EQ(3, m.StackCount());
  m.LoadIdentity();
  EXPECT_TRUE(SameMatrix(IdentityMatrix, m.Matrix));
}

TEST(MatrixStack, AffineMultiplyKeepsColumn3) {
  TMatrix4 x = CreateTranslationMatrix(1, 0, 0);
  x[0][3] = 0.5;
  x[2][3] = -2;
  TMatrix3D m;
  m.SetAffine(true);
  m.RotateY(0.3);
  m.Multiply(x);
  EXPECT_EQ(0.0, m.Matrix[0][3]);
  EXPECT_EQ(0.0, m.Matrix[1][3]);
  EXPECT_EQ(0.0, m.Matrix[2][3]);
  EXPECT_EQ(1.0, m.Matrix[3][3]);
  // Without Affine the projective part is kept.
  TMatrix3D full;
  full.Multiply(x);
  EXPECT_EQ(0.5, full.Matrix[0][3]);
}

TEST(MatrixStack, OtherBuilders) {
  TMatrix3D m;
  m.Rotate(TVector3d{1, 0, 0}, TVector3d{0, 1, 0});
  ExpectVec({0, 1, 0}, m.TransformVector({1, 0, 0}));
  m.LoadIdentity();
  m.Rotate(1.0, TVector3d{0, 0, 0});
  EXPECT_TRUE(SameMatrix(IdentityMatrix, m.Matrix));

  TMatrix3D cam;
  cam.Perspective(Pi / 2, 1, 1, 100);
  cam.LookAt({0, 0, 0}, {0, 0, -10}, {0, 1, 0});
  // Through the view (which looks along +Z of view space) and the projection.
  const TVector3d p = cam.TransformVectorPerspective({0, 0, -10});
  EXPECT_NEAR(0.0, p.x, 1e-12);
  EXPECT_NEAR(0.0, p.y, 1e-12);

  TMatrix3D o;
  o.Ortho(0, 10, 0, 10, -1, 1);
  // Each range 0..10 maps to -1..1, so the corner (10, 10) lands on (1, 1).
  ExpectVec({1, 1, 0}, o.TransformVector({10, 10, 0}));
  o.LoadIdentity();
  o.RotateX(Pi / 2);
  ExpectVec({0, 0, 1}, o.TransformVector({0, 1, 0}));
}
