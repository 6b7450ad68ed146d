// The selection tool's handling of a mouse move with no button held, beside
// the designer's own searches alone, in the same run.
//
//   BM_SelectionMove_Orv       TSelectionAction::OnMouseMoveEvent at every
//                              cursor position: point capture (binding
//                              points within the forthcoming distance) and
//                              the edge highlight, as the options set them
//   BM_SelectionMove_Baseline  TDesigner3D::FindBindingPoint with the same
//                              distance and binding types, then, where
//                              no point is captured (as the tool does),
//                              TDesigner3D::FindEdge with the tool's edge
//                              search distance, at the same positions
//
// The model: 1,000 cabinets of five boards each (two sides, a top, a
// bottom and a back: 5,000 panels) in a grid of 40 x 25, built inside one
// model update bracket, seen in the default rotated view. Each iteration
// is one move to each of 300 fixed cursor positions over the model in
// turn. Before timing, both sides must find the same binding point and the
// same edge at every position (the benchmark stops with an error
// otherwise). Goal: the tool at most 1.2 times the baseline, since this
// runs on every mouse move.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "view3d/ActionControl.h"
#include "view3d/ActionOptions.h"
#include "view3d/FrameActionMng.h"
#include "view3d/SelectionActions.h"
#include "view3d/Startup.h"

using namespace orv;

namespace {

constexpr int CabinetColumns = 40;
constexpr int CabinetRows = 25;
constexpr int PositionCount = 300;
constexpr int32_t WindowWidth = 1600;
constexpr int32_t WindowHeight = 1000;

// A view control without a window: the designer, no message loop.
class TBenchControl : public IActionControl {
public:
  TDesigner3D DSObj;
  TPoint Pointer{0, 0};

  TDesigner3D* Designer() const override { return const_cast<TDesigner3D*>(&DSObj); }
  // Posted calls are dropped: nothing in a move waits for them.
  void PostCall(std::function<void()>) override {}
  void HandleMessage() override {}
  bool Terminated() const override { return true; }
  uint32_t DoubleClickTime() const override { return 500; }
  void Repaint() override {}
  void SetArrowCursor() override {}
  bool HandleAllocated() const override { return true; }
  TPoint CursorPos() const override { return Pointer; }
  void SetCursorPos(const TPoint& p) override { Pointer = p; }
  bool CursorInClientArea() const override { return true; }
  void FocusControl() override {}
  void CaptureMouse() override {}
  void ReleaseMouse() override {}
  bool DrawFromBitmap() const override { return false; }
  void SetDrawFromBitmap(bool) override {}
  bool AbortRendering() override { return false; }
};

struct TScene {
  TBenchControl Control;
  std::unique_ptr<TActionOptions> Options;
  TSelectionAction* Action = nullptr;
  std::vector<TPoint> Positions;
  int PanelCount = 0;
  int PointHits = 0;
  int EdgeHits = 0;
  std::string Error;

  TFurnPanel* Board(double w, double h, double thickness) {
    TFurnPanel* panel = TFurnPanel::CreateOwned(Control.DSObj.Model());
    panel->SetMaterialName("Плита");
    panel->SetThickness(thickness);
    panel->MakeRectangleContour(w, h);
    ++PanelCount;
    return panel;
  }

  // One cabinet of 600 x 720 x 560 with its left bottom back corner at o:
  // the boards lie in the XY plane of their own and are turned into place.
  void Cabinet(const TVector3d& o) {
    constexpr double w = 600, h = 720, d = 560, t = 16;
    for (double x : {0.0, w - t}) {
      TFurnPanel* side = Board(d, h, t); // contour X along -Z, thickness along X
      side->Rotate(TVector3d{0, 1, 0}, M_PI / 2);
      side->SetPosition(o + TVector3d{x, 0, 0});
      side->Build();
    }
    for (double y : {0.0, h - t}) {
      TFurnPanel* shelf = Board(w - 2 * t, d, t); // contour Y along -Z, thickness along Y
      shelf->Rotate(TVector3d{1, 0, 0}, -M_PI / 2);
      shelf->SetPosition(o + TVector3d{t, y, 0});
      shelf->Build();
    }
    TFurnPanel* back = Board(w - 2 * t, h - 2 * t, 4);
    back->SetPosition(o + TVector3d{t, t, -d});
    back->Build();
  }

  TScene() {
    StartUp();
    TDesigner3D& ds = Control.DSObj;
    ds.SetAnimateTime(0);
    ds.SetWindowSize(WindowWidth, WindowHeight);
    {
      TUpdateBracket bracket(ds.Model());
      for (int r = 0; r < CabinetRows; ++r)
        for (int c = 0; c < CabinetColumns; ++c)
          Cabinet({c * 650.0, r * 800.0, -r * 300.0});
    }
    ds.Camera()->Update();
    ds.ViewAll(20, false);
    ds.Camera()->Update();

    Options = std::make_unique<TActionOptions>(&ds);
    Options->SetCapturePoints(true);
    Options->SetGridEnabled(false);
    Action =
        static_cast<TSelectionAction*>(TSelectionAction::Class().Create(&Control, nullptr, Options.get(), nullptr));
    Action->SetShowPoints(true);
    Action->SetShowEdges(true);

    // Fixed positions spread over the model's part of the window.
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int32_t> px(WindowWidth / 10, WindowWidth * 9 / 10);
    std::uniform_int_distribution<int32_t> py(WindowHeight / 10, WindowHeight * 9 / 10);
    for (int i = 0; i < PositionCount; ++i)
      Positions.push_back({px(rng), py(rng)});
  }
  ~TScene() { TBaseAction::Free(Action); }

  double Distance() const {
    return Options->CaptureForthcomingPoints() ? Options->CaptureDistance() * 5 : Options->CaptureDistance();
  }

  // The baseline's searches at one position: the binding point, and the
  // edge where no point is captured (a captured point on display takes the
  // place of the edge highlight).
  bool BaselinePoint(const TPoint& p, TVector3d& pos, T3DEdge*& edge) {
    TDesigner3D& ds = Control.DSObj;
    double d = Distance();
    TBindPointType type = bptEnd;
    const bool found = ds.FindBindingPoint(p, pos, Options->BindingTypes(), d, type) != nullptr;
    edge = nullptr;
    if (!found || !Captured(p, pos)) edge = ds.FindEdge(p, Action->EdgeSearchDistance());
    return found;
  }
  bool Captured(const TPoint& p, const TVector3d& pos) {
    const T2DPoint s = Control.DSObj.ModelToScreen(pos);
    return std::hypot(s.x - p.X, s.y - p.Y) < Options->CaptureDistance() + 2;
  }

  // Both sides at every position: the same binding point (captured or
  // near) and the same highlighted edge.
  bool Check() {
    for (size_t i = 0; i < Positions.size(); ++i) {
      const TPoint p = Positions[i];
      Action->OnMouseMoveEvent(&Control, TShiftState{}, p.X, p.Y);
      TVector3d pos;
      T3DEdge* edge = nullptr;
      const bool found = BaselinePoint(p, pos, edge);
      bool same = true;
      if (found) {
        if (Captured(p, pos)) {
          same = Options->PointAvailable() && !Options->ShowNearPoint() && (Action->Pos3() - pos).Length() < 1e-6;
        } else {
          same = !Options->PointAvailable() && Options->ShowNearPoint() && (Options->Pos3Near() - pos).Length() < 1e-6;
        }
        ++PointHits;
      } else {
        same = !Options->PointAvailable() && !Options->ShowNearPoint();
      }
      if (same && Action->Edge() != edge) same = false;
      if (edge) ++EdgeHits;
      if (!same) {
        char text[256];
        std::snprintf(text, sizeof text, "the two sides differ at position %zu (%d, %d): point %d/%d/%d, edge %p/%p", i,
                      p.X, p.Y, int(found), int(Options->PointAvailable()), int(Options->ShowNearPoint()),
                      static_cast<void*>(edge), static_cast<void*>(Action->Edge()));
        Error = text;
        return false;
      }
    }
    return true;
  }
};

TScene& Scene() {
  static TScene scene;
  static const bool checked = [] {
    const bool ok = scene.Check();
    std::fprintf(stderr, "%d panels, %zu positions: a binding point at %d, an edge at %d\n", scene.PanelCount,
                 scene.Positions.size(), scene.PointHits, scene.EdgeHits);
    return ok;
  }();
  (void)checked;
  return scene;
}

void BM_SelectionMove_Orv(benchmark::State& state) {
  TScene& scene = Scene();
  if (!scene.Error.empty()) {
    state.SkipWithError(scene.Error.c_str());
    return;
  }
  for (auto _ : state) {
    for (const TPoint& p : scene.Positions)
      scene.Action->OnMouseMoveEvent(&scene.Control, TShiftState{}, p.X, p.Y);
    benchmark::DoNotOptimize(scene.Options->PointAvailable());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(scene.Positions.size()));
}
BENCHMARK(BM_SelectionMove_Orv)->Unit(benchmark::kMillisecond)->MinTime(orv::bench::BenchMinTime(5));

void BM_SelectionMove_Baseline(benchmark::State& state) {
  TScene& scene = Scene();
  if (!scene.Error.empty()) {
    state.SkipWithError(scene.Error.c_str());
    return;
  }
  for (auto _ : state) {
    for (const TPoint& p : scene.Positions) {
      TVector3d pos;
      T3DEdge* edge = nullptr;
      benchmark::DoNotOptimize(scene.BaselinePoint(p, pos, edge));
      benchmark::DoNotOptimize(edge);
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(scene.Positions.size()));
}
BENCHMARK(BM_SelectionMove_Baseline)->Unit(benchmark::kMillisecond)->MinTime(orv::bench::BenchMinTime(5));

} // namespace

BENCHMARK_MAIN();
