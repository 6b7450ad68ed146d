/*
 * Renumbers the fasteners of panels, links those that share a number, turns the fasteners of older
 * sheets into holes, and checks pairs between panels. Panels are first collected through nested
 * blocks, and the numbering and grouping passes work on that list. An equal number is what ties
 * the halves of a joint together: GroupFasteners turns it into the panel list MasP, from which
 * TConverter finds the other panel. Numbering must therefore come before grouping, and grouping
 * before the hole conversion. RaschetOtwPaneli then moves converted fasteners into OblKrepPanel,
 * the list that the pair checks read.
 */
#include "draw2d/Typebuf.Krepeg.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <unordered_map>

#include "draw2d/ContourServices2D.h"
#include "draw2d/Typebuf.Peres.h"
#include "draw2d/geom.h"
#include "draw2d/gprdat.Helpers.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int32_t MaxWalkNesting = 64;

// Every panel of the list, blocks and assemblies walked.
template <class F> void ForEachPanel(TOblBufer& list, F&& visit, int32_t depth = 0) {
  // Panels nested deeper than the limit are passed over without a sign. A panel is visited but not
  // entered, so whatever lies inside it is not reported.
  if (depth > MaxWalkNesting) return;
  for (int32_t i = 0; i < list.Count(); ++i) {
    TElement* e = list.Items(i);
    if (e->nom == KindBlockM)
      visit(*static_cast<TBlockM*>(e));
    else if (e->nom == KindBlock || e->nom == KindSborkaM)
      if (TOblBufer* inner = e->InnerLayer()) ForEachPanel(*inner, visit, depth + 1);
  }
}

// The fastener lists a panel is numbered by.
template <class F> void PanelFasteners(TBlockM& b, bool general, F&& visit) {
  if (general) {
    for (int32_t i = 0; i < b.OblKrepPanel.Count(); ++i)
      visit(b.OblKrepPanel[i]);
    return;
  }
  // The order of these lists is the order of collection, which decides the numbers given out
  // later.
  for (TOblKrep* l : {&b.OblUgol1, &b.OblVint1, &b.OblSkant1, &b.OblPolkoder1, &b.OblPetli1})
    for (int32_t i = 0; i < l->Count(); ++i)
      visit((*l)[i]);
}

// Every panel of the layers in walk order: one walk for all the passes
// that follow.
std::vector<TBlockM*> CollectPanels(const std::vector<TOblBufer*>& layers) {
  std::vector<TBlockM*> panels;
  for (TOblBufer* l : layers)
    ForEachPanel(*l, [&](TBlockM& b) { panels.push_back(&b); });
  return panels;
}

// The number of fasteners of the panels, to size the lists once.
size_t CountFasteners(const std::vector<TBlockM*>& panels, bool general, bool kinds) {
  // Has to count the same lists that PanelFasteners visits; a difference would only cost a
  // reallocation, as the result serves for reserve.
  size_t n = 0;
  for (TBlockM* b : panels) {
    if (general) n += static_cast<size_t>(b->OblKrepPanel.Count());
    if (kinds)
      for (TOblKrep* k : {&b->OblUgol1, &b->OblVint1, &b->OblSkant1, &b->OblPolkoder1, &b->OblPetli1})
        n += static_cast<size_t>(k->Count());
  }
  return n;
}

// The layers (from 1 on) of every view of the document.
std::vector<TOblBufer*> DocumentLayers(TOblOkn& okn) {
  std::vector<TOblBufer*> layers;
  for (int32_t v = 0; v < okn.Count(); ++v) {
    TOblWid* view = okn.Items(v);
    for (int32_t l = 1; view && l < view->Count(); ++l)
      layers.push_back(view->Items(l));
  }
  return layers;
}

// Group ids by fastener number, in the order the numbers first come: a
// table indexed by number when the numbers lie close together (the usual
// case), else a hash.
class TNumberGroups {
public:
  // ids[i] := the group of number noms[i]; returns the group count.
  int32_t Assign(const std::vector<int32_t>& noms, std::vector<int32_t>& ids) {
    ids.resize(noms.size());
    if (noms.empty()) return 0;
    const auto [mn, mx] = std::minmax_element(noms.begin(), noms.end());
    // 64 bits keep hi - lo from overflowing when the numbers lie at opposite ends of the int32_t
    // range.
    const int64_t lo = *mn, hi = *mx;
    int32_t groups = 0;
    // For 7, 3, 7, 900 the range 897 is within 4 * 4 + 1024 = 1040, so a table of 898 entries is
    // used and the ids are 0, 1, 0, 2. With 5000 in place of 900 the hash is used, and the ids
    // come out the same.
    if (hi - lo <= 4 * static_cast<int64_t>(noms.size()) + 1024) {
      FTable.assign(static_cast<size_t>(hi - lo + 1), -1);
      for (size_t i = 0; i < noms.size(); ++i) {
        int32_t& g = FTable[static_cast<size_t>(noms[i] - lo)];
        if (g < 0) g = groups++;
        ids[i] = g;
      }
      return groups;
    }
    std::unordered_map<int32_t, int32_t> map;
    map.reserve(noms.size());
    for (size_t i = 0; i < noms.size(); ++i) {
      auto [it, fresh] = map.try_emplace(noms[i], groups);
      if (fresh) ++groups;
      ids[i] = it->second;
    }
    return groups;
  }

private:
  std::vector<int32_t> FTable;
};

// The members of each group laid out one group after another (groups in
// id order); within a group in list order, or reversed.
void LayOutGroups(const std::vector<int32_t>& ids, int32_t groups, bool reversed, std::vector<int32_t>& start,
                  std::vector<int32_t>& order) {
  // A counting sort. start[g]..start[g + 1] is the span of group g in order. The ids 0, 1, 0 give
  // start = 0, 2, 3; order is then 0, 2, 1, or 2, 0, 1 when reversed.
  start.assign(static_cast<size_t>(groups) + 1, 0);
  for (int32_t g : ids)
    ++start[static_cast<size_t>(g) + 1];
  for (size_t g = 1; g < start.size(); ++g)
    start[g] += start[g - 1];
  std::vector<int32_t> next(start.begin(), start.end() - 1);
  order.resize(ids.size());
  const int32_t n = static_cast<int32_t>(ids.size());
  for (int32_t j = 0; j < n; ++j) {
    const int32_t i = reversed ? n - 1 - j : j;
    order[static_cast<size_t>(next[static_cast<size_t>(ids[static_cast<size_t>(i)])]++)] = i;
  }
}

bool Contains(const std::vector<TElement*>& v, const TElement* e) {
  return std::find(v.begin(), v.end(), e) != v.end();
}

} // namespace

// The length RaschetOtwPaneli gives to MasParamKr. Kinds not listed, 8 and 9 among them, take 2.
int32_t KolParamKrep(int32_t Tipkr) {
  switch (Tipkr) {
  case 1:
  case 10: return 12;
  case 2:
  case 4:
  case 5:
  case 6: return 4;
  case 3: return 3;
  case 7: return 7;
  case 11: return 6;
  case 12: return 1;
  case 13: return 5;
  default: return 2;
  }
}

namespace {

// NumerKrepeg over the panels collected: with okn the panel numbers of the
// document are made unique as well.
void NumberFasteners(const std::vector<TBlockM*>& found, TOblOkn* okn, int32_t& counter, int32_t version) {
  // The fasteners in list order, with their number, kind and item kind
  // copied out: the numbering works on the copies, in key order.
  std::vector<TKrepeg*> items;
  struct TEntry {
    int32_t nom, tipkr, tipiz;
  };
  std::vector<TEntry> entries;
  const bool general = version > 69;
  const size_t expected = CountFasteners(found, general, !general);
  items.reserve(expected);
  entries.reserve(expected);
  int32_t highest = 0;
  for (size_t i = 0; i < found.size(); ++i) {
    PanelFasteners(*found[i], general, [&](TKrepeg& k) {
      items.push_back(&k);
      entries.push_back({k.nom(), k.Tipkr, k.TipIz});
    });
    // The first panel sets the value whatever its number, so the maximum is right even when all
    // numbers are negative.
    if (i == 0 || found[i]->NomerPanel > highest) highest = found[i]->NomerPanel;
  }
  if (okn) {
    // With no panels the call ends here, and neither NomPa nor counter changes.
    if (found.empty()) return;
    std::vector<TBlockM*> panels(found);
    std::stable_sort(panels.begin(), panels.end(),
                     [](const TBlockM* a, const TBlockM* b) { return a->NomerPanel < b->NomerPanel; });
    int32_t before = panels[0]->NomerPanel;
    for (size_t i = 1; i < panels.size(); ++i) {
      // The number is read before it may be replaced, so a run of equal numbers is compared by its
      // old value: 1, 2, 2, 2, 5 become 1, 2, 6, 7, 5 and NomPa becomes 7. The stable sort lets
      // the first panel in walk order keep its number.
      const int32_t own = panels[i]->NomerPanel;
      if (own == before) panels[i]->NomerPanel = ++highest;
      before = own;
    }
    okn->NomPa = highest;
  }
  // The number-key list: a fastener goes just before the first entry of
  // its number, so the groups stand in the order their numbers first came
  // and each group in the reverse order of collection.
  std::vector<int32_t> noms(entries.size()), ids, start, order;
  for (size_t i = 0; i < entries.size(); ++i)
    noms[i] = entries[i].nom;
  TNumberGroups numbers;
  const int32_t groups = numbers.Assign(noms, ids);
  LayOutGroups(ids, groups, true, start, order);
  std::vector<char> done(order.size(), 0);
  int32_t n = counter;
  for (int32_t gi = 0; gi < groups; ++gi) {
    const int32_t end = start[static_cast<size_t>(gi) + 1];
    for (int32_t a = start[static_cast<size_t>(gi)]; a < end; ++a) {
      // done is indexed by place in order, not by entry.
      if (done[static_cast<size_t>(a)]) continue;
      TEntry& k = entries[static_cast<size_t>(order[static_cast<size_t>(a)])];
      const int32_t o = k.nom;
      k.nom = ++n;
      done[static_cast<size_t>(a)] = 1;
      // These two kinds take no partner, so each such fastener gets a number of its own.
      if (k.tipkr == 8 || k.tipkr == 9) continue;
      // The other half of the joint: the first later one of the same old
      // number and kind with the other item kind.
      for (int32_t b = a + 1; b < end; ++b) {
        TEntry& q = entries[static_cast<size_t>(order[static_cast<size_t>(b)])];
        if (done[static_cast<size_t>(b)] || q.nom != o || q.tipkr != k.tipkr || q.tipiz == k.tipiz) continue;
        q.nom = n;
        done[static_cast<size_t>(b)] = 1;
        break;
      }
    }
  }
  for (size_t i = 0; i < items.size(); ++i)
    items[i]->SetNomK(entries[i].nom);
  // The last number given out, so a later call with the same counter goes on from there.
  counter = n;
}

// SoberiKrepeg over the panels collected.
void GroupFasteners(const std::vector<TBlockM*>& panels) {
  // Collected as SoberiKrepegSloy does, with each one's number, kind and
  // panel copied out.
  std::vector<TKrepeg*> all;
  std::vector<int32_t> noms, kinds;
  std::vector<TElement*> owners;
  const size_t expected = CountFasteners(panels, true, true);
  all.reserve(expected);
  noms.reserve(expected);
  kinds.reserve(expected);
  owners.reserve(expected);
  for (TBlockM* b : panels) {
    // MasP starts with the fastener's own panel, and EdtK = false marks it as not yet given the
    // others.
    auto take = [&](TKrepeg& k) {
      k.MasP.clear();
      k.MasP.push_back(b);
      k.EdtK = false;
      all.push_back(&k);
      noms.push_back(k.nom());
      kinds.push_back(k.Tipkr);
      owners.push_back(b);
    };
    PanelFasteners(*b, true, take);
    PanelFasteners(*b, false, take);
  }
  std::vector<int32_t> ids;
  TNumberGroups numbers;
  const int32_t groups = numbers.Assign(noms, ids);
  // Two passes in list order: the first gathers each number's panels and
  // spreads the nail kind (a member met before the first member of kind 6
  // keeps its kind), the second gives every member the panels gathered.
  // Two panels per number are kept in place, more in a list of their own.
  struct TGroup {
    // Index in all of the first member met; -1 while the group is empty.
    int32_t First = -1;
    bool Six = false;
    TElement* P[2] = {nullptr, nullptr};
    int32_t N = 0;
    // Index in more of the list for the third and later panels; -1 while two places are enough.
    int32_t More = -1;
  };
  std::vector<TGroup> group(static_cast<size_t>(groups));
  std::vector<std::vector<TElement*>> more;
  auto has = [&](const TGroup& gr, const TElement* p) {
    for (int32_t j = 0; j < gr.N; ++j)
      if (gr.P[j] == p) return true;
    return gr.More >= 0 && Contains(more[static_cast<size_t>(gr.More)], p);
  };
  auto add = [&](TGroup& gr, TElement* p) {
    if (has(gr, p)) return;
    if (gr.N < 2) {
      gr.P[gr.N++] = p;
      return;
    }
    if (gr.More < 0) {
      gr.More = static_cast<int32_t>(more.size());
      more.emplace_back();
    }
    more[static_cast<size_t>(gr.More)].push_back(p);
  };
  for (size_t i = 0; i < all.size(); ++i) {
    TGroup& gr = group[static_cast<size_t>(ids[i])];
    if (gr.First < 0) {
      gr.First = static_cast<int32_t>(i);
      gr.Six = kinds[i] == 6;
      add(gr, owners[i]);
      continue;
    }
    TKrepeg* first = all[static_cast<size_t>(gr.First)];
    if (all[i] == first) continue;
    // Kinds 2, 2, 6, 2 of one number end as 6, 2, 6, 6: the first is changed through gr.First,
    // while the second has already been passed. kinds is updated along with Tipkr because later
    // tests read the copy.
    if (kinds[i] == 6 || gr.Six) {
      all[i]->Tipkr = kinds[i] = 6;
      if (!gr.Six) {
        first->Tipkr = kinds[static_cast<size_t>(gr.First)] = 6;
        gr.Six = true;
      }
    }
    add(gr, owners[i]);
  }
  for (size_t i = 0; i < all.size(); ++i) {
    TKrepeg* k = all[i];
    // Also passes over a fastener that was collected twice.
    if (k->EdtK) continue;
    const TGroup& gr = group[static_cast<size_t>(ids[i])];
    auto give = [k](TElement* p) {
      // The own panel is already at the front of MasP and is not added again; the others follow in
      // the order they were met.
      if (!Contains(k->MasP, p)) k->MasP.push_back(p);
    };
    for (int32_t j = 0; j < gr.N; ++j)
      give(gr.P[j]);
    if (gr.More >= 0)
      for (TElement* p : more[static_cast<size_t>(gr.More)])
        give(p);
    k->EdtK = true;
    // rfind with position 0 is a prefix test. A single entry in MasP means that no other panel
    // holds this number, and such a fastener becomes kind 9, which NumberFasteners leaves
    // unpaired.
    if (k->MasP.size() == 1 && k->Tipkr == 2 && k->txt.rfind("Отв.глухие", 0) == 0) k->Tipkr = 9;
  }
}

} // namespace

// Over all views panel numbers are made unique too; otherwise only g.WydBufer is handled and panel
// numbers stay as they are. With no document or no buffer counter is left unchanged.
void NumerKrepeg(TOblOkn* okn, bool allViews, int32_t& counter, int32_t version) {
  TGprDat& g = Gpr();
  if (allViews) {
    if (!okn) return;
    NumberFasteners(CollectPanels(DocumentLayers(*okn)), okn, counter, version);
  } else if (g.WydBufer) {
    NumberFasteners(CollectPanels({g.WydBufer}), nullptr, counter, version);
  }
}

// Appends to target without emptying it. Each MasP is cut back to the own panel, so links made by
// an earlier grouping are lost until the next one.
void SoberiKrepegSloy(TOblBufer& layer, std::vector<TKrepeg*>& target) {
  ForEachPanel(layer, [&](TBlockM& b) {
    auto take = [&](TKrepeg& k) {
      k.MasP.clear();
      k.MasP.push_back(&b);
      k.EdtK = false;
      target.push_back(&k);
    };
    PanelFasteners(b, true, take);
    PanelFasteners(b, false, take);
  });
}

void SoberiKrepeg(bool recompute, const std::vector<TOblWid*>* views, TOblBufer* layer, int32_t version) {
  std::vector<TOblBufer*> visited;
  if (views) {
    for (TOblWid* view : *views)
      for (int32_t l = 1; view && l < view->Count(); ++l)
        visited.push_back(view->Items(l));
  } else if (layer) {
    visited.push_back(layer);
  }
  // One grouping over everything visited, so that joints between layers and views are linked as
  // well. views wins when both it and layer are given.
  GroupFasteners(CollectPanels(visited));
  // Comes after the grouping because the conversion looks for the other panel in MasP.
  if (recompute)
    for (TOblBufer* l : visited)
      RaschetOtwSloy(*l, version);
}

void NumerISoberiKrepeg(TOblOkn& okn, int32_t& counter, bool group, int32_t version) {
  const std::vector<TOblBufer*> layers = DocumentLayers(okn);
  const std::vector<TBlockM*> panels = CollectPanels(layers);
  NumberFasteners(panels, &okn, counter, version);
  if (!group) return;
  GroupFasteners(panels);
  // The counterpart of version > 69 in NumberFasteners: these sheets were numbered by their lists
  // per kind and still need their holes made.
  if (version < 70)
    for (TOblBufer* l : layers)
      RaschetOtwSloy(*l, version);
}

void SoberiKrepegOkn(TOblOkn* okn) {
  if (!okn) return;
  std::vector<TOblWid*> views;
  for (int32_t v = 0; v < okn->Count(); ++v)
    views.push_back(okn->Items(v));
  SoberiKrepeg(false, &views, nullptr);
}

void NumerKrepegSloy(TOblBufer& layer) {
  std::vector<TKrepeg*> all;
  ForEachPanel(layer, [&](TBlockM& b) {
    PanelFasteners(b, true, [&](TKrepeg& k) { all.push_back(&k); });
    PanelFasteners(b, false, [&](TKrepeg& k) { all.push_back(&k); });
  });
  // The sort is finished before any number changes, since it compares the live numbers.
  std::stable_sort(all.begin(), all.end(), [](const TKrepeg* a, const TKrepeg* b) { return a->nom() < b->nom(); });
  int32_t n = 0;
  bool any = false;
  int32_t last = 0;
  for (TKrepeg* k : all) {
    const int32_t o = k->nom();
    // Equal numbers stay equal and the gaps close: 12, 7, 12, 30 become 2, 1, 2, 3. Without any, a
    // first number of 0 would match the starting value of last and get 0 instead of 1.
    if (!any || o != last) ++n;
    any = true;
    last = o;
    k->SetNomK(n);
  }
}

// Each circle overwrites d, so the result is the diameter of the last circle in walk order, blocks
// and assemblies included, and 0 when there is none.
double SumDiamKrug(const TOblBufer& list) {
  double d = 0;
  std::function<void(const TOblBufer&, int32_t)> walk = [&](const TOblBufer& l, int32_t depth) {
    if (depth > MaxWalkNesting) return;
    for (int32_t i = 0; i < l.Count(); ++i) {
      const TElement* e = l.Items(i);
      if (e->nom == KindOkr)
        d = 2 * static_cast<const TOkr*>(e)->TOk.RO;
      else if (e->nom == KindBlock || e->nom == KindSborkaM)
        if (const TOblBufer* inner = e->InnerLayer()) walk(*inner, depth + 1);
    }
  };
  walk(list, 0);
  return d;
}

// ---- holes of older sheets ----

namespace {

// The contour element nearest to p and the nearest point on it.
TElement* NearestElement(TOblBufer* layer, const Pnt& p, Pnt& at) {
  if (!layer) return nullptr;
  // The kinds 1 to 255, put together once on the first call.
  static const TKindSet anyKind = [] {
    TKindSet s;
    for (int k = 1; k < 256; ++k)
      s.Include(k);
    return s;
  }();
  TElement* found = nullptr;
  double best = FarDistance;
  for (int32_t i = 0; i < layer->Count(); ++i) {
    TElement* e = layer->Items(i);
    int32_t idx = 0;
    Pnt near;
    double d = FarDistance;
    e->Find(anyKind, p, idx, near, d);
    // On a tie the earlier element wins. If nothing lies nearer than FarDistance, the result is
    // null and at keeps its value.
    if (d < best) {
      best = d;
      found = e;
      at = near;
    }
  }
  return found;
}

// Looks only at the layer itself, not inside its blocks; a null layer gives an empty list. The
// pointers belong to the layer.
std::vector<const TOkr*> Circles(const TOblBufer* S) {
  std::vector<const TOkr*> out;
  for (int32_t i = 0; S && i < S->Count(); ++i)
    if (S->Items(i)->nom == KindOkr) out.push_back(static_cast<const TOkr*>(S->Items(i)));
  return out;
}

// The centre of the last circle inside the blocks of the layer.
bool LastCircleInBlocks(const TOblBufer& layer, Pnt& c) {
  // c is written only when a circle is found, so on false the caller's value stands.
  bool found = false;
  for (int32_t i = 0; i < layer.Count(); ++i) {
    const TElement* e = layer.Items(i);
    if (e->nom != KindBlock) continue;
    for (const TOkr* o : Circles(e->InnerLayer())) {
      c = o->TOk.pl1();
      found = true;
    }
  }
  return found;
}

Pnt FirstPoint(const TElement* e) {
  switch (e->nom) {
  case KindLin: return static_cast<const TLin*>(e)->Tli.pl1();
  case KindOkr: return static_cast<const TOkr*>(e)->TOk.pl1();
  case KindDug: return static_cast<const TDug*>(e)->Tdu.pl1();
  default: return {};
  }
}

// The coordinate across a panel of type tb. The difference between two such values is a depth
// measured through the panel.
double Across(int32_t tb, const Pnt3& p) {
  return tb == 3 ? p.xp : (tb == 2 ? p.yp : p.zp);
}

// Frees the hole blocks of the fastener and empties its hole list.
void ClearHoles(TKrepeg& k) {
  for (int32_t i = 0; i < k.MasOtw.Count(); ++i) {
    delete k.MasOtw[i].B01;
    delete k.MasOtw[i].B02;
    // The pointers are cleared before the list is emptied, so no entry still refers to a deleted
    // block.
    k.MasOtw[i].B01 = k.MasOtw[i].B02 = nullptr;
  }
  k.MasOtw.AlClear();
}

// Holes re-added in a new order (their blocks rebuilt).
void ReorderHoles(TBlockM& b, TKrepeg& k, const std::vector<size_t>& order) {
  std::vector<TpntOtw> holes;
  for (size_t i : order) {
    TpntOtw h = k.MasOtw[static_cast<int32_t>(i)];
    // The copies must not share the old blocks, which ClearHoles deletes just below. An index
    // missing from order drops its hole.
    h.B01 = h.B02 = nullptr;
    holes.push_back(h);
  }
  ClearHoles(k);
  for (const TpntOtw& h : holes)
    b.AddMBKr(k, h.tp2, h.diam, h.Gl, h.Ugolk, h.dx, h.skw, h.torec, h.speredi, h.imjk, h.indk, h.tipk);
}

enum class TFamily { Ugol, Vint, Skant, Petli, Polkoder };

// Turns the fasteners of one panel into current kinds with holes. The constructor reads what holds
// for the whole panel, while S, Other and OtherZ are set by Convert for each fastener, so the
// family methods must be entered through it. They read TipIz as the old code and then overwrite
// it, so a test on the old value has to come before that assignment.
class TConverter {
public:
  TConverter(TBlockM& b, int32_t version) : B(b), Version(version) {
    B.Dai_KonturPaneli(Contour);
    Tb = B.GetTipB();
    Z = B.Z;
  }

  // Converts F; false when it is skipped.
  bool Convert(TKrepeg& F, TFamily family) {
    // The holes go first, so a fastener that is skipped afterwards ends up with none.
    ClearHoles(F);
    S = nullptr;
    // S is the drawing inside the first element of F.OB when that is a block, else null.
    if (F.OB->Count() > 0 && F.OB->Items(0)->nom == KindBlock) S = F.OB->Items(0)->InnerLayer();
    for (int32_t i = 0; S && i < S->Count(); ++i)
      if (S->Items(i)->tipns == 13) S->Items(i)->tipns = 131;
    Other = nullptr;
    for (TElement* e : F.MasP)
      if (e != &B && e->nom == KindBlockM) {
        Other = static_cast<TBlockM*>(e);
        break;
      }
    // Without the other panel its thickness counts as 0.
    OtherZ = Other ? Other->Z : 0;
    switch (family) {
    case TFamily::Ugol: return Ugol(F);
    case TFamily::Vint: return Vint(F);
    case TFamily::Skant: return Skant(F);
    case TFamily::Petli: return Petli(F);
    case TFamily::Polkoder: return Polkoder(F);
    }
    return true;
  }

private:
  TBlockM& B;
  int32_t Version;
  TOblBufer* Contour = nullptr;
  int32_t Tb = 0;
  double Z = 0;
  TOblBufer* S = nullptr;
  TBlockM* Other = nullptr;
  double OtherZ = 0;

  bool Old() const { return Version <= 61; }
  bool SHasCircle() const { return !Circles(S).empty(); }
  double Edge(const Pnt& p) { return UglKrayaPaneli(B, p); }

  void Hole(TKrepeg& F, const Pnt& at, double dk, double gk, double uk, double dxk, bool skk, bool tork, int32_t indk) {
    B.AddMBKr(F, at, dk, gk, uk, dxk, skk, tork, F.Speredi, F.txt, indk, F.Tipkr);
  }

  bool Ugol(TKrepeg& F) {
    F.Tipkr = 1;
    if (!S || S->Count() == 0) return false;
    // Compares the fastener's place with the panel's origin along the thickness. For type 1
    // equality gives true, for types 2 and 3 it gives false.
    if (Tb == 1) F.Speredi = RawnyChisla(B.p.zp, F.tp.zp);
    if (Tb == 2) F.Speredi = !RawnyChisla(B.p.yp, F.tp.yp);
    if (Tb == 3) F.Speredi = !RawnyChisla(B.p.xp, F.tp.xp);
    bool first = true;
    for (const TOkr* o : Circles(S)) {
      // The first circle takes Dlina as its depth and the others take Param2; the diameter is read
      // from the circle itself.
      Hole(F, o->TOk.pl1(), 2 * o->TOk.RO, first ? F.Dlina : F.Param2, 0, 0, false, false, F.TipIz);
      first = false;
    }
    return true;
  }

  bool Vint(TKrepeg& F) {
    bool found = false;
    for (TElement* e : F.MasP) {
      if (e == &B || e->nom != KindBlockM) continue;
      TOblKrep& screws = static_cast<TBlockM*>(e)->OblVint1;
      for (int32_t i = 0; i < screws.Count(); ++i) {
        TKrepeg& G = screws[i];
        if (G.nom() != F.nom()) continue;
        found = true;
        // Settles a pair from whichever side is converted first: a 5 here turns a partner of -1 or
        // 4 into -5, and a -1 here with a partner of 5 becomes -5 itself. The half marked -5 then
        // goes through Nail.
        if (F.TipIz == 5) {
          if (G.TipIz == -1 || G.txt.empty()) G.txt = F.txt;
          if (G.TipIz == 4 || G.TipIz == -1) G.TipIz = -5;
        } else if (F.TipIz == -1 && G.TipIz == 5) {
          F.txt = G.txt;
          F.TipIz = -5;
        }
      }
    }
    // A -1 with no partner of its number in the other panels is skipped.
    if (F.TipIz == -1 && !found) return false;
    switch (F.TipIz) {
    case -1:
    case 0:
    case 1: {
      F.Tipkr = 2;
      const int32_t indk = F.TipIz == 1 ? 1 : 0;
      double uk = 0, dxk = 0;
      bool tork = false;
      // Old code 0 is a hole in the panel's edge: half way through the thickness, at the angle of
      // the nearest side.
      if (F.TipIz == 0) {
        dxk = Z / 2;
        uk = Edge(F.tp2);
        tork = true;
      }
      // True when the length reaches through the panel: with Z = 16 a length of 16 does and 15
      // does not.
      const bool skk = F.TipIz != 0 && F.Dlina >= Z;
      Hole(F, F.tp2, F.Diam, F.Dlina, uk, dxk, skk, tork, indk);
      F.TipIz = indk;
      return true;
    }
    case 2:
    case 3: {
      F.Tipkr = 5;
      const int32_t indk = F.TipIz == 3 ? 1 : 0;
      // What is left of the length beyond the other panel: 50 with a panel of 16 leaves 34. It
      // does not go below 0, and a depth of 0 also sets the diameter to 0.
      const double gk = F.TipIz == 3 ? F.Dlina : std::max(0.0, F.Dlina - OtherZ);
      // A drawing without circles is taken as a hole in the edge, one with circles as a hole in
      // the face.
      const bool tork = !SHasCircle();
      const double dxk = tork ? Z / 2 : 0, uk = tork ? Edge(F.tp2) : 0;
      const bool skk = !tork && gk >= Z;
      if (gk == 0) F.Diam = 0;
      Hole(F, F.tp2, F.Diam, gk, uk, dxk, skk, tork, indk);
      F.TipIz = indk;
      return true;
    }
    case 5:
    case -5: return Nail(F);
    case 6:
      F.Tipkr = 8;
      if (Old()) F.txt = "Отв.сквозные(" + ChisloToStr(F.Diam) + "мм)";
      F.TipIz = 1;
      Hole(F, F.tp2, F.Diam, F.Dlina, 0, 0, true, false, 1);
      return true;
    case 7: {
      F.Tipkr = 9;
      const bool tork = !SHasCircle();
      double uk = 0, dxk = 0;
      // In the edge case the offset and angle come from the fastener's own Param1 and ugol, not
      // from Z / 2 and Edge as in the cases above.
      if (tork) {
        F.TipIz = 2;
        dxk = F.Param1;
        uk = F.ugol;
      } else {
        F.TipIz = 1;
      }
      Hole(F, F.tp2, F.Diam, F.Dlina, uk, dxk, false, tork, F.TipIz);
      return true;
    }
    default: return true;
    }
  }

  bool Nail(TKrepeg& F) {
    F.Tipkr = 6;
    int32_t indk = 1;
    // The depth for old code 5: the whole panel, so outside the edge case skk comes out true
    // below.
    double gk = Z;
    if (F.TipIz == -5) {
      indk = 0;
      if (Other) {
        TOblKrep& screws = Other->OblVint1;
        for (int32_t i = 0; i < screws.Count(); ++i) {
          TKrepeg& G = screws[i];
          if (G.nom() != F.nom()) continue;
          // This half takes its length, diameter and place from the partner in the other panel,
          // with the place projected onto the plane of this panel.
          F.Dlina = G.Dlina;
          F.Diam = G.Diam;
          F.tp2 = Pnt3DTo2D(PlanePaneli(B.Tip), G.tp);
          break;
        }
      }
      // The angle is taken at the projected point, before that point is moved onto the contour.
      F.ugol = Edge(F.tp2);
      Pnt at;
      if (NearestElement(Contour, F.tp2, at)) F.tp2 = at;
      // The part of the nail beyond the other panel: a length of 40 and a panel of 16 leave 24.
      gk = F.Dlina - OtherZ;
    }
    const bool tork = !SHasCircle();
    if (!S || S->Count() == 0) {
      // A drawing of its own: the nail's outline and axis.
      TGprDat& g = Gpr();
      // A scale of 0 would divide by zero in the axis ends. They stand out by 2 / s, which is 1
      // unit at scale 2.
      const double s = g.TekMstb != 0 ? g.TekMstb : 1;
      TOblBufer scratch(ScratchLayerNumber);
      // Puts the former TekStructur back at the end of this block, after it has pointed to F.OB
      // for the Affin calls.
      TGprGuard<TOblBufer*> structur(g.TekStructur);
      if (TBlock* block = NewBlock(&scratch, "VGwozd", false)) {
        NewRect(block->Structur.get(), g.TablColor[2], 2, Pnt{0, -F.Diam / 2}, Pnt{gk, F.Diam / 2});
        NewLin(block->Structur.get(), g.TablColor[4], 4, 0, 0, 0, LIN{-2 / s, 0, gk + 2 / s, 0});
      }
      g.TekStructur = F.OB.get();
      for (int32_t i = 0; i < scratch.Count(); ++i)
        scratch.Items(i)->Affin(false, F.ugol, F.tp2.xp, F.tp2.yp, 1, g.NulPnt, true);
    }
    const double dxk = tork ? Z / 2 : 0, uk = tork ? Edge(F.tp2) : 0;
    const bool skk = !tork && gk >= Z;
    Hole(F, F.tp2, F.Diam, gk, uk, dxk, skk, tork, indk);
    F.TipIz = indk;
    return true;
  }

  bool Skant(TKrepeg& F) {
    TKrepeg* u = nullptr;
    for (TElement* e : F.MasP) {
      if (e == &B || e->nom != KindBlockM) continue;
      TOblKrep& dowels = static_cast<TBlockM*>(e)->OblSkant1;
      for (int32_t i = 0; i < dowels.Count(); ++i)
        if (dowels[i].nom() == F.nom()) {
          u = &dowels[i];
          // Leaves only the inner loop, so when several other panels hold this number the last of
          // them supplies u.
          break;
        }
    }
    // Both halves are recoded together, so that the partner meets the matching case when its own
    // panel is converted. Codes 1 and -1 become 2 and -2 with both sides flipped; 1 and 0 become 2
    // and 1 with only this side flipped.
    if (Old() && u) {
      if (F.TipIz == 3 && u->TipIz == 2) u->TipIz = -3;
      if (F.TipIz == 1) {
        if (u->TipIz == -1) {
          F.TipIz = 2;
          u->TipIz = -2;
          F.Speredi = !F.Speredi;
          u->Speredi = !u->Speredi;
        } else if (u->TipIz == 0) {
          F.TipIz = 2;
          u->TipIz = 1;
          F.Speredi = !F.Speredi;
        }
      }
    }
    switch (F.TipIz) {
    case 3:
    case -3:
      F.Tipkr = 4;
      // The sign of the old code decides the new item kind, here and in the next case: positive
      // gives 1, negative gives 0.
      F.TipIz = F.TipIz == 3 ? 1 : 0;
      Hole(F, F.tp2, F.Diam, F.Dlina / 2, F.ugol, Z / 2, false, true, F.TipIz);
      return true;
    case 2:
    case -2: {
      F.Tipkr = 4;
      F.TipIz = F.TipIz == 2 ? 1 : 0;
      // Without the other panel the types count as different.
      const double gk = Other && Other->Tip == B.Tip ? F.Dlina / 2 : F.Dlina / 3;
      for (const TOkr* o : Circles(S))
        Hole(F, o->TOk.pl1(), F.Diam, gk, 0, 0, false, false, F.TipIz);
      return true;
    }
    case -1:
    case 0:
    case 1:
      F.Tipkr = 4;
      F.TipIz = 0;
      Hole(F, F.tp2, F.Diam, 2 * F.Dlina / 3, F.ugol, Z / 2, false, true, 0);
      return true;
    case 5:
    case -5:
    case 6: return Confirmat(F, u);
    case 7:
      F.Tipkr = 11;
      F.TipIz = 1;
      Hole(F, F.tp2, F.Diam, F.Dlina, 0, 0, false, false, 1);
      return true;
    case 8:
      F.Tipkr = 11;
      F.TipIz = 0;
      Hole(F, F.tp2, F.Diam, F.Dlina, F.ugol, Z / 2, false, true, 0);
      return true;
    case 9: {
      F.Tipkr = 13;
      F.TipIz = 1;
      if (Other)
        for (int32_t i = 0; i < Other->OblKrepPanel.Count(); ++i)
          if (Other->OblKrepPanel[i].nom() == F.nom() && Other->OblKrepPanel[i].Tipkr == 13) F.TipIz = 0;
      for (const TOkr* o : Circles(S))
        Hole(F, o->TOk.pl1(), F.Diam, F.Dlina, 0, 0, false, false, F.TipIz);
      const double dxk = std::fabs(Across(Tb, B.p) - Across(Tb, F.tp));
      Hole(F, F.tp2, F.Param1, F.Param2, F.ugol, dxk, false, true, F.TipIz);
      return true;
    }
    default: return true;
    }
  }

  bool Confirmat(TKrepeg& F, const TKrepeg* u) {
    F.Tipkr = 7;
    if (Old()) {
      if (F.TipIz == 5) {
        // Moves the point onto one face of the panel. For type 1 the front is the origin side, for
        // types 2 and 3 it is the side at Z.
        switch (B.Tip) {
        case 1: F.tp.zp = F.Speredi ? B.p.zp : B.p.zp + Z; break;
        case 2: F.tp.yp = F.Speredi ? B.p.yp + Z : B.p.yp; break;
        case 3: F.tp.xp = F.Speredi ? B.p.xp + Z : B.p.xp; break;
        default: break;
        }
      } else if (u) {
        F.tp = u->tp;
      }
      // Rotates the three values when the first exceeds the second: 50, 12, 30 become 12, 30, 50.
      if (F.Dlina > F.Param1) {
        const double d = F.Dlina;
        F.Dlina = F.Param1;
        F.Param1 = F.Param2;
        F.Param2 = d;
      }
    }
    Pnt c;
    if (LastCircleInBlocks(*F.OB, c)) F.tp2 = c;
    const int32_t indk = F.TipIz == 6 ? 1 : 0;
    Hole(F, F.tp2, F.Diam, F.Dlina, 0, 0, false, false, indk);
    if (F.TipIz == 6) {
      const TElement* block = nullptr;
      for (int32_t i = 0; i < F.OB->Count(); ++i)
        if (F.OB->Items(i)->nom == KindBlock) block = F.OB->Items(i);
      const TOblBufer* L = block ? block->InnerLayer() : nullptr;
      if (L && L->Count() >= 3) {
        // The last two elements mark the ends of the second hole's width, so the distance between
        // them is its diameter. The third from the end gives the centre, unless the drawing has a
        // last circle with a radius other than 0.
        const Pnt w1 = FirstPoint(L->Items(L->Count() - 2)), w2 = FirstPoint(L->Items(L->Count() - 1));
        const double d = RasstPnt(w1, w2);
        Pnt centre = FirstPoint(L->Items(L->Count() - 3));
        const std::vector<const TOkr*> cs = Circles(L);
        if (!cs.empty() && cs.back()->TOk.RO != 0) centre = cs.back()->TOk.pl1();
        Pnt foot;
        double gk = 0;
        RasstPntLin(0, centre, LIN::Of(w1, w2), foot, gk);
        double dxk = std::fabs(Across(Tb, B.p) - Across(Tb, F.tp));
        // For these sides the depth is measured from the opposite face: with Z = 16 an offset of 5
        // becomes 11.
        if ((F.Speredi && (Tb == 2 || Tb == 3)) || (!F.Speredi && Tb == 1)) dxk = Z - dxk;
        TpntOtw& last = F.MasOtw[F.MasOtw.Count() - 1];
        // The first hole must reach the far wall of the second one: offset 11 and diameter 8 ask
        // for a depth of 15. Where gk equals Param1 the depth is taken from Param2 instead.
        if (RawnyChisla(gk, F.Param1))
          last.Gl = F.Param2;
        else if (std::fabs(d / 2 + dxk) > last.Gl)
          last.Gl = std::fabs(d / 2 + dxk);
        // The hole's block was made with the earlier depth, so it is made again once Gl is
        // settled.
        B.NewBlockOtw(last);
        // The second hole starts gk away from the first, in the direction opposite to ugol.
        F.tp2 = PntPoUglu(F.tp2, F.ugol + Pi, gk);
        Hole(F, F.tp2, d, gk, F.ugol, dxk, false, true, indk);
      }
    }
    F.TipIz = indk;
    return true;
  }

  bool Petli(TKrepeg& F) {
    if (Old()) {
      F.Tipkr = F.TipIz == 2 ? 12 : 10;
      if (F.Dlina == 0) F.Dlina = 12;
      switch (B.Tip) {
      case 2:
      case 5:
      case 8: F.Speredi = F.tp.yp > B.p.yp; break;
      case 3:
      case 4:
      case 7: F.Speredi = F.tp.xp > B.p.xp; break;
      case 1:
      case 6:
      case 9: F.Speredi = B.p.zp == F.tp.zp; break;
      default: break;
      }
      for (int32_t i = 0; i < F.OB->Count(); ++i) {
        const TElement* e = F.OB->Items(i);
        if (e->nom != KindBlock) continue;
        const std::vector<const TOkr*> cs = Circles(e->InnerLayer());
        // Only a block with exactly two circles moves the point, to the middle between their
        // centres.
        if (cs.size() == 2) F.tp2 = SeredinaPnt(cs[0]->TOk.pl1(), cs[1]->TOk.pl1());
      }
    }
    const std::vector<const TOkr*> cs = Circles(S);
    if (F.TipIz > 0) {
      bool first = true;
      for (const TOkr* o : cs) {
        // The first circle gets index 1 and the later ones 2.
        Hole(F, o->TOk.pl1(), 2 * o->TOk.RO, F.Dlina, 0, 0, false, false, first ? 1 : 2);
        first = false;
      }
      F.TipIz = 1;
      return true;
    }
    if (!S || S->Count() == 0) return false;
    // At most two circles become holes here, each 4 deep.
    for (size_t i = 0; i < cs.size() && i < 2; ++i)
      Hole(F, cs[i]->TOk.pl1(), F.Diam, 4, 0, 0, false, false, 0);
    if (cs.size() == 2) {
      F.tp2 = SeredinaPnt(cs[0]->TOk.pl1(), cs[1]->TOk.pl1());
      Hole(F, F.tp2, F.Diam, 0, 0, 0, false, false, 0);
      // The middle hole was added last but has to stand first: with three holes the order is 2, 0,
      // 1.
      std::vector<size_t> order{static_cast<size_t>(F.MasOtw.Count() - 1)};
      for (int32_t i = 0; i + 1 < F.MasOtw.Count(); ++i)
        order.push_back(static_cast<size_t>(i));
      ReorderHoles(B, F, order);
    }
    F.TipIz = 0;
    return true;
  }

  bool Polkoder(TKrepeg& F) {
    F.Tipkr = 3;
    if (F.TipIz == 2) F.TipIz = 0;
    F.Diam = SumDiamKrug(*F.OB);
    Hole(F, F.tp2, F.Diam, F.Dlina, 0, 0, false, false, F.TipIz);
    return true;
  }
};

} // namespace

// The angle of the normal of the nearest contour side, pointing into the panel; 0 when there is no
// contour element or the nearest one is not a straight line. For a side from (0, 0) to (100, 0)
// the point (50, 1) is tested: inside gives Pi/2, outside gives 3Pi/2.
double UglKrayaPaneli(TBlockM& panel, const Pnt& point) {
  TOblBufer* contour = nullptr;
  panel.Dai_KonturPaneli(contour);
  Pnt at;
  const TElement* e = NearestElement(contour, point, at);
  if (!e || e->nom != KindLin) return 0;
  const LIN& l = static_cast<const TLin*>(e)->Tli;
  const double a = UglPnt(l.pl1(), l.pl2());
  const double n = a + Pi / 2;
  return PntVKonture(PntPoUglu(SeredinaLin(l), n, 1), contour) ? n : n + Pi;
}

void RaschetOtwPaneli(TBlockM& panel, int32_t version) {
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  // Has to come before AllClear, which would otherwise drop the fasteners that stand only in the
  // general list.
  panel.ReturnKindKrepFromGeneral();
  panel.OblKrepPanel.AllClear();
  TConverter conv(panel, version);
  const std::pair<TOblKrep*, TFamily> families[] = {{&panel.OblUgol1, TFamily::Ugol},
                                                    {&panel.OblVint1, TFamily::Vint},
                                                    {&panel.OblSkant1, TFamily::Skant},
                                                    {&panel.OblPetli1, TFamily::Petli},
                                                    {&panel.OblPolkoder1, TFamily::Polkoder}};
  for (const auto& [list, family] : families)
    for (int32_t i = 0; i < list->Count(); ++i) {
      TKrepeg& F = (*list)[i];
      // A skipped fastener is not moved to the general list.
      if (!conv.Convert(F, family)) continue;
      // Depends on the new Tipkr, so it must follow Convert. The parameters all start at 0.
      F.MasCount = KolParamKrep(F.Tipkr);
      F.MasParamKr.assign(static_cast<size_t>(F.MasCount), 0.0);
      panel.MoveKindKrepToGeneral(&F);
    }
}

void RaschetOtwSloy(TOblBufer& layer, int32_t version) {
  ForEachPanel(layer, [&](TBlockM& b) { RaschetOtwPaneli(b, version); });
}

// ---- pairing checks ----

TBlockM* NaitiParnPanel(int32_t nom, int32_t ownNumber) {
  TGprDat& g = Gpr();
  if (!g.TekWid) return nullptr;
  TBlockM* found = nullptr;
  for (int32_t l = 1; l < g.TekWid->Count() && !found; ++l)
    ForEachPanel(*g.TekWid->Items(l), [&](TBlockM& b) {
      // The own panel is told by number, so any other panel with the same number is passed over
      // too. The walk cannot be stopped early; once a panel is found the remaining visits return
      // at once.
      if (found || b.NomerPanel == ownNumber) return;
      for (int32_t i = 0; i < b.OblKrepPanel.Count(); ++i)
        if (b.OblKrepPanel[i].nom() == nom) {
          found = &b;
          return;
        }
    });
  return found;
}

void ProwerKrepegSpisok(TBlockM& owner, bool del) {
  TOblKrep& list = owner.OblKrepPanel;
  // Goes backwards so that a deletion does not shift the entries still to be checked.
  for (int32_t i = list.Count() - 1; i >= 0; --i) {
    TKrepeg& k = list[i];
    k.NotOtw = false;
    TBlockM* other = NaitiParnPanel(k.nom(), owner.NomerPanel);
    // NotOtw stays false when no other panel of the current view has this number, or when that
    // panel has jrk set.
    if (!other || other->jrk) continue;
    if (del)
      list.Delete(i);
    else
      k.NotOtw = true;
  }
}

void ProwerKrepegWyd(bool del) {
  TGprDat& g = Gpr();
  if (!g.WydBufer) return;
  TGprGuard<bool> quiet(g.NeRisovat, true);
  ForEachPanel(*g.WydBufer, [&](TBlockM& b) {
    // The contour is rid of duplicate elements before the panel's fasteners are checked; NeRisovat
    // stays true for the whole walk.
    ContourServices2D().DeleteDuplicateElements(b.KonturLayer());
    ProwerKrepegSpisok(b, del);
  });
}

// ---- the services of the engine ----

namespace {

class TKrepegServices : public IFastenerServices2D {
public:
  void NumerKrepegSloy(TOblBufer* layer) override {
    // The member hides the free function of the same name, so the orv:: prefix is needed to reach
    // it. A null layer is ignored.
    if (layer) orv::NumerKrepegSloy(*layer);
  }
  void SoberiKrepegOkn(TOblOkn* okn) override { orv::SoberiKrepegOkn(okn); }
  bool SohranNomPaneli() override { return Gpr().SohranNomPaneli; }
};

} // namespace

void RegisterKrepegServices() {
  // Static, so the address handed over stays valid after this function returns.
  static TKrepegServices services;
  SetFastenerServices2D(&services);
}

} // namespace orv
