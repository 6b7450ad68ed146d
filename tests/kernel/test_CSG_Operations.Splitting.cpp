/*
 * Cuts triangles held by an operand at a point, then by a single triangle, then by the whole
 * surface of a crossing box, and checks the pieces left behind. The split functions put their
 * pieces into the operand they work on, so the tests read results from its triangle count and
 * list. The same rules are checked at each stage: total area stays the same, and edge flags mark
 * the old outline or the new cut but not helper sides inside a face. The box test needs unsplit
 * copies of both operands, made before the first cut.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CSGTestSupport.h"
#include "kernel/CSG_Operations.h"
#include "kernel/Kernel3D.h"
#include "platform/Random.h"

namespace orv {
namespace {

using test::AddBox;

double Area(const TCSG3DTriangle& t) {
  return TriangleArea(t.Vertex1, t.Vertex2, t.Vertex3);
}

// Serves as a conservation check: a piece lost or added twice shifts the sum away from the uncut
// area, which is 10 * 10 / 2 = 50 for the single triangle.
double TotalArea(const TCSGOperand& op) {
  double a = 0;
  for (int32_t i = 0; i < op.TriCount(); ++i)
    a += Area(*op.GetTriangle(i));
  return a;
}

// An operand holding one triangle (0,0,0), (10,0,0), (0,10,0) with texture
// coordinates (0,0), (1,0), (0,1) and every side an edge.
class CSGSplitPoint : public ::testing::Test {
protected:
  void SetUp() override {
    T3DTriangle src;
    src.Vertex1 = {0, 0, 0};
    src.Vertex2 = {10, 0, 0};
    src.Vertex3 = {0, 10, 0};
    src.CalcNormal();
    src.ApplyNormal(src.Normal);
    // With these coordinates the texture at a point of the triangle is simply (x / 10, y / 10),
    // which gives the expected values after a split.
    src.TexCoord2 = {1, 0};
    src.TexCoord3 = {0, 1};
    src.Edge12 = src.Edge23 = src.Edge31 = true;
    tri = op.Add(src);
  }
  TCSGOperand op;
  TCSG3DTriangle* tri = nullptr;
};

TEST_F(CSGSplitPoint, NearAVertexNothingChanges) {
  // The point is a loop copy because the split may move its argument. Each one lies less than
  // 0.001 from a corner, for example (0.0005, 0.0003) at about 0.00058, and a result of 1 leaves
  // the triangle whole for the next point.
  for (TVector3d p : {TVector3d{0.0005, 0.0003, 0}, TVector3d{9.9996, 0, 0.0002}, TVector3d{0, 10.0005, 0}}) {
    const TVector3d before = p;
    EXPECT_EQ(op.SplitTriangleAtPoint(tri, p), 1);
    EXPECT_EQ(op.TriCount(), 1);
    EXPECT_EQ(p.x, before.x);
  }
  EXPECT_EQ(tri->Vertex2.x, 10);
}

TEST_F(CSGSplitPoint, NearASideThePointMovesOntoItAndSplitsInTwo) {
  struct Case {
    TVector3d p, onSide, opposite;
  } cases[] = {
      {{5, 0.0005, 0}, {5, 0, 0}, {0, 10, 0}},     // side V1V2
      {{5.0003, 5.0003, 0}, {5, 5, 0}, {0, 0, 0}}, // side V2V3
      {{-0.0005, 4, 0}, {0, 4, 0}, {10, 0, 0}},    // side V3V1
  };
  for (const Case& c : cases) {
    // A successful split uses up the triangle, so each case builds its own operand instead of
    // sharing the fixture's.
    TCSGOperand o;
    T3DTriangle src;
    src.Vertex1 = {0, 0, 0};
    src.Vertex2 = {10, 0, 0};
    src.Vertex3 = {0, 10, 0};
    src.CalcNormal();
    src.ApplyNormal(src.Normal);
    src.TexCoord2 = {1, 0};
    src.TexCoord3 = {0, 1};
    src.Edge12 = src.Edge23 = src.Edge31 = true;
    TCSG3DTriangle* t = o.Add(src);
    TVector3d p = c.p;
    ASSERT_EQ(o.SplitTriangleAtPoint(t, p), 2);
    // The caller's point itself must land on the side: (5.0003, 5.0003) is about 0.0004 off the
    // line x + y = 10 and comes back as (5, 5).
    EXPECT_NEAR(VectorDistance(p, c.onSide), 0, 1e-9);
    ASSERT_EQ(o.TriCount(), 2);
    EXPECT_NEAR(TotalArea(o), 50, 1e-9);
    // The side from P to the opposite corner is the new inner side and is
    // not an edge; the other sides of both pieces still are.
    for (int32_t i = 0; i < 2; ++i) {
      const TCSG3DTriangle& q = *o.GetTriangle(i);
      const TVector3d* v[3] = {&q.Vertex1, &q.Vertex2, &q.Vertex3};
      const bool flags[3] = {q.Edge12, q.Edge23, q.Edge31};
      for (int s = 0; s < 3; ++s) {
        const TVector3d& e1 = *v[s];
        const TVector3d& e2 = *v[(s + 1) % 3];
        // Both directions are accepted, since the two pieces run along their common side in
        // opposite directions.
        const bool inner =
            (SameVector(e1, p) && SameVector(e2, c.opposite)) || (SameVector(e2, p) && SameVector(e1, c.opposite));
        EXPECT_EQ(flags[s], !inner) << i << " side " << s;
      }
      EXPECT_NEAR(q.Normal.z, 1, 1e-12);
    }
    // The texture coordinate at P is interpolated.
    const TCSG3DTriangle& first = *o.GetTriangle(0);
    const TVector3d* corners[3] = {&first.Vertex1, &first.Vertex2, &first.Vertex3};
    const TVector2f* tex[3] = {&first.TexCoord1, &first.TexCoord2, &first.TexCoord3};
    for (int k = 0; k < 3; ++k)
      if (SameVector(*corners[k], p)) {
        // For the point (0, 4) this expects (0, 0.4), and for (5, 5) it expects (0.5, 0.5).
        EXPECT_NEAR(tex[k]->x, p.x / 10, 1e-6);
        EXPECT_NEAR(tex[k]->y, p.y / 10, 1e-6);
      }
  }
}

TEST_F(CSGSplitPoint, InsideSplitsInThreeOutsideNothing) {
  TVector3d far{20, 20, 0};
  // Must run before the inside case: a result of 0 leaves the triangle in place, so the same
  // pointer can be split again below.
  EXPECT_EQ(op.SplitTriangleAtPoint(tri, far), 0);
  EXPECT_EQ(op.TriCount(), 1);
  TVector3d p{2, 3, 0};
  ASSERT_EQ(op.SplitTriangleAtPoint(tri, p), 3);
  ASSERT_EQ(op.TriCount(), 3);
  EXPECT_NEAR(TotalArea(op), 50, 1e-9);
  int flagged = 0;
  for (int32_t i = 0; i < 3; ++i) {
    const TCSG3DTriangle& q = *op.GetTriangle(i);
    // The flags add up as 0 or 1. Each piece keeps one outer side and gains two unflagged ones
    // towards the point.
    flagged += q.Edge12 + q.Edge23 + q.Edge31;
    EXPECT_TRUE(SameVector(q.Vertex1, p) || SameVector(q.Vertex2, p) || SameVector(q.Vertex3, p));
    // Orientation kept.
    EXPECT_GT(((q.Vertex2 - q.Vertex1) / (q.Vertex3 - q.Vertex1)).z, 0);
  }
  EXPECT_EQ(flagged, 3); // the three outer sides only
}

// Cuts the operand's triangle by one triangle of another side.
int32_t CutBy(TCSGOperand& op, const TVector3d& a, const TVector3d& b, const TVector3d& c) {
  TCSGOperand other;
  T3DTriangle t;
  t.Vertex1 = a;
  t.Vertex2 = b;
  t.Vertex3 = c;
  t.CalcNormal();
  TCSG3DTriangle* cutter = other.Add(t);
  // Cuts triangle 0 alone, so the operand must hold a single triangle on entry; a returned count
  // of 1 then means no cut was made.
  SplitTriangleByTriangle(op.GetTriangle(0), cutter, op);
  return op.TriCount();
}

class CSGSplitByTriangle : public ::testing::Test {
protected:
  void SetUp() override {
    T3DTriangle src;
    src.Vertex1 = {0, 0, 0};
    src.Vertex2 = {10, 0, 0};
    src.Vertex3 = {0, 10, 0};
    // The edge flags are left unset here, unlike in the point fixture, so a flag found on a piece
    // comes from the cut.
    src.CalcNormal();
    op.Add(src);
  }
  TCSGOperand op;
};

TEST_F(CSGSplitByTriangle, PlaneThroughAVertexSplitsInTwoWithTheCutFlagged) {
  // A vertical triangle in the plane x = y: through V1 and the middle of
  // the opposite side.
  ASSERT_EQ(CutBy(op, {-10, -10, -10}, {30, 30, -10}, {-10, -10, 30}), 2);
  EXPECT_NEAR(TotalArea(op), 50, 1e-9);
  for (int32_t i = 0; i < 2; ++i) {
    const TCSG3DTriangle& q = *op.GetTriangle(i);
    const TVector3d* v[3] = {&q.Vertex1, &q.Vertex2, &q.Vertex3};
    const bool flags[3] = {q.Edge12, q.Edge23, q.Edge31};
    for (int s = 0; s < 3; ++s) {
      const bool onCut = SameVector(*v[s], {0, 0, 0})
                             ? SameVector(*v[(s + 1) % 3], {5, 5, 0})
                             : (SameVector(*v[s], {5, 5, 0}) && SameVector(*v[(s + 1) % 3], {0, 0, 0}));
      EXPECT_EQ(flags[s], onCut) << i << " side " << s;
    }
  }
}

TEST_F(CSGSplitByTriangle, ParallelAndTouchingTrianglesDoNotCut) {
  // The last two rows do reach the plane z = 0. One meets it in the single point (2, 2), which
  // gives no segment to cut along; the other meets it from (25, 20) to (20, 25), beyond the side x
  // + y = 10.
  struct Case {
    const char* what;
    TVector3d a, b, c;
  } cases[] = {
      {"coplanar, overlapping", {1, 1, 0}, {20, 1, 0}, {1, 20, 0}},
      {"coplanar, reversed", {1, 1, 0}, {1, 20, 0}, {20, 1, 0}},
      {"parallel above", {-5, -5, 2}, {20, -5, 2}, {-5, 20, 2}},
      {"within 0.001 of the plane", {-5, -5, 0.0005}, {20, -5, 0.0009}, {-5, 20, 0.0002}},
      {"touching at one point", {2, 2, 0}, {5, 2, 5}, {2, 5, 5}},
      {"crossing the plane outside", {20, 20, -5}, {30, 20, 5}, {20, 30, 5}},
  };
  for (const Case& c : cases) {
    TCSGOperand o;
    T3DTriangle src;
    src.Vertex1 = {0, 0, 0};
    src.Vertex2 = {10, 0, 0};
    src.Vertex3 = {0, 10, 0};
    src.CalcNormal();
    o.Add(src);
    EXPECT_EQ(CutBy(o, c.a, c.b, c.c), 1) << c.what;
  }
}

TEST_F(CSGSplitByTriangle, CrossingTriangleCutsAlongTheSegment) {
  // A vertical triangle crossing the piece along x = 3 from y = 1.75 to
  // y = 3.25.
  const int32_t n = CutBy(op, {3, 1, -5}, {3, 4, -5}, {3, 2.5, 5});
  ASSERT_GE(n, 3);
  EXPECT_NEAR(TotalArea(op), 50, 1e-9);
  // The segment's ends are corners of the pieces, and the side between them
  // is flagged.
  int flagged = 0;
  bool end1 = false, end2 = false;
  for (int32_t i = 0; i < op.TriCount(); ++i) {
    const TCSG3DTriangle& q = *op.GetTriangle(i);
    for (const TVector3d* v : {&q.Vertex1, &q.Vertex2, &q.Vertex3}) {
      end1 |= VectorDistance(*v, {3, 1.75, 0}) < 1e-6;
      end2 |= VectorDistance(*v, {3, 3.25, 0}) < 1e-6;
    }
    flagged += q.Edge12 + q.Edge23 + q.Edge31;
  }
  EXPECT_TRUE(end1 && end2);
  EXPECT_GE(flagged, 2); // the cut seen from both pieces beside it
}

// Cuts two crossing boxes against each other's unsplit copies.
TEST(CSGSplitting, CrossingBoxesArePiecewiseOnOneSide) {
  GlobalRandom().SetSeed(3);
  TDesigner3D ds;
  TSolidBody* a = TSolidBody::CreateOwned(ds.Model());
  AddBox(a, {0, 0, 0}, {10, 10, 10});
  TSolidBody* b = TSolidBody::CreateOwned(ds.Model());
  AddBox(b, {5, 3, 4}, {15, 7, 14.5});
  TCSGOperand A, B, copyA, copyB;
  A.AddMesh(a);
  B.AddMesh(b);
  // The copies are taken while both operands are still whole. B is cut after A, and cutting it by
  // A itself would use A's pieces instead of the original faces.
  copyA.Assign(A);
  copyA.CreateKDTree();
  copyB.Assign(B);
  copyB.CreateKDTree();
  A.SetKDTree(copyA.KDTree());
  B.SetKDTree(copyB.KDTree());
  SplitByOperand(A, copyB);
  SplitByOperand(B, copyA);
  EXPECT_GT(A.TriCount(), 12);
  EXPECT_GT(B.TriCount(), 12);
  EXPECT_NEAR(TotalArea(A), 600, 1e-9);
  // The second box measures 10 by 4 by 10.5, so its area is 2 * (40 + 105 + 42) = 374.
  EXPECT_NEAR(TotalArea(B), 2 * (10 * 4 + 10 * 10.5 + 4 * 10.5), 1e-9);
  // Cutting again changes nothing: each piece lies on one side.
  for (auto [side, other] : {std::pair{&A, &copyB}, std::pair{&B, &copyA}}) {
    const int32_t n = side->TriCount();
    for (int32_t i = 0; i < n; ++i) {
      // Each piece is tried in a scratch operand so that the list being walked stays unchanged.
      TCSGOperand scratch;
      scratch.AppendCopy(*side->GetTriangle(i));
      for (int32_t j = 0; j < other->TriCount(); ++j)
        SplitTriangleByTriangle(scratch.GetTriangle(0), other->GetTriangle(j), scratch);
      EXPECT_EQ(scratch.TriCount(), 1) << i;
    }
  }
  // The intersection curve is flagged: every flagged side of A's pieces lies
  // on A's box edges or on B's surface.
  int onCurve = 0;
  for (int32_t i = 0; i < A.TriCount(); ++i) {
    const TCSG3DTriangle& q = *A.GetTriangle(i);
    const TVector3d* v[3] = {&q.Vertex1, &q.Vertex2, &q.Vertex3};
    const bool flags[3] = {q.Edge12, q.Edge23, q.Edge31};
    for (int s = 0; s < 3; ++s) {
      if (!flags[s]) continue;
      // The midpoint stands for the side, because an end point may lie on a box edge even when the
      // side runs across a face.
      const TVector3d mid = VectorMidPoint(*v[s], *v[(s + 1) % 3]);
      const double toB = copyB.KDTree()->ClosestDistance(mid);
      // Counts coordinates at 0 or 10: a point on a box edge such as (10, 0, 5) has two, while
      // (10, 3, 7) on the cut has one.
      int onBoxEdge = 0;
      for (double c : {mid.x, mid.y, mid.z})
        onBoxEdge += std::fabs(c) < 1e-9 || std::fabs(c - 10) < 1e-9;
      EXPECT_TRUE(onBoxEdge >= 2 || toB < 0.001) << mid.x << " " << mid.y << " " << mid.z;
      onCurve += toB < 0.001 && onBoxEdge < 2;
    }
  }
  // Keeps the loop from passing with no flagged cut at all. The curve on A has six straight
  // stretches, three on the face x = 10 and three on z = 10.
  EXPECT_GT(onCurve, 4);
  // A and B are declared before the copies and so outlive them; the borrowed trees are let go
  // before the copies are destroyed.
  A.SetKDTree(nullptr);
  B.SetKDTree(nullptr);
}

} // namespace
} // namespace orv
