#include "doc2d/Karkas3D.Index.h"

#include <algorithm>
#include <cstring>

#include "doc2d/Karkas3D.h"
#include "draw2d/geom.h"

namespace orv::karkas3d {

namespace {
// Cell numbers below this are exact in a real; beyond it a real's
// neighbours lie at least two cells away.
constexpr double ExactCellLimit = 9007199254740992.0; // 2^53
// The cell of the chain's grid: larger than the closing tolerance.
constexpr double ChainCell = 1.0;
} // namespace

int64_t TPointGrid::CoordOf(double v) const {
  const double c = std::floor(v / FCell);
  if (std::fabs(c) < ExactCellLimit) return static_cast<int64_t>(c);
  // So far out that neighbouring reals lie more than two cells apart:
  // points within a cell of each other are equal, and the real itself is
  // the key.
  int64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

void TPointGrid::Range(double v, int64_t& lo, int64_t& hi) const {
  const double a = std::floor((v - FEps) / FCell), b = std::floor((v + FEps) / FCell);
  if (std::fabs(a) < ExactCellLimit && std::fabs(b) < ExactCellLimit) {
    // v's own cell lies between them.
    lo = static_cast<int64_t>(a);
    hi = static_cast<int64_t>(b);
    return;
  }
  lo = hi = CoordOf(v);
}

void TPointGrid::Clear() {
  FSlots.clear();
  FEntries.clear();
  FUsed = 0;
}

void TPointGrid::Reserve(size_t points) {
  if (FUsed == 0) {
    size_t n = 16;
    while (n < points * 2)
      n *= 2;
    FSlots.assign(n, TSlot{});
  }
  FEntries.reserve(points);
}

size_t TPointGrid::Find(const TKey& k) const {
  const size_t mask = FSlots.size() - 1;
  size_t i = Hash(k) & mask;
  while (FSlots[i].Head >= 0 && !(FSlots[i].Key == k))
    i = (i + 1) & mask;
  return i;
}

void TPointGrid::Rehash(size_t slots) {
  std::vector<TSlot> old = std::move(FSlots);
  FSlots.assign(slots, TSlot{});
  for (const TSlot& s : old)
    if (s.Head >= 0) FSlots[Find(s.Key)] = s;
}

void TPointGrid::Insert(const Pnt& p, int32_t id) {
  int64_t x1, x2, y1, y2;
  Range(p.xp, x1, x2);
  Range(p.yp, y1, y2);
  for (int64_t x = x1; x <= x2; ++x)
    for (int64_t y = y1; y <= y2; ++y) {
      if ((FUsed + 1) * 2 > FSlots.size()) Rehash(FSlots.empty() ? 16 : FSlots.size() * 2);
      TSlot& slot = FSlots[Find({x, y})];
      if (slot.Head < 0) {
        slot.Key = {x, y};
        ++FUsed;
      }
      FEntries.push_back({id, slot.Head});
      slot.Head = static_cast<int32_t>(FEntries.size()) - 1;
    }
}

// ---- TSegmentIndex ----

TSegmentIndex::TSegmentIndex() : FGrid(std::max(1.0, 2 * Gpr().EpsRawn), Gpr().EpsRawn) {}

bool TSegmentIndex::Usable() const {
  return Gpr().EpsRawn <= FGrid.Eps();
}

void TSegmentIndex::Added(const std::vector<std::unique_ptr<TLinKont>>& items, int32_t index) {
  const LIN& l = items[static_cast<size_t>(index)]->L();
  FGrid.Insert(l.pl1(), index);
  FGrid.Insert(l.pl2(), index);
}

int32_t TSegmentIndex::FindSame(const std::vector<std::unique_ptr<TLinKont>>& items, const LIN& l) const {
  int32_t best = -1;
  FGrid.Near(l.pl1(), [&](int32_t id) {
    if (best >= 0 && id >= best) return;
    if (id < 0 || id >= static_cast<int32_t>(items.size())) return;
    const LIN& s = items[static_cast<size_t>(id)]->L();
    if ((RawnyPnt(s.pl1(), l.pl1()) && RawnyPnt(s.pl2(), l.pl2())) ||
        (RawnyPnt(s.pl1(), l.pl2()) && RawnyPnt(s.pl2(), l.pl1())))
      best = id;
  });
  return best;
}

// ---- TChainer ----

TChainer::TChainer(std::vector<std::unique_ptr<TLinKont>>& items) : FGrid(ChainCell, EpsChain) {
  Reset(std::move(items), false);
  items.clear();
}

TChainer::~TChainer() = default;

void TChainer::Reset(std::vector<std::unique_ptr<TLinKont>>&& items, bool replay) {
  FSegs = std::move(items);
  FRest.clear();
  FGrid.Clear();
  FGrid.Reserve(FSegs.size() * 2);
  FReplay = replay;
  for (int32_t i = 0; i < static_cast<int32_t>(FSegs.size()); ++i) {
    FRest.insert(FRest.end(), i);
    const LIN& l = FSegs[static_cast<size_t>(i)]->L();
    if (!replay) FGrid.Insert(l.pl1(), i);
    FGrid.Insert(l.pl2(), i);
  }
}

// After a walk that did not close, the list is that walk: every segment
// follows the one it was joined to, or the walk broke before it because
// nothing later joined. A new walk from any segment of it therefore joins
// the same segments in the same order (the joined one is always the next,
// so the first later match), and only its closing point differs: it ends
// with the first later segment whose end meets its start, or runs out.
int32_t TChainer::NextReplay(bool Del, std::vector<std::unique_ptr<TLinKont>>& chain) {
  const int32_t first = *FRest.begin();
  const Pnt S = FSegs[static_cast<size_t>(first)]->L().pl1();
  int32_t close = -1;
  FGrid.Near(S, [&](int32_t id) {
    if (id < first || (close >= 0 && id >= close)) return;
    if (RawnyPnt(FSegs[static_cast<size_t>(id)]->L().pl2(), S)) close = id;
  });
  if (close < 0) {
    if (Del) Take(first);
    return 0;
  }
  for (int32_t id = first; id <= close; ++id)
    chain.push_back(Take(id));
  return static_cast<int32_t>(chain.size());
}

std::unique_ptr<TLinKont> TChainer::Take(int32_t id) {
  FRest.erase(id);
  return std::move(FSegs[static_cast<size_t>(id)]);
}

int32_t TChainer::Next(bool Del, std::vector<std::unique_ptr<TLinKont>>& chain) {
  chain.clear();
  if (FRest.empty()) return 0;
  TGprGuard<double> eps(Gpr().EpsRawn, EpsChain);
  if (FReplay) return NextReplay(Del, chain);
  chain.push_back(Take(*FRest.begin()));
  const Pnt S = chain.front()->L().pl1();
  for (;;) {
    const Pnt E = chain.back()->L().pl2();
    if (RawnyPnt(E, S)) return static_cast<int32_t>(chain.size());
    if (FRest.empty()) break;
    // The first segment of the list (lowest order) with an end at E.
    int32_t best = -1;
    FGrid.Near(E, [&](int32_t id) {
      if (best >= 0 && id >= best) return;
      const auto& s = FSegs[static_cast<size_t>(id)];
      if (!s) return;
      if (RawnyPnt(s->L().pl1(), E) || RawnyPnt(s->L().pl2(), E)) best = id;
    });
    if (best < 0) {
      // The chain breaks: the walk goes on with the next segment of the list.
      chain.push_back(Take(*FRest.begin()));
      continue;
    }
    TLinKont& s = *FSegs[static_cast<size_t>(best)];
    if (RawnyPnt(s.L().pl1(), E)) {
      s.L().SetPl1(E);
    } else {
      s.L().SetPl2(E);
      s.Reverse();
    }
    chain.push_back(Take(best));
  }
  // No closure: every segment was walked and stays in its new order.
  if (Del && !chain.empty()) chain.erase(chain.begin());
  Reset(std::move(chain), true);
  chain.clear();
  return 0;
}

void TChainer::TakeAll(std::vector<std::unique_ptr<TLinKont>>& out) {
  for (int32_t id : FRest)
    out.push_back(std::move(FSegs[static_cast<size_t>(id)]));
  FRest.clear();
  FSegs.clear();
  FGrid.Clear();
}

} // namespace orv::karkas3d
