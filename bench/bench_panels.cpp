// The build of furniture panels beside bare extrusion bodies of the same
// prepared contours, in one run: 1,000 panels of 300..600 x 200..360 mm,
// 16 mm thick, every fourth with an arc corner (radius 60 mm), each with
// four bands (0.4 to 2 mm, some clipped, one with an allowance) and two
// facings of 0.6 mm (front and back, 0.2 mm glue layer).
//
// Ours (BM_Build_Orv): TFurnPanel::Build of every panel: contour
// preparation (band offsets, corner re-joining), the board's sides, one
// layer of sides per facing, both faces through the tessellator and the
// texture matrices.
// Baselines, each body holding the panel's prepared contour
// (FindOrderedContour, made before timing):
// - BM_Build_Extrusion: one TExtrusionBody per panel of the panel's whole
//   height (board and facings): the same outline and box, but one layer of
//   sides where the panel has three;
// - BM_Build_LayerExtrusions: one body per layer (the board, each facing
//   with its glue layer): the panel's side layers, and two faces per layer.
// BM_BuildBoard_Orv against BM_BuildBoard_Extrusion: the same panels
// without facings against one body each, the same triangles on both sides.
//
// Every side builds inside one update bracket of the model, as a builder of
// many panels does: the model's box is then gathered once, not after every
// object. Before timing, each panel and its whole-height body are checked
// for the same bounding box.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "furniture/FurnPanel.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.h"

using namespace orv;

namespace {

constexpr int PanelCount = 1000;

void MakeContour(T2DElemList& contour, double w, double h, bool arc) {
  if (!arc) {
    contour.AddLine(0, 0, w, 0);
    contour.AddLine(w, 0, w, h);
    contour.AddLine(w, h, 0, h);
    contour.AddLine(0, h, 0, 0);
    return;
  }
  constexpr double r = 60;
  contour.AddLine(0, 0, w - r, 0);
  contour.AddArc(T2DPoint{w - r, 0}, T2DPoint{w, r}, T2DPoint{w - r, r}, true);
  contour.AddLine(w, r, w, h);
  contour.AddLine(w, h, 0, h);
  contour.AddLine(0, h, 0, 0);
}

struct TPanels {
  TDesigner3D DS;
  std::vector<TFurnPanel*> Panels;
  std::vector<TExtrusionBody*> Bodies;
  std::vector<TExtrusionBody*> LayerBodies;

  explicit TPanels(bool faced) {
    TUpdateBracket bracket(DS.Model());
    for (int i = 0; i < PanelCount; ++i) {
      const double w = 300 + (i % 7) * 50, h = 200 + (i % 5) * 40;
      TFurnPanel* panel = TFurnPanel::CreateOwned(DS.Model());
      panel->SetMaterialName("Плита");
      panel->SetThickness(16);
      T2DElemList contour;
      MakeContour(contour, w, h, i % 4 == 0);
      panel->SetContour(contour);
      const int elems = contour.Count();
      for (int b = 0; b < 4; ++b) {
        TFurnButt* butt = panel->Butts()->Add();
        butt->SetElemIndex((b + i) % elems);
        butt->SetThickness(0.4 + 0.4 * ((b + i) % 5));
        butt->SetClipPanel(b == 1);
        butt->SetAllowance(b == 2 ? 1 : 0);
        butt->SetMaterial(b % 2 ? "Кромка" : "ПВХ");
      }
      for (TFurnPanelFaceType side : {fpfFront, fpfBack}) {
        if (!faced) break;
        TFurnPlastic* facing = panel->Plastics()->Add();
        facing->SetMaterial("Шпон");
        facing->SetThickness(0.6);
        facing->SetSide(side);
      }
      panel->SetInterlayerThickness(0.2);
      panel->Build();
      Panels.push_back(panel);

      TExtrusionBody* body = TExtrusionBody::CreateOwned(DS.Model());
      body->SetMaterialName("Плита");
      auto prepared = std::make_unique<T2DElemList>();
      panel->FindOrderedContour(*prepared, nullptr);
      body->SetContour(std::move(prepared));
      body->SetThickness(panel->ZThickness());
      body->Build();
      Bodies.push_back(body);
      Check(*panel, *body);

      // One body per layer: the board and each facing with its glue layer.
      std::vector<double> layers{panel->Thickness()};
      for (const TFurnPlastic* facing : *panel->Plastics())
        layers.push_back(facing->Thickness() + panel->InterlayerThickness());
      for (double thickness : layers) {
        TExtrusionBody* layer = TExtrusionBody::CreateOwned(DS.Model());
        layer->SetMaterialName("Плита");
        auto copy = std::make_unique<T2DElemList>();
        panel->FindOrderedContour(*copy, nullptr);
        layer->SetContour(std::move(copy));
        layer->SetThickness(thickness);
        layer->Build();
        LayerBodies.push_back(layer);
      }
    }
    bracket.Close();
  }

  // Same outline and height: the boxes agree once the body is put at the
  // panel's low side.
  static void Check(const TFurnPanel& panel, const TExtrusionBody& body) {
    TVector3d pmin, pmax, bmin, bmax;
    if (!panel.CalculateGabarits(pmin, pmax, IdentityMatrix) || !body.CalculateGabarits(bmin, bmax, IdentityMatrix)) {
      std::fprintf(stderr, "bench_panels: a panel or body built no triangles\n");
      std::abort();
    }
    bmin.z += panel.LowZ();
    bmax.z += panel.LowZ();
    for (int k = 0; k < 3; ++k)
      if (std::fabs(pmin[k] - bmin[k]) > 1e-6 || std::fabs(pmax[k] - bmax[k]) > 1e-6) {
        std::fprintf(stderr, "bench_panels: panel and body boxes differ on axis %d\n", k);
        std::abort();
      }
  }
};

int32_t Triangles(const std::vector<TTriMesh*>& meshes) {
  int32_t count = 0;
  for (const TTriMesh* mesh : meshes)
    count += mesh->TriCount();
  return count;
}

TPanels& Faced() {
  static TPanels panels(true);
  return panels;
}

TPanels& Boards() {
  static TPanels panels(false);
  return panels;
}

template <class T> void BuildAll(benchmark::State& state, TPanels& panels, const std::vector<T*>& objects) {
  for (auto _ : state) {
    TUpdateBracket bracket(panels.DS.Model());
    for (T* obj : objects)
      obj->Build();
    bracket.Close();
  }
  state.counters["triangles"] = Triangles({objects.begin(), objects.end()});
}

// Faced panels; the bodies of the whole height, and one body per layer.
void BM_Build_Orv(benchmark::State& state) {
  BuildAll(state, Faced(), Faced().Panels);
}
BENCHMARK(BM_Build_Orv)->Unit(benchmark::kMillisecond);

void BM_Build_Extrusion(benchmark::State& state) {
  BuildAll(state, Faced(), Faced().Bodies);
}
BENCHMARK(BM_Build_Extrusion)->Unit(benchmark::kMillisecond);

void BM_Build_LayerExtrusions(benchmark::State& state) {
  BuildAll(state, Faced(), Faced().LayerBodies);
}
BENCHMARK(BM_Build_LayerExtrusions)->Unit(benchmark::kMillisecond);

// The same panels without facings.
void BM_BuildBoard_Orv(benchmark::State& state) {
  BuildAll(state, Boards(), Boards().Panels);
}
BENCHMARK(BM_BuildBoard_Orv)->Unit(benchmark::kMillisecond);

void BM_BuildBoard_Extrusion(benchmark::State& state) {
  BuildAll(state, Boards(), Boards().Bodies);
}
BENCHMARK(BM_BuildBoard_Extrusion)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
