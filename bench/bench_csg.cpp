// Boolean operations on a cabinet side, ours against CGAL's corefinement in
// the same run: a 600 × 400 × 16 panel minus 32 blind drill holes (Ø 8,
// depth 12, 24 segments), and the panel minus two 4 × 8 grooves along its
// length. Both sides start from the same triangles; both results are
// checked for the same volume (1e-6 relative) and a closed surface.
//
// Ours: a TCSGOperation with the panel and the tools as children, built
// once per iteration (the tools do not overlap, so they form one round:
// one TCSGOperator::Apply with all tools in the second operand, edge
// processing on). The triangles are restored outside the timing.
// CGAL: Surface_mesh with Exact_predicates_inexact_constructions_kernel, all
// tools joined into one mesh and subtracted with one
// corefine_and_compute_difference call; the input copies are made outside
// the timing, since corefinement changes its inputs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "../tests/kernel/CSGTestSupport.h"
#include "kernel/CSG_Operations.h"
#include "kernel/Kernel3D.h"
#include "platform/Random.h"

#if __has_include(<CGAL/Exact_predicates_inexact_constructions_kernel.h>)
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>
#define ORV_BENCH_CGAL 1
#endif

using namespace orv;

namespace {

enum TCase { cDrills = 0, cGrooves = 1 };

// The tools of a case as boxes or cylinders, in the panel's coordinates.
void AddTools(TCase c, T3DObjectList* owner, std::vector<TSolidBody*>& tools) {
  if (c == cDrills) {
    // Two rows of 16 holes of the 32 mm system, 12 deep from the top face;
    // the drills stand 1 mm above the face.
    for (int row = 0; row < 2; ++row)
      for (int k = 0; k < 16; ++k) {
        TSolidBody* d = TSolidBody::CreateOwned(owner);
        test::AddCylinder(d, 60 + 32.0 * k, row ? 363 : 37, 4, 4, 17, 24);
        tools.push_back(d);
      }
  } else {
    for (double y : {50.0, 346.0}) {
      TSolidBody* g = TSolidBody::CreateOwned(owner);
      test::AddBox(g, {-1, y, 8}, {601, y + 4, 17});
      tools.push_back(g);
    }
  }
}

double ExpectedVolume(TCase c) {
  const double panel = 600.0 * 400 * 16;
  return c == cDrills ? panel - 32 * test::CylinderVolume(4, 12, 24) : panel - 2 * 600.0 * 4 * 8;
}

// A panel operation whose triangles can be restored between iterations.
struct TOrvCase {
  TDesigner3D DS;
  TCSGOperation* Op = nullptr;
  std::vector<TSolidBody*> Bodies; // the panel first
  std::vector<std::unique_ptr<TTriangleList>> Saved;

  explicit TOrvCase(TCase c) {
    Op = TCSGOperation::CreateOwned(DS.Model());
    TSolidBody* panel = TSolidBody::CreateOwned(Op);
    test::AddBox(panel, {0, 0, 0}, {600, 400, 16});
    Bodies.push_back(panel);
    AddTools(c, Op, Bodies);
    for (TSolidBody* b : Bodies) {
      auto copy = std::make_unique<TTriangleList>();
      copy->AddTriangles(*b->TriLists(0), IdentityMatrix);
      Saved.push_back(std::move(copy));
    }
  }
  void Restore() {
    for (size_t i = 0; i < Bodies.size(); ++i) {
      TTriangleList* l = Bodies[i]->TriLists(0);
      l->Clear();
      l->AddTriangles(*Saved[i], IdentityMatrix);
    }
  }
  std::vector<TTriMesh*> Meshes() const { return {Bodies.begin(), Bodies.end()}; }
};

void RunOrv(benchmark::State& state, TCase c) {
  GlobalRandom().SetSeed(1);
  TOrvCase run(c);
  run.Op->Build();
  const double volume = test::MeshesVolume(run.Meshes());
  const std::string fault = test::ClosedSurfaceFault(run.Meshes());
  const double expected = ExpectedVolume(c);
  if (std::fabs(volume - expected) > 1e-6 * expected) {
    state.SkipWithError(("wrong volume " + std::to_string(volume) + " of " + std::to_string(expected)).c_str());
    return;
  }
  if (!fault.empty()) {
    std::fprintf(stderr, "case %d is not closed: %s\n", static_cast<int>(c), fault.c_str());
    state.SkipWithError("the result is not closed");
    return;
  }
  int32_t triangles = 0;
  for (TTriMesh* m : run.Meshes())
    triangles += m->TriCount();
  for (auto _ : state) {
    state.PauseTiming();
    run.Restore();
    state.ResumeTiming();
    run.Op->Build();
  }
  state.counters["volume"] = volume;
  state.counters["triangles"] = triangles;
  state.counters["closed"] = fault.empty();
}

void BM_Drills_Orv(benchmark::State& state) {
  RunOrv(state, cDrills);
}
void BM_Grooves_Orv(benchmark::State& state) {
  RunOrv(state, cGrooves);
}
BENCHMARK(BM_Drills_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grooves_Orv)->Unit(benchmark::kMillisecond);

#ifdef ORV_BENCH_CGAL

using TKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using TMesh = CGAL::Surface_mesh<TKernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// The same triangles as a CGAL mesh, equal points shared.
TMesh ToCGAL(const std::vector<TSolidBody*>& bodies) {
  TMesh mesh;
  std::map<std::tuple<double, double, double>, TMesh::Vertex_index> points;
  const auto vertex = [&](const TVector3d& p) {
    auto [it, added] = points.try_emplace({p.x, p.y, p.z});
    if (added) it->second = mesh.add_vertex(TKernel::Point_3(p.x, p.y, p.z));
    return it->second;
  };
  for (const TSolidBody* b : bodies)
    for (int32_t l = 0; l < b->TriListsCount(); ++l)
      for (int32_t i = 0; i < b->TriLists(l)->Count(); ++i) {
        const T3DTriangle* t = b->TriLists(l)->Triangles(i);
        mesh.add_face(vertex(t->Vertex1), vertex(t->Vertex2), vertex(t->Vertex3));
      }
  return mesh;
}

void RunCGAL(benchmark::State& state, TCase c) {
  TDesigner3D ds;
  TSolidBody* panel = TSolidBody::CreateOwned(ds.Model());
  test::AddBox(panel, {0, 0, 0}, {600, 400, 16});
  std::vector<TSolidBody*> tools;
  AddTools(c, ds.Model(), tools);
  const TMesh base = ToCGAL({panel});
  // The tools joined into one mesh.
  TMesh joined;
  for (TSolidBody* t : tools)
    joined.join(ToCGAL({t}));
  double volume = 0;
  bool closed = true;
  size_t faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TMesh a = base, b = joined, out;
    state.ResumeTiming();
    if (!PMP::corefine_and_compute_difference(a, b, out)) {
      state.SkipWithError("corefinement failed");
      return;
    }
    state.PauseTiming();
    volume = CGAL::to_double(PMP::volume(out));
    closed = CGAL::is_closed(out);
    faces = out.number_of_faces();
    state.ResumeTiming();
  }
  const double expected = ExpectedVolume(c);
  if (std::fabs(volume - expected) > 1e-6 * expected || !closed)
    state.SkipWithError(("CGAL result differs: volume " + std::to_string(volume)).c_str());
  state.counters["volume"] = volume;
  state.counters["triangles"] = static_cast<double>(faces);
  state.counters["closed"] = closed;
}

void BM_Drills_CGAL(benchmark::State& state) {
  RunCGAL(state, cDrills);
}
void BM_Grooves_CGAL(benchmark::State& state) {
  RunCGAL(state, cGrooves);
}
BENCHMARK(BM_Drills_CGAL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grooves_CGAL)->Unit(benchmark::kMillisecond);

#endif

} // namespace

BENCHMARK_MAIN();
