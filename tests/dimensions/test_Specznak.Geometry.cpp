// The geometry the sign editors draw: polylines to frames, outlines with
// their leader and shelf, section lines and extra leaders.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "SpecznakTestSupport.h"
#include "base/Localization.h"
#include "dimensions/RazmerState.h"
#include "dimensions/Specznak.Geometry.h"
#include "draw2d/geom.h"
#include "platform/Exceptions.h"

namespace orv::test {
namespace {

constexpr double Pi = std::numbers::pi;

// The middle point of an arc.
Pnt ArcMiddle(const DUGA& d) {
  const Pnt c = d.pl3();
  const double r = RasstPnt(c, d.pl1());
  const double s = UglPnt(c, d.pl1());
  return PntPoUglu(c, s + (d.ORN != 0 ? 1 : -1) * UglDug(d) / 2, r);
}

class SpecznakGeometryTest : public TSpecznakTest {};

TEST_F(SpecznakGeometryTest, RoundedOutlineBulgesOutward) {
  struct Case {
    Pnt p1, p2;
    // The straight sides and the far points of the two half circles.
    LIN side1, side2;
    Pnt bulge1, bulge2;
    double radius;
  } cases[] = {
      {{10, 20}, {30, 26}, {10, 20, 30, 20}, {30, 26, 10, 26}, {33, 23}, {7, 23}, 3},
      // The corners given the other way round: still outward.
      {{30, 26}, {10, 20}, {30, 26, 10, 26}, {10, 20, 30, 20}, {7, 23}, {33, 23}, 3},
      {{0, 0}, {40, 10}, {0, 0, 40, 0}, {40, 10, 0, 10}, {45, 5}, {-5, 5}, 5},
      // Higher than wide: straight sides at x 5 and 11.
      {{5, 5}, {11, 25}, {5, 5, 5, 25}, {11, 25, 11, 5}, {8, 28}, {8, 2}, 3},
      // A square counts as higher than wide.
      {{0, 0}, {10, 10}, {0, 0, 0, 10}, {10, 10, 10, 0}, {5, 15}, {5, -5}, 5},
  };
  for (const Case& c : cases) {
    Built.AllClear();
    TKonturPieces pieces;
    Pnt p2 = c.p2;
    DrawKontur(true, true, c.p1, p2, pieces);
    ExpectPnt(p2, (c.p1.xp + c.p2.xp) / 2, (c.p1.yp + c.p2.yp) / 2);
    ASSERT_EQ(Built.Count(), 4);
    ExpectLin(LinAt(0)->Tli, c.side1.xl1, c.side1.yl1, c.side1.xl2, c.side1.yl2);
    ExpectLin(LinAt(2)->Tli, c.side2.xl1, c.side2.yl1, c.side2.xl2, c.side2.yl2);
    ASSERT_EQ(Built.Items(1)->nom, KindDug);
    ASSERT_EQ(Built.Items(3)->nom, KindDug);
    const DUGA& a1 = static_cast<TDug*>(Built.Items(1))->Tdu;
    const DUGA& a2 = static_cast<TDug*>(Built.Items(3))->Tdu;
    // Each half circle joins the sides' ends in order.
    ExpectPnt(a1.pl1(), c.side1.xl2, c.side1.yl2);
    ExpectPnt(a1.pl2(), c.side2.xl1, c.side2.yl1);
    ExpectPnt(a2.pl1(), c.side2.xl2, c.side2.yl2);
    ExpectPnt(a2.pl2(), c.side1.xl1, c.side1.yl1);
    EXPECT_NEAR(UglDug(a1), Pi, 1e-9);
    EXPECT_NEAR(RasstPnt(a1.pl3(), a1.pl1()), c.radius, 1e-9);
    ExpectPnt(ArcMiddle(a1), c.bulge1.xp, c.bulge1.yp, 1e-6);
    ExpectPnt(ArcMiddle(a2), c.bulge2.xp, c.bulge2.yp, 1e-6);
    for (TLin* l : Lines(Built))
      ExpectLineKind(l, 2);
    EXPECT_EQ(Arcs(Built)[0]->ColorEl.Color, Thin.Color);
  }
  // The first case's first half circle runs counter-clockwise about (30, 23).
  Built.AllClear();
  TKonturPieces pieces;
  Pnt p2{30, 26};
  DrawKontur(true, true, {10, 20}, p2, pieces);
  const DUGA& d = static_cast<TDug*>(Built.Items(1))->Tdu;
  EXPECT_NE(d.ORN, 0);
  ExpectPnt(d.pl3(), 30, 23);
  EXPECT_EQ(Bands(), 0u);
}

TEST_F(SpecznakGeometryTest, PlainOutlineAndItsRubberBand) {
  TKonturPieces pieces;
  Pnt p2{30, 26};
  DrawKontur(true, false, {10, 20}, p2, pieces);
  ASSERT_EQ(Built.Count(), 4);
  ExpectLin(LinAt(0)->Tli, 10, 20, 30, 20);
  ExpectLin(LinAt(1)->Tli, 30, 20, 30, 26);
  ExpectLin(LinAt(2)->Tli, 30, 26, 10, 26);
  ExpectLin(LinAt(3)->Tli, 10, 26, 10, 20);
  ExpectPnt(p2, 20, 23);

  // Without Build: rubber bands only, P2 kept, and a second call takes
  // them back (the half circles too).
  Built.AllClear();
  for (bool kind32 : {false, true}) {
    Pnt q{30, 26};
    DrawKontur(false, kind32, {10, 20}, q, pieces);
    ExpectPnt(q, 30, 26);
    EXPECT_GT(Bands(), 0u);
    DrawKontur(false, kind32, {10, 20}, q, pieces);
    EXPECT_EQ(Bands(), 0u);
  }
  EXPECT_EQ(Built.Count(), 0);
}

TEST_F(SpecznakGeometryTest, OutlineLeaderAndShelfText) {
  Kind(32);
  const std::string text = "T1";
  const double w = Width(text);
  DrawKonturZnak(true, {10, 20}, {30, 26}, text, {25, 40}, {20, 40});
  ASSERT_EQ(Built.Count(), 7);
  ExpectLin(LinAt(4)->Tli, 20, 26, 20, 40);
  ExpectLin(LinAt(5)->Tli, 20, 40, 22 + w, 40);
  EXPECT_EQ(LinAt(5)->tipns, 0);
  EXPECT_EQ(LinAt(5)->tipks, 0);
  ExpectPnt(TextAt(6)->Tte.tp, 22, 42);
  EXPECT_EQ(TextAt(6)->Tte.txt, text);
  EXPECT_TRUE(LastError.empty());
  EXPECT_EQ(XorDrawn(), 0u);

  // A leader through a half circle starts on it.
  Built.AllClear();
  DrawKonturZnak(true, {10, 20}, {30, 26}, text, {70, 23}, {60, 23});
  ExpectLin(LinAt(4)->Tli, 33, 23, 60, 23, 1e-9);

  // Kind 33: four sides, the leader from the upper side.
  Built.AllClear();
  Kind(33);
  DrawKonturZnak(true, {10, 20}, {30, 26}, text, {25, 40}, {20, 40});
  ASSERT_EQ(Lines(Built).size(), 6u);
  EXPECT_TRUE(Arcs(Built).empty());
  ExpectLin(LinAt(4)->Tli, 20, 26, 20, 40);
}

TEST_F(SpecznakGeometryTest, OutlineLeaderEndingInsideIsRefused) {
  Kind(32);
  const std::string message = TranslateStr(MsgPostroenieNevozmozhno);
  EXPECT_EQ(std::string(MsgPostroenieNevozmozhno).substr(0, 1), "T"); // a Latin letter
  DrawKonturZnak(true, {10, 20}, {30, 26}, "T1", {26, 24}, {25, 24});
  EXPECT_EQ(LastError, message);
  EXPECT_TRUE(CommandState2D().ErrorState);
  // The outline, the shelf and the text; no leader, no rubber band.
  ASSERT_EQ(Built.Count(), 6);
  ExpectLin(LinAt(4)->Tli, 25, 24, 27 + Width("T1"), 24, 1e-9);
  EXPECT_EQ(XorDrawn(), 0u);

  // The rubber band shows the would-be leader from the centre, and goes
  // again with the second call.
  Built.AllClear();
  LastError.clear();
  TKonturPieces pieces;
  Pnt p2{30, 26};
  DrawKontur(true, true, {10, 20}, p2, pieces);
  Built.AllClear();
  Pnt start;
  EXPECT_FALSE(DrawKonturLeader(false, {20, 23}, {25, 24}, pieces, start));
  ExpectPnt(start, 20, 23);
  EXPECT_EQ(LastError, message);
  EXPECT_EQ(Bands(), 1u);
  DrawKonturLeader(false, {20, 23}, {25, 24}, pieces, start);
  EXPECT_EQ(Bands(), 0u);
  EXPECT_EQ(Built.Count(), 0);
}

TEST_F(SpecznakGeometryTest, ShelfTextClearsALeaderFromBelow) {
  const std::string text = "45";
  const double w = Width(text);
  struct Case {
    Pnt start, end, pos;
    double textX; // the text's start before its width on the left side
    bool left;
  } cases[] = {
      {{20, 26}, {20, 40}, {25, 40}, 22, false},
      // From up right down to the shelf's right side (225 degrees).
      {{30, 30}, {20, 20}, {25, 20}, 34, false},
      // Straight down (270): not strictly inside the zone.
      {{20, 40}, {20, 20}, {25, 20}, 22, false},
      {{20, 26}, {20, 40}, {10, 40}, 18, true},
      // From up left down onto the left side (315 degrees).
      {{10, 30}, {20, 20}, {10, 20}, 6, true},
      {{20, 40}, {20, 20}, {10, 20}, 18, true},
      // Pos level with End counts as the right side.
      {{20, 26}, {20, 40}, {20, 40}, 22, false},
  };
  for (const Case& c : cases) {
    Built.AllClear();
    DrawShelfText(true, c.start, c.end, text, c.pos);
    ASSERT_EQ(Built.Count(), 2);
    const double x = c.left ? c.textX - w : c.textX;
    ExpectPnt(TextAt(1)->Tte.tp, x, c.end.yp + 2, 1e-9);
    ExpectLin(LinAt(0)->Tli, c.end.xp, c.end.yp, c.left ? x : x + w, c.pos.yp, 1e-9);
  }
  Built.AllClear();
  DrawShelfText(false, {20, 26}, {20, 40}, text, {25, 40});
  EXPECT_EQ(Built.Count(), 0);
  EXPECT_EQ(Bands(), 1u);
}

TEST_F(SpecznakGeometryTest, SectionLineStrokesArrowsAndLetters) {
  EditedSignText(1) = "А";
  const double w = Width("А");
  Grips({{0, 0}, {40, 0}, {40, 30}, {60, 40}, {-5, -20}}); // two text grips last
  RazmPnts()[3] = {50, 20};
  DrawRazrez(true);
  auto lines = Lines(Built);
  ASSERT_EQ(lines.size(), 6u);
  const LIN strokes[] = {{-3, 0, 7, 0}, {40, 0, 35, 0}, {40, 0, 40, 5}, {40, 23, 40, 33}};
  for (int i = 0; i < 4; ++i) {
    ExpectLin(lines[static_cast<size_t>(i)]->Tli, strokes[i].xl1, strokes[i].yl1, strokes[i].xl2, strokes[i].yl2, 1e-9);
    ExpectLineKind(lines[static_cast<size_t>(i)], 8);
    EXPECT_EQ(lines[static_cast<size_t>(i)]->tipns, 0);
    EXPECT_EQ(lines[static_cast<size_t>(i)]->tipks, 0);
  }
  ExpectLin(lines[4]->Tli, 40, 30, 55, 30, 1e-9);
  ExpectLin(lines[5]->Tli, 0, 0, 0, -15, 1e-9);
  for (size_t i : {4u, 5u}) {
    ExpectLineKind(lines[i], 1);
    EXPECT_EQ(lines[i]->tipns, 1);
    EXPECT_EQ(lines[i]->tipks, 0);
  }
  auto texts = Texts(Built);
  ASSERT_EQ(texts.size(), 2u);
  // The last arrow's letter centred on x 51.25 above it; the first arrow's
  // letter ends 1 before the point at three quarters, centred in height.
  ExpectPnt(texts[0]->Tte.tp, 51.25 - w / 2, 31, 1e-9);
  ExpectPnt(texts[1]->Tte.tp, -1 - w, -11.25 - 2.5, 1e-9);
  EXPECT_EQ(texts[0]->Tte.txt, "А");
  EXPECT_DOUBLE_EQ(texts[0]->Tte.nakstr, 0);
  EXPECT_EQ(XorDrawn(), 0u);
}

TEST_F(SpecznakGeometryTest, SectionLineAtAnotherScaleAndWithoutText) {
  Gpr().TekMstb = 2;
  Grips({{0, 0}, {40, 0}, {40, 30}}); // no text: every grip a vertex
  RazmPnts()[3] = {50, 20};
  DrawRazrez(true);
  auto lines = Lines(Built);
  ASSERT_EQ(lines.size(), 6u);
  const LIN expected[] = {{-1.5, 0, 3.5, 0},    {40, 0, 37.5, 0},   {40, 0, 40, 2.5},
                          {40, 26.5, 40, 31.5}, {40, 30, 47.5, 30}, {0, 0, 0, -7.5}};
  for (int i = 0; i < 6; ++i)
    ExpectLin(lines[static_cast<size_t>(i)]->Tli, expected[i].xl1, expected[i].yl1, expected[i].xl2, expected[i].yl2,
              1e-9);
  EXPECT_TRUE(Texts(Built).empty());

  // One segment: both end strokes of 10 on it.
  Gpr().TekMstb = 1;
  Built.AllClear();
  Grips({{0, 0}, {40, 0}});
  RazmPnts()[3] = {20, -10};
  DrawRazrez(true);
  lines = Lines(Built);
  ASSERT_EQ(lines.size(), 4u);
  ExpectLin(lines[0]->Tli, -3, 0, 7, 0, 1e-9);
  ExpectLin(lines[1]->Tli, 33, 0, 43, 0, 1e-9);
  ExpectLin(lines[2]->Tli, 40, 0, 40, -15, 1e-9);
  ExpectLin(lines[3]->Tli, 0, 0, 0, -15, 1e-9);

  // Rubber bands: nothing made, drawn twice nothing left.
  Built.AllClear();
  Grips({{0, 0}, {40, 0}, {40, 30}});
  DrawRazrez(false);
  EXPECT_EQ(Built.Count(), 0);
  EXPECT_EQ(Bands(), 6u);
  DrawRazrez(false);
  EXPECT_EQ(Bands(), 0u);
  // A single vertex draws nothing.
  Grips({{0, 0}});
  DrawRazrez(true);
  EXPECT_EQ(Built.Count(), 0);
}

TEST_F(SpecznakGeometryTest, LetterBesideItsArrowByDirection) {
  const std::string t = "Б";
  const double w = Width(t), h = 5;
  const double c45 = 1.3 * std::cos(Pi / 4);
  struct Case {
    double s;     // direction of the end segment
    Pnt outer;    // outer end of the stroke; the vertex is (0, 0)
    Pnt expected; // the text's start
  } cases[] = {
      // The arrow runs from (0, 0) to (-20, 0): Q is (-15, 0).
      {0, {10, 0}, {-14, -2.5}},
      {0, {-10, 0}, {-16 - w, -2.5}},
      {Pi, {-10, 0}, {-16 - w, -2.5}},
      {0.049, {10, 1}, {-14, -2.5}},
      {Pi / 2, {0, 10}, {-15 - w / 2, 1}},
      {3 * Pi / 2, {0, -10}, {-15 - w / 2, -1 - h}},
      {Pi / 4, {7, 7}, {-15 + c45, c45}},
      {Pi / 4, {-7, -7}, {-15 - c45 - w, -c45 - h}},
      {5 * Pi / 4, {-7, -7}, {-15 - c45 - w, -c45 - h}},
      {3 * Pi / 4, {-7, 7}, {-15 - c45 - w, c45}},
      {3 * Pi / 4, {7, -7}, {-15 + c45, -c45 - h}},
      {7 * Pi / 4, {7, -7}, {-15 + c45, -c45 - h}},
      // Beyond 0.05 radians the oblique rule holds.
      {0.051, {10, 1}, {-15 + 1.3 * std::cos(0.051), 1.3 * std::sin(0.051)}},
  };
  for (const Case& c : cases) {
    Built.AllClear();
    DrawRazrezLetter({0, 0}, {-20, 0}, c.outer, t, c.s);
    ASSERT_EQ(Built.Count(), 1) << c.s;
    ExpectPnt(TextAt(0)->Tte.tp, c.expected.xp, c.expected.yp, 1e-9);
  }
  Built.AllClear();
  DrawRazrezLetter({0, 0}, {-20, 0}, {10, 0}, "", 0);
  EXPECT_EQ(Built.Count(), 0);
}

TEST_F(SpecznakGeometryTest, PolylineToAFramedText) {
  EditedSignText(1) = "A";
  const double w = Width("A");
  ASSERT_LT(w, 6);
  // Kind 21, its last segment horizontal to the left: the frame's right
  // edge on the end point, its lower edge h below it.
  Kind(21);
  Grips({{40, 20}, {30, 10}, {10, 10}, {0, 0}});
  DrawLomanayaRamka(true);
  auto lines = Lines(Built);
  ASSERT_EQ(lines.size(), 6u);
  ExpectLin(lines[0]->Tli, 40, 20, 30, 10);
  EXPECT_EQ(lines[0]->tipns, 1);
  ExpectLin(lines[1]->Tli, 30, 10, 10, 10);
  EXPECT_EQ(lines[1]->tipns, 0);
  ExpectLin(lines[2]->Tli, 0, 5, 10, 5);
  ExpectLin(lines[3]->Tli, 10, 5, 10, 15);
  ExpectLin(lines[4]->Tli, 10, 15, 0, 15);
  ExpectLin(lines[5]->Tli, 0, 15, 0, 5);
  for (TLin* l : lines)
    ExpectLineKind(l, 2);
  ASSERT_EQ(Texts(Built).size(), 1u);
  ExpectPnt(Texts(Built)[0]->Tte.tp, (10 - w) / 2, 7.5);

  // Kind 20 marks its first segment with 13; a sign without text has no
  // text grip, so every grip is a vertex.
  Built.AllClear();
  EditedSignText(1).clear();
  Kind(20);
  Grips({{40, 20}, {30, 10}, {10, 10}});
  DrawLomanayaRamka(true);
  lines = Lines(Built);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0]->tipns, 13);
  EXPECT_TRUE(Texts(Built).empty());

  Built.AllClear();
  DrawLomanayaRamka(false);
  EXPECT_EQ(Built.Count(), 0);
  EXPECT_EQ(Bands(), 6u);
  DrawLomanayaRamka(false);
  EXPECT_EQ(Bands(), 0u);
}

TEST_F(SpecznakGeometryTest, FrameSitsOnTheSideTheEndSegmentPoints) {
  EditedSignText(1) = "1";
  const double w = Width("1");
  const std::string wide = "12345678";
  struct Case {
    Pnt prev;
    double x1, y1; // the frame's lower left corner; the end is (0, 0)
  } cases[] = {
      {{0, -10}, -5, 0},       {{0, 10}, -5, -10},    {{10, 0}, -10, -5},     {{-10, 0}, 0, -5},
      {{10, -10}, -10, 0},     {{10, 10}, -10, -10},  {{-10, 10}, 0, -10},    {{-10, -10}, 0, 0},
      {{-0.0009, -10}, -5, 0}, {{-0.001, -10}, 0, 0}, {{-10, 0.0009}, 0, -5}, {{0, 0}, -5, 0},
  };
  for (const Case& c : cases) {
    Built.AllClear();
    DrawRamkaText(true, {0, 0}, c.prev);
    auto lines = Lines(Built);
    ASSERT_EQ(lines.size(), 4u);
    ExpectLin(lines[0]->Tli, c.x1, c.y1, c.x1 + 10, c.y1);
    ExpectLin(lines[2]->Tli, c.x1 + 10, c.y1 + 10, c.x1, c.y1 + 10);
    ExpectPnt(Texts(Built)[0]->Tte.tp, c.x1 + (10 - w) / 2, c.y1 + 2.5);
  }
  // A wide text: 4 wider than the text with a margin of 2.
  Built.AllClear();
  EditedSignText(1) = wide;
  DrawRamkaText(true, {0, 0}, {-10, -10});
  ExpectLin(Lines(Built)[0]->Tli, 0, 0, Width(wide) + 4, 0);
  ExpectPnt(Texts(Built)[0]->Tte.tp, 2, 2.5);
}

TEST_F(SpecznakGeometryTest, PolylineToCells) {
  for (int32_t i = 1; i <= 4; ++i)
    EditedSignText(i) = std::to_string(i);
  Kind(25);
  // Vertices, then the text grip and the frame grip.
  Grips({{0, 0}, {10, 10}, {50, 50}, {60, 60}});
  RazmPnts()[1] = {0, 0};
  RazmPnts()[2] = {10, 10};
  DrawRamkaLeader(true);
  auto lines = Lines(Built);
  ASSERT_FALSE(lines.empty());
  ExpectLin(lines[0]->Tli, 0, 0, 10, 10);
  EXPECT_EQ(lines[0]->tipns, 1);
  // The cells in a row from the last vertex, texts 1, 4, 3, 2.
  auto texts = Texts(Built);
  ASSERT_EQ(texts.size(), 4u);
  const char* order[] = {"1", "4", "3", "2"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(texts[i]->Tte.txt, order[i]);
    EXPECT_NEAR(texts[i]->Tte.tp.yp, 12.5, 1e-9);
  }
  EXPECT_NEAR(texts[0]->Tte.tp.xp, 10 + (10 - Width("1")) / 2, 1e-9);
  // Outline (4) and three separators after the segment.
  EXPECT_EQ(lines.size(), 1u + 4 + 3);

  struct Mark {
    int32_t kind, mark;
  } marks[] = {{23, 0}, {24, 13}, {26, 0}, {27, 0}, {28, 13}, {29, 1}, {30, 0}};
  for (const Mark& m : marks) {
    Built.AllClear();
    Kind(m.kind);
    DrawRamkaLeader(true);
    EXPECT_EQ(LinAt(0)->tipns, m.mark) << m.kind;
  }

  Built.AllClear();
  Kind(25);
  DrawRamkaLeader(false);
  EXPECT_EQ(Built.Count(), 0);
  EXPECT_EQ(Bands(), 1u + 4 + 3);
  DrawRamkaLeader(false);
  EXPECT_EQ(Bands(), 0u);
  // While the frame grip moves, the frame is a rectangle from the leader's
  // end to the cursor: the segment and four sides, no separators.
  Gpr().SpisMarkerov->nom = 4;
  DrawRamkaLeader(false);
  EXPECT_EQ(Bands(), 1u + 4);
  DrawRamkaLeader(false);
  EXPECT_EQ(Bands(), 0u);
}

TEST_F(SpecznakGeometryTest, ExtraLeadersToTheShelf) {
  // Shelf start, shelf end, main tip, two extra tips, a text grip.
  Grips({{20, 20}, {40, 20}, {0, 0}, {5, 30}, {0, 40}, {30, 25}});
  RazmPnts()[2] = {20, 20};
  RazmPnts()[3] = {40, 20};
  RazmPrim().ins = 5;
  DrawMnogoLeaders(true);
  ASSERT_EQ(Built.Count(), 2);
  ExpectLin(LinAt(0)->Tli, 5, 30, 20, 20);
  ExpectLin(LinAt(1)->Tli, 0, 40, 20, 20);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(LinAt(i)->tipns, 1);
    ExpectLineKind(LinAt(i), 2);
  }
  Built.AllClear();
  DrawMnogoLeaders(false);
  EXPECT_EQ(Built.Count(), 0);
  EXPECT_EQ(Bands(), 4u); // three leaders and the shelf
  DrawMnogoLeaders(false);
  EXPECT_EQ(Bands(), 0u);
  // Only the main leader: no extra line.
  RazmPrim().ins = 3;
  DrawMnogoLeaders(true);
  EXPECT_EQ(Built.Count(), 0);
}

TEST_F(SpecznakGeometryTest, EditedSignTexts) {
  EditedSignText(1) = "a";
  EditedSignText(4) = "d";
  EXPECT_EQ(RazmPrim().tt.txt, "a");
  EXPECT_EQ(RazmTxt1().tt.txt, "d");
  EXPECT_TRUE(EditedSignHasText());
  EXPECT_THROW(EditedSignText(0), ERangeError);
  EXPECT_THROW(EditedSignText(5), ERangeError);
}

} // namespace
} // namespace orv::test
