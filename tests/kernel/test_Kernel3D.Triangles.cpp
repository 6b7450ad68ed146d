/*
 * Exercises the triangle side of the kernel: cutting contours into triangles, texture matrices,
 * single triangles, the lists that hold them and the binary and tagged streams they are saved to.
 * Small shapes are checked against results worked out by hand, while large or random cases are
 * compared with a plain model kept beside the list. The tessellation tests share a fixture that
 * gtest builds anew for each of them, so its counters start afresh; the other tests set up what
 * they need themselves. Inside a test the steps often build on each other, as later checks use
 * triangles, materials and stream positions left by earlier ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "formats/StreamWrapper.h"
#include "kernel/Kernel3D.h"
#include "platform/LargeBlocks.h"

using namespace orv;

namespace {

// With x0 < x1 and y0 < y1 the corners run counter-clockwise seen from +z. The first point is not
// repeated at the end, so a test that wants a closing point has to add it.
TVectorList Square(double x0, double y0, double x1, double y1) {
  TVectorList c;
  c.Add(x0, y0, 0);
  c.Add(x1, y0, 0);
  c.Add(x1, y1, 0);
  c.Add(x0, y1, 0);
  return c;
}

// Whether the segment a-b lies on one side of one of the contours.
bool OnOutline(const TVector3d& a, const TVector3d& b, const std::vector<const TVectorList*>& contours) {
  // Both ends must lie on the same side of one contour. A diagonal joins two corners that are each
  // on the outline, but on different sides, and so it is rejected.
  for (const TVectorList* c : contours)
    for (int32_t i = 0; i < c->Count(); ++i) {
      // The modulo closes the contour: after the last point, q is the first point again.
      const TVector3d p = (*c)[i], q = (*c)[(i + 1) % c->Count()];
      const TVector3d d = q - p;
      // For these vectors * is the dot product and / the cross product. t is the place of v along
      // the side, 0 at p and 1 at q. The length of r / d is the distance from the side's line
      // times the side's length, so on a side of length 10 a point may be off by about 1e-10.
      const auto on = [&](const TVector3d& v) {
        const TVector3d r = v - p;
        const double t = (r * d) / (d * d);
        return (r / d).Length() < 1e-9 && t > -1e-9 && t < 1 + 1e-9;
      };
      if (on(a) && on(b)) return true;
    }
  return false;
}

// Looks at the corners the triangles really use, so a crossing that was counted but never became a
// corner is not found.
bool HasVertex(const TTriangleList& list, const TVector3d& v) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    const T3DTriangle* t = list[i];
    if (SameVector(t->Vertex1, v) || SameVector(t->Vertex2, v) || SameVector(t->Vertex3, v)) return true;
  }
  return false;
}

// The order of the members matters: they are initialised from top to bottom, the mesh needs the
// model of ds, and the triangulator needs the mesh.
class Tessellation : public ::testing::Test {
protected:
  TDesigner3D ds;
  TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
  TGLUTriangulator* tri = TGLUTriangulator::Create(mesh, nullptr);
};

// Both squares run the same way round, and the inner one is still a hole, so a hole needs no
// reversed direction.
TEST_F(Tessellation, SquareWithHoleGivesEightTrianglesWithTheOutlinesFlagged) {
  const TVectorList outer = Square(0, 0, 10, 10), hole = Square(3, 3, 7, 7);
  const std::vector<const TVectorList*> contours{&outer, &hole};
  tri->Triangulate(contours, ZAxis);
  // A polygon of n corners in all and h holes gives n + 2h - 2 triangles, here 8 + 2 - 2 = 8. The
  // area below is 100 - 16 = 84.
  ASSERT_EQ(tri->Count(), 8);
  EXPECT_NEAR(tri->SurfaceArea(), 84, 1e-9);
  int flagged = 0;
  for (int32_t i = 0; i < tri->Count(); ++i) {
    const T3DTriangle* t = (*tri)[i];
    EXPECT_TRUE(SameVector(t->Normal, ZAxis) && SameVector(t->Normal3, ZAxis));
    // The texture coordinates are floats and the vertices doubles, so the vertex is narrowed
    // before the two are compared.
    EXPECT_FLOAT_EQ(t->TexCoord2.x, static_cast<float>(t->Vertex2.x)); // planar x, y
    EXPECT_FLOAT_EQ(t->TexCoord3.y, static_cast<float>(t->Vertex3.y));
    const struct {
      bool flag;
      TVector3d a, b;
    } sides[] = {
        {t->Edge12, t->Vertex1, t->Vertex2}, {t->Edge23, t->Vertex2, t->Vertex3}, {t->Edge31, t->Vertex3, t->Vertex1}};
    // This loop only shows that a flagged side is a piece of an outline. The total after the loop
    // adds the other half: 4 outer and 4 hole sides are flagged, while the remaining 16 of the 24
    // triangle sides are inner ones.
    for (const auto& s : sides) {
      if (!s.flag) continue;
      ++flagged;
      EXPECT_TRUE(OnOutline(s.a, s.b, contours)) << i;
    }
  }
  EXPECT_EQ(flagged, 8);
  EXPECT_EQ(tri->NewVertexCount(), 0);
}

TEST_F(Tessellation, OverlapOfTwoContoursIsLeftOutAndCrossingsAreCombined) {
  const TVectorList a = Square(0, 0, 10, 10), b = Square(5, 5, 15, 15);
  // Only the areas covered by exactly one square are filled: 100 + 100 - 2 * 25 = 150, since the
  // common 5 by 5 corner drops out of both.
  tri->Triangulate({&a, &b}, ZAxis);
  EXPECT_NEAR(tri->SurfaceArea(), 150, 1e-9);
  // The right side of a, x = 10, meets the bottom of b, y = 5, and the top of a, y = 10, meets the
  // left side of b, x = 5. Neither point is in the input, so both count as new vertices.
  EXPECT_EQ(tri->NewVertexCount(), 2);
  EXPECT_TRUE(HasVertex(*tri, {10, 5, 0}));
  EXPECT_TRUE(HasVertex(*tri, {5, 10, 0}));
}

TEST_F(Tessellation, SingleContoursAndDegenerateOnes) {
  TVectorList closing;
  closing.Add(0, 0, 0);
  closing.Add(10, 0, 0);
  closing.Add(0.0005, -0.0005, 0); // repeats the first point
  // The third point is about 0.0007 away from the first and is taken for a closing point. That
  // leaves two points, which enclose nothing, instead of a sliver triangle.
  tri->Triangulate(closing, ZAxis);
  EXPECT_EQ(tri->Count(), 0);

  TVectorList two;
  two.Add(0, 0, 0);
  two.Add(1, 0, 0);
  tri->Triangulate(two, ZAxis);
  EXPECT_EQ(tri->Count(), 0);

  // Four points pass any test on the number of points alone, yet they enclose no area because they
  // are all the same one.
  TVectorList coincident;
  for (int i = 0; i < 4; ++i)
    coincident.Add(1, 1, 0);
  tri->Triangulate(coincident, ZAxis);
  EXPECT_EQ(tri->Count(), 0);

  // A counter-clockwise square: two triangles, the diagonal not flagged.
  TVectorList square = Square(0, 0, 10, 10);
  square.Add(0, 0, 0); // a closing point is left out
  tri->Triangulate(square, ZAxis);
  ASSERT_EQ(tri->Count(), 2);
  int flagged = 0;
  for (int32_t i = 0; i < 2; ++i) {
    const T3DTriangle* t = (*tri)[i];
    // The flags are bools added up as 0 or 1. Of the six sides of the two triangles four are the
    // square's own, and the diagonal, met once in each triangle, must add nothing.
    flagged += t->Edge12 + t->Edge23 + t->Edge31;
    // The cross product of the two sides leaving corner 1 points to +z when the corners run
    // counter-clockwise, which is the direction of the ZAxis passed in.
    const TVector3d n = (t->Vertex2 - t->Vertex1) / (t->Vertex3 - t->Vertex1);
    EXPECT_GT(n.z, 0); // the corner order follows the normal
  }
  EXPECT_EQ(flagged, 4);
  EXPECT_NEAR(tri->SurfaceArea(), 100, 1e-9);
}

TEST_F(Tessellation, ManyCrossingsKeepTheirVerticesInPlace) {
  // A star polygon {61/30} crosses itself many hundred times; the tessellator
  // keeps using the crossing vertices while it makes more of them.
  TVectorList star;
  const int n = 61;
  for (int i = 0; i < n; ++i) {
    // Each step moves 30 places on around the circle: 0, 30, 60, then 90 % 61 = 29 and so on. As
    // 61 is prime, all 61 points are visited once before the path closes.
    const double a = 2 * std::numbers::pi * (i * 30 % n) / n;
    star.Add(100 * std::cos(a), 100 * std::sin(a), 0);
  }
  tri->Triangulate(star, ZAxis);
  const int32_t first = tri->NewVertexCount();
  // A star {n/k} has n * (k - 1) crossings, here 61 * 29 = 1769. The bound is far lower, as the
  // test only needs enough new vertices to make their store grow several times.
  EXPECT_GT(first, 100);
  ASSERT_GT(tri->Count(), 0);
  tri->Triangulate(star, ZAxis); // the store keeps growing over calls
  // NewVertexCount adds up over calls instead of starting again, so the same star a second time
  // doubles it.
  EXPECT_EQ(tri->NewVertexCount(), 2 * first);
  for (int32_t i = 0; i < tri->Count(); ++i)
    for (const TVector3d& v : {(*tri)[i]->Vertex1, (*tri)[i]->Vertex2, (*tri)[i]->Vertex3}) {
      // If the store moved its vertices while growing, the tessellator would read stale memory,
      // which tends to show as wild coordinates. True corners and crossings are finite, lie within
      // the circle of radius 100 and keep z = 0; the 1e-6 allows for rounding.
      ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << i;
      EXPECT_LE(std::hypot(v.x, v.y), 100 + 1e-6) << i;
      EXPECT_EQ(v.z, 0) << i;
    }
}

TEST_F(Tessellation, PointsThatAreNotNumbersGiveNoTriangles) {
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    TVectorList contour = Square(0, 0, 10, 10);
    contour[1].x = bad;
    tri->Triangulate(contour, ZAxis);
    // One bad coordinate empties the result of the whole call: the good square is listed first and
    // does not touch the bad contour, but it gives no triangles either.
    const TVectorList good = Square(20, 20, 30, 30);
    tri->Triangulate({&good, &contour}, ZAxis);
    EXPECT_EQ(tri->Count(), 0) << bad;
  }
  const TVectorList square = Square(0, 0, 10, 10);
  tri->Triangulate(square, ZAxis); // the tessellator is still sound
  EXPECT_EQ(tri->Count(), 2);
}

TEST(Triangulator, NeedsAMeshOfADesigner) {
  // Built without a mesh, so there is no designer behind it. The square itself is fine, which
  // leaves the missing mesh as the only cause of the error.
  TGLUTriangulator free;
  const TVectorList square = Square(0, 0, 1, 1);
  EXPECT_THROW(free.Triangulate(square, ZAxis), E3DError);
}

// ---------------------------------------------------------------------------
// Texture matrix

// A list whose faces span a texture rectangle of 2 by 4.
class TWideList : public TTriangleList {
public:
  using TTriangleList::TTriangleList;
  // dx and dy give the offset of the rectangle, sx and sy its size. With stretch on, the size
  // shows up as the factors 1/2 and 1/4 in the wide cases below.
  void GetTextureRect(double& dx, double& dy, double& sx, double& sy) const override {
    dx = 0;
    dy = 0;
    sx = 2;
    sy = 4;
  }
};

TEST(TextureMatrix, FollowsTheMaterial) {
  struct Case {
    const char* name;
    // These are floats like the values the material takes. 0.001f is slightly more than 0.001, so
    // its inverse is about 0.00005 below 1000; the table divides by the float itself, as a plain
    // 1000 would miss the 1e-6 tolerance.
    float sx, sy, angle;
    // With stretch the scale comes from the list's rectangle and not from sx and sy: size 1000
    // then gives images of length 1, not 0.001. Retry doubles the size, so 1/1000 becomes 1/2000.
    bool stretch, retry, wide;
    // The y image is negative without a turn, as the texture's y runs against that of the model.
    // On a quarter turn the rectangle's sizes change places, so x is still divided by 2 and y by
    // 4, giving (0, -0.5) and (-0.25, 0).
    TVector3d x, y; // images of (1, 0, 0) and (0, 1, 0)
  } cases[] = {
      {"sizes", 1000, 1000, 0, false, false, false, {0.001, 0, 0}, {0, -0.001, 0}},
      {"retry halves", 1000, 1000, 0, false, true, false, {0.0005, 0, 0}, {0, -0.0005, 0}},
      {"tiny size counts as 1", 0.0005f, 1000, 0, false, false, false, {1, 0, 0}, {0, -0.001, 0}},
      {"size 0.001 is used",
       0.001f,
       1000,
       0,
       false,
       false,
       false,
       {1 / static_cast<double>(0.001f), 0, 0},
       {0, -0.001, 0}},
      {"stretch, quarter turn", 1000, 1000, 90, true, false, false, {0, -1, 0}, {-1, 0, 0}},
      {"stretch snaps 100 to 90 and exchanges", 1000, 1000, 100, true, false, true, {0, -0.5, 0}, {-0.25, 0, 0}},
      {"stretch, half turn keeps", 1000, 1000, 180, true, false, true, {-0.5, 0, 0}, {0, 0.25, 0}},
  };
  // One material serves all cases, so each pass has to set all five properties; one left out would
  // keep its value from the case before.
  TMaterial mt("m");
  for (const Case& c : cases) {
    mt.SetTexSX(c.sx);
    mt.SetTexSY(c.sy);
    mt.SetAngle(c.angle);
    mt.SetStretch(c.stretch);
    mt.SetRetry(c.retry);
    std::unique_ptr<TTriangleList> list =
        c.wide ? std::make_unique<TWideList>(&mt) : std::make_unique<TTriangleList>(&mt);
    list->TextureMatrix().Translate(5, 5, 5); // reset first
    list->UpdateTextureMatrix();
    // Taking the image of the origin away from the other two removes the shift and leaves only
    // scale and rotation, which is what the table lists.
    const TVector3d o = list->TextureMatrix().TransformVector(ZeroVector);
    const TVector3d x = list->TextureMatrix().TransformVector(XAxis) - o;
    const TVector3d y = list->TextureMatrix().TransformVector(YAxis) - o;
    EXPECT_NEAR((x - c.x).Length(), 0, 1e-6) << c.name;
    EXPECT_NEAR((y - c.y).Length(), 0, 1e-6) << c.name;
  }
  // Offsets move the texture; a list without material has the identity.
  mt.SetStretch(false);
  // The table's last case leaves stretch on and the angle at 180, so the material is brought back
  // to a plain state before the offset is tried: 3 at a size of 10 moves the texture by 3 / 10 =
  // 0.3.
  mt.SetRetry(false);
  mt.SetAngle(0);
  mt.SetTexSX(10);
  mt.SetTexSY(10);
  mt.SetTexDX(3);
  TTriangleList list(&mt);
  list.UpdateTextureMatrix();
  EXPECT_NEAR(list.TextureMatrix().TransformVector(ZeroVector).x, 0.3, 1e-9);
  list.SetMaterial(nullptr);
  list.UpdateTextureMatrix();
  EXPECT_TRUE(SameMatrix(list.TextureMatrix().Matrix, IdentityMatrix));
}

// ---------------------------------------------------------------------------
// Triangles

TEST(Triangle, NormalsSwapsAndTransforms) {
  T3DTriangle t;
  t.Vertex1 = {0, 0, 0};
  t.Vertex2 = {2, 0, 0};
  t.Vertex3 = {0, 2, 0};
  // The cross product of the sides, (2, 0, 0) and (0, 2, 0), is (0, 0, 4), which is brought to
  // length 1.
  t.CalcNormal();
  EXPECT_TRUE(SameVector(t.Normal, ZAxis));
  t.Vertex3 = {4, 0, 0}; // degenerate: (0, 0, 1)
  // A wrong normal is put in first, so that the check can tell a written fallback from the good
  // normal left by the call before.
  t.Normal = {1, 0, 0};
  t.CalcNormal();
  EXPECT_TRUE(SameVector(t.Normal, ZAxis));

  t.Vertex3 = {0, 2, 0};
  t.Normal1 = {1, 0, 0};
  t.Normal2 = {0, 1, 0};
  t.TexCoord1 = {1, 1};
  t.TexCoord2 = {2, 2};
  t.Edge12 = true;
  t.Edge23 = true;
  t.Edge31 = false;
  // Corners 1 and 2 change places together with their normals and texture coordinates. The edge
  // flags must follow the sides, so 23 and 31 change places while 12 stays.
  t.SwapVertices();
  EXPECT_TRUE(SameVector(t.Vertex1, {2, 0, 0}) && SameVector(t.Normal1, {0, 1, 0}));
  EXPECT_EQ(t.TexCoord1.x, 2);
  EXPECT_TRUE(t.Edge12);  // the side 1-2 is still the same side
  EXPECT_FALSE(t.Edge23); // the old side 3-1 is now 2-3
  EXPECT_TRUE(t.Edge31);

  // Sets the normals of all three corners, which is why Normal2 is (0, 0, 2) after the scaling by
  // 2 and not the doubled (1, 0, 0) it held after the swap.
  t.ApplyNormal({0, 0, 1});
  t.Transform(CreateScaleMatrix(2, 2, 2), true);
  EXPECT_TRUE(SameVector(t.Vertex1, {4, 0, 0}));
  EXPECT_TRUE(SameVector(t.Normal2, {0, 0, 2})); // not renormalised
  t.Transform(CreateTranslationMatrix(0, 0, 1), false);
  EXPECT_TRUE(SameVector(t.Vertex3, {0, 4, 1}));
  TVector3d min, max;
  t.GetGabarits(min, max);
  // After swap, scaling and shift the corners are (4, 0, 1), (0, 0, 1) and (0, 4, 1), which span
  // this box.
  EXPECT_TRUE(SameVector(min, {0, 0, 1}) && SameVector(max, {4, 4, 1}));
}

// The back of a two-sided face is the face with corners 1 and 2 exchanged
// and every normal negated, as copying, swapping and negating makes it; a
// face of the same list whose block is full serves as well.
TEST(TriangleList, TheBackOfAFaceIsItsMirroredCopy) {
  TTriangleList list;
  // Room for exactly the two faces added here, so the first back face already needs new storage.
  // The source is a reference into the list and has to stay valid while that happens.
  list.SetCapacity(2);
  T3DTriangle* front = list.Add();
  front->Vertex1 = {1, 2, 3};
  front->Vertex2 = {40, 5, 6};
  front->Vertex3 = {7, 80, 9};
  front->Normal = {0.6, 0, 0.8};
  front->Normal1 = {0, 1, 0};
  front->Normal2 = {0, 0, -1};
  front->Normal3 = {0.8, -0.6, 0};
  front->TexCoord1 = {0.25f, 0.5f};
  front->TexCoord2 = {0.75f, 1.5f};
  front->TexCoord3 = {2.5f, 3.5f};
  front->Edge12 = true;
  front->Edge23 = false;
  front->Edge31 = true;
  list.Add()->Assign(*front);
  for (int32_t from : {0, 1}) {
    SCOPED_TRACE(from);
    const T3DTriangle& source = *list.Triangles(from); // the last one fills the block
    // The expected face is made the long way, step by step, outside the list, so it shares no
    // storage with the face under test.
    T3DTriangle expected;
    expected.Assign(source);
    expected.SwapVertices();
    expected.Normal = -expected.Normal;
    expected.Normal1 = -expected.Normal1;
    expected.Normal2 = -expected.Normal2;
    expected.Normal3 = -expected.Normal3;
    const int32_t count = list.Count();
    const T3DTriangle* back = list.AddBackFace(source);
    ASSERT_EQ(list.Count(), count + 1);
    EXPECT_EQ(list.Triangles(count), back);
    EXPECT_EQ(back->Owner, &list);
    // Exact comparison is right here, since copying and negating lose no bits. It also takes -0.0
    // and 0.0 as equal, so the sign of a negated zero component plays no part.
    for (auto [ours, theirs] : {std::pair{&back->Vertex1, &expected.Vertex1},
                                {&back->Vertex2, &expected.Vertex2},
                                {&back->Vertex3, &expected.Vertex3},
                                {&back->Normal, &expected.Normal},
                                {&back->Normal1, &expected.Normal1},
                                {&back->Normal2, &expected.Normal2},
                                {&back->Normal3, &expected.Normal3}})
      EXPECT_TRUE(ours->x == theirs->x && ours->y == theirs->y && ours->z == theirs->z);
    for (auto [ours, theirs] : {std::pair{&back->TexCoord1, &expected.TexCoord1},
                                {&back->TexCoord2, &expected.TexCoord2},
                                {&back->TexCoord3, &expected.TexCoord3}})
      EXPECT_TRUE(ours->x == theirs->x && ours->y == theirs->y);
    EXPECT_EQ(back->Edge12, expected.Edge12);
    EXPECT_EQ(back->Edge23, expected.Edge23);
    EXPECT_EQ(back->Edge31, expected.Edge31);
  }
  // Index 2 is the back of face 0: its corner 1 is the old corner 2, whose x is 40.
  EXPECT_EQ(list.Triangles(2)->Vertex1.x, 40);
  EXPECT_TRUE(list.Triangles(2)->Edge23); // the old side 3-1
}

TEST(Triangle, InterpolatesNormalAndTexture) {
  T3DTriangle t;
  t.Vertex1 = {0, 0, 0};
  t.Vertex2 = {10, 0, 0};
  t.Vertex3 = {0, 10, 0};
  t.Normal1 = {0, 0, 1};
  t.Normal2 = {1, 0, 0};
  t.Normal3 = {0, 1, 0};
  t.TexCoord1 = {0, 0};
  t.TexCoord2 = {1, 0};
  t.TexCoord3 = {0, 1};
  TVector3d n;
  TVector2f tex;
  t.InterpolateNormalAndTexture(t.Vertex1, n, tex); // t = 0: fallback
  EXPECT_TRUE(SameVector(n, t.Normal1));
  EXPECT_EQ(tex.x, 0);
  // The result is blended on side 2-3, half from each end. The normals (1, 0, 0) and (0, 1, 0)
  // give (0.5, 0.5, 0), which is brought to length 1, hence the square roots of 0.5; the texture
  // coordinates are blended without that step.
  t.InterpolateNormalAndTexture({5, 5, 0}, n, tex); // the middle of side 2-3
  EXPECT_NEAR((n - TVector3d{std::sqrt(0.5), std::sqrt(0.5), 0}).Length(), 0, 1e-9);
  EXPECT_NEAR(tex.x, 0.5, 1e-6);
  EXPECT_NEAR(tex.y, 0.5, 1e-6);
  t.InterpolateNormalAndTexture({10, 0, 0}, n, tex);
  EXPECT_TRUE(SameVector(n, t.Normal2));
  EXPECT_NEAR(tex.x, 1, 1e-6);
  // With corners 2 and 3 in one place the opposite side has no length to measure along, so corner
  // 1 supplies the normal, as it does for a point on corner 1 itself.
  t.Vertex3 = t.Vertex2; // a degenerate opposite side: fallback
  t.InterpolateNormalAndTexture({5, 0, 0}, n, tex);
  EXPECT_TRUE(SameVector(n, t.Normal1));
}

// ---------------------------------------------------------------------------
// Lists

TEST(TriangleList, CopiesMovesAndMeasures) {
  TDesigner3D ds;
  TTriMesh* a = TTriMesh::CreateOwned(ds.Model());
  TTriMesh* b = TTriMesh::CreateOwned(ds.Model());
  TMaterial* oak = ds.MtList()->AddMaterial("Oak");
  // The material is given by name and looked up through the mesh's designer, so the mesh must
  // belong to a model that has an "Oak".
  TTriangleList* list = TTriangleList::Create(a, "Oak");
  EXPECT_EQ(list->Material(), oak);
  list->SetAdvBoundary(true);
  list->TextureMatrix().Scale(2, 2, 2);
  T3DTriangle* t = list->Add();
  t->Vertex2 = {4, 0, 0};
  t->Vertex3 = {0, 3, 0};
  EXPECT_EQ(t->Mesh(), a);
  // Vertex1 was never set and is the origin, as a new triangle starts at zero: 4 * 3 / 2 = 6.
  EXPECT_NEAR(list->SurfaceArea(), 6, 1e-12);

  TTriangleList copy;
  copy.Assign(*list);
  EXPECT_EQ(copy.Material(), oak);
  // Assign takes over the material, the texture matrix and the triangles, but not this flag.
  EXPECT_FALSE(copy.AdvBoundary());
  EXPECT_TRUE(SameMatrix(copy.TextureMatrix().Matrix, list->TextureMatrix().Matrix));
  ASSERT_EQ(copy.Count(), 1);
  EXPECT_NE(copy[0], t);
  EXPECT_EQ(copy[0]->Owner, &copy);
  // Source and target are the same list, so only the triangles present at the start may be copied;
  // a loop running to the current count would never end.
  copy.AddTriangles(copy, CreateTranslationMatrix(0, 0, 1));
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy[1]->Vertex1.z, 1);
  EXPECT_THROW(copy.Triangles(2), EListError);

  list->SetOwner(b);
  EXPECT_EQ(list->Owner(), b);
  EXPECT_EQ(a->TriListsCount(), 0);
  EXPECT_EQ(b->IndexOfTriList(list), 0);
  // Detach hands ownership to the caller while the object stays where it is, so the plain pointer
  // list remains usable as long as taken or a mesh holds it.
  std::unique_ptr<TTriangleList> taken = list->Detach();
  EXPECT_EQ(b->TriListsCount(), 0);
  EXPECT_EQ(taken->Owner(), nullptr);
  // SetOwner only moves a list from one mesh to another. Here a unique_ptr owns the list, and a
  // mesh taking it as well would make two owners that both delete it; AddTriList takes the
  // unique_ptr instead.
  EXPECT_THROW(taken->SetOwner(a), EInvalidOperation);
  a->AddTriList(std::move(taken));
  EXPECT_EQ(a->TriListsCount(), 1);
  // A list of a mesh handed over again stays with its mesh.
  EXPECT_THROW(b->AddTriList(std::unique_ptr<TTriangleList>(list)), EInvalidOperation);
  // The unique_ptr made for the refused call must not have deleted the list on its way out;
  // reading the owner and the count would otherwise touch freed memory.
  EXPECT_EQ(list->Owner(), a);
  EXPECT_EQ(list->Count(), 1);

  TVector3d min, max;
  // An empty list has nothing to measure: the result is false and the box is set to the cube from
  // -1 to 1 instead of being left unset.
  EXPECT_FALSE(TTriangleList().CalculateGabarits(min, max, IdentityMatrix));
  EXPECT_TRUE(SameVector(min, {-1, -1, -1}) && SameVector(max, {1, 1, 1}));
  EXPECT_TRUE(list->CalculateGabarits(min, max, CreateTranslationMatrix(1, 1, 1)));
  EXPECT_TRUE(SameVector(min, {1, 1, 1}) && SameVector(max, {5, 4, 1}));
}

// A list large enough to be measured in shares on several threads has the
// box a plain walk over its vertices gives, bit for bit: extremes early,
// late and between the shares, zeros of both signs and a coordinate that
// is no number (never taken).
TEST(TriangleList, TheBoxOfALargeListIsThatOfAPlainWalk) {
  TTriangleList list;
  // Must stay large enough for the list to be split between threads; with a small count the test
  // would still pass but no longer cover the joining of the shares.
  constexpr int32_t count = 300000;
  uint32_t seed = 7;
  // A repeatable generator modulo 2^32, giving coordinates from 1 up to but not including 2. Every
  // value planted below lies outside that range, so each one can become an extreme of the box.
  const auto next = [&] {
    seed = seed * 134775813u + 1;
    return 1 + seed / 4294967296.0;
  };
  for (int32_t i = 0; i < count; ++i) {
    T3DTriangle* t = list.Add();
    t->Vertex1 = {next(), next(), next()};
    t->Vertex2 = {next(), next(), next()};
    t->Vertex3 = {next(), next(), next()};
  }
  // The zeros come in both orders, -0.0 first for x and 0.0 first for y. std::min keeps the
  // earlier of two equal values, so shares joined in another order could end up with the other
  // zero.
  list.EditTriangle(5)->Vertex2.x = -0.0;
  list.EditTriangle(250000)->Vertex1.x = 0.0;
  list.EditTriangle(10)->Vertex3.y = 0.0;
  list.EditTriangle(200000)->Vertex3.y = -0.0;
  list.EditTriangle(150000)->Vertex1.z = std::nan("");
  list.EditTriangle(count - 1)->Vertex3.z = 7;
  list.EditTriangle(count / 2)->Vertex2.y = 9;
  list.EditTriangle(0)->Vertex1.z = -3;
  for (const TMatrix4& m : {IdentityMatrix, CreateTranslationMatrix(0, 0, 0.5)}) {
    // The box starts inside out, with its minimum far above and its maximum far below, so the
    // first vertex replaces both.
    TVector3d plainMin{FarDistance, FarDistance, FarDistance}, plainMax = -plainMin;
    for (int32_t i = 0; i < count; ++i) {
      const T3DTriangle& t = *list.Triangles(i);
      for (const TVector3d* v : {&t.Vertex1, &t.Vertex2, &t.Vertex3}) {
        const TVector3d p = VectorTransform(*v, m);
        for (int k = 0; k < 3; ++k) {
          // The order of the arguments matters: std::min and std::max return the first one when
          // the comparison is false, as it is with a NaN, so the running value is kept. Exchanged,
          // a NaN would be taken into the box.
          plainMin[k] = std::min(plainMin[k], p[k]);
          plainMax[k] = std::max(plainMax[k], p[k]);
        }
      }
    }
    TVector3d min, max;
    ASSERT_TRUE(list.CalculateGabarits(min, max, m));
    // memcmp compares the bits, where == would not tell 0.0 from -0.0.
    EXPECT_EQ(std::memcmp(&min, &plainMin, sizeof min), 0) << min.x << " " << min.y << " " << min.z;
    EXPECT_EQ(std::memcmp(&max, &plainMax, sizeof max), 0) << max.x << " " << max.y << " " << max.z;
  }
  TVector3d min, max;
  list.CalculateGabarits(min, max, IdentityMatrix);
  EXPECT_EQ(min.x, 0);
  EXPECT_EQ(min.y, 0);
  EXPECT_EQ(min.z, -3);
  EXPECT_EQ(max.y, 9);
  EXPECT_EQ(max.z, 7);
}

// ---------------------------------------------------------------------------
// Triangle data

std::vector<uint8_t> Bytes(const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  // Two pointers in braces select the range constructor, as pointers cannot become uint8_t
  // elements.
  return {b, b + n};
}

// The triangles live in blocks of the list: under a long mix of adds,
// deletes, reserves, copies and clears the list holds exactly the
// triangles a plain array of their values holds, each owned by the list,
// and a triangle keeps its address while others come and go.
TEST(TriangleList, BlockStorageKeepsTheTrianglesAndTheirAddresses) {
  TTriangleList list;
  std::vector<double> plain; // Vertex1.x of each triangle, in order
  // Recorded when a triangle is added and compared after every step, so a triangle that moved in
  // memory fails the test even if its values are right.
  std::vector<const T3DTriangle*> addresses;
  uint32_t r = 91;
  // The low bits of such a generator repeat after a few calls, so they are shifted out before the
  // modulo. n must not be 0, which is why the delete case first checks that something is there.
  auto next = [&r](uint32_t n) {
    r = r * 134775813u + 1u;
    return (r >> 8) % n;
  };
  // ASSERT leaves only this lambda, not the test; the loop therefore asks HasFailure after each
  // call and stops at the first bad step.
  auto check = [&](int step) {
    ASSERT_EQ(list.Count(), static_cast<int32_t>(plain.size())) << step;
    for (int32_t i = 0; i < list.Count(); ++i) {
      ASSERT_EQ(list[i]->Vertex1.x, plain[static_cast<size_t>(i)]) << step << " " << i;
      ASSERT_EQ(list[i]->Owner, &list) << step;
      ASSERT_EQ(list[i], addresses[static_cast<size_t>(i)]) << step;
      ASSERT_FALSE(list[i]->Edge12) << step;
    }
  };
  // Counts up with each triangle, so the values added one by one differ from each other. It starts
  // at 1, so Vertex2.y is set to something other than 0, and a slot handed out again uncleaned
  // would show.
  double value = 1;
  for (int step = 0; step < 3000; ++step) {
    switch (next(10)) {
    case 0:
    case 1:
    case 2:
    case 3: { // one or many added
      const int n = next(2) ? 1 : 1 + static_cast<int>(next(40));
      for (int k = 0; k < n; ++k) {
        T3DTriangle* t = list.Add();
        EXPECT_EQ(t->Vertex2.y, 0); // a fresh one, also in a reused slot
        t->Vertex1.x = value;
        t->Vertex2.y = value;
        plain.push_back(value++);
        addresses.push_back(t);
      }
      break;
    }
    case 4:
    case 5: // one deleted, its slot free for the next
      if (!plain.empty()) {
        const size_t at = next(static_cast<uint32_t>(plain.size()));
        list.Delete(static_cast<int32_t>(at));
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
        addresses.erase(addresses.begin() + static_cast<std::ptrdiff_t>(at));
      }
      break;
    // Asks for 0 to 99 places more than are in use, which can be less than the list already has
    // room for; neither may move a triangle.
    case 6: list.SetCapacity(list.Count() + static_cast<int32_t>(next(100))); break;
    case 7: { // its own triangles appended, moved along x
      const TMatrix4 shift = CreateTranslationMatrix(1000, 0, 0);
      // The size is taken first, because plain grows inside the loop below. New triangle i stands
      // at n + i, and its address can only be read from the list after the call.
      const size_t n = plain.size();
      list.AddTriangles(list, shift);
      for (size_t i = 0; i < n; ++i) {
        plain.push_back(plain[i] + 1000);
        addresses.push_back(list[static_cast<int32_t>(n + i)]);
      }
      // Each pass through this case doubles the list, so without a limit the random walk would
      // soon run out of memory.
      if (plain.size() > 2000) {
        list.Clear();
        plain.clear();
        addresses.clear();
      }
      break;
    }
    case 8: { // a copy holds the same values in its own storage
      TTriangleList copy;
      copy.Assign(list);
      ASSERT_EQ(copy.Count(), list.Count());
      for (int32_t i = 0; i < copy.Count(); ++i) {
        EXPECT_EQ(copy[i]->Vertex1.x, plain[static_cast<size_t>(i)]);
        EXPECT_EQ(copy[i]->Owner, &copy);
        EXPECT_NE(copy[i], list[i]);
      }
      break;
    }
    case 9:
      if (next(20) == 0) {
        list.Clear();
        plain.clear();
        addresses.clear();
      }
      break;
    }
    check(step);
    if (HasFailure()) break;
  }
}

// A list reserved for many triangles takes one block mapped on its own
// (beyond LargeBlockThreshold): it holds them like any other, freed with
// the list or by Clear.
TEST(TriangleList, ALargeReserveHoldsItsTriangles) {
  // The division gives the triangles that fit within the threshold, and the extra 1000 take the
  // block well past it.
  const int32_t count = static_cast<int32_t>(LargeBlockThreshold / sizeof(T3DTriangle)) + 1000;
  TTriangleList list;
  // The second round reserves again after Clear. Vertex1 is never written, so it has to read as 0
  // in the new block too.
  for (int round = 0; round < 2; ++round) {
    list.SetCapacity(count);
    for (int32_t i = 0; i < count; ++i)
      list.Add()->Vertex3.z = i + 0.5;
    ASSERT_EQ(list.Count(), count);
    for (int32_t i : {0, 1, count / 2, count - 1}) {
      EXPECT_EQ(list[i]->Vertex3.z, i + 0.5);
      EXPECT_EQ(list[i]->Owner, &list);
      EXPECT_EQ(list[i]->Vertex1.x, 0);
    }
    // Subtracting the addresses counts the triangles between them; it gives count - 1 because the
    // triangles lie side by side without a gap.
    EXPECT_EQ(list[count - 1] - list[0], count - 1); // one block
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
  }
}

TEST(TriangleData, BinaryLayoutOfOneList) {
  TDesigner3D ds;
  TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
  TTriangleList* list = TTriangleList::Create(mesh, ds.MtList()->AddMaterial("Oak"));
  list->SetAdvBoundary(true);
  for (int i = 0; i < 2; ++i) {
    T3DTriangle* t = list->Add();
    t->Vertex1 = {1.0 + i, 2, 3};
    t->Vertex2 = {4, 5, 6};
    t->Vertex3 = {7, 8, 1234.5678901};
    t->Normal = {0, 0, 1};
    t->TexCoord3 = {0.25f, 0.5f};
    t->Edge12 = true;
    t->Edge31 = true;
  }
  TMemoryStream stream;
  mesh->SaveTriData(stream);
  const std::vector<uint8_t>& b = stream.Bytes();
  // 4 bytes for the list count, 4 for the name length, 6 for three characters of 2 bytes, 128 for
  // the matrix of 16 doubles, 1 for the boundary flag and 4 for the triangle count make 147; two
  // records of 112 bytes bring it to 371.
  ASSERT_EQ(b.size(), 371u);
  const std::vector<uint8_t> head{1, 0, 0, 0, 3, 0, 0, 0, 'O', 0, 'a', 0, 'k', 0};
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 14), head);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 14, b.begin() + 142), Bytes(&IdentityMatrix, 128));
  EXPECT_EQ(b[142], 1);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 143, b.begin() + 147), (std::vector<uint8_t>{2, 0, 0, 0}));
  // A record is 27 floats, 108 bytes, and 4 bytes of edge flags. The floats are 9 for the
  // vertices, 12 for the four normals and 6 for the texture coordinates, so number 8 is Vertex3.z
  // and number 26 is TexCoord3.y. The flags read 5 = 1 + 4, one bit for each of the two flagged
  // sides.
  for (size_t rec = 147; rec < 371; rec += 112) {
    float first, z3, tex;
    std::memcpy(&first, &b[rec], 4);
    std::memcpy(&z3, &b[rec + 8 * 4], 4);
    std::memcpy(&tex, &b[rec + 26 * 4], 4);
    EXPECT_EQ(first, rec == 147 ? 1.0f : 2.0f);
    EXPECT_EQ(z3, 1234.5678901f);
    EXPECT_EQ(tex, 0.5f);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + rec + 108, b.begin() + rec + 112), (std::vector<uint8_t>{5, 0, 0, 0}));
  }

  // Read back in another model: the list takes that designer's "Oak".
  TDesigner3D other;
  TTriMesh* loaded = TTriMesh::CreateOwned(other.Model());
  loaded->AddTriangle(); // cleared by the load
  stream.SetPosition(0);
  loaded->LoadTriData(stream);
  ASSERT_EQ(loaded->TriListsCount(), 1);
  const TTriangleList* l = loaded->TriLists(0);
  EXPECT_EQ(l->Material(), other.MtList()->Find("Oak"));
  EXPECT_TRUE(l->AdvBoundary());
  ASSERT_EQ(l->Count(), 2);
  EXPECT_EQ(l->Triangles(1)->Vertex1.x, 2);
  // The vertex went through a float in the stream, so it returns as the nearest float and not as
  // the double that was saved.
  EXPECT_EQ(l->Triangles(0)->Vertex3.z, static_cast<double>(1234.5678901f));
  EXPECT_TRUE(l->Triangles(0)->Edge12 && !l->Triangles(0)->Edge23 && l->Triangles(0)->Edge31);

  // Without material: count 0 and no characters; read back as "Noname".
  list->SetMaterial(nullptr);
  TMemoryStream noName;
  mesh->SaveTriData(noName);
  // Only the three characters of "Oak" are gone, 2 bytes each; the name length stays in the stream
  // as 0.
  EXPECT_EQ(noName.Size(), 371 - 6);
  noName.SetPosition(0);
  loaded->LoadTriData(noName);
  EXPECT_EQ(loaded->TriLists(0)->Material(), other.MtList()->Find("Noname"));

  // A mesh outside a model keeps the material its list had.
  std::unique_ptr<TTriMesh> detached(TTriMesh::Create(nullptr));
  stream.SetPosition(0);
  detached->LoadTriData(stream);
  EXPECT_EQ(detached->TriLists(0)->Material(), nullptr);
}

TEST(TriangleData, TruncatedOrDamagedBinaryDataRaisesAReadError) {
  TDesigner3D ds;
  TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
  TTriangleList::Create(mesh, ds.MtList()->AddMaterial("Oak"));
  mesh->AddTriangle();
  mesh->AddTriangle();
  TMemoryStream stream;
  mesh->SaveTriData(stream);
  const std::vector<uint8_t> full = stream.Bytes();
  // The cuts fall into different parts of the layout: the list count, the name, the matrix, the
  // last byte of the triangle count, the first record and the very last byte.
  for (size_t cut : {size_t(3), size_t(10), size_t(100), size_t(146), size_t(200), full.size() - 1}) {
    TMemoryStream part(full.data(), cut);
    TTriMesh* target = TTriMesh::CreateOwned(ds.Model());
    EXPECT_THROW(target->LoadTriData(part), EReadError) << cut;
  }
  // A huge list or name count fails before anything is allocated.
  for (size_t at : {size_t(0), size_t(4), size_t(143)}) {
    std::vector<uint8_t> bad = full;
    // The counts are stored low byte first, so byte 3 is the highest. A list count of 1 becomes
    // 0x7F000001, a huge number that is still positive as a signed 32-bit value, so a check for
    // negative counts alone would let it pass.
    bad[at + 3] = 0x7F;
    TMemoryStream part(bad.data(), bad.size());
    TTriMesh* target = TTriMesh::CreateOwned(ds.Model());
    EXPECT_THROW(target->LoadTriData(part), EReadError) << at;
  }
}

TEST(TriangleData, TaggedFormRoundTrip) {
  TDesigner3D ds;
  TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
  TTriangleList* list = TTriangleList::Create(mesh, ds.MtList()->AddMaterial("Pine"));
  // The cast picks the overload that takes a material over the one that takes a name. This second
  // list shows that a missing material also comes back as "Noname" in the tagged form.
  TTriangleList::Create(mesh, static_cast<TMaterial*>(nullptr))->Add();
  list->TextureMatrix().Translate(1, 2, 3);
  T3DTriangle* t = list->Add();
  t->Vertex1 = {1, 2, 3};
  t->Normal2 = {0, 1, 0};
  // All six texture values differ, so a pair read in the wrong order or into the wrong corner
  // shows up in the checks below.
  t->TexCoord1 = {0.5f, 1.5f};
  t->TexCoord2 = {2.5f, 3.5f};
  t->TexCoord3 = {4.5f, 5.5f};
  t->Edge23 = true;
  TExMemStream stream;
  mesh->SaveTriData(stream);
  // Saving leaves the position at the end, so the stream is set back to its start before it is
  // read.
  stream.MemStream().SetPosition(0);
  TTriMesh* loaded = TTriMesh::CreateOwned(ds.Model());
  loaded->LoadTriData(stream);
  ASSERT_EQ(loaded->TriListsCount(), 2);
  const TTriangleList* l = loaded->TriLists(0);
  EXPECT_EQ(l->Material(), list->Material());
  EXPECT_TRUE(SameMatrix(l->TextureMatrix().Matrix, list->TextureMatrix().Matrix));
  const T3DTriangle* r = l->Triangles(0);
  EXPECT_TRUE(SameVector(r->Vertex1, {1, 2, 3}) && SameVector(r->Normal2, {0, 1, 0}));
  EXPECT_EQ(r->TexCoord1.y, 1.5f);
  EXPECT_EQ(r->TexCoord2.x, 2.5f);
  EXPECT_EQ(r->TexCoord2.y, 3.5f);
  EXPECT_EQ(r->TexCoord3.y, 5.5f);
  EXPECT_TRUE(!r->Edge12 && r->Edge23 && !r->Edge31);
  EXPECT_EQ(loaded->TriLists(1)->Material(), ds.MtList()->Find("Noname"));

  // A wrong tag is the tagged stream's error.
  TExMemStream wrong;
  wrong.WriteString("not a count");
  wrong.MemStream().SetPosition(0);
  EXPECT_THROW(loaded->LoadTriData(wrong), ERWError);
}

} // namespace

// Every way of changing the triangles gives the list a new change number,
// and reading leaves it; no two lists share a number, so a list made at a
// freed list's address is not taken for the old one.
TEST(TriangleList, EveryChangeOfTheTrianglesGivesANewChangeCount) {
  TDesigner3D ds;
  TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
  TTriangleList* list = TTriangleList::Create(mesh, ds.MtList()->AddMaterial("Oak"));
  const auto fill = [](TTriangleList& l) {
    for (int i = 0; i < 3; ++i) {
      T3DTriangle* t = l.Add();
      t->Vertex1 = {1.0 + i, 2, 3};
      t->Vertex2 = {4, 5.0 + i, 6};
      t->Vertex3 = {7, 8, 9.0 + i};
      t->Edge12 = true;
    }
  };
  fill(*list);
  TTriangleList other;
  fill(other);
  TMemoryStream binary;
  list->SaveToStream(binary);
  TExMemStream tagged;
  list->SaveTo(tagged);

  // The steps run in this order on one list, and some need triangles left by those before:
  // Delete(1) and the edits would fail on an empty list, so Clear stands last. The two streams
  // were saved beforehand and are rewound in their steps.
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"Add", [&] { list->Add(); }},
      {"AddBackFace", [&] { list->AddBackFace(*list->Triangles(0)); }},
      {"Delete", [&] { list->Delete(1); }},
      {"EditTriangle", [&] { list->EditTriangle(0)->Vertex1.x = 5; }},
      {"EditTriangle of the last", [&] { list->EditTriangle(list->Count() - 1)->Edge31 = true; }},
      {"Transform", [&] { list->Transform(CreateTranslationMatrix(0, 0, 1), true); }},
      {"Assign", [&] { list->Assign(other); }},
      {"AddTriangles", [&] { list->AddTriangles(other, IdentityMatrix); }},
      {"AddTriangles of itself", [&] { list->AddTriangles(*list, CreateTranslationMatrix(1, 0, 0)); }},
      {"LoadFromStream",
       [&] {
         binary.SetPosition(0);
         list->LoadFromStream(binary);
       }},
      {"LoadFrom",
       [&] {
         tagged.MemStream().SetPosition(0);
         list->LoadFrom(tagged);
       }},
      {"mesh Transform", [&] { mesh->Transform(CreateScaleMatrix(2, 2, 2), true); }},
      {"Changed", [&] { list->Changed(); }},
      {"Clear", [&] { list->Clear(); }},
  };
  for (const auto& [name, change] : changes) {
    const uint64_t before = list->ChangeCount();
    change();
    EXPECT_NE(list->ChangeCount(), before) << name;
    // Matters above all after Assign: the list then holds the same triangles as other but must not
    // take over its number.
    EXPECT_NE(list->ChangeCount(), other.ChangeCount()) << name;
  }

  // Reading, measuring, saving and the bounds check of a failed edit leave
  // the number.
  fill(*list);
  // The list was empty after Clear and holds three triangles again, so index 3 is the first one
  // out of range and Vertex3.z of the last is 9 + 2 = 11.
  const uint64_t kept = list->ChangeCount();
  TVector3d min, max;
  list->CalculateGabarits(min, max, IdentityMatrix);
  EXPECT_GT(list->SurfaceArea(), 0);
  EXPECT_EQ(list->Triangles(2)->Vertex3.z, 11);
  TMemoryStream saved;
  list->SaveToStream(saved);
  EXPECT_THROW(list->EditTriangle(3), EListError);
  EXPECT_THROW(list->Delete(-1), EListError);
  EXPECT_EQ(list->ChangeCount(), kept);

  // A new list never takes an old number.
  std::vector<uint64_t> seen{kept, other.ChangeCount()};
  for (int i = 0; i < 4; ++i) {
    // Freed at the end of each pass, so the next list may well get the same address; the number
    // alone then tells them apart.
    auto fresh = std::make_unique<TTriangleList>();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), fresh->ChangeCount()), 0);
    seen.push_back(fresh->ChangeCount());
  }
}

// The mesh's own edits: clearing the flags of flat diagonals changes the
// lists it cleared flags in.
TEST(TriangleList, ClearingFlatEdgeFlagsChangesTheList) {
  TDesigner3D ds;
  TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
  // The two triangles form a flat 10 by 20 rectangle. They share the diagonal from (0, 0) to (10,
  // 20), which is side 3-1 of a and side 1-2 of b.
  T3DTriangle* a = mesh->AddTriangle();
  a->Vertex1 = {0, 0, 0};
  a->Vertex2 = {10, 0, 0};
  a->Vertex3 = {10, 20, 0};
  T3DTriangle* b = mesh->AddTriangle();
  b->Vertex1 = {0, 0, 0};
  b->Vertex2 = {10, 20, 0};
  b->Vertex3 = {0, 20, 0};
  for (T3DTriangle* t : {a, b}) {
    t->CalcNormal();
    // The corner normals are set to the face normal as well, so the two triangles agree along the
    // diagonal in both.
    t->ApplyNormal(t->Normal);
    t->Edge12 = t->Edge23 = t->Edge31 = true;
  }
  // Read after the triangles are set up, so a difference later can only come from clearing the
  // flags.
  const uint64_t before = mesh->GetTriList(0)->ChangeCount();
  // One flag is cleared in each triangle, that of the shared diagonal; the four outer sides have
  // no neighbour and are not counted.
  EXPECT_EQ(mesh->ClearFlatEdgeFlags(), 2);
  EXPECT_NE(mesh->GetTriList(0)->ChangeCount(), before);
  EXPECT_FALSE(mesh->GetTriList(0)->Triangles(0)->Edge31);
}
