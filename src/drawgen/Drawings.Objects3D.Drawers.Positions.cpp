/*
 * Decides which view of a drawing carries the position label of each model object, and lays the
 * labels of one view out around its model. TDrawerListPositions works on parallel views: it
 * filters out objects that get no label, links the nodes of one object across the views, then
 * picks a view for groups of equal position and for the objects left over. Its passes pass results
 * on through the DrawSPC, Calculated and ViewBrothers fields of the nodes, so their order matters.
 * TSPCAligner reads DrawSPC, shares the labelled nodes among the four sides of a frame around the
 * model, evens out the sides and writes SPCPos.
 */
#include "drawgen/Drawings.Objects3D.Drawers.Positions.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "base/Localization.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "geometry/Geometry2D.h"
#include "kernel/Kernel3D.Types.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {

// ---------------------------------------------------------------------------
// TSPCAlignerSidesCount

TSizedGroup TSPCAlignerSidesCount::GetCurrentSide() const {
  // A capacity of zero counts as one, which keeps the divisions defined.
  const double v = std::max(CountV, 1), h = std::max(CountH, 1);
  const double loads[4] = {LeftCount / v, RightCount / v, TopCount / h, BottomCount / h};
  const TSizedGroup sides[4] = {sLeft, sRight, sTop, sBottom};
  // The side with the highest fill ratio wins, not the one with most labels: 3 labels on a left
  // side for 2 give 1.5 and beat 5 on a top for 4, which give 1.25. Ties stay with the earlier
  // side in the array.
  int best = 0;
  for (int i = 1; i < 4; ++i)
    if (loads[i] > loads[best] + 0.001) best = i;
  return sides[best];
}

bool TSPCAlignerSidesCount::NeedMove() const {
  return LeftCount > CountV || RightCount > CountV || TopCount > CountH || BottomCount > CountH;
}

// Only the two sides adjoining Side are candidates, and the one with fewer labels is taken; a tie
// goes to the bottom or to the right. ToRight is set when the step runs counterclockwise (left,
// bottom, right, top), and BorderOf needs it to pick the matching border.
TSizedGroup TSPCAlignerSidesCount::GetSosedMinSide(TSizedGroup Side, bool& ToRight) const {
  TSizedGroup to;
  if (Side == sLeft || Side == sRight)
    to = BottomCount > TopCount ? sTop : sBottom;
  else
    to = RightCount > LeftCount ? sLeft : sRight;
  ToRight = (Side == sLeft && to == sBottom) || (Side == sBottom && to == sRight) || (Side == sRight && to == sTop) ||
            (Side == sTop && to == sLeft);
  return to;
}

// ---------------------------------------------------------------------------
// TSPCAligner

namespace {

// Where two lines from P1 along D1 and from P2 along D2 meet.
T2DPoint Apex(const T2DPoint& p1, const T2DPoint& d1, const T2DPoint& p2, const T2DPoint& d2, const char* type) {
  // The result is measured from p1 in units of d1, so d1 need not be of unit length. Parallel
  // lines have no meeting point and raise the error, with type telling which pair failed.
  double t = 0;
  if (!LineIntersectParam2D(p1, d1, p2, d2, t)) throw E3DError(std::string("Not found intersection (") + type + ")");
  return {p1.x + d1.x * t, p1.y + d1.y * t};
}

// The frame around the model, split like a hipped roof: 45-degree lines from the corners meet in
// A1 and A2. In a wide frame A1 is the left apex and A2 the right one, otherwise A1 is the lower
// and A2 the upper. A frame of 100 by 60 from (0, 0) has A1 at (30, 30) and A2 at (70, 30).
struct TFrame {
  T2DPoint BL, BR, TL, TR, A1, A2;
  bool Wide = true;
  double W = 0, H = 0;
};

// The border segment P-Q of a side towards its neighbour.
void BorderOf(const TFrame& f, TSizedGroup side, bool toRight, T2DPoint& p, T2DPoint& q) {
  // The direction from p to q is chosen so that centres in the side's own region get a positive
  // Orientation2D, by the sign convention AlignPositions uses to assign sides. Swapping p and q
  // would make the caller move the farthest label instead of the nearest.
  const bool w = f.Wide;
  switch (side) {
  case sLeft:
    p = toRight ? f.A1 : f.TL;
    q = toRight ? f.BL : (w ? f.A1 : f.A2);
    break;
  case sRight:
    p = toRight ? f.A2 : f.BR;
    q = toRight ? f.TR : (w ? f.A2 : f.A1);
    break;
  case sTop:
    p = toRight ? (w ? f.A1 : f.A2) : f.TR;
    q = toRight ? f.TL : f.A2;
    break;
  default:
    p = toRight ? (w ? f.A2 : f.A1) : f.BL;
    q = toRight ? f.BR : f.A1;
    break;
  }
}

std::vector<TObjectViewRect*>& SideList(std::vector<TObjectViewRect*> (&lists)[4], TSizedGroup side) {
  // Relies on the four side values being consecutive in the order left, right, top, bottom;
  // Recount reads the lists in that same order.
  return lists[side - sLeft];
}

void Recount(TSPCAlignerSidesCount& c, std::vector<TObjectViewRect*> (&lists)[4]) {
  c.LeftCount = int32_t(lists[0].size());
  c.RightCount = int32_t(lists[1].size());
  c.TopCount = int32_t(lists[2].size());
  c.BottomCount = int32_t(lists[3].size());
}

// Gives the labels of one side their places and empties items while doing so. The sides are walked
// clockwise, from a to b, which fits the clockwise choice of centres below.
void Arrange(const TFrame& f, TSizedGroup side, std::vector<TObjectViewRect*>& items, double step) {
  const size_t m = items.size();
  if (m == 0) return;
  T2DPoint a, b;
  switch (side) {
  case sLeft: a = f.BL, b = f.TL; break;
  case sTop: a = f.TL, b = f.TR; break;
  case sRight: a = f.TR, b = f.BR; break;
  default: a = f.BR, b = f.BL; break;
  }
  const double len = Distance2D(a, b);
  if (double(m) * step > len) {
    // Too many labels for the side: both ends move out by half the missing length, and the side
    // moves away from the model in the proportion of the frame. For a top side of 100 in a frame
    // 50 high, 12 labels at step 10 give e = 10, so the side is raised by 5 and becomes 120 long.
    const double e = (double(m) * step - len) / 2;
    const double k = f.W > 0 ? f.H / f.W : 1;
    const double ex = k > 0 ? e / k : e;
    switch (side) {
    case sTop:
      a = {a.x - e, a.y + k * e};
      b = {b.x + e, b.y + k * e};
      break;
    case sBottom:
      a = {a.x + e, a.y - k * e};
      b = {b.x - e, b.y - k * e};
      break;
    case sLeft:
      a = {a.x - ex, a.y - e};
      b = {b.x - ex, b.y + e};
      break;
    default:
      a = {a.x + ex, a.y + e};
      b = {b.x + ex, b.y - e};
      break;
    }
  }
  const double total = Distance2D(a, b);
  const T2DPoint dir = total > 0 ? T2DPoint{(b.x - a.x) / total, (b.y - a.y) / total} : T2DPoint{0, 0};
  const double t = total / double(m + 1);
  for (size_t i = 0; i < m; ++i) {
    const double at = t / 2 + t * double(i);
    const T2DPoint p{a.x + dir.x * at, a.y + dir.y * at};
    TObjectViewRect* choice = items.front();
    std::vector<TObjectViewRect*> inLine;
    for (size_t j = 1; j < items.size(); ++j) {
      TObjectViewRect* c = items[j];
      // A positive product means that c lies clockwise of the current choice as seen from p.
      // Taking the most clockwise centre leaves the remaining ones on one side of the line from p,
      // which keeps leaders from crossing.
      const double d = (c->Center.x - p.x) * (choice->Center.y - p.y) - (c->Center.y - p.y) * (choice->Center.x - p.x);
      if (std::fabs(d) < 0.001)
        inLine.push_back(c);
      else if (d > 0) {
        // The centres gathered so far were in line with the previous choice, not with the new one.
        inLine.clear();
        choice = c;
      }
    }
    if (!inLine.empty()) {
      // The nearest to the position among the choice and those in line.
      inLine.insert(inLine.begin(), choice);
      double best = Distance2D(choice->Center, p);
      for (TObjectViewRect* c : inLine) {
        const double dist = Distance2D(c->Center, p);
        if (dist < best - 0.001) {
          best = dist;
          choice = c;
        }
      }
    }
    auto it = std::find(items.begin(), items.end(), choice);
    if (it == items.end()) throw EListError(TranslateStr("Позиция не найдена в списке"));
    choice->SPCPos = p;
    // One item leaves per place, so items still holds one at the start of each of the m rounds.
    items.erase(it);
  }
}

} // namespace

void TSPCAligner::AlignPositions(TObjViewDrawer& drawer) {
  FCount = {};
  TObjectViewRect* root = drawer.RectList().ModelRect();
  if (!root) return;
  const TGprDat& g = Gpr();
  const double h = g.ParRazRis.VysTxt, scale = g.TekMstb;
  // Sizes on paper are divided by the scale to get model units: a text height of 2.5 at scale 0.1
  // puts the frame 100 units away from the model.
  const double d = 4 * h / scale;
  TFrame f;
  f.BL = {root->Min.x - d, root->Min.y - d};
  f.BR = {root->Max.x + d, root->Min.y - d};
  f.TL = {root->Min.x - d, root->Max.y + d};
  f.TR = {root->Max.x + d, root->Max.y + d};
  f.W = f.BR.x - f.BL.x;
  f.H = f.TL.y - f.BL.y;
  f.Wide = std::fabs(root->Max.y - root->Min.y) < std::fabs(root->Max.x - root->Min.x);
  const T2DPoint up{1, 1}, down{1, -1}, back{-1, 1}, backDown{-1, -1};
  if (f.Wide) {
    f.A1 = Apex(f.BL, up, f.TL, down, "Type8");
    f.A2 = Apex(f.BR, back, f.TR, backDown, "Type9");
  } else {
    f.A1 = Apex(f.BL, up, f.BR, back, "Type7");
    f.A2 = Apex(f.TL, down, f.TR, backDown, "Type6");
  }

  std::vector<TObjectViewRect*> lists[4];
  int32_t n = 0;
  for (TObjectViewRect* r : drawer.RectList()) {
    if (!r->DrawSPC) continue;
    ++n;
    const T2DPoint& c = r->Center;
    TSizedGroup side;
    if (f.Wide) {
      // The triangles at the two short ends are tested first; what is left is divided by the line
      // A1-A2 into the two long sides.
      if (Orientation2D(f.A1, f.BL, c) > 0 && Orientation2D(f.A1, f.TL, c) < 0)
        side = sLeft;
      else if (Orientation2D(f.A2, f.TR, c) > 0 && Orientation2D(f.A2, f.BR, c) < 0)
        side = sRight;
      else if (Orientation2D(f.A1, f.A2, c) >= 0)
        side = sBottom;
      else
        side = sTop;
    } else {
      if (Orientation2D(f.A2, f.TL, c) > 0 && Orientation2D(f.A2, f.TR, c) < 0)
        side = sTop;
      else if (Orientation2D(f.A1, f.BL, c) < 0 && Orientation2D(f.A1, f.BR, c) > 0)
        side = sBottom;
      else if (Orientation2D(f.A1, f.A2, c) > 0)
        side = sRight;
      else
        side = sLeft;
    }
    SideList(lists, side).push_back(r);
  }
  if (n == 0) return;

  // Each side's capacity is its share of the perimeter, rounded down plus one. With 10 labels and
  // k = 0.5, top and bottom hold 4 each and left and right 2 each. The four together always exceed
  // n, so there is room for every label.
  const double k = f.W > 0 ? f.H / f.W : 1;
  FCount.CountH = int32_t(std::trunc(n / (2 * (1 + k)))) + 1;
  FCount.CountV = int32_t(std::trunc(k * n / (2 * (1 + k)))) + 1;
  Recount(FCount, lists);
  // Each round moves one label from the fullest side to its emptier neighbour. The limit of n
  // rounds ends the loop even if labels would keep going round between sides.
  for (int32_t round = 0; round < n && FCount.NeedMove(); ++round) {
    const TSizedGroup from = FCount.GetCurrentSide();
    bool toRight = false;
    const TSizedGroup to = FCount.GetSosedMinSide(from, toRight);
    T2DPoint p, q;
    BorderOf(f, from, toRight, p, q);
    std::vector<TObjectViewRect*>& src = SideList(lists, from);
    if (src.empty()) break;
    // The label nearest to the shared border comes first and is the one moved, so a label changes
    // sides with the least detour.
    std::stable_sort(src.begin(), src.end(), [&](const TObjectViewRect* a, const TObjectViewRect* b) {
      return Orientation2D(p, q, a->Center) < Orientation2D(p, q, b->Center) - 0.001;
    });
    SideList(lists, to).push_back(src.front());
    src.erase(src.begin());
    Recount(FCount, lists);
  }

  const double l99 = GetTextLength(g.ParRazRis.NaklSim, "99", 1, 2 * h);
  // The spacing must suit labels both stacked and side by side, so the larger of the height and
  // the width of a two-digit text with margins is used. At text height 2.5 and scale 0.1 the
  // height part is 140 units.
  const double step = std::max(2 * (2 * h + 2) / scale, 4 / scale + l99);
  for (TSizedGroup side : {sTop, sBottom, sLeft, sRight})
    Arrange(f, side, SideList(lists, side), step);
}

// One aligner shared by all callers, who must not delete it. Its counts are reset at the start of
// every AlignPositions.
ISPCAligner* DefaultSPCAligner() {
  static TSPCAligner aligner;
  return &aligner;
}

// ---------------------------------------------------------------------------
// TDrawerListPositions

TDrawerListPositions::TDrawerListPositions() : TDrawerList(false), FParams(std::make_unique<TOvModelViewParams>()) {}

TDrawerListPositions::~TDrawerListPositions() {
  FParams.reset();
}

// Raises a cast error when the entry is not a TObjViewDrawer, so callers can use the result
// unchecked.
TObjViewDrawer* TDrawerListPositions::Item(int32_t Index) const {
  auto* d = dynamic_cast<TObjViewDrawer*>(Items(Index));
  if (!d) throw EInvalidCast();
  return d;
}

void TDrawerListPositions::SetParams(const TOvModelViewParams& value) {
  FParams->Assign(value);
  // With positions off as a whole the detailed switches are cleared too, because the passes below
  // read only those and never PositionsEnabled.
  if (!FParams->PositionsEnabled) {
    FParams->PositionsForFast = false;
    FParams->PositionsForDetails = false;
    FParams->PositionsForAsm = false;
    FParams->PositionsDeleteDuplicates = false;
  }
}

// Returns false once the run is cancelled. Cancelling sticks: the callback is not called again
// until CheckNeededPositions resets the flag.
bool TDrawerListPositions::Report(double progress) {
  if (FOnProgress && !FCancel) {
    bool cancel = false;
    FOnProgress(progress, cancel, std::string());
    if (cancel) FCancel = true;
  }
  return !FCancel;
}

namespace {

bool ExactlyOf(const TObject3D* o, const std::type_info& t) {
  return o && typeid(*o) == t;
}

int32_t ChildCount(const TObject3D* o) {
  auto* list = dynamic_cast<const T3DObjectList*>(o);
  return list ? list->Count() : 0;
}

// A cell key of a point on a grid of 0.002: equal points within 0.001 lie
// in the same or a neighbouring cell.
int64_t CellKey(int64_t cx, int64_t cy) {
  // Different cells can share a key, so a hit must still be compared by its coordinates.
  return cx * 73856093 ^ cy * 19349663;
}
int64_t Cell(double v) {
  // Rounding down, not towards zero, keeps cells equally wide around the origin: 0.0019 falls in
  // cell 0 and -0.0001 in cell -1.
  return static_cast<int64_t>(std::floor(v / 0.002));
}

} // namespace

// Judges the objects of the first view and then drops the rejected ones from every view. Objects
// without a position text go here, which lets EqualPositions read Obj without a null check.
bool TDrawerListPositions::Filter() {
  TRectList& first = Item(0)->RectList();
  const TOvModelViewParams& p = *FParams;
  std::unordered_set<const TObject3D*> removed;
  const size_t n = first.size();
  bool ok = true;
  for (size_t i = n; i-- > 0;) {
    const TObject3D* o = first[i]->Obj;
    bool remove = !o || o->ArtPos().empty();
    if (!remove) {
      const bool isAsm = dynamic_cast<const TFurnAsm*>(o) != nullptr;
      const bool isFast = dynamic_cast<const TFastener*>(o) != nullptr;
      remove = (!isAsm && !isFast && !p.PositionsForDetails) || (isAsm && (ChildCount(o) == 0 || !p.PositionsForAsm)) ||
               (dynamic_cast<const TFurnBlock*>(o) && ChildCount(o) == 0) || (isFast && !p.PositionsForFast);
      // A part inside an assembly or kit gets no label of its own. The type must match exactly, so
      // owners of derived classes do not hide their contents.
      for (const TObject3D* owner = o->Owner(); owner && !remove; owner = owner->Owner())
        remove = ExactlyOf(owner, typeid(TFurnAsm)) || ExactlyOf(owner, typeid(TAsmKit)) ||
                 (FDisablePositionsInBlocks && ExactlyOf(owner, typeid(TFurnBlock)));
    }
    if (remove) removed.insert(o);
    if (!Report(25.0 * double(n - i) / double(n))) {
      ok = false;
      break;
    }
  }
  // Runs after a cancel as well, so the objects rejected up to then are gone from all views alike.
  if (!removed.empty())
    for (int32_t k = 0; k < Count(); ++k) {
      TRectList& list = Item(k)->RectList();
      list.erase(std::remove_if(list.begin(), list.end(), [&](TObjectViewRect* r) { return removed.count(r->Obj); }),
                 list.end());
    }
  return ok;
}

// Every node of an object gets the same list of its nodes in all views that may carry a label; the
// list is empty when no view may. An object of the first view that another view lacks raises the
// index error.
bool TDrawerListPositions::MakeViewBrothers() {
  // Each view's first node of every object.
  std::vector<std::unordered_map<const TObject3D*, TObjectViewRect*>> index(static_cast<size_t>(Count()));
  for (int32_t k = 0; k < Count(); ++k) {
    const TRectList& list = Item(k)->RectList();
    index[size_t(k)].reserve(list.size());
    for (TObjectViewRect* r : list)
      index[size_t(k)].emplace(r->Obj, r);
  }
  TRectList& first = Item(0)->RectList();
  const size_t n = first.size();
  std::vector<TObjectViewRect*> all(static_cast<size_t>(Count()));
  for (size_t i = 0; i < n; ++i) {
    const TObject3D* o = first[i]->Obj;
    std::vector<TObjectViewRect*> brothers;
    for (int32_t k = 0; k < Count(); ++k) {
      auto it = index[size_t(k)].find(o);
      if (it == index[size_t(k)].end()) ListIndexError(-1);
      all[size_t(k)] = it->second;
      if (!it->second->NotDrawSPC()) brothers.push_back(it->second);
    }
    for (TObjectViewRect* r : all)
      r->ViewBrothers = brothers;
    if (!Report(25 + 25.0 * double(i + 1) / double(n))) return false;
  }
  return true;
}

// Chooses one view for a group of objects: the one where their rectangles overlap least. A group
// of one is left untouched and not marked Calculated, which hands it on to
// SetPositionsOnRemaining.
void TDrawerListPositions::CalculateGroupPos(const std::vector<TObjectViewRect*>& group, bool set, bool duplicates) {
  if (group.size() < 2) return;
  int32_t best = -1;
  int64_t bestCount = 0;
  std::vector<TObjectViewRect*> bestRects;
  for (int32_t k = 0; k < Count(); ++k) {
    TObjViewDrawer* drawer = Item(k);
    std::vector<TObjectViewRect*> rk;
    for (TObjectViewRect* g : group)
      for (TObjectViewRect* b : g->ViewBrothers)
        if (b->ViewDrawer() == drawer) rk.push_back(b);
    int64_t count = 0;
    if (rk.empty())
      count = 100000;
    else
      for (size_t i = 0; i < rk.size(); ++i)
        for (size_t j = 0; j < rk.size(); ++j)
          if (i != j && TBoundRect2P{{rk[i]->Min.x, rk[i]->Min.y}, {rk[i]->Max.x, rk[i]->Max.y}}.Intersect(
                            {{rk[j]->Min.x, rk[j]->Min.y}, {rk[j]->Max.x, rk[j]->Max.y}}))
            ++count;
    if (best < 0 || count < bestCount) {
      best = k;
      bestCount = count;
      bestRects = std::move(rk);
    }
  }
  for (TObjectViewRect* g : group)
    for (TObjectViewRect* b : g->ViewBrothers)
      b->Calculated = true;
  if (!set) return;
  TObjViewDrawer* bestDrawer = best >= 0 ? Item(best) : nullptr;
  // One label stands for the whole group here: the rectangle with the smallest KoefRect that is
  // not practically zero, or simply the first when all are near zero.
  if (FParams->PositionsDeleteDuplicates && duplicates) {
    for (TObjectViewRect* g : group)
      for (TObjectViewRect* b : g->ViewBrothers)
        b->DrawSPC = false;
    std::stable_sort(bestRects.begin(), bestRects.end(), [](const TObjectViewRect* a, const TObjectViewRect* b) {
      return a->KoefRect < b->KoefRect - 1e-10;
    });
    if (bestRects.empty()) return;
    TObjectViewRect* chosen = bestRects.front();
    for (TObjectViewRect* r : bestRects)
      if (std::fabs(r->KoefRect) >= 0.001) {
        chosen = r;
        break;
      }
    chosen->DrawSPC = true;
  } else {
    for (TObjectViewRect* g : group)
      for (TObjectViewRect* b : g->ViewBrothers)
        b->DrawSPC = b->ViewDrawer() == bestDrawer;
  }
}

bool TDrawerListPositions::EqualPositions() {
  TRectList& first = Item(0)->RectList();
  const size_t n = first.size();
  // The rectangles of each position text, from the end.
  std::unordered_map<std::string, std::vector<TObjectViewRect*>> groups;
  // Keeps the groups in the order they were met, since the map has none. Pointers to its keys stay
  // valid when it grows.
  std::vector<const std::string*> order;
  for (size_t i = n; i-- > 0;) {
    auto [it, fresh] = groups.try_emplace(first[i]->Obj->ArtPos());
    if (fresh) order.push_back(&it->first);
    it->second.push_back(first[i]);
  }
  size_t done = 0;
  for (const std::string* text : order) {
    const std::vector<TObjectViewRect*>& group = groups[*text];
    CalculateGroupPos(group, true, true);
    done += group.size();
    if (!Report(50 + 25.0 * double(done) / double(n))) return false;
  }
  return Report(100);
}

bool TDrawerListPositions::SetPositionsOnRemaining() {
  TRectList& first = Item(0)->RectList();
  for (TObjectViewRect* r : first) {
    // What is left are objects whose position text occurs once; each gets its label in a single
    // view.
    if (r->Calculated || r->ViewBrothers.empty()) continue;
    std::vector<TObjectViewRect*> b = r->ViewBrothers;
    std::stable_sort(b.begin(), b.end(), [](const TObjectViewRect* x, const TObjectViewRect* y) {
      return x->KoefRect < y->KoefRect - 1e-10;
    });
    TObjectViewRect* chosen = b.front();
    for (TObjectViewRect* c : b)
      if (std::fabs(c->KoefRect) >= 0.001) {
        chosen = c;
        break;
      }
    chosen->DrawSPC = true;
  }
  // Labels at one centre would have leaders to the same point, so such a group moves as a whole to
  // its best view. That marks its nodes Calculated in all views, and later rounds of this loop
  // pass over them.
  for (int32_t k = 0; k < Count(); ++k) {
    TRectList& list = Item(k)->RectList();
    // The candidates by cell of their centres.
    std::vector<TObjectViewRect*> cand;
    for (TObjectViewRect* r : list)
      if (!r->Calculated && r->DrawSPC) cand.push_back(r);
    std::unordered_multimap<int64_t, size_t> cells;
    cells.reserve(cand.size());
    for (size_t i = 0; i < cand.size(); ++i)
      cells.emplace(CellKey(Cell(cand[i]->Center.x), Cell(cand[i]->Center.y)), i);
    std::vector<bool> taken(cand.size(), false);
    for (size_t i = cand.size(); i-- > 0;) {
      if (taken[i]) continue;
      const T2DPoint c = cand[i]->Center;
      // Every remaining candidate at the seed's centre, from the end.
      std::vector<size_t> members;
      const int64_t cx = Cell(c.x), cy = Cell(c.y);
      // Equal points can lie on both sides of a cell boundary, such as 0.0019 and 0.0021 in cells
      // 0 and 1, so the eight neighbours are searched too.
      for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy) {
          auto range = cells.equal_range(CellKey(cx + dx, cy + dy));
          for (auto it = range.first; it != range.second; ++it)
            if (!taken[it->second] && SamePoint2D(cand[it->second]->Center, c)) members.push_back(it->second);
        }
      std::sort(members.begin(), members.end());
      // Two neighbouring cells with the same key return the same candidates twice.
      members.erase(std::unique(members.begin(), members.end()), members.end());
      std::vector<TObjectViewRect*> group;
      for (size_t m = members.size(); m-- > 0;) {
        taken[members[m]] = true;
        group.push_back(cand[members[m]]);
      }
      // These objects have different position texts, so duplicates is false and every label is
      // kept.
      if (group.size() > 1) CalculateGroupPos(group, true, false);
    }
    if (!Report(75 + 25.0 * double(k + 1) / double(Count()))) return false;
  }
  return Report(100);
}

// Runs the passes in their required order. The coefficients come first because the choice of a
// rectangle compares them, and a cancel in any pass skips the rest but keeps the flags already
// set.
void TDrawerListPositions::CheckNeededPositions() {
  if (Count() == 0) return;
  FCancel = false;
  if (FOnProgress) {
    bool cancel = false;
    FOnProgress(0, cancel, TranslateStr("Расстановка позиций..."));
    if (cancel) FCancel = true;
  }
  if (FCancel) return;
  for (int32_t k = 0; k < Count(); ++k)
    Item(k)->RectList().CalcRectsKoefs();
  if (!Filter() || !MakeViewBrothers() || !EqualPositions() || !SetPositionsOnRemaining()) return;
  for (int32_t k = 0; k < Count(); ++k)
    Item(k)->RectList().UnCheckDuplicates();
}

} // namespace orv
