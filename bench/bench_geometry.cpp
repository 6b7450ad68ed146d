// The hot routines of Geometry3D against the same operations written with
// Eigen, in one run: matrix product, point transform, ray/triangle test.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <Eigen/Geometry>
#include <cmath>
#include <vector>

#include "geometry/Geometry3D.h"
#include "geometry/VectorListsLib.h"

using namespace orv;

namespace {

// Small enough for the data to stay in cache: the routines are timed, not memory.
constexpr int N = 256;

// Deterministic pseudo-random values in [-1, 1).
struct TGen {
  // The state wraps modulo 2^32 by unsigned overflow, so the sequence has to stay in a 32-bit
  // type. It is a plain member, so each new TGen starts again from the same seed.
  uint32_t seed = 12345;
  double Next() {
    seed = seed * 134775813u + 1;
    // Dividing by 2^31 maps the state to [0, 2), and the subtraction centres it. From the initial
    // seed the first state is 1655067934, which gives about -0.229.
    return double(seed) / 2147483648.0 - 1.0;
  }
  // Braces evaluate left to right, so x, y and z take three successive values in that order.
  TVector3d Vec() { return {Next(), Next(), Next()}; }
};

// The right-hand argument of MatrixMultiply acts first: scale, then rotation by an angle in [-3,
// 3), then translation by up to 100 along each axis.
TMatrix4 SampleMatrix(TGen& g) {
  const TMatrix4 r = CreateRotationMatrix(g.Vec(), g.Next() * 3);
  return MatrixMultiply(CreateTranslationMatrix(g.Vec() * 100), MatrixMultiply(r, CreateScaleMatrix(2, 1, 3)));
}

// Maps the 16 values as rows; the conversion to the column-major Matrix4d keeps every element at
// its row and column, so nothing is transposed here.
Eigen::Matrix4d ToEigen(const TMatrix4& m) {
  return Eigen::Map<const Eigen::Matrix<double, 4, 4, Eigen::RowMajor>>(m.Data());
}

struct TMatrices {
  std::vector<TMatrix4> a, b;
  // The allocator gives the alignment Eigen's vectorised fixed-size matrices need. ea[i] and eb[i]
  // hold the same values as a[i] and b[i].
  std::vector<Eigen::Matrix4d, Eigen::aligned_allocator<Eigen::Matrix4d>> ea, eb;
  TMatrices() {
    TGen g;
    for (int i = 0; i < N; ++i) {
      a.push_back(SampleMatrix(g));
      b.push_back(SampleMatrix(g));
      ea.push_back(ToEigen(a.back()));
      eb.push_back(ToEigen(b.back()));
    }
  }
};

// Built on the first call and then shared, so both sides multiply the same pairs and setup stays
// outside the timed loops.
const TMatrices& Matrices() {
  static const TMatrices m;
  return m;
}

void BM_MatrixMultiply_Orv(benchmark::State& state) {
  const TMatrices& m = Matrices();
  std::vector<TMatrix4> c(N);
  for (auto _ : state) {
    for (int i = 0; i < N; ++i)
      c[i] = MatrixMultiply(m.a[i], m.b[i]);
    // Exposing the pointer and then clobbering memory makes the compiler treat the stored products
    // as read, so it can't drop the loop.
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * N);
}

void BM_MatrixMultiply_Eigen(benchmark::State& state) {
  const TMatrices& m = Matrices();
  // Separate from the operands, which lets noalias() write each product straight into it without a
  // temporary.
  std::vector<Eigen::Matrix4d, Eigen::aligned_allocator<Eigen::Matrix4d>> c(N);
  for (auto _ : state) {
    // Row-vector convention: B acts first, so the product is B·A.
    for (int i = 0; i < N; ++i)
      c[i].noalias() = m.eb[i] * m.ea[i];
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * N);
}

struct TPoints {
  TMatrix4 m;
  // Affine mode takes the last row as 0 0 0 1. That holds because the sample matrix is built from
  // scale, rotation and translation alone, and the transpose moves the translation into the last
  // column.
  Eigen::Affine3d em;
  std::vector<TVector3d> p;
  std::vector<Eigen::Vector3d> ep;
  TPoints() {
    TGen g;
    m = SampleMatrix(g);
    // p·M in the row-vector convention is Mᵀ·p in Eigen's column convention.
    em.matrix() = ToEigen(m).transpose();
    for (int i = 0; i < N; ++i) {
      p.push_back(g.Vec() * 1000);
      ep.emplace_back(p.back().x, p.back().y, p.back().z);
    }
  }
};

const TPoints& Points() {
  static const TPoints p;
  return p;
}

void BM_PointTransform_Orv(benchmark::State& state) {
  const TPoints& d = Points();
  std::vector<TVector3d> out(N);
  for (auto _ : state) {
    for (int i = 0; i < N; ++i)
      out[i] = VectorTransform(d.p[i], d.m);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * N);
}

void BM_PointTransform_Eigen(benchmark::State& state) {
  const TPoints& d = Points();
  std::vector<Eigen::Vector3d> out(N);
  for (auto _ : state) {
    for (int i = 0; i < N; ++i)
      out[i].noalias() = d.em * d.ep[i];
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * N);
}

void BM_VectorListTransform_Orv(benchmark::State& state) {
  const TPoints& d = Points();
  // A private copy of the points, because Transform overwrites the list while the shared set must
  // stay unchanged for the other benchmarks.
  TVectorList list;
  for (const TVector3d& p : d.p)
    list.Add(p);
  for (auto _ : state) {
    list.Transform(d.m);
    benchmark::DoNotOptimize(list.Data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * N);
}

void BM_VectorListTransform_Eigen(benchmark::State& state) {
  const TPoints& d = Points();
  // One column per point, so the whole batch goes through a single product instead of a loop.
  Eigen::Matrix3Xd pts(3, N);
  for (int i = 0; i < N; ++i)
    pts.col(i) = d.ep[i];
  for (auto _ : state) {
    pts = d.em * pts; // in place, as the list transform
    benchmark::DoNotOptimize(pts.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * N);
}

struct TTriangles {
  // Vertex z lies in [-2, 8), so every triangle is ahead of the origin at z = -10.
  TVector3d origin{0.05, -0.02, -10}, dir{0.01, 0.02, 1};
  std::vector<TVector3d> v; // three per triangle
  std::vector<Eigen::Vector3d> ev;
  TTriangles() {
    TGen g;
    for (int i = 0; i < 3 * N; ++i) {
      // The offset cycles through 0 to 6 per vertex, not per triangle, which tilts the triangles:
      // vertices 6, 7 and 8 get 6, 0 and 1.
      v.push_back(g.Vec() * 2 + TVector3d{0, 0, double(i % 7)});
      ev.emplace_back(v.back().x, v.back().y, v.back().z);
    }
  }
};

const TTriangles& Triangles() {
  static const TTriangles t;
  return t;
}

// The same test with Eigen vectors.
bool EigenRayTriangle(const Eigen::Vector3d& origin, const Eigen::Vector3d& dir, const Eigen::Vector3d& v0,
                      const Eigen::Vector3d& v1, const Eigen::Vector3d& v2, double& t) {
  // Solves origin + t·dir = v0 + u·e1 + w·e2 by Cramer's rule, leaving as soon as one unknown is
  // out of range.
  const Eigen::Vector3d e1 = v1 - v0, e2 = v2 - v0;
  const Eigen::Vector3d p = dir.cross(e2);
  const double det = e1.dot(p);
  // Near zero when the ray runs parallel to the plane or the triangle is degenerate; fabs accepts
  // both facings. The limit also depends on size: right-angled legs of 0.03 met head-on by a unit
  // ray give 0.0009 and are refused.
  if (std::fabs(det) < 0.001) return false;
  const double inv = 1.0 / det;
  const Eigen::Vector3d s = origin - v0;
  const double u = s.dot(p) * inv;
  if (u < 0 || u > 1) return false;
  const Eigen::Vector3d q = s.cross(e1);
  const double w = dir.dot(q) * inv;
  if (w < -1e-10 || u + w > 1 + 1e-10) return false;
  const double hit = e2.dot(q) * inv;
  // t carries the nearest hit so far and changes only on success. With t at 12, a hit at 12 is
  // refused and one at 9 replaces it.
  if (hit <= 0 || hit >= t) return false;
  t = hit;
  return true;
}

void BM_RayTriangle_Orv(benchmark::State& state) {
  const TTriangles& d = Triangles();
  for (auto _ : state) {
    double t = FarDistance;
    int hits = 0;
    for (int i = 0; i < N; ++i)
      hits += RayTriangleIntersect(d.origin, d.dir, d.v[3 * i], d.v[3 * i + 1], d.v[3 * i + 2], t);
    benchmark::DoNotOptimize(hits);
    benchmark::DoNotOptimize(t);
  }
  state.SetItemsProcessed(state.iterations() * N);
}

void BM_RayTriangle_Eigen(benchmark::State& state) {
  const TTriangles& d = Triangles();
  // Converted before the loop so that the copying isn't timed.
  const Eigen::Vector3d origin(d.origin.x, d.origin.y, d.origin.z), dir(d.dir.x, d.dir.y, d.dir.z);
  for (auto _ : state) {
    // Reset on every pass, otherwise later passes would refuse all hits against the old nearest
    // one. hits therefore counts improvements: distances 12, 9, 11 in turn count as 2.
    double t = FarDistance;
    int hits = 0;
    for (int i = 0; i < N; ++i)
      hits += EigenRayTriangle(origin, dir, d.ev[3 * i], d.ev[3 * i + 1], d.ev[3 * i + 2], t);
    benchmark::DoNotOptimize(hits);
    benchmark::DoNotOptimize(t);
  }
  state.SetItemsProcessed(state.iterations() * N);
}

} // namespace

// Registered in pairs, so each routine is reported next to its Eigen peer.
BENCHMARK(BM_MatrixMultiply_Orv);
BENCHMARK(BM_MatrixMultiply_Eigen);
BENCHMARK(BM_PointTransform_Orv);
BENCHMARK(BM_PointTransform_Eigen);
BENCHMARK(BM_VectorListTransform_Orv);
BENCHMARK(BM_VectorListTransform_Eigen);
BENCHMARK(BM_RayTriangle_Orv);
BENCHMARK(BM_RayTriangle_Eigen);

BENCHMARK_MAIN();
