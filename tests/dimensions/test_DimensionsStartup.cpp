// The start-up puts the builders behind the dimension services of the 2D
// data model, in the seam's forms.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "DimensionsTestSupport.h"
#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerPolka.h"
#include "doc2d/Commands2D.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Razmer.h"

namespace orv::test {
namespace {

// Adds nothing to the shared dimension fixture. The builders take most of their input from global
// state (RazmPnts(), RazmPrim(), Gpr()) and put what they make into Built, so each test fills the
// globals first and then reads the list.
class DimensionsStartupTest : public TDimensionsTest {};

TEST_F(DimensionsStartupTest, SeamFormsReachTheBuilders) {
  IDimServices2D& dim = DimensionServices();
  RazmPnts()[0] = {0, 10};
  OKR circle;
  circle.SetPl1({0, 0});
  circle.RO = 3;
  // The point lies straight above the centre, so the diameter line is vertical, from (0, 3) to (0,
  // -3), and the measured value left in RazmPrim().MIN is 2 * 3 = 6.
  dim.BuildDiamRazmer(true, circle);
  ASSERT_EQ(Built.Count(), 1);
  ExpectLin(LinAt(0)->Tli, 0, 3, 0, -3);
  EXPECT_DOUBLE_EQ(RazmPrim().MIN, 6);
  // The angle of the texts along RazmPrim.L, which is turned to read.
  RazmPrim().L = LIN{0, 0, -10, 0};
  // The line runs from right to left. The call swaps its ends in RazmPrim().L itself, so the angle
  // comes out as 0 and the line can be checked only afterwards.
  EXPECT_DOUBLE_EQ(dim.RazmerTextAngle(), 0);
  ExpectLin(RazmPrim().L, -10, 0, 0, 0);
  RazmTxt1().MIN = 4;
  RazmTxt2().MIN = 8;
  // With texts 4 and 8 wide the result is the larger width, not the sum.
  EXPECT_DOUBLE_EQ(dim.RazmerTextWidth(), 8);
}

// The box spanned by the lines of the list.
LIN LineBox(TOblBufer& l) {
  // The box starts inside out, so the first line sets all four sides. A list without lines leaves
  // it inside out, which no expected box matches.
  LIN b{1e30, 1e30, -1e30, -1e30};
  for (int32_t i = 0; i < l.Count(); ++i) {
    // Frames hold texts as well as lines, so the kind has to be checked before the cast to TLin.
    if (l.Items(i)->nom != KindLin) continue;
    const LIN& s = static_cast<TLin*>(l.Items(i))->Tli;
    b.xl1 = std::fmin(b.xl1, std::fmin(s.xl1, s.xl2)), b.yl1 = std::fmin(b.yl1, std::fmin(s.yl1, s.yl2));
    b.xl2 = std::fmax(b.xl2, std::fmax(s.xl1, s.xl2)), b.yl2 = std::fmax(b.yl2, std::fmax(s.yl1, s.yl2));
  }
  return b;
}

TEST_F(DimensionsStartupTest, FramesTakeTheSeamsDirectionForms) {
  IDimServices2D& dim = DimensionServices();
  // (dx, dy) = (-1, 0): a level leader from the right.
  dim.BuildRamkaText({0, 0}, "1", -1, 0);
  // The single cell is 10 by 10. It lies left of the point and is centred on the leader's level,
  // hence y from -5 to 5.
  ExpectLin(LineBox(Built), -10, -5, 0, 5);
  // A direction angle: to the left, straight down, up and to the right.
  struct Case {
    // The box is 20 wide and 10 high in each case; the angle only decides on which side of the
    // point it lies. At pi it spans x from -20 to 0, at 3*pi/2 it hangs below the point.
    double angle;
    LIN box;
  } cases[] = {
      {std::numbers::pi, {-20, 0, 0, 10}},
      {3 * std::numbers::pi / 2, {0, -10, 20, 0}},
      {std::numbers::pi / 4, {0, 0, 20, 10}},
  };
  for (const Case& c : cases) {
    // Without this the box would also span the frames of the earlier cases.
    Built.AllClear();
    dim.BuildRamkaCells(25, {0, 0}, c.angle, {"1", "", "2"});
    ExpectLin(LineBox(Built), c.box.xl1, c.box.yl1, c.box.xl2, c.box.yl2);
  }
}

TEST_F(DimensionsStartupTest, CellsAndGroupsWriteAtTheTextSettingsHeight) {
  TOvParams params("", false);
  params.Text().HSimStr = 7;
  // Puts the old parameters back even when an ASSERT leaves the test early. It is declared after
  // params and so destroyed before it, which keeps the global pointer from outliving the local
  // object.
  struct TRestore {
    TOvParams* Old;
    ~TRestore() { SetOvParams(Old); }
  } restore{SetOvParams(&params)};
  IDimServices2D& dim = DimensionServices();
  // The ampersands mark a text written at 0.7 of the height: 0.7 * 7 = 4.9, next to 7 for the
  // plain cell.
  dim.BuildRamkaCells(25, {0, 0}, 0, {"&2&", "3"});
  std::vector<StrTxtNew> cells;
  for (int32_t i = 0; i < Built.Count(); ++i)
    if (Built.Items(i)->nom == KindText) cells.push_back(static_cast<TText*>(Built.Items(i))->Tte);
  // Has to stop the test here, since both elements are indexed below.
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_DOUBLE_EQ(cells[0].hsim, 0.7 * 7);
  EXPECT_DOUBLE_EQ(cells[1].hsim, 7);
  // The frame's depth is the height plus 5.
  EXPECT_DOUBLE_EQ(LineBox(Built).yl2, 12);
  // The drawing's own text height stays at 5, so the 7 can only have come from the parameters.
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 5);
  Built.AllClear();
  const std::vector<std::string> texts{"1", ""};
  // The second text is empty and still gets its row, and the caller's list is left as it was.
  dim.BuildGroupPozic({0, 0}, {10, 20}, texts);
  EXPECT_EQ(texts[1], "");
  ASSERT_EQ(Built.Count(), 6);
  EXPECT_DOUBLE_EQ(TextAt(1)->Tte.hsim, 7);
  // The second row: 2 below the first shelf and the height plus 4 lower.
  ExpectPnt(TextAt(3)->Tte.tp, 12, 20 - 7 - 4);
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 5);
}

TEST_F(DimensionsStartupTest, ShelvesAndInscriptionsThroughTheSeam) {
  IDimServices2D& dim = DimensionServices();
  // Kind 2 starts its leader at TochkiPrm 4.
  TGprDat& g = Gpr();
  g.TipRazm = 1, g.PodtipRazm = 3;
  RazmTxt1().tt.txt = "12";
  RazmTxt1().MIN = 12;
  RazmPrim().L = {0, 0, 40, 0};
  RazmPnts()[4] = {40, 0};
  RazmPnts()[5] = {50, 10};
  RazmPnts()[6] = {70, 10};
  dim.BuildRazmerPolka(2, true);
  ASSERT_EQ(Built.Count(), 3);
  // The leader runs from point 4 to point 5, where the shelf begins.
  ExpectLin(LinAt(0)->Tli, 40, 0, 50, 10);
  // The arc of an angular dimension comes in the fourth NajdPrm record.
  Built.AllClear();
  g.TipRazm = 2, g.PodtipRazm = 0;
  DUGA arc;
  arc.ORN = 1;
  arc.SetPl1({20, 0});
  arc.SetPl2({0, 20});
  g.NajdPrm[3].D = arc;
  RazmTxt1().tt.tk = {12, 0};
  RazmPnts()[5] = {40, 40};
  RazmPnts()[6] = {60, 40};
  dim.UglRazmerNadp(2);
  ASSERT_EQ(Built.Count(), 3);
  // The arc of radius 20 goes from (20, 0) to (0, 20), so its middle lies at 45 degrees, about
  // (14.14, 14.14). The leader has to start there and end at point 5.
  const double m = 20 / std::sqrt(2.0);
  ExpectLin(LinAt(0)->Tli, m, m, 40, 40, 1e-9);
}

TEST_F(DimensionsStartupTest, MovedDimensionRebuildsItsShelf) {
  TRazmer* R = NewRazmer(&Layer);
  ASSERT_NE(R, nullptr);
  R->tiprazm = 1;
  R->gde_nadp = 2;
  RazmPnts()[1] = {0, 0};
  RazmPnts()[2] = {40, 0};
  RazmPnts()[3] = {40, -10};
  BuildLineRazmer(true, 0, 0, 0);
  RazmTxt1().tt.txt = "40";
  // The builder is handed the text's width in MIN, so it has to be measured before the shelf is
  // built.
  RazmTxt1().MIN = GetTextLength(75, "40", 1, 5);
  RazmPnts()[5] = {20, -20};
  RazmPnts()[6] = {40, -22};
  BuildRazmerPolka(1, false, true);
  // Items 0 to 4 are lines and item 5 is the text; the casts below rely on this order.
  ASSERT_EQ(R->Structur->Count(), 6);
  Done();
  // The builders are put behind the 2D model just for the move. The old services go back before
  // the next ASSERT, which could otherwise leave the test with the replacement still in place.
  IDimServices2D* old = SetDimServices2D(&DimensionServices());
  R->Affin(false, 0, 10, 5, 1, {0, 0}, true);
  SetDimServices2D(old);
  ASSERT_EQ(Built.Count(), 1);
  auto* moved = dynamic_cast<TRazmer*>(Built.Items(0));
  ASSERT_NE(moved, nullptr);
  ASSERT_EQ(moved->Structur->Count(), 6);
  for (int32_t i = 0; i < 5; ++i) {
    // R keeps its place, so each part of the moved dimension can be compared with its source,
    // shifted by (10, 5).
    const LIN a = static_cast<TLin*>(R->Structur->Items(i))->Tli;
    const LIN b = static_cast<TLin*>(moved->Structur->Items(i))->Tli;
    ExpectLin(b, a.xl1 + 10, a.yl1 + 5, a.xl2 + 10, a.yl2 + 5, 1e-9);
  }
  const Pnt t = static_cast<TText*>(R->Structur->Items(5))->Tte.tp;
  ExpectPnt(static_cast<TText*>(moved->Structur->Items(5))->Tte.tp, t.xp + 10, t.yp + 5, 1e-9);
  // An absolute position, 2 to the right of and 2 above point 5 at (20, -20). The comparisons
  // above are only relative and would also pass if both dimensions were wrong in the same way.
  ExpectPnt(t, 22, -18);
}

TEST_F(DimensionsStartupTest, StartUpRegistersTheServicesOnce) {
  StartUpDimensions();
  // The second call must not add the command classes again, hence the counts of exactly 1.
  StartUpDimensions();
  EXPECT_EQ(&DimServices2D(), &DimensionServices());
  const std::vector<std::string> classes = RegisteredCommandClasses2D();
  EXPECT_EQ(std::count(classes.begin(), classes.end(), "TcmRazmEdit"), 1);
  EXPECT_EQ(std::count(classes.begin(), classes.end(), "TcmEditSpecznak"), 1);
}

} // namespace
} // namespace orv::test
