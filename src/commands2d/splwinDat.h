// The spline engine: smooth curves through (or near) up to 50 nodes in
// five kinds, drawn as a rubber band while the nodes are edited and added
// to the drawing as a chain of short segments.
//
// Kinds: 1 "Интерполир." natural cubic spline, 2 "Сглажив." smoothing
// spline (Reinsch, in de Boor's SMOOTH form; standard deviation
// 0.75 / TekMstb at every node, smoothing limit n), 3 "Напряженный" taut
// spline (de Boor's TAUTSP, gamma 2.5; at least 4 nodes), 4 "Кривая Безье"
// uniform cubic B-spline and 5 "В-сплайн" beta-spline (bias 1, tension 10)
// with the nodes as control points and phantom end points. Kinds 1 to 3 run
// on the chord length (a node distance under 0.3 counts as 0.3), kinds 4
// and 5 on the node number. Each coordinate is a piecewise cubic of its
// own (a taut spline adds knots by coordinate, up to 2n - 4 pieces).
//
// The curve is sampled about every 5 drawing units of arc length and at
// every node parameter; the samples stay in SplineWorkList, so the next
// rubber band first draws the last one again with the not-XOR pen, which
// erases it. Segments of the chain run from node 1 to node n; those of
// 0.01 or less are skipped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Draw2DState.h"
#include "draw2d/gprdat.h"

namespace orv {

constexpr int32_t MaxSplineNodes = 50;
// A taut spline of n nodes needs up to 2n - 4 pieces.
constexpr int32_t MaxSplinePieces = 2 * MaxSplineNodes - 4;
constexpr double SplineSampleStep = 5.0;
// A curve of more than 5,000,000 units (from nodes far beyond any sheet)
// is sampled only at its nodes after this many samples.
constexpr size_t MaxSplineSamples = 1000000;

// One sampled point of the curve.
struct Tpo {
  double x = 0, y = 0;
};

// The polyline drawn last (main thread only).
const std::vector<Tpo>& SplineWorkList();
// Forgets the last rubber band without erasing it.
void ClearSplainList();

// One coordinate as a piecewise cubic: piece j starts at Breaks[j] and
// holds the value and the first, second and third derivative there.
struct TSplinePieces {
  int32_t L = 0;
  TRangeArray<double, 1, MaxSplinePieces + 1> Breaks;
  TRangeArray<std::array<double, 4>, 1, MaxSplinePieces> Coef;
  // The piece found last; the search starts there.
  int32_t Memory = 1;

  // The piece holding s (the first before the first break, the last from
  // the last break on).
  int32_t Find(double s);
  void Evaluate(double s, double& value, double& derivative);
};

// The curve of one build: node parameters and the two coordinates.
struct TSplineCurve {
  int32_t N = 0;
  TRangeArray<double, 1, MaxSplineNodes> T;
  TSplinePieces X, Y;
};

// The curve of the kind through the nodes 1..n; false for a kind without a
// curve (not 1..5) and for too few nodes (under 3; under 4 for kind 3).
// Kind 2 smooths with the standard deviation 0.75 / scale. ERangeError for
// n outside 1..50.
bool MakeSplineCurve(int32_t kind, const Mas_PointSplain& x, const Mas_PointSplain& y, int32_t n, double scale,
                     TSplineCurve& curve);

// The samples of the curve: every 5 units of arc length and at each node
// parameter, the last at the last node's (at most MaxSplineSamples, and
// the nodes).
void SampleSplineCurve(TSplineCurve& curve, std::vector<Tpo>& samples);

// Draws and builds the spline: permanent draws with the line type's pen
// (highlighted for mode 3), else as a not-XOR rubber band in the system
// colour; addSegments appends the chain to TekStructur. Nothing happens
// for too few nodes; ERangeError for a count outside 1..50.
void BuildSplain(uint16_t lineType, const TPColor& color, int32_t drawMode, double thickness, const Mas_PointSplain& x,
                 const Mas_PointSplain& y, int32_t count, int32_t kind, bool permanent, bool addSegments);

} // namespace orv
