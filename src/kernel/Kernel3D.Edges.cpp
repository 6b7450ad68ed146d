/*
 * Keeps the edges of a 3D object as polylines and builds, cuts, converts, draws, saves and loads
 * them. Vertices are in the owner's local coordinates; the getters that start with G pass them
 * through the owner to global ones, or return them as they are without an owner. Circle, arc and
 * grid edges carry their defining geometry beside the vertices, so assigning, inverting and
 * transforming must treat both together. The list owns its edges and gives them its own owner as
 * they enter. The loaders of all three formats gather the same raw values and let AddLoaded build
 * the edge. Dynamic edges are expected as one run at the end of the list.
 */
#include "kernel/Kernel3D.Edges.h"

#include <algorithm>
#include <cmath>

#include "formats/XBSFormat.h"
#include "geometry/Geometry2D.h"
#include "kernel/Kernel3D.Object.h"
#include "kernel/Kernel3D.Renderer.h"

namespace orv {

namespace {
// Length tolerance of cutting and splitting polylines.
constexpr double LengthTolerance = 0.001;
// |normal · Z| above this: the circle lies in a plane z = const.
constexpr double ParallelToZ = 0.999;
// Bytes of the smallest binary edge: the type and the vertex count.
constexpr int64_t MinEdgeRecordSize = 8;

[[noreturn]] void RaiseIndex(int32_t index) {
  throw EListError(Format("List index out of bounds (%d)", index));
}

// The point at distance l from a along the segment a-b of length len.
TVector3d PointAlong(const TVector3d& a, const TVector3d& b, double len, double l) {
  // Coincident points have length 0, and the test then returns a instead of dividing by zero. With
  // len 6 and l 3 the result is the middle of the segment.
  return len > 0 ? a + (b - a) * (l / len) : a;
}

// Code below casts an edge statically to T3DCircleEdge or T3DArcEdge on the strength of its type
// number alone. An edge given one of these types must therefore really be an object of the
// matching class.
bool IsCircleType(int32_t type) {
  return type == T3DEdge::e3tArc || type == T3DEdge::e3tCircle;
}

void WriteXBSVector(TXBSNode* node, const TVector3d& v) {
  node->WriteFloat("x", v.x);
  node->WriteFloat("y", v.y);
  node->WriteFloat("z", v.z);
}

TVector3d ReadXBSVector(const TXBSNode* node) {
  if (!node) return ZeroVector;
  return {node->ReadFloat("x", 0), node->ReadFloat("y", 0), node->ReadFloat("z", 0)};
}

// The default 0 handed to the writer equals the one ReadXmlVector falls back on. The two must stay
// equal, or a coordinate could change between saving and loading.
void WriteXmlVector(TXmlNode node, const TVector3d& v) {
  node.WriteFloat("x", v.x, 0);
  node.WriteFloat("y", v.y, 0);
  node.WriteFloat("z", v.z, 0);
}

TVector3d ReadXmlVector(TXmlNode node) {
  if (!node) return ZeroVector;
  return {node.ReadFloat("x", 0), node.ReadFloat("y", 0), node.ReadFloat("z", 0)};
}

// An edge without segments, such as a single point, yields an empty list and causes no draw call.
void DrawPairs(TRenderer* rd, const TVectorList& pairs) {
  if (pairs.Count() > 0) rd->DrawLines(pairs);
}
} // namespace

// ---------------------------------------------------------------------------
// T3DEdge

std::unique_ptr<T3DEdge> T3DEdge::CreateNew(TObject3D* owner) const {
  return std::make_unique<T3DEdge>(owner);
}

// The owner and the dynamic flag are left as they are, since they belong to the edge's place in a
// list and not to its shape. The self test matters because clearing the vertices first would empty
// the source as well.
void T3DEdge::Assign(const T3DEdge& src) {
  if (&src == this) return;
  FEdgeType = src.FEdgeType;
  FVertices.Clear();
  FVertices.AddList(src.FVertices);
}

void T3DEdge::InvertDirection() {
  FVertices.Reverse();
}

void T3DEdge::Transform(const TMatrix4& matrix) {
  FVertices.Transform(matrix);
}

// The renderer is given separate segments, so inner vertices are listed twice: a polyline of 4
// vertices becomes 3 pairs, or 6 points.
void T3DEdge::DrawLines(TRenderer* rd) const {
  TVectorList pairs;
  for (int32_t i = 1; i < FVertices.Count(); ++i) {
    pairs.Add(FVertices[i - 1]);
    pairs.Add(FVertices[i]);
  }
  DrawPairs(rd, pairs);
}

// CreateNew is virtual and yields an object of the edge's own class, whose Assign then copies the
// extra fields. A new edge class has to override both, or its copies lose their kind or their
// data. The dynamic flag is copied here because Assign skips it.
std::unique_ptr<T3DEdge> T3DEdge::CopyFor(TObject3D* owner) const {
  std::unique_ptr<T3DEdge> copy = CreateNew(owner);
  copy->Assign(*this);
  copy->FDynamic = FDynamic;
  return copy;
}

std::unique_ptr<T3DEdge> T3DEdge::Clone(TObject3D* owner) const {
  return CopyFor(owner);
}

T3DEdge* T3DEdge::CloneInto(TObject3D* owner) const {
  if (!owner) throw EInvalidOperation("An edge is cloned into the edge list of an object");
  return owner->Edges()->Add(CopyFor(owner));
}

// Without an owner nothing could convert the vertices later, so the copy is moved into global
// coordinates at once. Its global getters then return the stored values directly.
std::unique_ptr<T3DEdge> T3DEdge::CloneWOOwner() const {
  std::unique_ptr<T3DEdge> copy = CopyFor(nullptr);
  if (FOwner) copy->Transform(FOwner->GlobalMatrix());
  return copy;
}

TVector3d T3DEdge::GVertices(int32_t index) const {
  const TVector3d v = FVertices.GetItem(index);
  return FOwner ? FOwner->ObjectToGlobal(v) : v;
}

double T3DEdge::Length() const {
  double len = 0;
  for (int32_t i = 1; i < FVertices.Count(); ++i)
    len += (FVertices[i] - FVertices[i - 1]).Length();
  return len;
}

// Only shortens: a length at or beyond the present one changes nothing. With vertices at 0, 4 and
// 10 on a line and l = 7, the first segment leaves acc = 4, the second would reach 10, so its end
// is moved 3 along it to 7 and later vertices are dropped. The tolerance keeps a cut from leaving
// a sliver when a vertex already lies at l.
void T3DEdge::SetLength(double l) {
  double acc = 0;
  for (int32_t i = 1; i < FVertices.Count(); ++i) {
    const double seg = (FVertices[i] - FVertices[i - 1]).Length();
    if (acc + seg > l + LengthTolerance) {
      FVertices[i] = PointAlong(FVertices[i - 1], FVertices[i], seg, l - acc);
      FVertices.SetCount(i + 1);
      return;
    }
    acc += seg;
  }
}

// The direction runs from the first vertex straight to the last, whatever lies between. An empty
// edge, a single point and a closed polyline have no such direction and give the Z axis, so
// callers get a usable vector in these cases too.
TVector3d T3DEdge::Dir() const {
  if (FVertices.Count() == 0) return ZAxis;
  TVector3d d = FVertices.Last() - FVertices.First();
  const double len = d.Length();
  return len > GeomEpsilon ? d * (1 / len) : ZAxis;
}

TVector3d T3DEdge::GDir() const {
  return FOwner ? FOwner->NObjectToGlobal(Dir()) : Dir();
}

// ---------------------------------------------------------------------------
// T3DCircleEdge and T3DArcEdge

std::unique_ptr<T3DEdge> T3DCircleEdge::CreateNew(TObject3D* owner) const {
  return std::make_unique<T3DCircleEdge>(owner);
}

// The source may be a plain edge. Then the type and vertices are taken over and the centre, normal
// and radius keep their former values.
void T3DCircleEdge::Assign(const T3DEdge& src) {
  T3DEdge::Assign(src);
  if (const auto* circle = dynamic_cast<const T3DCircleEdge*>(&src)) {
    FCenter = circle->FCenter;
    FNormal = circle->FNormal;
    FRadius = circle->FRadius;
  }
}

// Reversed vertices run the other way round the circle, so the normal is flipped too. The points
// thus keep their sense of rotation as seen along the normal.
void T3DCircleEdge::InvertDirection() {
  T3DEdge::InvertDirection();
  FNormal = -FNormal;
}

// The centre is transformed as a point and the normal as a direction, which a translation must not
// shift.
void T3DCircleEdge::Transform(const TMatrix4& matrix) {
  T3DEdge::Transform(matrix);
  FCenter = VectorTransform(FCenter, matrix);
  FNormal = VectorTransformDir(FNormal, matrix);
}

// Needs an owner, whose accuracy sets how fine the polygon is, and a radius above the epsilon;
// otherwise the vertices stay untouched. The circle is approximated in the XY plane around the
// origin, then turned from the Z axis to the normal and moved to the centre.
void T3DCircleEdge::Approximate() {
  if (FRadius <= GeomEpsilon || !Owner()) return;
  T2DCircle circle(FRadius);
  circle.Approximate(Owner()->ObjectAccuracy() * 0.25, VertList(), 0);
  VertList().Transform(MatrixMultiply(CreateTranslationMatrix(FCenter), CreateRotationBetween(ZAxis, FNormal)));
}

TVector3d T3DCircleEdge::GCenter() const {
  return Owner() ? Owner()->ObjectToGlobal(FCenter) : FCenter;
}

TVector3d T3DCircleEdge::GNormal() const {
  return Owner() ? Owner()->NObjectToGlobal(FNormal) : FNormal;
}

std::unique_ptr<T3DEdge> T3DArcEdge::CreateNew(TObject3D* owner) const {
  return std::make_unique<T3DArcEdge>(owner);
}

// Gives the point halfway along the arc, assuming evenly spaced vertices. With 5 vertices it is
// vertex 2. With 4 it starts from the midpoint of vertices 1 and 2, which lies inside the circle
// on their chord, and is pushed out from the centre to the radius. Without vertices the centre is
// returned.
TVector3d T3DArcEdge::ArcCenter() const {
  const int32_t n = Count();
  if (n == 0) return Center();
  if (n % 2 == 1) return Vertices(n / 2);
  const TVector3d mid = (Vertices(n / 2 - 1) + Vertices(n / 2)) * 0.5;
  TVector3d d = mid - Center();
  const double len = d.Length();
  if (len > 0) d = d * (1 / len);
  return Center() + d * Radius();
}

TVector3d T3DArcEdge::GArcCenter() const {
  return Owner() ? Owner()->ObjectToGlobal(ArcCenter()) : ArcCenter();
}

// ---------------------------------------------------------------------------
// T3DGridEdge

std::unique_ptr<T3DEdge> T3DGridEdge::CreateNew(TObject3D* owner) const {
  return std::make_unique<T3DGridEdge>(owner);
}

void T3DGridEdge::Assign(const T3DEdge& src) {
  T3DEdge::Assign(src);
  if (const auto* grid = dynamic_cast<const T3DGridEdge*>(&src)) {
    FPos = grid->FPos;
    FDir1 = grid->FDir1;
    FDir2 = grid->FDir2;
    FCount1 = grid->FCount1;
    FCount2 = grid->FCount2;
    FStep1 = grid->FStep1;
    FStep2 = grid->FStep2;
    FTwoSided = grid->FTwoSided;
  }
}

void T3DGridEdge::Transform(const TMatrix4& matrix) {
  T3DEdge::Transform(matrix);
  FPos = VectorTransform(FPos, matrix);
  FDir1 = VectorTransformDir(FDir1, matrix);
  FDir2 = VectorTransformDir(FDir2, matrix);
}

void T3DGridEdge::DrawLines(TRenderer* rd) const {
  // A one-sided grid is hidden when its global normal points along the view direction. Seen
  // exactly edge-on it is still drawn, and without an owner the test is skipped.
  if (!FTwoSided && Owner()) {
    const TVector3d normal = Owner()->NObjectToGlobal(Normal());
    if (normal * rd->ViewDir() > GeomEpsilon) return;
  }
  TVectorList pairs;
  const TVector3d side1 = FDir1 * (FStep1 * FCount1);
  const TVector3d side2 = FDir2 * (FStep2 * FCount2);
  for (int32_t i = 0; i < FCount1; ++i) {
    const TVector3d p = FPos + FDir1 * (i * FStep1);
    pairs.Add(p);
    pairs.Add(p + side2);
  }
  for (int32_t j = 0; j < FCount2; ++j) {
    const TVector3d p = FPos + FDir2 * (j * FStep2);
    pairs.Add(p);
    pairs.Add(p + side1);
  }
  DrawPairs(rd, pairs);
}

// ---------------------------------------------------------------------------
// T3DEdgeList

bool T3DEdgeList::TEdgePointsEnumerator::MoveNext() {
  // The point index runs within one edge and restarts at -1 for the next, so edges without
  // vertices are passed over. Current may be called only after this has returned true.
  while (FEdgeIndex < FEdgeList->Count()) {
    if (++FPointIndex < FEdgeList->Edges(FEdgeIndex)->Count()) return true;
    ++FEdgeIndex;
    FPointIndex = -1;
  }
  return false;
}

TVector3d T3DEdgeList::TEdgePointsEnumerator::Current() const {
  return FEdgeList->Edges(FEdgeIndex)->Vertices(FPointIndex);
}

T3DEdgeList::~T3DEdgeList() = default;

T3DEdge* T3DEdgeList::Edges(int32_t index) const {
  if (index < 0 || index >= Count()) RaiseIndex(index);
  return FEdges[static_cast<size_t>(index)].get();
}

// The edge must not be null, as its owner is set before it is stored. The returned pointer remains
// owned by the list and stays valid while the list grows, because only the smart pointers are
// moved, not the edges.
T3DEdge* T3DEdgeList::Add(std::unique_ptr<T3DEdge> edge) {
  edge->FOwner = FOwner;
  FEdges.push_back(std::move(edge));
  return FEdges.back().get();
}

T3DEdge* T3DEdgeList::Insert(int32_t index, std::unique_ptr<T3DEdge> edge) {
  // An index equal to Count is allowed and appends.
  if (index < 0 || index > Count()) RaiseIndex(index);
  edge->FOwner = FOwner;
  return FEdges.insert(FEdges.begin() + index, std::move(edge))->get();
}

T3DEdge* T3DEdgeList::AddPoint(const TVector3d& pos) {
  T3DEdge* edge = Add(std::make_unique<T3DEdge>());
  edge->SetEdgeType(T3DEdge::e3tPoint);
  edge->AddVertex(pos);
  return edge;
}

T3DEdge* T3DEdgeList::AddLine(const TVector3d& p1, const TVector3d& p2) {
  T3DEdge* edge = Add(std::make_unique<T3DEdge>());
  edge->AddVertex(p1);
  edge->AddVertex(p2);
  return edge;
}

T3DCircleEdge* T3DEdgeList::AddCircle() {
  return static_cast<T3DCircleEdge*>(Add(std::make_unique<T3DCircleEdge>()));
}

T3DArcEdge* T3DEdgeList::AddArc() {
  return static_cast<T3DArcEdge*>(Add(std::make_unique<T3DArcEdge>()));
}

T3DEdge* T3DEdgeList::AddSpline() {
  T3DEdge* edge = Add(std::make_unique<T3DEdge>());
  edge->SetEdgeType(T3DEdge::e3tSpline);
  return edge;
}

// The lengths of dir1 and dir2 give the extent of the grid, and the directions are then stored as
// unit vectors. A side of length 10 with step 3 gets 3 lines, at offsets 0, 3 and 6. The vertex at
// pos is the grid's only one.
T3DGridEdge* T3DEdgeList::AddGrid(const TVector3d& pos, const TVector3d& dir1, const TVector3d& dir2, double step1,
                                  double step2) {
  auto* grid = static_cast<T3DGridEdge*>(Add(std::make_unique<T3DGridEdge>()));
  grid->AddVertex(pos);
  grid->SetPos(pos);
  const double len1 = dir1.Length(), len2 = dir2.Length();
  grid->SetDir1(len1 > 0 ? dir1 * (1 / len1) : dir1);
  grid->SetDir2(len2 > 0 ? dir2 * (1 / len2) : dir2);
  grid->SetStep1(step1);
  grid->SetStep2(step2);
  // A count that is not a number or beyond the integers gives no lines.
  const auto count = [](double len, double step) {
    // A zero step makes the quotient infinite or not a number. Both fail the range test below,
    // which has to come before the cast because converting such a value to an integer is
    // undefined.
    const double c = std::trunc(len / step);
    return c >= 0 && c <= INT32_MAX ? static_cast<int32_t>(c) : 0;
  };
  grid->SetCount1(count(len1, step1));
  grid->SetCount2(count(len2, step2));
  return grid;
}

void T3DEdgeList::Delete(int32_t index) {
  // Called only for its range check, which raises EListError before erase could receive an invalid
  // position.
  Edges(index);
  FEdges.erase(FEdges.begin() + index);
}

void T3DEdgeList::Clear() {
  FEdges.clear();
}

// Compares addresses, so an equal copy of an edge is not found.
int32_t T3DEdgeList::IndexOf(const T3DEdge* edge) const {
  for (size_t i = 0; i < FEdges.size(); ++i)
    if (FEdges[i].get() == edge) return static_cast<int32_t>(i);
  return -1;
}

// Stops at the first edge from the end that is not dynamic. In the order static, dynamic, static,
// dynamic only the last one goes, so dynamic edges must be added after all the lasting ones.
void T3DEdgeList::ClearDynamicEdges() {
  while (!FEdges.empty() && FEdges.back()->DynamicEdge())
    FEdges.pop_back();
}

void T3DEdgeList::DrawLines(TRenderer* rd) const {
  for (const auto& edge : FEdges)
    edge->DrawLines(rd);
}

void T3DEdgeList::DrawDynamicLines(TRenderer* rd) const {
  for (auto it = FEdges.rbegin(); it != FEdges.rend() && (*it)->DynamicEdge(); ++it)
    (*it)->DrawLines(rd);
}

// Both the edges and their order are reversed so that a connected chain stays connected: a-b, b-c
// becomes c-b, b-a.
void T3DEdgeList::InvertDirection() {
  for (const auto& edge : FEdges)
    edge->InvertDirection();
  std::reverse(FEdges.begin(), FEdges.end());
}

// Replaces a polyline by an arc when its points lie on one circle. The circle is laid through the
// first, middle and last vertices, and the inner vertices must then match its radius within the
// epsilon. On failure the list is unchanged.
bool T3DEdgeList::TransformToArc(int32_t index) {
  const T3DEdge* edge = Edges(index);
  const int32_t n = edge->Count();
  if (n <= 2) return false;
  TVector3d normal, center;
  if (!CircleBy3Points(edge->First(), edge->Vertices(n / 2), edge->Last(), normal, center)) return false;
  const double radius = (edge->First() - center).Length();
  for (int32_t i = 1; i < n - 1; ++i)
    if (std::fabs((edge->Vertices(i) - center).Length() - radius) >= GeomEpsilon) return false;
  auto arc = std::make_unique<T3DArcEdge>(FOwner);
  arc->SetCenter(center);
  arc->SetNormal(normal);
  arc->SetRadius(radius);
  arc->VertList().AddList(edge->VertList());
  arc->SetDynamicEdge(edge->DynamicEdge());
  // This destroys the former edge, so pointers to it held elsewhere, and the local one above, are
  // invalid from here on. Everything needed was copied before, and the owner was given to the
  // constructor because Add is not used.
  FEdges[static_cast<size_t>(index)] = std::move(arc);
  return true;
}

// Cuts edges into pieces no longer than maxLength plus the tolerance. A line of length 10 with
// maxLength 4 becomes 4, 4 and 2: the first piece is inserted at i, the rest moves to i + 1, and
// the next turn of the outer loop cuts it again.
void T3DEdgeList::SubdivideEdges(double maxLength) {
  // A length that is not positive could never shorten the pieces.
  if (!(maxLength > 0)) return;
  for (int32_t i = 0; i < Count(); ++i) {
    T3DEdge* edge = Edges(i);
    double acc = 0;
    for (int32_t j = 1; j < edge->Count(); ++j) {
      const TVector3d a = edge->Vertices(j - 1), b = edge->Vertices(j);
      const double seg = (b - a).Length();
      if (acc + seg > maxLength + LengthTolerance) {
        TVector3d split = PointAlong(a, b, seg, maxLength - acc);
        // The split point lies on a chord, slightly inside the arc, so it is moved out along the
        // radius to keep both parts on the circle.
        if (edge->EdgeType() == T3DEdge::e3tArc) {
          const auto* arc = static_cast<const T3DArcEdge*>(edge);
          const TVector3d r = split - arc->Center();
          const double len = r.Length();
          if (len > 0) split = arc->Center() + r * (arc->Radius() / len);
        }
        // The clone keeps the class, the circle data and the dynamic flag, and Insert gives it the
        // owner. It ends at the split point, taking vertices 0 to j with the last one replaced.
        std::unique_ptr<T3DEdge> piece = edge->Clone(nullptr);
        piece->SetCount(j + 1);
        piece->SetVertices(j, split);
        Insert(i, std::move(piece));
        // The remainder keeps the points from the split segment on.
        TVectorList& v = edge->VertList();
        for (int32_t k = 0; k < j - 1; ++k)
          v.Delete(0);
        // After j - 1 deletions the start of the split segment is at index 0. It becomes the split
        // point, so the remainder begins exactly where the inserted piece ends.
        v[0] = split;
        break;
      }
      acc += seg;
    }
  }
}

// Projects the edges onto the XY plane by dropping z. Circles and arcs stay exact only when their
// plane is nearly parallel to it, which for a unit normal means a tilt below about 2.6 degrees.
// Otherwise they are passed on as line segments between their vertices.
void T3DEdgeList::ConvertToContour(T2DElemList& dest) const {
  const auto xy = [](const TVector3d& v) { return T2DPoint{v.x, v.y}; };
  for (const auto& edge : FEdges) {
    if (edge->EdgeType() == T3DEdge::e3tArc || edge->EdgeType() == T3DEdge::e3tCircle) {
      const auto* circle = static_cast<const T3DCircleEdge*>(edge.get());
      if (std::fabs(circle->Normal() * ZAxis) > ParallelToZ) {
        if (edge->EdgeType() == T3DEdge::e3tCircle) {
          dest.AddCircle(xy(circle->Center()), circle->Radius());
          continue;
        }
        if (edge->Count() > 0) {
          // From the first point through the middle of the arc to the last.
          const auto* arc = static_cast<const T3DArcEdge*>(edge.get());
          dest.AddArc3(xy(arc->First()), xy(arc->ArcCenter()), xy(arc->Last()));
          continue;
        }
      }
    }
    for (int32_t i = 1; i < edge->Count(); ++i) {
      const T2DPoint p1 = xy(edge->Vertices(i - 1)), p2 = xy(edge->Vertices(i));
      // Segments parallel to Z shrink to a point in the projection, for example from (1, 2, 0) to
      // (1, 2, 5), and are left out.
      if (std::fabs(p1.x - p2.x) < GeomEpsilon && std::fabs(p1.y - p2.y) < GeomEpsilon) continue;
      dest.AddLine(p1, p2);
    }
  }
}

// Appends one edge from stored values. Missing points count as the origin, so a line with one
// point ends there. The radius is not stored but measured from the centre to the first point:
// centre (1, 0, 0) and point (4, 4, 0) give 5. An unknown type adds nothing and returns nil, which
// the loaders ignore.
T3DEdge* T3DEdgeList::AddLoaded(int32_t type, const TVector3d& center, const TVector3d& normal,
                                const TVectorList& points) {
  const auto point = [&points](int32_t i) { return i < points.Count() ? points[i] : ZeroVector; };
  switch (type) {
  case T3DEdge::e3tPoint: return AddPoint(point(0));
  case T3DEdge::e3tLine:
  case T3DEdge::e3tSpline: {
    T3DEdge* edge = type == T3DEdge::e3tLine ? AddLine(point(0), point(1)) : AddSpline();
    for (int32_t i = type == T3DEdge::e3tLine ? 2 : 0; i < points.Count(); ++i)
      edge->AddVertex(points[i]);
    return edge;
  }
  case T3DEdge::e3tArc:
  case T3DEdge::e3tCircle: {
    T3DCircleEdge* edge = type == T3DEdge::e3tArc ? AddArc() : AddCircle();
    edge->SetCenter(center);
    edge->SetNormal(normal);
    edge->VertList().AddList(points);
    if (points.Count() > 0) edge->SetRadius((points[0] - center).Length());
    return edge;
  }
  default: return nullptr;
  }
}

// Neither the radius nor the dynamic flag is written. Centre and normal are stored for circles and
// arcs only.
void T3DEdgeList::SaveTo(TXBSNode* node) const {
  for (const auto& edge : FEdges) {
    TXBSNode* e = node->NodeNew("Edge");
    e->WriteInteger("Type", edge->EdgeType());
    if (IsCircleType(edge->EdgeType())) {
      const auto* circle = static_cast<const T3DCircleEdge*>(edge.get());
      WriteXBSVector(e->NodeNew("Center"), circle->Center());
      WriteXBSVector(e->NodeNew("Normal"), circle->Normal());
    }
    TXBSNode* points = e->NodeNew("Points");
    for (int32_t i = 0; i < edge->Count(); ++i)
      WriteXBSVector(points->NodeNew("P"), edge->Vertices(i));
  }
}

// Appends to the edges already present, unlike LoadFromStream, which clears the list first. Nodes
// that are absent, such as the centre of a line, are read as zero vectors.
void T3DEdgeList::LoadFrom(const TXBSNode* node) {
  if (!node) return;
  for (int32_t i = 0; i < node->Count(); ++i) {
    const TXBSNode* e = node->Nodes(i);
    TVectorList points;
    if (const TXBSNode* p = e->FindNode("Points"))
      for (int32_t k = 0; k < p->Count(); ++k)
        points.Add(ReadXBSVector(p->Nodes(k)));
    AddLoaded(e->ReadInteger("Type", 0), ReadXBSVector(e->FindNode("Center")), ReadXBSVector(e->FindNode("Normal")),
              points);
  }
}

void T3DEdgeList::SaveToXml(TXmlNode node) const {
  for (const auto& edge : FEdges) {
    TXmlNode e = node.NodeNew("Edge");
    e.WriteInteger("Type", edge->EdgeType(), 0);
    if (IsCircleType(edge->EdgeType())) {
      const auto* circle = static_cast<const T3DCircleEdge*>(edge.get());
      WriteXmlVector(e.NodeNew("Center"), circle->Center());
      WriteXmlVector(e.NodeNew("Normal"), circle->Normal());
    }
    TXmlNode points = e.NodeNew("Points");
    for (int32_t i = 0; i < edge->Count(); ++i)
      WriteXmlVector(points.NodeNew("P"), edge->Vertices(i));
  }
}

void T3DEdgeList::LoadFromXml(TXmlNode node) {
  if (!node) return;
  for (TXmlNode e : node.Children()) {
    TVectorList points;
    if (TXmlNode p = e.NodeByName("Points"))
      for (TXmlNode v : p.Children())
        points.Add(ReadXmlVector(v));
    AddLoaded(e.ReadInteger("Type", 0), ReadXmlVector(e.NodeByName("Center")), ReadXmlVector(e.NodeByName("Normal")),
              points);
  }
}

// The order of the fields is the binary format and must match LoadFromStream. Vertices are written
// as raw memory, so changing the layout of TVector3d changes the format as well.
void T3DEdgeList::SaveToStream(TStream& stream) const {
  stream.WriteInt32(Count());
  for (const auto& edge : FEdges) {
    stream.WriteInt32(edge->EdgeType());
    if (IsCircleType(edge->EdgeType())) {
      const auto* circle = static_cast<const T3DCircleEdge*>(edge.get());
      stream.WriteValue(circle->Center());
      stream.WriteValue(circle->Normal());
    }
    stream.WriteInt32(edge->Count());
    if (edge->Count() > 0) stream.WriteBuffer(edge->VertList().Data(), int64_t(edge->Count()) * sizeof(TVector3d));
  }
}

void T3DEdgeList::LoadFromStream(TStream& stream) {
  Clear();
  const int32_t count = stream.ReadInt32();
  // Both counts come from the stream, so each is checked against the size of its records before it
  // is used for looping or allocating.
  stream.CheckCount(count, MinEdgeRecordSize);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t type = stream.ReadInt32();
    TVector3d center, normal;
    if (IsCircleType(type)) {
      center = stream.ReadValue<TVector3d>();
      normal = stream.ReadValue<TVector3d>();
    }
    const int32_t n = stream.ReadInt32();
    stream.CheckCount(n, sizeof(TVector3d));
    TVectorList points;
    points.SetCount(n);
    if (n > 0) stream.ReadBuffer(points.Data(), int64_t(n) * sizeof(TVector3d));
    // The points were read before the type is judged, so an edge of unknown type is dropped while
    // the stream still stands at the next record.
    AddLoaded(type, center, normal, points);
  }
}

void T3DEdgeList::PrintToFile(const std::string& fileName) const {
  TNativeXml doc("Edges");
  doc.SetXmlFormat(TXmlFormat::xfReadable);
  SaveToXml(doc.Root());
  doc.SaveToFile(fileName);
}

} // namespace orv
