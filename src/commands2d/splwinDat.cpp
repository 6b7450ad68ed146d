/*
 * Turns a row of nodes into a smooth plane curve, draws it and can add it to the drawing as short
 * line segments. MakeSplineCurve builds two piecewise cubics, x and y over a common parameter, by
 * one of five methods; SampleSplineCurve walks that parameter and yields points. BuildSplain runs
 * both and keeps the points in one static list shared by all calls. That list is the state between
 * calls: a temporary curve is erased by drawing its old points again with the NotXor pen, so the
 * list must hold exactly what was last drawn.
 */
#include "commands2d/splwinDat.h"

#include <algorithm>
#include <cmath>

#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "doc2d/ScreenDraw2D.h"
#include "draw2d/Screen2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

std::vector<Tpo>& WorkList() {
  static std::vector<Tpo> list;
  return list;
}

// Node arrays of the builds, 1-based with room for the phantom ends.
using TNodeArray = std::array<double, MaxSplineNodes + 2>;

// The four coefficients are the value and the first, second and third derivatives at the left
// break, not plain polynomial factors; Evaluate does the division by 2 and 6. Each builder must
// store them in this form.
void Piece(TSplinePieces& p, int32_t j, double at, double c1, double c2, double c3, double c4) {
  p.Breaks[j] = at;
  p.Coef[j] = {c1, c2, c3, c4};
}

// ---- kind 1: natural cubic spline ----

void NaturalSpline(const TNodeArray& t, const TNodeArray& y, int32_t n, TSplinePieces& p) {
  // The unknown c(i) is one sixth of the second derivative at node i, hence the factors of 6 when
  // the pieces are stored. For t = 0, 1, 2 and y = 0, 1, 0 the slopes m are 1 and -1, diag(2) = 4
  // and rhs(2) = -2, so c(2) = -0.5 and the second derivative in the middle is -3.
  TNodeArray h{}, m{}, c{}, diag{}, rhs{};
  for (int32_t i = 1; i < n; ++i) {
    h[i] = t[i + 1] - t[i];
    // The steps must not be zero; MakeSplineCurve keeps them at 0.3 or more even for coinciding
    // points.
    m[i] = (y[i + 1] - y[i]) / h[i];
  }
  // h(i-1) c(i-1) + 2 (h(i-1) + h(i)) c(i) + h(i) c(i+1) = m(i) - m(i-1),
  // c(1) = c(n) = 0.
  for (int32_t i = 2; i < n; ++i) {
    diag[i] = 2 * (h[i - 1] + h[i]);
    rhs[i] = m[i] - m[i - 1];
    // Row 2 has nothing to eliminate, since c(1) is zero; later rows subtract the row above, which
    // leaves an upper triangle for the backward loop.
    if (i > 2) {
      const double f = h[i - 1] / diag[i - 1];
      diag[i] -= f * h[i - 1];
      rhs[i] -= f * rhs[i - 1];
    }
  }
  c[1] = c[n] = 0;
  for (int32_t i = n - 1; i >= 2; --i)
    c[i] = (rhs[i] - h[i] * c[i + 1]) / diag[i];
  p.L = n - 1;
  for (int32_t i = 1; i < n; ++i)
    Piece(p, i, t[i], y[i], m[i] - h[i] * (2 * c[i] + c[i + 1]), 6 * c[i], 6 * (c[i + 1] - c[i]) / h[i]);
  p.Breaks[n] = t[n];
}

// ---- kind 2: the smoothing spline (de Boor, SMOOTH / SETUPQ / CHOL1D) ----

using TBand = std::array<std::array<double, 8>, MaxSplineNodes + 2>; // v(i, 1..7)

// Prepares what does not depend on the smoothing parameter: column 4 holds the steps, columns 5 to
// 7 the three diagonals of the weighted matrix, and qty the changes of slope at the inner nodes.
// Columns 1 to 3 are only working space here, and Chol1D overwrites them.
void SetupQ(const TNodeArray& x, const TNodeArray& dx, const TNodeArray& y, int32_t npoint, TBand& v, TNodeArray& qty) {
  const int32_t npm1 = npoint - 1;
  v[1][4] = x[2] - x[1];
  for (int32_t i = 2; i <= npm1; ++i) {
    v[i][4] = x[i + 1] - x[i];
    v[i][1] = dx[i - 1] / v[i - 1][4];
    v[i][2] = -dx[i] / v[i][4] - dx[i] / v[i - 1][4];
    v[i][3] = dx[i + 1] / v[i][4];
  }
  v[npoint][1] = 0;
  for (int32_t i = 2; i <= npm1; ++i)
    v[i][5] = v[i][1] * v[i][1] + v[i][2] * v[i][2] + v[i][3] * v[i][3];
  for (int32_t i = 3; i <= npm1; ++i)
    v[i - 1][6] = v[i - 1][2] * v[i][1] + v[i - 1][3] * v[i][2];
  v[npm1][6] = 0;
  for (int32_t i = 4; i <= npm1; ++i)
    v[i - 2][7] = v[i - 2][3] * v[i][1];
  v[npm1 - 1][7] = 0;
  v[npm1][7] = 0;
  double prev = (y[2] - y[1]) / v[1][4];
  for (int32_t i = 2; i <= npm1; ++i) {
    const double diff = (y[i + 1] - y[i]) / v[i][4];
    qty[i] = diff - prev;
    prev = diff;
  }
}

// Solves the banded system for one p between 0 (smoothest) and 1 (interpolating). It rebuilds
// columns 1 to 3 from columns 4 to 7 on entry, so it can be called again with another p after a
// single SetupQ. The result u is proportional to the second derivatives, and qu to the deviations
// from the nodes.
void Chol1D(double p, TBand& v, const TNodeArray& qty, int32_t npoint, TNodeArray& u, TNodeArray& qu) {
  const int32_t npm1 = npoint - 1;
  const double six1mp = 6 * (1 - p), twop = 2 * p;
  for (int32_t i = 2; i <= npm1; ++i) {
    v[i][1] = six1mp * v[i][5] + twop * (v[i - 1][4] + v[i][4]);
    v[i][2] = six1mp * v[i][6] + p * v[i][4];
    v[i][3] = six1mp * v[i][7];
  }
  const int32_t npm2 = npoint - 2;
  // Three nodes leave one inner unknown, so a single division replaces the factorisation.
  if (npm2 < 2) {
    u[1] = 0;
    u[2] = qty[2] / v[2][1];
    u[3] = 0;
  } else {
    for (int32_t i = 2; i <= npm2; ++i) {
      double ratio = v[i][2] / v[i][1];
      v[i + 1][1] -= ratio * v[i][2];
      v[i + 1][2] -= ratio * v[i][3];
      v[i][2] = ratio;
      ratio = v[i][3] / v[i][1];
      v[i + 2][1] -= ratio * v[i][3];
      v[i][3] = ratio;
    }
    u[1] = 0;
    // The forward substitution reads v(i-1, 3) from i = 2 on, so this entry outside the matrix
    // must be zero.
    v[1][3] = 0;
    u[2] = qty[2];
    for (int32_t i = 2; i <= npm2; ++i)
      u[i + 1] = qty[i + 1] - v[i][2] * u[i] - v[i - 1][3] * u[i - 1];
    u[npoint] = 0;
    u[npm1] = u[npm1] / v[npm1][1];
    for (int32_t i = npm2; i > 1; --i)
      u[i] = u[i] / v[i][1] - u[i + 1] * v[i][2] - v[i][3] * u[i + 2];
  }
  // Each pass stores the current slope of u and turns the previous entry into a difference of
  // slopes; the last entry has no successor and only changes sign.
  double prev = 0;
  for (int32_t i = 2; i <= npoint; ++i) {
    qu[i] = (u[i] - u[i - 1]) / v[i - 1][4];
    qu[i - 1] = qu[i] - prev;
    prev = qu[i];
  }
  qu[npoint] = -qu[npoint];
}

// Finds the smoothest curve whose squared deviations, each divided by delta, sum to at most n,
// that is, a root mean square deviation of about delta. The search raises p from 0 until the sum
// is within one percent of that limit.
void SmoothingSpline(const TNodeArray& t, const TNodeArray& y, int32_t n, double delta, TSplinePieces& p) {
  TNodeArray dy{};
  for (int32_t i = 1; i <= n; ++i)
    dy[i] = delta;
  const double s = n;
  TBand v{};
  TNodeArray qty{}, u{}, a{};
  SetupQ(t, dy, y, n, v, qty);
  auto residual = [&] {
    double r = 0;
    for (int32_t i = 1; i <= n; ++i)
      r += (a[i] * dy[i]) * (a[i] * dy[i]);
    return 36 * r;
  };
  double pp = 0;
  // p = 0 gives the least squares straight line. If it already lies close enough to the nodes, the
  // search is skipped and the line is the result.
  Chol1D(pp, v, qty, n, u, a);
  double sfp = residual();
  if (sfp > s) {
    const double prevp0 = 0, prevsf0 = sfp;
    double utru = 0;
    for (int32_t i = 2; i <= n; ++i)
      utru += v[i - 1][4] * (u[i - 1] * (u[i - 1] + u[i]) + u[i] * u[i]);
    double prevp = prevp0, prevsf = prevsf0;
    // A secant step needs two trials and only p = 0 is known, so the first step is estimated from
    // the excess and utru.
    pp = (sfp - s) / (24 * utru);
    for (;;) {
      Chol1D(pp, v, qty, n, u, a);
      sfp = residual() * (1 - pp) * (1 - pp);
      if (sfp <= 1.01 * s) break;
      // The sum must fall with each trial. Stopping when it does not, or when it is no longer
      // finite, keeps the loop from running on.
      if (sfp >= prevsf || !std::isfinite(sfp)) {
        // No progress: the interpolating spline.
        pp = 1;
        Chol1D(pp, v, qty, n, u, a);
        break;
      }
      const double change = (pp - prevp) / (sfp - prevsf) * (sfp - s);
      prevp = pp;
      pp -= change;
      prevsf = sfp;
      // A secant step that reaches 1 is pulled back between the last p and 1. With s = 4, prevsf =
      // 16 and prevp = 0.5 the next trial is 1 - 0.5 * 0.5 = 0.75.
      if (pp >= 1) pp = 1 - std::sqrt(s / prevsf) * (1 - prevp);
    }
  }
  TNodeArray value{}, second{}, third{};
  // With pp = 1 the correction vanishes and the values equal the nodes; with pp = 0 the second
  // derivatives vanish and a straight line remains.
  const double six1mp = 6 * (1 - pp), sixp = 6 * pp;
  for (int32_t i = 1; i <= n; ++i) {
    value[i] = y[i] - six1mp * dy[i] * dy[i] * a[i];
    second[i] = u[i] * sixp;
  }
  p.L = n - 1;
  for (int32_t i = 1; i < n; ++i) {
    const double h = v[i][4];
    third[i] = (second[i + 1] - second[i]) / h;
    const double first = (value[i + 1] - value[i]) / h - (second[i] + third[i] / 3 * h) / 2 * h;
    Piece(p, i, t[i], value[i], first, second[i], third[i]);
  }
  p.Breaks[n] = t[n];
}

// ---- kind 3: the taut spline (de Boor, TAUTSP) ----

void TautSpline(const TNodeArray& tau, const TNodeArray& gtau, int32_t ntau, double gamma, TSplinePieces& p) {
  // Column 1 holds the steps, 2 and 3 the diagonal and the entry beside it, 4 the right side and
  // later the second derivatives, 5 the z of each interval and 6 a factor for the extra knot. At
  // least four nodes are needed, which MakeSplineCurve checks.
  std::array<std::array<double, 7>, MaxSplineNodes + 2> s{}; // s(i, 1..6)
  const int32_t ntaum1 = ntau - 1;
  for (int32_t i = 1; i <= ntaum1; ++i) {
    s[i][1] = tau[i + 1] - tau[i];
    s[i + 1][4] = (gtau[i + 1] - gtau[i]) / s[i][1];
  }
  // Column 4 holds slopes here and is turned into their differences in place; going upward keeps
  // the slope at i + 1 unread until it is used.
  for (int32_t i = 2; i <= ntaum1; ++i)
    s[i][4] = s[i + 1][4] - s[i][4];

  const double gam = gamma;
  const double onemg3 = 1 - gam / 3;
  auto alph = [&](double x) { return std::min(1.0, onemg3 / x); };
  constexpr double sixth = 1.0 / 6;

  int32_t i = 2;
  s[2][2] = s[1][1] / 3;
  double z = 0.5, zeta = 0, onemzt = 0, zt2 = 0, alpha = 0, factor = 0, ratio = 0, entry3 = 0;
  for (;;) {
    z = 0.5;
    // z tells to which side the bend leans, and only where both ends bend the same way.
    // Differences of 1 and 3 give z = 0.75, and the interval gets an extra knot; 1 and 1.5 give
    // 0.6, which is within 1/6 of the middle and becomes 0.5, a plain cubic.
    if (s[i][4] * s[i + 1][4] > 0) {
      const double temp = std::fabs(s[i + 1][4]);
      const double denom = std::fabs(s[i][4]) + temp;
      if (denom != 0) {
        z = temp / denom;
        if (std::fabs(z - 0.5) <= sixth) z = 0.5;
      }
    }
    s[i][5] = z;
    // The part of the i-th equation that depends on the i-th interval.
    if (z < 0.5) {
      // After the snapping above, z is below 1/3 here, so with a gamma of 2.5 zeta stays below
      // 0.834 and the knot falls inside the interval.
      zeta = gam * z;
      onemzt = 1 - zeta;
      zt2 = zeta * zeta;
      alpha = alph(onemzt);
      factor = zeta / (alpha * (zt2 - 1) + 1);
      s[i][6] = zeta * factor / 6;
      s[i][2] += s[i][1] * ((1 - alpha * onemzt) * factor / 2 - s[i][6]);
      // This pivot is divided by further on, so a value of zero or less is replaced.
      if (s[i][2] <= 0) s[i][2] = 1;
      s[i][3] = s[i][1] / 6;
    } else if (z == 0.5) {
      s[i][2] += s[i][1] / 3;
      s[i][3] = s[i][1] / 6;
    } else {
      onemzt = gam * (1 - z);
      zeta = 1 - onemzt;
      alpha = alph(zeta);
      factor = onemzt / (1 - alpha * zeta * (1 + onemzt));
      s[i][6] = onemzt * factor / 6;
      s[i][2] += s[i][1] / 3;
      s[i][3] = s[i][6] * s[i][1];
    }
    if (i == 2) {
      // The first two equations: continuity of the first and the third
      // derivative across tau(2).
      s[1][5] = 0.5;
      s[1][2] = s[1][1] / 6;
      s[1][3] = s[2][2];
      // The first equation has three entries and the band stores two, so the third is saved before
      // s(2, 3) is overwritten; the last step of the back substitution needs it.
      entry3 = s[2][3];
      if (z < 0.5) {
        const double factr2 = zeta * (alpha * (zt2 - 1) + 1) / (alpha * (zeta * zt2 - 1) + 1);
        ratio = factr2 * s[2][1] / s[1][2];
        s[2][2] = factr2 * s[2][1] + s[1][1];
        s[2][3] = -factr2 * s[1][1];
      } else if (z == 0.5) {
        ratio = s[2][1] / s[1][2];
        s[2][2] = s[2][1] + s[1][1];
        s[2][3] = -s[1][1];
      } else {
        ratio = s[2][1] / s[1][2];
        s[2][2] = s[2][1] + s[1][1];
        s[2][3] = -s[1][1] * 6 * alpha * s[2][6];
      }
      s[2][2] = ratio * s[1][3] + s[2][2];
      s[2][3] = ratio * entry3 + s[2][3];
      s[1][4] = s[2][4];
      s[2][4] = ratio * s[1][4];
    } else {
      // The i-th equation (continuity of the first derivative across
      // tau(i)) completed by eliminating x(i-1).
      s[i][2] = ratio * s[i - 1][3] + s[i][2];
      s[i][4] = ratio * s[i - 1][4] + s[i][4];
    }
    // The part of the next equation that depends on the i-th interval.
    if (z < 0.5) {
      ratio = -s[i][6] * s[i][1] / s[i][2];
      s[i + 1][2] = s[i][1] / 3;
    } else if (z == 0.5) {
      ratio = -(s[i][1] / 6) / s[i][2];
      s[i + 1][2] = s[i][1] / 3;
    } else {
      ratio = -(s[i][1] / 6) / s[i][2];
      s[i + 1][2] = s[i][1] * ((1 - zeta * alpha) * factor / 2 - s[i][6]);
    }
    ++i;
    if (i >= ntaum1) break;
  }
  s[i][5] = 0.5;
  // The last two equations: continuity of the third and the first
  // derivative across tau(ntau - 1).
  const double entry = ratio * s[i - 1][3] + s[i][2] + s[i][1] / 3;
  s[i + 1][2] = s[i][1] / 6;
  s[i + 1][4] = ratio * s[i - 1][4] + s[i][4];
  // The loop ended with i = ntau - 1, while z, alpha, onemzt and factor still describe the
  // interval before it, which is the one these cases need.
  if (z < 0.5) {
    ratio = s[i][1] * 6 * s[i - 1][6] * alpha / s[i - 1][2];
    s[i][2] = ratio * s[i - 1][3] + s[i][1] + s[i - 1][1];
    s[i][3] = -s[i - 1][1];
  } else if (z == 0.5) {
    ratio = s[i][1] / s[i - 1][2];
    s[i][2] = ratio * s[i - 1][3] + s[i][1] + s[i - 1][1];
    s[i][3] = -s[i - 1][1];
  } else {
    const double factr2 = onemzt * (alpha * (onemzt * onemzt - 1) + 1) / (alpha * (onemzt * onemzt * onemzt - 1) + 1);
    ratio = factr2 * s[i][1] / s[i - 1][2];
    s[i][2] = ratio * s[i - 1][3] + factr2 * s[i - 1][1] + s[i][1];
    s[i][3] = -factr2 * s[i - 1][1];
  }
  s[i][4] = ratio * s[i - 1][4];
  ratio = -entry / s[i][2];
  s[i + 1][2] = ratio * s[i][3] + s[i + 1][2];
  s[i + 1][4] = ratio * s[i][4] + s[i + 1][4];

  // Back substitution.
  s[ntau][4] = s[ntau][4] / s[ntau][2];
  for (; i > 1; --i)
    s[i][4] = (s[i][4] - s[i][3] * s[i + 1][4]) / s[i][2];
  s[1][4] = (s[1][4] - s[1][3] * s[2][4] - entry3 * s[3][4]) / s[1][2];

  // The pieces; an interval with z other than 1/2 gets a knot inside.
  p.Breaks[1] = tau[1];
  // The first and last intervals have z = 1/2 and are never split, so n nodes give at most 2n - 4
  // pieces: 5 nodes, 6 pieces. l therefore runs ahead of k.
  int32_t l = 1;
  for (int32_t k = 1; k <= ntaum1; ++k) {
    auto& cl = p.Coef[l];
    cl[0] = gtau[k];
    cl[2] = s[k][4];
    const double divdif = (gtau[k + 1] - gtau[k]) / s[k][1];
    const double zk = s[k][5];
    bool linear = false;
    if (zk < 0.5) {
      // z = 0 would put the knot on the node itself and lead to a division by zero, so the
      // interval becomes a straight line.
      if (zk == 0) {
        linear = true;
      } else {
        const double zet = gam * zk;
        const double omz = 1 - zet;
        const double c = s[k + 1][4] / 6;
        const double d = s[k][4] * s[k][6];
        ++l;
        const double del = zet * s[k][1];
        p.Breaks[l] = tau[k] + del;
        const double z2 = zet * zet;
        const double al = alph(omz);
        const double fac = omz * omz * al;
        auto& cn = p.Coef[l];
        auto& cp = p.Coef[l - 1];
        cn[0] = gtau[k] + divdif * del + s[k][1] * s[k][1] * (d * omz * (fac - 1) + c * zet * (z2 - 1));
        cn[1] = divdif + s[k][1] * (d * (1 - 3 * fac) + c * (3 * z2 - 1));
        cn[2] = 6 * (d * al * omz + c * zet);
        cn[3] = 6 * (c - d * al) / s[k][1];
        cp[3] = cn[3] - 6 * d * (1 - al) / (del * z2);
        cp[1] = cn[1] - del * (cn[2] - (del / 2) * cp[3]);
      }
    } else if (zk == 0.5) {
      cl[1] = divdif - s[k][1] * (2 * s[k][4] + s[k + 1][4]) / 6;
      cl[3] = (s[k + 1][4] - s[k][4]) / s[k][1];
    } else {
      const double omz = gam * (1 - zk);
      if (omz == 0) {
        linear = true;
      } else {
        const double zet = 1 - omz;
        const double al = alph(zet);
        const double c = s[k + 1][4] * s[k][6];
        const double d = s[k][4] / 6;
        const double del = zet * s[k][1];
        p.Breaks[l + 1] = tau[k] + del;
        cl[1] = divdif - s[k][1] * (2 * d + c);
        cl[3] = 6 * (c * al - d) / s[k][1];
        ++l;
        auto& cn = p.Coef[l];
        auto& cp = p.Coef[l - 1];
        cn[3] = cp[3] + 6 * (1 - al) * c / (s[k][1] * omz * omz * omz);
        // The right piece is the left cubic expanded at the knot, so value, slope and second
        // derivative join there; only the third derivative jumps.
        cn[2] = cp[2] + del * cp[3];
        cn[1] = cp[1] + del * (cp[2] + (del / 2) * cp[3]);
        cn[0] = cp[0] + del * (cp[1] + (del / 2) * (cp[2] + (del / 3) * cp[3]));
      }
    }
    if (linear) {
      cl[1] = divdif;
      cl[2] = 0;
      cl[3] = 0;
    }
    ++l;
    p.Breaks[l] = tau[k + 1];
  }
  p.L = l - 1;
}

// ---- kinds 4 and 5: uniform B-spline and beta-spline ----

void ControlSpline(int32_t kind, const TNodeArray& y, int32_t n, TSplinePieces& p) {
  // P(0) and P(n + 1) are phantom ends.
  std::array<double, MaxSplineNodes + 3> q{};
  for (int32_t i = 1; i <= n; ++i)
    q[static_cast<size_t>(i)] = y[i];
  // Mirroring the second node through the first makes the curve start at the first node, as (2 y1
  // - y2 + 4 y1 + y2) / 6 = y1; the other end works alike.
  q[0] = 2 * y[1] - y[2];
  q[static_cast<size_t>(n + 1)] = 2 * y[n] - y[n - 1];
  // Inner nodes are approached, not met. For values 0, 3, 0 kind 4 passes the middle node at 12 /
  // 6 = 2, while kind 5, with delta = 22, passes at 54 / 22, about 2.45, and so lies closer to the
  // nodes.
  const double b1 = 1.0, b2 = 10.0;
  const double b13 = b1 * b1 * b1, b12 = b1 * b1;
  const double delta = 2 * b13 + 4 * b12 + 4 * b1 + b2 + 2;
  p.L = n - 1;
  // The breaks are 0, 1, 2 and so on, and must match the uniform parameter that MakeSplineCurve
  // stores for these kinds.
  for (int32_t i = 1; i < n; ++i) {
    const double pm = q[static_cast<size_t>(i - 1)], p0 = q[static_cast<size_t>(i)], p1 = q[static_cast<size_t>(i + 1)],
                 p2 = q[static_cast<size_t>(i + 2)];
    if (kind == 4)
      Piece(p, i, i - 1, (pm + 4 * p0 + p1) / 6, (p1 - pm) / 2, pm - 2 * p0 + p1, -pm + 3 * p0 - 3 * p1 + p2);
    else
      Piece(p, i, i - 1, (2 * b13 * pm + (4 * b12 + 4 * b1 + b2) * p0 + 2 * p1) / delta,
            (-6 * b13 * pm + (6 * b13 - 6 * b1) * p0 + 6 * b1 * p1) / delta,
            2 * (6 * b13 * pm - (6 * b13 + 6 * b12 + 3 * b2) * p0 + (6 * b12 + 3 * b2) * p1) / delta,
            6 * (-2 * b13 * pm + 2 * (b13 + b12 + b1 + b2) * p0 - 2 * (b12 + b1 + b2 + 1) * p1 + 2 * p2) / delta);
  }
  p.Breaks[n] = n - 1;
}

void DrawPolyline(const std::vector<Tpo>& points) {
  ICanvas2D* canvas = Gpr().TekCanvas;
  if (!canvas || points.size() < 2) return;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    PointToPixel(points[i].x, points[i].y, x1, y1);
    PointToPixel(points[i + 1].x, points[i + 1].y, x2, y2);
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
  }
}

} // namespace

// The points stay only after a temporary build that added no segments, and the next BuildSplain
// replaces them.
const std::vector<Tpo>& SplineWorkList() {
  return WorkList();
}

void ClearSplainList() {
  WorkList().clear();
}

// Returns a piece from 1 to L and remembers it, which makes rising samples cheap. A parameter
// before the second break uses piece 1 and one past the last start uses piece L, so values outside
// the range are extrapolated.
int32_t TSplinePieces::Find(double s) {
  // Successive samples lie mostly in the piece found last.
  if (Memory > 1 && Memory < L && Breaks[Memory] <= s && s < Breaks[Memory + 1]) return Memory;
  // The negated comparison also sends a parameter that is not a number to piece 1, so the searches
  // below never see it.
  if (L <= 1 || !(s >= Breaks[2])) return Memory = 1;
  if (s >= Breaks[L]) return Memory = L;
  // Now Breaks[2] <= s < Breaks[L]: find Breaks[lo] <= s < Breaks[hi],
  // hunting outward from the piece found last by doubling steps, then
  // bisect.
  int32_t lo = std::clamp(Memory, 1, L - 1), hi = 0;
  // For L = 20, a remembered piece 3 and s in piece 12, the bracket moves from 3..4 to 4..6, 6..10
  // and 10..18, and bisection then tries 14, 12 and 13.
  int32_t step = 1;
  if (s >= Breaks[lo]) {
    hi = lo + 1;
    while (s >= Breaks[hi]) {
      lo = hi;
      step *= 2;
      hi = std::min(lo + step, L);
    }
  } else {
    hi = lo;
    lo = hi - 1;
    while (s < Breaks[lo]) {
      hi = lo;
      step *= 2;
      lo = std::max(1, hi - step);
    }
  }
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    if (s >= Breaks[mid])
      lo = mid;
    else
      hi = mid;
  }
  return Memory = lo;
}

// Not const, because Find updates the remembered piece.
void TSplinePieces::Evaluate(double s, double& value, double& derivative) {
  const int32_t j = Find(s);
  const auto& c = Coef[j];
  const double h = s - Breaks[j];
  value = c[0] + h * (c[1] + h * (c[2] / 2 + h * c[3] / 6));
  derivative = c[1] + h * (c[2] + h * c[3] / 2);
}

// Throws when n is outside the node arrays, and returns false with curve untouched for an unknown
// kind or too few nodes. The scale is used by kind 2 alone, which divides by it, so it must not be
// zero there.
bool MakeSplineCurve(int32_t kind, const Mas_PointSplain& x, const Mas_PointSplain& y, int32_t n, double scale,
                     TSplineCurve& curve) {
  if (n < 1 || n > MaxSplineNodes) throw ERangeError();
  if (n < 3 || (kind == 3 && n < 4) || kind < 1 || kind > 5) return false;
  curve.N = n;
  TNodeArray t{}, xs{}, ys{};
  for (int32_t i = 1; i <= n; ++i)
    xs[static_cast<size_t>(i)] = x[i], ys[static_cast<size_t>(i)] = y[i];
  // Kinds 1 to 3 use the distance between nodes as parameter, at least 0.3 so that repeated points
  // still advance: (0,0), (3,4), (3,4) gives 0, 5, 5.3. Kinds 4 and 5 count 0, 1, 2.
  t[1] = 0;
  for (int32_t i = 2; i <= n; ++i)
    t[static_cast<size_t>(i)] =
        kind >= 4 ? i - 1 : t[static_cast<size_t>(i - 1)] + std::max(RasstPnt({x[i - 1], y[i - 1]}, {x[i], y[i]}), 0.3);
  for (int32_t i = 1; i <= n; ++i)
    curve.T[i] = t[static_cast<size_t>(i)];
  curve.X = {}, curve.Y = {};
  switch (kind) {
  case 1:
    NaturalSpline(t, xs, n, curve.X);
    NaturalSpline(t, ys, n, curve.Y);
    break;
  case 2:
    // The allowed deviation shrinks as the scale grows: 0.75 at scale 1, 0.15 at scale 5.
    SmoothingSpline(t, xs, n, 0.75 / scale, curve.X);
    SmoothingSpline(t, ys, n, 0.75 / scale, curve.Y);
    break;
  case 3:
    TautSpline(t, xs, n, 2.5, curve.X);
    TautSpline(t, ys, n, 2.5, curve.Y);
    break;
  default:
    ControlSpline(kind, xs, n, curve.X);
    ControlSpline(kind, ys, n, curve.Y);
    break;
  }
  curve.X.Memory = curve.Y.Memory = 1;
  return true;
}

// Appends to samples without clearing them. Dividing the step by the speed keeps the points about
// equally far apart on the plane, whatever the parameter does.
void SampleSplineCurve(TSplineCurve& curve, std::vector<Tpo>& samples) {
  const int32_t n = curve.N;
  double s = 0;
  int32_t k = 1;
  double x = 0, y = 0, dx = 0, dy = 0;
  while (k < n) {
    curve.X.Evaluate(s, x, dx);
    curve.Y.Evaluate(s, y, dy);
    const double v = std::sqrt(dx * dx + dy * dy);
    const double next = curve.T[k + 1];
    if (v != 0) {
      samples.push_back({x, y});
      const double advanced = s + SplineSampleStep / v;
      // A step lost against the parameter (or not a number) goes on to the
      // next node, and so does every step once the curve holds the most
      // samples it may have.
      s = advanced > s && samples.size() < MaxSplineSamples ? advanced : next;
    } else {
      // Where the curve stands still no step can be computed, so the rest of the interval is
      // skipped without a sample.
      s = next;
    }
    // Sampling restarts exactly at each node parameter instead of stepping over it, so a change of
    // direction there is not cut off.
    if (!(s < next)) {
      ++k;
      s = curve.T[k];
    }
  }
  curve.X.Evaluate(curve.T[n], x, dx);
  curve.Y.Evaluate(curve.T[n], y, dy);
  samples.push_back({x, y});
}

void BuildSplain(uint16_t lineType, const TPColor& color, int32_t drawMode, double thickness, const Mas_PointSplain& x,
                 const Mas_PointSplain& y, int32_t count, int32_t kind, bool permanent, bool addSegments) {
  // Both checks come before the list and pen are touched, so a call with too few nodes leaves the
  // last temporary curve on record.
  if (count < 1 || count > MaxSplineNodes) throw ERangeError();
  if (count < 3 || (kind == 3 && count < 4)) return;
  std::vector<Tpo>& list = WorkList();
  if (permanent) {
    // Emptied before the pen is set, so the DrawPolyline below does not repeat the old temporary
    // points in the permanent pen.
    ClearSplainList();
    SetPenForLineType(lineType, color.Color, drawMode == 3);
  } else {
    TOvParams* params = OvParams();
    SetCanvasPen(params ? params->Colors().SysColor : 0, TPenMode2D::NotXor, 1);
  }
  TSplineCurve curve;
  const bool built = MakeSplineCurve(kind, x, y, count, Gpr().TekMstb, curve);
  DrawPolyline(list); // erases the last rubber band
  list.clear();
  if (built) {
    SampleSplineCurve(curve, list);
    DrawPolyline(list);
  }
  if (addSegments && !list.empty()) {
    const auto m = static_cast<int32_t>(list.size());
    const Pnt first{x[1], y[1]}, last{x[count], y[count]};
    // m samples give m - 1 segments. The outer ends are replaced by the given nodes, because the
    // smoothing spline need not pass through them.
    for (int32_t s = 0; s <= m - 2; ++s) {
      const Pnt a = s == 0 ? first : Pnt{list[static_cast<size_t>(s)].x, list[static_cast<size_t>(s)].y};
      const Pnt b = s == m - 2 ? last : Pnt{list[static_cast<size_t>(s + 1)].x, list[static_cast<size_t>(s + 1)].y};
      // Farther apart than 0.01 (RasstPnt, compared squared).
      const double dx = b.xp - a.xp, dy = b.yp - a.yp;
      if (dx * dx + dy * dy > 0.01 * 0.01) NewLin(Gpr().TekStructur, color, lineType, 0, 0, thickness, LIN::Of(a, b));
    }
  }
  // After a final build nothing may remain, or the next temporary build would draw these points
  // again as if erasing them. Otherwise the list is kept for exactly that purpose.
  if (permanent || addSegments) ClearSplainList();
}

} // namespace orv
