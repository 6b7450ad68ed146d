#include <gtest/gtest.h>

#include <cmath>

#include "../view3d/ActionTestSupport.h"
#include "CollisionTestModels.h"
#include "quelvin/CollisionDetection3D.h"
#include "quelvin/ViewerDefaultAction.h"
#include "view3d/UndoRedo3D.h"

namespace orv::quelvin {
namespace {

using orv::test::TFakeActionControl;
using orv::test::TFakeTicksScope;
using test::AddBox;

void ExpectNormal(const TVector3d& actual, const TVector3d& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
  EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

// A parallel front view (right +x, up +y) of box A x, y, z in [0, 10] and
// wall B x in [30, 40], y, z in [-50, 50].
class MoveObjectActionTest : public ::testing::Test {
protected:
  void SetUp() override {
    Control.UseOneViewport();
    TDesigner3D& ds = Control.DSObj;
    ds.SetAnimateTime(0);
    ds.SetWindowSize(400, 300);
    ds.SetPerspective(false);
    A = AddBox(ds.Model(), {0, 0, 0}, {10, 10, 10});
    B = AddBox(ds.Model(), {30, -50, -50}, {40, 50, 50});
    ds.Camera()->Update();
    ds.ViewAll(40, false);
    Options.SetGridEnabled(false);
  }
  void TearDown() override {
    if (Action) TBaseAction::Free(Action);
  }
  template <class T> T* Start() {
    auto* a = static_cast<T*>(T::Class().Create(&Control, nullptr, &Options, &Undo));
    Action = a;
    return a;
  }
  TPoint Pixel(const TVector3d& p) {
    const T2DPoint s = Control.DSObj.ModelToScreen(p);
    return {int32_t(std::lround(s.x)), int32_t(std::lround(s.y))};
  }
  // The left edge of A.
  double AX() const { return A->GMin().x + A->PositionX(); }
  void Press(TPoint at) { Action->OnMouseDownEvent(&Control, mbLeft, TShiftState{ssLeft}, at.X, at.Y); }
  void MoveTo(TPoint at) { Action->OnMouseMoveEvent(&Control, TShiftState{ssLeft}, at.X, at.Y); }
  void Release(TPoint at) {
    Action->OnMouseUpEvent(&Control, mbLeft, TShiftState{}, at.X, at.Y);
    orv::test::FakeTicks() += 2000;
  }
  // From the press point to x pixels further right, in steps of 2 pixels.
  void DragRight(TPoint& at, int pixels) {
    for (int i = 0; i < pixels; i += 2) {
      at.X += 2;
      MoveTo(at);
    }
  }

  TFakeTicksScope Ticks;
  TFakeActionControl Control;
  TActionOptions Options{&Control.DSObj};
  TUndo3D Undo{&Control.DSObj};
  TTriMesh* A = nullptr;
  TTriMesh* B = nullptr;
  TBaseAction* Action = nullptr;
};

TEST_F(MoveObjectActionTest, ADragStopsAtTheWallKeepsTheAnchorAndIsOneUndoStep) {
  auto* action = Start<TMoveObjectAction>();
  TPoint at = Pixel({5, 5, 10});
  Press(at);
  EXPECT_TRUE(A->Selected()); // selected on the press
  at.X += 8;
  MoveTo(at); // beyond the drag threshold: the detector and the undo group
  ASSERT_NE(action->Detector(), nullptr);
  const double px = Control.DSObj.MillimetersInPixel();
  EXPECT_NEAR(action->Detector()->PenetrationThresold(), px * 400 / 6, 1e-9);
  EXPECT_NEAR(AX(), 0, 1e-9);
  // Far enough to reach the wall and on.
  DragRight(at, int(40 / px));
  EXPECT_NEAR(AX(), 20, 1e-6);
  EXPECT_TRUE(action->Detector()->CollisionOccured());
  const TVector3d anchor = action->OldPos();
  DragRight(at, 10);
  EXPECT_NEAR(AX(), 20, 1e-6);
  EXPECT_NEAR(action->OldPos().x, anchor.x, 1e-9);
  // Back to the left of the anchor: the box follows at once.
  at = Pixel({anchor.x - 6, anchor.y, 0});
  MoveTo(at);
  EXPECT_NEAR(AX(), 20 - (anchor.x - Control.DSObj.Get3dPointOnNearestPlane(at.X, at.Y, anchor).x), 1e-6);
  EXPECT_LT(AX(), 15);
  Release(at);
  EXPECT_EQ(action->Detector(), nullptr);
  EXPECT_EQ(Undo.UCount(), 1);
  Undo.UndoStep();
  EXPECT_NEAR(AX(), 0, 1e-9);
}

TEST_F(MoveObjectActionTest, ADragHeldBackByMoreThanASixthOfTheViewPassesThrough) {
  auto* action = Start<TMoveObjectAction>();
  TPoint at = Pixel({5, 5, 10});
  Press(at);
  at.X += 8;
  MoveTo(at);
  const double threshold = action->Detector()->PenetrationThresold();
  const TVector3d anchor = action->OldPos();
  // One jump that the wall would hold back by threshold + 10.
  at = Pixel({anchor.x + 20 + threshold + 10, anchor.y, 0});
  MoveTo(at);
  EXPECT_GT(AX(), 30);
  Release(at);
}

TEST_F(MoveObjectActionTest, ADragFromEmptySpaceLeavesTheSelection) {
  A->SetSelected(true);
  Start<TMoveObjectAction>();
  TPoint at = Pixel({-30, 5, 10});
  Press(at);
  DragRight(at, 40);
  Release(at);
  EXPECT_NEAR(AX(), 0, 1e-12);
  EXPECT_EQ(Undo.UCount(), 0);
}

TEST_F(MoveObjectActionTest, ForceMoveDragsTheSelectionFromEmptySpace) {
  A->SetSelected(true);
  auto* action = Start<TMoveObjectAction>();
  EXPECT_FALSE(action->ForceMove());
  action->SetForceMove(true);
  TPoint at = Pixel({-30, 5, 10});
  Press(at);
  at.X += 8;
  MoveTo(at);
  ASSERT_NE(action->Detector(), nullptr);
  // Anchored at the selected object's centre (on the plane z 5 through
  // it), which the same move brings under the pointer.
  EXPECT_NEAR(action->OldPos().z, 5, 1e-9);
  EXPECT_NEAR(AX() + 5, action->OldPos().x, 1e-6);
  EXPECT_LT(AX(), -20);
  at = Pixel({10, 5, 5});
  MoveTo(at);
  EXPECT_NEAR(AX() + 5, action->OldPos().x, 1e-6);
  EXPECT_GT(AX(), 0);
  Release(at);
}

TEST_F(MoveObjectActionTest, AutoRotateTurnsTheBackAgainstAWall) {
  auto* action = Start<TMoveObjectAction>();
  EXPECT_FALSE(action->AutoRotate());
  action->SetAutoRotate(true);
  TPoint at = Pixel({5, 5, 10});
  Press(at);
  at.X += 8;
  MoveTo(at);
  DragRight(at, int(30 / Control.DSObj.MillimetersInPixel()));
  ExpectNormal(action->CollisionNormal(), {-1, 0, 0});
  // Its own +Z now faces away from the wall and its back lies on it.
  ExpectNormal(A->NObjectToGlobal(ZAxis), {-1, 0, 0});
  TVector3d lo, hi;
  A->GetGlobalGabarits(lo, hi);
  EXPECT_NEAR(hi.x, 30, 1e-6);
  // Pushing on turns nothing more.
  const TQuaternion turned = A->Rotation();
  DragRight(at, 6);
  EXPECT_NEAR(A->Rotation().RealPart, turned.RealPart, 1e-12);
  Release(at);
  EXPECT_EQ(Undo.UCount(), 1);
  Undo.UndoStep();
  EXPECT_NEAR(A->Rotation().RealPart, 1, 1e-12);
}

TEST_F(MoveObjectActionTest, KeysMoveTheSelectionOneUnitAlongTheCamera) {
  auto* action = Start<TDefaultAction>();
  EXPECT_FALSE(action->ShowEdges());
  EXPECT_TRUE(action->ShowPoints());
  // Nothing selected: the key stays for the base handling.
  uint16_t key = 39;
  Action->OnKeyDown(&Control, key, TShiftState{});
  EXPECT_EQ(key, 39);
  EXPECT_NEAR(A->PositionX(), 0, 1e-12);

  A->SetSelected(true);
  struct Case {
    uint16_t Key;
    TVector3d Move;
  };
  const double h = 1 / std::sqrt(2.0);
  const Case cases[] = {{39, {1, 0, 0}}, {37, {-1, 0, 0}}, {38, {0, 1, 0}},   {40, {0, -1, 0}},
                        {33, {h, h, 0}}, {34, {h, -h, 0}}, {35, {-h, -h, 0}}, {36, {-h, h, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    A->SetPosition({0, 0, 0});
    key = c.Key;
    Action->OnKeyDown(&Control, key, TShiftState{});
    EXPECT_EQ(key, 0);
    EXPECT_NEAR(A->PositionX(), c.Move.x, 1e-9);
    EXPECT_NEAR(A->PositionY(), c.Move.y, 1e-9);
    EXPECT_NEAR(A->PositionZ(), c.Move.z, 1e-9);
  }
  // Against the wall the key moves only up to the contact; nothing is
  // recorded for undo.
  A->SetPosition({19.5, 0, 0});
  key = 39;
  Action->OnKeyDown(&Control, key, TShiftState{});
  EXPECT_NEAR(A->PositionX(), 20, 1e-9);
  EXPECT_EQ(Undo.UCount(), 0);
  // Other keys are left alone.
  key = 'A';
  Action->OnKeyDown(&Control, key, TShiftState{});
  EXPECT_EQ(key, 'A');
}

TEST_F(MoveObjectActionTest, SpaceResetsTheStatisticsAndTheTreeViewGetsTheTreeOnlyWhenInstalled) {
  Start<TDefaultAction>();
  A->SetSelected(true);
  uint16_t key = 39;
  Action->OnKeyDown(&Control, key, TShiftState{});
  EXPECT_GT(TCollDetect3D::Statistics().Queries, 0);
  key = 32;
  Action->OnKeyDown(&Control, key, TShiftState{});
  EXPECT_EQ(TCollDetect3D::Statistics().Queries, 0);

  int shown = 0;
  std::unique_ptr<TCDTree3D> kept;
  SetCollisionTreeViewer([&](std::unique_ptr<TCDTree3D> tree, TModel3D* model) {
    ++shown;
    EXPECT_EQ(model, Control.DSObj.Model());
    kept = std::move(tree);
  });
  key = 39;
  Action->OnKeyDown(&Control, key, TShiftState{});
  SetCollisionTreeViewer(nullptr);
  EXPECT_EQ(shown, 1);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->MeshCount(), 1); // the wall
}

} // namespace
} // namespace orv::quelvin
