#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "kernel/Kernel3D.h"
#include "view3d/BoundaryDetection.h"

namespace orv {
namespace {

struct TScene {
  TDesigner3D DS;
  TMaterial* Mt = DS.MtList()->AddMaterial("Wood");

  TTriMesh* NewMesh() {
    TTriMesh* mesh = TTriMesh::CreateOwned(DS.Model());
    TTriangleList::Create(mesh, Mt);
    return mesh;
  }
};

void AddTri(TTriangleList* list, const TVector3d& a, const TVector3d& b, const TVector3d& c) {
  T3DTriangle* t = list->Add();
  t->Vertex1 = a;
  t->Vertex2 = b;
  t->Vertex3 = c;
  t->CalcNormal();
  t->ApplyNormal(t->Normal);
}

// A quad a-b-c-d as two triangles, wound as given.
void AddQuad(TTriangleList* list, const TVector3d& a, const TVector3d& b, const TVector3d& c, const TVector3d& d) {
  AddTri(list, a, b, c);
  AddTri(list, a, c, d);
}

// An axis-aligned box with outward faces; inwards turns every face round.
void AddBox(TTriangleList* list, const TVector3d& lo, const TVector3d& hi, bool inwards = false) {
  const auto p = [&](int i, int j, int k) { return TVector3d{i ? hi.x : lo.x, j ? hi.y : lo.y, k ? hi.z : lo.z}; };
  const auto quad = [&](const TVector3d& a, const TVector3d& b, const TVector3d& c, const TVector3d& d) {
    if (inwards)
      AddQuad(list, d, c, b, a);
    else
      AddQuad(list, a, b, c, d);
  };
  quad(p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0));
  quad(p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1));
  quad(p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1));
  quad(p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0));
  quad(p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0));
  quad(p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1));
}

bool Same(const TVector3d& a, const TVector3d& b) {
  return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6 && std::abs(a.z - b.z) < 1e-6;
}

// One closed loop of the result in view space (x, y).
struct TLoop {
  std::vector<TVector3d> Points;
  double Area = 0; // signed, by the shoelace formula
  double MinX = 1e300, MinY = 1e300, MaxX = -1e300, MaxY = -1e300;
};

// Chains the segments into loops: the tessellator reports each loop as
// consecutive segments, the last one back to the loop's first vertex. A
// segment that does not continue the loop, or a loop left open, fails.
std::vector<TLoop> Loops(const std::vector<TBDLine>& lines) {
  std::vector<TLoop> loops;
  size_t i = 0;
  while (i < lines.size()) {
    TLoop loop;
    const TVector3d start = lines[i].V1;
    TVector3d at = start;
    for (;;) {
      if (i >= lines.size()) {
        ADD_FAILURE() << "a loop is left open";
        return loops;
      }
      const TBDLine& l = lines[i++];
      if (!Same(l.V1, at)) {
        ADD_FAILURE() << "segment " << i - 1 << " does not continue its loop";
        return loops;
      }
      loop.Points.push_back(l.V1);
      at = l.V2;
      if (Same(at, start)) break;
    }
    for (size_t k = 0; k < loop.Points.size(); ++k) {
      const TVector3d& a = loop.Points[k];
      const TVector3d& b = loop.Points[(k + 1) % loop.Points.size()];
      loop.Area += (a.x * b.y - b.x * a.y) / 2;
      loop.MinX = std::min(loop.MinX, a.x);
      loop.MinY = std::min(loop.MinY, a.y);
      loop.MaxX = std::max(loop.MaxX, a.x);
      loop.MaxY = std::max(loop.MaxY, a.y);
    }
    loops.push_back(loop);
  }
  return loops;
}

// Every point of the loop lies on the border of the rectangle.
bool OnRectangle(const TLoop& loop, double x0, double y0, double x1, double y1) {
  for (const TVector3d& p : loop.Points) {
    const bool onX = std::abs(p.x - x0) < 1e-6 || std::abs(p.x - x1) < 1e-6;
    const bool onY = std::abs(p.y - y0) < 1e-6 || std::abs(p.y - y1) < 1e-6;
    if (!(onX && p.y > y0 - 1e-6 && p.y < y1 + 1e-6) && !(onY && p.x > x0 - 1e-6 && p.x < x1 + 1e-6)) return false;
  }
  return true;
}

void ExpectRectangle(const TLoop& loop, double x0, double y0, double x1, double y1) {
  EXPECT_NEAR(loop.MinX, x0, 1e-6);
  EXPECT_NEAR(loop.MinY, y0, 1e-6);
  EXPECT_NEAR(loop.MaxX, x1, 1e-6);
  EXPECT_NEAR(loop.MaxY, y1, 1e-6);
  EXPECT_NEAR(std::abs(loop.Area), (x1 - x0) * (y1 - y0), 1e-6);
  EXPECT_TRUE(OnRectangle(loop, x0, y0, x1, y1));
}

TEST(BoundaryDetection, UnitCubeSeenAlongMinusZGivesItsFrontSquare) {
  TScene s;
  TTriMesh* cube = s.NewMesh();
  AddBox(cube->TriLists(0), {0, 0, 0}, {1, 1, 1});
  TBoundaryDetection bd;
  bd.Render(*cube);
  const std::vector<TLoop> loops = Loops(bd.Boundary());
  ASSERT_EQ(loops.size(), 1u);
  ExpectRectangle(loops[0], 0, 0, 1, 1);
  double length = 0;
  for (const TBDLine& l : bd.Boundary()) {
    length += VectorDistance(l.V1, l.V2);
    // The front square lies at z = 1.
    EXPECT_NEAR(l.V1.z, 1, 1e-9);
  }
  EXPECT_NEAR(length, 4, 1e-6);

  // The triangle-list form gives the same outline.
  TBoundaryDetection one;
  one.Render(*cube->TriLists(0));
  EXPECT_EQ(one.Boundary().size(), bd.Boundary().size());
}

TEST(BoundaryDetection, TrianglesFacingAwayGiveNothing) {
  TScene s;
  TTriMesh* room = s.NewMesh();
  TTriangleList* list = room->TriLists(0);
  // Only the back face of a box and a face seen edge-on (normal z = 0).
  AddQuad(list, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0});
  AddQuad(list, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1});
  TBoundaryDetection bd;
  bd.Render(*room);
  EXPECT_TRUE(bd.Boundary().empty());

  // A body that faces the viewer yields something; a later run on the body
  // facing away empties the result again.
  TTriMesh* cube = s.NewMesh();
  AddBox(cube->TriLists(0), {0, 0, 0}, {1, 1, 1});
  bd.Render(*cube);
  EXPECT_FALSE(bd.Boundary().empty());
  bd.Render(*room);
  EXPECT_TRUE(bd.Boundary().empty());
}

TEST(BoundaryDetection, OverlappingBoxesAtDifferentDepthsMergeIntoOneLoop) {
  TScene s;
  TTriMesh* body = s.NewMesh();
  AddBox(body->TriLists(0), {0, 0, 0}, {2, 1, 1});
  // The second box in a list of its own: the mesh form joins all lists.
  TTriangleList* second = TTriangleList::Create(body, s.Mt);
  AddBox(second, {1, 0, 3}, {3, 1, 5});
  TBoundaryDetection bd;
  bd.Render(*body);
  const std::vector<TLoop> loops = Loops(bd.Boundary());
  ASSERT_EQ(loops.size(), 1u);
  ExpectRectangle(loops[0], 0, 0, 3, 1);
}

TEST(BoundaryDetection, PanelWithThroughHoleGivesOuterAndHoleLoops) {
  TScene s;
  TTriMesh* panel = s.NewMesh();
  TTriangleList* list = panel->TriLists(0);
  // A 600 x 400 x 16 panel with a hole 100 ... 200 x 100 ... 300: the front
  // face as four strips round the hole, the back face facing away, the
  // hole's walls seen edge-on.
  const double z1 = 16;
  const auto front = [&](double x0, double y0, double x1, double y1) {
    AddQuad(list, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});
    AddQuad(list, {x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0});
  };
  front(0, 0, 100, 400);
  front(200, 0, 600, 400);
  front(100, 0, 200, 100);
  front(100, 300, 200, 400);
  // The hole's walls, seen edge-on.
  AddQuad(list, {100, 100, 0}, {200, 100, 0}, {200, 100, z1}, {100, 100, z1});
  AddQuad(list, {200, 300, 0}, {100, 300, 0}, {100, 300, z1}, {200, 300, z1});
  AddQuad(list, {100, 300, 0}, {100, 100, 0}, {100, 100, z1}, {100, 300, z1});
  AddQuad(list, {200, 100, 0}, {200, 300, 0}, {200, 300, z1}, {200, 100, z1});
  TBoundaryDetection bd;
  bd.Render(*panel);
  std::vector<TLoop> loops = Loops(bd.Boundary());
  ASSERT_EQ(loops.size(), 2u);
  if (std::abs(loops[0].Area) < std::abs(loops[1].Area)) std::swap(loops[0], loops[1]);
  ExpectRectangle(loops[0], 0, 0, 600, 400);
  ExpectRectangle(loops[1], 100, 100, 200, 300);
  // The hole runs the other way round.
  EXPECT_LT(loops[0].Area * loops[1].Area, 0);
}

TEST(BoundaryDetection, ViewTransformFollowsTheGlobalMatrix) {
  TScene s;
  TTriMesh* cube = s.NewMesh();
  AddBox(cube->TriLists(0), {0, 0, 0}, {1, 1, 1});
  cube->SetPosition({10, 0, 0});
  TBoundaryDetection bd;
  // Seen from +X: the view turns x onto z and z onto -x, then moves the
  // picture up by 5 (rows: the images of x, y, z and the translation).
  TMatrix4 view = IdentityMatrix;
  view.M[0][0] = 0;
  view.M[0][2] = 1;
  view.M[2][0] = -1;
  view.M[2][2] = 0;
  view.M[3][1] = 5;
  bd.SetTransformMatrix(view);
  bd.Render(*cube);
  const std::vector<TLoop> loops = Loops(bd.Boundary());
  ASSERT_EQ(loops.size(), 1u);
  // The face x = 11 of the placed cube faces the viewer; its y, z span
  // 0 ... 1 each and y moved by 5.
  EXPECT_NEAR(loops[0].MinY, 5, 1e-6);
  EXPECT_NEAR(loops[0].MaxY, 6, 1e-6);
  EXPECT_NEAR(std::abs(loops[0].Area), 1, 1e-6);
  for (const TBDLine& l : bd.Boundary())
    EXPECT_NEAR(l.V1.z, 11, 1e-6);
}

TEST(BoundaryDetection, LargeMeshGrowsTheVertexStoreWithoutMovingIt) {
  TScene s;
  TTriMesh* grid = s.NewMesh();
  TTriangleList* list = grid->TriLists(0);
  // 300 x 100 quads: 60,000 triangles facing the viewer.
  constexpr int Nx = 300, Ny = 100;
  for (int i = 0; i < Nx; ++i)
    for (int j = 0; j < Ny; ++j)
      AddQuad(list, {double(i), double(j), 0}, {double(i + 1), double(j), 0}, {double(i + 1), double(j + 1), 0},
              {double(i), double(j + 1), 0});
  ASSERT_EQ(list->Count(), 60000);
  TBoundaryDetection bd;
  const auto started = std::chrono::steady_clock::now();
  bd.Render(*grid);
  const std::vector<TBDLine> first = bd.Boundary();
  EXPECT_GE(bd.VertexStoreSize(), 180000u);
  EXPECT_GT(bd.VertexStoreSize(), TBoundaryDetection::InitialVertexCount);
  const std::vector<TLoop> loops = Loops(first);
  ASSERT_EQ(loops.size(), 1u);
  ExpectRectangle(loops[0], 0, 0, Nx, Ny);

  // A second run reuses the store from the start and gives the same result.
  const size_t storeSize = bd.VertexStoreSize();
  bd.Render(*grid);
  EXPECT_EQ(bd.VertexStoreSize(), storeSize);
  ASSERT_EQ(bd.Boundary().size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_TRUE(Same(bd.Boundary()[i].V1, first[i].V1)) << i;
    EXPECT_TRUE(Same(bd.Boundary()[i].V2, first[i].V2)) << i;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  RecordProperty("seconds", std::to_string(seconds));
}

} // namespace
} // namespace orv
