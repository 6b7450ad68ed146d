/*
 * Drives selection in a 2D drawing window by mouse events, command steps and direct tool calls,
 * then reads the result from the jrk flag of the elements, the buffer Gpr().WydBufer and, for the
 * edit pick, the grips in SpisMarkerov. A click is simulated by writing Point and Click into
 * CommandState2D() and then running the step, so both have to be set again before each one.
 * Highlighting and the buffer are separate states: where a test sets the highlight by hand through
 * Zaswet, it calls CollectSelection before it reads the buffer.
 */
#include <gtest/gtest.h>

#include "Child2DTestSupport.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Furniture.h"
#include "draw2d/Typebuf.Structures.h"

namespace orv::test {
namespace {

class Select2D : public TChild2DTest {
protected:
  // A drag selection of the window from a to b in drawing units.
  void Drag(const Pnt& a, const Pnt& b, TShiftState2D extra = 0) {
    const TPixel2D pa = Pixel(a.xp, a.yp), pb = Pixel(b.xp, b.yp);
    Window->PaintBoxMouseMove(0, pa.X, pa.Y);
    Window->PaintBoxMouseDown(TChild2D::mbLeft, ssLeft2D | extra, pa.X, pa.Y);
    // The one-pixel move with the button held starts the drag next to a, before the jump to b.
    Window->PaintBoxMouseMove(ssLeft2D | extra, pa.X + 1, pa.Y + 1);
    Window->PaintBoxMouseMove(ssLeft2D | extra, pb.X, pb.Y);
    Window->PaintBoxMouseUp(TChild2D::mbLeft, extra, pb.X, pb.Y);
  }
  std::vector<bool> Highlights() {
    std::vector<bool> out;
    for (int32_t i = 0; i < Layer()->Count(); ++i)
      out.push_back(Layer()->Items(i)->jrk);
    return out;
  }
};

// The first two circles reach from 1 to 9 and from -1 to 11, so only the smaller fits into the
// window 0 to 10. The first line starts inside and leaves; the second stays outside. Dragged from
// the lower corner up, the window takes what it encloses (1 element); dragged back from the upper
// corner, it also takes what it crosses (3).
TEST_F(Select2D, WindowDirectionChoosesEnclosedOrCrossing) {
  // At 40 pixels a unit the press on a corner picks nothing.
  Window->ParamCanvas().KFoknoF = 10;
  Window->ParamCanvas().LoadParamCanvas();
  AddCircle(5, 5, 4);
  AddCircle(5, 5, 6);
  AddLine(8, 2, 30, 2);
  AddLine(20, 0, 30, 10);
  Drag({0, 0}, {10, 10});
  EXPECT_EQ(Highlights(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(Gpr().WydBufer->Count(), 1);
  // Flags and buffer are both emptied, so the count of 3 below comes from the second drag alone.
  UnhighlightAll();
  ClearSelectionBuffer();
  Drag({10, 10}, {0, 0});
  EXPECT_EQ(Highlights(), (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(Gpr().WydBufer->Count(), 3);
  // Shift with the drag deselects.
  Drag({10, 10}, {0, 0}, ssShift2D);
  EXPECT_EQ(Highlights(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(Select2D, NeverHiddenTitleBlocksOrGrooveLines) {
  AddLine(1, 1, 2, 2);
  AddLine(1, 3, 2, 4);
  Layer()->Items(1)->TmpNotWidim = true;
  AddLine(1, 5, 2, 6);
  Layer()->Items(2)->Paz = true;
  TStamp* stamp = NewStamp(Layer(), TStampFormat{4, 1, 1, false});
  ASSERT_NE(stamp, nullptr);
  // The inner line keeps the stamp from being passed over merely because it is empty.
  NewLin(stamp->InnerLayer(), TPColor{}, 1, 0, 0, 0, LIN{1, 1, 2, 1});
  // Values 1 and 3 of the third argument run over the same elements without clearing between them,
  // so a wrong pick by either would show in the flags.
  SelectInWindow({0, 0}, {50, 50}, 1, true);
  SelectInWindow({0, 0}, {50, 50}, 3, true);
  EXPECT_EQ(Highlights(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(Select2D, ReleasingOnTheStartSelectsNothing) {
  AddCircle(5, 5, 1);
  TSelect& s = SelectTool();
  s.SetSelectType(stSelectRect);
  // Step, Click and Point are written by hand because Select is called directly here, without the
  // command loop. Step 1 takes the first corner and step 2 the second.
  CommandState2D().Step = 1;
  CommandState2D().Click = true;
  CommandState2D().Point = {5, 5};
  s.Select(1);
  CommandState2D().Step = 2;
  CommandState2D().Click = true;
  // The corners differ by 0.05 on each axis, which still counts as the start point.
  CommandState2D().Point = {5.05, 5.05};
  // Read before the second click: the global EpsRawn must have the same value after the selection
  // ends.
  const double eps = Gpr().EpsRawn;
  s.Select(1);
  EXPECT_EQ(Highlights(), (std::vector<bool>{false}));
  EXPECT_EQ(Gpr().EpsRawn, eps);
  EXPECT_FALSE(Gpr().VseVokne);
}

TEST_F(Select2D, CommandWindowStoresOrderedCorners) {
  SetPickCallback(CommandWindowPick, 4);
  EXPECT_EQ(CommandState2D().Prompt, "Укажите начало диагонали окна");
  TCommandState2D& s = CommandState2D();
  s.Point = {5, 3};
  s.Click = true;
  ProcessCommandStep(1);
  EXPECT_EQ(s.Step, 2);
  EXPECT_EQ(s.Prompt, "Укажите конец диагонали окна");
  // Too small: the error, and the pick goes on.
  s.Point = {5.005, 7};
  s.Click = true;
  ProcessCommandStep(1);
  EXPECT_TRUE(s.ErrorState);
  EXPECT_EQ(s.PickState, 4);
  // Paired with the kept corner (5, 3), this gives the smaller coordinates (1, 3) in TochkiPrm[1]
  // and the larger (5, 7) in TochkiPrm[2], whichever way the diagonal was drawn.
  s.Point = {1, 7};
  s.Click = true;
  ProcessCommandStep(1);
  EXPECT_EQ(s.PickState, 0);
  EXPECT_DOUBLE_EQ(Gpr().TochkiPrm[1].xp, 1);
  EXPECT_DOUBLE_EQ(Gpr().TochkiPrm[1].yp, 3);
  EXPECT_DOUBLE_EQ(Gpr().TochkiPrm[2].xp, 5);
  EXPECT_DOUBLE_EQ(Gpr().TochkiPrm[2].yp, 7);
}

TEST_F(Select2D, EditPickGivesTheGripsOfItsKind) {
  AddCircle(0, 0, 5);
  SetPickCallback(EditElemPick, 5);
  EXPECT_EQ(CommandState2D().Prompt, "Укажите элемент для редактирования");
  // The pick is 0.1 outside the radius of 5 and still hits the circle.
  CommandState2D().Point = {5.1, 0};
  CommandState2D().Click = true;
  ProcessCommandStep(1);
  // This pointer is read again after the later picks, so the list has to stay the same object and
  // only change its content.
  TShapeList* grips = Gpr().SpisMarkerov;
  ASSERT_EQ(grips->Count(), 5);
  const Pnt want[] = {{0, 0}, {5, 0}, {0, 5}, {-5, 0}, {0, -5}};
  // The order of the grips is fixed: centre, then right, top, left and bottom. Point counts from
  // 1, the array from 0.
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(grips->Point(i + 1).xp, want[i].xp, 1e-12) << i;
    EXPECT_NEAR(grips->Point(i + 1).yp, want[i].yp, 1e-12) << i;
  }
  EXPECT_TRUE(Layer()->Items(0)->jrk);
  EXPECT_EQ(CommandState2D().PickState, 0);

  // A line gives its two ends; far from everything nothing changes.
  AddLine(20, 20, 30, 20);
  // A successful pick sets PickState back to 0, so the callback is installed again for each new
  // pick.
  SetPickCallback(EditElemPick, 5);
  CommandState2D().Point = {25, 20.2};
  CommandState2D().Click = true;
  ProcessCommandStep(1);
  ASSERT_EQ(grips->Count(), 2);
  EXPECT_DOUBLE_EQ(grips->Point(2).xp, 30);
  SetPickCallback(EditElemPick, 5);
  CommandState2D().Point = {200, 200};
  CommandState2D().Click = true;
  ProcessCommandStep(1);
  EXPECT_EQ(grips->Count(), 2);
}

TEST_F(Select2D, MoveSelectionToLayerIsOneUndoStep) {
  AddLine(0, 0, 1, 1);
  AddLine(0, 2, 1, 3);
  TOblBufer* target = Window->OknObl()->TekView()->AddNS(255, "T");
  (void)target;
  Window->OknObl()->SetTekwid(1);
  Layer()->Zaswet(0, true);
  CollectSelection();
  const int32_t records = Window->GetUndo()->Count();
  // The index is refused before an undo record is written, which the unchanged record count
  // proves.
  EXPECT_THROW(MoveSelectionToLayer(256), ERangeError);
  EXPECT_EQ(Window->GetUndo()->Count(), records);
  // AddNS put the new layer at the end, so the last index is the target.
  const int32_t index = Window->OknObl()->TekView()->Count() - 1;
  MoveSelectionToLayer(index);
  TOblBufer* moved = Window->OknObl()->TekView()->Items(index);
  EXPECT_EQ(moved->Count(), 1);
  EXPECT_EQ(Layer()->Count(), 1);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  // A single Get has to reverse both halves of the move, taking the element out of the target and
  // putting it back into its source.
  Window->GetUndo()->Get();
  EXPECT_EQ(moved->Count(), 0);
  EXPECT_EQ(Layer()->Count(), 2);
}

TEST_F(Select2D, SelectedPanelsDropFastenersPairedWithUnselectedOnes) {
  // Two panels joined by the fastener numbered 5, one half on each.
  auto panel = [&](int32_t number) {
    auto b = std::make_unique<TBlockM>(3, TPColor{0x00AA00, false});
    b->X = 100;
    b->Y = 100;
    b->Z = 16;
    b->NomerPanel = number;
    b->ParamM.AddNew("ДСП", "", 1, 0, 16);
    b->NewKonturRect(0, 1);
    // The number 5 is the same on both panels, and this is what makes the two halves a pair.
    b->OblKrepPanel.Add(std::make_unique<TKrepeg>(5, 1));
    // The layer owns the panel after the move; the raw pointer is usable as long as the layer
    // holds it.
    return static_cast<TBlockM*>(Layer()->Add(std::move(b)));
  };
  TBlockM* a = panel(1);
  panel(2);
  // Looks into the buffer anew on each call, since CollectSelection refills it and an earlier
  // pointer would go stale. Gives null for an empty buffer or another element type.
  auto copyOfA = [] {
    TElement* e = Gpr().WydBufer->Count() > 0 ? Gpr().WydBufer->Items(0) : nullptr;
    return dynamic_cast<TBlockM*>(e);
  };
  Layer()->Zaswet(0, true);
  CollectSelection();
  ASSERT_NE(copyOfA(), nullptr);
  // The fastener is dropped from the copy in the buffer only; the panel in the drawing keeps its
  // own.
  EXPECT_EQ(copyOfA()->OblKrepPanel.Count(), 0);
  EXPECT_EQ(a->OblKrepPanel.Count(), 1);
  // Both selected: the pair stays whole.
  Layer()->Zaswet(1, true);
  CollectSelection();
  ASSERT_EQ(Gpr().WydBufer->Count(), 2);
  EXPECT_EQ(copyOfA()->OblKrepPanel.Count(), 1);
}

TEST_F(Select2D, DeletingKeepsTheFrameAndDropsEmptiedBlocks) {
  TBlock* frame = NewBlock(Layer(), "$$$Ramka", false);
  NewLin(frame->InnerLayer(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 1, 0});
  TBlock* block = NewBlock(Layer(), "B", false);
  NewLin(block->InnerLayer(), TPColor{}, 1, 0, 0, 0, LIN{0, 1, 1, 1});
  AddLine(5, 5, 6, 6);
  frame->InnerLayer()->Items(0)->jrk = true;
  block->InnerLayer()->Items(0)->jrk = true;
  Layer()->Items(2)->jrk = true;
  DeleteSelectedElements(Layer());
  // Frame and block both lose their only inner line, but just the block goes with it. The pointer
  // frame is therefore still usable below, while block is not.
  ASSERT_EQ(Layer()->Count(), 1);
  EXPECT_TRUE(IsRamka(Layer()->Items(0)));
  EXPECT_EQ(frame->InnerLayer()->Count(), 0);
}

TEST_F(Select2D, SelectAllAsAPickTypeTakesOnlyHatchings) {
  AddLine(0, 0, 1, 1);
  TStrih* hatch = NewStrih(Layer(), TPColor{}, 1, 3, 45);
  ASSERT_NE(hatch, nullptr);
  NewLin(hatch->InnerLayer(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 1, 0});
  TSelect& s = SelectTool();
  s.SetSelectType(stAll);
  s.Select(1);
  EXPECT_FALSE(Layer()->Items(0)->jrk);
  EXPECT_TRUE(Layer()->Items(1)->jrk);
  // The pick type falls back to single elements once the selection is done.
  EXPECT_EQ(s.SelectType(), stElement);
  // The window's select-all item takes everything.
  UnhighlightAll();
  Window->CommandSelect(stAll);
  EXPECT_TRUE(Layer()->Items(0)->jrk);
  EXPECT_TRUE(Layer()->Items(1)->jrk);
}

TEST_F(Select2D, SinglePickFarFromEverythingChangesNothing) {
  AddLine(0, 0, 10, 0);
  Window->CommandSelect(stElement);
  // Set after CommandSelect on both tries, so that starting the command cannot overwrite it.
  CurrentCommand().SubCommand = 3;
  CommandState2D().Point = {5, 20};
  CommandState2D().Click = true;
  ProcessCommandStep(1);
  EXPECT_FALSE(Layer()->Items(0)->jrk);
  Window->CommandSelect(stElement);
  CurrentCommand().SubCommand = 3;
  // 0.5 from the line is a hit, while 20 above was a miss.
  CommandState2D().Point = {5, 0.5};
  CommandState2D().Click = true;
  ProcessCommandStep(1);
  EXPECT_TRUE(Layer()->Items(0)->jrk);
  EXPECT_EQ(Gpr().WydBufer->Count(), 1);
}

} // namespace
} // namespace orv::test
