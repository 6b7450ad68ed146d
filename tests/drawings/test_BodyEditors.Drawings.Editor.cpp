// The panel contour editor with the drawings of the drawing generator: the
// band marks as elements and the full-information view.
#include <gtest/gtest.h>

#include "../contour/BodyEditorsTestSupport.h"
#include "../contour/ContourEditorTestHost.h"
#include "contour/BodyEditors.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerState.h"
#include "draw2d/Typebuf.h"
#include "drawings/BodyEditors.Drawings.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"

namespace orv::test {
namespace {

constexpr uint16_t KeyDelete = 46;
constexpr uint16_t KeyF12 = 123;

// Drives the editor through a test host instead of a window, so cursor moves and key presses are
// direct calls. Each test starts from a 600 x 400 panel with bands on elements 0 and 2, which
// gives two marks.
class EditorWithDrawings : public ::testing::Test {
protected:
  void SetUp() override {
    StartUpDimensions();
    ResetRazmerState();
    // The buffer belongs to the engine's global state, so it is set up only when it is not there
    // yet; an earlier test in the same process may have made it.
    if (!Gpr().WydBufer) InitTypebuf();
    FreeDrawingsParams();
    RegisterPanelEditorDrawings(&Drawings);
    Host.Options.SetNotifyWnd(&Wnd);
    Host.Object->MakeRectangleContour(600, 400);
    for (int32_t e : {0, 2}) {
      TFurnButt* b = Host.Object->Butts()->Add();
      b->SetElemIndex(e);
      b->SetMaterial("Кромка 0.4");
      b->SetThickness(0.4);
    }
  }
  void TearDown() override {
    // The registration points at the fixture's own member, so it is withdrawn before that member
    // is destroyed.
    RegisterPanelEditorDrawings(nullptr);
    FreeDrawingsParams();
    ResetRazmerState();
  }

  TPanelEditorDrawings Drawings;
  TTestNotifyWindow Wnd;
  TContourEditorTestHost Host;
};

TEST_F(EditorWithDrawings, MarksArePickedAndDeletedAndTheFullViewReplacesThem) {
  auto* e = Host.Start<TFurnPanelCustomEditor>(false);
  e->SetAnimateCamera(false);
  e->EditPanel(Host.Object);
  Host.SetScale(0.5);
  ASSERT_EQ(e->ButtData()->Count(), 2);
  EXPECT_TRUE(e->PanelButtsExists());
  // The first mark is element 0's band, on the bottom side.
  T2DPoint lo, hi;
  e->ButtData()->Objects(0)->Gabarits(lo, hi);
  EXPECT_LT(lo.y, 1);
  const T2DElement& first = *e->ButtData()->Objects(0);
  const T2DElemList& strokes = first.AsList();
  ASSERT_GT(strokes.Count(), 0);
  T2DPoint a, b;
  strokes.Objects(0)->Gabarits(a, b);
  // The centre of a straight stroke's bounding box lies on the stroke, so the cursor lands on the
  // mark. The move comes first because the search below works from the cursor position.
  Host.Move({(a.x + b.x) / 2, (a.y + b.y) / 2});
  T2DElement* picked = e->FindElementAtCursor();
  ASSERT_NE(picked, nullptr);
  e->AddToSelection(picked, false);
  Host.Key(KeyDelete);
  EXPECT_EQ(e->ElemData(e->EditContour()->Objects(0))->Butts()->Count(), 0);
  EXPECT_EQ(e->ButtData()->Count(), 1);
  // Undone, the band and its mark are back.
  e->UndoLast();
  EXPECT_EQ(e->ElemData(e->EditContour()->Objects(0))->Butts()->Count(), 1);
  EXPECT_EQ(e->ButtData()->Count(), 2);
  // Redo leaves only the band on element 2, which is why closing the full view below brings back 1
  // mark and not 2.
  e->RedoLast();
  EXPECT_EQ(e->ButtData()->Count(), 1);

  const TShiftState all{ssCtrl, ssAlt, ssShift};
  Host.Key(KeyF12, all);
  EXPECT_TRUE(e->ShowFullInfo());
  EXPECT_EQ(e->ButtData()->Count(), 0);
  EXPECT_GT(e->InfoData()->Count(), 0);
  EXPECT_EQ(DrawingsParams()->Mode(), dmDefault);
  Host.Key(KeyF12, all);
  EXPECT_EQ(e->ButtData()->Count(), 1);
  EXPECT_EQ(e->InfoData()->Count(), 0);
}

TEST_F(EditorWithDrawings, APanelWithoutBandsHasNoMarks) {
  // The bands added by SetUp are removed before the editor opens the panel, so it starts without
  // them.
  Host.Object->Butts()->Clear();
  auto* e = Host.Start<TFurnPanelCustomEditor>(false);
  e->SetAnimateCamera(false);
  e->EditPanel(Host.Object);
  EXPECT_EQ(e->ButtData()->Count(), 0);
  EXPECT_FALSE(e->PanelButtsExists());
  // The full view has no marks either, and none come back without it.
  const TShiftState all{ssCtrl, ssAlt, ssShift};
  Host.Key(KeyF12, all);
  EXPECT_GT(e->InfoData()->Count(), 0);
  EXPECT_EQ(e->ButtData()->Count(), 0);
  Host.Key(KeyF12, all);
  EXPECT_EQ(e->InfoData()->Count(), 0);
  EXPECT_EQ(e->ButtData()->Count(), 0);
}

} // namespace
} // namespace orv::test
