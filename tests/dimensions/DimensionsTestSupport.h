// The fixture of the dimension builders: a layer and a list under
// construction (TekStructur), the working state at its start values, scale
// 1, arrows of 5 mm of kind 1, text height 5.
#pragma once

#include <gtest/gtest.h>

#include "../draw2d/StructuresTestSupport.h"
#include "dimensions/RazmerLines.h"
#include "dimensions/RazmerState.h"
#include "draw2d/Typebuf.Primitives.h"

namespace orv::test {

class TDimensionsTest : public TStructuresTest {
protected:
  void SetUp() override {
    TStructuresTest::SetUp();
    ResetRazmerState();
    TGprDat& g = Gpr();
    g.ParRazRis.RazmStrel = 5;
    g.ParRazRis.TipStrel = 1;
    g.ParRazRis.VysTxt = 5;
    g.ParRazRis.NaklSim = 75;
    g.TekStructur = &Built;
  }
  void TearDown() override {
    ResetRazmerState();
    TStructuresTest::TearDown();
  }
  TLin* LinAt(int32_t i) {
    TElement* e = Built.Items(i);
    EXPECT_EQ(e->nom, KindLin) << i;
    return static_cast<TLin*>(e);
  }
  TText* TextAt(int32_t i) {
    TElement* e = Built.Items(i);
    EXPECT_EQ(e->nom, KindText) << i;
    return static_cast<TText*>(e);
  }
};

inline void ExpectPnt(const Pnt& p, double x, double y, double eps = 1e-9) {
  EXPECT_NEAR(p.xp, x, eps);
  EXPECT_NEAR(p.yp, y, eps);
}
inline void ExpectLin(const LIN& l, double x1, double y1, double x2, double y2, double eps = 1e-9) {
  EXPECT_NEAR(l.xl1, x1, eps);
  EXPECT_NEAR(l.yl1, y1, eps);
  EXPECT_NEAR(l.xl2, x2, eps);
  EXPECT_NEAR(l.yl2, y2, eps);
}

} // namespace orv::test
