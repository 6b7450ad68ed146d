/*
 * Draws texts, hole callouts, assembly marks and linear dimensions into a bare layer and checks
 * the elements that come out. The drawers take scale, text height, slant and arrow settings from
 * the shared state behind Gpr(), so the fixture sets these to fixed values. Callouts, marks and
 * dimensions each gather their parts in a structure of their own; a test therefore looks for one
 * sign or dimension in Layer, inspects its inner list, and often checks that TekStructur points to
 * Outer again. Expected text widths are computed with the font routine instead of being written as
 * numbers.
 */
#include "drawgen/Drawings.Drawers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerState.h"
#include "doc2d/Doc2DStartup.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"
#include "drawings/core/Drawings.Classes.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

void ExpectPnt(const Pnt& p, double x, double y) {
  EXPECT_NEAR(p.xp, x, 1e-9);
  EXPECT_NEAR(p.yp, y, 1e-9);
}

// A layer to draw into, the real dimension builders, scale 0.5, text
// height 2.5; the drawing state is reset around each test.
class Drawers : public ::testing::Test {
protected:
  // The two start-up calls supply what the dimension builders need. The values are assigned after
  // Reset, which would otherwise overwrite them.
  void SetUp() override {
    StartUpDoc2D();
    StartUpDimensions();
    Gpr().Reset();
    ResetRazmerState();
    TGprDat& g = Gpr();
    g.TekMstb = 0.5;
    g.ParRazRis.VysTxt = 2.5;
    g.ParRazRis.NaklSim = 75;
    g.ParRazRis.RazmStrel = 5;
    g.ParRazRis.TipStrel = 1;
    g.TekStructur = &Outer;
  }
  // The elements are cleared first, while the drawing state they were made under still stands.
  void TearDown() override {
    Layer.AllClear();
    Outer.AllClear();
    ResetRazmerState();
    Gpr().Reset();
  }

  template <class T> static std::vector<T*> Of(const TOblBufer& list, int kind) {
    std::vector<T*> found;
    for (int32_t i = 0; i < list.Count(); ++i)
      if (list.Items(i)->nom == kind) found.push_back(static_cast<T*>(list.Items(i)));
    return found;
  }
  // Gives the strings in drawing order, so a comparison checks the sequence as well as the
  // content.
  static std::vector<std::string> Texts(const TOblBufer& list) {
    std::vector<std::string> texts;
    for (TText* t : Of<TText>(list, KindText))
      texts.push_back(t->Tte.txt);
    return texts;
  }
  // The number tells which kind of sign was built. A wrong number is reported but the sign is
  // still returned; nullptr means there is not exactly one sign in the layer.
  TSpecznak* OnlySign(int32_t number) {
    EXPECT_EQ(Layer.Count(), 1);
    if (Layer.Count() != 1 || Layer.Items(0)->nom != KindSpecznak) return nullptr;
    auto* s = static_cast<TSpecznak*>(Layer.Items(0));
    EXPECT_EQ(s->nomspc, number);
    return s;
  }
  // Measures with the current slant and height, the same values the sign drawers use, so the
  // expectations hold for whatever font metrics are loaded.
  static double Length(const std::string& text) {
    return GetTextLength(Gpr().ParRazRis.NaklSim, text, 1, Gpr().ParRazRis.VysTxt);
  }

  TOblBufer Layer{1};
  TOblBufer Outer{1};
};

// ---- aligned text ----

TEST_F(Drawers, TextAlignsByItsLengthAndHeight) {
  // Horizontal alignment shifts the start by a share of the text length, vertical alignment by a
  // share of its height. Height 3.5 at scale 0.5 is 7 units, so alTop gives 50 - 7 = 43 and
  // alClient 50 - 3.5 = 46.5; the other vertical values leave y at 50.
  struct Case {
    TAlignment H;
    TAlign V;
    double DxOfLength, Y;
  };
  // "AB" at (100, 50), height 3.5, scale 0.5: the height is 7 drawing units.
  const Case cases[] = {
      {taRightJustify, alTop, -1, 43}, {taCenter, alClient, -0.5, 46.5}, {taLeftJustify, alBottom, 0, 50},
      {taLeftJustify, alNone, 0, 50},  {taCenter, alLeft, -0.5, 50},
  };
  // Measured at 90 because this drawer writes upright text, although the current slant is 75.
  const double L = GetTextLength(90, "AB", 1, 3.5);
  ASSERT_GT(L, 0);
  for (const Case& c : cases) {
    Layer.AllClear();
    TTextDrawer::DrawText(&Layer, "AB", T2DPoint{100, 50}, 3.5, c.H, c.V);
    ASSERT_EQ(Layer.Count(), 1);
    auto* t = static_cast<TText*>(Layer.Items(0));
    EXPECT_NEAR(t->Tte.tp.xp, 100 + c.DxOfLength * L, 1e-9) << int(c.H) << " " << int(c.V);
    EXPECT_NEAR(t->Tte.tp.yp, c.Y, 1e-9) << int(c.H) << " " << int(c.V);
    EXPECT_EQ(t->Tte.naksim, 90);
    EXPECT_DOUBLE_EQ(t->Tte.hsim, 3.5);
    EXPECT_EQ(t->ColorEl.Color, Gpr().TablColor[2].Color);
  }
  Layer.AllClear();
  TTextDrawer::DrawText(&Layer, "", T2DPoint{100, 50}, 3.5, taCenter, alTop);
  EXPECT_EQ(Layer.Count(), 0);
}

// ---- hole callout ----

class HoleCallout : public Drawers {
protected:
  void SetUp() override {
    Drawers::SetUp();
    // The holes differ in position alone, so a single callout text can speak for the three of
    // them.
    for (Pnt p : {Pnt{150, 40}, Pnt{160, 40}, Pnt{170, 60}}) {
      auto hole = std::make_unique<TDrilledHole>(nullptr, nullptr);
      hole->SetPosition(TVector3d{p.xp, p.yp, 0});
      hole->SetDirection(TVector3d{0, 0, -1});
      hole->SetDiameter(5);
      hole->SetDepth(12);
      hole->SetDrillMode(hdmBlind);
      Holes.Add(std::move(hole));
    }
  }
  TDrillHoleList Holes;
};

TEST_F(HoleCallout, LeadersShelfAndTextOnEitherSide) {
  // The expected wording comes from the same helper with count 3; this test is about placement,
  // not about the text itself.
  const std::string text = TDrawingCalc::GetHolesText(*Holes[0], 3, true, true);
  const double L = Length(text);
  ASSERT_GT(L, 0);
  struct Case {
    TSizedGroup Group;
    double ShelfEnd, TextX;
  };
  // To the left the text fills 200 - L to 200 and the shelf runs 4 units past it. To the right the
  // text starts 4 units off and ends with the shelf at 204 + L. sTop behaves like sLeft.
  const Case cases[] = {{sLeft, 196 - L, 200 - L}, {sRight, 204 + L, 204}, {sTop, 196 - L, 200 - L}};
  for (const Case& c : cases) {
    Layer.AllClear();
    TSPCDrawer::Draw(&Layer, Holes, Pnt{200, 80}, c.Group);
    EXPECT_EQ(Gpr().TekStructur, &Outer);
    TSpecznak* s = OnlySign(47);
    ASSERT_NE(s, nullptr);
    ExpectPnt(s->Tp, 200, 80);
    const auto lines = Of<TLin>(*s->Structur, KindLin);
    ASSERT_EQ(lines.size(), 4u);
    // The leader to the first hole, the shelf, then the other leaders.
    const TLin* shelf = lines[1];
    // Index 1 is the shelf, so the leaders sit at 0, 2 and 3, in the order of the holes.
    const TLin* leaders[] = {lines[0], lines[2], lines[3]};
    for (int i = 0; i < 3; ++i) {
      const Pnt hole{Holes[i]->Position().x, Holes[i]->Position().y};
      ExpectPnt(leaders[i]->Tli.pl1(), 200, 80);
      ExpectPnt(leaders[i]->Tli.pl2(), hole.xp, hole.yp);
      EXPECT_EQ(leaders[i]->tipl, 2);
      EXPECT_EQ(leaders[i]->tipns, 0);
      EXPECT_EQ(leaders[i]->tipks, 1) << "the arrowhead is at the hole";
      EXPECT_EQ(leaders[i]->ColorEl, Gpr().TablColor[2]);
    }
    ExpectPnt(shelf->Tli.pl1(), 200, 80);
    ExpectPnt(shelf->Tli.pl2(), c.ShelfEnd, 80);
    EXPECT_EQ(shelf->tipl, 2);
    EXPECT_EQ(shelf->tipns + shelf->tipks, 0);
    const auto texts = Of<TText>(*s->Structur, KindText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Tte.txt, text);
    ExpectPnt(texts[0]->Tte.tp, c.TextX, 84);
  }
}

TEST_F(HoleCallout, AnEmptyListAddsNothing) {
  TDrillHoleList none;
  // Without holes there must be no empty sign left behind in the layer.
  TSPCDrawer::Draw(&Layer, none, Pnt{200, 80}, sLeft);
  EXPECT_EQ(Layer.Count(), 0);
  EXPECT_EQ(Gpr().TekStructur, &Outer);
}

// ---- assembly marks ----

TEST_F(Drawers, APanelMarkListsItsFacingsAtTwiceTheTextHeight) {
  TDesigner3D ds;
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->SetArtPos("12");
  // Two facings give two more texts, the position followed by а and б.
  panel->Plastics()->Add();
  panel->Plastics()->Add();
  TSPCDrawer::DrawAssembly(&Layer, Pnt{0, 0}, Pnt{30, 20}, panel);
  EXPECT_EQ(Gpr().TekStructur, &Outer);
  // The mark is written at height 5, twice the current 2.5, and that current height has to be back
  // in place afterwards.
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 2.5);
  TSpecznak* s = OnlySign(19);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Texts(*s->Structur), (std::vector<std::string>{"12", "12а", "12б"}));
  for (TText* t : Of<TText>(*s->Structur, KindText))
    EXPECT_DOUBLE_EQ(t->Tte.hsim, 5);
}

TEST_F(Drawers, AMarkOfAPlainObjectIsItsPositionAlone) {
  TDesigner3D ds;
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->SetArtPos("7");
  TSPCDrawer::DrawAssembly(&Layer, Pnt{0, 0}, Pnt{30, 20}, panel);
  TSpecznak* s = OnlySign(19);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Texts(*s->Structur), (std::vector<std::string>{"7"}));
}

TEST_F(Drawers, AMarkInACircle) {
  TSPCDrawer::DrawAssemblyCircle(&Layer, Pnt{10, 10}, "5");
  EXPECT_EQ(Gpr().TekStructur, &Outer);
  TSpecznak* s = OnlySign(52);
  ASSERT_NE(s, nullptr);
  const auto circles = Of<TOkr>(*s->Structur, KindOkr);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_DOUBLE_EQ(circles[0]->TOk.RO, 5);
  EXPECT_EQ(circles[0]->tipl, 1);
  const auto texts = Of<TText>(*s->Structur, KindText);
  ASSERT_EQ(texts.size(), 1u);
  // The text is centred on (10, 10): half its length to the left, and half its height down. Height
  // 2.5 at scale 0.5 is 5 units, which gives y = 10 - 2.5 = 7.5.
  ExpectPnt(texts[0]->Tte.tp, 10 - Length("5") / 2, 7.5);
  EXPECT_EQ(texts[0]->ColorEl.Color, Gpr().TablColor[2].Color);
}

TEST_F(Drawers, AShelfCircleMarkIsSignThirtySix) {
  TSPCDrawer::DrawAssemblyShelfCircle(&Layer, Pnt{0, 0}, Pnt{40, 30}, "3");
  EXPECT_EQ(Gpr().TekStructur, &Outer);
  TSpecznak* s = OnlySign(36);
  ASSERT_NE(s, nullptr);
  EXPECT_GT(s->Structur->Count(), 0);
  EXPECT_EQ(Texts(*s->Structur), (std::vector<std::string>{"3"}));
}

// ---- linear dimensions ----

TRazmer* OnlyRazmer(TOblBufer& layer) {
  // Same contract as OnlySign, for a layer that should hold one dimension.
  EXPECT_EQ(layer.Count(), 1);
  if (layer.Count() != 1 || layer.Items(0)->nom != KindRazmer) return nullptr;
  return static_cast<TRazmer*>(layer.Items(0));
}

TEST_F(Drawers, AParallelDimensionWritesTheGivenValue) {
  // The points are 50 apart while 42 is passed, so a measured value would show up at once. The
  // third point lies square to the line, as -8 * 30 + 6 * 40 = 0.
  TSizeDrawer::DrawParallelRazmer(&Layer, Pnt{0, 0}, Pnt{30, 40}, Pnt{-8, 6}, 42);
  TRazmer* R = OnlyRazmer(Layer);
  ASSERT_NE(R, nullptr);
  EXPECT_EQ(R->tiprazm, 1);
  EXPECT_EQ(R->podtip, 0);
  EXPECT_EQ(R->gde_nadp, 1);
  EXPECT_FALSE(R->paral);
  EXPECT_DOUBLE_EQ(R->Zna, 42);
  EXPECT_EQ(RazmTxt1().tt.txt, "42");
  EXPECT_EQ(Texts(*R->Structur), (std::vector<std::string>{"42"}));
  EXPECT_FALSE(RazmerState().RazmParal);
  EXPECT_EQ(Gpr().TekStructur, &Outer);
  // The dimension line runs along p1-p2 (50 long), not along an axis.
  bool along = false;
  for (TLin* l : Of<TLin>(*R->Structur, KindLin)) {
    const double dx = l->Tli.xl2 - l->Tli.xl1, dy = l->Tli.yl2 - l->Tli.yl1;
    // The direction (30, 40) satisfies dx * 4 = dy * 3, and the length must be 50. Checking both
    // keeps extension lines and arrow parts from passing as the dimension line.
    if (std::fabs(dx * 4 - dy * 3) < 1e-6 && std::fabs(std::hypot(dx, dy) - 50) < 1e-6) along = true;
  }
  EXPECT_TRUE(along);
}

TEST_F(Drawers, ALineDimensionWithTheStarClearsTheToleranceAndShelf) {
  TGprDat& g = Gpr();
  g.TekParRaz.TochnLin = 0;
  // Tolerance and shelf are filled in beforehand so that their clearing by the call can be seen.
  g.TekParRaz.Kwalitet = "H7";
  g.TekParRaz.polka = true;
  TSizeDrawer::DrawLineRazmer(&Layer, Pnt{0, 0}, Pnt{0, 25}, Pnt{-10, 25}, true);
  TRazmer* R = OnlyRazmer(Layer);
  ASSERT_NE(R, nullptr);
  EXPECT_EQ(R->tiprazm, 1);
  EXPECT_EQ(R->gde_nadp, 1);
  EXPECT_EQ(R->nzw, 0);
  EXPECT_DOUBLE_EQ(R->Zna, 25);
  // The star is appended to the measured 25 as the character sequence \49; without the star the
  // text is the bare number and nzw is -1 instead of 0.
  EXPECT_EQ(RazmTxt1().tt.txt, "25\\49");
  EXPECT_TRUE(RazmTxt2().tt.txt.empty());
  EXPECT_TRUE(g.TekParRaz.Kwalitet.empty());
  EXPECT_FALSE(g.TekParRaz.polka);
  EXPECT_FALSE(Of<TLin>(*R->Structur, KindLin).empty());

  Layer.AllClear();
  TSizeDrawer::DrawLineRazmer(&Layer, Pnt{0, 0}, Pnt{0, 25}, Pnt{-10, 25}, false);
  R = OnlyRazmer(Layer);
  ASSERT_NE(R, nullptr);
  EXPECT_EQ(R->nzw, -1);
  EXPECT_EQ(RazmTxt1().tt.txt, "25");
}

} // namespace
} // namespace orv
