/*
 * Checks the properties that edit lines, arcs and circles of a 2D contour. Most tests build an
 * element, write one value through Set and compare the resulting points, so they pin down which
 * points move and which stay. The registry test also fixes the place of these classes behind the
 * 3D ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "view3d/ObjPropertyClasses.h"
#include "view3d/PropertyClasses2D.h"
#include "view3d/PropertyClasses3D.h"

namespace orv {
namespace {

void ExpectPoint(const T2DPoint& p, double x, double y, double eps = 1e-9) {
  EXPECT_NEAR(p.x, x, eps);
  EXPECT_NEAR(p.y, y, eps);
}

void Set(const TObjectPropertyClassInfo& cls, T2DElement* e, double v) {
  // A failed ASSERT leaves only this helper; the calling test goes on with the element unchanged.
  ASSERT_TRUE(cls.Support(e)) << cls.ClassName();
  auto prop = cls.Create();
  prop->Add(e);
  prop->SetValue(v);
}

TEST(ContourElementProperties, RegisteredAfterThe3DClasses) {
  // The start-up registers 54 classes; tests that run before this one in the
  // same process may have appended classes of their own after them.
  TRegisteredPropertiesList& registry = RegisteredObjProperties();
  ASSERT_GE(registry.Count(), 54);
  const auto& classes = ContourElementPropertyClasses();
  // The 44 3D classes come first, so these ten fill places 44 to 53.
  for (int32_t i = 0; i < 10; ++i)
    EXPECT_EQ(registry.GetProperties(44 + i), classes[static_cast<size_t>(i)]);
  EXPECT_EQ(FindObjPropertyClass("tline2dangle"), &Line2DAngleClass);
  EXPECT_EQ(Line2DPropX1Class.GetName(), "Х начала");
  EXPECT_TRUE(Line2DPropX1Class.InheritsFrom(&Pos2DPropClass));
}

TEST(ContourElementProperties, Applicability) {
  T2DLine line({0, 0}, {1, 0});
  T2DArc arc({1, 0}, {0, 1}, {0, 0}, true);
  T2DCircle circle(5);
  EXPECT_TRUE(Line2DPropX1Class.Support(&line));
  EXPECT_TRUE(Line2DPropX1Class.Support(&arc));
  EXPECT_FALSE(Line2DPropX1Class.Support(&circle));
  EXPECT_FALSE(Center2DPropXClass.Support(&line));
  EXPECT_TRUE(Center2DPropXClass.Support(&circle));
  EXPECT_TRUE(Radius2DPropClass.Support(&arc));
  EXPECT_FALSE(Radius2DPropClass.Support(&circle));
  EXPECT_TRUE(Diameter2DPropClass.Support(&circle));
  EXPECT_TRUE(Length2DPropClass.Support(&circle));
  EXPECT_TRUE(Line2DAngleClass.Support(&line));
  EXPECT_FALSE(Line2DAngleClass.Support(&arc));
}

TEST(ContourElementProperties, ArcCentreAndEnds) {
  T2DArc arc({0, 0}, {20, 0}, {10, 0}, true);
  Set(Center2DPropYClass, &arc, 5);
  ExpectPoint(arc.Pos1, 0, 5);
  ExpectPoint(arc.Pos2, 20, 5);
  ExpectPoint(arc.Center, 10, 5);

  T2DArc half({0, 0}, {20, 0}, {10, 0}, true);
  double sweep = half.ArcAngle();
  Set(Line2DPropX1Class, &half, -20);
  // The sweep is kept and the centre is recomputed. For a half circle it is the middle of the
  // chord from (-20, 0) to (20, 0).
  EXPECT_NEAR(half.ArcAngle(), sweep, 1e-9);
  ExpectPoint(half.Center, 0, 0);
  ExpectPoint(half.Pos1, -20, 0);

  T2DCircle circle(4);
  Set(Center2DPropXClass, &circle, 7);
  ExpectPoint(circle.Center, 7, 0);
}

TEST(ContourElementProperties, ArcRadiusAndLength) {
  T2DArc arc({10, 0}, {0, 10}, {0, 0}, true);
  Set(Radius2DPropClass, &arc, 20);
  ExpectPoint(arc.Pos1, 20, 0);
  ExpectPoint(arc.Pos2, 0, 20);
  // A zero radius is ignored, so the arc keeps its 20.
  Set(Radius2DPropClass, &arc, 0);
  ExpectPoint(arc.Pos1, 20, 0);

  T2DArc ccw({10, 0}, {-10, 0}, {0, 0}, true);
  // 15.7079633 is a quarter turn at radius 10. The start stays and the end moves along the arc's
  // own direction, to (0, 10) here and (0, -10) clockwise.
  Set(Length2DPropClass, &ccw, 15.7079633);
  ExpectPoint(ccw.Pos2, 0, 10, 1e-6);
  T2DArc cw({10, 0}, {-10, 0}, {0, 0}, false);
  Set(Length2DPropClass, &cw, 15.7079633);
  ExpectPoint(cw.Pos2, 0, -10, 1e-6);
}

TEST(ContourElementProperties, LineLengthAngleAndCircle) {
  T2DLine line({0, 0}, {30, 40});
  Set(Length2DPropClass, &line, 100);
  ExpectPoint(line.Pos2, 60, 80);
  // A length this close to zero is ignored, as the line would lose its direction.
  Set(Length2DPropClass, &line, 0.0005);
  ExpectPoint(line.Pos2, 60, 80);

  T2DLine up({10, 10}, {10, 20});
  EXPECT_NEAR(PropToFloat(Line2DAngleClass.GetValue(&up)), 90, 1e-9);
  // The line turns about Pos1 and keeps its length of 10: from (10, 10) to (0, 10).
  Set(Line2DAngleClass, &up, 180);
  ExpectPoint(up.Pos2, 0, 10);
  T2DLine down({0, 0}, {0, -5});
  // Pointing down reads as 270, not -90.
  EXPECT_NEAR(PropToFloat(Line2DAngleClass.GetValue(&down)), 270, 1e-9);

  T2DCircle circle(1);
  Set(Diameter2DPropClass, &circle, 30);
  EXPECT_EQ(circle.CirRadius, 15);
  EXPECT_EQ(PropToFloat(Diameter2DPropClass.GetValue(&circle)), 30);
  // The sign is dropped: 62.8318 / (2 * pi) is about 10.
  Set(Length2DPropClass, &circle, -62.8318);
  EXPECT_NEAR(circle.CirRadius, 10, 1e-4);
}

} // namespace
} // namespace orv
