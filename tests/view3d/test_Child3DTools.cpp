// The tools side of the 3D document window on a window without a screen
// (the plain view) and the recording host.
#include "platform/DynamicLibrary.h"
#include "platform/FileUtils.h"
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../base/BaseTestSupport.h"
#include "ChildTestHost.h"
#include "base/Draw2DState.h"
#include "base/OrvParams.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "view3d/Child3DCustomForm.h"
#include "view3d/ContourEditorSeam.h"
#include "view3d/Plane3DObjects.h"
#include "view3d/UndoRedo3D.h"

namespace orv {
namespace {

// A contour editor of the test: it counts what the window asks of it.
class TTestContourEditor : public TCustomContourEditor {
  ORV_ACTION_CLASS(TTestContourEditor)

public:
  using TCustomContourEditor::TCustomContourEditor;
  // The two answers differ, so a window that asked CanUndo() for redo, or the reverse, would be
  // noticed.
  bool CanUndo() override { return true; }
  bool CanRedo() override { return false; }
  void UndoLast() override { ++Undos; }
  void RedoLast() override { ++Redos; }
  void SelectAll() override { ++SelectAlls; }
  // Adds 1 for an animated fit and 100 for a plain one, so a single number tells both how often
  // and how it was called: 1 is one animated call, 101 is one of each.
  void ViewAll(bool animate) override { ViewAlls += animate ? 1 : 100; }
  int Undos = 0, Redos = 0, SelectAlls = 0, ViewAlls = 0;

protected:
  ~TTestContourEditor() override = default;
};

// A tool whose construction fails.
class TFailingAction : public TBaseAction {
  ORV_ACTION_CLASS(TFailingAction)

public:
  // The base part is already constructed when this throws, so its destructor runs during
  // unwinding, while the destructor of TFailingAction does not. The window never gets a pointer to
  // the tool.
  TFailingAction(IActionControl* gl, IDynParameters* params, TActionOptions* options, TUndo3D* undo)
      : TBaseAction(gl, params, options, undo) {
    throw E3DError("Сбой инструмента");
  }
  // The same failure for a tool that is started by another tool as its owner.
  explicit TFailingAction(TBaseAction* owner) : TBaseAction(owner) { throw E3DError("Сбой инструмента"); }

protected:
  ~TFailingAction() override = default;
};

// A tool that notes clicks, keys and checks.
class TRecordingTool : public TBaseAction {
  ORV_ACTION_CLASS(TRecordingTool)

public:
  using TBaseAction::TBaseAction;
  // The base handler runs first, so a click reaches the tool as usual and the shift state is noted
  // afterwards.
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    TBaseAction::MouseDown(button, shift, x, y);
    DownShifts.push_back(shift);
  }
  // Does not pass the click on to the base class; the tests only need the count.
  void Click() override { ++Clicks; }
  // The key is noted before the base class sees it, because it is passed by reference and the base
  // may change it.
  void KeyDown(uint16_t& key, TShiftState shift) override {
    Keys.push_back(key);
    TBaseAction::KeyDown(key, shift);
  }
  void UpdateNotifications() override { ++Checks; }
  // Saves one more than was loaded, which makes the number of earlier runs visible: with nothing
  // stored Runs is 0 and 1 is written, the next run loads 1 and writes 2.
  void SaveSettings(TXmlNode node) override { node.WriteInteger("Runs", Runs + 1); }
  void LoadSettings(TXmlNode node) override { Runs = node.ReadInteger("Runs", 0); }
  int Runs = 0;
  std::vector<TShiftState> DownShifts;
  std::vector<uint16_t> Keys;
  int Clicks = 0;
  int Checks = 0;

protected:
  ~TRecordingTool() override = default;
};

// Gives the tests a window on a recording host with parameters of their own. The global parameters
// and main form are replaced while a test runs and put back afterwards, so tests do not see each
// other's settings.
class Child3DToolsTest : public ::testing::Test {
protected:
  void SetUp() override { Open(true); }
  void TearDown() override { Close(); }

  // The parameters and the host have to be in place globally before the window is created. The
  // previous ones are kept for Close().
  void Open(bool withPanel) {
    FOldParams = SetOvParams(&Params);
    Params.Reload();
    FOldHost = MainFormIntf();
    Host = std::make_unique<test::TRecordingHost>(withPanel);
    SetMainFormIntf(Host.get());
    TDialogs::ClearExcludeList();
    Window = TCustomChild::Create<TCustomChild3D>(Host.get());
    DS = Window->DS();
    Model = Window->Model();
  }
  // The window goes first, while its host and parameters still exist. The old globals are put back
  // before the members are destroyed, otherwise they would point at dead objects. DS and Model
  // were taken from the window and must not be used after this.
  void Close() {
    if (Window) Window->Free();
    Window = nullptr;
    SetMainFormIntf(FOldHost);
    SetOvParams(FOldParams);
    TDialogs::ClearExcludeList();
  }
  // Compares whole strings, so a call recorded with arguments is counted only when the arguments
  // are given too.
  int Count(const std::string& call) const { return int(std::count(Host->Calls.begin(), Host->Calls.end(), call)); }
  T3DActionOptions* Options() const { return Window->Options3D(); }
  // Starts the tool through the window, the way a command would, and returns the running instance.
  // The cast is unchecked: it relies on CurAction() being the tool that was just set.
  template <class T> T* Run() {
    Window->SetActionClass(&T::Class());
    return static_cast<T*>(Window->CurAction());
  }
  // The editor runs as a sub-action of the current tool, so CurAction() goes on returning the
  // owner and the editor is reached through this pointer or Editor2D().
  TTestContourEditor* RunEditor() {
    return static_cast<TTestContourEditor*>(Window->CurAction()->RunSubAction(TTestContourEditor::Class()));
  }

  TOvParams Params{"", false};
  std::unique_ptr<test::TRecordingHost> Host;
  test::TScriptedPresenter Shown;
  // A raw pointer, released with Free() in Close() and not by the fixture's destructor.
  TCustomChild3D* Window = nullptr;
  TDesigner3D* DS = nullptr;
  TModel3D* Model = nullptr;

private:
  TOvParams* FOldParams = nullptr;
  IMainForm* FOldHost = nullptr;
};

// ---- Which object a click selects ----

TEST_F(Child3DToolsTest, ClickSelection) {
  // The layer holds the block, and the block holds the panel and one auxiliary line. The limits
  // and the other auxiliary line lie directly in the model.
  TLayer3D* layer = TLayer3D::CreateOwned(Model);
  TFurnBlock* block = TFurnBlock::CreateOwned(layer);
  TFurnPanel* panel = TFurnPanel::CreateOwned(block);
  TModelLimits* limits = TModelLimits::CreateOwned(Model);
  TAuxLine3D* aux = TAuxLine3D::CreateOwned(Model);
  TAuxLine3D* auxInBlock = TAuxLine3D::CreateOwned(block);
  struct TCase {
    const char* Name;
    bool TopLevel;
    bool LayerSelectable;
    bool SelectAux;
    TObject3D* Clicked;
    TObject3D* Selected;
  } cases[] = {
      {"panel in block, top level", true, true, false, panel, block},
      {"under a non-selectable layer", true, false, false, panel, nullptr},
      {"limits", true, true, false, limits, nullptr},
      {"limits, inside", false, true, false, limits, nullptr},
      {"the layer itself", true, true, false, layer, nullptr},
      {"panel itself", false, true, false, panel, panel},
      {"panel under a non-selectable layer", false, false, false, panel, nullptr},
      {"aux line", true, true, false, aux, nullptr},
      {"aux line inside", false, true, false, auxInBlock, nullptr},
      {"aux line allowed", true, true, true, aux, aux},
      {"nothing", true, true, false, nullptr, nullptr},
  };
  // Every case sets all three switches itself, so the order of the cases does not matter. In the
  // first one the search climbs from the panel to its block and stops there, because the owner of
  // the block is a layer, which is not selected itself.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Options()->SetSelectTopLevelObjects(c.TopLevel);
    Options()->SetSelectAuxObjects(c.SelectAux);
    layer->SetSelectable(c.LayerSelectable);
    EXPECT_EQ(Options()->GetSelectObj(c.Clicked), c.Selected);
  }
  // An invisible owner on the way up gives nothing.
  Options()->SetSelectTopLevelObjects(true);
  // With top-level selection on and the layer selectable, a click on the panel would give the
  // block, so the empty result below can come only from the block being hidden.
  layer->SetSelectable(true);
  block->SetVisible(false);
  EXPECT_EQ(Options()->GetSelectObj(panel), nullptr);
  // The list is optional: with a null pointer only the number of layers is returned.
  EXPECT_EQ(Window->GetLayersList(nullptr), 1);
  TList3D layers;
  EXPECT_EQ(Options()->GetLayersList(&layers), 1);
  EXPECT_EQ(layers[0], layer);
}

// ---- Tools, projection, the contour editor ----

TEST_F(Child3DToolsTest, ProjectionIsRefusedForNoneAndWhileTheEditorRuns) {
  EXPECT_THROW(Window->SetProjection3d(p3dNone), E3DError);
  // A real projection is set first, so the p3dNone read later is due to the running editor and not
  // to a projection that was never chosen.
  Window->SetProjection3d(p3dFront);
  EXPECT_EQ(Window->Projection3d(), p3dFront);
  RunEditor();
  ASSERT_TRUE(Window->Is2DEditor());
  EXPECT_EQ(Window->Projection3d(), p3dNone);
  // The message is compared as well as the type, hence the explicit try. FAIL() leaves the test
  // when nothing is thrown.
  try {
    Options()->SetProjection3d(p3dTop);
    FAIL() << "no error";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Can not change projection");
  }
}

TEST_F(Child3DToolsTest, ACreatedContourEditorIsSetUp) {
  // The widths 3 and 1 differ, which shows where each one goes: the normal and selected lines take
  // 3, the hidden lines take 1. The settings are changed before the editor starts because it is
  // set up on creation.
  Params.Lines().WidthTolst = 3;
  Params.Lines().WidthTonk = 1;
  Params.GLPar().SelectLineColor = 0x112233;
  Window->UpdateSettings();
  TTestContourEditor* editor = RunEditor();
  const TContourEditorImages& i = editor->Images();
  EXPECT_EQ(i.Line, 187);
  EXPECT_EQ(i.AuxParallel, 194);
  EXPECT_EQ(i.Arc3Points, 196);
  EXPECT_EQ(i.Finish, 265);
  EXPECT_EQ(i.Ok, 265);
  EXPECT_EQ(i.RectCentrAndPoint, 290);
  EXPECT_EQ(i.Dug3, 236);
  EXPECT_EQ(i.Ellipse4, 288);
  EXPECT_DOUBLE_EQ(editor->LineWidth(), 3);
  EXPECT_DOUBLE_EQ(editor->SelectedLineWidth(), 3);
  EXPECT_DOUBLE_EQ(editor->HiddenLineWidth(), 1);
  EXPECT_EQ(editor->SelectedLineColor(), 0x112233u);
  EXPECT_EQ(editor->HighlightedLineColor(), 0x00FF00u);
  EXPECT_EQ(editor->DynamicLineColor(), 0xC0C0C0u);
  EXPECT_EQ(editor->SelectorLineColor(), 0xFF00FFu);
  // Compared with entry 0 of the colour table instead of a literal, so the check holds whatever
  // colour the table has.
  EXPECT_EQ(editor->AuxLineColor(), Draw2D().LineTypeColors[0].Color);
  EXPECT_EQ(Window->Editor2D(), editor);
  EXPECT_EQ(Window->FindAction(TTestContourEditor::Class()), editor);
  // The editor is found by its class, yet the selection tool that owns it is still the current
  // action.
  EXPECT_EQ(Window->FindAction<TSelectionAction>(), Window->CurAction());
  // Content changes of the editor reach the host.
  Host->Take();
  editor->ContentChanged();
  EXPECT_TRUE(Host->Called("StateChanged"));
  // Undo, redo, select-all and fitting go to the editor while it runs.
  EXPECT_TRUE(Window->CanUndo());
  EXPECT_FALSE(Window->CanRedo());
  Window->UndoLast();
  // Forwarded although CanRedo() has just answered false: the window leaves that decision to the
  // editor.
  Window->RedoLast();
  Window->SelectAll();
  Window->ViewAll();
  EXPECT_EQ(editor->Undos, 1);
  EXPECT_EQ(editor->Redos, 1);
  EXPECT_EQ(editor->SelectAlls, 1);
  EXPECT_EQ(editor->ViewAlls, 1);
}

TEST_F(Child3DToolsTest, AFailingToolLeavesTheDefaultToolRunning) {
  Host->Take();
  try {
    Window->SetActionClass(&TFailingAction::Class());
    FAIL() << "no error";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Сбой инструмента");
  }
  EXPECT_EQ(Window->ActionClass(), &TDefaultAction::Class());
  // One call of each: the update that was begun before the tool was constructed is closed even
  // though the constructor threw. A host left inside BeginUpdate would be the result otherwise.
  EXPECT_EQ(Count("BeginUpdate"), 1);
  EXPECT_EQ(Count("EndUpdate"), 1);
}

TEST_F(Child3DToolsTest, ToolSettingsAreKeptInTheHostsStore) {
  EXPECT_EQ(Run<TRecordingTool>()->Runs, 0);
  // Leaving the tool is what stores its settings; the next start loads them into a new run, so the
  // values go 0, 1, 2.
  Window->SetDefaultAction();
  EXPECT_EQ(Run<TRecordingTool>()->Runs, 1);
  Window->SetDefaultAction();
  EXPECT_EQ(Run<TRecordingTool>()->Runs, 2);
}

TEST_F(Child3DToolsTest, AFinishedToolGivesWayToTheDefaultTool) {
  TRecordingTool* tool = Run<TRecordingTool>();
  EXPECT_EQ(Window->ActionClass(), &TRecordingTool::Class());
  EXPECT_EQ(Window->ActiveAction(), tool);
  // After this the default tool is running, so the tool pointer is not used again.
  tool->Finish();
  EXPECT_EQ(Window->ActionClass(), &TDefaultAction::Class());
}

TEST_F(Child3DToolsTest, HooksOfTheToolsOptions) {
  TRecordingTool* tool = Run<TRecordingTool>();
  Host->Take();
  tool->SetHint("Укажите точку");
  // The recorded text is the call name followed by its arguments, so the trailing 0 is part of the
  // match.
  EXPECT_TRUE(Host->Called("ChangeHint Укажите точку 0"));
  tool->SetCursor(acPointer);
  EXPECT_EQ(Window->ViewCursor(), 3);
  tool->SetCursor(acPicker);
  EXPECT_EQ(Window->ViewCursor(), 1);
  // The hook is called on the next line, so the test stops here if the window has not set it.
  ASSERT_TRUE(Options()->OnPopupMenu);
  EXPECT_TRUE(Options()->OnPopupMenu(40, 50));
  EXPECT_TRUE(Host->Called("PopupAt 40 50"));
  // A context menu asked for from the keyboard opens at the tool's last
  // mouse position; one from the mouse is left to the tool.
  auto* view = static_cast<TPlainChild3DView*>(Window->GL());
  // Gives the tool a last mouse position that differs from the 40, 50 used above, so the two menus
  // cannot be confused.
  tool->OnMouseMoveEvent(nullptr, TShiftState(), 70, 60);
  Host->Take();
  EXPECT_TRUE(view->ContextPopup(-1, -1));
  EXPECT_TRUE(Host->Called("PopupAt 70 60"));
  // False tells the view that the request was not handled here.
  EXPECT_FALSE(view->ContextPopup(10, 10));
  // "Проверить" makes the running tool check again.
  Options()->ErrorChecking()->UpdateClick();
  EXPECT_EQ(tool->Checks, 1);
  EXPECT_EQ(Options()->NotifyWnd(), Options()->ErrorChecking());
}

// ---- Undo through the window ----

TEST_F(Child3DToolsTest, UndoRestartsTheDefaultToolAndTellsTheHost) {
  // The object is put into the model first and reported to the history afterwards; Added() records
  // a change that has already been made. Undo then brings the count to 0 and redo back to 1.
  TObject3D* obj = T3DObjectList::CreateOwned(Model);
  Window->Undo()->Added(obj, "Добавление");
  EXPECT_TRUE(Window->ContentChanged());
  EXPECT_TRUE(Window->CanUndo());
  EXPECT_FALSE(Window->CanRedo());
  const TModelState& before = Window->ModelState();
  EXPECT_TRUE(before.Valid);
  // Another tool is started on purpose: if the default one were still running, the check after
  // UndoLast() could not show a restart.
  Run<TRecordingTool>();
  Host->Take();
  Window->UndoLast();
  EXPECT_EQ(Window->ActionClass(), &TDefaultAction::Class());
  EXPECT_EQ(Model->Count(), 0);
  EXPECT_TRUE(Window->CanRedo());
  EXPECT_TRUE(Host->Called("StateChanged"));
  EXPECT_TRUE(Window->NeedAutoSave());
  Window->RedoLast();
  EXPECT_EQ(Model->Count(), 1);
}

// ---- Keyboard ----

TEST_F(Child3DToolsTest, EnterClicksWithShiftAndF4IsLeftAlone) {
  TRecordingTool* tool = Run<TRecordingTool>();
  // KeyDown() takes the key by reference and sets it to 0 when the key has been used up. 13 is
  // Enter and comes back as 0, while 115, F4, comes back unchanged.
  uint16_t key = 13;
  Window->KeyDown(key, TShiftState());
  EXPECT_EQ(key, 0);
  ASSERT_EQ(tool->DownShifts.size(), 1u);
  EXPECT_TRUE(tool->DownShifts[0].Contains(ssShift));
  EXPECT_EQ(tool->Clicks, 1);
  key = 115;
  Window->KeyDown(key, TShiftState());
  EXPECT_EQ(key, 115);
  // The tool is still shown F4, although the window does nothing with it.
  EXPECT_EQ(tool->Keys.back(), 115);
}

TEST_F(Child3DToolsTest, ArrowKeysMoveThePointAndPanAtTheEdge) {
  TRecordingTool* tool = Run<TRecordingTool>();
  // The expected step is the cursor step from the settings, which is read on the next line for a
  // view without the grid.
  ASSERT_FALSE(Options()->GridEnabled());
  const double step = Params.Drawing().CursorStep;
  // Without perspective the scale is the same over the whole view. The calculation of pixels per
  // unit further down depends on that.
  DS->SetPerspective(false);
  DS->SetAngleX(0);
  DS->SetAngleY(0);
  DS->Camera()->Update();
  // A point in the middle: one step to the right on screen.
  const int32_t w = DS->Width();
  TVector3d p = tool->Pos3();
  T2DPoint s0 = DS->ModelToScreen(p);
  uint16_t key = 39;
  Window->KeyDown(key, TShiftState());
  EXPECT_EQ(key, 0);
  TVector3d moved = tool->Pos3();
  T2DPoint s1 = DS->ModelToScreen(moved);
  // The sum of the three distances equals the step only if the point moved along a single model
  // axis; a diagonal move of the same length would give more.
  EXPECT_NEAR(std::fabs(moved.x - p.x) + std::fabs(moved.y - p.y) + std::fabs(moved.z - p.z), step, 1e-6);
  EXPECT_GT(s1.x, s0.x);
  EXPECT_NEAR(s1.y, s0.y, 1e-6);
  // Near the right edge: the view pans so that the point lies 10 pixels inside.
  const double perPixel = std::fabs(s1.x - s0.x) / step;
  // One model unit in the direction that is to the right on screen, taken from the step just made.
  const TVector3d right = (moved - p) / step;
  // Puts the point 2 pixels inside the right edge. For a view 800 wide, a point at 400 and 2
  // pixels per unit, the shift is (800 - 400 - 2) / 2 = 199 units, which is 398 pixels and gives
  // 798.
  tool->SetPos3(moved + right * ((w - s1.x - 2) / perPixel));
  // The first call left 0 in the variable, so the key has to be set again.
  key = 39;
  Window->KeyDown(key, TShiftState());
  const T2DPoint s2 = DS->ModelToScreen(tool->Pos3());
  EXPECT_NEAR(s2.x, w - 10, 0.5);
  // The mouse cursor follows the point after the pan, rounded to whole pixels.
  EXPECT_EQ(Window->GL()->ActionControl()->CursorPos().X, int32_t(std::lround(s2.x)));
}

TEST_F(Child3DToolsTest, PageKeysDoNothingWhileRotationIsDisabled) {
  TRecordingTool* tool = Run<TRecordingTool>();
  tool->SetDisableRotation(true);
  const TVector3d p = tool->Pos3();
  // 33 and 34 are Page Up and Page Down. Both are still used up, so key becomes 0, but the point
  // must stay where it was.
  for (uint16_t k : {uint16_t(33), uint16_t(34)}) {
    uint16_t key = k;
    Window->KeyDown(key, TShiftState());
    EXPECT_EQ(key, 0);
    const TVector3d q = tool->Pos3();
    EXPECT_NEAR(q.x, p.x, 1e-9);
    EXPECT_NEAR(q.y, p.y, 1e-9);
    EXPECT_NEAR(q.z, p.z, 1e-9);
  }
}

TEST_F(Child3DToolsTest, NumericPadPlusAndMinusZoomAboutTheMouse) {
  TRecordingTool* tool = Run<TRecordingTool>();
  DS->SetPerspective(false);
  DS->Camera()->Update();
  // Tells the tool where the mouse is; the zoom takes this position as its centre.
  tool->OnMouseMoveEvent(nullptr, TShiftState(), 100, 80);
  // The model point is taken before zooming and projected again afterwards. Taken later, it would
  // lie under the mouse whatever the zoom had done.
  const TVector3d under = DS->Get3dPointOnPlane(100, 80, TVector3d{0, 0, 0});
  const double scale = DS->Scale();
  uint16_t key = 107;
  Window->KeyDown(key, TShiftState());
  EXPECT_EQ(key, 0);
  EXPECT_NEAR(DS->Scale(), scale * 1.05, 1e-9);
  // The point under the mouse stays where it was.
  const T2DPoint s = DS->ModelToScreen(under);
  EXPECT_NEAR(s.x, 100, 1);
  EXPECT_NEAR(s.y, 80, 1);
  key = 109;
  Window->KeyDown(key, TShiftState());
  // Minus has to undo plus exactly, so it divides by 1.05. A factor of 0.95 would leave 1.05 *
  // 0.95 = 0.9975 of the scale and fail this tolerance.
  EXPECT_NEAR(DS->Scale(), scale, 1e-9);
}

// ---- Visibility ----

TEST_F(Child3DToolsTest, HideNonselectedKeepsThePickedPanelAndItsBlock) {
  TFurnBlock* block = TFurnBlock::CreateOwned(Model);
  TFurnPanel* picked = TFurnPanel::CreateOwned(block);
  TFurnPanel* other = TFurnPanel::CreateOwned(block);
  TFurnBlock* otherBlock = TFurnBlock::CreateOwned(Model);
  TFurnPanel* inOtherBlock = TFurnPanel::CreateOwned(otherBlock);
  // Hidden beforehand, to show that hiding its block leaves the flag alone and that
  // MakeAllVisible() later reaches into blocks.
  inOtherBlock->SetVisible(false);
  TFurnPanel* loose = TFurnPanel::CreateOwned(Model);
  TModelLimits* limits = TModelLimits::CreateOwned(Model);
  // The limits start hidden and the auxiliary line visible, so a change in either direction would
  // show.
  limits->SetVisible(false);
  TAuxLine3D* aux = TAuxLine3D::CreateOwned(Model);
  picked->SetSelected(true);
  Host->Take();
  Window->HideNonselectedObjects();
  EXPECT_TRUE(block->Visible());
  EXPECT_TRUE(picked->Visible());
  EXPECT_FALSE(other->Visible());
  EXPECT_FALSE(otherBlock->Visible());
  EXPECT_FALSE(inOtherBlock->Visible()); // a list without a picked member keeps its members' flags
  EXPECT_FALSE(loose->Visible());
  EXPECT_FALSE(limits->Visible()); // limits and auxiliary lines keep theirs
  EXPECT_TRUE(aux->Visible());
  // Hiding also drops the selection, including that of the picked panel, which stays visible.
  EXPECT_FALSE(Model->HasSelection());
  EXPECT_TRUE(Host->Called("StateChanged"));
  EXPECT_TRUE(Window->IsThereInvisibleObjs());

  Window->MakeAllVisible();
  EXPECT_TRUE(other->Visible());
  EXPECT_TRUE(inOtherBlock->Visible());
  EXPECT_FALSE(limits->Visible()); // never shown by it
  // The limits are still hidden at this point, so they do not count as invisible objects.
  EXPECT_FALSE(Window->IsThereInvisibleObjs());
}

TEST_F(Child3DToolsTest, HideSelectionHidesALayersObjectsAndHideFastenersEveryFastener) {
  TLayer3D* layer = TLayer3D::CreateOwned(Model);
  TFurnPanel* inLayer = TFurnPanel::CreateOwned(layer);
  TFurnPanel* panel = TFurnPanel::CreateOwned(Model);
  // The layer is selected and the loose panel only highlighted; HideSelection() acts on both. For
  // a layer it hides the contents and leaves the layer itself visible.
  layer->SetSelected(true);
  panel->SetHighlighted(true);
  Window->HideSelection();
  EXPECT_TRUE(layer->Visible());
  EXPECT_FALSE(inLayer->Visible());
  EXPECT_FALSE(panel->Visible());
  EXPECT_FALSE(Model->HasSelection());
  EXPECT_EQ(Model->HighlightCount(), 0);

  TFurnBlock* block = TFurnBlock::CreateOwned(Model);
  // One fastener lies inside a block and one directly in the model, so the search has to go
  // through the tree. The block around the first stays visible.
  TFastener* deep = TFastener::CreateOwned(block);
  TFastener* top = TFastener::CreateOwned(Model);
  Window->HideFasteners();
  EXPECT_FALSE(deep->Visible());
  EXPECT_FALSE(top->Visible());
  EXPECT_TRUE(block->Visible());
}

TEST_F(Child3DToolsTest, SelectAllSelectsWhatAClickWould) {
  TLayer3D* layer = TLayer3D::CreateOwned(Model);
  TFurnPanel* inLayer = TFurnPanel::CreateOwned(layer);
  TAuxLine3D* auxInLayer = TAuxLine3D::CreateOwned(layer);
  TFurnBlock* block = TFurnBlock::CreateOwned(Model);
  TFurnPanel* inBlock = TFurnPanel::CreateOwned(block);
  TFurnPanel* hidden = TFurnPanel::CreateOwned(Model);
  hidden->SetVisible(false);
  TModelLimits* limits = TModelLimits::CreateOwned(Model);
  // Follows the rules for a click: objects in a layer are selected themselves, a block is selected
  // in place of its panels, and hidden objects, auxiliary lines, limits and layers are passed
  // over.
  Window->SelectAll();
  EXPECT_TRUE(inLayer->Selected());
  EXPECT_FALSE(auxInLayer->Selected());
  EXPECT_TRUE(block->Selected());
  EXPECT_FALSE(inBlock->Selected());
  EXPECT_FALSE(hidden->Selected());
  EXPECT_FALSE(limits->Selected());
  EXPECT_FALSE(layer->Selected());
}

// ---- Model limits ----

TEST_F(Child3DToolsTest, LimitsVisibleCreatesLimitsOnlyWhenShown) {
  EXPECT_FALSE(Window->LimitsVisible());
  // The number of steps before the call. Hiding limits that do not exist must neither create them
  // nor leave an undo step.
  const int32_t steps = Window->Undo()->OpCount();
  Window->SetLimitsVisible(false);
  EXPECT_EQ(Model->FindChild(&TModelLimits::ClassInfo, true), nullptr);
  EXPECT_EQ(Window->Undo()->OpCount(), steps);

  TFurnPanel::CreateOwned(Model);
  // Set before the limits are shown, because new limits take their datum mode from the article.
  Window->Article()->SetDatumMode(fdmFace);
  Window->SetLimitsVisible(true);
  EXPECT_TRUE(Window->LimitsVisible());
  // The limits are expected at index 0 although the panel was added earlier, so they are inserted
  // in front of the other objects.
  auto* limits = dynamic_cast<TModelLimits*>(Model->Objects(0));
  ASSERT_NE(limits, nullptr);
  EXPECT_EQ(limits->Name(), "Габаритная рамка");
  EXPECT_EQ(limits->DatumMode(), fdmFace);
  ASSERT_EQ(Window->Undo()->OpCount(), steps + 1);
  EXPECT_EQ(Window->Undo()->Last()->Name(), "Создание габаритной рамки");
  Window->SetLimitsVisible(false);
  EXPECT_FALSE(limits->Visible());
  // Hiding keeps the object: the same limits are found again, and no second one is made.
  EXPECT_EQ(Window->GetModelLimits(true), limits);
}

TEST_F(Child3DToolsTest, UpdateGabaritsTakesTheSettings) {
  TFurnBlock* block = TFurnBlock::CreateOwned(Model);
  // The limits lie inside a block and not directly in the model, so the update has to find them at
  // depth; otherwise it would create a second frame and the count at the end would be 2.
  TModelLimits* limits = TModelLimits::CreateOwned(block);
  TOvParamsMebelGabarits& g = Params.Mebel().Gabarits();
  g.Width = 800;
  g.Height = 720;
  g.Depth = 560;
  g.Color = 0x00FF00;
  g.Visible = true;
  Window->Article()->SetDatumMode(fdmFaceFace);
  const int32_t steps = Window->Undo()->OpCount();
  Window->UpdateGabarits(true);
  // Size, colour, visibility and datum mode all change in one undo step.
  ASSERT_EQ(Window->Undo()->OpCount(), steps + 1);
  EXPECT_EQ(Window->Undo()->Last()->Name(), "Изменение параметров изделия");
  EXPECT_DOUBLE_EQ(limits->Width(), 800);
  EXPECT_DOUBLE_EQ(limits->Height(), 720);
  EXPECT_DOUBLE_EQ(limits->Depth(), 560);
  EXPECT_EQ(limits->Color(), 0x00FF00u);
  EXPECT_TRUE(limits->Visible());
  EXPECT_EQ(limits->DatumMode(), fdmFaceFace);
  EXPECT_EQ(Model->Count(), 1); // no second limits
}

TEST_F(Child3DToolsTest, UpdateGabaritsWithoutLimitsAndHiddenSettingOnlyFitsTheView) {
  // With this setting off and no limits in the model there is nothing to update, and none may be
  // created.
  Params.Mebel().Gabarits().Visible = false;
  TFurnPanel* far = TFurnPanel::CreateOwned(Model);
  far->MakeRectangleContour(100, 100);
  far->SetPosition({5000, 0, 0});
  // The contour and the position are set first, so the built panel has its final shape and place
  // when the view is fitted.
  far->Build();
  Host->Take();
  Window->UpdateGabarits(false);
  EXPECT_EQ(Model->FindChild(&TModelLimits::ClassInfo, true), nullptr);
  EXPECT_TRUE(Host->Called("StateChanged"));
  // Fitted: the far panel lies inside the view.
  const T2DPoint s = DS->ModelToScreen(far->ObjectToGlobal(far->GCenter()));
  EXPECT_GT(s.x, 0);
  EXPECT_LT(s.x, DS->Width());
  EXPECT_GT(s.y, 0);
  EXPECT_LT(s.y, DS->Height());
}

// ---- Model state and settings ----

TEST_F(Child3DToolsTest, ModelStateIsComputedAgainAfterAChange) {
  EXPECT_FALSE(Window->ModelState().PanelExists);
  TFurnPanel* panel = TFurnPanel::CreateOwned(Model);
  EXPECT_FALSE(Window->ModelState().PanelExists); // still the summary made before
  // Reporting the change to the history is what makes the summary out of date. Creating the object
  // alone does not, as the line above shows.
  Window->Undo()->Added(panel);
  EXPECT_TRUE(Window->ModelState().PanelExists);
  EXPECT_EQ(Window->ModelState().PanelCount, 1);
}

TEST_F(Child3DToolsTest, SettingsReachTheViewTheOptionsAndTheHistory) {
  // A reference to the live settings, so the test can see the window write a value back:
  // SmoothModel goes in as 2 and is 0 afterwards.
  TOvParamsGL& gl = Params.GLPar();
  Draw2D().OrthoZone = 15;
  gl.SmoothModel = 2; // the plain view has no multisampling
  // The option in the window has the opposite sense: selecting inside blocks turns
  // SelectTopLevelObjects off.
  gl.SelectObjectsInsideBlocks = true;
  gl.SelectFasteners = false;
  gl.UndoCount = 7;
  gl.SelectAuxLines = true;
  // Switching animation off wins over the time: AnimateTime is 300 in the settings, but the view
  // gets 0.
  gl.AnimateEnabled = false;
  gl.AnimateTime = 300;
  gl.HideLineColor = 0x010203;
  Params.Main().DigitsCount = 3;
  Host->Take();
  Window->UpdateSettings();
  // The zone is set in degrees and kept in radians: 15 becomes about 0.2618.
  EXPECT_DOUBLE_EQ(Options()->OrthoAngle(), 15 * M_PI / 180);
  EXPECT_EQ(gl.SmoothModel, 0);
  EXPECT_FALSE(Options()->SelectTopLevelObjects());
  EXPECT_FALSE(Options()->HighlightFasteners());
  EXPECT_EQ(Window->Undo()->MaxUndo(), 7);
  EXPECT_TRUE(Options()->SelectAuxObjects());
  EXPECT_EQ(DS->AnimateTime(), 0);
  EXPECT_EQ(DS->GreyLinesColor(), 0x010203u);
  EXPECT_EQ(DS->PrecisionDigitsCount(), 3);
  EXPECT_TRUE(Host->Called("SetPrecision 3"));
  EXPECT_TRUE(Options()->BindingTypes() & BindPointBit(bptEnd));
}

TEST_F(Child3DToolsTest, AuxiliaryLinesFollowTheColourTableUnlessRecoloured) {
  const TColor old = DS->AuxLinesColor();
  TAuxLine3D* plain = TAuxLine3D::CreateOwned(Model);
  // This line has the current auxiliary colour and so follows the table; the one below has a
  // colour of its own and keeps it.
  plain->SetColor(old);
  TAuxLine3D* own = TAuxLine3D::CreateOwned(Model);
  own->SetColor(0x123456);
  // The colour table is shared by the whole program, so the entry is copied here and put back at
  // the end.
  const TPColor saved = Draw2D().LineTypeColors[0];
  // Picks a colour that differs from the old one, or the update would change nothing: if the old
  // colour is 0x00AA00, 0x00AB00 is used.
  Draw2D().LineTypeColors[0].Color = 0x00AA00 == old ? 0x00AB00 : 0x00AA00;
  Window->UpdateSettings();
  EXPECT_EQ(DS->AuxLinesColor(), Draw2D().LineTypeColors[0].Color);
  EXPECT_EQ(plain->Color(), Draw2D().LineTypeColors[0].Color);
  EXPECT_EQ(own->Color(), 0x123456u);
  Draw2D().LineTypeColors[0] = saved;
}

TEST_F(Child3DToolsTest, MaterialsFromTheBaseSkipInternalNames) {
  std::vector<std::string> asked;
  // The source writes into a local vector by reference, so the previous source must be restored
  // before the test returns.
  TTextureParamsSource old = SetTextureParamsSource([&](const std::string& name) {
    asked.push_back(name);
    return std::string("<Material><Color>255</Color><Texture>wood.jpg</Texture></Material>");
  });
  TMaterial named("ЛДСП Белый");
  TMaterial internal("~$$$Внутренний");
  TMaterial unnamed("");
  EXPECT_TRUE(Window->UpdateMaterialFromBase(&named));
  EXPECT_FALSE(Window->UpdateMaterialFromBase(&internal));
  EXPECT_FALSE(Window->UpdateMaterialFromBase(&unnamed));
  // Only one name arrived: the internal and the empty one are turned away before the source is
  // asked.
  EXPECT_EQ(asked, std::vector<std::string>{"ЛДСП Белый"});
  EXPECT_EQ(named.DiffuseColor(), 255u);
  EXPECT_EQ(named.Path(), "wood.jpg");
  // A material added to the window's list is offered too.
  DS->MtList()->AddMaterial("МДФ");
  DS->MtList()->AddMaterial("~$$$Ещё");
  // Adding to the list asks the source by itself, under the same rule for internal names.
  EXPECT_EQ(asked, (std::vector<std::string>{"ЛДСП Белый", "МДФ"}));
  SetTextureParamsSource(old);
}

// Without a source of its own the window asks the materials library: the
// tests' stand-in, with a description longer than the first buffer.
TEST_F(Child3DToolsTest, MaterialsFromTheBaseComeFromTheMaterialsLibrary) {
  TDynamicLibrary module;
  module.Load(ProgramFolder() + LibraryFileName("Mebrin"));
  // The cast is unchecked, so this signature has to match the exported function exactly.
  auto set = reinterpret_cast<void (*)(const char*, const char*)>(module.Procedure("StandInSetTextureParams"));
  std::string notes(6000, 'x');
  set("Дуб",
      ("<Material><Color>65280</Color><Texture>oak.jpg</Texture><Notes>" + notes + "</Notes></Material>").c_str());
  // A null source makes the window turn to the library; the previous one is put back at the end.
  TTextureParamsSource old = SetTextureParamsSource(nullptr);
  TMaterial oak("Дуб");
  TMaterial other("Бук");
  // A known colour, so that an unwanted change would show. The call for this material still
  // returns true, although the library does not know the name.
  other.SetDiffuseColor(0x123456);
  EXPECT_TRUE(Window->UpdateMaterialFromBase(&oak));
  EXPECT_TRUE(Window->UpdateMaterialFromBase(&other));
  EXPECT_EQ(oak.DiffuseColor(), 65280u);
  EXPECT_EQ(oak.Path(), "oak.jpg");
  EXPECT_EQ(other.DiffuseColor(), 0x123456u) << "unknown to the library: unchanged";
  set("Дуб", nullptr);
  SetTextureParamsSource(old);
}

// ---- Without a parameter panel ----

TEST(Child3DWithoutPanel, EveryToolStillStarts) {
  // Sets up by hand what the fixture does, since the host here must be made without a panel.
  TOvParams params{"", false};
  params.Reload();
  TOvParams* oldParams = SetOvParams(&params);
  test::TRecordingHost host(false);
  TCustomChild3D* window = TCustomChild::Create<TCustomChild3D>(&host);
  EXPECT_EQ(window->Params(), nullptr);
  EXPECT_EQ(window->ActionClass(), &TDefaultAction::Class());
  window->SetActionClass(&TRecordingTool::Class());
  EXPECT_EQ(window->ActionClass(), &TRecordingTool::Class());
  // The fallback to the default tool must also work when there is no panel to update.
  EXPECT_THROW(window->SetActionClass(&TFailingAction::Class()), E3DError);
  EXPECT_EQ(window->ActionClass(), &TDefaultAction::Class());
  window->UpdateSettings();
  EXPECT_TRUE(window->Options3D()->OnPopupMenu(1, 2));
  // BeginUpdate belongs to the panel, so without one it must never be called, not even around a
  // failing tool.
  EXPECT_FALSE(host.Called("BeginUpdate"));
  EXPECT_FALSE(host.Called("SetPrecision 0"));
  // Freed while the host and the parameters, both local, still exist. The old global parameters
  // come back before params goes out of scope.
  window->Free();
  SetOvParams(oldParams);
}

} // namespace
} // namespace orv
