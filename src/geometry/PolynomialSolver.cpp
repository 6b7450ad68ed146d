#include "geometry/PolynomialSolver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

namespace {

constexpr double LeadingZero = 1e-30;
constexpr double DiscZero = 1e-10;
constexpr double SameRoot = 1e-10;

// The roots of a quartic as they are found, without duplicates.
struct TRootSet {
  double X[4] = {};
  int Count = 0;

  void Add(double Value) { X[Count++] = Value; }
  void AddUnique(double Value) {
    for (int i = 0; i < Count; ++i)
      if (std::fabs(X[i] - Value) < SameRoot) return;
    Add(Value);
  }
};

// The largest root of the resolvent cubic (-1 when it has none) and the
// rounding tolerance of its roots.
struct TResolventRoot {
  double Z = -1;
  double Tolerance = 0;
};

TResolventRoot LargestResolventRoot(double p, double q, double r) {
  double z[3];
  int n = SolveCubic(1, p / 2, (p * p - 4 * r) / 16, -q * q / 64, z[0], z[1], z[2]);
  TResolventRoot result;
  if (n <= 0) return result;
  double scale = 0;
  for (int i = 0; i < n; ++i)
    scale = std::max(scale, std::fabs(z[i]));
  result.Z = *std::max_element(z, z + n);
  result.Tolerance = DiscZero * (1 + scale);
  return result;
}

} // namespace

int SolveConstant(double A) {
  return std::fabs(A) < LeadingZero ? -1 : 0;
}

int SolveLinear(double A, double B, double& X) {
  if (std::fabs(A) <= LeadingZero) return SolveConstant(B);
  X = -B / A;
  return 1;
}

int SolveQuadratic(double A, double B, double C, double& X1, double& X2) {
  if (std::fabs(A) <= LeadingZero) return SolveLinear(B, C, X1);
  double disc = B * B - 4 * A * C;
  if (disc > DiscZero) {
    double s = std::sqrt(disc);
    X1 = (-B - s) / (2 * A);
    X2 = (s - B) / (2 * A);
    return 2;
  }
  if (disc <= -DiscZero) return 0;
  X1 = -0.5 * B / A;
  return 1;
}

int SolveCubic(double A, double B, double C, double D, double& X1, double& X2, double& X3) {
  if (std::fabs(A) < LeadingZero) return SolveQuadratic(B, C, D, X1, X2);
  double a2 = B / A, a1 = C / A, a0 = D / A;
  double Q = (a2 * a2 - 3 * a1) / 9;
  double R = (2 * a2 * a2 * a2 - 9 * a2 * a1 + 27 * a0) / 54;
  double M = Q * Q * Q - R * R;
  // M is compared with the size of its two terms: an absolute bound would
  // take every cubic with small roots (as resolvents often are) for one
  // with a double root.
  double zero = DiscZero * std::max(std::fabs(Q * Q * Q), R * R);
  double shift = a2 / 3;
  if (M > zero) {
    double theta = std::acos(R / std::sqrt(Q * Q * Q));
    double k = -2 * std::sqrt(Q);
    X1 = k * std::cos(theta / 3) - shift;
    X2 = k * std::cos((theta + 2 * std::numbers::pi) / 3) - shift;
    X3 = k * std::cos((theta + 4 * std::numbers::pi) / 3) - shift;
    return 3;
  }
  if (M < -zero) {
    double S = std::cbrt(std::sqrt(-M) + std::fabs(R));
    if (R > 0) S = -S;
    X1 = S + Q / S - shift;
    return 1;
  }
  // A double root: the single root lies on the side opposite to the sign of R.
  double s = std::sqrt(std::max(Q, 0.0));
  if (R < 0) s = -s;
  X1 = -2 * s - shift;
  X2 = s - shift;
  return 2;
}

int SolveQuartic(double A, double B, double C, double D, double E, double& X1, double& X2, double& X3, double& X4) {
  if (std::fabs(A) < LeadingZero) return SolveCubic(B, C, D, E, X1, X2, X3);
  double a3 = B / A, a2 = C / A, a1 = D / A, a0 = E / A;
  double a3sq = a3 * a3;
  double p = a2 - 3 * a3sq / 8;
  double q = a1 - a2 * a3 / 2 + a3sq * a3 / 8;
  double r = a0 - a3 * a1 / 4 + a2 * a3sq / 16 - 3 * a3sq * a3sq / 256;

  // In exact arithmetic the resolvent always has a root >= 0; a slightly
  // negative one is rounding and stands for 0.
  TResolventRoot resolvent = LargestResolventRoot(p, q, r);
  if (resolvent.Z < -resolvent.Tolerance) throw EMLibError("Can not solve quartic polynomial");
  double z = resolvent.Z > resolvent.Tolerance ? resolvent.Z : 0;

  double w = std::sqrt(z);
  double G = 2 * z + p / 2;
  double shift = a3 / 4;
  // The factors are (y + w)^2 = z - G + H and (y - w)^2 = z - G - H with
  // G^2 - H^2 = r; for w = 0 (then q = 0) H follows from that identity.
  double H = z > 0 ? q / (4 * w) : std::copysign(std::sqrt(std::max(p * p / 4 - r, 0.0)), q);
  TRootSet roots;

  double D1 = z - (G - H);
  if (D1 > DiscZero) {
    double s = std::sqrt(D1);
    roots.Add(-s - w - shift);
    roots.Add(s - w - shift);
  } else if (D1 > -DiscZero) {
    roots.Add(-w - shift);
  }

  double D2 = z - (G + H);
  if (D2 > DiscZero) {
    double s = std::sqrt(D2);
    roots.AddUnique(w - s - shift);
    roots.AddUnique(w + s - shift);
  } else if (D2 > -DiscZero) {
    roots.AddUnique(w - shift);
  }

  double* out[4] = {&X1, &X2, &X3, &X4};
  for (int i = 0; i < roots.Count; ++i)
    *out[i] = roots.X[i];
  return roots.Count;
}

bool IsNearZero(double X) {
  return std::fabs(X) <= 1e-40;
}

int QuadraticRoots(const double (&Coef)[3], double (&Roots)[2]) {
  if (Coef[2] == 0) return 0;
  double P = Coef[1] / (2 * Coef[2]);
  double D = P * P - Coef[0] / Coef[2];
  if (IsNearZero(D)) {
    Roots[0] = -P;
    return 1;
  }
  if (D < 0) return 0;
  double s = std::sqrt(D);
  Roots[0] = s - P;
  Roots[1] = -P - s;
  return 2;
}

bool MinPositiveRoot(const double* Roots, int Count, double& X) {
  bool found = false;
  for (int i = 0; i < Count; ++i) {
    if (Roots[i] >= 0 && (!found || Roots[i] < X)) {
      X = Roots[i];
      found = true;
    }
  }
  return found;
}

} // namespace orv
