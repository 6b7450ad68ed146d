// The special signs of leaders, shelves and frames. Where a builder
// measures a text itself, the expected places take the width from
// SignTextWidth.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "DimensionsTestSupport.h"
#include "dimensions/SpecznakLeaders.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Structures.h"

namespace orv::test {
namespace {

constexpr double Pi = std::numbers::pi;
// Turns degrees into radians, the unit of the angles passed and checked here: 45 * Deg is a leader
// at 45 degrees.
constexpr double Deg = Pi / 180;

// Returns what SignTextWidth writes into its second argument, so a width can stand inside an
// expected coordinate. The tests then fix the layout around a text and not the exact width of its
// glyphs.
double Width(const std::string& text) {
  double w = 0;
  SignTextWidth(text, w);
  return w;
}

// Starts inverted, with the minimum above the maximum, so that the first point taken in sets all
// four sides. With no lines it stays inverted and matches no expected frame.
struct TBox {
  double x1 = 1e30, y1 = 1e30, x2 = -1e30, y2 = -1e30;
};

class SpecznakLeadersTest : public TDimensionsTest {
protected:
  // The base set-up runs first, so the window limits, paint box and colour written here are the
  // ones the test sees.
  void SetUp() override {
    TDimensionsTest::SetUp();
    TGprDat& g = Gpr();
    g.GranOkna1 = {-1000, -1000};
    g.GranOkna2 = {1000, 1000};
    FOldBox = g.TekPaintBox;
    g.TekPaintBox = &Box;
    // A distinctive colour in entry 2 lets ExpectThin tell that a builder took its colour from
    // this entry.
    g.TablColor[2] = Thin;
  }
  // Box is a member of the fixture, so the global pointer to it has to be put back before the
  // fixture is destroyed.
  void TearDown() override {
    Gpr().TekPaintBox = FOldBox;
    TDimensionsTest::TearDown();
  }
  // Counts the rubber band lines over everything recorded so far. A second preview adds to the
  // first, so a test that wants a count of its own clears Canvas.Records before building.
  size_t XorLines() const {
    size_t n = 0;
    for (const auto& r : Canvas.Of(TRecordingCanvas2D::TOp::Line))
      if (r.Pen.Mode == TPenMode2D::NotXor) ++n;
    return n;
  }
  // The lines of a list and the box they span.
  static std::vector<TLin*> LinesOf(TOblBufer& l) {
    std::vector<TLin*> out;
    for (int32_t i = 0; i < l.Count(); ++i)
      if (l.Items(i)->nom == KindLin) out.push_back(static_cast<TLin*>(l.Items(i)));
    return out;
  }
  // Keeps the order of the list, so index 0 is the text that was built first. The kind in nom is
  // tested before the cast, which is itself unchecked.
  static std::vector<TText*> TextsOf(TOblBufer& l) {
    std::vector<TText*> out;
    for (int32_t i = 0; i < l.Count(); ++i)
      if (l.Items(i)->nom == KindText) out.push_back(static_cast<TText*>(l.Items(i)));
    return out;
  }
  static TBox BoxOf(const std::vector<TLin*>& lines) {
    TBox b;
    for (const TLin* l : lines)
      for (const Pnt& p : {l->Tli.pl1(), l->Tli.pl2()}) {
        b.x1 = std::min(b.x1, p.xp), b.y1 = std::min(b.y1, p.yp);
        b.x2 = std::max(b.x2, p.xp), b.y2 = std::max(b.y2, p.yp);
      }
    return b;
  }
  static void ExpectBox(const TBox& b, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(b.x1, x1, 1e-9);
    EXPECT_NEAR(b.y1, y1, 1e-9);
    EXPECT_NEAR(b.x2, x2, 1e-9);
    EXPECT_NEAR(b.y2, y2, 1e-9);
  }
  // Every line thin and every text in the thin colour at the slant.
  void ExpectThin(TOblBufer& l) {
    // Line type, thickness and slant are checked only on the kinds that have them; an element of
    // another kind, such as the circle of a sign, is checked for its colour alone.
    for (int32_t i = 0; i < l.Count(); ++i) {
      TElement* e = l.Items(i);
      EXPECT_EQ(e->ColorEl.Color, Thin.Color) << i;
      if (e->nom == KindLin) {
        EXPECT_EQ(e->tipl, 2) << i;
        EXPECT_EQ(e->tolst, -1) << i;
      } else if (e->nom == KindText) {
        EXPECT_EQ(static_cast<TText*>(e)->Tte.naksim, 75) << i;
      }
    }
  }

  TPColor Thin{0x112233, false};
  TRecordingPaintBox2D Box{2000, 2000};
  IPaintBox2D* FOldBox = nullptr;
};

// RazmPnts 1 to 3 carry the leader start, shelf start and shelf end, and point 3 is also a result.
// In the first case the wider text is 12: it starts at 10 + 2 = 12, the shelf ends at 12 + 12 =
// 24, and the lower text of width 0 is centred under it at 12 + 6 = 18. The lines stand 2 above
// and 7 below the shelf.
TEST_F(SpecznakLeadersTest, SignShelfTextsLayout) {
  struct Case {
    Pnt leader, start, end;
    double upperW, lowerW;
    double angle;
    Pnt upper, lower, shelfEnd;
  } cases[] = {
      {{0, 0}, {10, 10}, {30, 12}, 12, 0, 0, {12, 12}, {18, 3}, {24, 10}},
      // The leader crosses the upper text's start: both move on by 7.
      {{20, 20}, {10, 10}, {30, 10}, 12, 0, 0, {19, 12}, {25, 3}, {31, 10}},
      {{0, 0}, {10, 10}, {-10, 12}, 12, 0, 0, {-4, 12}, {2, 3}, {-4, 10}},
      {{0, 0}, {10, 10}, {12, 30}, 12, 0, Pi / 2, {8, 12}, {17, 18}, {10, 24}},
      {{0, 0}, {10, 10}, {30, 12}, 4, 10, 0, {15, 12}, {12, 3}, {22, 10}},
      // A leader along the shelf's line needs no clearance.
      {{30, 10}, {10, 10}, {40, 10}, 12, 0, 0, {12, 12}, {18, 3}, {24, 10}},
  };
  // The end point also picks the direction: 20 along x against 2 along y gives angle 0, and the
  // reverse gives Pi / 2 with the offsets turned accordingly.
  for (const Case& c : cases) {
    RazmPnts()[1] = c.leader;
    RazmPnts()[2] = c.start;
    RazmPnts()[3] = c.end;
    Pnt up, low;
    // No case expects -1, so a call that left the angle unwritten would fail.
    double angle = -1;
    SignShelfTexts(true, up, low, angle, c.upperW, c.lowerW);
    EXPECT_DOUBLE_EQ(angle, c.angle) << c.end.xp;
    ExpectPnt(up, c.upper.xp, c.upper.yp);
    ExpectPnt(low, c.lower.xp, c.lower.yp);
    ExpectPnt(RazmPnts()[3], c.shelfEnd.xp, c.shelfEnd.yp);
  }
  // With a width given and the final flag set, the call only computes places: it draws no rubber
  // band and builds no element.
  EXPECT_EQ(XorLines(), 0u);
  EXPECT_EQ(Built.Count(), 0);
}

// Zero widths leave the length of the shelf to the user's point: (30, 12) is only levelled with
// the start to (30, 10). The bands appear even though the final flag is set.
TEST_F(SpecznakLeadersTest, SignShelfWithoutTextsIsOnlyARubberBand) {
  RazmPnts()[1] = {0, 0};
  RazmPnts()[2] = {10, 10};
  RazmPnts()[3] = {30, 12};
  Pnt up, low;
  double angle = -1;
  SignShelfTexts(true, up, low, angle, 0, 0);
  EXPECT_DOUBLE_EQ(angle, 0);
  ExpectPnt(RazmPnts()[3], 30, 10);
  EXPECT_EQ(XorLines(), 2u);
  EXPECT_EQ(Built.Count(), 0);
  // Not final: the same with widths.
  SignShelfTexts(false, up, low, angle, 12, 0);
  // The second call starts from the levelled point left by the first one. In a preview the width
  // of 12 does not move it, and the two new bands bring the running count to 4.
  ExpectPnt(RazmPnts()[3], 30, 10);
  EXPECT_EQ(XorLines(), 4u);
}

// Kind 1 keeps the texts along its leader at 45, 90, 200, 270 and 310 degrees and drops them at
// 100 and 280, where they would lean just past the vertical. Between those, a leader turned back
// has its texts turned by 180 degrees to stay readable: 200 gives 20 and 270 gives 90. Kinds 12,
// 18 and 47 have no leader texts even at 45.
TEST_F(SpecznakLeadersTest, LeaderSignDropsItsLeaderTextsWhenSteep) {
  struct Case {
    int32_t kind;
    double deg; // direction from the shelf start to the leader start
    bool leaderTexts;
    double textAngle;
  } cases[] = {
      {1, 45, true, 45},  {1, 90, true, 90},   {1, 100, false, 0},  {1, 200, true, 20},
      {1, 270, true, 90}, {1, 280, false, 0},  {1, 310, true, 310}, {11, 45, true, 45},
      {12, 45, false, 0}, {18, 200, false, 0}, {47, 45, false, 0},
  };
  for (const Case& c : cases) {
    Built.AllClear();
    const Pnt P2{0, 0};
    // The vertical leaders are written out, because the cosine of a rounded Pi / 2 is not exactly
    // 0 and the tiny x could push the direction over the limit being tested.
    const Pnt P1 = c.deg == 90 ? Pnt{0, 30} : c.deg == 270 ? Pnt{0, -30} : PntPoUglu(P2, c.deg * Deg, 30);
    BuildSpecznakLeader(c.kind, P1, P2, {20, 1}, "1", "2", "3", "4", 1, 0);
    // Two lines and two shelf texts make 4; the two leader texts make 6. The order is leader,
    // shelf, upper and lower shelf text, then the leader texts, and the indices below rely on it.
    ASSERT_EQ(Built.Count(), c.leaderTexts ? 6 : 4) << c.kind << " " << c.deg;
    ExpectLin(LinAt(0)->Tli, P1.xp, P1.yp, 0, 0);
    EXPECT_EQ(LinAt(0)->tipns, 1);
    EXPECT_EQ(LinAt(0)->tipks, 0);
    EXPECT_EQ(LinAt(1)->tipns, 0);
    ExpectPnt(LinAt(1)->Tli.pl1(), 0, 0);
    // The shelf end was given as (20, 1), so this shows it was levelled with the start.
    EXPECT_NEAR(LinAt(1)->Tli.yl2, 0, 1e-12);
    EXPECT_EQ(TextAt(2)->Tte.txt, "4");
    EXPECT_EQ(TextAt(3)->Tte.txt, "3");
    EXPECT_GT(TextAt(2)->Tte.tp.yp, 0); // above the shelf
    EXPECT_LT(TextAt(3)->Tte.tp.yp, 0);
    // Without leader texts the list ends at index 3, so elements 4 and 5 may not be read.
    if (!c.leaderTexts) continue;
    EXPECT_EQ(TextAt(4)->Tte.txt, "2");
    EXPECT_EQ(TextAt(5)->Tte.txt, "1");
    EXPECT_NEAR(TextAt(4)->Tte.nakstr, c.textAngle * Deg, 1e-9) << c.deg;
    EXPECT_NEAR(TextAt(5)->Tte.nakstr, c.textAngle * Deg, 1e-9) << c.deg;
  }
  ExpectThin(Built);
}

TEST_F(SpecznakLeadersTest, LeaderTextsStandAboveAndBelowTheLeader) {
  const Pnt P1 = PntPoUglu({0, 0}, 45 * Deg, 30);
  BuildSpecznakLeader(1, P1, {0, 0}, {20, 1}, "1", "2", "", "", 1, 0);
  // No shelf texts: the shelf is only a rubber band, its line stays.
  ASSERT_EQ(Built.Count(), 4);
  // Leader texts start 10 from the shelf along the leader, then move off it at right angles: 2 to
  // the upper side for "2" and 7 to the lower side for "1". With the shelf texts empty they take
  // indices 2 and 3.
  const Pnt Q = PntPoUglu({0, 0}, 45 * Deg, 10);
  const Pnt t2 = PntPoUglu(Q, 135 * Deg, 2), t1 = PntPoUglu(Q, -45 * Deg, 7);
  ExpectPnt(TextAt(2)->Tte.tp, t2.xp, t2.yp);
  ExpectPnt(TextAt(3)->Tte.tp, t1.xp, t1.yp);
  ExpectLin(LinAt(1)->Tli, 0, 0, 20, 0);
  // Turned back (200 degrees) the texts start further out by the wider one.
  Built.AllClear();
  const Pnt R1 = PntPoUglu({0, 0}, 200 * Deg, 30);
  BuildSpecznakLeader(1, R1, {0, 0}, {20, 1}, "1", "22", "", "", 1, 0);
  // At 200 degrees the texts run at 20 degrees, back towards the shelf, so their start is the
  // outer end: 10 plus the wider width. Above and below are then 20 + 90 = 110 and 20 - 90, which
  // is 290.
  const Pnt R = PntPoUglu({0, 0}, 200 * Deg, 10 + std::max(Width("1"), Width("22")));
  const Pnt r2 = PntPoUglu(R, 110 * Deg, 2), r1 = PntPoUglu(R, 290 * Deg, 7);
  ExpectPnt(TextAt(2)->Tte.tp, r2.xp, r2.yp);
  ExpectPnt(TextAt(3)->Tte.tp, r1.xp, r1.yp);
}

// The text begins e away from the shelf start and the shelf runs 2 past it. For B = (20, 0),
// direction 1 and e = 12, the text spans 22 to 22 + W and the shelf ends at 24 + W. The offset is
// 12 where the leader comes from the side the shelf runs to. Without texts the 25 passed in is the
// end coordinate itself, not a length.
TEST_F(SpecznakLeadersTest, CalloutMakesItsSignAndRestoresTheList) {
  struct Case {
    int32_t dir;
    double angle;
    Pnt B;
    std::string upper, lower;
    double e;    // the offset along the shelf
    Pnt upperAt; // x: the offset's start before the width
    Pnt end;     // the shelf's end without texts
  } cases[] = {
      {1, 0, {0, 0}, "", "", 0, {}, {25, 10}},    {1, Pi / 2, {0, 0}, "", "", 0, {}, {10, 25}},
      {1, 0, {20, 0}, "5", "", 12, {22, 12}, {}}, {1, 0, {0, 0}, "5", "6", 1, {11, 12}, {}},
      {-1, 0, {20, 0}, "5", "", 4, {6, 12}, {}},  {-1, 0, {0, 0}, "5", "", 12, {-2, 12}, {}},
  };
  for (const Case& c : cases) {
    Layer.AllClear();
    TSpecznak* s = BuildVynoska(&Layer, 42, c.dir, 1, c.B, {10, 10}, 25, 1, 0, c.upper, c.lower, c.angle);
    // The current list must be Built again after the call, or whatever is built next would land in
    // another list.
    EXPECT_EQ(Gpr().TekStructur, &Built);
    ASSERT_NE(s, nullptr);
    // The layer receives one element, the sign; its lines and texts are in the sign's own
    // Structur.
    ASSERT_EQ(Layer.Count(), 1);
    EXPECT_EQ(s->nomspc, 42);
    ExpectPnt(s->Tp, c.B.xp, c.B.yp);
    TOblBufer& in = *s->Structur;
    auto lines = LinesOf(in);
    ASSERT_EQ(lines.size(), 2u);
    ExpectLin(lines[0]->Tli, c.B.xp, c.B.yp, 10, 10);
    EXPECT_EQ(lines[0]->tipns, 1);
    EXPECT_EQ(lines[0]->tipks, 0);
    ExpectThin(in);
    auto texts = TextsOf(in);
    if (c.upper.empty()) {
      EXPECT_TRUE(texts.empty());
      ExpectLin(lines[1]->Tli, 10, 10, c.end.xp, c.end.yp);
      continue;
    }
    const double W = std::max(Width(c.upper), Width(c.lower));
    ASSERT_EQ(texts.size(), c.lower.empty() ? 1u : 2u);
    // A text is placed by its left end, so on a shelf running to the left the whole width is
    // subtracted as well.
    const double x = c.upperAt.xp - (c.dir == -1 ? W : 0);
    ExpectPnt(texts[0]->Tte.tp, x, c.upperAt.yp);
    ExpectLin(lines[1]->Tli, 10, 10, 10 + c.dir * (2 + W + c.e), 10);
    if (!c.lower.empty()) ExpectPnt(texts[1]->Tte.tp, x, 3);
  }
}

// Upright, the offsets change axes: the upper text stands 2 to the left of the shelf at x = 8 and
// the lower one 7 to the right at x = 17.
TEST_F(SpecznakLeadersTest, VerticalCalloutAndItsTextHeight) {
  TSpecznak* s = BuildVynoska(&Layer, 7, 1, 2, {0, 0}, {10, 10}, 0, 0, 1, "5", "6", Pi / 2);
  ASSERT_NE(s, nullptr);
  auto texts = TextsOf(*s->Structur);
  ASSERT_EQ(texts.size(), 2u);
  ExpectPnt(texts[0]->Tte.tp, 8, 11);
  ExpectPnt(texts[1]->Tte.tp, 17, 12);
  EXPECT_DOUBLE_EQ(texts[0]->Tte.nakstr, Pi / 2);
  EXPECT_DOUBLE_EQ(texts[0]->Tte.hsim, 10);
  // The texts are 10 high here, and Width takes no height, so they are measured directly with the
  // same slant and height.
  const double W = std::max(GetTextLength(75, "5", 1, 10), GetTextLength(75, "6", 1, 10));
  ExpectLin(LinesOf(*s->Structur)[1]->Tli, 10, 10, 10, 10 + 2 + W + 1);
}

// A text that cannot be drawn.
struct TFailingTextDraw : TLineDraw {
  // Only the drawing of texts is replaced, so the build fails when it comes to its text and not at
  // the call.
  void DrawTextElement(int32_t, uint32_t, const StrTxtNew&) override { throw ERangeError(); }
};

TEST_F(SpecznakLeadersTest, CalloutRestoresTheListWhenAnExceptionPasses) {
  TFailingTextDraw failing;
  IDrawServices2D* old = SetDrawServices2D(&failing);
  EXPECT_THROW(BuildVynoska(&Layer, 7, 1, 1, {0, 0}, {10, 10}, 0, 0, 1, "5", "", 0), ERangeError);
  // EXPECT_THROW does not leave the test when it fails, so this line is reached either way. The
  // global pointer must not outlive the local object.
  SetDrawServices2D(old);
  EXPECT_EQ(Gpr().TekStructur, &Built);
  // Without a layer there is no sign and no change.
  EXPECT_EQ(BuildVynoska(nullptr, 7, 1, 1, {0, 0}, {10, 10}, 20, 0, 1, "", "", 0), nullptr);
  EXPECT_EQ(Gpr().TekStructur, &Built);
}

// Eight elements: the leader, a text and a shelf for each of three rows, and an upright joining
// the shelves. Rows are 11 apart, so the shelves lie at 20, 9 and -2 with each text 2 above its
// own.
TEST_F(SpecznakLeadersTest, GroupOfPositions) {
  std::vector<std::string> texts{"1", "", "3"};
  BuildGroupPozic(true, {0, 0}, {10, 20}, texts);
  // The list is changed in place: an empty text becomes a space, so its row still gets a text
  // element and a shelf.
  EXPECT_EQ(texts[1], " ");
  const double W = std::max({Width("1"), Width(" "), Width("3")}) + 2;
  ASSERT_EQ(Built.Count(), 8);
  ExpectLin(LinAt(0)->Tli, 0, 0, 10, 20);
  EXPECT_EQ(LinAt(0)->tipns, 4);
  const double rows[][2] = {{22, 20}, {11, 9}, {0, -2}};
  for (int i = 0; i < 3; ++i) {
    ExpectPnt(TextAt(1 + 2 * i)->Tte.tp, 12, rows[i][0]);
    ExpectLin(LinAt(2 + 2 * i)->Tli, 10, rows[i][1], 10 + W, rows[i][1]);
  }
  EXPECT_EQ(TextAt(3)->Tte.txt, " ");
  ExpectLin(LinAt(7)->Tli, 10, 20, 10, -2);
  ExpectThin(Built);

  // From the right the shelves run to the left and the texts start there.
  Built.AllClear();
  texts = {"12"};
  BuildGroupPozic(true, {30, 0}, {10, 20}, texts);
  const double W2 = Width("12") + 2;
  // A single row needs no upright, which leaves the leader, the text and the shelf.
  ASSERT_EQ(Built.Count(), 3);
  ExpectPnt(TextAt(1)->Tte.tp, 10 - W2, 22);
  ExpectLin(LinAt(2)->Tli, 10, 20, 10 - W2, 20);

  Built.AllClear();
  BuildGroupPozic(false, {0, 0}, {10, 20}, texts);
  EXPECT_EQ(Built.Count(), 0);
  EXPECT_GE(XorLines(), 2u);
}

TEST_F(SpecznakLeadersTest, FramedTextSitsOnTheLeadersSide) {
  // The frame is 10 wide for texts narrower than 6; the expected frames below count on that.
  ASSERT_LT(Width("1"), 6);
  // An axis with no direction centres the frame on the point, otherwise the frame touches the
  // point with its near side: (0, 1) gives x from -5 to 5 and y from 0 to 10. The last two cases
  // pin the limit: 0.0009 still counts as no direction, 0.001 as sideways.
  struct Case {
    double dx, dy;
    TBox frame;
  } cases[] = {
      {0, 1, {-5, 0, 5, 10}},     {0, -1, {-5, -10, 5, 0}},    {-1, 0, {-10, -5, 0, 5}},
      {1, 0, {0, -5, 10, 5}},     {1, -1, {0, -10, 10, 0}},    {-1, 1, {-10, 0, 0, 10}},
      {-1, -1, {-10, -10, 0, 0}}, {0.0009, 1, {-5, 0, 5, 10}}, {0.001, 1, {0, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    Built.AllClear();
    // The y direction is passed before the x direction.
    BuildRamkaText({0, 0}, "1", c.dy, c.dx);
    ASSERT_EQ(Built.Count(), 5) << c.dx << " " << c.dy;
    ExpectBox(BoxOf(LinesOf(Built)), c.frame.x1, c.frame.y1, c.frame.x2, c.frame.y2);
    const StrTxtNew& t = TextAt(0)->Tte;
    EXPECT_NEAR(t.tp.yp, c.frame.y1 + 2.5, 1e-9);
    EXPECT_NEAR(t.tp.xp, c.frame.x1 + (10 - Width("1")) / 2, 1e-9);
  }
  ExpectThin(Built);
  // Paper sizes at scale 2: a frame 5 wide and 5 high.
  Built.AllClear();
  Gpr().TekMstb = 2;
  BuildRamkaText({0, 0}, "1", 1, 0);
  ExpectBox(BoxOf(LinesOf(Built)), -2.5, 0, 2.5, 5);
  EXPECT_NEAR(TextAt(0)->Tte.tp.yp, 1.25, 1e-9);
  // The wide text below is measured and framed at scale 1 again.
  Gpr().TekMstb = 1;
  // A wide text gets a frame 4 wider with a margin of 2.
  Built.AllClear();
  const std::string wide = "12345678";
  const double w = Width(wide);
  ASSERT_GE(w, 6);
  BuildRamkaText({0, 0}, wide, 1, 1);
  ExpectBox(BoxOf(LinesOf(Built)), 0, 0, w + 4, 10);
  ExpectPnt(TextAt(0)->Tte.tp, 2, 2.5);
}

// Kinds 24 and 25 lay the cells in a row, 28 and 29 in a column with upright texts. The texts sit
// 2.5 in from the frame's lower side, which for an upright text is the right one: 10 - 2.5 = 7.5.
TEST_F(SpecznakLeadersTest, RowsAndColumnsOfCells) {
  ASSERT_LT(Width("1"), 6);
  ASSERT_LT(Width("2"), 6);
  struct Case {
    int32_t kind;
    double dx, dy;
    TBox frame;
    Pnt first; // the first text's start, its centring margin not counted
    double angle;
  } cases[] = {
      {25, 1, 1, {0, 0, 20, 10}, {0, 2.5}, 0},
      {24, -1, -1, {-20, -10, 0, 0}, {-20, -7.5}, 0},
      {29, 1, 1, {0, 0, 10, 20}, {7.5, 0}, Pi / 2},
      {28, -1, -1, {-10, -20, 0, 0}, {-2.5, -20}, Pi / 2},
  };
  for (const Case& c : cases) {
    Built.AllClear();
    // The second and fourth texts are empty and get no cell, so two cells of 10 make a frame 20
    // long.
    BuildRamkaCells(c.kind, {0, 0}, "1", "", "2", "", c.dy, c.dx);
    auto lines = LinesOf(Built);
    auto texts = TextsOf(Built);
    ASSERT_EQ(lines.size(), 5u) << c.kind; // the outline and one separator
    ASSERT_EQ(texts.size(), 2u) << c.kind;
    ExpectBox(BoxOf(lines), c.frame.x1, c.frame.y1, c.frame.x2, c.frame.y2);
    const double m = (10 - Width("1")) / 2;
    // The centring margin runs along the text: in x for a row, in y for a column.
    const Pnt first = c.angle == 0 ? Pnt{c.first.xp + m, c.first.yp} : Pnt{c.first.xp, c.first.yp + m};
    ExpectPnt(texts[0]->Tte.tp, first.xp, first.yp);
    EXPECT_EQ(texts[1]->Tte.txt, "2");
    EXPECT_DOUBLE_EQ(texts[0]->Tte.nakstr, c.angle);
    // The separator stands after the first cell.
    const LIN sep = lines[4]->Tli;
    if (c.angle == 0)
      EXPECT_NEAR(sep.xl1, c.frame.x1 + 10, 1e-9) << c.kind;
    else
      EXPECT_NEAR(sep.yl1, c.frame.y1 + 10, 1e-9) << c.kind;
  }
  ExpectThin(Built);
}

// In a row both texts with & signs get height 3.5 while the plain "7" gets 5; in a column the same
// "&3&5" gets 5.
TEST_F(SpecznakLeadersTest, CellTextHeightsAndPreview) {
  BuildRamkaCells(25, {0, 0}, "&3&5", "&2&", "7", "", 1, 1);
  auto texts = TextsOf(Built);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_DOUBLE_EQ(texts[0]->Tte.hsim, 3.5);
  EXPECT_DOUBLE_EQ(texts[1]->Tte.hsim, 3.5);
  EXPECT_DOUBLE_EQ(texts[2]->Tte.hsim, 5);
  Built.AllClear();
  BuildRamkaCells(29, {0, 0}, "&3&5", "", "", "", 1, 1);
  ASSERT_EQ(TextsOf(Built).size(), 1u);
  EXPECT_DOUBLE_EQ(TextsOf(Built)[0]->Tte.hsim, 5);

  // A preview is laid out as its kind and drawn as rubber bands only.
  for (int32_t kind : {-25, -29, 0}) {
    Built.AllClear();
    // XorLines counts from the last clearing, so each kind has to start with no records to give 4
    // sides and 1 separator.
    Canvas.Records.clear();
    BuildRamkaCells(kind, {0, 0}, "1", "2", "", "", 1, 1);
    EXPECT_EQ(Built.Count(), 0) << kind;
    EXPECT_EQ(XorLines(), 5u) << kind;
  }
  // No texts, no frame.
  Canvas.Records.clear();
  BuildRamkaCells(25, {0, 0}, "", "", "", "", 1, 1);
  BuildRamkaCells(-25, {0, 0}, "", "", "", "", 1, 1);
  EXPECT_EQ(Built.Count(), 0);
  EXPECT_EQ(XorLines(), 0u);
}

// The text starts 2 from the shelf start, or 14 where the leader comes down over the shelf: -20 +
// 14 = -6, and 20 - 14 = 6 for the text's right end. The shelf line stops at the far end of the
// text.
TEST_F(SpecznakLeadersTest, CircleSignWithItsShelfText) {
  struct Case {
    Pnt shelf, side;
    Pnt text; // x before the width for a shelf to the left
    bool left;
  } cases[] = {
      {{20, 20}, {30, 20}, {22, 22}, false},
      {{20, 20}, {0, 20}, {18, 22}, true},
      // A leader coming down onto the shelf's own side: the text moves off.
      {{-20, -20}, {0, -20}, {-6, -18}, false},
      {{20, -20}, {0, -20}, {6, -18}, true},
  };
  for (const Case& c : cases) {
    Built.AllClear();
    BuildOkrZnak(true, {0, 0}, {5, 0}, "31", c.side, c.shelf);
    ASSERT_EQ(Built.Count(), 4);
    ASSERT_EQ(Built.Items(0)->nom, KindOkr);
    Primitiv circle;
    Built.Items(0)->DaiGeom(circle);
    EXPECT_DOUBLE_EQ(circle.O.RO, 5);
    // The leader starts on the circle, not at its centre: radius 5 along the direction to the
    // shelf.
    const Pnt Q = PntPoUglu({0, 0}, UglPnt({0, 0}, c.shelf), 5);
    ExpectLin(LinAt(1)->Tli, Q.xp, Q.yp, c.shelf.xp, c.shelf.yp);
    const double w = Width("31");
    const double x = c.left ? c.text.xp - w : c.text.xp;
    ExpectPnt(TextAt(3)->Tte.tp, x, c.text.yp);
    ExpectLin(LinAt(2)->Tli, c.shelf.xp, c.shelf.yp, c.left ? x : x + w, c.shelf.yp);
  }
  ExpectThin(Built);
  // Built still holds the last case; at 45 degrees downwards the start is 5 * 0.7071 = 3.5355 on
  // each axis.
  ExpectLin(LinAt(1)->Tli, 3.5355339059327378, -3.5355339059327378, 20, -20);
  Built.AllClear();
  BuildOkrZnak(false, {0, 0}, {5, 0}, "31", {30, 20}, {20, 20});
  EXPECT_EQ(Built.Count(), 0);
  // The records were not cleared before this preview, so the counts also show that the final
  // builds above drew no bands and no ellipse.
  EXPECT_EQ(XorLines(), 2u);
  EXPECT_EQ(Canvas.Of(TRecordingCanvas2D::TOp::Ellipse).size(), 1u);
}

} // namespace
} // namespace orv::test
