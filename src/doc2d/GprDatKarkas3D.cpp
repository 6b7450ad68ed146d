/*
 * Provides the 4 x 4 matrix arithmetic and the plane and line geometry of the 3D model. Points are
 * row vectors multiplied from the left, so a shift sits in the last row and in a product A * B the
 * matrix A acts first. TSumMatrix gathers transformations by multiplying each new one in front,
 * which makes the one added last act first on a point. Planes are written A*x + B*y + C*z = D
 * throughout, with D on the right side. GetAnglesFromMatrix leads back from a matrix to the three
 * angles that RotationMatrix takes.
 */
#include "doc2d/GprDatKarkas3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "draw2d/geom.h"

namespace orv::karkas3d {

namespace {
constexpr double Pi = std::numbers::pi;
// A rotation counts as degenerate (Fy at +-pi/2) below this cosine.
constexpr double EpsGimbal = 1e-5;

bool IsZero(double v) {
  return RawnyChisla(v, 0);
}
} // namespace

// ---- builders and plain helpers ----

ZMatrix44 IdentityMatrix() {
  // Only the diagonal is written, so this relies on a new ZMatrix44 being all zeros.
  ZMatrix44 m;
  for (int i = 0; i < 4; ++i)
    m.M[i][i] = 1;
  return m;
}

// Equals the product Rz * Ry * Rx: a point is turned about z first, then y, then x. With Fz = pi/2
// alone, (1, 0, 0) goes to (0, 1, 0). GetAnglesFromMatrix depends on this exact layout.
ZMatrix44 RotationMatrix(double Fx, double Fy, double Fz) {
  const double cx = std::cos(Fx), sx = std::sin(Fx);
  const double cy = std::cos(Fy), sy = std::sin(Fy);
  const double cz = std::cos(Fz), sz = std::sin(Fz);
  ZMatrix44 m = IdentityMatrix();
  m.M[0][0] = cz * cy;
  m.M[0][1] = sz * cx + cz * sy * sx;
  m.M[0][2] = sz * sx - cx * cz * sy;
  m.M[1][0] = -cy * sz;
  m.M[1][1] = cz * cx - sx * sz * sy;
  m.M[1][2] = cz * sx + cx * sz * sy;
  m.M[2][0] = sy;
  m.M[2][1] = -cy * sx;
  m.M[2][2] = cy * cx;
  return m;
}

ZMatrix44 TranslationMatrix(double Dx, double Dy, double Dz) {
  ZMatrix44 m = IdentityMatrix();
  m.M[3][0] = Dx;
  m.M[3][1] = Dy;
  m.M[3][2] = Dz;
  return m;
}

ZMatrix44 ScaleMatrixOf(double Mx, double My, double Mz) {
  ZMatrix44 m = IdentityMatrix();
  m.M[0][0] = Mx;
  m.M[1][1] = My;
  m.M[2][2] = Mz;
  return m;
}

// For row vectors this turns the opposite way to RotationMatrix: about (0, 0, 1) by pi/2, (1, 0,
// 0) goes to (0, -1, 0). The axis must not be zero, since the 3 x 3 part would then be just
// cos(angle) on the diagonal.
ZMatrix44 AxisRotationMatrix(const ZPoint3D& v, double angle) {
  const ZPoint3D n = NormVector(v);
  const double x = n.x, y = n.y, z = n.z;
  const double c = std::cos(angle), s = std::sin(angle), a = 1 - c;
  ZMatrix44 m = IdentityMatrix();
  m.M[0][0] = x * x * a + c;
  m.M[0][1] = a * x * y - s * z;
  m.M[0][2] = a * z * x + s * y;
  m.M[1][0] = a * x * y + s * z;
  m.M[1][1] = y * y * a + c;
  m.M[1][2] = a * y * z - s * x;
  m.M[2][0] = a * z * x - s * y;
  m.M[2][1] = a * y * z + s * x;
  m.M[2][2] = z * z * a + c;
  return m;
}

ZMatrix44 MulMatrix(const ZMatrix44& A, const ZMatrix44& B) {
  ZMatrix44 c;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k)
        s += A.M[i][k] * B.M[k][j];
      c.M[i][j] = s;
    }
  return c;
}

void MulVectorMatrix(const double v[4], const ZMatrix44& M, double out[4]) {
  for (int j = 0; j < 4; ++j)
    out[j] = v[0] * M.M[0][j] + v[1] * M.M[1][j] + v[2] * M.M[2][j] + v[3] * M.M[3][j];
}

ZPoint3D GetKoordMatrix(const ZPoint3D& P, const ZMatrix44& M) {
  // The fourth coordinate 1 lets the shift in the last row take effect; with 0 only the 3 x 3 part
  // would act.
  const double v[4] = {P.x, P.y, P.z, 1};
  double r[4];
  MulVectorMatrix(v, M, r);
  return {r[0], r[1], r[2]};
}

void SwapDouble(double& a, double& b) {
  std::swap(a, b);
}

void Line3DTo2D(const ZLine3D& L, double& x1, double& y1, double& x2, double& y2) {
  x1 = L.p1.x;
  y1 = L.p1.y;
  x2 = L.p2.x;
  y2 = L.p2.y;
}

// The tolerance holds for each axis separately, so the distance of two equal points may slightly
// exceed EpsPoint3D.
bool RawnyPoint3D(const ZPoint3D& a, const ZPoint3D& b) {
  return std::fabs(a.x - b.x) < EpsPoint3D && std::fabs(a.y - b.y) < EpsPoint3D && std::fabs(a.z - b.z) < EpsPoint3D;
}

bool RawnyMatrix(const ZMatrix44& a, const ZMatrix44& b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!RawnyChisla(a.M[i][j], b.M[i][j])) return false;
  return true;
}

ZPoint3D NaprLine3D(const ZLine3D& L) {
  return {L.p2.x - L.p1.x, L.p2.y - L.p1.y, L.p2.z - L.p1.z};
}

ZPoint3D NormVector(const ZPoint3D& v) {
  const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A zero vector stays zero instead of dividing by zero, and one whose length is not finite is
  // returned unchanged.
  if (l == 0 || !std::isfinite(l)) return l == 0 ? ZPoint3D{} : v;
  return {v.x / l, v.y / l, v.z / l};
}

double RasstPoint3D(const ZPoint3D& a, const ZPoint3D& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double Det3(double a11, double a12, double a13, double a21, double a22, double a23, double a31, double a32,
            double a33) {
  return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) + a13 * (a21 * a32 - a22 * a31);
}

double Snap(double value, double target, double eps) {
  return std::fabs(value - target) < eps ? target : value;
}

bool GetPlane3Points(const ZPoint3D& P1, const ZPoint3D& P2, const ZPoint3D& P3, double& A, double& B, double& C,
                     double& D) {
  // A, B and C are the cross product of two sides of the triangle. The points (0, 0, 5), (1, 0,
  // 5), (0, 1, 5) give 0, 0, 1 and D = 5, the plane z = 5.
  A = Det3(P1.y, P1.z, 1, P2.y, P2.z, 1, P3.y, P3.z, 1);
  B = Det3(P1.z, P1.x, 1, P2.z, P2.x, 1, P3.z, P3.x, 1);
  C = Det3(P1.x, P1.y, 1, P2.x, P2.y, 1, P3.x, P3.y, 1);
  D = Det3(P1.x, P1.y, P1.z, P2.x, P2.y, P2.z, P3.x, P3.y, P3.z);
  A = Snap(A, 0, EpsPlane);
  B = Snap(B, 0, EpsPlane);
  C = Snap(C, 0, EpsPlane);
  // Points on one line, or coinciding, span no area, so all three coefficients vanish; this must
  // be caught before dividing by the length.
  if (A == 0 && B == 0 && C == 0) {
    D = 0;
    return false;
  }
  const double l = std::sqrt(A * A + B * B + C * C);
  A /= l;
  B /= l;
  C /= l;
  D /= l;
  A = Snap(A, 0, EpsPlane);
  B = Snap(B, 0, EpsPlane);
  C = Snap(C, 0, EpsPlane);
  D = Snap(D, 0, EpsPlane);
  return true;
}

bool GetLine2Planes(double A1, double B1, double C1, double D1, double A2, double B2, double C2, double D2, ZPoint3D& P,
                    ZPoint3D& V) {
  P = V = ZPoint3D{};
  if (RawnyChisla(A1, A2) && RawnyChisla(B1, B2) && RawnyChisla(C1, C2)) return false;
  ZPoint3D a, b;
  const double t = B1 * C2 - B2 * C1;
  const double u = A1 * C2 - A2 * C1;
  const double w = A1 * B2 - A2 * B1;
  // Two points of the line are found by setting one coordinate to 0 and then to 1 and solving both
  // planes for the other two. The coordinate is chosen so that its 2 x 2 determinant is not zero.
  // For x = 2 and y = 3 only w = 1 remains, giving P = (2, 3, 0) and V = (0, 0, 1).
  if (!IsZero(t)) {
    a.x = 0;
    b.x = 1;
    a.z = (B1 * D2 - B2 * D1) / t;
    b.z = (B1 * (D2 - A2) + B2 * (A1 - D1)) / t;
    // The last coordinate comes from the second plane unless its divisor is zero; a nonzero t then
    // means that B1 can be divided by.
    for (ZPoint3D* q : {&a, &b})
      q->y = IsZero(B2) ? (D1 - C1 * q->z - A1 * q->x) / B1 : (D2 - C2 * q->z - A2 * q->x) / B2;
  } else if (!IsZero(u)) {
    a.y = 0;
    b.y = 1;
    a.z = (A1 * D2 - A2 * D1) / u;
    b.z = (A1 * (D2 - B2) + A2 * (B1 - D1)) / u;
    for (ZPoint3D* q : {&a, &b})
      q->x = IsZero(A2) ? (D1 - B1 * q->y - C1 * q->z) / A1 : (D2 - B2 * q->y - C2 * q->z) / A2;
  } else if (!IsZero(w)) {
    a.z = 0;
    b.z = 1;
    a.y = (A1 * D2 - A2 * D1) / w;
    b.y = (A1 * (D2 - C2) + A2 * (C1 - D1)) / w;
    for (ZPoint3D* q : {&a, &b})
      q->x = IsZero(A2) ? (D1 - B1 * q->y - C1 * q->z) / A1 : (D2 - B2 * q->y - C2 * q->z) / A2;
  } else {
    a = {0, 0, 0};
    b = {1, 1, 1};
  }
  P = a;
  V = NormVector({b.x - a.x, b.y - a.y, b.z - a.z});
  return true;
}

// L counts as endless, so P may lie outside the segment: from (0, 0, 0) to (0, 0, 2) against z =
// 5, t is 2.5 and P is (0, 0, 5). A line lying in the plane also gives false, with P zeroed.
bool PeresLinePlane(const ZLine3D& L, double A, double B, double C, double D, ZPoint3D& P) {
  const ZPoint3D v = NaprLine3D(L);
  const double d = A * v.x + B * v.y + C * v.z;
  P = ZPoint3D{};
  // The direction is not normalised, so d grows with the length of L and the parallel test depends
  // on that length.
  if (std::fabs(d) < EpsParallel) return false;
  const double t = -(A * L.p1.x + B * L.p1.y + C * L.p1.z - D) / d;
  P = {L.p1.x + t * v.x, L.p1.y + t * v.y, L.p1.z + t * v.z};
  return true;
}

double GetZNaLine(const ZLine3D& L, double x, double y) {
  // x leads and y is used only when the line does not change in x. From (0, 0, 10) to (4, 0, 30),
  // x = 1 gives 15. A line upright in z yields the height of p1.
  if (std::fabs(L.p2.x - L.p1.x) > 1e-10) return L.p1.z + (L.p2.z - L.p1.z) * (x - L.p1.x) / (L.p2.x - L.p1.x);
  if (std::fabs(L.p2.y - L.p1.y) > 1e-10) return L.p1.z + (L.p2.z - L.p1.z) * (y - L.p1.y) / (L.p2.y - L.p1.y);
  return L.p1.z;
}

// Collects possible angles, rebuilds the matrix from each set and keeps the match with the
// smallest sum. Without a match, as for a scaled matrix, it returns false and leaves Fx, Fy and Fz
// alone.
bool GetAnglesFromMatrix(const ZMatrix44& M, double& Fx, double& Fy, double& Fz) {
  struct TAngles {
    double x, y, z;
  };
  // The inverse functions leave the quadrant open; these four angles cover every sign combination
  // of sine and cosine.
  auto four = [](double a) { return std::array<double, 4>{a, -a, Pi - a, Pi + a}; };
  std::vector<TAngles> candidates;
  // Rounding can push an element slightly beyond 1, for which asin would give NaN; hence the
  // clamp.
  const double fy0 = std::asin(std::clamp(M.M[2][0], -1.0, 1.0));
  if (std::fabs(std::cos(fy0)) <= EpsGimbal) {
    // With cos(Fy) near zero, Fx and Fz turn about the same axis and only their combination is
    // fixed. Fz is therefore set to 0, which reduces M[1][2] to sin(Fx).
    double fx0 = Snap(std::asin(std::clamp(M.M[1][2], -1.0, 1.0)), 0, EpsGimbal);
    for (double x : four(fx0))
      candidates.push_back({x, fy0, 0});
  } else {
    const double fz0 = std::atan2(-M.M[1][0], M.M[0][0]);
    const double fx0 = std::atan2(-M.M[2][1], M.M[2][2]);
    for (double z : four(fz0))
      for (double y : four(fy0))
        for (double x : four(fx0))
          candidates.push_back({x, y, z});
  }
  // One step of 2 pi is enough because the candidates lie between -pi and 2 pi. Values close to a
  // full turn become 0, so that rounding does not inflate the sum.
  auto normalise = [](double a) {
    if (a > 2 * Pi) a -= 2 * Pi;
    if (a < 0) a += 2 * Pi;
    if (RawnyChisla(a, 0) || RawnyChisla(a, 2 * Pi)) a = 0;
    return a;
  };
  double best = 6 * Pi;
  bool found = false;
  for (const TAngles& c : candidates) {
    ZMatrix44 r = RotationMatrix(c.x, c.y, c.z);
    // The shift is copied over so that the comparison judges the rotation alone.
    r.M[3][0] = M.M[3][0];
    r.M[3][1] = M.M[3][1];
    r.M[3][2] = M.M[3][2];
    if (!RawnyMatrix(r, M)) continue;
    const TAngles n{normalise(c.x), normalise(c.y), normalise(c.z)};
    const double sum = n.x + n.y + n.z;
    // A turn by Fz = -pi/2 also equals (pi, pi, pi/2); the sums are 3 pi/2 and 5 pi/2, so (0, 0, 3
    // pi/2) is taken. On a tie the earlier candidate stays.
    if (sum < best) {
      best = sum;
      Fx = n.x;
      Fy = n.y;
      Fz = n.z;
      found = true;
    }
  }
  return found;
}

void RotateObjectOtnLine3D(ZPoint3D& P, double& FiX, double& FiY, double& FiZ, const ZLine3D& L, double Fi) {
  TSumMatrix m1;
  m1.Sdvig(P.x, P.y, P.z);
  m1.Rotate(FiX, FiY, FiZ);
  TSumMatrix m2;
  m2.RotateOtnLine3D(L, Fi);
  // m1 places the object by its own angles and position, then m2 turns it about the line, so m1
  // has to be the left factor.
  const ZMatrix44 m = MulMatrix(m1.M44, m2.M44);
  GetAnglesFromMatrix(m, FiX, FiY, FiZ);
  // P changes only now, because m1 had to be built from the old position.
  P = m2.GetKoord(P);
}

// ---- TSumMatrix ----

TSumMatrix::TSumMatrix() : M44(IdentityMatrix()) {}

void TSumMatrix::LoadOneMatrix() {
  M44 = IdentityMatrix();
}

void TSumMatrix::PushMatrix() {
  auto saved = std::make_unique<TMatrix44>();
  saved->M44 = M44;
  FStack.push_back(std::move(saved));
}

void TSumMatrix::PopMatrix() {
  // A pop without a matching push leaves the current matrix as it is.
  if (FStack.empty()) return;
  M44 = FStack.back()->M44;
  FStack.pop_back();
}

ZPoint3D TSumMatrix::GetKoord(const ZPoint3D& Point3D) const {
  return GetKoordMatrix(Point3D, M44);
}

// The newest transformation acts first: after Sdvig(10, 0, 0) and Rotate(0, 0, pi/2), the point
// (1, 0, 0) is turned to (0, 1, 0) and then shifted to (10, 1, 0).
void TSumMatrix::LeftMul(const ZMatrix44& E) {
  M44 = MulMatrix(E, M44);
}

void TSumMatrix::Sdvig(double Dx, double Dy, double Dz) {
  LeftMul(TranslationMatrix(Dx, Dy, Dz));
}

void TSumMatrix::Rotate(double Fx, double Fy, double Fz) {
  if (IsZero(Fx) && IsZero(Fy) && IsZero(Fz)) return;
  LeftMul(RotationMatrix(Fx, Fy, Fz));
}

void TSumMatrix::RotateOtnLine3D(const ZLine3D& L3D, double Fi) {
  // Taken from p2 to p1 to offset the sense of AxisRotationMatrix: for a line along +z the turn
  // then agrees with Rotate(0, 0, Fi).
  const ZPoint3D v{L3D.p1.x - L3D.p2.x, L3D.p1.y - L3D.p2.y, L3D.p1.z - L3D.p2.z};
  if (v.x == 0 && v.y == 0 && v.z == 0) return; // no axis
  // Read from the bottom up for a point: p1 is moved to the origin, the turn is made there, and
  // the shift is undone.
  LeftMul(TranslationMatrix(L3D.p1.x, L3D.p1.y, L3D.p1.z));
  LeftMul(AxisRotationMatrix(v, Fi));
  LeftMul(TranslationMatrix(-L3D.p1.x, -L3D.p1.y, -L3D.p1.z));
}

void TSumMatrix::Mstb(double Mx, double My, double Mz) {
  LeftMul(ScaleMatrixOf(Mx, My, Mz));
}

namespace {
// The 3 x 3 minor of m without row r and column c.
double Minor(const ZMatrix44& m, int r, int c) {
  double a[9];
  int k = 0;
  for (int i = 0; i < 4; ++i) {
    if (i == r) continue;
    for (int j = 0; j < 4; ++j) {
      if (j == c) continue;
      a[k++] = m.M[i][j];
    }
  }
  return Det3(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
}
} // namespace

double TSumMatrix::MatrixDeterminant() const {
  double d = 0;
  for (int j = 0; j < 4; ++j) {
    const double sign = (j % 2 == 0) ? 1 : -1;
    d += sign * M44.M[0][j] * Minor(M44, 0, j);
  }
  return d;
}

// Each signed minor goes to the transposed place. The result is built in a separate matrix because
// Minor still reads M44 during the loop.
void TSumMatrix::AdjointMatrix() {
  ZMatrix44 adj;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const double sign = ((i + j) % 2 == 0) ? 1 : -1;
      adj.M[j][i] = sign * Minor(M44, i, j);
    }
  M44 = adj;
}

// Multiplies all sixteen elements, unlike Mstb, which adds a scaling of the axes as a
// transformation.
void TSumMatrix::ScaleMatrix(double factor) {
  for (auto& row : M44.M)
    for (double& v : row)
      v *= factor;
}

void TSumMatrix::InvertMatrix() {
  const double det = MatrixDeterminant();
  // Written as a negation so that a NaN determinant is refused too. The matrix then stays
  // unchanged, and the caller gets no sign of it.
  if (!(std::fabs(det) >= EpsSingular)) return;
  AdjointMatrix();
  // For a scaling by 2 on each axis det is 8 and the adjoint diagonal 4, 4, 4, 8, which gives 0.5,
  // 0.5, 0.5, 1.
  ScaleMatrix(1 / det);
}

// One instance shared by all callers, so a matrix left by one is still there for the next until
// LoadOneMatrix or PopMatrix replaces it.
TSumMatrix& SumMatrix() {
  static TSumMatrix matrix;
  return matrix;
}

} // namespace orv::karkas3d
