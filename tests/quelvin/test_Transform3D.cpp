/*
 * Drives the precise move and rotate actions through a fake control and a test tool panel, then
 * reads the preview, the panel fields, the object positions and the undo list. A move takes two
 * clicks, start and end; a rotation takes three, for centre, start point and angle, and a typed
 * angle can replace the last. Start must run before Hover or ClickAt, because they work on the
 * shared Action pointer. The final test needs no scene and checks the pointing angle from bare
 * vectors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../kernel/KernelTestObjects.h"
#include "../support/ToolPanelTestSupport.h"
#include "../view3d/ActionTestSupport.h"
#include "CollisionTestModels.h"
#include "QuelvinTestModels.h"
#include "quelvin/Transform3D.h"
#include "view3d/ActionDataStorage.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/UndoRedo3D.h"

namespace orv::quelvin {
namespace {

using orv::test::TFakeActionControl;
using orv::test::TFakeTicksScope;
using orv::test::TTestDynButton;
using orv::test::TTestDynFloat;
using orv::test::TTestToolPanel;
using test::AddBox;
using test::AddPanel;

// The middle of the global bounds, so objects inside blocks are compared in model space. A box is
// symmetric about its centre, so this stays the turned centre at any angle and can be checked
// against Turned.
TVector3d Centre(const TObject3D* obj) {
  TVector3d lo, hi;
  obj->GetGlobalGabarits(lo, hi);
  return VectorMidPoint(lo, hi);
}

void ExpectVector(const TVector3d& actual, const TVector3d& expected, double tol = 1e-6) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// p turned by angle (radians, counter-clockwise) about the unit axis
// through the origin.
TVector3d Turned(const TVector3d& p, const TVector3d& n, double angle) {
  // The axis must have unit length. For p = (1, 0, 0) about +Z by a quarter turn, c is 0 and s is
  // 1, so the cross product alone remains and gives (0, 1, 0).
  const double c = std::cos(angle), s = std::sin(angle);
  return p * c + VectorCrossProduct(n, p) * s + n * ((n * p) * (1 - c));
}

// A front view of box A [0, 10]^3 (selected) and box B [50, 60] x [0, 10]
// x [0, 10].
class Transform3DTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterPersistentClasses(); // copies go through a model document
    Control.UseOneViewport();
    TDesigner3D& ds = Control.DSObj;
    ds.SetAnimateTime(0);
    ds.SetWindowSize(400, 300);
    ds.SetPerspective(false);
    A = AddBox(ds.Model(), {0, 0, 0}, {10, 10, 10});
    B = AddBox(ds.Model(), {50, 0, 0}, {60, 10, 10});
    ds.Camera()->Update();
    ds.ViewAll(40, false);
    Options.SetGridEnabled(false);
    A->SetSelected(true);
  }
  // The action was given pointers to Control, Panel, Options and Undo, so it is freed here, before
  // those members are destroyed. A test that frees it earlier must null the pointer or start
  // another action.
  void TearDown() override {
    if (Action) TBaseAction::Free(Action);
  }
  // Does not free an action that is already running; the caller does that first.
  template <class T> T* Start() {
    auto* a = static_cast<T*>(T::Class().Create(&Control, &Panel, &Options, &Undo));
    Action = a;
    return a;
  }
  // The 3D cursor at p, then a hover or a click there.
  void Hover(const TVector3d& p) {
    // The point is set directly in model space, so the tests do not depend on turning pixels into
    // 3D points.
    Action->SetPos3(p);
    Action->DoMove();
  }
  void ClickAt(const TVector3d& p) {
    Hover(p);
    Action->DoClick();
    // The fake clock moves on after the click, so two clicks at the same point are still apart in
    // time.
    orv::test::FakeTicks() += 2000;
  }
  TVector3d PreviewShift() const {
    // The fourth row of the matrix holds the translation. The cast needs Action to be one of the
    // transform actions.
    const TMatrix4 m = static_cast<TTransform3DAction*>(Action)->Preview()->LocalMatrix();
    return {m[3][0], m[3][1], m[3][2]};
  }
  std::string LastUndoName() const { return Undo.UCount() ? Undo.GetUndoOp(Undo.UCount() - 1)->Name() : ""; }

  TFakeTicksScope Ticks;
  // Declared before Options and Undo, which take the address of its DSObj; members are built in
  // this order and destroyed in reverse.
  TFakeActionControl Control;
  TTestToolPanel Panel;
  TActionOptions Options{&Control.DSObj};
  TUndo3D Undo{&Control.DSObj};
  TTriMesh* A = nullptr;
  TTriMesh* B = nullptr;
  TBaseAction* Action = nullptr;
};

TEST_F(Transform3DTest, PreciseMoveTakesTypedOffsetsAndAppliesOneUndoStep) {
  auto* action = Start<TPreciseMoveAction>();
  EXPECT_EQ(TPreciseMoveAction::Class().PrettyActionName(), "Сдвинуть");
  ASSERT_NE(Panel.Button("Копировать"), nullptr);
  EXPECT_FALSE(Panel.Button("Копировать")->Visible);
  TTestDynFloat* dx = Panel.Float("Dx");
  TTestDynFloat* dy = Panel.Float("Dy");
  TTestDynFloat* dz = Panel.Float("Dz");
  TTestDynFloat* fi = Panel.Float("Fi");
  ASSERT_TRUE(dx && dy && dz && fi);
  action->UpdateHint();
  EXPECT_EQ(action->Hint(), "Укажите исходную точку");
  B->SetHighlighted(true); // moves with the selection
  ClickAt({0, 0, 0});
  EXPECT_TRUE(action->StartAssigned());
  EXPECT_EQ(action->Hint(), "Укажите конечную точку");
  EXPECT_EQ(action->Preview()->Count(), 2);
  // Typing fixes Dy at 50, so the hover at y 10 changes just the other two fields and the preview
  // shifts by (30, 50, 20).
  dy->Type(50);
  Hover({30, 10, 20});
  ExpectVector(PreviewShift(), {30, 50, 20});
  EXPECT_DOUBLE_EQ(dx->Value, 30);
  EXPECT_DOUBLE_EQ(dy->Value, 50);
  EXPECT_DOUBLE_EQ(dz->Value, 20);
  // The typed value also wins over the click: A's centre goes from (5, 5, 5) to (35, 55, 25), and
  // B's x from 55 to 85.
  ClickAt({30, 10, 20});
  ExpectVector(Centre(A), {35, 55, 25});
  ExpectVector(Centre(B), {85, 55, 25});
  EXPECT_EQ(Undo.UCount(), 1);
  EXPECT_EQ(LastUndoName(), "Перемещение объектов");
  for (TTestDynFloat* f : {dx, dy, dz, fi})
    EXPECT_EQ(f->Value, 0);
  EXPECT_FALSE(dy->Fixed);
  EXPECT_FALSE(action->StartAssigned());
  // The fields follow the mouse again in the next move.
  ClickAt({0, 0, 0});
  Hover({1, 2, 3});
  EXPECT_DOUBLE_EQ(dy->Value, 2);
  // The second move has a start point but no end, so the one recorded step is still the first
  // move, and undoing it returns both boxes.
  Undo.UndoStep();
  ExpectVector(Centre(A), {5, 5, 5});
  ExpectVector(Centre(B), {55, 5, 5});
}

TEST_F(Transform3DTest, FiTurnsAboutTheStartPointInTheNegativeSense) {
  Start<TPreciseMoveAction>();
  ClickAt({0, 0, 0});
  Panel.Float("Fi")->Type(90);
  // The end is the same as the start, so the shift is zero and the turn is all that changes the
  // box.
  ClickAt({0, 0, 0});
  const TVector3d axis = Control.DSObj.ObservedDir();
  ExpectVector(Centre(A), Turned({5, 5, 5}, axis, -std::numbers::pi / 2));
}

TEST_F(Transform3DTest, AnObjectInsideATurnedBlockMovesInGlobalSpace) {
  A->SetSelected(false);
  T3DObjectList* block = T3DObjectList::CreateOwned(Control.DSObj.Model());
  // With the block turned by a quarter, a shift applied in its own axes would point the wrong way,
  // and the centre check below would fail.
  block->Rotate(ZAxis, std::numbers::pi / 2);
  block->SetPosition({100, 0, 0});
  TTriMesh* inner = AddBox(block, {0, 0, 0}, {10, 20, 30});
  inner->SetSelected(true);
  const TMatrix4 blockBefore = block->LocalMatrix();
  const TVector3d before = Centre(inner);
  Start<TPreciseMoveAction>();
  ClickAt({0, 0, 0});
  ClickAt({30, 10, 20});
  ExpectVector(Centre(inner), before + TVector3d{30, 10, 20});
  // The object moves within its block: neither the block's matrix nor the ownership may change.
  EXPECT_TRUE(SameMatrix(block->LocalMatrix(), blockBefore));
  EXPECT_EQ(inner->Owner(), block);
}

TEST_F(Transform3DTest, RotateByPointingAndByATypedAngle) {
  auto* action = Start<TPreciseRotateAction>();
  EXPECT_EQ(TPreciseRotateAction::Class().PrettyActionName(), "Повернуть");
  TTestDynFloat* angle = Panel.Float("Угол поворота");
  ASSERT_NE(angle, nullptr);
  action->UpdateHint();
  EXPECT_EQ(action->Hint(), "Укажите центр поворота");
  ClickAt({0, 0, 0});
  EXPECT_EQ(action->Hint(), "Задайте исходную точку");
  ClickAt({10, 0, 0});
  EXPECT_EQ(action->Hint(), "Укажите угол поворота");
  // A quarter turn by pointing; the field shows the preview's angle.
  Hover({0, 10, 0});
  EXPECT_NEAR(std::fabs(angle->Value), 90, 1e-9);
  ClickAt({0, 10, 0});
  EXPECT_EQ(LastUndoName(), "Поворот объектов");
  const TVector3d axis = Control.DSObj.ObservedDir();
  // X to Y is a positive turn about an axis along +Z and a negative one about its opposite. Either
  // way the centre (5, 5, 5) ends at (-5, 5, 5).
  const double sign = (VectorCrossProduct(XAxis, YAxis) * axis) < 0 ? -1 : 1;
  ExpectVector(Centre(A), Turned({5, 5, 5}, axis, sign * std::numbers::pi / 2));
}

TEST_F(Transform3DTest, ATypedAngleTurnsAtOnceOnlyAfterTheStartPoint) {
  {
    Start<TPreciseRotateAction>();
    ClickAt({0, 0, 0});
    Panel.Float("Угол поворота")->Type(30);
    // Applied to an empty preview: nothing turns, nothing recorded.
    ExpectVector(Centre(A), {5, 5, 5});
    EXPECT_EQ(Undo.UCount(), 0);
    TBaseAction::Free(Action);
    Action = nullptr;
  }
  Start<TPreciseRotateAction>();
  ClickAt({0, 0, 0});
  ClickAt({10, 0, 0});
  // No third click follows: with centre and start point known, typing the angle applies the
  // rotation.
  Panel.Float("Угол поворота")->Type(30);
  EXPECT_EQ(Undo.UCount(), 1);
  EXPECT_EQ(LastUndoName(), "Поворот объектов");
  TVector3d axis;
  double turned = 0;
  // The same rotation can be given as an axis and angle or with both signs flipped, so the checks
  // compare magnitudes.
  QuaternionToAxisAngle(A->Rotation(), axis, turned);
  EXPECT_NEAR(std::fabs(turned), std::numbers::pi / 6, 1e-9);
  EXPECT_NEAR(std::fabs(axis * Control.DSObj.ObservedDir()), 1, 1e-9);
}

TEST_F(Transform3DTest, CopiesGoToTheActiveRootAndCopyIsASetting) {
  auto* action = Start<TPreciseRotateAction>();
  TTestDynButton* copy = Panel.Button("Копировать");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->AutoCheck);
  EXPECT_TRUE(copy->Visible);
  copy->Click();
  ASSERT_TRUE(action->CopyChecked());
  // A panel, which its copies rebuild.
  TModel3D* model = Control.DSObj.Model();
  A->SetSelected(false);
  TFurnPanel* panel = AddPanel(model, 0, 0, 10, 10, 10);
  model->Build();
  panel->SetSelected(true);
  ExpectVector(Centre(panel), {5, 5, 5});
  // Copies are added at the end of the model, so the indexes from this count on are the new
  // objects.
  const int32_t count = model->Count();
  ClickAt({0, 0, 0});
  ClickAt({10, 0, 0});
  Hover({0, 10, 0});
  ClickAt({0, 10, 0});
  // While copying, the action keeps its centre and start point, so this further click makes a
  // second copy.
  ClickAt({0, 10, 0});
  EXPECT_EQ(model->Count(), count + 2);
  ExpectVector(Centre(panel), {5, 5, 5});
  EXPECT_TRUE(SameMatrix(panel->LocalMatrix(), IdentityMatrix));
  for (int32_t i = count; i < model->Count(); ++i) {
    TObject3D* made = model->Objects(i);
    EXPECT_NE(dynamic_cast<TFurnPanel*>(made), nullptr);
    // A turn about the view axis leaves z at 5; the distance from the old centre shows that the
    // copy did turn.
    EXPECT_NEAR(Centre(made).z, 5, 1e-6);
    EXPECT_GT(VectorLength(Centre(made) - TVector3d{5, 5, 5}), 1);
  }
  // The two copies are separate undo steps, so one undo removes just one of them.
  Undo.UndoStep();
  EXPECT_EQ(model->Count(), count + 1);

  // "Copy" in the action's settings node, read back by a new action.
  TActionDataStorage storage;
  storage.SaveAction(action);
  TXmlNode node = storage.NodeByName("TPreciseRotateAction", false);
  ASSERT_TRUE(node);
  // The default is the opposite of the expected value, so a setting that was not written fails the
  // check. The later read with a default of true works the same way.
  EXPECT_TRUE(node.ReadBool("Copy", false));
  TBaseAction::Free(Action);
  auto* second = Start<TPreciseRotateAction>();
  // A new action starts unchecked, so the checked state after loading can come only from the
  // storage.
  EXPECT_FALSE(second->CopyChecked());
  storage.LoadAction(second);
  EXPECT_TRUE(second->CopyChecked());
  Panel.Button("Копировать")->Click();
  storage.SaveAction(second);
  EXPECT_FALSE(storage.NodeByName("TPreciseRotateAction", true).ReadBool("Copy", true));
}

TEST_F(Transform3DTest, TheGuideLinesRunFromTheStartOrCentreToTheCursor) {
  auto* move = Start<TPreciseMoveAction>();
  orv::test::TRecordingRenderer render;
  move->AfterDrawModel(&render);
  EXPECT_EQ(render.LastLines.Count(), 0);
  ClickAt({1, 2, 3});
  Hover({30, 10, 20});
  move->AfterDrawModel(&render);
  ASSERT_EQ(render.LastLines.Count(), 2);
  ExpectVector(render.LastLines.GetItem(0), {1, 2, 3});
  ExpectVector(render.LastLines.GetItem(1), {30, 10, 20});
  TBaseAction::Free(Action);

  auto canvas = std::make_unique<orv::test::TRecordingCanvas>();
  // SetCanvas takes the ownership, so a plain pointer is kept to read the recorded lines.
  orv::test::TRecordingCanvas* lines = canvas.get();
  Control.DSObj.SetCanvas(std::move(canvas));
  auto* rotate = Start<TPreciseRotateAction>();
  rotate->Paint2D();
  EXPECT_TRUE(lines->Lines.empty());
  ClickAt({0, 0, 0});
  Hover({10, 0, 0});
  // Drops what the clicks and hovers may have drawn, so the last line comes from the Paint2D call
  // below.
  lines->Clear();
  rotate->Paint2D();
  ASSERT_FALSE(lines->Lines.empty());
  const auto& line = lines->Lines.back();
  const T2DPoint c = Control.DSObj.ModelToScreen({0, 0, 0});
  const T2DPoint p = Control.DSObj.ModelToScreen({10, 0, 0});
  EXPECT_NEAR(line.X1, c.x, 1e-9);
  EXPECT_NEAR(line.Y1, c.y, 1e-9);
  EXPECT_NEAR(line.X2, p.x, 1e-9);
  EXPECT_NEAR(line.Y2, p.y, 1e-9);
  EXPECT_EQ(line.Color, Control.DSObj.GreyLinesColor());
  EXPECT_EQ(line.Width, 1);
}

TEST(PointingAngleTest, NearlyOppositeVectorsGiveAHalfTurnNotNaN) {
  // These two round to a normalised product below -1.
  const TVector3d a{-0.9129825816118142, -10.101787042252369, 30.31859454455258};
  const TVector3d b = a * -7.908361176241581;
  // Makes sure the sample still rounds below -1 here; an arc cosine of such a value is NaN. As b
  // is a times a negative number, the true angle is a half turn.
  ASSERT_LT((a * b) / (VectorLength(a) * VectorLength(b)), -1.0);
  struct Case {
    TVector3d A, B, Axis;
    double Angle;
  };
  const double pi = std::numbers::pi;
  const Case cases[] = {
      {a, b, ZAxis, pi},
      {{1, 0, 0}, {0, 1, 0}, ZAxis, pi / 2},
      {{1, 0, 0}, {0, 1, 0}, NegZAxis, -pi / 2},
      {{1, 0, 0}, {3, 0, 0}, ZAxis, 0},
      {{0.0009, 0, 0}, {0, 1, 0}, ZAxis, 0}, // too short to point
  };
  // The sign follows the axis: X to Y is +90 degrees about +Z and -90 about -Z.
  for (const Case& c : cases) {
    const double angle = TPreciseRotateAction::PointingAngle(c.A, c.B, c.Axis);
    EXPECT_FALSE(std::isnan(angle));
    EXPECT_NEAR(angle, c.Angle, 1e-7);
  }
}

} // namespace
} // namespace orv::quelvin
