// Fastener numbering, grouping and the holes of older sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "Draw2DTestSupport.h"
#include "draw2d/Typebuf.Krepeg.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"

using namespace orv;

namespace {

// Runs fastener numbering, grouping, pairing checks and the conversion of older fastener lists on
// small documents built in memory. The fixture owns a document whose layer 1 of view 1 takes the
// panels, and its helpers put fasteners either into a panel's general list or into a list of one
// kind. The routines change fasteners in place, so the tests read results through the references
// they kept. The last test builds equal pseudo-random sheets twice and compares the combined walk
// with the separate passes.
constexpr double Pi = std::numbers::pi;

class Fasteners : public orv::test::TDraw2DTest {
protected:
  void SetUp() override {
    TDraw2DTest::SetUp();
    InitTypebuf();
    Gpr().NeRisovat = true;
    Doc = std::make_unique<TOblOkn>("", 1);
  }
  // The document goes first, while the state set up by the base fixture still exists.
  void TearDown() override {
    Doc.reset();
    TDraw2DTest::TearDown();
  }
  TOblBufer& Layer() { return *Doc->Items(1)->Items(1); }

  // A 600 x 400 frontal panel, its contour counter-clockwise from (0, 0).
  TBlockM& Panel(int32_t number, double Z = 16, int32_t tip = 3) {
    auto b = std::make_unique<TBlockM>(tip, TPColor{});
    b->NomerPanel = number;
    b->Z = Z;
    // A panel without a contour layer gets no outline and is still added.
    if (TOblBufer* l = b->KonturLayer()) {
      NewLin(l, TPColor{}, 1, 0, 0, 0, LIN{0, 0, 600, 0});
      NewLin(l, TPColor{}, 1, 0, 0, 0, LIN{600, 0, 600, 400});
      NewLin(l, TPColor{}, 1, 0, 0, 0, LIN{600, 400, 0, 400});
      NewLin(l, TPColor{}, 1, 0, 0, 0, LIN{0, 400, 0, 0});
    }
    // The layer owns the panel from here on; the reference is valid until the layer is cleared or
    // the document is freed.
    return *static_cast<TBlockM*>(Layer().Add(std::move(b)));
  }
  static TKrepeg& General(TBlockM& b, int32_t nom, int32_t tipkr, int32_t tipIz) {
    auto k = std::make_unique<TKrepeg>(nom, tipIz);
    k->Tipkr = tipkr;
    return b.OblKrepPanel.Add(std::move(k));
  }
  // MasP names just the panel itself, so a fastener made here carries no link to a second panel.
  // Tipkr is left as constructed; the conversion has to work it out.
  static TKrepeg& Kind(TBlockM& b, TOblKrep& list, int32_t nom, int32_t tipIz, const Pnt& at = {}) {
    auto k = std::make_unique<TKrepeg>(nom, tipIz);
    k->tp2 = at;
    k->Diam = 5;
    k->Dlina = 30;
    k->txt = "Винт";
    k->MasP.push_back(&b);
    return b.AddKindKrep(list, std::move(k));
  }

  std::unique_ptr<TOblOkn> Doc;
};

// P and Q share the old number 3 and kind 4 and have item kinds 0 and 1, so they get one new
// number, 6. H has the same old number but kind 8 and takes 7. The counter holds the last number
// given, so it goes from 5 to 7.
TEST_F(Fasteners, NumberingPairsTheTwoHalvesOfAJoint) {
  TBlockM& b = Panel(1);
  TKrepeg& P = General(b, 3, 4, 0);
  TKrepeg& H = General(b, 3, 8, 0);
  TKrepeg& Q = General(b, 3, 4, 1);
  int32_t counter = 5;
  NumerKrepeg(Doc.get(), true, counter);
  EXPECT_EQ(Q.nom(), 6);
  EXPECT_EQ(P.nom(), 6);
  EXPECT_EQ(H.nom(), 7);
  EXPECT_EQ(counter, 7);
}

TEST_F(Fasteners, NumberingTakesTheFirstOtherHalfOnly) {
  // A (item kind 1), B (0), C (1), all screws numbered 7: the key list
  // holds C, B, A; C and B pair, A gets its own number.
  TBlockM& b = Panel(1);
  TKrepeg& A = General(b, 7, 2, 1);
  TKrepeg& B = General(b, 7, 2, 0);
  TKrepeg& C = General(b, 7, 2, 1);
  // Through and single-panel blind holes never pair.
  TKrepeg& T1 = General(b, 9, 8, 0);
  TKrepeg& T2 = General(b, 9, 8, 1);
  TKrepeg& G1 = General(b, 11, 9, 0);
  TKrepeg& G2 = General(b, 11, 9, 1);
  int32_t counter = 0;
  NumerKrepeg(Doc.get(), true, counter);
  EXPECT_EQ(C.nom(), 1);
  EXPECT_EQ(B.nom(), 1);
  EXPECT_EQ(A.nom(), 2);
  EXPECT_NE(T1.nom(), T2.nom());
  EXPECT_NE(G1.nom(), G2.nom());
  // C and B share 1, A takes 2, and the two through holes and two blind holes take one number
  // apiece: 2 + 4 = 6.
  EXPECT_EQ(counter, 6);
}

TEST_F(Fasteners, PanelNumbersAreMadeUnique) {
  // The first panel with a number keeps it, and a repeat moves above the highest number in use: in
  // 3, 10, 3 the last one becomes 11, not 4. The document's NomPa ends as the highest number,
  // which is 2 when nothing repeats in 1, 2.
  struct TCase {
    std::vector<int32_t> before, after;
    int32_t nomPa;
  } cases[] = {{{5, 5, 5}, {5, 6, 7}, 7}, {{3, 10, 3}, {3, 10, 11}, 11}, {{1, 2}, {1, 2}, 2}};
  for (const TCase& c : cases) {
    // Panels of the previous case would otherwise take part in this one's numbering.
    Layer().AllClear();
    std::vector<TBlockM*> ps;
    for (int32_t n : c.before)
      ps.push_back(&Panel(n));
    int32_t counter = 0;
    NumerKrepeg(Doc.get(), true, counter);
    for (size_t i = 0; i < ps.size(); ++i)
      EXPECT_EQ(ps[i]->NomerPanel, c.after[i]) << i;
    EXPECT_EQ(Doc->NomPa, c.nomPa);
  }
  // No panel: nothing is numbered.
  Layer().AllClear();
  int32_t counter = 3;
  NumerKrepeg(Doc.get(), true, counter);
  EXPECT_EQ(counter, 3);
}

// The three fasteners numbered 4 are joined across the panels. k1 takes over kind 6 from k3, while
// k2, which has the same item kind as k3, stays at kind 2. Each of them then lists all three
// panels.
TEST_F(Fasteners, GroupingJoinsPanelsAndSpreadsNails) {
  TBlockM& a = Panel(1);
  TBlockM& b = Panel(2);
  TBlockM& c = Panel(3);
  TKrepeg& k1 = General(a, 4, 2, 0);
  TKrepeg& k2 = General(b, 4, 2, 1);
  TKrepeg& k3 = General(c, 4, 6, 1);
  TKrepeg& lone = General(a, 9, 2, 0);
  lone.txt = "Отв.глухие(5)";
  SoberiKrepegOkn(Doc.get());
  EXPECT_EQ(k1.Tipkr, 6);
  EXPECT_EQ(k2.Tipkr, 2);
  EXPECT_EQ(k3.Tipkr, 6);
  for (TKrepeg* k : {&k1, &k2, &k3}) {
    EXPECT_EQ(k->MasP.size(), 3u);
    EXPECT_TRUE(k->EdtK);
  }
  // Nothing else has number 9, so this blind hole turns from kind 2 into kind 9, the single-panel
  // one, and lists just its own panel.
  EXPECT_EQ(lone.Tipkr, 9);
  ASSERT_EQ(lone.MasP.size(), 1u);
  EXPECT_EQ(lone.MasP[0], &a);
}

// New numbers follow the order of the old ones, not the order of adding: 12 becomes 1 and 40
// becomes 2. The two halves with number 40 still share a number.
TEST_F(Fasteners, LayerNumberingFromOne) {
  TBlockM& b = Panel(1);
  TKrepeg& x = General(b, 40, 2, 0);
  TKrepeg& y = General(b, 12, 2, 0);
  TKrepeg& z = General(b, 40, 2, 1);
  NumerKrepegSloy(Layer());
  EXPECT_EQ(y.nom(), 1);
  EXPECT_EQ(x.nom(), 2);
  EXPECT_EQ(z.nom(), 2);
}

TEST_F(Fasteners, ParameterCountsByKind) {
  // Pairs of fastener kind and expected parameter count. Kind 0 stands for a fastener whose kind
  // was not set, and it still gives 2.
  const std::pair<int32_t, int32_t> table[] = {{1, 12}, {10, 12}, {2, 4},  {4, 4},  {5, 4}, {6, 4}, {3, 3},
                                               {7, 7},  {11, 6},  {12, 1}, {13, 5}, {8, 2}, {9, 2}, {0, 2}};
  for (const auto& [kind, count] : table)
    EXPECT_EQ(KolParamKrep(kind), count) << kind;
}

// The screw sits on the bottom edge, so its hole runs into the panel at Pi / 2. Diameter 5 and
// depth 30 come from Diam and Dlina, and dx 8 is half the panel thickness of 16. The four zero
// parameters match the count for kind 2.
TEST_F(Fasteners, OldScrewInTheEdgeBecomesAnEdgeHole) {
  TBlockM& b = Panel(1);
  TKrepeg& s = Kind(b, b.OblVint1, 1, 0, {300, 0});
  RaschetOtwPaneli(b, 65);
  ASSERT_EQ(b.OblKrepPanel.Count(), 1);
  // The same object moves from the screw list to the general list, so s stays valid after the
  // conversion.
  EXPECT_EQ(&b.OblKrepPanel[0], &s);
  EXPECT_EQ(s.Tipkr, 2);
  ASSERT_EQ(s.MasOtw.Count(), 1);
  const TpntOtw& h = s.MasOtw[0];
  EXPECT_DOUBLE_EQ(h.diam, 5);
  EXPECT_DOUBLE_EQ(h.Gl, 30);
  EXPECT_DOUBLE_EQ(h.Ugolk, Pi / 2);
  EXPECT_DOUBLE_EQ(h.dx, 8);
  EXPECT_FALSE(h.skw);
  EXPECT_TRUE(h.torec);
  EXPECT_EQ(h.indk, 0);
  EXPECT_EQ(s.MasCount, 4);
  EXPECT_EQ(s.MasParamKr, std::vector<double>(4, 0.0));
  // Converted again: the same single hole, nothing freed twice.
  RaschetOtwPaneli(b, 65);
  ASSERT_EQ(b.OblKrepPanel.Count(), 1);
  EXPECT_EQ(b.OblKrepPanel[0].MasOtw.Count(), 1);
}

TEST_F(Fasteners, OldFastenersWithoutTheOtherPanel) {
  TBlockM& b = Panel(1);
  // A screw of item kind 2 alone: the other panel counts as 0 thick.
  TKrepeg& s = Kind(b, b.OblVint1, 1, 2, {300, 200});
  // A dowel of kind 9 without circles: only its edge hole.
  TKrepeg& d = Kind(b, b.OblSkant1, 2, 9, {0, 200});
  d.Param1 = 8;
  d.Param2 = 20;
  // A dowel of item kind 2 without the other panel: types differ.
  TKrepeg& e = Kind(b, b.OblSkant1, 3, 2, {100, 100});
  auto block = std::make_unique<TBlock>(TPColor{}, "", false);
  NewOkr(block->Structur.get(), TPColor{}, 1, 0, OKR{100, 100, 4});
  e.OB->Add(std::move(block));
  // A corner without a block in its drawing: left out.
  Kind(b, b.OblUgol1, 4, 0, {10, 10});
  RaschetOtwPaneli(b, 65);
  EXPECT_EQ(b.OblKrepPanel.Count(), 3);
  EXPECT_EQ(s.Tipkr, 5);
  ASSERT_EQ(s.MasOtw.Count(), 1);
  // With the other panel counted as 0 thick, nothing comes off the length and the depth is the
  // full 30.
  EXPECT_DOUBLE_EQ(s.MasOtw[0].Gl, 30);
  EXPECT_EQ(d.Tipkr, 13);
  ASSERT_EQ(d.MasOtw.Count(), 1);
  EXPECT_TRUE(d.MasOtw[0].torec);
  // For this dowel Param1 gives the diameter and Param2 the depth.
  EXPECT_DOUBLE_EQ(d.MasOtw[0].diam, 8);
  EXPECT_DOUBLE_EQ(d.MasOtw[0].Gl, 20);
  EXPECT_EQ(e.Tipkr, 4);
  ASSERT_EQ(e.MasOtw.Count(), 1);
  EXPECT_DOUBLE_EQ(e.MasOtw[0].Gl, 10);
}

TEST_F(Fasteners, EdgeDirectionPointsIntoThePanel) {
  TBlockM& b = Panel(1);
  EXPECT_DOUBLE_EQ(UglKrayaPaneli(b, {300, 0}), Pi / 2);
  EXPECT_DOUBLE_EQ(UglKrayaPaneli(b, {600, 200}), Pi);
  // The left edge yields 2 * Pi rather than 0, so code that tests the direction has to allow for a
  // full turn.
  EXPECT_DOUBLE_EQ(UglKrayaPaneli(b, {0, 200}), 2 * Pi);
}

TEST_F(Fasteners, DiameterOfTheLastCircle) {
  TOblBufer l(ScratchLayerNumber);
  EXPECT_DOUBLE_EQ(SumDiamKrug(l), 0);
  NewOkr(&l, TPColor{}, 1, 0, OKR{0, 0, 3});
  auto block = std::make_unique<TBlock>(TPColor{}, "", false);
  NewOkr(block->Structur.get(), TPColor{}, 1, 0, OKR{0, 0, 5});
  l.Add(std::move(block));
  // The circle inside the block is looked at too, and as the last one it wins over radius 3: 2 * 5
  // = 10. An empty layer gave 0 above.
  EXPECT_DOUBLE_EQ(SumDiamKrug(l), 10);
}

TEST_F(Fasteners, PairingCheckAgainstUnselectedPanels) {
  TBlockM& a = Panel(1);
  TBlockM& b = Panel(2);
  General(a, 5, 4, 0);
  General(b, 5, 4, 1);
  General(a, 6, 4, 0);
  Gpr().TekWid = Doc->Items(1);
  // Number 5 with item kind 1 is in panel b. Number 6 exists just with item kind 0, so there is no
  // match and the result is null.
  EXPECT_EQ(NaitiParnPanel(5, 1), &b);
  EXPECT_EQ(NaitiParnPanel(6, 1), nullptr);
  ProwerKrepegSpisok(a, false);
  // Number 5 is marked because its other half sits in a panel that is not highlighted. Number 6
  // has no other half and is left alone.
  EXPECT_TRUE(a.OblKrepPanel[0].NotOtw);
  EXPECT_FALSE(a.OblKrepPanel[1].NotOtw);
  // A highlighted other panel counts as taken along.
  b.jrk = true;
  ProwerKrepegSpisok(a, false);
  EXPECT_FALSE(a.OblKrepPanel[0].NotOtw);
  b.jrk = false;
  // With true the unmatched fastener is removed from the list instead of being marked, so number 6
  // moves up to index 0.
  ProwerKrepegSpisok(a, true);
  ASSERT_EQ(a.OblKrepPanel.Count(), 1);
  EXPECT_EQ(a.OblKrepPanel[0].nom(), 6);
  Gpr().TekWid = nullptr;
}

} // namespace

// After a read, numbering and grouping run over one walk of the panels:
// the same numbers, kinds, panel lists and panel numbers as NumerKrepeg
// followed by SoberiKrepeg, for sheets of both fastener forms, with
// panels in several views and layers, inside blocks and assemblies, and
// with repeated panel numbers.
TEST_F(Fasteners, NumberingAndGroupingInOneWalkMatchTheSeparatePasses) {
  auto build = [](TOblOkn& doc, uint32_t seed) {
    uint32_t r = seed;
    auto next = [&r](uint32_t n) {
      // Unsigned arithmetic wraps, so a seed gives the same sheet on any platform and both
      // documents start equal. The low 8 bits are dropped because they repeat with short periods
      // in such a generator.
      r = r * 134775813u + 1u;
      return (r >> 8) % n;
    };
    TOblWid* second = doc.AddWid(1);
    std::vector<TOblBufer*> layers{doc.Items(1)->Items(1), doc.Items(1)->AddS(2, "Сверление", false), second->Items(1)};
    const std::string texts[] = {"Винт", "Отв.глухие(5)", "Шкант"};
    for (int p = 0; p < 14; ++p) {
      TOblBufer* target = layers[next(3)];
      // Panels 4 and 9 go into a block, so the walk has to enter inner layers.
      if (p % 5 == 4) target = NewBlock(target, "Узел", false)->Structur.get();
      auto b = std::make_unique<TBlockM>(3, TPColor{});
      // Fourteen panels share the numbers 1 to 6, so repeats are certain.
      b->NomerPanel = 1 + static_cast<int32_t>(next(6));
      b->Z = 16;
      TBlockM& panel = *static_cast<TBlockM*>(target->Add(std::move(b)));
      for (int f = 0; f < 6; ++f) {
        auto k = std::make_unique<TKrepeg>(1 + static_cast<int32_t>(next(9)), static_cast<int32_t>(next(2)));
        k->Tipkr = std::vector<int32_t>{2, 4, 6, 8, 9}[next(5)];
        k->txt = texts[next(3)];
        k->Diam = 5;
        k->Dlina = 30;
        // Fasteners 2 and 5 of a panel go into a list of one kind and the other four into the
        // general list, which puts both forms on one sheet.
        if (f % 3 == 2) {
          TOblKrep* kinds[] = {&panel.OblVint1, &panel.OblSkant1, &panel.OblUgol1};
          k->MasP.push_back(&panel);
          panel.AddKindKrep(*kinds[next(3)], std::move(k));
        } else {
          panel.OblKrepPanel.Add(std::move(k));
        }
      }
    }
  };
  // Every panel of the document in walk order, and what each fastener
  // holds, its panels as indices of that order.
  auto describe = [](TOblOkn& doc) {
    std::vector<TBlockM*> panels;
    std::function<void(TOblBufer&)> walk = [&](TOblBufer& l) {
      for (int32_t i = 0; i < l.Count(); ++i) {
        TElement* e = l.Items(i);
        if (e->nom == KindBlockM)
          panels.push_back(static_cast<TBlockM*>(e));
        else if (TOblBufer* inner = e->InnerLayer())
          walk(*inner);
      }
    };
    // Layers are taken from 1, so layer 0 of a view is left out.
    for (int32_t v = 0; v < doc.Count(); ++v)
      for (int32_t l = 1; l < doc.Items(v)->Count(); ++l)
        walk(*doc.Items(v)->Items(l));
    std::vector<std::vector<int32_t>> out;
    out.push_back({doc.NomPa, static_cast<int32_t>(panels.size())});
    for (TBlockM* b : panels) {
      out.push_back({b->NomerPanel});
      for (TOblKrep* list :
           {&b->OblKrepPanel, &b->OblUgol1, &b->OblVint1, &b->OblSkant1, &b->OblPolkoder1, &b->OblPetli1})
        for (int32_t i = 0; i < list->Count(); ++i) {
          const TKrepeg& k = (*list)[i];
          std::vector<int32_t> row{k.nom(), k.Tipkr, k.TipIz, k.EdtK ? 1 : 0, k.MasOtw.Count()};
          // The two documents hold different pointers, so panels are compared by position. A panel
          // that the walk did not meet gives panels.size().
          for (const TElement* p : k.MasP)
            row.push_back(static_cast<int32_t>(std::find(panels.begin(), panels.end(), p) - panels.begin()));
          out.push_back(row);
        }
    }
    return out;
  };
  // 65 and 81 lie on either side of the 70 tested below, so the first argument of SoberiKrepeg is
  // true for one and false for the other.
  for (int32_t version : {65, 81})
    for (uint32_t seed : {3u, 17u, 2024u})
      for (bool group : {true, false}) {
        SCOPED_TRACE(testing::Message() << "version " << version << ", seed " << seed << ", group " << group);
        TOblOkn separate("", 1), together("", 1);
        build(separate, seed);
        build(together, seed);
        int32_t counterSeparate = 2, counterTogether = 2;
        NumerKrepeg(&separate, true, counterSeparate, version);
        // Without grouping the separate side is numbered and nothing more, so the combined walk
        // must leave the kinds and panel lists as numbering left them.
        if (group) {
          std::vector<TOblWid*> views;
          for (int32_t v = 0; v < separate.Count(); ++v)
            views.push_back(separate.Items(v));
          SoberiKrepeg(version < 70, &views, nullptr, version);
        }
        NumerISoberiKrepeg(together, counterTogether, group, version);
        EXPECT_EQ(counterTogether, counterSeparate);
        EXPECT_EQ(describe(together), describe(separate));
        EXPECT_GT(counterSeparate, 20); // the numbering did reach the fasteners
      }
}
