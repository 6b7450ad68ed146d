#include "kernel/Kernel3D.Mesh.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "formats/StreamWrapper.h"
#include "kernel/Kernel3D.h"

namespace orv {

namespace {
// Bytes of the smallest list of the binary triangle data: an empty name, the
// matrix, the flag and the triangle count.
constexpr int64_t MinListRecordSize = 4 + 128 + 1 + 4;
} // namespace

const TObject3DClass TTriMesh::ClassInfo{"TTriMesh", &TObject3D::ClassInfo, &TObject3DClass::New<TTriMesh>};
const TObject3DClass TSolidBody::ClassInfo{"TSolidBody", &TTriMesh::ClassInfo, &TObject3DClass::New<TSolidBody>};

// ---------------------------------------------------------------------------
// TTriMesh

TTriMesh::TTriMesh(const TObject3DInit& init) : TObject3D(init) {
  FObjFlags.Include(o3fMesh);
}

TTriMesh::~TTriMesh() {
  ClearTriLists();
}

void TTriMesh::DoDraw(TRenderer* rd) {
  rd->DrawMesh(this);
}

void TTriMesh::CalcTextureMatrices() {
  TObject3D::CalcTextureMatrices();
  for (const auto& list : FTriLists)
    list->UpdateTextureMatrix();
}

bool TTriMesh::CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  min = {FarDistance, FarDistance, FarDistance};
  max = {-FarDistance, -FarDistance, -FarDistance};
  bool any = false;
  for (const auto& list : FTriLists) {
    TVector3d lmin, lmax;
    if (!list->CalculateGabarits(lmin, lmax, mt)) continue;
    any = true;
    for (int i = 0; i < 3; ++i) {
      min[i] = std::min(min[i], lmin[i]);
      max[i] = std::max(max[i], lmax[i]);
    }
  }
  if (any) return true;
  min = {-1, -1, -1};
  max = {1, 1, 1};
  return false;
}

bool TTriMesh::IsMaterialUse(const TMaterial* mt) const {
  for (const auto& list : FTriLists)
    if (list->Material() == mt || (!list->Material() && mt == FMaterial)) return true;
  return false;
}

double TTriMesh::MaterialSurfaceArea(const TMaterial* mt) const {
  double area = 0;
  for (const auto& list : FTriLists)
    if (list->Material() && list->Material() == mt) area += list->SurfaceArea();
  return area;
}

void TTriMesh::RayIntersect(TRayInfo* ray) {
  ray->Push(this);
  struct TPop {
    TRayInfo* Ray;
    ~TPop() { Ray->Pop(); }
  } pop{ray};
  if (!ray->CanIntersect(this)) return;
  for (const auto& list : FTriLists)
    for (int32_t i = 0; i < list->Count(); ++i)
      ray->Intersect(list->Triangles(i));
}

TTriangleList* TTriMesh::AddTriList(std::unique_ptr<TTriangleList> list) {
  if (!list) return nullptr;
  if (list->FOwner) {
    // Still owned by its mesh: handing it over a second time must not free it.
    list.release();
    throw EInvalidOperation("The triangle list already belongs to a mesh");
  }
  list->FOwner = this;
  FTriLists.push_back(std::move(list));
  return FTriLists.back().get();
}

std::unique_ptr<TTriangleList> TTriMesh::ExtractTriList(TTriangleList* list) {
  for (auto it = FTriLists.begin(); it != FTriLists.end(); ++it)
    if (it->get() == list) {
      std::unique_ptr<TTriangleList> taken = std::move(*it);
      FTriLists.erase(it);
      taken->FOwner = nullptr;
      return taken;
    }
  return nullptr;
}

T3DTriangle* TTriMesh::AddTriangle() {
  if (FTriLists.empty()) TTriangleList::Create(this, FMaterial);
  return FTriLists.back()->Add();
}

void TTriMesh::AssignTriangles(const TTriMesh* src, bool transform) {
  if (!src) return;
  const TMatrix4 global = src->GlobalMatrix();
  const size_t n = src->FTriLists.size(); // src may be this mesh
  for (size_t i = 0; i < n; ++i) {
    const TTriangleList& source = *src->FTriLists[i];
    TTriangleList* copy = TTriangleList::Create(this, source.Material());
    copy->Assign(source);
    if (transform) copy->Transform(global, true);
  }
}

namespace {

// A point on the grid of the kernel's tolerance.
struct TGridPoint {
  int64_t X, Y, Z;
  bool operator==(const TGridPoint&) const = default;
};

// std::llround (halves away from zero), without the library call for the
// values a model holds.
int64_t RoundToGrid(double x) {
  if (!(std::fabs(x) < 4.0e18)) return std::llround(x);
  double t = std::trunc(x);
  if (std::fabs(x - t) >= 0.5) t += std::copysign(1.0, x); // x - t is exact
  return static_cast<int64_t>(t);
}

TGridPoint GridPoint(const TVector3d& v) {
  return {RoundToGrid(v.x / GeomEpsilon), RoundToGrid(v.y / GeomEpsilon), RoundToGrid(v.z / GeomEpsilon)};
}

// Asks for the cache line at p. The compiler drops some plain prefetch
// builtins in loops; the instruction itself stays.
void Prefetch(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
  __builtin_prefetch(p);
#endif
}

// Numbers for the grid points of a mesh: the same point, the same number.
class TGridPointNumbers {
public:
  explicit TGridPointNumbers(size_t expected) {
    size_t capacity = 1024;
    while (capacity < expected * 2)
      capacity *= 2;
    FSlots.assign(capacity, kFree);
    FPoints.reserve(expected);
  }

  uint32_t Number(const TGridPoint& p) {
    // Neighbouring triangles share corners (a two-sided face all three):
    // the points met last are looked at first.
    for (const TRecent& r : FRecent)
      if (r.Point == p && r.N != kFree) return r.N;
    const uint32_t n = Find(p);
    FRecent[FNextRecent] = {p, n};
    FNextRecent = (FNextRecent + 1) % std::size(FRecent);
    return n;
  }
  size_t Count() const { return FPoints.size(); }
  // Asks for the memory a look-up of p reads first (its first slot), then,
  // with that slot at hand, for the point it names: a hint, nothing else.
  void PrefetchSlot(const TGridPoint& p) const { Prefetch(FSlots.data() + (Hash(p) & (FSlots.size() - 1))); }
  void PrefetchPoint(const TGridPoint& p) const {
    const uint32_t n = FSlots[Hash(p) & (FSlots.size() - 1)];
    if (n < FPoints.size()) Prefetch(FPoints.data() + n);
  }

private:
  static constexpr uint32_t kFree = UINT32_MAX;
  struct TRecent {
    TGridPoint Point{};
    uint32_t N = kFree;
  };
  uint32_t Find(const TGridPoint& p) {
    size_t mask = FSlots.size() - 1;
    for (size_t i = Hash(p) & mask;; i = (i + 1) & mask) {
      const uint32_t n = FSlots[i];
      if (n == kFree) {
        FSlots[i] = static_cast<uint32_t>(FPoints.size());
        FPoints.push_back(p);
        if (FPoints.size() * 2 > FSlots.size()) Grow();
        return static_cast<uint32_t>(FPoints.size() - 1);
      }
      if (FPoints[n] == p) return n;
    }
  }
  static size_t Hash(const TGridPoint& p) {
    uint64_t h = static_cast<uint64_t>(p.X) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(p.Y) * 0xC2B2AE3D27D4EB4Full + (h >> 29);
    h ^= static_cast<uint64_t>(p.Z) * 0x165667B19E3779F9ull + (h >> 32);
    return static_cast<size_t>(h ^ (h >> 31));
  }
  void Grow() {
    std::vector<uint32_t> slots(FSlots.size() * 2, kFree);
    const size_t mask = slots.size() - 1;
    for (uint32_t n = 0; n < FPoints.size(); ++n) {
      size_t i = Hash(FPoints[n]) & mask;
      while (slots[i] != kFree)
        i = (i + 1) & mask;
      slots[i] = n;
    }
    FSlots = std::move(slots);
  }
  std::vector<uint32_t> FSlots;
  std::vector<TGridPoint> FPoints;
  TRecent FRecent[8];
  size_t FNextRecent = 0;
};

// One side of one triangle.
struct TSideRef {
  T3DTriangle* Tri;
  int32_t Side; // 0: 1-2, 1: 2-3, 2: 3-1
  const TMaterial* Material;
  const uint32_t* Corners; // the grid point numbers of the triangle's corners
  uint32_t Shape;          // the same number for triangles with the same corners
  TVector3d Normal;        // of the triangle's plane, when HasNormal
  bool HasNormal;
  bool Flat;
};

const TVector3d& Corner(const T3DTriangle& t, int32_t i) {
  return i == 0 ? t.Vertex1 : (i == 1 ? t.Vertex2 : t.Vertex3);
}
const TVector3d& CornerNormal(const T3DTriangle& t, int32_t i) {
  return i == 0 ? t.Normal1 : (i == 1 ? t.Normal2 : t.Normal3);
}
bool& SideFlag(T3DTriangle& t, int32_t side) {
  return side == 0 ? t.Edge12 : (side == 1 ? t.Edge23 : t.Edge31);
}

// The unit normal of the triangle's plane; false for a sliver.
bool PlaneNormal(const T3DTriangle& t, TVector3d& n) {
  n = VectorCrossProduct(t.Vertex2 - t.Vertex1, t.Vertex3 - t.Vertex1);
  const double len = n.Length();
  if (len <= NearZeroEpsilon) return false;
  n = n * (1 / len);
  return true;
}

// Every corner of other lies in the plane of t.
bool InPlaneOf(const T3DTriangle& t, const TVector3d& n, const T3DTriangle& other) {
  for (int32_t i = 0; i < 3; ++i)
    if (std::fabs(VectorDotProduct(Corner(other, i) - t.Vertex1, n)) >= GeomEpsilon) return false;
  return true;
}

bool SameNormal(const TVector3d& a, const TVector3d& b) {
  // (a - b).Length() < GeomEpsilon; the root is taken only where the
  // square alone cannot tell (the root is rounded correctly and grows with
  // the square, so these bounds decide as it does).
  const TVector3d d = a - b;
  const double square = d.x * d.x + d.y * d.y + d.z * d.z;
  if (square < 0.999 * GeomEpsilon * GeomEpsilon) return true;
  if (!(square <= 1.001 * GeomEpsilon * GeomEpsilon)) return false;
  return std::sqrt(square) < GeomEpsilon;
}

// The vertex normals of both triangles agree at both ends of the side.
bool OneSmoothingGroup(const TSideRef& a, const TSideRef& b) {
  for (int32_t k = 0; k < 2; ++k) {
    const int32_t ca = (a.Side + k) % 3;
    int32_t cb = b.Side;
    if (b.Corners[cb] != a.Corners[ca]) cb = (b.Side + 1) % 3;
    if (!SameNormal(CornerNormal(*a.Tri, ca), CornerNormal(*b.Tri, cb))) return false;
  }
  return true;
}

// The mirrored copy of a triangle that a two-sided face puts after it:
// corners 1 and 2 exchanged, the same values.
bool MirroredCopy(const T3DTriangle& first, const T3DTriangle& t) {
  return t.Vertex1 == first.Vertex2 && t.Vertex2 == first.Vertex1 && t.Vertex3 == first.Vertex3;
}

// Clears the flags of the sides of one group (the sides with the same two
// end points) that lie between two flat triangles; returns how many.
int32_t ClearFlatSides(TSideRef* refs, size_t count) {
  for (size_t i = 0; i < count; ++i)
    refs[i].HasNormal = PlaneNormal(*refs[i].Tri, refs[i].Normal);
  // Decided for every side before any flag changes.
  for (size_t i = 0; i < count; ++i) {
    TSideRef& a = refs[i];
    a.Flat = false;
    if (!SideFlag(*a.Tri, a.Side) || !a.HasNormal) continue;
    const TVector3d& n = a.Normal;
    // Triangles with the same corners (a face and its back) lie in a's
    // plane or not alike: each shape is tried once.
    constexpr size_t kKnown = 8;
    uint32_t knownShape[kKnown];
    bool knownInPlane[kKnown];
    size_t known = 0;
    const auto inPlane = [&](const TSideRef& b) {
      for (size_t k = 0; k < known; ++k)
        if (knownShape[k] == b.Shape) return knownInPlane[k];
      const bool result = InPlaneOf(*a.Tri, n, *b.Tri);
      if (known < kKnown) {
        knownShape[known] = b.Shape;
        knownInPlane[known++] = result;
      }
      return result;
    };
    bool partner = false, feature = false;
    for (size_t j = 0; j < count && !feature; ++j) {
      const TSideRef& b = refs[j];
      if (j == i || b.Tri == a.Tri) continue;
      if (!b.HasNormal || !inPlane(b)) {
        feature = true;
      } else if (VectorDotProduct(n, b.Normal) > 0) {
        if (b.Material == a.Material && OneSmoothingGroup(a, b))
          partner = true;
        else
          feature = true;
      }
      // A coplanar triangle facing the other way is the back of a
      // two-sided face: it neither makes nor breaks the edge.
    }
    a.Flat = partner && !feature;
  }
  int32_t cleared = 0;
  for (size_t i = 0; i < count; ++i)
    if (refs[i].Flat) {
      SideFlag(*refs[i].Tri, refs[i].Side) = false;
      ++cleared;
    }
  return cleared;
}

} // namespace

int32_t TTriMesh::ClearFlatEdgeFlags() {
  // The corners get the numbers of their grid points; a side is the pair
  // of its end points' numbers. The sides are grouped by their smaller
  // number first (a counting sort), then by the larger one.
  size_t triangles = 0;
  for (const auto& list : FTriLists)
    triangles += static_cast<size_t>(list->Count());
  if (triangles == 0) return 0;
  // A triangle that is the mirrored copy of the one before it (the back of
  // a two-sided face) takes that one's numbers. The arrays are filled whole
  // before they are read: no zeroing first.
  const auto corners = std::make_unique_for_overwrite<uint32_t[]>(triangles * 3);
  const auto tris = std::make_unique_for_overwrite<T3DTriangle*[]>(triangles);
  const auto materials = std::make_unique_for_overwrite<const TMaterial*[]>(triangles);
  const auto shapes = std::make_unique_for_overwrite<uint32_t[]>(triangles);
  TGridPointNumbers numbers(triangles / 2 + 16);
  size_t t = 0;
  for (const auto& list : FTriLists) {
    const TMaterial* material = list->Material() ? list->Material() : FMaterial;
    if (!list->FList.empty()) list->Changed();
    // The look-ups miss the cache mostly (the points of the row before):
    // the grid points of the triangles ahead are found early and their
    // memory asked for, the slot first, the point a few triangles later.
    const std::vector<T3DTriangle*>& items = list->FList;
    const size_t n = items.size();
    constexpr size_t kAhead = 64, kPointAhead = 24;
    struct TAhead {
      TGridPoint Points[3];
      bool Mirrored;
    } ahead[kAhead];
    const auto lookAhead = [&](size_t i) {
      TAhead& a = ahead[i % kAhead];
      a.Mirrored = i > 0 && MirroredCopy(*items[i - 1], *items[i]);
      if (a.Mirrored) return;
      for (int32_t k = 0; k < 3; ++k) {
        a.Points[k] = GridPoint(Corner(*items[i], k));
        numbers.PrefetchSlot(a.Points[k]);
      }
    };
    for (size_t i = 0; i < std::min(n, kAhead); ++i)
      lookAhead(i);
    for (size_t i = 0; i < n; ++i) {
      const TAhead here = ahead[i % kAhead];
      if (i + kAhead < n) lookAhead(i + kAhead);
      if (i + kPointAhead < n && !ahead[(i + kPointAhead) % kAhead].Mirrored)
        for (const TGridPoint& p : ahead[(i + kPointAhead) % kAhead].Points)
          numbers.PrefetchPoint(p);
      tris[t] = items[i];
      materials[t] = material;
      uint32_t* c = corners.get() + t * 3;
      if (here.Mirrored) {
        c[0] = c[-2];
        c[1] = c[-3];
        c[2] = c[-1];
        shapes[t] = shapes[t - 1];
      } else {
        for (int32_t k = 0; k < 3; ++k)
          c[k] = numbers.Number(here.Points[k]);
        shapes[t] = static_cast<uint32_t>(t);
      }
      ++t;
    }
  }
  // Sides by their smaller end: the count of each, then their places.
  std::vector<uint32_t> first(numbers.Count() + 1, 0);
  for (size_t s = 0; s < triangles * 3; s += 3)
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t a = corners[s + k], b = corners[s + (k == 2 ? 0 : k + 1)];
      if (a != b) ++first[std::min(a, b) + 1];
    }
  for (size_t p = 1; p < first.size(); ++p)
    first[p] += first[p - 1];
  struct TSide {
    uint32_t Other; // the larger end
    uint32_t Index; // triangle * 3 + side
  };
  const auto sides = std::make_unique_for_overwrite<TSide[]>(first.back());
  {
    std::vector<uint32_t> next(first.begin(), first.end() - 1);
    for (size_t s = 0; s < triangles * 3; s += 3)
      for (size_t k = 0; k < 3; ++k) {
        const uint32_t a = corners[s + k], b = corners[s + (k == 2 ? 0 : k + 1)];
        if (a != b) sides[next[std::min(a, b)]++] = {std::max(a, b), static_cast<uint32_t>(s + k)};
      }
  }
  int32_t cleared = 0;
  std::vector<TSideRef> group;
  for (size_t p = 0; p + 1 < first.size(); ++p) {
    TSide* begin = sides.get() + first[p];
    TSide* end = sides.get() + first[p + 1];
    if (end - begin < 2) continue;
    std::sort(begin, end, [](const TSide& x, const TSide& y) {
      return x.Other != y.Other ? x.Other < y.Other : x.Index < y.Index;
    });
    for (TSide* g = begin; g < end;) {
      TSide* h = g + 1;
      while (h < end && h->Other == g->Other)
        ++h;
      if (h - g >= 2) {
        group.clear();
        for (TSide* s = g; s < h; ++s) {
          const size_t tri = s->Index / 3;
          group.push_back({tris[tri],
                           static_cast<int32_t>(s->Index % 3),
                           materials[tri],
                           corners.get() + tri * 3,
                           shapes[tri],
                           {},
                           false,
                           false});
        }
        cleared += ClearFlatSides(group.data(), group.size());
      }
      g = h;
    }
  }
  return cleared;
}

void TTriMesh::ClearTriLists() {
  for (auto& list : FTriLists) {
    list->FOwner = nullptr;
    list.reset();
  }
  FTriLists.clear();
  ClearBindings();
}

void TTriMesh::TakeBuiltMesh(TTriMesh& src) {
  if (&src == this) return;
  TMaterialList* materials = DS() != src.DS() && DS() ? DS()->MtList() : nullptr;
  for (auto& list : src.FTriLists) {
    list->FOwner = this;
    if (materials && list->Material()) list->SetMaterial(materials->AddMaterial(list->Material()->MaterialName()));
    FTriLists.push_back(std::move(list));
  }
  src.FTriLists.clear();
  if (const T3DEdgeList* edges = src.EdgeList())
    for (int32_t i = 0; i < edges->Count(); ++i)
      Edges()->Add(edges->Edges(i)->Clone(this));
  src.ClearBindings();
}

TTriangleList* TTriMesh::GetTriList(int32_t index) const {
  if (index < 0 || index >= TriListsCount()) throw EListError(Format("List index out of bounds (%d)", index));
  return FTriLists[static_cast<size_t>(index)].get();
}

int32_t TTriMesh::IndexOfTriList(const TTriangleList* list) const {
  for (size_t i = 0; i < FTriLists.size(); ++i)
    if (FTriLists[i].get() == list) return static_cast<int32_t>(i);
  return -1;
}

int32_t TTriMesh::TriCount() const {
  int32_t count = 0;
  for (const auto& list : FTriLists)
    count += list->Count();
  return count;
}

void TTriMesh::Transform(const TMatrix4& matrix, bool normals) {
  for (const auto& list : FTriLists)
    list->Transform(matrix, normals);
}

std::string TTriMesh::MaterialName() const {
  return FMaterial ? FMaterial->MaterialName() : std::string();
}

void TTriMesh::SetMaterialName(const std::string& value) {
  FMaterial = DS() ? DS()->MtList()->AddMaterial(value) : nullptr;
}

void TTriMesh::SaveTriData(TStream& stream) const {
  stream.WriteInt32(TriListsCount());
  for (const auto& list : FTriLists)
    list->SaveToStream(stream);
}

void TTriMesh::LoadTriData(TStream& stream) {
  ClearTriLists();
  const int32_t count = stream.ReadInt32();
  stream.CheckCount(count, MinListRecordSize);
  for (int32_t i = 0; i < count; ++i)
    TTriangleList::Create(this, static_cast<TMaterial*>(nullptr))->LoadFromStream(stream);
  // Stored meshes of older writers flag every side.
  ClearFlatEdgeFlags();
}

void TTriMesh::SaveTriData(TExStream& stream) const {
  stream.WriteInteger(TriListsCount());
  for (const auto& list : FTriLists)
    list->SaveTo(stream);
}

void TTriMesh::LoadTriData(TExStream& stream) {
  ClearTriLists();
  const int32_t count = stream.ReadInteger();
  for (int32_t i = 0; i < count; ++i)
    TTriangleList::Create(this, static_cast<TMaterial*>(nullptr))->LoadFrom(stream);
  ClearFlatEdgeFlags();
}

// ---------------------------------------------------------------------------
// TSolidBody

void TSolidBody::SaveToXml(TXmlNode node) const {
  TTriMesh::SaveToXml(node);
  node.WriteString("Mat", MaterialName(), "");
  if (FMaterialWidth > MinMaterialWidth) node.WriteFloat("MtWidth", FMaterialWidth, 0);
}

void TSolidBody::LoadFromXml(TXmlNode node) {
  TTriMesh::LoadFromXml(node);
  SetMaterialName(node.ReadString("Mat", ""));
  FMaterialWidth = node.ReadFloat("MtWidth", 0);
}

void TSolidBody::SaveToXBS(TXBSNode* node) const {
  TTriMesh::SaveToXBS(node);
  node->WriteString("Mat", MaterialName());
  if (FMaterialWidth > MinMaterialWidth) node->WriteFloat("MtWidth", FMaterialWidth);
}

void TSolidBody::LoadFromXBS(TXBSNode* node) {
  TTriMesh::LoadFromXBS(node);
  SetMaterialName(node->ReadString("Mat"));
  FMaterialWidth = node->ReadFloat("MtWidth", 0);
}

} // namespace orv
