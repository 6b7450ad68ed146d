#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/PolynomialSolver.h"

using namespace orv;

namespace {

std::vector<double> Sorted(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v;
}

void ExpectRoots(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-9) << "root " << i;
}

} // namespace

TEST(SolveQuadratic, Cases) {
  struct Case {
    double a, b, c;
    int count;
    std::vector<double> roots; // in the order returned
  };
  const Case cases[] = {
      {1, -3, 2, 2, {1, 2}},  {1, 2, 1, 1, {-1}}, {0, 2, -4, 1, {2}},     {0, 0, 0, -1, {}},
      {0, 0, 5, 0, {}},       {1, 0, 1, 0, {}},   {-1, 3, -2, 2, {2, 1}}, // A < 0 keeps the formula order
      {1e-31, 2, -4, 1, {2}}, // a leading coefficient within 1e-30 counts as zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "x^2 + " << c.b << "x + " << c.c);
    double x[2] = {};
    int n = SolveQuadratic(c.a, c.b, c.c, x[0], x[1]);
    ASSERT_EQ(n, c.count);
    ExpectRoots(std::vector<double>(x, x + std::max(n, 0)), c.roots);
  }
}

TEST(SolveLinearAndConstant, DegenerateCoefficients) {
  double x = 0;
  EXPECT_EQ(SolveLinear(2, -4, x), 1);
  EXPECT_DOUBLE_EQ(x, 2);
  EXPECT_EQ(SolveLinear(0, 0, x), -1);
  EXPECT_EQ(SolveLinear(0, 1, x), 0);
  EXPECT_EQ(SolveConstant(1e-31), -1);
  EXPECT_EQ(SolveConstant(1e-20), 0);
}

TEST(SolveCubic, Cases) {
  struct Case {
    double a, b, c, d;
    std::vector<double> sortedRoots;
  };
  const Case cases[] = {
      {1, -6, 11, -6, {1, 2, 3}}, {1, 0, 0, -8, {2}}, {2, 0, 0, -16, {2}}, // scaled
      {1, 0, -3, -2, {-1, 2}},                                             // (x - 2)(x + 1)^2: R < 0
      {1, 0, -3, 2, {-2, 1}},                                              // (x + 2)(x - 1)^2: R > 0
      {1, -3, 0, 4, {-1, 2}},                                              // (x + 1)(x - 2)^2 with a shift
      {0, 1, -3, 2, {1, 2}},                                               // falls back to the quadratic
      {1, -3, 3, -1, {1, 1}},                                              // triple root, reported as a double one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c << " " << c.d);
    double x[3] = {};
    int n = SolveCubic(c.a, c.b, c.c, c.d, x[0], x[1], x[2]);
    ASSERT_GT(n, 0);
    ExpectRoots(Sorted(std::vector<double>(x, x + n)), c.sortedRoots);
    for (int i = 0; i < n; ++i)
      EXPECT_NEAR(((c.a * x[i] + c.b) * x[i] + c.c) * x[i] + c.d, 0, 1e-9) << "residual of root " << i;
  }
}

TEST(SolveCubic, DoubleRootBranchGivesTheSingleRootFirst) {
  double x1 = 0, x2 = 0, x3 = 0;
  ASSERT_EQ(SolveCubic(1, 0, -3, -2, x1, x2, x3), 2);
  EXPECT_NEAR(x1, 2, 1e-12);
  EXPECT_NEAR(x2, -1, 1e-12);
}

TEST(SolveCubic, ClassifiesTheRootsAtAnyScale) {
  // The discriminant of cubics with small roots is tiny; it still decides
  // between one, two and three real roots.
  struct Case {
    const char* name;
    double a, b, c, d;
    std::vector<double> sortedRoots;
  };
  const Case cases[] = {
      {"three small roots", 1, -0.006, 1.1e-5, -6e-9, {0.001, 0.002, 0.003}},
      {"one small root", 1, -0.01, 1e-4, -1e-6, {0.01}}, // (x - 0.01)(x^2 + 1e-4)
      {"a small double root", 1, -0.004, 5e-6, -2e-9, {0.001, 0.002}},
      {"a large double root", 1, -4000, 5e6, -2e9, {1000, 2000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double x[3] = {};
    int n = SolveCubic(c.a, c.b, c.c, c.d, x[0], x[1], x[2]);
    ASSERT_EQ(n, int(c.sortedRoots.size()));
    std::vector<double> roots = Sorted(std::vector<double>(x, x + n));
    for (int i = 0; i < n; ++i)
      EXPECT_NEAR(roots[i], c.sortedRoots[i], 1e-9 * std::max(1.0, std::fabs(c.sortedRoots[i])));
  }
}

TEST(SolveQuartic, ClosedFormRootsAreAccurate) {
  // Quartics with close real roots, whose resolvent cubics have small roots.
  const std::vector<double> cases[] = {
      {-1.7, -1.5, -1.1, -1}, {-2.8, -2.4, -2.3, -1.8}, {3.9, 4.4, 4.6, 4.7},
      {-0.9, -0.5, -0.4, 0},  {-0.2, 0.4, 0.7, 0.8},
  };
  for (const auto& r : cases) {
    SCOPED_TRACE(testing::Message() << r[0] << " " << r[1] << " " << r[2] << " " << r[3]);
    double b = -(r[0] + r[1] + r[2] + r[3]);
    double c = r[0] * r[1] + r[0] * r[2] + r[0] * r[3] + r[1] * r[2] + r[1] * r[3] + r[2] * r[3];
    double d = -(r[0] * r[1] * r[2] + r[0] * r[1] * r[3] + r[0] * r[2] * r[3] + r[1] * r[2] * r[3]);
    double e = r[0] * r[1] * r[2] * r[3];
    double x[4] = {};
    ASSERT_EQ(SolveQuartic(1, b, c, d, e, x[0], x[1], x[2], x[3]), 4);
    std::vector<double> roots = Sorted({x[0], x[1], x[2], x[3]});
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(roots[i], r[i], 1e-6) << "root " << i;
  }
}

TEST(SolveQuartic, Cases) {
  struct Case {
    double a, b, c, d, e;
    std::vector<double> roots; // in the order returned
  };
  const Case cases[] = {
      {1, 0, -5, 0, 4, {-2, -1, 1, 2}},
      {1, 0, 0, 0, 0, {0}},
      {1, -10, 35, -50, 24, {1, 2, 3, 4}}, // unsorted in general: compared sorted below
      {1, 0, 0, 0, 1, {}},                 // x^4 + 1: no real roots
      {0, 1, -6, 11, -6, {1, 2, 3}},       // falls back to the cubic
      {1, 0, -2, 0, 1, {-1, 1}},           // (x^2 - 1)^2: double roots merged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c << " " << c.d << " " << c.e);
    double x[4] = {};
    int n = SolveQuartic(c.a, c.b, c.c, c.d, c.e, x[0], x[1], x[2], x[3]);
    ASSERT_GE(n, 0);
    ExpectRoots(Sorted(std::vector<double>(x, x + n)), Sorted(c.roots));
  }
}

TEST(SolveQuartic, KeepsTheOrderOfTheTwoFactors) {
  double x[4] = {};
  ASSERT_EQ(SolveQuartic(1, 0, -5, 0, 4, x[0], x[1], x[2], x[3]), 4);
  ExpectRoots({x[0], x[1], x[2], x[3]}, {-2, -1, 1, 2});
}

TEST(SolveQuartic, InheritsTheSignedDoubleRootOfTheResolvent) {
  // (x - 1)(x - 2)(x - 3)(x + 6): its resolvent cubic has a double root with R < 0.
  double x[4] = {};
  int n = SolveQuartic(1, 0, -25, 60, -36, x[0], x[1], x[2], x[3]);
  ASSERT_EQ(n, 4);
  ExpectRoots(Sorted({x[0], x[1], x[2], x[3]}), {-6, 1, 2, 3});
}

TEST(SolveQuartic, BiquadraticsWithAZeroResolventRoot) {
  // With q = 0 the resolvent's largest root may be 0 (computed as a tiny
  // negative or positive number): no exception and no made-up root 0.
  struct Case {
    double c, e;
    std::vector<double> sortedRoots;
  };
  const Case cases[] = {
      {5, 4, {}},       // x^4 + 5x^2 + 4 has no real root
      {6, 5, {}},       // x^4 + 6x^2 + 5
      {10, 1, {}},      // x^4 + 10x^2 + 1
      {0, -1, {-1, 1}}, // x^4 - 1
      {3, -4, {-1, 1}}, // (x^2 + 4)(x^2 - 1)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "x^4 + " << c.c << "x^2 + " << c.e);
    double x[4] = {};
    int n = -1;
    ASSERT_NO_THROW(n = SolveQuartic(1, 0, c.c, 0, c.e, x[0], x[1], x[2], x[3]));
    ASSERT_GE(n, 0);
    ExpectRoots(Sorted(std::vector<double>(x, x + n)), c.sortedRoots);
  }
}

TEST(RootHelpers, QuadraticRootsAndMinPositiveRoot) {
  double roots[2] = {};
  EXPECT_EQ(QuadraticRoots({-4, 0, 1}, roots), 2); // x^2 - 4
  EXPECT_DOUBLE_EQ(roots[0], 2);
  EXPECT_DOUBLE_EQ(roots[1], -2);
  EXPECT_EQ(QuadraticRoots({1, 2, 1}, roots), 1);
  EXPECT_DOUBLE_EQ(roots[0], -1);
  EXPECT_EQ(QuadraticRoots({1, 0, 1}, roots), 0);
  EXPECT_EQ(QuadraticRoots({0, 1, 0}, roots), 0); // c2 = 0 finds nothing

  const double some[] = {-1, 3, 0.5};
  double x = 0;
  ASSERT_TRUE(MinPositiveRoot(some, 3, x));
  EXPECT_DOUBLE_EQ(x, 0.5);
  const double negative[] = {-2, -1};
  EXPECT_FALSE(MinPositiveRoot(negative, 2, x));
  const double zero[] = {0, 4};
  ASSERT_TRUE(MinPositiveRoot(zero, 2, x));
  EXPECT_DOUBLE_EQ(x, 0);
  EXPECT_TRUE(IsNearZero(1e-41));
  EXPECT_FALSE(IsNearZero(1e-39));
}
