// Boolean operations at every scale: closed meshes of the kernel's own
// bodies and of small mesh files, scaled to 1, 20, 500 and 5000 across,
// cut by a box, a through and a blind cylinder, united with and intersected
// by the cylinder. Every result must be closed and consistently oriented
// and the volumes must add up: V(A − T) + V(A ∩ T) = V(A) and
// V(A ∪ T) + V(A ∩ T) = V(A) + V(T).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

using test::BodyOfCorners;
using test::TMeshTool;

// A closed mesh as plain triangles (three corners each).
struct TTriangles {
  std::string Name;
  std::vector<TVector3d> Corners;
};

// The meshes of the test, each built once.
const std::vector<TTriangles>& Meshes() {
  static const std::vector<TTriangles> meshes = [] {
    std::vector<TTriangles> all;
    TDesigner3D ds;
    TSphere3D* sphere = TSphere3D::CreateOwned(ds.Model());
    sphere->SetRadius(40);
    sphere->Build();
    all.push_back({"sphere", test::MeshCorners(sphere)});
    // A torus: the rotation of a circle about the axis.
    T2DRotationBody* torus = T2DRotationBody::CreateOwned(ds.Model());
    torus->Contour2D().AddCircle(-40, 30, 14);
    torus->Build();
    all.push_back({"torus", test::MeshCorners(torus)});
    // A plate with rounded corners and two round holes.
    TExtrusionBody* plate = TExtrusionBody::CreateOwned(ds.Model());
    plate->Contour()->AddRoundRect(0, 0, 90, 55, 12);
    plate->Contour()->AddCircle(28, 27, 9);
    plate->Contour()->AddCircle(63, 30, 6.5);
    plate->SetThickness(21);
    plate->Build();
    all.push_back({"plate", test::MeshCorners(plate)});
    for (const char* name : {"blob.obj", "knot.obj", "star.obj"})
      all.push_back({name, test::ReadMeshFile(std::string(ORV_FIXTURES_DIR) + "/mesh/" + name)});
    return all;
  }();
  return meshes;
}

TSolidBody* Tool(TDesigner3D& ds, TMeshTool tool, const TVector3d& lo, const TVector3d& hi) {
  TSolidBody* body = TSolidBody::CreateOwned(ds.Model());
  test::AddMeshTool(body, tool, lo, hi);
  return body;
}

struct TOutcome {
  double Volume = 0;
  bool Marked = true; // the operator's own check
  std::string Fault;  // the test's check
};

TOutcome Operate(TCSGFunction func, const std::vector<TVector3d>& mesh, TMeshTool tool, double e) {
  TDesigner3D ds;
  TSolidBody* a = BodyOfCorners(ds.Model(), mesh);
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
  out.Fault = ClosedSurfaceFault({a, b}, 1e-9 * e);
  out.Volume = MeshVolume(a) + MeshVolume(b);
  return out;
}

TEST(CSGAtEveryScale, ResultsAreClosedAndVolumesAddUp) {
  for (const TTriangles& m : Meshes()) {
    ASSERT_GT(m.Corners.size(), 0u) << m.Name;
    for (double e : {1.0, 20.0, 500.0, 5000.0}) {
      const std::vector<TVector3d> mesh = test::ScaledCorners(m.Corners, e);
      const std::string where = m.Name + " at " + std::to_string(e);
      double va, vt[3];
      {
        TDesigner3D ds;
        TSolidBody* a = BodyOfCorners(ds.Model(), mesh);
        ASSERT_EQ(ClosedSurfaceFault({a}, CSGToleranceForExtent(e)), "") << where;
        va = MeshVolume(a);
        ASSERT_GT(va, 0) << where;
        TVector3d lo, hi;
        a->CalculateGabarits(lo, hi, IdentityMatrix);
        for (TMeshTool t : {test::mtBox, test::mtThroughCylinder, test::mtBlindCylinder})
          vt[t] = MeshVolume(Tool(ds, t, lo, hi));
      }
      for (TMeshTool t : {test::mtBox, test::mtThroughCylinder, test::mtBlindCylinder}) {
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
        if (t == test::mtThroughCylinder) {
          const TOutcome uni = Operate(csgfUnion, mesh, t, e);
          EXPECT_EQ(uni.Fault, "") << what << " plus";
          EXPECT_TRUE(uni.Marked) << what;
          EXPECT_NEAR(uni.Volume + inter.Volume, va + vt[t], 1e-6 * (va + vt[t])) << what;
        }
      }
    }
  }
}

// A corner of the mesh reaches just beyond a face of the tool (by 2.2
// times the tolerance): the pieces cut off around it are thinner than the
// classification's probe offset, yet they go with the side they lie on.
TEST(CSGAtEveryScale, ACornerJustBeyondAFace) {
  for (double e : {1.0, 500.0}) {
    const double k = e / 500, dip = 2.2 * CSGToleranceForExtent(e);
    std::string where = "at " + std::to_string(e);
    // A square pyramid, its apex pointing down onto the top face of a slab.
    const auto pyramid = [&](TDesigner3D& ds) {
      TSolidBody* p = TSolidBody::CreateOwned(ds.Model());
      TTriangleList* l = TTriangleList::Create(p, nullptr);
      const TVector3d apex{3 * k, 7 * k, 0}, a{-40 * k, -50 * k, 3 * k}, b{60 * k, -45 * k, 3.3 * k},
          c{55 * k, 70 * k, 2.9 * k}, d{-45 * k, 60 * k, 3.1 * k};
      test::AddTri(l, apex, b, a);
      test::AddTri(l, apex, c, b);
      test::AddTri(l, apex, d, c);
      test::AddTri(l, apex, a, d);
      test::AddTri(l, a, b, c);
      test::AddTri(l, a, c, d);
      return p;
    };
    const auto slab = [&](TDesigner3D& ds) {
      TSolidBody* s = TSolidBody::CreateOwned(ds.Model());
      AddBox(s, {-200 * k, -200 * k, -100 * k}, {200 * k, 200 * k, dip});
      return s;
    };
    double v[3], va = 0, vb = 0;
    for (TCSGFunction f : {csgfSubstraction, csgfUnion, csgfIntersection}) {
      TDesigner3D ds;
      TSolidBody* a = pyramid(ds);
      TSolidBody* b = slab(ds);
      va = MeshVolume(a);
      vb = MeshVolume(b);
      TCSGOperator op;
      op.SetCSGFunction(f);
      op.Operand1().AddMesh(a);
      op.Operand2().AddMesh(b);
      op.Apply();
      EXPECT_TRUE(op.ResultClosed()) << where << " function " << f;
      EXPECT_EQ(ClosedSurfaceFault({a, b}, 1e-9 * e), "") << where << " function " << f;
      v[f] = MeshVolume(a) + MeshVolume(b);
    }
    EXPECT_NEAR(v[csgfSubstraction] + v[csgfIntersection], va, 1e-9 * va) << where;
    EXPECT_NEAR(v[csgfUnion] + v[csgfIntersection], va + vb, 1e-9 * (va + vb)) << where;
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
