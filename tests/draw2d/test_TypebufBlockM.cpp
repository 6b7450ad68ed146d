/*
 * Exercises the panel block TBlockM and its parts: contour measurements, edge bands, fasteners
 * with their holes, grooves, facings, copying, deletion and highlighting. Small helpers build a
 * rectangular panel and a band, and the tests then call one operation and compare the result with
 * figures worked out by hand. A panel keeps its contour in work layers, NewDraw builds Structur
 * from them, and fasteners point at their marks in that drawing, so checks on drawn elements come
 * after NewDraw. Some tests replace global state (current document, groove parameters, cell
 * service) and put it back before they end, since it outlives the local objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "Draw2DTestSupport.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"
#include "platform/Exceptions.h"

using namespace orv;

namespace {

using PanelBlock = orv::test::TDraw2DTest;
constexpr double Pi = std::numbers::pi;

// Appends the sides in the order bottom, right, top, left without clearing the layer. The band
// tests pick sides by index (0 bottom, 1 right, 2 top), so this order must not change.
void Rect(TOblBufer* l, double w, double h) {
  NewLin(l, TPColor{}, 1, 0, 0, 0, LIN{0, 0, w, 0});
  NewLin(l, TPColor{}, 1, 0, 0, 0, LIN{w, 0, w, h});
  NewLin(l, TPColor{}, 1, 0, 0, 0, LIN{w, h, 0, h});
  NewLin(l, TPColor{}, 1, 0, 0, 0, LIN{0, h, 0, 0});
}

// A frontal panel with a rectangular contour.
std::unique_ptr<TBlockM> Frontal(double w, double h, int32_t nom = 1) {
  // Type 3 takes its contour from WorkObl0, which is why the rectangle goes into that layer. The
  // panel starts with orientation "H", so tests that expect the width first must call
  // SetOrient("W").
  auto b = std::make_unique<TBlockM>(3, TPColor{});
  b->NomerPanel = nom;
  b->ParamM.AddNew("ДСП", "", 1, 0, 16);
  Rect(b->WorkObl0.get(), w, h);
  return b;
}

// The sign of param2 matters: its absolute value selects the group in the part data, and a
// negative value means the side gets no extra length. With diam 1, a 600 side counts as 602 for
// param2 = 3 and as 600 for -3.
std::unique_ptr<TKrepeg> Band(double param2, double diam = 0) {
  auto k = std::make_unique<TKrepeg>(1, 0);
  k->Tipkr = 1;
  k->txt = "ПВХ";
  k->Dlina = 2;
  k->Diam = diam;
  k->Param2 = param2;
  return k;
}

TEST_F(PanelBlock, CreationParametersAndPositions) {
  TBlockM h(2, TPColor{});
  // Type 2 starts with orientation "W", while the types in the loop below start with "H".
  EXPECT_EQ(h.GetOrient(), "W");
  EXPECT_EQ(h.nom, KindBlockM);
  EXPECT_EQ(h.tipl, 1);
  EXPECT_EQ(h.NomPlastika, -1);
  EXPECT_EQ(h.CountVidim, -1);
  EXPECT_EQ(h.DopParamPanel.Count(), 6);
  for (int t : {1, 3, 7, 8, 9})
    EXPECT_EQ(TBlockM(t, TPColor{}).GetOrient(), "H") << t;

  TBlockM b(1, TPColor{});
  b.NomerPozicij = 4;
  b.SetCountVidim(3);
  // The text is trimmed on the way in, so " 12 " reads back as "12".
  b.SetPozicij(" 12 ");
  EXPECT_EQ(b.GetPozicij(), "12");
  EXPECT_EQ(b.GetCountVidim(), 3);
  // A position of "0" means no position: the text reads back empty, NomerPozicij goes from 4 to 0
  // and the visible count of 3 falls back to -1.
  b.SetPozicij("0");
  EXPECT_EQ(b.GetPozicij(), "");
  EXPECT_EQ(b.NomerPozicij, 0);
  EXPECT_EQ(b.CountVidim, -1);
  EXPECT_EQ(b.GetCountVidim(), -1);

  // The stored reals are checked before they become Integers.
  b.SetTipPanelShkaf(5);
  EXPECT_EQ(b.GetTipPanelShkaf(), 5);
  // Slot 3 feeds GetCountVidim and slot 5 feeds GetTipPanelShkaf. The finite values lie outside
  // the 32-bit range (-3e9 is below -2147483648), and NaN is listed separately because every
  // ordered comparison with it is false, so a plain "too small or too large" test would let it
  // pass.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), 1e12, -3e9, std::numeric_limits<double>::infinity()}) {
    b.DopParamPanel.SetZna(3, bad);
    b.DopParamPanel.SetZna(5, bad);
    EXPECT_THROW(b.GetCountVidim(), ERangeError) << bad;
    EXPECT_THROW(b.GetTipPanelShkaf(), ERangeError) << bad;
  }

  // Types, bent test, plane and contour layers.
  struct {
    // Types above 6 are the bent ones and share the basic type and contour layer of a flat one: 7
    // goes with 3, 8 with 2 and 9 with 1. Plane 0, 1 or 2 stands for WorkObl0, WorkObl1 or
    // WorkObl2.
    int t, basic, plane;
  } rows[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 0}, {7, 3, 0}, {8, 2, 2}, {9, 1, 1}};
  for (auto& r : rows) {
    TBlockM p(r.t, TPColor{});
    EXPECT_EQ(p.GetTipB(), r.basic) << r.t;
    EXPECT_EQ(p.GetG(), r.t > 6) << r.t;
    TOblBufer* c = nullptr;
    p.Dai_KonturPaneli(c);
    TOblBufer* want = r.plane == 0 ? p.WorkObl0.get() : r.plane == 1 ? p.WorkObl1.get() : p.WorkObl2.get();
    EXPECT_EQ(c, want) << r.t;
  }
  TBlockM door(4, TPColor{});
  // For type 4 the call leaves the caller's pointer as it was. It is therefore preset to a known
  // layer here, and callers need to initialise theirs too.
  TOblBufer* kept = b.WorkObl0.get();
  door.Dai_KonturPaneli(kept);
  EXPECT_EQ(kept, b.WorkObl0.get());

  // A half turn counts as turned and still satisfies NotPoworot3D, while a quarter turn does not.
  // An angle of 0.0001 is within the tolerance and counts as no turn.
  b.fiz = Pi;
  EXPECT_TRUE(b.EsPoworot());
  EXPECT_TRUE(b.NotPoworot3D());
  b.fiz = Pi / 2;
  EXPECT_FALSE(b.NotPoworot3D());
  b.fiz = 0.0001;
  EXPECT_FALSE(b.EsPoworot());
}

TEST_F(PanelBlock, PartDataOfAFrontalPanel) {
  auto b = Frontal(700, 500);
  b->SetOrient("W");
  // The inner line adds to the cut length but not to the area: 2 * (700 + 500) + 500 = 2900, while
  // s stays 700 * 500. The circle of radius 10 goes into d2 as its circumference, 20 * Pi, and d3
  // stays 0 because no line is slanted yet.
  NewLin(b->WorkObl0.get(), TPColor{}, 1, 0, 0, 0, LIN{300, 0, 300, 500});
  NewOkr(b->WorkObl0.get(), TPColor{}, 1, 0, OKR{100, 100, 10});
  double g1, g2, s, dl, d1, d2, d3;
  TMasDl MR;
  b->Dai_ParamPaneli(g1, g2, s, dl, d1, d2, d3, MR);
  EXPECT_DOUBLE_EQ(g1, 700);
  EXPECT_DOUBLE_EQ(g2, 500);
  EXPECT_DOUBLE_EQ(dl, 700);
  EXPECT_DOUBLE_EQ(s, 350000);
  EXPECT_DOUBLE_EQ(d1, 2900);
  EXPECT_NEAR(d2, 20 * Pi, 1e-9);
  EXPECT_DOUBLE_EQ(d3, 0);
  EXPECT_EQ(MR.Count(), 0);
  // The scratch layer holds a copy of the contour.
  EXPECT_EQ(b->WorkOblU->Count(), 6);

  // Orientation only swaps which side is reported first; g1 and dl become 500 and g2 becomes 700.
  b->SetOrient("H");
  b->Dai_ParamPaneli(g1, g2, s, dl, d1, d2, d3, MR);
  EXPECT_DOUBLE_EQ(g1, 500);
  EXPECT_DOUBLE_EQ(g2, 700);
  EXPECT_DOUBLE_EQ(dl, 500);

  // A slanted line counts as a slanted cut; a line of type 4 not at all.
  NewLin(b->WorkObl0.get(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 30, 40});
  NewLin(b->WorkObl0.get(), TPColor{}, 4, 0, 0, 0, LIN{0, 0, 60, 80});
  b->Dai_ParamPaneli(g1, g2, s, dl, d1, d2, d3, MR);
  EXPECT_DOUBLE_EQ(d3, 50);

  // 600 x 400, no bands: d1 2000, s 240000; "H" swaps.
  auto p = Frontal(600, 400);
  // The orientation is still the initial "H", so the first size is 400 although the panel is 600
  // wide.
  p->Dai_ParamPaneli(g1, g2, s, dl, d1, d2, d3, MR);
  EXPECT_DOUBLE_EQ(d1, 2000);
  EXPECT_DOUBLE_EQ(s, 240000);
  EXPECT_DOUBLE_EQ(d2 + d3, 0);
  EXPECT_DOUBLE_EQ(g1, 400);
  EXPECT_DOUBLE_EQ(dl, 400);

  double h, w;
  p->Dai_HW(h, w);
  EXPECT_DOUBLE_EQ(h, 400);
  EXPECT_DOUBLE_EQ(w, 600);

  // Without edge bands the three size pairs are the plain box, swapped
  // unless the orientation is "W".
  double a1, a2, b1, b2, c1, c2;
  p->Dai_GabPaneli(a1, a2, b1, b2, c1, c2);
  EXPECT_EQ((std::vector<double>{a1, a2, b1, b2, c1, c2}), (std::vector<double>{400, 600, 400, 600, 400, 600}));
  p->SetOrient("W");
  p->Dai_GabPaneli(a1, a2, b1, b2, c1, c2);
  EXPECT_EQ((std::vector<double>{a1, a2, b1, b2, c1, c2}), (std::vector<double>{600, 400, 600, 400, 600, 400}));
  p->Dai_Gabarit(a1, a2, b1, b2);
  EXPECT_EQ((std::vector<double>{a1, a2, b1, b2}), (std::vector<double>{600, 400, 600, 400}));
}

TEST_F(PanelBlock, EdgeBandRecordsAreGroupedByTheirSignedNumber) {
  auto b = Frontal(600, 400);
  b->SetOrient("W");
  TOblBufer* c = b->WorkObl0.get();
  // Sides 0 and 2 carry 3 and -3 and must end up in one record; side 1 carries 0 and gets its own.
  // Zero is not negative, so the 400 side still gains the extra 2.
  c->Items(0)->MasKromka.push_back(Band(3, 1));  // bottom 600
  c->Items(2)->MasKromka.push_back(Band(-3, 1)); // top 600, no overhang
  c->Items(1)->MasKromka.push_back(Band(0, 1));  // right 400
  double g1, g2, s, dl, d1, d2, d3;
  TMasDl MR;
  b->Dai_ParamPaneli(g1, g2, s, dl, d1, d2, d3, MR);
  ASSERT_EQ(MR.Count(), 2);
  EXPECT_EQ(MR[0].ParamFFF, 3);
  // The group sums its sides: 602 + 600 = 1202 of length, and the area is that length times the
  // panel thickness of 16.
  EXPECT_DOUBLE_EQ(MR[0].dlk1, 602 + 600);
  EXPECT_DOUBLE_EQ(MR[0].s, 16 * 602 + 16 * 600);
  EXPECT_DOUBLE_EQ(MR[0].tl, 4);
  EXPECT_EQ(MR[1].ParamFFF, 0);
  EXPECT_DOUBLE_EQ(MR[1].dlk1, 402);
  // dl1 is the outline of the strip, here 2 * (16 + 402) = 836.
  EXPECT_DOUBLE_EQ(MR[1].dl1, 2 * (16 + 402));

  std::vector<std::string> names;
  b->Dai_MaterialP(names);
  // Three bands share one name, yet it is listed once, after the panel's own material.
  EXPECT_EQ(names, (std::vector<std::string>{"ДСП", "ПВХ"}));
}

TEST_F(PanelBlock, CopyKeepsDataAndCopiesFasteners) {
  auto b = Frontal(600, 400, 12);
  b->SetOrient("N");
  b->SetPozicij("7");
  b->NomerPozicij = 7;
  b->fix = 0.5;
  b->Rkr1 = 2;
  b->Par4 = 3;
  b->dwer = true;
  b->InPlan = true;
  auto k = std::make_unique<TKrepeg>(5, 1);
  k->txt = "Шкант";
  k->MasOtw.AddOK({10, 20}, true, 1, 0, "Шкант", true, false, 12, 8, 0, 0);
  // The address of the original fastener is kept so that the copy can be shown to own a different
  // object.
  TKrepeg* src = &b->OblKrepPanel.Add(std::move(k));
  // This fastener goes into a kind list, not into OblKrepPanel; the copy is expected to have that
  // list empty.
  b->AddKindKrep(b->OblSkant1, std::make_unique<TKrepeg>(6, 0));
  auto groove = std::make_unique<TPazPanel>();
  groove->Param.ImjP = "Паз";
  b->OblPaz.Add(std::move(groove));
  auto facing = std::make_unique<TPlastik>(true);
  facing->Mpl = std::make_unique<draw2d::TMaterial>("Пластик", 1, 0, 0.8, "P");
  b->AddNewPL(std::move(facing), "W");
  b->NewDraw();
  // Turned, it is drawn as its prism.
  const int32_t drawn = b->Structur->Count();
  ASSERT_GT(drawn, 4);

  std::unique_ptr<TElement> e;
  b->Copy(e);
  auto* c = dynamic_cast<TBlockM*>(e.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->NomerPanel, 12);
  EXPECT_EQ(c->GetOrient(), "N");
  EXPECT_EQ(c->GetPozicij(), "7");
  EXPECT_EQ(c->NomerPozicij, 7);
  EXPECT_EQ(c->fix, 0.5);
  EXPECT_EQ(c->Rkr1, 2);
  EXPECT_EQ(c->Par4, 3);
  EXPECT_TRUE(c->dwer);
  // InPlan was set on the source but does not carry over, unlike dwer.
  EXPECT_FALSE(c->InPlan);
  EXPECT_EQ(c->Structur->Count(), drawn);
  EXPECT_EQ(c->WorkObl0->Count(), 4);
  ASSERT_EQ(c->ParamM.Count(), 1);
  EXPECT_EQ(c->ParamM[0].imjM, "ДСП");
  ASSERT_EQ(c->OblKrepPanel.Count(), 1);
  EXPECT_NE(&c->OblKrepPanel[0], src);
  EXPECT_EQ(c->OblKrepPanel[0].nom(), 5);
  EXPECT_EQ(c->OblKrepPanel[0].MasOtw.Count(), 1);
  EXPECT_EQ(c->OblSkant1.Count(), 0); // the kind lists are not copied
  ASSERT_EQ(c->OblPaz.Count(), 1);
  EXPECT_EQ(c->OblPaz[0].Param.ImjP, "Паз");
  ASSERT_EQ(c->OblPlastik.Count(), 1);
  EXPECT_EQ(c->OblPlastik[0].Mpl->imjM, "Пластик");
  ASSERT_NE(c->OblPlastik[0].MBP, nullptr);
  EXPECT_EQ(c->OblPlastik[0].MBP->GetOrient(), "W");
  std::vector<std::string> pl;
  c->Dai_PL(pl);
  EXPECT_EQ(pl, (std::vector<std::string>{"Пластик"}));

  // Freeing the source leaves the copy whole.
  b.reset();
  EXPECT_EQ(c->OblKrepPanel[0].txt, "Шкант");
}

TEST_F(PanelBlock, SharedFastenersAreRemovedFromOtherPanels) {
  auto doc = NewOknObl();
  TGprDat& g = Gpr();
  // These globals hold plain pointers into doc, which this test owns. They are cleared at the end,
  // before doc is destroyed, so that nothing is left pointing at a freed document.
  g.TekOkn = doc.get();
  g.TekWid = doc->Items(1);
  TOblBufer* layer = doc->Items(1)->Items(1);
  // The layer takes ownership of the panel; the returned pointer only refers to it and is valid as
  // long as the layer keeps the panel.
  auto add = [&](int32_t nom, std::vector<int32_t> fasteners) {
    auto b = Frontal(100, 100, nom);
    for (int32_t n : fasteners)
      b->OblKrepPanel.Add(std::make_unique<TKrepeg>(n, 1));
    return static_cast<TBlockM*>(layer->Add(std::move(b)));
  };
  TBlockM* p = add(1, {10, 11});
  TBlockM* q = add(2, {10, 12});
  // A panel inside an assembly is reached too.
  TSborkaM* a = NewSborka(layer, "Шкаф", "", 0, 0);
  auto inner = Frontal(100, 100, 3);
  inner->OblKrepPanel.Add(std::make_unique<TKrepeg>(11, 1));
  TBlockM* r = static_cast<TBlockM*>(a->Structur->Add(std::move(inner)));

  {
    // While NeUdalKrep is set, DelKrep leaves other panels alone, so q keeps both fasteners.
    TGprGuard<bool> keep(g.NeUdalKrep, true);
    p->DelKrep();
    EXPECT_EQ(q->OblKrepPanel.Count(), 2);
  }
  // Fasteners are matched across panels by number. With 10 and 11 back in p, q goes from {10, 12}
  // to {12}, and the panel inside the assembly loses its 11.
  p->OblKrepPanel.Add(std::make_unique<TKrepeg>(10, 1));
  p->OblKrepPanel.Add(std::make_unique<TKrepeg>(11, 1));
  p->DelKrep();
  EXPECT_EQ(p->OblKrepPanel.Count(), 0);
  ASSERT_EQ(q->OblKrepPanel.Count(), 1);
  EXPECT_EQ(q->OblKrepPanel[0].nom(), 12);
  EXPECT_EQ(r->OblKrepPanel.Count(), 0);

  // Delete with the flag: the other panel is recorded for undo first.
  p->OblKrepPanel.Add(std::make_unique<TKrepeg>(12, 1));
  // Recording has to be switched on and a step opened before Delete, or there would be no record
  // to read back below.
  doc->OblOtkat.es = true;
  doc->OblOtkat.Open();
  {
    TGprGuard<bool> linked(g.UdalSvjazKrep, true);
    p->Delete();
  }
  EXPECT_EQ(q->OblKrepPanel.Count(), 0);
  ASSERT_GT(doc->OblOtkat.Count(), 0);
  const auto& rec = doc->OblOtkat.Last().OblOtkat;
  // Only q shares number 12, so one entry is expected. It holds q as it was before the change,
  // with one fastener, while q itself now has none.
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec[0].OblP, layer);
  auto* saved = dynamic_cast<TBlockM*>(rec[0].Elem);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->NomerPanel, 2);
  EXPECT_EQ(saved->OblKrepPanel.Count(), 1);
  // Without the flag, Delete touches no other panel.
  q->OblKrepPanel.Add(std::make_unique<TKrepeg>(12, 1));
  p->Delete();
  EXPECT_EQ(q->OblKrepPanel.Count(), 1);
  g.TekOkn = nullptr;
  g.TekWid = nullptr;
}

TEST_F(PanelBlock, QueriesOfFastenersGroovesAndHoles) {
  auto b = Frontal(100, 100);
  auto k1 = std::make_unique<TKrepeg>(1, 1);
  k1->txt = " Шкант ";
  NewLin(k1->OB.get(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 1, 1});
  // The three holes differ only in two flags and together give one in each of the three counts.
  k1->MasOtw.AddOK({1, 1}, true, 1, 0, "", true, false, 10, 8, 0, 0);
  k1->MasOtw.AddOK({1, 1}, true, 1, 0, "", true, true, 10, 8, 0, 0);
  k1->MasOtw.AddOK({1, 1}, false, 1, 0, "", true, false, 10, 8, 0, 0);
  auto k2 = std::make_unique<TKrepeg>(2, 1);
  k2->txt = "Шкант";
  auto k3 = std::make_unique<TKrepeg>(3, 1);
  k3->Tipkr = 6;
  // This hole has the same arguments as the first one of k1, yet otw stays 1: fasteners of kind 6
  // are left out of the count.
  k3->MasOtw.AddOK({1, 1}, true, 1, 0, "", true, false, 10, 8, 0, 0);
  b->OblKrepPanel.Add(std::move(k1));
  b->OblKrepPanel.Add(std::move(k2));
  b->OblKrepPanel.Add(std::move(k3));
  int32_t otw, gl, tor;
  b->Dai_ParamOtw(otw, gl, tor);
  EXPECT_EQ(otw, 1);
  EXPECT_EQ(gl, 1);
  EXPECT_EQ(tor, 1);

  std::vector<std::pair<std::string, TKrepeg*>> list;
  // Names are trimmed before they are compared, so " Шкант " and "Шкант" merge into one entry
  // whose TmpCnt is 2. The nameless k3 is not listed.
  b->Dai_Krepeg(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].first, "Шкант");
  EXPECT_EQ(list[0].second->TmpCnt, 2);

  TOblBufer out(ScratchLayerNumber);
  b->Dai_OblKr(1, out); // another plane: nothing
  EXPECT_EQ(out.Count(), 0);
  // Plane 0 is the one of a type 3 panel. Only k1 has anything in OB, so one block is produced and
  // k1 is linked to it, while k2 keeps a null link.
  b->Dai_OblKr(0, out);
  EXPECT_EQ(out.Count(), 1);
  EXPECT_EQ(b->OblKrepPanel[0].AdrBlockKR, out.Items(0));
  EXPECT_EQ(b->OblKrepPanel[1].AdrBlockKR, nullptr);

  b->NewDraw();
  // This block is neither contour nor fastener mark; it is added to show that the query passes
  // over it, giving four sides plus one mark.
  NewBlock(b->Structur.get(), "B", false);
  std::vector<TElement*> drawn;
  b->Dai_KonturPaneliTek(drawn);
  // The contour and the drawing of the one fastener on it.
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(drawn[0], b->Structur->Items(0));

  b->AllClear();
  EXPECT_EQ(b->OblKrepPanel.Count(), 0);
  EXPECT_EQ(b->WorkObl0->Count(), 0);
}

// Records the framed cell rows asked for.
class TCellRecorder : public IDimServices2D {
public:
  std::vector<std::string> Cells;
  Pnt Anchor;
  int32_t Kind = 0;
  // Only the latest call is kept, so a test has to check the fields before it draws the next
  // fastener.
  void BuildRamkaCells(int32_t kind, const Pnt& anchor, double, const std::vector<std::string>& cells) override {
    Kind = kind;
    Anchor = anchor;
    Cells = cells;
  }
};

TEST_F(PanelBlock, FastenerMarkCellsAndLeader) {
  TCellRecorder rec;
  // The recorder is a local object and the service is global, so the previous service is
  // remembered and must be set again before the recorder goes out of scope.
  IDimServices2D* old = SetDimServices2D(&rec);
  // Param2 is shown without sign and fraction and the diameter follows the name in brackets: in
  // the second case -4.4 gives "4" and 5 gives "К$(5)$". Zero values leave their cell empty or
  // drop the brackets, as the third case shows.
  struct TCase {
    int32_t TipIz;
    double Param2, Diam, Param1;
    std::vector<std::string> Cells;
  } cases[] = {
      {1, -3.2, 8, 3, {"&2&", "3", "К$(8)$", "&3&3"}},
      {0, -4.4, 5, 0, {"", "", "4", "К$(5)$"}},
      {0, 0, 0, 0, {"", "", "", "К"}},
  };
  for (const auto& c : cases) {
    TKrepeg k(1, c.TipIz);
    k.Param2 = c.Param2;
    k.Diam = c.Diam;
    k.Param1 = c.Param1;
    k.Uslimj = "К";
    k.tp2 = {10, 10};
    k.tp22 = {13, 14};
    DrawKrepeg(k);
    EXPECT_EQ(rec.Cells, c.Cells);
    EXPECT_EQ(rec.Kind, 25);
    // The leader keeps its direction but is stretched to length 20. From (10, 10) to (13, 14) the
    // direction is (0.6, 0.8), so the end moves to (10 + 12, 10 + 16) = (22, 26), which is also
    // where the cells are anchored.
    EXPECT_NEAR(RasstPnt(k.tp2, k.tp22), 20, 1e-9);
    EXPECT_NEAR(k.tp22.xp, 22, 1e-9);
    EXPECT_NEAR(k.tp22.yp, 26, 1e-9);
    EXPECT_NEAR(rec.Anchor.xp, 22, 1e-9);
    ASSERT_EQ(k.OB->Count(), 1);
    EXPECT_EQ(k.OB->Items(0)->nom, KindSpecznak);
    TOblBufer* inner = k.OB->Items(0)->InnerLayer();
    ASSERT_EQ(inner->Count(), 1);
    EXPECT_EQ(inner->Items(0)->tipl, 2);
  }
  // At scale 2 the leader is 10 long.
  Gpr().TekMstb = 2;
  TKrepeg k(1, 0);
  k.tp22 = {1, 0};
  DrawKrepeg(k);
  EXPECT_NEAR(k.tp22.xp, 10, 1e-9);
  SetDimServices2D(old);
}

TEST_F(PanelBlock, FastenerTransformsAndMirror) {
  TBlockM panel(3, TPColor{});
  // Builds a fresh fastener for every case, because the transforms change it in place and would
  // otherwise add up.
  auto make = [] {
    auto k = std::make_unique<TKrepeg>(1, 1);
    NewLin(k->OB.get(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 10, 0});
    k->tp2 = {0, 0};
    k->MasOtw.AddOK({5, 0}, true, 1, 0, "", true, false, 10, 8, 0, 0);
    return k;
  };
  {
    auto kp = make();
    TKrepeg& k = *kp;
    // The y shift comes before the x shift in the argument list. The line end moves from 10 to 13
    // in x; had the factor 2 been applied, it would be 23. Holes and the leader point move along
    // with the drawing.
    k.AffinK(&panel, {0, 0}, 2, 7, 3, 0); // move by (3, 7); no scale
    auto* l = static_cast<TLin*>(k.OB->Items(0));
    EXPECT_NEAR(l->Tli.xl2, 13, 1e-9);
    EXPECT_NEAR(l->Tli.yl2, 7, 1e-9);
    EXPECT_NEAR(k.tp2.xp, 3, 1e-9);
    EXPECT_NEAR(k.MasOtw[0].tp2.xp, 8, 1e-9);
    EXPECT_EQ(k.MasOtw[0].Ugolk, 0);
  }
  {
    auto kp = make();
    TKrepeg& k = *kp;
    // A quarter turn about the origin takes the line end (10, 0) to (0, 10) and the hole (5, 0) to
    // (0, 5). The hole's own angle has to grow by the same amount, or it would no longer point
    // along the turned part.
    k.AffinK(&panel, {0, 0}, 1, 0, 0, Pi / 2);
    ASSERT_EQ(k.OB->Count(), 1);
    auto* l = static_cast<TLin*>(k.OB->Items(0));
    EXPECT_NEAR(l->Tli.xl2, 0, 1e-9);
    EXPECT_NEAR(l->Tli.yl2, 10, 1e-9);
    EXPECT_NEAR(k.MasOtw[0].tp2.yp, 5, 1e-9);
    EXPECT_NEAR(k.MasOtw[0].Ugolk, Pi / 2, 1e-12);
  }
  {
    // Kind 9, item kind 1, side change: the block's solid lines turn hidden.
    TKrepeg k(1, 1);
    k.Tipkr = 9;
    TBlock* blk = NewBlock(k.OB.get(), "K", false);
    NewLin(blk->Structur.get(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 1, 0});
    NewLin(blk->Structur.get(), TPColor{}, 2, 0, 0, 0, LIN{0, 1, 1, 1});
    k.MasOtw.AddOK({5, 1}, true, 1, 0, "", true, false, 10, 8, 0, 0);
    const LIN axis{0, 0, 10, 0};
    // The second argument asks for the side change: it flips the front flag of the fastener and of
    // its hole, and the mirroring takes the hole from y = 1 to y = -1. A solid line goes from type
    // 1 to 3, while the type 2 line is untouched.
    k.SummetK(&panel, true, axis);
    EXPECT_FALSE(k.Speredi);
    EXPECT_EQ(blk->Structur->Items(0)->tipl, 3);
    EXPECT_EQ(blk->Structur->Items(1)->tipl, 2);
    EXPECT_FALSE(k.MasOtw[0].speredi);
    EXPECT_NEAR(k.MasOtw[0].tp2.yp, -1, 1e-9);
    // Applying it again undoes the change, so type 3 returns to type 1.
    k.SummetK(&panel, true, axis);
    EXPECT_EQ(blk->Structur->Items(0)->tipl, 1);
  }
  {
    // A hole at angle pi/4 mirrored about the x axis points at 7pi/4.
    TKrepeg k(1, 0);
    k.MasOtw.AddOK({0, 0}, true, 1, 0, "", true, false, 10, 8, Pi / 4, 0);
    k.SummetK(&panel, false, LIN{0, 0, 10, 0});
    // The mirrored angle -Pi / 4 is stored as its positive equivalent, 2 * Pi - Pi / 4. Without
    // the side change the front flag keeps its value.
    EXPECT_NEAR(k.MasOtw[0].Ugolk, 7 * Pi / 4, 1e-9);
    EXPECT_TRUE(k.Speredi);
  }
}

TEST_F(PanelBlock, HoleBodiesAreFreedWithTheFastener) {
  // Static because a local class cannot use the automatic variables of the function around it.
  static int alive = 0;
  struct TBody : TElement {
    TBody() { ++alive; }
    ~TBody() override { --alive; }
  };
  {
    TKrepeg k(1, 0);
    TpntOtw& h = k.MasOtw.AddOK({0, 0}, true, 1, 0, "", true, false, 10, 8, 0, 0);
    // The hole takes ownership of these raw pointers, so they must come from new and must not be
    // shared with another hole.
    h.B01 = new TBody;
    h.B02 = new TBody;
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0);
  // A list of references frees nothing; the panel frees its kind lists'
  // fasteners once.
  TOblKrep refs(false);
  {
    TBlockM b(1, TPColor{});
    TKrepeg& k = b.AddKindKrep(b.OblVint1, std::make_unique<TKrepeg>(3, 0));
    EXPECT_EQ(&b.OblVint1[0], &k);
    EXPECT_THROW(refs.Add(std::make_unique<TKrepeg>(1, 0)), EInvalidOperation);
  }
}

TEST_F(PanelBlock, GrooveProfileRectangle) {
  // The groove parameters are global, so they are saved here and restored on the last line of the
  // test.
  TParamPaz saved = TekParamPaz;
  TekParamPaz = TParamPaz{};
  TekParamPaz.WidthPaz = 8;
  TekParamPaz.GlubinaPaz = 10;
  InitTypebuf();
  TPazPanel pz;
  KonturPaz(nullptr, pz);
  ASSERT_EQ(pz.OBLFR->Count(), 4);
  Pnt lo, hi;
  pz.OBLFR->GabaritM(lo, hi);
  // Mirrored to the front (depth upwards), then turned by pi/2.
  EXPECT_NEAR(lo.xp, -10, 1e-9);
  EXPECT_NEAR(hi.xp, 0, 1e-9);
  EXPECT_NEAR(lo.yp, -4, 1e-9);
  EXPECT_NEAR(hi.yp, 4, 1e-9);
  EXPECT_EQ(pz.Param.tipPz, 4);

  // Kind 3 swaps width and depth; a panel groove (Filenka) is mirrored
  // once more about the y axis; the back side is not mirrored first.
  TekParamPaz.TipPaz = 3;
  TekParamPaz.Filenka = true;
  pz.Param.Speredi = false;
  KonturPaz(nullptr, pz);
  pz.OBLFR->GabaritM(lo, hi);
  EXPECT_NEAR(lo.xp, -8, 1e-9);
  EXPECT_NEAR(hi.xp, 0, 1e-9); // 0..8 mirrored about x = 0
  EXPECT_NEAR(lo.yp, -5, 1e-9);
  EXPECT_NEAR(hi.yp, 5, 1e-9);
  EXPECT_EQ(pz.Param.tipPz, 5);
  // Still four lines after the second call, so the contour is rebuilt and not appended to the old
  // one.
  EXPECT_EQ(pz.OBLFR->Count(), 4);
  TekParamPaz = saved;
}

TEST_F(PanelBlock, AFastenerKeepsItsMarkInThePanelsOwnDrawing) {
  auto b = Frontal(100, 100);
  auto k = std::make_unique<TKrepeg>(4, 1);
  NewLin(k->OB.get(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 1, 1});
  b->OblKrepPanel.Add(std::move(k));
  b->NewDraw();
  TElement* mark = b->OblKrepPanel[0].AdrBlockKR;
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(b->Structur->IndexOf(mark), b->Structur->Count() - 1);
  {
    // A drawing into a scratch layer that goes away at once.
    TOblBufer scratch(ScratchLayerNumber);
    // Drawing into a foreign layer must not relink the fastener: its mark there dies with the
    // scratch layer, and AdrBlockKR would be left dangling when ZaswetK follows it below.
    b->DrawPoworot(0, scratch, true, false);
    EXPECT_GT(scratch.Count(), 0);
  }
  EXPECT_EQ(b->OblKrepPanel[0].AdrBlockKR, mark);
  b->OblKrepPanel[0].ZaswetK(true);
  EXPECT_TRUE(mark->jrk);
  // A rebuilt drawing links the fastener to its new mark.
  b->NewDraw();
  // The address is read from the fastener again instead of reusing mark, which belongs to the
  // drawing before the rebuild.
  EXPECT_EQ(b->Structur->IndexOf(b->OblKrepPanel[0].AdrBlockKR), b->Structur->Count() - 1);
}

TEST_F(PanelBlock, HighlightAndColour) {
  auto b = Frontal(100, 100);
  auto k = std::make_unique<TKrepeg>(4, 1);
  NewLin(k->OB.get(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 1, 1});
  b->OblKrepPanel.Add(std::move(k));
  b->NewDraw();
  b->Structur->Items(1)->inkont = 2;
  b->jrkPlast = 2;
  b->Zaswet(true);
  EXPECT_TRUE(b->OblKrepPanel[0].jrk);
  b->Zaswet(false);
  EXPECT_EQ(b->jrkPlast, 0);
  b->ZaswetPlast(true, 2);
  EXPECT_EQ(b->jrkPlast, 2);
  EXPECT_TRUE(b->Structur->Items(1)->jrk);
  EXPECT_FALSE(b->Structur->Items(0)->jrk);

  TPColor red{0xFF, false};
  // The colour must reach the panel, its contour layer and lines, the fastener's drawing and the
  // finished Structur in one call, as no NewDraw follows to pass it on.
  EXPECT_TRUE(b->NewTL_Color(1, red));
  EXPECT_EQ(b->ColorEl.Color, 0xFFu);
  EXPECT_EQ(b->WorkObl0->Color, 0xFFu);
  EXPECT_EQ(b->WorkObl0->Items(0)->ColorEl.Color, 0xFFu);
  EXPECT_EQ(b->OblKrepPanel[0].OB->Items(0)->ColorEl.Color, 0xFFu);
  EXPECT_EQ(b->Structur->Items(0)->ColorEl.Color, 0xFFu);

  // A fastener highlighted through the panels it joins.
  auto other = Frontal(10, 10, 2);
  TKrepeg& twin = other->OblKrepPanel.Add(std::make_unique<TKrepeg>(4, 1));
  TKrepeg& f = b->OblKrepPanel[0];
  // MasP lists the panels this fastener joins. ZaswetK goes through it and lights the fastener
  // with the same number, 4, in the other panel as well as itself.
  f.MasP.push_back(other.get());
  f.ZaswetK(true);
  EXPECT_TRUE(twin.jrk);
  EXPECT_TRUE(f.jrk);
}

} // namespace
