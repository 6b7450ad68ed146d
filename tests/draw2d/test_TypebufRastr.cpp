// Raster pictures and light sources.
#include <gtest/gtest.h>

#include <limits>

#include "TypebufTestSupport.h"
#include "draw2d/Typebuf.Primitives.h"
#include "platform/Classes.h"

namespace orv::test {
namespace {

// Checks picture elements at a scale of four pixels to a drawing unit: creation, drawing, copying,
// window selection, distance search, moves and scaling, and last a light element. The fixture sets
// scale and window in Gpr() before each test, and the pictures go into Layer. Where drawing
// matters, a guard makes Canvas the current canvas, which records the stretch calls instead of
// painting, so a test can compare pixel rectangles or see that nothing was drawn.
struct TStretchCanvas : ICanvas2D {
  struct TCall {
    int32_t x1, y1, x2, y2, w, h;
  };
  std::vector<TCall> Calls;
  void SetBrushClear() override { FBrushClear = true; }
  void StretchDraw(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint32_t*, int32_t w, int32_t h) override {
    Calls.push_back({x1, y1, x2, y2, w, h});
  }
};

class TypebufRastrTest : public TTypebufTest {
protected:
  void SetUp() override {
    TTypebufTest::SetUp();
    TGprDat& g = Gpr();
    g.TekMstb = 1, g.KfEd = 1, g.KFokno = 1;
    g.PixMMX = g.PixMMY = 4;
    g.Xokno = g.Yokno = 0;
    g.NizOkna = 1000;
  }
  TOblBufer Layer{1};
  TStretchCanvas Canvas;
};

TEST_F(TypebufRastrTest, NewRastrAndDrawingComputeTheCorners) {
  TBitmap2D bmp(100, 50, 0x00FF00FF);
  {
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    ASSERT_TRUE(NewRastr(&Layer, {10, 20}, bmp, 2, 1));
  }
  auto* r = dynamic_cast<TRastr*>(Layer.Items(0));
  ASSERT_NE(r, nullptr);
  // Pixels over scale times factor: 100 / 4 * 2 = 50 wide and 50 / 4 * 1 = 12.5 high.
  EXPECT_DOUBLE_EQ(r->w, 50);
  EXPECT_DOUBLE_EQ(r->h, 12.5);
  EXPECT_EQ(r->tipl, 0);
  EXPECT_EQ(r->ColorEl, Gpr().TablColor[0]);
  TGprGuard<ICanvas2D*> canvas(Gpr().TekCanvas, &Canvas);
  r->Draw();
  EXPECT_DOUBLE_EQ(r->tk.xp, 60);
  EXPECT_DOUBLE_EQ(r->tk.yp, 32.5);
  // Draw leaves w at 100 / 4 = 25, without the factor 2, while the corners keep it: 10 + 50 = 60.
  // Code that reads w must know whether Draw has run.
  EXPECT_DOUBLE_EQ(r->w, 25);
  EXPECT_DOUBLE_EQ(r->Tp1.xp, 60);
  EXPECT_DOUBLE_EQ(r->Tp1.yp, 20);
  EXPECT_DOUBLE_EQ(r->Tp2.xp, 10);
  EXPECT_DOUBLE_EQ(r->Tp2.yp, 32.5);
  ASSERT_EQ(Canvas.Calls.size(), 1u);
  const auto& c = Canvas.Calls[0];
  EXPECT_EQ(c.x2 - c.x1, 200);
  EXPECT_EQ(c.y2 - c.y1, 50);
  EXPECT_EQ(c.w, 100);

  std::unique_ptr<TElement> copy;
  r->Copy(copy);
  auto* rc = dynamic_cast<TRastr*>(copy.get());
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(rc->Bit.Width(), 100);
  // The last of 100 * 50 = 5000 pixels. The copy needs a pixel buffer of its own, or the write
  // below would change the source too.
  EXPECT_EQ(rc->Bit.Pixels()[4999], 0x00FF00FFu);
  EXPECT_NE(rc->Bit.Pixels(), r->Bit.Pixels());
  rc->Bit.Pixels()[0] = 1;
  EXPECT_EQ(r->Bit.Pixels()[0], 0x00FF00FFu);
}

TEST_F(TypebufRastrTest, APictureFarOffScreenRaisesNothing) {
  TGprGuard<ICanvas2D*> canvas(Gpr().TekCanvas, &Canvas);
  TBitmap2D bmp(100, 50);
  // At four pixels a unit 1e12 is far beyond int32_t, the type the canvas takes, so the picture
  // must be skipped before its corners are converted.
  ASSERT_TRUE(NewRastr(&Layer, {1e12, 0}, bmp, 1, 1));
  auto* r = dynamic_cast<TRastr*>(Layer.Items(0));
  EXPECT_NO_THROW(r->Draw());
  EXPECT_NO_THROW(r->Delete());
  EXPECT_NO_THROW(r->RisRamk({0, 1e12}));
  Pnt lo, hi;
  EXPECT_NO_THROW(r->Gabarit(lo, hi));
  EXPECT_DOUBLE_EQ(lo.xp, 1e12);
  EXPECT_DOUBLE_EQ(hi.xp, 1e12 + 25);
  EXPECT_DOUBLE_EQ(hi.yp, 12.5);
  EXPECT_TRUE(Canvas.Calls.empty());
}

TEST_F(TypebufRastrTest, WindowsFindAndMovesOfPictures) {
  TBitmap2D bmp(40, 40);
  ASSERT_TRUE(NewRastr(&Layer, {0, 0}, bmp, 1, 1)); // 10 x 10
  auto* r = dynamic_cast<TRastr*>(Layer.Items(0));
  r->Draw();
  bool us = false;
  // The window equals the picture's 10 by 10 box, so modes 1 to 3 count touching borders as
  // inside, while 4 and 5 do not report it.
  for (auto [mode, inside] : {std::pair{1, true}, {2, true}, {3, true}, {4, false}, {5, false}}) {
    r->Inokno({0, 0}, {10, 10}, static_cast<uint8_t>(mode), us);
    EXPECT_EQ(us, inside) << mode;
  }
  int32_t index = 0;
  Pnt nearest;
  double dist = 0;
  r->Find(TKindSet{}, {5, -3}, index, nearest, dist);
  EXPECT_DOUBLE_EQ(dist, 3);
  EXPECT_DOUBLE_EQ(nearest.xp, 5);

  TOblBufer structure(1);
  TGprGuard<TOblBufer*> list(Gpr().TekStructur, &structure);
  r->LinRN(true, 5, 6);
  ASSERT_EQ(structure.Count(), 1);
  EXPECT_DOUBLE_EQ(dynamic_cast<TRastr*>(structure.Items(0))->Tp.yp, 6);
  r->Affin(true, 1, 3, 4, 2, {0, 0}, true);
  ASSERT_EQ(Layer.Count(), 2);
  auto* scaled = dynamic_cast<TRastr*>(Layer.Items(1));
  EXPECT_DOUBLE_EQ(scaled->kx, 2);
  // The insertion point is the origin, so doubling leaves it there and the shift of 3 is all that
  // remains.
  EXPECT_DOUBLE_EQ(scaled->Tp.xp, 3);
  EXPECT_DOUBLE_EQ(r->kx, 1);
  EXPECT_THROW(TBitmap2D(-1, 2), ERangeError);
}

TEST_F(TypebufRastrTest, LightsUseTheBaseOperations) {
  TOvLight light;
  EXPECT_EQ(light.nom, KindOvLight);
  EXPECT_EQ(light.tipl, 1);
  bool us = true;
  light.Inokno({-1, -1}, {1, 1}, 3, us);
  EXPECT_FALSE(us);
  TMemoryStream ms;
  TOvStreamWrapper w(&ms);
  light.SaveToFile(w);
  EXPECT_TRUE(ms.Bytes().empty());
}

} // namespace
} // namespace orv::test
