// The start-up puts the builders behind the dimension services of the 2D
// data model, in the seam's forms.
#include "DimensionsTestSupport.h"
#include "dimensions/DimensionsStartup.h"

namespace orv::test {
namespace {

class DimensionsStartupTest : public TDimensionsTest {};

TEST_F(DimensionsStartupTest, SeamFormsReachTheBuilders) {
  IDimServices2D& dim = DimensionServices();
  RazmPnts()[0] = {0, 10};
  OKR circle;
  circle.SetPl1({0, 0});
  circle.RO = 3;
  dim.BuildDiamRazmer(true, circle);
  ASSERT_EQ(Built.Count(), 1);
  ExpectLin(LinAt(0)->Tli, 0, 3, 0, -3);
  EXPECT_DOUBLE_EQ(RazmPrim().MIN, 6);
  // The angle of the texts along RazmPrim.L, which is turned to read.
  RazmPrim().L = LIN{0, 0, -10, 0};
  EXPECT_DOUBLE_EQ(dim.RazmerTextAngle(), 0);
  ExpectLin(RazmPrim().L, -10, 0, 0, 0);
  RazmTxt1().MIN = 4;
  RazmTxt2().MIN = 8;
  EXPECT_DOUBLE_EQ(dim.RazmerTextWidth(), 8);
}

TEST_F(DimensionsStartupTest, StartUpRegistersTheServicesOnce) {
  StartUpDimensions();
  StartUpDimensions();
  EXPECT_EQ(&DimServices2D(), &DimensionServices());
}

} // namespace
} // namespace orv::test
