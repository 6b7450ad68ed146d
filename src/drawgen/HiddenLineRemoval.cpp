/*
 * Separates the projected edges of 3D bodies into visible and hidden segments. Loading transforms
 * meshes and edges with the model's matrix, keeps opaque triangles with a positive normal z as
 * occluders, and puts segments into a visible or a hidden list. HideLines then moves the visible
 * segments into a k-d tree, cuts them by one triangle after another, hands the covered pieces to
 * the hidden list and gathers the rest back. Smaller z is nearer the viewer throughout. The
 * matrix, the transparency threshold and the edge mode are read while loading, so they must be set
 * before objects are added, and HideLines must run before Draw for the cut to show.
 */
#include "drawgen/HiddenLineRemoval.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "draw2d/gprdat.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.Object.h"
#include "kernel/Kernel3D.Triangles.h"

namespace orv {

namespace {

// Projections shorter than this in both x and y are not drawable.
constexpr double DrawTolerance = 0.001;
// The tolerances of the cut.
constexpr double ClipEps = 0.00001;
// Applied to the xy cross product of a triangle edge and a segment; below it the two count as
// parallel and no crossing is computed.
constexpr double CrossEps = 1e-10;
// Progress is reported after every this many triangles.
constexpr int32_t ProgressStep = 500;

// A perspective division can yield infinities or NaN, which would spoil every later minimum,
// maximum and comparison.
bool Finite(const TVector3d& P) {
  return std::isfinite(P.x) && std::isfinite(P.y) && std::isfinite(P.z);
}

// Depth is ignored: a segment from (0, 0, 0) to (0.0005, 0.0005, 5) projects to a dot and is not
// drawable, whereas a length of 0.001 in x alone is enough.
bool Drawable(const TVector3d& A, const TVector3d& B) {
  return !(std::fabs(B.x - A.x) < DrawTolerance && std::fabs(B.y - A.y) < DrawTolerance);
}

// A segment for a list: nothing when it is not drawable or not finite.
std::unique_ptr<THLLine> MakeLine(const TVector3d& A, const TVector3d& B, TObject3D* Owner) {
  if (!Finite(A) || !Finite(B) || !Drawable(A, B)) return nullptr;
  return std::make_unique<THLLine>(A, B, Owner);
}

// Closed comparison: boxes that merely touch overlap, so contact cases go on to the exact tests.
bool OverlapsXY(const TVector3d& Min, const TVector3d& Max, const THLTriangle& T) {
  return Min.x <= T.Max.x && T.Min.x <= Max.x && Min.y <= T.Max.y && T.Min.y <= Max.y;
}

// Raises the capacity to at least Needed, growing geometrically so that
// many small meshes do not copy the list once each.
template <class L> void Reserve(L& List, size_t Needed) {
  // With a capacity of 1000 and 1010 needed, room for 2000 is reserved, so the next small mesh
  // probably needs no copy.
  if (List.capacity() < Needed) List.reserve(std::max(Needed, List.capacity() * 2));
}

// The corners of a triangle, bit for bit.
struct TTriangleKey {
  // The order of the corners counts, and so does the sign of a zero. A triangle that starts at
  // another corner is therefore not recognised as a repeat, which costs a needless cut but does
  // not change which parts are covered.
  std::array<uint64_t, 9> Bits;
  static TTriangleKey Of(const THLTriangle& T) {
    TTriangleKey k;
    const TVector3d* p[3] = {&T.Pos1, &T.Pos2, &T.Pos3};
    for (int i = 0; i < 3; ++i)
      for (int a = 0; a < 3; ++a)
        k.Bits[i * 3 + a] = std::bit_cast<uint64_t>((*p[i])[a]);
    return k;
  }
  bool operator==(const TTriangleKey&) const = default;
};
struct TTriangleKeyHash {
  // Each word is mixed in by xor and multiplication, and the last step folds high bits into the
  // low ones. Equality compares all nine words, so a hash collision cannot drop a triangle.
  size_t operator()(const TTriangleKey& k) const {
    uint64_t h = 1469598103934665603ull;
    for (uint64_t b : k.Bits)
      h = (h ^ b) * 1099511628211ull;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};
using TTriangleSet = std::unordered_set<TTriangleKey, TTriangleKeyHash>;

// Nearest integer, halves to even.
int32_t RoundPixel(double v) {
  // 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0: floor returns -1 there, which is odd, so 1 is
  // added.
  double r = std::floor(v);
  const double diff = v - r;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
  return static_cast<int32_t>(r);
}

} // namespace

// ---------------------------------------------------------------------------
// THLLine

void THLLine::UpdateData() {
  // Must follow every change of Pos1 or Pos2: the cut reads LineDir and the box instead of
  // deriving them from the ends.
  LineDir = Pos2 - Pos1;
  Min = {std::min(Pos1.x, Pos2.x), std::min(Pos1.y, Pos2.y), std::min(Pos1.z, Pos2.z)};
  Max = {std::max(Pos1.x, Pos2.x), std::max(Pos1.y, Pos2.y), std::max(Pos1.z, Pos2.z)};
}

// Copies the geometry with its derived values, so UpdateData is not needed afterwards; Owner stays
// as it was.
void THLLine::Assign(const THLLine& Src) {
  Pos1 = Src.Pos1;
  Pos2 = Src.Pos2;
  LineDir = Src.LineDir;
  Min = Src.Min;
  Max = Src.Max;
}

// ---------------------------------------------------------------------------
// THLKDNode

THLKDNode::THLKDNode(THLKDNode* AOwner) : FOwner(AOwner), FLevel(AOwner ? AOwner->FLevel + 1 : 0) {}

// Destroys the child nodes but not the segments, which the lists hold as raw pointers; whoever
// fills the tree must take them back first.
THLKDNode::~THLKDNode() = default;

// Sets the region a child may occupy; Build then shrinks it to the segments actually present.
void THLKDNode::SetBox(const TVector3d& AMin, const TVector3d& AMax) {
  FGMin = AMin;
  FGMax = AMax;
}

void THLKDNode::Build() {
  FBoxes.clear();
  FListBoxValid = false;
  const size_t n = FLinesList.size();
  if (n > 0) {
    TVector3d mn = FLinesList[0]->Min, mx = FLinesList[0]->Max;
    // A child's box was gathered while its parent distributed the segments, which saves a second
    // walk; the root has to measure its own.
    if (FRawBoxKnown) {
      mn = FRawMin;
      mx = FRawMax;
    } else {
      for (size_t i = 1; i < n; ++i) {
        const THLLine* s = FLinesList[i];
        for (int a = 0; a < 3; ++a) {
          mn[a] = std::min(mn[a], s->Min[a]);
          mx[a] = std::max(mx[a], s->Max[a]);
        }
      }
    }
    for (int a = 0; a < 3; ++a) {
      mn[a] -= BoxMargin;
      mx[a] += BoxMargin;
    }
    // The margin may not push a child's box past the region set by its parent, in particular not
    // over the split plane. The root has no such region.
    if (FOwner) {
      for (int a = 0; a < 3; ++a) {
        mn[a] = std::max(mn[a], FGMin[a]);
        mx[a] = std::min(mx[a], FGMax[a]);
      }
    }
    FGMin = mn;
    FGMax = mx;
  }
  // The node stays a leaf at the depth limit or when it holds too few segments to repay a split.
  if (FLevel >= MaxLevel || static_cast<int32_t>(n) < MinSplitCount) return;

  // The three middle planes counted in one walk over the segments.
  double m[3];
  size_t l[3] = {0, 0, 0}, r[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  for (int a = 0; a < 3; ++a)
    m[a] = (FGMin[a] + FGMax[a]) * 0.5;
  for (const THLLine* s : FLinesList) {
    for (int a = 0; a < 3; ++a) {
      if (s->Min[a] > m[a])
        ++r[a];
      else if (s->Max[a] < m[a])
        ++l[a];
      else
        ++b[a];
    }
  }
  double bestCost = 2;
  int bestAxis = -1;
  double bestPos = 0;
  for (int a = 0; a < 3; ++a) {
    // As l + r + b equals n, the cost is 1 + b / n: with 45 segments left, 45 right and 10
    // crossing it is 1.1. It reaches 2 when all cross, and the strict comparison with the starting
    // 2 rules such an axis out; on a tie the earlier axis wins.
    const double cost = static_cast<double>(l[a] + r[a] + 2 * b[a]) / static_cast<double>(n);
    if (cost < bestCost) {
      bestCost = cost;
      bestAxis = a;
      bestPos = m[a];
    }
  }
  if (bestAxis < 0 || !(bestCost < SplitCostBar)) return;

  FSplitted = true;
  FSplitAxis = bestAxis;
  FSplitPos = bestPos;
  FChildL = std::make_unique<THLKDNode>(this);
  FChildR = std::make_unique<THLKDNode>(this);
  TVector3d lMax = FGMax, rMin = FGMin;
  lMax[bestAxis] = bestPos;
  rMin[bestAxis] = bestPos;
  FChildL->SetBox(FGMin, lMax);
  FChildR->SetBox(rMin, FGMax);

  // The children's segment boxes are taken on the way.
  std::vector<THLLine*> stay;
  // The distribution below repeats the comparisons of the count, so these reservations are exact.
  stay.reserve(b[bestAxis]);
  FChildR->FLinesList.reserve(r[bestAxis]);
  FChildL->FLinesList.reserve(l[bestAxis]);
  TVector3d cMin[2], cMax[2];
  // Inverted infinities let the first segment set the box. For a child without segments they
  // remain, but Build does not read the raw box when its list is empty.
  for (int c = 0; c < 2; ++c) {
    cMin[c] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    cMax[c] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  }
  // Walking backwards gives the children their segments in reverse order; the node's own crossing
  // segments are turned back afterwards. This order decides in which order the lines finally come
  // out.
  for (size_t k = n; k-- > 0;) {
    THLLine* s = FLinesList[k];
    int c;
    if (s->Min[bestAxis] > bestPos)
      c = 1;
    else if (s->Max[bestAxis] < bestPos)
      c = 0;
    else {
      stay.push_back(s);
      continue;
    }
    (c ? FChildR : FChildL)->FLinesList.push_back(s);
    for (int a = 0; a < 3; ++a) {
      cMin[c][a] = std::min(cMin[c][a], s->Min[a]);
      cMax[c][a] = std::max(cMax[c][a], s->Max[a]);
    }
  }
  std::reverse(stay.begin(), stay.end());
  FChildL->FRawMin = cMin[0];
  FChildL->FRawMax = cMax[0];
  FChildR->FRawMin = cMin[1];
  FChildR->FRawMax = cMax[1];
  // The raw boxes must be in place before the children's Build, which would otherwise measure the
  // segments again.
  FChildL->FRawBoxKnown = FChildR->FRawBoxKnown = true;
  FLinesList = std::move(stay);
  // Build tightens a child's box, so the copies in FChildBox may be taken only after both calls.
  FChildL->Build();
  FChildR->Build();
  // The children's boxes beside the node, so that the cut can pass a child
  // by without reaching into it.
  FChildBox[0][0] = FChildL->FGMin;
  FChildBox[0][1] = FChildL->FGMax;
  FChildBox[1][0] = FChildR->FGMin;
  FChildBox[1][1] = FChildR->FGMax;
}

// Works with the parameter t along a segment, 0 at Pos1 and 1 at Pos2. The triangle's plane leaves
// the range tmin to tmax that lies behind it, the triangle's edges seen in xy give the range tlo
// to thi inside the outline, and the overlap of the two is hidden.
void THLKDNode::ClipList(std::vector<THLLine*>& List, THLBoxList& Boxes, const THLTriangle& T,
                         std::vector<std::unique_ptr<THLLine>>& Hidden) {
  // Equal sizes are the sign that the boxes are valid. They are built at the first cut of this
  // list, and every change below must keep Boxes and List in step.
  if (Boxes.size() != List.size()) {
    Boxes.clear();
    Boxes.reserve(List.size());
    for (const THLLine* s : List)
      Boxes.push_back(THLSegmentBox::Of(*s));
  }
  const TVector3d& V1 = T.Pos1;
  const TVector3d& N = T.Normal;
  const TVector3d* base[3] = {&T.Pos1, &T.Pos2, &T.Pos3};
  // The edge vectors' x and y in single precision.
  float ex[3], ey[3];
  for (int k = 0; k < 3; ++k) {
    const TVector3d& b = *base[k];
    const TVector3d& c = *base[(k + 1) % 3];
    ex[k] = static_cast<float>(c.x - b.x);
    ey[k] = static_cast<float>(c.y - b.y);
  }

  // First the boxes: the segments they let through, from the last to the
  // first, fetched ahead while the walk goes on. A cut changes only the
  // segment it cuts (and appends beyond the walk), so taking the boxes
  // first walks the list exactly as one pass would.
  thread_local std::vector<size_t> candidates;
  // The vector keeps its capacity from call to call and each thread has its own. ClipList does not
  // call itself, so no inner call can overwrite it during the walk.
  candidates.clear();
  for (size_t idx = List.size(); idx-- > 0;) {
    const THLSegmentBox& box = Boxes[idx];
    // Besides the xy test, a segment whose farthest z is 2 cannot be hidden by a triangle whose
    // nearest corner is at 3, so it is skipped.
    if (!(box.MinX <= T.Max.x && T.Min.x <= box.MaxX && box.MinY <= T.Max.y && T.Min.y <= box.MaxY) ||
        box.MaxZ < T.Min.z)
      continue;
    candidates.push_back(idx);
    __builtin_prefetch(List[idx]);
  }
  if (candidates.empty()) return;

  bool removed = false;
  for (const size_t idx : candidates) {
    THLLine* S = List[idx];
    const TVector3d A = S->Pos1;
    const TVector3d D = S->LineDir;
    // Occluders have N.z > 0, so a positive value puts an end behind the triangle and a negative
    // one in front of it.
    const double f = (A - V1) * N;
    const double e = (S->Pos2 - V1) * N;
    // Segments in front of the plane or lying in it stay visible. That keeps a triangle from
    // hiding its own edges, for which both values are about 0.
    if (f < ClipEps && e < ClipEps) continue;

    double tmin = 0, tmax = 1;
    // The ends lie on different sides. With f = -1 and e = 3 the plane is met at u = 0.25, so only
    // the part from 0.25 to 1 can be hidden; with the signs exchanged, only the part before the
    // crossing can.
    if (f < -ClipEps || e < -ClipEps) {
      double u = 0;
      if (LinePlaneIntersectParam(A, D, V1, N, u)) {
        if (f < -ClipEps) {
          if (u > 1 - ClipEps) continue;
          tmin = std::max(0.0, u);
        } else {
          if (u < ClipEps) continue;
          tmax = std::min(1.0, u);
        }
      }
    }

    bool crossed = false;
    double tlo = 0, thi = 0;
    for (int k = 0; k < 3; ++k) {
      // A line through a triangle meets at least two of its edges, so when the first two are both
      // missed the third need not be tried.
      if (k == 2 && !crossed) break;
      const double Ex = ex[k], Ey = ey[k];
      // Written as a negation so that a NaN also skips the edge; a nearly parallel edge would make
      // den too small to divide by.
      if (!(std::fabs(Ex * D.y - Ey * D.x) >= CrossEps)) continue;
      const TVector3d& B = *base[k];
      const double den = D.x * Ey - D.y * Ex;
      // Solves A + t * D = B + s * E in xy. The small tolerance on s keeps a line through a corner
      // from slipping between two edges.
      const double s = (D.x * (A.y - B.y) - D.y * (A.x - B.x)) / den;
      if (!(s >= -ClipEps && s <= 1 + ClipEps)) continue;
      // t is not limited to 0..1 at this point: a negative tlo simply means that the segment
      // starts inside the outline.
      const double t = ((B.x - A.x) * Ey - (B.y - A.y) * Ex) / den;
      if (!crossed) {
        tlo = thi = t;
        crossed = true;
      } else {
        tlo = std::min(tlo, t);
        thi = std::max(thi, t);
      }
    }
    if (!crossed) continue;
    // The outline range must have some width and overlap the part behind the plane by more than
    // the tolerance, so touching a corner cuts nothing. With tlo = -0.5, thi = 0.4, tmin = 0.25
    // and tmax = 1, the hidden part is 0.25 to 0.4.
    if (!(thi - ClipEps >= tlo && tlo <= tmax - ClipEps && thi >= tmin + ClipEps)) continue;
    tlo = std::max(tlo, tmin);
    thi = std::min(thi, tmax);

    if (tlo < ClipEps) {
      if (thi >= 1 - ClipEps) {
        // Wholly hidden: out of the list (compacted after the walk), into
        // the hidden list unchanged.
        Hidden.emplace_back(S);
        // Hidden owns the segment from here on. The null keeps the remaining indices in candidates
        // valid, which erasing the slot would not.
        List[idx] = nullptr;
        removed = true;
      } else {
        // The start is covered: with thi = 0.4 the first 0.4 goes to Hidden and the segment lives
        // on as the rest.
        const TVector3d cut = S->FindPos(thi);
        Hidden.push_back(std::make_unique<THLLine>(A, cut, S->Owner));
        S->Pos1 = cut;
        S->UpdateData();
        Boxes[idx] = THLSegmentBox::Of(*S);
      }
    } else if (thi <= 1 - ClipEps) {
      // The middle is covered, so one segment becomes three: the middle goes to Hidden, the near
      // piece is appended and S keeps the far piece. Both cut points must be computed before S is
      // changed.
      const TVector3d lo = S->FindPos(tlo);
      const TVector3d hi = S->FindPos(thi);
      Hidden.push_back(std::make_unique<THLLine>(lo, hi, S->Owner));
      // The near piece goes to the end of the list, beyond this walk.
      auto nearPiece = std::make_unique<THLLine>(A, lo, S->Owner);
      Boxes.push_back(THLSegmentBox::Of(*nearPiece));
      List.push_back(nearPiece.get());
      // Released after push_back has succeeded, so the piece still has an owner if the list fails
      // to grow.
      nearPiece.release();
      S->Pos1 = hi;
      S->UpdateData();
      Boxes[idx] = THLSegmentBox::Of(*S);
    } else {
      const TVector3d lo = S->FindPos(tlo);
      // The hidden piece needs the old Pos2, so it is made before the end is moved back.
      Hidden.push_back(std::make_unique<THLLine>(lo, S->Pos2, S->Owner));
      S->Pos2 = lo;
      S->UpdateData();
      Boxes[idx] = THLSegmentBox::Of(*S);
    }
  }
  // Closes the gaps while keeping the order, and moves each box along with its segment.
  if (removed) {
    size_t w = 0;
    for (size_t i = 0; i < List.size(); ++i)
      if (List[i]) {
        List[w] = List[i];
        Boxes[w] = Boxes[i];
        ++w;
      }
    List.resize(w);
    Boxes.resize(w);
  }
}

void THLKDNode::ClipByTriangle(const THLTriangle& T, std::vector<std::unique_ptr<THLLine>>& Hidden) {
  // Prunes the whole subtree. The box from Build stays a valid bound during cutting, since pieces
  // do not leave the extent of the segment they came from.
  if (!OverlapsXY(FGMin, FGMax, T) || FGMax.z < T.Min.z) return;
  if (!FLinesList.empty()) {
    // The node's own segments (those crossing its split plane lie in a thin
    // slab about it) have a box of their own, taken at the first cut: cuts
    // only shorten segments, so it stays a bound of every piece.
    if (!FListBoxValid) {
      FListBox = THLSegmentBox::Of(*FLinesList[0]);
      for (const THLLine* s : FLinesList) {
        FListBox.MinX = std::min(FListBox.MinX, s->Min.x);
        FListBox.MaxX = std::max(FListBox.MaxX, s->Max.x);
        FListBox.MinY = std::min(FListBox.MinY, s->Min.y);
        FListBox.MaxY = std::max(FListBox.MaxY, s->Max.y);
        FListBox.MaxZ = std::max(FListBox.MaxZ, s->Max.z);
      }
      FListBoxValid = true;
    }
    const THLSegmentBox& b = FListBox;
    if (b.MinX <= T.Max.x && T.Min.x <= b.MaxX && b.MinY <= T.Max.y && T.Min.y <= b.MaxY && b.MaxZ >= T.Min.z)
      ClipList(FLinesList, FBoxes, T, Hidden);
  }
  if (FSplitted) {
    // A triangle may reach both halves, so both children are tested.
    for (int c = 0; c < 2; ++c) {
      const TVector3d& mn = FChildBox[c][0];
      const TVector3d& mx = FChildBox[c][1];
      if (OverlapsXY(mn, mx, T) && mx.z >= T.Min.z) (c == 0 ? FChildL : FChildR)->ClipByTriangle(T, Hidden);
    }
  }
}

// Appends copies of the raw pointers and leaves the nodes' lists as they are; the caller must see
// that each segment gets one owner.
void THLKDNode::CollectLines(std::vector<THLLine*>& Dest) const {
  if (FSplitted) {
    FChildL->CollectLines(Dest);
    FChildR->CollectLines(Dest);
  }
  Dest.insert(Dest.end(), FLinesList.begin(), FLinesList.end());
}

// ---------------------------------------------------------------------------
// THLModel

THLModel::THLModel() = default;

THLModel::~THLModel() = default;

void THLModel::SetLinesCapacity(int32_t Value) {
  if (Value > 0) FLines.reserve(static_cast<size_t>(Value));
}

// With FTransformObjects, vertices go through the object's global matrix first and then the
// model's; otherwise they count as already being in the model's input space.
TMatrix4 THLModel::ObjectMatrix(const TObject3D* Obj) const {
  if (FTransformObjects) return MatrixMultiply(FTransformationMatrix, Obj->GlobalMatrix());
  return FTransformationMatrix;
}

// Scales about the object's centre: the centre stays in place, and with Scale 2 a point 3 units
// away lands 6 away. Obj must not be null, as its centre is read before AddObject makes its own
// test. The old matrix returns on an exception too, or later objects would be loaded scaled.
template <class F> void THLModel::WithScale(TObject3D* Obj, double Scale, F&& Load) {
  const TMatrix4 saved = FTransformationMatrix;
  const TVector3d c = Obj->ObjectToGlobal(Obj->GCenter());
  TMatrix3D m;
  m.Matrix = saved;
  m.Translate(c);
  m.Scale(Scale, Scale, Scale);
  m.Translate(TVector3d{-c.x, -c.y, -c.z});
  FTransformationMatrix = m.Matrix;
  try {
    Load();
  } catch (...) {
    FTransformationMatrix = saved;
    throw;
  }
  FTransformationMatrix = saved;
}

// Lists are entered recursively and meshes loaded; an object that is neither is passed over.
void THLModel::AddObject(TObject3D* Obj) {
  if (!Obj) return;
  if (Obj->List()) {
    T3DObjectList* list = Obj->AsList();
    for (int32_t i = 0; i < list->Count(); ++i)
      AddObject(list->Objects(i));
  } else if (Obj->IsMesh()) {
    AddMesh(Obj->AsMesh());
  }
}

void THLModel::AddObjectScale(TObject3D* Obj, double Scale) {
  WithScale(Obj, Scale, [&] { AddObject(Obj); });
}

void THLModel::AddObjectEdges(TObject3D* Obj) {
  if (!Obj) return;
  // Unlike AddObject, this asks each object for edges, lists included, before going down into its
  // children.
  AddEdgesOf(Obj);
  if (Obj->List()) {
    T3DObjectList* list = Obj->AsList();
    for (int32_t i = 0; i < list->Count(); ++i)
      AddObjectEdges(list->Objects(i));
  }
}

void THLModel::AddObjectEdgesScale(TObject3D* Obj, double Scale) {
  WithScale(Obj, Scale, [&] { AddObjectEdges(Obj); });
}

void THLModel::AddEdgesOf(TObject3D* Obj) {
  const T3DEdgeList* edges = Obj->EdgeList();
  if (!edges || edges->Count() == 0) return;
  const TMatrix4 M = ObjectMatrix(Obj);
  for (int32_t i = 0; i < edges->Count(); ++i) {
    const T3DEdge* edge = edges->Edges(i);
    const int32_t n = edge->Count();
    if (n < 2) continue;
    TVector3d prev = VectorTransformPerspective(edge->Vertices(0), M);
    for (int32_t k = 1; k < n; ++k) {
      const TVector3d cur = VectorTransformPerspective(edge->Vertices(k), M);
      if (auto line = MakeLine(prev, cur, Obj)) FLines.push_back(std::move(line));
      // Moves on even when the piece was refused, so n vertices yield at most n - 1 segments, and
      // a piece too short to draw is left out instead of being merged with its neighbour.
      prev = cur;
    }
  }
}

// The points are stored without any transformation, so they must already be in projected
// coordinates.
void THLModel::AddLine(const TVector3d& Pos1, const TVector3d& Pos2, TObject3D* AOwner, bool Hidden) {
  if (auto line = MakeLine(Pos1, Pos2, AOwner)) (Hidden ? FHiddenLines : FLines).push_back(std::move(line));
}

void THLModel::AddMesh(TTriMesh* Mesh) {
  const TMatrix4 M = ObjectMatrix(Mesh);
  size_t total = 0;
  for (int32_t l = 0; l < Mesh->TriListsCount(); ++l)
    total += static_cast<size_t>(Mesh->TriLists(l)->Count());
  Reserve(FTriangles, FTriangles.size() + total);
  Reserve(FLines, FLines.size() + total / 2);
  for (int32_t l = 0; l < Mesh->TriListsCount(); ++l) {
    const TTriangleList* list = Mesh->TriLists(l);
    // A material on the triangle list takes precedence over the mesh's own.
    const TMaterial* material = list->Material() ? list->Material() : Mesh->Material();
    // Without a material, or with a transparency exactly at the threshold, the triangles still
    // hide what lies behind them.
    const bool occluder = !material || !(material->TransparentValue() > FTransparencyThresold);
    for (int32_t i = 0; i < list->Count(); ++i)
      AddTriangle(*list->Triangles(i), Mesh, M, occluder);
  }
}

void THLModel::AddTriangle(const T3DTriangle& Tri, TTriMesh* Mesh, const TMatrix4& M, bool Occluder) {
  const TVector3d P1 = VectorTransformPerspective(Tri.Vertex1, M);
  const TVector3d P2 = VectorTransformPerspective(Tri.Vertex2, M);
  const TVector3d P3 = VectorTransformPerspective(Tri.Vertex3, M);
  if (!Finite(P1) || !Finite(P2) || !Finite(P3)) return;
  // Three points on one line have no usable normal and cover no area.
  if (IsCollinear(P1, P2, P3)) return;
  // Exchanging the first two corners reverses the normal, which makes up for the winding when the
  // matrix is flagged as inverted.
  const TVector3d N = FInvertedMatrix ? TriangleNormal(P2, P1, P3) : TriangleNormal(P1, P2, P3);

  bool visible = false;
  // Triangles seen edge-on or turned the other way hide nothing, and ClipList relies on this sign
  // to know which side lies behind. A transparent one is not stored, but its edges still count as
  // visible.
  if (N.z > 0) {
    if (Occluder) {
      auto t = std::make_unique<THLTriangle>();
      t->Pos1 = P1;
      t->Pos2 = P2;
      t->Pos3 = P3;
      t->Normal = N;
      t->Plane = PlaneFromPointNormal(N, P1);
      for (int a = 0; a < 3; ++a) {
        t->Min[a] = std::min({P1[a], P2[a], P3[a]});
        t->Max[a] = std::max({P1[a], P2[a], P3[a]});
      }
      FTriangles.push_back(std::move(t));
    }
    visible = true;
  }
  // The occluder has been stored by now, so with hlaemDoNotAdd a mesh still hides lines without
  // adding any of its own.
  if (FAddEdgeMode == hlaemDoNotAdd) return;
  // Sends the edges of turned-away triangles to FLines as well, leaving it to HideLines to cut
  // them.
  if (FAddEdgeMode == hlaemVisible) visible = true;
  TLineList& dest = visible ? FLines : FHiddenLines;
  TObject3D* owner = Mesh;
  const TVector3d* pts[3] = {&P1, &P2, &P3};
  const bool flags[3] = {Tri.Edge12, Tri.Edge23, Tri.Edge31};
  for (int k = 0; k < 3; ++k) {
    // Edge k runs from corner k to corner (k + 1) % 3, so the third one closes the triangle;
    // unflagged edges are not drawn but still bound the occluder.
    if (!flags[k]) continue;
    if (auto line = MakeLine(*pts[k], *pts[(k + 1) % 3], owner)) dest.push_back(std::move(line));
  }
}

void THLModel::HideLines() {
  THLKDNode root;
  std::vector<THLLine*>& rootList = root.LinesList();
  // Reserved before any release, so push_back cannot fail halfway and lose a segment that has no
  // owner.
  rootList.reserve(FLines.size());
  for (auto& line : FLines)
    rootList.push_back(line.release());
  FLines.clear();

  // Whatever happens, the segments in the tree come back to the list in
  // post-order (a cancelled or failed run keeps the work done).
  struct TRefill {
    // Declared after root and therefore destroyed before it, so the tree still exists when its
    // segments are collected.
    THLKDNode& Root;
    TLineList& Lines;
    ~TRefill() {
      std::vector<THLLine*> order;
      Root.CollectLines(order);
      Lines.reserve(order.size());
      for (THLLine* s : order)
        Lines.emplace_back(s);
    }
  } refill{root, FLines};

  root.Build();
  const size_t n = FTriangles.size();
  // A triangle with the very corners of an earlier one (bodies copied onto
  // each other) hides nothing the earlier one left visible: it is passed by.
  TTriangleSet seen;
  seen.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (seen.insert(TTriangleKey::Of(*FTriangles[i])).second) root.ClipByTriangle(*FTriangles[i], FHiddenLines);
    // The callback runs while the segments are in the tree, so FLines is empty at that moment.
    // With 2000 triangles the calls come at 25, 50 and 75 percent.
    if (FOnProgress && i > 0 && i % ProgressStep == 0) {
      bool cancel = false;
      FOnProgress(cancel, static_cast<double>(i) * 100.0 / static_cast<double>(n));
      // The remaining triangles are not applied, so some covered lines may stay in the visible
      // list.
      if (cancel) break;
    }
  }
  // The closing 100 percent is reported after a cancel too, and its answer is ignored.
  if (FOnProgress) {
    bool cancel = false;
    FOnProgress(cancel, 100.0);
  }
}

// Empties the loaded geometry but keeps the matrix and the other settings for the next load.
void THLModel::Clear() {
  FLines.clear();
  FHiddenLines.clear();
  FTriangles.clear();
}

// Transform must lead to canvas pixels; depth is dropped, so which lines appear depends solely on
// the chosen list.
void THLModel::Draw(ICanvas2D& Canvas, const TMatrix4& Transform, bool Hidden) const {
  for (const auto& s : Hidden ? FHiddenLines : FLines) {
    const TVector3d a = VectorTransform(s->Pos1, Transform);
    const TVector3d b = VectorTransform(s->Pos2, Transform);
    Canvas.MoveTo(RoundPixel(a.x), RoundPixel(a.y));
    Canvas.LineTo(RoundPixel(b.x), RoundPixel(b.y));
  }
}

void THLModel::Draw(ICanvas2D& Canvas, int32_t Width, int32_t Height, bool Hidden) const {
  const double hw = Width / 2.0, hh = Height / 2.0;
  for (const auto& s : Hidden ? FHiddenLines : FLines) {
    // Maps coordinates from -1..1 to pixels with y turned downwards: on an 800 by 600 canvas x = 0
    // gives 400, y = 1 gives 0 and y = -1 gives 600.
    Canvas.MoveTo(RoundPixel(hw * (s->Pos1.x + 1)), RoundPixel(-hh * (s->Pos1.y - 1)));
    Canvas.LineTo(RoundPixel(hw * (s->Pos2.x + 1)), RoundPixel(-hh * (s->Pos2.y - 1)));
  }
}

} // namespace orv
