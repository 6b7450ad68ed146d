// Boolean operations on closed meshes at random scales (0.05 to 20,000
// across), turns, positions and tool placements: every result closed with
// the very same corners on both sides of each seam, and the volumes adding
// up. ORV_CSG_STRESS=<cases> and ORV_CSG_SEED=<seed> run longer series,
// ORV_CSG_CASE=<n> the case n of a series alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CSGTestSupport.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/CSG_Operations.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.h"
#include "platform/Random.h"

namespace orv {
namespace {

struct TNamedMesh {
  std::string Name;
  std::vector<TVector3d> Corners;
};

const std::vector<TNamedMesh>& StressMeshes() {
  static const std::vector<TNamedMesh> meshes = [] {
    std::vector<TNamedMesh> all;
    TDesigner3D ds;
    TSphere3D* sphere = TSphere3D::CreateOwned(ds.Model());
    sphere->SetRadius(40);
    sphere->Build();
    all.push_back({"sphere", test::MeshCorners(sphere)});
    T2DRotationBody* torus = T2DRotationBody::CreateOwned(ds.Model());
    torus->Contour2D().AddCircle(-40, 30, 14);
    torus->Build();
    all.push_back({"torus", test::MeshCorners(torus)});
    TExtrusionBody* plate = TExtrusionBody::CreateOwned(ds.Model());
    plate->Contour()->AddRoundRect(0, 0, 90, 55, 12);
    plate->Contour()->AddCircle(28, 27, 9);
    plate->SetThickness(21);
    plate->Build();
    all.push_back({"plate", test::MeshCorners(plate)});
    for (const char* name : {"blob.obj", "knot.obj", "star.obj"})
      all.push_back({name, test::ReadMeshFile(std::string(ORV_FIXTURES_DIR) + "/mesh/" + name)});
    return all;
  }();
  return meshes;
}

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}

// One random case: a mesh scaled to E across, turned by three angles about
// its centre and moved to Centre; the volumes are measured about Centre.
struct TStressCase {
  const TNamedMesh* Mesh;
  double E;
  TVector3d Centre;
  std::vector<TVector3d> Corners;
  std::string Where;

  TStressCase(TRandomGenerator& rnd, int n) {
    const auto& meshes = StressMeshes();
    Mesh = &meshes[static_cast<size_t>(rnd.Random(static_cast<int32_t>(meshes.size())))];
    E = 0.05 * std::pow(10.0, rnd.RandomFloat() * std::log10(20000 / 0.05));
    double ang[3];
    for (double& a : ang)
      a = rnd.RandomFloat() * 2 * M_PI;
    for (int k = 0; k < 3; ++k)
      Centre[k] = (rnd.RandomFloat() - 0.5) * 3 * E;
    Corners = test::ScaledCorners(Mesh->Corners, E);
    for (TVector3d& p : Corners) {
      for (int ax = 0; ax < 3; ++ax) {
        const double c = std::cos(ang[ax]), s = std::sin(ang[ax]);
        const int i = (ax + 1) % 3, j = (ax + 2) % 3;
        const double a = p[i], b = p[j];
        p[i] = c * a - s * b;
        p[j] = s * a + c * b;
      }
      p = p + Centre;
    }
    Where = Mesh->Name + " #" + std::to_string(n) + " at " + std::to_string(E);
  }
  // A weld far below the operation's tolerance: the seams must close with
  // the very same corners.
  double ExactWeld() const { return 1e-9 * E; }
  double Volume(const std::vector<TTriMesh*>& meshes) const {
    double v = 0;
    for (const TTriMesh* m : meshes)
      v += test::MeshVolumeAbout(m, Centre);
    return v;
  }
};

// A box over a corner of the mesh or a 32-sided cylinder into it, placed by
// five random shares.
TSolidBody* RandomTool(T3DObjectList* owner, bool box, const double rel[5], const TVector3d& lo, const TVector3d& hi) {
  TSolidBody* b = TSolidBody::CreateOwned(owner);
  const TVector3d size = hi - lo;
  if (box) {
    const TVector3d c{lo.x + (0.2 + 0.6 * rel[0]) * size.x, lo.y + (0.2 + 0.6 * rel[1]) * size.y,
                      lo.z + (0.2 + 0.6 * rel[2]) * size.z};
    test::AddBox(b, lo - size * 0.1, c);
  } else {
    const double r = (0.05 + 0.2 * rel[3]) * std::min(size.x, size.y);
    test::AddCylinder(b, lo.x + (0.3 + 0.4 * rel[0]) * size.x, lo.y + (0.3 + 0.4 * rel[1]) * size.y, r,
                      lo.z - 0.1 * size.z, lo.z + (0.3 + 0.8 * rel[4]) * size.z, 32);
  }
  return b;
}

TEST(CSGStress, RandomScalesTurnsAndTools) {
  const int count = EnvInt("ORV_CSG_STRESS", 200);
  TRandomGenerator rnd(static_cast<uint32_t>(EnvInt("ORV_CSG_SEED", 5)));
  for (int n = 0; n < count; ++n) {
    const TStressCase c(rnd, n);
    const bool box = rnd.Random(2) == 0;
    double rel[5];
    for (double& r : rel)
      r = rnd.RandomFloat();
    if (EnvInt("ORV_CSG_CASE", n) != n) continue;
    double va = 0, vt = 0, v[3] = {0, 0, 0};
    for (TCSGFunction f : {csgfSubstraction, csgfUnion, csgfIntersection}) {
      TDesigner3D ds;
      TSolidBody* a = test::BodyOfCorners(ds.Model(), c.Corners);
      TVector3d lo, hi;
      a->CalculateGabarits(lo, hi, IdentityMatrix);
      TSolidBody* b = RandomTool(ds.Model(), box, rel, lo, hi);
      va = c.Volume({a});
      vt = c.Volume({b});
      TCSGOperator op;
      op.SetCSGFunction(f);
      op.Operand1().AddMesh(a);
      op.Operand2().AddMesh(b);
      op.Apply();
      const std::string what = c.Where + (box ? " box" : " cylinder") + " function " + std::to_string(f);
      EXPECT_TRUE(op.ResultClosed()) << what;
      EXPECT_EQ(test::ClosedSurfaceFault({a, b}, c.ExactWeld()), "") << what;
      v[f] = c.Volume({a, b});
    }
    EXPECT_NEAR(v[csgfSubstraction] + v[csgfIntersection], va, 1e-6 * va) << c.Where;
    EXPECT_NEAR(v[csgfUnion] + v[csgfIntersection], va + vt, 1e-6 * (va + vt)) << c.Where;
  }
}

// Two or three tools crossing each other inside the mesh (cylinders and a
// box across the whole mesh), subtracted and intersected by one model node.
// A result the node cannot close must at least be marked.
TEST(CSGStress, CrossingToolsOfOneNode) {
  const int count = EnvInt("ORV_CSG_STRESS", 40);
  TRandomGenerator rnd(static_cast<uint32_t>(EnvInt("ORV_CSG_SEED", 20261229)));
  for (int n = 0; n < count; ++n) {
    const TStressCase c(rnd, n);
    const int tools = 2 + rnd.Random(2);
    std::vector<double> rel;
    for (int k = 0; k < tools * 4; ++k)
      rel.push_back(rnd.RandomFloat());
    if (EnvInt("ORV_CSG_CASE", n) != n) continue;
    double va = 0, v[3] = {0, 0, 0};
    for (TCSGFunction f : {csgfSubstraction, csgfIntersection}) {
      TDesigner3D ds;
      auto* node = TCSGOperation::CreateOwned(ds.Model());
      node->SetCSGFunction(f);
      TSolidBody* a = test::BodyOfCorners(node, c.Corners);
      va = c.Volume({a});
      TVector3d lo, hi;
      a->CalculateGabarits(lo, hi, IdentityMatrix);
      const TVector3d size = hi - lo;
      std::vector<TTriMesh*> all{a};
      for (int k = 0; k < tools; ++k) {
        TSolidBody* b = TSolidBody::CreateOwned(node);
        const double* r = &rel[static_cast<size_t>(k * 4)];
        const double cx = lo.x + (0.35 + 0.3 * r[0]) * size.x, cy = lo.y + (0.35 + 0.3 * r[1]) * size.y;
        if (k == 1)
          test::AddBox(b, {cx - 0.1 * size.x, lo.y - 0.1 * size.y, lo.z + (0.3 + 0.2 * r[2]) * size.z},
                       {cx + 0.1 * size.x, hi.y + 0.1 * size.y, lo.z + (0.55 + 0.2 * r[3]) * size.z});
        else
          test::AddCylinder(b, cx, cy, (0.05 + 0.15 * r[2]) * std::min(size.x, size.y), lo.z - 0.1 * size.z,
                            lo.z + (0.4 + 0.7 * r[3]) * size.z, 32);
        all.push_back(b);
      }
      node->Build();
      const std::string what = c.Where + " function " + std::to_string(f);
      const std::string fault = test::ClosedSurfaceFault(all, c.ExactWeld());
      EXPECT_EQ(fault, "") << what;
      EXPECT_EQ(fault.empty(), node->ResultClosed()) << what;
      v[f] = c.Volume(all);
    }
    EXPECT_NEAR(v[csgfSubstraction] + v[csgfIntersection], va, 1e-6 * va) << c.Where;
  }
}

} // namespace
} // namespace orv
