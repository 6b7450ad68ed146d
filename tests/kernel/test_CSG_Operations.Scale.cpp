// Boolean operations at every scale: closed meshes of the kernel's own
// bodies and of small mesh files, scaled to 1, 20, 500 and 5000 across,
// cut by a box, a through and a blind cylinder, united with and intersected
// by the cylinder. Every result must be closed and consistently oriented
// and the volumes must add up: V(A − T) + V(A ∩ T) = V(A) and
// V(A ∪ T) + V(A ∩ T) = V(A) + V(T).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CSGTestSupport.h"
#include "base/Localization.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/CSG_Operations.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

using test::AddBox;
using test::AddCylinder;
using test::ClosedSurfaceFault;
using test::MeshVolume;

// A closed mesh as plain triangles.
struct TTriangles {
  std::string Name;
  std::vector<TVector3d> Corners; // three per triangle
};

TTriangles FromMesh(const std::string& name, TTriMesh* mesh) {
  TTriangles out{name, {}};
  const TMatrix4 mt = mesh->GlobalMatrix();
  for (int32_t l = 0; l < mesh->TriListsCount(); ++l)
    for (int32_t i = 0; i < mesh->TriLists(l)->Count(); ++i) {
      const T3DTriangle* t = mesh->TriLists(l)->Triangles(i);
      for (const TVector3d* v : {&t->Vertex1, &t->Vertex2, &t->Vertex3})
        out.Corners.push_back(VectorTransform(*v, mt));
    }
  return out;
}

// The vertices and triangles ("v x y z", "f a b c") of a mesh file.
TTriangles ReadObj(const std::string& name) {
  std::ifstream in(std::string(ORV_FIXTURES_DIR) + "/mesh/" + name);
  TTriangles out{name, {}};
  std::vector<TVector3d> v;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string kind;
    s >> kind;
    if (kind == "v") {
      TVector3d p;
      s >> p.x >> p.y >> p.z;
      v.push_back(p);
    } else if (kind == "f") {
      int a, b, c;
      s >> a >> b >> c;
      for (int k : {a, b, c})
        out.Corners.push_back(v.at(static_cast<size_t>(k - 1)));
    }
  }
  return out;
}

// The meshes of the test, each built once.
const std::vector<TTriangles>& Meshes() {
  static const std::vector<TTriangles> meshes = [] {
    std::vector<TTriangles> all;
    TDesigner3D ds;
    TSphere3D* sphere = TSphere3D::CreateOwned(ds.Model());
    sphere->SetRadius(40);
    sphere->Build();
    all.push_back(FromMesh("sphere", sphere));
    // A torus: the rotation of a circle about the axis.
    T2DRotationBody* torus = T2DRotationBody::CreateOwned(ds.Model());
    torus->Contour2D().AddCircle(-40, 30, 14);
    torus->Build();
    all.push_back(FromMesh("torus", torus));
    // A plate with rounded corners and two round holes.
    TExtrusionBody* plate = TExtrusionBody::CreateOwned(ds.Model());
    plate->Contour()->AddRoundRect(0, 0, 90, 55, 12);
    plate->Contour()->AddCircle(28, 27, 9);
    plate->Contour()->AddCircle(63, 30, 6.5);
    plate->SetThickness(21);
    plate->Build();
    all.push_back(FromMesh("plate", plate));
    for (const char* name : {"blob.obj", "knot.obj", "star.obj"})
      all.push_back(ReadObj(name));
    return all;
  }();
  return meshes;
}

// The mesh scaled about its box's centre so that its largest side is E, and
// turned a little so that no side of it is parallel to the tools' faces.
std::vector<TVector3d> Scaled(const TTriangles& m, double e) {
  TVector3d lo = m.Corners.front(), hi = lo;
  for (const TVector3d& p : m.Corners) {
    lo = VectorMin(lo, p);
    hi = VectorMax(hi, p);
  }
  const TVector3d size = hi - lo;
  const double k = e / std::max({size.x, size.y, size.z});
  const TVector3d c = (lo + hi) * 0.5;
  const double a = 0.137, ca = std::cos(a), sa = std::sin(a);
  std::vector<TVector3d> out;
  out.reserve(m.Corners.size());
  for (const TVector3d& p : m.Corners) {
    const TVector3d q = (p - c) * k;
    out.push_back({ca * q.x - sa * q.y, sa * q.x + ca * q.y, q.z});
  }
  return out;
}

TSolidBody* Body(TDesigner3D& ds, const std::vector<TVector3d>& corners) {
  TSolidBody* body = TSolidBody::CreateOwned(ds.Model());
  TTriangleList* list = TTriangleList::Create(body, nullptr);
  list->SetCapacity(static_cast<int32_t>(corners.size() / 3));
  for (size_t i = 0; i + 2 < corners.size(); i += 3)
    test::AddTri(list, corners[i], corners[i + 1], corners[i + 2]);
  return body;
}

enum TTool { ttBox, ttThroughCylinder, ttBlindCylinder };

// The tools about a mesh whose box is [lo, hi].
TSolidBody* Tool(TDesigner3D& ds, TTool tool, const TVector3d& lo, const TVector3d& hi) {
  const TVector3d size = hi - lo;
  const double m = 0.1 * std::max({size.x, size.y, size.z});
  TSolidBody* body = TSolidBody::CreateOwned(ds.Model());
  const double cx = lo.x + 0.31 * size.x, cy = lo.y + 0.46 * size.y;
  const double r = 0.17 * std::min(size.x, size.y);
  switch (tool) {
  case ttBox:
    // The corner at the box's minimum, through the whole height.
    AddBox(body, lo - m, {lo.x + 0.43 * size.x, lo.y + 0.39 * size.y, hi.z + m});
    break;
  case ttThroughCylinder: AddCylinder(body, cx, cy, r, lo.z - m, hi.z + m, 32); break;
  case ttBlindCylinder: AddCylinder(body, cx, cy, r, lo.z - m, lo.z + 0.57 * size.z, 32); break;
  }
  return body;
}

struct TOutcome {
  double Volume = 0;
  bool Marked = true; // the operator's own check
  std::string Fault;  // the test's check
};

TOutcome Operate(TCSGFunction func, const std::vector<TVector3d>& mesh, TTool tool, double e) {
  TDesigner3D ds;
  TSolidBody* a = Body(ds, mesh);
  TVector3d lo, hi;
  a->CalculateGabarits(lo, hi, IdentityMatrix);
  TSolidBody* b = Tool(ds, tool, lo, hi);
  TCSGOperator op;
  op.SetCSGFunction(func);
  op.Operand1().AddMesh(a);
  op.Operand2().AddMesh(b);
  op.Apply();
  TOutcome out;
  out.Marked = op.ResultClosed();
  out.Fault = ClosedSurfaceFault({a, b}, CSGToleranceForExtent(e));
  out.Volume = MeshVolume(a) + MeshVolume(b);
  return out;
}

TEST(CSGAtEveryScale, ResultsAreClosedAndVolumesAddUp) {
  for (const TTriangles& m : Meshes()) {
    ASSERT_GT(m.Corners.size(), 0u) << m.Name;
    for (double e : {1.0, 20.0, 500.0, 5000.0}) {
      const std::vector<TVector3d> mesh = Scaled(m, e);
      const std::string where = m.Name + " at " + std::to_string(e);
      double va, vt[3];
      {
        TDesigner3D ds;
        TSolidBody* a = Body(ds, mesh);
        ASSERT_EQ(ClosedSurfaceFault({a}, CSGToleranceForExtent(e)), "") << where;
        va = MeshVolume(a);
        ASSERT_GT(va, 0) << where;
        TVector3d lo, hi;
        a->CalculateGabarits(lo, hi, IdentityMatrix);
        for (TTool t : {ttBox, ttThroughCylinder, ttBlindCylinder})
          vt[t] = MeshVolume(Tool(ds, t, lo, hi));
      }
      for (TTool t : {ttBox, ttThroughCylinder, ttBlindCylinder}) {
        const std::string what = where + " tool " + std::to_string(t);
        const TOutcome sub = Operate(csgfSubstraction, mesh, t, e);
        const TOutcome inter = Operate(csgfIntersection, mesh, t, e);
        EXPECT_EQ(sub.Fault, "") << what << " minus";
        EXPECT_EQ(inter.Fault, "") << what << " times";
        EXPECT_TRUE(sub.Marked && inter.Marked) << what;
        // A real cut: both parts keep some of the mesh.
        EXPECT_GT(sub.Volume, 0.01 * va) << what;
        EXPECT_GT(inter.Volume, 0.01 * va) << what;
        EXPECT_NEAR(sub.Volume + inter.Volume, va, 1e-6 * va) << what;
        if (t == ttThroughCylinder) {
          const TOutcome uni = Operate(csgfUnion, mesh, t, e);
          EXPECT_EQ(uni.Fault, "") << what << " plus";
          EXPECT_TRUE(uni.Marked) << what;
          EXPECT_NEAR(uni.Volume + inter.Volume, va + vt[t], 1e-6 * (va + vt[t])) << what;
        }
      }
    }
  }
}

// An operand with a hole in its surface cannot give a closed result: the
// operator and the model node say so, and the node's triangles still show.
TEST(CSGAtEveryScale, AnOpenOperandIsReported) {
  for (double e : {1.0, 600.0}) {
    const double k = e / 600;
    TDesigner3D ds;
    auto* node = TCSGOperation::CreateOwned(ds.Model());
    TSolidBody* panel = TSolidBody::CreateOwned(node);
    AddBox(panel, {0, 0, 0}, {600 * k, 400 * k, 16 * k});
    TSolidBody* drill = TSolidBody::CreateOwned(node);
    AddCylinder(drill, 300 * k, 200 * k, 5 * k, 4 * k, 17 * k, 24);
    node->Build();
    EXPECT_TRUE(node->ResultClosed()) << e;
    EXPECT_EQ(node->ResultFault(), "") << e;

    // The same panel without one of its bottom triangles.
    TSolidBody* open = TSolidBody::CreateOwned(ds.Model());
    AddBox(open, {0, 0, 0}, {600 * k, 400 * k, 16 * k});
    open->TriLists(0)->Delete(0);
    TSolidBody* tool = TSolidBody::CreateOwned(ds.Model());
    AddCylinder(tool, 300 * k, 200 * k, 5 * k, 4 * k, 17 * k, 24);
    TCSGOperator op;
    op.Operand1().AddMesh(open);
    op.Operand2().AddMesh(tool);
    EXPECT_GT(op.Apply(), 0) << e;
    EXPECT_FALSE(op.ResultClosed()) << e;
    EXPECT_THROW(op.CheckResultClosed(), ECSGResultNotClosed) << e;
    try {
      op.CheckResultClosed();
    } catch (const ECSGResultNotClosed& err) {
      EXPECT_EQ(std::string(err.what()), TranslateStr("Результат булевой операции не замкнут"));
    }
    EXPECT_GT(open->TriCount(), 11) << "the result is written back all the same";

    auto* openNode = TCSGOperation::CreateOwned(ds.Model());
    TSolidBody* openPanel = TSolidBody::CreateOwned(openNode);
    AddBox(openPanel, {0, 0, 0}, {600 * k, 400 * k, 16 * k});
    openPanel->TriLists(0)->Delete(3);
    TSolidBody* openDrill = TSolidBody::CreateOwned(openNode);
    AddCylinder(openDrill, 300 * k, 200 * k, 5 * k, 4 * k, 17 * k, 24);
    EXPECT_NO_THROW(openNode->Build()) << e;
    EXPECT_FALSE(openNode->ResultClosed()) << e;
    EXPECT_EQ(openNode->ResultFault(), TranslateStr("Результат булевой операции не замкнут")) << e;
    EXPECT_GT(openPanel->TriCount(), 11) << e;
  }
}

} // namespace
} // namespace orv
