/*
 * Drives a TChild2D window the way a user would, by mouse, keys, popup items and file commands,
 * and checks what becomes of the view, the drawing and the undo list. Input ends up in
 * CommandState2D().Point and in the view fields of Gpr(), which the window keeps in step with its
 * own ParamCanvas(). The site, dialogs and clipboard are test doubles: answers are set before the
 * call, and requests are read back from their records afterwards. Much of this state is global, so
 * a test sets the fields it depends on before it acts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "Child2DTestSupport.h"
#include "base/OrvParams.Paths.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Screen2D.h"
#include "platform/FileUtils.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

class Child2DWindow : public TChild2DTest {
protected:
  // Clears the folder first: files left by an earlier run would upset the checks for an empty
  // folder and for existing files.
  fs::path TempDir(const std::string& name) {
    fs::path dir = fs::path(ORV_TEST_OUTPUT_DIR) / "child2d" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
  }
};

TEST_F(Child2DWindow, WindowsAreNumberedAndCaptioned) {
  // The number runs on from window to window, so the test starts from the last one given out and
  // not from 1.
  const int32_t n = TChild2D::LastWindowNumber();
  EXPECT_EQ(Window->Name(), "Window2D_" + std::to_string(n));
  EXPECT_EQ(Site.Caption(), "Чертеж" + std::to_string(n));
  TTestChildSite second;
  TChild2D other(&second, &Box);
  EXPECT_EQ(other.Name(), "Window2D_" + std::to_string(n + 1));
  EXPECT_EQ(second.Caption(), "Чертеж" + std::to_string(n + 1));
}

TEST_F(Child2DWindow, AutosaveNamesAndWritesOnlyWhenNeeded) {
  const fs::path dir = TempDir("autosave");
  Params().Paths().TEMP.SetPath(dir.string() + "/");
  const std::string folder = Params().Paths().AutoSavePath();
  // An extension already there is kept in its own case, a missing one is added as ".ldw", and the
  // characters ", | and : become underscores. The window number keeps two windows with the same
  // caption apart.
  EXPECT_EQ(AutoSaveFileName(folder, 2, "план.LDW"), folder + "AutoSave2_план.LDW");
  EXPECT_EQ(AutoSaveFileName(folder, 2, "a\"b|c"), folder + "AutoSave2_a_b_c.ldw");
  EXPECT_EQ(AutoSaveFileName(folder, 2, "x:y"), folder + "AutoSave2_x_y.ldw");

  Site.FUID = 2;
  Site.SetCaption("план.LDW");
  AddLine(0, 0, 10, 10);
  // Without the flag MakeAutosave must not write at all, even though the drawing has an element.
  Window->SetNeedAutoSave(false);
  Window->MakeAutosave();
  EXPECT_TRUE(fs::is_empty(dir));

  Window->SetNeedAutoSave(true);
  Window->MakeAutosave();
  const std::string first = folder + "AutoSave2_план.LDW";
  EXPECT_TRUE(FileExists(first));
  EXPECT_FALSE(Window->NeedAutoSave());
  EXPECT_EQ(Window->AutoSaveFile(), first);

  // A renamed window writes its new file before the old one goes; when
  // the new one cannot be written the old one stays.
  Site.SetCaption("a\"b|c");
  // A folder under the target's name makes the write fail.
  fs::create_directories(folder + "AutoSave2_a_b_c.ldw");
  Window->SetNeedAutoSave(true);
  EXPECT_ANY_THROW(Window->MakeAutosave());
  EXPECT_TRUE(FileExists(first));
  fs::remove_all(folder + "AutoSave2_a_b_c.ldw");
  // The flag isn't set again here: it has to survive the failed attempt, or this second call would
  // write nothing.
  Window->MakeAutosave();
  EXPECT_TRUE(FileExists(folder + "AutoSave2_a_b_c.ldw"));
  EXPECT_FALSE(FileExists(first));
}

TEST_F(Child2DWindow, ZoomStepKeepsThePointOnItsPixel) {
  TGprDat& g = Gpr();
  g.KFokno = 2;
  g.Xokno = 0;
  g.Yokno = 0;
  g.KfZoom = 1.4;
  CommandState2D().Point = {10, 7};
  const TPixel2D before = Pixel(10, 7);
  Window->ZoomStep(true);
  // 2 * 1.4 = 2.8. The point lay 10 * 2 = 20 from the left edge, which is now 20 / 2.8 = 7.142857
  // units, so the origin moves to 10 - 7.142857 = 2.857143.
  EXPECT_NEAR(g.KFokno, 2.8, 1e-12);
  EXPECT_NEAR(g.Xokno, 2.857143, 1e-6);
  EXPECT_EQ(Pixel(10, 7), before);
  EXPECT_NEAR(Window->ParamCanvas().KFoknoF, 2.8, 1e-12);

  // A step in would give 70000 * 1.4 = 98000. It is refused as a whole: the origin must not move
  // either, or the view would jump without zooming.
  g.KFokno = 70000;
  g.TekMstb = 1;
  g.Xokno = 1;
  Window->ZoomStep(true);
  EXPECT_EQ(g.KFokno, 70000);
  EXPECT_EQ(g.Xokno, 1);
  // Out from the same zoom is taken.
  Window->ZoomStep(false);
  // 70000 / 1.4 = 50000.
  EXPECT_NEAR(g.KFokno, 50000, 1e-6);
}

TEST_F(Child2DWindow, ScaleChangeAsksAboutTextsOnlyWhenThereAreAny) {
  AddLine(0, 0, 10, 10);
  Window->MstbChange(2);
  EXPECT_TRUE(Dialogs.Shown.empty());
  EXPECT_DOUBLE_EQ(Gpr().TekMstb, 2);
  EXPECT_TRUE(Window->OknObl()->GetEditOkn());

  // The same scale within the tolerance asks nothing and changes nothing.
  Window->OknObl()->SetEditOkn(false);
  Window->MstbChange(2.0005);
  EXPECT_DOUBLE_EQ(Gpr().TekMstb, 2);
  EXPECT_FALSE(Window->OknObl()->GetEditOkn());

  ASSERT_TRUE(NewTextEl(Layer(), TPColor{}, 90, 0, 5, 1, 0, 0, Pnt{1, 1}, "AB"));
  // The answer is queued before the call, because the question is asked inside MstbChange.
  Dialogs.Answers = {mrYes};
  Window->MstbChange(4);
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Dialogs.Shown[0], "Масштабировать высоту текста?");
  EXPECT_TRUE(RescaleTextHeight2D());
  EXPECT_DOUBLE_EQ(Gpr().TekMstb, 4);
}

TEST_F(Child2DWindow, GridSnapCountsFromTheLocalOrigin) {
  Params().Drawing().GridStep = 10;
  Params().Drawing().SetShowGrig(true);
  // Snapping in force would take precedence over the grid, so it is switched off.
  Params().Drawing().AutoBinding().AutoBindingEnabled = false;
  Window->SetTekCursor(3);
  Gpr().Xsk = 3;
  Gpr().Ysk = 0;
  // The nodes are 3 + 10k. Halves go to the even k: 18 is 1.5 steps from the origin and goes to k
  // = 2, or 23, while 28 is 2.5 steps away and goes to 23 as well. In the same way -2 is -0.5
  // steps and gives 3, but -3 is -0.6 steps and gives -7.
  struct {
    double x, want;
  } cases[] = {{14, 13}, {18, 23}, {28, 23}, {3, 3}, {-2, 3}, {-3, -7}};
  for (const auto& c : cases) {
    Window->gdwmrk({c.x, 4}, false);
    EXPECT_DOUBLE_EQ(CommandState2D().Point.xp, c.want) << c.x;
    EXPECT_DOUBLE_EQ(CommandState2D().Point.yp, 0) << c.x;
  }
  // The last case left the point at -7, and -7 - 3 = -10.
  EXPECT_DOUBLE_EQ(Site.PosX, -10); // relative to the local origin
  // Another cursor kind, or snapping in force, leaves the point alone.
  Window->SetTekCursor(1);
  Window->gdwmrk({14, 4}, false);
  EXPECT_DOUBLE_EQ(CommandState2D().Point.xp, 14);
}

TEST_F(Child2DWindow, RightDragPansBeyondFifteenPixels) {
  TGprDat& g = Gpr();
  // The window's own view is set first and then loaded, so that the window and the globals start
  // the drag from the same origin.
  Window->ParamCanvas().XoknoF = 0;
  Window->ParamCanvas().YoknoF = 0;
  Window->ParamCanvas().KFoknoF = 1;
  Window->ParamCanvas().LoadParamCanvas();
  Window->PaintBoxMouseDown(TChild2D::mbRight, ssRight2D, 100, 100);
  Window->PaintBoxMouseMove(ssRight2D, 140, 80);
  EXPECT_TRUE(Window->ScreenMove());
  EXPECT_EQ(Window->TekCursor(), 5);
  Window->PaintBoxMouseUp(TChild2D::mbRight, 0, 140, 80);
  EXPECT_FALSE(Window->ScreenMove());
  // The drag is 40 pixels right and 20 up. At 4 pixels a unit the drawing follows by 10 and 5
  // units, so the origin goes the opposite way, to (-10, -5).
  EXPECT_NEAR(g.Xokno, -10, 1e-9);
  EXPECT_NEAR(g.Yokno, -5, 1e-9);
  EXPECT_NEAR(Window->ParamCanvas().XoknoF, -10, 1e-9);
  EXPECT_EQ(Window->TekCursor(), 1);

  // Exactly 15 pixels is still a click: the context menu opens.
  Site.Calls.clear();
  Window->PaintBoxMouseDown(TChild2D::mbRight, ssRight2D, 100, 100);
  // Both axes are off by exactly 15, about 21 pixels along the diagonal, so the limit applies to
  // each axis and not to the distance.
  Window->PaintBoxMouseMove(ssRight2D, 115, 85);
  EXPECT_FALSE(Window->ScreenMove());
  Window->PaintBoxMouseUp(TChild2D::mbRight, 0, 115, 85);
  EXPECT_TRUE(Site.Called("PopupAt 115 85"));
  EXPECT_NEAR(g.Xokno, -10, 1e-9);
}

TEST_F(Child2DWindow, KeypadPlusWithCtrlZoomsMainPlusDoesNot) {
  TGprDat& g = Gpr();
  g.KfZoom = 1.4;
  const double k = g.KFokno;
  // KeyDown takes the key by reference and sets it to 0 once it has used it, so the key is
  // assigned anew before the calls below.
  int32_t key = VK_OEM_PLUS2D;
  Window->KeyDown(key, ssCtrl2D);
  EXPECT_EQ(g.KFokno, k);
  key = VK_ADD2D;
  // Shift together with Ctrl must not zoom either: the modifier has to be Ctrl alone.
  Window->KeyDown(key, ssShift2D | ssCtrl2D);
  EXPECT_EQ(g.KFokno, k);
  key = VK_ADD2D;
  Window->KeyDown(key, ssCtrl2D);
  EXPECT_NEAR(g.KFokno, k * 1.4, 1e-12);
  EXPECT_EQ(key, 0);
  key = VK_SUBTRACT2D;
  Window->KeyDown(key, ssCtrl2D);
  EXPECT_NEAR(g.KFokno, k, 1e-12);
  // Alt with an arrow does nothing.
  CommandState2D().Point = {5, 5};
  Params().Drawing().CurrentStep = 1;
  key = VK_LEFT2D;
  Window->KeyDown(key, ssAlt2D);
  EXPECT_DOUBLE_EQ(CommandState2D().Point.xp, 5);
  key = VK_LEFT2D;
  Window->KeyDown(key, 0);
  EXPECT_DOUBLE_EQ(CommandState2D().Point.xp, 4);
}

TEST_F(Child2DWindow, DeleteOpensAnUndoRecordOnlyForASelection) {
  AddLine(0, 0, 10, 0);
  AddLine(0, 5, 10, 5);
  TOtkat* undo = Window->GetUndo();
  const int32_t records = undo->Count();
  int32_t key = VK_DELETE2D;
  Window->KeyDown(key, 0);
  // Delete with nothing selected must not leave an empty undo record, which would cost the user an
  // undo step without effect.
  EXPECT_EQ(undo->Count(), records);
  EXPECT_EQ(Layer()->Count(), 2);

  Layer()->Zaswet(0, true);
  ASSERT_TRUE(Layer()->Items(0)->jrk);
  // Highlighting alone isn't enough here: CollectSelection gathers the highlighted elements into
  // WydBufer, whose count is checked before the key is sent.
  CollectSelection();
  ASSERT_EQ(Gpr().WydBufer->Count(), 1);
  key = VK_DELETE2D;
  Window->KeyDown(key, 0);
  EXPECT_EQ(undo->Count(), records + 1);
  EXPECT_FALSE(undo->es);
  EXPECT_EQ(Layer()->Count(), 1);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  undo->Get();
  EXPECT_EQ(Layer()->Count(), 2);
}

TEST_F(Child2DWindow, ArrowKeysPanByWholeSteps) {
  TGprDat& g = Gpr();
  Params().Drawing().CurrentStep = 10;
  CommandState2D().Point = {5, 50};
  g.Xokno = 0;
  int32_t key = VK_LEFT2D;
  Window->KeyDown(key, 0);
  // The point goes from 5 to -5, left of the origin at 0, so the view follows by one whole step.
  EXPECT_DOUBLE_EQ(CommandState2D().Point.xp, -5);
  EXPECT_DOUBLE_EQ(g.Xokno, -10);
  // Far off to the right: the origin moves by whole steps until the point
  // is inside.
  CommandState2D().Point = {g.Xokno + g.RazmOkna.Width + 25, 50};
  key = VK_RIGHT2D;
  Window->KeyDown(key, 0);
  // The step puts the point 35 units past the right edge. At a scale of 1 the origin then takes
  // four steps of 10, from -10 to 30, and the point ends 5 inside the edge. The two checks
  // together demand the smallest number of steps that is enough.
  const double sx = (CommandState2D().Point.xp - g.Xokno) * g.KFokno * g.TekMstb;
  EXPECT_LE(sx, g.RazmOkna.Width);
  EXPECT_GT(sx + 10, g.RazmOkna.Width);
  EXPECT_DOUBLE_EQ(std::fmod(g.Xokno, 10), 0);
}

TEST_F(Child2DWindow, MiddleClickSnapsAndHoldsForNinePixels) {
  AddLine(0, 0, 10, 0);
  Params().Drawing().AutoBinding().AutoBindingStyle.fill(0);
  Params().Drawing().AutoBinding().AutoBindingStyle[0] = 4; // bit 2: end points
  CommandState2D().Point = {9, 1};
  // Pixel (36, 996) is the point (9, 1) at 4 pixels a unit, with y counted up from row 1000.
  Window->PaintBoxMouseMove(0, 36, 996);
  Window->PaintBoxMouseDown(TChild2D::mbMiddle, ssMiddle2D, 36, 996);
  EXPECT_DOUBLE_EQ(CommandState2D().Point.xp, 10);
  EXPECT_DOUBLE_EQ(CommandState2D().Point.yp, 0);
  EXPECT_TRUE(Params().Drawing().AutoBinding().AutoBindingEnabled);
  // Exactly 9 pixels off on both axes still holds the snapped point. The next move is 10 off in x,
  // which releases it and lets the point follow the mouse again.
  Window->PaintBoxMouseMove(0, 45, 987);
  EXPECT_DOUBLE_EQ(CommandState2D().Point.xp, 10);
  Window->PaintBoxMouseMove(0, 46, 987);
  EXPECT_FALSE(Params().Drawing().AutoBinding().AutoBindingEnabled);
  EXPECT_NEAR(CommandState2D().Point.xp, 46 / 4.0, 1e-9);
}

TEST_F(Child2DWindow, TypedInputAndSnapModes) {
  // The two lines cross at (9, 0), which is also the midpoint of the second one; the midpoint of
  // the first is (5, 0).
  AddLine(0, 0, 10, 0);
  AddLine(9, -5, 9, 5);
  Site.OffsetAnswer = true;
  Site.OffsetA = 2;
  Site.OffsetB = M_PI / 2;
  struct {
    int32_t mode;
    Pnt want;
    bool snapped;
  } cases[] = {
      {0, {8.5, 3}, false}, // polar: 2 along 90 degrees
      {1, {8.5 + 2, 1 + M_PI / 2}, false},
      {2, {9, 0}, true},  // the crossing of the two lines
      {3, {10, 0}, true}, // the nearest end point
      {4, {9, 1}, true},  // the nearest point on an element
      {6, {9, 0}, true},  // the nearest midpoint
  };
  for (const auto& c : cases) {
    CommandState2D().Point = {8.5, 1};
    Window->KewDownBind(c.mode);
    EXPECT_NEAR(CommandState2D().Point.xp, c.want.xp, 1e-9) << c.mode;
    EXPECT_NEAR(CommandState2D().Point.yp, c.want.yp, 1e-9) << c.mode;
    EXPECT_EQ(Params().Drawing().AutoBinding().AutoBindingEnabled, c.snapped) << c.mode;
  }
  EXPECT_TRUE(Site.Called("AskOffset polar"));
  // A cancelled question leaves the point.
  Site.OffsetAnswer = false;
  CommandState2D().Point = {1, 1};
  Window->KewDownBind(1);
  EXPECT_DOUBLE_EQ(CommandState2D().Point.xp, 1);
}

TEST_F(Child2DWindow, PopupItemsInTheirOrder) {
  // The order is fixed and other checks use it by index, whereas Item() finds an entry by its
  // Field name. Two entries can share a caption, as BtnSelectAll and ContextSelectAll do, so the
  // caption can't serve as a key.
  const auto& items = Window->PopupItems();
  ASSERT_EQ(items.size(), 32u);
  EXPECT_EQ(items[0]->Kind, TPopupItem2D::PanelSeparator);
  EXPECT_EQ(items[1]->Text(), "Выделить все");
  EXPECT_EQ(items[1]->ImageIndex, 267);
  EXPECT_EQ(items[31]->Text(), "Свойства элементов");
  EXPECT_EQ(items[31]->ImageIndex, 1);
  const char* fields[] = {"Sep8",
                          "BtnSelectAll",
                          "Sep1",
                          "BtnUnSelectAll",
                          "ContextUnSelectAll",
                          "ContextSelectAll",
                          "ContextCopy",
                          "ContextCut",
                          "ContextPaste",
                          "ContextShowHidden",
                          "Sep2",
                          "ContextSdvig",
                          "ContextSymmetr",
                          "Sep3",
                          "ContextCopyT",
                          "ContextCopyLine",
                          "ContextCopyOnCircle",
                          "ContextCopyGrid",
                          "Sep4",
                          "ContextPovorot",
                          "Sep5",
                          "ContextChangeLineType",
                          "Sep7",
                          "ContextDeleteSelected",
                          "Sep6",
                          "ContextHideSelected",
                          "ContextHideUnSelected",
                          "ContextOrto",
                          "ContextLSK",
                          "ContextGrid",
                          "Sep9",
                          "ContextProperty"};
  for (size_t i = 0; i < 32; ++i)
    EXPECT_EQ(items[i]->Field, fields[i]) << i;
  EXPECT_EQ(Window->Item("ContextSelectAll")->Text(), "Выделить все");
  EXPECT_EQ(Window->Item("ContextCopyGrid")->ImageIndex, 58);
}

TEST_F(Child2DWindow, PopupItemsFollowTheSelection) {
  AddLine(0, 0, 10, 0);
  AddCircle(20, 20, 3);
  Window->CommandSelect(stAll);
  ASSERT_EQ(Gpr().WydBufer->Count(), 2);
  Window->UpdatePopupItems();
  // These four belong to the menu without a selection, so they are off while elements are
  // selected.
  for (const char* f : {"ContextOrto", "ContextLSK", "ContextGrid", "ContextShowHidden"})
    EXPECT_FALSE(Window->Item(f)->Enabled) << f;
  const char* editing[] = {"ContextCopy",          "ContextCut",     "ContextChangeLineType", "ContextSdvig",
                           "ContextSymmetr",       "ContextCopyT",   "ContextCopyLine",       "ContextCopyOnCircle",
                           "ContextCopyGrid",      "ContextPovorot", "ContextDeleteSelected", "ContextHideSelected",
                           "ContextHideUnSelected"};
  for (const char* f : editing)
    EXPECT_TRUE(Window->Item(f)->Enabled) << f;
  EXPECT_TRUE(Window->Item("ContextUnSelectAll")->Enabled);
  EXPECT_FALSE(Window->Item("ContextPaste")->Enabled);
  // A few arbitrary bytes are enough to enable paste: the item goes by the type on the clipboard,
  // not by whether its contents can be read.
  Clipboard.SetData(MimeTypeFRW, {1, 2, 3});
  Window->UpdatePopupItems();
  EXPECT_TRUE(Window->Item("ContextPaste")->Enabled);
  Clipboard.SetData(MimeType3D, {1});
  Window->UpdatePopupItems();
  EXPECT_TRUE(Window->Item("ContextPaste")->Enabled);
  Clipboard.SetData("text/plain", {1});
  Window->UpdatePopupItems();
  EXPECT_FALSE(Window->Item("ContextPaste")->Enabled);

  // Another command running: the selection buttons and editing items off.
  StartCommand("TcmOperSimmetr");
  Window->UpdatePopupItems();
  EXPECT_FALSE(Window->Item("BtnSelectAll")->Enabled);
  EXPECT_FALSE(Window->Item("BtnUnSelectAll")->Enabled);
  for (const char* f : editing)
    EXPECT_FALSE(Window->Item(f)->Enabled) << f;

  // Hidden elements: "Восстановить видимость" once nothing is selected.
  StartDefaultCommand();
  // HideSelection(false) hides what isn't highlighted, so this step relies on the earlier
  // selection being gone by now.
  Window->HideSelection(false);
  Window->UpdatePopupItems();
  EXPECT_TRUE(Window->Item("ContextShowHidden")->Enabled);
  EXPECT_TRUE(Window->Item("ContextOrto")->Enabled);
  for (const char* f : editing)
    EXPECT_FALSE(Window->Item(f)->Enabled) << f;
}

TEST_F(Child2DWindow, GridItemSetsTheArrowStep) {
  Params().Drawing().GridStep = 10;
  Params().Drawing().CursorStep = 2.5;
  // 7 differs from both the grid step and the cursor step, so the checks prove that each click
  // assigns CurrentStep: 10 when the grid goes on, 2.5 when it goes off.
  Params().Drawing().CurrentStep = 7;
  TPopupItem2D* grid = Window->Item("ContextGrid");
  Site.Calls.clear();
  grid->Click();
  EXPECT_TRUE(grid->Checked);
  EXPECT_TRUE(Params().Drawing().ShowGrig());
  EXPECT_DOUBLE_EQ(Params().Drawing().CurrentStep, 10);
  EXPECT_TRUE(Site.Called("OrtoGrid"));
  grid->Click();
  EXPECT_FALSE(Params().Drawing().ShowGrig());
  EXPECT_DOUBLE_EQ(Params().Drawing().CurrentStep, 2.5);
}

TEST_F(Child2DWindow, ItemsRequestTheirCommands) {
  Site.Calls.clear();
  // A click only asks for the command: the request reaches the site, and the name waits in
  // Pending.
  Window->Item("ContextCopy")->Click();
  EXPECT_TRUE(Site.Called("Start TscmClipboardCopy"));
  EXPECT_EQ(CommandState2D().Pending, "TscmClipboardCopy");
  Window->Item("ContextProperty")->Click();
  EXPECT_TRUE(Site.Properties);
}

TEST_F(Child2DWindow, HidingNeverTakesTheDrawingFrame) {
  // The frame is known by this block name. It sits at index 0, so the two lines are 1 and 2.
  NewBlock(Layer(), "$$$Ramka", false);
  AddLine(0, 0, 10, 0);
  AddLine(0, 5, 10, 5);
  Layer()->Zaswet(1, true);
  CollectSelection();
  Window->HideSelection(false);
  EXPECT_FALSE(Layer()->Items(0)->TmpNotWidim);
  EXPECT_FALSE(Layer()->Items(1)->TmpNotWidim);
  EXPECT_TRUE(Layer()->Items(2)->TmpNotWidim);
  EXPECT_TRUE(Window->ExistsHiddenObjects());
  Window->ShowHidden();
  EXPECT_FALSE(Layer()->Items(2)->TmpNotWidim);
  EXPECT_FALSE(Window->ExistsHiddenObjects());
}

TEST_F(Child2DWindow, APickTellsItsListenerBeforeTheHighlightingToggles) {
  AddLine(0, 0, 10, 0);
  std::vector<std::pair<TElement*, bool>> told;
  auto old = ElementPickedHook2D();
  // The hook is global and this lambda refers to a local vector, so the old hook has to be put
  // back before the test ends. Storing jrk at the moment of the call is what proves the order: it
  // is still false here and true after the pick.
  ElementPickedHook2D() = [&](TElement* e) { told.emplace_back(e, e->jrk); };
  CommandState2D().Point = {5, 0};
  EXPECT_TRUE(Window->PickElementAtCursor(true));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].first, Layer()->Items(0));
  EXPECT_FALSE(told[0].second);
  EXPECT_TRUE(Layer()->Items(0)->jrk);
  // Nothing under the cursor: nobody is told.
  CommandState2D().Point = {5, 500};
  EXPECT_FALSE(Window->PickElementAtCursor(true));
  EXPECT_EQ(told.size(), 1u);
  ElementPickedHook2D() = old;
}

TEST_F(Child2DWindow, SaveToFileWithoutNameAndCancelledDialog) {
  AddLine(0, 0, 1, 1);
  Window->SetNeedAutoSave(true);
  Site.SaveAnswer = false;
  // A cancelled dialog must leave the autosave flag up, since the changes are still unsaved.
  EXPECT_FALSE(Window->SaveToFile(false, ""));
  EXPECT_TRUE(Window->NeedAutoSave());
  EXPECT_TRUE(Site.Called("SaveDialog " + Site.Caption()));

  const fs::path dir = TempDir("save");
  Site.SaveAnswer = true;
  Site.SaveName = (dir / "sheet.ldw").string();
  EXPECT_TRUE(Window->SaveToFile(false, ""));
  // Saving sets the caption to the name without its extension, whereas loading, further down,
  // keeps the extension.
  EXPECT_EQ(Site.Caption(), "sheet");
  EXPECT_EQ(Site.FileName(), Site.SaveName);
  EXPECT_FALSE(Window->NeedAutoSave());
  EXPECT_TRUE(FileExists(Site.SaveName));

  // A library-qualified name always goes through the dialog.
  Site.SetFileName("C:\\lib.bln\\\\inner\\sheet.ldw");
  Site.Calls.clear();
  Site.SaveName = (dir / "other.ldw").string();
  EXPECT_TRUE(Window->SaveToFile(false, ""));
  // Either suggestion is accepted, the full name or the bare caption; what counts is that the
  // dialog was opened at all.
  EXPECT_TRUE(Site.Called("SaveDialog C:\\lib.bln\\\\inner\\sheet.ldw") ||
              Site.Called("SaveDialog " + std::string("sheet")));
  EXPECT_EQ(Site.Caption(), "other");
}

TEST_F(Child2DWindow, LoadReportsForeignAndCutShortSheets) {
  const fs::path dir = TempDir("load");
  AddLine(0, 0, 10, 10);
  AddLine(0, 10, 10, 0);
  AddCircle(5, 5, 2);
  const std::string good = (dir / "good.ldw").string();
  // The intact file serves twice: as the source of the cut copy and for the final load.
  Window->SaveTo(good, true);

  // A foreign file: an empty document and the message with its name.
  const std::string foreign = (dir / "foreign.ldw").string();
  {
    std::ofstream f(foreign, std::ios::binary);
    f << std::string(300, 'x');
  }
  EXPECT_FALSE(Window->LoadFromFile(foreign));
  ASSERT_FALSE(Dialogs.Shown.empty());
  EXPECT_EQ(Dialogs.Shown.back(), "Ошибка в структуре файла " + foreign);
  // The failed load leaves an empty document without the autosave flag, so there is nothing to
  // autosave from it.
  EXPECT_TRUE(Window->OknObl()->Pusto());
  EXPECT_FALSE(Window->NeedAutoSave());

  // A missing file.
  Dialogs.Shown.clear();
  EXPECT_FALSE(Window->LoadFromFile((dir / "missing.ldw").string()));
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  // rfind with position 0 is a test for a prefix: the text after the colon is left open.
  EXPECT_EQ(Dialogs.Shown[0].rfind("Ошибка чтения файла " + (dir / "missing.ldw").string() + ": ", 0), 0u);

  // A sheet cut short opens as recovered: no file name, marked changed.
  std::vector<uint8_t> bytes;
  {
    std::ifstream f(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), {});
  }
  // Cut within the last record header: the reader stops there.
  const std::string cut = (dir / "cut.ldw").string();
  // The right length is searched for, not fixed: 1 to 79 bytes are cut from the end until the
  // reader both succeeds and leaves a message in TekSoobsh. This keeps the test independent of the
  // exact record sizes.
  bool found = false;
  for (size_t k = 1; k < 80 && !found; ++k) {
    {
      // The inner scope closes the stream, so the bytes are on file before the reader opens it.
      std::ofstream f(cut, std::ios::binary | std::ios::trunc);
      f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() - k));
    }
    // The trial read goes into a document of its own and leaves the one in the window alone.
    TOblOkn probe("", 1);
    found = TRWFiles::ReadLDWFromFile(cut, &probe) && !Gpr().TekSoobsh.empty();
    Window->DoActivate();
  }
  // Without a hit the file would merely be the last one tried, and the checks below would prove
  // nothing.
  ASSERT_TRUE(found);
  Dialogs.Shown.clear();
  Site.SetFileName("");
  EXPECT_TRUE(Window->LoadFromFile(cut));
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Dialogs.Shown[0], "Ошибка в структуре файла " + cut);
  EXPECT_EQ(Site.FileName(), "");
  EXPECT_TRUE(Window->OknObl()->GetEditOkn());
  // The message must be used up by the load, or it would be taken for a fault of the next file.
  EXPECT_TRUE(Gpr().TekSoobsh.empty());

  // A whole sheet: caption with extension, file name stored, show-all posted.
  Dialogs.Shown.clear();
  EXPECT_TRUE(Window->LoadFromFile(good));
  EXPECT_TRUE(Dialogs.Shown.empty());
  EXPECT_EQ(Site.Caption(), "good.ldw");
  EXPECT_EQ(Site.FileName(), good);
  EXPECT_FALSE(Window->OknObl()->GetEditOkn());
  EXPECT_FALSE(Site.Posted.empty());
  Site.RunPosted();
  // The counts are read only after the posted work has run: two lines and one circle, as drawn at
  // the start.
  EXPECT_EQ(Window->DrawingState().CountElemsObl[KindLin], 2);
  EXPECT_EQ(Window->DrawingState().CountElemsObl[KindOkr], 1);
}

TEST_F(Child2DWindow, BlackBackgroundTurnsBlackLayersWhite) {
  Params().Colors().ColorFon = 0;
  // Black on black would be invisible, so this layer is switched to white; the coloured one has to
  // keep its colour.
  Layer()->Color = 0;
  TOblBufer* other = Window->OknObl()->TekView()->AddNS(2, "B");
  other->Color = 0x123456;
  Window->UpdateSettings();
  EXPECT_EQ(Layer()->Color, 0xFFFFFFu);
  EXPECT_EQ(other->Color, 0x123456u);
}

TEST_F(Child2DWindow, VisibleLayerIndexQueries) {
  // 65536 is one past the largest 16-bit index, 65535, and must raise an error instead of wrapping
  // round to 0.
  EXPECT_THROW(Window->IsExistsVspomObl(65536), ERangeError);
  // The answer depends on content: index 1 gives false until an element is drawn.
  EXPECT_FALSE(Window->IsExistsVspomObl(1));
  AddLine(0, 0, 1, 1);
  EXPECT_TRUE(Window->IsExistsVspomObl(1));
}

TEST_F(Child2DWindow, RepaintPutsTheDrawingGlobalsBack) {
  TGprDat& g = Gpr();
  TRecordingPaintBox2D other(10, 10);
  // A foreign box and canvas and no document at all: the window has to paint with its own and then
  // put back exactly these, the null pointer included.
  g.TekPaintBox = &other;
  g.TekCanvas = other.Canvas();
  TOblOkn* doc = g.TekOkn;
  g.TekOkn = nullptr;
  Window->RepaintAll();
  EXPECT_EQ(g.TekPaintBox, &other);
  EXPECT_EQ(g.TekCanvas, other.Canvas());
  EXPECT_EQ(g.TekOkn, nullptr);
  // The document is put back by hand, since the test itself took it away.
  g.TekOkn = doc;
}

} // namespace
} // namespace orv::test
