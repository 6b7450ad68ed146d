// CSG: cutting the triangles of one operand along the surface of the other
// and inserting points into triangles.
#include <cmath>

#include "kernel/CSG_Operations.h"
#include "platform/Random.h"

namespace orv {

namespace {

constexpr int32_t QueryNumRange = 2147483647;
// The margin of the box filter of pieces: a piece whose box stays farther
// than this from the cutting triangle's box cannot receive a cut point
// (the points lie within 0.001 of both triangles).
constexpr double PieceBoxMargin = 0.01;

inline double Coord(const TVector3d& v, int32_t axis) {
  return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// A parameter interval on the intersection line; empty as [1, -1].
struct TInterval {
  double Min = 1, Max = -1;
  bool Empty() const { return !(Max > Min - GeomEpsilon); }
  void Extend(double x) {
    if (Empty()) {
      Min = Max = x;
    } else if (x < Min) {
      Min = x;
    } else if (x > Max) {
      Max = x;
    }
  }
  bool Within(double x) const { return x > Min - GeomEpsilon && x < Max + GeomEpsilon; }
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
  if (len < GeomEpsilon) return;
  d = d / len;
  if (std::fabs(d * D) > 1 - NearZeroEpsilon) return;
  const double Dm = Coord(D, m), Dh = Coord(D, h), Sm = Coord(S, m), Sh = Coord(S, h);
  const double dm = Coord(d, m), dh = Coord(d, h), vm = Coord(va, m), vh = Coord(va, h);
  const double e = (Dm * Sh - Sm * Dh - Dm * vh + Dh * vm) / (Dm * dh - Dh * dm);
  if (!(e > -GeomEpsilon && e < len + GeomEpsilon)) return;
  const double x = -(Sm * dh - Sh * dm + dm * vh - dh * vm) / (dh * Dm - dm * Dh);
  if (std::isfinite(x)) interval.Extend(x);
}

// All three distances beyond 0.001 on the same side.
inline bool AllOnOneSide(const TPlane& plane, const TVector3d& a, const TVector3d& b, const TVector3d& c) {
  const double d1 = PlaneSignedDistance(plane, a), d2 = PlaneSignedDistance(plane, b),
               d3 = PlaneSignedDistance(plane, c);
  return (d1 > GeomEpsilon && d2 > GeomEpsilon && d3 > GeomEpsilon) ||
         (d1 < -GeomEpsilon && d2 < -GeomEpsilon && d3 < -GeomEpsilon);
}

// A quick rejection that changes no result: the points of T on the piece's
// plane (where its sides cross it, and its vertices within 0.001 of it) lie
// beyond one side of the piece by more than the cut's tolerances, so no cut
// point can fall in the piece.
constexpr double SectionMargin = 0.005;

inline bool SectionMissesPiece(const TCSG3DTriangle& piece, const TCSG3DTriangle& t, const double td[3]) {
  const TVector3d* tv[3] = {&t.Vertex1, &t.Vertex2, &t.Vertex3};
  TVector3d q[6];
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    if (std::fabs(td[i]) <= GeomEpsilon) q[n++] = *tv[i];
    if ((td[i] > GeomEpsilon && td[j] < -GeomEpsilon) || (td[i] < -GeomEpsilon && td[j] > GeomEpsilon))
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
    if (inward * inward < GeomEpsilon * GeomEpsilon * len2) continue;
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

} // namespace

void SplitTriangleByTriangle(TCSG3DTriangle* Piece, const TCSG3DTriangle* T, TCSGOperand& A) {
  const TPlane piecePlane = PlaneFromPointNormal(Piece->Normal, Piece->Vertex1);
  const double td[3] = {PlaneSignedDistance(piecePlane, T->Vertex1), PlaneSignedDistance(piecePlane, T->Vertex2),
                        PlaneSignedDistance(piecePlane, T->Vertex3)};
  if ((td[0] > GeomEpsilon && td[1] > GeomEpsilon && td[2] > GeomEpsilon) ||
      (td[0] < -GeomEpsilon && td[1] < -GeomEpsilon && td[2] < -GeomEpsilon))
    return;
  const TPlane tPlane = PlaneFromPointNormal(T->Normal, T->Vertex1);
  if (AllOnOneSide(tPlane, Piece->Vertex1, Piece->Vertex2, Piece->Vertex3)) return;
  if (SectionMissesPiece(*Piece, *T, td)) return;
  TVector3d D, S;
  if (!PlanesIntersection(piecePlane, tPlane, D, S)) return;
  const int32_t h = DominantAxis(D);
  const int32_t mp = ProjectionAxis(Piece->Normal, h);
  const int32_t mt = ProjectionAxis(T->Normal, h);
  TInterval ip, it;
  SideCrossing(Piece->Vertex1, Piece->Vertex2, mp, h, D, S, ip);
  SideCrossing(Piece->Vertex2, Piece->Vertex3, mp, h, D, S, ip);
  SideCrossing(Piece->Vertex3, Piece->Vertex1, mp, h, D, S, ip);
  if (ip.Empty()) return;
  SideCrossing(T->Vertex1, T->Vertex2, mt, h, D, S, it);
  SideCrossing(T->Vertex2, T->Vertex3, mt, h, D, S, it);
  SideCrossing(T->Vertex3, T->Vertex1, mt, h, D, S, it);
  if (it.Empty()) return;
  TInterval overlap;
  if (it.Within(ip.Min)) overlap.Extend(ip.Min);
  if (it.Within(ip.Max)) overlap.Extend(ip.Max);
  if (ip.Within(it.Min)) overlap.Extend(it.Min);
  if (ip.Within(it.Max)) overlap.Extend(it.Max);
  const double t = overlap.Min, u = overlap.Max;
  if (!(u - GeomEpsilon > t)) return;
  TVector3d p1 = S + D * t, p2 = S + D * u;
  std::vector<TCSG3DTriangle*> local{Piece};
  InsertPoint(local, p1, A);
  InsertPoint(local, p2, A);
  // The segment becomes a real edge of the pieces along it.
  for (TCSG3DTriangle* tri : local) {
    const bool a1 = SameVector(tri->Vertex1, p1), b1 = SameVector(tri->Vertex1, p2);
    const bool a2 = SameVector(tri->Vertex2, p1), b2 = SameVector(tri->Vertex2, p2);
    const bool a3 = SameVector(tri->Vertex3, p1), b3 = SameVector(tri->Vertex3, p2);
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
    const double x0 = T->GMin.x - PieceBoxMargin, y0 = T->GMin.y - PieceBoxMargin, z0 = T->GMin.z - PieceBoxMargin;
    const double x1 = T->GMax.x + PieceBoxMargin, y1 = T->GMax.y + PieceBoxMargin, z1 = T->GMax.z + PieceBoxMargin;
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
    const int32_t query = GlobalRandom().Random(QueryNumRange);
    SplitByKDNode(pieces, tb, A, query);
  }
}

// ---------------------------------------------------------------------------
// TCSGOperand::SplitTriangleAtPoint

int32_t TCSGOperand::SplitTriangleAtPoint(TCSG3DTriangle* Tri, TVector3d& P) {
  if (VectorDistance(P, Tri->Vertex1) < GeomEpsilon || VectorDistance(P, Tri->Vertex2) < GeomEpsilon ||
      VectorDistance(P, Tri->Vertex3) < GeomEpsilon)
    return 1;
  TVector3d n;
  TVector2f w;
  if (DistanceToSegment(P, Tri->Vertex1, Tri->Vertex2) < GeomEpsilon) {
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
  if (DistanceToSegment(P, Tri->Vertex2, Tri->Vertex3) < GeomEpsilon) {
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
  if (DistanceToSegment(P, Tri->Vertex3, Tri->Vertex1) < GeomEpsilon) {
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
