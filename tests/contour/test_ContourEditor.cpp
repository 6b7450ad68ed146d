#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../kernel/KernelTestObjects.h"
#include "ContourEditorTestHost.h"
#include "contour/ContourEditor.h"

namespace orv {
namespace {

using test::TContourEditorTestHost;

// For values computed directly; results that have passed through the camera or through pixels are
// compared with 1e-6 or looser.
constexpr double Eps = 1e-9;
constexpr uint16_t KeyEscape = 27;
constexpr uint16_t KeySpace = 32;
constexpr uint16_t KeyDelete = 46;

// The element editor as the tools register it; it notes what it was given.
class TTestElemEditor : public TBaseAction {
  ORV_ACTION_CLASS(TTestElemEditor)

public:
  using TBaseAction::TBaseAction;
  // Static, because the editor creates the action itself from its class and the test does not hold
  // the instance. The values outlive a test, so SetUp resets them.
  static inline int Started = 0;
  // Points to an element of the editor's working copy and does not own it.
  static inline T2DElement* Elem = nullptr;

protected:
  // A protected destructor keeps a test from deleting the action or putting it on the stack; it
  // has to be ended through the editor.
  ~TTestElemEditor() override = default;
};

// The counterpart for points. It keeps a copy of the coordinates, so the check does not depend on
// the element the point came from.
class TTestPointEditor : public TBaseAction {
  ORV_ACTION_CLASS(TTestPointEditor)

public:
  using TBaseAction::TBaseAction;
  static inline int Started = 0;
  static inline T2DPoint Point;

protected:
  ~TTestPointEditor() override = default;
};

// A drawing tool: it replaces a running tool.
class TTestTool : public TBaseAction {
  ORV_ACTION_CLASS(TTestTool)

public:
  using TBaseAction::TBaseAction;

protected:
  ~TTestTool() override = default;
};

class ContourEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    TTestElemEditor::Started = 0;
    TTestElemEditor::Elem = nullptr;
    TTestPointEditor::Started = 0;
    // The accessors return references to static slots, so these assignments hold for the whole
    // process until TearDown empties them.
    TContourEditorAction::ElemEditorClass() = &TTestElemEditor::Class();
    TContourEditorAction::PointEditClass() = &TTestPointEditor::Class();
    // The count is raised in the hook, which the editor calls with the element when it opens the
    // child, so it shows both the start and the argument.
    TContourEditorAction::OnEditElem() = [](TBaseAction*, T2DElement* e) {
      ++TTestElemEditor::Started;
      TTestElemEditor::Elem = e;
    };
    TContourEditorAction::OnEditPoint() = [](TBaseAction*, const T2DPoint& p) {
      ++TTestPointEditor::Started;
      TTestPointEditor::Point = p;
    };
    // Classes are compared by address, as one class object stands for one action class. Only
    // TTestTool counts as a drawing tool here.
    TContourEditorAction::ToolClassTest() = [](const TActionClass& c) { return &c == &TTestTool::Class(); };
  }
  void TearDown() override {
    // The editor goes before the hooks are emptied, so it does not run with half of them removed.
    Host.Free();
    TContourEditorAction::ElemEditorClass() = nullptr;
    TContourEditorAction::PointEditClass() = nullptr;
    TContourEditorAction::OnEditElem() = nullptr;
    TContourEditorAction::OnEditPoint() = nullptr;
    TContourEditorAction::ToolClassTest() = nullptr;
  }
  // A rectangle (0, 0)-(100, 50) and a line (200, 0)-(300, 0).
  static void RectAndLine(T2DElemList& c) {
    // The sides get the indices 0 to 3 with the bottom one first, and the line gets index 4. The
    // selection and click tests depend on this order.
    c.AddRectangle(0, 0, 100, 50);
    c.AddLine(200, 0, 300, 0);
  }
  // One real change of the working copy.
  void ChangeCopy() {
    // The element goes straight into the copy, past the editor's own commands, so ContourChanged
    // has to be called for the editor to notice it. The line lies at (500, 500), and a call adds
    // one element.
    Host.Editor->EditContour()->AddLine(500, 500, 510, 500);
    Host.Editor->ContourChanged();
  }
  TContourEditorTestHost Host;
};

void ExpectPoint(const T2DPoint& p, double x, double y, double eps = Eps) {
  EXPECT_NEAR(p.x, x, eps);
  EXPECT_NEAR(p.y, y, eps);
}

TEST_F(ContourEditorTest, StartsWithItsDefaults) {
  Host.Options.SetAutomaticEditorProjection(true);
  TDesigner3D& ds = Host.Control.DSObj;
  // A colour unlike the defaults, set before the start, so the test can see both that the editor
  // takes it over as its own line colour and that it is put back at the end.
  ds.SetLinesColor(0x123456);
  TContourEditorAction* e = Host.Start(false);
  EXPECT_TRUE(e->IgnoreGrid());
  EXPECT_TRUE(e->AnimateCamera());
  EXPECT_TRUE(e->AutoChooseProjection());
  EXPECT_TRUE(e->AutoEdit());
  EXPECT_FALSE(e->ShowElemSizes());
  EXPECT_FALSE(e->UseObjectsLCS());
  EXPECT_FALSE(e->ReadOnlyContour());
  EXPECT_EQ(e->HighlightedLineColor(), 0x00FF00u);
  EXPECT_EQ(e->DynamicLineColor(), 0xC0C0C0u);
  EXPECT_EQ(e->SelectorLineColor(), 0xFF00FFu);
  EXPECT_EQ(e->AuxLineColor(), 0u);
  EXPECT_EQ(e->LineColor(), 0x123456u);
  EXPECT_EQ(e->SelectedLineColor(), ds.SelectionLinesColor());
  EXPECT_EQ(e->AuxLineWidth(), ds.GreyLinesWidth());
  EXPECT_EQ(e->LineWidth(), ds.LinesWidth());
  // The model is drawn grey while the contour is edited.
  EXPECT_EQ(ds.LinesColor(), ds.GreyLinesColor());
  EXPECT_TRUE(Host.Control.Render.ForceGreyLinesColor());
  EXPECT_TRUE(e->DisableRotation());
  const TContourEditorImages& i = e->BtnImages();
  EXPECT_EQ(i.Ok, -1);
  EXPECT_EQ(i.Finish, -1);
  EXPECT_EQ(i.Dug3, -1);
  // Pins the structure to 46 values of 32 bits without padding. Adding or removing an image
  // changes this number.
  EXPECT_EQ(sizeof(TContourEditorImages), 46 * sizeof(int32_t));
  // The designer belongs to the host's control and outlives the editor, so it can still be asked
  // whether its colour and the grey mode were put back.
  Host.Free();
  EXPECT_EQ(ds.LinesColor(), 0x123456u);
  EXPECT_FALSE(Host.Control.Render.ForceGreyLinesColor());
}

// Both ends are measured from the first point, 100000 each way along the unit direction; the
// second point gives only the direction. From (1, 1) towards (2, 1) the ends are 1 - 100000 =
// -99999 and 1 + 100000 = 100001. Where the points coincide there is no direction, and the x axis
// is used.
TEST(AuxLine, MakeAuxExtendsBothWays) {
  struct TCase {
    T2DPoint p1, p2, e1, e2;
  } cases[] = {
      {{1, 1}, {2, 1}, {-99999, 1}, {100001, 1}},
      {{3, 4}, {3, 4}, {-99997, 4}, {100003, 4}}, // degenerate: along x
      {{0, 0}, {0, -5}, {0, 100000}, {0, -100000}},
  };
  for (const TCase& c : cases) {
    TAuxLine l(c.p1, c.p2);
    l.MakeAux();
    ExpectPoint(l.Pos1, c.e1.x, c.e1.y, 1e-6);
    ExpectPoint(l.Pos2, c.e2.x, c.e2.y, 1e-6);
  }
}

// ---- Finish and cancel ----

TEST_F(ContourEditorTest, CancelWithoutChangeEndsAtOnce) {
  Host.SetContour([](T2DElemList& c) { c.AddRectangle(0, 0, 600, 400); });
  Host.Start();
  ASSERT_NE(Host.CancelItem(), nullptr);
  Host.CancelItem()->Click();
  EXPECT_TRUE(Host.EditorEnded());
  EXPECT_TRUE(Host.Answers.Shown.empty());
}

TEST_F(ContourEditorTest, CancelAfterChangeAsksAndNoKeepsEditing) {
  Host.SetContour([](T2DElemList& c) { c.AddRectangle(0, 0, 600, 400); });
  Host.Start();
  ChangeCopy();
  // Prepared before the click, because the question is asked and answered within it.
  Host.Answers.Answers = {mrNo};
  Host.CancelItem()->Click();
  ASSERT_EQ(Host.Answers.Shown.size(), 1u);
  EXPECT_EQ(Host.Answers.Shown[0], "Контур отредактирован. Отменить внесенные изменения?");
  EXPECT_FALSE(Host.EditorEnded());

  Host.Answers.Answers = {mrYes};
  Host.CancelItem()->Click();
  EXPECT_TRUE(Host.EditorEnded());
  // The object's contour stays as it was.
  EXPECT_EQ(Host.Object->Contour()->Count(), 4);
}

// Esc works in steps: the first press only clears the selection, and the next one would cancel,
// but not with changes in the copy. Those can be given up only through the cancel item, which
// asks.
TEST_F(ContourEditorTest, EscClearsSelectionFirstAndNeverCancelsAChangedContour) {
  Host.SetContour([](T2DElemList& c) { c.AddRectangle(0, 0, 600, 400); });
  TContourEditorAction* e = Host.Start();
  ChangeCopy();
  e->AddToSelection(e->EditContour()->First(), false);
  EXPECT_EQ(Host.Key(KeyEscape), 0);
  EXPECT_EQ(e->SelList()->Count(), 0);
  EXPECT_FALSE(Host.EditorEnded());
  Host.Key(KeyEscape);
  EXPECT_FALSE(Host.EditorEnded());
  EXPECT_FALSE(e->CanCancel());
}

TEST_F(ContourEditorTest, EscCancelsAnUnchangedContour) {
  Host.SetContour([](T2DElemList& c) { c.AddRectangle(0, 0, 600, 400); });
  Host.Start();
  Host.Key(KeyEscape);
  EXPECT_TRUE(Host.EditorEnded());
}

TEST_F(ContourEditorTest, UnchangedFinishWritesBackAndRebuilds) {
  Host.SetContour([](T2DElemList& c) { c.AddRectangle(0, 0, 600, 400); });
  Host.Start();
  // Behind the editor's back the object gets another contour.
  Host.SetContour([](T2DElemList& c) { c.AddRectangle(0, 0, 100, 100); });
  ASSERT_NE(Host.FinishButton(), nullptr);
  EXPECT_EQ(Host.FinishButton()->ShortCut, "Ctrl+Enter");
  EXPECT_EQ(Host.FinishButton()->DisplayMode, 1);
  Host.FinishButton()->Click();
  EXPECT_TRUE(Host.EditorEnded());
  const T2DElemList& c = *Host.Object->Contour();
  ASSERT_EQ(c.Count(), 4);
  T2DPoint mn, mx;
  c.Gabarits(mn, mx);
  ExpectPoint(mn, 0, 0);
  ExpectPoint(mx, 600, 400);
  // Rebuilt: the panel's body follows the contour written back.
  TVector3d bmin, bmax;
  // Measures the built body and not the contour, so it fails if the contour is written back
  // without a rebuild.
  ASSERT_TRUE(Host.Object->CalculateGabarits(bmin, bmax, IdentityMatrix));
  EXPECT_NEAR(bmax.x - bmin.x, 600, 1e-6);
  EXPECT_NEAR(bmax.y - bmin.y, 400, 1e-6);
}

TEST_F(ContourEditorTest, ModelHistoryIsPendingFromFirstChangeToFinishWithoutStep) {
  Host.SetContour([](T2DElemList& c) { c.AddRectangle(0, 0, 600, 400); });
  // Read before the editor starts, so the later comparison covers the whole session.
  const int32_t ops = Host.Undo.OpCount();
  TContourEditorAction* e = Host.Start();
  EXPECT_FALSE(Host.Undo.IsTherePendingChanges());
  EXPECT_FALSE(e->PendChanges());
  ChangeCopy();
  // The first change marks the model's history as pending, and finishing clears the mark without
  // adding an operation. Single edits are recorded in the snapshots of the copy instead.
  EXPECT_TRUE(Host.Undo.IsTherePendingChanges());
  ChangeCopy();
  Host.FinishButton()->Click();
  EXPECT_TRUE(Host.EditorEnded());
  EXPECT_FALSE(Host.Undo.IsTherePendingChanges());
  EXPECT_EQ(Host.Undo.OpCount(), ops);
  // Four sides and the two lines from the two calls of ChangeCopy.
  EXPECT_EQ(Host.Object->Contour()->Count(), 6);
}

TEST_F(ContourEditorTest, UndoAndRedoStepTheSnapshots) {
  Host.SetContour([](T2DElemList& c) { c.AddRectangle(0, 0, 600, 400); });
  TContourEditorAction* e = Host.Start();
  int changes = 0;
  e->OnContentChanged = [&](TCustomContourEditor*) { ++changes; };
  e->AddToSelection(e->EditContour()->First(), false);
  EXPECT_EQ(Host.Key(KeyDelete), 0);
  EXPECT_EQ(e->EditContour()->Count(), 3);
  EXPECT_TRUE(e->CanUndo());
  e->UndoLast();
  EXPECT_EQ(e->EditContour()->Count(), 4);
  // The restored side does not come back selected, although it was selected when it was deleted.
  EXPECT_EQ(e->SelList()->Count(), 0);
  EXPECT_TRUE(e->CanRedo());
  e->RedoLast();
  EXPECT_EQ(e->EditContour()->Count(), 3);
  // At least one notice each for the delete, the undo and the redo. It is a lower bound, so
  // further notices for the same step are allowed.
  EXPECT_GE(changes, 3);
}

// ---- The working frame ----

class WorkingFrameTest : public ContourEditorTest {
protected:
  // The panel's Z axis along the global X axis.
  void TurnPanel() {
    // The square root of one half is both the sine and the cosine of 45 degrees, so the quaternion
    // is a quarter turn about the Y axis.
    const double h = std::sqrt(0.5);
    Host.Object->SetRotation(TQuaternion{{0, h, 0}, h});
    TVector3d z = VectorTransformDir({0, 0, 1}, Host.Object->GlobalMatrix());
    // Which way the turn goes depends on the sign convention of the quaternion. The result is
    // measured, and the opposite turn is taken if Z ended up along negative X.
    if (z.x < 0) {
      Host.Object->SetRotation(TQuaternion{{0, -h, 0}, h});
      z = VectorTransformDir({0, 0, 1}, Host.Object->GlobalMatrix());
    }
    ASSERT_NEAR(z.x, 1, 1e-12);
  }
};

TEST_F(WorkingFrameTest, PanelAlongGlobalXIsSeenFromItsBack) {
  TurnPanel();
  Host.SetContour([](T2DElemList& c) { c.AddRectangle(0, 0, 600, 400); });
  TContourEditorAction* e = Host.Start();
  ASSERT_FALSE(e->AutoChooseProjection());
  T2DPoint mn, mx;
  ASSERT_TRUE(e->GetContourGabarits(mn, mx));
  // Seen from the back, x is mirrored: the panel's 0 to 600 becomes -600 to 0 in the working
  // frame, while y stays.
  ExpectPoint(mn, -600, 0);
  ExpectPoint(mx, 0, 400);
  // The working frame is seen face-on: x to the right, y upwards.
  const T2DPoint o = e->WorkingToScreen({0, 0}), px = e->WorkingToScreen({10, 0}), py = e->WorkingToScreen({0, 10});
  // Ten units make 20 pixels, half a millimetre to a pixel. Screen y grows downwards, hence the
  // -20 for a step up.
  EXPECT_NEAR(px.x - o.x, 20, 1e-6);
  EXPECT_NEAR(px.y - o.y, 0, 1e-6);
  EXPECT_NEAR(py.y - o.y, -20, 1e-6);
  EXPECT_NEAR(py.x - o.x, 0, 1e-6);

  Host.FinishButton()->Click();
  ASSERT_TRUE(Host.EditorEnded());
  // Finishing takes the contour back from the mirrored frame to the panel's own coordinates.
  Host.Object->Contour()->Gabarits(mn, mx);
  ExpectPoint(mn, 0, 0);
  ExpectPoint(mx, 600, 400);
}

TEST_F(WorkingFrameTest, SpaceFlipsTheProjectionWithoutLoss) {
  TurnPanel();
  Host.SetContour([](T2DElemList& c) { c.AddRectangle(0, 0, 600, 400); });
  TContourEditorAction* e = Host.Start();
  const int snapshots = e->EditContour()->HistoryCount();
  // A flip converts the copy to the other side's frame and counts as a change with its own
  // snapshot. Two flips must give the first bounds again, or finishing would write a shifted or
  // mirrored contour.
  Host.Key(KeySpace);
  EXPECT_TRUE(e->AutoChooseProjection());
  EXPECT_EQ(e->EditContour()->HistoryCount(), snapshots + 1);
  Host.Key(KeySpace);
  EXPECT_FALSE(e->AutoChooseProjection());
  EXPECT_EQ(e->EditContour()->HistoryCount(), snapshots + 2);
  T2DPoint mn, mx;
  e->GetContourGabarits(mn, mx);
  ExpectPoint(mn, -600, 0);
  ExpectPoint(mx, 0, 400);
  Host.Answers.Answers = {};
  Host.FinishButton()->Click();
  ASSERT_TRUE(Host.EditorEnded());
  Host.Object->Contour()->Gabarits(mn, mx);
  ExpectPoint(mn, 0, 0);
  ExpectPoint(mx, 600, 400);
}

TEST_F(WorkingFrameTest, IdentityPanelWorksInItsOwnCoordinates) {
  Host.SetContour([](T2DElemList& c) { c.AddRectangle(0, 0, 600, 400); });
  TContourEditorAction* e = Host.Start();
  T2DPoint mn, mx;
  e->GetContourGabarits(mn, mx);
  ExpectPoint(mn, 0, 0);
  ExpectPoint(mx, 600, 400);
  // Events given as working-frame points come back as such.
  const TPoint p = Host.Pixel({50, 0.5});
  ExpectPoint(e->CursorPoint2D(p.X, p.Y), 50, 0.5, 1e-6);
}

// ---- Ortho snapping ----

TEST_F(ContourEditorTest, OrthoSnapsToTheNearestAxisDirection) {
  // The line is far from the cursor positions used below, so no contour point interferes with the
  // ortho result.
  Host.SetContour([](T2DElemList& c) { c.AddLine(1000, 1000, 1100, 1000); });
  Host.Options.SetOrthoEnabled(true);
  // In radians, about 7 degrees. The cursor (100, 10) is 5.7 degrees off the x axis and snaps to
  // (100, 0), while (100, 15) is 8.5 degrees off and stays. At the origin itself there is no
  // direction to snap.
  Host.Options.SetOrthoAngle(0.12217);
  TContourEditorAction* e = Host.Start();
  e->BeginOrtho({0, 0});
  struct TCase {
    T2DPoint cursor, expected;
  } cases[] = {{{100, 10}, {100, 0}}, {{10, 100}, {0, 100}}, {{100, 15}, {100, 15}}, {{0, 0}, {0, 0}}};
  for (const TCase& c : cases) {
    // Packs the cursor into one number for the failure message: (100, 10) shows as 100010.
    SCOPED_TRACE(c.cursor.x * 1000 + c.cursor.y);
    Host.Move(c.cursor);
    ExpectPoint(e->CurPoint2D(), c.expected.x, c.expected.y, 1e-6);
  }
}

TEST_F(ContourEditorTest, UnalignedTemporaryOrthoPointIsDroppedBeyondTwiceTheCaptureDistance) {
  Host.SetContour([](T2DElemList& c) { c.AddLine(1000, 1000, 1100, 1000); });
  // In pixels: 6 make 3 mm here, so the limit of twice the distance is 6 mm. (204, 204) is 5.66 mm
  // from the point and keeps it, (205, 205) is 7.07 mm away and drops it.
  Host.Options.SetCaptureDistance(6);
  TContourEditorAction* e = Host.Start();
  ASSERT_NEAR(e->MillimetersInPixel(), 0.5, 1e-9);
  e->ActivateTempOrthoPoint({200, 200});
  Host.Move({204, 204});
  // Called for its effect on the temporary point; the position returned is not needed.
  e->CurPoint2D();
  EXPECT_TRUE(e->TempOrthoPointActive());
  Host.Move({205, 205});
  e->CurPoint2D();
  EXPECT_FALSE(e->TempOrthoPointActive());
  // Aligned, it is drawn and kept at any distance.
  e->ActivateTempOrthoPoint({200, 200});
  Host.Move({300, 201});
  ExpectPoint(e->CurPoint2D(), 300, 200, 1e-6);
  EXPECT_TRUE(e->TempOrthoPointActive());
  EXPECT_TRUE(e->TempOrthoPointDrawn());
}

// ---- Element and binding-point searches ----

TEST_F(ContourEditorTest, AuxiliaryElementWinsOnlyWhenNearerByMoreThanTheTolerance) {
  Host.SetContour([](T2DElemList& c) { c.AddLine(0, 0, 100, 0); });
  TContourEditorAction* e = Host.Start();
  const T2DElement* line = e->EditContour()->First();
  // At 0.0008 above the line it is nearer to the cursor, 0.4992 against 0.5, but by too little to
  // win. Raised to 0.3 it is nearer by 0.3 and takes over.
  auto* aux = new TAuxLine({0, 0.0008}, {1, 0.0008});
  aux->MakeAux();
  e->AuxContour()->Add(aux);
  Host.Move({50, 0.5});
  EXPECT_EQ(e->CurElem(), line);
  aux->Pos1.y = aux->Pos2.y = 0.3;
  // The cursor is moved again, to the same place, so that the element under it is searched with
  // the line's new position.
  Host.Move({50, 0.5});
  EXPECT_EQ(e->CurElem(), aux);
}

TEST_F(ContourEditorTest, AuxiliaryLinesOfferTheirIntersectionAndAModelPointReplacesIt) {
  Host.SetContour([](T2DElemList& c) { c.AddLine(1000, 1000, 1100, 1000); });
  TContourEditorAction* e = Host.Start();
  auto* v = new TAuxLine({30, 0}, {30, 1});
  v->MakeAux();
  auto* h = new TAuxLine({0, 20}, {1, 20});
  h->MakeAux();
  e->AuxContour()->Add(v);
  e->AuxContour()->Add(h);
  // About 0.71 mm, or 1.4 pixels, from the crossing at (30, 20), well within the 6 pixels given to
  // the search.
  const TPoint cur = Host.Pixel({30.5, 20.5});
  TVector3d pos;
  // Set to another kind than the expected one, so an output that is not written would fail the
  // check.
  TBindPointType kind = bptEnd;
  ASSERT_TRUE(e->FindBindingPoint(cur, 6, pos, kind, nullptr));
  EXPECT_EQ(kind, bptIntersection);
  // The position found is global; the inverse object matrix brings it into the contour's plane for
  // the comparison.
  const TVector3d w = VectorTransform(pos, e->InvObjMatrix());
  EXPECT_NEAR(w.x, 30, 1e-6);
  EXPECT_NEAR(w.y, 20, 1e-6);

  // A model edge ending nearer to the cursor.
  test::TTestBox* box = test::TTestBox::CreateOwned(Host.Control.DSObj.Model());
  box->SetSize({16, 21, 1});
  box->SetPosition({30, 20, 17}); // in front of the panel
  // Relative to the box, the edge starts at (0.2, 0.2), which is (30.2, 20.2) globally. That is
  // 0.42 from the cursor against 0.71 for the crossing, so the end point of the edge must replace
  // it.
  box->Edges()->AddLine({0.2, 0.2, 0}, {15, 20, 0});
  kind = bptEnd;
  ASSERT_TRUE(e->FindBindingPoint(cur, 6, pos, kind, nullptr));
  EXPECT_EQ(kind, bptEnd);
  EXPECT_NEAR(pos.x, 30.2, 1e-6);
  EXPECT_NEAR(pos.y, 20.2, 1e-6);
}

TEST_F(ContourEditorTest, EdgeUnderTheCursorLiesOnTheContour) {
  Host.SetContour([](T2DElemList& c) {
    c.AddLine(0, 0, 100, 0);
    c.AddCircle(300, 300, 50);
  });
  TContourEditorAction* e = Host.Start();
  Host.Move({50, 0.5});
  T3DEdge* edge = e->FindEdge(Host.Pixel({50, 0.5}));
  ASSERT_NE(edge, nullptr);
  ASSERT_EQ(edge->Count(), 2);
  EXPECT_LT(VectorDistance(edge->GVertices(0), {0, 0, 0}), 1e-9);
  EXPECT_LT(VectorDistance(edge->GVertices(1), {100, 0, 0}), 1e-9);
  // Half a millimetre outside the circle of radius 50. A circle has to come back as a circle edge
  // with its centre and radius, not as a chain of short lines.
  Host.Move({350.5, 300});
  auto* circle = dynamic_cast<T3DCircleEdge*>(e->FindEdge(Host.Pixel({350.5, 300})));
  ASSERT_NE(circle, nullptr);
  EXPECT_NEAR(circle->Radius(), 50, 1e-12);
  EXPECT_LT(VectorDistance(circle->GCenter(), {300, 300, 0}), 1e-9);
  // Its middle is the nearest middle of the contour.
  TVector3d middle;
  // The cursor is 5.8 mm from the line's middle at (50, 0), and the call takes no search distance.
  ASSERT_TRUE(e->FindEdgeMiddle(Host.Pixel({45, 3}), middle, nullptr));
  EXPECT_LT(VectorDistance(middle, {50, 0, 0}), 1e-9);
}

TEST(ContourBindingPoint2D, BoundsFilterFindsWhatTheFullSearchFinds) {
  T2DElemList contour;
  for (int i = 0; i < 40; ++i)
    contour.AddLine(i * 10.0, -100, i * 10.0 + 5, 100);
  TAuxLine* aux = new TAuxLine({0, 3}, {1, 3});
  aux->MakeAux();
  T2DElemList auxList;
  auxList.Add(aux);
  TContourSnapSources src;
  src.Contour = &contour;
  src.Aux = &auxList;
  src.Types = BindPointBit(bptIntersection);
  // The first three positions lie within 4 of a crossing; for x = 0 it is 2.76 away. From 399 the
  // last crossing at 392.575 is too far, so the case with nothing found is covered too.
  for (double x : {0.0, 51.0, 123.4, 399.0}) {
    double d1 = 4, d2 = 4;
    T2DPoint q1, q2;
    TBindPointType k1 = bptEnd, k2 = bptEnd;
    const bool f1 = FindContourBindingPoint2D(src, {x, 2}, d1, q1, k1, true);
    const bool f2 = FindContourBindingPoint2D(src, {x, 2}, d2, q2, k2, false);
    EXPECT_EQ(f1, f2);
    // Compared exactly: the filter may only leave out elements that cannot win and must not change
    // the arithmetic for the others.
    EXPECT_EQ(d1, d2);
    ExpectPoint(q1, q2.x, q2.y);
  }
}

// ---- Mouse and selection ----

TEST_F(ContourEditorTest, BandSelectsInsideLeftToRightAndCrossingRightToLeft) {
  Host.SetContour(RectAndLine);
  TContourEditorAction* e = Host.Start();
  const T2DElemList& c = *e->EditContour();
  // From left to right an element must lie wholly inside the band. The four sides do, while the
  // line beginning at x = 200 is outside.
  Host.Drag({-10, -10}, {150, 60});
  ASSERT_EQ(e->SelList()->Count(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(e->GetElemSelected(c.Objects(i)));
  EXPECT_FALSE(e->GetElemSelected(c.Objects(4)));

  e->ClearSelection();
  // From right to left touching is enough. The band covers x from 50 to 150 and y from -10 to 25,
  // which meets only the bottom and the right side.
  Host.Drag({150, 25}, {50, -10});
  ASSERT_EQ(e->SelList()->Count(), 2);
  for (const T2DElement* s : *e->SelList()) {
    const T2DLine& l = s->AsLine();
    // The sides are recognised by their coordinates, so the order of the selection list does not
    // matter.
    const bool bottom = std::fabs(l.Pos1.y) < Eps && std::fabs(l.Pos2.y) < Eps && l.Pos1.x < 150;
    const bool right = std::fabs(l.Pos1.x - 100) < Eps && std::fabs(l.Pos2.x - 100) < Eps;
    EXPECT_TRUE(bottom || right);
  }

  e->ClearSelection();
  // A band of no width selects nothing, although it runs across the bottom and the top side, and
  // it is not taken for a click on an element either.
  Host.Drag({50, -10}, {50, 60});
  EXPECT_EQ(e->SelList()->Count(), 0);
  EXPECT_EQ(TTestElemEditor::Started, 0);
}

TEST_F(ContourEditorTest, ReadOnlyContourEditsNothingButTheBandSelects) {
  Host.SetContour(RectAndLine);
  TContourEditorAction* e = Host.Start();
  e->SetReadOnlyContour(true);
  Host.Move({50, 0.5});
  EXPECT_EQ(e->CurElem(), nullptr);
  Host.Click({50, 0.5});
  // The double click is sent to the editor directly in pixels, the other events go through the
  // host's helpers.
  TPoint p = Host.Pixel({50, 0.5});
  e->DblClick(mbLeft, p.X, p.Y);
  Host.Click({0, 0});
  EXPECT_EQ(TTestElemEditor::Started, 0);
  EXPECT_EQ(TTestPointEditor::Started, 0);
  EXPECT_EQ(e->SelList()->Count(), 0);
  Host.Drag({-10, -10}, {150, 60});
  EXPECT_EQ(e->SelList()->Count(), 4);
}

TEST_F(ContourEditorTest, ClicksStartTheEditorsOrSelect) {
  Host.SetContour(RectAndLine);
  TContourEditorAction* e = Host.Start();
  T2DElement* bottom = e->EditContour()->First();
  // A lone element opens the element editor.
  Host.Click({50, 0.5});
  EXPECT_EQ(TTestElemEditor::Started, 1);
  EXPECT_EQ(TTestElemEditor::Elem, bottom);
  e->FinishChild();
  // Ending a child leaves work in the control's queue. It is run here so that the next click does
  // not meet the old child.
  Host.Control.RunQueue();
  // An end point starts point editing, even with elements selected.
  e->AddToSelection(bottom, false);
  // The corner (100, 0) is one pixel away, so the point wins over the two sides that meet there
  // and over the selection.
  Host.Click({100, 0.5});
  EXPECT_EQ(TTestPointEditor::Started, 1);
  ExpectPoint(TTestPointEditor::Point, 100, 0);
  e->FinishChild();
  Host.Control.RunQueue();
  // An auxiliary line is only selected.
  e->ClearSelection();
  auto* aux = new TAuxLine({0, 30}, {1, 30});
  aux->MakeAux();
  e->AuxContour()->Add(aux);
  // At x = 300 the auxiliary line passes at y = 30, half a millimetre from the cursor, and the end
  // of the contour's line is 30 mm off. The count stays at 1 because no editor opens for it.
  Host.Click({300, 30.5});
  EXPECT_EQ(TTestElemEditor::Started, 1);
  EXPECT_TRUE(e->GetElemSelected(aux));
}

TEST_F(ContourEditorTest, ANewToolReplacesTheRunningOne) {
  Host.SetContour(RectAndLine);
  TContourEditorAction* e = Host.Start();
  TBaseAction* first = e->RunSubAction(TTestTool::Class());
  ASSERT_EQ(e->ChildAction(), first);
  TBaseAction* second = e->RunSubAction(TTestTool::Class());
  // Until the queue has run, the change of tools may not be complete; only then is the child
  // compared.
  Host.Control.RunQueue();
  EXPECT_EQ(e->ChildAction(), second);
  // A depth of zero shows that the panel updates begun during the change were all ended again, and
  // the count below that there were some.
  EXPECT_EQ(Host.Panel.UpdateDepth, 0);
  EXPECT_GT(Host.Panel.Updates, 0);
}

// ---- Drawing and view ----

TEST_F(ContourEditorTest, SizeMarksSitBesideTheLine) {
  Host.SetContour([](T2DElemList& c) { c.AddLine(0, 0, 100, 0); });
  TContourEditorAction* e = Host.Start();
  e->SetShowElemSizes(true);
  // The marks are made while drawing, so a frame is needed after switching them on, and another
  // after switching them off to empty the list.
  Host.Draw();
  ASSERT_EQ(e->SizeMarks().size(), 1u);
  const TContourSizeMark& m = e->SizeMarks()[0];
  EXPECT_EQ(m.Text, "100");
  ExpectPoint(m.Pos, 50, -7.5, 1e-6); // 15 pixels at half a millimetre each
  EXPECT_EQ(m.Color, Host.Control.DSObj.GreyLinesColor());
  EXPECT_NEAR(m.Height, Host.Control.DSObj.Model()->SphereRad() * 0.015, 1e-12);
  EXPECT_NEAR(m.WidthFactor, 1.31, 1e-12);
  e->SetShowElemSizes(false);
  Host.Draw();
  EXPECT_TRUE(e->SizeMarks().empty());
}

TEST_F(ContourEditorTest, ViewAllFitsTheContourAndTheSecondShowsTheWholeModel) {
  Host.SetContour([](T2DElemList& c) { c.AddRectangle(0, 0, 200, 100); });
  // The box far out at x = 3000 makes the whole model much larger than the contour, so fitting one
  // or the other gives clearly different scales.
  test::TTestBox* box = test::TTestBox::CreateOwned(Host.Control.DSObj.Model());
  box->SetSize({50, 50, 50});
  box->SetPosition({3000, 0, 0});
  TContourEditorAction* e = Host.Start();
  TDesigner3D& ds = Host.Control.DSObj;
  TCamera3D* camera = ds.Camera();
  e->ViewAll(false);
  EXPECT_TRUE(e->IsContourFullyVisible());
  // The contour's middle in the window's middle.
  const T2DPoint c = e->WorkingToScreen({100, 50});
  EXPECT_NEAR(c.x, ds.Width() / 2.0, 1);
  EXPECT_NEAR(c.y, ds.Height() / 2.0, 1);
  const double fitted = camera->Scale();
  // The contour is already fully visible, so this second call goes on to the whole model, with a
  // smaller scale. The viewport's own fit must then leave the scale as it is.
  e->ViewAll(true);
  const double whole = camera->Scale();
  EXPECT_LT(whole, fitted);
  ds.ActiveViewport()->ViewAll(-1, false);
  EXPECT_NEAR(camera->Scale(), whole, 1e-9);
  // Zoomed in, the contour is no longer fully visible.
  camera->SetScale(fitted * 10);
  EXPECT_FALSE(e->IsContourFullyVisible());
}

TEST_F(ContourEditorTest, FlatContourOnScreenShowsTheWholeModel) {
  // A single horizontal line has bounds of no height, so there is no area to fit. Already the
  // first call then shows the whole model, which the viewport's own fit confirms with the same
  // scale.
  Host.SetContour([](T2DElemList& c) { c.AddLine(0, 0, 200, 0); });
  TContourEditorAction* e = Host.Start();
  TCamera3D* camera = Host.Control.DSObj.Camera();
  e->ViewAll(false);
  const double s = camera->Scale();
  Host.Control.DSObj.ActiveViewport()->ViewAll(-1, false);
  EXPECT_NEAR(camera->Scale(), s, 1e-9);
}

} // namespace
} // namespace orv
