// The old 3D primitives of drawings: chords, point turns, cylinders and the
// prism of a panel contour.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Draw2DTestSupport.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Old3D.h"
#include "draw2d/Typebuf.Peres.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/geom.h"

using namespace orv;
using namespace orv::old3d;

namespace {

constexpr double Pi = std::numbers::pi;

class Old3D : public orv::test::TDraw2DTest {
protected:
  void SetUp() override {
    TDraw2DTest::SetUp();
    Povorot3() = TPovorot3{};
    Gpr().NeRisovat = true;
  }
  void TearDown() override {
    Povorot3() = TPovorot3{};
    TDraw2DTest::TearDown();
  }
};

TEST_F(Old3D, ArcChordsByRadius) {
  struct TCase {
    double R, step;
  } cases[] = {{5, 0.41106}, {0.4, Pi / 4}, {100, std::atan(std::sqrt(1 - 0.995 * 0.995))}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.R);
    EXPECT_NEAR(ChordStep(c.R), c.step, 1e-5);
  }
  // A full turn of radius 5: 15 steps and the closing chord.
  TDuga3D circle(TPColor{}, Pnt3{}, 5, 0, 2 * Pi, 3, 7);
  ASSERT_EQ(circle.ml.size(), 16u);
  EXPECT_EQ(circle.ml.front()->inkont, 7);
  // A step landing exactly on the end leaves a closing chord of no length.
  TDuga3D quarter(TPColor{}, Pnt3{}, 0.4, 0, Pi / 2, 3, 0);
  ASSERT_EQ(quarter.ml.size(), 3u);
  EXPECT_NEAR(quarter.ml.back()->GetDlina(), 0, 1e-12);
  // Another plane code: no chords.
  TDuga3D none(TPColor{}, Pnt3{}, 5, 0, Pi, 4, 0);
  EXPECT_TRUE(none.ml.empty());
}

TEST_F(Old3D, PointsAreMadeMirroredAndTurnBack) {
  TPoint3D p(1, 2, 3);
  EXPECT_DOUBLE_EQ(p.tp.xp, 1);
  EXPECT_DOUBLE_EQ(p.tp.yp, -2);
  EXPECT_DOUBLE_EQ(p.tp.zp, 3);
  // At zero angles (x, y, z) becomes (-y, x, z).
  p.Affin3D(0, 0, 0, 0, 0, 0);
  EXPECT_DOUBLE_EQ(p.tp.xp, 2);
  EXPECT_DOUBLE_EQ(p.tp.yp, 1);
  EXPECT_DOUBLE_EQ(p.tp.zp, 3);
  for (const Pnt3 angles : {Pnt3{0.3, -1.1, 2.5}, Pnt3{Pi / 2, 0, Pi}, Pnt3{0, 0, 0}}) {
    TPoint3D q(4, -5, 6);
    const Pnt3 before = q.tp;
    q.Affin3D(9, 9, 9, angles.xp, angles.yp, angles.zp);
    q.DeAffin3D(angles.xp, angles.yp, angles.zp);
    EXPECT_NEAR(q.tp.xp, before.xp, 1e-12);
    EXPECT_NEAR(q.tp.yp, before.yp, 1e-12);
    EXPECT_NEAR(q.tp.zp, before.zp, 1e-12);
  }
}

TEST_F(Old3D, ACylinderSeenEndOnIsOneCircle) {
  TOblBufer out(ScratchLayerNumber);
  TGprGuard<TOblBufer*> structur(Gpr().TekStructur, &out);
  // Plane code 2: the axis along y, which the turn at zero angles sends
  // along x, the direction the projection drops.
  TCilindr e(TPColor{}, Pnt3{0, 0, 0}, 4, 16, 2);
  e.DlosiBlock = 2;
  e.Affin3D(0, 0, 0, 0, 0, 0);
  e.Draw(1);
  int32_t circles = 0, axes = 0, others = 0;
  for (int32_t i = 0; i < out.Count(); ++i) {
    const TElement* el = out.Items(i);
    if (el->nom == KindOkr)
      ++circles;
    else if (el->nom == KindLin && el->tipl == 4)
      ++axes;
    else
      ++others;
  }
  EXPECT_EQ(circles, 1);
  EXPECT_EQ(axes, 2);
  EXPECT_EQ(others, 0);
  ASSERT_GE(out.Count(), 3);
  EXPECT_DOUBLE_EQ(static_cast<const TOkr*>(out.Items(0))->TOk.RO, 4);
  const LIN& h = static_cast<const TLin*>(out.Items(1))->Tli;
  EXPECT_NEAR(std::fabs(h.xl2 - h.xl1) + std::fabs(h.yl2 - h.yl1), 12, 1e-9);
}

TEST_F(Old3D, PrismOfAContour) {
  TOblBufer contour(ScratchLayerNumber);
  NewLin(&contour, TPColor{}, 1, 0, 0, 0, LIN{0, 0, 100, 0});
  NewLin(&contour, TPColor{}, 4, 0, 0, 0, LIN{0, 10, 100, 10}); // an axis line
  NewOkr(&contour, TPColor{}, 1, 0, OKR{50, 50, 5});
  struct TCase {
    int32_t tip;
    size_t elements;
  } cases[] = {{1, 5}, {2, 5}, {3, 5}, {9, 5}, {5, 0}, {4, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.tip);
    TPrizma prism(TPColor{}, &contour, c.tip, 0, 16);
    // Four lines of the one contour line and one cylinder.
    EXPECT_EQ(prism.ml.size(), c.elements);
  }
  TPrizma prism(TPColor{}, &contour, 3, 0, 16);
  ASSERT_EQ(prism.ml.size(), 5u);
  EXPECT_EQ(prism.ml[0]->inkont, 1);
  EXPECT_EQ(prism.ml[1]->inkont, 2);
  EXPECT_EQ(prism.ml[2]->inkont, 0);
  EXPECT_EQ(prism.ml[4]->tip, Kind3DCilindr);
}

TEST_F(Old3D, PanelPrismOfAVerticalPanelAndItsFacingBlocks) {
  TBlockM b(1, TPColor{0x123456, false});
  b.p = {0, 0, 100};
  b.Z = 16;
  TOblBufer* c = b.KonturLayer();
  NewLin(c, TPColor{}, 1, 0, 0, 0, LIN{0, 0, 500, 0});
  NewLin(c, TPColor{}, 1, 0, 0, 0, LIN{500, 0, 500, 720});
  NewLin(c, TPColor{}, 1, 0, 0, 0, LIN{500, 720, 0, 720});
  NewLin(c, TPColor{}, 1, 0, 0, 0, LIN{0, 720, 0, 0});
  auto pl = std::make_unique<TPlastik>(true);
  pl->Mpl = std::make_unique<draw2d::TMaterial>("HPL", 1, 0, 1, "");
  b.AddNewPL(std::move(pl));
  TOblBufer out(ScratchLayerNumber);
  DrawPanelPrism(&out, b, 1, 0, 0, 0);
  // The panel's own lines lie between its faces at z 100 and 116 (the
  // facing's place needs the 3D frame, which this library lacks).
  Pnt lo{1e9, 1e9}, hi{-1e9, -1e9};
  for (int32_t i = 0; i < out.Count(); ++i)
    if (out.Items(i)->nom == KindLin) {
      const LIN& l = static_cast<const TLin*>(out.Items(i))->Tli;
      GabaritPnt(l.pl1(), lo, hi);
      GabaritPnt(l.pl2(), lo, hi);
    }
  EXPECT_NEAR(lo.xp, 100, 1e-9);
  EXPECT_NEAR(hi.xp, 116, 1e-9);
  EXPECT_NEAR(lo.yp, 0, 1e-9);
  EXPECT_NEAR(hi.yp, 720, 1e-9);
  // The facing is a block "~$PL0" linked both ways.
  ASSERT_GT(out.Count(), 0);
  const TElement* last = out.Last();
  ASSERT_EQ(last->nom, KindBlock);
  EXPECT_EQ(last->BlockHeading(), "~$PL0");
  EXPECT_EQ(last->TMPAdres, &b.OblPlastik[0]);
  EXPECT_EQ(b.OblPlastik[0].AdrBlock, last);
  EXPECT_GT(last->InnerLayer()->Count(), 0);
  // The rotation pivot is left at the panel.
  EXPECT_DOUBLE_EQ(Povorot3().TochkaPov.zp, 100);
  EXPECT_EQ(Gpr().TekStructur, nullptr);
}

} // namespace
