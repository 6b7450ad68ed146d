/*
 * Fills a TMaspntRastr with points and checks which one Find snaps a position to, both for hits
 * and for near misses. Find moves the position it is given only on a hit; esp() and espB() then
 * tell the point hit and the one merely nearby. The last test compares the two scans behind the
 * search.
 */
#include <gtest/gtest.h>

#include <random>

#include "Doc2DTestSupport.h"
#include "doc2d/MaspntRastr.h"

namespace orv::test {
namespace {

class MaspntRastr : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    // While this is off, add drops its points, so it has to be set before a test adds one.
    Raster.AwtoZaxwat = true;
  }
  TMaspntRastr Raster;
};

TEST_F(MaspntRastr, SnapsToTheNearestInsideTheBox) {
  Raster.add(1, {10, 10});
  Raster.add(1, {10.5, 10.5});
  Pnt p{11, 11};
  EXPECT_TRUE(Raster.Find(p));
  EXPECT_DOUBLE_EQ(p.xp, 10.5);
  EXPECT_DOUBLE_EQ(p.yp, 10.5);
  ASSERT_NE(Raster.esp(), nullptr);
  EXPECT_TRUE(Raster.esp()->es);
  EXPECT_TRUE(Params().Drawing().AutoBinding().AutoBindingEnabled);
  // The marker: a blue square drawn not-XOR.
  ASSERT_FALSE(Rec().Records.empty());
  EXPECT_EQ(Rec().Records.back().Pen.Color, 0xFF0000u);
  EXPECT_EQ(Rec().Records.back().Pen.Mode, TPenMode2D::NotXor);

  // Outside r (1.5 units at 4 pixels a unit) but within 4r: only nearby.
  Pnt q{14, 10.5};
  EXPECT_FALSE(Raster.Find(q));
  EXPECT_DOUBLE_EQ(q.xp, 14);
  EXPECT_EQ(Raster.esp(), nullptr);
  ASSERT_NE(Raster.espB(), nullptr);
  EXPECT_DOUBLE_EQ(Raster.espB()->p.xp, 10.5);
}

TEST_F(MaspntRastr, TiesGoToThePointFoundFirst) {
  Raster.add(1, {9, 9});
  Raster.add(2, {11, 11});
  Pnt p{10, 10};
  // Both points are 1 away on each axis, so the order of adding decides.
  EXPECT_TRUE(Raster.Find(p));
  EXPECT_DOUBLE_EQ(p.xp, 9);
  // A coincident point ends the scan.
  Raster.add(3, {10, 10});
  Raster.SbrosPoint();
  Pnt c{10, 10};
  EXPECT_TRUE(Raster.Find(c));
  EXPECT_EQ(Raster.esp()->tip, 3);
}

TEST_F(MaspntRastr, OffOrEmptyOrRefusedFindsNothing) {
  Pnt p{1, 1};
  EXPECT_FALSE(Raster.Find(p));
  Raster.AwtoZaxwat = false;
  Raster.add(1, {1, 1});
  EXPECT_EQ(Raster.Count(), 0);
  Raster.AwtoZaxwat = true;
  Raster.add(1, {1, 1});
  Raster.CanSearch = [] { return false; };
  EXPECT_FALSE(Raster.Find(p));
}

TEST_F(MaspntRastr, CellsGiveThePlainScansAnswer) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-50, 50);
  for (int i = 0; i < 3000; ++i) {
    // Rounding to quarters lets points coincide, so the equal distances test the tie rule too. The
    // fixed seed repeats the same points on each run.
    const Pnt q{std::round(u(rng) * 4) / 4, std::round(u(rng) * 4) / 4};
    Raster.add(1, q);
  }
  // No integer type can hold 1e300, so the cell scan has to cope with a point whose cell number
  // cannot be had by plain conversion.
  Raster.add(1, {1e300, 0});
  for (int i = 0; i < 500; ++i) {
    const Pnt p{u(rng), u(rng)};
    int32_t s1, n1, s2, n2;
    Raster.ScanAll(p, 1.5, s1, n1);
    Raster.ScanCells(p, 1.5, s2, n2);
    EXPECT_EQ(s1, s2) << i;
    EXPECT_EQ(n1, n2) << i;
  }
}

} // namespace
} // namespace orv::test
