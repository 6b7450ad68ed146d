// Position numbering of 2,000 panels made from 40 designs, in one run:
// each design a rectangle of its own size, 16 mm thick, with bands on two
// sides, a facing on the front, a groove on every second design and four
// drilled holes (two blind, two through); the 50 panels of a design stand
// side by side, and every second one is drawn turned by 180 degrees in its
// own plane (bands, groove and holes on the opposite sides), so that its
// match needs the turn.
//
// Ours (BM_Positions_Orv): TFurnModelPositionMaker::ArrangeList with every
// comparison on (names, thickness, bands per element, cuts, facings,
// texture, holes with their through direction): each panel is compared with
// the designs already numbered by its contour match and every refinement.
// All panels bear the same name and thickness, so neither cuts a comparison
// short.
// Baseline (BM_Positions_ContoursOnly): the same numbering with every
// comparison option off, so only material, element count and the contour
// match decide. Before timing both runs are checked to give the same 40
// numbers to the same panels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "furniture/AutoArrangePositions.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "kernel/Kernel3D.h"

using namespace orv;

namespace {

constexpr int DesignCount = 40;
constexpr int PanelsPerDesign = 50;

struct TScene {
  TDesigner3D ds;
  THoleDrilling holes;
  std::vector<TFurnPanel*> panels;

  TScene() {
    for (int d = 0; d < DesignCount; ++d)
      for (int k = 0; k < PanelsPerDesign; ++k)
        panels.push_back(MakePanel(d, k));
  }

  TFurnPanel* MakePanel(int d, int k) {
    const double w = 300 + 10.0 * d;
    const double h = 200 + 7.0 * d;
    TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
    p->SetName("Панель");
    p->SetMaterialName("ДСП");
    p->SetThickness(16);
    p->MakeRectangleContour(w, h);
    p->SetTextureOrientation(ftoHorizontal);
    const bool turned = k % 2 == 1;
    auto at = [&](double x, double y) { return turned ? T2DPoint{w - x, h - y} : T2DPoint{x, y}; };
    for (int e = 0; e < 2; ++e) {
      TFurnButt* b = p->Butts()->Add();
      b->SetElemIndex(turned ? e + 2 : e);
      b->SetMaterial("Кромка");
      b->SetThickness(e == 0 ? 2 : 0.4);
    }
    TFurnPlastic* f = p->Plastics()->Add();
    f->SetMaterial("Пластик");
    f->SetThickness(0.6);
    f->SetSide(fpfFront);
    if (d % 2 == 0) {
      TFurnCut* cut = p->Cuts()->Add();
      cut->Trajectory()->AddLine(at(50, -10), at(50, h + 10));
      cut->Contour()->AddRectangle(T2DPoint{-4, 8}, T2DPoint{4, 16});
    }
    p->SetPosition({1000.0 * k, 0, 0});
    TBodyDrillInfo* info = holes.AddBody(p);
    const struct {
      double x, y, z, dz, depth;
      THoleDrillMode mode;
    } local[] = {
        {40, 40, 16, -1, 12, hdmBlind},
        {w - 40, 40, 16, -1, 12, hdmBlind},
        {40 + d, h - 40, 16, -1, 16, hdmThrough},
        {w / 2, h / 2, 0, 1, 16, hdmThrough},
    };
    for (const auto& l : local) {
      auto hole = std::make_unique<TDrilledHole>(p, nullptr);
      const T2DPoint q = at(l.x, l.y);
      hole->SetPosition(p->V3DObjectToGlobal({q.x, q.y, l.z}));
      hole->SetDirection(p->N3DObjectToGlobal({0, 0, l.dz}));
      hole->SetRadius(4);
      hole->SetDepth(l.depth);
      hole->SetDrillMode(l.mode);
      info->Holes().Add(std::move(hole));
    }
    return p;
  }

  void Number(bool allComparisons) {
    for (TFurnPanel* p : panels)
      p->SetArtPos(std::string());
    TFurnModelPositionMaker maker(&holes);
    if (allComparisons) {
      maker.Options.PanelName = maker.Options.PanelHolesDir = maker.Options.PanelThickness = true;
    } else {
      TFurnPositionOptions& o = maker.Options;
      o.PanelName = o.PanelHoles = o.PanelHolesDir = o.PanelButts = o.PanelCuts = false;
      o.PanelPlastics = o.PanelTexture = o.PanelThickness = false;
    }
    if (!maker.ArrangeList(ds.Model())) {
      std::fprintf(stderr, "numbering failed\n");
      std::exit(1);
    }
  }

  std::vector<std::string> Numbers() const {
    std::vector<std::string> out;
    for (const TFurnPanel* p : panels)
      out.push_back(p->ArtPos());
    return out;
  }
};

TScene& Scene() {
  static TScene* scene = [] {
    auto* s = new TScene;
    s->Number(true);
    const auto all = s->Numbers();
    s->Number(false);
    const auto contours = s->Numbers();
    const std::set<std::string> distinct(all.begin(), all.end());
    if (all != contours || distinct.size() != DesignCount) {
      std::fprintf(stderr, "the two numberings differ (%zu numbers)\n", distinct.size());
      std::exit(1);
    }
    return s;
  }();
  return *scene;
}

void BM_Positions_Orv(benchmark::State& state) {
  TScene& s = Scene();
  for (auto _ : state)
    s.Number(true);
  state.SetItemsProcessed(state.iterations() * DesignCount * PanelsPerDesign);
}
BENCHMARK(BM_Positions_Orv)->Unit(benchmark::kMillisecond);

void BM_Positions_ContoursOnly(benchmark::State& state) {
  TScene& s = Scene();
  for (auto _ : state)
    s.Number(false);
  state.SetItemsProcessed(state.iterations() * DesignCount * PanelsPerDesign);
}
BENCHMARK(BM_Positions_ContoursOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
