// Drilling the holes of a five-drawer cabinet: 25 panels, 120 fasteners and
// 400 holes (drawer corner screws, runner screws with optional holes,
// carcass connectors, shelf-support rows and back-panel screws).
//
// Ours: THoleDrilling (AddBodies, AddFasteners, DrillHoles), then
// RemoveOptionalHoles on every fastener inside one update bracket of the
// model (as a builder does); bodies whose cached boxes the hole segments
// miss are rejected before any of their triangles is tested.
// Baseline: the same casts (entry, exit, re-entry, with the same set-backs
// and search lengths) against every triangle of every body, without any
// rejection; optional holes are tried against all bodies together, as ours
// tries them against the whole model.
// Both sides must find the same number of drilled holes and keep the same
// number of holes; the model is rebuilt outside the timing.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "furniture/Fasteners.h"
#include "furniture/HoleDrilling.h"
#include "kernel/Kernel3D.h"
#include "view3d/Startup.h"

using namespace orv;

namespace {

TSolidBody* AddBox(T3DObjectList* owner, const TVector3d& min, const TVector3d& max) {
  TSolidBody* body = TSolidBody::CreateOwned(owner);
  auto corner = [&](int i) { return TVector3d{i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z}; };
  static constexpr int Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                      {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : Faces)
    for (const auto& tri : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
      T3DTriangle* t = body->AddTriangle();
      t->Vertex1 = corner(tri[0]);
      t->Vertex2 = corner(tri[1]);
      t->Vertex3 = corner(tri[2]);
      t->CalcNormal();
    }
  body->SizeChanged();
  return body;
}

THole* AddHole(TFastener* f, const TVector3d& pos, const TVector3d& dir, double depth, THoleDrillMode mode,
               bool optional = false) {
  THole* hole = f->AddHole();
  hole->SetPosition(pos);
  hole->SetDirection(dir);
  hole->SetRadius(2.5);
  hole->SetDepth(depth);
  hole->SetDrillMode(mode);
  hole->SetOptional(optional);
  return hole;
}

TFastener* NewFastener(TModel3D* model) {
  return TFastener::CreateOwned(model);
}

void Finish(TFastener* f) {
  f->ReCalcGabarits();
  f->SizeChanged();
}

// The cabinet: 600 wide, 500 deep, 800 high, 16 mm panels.
void BuildCabinet(TModel3D* model) {
  AddBox(model, {0, 0, 0}, {16, 484, 800});     // left side
  AddBox(model, {584, 0, 0}, {600, 484, 800});  // right side
  AddBox(model, {16, 0, 0}, {584, 484, 16});    // bottom
  AddBox(model, {16, 0, 784}, {584, 484, 800}); // top
  AddBox(model, {16, 484, 0}, {584, 500, 800}); // back
  for (int i = 0; i < 5; ++i) {
    const double z0 = 30 + i * 150;
    AddBox(model, {30, 20, z0}, {570, 36, z0 + 140});   // front
    AddBox(model, {30, 454, z0}, {570, 470, z0 + 140}); // back
    AddBox(model, {30, 36, z0}, {46, 454, z0 + 140});   // left side
    AddBox(model, {554, 36, z0}, {570, 454, z0 + 140}); // right side
  }
  for (int i = 0; i < 5; ++i) {
    const double z0 = 30 + i * 150;
    // Corner screws: through the front or back, blind into the side's end.
    for (double x : {38.0, 562.0})
      for (double z : {z0 + 35, z0 + 105}) {
        TFastener* front = NewFastener(model);
        AddHole(front, {x, 20, z}, {0, 1, 0}, 16, hdmThrough);
        AddHole(front, {x, 36, z}, {0, 1, 0}, 30, hdmBlind);
        Finish(front);
        TFastener* back = NewFastener(model);
        AddHole(back, {x, 470, z}, {0, -1, 0}, 16, hdmThrough);
        AddHole(back, {x, 454, z}, {0, -1, 0}, 30, hdmBlind);
        Finish(back);
      }
    // Runner screws into the carcass sides; the last two holes of each
    // runner are optional and lie beyond the sides.
    for (int side = 0; side < 2; ++side) {
      TFastener* runner = NewFastener(model);
      const double x = side ? 584 : 16;
      const TVector3d dir{side ? 1.0 : -1.0, 0, 0};
      for (double y : {50.0, 250.0})
        AddHole(runner, {x, y, z0 + 70}, dir, 12, hdmAutomatic);
      for (double y : {600.0, 700.0})
        AddHole(runner, {x, y, z0 + 70}, dir, 12, hdmAutomatic, true);
      Finish(runner);
    }
  }
  // Carcass connectors: through the side, blind into the bottom or top.
  for (int side = 0; side < 2; ++side)
    for (double z : {8.0, 792.0})
      for (double y : {50.0, 180.0, 320.0, 450.0}) {
        TFastener* f = NewFastener(model);
        const double sign = side ? -1 : 1;
        AddHole(f, {side ? 600.0 : 0.0, y, z}, {sign, 0, 0}, 16, hdmThrough);
        AddHole(f, {side ? 584.0 : 16.0, y, z}, {sign, 0, 0}, 40, hdmBlind);
        Finish(f);
      }
  // Shelf-support rows of 12 optional holes on the inner faces of the sides;
  // the upper rows run past the top.
  for (int row = 0; row < 14; ++row) {
    TFastener* f = NewFastener(model);
    const int side = row % 2;
    const double y = 37 + 64 * (row / 2);
    const double zStart = 100 + 60 * (row / 2);
    for (int k = 0; k < 12; ++k)
      AddHole(f, {side ? 584.0 : 16.0, y, zStart + 32 * k}, {side ? 1.0 : -1.0, 0, 0}, 12, hdmBlind, true);
    Finish(f);
  }
  // Back-panel screws: through the back into the end of the bottom or top.
  for (int k = 0; k < 20; ++k)
    for (double z : {8.0, 792.0}) {
      TFastener* f = NewFastener(model);
      AddHole(f, {30 + 27.0 * k, 500, z}, {0, -1, 0}, 16, hdmThrough);
      AddHole(f, {30 + 27.0 * k, 484, z}, {0, -1, 0}, 20, hdmAutomatic);
      Finish(f);
    }
}

struct TCounts {
  int Drilled = 0;
  int Kept = 0;
};

TCounts DrillOrv(TModel3D* model) {
  THoleDrilling drilling;
  drilling.AddBodies(model);
  drilling.AddFasteners(model);
  drilling.DrillHoles();
  TCounts counts;
  for (const auto& body : drilling.Bodies())
    counts.Drilled += body->Holes().Count();
  // As a builder does: the model takes the new sizes once at the end.
  TUpdateBracket bracket(model);
  for (const auto& info : drilling.Fasteners()) {
    info->Fastener()->RemoveOptionalHoles();
    counts.Kept += info->Fastener()->HoleCount();
  }
  bracket.Close();
  return counts;
}

// ---- The baseline: every triangle of every body, no rejection ----

// The nearest hit among the bodies' triangles (global coordinates; the
// bodies stand untransformed in the model); -1 for none.
double BruteCast(const std::vector<TSolidBody*>& bodies, const TVector3d& pos, const TVector3d& dir, double length,
                 bool backFaces) {
  TRayInfo ray;
  ray.SetPosition(pos);
  ray.SetDirection(dir);
  ray.SetDistance(length);
  ray.SetIntersectBackFaces(backFaces);
  ray.Start();
  for (TSolidBody* body : bodies)
    for (int32_t l = 0; l < body->TriListsCount(); ++l) {
      const TTriangleList* list = body->GetTriList(l);
      for (int32_t i = 0; i < list->Count(); ++i)
        ray.Intersect(list->Triangles(i));
    }
  return ray.Intersected() ? ray.Distance() : -1;
}

// The same steps as DrillHole; true when the hole drills the bodies.
bool BruteDrill(const std::vector<TSolidBody*>& bodies, TFastener* f, THole* hole) {
  const TVector3d dir = f->NObjectToGlobal(hole->Direction());
  const TVector3d start = f->ObjectToGlobal(hole->Position()) - dir * 0.1;
  const double entry = BruteCast(bodies, start, dir, hole->Depth(), false);
  if (entry < 0) return false;
  const TVector3d entryPos = start + dir * entry;
  const double e = entry - 0.1;
  const double depth = hole->DrillMode() == hdmThrough ? 158.75 : hole->Depth() - e;
  const TVector3d inside = entryPos + dir * 0.1;
  const double x = BruteCast(bodies, inside, dir, depth, true);
  if (x < 0) return hole->DrillMode() != hdmThrough;
  if (hole->DrillMode() != hdmBlind) {
    if (hole->DrillMode() == hdmThrough) hole->SetDepth(e + x + 0.1);
    return true;
  }
  const double l = depth - x;
  const TVector3d back = inside + dir * x - dir * 0.1;
  const double r = BruteCast(bodies, back, dir, l, false);
  if (r < 0) return false;
  return BruteCast(bodies, back + dir * (r + 0.1), dir, l - 0.1 - r, true) < 0;
}

TCounts DrillBrute(TModel3D* model) {
  std::vector<TSolidBody*> bodies;
  std::vector<TFastener*> fasteners;
  for (TObject3D* obj : model->ObjList()) {
    if (auto* f = dynamic_cast<TFastener*>(obj))
      fasteners.push_back(f);
    else if (auto* b = dynamic_cast<TSolidBody*>(obj))
      bodies.push_back(b);
  }
  TCounts counts;
  for (TSolidBody* body : bodies) {
    const std::vector<TSolidBody*> one{body};
    for (TFastener* f : fasteners)
      for (const auto& hole : f->Holes())
        if (BruteDrill(one, f, hole.get())) ++counts.Drilled;
  }
  for (TFastener* f : fasteners) {
    for (const auto& hole : f->Holes())
      if (!hole->Optional() || BruteDrill(bodies, f, hole.get())) ++counts.Kept;
  }
  return counts;
}

TCounts Expected() {
  TDesigner3D ds;
  BuildCabinet(ds.Model());
  const TCounts orv = DrillOrv(ds.Model());
  TDesigner3D ds2;
  BuildCabinet(ds2.Model());
  const TCounts brute = DrillBrute(ds2.Model());
  if (orv.Drilled != brute.Drilled || orv.Kept != brute.Kept) {
    std::fprintf(stderr, "results differ: drilled %d / %d, kept %d / %d\n", orv.Drilled, brute.Drilled, orv.Kept,
                 brute.Kept);
    std::abort();
  }
  return orv;
}

template <TCounts (*Drill)(TModel3D*)> void RunCase(benchmark::State& state) {
  StartUp();
  static const TCounts expected = Expected();
  TDesigner3D ds;
  TCounts counts;
  for (auto _ : state) {
    state.PauseTiming();
    ds.Model()->Clear();
    BuildCabinet(ds.Model());
    state.ResumeTiming();
    counts = Drill(ds.Model());
    benchmark::DoNotOptimize(counts);
  }
  state.counters["drilled"] = counts.Drilled;
  state.counters["kept"] = counts.Kept;
  if (counts.Drilled != expected.Drilled) state.SkipWithError("wrong result");
}

void BM_DrawerCabinet_Orv(benchmark::State& state) {
  RunCase<DrillOrv>(state);
}
void BM_DrawerCabinet_BruteForce(benchmark::State& state) {
  RunCase<DrillBrute>(state);
}

} // namespace

BENCHMARK(BM_DrawerCabinet_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawerCabinet_BruteForce)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
