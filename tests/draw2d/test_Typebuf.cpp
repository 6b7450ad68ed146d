// Elements, layers, the undo and redo lists and the point markers.
#include <gtest/gtest.h>

#include "TypebufTestSupport.h"
#include "base/OrvParams.h"

namespace orv::test {
namespace {

class TypebufTest : public TTypebufTest {
protected:
  void SetUp() override {
    TTypebufTest::SetUp();
    Doc = NewOknObl();
    Layer = Doc->TekBufer();
  }
  void TearDown() override {
    // The document goes first, because the base TearDown expects that no test element is alive any
    // more.
    Doc.reset();
    TTypebufTest::TearDown();
  }
  // Elements A, B, C (boxes at x 0, 1, 2) in the current layer.
  std::vector<TTestEl*> Abc() {
    // Borrowed pointers; the layer owns the elements, and their indices equal their places in this
    // vector.
    std::vector<TTestEl*> r;
    for (int i = 0; i < 3; ++i)
      r.push_back(static_cast<TTestEl*>(Layer->Add(El({double(i), 0}, {i + 0.5, 1}))));
    return r;
  }
  std::unique_ptr<TOblOkn> Doc;
  TOblBufer* Layer = nullptr;
};

// ---- element base ----

TEST_F(TypebufTest, ConstructorsAndLineColourChange) {
  TElement plain;
  EXPECT_TRUE(plain.widim);
  EXPECT_TRUE(plain.EditEl);
  EXPECT_FALSE(plain.jrk);
  EXPECT_EQ(plain.tolst, 0);
  EXPECT_EQ(plain.AdresObl, nullptr);

  // Type 8 keeps the width it is given and drops the start and end types; type 2 below does the
  // opposite and stores -1 as its width.
  TElement thick(1, TPColor{5, false}, 8, 3, 4, 0.7);
  EXPECT_EQ(thick.tipns, 0);
  EXPECT_EQ(thick.tipks, 0);
  EXPECT_EQ(thick.tolst, 0.7);
  TElement thin(1, TPColor{5, false}, 2, 3, 4, 0.7);
  EXPECT_EQ(thin.tipns, 3);
  EXPECT_EQ(thin.tipks, 4);
  EXPECT_EQ(thin.tolst, -1);

  // As a colour, -1 means leave the colour alone, just as line type -1 leaves the type. With both
  // nothing changes, and the answer is false.
  const TPColor keep{static_cast<uint32_t>(-1), false};
  EXPECT_FALSE(thin.NewTL_Color(-1, keep));
  // Values equal to the present ones are no change either.
  EXPECT_FALSE(thin.NewTL_Color(2, TPColor{5, false}));
  EXPECT_TRUE(thin.NewTL_Color(-1, TPColor{9, true}));
  EXPECT_EQ(thin.ColorEl, (TPColor{9, true}));
  EXPECT_EQ(thin.tipl, 2);

  // Line type 8 takes its width from the settings, not from the element.
  TOvParams params("", false);
  params.Lines().WidthCustom = 1.25;
  TOvParams* old = SetOvParams(&params);
  EXPECT_TRUE(thin.NewTL_Color(8, keep));
  // The settings object is local, so the earlier one must be back before the test ends.
  SetOvParams(old);
  EXPECT_EQ(thin.tipl, 8);
  EXPECT_EQ(thin.tolst, 1.25);
  EXPECT_EQ(thin.tipns, 3) << "start and end types stay";
}

TEST_F(TypebufTest, CopyOwnsItsFastenersAndKeepsTheBackLink) {
  auto abc = Abc();
  abc[1]->MasKromka.push_back(std::make_unique<TTestKrepeg>(1));
  abc[1]->MasKromka.push_back(std::make_unique<TTestKrepeg>(2));
  // The copy belongs to the selection buffer, which is emptied when the fixture calls InitTypebuf.
  TElement* copy = Gpr().WydBufer->Wrobl(abc[1]);
  ASSERT_EQ(copy->MasKromka.size(), 2u);
  EXPECT_NE(copy->MasKromka[0].get(), abc[1]->MasKromka[0].get());
  // The buffer keeps no back-links: the copy points at its source.
  EXPECT_EQ(copy->AdresObl, Layer);
  EXPECT_EQ(copy->adresEl, 1);
  EXPECT_EQ(copy->OriginalElem(), abc[1]);
  // An element that stands in its layer is its own original.
  EXPECT_EQ(DaiOriginalElem(abc[1]), abc[1]);
  // Frees the source while the copy lives on; its fasteners must still be readable, which shared
  // ones would not be.
  std::unique_ptr<TElement> gone = Layer->Extract(1);
  gone.reset();
  EXPECT_EQ(static_cast<TTestKrepeg*>(copy->MasKromka[1].get())->Id, 2);
  // The original is looked up by layer and index, and index 7 lies past the two elements left.
  copy->adresEl = 7;
  EXPECT_THROW(copy->OriginalElem(), EListError);
}

TEST_F(TypebufTest, FrameAndAssemblyTests) {
  auto frame = Frame();
  auto lower = Frame("$$$ramka");
  auto notBlock = El();
  notBlock->Heading = "$$$Ramka";
  // Two conditions hold together: the kind must be a block and the heading must match with its
  // capital letter. Null is no frame.
  EXPECT_TRUE(IsRamka(frame.get()));
  EXPECT_FALSE(IsRamka(lower.get()));
  EXPECT_FALSE(IsRamka(notBlock.get()));
  EXPECT_FALSE(IsRamka(nullptr));

  auto asm1 = El({}, {}, KindSborkaM);
  // The test element answers parameter 4 with this value; 1 makes it an assembly block, 2 does
  // not.
  asm1->Param4 = 1;
  auto asm2 = El({}, {}, KindSborkaM);
  asm2->Param4 = 2;
  EXPECT_TRUE(IsSborkaBlock(asm1.get()));
  EXPECT_FALSE(IsSborkaBlock(asm2.get()));
  EXPECT_FALSE(IsSborkaBlock(nullptr));
}

// ---- layers ----

TEST_F(TypebufTest, BackLinksAndInsertClamping) {
  auto abc = Abc();
  EXPECT_EQ(abc[2]->AdresObl, Layer);
  EXPECT_EQ(abc[2]->adresEl, 2);
  TElement* wyd = Gpr().WydBufer->Add(El());
  EXPECT_EQ(wyd->AdresObl, nullptr) << "a scratch layer keeps no back-link";

  // Index 99 is cut to the end of the list, which is place 3.
  TTestEl* far = static_cast<TTestEl*>(Layer->Insert(99, El()));
  EXPECT_EQ(Layer->Items(3), far);
  EXPECT_EQ(far->adresEl, 3);
  EXPECT_EQ(far->Prepared, 1);
  EXPECT_EQ(far->Draws, 1);
  TTestEl* front = static_cast<TTestEl*>(Layer->Insert(0, El()));
  EXPECT_EQ(abc[0]->adresEl, 0) << "indices behind are refreshed by Draw only";
  Layer->Draw();
  EXPECT_EQ(front->adresEl, 0);
  EXPECT_EQ(abc[0]->adresEl, 1);
  {
    // With this flag set, inserting neither prepares nor draws the element; the guard restores the
    // flag at the end of the block.
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    TTestEl* q = static_cast<TTestEl*>(Layer->Insert(0, El()));
    EXPECT_EQ(q->Draws + q->Prepared, 0);
  }
  EXPECT_THROW(Layer->Items(-1), EListError);
  try {
    Primitiv lod;
    // The layer now holds six elements, so 6 is the first index out of range.
    Layer->dai_lod(6, lod);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (6)");
  }
}

TEST_F(TypebufTest, AddListMovesInReverseAndDetachesFromScratchLayers) {
  TOblBufer* wyd = Gpr().WydBufer;
  TElement* a = wyd->Add(El({0, 0}));
  TElement* b = wyd->Add(El({1, 0}));
  TOblBufer target(5);
  TOtkat* undo = GetTekOtkat();
  undo->Open();
  // With false the elements are moved. They are taken from the end of the source, so a, b arrive
  // as b, a.
  target.AddList(*wyd, false);
  EXPECT_EQ(wyd->Count(), 0);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target.Items(0), b);
  EXPECT_EQ(target.Items(1), a);
  EXPECT_EQ(TTestEl::Alive, 2) << "moved elements are not freed";
  EXPECT_TRUE(undo->Last().OblOtkat.empty()) << "nor handed to the open record";
  // Closes the open record without a range of added elements.
  undo->SetAdres(-1, -1, nullptr);

  TOblBufer copyTarget(6);
  // With true copies are added and the source keeps its own elements.
  copyTarget.AddList(target, true);
  EXPECT_EQ(copyTarget.Count(), 2);
  EXPECT_EQ(target.Count(), 2);
}

TEST_F(TypebufTest, DeletionRules) {
  auto abc = Abc();
  TOtkat* undo = GetTekOtkat();
  TOblBufer* wyd = Gpr().WydBufer;
  wyd->Add(El());
  undo->Open();
  // Null, because the element is already destroyed: four were alive and three remain.
  EXPECT_EQ(wyd->Delete(0), nullptr);
  EXPECT_EQ(TTestEl::Alive, 3) << "the selection buffer frees what it deletes";
  // Null again, but for another reason: the open undo record has taken over the element.
  EXPECT_EQ(Layer->Delete(1), nullptr);
  EXPECT_EQ(abc[1]->Erases, 1);
  undo->SetAdres(-1, -1, Layer);
  EXPECT_EQ(undo->Last().OblOtkat[0].Elem, abc[1]);
  undo->Get();
  EXPECT_EQ(Layer->Items(1), abc[1]);

  // Without an open record the caller gets the element.
  std::unique_ptr<TElement> kept = Layer->Delete(0);
  // With no record open, ownership passes to the caller, who has to free it.
  EXPECT_EQ(kept.get(), abc[0]);
  // The record left in the redo list by the undo above is untouched by an unrecorded deletion.
  EXPECT_TRUE(Doc->OblVozwrat.Count() == 1);
  kept.reset();
  TOblBufer empty(3);
  // An empty layer answers null for an index instead of throwing.
  EXPECT_EQ(empty.Delete(5), nullptr);
}

TEST_F(TypebufTest, FrameBlockIsNeverDeletedOrHighlighted) {
  TTestEl* frame = static_cast<TTestEl*>(Layer->Add(Frame()));
  Layer->Add(El());
  Layer->Add(El());
  TTestEl* lower = static_cast<TTestEl*>(Layer->Add(Frame("$$$ramka")));
  // No undo record is open here, so null means that nothing was deleted.
  EXPECT_EQ(Layer->Delete(0), nullptr);
  EXPECT_EQ(Layer->Items(0), frame);
  Layer->Zaswet(0, true);
  EXPECT_FALSE(frame->jrk);
  Layer->Zaswet(3, true);
  // With a small letter in its heading the block is an ordinary one and is highlighted and
  // redrawn.
  EXPECT_TRUE(lower->jrk);
  EXPECT_EQ(lower->Draws, 1);
  EXPECT_FALSE(Layer->PustoS());

  TOtkat* undo = GetTekOtkat();
  undo->Open();
  Layer->AllDelet();
  undo->SetAdres(-1, -1, Layer);
  ASSERT_EQ(Layer->Count(), 1);
  EXPECT_EQ(Layer->Items(0), frame);
  // A layer holding nothing but its frame counts as empty.
  EXPECT_TRUE(Layer->PustoS());
  ASSERT_EQ(undo->Last().OblOtkat.size(), 3u);
  for (const TElOblOtkat& e : undo->Last().OblOtkat)
    EXPECT_EQ(e.AdrP, 1) << "taken from the front, behind the frame";
  // The saved elements go back in reverse order, each at index 1: the last one deleted enters
  // first and is pushed back to place 3 by the two that follow.
  undo->Get();
  EXPECT_EQ(Layer->Count(), 4);
  EXPECT_EQ(Layer->Items(3), lower);
}

TEST_F(TypebufTest, AllDeletInAClosedLayerDrawsNothingAndEmptiesTheMarkers) {
  auto abc = Abc();
  Gpr().SpisMarkerov->AddN({0, 0});
  // State 3 is the closed layer. The deletion must not erase on screen, and the drawing flag is
  // back to false afterwards.
  Layer->SostS = 3;
  TOtkat* undo = GetTekOtkat();
  undo->Open();
  Layer->AllDelet();
  undo->SetAdres(-1, -1, Layer);
  EXPECT_FALSE(Gpr().NeRisovat);
  EXPECT_EQ(abc[0]->Erases, 0);
  EXPECT_EQ(Gpr().SpisMarkerov->Count(), 0);
  Layer->SostS = 2;
  undo->Get();
  EXPECT_EQ(Layer->Items(0), abc[0]);
  EXPECT_EQ(Layer->Items(2), abc[2]);
}

TEST_F(TypebufTest, HighlightStateAndQueries) {
  auto abc = Abc();
  // An index past the end is passed over without an exception.
  Layer->Zaswet(9, true); // ignored
  abc[1]->widim = false;
  // A hidden element does not take the highlight.
  Layer->Zaswet(1, true);
  EXPECT_FALSE(abc[1]->jrk);
  abc[1]->widim = true;
  EXPECT_FALSE(Layer->AllOblSelect());
  for (int i = 0; i < 3; ++i)
    Layer->Zaswet(i, true);
  // An element of this kind is not highlighted, yet it does not stop the layer from counting as
  // fully selected.
  Layer->Add(El({}, {}, KindOvLight));
  EXPECT_TRUE(Layer->AllOblSelect());
  // Switching the layer off also hides its elements.
  Layer->SetActiv(false);
  EXPECT_FALSE(abc[2]->widim);
  EXPECT_FALSE(Layer->ActivSl);
  abc[0]->TmpNotWidim = true;
  EXPECT_TRUE(Layer->EsNotWidim());
}

TEST_F(TypebufTest, DrawingModelAndCounts) {
  // Kinds 20, 22, 31 and 35 make a layer a model, while lines make it a drawing. A lone line of
  // auxiliary type 0 makes it neither.
  struct TCase {
    std::vector<std::pair<uint8_t, uint16_t>> kinds; // kind, line type
    bool drawing, model;
  } cases[] = {
      {{{20, 1}, {20, 1}}, false, true},
      {{{1, 0}}, false, false},
      {{{1, 0}, {2, 3}}, true, false},
      {{{22, 1}, {31, 1}, {35, 1}}, false, true},
  };
  for (const TCase& c : cases) {
    TOblBufer l(2);
    for (auto [k, t] : c.kinds)
      l.Add(El({}, {}, k, t));
    EXPECT_EQ(l.IsDrawing(), c.drawing);
    EXPECT_EQ(l.IsModel(), c.model);
  }
  TOblBufer l(2);
  auto block = Frame("blk");
  block->Inner->Add(El({}, {}, 1, 1));
  block->Inner->Add(El({}, {}, 20, 1));
  block->TmpNotWidim = true;
  l.Add(std::move(block));
  TCountElems c = l.CountElems();
  EXPECT_EQ(c[15], 0) << "hidden elements are not counted";
  EXPECT_EQ(c[1], 1) << "their inner layers are";
  EXPECT_EQ(c[20], 1);
  EXPECT_TRUE(l.IsDrawing());
  EXPECT_TRUE(l.IsModel());
  // Reaches into inner layers: the model element in the block goes, the line and the block stay.
  l.DeleteMebelElems();
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(static_cast<TTestEl*>(l.Items(0))->Inner->Count(), 1);
}

TEST_F(TypebufTest, Boxes) {
  Gpr().TekMstb = 2;
  Layer->Add(El({1, 2}, {3, 5}));
  Layer->Add(El({7, 7}, {7, 7})); // a degenerate answer is ignored
  Pnt p1, p2;
  // Gabarit multiplies by the current scale 2, so the box (1, 2)-(3, 5) becomes (2, 4)-(6, 10).
  // GabaritM gives it unscaled.
  Layer->Gabarit(p1, p2);
  EXPECT_EQ(p1.xp, 2);
  EXPECT_EQ(p1.yp, 4);
  EXPECT_EQ(p2.xp, 6);
  EXPECT_EQ(p2.yp, 10);
  Layer->GabaritM(p1, p2);
  EXPECT_EQ(p1.xp, 1);
  EXPECT_EQ(p1.yp, 2);
  EXPECT_EQ(p2.xp, 3);
  EXPECT_EQ(p2.yp, 5);

  TOblBufer aux(2);
  aux.Add(El({1, 2}, {3, 5}, KindLin, LineTypeAuxiliary));
  // Auxiliary lines do not count, and with nothing else to measure Gabarit answers zeros.
  aux.Gabarit(p1, p2);
  EXPECT_EQ(p1.xp, 0);
  EXPECT_EQ(p2.yp, 0);
  aux.GabaritG(p1, p2);
  // GabaritG leaves its starting extremes when nothing counts, so the low corner is greater than
  // the high one; a caller has to test for that.
  EXPECT_EQ(p1.xp, 1e11);
  EXPECT_EQ(p2.yp, -1e11);
  TOblBufer empty(2);
  empty.GabaritG(p1, p2);
  EXPECT_EQ(p1.yp, 1e11);
  EXPECT_EQ(p2.xp, -1e11);

  // Main lines only, inside blocks too.
  auto block = Frame("blk");
  block->Inner->Add(El({-4, -1}, {0, 0}, KindLin, 8));
  Layer->Add(std::move(block));
  Layer->GabaritG(p1, p2);
  // The line inside the block widens the box to -4, but the block's own box, 10 by 10, is not
  // taken.
  EXPECT_EQ(p1.xp, -4);
  EXPECT_EQ(p2.yp, 7) << "no degenerate test here";
}

TEST_F(TypebufTest, ExtremesAndPointOnAxis) {
  Layer->Add(El({0, 0}, {4, 1}));
  Layer->Add(El({2, 3}, {2, -5}, KindLin, 2));
  Pnt l, r, b, t;
  // Line type does not matter here: the lowest and highest points come from the segment of type 2.
  Layer->MinMaxPnt(l, r, b, t);
  EXPECT_EQ(l.xp, 0);
  EXPECT_EQ(r.xp, 4);
  EXPECT_EQ(b.yp, -5);
  EXPECT_EQ(t.yp, 3);
  Pnt pnew;
  // With true x is kept and y moves to an element's point at that x, here (4, 1). With false y is
  // kept and x moves.
  Layer->GetPntXY({4, 10}, pnew, true);
  EXPECT_EQ(pnew.yp, 1);
  Layer->GetPntXY({2, 10}, pnew, true); // line type 2 is no main line
  // No main line has a point at x 2, so the given point comes back unchanged.
  EXPECT_EQ(pnew.yp, 10);
  Layer->GetPntXY({-3, 0}, pnew, false);
  EXPECT_EQ(pnew.xp, 0);
}

TEST_F(TypebufTest, FoundElementRecord) {
  auto abc = Abc();
  abc[2]->jrk = true;
  abc[2]->Paz = true;
  abc[2]->inkont = 2;
  Primitiv lod;
  lod.adres = 77;
  Layer->dai_lod(2, lod);
  EXPECT_EQ(lod.npr, KindLin);
  EXPECT_EQ(lod.L.xl1, 2);
  EXPECT_TRUE(lod.jrk_swet);
  EXPECT_TRUE(lod.Paz);
  EXPECT_EQ(lod.inkont, 2);
  EXPECT_EQ(lod.adres, 77) << "the place fields stay";
  TOblBufer empty(1);
  // An empty layer gives kind 0 for an index, whereas a filled one throws when the index is out of
  // range.
  empty.dai_lod(5, lod);
  EXPECT_EQ(lod.npr, 0);
}

// ---- undo and redo ----

TEST_F(TypebufTest, UndoOfADeletion) {
  auto abc = Abc();
  TOtkat& undo = Doc->OblOtkat;
  TOtkat& redo = Doc->OblVozwrat;
  // The fixed order of a recorded operation: Open, the changes, then SetAdres. The pair -1, -1
  // says that no elements were added.
  undo.Open();
  EXPECT_TRUE(undo.es);
  Layer->Delete(1);
  undo.SetAdres(-1, -1, Layer);
  EXPECT_FALSE(undo.es);
  undo.Get();
  ASSERT_EQ(Layer->Count(), 3);
  EXPECT_EQ(Layer->Items(1), abc[1]);
  EXPECT_EQ(undo.Count(), 0);
  ASSERT_EQ(redo.Count(), 1);
  // For the redo list the returned element is an added range, 1 to 1, which redo takes out again.
  EXPECT_EQ(redo.Last().adr1, 1);
  EXPECT_EQ(redo.Last().adr2, 1);
  EXPECT_EQ(redo.Last().OblA, Layer);

  // Redo deletes the element once more and writes a fresh undo record that holds it with its
  // place.
  redo.Verni();
  EXPECT_EQ(redo.Count(), 0);
  EXPECT_EQ(Layer->Count(), 2);
  ASSERT_EQ(undo.Count(), 1);
  ASSERT_EQ(undo.Last().OblOtkat.size(), 1u);
  EXPECT_EQ(undo.Last().OblOtkat[0].Elem, abc[1]);
  EXPECT_EQ(undo.Last().OblOtkat[0].AdrP, 1);

  undo.Get();
  EXPECT_EQ(redo.Count(), 1);
  Layer->Add(El());
  undo.Add(3, 3, Layer);
  EXPECT_EQ(redo.Count(), 0) << "a new operation empties the redo list";
  // Three original elements and the new one; the emptied redo record held none.
  EXPECT_EQ(TTestEl::Alive, 4);
}

TEST_F(TypebufTest, UndoAndRedoOfAnAddedRange) {
  for (int i = 0; i < 8; ++i)
    Layer->Add(El({double(i), 0}));
  TElement* added[3] = {Layer->Items(5), Layer->Items(6), Layer->Items(7)};
  TOtkat& undo = Doc->OblOtkat;
  // Notes that the elements 5 to 7 were added; undo takes them out and hands them to the redo
  // record instead of freeing them.
  undo.Add(5, 7, Layer);
  undo.Get();
  EXPECT_EQ(Layer->Count(), 5);
  ASSERT_EQ(Doc->OblVozwrat.Count(), 1);
  EXPECT_EQ(Doc->OblVozwrat.Last().OblOtkat.size(), 3u);
  Doc->OblVozwrat.Verni();
  ASSERT_EQ(Layer->Count(), 8);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Layer->Items(5 + i), added[i]);
  EXPECT_EQ(undo.Count(), 3) << "each replayed element is its own record";

  // Records dropped from the redo list by a new operation free their
  // elements.
  undo.Get();
  EXPECT_EQ(Layer->Count(), 7);
  ASSERT_EQ(Doc->OblVozwrat.Count(), 1);
  // The element taken out is still alive in the redo record.
  EXPECT_EQ(TTestEl::Alive, 8);
  undo.Open();
  EXPECT_EQ(Doc->OblVozwrat.Count(), 0);
  EXPECT_EQ(TTestEl::Alive, 7);
  undo.SetAdres(-1, -1, nullptr);
}

TEST_F(TypebufTest, ChangeInPlaceAndGroups) {
  auto abc = Abc();
  TOtkat& undo = Doc->OblOtkat;
  undo.Open();
  undo.AddElOblC(Layer, 1, abc[1], true);
  // The place is already saved in this record, so the second call adds nothing.
  undo.AddElOblC(Layer, 1, abc[1], true);
  ASSERT_EQ(undo.Last().OblOtkat.size(), 1u);
  TElement* copy = undo.Last().OblOtkat[0].Elem;
  // The record holds a copy made before the change, while the original stays in the layer.
  EXPECT_NE(copy, abc[1]);
  undo.SetAdres(-1, -1, nullptr);
  undo.Get();
  // Undo swaps the copy with the element in place, so the count does not change, and redo swaps
  // them back.
  EXPECT_EQ(Layer->Items(1), copy);
  EXPECT_EQ(Layer->Count(), 3);
  Doc->OblVozwrat.Verni();
  EXPECT_EQ(Layer->Items(1), abc[1]);
  EXPECT_EQ(Layer->Count(), 3);
  // Empties the undo list, so the records made below have the indices 0 to 2.
  undo.ClearO(&Doc->OblVozwrat, true);

  // Two records of one group, then one unmarked.
  undo.CountOtkat = 3;
  for (int i = 0; i < 3; ++i) {
    Layer->Add(El());
    undo.Add(Layer->Count() - 1, Layer->Count() - 1, Layer);
    if (i < 2) undo.AddCount();
  }
  EXPECT_EQ(undo.Items(0).New, 3);
  EXPECT_EQ(undo.Items(2).New, 0);
  // The last record has no mark and goes alone, from 6 elements to 5. The next call takes both
  // marked ones, down to 3, and clears the counter.
  undo.Get();
  EXPECT_EQ(Layer->Count(), 5);
  EXPECT_EQ(undo.Count(), 2);
  undo.Get();
  EXPECT_EQ(Layer->Count(), 3);
  EXPECT_EQ(undo.Count(), 0);
  EXPECT_EQ(undo.CountOtkat, 0);
}

TEST_F(TypebufTest, TakeBackWithoutRedoAndListErrors) {
  auto abc = Abc();
  TOtkat& undo = Doc->OblOtkat;
  // These three calls work on the last record, so with an empty list they throw.
  EXPECT_THROW(undo.SetAdres(0, 0, Layer), EListError);
  EXPECT_THROW(undo.AddCount(), EListError);
  EXPECT_THROW(undo.DelElOblC(), EListError);
  undo.Delete(5, true); // nothing
  undo.Open();
  Layer->Delete(0);
  undo.SetAdres(-1, -1, Layer);
  // Puts the element back as Get does, but writes no redo record.
  undo.GetOO();
  EXPECT_EQ(Layer->Items(0), abc[0]);
  EXPECT_EQ(Doc->OblVozwrat.Count(), 0);

  // DelElOblC takes the saved copy back at once.
  undo.Open();
  undo.AddElOblC(Layer, 2, abc[2], true);
  undo.DelElOblC();
  // The copy has taken the place and the original is destroyed, so its address may be compared but
  // not used.
  EXPECT_NE(Layer->Items(2), abc[2]);
  EXPECT_TRUE(undo.Last().OblOtkat.empty());
  undo.DelElOblC(); // nothing left
  undo.SetAdres(-1, -1, nullptr);
  EXPECT_EQ(TTestEl::Alive, 3);
}

TEST_F(TypebufTest, SelectionBufferTransforms) {
  struct TMaker : TTestEl {
    void Affin(bool gde, double, double dx, double dy, double, const Pnt&, bool ris) override {
      // Stands in for a real transformation: it adds an element whose low corner is the shift, to
      // the layer its back-link names.
      if (gde && ris && AdresObl) AdresObl->Add(El({dx, dy}));
    }
  };
  struct TCountingFasteners : IFastenerServices2D {
    int numbered = 0, collected = 0;
    void NumerKrepegSloy(TOblBufer*) override { ++numbered; }
    void SoberiKrepegOkn(TOblOkn*) override { ++collected; }
  } fasteners;
  IFastenerServices2D* old = SetFastenerServices2D(&fasteners);
  auto m = std::make_unique<TMaker>();
  // The selection buffer sets no back-link when it takes an element, so the link is set by hand.
  m->AdresObl = Layer;
  Gpr().WydBufer->Add(std::move(m));
  Gpr().IdetAffin = true;
  // Needs IdetAffin set and clears it, so the flag is set again before each transformation below.
  AffinWydOtkat({3, 4}, {0, 0}, true, 0, 1);
  EXPECT_FALSE(Gpr().IdetAffin);
  ASSERT_EQ(Layer->Count(), 1);
  EXPECT_EQ(static_cast<TTestEl*>(Layer->Items(0))->Lo.xp, 3);
  ASSERT_EQ(Doc->OblOtkat.Count(), 1);
  // The new element at index 0 is recorded as the added range, so one undo removes it.
  EXPECT_EQ(Doc->OblOtkat.Last().adr1, 0);
  EXPECT_EQ(fasteners.numbered, 1);
  EXPECT_EQ(fasteners.collected, 1);
  Doc->OblOtkat.Get();
  EXPECT_EQ(Layer->Count(), 0);
  // Undo collects the fasteners again, since the set of elements has changed.
  EXPECT_EQ(fasteners.collected, 2);

  TOblBufer other(4);
  Gpr().IdetAffin = true;
  AffinWyd({1, 1}, {0, 0}, true, 0, 1, true, &other);
  // The selected element links to Layer, yet the result lands in the layer passed to the call.
  EXPECT_EQ(other.Count(), 1);
  EXPECT_EQ(Doc->OblOtkat.Count(), 0) << "nothing recorded";
  Gpr().IdetAffin = true;
  AffinWyd({1, 1}, {0, 0}, true, 0, 1, true, nullptr);
  EXPECT_EQ(Gpr().TablSloev[Gpr().TekSloy]->Count(), 1) << "null means the current layer";
  // The recorder is local and must not stay installed after the test.
  SetFastenerServices2D(old);
}

// ---- markers and found elements ----

TEST_F(TypebufTest, MarkerPicking) {
  Gpr().PixMMX = 4; // one unit is 4 pixels
  TShapeList& m = *Gpr().SpisMarkerov;
  m.AddN({0, 0});
  m.AddN({0.5, 0.5});
  EXPECT_TRUE(m.Find({0.6, 0.2}));
  // Marker 1 wins although marker 2 is nearer, 0.32 units against 0.63, so nearness does not
  // decide. Markers are numbered from 1, and 0 means none.
  EXPECT_EQ(m.nom, 1);
  EXPECT_TRUE(m.Find({0.45, 0.45}));
  EXPECT_EQ(m.nom, 2);
  EXPECT_FALSE(m.Find({3, 3}));
  EXPECT_EQ(m.nom, 0);

  // 5 pixels for the capture; a captured marker leaves the point alone.
  Pnt p{0.9, 0.6};
  m.FindMove(p);
  EXPECT_EQ(p.xp, 0.5);
  EXPECT_TRUE(m.Marker(2).es);
  Pnt q{0.55, 0.45};
  m.FindMove(q);
  EXPECT_EQ(q.xp, 0.55);
  Pnt away{9, 9};
  m.FindMove(away);
  // A point away from all markers releases the captured one.
  EXPECT_FALSE(m.Marker(2).es);
  EXPECT_THROW(m.Marker(3), EListError);
  m.Empty();
}

TEST_F(TypebufTest, MarkersDrawHighlightAndClear) {
  auto abc = Abc();
  Primitiv& found = Gpr().NajdPrm[1];
  found.OblAdres = Layer;
  found.adres = 1;
  // The found record is a block whose sub-element is of kind 1.
  found.npr = 15;
  found.ins = 1;
  Gpr().TochkiPrm[1] = {1, 1};
  Gpr().TochkiPrm[2] = {2, 2};
  TShapeList& m = *Gpr().SpisMarkerov;
  // Makes two markers from TochkiPrm 1 and 2, draws them and highlights the found element.
  m.InitMas(2);
  EXPECT_EQ(found.npr, 1) << "the shared record takes the sub-element kind";
  EXPECT_EQ(m.Count(), 2);
  EXPECT_EQ(Screen.Squares.size(), 2u);
  EXPECT_TRUE(abc[1]->jrk);
  m.Delete(1);
  // Squares are drawn by inversion, so a second drawing in the same place erases the marker and
  // counts as a third call.
  EXPECT_EQ(Screen.Squares.size(), 3u);
  m.Cleer();
  EXPECT_EQ(Screen.Squares.size(), 4u) << "only the marker still shown is erased";
  EXPECT_FALSE(abc[1]->jrk);
  abc[1]->jrk = true;
  m.Cleer();
  EXPECT_TRUE(abc[1]->jrk) << "an empty list un-highlights nothing";
}

TEST_F(TypebufTest, FoundElementLists) {
  auto abc = Abc();
  TOblPrimitiv& list = *Gpr().SpisNajd;
  Primitiv a, b;
  a.OblAdres = Layer;
  a.adres = 1;
  a.npr = 1;
  b = a;
  // Kind and geometry now differ from a, while layer and index are the same.
  b.npr = 3;
  b.L.xl1 = 9;
  list.Add(a);
  Primitiv c = a;
  c.adres = 2;
  list.Insert(0, c);
  // The insertion at the front has moved the match to index 1.
  EXPECT_EQ(list.FindEl(b), 1) << "layer and index decide";
  list.Del(b);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.FindEl(a), -1);

  TOblPrimitiv elems(0);
  Primitiv lod;
  lod.OblAdres = Layer;
  lod.adres = 2;
  elems.AddS(abc[0], lod);
  // AddS writes the index from the record into the element, so 0 becomes 2.
  EXPECT_EQ(abc[0]->adresEl, 2);
  lod.jrk_swet = true;
  elems.AddS(abc[0], lod);
  // With the highlight flag set in the record, the call leaves no element in the list.
  EXPECT_EQ(elems.CountS(), 0);
}

} // namespace
} // namespace orv::test
