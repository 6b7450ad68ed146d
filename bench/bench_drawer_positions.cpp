// Which rectangles of an assembly's views carry a position balloon
// (TDrawerListPositions::CheckNeededPositions) beside the same decision
// made with the plain searches, in the same run.
//
//   BM_DrawerPositions_Orv    CheckNeededPositions: objects found through
//                             an index per view, equal positions and equal
//                             centres grouped through hashes
//   BM_DrawerPositions_Plain  the same passes with a linear search of each
//                             object in each view, the groupings and the
//                             duplicates as nested scans (written below)
//
// Four views (front, back, top, bottom) of 3,000 cubes in a grid; every
// third cube shares its position number with two others. The views are
// drawn once; each iteration starts from the drawn lists. Both sides give
// the same balloons (checked before timing). Goal: at least 20 times
// faster.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "dimensions/DimensionsStartup.h"
#include "doc2d/Doc2DStartup.h"
#include "draw2d/Typebuf.h"
#include "drawgen/Drawings.Objects3D.Drawers.Positions.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "geometry/Geometry2D.h"
#include "kernel/Kernel3D.h"

using namespace orv;

namespace {

// Each row of faces runs counterclockwise seen from outside the cube; q reverses it, so the
// triangles run clockwise from there. The row {4, 5, 6, 7} becomes q = {7, 6, 5, 4} and gives the
// triangles 7-6-5 and 7-5-4. The edge flags are set on the shared diagonal too.
void AddCube(TTriMesh* mesh, double s) {
  const TVector3d v[8] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}, {0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s}};
  const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
  TTriangleList* list = TTriangleList::Create(mesh, static_cast<TMaterial*>(nullptr));
  for (const auto& f : faces) {
    const int q[4] = {f[3], f[2], f[1], f[0]};
    for (int t = 0; t < 2; ++t) {
      T3DTriangle* tri = list->Add();
      tri->Vertex1 = v[q[0]];
      tri->Vertex2 = v[q[t + 1]];
      tri->Vertex3 = v[q[t + 2]];
      tri->Edge12 = tri->Edge23 = tri->Edge31 = true;
    }
  }
}

// Used both for drawing the views and for the positions list, so the rectangles and the decision
// about them rest on the same settings.
TOvModelViewParams Params() {
  TOvModelViewParams p;
  p.ViewStyle = 1;
  p.MakeObjectsBlocks = false;
  p.OptimizeLines = false;
  p.ShowGabaritSizes = false;
  p.PositionsEnabled = true;
  p.PositionsForDetails = true;
  p.PositionsForAsm = true;
  p.PositionsDeleteDuplicates = true;
  return p;
}

struct TScene {
  TDesigner3D Ds;
  std::vector<std::unique_ptr<TObjViewDrawer>> Views;
  // The rectangles of each view as first drawn, in view order. The passes take entries out of the
  // live lists, so this copy is what Reset and Balloons work from; its pointers must outlive such
  // an erase.
  std::vector<std::vector<TObjectViewRect*>> Drawn;

  explicit TScene(int n) {
    StartUpDoc2D();
    StartUpDimensions();
    Gpr().Reset();
    if (!Gpr().WydBufer) InitTypebuf();
    Gpr().NeRisovat = true;
    Gpr().TekMstb = 1;
    Gpr().ParRazRis.VysTxt = 2.5;
    for (int i = 0; i < n; ++i) {
      TTriMesh* m = TTriMesh::CreateOwned(Ds.Model());
      // Sizes run from 10 to 16, below the grid steps of 30 and 20, so no cubes touch. Cubes 420
      // apart agree in x, z and size (420 divides by 60, 5 and 7), so a view along y gives them
      // one centre and the equal-centre pass has work.
      AddCube(m, 10 + i % 7);
      m->SetPosition({double(i % 60) * 30, double(i / 60) * 30, double(i % 5) * 20});
      // Cubes 0, 3 and 6 get S0, cubes 9, 12 and 15 get S1; the others have a number of their own,
      // such as P1. With 3,000 cubes the last shared number, S333, falls to cube 2997 alone.
      m->SetArtPos(i % 3 == 0 ? "S" + std::to_string(i / 9) : "P" + std::to_string(i));
    }
    TList3D objects;
    for (int32_t i = 0; i < Ds.Model()->Count(); ++i)
      objects.Add(Ds.Model()->Objects(i));
    for (TAssemblyViewType k : {avFront, avBack, avTop, avBottom}) {
      Views.push_back(std::make_unique<TObjViewDrawer>(k));
      Views.back()->SetParams(Params());
      Views.back()->Draw(&Ds, objects);
      Drawn.emplace_back(Views.back()->RectList().begin(), Views.back()->RectList().end());
    }
  }
  // Back to the lists as drawn.
  void Reset() {
    // Walking the restored list also clears rectangles that an earlier pass had taken out.
    // KoefRect is left as it is, since PlainCheck has it calculated again first.
    for (size_t k = 0; k < Views.size(); ++k) {
      TRectList& list = Views[k]->RectList();
      list.assign(Drawn[k].begin(), Drawn[k].end());
      for (TObjectViewRect* r : list) {
        r->DrawSPC = false;
        r->Calculated = false;
        r->ViewBrothers.clear();
      }
    }
  }
  // The drawers stay owned by Views. They go in by the same order, so Item(k) of the list is
  // Views[k].
  void Fill(TDrawerListPositions& list) {
    for (auto& v : Views)
      list.Add(v.get());
    list.SetParams(Params());
  }
  // Reads the drawn lists, not the live ones, so a rectangle erased as a duplicate still counts if
  // its DrawSPC is set. Results of two runs compare by pointer, as both work on the same
  // rectangles.
  std::vector<std::pair<int32_t, TObjectViewRect*>> Balloons() const {
    std::vector<std::pair<int32_t, TObjectViewRect*>> out;
    for (size_t k = 0; k < Views.size(); ++k)
      for (TObjectViewRect* r : Drawn[k])
        if (r->DrawSPC) out.emplace_back(int32_t(k), r);
    return out;
  }
};

// ---- the plain searches ----

bool Removable(const TObject3D* o, const TOvModelViewParams& p) {
  if (!o || o->ArtPos().empty()) return true;
  const bool isAsm = dynamic_cast<const TFurnAsm*>(o) != nullptr;
  const bool isFast = dynamic_cast<const TFastener*>(o) != nullptr;
  if (!isAsm && !isFast && !p.PositionsForDetails) return true;
  auto children = [](const TObject3D* x) {
    auto* l = dynamic_cast<const T3DObjectList*>(x);
    return l ? l->Count() : 0;
  };
  if (isAsm && (children(o) == 0 || !p.PositionsForAsm)) return true;
  // The whole chain of owners is looked at, not just the nearest. The typeid test takes these two
  // exact classes, while the casts above also accept derived ones.
  for (const TObject3D* owner = o->Owner(); owner; owner = owner->Owner())
    if (typeid(*owner) == typeid(TFurnAsm) || typeid(*owner) == typeid(TAsmKit)) return true;
  if (dynamic_cast<const TFurnBlock*>(o) && children(o) == 0) return true;
  return isFast && !p.PositionsForFast;
}

// The passes build on each other: brothers need the lists after removal, the choice of a view
// skips what the groups by number have settled, and the equal-centre pass needs the DrawSPC flags
// set before it.
void PlainCheck(TDrawerListPositions& list) {
  const TOvModelViewParams& p = list.Params();
  const int32_t views = list.Count();
  for (int32_t k = 0; k < views; ++k)
    list.Item(k)->RectList().CalcRectsKoefs();
  TRectList& first = list.Item(0)->RectList();
  // Goes backwards because the erase for k = 0 shortens this same list.
  for (size_t i = first.size(); i-- > 0;) {
    TObject3D* o = first[i]->Obj;
    if (!Removable(o, p)) continue;
    for (int32_t k = 0; k < views; ++k) {
      TRectList& l = list.Item(k)->RectList();
      const int32_t at = l.RectIndexByObj(o);
      if (at >= 0) l.erase(l.begin() + at);
    }
  }
  // Every rectangle of an object gets the same brothers, itself included unless NotDrawSPC holds
  // for it. This relies on each object left in the first view having a rectangle in all the views.
  for (TObjectViewRect* r : first) {
    std::vector<TObjectViewRect*> all, brothers;
    for (int32_t k = 0; k < views; ++k) {
      TObjectViewRect* b = list.Item(k)->RectList().RectByObj(r->Obj);
      all.push_back(b);
      if (!b->NotDrawSPC()) brothers.push_back(b);
    }
    for (TObjectViewRect* b : all)
      b->ViewBrothers = brothers;
  }
  // Each round takes the last number left and collects its group from the back. Groups of one are
  // passed on as well, unlike in the equal-centre pass.
  std::vector<TObjectViewRect*> rest(first.begin(), first.end());
  while (!rest.empty()) {
    const std::string text = rest.back()->Obj->ArtPos();
    std::vector<TObjectViewRect*> group;
    for (size_t i = rest.size(); i-- > 0;)
      if (rest[i]->Obj->ArtPos() == text) {
        group.push_back(rest[i]);
        rest.erase(rest.begin() + std::ptrdiff_t(i));
      }
    list.CalculateGroupPos(group, true, true);
  }
  for (TObjectViewRect* r : first) {
    if (r->Calculated || r->ViewBrothers.empty()) continue;
    std::vector<TObjectViewRect*> b = r->ViewBrothers;
    // Sorts a copy, so ViewBrothers keeps view order. Koefs closer than 1e-10 count as equal and
    // the earlier view stays ahead. The first koef of at least 0.001 in size wins: 0, 0.4, 0.9
    // gives 0.4; if all are smaller, the front one stays.
    std::stable_sort(b.begin(), b.end(), [](auto* x, auto* y) { return x->KoefRect < y->KoefRect - 1e-10; });
    TObjectViewRect* chosen = b.front();
    for (TObjectViewRect* c : b)
      if (std::fabs(c->KoefRect) >= 0.001) {
        chosen = c;
        break;
      }
    chosen->DrawSPC = true;
  }
  for (int32_t k = 0; k < views; ++k) {
    std::vector<TObjectViewRect*> cand;
    for (TObjectViewRect* r : list.Item(k)->RectList())
      if (!r->Calculated && r->DrawSPC) cand.push_back(r);
    while (!cand.empty()) {
      const T2DPoint c = cand.back()->Center;
      std::vector<TObjectViewRect*> group;
      for (size_t i = cand.size(); i-- > 0;)
        if (SamePoint2D(cand[i]->Center, c)) {
          group.push_back(cand[i]);
          cand.erase(cand.begin() + std::ptrdiff_t(i));
        }
      if (group.size() > 1) list.CalculateGroupPos(group, true, false);
    }
  }
  for (int32_t k = 0; k < views; ++k) {
    TRectList& l = list.Item(k)->RectList();
    // The later of two equal rectangles goes and the earliest stays. After the erase, index i no
    // longer means the same rectangle, hence the break. With 3,000 rectangles and no duplicates
    // this compares 4,498,500 pairs per view.
    for (size_t i = l.size(); i-- > 1;)
      for (size_t j = 0; j < i; ++j)
        if (l[j]->Obj->ArtPos() == l[i]->Obj->ArtPos() && SamePoint2D(l[j]->Center, l[i]->Center)) {
          l.erase(l.begin() + std::ptrdiff_t(i));
          break;
        }
  }
}

TScene& Scene() {
  static TScene scene(3000);
  return scene;
}

// Runs both sides on the one scene. Balloons and list sizes of the first run must be copied before
// the second Reset wipes them. The sizes are compared too, because an erased duplicate does not
// show in the balloons.
void Check() {
  static bool checked = false;
  if (checked) return;
  TScene& s = Scene();
  s.Reset();
  TDrawerListPositions a;
  s.Fill(a);
  a.CheckNeededPositions();
  const auto ours = s.Balloons();
  std::vector<size_t> sizes;
  for (auto& v : s.Views)
    sizes.push_back(v->RectList().size());
  s.Reset();
  TDrawerListPositions b;
  s.Fill(b);
  PlainCheck(b);
  // Two empty results would agree without proving anything, so an empty one fails as well.
  if (s.Balloons() != ours || ours.empty()) throw std::runtime_error("the balloons differ");
  for (size_t k = 0; k < s.Views.size(); ++k)
    if (s.Views[k]->RectList().size() != sizes[k]) throw std::runtime_error("the lists differ");
  checked = true;
}

void BM_DrawerPositions_Orv(benchmark::State& state) {
  Check();
  TScene& s = Scene();
  for (auto _ : state) {
    state.PauseTiming();
    // A run shortens the lists and sets flags, so without this the next iteration would have less
    // to do.
    s.Reset();
    TDrawerListPositions list;
    s.Fill(list);
    state.ResumeTiming();
    list.CheckNeededPositions();
  }
}

void BM_DrawerPositions_Plain(benchmark::State& state) {
  Check();
  TScene& s = Scene();
  for (auto _ : state) {
    state.PauseTiming();
    s.Reset();
    TDrawerListPositions list;
    s.Fill(list);
    state.ResumeTiming();
    PlainCheck(list);
  }
}

BENCHMARK(BM_DrawerPositions_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawerPositions_Plain)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
