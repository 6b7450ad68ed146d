/*
 * Joins lines, arcs and splines that meet end to end into numbered contours, turns a drawing about
 * an axis in its own plane, removes overlapping segments and sums curve lengths. Chaining and
 * duplicate removal come in two forms: an indexed one that looks up candidates in a hash grid, and
 * a plain one that scans the list. In both forms the grid only proposes candidates and the
 * geometric test decides, with the lowest list index tried first. Chaining takes the elements out
 * of the layer and puts the surviving ones back in contour order, while duplicate removal marks
 * segments as auxiliary and frees them in a last pass. The service object at the end passes the
 * interface's calls on to the indexed forms.
 */
#include "doc2d/ContourChain.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;

// ---- end points of the chained curves ----

Pnt StartOf(const TElement* e) {
  switch (e->nom) {
  case KindLin: return static_cast<const TLin*>(e)->Tli.pl1();
  case KindDug: return static_cast<const TDug*>(e)->Tdu.pl1();
  // Spline nodes are numbered from 1, so the start is node 1 and the end is node n; a spline
  // without nodes yields a default point.
  case KindSplain: {
    auto* s = static_cast<const TSplain*>(e);
    return s->NodeCount() > 0 ? Pnt{s->masx[1], s->masy[1]} : Pnt{};
  }
  default: return {};
  }
}

Pnt EndOf(const TElement* e) {
  switch (e->nom) {
  case KindLin: return static_cast<const TLin*>(e)->Tli.pl2();
  case KindDug: return static_cast<const TDug*>(e)->Tdu.pl2();
  case KindSplain: {
    auto* s = static_cast<const TSplain*>(e);
    const int32_t n = s->NodeCount();
    return n > 0 ? Pnt{s->masx[n], s->masy[n]} : Pnt{};
  }
  default: return {};
  }
}

// Swaps the ends without changing the shape, so that an element found the wrong way round can run
// in the chain's direction.
void Reverse(TElement* e) {
  switch (e->nom) {
  case KindLin: {
    auto* l = static_cast<TLin*>(e);
    l->Tli = LIN::Of(l->Tli.pl2(), l->Tli.pl1());
    break;
  }
  case KindDug: {
    auto* d = static_cast<TDug*>(e);
    const Pnt s = d->Tdu.pl1();
    d->Tdu.SetPl1(d->Tdu.pl2());
    d->Tdu.SetPl2(s);
    // Swapping the ends alone would select the complementary arc, so the direction flag flips with
    // them.
    d->Tdu.ORN = d->Tdu.ORN ? 0 : 1;
    break;
  }
  case KindSplain: {
    auto* s = static_cast<TSplain*>(e);
    for (int32_t i = 1, j = s->NodeCount(); i < j; ++i, --j) {
      std::swap(s->masx[i], s->masx[j]);
      std::swap(s->masy[i], s->masy[j]);
    }
    break;
  }
  default: break;
  }
}

// x repeats the chain element c: the same segment, or the same arc.
bool Repeats(const TElement* x, const TElement* c) {
  // Splines fall through to false below, so a spline is never taken for a repeat.
  if (x->nom != c->nom) return false;
  if (x->nom == KindLin) {
    const LIN& a = static_cast<const TLin*>(x)->Tli;
    const LIN& b = static_cast<const TLin*>(c)->Tli;
    return (RawnyPnt(a.pl1(), b.pl1()) && RawnyPnt(a.pl2(), b.pl2())) ||
           (RawnyPnt(a.pl1(), b.pl2()) && RawnyPnt(a.pl2(), b.pl1()));
  }
  if (x->nom == KindDug) {
    const DUGA& a = static_cast<const TDug*>(x)->Tdu;
    const DUGA& b = static_cast<const TDug*>(c)->Tdu;
    if (!RawnyPnt(a.pl3(), b.pl3())) return false;
    // Arcs with equal direction flags must match start to start, and arcs with opposite flags
    // start to end. Other pairings on the same centre are different arcs, for instance the two
    // halves of one circle.
    const bool same = (a.ORN != 0) == (b.ORN != 0);
    return (same && RawnyPnt(a.pl1(), b.pl1()) && RawnyPnt(a.pl2(), b.pl2())) ||
           (!same && RawnyPnt(a.pl1(), b.pl2()) && RawnyPnt(a.pl2(), b.pl1()));
  }
  return false;
}

// Merges x (oriented to run from `from` to `to`) into the chain element c
// at the chain's end (atEnd) or start; false when they do not merge.
bool Merge(TElement* c, const TElement* x, bool atEnd) {
  // The caller must have reversed x where needed, because lines are compared by direction angle
  // and arcs by direction flag. Splines never merge and stay separate chain elements.
  if (c->nom != x->nom) return false;
  if (c->nom == KindLin) {
    auto* l = static_cast<TLin*>(c);
    const LIN& n = static_cast<const TLin*>(x)->Tli;
    if (!RawnyChisla(UglPnt(l->Tli.pl1(), l->Tli.pl2()), UglPnt(n.pl1(), n.pl2()))) return false;
    // Only the outer end moves. A chain line (0,0)-(10,0) followed by (10,0)-(15,0) becomes
    // (0,0)-(15,0), and the caller then drops x.
    atEnd ? l->Tli.SetPl2(n.pl2()) : l->Tli.SetPl1(n.pl1());
    l->tc = SeredinaLin(l->Tli);
    return true;
  }
  if (c->nom == KindDug) {
    auto* d = static_cast<TDug*>(c);
    const DUGA& n = static_cast<const TDug*>(x)->Tdu;
    // Arcs merge only with the same direction, centre and radius; the radius is measured from the
    // start point to the centre.
    if ((d->Tdu.ORN != 0) != (n.ORN != 0) || !RawnyPnt(d->Tdu.pl3(), n.pl3()) ||
        !RawnyChisla(RasstPnt(d->Tdu.pl1(), d->Tdu.pl3()), RasstPnt(n.pl1(), n.pl3())))
      return false;
    atEnd ? d->Tdu.SetPl2(n.pl2()) : d->Tdu.SetPl1(n.pl1());
    d->tc = SeredinaDug(d->Tdu);
    return true;
  }
  return false;
}

// A grid of cells of twice the tolerance: points that coincide lie in the
// same or a neighbouring cell.
struct TCell {
  int64_t X = 0, Y = 0;
};
TCell CellOf(const Pnt& p) {
  // The lower bound keeps the division valid when the tolerance is zero. The cell must not become
  // smaller than the tolerance, or matching points could lie more than one cell apart and be
  // missed.
  const double size = 2 * std::max(Gpr().EpsRawn, 1e-12);
  return {static_cast<int64_t>(std::floor(p.xp / size)), static_cast<int64_t>(std::floor(p.yp / size))};
}
// Different cells may give the same key. That costs only extra candidates, since the users of the
// grid test the geometry again.
uint64_t Key(int64_t x, int64_t y) {
  return static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y);
}
// Rejects NaN, infinities and magnitudes from 1e15 up, which have no usable cell number.
bool Finite(const Pnt& p) {
  return std::isfinite(p.xp) && std::isfinite(p.yp) && std::fabs(p.xp) < 1e15 && std::fabs(p.yp) < 1e15;
}

// Which remaining element joins the chain next: the first in list order.
class TJoinFinder {
public:
  // Keeps a reference to the list, so the list must outlive the finder and stay unchanged. An
  // element is entered under both its ends; one with an unusable end goes to FLoose, which every
  // indexed search scans in full.
  TJoinFinder(const std::vector<TElement*>& items, bool indexed) : FItems(items), FIndexed(indexed) {
    FAlive.assign(items.size(), true);
    if (!indexed) return;
    for (size_t i = 0; i < items.size(); ++i) {
      for (const Pnt& p : {StartOf(items[i]), EndOf(items[i])}) {
        if (!Finite(p)) {
          FLoose.push_back(i);
          break;
        }
        const TCell c = CellOf(p);
        FGrid[Key(c.X, c.Y)].push_back(i);
      }
    }
  }
  // Must be called before the element can be freed: the searches read the geometry of live entries
  // only, and a taken entry never becomes live again.
  void Take(size_t i) { FAlive[i] = false; }
  bool Alive(size_t i) const { return FAlive[i]; }
  // The first live element that touches s or e; npos when none.
  size_t Find(const Pnt& s, const Pnt& e) {
    const size_t none = static_cast<size_t>(-1);
    if (!FIndexed) {
      // Taken elements never return, so the dead prefix is skipped once and for good.
      for (; FFirst < FItems.size() && !FAlive[FFirst]; ++FFirst) {
      }
      for (size_t i = FFirst; i < FItems.size(); ++i)
        if (FAlive[i] && Touches(i, s, e)) return i;
      return none;
    }
    size_t best = none;
    // Looks through the 3 by 3 cells around p and lowers best to the smallest matching index.
    // Bucket order therefore doesn't matter, nor does meeting an element twice because both its
    // ends lie nearby.
    auto look = [&](const Pnt& p) {
      if (!Finite(p)) return;
      const TCell c = CellOf(p);
      for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy) {
          auto it = FGrid.find(Key(c.X + dx, c.Y + dy));
          if (it == FGrid.end()) continue;
          std::vector<size_t>& v = it->second;
          size_t w = 0;
          for (size_t i : v) {
            if (!FAlive[i]) continue;
            // Compacts the bucket while reading it, so taken elements are not visited again in
            // later searches.
            v[w++] = i;
            if (i < best && Touches(i, s, e)) best = i;
          }
          v.resize(w);
        }
    };
    look(s);
    look(e);
    for (size_t i : FLoose)
      if (FAlive[i] && i < best && Touches(i, s, e)) best = i;
    return best;
  }

private:
  bool Touches(size_t i, const Pnt& s, const Pnt& e) const {
    const Pnt a = StartOf(FItems[i]), b = EndOf(FItems[i]);
    return RawnyPnt(a, s) || RawnyPnt(b, s) || RawnyPnt(a, e) || RawnyPnt(b, e);
  }
  const std::vector<TElement*>& FItems;
  bool FIndexed;
  std::vector<bool> FAlive;
  std::unordered_map<uint64_t, std::vector<size_t>> FGrid;
  std::vector<size_t> FLoose;
  size_t FFirst = 0;
};

// The elements of a chain whose starts lie near a point, for the repeat
// test.
class TChainIndex {
public:
  explicit TChainIndex(bool indexed) : FIndexed(indexed) {}
  void Add(TElement* e) {
    if (!FIndexed) return;
    // Filed under the start only; Repeated makes up for this by looking around both ends of the
    // candidate.
    FGrid[KeyOf(StartOf(e))].push_back(e);
  }
  // The old start must be passed in because a merge has already moved the element's start, and its
  // bucket can no longer be worked out from the element.
  void Remove(TElement* e, const Pnt& oldStart) {
    if (!FIndexed) return;
    auto it = FGrid.find(KeyOf(oldStart));
    if (it == FGrid.end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), e), v.end());
  }
  bool Repeated(const TElement* x, const std::deque<std::unique_ptr<TElement>>& chain) const {
    if (!FIndexed) {
      for (const auto& c : chain)
        if (Repeats(x, c.get())) return true;
      return false;
    }
    // A repeat may run the opposite way, in which case the chain element's start lies at the end
    // of x.
    for (const Pnt& p : {StartOf(x), EndOf(x)}) {
      const TCell c = CellOf(p);
      for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy) {
          auto it = FGrid.find(Key(c.X + dx, c.Y + dy));
          if (it == FGrid.end()) continue;
          for (const TElement* e : it->second)
            if (Repeats(x, e)) return true;
        }
    }
    return false;
  }

private:
  uint64_t KeyOf(const Pnt& p) const {
    const TCell c = CellOf(p);
    return Key(c.X, c.Y);
  }
  bool FIndexed;
  std::unordered_map<uint64_t, std::vector<TElement*>> FGrid;
};

struct TChain {
  std::deque<std::unique_ptr<TElement>> Items;
  bool Closed = false;
};

// Returns true when every contour is closed, also for a null or empty layer; otherwise out is the
// last element of the last open contour. Example: line A (0,0)-(10,0), a circle, line B
// (20,5)-(10,0). The circle becomes contour 1. A starts contour 2, B touches its end with its own
// end, is reversed to (10,0)-(20,5) and appended. The contour stays open, so out is B and the
// result is false.
bool Chain(TOblBufer* layer, TElement*& out, bool indexed) {
  out = nullptr;
  if (!layer) return true;
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  std::vector<std::unique_ptr<TElement>> all;
  all.reserve(static_cast<size_t>(layer->Count()));
  // Extracting from the back leaves the remaining indices valid; the reversal afterwards restores
  // list order, on which the choice of the next element depends.
  for (int32_t i = layer->Count() - 1; i >= 0; --i)
    all.push_back(layer->Extract(i));
  std::reverse(all.begin(), all.end());

  std::deque<TChain> chains;
  std::vector<std::unique_ptr<TElement>> owned;
  std::vector<TElement*> rest;
  for (auto& e : all) {
    const bool solid = e->tipl == 1 || e->tipl == LineTypeCustomWidth;
    const bool curve = e->nom == KindLin || e->nom == KindOkr || e->nom == KindDug || e->nom == KindSplain;
    if (!solid || !curve) continue; // freed with `all`
    // A circle is a closed contour by itself and has no ends to join. Circles are therefore
    // numbered before the joined contours, wherever they stood in the list.
    if (e->nom == KindOkr) {
      TChain c;
      c.Items.push_back(std::move(e));
      c.Closed = true;
      chains.push_back(std::move(c));
      continue;
    }
    rest.push_back(e.get());
    owned.push_back(std::move(e));
  }

  // rest holds plain pointers for searching and owned holds the same elements at the same indices
  // for ownership; an element leaves owned only when it is taken.
  TJoinFinder finder(rest, indexed);
  for (size_t first = 0; first < rest.size(); ++first) {
    if (!finder.Alive(first)) continue;
    TChain chain;
    TChainIndex index(indexed);
    finder.Take(first);
    chain.Items.push_back(std::move(owned[first]));
    index.Add(chain.Items.back().get());
    Pnt cs = StartOf(chain.Items.front().get()), ce = EndOf(chain.Items.back().get());
    // Grows the contour at either end until nothing touches cs or ce. Both are refreshed after a
    // join, so the next search starts from the new outer points.
    for (;;) {
      const size_t i = finder.Find(cs, ce);
      if (i == static_cast<size_t>(-1)) break;
      finder.Take(i);
      std::unique_ptr<TElement> x = std::move(owned[i]);
      const Pnt a = StartOf(x.get()), b = EndOf(x.get());
      bool atStart = true, reverse = false;
      // x must end at cs when put in front and begin at ce when put behind; these tests pick the
      // side and whether to reverse. The start is tried first, and the final branch needs no test
      // because Find guarantees one of the four contacts.
      if (RawnyPnt(a, cs))
        reverse = true;
      else if (RawnyPnt(b, cs))
        reverse = false;
      else if (RawnyPnt(a, ce))
        atStart = false;
      else
        atStart = false, reverse = true;
      // Tested before reversing and merging, as a merge would change the chain element that x has
      // to be compared with. A repeat also ends the growth of this contour; elements still live
      // start contours of their own.
      if (index.Repeated(x.get(), chain.Items)) break; // x is freed
      if (reverse) Reverse(x.get());
      if (atStart) {
        TElement* f = chain.Items.front().get();
        const Pnt old = StartOf(f);
        if (Merge(f, x.get(), false)) {
          // The merge moved the start of f, so its index entry has to move too. A merge at the far
          // end leaves the start alone and needs no such step.
          index.Remove(f, old);
          index.Add(f);
        } else {
          index.Add(x.get());
          chain.Items.push_front(std::move(x));
        }
        cs = StartOf(chain.Items.front().get());
      } else {
        TElement* l = chain.Items.back().get();
        if (!Merge(l, x.get(), true)) {
          index.Add(x.get());
          chain.Items.push_back(std::move(x));
        }
        ce = EndOf(chain.Items.back().get());
      }
    }
    chain.Closed = RawnyPnt(StartOf(chain.Items.front().get()), EndOf(chain.Items.back().get()));
    chains.push_back(std::move(chain));
  }

  bool allClosed = true;
  int32_t number = 0;
  // Hands the elements back to the layer contour by contour, with inkont counting from 1, so a
  // contour's elements stand together and in running order.
  for (TChain& c : chains) {
    ++number;
    TElement* last = nullptr;
    for (auto& e : c.Items) {
      e->inkont = number;
      last = layer->Add(std::move(e));
    }
    if (!c.Closed) {
      allClosed = false;
      out = last;
    }
  }
  return allClosed;
}

// ---- the turn about an axis in the drawing plane ----

struct TAxisTurn {
  LIN Axis;
  double Cos = 1;
  // Splits p into its foot on the axis and the offset from it, and scales the offset by the
  // cosine. With the x axis and 60 degrees, (3,4) becomes (3,2); at 90 degrees everything falls
  // onto the axis.
  Pnt operator()(const Pnt& p) const {
    const Pnt f = ProekPntLin(Axis, p);
    return f + (p - f) * Cos;
  }
};

void TurnedLin(TOblBufer* target, const TElement& src, const TAxisTurn& turn, const Pnt& a, const Pnt& b) {
  const Pnt p = turn(a), q = turn(b);
  // A segment square to the axis shrinks to a point near 90 degrees and is left out.
  if (RawnyPnt(p, q)) return;
  InsertLin(target, target->Count(), src.ColorEl, src.tipl, 0, 0, src.tolst, LIN::Of(p, q));
}

// Appends the turned elements to target. Source and target must be different lists: the loop reads
// the source count on each pass, and a list growing under it would not end. Kinds without a case,
// splines among them, are not carried over.
void Rotate(TOblBufer* target, const TOblBufer* source, const TAxisTurn& turn) {
  for (int32_t i = 0; i < source->Count(); ++i) {
    const TElement* e = source->Items(i);
    switch (e->nom) {
    case KindLin: {
      const LIN& l = static_cast<const TLin*>(e)->Tli;
      TurnedLin(target, *e, turn, l.pl1(), l.pl2());
      break;
    }
    case KindOkr: {
      const OKR& o = static_cast<const TOkr*>(e)->TOk;
      // The turned circle is an ellipse, approximated by arcs through three successive points: 4
      // points give 2 arcs, 28 give 14. The count must be even so that the last arc closes on the
      // first point.
      const int n = o.RO < 1 ? 4 : 28;
      // Starting in the axis direction places the points symmetrically about the axis, so arc
      // joints fall on the ellipse's ends there.
      const double a0 = UglPnt(turn.Axis.pl1(), turn.Axis.pl2());
      std::vector<Pnt> pts;
      for (int k = 0; k < n; ++k)
        pts.push_back(turn(PntPoUglu(o.pl1(), a0 + 2 * Pi * k / n, o.RO)));
      for (int k = 0; k < n; k += 2) {
        DUGA d;
        if (DugPo3Pnt(pts[k], pts[k + 1], pts[(k + 2) % n], d))
          InsertDug(target, target->Count(), e->ColorEl, e->tipl, 0, 0, e->tolst, d);
      }
      break;
    }
    case KindDug: {
      const DUGA& d = static_cast<const TDug*>(e)->Tdu;
      const double R = RasstPnt(d.pl1(), d.pl3());
      // Picks the chord count for a full turn so that a chord departs from the arc by about 0.05.
      // For R = 10 this is pi / acos(0.995), rounded to 31, and a quarter arc gets 7.75, rounded
      // to 8 chords. Tiny radii are handled apart because the acos argument would leave its range.
      const double perTurn = R <= 0.05 ? 1 : std::round(Pi / std::acos(1 - 0.05 / R));
      const double sweep = UglDug(d);
      const int n = std::max(1, static_cast<int>(std::round(sweep * perTurn / (2 * Pi))));
      const double a = UglPnt(d.pl3(), d.pl1());
      const double sign = d.ORN ? 1 : -1;
      Pnt prev = d.pl1();
      for (int k = 1; k <= n; ++k) {
        // The last chord ends exactly at the arc's own end point, not at a computed one, so that
        // it still meets the neighbouring element.
        const Pnt next = k == n ? d.pl2() : PntPoUglu(d.pl3(), a + sign * sweep * k / n, R);
        TurnedLin(target, *e, turn, prev, next);
        prev = next;
      }
      break;
    }
    case KindStrih: {
      auto* c = static_cast<TStructurs*>(target->Wrobl(e));
      if (!c) break;
      // The new element's content is emptied and refilled with the turned content of the source,
      // which itself stays unchanged.
      c->Structur->AllClear();
      Rotate(c->Structur.get(), static_cast<const TStructurs*>(e)->Structur.get(), turn);
      c->Draw();
      break;
    }
    case KindBlock:
      // A block is dissolved: its turned elements go straight into target.
      if (const TOblBufer* inner = e->InnerLayer()) Rotate(target, inner, turn);
      break;
    default: break;
    }
  }
}

// ---- duplicate segments ----

bool OnSegment(const Pnt& p, const LIN& l) {
  return PntNaLin(p, l);
}
bool OnLine(const Pnt& p, const LIN& l) {
  return PntNaPrjam(p, l.pl1(), l.pl2());
}

// Compares the current segment with an earlier one on the same line;
// true when the current one was marked.
bool CompareWith(TLin* cur, TLin* earlier) {
  uint8_t code = 0;
  Pnt p;
  PeresPrjam(cur->Tli, earlier->Tli, code, p);
  if (code != PrsSameLine) return false;
  const LIN c = cur->Tli;
  LIN& e = earlier->Tli;
  // Extends the earlier segment by moving whichever end lies closer to the new point. For 0-10 and
  // a current segment 5-15, the point 15 is closer to 10, giving 0-15.
  auto moveNearer = [&](const Pnt& to) {
    if (RasstPnt(e.pl1(), to) < RasstPnt(e.pl2(), to))
      e.SetPl1(to);
    else
      e.SetPl2(to);
  };
  // Nothing to extend, but the case has to come first: for 2-4 inside 0-10 the next branch would
  // move the end 0 to 4 and shorten the earlier segment.
  if (OnSegment(c.pl1(), e) && OnSegment(c.pl2(), e)) {
  } else if (OnSegment(c.pl1(), e) && OnLine(c.pl2(), e)) {
    moveNearer(c.pl2());
  } else if (OnSegment(c.pl2(), e) && OnLine(c.pl1(), e)) {
    moveNearer(c.pl1());
  } else if (OnSegment(e.pl1(), c) && OnSegment(e.pl2(), c)) {
    e = c;
  } else {
    // On the same line but apart: both segments stay.
    return false;
  }
  earlier->tc = SeredinaLin(e);
  earlier->Touch();
  // Marked, not removed, so that list indices stay valid until the final pass.
  cur->tipl = LineTypeAuxiliary;
  return true;
}

// Frees the marked segments together with elements of any kind that were auxiliary before, also
// inside blocks. Runs from the back because extraction shifts the later indices.
void FreeAuxiliary(TOblBufer* list) {
  for (int32_t i = list->Count() - 1; i >= 0; --i) {
    TElement* e = list->Items(i);
    if (e->tipl == LineTypeAuxiliary)
      list->Extract(i);
    else if (e->nom == KindBlock && e->InnerLayer())
      FreeAuxiliary(e->InnerLayer());
  }
}

bool Usable(const TElement* e) {
  return e->nom == KindLin && e->tipl != LineTypeAuxiliary;
}

// Zero-length segments are marked; true when it was.
bool MarkPoint(TLin* l) {
  if (!RawnyPnt(l->Tli.pl1(), l->Tli.pl2())) return false;
  l->tipl = LineTypeAuxiliary;
  return true;
}

// The carrier line of a segment in cells of direction (mod pi) and offset.
constexpr double AngleCell = 1e-3;
constexpr double OffsetCell = 1.0;
const int64_t AngleCells = static_cast<int64_t>(std::ceil(Pi / AngleCell));

// Segments on one line get the same cell whichever way they were drawn: at y = 5, both angle 0 and
// angle pi give k = 0 and d = 5. The offset d is signed, measured along the normal of the reduced
// direction.
void Carrier(const LIN& l, int64_t& k, double& d) {
  double t = UglPnt(l.pl1(), l.pl2());
  if (t >= Pi) t -= Pi;
  k = std::min<int64_t>(AngleCells - 1, std::max<int64_t>(0, static_cast<int64_t>(std::floor(t / AngleCell))));
  d = -std::sin(t) * l.xl1 + std::cos(t) * l.yl1;
}

} // namespace

// The layer is emptied and refilled, so pointers held to its elements may be dangling afterwards:
// dropped, repeated and merged-in elements are freed.
bool ChainContours(TOblBufer* layer, TElement*& out) {
  return Chain(layer, out, true);
}

bool ChainContoursPlain(TOblBufer* layer, TElement*& out) {
  return Chain(layer, out, false);
}

// The angle is in radians. Only its cosine is used, so turning by an angle and by its negative
// gives the same picture.
void RotateSelectionAboutAxis(TOblBufer* target, const TOblBufer* source, const Pnt& a1, const Pnt& a2, double angle) {
  if (!target || !source) return;
  TAxisTurn turn{LIN::Of(a1, a2), std::cos(angle)};
  Rotate(target, source, turn);
}

// Compares a segment with all earlier usable ones and stops at the first that absorbs it. Only
// segments standing directly in the list are compared, not those inside blocks.
void DeleteDuplicateElementsPlain(TOblBufer* list) {
  if (!list) return;
  for (int32_t i = 0; i < list->Count(); ++i) {
    if (!Usable(list->Items(i))) continue;
    auto* cur = static_cast<TLin*>(list->Items(i));
    if (MarkPoint(cur)) continue;
    for (int32_t j = 0; j < i; ++j) {
      if (!Usable(list->Items(j))) continue;
      if (CompareWith(cur, static_cast<TLin*>(list->Items(j)))) break;
    }
  }
  FreeAuxiliary(list);
}

void DeleteDuplicateElements(TOblBufer* list) {
  if (!list) return;
  std::unordered_map<uint64_t, std::vector<int32_t>> grid;
  std::vector<int32_t> loose; // segments whose carrier is not finite
  std::vector<int32_t> cand;
  for (int32_t i = 0; i < list->Count(); ++i) {
    if (!Usable(list->Items(i))) continue;
    auto* cur = static_cast<TLin*>(list->Items(i));
    if (MarkPoint(cur)) continue;
    int64_t k = 0;
    double d = 0;
    Carrier(cur->Tli, k, d);
    const bool finite = std::isfinite(d) && std::fabs(d) < 1e15;
    cand.clear();
    if (finite) {
      for (int64_t dk = -1; dk <= 1; ++dk) {
        int64_t j = k + dk;
        double dq = d;
        // Across the wrap between angle 0 and pi the normal points the other way, so the offset
        // changes sign. A line at y = 5 has d = 5 at angle 0 but about -5 just below pi.
        if (j < 0) j += AngleCells, dq = -d;
        if (j >= AngleCells) j -= AngleCells, dq = -d;
        const int64_t c = static_cast<int64_t>(std::floor(dq / OffsetCell));
        for (int64_t dc = -1; dc <= 1; ++dc) {
          auto it = grid.find(Key(j, c + dc));
          if (it != grid.end()) cand.insert(cand.end(), it->second.begin(), it->second.end());
        }
      }
    }
    cand.insert(cand.end(), loose.begin(), loose.end());
    // Ascending order makes the earliest matching segment absorb the current one, as in the plain
    // form.
    std::sort(cand.begin(), cand.end());
    cand.erase(std::unique(cand.begin(), cand.end()), cand.end());
    bool marked = false;
    for (int32_t j : cand) {
      if (!Usable(list->Items(j))) continue;
      if (CompareWith(cur, static_cast<TLin*>(list->Items(j)))) {
        marked = true;
        break;
      }
    }
    // An absorbed segment is not entered in the grid, so later segments are compared only with
    // survivors.
    if (marked) continue;
    if (finite)
      grid[Key(k, static_cast<int64_t>(std::floor(d / OffsetCell)))].push_back(i);
    else
      loose.push_back(i);
  }
  FreeAuxiliary(list);
}

// Auxiliary elements don't count, and kinds without a case, such as splines and blocks, add
// nothing. An arc adds sweep times radius: a quarter arc of radius 10 gives about 15.71. A null
// list gives 0.
double GetElementsLength(const TOblBufer* list, bool highlightedOnly) {
  double sum = 0;
  if (!list) return sum;
  for (int32_t i = 0; i < list->Count(); ++i) {
    const TElement* e = list->Items(i);
    if (highlightedOnly && !e->jrk) continue;
    if (e->tipl == LineTypeAuxiliary) continue;
    switch (e->nom) {
    case KindLin: {
      const LIN& l = static_cast<const TLin*>(e)->Tli;
      sum += RasstPnt(l.pl1(), l.pl2());
      break;
    }
    case KindOkr: sum += 2 * Pi * static_cast<const TOkr*>(e)->TOk.RO; break;
    case KindDug: {
      const DUGA& d = static_cast<const TDug*>(e)->Tdu;
      sum += UglDug(d) * RasstPnt(d.pl1(), d.pl3());
      break;
    }
    default: break;
    }
  }
  return sum;
}

namespace {

class TContourServices2D : public IContourServices2D {
public:
  // The orv:: qualifier is needed here and below: without it the name would find the member itself
  // and the call would recurse without end.
  bool ChainContours(TOblBufer* layer, TElement*& out) override { return orv::ChainContours(layer, out); }
  void RotateSelectionAboutAxis(TOblBufer* target, const TOblBufer* source, const Pnt& a1, const Pnt& a2,
                                double angle) override {
    orv::RotateSelectionAboutAxis(target, source, a1, a2, angle);
  }
  void DeleteDuplicateElements(TOblBufer* list) override { orv::DeleteDuplicateElements(list); }
  double GetElementsLength(const TOblBufer* list, bool highlightedOnly) override {
    return orv::GetElementsLength(list, highlightedOnly);
  }
};

} // namespace

void RegisterContourServices2D() {
  // Static, so the registered pointer stays valid after the function returns, and calling it again
  // registers the same object.
  static TContourServices2D services;
  SetContourServices2D(&services);
}

} // namespace orv
