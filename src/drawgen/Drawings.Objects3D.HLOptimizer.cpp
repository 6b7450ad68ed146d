#include "drawgen/Drawings.Objects3D.HLOptimizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_set>

#include "platform/Exceptions.h"

namespace orv {

namespace {

// Coinciding points, touching ends, covering ends.
constexpr double PointTolerance = 0.001;
// Parallel directions.
constexpr double ParallelDot = 0.999999;
// The smallest arc chain.
constexpr size_t MinArcChords = 7;
// Values that exceed a split's middle by no more than this stay on the left
// with the middle itself. Coinciding ends and collinear segments give
// values that differ in their last bits (a direction normalised from
// vectors of different lengths), and on a drawing's regular grid the middle
// of a range often falls on such a line: without the hair, the split would
// part pieces of one line and they would never merge.
constexpr double SplitHair = 1e-6;
constexpr double KeySplitHair = 1e-9;

T2DPoint XY(const TVector3d& P) {
  return {P.x, P.y};
}

bool Near(double ax, double ay, double bx, double by) {
  return std::fabs(ax - bx) < PointTolerance && std::fabs(ay - by) < PointTolerance;
}

bool Near(const TVector3d& A, const TVector3d& B) {
  return Near(A.x, A.y, B.x, B.y);
}

double Length2D(const THLLine& L) {
  return std::hypot(L.Pos2.x - L.Pos1.x, L.Pos2.y - L.Pos1.y);
}

// The child callbacks: the left half and the right half of the parent's
// range.
THLProgressEvent HalfProgress(const THLProgressEvent& Parent, double Base) {
  if (!Parent) return nullptr;
  return [Parent, Base](bool& Cancel, double Percent) { Parent(Cancel, Base + Percent / 2); };
}

// The node's report before its own work: true when the handler cancels.
bool ReportCancel(const THLProgressEvent& OnProgress) {
  if (!OnProgress) return false;
  bool cancel = false;
  OnProgress(cancel, 100.0);
  return cancel;
}

// The pairs that CollinearUnion refuses for sure: not parallel, or A's
// start off B's line, each with a margin so that only pairs far from the
// bound are decided here (no square roots). The hot loops ask it before
// the exact rule.
inline bool Rejected(const THLLine& A, const THLLine& B) {
  const double ax = A.LineDir.x, ay = A.LineDir.y, bx = B.LineDir.x, by = B.LineDir.y;
  const double aa = ax * ax + ay * ay, bb = bx * bx + by * by;
  const double dot = ax * bx + ay * by;
  if (dot * dot < ParallelDot * ParallelDot * aa * bb * (1 - 1e-9)) return true;
  const double px = A.Pos1.x - B.Pos1.x, py = A.Pos1.y - B.Pos1.y;
  const double cross = px * by - py * bx;
  return cross * cross > PointTolerance * PointTolerance * bb * (1 + 1e-6) + 1e-300;
}

// The two end points of every segment, in list order, naming each other;
// the vector owns them for the length of a pass.
void MakePoints(const THLLines& Lines, std::vector<TDrHLTreePoint>& Points) {
  Points.resize(Lines.size() * 2);
  for (size_t i = 0; i < Lines.size(); ++i) {
    THLLine* s = Lines[i];
    TDrHLTreePoint& p1 = Points[2 * i];
    TDrHLTreePoint& p2 = Points[2 * i + 1];
    p1.x = s->Pos1.x;
    p1.y = s->Pos1.y;
    p2.x = s->Pos2.x;
    p2.y = s->Pos2.y;
    p1.Line = p2.Line = s;
    p1.SecondPoint = &p2;
    p2.SecondPoint = &p1;
  }
}

} // namespace

// ---------------------------------------------------------------------------
// Keys and the merge rule

T2DPoint HLDirectionKey(const THLLine& Line) {
  T2DPoint k{Line.LineDir.x, Line.LineDir.y};
  if (k.y < 0) {
    k.x = -k.x;
    k.y = -k.y;
  }
  if (k.x < 0 && std::fabs(k.y) < PointTolerance) k = {-k.x, 0};
  k.Normalize();
  return k;
}

std::unique_ptr<THLLine> CollinearUnion(const THLLine& A, const THLLine& B) {
  if (Rejected(A, B)) return nullptr;
  T2DPoint dA{A.LineDir.x, A.LineDir.y};
  T2DPoint dB{B.LineDir.x, B.LineDir.y};
  dA.Normalize();
  dB.Normalize();
  // Written so that a segment without length (a direction that is not a
  // number) never merges.
  if (!(std::fabs(dA * dB) >= ParallelDot)) return nullptr;
  if (!(DistanceToLine2D(XY(A.Pos1), XY(B.Pos1), dB) <= PointTolerance)) return nullptr;
  const int axis = std::fabs(dB.x) > std::fabs(dB.y) ? 0 : 1;
  const double a0 = std::min(A.Pos1[axis], A.Pos2[axis]), a1 = std::max(A.Pos1[axis], A.Pos2[axis]);
  const double b0 = std::min(B.Pos1[axis], B.Pos2[axis]), b1 = std::max(B.Pos1[axis], B.Pos2[axis]);
  if (a0 - PointTolerance > b1) return nullptr;
  if (!(a1 + PointTolerance >= b0)) return nullptr;
  const double lo = std::min(a0, b0), hi = std::max(a1, b1);
  auto m = std::make_unique<THLLine>();
  if (axis == 0) {
    m->Pos1 = {lo, B.Pos1.y + dB.y * (lo - B.Pos1.x) / dB.x, 0};
    m->Pos2 = {hi, B.Pos1.y + dB.y * (hi - B.Pos1.x) / dB.x, 0};
  } else {
    m->Pos1 = {B.Pos1.x + dB.x * (lo - B.Pos1.y) / dB.y, lo, 0};
    m->Pos2 = {B.Pos1.x + dB.x * (hi - B.Pos1.y) / dB.y, hi, 0};
  }
  return m;
}

// ---------------------------------------------------------------------------
// THLLines

void THLLines::Gabarits(T2DPoint& Min, T2DPoint& Max) const {
  if (empty()) {
    Min = Max = {0, 0};
    return;
  }
  Min = XY(front()->Min);
  Max = XY(front()->Max);
  for (const THLLine* s : *this) {
    Min.x = std::min(Min.x, s->Min.x);
    Min.y = std::min(Min.y, s->Min.y);
    Max.x = std::max(Max.x, s->Max.x);
    Max.y = std::max(Max.y, s->Max.y);
  }
}

void THLLines::FuseContour() {
  for (size_t i = 0; i < size(); ++i) {
    THLLine* a = (*this)[i];
    for (size_t j = i + 1; j < size();) {
      std::unique_ptr<THLLine> m = Rejected(*a, *(*this)[j]) ? nullptr : CollinearUnion(*a, *(*this)[j]);
      if (!m) {
        ++j;
        continue;
      }
      erase(begin() + static_cast<std::ptrdiff_t>(j));
      a->Assign(*m);
      a->UpdateData();
      j = i + 1;
    }
  }
}

void THLLines::FuseCollinearRuns() {
  const size_t n = size();
  if (n < 2) return;
  const T2DPoint key = HLDirectionKey(*front());
  const int axis = std::fabs(key.x) > std::fabs(key.y) ? 0 : 1;
  struct TEntry {
    double Lo, Hi;
    size_t Index;
  };
  std::vector<TEntry> order(n);
  for (size_t i = 0; i < n; ++i) {
    const THLLine* s = (*this)[i];
    order[i] = {std::min(s->Pos1[axis], s->Pos2[axis]), std::max(s->Pos1[axis], s->Pos2[axis]), i};
  }
  std::sort(order.begin(), order.end(),
            [](const TEntry& a, const TEntry& b) { return a.Lo < b.Lo || (a.Lo == b.Lo && a.Index < b.Index); });

  std::vector<char> dropped(n, 0);
  bool refused = false;
  THLLine run;
  for (size_t i = 0; i < n;) {
    const TEntry& first = order[i];
    run.Assign(*(*this)[first.Index]);
    double runHi = first.Hi;
    size_t absorber = first.Index;
    size_t members = 1;
    size_t j = i + 1;
    std::vector<size_t> joined{first.Index};
    for (; j < n && !(order[j].Lo - PointTolerance > runHi); ++j) {
      std::unique_ptr<THLLine> m = CollinearUnion(run, *(*this)[order[j].Index]);
      if (!m) {
        refused = true;
        continue;
      }
      run.Pos1 = m->Pos1;
      run.Pos2 = m->Pos2;
      run.UpdateData();
      runHi = std::max(runHi, order[j].Hi);
      absorber = std::min(absorber, order[j].Index);
      joined.push_back(order[j].Index);
      ++members;
    }
    if (members > 1) {
      for (size_t k : joined)
        if (k != absorber) dropped[k] = 1;
      THLLine* a = (*this)[absorber];
      a->Assign(run);
      a->UpdateData();
    }
    i = j;
  }
  size_t w = 0;
  for (size_t i = 0; i < n; ++i)
    if (!dropped[i]) (*this)[w++] = (*this)[i];
  resize(w);
  // A segment that its run could not take (not parallel within the bar):
  // the pairwise merge settles what is left.
  if (refused) FuseContour();
}

void THLLines::FuseByPointKD(const THLProgressEvent& OnProgress) {
  std::vector<TDrHLTreePoint> points;
  MakePoints(*this, points);
  TDrHLTreePointNode root;
  root.SetOnProgress(OnProgress);
  root.Points().reserve(points.size());
  for (TDrHLTreePoint& p : points)
    root.Points().push_back(&p);
  root.Split();
  root.Optimize();
  clear();
  root.GetLines(*this);
}

void THLLines::FuseByLinesKD(const THLProgressEvent& OnProgress) {
  TDrHLTreeLinesAngleNode root;
  root.SetOnProgress(OnProgress);
  root.Lines().reserve(size());
  for (THLLine* s : *this)
    root.Add(s);
  root.Split();
  root.Optimize([](THLLines& Group) {
    if (Group.size() > static_cast<size_t>(HLTreeSplitBar))
      Group.FuseCollinearRuns();
    else
      Group.FuseContour();
  });
  clear();
  root.GetLines(*this);
}

namespace {

// The arc search over the point tree of a list.
class TArcSearch {
public:
  explicit TArcSearch(const TDrHLTreePointNode& Root) : FRoot(Root) {}

  // The segments with an end within 0.001 of P that are not S and whose
  // length differs from S's by less than 0.001, in the order found.
  std::vector<THLLine*> EqualNeighbours(const THLLine* S, const TVector3d& P) {
    FFound.clear();
    FRoot.FindPoints(XY(P), FFound);
    std::vector<THLLine*> result;
    const double len = Length2D(*S);
    for (const TDrHLTreePoint* p : FFound) {
      THLLine* c = p->Line;
      if (c == S || std::find(result.begin(), result.end(), c) != result.end()) continue;
      if (std::fabs(Length2D(*c) - len) < PointTolerance) result.push_back(c);
    }
    return result;
  }

  // The chain [A, B] extended along one circle; the element when it holds
  // seven chords or more and is longer than 0.001.
  std::unique_ptr<T2DElement> TryArc(THLLine* A, THLLine* B, std::vector<THLLine*>& Chain) {
    if (Near(A->Pos1, B->Pos1) || Near(A->Pos1, B->Pos2)) std::swap(A->Pos1, A->Pos2);
    if (Near(A->Pos2, B->Pos2)) std::swap(B->Pos1, B->Pos2);
    T2DPoint center;
    if (!CircleCenterBy3Points(XY(A->Pos1), XY(A->Pos2), XY(B->Pos2), center)) return nullptr;
    const TVector3d start = A->Pos1;
    const double radius = Distance2D(center, XY(start));
    auto onCircle = [&](const TVector3d& P) { return std::fabs(Distance2D(center, XY(P)) - radius) < PointTolerance; };

    std::vector<THLLine*> chain{A, B};
    std::unordered_set<const THLLine*> inChain{A, B};
    TVector3d chainStart = start, chainEnd = B->Pos2;
    bool closed = false;
    // Forwards from the end, then backwards from the start.
    for (int pass = 0; pass < 2 && !closed; ++pass) {
      const bool forwards = pass == 0;
      THLLine* current = forwards ? chain.back() : chain.front();
      TVector3d p = forwards ? chainEnd : chainStart;
      while (!Near(chainStart, chainEnd)) {
        THLLine* next = nullptr;
        for (THLLine* c : EqualNeighbours(current, p))
          if (onCircle(c->Pos1) && onCircle(c->Pos2)) {
            next = c;
            break;
          }
        if (!next) break;
        if (inChain.count(next)) {
          closed = true;
          break;
        }
        inChain.insert(next);
        if (forwards)
          chain.push_back(next);
        else
          chain.insert(chain.begin(), next);
        p = Near(next->Pos1, p) ? next->Pos2 : next->Pos1;
        (forwards ? chainEnd : chainStart) = p;
        current = next;
      }
    }
    if (chain.size() < MinArcChords) return nullptr;

    std::unique_ptr<T2DElement> element;
    if (Near(chainStart, chainEnd)) {
      auto circle = std::make_unique<T2DCircle>(radius);
      circle->Center = center;
      element = std::move(circle);
    } else {
      auto arc = std::make_unique<T2DArc>();
      if (!arc->From3Points(XY(chainStart), XY(chain[1]->Pos2), XY(chainEnd))) return nullptr;
      element = std::move(arc);
    }
    element->Data = chain.front()->Owner;
    if (!(element->ObjLength() > PointTolerance)) return nullptr;
    Chain = std::move(chain);
    return element;
  }

private:
  const TDrHLTreePointNode& FRoot;
  std::vector<TDrHLTreePoint*> FFound;
};

} // namespace

void THLLines::FuseLinesToArcsAndCircles(const THLProgressEvent& OnProgress, T2DElemList& OutContour) {
  (void)OnProgress;
  // Fewer segments than an arc needs: nothing is rebuilt, and the walk
  // below would only hand the list back reversed.
  if (size() < static_cast<size_t>(MinArcChords)) {
    std::reverse(begin(), end());
    return;
  }
  std::vector<TDrHLTreePoint> points;
  MakePoints(*this, points);
  TDrHLTreePointNode root;
  root.Points().reserve(points.size());
  for (TDrHLTreePoint& p : points)
    root.Points().push_back(&p);
  root.Split();

  std::vector<THLLine*> work(begin(), end());
  clear();
  // Segments taken into an element; they leave the work list wherever they
  // stand in it.
  std::unordered_set<const THLLine*> used;
  TArcSearch search(root);
  std::vector<THLLine*> chain;
  while (!work.empty()) {
    THLLine* l = work.back();
    if (used.count(l)) {
      work.pop_back();
      continue;
    }
    std::unique_ptr<T2DElement> element;
    // Both ends as they were: a failed attempt may have exchanged them.
    const TVector3d ends[2] = {l->Pos1, l->Pos2};
    for (int side = 0; side < 2 && !element; ++side) {
      const TVector3d p = ends[side];
      for (THLLine* c : search.EqualNeighbours(l, p)) {
        element = search.TryArc(l, c, chain);
        if (element) break;
      }
    }
    if (element) {
      for (THLLine* s : chain)
        used.insert(s);
      OutContour.Add(std::move(element));
    } else {
      push_back(l);
      work.pop_back();
    }
  }
}

void THLLines::RemoveInvisibleUnderVisible(THLLines& Hidden) const {
  TDrHLTreeLinesAngleNode root;
  std::unordered_set<const THLLine*> hiddenSet(Hidden.begin(), Hidden.end());
  std::unordered_set<const THLLine*> visibleSet;
  root.Lines().reserve(Hidden.size() + size());
  for (THLLine* h : Hidden)
    root.Add(h);
  for (THLLine* v : *this)
    if (!hiddenSet.count(v) && visibleSet.insert(v).second) root.Add(v);
  root.Split();
  root.Optimize([&visibleSet](THLLines& Group) {
    THLLines visible;
    THLLines rest;
    for (size_t i = Group.size(); i-- > 0;) {
      if (visibleSet.count(Group[i]))
        visible.push_back(Group[i]);
      else
        rest.push_back(Group[i]);
    }
    std::reverse(rest.begin(), rest.end());
    for (size_t i = rest.size(); i-- > 0;) {
      const THLLine* h = rest[i];
      for (const THLLine* v : visible) {
        std::unique_ptr<THLLine> m = CollinearUnion(*h, *v);
        if (!m) continue;
        const bool same = Near(m->Pos1, v->Pos1) && Near(m->Pos2, v->Pos2);
        const bool swapped = Near(m->Pos1, v->Pos2) && Near(m->Pos2, v->Pos1);
        if (same || swapped) {
          rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
      }
    }
    Group = std::move(rest);
  });
  Hidden.clear();
  root.GetLines(Hidden);
}

// ---------------------------------------------------------------------------
// The point tree

double TDrHLTreePoint::GetVal(int32_t Axis) const {
  if (Axis == 0) return x;
  if (Axis == 1) return y;
  throw Exception("Invalid axis");
}

void TDrHLTreePoint::SetVal(int32_t Axis, double Value) {
  if (Axis == 0)
    x = Value;
  else if (Axis == 1)
    y = Value;
  else
    throw Exception("Invalid axis");
}

TDrHLTreePoints::~TDrHLTreePoints() {
  if (FOwnsObjects)
    for (TDrHLTreePoint* p : *this)
      delete p;
}

TDrHLTreePointNode::TDrHLTreePointNode(TDrHLTreePointNode* AOwner)
    : FOwner(AOwner), FLevel(AOwner ? AOwner->FLevel + 1 : 0) {}

TDrHLTreePointNode::~TDrHLTreePointNode() = default;

void TDrHLTreePointNode::SetBox(const T2DPoint& AMin, const T2DPoint& AMax) {
  FGMin = AMin;
  FGMax = AMax;
}

void TDrHLTreePointNode::Split() {
  if (FBoundsKnown) {
    FBoundsKnown = false;
  } else if (!FPoints.empty()) {
    double x0 = FPoints[0]->x, y0 = FPoints[0]->y, x1 = x0, y1 = y0;
    for (const TDrHLTreePoint* p : FPoints) {
      x0 = std::min(x0, p->x);
      y0 = std::min(y0, p->y);
      x1 = std::max(x1, p->x);
      y1 = std::max(y1, p->y);
    }
    FGMin = {x0, y0};
    FGMax = {x1, y1};
  }
  FCalced = true;
  // A node that stays a leaf names itself in its points (a point keeps no
  // name until a split has distributed it).
  auto leaf = [this] {
    if (FOwner)
      for (TDrHLTreePoint* p : FPoints)
        p->Node = this;
  };
  if (FPoints.size() <= static_cast<size_t>(HLTreeSplitBar) || SamePoint2D(FGMin, FGMax)) return leaf();

  const int axis = FGMax.y - FGMin.y >= FGMax.x - FGMin.x ? 1 : 0;
  const double pos = (FGMin.GetCoord(axis) + FGMax.GetCoord(axis)) * 0.5;
  const double bar = pos + SplitHair;
  auto left = std::make_unique<TDrHLTreePointNode>(this);
  auto right = std::make_unique<TDrHLTreePointNode>(this);
  // One pass over the points: the left ones from the front of a buffer,
  // the right ones from its back, and the children's bounds (their points'
  // box, no margin) on the way.
  const size_t n = FPoints.size();
  std::vector<TDrHLTreePoint*> buffer(n);
  size_t nLeft = 0, back = n;
  double box[2][4] = {{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL}, {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL}};
  for (TDrHLTreePoint* p : FPoints) {
    const int side = (axis == 0 ? p->x : p->y) > bar;
    if (side)
      buffer[--back] = p;
    else
      buffer[nLeft++] = p;
    double* b = box[side];
    b[0] = std::min(b[0], p->x);
    b[1] = std::min(b[1], p->y);
    b[2] = std::max(b[2], p->x);
    b[3] = std::max(b[3], p->y);
  }
  // Points that no middle can part (not numbers) keep the node a leaf.
  if (nLeft == 0 || nLeft == n) return leaf();
  left->FPoints.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(nLeft));
  right->FPoints.assign(buffer.rbegin(), buffer.rbegin() + static_cast<std::ptrdiff_t>(n - nLeft));

  FSplitted = true;
  FSplitAxis = axis;
  FSplitPos = pos;
  left->SetOnProgress(HalfProgress(FOnProgress, 0));
  right->SetOnProgress(HalfProgress(FOnProgress, 50));
  left->SetBox({box[0][0], box[0][1]}, {box[0][2], box[0][3]});
  right->SetBox({box[1][0], box[1][1]}, {box[1][2], box[1][3]});
  left->FBoundsKnown = right->FBoundsKnown = true;
  FPoints.clear();
  FPoints.shrink_to_fit();
  FChildL = std::move(left);
  FChildR = std::move(right);
  FChildL->Split();
  FChildR->Split();
}

void TDrHLTreePointNode::MergeCluster(std::vector<TDrHLTreePoint*>& Cluster) {
  for (size_t i = 0; i < Cluster.size(); ++i) {
    THLLine* a = Cluster[i]->Line;
    for (size_t j = i + 1; j < Cluster.size();) {
      TDrHLTreePoint* pj = Cluster[j];
      // Both ends of one short segment may meet in one cluster: a segment
      // never absorbs itself.
      std::unique_ptr<THLLine> m = pj->Line == a || Rejected(*a, *pj->Line) ? nullptr : CollinearUnion(*a, *pj->Line);
      if (!m) {
        ++j;
        continue;
      }
      // The absorbed segment leaves the tree with both its points.
      pj->Removed = true;
      if (pj->SecondPoint) pj->SecondPoint->Removed = true;
      Cluster.erase(Cluster.begin() + static_cast<std::ptrdiff_t>(j));
      a->Assign(*m);
      a->UpdateData();
      j = i + 1;
    }
  }
}

void TDrHLTreePointNode::Optimize() {
  const bool cancel = ReportCancel(FOnProgress);
  if (FSplitted) {
    FChildL->Optimize();
    FChildR->Optimize();
  }
  if (cancel || FPoints.empty()) return;

  std::vector<TDrHLTreePoint*> work;
  work.reserve(FPoints.size());
  for (TDrHLTreePoint* p : FPoints)
    if (!p->Removed) work.push_back(p);
  FPoints.clear();

  // The clusters in the order of the work list: its first point F, then
  // every point still in the list within 0.001 of F, taken from the last
  // to the first. The candidates near F are found through the points
  // sorted by x instead of a walk over the whole list.
  const size_t n = work.size();
  std::vector<std::pair<double, uint32_t>> sorted(n);
  for (size_t i = 0; i < n; ++i)
    sorted[i] = {work[i]->x, static_cast<uint32_t>(i)};
  std::sort(sorted.begin(), sorted.end());
  std::vector<uint32_t> byX(n), rank(n);
  for (size_t r = 0; r < n; ++r) {
    byX[r] = sorted[r].second;
    rank[byX[r]] = static_cast<uint32_t>(r);
  }
  std::vector<char> taken(n, 0);
  std::vector<uint32_t> found;
  std::vector<TDrHLTreePoint*> cluster;
  for (size_t head = 0; head < n; ++head) {
    if (taken[head] || work[head]->Removed) continue;
    const double fx = work[head]->x, fy = work[head]->y;
    found.clear();
    auto consider = [&](uint32_t k) {
      const TDrHLTreePoint* p = work[k];
      if (!taken[k] && !p->Removed && Near(p->x, p->y, fx, fy)) found.push_back(k);
    };
    for (size_t r = rank[head] + 1; r-- > 0 && work[byX[r]]->x > fx - PointTolerance;)
      consider(byX[r]);
    for (size_t r = rank[head] + 1; r < n && work[byX[r]]->x < fx + PointTolerance; ++r)
      consider(byX[r]);
    if (found.empty()) { // a point that is not a number meets nothing, not even itself
      taken[head] = 1;
      FPoints.push_back(work[head]);
      continue;
    }
    std::sort(found.begin(), found.end(), std::greater<uint32_t>());
    cluster.clear();
    for (uint32_t k : found) {
      taken[k] = 1;
      cluster.push_back(work[k]);
    }
    if (cluster.size() > 1) MergeCluster(cluster);
    for (TDrHLTreePoint* p : cluster)
      if (!p->Removed) FPoints.push_back(p);
  }
}

void TDrHLTreePointNode::CollectLines(THLLines& List) const {
  if (FSplitted) {
    FChildL->CollectLines(List);
    FChildR->CollectLines(List);
  }
  for (TDrHLTreePoint* p : FPoints) {
    if (p->Removed || p->Collected) continue;
    List.push_back(p->Line);
    p->Collected = true;
    if (p->SecondPoint) p->SecondPoint->Collected = true;
  }
}

void TDrHLTreePointNode::GetLines(THLLines& List) const {
  CollectLines(List);
}

void TDrHLTreePointNode::FindPoints(const T2DPoint& P, std::vector<TDrHLTreePoint*>& Result) const {
  if (!PointInRect2D(P, FGMin, FGMax)) return;
  for (TDrHLTreePoint* p : FPoints)
    if (!p->Removed && Near(p->x, p->y, P.x, P.y)) Result.push_back(p);
  if (FSplitted) {
    FChildL->FindPoints(P, Result);
    FChildR->FindPoints(P, Result);
  }
}

// ---------------------------------------------------------------------------
// The parallel tree

TDrHLTreeLinesParallelNode::TDrHLTreeLinesParallelNode(TDrHLTreeLinesParallelNode* AOwner)
    : FOwner(AOwner), FLevel(AOwner ? AOwner->FLevel + 1 : 0) {}

TDrHLTreeLinesParallelNode::~TDrHLTreeLinesParallelNode() = default;

void TDrHLTreeLinesParallelNode::Split() {
  FCalced = true;
  if (FLines.size() <= static_cast<size_t>(HLTreeSplitBar)) return;
  double lo = FLines[0].second, hi = lo;
  for (const auto& e : FLines) {
    lo = std::min(lo, e.second);
    hi = std::max(hi, e.second);
  }
  if (!(hi - lo >= PointTolerance)) return;
  const double mid = (lo + hi) / 2;
  auto left = std::make_unique<TDrHLTreeLinesParallelNode>(this);
  auto right = std::make_unique<TDrHLTreeLinesParallelNode>(this);
  for (const auto& e : FLines)
    (e.second > mid + SplitHair ? right : left)->FLines.push_back(e);
  if (left->FLines.empty() || right->FLines.empty()) return;
  FSplitted = true;
  left->SetOnProgress(HalfProgress(FOnProgress, 0));
  right->SetOnProgress(HalfProgress(FOnProgress, 50));
  FLines.clear();
  FChildL = std::move(left);
  FChildR = std::move(right);
  FChildL->Split();
  FChildR->Split();
}

void TDrHLTreeLinesParallelNode::Optimize(const TDrHLTreeLinesNodeAction& Action) {
  const bool cancel = ReportCancel(FOnProgress);
  if (FSplitted) {
    FChildL->Optimize(Action);
    FChildR->Optimize(Action);
  }
  if (cancel || FLines.empty()) return;
  THLLines group;
  group.reserve(FLines.size());
  for (const auto& e : FLines)
    group.push_back(e.first);
  if (Action) Action(group);
  FLines.clear();
  for (THLLine* s : group)
    FLines.emplace_back(s, 0.0);
}

void TDrHLTreeLinesParallelNode::GetLines(TDrHLTreeLines& List) const {
  if (FSplitted) {
    FChildL->GetLines(List);
    FChildR->GetLines(List);
  }
  for (const auto& e : FLines)
    List.emplace_back(e.first, T2DPoint{0, 0});
}

// ---------------------------------------------------------------------------
// The angle tree

TDrHLTreeLinesAngleNode::TDrHLTreeLinesAngleNode(TDrHLTreeLinesAngleNode* AOwner)
    : FOwner(AOwner), FLevel(AOwner ? AOwner->FLevel + 1 : 0) {}

TDrHLTreeLinesAngleNode::~TDrHLTreeLinesAngleNode() = default;

void TDrHLTreeLinesAngleNode::Split() {
  FCalced = true;
  if (FLines.empty()) return;
  size_t kMin = 0, kMax = 0;
  for (size_t i = 1; i < FLines.size(); ++i) {
    if (FLines[i].second.x < FLines[kMin].second.x) kMin = i;
    if (FLines[i].second.x > FLines[kMax].second.x) kMax = i;
  }
  if (FLines.size() <= static_cast<size_t>(HLTreeSplitBar)) return;
  const T2DPoint a = FLines[kMin].second, b = FLines[kMax].second;
  if (SamePoint2D(a, b)) return;
  T2DPoint divide{a.x + b.x, a.y + b.y};
  divide.Normalize();
  auto left = std::make_unique<TDrHLTreeLinesAngleNode>(this);
  auto right = std::make_unique<TDrHLTreeLinesAngleNode>(this);
  for (const auto& e : FLines)
    (e.second.x > divide.x + KeySplitHair ? right : left)->FLines.push_back(e);
  if (left->FLines.empty() || right->FLines.empty()) return;
  FSplitted = true;
  left->SetOnProgress(HalfProgress(FOnProgress, 0));
  right->SetOnProgress(HalfProgress(FOnProgress, 50));
  FLines.clear();
  FChildL = std::move(left);
  FChildR = std::move(right);
  FChildL->Split();
  FChildR->Split();
}

void TDrHLTreeLinesAngleNode::Optimize(const TDrHLTreeLinesNodeAction& Action) {
  const bool cancel = ReportCancel(FOnProgress);
  if (FSplitted) {
    FChildL->Optimize(Action);
    FChildR->Optimize(Action);
  }
  if (cancel || FLines.empty()) return;
  TDrHLTreeLinesParallelNode parallel;
  parallel.SetOnProgress(FOnProgress);
  TDrHLTreeLinesPar& lines = parallel.Lines();
  lines.reserve(FLines.size());
  for (const auto& [line, key] : FLines)
    lines.emplace_back(line, key.x * line->Pos1.y - key.y * line->Pos1.x);
  parallel.Split();
  parallel.Optimize(Action);
  FLines.clear();
  parallel.GetLines(FLines);
}

void TDrHLTreeLinesAngleNode::GetLines(THLLines& List) const {
  if (FSplitted) {
    FChildL->GetLines(List);
    FChildR->GetLines(List);
  }
  for (const auto& e : FLines)
    List.push_back(e.first);
}

} // namespace orv
