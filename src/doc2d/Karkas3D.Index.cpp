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

void TPointGrid::Near(const Pnt& p, const std::function<void(int32_t)>& visit) const {
  const TKey k = KeyOf(p);
  for (int64_t dx = -1; dx <= 1; ++dx)
    for (int64_t dy = -1; dy <= 1; ++dy) {
      auto it = FCells.find({k.x + dx, k.y + dy});
      if (it == FCells.end()) continue;
      for (int32_t id : it->second)
        visit(id);
    }
}

// ---- TSegmentIndex ----

TSegmentIndex::TSegmentIndex() : FGrid(std::max(1.0, 2 * Gpr().EpsRawn)) {}

bool TSegmentIndex::Usable() const {
  return Gpr().EpsRawn <= FGrid.Cell();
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

TChainer::TChainer(std::vector<std::unique_ptr<TLinKont>>& items) : FGrid(ChainCell) {
  Reset(std::move(items), false);
  items.clear();
}

TChainer::~TChainer() = default;

void TChainer::Reset(std::vector<std::unique_ptr<TLinKont>>&& items, bool replay) {
  FSegs = std::move(items);
  FRest.clear();
  FGrid.Clear();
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
