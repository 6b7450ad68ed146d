// Offsets of elements and contours, offsets towards a point and fillets.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "geometry/GeomAlgorithm2d.Index.h"
#include "geometry/GeomAlgorithm2d.Pieces.h"
#include "geometry/GeomAlgorithm2d.Plain.h"
#include "geometry/GeomAlgorithm2d.h"
#include "geometry/Geometry3D.Vectors.h"

namespace orv {

namespace {

constexpr double Tolerance = 0.001;
constexpr double ParamZero = 1e-10;
constexpr double Pi = std::numbers::pi;

// Any address will do: the marker is compared, never followed.
char OffsetPieceMarkerTarget;

void SetEndPoint(T2DElement& El, bool AtStart, const T2DPoint& P) {
  if (El.IsLine())
    (AtStart ? El.AsLine().Pos1 : El.AsLine().Pos2) = P;
  else
    (AtStart ? El.AsArc().Pos1 : El.AsArc().Pos2) = P;
}

// The unit tangent of an arc at a point of its circle, in its direction of travel.
T2DPoint ArcTangentAt(const T2DArc& Arc, const T2DPoint& P) {
  T2DPoint r = P - Arc.Center;
  r.Normalize();
  return Arc.ArcDir ? T2DPoint{-r.y, r.x} : T2DPoint{r.y, -r.x};
}

} // namespace

void* const OffsetPieceMarker = &OffsetPieceMarkerTarget;

// ---------------------------------------------------------------------------
// Offsets of single elements

void OffsetElement(const T2DElement& El, T2DElemList& List, bool RoundCaps, double Dist) {
  if (El.IsLine()) {
    const T2DLine& line = El.AsLine();
    T2DPoint d = line.LineDir();
    double len = d.Length();
    // The left normal, the direction LineAngle + pi/2.
    T2DPoint n = (len > 0 ? T2DPoint{-d.y / len, d.x / len} : T2DPoint{0, 1}) * Dist;
    if (RoundCaps) List.AddArc(line.Pos1 - n, line.Pos1 + n, line.Pos1, false);
    List.AddLine(line.Pos1 + n, line.Pos2 + n)->Data = OffsetPieceMarker;
    if (RoundCaps) List.AddArc(line.Pos2 + n, line.Pos2 - n, line.Pos2, false);
    return;
  }
  if (!El.IsArc()) return;
  const T2DArc& arc = El.AsArc();
  double d = arc.ArcDir ? -Dist : Dist;
  T2DPoint u1 = arc.Pos1Dir() * d, u2 = arc.Pos2Dir() * d;
  std::unique_ptr<T2DArc> offset;
  if (arc.ArcRadius() + d > ParamZero) {
    offset = std::make_unique<T2DArc>(arc.Pos1 + u1, arc.Pos2 + u2, arc.Center, arc.ArcDir);
    offset->Data = OffsetPieceMarker;
  }
  if (!RoundCaps) {
    if (offset) List.Add(std::move(offset));
    return;
  }
  auto startCap = std::make_unique<T2DArc>(arc.Pos1 - u1, arc.Pos1 + u1, arc.Pos1, false);
  auto endCap = std::make_unique<T2DArc>(arc.Pos2 + u2, arc.Pos2 - u2, arc.Pos2, false);
  std::unique_ptr<T2DArc> startRest, endRest;
  T2DPoint p1, p2;
  int n = startCap->Intersect(*endCap, p1, p2);
  if (n == 1 || n == 2) {
    if (!offset) {
      T2DPoint cut = p1;
      if (n == 2 && Distance2D(p2, endCap->Pos2) > Distance2D(p1, endCap->Pos2)) cut = p2;
      startCap->Pos2 = cut;
      endCap->Pos1 = cut;
    } else if (n == 2) {
      if (Distance2D(p2, arc.Center) > Distance2D(p1, arc.Center)) std::swap(p1, p2);
      startRest = std::make_unique<T2DArc>(p2, startCap->Pos2, startCap->Center, startCap->ArcDir);
      endRest = std::make_unique<T2DArc>(endCap->Pos1, p2, endCap->Center, endCap->ArcDir);
      startCap->Pos2 = p1;
      endCap->Pos1 = p1;
    }
  }
  List.Add(std::move(startCap));
  if (offset) List.Add(std::move(offset));
  List.Add(std::move(endCap));
  if (startRest) List.Add(std::move(startRest));
  if (endRest) List.Add(std::move(endRest));
}

namespace {

bool IsFinitePoint(const T2DPoint& P) {
  return std::isfinite(P.x) && std::isfinite(P.y);
}

bool IsFiniteElement(const T2DElement& El) {
  if (El.IsLine()) return IsFinitePoint(El.AsLine().Pos1) && IsFinitePoint(El.AsLine().Pos2);
  if (El.IsArc())
    return IsFinitePoint(El.AsArc().Pos1) && IsFinitePoint(El.AsArc().Pos2) && IsFinitePoint(El.AsArc().Center);
  if (El.IsCircle()) return IsFinitePoint(El.AsCircle().Center) && std::isfinite(El.AsCircle().CirRadius);
  return true;
}

// A line that an earlier join shrank to (nearly) nothing has no direction
// of its own any more.
bool IsDegenerateLine(const T2DElement& El) {
  return El.IsLine() && El.AsLine().ObjLength() < Tolerance;
}

// JoinOffsetElements with the tangents given for a degenerate line: the
// direction it had as an offset, before the joins shortened it. Without a
// finite tangent the ends are joined as for parallel tangents, and a meeting
// point that is not finite is never set.
void JoinOffsetPieces(T2DElement& A, T2DElement& B, T2DElemList& List, const T2DPoint* TangentA,
                      const T2DPoint* TangentB) {
  T2DPoint p1, p2;
  int n = A.Intersect(B, p1, p2);
  if (n == 1 || n == 2) {
    T2DPoint end = ElementEndPoint(A, false);
    T2DPoint meet = (n == 2 && Distance2D(p2, end) < Distance2D(p1, end)) ? p2 : p1;
    if (!IsFinitePoint(meet)) return;
    SetEndPoint(A, false, meet);
    SetEndPoint(B, true, meet);
    return;
  }
  T2DPoint s = ElementEndPoint(A, false), q = ElementEndPoint(B, true);
  T2DPoint ta = TangentA && IsDegenerateLine(A) ? *TangentA : ElementEndTangent(A, false);
  T2DPoint tb = TangentB && IsDegenerateLine(B) ? *TangentB : ElementEndTangent(B, true);
  double t = 0;
  if (IsFinitePoint(ta) && IsFinitePoint(tb) && LineIntersectParam2D(s, ta, q, tb, t)) {
    T2DPoint x = s + ta * t;
    if (!IsFinitePoint(x)) return;
    if (A.IsLine())
      A.AsLine().Pos2 = x;
    else if (!SamePoint2D(x, s))
      List.AddLine(s, x);
    if (B.IsLine())
      B.AsLine().Pos1 = x;
    else if (!SamePoint2D(x, q))
      List.AddLine(x, q);
    return;
  }
  if (B.DistanceToPoint(s) < Tolerance)
    SetEndPoint(B, true, s);
  else if (!SamePoint2D(s, q))
    List.AddLine(s, q);
}

// Removes (and frees, when owning) the elements with a coordinate that is
// not a number or not finite.
void DropNonFiniteElements(T2DElemList& List) {
  for (int i = List.Count() - 1; i >= 0; --i)
    if (List.Objects(i) && !IsFiniteElement(*List.Objects(i))) List.Delete(i);
}

} // namespace

void JoinOffsetElements(T2DElement& A, T2DElement& B, T2DElemList& List) {
  JoinOffsetPieces(A, B, List, nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Offset contour

namespace {

// The widening of the split search: split points lie on their element far
// closer than this, and chain ends are joined within the point tolerance.
constexpr double NearPieceMargin = 0.01;

// Sorts the items First..Last by their member X0, finite numbers all, in
// some order of equal ones: many items are dealt into as many buckets by
// the value, each bucket then sorted on its own.
template <class T> void SortByX0(T* First, T* Last) {
  const size_t n = static_cast<size_t>(Last - First);
  if (n < 1000) {
    std::sort(First, Last, [](const T& a, const T& b) { return a.X0 < b.X0; });
    return;
  }
  double lo = First->X0, hi = First->X0;
  for (const T* p = First; p != Last; ++p) {
    lo = std::min(lo, p->X0);
    hi = std::max(hi, p->X0);
  }
  const double scale = hi > lo ? static_cast<double>(n) / (hi - lo) : 0;
  auto bucket = [&](double X) { return std::min(n - 1, static_cast<size_t>((X - lo) * scale)); };
  if (!std::isfinite(scale) || !std::isfinite(lo) || !std::isfinite(hi)) {
    std::sort(First, Last, [](const T& a, const T& b) { return a.X0 < b.X0; });
    return;
  }
  std::vector<size_t> start(n + 1, 0);
  for (const T* p = First; p != Last; ++p)
    ++start[bucket(p->X0) + 1];
  for (size_t b = 0; b < n; ++b)
    start[b + 1] += start[b];
  std::vector<T> dealt(n);
  std::vector<size_t> fill(start.begin(), start.end() - 1);
  for (const T* p = First; p != Last; ++p)
    dealt[fill[bucket(p->X0)]++] = *p;
  for (size_t b = 0; b < n; ++b) {
    T *from = dealt.data() + start[b], *to = dealt.data() + start[b + 1];
    if (to - from < 2) continue;
    if (to - from > 16) {
      std::sort(from, to, [](const T& a, const T& x) { return a.X0 < x.X0; });
      continue;
    }
    for (T* p = from + 1; p != to; ++p)
      for (T* q = p; q != from && q->X0 < (q - 1)->X0; --q)
        std::swap(*q, *(q - 1));
  }
  std::copy(dealt.begin(), dealt.end(), First);
}

// The round caps at the corners that turn towards the offset side. There
// the offsets of the two elements cross each other before they reach the
// caps, which lie inside the band of the neighbouring element apart from
// the ends that meet their own offsets; their pieces keep off the outline
// that a chain of Mode 0 follows, and the split search may leave them out
// (LeftOutPiece). Where the turn is sharp enough that the offsets' crossing,
// the nearest point of the outline to the corner, stands off the caps'
// circle by twice the margin (at Dist over the cosine of half the turn),
// they need not cut the others either (LeftOutCap). Only the groups of cap,
// offset and cap of OffsetElement qualify, and only gentle turns are left
// alone.
enum TCapUse : uint8_t { Used, LeftOutPiece, LeftOutCap };

std::vector<TCapUse> InnerCornerCaps(const T2DElemList& Src, const T2DElemList& Work, const std::vector<int>& Group,
                                     double Dist) {
  std::vector<TCapUse> use(Work.Count(), Used);
  const int n = Src.Count();
  auto simple = [&](int k) {
    return Group[k + 1] - Group[k] == 3 && Work.Objects(Group[k] + 1)->Data == OffsetPieceMarker;
  };
  for (int k = 0; k < n; ++k) {
    int next = (k + 1) % n;
    if (!simple(k) || !simple(next)) continue;
    const T2DElement &a = *Src.Objects(k), &b = *Src.Objects(next);
    if (!SamePoint2D(ElementEndPoint(a, false), ElementEndPoint(b, true))) continue;
    T2DPoint t0 = ElementEndTangent(a, false), t1 = ElementEndTangent(b, true);
    // A turn towards the offset side of more than about a degree, not a
    // turn back.
    const double cosine = t0 * t1;
    if (t0 / t1 * (Dist > 0 ? 1 : -1) > 0.02 && cosine > -0.9) {
      const double halfCosine = std::sqrt(std::max(0.0, (1 + cosine) / 2));
      TCapUse how = halfCosine * (1 + 2 * NearPieceMargin / std::fabs(Dist)) <= 1 ? LeftOutCap : LeftOutPiece;
      use[Group[k] + 2] = std::max(use[Group[k] + 2], how);
      use[Group[next]] = std::max(use[Group[next]], how);
    }
  }
  return use;
}

// The round caps at the corners that turn away from the offset side. The
// outline runs along the two caps' common circle only between the ends of
// the two offsets, over the turn; the rest of either cap lies within the
// neighbouring bands. The split search may pass over the pairs whose
// crossings can only lie in that rest: the boxes of the caps are those of
// the parts that hold the turn and a little more, and the parts beyond
// (the dropped parts) must then keep off the chain. Only the groups of
// cap, offset and cap of OffsetElement qualify.
struct TCapCore {
  int Index;         // in the working list, then in the sources
  T2DPoint Min, Max; // the box of the part kept
  // The dropped part: clockwise from From to To about Center, its box, and
  // its directions from Center widened by what the margin subtends at its
  // ends, counter-clockwise from Start to End (Wide: a half turn or more).
  T2DPoint From, To, Center;
  double Radius;
  T2DPoint DropMin, DropMax;
  T2DPoint Start, End;
  bool Wide;
};

// V turned counter-clockwise by the angle of cosine Cos and sine Sin.
T2DPoint Turned(const T2DPoint& V, double Cos, double Sin) {
  return {V.x * Cos - V.y * Sin, V.x * Sin + V.y * Cos};
}

// The box of the points C + U of radius R counter-clockwise from U1 to U2
// (less than a half turn apart).
void SweepBox(const T2DPoint& C, const T2DPoint& U1, const T2DPoint& U2, double R, T2DPoint& Min, T2DPoint& Max) {
  Min = {C.x + std::min(U1.x, U2.x), C.y + std::min(U1.y, U2.y)};
  Max = {C.x + std::max(U1.x, U2.x), C.y + std::max(U1.y, U2.y)};
  // The ends of the axes within the sweep: U1 / a >= 0 and a / U2 >= 0 for
  // a = (1, 0), (0, 1), (-1, 0), (0, -1).
  if (U1.y <= 0 && U2.y >= 0) Max.x = std::max(Max.x, C.x + R);
  if (U1.x >= 0 && U2.x <= 0) Max.y = std::max(Max.y, C.y + R);
  if (U1.y >= 0 && U2.y <= 0) Min.x = std::min(Min.x, C.x - R);
  if (U1.x <= 0 && U2.x >= 0) Min.y = std::min(Min.y, C.y - R);
}

// A core for the cap's part clockwise from Keep1 to Keep2, and the rest
// from Drop1 to Drop2 (one pair shares a point), its directions widened by
// the turn of cosine Cos and sine Sin.
TCapCore CapCore(int Index, const T2DArc& Cap, const T2DPoint& Keep1, const T2DPoint& Keep2, const T2DPoint& Drop1,
                 const T2DPoint& Drop2, double Cos, double Sin) {
  TCapCore core;
  core.Index = Index;
  core.Center = Cap.Center;
  core.Radius = Cap.ArcRadius();
  core.From = Drop1;
  core.To = Drop2;
  const T2DPoint& c = Cap.Center;
  SweepBox(c, Keep2 - c, Keep1 - c, std::max(core.Radius, Distance2D(Keep2, c)), core.Min, core.Max);
  const T2DPoint u = Drop2 - c, v = Drop1 - c;
  SweepBox(c, u, v, std::max({core.Radius, u.Length(), v.Length()}), core.DropMin, core.DropMax);
  core.Start = Turned(u, Cos, -Sin);
  core.End = Turned(v, Cos, Sin);
  // A half turn or more, or too near one to tell.
  core.Wide = !(core.Start / core.End > 1e-9 * core.Start.Length() * core.End.Length());
  return core;
}

std::vector<TCapCore> OuterCornerCores(const T2DElemList& Src, const T2DElemList& Work, const std::vector<int>& Group,
                                       double Dist) {
  std::vector<TCapCore> cores;
  // Caps far larger than the margin only, and small enough that the
  // check of the chain sees the margin through the rounding of the
  // crossings with their circles.
  if (!(Dist > 8 * NearPieceMargin && Dist < 1e5)) return cores;
  const int n = Src.Count();
  auto simple = [&](int k) {
    return Group[k + 1] - Group[k] == 3 && Work.Objects(Group[k] + 1)->Data == OffsetPieceMarker;
  };
  // Beyond the turn the parts kept reach as far again as an offset that
  // leaves the circle along its tangent takes to stand off it by twice the
  // margin, and a little more; the turns up to a limit where the parts
  // dropped still have some length. The directions of the parts dropped
  // are widened by what twice the margin subtends at the caps' radius,
  // with room for rounding. Worked out at the first corner that may
  // qualify.
  bool known = false;
  double cosBeyond = 0, sinBeyond = 0, cosLimit = 0, cosWiden = 0, sinWiden = 0;
  auto workOut = [&]() {
    const double beyond = 1.5 * std::acos(Dist / (Dist + 2 * NearPieceMargin)) + 0.02;
    cosBeyond = std::cos(beyond);
    sinBeyond = std::sin(beyond);
    cosLimit = std::cos(Pi - 0.2 - beyond);
    const double widen = std::asin(2 * NearPieceMargin / Dist) + 1e-6;
    cosWiden = std::cos(widen);
    sinWiden = std::sin(widen);
    known = true;
  };
  if (n == 0) return cores;
  T2DElement* const* src = &*Src.begin();
  for (int k = 0; k < n; ++k) {
    const int next = k + 1 < n ? k + 1 : 0;
    if (!src[k] || !src[next]) continue;
    const T2DElement &a = *src[k], &b = *src[next];
    if (!(a.IsLine() || a.IsArc()) || !(b.IsLine() || b.IsArc())) continue;
    // Between elements shorter than the distance: beside longer ones the
    // caps meet few others beyond the turn, and the check of the chain
    // would cost more than the pairs passed over.
    const T2DPoint& start = a.IsLine() ? a.AsLine().Pos1 : a.AsArc().Pos1;
    const T2DPoint& corner = a.IsLine() ? a.AsLine().Pos2 : a.AsArc().Pos2;
    const T2DPoint& join = b.IsLine() ? b.AsLine().Pos1 : b.AsArc().Pos1;
    const T2DPoint& end = b.IsLine() ? b.AsLine().Pos2 : b.AsArc().Pos2;
    const T2DPoint u = corner - start, v = end - join;
    if (!(u * u < Dist * Dist && v * v < Dist * Dist)) continue;
    if (!SamePoint2D(corner, join) || !simple(k) || !simple(next)) continue;
    if (!known) workOut();
    const T2DPoint t0 = ElementEndTangent(a, false), t1 = ElementEndTangent(b, true);
    // A turn away from the offset side of more than about a degree.
    const double cross = t0 / t1, cosine = t0 * t1;
    if (!(cross < -0.02) || !(cosine > cosLimit)) continue;
    const T2DElement &endCap = *Work.Objects(Group[k] + 2), &startCap = *Work.Objects(Group[next]);
    if (!endCap.IsArc() || !startCap.IsArc()) continue;
    // The end cap holds the turn at its start, the start cap at its end;
    // both run clockwise. The turn and what lies beyond it, as a cosine and
    // a sine.
    const T2DArc& e = endCap.AsArc();
    const T2DArc& s = startCap.AsArc();
    if (e.ArcDir || s.ArcDir) continue;
    const double sine = -cross;
    const double c = cosine * cosBeyond - sine * sinBeyond, si = sine * cosBeyond + cosine * sinBeyond;
    const T2DPoint q = e.Center + Turned(e.Pos1 - e.Center, c, -si);
    const T2DPoint p = s.Center + Turned(s.Pos2 - s.Center, c, si);
    cores.push_back(CapCore(Group[k] + 2, e, e.Pos1, q, q, e.Pos2, cosWiden, sinWiden));
    cores.push_back(CapCore(Group[next], s, p, s.Pos2, s.Pos1, p, cosWiden, sinWiden));
  }
  return cores;
}

// P may lie within Margin of the arc: near an end, or near the circle in the
// arc's sweep (no angle functions).
bool NearArc(const T2DArc& Arc, const T2DPoint& P, double Margin) {
  if (Distance2D(P, Arc.Pos1) <= Margin || Distance2D(P, Arc.Pos2) <= Margin) return true;
  T2DPoint v = P - Arc.Center, u1 = Arc.Pos1 - Arc.Center, u2 = Arc.Pos2 - Arc.Center;
  if (std::fabs(v.Length() - u1.Length()) > Margin) return false;
  if (!Arc.ArcDir) std::swap(u1, u2);
  // v within the counter-clockwise sweep from u1 to u2.
  if (u1 / u2 >= 0) return u1 / v >= 0 && v / u2 >= 0;
  return !(u2 / v > 0 && v / u1 > 0);
}

// Some end of a chained piece comes near one of the elements left out of the
// split search. Every piece of the chain starts where the one before it ends
// (within the point tolerance), so the starts and the last end stand for all
// ends: the margin is several times the tolerance.
bool ChainTouches(const T2DElemList& Chain, int From, const T2DElemList& LeftOut) {
  if (LeftOut.Count() == 0 || From >= Chain.Count()) return false;
  geomindex::TElementBoxIndex index(LeftOut, NearPieceMargin);
  std::vector<int> candidates;
  auto near = [&](const T2DPoint& P) {
    index.Query(P, P, candidates);
    for (int k : candidates) {
      const T2DElement& e = *LeftOut.Objects(k);
      if (e.IsArc() ? NearArc(e.AsArc(), P, NearPieceMargin) : e.DistanceToPoint(P) <= NearPieceMargin) return true;
    }
    return false;
  };
  for (int i = From; i < Chain.Count(); ++i) {
    const T2DElement& e = *Chain.Objects(i);
    if (near(ElementEndPoint(e, true))) return true;
    if (i + 1 < Chain.Count() && !SamePoint2D(ElementEndPoint(e, false), ElementEndPoint(*Chain.Objects(i + 1), true)))
      if (near(ElementEndPoint(e, false))) return true;
  }
  return near(ElementEndPoint(*Chain.Last(), false));
}

// The directions U (from the centre) within the sweep of the arc.
bool WithinArcSweep(const T2DArc& Arc, const T2DPoint& U) {
  T2DPoint u1 = Arc.Pos1 - Arc.Center, u2 = Arc.Pos2 - Arc.Center;
  if (!Arc.ArcDir) std::swap(u1, u2);
  if (u1 / u2 >= 0) return u1 / U >= 0 && U / u2 >= 0;
  return !(u2 / U > 0 && U / u1 > 0);
}

// The nearest and the farthest distance from C of the points of a line or
// an arc.
void DistanceRange(const T2DElement& El, const T2DPoint& C, double& Near, double& Far) {
  const T2DPoint p1 = ElementEndPoint(El, true), p2 = ElementEndPoint(El, false);
  const double d1 = Distance2D(p1, C), d2 = Distance2D(p2, C);
  Far = std::max(d1, d2);
  if (El.IsLine()) {
    Near = DistanceToSegment2D(C, p1, p2);
    return;
  }
  Near = std::min(d1, d2);
  const T2DArc& arc = El.AsArc();
  const T2DPoint u = C - arc.Center;
  const double a = u.Length(), r = arc.ArcRadius();
  if (!(a > 0)) {
    Near = Far = r;
    return;
  }
  if (WithinArcSweep(arc, u)) Near = std::fabs(a - r);
  if (WithinArcSweep(arc, u * -1)) Far = a + r;
}

// The boxes of the parts of an arc within Reach of C, their corners into
// Points (Count of them, room for eight). False where a box holds C or the
// parts are not known: the arc touches the circle of Reach or shares it.
bool ArcPartsWithin(const T2DArc& Arc, const T2DPoint& C, double Reach, T2DPoint* Points, int& Count) {
  const double r = Arc.ArcRadius();
  T2DPoint x[2];
  const int n = CirclesIntersection2D(Arc.Center, C, r, Reach, x[0], x[1]);
  if (n < 0 || n == 1) return false;
  // The crossings on the arc by their angle from its start along it.
  const T2DPoint u0 = Arc.Pos1 - Arc.Center;
  const double start = std::atan2(u0.y, u0.x), way = Arc.ArcDir ? 1 : -1;
  auto along = [&](const T2DPoint& P) {
    const T2DPoint v = P - Arc.Center;
    double a = std::atan2(u0 / v, u0 * v) * way;
    return a < 0 ? a + 2 * Pi : a;
  };
  struct TStop {
    double Key;
    T2DPoint P;
  } stops[4];
  int count = 0;
  stops[count++] = {0, Arc.Pos1};
  for (int i = 0; i < n; ++i)
    if (Arc.PointOnCircleOnArc(x[i])) stops[count++] = {along(x[i]), x[i]};
  const double sweep = Arc.ArcAngle();
  if (!(sweep > 0)) return false;
  stops[count++] = {sweep, Arc.Pos2};
  if (count == 4 && stops[2].Key < stops[1].Key) std::swap(stops[1], stops[2]);
  Count = 0;
  for (int i = 0; i + 1 < count; ++i) {
    if (!(stops[i].Key <= stops[i + 1].Key)) return false;
    const double mid = start + way * (stops[i].Key + stops[i + 1].Key) / 2;
    if (!(Distance2D(PointOnCircle2D(Arc.Center, r, mid), C) < Reach)) continue;
    T2DPoint mn, mx;
    geomindex::ElementBox(T2DArc(stops[i].P, stops[i + 1].P, Arc.Center, Arc.ArcDir), mn, mx);
    if (mn.x <= C.x && C.x <= mx.x && mn.y <= C.y && C.y <= mx.y) return false;
    for (const T2DPoint& p : {mn, mx, T2DPoint{mn.x, mx.y}, T2DPoint{mx.x, mn.y}})
      Points[Count++] = p;
  }
  return Count > 0;
}

// The directions seen from C of the points of a line or an arc that lie
// within Reach of C: counter-clockwise from Lo to Hi, less than a half turn
// apart. A line is cut to the disc first; an arc about C gives its own
// ends, another arc the boxes of its parts within the disc. False where
// the range may be wider or is not known.
bool DirectionSpan(const T2DElement& El, const T2DPoint& C, double Reach, T2DPoint& Lo, T2DPoint& Hi) {
  T2DPoint points[8];
  int count = 0;
  if (El.IsLine()) {
    const T2DPoint p1 = El.AsLine().Pos1, d = El.AsLine().Pos2 - p1;
    if (!(d.Length() > 0)) return false;
    double t0 = 0, t1 = 0;
    if (LineCircleIntersectParams2D(p1, d, C, Reach, t0, t1) != 2) return false;
    t0 = std::max(t0, 0.0);
    t1 = std::min(t1, 1.0);
    if (!(t0 <= t1)) return false;
    points[count++] = p1 + d * t0;
    points[count++] = p1 + d * t1;
  } else if (El.IsArc()) {
    const T2DArc& arc = El.AsArc();
    if (arc.Center == C) {
      Lo = (arc.ArcDir ? arc.Pos1 : arc.Pos2) - C;
      Hi = (arc.ArcDir ? arc.Pos2 : arc.Pos1) - C;
      return Lo / Hi > 0;
    }
    if (!ArcPartsWithin(arc, C, Reach, points, count)) {
      return false;
    }
  } else {
    return false;
  }
  // All within the open half-plane about their mean direction: there the
  // turn from one to another orders them.
  T2DPoint ref{0, 0};
  for (int i = 0; i < count; ++i)
    ref = ref + (points[i] - C);
  for (int i = 0; i < count; ++i)
    if (!(ref * (points[i] - C) > 1e-9 * ref.Length() * (points[i] - C).Length())) return false;
  Lo = Hi = points[0] - C;
  for (int i = 1; i < count; ++i) {
    const T2DPoint v = points[i] - C;
    if (Lo / v < 0)
      Lo = v;
    else if (v / Hi < 0)
      Hi = v;
  }
  return true;
}

// ContourElementDistance from one list, its elements' boxes worked out once
// for many elements: the same smallest distance, the same elements passed
// over (those whose boxes lie farther than the smallest distance so far,
// with room for the tolerances of IsIntersected).
class TListDistance {
public:
  explicit TListDistance(const T2DElemList& List) : FList(List) {
    FBoxes.reserve(List.Count());
    for (const T2DElement* e : List) {
      TBox box;
      box.Boxed = e && (e->IsLine() || e->IsArc());
      if (box.Boxed) geomindex::ElementBox(*e, box.Min, box.Max);
      FBoxes.push_back(box);
    }
  }

  double operator()(const T2DElement& El) const {
    double result = 1e25;
    bool boxed = El.IsLine() || El.IsArc();
    T2DPoint min, max;
    if (boxed) geomindex::ElementBox(El, min, max);
    for (int i = 0; i < FList.Count(); ++i) {
      const TBox& b = FBoxes[i];
      if (boxed && b.Boxed) {
        double dx = std::max({b.Min.x - max.x, min.x - b.Max.x, 0.0});
        double dy = std::max({b.Min.y - max.y, min.y - b.Max.y, 0.0});
        if (std::sqrt(dx * dx + dy * dy) > result + 0.01) continue;
      }
      result = std::min(result, ElementsDistance(*FList.begin()[i], El));
    }
    return result;
  }

private:
  struct TBox {
    T2DPoint Min, Max;
    bool Boxed = false;
  };
  const T2DElemList& FList;
  std::vector<TBox> FBoxes;
};

// The round caps left out of the split search (arcs about a source vertex)
// and what they would change.
class TLeftOutCaps {
public:
  explicit TLeftOutCaps(const T2DElemList& Caps) : FCaps(Caps) { FNear.SetOwnsObjects(false); }

  // Some piece of Pieces (from From on) comes within the margin of a cap, or
  // may do so: only a piece whose distances from a cap's centre all stay
  // clear of its radius by the margin is known to keep away. The pairs of
  // a piece and a cap whose boxes meet (the cap's widened by the margin)
  // are found by a sweep along x.
  bool NearAny(const T2DElemList& Pieces, int From) {
    struct TSwept {
      double X0, X1, Y0, Y1;
      const T2DElement* El;
      bool Cap;
    };
    std::vector<TSwept> swept;
    swept.reserve(std::max(0, Pieces.Count() - From) + FCaps.Count());
    auto finite = [](const T2DPoint& P) { return std::isfinite(P.x) && std::isfinite(P.y); };
    bool plain = false;
    for (int i = From; i < Pieces.Count() && !plain; ++i) {
      const T2DElement& e = *Pieces.Objects(i);
      if (!(e.IsLine() || e.IsArc())) {
        if (FCaps.Count() > 0) return true;
        continue;
      }
      T2DPoint mn, mx;
      geomindex::ElementBox(e, mn, mx);
      plain = !finite(mn) || !finite(mx);
      swept.push_back({mn.x, mx.x, mn.y, mx.y, &e, false});
    }
    for (const T2DElement* cap : FCaps) {
      if (plain) break;
      if (!cap || !(cap->IsLine() || cap->IsArc())) {
        plain = true;
        break;
      }
      T2DPoint mn, mx;
      geomindex::ElementBox(*cap, mn, mx);
      mn = mn - NearPieceMargin;
      mx = mx + NearPieceMargin;
      plain = !finite(mn) || !finite(mx);
      swept.push_back({mn.x, mx.x, mn.y, mx.y, cap, true});
    }
    // Boxes that are not finite meet by the grid's own rules.
    if (plain) {
      for (int i = From; i < Pieces.Count(); ++i)
        if (NearCaps(*Pieces.Objects(i), false)) return true;
      return false;
    }
    // Pieces and caps apart, each sorted along x: a pair whose boxes meet
    // along x is met from the one of them that starts first (from both when
    // they start together).
    const auto split = std::stable_partition(swept.begin(), swept.end(), [](const TSwept& e) { return !e.Cap; });
    SortByX0(swept.data(), swept.data() + (split - swept.begin()));
    SortByX0(swept.data() + (split - swept.begin()), swept.data() + swept.size());
    const TSwept *pieces = swept.data(), *caps = &*split;
    const int pieceCount = static_cast<int>(split - swept.begin());
    const int capCount = static_cast<int>(swept.end() - split);
    auto near = [&](const TSwept& piece, const TSwept& cap) {
      if (!(cap.Y0 <= piece.Y1 && piece.Y0 <= cap.Y1)) return false;
      if (cap.El->IsArc()) {
        // The piece lies within its box: one that stays clear of the
        // cap's circle by the margin (with room for rounding) keeps the
        // piece clear of it.
        const T2DArc& arc = static_cast<const T2DArc&>(*cap.El);
        const double dx = std::max({piece.X0 - arc.Center.x, arc.Center.x - piece.X1, 0.0});
        const double dy = std::max({piece.Y0 - arc.Center.y, arc.Center.y - piece.Y1, 0.0});
        const double r = arc.ArcRadius();
        const double slack = 1e-9 * (1 + r + std::fabs(arc.Center.x) + std::fabs(arc.Center.y));
        if (std::sqrt(dx * dx + dy * dy) > r + NearPieceMargin + slack) return false;
      }
      return NearCap(*piece.El, *cap.El);
    };
    for (int c = 0, k = 0; c < capCount; ++c) {
      while (k < pieceCount && pieces[k].X0 < caps[c].X0)
        ++k;
      for (int i = k; i < pieceCount && pieces[i].X0 <= caps[c].X1; ++i)
        if (near(pieces[i], caps[c])) return true;
    }
    for (int i = 0, k = 0; i < pieceCount; ++i) {
      while (k < capCount && caps[k].X0 < pieces[i].X0)
        ++k;
      for (int c = k; c < capCount && caps[c].X0 <= pieces[i].X1; ++c)
        if (near(pieces[i], caps[c])) return true;
    }
    return false;
  }

  // The caps would split one of the offset pieces passed over in the search
  // for the start piece into parts of which one keeps the distance from Src
  // (or may do so): the search would then stop there.
  bool SplitStartsAnywhere(const std::vector<const T2DElement*>& Passed, const TListDistance& FromSrc, double Dist) {
    for (const T2DElement* piece : Passed) {
      NearCaps(*piece);
      if (FNear.Count() == 0) continue;
      if (!piece->IsLine() && !piece->IsArc()) return true;
      T2DPointList points;
      CollectSplitPoints(*piece, FNear, points);
      T2DPoint from = ElementEndPoint(*piece, true);
      for (int k = 0; k <= points.Count(); ++k) {
        T2DPoint to = k < points.Count() ? points.Items(k) : ElementEndPoint(*piece, false);
        std::unique_ptr<T2DElement> part;
        if (piece->IsLine())
          part = std::make_unique<T2DLine>(from, to);
        else
          part = std::make_unique<T2DArc>(from, to, piece->AsArc().Center, piece->AsArc().ArcDir);
        // Room for the rounding of split points computed on the whole
        // element instead of this piece.
        if (!(FromSrc(*part) < Dist - Tolerance - 1e-6)) return true;
        from = to;
      }
    }
    return false;
  }

private:
  // The caps that may come within the margin of El, into FNear, or (when
  // not Gather) only whether there is one.
  bool NearCaps(const T2DElement& El, bool Gather = true) {
    FNear.Clear();
    if (!(El.IsLine() || El.IsArc())) {
      FNear.AddList(FCaps, false);
      return FNear.Count() > 0;
    }
    T2DPoint mn, mx;
    geomindex::ElementBox(El, mn, mx);
    if (!FIndex) FIndex = std::make_unique<geomindex::TElementBoxIndex>(FCaps, NearPieceMargin);
    FIndex->QueryUnordered(mn, mx, FCandidates);
    for (int k : FCandidates) {
      if (!FIndex->BoxMeets(k, mn, mx)) continue;
      T2DElement* cap = FCaps.Objects(k);
      if (!NearCap(El, *cap)) continue;
      if (!Gather) return true;
      FNear.Add(cap);
    }
    return FNear.Count() > 0;
  }

  // El, a line or an arc, may come within the margin of Cap, whose box
  // meets its own.
  static bool NearCap(const T2DElement& El, const T2DElement& Cap) {
    if (!Cap.IsArc()) return true;
    double nearest = 0, farthest = 0;
    DistanceRange(El, Cap.AsArc().Center, nearest, farthest);
    const double r = Cap.AsArc().ArcRadius();
    return !(nearest > r + NearPieceMargin || farthest < r - NearPieceMargin);
  }

  const T2DElemList& FCaps;
  std::unique_ptr<geomindex::TElementBoxIndex> FIndex;
  std::vector<int> FCandidates;
  T2DElemList FNear;
};

// The dropped parts of the caps cut short for the split and whether a chain
// or the search for its start piece comes near them.
class TDroppedParts {
public:
  explicit TDroppedParts(const std::vector<TCapCore>& Cores) : FCores(Cores) {}

  // Some piece of Chain (from From on) may come within the margin of a
  // part.
  bool NearAny(const T2DElemList& Chain, int From) const {
    if (FCores.empty()) return false;
    std::vector<geomindex::TListBox> boxes(FCores.size());
    for (size_t i = 0; i < FCores.size(); ++i) {
      boxes[i].Min = FCores[i].DropMin;
      boxes[i].Max = FCores[i].DropMax;
      boxes[i].Kind = geomindex::TListBox::kBoxed;
    }
    geomindex::TElementBoxIndex index(boxes, 2 * NearPieceMargin, 4);
    // Runs of neighbouring pieces of the chain are looked up together.
    constexpr int Run = 8;
    std::vector<int> candidates;
    T2DPoint mn[Run], mx[Run];
    for (int i = From; i < Chain.Count(); i += Run) {
      const int count = std::min(Run, Chain.Count() - i);
      T2DPoint runMin, runMax;
      for (int j = 0; j < count; ++j) {
        const T2DElement& e = *Chain.Objects(i + j);
        if (!(e.IsLine() || e.IsArc())) return true;
        geomindex::ElementBox(e, mn[j], mx[j]);
        runMin = j == 0 ? mn[j] : T2DPoint{std::min(runMin.x, mn[j].x), std::min(runMin.y, mn[j].y)};
        runMax = j == 0 ? mx[j] : T2DPoint{std::max(runMax.x, mx[j].x), std::max(runMax.y, mx[j].y)};
      }
      index.QueryUnordered(runMin, runMax, candidates);
      for (int k : candidates)
        for (int j = 0; j < count; ++j)
          if (index.BoxMeets(k, mn[j], mx[j]) && Near(*Chain.Objects(i + j), mn[j], mx[j], FCores[k])) return true;
    }
    return false;
  }

  // The parts would split one of the offset pieces passed over in the
  // search for the start piece so that the search stops there (as
  // TLeftOutCaps::SplitStartsAnywhere).
  bool SplitStartsAnywhere(const std::vector<const T2DElement*>& Passed, const TListDistance& FromSrc,
                           double Dist) const {
    for (const T2DElement* piece : Passed) {
      if (!piece->IsLine() && !piece->IsArc()) return !FCores.empty();
      T2DPoint mn, mx;
      geomindex::ElementBox(*piece, mn, mx);
      T2DElemList near;
      for (const TCapCore& core : FCores)
        if (CircleMeetsBox(core, mn, mx)) near.Add(std::make_unique<T2DArc>(core.From, core.To, core.Center, false));
      if (near.Count() > 0 && TLeftOutCaps(near).SplitStartsAnywhere({piece}, FromSrc, Dist)) return true;
    }
    return false;
  }

  // El, a line or an arc with the box Min..Max, may come within the margin
  // of the part: its points near the part's circle lie in directions
  // within the part's, widened.
  static bool Near(const T2DElement& El, const T2DPoint& Min, const T2DPoint& Max, const TCapCore& Part) {
    const double m = NearPieceMargin, r = Part.Radius;
    if (!CircleMeetsBox(Part, Min, Max)) return false;
    double nearest = 0, farthest = 0;
    DistanceRange(El, Part.Center, nearest, farthest);
    if (nearest > r + m || farthest < r - m) return false;
    T2DPoint lo, hi;
    if (!DirectionSpan(El, Part.Center, r + 2 * m, lo, hi)) return true;
    // Two ranges meet where one holds the other's start.
    auto inPart = [&](const T2DPoint& w) {
      if (!Part.Wide) return Part.Start / w >= 0 && w / Part.End >= 0;
      return !(Part.End / w > 0 && w / Part.Start > 0);
    };
    return inPart(lo) || (lo / Part.Start >= 0 && Part.Start / hi >= 0);
  }

private:
  // The box Min..Max may hold points within the margin of the part's
  // circle (with room for rounding).
  static bool CircleMeetsBox(const TCapCore& Part, const T2DPoint& Min, const T2DPoint& Max) {
    const T2DPoint& c = Part.Center;
    const double dx = std::max({Min.x - c.x, c.x - Max.x, 0.0});
    const double dy = std::max({Min.y - c.y, c.y - Max.y, 0.0});
    const double fx = std::max(std::fabs(Min.x - c.x), std::fabs(Max.x - c.x));
    const double fy = std::max(std::fabs(Min.y - c.y), std::fabs(Max.y - c.y));
    const double slack = 2 * NearPieceMargin + 1e-9 * (1 + Part.Radius + std::fabs(c.x) + std::fabs(c.y));
    const double inner = std::max(0.0, Part.Radius - slack), outer = Part.Radius + slack;
    return dx * dx + dy * dy <= outer * outer && fx * fx + fy * fy >= inner * inner;
  }

  const std::vector<TCapCore>& FCores;
};

// The candidate nearest Pos, as a scan of T2DElemList::FindNearestObject
// over the candidates not yet discarded would find it (the first of equal
// distances), or nullptr. Elements whose boxes lie farther from Pos than the
// nearest so far are passed over: they cannot come nearer.
class TNearestPiece {
public:
  TNearestPiece(const std::vector<T2DElement*>& Items, const T2DPoint& Pos) : FItems(Items), FPos(Pos) {
    FBound.reserve(Items.size());
    for (const T2DElement* e : Items) {
      T2DPoint mn, mx;
      geomindex::ElementBox(*e, mn, mx);
      // A box that is not finite bounds nothing.
      if (!(std::isfinite(mn.x) && std::isfinite(mn.y) && std::isfinite(mx.x) && std::isfinite(mx.y))) {
        FBound.push_back(-1);
        continue;
      }
      double dx = std::max({mn.x - Pos.x, Pos.x - mx.x, 0.0});
      double dy = std::max({mn.y - Pos.y, Pos.y - mx.y, 0.0});
      double bound = std::sqrt(dx * dx + dy * dy);
      // Room for the rounding of the box and of the distance itself.
      FBound.push_back(std::isfinite(bound) ? bound - BoundSlack * (1 + bound) : -1);
    }
    FGone.assign(Items.size(), false);
  }

  T2DElement* Find(size_t& Index) const {
    double distance = 1e25;
    T2DElement* nearest = nullptr;
    for (size_t i = 0; i < FItems.size(); ++i) {
      if (FGone[i] || FBound[i] > distance) continue;
      double d = FItems[i]->DistanceToPoint(FPos);
      if (d < distance) {
        distance = d;
        nearest = FItems[i];
        Index = i;
      }
    }
    return nearest;
  }
  void Discard(size_t Index) { FGone[Index] = true; }

private:
  static constexpr double BoundSlack = 1e-9;
  const std::vector<T2DElement*>& FItems;
  T2DPoint FPos;
  std::vector<double> FBound;
  std::vector<bool> FGone;
};

// The pieces of a split kept in two arrays instead of one allocation each:
// a chained offset keeps only the pieces along its outline, a small part of
// them, and those are copied out at the end. The pieces are those of
// SplitElementsAtIntersections after DropNonFiniteElements, in the same
// order, with the same points (the split points of each element are
// collected from the same candidates in the same order).
class TPieceStore {
public:
  // Only lines and arcs, and a cutting set large enough for the grid.
  static bool Fits(const T2DElemList& Src, const T2DElemList& Cutters) {
    if (Cutters.Count() < geomindex::IndexThreshold) return false;
    auto linesAndArcs = [](const T2DElemList& List) {
      return std::all_of(List.begin(), List.end(),
                         [](const T2DElement* e) { return e && (e->IsLine() || e->IsArc()); });
    };
    return linesAndArcs(Src) && (&Src == &Cutters || linesAndArcs(Cutters));
  }

  TPieceStore() {
    TRoom& room = Room();
    if (!room.Busy) {
      room.Busy = true;
      FRoom = &room;
    } else {
      // A store inside a store (none today) has room of its own.
      FOwnRoom = std::make_unique<TRoom>();
      FRoom = FOwnRoom.get();
    }
  }
  ~TPieceStore() {
    if (FOwnRoom) return;
    // The room of a very large split is given back.
    if (FRoom->LineRoom + FRoom->ArcRoom > MaxKeptPieces) {
      FRoom->Lines.reset();
      FRoom->Arcs.reset();
      FRoom->LineRoom = FRoom->ArcRoom = 0;
    }
    FRoom->Busy = false;
  }
  TPieceStore(const TPieceStore&) = delete;
  TPieceStore& operator=(const TPieceStore&) = delete;

  // The pieces of Src split at its crossings with Cutters into Pieces, which
  // must not own them; they live as long as the store. With Cores (their
  // indices those of Src), where Src is its own cutting set, the pairs are
  // found from the boxes of the caps' parts kept: true when they were.
  bool Split(const T2DElemList& Src, const T2DElemList& Cutters, T2DElemList& Pieces,
             const std::vector<TCapCore>* Cores = nullptr) {
    TRoom& room = *FRoom;
    std::vector<geomindex::TListBox>&srcBoxes = room.SrcBoxes, &cutterBoxes = room.CutterBoxes;
    geomindex::ListBoxes(Src, srcBoxes);
    // The cutting set is often the list itself.
    const bool same = Src.Count() == Cutters.Count() && std::equal(Src.begin(), Src.end(), Cutters.begin());
    if (!same) geomindex::ListBoxes(Cutters, cutterBoxes);
    const bool cored = same && Cores && !Cores->empty();
    if (cored)
      for (const TCapCore& core : *Cores) {
        srcBoxes[core.Index].Min = core.Min;
        srcBoxes[core.Index].Max = core.Max;
      }
    // The cutters of each element: those whose widened boxes meet its own,
    // in list order.
    std::vector<int>&meetStart = room.MeetStart, &meets = room.Meets;
    // Each pair of a list cut by itself comes twice, once from either side.
    const bool shared = same && MeetingPairs(srcBoxes, meetStart, meets);
    std::vector<TCrossing>& crossings = room.Crossings;
    std::vector<double>& radii = room.Radii;
    if (shared) {
      crossings.resize(meets.size());
      radii.resize(Src.Count());
      for (int i = 0; i < Src.Count(); ++i)
        if (Src.begin()[i]->IsArc()) radii[i] = static_cast<const T2DArc*>(Src.begin()[i])->ArcRadius();
    }
    if (!shared) {
      // Any grid gives the same candidates once their boxes are tested: a
      // finer one than the split's own offers fewer to pass over.
      geomindex::TElementBoxIndex index(same ? srcBoxes : cutterBoxes, SplitMargin, GridDensity);
      std::vector<int>& candidates = room.Candidates;
      meetStart.assign(1, 0);
      meets.clear();
      for (int s = 0; s < Src.Count(); ++s) {
        const T2DPoint mn = srcBoxes[s].Min - SplitMargin, mx = srcBoxes[s].Max + SplitMargin;
        index.QueryUnordered(mn, mx, candidates);
        const size_t from = meets.size();
        for (int i : candidates)
          if (index.BoxMeets(i, mn, mx)) meets.push_back(i);
        std::sort(meets.begin() + from, meets.end());
        meetStart.push_back(static_cast<int>(meets.size()));
      }
    }
    T2DElement* const* cutters = &*Cutters.begin();
    geompieces::TSplitPoints splits(room.SplitPoints, room.SplitKeys);
    std::vector<T2DPoint>& points = room.Points;
    points.clear();
    // The split points of every element first, then the pieces in one
    // array for each kind.
    std::vector<int>& splitEnd = room.SplitEnd;
    splitEnd.clear();
    splitEnd.reserve(Src.Count());
    size_t lines = 0, arcs = 0;
    for (int s = 0; s < Src.Count(); ++s) {
      const T2DElement& el = *Src.begin()[s];
      splits.Start(el);
      for (int k = meetStart[s]; k < meetStart[s + 1]; ++k) {
        const int i = meets[k];
        const T2DElement& x = *cutters[i];
        if (!shared || (el.IsLine() && x.IsLine())) {
          splits.Collect(x);
          continue;
        }
        if (el.IsArc() && x.IsArc()) {
          splits.CollectArc(static_cast<const T2DArc&>(x), radii[i]);
          continue;
        }
        // A line and an arc meet by the arc's Intersect from either side:
        // the second of the pair takes what the first found.
        TCrossing& c = crossings[k];
        if (i < s) {
          const auto run = meets.begin() + meetStart[i], runEnd = meets.begin() + meetStart[i + 1];
          c = crossings[std::lower_bound(run, runEnd, s) - meets.begin()];
        } else {
          const bool arcFirst = el.IsArc();
          c.Count = T2DArc::Intersect(static_cast<const T2DArc&>(arcFirst ? el : x), radii[arcFirst ? s : i],
                                      static_cast<const T2DLine&>(arcFirst ? x : el), c.P1, c.P2);
        }
        splits.Take(x, c.Count, c.P1, c.P2);
      }
      points.insert(points.end(), splits.Points().begin(), splits.Points().end());
      splitEnd.push_back(static_cast<int>(points.size()));
      (el.IsLine() ? lines : arcs) += splits.Points().size() + 1;
    }
    if (room.LineRoom < lines) {
      room.Lines = std::make_unique<T2DLine[]>(lines);
      room.LineRoom = lines;
    }
    if (room.ArcRoom < arcs) {
      room.Arcs = std::make_unique<T2DArc[]>(arcs);
      room.ArcRoom = arcs;
    }
    FLines = room.Lines.get();
    FArcs = room.Arcs.get();
    FLineEnd = FLines + lines;
    FArcEnd = FArcs + arcs;
    T2DLine* line = FLines;
    T2DArc* arc = FArcs;
    Pieces.Clear();
    int from = 0;
    for (int s = 0; s < Src.Count(); ++s) {
      const T2DElement& el = *Src.begin()[s];
      // IsFiniteElement of the pieces, from their points.
      const bool centred = el.IsLine() || IsFinitePoint(el.AsArc().Center);
      T2DPoint start = ElementEndPoint(el, true);
      bool startFinite = IsFinitePoint(start);
      for (int k = from; k <= splitEnd[s]; ++k) {
        const T2DPoint end = k < splitEnd[s] ? points[k] : ElementEndPoint(el, false);
        const bool endFinite = IsFinitePoint(end);
        T2DElement* piece;
        if (el.IsLine()) {
          line->Pos1 = start;
          line->Pos2 = end;
          piece = line++;
        } else {
          arc->Pos1 = start;
          arc->Pos2 = end;
          arc->Center = el.AsArc().Center;
          arc->ArcDir = el.AsArc().ArcDir;
          piece = arc++;
        }
        piece->Data = el.Data;
        if (centred && startFinite && endFinite) Pieces.Add(piece);
        start = end;
        startFinite = endFinite;
      }
      from = splitEnd[s];
    }
    return cored;
  }

  // The pairs of a list's elements whose boxes, widened by the margin,
  // meet (the test of the split's grid), by a sweep along x: for element s
  // the others are Meets[MeetStart[s] .. MeetStart[s + 1]), ascending.
  // False for a box that is not finite.
  static bool MeetingPairs(const std::vector<geomindex::TListBox>& Boxes, std::vector<int>& MeetStart,
                           std::vector<int>& Meets) {
    const int n = static_cast<int>(Boxes.size());
    struct TSwept {
      double X0, X1, Y0, Y1;
      int Index;
    };
    std::vector<TSwept> swept(n);
    for (int i = 0; i < n; ++i) {
      const T2DPoint mn = Boxes[i].Min - SplitMargin, mx = Boxes[i].Max + SplitMargin;
      if (!(std::isfinite(mn.x) && std::isfinite(mn.y) && std::isfinite(mx.x) && std::isfinite(mx.y))) return false;
      swept[i] = {mn.x, mx.x, mn.y, mx.y, i};
    }
    SortByX0(swept.data(), swept.data() + swept.size());
    // Each pair once: a box meets those after it in the sweep that start
    // before it ends along x and overlap it along y.
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(size_t(n) * 8);
    for (int a = 0; a < n; ++a) {
      const TSwept& p = swept[a];
      for (int b = a + 1; b < n && swept[b].X0 <= p.X1; ++b)
        if (swept[b].Y0 <= p.Y1 && p.Y0 <= swept[b].Y1) pairs.emplace_back(p.Index, swept[b].Index);
    }
    // Both ends of every pair, grouped by the other end and then handed
    // out in that order: each run comes out ascending without a sort.
    MeetStart.assign(n + 1, 0);
    for (const auto& [x, y] : pairs) {
      ++MeetStart[x + 1];
      ++MeetStart[y + 1];
    }
    for (int i = 0; i < n; ++i)
      MeetStart[i + 1] += MeetStart[i];
    std::vector<int> byOther(MeetStart[n]);
    std::vector<int> fill(MeetStart.begin(), MeetStart.end() - 1);
    for (const auto& [x, y] : pairs) {
      byOther[fill[y]++] = x;
      byOther[fill[x]++] = y;
    }
    Meets.resize(MeetStart[n]);
    std::copy(MeetStart.begin(), MeetStart.end() - 1, fill.begin());
    for (int other = 0; other < n; ++other)
      for (int k = MeetStart[other]; k < MeetStart[other + 1]; ++k)
        Meets[fill[byOther[k]]++] = other;
    return true;
  }

  bool Holds(const T2DElement* E) const {
    const std::less<const T2DElement*> before;
    return (!before(E, FLines) && before(E, FLineEnd)) || (!before(E, FArcs) && before(E, FArcEnd));
  }

  // A piece of the store as an element of its own.
  static std::unique_ptr<T2DElement> Copy(const T2DElement& Piece) {
    std::unique_ptr<T2DElement> copy;
    if (Piece.IsLine())
      copy = std::make_unique<T2DLine>(Piece.AsLine().Pos1, Piece.AsLine().Pos2);
    else
      copy =
          std::make_unique<T2DArc>(Piece.AsArc().Pos1, Piece.AsArc().Pos2, Piece.AsArc().Center, Piece.AsArc().ArcDir);
    copy->Data = Piece.Data;
    return copy;
  }

  // ChainElements of Pieces into Dest, with the pieces of the store that it
  // takes copied into Dest. Over a long list the chaining is done here, on
  // the store's pieces: the candidates at each end in list order, the same
  // choice, the same reversals.
  void Chain(T2DElemList& Pieces, T2DElemList& Dest) const {
    T2DElemList chain;
    chain.SetOwnsObjects(false);
    chain.AddList(Dest, false);
    if (Pieces.Count() < geomindex::IndexThreshold)
      ChainElements(Pieces, chain);
    else if (Pieces.Count() > 0)
      ChainStored(Pieces, chain);
    // Dest's own elements may have been turned round and reordered with
    // the rest.
    const bool owns = Dest.OwnsObjects();
    Dest.SetOwnsObjects(false);
    Dest.Clear();
    Dest.SetOwnsObjects(owns);
    for (T2DElement* e : chain) {
      if (Holds(e))
        Dest.Add(Copy(*e));
      else
        Dest.Add(e);
    }
  }

private:
  static const T2DPoint& StartOf(const T2DElement& E) {
    return E.IsLine() ? static_cast<const T2DLine&>(E).Pos1 : static_cast<const T2DArc&>(E).Pos1;
  }
  static const T2DPoint& EndOf(const T2DElement& E) {
    return E.IsLine() ? static_cast<const T2DLine&>(E).Pos2 : static_cast<const T2DArc&>(E).Pos2;
  }

  // The ends of the pieces in buckets of a hash table over small cells, so
  // that the pieces with an end at a point are found among a handful.
  class TEnds {
  public:
    explicit TEnds(const std::vector<T2DElement*>& Items) : FCount(static_cast<int>(Items.size())) {
      // The cells fold onto a table of 2^(FBitsX + FBitsY) slots by the low
      // bits of their coordinates: the ends of neighbouring pieces fall
      // into neighbouring slots. Neighbouring pieces share most ends.
      while ((size_t(1) << (FBitsX + FBitsY)) < Items.size() * 2)
        (FBitsX > FBitsY ? FBitsY : FBitsX)++;
      FHead.assign(size_t(1) << (FBitsX + FBitsY), -1);
      FEntries.reserve(Items.size() * 2);
      for (int i = 0; i < static_cast<int>(Items.size()); ++i)
        for (const T2DPoint* p : {&StartOf(*Items[i]), &EndOf(*Items[i])}) {
          int64_t cx, cy;
          if (!Cell(p->x, cx) || !Cell(p->y, cy)) {
            if (FUnhashed.empty() || FUnhashed.back() != i) FUnhashed.push_back(i);
            continue;
          }
          int& head = FHead[Slot(cx, cy)];
          FEntries.push_back({head, i, *p});
          head = static_cast<int>(FEntries.size()) - 1;
        }
    }

    // Indices (ascending, without repeats) of the pieces that may have an
    // end within the point tolerance of P: every piece that has one (the
    // ends as they were when hashed, which turning a piece round only
    // swaps).
    void Query(const T2DPoint& P, std::vector<int>& Out) const {
      Out.assign(FUnhashed.begin(), FUnhashed.end());
      int64_t x0, x1, y0, y1;
      if (Cell(P.x - Reach, x0) && Cell(P.x + Reach, x1) && Cell(P.y - Reach, y0) && Cell(P.y + Reach, y1)) {
        for (int64_t y = y0; y <= y1; ++y)
          for (int64_t x = x0; x <= x1; ++x)
            for (int k = FHead[Slot(x, y)]; k >= 0; k = FEntries[k].Next)
              if (FEntries[k].End == P) Out.push_back(FEntries[k].Item);
      } else {
        // Beyond the cells' range: every piece.
        Out.clear();
        for (int i = 0; i < FCount; ++i)
          Out.push_back(i);
        return;
      }
      std::sort(Out.begin(), Out.end());
      Out.erase(std::unique(Out.begin(), Out.end()), Out.end());
    }

  private:
    // Cells of four times the point tolerance: a query meets at most two
    // of them on each axis. Reach is the tolerance with room for the
    // rounding of the coordinates, up to Farthest.
    static constexpr double PerCell = 250;
    static constexpr double Reach = 0.0011;
    static constexpr double Farthest = 1e9;
    static bool Cell(double V, int64_t& C) {
      if (!(std::fabs(V) < Farthest)) return false;
      const double q = V * PerCell;
      C = static_cast<int64_t>(q);
      if (q < static_cast<double>(C)) --C;
      return true;
    }
    size_t Slot(int64_t X, int64_t Y) const {
      const uint64_t x = static_cast<uint64_t>(X) & ((uint64_t(1) << FBitsX) - 1);
      const uint64_t y = static_cast<uint64_t>(Y) & ((uint64_t(1) << FBitsY) - 1);
      return static_cast<size_t>((y << FBitsX) | x);
    }
    struct TEntry {
      int Next;
      int Item;
      T2DPoint End;
    };
    int FCount;
    int FBitsX = 3, FBitsY = 3;
    std::vector<int> FHead, FUnhashed;
    std::vector<TEntry> FEntries;
  };

  // ChainElements over the store's pieces (a list long enough for its
  // hashed form) into Dest.
  static void ChainStored(const T2DElemList& Pieces, T2DElemList& Dest) {
    const std::vector<T2DElement*> items(Pieces.begin(), Pieces.end());
    std::vector<uint8_t> taken(items.size(), 0);
    geompieces::ChainThroughEnds(items, TEnds(items), taken, Dest);
  }

  // The split's own widening of the boxes.
  static constexpr double SplitMargin = 0.01;
  static constexpr double GridDensity = 4;
  struct TCrossing {
    int Count = 0;
    T2DPoint P1, P2;
  };
  // The arrays and the working lists, kept by the thread for its next
  // split: filling fresh arrays would cost as much again in page faults.
  struct TRoom {
    std::unique_ptr<T2DLine[]> Lines;
    std::unique_ptr<T2DArc[]> Arcs;
    size_t LineRoom = 0, ArcRoom = 0;
    std::vector<geomindex::TListBox> SrcBoxes, CutterBoxes;
    std::vector<int> Candidates, SplitEnd, MeetStart, Meets;
    std::vector<TCrossing> Crossings;
    std::vector<double> Radii;
    std::vector<T2DPoint> SplitPoints, Points;
    std::vector<double> SplitKeys;
    bool Busy = false;
  };
  static constexpr size_t MaxKeptPieces = size_t(1) << 18;
  static TRoom& Room() {
    thread_local TRoom room;
    return room;
  }
  TRoom* FRoom = nullptr;
  std::unique_ptr<TRoom> FOwnRoom;
  T2DLine* FLines = nullptr;
  T2DArc* FArcs = nullptr;
  const T2DLine* FLineEnd = nullptr;
  const T2DArc* FArcEnd = nullptr;
};

} // namespace

namespace {

void OffsetContourPieces(const T2DElemList& Src, T2DElemList& Dest, const T2DPoint& Pos, double Dist, bool SharpCorners,
                         int Mode, bool Plain) {
  if (Src.Count() == 1 && Src.First()->IsCircle()) {
    const T2DCircle& circle = Src.First()->AsCircle();
    bool inside = Distance2D(Pos, circle.Center) < circle.CirRadius;
    double r = inside != circle.Dir ? circle.CirRadius - Dist : circle.CirRadius + Dist;
    if (r > Tolerance) {
      auto copy = std::make_unique<T2DCircle>();
      copy->Assign(circle);
      copy->CirRadius = r;
      Dest.Add(std::move(copy));
    }
    return;
  }

  T2DElemList work;
  // The entries of Src's element k are work[group[k] .. group[k + 1]).
  std::vector<int> group{0};
  group.reserve(Src.Count() + 1);
  for (const T2DElement* e : Src) {
    if (e) OffsetElement(*e, work, !SharpCorners, Dist);
    group.push_back(work.Count());
  }
  if (work.Count() == 0) return;

  if (SharpCorners && work.Count() > 1) {
    int n0 = work.Count();
    // The directions of the offsets as they were made, for a line that a
    // join shrinks to nothing.
    std::vector<T2DPoint> direction(n0);
    for (int i = 0; i < n0; ++i)
      if (work.Objects(i)->IsLine()) direction[i] = work.Objects(i)->AsLine().NormDir();
    auto join = [&](int a, int b) {
      JoinOffsetPieces(*work.Objects(a), *work.Objects(b), work, &direction[a], &direction[b]);
    };
    for (int i = 0; i + 1 < n0; ++i)
      join(i, i + 1);
    if (Src.IsClosedContour()) join(n0 - 1, 0);
    DropNonFiniteElements(work);
    if (work.Count() == 0) return;
  }

  // The cutting set is the working list as it stands. It refers to the same
  // elements instead of copies: an element is never split by itself, nor by
  // its own copy (collinear and concentric overlaps give no split points).
  T2DElemList cutting;
  cutting.SetOwnsObjects(false);
  cutting.AddList(work, false);
  T2DElemList outerCaps; // cut with, not offset pieces themselves
  const bool closed = Src.IsClosedContour();
  if (!SharpCorners && !closed) {
    outerCaps.Add(work.Extract(work.Count() - 1));
    if (work.Count() > 0) outerCaps.Add(work.Extract(0));
  }

  // A chained offset with round caps of a large closed contour first leaves
  // the caps of the inner corners out of the split search, as pieces and as
  // cutters. The chain that results is the one of the full search when no
  // piece of it, nor any offset piece passed over in the search for the
  // start piece, comes near a cap left out: the full search splits those
  // pieces at the same points, and finds the same candidates at every step.
  // Otherwise it is built again from all pieces.
  T2DElemList kept, keptCutting, leftOutPieces, leftOutCaps;
  for (T2DElemList* list : {&kept, &keptCutting, &leftOutPieces, &leftOutCaps})
    list->SetOwnsObjects(false);
  const T2DElemList* sources = &work;
  const T2DElemList* cutters = &cutting;
  // The caps of the outer corners cut short for the pairs of the split (the
  // indices those of the sources), and their rest.
  std::vector<TCapCore> cores;
  if (!Plain && Mode == 0 && !SharpCorners && closed && Dist > 0 && Src.Count() >= geomindex::IndexThreshold) {
    std::vector<TCapUse> use = InnerCornerCaps(Src, work, group, Dist);
    std::vector<int> at(work.Count(), -1);
    for (int i = 0; i < work.Count(); ++i) {
      T2DElement* e = work.Objects(i);
      if (use[i] == Used) at[i] = kept.Count();
      (use[i] == Used ? kept : use[i] == LeftOutPiece ? leftOutPieces : leftOutCaps).Add(e);
      if (use[i] != LeftOutCap) keptCutting.Add(e);
    }
    if (kept.Count() < work.Count()) sources = &kept;
    if (keptCutting.Count() < work.Count()) cutters = &keptCutting;
    for (TCapCore& core : OuterCornerCores(Src, work, group, Dist)) {
      if (at[core.Index] < 0) continue;
      core.Index = at[core.Index];
      cores.push_back(core);
    }
  }

  const int first = Dest.Count();
  const TListDistance fromSrc(Src);
  for (;;) {
    T2DElemList pieces;
    // A chained offset keeps few of the pieces: they need not be elements
    // of their own.
    TPieceStore store;
    const bool stored = !Plain && Mode == 0 && TPieceStore::Fits(*sources, *cutters);
    bool cored = false;
    if (stored) {
      pieces.SetOwnsObjects(false);
      cored = store.Split(*sources, *cutters, pieces, &cores);
    } else {
      SplitElementsAtIntersections(*sources, *cutters, pieces);
      DropNonFiniteElements(pieces);
    }

    auto handOver = [&]() {
      // Extract never frees; the pieces change owner whole.
      pieces.SetOwnsObjects(false);
      while (pieces.Count() > 0)
        Dest.Add(pieces.Extract(0));
    };
    if (Mode == 1) {
      handOver();
      return;
    }

    // The start piece: the offset piece nearest Pos that keeps the distance.
    std::vector<T2DElement*> candidates;
    std::vector<int> candidateAt;
    for (int i = 0; i < pieces.Count(); ++i)
      if (pieces.Objects(i)->Data) {
        candidates.push_back(pieces.Objects(i));
        candidateAt.push_back(i);
      }
    TNearestPiece search(candidates, Pos);
    std::vector<const T2DElement*> passedOver;
    for (;;) {
      size_t at = 0;
      T2DElement* nearest = search.Find(at);
      if (!nearest) break;
      if (fromSrc(*nearest) <= Dist - Tolerance) {
        search.Discard(at);
        passedOver.push_back(nearest);
        continue;
      }
      pieces.Insert(0, pieces.Extract(candidateAt[at]));
      break;
    }

    if (Mode == 2) {
      handOver();
      return;
    }
    if (stored)
      store.Chain(pieces, Dest);
    else
      ChainElements(pieces, Dest);
    bool changed = ChainTouches(Dest, first, leftOutPieces);
    if (!changed && leftOutCaps.Count() > 0) {
      TLeftOutCaps caps(leftOutCaps);
      changed = caps.NearAny(Dest, first) || caps.SplitStartsAnywhere(passedOver, fromSrc, Dist);
    }
    if (!changed && cored) {
      const TDroppedParts dropped(cores);
      changed = dropped.NearAny(Dest, first) || dropped.SplitStartsAnywhere(passedOver, fromSrc, Dist);
    }
    if (changed) {
      while (Dest.Count() > first)
        delete Dest.Extract(Dest.Count() - 1);
      sources = &work;
      cutters = &cutting;
      leftOutPieces.Clear();
      leftOutCaps.Clear();
      cores.clear();
      continue;
    }
    break;
  }
  for (int i = first; i < Dest.Count(); ++i)
    Dest.Objects(i)->Data = nullptr;
}

} // namespace

void OffsetContour(const T2DElemList& Src, T2DElemList& Dest, const T2DPoint& Pos, double Dist, bool SharpCorners,
                   int Mode) {
  OffsetContourPieces(Src, Dest, Pos, Dist, SharpCorners, Mode, false);
}

void geomplain::OffsetContour(const T2DElemList& Src, T2DElemList& Dest, const T2DPoint& Pos, double Dist,
                              bool SharpCorners, int Mode) {
  OffsetContourPieces(Src, Dest, Pos, Dist, SharpCorners, Mode, true);
}

// ---------------------------------------------------------------------------
// Offsets towards a point and fillets

std::unique_ptr<T2DLine> OffsetLineToPoint(const T2DLine& L, const T2DPoint& SidePoint, double Dist) {
  double angle = Orientation2D(L.Pos1, L.Pos2, SidePoint) > 0 ? L.LineAngle() - Pi / 2 : L.LineAngle() + Pi / 2;
  auto result = std::make_unique<T2DLine>();
  result->Assign(L);
  result->Move(PolarPoint2D(Dist, angle));
  return result;
}

std::unique_ptr<T2DArc> OffsetArcToPoint(const T2DArc& A, const T2DPoint& SidePoint, double Dist) {
  double d = Distance2D(SidePoint, A.Center) > A.ArcRadius() ? Dist : -Dist;
  auto result = std::make_unique<T2DArc>();
  result->Assign(A);
  result->Pos1 = A.Pos1 + A.Pos1Dir() * d;
  result->Pos2 = A.Pos2 + A.Pos2Dir() * d;
  return result;
}

std::unique_ptr<T2DElement> OffsetElementToPoint(const T2DElement& El, const T2DPoint& SidePoint, double Dist) {
  if (El.IsLine()) return OffsetLineToPoint(El.AsLine(), SidePoint, Dist);
  if (El.IsArc()) return OffsetArcToPoint(El.AsArc(), SidePoint, Dist);
  return nullptr;
}

namespace {

// The point where a circle of radius Radius about FilletCentre touches the
// element's carrier (line or circle).
T2DPoint ProjectPointOnElement(const T2DElement& El, const T2DPoint& FilletCentre, double Radius) {
  if (El.IsLine()) return ProjectPointOnLine2D(FilletCentre, El.AsLine().Pos1, El.AsLine().LineDir());
  const T2DArc& arc = El.AsArc();
  double r = arc.ArcRadius();
  T2DPoint u = FilletCentre - arc.Center;
  double a = u.Length();
  u.Normalize();
  // The fillet touches the circle at the point nearest its centre, unless
  // the circle lies inside the fillet (a larger fillet about a point within
  // it: a = Radius - r), where it touches at the farthest point.
  bool arcInsideFillet = Radius > r && a < Radius;
  return arcInsideFillet ? arc.Center - u * r : arc.Center + u * r;
}

void TrimElementAt(T2DElement& El, const T2DPoint& P, const T2DPoint& T) {
  if (El.DistanceToPoint(P) > Tolerance) return;
  if (El.IsLine()) {
    T2DLine& line = El.AsLine();
    (T * line.LineDir() >= 0 ? line.Pos2 : line.Pos1) = P;
  } else {
    T2DArc& arc = El.AsArc();
    (T * ArcTangentAt(arc, P) >= 0 ? arc.Pos2 : arc.Pos1) = P;
  }
}

} // namespace

std::unique_ptr<T2DArc> CreateFilletArc(T2DElement& A, T2DElement& B, const T2DPoint& SidePoint, double Radius) {
  if (!(A.IsLine() || A.IsArc()) || !(B.IsLine() || B.IsArc())) return nullptr;
  std::unique_ptr<T2DElement> oa = OffsetElementToPoint(A, SidePoint, Radius);
  std::unique_ptr<T2DElement> ob = OffsetElementToPoint(B, SidePoint, Radius);
  T2DPoint p1, p2;
  int n = oa->Intersect(*ob, p1, p2);
  if (n != 1 && n != 2) return nullptr;
  auto fillet = std::make_unique<T2DArc>();
  fillet->Center = p1;
  fillet->Pos1 = ProjectPointOnElement(A, p1, Radius);
  fillet->Pos2 = ProjectPointOnElement(B, p1, Radius);
  fillet->ArcDir = false;
  if (fillet->ArcAngle() > Pi) fillet->InvertDir();
  TrimElementAt(A, fillet->Pos1, ArcTangentAt(*fillet, fillet->Pos1));
  TrimElementAt(B, fillet->Pos2, Negate2D(ArcTangentAt(*fillet, fillet->Pos2)));
  return fillet;
}

} // namespace orv
