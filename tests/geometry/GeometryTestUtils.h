// Comparison helpers shared by the geometry tests.
#pragma once

#include <gtest/gtest.h>

#include <numbers>

#include "geometry/Geometry2D.h"
#include "geometry/Geometry3D.h"

namespace orv::geomtest {

constexpr double Pi = std::numbers::pi;

// The tolerance applies to each coordinate, not to the distance. The expected vector comes first
// here, whereas ExpectPoint takes the actual point first; swapping them alters the failure text,
// not the result.
inline void ExpectVec(const TVector3d& expected, const TVector3d& actual, double tol = 1e-12) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
  EXPECT_NEAR(expected.z, actual.z, tol);
}

inline void ExpectPoint(const T2DPoint& actual, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(actual.x, x, tol);
  EXPECT_NEAR(actual.y, y, tol);
}

} // namespace orv::geomtest
