/*
 * Checks what a double click does under the default command: which element it finds, which grips
 * it lays in SpisMarkerov, and which editing command a later click or Enter on a grip starts. The
 * usual path is to put elements on the layer, double click near one, compare Grips() with the
 * expected points and then click a grip. Editing commands are registered as test doubles, so a
 * start shows in the current command's class and in the command log. Grips, selection and the
 * command registry are shared state, which is why loops empty the grips between cases and TearDown
 * takes names out again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GripsTestSupport.h"
#include "commands2d/OrvCommands.Default.Grips.h"
#include "doc2d/Select2D.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Razmer.h"

namespace orv::test {

namespace {

const std::string GripPrompt = "Укажите точку элемента для редактирования";

class TDefaultCommandTest : public TGripsTest {
protected:
  void SetUp() override {
    TGripsTest::SetUp();
    RegisterCommandDoubles2D({cmEditLine, cmEditCircle, cmRazmEdit, cmEditSpecznak});
  }
  void TearDown() override {
    // Names some tests take away again.
    for (const char* name : {cmEditDug, cmEditSpline, cmOformTextEdit, cmEditBitMap})
      RegisterCommandClass2D(name, nullptr);
    TGripsTest::TearDown();
  }
  // The new arc is the last element of the layer, which is how it is fetched after NewDug.
  TDug* AddArc(const DUGA& d) {
    NewDug(Layer(), TPColor{}, 1, 0, 0, 0, d);
    return static_cast<TDug*>(Layer()->Items(Layer()->Count() - 1));
  }
  TSpecznak* Sign(int32_t kind, const Pnt& at) { return NewSpecznak(Layer(), kind, at); }
  static void SignLine(TSpecznak* s, const LIN& l, uint16_t startCap = 0, uint16_t endCap = 0) {
    NewLin(s->InnerLayer(), TPColor{}, 2, startCap, endCap, 0, l);
  }
  static void SignText(TSpecznak* s, const Pnt& at, const std::string& text) {
    NewTextEl(s->InnerLayer(), TPColor{}, 90, 0, 5, 1, 0, 0, at, text);
  }
  // A 100 x 50 panel of the type whose drawing is its outline.
  TBlockM* Panel(int32_t tip) {
    auto b = std::make_unique<TBlockM>(tip, TPColor{});
    b->X = 100;
    b->Y = 50;
    b->Z = 16;
    TBlockM* panel = static_cast<TBlockM*>(Layer()->Add(std::move(b)));
    TOblBufer* drawing = panel->InnerLayer();
    NewLin(drawing, TPColor{}, 1, 0, 0, 0, LIN{0, 0, 100, 0});
    NewLin(drawing, TPColor{}, 1, 0, 0, 0, LIN{100, 0, 100, 50});
    NewLin(drawing, TPColor{}, 1, 0, 0, 0, LIN{100, 50, 0, 50});
    NewLin(drawing, TPColor{}, 1, 0, 0, 0, LIN{0, 50, 0, 0});
    return panel;
  }
  IDynButton* CancelButton() { return Host.Panel.Button("Отмена"); }
};

} // namespace

// ---- the grips of the plain elements ----

TEST_F(TDefaultCommandTest, DoubleClickLaysTheGripsOfEachKind) {
  struct TCase {
    std::string Name;
    std::function<void()> Make;
    Pnt At;
    std::vector<Pnt> Grips;
  };
  // 10 * cos 45, the coordinates of an arc's middle at radius 10. From (10, 0) to (0, 10) the
  // counter-clockwise arc passes (h, h), while the clockwise one takes the long way round through
  // (-h, -h).
  const double h = 7.0710678;
  const std::vector<TCase> cases = {
      {"segment", [&] { AddLine(0, 0, 10, 0); }, {5, 0}, {{0, 0}, {10, 0}}},
      {"circle", [&] { AddCircle(2, 3, 4); }, {6, 3}, {{2, 3}, {6, 3}, {2, 7}, {-2, 3}, {2, -1}}},
      {"clockwise arc",
       [&] {
         AddArc(DUGA{0, 10, 0, 0, 10, 0, 0});
       },
       {-h, -h},
       {{0, 0}, {10, 0}, {0, 10}, {-h, -h}}},
      {"counter-clockwise arc",
       [&] {
         AddArc(DUGA{1, 10, 0, 0, 10, 0, 0});
       },
       {h, h},
       {{0, 0}, {10, 0}, {0, 10}, {h, h}}},
      {"spline",
       [&] {
         const double xs[] = {0, 10, 20}, ys[] = {0, 10, 0};
         TSplain* s = NewSplain(Layer(), TPColor{}, 1, 1, 3, xs, ys);
         NewLin(s->InnerLayer(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 10, 10});
         NewLin(s->InnerLayer(), TPColor{}, 1, 0, 0, 0, LIN{10, 10, 20, 0});
       },
       {5, 5},
       {{0, 0}, {10, 10}, {20, 0}}},
  };
  for (const TCase& c : cases) {
    Layer()->AllClear();
    // The list may not exist before the first grips are laid. Emptying it keeps one case's grips
    // from being counted in the next.
    if (Gpr().SpisMarkerov) Gpr().SpisMarkerov->Empty();
    c.Make();
    DoubleClick(c.At.xp, c.At.yp);
    EXPECT_TRUE(SamePoints(Grips(), c.Grips)) << c.Name << ": " << Describe(Grips());
    EXPECT_EQ(Host.Status, GripPrompt) << c.Name;
    EXPECT_TRUE(Layer()->Items(0)->jrk) << c.Name;
  }
  // The grip points are also the construction points.
  EXPECT_TRUE(SamePoints({Gpr().TochkiPrm[1], Gpr().TochkiPrm[3]}, {{0, 0}, {20, 0}}));
}

TEST_F(TDefaultCommandTest, ATextGivesTwoFrameCornersAndTheirMiddle) {
  NewTextEl(Layer(), TPColor{}, 90, 0, 5, 1, 0, 0, {10, 10}, "AB");
  const StrTxtNew t = static_cast<TText*>(Layer()->Items(0))->Tte;
  std::array<Pnt, 4> c;
  // Corners 0 and 2 are opposite each other, so their mean is the middle of the frame.
  CalcTextFramePoints(t, c);
  DoubleClick(10, 10);
  EXPECT_TRUE(SamePoints(Grips(), {c[0], c[2], (c[0] + c[2]) / 2})) << Describe(Grips());
}

TEST_F(TDefaultCommandTest, TheGripsShowThePromptTheCursorAndTheCancelButton) {
  AddCircle(2, 3, 4);
  ASSERT_NE(CancelButton(), nullptr);
  EXPECT_FALSE(CancelButton()->GetVisible());
  DoubleClick(6, 3);
  ASSERT_EQ(Grips().size(), 5u);
  EXPECT_EQ(Host.Status, GripPrompt);
  EXPECT_EQ(CurrentCommand().CurN(), 1);
  EXPECT_EQ(Window->TekCursor(), 1);
  EXPECT_TRUE(CancelButton()->GetVisible());
  // Esc takes the grips, the highlighting, the selection and the button.
  Key(VK_ESCAPE2D);
  EXPECT_TRUE(Grips().empty());
  EXPECT_FALSE(Layer()->Items(0)->jrk);
  EXPECT_FALSE(CancelButton()->GetVisible());
  EXPECT_EQ(SelectTool().SelectType(), stSelectRect);
  std::string prompt;
  CurrentCommand().GetCmdHint(prompt);
  EXPECT_EQ(prompt, "");
}

// A miss does more than find nothing: it removes the grips already laid and hides the cancel
// button. A second hit replaces the grips, so the count stays 2 instead of growing to 4.
TEST_F(TDefaultCommandTest, TheApertureIsTwentyPixels) {
  // Scale 1, 4 pixels a millimetre, zoom 1: 5 millimetres.
  AddLine(0, 0, 100, 0);
  DoubleClick(50, 4);
  EXPECT_TRUE(SamePoints(Grips(), {{0, 0}, {100, 0}}));
  DoubleClick(50, 5); // on the edge: still taken
  EXPECT_EQ(Grips().size(), 2u);
  DoubleClick(50, 6);
  EXPECT_TRUE(Grips().empty());
  EXPECT_FALSE(Host.Panel.Button("Отмена")->GetVisible());
  // At zoom 2 the same 20 pixels are 2.5 millimetres.
  Gpr().KFokno = 2;
  // The new zoom is saved into the canvas parameters before the next double click, so that the
  // aperture is measured with it: 20 / (4 * 2) = 2.5.
  Window->ParamCanvas().SaveParamCanvas();
  DoubleClick(50, 2);
  EXPECT_EQ(Grips().size(), 2u);
  DoubleClick(50, 3);
  EXPECT_TRUE(Grips().empty());
}

TEST_F(TDefaultCommandTest, ADoubleClickUnderAnotherCommandOrTheAutomaticEntryDoesNothing) {
  AddLine(0, 0, 10, 0);
  Awto().RunCommand(4);
  Move(5, 0);
  DefaultCommandPick();
  EXPECT_TRUE(Grips().empty());
  // The automatic entry is switched off first, so that in the second half only the running command
  // can be what blocks the pick.
  Awto().Active = false;
  StartCommand(cmEditLine);
  Move(5, 0);
  DefaultCommandPick();
  EXPECT_TRUE(Grips().empty());
}

// Highlighting and selection move together: the segment selected earlier loses its highlight and
// also leaves WydBufer.
TEST_F(TDefaultCommandTest, TheDoubleClickedElementIsHighlightedAlone) {
  AddLine(0, 0, 10, 0);
  AddLine(0, 20, 10, 20);
  Layer()->Zaswet(1, true);
  CollectSelection();
  ASSERT_EQ(Gpr().WydBufer->Count(), 1);
  DoubleClick(5, 0);
  EXPECT_TRUE(Layer()->Items(0)->jrk);
  EXPECT_FALSE(Layer()->Items(1)->jrk);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  EXPECT_EQ(Grips().size(), 2u);
}

// ---- signs ----

TEST_F(TDefaultCommandTest, SignGripsTakeTheTextsAndTheKind) {
  TSpecznak* arrow = Sign(39, {5, 5});
  SignLine(arrow, LIN{5, 5, 5, 20});
  SignText(arrow, {7, 10}, "А");
  // These differ on purpose from the height 5 and slant 90 that SignText gives the text. The
  // picked data takes its string from the sign but its height and slant from the settings.
  Params().Text().HSimStr = 3.5;
  Params().Text().NakSimStr = 75;
  DoubleClick(5, 12);
  EXPECT_TRUE(SamePoints(Grips(), {{5, 5}, {5, 20}, {7, 10}})) << Describe(Grips());
  const Primitiv& picked = Gpr().NajdPrm[1];
  EXPECT_EQ(picked.tt.txt, "А");
  EXPECT_EQ(picked.tt.hsim, 3.5);
  EXPECT_EQ(picked.tt.naksim, 75);
  EXPECT_EQ(CurrentCommand().SubCommand, 39);
  EXPECT_EQ(Host.Status, GripPrompt);
  EXPECT_TRUE(Layer()->Items(0)->jrk);
}

TEST_F(TDefaultCommandTest, AnArrowSignGripsItsBaseAndItsLastEnd) {
  TSpecznak* s = Sign(50, {0, 0});
  SignLine(s, LIN{0, 0, 10, 2});
  SignLine(s, LIN{10, 2, 24.33, 0});
  // The point lies on the second stroke. The bend at (10, 2) gives no grip, only the base and the
  // end of the last line do.
  DoubleClick(20, 1);
  EXPECT_TRUE(SamePoints(Grips(), {{0, 0}, {24.33, 0}})) << Describe(Grips());
}

TEST_F(TDefaultCommandTest, APointSignIsHighlightedWithoutGripsOrPrompt) {
  for (int32_t kind : {34, 48, 49}) {
    Layer()->AllClear();
    TSpecznak* s = Sign(kind, {0, 0});
    SignLine(s, LIN{-2, -2, 2, 2});
    // A selected segment elsewhere loses its selection.
    AddLine(40, 40, 50, 40);
    Layer()->Zaswet(1, true);
    CollectSelection();
    Move(0, 0);
    // Set after the move and before the double click, so only the double click could overwrite it.
    Host.Status = "before";
    Window->PaintBoxDblClick();
    EXPECT_TRUE(Grips().empty()) << kind;
    EXPECT_TRUE(Layer()->Items(0)->jrk) << kind;
    EXPECT_FALSE(Layer()->Items(1)->jrk) << kind;
    EXPECT_EQ(Gpr().WydBufer->Count(), 0) << kind;
    EXPECT_EQ(Host.Status, "before") << kind;
  }
}

TEST_F(TDefaultCommandTest, EachSignKindGripsItsPointsAndTakesItsTexts) {
  // The members: lines with their caps, texts at their positions.
  struct TMember {
    bool Text = false;
    LIN L;
    uint16_t Start = 0, End = 0;
    Pnt At;
    std::string S;
  };
  auto line = [](double x1, double y1, double x2, double y2, uint16_t start = 0, uint16_t end = 0) {
    return TMember{false, LIN{x1, y1, x2, y2}, start, end, {}, {}};
  };
  auto text = [](double x, double y, const std::string& s) { return TMember{true, {}, 0, 0, {x, y}, s}; };
  struct TCase {
    int32_t Kind;
    Pnt Base;
    std::vector<TMember> Members;
    std::vector<Pnt> Grips;
    std::string First;
    std::array<std::string, 3> Texts = {};
  };
  // A base of (50, 50) lies apart from the drawing, except for kind 27, so it shows whether a kind
  // grips its base: 22 does, 21 does not. For kind 24 the further cells fill Texts from the back:
  // "2" goes to the last entry, "3" before it, and the first stays empty. For kind 26 the last
  // grip continues the segment (10, 0) to (10, 5) by another 5, to (10, 10). For kind 52 the
  // second text gives a grip, but its string is not passed on.
  const std::vector<TCase> cases = {
      // Leaders: base, the ends of elements 0 and 1, the text of element 2.
      {5,
       {0, 0},
       {line(0, 0, 10, 10), line(10, 10, 30, 10), text(12, 11, "A")},
       {{0, 0}, {10, 10}, {30, 10}, {12, 11}},
       "A"},
      {5, {0, 0}, {line(0, 0, 10, 10)}, {{0, 0}, {10, 10}}, ""},
      // Framed text: the last four members are the frame.
      {21,
       {50, 50},
       {line(1, 1, 2, 2), text(3, 3, "T"), line(0, 0, 9, 0), line(9, 0, 9, 9), line(9, 9, 0, 9), line(0, 9, 0, 0)},
       {{1, 1}, {2, 2}, {3, 3}},
       "T"},
      {22,
       {50, 50},
       {line(1, 1, 2, 2), line(0, 0, 9, 0), line(9, 0, 9, 9), line(9, 9, 0, 9), line(0, 9, 0, 0)},
       {{50, 50}, {1, 1}, {2, 2}},
       ""},
      // Cells as their builder writes them: the leader, the four outline
      // lines, each text with its separator. The leader's vertices, the
      // first text, the frame corner away from the leader; the further
      // cells into texts 4, 3, 2.
      {24,
       {50, 50},
       {line(0, 0, 10, 0), line(10, 0, 10, 5), line(10, 5, 10, 13), line(10, 5, 40, 5), line(10, 13, 40, 13),
        line(40, 5, 40, 13), text(12, 7.5, "1"), line(20, 5, 20, 13), text(22, 7.5, "2"), line(30, 5, 30, 13),
        text(32, 7.5, "3")},
       {{0, 0}, {10, 0}, {10, 5}, {12, 7.5}, {40, 13}},
       "1",
       {"", "3", "2"}},
      // A frame of a column left and below its point, without a leader.
      {27,
       {50, 50},
       {line(50, 40, 42, 40), line(50, 40, 50, 50), line(42, 40, 42, 50), line(50, 50, 42, 50), text(47.5, 41, "9")},
       {{50, 50}, {47.5, 41}, {42, 40}},
       "9"},
      // Without cells the frame grip lies along the last segment.
      {26, {50, 50}, {line(0, 0, 10, 0), line(10, 0, 10, 5)}, {{0, 0}, {10, 0}, {10, 5}, {10, 10}}, ""},
      // Circle sign: base, the leader's end, the text.
      {31, {50, 50}, {line(0, 0, 5, 5), text(6, 6, "P")}, {{50, 50}, {5, 5}, {6, 6}}, "P"},
      // Position number on a leader with a start cap.
      {36,
       {50, 50},
       {line(0, 0, 1, 1), line(2, 2, 8, 8, 3), text(9, 9, "7"), text(9, 4, "8")},
       {{2, 2}, {8, 8}, {9, 9}},
       "7",
       {"8", "", ""}},
      // Cutting plane: a capped segment's start, its end kept for entry 3;
      // a 10-long segment is an arrow stroke and gives nothing.
      {40,
       {50, 50},
       {line(0, 0, 0, 10), line(1, 1, 1, 20), line(2, 2, 2, 30, 4), text(3, 3, "Б")},
       {{50, 50}, {1, 1}, {2, 2}, {3, 3}},
       "Б"},
      // Shelf with several leaders.
      {47,
       {50, 50},
       {line(0, 0, 20, 0), line(5, 5, 0, 0, 3), line(0, 0, 9, 9, 0, 3), text(1, 1, "X"), text(1, -3, "Y")},
       {{0, 0}, {20, 0}, {5, 5}, {9, 9}, {1, 1}},
       "X",
       {"Y", "", ""}},
      {52, {50, 50}, {line(0, 0, 1, 0), text(2, 2, "Q"), text(4, 4, "R")}, {{50, 50}, {2, 2}, {4, 4}}, "Q"},
      {53, {50, 50}, {line(0, 0, 1, 0), line(1, 0, 7, 3)}, {{50, 50}, {7, 3}}, ""},
      {49, {50, 50}, {line(0, 0, 1, 0)}, {}, ""},
  };
  for (const TCase& c : cases) {
    // The sign stands alone, outside any layer: SignGrips is called directly on it, without a
    // click or an aperture.
    TSpecznak sign(TPColor{}, c.Kind, c.Base);
    for (const TMember& m : c.Members)
      if (m.Text)
        NewTextEl(sign.InnerLayer(), TPColor{}, 90, 0, 5, 1, 0, 0, m.At, m.S);
      else
        NewLin(sign.InnerLayer(), TPColor{}, 2, m.Start, m.End, 0, m.L);
    // Fresh for each case, so a string left by one kind cannot pass for the result of the next.
    Primitiv picked;
    std::array<std::string, 3> texts;
    Pnt arrowEnd;
    const std::vector<Pnt> grips = SignGrips(sign, picked, texts, &arrowEnd);
    EXPECT_TRUE(SamePoints(grips, c.Grips)) << "kind " << c.Kind << ": " << Describe(grips);
    EXPECT_EQ(picked.tt.txt, c.First) << "kind " << c.Kind;
    EXPECT_EQ(texts, c.Texts) << "kind " << c.Kind;
    if (c.Kind == 40) {
      EXPECT_TRUE(SamePoints({arrowEnd}, {{2, 30}}));
    }
  }
}

// ---- panels ----

TEST_F(TDefaultCommandTest, APanelWithFastenersIsNotEdited) {
  TBlockM* panel = Panel(3);
  panel->OblKrepPanel.Add(std::make_unique<TKrepeg>(1, 1));
  DoubleClick(50, 0);
  ASSERT_FALSE(Dialogs.Shown.empty());
  EXPECT_EQ(Dialogs.Shown.back(), "Панель закреплена. Данный вид редактирования недопустим");
  EXPECT_FALSE(panel->jrk);
  EXPECT_TRUE(Grips().empty());
}

TEST_F(TDefaultCommandTest, APanelGetsOneGripWhenBentTurnedOrEditedElseTwo) {
  struct TCase {
    std::string Name;
    int32_t Tip;
    std::function<void(TBlockM&)> Mark;
    size_t Grips;
  };
  const std::vector<TCase> cases = {
      {"plain", 3, [](TBlockM&) {}, 2},
      {"bent", 7, [](TBlockM&) {}, 1},
      {"edited", 3, [](TBlockM& b) { b.edtP = true; }, 1},
      {"turned", 3, [](TBlockM& b) { b.fiz = 0.5; }, 1},
  };
  for (const TCase& c : cases) {
    Layer()->AllClear();
    if (Gpr().SpisMarkerov) Gpr().SpisMarkerov->Empty();
    TBlockM* panel = Panel(c.Tip);
    c.Mark(*panel);
    DoubleClick(50, 0);
    EXPECT_EQ(Grips().size(), c.Grips) << c.Name;
    // The type of the picked panel is kept apart from the grips and is right whether one or two
    // are laid.
    EXPECT_EQ(DefaultPickPanel().Tip, c.Tip) << c.Name;
  }
  // A click on a panel grip starts nothing.
  const Pnt grip = Grips().front();
  Click(grip.xp, grip.yp);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
}

TEST_F(TDefaultCommandTest, AGrooveLineOfAPanelChangesNothing) {
  TBlockM* panel = Panel(3);
  NewLin(panel->InnerLayer(), TPColor{}, 1, 0, 0, 0, LIN{10, 25, 90, 25});
  // Index 4 is the line just added, behind the four lines of the outline.
  panel->InnerLayer()->Items(4)->Paz = true;
  // Its grips are laid first to show that a double click on a groove leaves earlier grips alone,
  // whereas one on empty space removes them.
  AddCircle(150, 150, 5);
  DoubleClick(155, 150);
  ASSERT_EQ(Grips().size(), 5u);
  DoubleClick(50, 25);
  EXPECT_EQ(Grips().size(), 5u);
  EXPECT_FALSE(panel->jrk);
}

// ---- dimensions ----

TEST_F(TDefaultCommandTest, ADimensionOfTheCurrentLayerStartsItsEditing) {
  TRazmer* r = NewRazmer(Layer());
  NewLin(r->InnerLayer(), TPColor{}, 2, 0, 0, 0, LIN{0, 10, 40, 10});
  // Without the command nothing starts and no flag is left behind.
  RegisterCommandClass2D(cmRazmEdit, nullptr);
  DoubleClick(20, 10);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  EXPECT_FALSE(CommandState2D().CurSizeAssigned);
  RegisterCommandDoubles2D({cmRazmEdit});
  bool assignedAtStart = false;
  // Runs once the command exists and notes the flag at that moment. The flag has to be set by
  // then, not only after the start is complete, for the command to know its dimension.
  CommandScripts2D()[cmRazmEdit].AfterCreate = [&](TTestCommand2D&) {
    assignedAtStart = CommandState2D().CurSizeAssigned;
  };
  DoubleClick(20, 10);
  EXPECT_EQ(CurrentCommandClass(), cmRazmEdit);
  EXPECT_TRUE(assignedAtStart);
  EXPECT_TRUE(CommandState2D().CurSizeAssigned);
  // The repeated mouse move gave the command the click at once.
  EXPECT_TRUE(LogHas(std::string(cmRazmEdit) + " ComDrawProc 1"));
  EXPECT_TRUE(Grips().empty());
}

TEST_F(TDefaultCommandTest, ADimensionOfAnotherLayerStartsNothing) {
  // The new layer must not become the current one, or the dimension would be editable; the check
  // below makes sure of that.
  TOblBufer* other = Gpr().TekWid->AddS(7, "Другой", true);
  ASSERT_NE(other, Layer());
  TRazmer* r = NewRazmer(other);
  NewLin(r->InnerLayer(), TPColor{}, 2, 0, 0, 0, LIN{0, 10, 40, 10});
  DoubleClick(20, 10);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  EXPECT_FALSE(CommandState2D().CurSizeAssigned);
  EXPECT_TRUE(Grips().empty());
}

// ---- starting the editing commands ----

TEST_F(TDefaultCommandTest, AClickOnAGripStartsTheEditingCommandOfTheElement) {
  AddCircle(2, 3, 4);
  DoubleClick(6, 3);
  // Cleared after the double click, so the count below covers only what the click on the grip
  // caused.
  CommandLog2D().clear();
  Click(6, 3);
  ASSERT_EQ(CurrentCommandClass(), cmEditCircle);
  EXPECT_EQ(CommandState2D().Step, 1);
  // Grips are numbered from 1 with the centre first, so the quadrant point (6, 3) is number 2.
  EXPECT_EQ(Gpr().SpisMarkerov->nom, 2);
  EXPECT_EQ(LogTimes(std::string(cmEditCircle) + " ComDrawProc 1"), 1);
  EXPECT_TRUE(CurrentCommand().CmdFirstRun || LogHas(std::string(cmEditCircle) + " ComDrawProc 1"));
}

// A failed start must change nothing: the four grips stay, so the same click works once the
// command is registered. The point (0, 10) is the arc's end, after its centre and start, hence
// number 3.
TEST_F(TDefaultCommandTest, AnEditingCommandNotRegisteredLeavesTheDefaultCommand) {
  // The arc's command taken out of the registry for this test.
  RegisterCommandClass2D(cmEditDug, nullptr);
  AddArc(DUGA{1, 10, 0, 0, 10, 0, 0});
  DoubleClick(10, 0);
  ASSERT_EQ(Grips().size(), 4u);
  Click(0, 10);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  EXPECT_EQ(Grips().size(), 4u);
  // Registered later, the same click starts it.
  RegisterCommandDoubles2D({cmEditDug});
  Click(0, 10);
  EXPECT_EQ(CurrentCommandClass(), cmEditDug);
  EXPECT_EQ(Gpr().SpisMarkerov->nom, 3);
}

TEST_F(TDefaultCommandTest, EnterOnAGripStartsTheEditingToo) {
  AddLine(0, 0, 10, 0);
  DoubleClick(5, 0);
  // Enter carries no position of its own, so the cursor is first put on the second grip.
  Move(10, 0);
  Key(VK_RETURN2D);
  EXPECT_EQ(CurrentCommandClass(), cmEditLine);
  EXPECT_EQ(Gpr().SpisMarkerov->nom, 2);
}

} // namespace orv::test

namespace orv::test {

// The pick of the editing commands (pick state 5) lays the same grips, but
// a text gets only its start.
TEST_F(TDefaultCommandTest, TheEditPickGivesATextItsStartOnly) {
  NewTextEl(Layer(), TPColor{}, 90, 0, 5, 1, 0, 0, {10, 10}, "AB");
  AddArc(DUGA{1, 60, 50, 50, 60, 50, 50});
  struct TCase {
    Pnt At;
    std::vector<Pnt> Grips;
  };
  // The middle of the arc, seen from its centre (50, 50) at radius 10 and 45 degrees.
  const double h = 50 + 7.0710678;
  for (const TCase& c : {TCase{{10.5, 10}, {{10, 10}}}, TCase{{h, h}, {{50, 50}, {60, 50}, {50, 60}, {h, h}}}}) {
    // Set again for every case, because a pick that succeeds returns the pick state to 0.
    SetPickCallback(EditElemPick, 5);
    PassClick(c.At.xp, c.At.yp);
    EXPECT_TRUE(SamePoints(Grips(), c.Grips)) << Describe(Grips());
    EXPECT_EQ(CommandState2D().PickState, 0);
  }
}

} // namespace orv::test
