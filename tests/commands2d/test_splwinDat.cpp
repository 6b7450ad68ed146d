/*
 * Builds spline curves through or near given nodes and checks their pieces, their samples and what
 * they leave on the canvas. MakeSplineCurve turns nodes into one set of cubic pieces per
 * coordinate over a shared parameter T, SampleSplineCurve turns a curve into points, and
 * BuildSplain adds segments to the current list or draws them. A rubber band is erased by drawing
 * it again, from a work list that outlives the call, so the fixture clears that list before and
 * after a test. The smoothing kind is compared with a dense solution of the same equations written
 * out here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "../doc2d/Doc2DTestSupport.h"
#include "base/OrvParams.Drawing.h"
#include "commands2d/DraftServices2D.h"
#include "commands2d/splwinDat.h"
#include "draw2d/Typebuf.Stretch.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/geom.h"

namespace orv::test {
namespace {

// Node arrays are filled from index 1, so X[1] is the first node and X[N] the last. The
// constructor does not check the count; the tests pass at most 50 points.
struct TNodes {
  Mas_PointSplain X, Y;
  int32_t N = 0;
  explicit TNodes(const std::vector<Pnt>& pts) {
    for (const Pnt& p : pts) {
      ++N;
      X[N] = p.xp, Y[N] = p.yp;
    }
  }
};

std::vector<Pnt> Zigzag(int n, double step = 10, double height = 10) {
  std::vector<Pnt> pts;
  for (int i = 0; i < n; ++i)
    pts.push_back({step * i, i % 2 ? height : 0});
  return pts;
}

class SplineTest : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    // Passing nullptr is a way to fetch the service in use, which TearDown puts back. The
    // registration after it then installs the one under test.
    FOld = SetDraftServices2D(nullptr);
    RegisterDraftServices2D();
    ClearSplainList();
    Params().Colors().SysColor = 0x00ABCDEF;
    List = std::make_unique<TOblBufer>(ScratchLayerNumber);
  }
  void TearDown() override {
    ClearSplainList();
    SetDraftServices2D(FOld);
    TDoc2DTest::TearDown();
  }
  // The segments BuildSplain adds for the nodes.
  std::vector<LIN> Segments(const TNodes& n, int32_t kind) {
    List->AllClear();
    // While the guard lives, the fixture's List is the current structure, so the segments land
    // there. The guard gives the old list back when the method returns.
    TGprGuard<TOblBufer*> list(Gpr().TekStructur, List.get());
    BuildSplain(2, TPColor{}, 1, -1, n.X, n.Y, n.N, kind, false, true);
    std::vector<LIN> r;
    for (int32_t i = 0; i < List->Count(); ++i)
      r.push_back(static_cast<TLin*>(List->Items(i))->Tli);
    return r;
  }
  void RubberBand(const TNodes& n, int32_t kind) {
    BuildSplain(2, TPColor{}, 1, -1, n.X, n.Y, n.N, kind, false, false);
  }
  // The pixel segments drawn an odd number of times with the not-XOR pen:
  // what a rubber band leaves on the screen.
  using TKey = std::tuple<int32_t, int32_t, int32_t, int32_t>;
  std::map<TKey, int> OnScreen() {
    std::map<TKey, int> count;
    for (const auto& r : Rec().Of(TRecordingCanvas2D::TOp::Line)) {
      EXPECT_EQ(r.Pen.Mode, TPenMode2D::NotXor);
      TKey a{r.Points[0].X, r.Points[0].Y, r.Points[1].X, r.Points[1].Y};
      // The same segment may be drawn from either end. Taking the smaller of the two keys makes
      // both directions count as one, so drawing there and back cancels out.
      TKey b{r.Points[1].X, r.Points[1].Y, r.Points[0].X, r.Points[0].Y};
      ++count[std::min(a, b)];
    }
    std::map<TKey, int> odd;
    for (const auto& [k, c] : count)
      if (c % 2) odd[k] = 1;
    return odd;
  }

  std::unique_ptr<TOblBufer> List;

private:
  IDraftServices2D* FOld = nullptr;
};

double DistanceToChain(const std::vector<LIN>& chain, const Pnt& p) {
  double best = 1e300;
  for (const LIN& l : chain) {
    Pnt foot;
    double d = 0;
    RasstPntLin(1, p, l, foot, d);
    best = std::min(best, d);
  }
  return best;
}

// The comparisons are exact: a segment has to begin with the very numbers the one before it ended
// with, and the chain has to start and end on the given nodes without rounding.
void ExpectChain(const std::vector<LIN>& chain, const Pnt& first, const Pnt& last) {
  ASSERT_FALSE(chain.empty());
  EXPECT_EQ(chain.front().xl1, first.xp);
  EXPECT_EQ(chain.front().yl1, first.yp);
  EXPECT_EQ(chain.back().xl2, last.xp);
  EXPECT_EQ(chain.back().yl2, last.yp);
  for (size_t i = 0; i + 1 < chain.size(); ++i) {
    EXPECT_EQ(chain[i].xl2, chain[i + 1].xl1);
    EXPECT_EQ(chain[i].yl2, chain[i + 1].yl1);
  }
}

TEST_F(SplineTest, ControlPointKindsMissTheMiddleNode) {
  const TNodes n({{0, 0}, {30, 0}, {30, 30}});
  // Kind 4 weighs the three nodes 1/6, 4/6, 1/6 at the middle parameter: x = (0 + 4 * 30 + 30) / 6
  // = 25 and y = 30 / 6 = 5. Kind 5 uses 1/11, 9/11, 1/11, which pulls the curve closer to the
  // node: x = 300 / 11, y = 30 / 11.
  const struct {
    int32_t Kind;
    Pnt AtMiddle;
  } cases[] = {{4, {25, 5}}, {5, {27.272727272727, 2.727272727273}}};
  for (const auto& c : cases) {
    TSplineCurve curve;
    ASSERT_TRUE(MakeSplineCurve(c.Kind, n.X, n.Y, n.N, 1, curve));
    EXPECT_EQ(curve.T[2], 1);
    double x = 0, y = 0, d = 0;
    curve.X.Evaluate(curve.T[2], x, d);
    curve.Y.Evaluate(curve.T[2], y, d);
    EXPECT_NEAR(x, c.AtMiddle.xp, 1e-9) << c.Kind;
    EXPECT_NEAR(y, c.AtMiddle.yp, 1e-9) << c.Kind;
    const std::vector<LIN> chain = Segments(n, c.Kind);
    ExpectChain(chain, {0, 0}, {30, 30});
    EXPECT_GT(DistanceToChain(chain, {30, 0}), 1) << c.Kind;
  }
}

TEST_F(SplineTest, NaturalSplineOnALine) {
  // The line is 30 long and sampled every 5, and the nodes fall on samples, so six equal segments
  // come out.
  const std::vector<LIN> chain = Segments(TNodes({{0, 0}, {10, 0}, {20, 0}, {30, 0}}), 1);
  ASSERT_EQ(chain.size(), 6u);
  for (size_t i = 0; i < chain.size(); ++i) {
    EXPECT_NEAR(chain[i].xl1, 5.0 * i, 1e-9);
    EXPECT_NEAR(chain[i].xl2, 5.0 * (i + 1), 1e-9);
    EXPECT_NEAR(chain[i].yl1, 0, 1e-12);
    EXPECT_NEAR(chain[i].yl2, 0, 1e-12);
  }
  EXPECT_TRUE(SplineWorkList().empty()); // forgotten once the segments stand
}

TEST_F(SplineTest, InterpolatingKindsPassEveryNode) {
  const struct {
    int32_t Kind;
    int Nodes;
  } cases[] = {{1, 3}, {1, 50}, {3, 4}, {3, 27}, {3, 50}};
  for (const auto& c : cases) {
    const TNodes n(Zigzag(c.Nodes));
    TSplineCurve curve;
    ASSERT_TRUE(MakeSplineCurve(c.Kind, n.X, n.Y, n.N, 1, curve));
    for (int32_t i = 1; i <= n.N; ++i) {
      double x = 0, y = 0, d = 0;
      curve.X.Evaluate(curve.T[i], x, d);
      curve.Y.Evaluate(curve.T[i], y, d);
      EXPECT_NEAR(x, n.X[i], 1e-9) << c.Kind << " node " << i;
      EXPECT_NEAR(y, n.Y[i], 1e-9) << c.Kind << " node " << i;
    }
  }
}

// Value, first and second derivative of piece j at s.
std::array<double, 3> At(const TSplinePieces& p, int32_t j, double s) {
  // Coef holds the value and the first three derivatives at the break, not plain polynomial
  // factors, hence the divisions by 2 and 6. With c = {0, 0, 2, 6} and h = 1 the value is 1 + 1 =
  // 2, the first derivative 2 + 3 = 5 and the second 2 + 6 = 8.
  const auto& c = p.Coef[j];
  const double h = s - p.Breaks[j];
  return {c[0] + h * (c[1] + h * (c[2] / 2 + h * c[3] / 6)), c[1] + h * (c[2] + h * c[3] / 2), c[2] + h * c[3]};
}

TEST_F(SplineTest, TautSplineAddsKnotsAndStaysSmooth) {
  // Zigzag nodes with uneven heights give z far from 1/2: extra knots in
  // nearly every interval, more pieces than the 50 of fixed storage.
  std::vector<Pnt> pts;
  for (int i = 0; i < 50; ++i)
    pts.push_back({10.0 * i, (i % 2 ? 10.0 : 0.0) + (i % 3) * 7.0 + (i % 5 == 0 ? 30 : 0)});
  const TNodes n(pts);
  TSplineCurve curve;
  ASSERT_TRUE(MakeSplineCurve(3, n.X, n.Y, n.N, 1, curve));
  for (const TSplinePieces* p : {&curve.X, &curve.Y}) {
    EXPECT_LE(p->L, MaxSplinePieces);
    for (int32_t j = 1; j < p->L; ++j) {
      ASSERT_LT(p->Breaks[j], p->Breaks[j + 1]) << j;
      // Both neighbours are evaluated at the break they share, the left piece at its end and the
      // right one at its start.
      const auto left = At(*p, j, p->Breaks[j + 1]);
      const auto right = At(*p, j + 1, p->Breaks[j + 1]);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(left[static_cast<size_t>(k)], right[static_cast<size_t>(k)], 1e-7) << "piece " << j << " d" << k;
    }
  }
  EXPECT_GT(std::max(curve.X.L, curve.Y.L), 50);
  // The breaks: every node parameter, and t(i) + zeta h(i) inside the
  // inner intervals whose z (from the slope changes at their ends, when
  // both have one sign) lies farther than 1/6 from 1/2.
  for (int coord = 0; coord < 2; ++coord) {
    const Mas_PointSplain& v = coord ? n.Y : n.X;
    const TSplinePieces& p = coord ? curve.Y : curve.X;
    std::vector<double> slope(51), change(51);
    for (int32_t i = 1; i < n.N; ++i)
      slope[static_cast<size_t>(i)] = (v[i + 1] - v[i]) / (curve.T[i + 1] - curve.T[i]);
    for (int32_t i = 2; i < n.N; ++i)
      change[static_cast<size_t>(i)] = slope[static_cast<size_t>(i)] - slope[static_cast<size_t>(i - 1)];
    std::vector<double> want;
    for (int32_t i = 1; i < n.N; ++i) {
      want.push_back(curve.T[i]);
      if (i < 2 || i > n.N - 2) continue;
      const double a = change[static_cast<size_t>(i)], b = change[static_cast<size_t>(i + 1)];
      // Written as a negation so that a product of 0 is skipped as well; past this line the sum in
      // the divisor of z is above 0.
      if (!(a * b > 0)) continue;
      const double z = std::fabs(b) / (std::fabs(a) + std::fabs(b));
      if (std::fabs(z - 0.5) <= 1.0 / 6) continue;
      // The extra break moves toward the end with the larger slope change. For changes of 1 and 9,
      // z is 0.9 and zeta is 1 - 2.5 * 0.1 = 0.75; for 9 and 1, z is 0.1 and zeta 0.25.
      const double zeta = z < 0.5 ? 2.5 * z : 1 - 2.5 * (1 - z);
      want.push_back(curve.T[i] + zeta * (curve.T[i + 1] - curve.T[i]));
    }
    want.push_back(curve.T[n.N]);
    ASSERT_EQ(static_cast<size_t>(p.L + 1), want.size()) << coord;
    for (size_t j = 0; j < want.size(); ++j)
      EXPECT_NEAR(p.Breaks[static_cast<int64_t>(j + 1)], want[j], 1e-9) << coord << " break " << j + 1;
  }
  // The end equations: the third derivative is continuous across the
  // second and the last but one node.
  const TSplinePieces& y = curve.Y;
  // The first and last intervals get no extra break, so piece 1 and piece L span them whole. The
  // pairs compared here therefore meet exactly at node 2 and node 49.
  EXPECT_NEAR(y.Coef[1][3], y.Coef[2][3], 1e-7);
  EXPECT_NEAR(y.Coef[y.L][3], y.Coef[y.L - 1][3], 1e-7);
  // Drawn with segments, the chain still runs from node 1 to node 50.
  ExpectChain(Segments(n, 3), {0, pts.front().yp}, {490, pts.back().yp});
}

// ---- the smoothing spline against the same formulas, solved densely ----

struct TPlainSmooth {
  std::vector<std::array<double, 4>> Coef;
};

// Gaussian elimination with row exchange, then back substitution. Both arguments are taken by
// value because they are overwritten. The matrix must not be singular, since nothing checks for a
// zero pivot.
std::vector<double> SolveDense(std::vector<std::vector<double>> a, std::vector<double> b) {
  const size_t n = b.size();
  for (size_t c = 0; c < n; ++c) {
    size_t piv = c;
    for (size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
    std::swap(a[c], a[piv]);
    std::swap(b[c], b[piv]);
    for (size_t r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (size_t k = c; k < n; ++k)
        a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  for (size_t i = n; i-- > 0;) {
    double s = b[i];
    for (size_t k = i + 1; k < n; ++k)
      s -= a[i][k] * x[k];
    x[i] = s / a[i][i];
  }
  return x;
}

// Needs at least three nodes, as m is unsigned, and strictly increasing t, as the steps h are
// divisors. Vectors are indexed from 0 here, while the pieces under test count from 1.
TPlainSmooth PlainSmooth(const std::vector<double>& t, const std::vector<double>& y, double delta) {
  const size_t n = t.size(), m = n - 2;
  std::vector<double> h(n - 1);
  for (size_t i = 0; i + 1 < n; ++i)
    h[i] = t[i + 1] - t[i];
  // Q (n x m): column j belongs to the inner node k = j + 1.
  std::vector<std::vector<double>> q(n, std::vector<double>(m, 0));
  std::vector<double> qty(m);
  for (size_t j = 0; j < m; ++j) {
    const size_t k = j + 1;
    // Column j takes a second difference around node k. With steps of 1 it is 1, -2, 1, and qty[j]
    // becomes y[k + 1] - 2 y[k] + y[k - 1].
    q[k - 1][j] = 1 / h[k - 1];
    q[k][j] = -(1 / h[k - 1] + 1 / h[k]);
    q[k + 1][j] = 1 / h[k];
    qty[j] = (y[k + 1] - y[k]) / h[k] - (y[k] - y[k - 1]) / h[k - 1];
  }
  std::vector<double> u, a;
  // Solves for one balance p between smoothness and closeness: p 0 gives a straight line, p 1
  // passes through the data. It leaves its result in u and a, which the code after the search
  // reads, so the last call has to be the one for the final p. It returns the sum of the squared
  // deviations from the data, measured in units of delta.
  auto solve = [&](double p) {
    std::vector<std::vector<double>> mm(m, std::vector<double>(m, 0));
    for (size_t r = 0; r < m; ++r)
      for (size_t c = 0; c < m; ++c) {
        double s = 0;
        for (size_t i = 0; i < n; ++i)
          s += q[i][r] * delta * delta * q[i][c];
        mm[r][c] = 6 * (1 - p) * s;
      }
    for (size_t j = 0; j < m; ++j) {
      mm[j][j] += p * 2 * (h[j] + h[j + 1]);
      if (j + 1 < m) mm[j][j + 1] += p * h[j + 1], mm[j + 1][j] += p * h[j + 1];
    }
    const std::vector<double> inner = SolveDense(mm, qty);
    // The two end entries stay 0: the second derivative vanishes at both ends.
    u.assign(n, 0);
    for (size_t j = 0; j < m; ++j)
      u[j + 1] = inner[j];
    a.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < m; ++j)
        a[i] += q[i][j] * inner[j];
    double r = 0;
    for (size_t i = 0; i < n; ++i)
      r += (a[i] * delta) * (a[i] * delta);
    return 36 * (1 - p) * (1 - p) * r;
  };
  // The sum may reach the number of nodes, about one delta of deviation per node. If the straight
  // line of p 0 already meets this, no search is made.
  const double s = static_cast<double>(n);
  double p = 0;
  double r = solve(0);
  if (r > s) {
    double big = 0;
    for (size_t i = 1; i < n; ++i)
      big += h[i - 1] * (u[i - 1] * (u[i - 1] + u[i]) + u[i] * u[i]);
    double pPrev = 0, rPrev = r;
    p = (r - s) / (24 * big);
    for (;;) {
      r = solve(p);
      // One percent over the bound is accepted: with 5 nodes the search stops at 5.05 or less.
      if (r <= 1.01 * s) break;
      // If a step does not reduce the sum, the search gives up and interpolates; solve(1) is
      // called to refresh u and a.
      if (r >= rPrev) {
        p = 1;
        solve(1);
        break;
      }
      double next = p - (p - pPrev) / (r - rPrev) * (r - s);
      // The secant step may overshoot 1. This replacement stays between p and 1 because r is above
      // s here: for p = 0.6 and r = 4 s it gives 1 - 0.5 * 0.4 = 0.8.
      if (next >= 1) next = 1 - std::sqrt(s / r) * (1 - p);
      pPrev = p, rPrev = r, p = next;
    }
  }
  TPlainSmooth out;
  std::vector<double> value(n), second(n);
  for (size_t i = 0; i < n; ++i) {
    // At p 1 the correction is 0 and the value is the node itself.
    value[i] = y[i] - 6 * (1 - p) * delta * delta * a[i];
    second[i] = 6 * p * u[i];
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const double third = (second[i + 1] - second[i]) / h[i];
    const double first = (value[i + 1] - value[i]) / h[i] - (second[i] + third * h[i] / 3) * h[i] / 2;
    out.Coef.push_back({value[i], first, second[i], third});
  }
  return out;
}

TEST_F(SplineTest, SmoothingSplineMatchesThePlainFormulas) {
  const struct {
    std::vector<Pnt> Nodes;
    double Scale;
  } cases[] = {
      {{{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}}, 1},
      {{{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}}, 4},
      {{{0, 0}, {10, 10}, {20, 0}}, 1},
      {Zigzag(50, 7, 3), 1},
      {Zigzag(20, 3, 1), 0.5},
      {{{0, 0}, {0.1, 0.2}, {10, 10}, {10.1, 0}, {20, 5}}, 2}, // nodes closer than 0.3
  };
  for (const auto& c : cases) {
    const TNodes n(c.Nodes);
    TSplineCurve curve;
    ASSERT_TRUE(MakeSplineCurve(2, n.X, n.Y, n.N, c.Scale, curve));
    std::vector<double> t, xs, ys;
    for (int32_t i = 1; i <= n.N; ++i)
      t.push_back(curve.T[i]), xs.push_back(n.X[i]), ys.push_back(n.Y[i]);
    // The allowed deviation shrinks with the scale: 0.75 at scale 1, 0.1875 at scale 4.
    const double delta = 0.75 / c.Scale;
    const TPlainSmooth px = PlainSmooth(t, xs, delta), py = PlainSmooth(t, ys, delta);
    ASSERT_EQ(curve.X.L, n.N - 1);
    for (int32_t j = 1; j < n.N; ++j)
      for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(curve.X.Coef[j][k], px.Coef[static_cast<size_t>(j - 1)][k], 1e-9) << n.N << " x" << j << "/" << k;
        EXPECT_NEAR(curve.Y.Coef[j][k], py.Coef[static_cast<size_t>(j - 1)][k], 1e-9) << n.N << " y" << j << "/" << k;
      }
  }
}

TEST_F(SplineTest, SmoothingSplineNearerAtALargerScale) {
  const TNodes n({{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}});
  auto gap = [&](double scale) {
    TSplineCurve c;
    EXPECT_TRUE(MakeSplineCurve(2, n.X, n.Y, n.N, scale, c));
    double sum = 0;
    for (int32_t i = 1; i <= n.N; ++i) {
      double x = 0, y = 0, d = 0;
      c.X.Evaluate(c.T[i], x, d);
      c.Y.Evaluate(c.T[i], y, d);
      sum += std::hypot(x - n.X[i], y - n.Y[i]);
    }
    return sum;
  };
  EXPECT_GT(gap(1), 0.1);
  EXPECT_LT(gap(4), gap(1));
  // The drawing scale of the view is the one BuildSplain takes.
  Gpr().TekMstb = 4;
  const std::vector<LIN> at4 = Segments(n, 2);
  // A smoothing curve need not pass through its end nodes, yet the chain has to start and end
  // exactly on them, so that it joins up with what was picked.
  ExpectChain(at4, {0, 0}, {40, 0});
  // Collinear nodes: the straight line.
  const TNodes line({{0, 0}, {10, 10}, {20, 20}, {35, 35}});
  TSplineCurve c;
  ASSERT_TRUE(MakeSplineCurve(2, line.X, line.Y, line.N, 1, c));
  for (double s = 0; s <= c.T[line.N]; s += 1) {
    double x = 0, y = 0, d = 0;
    c.X.Evaluate(s, x, d);
    c.Y.Evaluate(s, y, d);
    EXPECT_NEAR(x, y, 1e-9);
    EXPECT_NEAR(x, s / std::sqrt(2.0), 1e-9);
  }
}

TEST_F(SplineTest, SamplesEveryFiveUnitsAndEveryNode) {
  const TNodes n({{0, 0}, {12, 3}, {20, 15}, {40, 12}});
  // A rubber band leaves its samples in the work list, whereas Segments would leave it empty.
  RubberBand(n, 1);
  const std::vector<Tpo>& samples = SplineWorkList();
  ASSERT_GT(samples.size(), 8u);
  for (int32_t i = 1; i <= n.N; ++i) {
    const bool hit = std::any_of(samples.begin(), samples.end(), [&](const Tpo& p) {
      return std::fabs(p.x - n.X[i]) < 1e-9 && std::fabs(p.y - n.Y[i]) < 1e-9;
    });
    EXPECT_TRUE(hit) << "node " << i;
  }
  // The limit is 6 rather than 5 because the sampling step is taken in the parameter, and the
  // curve between nodes can be longer than the chord.
  for (size_t i = 0; i + 1 < samples.size(); ++i)
    EXPECT_LT(std::hypot(samples[i + 1].x - samples[i].x, samples[i + 1].y - samples[i].y), 6.0);
}

TEST_F(SplineTest, RubberBands) {
  const TNodes a({{0, 0}, {40, 20}, {80, 0}}), b({{0, 0}, {40, -20}, {80, 0}});
  RubberBand(a, 1);
  const auto onlyA = OnScreen();
  ASSERT_FALSE(onlyA.empty());
  for (const auto& r : Rec().Of(TRecordingCanvas2D::TOp::Line)) {
    EXPECT_EQ(r.Pen.Color, 0x00ABCDEFu);
    EXPECT_EQ(r.Pen.Width, 1);
  }
  // Drawing b first repeats a with the not-XOR pen, so the segments of a reach an even count and
  // drop out of OnScreen.
  RubberBand(b, 1);
  const auto afterB = OnScreen();
  // Only the second curve stays: what b alone draws.
  Rec().Records.clear();
  // Without this the next call would first repeat the remembered b to erase it, and the two
  // drawings would cancel out in the fresh recording.
  ClearSplainList();
  RubberBand(b, 1);
  const auto onlyB = OnScreen();
  EXPECT_EQ(afterB, onlyB);
  // Forgotten with ClearSplainList, the last band stays when the next one
  // is drawn.
  ClearSplainList();
  RubberBand(a, 1);
  // What should remain is the symmetric difference: a segment that both curves share is drawn
  // twice and vanishes.
  auto both = onlyA;
  for (const auto& [k, v] : onlyB)
    if (!both.erase(k)) both[k] = v;
  EXPECT_EQ(OnScreen(), both);
  // Kind 6 erases the last band and draws nothing new.
  Rec().Records.clear();
  // The recording was emptied, so the single repeat of a that erases it appears here as if a had
  // been drawn.
  RubberBand(b, 6);
  EXPECT_EQ(OnScreen(), onlyA);
  EXPECT_TRUE(SplineWorkList().empty());
  // Two nodes (or three for kind 3) change nothing at all.
  RubberBand(a, 1);
  const size_t records = Rec().Records.size();
  const std::vector<Tpo> kept = SplineWorkList();
  RubberBand(TNodes({{0, 0}, {10, 10}}), 1);
  RubberBand(a, 3);
  EXPECT_EQ(Rec().Records.size(), records);
  EXPECT_EQ(SplineWorkList().size(), kept.size());
}

TEST_F(SplineTest, PermanentCurveUsesTheElementPen) {
  const TNodes n({{0, 0}, {40, 20}, {80, 0}});
  BuildSplain(2, TPColor{0x0000FF, false}, 1, -1, n.X, n.Y, n.N, 1, true, false);
  const auto lines = Rec().Of(TRecordingCanvas2D::TOp::Line);
  ASSERT_FALSE(lines.empty());
  for (const auto& r : lines)
    EXPECT_EQ(r.Pen.Mode, TPenMode2D::Copy);
  // A permanent curve is not remembered, or the next rubber band would draw over it as if to erase
  // it.
  EXPECT_TRUE(SplineWorkList().empty());
}

TEST_F(SplineTest, NodeCounts) {
  Mas_PointSplain x, y;
  for (int32_t count : {0, -1, 51})
    EXPECT_THROW(BuildSplain(2, TPColor{}, 1, -1, x, y, count, 1, false, false), ERangeError) << count;
  TSplineCurve c;
  EXPECT_THROW(MakeSplineCurve(1, x, y, 51, 1, c), ERangeError);
  // Too few nodes or an unknown kind give false, while a count beyond the arrays throws.
  EXPECT_FALSE(MakeSplineCurve(3, x, y, 3, 1, c));
  EXPECT_FALSE(MakeSplineCurve(1, x, y, 2, 1, c));
  EXPECT_FALSE(MakeSplineCurve(0, x, y, 5, 1, c));
  // 50 equal nodes: every parameter step is 0.3 and nothing divides by 0.
  for (int32_t kind = 1; kind <= 5; ++kind) {
    ASSERT_TRUE(MakeSplineCurve(kind, x, y, 50, 1, c)) << kind;
    // Kinds 4 and 5 step the parameter by 1 per node. The others follow the distance but never
    // less than 0.3, which gives 49 * 0.3 = 14.7 for coinciding nodes.
    EXPECT_NEAR(c.T[50], 49 * (kind >= 4 ? 1 : 0.3), 1e-9);
    std::vector<Tpo> samples;
    SampleSplineCurve(c, samples);
    for (const Tpo& p : samples)
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << kind;
  }
}

TEST_F(SplineTest, NotANumberNodesEndTheSampling) {
  TNodes n({{0, 0}, {10, 10}, {20, 0}, {30, 10}});
  // A NaN makes comparisons false, so a sampling loop could run on without end; the small sample
  // count shows that it stops.
  n.Y[2] = std::nan("");
  for (int32_t kind = 1; kind <= 5; ++kind) {
    TSplineCurve c;
    ASSERT_TRUE(MakeSplineCurve(kind, n.X, n.Y, n.N, 1, c));
    std::vector<Tpo> samples;
    SampleSplineCurve(c, samples);
    EXPECT_LT(samples.size(), 1000u) << kind;
  }
}

TEST_F(SplineTest, HugeCurvesKeepTheSampleLimit) {
  // About 6e8 units long: 120 million samples at the sampling step.
  const TNodes n({{0, 0}, {3e8, 0}, {3e8, 3e8}, {6e8, 3e8}});
  TSplineCurve c;
  ASSERT_TRUE(MakeSplineCurve(1, n.X, n.Y, n.N, 1, c));
  std::vector<Tpo> samples;
  SampleSplineCurve(c, samples);
  // The nodes come on top of the limit, and the last sample still has to reach the last node.
  EXPECT_LE(samples.size(), MaxSplineSamples + n.N);
  EXPECT_NEAR(samples.back().x, 6e8, 1e-3);
  EXPECT_NEAR(samples.back().y, 3e8, 1e-3);
}

TEST_F(SplineTest, PieceSearchFromAnyMemory) {
  const TNodes n(Zigzag(30));
  TSplineCurve c;
  ASSERT_TRUE(MakeSplineCurve(3, n.X, n.Y, n.N, 1, c));
  TSplinePieces& p = c.Y;
  const double end = p.Breaks[p.L + 1];
  for (int32_t memory = 1; memory <= p.L; memory += 3)
    for (double s = -5; s <= end + 5; s += 0.37) {
      p.Memory = memory;
      // The expected piece is the last one whose break is not above s. Values before the first
      // break give piece 1, values past the end piece L.
      int32_t want = 1;
      for (int32_t j = 1; j <= p.L; ++j)
        if (s >= p.Breaks[j]) want = j;
      EXPECT_EQ(p.Find(s), want) << s << " from " << memory;
    }
  // Exactly on every break.
  for (int32_t j = 1; j <= p.L; ++j) {
    // The remembered piece mirrors the wanted one, from L for piece 1 down to 1 for piece L, so
    // the search has to go both ways.
    p.Memory = p.L + 1 - j;
    EXPECT_EQ(p.Find(p.Breaks[j]), j);
  }
}

TEST_F(SplineTest, StretchPreviewIsARubberBand) {
  TOblBufer layer(1);
  const std::vector<double> xs{0, 40, 80}, ys{0, 20, 0};
  TSplain* s = NewSplain(&layer, TPColor{0x0000FF, false}, 2, 1, 3, xs, ys);
  ASSERT_NE(s, nullptr);
  // The two points span a rectangle that holds just the middle node (40, 20). The shift by (0, 15)
  // therefore moves that node to y 35 and leaves both ends where they are.
  Gpr().TochkiPrm[1] = {30, 10};
  Gpr().TochkiPrm[2] = {50, 30};
  Rec().Records.clear();
  s->LinRN(false, 0, 15);
  ASSERT_FALSE(OnScreen().empty()); // every line drawn not-XOR
  // The same preview again erases it.
  s->LinRN(false, 0, 15);
  EXPECT_TRUE(OnScreen().empty());
  // With gde the moved copy is built with its segments.
  TOblBufer target(2);
  TGprGuard<TOblBufer*> list(Gpr().TekStructur, &target);
  s->LinRN(true, 0, 15);
  ASSERT_EQ(target.Count(), 1);
  auto* copy = static_cast<TSplain*>(target.Items(0));
  EXPECT_EQ(copy->masy[2], 35);
  // More than two segments show that the copy holds the sampled curve and not merely straight
  // links between its three nodes.
  ASSERT_GT(copy->Structur->Count(), 2);
  const LIN last = static_cast<TLin*>(copy->Structur->Last())->Tli;
  EXPECT_EQ(last.xl2, 80);
  EXPECT_EQ(last.yl2, 0);
}

} // namespace
} // namespace orv::test
