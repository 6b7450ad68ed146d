/*
 * Draws dimensions and hole callouts with the real builders into Layer and checks values, styles,
 * texts and line positions. Radius, diameter and contour tests call the size drawer directly,
 * while the chain tests collect holes into a side's list and draw that list as a group against a
 * base and a 600 by 400 contour. The callout tests place signs beside the contour, depending on
 * the base and the chains already there. The builders work through global settings and a shared
 * dimension state, so the fixture resets both around each test.
 */
#include "drawgen/Drawings.Drawers.Sizes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../doc2d/Doc2DTestSupport.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerState.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "drawgen/Drawings.Drawers.h"
#include "drawings/core/Drawings.Classes.Holes.h"
#include "drawings/core/Drawings.Classes.Sizes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/HoleDrilling.h"
#include "geometry/Geometry2D.h"

namespace orv {
namespace {

// Coordinates and lengths go through trigonometry and scaling, and the expected values are written
// with three decimals, so they are compared to within 0.001.
constexpr double Tol = 0.001;

// Dimensions of generated drawings with the real builders, the settings of
// a fresh start, text height 2.5 and a view scale chosen by the test.
class SizeDrawers : public test::TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    StartUpDimensions();
    InitTypebuf();
    FreeDrawingsParams();
    // The builders keep points, text width and other values of the last dimension in shared state.
    // Resetting it here and in TearDown makes the tests independent of their order.
    ResetRazmerState();
    TGprDat& g = Gpr();
    g.TekMstb = 1;
    g.ParRazRis.VysTxt = 2.5;
    g.ParRazRis.NaklSim = 75;
    // Arrow length 5 decides when a dimension is too short: two arrows need 10, so a distance of 5
    // does not fit them.
    g.ParRazRis.RazmStrel = 5;
    g.ParRazRis.TipStrel = 1;
    g.TekParRaz.TochnLin = 0;
    // Outer plays the structure that was current before. Drawing switches the current structure
    // for a while, and several tests check that Outer is back at the end.
    g.TekStructur = &Outer;
  }
  void TearDown() override {
    Layer.AllClear();
    Outer.AllClear();
    ResetRazmerState();
    FreeDrawingsParams();
    TDoc2DTest::TearDown();
  }
  static TCreateDrawingsParamsDrawing& Drawing() { return DrawingsParams()->ActiveSet()->Drawing(); }

  // Elements come back in the order they were drawn, which the tests use as the order of the
  // dimensions. The pointers stay owned by the list and end with its AllClear.
  template <class T> static std::vector<T*> Of(const TOblBufer& list, int kind) {
    std::vector<T*> found;
    for (int32_t i = 0; i < list.Count(); ++i)
      if (list.Items(i)->nom == kind) found.push_back(static_cast<T*>(list.Items(i)));
    return found;
  }
  static std::vector<std::string> Texts(const TOblBufer& list) {
    std::vector<std::string> texts;
    for (TText* t : Of<TText>(list, KindText))
      texts.push_back(t->Tte.txt);
    return texts;
  }
  std::vector<TRazmer*> Razmers() const { return Of<TRazmer>(Layer, KindRazmer); }
  // The measured holes of the dimensions' second extension lines: the start
  // of every extension line that is not the base's.
  static double MeasuredX(const TRazmer& R) {
    const auto lines = Of<TLin>(*R.Structur, KindLin);
    return lines.size() > 1 ? lines[1]->Tli.xl1 : NAN;
  }
  // The hole is moved into the given list, and the returned pointer refers to it there. The list
  // must therefore outlive uses of the pointer.
  TDrilledHole* Hole(TDrillHoleList& list, double x, double y) {
    auto h = std::make_unique<TDrilledHole>(nullptr, nullptr);
    h->SetPosition({x, y, 0});
    h->SetDirection({0, 0, -1});
    h->SetDrillMode(hdmBlind);
    h->SetDiameter(5);
    h->SetDepth(10);
    return list.Add(std::move(h));
  }
  // A 600 x 400 contour from the origin.
  static TBoundRect4P Contour() { return {{0, 0}, {600, 0}, {0, 400}, {0, 0}}; }
  // A base takes one side for each direction, such as left and bottom: chains along x measure from
  // the first, chains along y from the second.
  static TSizedBase Base(TSizedGroup a, TSizedGroup b) {
    TSizedBase s;
    s.Include(a);
    s.Include(b);
    return s;
  }

  TOblBufer Layer{1};
  TOblBufer Outer{1};
};

// ---- radius and diameter ----

TEST_F(SizeDrawers, ARadiusKeepsItsArcAndRoundsHalvesToEven) {
  // 7.8125 is exact in binary and lies midway between 7.812 and 7.813, so the rounding rule alone
  // decides. Half to even picks 7.812, both for the stored value and for the text.
  TGprDat& g = Gpr();
  g.TekMstb = 0.5;
  g.TekParRaz.TochnLin = 3;
  // A quarter arc of radius 7.8125 about (10, 10), from (17.8125, 10).
  DUGA arc;
  arc.ORN = 1;
  arc.SetPl1({17.8125, 10});
  arc.SetPl2({10, 17.8125});
  arc.SetPl3({10, 10});
  TSizeDrawer::DrawRadialRazmer(&Layer, arc);
  EXPECT_EQ(g.TekStructur, &Outer);
  const auto dims = Razmers();
  ASSERT_EQ(dims.size(), 1u);
  const TRazmer& R = *dims[0];
  EXPECT_EQ(R.tiprazm, 3);
  EXPECT_DOUBLE_EQ(R.Zna, 7.812);
  EXPECT_EQ(R.nzw, -1);
  EXPECT_TRUE(R.HasKindMembers());
  EXPECT_EQ(Texts(*R.Structur), (std::vector<std::string>{"R7.812"}));
  ASSERT_GE(R.Structur->Count(), 2);
  ASSERT_EQ(R.Structur->Items(0)->nom, KindDug);
  const auto* kept = static_cast<TDug*>(R.Structur->Items(0));
  // The measured arc is kept as the first element of the dimension, under its own line type and
  // with its geometry unchanged.
  EXPECT_EQ(kept->tipl, 10);
  EXPECT_NEAR(kept->Tdu.XD1, 17.8125, 1e-12);
  ASSERT_EQ(R.Structur->Items(1)->nom, KindLin);
  const auto* leader = static_cast<TLin*>(R.Structur->Items(1));
  EXPECT_EQ(leader->tipl, 2);
  // From the arc's middle towards the centre, the arrow at the middle.
  const double m = 10 + 7.8125 / std::sqrt(2.0);
  EXPECT_NEAR(leader->Tli.xl1, m, Tol);
  EXPECT_NEAR(leader->Tli.yl1, m, Tol);
  EXPECT_LT(leader->Tli.xl2, m);
  // Equal changes in x and y mean a leader at 45 degrees, the direction from the arc's middle to
  // the centre (10, 10).
  EXPECT_NEAR(leader->Tli.xl2 - leader->Tli.xl1, leader->Tli.yl2 - leader->Tli.yl1, Tol);
  EXPECT_EQ(leader->tipns, 1);
  EXPECT_EQ(leader->tipks, 0);
  // 10 paper millimetres and the text width.
  const double length = std::hypot(leader->Tli.xl2 - leader->Tli.xl1, leader->Tli.yl2 - leader->Tli.yl1);
  // At view scale 0.5 the 10 on paper are 20 drawing units. The text width is read from the shared
  // state and belongs to the last dimension built, so it has to be read before another one is
  // drawn.
  EXPECT_NEAR(length, 20 + RazmerState().ShirTexta, Tol);
}

TEST_F(SizeDrawers, ADiameterStandsAtFortyFiveDegreesWithItsShelf) {
  Gpr().TekMstb = 0.5;
  // The circle has its centre at (50, 20) and radius 4, so the value is 8. Its point at 45 degrees
  // is 4 * 0.7071 = 2.828 away in x and y, at (52.828, 22.828).
  TSizeDrawer::DrawDiamRazmer(&Layer, OKR{50, 20, 4});
  const auto dims = Razmers();
  ASSERT_EQ(dims.size(), 1u);
  const TRazmer& R = *dims[0];
  EXPECT_EQ(R.tiprazm, 5);
  EXPECT_EQ(R.atrrazm, 1);
  EXPECT_EQ(R.gde_nadp, 2);
  EXPECT_EQ(R.podtip, 0);
  EXPECT_DOUBLE_EQ(R.Zna, 8);
  EXPECT_TRUE(R.HasKindMembers());
  EXPECT_EQ(Texts(*R.Structur), (std::vector<std::string>{"\\298"}));
  const auto lines = Of<TLin>(*R.Structur, KindLin);
  ASSERT_GE(lines.size(), 3u);
  // The diameter through the point at 45 degrees.
  EXPECT_TRUE(test::SameLine(lines[0]->Tli, LIN{52.828, 22.828, 47.172, 17.172}));
  // The leader is 20 long at 45 degrees, which adds 14.142 to both coordinates: 52.828 + 14.142 =
  // 66.971 after rounding. The next point is 10 further right at the same height. The points are
  // shared and describe the last dimension built.
  EXPECT_NEAR(RazmPnts()[5].xp, 66.971, Tol);
  EXPECT_NEAR(RazmPnts()[5].yp, 36.971, Tol);
  EXPECT_NEAR(RazmPnts()[6].xp, 76.971, Tol);
  EXPECT_NEAR(RazmPnts()[6].yp, 36.971, Tol);
  // The leader from the diameter's end to the shelf, the shelf to the right.
  EXPECT_TRUE(test::SameLine(lines[1]->Tli, LIN{52.828, 22.828, 66.971, 36.971}));
  EXPECT_NEAR(lines[2]->Tli.xl1, 66.971, Tol);
  EXPECT_NEAR(lines[2]->Tli.yl1, 36.971, Tol);
  EXPECT_NEAR(lines[2]->Tli.yl2, 36.971, Tol);
  EXPECT_GT(lines[2]->Tli.xl2, 66.971);
}

TEST_F(SizeDrawers, AContourGetsARadiusPerArcAndADiameterPerCircleOnly) {
  // A rectangle consists of straight lines, which get no dimension here, so the layer must stay
  // empty.
  T2DElemList lines;
  lines.AddRectangle(0, 0, 100, 50);
  TSizeDrawer::DrawSizesContour(lines, &Layer);
  EXPECT_EQ(Layer.Count(), 0);

  T2DElemList mixed;
  mixed.AddRoundRect(0, 0, 100, 50, 10);
  // The circle sits one list deeper, so the drawer has to descend into nested lists to find it.
  auto nested = std::make_unique<T2DElemList>();
  auto circle = std::make_unique<T2DCircle>(3);
  circle->Center = {50, 25};
  nested->Add(std::move(circle));
  mixed.Add(std::move(nested));
  TSizeDrawer::DrawSizesContour(mixed, &Layer);
  int radial = 0, diametral = 0;
  for (TRazmer* R : Razmers()) {
    radial += R->tiprazm == 3;
    diametral += R->tiprazm == 5;
    // The four corner arcs give their radius 10, the circle gives its diameter 2 * 3 = 6.
    EXPECT_DOUBLE_EQ(R->Zna, R->tiprazm == 3 ? 10 : 6);
  }
  EXPECT_EQ(radial, 4);
  EXPECT_EQ(diametral, 1);
  EXPECT_EQ(Gpr().TekStructur, &Outer);
}

// ---- hole-position series ----

class HoleChains : public SizeDrawers {
protected:
  void SetUp() override {
    SizeDrawers::SetUp();
    // Callouts are off so that the layer holds nothing but dimensions, and the counts in these
    // tests stay simple.
    Drawing().AdvParams().SizesHolesInfoDraw = false;
  }
  // One chain of the holes along the top, drawn as its group.
  void DrawTop(const std::vector<double>& xs, TSizedBase base) {
    // The holes live until the group has been drawn. Each call adds a chain to the top list, so a
    // test that draws twice clears Sizes in between; otherwise the first chain would be drawn
    // again.
    TDrillHoleList holes(true);
    for (double x : xs)
      Hole(holes, x, 380);
    Sizes.TopList.AddSizeFromHoles(holes);
    DrawGroupSizes(Sizes.TopList, base, Contour(), &Layer);
  }
  TSizesList Sizes;
};

TEST_F(HoleChains, AChainOfThreeHolesEndsWithAStarredReferenceSize) {
  // Guards the test's premise: the expected values below hold for the chain style, which is the
  // default.
  ASSERT_EQ(Drawing().FastSizeType, fstCepnoy);
  DrawTop({100, 300, 450}, Base(sLeft, sBottom));
  const auto dims = Razmers();
  ASSERT_EQ(dims.size(), 4u);
  // Each value is the distance from the previous point: 0 to 100, 100 to 300, 300 to 450. The
  // fourth dimension closes the chain to the far edge: 600 - 450 = 150.
  const double measured[] = {100, 200, 150};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dims[i]->podtip, 2) << i;
    EXPECT_EQ(dims[i]->gde_nadp, 1) << i;
    EXPECT_EQ(dims[i]->nzw, -1) << i;
    EXPECT_NEAR(dims[i]->Zna, measured[i], Tol) << i;
  }
  EXPECT_EQ(dims[3]->podtip, 0);
  EXPECT_NEAR(dims[3]->Zna, 150, Tol);
  const auto texts = Texts(*dims[3]->Structur);
  ASSERT_EQ(texts.size(), 1u);
  // The reference size differs from the chain's own dimensions by its subtype 0 and by the code
  // appended to its text.
  EXPECT_EQ(texts[0], "150\\49");
  // The chain's dimension line lies one text gap above the contour.
  for (TLin* l : Of<TLin>(*dims[0]->Structur, KindLin))
    if (l->Tli.yl1 == l->Tli.yl2) {
      // The dimension line is the horizontal one, as the extension lines run vertically. Its
      // height is the contour's top edge plus 5: 400 + 5 = 405.
      EXPECT_NEAR(l->Tli.yl1, 405, Tol);
    }
  EXPECT_EQ(Gpr().TekStructur, &Outer);
}

TEST_F(HoleChains, WithoutReferenceSizesTheChainEndsAtItsLastHole) {
  // Turning the setting off drops the closing dimension, so three holes give three dimensions
  // instead of four.
  Drawing().AdvParams().SizesHelpSizeDraw = false;
  DrawTop({100, 300, 450}, Base(sLeft, sBottom));
  EXPECT_EQ(Razmers().size(), 3u);
  for (TRazmer* R : Razmers())
    EXPECT_EQ(R->podtip, 2);
}

TEST_F(HoleChains, TheChainStyleTurnsArrowStyleTwoIntoOneForGood) {
  // The chain code writes to the global arrow style and does not restore it, so later drawings see
  // style 1. Other styles, here 3, pass through unchanged.
  Gpr().ParRazRis.TipStrel = 2;
  DrawTop({100, 300}, Base(sLeft, sBottom));
  EXPECT_EQ(Gpr().ParRazRis.TipStrel, 1);
  Gpr().ParRazRis.TipStrel = 3;
  Layer.AllClear();
  // Without clearing the list the second call would add another chain to the one already there.
  Sizes.Clear();
  DrawTop({100, 300}, Base(sLeft, sBottom));
  EXPECT_EQ(Gpr().ParRazRis.TipStrel, 3);
}

TEST_F(HoleChains, ADimensionTooShortForArrowsTakesThePreviousLinesOuterArrow) {
  Drawing().AdvParams().SizesHelpSizeDraw = false;
  // 5 apart: two arrows of 5 do not fit.
  DrawTop({100, 105}, Base(sLeft, sBottom));
  const auto dims = Razmers();
  ASSERT_EQ(dims.size(), 2u);
  // The first two lines of a dimension are its extension lines, the third is the dimension line.
  // Null is returned if the dimension has fewer, and the callers assert on that.
  auto dimensionLine = [](const TRazmer& R) -> TLin* {
    const auto lines = Of<TLin>(*R.Structur, KindLin);
    return lines.size() > 2 ? lines[2] : nullptr;
  };
  TLin* first = dimensionLine(*dims[0]);
  TLin* second = dimensionLine(*dims[1]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(std::fabs(first->Tli.xl2 - first->Tli.xl1), 100, Tol);
  EXPECT_NEAR(std::fabs(second->Tli.xl2 - second->Tli.xl1), 5, Tol);
  EXPECT_EQ(first->tipns, 1);
  // The first dimension is 100 long and has room for its own arrows. It is changed when the second
  // one, only 5 long, is drawn, so its end must be read after the whole chain is done.
  EXPECT_EQ(first->tipks, 4) << "the previous line was rebuilt";
  EXPECT_EQ(first->tipl, 2);
  EXPECT_EQ(second->tipns, 2);
  EXPECT_EQ(second->tipks, 4);
}

TEST_F(HoleChains, ACommonDimensionLinePlacesItsTextsApart) {
  Drawing().FastSizeType = fstGeneralSizeLine;
  Drawing().AdvParams().SizesHelpSizeDraw = false;
  DrawTop({100, 300, 450}, Base(sLeft, sBottom));
  const auto dims = Razmers();
  ASSERT_EQ(dims.size(), 3u);
  // In this style the values are distances from the base at x 0 and not from the previous hole:
  // 100, 300 and 450, where the chain style gives 100, 200 and 150.
  const double values[] = {100, 300, 450};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dims[i]->podtip, 3) << i;
    EXPECT_EQ(dims[i]->gde_nadp, 3) << i;
    EXPECT_NEAR(dims[i]->Zna, values[i], Tol) << i;
  }
  // The chain takes the room of its widest text.
  const double room = 6 + GetTextLength(75, "450", 1, 2.5);
  // Drawing stores the room it used in the chain's height. The slant 75 and the text height 2.5
  // must match those of SetUp, and 5 is the lower limit.
  EXPECT_NEAR(Sizes.TopList[0]->Height(), std::max(5.0, room), Tol);
}

TEST_F(HoleChains, ABaseAtTheFarEndMeasuresFromThere) {
  // The holes are passed in the same ascending order as before; the side of the base reverses the
  // order of measuring. The first value is 600 - 450 = 150 and the last is 100 - 0 = 100.
  DrawTop({100, 300, 450}, Base(sRight, sBottom));
  const auto dims = Razmers();
  ASSERT_EQ(dims.size(), 4u);
  // From x 600: 450 first, then 300 and 100; the reference size to x 0.
  const double measured[] = {150, 150, 200, 100};
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(dims[i]->Zna, measured[i], Tol) << i;
}

TEST_F(HoleChains, CoincidentPointsAndEmptyChains) {
  // A hole on the base's own line measures nothing in chain style.
  TDrillHoleList holes(true);
  Hole(holes, 0, 380);
  double room = 0;
  RazmPrim().npr = 0;
  // The base point and the measured point share x 0, so the distance along the chain is zero and
  // no element may be added.
  TSizeDrawer::DrawFastSize(&Layer, Pnt{0, 0}, Pnt{0, 405}, Pnt{0, 380}, false, room);
  EXPECT_EQ(Layer.Count(), 0);

  double height = 0;
  try {
    // Nothing has been added to the top list in this test. An empty chain is reported by an
    // exception with a fixed text, so callers must check for holes first.
    DrawSizeChain(Sizes.TopList, Base(sLeft, sBottom), {}, height, 5, &Layer);
    FAIL() << "an empty chain was drawn";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "HoleList.Count = 0");
  }
}

TEST_F(HoleChains, ASymmetricBaseMeasuresEachEndFromItsOwnSide) {
  struct Case {
    TSymmetrBaseType Type;
    double Value;
  };
  for (const Case c : {Case{sbtValue, 100}, Case{sbtCenter, 0}}) {
    // The layer and the lists are emptied for each case; otherwise the second pass would also
    // count the first one's dimensions.
    Layer.AllClear();
    Sizes.Clear();
    Drawing().SymmetrBaseType = c.Type;
    Drawing().SymmetrBaseValue = c.Value;
    TDrillHoleList holes(true);
    for (double x : {30.0, 80.0, 520.0, 570.0})
      Hole(holes, x, 20);
    Sizes.BottomList.AddSizeFromHoles(holes);
    DrawGroupSizes(Sizes.BottomList, Base(sLeft, sBottom), Contour(), &Layer);
    const auto dims = Razmers();
    if (c.Type == sbtValue) {
      ASSERT_EQ(dims.size(), 5u);
      // 30 and 80 from x 0, the reference 80..520, then 570 and 520 from
      // x 600.
      const double measured[] = {30, 50, 440, 30, 50};
      const double holeX[] = {30, 80, 520, 570, 520};
      for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(dims[i]->Zna, measured[i], Tol) << i;
        EXPECT_NEAR(MeasuredX(*dims[i]), holeX[i], Tol) << i;
      }
      EXPECT_EQ(dims[2]->podtip, 0);
      EXPECT_EQ(Texts(*dims[2]->Structur), (std::vector<std::string>{"440\\49"}));
    } else {
      // Half of 600: the same split, the reference between the halves.
      ASSERT_EQ(dims.size(), 5u);
      // The limit is now 300 and the value 0 in the settings is not used for it. The holes fall
      // into the same two pairs, so the middle gap is again 440.
      EXPECT_NEAR(dims[2]->Zna, 440, Tol);
      EXPECT_EQ(dims[2]->podtip, 0);
    }
  }
}

// ---- callouts ----

class Callouts : public SizeDrawers {
protected:
  void SetUp() override {
    SizeDrawers::SetUp();
    Drawing().GabaritSize = gsBlank;
    for (int i = 0; i < 2; ++i) {
      TDrillHoleList group(false);
      // The hole is owned by Holes, while the group, built with false, just refers to it. A second
      // owning list would destroy the same hole twice.
      group.Add(Hole(Holes, 100 + 50 * i, 200));
      Texted.AddHolesGroup(group);
    }
  }
  // Declared before the lists that refer to its holes, so it is destroyed after them.
  TDrillHoleList Holes{true};
  TTextedHolesList Texted;
  TSizesList Sizes;
};

TEST_F(Callouts, TheyStackAwayFromTheBaseSide) {
  ASSERT_EQ(Texted.Count(), 2);
  struct Case {
    TSizedGroup Vertical;
    double Y0, Dy;
  };
  // The stack starts at the edge opposite the base and moves back towards the base in steps of 5:
  // y 400 then 395 for a bottom base, y 0 then 5 for a top base. In x both stand 5 outside the
  // right edge, at 605.
  for (const Case c : {Case{sBottom, 400, -5}, Case{sTop, 0, 5}}) {
    Layer.AllClear();
    DrawHolesCallouts(Texted, Contour(), Base(sLeft, c.Vertical), Sizes, &Layer);
    const auto signs = Of<TSpecznak>(Layer, KindSpecznak);
    ASSERT_EQ(signs.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(signs[i]->nomspc, 47);
      EXPECT_NEAR(signs[i]->Tp.xp, 605, Tol);
      EXPECT_NEAR(signs[i]->Tp.yp, c.Y0 + i * c.Dy, Tol);
      // Drawn for the right side: the shelf runs to the right.
      const auto lines = Of<TLin>(*signs[i]->Structur, KindLin);
      ASSERT_GE(lines.size(), 2u);
      // The second line of a sign is its shelf, and the order of its ends shows which side it was
      // built for.
      EXPECT_GT(lines[1]->Tli.xl2, lines[1]->Tli.xl1);
    }
  }
}

TEST_F(Callouts, AChainOnTheRightSendsThemLeft) {
  TDrillHoleList holes(true);
  Hole(holes, 580, 100);
  Hole(holes, 580, 300);
  Sizes.RightList.AddSizeFromHoles(holes);
  // The chain is not drawn in this test, so the height that drawing would store is set by hand.
  // The callouts use it to compare the room taken on both sides.
  Sizes.RightList[0]->SetHeight(5);
  DrawHolesCallouts(Texted, Contour(), Base(sLeft, sBottom), Sizes, &Layer);
  const auto signs = Of<TSpecznak>(Layer, KindSpecznak);
  ASSERT_EQ(signs.size(), 2u);
  // Both groups now need 5: the left side, past its overall size.
  EXPECT_NEAR(signs[0]->Tp.xp, 0 - 5 - 10, Tol);
  const auto lines = Of<TLin>(*signs[0]->Structur, KindLin);
  ASSERT_GE(lines.size(), 2u);
  // On the left side the shelf is mirrored and runs away from the contour.
  EXPECT_LT(lines[1]->Tli.xl2, lines[1]->Tli.xl1);
}

TEST_F(Callouts, AChainCalloutFollowsItsDimensionLine) {
  // This turns on the chain's own callout, which the base fixture of the chain tests turns off.
  // Both holes are alike, so one sign is expected.
  Drawing().AdvParams().SizesHolesInfoDraw = true;
  Drawing().HoleGroupStyle = hgsHole;
  TDrillHoleList holes(true);
  for (double x : {100.0, 300.0})
    Hole(holes, x, 20);
  Sizes.BottomList.AddSizeFromHoles(holes);
  DrawGroupSizes(Sizes.BottomList, Base(sLeft, sBottom), Contour(), &Layer);
  const auto signs = Of<TSpecznak>(Layer, KindSpecznak);
  ASSERT_EQ(signs.size(), 1u);
  // From the chain's start (the smaller x of the bottom group) along the
  // line at offset 5 below, to the left of the contour.
  EXPECT_NEAR(signs[0]->Tp.xp, 0, Tol);
  EXPECT_NEAR(signs[0]->Tp.yp, -5, Tol);
  const auto lines = Of<TLin>(*signs[0]->Structur, KindLin);
  ASSERT_GE(lines.size(), 1u);
  // The leader continues the dimension line at y -5 from x 0 to 5 outside the contour.
  EXPECT_NEAR(lines[0]->Tli.xl2, -5, Tol);
  EXPECT_EQ(Texts(*signs[0]->Structur).size(), 1u);

  // Off for groups along y unless the first hole is an edge hole.
  Layer.AllClear();
  TDrillHoleList side(true);
  Hole(side, 20, 100);
  Hole(side, 20, 300);
  Sizes.LeftList.AddSizeFromHoles(side);
  // The bottom chain stays in its own list and is not drawn again. These holes are drilled into
  // the face, along -z, so the group along y gets no callout.
  DrawGroupSizes(Sizes.LeftList, Base(sLeft, sBottom), Contour(), &Layer);
  EXPECT_TRUE(Of<TSpecznak>(Layer, KindSpecznak).empty());
}

} // namespace
} // namespace orv
