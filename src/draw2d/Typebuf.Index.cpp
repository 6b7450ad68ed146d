/*
 * Answers the near-point and box searches of a layer, either by walking its elements in order or
 * through a TLayerIndex made on the first search that qualifies. Adds and in-place changes are
 * only noted in the element's FIndexSlot and the index's side lists; Sync, run at the head of Scan
 * and ScanBox, does the geometry work. The box kept in a slot must stay the one held by the tree,
 * because removal looks the entry up by box and pointer. After Sync an element is either in the
 * tree or in FUnboxed, so none is missed for want of a box.
 */
#include "draw2d/Typebuf.Index.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>
#include <utility>

// Boost 1.74 includes a header of its own that it marks deprecated.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/geom.h"

namespace orv {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

constexpr double Pi = std::numbers::pi;

// While this is off the searches walk the layer, but an index already made is kept and still told
// of changes.
bool GIndexEnabled = true;

using TPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using TBox = bg::model::box<TPoint>;
using TValue = std::pair<TBox, TElement*>;

// Starts as an inverted infinite box, so the first point sets both corners: adding (3, 5) alone
// gives lo = hi = (3, 5). Once set, bad stays set, whatever finite points follow.
struct TBoxAcc {
  double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
  bool any = false;
  void Add(const Pnt& p) {
    lo[0] = std::min(lo[0], p.xp), lo[1] = std::min(lo[1], p.yp);
    hi[0] = std::max(hi[0], p.xp), hi[1] = std::max(hi[1], p.yp);
    // NaN compares false and would vanish from min and max.
    if (!std::isfinite(p.xp) || !std::isfinite(p.yp)) bad = true;
    any = true;
  }
  void Add(const double b[4]) {
    Add(Pnt{b[0], b[1]});
    Add(Pnt{b[2], b[3]});
  }
  bool bad = false;
};

// The axis points of the arc's circle that lie within its sweep (with a
// little room at the ends), and its ends and centre.
void ArcBox(const DUGA& d, TBoxAcc& acc) {
  const Pnt c = d.pl3();
  const double r = std::hypot(d.XD1 - d.XDC, d.YD1 - d.YDC);
  acc.Add(d.pl1());
  acc.Add(d.pl2());
  acc.Add(c);
  const double s = UglPnt(c, d.pl1());
  const double sweep = UglDug(d);
  // A circle reaches its limits in x and y at 0, 90, 180 and 270 degrees. off is the turn from the
  // arc's start to such a point in the arc's own direction. With ORN set, s = Pi/4 and a sweep of
  // Pi/2, the point at Pi/2 has off = Pi/4 and is added; the point at 0 has off = 7Pi/4 and is
  // left out.
  for (int k = 0; k < 4; ++k) {
    const double a = k * Pi / 2;
    double off = d.ORN ? a - s : s - a;
    off = std::fmod(off, 2 * Pi);
    // fmod keeps the sign of its first argument, so a negative turn is brought into 0..2Pi here.
    if (off < 0) off += 2 * Pi;
    // The second test catches an axis point at the very start of the arc that rounding has put
    // just below a full turn.
    if (off <= sweep + 1e-6 || off >= 2 * Pi - 1e-6) acc.Add(Pnt{c.xp + r * std::cos(a), c.yp + r * std::sin(a)});
  }
}

// typeid compares exact classes: a class derived from one of these and not listed itself gets no
// box.
bool IsStructureClass(const std::type_info& t) {
  return t == typeid(TStructurs) || t == typeid(TBlock) || t == typeid(TBlokTxt) || t == typeid(TTextrb) ||
         t == typeid(TStamp) || t == typeid(TStrih) || t == typeid(TSplain) || t == typeid(TSpecznak) ||
         t == typeid(TRazmer);
}

// Adds e's geometry to acc. One inner element without a box fails the whole structure, since a
// partial box would hide the rest of it from searches. On false acc may already hold some points
// and must be thrown away. scaleDependent is set but never cleared here, so one text inside a
// block marks the block.
bool BoxOf(TElement& e, TBoxAcc& acc, bool& scaleDependent, int depth) {
  const std::type_info& t = typeid(e);
  if (t == typeid(TLin)) {
    const LIN& l = static_cast<TLin&>(e).Tli;
    acc.Add(l.pl1());
    acc.Add(l.pl2());
    return true;
  }
  if (t == typeid(TOkr)) {
    const OKR& o = static_cast<TOkr&>(e).TOk;
    const double r = std::fabs(o.RO);
    acc.Add(Pnt{o.XOC - r, o.YOC - r});
    acc.Add(Pnt{o.XOC + r, o.YOC + r});
    return true;
  }
  if (t == typeid(TDug)) {
    ArcBox(static_cast<TDug&>(e).Tdu, acc);
    return true;
  }
  if (t == typeid(TPnt)) {
    acc.Add(static_cast<TPnt&>(e).Tp);
    return true;
  }
  if (t == typeid(TText)) {
    auto& x = static_cast<TText&>(e);
    for (const Pnt& p : x.Frame())
      acc.Add(p);
    acc.Add(x.Tte.tp);
    acc.Add(x.Tte.tk);
    scaleDependent = true;
    return true;
  }
  if (t == typeid(TRastr)) {
    auto& x = static_cast<TRastr&>(e);
    for (const Pnt& p : {x.Tp, x.Tp1, x.tk, x.Tp2})
      acc.Add(p);
    scaleDependent = true;
    return true;
  }
  // The limit ends the recursion; a structure met at depth 64 gives no box, and so neither does
  // the top-level element holding it.
  if (IsStructureClass(t) && depth < 64) {
    TOblBufer* inner = e.InnerLayer();
    if (!inner || inner->Count() == 0) return false;
    for (int32_t i = 0; i < inner->Count(); ++i)
      if (!BoxOf(*inner->Items(i), acc, scaleDependent, depth + 1)) return false;
    return true;
  }
  return false;
}

TBox MakeBox(const double b[4]) {
  return TBox(TPoint(b[0], b[1]), TPoint(b[2], b[3]));
}

} // namespace

// On false the box is left as it was, yet scaleDependent may be true, for instance for a block
// with a text followed by an element of an unknown class.
bool ElementIndexBox(TElement& e, double box[4], bool& scaleDependent) {
  scaleDependent = false;
  TBoxAcc acc;
  if (!BoxOf(e, acc, scaleDependent, 0) || !acc.any || acc.bad) return false;
  box[0] = acc.lo[0], box[1] = acc.lo[1], box[2] = acc.hi[0], box[3] = acc.hi[1];
  return true;
}

// For the box 0, 0, 10, 10 the point (13, 14) gives dx = 3, dy = 4 and the distance 5; the point
// (13, 5) gives 3.
double BoxDistance(const Pnt& P, const double box[4]) {
  const double dx = P.xp < box[0] ? box[0] - P.xp : (P.xp > box[2] ? P.xp - box[2] : 0);
  const double dy = P.yp < box[1] ? box[1] - P.yp : (P.yp > box[3] ? P.yp - box[3] : 0);
  return std::hypot(dx, dy);
}

// Returns the former setting, so a caller can put it back afterwards.
bool SetSpatialIndexEnabled(bool on) {
  return std::exchange(GIndexEnabled, on);
}
bool SpatialIndexEnabled() {
  return GIndexEnabled;
}

// ---- the element and layer side ----

void TElement::Touch() {
  if (FIndexSlot.Owner) FIndexSlot.Owner->Stale(this);
}

void TOblBufer::ElementChanged(int32_t Index) {
  TElement* e = Items(Index);
  e->Touch();
  // A member of a structure: the structure's box changes with it.
  if (AdrStrEl) static_cast<TStructurs*>(AdrStrEl)->Touch();
}

void TOblBufer::IndexAdded(TElement* e, int32_t Index) {
  if (FIndex) FIndex->Added(e, Index);
}

void TOblBufer::IndexRemoved(TElement* e, int32_t Index) {
  if (FIndex) FIndex->Removed(e, Index);
}

// Must run while the layer's elements still exist: Detach clears their slots, so none keeps an
// Owner pointing at the freed index.
void TOblBufer::IndexReset() {
  if (FIndex) {
    FIndex->Detach();
    FIndex.reset();
  }
}

void TOblBufer::ScanNear(const Pnt& P, const std::function<double()>& bound,
                         const std::function<void(int32_t, TElement*)>& visit) {
  // A plain walk goes in index order and ignores bound(), while the index gives the unboxed
  // elements first and then the rest by box distance, so visit may rely on neither order nor
  // nearness. A NaN coordinate must not reach Scan, where the tests that end its loop could never
  // hold.
  const bool linear = !GIndexEnabled || Count() < IndexMinCount || IsScratch() || AdrStrEl != nullptr ||
                      !std::isfinite(P.xp) || !std::isfinite(P.yp);
  if (linear) {
    for (int32_t i = 0; i < Count(); ++i)
      visit(i, FItems[static_cast<size_t>(i)].get());
    return;
  }
  if (!FIndex) FIndex = std::make_unique<TLayerIndex>(*this);
  FIndex->Scan(P, bound, visit);
}

void TOblBufer::ScanBox(const Pnt& lo, const Pnt& hi, const std::function<void(int32_t, TElement*)>& visit) {
  // The plain walk visits elements that do not meet the box too, so visit has to make its own
  // test.
  const bool linear = !GIndexEnabled || Count() < IndexMinCount || IsScratch() || AdrStrEl != nullptr ||
                      !std::isfinite(lo.xp) || !std::isfinite(lo.yp) || !std::isfinite(hi.xp) || !std::isfinite(hi.yp);
  if (linear) {
    for (int32_t i = 0; i < Count(); ++i)
      visit(i, FItems[static_cast<size_t>(i)].get());
    return;
  }
  if (!FIndex) FIndex = std::make_unique<TLayerIndex>(*this);
  FIndex->ScanBox(lo, hi, visit);
}

// ---- the index ----

struct TLayerIndex::TTree {
  bgi::rtree<TValue, bgi::rstar<16>> Tree;
};

TLayerIndex::TLayerIndex(TOblBufer& layer) : FLayer(layer), FTree(std::make_unique<TTree>()) {}

TLayerIndex::~TLayerIndex() {
  Detach();
}

int32_t TLayerIndex::TreeSize() const {
  return static_cast<int32_t>(FTree->Tree.size());
}

void TLayerIndex::Detach() {
  for (int32_t i = 0; i < FLayer.Count(); ++i) {
    TElement* e = FLayer.Items(i);
    if (e->FIndexSlot.Owner == this) e->FIndexSlot = TElement::TIndexSlot{};
  }
  FTree->Tree.clear();
  FUnboxed.clear();
  FStale.clear();
  FScaleDependent.clear();
  FBuilt = false;
  FPosValid = 0;
}

// Unlike Detach this keeps Owner, so the elements still report to this index. Boxes and positions
// are made anew by the next Build.
void TLayerIndex::Drop() {
  for (int32_t i = 0; i < FLayer.Count(); ++i) {
    TElement::TIndexSlot& s = FLayer.Items(i)->FIndexSlot;
    s.InTree = s.Stale = s.ScaleDependent = false;
    s.Unboxed = -1;
  }
  FTree->Tree.clear();
  FUnboxed.clear();
  FStale.clear();
  FScaleDependent.clear();
  FBuilt = false;
}

// Before the first Build only the slot is set, as Build goes through the whole layer anyway.
// Elements from Index on have shifted: with FPosValid 10, an insert at 4 lowers it to 4.
void TLayerIndex::Added(TElement* e, int32_t Index) {
  e->FIndexSlot = TElement::TIndexSlot{};
  e->FIndexSlot.Owner = this;
  FPosValid = std::min(FPosValid, Index);
  if (FBuilt) Stale(e);
}

void TLayerIndex::Removed(TElement* e, int32_t Index) {
  FPosValid = std::min(FPosValid, Index);
  if (e->FIndexSlot.Owner == this && FBuilt) Unplace(e);
  // Without this Sync could reach an element that has already left the layer.
  FStale.erase(e);
  e->FIndexSlot = TElement::TIndexSlot{};
}

// The Stale flag keeps a repeated change from being counted twice. Before a build there is nothing
// to refresh.
void TLayerIndex::Stale(TElement* e) {
  if (!FBuilt || e->FIndexSlot.Stale) return;
  e->FIndexSlot.Stale = true;
  FStale.insert(e);
  // Past this many changes a new bulk load is cheaper than the updates.
  if (FStale.size() > std::max<size_t>(256, static_cast<size_t>(FLayer.Count()) / 8)) Drop();
}

void TLayerIndex::Unplace(TElement* e) {
  TElement::TIndexSlot& s = e->FIndexSlot;
  if (s.InTree) {
    // The stored box is used, not the present geometry, because the tree removes only a value
    // equal to the one inserted.
    FTree->Tree.remove(TValue(MakeBox(s.Box), e));
    s.InTree = false;
  }
  if (s.Unboxed >= 0) {
    // The last entry fills the gap, so removal needs no shifting. When e is itself the last one,
    // its own slot is rewritten here, which is why Unboxed is set to -1 only after that.
    TElement* last = FUnboxed.back();
    FUnboxed[static_cast<size_t>(s.Unboxed)] = last;
    last->FIndexSlot.Unboxed = s.Unboxed;
    FUnboxed.pop_back();
    s.Unboxed = -1;
  }
  if (s.ScaleDependent) {
    FScaleDependent.erase(e);
    s.ScaleDependent = false;
  }
}

// Expects e to be in none of the lists, so an element already placed must go through Unplace
// first.
void TLayerIndex::Place(TElement* e) {
  TElement::TIndexSlot& s = e->FIndexSlot;
  bool scaleDependent = false;
  if (ElementIndexBox(*e, s.Box, scaleDependent)) {
    FTree->Tree.insert(TValue(MakeBox(s.Box), e));
    s.InTree = true;
  } else {
    s.Unboxed = static_cast<int32_t>(FUnboxed.size());
    FUnboxed.push_back(e);
  }
  if (scaleDependent) {
    s.ScaleDependent = true;
    FScaleDependent.insert(e);
  }
}

void TLayerIndex::Build() {
  Drop();
  std::vector<TValue> values;
  values.reserve(static_cast<size_t>(FLayer.Count()));
  for (int32_t i = 0; i < FLayer.Count(); ++i) {
    TElement* e = FLayer.Items(i);
    TElement::TIndexSlot& s = e->FIndexSlot;
    s.Owner = this;
    s.Pos = i;
    bool scaleDependent = false;
    if (ElementIndexBox(*e, s.Box, scaleDependent)) {
      values.emplace_back(MakeBox(s.Box), e);
      s.InTree = true;
    } else {
      s.Unboxed = static_cast<int32_t>(FUnboxed.size());
      FUnboxed.push_back(e);
    }
    if (scaleDependent) {
      s.ScaleDependent = true;
      FScaleDependent.insert(e);
    }
  }
  FTree->Tree = bgi::rtree<TValue, bgi::rstar<16>>(values.begin(), values.end());
  FPosValid = FLayer.Count();
  FScale = Gpr().TekMstb;
  FTextEngine = &DrawServices2D();
  FBuilt = true;
  ++FRebuilds;
}

void TLayerIndex::Renumber() {
  for (int32_t i = std::max(0, FPosValid); i < FLayer.Count(); ++i)
    FLayer.Items(i)->FIndexSlot.Pos = i;
  FPosValid = FLayer.Count();
}

void TLayerIndex::Sync() {
  if (!FBuilt) {
    Build();
    return;
  }
  if (FScale != Gpr().TekMstb || FTextEngine != &DrawServices2D()) {
    FScale = Gpr().TekMstb;
    FTextEngine = &DrawServices2D();
    // A copy, because Stale may call Drop, which empties FScaleDependent during the loop.
    std::vector<TElement*> dependent(FScaleDependent.begin(), FScaleDependent.end());
    for (TElement* e : dependent) {
      Stale(e);
      if (!FBuilt) {
        Build();
        return;
      }
    }
  }
  if (!FStale.empty()) {
    // Unplace and Place leave FStale alone, so it can be walked directly and cleared at the end.
    for (TElement* e : FStale) {
      Unplace(e);
      e->FIndexSlot.Stale = false;
      Place(e);
    }
    FStale.clear();
  }
  if (FPosValid < FLayer.Count()) Renumber();
}

void TLayerIndex::Scan(const Pnt& P, const std::function<double()>& bound,
                       const std::function<void(int32_t, TElement*)>& visit) {
  Sync();
  // What the elements' own distance queries may fall short of the box
  // distance by: their coincidence tolerances and rounding.
  const double slack = 4 * Gpr().EpsRawn + 1e-3 + 1e-9 * (std::fabs(P.xp) + std::fabs(P.yp));
  // The unboxed ones may be anywhere. A visit may change the layer (it
  // should not); the copy keeps the loop safe.
  if (!FUnboxed.empty()) {
    std::vector<TElement*> unboxed = FUnboxed;
    for (TElement* e : unboxed)
      visit(e->FIndexSlot.Pos, e);
  }
  auto& tree = FTree->Tree;
  if (tree.empty()) return;
  // Boxes within r of P in both axes, nearest first; the square grows
  // until it holds every box within bound() (plus the slack) of P, or the
  // whole tree.
  const TBox all = tree.bounds();
  const double spanX = all.max_corner().get<0>() - all.min_corner().get<0>();
  const double spanY = all.max_corner().get<1>() - all.min_corner().get<1>();
  // The first half side is about twice the mean spacing. For 10000 elements over 1000 by 1000 it
  // is 20 plus the slack, a square holding some 16 evenly spread elements. The floor of 1e-12
  // keeps the area above zero when all boxes lie on one line.
  double r = 2 * std::sqrt(std::max(spanX * spanY, 1e-12) / static_cast<double>(tree.size())) + slack;
  // Seen equal to FGeneration means already visited in this scan. When the counter wraps to 0, old
  // marks could match again, so they are cleared and counting restarts at 1.
  if (++FGeneration == 0) {
    for (int32_t i = 0; i < FLayer.Count(); ++i)
      FLayer.Items(i)->FIndexSlot.Seen = 0;
    FGeneration = 1;
  }
  std::vector<std::pair<double, TElement*>>& near = FNear;
  for (;;) {
    near.clear();
    const TBox square(TPoint(P.xp - r, P.yp - r), TPoint(P.xp + r, P.yp + r));
    tree.query(bgi::intersects(square), boost::make_function_output_iterator([&](const TValue& v) {
                 if (v.second->FIndexSlot.Seen != FGeneration)
                   near.emplace_back(BoxDistance(P, v.second->FIndexSlot.Box), v.second);
               }));
    std::sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [d, e] : near) {
      // bound() is asked anew each time because a visit may have lowered it. The list is sorted,
      // so the remaining elements are farther still; they stay unmarked and can come up again in a
      // larger square.
      if (d - slack > bound()) break;
      e->FIndexSlot.Seen = FGeneration;
      visit(e->FIndexSlot.Pos, e);
    }
    const bool coversAll = P.xp - r <= all.min_corner().get<0>() && P.xp + r >= all.max_corner().get<0>() &&
                           P.yp - r <= all.min_corner().get<1>() && P.yp + r >= all.max_corner().get<1>();
    const double need = bound() + slack;
    // A box within need of P also meets a square of half side need, so nothing nearer can be left
    // once r has reached it.
    if (need <= r || coversAll) return;
    // Goes straight to need where that is more than double: r = 20 and need = 500 give 500. The
    // inner limit keeps r finite while bound() is still huge.
    r = std::max(2 * r, std::min(need, 2 * (std::fabs(P.xp) + std::fabs(P.yp) + spanX + spanY) + 1));
  }
}

void TLayerIndex::ScanBox(const Pnt& lo, const Pnt& hi, const std::function<void(int32_t, TElement*)>& visit) {
  Sync();
  const double slack =
      4 * Gpr().EpsRawn + 1e-3 + 1e-9 * (std::fabs(lo.xp) + std::fabs(lo.yp) + std::fabs(hi.xp) + std::fabs(hi.yp));
  // The elements are gathered before the first visit, so no visit runs in the middle of the tree
  // query. They come in no particular order.
  std::vector<TElement*> found = FUnboxed;
  const TBox box(TPoint(std::min(lo.xp, hi.xp) - slack, std::min(lo.yp, hi.yp) - slack),
                 TPoint(std::max(lo.xp, hi.xp) + slack, std::max(lo.yp, hi.yp) + slack));
  FTree->Tree.query(bgi::intersects(box),
                    boost::make_function_output_iterator([&](const TValue& v) { found.push_back(v.second); }));
  for (TElement* e : found)
    visit(e->FIndexSlot.Pos, e);
}

} // namespace orv
