// The selection tools of the contour editor driven through the test host:
// move, rotate, mirror, and copies along a line, by points and around a
// circle.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ContourToolTestSupport.h"
#include "contour/ContourEditor.h"
#include "contour/ContourTransformTools.h"

namespace orv {
namespace {

using test::SegIs;
using test::TSeg;

constexpr double Eps = 1e-6;

// The lines of a list as segments, in order (other elements are skipped).
std::vector<TSeg> Lines(const T2DElemList& list) {
  // Other elements are skipped, so an index into the result is not an index into the contour once
  // it holds circles or arcs. With an arc, two lines and one copy, the copy is contour element 3
  // but entry 2 here.
  std::vector<TSeg> r;
  for (const T2DElement* e : list)
    if (e->IsLine()) r.push_back({e->AsLine().Pos1, e->AsLine().Pos2});
  return r;
}

// Base fixture of the tool tests below. A test fills and selects through Start, opens a tool from
// Editor(), then types into the panel fields or clicks on Host, and checks the contour, the
// history count and the selection.
class SelectionToolsTest : public test::TContourToolTest {
protected:
  // The numbers in selected are positions in the order in which fill adds the elements. Left out,
  // the first element is selected; an explicit empty list starts with nothing selected.
  void Start(const std::function<void(T2DElemList&)>& fill, std::vector<int> selected = {0}) {
    StartSelecting(fill, selected);
  }
};

// The line lies along X from the origin, so a pure move shifts both ends alike while a quarter
// turn shows at the far end: (10, 0) goes to (0, 10).
void OneLine(T2DElemList& c) {
  c.AddLine(0, 0, 10, 0);
}

// ---- Move ----

TEST_F(SelectionToolsTest, MoveAppliesAtOnceWhenBothOffsetsAreTyped) {
  Start(OneLine);
  ASSERT_TRUE(Editor()->MoveSelection());
  auto* move = Tool<TMoveSubAction>();
  ASSERT_TRUE(move);
  EXPECT_EQ(move->Hint(), "Укажите исходную точку");
  // The tool holds the selection; the editor's is cleared.
  EXPECT_EQ(Editor()->SelList()->Count(), 0);
  EXPECT_EQ(move->EditedCount(), 1);
  Host.Click({0, 0});
  EXPECT_TRUE(move->MoveStarted());
  EXPECT_EQ(move->Hint(), "Укажите конечную точку");
  // Read after the base point is picked, so the differences below count applied moves only.
  const int before = History();
  Float("Dx")->Type(30);
  EXPECT_EQ(History(), before); // one typed offset does not apply
  Float("Dy")->Type(40);
  EXPECT_EQ(History(), before + 1);
  ASSERT_EQ(Contour().Count(), 1);
  EXPECT_TRUE(SegIs(Lines(Contour())[0], 30, 40, 40, 40));
  // The fields are cleared for the next move, which starts afresh.
  EXPECT_FALSE(Float("Dx")->Fixed);
  EXPECT_FALSE(Float("Dy")->Fixed);
  EXPECT_EQ(Float("Dx")->Value, 0);
  EXPECT_FALSE(move->MoveStarted());
  // The list holds the contour's own elements: a second move starts from
  // where the first one left them.
  Host.Click({30, 40});
  Float("Dx")->Type(-30);
  Float("Dy")->Type(-40);
  EXPECT_EQ(History(), before + 2);
  EXPECT_TRUE(SegIs(Lines(Contour())[0], 0, 0, 10, 0));
  // The tool gives the selection back when it ends.
  Editor()->FinishChild();
  EXPECT_FALSE(Editor()->ChildAction());
  ASSERT_EQ(Editor()->SelList()->Count(), 1);
  EXPECT_EQ(Editor()->SelList()->Objects(0), Contour().Objects(0));
}

TEST_F(SelectionToolsTest, MoveTurnsAboutTheBasePointByTheTypedAngle) {
  Start(OneLine);
  Editor()->MoveSelection();
  Host.Click({0, 0});
  // The angle must be typed before the offsets, because the second typed offset applies the move
  // at once. The far end is 10 from the base point, turns to (0, 10) and moves by (30, 40) to (30,
  // 50).
  Float("Угол")->Type(90);
  Float("Dx")->Type(30);
  Float("Dy")->Type(40);
  EXPECT_TRUE(SegIs(Lines(Contour())[0], 30, 40, 30, 50));
  // The angle is cleared along with the offsets, so the next move does not turn again.
  EXPECT_EQ(Float("Угол")->Value, 0);
}

TEST_F(SelectionToolsTest, MoveWithOneTypedOffsetFollowsTheCursorInTheOther) {
  Start(OneLine);
  auto* move = static_cast<TMoveSubAction*>(Editor()->MoveSelection());
  Host.Click({0, 0});
  const int before = History();
  Float("Dx")->Type(30);
  // The typed 30 wins over the cursor's x of 100. Only the free offset is taken from the cursor:
  // 37 - 0 = 37.
  Host.Move({100, 37});
  // The reference is bound once and read again after the second cursor move, so the tool has to
  // update the same working object in place and must not replace it between moves.
  const T2DLine& preview = move->GetEditedObject(0)->NewObj->AsLine();
  EXPECT_TRUE(SegIs({preview.Pos1, preview.Pos2}, 30, 37, 40, 37));
  EXPECT_NEAR(Float("Dy")->Value, 37, Eps);
  EXPECT_FALSE(Float("Dy")->Fixed);
  Host.Move({-20, 61});
  EXPECT_TRUE(SegIs({preview.Pos1, preview.Pos2}, 30, 61, 40, 61));
  // Nothing is applied until the click; the element itself is untouched.
  EXPECT_EQ(History(), before);
  EXPECT_TRUE(SegIs(Lines(Contour())[0], 0, 0, 10, 0));
  Host.Click({-20, 61});
  EXPECT_EQ(History(), before + 1);
  EXPECT_TRUE(SegIs(Lines(Contour())[0], 30, 61, 40, 61));
}

TEST_F(SelectionToolsTest, MoveWithCopyAddsOneSetPerClickFromTheSameBasePoint) {
  // Two elements are selected to show that a click adds the whole set, in the order of the
  // originals, as one history entry and not one for each element.
  Start(
      [](T2DElemList& c) {
        c.AddLine(0, 0, 10, 0);
        c.AddLine(10, 0, 10, 5);
      },
      {0, 1});
  auto* move = static_cast<TMoveSubAction*>(Editor()->MoveSelection());
  Button("Копировать")->Click();
  EXPECT_TRUE(move->CopyMode());
  Host.Click({0, 0});
  const int before = History();
  Host.Click({20, 30});
  // The offset is still measured from (0, 0) and not from the set just placed. The second line
  // (10, 0)-(10, 5) therefore lands at (-30, 25)-(-30, 30).
  Host.Click({-40, 25});
  EXPECT_EQ(History(), before + 2);
  const std::vector<TSeg> l = Lines(Contour());
  ASSERT_EQ(l.size(), 6u);
  EXPECT_TRUE(SegIs(l[0], 0, 0, 10, 0));
  EXPECT_TRUE(SegIs(l[1], 10, 0, 10, 5));
  EXPECT_TRUE(SegIs(l[2], 20, 30, 30, 30));
  EXPECT_TRUE(SegIs(l[3], 30, 30, 30, 35));
  EXPECT_TRUE(SegIs(l[4], -40, 25, -30, 25));
  EXPECT_TRUE(SegIs(l[5], -30, 25, -30, 30));
  EXPECT_TRUE(move->MoveStarted());
  EXPECT_NEAR(move->SrcPoint().x, 0, Eps);
  // The originals are selected again at the end, not the copies.
  Editor()->FinishChild();
  ASSERT_EQ(Editor()->SelList()->Count(), 2);
  EXPECT_EQ(Editor()->SelList()->Objects(0), Contour().Objects(0));
  EXPECT_EQ(Editor()->SelList()->Objects(1), Contour().Objects(1));
}

TEST_F(SelectionToolsTest, TransformsOfAnEmptySelectionRecordSnapshotsThatChangeNothing) {
  Start(OneLine, {});
  Editor()->MoveSelection();
  auto* move = Tool<TMoveSubAction>();
  ASSERT_TRUE(move);
  EXPECT_EQ(move->EditedCount(), 0);
  const int before = History();
  Host.Click({50, 50});
  Host.Click({70, 80});
  // With nothing to transform, the second click still completes the move and records one history
  // entry. Code that counts entries must not expect a visible change behind each of them.
  EXPECT_EQ(History(), before + 1);
  ASSERT_EQ(Contour().Count(), 1);
  EXPECT_TRUE(SegIs(Lines(Contour())[0], 0, 0, 10, 0));
  // The snapshot at the current history index is compared as well as the live contour, since the
  // recorded state has to match what is on screen.
  EXPECT_TRUE(SegIs(Lines(Contour().Snapshot(Contour().HistoryIndex()))[0], 0, 0, 10, 0));
  // Rotating nothing by a typed angle likewise.
  Editor()->RotateSelection();
  Host.Click({50, 50});
  Float("Угол")->Type(45);
  EXPECT_EQ(History(), before + 2);
  EXPECT_EQ(Contour().Count(), 1);
}

TEST_F(SelectionToolsTest, DegenerateWorkingCopiesAreNotApplied) {
  // A line of zero length cannot be written back; the other one moves.
  Start(
      [](T2DElemList& c) {
        c.AddLine(0, 0, 10, 0);
        c.AddLine(40, 40, 40, 40);
      },
      {0, 1});
  Editor()->MoveSelection();
  Button("Копировать")->Click();
  Host.Click({0, 0});
  // Zero is a typed value like any other. It fixes Dx, so typing Dy completes the pair and applies
  // the copy, straight down by 30.
  Float("Dx")->Type(0);
  Float("Dy")->Type(-30);
  const std::vector<TSeg> l = Lines(Contour());
  // Two originals and one copy. The zero-length line yields no copy but does not stop the other
  // element from being written.
  ASSERT_EQ(l.size(), 3u);
  EXPECT_TRUE(SegIs(l[2], 0, -30, 10, -30));
}

// ---- Rotate ----

TEST_F(SelectionToolsTest, RotateByATypedAngleAppliesAtOnce) {
  Start([](T2DElemList& c) { c.AddLine(10, 0, 20, 0); });
  auto* rotate = static_cast<TRotateSubAction*>(Editor()->RotateSelection());
  ASSERT_TRUE(rotate);
  EXPECT_EQ(rotate->Hint(), "Укажите центр поворота");
  Host.Click({0, 0});
  EXPECT_TRUE(rotate->CenterSelected());
  EXPECT_EQ(rotate->Hint(), "Укажите исходную точку или введите угол поворота");
  const int before = History();
  // A typed angle needs no start point: the centre is enough. About (0, 0) a turn of 90 degrees
  // takes (10, 0) to (0, 10) and (20, 0) to (0, 20).
  Float("Угол")->Type(90);
  EXPECT_EQ(History(), before + 1);
  ASSERT_EQ(Contour().Count(), 1);
  EXPECT_TRUE(SegIs(Lines(Contour())[0], 0, 10, 0, 20));
  // Without "Копировать" the tool starts over.
  EXPECT_FALSE(rotate->CenterSelected());
  EXPECT_FALSE(rotate->RotStarted());
}

TEST_F(SelectionToolsTest, RotateWithCopyKeepsTheOriginal) {
  Start([](T2DElemList& c) { c.AddLine(10, 0, 20, 0); });
  auto* rotate = static_cast<TRotateSubAction*>(Editor()->RotateSelection());
  Button("Копировать")->Click();
  Host.Click({0, 0});
  Float("Угол")->Type(90);
  std::vector<TSeg> l = Lines(Contour());
  ASSERT_EQ(l.size(), 2u);
  EXPECT_TRUE(SegIs(l[0], 10, 0, 20, 0));
  EXPECT_TRUE(SegIs(l[1], 0, 10, 0, 20));
  // It stays in the rotation step.
  EXPECT_TRUE(rotate->RotStarted());
}

TEST_F(SelectionToolsTest, RotateFollowsTheCursorFromTheStartDirection) {
  Start([](T2DElemList& c) { c.AddLine(10, 0, 20, 0); });
  auto* rotate = static_cast<TRotateSubAction*>(Editor()->RotateSelection());
  Host.Click({0, 0});
  // This second click sets the direction from which the angle is measured, here 0 degrees along X.
  // Its distance from the centre plays no part.
  Host.Click({30, 0});
  EXPECT_TRUE(rotate->RotStarted());
  EXPECT_EQ(rotate->Hint(), "Задайте угол поворота");
  Host.Move({0, -40});
  // From the direction of (30, 0) to that of (0, -40) is a quarter turn clockwise, shown as -90
  // and not as 270. The radii 30 and 40 differ without scaling the line.
  EXPECT_NEAR(Float("Угол")->Value, -90, Eps);
  const T2DLine& preview = rotate->GetEditedObject(0)->NewObj->AsLine();
  EXPECT_NEAR(preview.Pos1.x, 0, Eps);
  EXPECT_NEAR(preview.Pos1.y, -10, Eps);
  const int before = History();
  Host.Click({0, -40});
  EXPECT_EQ(History(), before + 1);
  EXPECT_TRUE(SegIs(Lines(Contour())[0], 0, -10, 0, -20));
}

// ---- Mirror ----

class MirrorTest : public SelectionToolsTest {
protected:
  // A fine view: the searches around the cursor reach 0.5 mm.
  void StartMirror(const std::function<void(T2DElemList&)>& fill) {
    Start(fill);
    // Set before the tool starts, so its searches work at this scale from the first click. The
    // tests pick points within a few units of the lines and must not catch one by accident.
    Host.SetScale(0.05);
    Editor()->SymmetrySelection();
    // ASSERT_TRUE requires a function that returns void, and a failure leaves only this helper, so
    // the calling test carries on after it.
    ASSERT_TRUE(Tool<TSymmetrySubAction>());
  }
};

// One end lies on the X axis and the other off it. Mirrored about that axis, (1, 0) stays and (2,
// 1) becomes (2, -1), so a reflection cannot be mistaken for a move.
void SlopedLine(T2DElemList& c) {
  c.AddLine(1, 0, 2, 1);
}

TEST_F(MirrorTest, TwoPointsGiveTheAxisAndCopyIsOnAtStart) {
  StartMirror(SlopedLine);
  auto* mirror = Tool<TSymmetrySubAction>();
  EXPECT_TRUE(mirror->CopyMode());
  EXPECT_EQ(mirror->Hint(), "Укажите первую точку или выберите ось симметрии");
  Host.Click({0, 0});
  EXPECT_TRUE(mirror->Pos1Assigned());
  EXPECT_EQ(mirror->Hint(), "Укажите вторую точку оси симметрии");
  const int before = History();
  Host.Click({10, 0});
  EXPECT_EQ(History(), before + 1);
  const std::vector<TSeg> l = Lines(Contour());
  ASSERT_EQ(l.size(), 2u);
  EXPECT_TRUE(SegIs(l[0], 1, 0, 2, 1));
  EXPECT_TRUE(SegIs(l[1], 1, 0, 2, -1));
  EXPECT_FALSE(mirror->Pos1Assigned());
}

TEST_F(MirrorTest, TwoIdenticalPointsGiveAVerticalAxis) {
  StartMirror(SlopedLine);
  Host.Click({5, 5});
  // The second point gives no direction, so the axis is the vertical x = 5. An x becomes 10 - x:
  // the ends (1, 0) and (2, 1) go to (9, 0) and (8, 1).
  Host.Click({5, 5});
  const std::vector<TSeg> l = Lines(Contour());
  ASSERT_EQ(l.size(), 2u);
  EXPECT_TRUE(SegIs(l[1], 9, 0, 8, 1));
}

TEST_F(MirrorTest, TheLineUnderTheCursorIsTheAxis) {
  StartMirror([](T2DElemList& c) {
    c.AddLine(1, 0, 2, 1);
    c.AddLine(0, -5, 10, -5);
  });
  auto* mirror = Tool<TSymmetrySubAction>();
  // Hovering alone is enough to offer the line y = -5 as the axis. A y becomes -10 - y, so the
  // preview's far end at 1 goes to -11.
  Host.Move({3, -5});
  ASSERT_TRUE(mirror->SymmetryElem());
  EXPECT_EQ(mirror->Cursor(), acPicker);
  // The preview shows the mirror image before the click.
  const T2DLine& preview = mirror->GetEditedObject(0)->NewObj->AsLine();
  EXPECT_NEAR(preview.Pos2.y, -11, Eps);
  Host.Click({3, -5});
  const std::vector<TSeg> l = Lines(Contour());
  // The sloped line, the axis line and the image. The axis line was not selected, so it is not
  // mirrored itself.
  ASSERT_EQ(l.size(), 3u);
  EXPECT_TRUE(SegIs(l[2], 1, -10, 2, -11));
  EXPECT_FALSE(mirror->SymmetryElem());
  // Away from every line nothing is offered.
  Host.Move({30, 30});
  EXPECT_FALSE(mirror->SymmetryElem());
  EXPECT_EQ(mirror->Cursor(), acPointer);
}

TEST_F(MirrorTest, MirrorInPlaceReflectsArcs) {
  StartMirror([](T2DElemList& c) { c.AddArc({10, 0}, {0, 10}, {0, 0}, true); });
  // Copying is on when the mirror tool starts, so this click turns it off and the arc itself is
  // replaced.
  Button("Копировать")->Click();
  Host.Click({-5, 0});
  Host.Click({20, 0});
  ASSERT_EQ(Contour().Count(), 1);
  const T2DArc& arc = Contour().First()->AsArc();
  EXPECT_NEAR(arc.Pos2.y, -10, Eps);
  // ArcCenter gives the middle of the arc and not the centre of its circle. On radius 10 at -45
  // degrees that is (7.07, -7.07), and 10 / sqrt(2) is sqrt(50).
  EXPECT_NEAR(arc.ArcCenter().y, -std::sqrt(50.0), 1e-6);
}

// ---- Copies along a line ----

class CopyAlongLineTest : public SelectionToolsTest {
protected:
  // The fragment (0, 0)-(5, 0) with its base point (0, 0), the first copy
  // at (100, 100).
  TCopyAlongLine* StartCopies() {
    // The clicks must come in this order: the fragment's base point, then the place of the first
    // copy. After them the tool waits for the direction, and the calling test supplies it with a
    // move or a click.
    Start([](T2DElemList& c) { c.AddLine(0, 0, 5, 0); });
    auto* tool = static_cast<TCopyAlongLine*>(Editor()->CopyLine());
    EXPECT_EQ(tool->Hint(), "Укажите базовую точку фрагмента");
    Host.Click({0, 0});
    EXPECT_EQ(tool->Hint(), "Укажите точку привязки первой копии");
    Pin({100, 100});
    Host.Click({100, 100});
    EXPECT_EQ(tool->Hint(), "Задайте направление копирования");
    return tool;
  }
  // The x of every copy's start, the original left out.
  std::vector<double> CopyStarts() const {
    // Starts are returned relative to x = 100, rounded to three decimals so that whole vectors can
    // be compared with ==. The loop skips the first line, taken to be the original, and checks
    // that each copy lies on y = 100 with its length of 5 kept.
    std::vector<double> r;
    const std::vector<TSeg> l = Lines(Contour());
    for (size_t i = 1; i < l.size(); ++i) {
      EXPECT_NEAR(l[i].A.y, 100, Eps);
      EXPECT_NEAR(l[i].B.x - l[i].A.x, 5, Eps);
      // Whole millimetres, so that the lists compare exactly.
      r.push_back(std::round((l[i].A.x - 100) * 1000) / 1000);
    }
    return r;
  }
};

TEST_F(CopyAlongLineTest, StartsWithOneCopyAndTheStepTyped) {
  Start(OneLine);
  Editor()->CopyLine();
  // The count shows 1 but is not fixed, while the step is. Until a count is typed, the length
  // therefore decides the number of copies.
  EXPECT_EQ(Integer("Число копий")->Value, 1);
  EXPECT_FALSE(Integer("Число копий")->Fixed);
  EXPECT_EQ(Float("Шаг копирования")->Value, 20);
  EXPECT_TRUE(Float("Шаг копирования")->Fixed);
}

TEST_F(CopyAlongLineTest, TheCountFollowsTheLengthRoundedHalvesToEven) {
  struct TCase {
    double Len;
    std::vector<double> Want;
  };
  // With a step of 25 the count is length / 25 + 1: 62.5 gives 3.5 and so 4, 37.5 gives 2.5 and so
  // 2, 112.5 gives 5.5 and so 6. The size of Want doubles as the expected count.
  const TCase cases[] = {{62.5, {0, 25, 50, 75}}, {37.5, {0, 25}}, {112.5, {0, 25, 50, 75, 100, 125}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Len);
    TCopyAlongLine* tool = StartCopies();
    Float("Шаг копирования")->Type(25);
    EXPECT_FALSE(Integer("Число копий")->Fixed);
    Pin({100 + c.Len, 100});
    Host.Move({100 + c.Len, 100});
    EXPECT_EQ(Integer("Число копий")->Value, static_cast<int32_t>(c.Want.size()));
    EXPECT_EQ(tool->Preview().Count(), static_cast<int>(c.Want.size()));
    EXPECT_EQ(DynamicDraws(tool), static_cast<int>(c.Want.size()));
    const int before = History();
    Host.Click({100 + c.Len, 100});
    // All copies of a run form one history entry, however many there are.
    EXPECT_EQ(History(), before + 1);
    EXPECT_EQ(CopyStarts(), c.Want);
    // The tool ends after its copies and gives the selection back.
    EXPECT_FALSE(Editor()->ChildAction());
    ASSERT_EQ(Editor()->SelList()->Count(), 1);
    EXPECT_EQ(Editor()->SelList()->Objects(0), Contour().Objects(0));
    // Ends this round's session, so that the next case starts from a new contour and a new tool.
    Host.Free();
  }
}

TEST_F(CopyAlongLineTest, ATypedCountGivesTheStep) {
  StartCopies();
  // Typing the count releases the step, which is then derived: a length of 90 over the 3 gaps
  // between 4 copies gives 30.
  Integer("Число копий")->Type(4);
  EXPECT_FALSE(Float("Шаг копирования")->Fixed);
  Pin({190, 100});
  Host.Move({190, 100});
  EXPECT_NEAR(Float("Шаг копирования")->Value, 30, Eps);
  Host.Click({190, 100});
  EXPECT_EQ(CopyStarts(), (std::vector<double>{0, 30, 60, 90}));
}

TEST_F(CopyAlongLineTest, ATypedCountOfOneGivesOneCopyAtTheFirstPoint) {
  StartCopies();
  // The field already shows 1, but only typing fixes it. Left free, the length of 50 at a step of
  // 20 would give 3.5, rounded to 4 copies. One copy has no gap to divide, so the step stays at
  // 20.
  Integer("Число копий")->Type(1);
  Host.Move({150, 100});
  EXPECT_EQ(Float("Шаг копирования")->Value, 20);
  Host.Click({150, 100});
  EXPECT_EQ(CopyStarts(), (std::vector<double>{0}));
}

TEST_F(CopyAlongLineTest, ATypedCountOfZeroGivesNoCopy) {
  StartCopies();
  Integer("Число копий")->Type(0);
  // The click still completes the command: the tool ends, though the contour keeps only its
  // original line.
  Host.Click({190, 100});
  EXPECT_EQ(Contour().Count(), 1);
  EXPECT_FALSE(Editor()->ChildAction());
}

TEST_F(CopyAlongLineTest, AClickOnTheFirstPointAddsNothing) {
  TCopyAlongLine* tool = StartCopies();
  const int before = History();
  // The second point coincides with the first and gives no direction, so the click is ignored and
  // the tool keeps waiting.
  Host.Click({100, 100});
  EXPECT_EQ(History(), before);
  EXPECT_EQ(Contour().Count(), 1);
  EXPECT_EQ(Editor()->ChildAction(), tool);
}

TEST_F(CopyAlongLineTest, KeepsItsOptions) {
  // Declared outside the block because it has to outlive the first session: the options reach the
  // second tool only through this document.
  TNativeXml doc("root");
  {
    Start(OneLine);
    auto* tool = static_cast<TCopyAlongLine*>(Editor()->CopyLine());
    Integer("Число копий")->Type(7);
    tool->SaveSettings(doc.Root());
  }
  EXPECT_EQ(doc.Root().ReadInteger("Count"), 7);
  EXPECT_EQ(doc.Root().ReadFloat("Step"), 20);
  EXPECT_TRUE(doc.Root().ReadBool("CountFixed"));
  EXPECT_FALSE(doc.Root().ReadBool("StepFixed"));
  Host.Free();
  Start(OneLine);
  auto* tool = static_cast<TCopyAlongLine*>(Editor()->CopyLine());
  // A new tool starts with the step fixed and the count free. Loading has to reverse both flags as
  // well as set the values, or the next length would overwrite the stored count of 7.
  tool->LoadSettings(doc.Root());
  EXPECT_EQ(Integer("Число копий")->Value, 7);
  EXPECT_TRUE(Integer("Число копий")->Fixed);
  EXPECT_FALSE(Float("Шаг копирования")->Fixed);
}

// ---- Copies by points ----

TEST_F(SelectionToolsTest, CopyByPointsScalesTurnsAndPlacesOneCopyPerClick) {
  Start([](T2DElemList& c) { c.AddLine(10, 0, 20, 0); });
  auto* tool = static_cast<TCopyByPoints*>(Editor()->CopyPoint());
  ASSERT_TRUE(tool);
  EXPECT_EQ(Float("Масштаб копии")->Value, 1);
  // Scale and angle are set before any click and stay in force for later copies. The far end is 10
  // from the base point, which doubles to 20 and turns upwards: (100, 100)-(100, 120).
  Float("Масштаб копии")->Type(2);
  Float("Угол")->Type(90);
  Host.Click({10, 0});
  EXPECT_EQ(tool->Hint(), "Укажите точку привязки копии");
  const int before = History();
  Host.Click({100, 100});
  EXPECT_EQ(History(), before + 1);
  std::vector<TSeg> l = Lines(Contour());
  ASSERT_EQ(l.size(), 2u);
  EXPECT_TRUE(SegIs(l[0], 10, 0, 20, 0));
  EXPECT_TRUE(SegIs(l[1], 100, 100, 100, 120));
  // No new base point is picked. The tool keeps (10, 0) and places another copy with the same
  // scale and angle.
  Host.Click({-60, 40});
  EXPECT_EQ(History(), before + 2);
  l = Lines(Contour());
  ASSERT_EQ(l.size(), 3u);
  EXPECT_TRUE(SegIs(l[2], -60, 40, -60, 60));
  // The tool stays until it is ended.
  EXPECT_EQ(Editor()->ChildAction(), tool);
}

TEST_F(SelectionToolsTest, CopyScaleBelowTheLimitBecomesOne) {
  Start([](T2DElemList& c) { c.AddLine(10, 0, 20, 0); });
  Editor()->CopyPoint();
  // Zero, a negative value and one just under the limit of 0.001 are each replaced by 1 in the
  // field. The limit itself is accepted below.
  for (double v : {0.0, -2.0, 0.0009}) {
    Float("Масштаб копии")->Type(v);
    EXPECT_EQ(Float("Масштаб копии")->Value, 1) << v;
  }
  Float("Масштаб копии")->Type(0.001);
  EXPECT_EQ(Float("Масштаб копии")->Value, 0.001);
  // Typed over the valid 0.001 to show that the fallback is 1 and not the previous value. The copy
  // then keeps its length of 10.
  Float("Масштаб копии")->Type(0);
  Host.Click({10, 0});
  Host.Click({50, 50});
  EXPECT_TRUE(SegIs(Lines(Contour())[1], 50, 50, 60, 50));
}

// ---- Copies around a circle ----

class CopyAlongCircleTest : public SelectionToolsTest {
protected:
  // The circle of radius 50 about (0, 0) and the fragment (10, 0)-(20, 0)
  // with its base point (10, 0).
  TCopyAlongCircle* StartCopies() {
    // The circle is element 0 and stays unselected. Only the line at index 1 is the fragment.
    Start(
        [](T2DElemList& c) {
          c.AddCircle(0, 0, 50);
          c.AddLine(10, 0, 20, 0);
        },
        {1});
    auto* tool = static_cast<TCopyAlongCircle*>(Editor()->CopyCircle());
    EXPECT_TRUE(tool);
    return tool;
  }
  // Leaves the tool with base point and circle chosen but nothing added; the caller's next click
  // applies the copies. The point (-30, 40) is on the circle, as 900 + 1600 = 50 squared. The move
  // comes first so that the tool finds the circle under the cursor.
  void PickCircle(TCopyAlongCircle* tool) {
    Host.Click({10, 0});
    EXPECT_EQ(tool->Hint(), "Укажите окружность или дугу для копирования");
    Host.Move({-30, 40});
    ASSERT_TRUE(tool->CurCircle());
    Host.Click({-30, 40});
    EXPECT_TRUE(tool->CircleChosen());
  }
  // The copies: the lines after the fragment.
  std::vector<TSeg> Copies() const {
    // Lines leaves out the circle, so the first entry is the fragment. The erase needs at least
    // that one line to be present.
    std::vector<TSeg> l = Lines(Contour());
    l.erase(l.begin());
    return l;
  }
};

TEST_F(CopyAlongCircleTest, StartsWithItsDefaults) {
  StartCopies();
  EXPECT_EQ(Float("Шаг")->Value, 60);
  EXPECT_EQ(Integer("Число копий")->Value, 6);
  EXPECT_EQ(Float("Угол поворота фрагмента")->Value, 0);
  EXPECT_FALSE(Button("Равномерно по окружности")->Checked);
  EXPECT_FALSE(Button("Поворот копий")->Checked);
  EXPECT_TRUE(Float("Шаг")->Enabled);
  // Even spacing derives the step from the count, so the step field is locked.
  Button("Равномерно по окружности")->Click();
  EXPECT_FALSE(Float("Шаг")->Enabled);
}

TEST_F(CopyAlongCircleTest, EvenlyAroundTheCircle) {
  for (bool turned : {false, true}) {
    SCOPED_TRACE(turned);
    TCopyAlongCircle* tool = StartCopies();
    // Four copies around the full circle are 90 degrees apart. The first is one step on from angle
    // 0, at (0, 50), and the last closes the circle at (50, 0).
    Integer("Число копий")->Type(4);
    Button("Равномерно по окружности")->Click();
    if (turned) Button("Поворот копий")->Click();
    PickCircle(tool);
    EXPECT_EQ(tool->Preview().Count(), 4);
    EXPECT_EQ(DynamicDraws(tool), 4);
    const int before = History();
    Host.Click({-30, 40});
    EXPECT_EQ(History(), before + 1);
    const std::vector<TSeg> l = Copies();
    ASSERT_EQ(l.size(), 4u);
    if (turned) {
      // Copy k is turned by k * 90 degrees, so each line points away from the centre: the first
      // runs up from (0, 50) to (0, 60).
      EXPECT_TRUE(SegIs(l[0], 0, 50, 0, 60));
      EXPECT_TRUE(SegIs(l[1], -50, 0, -60, 0));
      EXPECT_TRUE(SegIs(l[2], 0, -50, 0, -60));
      EXPECT_TRUE(SegIs(l[3], 50, 0, 60, 0));
    } else {
      // Without turning only the base point goes round, and each copy still runs 10 to the right
      // of it.
      EXPECT_TRUE(SegIs(l[0], 0, 50, 10, 50));
      EXPECT_TRUE(SegIs(l[1], -50, 0, -40, 0));
      EXPECT_TRUE(SegIs(l[2], 0, -50, 10, -50));
      EXPECT_TRUE(SegIs(l[3], 50, 0, 60, 0));
    }
    EXPECT_FALSE(Editor()->ChildAction());
    Host.Free();
  }
}

TEST_F(CopyAlongCircleTest, AtTheTypedStep) {
  TCopyAlongCircle* tool = StartCopies();
  Float("Шаг")->Type(30);
  Integer("Число копий")->Type(3);
  PickCircle(tool);
  Host.Click({-30, 40});
  const std::vector<TSeg> l = Copies();
  ASSERT_EQ(l.size(), 3u);
  // The copies stand at 30, 60 and 90 degrees. The first base point is 50 * cos 30 = 43.301 and 50
  // * sin 30 = 25.
  EXPECT_TRUE(SegIs(l[0], 43.30127019, 25, 53.30127019, 25));
  EXPECT_TRUE(SegIs(l[1], 25, 43.30127019, 35, 43.30127019));
  EXPECT_TRUE(SegIs(l[2], 0, 50, 10, 50));
}

TEST_F(CopyAlongCircleTest, AnArcGivesItsCircleAndOtherElementsAreIgnored) {
  Start(
      [](T2DElemList& c) {
        c.AddArc({30, 0}, {0, 30}, {0, 0}, true);
        c.AddLine(10, 0, 20, 0);
        c.AddLine(-100, -100, -50, -100);
      },
      {1});
  auto* tool = static_cast<TCopyAlongCircle*>(Editor()->CopyCircle());
  Integer("Число копий")->Type(1);
  Float("Шаг")->Type(90);
  Host.Click({10, 0});
  Host.Move({-80, -100});
  EXPECT_FALSE(tool->CurCircle());
  // The point lies on the arc itself: 18 and 24 give a distance of 30, within the first quadrant
  // that the arc covers.
  Host.Move({18, 24});
  EXPECT_TRUE(tool->CurCircle());
  // The last circle or arc found stays remembered.
  Host.Move({-80, -100});
  Host.Click({-80, -100});
  ASSERT_TRUE(tool->CircleChosen());
  // The previous click only chose the remembered arc; this one adds the copy. One step of 90
  // degrees on radius 30 puts its base point at (0, 30).
  Host.Click({-80, -100});
  const std::vector<TSeg> l = Lines(Contour());
  ASSERT_EQ(l.size(), 3u);
  EXPECT_TRUE(SegIs(l[2], 0, 30, 10, 30));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// ---- Stored options ----

TEST_F(SelectionToolsTest, ToolsKeepTheirOptions) {
  Start(OneLine);
  TNativeXml doc("root");
  // Each tool gets a node of its own, because key names such as Count and Step are not unique to
  // one tool.
  TXmlNode circleNode = doc.Root().NodeFindOrCreate("TCopyAlongCircle");
  TXmlNode pointsNode = doc.Root().NodeFindOrCreate("TCopyByPoints");
  TXmlNode moveNode = doc.Root().NodeFindOrCreate("TMoveSubAction");

  auto* circle = static_cast<TCopyAlongCircle*>(Editor()->CopyCircle());
  Button("Равномерно по окружности")->Click();
  Button("Поворот копий")->Click();
  Integer("Число копий")->Type(9);
  Float("Шаг")->Type(15);
  Float("Угол поворота фрагмента")->Type(5);
  circle->SaveSettings(circleNode);
  EXPECT_TRUE(circleNode.ReadBool("FullCircle"));
  EXPECT_TRUE(circleNode.ReadBool("Rotate"));
  EXPECT_EQ(circleNode.ReadInteger("Count"), 9);
  EXPECT_EQ(circleNode.ReadFloat("Step"), 15);
  EXPECT_EQ(circleNode.ReadFloat("StartAngle"), 5);

  auto* points = static_cast<TCopyByPoints*>(Editor()->CopyPoint());
  Float("Угол")->Type(30);
  Float("Масштаб копии")->Type(2.5);
  points->SaveSettings(pointsNode);
  EXPECT_EQ(pointsNode.ReadFloat("Angle"), 30);
  EXPECT_EQ(pointsNode.ReadFloat("Scale"), 2.5);

  auto* move = static_cast<TMoveSubAction*>(Editor()->MoveSelection());
  move->SaveSettings(moveNode);
  EXPECT_TRUE(moveNode.NodeByName("Copy")); // written though off
  // Asking with a default of true tells a stored false from a missing key, which would otherwise
  // read as false too.
  EXPECT_FALSE(moveNode.ReadBool("Copy", true));
  Button("Копировать")->Click();
  // Saving into the same node again has to replace the stored false.
  move->SaveSettings(moveNode);
  EXPECT_TRUE(moveNode.ReadBool("Copy"));

  // Read back into fresh tools.
  circle = static_cast<TCopyAlongCircle*>(Editor()->CopyCircle());
  // A new tool shows its own defaults, so the values checked after loading can only come from the
  // node.
  EXPECT_TRUE(Float("Шаг")->Enabled);
  circle->LoadSettings(circleNode);
  EXPECT_TRUE(Button("Равномерно по окружности")->Checked);
  EXPECT_TRUE(Button("Поворот копий")->Checked);
  EXPECT_EQ(Integer("Число копий")->Value, 9);
  EXPECT_EQ(Float("Шаг")->Value, 15);
  // Loading must also bring the field's state into line with the even spacing option. The step of
  // 15 is kept although the field is locked.
  EXPECT_FALSE(Float("Шаг")->Enabled);
  EXPECT_EQ(Float("Угол поворота фрагмента")->Value, 5);
  points = static_cast<TCopyByPoints*>(Editor()->CopyPoint());
  points->LoadSettings(pointsNode);
  EXPECT_EQ(Float("Угол")->Value, 30);
  EXPECT_EQ(Float("Масштаб копии")->Value, 2.5);
  move = static_cast<TMoveSubAction*>(Editor()->MoveSelection());
  move->LoadSettings(moveNode);
  EXPECT_TRUE(move->CopyMode());

  // Missing keys of an existing node read as 0 or false; a copy scale of
  // 0 is then taken as 1.
  TXmlNode empty = doc.Root().NodeFindOrCreate("Empty");
  circle = static_cast<TCopyAlongCircle*>(Editor()->CopyCircle());
  circle->LoadSettings(empty);
  // The zeros replace the defaults of 6 copies and 60 degrees, and the missing even spacing option
  // reads as off, which leaves the step field enabled.
  EXPECT_EQ(Integer("Число копий")->Value, 0);
  EXPECT_EQ(Float("Шаг")->Value, 0);
  EXPECT_TRUE(Float("Шаг")->Enabled);
  points = static_cast<TCopyByPoints*>(Editor()->CopyPoint());
  points->LoadSettings(empty);
  EXPECT_EQ(Float("Масштаб копии")->Value, 1);
  // The mirror tool starts with "Копировать" on.
  Editor()->SymmetrySelection();
  EXPECT_TRUE(Button("Копировать")->Checked);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// ---- Without a tool panel ----

TEST_F(SelectionToolsTest, ToolsRunWithTheirDefaultsWithoutAToolPanel) {
  // No field can be read or typed into here, so the tools must work from the values they hold
  // themselves.
  TContourEditorAction* e = StartWithoutPanel([](T2DElemList& c) {
    c.AddCircle(0, 0, 50);
    c.AddLine(10, 0, 20, 0);
  });
  // Selected once for all three tools. Each copy tool gives the selection back when it ends, so
  // the next one starts with the same line.
  e->AddToSelection(Contour().Objects(1), false);

  // Along a line: the step of 20 typed, the count free.
  ASSERT_TRUE(e->CopyLine());
  Host.Click({10, 0});
  Pin({100, 100});
  Host.Click({100, 100});
  Pin({140, 100});
  Host.Click({140, 100});
  EXPECT_FALSE(e->ChildAction());
  // A length of 40 at a step of 20 gives 40 / 20 + 1 = 3 copies, added to the circle and the line.
  EXPECT_EQ(Contour().Count(), 5);

  // Around the circle: six copies 60 degrees apart.
  ASSERT_TRUE(e->CopyCircle());
  Host.Click({10, 0});
  Host.Move({-30, 40});
  Host.Click({-30, 40});
  Host.Click({-30, 40});
  EXPECT_FALSE(e->ChildAction());
  ASSERT_EQ(Contour().Count(), 11);
  // The sixth copy stands at 6 * 60 = 360 degrees, back at angle 0 on radius 50.
  const T2DLine& last = Contour().Last()->AsLine();
  EXPECT_NEAR(last.Pos1.x, 50, Eps);
  EXPECT_NEAR(last.Pos1.y, 0, Eps);

  // Move: nothing typed, the cursor gives the offset.
  ASSERT_TRUE(e->MoveSelection());
  Host.Click({10, 0});
  Host.Click({10, -30});
  // Copying is off by default for a move, so the original line itself shifts by (0, -30).
  EXPECT_TRUE(SegIs(Lines(Contour())[0], 10, -30, 20, -30));
}

} // namespace
} // namespace orv
