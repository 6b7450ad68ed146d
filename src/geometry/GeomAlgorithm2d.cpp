// Element helpers, distances, snap points, merging, splitting and chaining.
#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "geometry/GeomAlgorithm2d.Index.h"
#include "geometry/GeomAlgorithm2d.Pieces.h"
#include "geometry/GeomAlgorithm2d.h"

namespace orv {

namespace {

constexpr double Tolerance = 0.001;

// The unit normal to the left of a line: the direction LineAngle + pi/2,
// (0, 1) for a line of no length.
T2DPoint LeftNormal(const T2DLine& Line) {
  T2DPoint d = Line.LineDir();
  double len = d.Length();
  return len > 0 ? T2DPoint{-d.y / len, d.x / len} : T2DPoint{0, 1};
}

// Keeps a list's OwnsObjects cleared for a scope.
class TOwnsObjectsOff {
public:
  explicit TOwnsObjectsOff(T2DElemList& List) : FList(List), FSaved(List.OwnsObjects()) { List.SetOwnsObjects(false); }
  ~TOwnsObjectsOff() { FList.SetOwnsObjects(FSaved); }
  TOwnsObjectsOff(const TOwnsObjectsOff&) = delete;
  TOwnsObjectsOff& operator=(const TOwnsObjectsOff&) = delete;

private:
  T2DElemList& FList;
  bool FSaved;
};

} // namespace

// ---------------------------------------------------------------------------
// Element helpers

T2DPoint ElementEndPoint(const T2DElement& El, bool AtStart) {
  // The kind is known in each case: no checked casts.
  switch (El.ElType()) {
  case T2DElementType::etLine: {
    const T2DLine& line = static_cast<const T2DLine&>(El);
    return AtStart ? line.Pos1 : line.Pos2;
  }
  case T2DElementType::etArc: {
    const T2DArc& arc = static_cast<const T2DArc&>(El);
    return AtStart ? arc.Pos1 : arc.Pos2;
  }
  case T2DElementType::etCircle: {
    const T2DCircle& c = El.AsCircle();
    return {c.Center.x + c.CirRadius, c.Center.y};
  }
  default: throw E2DError::CreateInvalidElType(El);
  }
}

T2DPoint ElementEndTangent(const T2DElement& El, bool AtStart) {
  if (El.IsLine()) return El.AsLine().NormDir();
  // The radial direction at the end turned a quarter: the direction of the
  // end's angle plus (counter-clockwise) or minus pi/2.
  const T2DArc& arc = El.AsArc();
  T2DPoint r = (AtStart ? arc.Pos1 : arc.Pos2) - arc.Center;
  double len = r.Length();
  r = len > 0 ? r / len : T2DPoint{1, 0};
  return arc.ArcDir ? T2DPoint{-r.y, r.x} : T2DPoint{r.y, -r.x};
}

T2DPoint ElementSidePoint(const T2DElement& El, double Dist) {
  switch (El.ElType()) {
  case T2DElementType::etLine: {
    // LineCenter() + LeftNormal() * Dist, spelt out: the inside tests of
    // the Booleans ask this for every piece.
    const T2DLine& line = static_cast<const T2DLine&>(El);
    const T2DPoint mid = (line.Pos1 + line.Pos2) / 2, d = line.Pos2 - line.Pos1;
    const double len = std::sqrt(d.x * d.x + d.y * d.y);
    const T2DPoint normal = len > 0 ? T2DPoint{-d.y / len, d.x / len} : T2DPoint{0, 1};
    return mid + normal * Dist;
  }
  case T2DElementType::etArc: {
    const T2DArc& arc = El.AsArc();
    T2DPoint m = arc.ArcCenter();
    return PointOnCircle2D(m, arc.ArcDir ? -Dist : Dist, DirectionAngle2D(arc.Center, m));
  }
  case T2DElementType::etCircle: {
    const T2DCircle& c = El.AsCircle();
    return {c.Center.x + (c.Dir ? c.CirRadius + Dist : c.CirRadius - Dist), c.Center.y};
  }
  default: throw E2DError::CreateInvalidElType(El);
  }
}

// ---------------------------------------------------------------------------
// Distances

double LinesDistance(const T2DLine& L1, const T2DLine& L2) {
  return std::min({DistanceToSegment2D(L1.Pos1, L2.Pos1, L2.Pos2), DistanceToSegment2D(L1.Pos2, L2.Pos1, L2.Pos2),
                   DistanceToSegment2D(L2.Pos1, L1.Pos1, L1.Pos2), DistanceToSegment2D(L2.Pos2, L1.Pos1, L1.Pos2)});
}

double LineArcDistance(const T2DLine& L, const T2DArc& A) {
  return std::min({L.DistanceToPoint(A.Pos1), L.DistanceToPoint(A.Pos2), A.DistanceToPoint(L.Pos1),
                   A.DistanceToPoint(L.Pos2), A.DistanceToPoint(L.ClosestPoint(A.Center))});
}

double ArcsDistance(const T2DArc& A1, const T2DArc& A2) {
  return std::min({A2.DistanceToPoint(A1.Pos1), A2.DistanceToPoint(A1.Pos2), A1.DistanceToPoint(A2.Pos1),
                   A1.DistanceToPoint(A2.Pos2), A2.DistanceToPoint(A1.ClosestPoint(A2.ArcCenter())),
                   A1.DistanceToPoint(A2.ClosestPoint(A1.ArcCenter()))});
}

double ElementsDistance(const T2DElement& E1, const T2DElement& E2) {
  if (E1.IsIntersected(E2)) return 0;
  if (E1.IsLine() && E2.IsLine()) return LinesDistance(E1.AsLine(), E2.AsLine());
  if (E1.IsLine() && E2.IsArc()) return LineArcDistance(E1.AsLine(), E2.AsArc());
  if (E1.IsArc() && E2.IsLine()) return LineArcDistance(E2.AsLine(), E1.AsArc());
  return ArcsDistance(E1.AsArc(), E2.AsArc());
}

double ContourElementDistance(const T2DElemList& List, const T2DElement& El) {
  double result = 1e25;
  // Elements whose boxes lie farther apart than the smallest distance so far
  // (with room for the tolerances of IsIntersected) cannot lower it.
  bool boxed = El.IsLine() || El.IsArc();
  T2DPoint min, max;
  if (boxed) geomindex::ElementBox(El, min, max);
  for (const T2DElement* e : List) {
    if (boxed && (e->IsLine() || e->IsArc())) {
      T2DPoint emin, emax;
      geomindex::ElementBox(*e, emin, emax);
      double dx = std::max({emin.x - max.x, min.x - emax.x, 0.0});
      double dy = std::max({emin.y - max.y, min.y - emax.y, 0.0});
      if (std::sqrt(dx * dx + dy * dy) > result + 0.01) continue;
    }
    result = std::min(result, ElementsDistance(*e, El));
  }
  return result;
}

bool FindNearestSnapPoint(const T2DElemList& Contour, const T2DPoint& P, double& Distance, T2DPoint& SnapPoint,
                          int Flags, int& Kind) {
  bool found = false;
  auto offer = [&](const T2DPoint& Candidate, int CandidateKind) {
    double d = Distance2D(P, Candidate);
    if (d < Distance) {
      Distance = d;
      SnapPoint = Candidate;
      Kind = CandidateKind;
      found = true;
    }
  };
  for (const T2DElement* e : Contour) {
    if (e->IsLine()) {
      const T2DLine& line = e->AsLine();
      if (Flags & SnapEnds) {
        offer(line.Pos1, 0);
        offer(line.Pos2, 0);
      }
      if (Flags & SnapMiddles) offer(line.LineCenter(), 1);
    } else if (e->IsArc()) {
      const T2DArc& arc = e->AsArc();
      if (Flags & SnapEnds) {
        offer(arc.Pos1, 0);
        offer(arc.Pos2, 0);
      }
      if (Flags & SnapMiddles) offer(arc.ArcCenter(), 1);
      if (Flags & SnapCentres) offer(arc.Center, 2);
    } else if (e->IsCircle()) {
      if (Flags & SnapCentres) offer(e->AsCircle().Center, 2);
    }
  }
  return found;
}

// ---------------------------------------------------------------------------
// Merging

std::unique_ptr<T2DLine> MergeCollinearLines(const T2DLine& L1, const T2DLine& L2) {
  T2DPoint u1 = L1.NormDir(), u2 = L2.NormDir();
  if (!(std::fabs(u1 * u2) >= 0.999999)) return nullptr;
  if (!(DistanceToLine2D(L1.Pos1, L2.Pos1, u2) <= Tolerance)) return nullptr;
  int axis = std::fabs(u2.x) > std::fabs(u2.y) ? 0 : 1;
  double a1 = L1.Pos1.GetCoord(axis), a2 = L1.Pos2.GetCoord(axis);
  double b1 = L2.Pos1.GetCoord(axis), b2 = L2.Pos2.GetCoord(axis);
  double minA = std::min(a1, a2), maxA = std::max(a1, a2), minB = std::min(b1, b2), maxB = std::max(b1, b2);
  if (minA - Tolerance > maxB || maxA + Tolerance < minB) return nullptr;
  // The points of L2's carrier line at the two coordinates.
  auto onCarrier = [&](double Coord) {
    double t = (Coord - L2.Pos1.GetCoord(axis)) / u2.GetCoord(axis);
    return L2.Pos1 + u2 * t;
  };
  auto result = std::make_unique<T2DLine>(onCarrier(std::min(minA, minB)), onCarrier(std::max(maxA, maxB)));
  // The carrier gives the other coordinate; the compared one is kept exact.
  result->Pos1.SetCoord(axis, std::min(minA, minB));
  result->Pos2.SetCoord(axis, std::max(maxA, maxB));
  return result;
}

std::unique_ptr<T2DElement> MergeArcs(const T2DArc& A1, const T2DArc& A2) {
  if (!SamePoint2D(A1.Center, A2.Center) || !(std::fabs(A1.ArcRadius() - A2.ArcRadius()) < Tolerance)) return nullptr;
  bool a = A2.PointOnCircleOnArc(A1.Pos1), b = A2.PointOnCircleOnArc(A1.Pos2);
  bool c = A1.PointOnCircleOnArc(A2.Pos1), d = A1.PointOnCircleOnArc(A2.Pos2);
  if (a && b && A2.PointOnCircleOnArc(A1.ArcCenter())) return A2.MakeCopy();
  if (c && d && A1.PointOnCircleOnArc(A2.ArcCenter())) return A1.MakeCopy();
  if (!a && !b && !c && !d) return nullptr;
  auto r = std::make_unique<T2DArc>();
  r->Assign(A1);
  bool sameDir = A1.ArcDir == A2.ArcDir;
  if (a) r->Pos1 = sameDir ? A2.Pos1 : A2.Pos2;
  if (b && !SamePoint2D(r->Pos1, r->Pos2)) r->Pos2 = sameDir ? A2.Pos2 : A2.Pos1;
  if (SamePoint2D(r->Pos1, r->Pos2)) {
    auto circle = std::make_unique<T2DCircle>(A1.ArcRadius());
    circle->Center = A1.Center;
    return circle;
  }
  return r;
}

namespace {

double RadiusOf(const T2DElement& E) {
  return E.IsCircle() ? E.AsCircle().CirRadius : E.AsArc().ArcRadius();
}

T2DPoint CentreOf(const T2DElement& E) {
  return E.IsCircle() ? E.AsCircle().Center : E.AsArc().Center;
}

std::unique_ptr<T2DElement> MergePair(const T2DElement& E, const T2DElement& X) {
  if (E.IsLine() && X.IsLine()) return MergeCollinearLines(E.AsLine(), X.AsLine());
  if (E.IsArc() && X.IsArc()) return MergeArcs(E.AsArc(), X.AsArc());
  bool eRound = E.IsArc() || E.IsCircle(), xRound = X.IsArc() || X.IsCircle();
  if (eRound && xRound && (E.IsCircle() || X.IsCircle())) {
    if (std::fabs(RadiusOf(E) - RadiusOf(X)) < Tolerance && SamePoint2D(CentreOf(E), CentreOf(X)))
      return E.IsCircle() ? E.MakeCopy() : X.MakeCopy();
  }
  return nullptr;
}

} // namespace

void MergeOverlappingElements(T2DElemList& List) {
  for (int i = 0; i < List.Count(); ++i) {
    T2DElement* e = List.Objects(i);
    if (!e || !(e->IsLine() || e->IsArc() || e->IsCircle())) continue;
    int j = i + 1;
    while (j < List.Count()) {
      T2DElement* x = List.Objects(j);
      std::unique_ptr<T2DElement> q = x ? MergePair(*e, *x) : nullptr;
      if (!q) {
        ++j;
        continue;
      }
      List.Delete(j);
      q->Data = e->Data;
      if (q->ElType() == e->ElType()) {
        e->Assign(*q);
      } else {
        List.Insert(i, q.release());
        List.Delete(i + 1);
        e = List.Objects(i);
      }
      j = i + 1;
    }
  }
}

// ---------------------------------------------------------------------------
// Split points

namespace {

bool Splittable(const T2DElement& E) {
  return E.IsLine() || E.IsArc() || E.IsCircle();
}

void AppendPieces(const T2DElement& El, const std::vector<T2DPoint>& Splits, T2DElemList& Dest) {
  auto add = [&](std::unique_ptr<T2DElement> Piece) {
    Piece->Data = El.Data;
    Dest.Add(std::move(Piece));
  };
  if (El.IsLine()) {
    const T2DLine& line = El.AsLine();
    T2DPoint from = line.Pos1;
    for (const T2DPoint& p : Splits) {
      add(std::make_unique<T2DLine>(from, p));
      from = p;
    }
    add(std::make_unique<T2DLine>(from, line.Pos2));
  } else if (El.IsArc()) {
    const T2DArc& arc = El.AsArc();
    T2DPoint from = arc.Pos1;
    for (const T2DPoint& p : Splits) {
      add(std::make_unique<T2DArc>(from, p, arc.Center, arc.ArcDir));
      from = p;
    }
    add(std::make_unique<T2DArc>(from, arc.Pos2, arc.Center, arc.ArcDir));
  } else if (El.IsCircle()) {
    if (Splits.size() < 2) {
      add(El.MakeCopy());
      return;
    }
    const T2DPoint& centre = El.AsCircle().Center;
    for (size_t k = 0; k < Splits.size(); ++k)
      add(std::make_unique<T2DArc>(Splits[k], Splits[(k + 1) % Splits.size()], centre, true));
  }
}

// Widening of the boxes in the split search: intersections are accepted a
// little beyond the ends (segment parameters open by 1e-10, tangencies
// within 0.001), never by this much.
constexpr double SplitBoxMargin = 0.01;

// The distance the far marks of the Booleans promise, with a margin for the
// rounding of the cross products (below 1e-4 of a line's length for
// coordinates up to 1e10).
constexpr double FarApart = SplitBoxMargin * 1.01;

// Coordinates within which those margins hold with room to spare; beyond
// them (or not numbers) nothing is shown apart and the pieces are counted.
bool Modest(const T2DPoint& P) {
  return std::fabs(P.x) <= 1e9 && std::fabs(P.y) <= 1e9;
}

// Whether one of the lines lies wholly on one side of the other's carrier,
// farther from it than FarApart: the lines then keep more than 0.01 apart.
// False where that is not shown (lines that cross or come near, a line of
// no length, coordinates not numbers).
bool LinesApart(const T2DLine& E, const T2DLine& X) {
  auto clearOf = [](const T2DLine& L, const T2DLine& M) {
    const T2DPoint d = L.Pos2 - L.Pos1;
    const double m = FarApart * d.Length();
    const double c1 = d / (M.Pos1 - L.Pos1), c2 = d / (M.Pos2 - L.Pos1);
    return (c1 > m && c2 > m) || (c1 < -m && c2 < -m);
  };
  if (!(Modest(E.Pos1) && Modest(E.Pos2) && Modest(X.Pos1) && Modest(X.Pos2))) return false;
  return clearOf(E, X) || clearOf(X, E);
}

// How far from the other operand the half of an end piece at the end of
// its element must be shown to keep (the side points stand 0.001 from the
// pieces), with a margin for the rounding of its middle.
constexpr double HalfApart = 0.0025;

// Whether A-B lies wholly on one side of L's carrier, farther from it than
// HalfApart.
bool SegmentClearOf(const T2DLine& L, const T2DPoint& A, const T2DPoint& B) {
  if (!(Modest(L.Pos1) && Modest(L.Pos2) && Modest(A) && Modest(B))) return false;
  const T2DPoint d = L.Pos2 - L.Pos1;
  const double m = HalfApart * d.Length();
  const double c1 = d / (A - L.Pos1), c2 = d / (B - L.Pos1);
  return (c1 > m && c2 > m) || (c1 < -m && c2 < -m);
}

} // namespace

void CollectSplitPoints(const T2DElement& El, const T2DElemList& List, T2DPointList& Points) {
  geomindex::TScratch<T2DPoint> points;
  geomindex::TScratch<double> keys;
  geompieces::TSplitPoints splits(*points, *keys);
  splits.Start(El);
  for (const T2DElement* x : List)
    if (x) splits.Collect(*x);
  for (const T2DPoint& p : splits.Points())
    Points.Add(p);
}

void SplitElementsAtIntersections(const T2DElemList& Src, const T2DElemList& Others, T2DElemList& Dest) {
  geomindex::SplitRecordingFar(Src, Others, Dest, nullptr);
}

namespace {

// SplitRecordingFar over the lists' boxes (of ListBoxes), with the grid
// over Others when it has one; Record (when given) gets what
// SplitBothRecorded describes.
void SplitWithBoxes(const T2DElemList& Src, const std::vector<geomindex::TListBox>& SrcBoxes, const T2DElemList& Others,
                    const std::vector<geomindex::TListBox>& OtherBoxes, geomindex::TElementBoxIndex* Index,
                    T2DElemList& Dest, std::vector<const T2DElement*>* Far, geomindex::TSplitRecord* Record) {
  thread_local std::vector<int> scratch;
  // A split inside a split (none calls back today) gets its own list.
  std::vector<int> candidates;
  candidates.swap(scratch);
  struct TGiveBack {
    std::vector<int>& Candidates;
    ~TGiveBack() {
      if (Candidates.capacity() > scratch.capacity()) Candidates.swap(scratch);
    }
  } giveBack{candidates};
  // The pieces gather in a list of the thread that keeps its room, and Dest
  // takes them in one step with its room taken once. A split inside a
  // split (none today) adds to Dest directly.
  struct TGathered {
    std::unique_ptr<T2DElemList> List;
    bool Busy = false;
  };
  thread_local TGathered gathered;
  T2DElemList* pieces = &Dest;
  if (!gathered.Busy) {
    if (!gathered.List) {
      gathered.List = std::make_unique<T2DElemList>();
      gathered.List->SetOwnsObjects(false);
    }
    gathered.Busy = true;
    pieces = gathered.List.get();
  }
  struct THandOver {
    T2DElemList* Pieces;
    T2DElemList& Dest;
    bool Large = false;
    ~THandOver() {
      if (Pieces == &Dest) return;
      // Whatever an exception left here is freed; the room of a very long
      // list is given back.
      for (T2DElement* e : *Pieces)
        delete e;
      if (Pieces->Count() > 65536) Large = true;
      Pieces->Clear();
      if (Large) gathered.List.reset();
      gathered.Busy = false;
    }
  } handOver{pieces, Dest};
  // Without the index, the widened boxes still pass over most pairs cheaply.
  // An element without a finite box meets every element: it stands here
  // with the box of the whole plane, which no comparison excludes (not even
  // with a box of an element not a number).
  T2DElement* const* others = Others.Count() > 0 ? &*Others.begin() : nullptr;
  geomindex::TScratch<double, 1> scratchSides;
  geomindex::TBoxSidesStore boxes(*scratchSides);
  if (!Index) {
    boxes.Reset(Others.Count());
    for (int i = 0; i < Others.Count(); ++i) {
      const geomindex::TListBox& x = OtherBoxes[i];
      T2DPoint mn{-INFINITY, -INFINITY}, mx{INFINITY, INFINITY};
      if (x.Kind == geomindex::TListBox::kBoxed || x.Kind == geomindex::TListBox::kCircle) {
        const T2DPoint lo = x.Min - SplitBoxMargin, hi = x.Max + SplitBoxMargin;
        if (std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y)) {
          mn = lo;
          mx = hi;
        }
      }
      boxes.Set(i, mn, mx);
    }
  }
  // The arrays of the thread: one element's points are collected at a time.
  geomindex::TScratch<T2DPoint> splitPoints;
  geomindex::TScratch<double> splitKeys;
  geompieces::TSplitPoints splits(*splitPoints, *splitKeys);
  // The far marks of the Booleans go by distance; those of Far by the boxes
  // alone.
  const bool apartShown = Record && (Record->Parents || Record->FarPieces);
  geomindex::TScratch<const T2DLine*> scratchNear;
  std::vector<const T2DLine*>& nearLines = *scratchNear;
  for (int s = 0; s < Src.Count(); ++s) {
    const T2DElement* el = Src.begin()[s];
    if (!el || !Splittable(*el)) continue;
    if (el->IsLine())
      splits.StartLine(*static_cast<const T2DLine*>(el));
    else
      splits.Start(*el);
    bool far = true;
    // The lines of Others near a line (their boxes meet, not shown apart),
    // and whether only lines are near it.
    nearLines.clear();
    bool onlyLines = true;
    const bool line = el->IsLine();
    // An element of Others whose box meets the element's leaves it far for
    // the Booleans only when the two are lines shown to keep apart.
    auto meets = [&](const T2DElement& X) {
      if (!(apartShown && line)) {
        far = false;
        return;
      }
      // Nothing more is to be shown.
      if (!far && !onlyLines) return;
      if (!X.IsLine()) {
        far = onlyLines = false;
        return;
      }
      const T2DLine& x = static_cast<const T2DLine&>(X);
      if (&X != el && LinesApart(*static_cast<const T2DLine*>(el), x)) return;
      far = false;
      if (&X == el) onlyLines = false;
      nearLines.push_back(&x);
    };
    if (Index) {
      T2DPoint mn = SrcBoxes[s].Min - SplitBoxMargin, mx = SrcBoxes[s].Max + SplitBoxMargin;
      Index->Query(mn, mx, candidates);
      // The grid's cells hold more elements than those whose boxes meet;
      // the others cannot meet the element.
      for (int i : candidates)
        if (Index->BoxMeets(i, mn, mx)) {
          splits.Collect(*others[i]);
          meets(*others[i]);
        }
    } else {
      // The boxes met are marked first, 64 at a time, and their elements
      // collected in list order afterwards; empty entries are passed over.
      const geomindex::TBoxSides& sides = boxes.Sides();
      for (int base = 0; base < sides.Count; base += 64)
        for (uint64_t hits = geomindex::MeetingBoxes(sides, base, SrcBoxes[s].Min, SrcBoxes[s].Max); hits != 0;
             hits &= hits - 1) {
          const T2DElement* x = others[base + std::countr_zero(hits)];
          if (!x) continue;
          meets(*x);
          // Collect of a line at a line, without its dispatch on the kinds.
          if (!(el->IsLine() && x->IsLine())) {
            splits.Collect(*x);
          } else if (x != el) {
            T2DPoint p;
            if (static_cast<const T2DLine*>(el)->Intersect(*static_cast<const T2DLine*>(x), p))
              splits.Take(*x, 1, p, p);
          }
        }
    }
    const int before = pieces->Count();
    AppendPieces(*el, splits.Points(), *pieces);
    if (far && Far)
      for (int k = before; k < pieces->Count(); ++k)
        Far->push_back(pieces->begin()[k]);
    if (!apartShown) continue;
    const int count = pieces->Count() - before;
    // A line cut in two or more, near lines only: the half of its first
    // piece at the line's start, and that of its last at the line's end,
    // may keep clear of them all.
    T2DElement* const* made = &*pieces->begin() + before;
    auto halfClear = [&](const T2DLine& Piece, bool AtStart) {
      const T2DPoint middle = (Piece.Pos1 + Piece.Pos2) / 2;
      for (const T2DLine* x : nearLines)
        if (!SegmentClearOf(*x, AtStart ? Piece.Pos1 : Piece.Pos2, middle)) return false;
      return true;
    };
    const bool halves = !far && line && onlyLines && count >= 2;
    const bool firstClear = halves && halfClear(*static_cast<const T2DLine*>(made[0]), true);
    const bool lastClear = halves && halfClear(*static_cast<const T2DLine*>(made[count - 1]), false);
    auto kind = [&](int k) -> uint8_t {
      if (far) return geomindex::TSplitRecord::kFar;
      return (k == 0 && firstClear) || (k == count - 1 && lastClear) ? geomindex::TSplitRecord::kHalfClear : 0;
    };
    if (Record->Parents)
      for (int k = 0; k < count; ++k) {
        Record->Parents->push_back(s);
        Record->Far->push_back(kind(k));
      }
    if (Record->FarPieces && far)
      for (int k = 0; k < count; ++k)
        Record->FarPieces->push_back(made[k]);
    if (Record->HalfClearPieces) {
      if (firstClear) Record->HalfClearPieces->push_back(made[0]);
      if (lastClear) Record->HalfClearPieces->push_back(made[count - 1]);
    }
  }
  if (pieces != &Dest) {
    handOver.Large = pieces->Count() > 65536;
    Dest.AddList(*pieces, false);
    pieces->Clear();
  }
}

std::unique_ptr<geomindex::TElementBoxIndex> SplitGrid(const std::vector<geomindex::TListBox>& Boxes) {
  if (static_cast<int>(Boxes.size()) < geomindex::IndexThreshold) return nullptr;
  return std::make_unique<geomindex::TElementBoxIndex>(Boxes, SplitBoxMargin);
}

} // namespace

void geomindex::SplitRecordingFar(const T2DElemList& Src, const T2DElemList& Others, T2DElemList& Dest,
                                  std::vector<const T2DElement*>* Far) {
  geomindex::TScratch<geomindex::TListBox, 0> scratchSrc;
  geomindex::TScratch<geomindex::TListBox, 1> scratchOthers;
  std::vector<geomindex::TListBox>& srcBoxes = *scratchSrc;
  std::vector<geomindex::TListBox>& otherBoxes = *scratchOthers;
  geomindex::ListBoxes(Src, srcBoxes);
  geomindex::ListBoxes(Others, otherBoxes);
  std::unique_ptr<geomindex::TElementBoxIndex> index = SplitGrid(otherBoxes);
  SplitWithBoxes(Src, srcBoxes, Others, otherBoxes, index.get(), Dest, Far, nullptr);
}

void geomindex::SplitBothRecorded(const T2DElemList& A, const T2DElemList& B, T2DElemList& PiecesA,
                                  TSplitRecord& RecordA, T2DElemList& PiecesB, TSplitRecord& RecordB) {
  geomindex::TScratch<geomindex::TListBox, 0> scratchA;
  geomindex::TScratch<geomindex::TListBox, 1> scratchB;
  std::vector<geomindex::TListBox>& boxesA = *scratchA;
  std::vector<geomindex::TListBox>& boxesB = *scratchB;
  geomindex::ListBoxes(A, boxesA);
  geomindex::ListBoxes(B, boxesB);
  RecordA.Grid = SplitGrid(boxesA);
  RecordB.Grid = SplitGrid(boxesB);
  for (auto [record, list] : {std::pair{&RecordA, &A}, std::pair{&RecordB, &B}}) {
    if (record->Parents) {
      record->Parents->clear();
      record->Far->clear();
    }
    if (record->HalfClearPieces) record->HalfClearPieces->clear();
    // Most pieces are far in most Booleans.
    if (record->FarPieces) record->FarPieces->reserve(record->FarPieces->size() + list->Count());
  }
  SplitWithBoxes(A, boxesA, B, boxesB, RecordB.Grid.get(), PiecesA, nullptr, &RecordA);
  SplitWithBoxes(B, boxesB, A, boxesA, RecordA.Grid.get(), PiecesB, nullptr, &RecordB);
}

// ---------------------------------------------------------------------------
// Chaining

namespace {

// ChainElements over a large list: the candidates at each end come from the
// end-point hash, offered in list order, so that the choice, the reversals
// and the order of the elements left over are those of the plain scan.
void ChainElementsHashed(T2DElemList& Src, T2DElemList& Dest) {
  std::vector<T2DElement*> items(Src.begin(), Src.end());
  std::vector<uint8_t> taken(items.size(), 0);
  geompieces::ChainThroughEnds(items, geomindex::TEndPointHash(items), taken, Dest);
  Src.Clear(); // not owning here: nothing is freed
  for (size_t i = 0; i < items.size(); ++i)
    if (!taken[i]) Src.Add(items[i]);
}

} // namespace

bool FindNextElement(T2DElemList& List, const T2DElement& Cur, bool Reverse, int& Index) {
  geompieces::TNextChoice choice(Cur, Reverse);
  for (int i = 0; i < List.Count(); ++i) {
    T2DElement* x = List.Objects(i);
    if (x && choice.Offer(*x)) Index = i;
  }
  return choice.Found();
}

void ChainElements(T2DElemList& Src, T2DElemList& Dest) {
  if (Src.Count() == 0) return;
  TOwnsObjectsOff guard(Src);
  if (Src.Count() >= geomindex::IndexThreshold) {
    ChainElementsHashed(Src, Dest);
    return;
  }
  T2DPoint start = ElementEndPoint(*Src.First(), true);
  Dest.Add(Src.Extract(0));
  int index = 0;
  while (!SamePoint2D(ElementEndPoint(*Dest.Last(), false), start) && FindNextElement(Src, *Dest.Last(), false, index))
    Dest.Add(Src.Extract(index));
  if (!SamePoint2D(ElementEndPoint(*Dest.Last(), false), start)) {
    Dest.InvertDirection();
    while (FindNextElement(Src, *Dest.Last(), true, index)) {
      Dest.Add(Src.Extract(index));
      if (SamePoint2D(ElementEndPoint(*Dest.Last(), false), start)) break;
    }
  }
}

} // namespace orv
