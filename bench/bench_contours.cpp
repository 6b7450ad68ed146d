// Contour Booleans and offsets beside Clipper, in one run. Both sides work on
// the same star contours (radius 300 mm, every second vertex at 0.9 of it
// for the Booleans and at 0.999 for the offsets, centres 158 mm apart),
// given as lines, or with every second edge an arc bulging by a fiftieth of
// its chord. Clipper gets them as integer polygons in
// units of 0.001 mm, the arcs split by CalcArcSegments at 0.01 mm: one
// Clipper object reused, Execute with pftNonZero; ClipperOffset with jtRound
// and ArcTolerance 0.01 mm. Before timing, both sides' areas are compared.
#include <benchmark/benchmark.h>

#include <clipper.hpp>
#include <cmath>
#include <vector>

#include "../tests/geometry/ContourTestShapes.h"
#include "BenchRun.h"
#include "geometry/GeomAlgorithm2d.h"

using namespace orv;
using geomtest::ContourArea;
using geomtest::PiecesArea;

namespace {

constexpr double Scale = 1000;    // Clipper units per mm
constexpr double Accuracy = 0.01; // mm, chord error of flattened arcs
constexpr double OffsetDist = 5;  // mm
// The arcs bulge by this part of their chord: with 1,000 elements the star's
// edges stand 1.9 mm apart at the tips, and a larger bulge would make the
// contour cross itself.
constexpr double Bulge = 0.02;
// Inner vertices of the Boolean stars, and of the offset stars: an outward
// offset of 5 mm of the 0.9 star with 1,000 vertices is made of the round
// joins alone (its offset edges all lie within 5 mm of a neighbouring edge),
// and the start piece of an offset is always an offset edge; shallow dents
// keep offset edges on the outline.
constexpr double BooleanInner = 0.9;
constexpr double OffsetInner = 0.999;

void Star(T2DElemList& List, double Cx, int N, bool Arcs, double Inner) {
  geomtest::AddStar(List, {Cx, 0}, N, 300, 300 * Inner, Arcs ? Bulge : 0);
}

ClipperLib::IntPoint ToInt(const T2DPoint& P) {
  return {static_cast<ClipperLib::cInt>(std::llround(P.x * Scale)),
          static_cast<ClipperLib::cInt>(std::llround(P.y * Scale))};
}

ClipperLib::Path Flatten(const T2DElemList& List) {
  ClipperLib::Path path;
  for (const T2DElement* e : List) {
    if (e->IsLine()) {
      path.push_back(ToInt(e->AsLine().Pos1));
      continue;
    }
    const T2DArc& a = e->AsArc();
    double sweep = a.ArcAngle(), r = a.ArcRadius();
    int n = CalcArcSegments(1, 100000, Accuracy, r, sweep);
    for (int k = 0; k < n; ++k)
      path.push_back(ToInt(PointOnCircle2D(a.Center, r, a.Pos1Angle() + (a.ArcDir ? 1 : -1) * sweep * k / n)));
  }
  return path;
}

double ClipperArea(const ClipperLib::Paths& Paths) {
  double area = 0;
  for (const auto& p : Paths)
    area += ClipperLib::Area(p);
  return area / (Scale * Scale);
}

struct TCase {
  T2DElemList A, B;
  ClipperLib::Path PA, PB;
  TCase(int N, bool Arcs, double Inner) {
    Star(A, 0, N, Arcs, Inner);
    Star(B, 158, N, Arcs, Inner);
    PA = Flatten(A);
    PB = Flatten(B);
  }
};

void CheckArea(benchmark::State& State, double Ours, double Theirs, bool Arcs) {
  State.counters["area_mm2"] = Ours;
  // Flattened arcs lose their segments' area within the chord accuracy.
  double tolerance = Arcs ? 1e-3 : 1e-6;
  if (std::fabs(Ours - Theirs) > tolerance * std::fabs(Theirs)) State.SkipWithError("the two sides' areas differ");
}

void BM_Boolean_Orv(benchmark::State& State, bool Arcs) {
  TCase c(static_cast<int>(State.range(0)), Arcs, BooleanInner);
  {
    T2DElemList pieces;
    ContoursBooleanToList(c.A, c.B, 0, pieces);
    ClipperLib::Clipper clipper;
    ClipperLib::Paths solution;
    clipper.AddPath(c.PA, ClipperLib::ptSubject, true);
    clipper.AddPath(c.PB, ClipperLib::ptClip, true);
    clipper.Execute(ClipperLib::ctDifference, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    CheckArea(State, PiecesArea(pieces), ClipperArea(solution), Arcs);
  }
  for (auto _ : State) {
    T2DElemList pieces;
    ContoursBooleanToList(c.A, c.B, 0, pieces);
    benchmark::DoNotOptimize(pieces.Count());
  }
  State.counters["vertices"] = static_cast<double>(c.PA.size());
}

void BM_Boolean_Clipper(benchmark::State& State, bool Arcs) {
  TCase c(static_cast<int>(State.range(0)), Arcs, BooleanInner);
  ClipperLib::Clipper clipper;
  ClipperLib::Paths solution;
  for (auto _ : State) {
    clipper.Clear();
    clipper.AddPath(c.PA, ClipperLib::ptSubject, true);
    clipper.AddPath(c.PB, ClipperLib::ptClip, true);
    clipper.Execute(ClipperLib::ctDifference, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    benchmark::DoNotOptimize(solution.size());
  }
  State.counters["area_mm2"] = ClipperArea(solution);
  State.counters["vertices"] = static_cast<double>(c.PA.size());
}

// Outwards: the contour is turned clockwise so that its left is outside, as
// the drawing generator passes it. Round corners beside jtRound, sharp
// corners (the offset lines extended to meet) beside jtMiter with a miter
// limit that never cuts a corner of these stars.
void BM_Offset_Orv(benchmark::State& State, bool Arcs, bool Sharp) {
  TCase c(static_cast<int>(State.range(0)), Arcs, OffsetInner);
  c.A.InvertDirection();
  T2DPoint pos = ElementSidePoint(*c.A.First(), 0.1);
  {
    T2DElemList dest;
    OffsetContour(c.A, dest, pos, OffsetDist, Sharp, 0);
    ClipperLib::ClipperOffset offset(1000);
    offset.ArcTolerance = Accuracy * Scale;
    ClipperLib::Paths solution;
    offset.AddPath(c.PA, Sharp ? ClipperLib::jtMiter : ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    offset.Execute(solution, OffsetDist * Scale);
    CheckArea(State, std::fabs(ContourArea(dest)), ClipperArea(solution), true);
  }
  for (auto _ : State) {
    T2DElemList dest;
    OffsetContour(c.A, dest, pos, OffsetDist, Sharp, 0);
    benchmark::DoNotOptimize(dest.Count());
  }
  State.counters["vertices"] = static_cast<double>(c.PA.size());
}

void BM_Offset_Clipper(benchmark::State& State, bool Arcs, bool Sharp) {
  TCase c(static_cast<int>(State.range(0)), Arcs, OffsetInner);
  ClipperLib::ClipperOffset offset(1000);
  offset.ArcTolerance = Accuracy * Scale;
  ClipperLib::Paths solution;
  for (auto _ : State) {
    offset.Clear();
    offset.AddPath(c.PA, Sharp ? ClipperLib::jtMiter : ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    offset.Execute(solution, OffsetDist * Scale);
    benchmark::DoNotOptimize(solution.size());
  }
  State.counters["area_mm2"] = ClipperArea(solution);
  State.counters["vertices"] = static_cast<double>(c.PA.size());
}

// Five runs of a tenth of a second each, interleaved with the other cases'
// runs at random: a single run of a few microseconds swings by a quarter on
// a busy machine.
void Sizes(benchmark::internal::Benchmark* B) {
  B->Arg(10)
      ->Arg(100)
      ->Arg(1000)
      ->Unit(benchmark::kMicrosecond)
      ->MinTime(orv::bench::BenchMinTime(0.1))
      ->Repetitions(orv::bench::BenchRepetitions(5));
}

} // namespace

BENCHMARK_CAPTURE(BM_Boolean_Orv, polygon, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Boolean_Clipper, polygon, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Boolean_Orv, arcs, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Boolean_Clipper, arcs, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Offset_Orv, polygon_round, false, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Offset_Clipper, polygon_round, false, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Offset_Orv, arcs_round, true, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Offset_Clipper, arcs_round, true, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Offset_Orv, polygon_sharp, false, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Offset_Clipper, polygon_sharp, false, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Offset_Orv, arcs_sharp, true, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Offset_Clipper, arcs_sharp, true, true)->Apply(Sizes);

int main(int argc, char** argv) {
  return orv::bench::RunInterleaved(argc, argv);
}
