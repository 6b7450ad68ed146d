// Editing special signs by their grips on a window: the default command's
// grips, the sign edit command started on one, the sign rebuilt from the
// moved point at its old place in one undo step, with its own text height,
// slant and colour, and the settings as they were afterwards.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../commands2d/GripsTestSupport.h"
#include "../support/ScreenView2D.h"
#include "base/Localization.h"
#include "dimensions/KomSpecznakText.h"
#include "dimensions/RazmEditUgl.h"
#include "dimensions/RazmerState.h"
#include "dimensions/Specznak.Geometry.h"
#include "dimensions/Specznak.Symbols.h"
#include "dimensions/SpecznakEdit.h"
#include "dimensions/SpecznakLeaders.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {
namespace {

// The default tolerance of 0.001 suits expected coordinates given to three decimals, such as
// 12.165; checks that need more pass their own bound to EXPECT_NEAR.
void ExpectPnt(const Pnt& p, double x, double y, double eps = 1e-3) {
  EXPECT_NEAR(p.xp, x, eps);
  EXPECT_NEAR(p.yp, y, eps);
}

// A typical test builds a sign with AddSign, opens its grips and takes one with StartOnGrip, feeds
// cursor positions with PassMove and finishes with PassClick. The result is then fetched again
// through SignAt, because a finished edit puts a new sign object in the layer and pointers to the
// old one must not be used.
class SpecznakEditTest : public TGripsTest {
protected:
  // The dialog runner is emptied after the base set-up, so a test that needs a dialog has to
  // install its own.
  void SetUp() override {
    TGripsTest::SetUp();
    RegisterSpecznakEditCommand();
    SpecznakTextDialogRunner() = nullptr;
  }
  // A command still running, as after a failed check or a throwing dialog, is ended first by
  // starting cmDefault. Both runners are emptied because they can hold references to locals of the
  // finished test. The base class is torn down last, since the steps before it still use the
  // shared state.
  void TearDown() override {
    if (CommandState2D().Current) StartCommand(cmDefault);
    SpecznakTextDialogRunner() = nullptr;
    GroupPozicDialogRunner() = nullptr;
    EndSpecznakEdit();
    Gpr().TekStructur = nullptr;
    TGripsTest::TearDown();
  }
  // A sign of the kind at P built by Build into its inner layer.
  TSpecznak* AddSign(int32_t kind, const Pnt& P, const std::function<void()>& Build) {
    // The sign goes into the layer first, so that it has an inner layer to build into. TekStructur
    // then points at that inner layer while Build runs, and the guard puts the former target back
    // on return.
    TSpecznak* s = NewSpecznak(Layer(), kind, P);
    TGprGuard<TOblBufer*> target(Gpr().TekStructur, s->InnerLayer());
    Build();
    return s;
  }
  // The cast gives null when the element at index i is not a special sign, so a test that finds
  // something else there stops at its null check.
  TSpecznak* SignAt(int32_t i) { return dynamic_cast<TSpecznak*>(Layer()->Items(i)); }
  // The value -1 tells a missing undo buffer from one that is present but empty. Tests compare the
  // count before and after an edit, not its absolute value.
  int32_t UndoCount() { return GetTekOtkat() ? GetTekOtkat()->Count() : -1; }
  // The point is written straight into the command state and one step is run with Click false,
  // which previews the edit without finishing it.
  static void PassMove(double x, double y) {
    TCommandState2D& s = CommandState2D();
    s.Point = {x, y};
    s.Click = false;
    ProcessCommandStep(1);
  }
  // The grips shown by a double click on the sign, and the edit started
  // by a click on grip i.
  void StartOnGrip(const Pnt& onSign, int32_t i) {
    DoubleClick(onSign.xp, onSign.yp);
    const std::vector<Pnt> grips = Grips();
    // Grip numbers count from 1 while the vector counts from 0, so grip i is read at i - 1 and
    // this check keeps that index in range. A failed ASSERT returns from this helper alone; the
    // calling test runs on.
    ASSERT_GE(static_cast<int32_t>(grips.size()), i);
    const Pnt g = grips[static_cast<size_t>(i - 1)];
    Click(g.xp, g.yp);
    ASSERT_EQ(CurrentCommandClass(), cmEditSpecznak);
    // The marker list must name the same grip number, which shows that the click took grip i and
    // not a neighbour close to it.
    ASSERT_EQ(Gpr().SpisMarkerov->nom, i);
  }
  // The pointers are borrowed from the sign's inner layer and come in its order, which is why
  // tests can rely on positions such as Texts(s)[0]. They are good only as long as that sign
  // exists.
  static std::vector<TText*> Texts(TSpecznak* s) {
    std::vector<TText*> out;
    for (int32_t i = 0; i < s->InnerLayer()->Count(); ++i)
      if (auto* t = dynamic_cast<TText*>(s->InnerLayer()->Items(i))) out.push_back(t);
    return out;
  }
  static std::vector<TLin*> Lines(TSpecznak* s) {
    std::vector<TLin*> out;
    for (int32_t i = 0; i < s->InnerLayer()->Count(); ++i)
      if (auto* l = dynamic_cast<TLin*>(s->InnerLayer()->Items(i))) out.push_back(l);
    return out;
  }
};

TEST_F(SpecznakEditTest, ArrowTurnsAboutItsEndAndKeepsItsLength) {
  // Drawn at scale 2.
  {
    TGprGuard<double> scale(Gpr().TekMstb, 2);
    AddSign(50, {0, 0}, [] { BuildStrelkaZnak(50, {0, 0}, 0); });
  }
  // The count is taken after the sign is in place, so the difference at the end belongs to the
  // edit alone.
  const int32_t undoBefore = UndoCount();
  StartOnGrip({3, 0}, 1);
  // Point 2 is the fixed end of the turn. It lies 12.165 from the tip at the origin, which is the
  // length the edit must keep.
  ExpectPnt(Gpr().SpisMarkerov->Point(2), 12.165, 0);
  // The guard put the former scale back once the arrow was built, so scale 2 is set again before
  // the passes that rebuild it.
  Gpr().TekMstb = 2;
  PassMove(12.165, 30);
  // The click is 40 straight above point 2 and gives only the direction. The tip lands 12.165
  // along it, at (12.165, 12.165), not under the cursor.
  PassClick(12.165, 40);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  TSpecznak* s = SignAt(0);
  ASSERT_NE(s, nullptr);
  ExpectPnt(s->Tp, 12.165, 12.165);
  const std::vector<TLin*> lines = Lines(s);
  ASSERT_FALSE(lines.empty());
  ExpectPnt(lines.front()->Tli.pl1(), 12.165, 12.165);
  EXPECT_NEAR(lines.front()->Tli.xl2, 12.165, 1e-6); // towards point 2
  EXPECT_EQ(UndoCount(), undoBefore + 1);
}

// The arrow is 15 long and turns about the origin. The click at (30, 40) is 50 away, so the tip
// goes to 15/50 of it: (9, 12).
TEST_F(SpecznakEditTest, ViewArrowTurnsAboutItsPoint) {
  AddSign(39, {0, -15}, [] { BuildVidStrelka(true, {0, -15}, "А", M_PI / 2); });
  StartOnGrip({0, -7}, 1);
  PassMove(20, 20);
  PassClick(30, 40);
  TSpecznak* s = SignAt(0);
  ASSERT_NE(s, nullptr);
  ExpectPnt(s->Tp, 9, 12);
  ASSERT_EQ(Texts(s).size(), 1u);
  EXPECT_EQ(Texts(s)[0]->Tte.txt, "А");
}

TEST_F(SpecznakEditTest, PositionNumberRefusesTheForbiddenZones) {
  const auto build = [] { BuildPozicLeader(35, true, {0, 0}, "", "", "1", {0, 17.5}); };
  AddSign(35, {0, 0}, build);
  StartOnGrip({0, 5}, 2);
  // 285 degrees: refused, the edit goes on.
  const TSpecznak* before = SignAt(0);
  PassMove(2, -8);
  // The point is 10 from the tip at the origin: 10·cos 285° = 2.588 and 10·sin 285° = -9.659.
  PassClick(2.588, -9.659);
  EXPECT_EQ(CurrentCommandClass(), cmEditSpecznak);
  // The same pointer, not just an equal sign, shows that the refused click did not rebuild
  // anything.
  EXPECT_EQ(SignAt(0), before);
  EXPECT_TRUE(CommandState2D().ErrorState);
  // The refusal has to reach the user as a status line of the error kind, so text and kind are
  // looked up as a pair.
  EXPECT_NE(std::find(Host.Statuses.begin(), Host.Statuses.end(), std::pair{TranslateStr(MsgNadpZapretZona), imkError}),
            Host.Statuses.end());
  // 300.0007 degrees, 300 in whole degrees: rebuilt.
  CommandState2D().ErrorState = false;
  PassClick(5, -8.660);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  EXPECT_NE(SignAt(0), before);
}

TEST_F(SpecznakEditTest, PositionNumberCircleLiesBeyondTheLeader) {
  AddSign(35, {0, 0}, [] { BuildPozicLeader(35, true, {0, 0}, "", "", "1", {0, 17.5}); });
  StartOnGrip({0, 5}, 2);
  PassMove(5, 5);
  // The click at (6, 8) is 10 from the tip, so its direction is (0.6, 0.8). The circle's centre
  // keeps its distance of 17.5 along it: 17.5·0.6 = 10.5 and 17.5·0.8 = 14.
  PassClick(6, 8);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  TSpecznak* s = SignAt(0);
  ASSERT_NE(s, nullptr);
  TOkr* circle = nullptr;
  for (int32_t i = 0; i < s->InnerLayer()->Count(); ++i)
    if (auto* c = dynamic_cast<TOkr*>(s->InnerLayer()->Items(i))) circle = c;
  ASSERT_NE(circle, nullptr);
  ExpectPnt(circle->TOk.pl1(), 10.5, 14);
  ExpectPnt(s->Tp, 0, 0);
  ASSERT_EQ(Texts(s).size(), 1u);
  EXPECT_EQ(Texts(s)[0]->Tte.txt, "1");
}

TEST_F(SpecznakEditTest, LeaderIsRebuiltWithItsOwnTextsAndColour) {
  TGprDat& g = Gpr();
  // This line and the one added after the sign put the sign between two neighbours, at index 1. A
  // rebuilt sign appended to the end would then be found at the wrong index.
  AddLine(-60, -60, -50, -60);
  {
    // Height, slant and colour hold for this block only. Everything drawn in it carries them,
    // while the settings outside go back to their former values.
    TGprGuard<double> height(g.ParRazRis.VysTxt, 7);
    TGprGuard<int16_t> slope(g.ParRazRis.NaklSim, 75);
    TGprGuard<TPColor> colour(g.TablColor[2], TPColor{0x0000FF});
    TSpecznak* s = AddSign(5, {0, 0}, [] {
      BuildSpecznakLeader(5, {0, 0}, {20, 20}, {40, 20}, "", "", "B", "A", 1, 0);
    });
    // A text at no role's distance.
    NewTextEl(s->InnerLayer(), TPColor{0x0000FF}, 75, 0, 7, 1, 0, 0, Pnt{60, 60}, "note");
  }
  AddLine(-60, 60, -50, 60);
  ASSERT_EQ(Texts(SignAt(1)).size(), 3u);
  // The settings are made to differ from what the sign was drawn with, so the checks below can
  // tell whether a value came from the sign or from the settings. Were both 7, a rebuild with the
  // user's height would pass unnoticed.
  g.ParRazRis.VysTxt = 3.5;
  g.ParRazRis.NaklSim = 90;
  Params().Text().Suzhenie = 0.8;
  const TPColor before = g.TablColor[2];
  const int32_t undoBefore = UndoCount();
  StartOnGrip({5, 5}, 2); // the shelf start
  PassMove(22, 25);
  PassClick(25, 30);
  ASSERT_EQ(CurrentCommandClass(), cmDefault);
  TSpecznak* s = SignAt(1);
  ASSERT_NE(s, nullptr);
  const std::vector<TLin*> lines = Lines(s);
  ASSERT_GE(lines.size(), 2u);
  ExpectPnt(lines[0]->Tli.pl1(), 0, 0);
  ExpectPnt(lines[0]->Tli.pl2(), 25, 30);
  // The shelf end moved with its start.
  ExpectPnt(lines[1]->Tli.pl1(), 25, 30);
  // Both ends of the shelf are now at y = 30, so it stays level although its start rose by 10.
  EXPECT_NEAR(lines[1]->Tli.yl2, 30, 1e-6);
  EXPECT_EQ(lines[0]->tipns, 1);
  std::vector<std::string> texts;
  for (TText* t : Texts(s)) {
    texts.push_back(t->Tte.txt);
    EXPECT_DOUBLE_EQ(t->Tte.hsim, 7) << t->Tte.txt;
    EXPECT_EQ(t->Tte.naksim, 75) << t->Tte.txt;
    EXPECT_EQ(t->ColorEl.Color, 0x0000FFu) << t->Tte.txt;
  }
  // The texts are looked up by content, so this check does not depend on the order in which the
  // rebuild writes them.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "A"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "B"), texts.end());
  // The text no role takes is kept where it was.
  auto note = std::find(texts.begin(), texts.end(), "note");
  ASSERT_NE(note, texts.end());
  ExpectPnt(Texts(s)[static_cast<size_t>(note - texts.begin())]->Tte.tp, 60, 60);
  EXPECT_EQ(lines[0]->ColorEl.Color, 0x0000FFu);
  // The settings are the user's again.
  EXPECT_DOUBLE_EQ(g.ParRazRis.VysTxt, 3.5);
  EXPECT_EQ(g.ParRazRis.NaklSim, 90);
  EXPECT_EQ(g.TablColor[2].Color, before.Color);
  EXPECT_DOUBLE_EQ(Params().Text().Suzhenie, 0.8);
  // One undo brings the old sign back at its index.
  ASSERT_EQ(UndoCount(), undoBefore + 1);
  // Get takes back the last record. The count stays at 3 because the old sign replaces the new
  // one, and its leader ends at (20, 20) again.
  GetTekOtkat()->Get();
  ASSERT_EQ(Layer()->Count(), 3);
  ASSERT_NE(SignAt(1), nullptr);
  ExpectPnt(Lines(SignAt(1))[0]->Tli.pl2(), 20, 20);
}

TEST_F(SpecznakEditTest, TextGripOpensTheDialogOkRebuildsCancelLeavesAlone) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    // The second round starts from an empty layer, so its sign is at index 0 as well.
    Layer()->AllClear();
    AddSign(39, {0, -15}, [] { BuildVidStrelka(true, {0, -15}, "А", M_PI / 2); });
    const int32_t undoBefore = UndoCount();
    int32_t fields = 0;
    // The runner stands in for the dialog: it notes the number of text fields, types a new letter
    // and returns whether OK was pressed. The letter is typed on cancel too, so the second round
    // proves that the form's contents are dropped when the runner returns false.
    SpecznakTextDialogRunner() = [ok, &fields](TForm47_1& f) {
      fields = f.VKolText;
      f.SetText(0, "Б");
      return ok;
    };
    DoubleClick(0, -7);
    ASSERT_EQ(Grips().size(), 3u);
    // The text grip: the dialog at once.
    Click(Grips()[2].xp, Grips()[2].yp);
    EXPECT_EQ(fields, 1);
    EXPECT_EQ(CurrentCommandClass(), cmDefault);
    TSpecznak* s = SignAt(0);
    ASSERT_EQ(Texts(s).size(), 1u);
    EXPECT_EQ(Texts(s)[0]->Tte.txt, ok ? "Б" : "А");
    // A cancelled dialog must leave no undo record; otherwise the user's next undo would appear to
    // do nothing.
    EXPECT_EQ(UndoCount(), undoBefore + (ok ? 1 : 0));
  }
}

// A roughness sign with its tip at Tip, its leg up to Tip + (0,8), a second
// leg and the value "3.2".
TSpecznak* AddRoughness(TOblBufer* layer, const Pnt& Tip) {
  // The sign is put together by hand from plain lines and one text, with no builder call, so the
  // tests fix where each piece lies.
  TSpecznak* s = NewSpecznak(layer, 41, Tip);
  // The far end of this upright leg is what the tests read as RazmPnts()[2] during the edit: (10,
  // 8) for a tip at (10, 0).
  NewLin(s->InnerLayer(), TPColor{}, 2, 0, 0, -1, LIN::Of(Tip, {Tip.xp, Tip.yp + 8}));
  NewLin(s->InnerLayer(), TPColor{}, 2, 0, 0, -1, LIN::Of(Tip, {Tip.xp + 4, Tip.yp + 8}));
  NewTextEl(s->InnerLayer(), TPColor{}, 90, 0, 3.5, 1, 1, 0, Pnt{Tip.xp + 2, Tip.yp + 10}, "3.2");
  return s;
}

TEST_F(SpecznakEditTest, RoughnessOnACircleTurnsWithItsTip) {
  OKR circle;
  circle.RO = 10;
  NewOkr(Layer(), TPColor{}, 1, -1, circle);
  // The tip touches the circle at (10, 0) and the upright leg runs along the tangent there, a
  // relation the turn has to keep.
  AddRoughness(Layer(), {10, 0});
  StartOnGrip({10, 4}, 1);
  ExpectPnt(RazmPnts()[2], 10, 8);
  // The cursor at (0, 30) is brought onto the circle at (0, 10). That is a quarter turn from (10,
  // 0), so the leg's offset (0, 8) becomes (-8, 0) and its end (-8, 10).
  PassMove(0, 30);
  ExpectPnt(RazmPnts()[1], 0, 10);
  ExpectPnt(RazmPnts()[2], -8, 10);
  // The angle π is the direction of the circle's tangent at (0, 10), taken counter-clockwise.
  EXPECT_NEAR(RazmPrim().MIN, M_PI, 1e-9);
  PassClick(0, 30);
  // The circle was added first and holds index 0, so the sign is at 1.
  TSpecznak* s = SignAt(1);
  ASSERT_NE(s, nullptr);
  ExpectPnt(s->Tp, 0, 10);
  ASSERT_EQ(Texts(s).size(), 1u);
  EXPECT_EQ(Texts(s)[0]->Tte.txt, "3.2");
  // The circle stays.
  EXPECT_NE(dynamic_cast<TOkr*>(Layer()->Items(0)), nullptr);
}

TEST_F(SpecznakEditTest, RoughnessOnASegmentSlidesAlongIt) {
  AddLine(0, 0, 20, 0);
  AddRoughness(Layer(), {5, 0});
  StartOnGrip({5, 4}, 1);
  // The cursor is dropped square onto the segment: (12, 7) gives (12, 0). The segment's own angle
  // is 0, which is what MIN has to hold.
  PassMove(12, 7);
  ExpectPnt(RazmPnts()[1], 12, 0);
  EXPECT_NEAR(RazmPrim().MIN, 0, 1e-9);
  PassClick(12, 7);
  ExpectPnt(SignAt(1)->Tp, 12, 0);
}

TEST_F(SpecznakEditTest, RoughnessStandingFreeMovesWholeAndKeepsEveryText) {
  TSpecznak* old = AddRoughness(Layer(), {5, 5});
  // Two texts off the value's line: the first is text 3, the second no
  // role takes; it moves with the sign.
  NewTextEl(old->InnerLayer(), TPColor{}, 90, 0, 3.5, 1, 1, 0, Pnt{20, 20}, "x");
  NewTextEl(old->InnerLayer(), TPColor{}, 90, 0, 3.5, 1, 1, 0, Pnt{25, 25}, "y");
  // The sign touches no other element, so its tip follows the cursor exactly. The grab is at the
  // middle of the leg, (5, 9), while grip 1 is the tip at (5, 5).
  StartOnGrip({5, 9}, 1);
  PassMove(10, 10);
  ExpectPnt(RazmPnts()[2], 10, 18);
  // The tip goes from (5, 5) to (15, 15), an offset of (10, 10), which takes the text \"y\" from
  // (25, 25) to (35, 35).
  PassClick(15, 15);
  TSpecznak* s = SignAt(0);
  ExpectPnt(s->Tp, 15, 15);
  std::vector<std::string> texts;
  for (TText* t : Texts(s)) {
    texts.push_back(t->Tte.txt);
    if (t->Tte.txt == "y") ExpectPnt(t->Tte.tp, 35, 35);
  }
  // Sorting leaves the order of the rebuilt texts out of the check; what counts is that none is
  // lost or doubled.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"3.2", "x", "y"}));
}

TEST_F(SpecznakEditTest, OutlineLeaderInsideTheOutlineIsRefused) {
  CurrentCommand().SubCommand = 33;
  AddSign(33, {0, 0}, [] { DrawKonturZnak(true, {0, 0}, {40, 10}, "A", {70, 20}, {50, 20}); });
  // The number of lines with the leader is kept, since the refused leader shows up as exactly one
  // line fewer.
  const size_t before = Lines(SignAt(0)).size();
  StartOnGrip({20, 0}, 3);
  // The refusals are counted in the host's whole list of statuses, so the lambda can be called at
  // any moment.
  const auto refused = [this] {
    return std::count(Host.Statuses.begin(), Host.Statuses.end(),
                      std::pair{TranslateStr(MsgPostroenieNevozmozhno), imkError});
  };
  // The point (25, 6) lies inside the outline from (0, 0) to (40, 10), and a mere move there
  // already reports the refusal.
  PassMove(25, 6);
  EXPECT_GE(refused(), 1);
  // The flag raised by the move is lowered, so the click does not start with an error left over
  // from the pass before.
  CommandState2D().ErrorState = false;
  PassClick(25, 6);
  TSpecznak* s = SignAt(0);
  ASSERT_NE(s, nullptr);
  // Rebuilt without the leader.
  EXPECT_EQ(Lines(s).size(), before - 1);
}

TEST_F(SpecznakEditTest, PolylineVertexMovesAndTheFrameFollowsTheEnd) {
  Gpr().EsOrto = false;
  TSpecznak* sign = NewSpecznak(Layer(), 21, {0, 0});
  {
    // The builder reads its points from the same marker list that later holds the grips. It is
    // therefore filled for the build and emptied again before the sign is double-clicked.
    TShapeList* g = Gpr().SpisMarkerov;
    g->Empty();
    for (const Pnt& p : {Pnt{0, 0}, Pnt{20, 10}, Pnt{40, 10}, Pnt{40, 10}})
      g->AddN(p);
    EditedSignText(1) = "A";
    CurrentCommand().SubCommand = 21;
    TGprGuard<TOblBufer*> target(Gpr().TekStructur, sign->InnerLayer());
    DrawLomanayaRamka(true);
    g->Empty();
    // The text is cleared once the sign is built. The \"A\" found after the edit must then have
    // been read from the sign and not left over from here.
    EditedSignText(1).clear();
  }
  StartOnGrip({10, 5}, 2);
  PassMove(20, 15);
  PassClick(20, 20);
  TSpecznak* s = SignAt(0);
  ASSERT_NE(s, nullptr);
  const std::vector<TLin*> lines = Lines(s);
  ASSERT_GE(lines.size(), 2u);
  ExpectPnt(lines[0]->Tli.pl1(), 0, 0);
  ExpectPnt(lines[0]->Tli.pl2(), 20, 20);
  EXPECT_EQ(lines[0]->tipns, 1);
  // The two segments that meet at the moved vertex both follow it, while the far end at (40, 10),
  // where the frame stands, keeps its place.
  ExpectPnt(lines[1]->Tli.pl1(), 20, 20);
  ExpectPnt(lines[1]->Tli.pl2(), 40, 10);
  ASSERT_EQ(Texts(s).size(), 1u);
  EXPECT_EQ(Texts(s)[0]->Tte.txt, "A");
}

TEST_F(SpecznakEditTest, GroupOfPositionsTakesItsLinesFromTheDialog) {
  AddSign(19, {0, 0}, [] {
    std::vector<std::string> lines = {"1", "2"};
    BuildGroupPozic(true, {0, 0}, {20, 20}, lines);
  });
  std::vector<std::string> shown;
  // The runner copies the lines the dialog opened with and then replaces two lines by three, so
  // the test also covers a group that grows. It refers to the local vector, and is taken away
  // again right after the click.
  GroupPozicDialogRunner() = [&shown](TForm47_19& f) {
    shown = f.Memo;
    f.Memo = {"7", "8", "9"};
    return true;
  };
  DoubleClick(10, 10);
  ASSERT_EQ(Grips().size(), 3u);
  // A click on the third grip opens the dialog at once, so no cursor passes are needed to finish
  // the edit.
  Click(Grips()[2].xp, Grips()[2].yp);
  GroupPozicDialogRunner() = nullptr;
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  std::vector<std::string> texts;
  for (TText* t : Texts(SignAt(0)))
    texts.push_back(t->Tte.txt);
  EXPECT_EQ(texts, (std::vector<std::string>{"7", "8", "9"}));
}

TEST_F(SpecznakEditTest, SettingsComeBackWhenTheDialogFails) {
  TGprDat& g = Gpr();
  {
    TGprGuard<double> height(g.ParRazRis.VysTxt, 7);
    AddSign(39, {0, -15}, [] { BuildVidStrelka(true, {0, -15}, "А", M_PI / 2); });
  }
  g.ParRazRis.VysTxt = 3.5;
  // The check inside the runner shows that the sign's own height, 7, is in force while the dialog
  // is open. The exception then leaves the edit halfway, and the height must still be the user's
  // 3.5 afterwards.
  SpecznakTextDialogRunner() = [](TForm47_1&) -> bool {
    EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 7);
    throw std::runtime_error("dialog");
  };
  DoubleClick(0, -7);
  ASSERT_EQ(Grips().size(), 3u);
  // The grip is copied before the click, because the click itself changes the state the grips are
  // read from.
  const Pnt text = Grips()[2];
  EXPECT_THROW(Click(text.xp, text.yp), std::runtime_error);
  EXPECT_DOUBLE_EQ(g.ParRazRis.VysTxt, 3.5);
}

TEST_F(SpecznakEditTest, TextCircleMovesByItsCentre) {
  TSpecznak* sign = NewSpecznak(Layer(), 52, {0, 0});
  {
    TShapeList* g = Gpr().SpisMarkerov;
    g->Empty();
    g->AddN({0, 0});
    TGprGuard<TOblBufer*> target(Gpr().TekStructur, sign->InnerLayer());
    TGprGuard<double> height(Gpr().ParRazRis.VysTxt, 5);
    BuildKrugText(true, "7");
    g->Empty();
  }
  // The double click hits the circle's edge at (0, 5); grip 1 is its centre at the origin.
  StartOnGrip({0, 5}, 1);
  PassMove(5, 5);
  PassClick(10, 5);
  TSpecznak* s = SignAt(0);
  ExpectPnt(s->Tp, 10, 5);
  TOkr* circle = nullptr;
  for (int32_t i = 0; i < s->InnerLayer()->Count(); ++i)
    if (auto* c = dynamic_cast<TOkr*>(s->InnerLayer()->Items(i))) circle = c;
  ASSERT_NE(circle, nullptr);
  ExpectPnt(circle->TOk.pl1(), 10, 5);
  // The height of 5 was in force only during the build, so the unchanged radius has to come from
  // the sign.
  EXPECT_NEAR(circle->TOk.RO, 5, 1e-9);
  ASSERT_EQ(Texts(s).size(), 1u);
  EXPECT_EQ(Texts(s)[0]->Tte.txt, "7");
}

TEST_F(SpecznakEditTest, ExtraLeaderOfAShelfFollowsItsTip) {
  TSpecznak* sign = NewSpecznak(Layer(), 47, {0, 0});
  {
    TShapeList* g = Gpr().SpisMarkerov;
    g->Empty();
    // The order is shelf start, shelf end, tip of the main leader, tip of the extra one. The extra
    // tip is therefore grip 4.
    for (const Pnt& p : {Pnt{20, 20}, Pnt{40, 20}, Pnt{0, 0}, Pnt{30, 0}})
      g->AddN(p);
    RazmPrim().ins = 4;
    RazmPnts()[2] = {20, 20};
    RazmPnts()[3] = {40, 20};
    TGprGuard<TOblBufer*> target(Gpr().TekStructur, sign->InnerLayer());
    // The main leader and shelf come first as two lines, then DrawMnogoLeaders adds the extra
    // leader. That gives three lines with the extra one at index 2.
    BuildSpecznakLeader(47, {0, 0}, {20, 20}, {40, 20}, "", "", "", "A", 1, 0);
    DrawMnogoLeaders(true);
    g->Empty();
    // The values set for the builder are taken back, so the edit has to work out its own from the
    // sign.
    RazmPrim().ins = 0;
  }
  StartOnGrip({25, 20}, 4);
  PassMove(30, -5);
  PassClick(35, -10);
  TSpecznak* s = SignAt(0);
  ASSERT_NE(s, nullptr);
  const std::vector<TLin*> lines = Lines(s);
  ASSERT_EQ(lines.size(), 3u);
  ExpectPnt(lines[0]->Tli.pl1(), 0, 0);
  ExpectPnt(lines[0]->Tli.pl2(), 20, 20);
  // The extra leader from its new tip to the shelf start, marked at the tip.
  ExpectPnt(lines[2]->Tli.pl1(), 35, -10);
  ExpectPnt(lines[2]->Tli.pl2(), 20, 20);
  EXPECT_EQ(lines[2]->tipns, 1);
  ASSERT_EQ(Texts(s).size(), 1u);
  EXPECT_EQ(Texts(s)[0]->Tte.txt, "A");
}

TEST_F(SpecznakEditTest, SectionLineVertexMovesWithItsViewSide) {
  TSpecznak* sign = NewSpecznak(Layer(), 40, {0, 0});
  {
    TShapeList* g = Gpr().SpisMarkerov;
    g->Empty();
    for (const Pnt& p : {Pnt{0, 0}, Pnt{40, 0}, Pnt{40, 40}})
      g->AddN(p);
    RazmPnts()[3] = {60, 20};
    CurrentCommand().SubCommand = 40;
    TGprGuard<TOblBufer*> target(Gpr().TekStructur, sign->InnerLayer());
    DrawRazrez(true);
    g->Empty();
  }
  // The grips are the vertices, so that each moves as one.
  DoubleClick(40, 38);
  EXPECT_TRUE(SamePoints(Grips(), {{0, 0}, {40, 0}, {40, 40}})) << Describe(Grips());
  // The view side was given as (60, 20) but is read back as (55, 40): the end of the arrow, 15 to
  // the right of the last vertex (40, 40).
  ExpectPnt(RazmPnts()[3], 55, 40);
  Click(40, 40);
  ASSERT_EQ(CurrentCommandClass(), cmEditSpecznak);
  // The vertex is moved upwards only, so the last segment stays vertical and the expected stroke
  // and arrow are easy to place.
  PassMove(40, 45);
  PassClick(40, 50);
  TSpecznak* s = SignAt(0);
  ASSERT_NE(s, nullptr);
  // The last stroke ends 3 past the moved vertex, and the arrow there
  // points to the view side as before.
  bool stroke = false, arrow = false;
  for (TLin* l : Lines(s)) {
    const LIN& t = l->Tli;
    // With the vertex at (40, 50) the stroke runs from (40, 43) to (40, 53). Both ends are
    // compared in drawing order.
    if (std::hypot(t.xl2 - 40, t.yl2 - 53) < 1e-6 && std::hypot(t.xl1 - 40, t.yl1 - 43) < 1e-6) stroke = true;
    if (std::hypot(t.xl1 - 40, t.yl1 - 50) < 1e-6 && std::hypot(t.xl2 - 55, t.yl2 - 50) < 1e-6) arrow = true;
  }
  EXPECT_TRUE(stroke);
  EXPECT_TRUE(arrow);
}

TEST_F(SpecznakEditTest, CircleSignMovesWhole) {
  AddSign(31, {0, 0}, [] { BuildOkrZnak(true, {0, 0}, {10, 0}, "5", {40, 20}, {20, 20}); });
  DoubleClick(10, 0);
  const std::vector<Pnt> before = Grips();
  ASSERT_GE(before.size(), 4u);
  ExpectPnt(before[0], 0, 0);
  ExpectPnt(before[1], 10, 0);
  Click(0, 0);
  ASSERT_EQ(CurrentCommandClass(), cmEditSpecznak);
  // Grip 1 is the centre, and moving it from (0, 0) to (5, 5) carries the outline, leader and text
  // along without changing the radius of 10.
  PassMove(2, 2);
  PassClick(5, 5);
  TSpecznak* s = SignAt(0);
  ExpectPnt(s->Tp, 5, 5);
  TOkr* circle = nullptr;
  for (int32_t i = 0; i < s->InnerLayer()->Count(); ++i)
    if (auto* c = dynamic_cast<TOkr*>(s->InnerLayer()->Items(i))) circle = c;
  ASSERT_NE(circle, nullptr);
  ExpectPnt(circle->TOk.pl1(), 5, 5);
  EXPECT_NEAR(circle->TOk.RO, 10, 1e-6);
  ASSERT_EQ(Texts(s).size(), 1u);
  EXPECT_EQ(Texts(s)[0]->Tte.txt, "5");
  // Every grip moved by the same offset.
  DoubleClick(15, 5);
  // The second double click is at (15, 5), the old point (10, 0) on the circle after the shift.
  // Grips read from the rebuilt sign show that it can be edited again.
  const std::vector<Pnt> after = Grips();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i)
    ExpectPnt(after[i], before[i].xp + 5, before[i].yp + 5);
}

TEST_F(SpecznakEditTest, EscLeavesTheSignAndNoRubberBand) {
  // The view is made anew from the recording at every call, so the count is of what is drawn in
  // XOR mode at that moment. It is compared with the count before the edit, which need not be
  // zero.
  const auto bands = [this] { return TScreenView2D(Rec(), 1000, 1000).Xor().size(); };
  TSpecznak* sign = AddSign(39, {0, -15}, [] { BuildVidStrelka(true, {0, -15}, "А", M_PI / 2); });
  const int32_t undoBefore = UndoCount();
  const size_t before = bands();
  DoubleClick(0, -7);
  Click(Grips()[0].xp, Grips()[0].yp);
  ASSERT_EQ(CurrentCommandClass(), cmEditSpecznak);
  PassMove(20, 20);
  EXPECT_GT(bands(), before);
  Key(VK_ESCAPE2D);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  // The pointer is the one AddSign returned: Esc leaves the original object in place and adds no
  // undo record.
  EXPECT_EQ(SignAt(0), sign);
  EXPECT_EQ(UndoCount(), undoBefore);
  EXPECT_EQ(bands(), before);
}

// ---- frames of cells ----

class CellsEditTest : public SpecznakEditTest {
protected:
  // A frame-of-cells sign as its builder writes it: the leader through the
  // points, then the cells at its end, in the direction of its last
  // segment, with texts of height 5.
  TSpecznak* AddCells(int32_t kind, const std::vector<Pnt>& leader, const std::array<std::string, 4>& cells) {
    // The height holds while the cells are built and is put back on return, so later passes run
    // with a different setting from the sign's.
    TGprGuard<double> height(Gpr().ParRazRis.VysTxt, 5.0);
    return AddSign(kind, leader[0], [&] {
      // One line is drawn for each pair of neighbouring points. The leader needs at least two
      // points, since the direction below is taken from the last pair.
      for (size_t i = 0; i + 1 < leader.size(); ++i)
        NewLin(Gpr().TekStructur, Gpr().TablColor[2], 2, 0, 0, -1, LIN::Of(leader[i], leader[i + 1]));
      // For a leader ending (20, 10), (0, 10) this is (-20, 0), so the cells go to the left.
      // BuildRamkaCells takes the y part before the x part.
      const Pnt d = leader.back() - leader[leader.size() - 2];
      BuildRamkaCells(kind, leader.back(), cells[0], cells[1], cells[2], cells[3], d.yp, d.xp);
    });
  }
  // Start is compared with start and end with end, so a line drawn the other way round counts as
  // different.
  static void ExpectSameLin(const TLin* a, const TLin* b) {
    ExpectPnt(a->Tli.pl1(), b->Tli.xl1, b->Tli.yl1);
    ExpectPnt(a->Tli.pl2(), b->Tli.xl2, b->Tli.yl2);
  }
};

TEST_F(CellsEditTest, TheLeaderStartMovesAndTheFrameAndCellsStayAsTheyWere) {
  Gpr().EsOrto = false;
  struct TCase {
    int32_t Kind;
    std::vector<Pnt> Leader;
    uint16_t Mark;
  };
  // Rows to the right and up, and to the left; columns up and down.
  const std::vector<TCase> cases = {
      {24, {{0, 0}, {20, 10}, {40, 10}}, 13}, {25, {{0, 0}, {20, 10}, {0, 10}}, 1},
      {26, {{0, 0}, {20, 10}, {40, 30}}, 0},  {28, {{0, 0}, {20, 10}, {20, 30}}, 13},
      {29, {{0, 0}, {20, 10}, {-5, -10}}, 1}, {30, {{0, 0}, {20, 10}, {20, -20}}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    // A small first cell: the frame's own height comes from the others.
    TSpecznak* old = AddCells(c.Kind, c.Leader, {"&2&1", "22", "3", ""});
    // The edit replaces the sign, so the state before it is kept as a copy owned by this pointer
    // until the case ends.
    std::unique_ptr<TElement> keep;
    old->Copy(keep);
    auto* was = dynamic_cast<TSpecznak*>(keep.get());
    ASSERT_NE(was, nullptr);
    Gpr().ParRazRis.VysTxt = 3.5;
    StartOnGrip({10, 5}, 1);
    PassMove(-4, -4);
    PassClick(-5, -5);
    EXPECT_EQ(CurrentCommandClass(), cmDefault);
    TSpecznak* s = SignAt(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->nomspc, c.Kind);
    ExpectPnt(s->Tp, -5, -5);
    const std::vector<TLin*> lines = Lines(s), before = Lines(was);
    ASSERT_EQ(lines.size(), before.size());
    ExpectPnt(lines[0]->Tli.pl1(), -5, -5);
    ExpectPnt(lines[0]->Tli.pl2(), 20, 10);
    // AddCells draws the first segment with the same arguments for every kind, so the expected
    // mark depends on the kind: 13 for 24 and 28, 1 for 25 and 29, none for 26 and 30.
    EXPECT_EQ(lines[0]->tipns, c.Mark);
    for (size_t i = 1; i < lines.size(); ++i)
      ExpectSameLin(lines[i], before[i]);
    const std::vector<TText*> texts = Texts(s), textsBefore = Texts(was);
    // The fourth cell is empty and gives no text, and \"&2&1\" counts as a single text, which
    // makes three.
    ASSERT_EQ(texts.size(), 3u);
    ASSERT_EQ(textsBefore.size(), 3u);
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i]->Tte.txt, textsBefore[i]->Tte.txt);
      ExpectPnt(texts[i]->Tte.tp, textsBefore[i]->Tte.tp.xp, textsBefore[i]->Tte.tp.yp);
      EXPECT_NEAR(texts[i]->Tte.hsim, textsBefore[i]->Tte.hsim, 1e-9);
    }
    EXPECT_NEAR(Gpr().ParRazRis.VysTxt, 3.5, 1e-12);
    // The sign is removed so that the next case finds its own at index 0.
    Layer()->Delete(0);
  }
}

TEST_F(CellsEditTest, TheFrameGripTurnsTheFrameToItsSide) {
  TSpecznak* old = AddCells(25, {{0, 0}, {20, 10}, {40, 10}}, {"1", "22", "", ""});
  // The edit replaces the sign (the undo record keeps a copy of its own):
  // the lines as they were are compared on a copy.
  std::unique_ptr<TElement> keep;
  old->Copy(keep);
  auto* was = dynamic_cast<TSpecznak*>(keep.get());
  ASSERT_NE(was, nullptr);
  const std::vector<TLin*> before = Lines(was);
  // Two leader segments, four sides of the frame and one divider between the two filled cells.
  ASSERT_EQ(before.size(), 2u + 4 + 1);
  // The frame's far corner from the leader's end: width and depth.
  double L = 0, depth = 0;
  for (size_t i = 2; i < before.size(); ++i)
    for (const Pnt& p : {before[i]->Tli.pl1(), before[i]->Tli.pl2()}) {
      L = std::max(L, p.xp - 40);
      depth = std::max(depth, p.yp - 10);
    }
  ASSERT_GT(L, 0);
  ASSERT_GT(depth, 0);
  DoubleClick(10, 5);
  const std::vector<Pnt> grips = Grips();
  ASSERT_EQ(grips.size(), 5u);
  ExpectPnt(grips[4], 40 + L, 10 + depth);
  StartOnGrip({10, 5}, 5);
  // The point (30, 0) is left of and below the leader's end (40, 10). It chooses only the sides:
  // the frame flips both ways but keeps its width L and depth, however near the cursor is.
  PassMove(30, 0);
  PassClick(30, 0);
  TSpecznak* s = SignAt(0);
  ASSERT_NE(s, nullptr);
  const std::vector<TLin*> lines = Lines(s);
  ASSERT_EQ(lines.size(), before.size());
  ExpectSameLin(lines[1], before[1]);
  // Now to the left of and below the leader's end.
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (size_t i = 2; i < lines.size(); ++i)
    for (const Pnt& p : {lines[i]->Tli.pl1(), lines[i]->Tli.pl2()}) {
      minX = std::min(minX, p.xp), maxX = std::max(maxX, p.xp);
      minY = std::min(minY, p.yp), maxY = std::max(maxY, p.yp);
    }
  EXPECT_NEAR(maxX, 40, 1e-3);
  EXPECT_NEAR(minX, 40 - L, 1e-3);
  EXPECT_NEAR(maxY, 10, 1e-3);
  EXPECT_NEAR(minY, 10 - depth, 1e-3);
  ASSERT_EQ(Texts(s).size(), 2u);
  EXPECT_EQ(Texts(s)[0]->Tte.txt, "1");
  EXPECT_EQ(Texts(s)[1]->Tte.txt, "22");
}

TEST_F(CellsEditTest, CrossesMarkWhereTheGripsStartedUntilTheEditEnds) {
  Gpr().EsOrto = false;
  AddCells(24, {{0, 0}, {20, 10}, {40, 10}}, {"1", "", "", ""});
  // A cross of the grip copy at a point: its two diagonals of 20 pixels.
  auto crossAt = [this](const Pnt& p) {
    const TPixel2D m = Pixel(p.xp, p.yp);
    size_t n = 0;
    for (const auto& r : TScreenView2D(Rec(), 1000, 1000).Xor())
      if (r.Op == TRecordingCanvas2D::TOp::Line && r.Points.size() == 2) {
        const TPixel2D a = r.Points[0], b = r.Points[1];
        // Both ends must differ by 20 pixels in x and in y and have their middle at m. Comparing
        // sums with 2·m avoids halving: for m = (100, 200) the ends (90, 190) and (110, 210) give
        // 200 and 400.
        if (std::abs(a.X - b.X) == 20 && std::abs(a.Y - b.Y) == 20 && a.X + b.X == 2 * m.X && a.Y + b.Y == 2 * m.Y) ++n;
      }
    return n;
  };
  StartOnGrip({10, 5}, 2);
  PassMove(25, 20);
  // Two lines make one cross. The crosses stand at the grips' starting places, also for the grip
  // being moved, and none follows it to (25, 20).
  EXPECT_EQ(crossAt({20, 10}), 2u);
  EXPECT_EQ(crossAt({0, 0}), 2u);
  EXPECT_EQ(crossAt({40, 10}), 2u);
  EXPECT_EQ(crossAt({25, 20}), 0u);
  PassClick(25, 20);
  EXPECT_EQ(crossAt({20, 10}), 0u);
  EXPECT_EQ(crossAt({0, 0}), 0u);
}

TEST_F(CellsEditTest, AFrameWithoutALeaderMovesByItsPoint) {
  TSpecznak* old = AddSign(23, {50, 50}, [] {
    TGprGuard<double> height(Gpr().ParRazRis.VysTxt, 5.0);
    BuildRamkaCells(23, {50, 50}, "1", "22", "", "", 1, 1);
  });
  std::unique_ptr<TElement> keep;
  old->Copy(keep);
  auto* was = dynamic_cast<TSpecznak*>(keep.get());
  ASSERT_NE(was, nullptr);
  // The double click is on the frame's lower side; grip 1 is the sign's point at (50, 50).
  StartOnGrip({52, 50}, 1);
  PassMove(55, 52);
  PassClick(60, 53);
  TSpecznak* s = SignAt(0);
  ASSERT_NE(s, nullptr);
  ExpectPnt(s->Tp, 60, 53);
  const std::vector<TLin*> lines = Lines(s), before = Lines(was);
  ASSERT_EQ(lines.size(), before.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    ExpectPnt(lines[i]->Tli.pl1(), before[i]->Tli.xl1 + 10, before[i]->Tli.yl1 + 3);
    ExpectPnt(lines[i]->Tli.pl2(), before[i]->Tli.xl2 + 10, before[i]->Tli.yl2 + 3);
  }
  ASSERT_EQ(Texts(s).size(), 2u);
  EXPECT_EQ(Texts(s)[1]->Tte.txt, "22");
  EXPECT_NEAR(Texts(s)[1]->Tte.hsim, 5, 1e-9);
}

TEST_F(CellsEditTest, EachPassEmptiesTheReadErrorText) {
  AddCells(24, {{0, 0}, {20, 10}, {40, 10}}, {"1", "", "", ""});
  StartOnGrip({10, 5}, 2);
  // The text is set after the edit has started, so it can only be the move below that empties it.
  Gpr().TekSoobsh = "Ошибка чтения";
  PassMove(25, 20);
  EXPECT_TRUE(Gpr().TekSoobsh.empty());
}

} // namespace
} // namespace orv::test
