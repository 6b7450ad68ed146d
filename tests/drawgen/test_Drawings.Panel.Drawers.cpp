/*
 * Checks what three panel drawers put into a drawing buffer: edge band marks, the section of a
 * bent panel, and the texture direction as arrows or as a leader. The tests build a panel, a
 * profile or a rectangle, let the drawer fill a layer or its own buffer, then pick the resulting
 * objects out by kind and compare texts and coordinates. The drawers depend on the global Gpr()
 * and on shared drawing parameters, so the fixture sets these up before a test and resets the
 * parameters and dimension state after it.
 */
#include "drawgen/Drawings.Panel.Drawers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../doc2d/Doc2DTestSupport.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerState.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

constexpr double Tol = 0.001;

class PanelDrawers : public test::TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    StartUpDimensions();
    InitTypebuf();
    // Parameters and dimension state are shared by the whole process, so they are dropped here and
    // again in TearDown. Otherwise a test that changes them, such as the one setting
    // ButtsDrawType, would influence the next.
    FreeDrawingsParams();
    ResetRazmerState();
    TGprDat& g = Gpr();
    g.TekMstb = 1;
    g.ParRazRis.VysTxt = 2.5;
    g.ParRazRis.NaklSim = 75;
    g.ParRazRis.TipStrel = 1;
    g.TekParRaz.TochnLin = 1;
    // Outer serves as a marker: a drawer may redirect TekStructur while it fills a block, but must
    // put this address back, which the tests compare after drawing.
    g.TekStructur = &Outer;
  }
  void TearDown() override {
    Layer.AllClear();
    Outer.AllClear();
    ResetRazmerState();
    FreeDrawingsParams();
    TDoc2DTest::TearDown();
  }
  static TCreateDrawingsParamsDrawingAdvanced& Adv() { return DrawingsParams()->ActiveSet()->Drawing().AdvParams(); }
  // Looks at the top level of the list only; objects inside a block are found by passing that
  // block's Structur. The cast is unchecked, so T must be the class that belongs to kind.
  template <class T> static std::vector<T*> Of(const TOblBufer& list, int kind) {
    std::vector<T*> found;
    for (int32_t i = 0; i < list.Count(); ++i)
      if (list.Items(i)->nom == kind) found.push_back(static_cast<T*>(list.Items(i)));
    return found;
  }
  // ASSERT macros need a void function, so a wrong count is recorded with EXPECT and nullptr is
  // returned. Callers must therefore assert the result before using it.
  static TBlock* OnlyBlock(const TCustomItemDrawer& d) {
    EXPECT_EQ(d.DrBufer()->Count(), 1);
    if (d.DrBufer()->Count() != 1 || d.DrBufer()->Items(0)->nom != KindBlock) return nullptr;
    return static_cast<TBlock*>(d.DrBufer()->Items(0));
  }
  // The panel is created for the model of ds and handed out as a raw pointer that no test deletes.
  TFurnPanel* Panel(double w, double h) {
    TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
    p->MakeRectangleContour(w, h);
    p->SetThickness(16);
    return p;
  }

  TOblBufer Layer{1};
  TOblBufer Outer{1};
  TDesigner3D ds;
};

// ---- band marks of a panel ----

TEST_F(PanelDrawers, TheBandViewDrawsFullMarksAndKeepsTheMarkStyle) {
  TFurnPanel* panel = Panel(750, 500);
  for (int32_t e : {0, 1}) {
    TFurnButt* b = panel->Butts()->Add();
    b->SetElemIndex(e);
    b->SetSign("К" + std::to_string(e));
  }
  // A value other than the one needed for full marks, so that the check after drawing shows the
  // drawer restores the user's setting.
  Adv().ButtsDrawType = bdShort;
  TFurnPanelButtsDrawer drawer;
  drawer.SetPanel(panel);
  EXPECT_EQ(drawer.ButtList().Count(), 2);
  // At 0.4 the 750 x 500 panel comes out as 300 x 200; the bare panel further down, which has that
  // size already, gets scale 1.
  EXPECT_DOUBLE_EQ(drawer.GetDrawMstb(), 0.4);
  drawer.DrawButtsSpecznaks(&Layer);
  EXPECT_EQ(Adv().ButtsDrawType, bdShort);
  EXPECT_EQ(Gpr().TekStructur, &Outer);
  const auto signs = Of<TSpecznak>(Layer, KindSpecznak);
  ASSERT_EQ(signs.size(), 2u);
  for (TSpecznak* s : signs)
    EXPECT_EQ(s->nomspc, 25) << "full marks, though hidden bands";
  // The bottom band in its middle, the right one in its middle.
  EXPECT_NEAR(signs[0]->Tp.xp, 375, Tol);
  EXPECT_NEAR(signs[0]->Tp.yp, 0, Tol);
  EXPECT_NEAR(signs[1]->Tp.xp, 750, Tol);
  EXPECT_NEAR(signs[1]->Tp.yp, 250, Tol);

  // Mirrored about x: the bottom band's element runs from (0, 0) to (-750, 0).
  drawer.Transform(sAxisX, 0);
  const T2DElement* e = drawer.ButtList()[0]->Elem();
  ASSERT_TRUE(e->IsLine());
  EXPECT_NEAR(std::fabs(e->AsLine().Pos1.x + e->AsLine().Pos2.x), 750, Tol);

  // A panel without bands adds nothing to the layer, not even an empty object.
  TFurnPanelButtsDrawer bare;
  bare.SetPanel(Panel(300, 200));
  Layer.AllClear();
  bare.DrawButtsSpecznaks(&Layer);
  EXPECT_EQ(Layer.Count(), 0);
  EXPECT_DOUBLE_EQ(bare.GetDrawMstb(), 1);
}

// ---- bent panel view ----

class BentView : public PanelDrawers {
protected:
  // A profile: 100 straight, then a quarter turn of radius 50.
  void SetUp() override {
    PanelDrawers::SetUp();
    Profile.AddLine(0, 0, 100, 0);
    // The points are start, end and centre: (100, 50) lies 50 from both ends. The arc leaves the
    // line without a kink and ends at (150, 50) heading straight up, which Closing relies on.
    Profile.Add(std::make_unique<T2DArc>(T2DPoint{100, 0}, T2DPoint{150, 50}, T2DPoint{100, 50}, true));
  }
  // The closing lines: the two segments of the block that are not part of
  // an offset curve (they run across the section at the profile's ends).
  std::vector<LIN> Closing(const TBlock& block) {
    std::vector<LIN> out;
    for (TLin* l : Of<TLin>(*block.Structur, KindLin)) {
      // The profile starts along x, so its cross line there has x = 0 at both ends; it finishes
      // along y, so the other cross line has y = 50 at both ends. An offset of the straight part
      // runs from x = 0 to x = 100 and fails both tests.
      const bool acrossStart = std::fabs(l->Tli.xl1) < Tol && std::fabs(l->Tli.xl2) < Tol;
      const bool acrossEnd = std::fabs(l->Tli.yl1 - 50) < Tol && std::fabs(l->Tli.yl2 - 50) < Tol;
      if (acrossStart || acrossEnd) out.push_back(l->Tli);
    }
    return out;
  }
  T2DElemList Profile;
};

TEST_F(BentView, FacingsWidenTheSectionOnTheirSide) {
  struct Case {
    TFurnPanelFaceType Bent;
    double Sign;
  };
  std::vector<double> sides;
  // Both rounds use the same facing on the back, so only the bend direction differs between them.
  for (const Case c : {Case{fpfFront, 1}, Case{fpfBack, -1}}) {
    TFurnPanel* panel = Panel(600, 400);
    panel->SetBentDirection(c.Bent);
    panel->SetInterlayerThickness(0.1);
    TFurnPlastic* back = panel->Plastics()->Add();
    back->SetSide(fpfBack);
    // The facing counts together with its interlayer: 0.6 + 0.1 = 0.7 beyond the 16 of the panel,
    // hence the 16.7 expected below.
    back->SetThickness(0.6);
    TPanelBentViewDrawer drawer;
    drawer.SetBentContour(Profile);
    drawer.Draw(*panel);
    EXPECT_EQ(Gpr().TekStructur, &Outer);
    TBlock* block = OnlyBlock(drawer);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->zagolowok, "Вид гнутой панели");
    // The section from -0.7 to 16 (times the bend's side) at both ends.
    const auto closing = Closing(*block);
    ASSERT_EQ(closing.size(), 2u);
    for (const LIN& l : closing) {
      const double len = std::hypot(l.xl2 - l.xl1, l.yl2 - l.yl1);
      EXPECT_NEAR(len, 16.7, Tol);
    }
    // At the start the section spans y from -0.7 to 16 on one side of the
    // profile and the mirror of that for a bend to the back.
    const LIN& start = std::fabs(closing[0].xl1) < Tol ? closing[0] : closing[1];
    const double lo = std::min(start.yl1, start.yl2), hi = std::max(start.yl1, start.yl2);
    // The section's middle is 7.65 above or below the profile, so its sign tells the side. Which
    // side belongs to the front is left open.
    const double side = (lo + hi) / 2 > 0 ? 1 : -1;
    EXPECT_NEAR(hi - lo, 16.7, Tol);
    // Multiplying by the case's sign makes opposite sides equal: a front bend above gives 1 * 1
    // and a back bend below gives -1 * -1, both 1.
    sides.push_back(side * c.Sign);
    // The arc's radius and the caption.
    const auto dims = Of<TRazmer>(*block->Structur, KindRazmer);
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_DOUBLE_EQ(dims[0]->Zna, 50);
    const auto texts = Of<TText>(*block->Structur, KindText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Tte.txt, "Вид гнутой панели");
  }
  // The two bends put the section on opposite sides of the profile.
  ASSERT_EQ(sides.size(), 2u);
  EXPECT_EQ(sides[0], sides[1]);
}

TEST_F(BentView, WithoutFacingsTwoCurvesAreJoinedAtBothEnds) {
  TFurnPanel* panel = Panel(600, 400);
  TPanelBentViewDrawer drawer;
  drawer.SetBentContour(Profile);
  drawer.Draw(*panel);
  TBlock* block = OnlyBlock(drawer);
  ASSERT_NE(block, nullptr);
  const auto closing = Closing(*block);
  ASSERT_EQ(closing.size(), 2u);
  for (const LIN& l : closing)
    EXPECT_NEAR(std::hypot(l.xl2 - l.xl1, l.yl2 - l.yl1), 16, Tol);
  // Two curves of two elements each and the two closing lines.
  EXPECT_EQ(Of<TLin>(*block->Structur, KindLin).size(), 4u);
  EXPECT_EQ(Of<TDug>(*block->Structur, KindDug).size(), 2u);

  // A mirror inverts the copy's elements.
  TPanelBentViewDrawer copy;
  copy.Assign(drawer);
  ASSERT_EQ(copy.BentContour().Count(), 2);
  copy.Transform(sAxisY, 0);
  const T2DLine& first = copy.BentContour().Objects(0)->AsLine();
  // The x values are kept while the ends change places: the line that ran from 0 to 100 now runs
  // from 100 to 0.
  EXPECT_NEAR(first.Pos1.x, 100, Tol);
  EXPECT_NEAR(first.Pos2.x, 0, Tol);
}

// ---- texture direction ----

TEST_F(PanelDrawers, TextureArrowsSpanTheMiddleThird) {
  TTexturDirectionDrawer drawer;
  // The four points are the middles of the left, right, top and bottom sides of a 600 x 400
  // rectangle, not its corners.
  drawer.Rect = {{0, 200}, {600, 200}, {300, 400}, {300, 0}};
  drawer.TextureOrientation = ftoHorizontal;
  drawer.DrawAsArrows();
  EXPECT_EQ(Gpr().TekStructur, &Outer);
  TBlock* block = OnlyBlock(drawer);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "Направление текстуры");
  auto lines = Of<TLin>(*block->Structur, KindLin);
  ASSERT_EQ(lines.size(), 2u);
  // Along the texture the lines take the middle third of 600, from 200 to 400. Across it they lie
  // a tenth of the height, 40, on either side of the centre at y = 200.
  EXPECT_TRUE(test::SameLine(lines[0]->Tli, LIN{200, 240, 400, 240}));
  EXPECT_TRUE(test::SameLine(lines[1]->Tli, LIN{200, 160, 400, 160}));
  for (TLin* l : lines) {
    EXPECT_EQ(l->tipl, 2);
    EXPECT_EQ(l->ColorEl.Color, 0x808080u);
    EXPECT_FALSE(l->ColorEl.PoSloy);
    EXPECT_EQ(l->tipns, 1);
    EXPECT_EQ(l->tipks, 1);
  }
  // Drawing adds to the buffer, and OnlyBlock accepts a single object, so the horizontal result
  // has to go first.
  drawer.Clear();
  drawer.TextureOrientation = ftoVertical;
  drawer.DrawAsArrows();
  block = OnlyBlock(drawer);
  ASSERT_NE(block, nullptr);
  lines = Of<TLin>(*block->Structur, KindLin);
  ASSERT_EQ(lines.size(), 2u);
  // The same rule turned: the middle third of 400 is 133.333 to 266.667, and the lines lie 600 /
  // 10 = 60 either side of x = 300.
  EXPECT_TRUE(test::SameLine(lines[0]->Tli, LIN{360, 133.333, 360, 266.667}));
  EXPECT_TRUE(test::SameLine(lines[1]->Tli, LIN{240, 133.333, 240, 266.667}));
}

TEST_F(PanelDrawers, TheTextureLeaderIsADimensionWithItsTextAlone) {
  TTexturDirectionDrawer drawer;
  drawer.Rect = {{0, 200}, {600, 200}, {300, 400}, {300, 0}};
  drawer.TextureOrientation = ftoHorizontal;
  drawer.DrawAsSPC();
  EXPECT_EQ(Gpr().TekStructur, &Outer);
  const auto dims = Of<TRazmer>(*drawer.DrBufer(), KindRazmer);
  ASSERT_EQ(dims.size(), 1u);
  const TRazmer& R = *dims[0];
  EXPECT_EQ(R.gde_nadp, 2);
  EXPECT_EQ(R.podtip, 0);
  EXPECT_FALSE(R.paral);
  EXPECT_EQ(R.txtdo, "Направление текстуры");
  const auto texts = Of<TText>(*R.Structur, KindText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->Tte.txt, "Направление текстуры");
  // The dimension line from (100, 133.333) to (300, 133.333).
  bool found = false;
  // The dimension may hold other lines too, so the expected one is searched for instead of taken
  // by index. It runs from a sixth to half of the width, at a third of the height.
  for (TLin* l : Of<TLin>(*R.Structur, KindLin))
    if (test::SameLine(l->Tli, LIN{100, 133.333, 300, 133.333})) found = true;
  EXPECT_TRUE(found);
}

} // namespace
} // namespace orv
