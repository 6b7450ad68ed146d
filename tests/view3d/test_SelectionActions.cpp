#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../kernel/KernelTestObjects.h"
#include "ActionTestSupport.h"
#include "kernel/Kernel3D.Lights.h"
#include "view3d/ActionOptions.h"
#include "view3d/Plane3DObjects.h"
#include "view3d/SelectionActions.h"
#include "view3d/UndoRedo3D.h"

namespace orv {
namespace {

using test::TFakeActionControl;
using test::TFakeTicksScope;
using test::TTestBox;

class TCountingOptions : public TActionOptions {
public:
  using TActionOptions::TActionOptions;
  int Updates = 0;
  void UpdateContent() override { ++Updates; }
};

// A parallel front view; a panel of 100 x 100 x 10 at the origin whose
// front face carries its four edges.
class SelectionActionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Control.UseOneViewport();
    TDesigner3D& ds = Control.DSObj;
    ds.SetAnimateTime(0);
    ds.SetWindowSize(400, 300);
    ds.SetPerspective(false);
    ds.SetDrawMode(dmLines);
    Panel = TTestBox::CreateOwned(ds.Model());
    Panel->SetSize({100, 100, 10});
    Panel->SetPosition({0, 0, 0});
    T3DEdgeList* e = Panel->Edges();
    e->AddLine({0, 0, 10}, {100, 0, 10});
    e->AddLine({100, 0, 10}, {100, 100, 10});
    e->AddLine({100, 100, 10}, {0, 100, 10});
    e->AddLine({0, 100, 10}, {0, 0, 10});
    ds.Camera()->Update();
    ds.ViewAll(40, false);
    Options.SetGridEnabled(false);
  }
  void TearDown() override {
    if (Action) TBaseAction::Free(Action);
  }
  template <class T> T* Start(TUndo3D* undo = nullptr) {
    auto* a = static_cast<T*>(T::Class().Create(&Control, nullptr, &Options, undo));
    Action = a;
    return a;
  }
  TPoint Pixel(const TVector3d& p) {
    const T2DPoint s = Control.DSObj.ModelToScreen(p);
    return {int32_t(std::lround(s.x)), int32_t(std::lround(s.y))};
  }
  void Drag(TShiftState keys, TPoint from, TPoint to) {
    TShiftState down = keys;
    down.Include(ssLeft);
    Action->OnMouseDownEvent(&Control, mbLeft, down, from.X, from.Y);
    Action->OnMouseMoveEvent(&Control, down, (from.X + to.X) / 2, (from.Y + to.Y) / 2);
    Action->OnMouseMoveEvent(&Control, down, to.X, to.Y);
    Action->OnMouseUpEvent(&Control, mbLeft, keys, to.X, to.Y);
    FakeTicksAdvance();
  }
  void Click(TShiftState keys, TPoint at) {
    TShiftState down = keys;
    down.Include(ssLeft);
    Action->OnMouseDownEvent(&Control, mbLeft, down, at.X, at.Y);
    Action->OnMouseUpEvent(&Control, mbLeft, keys, at.X, at.Y);
    FakeTicksAdvance();
  }
  static void FakeTicksAdvance() { test::FakeTicks() += 2000; }

  TFakeTicksScope Ticks;
  TFakeActionControl Control;
  TCountingOptions Options{&Control.DSObj};
  TTestBox* Panel = nullptr;
  TBaseAction* Action = nullptr;
};

TEST_F(SelectionActionsTest, WindowOverOneCornerSelectsOnlyWhenDraggedRightToLeft) {
  Start<TSelectionAction>();
  const TPoint c = Pixel({100, 100, 10}); // the top right corner on screen
  // Right to left: crossing.
  Drag(TShiftState{ssShift}, {c.X + 20, c.Y - 20}, {c.X - 20, c.Y + 20});
  EXPECT_TRUE(Panel->Selected());
  Panel->SetSelected(false);
  // Left to right over the same area: the panel is not wholly inside.
  Drag(TShiftState{ssShift}, {c.X - 20, c.Y - 20}, {c.X + 20, c.Y + 20});
  EXPECT_FALSE(Panel->Selected());
  // A window around the whole panel from left to right selects it.
  const TPoint a = Pixel({0, 0, 10});
  Drag(TShiftState{ssShift}, {a.X - 10, c.Y - 10}, {c.X + 10, a.Y + 10});
  EXPECT_TRUE(Panel->Selected());
}

TEST_F(SelectionActionsTest, PlainDragInARotatableViewRotatesAndSelectsNothing) {
  Start<TSelectionAction>();
  const double ax = Control.DSObj.AngleX(), ay = Control.DSObj.AngleY();
  const TPoint c = Pixel({100, 100, 10});
  Drag(TShiftState{}, {c.X + 20, c.Y - 20}, {c.X - 40, c.Y + 40});
  EXPECT_FALSE(Panel->Selected());
  EXPECT_TRUE(Control.DSObj.AngleX() != ax || Control.DSObj.AngleY() != ay);
}

TEST_F(SelectionActionsTest, ClickPicksAndClickOnEmptySpaceClearsOnlyWithSelectionUsingShift) {
  auto* a = Start<TSelectionAction>();
  const TPoint inside = Pixel({50, 50, 10});
  const TPoint empty{5, 5};
  for (bool usingShift : {true, false}) {
    SCOPED_TRACE(usingShift);
    Options.SetSelectionUsingShift(usingShift);
    Control.DSObj.Model()->UnSelectAll(nullptr);
    Click(TShiftState{}, inside);
    ASSERT_TRUE(Panel->Selected());
    EXPECT_EQ(a->ObjUnderCursor(), Panel);
    Click(TShiftState{}, empty);
    EXPECT_EQ(Panel->Selected(), !usingShift);
  }
  // Without SelectionUsingShift clicks toggle.
  Control.DSObj.Model()->UnSelectAll(nullptr);
  Click(TShiftState{}, inside);
  Click(TShiftState{}, inside);
  EXPECT_FALSE(Panel->Selected());
}

TEST_F(SelectionActionsTest, AuxiliaryLinesArePickedOnlyWithSelectAuxObjects) {
  auto* a = Start<TSelectionAction>();
  TAuxLine3D* line = TAuxLine3D::CreateOwned(Control.DSObj.Model());
  line->SetPosition({150, 50, 20});
  TSelectionAction::TSelectRay ray;
  ray.SetPosition({150, 50, 500});
  ray.SetDirection({0, 0, -1});
  ray.SetDistance(1000);
  EXPECT_FALSE(ray.CanIntersect(line));
  ray.SelectAuxLines = true;
  EXPECT_EQ(ray.CanIntersect(line), ray.TRayInfo::CanIntersect(line));
  // Other objects are the base's to judge.
  ray.SelectAuxLines = false;
  EXPECT_EQ(ray.CanIntersect(Panel), ray.TRayInfo::CanIntersect(Panel));
  // The pick ray takes the option.
  const TPoint p = Pixel({50, 50, 10});
  EXPECT_EQ(a->PickObject(p.X, p.Y), Panel);
}

TEST_F(SelectionActionsTest, AltDragTurnsAnOmniLightIntoASpotLightInOneUndoStep) {
  TUndo3D undo(&Control.DSObj);
  TLightSource* light = Control.DSObj.LightList()->AddLight();
  light->SetName("Лампа");
  light->SetPosition({50, 50, 100});
  light->SetLightStyle(lsOmni);
  light->SetDirection({0, 0, -50});
  auto* a = Start<TMoveLightAction>(&undo);
  ASSERT_TRUE(a->SelectLights());
  const TPoint at = Pixel({50, 50, 100});
  const TPoint to{at.X + 40, at.Y - 30};
  const TShiftState altLeft{ssAlt, ssLeft};
  a->OnMouseDownEvent(&Control, mbLeft, altLeft, at.X, at.Y);
  ASSERT_EQ(a->ObjUnderCursor(), light);
  ASSERT_EQ(a->MoveLight(), light);
  a->OnMouseMoveEvent(&Control, altLeft, at.X + 20, at.Y - 15);
  a->OnMouseMoveEvent(&Control, altLeft, to.X, to.Y);
  EXPECT_EQ(light->LightStyle(), lsSpot);
  EXPECT_TRUE(light->Attached());
  // The target follows the pointer, the light stays.
  const T2DPoint target = Control.DSObj.ModelToScreen(light->TargetPoint());
  EXPECT_NEAR(target.x, to.X, 0.51);
  EXPECT_NEAR(target.y, to.Y, 0.51);
  const T2DPoint pos = Control.DSObj.ModelToScreen(light->GPosition());
  EXPECT_NEAR(pos.x, at.X, 0.51);
  EXPECT_EQ(Options.Updates, 0);
  a->OnMouseUpEvent(&Control, mbLeft, TShiftState{ssAlt}, to.X, to.Y);
  EXPECT_EQ(Options.Updates, 1);
  ASSERT_EQ(undo.UCount(), 1);
  EXPECT_EQ(undo.GetUndoOp(0)->Name(), "Перемещение Лампа");
}

TEST_F(SelectionActionsTest, PlainDragMovesTheLight) {
  TLightSource* light = Control.DSObj.LightList()->AddLight();
  light->SetPosition({50, 50, 100});
  auto* a = Start<TMoveLightAction>();
  const TPoint at = Pixel({50, 50, 100});
  const TShiftState left{ssLeft};
  a->OnMouseDownEvent(&Control, mbLeft, left, at.X, at.Y);
  a->OnMouseMoveEvent(&Control, left, at.X + 30, at.Y);
  a->OnMouseUpEvent(&Control, mbLeft, TShiftState{}, at.X + 30, at.Y);
  EXPECT_EQ(light->LightStyle(), lsOmni);
  const T2DPoint pos = Control.DSObj.ModelToScreen(light->GPosition());
  EXPECT_NEAR(pos.x, at.X + 30, 0.51);
  EXPECT_NEAR(light->GPosition().z, 100, 1e-6);
}

} // namespace
} // namespace orv
