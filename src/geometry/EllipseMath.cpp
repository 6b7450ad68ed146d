#include "geometry/EllipseMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/PolynomialSolver.h"

namespace orv {

namespace {

constexpr double Eps = 1e-5;
constexpr int MaxEvaluations = 11;
constexpr double OnEllipseTolerance = 0.001;
// Relative size below which a leading coefficient of the quartic is rounding noise.
constexpr double NoiseCoefficient = 1e-12;
// Relative difference of the conic coefficients of two descriptions of one ellipse.
constexpr double SameConicTolerance = 1e-9;

// Newton's method on F(t) = (b*x/(t + b^2))^2 + (a*y/(t + a^2))^2 - 1, a
// decreasing convex function, from a start where F >= 0, so the steps move
// towards the root from its left; for a point (x, y) with x, y > 0 and b >= a.
T2DPoint EllipseClosestPointIter(double x, double y, double b, double a) {
  double t = a * (y - a);
  double l = 0, m = 0;
  for (int i = 0; i < MaxEvaluations; ++i) {
    double tb = t + b * b, ta = t + a * a;
    l = b * x / tb;
    m = a * y / ta;
    double f = l * l + m * m - 1;
    if (f < Eps) break;
    double step = f / (2 * (l * l / tb + m * m / ta));
    if (step < Eps) break;
    t += step;
  }
  return {b * l, a * m};
}

// Folds a coordinate into [0, inf): values within 1e-5 of 0 become 0.
double Fold(double v, bool& negated) {
  negated = v < -Eps;
  if (std::fabs(v) <= Eps) return 0;
  return std::fabs(v);
}

// The conic A*x^2 + 2B*x*y + C*y^2 + D*x + E*y + F = 0 of |M*p| = 1.
struct TConic {
  double A, B, C, D, E, F;

  explicit TConic(const T2DMatrix& M)
      : A(M.m11 * M.m11 + M.m12 * M.m12), B(M.m11 * M.m21 + M.m12 * M.m22), C(M.m21 * M.m21 + M.m22 * M.m22),
        D(2 * (M.m11 * M.m31 + M.m12 * M.m32)), E(2 * (M.m21 * M.m31 + M.m22 * M.m32)),
        F(M.m31 * M.m31 + M.m32 * M.m32 - 1) {}
};

// The two conics are the same ellipse up to rounding: the form |M*p|^2 = 1
// fixes the coefficients of an ellipse whatever matrix describes it.
bool SameConic(const TConic& e1, const TConic& e2) {
  const double a[] = {e1.A, e1.B, e1.C, e1.D, e1.E, e1.F};
  const double b[] = {e2.A, e2.B, e2.C, e2.D, e2.E, e2.F};
  double size = 0, difference = 0;
  for (int i = 0; i < 6; ++i) {
    size = std::max(size, std::fabs(a[i]));
    difference = std::max(difference, std::fabs(a[i] - b[i]));
  }
  return difference <= SameConicTolerance * size;
}

// P lies on the ellipse mapped onto the unit circle by M, within 0.001 of
// distance (the residual of |M*p|^2 - 1 over its gradient).
bool OnEllipse(const T2DMatrix& M, const T2DPoint& P) {
  T2DPoint u = Transform2DPoint(P, M);
  double g = u * u - 1;
  T2DPoint grad{2 * (M.m11 * u.x + M.m12 * u.y), 2 * (M.m21 * u.x + M.m22 * u.y)};
  return std::fabs(g) < OnEllipseTolerance * grad.Length();
}

// The similarity from the frame of the ellipse of M (centre at the origin,
// unit size along its larger axis image) to the plane.
T2DMatrix ProblemFrame(const T2DMatrix& M) {
  T2DMatrix inv = Invert2DMatrix(M);
  double size = std::sqrt(std::max(inv.m11 * inv.m11 + inv.m12 * inv.m12, inv.m21 * inv.m21 + inv.m22 * inv.m22));
  if (!(size > 0)) size = 1;
  return Multiply2DMatrix(Create2DTranslationMatrix(inv.m31, inv.m32), Create2DScaleMatrix(size, size));
}

// The y-quartic of the two conics (coef[k] of y^k), the resultant of both
// taken as quadratics in x, scaled to a largest coefficient of 1 and with
// leading coefficients that are rounding noise dropped. False when the
// resultant vanishes (the conics coincide).
bool IntersectionQuartic(const TConic& e1, const TConic& e2, double (&coef)[5]) {
  double T1 = 2 * (e1.A * e2.B - e2.A * e1.B), T2 = e1.A * e2.C - e2.A * e1.C, T3 = e1.A * e2.D - e2.A * e1.D;
  double T4 = e1.A * e2.E - e2.A * e1.E, T5 = e1.A * e2.F - e2.A * e1.F;
  double T6 = 2 * (e1.B * e2.C - e2.B * e1.C), T7 = 2 * (e1.B * e2.E - e2.B * e1.E);
  double T8 = 2 * (e1.B * e2.F - e2.B * e1.F), T9 = e1.C * e2.D - e2.C * e1.D;
  double T10 = e1.D * e2.E - e2.D * e1.E, T11 = e1.D * e2.F - e2.D * e1.F;
  coef[0] = T3 * T11 - T5 * T5;
  coef[1] = T11 * T1 + T3 * (T8 + T10) - 2 * T5 * T4;
  coef[2] = T1 * (T8 + T10) + T3 * (T7 - T9) - T4 * T4 - 2 * T5 * T2;
  coef[3] = T1 * (T7 - T9) + T3 * T6 - 2 * T4 * T2;
  coef[4] = T1 * T6 - T2 * T2;
  double largest = 0;
  for (double v : coef)
    largest = std::max(largest, std::fabs(v));
  if (largest == 0) return false;
  for (double& v : coef)
    v /= largest;
  for (int k = 4; k > 0 && std::fabs(coef[k]) < NoiseCoefficient; --k)
    coef[k] = 0;
  return true;
}

// The points found so far, without repeats.
struct TPointSet {
  T2DPoint P[4];
  int Count = 0;

  void AddUnique(const T2DPoint& Value) {
    if (Count == 4) return;
    for (int i = 0; i < Count; ++i)
      if (SamePoint2D(P[i], Value)) return;
    P[Count++] = Value;
  }
};

} // namespace

double EllipseClosestPoint(const T2DPoint& P, T2DPoint& Closest, double RX, double RY) {
  bool negX = false, negY = false;
  double x = Fold(P.x, negX), y = Fold(P.y, negY);
  bool swapped = RX < RY;
  if (swapped) {
    std::swap(x, y);
    std::swap(RX, RY);
  }
  double b = RX, a = RY;
  T2DPoint c;
  double distance;
  if (x == 0) {
    c = {0, a};
    distance = std::fabs(y - a);
  } else if (y != 0) {
    c = EllipseClosestPointIter(x, y, b, a);
    distance = Distance2D(c, {x, y});
  } else if (x < b - a * a / b) {
    c.x = x * b * b / (b * b - a * a);
    c.y = a * std::sqrt(std::fabs(1 - (c.x / b) * (c.x / b)));
    distance = std::sqrt((c.x - x) * (c.x - x) + c.y * c.y);
  } else {
    c = {b, 0};
    distance = std::fabs(x - b);
  }
  if (swapped) std::swap(c.x, c.y);
  if (negX) c.x = -c.x;
  if (negY) c.y = -c.y;
  Closest = c;
  return distance;
}

int EllipsesIntersection(const T2DMatrix& M1, const T2DMatrix& M2, T2DPoint& P1, T2DPoint& P2, T2DPoint& P3,
                         T2DPoint& P4) {
  // Work in the frame of the first ellipse (its centre at the origin, its
  // size about 1), so that the quartic's coefficients stay well scaled.
  T2DMatrix frame = ProblemFrame(M1);
  TConic e1(Multiply2DMatrix(M1, frame)), e2(Multiply2DMatrix(M2, frame));
  if (SameConic(e1, e2)) return -1;
  double coef[5];
  if (!IntersectionQuartic(e1, e2, coef)) return -1;

  double y[4];
  int roots = SolveQuartic(coef[4], coef[3], coef[2], coef[1], coef[0], y[0], y[1], y[2], y[3]);
  if (roots < 0) return -1;

  TPointSet found;
  for (int i = 0; i < roots; ++i) {
    double x[2];
    int n = SolveQuadratic(e1.A, 2 * e1.B * y[i] + e1.D, e1.C * y[i] * y[i] + e1.E * y[i] + e1.F, x[0], x[1]);
    for (int k = 0; k < n; ++k) {
      T2DPoint p = Transform2DPoint({x[k], y[i]}, frame);
      if (OnEllipse(M2, p)) found.AddUnique(p);
    }
  }
  T2DPoint* out[4] = {&P1, &P2, &P3, &P4};
  for (int i = 0; i < found.Count; ++i)
    *out[i] = found.P[i];
  return found.Count;
}

} // namespace orv
