/*
 * Collects snap points and finds the one for the cursor. Find asks ScanCells for two candidates, a
 * snap point within r and a nearby point within 4r, then moves the flags and the marker to match.
 * The marker is drawn by XOR, so each drawing must be paired with one erasing at the same point.
 * At most one of FEsp and FEspB is set after a search, and both are indexes into FItems, so they
 * must be dropped before the list is emptied.
 */
#include "doc2d/MaspntRastr.h"

#include <algorithm>
#include <cmath>

#include "base/OrvParams.h"
#include "doc2d/ScreenDraw2D.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

// Checked before the cast to int64_t, which is undefined for values out of range; it lies just
// below 2^50.
constexpr double MaxCellIndex = 1e15;

bool CellOf(double v, double cell, int64_t& index) {
  const double f = std::floor(v / cell);
  if (!std::isfinite(f) || std::fabs(f) > MaxCellIndex) return false;
  index = static_cast<int64_t>(f);
  return true;
}

int64_t CellKey(int64_t ix, int64_t iy) {
  // The indexes stay within 2^50, so the key mixes them without a clash.
  return ix * 1000003LL ^ (iy + (iy << 21));
}

} // namespace

double SnapRadius() {
  const TGprDat& g = Gpr();
  return 6.0 / (g.KFokno * g.PixMMX * g.TekMstb);
}

const TpntRastr& TMaspntRastr::Items(int32_t i) const {
  if (i < 0 || i >= Count()) ListIndexError(i);
  return FItems[static_cast<size_t>(i)];
}

void TMaspntRastr::add(uint8_t t, const Pnt& pn) {
  if (!AwtoZaxwat) return;
  TpntRastr r;
  r.tip = t;
  r.p = pn;
  FItems.push_back(r);
  // Appending leaves FEsp and FEspB correct, but the grid does not know the new point yet.
  FCellsValid = false;
}

void TMaspntRastr::Unflag(int32_t& index, bool erase) {
  if (index < 0) return;
  TpntRastr& r = FItems[static_cast<size_t>(index)];
  if (erase) DrawXorSnapMarker(r.p);
  r.es = false;
  index = -1;
}

void TMaspntRastr::SbrosPoint() {
  Unflag(FEsp, true);
  Unflag(FEspB, false);
}

void TMaspntRastr::Forget() {
  FEsp = FEspB = -1;
  FItems.clear();
  FCells.clear();
  FWild.clear();
  FCellsValid = false;
}

void TMaspntRastr::AllClear() {
  // Must come first: erasing the marker needs the position still stored in FItems.
  SbrosPoint();
  FItems.clear();
  FCells.clear();
  FWild.clear();
  FCellsValid = false;
}

void TMaspntRastr::Scan(const Pnt& p, double r, const std::vector<int32_t>* order, int32_t& snap,
                        int32_t& nearby) const {
  snap = nearby = -1;
  double nbx = r, nby = r, wbx = 4 * r, wby = 4 * r;
  const size_t n = order ? order->size() : FItems.size();
  for (size_t k = 0; k < n; ++k) {
    const int32_t i = order ? (*order)[k] : static_cast<int32_t>(k);
    const Pnt& q = FItems[static_cast<size_t>(i)].p;
    // A coincident point ends the scan at once, even if an earlier one was already chosen.
    if (RawnyPnt(q, p)) {
      snap = i;
      break;
    }
    const double dx = std::fabs(q.xp - p.xp), dy = std::fabs(q.yp - p.yp);
    if (!(dx <= 4 * r && dy <= 4 * r)) continue;
    // A later point must be closer on both axes to win. With r = 1 and offsets (0.5, 0.5) then
    // (0.1, 0.6), the first stays, because 0.6 is not below 0.5. The result therefore depends on
    // the scan order.
    if (dx < nbx && dy < nby) {
      snap = i;
      nbx = dx;
      nby = dy;
    }
    if (dx < wbx && dy < wby) {
      nearby = i;
      wbx = dx;
      wby = dy;
    }
  }
}

void TMaspntRastr::ScanAll(const Pnt& p, double r, int32_t& snap, int32_t& nearby) const {
  Scan(p, r, nullptr, snap, nearby);
}

void TMaspntRastr::BuildCells(double cell) const {
  FCells.clear();
  FWild.clear();
  FCell = cell;
  for (int32_t i = 0; i < Count(); ++i) {
    const Pnt& q = FItems[static_cast<size_t>(i)].p;
    int64_t ix = 0, iy = 0;
    if (CellOf(q.xp, cell, ix) && CellOf(q.yp, cell, iy))
      FCells[CellKey(ix, iy)].push_back(i);
    else
      FWild.push_back(i);
  }
  FCellsValid = true;
}

void TMaspntRastr::ScanCells(const Pnt& p, double r, int32_t& snap, int32_t& nearby) const {
  // With cells as wide as the search reach, one neighbour on each side is enough. For r = 3 the
  // cell is 12; a cursor at x = 25 has index 2, and cells 1 to 3 span 12 to 48, which holds the
  // reach of 13 to 37.
  const double cell = 4 * r;
  int64_t ix = 0, iy = 0;
  // A coincident point may lie farther than a tiny cell, and a cursor no
  // cell holds has no neighbours: both take the plain scan.
  if (!(cell > 2 * Gpr().EpsRawn) || !std::isfinite(cell) || !CellOf(p.xp, cell, ix) || !CellOf(p.yp, cell, iy)) {
    Scan(p, r, nullptr, snap, nearby);
    return;
  }
  if (!FCellsValid || FCell != cell) BuildCells(cell);
  std::vector<int32_t> order(FWild);
  for (int64_t a = ix - 1; a <= ix + 1; ++a)
    for (int64_t b = iy - 1; b <= iy + 1; ++b) {
      auto it = FCells.find(CellKey(a, b));
      if (it != FCells.end()) order.insert(order.end(), it->second.begin(), it->second.end());
    }
  // Restores list order across cells, which Scan needs to choose the same points as ScanAll.
  std::sort(order.begin(), order.end());
  Scan(p, r, &order, snap, nearby);
}

bool TMaspntRastr::Find(Pnt& p) {
  if (!AwtoZaxwat || FItems.empty()) return false;
  if (CanSearch && !CanSearch()) return false;
  int32_t snap = -1, nearby = -1;
  ScanCells(p, SnapRadius(), snap, nearby);
  // Already marked: drawing again would erase the XOR marker.
  if (snap >= 0 && snap == FEsp) {
    p = FItems[static_cast<size_t>(snap)].p;
    return true;
  }
  if (snap >= 0) {
    // Comes before the flag is set, because the nearby point may be the very one now snapped to
    // and would lose its flag otherwise.
    Unflag(FEspB, false);
    TpntRastr& s = FItems[static_cast<size_t>(snap)];
    p = s.p;
    s.es = true;
    Unflag(FEsp, true);
    FEsp = snap;
    DrawXorSnapMarker(s.p);
    if (TOvParams* params = OvParams()) params->Drawing().AutoBinding().AutoBindingEnabled = true;
    return true;
  }
  Unflag(FEsp, true);
  if (nearby >= 0) {
    if (FEspB != nearby) Unflag(FEspB, false);
    FEspB = nearby;
    FItems[static_cast<size_t>(nearby)].es = true;
  } else {
    Unflag(FEspB, false);
  }
  return false;
}

} // namespace orv
