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
//
// The mesh cases (BM_Mesh_*/<mesh>/<E>/<tool>): closed meshes (the mesh
// files of the tests, tests/fixtures/mesh, and the kernel's sphere) scaled
// so that their largest side is E (20 or 500), minus a box cutting off a
// corner through the whole mesh (tool 0) or a 32-sided cylinder drilled
// through it (tool 1). Ours: a TCSGOperation of the mesh and the tool; our
// result must be closed and its volume within 1e-6 of CGAL's (computed
// once before the timing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../tests/kernel/CSGTestSupport.h"
#include "kernel/BodyOnTrajectory.h"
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

// ---- Meshes ----

const char* const MeshNames[] = {"sphere", "blob.obj", "knot.obj", "star.obj"};

// The corners of mesh i at the size E, and its tool.
struct TMeshCase {
  std::vector<TVector3d> Mesh;
  test::TMeshTool Tool;
};

TMeshCase MeshCase(int mesh, double e, int tool) {
  static std::vector<std::vector<TVector3d>> cache;
  if (cache.empty()) {
    TDesigner3D ds;
    TSphere3D* sphere = TSphere3D::CreateOwned(ds.Model());
    sphere->SetRadius(40);
    sphere->Build();
    cache.push_back(test::MeshCorners(sphere));
    // This file's path is relative to the build folder, the parent of the
    // program's folder, unless the compiler was given an absolute one.
    std::filesystem::path source(__FILE__);
    if (source.is_relative()) {
      std::error_code ec;
      source = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / source;
    }
    const std::filesystem::path folder = source.parent_path() / ".." / "tests" / "fixtures" / "mesh";
    for (int i = 1; i < 4; ++i)
      cache.push_back(test::ReadMeshFile((folder / MeshNames[i]).lexically_normal().string()));
  }
  // Corners snapped to a grid of 1e-9 of the size and triangles that lose a
  // side dropped: the sphere's poles are made of points 1e-15 apart, which
  // corefinement does not take.
  std::vector<TVector3d> corners = test::ScaledCorners(cache[static_cast<size_t>(mesh)], e), clean;
  const double grid = 1e-9 * e;
  for (TVector3d& p : corners)
    p = {std::round(p.x / grid) * grid, std::round(p.y / grid) * grid, std::round(p.z / grid) * grid};
  for (size_t i = 0; i + 2 < corners.size(); i += 3) {
    const TVector3d &a = corners[i], &b = corners[i + 1], &c = corners[i + 2];
    const auto same = [](const TVector3d& p, const TVector3d& q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
    if (same(a, b) || same(b, c) || same(c, a)) continue;
    clean.insert(clean.end(), {a, b, c});
  }
  return {clean, static_cast<test::TMeshTool>(tool)};
}

// The mesh and its tool as the two children of an operation.
struct TOrvMeshCase {
  TDesigner3D DS;
  TCSGOperation* Op = nullptr;
  std::vector<TSolidBody*> Bodies;
  std::vector<std::unique_ptr<TTriangleList>> Saved;

  explicit TOrvMeshCase(const TMeshCase& c) {
    Op = TCSGOperation::CreateOwned(DS.Model());
    TSolidBody* mesh = test::BodyOfCorners(Op, c.Mesh);
    TVector3d lo, hi;
    mesh->CalculateGabarits(lo, hi, IdentityMatrix);
    TSolidBody* tool = TSolidBody::CreateOwned(Op);
    test::AddMeshTool(tool, c.Tool, lo, hi);
    Bodies = {mesh, tool};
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

// The volume of CGAL's result of the case (NaN without CGAL).
double PeerMeshVolume(const TMeshCase& c);

void BM_Mesh_Orv(benchmark::State& state) {
  const double e = static_cast<double>(state.range(1));
  const TMeshCase c = MeshCase(static_cast<int>(state.range(0)), e, static_cast<int>(state.range(2)));
  if (c.Mesh.empty()) {
    state.SkipWithError("the mesh file cannot be read");
    return;
  }
  TOrvMeshCase run(c);
  run.Op->Build();
  const double volume = test::MeshesVolume(run.Meshes());
  const std::string fault = test::ClosedSurfaceFault(run.Meshes(), CSGToleranceForExtent(e));
  const double peer = PeerMeshVolume(c);
  if (!fault.empty() || !run.Op->ResultClosed()) {
    std::fprintf(stderr, "mesh case is not closed: %s\n", fault.c_str());
    state.SkipWithError("the result is not closed");
    return;
  }
  if (std::isfinite(peer) && std::fabs(volume - peer) > 1e-6 * std::fabs(peer)) {
    state.SkipWithError(("volume " + std::to_string(volume) + ", CGAL's " + std::to_string(peer)).c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    run.Restore();
    state.ResumeTiming();
    run.Op->Build();
  }
  state.counters["volume"] = volume;
  state.counters["triangles"] = static_cast<double>(run.Bodies[0]->TriCount() + run.Bodies[1]->TriCount());
  state.counters["input"] = static_cast<double>(c.Mesh.size() / 3);
}

void MeshArguments(benchmark::internal::Benchmark* b) {
  for (int mesh = 0; mesh < 4; ++mesh)
    for (int e : {20, 500})
      for (int tool = 0; tool < 2; ++tool)
        b->Args({mesh, e, tool});
}
BENCHMARK(BM_Mesh_Orv)->Apply(MeshArguments)->Unit(benchmark::kMillisecond);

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

// The mesh and its tool as CGAL meshes.
void PeerMeshes(const TMeshCase& c, TMesh& mesh, TMesh& tool) {
  TDesigner3D ds;
  TSolidBody* a = test::BodyOfCorners(ds.Model(), c.Mesh);
  TVector3d lo, hi;
  a->CalculateGabarits(lo, hi, IdentityMatrix);
  TSolidBody* b = TSolidBody::CreateOwned(ds.Model());
  test::AddMeshTool(b, c.Tool, lo, hi);
  mesh = ToCGAL({a});
  tool = ToCGAL({b});
}

double PeerMeshVolume(const TMeshCase& c) {
  TMesh a, b, out;
  PeerMeshes(c, a, b);
  try {
    if (!PMP::corefine_and_compute_difference(a, b, out)) return std::nan("");
  } catch (const std::exception&) {
    return std::nan("");
  }
  return CGAL::to_double(PMP::volume(out));
}

void BM_Mesh_CGAL(benchmark::State& state) {
  const TMeshCase c =
      MeshCase(static_cast<int>(state.range(0)), static_cast<double>(state.range(1)), static_cast<int>(state.range(2)));
  if (c.Mesh.empty()) {
    state.SkipWithError("the mesh file cannot be read");
    return;
  }
  TMesh base, tool;
  PeerMeshes(c, base, tool);
  double volume = 0;
  bool closed = true;
  size_t faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TMesh a = base, b = tool, out;
    state.ResumeTiming();
    bool done = false;
    try {
      done = PMP::corefine_and_compute_difference(a, b, out);
    } catch (const std::exception& err) {
      state.SkipWithError(err.what());
      return;
    }
    if (!done) {
      state.SkipWithError("corefinement failed");
      return;
    }
    state.PauseTiming();
    volume = CGAL::to_double(PMP::volume(out));
    closed = CGAL::is_closed(out);
    faces = out.number_of_faces();
    state.ResumeTiming();
  }
  if (!closed) state.SkipWithError("CGAL's result is not closed");
  state.counters["volume"] = volume;
  state.counters["triangles"] = static_cast<double>(faces);
}
BENCHMARK(BM_Mesh_CGAL)->Apply(MeshArguments)->Unit(benchmark::kMillisecond);

#else

double PeerMeshVolume(const TMeshCase&) {
  return std::nan("");
}

#endif

} // namespace

BENCHMARK_MAIN();
