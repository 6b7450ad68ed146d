// The uniform grid over element boxes.
#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/GeomAlgorithm2d.Index.h"

namespace orv::geomindex {

namespace {

bool Finite(const T2DPoint& P) {
  return std::isfinite(P.x) && std::isfinite(P.y);
}

// The direction V lies within the arc swept from U1 to U2 counter-clockwise.
bool WithinSweep(const T2DPoint& U1, const T2DPoint& U2, const T2DPoint& V) {
  if (U1 / U2 >= 0) return U1 / V >= 0 && V / U2 >= 0; // at most a half turn
  return !(U2 / V > 0 && V / U1 > 0);
}

} // namespace

void ElementBox(const T2DElement& El, T2DPoint& Min, T2DPoint& Max) {
  if (El.IsLine()) {
    // Gabarits of a line, without the call through the class.
    const T2DLine& line = static_cast<const T2DLine&>(El);
    Min = {std::min(line.Pos1.x, line.Pos2.x), std::min(line.Pos1.y, line.Pos2.y)};
    Max = {std::max(line.Pos1.x, line.Pos2.x), std::max(line.Pos1.y, line.Pos2.y)};
    return;
  }
  if (!El.IsArc()) {
    El.Gabarits(Min, Max);
    return;
  }
  const T2DArc& arc = El.AsArc();
  T2DPoint u1 = arc.Pos1 - arc.Center, u2 = arc.Pos2 - arc.Center;
  double r = std::max(u1.Length(), u2.Length());
  Min = Min2D(arc.Pos1, arc.Pos2);
  Max = Max2D(arc.Pos1, arc.Pos2);
  if (!arc.ArcDir) std::swap(u1, u2);
  // Coinciding ends may mean anything from nothing to a full turn.
  bool full = Distance2D(arc.Pos1, arc.Pos2) < 1e-9;
  const T2DPoint axes[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (const T2DPoint& a : axes)
    if (full || WithinSweep(u1, u2, a)) {
      Min = Min2D(Min, arc.Center + a * r);
      Max = Max2D(Max, arc.Center + a * r);
    }
}

void ListBoxes(const T2DElemList& List, std::vector<TListBox>& Boxes) {
  Boxes.resize(List.Count());
  TListBox* box = Boxes.data();
  for (const T2DElement* e : List) {
    if (!e) {
      box->Kind = TListBox::kNone;
    } else if (e->IsLine()) {
      // ElementBox of a line, without the call.
      const T2DLine& line = static_cast<const T2DLine&>(*e);
      box->Min = {std::min(line.Pos1.x, line.Pos2.x), std::min(line.Pos1.y, line.Pos2.y)};
      box->Max = {std::max(line.Pos1.x, line.Pos2.x), std::max(line.Pos1.y, line.Pos2.y)};
      box->Kind = TListBox::kBoxed;
    } else if (e->IsArc() || e->IsCircle() || e->IsEllipse()) {
      ElementBox(*e, box->Min, box->Max);
      box->Kind = e->IsCircle() ? TListBox::kCircle : TListBox::kBoxed;
    } else {
      box->Kind = TListBox::kOther;
    }
    ++box;
  }
}

namespace {

// The arrays of a grid, kept by each thread for its next grids: a contour
// Boolean builds several small grids, and their allocations would cost
// about as much as filling them. Each grid holds its own arrays while it
// lives, so grids may be nested or live side by side; only empty arrays of
// a modest size wait here.
struct TGridArrays {
  std::vector<int> CellStart, CellItems, Always, Circles;
  std::vector<T2DPoint> Min, Max;
  std::vector<uint8_t> Boxed;
  std::vector<uint32_t> Stamp;
  std::vector<std::array<int, 4>> Ranges;
};

constexpr size_t MaxPooledGrids = 8;
constexpr size_t MaxPooledEntries = size_t(1) << 16;

std::vector<TGridArrays>& GridPool() {
  thread_local std::vector<TGridArrays> pool;
  return pool;
}

} // namespace

struct TElementBoxIndex::TPoolAccess {
  static void Swap(TElementBoxIndex& Grid, TGridArrays& Arrays) {
    Grid.FCellStart.swap(Arrays.CellStart);
    Grid.FCellItems.swap(Arrays.CellItems);
    Grid.FAlways.swap(Arrays.Always);
    Grid.FCircles.swap(Arrays.Circles);
    Grid.FMin.swap(Arrays.Min);
    Grid.FMax.swap(Arrays.Max);
    Grid.FBoxed.swap(Arrays.Boxed);
    Grid.FStamp.swap(Arrays.Stamp);
    Grid.FRanges.swap(Arrays.Ranges);
  }
  static void Take(TElementBoxIndex& Grid) {
    std::vector<TGridArrays>& pool = GridPool();
    if (pool.empty()) return;
    Swap(Grid, pool.back());
    pool.pop_back();
  }
  static void Give(TElementBoxIndex& Grid) noexcept {
    std::vector<TGridArrays>& pool = GridPool();
    if (pool.size() >= MaxPooledGrids || Grid.FCellItems.capacity() > MaxPooledEntries ||
        Grid.FStamp.capacity() > MaxPooledEntries)
      return;
    try {
      pool.emplace_back();
    } catch (...) {
      return;
    }
    TGridArrays& arrays = pool.back();
    Swap(Grid, arrays);
    arrays.CellStart.clear();
    arrays.CellItems.clear();
    arrays.Always.clear();
    arrays.Circles.clear();
  }
};

TElementBoxIndex::TElementBoxIndex(const T2DElemList& List, double Margin, double Density) : FMargin(Margin) {
  // Nothing runs between filling the boxes and reading them that could ask
  // for them again.
  thread_local std::vector<TListBox> boxes;
  ListBoxes(List, boxes);
  TPoolAccess::Take(*this);
  Build(boxes, Density);
  if (boxes.capacity() > MaxPooledEntries) std::vector<TListBox>().swap(boxes);
}

TElementBoxIndex::TElementBoxIndex(const std::vector<TListBox>& Boxes, double Margin, double Density)
    : FMargin(Margin) {
  TPoolAccess::Take(*this);
  Build(Boxes, Density);
}

TElementBoxIndex::~TElementBoxIndex() {
  TPoolAccess::Give(*this);
}

void TElementBoxIndex::Build(const std::vector<TListBox>& Boxes, double Density) {
  const double Margin = FMargin;
  FCount = static_cast<int>(Boxes.size());
  FStamp.assign(FCount, 0);
  std::vector<T2DPoint>& mins = FMin;
  std::vector<T2DPoint>& maxs = FMax;
  std::vector<uint8_t>& boxed = FBoxed;
  mins.assign(FCount, {});
  maxs.assign(FCount, {});
  boxed.assign(FCount, 0);
  bool any = false;
  T2DPoint lo{0, 0}, hi{0, 0};
  for (int i = 0; i < FCount; ++i) {
    const TListBox& b = Boxes[i];
    if (b.Kind == TListBox::kCircle) FCircles.push_back(i);
    if (b.Kind != TListBox::kBoxed && b.Kind != TListBox::kCircle) continue;
    T2DPoint mn = b.Min - Margin, mx = b.Max + Margin;
    if (!Finite(mn) || !Finite(mx)) continue;
    mins[i] = mn;
    maxs[i] = mx;
    boxed[i] = 1;
    lo = any ? Min2D(lo, mn) : mn;
    hi = any ? Max2D(hi, mx) : mx;
    any = true;
  }
  int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(Density * FCount))));
  FNx = FNy = side;
  FX0 = lo.x;
  FY0 = lo.y;
  FCellW = (hi.x - lo.x) / FNx;
  FCellH = (hi.y - lo.y) / FNy;
  if (!(FCellW > 0) || !std::isfinite(FCellW)) {
    FCellW = 1;
    FNx = 1;
  }
  if (!(FCellH > 0) || !std::isfinite(FCellH)) {
    FCellH = 1;
    FNy = 1;
  }
  FPerCellW = 1 / FCellW;
  FPerCellH = 1 / FCellH;
  FLastX = FNx - 1;
  FLastY = FNy - 1;
  // The cells as one array (counted first, then filled in list order).
  const size_t cells = size_t(FNx) * FNy;
  FCellStart.assign(cells + 1, 0);
  // An element spread over more than a quarter of the cells is cheaper to
  // test always than to enter everywhere.
  const int64_t most = std::max<int64_t>(4, int64_t(FNx) * FNy / 4);
  FRanges.assign(FCount, {0, -1, 0, -1});
  for (int i = 0; i < FCount; ++i) {
    if (Boxes[i].Kind == TListBox::kNone) continue;
    if (!boxed[i]) {
      FAlways.push_back(i);
      continue;
    }
    const int x0 = CellX(mins[i].x), x1 = CellX(maxs[i].x), y0 = CellY(mins[i].y), y1 = CellY(maxs[i].y);
    if (int64_t(x1 - x0 + 1) * (y1 - y0 + 1) > most) {
      FAlways.push_back(i);
      continue;
    }
    FRanges[i] = {x0, x1, y0, y1};
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        ++FCellStart[size_t(y) * FNx + x + 1];
  }
  for (size_t c = 1; c <= cells; ++c)
    FCellStart[c] += FCellStart[c - 1];
  FCellItems.resize(FCellStart[cells]);
  // The starts move on as the cells fill and end as the ends of their
  // cells, the starts of the next; shifted back afterwards.
  for (int i = 0; i < FCount; ++i) {
    const auto [x0, x1, y0, y1] = FRanges[i];
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        FCellItems[FCellStart[size_t(y) * FNx + x]++] = i;
  }
  for (size_t c = cells; c > 0; --c)
    FCellStart[c] = FCellStart[c - 1];
  FCellStart[0] = 0;
}

void TElementBoxIndex::CollectCells(int x0, int x1, int y0, int y1, std::vector<int>& Out) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      for (int k = FCellStart[size_t(y) * FNx + x], end = FCellStart[size_t(y) * FNx + x + 1]; k < end; ++k)
        Mark(FCellItems[k], Out);
}

void TElementBoxIndex::Query(const T2DPoint& Min, const T2DPoint& Max, std::vector<int>& Out) {
  QueryUnordered(Min, Max, Out);
  std::sort(Out.begin(), Out.end());
}

void TElementBoxIndex::QueryUnordered(const T2DPoint& Min, const T2DPoint& Max, std::vector<int>& Out) {
  Out.clear();
  if (++FGeneration == 0) {
    std::fill(FStamp.begin(), FStamp.end(), 0);
    FGeneration = 1;
  }
  if (Finite(Min) && Finite(Max)) {
    // A query box wholly outside the grid meets no cell's elements; the
    // clamped cell range would only add needless candidates.
    double x1 = FX0 + FCellW * FNx, y1 = FY0 + FCellH * FNy;
    if (!(Max.x < FX0 || Min.x > x1 || Max.y < FY0 || Min.y > y1))
      CollectCells(CellX(Min.x), CellX(Max.x), CellY(Min.y), CellY(Max.y), Out);
  } else {
    CollectCells(0, FNx - 1, 0, FNy - 1, Out);
  }
  for (int i : FAlways)
    Mark(i, Out);
}

void TElementBoxIndex::QueryRay(const T2DPoint& P, const T2DPoint& D, std::vector<int>& Out) {
  Out.clear();
  if (++FGeneration == 0) {
    std::fill(FStamp.begin(), FStamp.end(), 0);
    FGeneration = 1;
  }
  if (!Finite(P) || !Finite(D) || !(D.x > 0) || !(D.y > 0)) {
    CollectCells(0, FNx - 1, 0, FNy - 1, Out);
  } else {
    double xEnd = FX0 + FCellW * FNx;
    for (int row = 0; row < FNy; ++row) {
      double bandLow = FY0 + FCellH * row, bandHigh = bandLow + FCellH;
      // Rows below the first and above the last reach to infinity.
      double tHigh = row == FNy - 1 ? INFINITY : (bandHigh - P.y) / D.y;
      if (tHigh < 0) continue;
      double tLow = row == 0 ? 0 : std::max(0.0, (bandLow - P.y) / D.y);
      double xa = P.x + tLow * D.x;
      if (xa > xEnd + FCellW) break;
      double xb = std::isinf(tHigh) ? xEnd : P.x + tHigh * D.x;
      // The elements' boxes were widened when entered, so the cells along the
      // ray's own span hold every element it can cross in this row.
      int c0 = CellX(xa - FMargin), c1 = CellX(xb + FMargin);
      CollectCells(c0, c1, row, row, Out);
    }
  }
  for (int i : FCircles)
    Mark(i, Out);
  for (int i : FAlways)
    Mark(i, Out);
}

bool TElementBoxIndex::Meets(const T2DPoint& Min, const T2DPoint& Max) const {
  auto overlaps = [&](int i) {
    return !FBoxed[i] || (FMin[i].x <= Max.x && Min.x <= FMax[i].x && FMin[i].y <= Max.y && Min.y <= FMax[i].y);
  };
  for (int i : FAlways)
    if (overlaps(i)) return true;
  if (!Finite(Min) || !Finite(Max)) return FCount > 0;
  double x1 = FX0 + FCellW * FNx, y1 = FY0 + FCellH * FNy;
  if (Max.x < FX0 || Min.x > x1 || Max.y < FY0 || Min.y > y1) return false;
  int cx0 = CellX(Min.x), cx1 = CellX(Max.x), cy0 = CellY(Min.y), cy1 = CellY(Max.y);
  for (int y = cy0; y <= cy1; ++y)
    for (int x = cx0; x <= cx1; ++x)
      for (int k = FCellStart[size_t(y) * FNx + x], end = FCellStart[size_t(y) * FNx + x + 1]; k < end; ++k)
        if (overlaps(FCellItems[k])) return true;
  return false;
}

// ---------------------------------------------------------------------------
// TEndPointHash

namespace {

constexpr double PointTolerance = 0.001; // SamePoint2D

bool IsLineOrArc(const T2DElement& E) {
  return E.IsLine() || E.IsArc();
}

T2DPoint StartOf(const T2DElement& E) {
  return E.IsLine() ? E.AsLine().Pos1 : E.AsArc().Pos1;
}

T2DPoint EndOf(const T2DElement& E) {
  return E.IsLine() ? E.AsLine().Pos2 : E.AsArc().Pos2;
}

} // namespace

TEndPointHash::TEndPointHash(const std::vector<T2DElement*>& Items) {
  const int n = static_cast<int>(Items.size());
  // The ends of a hashed element, or false for one left out.
  auto ends = [&](int I, T2DPoint& P1, T2DPoint& P2) {
    const T2DElement* e = Items[I];
    if (!e || !IsLineOrArc(*e)) return false;
    P1 = StartOf(*e);
    P2 = EndOf(*e);
    return Finite(P1) && Finite(P2);
  };
  T2DPoint lo{0, 0}, hi{0, 0};
  size_t count = 0;
  for (int i = 0; i < n; ++i) {
    T2DPoint p1, p2;
    if (!ends(i, p1, p2)) {
      if (Items[i] && IsLineOrArc(*Items[i])) FUnhashed.push_back(i);
      continue;
    }
    lo = count == 0 ? Min2D(p1, p2) : Min2D(lo, Min2D(p1, p2));
    hi = count == 0 ? Max2D(p1, p2) : Max2D(hi, Max2D(p1, p2));
    count += 2;
  }
  FSide = std::max(1, static_cast<int>(std::sqrt(double(count))));
  FX0 = lo.x - 1;
  FY0 = lo.y - 1;
  FCellW = (hi.x - lo.x + 2) / FSide;
  FCellH = (hi.y - lo.y + 2) / FSide;
  // Counting sort by cell: the counts end as the ends of the cells' runs,
  // and the elements, placed from the last, stand in list order within a
  // cell, the runs' starts left behind.
  const size_t cells = size_t(FSide) * FSide;
  FStart.assign(cells + 1, 0);
  std::vector<uint32_t> cellOf(count);
  size_t k = 0;
  for (int i = 0; i < n; ++i) {
    T2DPoint p1, p2;
    if (!ends(i, p1, p2)) continue;
    for (const T2DPoint& p : {p1, p2}) {
      cellOf[k] = static_cast<uint32_t>(Cell(p));
      ++FStart[cellOf[k]];
      ++k;
    }
  }
  for (size_t c = 1; c <= cells; ++c)
    FStart[c] += FStart[c - 1];
  FEntries.resize(count);
  for (int i = n - 1; i >= 0; --i) {
    T2DPoint p1, p2;
    if (!ends(i, p1, p2)) continue;
    k -= 2;
    FEntries[--FStart[cellOf[k + 1]]] = i;
    FEntries[--FStart[cellOf[k]]] = i;
  }
}

void TEndPointHash::Query(const T2DPoint& P, std::vector<int>& Out) const {
  Out.assign(FUnhashed.begin(), FUnhashed.end());
  if (Finite(P)) {
    int x0 = CellX(P.x - PointTolerance), x1 = CellX(P.x + PointTolerance);
    int y0 = CellY(P.y - PointTolerance), y1 = CellY(P.y + PointTolerance);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        size_t c = size_t(y) * FSide + x;
        Out.insert(Out.end(), FEntries.begin() + FStart[c], FEntries.begin() + FStart[c + 1]);
      }
  }
  // Both ends of an element may share a cell.
  std::sort(Out.begin(), Out.end());
  Out.erase(std::unique(Out.begin(), Out.end()), Out.end());
}

} // namespace orv::geomindex
