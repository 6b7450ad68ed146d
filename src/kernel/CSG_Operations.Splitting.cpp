// CSG: cutting the triangles of one operand along the surface of the other
// and inserting points into triangles.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "kernel/CSG_Operations.Weld.h"
#include "kernel/CSG_Operations.h"

namespace orv {

namespace {

// The distance tolerance of the running operation (0.001 at furniture
// scale).
inline double Eps() {
  return CSGTolerance();
}
// The margin of the box filter of pieces: a piece whose box stays farther
// than this from the cutting triangle's box cannot receive a cut point
// (the points lie within the tolerance of both triangles).
inline double PieceBoxMargin() {
  return 10 * Eps();
}
// Every component within the tolerance.
inline bool SamePoint(const TVector3d& a, const TVector3d& b) {
  const double eps = Eps();
  return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

inline double Coord(const TVector3d& v, int32_t axis) {
  return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// A parameter interval on the intersection line; empty as [1, -1].
struct TInterval {
  double Min = 1, Max = -1;
  bool Empty() const { return !(Max > Min - Eps()); }
  void Extend(double x) {
    if (Empty()) {
      Min = Max = x;
    } else if (x < Min) {
      Min = x;
    } else if (x > Max) {
      Max = x;
    }
  }
  bool Within(double x) const { return x > Min - Eps() && x < Max + Eps(); }
};

// The projection axis of a triangle for the side crossings: of the two axes
// other than h, the one where the normal is smaller.
inline int32_t ProjectionAxis(const TVector3d& n, int32_t h) {
  const int32_t a1 = (h + 1) % 3, a2 = (h + 2) % 3;
  return std::fabs(Coord(n, a1)) >= std::fabs(Coord(n, a2)) ? a2 : a1;
}

// The crossing of the side Va..Vb with the line S + x·D, solved in the
// coordinate plane (m, h); extends the interval by its parameter x.
inline void SideCrossing(const TVector3d& va, const TVector3d& vb, int32_t m, int32_t h, const TVector3d& D,
                         const TVector3d& S, TInterval& interval) {
  TVector3d d = vb - va;
  const double len = d.Length();
  if (len < Eps()) return;
  d = d / len;
  if (std::fabs(d * D) > 1 - NearZeroEpsilon) return;
  const double Dm = Coord(D, m), Dh = Coord(D, h), Sm = Coord(S, m), Sh = Coord(S, h);
  const double dm = Coord(d, m), dh = Coord(d, h), vm = Coord(va, m), vh = Coord(va, h);
  const double e = (Dm * Sh - Sm * Dh - Dm * vh + Dh * vm) / (Dm * dh - Dh * dm);
  if (!(e > -Eps() && e < len + Eps())) return;
  const double x = -(Sm * dh - Sh * dm + dm * vh - dh * vm) / (dh * Dm - dm * Dh);
  if (std::isfinite(x)) interval.Extend(x);
}

// All three distances beyond the tolerance on the same side.
inline bool AllOnOneSide(const TPlane& plane, const TVector3d& a, const TVector3d& b, const TVector3d& c) {
  const double d1 = PlaneSignedDistance(plane, a), d2 = PlaneSignedDistance(plane, b),
               d3 = PlaneSignedDistance(plane, c);
  return (d1 > Eps() && d2 > Eps() && d3 > Eps()) || (d1 < -Eps() && d2 < -Eps() && d3 < -Eps());
}

// A quick rejection that changes no result: the points of T on the piece's
// plane (where its sides cross it, and its vertices within the tolerance of it) lie
// beyond one side of the piece by more than the cut's tolerances, so no cut
// point can fall in the piece.
inline bool SectionMissesPiece(const TCSG3DTriangle& piece, const TCSG3DTriangle& t, const double td[3]) {
  const double SectionMargin = 5 * Eps();
  const TVector3d* tv[3] = {&t.Vertex1, &t.Vertex2, &t.Vertex3};
  TVector3d q[6];
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    if (std::fabs(td[i]) <= Eps()) q[n++] = *tv[i];
    if ((td[i] > Eps() && td[j] < -Eps()) || (td[i] < -Eps() && td[j] > Eps()))
      q[n++] = *tv[i] + (*tv[j] - *tv[i]) * (td[i] / (td[i] - td[j]));
  }
  if (n == 0) return false;
  const TVector3d* pv[3] = {&piece.Vertex1, &piece.Vertex2, &piece.Vertex3};
  // The box of the section against the piece's own box.
  TVector3d qmin = q[0], qmax = q[0];
  for (int k = 1; k < n; ++k) {
    qmin = VectorMin(qmin, q[k]);
    qmax = VectorMax(qmax, q[k]);
  }
  const TVector3d pmin = VectorMin(VectorMin(*pv[0], *pv[1]), *pv[2]);
  const TVector3d pmax = VectorMax(VectorMax(*pv[0], *pv[1]), *pv[2]);
  if (qmin.x > pmax.x + SectionMargin || qmax.x < pmin.x - SectionMargin || qmin.y > pmax.y + SectionMargin ||
      qmax.y < pmin.y - SectionMargin || qmin.z > pmax.z + SectionMargin || qmax.z < pmin.z - SectionMargin)
    return true;
  for (int i = 0; i < 3; ++i) {
    const TVector3d& a = *pv[i];
    // The in-plane normal of the side (not unit: distances are compared
    // against the margin times its length).
    TVector3d normal = piece.Normal / (*pv[(i + 1) % 3] - a);
    const double len2 = normal * normal;
    if (!(len2 > NearZeroEpsilon * NearZeroEpsilon)) continue;
    // Oriented towards the third corner.
    const double inward = normal * (*pv[(i + 2) % 3] - a);
    if (inward * inward < Eps() * Eps() * len2) continue;
    if (inward < 0) normal = -normal;
    const double limit2 = SectionMargin * SectionMargin * len2;
    bool beyond = true;
    for (int k = 0; k < n && beyond; ++k) {
      const double d = normal * (q[k] - a);
      beyond = d < 0 && d * d > limit2;
    }
    if (beyond) return true;
  }
  return false;
}

// Inserts P into every triangle of the local list, then takes in the
// pieces the operand gained.
void InsertPoint(std::vector<TCSG3DTriangle*>& local, TVector3d& p, TCSGOperand& A) {
  const int32_t before = A.TriCount();
  const size_t n = local.size();
  for (size_t i = 0; i < n; ++i)
    A.SplitTriangleAtPoint(local[i], p);
  for (int32_t k = before; k < A.TriCount(); ++k)
    local.push_back(A.GetTriangle(k));
}

// The cut of two triangles: the part of their planes' intersection line
// that lies in both, longer than the tolerance.
bool CutSegment(const TCSG3DTriangle& piece, const TCSG3DTriangle& other, TVector3d& p1, TVector3d& p2) {
  const TCSG3DTriangle* Piece = &piece;
  const TCSG3DTriangle* T = &other;
  const TPlane piecePlane = PlaneFromPointNormal(Piece->Normal, Piece->Vertex1);
  const double td[3] = {PlaneSignedDistance(piecePlane, T->Vertex1), PlaneSignedDistance(piecePlane, T->Vertex2),
                        PlaneSignedDistance(piecePlane, T->Vertex3)};
  if ((td[0] > Eps() && td[1] > Eps() && td[2] > Eps()) || (td[0] < -Eps() && td[1] < -Eps() && td[2] < -Eps()))
    return false;
  const TPlane tPlane = PlaneFromPointNormal(T->Normal, T->Vertex1);
  if (AllOnOneSide(tPlane, Piece->Vertex1, Piece->Vertex2, Piece->Vertex3)) return false;
  if (SectionMissesPiece(*Piece, *T, td)) return false;
  TVector3d D, S;
  if (!PlanesIntersection(piecePlane, tPlane, D, S)) return false;
  const int32_t h = DominantAxis(D);
  const int32_t mp = ProjectionAxis(Piece->Normal, h);
  const int32_t mt = ProjectionAxis(T->Normal, h);
  TInterval ip, it;
  SideCrossing(Piece->Vertex1, Piece->Vertex2, mp, h, D, S, ip);
  SideCrossing(Piece->Vertex2, Piece->Vertex3, mp, h, D, S, ip);
  SideCrossing(Piece->Vertex3, Piece->Vertex1, mp, h, D, S, ip);
  if (ip.Empty()) return false;
  SideCrossing(T->Vertex1, T->Vertex2, mt, h, D, S, it);
  SideCrossing(T->Vertex2, T->Vertex3, mt, h, D, S, it);
  SideCrossing(T->Vertex3, T->Vertex1, mt, h, D, S, it);
  if (it.Empty()) return false;
  TInterval overlap;
  if (it.Within(ip.Min)) overlap.Extend(ip.Min);
  if (it.Within(ip.Max)) overlap.Extend(ip.Max);
  if (ip.Within(it.Min)) overlap.Extend(it.Min);
  if (ip.Within(it.Max)) overlap.Extend(it.Max);
  const double t = overlap.Min, u = overlap.Max;
  if (!(u - Eps() > t)) return false;
  p1 = S + D * t;
  p2 = S + D * u;
  return true;
}

// The cut of two triangles for the cutting of both sides at once: where
// each triangle meets the other's plane (points on its sides, or corners
// within the tolerance of the plane), the common part of the two spans along the
// planes' intersection line. Each end is a point of the triangle that
// gives it, so that it lies on that triangle's border.
bool SharedCutSegment(const TCSG3DTriangle& P, const TCSG3DTriangle& T, TVector3d& p1, TVector3d& p2) {
  const TPlane pPlane = PlaneFromPointNormal(P.Normal, P.Vertex1);
  const TPlane tPlane = PlaneFromPointNormal(T.Normal, T.Vertex1);
  const TVector3d* pv[3] = {&P.Vertex1, &P.Vertex2, &P.Vertex3};
  const TVector3d* tv[3] = {&T.Vertex1, &T.Vertex2, &T.Vertex3};
  double dp[3], dt[3];
  for (int i = 0; i < 3; ++i) {
    dp[i] = PlaneSignedDistance(tPlane, *pv[i]);
    dt[i] = PlaneSignedDistance(pPlane, *tv[i]);
  }
  const auto oneSide = [](const double* d) {
    return (d[0] > Eps() && d[1] > Eps() && d[2] > Eps()) || (d[0] < -Eps() && d[1] < -Eps() && d[2] < -Eps());
  };
  if (oneSide(dp) || oneSide(dt)) return false;
  TVector3d D, S;
  if (!PlanesIntersection(pPlane, tPlane, D, S)) return false;
  const double len = D.Length();
  if (!(len > NearZeroEpsilon)) return false;
  D = D / len;
  struct TSpan {
    double Min = 0, Max = 0;
    TVector3d PMin, PMax;
    bool Any = false;
    void Add(const TVector3d& p, const TVector3d& s, const TVector3d& d) {
      const double x = (p - s) * d;
      if (!Any || x < Min) {
        Min = x;
        PMin = p;
      }
      if (!Any || x > Max) {
        Max = x;
        PMax = p;
      }
      Any = true;
    }
  };
  const auto span = [&](const TVector3d* const* v, const double* d, TSpan& out) {
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      if (std::fabs(d[i]) <= Eps()) out.Add(*v[i], S, D);
      if ((d[i] > Eps() && d[j] < -Eps()) || (d[i] < -Eps() && d[j] > Eps()))
        out.Add(*v[i] + (*v[j] - *v[i]) * (d[i] / (d[i] - d[j])), S, D);
    }
  };
  TSpan sp, st;
  span(pv, dp, sp);
  span(tv, dt, st);
  if (!sp.Any || !st.Any) return false;
  const bool loP = sp.Min >= st.Min, hiP = sp.Max <= st.Max;
  const double lo = loP ? sp.Min : st.Min, hi = hiP ? sp.Max : st.Max;
  if (!(hi - lo > Eps())) return false;
  p1 = loP ? sp.PMin : st.PMin;
  p2 = hiP ? sp.PMax : st.PMax;
  return true;
}

} // namespace

void SplitTriangleByTriangle(TCSG3DTriangle* Piece, const TCSG3DTriangle* T, TCSGOperand& A) {
  TVector3d p1, p2;
  if (!CutSegment(*Piece, *T, p1, p2)) return;
  std::vector<TCSG3DTriangle*> local{Piece};
  InsertPoint(local, p1, A);
  InsertPoint(local, p2, A);
  // The segment becomes a real edge of the pieces along it.
  for (TCSG3DTriangle* tri : local) {
    const bool a1 = SamePoint(tri->Vertex1, p1), b1 = SamePoint(tri->Vertex1, p2);
    const bool a2 = SamePoint(tri->Vertex2, p1), b2 = SamePoint(tri->Vertex2, p2);
    const bool a3 = SamePoint(tri->Vertex3, p1), b3 = SamePoint(tri->Vertex3, p2);
    if ((a1 && b2) || (b1 && a2)) tri->Edge12 = true;
    if ((a2 && b3) || (b2 && a3)) tri->Edge23 = true;
    if ((a3 && b1) || (b3 && a1)) tri->Edge31 = true;
  }
}

namespace {

// The pieces of one triangle with their boxes side by side (the boxes as
// set when each piece was taken in, or after it was last cut).
struct TPieceSet {
  struct TBox {
    double MinX, MinY, MinZ, MaxX, MaxY, MaxZ;
  };
  std::vector<TCSG3DTriangle*>& Items;
  std::vector<TBox> Boxes;

  explicit TPieceSet(std::vector<TCSG3DTriangle*>& items) : Items(items) {
    Boxes.reserve(items.size());
    for (const TCSG3DTriangle* t : items)
      Boxes.push_back(BoxOf(*t));
  }
  static TBox BoxOf(const TCSG3DTriangle& t) { return {t.GMin.x, t.GMin.y, t.GMin.z, t.GMax.x, t.GMax.y, t.GMax.z}; }
  static TBox ExactBox(const TCSG3DTriangle& t) {
    const TVector3d mn = VectorMin(VectorMin(t.Vertex1, t.Vertex2), t.Vertex3);
    const TVector3d mx = VectorMax(VectorMax(t.Vertex1, t.Vertex2), t.Vertex3);
    return {mn.x, mn.y, mn.z, mx.x, mx.y, mx.z};
  }
  void Add(TCSG3DTriangle* t) {
    Items.push_back(t);
    Boxes.push_back(BoxOf(*t));
  }
};

void SplitByNode(TPieceSet& Pieces, TCSGKDNode* Node, TCSGOperand& A, int32_t Query) {
  const TCSG3DTriangle* first = Pieces.Items.front();
  if (!GabaritsIntersect(first->GMin, first->GMax, Node->GMin(), Node->GMax())) return;
  if (Node->SplittedCSG()) {
    SplitByNode(Pieces, Node->ChildL(), A, Query);
    SplitByNode(Pieces, Node->ChildR(), A, Query);
    return;
  }
  for (TCSG3DTriangle* T : Node->TriList()) {
    if (T->LastRayNum == Query) continue;
    T->LastRayNum = Query;
    if (!GabaritsIntersect(first->GMin, first->GMax, T->GMin, T->GMax)) continue;
    const int32_t before = A.TriCount();
    const size_t n = Pieces.Items.size();
    // Boxes never grow while a triangle is cut, so a stale box still covers
    // its piece.
    const double margin = PieceBoxMargin();
    const double x0 = T->GMin.x - margin, y0 = T->GMin.y - margin, z0 = T->GMin.z - margin;
    const double x1 = T->GMax.x + margin, y1 = T->GMax.y + margin, z1 = T->GMax.z + margin;
    const TPieceSet::TBox* boxes = Pieces.Boxes.data();
    for (size_t i = 0; i < n; ++i) {
      const TPieceSet::TBox& b = boxes[i];
      if (b.MinX < x1 && b.MaxX > x0 && b.MinY < y1 && b.MaxY > y0 && b.MinZ < z1 && b.MaxZ > z0) {
        const int32_t count = A.TriCount();
        TCSG3DTriangle* piece = Pieces.Items[i];
        SplitTriangleByTriangle(piece, T, A);
        // A piece that was cut shrank: its box follows.
        if (A.TriCount() != count) Pieces.Boxes[i] = TPieceSet::ExactBox(*piece);
        boxes = Pieces.Boxes.data();
      }
    }
    for (int32_t k = before; k < A.TriCount(); ++k) {
      TCSG3DTriangle* added = A.GetTriangle(k);
      added->CalcSize();
      Pieces.Add(added);
    }
  }
}

} // namespace

void SplitByKDNode(std::vector<TCSG3DTriangle*>& Pieces, TCSGKDNode* Node, TCSGOperand& A, int32_t Query) {
  if (Pieces.empty()) return;
  TPieceSet set(Pieces);
  SplitByNode(set, Node, A, Query);
}

void SplitByOperand(TCSGOperand& A, TCSGOperand& B) {
  TCSGKDTree* ta = A.KDTree();
  TCSGKDTree* tb = B.KDTree();
  if (!ta || !tb || ta->TriCount() == 0 || tb->TriCount() == 0) return;
  if (!GabaritsIntersect(ta->GMin(), ta->GMax(), tb->GMin(), tb->GMax())) return;
  const int32_t n = A.TriCount();
  std::vector<TCSG3DTriangle*> pieces;
  for (int32_t i = 0; i < n; ++i) {
    pieces.clear();
    pieces.push_back(A.GetTriangle(i));
    const int32_t query = NewCSGQueryNumber();
    SplitByKDNode(pieces, tb, A, query);
  }
}

// ---------------------------------------------------------------------------
// Cutting both sides at once
//
// Every triangle of one side is cut once by the whole intersection curve:
// the segments where it crosses the triangles of the other side are
// computed once per pair of triangles, their end points welded within
// the tolerance over both sides, and each triangle that received segments is
// triangulated anew from its corners, the points and the segments (a
// constrained triangulation in its plane). Both sides of a seam so get the
// very same vertices.

namespace {

// The end points of the segments of both sides and the corners of the
// triangles they fall on, welded within the tolerance (corners first).
struct TCutPoints : csg::TPointWelder {
  TCutPoints() : csg::TPointWelder(Eps()) {}
};

// A constrained triangulation of one triangle in its plane: the points are
// inserted into a Delaunay triangulation of the triangle, then every
// segment is made an edge by flipping the edges it crosses.
class TCutTriangulation {
public:
  struct TTri {
    int32_t V[3];
    int32_t N[3]; // the neighbour across V[i]..V[i+1]; -1 on the border
  };

  TCutTriangulation() = default;
  // a, b, c: the corners, counter-clockwise.
  TCutTriangulation(double ax, double ay, double bx, double by, double cx, double cy) { Reset(ax, ay, bx, by, cx, cy); }
  // Starts again with the triangle a, b, c alone; the storage is kept, so
  // that one object serves every cut triangle of a thread.
  void Reset(double ax, double ay, double bx, double by, double cx, double cy) {
    FX.clear();
    FY.clear();
    FTris.clear();
    FVertexTri.clear();
    FConstrained.clear();
    FLast = 0;
    AddVertex(ax, ay);
    AddVertex(bx, by);
    AddVertex(cx, cy);
    const double size = std::max({std::fabs(bx - ax), std::fabs(by - ay), std::fabs(cx - ax), std::fabs(cy - ay)});
    // Relative to the triangle, but for slivers to the size of the bodies.
    FTol = 1e-9 * std::max(size, Eps() / GeomEpsilon);
    FTris.push_back({{0, 1, 2}, {-1, -1, -1}});
    FVertexTri = {0, 0, 0};
  }

  int32_t AddVertex(double x, double y) {
    FX.push_back(x);
    FY.push_back(y);
    FVertexTri.push_back(-1);
    return static_cast<int32_t>(FX.size()) - 1;
  }
  // Inserts vertex v (added before); false when it cannot be placed.
  bool Insert(int32_t v);
  // Makes a..b an edge; false when another segment is in the way.
  bool Enforce(int32_t a, int32_t b, int depth = 0);
  bool IsConstrained(int32_t a, int32_t b) const {
    return std::binary_search(FConstrained.begin(), FConstrained.end(), EdgeKey(a, b));
  }
  const std::vector<TTri>& Tris() const { return FTris; }
  // Every triangle counter-clockwise (points welded onto the border may
  // bend it a little, so the areas need not add up exactly).
  bool Covers() const {
    for (const TTri& t : FTris)
      if (!(Orient(t.V[0], t.V[1], t.V[2]) > 0)) return false;
    return true;
  }

private:
  static uint64_t EdgeKey(int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
  }
  // The constrained edges, a sorted set.
  void Constrain(uint64_t key) {
    const auto it = std::lower_bound(FConstrained.begin(), FConstrained.end(), key);
    if (it == FConstrained.end() || *it != key) FConstrained.insert(it, key);
  }
  void Unconstrain(uint64_t key) {
    const auto it = std::lower_bound(FConstrained.begin(), FConstrained.end(), key);
    if (it != FConstrained.end() && *it == key) FConstrained.erase(it);
  }
  double Orient(int32_t a, int32_t b, int32_t c) const {
    return (FX[a] - FX[c]) * (FY[b] - FY[c]) - (FY[a] - FY[c]) * (FX[b] - FX[c]);
  }
  double Length(int32_t a, int32_t b) const {
    const double dx = FX[b] - FX[a], dy = FY[b] - FY[a];
    return std::sqrt(dx * dx + dy * dy);
  }
  // The orientation of c against a..b as a signed distance.
  double Side(int32_t a, int32_t b, int32_t c) const {
    const double l = Length(a, b);
    return l > 0 ? Orient(a, b, c) / l : 0;
  }
  bool InCircle(int32_t a, int32_t b, int32_t c, int32_t d) const {
    const double adx = FX[a] - FX[d], ady = FY[a] - FY[d];
    const double bdx = FX[b] - FX[d], bdy = FY[b] - FY[d];
    const double cdx = FX[c] - FX[d], cdy = FY[c] - FY[d];
    const double det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) -
                       (bdx * bdx + bdy * bdy) * (adx * cdy - cdx * ady) +
                       (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
    return det > 0;
  }
  void SetTri(int32_t t, int32_t a, int32_t b, int32_t c, int32_t na, int32_t nb, int32_t nc) {
    FTris[static_cast<size_t>(t)] = {{a, b, c}, {na, nb, nc}};
    FVertexTri[static_cast<size_t>(a)] = FVertexTri[static_cast<size_t>(b)] = FVertexTri[static_cast<size_t>(c)] = t;
  }
  int32_t NewTri() {
    FTris.push_back({{0, 0, 0}, {-1, -1, -1}});
    return static_cast<int32_t>(FTris.size()) - 1;
  }
  // Points the neighbour n, which had old as its neighbour, at t instead.
  void Relink(int32_t n, int32_t old, int32_t t) {
    if (n < 0) return;
    for (int32_t& x : FTris[static_cast<size_t>(n)].N)
      if (x == old) {
        x = t;
        return;
      }
  }
  int32_t EdgeIndex(int32_t t, int32_t a, int32_t b) const {
    const TTri& tr = FTris[static_cast<size_t>(t)];
    for (int32_t i = 0; i < 3; ++i)
      if (tr.V[i] == a && tr.V[(i + 1) % 3] == b) return i;
    return -1;
  }
  void SplitFace(int32_t t, int32_t p);
  void SplitEdge(int32_t t, int32_t i, int32_t p);
  // Flips the edge i of t; the new diagonal joins the opposite corners.
  void Flip(int32_t t, int32_t i);
  void Legalize(int32_t t, int32_t i, int depth = 0);
  bool Convex(int32_t t, int32_t i) const;
  // The triangles around v.
  void Around(int32_t v, std::vector<int32_t>& out) const;

  std::vector<double> FX, FY;
  std::vector<TTri> FTris;
  std::vector<int32_t> FVertexTri;
  std::vector<uint64_t> FConstrained;
  // Scratch lists of Enforce (a call that recurses returns at once after).
  std::vector<int32_t> FAround, FAroundX;
  std::vector<std::pair<int32_t, int32_t>> FCrossed;
  int32_t FLast = 0;
  double FTol = 1e-9;
};

void TCutTriangulation::SplitFace(int32_t t, int32_t p) {
  const TTri old = FTris[static_cast<size_t>(t)];
  const int32_t a = old.V[0], b = old.V[1], c = old.V[2];
  const int32_t t1 = NewTri(), t2 = NewTri();
  SetTri(t, a, b, p, old.N[0], t1, t2);
  SetTri(t1, b, c, p, old.N[1], t2, t);
  SetTri(t2, c, a, p, old.N[2], t, t1);
  Relink(old.N[1], t, t1);
  Relink(old.N[2], t, t2);
  Legalize(t, 0);
  Legalize(t1, 0);
  Legalize(t2, 0);
}

void TCutTriangulation::SplitEdge(int32_t t, int32_t i, int32_t p) {
  const TTri old = FTris[static_cast<size_t>(t)];
  const int32_t a = old.V[i], b = old.V[(i + 1) % 3], c = old.V[(i + 2) % 3];
  const int32_t nbc = old.N[(i + 1) % 3], nca = old.N[(i + 2) % 3];
  const int32_t u = old.N[i];
  const int32_t tn = NewTri();
  if (u < 0) {
    SetTri(t, a, p, c, -1, tn, nca);
    SetTri(tn, p, b, c, -1, nbc, t);
    Relink(nbc, t, tn);
    Legalize(t, 2);
    Legalize(tn, 1);
    return;
  }
  const int32_t j = EdgeIndex(u, b, a);
  const TTri uo = FTris[static_cast<size_t>(u)];
  const int32_t d = uo.V[(j + 2) % 3];
  const int32_t nad = uo.N[(j + 1) % 3], ndb = uo.N[(j + 2) % 3];
  const int32_t un = NewTri();
  // t: a p c, tn: p b c, u: b p d, un: p a d
  SetTri(t, a, p, c, un, tn, nca);
  SetTri(tn, p, b, c, u, nbc, t);
  SetTri(u, b, p, d, tn, un, ndb);
  SetTri(un, p, a, d, t, nad, u);
  Relink(nbc, t, tn);
  Relink(nad, u, un);
  const bool constrained = IsConstrained(a, b);
  if (constrained) {
    Unconstrain(EdgeKey(a, b));
    Constrain(EdgeKey(a, p));
    Constrain(EdgeKey(p, b));
  }
  Legalize(t, 2);
  Legalize(tn, 1);
  Legalize(u, 2);
  Legalize(un, 1);
}

bool TCutTriangulation::Convex(int32_t t, int32_t i) const {
  const TTri& tr = FTris[static_cast<size_t>(t)];
  const int32_t u = tr.N[i];
  if (u < 0) return false;
  const int32_t a = tr.V[i], b = tr.V[(i + 1) % 3], c = tr.V[(i + 2) % 3];
  const int32_t j = EdgeIndex(u, b, a);
  if (j < 0) return false;
  const int32_t d = FTris[static_cast<size_t>(u)].V[(j + 2) % 3];
  // The new diagonal c..d must separate a and b.
  return Side(c, d, a) < -FTol && Side(c, d, b) > FTol;
}

void TCutTriangulation::Flip(int32_t t, int32_t i) {
  const TTri tr = FTris[static_cast<size_t>(t)];
  const int32_t u = tr.N[i];
  const int32_t a = tr.V[i], b = tr.V[(i + 1) % 3], c = tr.V[(i + 2) % 3];
  const int32_t nbc = tr.N[(i + 1) % 3], nca = tr.N[(i + 2) % 3];
  const int32_t j = EdgeIndex(u, b, a);
  const TTri uo = FTris[static_cast<size_t>(u)];
  const int32_t d = uo.V[(j + 2) % 3];
  const int32_t nad = uo.N[(j + 1) % 3], ndb = uo.N[(j + 2) % 3];
  // t: a d c, u: d b c
  SetTri(t, a, d, c, nad, u, nca);
  SetTri(u, d, b, c, ndb, nbc, t);
  Relink(nad, u, t);
  Relink(nbc, t, u);
}

void TCutTriangulation::Legalize(int32_t t, int32_t i, int depth) {
  const TTri& tr = FTris[static_cast<size_t>(t)];
  const int32_t u = tr.N[i];
  if (u < 0 || depth > 64) return;
  const int32_t a = tr.V[i], b = tr.V[(i + 1) % 3], c = tr.V[(i + 2) % 3];
  if (IsConstrained(a, b)) return;
  const int32_t j = EdgeIndex(u, b, a);
  if (j < 0) return;
  const int32_t d = FTris[static_cast<size_t>(u)].V[(j + 2) % 3];
  if (!InCircle(a, b, c, d) || !Convex(t, i)) return;
  Flip(t, i);
  // t: a d c, u: d b c; the sides a..d and d..b are new to the test.
  Legalize(t, 0, depth + 1);
  Legalize(u, 0, depth + 1);
}

bool TCutTriangulation::Insert(int32_t p) {
  int32_t t = FLast;
  const size_t limit = FTris.size() * 2 + 16;
  for (size_t step = 0; step < limit; ++step) {
    const TTri& tr = FTris[static_cast<size_t>(t)];
    int32_t next = -2, border = -1, on = -1;
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t a = tr.V[i], b = tr.V[(i + 1) % 3];
      const double s = Side(a, b, p);
      if (s < -FTol) {
        if (tr.N[i] >= 0) {
          next = tr.N[i];
          break;
        }
        border = i;
      } else if (s <= FTol) {
        on = i;
      }
    }
    if (next >= 0) {
      t = next;
      continue;
    }
    FLast = t;
    // Beyond the border by rounding only: placed on it.
    if (border >= 0) on = border;
    for (int32_t k = 0; k < 3; ++k)
      if (VectorSqrDistance({FX[tr.V[k]], FY[tr.V[k]], 0}, {FX[p], FY[p], 0}) <= FTol * FTol) return false;
    if (on >= 0)
      SplitEdge(t, on, p);
    else
      SplitFace(t, p);
    return true;
  }
  return false;
}

void TCutTriangulation::Around(int32_t v, std::vector<int32_t>& out) const {
  out.clear();
  const int32_t start = FVertexTri[static_cast<size_t>(v)];
  if (start < 0) return;
  out.push_back(start);
  for (size_t k = 0; k < out.size(); ++k) {
    const TTri& tr = FTris[static_cast<size_t>(out[k])];
    for (int32_t i = 0; i < 3; ++i) {
      if (tr.V[i] != v && tr.V[(i + 1) % 3] != v) continue;
      const int32_t n = tr.N[i];
      if (n >= 0 && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    }
  }
}

bool TCutTriangulation::Enforce(int32_t a, int32_t b, int depth) {
  if (a == b) return true;
  if (depth > 64) return false;
  std::vector<int32_t>& around = FAround;
  Around(a, around);
  // The edges crossed on the way from a to b, as vertex pairs.
  std::vector<std::pair<int32_t, int32_t>>& crossed = FCrossed;
  crossed.clear();
  int32_t t = -1, l = -1, r = -1;
  const double len = Length(a, b);
  const auto between = [&](int32_t x) {
    const double d = (FX[x] - FX[a]) * (FX[b] - FX[a]) + (FY[x] - FY[a]) * (FY[b] - FY[a]);
    return d > 0 && d < len * len;
  };
  for (int32_t tri : around) {
    const TTri& tr = FTris[static_cast<size_t>(tri)];
    int32_t k = 0;
    while (tr.V[k] != a)
      ++k;
    const int32_t x = tr.V[(k + 1) % 3], y = tr.V[(k + 2) % 3];
    if (x == b || y == b) {
      Constrain(EdgeKey(a, b));
      return true;
    }
    for (int32_t w : {x, y})
      if (std::fabs(Side(a, b, w)) <= FTol && between(w)) return Enforce(a, w, depth + 1) && Enforce(w, b, depth + 1);
    if (Side(a, b, x) < -FTol && Side(a, b, y) > FTol && Side(x, y, b) < 0) {
      t = tri;
      l = x;
      r = y;
    }
  }
  if (t < 0) return false;
  // Walk across the edges l..r crossing a..b.
  for (size_t step = 0; step < FTris.size() + 4; ++step) {
    if (IsConstrained(l, r)) return false;
    crossed.push_back({l, r});
    const int32_t i = EdgeIndex(t, l, r);
    if (i < 0) return false;
    const int32_t u = FTris[static_cast<size_t>(t)].N[i];
    if (u < 0) return false;
    const int32_t j = EdgeIndex(u, r, l);
    const int32_t w = FTris[static_cast<size_t>(u)].V[(j + 2) % 3];
    if (w == b) break;
    const double s = Side(a, b, w);
    if (std::fabs(s) <= FTol) return Enforce(a, w, depth + 1) && Enforce(w, b, depth + 1);
    if (s < 0)
      l = w;
    else
      r = w;
    t = u;
  }
  // Flip the crossed edges away.
  size_t guard = 0;
  const size_t limit = crossed.size() * crossed.size() * 4 + 64;
  while (!crossed.empty()) {
    if (++guard > limit) return false;
    const auto [x, y] = crossed.front();
    crossed.erase(crossed.begin());
    int32_t tri = -1, i = -1;
    std::vector<int32_t>& ax = FAroundX;
    Around(x, ax);
    for (int32_t c : ax) {
      i = EdgeIndex(c, x, y);
      if (i >= 0) {
        tri = c;
        break;
      }
    }
    if (tri < 0) return false;
    if (!Convex(tri, i)) {
      crossed.push_back({x, y});
      continue;
    }
    Flip(tri, i);
    // The new diagonal joins the corners opposite x..y.
    const TTri& nt = FTris[static_cast<size_t>(tri)];
    const int32_t c = nt.V[2], d = nt.V[1];
    if (c == a || c == b || d == a || d == b) continue;
    const double sc = Side(a, b, c), sd = Side(a, b, d);
    if ((sc < -FTol && sd > FTol) || (sc > FTol && sd < -FTol)) crossed.push_back({c, d});
  }
  Constrain(EdgeKey(a, b));
  return true;
}

struct TCutSegment {
  int32_t A, B;
};

// Triangulates one triangle anew with its cut segments; false (nothing
// changed) when the segments cannot all become edges.
bool Retriangulate(TCSG3DTriangle* tri, const std::vector<TCutSegment>& segs, const TCutPoints& points,
                   const int32_t corners[3], TCSGOperand& A) {
  const int32_t h = tri->MaxNormalCoord;
  const int32_t ax = (h + 1) % 3, ay = (h + 2) % 3;
  const TVector3d& o = tri->Vertex1;
  const auto proj = [&](const TVector3d& p, double& x, double& y) {
    x = Coord(p, ax) - Coord(o, ax);
    y = Coord(p, ay) - Coord(o, ay);
  };
  const TVector3d* cv[3] = {&tri->Vertex1, &tri->Vertex2, &tri->Vertex3};
  double px[3], py[3];
  for (int k = 0; k < 3; ++k)
    proj(*cv[k], px[k], py[k]);
  // Counter-clockwise in the plane of projection.
  const bool flip = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]) < 0;
  if (flip)
    for (int k = 0; k < 3; ++k)
      std::swap(px[k], py[k]);
  // One triangulation and one set of lists serve every call of a thread.
  struct TScratch {
    TCutTriangulation Cdt;
    // Global point number to local vertex (-1: none yet); the entries of
    // global are set back to -1 at the end of each call.
    std::vector<int32_t> Local;
    std::vector<int32_t> Global;
    std::vector<std::pair<int32_t, int32_t>> Constraints;
    std::vector<TVector3d> Normals;
    std::vector<TVector2f> TexCoords;
  };
  thread_local TScratch scratch;
  TCutTriangulation& cdt = scratch.Cdt;
  cdt.Reset(px[0], py[0], px[1], py[1], px[2], py[2]);
  std::vector<int32_t>& local = scratch.Local;
  if (local.size() < points.Points.size()) local.resize(points.Points.size(), -1);
  std::vector<int32_t>& global = scratch.Global;
  global.assign({corners[0], corners[1], corners[2]});
  struct TResetLocal {
    std::vector<int32_t>& Local;
    const std::vector<int32_t>& Global;
    ~TResetLocal() {
      for (int32_t g : Global)
        Local[static_cast<size_t>(g)] = -1;
    }
  } resetLocal{local, global};
  for (int k = 0; k < 3; ++k)
    local[static_cast<size_t>(corners[k])] = k;
  std::vector<std::pair<int32_t, int32_t>>& constraints = scratch.Constraints;
  constraints.clear();
  for (const TCutSegment& s : segs) {
    int32_t ends[2];
    for (int e = 0; e < 2; ++e) {
      const int32_t g = e ? s.B : s.A;
      int32_t& l = local[static_cast<size_t>(g)];
      if (l < 0) {
        double x, y;
        proj(points.Points[static_cast<size_t>(g)], x, y);
        if (flip) std::swap(x, y);
        l = cdt.AddVertex(x, y);
        global.push_back(g);
        if (!cdt.Insert(l)) return false;
      }
      ends[e] = l;
    }
    if (ends[0] != ends[1]) constraints.push_back({ends[0], ends[1]});
  }
  for (const auto& [a, b] : constraints)
    if (!cdt.Enforce(a, b)) return false;
  // A sliver whose points cannot be told apart reliably may fold over: the
  // triangles must all turn the same way.
  if (!cdt.Covers()) return false;
  // The sides a vertex of the border lies on (bit s: side s): a corner on
  // its two, another vertex on the one it is nearest to.
  static constexpr uint8_t CornerSides[3] = {1 | 4, 1 | 2, 2 | 4};
  const auto sideOf = [&](int32_t v) -> uint8_t {
    if (v < 3) return CornerSides[v];
    const TVector3d& p = points.Points[static_cast<size_t>(global[static_cast<size_t>(v)])];
    const double d0 = DistanceToSegment(p, tri->Vertex1, tri->Vertex2);
    const double d1 = DistanceToSegment(p, tri->Vertex2, tri->Vertex3);
    const double d2 = DistanceToSegment(p, tri->Vertex3, tri->Vertex1);
    return d0 <= d1 && d0 <= d2 ? 1 : (d1 <= d2 ? 2 : 4);
  };
  TCSG3DTriangle src(tri->Owner);
  src.AssignCSG(*tri);
  const bool sideFlag[3] = {src.Edge12, src.Edge23, src.Edge31};
  // The normals and texture coordinates of the new vertices.
  std::vector<TVector3d>& normals = scratch.Normals;
  std::vector<TVector2f>& texCoords = scratch.TexCoords;
  normals.resize(global.size());
  texCoords.resize(global.size());
  for (size_t v = 3; v < global.size(); ++v)
    src.InterpolateNormalAndTexture(points.Points[static_cast<size_t>(global[v])], normals[v], texCoords[v]);
  bool first = true;
  for (const auto& tr : cdt.Tris()) {
    TCSG3DTriangle* out = first ? tri : A.AppendCopy(src);
    first = false;
    TVector3d* ov[3] = {&out->Vertex1, &out->Vertex2, &out->Vertex3};
    TVector3d* on[3] = {&out->Normal1, &out->Normal2, &out->Normal3};
    TVector2f* ot[3] = {&out->TexCoord1, &out->TexCoord2, &out->TexCoord3};
    bool* oe[3] = {&out->Edge12, &out->Edge23, &out->Edge31};
    const TVector3d* sn[3] = {&src.Normal1, &src.Normal2, &src.Normal3};
    const TVector2f* st[3] = {&src.TexCoord1, &src.TexCoord2, &src.TexCoord3};
    const TVector3d* sv[3] = {&src.Vertex1, &src.Vertex2, &src.Vertex3};
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t v = tr.V[k];
      if (v < 3) {
        *ov[k] = *sv[v];
        *on[k] = *sn[v];
        *ot[k] = *st[v];
      } else {
        *ov[k] = points.Points[static_cast<size_t>(global[static_cast<size_t>(v)])];
        *on[k] = normals[static_cast<size_t>(v)];
        *ot[k] = texCoords[static_cast<size_t>(v)];
      }
    }
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t a = tr.V[i], b = tr.V[(i + 1) % 3];
      bool flag = cdt.IsConstrained(a, b);
      if (tr.N[i] < 0) {
        const uint8_t common = sideOf(a) & sideOf(b);
        for (int32_t s = 0; s < 3; ++s)
          if (common & (1u << s)) flag = flag || sideFlag[s];
      }
      *oe[i] = flag;
    }
    out->CalcSize();
  }
  return true;
}

} // namespace

void SplitOperandsAlongCurve(TCSGOperand& A, TCSGOperand& CopyA, TCSGOperand& B, TCSGOperand& CopyB) {
  TCSGKDTree* ta = CopyA.KDTree();
  TCSGKDTree* tb = CopyB.KDTree();
  if (!ta || !tb || ta->TriCount() == 0 || tb->TriCount() == 0) return;
  if (!GabaritsIntersect(ta->GMin(), ta->GMax(), tb->GMin(), tb->GMax())) return;
  const int32_t na = A.TriCount(), nb = B.TriCount();
  if (na != CopyA.TriCount() || nb != CopyB.TriCount()) return;
  std::unordered_map<const TCSG3DTriangle*, int32_t> indexB;
  indexB.reserve(static_cast<size_t>(nb));
  for (int32_t j = 0; j < nb; ++j)
    indexB[CopyB.GetTriangle(j)] = j;
  struct TRawCut {
    int32_t A, B;
    TVector3d P1, P2;
  };
  std::vector<TRawCut> cuts;
  std::vector<TCSG3DTriangle*> candidates;
  const std::function<void(TCSGKDNode*, const TCSG3DTriangle&, int32_t)> collect =
      [&](TCSGKDNode* node, const TCSG3DTriangle& t, int32_t query) {
        if (!GabaritsIntersect(t.GMin, t.GMax, node->GMin(), node->GMax())) return;
        if (node->SplittedCSG()) {
          collect(node->ChildL(), t, query);
          collect(node->ChildR(), t, query);
          return;
        }
        for (TCSG3DTriangle* c : node->TriList()) {
          if (c->LastRayNum == query) continue;
          c->LastRayNum = query;
          if (GabaritsIntersect(t.GMin, t.GMax, c->GMin, c->GMax)) candidates.push_back(c);
        }
      };
  for (int32_t i = 0; i < na; ++i) {
    const TCSG3DTriangle& t = *A.GetTriangle(i);
    candidates.clear();
    collect(tb, t, NewCSGQueryNumber());
    TVector3d p1, p2;
    for (const TCSG3DTriangle* c : candidates)
      if (SharedCutSegment(t, *c, p1, p2)) cuts.push_back({i, indexB[c], p1, p2});
  }
  if (cuts.empty()) return;
  // The corners of the cut triangles first, so that cut points near them
  // become them.
  TCutPoints points;
  std::vector<std::array<int32_t, 3>> cornersA(static_cast<size_t>(na), {-1, -1, -1});
  std::vector<std::array<int32_t, 3>> cornersB(static_cast<size_t>(nb), {-1, -1, -1});
  const auto corners = [&](std::array<int32_t, 3>& ids, const TCSG3DTriangle& t) {
    if (ids[0] >= 0) return;
    ids = {points.Weld(t.Vertex1), points.Weld(t.Vertex2), points.Weld(t.Vertex3)};
  };
  for (const TRawCut& c : cuts) {
    corners(cornersA[static_cast<size_t>(c.A)], *A.GetTriangle(c.A));
    corners(cornersB[static_cast<size_t>(c.B)], *B.GetTriangle(c.B));
  }
  std::vector<std::vector<TCutSegment>> segsA(static_cast<size_t>(na)), segsB(static_cast<size_t>(nb));
  for (const TRawCut& c : cuts) {
    const TCutSegment s{points.Weld(c.P1), points.Weld(c.P2)};
    if (s.A == s.B) continue;
    segsA[static_cast<size_t>(c.A)].push_back(s);
    segsB[static_cast<size_t>(c.B)].push_back(s);
  }
  const auto cut = [&](TCSGOperand& op, std::vector<std::vector<TCutSegment>>& segs,
                       const std::vector<std::array<int32_t, 3>>& ids, int32_t n, TCSGKDTree* other) {
    std::vector<TCSG3DTriangle*> pieces;
    for (int32_t i = 0; i < n; ++i) {
      const auto& list = segs[static_cast<size_t>(i)];
      if (list.empty()) continue;
      TCSG3DTriangle* t = op.GetTriangle(i);
      const std::array<int32_t, 3>& c = ids[static_cast<size_t>(i)];
      // Corners welded together: a triangle too small to cut.
      if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0]) continue;
      if (Retriangulate(t, list, points, c.data(), op)) continue;
      // The segments could not all become edges: cut piece by piece.
      pieces.clear();
      pieces.push_back(t);
      SplitByKDNode(pieces, other, op, NewCSGQueryNumber());
    }
  };
  cut(A, segsA, cornersA, na, tb);
  cut(B, segsB, cornersB, nb, ta);
}

// ---------------------------------------------------------------------------
// TCSGOperand::SplitTriangleAtPoint

int32_t TCSGOperand::SplitTriangleAtPoint(TCSG3DTriangle* Tri, TVector3d& P) {
  if (VectorDistance(P, Tri->Vertex1) < Eps() || VectorDistance(P, Tri->Vertex2) < Eps() ||
      VectorDistance(P, Tri->Vertex3) < Eps())
    return 1;
  TVector3d n;
  TVector2f w;
  if (DistanceToSegment(P, Tri->Vertex1, Tri->Vertex2) < Eps()) {
    P = ClosestPointOnSegment(P, Tri->Vertex1, Tri->Vertex2);
    Tri->InterpolateNormalAndTexture(P, n, w);
    TCSG3DTriangle* c = AppendCopy(*Tri);
    Tri->Vertex2 = P;
    Tri->Normal2 = n;
    Tri->TexCoord2 = w;
    Tri->Edge23 = false;
    c->Vertex1 = P;
    c->Normal1 = n;
    c->TexCoord1 = w;
    c->Edge31 = false;
    return 2;
  }
  if (DistanceToSegment(P, Tri->Vertex2, Tri->Vertex3) < Eps()) {
    P = ClosestPointOnSegment(P, Tri->Vertex2, Tri->Vertex3);
    Tri->InterpolateNormalAndTexture(P, n, w);
    TCSG3DTriangle* c = AppendCopy(*Tri);
    Tri->Vertex3 = P;
    Tri->Normal3 = n;
    Tri->TexCoord3 = w;
    Tri->Edge31 = false;
    c->Vertex2 = P;
    c->Normal2 = n;
    c->TexCoord2 = w;
    c->Edge12 = false;
    return 2;
  }
  if (DistanceToSegment(P, Tri->Vertex3, Tri->Vertex1) < Eps()) {
    P = ClosestPointOnSegment(P, Tri->Vertex3, Tri->Vertex1);
    Tri->InterpolateNormalAndTexture(P, n, w);
    TCSG3DTriangle* c = AppendCopy(*Tri);
    Tri->Vertex1 = P;
    Tri->Normal1 = n;
    Tri->TexCoord1 = w;
    Tri->Edge12 = false;
    c->Vertex3 = P;
    c->Normal3 = n;
    c->TexCoord3 = w;
    c->Edge23 = false;
    return 2;
  }
  if (!PointInTriangle(*Tri, P)) return 0;
  Tri->InterpolateNormalAndTexture(P, n, w);
  TCSG3DTriangle* c1 = AppendCopy(*Tri);
  TCSG3DTriangle* c2 = AppendCopy(*Tri);
  c1->Vertex3 = P;
  c1->Normal3 = n;
  c1->TexCoord3 = w;
  c1->Edge23 = false;
  c1->Edge31 = false;
  c2->Vertex1 = P;
  c2->Normal1 = n;
  c2->TexCoord1 = w;
  c2->Edge12 = false;
  c2->Edge31 = false;
  Tri->Vertex2 = P;
  Tri->Normal2 = n;
  Tri->TexCoord2 = w;
  Tri->Edge12 = false;
  Tri->Edge23 = false;
  return 3;
}

} // namespace orv
