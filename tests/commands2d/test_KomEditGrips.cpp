// Editing segments, circles and arcs by their grips through the default
// command: the element picked by a double click, a grip clicked, the fields
// typed, the click that replaces the element at its index, the neighbours
// that follow, the extra elements of a circle and the undo of each edit.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "GripsTestSupport.h"
#include "commands2d/CommandGeom2D.h"
#include "commands2d/KomCopySteps.h"
#include "commands2d/KomEditGrips.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {
namespace {

// Expected coordinates are written with about seven decimals, well within this tolerance. The one
// very short segment is checked more tightly.
constexpr double Eps = 1e-3;
// Edited elements get a colour of their own, so a test can tell that the replacement took it over
// from the element it replaced.
const TPColor EditColor{0x00FF00, false};

// An edit runs from a double click and a grip click, through a mode or a typed value, to Finish.
// The finished edit puts a new element at the old index, so LineAt, ArcAt and CircleAt are asked
// again afterwards; a pointer taken before the edit is not to be reused. The three return null
// when the element there is of another kind, which is how a change of kind is detected.
class TEditGripsTest : public TGripsTest {
protected:
  void TearDown() override {
    // The scale and the working gap are shared through Gpr() and the circle tests change both, so
    // they are put back before the next test.
    Gpr().TekMstb = 1;
    Gpr().RabZazor = 2;
    TGripsTest::TearDown();
  }
  // A marker element first, so that the edited one stands at index 1.
  void Marker() { AddLine(150, 150, 160, 150); }
  // Line type 2 and width 0.5 are passed so that the tests can check they survive the edit. The
  // last two arguments set the arrows at the start and at the end.
  void EditedLine(double x1, double y1, double x2, double y2, uint16_t tns = 0, uint16_t tks = 0) {
    NewLin(Layer(), EditColor, 2, tns, tks, 0.5, LIN{x1, y1, x2, y2});
  }
  // Angles are in radians and the centre is the origin. With r = 10 and angles 0 and pi / 2 the
  // arc runs counterclockwise from (10, 0) to (0, 10).
  void EditedArc(double r, double a1, double a2) {
    DUGA d;
    d.ORN = 1;
    d.SetPl3({0, 0});
    d.SetPl1({r * std::cos(a1), r * std::sin(a1)});
    d.SetPl2({r * std::cos(a2), r * std::sin(a2)});
    NewDug(Layer(), EditColor, 2, 0, 0, 0.5, d);
  }
  // Double click on the element, click on the grip: the edit command runs.
  void StartOnGrip(const Pnt& on, const Pnt& grip) {
    DoubleClick(on.xp, on.yp);
    Click(grip.xp, grip.yp);
  }
  // The point goes straight into the command state and the step is run by hand. Click has to be
  // false, or the step would take the point as the final one.
  static void PassMove(double x, double y) {
    TCommandState2D& s = CommandState2D();
    s.Point = {x, y};
    s.Click = false;
    ProcessCommandStep(1);
  }
  // The click on the dragged grip.
  static void Finish(const Pnt& at) {
    // The move comes first, as with a real mouse, so the command has already followed the pointer
    // to this point when the click arrives.
    PassMove(at.xp, at.yp);
    PassClick(at.xp, at.yp);
  }
  TTestDynFloat* Field(const std::string& caption) { return Host.Panel.Float(caption); }
  TLin* LineAt(int32_t i) { return dynamic_cast<TLin*>(Layer()->Items(i)); }
  TDug* ArcAt(int32_t i) { return dynamic_cast<TDug*>(Layer()->Items(i)); }
  TOkr* CircleAt(int32_t i) { return dynamic_cast<TOkr*>(Layer()->Items(i)); }
  // The tolerance applies to each axis separately, not to the distance between the points.
  static bool Near(const Pnt& p, double x, double y) { return std::fabs(p.xp - x) < Eps && std::fabs(p.yp - y) < Eps; }
  static void Undo() { GetTekOtkat()->Get(); }
};

// ---- segments ----

TEST_F(TEditGripsTest, TheLineModesTakeTheTypedLengthOrAngle) {
  struct TCase {
    uint8_t Sub;
    const char* Field;
    double Value;
    Pnt From, To;
  };
  // Mode 2 shares the change between the ends: from 10 to 16 is 6 more, 3 on each side, giving -3
  // and 13. Mode 3 turns the segment about its start and keeps the length 10. Mode 4 gets a length
  // alone here, and the click at (10, 0) supplies the direction.
  const TCase cases[] = {
      {1, "&L", 25, {0, 0}, {25, 0}},
      {3, "&Fi", 90, {0, 0}, {0, 10}},
      {2, "&L", 16, {-3, 0}, {13, 0}},
      {4, "&L", 4, {0, 0}, {4, 0}},
  };
  for (const TCase& t : cases) {
    Layer()->AllClear();
    Marker();
    EditedLine(0, 0, 10, 0);
    // The width is read from the element before the edit, so the check compares old with new and
    // does not depend on how the given 0.5 is stored.
    const double Width = Layer()->Items(1)->tolst;
    StartOnGrip({5, 0}, {10, 0});
    ASSERT_EQ(CurrentCommandClass(), cmEditLine) << int(t.Sub);
    CurrentCommand().SetSubCommand(t.Sub);
    Field(t.Field)->Type(t.Value);
    Finish({10, 0});
    EXPECT_EQ(CurrentCommandClass(), cmDefault) << int(t.Sub);
    ASSERT_EQ(Layer()->Count(), 2) << int(t.Sub);
    TLin* l = LineAt(1);
    ASSERT_NE(l, nullptr) << int(t.Sub);
    EXPECT_TRUE(Near(l->Tli.pl1(), t.From.xp, t.From.yp) && Near(l->Tli.pl2(), t.To.xp, t.To.yp))
        << int(t.Sub) << ": " << l->Tli.xl1 << "," << l->Tli.yl1 << " " << l->Tli.xl2 << "," << l->Tli.yl2;
    EXPECT_EQ(l->ColorEl.Color, EditColor.Color);
    EXPECT_EQ(l->tipl, 2);
    EXPECT_EQ(l->tolst, Width);
    EXPECT_TRUE(Grips().empty());
    // One undo has to bring back the old segment at the same index, with the count still 2.
    Undo();
    ASSERT_EQ(Layer()->Count(), 2);
    EXPECT_TRUE(Near(LineAt(1)->Tli.pl2(), 10, 0)) << int(t.Sub);
  }
}

TEST_F(TEditGripsTest, TheMouseDragsTheGripAlongTheLineAndShowsTheLength) {
  EditedLine(0, 0, 10, 0);
  StartOnGrip({5, 0}, {10, 0});
  // The pointer is off the line and is projected onto it: (17, 6) gives the length 17, not the
  // distance of about 18.03 from the start.
  PassMove(17, 6);
  EXPECT_NEAR(Field("&L")->Value, 17, Eps);
  PassClick(17, 6);
  EXPECT_TRUE(Near(LineAt(0)->Tli.pl2(), 17, 0));
  // The symmetric change: the end dragged 10 outwards moves both ends.
  StartOnGrip({5, 0}, {17, 0});
  CurrentCommand().SetSubCommand(2);
  // The segment now runs from 0 to 17. Dragging its end to 27 adds 10 at both ends, so it runs
  // from -10 to 27 and the field shows 37.
  PassMove(27, -3);
  EXPECT_NEAR(Field("&L")->Value, 37, Eps);
  PassClick(27, -3);
  EXPECT_TRUE(Near(LineAt(0)->Tli.pl1(), -10, 0) && Near(LineAt(0)->Tli.pl2(), 27, 0))
      << LineAt(0)->Tli.xl1 << " " << LineAt(0)->Tli.xl2;
}

TEST_F(TEditGripsTest, DraggingTheStartKeepsTheArrowAtItsEnd) {
  EditedLine(0, 0, 10, 0, 1, 0);
  StartOnGrip({5, 0}, {0, 0});
  CurrentCommand().SetSubCommand(1);
  Field("&L")->Type(15);
  Finish({0, 0});
  TLin* l = LineAt(0);
  ASSERT_NE(l, nullptr);
  // The end that stays put becomes the first point: the new segment starts at (10, 0) and reaches
  // 15 back to (-5, 0). Since the points change places, the arrow types are exchanged too, and the
  // arrow remains at the dragged end.
  EXPECT_TRUE(Near(l->Tli.pl1(), 10, 0) && Near(l->Tli.pl2(), -5, 0)) << l->Tli.xl1 << " " << l->Tli.xl2;
  EXPECT_EQ(l->tipns, 0);
  EXPECT_EQ(l->tipks, 1);
}

TEST_F(TEditGripsTest, TheNeighbourOfTheMovedEndFollowsInTheSameUndoStep) {
  EditedLine(0, 0, 10, 0);
  AddLine(10, 0, 10, 5);
  AddLine(20, 20, 30, 20);
  StartOnGrip({5, 0}, {10, 0});
  // This pointer belongs to the running command and must not be used once Finish has ended it.
  auto* cmd = dynamic_cast<TcmEditLine*>(&CurrentCommand());
  ASSERT_NE(cmd, nullptr);
  Host.Panel.Button("Редактировать смежные элементы")->Click();
  EXPECT_TRUE(cmd->SmezhnElem);
  Field("&L")->Type(14);
  Finish({10, 0});
  EXPECT_TRUE(Near(LineAt(0)->Tli.pl2(), 14, 0));
  // Only the end that touched the old point moves; the neighbour's far end stays at (10, 5), so
  // the neighbour changes its slope and length.
  EXPECT_TRUE(Near(LineAt(1)->Tli.pl1(), 14, 0) && Near(LineAt(1)->Tli.pl2(), 10, 5));
  EXPECT_TRUE(Near(LineAt(2)->Tli.pl1(), 20, 20) && Near(LineAt(2)->Tli.pl2(), 30, 20));
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  // A single undo restores both segments, so the edit and its neighbours have to be recorded as
  // one step.
  Undo();
  EXPECT_TRUE(Near(LineAt(0)->Tli.pl2(), 10, 0));
  EXPECT_TRUE(Near(LineAt(1)->Tli.pl1(), 10, 0));
}

TEST_F(TEditGripsTest, TheNeighbourSettingIsKeptForTheNextEdit) {
  EditedLine(0, 0, 10, 0);
  StartOnGrip({5, 0}, {10, 0});
  Host.Panel.Button("Редактировать смежные элементы")->Click();
  Key(VK_ESCAPE2D);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  StartOnGrip({5, 0}, {10, 0});
  ASSERT_EQ(CurrentCommandClass(), cmEditLine);
  // The second edit is a new command object, so both its field and the button must have been set
  // from the saved setting. The cast to a reference throws on another type, hence the class check
  // before it.
  EXPECT_TRUE(dynamic_cast<TcmEditLine&>(CurrentCommand()).SmezhnElem);
  EXPECT_TRUE(Host.Panel.Button("Редактировать смежные элементы")->Checked);
}

TEST_F(TEditGripsTest, ALengthThatBuildsNothingIsRefusedAndTheLineStays) {
  Marker();
  EditedLine(0, 0, 10, 0);
  AddLine(40, 40, 50, 40);
  StartOnGrip({5, 0}, {10, 0});
  // A refused edit must leave no undo record, otherwise the next undo would appear to do nothing.
  const int32_t records = GetTekOtkat()->Count();
  // Nothing at all, and a segment shorter than the drawing's tolerance,
  // which the element constructors refuse after the old one went.
  for (double length : {0.0, 0.0005}) {
    // Clearing the status keeps the message of the first refusal from satisfying the check for the
    // second.
    Host.Status.clear();
    Field("&L")->Type(length);
    Finish({10, 0});
    EXPECT_EQ(Host.Status, CannotBuildMessage) << length;
    EXPECT_EQ(CurrentCommandClass(), cmEditLine) << length;
    ASSERT_EQ(Layer()->Count(), 3) << length;
    EXPECT_TRUE(Near(LineAt(1)->Tli.pl2(), 10, 0)) << length;
    // The segment after the edited one is checked too, so putting the old element back at the
    // wrong index would be noticed.
    EXPECT_TRUE(Near(LineAt(2)->Tli.pl1(), 40, 40)) << length;
    EXPECT_EQ(GetTekOtkat()->Count(), records) << length;
  }
  // A short one is built.
  Field("&L")->Type(0.01);
  Finish({10, 0});
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  ASSERT_EQ(Layer()->Count(), 3);
  // The common tolerance would be a tenth of this length, too coarse to show that 0.01 was kept.
  EXPECT_NEAR(LineAt(1)->Tli.xl2, 0.01, 1e-9);
}

// ---- pictures ----

TEST_F(TEditGripsTest, APictureTakesTheDraggedWindowAndAnEmptyOneIsRefused) {
  Marker();
  // 40 x 20 pixels: 10 x 5 at 4 pixels a millimetre and scale 1.
  auto* pic =
      static_cast<TRastr*>(Layer()->Add(std::make_unique<TRastr>(EditColor, Pnt{0, 0}, TBitmap2D(40, 20), 1, 1)));
  pic->RefreshCorners();
  StartOnGrip({5, 2.5}, {10, 5});
  ASSERT_EQ(CurrentCommandClass(), cmEditBitMap);
  // No height: refused, the picture and the step stay.
  PassMove(30, 0);
  PassClick(30, 0);
  EXPECT_EQ(Host.Status, CannotBuildMessage);
  EXPECT_EQ(CurrentCommandClass(), cmEditBitMap);
  // The command is still running after the refusal and takes another window. The picture was 10 x
  // 5, so 20 x 15 gives the factors 2 and 3, independent of each other.
  PassMove(20, 15);
  PassClick(20, 15);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  ASSERT_EQ(Layer()->Count(), 2);
  auto* edited = dynamic_cast<TRastr*>(Layer()->Items(1));
  ASSERT_NE(edited, nullptr);
  EXPECT_TRUE(Near(edited->Tp, 0, 0));
  EXPECT_NEAR(edited->kx, 2, Eps);
  EXPECT_NEAR(edited->ky, 3, Eps);
  EXPECT_TRUE(Near(edited->tk, 20, 15));
  Undo();
  auto* back = dynamic_cast<TRastr*>(Layer()->Items(1));
  ASSERT_NE(back, nullptr);
  EXPECT_NEAR(back->kx, 1, Eps);
}

// ---- circles ----

class TEditCircleTest : public TEditGripsTest {
protected:
  // The circle about (0, 0) edited at scale 2 (the working gap 1).
  void StartOnCircle(double r, const Pnt& grip) {
    Layer()->AllClear();
    Gpr().TekMstb = 1;
    NewOkr(Layer(), EditColor, 1, 0.5, OKR{0, 0, r});
    StartOnGrip({r, 0}, grip);
    ASSERT_EQ(CurrentCommandClass(), cmEditCircle);
    Gpr().TekMstb = 2;
    Gpr().RabZazor = 1;
  }
};

TEST_F(TEditCircleTest, AnExternalThreadAddsAThinArcInsideTheCircle) {
  StartOnCircle(20, {20, 0});
  Host.Panel.Button("Построить наружную резьбу")->Click();
  Finish({20, 0});
  ASSERT_EQ(Layer()->Count(), 2);
  TOkr* c = CircleAt(0);
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->TOk.RO, 20, Eps);
  EXPECT_EQ(c->ColorEl.Color, EditColor.Color);
  TDug* a = ArcAt(1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Tdu.ORN, 1);
  // The two angles are 75 and 345 degrees, so the arc covers three quarters of a turn
  // counterclockwise. Its radius is 19.5, which is 0.5 inside the circle at scale 2.
  EXPECT_TRUE(Near(a->Tdu.pl1(), 19.5 * std::cos(1.3089969389957472), 19.5 * std::sin(1.3089969389957472)));
  EXPECT_TRUE(Near(a->Tdu.pl2(), 19.5 * std::cos(6.021385919380437), 19.5 * std::sin(6.021385919380437)));
  EXPECT_EQ(a->tipl, 2);
  EXPECT_EQ(a->tolst, -1);
  // The thread arc takes its colour from the table, not from the circle.
  EXPECT_EQ(a->ColorEl.Color, Gpr().TablColor[2].Color);
  // One undo removes the added arc together with the edit of the circle.
  Undo();
  ASSERT_EQ(Layer()->Count(), 1);
  EXPECT_NEAR(CircleAt(0)->TOk.RO, 20, Eps);
}

TEST_F(TEditCircleTest, AnInternalThreadShrinksTheCircleAndASmallOneGetsNone) {
  StartOnCircle(20, {20, 0});
  Host.Panel.Button("Построить внутреннюю резьбу")->Click();
  Finish({20, 0});
  ASSERT_EQ(Layer()->Count(), 2);
  // The roles are reversed for an inner thread: the circle itself shrinks to 19.5 and the arc
  // takes the original radius 20.
  EXPECT_NEAR(CircleAt(0)->TOk.RO, 19.5, Eps);
  EXPECT_NEAR(cgeom::RasstPnt(ArcAt(1)->Tdu.pl1(), {0, 0}), 20, Eps);
  // 0.4 is under 1 / scale: no mark.
  StartOnCircle(0.4, {0.4, 0});
  Host.Panel.Button("Построить наружную резьбу")->Click();
  Finish({0.4, 0});
  EXPECT_EQ(Layer()->Count(), 1);
}

TEST_F(TEditCircleTest, CentreLinesReachTheWorkingGapBeyondTheCircle) {
  StartOnCircle(20, {20, 0});
  Host.Panel.Button("Построить оси")->Click();
  Finish({20, 0});
  ASSERT_EQ(Layer()->Count(), 3);
  TLin* h = LineAt(1);
  TLin* v = LineAt(2);
  ASSERT_TRUE(h && v);
  // Radius 20 plus the gap of 1 gives 21 on both sides of the centre. The horizontal line is added
  // before the vertical one, and both take the circle's colour.
  EXPECT_TRUE(Near(h->Tli.pl1(), -21, 0) && Near(h->Tli.pl2(), 21, 0));
  EXPECT_TRUE(Near(v->Tli.pl1(), 0, -21) && Near(v->Tli.pl2(), 0, 21));
  EXPECT_EQ(h->tipl, 4);
  EXPECT_EQ(h->tolst, -1);
  EXPECT_EQ(h->ColorEl.Color, EditColor.Color);
}

TEST_F(TEditCircleTest, TheTypedDiameterAndCentreOffsetWin) {
  StartOnCircle(20, {0, 20});
  // The click at (0, 20) alone would keep radius 20; the typed diameter 30 overrides it and gives
  // 15.
  Field("&D")->Type(30);
  Finish({0, 20});
  EXPECT_NEAR(CircleAt(0)->TOk.RO, 15, Eps);
  StartOnCircle(20, {0, 0});
  Field("D&x")->Type(3);
  Field("D&y")->Type(-4);
  // The click is far away on purpose: the typed offsets 3 and -4 from the old centre must decide,
  // and the radius must not change.
  Finish({50, 50});
  EXPECT_TRUE(Near(CircleAt(0)->TOk.pl1(), 3, -4));
  EXPECT_NEAR(CircleAt(0)->TOk.RO, 20, Eps);
}

TEST_F(TEditCircleTest, ADiameterOfNothingIsRefused) {
  StartOnCircle(20, {20, 0});
  // A negative diameter is refused like an empty one: the message appears, the command goes on and
  // the circle keeps its radius.
  Field("&D")->Type(-2);
  Finish({20, 0});
  EXPECT_EQ(Host.Status, CannotBuildMessage);
  EXPECT_EQ(CurrentCommandClass(), cmEditCircle);
  EXPECT_NEAR(CircleAt(0)->TOk.RO, 20, Eps);
}

// ---- arcs ----

class TEditArcTest : public TEditGripsTest {
protected:
  // The double click at 45 degrees hits the quarter arc whichever grip is wanted. The mode is set
  // after the start, since it belongs to the command that the grip click has just created.
  void StartOnArc(const Pnt& grip, uint8_t sub) {
    Layer()->AllClear();
    EditedArc(10, 0, std::numbers::pi / 2);
    const double h = 10 / std::sqrt(2.0);
    StartOnGrip({h, h}, grip);
    ASSERT_EQ(CurrentCommandClass(), cmEditDug);
    CurrentCommand().SetSubCommand(sub);
  }
};

TEST_F(TEditArcTest, TheArcModesTakeTheTypedSweepOrRadius) {
  const double h = 10 / std::sqrt(2.0);
  struct TCase {
    Pnt Grip;
    uint8_t Sub;
    const char* Field;
    double Value;
    Pnt Start, End;
  };
  // Mode 2 keeps the start and moves the end to 135 degrees. Mode 3 keeps the middle at 45
  // degrees, so a sweep of 60 runs from 15 to 75. Mode 1 keeps the centre and both angles, so the
  // ends slide in to radius 5.
  const TCase cases[] = {
      {{0, 10}, 2, "&Fi", 135, {10, 0}, {-7.0710678, 7.0710678}},
      {{0, 10}, 3, "&Fi", 60, {9.6592583, 2.5881905}, {2.5881905, 9.6592583}},
      {{h, h}, 1, "&R", 5, {5, 0}, {0, 5}},
  };
  for (const TCase& t : cases) {
    StartOnArc(t.Grip, t.Sub);
    Field(t.Field)->Type(t.Value);
    Finish(t.Grip);
    ASSERT_EQ(Layer()->Count(), 1);
    TDug* a = ArcAt(0);
    ASSERT_NE(a, nullptr) << int(t.Sub);
    EXPECT_TRUE(Near(a->Tdu.pl1(), t.Start.xp, t.Start.yp) && Near(a->Tdu.pl2(), t.End.xp, t.End.yp))
        << int(t.Sub) << ": " << a->Tdu.XD1 << "," << a->Tdu.YD1 << " " << a->Tdu.XD2 << "," << a->Tdu.YD2;
    EXPECT_EQ(a->Tdu.ORN, 1);
    EXPECT_EQ(a->ColorEl.Color, EditColor.Color);
    EXPECT_EQ(a->tipl, 2);
  }
}

TEST_F(TEditArcTest, AFullSweepTurnsTheArcIntoItsCircleAndUndoBringsItBack) {
  StartOnArc({0, 10}, 2);
  Field("&Fi")->Type(360);
  Finish({0, 10});
  ASSERT_EQ(Layer()->Count(), 1);
  // The element at index 0 changes its kind from arc to circle, so it is looked up as a circle
  // here and as an arc again after the undo.
  TOkr* c = CircleAt(0);
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->TOk.RO, 10, Eps);
  Undo();
  ASSERT_NE(ArcAt(0), nullptr);
  EXPECT_TRUE(Near(ArcAt(0)->Tdu.pl2(), 0, 10));
}

TEST_F(TEditArcTest, DraggingTheMiddleKeepsTheArcsDirection) {
  // Through (10, 0), (3, 3) and (0, 10) the arc turns the other way: its
  // ends are exchanged so that it stays counterclockwise.
  StartOnArc({10 / std::sqrt(2.0), 10 / std::sqrt(2.0)}, 0);
  PassMove(3, 3);
  PassClick(3, 3);
  TDug* a = ArcAt(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Tdu.ORN, 1);
  EXPECT_TRUE(Near(a->Tdu.pl1(), 0, 10) && Near(a->Tdu.pl2(), 10, 0));
  // The radius is taken from the result and the other two points are measured against it. The
  // centre works out at (10.25, 10.25) and the radius at about 10.253, on the far side of the
  // chord from the old centre.
  const double r = cgeom::RasstPnt(a->Tdu.pl3(), a->Tdu.pl1());
  EXPECT_NEAR(cgeom::RasstPnt(a->Tdu.pl3(), {3, 3}), r, Eps);
  EXPECT_NEAR(cgeom::RasstPnt(a->Tdu.pl3(), a->Tdu.pl2()), r, Eps);
}

TEST_F(TEditArcTest, TheNeighboursOfAnArcFollowItsMovedEnd) {
  Layer()->AllClear();
  EditedArc(10, 0, std::numbers::pi / 2);
  AddLine(0, 20, 0, 10); // its end on the arc's end
  AddLine(10, 0, 20, 0); // its start on the arc's start
  const double h = 10 / std::sqrt(2.0);
  StartOnGrip({h, h}, {0, 10});
  CurrentCommand().SetSubCommand(2);
  // The toggle makes the neighbours follow; the mode decides which end of the arc moves. Mode 2
  // moves the end, so the segment touching (10, 0) has nothing to follow.
  Host.Panel.Button("Редактировать смежные элементы")->Click();
  Field("&Fi")->Type(135);
  Finish({0, 10});
  ASSERT_EQ(Layer()->Count(), 3);
  EXPECT_TRUE(Near(ArcAt(0)->Tdu.pl2(), -7.0710678, 7.0710678));
  // The segment at the arc's end follows with its end; the one at the
  // start stays.
  TLin* moved = LineAt(1);
  ASSERT_NE(moved, nullptr);
  EXPECT_TRUE(Near(moved->Tli.pl1(), 0, 20) && Near(moved->Tli.pl2(), -7.0710678, 7.0710678))
      << moved->Tli.xl1 << "," << moved->Tli.yl1 << " " << moved->Tli.xl2 << "," << moved->Tli.yl2;
  EXPECT_TRUE(Near(LineAt(2)->Tli.pl1(), 10, 0) && Near(LineAt(2)->Tli.pl2(), 20, 0));
  // The arc and the segment that followed it come back with one undo.
  Undo();
  EXPECT_TRUE(Near(ArcAt(0)->Tdu.pl2(), 0, 10));
  EXPECT_TRUE(Near(LineAt(1)->Tli.pl2(), 0, 10));
}

TEST_F(TEditArcTest, ARadiusOfNothingIsRefused) {
  StartOnArc({10 / std::sqrt(2.0), 10 / std::sqrt(2.0)}, 1);
  Field("&R")->Type(0);
  Finish({10 / std::sqrt(2.0), 10 / std::sqrt(2.0)});
  EXPECT_EQ(Host.Status, CannotBuildMessage);
  ASSERT_NE(ArcAt(0), nullptr);
  // The start still at (10, 0) shows that the refused radius left the arc as it was.
  EXPECT_TRUE(Near(ArcAt(0)->Tdu.pl1(), 10, 0));
}

} // namespace
} // namespace orv::test
