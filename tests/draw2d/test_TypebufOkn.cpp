// Views, documents and the routines of the current document.
#include <gtest/gtest.h>

#include <cmath>

#include "../base/BaseTestSupport.h"
#include "TypebufTestSupport.h"
#include "draw2d/gprdat.Params.h"

namespace orv::test {
namespace {

using TypebufOknTest = TTypebufTest;

// Checks documents, their views and layers, and the global state in Gpr() that follows the current
// document: view, layer, layer table, scale and zoom history. Creating a document makes it
// current, and tests then add, switch, copy, clear and destroy while comparing the document with
// those globals. The test elements count their draws and live instances, which shows what is
// painted and who frees what. Drawing goes to a screen double that records its calls in order.
TEST_F(TypebufOknTest, NewDocumentViewsAndLayers) {
  auto doc = NewOknObl();
  EXPECT_EQ(Gpr().TekOkn, doc.get());
  ASSERT_EQ(doc->Count(), 2);
  EXPECT_EQ(doc->Items(0)->ImjW, "Вид0");
  EXPECT_EQ(doc->Items(1)->ImjW, "Вид1");
  TOblWid* v = doc->TekView();
  EXPECT_EQ(Gpr().TekWid, v);
  EXPECT_EQ(v->SostW, 1);
  EXPECT_EQ(v->Items(0)->ImjS, "0");
  EXPECT_EQ(v->Items(1)->ImjS, "Слой1");
  EXPECT_EQ(doc->TekBufer(), v->Items(1));
  EXPECT_EQ(Gpr().TekSloy, 1);
  EXPECT_EQ(Gpr().TablSloev[1], v->Items(1));

  TOblBufer* l = v->AddS(7, "", false);
  EXPECT_EQ(l->Nomsl, 2);
  EXPECT_EQ(l->ImjS, "Слой7");
  EXPECT_FALSE(l->Dostup);
  EXPECT_EQ(l->Color, 0u);
  EXPECT_EQ(Gpr().TablSloev[2], l);
  EXPECT_EQ(v->FindLayer("0"), -1) << "layer 0 is not searched";
  EXPECT_EQ(v->FindLayer("Слой7"), 2);
  EXPECT_EQ(v->FindLayerObj("none"), nullptr);
  EXPECT_EQ(doc->GetBufer(5), nullptr);
  EXPECT_EQ(doc->GetBufer(2), l);
  l->SostS = 1;
  EXPECT_EQ(doc->TekBufer(), l) << "the later of two current layers";
  EXPECT_EQ(doc->AddWid(2)->ImjW, "Вид2");
  EXPECT_EQ(doc->FindView("Вид2"), 2);
  EXPECT_EQ(doc->FindView("Вид0"), -1);

  try {
    doc->Items(3);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (3)");
  }
  EXPECT_THROW(v->Items(9), EListError);
  EXPECT_THROW(doc->SetTekwid(7), EListError);
  EXPECT_FALSE(IsBuferPusto(9));
  EXPECT_TRUE(IsBuferPusto(1));
}

TEST_F(TypebufOknTest, NamesPassTheTranslation) {
  TLanguageScope english("en");
  auto doc = NewOknObl();
  EXPECT_EQ(doc->Items(1)->ImjW, "View1");
  EXPECT_EQ(doc->TekBufer()->ImjS, "Layer1");
  EXPECT_EQ(doc->TekView()->AddS(4, "", true)->ImjS, "Layer4");
  // Layer 0 is called plainly "0" and stays the same in either language.
  EXPECT_EQ(doc->TekView()->Items(0)->ImjS, "0");
}

TEST_F(TypebufOknTest, LayerTableLimitAndDeletion) {
  auto doc = NewOknObl();
  TOblWid* v = doc->TekView();
  // With layers 0 and 1 already there, these 254 bring the view to 256 and fill the layer table up
  // to index 255. The next AddS throws and leaves the count as it was.
  for (int i = 2; i <= 255; ++i)
    v->AddS(i, "", true);
  EXPECT_THROW(v->AddS(256, "", true), ERangeError);
  EXPECT_EQ(v->Count(), 256);
  TOblBufer* third = v->Items(3);
  // Deleting shifts the later layers down by one: the former layer 3 is now at index 2, and the
  // last table entry becomes null.
  v->DelS(2);
  EXPECT_EQ(Gpr().TablSloev[2], third);
  EXPECT_EQ(Gpr().TablSloev[255], nullptr);
  TOblBufer* active = v->AddActiveLayer(40, "work");
  EXPECT_EQ(active->SostS, 1);
  EXPECT_TRUE(active->Dostup);
  EXPECT_EQ(Gpr().TekSloy, 40);
  TOblBufer* plain = v->AddNS(9, "");
  // AddNS names an unnamed layer by the bare number, without the word that AddS puts before it.
  EXPECT_EQ(plain->ImjS, "9");
}

TEST_F(TypebufOknTest, ViewHistoryAndScale) {
  TGprDat& g = Gpr();
  // A call with 1 steps to the next entry and then stores the zoom, so entries 2, 3 and 4 receive
  // 2, 3 and 4.
  for (double k : {2.0, 3.0, 4.0}) {
    g.KFokno = k;
    MstbHistory(1);
  }
  EXPECT_EQ(g.nom_okno, 4);
  g.KFokno = 5;
  // -2 reloads the current entry and drops the zoom of 5 that was not stored; -1 steps back one
  // entry and loads it.
  MstbHistory(-2);
  EXPECT_EQ(g.KFokno, 4);
  MstbHistory(-1);
  EXPECT_EQ(g.KFokno, 3);
  EXPECT_EQ(g.nom_okno, 3);

  MstbHistory(1);
  g.KFokno = 5;
  MstbHistory(5);
  MstbHistory(-2);
  EXPECT_EQ(g.KFokno, 5) << "a positive value stores into the current entry";
  // -11 returns to the first entry, and a further step back stays there.
  MstbHistory(-11);
  EXPECT_EQ(g.nom_okno, 1);
  MstbHistory(-1);
  EXPECT_EQ(g.nom_okno, 1);
  // Nine steps lead from entry 1 to entry 10, the last one. The remaining two rounds stay on it,
  // so it ends with the zoom 10 + 10 = 20.
  for (int i = 0; i < 11; ++i) {
    g.KFokno = 10 + i;
    MstbHistory(1);
  }
  EXPECT_EQ(g.nom_okno, 10);
  EXPECT_EQ(g.mas_okno[10].kf_okn, 20);

  g.TekMstb = 1;
  g.Xokno = 100;
  g.Yokno = 50;
  // The window origin is in drawing units, so it changes by old scale over new: 100 * 1 / 4 = 25
  // and 50 * 1 / 4 = 12.5.
  ChangeMstb(false, 4);
  EXPECT_EQ(g.Xokno, 25);
  EXPECT_EQ(g.Yokno, 12.5);
  EXPECT_EQ(g.RabZazor, 0.5);
  EXPECT_EQ(g.TekMstb, 4);
  // A scale of 0 is ignored; scale and origin stay.
  ChangeMstb(true, 0);
  EXPECT_EQ(g.TekMstb, 4);
  EXPECT_EQ(g.Xokno, 25);
  // 25 * 4 / 2 = 50. The history is back at entry 1 with the new origin, as the older entries were
  // stored at another scale.
  ChangeMstb(true, 2);
  EXPECT_EQ(g.nom_okno, 1);
  EXPECT_EQ(g.mas_okno[1].x_okn, 50);
}

TEST_F(TypebufOknTest, CurrentViewDrawsInOrderAndRefreshesThePanel) {
  int refreshed = 0;
  // The hook refers to a local variable, so it must be cleared before this test ends.
  ParamPanelRefreshHook() = [&] { ++refreshed; };
  auto doc = NewOknObl();
  TOblWid* v2 = doc->AddWid(3);
  v2->XskW = 4;
  v2->Items(1)->Add(El({0, 0}, {1, 1}));
  TTestEl* inView1 = static_cast<TTestEl*>(doc->Items(1)->Items(1)->Add(El({0, 0}, {1, 1})));
  // Calls recorded during the setup are dropped, so the two checked below come from SetTekwid
  // alone.
  Screen.Calls.clear();
  // The argument is the index of the view. The former current view falls from state 1 to 2, and
  // scale and Xsk are taken from the new one.
  doc->SetTekwid(2);
  EXPECT_EQ(Gpr().TekWid, v2);
  EXPECT_EQ(doc->Items(1)->SostW, 2);
  EXPECT_EQ(Gpr().TekMstb, 3);
  EXPECT_EQ(Gpr().Xsk, 4);
  EXPECT_FALSE(inView1->widim) << "layers of other views are inactive";
  EXPECT_EQ(inView1->Draws, 1);
  ASSERT_EQ(Screen.Calls.size(), 2u);
  EXPECT_EQ(Screen.Calls[0], "grid");
  EXPECT_EQ(Screen.Calls[1].rfind("lsk 4", 0), 0u);
  EXPECT_GE(refreshed, 2);
  ParamPanelRefreshHook() = nullptr;

  // Without a current layer layer 1 becomes current.
  v2->Items(1)->SostS = 2;
  doc->SetTekwid(2);
  EXPECT_EQ(Gpr().TekSloy, 1);
  EXPECT_EQ(v2->Items(1)->SostS, 1);

  // The temporary layer lends the colour of the current layer before it.
  TOblBufer* tmp = v2->AddActiveLayer(2, "$$$TMPSLOY");
  tmp->Color = 0x111111;
  v2->Items(1)->Color = 0x222222;
  doc->SetTekwid(2);
  EXPECT_EQ(Gpr().TekSloy, 2);
  EXPECT_EQ(Gpr().WydBufer->Color, 0x222222u);

  auto other = NewOknObl();
  EXPECT_EQ(Gpr().TekOkn, other.get());
  Screen.Calls.clear();
  // Activate brings back the view that was current in this document, here the second one, and not
  // view 1.
  doc->Activate();
  EXPECT_EQ(Gpr().TekOkn, doc.get());
  EXPECT_EQ(Gpr().TekWid, v2);
  EXPECT_EQ(Screen.Calls.front(), "grid");
  EXPECT_EQ(Screen.Calls.back().rfind("lsk", 0), 0u);
}

TEST_F(TypebufOknTest, DrawOrderOfAView) {
  auto doc = NewOknObl();
  TOblWid* v = doc->TekView();
  TTestEl* aux = static_cast<TTestEl*>(v->Items(0)->Add(El()));
  TTestEl* cur = static_cast<TTestEl*>(v->Items(1)->Add(El()));
  TOblBufer* second = v->AddS(2, "", true);
  TTestEl* sec = static_cast<TTestEl*>(second->Add(El()));
  int before = aux->Draws + cur->Draws + sec->Draws;
  doc->Draw(1);
  EXPECT_EQ(aux->Draws + cur->Draws + sec->Draws, before + 3);
  v->WidimV = false;
  doc->Draw(1);
  EXPECT_EQ(aux->Draws, 1) << "layer 0 is left out";
  v->WidimV = true;
  // State 3 hides the whole view, so cur keeps the 2 draws from the calls before.
  v->SostW = 3;
  doc->Draw(1);
  EXPECT_EQ(cur->Draws, 2);
  v->SostW = 1;
  // With false, layer 0 is left out as if WidimV were off, and the flag itself is true again
  // afterwards.
  doc->Draw_NotVsp(false);
  EXPECT_EQ(aux->Draws, 1);
  EXPECT_TRUE(v->WidimV);
  doc->Draw_NotVsp(true);
  EXPECT_EQ(aux->Draws, 2);

  // A closed first layer that starts with the frame draws only the frame.
  TTestEl* frame = static_cast<TTestEl*>(v->Items(1)->Insert(0, Frame()));
  // State 3 marks the layer as closed; the second layer takes over as current.
  v->Items(1)->SostS = 3;
  second->SostS = 1;
  int frameDraws = frame->Draws, curDraws = cur->Draws;
  doc->Draw(1);
  EXPECT_EQ(frame->Draws, frameDraws + 1);
  EXPECT_EQ(cur->Draws, curDraws);
}

TEST_F(TypebufOknTest, BoxesFitAndMove) {
  TGprDat& g = Gpr();
  auto doc = NewOknObl();
  doc->Items(1)->Items(0)->Add(El({0, 0}, {50, 50}));
  bool es = true;
  Pnt p1{7, 7}, p2{7, 7};
  doc->Gabarit(es, p1, p2);
  EXPECT_FALSE(es) << "layer 0 does not count";
  EXPECT_EQ(p1.xp, 7);

  TOblBufer* l = doc->TekBufer();
  l->Add(El({10, 20}, {110, 320}));
  g.RazmOkna.Width = 200;
  g.RazmOkna.Height = 100;
  // The box is 100 x 300 and the window 200 x 100, less 4 for a margin. Width would allow 196 /
  // 100 = 1.96 and height 96 / 300 = 0.32, so height decides. The origin then centres the box: 200
  // / 0.32 = 625 units are visible, which leaves 262.5 on either side.
  doc->MstbPoGabarit();
  EXPECT_NEAR(g.KFokno, 0.32, 1e-12) << "width, then height";
  EXPECT_NEAR(g.Xokno, 10 - (200 / 0.32 - 100) / 2, 1e-9);
  EXPECT_NEAR(g.Yokno, 20 - (100 / 0.32 - 300) / 2, 1e-9);
  EXPECT_EQ(g.nom_okno, 1);
  EXPECT_EQ(g.mas_okno[1].kf_okn, g.KFokno);

  // A square box keeps its zoom.
  l->AllClear();
  l->Add(El({0, 0}, {100, 100}));
  g.RazmOkna.Width = 104;
  g.RazmOkna.Height = 104;
  // (104 - 4) / 100 gives exactly 1 in both directions.
  doc->DrawPoGabarit();
  EXPECT_NEAR(g.KFokno, 1, 1e-12);

  // View 2 at scale 2: the box is in paper units; moving brings the
  // lower left corner to the origin in every drawing view.
  TOblWid* v2 = doc->AddWid(2);
  // At scale 2 the corner -5 lies at -10 on paper. Moving everything by 10 on paper is 5 units in
  // this view and 10 in view 1, which is where the 0 and 10 below come from.
  TTestEl* e2 = static_cast<TTestEl*>(v2->Items(1)->Add(El({-5, -5}, {0, 0})));
  doc->Gabarit(es, p1, p2);
  EXPECT_TRUE(es);
  EXPECT_EQ(p1.xp, -10);
  EXPECT_EQ(p2.xp, 100);
  EXPECT_EQ(Gpr().TekMstb, 1) << "the scale is restored";
  doc->MoveAllToNilPoint();
  EXPECT_EQ(e2->Lo.xp, 0);
  TTestEl* e1 = static_cast<TTestEl*>(l->Items(0));
  EXPECT_EQ(e1->Lo.xp, 10);
  TTestEl* aux = static_cast<TTestEl*>(doc->Items(1)->Items(0)->Items(0));
  EXPECT_EQ(aux->Lo.xp, 0) << "layer 0 stays";
}

TEST_F(TypebufOknTest, ChangedMark) {
  auto doc = NewOknObl();
  TOblBufer* l = doc->TekBufer();
  l->Add(El());
  auto block = Frame("blk");
  TElement* inner = block->Inner->Add(El());
  l->Add(std::move(block));
  EXPECT_TRUE(doc->GetEditOkn());
  doc->SetEditOkn(false);
  EXPECT_FALSE(inner->EditEl);
  EXPECT_FALSE(doc->GetEditOkn());
  inner->EditEl = true;
  EXPECT_TRUE(doc->GetEditOkn()) << "blocks are looked into";
  doc->SetEditOkn(false);

  // A deletion counts as a change for as long as its undo record is there. Get takes it back, and
  // the document is unchanged again.
  doc->OblOtkat.Open();
  l->Delete(0);
  doc->OblOtkat.SetAdres(-1, -1, l);
  EXPECT_TRUE(doc->GetEditOkn());
  doc->OblOtkat.Get();
  EXPECT_FALSE(doc->GetEditOkn());

  doc->OblOtkat.Open();
  l->Delete(0);
  doc->OblOtkat.SetAdres(-1, -1, l);
  // The deleted element is not part of the state being marked as unchanged, so bringing it back by
  // undo has to show up as a change.
  doc->SetEditOkn(false);
  EXPECT_TRUE(doc->OblOtkat.Last().OblOtkat[0].Elem->EditEl) << "saved elements count as changed";
}

TEST_F(TypebufOknTest, CopyAssignAndClear) {
  auto doc = std::make_unique<TOblOkn>("item", 2);
  EXPECT_EQ(doc->Items(1)->MstbW, 2);
  EXPECT_EQ(Gpr().TekMstb, 2);
  doc->SaveNameZakaz = "order";
  doc->EditP = true;
  doc->ModelPlan = true;
  doc->EsRamka = true;
  doc->TekBufer()->Add(El({1, 1}, {2, 2}));
  doc->AddWid(5)->Items(1)->Add(El());
  // Without a record here the check for an empty undo list in the copy would prove nothing.
  doc->OblOtkat.Add(0, 0, doc->TekBufer());

  auto copy = doc->CreateCopy();
  EXPECT_EQ(Gpr().TekOkn, copy.get());
  EXPECT_EQ(Gpr().TekWid, copy->Items(1));
  EXPECT_EQ(copy->SaveNameIzdelie, "item");
  EXPECT_EQ(copy->SaveNameZakaz, "order");
  // EditP and ModelPlan start afresh in the copy, while EsRamka, the names and the view scales are
  // carried over.
  EXPECT_FALSE(copy->EditP);
  EXPECT_FALSE(copy->ModelPlan);
  EXPECT_TRUE(copy->EsRamka);
  ASSERT_EQ(copy->Count(), 3);
  EXPECT_EQ(copy->Items(2)->MstbW, 5);
  EXPECT_EQ(copy->Items(1)->ImjW, "Вид1");
  EXPECT_EQ(copy->TekBufer()->Count(), 1);
  EXPECT_NE(copy->TekBufer()->Items(0), doc->TekBufer()->Items(0));
  EXPECT_EQ(copy->OblOtkat.Count(), 0) << "undo lists are not copied";

  copy->Items(1)->AddS(3, "", true);
  copy->AllClear();
  EXPECT_EQ(copy->Count(), 2);
  EXPECT_EQ(copy->Items(1)->Count(), 2);
  EXPECT_TRUE(copy->Pusto());
  // The two live elements belong to the original, one in each of its drawing views; the copies
  // were freed by AllClear.
  EXPECT_EQ(TTestEl::Alive, 2);
}

TEST_F(TypebufOknTest, DestroyingOnlyTheCurrentDocumentResetsTheState) {
  auto first = NewOknObl();
  auto second = NewOknObl();
  TOblWid* cur = Gpr().TekWid;
  TOblBufer* layer1 = Gpr().TablSloev[1];
  // The first document is not current, so the globals must go on pointing into the second.
  first.reset();
  EXPECT_EQ(Gpr().TekOkn, second.get());
  EXPECT_EQ(Gpr().TekWid, cur);
  EXPECT_EQ(Gpr().TablSloev[1], layer1);
  { TOblWid spare("spare", 1); }
  EXPECT_EQ(Gpr().TablSloev[1], layer1) << "a view that is not current leaves the table";

  // The current view goes with AllClear of its document's extra views.
  second->AddWid(1);
  second->SetTekwid(2);
  // AllClear frees the current view, so view 1 has to take its place in Gpr() or TekWid would
  // dangle.
  second->AllClear();
  EXPECT_EQ(Gpr().TekWid, second->Items(1));

  second.reset();
  EXPECT_EQ(Gpr().TekOkn, nullptr);
  EXPECT_EQ(Gpr().TekWid, nullptr);
  EXPECT_EQ(Gpr().TablSloev[1], nullptr);
  EXPECT_EQ(GetTekOtkat(), nullptr);
  EXPECT_EQ(GetTekVozwrat(), nullptr);
  EXPECT_TRUE(IsBuferPusto(1));
  EXPECT_FALSE(GetTekModelPlan());

  // A deletion with no document detaches the element to the caller.
  TOblBufer l(1);
  l.Add(El());
  // There is no undo list to take the element, so the caller owns the result; dropping it here
  // frees it.
  EXPECT_NE(l.Delete(0), nullptr);
}

TEST_F(TypebufOknTest, UndoListsAreFreedWithTheDocument) {
  auto doc = NewOknObl();
  TOblBufer* l = doc->TekBufer();
  for (int i = 0; i < 4; ++i)
    l->Add(El());
  doc->OblOtkat.Open();
  l->Delete(0);
  l->Delete(0);
  doc->OblOtkat.SetAdres(-1, -1, l);
  doc->OblOtkat.Open();
  l->Delete(0);
  doc->OblOtkat.SetAdres(-1, -1, l);
  // Get moves the last record to the redo list. The first record, the redo list and the layer now
  // all belong to the document, and Alive 0 shows that none of them leaks its elements.
  doc->OblOtkat.Get();
  EXPECT_EQ(doc->OblVozwrat.Count(), 1);
  doc.reset();
  EXPECT_EQ(TTestEl::Alive, 0);
}

TEST_F(TypebufOknTest, QueriesOverViews) {
  auto doc = NewOknObl();
  doc->TekBufer()->Add(El({}, {}, KindBlockM));
  TOblWid* hidden = doc->AddWid(1);
  hidden->Items(1)->Add(El({}, {}, KindLin, 2));
  hidden->SostW = 3;
  EXPECT_TRUE(doc->IsModel());
  EXPECT_FALSE(doc->IsDrawing()) << "hidden views do not count";
  hidden->SostW = 2;
  EXPECT_TRUE(doc->IsDrawing());
  TCountElems c = doc->CountElems();
  EXPECT_EQ(c[KindBlockM], 1);
  EXPECT_EQ(c[KindLin], 1);
  EXPECT_FALSE(doc->Pusto());
  EXPECT_FALSE(TOblWid::PustoW(hidden));
  EXPECT_TRUE(TOblWid::PustoW(nullptr));
  // The panel goes and the line in the other view stays, which is the one element still alive.
  doc->DeleteMebelElems();
  EXPECT_EQ(doc->TekBufer()->Count(), 0);
  EXPECT_EQ(TTestEl::Alive, 1) << "deleted with no open record: freed";

  doc->TekBufer()->Add(El());
  EXPECT_FALSE(doc->AllOblSelect());
  doc->TekBufer()->Zaswet(0, true);
  EXPECT_FALSE(doc->AllOblSelect()) << "the empty layer 0 is accessible";
  doc->TekView()->Items(0)->Dostup = false;
  EXPECT_TRUE(doc->AllOblSelect());

  // The running panel counter is global, so creating the next document has to save it into the one
  // that stops being current.
  Gpr().SchetPanelej = 12;
  auto next = NewOknObl();
  EXPECT_EQ(doc->NomPa, 12) << "the panel counter goes into the previous document";
}

} // namespace
} // namespace orv::test
