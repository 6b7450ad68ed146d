// Panel block geometry without the 3D frame: cut contours, band marks,
// part data, facings and the assembly mirror.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "Draw2DTestSupport.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"

using namespace orv;

namespace {

class PanelGeometry : public orv::test::TDraw2DTest {
protected:
  void SetUp() override {
    TDraw2DTest::SetUp();
    Gpr().NeRisovat = true;
  }
};

constexpr double Pi = std::numbers::pi;

// A frontal w x h panel, its contour counter-clockwise from (0, 0).
std::unique_ptr<TBlockM> Frontal(double w, double h) {
  auto b = std::make_unique<TBlockM>(3, TPColor{});
  b->NomerPanel = 1;
  b->X = w;
  b->Y = h;
  b->Z = 16;
  b->ParamM.AddNew("ДСП", "", 1, 0, 16);
  TOblBufer* l = b->WorkObl0.get();
  NewLin(l, TPColor{}, 1, 0, 0, 0, LIN{0, 0, w, 0});
  NewLin(l, TPColor{}, 1, 0, 0, 0, LIN{w, 0, w, h});
  NewLin(l, TPColor{}, 1, 0, 0, 0, LIN{w, h, 0, h});
  NewLin(l, TPColor{}, 1, 0, 0, 0, LIN{0, h, 0, 0});
  return b;
}

// An edge band at p of thickness dl, allowance al and item kind tipIz.
void AddBand(TBlockM& b, const Pnt& p, double dl, double al, int32_t tipIz = 0, double param2 = 0,
             const std::string& name = "ABS 2", double diam = 0) {
  auto k = std::make_unique<TKrepeg>(1, tipIz);
  k->Tipkr = 0;
  k->txt = name;
  k->tp2 = p;
  k->Dlina = dl;
  k->Param1 = al;
  k->Param2 = param2;
  k->Diam = diam;
  b.OblRasklad.Add(std::move(k));
}

struct TBox {
  Pnt lo, hi;
};

TBox BoxOf(const TOblBufer& l) {
  TBox b;
  l.GabaritM(b.lo, b.hi);
  return b;
}

// Every end of every line meets the end of another line.
bool Closed(const TOblBufer& l) {
  for (int32_t i = 0; i < l.Count(); ++i) {
    if (l.Items(i)->nom != KindLin) return false;
    const LIN& a = static_cast<const TLin*>(l.Items(i))->Tli;
    for (const Pnt& p : {a.pl1(), a.pl2()}) {
      int32_t hits = 0;
      for (int32_t j = 0; j < l.Count(); ++j) {
        if (j == i) continue;
        const LIN& b = static_cast<const TLin*>(l.Items(j))->Tli;
        if (RawnyPnt(p, b.pl1()) || RawnyPnt(p, b.pl2())) ++hits;
      }
      if (hits != 1) return false;
    }
  }
  return true;
}

void ExpectBox(const TOblBufer& l, double x1, double y1, double x2, double y2) {
  const TBox b = BoxOf(l);
  EXPECT_NEAR(b.lo.xp, x1, 1e-9);
  EXPECT_NEAR(b.lo.yp, y1, 1e-9);
  EXPECT_NEAR(b.hi.xp, x2, 1e-9);
  EXPECT_NEAR(b.hi.yp, y2, 1e-9);
}

TEST_F(PanelGeometry, CutContourTakesInnerBandsOffAndPutsAllowancesOn) {
  // Inner tape bands of thickness 1 on both long sides; the bottom one
  // has an allowance of 0.5.
  auto b = Frontal(800, 300);
  AddBand(*b, {400, 0}, 1, 0.5);
  AddBand(*b, {400, 300}, 1, 0);
  b->NewKromka();
  struct TCase {
    int32_t kak;
    double y1, y2;
  } cases[] = {{1, 0.5, 299}, {3, 1, 299}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kak);
    TOblBufer out(ScratchLayerNumber);
    b->UrezaliNew(*b->WorkObl0, out, c.kak);
    ASSERT_EQ(out.Count(), 4);
    EXPECT_TRUE(Closed(out));
    ExpectBox(out, 0, c.y1, 800, c.y2);
  }
  // The source contour is untouched.
  ExpectBox(*b->WorkObl0, 0, 0, 800, 300);
}

TEST_F(PanelGeometry, CutContourOfABandedRectangleHasClosedCorners) {
  auto b = Frontal(600, 400);
  AddBand(*b, {300, 0}, 2, 0);
  AddBand(*b, {600, 200}, 2, 0);
  AddBand(*b, {300, 400}, 2, 0);
  AddBand(*b, {0, 200}, 2, 0);
  b->NewKromka();
  TOblBufer out(ScratchLayerNumber);
  b->UrezaliNew(*b->WorkObl0, out, 1);
  ASSERT_EQ(out.Count(), 4);
  EXPECT_TRUE(Closed(out));
  ExpectBox(out, 2, 2, 598, 398);
  // Unmarked afterwards.
  for (int32_t i = 0; i < out.Count(); ++i)
    EXPECT_EQ(out.Items(i)->tipl, 1);
}

TEST_F(PanelGeometry, OuterBandsGoOutsideWithTheirAllowances) {
  // kak 0: the outer band's thickness and, in the second pass, its
  // allowance go outside; the inner band does not count.
  auto b = Frontal(800, 300);
  AddBand(*b, {400, 0}, 1, 0.5, 2);
  AddBand(*b, {400, 300}, 1, 0, 0);
  b->NewKromka();
  TOblBufer out(ScratchLayerNumber);
  b->UrezaliNew(*b->WorkObl0, out, 0);
  ASSERT_EQ(out.Count(), 4);
  EXPECT_TRUE(Closed(out));
  ExpectBox(out, 0, -1.5, 800, 300);
}

TEST_F(PanelGeometry, BandMarksFollowTheNearestCurveWithinOne) {
  auto b = Frontal(600, 400);
  AddBand(*b, {300, 0.9}, 2, 0);   // bottom, within 1.0
  AddBand(*b, {300, 0.5}, 0.5, 0); // bottom again: thicknesses add
  AddBand(*b, {300, 398.9}, 2, 0); // 1.1 from the top: ignored
  b->NewKromka();
  const TElement* bottom = b->WorkObl0->Items(0);
  EXPECT_EQ(bottom->tipl, 8);
  EXPECT_DOUBLE_EQ(bottom->tolst, 2.5);
  EXPECT_EQ(bottom->MasKromka.size(), 2u);
  const TElement* top = b->WorkObl0->Items(2);
  EXPECT_EQ(top->tipl, 1);
  EXPECT_DOUBLE_EQ(top->tolst, -1);
  EXPECT_TRUE(top->MasKromka.empty());
  // Back into the band list: the two marked ones only.
  b->OldKromka();
  EXPECT_EQ(b->OblRasklad.Count(), 2);
}

TEST_F(PanelGeometry, PartDataOfABandedPanelUseTheCutContour) {
  auto b = Frontal(700, 500);
  b->SetOrient("W");
  AddBand(*b, {350, 0}, 2, 0, 0, 4, "ABS 2", 1);
  AddBand(*b, {350, 500}, 2, 0, 0, -4, "ABS 2", 1);
  b->NewKromka();
  double g1, g2, s, dl, d1, d2, d3;
  TMasDl MR;
  b->Dai_ParamPaneli(g1, g2, s, dl, d1, d2, d3, MR);
  EXPECT_DOUBLE_EQ(g1, 700);
  EXPECT_DOUBLE_EQ(g2, 496);
  EXPECT_DOUBLE_EQ(s, 347200);
  EXPECT_DOUBLE_EQ(d1, 2392);
  ASSERT_EQ(MR.Count(), 1);
  EXPECT_EQ(MR[0].ParamFFF, 4);
  EXPECT_DOUBLE_EQ(MR[0].tl, 4);
  EXPECT_DOUBLE_EQ(MR[0].dlk1, 1402);
}

TEST_F(PanelGeometry, FacingPanelOwnsItsOwnMaterial) {
  auto b = Frontal(600, 400);
  auto pl = std::make_unique<TPlastik>(true);
  pl->Mpl = std::make_unique<draw2d::TMaterial>("Пластик HPL", 1, 0, 0.8, "P1");
  b->AddNewPL(std::move(pl));
  ASSERT_EQ(b->OblPlastik.Count(), 1);
  TPlastik& f = b->OblPlastik[0];
  ASSERT_TRUE(f.MBP);
  ASSERT_EQ(f.MBP->ParamM.Count(), 1);
  EXPECT_NE(&f.MBP->ParamM[0], f.Mpl.get());
  EXPECT_EQ(f.MBP->ParamM[0].imjM, "Пластик HPL");
  EXPECT_DOUBLE_EQ(f.MBP->Z, 0.8);
  EXPECT_EQ(f.MBP->NomPlastika, 0);
  // The facing took a copy of the contour, moved to its own position.
  EXPECT_EQ(f.OB->Count(), 4);
  EXPECT_EQ(f.MBP->KonturLayer()->Count(), 4);
  // Rebuilt on the other side and freed again: each material once.
  b->NewPlastik(true);
  ASSERT_EQ(b->OblPlastik.Count(), 1);
  EXPECT_FALSE(b->OblPlastik[0].Speredi);
  b->OblPlastik.AllClear();
  EXPECT_EQ(b->OblPlastik.Count(), 0);
}

TEST_F(PanelGeometry, PositionLettersAreCyrillic) {
  EXPECT_EQ(PositionLetter(0), "а");
  EXPECT_EQ(PositionLetter(1), "б");
  EXPECT_EQ(PositionLetter(31), "я");
}

TEST_F(PanelGeometry, ContourRectangleOfThePanelSizes) {
  struct TCase {
    int32_t tip;
    Pnt3 p;
    double x1, y1, x2, y2;
  } cases[] = {
      {3, {0, 10, 20}, 20, 10, 620, 410}, {1, {5, 10, 0}, 5, 10, 605, 410}, {2, {30, 0, 20}, 20, -430, 620, -30}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.tip);
    TBlockM b(c.tip, TPColor{});
    b.p = c.p;
    b.X = 600;
    b.Y = 400;
    b.NewKonturRect(0, 1);
    ASSERT_EQ(b.KonturLayer()->Count(), 4);
    ExpectBox(*b.KonturLayer(), c.x1, c.y1, c.x2, c.y2);
  }
}

TEST_F(PanelGeometry, AssemblyMirrorPutsTheListUnderConstructionBack) {
  InitTypebuf();
  TOblBufer layer(1);
  TSborkaM* a = NewSborka(&layer, "Шкаф", "", 0, 0);
  ASSERT_NE(a, nullptr);
  NewLin(a->Structur.get(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 10, 0});
  TOblBufer other(1);
  const LIN axis{0, 0, 0, 10};
  for (bool gde : {true, false}) {
    SCOPED_TRACE(gde);
    Gpr().TekStructur = &other;
    const int32_t before = layer.Count();
    a->Summet(gde, axis, true);
    EXPECT_EQ(Gpr().TekStructur, &other);
    TOblBufer& into = gde ? layer : other;
    ASSERT_EQ(into.Last()->nom, KindSborkaM);
    const TOblBufer* inner = into.Last()->InnerLayer();
    ASSERT_EQ(inner->Count(), 1);
    EXPECT_DOUBLE_EQ(static_cast<const TLin*>(inner->Items(0))->Tli.xl2, -10);
    if (gde) EXPECT_EQ(layer.Count(), before + 1);
  }
  // A copy that stays empty is removed again; the list is still the
  // caller's.
  TSborkaM* empty = NewSborka(&layer, "Пусто", "", 0, 0);
  const int32_t count = layer.Count();
  Gpr().TekStructur = &other;
  empty->Summet(true, axis, true);
  EXPECT_EQ(layer.Count(), count);
  EXPECT_EQ(Gpr().TekStructur, &other);
  // An assembly holding a turned panel is not mirrored.
  auto turned = std::make_unique<TBlockM>(3, TPColor{});
  turned->fiz = 0.5;
  a->Structur->Add(std::move(turned));
  const int32_t n = layer.Count();
  a->Summet(true, axis, true);
  EXPECT_EQ(layer.Count(), n);
  Gpr().TekStructur = nullptr;
}

} // namespace
