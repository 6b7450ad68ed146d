/*
 * Draws small scenes, picks in them through the contour search and compares the pieces left in the
 * selection buffer with expected geometry. Mode 1 traces the outline around a point, while mode 5
 * takes single elements cut at their nearest crossings and switches them on and off. A pick
 * answers in two ways: pieces go to the shared buffer Gpr().WydBufer, and closedness and length go
 * to the command through the IKonturCommand setters. The command has to be started and its mode
 * set before the first pick. Buffer, command state and drawing are global, so table cases start
 * from a new drawing or a cleared buffer. The last tests call the cut directly and compare picks
 * with and without the spatial index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Commands2DTestSupport.h"
#include "base/Localization.h"
#include "commands2d/KomKontur.h"
#include "doc2d/ContourChain.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"

namespace orv::test {

namespace {

constexpr double Pi = std::numbers::pi;
// Both names are registered for one class, which tells by ClassName whether it acts as the length
// command.
constexpr const char* SelectCmd = "TcmTestSelectKontur";
constexpr const char* LengthCmd = "TcmTestDlinaKontur";

// A contour command as the selection and length commands use the search:
// the pick registered at the start, the results kept, and its own step
// (reached once the pick has finished) noting what the buffer held and
// ending the command.
class TKonturTestCommand : public TcmPanelCommand, public IKonturCommand {
public:
  TKonturTestCommand(const std::string& name, IDynParameters* params) : TcmPanelCommand(name, params) {}
  void AfterCreate() override {
    TcmPanelCommand::AfterCreate();
    // Registered after the base class has set the command up; from then on clicks go to the
    // contour pick, and ComDrawProc is reached only when the pick has finished.
    SetKonturPickCallback(*this);
    Dlkontur = 0;
  }
  void ComDrawProc(int32_t draw) override {
    (void)draw;
    BufferAtStep().push_back(Gpr().WydBufer->Count());
    if (OnStep()) OnStep()();
    // Ends the command after one run of its step, so the list of counts has one entry for each
    // finished command.
    CmdFinish = true;
  }
  TcmCommand& KonturCommand() override { return *this; }
  bool IsLengthCommand() const override { return ClassName() == LengthCmd; }
  void SetZamknut(bool value) override { Zamknut = value; }
  void SetDlkontur(double value) override { Dlkontur = value; }
  void SetLengthField(double value) override { Length = value; }

  // The buffer's size at each run of the step, and a check run there.
  static std::vector<int32_t>& BufferAtStep() {
    // Static, because the test reads the counts after the command has ended. SetUp and TearDown
    // clear them so that nothing passes from one test to the next.
    static std::vector<int32_t> counts;
    return counts;
  }
  static std::function<void()>& OnStep() {
    static std::function<void()> check;
    return check;
  }

  bool Zamknut = false;
  // Neither length can be -1 as a result, so a value of -1 shows that the setter was not called.
  double Dlkontur = -1;
  double Length = -1;
};

// The same without a window's machinery, for driving the pick directly.
class TPlainKonturCommand : public TcmCommand, public IKonturCommand {
public:
  // The mode goes straight into SubCommand, and the length role is a flag here because no
  // registered name stands behind the object.
  explicit TPlainKonturCommand(uint8_t sub, bool length = false) : TcmCommand("TcmPlain"), FLength(length) {
    SubCommand = sub;
  }
  TcmCommand& KonturCommand() override { return *this; }
  bool IsLengthCommand() const override { return FLength; }
  void SetZamknut(bool value) override { Zamknut = value; }
  void SetDlkontur(double value) override { Dlkontur = value; }
  void SetLengthField(double value) override { Length = value; }
  bool Zamknut = false;
  double Dlkontur = -1;
  double Length = -1;

private:
  bool FLength;
};

// An expected piece: a segment a-b (either direction), an arc from a to b
// about c (or the same arc the other way round), a circle about c of
// radius r.
struct TPiece {
  // Kind decides which of the other fields count: A and B for a segment, A, B, C and Ccw for an
  // arc, C and R for a circle.
  uint8_t Kind = KindLin;
  Pnt A, B, C;
  // The direction of travel from A to B; with the same ends and centre, the other value means the
  // rest of the circle.
  bool Ccw = true;
  double R = 0;
};
TPiece Seg(double x1, double y1, double x2, double y2) {
  return {KindLin, {x1, y1}, {x2, y2}, {}, true, 0};
}
TPiece Arc(Pnt a, Pnt b, Pnt c, bool ccw) {
  return {KindDug, a, b, c, ccw, 0};
}
TPiece Circle(Pnt c, double r) {
  return {KindOkr, {}, {}, c, true, r};
}

Pnt OnCircle(double r, double deg) {
  return {r * std::cos(deg * Pi / 180), r * std::sin(deg * Pi / 180)};
}

double RasstPnt2(const Pnt& p, const Pnt& q) {
  return std::hypot(p.xp - q.xp, p.yp - q.yp);
}

// The tolerance applies to each axis separately and the limit itself does not count as near.
bool Near(const Pnt& p, const Pnt& q, double eps = 1e-6) {
  return std::fabs(p.xp - q.xp) < eps && std::fabs(p.yp - q.yp) < eps;
}

bool Matches(const TElement* e, const TPiece& p) {
  if (e->nom != p.Kind) return false;
  if (p.Kind == KindLin) {
    const LIN& l = static_cast<const TLin*>(e)->Tli;
    return (Near(l.pl1(), p.A) && Near(l.pl2(), p.B)) || (Near(l.pl1(), p.B) && Near(l.pl2(), p.A));
  }
  if (p.Kind == KindOkr) {
    const OKR& o = static_cast<const TOkr*>(e)->TOk;
    return Near(o.pl1(), p.C) && std::fabs(o.RO - p.R) < 1e-6;
  }
  const DUGA& d = static_cast<const TDug*>(e)->Tdu;
  // Arcs get a wider tolerance, 1e-4, than the 1e-6 used for segments and circles.
  if (!Near(d.pl3(), p.C, 1e-4)) return false;
  const bool ccw = d.ORN != 0;
  // An arc is the same when ends and direction are both reversed: counter-clockwise from (5, 0) to
  // (-5, 0) equals clockwise from (-5, 0) to (5, 0). Reversing only one of the two gives the other
  // half of the circle, which must not match.
  return (ccw == p.Ccw && Near(d.pl1(), p.A, 1e-4) && Near(d.pl2(), p.B, 1e-4)) ||
         (ccw != p.Ccw && Near(d.pl1(), p.B, 1e-4) && Near(d.pl2(), p.A, 1e-4));
}

std::string Describe(const TElement* e) {
  std::ostringstream s;
  if (e->nom == KindLin) {
    const LIN& l = static_cast<const TLin*>(e)->Tli;
    s << "line (" << l.xl1 << "," << l.yl1 << ")-(" << l.xl2 << "," << l.yl2 << ")";
  } else if (e->nom == KindOkr) {
    const OKR& o = static_cast<const TOkr*>(e)->TOk;
    s << "circle (" << o.XOC << "," << o.YOC << ") r " << o.RO;
  } else if (e->nom == KindDug) {
    const DUGA& d = static_cast<const TDug*>(e)->Tdu;
    s << (d.ORN ? "ccw" : "cw") << " arc (" << d.XD1 << "," << d.YD1 << ")->(" << d.XD2 << "," << d.YD2 << ") about ("
      << d.XDC << "," << d.YDC << ")";
  } else {
    s << "kind " << int(e->nom);
  }
  s << (e->jrk ? " highlighted" : "");
  return s.str();
}

std::string BufferText() {
  std::string out;
  const TOblBufer* b = Gpr().WydBufer;
  for (int32_t i = 0; i < b->Count(); ++i)
    out += Describe(b->Items(i)) + "\n";
  return out;
}

// The buffer holds exactly the pieces, each once and highlighted.
::testing::AssertionResult BufferHolds(const std::vector<TPiece>& pieces) {
  const TOblBufer* b = Gpr().WydBufer;
  if (b->Count() != static_cast<int32_t>(pieces.size()))
    return ::testing::AssertionFailure() << "the buffer holds " << b->Count() << " pieces:\n" << BufferText();
  // An expected piece can be used up once only, so with equal counts the match is one to one and a
  // piece that is in the buffer twice is reported.
  std::vector<bool> used(pieces.size(), false);
  for (int32_t i = 0; i < b->Count(); ++i) {
    const TElement* e = b->Items(i);
    bool found = false;
    for (size_t k = 0; k < pieces.size() && !found; ++k)
      if (!used[k] && Matches(e, pieces[k])) used[k] = found = true;
    if (!found) return ::testing::AssertionFailure() << "unexpected " << Describe(e) << " in\n" << BufferText();
    // Checked after the geometry, since a piece switched off stays in the buffer and would
    // otherwise pass for a selected one.
    if (!e->jrk) return ::testing::AssertionFailure() << Describe(e) << " is not highlighted";
  }
  return ::testing::AssertionSuccess();
}

class TKonturTest : public TCommands2DTest {
protected:
  void SetUp() override {
    TCommands2DTest::SetUp();
    RegisterCommand2D<TKonturTestCommand>(SelectCmd);
    RegisterCommand2D<TKonturTestCommand>(LengthCmd);
    TKonturTestCommand::BufferAtStep().clear();
    TKonturTestCommand::OnStep() = nullptr;
    // The line types that bound a contour. The drawing helpers here use type 1; the case with a
    // line of type 2 relies on that type not being in the set.
    SetLinstr(TKindSet{1, 6, 8, 9});
    Rec().Records.clear();
  }
  void TearDown() override {
    TKonturTestCommand::BufferAtStep().clear();
    TKonturTestCommand::OnStep() = nullptr;
    // The index switch is global and the comparison test leaves it off.
    SetSpatialIndexEnabled(true);
    TCommands2DTest::TearDown();
  }

  // Starts the command in the mode (1 point inside, 5 elements).
  TKonturTestCommand* Start(int mode, const char* cls = SelectCmd) {
    StartCommand(cls);
    auto* c = Command();
    EXPECT_NE(c, nullptr);
    // ASSERT macros cannot be used in a function that returns a value, so null is handed back and
    // the callers assert on it.
    if (!c) return nullptr;
    c->SetSubCommand(static_cast<uint8_t>(mode));
    EXPECT_EQ(CommandState2D().PickState, 3);
    return c;
  }
  // Null when no command is running or the current one is of another class. Fetch it again after
  // Esc, as a restart makes a new object.
  TKonturTestCommand* Command() { return dynamic_cast<TKonturTestCommand*>(CommandState2D().Current.get()); }
  // A click of the user at a drawing point (the pixel grid holds it exactly).
  void Pick(double x, double y) {
    // The point is checked after the move because it goes through screen pixels; one that falls
    // between pixels would come back shifted and the case would pick somewhere else.
    Move(x, y);
    ASSERT_TRUE(Near(CommandState2D().Point, {x, y})) << x << "," << y;
    Click(x, y);
  }
  void AddArc(TOblBufer* layer, Pnt a, Pnt b, Pnt c, bool ccw, uint16_t tl = 1) {
    DUGA d;
    d.ORN = ccw ? 1 : 0;
    d.SetPl1(a), d.SetPl2(b), d.SetPl3(c);
    NewDug(layer, TPColor{}, tl, 0, 0, 0, d);
  }
  // A new drawing and window for the next case of a table.
  void Fresh() {
    // The framework calls TearDown once more at the end, so this has to finish with SetUp.
    // Pointers to the former command, layer or elements are dead afterwards.
    TearDown();
    SetUp();
  }
  void DrawLadder() {
    // The crossings at x = 10 and x = 20 cut the long line into three pieces of 10 and each
    // upright into two of 5.
    AddLine(0, 0, 30, 0);
    AddLine(10, -5, 10, 5);
    AddLine(20, -5, 20, 5);
  }
  void AddRect(double x1, double y1, double x2, double y2) { NewRect(Layer(), TPColor{}, 1, {x1, y1}, {x2, y2}); }
  // The not-XOR crosses left on the screen, by their centre pixels.
  std::vector<TPixel2D> Crosses() {
    std::vector<TPixel2D> centres;
    // Only the stroke that runs +20 pixels in both X and Y is taken, so a cross gives one entry,
    // and its centre lies 10 pixels in from the start of that stroke.
    for (const auto& r : TScreenView2D(Rec(), 1000, 1000).Xor())
      if (r.Op == TRecordingCanvas2D::TOp::Line && r.Points.size() == 2 && r.Points[1].X - r.Points[0].X == 20 &&
          r.Points[1].Y - r.Points[0].Y == 20)
        centres.push_back({r.Points[0].X + 10, r.Points[0].Y + 10});
    return centres;
  }
};

// ---- point mode ----

struct TTraceCase {
  const char* Name;
  // A function and not ready elements, because it has to draw into the drawing that Fresh has just
  // made.
  std::function<void()> Draw;
  Pnt Click;
  std::vector<TPiece> Pieces;
  bool Closed;
  double Length;
};

TEST_F(TKonturTest, APointInsideTracesTheOutlineAroundIt) {
  const Pnt O{0, 0};
  // A circle B cutting a thin lens off circle A, 4 degrees either side of
  // the direction 285 degrees, and a diameter of A; the crossings P2 and P1
  // lie on A at 285 -/+ 4.05 degrees.
  const double deg = Pi / 180, half = std::acos(19.95 / 20);
  // Both circles have radius 10 and their centres are 19.95 apart, so each crossing lies
  // acos(9.975 / 10), about 4.05 degrees, to either side of the line between the centres.
  const Pnt Bc = OnCircle(19.95, 285);
  const Pnt P2{10 * std::cos(285 * deg - half), 10 * std::sin(285 * deg - half)};
  const Pnt P1{10 * std::cos(285 * deg + half), 10 * std::sin(285 * deg + half)};
  // Chord to arc on radius 10: the angle is 2 * asin(chord / 20), here about 8.1 degrees, which
  // gives a length of about 1.41.
  const double lensArc = 2 * std::asin(RasstPnt2(P1, P2) / 20) * 10;
  // The diameter plus arcs of 10.95, 8.1 and 160.95 degrees. They add up to 180 degrees, the same
  // length as plain half of A, so only the comparison of pieces tells that the lens was left out.
  const double lensOutline = 20 + 10 * (285 * deg - half - 270 * deg) + lensArc + 10 * (450 * deg - 285 * deg - half);
  const std::vector<TTraceCase> cases = {
      {"two overlapping rectangles: the overlap, cut at the crossings",
       [this] {
         // The rectangles share x from 10 to 20 and y from 5 to 10, so the outline is 2 * (10 + 5)
         // = 30 long and none of its four sides is a whole drawn line.
         AddRect(0, 0, 20, 10);
         AddRect(10, 5, 30, 15);
       },
       {15, 7},
       {Seg(10, 5, 20, 5), Seg(20, 5, 20, 10), Seg(20, 10, 10, 10), Seg(10, 10, 10, 5)},
       true,
       30},
      {"a thin lens cut off the circle is left out: its arc on B, not on A",
       [this, Bc] {
         AddCircle(0, 0, 10);
         AddCircle(Bc.xp, Bc.yp, 10);
         AddLine(0, -15, 0, 15);
       },
       {3, 5},
       {Seg(0, 10, 0, -10), Arc({0, -10}, P2, O, true), Arc(P1, P2, Bc, true), Arc(P1, {0, 10}, O, true)},
       true,
       lensOutline},
      {"one rectangle",
       [this] { AddRect(0, 0, 20, 10); },
       {4, 3},
       {Seg(0, 0, 20, 0), Seg(20, 0, 20, 10), Seg(20, 10, 0, 10), Seg(0, 10, 0, 0)},
       true,
       60},
      {"a circle and a diameter, above: the upper half counter-clockwise",
       [this] {
         // The line sticks out 5 beyond the circle at both ends; only the diameter of 10 between
         // the crossings belongs to the outline.
         AddCircle(0, 0, 5);
         AddLine(-10, 0, 10, 0);
       },
       {0, 2},
       {Seg(-5, 0, 5, 0), Arc({5, 0}, {-5, 0}, O, true)},
       true,
       10 + 5 * Pi},
      {"the same, below: the lower half",
       [this] {
         AddCircle(0, 0, 5);
         AddLine(-10, 0, 10, 0);
       },
       {0, -2},
       {Seg(-5, 0, 5, 0), Arc({-5, 0}, {5, 0}, O, true)},
       true,
       10 + 5 * Pi},
      {"the same, found on the circle",
       [this] {
         // The click is 0.5 from the circle and 4.5 from the line, so the search begins on the
         // circle; the outline has to be the same as when it begins on the line.
         AddCircle(0, 0, 5);
         AddLine(-10, 0, 10, 0);
       },
       {0, 4.5},
       {Seg(-5, 0, 5, 0), Arc({5, 0}, {-5, 0}, O, true)},
       true,
       10 + 5 * Pi},
      {"a circle alone", [this] { AddCircle(0, 0, 5); }, {1, 1}, {Circle(O, 5)}, true, 10 * Pi},
      {"a circle touched from outside at two points goes round on its own arcs",
       [this] {
         // The touching lines split the circle at (5, 0) and (0, 5) but lead outwards, so the
         // trace has to stay on the circle: a quarter and three quarters, together 10 * Pi.
         AddCircle(0, 0, 5);
         AddLine(5, 0, 10, 0);
         AddLine(0, 5, 0, 10);
       },
       {-4, 0},
       {Arc({0, 5}, {5, 0}, O, true), Arc({5, 0}, {0, 5}, O, true)},
       true,
       10 * Pi},
      {"a half circle and its chord, found on the arc",
       [this] {
         AddArc(Layer(), {5, 0}, {-5, 0}, {0, 0}, true);
         AddLine(-5, 0, 5, 0);
       },
       {0, 4},
       {Seg(-5, 0, 5, 0), Arc({5, 0}, {-5, 0}, O, true)},
       true,
       10 + 5 * Pi},
      {"the same, found on the chord",
       [this] {
         AddArc(Layer(), {5, 0}, {-5, 0}, {0, 0}, true);
         AddLine(-5, 0, 5, 0);
       },
       {0, 1},
       {Seg(-5, 0, 5, 0), Arc({5, 0}, {-5, 0}, O, true)},
       true,
       10 + 5 * Pi},
      {"a side made of two segments in line",
       [this] {
         // Pieces in line are not joined: the bottom side stays two segments of 10, and the
         // outline has five pieces.
         AddLine(0, 0, 10, 0);
         AddLine(10, 0, 20, 0);
         AddLine(20, 0, 20, 10);
         AddLine(20, 10, 0, 10);
         AddLine(0, 10, 0, 0);
       },
       {5, 2},
       {Seg(0, 0, 10, 0), Seg(10, 0, 20, 0), Seg(20, 0, 20, 10), Seg(20, 10, 0, 10), Seg(0, 10, 0, 0)},
       true,
       60},
      {"a circle made of two arcs that follow each other",
       [this] {
         AddArc(Layer(), {5, 0}, {-5, 0}, {0, 0}, true);
         AddArc(Layer(), {-5, 0}, {5, 0}, {0, 0}, true);
       },
       {0, 1},
       {Arc({5, 0}, {-5, 0}, O, true), Arc({-5, 0}, {5, 0}, O, true)},
       true,
       10 * Pi},
      {"the same with the lower arc drawn the other way round",
       [this] {
         // Clockwise from (5, 0) to (-5, 0) is the lower half, so the two arcs make a full circle
         // although both start at the same point. The trace has to go through this one against its
         // drawn direction.
         AddArc(Layer(), {5, 0}, {-5, 0}, {0, 0}, true);
         AddArc(Layer(), {5, 0}, {-5, 0}, {0, 0}, false);
       },
       {0, 1},
       {Arc({5, 0}, {-5, 0}, O, true), Arc({-5, 0}, {5, 0}, O, true)},
       true,
       10 * Pi},
  };
  for (const TTraceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Draw must come after Fresh and before Start: Fresh replaces the drawing, and the pick needs
    // the elements in place.
    Fresh();
    c.Draw();
    TKonturTestCommand* cmd = Start(1);
    ASSERT_NE(cmd, nullptr);
    Pick(c.Click.xp, c.Click.yp);
    EXPECT_TRUE(BufferHolds(c.Pieces));
    EXPECT_EQ(cmd->Zamknut, c.Closed);
    EXPECT_NEAR(cmd->Dlkontur, c.Length, 1e-6);
    // Crosses mark open ends, so a closed outline leaves none.
    EXPECT_TRUE(Crosses().empty());
  }
}

TEST_F(TKonturTest, ATangentTieIsDecidedByTheChordOfTheArcOverItsOwnSweep) {
  // The arc from -30 to 30 degrees (through the zero direction) ends at P,
  // where a line touches it and a short spur leaves 4 degrees inside the
  // tangent. The tie of the tangent line with the arc is decided by the
  // arc's chord: taken over the arc's 60 degrees it puts the spur to the
  // left of the arc (the way a click inside turns); taken over the 300
  // degrees between the end angles it would turn onto the tangent line.
  const Pnt O{0, 0}, P = OnCircle(10, 30), S = OnCircle(10, -30);
  // The tangent at P runs along 120 and 300 degrees; a spur at 296 degrees is therefore 4 degrees
  // off it.
  const Pnt u = OnCircle(1, 120), k = OnCircle(1, 296);
  AddArc(Layer(), S, P, O, true);
  AddLine(P.xp - 10 * u.xp, P.yp - 10 * u.yp, P.xp + 10 * u.xp, P.yp + 10 * u.yp);
  const Pnt spurEnd = P + k;
  AddLine(P.xp, P.yp, spurEnd.xp, spurEnd.yp);
  TKonturTestCommand* cmd = Start(1);
  ASSERT_NE(cmd, nullptr);
  // This point is about 1.12 inside the arc and about 3.17 from the tangent line, so the trace
  // starts on the arc.
  Pick(8.75, -1.5);
  EXPECT_TRUE(BufferHolds({Arc(S, P, O, true), Seg(P.xp, P.yp, spurEnd.xp, spurEnd.yp)}));
  // The spur ends free, so the contour stays open: an arc of 60 degrees on radius 10, that is 10 *
  // Pi / 3, plus the spur's length of 1.
  EXPECT_FALSE(cmd->Zamknut);
  EXPECT_NEAR(cmd->Dlkontur, 10 * Pi / 3 + 1, 1e-9);
}

TEST_F(TKonturTest, AnOpenEndIsMarkedAndNeverCutByWhatIsNoContourElement) {
  // Each added line crosses at (5, 0). If it counted, the pick at (8, 2) would give the piece from
  // (5, 0) to (10, 0) and a length of 5 instead of 10.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"the line alone", [] {}},
      {"a hidden crossing line",
       [this] {
         AddLine(5, -5, 5, 5);
         Layer()->Last()->TmpNotWidim = true;
       }},
      {"a crossing line in the drawing frame",
       [this] {
         NewBlock(Layer(), "$$$Ramka", false);
         TOblBufer* frame = Gpr().TekStructur;
         NewLin(frame, TPColor{}, 1, 0, 0, 0, LIN{5, -5, 5, 5});
         // The block's content is closed again, so that drawing after this does not go into the
         // frame.
         Gpr().TekStructur = nullptr;
       }},
      {"a crossing line of a type outside the boundary set",
       [this] {
         NewLin(Layer(), TPColor{}, 2, 0, 0, 0, LIN{5, -5, 5, 5});
       }},
      {"a crossing line in a layer that is not accessible",
       [] {
         TOblBufer* closed = Gpr().TekWid->AddS(2, "", false);
         NewLin(closed, TPColor{}, 1, 0, 0, 0, LIN{5, -5, 5, 5});
       }},
  };
  for (const auto& [name, extra] : cases) {
    SCOPED_TRACE(name);
    Fresh();
    AddLine(0, 0, 10, 0);
    extra();
    TKonturTestCommand* cmd = Start(1);
    ASSERT_NE(cmd, nullptr);
    Pick(8, 2);
    EXPECT_TRUE(BufferHolds({Seg(0, 0, 10, 0)}));
    EXPECT_FALSE(cmd->Zamknut);
    EXPECT_NEAR(cmd->Dlkontur, 10, 1e-9);
    // The trace ends at the line's end farther from the click, and the one cross has to stand
    // there.
    const TPixel2D far = Pixel(0, 0);
    ASSERT_EQ(Crosses().size(), 1u);
    EXPECT_EQ(Crosses()[0].X, far.X);
    EXPECT_EQ(Crosses()[0].Y, far.Y);
  }
}

TEST_F(TKonturTest, APointOnAnElementIsRefusedAndAnEmptyViewGivesNothing) {
  AddRect(0, 0, 20, 10);
  TKonturTestCommand* cmd = Start(1);
  ASSERT_NE(cmd, nullptr);
  Pick(4, 3);
  ASSERT_EQ(Gpr().WydBufer->Count(), 4);
  Host.Statuses.clear();
  // Exactly on the right side of the rectangle, where inside and outside cannot be told apart. The
  // refusal must leave the buffer, the flag and the length of the pick before as they were.
  Pick(20, 5);
  EXPECT_EQ(Host.Status, TranslateStr(KonturNotInAreaMessage));
  EXPECT_EQ(Host.StatusKind, imkError);
  EXPECT_EQ(Gpr().WydBufer->Count(), 4);
  EXPECT_TRUE(cmd->Zamknut);
  EXPECT_NEAR(cmd->Dlkontur, 60, 1e-9);

  TearDown();
  SetUp();
  cmd = Start(1);
  ASSERT_NE(cmd, nullptr);
  // Set by hand so that the check below shows the miss itself resetting the flag, and not just a
  // start value.
  cmd->Zamknut = true;
  Host.Statuses.clear();
  Pick(4, 3);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  EXPECT_FALSE(cmd->Zamknut);
  EXPECT_EQ(cmd->Dlkontur, 0);
  // Finding nothing in an empty view is a normal outcome: no status of the error kind may appear.
  for (const auto& [text, kind] : Host.Statuses)
    EXPECT_NE(kind, imkError) << text;
}

// ---- element mode ----

class TKonturElementTest : public TKonturTest {};

TEST_F(TKonturElementTest, AnElementGivesItsPieceBetweenTheNearestCrossingsAndASecondPickSwitchesItOff) {
  DrawLadder();
  TKonturTestCommand* cmd = Start(5);
  ASSERT_NE(cmd, nullptr);
  Pick(15, 1);
  EXPECT_TRUE(BufferHolds({Seg(10, 0, 20, 0)}));
  EXPECT_NEAR(cmd->Dlkontur, 10, 1e-9);
  EXPECT_TRUE(cmd->ButtonOk != nullptr);

  // A pick from the other side of the line finds the same piece. It stays in the buffer with its
  // highlight off, and the length counts highlighted pieces only, so it falls to 0.
  Pick(14, -1);
  ASSERT_EQ(Gpr().WydBufer->Count(), 1);
  EXPECT_FALSE(Gpr().WydBufer->Items(0)->jrk);
  EXPECT_EQ(cmd->Dlkontur, 0);

  // Finishing keeps only what is highlighted.
  dynamic_cast<TTestDynButton*>(cmd->ButtonOk)->Click();
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  // The unlit piece was removed before the step ran, so the step saw an empty buffer, once.
  EXPECT_EQ(TKonturTestCommand::BufferAtStep(), std::vector<int32_t>{0});
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
}

TEST_F(TKonturElementTest, FinishingKeepsTheHighlightedPiecesAndCancellingDropsThemAll) {
  DrawLadder();
  TKonturTestCommand* cmd = Start(5);
  ASSERT_NE(cmd, nullptr);
  Pick(15, 1);  // (10,0)-(20,0)
  Pick(25, 1);  // (20,0)-(30,0)
  Pick(5, 1);   // (0,0)-(10,0)
  Pick(10, 3);  // (10,0)-(10,5)
  Pick(26, -1); // (20,0)-(30,0) off again
  // 10 + 10 + 10 + 5 = 35, less the 10 switched off again. The buffer still holds four pieces,
  // because unlit ones go only when the command finishes.
  EXPECT_NEAR(cmd->Dlkontur, 25, 1e-9);
  ASSERT_EQ(Gpr().WydBufer->Count(), 4);
  // The command's own step, after the pick has finished, sees what stays.
  TKonturTestCommand::OnStep() = [] {
    EXPECT_TRUE(BufferHolds({Seg(10, 0, 20, 0), Seg(0, 0, 10, 0), Seg(10, 0, 10, 5)}));
  };
  dynamic_cast<TTestDynButton*>(cmd->ButtonOk)->Click();
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  EXPECT_EQ(TKonturTestCommand::BufferAtStep(), std::vector<int32_t>{3});

  TKonturTestCommand::OnStep() = nullptr;
  UnhighlightAll();
  ClearSelectionBuffer();
  cmd = Start(5);
  ASSERT_NE(cmd, nullptr);
  Pick(15, 1);
  Pick(10, -3);
  ASSERT_EQ(Gpr().WydBufer->Count(), 2);
  EXPECT_NEAR(cmd->Dlkontur, 15, 1e-9);
  // Esc after a pick starts the command again, on an empty buffer.
  Key(VK_ESCAPE2D);
  // Esc has replaced the command, so cmd must not be used any more and the new object is fetched.
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Command()->Dlkontur, 0);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  // Cancelling must not leave a highlight on the drawing's own elements either.
  for (int32_t i = 1; i < Gpr().TekWid->Count(); ++i)
    for (int32_t k = 0; k < Gpr().TekWid->Items(i)->Count(); ++k)
      EXPECT_FALSE(Gpr().TekWid->Items(i)->Items(k)->jrk);
}

TEST_F(TKonturElementTest, CirclesAndArcsAreCutToTheirPieceAroundThePick) {
  struct TCase {
    const char* Name;
    std::function<void()> Draw;
    Pnt Click;
    TPiece Piece;
    double Length;
  };
  const Pnt O{0, 0};
  const std::vector<TCase> cases = {
      {"a circle crossed twice",
       [this] {
         // Crossed at (5, 0) and (-5, 0); the pick above the circle selects the upper half.
         AddCircle(0, 0, 5);
         AddLine(-10, 0, 10, 0);
       },
       {0, 6},
       Arc({5, 0}, {-5, 0}, O, true),
       5 * Pi},
      {"a circle crossed once stays whole",
       [this] {
         // A single crossing cannot bound a piece of a circle, since both ways round lead back to
         // it, so the circle stays whole.
         AddCircle(0, 0, 5);
         AddLine(5, 0, 10, 0);
       },
       {0, 6},
       Circle(O, 5),
       10 * Pi},
      {"an arc between two crossings",
       [this] {
         // At x = 3 and x = -3 the arc of radius 5 has y = 4, so the piece runs from (3, 4) to
         // (-3, 4), about 6.44 long.
         AddArc(Layer(), {5, 0}, {-5, 0}, {0, 0}, true);
         AddLine(3, 0, 3, 10);
         AddLine(-3, 0, -3, 10);
       },
       {0, 6},
       Arc({3, 4}, {-3, 4}, O, true),
       5 * (std::atan2(4, -3) - std::atan2(4, 3))},
      {"an arc picked beyond its end",
       [this] {
         // The pick lies past the end at (-5, 0), so the piece keeps that end and is cut only at
         // (3, 4).
         AddArc(Layer(), {5, 0}, {-5, 0}, {0, 0}, true);
         AddLine(3, 0, 3, 10);
       },
       {-7, -1},
       Arc({3, 4}, {-5, 0}, O, true),
       5 * (Pi - std::atan2(4, 3))},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Fresh();
    c.Draw();
    TKonturTestCommand* cmd = Start(5);
    ASSERT_NE(cmd, nullptr);
    Pick(c.Click.xp, c.Click.yp);
    EXPECT_TRUE(BufferHolds({c.Piece}));
    EXPECT_NEAR(cmd->Dlkontur, c.Length, 1e-6);
  }
}

TEST_F(TKonturElementTest, ASplineGivesAllItsSegments) {
  const double xs[] = {0, 10, 20, 30}, ys[] = {0, 5, 0, 5};
  TSplain* s = NewSplain(Layer(), TPColor{}, 1, 1, 4, xs, ys);
  ASSERT_NE(s, nullptr);
  // The spline's segments are put into its structure by hand; they are what the search is expected
  // to give back in place of the spline.
  for (int i = 0; i < 3; ++i)
    NewLin(s->Structur.get(), TPColor{}, 1, 0, 0, 0, LIN{xs[i], ys[i], xs[i + 1], ys[i + 1]});
  Gpr().TekStructur = nullptr;
  for (const char* cls : {SelectCmd, LengthCmd}) {
    SCOPED_TRACE(cls);
    UnhighlightAll();
    ClearSelectionBuffer();
    TKonturTestCommand* cmd = Start(5, cls);
    ASSERT_NE(cmd, nullptr);
    // The point is above the joint of two segments, but the whole spline comes in as three lines,
    // 3 * hypot(10, 5) or about 33.54 long.
    Pick(20, 1);
    EXPECT_TRUE(BufferHolds({Seg(0, 0, 10, 5), Seg(10, 5, 20, 0), Seg(20, 0, 30, 5)}));
    const double length = 3 * std::hypot(10, 5);
    EXPECT_NEAR(cmd->Dlkontur, length, 1e-9);
    if (std::string(cls) == LengthCmd) {
      EXPECT_NEAR(cmd->Length, length, 1e-9);
    }
    Key(VK_ESCAPE2D);
  }
}

TEST_F(TKonturElementTest, ATextNearerThanAnyLineIsTakenOnlyForTheContourSelection) {
  AddLine(0, 0, 30, 0);
  NewTextEl(Layer(), TPColor{}, 90, 0, 3.5, 1, 0, 0, {0, 10}, "Деталь");
  UnhighlightAll();
  ClearSelectionBuffer();
  TKonturTestCommand* cmd = Start(5, SelectCmd);
  ASSERT_NE(cmd, nullptr);
  // The text starts about 1.4 from this point while the line is 9 away. The selection takes the
  // text, which adds no length; the length command below passes it over for the line.
  Pick(1, 9);
  ASSERT_EQ(Gpr().WydBufer->Count(), 1);
  EXPECT_EQ(Gpr().WydBufer->Items(0)->nom, KindText);
  EXPECT_EQ(static_cast<TText*>(Gpr().WydBufer->Items(0))->Tte.txt, "Деталь");
  EXPECT_TRUE(Gpr().WydBufer->Items(0)->jrk);
  EXPECT_EQ(cmd->Dlkontur, 0);
  Pick(1, 9); // the same text again: its highlight goes off
  ASSERT_EQ(Gpr().WydBufer->Count(), 1);
  EXPECT_FALSE(Gpr().WydBufer->Items(0)->jrk);
  Key(VK_ESCAPE2D);

  cmd = Start(5, LengthCmd);
  ASSERT_NE(cmd, nullptr);
  Pick(1, 9);
  EXPECT_TRUE(BufferHolds({Seg(0, 0, 30, 0)}));
  EXPECT_NEAR(cmd->Length, 30, 1e-9);
}

TEST_F(TKonturElementTest, AnEmptyCurrentLayerStillCutsTheDrawingOfTheOthers) {
  DrawLadder();
  Gpr().TekWid->AddActiveLayer(2, "");
  ASSERT_EQ(Gpr().TekSloy, 2);
  // The current layer has to be empty here, so the line and both its crossings can come only from
  // the other layer.
  ASSERT_EQ(Gpr().TablSloev[2]->Count(), 0);
  TKonturTestCommand* cmd = Start(5);
  ASSERT_NE(cmd, nullptr);
  Pick(15, 1);
  EXPECT_TRUE(BufferHolds({Seg(10, 0, 20, 0)}));
}

TEST_F(TKonturElementTest, AnEqualPieceSwitchesTheHighlightOfTheOneInTheBuffer) {
  auto line = [](double x1, double y1, double x2, double y2) {
    Primitiv p;
    p.npr = KindLin;
    p.tl = 1;
    p.L = LIN{x1, y1, x2, y2};
    // The middle of the segment, a point on the element as a pick would leave it.
    p.pl = {(x1 + x2) / 2, (y1 + y2) / 2};
    return p;
  };
  auto circle = [](double r) {
    Primitiv p;
    p.npr = KindOkr;
    p.tl = 1;
    p.O = OKR{0, 0, r};
    p.pl = {0, r};
    return p;
  };
  auto arc = [](Pnt a, Pnt b, bool ccw) {
    Primitiv p;
    p.npr = KindDug;
    p.tl = 1;
    p.D.ORN = ccw ? 1 : 0;
    p.D.SetPl1(a), p.D.SetPl2(b), p.D.SetPl3({0, 0});
    // The top or bottom point that the arc really passes: counter-clockwise from the right or
    // clockwise from the left goes over the top, the other two go below.
    p.pl = {0, ccw == (a.xp > 0) ? 5.0 : -5.0};
    return p;
  };
  struct TCase {
    const char* Name;
    Primitiv First, Second;
    bool Same;
  };
  // The two radii bracket the tolerance: a difference of 0.0005 is the same circle, 0.002 is
  // another one.
  const std::vector<TCase> cases = {
      {"a segment the other way round", line(0, 0, 10, 0), line(10, 0, 0, 0), true},
      {"a segment sharing one end", line(0, 0, 10, 0), line(0, 0, 9, 0), false},
      {"a circle of a radius within the tolerance", circle(5), circle(5.0005), true},
      {"a circle of a radius beyond it", circle(5), circle(5.002), false},
      {"an arc the other way round", arc({5, 0}, {-5, 0}, true), arc({-5, 0}, {5, 0}, false), true},
      {"the other half of the circle", arc({5, 0}, {-5, 0}, true), arc({-5, 0}, {5, 0}, true), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ClearSelectionBuffer();
    AddKonturPiece(c.First);
    ASSERT_EQ(Gpr().WydBufer->Count(), 1);
    ASSERT_TRUE(Gpr().WydBufer->Items(0)->jrk);
    AddKonturPiece(c.Second);
    // An equal piece is not added but turns off the first one's highlight; a different one comes
    // in beside it and leaves the first lit.
    EXPECT_EQ(Gpr().WydBufer->Count(), c.Same ? 1 : 2);
    EXPECT_EQ(Gpr().WydBufer->Items(0)->jrk, !c.Same);
  }
  // With drawing suppressed by the caller the piece comes in unlit.
  ClearSelectionBuffer();
  {
    // The guard puts the flag back at the end of the block, so the checks below run with drawing
    // allowed again.
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    AddKonturPiece(line(0, 0, 10, 0));
  }
  ASSERT_EQ(Gpr().WydBufer->Count(), 1);
  EXPECT_FALSE(Gpr().WydBufer->Items(0)->jrk);
  // With true only highlighted elements are measured, so an unlit segment of 10 counts as 0.
  EXPECT_EQ(GetElementsLength(Gpr().WydBufer, true), 0);
}

TEST_F(TKonturElementTest, AStepWithoutTheDrawFlagDrawsTheBufferAgain) {
  DrawLadder();
  ASSERT_NE(Start(5), nullptr);
  Pick(15, 1);
  // Cleared so that whatever is recorded next can come only from the step with draw 0; it must
  // leave the buffer and the waiting pick unchanged.
  Rec().Records.clear();
  ProcessCommandStep(0);
  EXPECT_FALSE(Rec().Records.empty());
  EXPECT_EQ(Gpr().WydBufer->Count(), 1);
  EXPECT_EQ(CommandState2D().PickState, 3);
}

// ---- the cut itself ----

class TKonturCutTest : public TKonturTest {};

// Builds the input of the cut by hand; pl is the point on the arc that the piece has to be cut
// around.
Primitiv ArcRecord(const Pnt& a, const Pnt& b, const Pnt& c, bool ccw, const Pnt& pl) {
  Primitiv p;
  p.npr = KindDug;
  p.D.ORN = ccw ? 1 : 0;
  p.D.SetPl1(a), p.D.SetPl2(b), p.D.SetPl3(c);
  p.pl = pl;
  return p;
}

TEST_F(TKonturCutTest, NearTheArcsStartEveryCrossingCountsOnTheEndSide) {
  // An arc of radius 5 from (5, 0) and a radial segment crossing it at 3
  // degrees, behind pl. With pl 1 unit or more from the start in y the
  // crossing becomes the start; nearer, it counts on the end side, where it
  // lies farther than the end.
  AddArc(Layer(), {5, 0}, {-5, 0}, {0, 0}, true);
  NewLin(Layer(), TPColor{}, 1, 0, 0, 0, LIN::Of(OnCircle(4, 3), OnCircle(6, 3)));
  // The point of the right half of the circle at height y, which sets the distance from the start
  // in y exactly.
  auto at = [](double y) { return Pnt{std::sqrt(25 - y * y), y}; };
  struct TCase {
    Pnt Pl;
    Pnt Start;
  };
  // The heights of pl are about 1.29, 1, 0.999 and 0.87. The first two reach 1, so the piece
  // begins at the crossing; the last two do not, and the start stays at (5, 0).
  for (const TCase& c : {TCase{OnCircle(5, 15), OnCircle(5, 3)}, TCase{at(1), OnCircle(5, 3)}, TCase{at(0.999), {5, 0}},
                         TCase{OnCircle(5, 10), {5, 0}}}) {
    SCOPED_TRACE(c.Pl.yp);
    Primitiv p = ArcRecord({5, 0}, {-5, 0}, {0, 0}, true, c.Pl);
    FindKonturPiece(p);
    EXPECT_TRUE(Near(p.D.pl1(), c.Start, 1e-9)) << p.D.XD1 << "," << p.D.YD1;
    EXPECT_TRUE(Near(p.D.pl2(), {-5, 0}));
  }
}

TEST_F(TKonturCutTest, ALineNearTheZeroDirectionIsCutOnTheRightSides) {
  // Directions are compared in whole degrees. A line whose reference
  // direction (end to start) lies a hair beyond 359.5 degrees rounds to
  // 360, that is 0, while the direction from pl to a crossing on the start
  // side, a hair before it, rounds to 359: the two are one degree apart,
  // not 359. pl lies off the line by h, tilting the direction to the
  // crossing by about 2e-7 degrees.
  struct TCase {
    double Deg;
    double H;
  };
  // From pl at 1 to the crossing at 10 is a run of 9, so an offset of tan(2e-7 degrees) * 9 turns
  // the direction by 2e-7 degrees.
  const double h = std::tan(2e-7 * Pi / 180) * 9;
  // First case: the reference is 359.5 + 1e-7, and the direction to the crossing 359.5 - 1e-7, so
  // they round to 0 and 359. The second case mirrors this, and the last two are plain directions
  // for comparison.
  for (const TCase& c : {TCase{359.5 + 1e-7, h}, TCase{359.5 - 1e-7, -h}, TCase{0, 0}, TCase{90, 0}}) {
    SCOPED_TRACE(c.Deg);
    Fresh();
    const double a = c.Deg * Pi / 180;
    const Pnt dir{std::cos(a), std::sin(a)}, nrm{-std::sin(a), std::cos(a)};
    // The start lies on the positive side, so the direction from end to start is dir itself and
    // the crossing at +10 has to become the new start.
    const Pnt p1 = dir * 20, p2 = dir * -20;
    AddLine(p1.xp, p1.yp, p2.xp, p2.yp);
    for (double t : {10.0, -10.0}) {
      const Pnt q1 = dir * t + nrm * 5, q2 = dir * t - nrm * 5;
      AddLine(q1.xp, q1.yp, q2.xp, q2.yp);
    }
    Primitiv p;
    p.npr = KindLin;
    p.L = LIN::Of(p1, p2);
    p.pl = dir * 1 + nrm * c.H;
    FindKonturPiece(p);
    EXPECT_TRUE(Near(p.L.pl1(), dir * 10, 1e-6)) << p.L.xl1 << "," << p.L.yl1;
    EXPECT_TRUE(Near(p.L.pl2(), dir * -10, 1e-6)) << p.L.xl2 << "," << p.L.yl2;
  }
}

TEST_F(TKonturCutTest, WithoutADocumentNothingIsCutOrTraced) {
  DrawLadder();
  Primitiv p;
  p.npr = KindLin;
  p.L = LIN{0, 0, 30, 0};
  p.pl = {15, 0};
  {
    // Only the current document is taken away, and the guard restores it. The record has to stay
    // as it is, the buffer empty, and closed has to be turned from true to false.
    TGprGuard<TOblOkn*> none(Gpr().TekOkn, nullptr);
    FindKonturPiece(p);
    bool closed = true;
    TraceKontur(4, p, {15, 1}, closed);
    EXPECT_FALSE(closed);
  }
  EXPECT_TRUE(Near(p.L.pl1(), {0, 0}) && Near(p.L.pl2(), {30, 0}));
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  // The same record is cut at once when the document is back, so its absence was the only reason
  // that nothing happened before.
  FindKonturPiece(p);
  EXPECT_TRUE(Near(p.L.pl1(), {10, 0}) && Near(p.L.pl2(), {20, 0}));
}

// ---- the spatial index ----

// A sheet of crossing lines, arcs and circles in one layer (large enough
// for its spatial index), and the same picks with the index and without.
class TKonturIndexTest : public TKonturTest {
protected:
  void DrawSheet() {
    // A fixed seed makes the sheet repeatable; both runs of picks work on the same elements
    // anyway.
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> jitter(-2, 2), at(0, 100), radius(3, 15), angle(0, 2 * Pi);
    // Twelve nearly level and twelve nearly upright lines, about 9 apart and slightly tilted, make
    // cells that can be traced as closed contours.
    for (int i = 0; i < 12; ++i) {
      const double c = 9 * i + jitter(rng);
      AddLine(-5, c + jitter(rng), 105, c + jitter(rng));
      AddLine(c + jitter(rng), -5, c + jitter(rng), 105);
    }
    for (int i = 0; i < 50; ++i) {
      const Pnt c{at(rng), at(rng)};
      // The ends are computed from one centre and radius, so they lie on the arc's circle;
      // directions alternate to cover both.
      const double r = radius(rng), a1 = angle(rng), a2 = angle(rng);
      AddArc(Layer(), c + Pnt{r * std::cos(a1), r * std::sin(a1)}, c + Pnt{r * std::cos(a2), r * std::sin(a2)}, c,
             i % 2 == 0);
    }
    for (int i = 0; i < 10; ++i)
      AddCircle(at(rng), at(rng), radius(rng));
    for (int i = 0; i < 10; ++i)
      NewTextEl(Layer(), TPColor{}, 90, 0, 3.5, 1, 0, 0, {at(rng), at(rng)}, "Полка");
  }

  // The answer of each pick: the buffer's pieces exactly, the flags and the
  // length.
  std::vector<std::string> RunPicks() {
    // Seeded anew in each call, so the run with the index and the run without it get the same 1000
    // points.
    std::mt19937 rng(777);
    std::uniform_real_distribution<double> at(-3, 103);
    std::vector<std::string> answers;
    for (int i = 0; i < 1000; ++i) {
      // Of the 1000 picks, 666 trace from a point and 334 take an element, 167 of those as the
      // length command, which passes over texts.
      TPlainKonturCommand cmd(i % 3 == 0 ? 5 : 1, i % 6 == 0);
      TCommandState2D& st = CommandState2D();
      // The state is filled directly, without the window, so points are not tied to the pixel
      // grid; Click has to be set for the pick to act.
      st.Point = {at(rng), at(rng)};
      st.Click = true;
      KonturPickProc(cmd, 1);
      std::ostringstream s;
      // Seventeen digits identify a double uniquely, so equal text means equal values and not just
      // near ones.
      s.precision(17);
      s << cmd.Zamknut << " " << cmd.Dlkontur << " " << cmd.Length << "\n";
      const TOblBufer* b = Gpr().WydBufer;
      for (int32_t k = 0; k < b->Count(); ++k) {
        const TElement* e = b->Items(k);
        Primitiv g;
        e->DaiGeom(g);
        s << int(e->nom) << " " << e->jrk << " " << g.L.xl1 << " " << g.L.yl1 << " " << g.L.xl2 << " " << g.L.yl2 << " "
          << g.D.XD1 << " " << g.D.YD1 << " " << g.D.XD2 << " " << g.D.YD2 << " " << g.D.XDC << " " << g.D.YDC << " "
          << int(g.D.ORN) << " " << g.O.RO << "\n";
      }
      answers.push_back(s.str());
      // Highlights and buffer are cleared after each pick; otherwise a pick in element mode would
      // switch off pieces of an earlier one and the answers would depend on each other.
      UnhighlightBuffer(Gpr().WydBufer);
      ClearSelectionBuffer();
      Rec().Records.clear();
    }
    CommandState2D().Click = false;
    return answers;
  }
};

TEST_F(TKonturIndexTest, TheLayerIndexGivesTheAnswersOfThePlainScan) {
  DrawSheet();
  // Below this count the layer would have no index and both runs would be the same plain scan.
  ASSERT_GE(Layer()->Count(), IndexMinCount);
  SetSpatialIndexEnabled(true);
  const std::vector<std::string> indexed = RunPicks();
  // Shows that the first run had an index to work with, without which the comparison would prove
  // nothing.
  ASSERT_NE(Layer()->SpatialIndex(), nullptr);
  SetSpatialIndexEnabled(false);
  const std::vector<std::string> plain = RunPicks();
  ASSERT_EQ(indexed.size(), plain.size());
  int closed = 0, pieces = 0, texts = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    // Compared pick by pick and stopped at the first difference, so the message names the pick to
    // look into.
    ASSERT_EQ(indexed[i], plain[i]) << "pick " << i;
    // An answer opens with the closed flag, printed as 1 or 0.
    closed += plain[i][0] == '1';
    // One line per piece after the heading line, so the heading is taken off the count.
    pieces += static_cast<int>(std::count(plain[i].begin(), plain[i].end(), '\n')) - 1;
    // A piece's line starts with its kind, so a 5 right after a line break is a text; the heading
    // cannot match, as no break precedes it.
    texts += plain[i].find("\n5 ") != std::string::npos;
  }
  // The sheet gives closed contours, many pieces and some texts, not only
  // misses.
  EXPECT_GT(closed, 300);
  EXPECT_GT(pieces, 2000);
  EXPECT_GT(texts, 0);
}

} // namespace

} // namespace orv::test
