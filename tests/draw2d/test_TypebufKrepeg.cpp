// Fastener numbering, grouping and the holes of older sheets.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "Draw2DTestSupport.h"
#include "draw2d/Typebuf.Krepeg.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"

using namespace orv;

namespace {

constexpr double Pi = std::numbers::pi;

class Fasteners : public orv::test::TDraw2DTest {
protected:
  void SetUp() override {
    TDraw2DTest::SetUp();
    InitTypebuf();
    Gpr().NeRisovat = true;
    Doc = std::make_unique<TOblOkn>("", 1);
  }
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
    if (TOblBufer* l = b->KonturLayer()) {
      NewLin(l, TPColor{}, 1, 0, 0, 0, LIN{0, 0, 600, 0});
      NewLin(l, TPColor{}, 1, 0, 0, 0, LIN{600, 0, 600, 400});
      NewLin(l, TPColor{}, 1, 0, 0, 0, LIN{600, 400, 0, 400});
      NewLin(l, TPColor{}, 1, 0, 0, 0, LIN{0, 400, 0, 0});
    }
    return *static_cast<TBlockM*>(Layer().Add(std::move(b)));
  }
  static TKrepeg& General(TBlockM& b, int32_t nom, int32_t tipkr, int32_t tipIz) {
    auto k = std::make_unique<TKrepeg>(nom, tipIz);
    k->Tipkr = tipkr;
    return b.OblKrepPanel.Add(std::move(k));
  }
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
  EXPECT_EQ(counter, 6);
}

TEST_F(Fasteners, PanelNumbersAreMadeUnique) {
  struct TCase {
    std::vector<int32_t> before, after;
    int32_t nomPa;
  } cases[] = {{{5, 5, 5}, {5, 6, 7}, 7}, {{3, 10, 3}, {3, 10, 11}, 11}, {{1, 2}, {1, 2}, 2}};
  for (const TCase& c : cases) {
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
  EXPECT_EQ(lone.Tipkr, 9);
  ASSERT_EQ(lone.MasP.size(), 1u);
  EXPECT_EQ(lone.MasP[0], &a);
}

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
  const std::pair<int32_t, int32_t> table[] = {{1, 12}, {10, 12}, {2, 4},  {4, 4},  {5, 4}, {6, 4}, {3, 3},
                                               {7, 7},  {11, 6},  {12, 1}, {13, 5}, {8, 2}, {9, 2}, {0, 2}};
  for (const auto& [kind, count] : table)
    EXPECT_EQ(KolParamKrep(kind), count) << kind;
}

TEST_F(Fasteners, OldScrewInTheEdgeBecomesAnEdgeHole) {
  TBlockM& b = Panel(1);
  TKrepeg& s = Kind(b, b.OblVint1, 1, 0, {300, 0});
  RaschetOtwPaneli(b, 65);
  ASSERT_EQ(b.OblKrepPanel.Count(), 1);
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
  EXPECT_DOUBLE_EQ(s.MasOtw[0].Gl, 30);
  EXPECT_EQ(d.Tipkr, 13);
  ASSERT_EQ(d.MasOtw.Count(), 1);
  EXPECT_TRUE(d.MasOtw[0].torec);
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
  EXPECT_DOUBLE_EQ(UglKrayaPaneli(b, {0, 200}), 2 * Pi);
}

TEST_F(Fasteners, DiameterOfTheLastCircle) {
  TOblBufer l(ScratchLayerNumber);
  EXPECT_DOUBLE_EQ(SumDiamKrug(l), 0);
  NewOkr(&l, TPColor{}, 1, 0, OKR{0, 0, 3});
  auto block = std::make_unique<TBlock>(TPColor{}, "", false);
  NewOkr(block->Structur.get(), TPColor{}, 1, 0, OKR{0, 0, 5});
  l.Add(std::move(block));
  EXPECT_DOUBLE_EQ(SumDiamKrug(l), 10);
}

TEST_F(Fasteners, PairingCheckAgainstUnselectedPanels) {
  TBlockM& a = Panel(1);
  TBlockM& b = Panel(2);
  General(a, 5, 4, 0);
  General(b, 5, 4, 1);
  General(a, 6, 4, 0);
  Gpr().TekWid = Doc->Items(1);
  EXPECT_EQ(NaitiParnPanel(5, 1), &b);
  EXPECT_EQ(NaitiParnPanel(6, 1), nullptr);
  ProwerKrepegSpisok(a, false);
  EXPECT_TRUE(a.OblKrepPanel[0].NotOtw);
  EXPECT_FALSE(a.OblKrepPanel[1].NotOtw);
  // A highlighted other panel counts as taken along.
  b.jrk = true;
  ProwerKrepegSpisok(a, false);
  EXPECT_FALSE(a.OblKrepPanel[0].NotOtw);
  b.jrk = false;
  ProwerKrepegSpisok(a, true);
  ASSERT_EQ(a.OblKrepPanel.Count(), 1);
  EXPECT_EQ(a.OblKrepPanel[0].nom(), 6);
  Gpr().TekWid = nullptr;
}

} // namespace
