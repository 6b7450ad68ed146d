// The steps that the splits of element lists and the chainings of their
// pieces share: the split points of one element in their order along it,
// the choice of the next piece at a chain's end, and the chaining through a
// table of the pieces' ends. The plain routines and the faster paths of the
// offsets and the Booleans go through the same code, so that they give the
// same points and the same chains.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "geometry/GeomAlgorithm2d.h"
#include "geometry/Geometry2D.h"

namespace orv::geompieces {

inline constexpr double PointTolerance = 0.001;
inline constexpr double ParamZero = 1e-10;

// The split points of a line, an arc or a circle sorted by their distance
// along it. One collector serves element after element (Start), its points
// and their keys kept in arrays lent by the caller, which keep their room.
class TSplitPoints {
public:
  TSplitPoints(std::vector<T2DPoint>& Points, std::vector<double>& Keys) : FPoints(Points), FKeys(Keys) {}
  TSplitPoints(const TSplitPoints&) = delete;
  TSplitPoints& operator=(const TSplitPoints&) = delete;

  void Start(const T2DElement& El) {
    Begin(El, El.IsLine(), El.IsArc(), El.IsCircle(), ElementEndPoint(El, true), ElementEndPoint(El, false));
  }

  // Start of a line, its ends read without the dispatch on the kind.
  void StartLine(const T2DLine& Line) { Begin(Line, true, false, false, Line.Pos1, Line.Pos2); }

  // The crossings of the element with X.
  void Collect(const T2DElement& X) {
    if (&X == FEl || !(X.IsLine() || X.IsArc() || X.IsCircle() || X.IsEllipse())) return;
    if (FArc && X.IsArc()) {
      CollectArc(static_cast<const T2DArc&>(X), static_cast<const T2DArc&>(X).ArcRadius());
      return;
    }
    T2DPoint p1, p2;
    int n = FEl->Intersect(X, p1, p2);
    Take(X, n, p1, p2);
  }

  // Collect of an arc X of radius Radius (its ArcRadius) when the element
  // is an arc, with the element's radius worked out once.
  void CollectArc(const T2DArc& X, double Radius) {
    if (&X == FEl) return;
    const T2DArc& arc = *static_cast<const T2DArc*>(FEl);
    if (!FRadiusKnown) {
      FArcRadius = arc.ArcRadius();
      FRadiusKnown = true;
    }
    T2DPoint p1, p2;
    int n = T2DArc::Intersect(X, Radius, arc, FArcRadius, p1, p2);
    Take(X, n, p1, p2);
  }

  // The crossings of the element with X found already: N points P1, P2 (N
  // of the element's Intersect with X; -1 where they share a circle).
  void Take(const T2DElement& X, int N, const T2DPoint& P1, const T2DPoint& P2) {
    if (N >= 1) Insert(P1);
    if (N >= 2) Insert(P2);
    if (N == -1 && (X.IsLine() || X.IsArc()))
      for (bool atStart : {true, false}) {
        T2DPoint end = ElementEndPoint(X, atStart);
        if (DistanceFrom(end) < ParamZero) Insert(end);
      }
  }

  const std::vector<T2DPoint>& Points() const { return FPoints; }

  // Round elements order their points by a key without angle functions
  // where it decides with certainty (the default), else (and always when
  // not Cheap) by the lengths along them; the order is the same.
  void SetCheapKeys(bool Cheap) { FCheap = Cheap; }

private:
  void Begin(const T2DElement& El, bool Line, bool Arc, bool Circle, const T2DPoint& StartPoint,
             const T2DPoint& EndPoint) {
    FEl = &El;
    FLine = Line;
    FArc = Arc;
    FCircle = Circle;
    FStart = StartPoint;
    FEnd = EndPoint;
    FPoints.clear();
    FKeys.clear();
    FRoundKeys.clear();
    FRound = false;
    FAngles = false;
    FRadiusKnown = false;
  }

  void Insert(const T2DPoint& P) {
    if (!FCircle && (P == FStart || P == FEnd)) return;
    for (const T2DPoint& q : FPoints)
      if (q == P) return;
    // A lone point needs no key: the keys are measured when a second one
    // comes.
    if (FPoints.empty()) {
      FPoints.push_back(P);
      return;
    }
    if (FKeys.empty()) PushKey(FPoints.front());
    PushKey(P);
    const size_t last = FKeys.size() - 1;
    size_t at = 0;
    while (at < last && !After(at, last))
      ++at;
    FPoints.insert(FPoints.begin() + at, P);
    if (at == last) return;
    // The new key moves from the end to its place.
    std::rotate(FKeys.begin() + at, FKeys.begin() + last, FKeys.end());
    if (!FLine) std::rotate(FRoundKeys.begin() + at, FRoundKeys.begin() + last, FRoundKeys.end());
  }

  // What a point of a round element keeps for its key: the cosine of its
  // angle from the start (clamped), whether it lies within the first half
  // turn, and its length along the element once measured.
  struct TRoundKey {
    double Cosine;
    bool Ahead;
    bool Measured;
    double Length;
  };

  // Appends the key of P: for a line its distance from the start; for an
  // arc or a circle the cheap key, 1 - cosine within the first half turn
  // and 3 + cosine beyond (rising with the angle), the length measured
  // when needed.
  void PushKey(const T2DPoint& P) {
    if (FLine) {
      FKeys.push_back(Key(P));
      return;
    }
    TRoundKey key = RoundKey(P);
    FKeys.push_back(key.Ahead ? 1 - key.Cosine : 3 + key.Cosine);
    FRoundKeys.push_back(key);
  }

  // The point of key A comes after the one of key B along the element, as
  // the comparison of their lengths along it decides: cheap keys apart by
  // more than CheapGap decide alone.
  bool After(size_t A, size_t B) {
    if (FLine) return FKeys[A] > FKeys[B];
    if (FCheap && FCheapValid) {
      if (FKeys[A] > FKeys[B] + CheapGap) return true;
      if (FKeys[A] < FKeys[B] - CheapGap) return false;
    }
    return Measured(A) > Measured(B);
  }
  double Measured(size_t I) {
    TRoundKey& key = FRoundKeys[I];
    if (!key.Measured) {
      key.Length = Length(key);
      key.Measured = true;
    }
    return key.Length;
  }

  // Cosines in the same half turn that differ by more than this give
  // angles (acos) apart by more again, far beyond their rounding; across
  // the half turn the angles stand on either side of pi by as much.
  static constexpr double CheapGap = 1e-9;

  // The length along the element from its start to P: for an arc or a
  // circle the length of the arc from the start to P (ObjLength of that
  // arc), with the radius and the start's direction worked out once. A
  // circle is measured counter-clockwise from its point at angle 0.
  double Key(const T2DPoint& P) {
    if (FLine) return Distance2D(static_cast<const T2DLine*>(FEl)->Pos1, P);
    return Length(RoundKey(P));
  }
  TRoundKey RoundKey(const T2DPoint& P) {
    const bool circle = FCircle;
    const T2DPoint& centre = circle ? FEl->AsCircle().Center : static_cast<const T2DArc*>(FEl)->Center;
    const bool dir = circle || static_cast<const T2DArc*>(FEl)->ArcDir;
    if (!FRound) {
      T2DArc start(FStart, FStart, centre, dir);
      FRadius = start.ArcRadius();
      FStartDir = start.Pos1Dir();
      FRound = true;
      FCheapValid = std::isfinite(FRadius) && FRadius > 0;
    }
    T2DPoint u = P - centre;
    u.Normalize();
    const double cosine = FStartDir * u;
    // A cosine that is not a number leaves the order to the lengths.
    if (!(cosine == cosine)) FCheapValid = false;
    return {std::clamp(cosine, -1.0, 1.0), (FStartDir / u > 0) == dir, false, 0};
  }
  double Length(const TRoundKey& K) const {
    const double c = std::acos(K.Cosine);
    return FRadius * (K.Ahead ? c : 2 * std::numbers::pi - c);
  }

  // DistanceToPoint of the element, an arc's with the angles of its ends
  // worked out once.
  double DistanceFrom(const T2DPoint& P) {
    if (!FArc) return FEl->DistanceToPoint(P);
    const T2DArc& arc = *static_cast<const T2DArc*>(FEl);
    if (!FAngles) {
      FStartAngle = arc.Pos1Angle();
      FEndAngle = arc.Pos2Angle();
      FAngles = true;
    }
    return Distance2D(P, arc.ClosestPoint(P, FStartAngle, FEndAngle));
  }

  std::vector<T2DPoint>& FPoints;
  std::vector<double>& FKeys;
  const T2DElement* FEl = nullptr;
  bool FLine = false, FArc = false, FCircle = false;
  T2DPoint FStart, FEnd;
  bool FRadiusKnown = false;
  double FArcRadius = 0;
  bool FAngles = false;
  double FStartAngle = 0, FEndAngle = 0;
  bool FRound = false;
  double FRadius = 0;
  T2DPoint FStartDir;
  bool FCheap = true, FCheapValid = false;
  std::vector<TRoundKey> FRoundKeys;
};

// The choice of FindNextElement at the end of Cur over candidates offered
// in list order: among the lines and arcs that start or end there (those
// that end there are turned round when offered), the sharpest turn to the
// left (to the right when Reverse), among equal turns the arc of the
// smaller radius turning that way.
class TNextChoice {
public:
  TNextChoice(const T2DElement& Cur, bool Reverse)
      : FT0(ElementEndTangent(Cur, false)), FEnd(ElementEndPoint(Cur, false)), FReverse(Reverse) {}

  const T2DPoint& End() const { return FEnd; }

  // Offers a list element; true when it became the best so far.
  bool Offer(T2DElement& X) {
    const bool line = X.IsLine();
    if (!line && !X.IsArc()) return false;
    const T2DPoint& start = line ? static_cast<const T2DLine&>(X).Pos1 : static_cast<const T2DArc&>(X).Pos1;
    if (!(start == FEnd)) {
      const T2DPoint& end = line ? static_cast<const T2DLine&>(X).Pos2 : static_cast<const T2DArc&>(X).Pos2;
      if (!(end == FEnd)) return false;
      X.InvertDirection();
    }
    T2DPoint t1 = ElementEndTangent(X, true);
    double c = FT0 * t1;
    if (c < -0.999) return false;
    double theta = std::acos(std::clamp(c, -1.0, 1.0));
    if (FT0 / t1 < 0) theta = -theta;
    if (FReverse) theta = -theta;
    double weight = 0;
    if (!line) {
      const T2DArc& arc = static_cast<const T2DArc&>(X);
      const double r = arc.ArcRadius();
      weight = arc.ArcDir ? 1e9 - r : r - 1e9;
      if (FReverse) weight = -weight;
    }
    if (theta > FBest + PointTolerance || (std::fabs(theta - FBest) < PointTolerance && weight > FBestWeight)) {
      FBest = theta;
      FBestWeight = weight;
      FFound = true;
      return true;
    }
    return false;
  }

  bool Found() const { return FFound; }

private:
  T2DPoint FT0;
  T2DPoint FEnd;
  bool FReverse;
  double FBest = -std::numbers::pi;
  double FBestWeight = -1e9;
  bool FFound = false;
};

// ChainElements of Items (Items[0] first) into Dest through a table of
// their ends, Ends.Query(P, Out) giving the indices (ascending) of at least
// the items with an end at P: the candidates at each end offered in list
// order, so that the choice and the reversals are those of the plain scan.
// The items taken are marked in Taken (one entry an item, all clear).
template <class TEnds>
void ChainThroughEnds(const std::vector<T2DElement*>& Items, const TEnds& Ends, std::vector<uint8_t>& Taken,
                      T2DElemList& Dest) {
  std::vector<int> candidates;
  auto next = [&](const T2DElement& Cur, bool Reverse) -> int {
    TNextChoice choice(Cur, Reverse);
    Ends.Query(choice.End(), candidates);
    int best = -1;
    for (int i : candidates)
      if (!Taken[i] && choice.Offer(*Items[i])) best = i;
    return best;
  };
  auto move = [&](int i) {
    Taken[i] = 1;
    Dest.Add(Items[i]);
  };
  const T2DPoint start = ElementEndPoint(*Items[0], true);
  move(0);
  while (!SamePoint2D(ElementEndPoint(*Dest.Last(), false), start)) {
    int i = next(*Dest.Last(), false);
    if (i < 0) break;
    move(i);
  }
  if (!SamePoint2D(ElementEndPoint(*Dest.Last(), false), start)) {
    Dest.InvertDirection();
    for (;;) {
      int i = next(*Dest.Last(), true);
      if (i < 0) break;
      move(i);
      if (SamePoint2D(ElementEndPoint(*Dest.Last(), false), start)) break;
    }
  }
}

} // namespace orv::geompieces
