/*
 * Checks TMeasureInfo::Compute, which turns a measuring mode and one or two picked elements into a
 * caption, a panel number and labelled text values. The elements are built by hand, without a
 * drawing or a command. Values are compared as strings, so rounding and formatting are tested
 * along with the geometry.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "commands2d/MeasureInfo.h"

namespace orv::test {

namespace {

Primitiv Segment(double x1, double y1, double x2, double y2) {
  Primitiv p;
  p.npr = KindLin;
  p.L = LIN{x1, y1, x2, y2};
  return p;
}

// A unit segment at the angle in degrees.
Primitiv At(double degrees) {
  const double a = degrees * 3.14159265358979323846 / 180;
  return Segment(0, 0, std::cos(a), std::sin(a));
}

} // namespace

TEST(MeasureInfo, TwoPointsGiveDistanceDirectionAndOffsets) {
  struct TCase {
    LIN L;
    std::string Length, Angle, Dx, Dy;
  };
  // Angles are brought into 0 to 360: the offset (30, -40) points to -53.13 degrees and reads
  // 306.87. Two equal points have no direction, and the angle is then 0.
  const std::vector<TCase> cases = {
      {{1, 1, -2, 5}, "5", "126.87", "-3", "4"},
      {{0, 0, 30, -40}, "50", "306.87", "30", "-40"},
      {{0, 0, 0, 0}, "0", "0", "0", "0"},
  };
  for (const TCase& c : cases) {
    Primitiv e;
    e.L = c.L;
    const TMeasureInfo info = TMeasureInfo::Compute(1, e, Primitiv{});
    EXPECT_EQ(info.Caption, "Расположение точек");
    EXPECT_EQ(info.Panel, 1);
    ASSERT_EQ(info.Fields.size(), 4u);
    EXPECT_EQ(info.Fields[0].Label, "L= ");
    EXPECT_EQ(info.Fields[1].Label, "Fi= ");
    EXPECT_EQ(info.Fields[2].Label, "Dx= ");
    EXPECT_EQ(info.Fields[3].Label, "Dy= ");
    EXPECT_EQ(info.Value("L= "), c.Length);
    EXPECT_EQ(info.Value("Fi= "), c.Angle);
    EXPECT_EQ(info.Value("Dx= "), c.Dx);
    EXPECT_EQ(info.Value("Dy= "), c.Dy);
  }
}

TEST(MeasureInfo, TheAngleBetweenSegmentsIsGivenBothWays) {
  struct TCase {
    double A, B;
    std::string Fi1, Fi2;
  };
  // Fi1 is the angle between the lines folded to at most 90, and Fi2 is 180 - Fi1: 0 and 135 give
  // 45 and 135. Neither the order nor the sense of the segments matters, so 0 and 180 give 0.
  const std::vector<TCase> cases = {
      {0, 135, "45", "135"}, {30, 120, "90", "90"}, {10, 40, "30", "150"},
      {40, 10, "30", "150"}, {0, 0, "0", "180"},    {0, 180, "0", "180"},
  };
  for (const TCase& c : cases) {
    const TMeasureInfo info = TMeasureInfo::Compute(2, At(c.A), At(c.B));
    EXPECT_EQ(info.Caption, "Угол между отрезками");
    EXPECT_EQ(info.Panel, 2);
    EXPECT_EQ(info.Value("Fi1= "), c.Fi1) << c.A << " " << c.B;
    EXPECT_EQ(info.Value("Fi2= "), c.Fi2) << c.A << " " << c.B;
  }
}

TEST(MeasureInfo, ASegmentsDirectionIsGivenBothWays) {
  struct TCase {
    Primitiv S;
    std::string Fi1, Fi2;
  };
  // Fi2 is the opposite direction, reduced only when it passes 360: 270 + 180 becomes 90, but 180
  // + 180 stays 360.
  const std::vector<TCase> cases = {
      {Segment(0, 0, 0, -5), "270", "90"},
      {Segment(10, 0, 0, 0), "180", "360"},
      {Segment(0, 0, 5, 0), "0", "180"},
  };
  for (const TCase& c : cases) {
    const TMeasureInfo info = TMeasureInfo::Compute(22, c.S, Primitiv{});
    EXPECT_EQ(info.Caption, "Угол наклона отрезка");
    EXPECT_EQ(info.Value("Fi1= "), c.Fi1);
    EXPECT_EQ(info.Value("Fi2= "), c.Fi2);
    // A label this mode does not fill reads as an empty string.
    EXPECT_EQ(info.Value("L= "), "");
  }
}

TEST(MeasureInfo, TheRadiusOfAnArcOrACircle) {
  Primitiv arc;
  arc.npr = KindDug;
  // The radius is the distance from the first point (3, 4) to the centre (0, 0), which is 5. The
  // second point coincides with the centre and would give 0.
  arc.D = DUGA{0, 3, 4, 0, 0, 0, 0};
  TMeasureInfo info = TMeasureInfo::Compute(3, arc, Primitiv{});
  EXPECT_EQ(info.Caption, "Радиус дуги");
  EXPECT_EQ(info.Panel, 3);
  EXPECT_EQ(info.Value("R= "), "5");
  Primitiv circle;
  circle.npr = KindOkr;
  circle.O = OKR{1, 1, 2.5};
  info = TMeasureInfo::Compute(3, circle, Primitiv{});
  EXPECT_EQ(info.Caption, "Радиус окружности");
  EXPECT_EQ(info.Value("R= "), "2.5");
  // An unknown mode gives panel 0.
  EXPECT_EQ(TMeasureInfo::Compute(9, circle, Primitiv{}).Panel, 0);
}

TEST(MeasureInfo, TheValuesAreComputedAtTheFineToleranceWhichIsPutBack) {
  TGprGuard<double> eps(Gpr().EpsRawn, 0.001);
  Primitiv e;
  e.L = LIN{0, 0, 0.0005, 0};
  const TMeasureInfo info = TMeasureInfo::Compute(1, e, Primitiv{});
  // At the drawing tolerance 0.001 the offset would read as 0.
  EXPECT_EQ(info.Value("Dx= "), "0.0005");
  // An exact comparison is right here, because the saved value itself must come back.
  EXPECT_EQ(Gpr().EpsRawn, 0.001);
}

} // namespace orv::test
