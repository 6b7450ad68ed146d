// The line-type and colour dialog and the change of selected or picked
// elements.
#include "LineTypeTestSupport.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"

namespace orv::test {
namespace {

using LineTypeDialogTest = TLineTypeTest;

TEST_F(LineTypeDialogTest, TheChoiceAsTheCommandGetsIt) {
  const TGprDat& g = Gpr();
  TFormTLChange f;
  EXPECT_EQ(f.ItemIndex, 0);
  EXPECT_EQ(f.IndexC, TFormTLChange::csCurrent);
  ASSERT_EQ(f.Items().size(), 10u);
  EXPECT_EQ(f.Items()[9], "Вспомогательная");
  // Item 4 with the layer's colour.
  f.SelectItem(4);
  ASSERT_TRUE(f.ColorButton(TFormTLChange::csLayer));
  TLineTypeParams p = f.Result();
  // The line type is the item index plus one, so item 4 gives type 5. Item 9 is the exception and
  // gives type 0.
  EXPECT_EQ(p.LineTypeNew, 5);
  // A colour of -1 carries no colour value; PoSloyNew 1 tells the command to take the layer's
  // colour instead.
  EXPECT_EQ(p.ColorNew, -1);
  EXPECT_EQ(p.PoSloyNew, 1);
  // The current colour of the type.
  f.ColorButton(TFormTLChange::csCurrent);
  p = f.Result();
  // TablColor is indexed by the line type, 5, and not by the item index, 4.
  EXPECT_EQ(p.ColorNew, static_cast<int32_t>(g.TablColor[5].Color));
  EXPECT_EQ(p.PoSloyNew, 0);
  // The auxiliary type: its colour, by layer, the colour group off.
  f.ColorButton(TFormTLChange::csKeep);
  f.SelectItem(9);
  EXPECT_FALSE(f.ColorGroupEnabled);
  // Choosing the auxiliary type overrides the csKeep button pressed just before.
  EXPECT_EQ(f.IndexC, TFormTLChange::csCurrent);
  EXPECT_EQ(f.SampleColor, g.TablColor[0].Color);
  p = f.Result();
  EXPECT_EQ(p.LineTypeNew, 0);
  EXPECT_EQ(p.ColorNew, static_cast<int32_t>(g.TablColor[0].Color));
  EXPECT_EQ(p.PoSloyNew, 1);
  f.SelectItem(2);
  EXPECT_TRUE(f.ColorGroupEnabled);
  // "Не изменять тип линий": nothing changes.
  f.SetNotEditTl(true);
  EXPECT_FALSE(f.ListEnabled);
  EXPECT_FALSE(f.CurrentButtonEnabled);
  EXPECT_EQ(f.IndexC, TFormTLChange::csKeep);
  p = f.Result();
  // In all three fields -1 means leave as it is, which differs from type 0 and from a PoSloyNew of
  // 0.
  EXPECT_EQ(p.LineTypeNew, -1);
  EXPECT_EQ(p.ColorNew, -1);
  EXPECT_EQ(p.PoSloyNew, -1);
  f.SetNotEditTl(false);
  // Switching the option off starts again at item 0; the item 2 chosen earlier is not restored.
  EXPECT_EQ(f.ItemIndex, 0);
  EXPECT_TRUE(f.ListEnabled);
}

TEST_F(LineTypeDialogTest, ACancelledColourDialogKeepsTheEarlierButton) {
  TFormTLChange f;
  f.ColorButton(TFormTLChange::csLayer);
  // No colour is queued, so the colour dialog acts as cancelled. It has still been asked once, and
  // the button pressed before stays in force.
  EXPECT_FALSE(f.ColorButton(TFormTLChange::csChoose));
  EXPECT_EQ(Colours.Asked, 1);
  EXPECT_EQ(f.IndexC, TFormTLChange::csLayer);
  Colours.Colours = {0x123456};
  EXPECT_TRUE(f.ColorButton(TFormTLChange::csChoose));
  EXPECT_EQ(f.IndexC, TFormTLChange::csChoose);
  EXPECT_EQ(f.SampleColor, 0x123456u);
  const TLineTypeParams p = f.Result();
  EXPECT_EQ(p.ColorNew, 0x123456);
  EXPECT_EQ(p.PoSloyNew, 0);
}

// A command that carries the dialog's choice and stays current (the
// selected-elements command is one shot).
class TLineTypeCarrier : public TcmEditChangeLineType {
public:
  using TcmEditChangeLineType::TcmEditChangeLineType;
};
// The name under which the carrier is registered and then started by the tests.
constexpr const char* LineTypeCarrier = "TcmTestLineTypeCarrier";

TEST_F(LineTypeDialogTest, ShowWritesIntoTheCurrentCommand) {
  RegisterCommand2D<TLineTypeCarrier>(LineTypeCarrier);
  auto* cmd = Start<TcmEditChangeLineType>(LineTypeCarrier);
  ASSERT_NE(cmd, nullptr);
  EXPECT_FALSE(ShowLineTypeDialog()); // no dialog
  SetLineTypeDialog([](TFormTLChange& f) {
    f.SelectItem(2);
    return true;
  });
  EXPECT_TRUE(ShowLineTypeDialog());
  // Item 2 becomes type 3 in the running command, so the dialog needs no reference to the command
  // that asked for it.
  EXPECT_EQ(cmd->LineTypeParams.LineTypeNew, 3);
  SetLineTypeDialog([](TFormTLChange& f) {
    // Item 5 would give type 6. Since the handler returns false, the command must keep type 3 from
    // the call before.
    f.SelectItem(5);
    return false;
  });
  EXPECT_FALSE(ShowLineTypeDialog());
  EXPECT_EQ(cmd->LineTypeParams.LineTypeNew, 3);
  SetLineTypeDialog(nullptr);
}

// Three lines and a text in layer 1 with the carrier command running. Lines a and b and the text
// are selected; c is not, and serves as the control that has to stay unchanged.
class SelectedLineTypeTest : public TLineTypeTest {
protected:
  void SetUp() override {
    TLineTypeTest::SetUp();
    RegisterCommand2D<TLineTypeCarrier>(LineTypeCarrier);
    Cmd = Start<TcmEditChangeLineType>(LineTypeCarrier);
    ASSERT_NE(Cmd, nullptr);
    a = Line(L(1), LIN{0, 0, 10, 0});
    b = Line(L(1), LIN{0, 5, 10, 5});
    c = Line(L(1), LIN{0, 9, 10, 9});
    NewTextEl(L(1), TPColor{0x0000FF, false}, 75, 0, 5, 1, 0, 0, {0, 20}, "Текст");
    text = L(1)->Last();
    // The casts give the braced list one element type; without them a mix of TLin and TElement
    // pointers would not compile. Setting jrk marks the element as selected.
    for (TElement* e : {static_cast<TElement*>(a), static_cast<TElement*>(b), text})
      e->jrk = true;
  }
  TcmEditChangeLineType* Cmd = nullptr;
  TLin *a = nullptr, *b = nullptr, *c = nullptr;
  TElement* text = nullptr;
};

TEST_F(SelectedLineTypeTest, AuxiliaryTypeMovesTheLinesToLayer0AndOneUndoPutsThemBack) {
  const TGprDat& g = Gpr();
  // The fields are the type, the colour and the by-layer flag, here as the dialog returns them for
  // the auxiliary type.
  Cmd->LineTypeParams = {0, static_cast<int32_t>(g.TablColor[0].Color), 1};
  const int32_t undo = UndoCount();
  ChangeLineTypeSelected();
  ASSERT_EQ(L(0)->Count(), 2);
  // The unselected line c stays, and so does the text: it is selected, but a text does not move to
  // layer 0.
  ASSERT_EQ(L(1)->Count(), 2);
  EXPECT_EQ(L(1)->Items(0), c);
  EXPECT_EQ(L(1)->Items(1), text);
  for (int32_t i = 0; i < 2; ++i) {
    const auto* l = static_cast<TLin*>(L(0)->Items(i));
    EXPECT_EQ(l->tipl, 0);
    EXPECT_EQ(l->ColorEl.Color, g.TablColor[0].Color);
  }
  ExpectSeg(static_cast<TLin*>(L(0)->Items(0))->Tli, 0, 0, 10, 0);
  ExpectSeg(static_cast<TLin*>(L(0)->Items(1))->Tli, 0, 5, 10, 5);
  EXPECT_FALSE(text->jrk);
  EXPECT_TRUE(Cmd->CmdFinish);
  // Two lines leave one layer and enter another, yet the user gets a single undo step.
  EXPECT_EQ(UndoCount(), undo + 1);

  GetTekOtkat()->Get();
  EXPECT_EQ(L(0)->Count(), 0);
  ASSERT_EQ(L(1)->Count(), 4);
  // The lines return to positions 0 and 1, ahead of c, so the order in the layer is restored as
  // well as the contents.
  ExpectSeg(static_cast<TLin*>(L(1)->Items(0))->Tli, 0, 0, 10, 0);
  ExpectSeg(static_cast<TLin*>(L(1)->Items(1))->Tli, 0, 5, 10, 5);
  EXPECT_EQ(L(1)->Items(2), c);
  EXPECT_EQ(static_cast<TLin*>(L(1)->Items(0))->tipl, 1);
}

TEST_F(SelectedLineTypeTest, ARealTypeChangesInPlaceAsOneUndoStep) {
  Cmd->LineTypeParams = {3, 0x00AA00, 0};
  const int32_t undo = UndoCount();
  ChangeLineTypeSelected();
  // Checked through the old pointers: for a type other than 0 the lines stay the same objects in
  // the same layer.
  EXPECT_EQ(a->tipl, 3);
  EXPECT_EQ(b->tipl, 3);
  EXPECT_EQ(a->ColorEl.Color, 0x00AA00u);
  EXPECT_EQ(c->tipl, 1);
  // A text takes only the type of its height.
  EXPECT_EQ(text->ColorEl.Color, 0x0000FFu);
  EXPECT_EQ(UndoCount(), undo + 1);
  GetTekOtkat()->Get();
  ASSERT_EQ(L(1)->Count(), 4);
  // After the undo the lines are fetched from the layer again and not through a and b, as the undo
  // may put other objects in their place.
  EXPECT_EQ(static_cast<TLin*>(L(1)->Items(0))->tipl, 1);
  EXPECT_EQ(static_cast<TLin*>(L(1)->Items(1))->tipl, 1);
  EXPECT_EQ(L(1)->Items(0)->ColorEl.Color, 0x0000FFu);
}

TEST_F(SelectedLineTypeTest, StructuresTakeOnlyColours) {
  L(1)->Color = 0x445566;
  TRazmer* R = NewRazmer(L(1));
  TLin* member = Line(R->Structur.get(), LIN{0, 0, 5, 5}, 2);
  Gpr().TekStructur = nullptr;
  R->jrk = true;
  // With a line type given, the dimension is left alone altogether: its member keeps both type 2
  // and its colour.
  Cmd->LineTypeParams = {3, 0x00AA00, 0};
  ChangeLineTypeSelected();
  EXPECT_EQ(member->tipl, 2);
  EXPECT_EQ(member->ColorEl.Color, 0x0000FFu);
  // "Не изменять тип линий" with the layer's colour.
  R->jrk = true;
  // The first run set this flag, so it is cleared before the command's change is run a second
  // time.
  Cmd->CmdFinish = false;
  Cmd->LineTypeParams = {-1, -1, 1};
  ChangeLineTypeSelected();
  EXPECT_EQ(member->tipl, 2);
  // With the type at -1 the colour does reach into the structure. The value is that of layer 1,
  // set at the start of the test, and the element is now marked as coloured by layer.
  EXPECT_EQ(member->ColorEl.Color, 0x445566u);
  EXPECT_TRUE(member->ColorEl.PoSloy);
}

TEST_F(SelectedLineTypeTest, TheFrameIsSkippedAndBlocksAreGoneThrough) {
  TBlock* frame = NewBlock(L(1), "$$$Ramka", true);
  TLin* inFrame = Line(frame->Structur.get(), LIN{0, 0, 100, 0});
  TBlock* block = NewBlock(L(1), "Деталь", false);
  TLin* inBlock = Line(block->Structur.get(), LIN{0, 0, 1, 1});
  Gpr().TekStructur = nullptr;
  // The inner lines are marked as well as their blocks, so the different outcome comes from the
  // frame's name and not from the selection.
  inFrame->jrk = inBlock->jrk = true;
  frame->jrk = block->jrk = true;
  Cmd->LineTypeParams = {2, 0x00AA00, 0};
  ChangeLineTypeSelected();
  EXPECT_EQ(inFrame->tipl, 1);
  EXPECT_EQ(inBlock->tipl, 2);
  EXPECT_FALSE(block->jrk);
}

TEST_F(SelectedLineTypeTest, TheSelectedElementsCommandAsksOnceAndReturnsToTheDefaultCommand) {
  struct TCase {
    bool Ok;
    int32_t Type;
  };
  // The cancelled case has to come first: it expects line a to have type 1 still, and the
  // confirmed case turns it into 3.
  for (const TCase t : {TCase{false, 1}, TCase{true, 3}}) {
    int32_t asked = 0;
    SetLineTypeDialog([&](TFormTLChange& f) {
      ++asked;
      f.SelectItem(2);
      return t.Ok;
    });
    // The selection is made anew in each round, because a finished change clears it.
    a->jrk = true;
    StartCommand(cmEditChangeLineTypeSelected);
    EXPECT_EQ(asked, 1) << t.Ok;
    EXPECT_EQ(CurrentCommandClass(), cmDefault) << t.Ok;
    EXPECT_EQ(a->tipl, t.Type) << t.Ok;
    EXPECT_EQ(c->tipl, 1) << t.Ok;
  }
  SetLineTypeDialog(nullptr);
}

class TracingTest : public TLineTypeTest {
protected:
  void SetUp() override {
    TLineTypeTest::SetUp();
    // A construction line along y = 0 from -50 to 50, crossed at x = -10, 20 and 40 by the three
    // lines of layer 1. The crossings bound the pieces a pick can give.
    Line(L(0), LIN{-50, 0, 50, 0}, 0);
    for (const double x : {-10.0, 20.0, 40.0})
      Line(L(1), LIN{x, -5, x, 5});
    Cmd = Start<TcmStrVspomPostr>(cmStrVspomPostr);
    ASSERT_NE(Cmd, nullptr);
    Cmd->SubCommand = 6;
    // The choice is written straight into the command, so these tests run without the line-type
    // dialog.
    Cmd->LineTypeParams = {1, 0x00AA00, 0};
  }
  TcmStrVspomPostr* Cmd = nullptr;
};

TEST_F(TracingTest, APickedConstructionLineGivesThePieceBetweenItsCrossings) {
  // The pick at x = 5 lies between the crossings at -10 and 20, so the piece runs from -10 to 20.
  // It is added to the three lines of layer 1.
  Pass(5, 0.1, true);
  ASSERT_EQ(L(1)->Count(), 4);
  const auto* piece = static_cast<TLin*>(L(1)->Last());
  ExpectSeg(piece->Tli, -10, 0, 20, 0);
  EXPECT_EQ(piece->tipl, 1);
  EXPECT_EQ(piece->ColorEl.Color, 0x00AA00u);
  // Tracing copies a piece; the construction line itself is neither cut nor removed.
  ASSERT_EQ(L(0)->Count(), 1);
  ExpectSeg(static_cast<TLin*>(L(0)->Items(0))->Tli, -50, 0, 50, 0);
}

TEST_F(TracingTest, CancellingUndoesEveryPickOfTheRun) {
  const int32_t undo = UndoCount();
  Pass(5, 0.1, true);
  // The pick at x = 30 falls between 20 and 40 and gives the second piece.
  Pass(30, -0.1, true);
  ASSERT_EQ(L(1)->Count(), 5);
  ExpectSeg(static_cast<TLin*>(L(1)->Last())->Tli, 20, 0, 40, 0);
  Key(VK_ESCAPE2D);
  EXPECT_EQ(L(1)->Count(), 3);
  EXPECT_EQ(L(0)->Count(), 1);
  // No undo step may be left behind either, or the next undo would find a step with nothing to
  // take back.
  EXPECT_EQ(UndoCount(), undo);
}

TEST_F(TracingTest, FinishingKeepsTheRunAsOneUndoStep) {
  const int32_t undo = UndoCount();
  Pass(5, 0.1, true);
  Pass(30, -0.1, true);
  // Ends the run the regular way, by the flag and the next command step, in contrast to the Escape
  // key above.
  Cmd->CmdFinish = true;
  ProcessCommandStep(0);
  ASSERT_EQ(L(1)->Count(), 5);
  GetTekOtkat()->Get();
  // One undo takes back both pieces, from five lines to three.
  EXPECT_EQ(L(1)->Count(), 3);
  EXPECT_EQ(UndoCount(), undo);
}

} // namespace
} // namespace orv::test
