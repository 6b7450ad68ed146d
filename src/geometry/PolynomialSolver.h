// Closed-form solvers of polynomial equations of degree 0 to 4.
//
// Coefficients are given leading coefficient first. Every solver returns the
// number of real roots written to its out-parameters (0 to the degree), or -1
// when every x solves the equation (all coefficients vanish).
#pragma once

#include "platform/Exceptions.h"

namespace orv {

// Raised by SolveQuartic when its resolvent cubic has no usable root.
class EMLibError : public Exception {
public:
  using Exception::Exception;
};

// A = 0.
int SolveConstant(double A);
// A*x + B = 0.
int SolveLinear(double A, double B, double& X);
// A*x^2 + B*x + C = 0; with two roots X1 = (-B - sqrt(Disc)) / 2A.
int SolveQuadratic(double A, double B, double C, double& X1, double& X2);
// A*x^3 + B*x^2 + C*x + D = 0; the discriminant counts as zero within 1e-10
// of the size of its terms, so that the roots are classified at any scale.
int SolveCubic(double A, double B, double C, double D, double& X1, double& X2, double& X3);
// A*x^4 + B*x^3 + C*x^2 + D*x + E = 0 by the resolvent cubic; equal roots are merged.
int SolveQuartic(double A, double B, double C, double D, double E, double& X1, double& X2, double& X3, double& X4);

// |X| <= 1e-40.
bool IsNearZero(double X);
// c0 + c1*x + c2*x^2 = 0 (Coef = c0, c1, c2); no roots when c2 = 0.
int QuadraticRoots(const double (&Coef)[3], double (&Roots)[2]);
// The smallest root that is >= 0; false when there is none.
bool MinPositiveRoot(const double* Roots, int Count, double& X);

} // namespace orv
