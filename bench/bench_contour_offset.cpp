// The contour editor's offset tool beside the bare offset of the same source,
// in one run.
//
//   BM_OffsetMove_Orv/m/d       one mouse move of the offset tool while it
//                               places an offset (corner mode m: 0 rounded,
//                               1 sharp; the cursor d mm outside the
//                               source): the editor's event path with its
//                               snapping search, "D" from the cursor, the
//                               source ordered and turned to the cursor's
//                               side, and the offset itself
//   BM_OffsetMove_Bare/m/d      OffsetContour of the same turned source, at
//                               the same point and distance
//   BM_SelectModeChange_Orv     a click on a way button of the tool while it
//                               chooses the source: the working copy split at
//                               all mutual intersections (dangling pieces
//                               removed when pointing inside)
//   BM_SelectModeChange_Bare    SplitElementsAtIntersections of the working
//                               copy with itself
//
// The source is a closed star of 1,000 elements round (0, 0), radius 300 mm,
// every second vertex at 0.999 of it and every second edge an arc bulging by
// a fiftieth of its chord (edges of 1.9 mm); the cursor lies 1 or 5 mm
// outside it. Before timing,
// both sides' offsets are compared (count and length).
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "../tests/contour/ContourEditorTestHost.h"
#include "../tests/geometry/ContourTestShapes.h"
#include "contour/ContourOffsetTools.h"
#include "geometry/GeomAlgorithm2d.h"
#include "view3d/Startup.h"

using namespace orv;

namespace {

constexpr int Elements = 1000;
constexpr double Radius = 300;

void Star(T2DElemList& list) {
  geomtest::AddStar(list, {0, 0}, Elements, Radius, Radius * 0.999, 0.02);
}

// The cursor lies Dist millimetres outside the star, a quarter along its
// first edge; the view shows a tenth of the distance per pixel, so that the
// binding points (ends and middles of the edges) stay out of reach.
struct TCursor {
  T2DPoint A, B; // a pixel apart: the tool sees a move at each step
  double Scale = 0;
};

TCursor CursorAt(double dist) {
  TCursor c;
  c.Scale = dist / 10;
  c.A = PointOnCircle2D({0, 0}, Radius + dist, 0.01 + 0.25 * 2 * std::numbers::pi / Elements);
  c.B = c.A + T2DPoint{0, c.Scale};
  return c;
}

// The program's start-up runs once, before the first host.
bool Started() {
  static const bool done = (StartUp(), true);
  return done;
}

struct THostAfterStartUp : test::TContourEditorTestHost {
  explicit THostAfterStartUp(bool) {}
};

struct TTool {
  THostAfterStartUp Host;
  TEquidistantSubAction* Tool = nullptr;
  TCursor Cursor;

  // The editor on the star, the offset tool started.
  TTool(int32_t mode, double dist) : Host(Started()), Cursor(CursorAt(dist)) {
    Host.SetContour(Star);
    Host.Start();
    Host.SetScale(Cursor.Scale);
    Tool = static_cast<TEquidistantSubAction*>(Host.Editor->Equidistant());
    if (!Tool) throw std::runtime_error("the offset tool did not start");
    if (mode != 0) Host.Panel.Button("Угловая")->Click();
  }
  // Chooses the star by pointing inside it and starts placing.
  void ChooseStar() {
    Host.ToolClick({0, 0});
    if (Tool->Src().Count() != Elements) throw std::runtime_error("the star was not chosen");
    Tool->ApplySource();
    Host.ToolMove(Cursor.A);
  }
};

void SameResult(const T2DElemList& a, const T2DElemList& b) {
  if (a.Count() == 0 || a.Count() != b.Count() || std::fabs(a.ObjLength() - b.ObjLength()) > 1e-6)
    throw std::runtime_error("the offsets differ: " + std::to_string(a.Count()) + " and " + std::to_string(b.Count()) +
                             " elements");
}

void BM_OffsetMove_Orv(benchmark::State& state) {
  TTool t(static_cast<int32_t>(state.range(0)), static_cast<double>(state.range(1)));
  t.ChooseStar();
  bool b = false;
  for (auto _ : state) {
    t.Host.ToolMove(b ? t.Cursor.B : t.Cursor.A);
    b = !b;
    benchmark::DoNotOptimize(t.Tool->Dest().Count());
  }
}

void BM_OffsetMove_Bare(benchmark::State& state) {
  const int32_t mode = static_cast<int32_t>(state.range(0));
  TTool t(mode, static_cast<double>(state.range(1)));
  t.ChooseStar();
  // The source as the tool turned it, its point and distance.
  T2DElemList src;
  src.AddList(t.Tool->Src(), true);
  const T2DPoint cursor = t.Host.Editor->CurPoint2D();
  const double d = t.Tool->OffsetField()->GetValue();
  {
    T2DElemList dest;
    OffsetContour(src, dest, cursor, d, mode != 0, 0);
    SameResult(t.Tool->Dest(), dest);
  }
  for (auto _ : state) {
    T2DElemList dest;
    OffsetContour(src, dest, cursor, d, mode != 0, 0);
    benchmark::DoNotOptimize(dest.Count());
  }
}

void BM_SelectModeChange_Orv(benchmark::State& state) {
  TTool t(0, 5);
  test::TTestDynButton* ways[] = {t.Host.Panel.Button("Указанием элементов"),
                                  t.Host.Panel.Button("Точкой внутри контура")};
  if (!ways[0] || !ways[1]) throw std::runtime_error("no way buttons");
  int k = 0;
  for (auto _ : state) {
    ways[k]->Click();
    k = 1 - k;
  }
}

void BM_SelectModeChange_Bare(benchmark::State& state) {
  T2DElemList contour;
  Star(contour);
  for (auto _ : state) {
    T2DElemList pieces;
    SplitElementsAtIntersections(contour, contour, pieces);
    benchmark::DoNotOptimize(pieces.Count());
  }
}

} // namespace

// Arguments: the corner mode, the cursor's distance from the star (mm).
BENCHMARK(BM_OffsetMove_Orv)->ArgsProduct({{0, 1}, {1, 5}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetMove_Bare)->ArgsProduct({{0, 1}, {1, 5}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectModeChange_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectModeChange_Bare)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
