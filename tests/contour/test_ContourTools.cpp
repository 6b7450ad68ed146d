/*
 * Drives the contour editor's tools through a scripted host: each test fills a contour, starts the
 * editor, sends clicks, cursor moves and typed panel values, then compares the contour, the panel
 * and the number of history snapshots with worked-out figures. The host member is the state shared
 * inside a test, and the contour can be reached once Edit has filled it and started the editor.
 * Tools work on copies of the elements, so many tests look first at the working copy during a drag
 * and then at the contour after the click that applies it. The cases run from the tool classes and
 * base services through point and element editing to the window stretch, which has its own fixture
 * on top of the common one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../kernel/KernelTestObjects.h"
#include "ContourToolTestSupport.h"
#include "contour/ContourTools.h"

namespace orv {
namespace {

using test::ClearEditorHooks;
using test::ExpectPoint;
using test::TContourEditorTestHost;
using test::TTestDynButton;
using test::TTestDynFloat;

constexpr double Eps = 1e-6;
constexpr uint16_t KeyDelete = 46;

// Compares both ends in order, so a line that has turned round fails even though it covers the
// same segment. The ASSERT guards the AsLine calls against null or another element kind, but it
// leaves this helper alone: the calling test carries on after the failure.
void ExpectLine(const T2DElement* e, double x1, double y1, double x2, double y2, double eps = Eps) {
  ASSERT_TRUE(e && e->IsLine());
  ExpectPoint(e->AsLine().Pos1, x1, y1, eps);
  ExpectPoint(e->AsLine().Pos2, x2, y2, eps);
}

// A tool on the selection, as the transform tools derive it.
class TTestSelectionTool : public TSelectionEditSubAction {
  // The ctkSelectionTool kind given here is what makes IsContourSelectionToolClass accept the
  // class.
  ORV_CONTOUR_TOOL_CLASS(TTestSelectionTool, ctkSelectionTool)

public:
  using TSelectionEditSubAction::TSelectionEditSubAction;
  void InitAction() override {
    // The base goes first, so the button is added to a tool that is already set up. The caption is
    // the key by which the tests look the button up, both while the tool runs and after it has
    // finished.
    TSelectionEditSubAction::InitAction();
    AddPanelButton("Кнопка инструмента", 0, -1, nullptr);
  }

protected:
  // Being protected, the destructor keeps a test from deleting the tool or putting it on the
  // stack. It ends through Finish or when the editor runs another tool.
  ~TTestSelectionTool() override = default;
};

// An action that runs inside a tool.
class TTestNestedTool : public TContourSubAction {
  // With ctkNested the class is no tool: run from a tool, it becomes that tool's child and does
  // not replace it.
  ORV_CONTOUR_TOOL_CLASS(TTestNestedTool, ctkNested)

public:
  using TContourSubAction::TContourSubAction;

protected:
  ~TTestNestedTool() override = default;
};

class ContourToolsTest : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture for each test, but the hooks live outside it. They are
  // therefore cleared here and again in TearDown, so that nothing set by one test reaches the
  // next.
  void SetUp() override {
    ClearEditorHooks();
    Host.HookStorage();
  }
  void TearDown() override {
    // The editor is freed while the hooks still stand, because closing it may still need them.
    Host.Free();
    ClearEditorHooks();
  }
  // Frees the editor and forgets the stored options.
  void Restart() {
    // Freeing comes before clearing: options that a closing tool writes would otherwise land in
    // the storage after it was emptied and carry over into the next case of a loop.
    Host.Free();
    Host.Storage.Clear();
  }
  // Starts the editor on the contour.
  void Edit(const std::function<void(T2DElemList&)>& fill) {
    // The contour is filled before the start, so the editor opens on finished content and these
    // additions do not count as edits made in it.
    Host.SetContour(fill);
    Host.Start();
  }
  // Dereferences without a check, so Edit must have run before. References taken from it do not
  // outlive Restart.
  TEditedContour& Contour() { return *Host.Editor->EditContour(); }
  // Tests compare this with a count taken just before the step. The absolute number also depends
  // on what the editor recorded earlier.
  int Snapshots() { return Contour().HistoryCount(); }
  // A click on an element opens the element editor on it.
  TElemEditorSubAction* EditElement(const T2DPoint& on) {
    // The point has to lie on the element but away from its ends and from a circle's centre, as a
    // click there opens the point editor. The result is then null, which callers check with
    // ASSERT_TRUE.
    Host.Click(on);
    return Host.Tool<TElemEditorSubAction>();
  }
  TTestDynFloat* Field(IDynFloat* f) { return static_cast<TTestDynFloat*>(f); }
  TTestDynButton* Button(IDynButton* b) { return static_cast<TTestDynButton*>(b); }

  TContourEditorTestHost Host;
};

// ---------------------------------------------------------------------------
// Tool classes and the base

TEST_F(ContourToolsTest, EditorStartsTheRegisteredToolsAndReplacesARunningTool) {
  Edit([](T2DElemList& c) { c.AddLine(0, 0, 100, 0); });
  EXPECT_EQ(TContourEditorAction::PointEditClass(), &TPointEditSubAction::Class());
  EXPECT_EQ(TContourEditorAction::ElemEditorClass(), &TElemEditorSubAction::Class());
  EXPECT_TRUE(IsContourToolClass(TElemEditorSubAction::Class()));
  EXPECT_TRUE(IsContourSelectionToolClass(TTestSelectionTool::Class()));
  EXPECT_FALSE(IsContourToolClass(TTestNestedTool::Class()));
  EXPECT_TRUE(IsContourNestedClass(TTestNestedTool::Class()));

  // A tool replaces the running tool; a nested action runs inside it.
  TBaseAction* stretch = Host.Editor->ElasticMove();
  ASSERT_TRUE(Host.Tool<TElasticMoveSubAction>());
  // The nested class leaves the stretch running and is attached below it, hence the check that it
  // is the child of the stretch.
  TBaseAction* nested = Host.Editor->RunSubAction(TTestNestedTool::Class());
  EXPECT_EQ(stretch->ChildAction(), nested);
  EXPECT_EQ(static_cast<TContourSubAction*>(nested)->Editor(), Host.Editor);
  // This ends the stretch together with its nested action, so neither of the two pointers is used
  // from here on.
  Host.Editor->RunSubAction(TTestSelectionTool::Class());
  EXPECT_TRUE(Host.Tool<TTestSelectionTool>());
  EXPECT_TRUE(Host.Editor->Is2DSelected());
}

TEST_F(ContourToolsTest, SelectionToolTakesTheSelectionAndGivesItBack) {
  Edit([](T2DElemList& c) {
    c.AddLine(0, 0, 100, 0);
    c.AddLine(100, 0, 100, 50);
    c.AddLine(100, 50, 0, 50);
  });
  T2DElement* a = Contour().Objects(0);
  T2DElement* c = Contour().Objects(2);
  // The third line is selected before the first on purpose. If the tool kept the order of
  // selection, the two GetEditedObject checks below would come out swapped.
  Host.Editor->AddToSelection(c, false);
  Host.Editor->AddToSelection(a, false);
  auto* tool = static_cast<TTestSelectionTool*>(Host.Editor->RunSubAction(TTestSelectionTool::Class()));
  ASSERT_EQ(tool->EditedCount(), 2);
  EXPECT_EQ(tool->GetEditedObject(0)->OrigObj, a); // contour order
  EXPECT_EQ(tool->GetEditedObject(1)->OrigObj, c);
  // The tool has taken the elements over, so the editor's own selection is empty while the tool
  // runs.
  EXPECT_EQ(Host.Editor->SelList()->Count(), 0);
  ASSERT_TRUE(Host.Panel.Button("Кнопка инструмента"));

  // Transforming and reverting touch only the working copies.
  tool->TransformEdits(Create2DTranslationMatrix(0, 10));
  ExpectLine(tool->GetEditedObject(0)->NewObj.get(), 0, 10, 100, 10);
  ExpectLine(a, 0, 0, 100, 0);
  tool->RevertEdits();
  ExpectLine(tool->GetEditedObject(0)->NewObj.get(), 0, 0, 100, 0);

  // Copies are added; without the record flag no snapshot is taken.
  const int before = Snapshots();
  tool->TransformEdits(Create2DTranslationMatrix(0, 10));
  // The first flag adds the working copies as new elements, the second records a snapshot. Three
  // lines plus two copies make 5, and the copy of the first line lands at index 3.
  tool->ApplyEdits(true, false);
  EXPECT_EQ(Contour().Count(), 5);
  EXPECT_EQ(Snapshots(), before);
  ExpectLine(Contour().Objects(3), 0, 10, 100, 10);
  // Assigned in place, with one snapshot.
  tool->ApplyEdits(false, true);
  ExpectLine(a, 0, 10, 100, 10);
  EXPECT_EQ(Snapshots(), before + 1);

  tool->Finish();
  EXPECT_FALSE(Host.Tool<TTestSelectionTool>());
  EXPECT_TRUE(Host.Editor->GetElemSelected(a));
  EXPECT_TRUE(Host.Editor->GetElemSelected(c));
  EXPECT_FALSE(Host.Editor->GetElemSelected(Contour().Objects(1)));
  // The tool's panel items left with it.
  EXPECT_FALSE(Host.Panel.Button("Кнопка инструмента"));
}

TEST_F(ContourToolsTest, ApplyEditsNeverWritesBackAnElementOfNoLength) {
  Edit([](T2DElemList& c) { c.AddLine(0, 0, 100, 0); });
  auto* tool = static_cast<TObjListEditSubAction*>(Host.Editor->RunSubAction(TObjListEditSubAction::Class()));
  TEditedObject* r = tool->AddEditedObject(Contour().First());
  EXPECT_EQ(r->PointType, epNone);
  // The limit itself counts as no length: 0.001 and 0.0005 are refused both for writing back and
  // for adding a copy, while 0.0011 below goes through.
  for (double len : {0.001, 0.0005}) {
    r->NewObj->AsLine().Pos2 = {len, 0};
    tool->ApplyEdits(false, false);
    tool->ApplyEdits(true, false);
    ExpectLine(Contour().First(), 0, 0, 100, 0);
    EXPECT_EQ(Contour().Count(), 1);
  }
  r->NewObj->AsLine().Pos2 = {0.0011, 0};
  tool->ApplyEdits(false, false);
  ExpectLine(Contour().First(), 0, 0, 0.0011, 0);
}

TEST_F(ContourToolsTest, BaseServicesForwardToTheEditor) {
  Edit([](T2DElemList& c) {
    c.AddLine(0, 0, 100, 0);
    c.AddCircle(200, 0, 20);
  });
  auto* tool = static_cast<TContourSubAction*>(Host.Editor->RunSubAction(TAddSubAction::Class()));
  EXPECT_TRUE(tool->ShowPoints());
  EXPECT_TRUE(tool->Ortho2DActive());
  EXPECT_EQ(tool->EditContour(), Host.Editor->EditContour());
  // Angles are shown in degrees and kept in radians. The displayed value is brought into the
  // signed range, so three quarters of a turn reads as -90 and not as 270.
  EXPECT_NEAR(tool->AngleToWorking(90), std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(tool->AngleToDisplayed(3 * std::numbers::pi / 2), -90, 1e-12);
  // The round trip through the inverse object matrix shows that contour coordinates are the
  // object's own x and y, with z at 0.
  const TVector3d g = tool->Point2DTo3D({10, 20});
  const TVector3d back = VectorTransform(g, Host.Editor->InvObjMatrix());
  EXPECT_NEAR(back.x, 10, Eps);
  EXPECT_NEAR(back.y, 20, Eps);
  EXPECT_NEAR(back.z, 0, Eps);

  // The line at the cursor is a copy; a circle is no line.
  Host.ToolMove({50, 1});
  std::unique_ptr<T2DLine> line = tool->GetLineAtCursor();
  ASSERT_TRUE(line);
  ExpectLine(line.get(), 0, 0, 100, 0);
  EXPECT_NE(line.get(), Contour().First());
  // The point (220, 0) lies on the circle about (200, 0) with radius 20, so an element is found
  // there although no line can be returned.
  Host.ToolMove({220, 0});
  EXPECT_EQ(tool->FindElementAtCursor(), Contour().Objects(1));
  EXPECT_FALSE(tool->GetLineAtCursor());

  // Removing deselects and frees.
  T2DElement* circle = Contour().Objects(1);
  Host.Editor->AddToSelection(circle, false);
  // After this call the pointer must not be used again. The tests below look at counts only.
  tool->RemoveFromContour(circle);
  EXPECT_EQ(Contour().Count(), 1);
  EXPECT_EQ(Host.Editor->SelList()->Count(), 0);
  // The auxiliary line sits in a contour of its own, and the same RemoveFromContour call has to
  // take it out of there.
  Host.Editor->AuxContour()->Add(new TAuxLine({0, 10}, {1, 10}));
  tool->RemoveFromContour(Host.Editor->AuxContour()->First());
  EXPECT_EQ(Host.Editor->AuxContour()->Count(), 0);
}

TEST_F(ContourToolsTest, LineAtCursorPrefersANearerStraightModelEdge) {
  Edit([](T2DElemList& c) { c.AddRectangle(0, 0, 100, 50); });
  auto* tool = static_cast<TContourSubAction*>(Host.Editor->RunSubAction(TAddSubAction::Class()));
  // The panel's own side stays at y 0 while the working copy's line is
  // moved away from it.
  Contour().First()->AsLine().Pos1 = {0, 5};
  Contour().First()->AsLine().Pos2 = {100, 5};
  Host.ToolMove({50, 1.5});
  std::unique_ptr<T2DLine> line = tool->GetLineAtCursor();
  ASSERT_TRUE(line);
  EXPECT_NEAR(line->Pos1.y, 0, Eps);
  EXPECT_NEAR(line->Pos2.y, 0, Eps);
  // The absolute value is taken because the direction in which a model edge is returned is not
  // part of what is checked.
  EXPECT_NEAR(std::fabs(line->Pos2.x - line->Pos1.x), 100, Eps);
  // Nearer to the contour line than to the edge, the contour line stays.
  Host.ToolMove({50, 4});
  line = tool->GetLineAtCursor();
  ASSERT_TRUE(line);
  EXPECT_NEAR(line->Pos1.y, 5, Eps);
  // Without a contour line at the cursor, the model edge alone gives it.
  Contour().Delete(1);
  Host.ToolMove({100.5, 25});
  line = tool->GetLineAtCursor();
  ASSERT_TRUE(line);
  EXPECT_NEAR(line->Pos1.x, 100, Eps);
  EXPECT_NEAR(line->Pos2.x, 100, Eps);
}

// ---------------------------------------------------------------------------
// Point editing

TEST_F(ContourToolsTest, DraggingASharedEndMovesTheLineAndTheArcKeepingItsAngle) {
  Edit([](T2DElemList& c) {
    c.AddLine(0, 0, 100, 0);
    c.AddArc({100, 0}, {0, 100}, {0, 0}, true);
  });
  const int before = Snapshots();
  // One click on the shared point collects every element that has a point there: the line by its
  // end and the arc by its start. Both then follow the same cursor.
  Host.Click({100, 0});
  auto* tool = Host.Tool<TPointEditSubAction>();
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->EditedCount(), 2);
  EXPECT_EQ(tool->GetEditedObject(0)->PointType, epLine2);
  EXPECT_EQ(tool->GetEditedObject(1)->PointType, epArc1);
  Host.ToolMove({90, 0});
  Host.ToolClick({80, 0});
  // The release ends the tool; the editor opens nothing on it.
  EXPECT_EQ(Host.Editor->ChildAction(), nullptr);
  EXPECT_EQ(Snapshots(), before + 1);
  ExpectLine(Contour().Objects(0), 0, 0, 80, 0);
  const T2DArc& arc = Contour().Objects(1)->AsArc();
  ExpectPoint(arc.Pos1, 80, 0);
  ExpectPoint(arc.Pos2, 0, 100);
  // The chord now runs from (80, 0) to (0, 100), with its middle at (40, 50). For a quarter arc
  // the centre lies half a chord from that middle, square to the chord: (40, 50) plus (-50, -40)
  // gives (-10, 10).
  ExpectPoint(arc.Center, -10, 10);
  EXPECT_TRUE(arc.ArcDir);
  EXPECT_NEAR(arc.ArcAngle(), std::numbers::pi / 2, 1e-9);
}

TEST_F(ContourToolsTest, PointDroppedOntoTheLinesOtherEndLeavesTheLine) {
  Edit([](T2DElemList& c) {
    c.AddLine(0, 0, 100, 0);
    c.AddCircle(0, 0, 10);
  });
  Host.Click({0, 0});
  auto* tool = Host.Tool<TPointEditSubAction>();
  ASSERT_TRUE(tool);
  ASSERT_EQ(tool->EditedCount(), 2);
  EXPECT_EQ(tool->GetEditedObject(1)->PointType, epCircleCenter);
  Host.ToolMove({50, 0}); // on the way
  Host.ToolClick({100, 0});
  // Dropping the start on (100, 0) would leave a line of no length, so the line is not written
  // back. It keeps its original ends and not the 50 to 100 it had on the way, while the circle
  // caught by the same click is still moved.
  ExpectLine(Contour().Objects(0), 0, 0, 100, 0);
  // The circle's centre went along.
  ExpectPoint(Contour().Objects(1)->AsCircle().Center, 100, 0);
}

TEST_F(ContourToolsTest, EditingWorksAlsoWithClicksOnTheRelease) {
  Host.Options.SetClickOnMouseUp(true);
  // Ortho is off because the drag goes from (100, 0) to (90, 10), which follows neither axis.
  Host.Options.SetOrthoEnabled(false);
  Edit([](T2DElemList& c) {
    c.AddLine(0, 0, 100, 0);
    c.AddLine(100, 0, 100, 50);
  });
  int before = Snapshots();
  Host.Click({100, 0});
  ASSERT_TRUE(Host.Tool<TPointEditSubAction>());
  Host.ToolClick({90, 10});
  EXPECT_EQ(Host.Editor->ChildAction(), nullptr);
  EXPECT_EQ(Snapshots(), before + 1);
  ExpectLine(Contour().Objects(0), 0, 0, 90, 10);
  ExpectLine(Contour().Objects(1), 90, 10, 100, 50);

  // The line now runs from (0, 0) to (90, 10), so (50, 5) is about half a unit beside it: near
  // enough to hit the line, and far from its ends.
  TElemEditorSubAction* tool = EditElement({50, 5});
  ASSERT_TRUE(tool);
  // In the element editor the first click takes a handle and the second applies the drag. Both
  // must work when clicks are reported on the release.
  Host.ToolClick({0, 0});
  EXPECT_EQ(tool->EditPoint(), epLine1);
  Host.ToolMove({-10, -1});
  before = Snapshots();
  Host.ToolClick({-10, -1});
  EXPECT_EQ(Snapshots(), before + 1);
  EXPECT_FALSE(Host.Tool<TElemEditorSubAction>());
  // The start went to the cursor's foot on the line.
  ExpectLine(Contour().Objects(0), -9.9878049, -1.1097561, 90, 10, 1e-6);
}

// ---------------------------------------------------------------------------
// Element editing

TEST_F(ContourToolsTest, ElementEditorShowsTheButtonsAndFieldsOfTheElement) {
  Edit([](T2DElemList& c) { c.AddLine(0, 0, 100, 0); });
  TElemEditorSubAction* tool = EditElement({50, 0});
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->OrigElem(), Contour().First());
  EXPECT_EQ(Host.Editor->SelList()->Count(), 1);
  EXPECT_TRUE(tool->IgnoreGrid());
  // The captions are lookup keys and have to match the tool's text letter by letter. In the first
  // one the last letter of the first word is a Latin e, so copy it and do not retype it.
  const char* lineButtons[] = {"Изменениe длины", "Симметричное изменение длины", "Изменение угла наклона",
                               "Изменение длины и угла"};
  for (const char* caption : lineButtons)
    EXPECT_TRUE(Host.Panel.Button(caption)->Visible) << caption;
  EXPECT_TRUE(Host.Panel.Button(lineButtons[0])->Checked);
  // The buttons for arcs are present on the panel but hidden, which is why they are looked up and
  // asked for Visible.
  for (const char* caption : {"Изменение радиуса", "Изменение угла", "Симметричное изменение угла"})
    EXPECT_FALSE(Host.Panel.Button(caption)->Visible) << caption;
  EXPECT_TRUE(Host.Panel.Float("Длина")->Visible);
  EXPECT_FALSE(Host.Panel.Float("Угол")->Visible);
  EXPECT_FALSE(Host.Panel.Float("Радиус")->Visible);
  // The angle mode shows the angle alone, the combined mode both.
  Host.Panel.Button("Изменение угла наклона")->Click();
  // The click on the end takes the handle, and the chosen mode stays in force for it.
  Host.ToolClick({100, 0});
  EXPECT_EQ(tool->EditPoint(), epLine2);
  EXPECT_FALSE(Host.Panel.Float("Длина")->Visible);
  EXPECT_TRUE(Host.Panel.Float("Угол")->Visible);
  Host.Panel.Button("Изменение длины и угла")->Click();
  EXPECT_TRUE(Host.Panel.Float("Длина")->Visible);
  EXPECT_TRUE(Host.Panel.Float("Угол")->Visible);
}

TEST_F(ContourToolsTest, SymmetricLengthKeepsTheDirectionUntilPastTheMiddle) {
  // The dragged end goes to the cursor's foot x on the line and the other end to 100 - x, so the
  // middle stays at 50 and the length is |100 - 2x|. With x 20 this gives 20 to 80 and length 60;
  // with x 70 the ends have passed each other and the line runs from 70 to 30. The cursor's y of 5
  // has no effect.
  struct TCase {
    T2DPoint Handle, Cursor;
    double X1, X2, Length;
  } cases[] = {
      {{0, 0}, {20, 5}, 20, 80, 60},    // start handle
      {{0, 0}, {70, 5}, 70, 30, 40},    // past the middle: the line turns round
      {{100, 0}, {80, 5}, 20, 80, 60},  // end handle
      {{100, 0}, {30, 5}, 70, 30, 40},  // past the middle
      {{0, 0}, {-20, 5}, -20, 120, 140} // outwards: longer
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "handle " << c.Handle.x << " cursor " << c.Cursor.x);
    // Each case needs the stored options gone, because the mode chosen in one case would otherwise
    // be read back when the tool opens in the next.
    Restart();
    Edit([](T2DElemList& l) { l.AddLine(0, 0, 100, 0); });
    Host.Options.SetOrthoEnabled(false);
    TElemEditorSubAction* tool = EditElement({50, 0});
    ASSERT_TRUE(tool);
    Host.Panel.Button("Симметричное изменение длины")->Click();
    Host.ToolClick(c.Handle);
    ASSERT_TRUE(tool->Dragging());
    Host.ToolMove(c.Cursor);
    // During the drag Elem is the working copy. The contour's line is compared after the click
    // below.
    ExpectLine(tool->Elem(), c.X1, 0, c.X2, 0);
    EXPECT_NEAR(Host.Panel.Float("Длина")->Value, c.Length, Eps);
    // One click applies the drag.
    const int before = Snapshots();
    Host.ToolClick(c.Cursor);
    EXPECT_EQ(Snapshots(), before + 1);
    ExpectLine(Contour().First(), c.X1, 0, c.X2, 0);
    EXPECT_FALSE(Host.Tool<TElemEditorSubAction>());
  }
}

TEST_F(ContourToolsTest, LineDragModes) {
  struct TCase {
    const char* Mode;
    T2DPoint Cursor;
    double X2, Y2;
  } cases[] = {
      {"Изменениe длины", {80, 5}, 80, 0},          // the foot on the line
      {"Изменение угла наклона", {0, 50}, 0, 100},  // turned, the length kept
      {"Изменение длины и угла", {60, 30}, 60, 30}, // the cursor itself
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mode);
    Restart();
    Edit([](T2DElemList& l) { l.AddLine(0, 0, 100, 0); });
    Host.Options.SetOrthoEnabled(false);
    TElemEditorSubAction* tool = EditElement({50, 0});
    ASSERT_TRUE(tool);
    Host.Panel.Button(c.Mode)->Click();
    Host.ToolClick({100, 0});
    Host.ToolMove(c.Cursor);
    ExpectLine(tool->Elem(), 0, 0, c.X2, c.Y2);
  }
}

TEST_F(ContourToolsTest, TypedLengthMovesTheEndForTheEndHandleElseTheStart) {
  for (bool endHandle : {true, false}) {
    SCOPED_TRACE(endHandle);
    Restart();
    Edit([](T2DElemList& l) { l.AddLine(0, 0, 100, 0); });
    TElemEditorSubAction* tool = EditElement({50, 0});
    ASSERT_TRUE(tool);
    // Without this click no handle is taken, and the typed length then moves the start: 40
    // measured back from x 100 gives 60.
    if (endHandle) Host.ToolClick({100, 0});
    const int before = Snapshots();
    Host.Panel.Float("Длина")->Type(40);
    EXPECT_EQ(Snapshots(), before + 1);
    if (endHandle)
      ExpectLine(Contour().First(), 0, 0, 40, 0);
    else
      ExpectLine(Contour().First(), 60, 0, 100, 0);
    // The contour has already changed at this point. The queue has to run before the tool is
    // expected to be gone, since its closing can wait there.
    Host.Control.RunQueue();
    EXPECT_FALSE(Host.Tool<TElemEditorSubAction>());
  }
}

TEST_F(ContourToolsTest, LengthAndAngleModeAppliesOnlyWithBothValuesTyped) {
  Edit([](T2DElemList& l) { l.AddLine(0, 0, 100, 0); });
  Host.Options.SetOrthoEnabled(false);
  TElemEditorSubAction* tool = EditElement({50, 0});
  ASSERT_TRUE(tool);
  Host.Panel.Button("Изменение длины и угла")->Click();
  Host.ToolClick({100, 0});
  // A drag dropped by a button change starts again from the element.
  Host.ToolMove({60, 30});
  ExpectLine(tool->Elem(), 0, 0, 60, 30);
  // Pressing the button of the mode already in use drops the drag but keeps the handle, so the end
  // is still the edited point afterwards.
  Host.Panel.Button("Изменение длины и угла")->Click();
  ExpectLine(tool->Elem(), 0, 0, 100, 0);
  EXPECT_EQ(tool->EditPoint(), epLine2);
  const int before = Snapshots();
  // In this mode one typed value is held and not applied, so no snapshot appears until the angle
  // is typed as well.
  Host.Panel.Float("Длина")->Type(50);
  EXPECT_EQ(Snapshots(), before);
  // With the length typed the end turns towards the cursor.
  Host.ToolMove({0, 10});
  // The cursor at (0, 10) supplies the direction and the typed 50 the length, so the end stands at
  // (0, 50) and not at the cursor.
  ExpectLine(tool->Elem(), 0, 0, 0, 50);
  Host.Panel.Float("Угол")->Type(45);
  EXPECT_EQ(Snapshots(), before + 1);
  // Both values are known now: 50 at 45 degrees gives about 35.355 in x and in y, whatever the
  // last cursor position was.
  ExpectLine(Contour().First(), 0, 0, 50 / std::sqrt(2.0), 50 / std::sqrt(2.0));
}

TEST_F(ContourToolsTest, TypedArcRadiusMovesTheCentreOrIsRefused) {
  // The ends stay 100 apart, so the centre lies sqrt(r * r - 50 * 50) from the chord: 130 gives
  // 120, and 50 gives 0. A radius under 50 cannot span the chord and is refused, as is the huge
  // value in the last row. After a refusal the field goes back to the old radius, sqrt(5000) =
  // 70.7107.
  struct TCase {
    double Typed, CentreY, Field;
    bool Applied;
  } cases[] = {
      {130, -120, 130, true},
      {-130, -120, 130, true},   // the absolute value
      {50, 0, 50, true},         // the half chord: a half circle
      {40, -50, 70.7107, false}, // below the half chord
      {49.99, -50, 70.7107, false},
      {2147483647, -50, 70.7107, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    Restart();
    Edit([](T2DElemList& l) { l.AddArc({0, 0}, {100, 0}, {50, -50}, false); });
    const T2DPoint middle = Contour().First()->AsArc().ArcCenter();
    TElemEditorSubAction* tool = EditElement({50, 20.5});
    ASSERT_TRUE(tool);
    Host.ToolClick({50, 20.5});
    // The epArcCenter handle sits in the middle of the arc's curve, near (50, 20.7107), and not at
    // the centre point (50, -50).
    ASSERT_EQ(tool->EditPoint(), epArcCenter);
    ExpectPoint(middle, 50, 20.7107, 1e-3);
    EXPECT_TRUE(Host.Panel.Float("Радиус")->Visible);
    EXPECT_TRUE(Host.Panel.Button("Изменение радиуса")->Visible);
    EXPECT_FALSE(Host.Panel.Button("Изменение угла")->Visible);
    const int before = Snapshots();
    Host.Panel.Float("Радиус")->Type(c.Typed);
    EXPECT_NEAR(Host.Panel.Float("Радиус")->Value, c.Field, 1e-3);
    const T2DArc& arc = Contour().First()->AsArc();
    ExpectPoint(arc.Center, 50, c.CentreY);
    ExpectPoint(arc.Pos1, 0, 0);
    ExpectPoint(arc.Pos2, 100, 0);
    EXPECT_EQ(Snapshots(), before + (c.Applied ? 1 : 0));
  }
}

TEST_F(ContourToolsTest, TypedArcRadiusWithTheRadiusButtonResizesConcentrically) {
  Edit([](T2DElemList& l) { l.AddArc({0, 0}, {100, 0}, {50, -50}, false); });
  TElemEditorSubAction* tool = EditElement({50, 20.5});
  Host.ToolClick({50, 20.5});
  // In radius mode the centre and the angle stay and the ends move. A radius of 20 is therefore
  // accepted here, although it is below half the old chord and would be refused without this
  // button.
  Host.Panel.Button("Изменение радиуса")->Click();
  EXPECT_TRUE(tool->RadiusMode());
  Host.Panel.Float("Радиус")->Type(20);
  const T2DArc& arc = Contour().First()->AsArc();
  ExpectPoint(arc.Center, 50, -50);
  EXPECT_NEAR(arc.ArcRadius(), 20, Eps);
  EXPECT_NEAR(arc.ArcAngle(), std::numbers::pi / 2, 1e-9);
}

TEST_F(ContourToolsTest, TypedArcAngleIsCheckedBeforeItIsApplied) {
  Edit([](T2DElemList& l) { l.AddArc({0, 0}, {100, 0}, {50, -50}, false); });
  TElemEditorSubAction* tool = EditElement({50, 20.5});
  ASSERT_TRUE(tool);
  Host.ToolClick({100, 0});
  ASSERT_EQ(tool->EditPoint(), epArc2);
  // Taking an end handle is not enough to show the angle field; it appears with the angle mode.
  EXPECT_FALSE(Host.Panel.Float("Угол")->Visible);
  Host.Panel.Button("Изменение угла")->Click();
  EXPECT_TRUE(Host.Panel.Float("Угол")->Visible);
  EXPECT_FALSE(Host.Panel.Button("Изменение радиуса")->Visible);
  const int before = Snapshots();
  // Neither an empty arc nor a full turn is accepted, and values within a small margin of 0 or 360
  // count as such. After each refusal the field shows the old 90 again and the contour has no new
  // snapshot.
  for (double typed : {0.0, 360.0, 400.0, -360.0, 0.0005, 359.9999}) {
    SCOPED_TRACE(typed);
    Host.Panel.Float("Угол")->Type(typed);
    EXPECT_NEAR(Host.Panel.Float("Угол")->Value, 90, 1e-6);
    EXPECT_EQ(Snapshots(), before);
  }
  // The end turns from the start by the typed angle, clockwise here.
  Host.Panel.Float("Угол")->Type(-180);
  EXPECT_EQ(Snapshots(), before + 1);
  const T2DArc& arc = Contour().First()->AsArc();
  ExpectPoint(arc.Pos1, 0, 0);
  ExpectPoint(arc.Pos2, 100, -100);
  EXPECT_NEAR(arc.ArcAngle(), std::numbers::pi, 1e-6);
  ExpectPoint(arc.Center, 50, -50);
}

TEST_F(ContourToolsTest, SymmetricArcAngleKeepsTheMiddleAndTheDirection) {
  for (bool ccw : {false, true}) {
    SCOPED_TRACE(ccw);
    Restart();
    // The quarter arc about (0, 0) from 45 degrees through 90 to 135, or
    // back.
    const double r = 100, s = r / std::sqrt(2.0);
    Edit([&](T2DElemList& l) {
      if (ccw)
        l.AddArc({s, s}, {-s, s}, {0, 0}, true);
      else
        l.AddArc({-s, s}, {s, s}, {0, 0}, false);
    });
    TElemEditorSubAction* tool = EditElement({0, 100});
    ASSERT_TRUE(tool);
    Host.ToolClick(Contour().First()->AsArc().Pos1);
    ASSERT_EQ(tool->EditPoint(), epArc1);
    Host.Panel.Button("Симметричное изменение угла")->Click();
    // Going from 90 to 180 degrees moves each end by 45. The start goes from 45 to 0 degrees when
    // counter-clockwise, giving (100, 0), and from 135 to 180 when clockwise, giving (-100, 0).
    Host.Panel.Float("Угол")->Type(180);
    const T2DArc& arc = Contour().First()->AsArc();
    EXPECT_EQ(arc.ArcDir, ccw);
    EXPECT_NEAR(arc.ArcAngle(), std::numbers::pi, 1e-6);
    ExpectPoint(arc.ArcCenter(), 0, 100);
    ExpectPoint(arc.Pos1, ccw ? 100 : -100, 0);
  }
}

TEST_F(ContourToolsTest, TypedCircleDiameterLimits) {
  struct TCase {
    double Typed, Radius;
  } cases[] = {{0.0015, 10}, {0.001, 10}, {2147483647, 10}, {0.002, 0.001}, {50, 25}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    Restart();
    Edit([](T2DElemList& l) { l.AddCircle(0, 0, 10); });
    TElemEditorSubAction* tool = EditElement({6, 8});
    ASSERT_TRUE(tool);
    TTestDynFloat* diameter = Host.Panel.Float("Диаметр");
    EXPECT_TRUE(diameter->Visible);
    EXPECT_NEAR(diameter->Value, 20, Eps);
    diameter->Type(c.Typed);
    EXPECT_NEAR(Contour().First()->AsCircle().CirRadius, c.Radius, 1e-12);
    // A radius still at 10 marks a refused case, in which the field returns to 20. No accepted row
    // may therefore use a diameter of 20.
    EXPECT_NEAR(diameter->Value, c.Radius == 10 ? 20 : c.Typed, 1e-12);
  }
}

TEST_F(ContourToolsTest, ElementEditorDragsCircleAndArcHandles) {
  Edit([](T2DElemList& l) {
    l.AddCircle(0, 0, 20);
    l.AddArc({100, 0}, {200, 0}, {150, 0}, true);
  });
  Host.Options.SetOrthoEnabled(false);
  TElemEditorSubAction* tool = EditElement({12, 16});
  ASSERT_TRUE(tool);
  Host.ToolClick({12, 16});
  ASSERT_EQ(tool->EditPoint(), epCircleRadius);
  // The new radius is the distance from the centre to the cursor, 30 here, while the field shows
  // twice that.
  Host.ToolMove({0, 30});
  EXPECT_NEAR(tool->Elem()->AsCircle().CirRadius, 30, Eps);
  EXPECT_NEAR(Host.Panel.Float("Диаметр")->Value, 60, Eps);
  Host.ToolClick({0, 30});
  EXPECT_NEAR(Contour().First()->AsCircle().CirRadius, 30, Eps);

  // The arc's middle handle pulled through a point: the arc passes it.
  tool = EditElement({150, -50});
  ASSERT_TRUE(tool);
  Host.ToolClick({150, -50});
  ASSERT_EQ(tool->EditPoint(), epArcCenter);
  // The cursor is on the other side of the chord, so the arc has to flip over. With half a chord
  // of 50 and a height of 25 the radius becomes (2500 + 625) / 50 = 62.5.
  Host.ToolMove({150, 25});
  const T2DArc& a = tool->Elem()->AsArc();
  EXPECT_NEAR(a.DistanceToPoint({150, 25}), 0, 1e-6);
  ExpectPoint(a.Pos1, 100, 0);
  ExpectPoint(a.Pos2, 200, 0);
  EXPECT_NEAR(Host.Panel.Float("Радиус")->Value, a.ArcRadius(), 1e-9);
}

TEST_F(ContourToolsTest, ElementEditorEndsOnAClickAwayOnARightClickAndOnDelete) {
  Edit([](T2DElemList& l) {
    l.AddLine(0, 0, 100, 0);
    l.AddLine(0, 50, 100, 50);
  });
  ASSERT_TRUE(EditElement({50, 0}));
  Host.ToolClick({50, 100}); // away from the handles
  // Runs what the click has queued before the tool is expected to be gone. The element stays
  // selected afterwards, so the selection is cleared before the next part.
  Host.Control.RunQueue();
  EXPECT_FALSE(Host.Tool<TElemEditorSubAction>());
  EXPECT_TRUE(Host.Editor->GetElemSelected(Contour().First()));

  Host.Editor->ClearSelection();
  ASSERT_TRUE(EditElement({50, 0}));
  const TPoint p = Host.Pixel({50, 100});
  // Sent as a raw button press and release, which take pixels and not contour coordinates.
  Host.Editor->OnMouseDownEvent(&Host.Control, mbRight, {ssRight}, p.X, p.Y);
  Host.Editor->OnMouseUpEvent(&Host.Control, mbRight, {}, p.X, p.Y);
  EXPECT_FALSE(Host.Tool<TElemEditorSubAction>());

  Host.Editor->ClearSelection();
  ASSERT_TRUE(EditElement({50, 50}));
  const int before = Snapshots();
  // A result of 0 is the sign that the key has been handled. The line under edit is deleted with
  // one snapshot, and the other line stays.
  EXPECT_EQ(Host.Key(KeyDelete), 0);
  EXPECT_FALSE(Host.Tool<TElemEditorSubAction>());
  ASSERT_EQ(Contour().Count(), 1);
  ExpectLine(Contour().First(), 0, 0, 100, 0);
  EXPECT_EQ(Snapshots(), before + 1);
}

TEST_F(ContourToolsTest, ElementEditorOptionsAreReadWhenStoredAndAllWritten) {
  // The node has to be filled before the tool opens, since that is when the options are read. The
  // key names are part of the stored format and must be kept exactly as spelled.
  TXmlNode node = Host.Storage.NodeByName("TElemEditorSubAction", true);
  node.WriteInteger("BtnEditElem2D_1", 2);
  node.WriteBool("FBtnChangleAngleArc", true);
  Edit([](T2DElemList& l) { l.AddLine(0, 0, 100, 0); });
  TElemEditorSubAction* tool = EditElement({50, 0});
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->LineMode(), elmAngle);
  EXPECT_TRUE(Host.Panel.Button("Изменение угла наклона")->Checked);
  EXPECT_FALSE(Host.Panel.Button("Изменениe длины")->Checked);
  EXPECT_TRUE(tool->ArcAngleMode());
  EXPECT_FALSE(tool->RadiusMode());
  tool->Finish();
  ASSERT_FALSE(Host.Tool<TElemEditorSubAction>());
  node = Host.Storage.NodeByName("TElemEditorSubAction", false);
  ASSERT_TRUE(node);
  // Just two options were stored at the start, but finishing the tool writes the full set of five,
  // including those left at their defaults.
  EXPECT_EQ(node.NodeCount(), 5);
  EXPECT_EQ(node.ReadInteger("BtnEditElem2D_1", -1), 2);
  EXPECT_EQ(node.ReadInteger("BtnEditElem2D_2", -1), 0); // read with default 0
  EXPECT_FALSE(node.ReadBool("BtnEditElem2D_3", true));
  EXPECT_TRUE(node.ReadBool("FBtnChangleAngleArc", false));
  EXPECT_FALSE(node.ReadBool("FBtnSymChangleAngleArc", true));

  // A stored line mode out of range reads as the default.
  node.WriteInteger("BtnEditElem2D_1", 7);
  Host.Editor->ClearSelection();
  tool = EditElement({50, 0});
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->LineMode(), elmLength);
}

// ---------------------------------------------------------------------------
// Window stretch

class ElasticMoveTest : public ContourToolsTest {
protected:
  // The rectangle (0, 0)-(200, 100) and a line through it; the window
  // (150, -10)-(250, 110) and the base point (210, -30).
  TElasticMoveSubAction* StartWindow() {
    Edit([](T2DElemList& c) {
      c.AddRectangle(0, 0, 200, 100);
      c.AddLine(120, 50, 300, 50);
    });
    auto* tool = static_cast<TElasticMoveSubAction*>(Host.Editor->ElasticMove());
    // The checks in this helper are EXPECT and not ASSERT because it returns a value, and a
    // GoogleTest ASSERT can be used only in a function returning void.
    EXPECT_EQ(tool->Hint(), "Укажите начало диагонали окна");
    Host.ToolClick({150, -10});
    EXPECT_EQ(tool->Hint(), "Укажите конец диагонали окна");
    Host.ToolClick({250, 110});
    EXPECT_EQ(tool->State(), easPointFrom);
    EXPECT_EQ(tool->Hint(), "Укажите базовую точку");
    Host.ToolClick({210, -30});
    EXPECT_EQ(tool->State(), easPointTo);
    EXPECT_EQ(tool->Hint(), "Укажите новое положение точки");
    return tool;
  }
};

TEST_F(ElasticMoveTest, WindowMovesInnerElementsWholeAndInnerEndsOnly) {
  TElasticMoveSubAction* tool = StartWindow();
  // The bottom and top sides have one end inside the window and the right side has both. The left
  // side lies outside, and the line at y 50 crosses the window with both ends beyond it, so
  // neither is taken.
  ASSERT_EQ(tool->EditedCount(), 3);
  EXPECT_EQ(tool->SourceElems().Count(), 3);
  EXPECT_EQ(tool->GetEditedObject(0)->PointType, epLine2); // bottom
  EXPECT_EQ(tool->GetEditedObject(1)->PointType, epMove);  // right
  EXPECT_EQ(tool->GetEditedObject(2)->PointType, epLine1); // top
  const int before = Snapshots();
  Host.ToolMove({240, -30});
  // From the base point (210, -30) to (240, -30) the shift is 30 in x. It moves the caught points
  // from x 200 to 230 and leaves the ends at x 0 where they are.
  Host.ToolClick({240, -30});
  EXPECT_EQ(Snapshots(), before + 1);
  // A finished move empties the edited list and goes back to asking for the first window corner.
  EXPECT_EQ(tool->State(), easRectStart);
  EXPECT_EQ(tool->EditedCount(), 0);
  ExpectLine(Contour().Objects(0), 0, 0, 230, 0);
  ExpectLine(Contour().Objects(1), 230, 0, 230, 100);
  ExpectLine(Contour().Objects(2), 230, 100, 0, 100);
  ExpectLine(Contour().Objects(3), 0, 100, 0, 0);
  ExpectLine(Contour().Objects(4), 120, 50, 300, 50);
  // The tool stays for the next window.
  EXPECT_TRUE(Host.Tool<TElasticMoveSubAction>());
}

TEST_F(ElasticMoveTest, TypedDxHoldsWhileDyFollowsTheCursor) {
  TElasticMoveSubAction* tool = StartWindow();
  TTestDynFloat* dx = Host.Panel.Float("Dx");
  TTestDynFloat* dy = Host.Panel.Float("Dy");
  ASSERT_TRUE(dx && dy);
  dx->Type(30);
  Host.Options.SetOrthoEnabled(false);
  // Measured from the base point (210, -30) the cursor would give 5 and 20. The typed 30 replaces
  // the 5, so the right side moves by (30, 20).
  Host.ToolMove({215, -10});
  EXPECT_NEAR(dx->Value, 30, Eps);
  EXPECT_NEAR(dy->Value, 20, Eps);
  ExpectLine(tool->GetEditedObject(1)->NewObj.get(), 230, 20, 230, 120);
  Host.ToolMove({300, -25});
  EXPECT_NEAR(dy->Value, 5, Eps);
  ExpectLine(tool->GetEditedObject(1)->NewObj.get(), 230, 5, 230, 105);
  const int before = Snapshots();
  // The click applies the held Dx together with the Dy of its own position: -25 - -30 = 5.
  Host.ToolClick({300, -25});
  EXPECT_EQ(Snapshots(), before + 1);
  ExpectLine(Contour().Objects(1), 230, 5, 230, 105);
}

TEST_F(ElasticMoveTest, ArcEndInsideTheWindowBendsTheArcThroughItsMovedMiddle) {
  // Sets its own contour instead of using StartWindow: a clockwise half circle over the chord,
  // with its middle at (50, 50).
  Edit([](T2DElemList& c) { c.AddArc({0, 0}, {100, 0}, {50, 0}, false); });
  auto* tool = static_cast<TElasticMoveSubAction*>(Host.Editor->ElasticMove());
  Host.Options.SetOrthoEnabled(false);
  Host.ToolClick({80, -10});
  Host.ToolClick({120, 10});
  ASSERT_EQ(tool->EditedCount(), 1);
  EXPECT_EQ(tool->GetEditedObject(0)->PointType, epArc2);
  Host.ToolClick({100, 0});
  // The end moves by 20 in y and the arc's middle by half of that, from (50, 50) to (50, 60). The
  // new arc is the one through the fixed start, this point and the moved end.
  Host.ToolMove({100, 20});
  const T2DArc& a = tool->GetEditedObject(0)->NewObj->AsArc();
  ExpectPoint(a.Pos1, 0, 0);
  ExpectPoint(a.Pos2, 100, 20);
  EXPECT_NEAR(a.DistanceToPoint({50, 60}), 0, 1e-6);
}

} // namespace
} // namespace orv
