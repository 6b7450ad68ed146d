/*
 * Builds the dimension chains of a panel from its holes and spreads them over the four sides.
 * AddSizeFromHoles sorts the holes along a side's axis and turns each run of equal coordinates
 * into a point; BalanceSides then pools the chains of two opposite sides and deals them out again
 * by cost. Points hold their own copies of the holes, so chains can be copied and dropped without
 * touching the source list. Gaps and the choice of the measured hole depend on the active
 * parameter set and the current scale, read at each call.
 */
#include "drawings/core/Drawings.Classes.Sizes.h"

#include <algorithm>
#include <cmath>

#include "drawings/core/Drawings.Classes.Holes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/Fasteners.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

constexpr double PointTolerance = 0.001;

// Any axis other than sAxisX reads y, including sNone.
double Along(const TDrilledHole& h, TSortAxis axis) {
  return axis == sAxisX ? h.Position().x : h.Position().y;
}

// The hole a drilled hole was made from, if there is one, else the drilled hole itself; check
// marks are looked up there.
const THole& OwnHole(const TDrilledHole& h) {
  return h.OldHole() ? *h.OldHole() : static_cast<const THole&>(h);
}

TCreateDrawingsParamsDrawing* ActiveDrawing() {
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  return set ? &set->Drawing() : nullptr;
}

} // namespace

void TSizePoint::AddHole(const TDrilledHole& hole) {
  auto copy = std::make_unique<TDrilledHole>(hole.Body(), hole.Fastener());
  copy->Assign(hole);
  // The tag is set on the copy explicitly, so that it does not depend on what Assign carries over.
  copy->SetTag(hole.Tag());
  Add(std::move(copy));
}

// ---------------------------------------------------------------------------
// TSize

TSizePoint* TSize::AddNew() {
  FItems.push_back(std::make_unique<TSizePoint>());
  return FItems.back().get();
}

// Existing points stay, and only points are taken over: height and sized holes are left to the
// caller, as CreateCopy shows.
void TSize::Assign(const TSize& source) {
  for (const auto& p : source.FItems) {
    TSizePoint* copy = AddNew();
    for (const TDrilledHole* h : *p)
      copy->AddHole(*h);
  }
}

std::unique_ptr<TSize> TSize::CreateCopy() const {
  auto copy = std::make_unique<TSize>(FGroup);
  copy->Assign(*this);
  for (const TDrilledHole* h : FSizedHoles)
    copy->FSizedHoles.AddHole(*h);
  copy->FHeight = FHeight;
  return copy;
}

// Replaces the contents of sizedHoles. The holes of a point share the coordinate along the chain,
// so they are compared on the other axis. For sLeft with holes at x 20 and 80, the ascending order
// puts 20 in front; without DrawFastImmediate the order is reversed and 80 is taken.
void TSize::GetSizedHoles(TSizedGroup group, TSizePoint& sizedHoles) const {
  sizedHoles.Clear();
  const TSortAxis across = CrossSortAxis(SizedGroupToSortAxis(group));
  TCreateDrawingsParamsDrawing* d = ActiveDrawing();
  const bool immediate = d && d->DrawFastImmediate;
  for (const auto& p : FItems) {
    if (p->Count() == 0) throw Exception("SPoint.Count = 0");
    // Sorts a separate vector of pointers, because the order inside the point must stay: its first
    // hole stands for the point's coordinate elsewhere.
    std::vector<const TDrilledHole*> holes(p->begin(), p->end());
    std::stable_sort(holes.begin(), holes.end(), [across](const TDrilledHole* a, const TDrilledHole* b) {
      return Along(*a, across) < Along(*b, across);
    });
    if (!immediate) std::reverse(holes.begin(), holes.end());
    // Right and top lie at the larger coordinates, so their nearest hole is at the end of the
    // ascending order.
    const bool last = group == sRight || group == sTop;
    sizedHoles.AddHole(*(last ? holes.back() : holes.front()));
  }
}

int32_t TSize::GetRealCountHoles() const {
  int32_t n = 0;
  for (const auto& p : FItems)
    n += p->Count();
  return n;
}

void TSize::SortSizePoints() {
  TSorterTSizePoints(SizedGroupToSortAxis(FGroup)).Sort(FItems);
}

// Points are matched by their first holes, and the first one within 0.001 wins. Unmatched points
// go to the end, so a chain that was in order may need SortSizePoints afterwards.
void TSize::Merge(const TSize& source) {
  const TSortAxis axis = IsTopBottomGroup(FGroup) ? sAxisX : sAxisY;
  for (const auto& sp : source.FItems) {
    if (sp->Count() == 0) continue;
    const double v = Along(*(*sp)[0], axis);
    TSizePoint* target = nullptr;
    for (const auto& p : FItems)
      if (p->Count() > 0 && std::fabs(Along(*(*p)[0], axis) - v) <= PointTolerance) {
        target = p.get();
        break;
      }
    if (!target) target = AddNew();
    for (const TDrilledHole* h : *sp)
      target->AddHole(*h);
  }
}

// ---------------------------------------------------------------------------
// TGroupSizes

TSize* TGroupSizes::Add(std::unique_ptr<TSize> size) {
  FItems.push_back(std::move(size));
  return FItems.back().get();
}

// The sort brings equal coordinates together, so one pass finds the runs. Each run is measured
// from its first hole, not from its neighbour: 10, 10.0005 and 10.0015 give the points {10,
// 10.0005} and {10.0015}.
void TGroupSizes::AddSizeFromHoles(TDrillHoleList& holes) {
  const TSortAxis axis = SizedGroupToSortAxis(FGroup);
  auto size = std::make_unique<TSize>(FGroup);
  holes.StableSort([axis](const TDrilledHole* a, const TDrilledHole* b) { return Along(*a, axis) < Along(*b, axis); });
  const int32_t n = holes.Count();
  for (int32_t i = 0; i < n;) {
    const TDrilledHole& h = *holes[i];
    // An edge hole drilled along the chain's own axis cannot open a point, nor can an unmarked
    // hole.
    const bool edgeAlong = THoleType::IsTorecHole(h) && TDrawingCalc::TorecHoleAxis(h) == axis;
    if (!IsHoleChecked(OwnHole(h)) || edgeAlong) {
      ++i;
      continue;
    }
    TSizePoint* point = size->AddNew();
    point->AddHole(h);
    const double v = Along(h, axis);
    int32_t j = i + 1;
    for (; j < n && std::fabs(Along(*holes[j], axis) - v) <= PointTolerance; ++j)
      point->AddHole(*holes[j]);
    i = j;
  }
  if (size->Count() > 0) Add(std::move(size));
}

// The chains are moved as copies that keep the group they were built with, whatever the group of
// this list.
void TGroupSizes::MoveItems(TGroupSizes& source) {
  for (size_t i = source.FItems.size(); i-- > 0;)
    Add(source.FItems[i]->CreateCopy());
  source.FItems.clear();
}

void TGroupSizes::SortSizes() {
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) { return a->Count() > b->Count(); });
}

// The gap is a paper size divided by the scale: a text height of 3.5 at scale 0.1 gives 70. Chains
// of height 8 and 8 on the left side with both additions in force take 16 + 140 = 156.
double TGroupSizes::GetAllSizeHeight(bool addOffs, bool addGabSize) const {
  double h = 0;
  for (const auto& s : FItems)
    h += s->Height();
  const double gap = GetTextGap() / Gpr().TekMstb;
  TCreateDrawingsParamsDrawing* d = ActiveDrawing();
  // The overall dimension needs room only on the sides GetGabSizesPos picks, which requires an
  // owner; a group without one adds nothing here.
  if (addGabSize && d && d->GabaritSize != gsNone && FOwner && FOwner->GetGabSizesPos().Contains(FGroup)) h += gap;
  if (addOffs && (FGroup == sLeft || FGroup == sTop)) h += gap;
  return h;
}

// The flags name the side measuring starts from. For sLeft with sTop set, offs 10, Left.xp 0 and
// Top.yp 500, the line point is (-10, 500). If neither side of the axis is in the flags,
// startPoint must come in already set, as linePoint is derived from it.
void TGroupSizes::GetSizeLinePoints(TSizedBase flags, double offs, Pnt& startPoint, Pnt& linePoint,
                                    Pnt& endPoint) const {
  if (FGroup == sLeft || FGroup == sRight) {
    if (flags.Contains(sTop)) startPoint = Bounds.Top, endPoint = Bounds.Bottom;
    if (flags.Contains(sBottom)) startPoint = Bounds.Bottom, endPoint = Bounds.Top;
    if (FGroup == sLeft)
      linePoint = {Bounds.Left.xp - offs, startPoint.yp};
    else
      linePoint = {Bounds.Right.xp + offs, startPoint.yp};
  } else if (FGroup == sTop || FGroup == sBottom) {
    if (flags.Contains(sLeft)) startPoint = Bounds.Left, endPoint = Bounds.Right;
    if (flags.Contains(sRight)) startPoint = Bounds.Right, endPoint = Bounds.Left;
    if (FGroup == sTop)
      linePoint = {startPoint.xp, Bounds.Top.yp + offs};
    else
      linePoint = {startPoint.xp, Bounds.Bottom.yp - offs};
  }
}

// ---------------------------------------------------------------------------
// TSizesList

TSizesList::TSizesList()
    : LeftList(sLeft, this), RightList(sRight, this), TopList(sTop, this), BottomList(sBottom, this) {}

void TSizesList::Clear() {
  LeftList.Clear();
  RightList.Clear();
  TopList.Clear();
  BottomList.Clear();
}

TGroupSizes* TSizesList::GetSizesGroup(TSizedGroup group) {
  switch (group) {
  case sLeft: return &LeftList;
  case sRight: return &RightList;
  case sTop: return &TopList;
  case sBottom: return &BottomList;
  default: return nullptr;
  }
}

// On a tie the bottom and the left are taken: 2 chains on top and 2 below give sBottom.
TSizedBase TSizesList::GetGabSizesPos() const {
  TSizedBase s;
  s.Include(TopList.Count() < BottomList.Count() ? sTop : sBottom);
  s.Include(RightList.Count() < LeftList.Count() ? sRight : sLeft);
  return s;
}

void TSizesList::SortAllSizes() {
  LeftList.SortSizes();
  RightList.SortSizes();
  TopList.SortSizes();
  BottomList.SortSizes();
}

namespace {

double SideDistance(const TDrilledHole& h, TSizedGroup side, const TBoundRect4P& b) {
  switch (side) {
  case sTop: return b.Top.yp - h.Position().y;
  case sBottom: return h.Position().y - b.Bottom.yp;
  case sLeft: return h.Position().x - b.Left.xp;
  default: return b.Right.xp - h.Position().x;
  }
}

// Greedy: chains with the most points choose first, and each goes to the side that is cheaper at
// that moment. The cost is the gap times the chains already there times the points, plus the
// distances of the sized holes. With gap 10, two points, and distances totalling 10 to the top and
// 60 to the bottom, the top costs 10, 30, 50, then 70, so the fourth such chain goes to the
// bottom. A tie goes to the second side.
void Balance(TGroupSizes& first, TGroupSizes& second, const TBoundRect4P& bounds) {
  // Only a container; its side plays no part in the result. Moving empties both sides, so their
  // counts start from zero in the cost.
  TGroupSizes all(sTop, nullptr);
  all.MoveItems(first);
  all.MoveItems(second);
  all.SortSizes();
  const double gap = GetTextGap() / Gpr().TekMstb;
  for (int32_t i = 0; i < all.Count(); ++i) {
    TSize& size = *all[i];
    auto cost = [&](TGroupSizes& side) {
      TSizePoint sized;
      size.GetSizedHoles(side.Group(), sized);
      double c = gap * side.Count() * sized.Count();
      for (const TDrilledHole* h : sized)
        c += SideDistance(*h, side.Group(), bounds);
      return c;
    };
    const double c1 = cost(first), c2 = cost(second);
    TGroupSizes& target = c1 < c2 ? first : second;
    // A chain's group is fixed when it is built, so a new one is made for the target side. Its
    // sized holes stay empty until CalcSizedHoles is called.
    auto copy = std::make_unique<TSize>(target.Group());
    copy->Assign(size);
    copy->SetHeight(size.Height());
    target.Add(std::move(copy));
  }
}

} // namespace

void TSizesList::BalanceSides(const TBoundRect4P& bounds) {
  Balance(TopList, BottomList, bounds);
  Balance(LeftList, RightList, bounds);
}

// ---------------------------------------------------------------------------

int TSorterTSizePoints::Compare(const TSizePoint& left, const TSizePoint& right) const {
  const double a = Along(*left[0], FSortAxis), b = Along(*right[0], FSortAxis);
  if (std::fabs(a - b) <= 1e-10) return 0;
  return a < b ? -1 : 1;
}

void TSorterTSizePoints::Sort(std::vector<std::unique_ptr<TSizePoint>>& points) const {
  // By the exact coordinate: the tolerant comparison is no strict weak
  // order. Equal points keep their order.
  const TSortAxis axis = FSortAxis;
  // An empty point has no coordinate and is sorted as if it lay at 0.
  std::stable_sort(points.begin(), points.end(), [axis](const auto& a, const auto& b) {
    const double va = a->Count() ? Along(*(*a)[0], axis) : 0, vb = b->Count() ? Along(*(*b)[0], axis) : 0;
    return va < vb;
  });
}

} // namespace orv
