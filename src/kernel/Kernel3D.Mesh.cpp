#include "kernel/Kernel3D.Mesh.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "formats/StreamWrapper.h"
#include "kernel/Kernel3D.h"
#include "platform/LargeBlocks.h"
#include "platform/ParallelWork.h"
#include "platform/Prefetch.h"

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

void TTriMesh::PrefetchForDraw() const {
  constexpr size_t Lists = 8;
  const size_t count = std::min(FTriLists.size(), Lists);
  for (size_t i = 0; i < count; ++i)
    PrefetchBytes(FTriLists[i].get(), sizeof(TTriangleList));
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

size_t GridHash(const TGridPoint& p) {
  uint64_t h = static_cast<uint64_t>(p.X) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint64_t>(p.Y) * 0xC2B2AE3D27D4EB4Full + (h >> 29);
  h ^= static_cast<uint64_t>(p.Z) * 0x165667B19E3779F9ull + (h >> 32);
  return static_cast<size_t>(h ^ (h >> 31));
}

// The part (0 .. parts - 1) a point falls to when the points are shared
// out: by the top bits of the hash, which the tables do not use.
size_t GridPointPart(const TGridPoint& p, size_t parts) {
  return static_cast<size_t>(((static_cast<uint64_t>(GridHash(p)) >> 40) * parts) >> 24);
}

// Numbers for the grid points of a mesh: the same point, the same number,
// in the order the points are first met. Each point keeps the corner it was
// first met at.
class TGridPointNumbers {
public:
  explicit TGridPointNumbers(size_t expected) {
    size_t capacity = 1024;
    while (capacity < expected * 2)
      capacity *= 2;
    FSlots.assign(capacity, kFree);
    FPoints.reserve(expected);
    FFirsts.reserve(expected);
  }

  uint32_t Number(const TGridPoint& p, uint32_t corner) {
    // Neighbouring triangles share corners (a two-sided face all three):
    // the points met last are looked at first.
    for (const TRecent& r : FRecent)
      if (r.Point == p && r.N != kFree) return r.N;
    const uint32_t n = Find(p, corner);
    FRecent[FNextRecent] = {p, n};
    FNextRecent = (FNextRecent + 1) % std::size(FRecent);
    return n;
  }
  size_t Count() const { return FPoints.size(); }
  // The first corner of every point, by number; the numbers keep none.
  std::vector<uint32_t> TakeFirsts() { return std::move(FFirsts); }
  // Asks for the memory a look-up of p reads first (its first slot), then,
  // with that slot at hand, for the point it names: a hint, nothing else.
  void PrefetchSlot(const TGridPoint& p) const { PrefetchLine(FSlots.data() + (Hash(p) & (FSlots.size() - 1))); }
  void PrefetchPoint(const TGridPoint& p) const {
    const uint32_t n = FSlots[Hash(p) & (FSlots.size() - 1)];
    if (n < FPoints.size()) PrefetchLine(FPoints.data() + n);
  }

private:
  static constexpr uint32_t kFree = UINT32_MAX;
  struct TRecent {
    TGridPoint Point{};
    uint32_t N = kFree;
  };
  uint32_t Find(const TGridPoint& p, uint32_t corner) {
    size_t mask = FSlots.size() - 1;
    for (size_t i = Hash(p) & mask;; i = (i + 1) & mask) {
      const uint32_t n = FSlots[i];
      if (n == kFree) {
        FSlots[i] = static_cast<uint32_t>(FPoints.size());
        FPoints.push_back(p);
        FFirsts.push_back(corner);
        if (FPoints.size() * 2 > FSlots.size()) Grow();
        return static_cast<uint32_t>(FPoints.size() - 1);
      }
      if (FPoints[n] == p) return n;
    }
  }
  static size_t Hash(const TGridPoint& p) { return GridHash(p); }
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
  std::vector<uint32_t> FFirsts;
  TRecent FRecent[8];
  size_t FNextRecent = 0;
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

// Asks for the memory of a triangle, every cache line of it.
void PrefetchTriangle(const T3DTriangle* t) {
  PrefetchBytes(t, sizeof(T3DTriangle));
}

// The corner of a face that is corner i of its back (corners 1 and 2
// exchanged), and the side of the back that is side k of the face.
constexpr int32_t kBackCorner[3] = {1, 0, 2};
constexpr int32_t kBackSide[3] = {0, 2, 1};

// One side of one triangle: a triangle of the mesh, or the back of a face
// (TTriMesh::AddTwoSidedFaces), which is not stored while the search runs
// and is read from its face.
struct TSideRef {
  const T3DTriangle* Tri; // the triangle, or the face of a back
  bool Back;
  int32_t Side; // 0: 1-2, 1: 2-3, 2: 3-1
  bool* Flag;   // the side's edge flag
  const TMaterial* Material;
  uint32_t Corners[3]; // the grid point numbers of the triangle's corners
  uint32_t Shape;      // the same number for triangles with the same corners
  TVector3d Normal;    // of the triangle's plane, when HasNormal
  bool HasNormal;
  bool Flat;
  bool Known;      // Normal, HasNormal and OwnInPlane are given
  bool OwnInPlane; // the triangle's corners lie in its plane, when Known

  TVector3d CornerAt(int32_t i) const { return Back ? Corner(*Tri, kBackCorner[i]) : Corner(*Tri, i); }
  TVector3d NormalAt(int32_t i) const { return Back ? -CornerNormal(*Tri, kBackCorner[i]) : CornerNormal(*Tri, i); }
  bool SameTriangle(const TSideRef& other) const { return Tri == other.Tri && Back == other.Back; }
};

// The unit normal of the triangle's plane; false for a sliver.
bool PlaneNormal(const TSideRef& t, TVector3d& n) {
  const TVector3d v1 = t.CornerAt(0);
  n = VectorCrossProduct(t.CornerAt(1) - v1, t.CornerAt(2) - v1);
  const double len = n.Length();
  if (len <= NearZeroEpsilon) return false;
  n = n * (1 / len);
  return true;
}

// Every corner of other lies in the plane of t.
bool InPlaneOf(const TSideRef& t, const TVector3d& n, const TSideRef& other) {
  const TVector3d v1 = t.CornerAt(0);
  for (int32_t i = 0; i < 3; ++i)
    if (std::fabs(VectorDotProduct(other.CornerAt(i) - v1, n)) >= GeomEpsilon) return false;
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
    if (!SameNormal(a.NormalAt(ca), b.NormalAt(cb))) return false;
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
    if (!refs[i].Known) refs[i].HasNormal = PlaneNormal(refs[i], refs[i].Normal);
  // Decided for every side before any flag changes.
  for (size_t i = 0; i < count; ++i) {
    TSideRef& a = refs[i];
    a.Flat = false;
    if (!*a.Flag || !a.HasNormal) continue;
    const TVector3d& n = a.Normal;
    // Triangles with the same corners (a face and its back) lie in a's
    // plane or not alike: each shape is tried once.
    constexpr size_t kKnown = 8;
    uint32_t knownShape[kKnown];
    bool knownInPlane[kKnown];
    size_t known = 0;
    if (a.Known) {
      knownShape[known] = a.Shape;
      knownInPlane[known++] = a.OwnInPlane;
    }
    const auto inPlane = [&](const TSideRef& b) {
      for (size_t k = 0; k < known; ++k)
        if (knownShape[k] == b.Shape) return knownInPlane[k];
      const bool result = InPlaneOf(a, n, b);
      if (known < kKnown) {
        knownShape[known] = b.Shape;
        knownInPlane[known++] = result;
      }
      return result;
    };
    bool partner = false, feature = false;
    for (size_t j = 0; j < count && !feature; ++j) {
      const TSideRef& b = refs[j];
      if (j == i || b.SameTriangle(a)) continue;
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
      *refs[i].Flag = false;
      ++cleared;
    }
  return cleared;
}

// The triangles of a mesh as the search reads them: each triangle stands
// for itself; one that is the mirrored copy of the one before takes that
// one's numbers.
struct TPlainView {
  size_t Count;
  std::unique_ptr<T3DTriangle*[]> Tris;
  std::unique_ptr<const TMaterial*[]> Materials;
  std::unique_ptr<bool[]> Mirrored;
  std::unique_ptr<uint32_t[]> Shapes;

  explicit TPlainView(size_t count)
      : Count(count), Tris(std::make_unique_for_overwrite<T3DTriangle*[]>(count)),
        Materials(std::make_unique_for_overwrite<const TMaterial*[]>(count)),
        Mirrored(std::make_unique_for_overwrite<bool[]>(count)),
        Shapes(std::make_unique_for_overwrite<uint32_t[]>(count)) {}
  const T3DTriangle& Tri(size_t i) const { return *Tris[i]; }
  bool IsMirrored(size_t i) const { return Mirrored[i]; }
  void PrefetchSide(uint32_t index, const uint32_t* corners) const {
    PrefetchLine(corners + index / 3 * 3);
    PrefetchLine(Materials.get() + index / 3);
    PrefetchTriangle(Tris[index / 3]);
  }
  void AddRefs(std::vector<TSideRef>& group, uint32_t index, const uint32_t* corners) const {
    const size_t tri = index / 3;
    const int32_t side = static_cast<int32_t>(index % 3);
    const uint32_t* c = corners + tri * 3;
    group.push_back({Tris[tri],
                     false,
                     side,
                     &SideFlag(*Tris[tri], side),
                     Materials[tri],
                     {c[0], c[1], c[2]},
                     Shapes[tri],
                     {},
                     false,
                     false,
                     false,
                     false});
  }
};

// The planes of a face and of its back, found once, and whether the
// face's corners lie in them (the rounding of each plane decides).
struct TFacePlanes {
  TVector3d Front, Back;
  bool HasFront, HasBack;
  bool InFront, InBack;
};

// Two-sided faces, each made with its back: a face stands for itself and
// its back, whose corners and normals are read from the face; only the
// back's flags are its own.
struct TTwoSidedView {
  size_t Count;
  TLargeArray<T3DTriangle*> Faces;
  TLargeArray<const TMaterial*> Materials;
  TLargeArray<TFacePlanes> Planes;
  TLargeArray<T3DTriangle*> Backs;

  explicit TTwoSidedView(size_t count, bool planes)
      : Count(count), Faces(count), Materials(count), Planes(planes ? count : 0), Backs(count) {}
  const T3DTriangle& Tri(size_t i) const { return *Faces[i]; }
  bool IsMirrored(size_t) const { return false; }
  // The planes of face i, once it is filled.
  void FindPlanes(size_t i) const {
    TSideRef ref{Faces[i], false, 0, nullptr, nullptr, {}, 0, {}, false, false, false, false};
    TFacePlanes& planes = Planes[i];
    planes.HasFront = PlaneNormal(ref, planes.Front);
    planes.InFront = planes.HasFront && InPlaneOf(ref, planes.Front, ref);
    ref.Back = true;
    planes.HasBack = PlaneNormal(ref, planes.Back);
    planes.InBack = planes.HasBack && InPlaneOf(ref, planes.Back, ref);
  }
  void PrefetchSide(uint32_t index, const uint32_t* corners) const {
    PrefetchLine(corners + index / 3 * 3);
    PrefetchLine(Materials.Data() + index / 3);
    PrefetchLine(&Backs[index / 3]->Edge12);
    PrefetchLine(Planes.Data() + index / 3);
    PrefetchLine(reinterpret_cast<const char*>(Planes.Data() + index / 3 + 1) - 1);
    PrefetchTriangle(Faces[index / 3]);
  }
  void AddRefs(std::vector<TSideRef>& group, uint32_t index, const uint32_t* corners) const {
    const size_t face = index / 3;
    const int32_t side = static_cast<int32_t>(index % 3);
    const uint32_t* c = corners + face * 3;
    T3DTriangle* t = Faces[face];
    const uint32_t shape = static_cast<uint32_t>(face);
    const TFacePlanes& planes = Planes[face];
    group.push_back({t,
                     false,
                     side,
                     &SideFlag(*t, side),
                     Materials[face],
                     {c[0], c[1], c[2]},
                     shape,
                     planes.Front,
                     planes.HasFront,
                     false,
                     true,
                     planes.InFront});
    const int32_t back = kBackSide[side];
    group.push_back({t,
                     true,
                     back,
                     &SideFlag(*Backs[face], back),
                     Materials[face],
                     {c[1], c[0], c[2]},
                     shape,
                     planes.Back,
                     planes.HasBack,
                     false,
                     true,
                     planes.InBack});
  }
};

// The points are shared out among the threads by their hash: each thread
// numbers the points of its part, the corners carrying the part in their
// top bits until the parts' numbers are laid end to end.
constexpr int kPartShift = 29;
constexpr uint32_t kLocalMask = (uint32_t(1) << kPartShift) - 1;

// The numbers of the parts laid end to end (the mirrored copies left out,
// when the view has them); returns the count of points.
template <class TView> size_t JoinParts(const TView& view, uint32_t* corners, const std::vector<size_t>& partSize) {
  const size_t parts = partSize.size();
  const size_t triangles = view.Count;
  size_t pointCount = 0;
  std::vector<uint32_t> partStart(parts);
  for (size_t part = 0; part < parts; ++part) {
    partStart[part] = static_cast<uint32_t>(pointCount);
    pointCount += partSize[part];
  }
  if (parts > 1)
    RunShares(WorkShares(triangles, 1 << 16), triangles, [&](size_t, size_t begin, size_t end) {
      for (size_t i = begin; i < end; ++i)
        if (!view.IsMirrored(i))
          for (size_t k = i * 3; k < i * 3 + 3; ++k)
            corners[k] = partStart[corners[k] >> kPartShift] + (corners[k] & kLocalMask);
    });
  return pointCount;
}

// The grid point numbers of every corner of the view; returns the count of
// points.
template <class TView> size_t NumberCorners(const TView& view, uint32_t* corners) {
  const size_t triangles = view.Count;
  const size_t parts = triangles * 3 <= kLocalMask ? std::min<size_t>(WorkShares(triangles, 1 << 16), 4) : 1;
  std::vector<size_t> partSize(parts);
  RunShares(parts, parts, [&](size_t part, size_t, size_t) {
    TGridPointNumbers numbers((triangles / 2 + 16) / parts + 16);
    const uint32_t tag = static_cast<uint32_t>(part) << kPartShift;
    const auto mine = [&](const TGridPoint& p) { return parts == 1 || GridPointPart(p, parts) == part; };
    // The look-ups miss the cache mostly (the points of the row before):
    // the grid points of the triangles ahead are found early and their
    // memory asked for, the slot first, the point a few triangles later.
    constexpr size_t kAhead = 64, kPointAhead = 24;
    struct TAhead {
      TGridPoint Points[3];
      uint8_t Mine; // bit k: corner k is a point of this part
    } ahead[kAhead];
    const auto lookAhead = [&](size_t i) {
      TAhead& a = ahead[i % kAhead];
      a.Mine = 0;
      if (view.IsMirrored(i)) return;
      for (int32_t k = 0; k < 3; ++k) {
        a.Points[k] = GridPoint(Corner(view.Tri(i), k));
        if (!mine(a.Points[k])) continue;
        a.Mine |= uint8_t(1 << k);
        numbers.PrefetchSlot(a.Points[k]);
      }
    };
    for (size_t i = 0; i < std::min(triangles, kAhead); ++i)
      lookAhead(i);
    for (size_t i = 0; i < triangles; ++i) {
      const TAhead here = ahead[i % kAhead];
      if (i + kAhead < triangles) lookAhead(i + kAhead);
      if (i + kPointAhead < triangles) {
        const TAhead& later = ahead[(i + kPointAhead) % kAhead];
        for (int32_t k = 0; k < 3; ++k)
          if (later.Mine & (1 << k)) numbers.PrefetchPoint(later.Points[k]);
      }
      for (int32_t k = 0; k < 3; ++k)
        if (here.Mine & (1 << k))
          corners[i * 3 + k] = numbers.Number(here.Points[k], static_cast<uint32_t>(i * 3 + k)) | tag;
    }
    partSize[part] = numbers.Count();
  });
  const size_t pointCount = JoinParts(view, corners, partSize);
  // The mirrored copies in order: a copy may follow a copy.
  for (size_t i = 0; i < triangles; ++i)
    if (view.IsMirrored(i)) {
      uint32_t* c = corners + i * 3;
      c[0] = c[-2];
      c[1] = c[-3];
      c[2] = c[-1];
    }
  return pointCount;
}

// A corner's grid point, found where its triangle was made, for the thread
// that numbers the points of its part.
struct TCornerPoint {
  TGridPoint Point;
  uint32_t Index; // triangle * 3 + corner
};

// The corners' points gathered by the makers of the triangles: per maker
// (a share of the triangles) and part, in the order of the triangles. Each
// maker's part has room for its expected share in one large block; what
// goes beyond it (points that crowd into a part) follows in a list of its
// own.
class TCornerPoints {
public:
  bool Empty() const { return FParts == 0; }
  size_t Parts() const { return FParts; }
  void Prepare(size_t makers, size_t parts, size_t corners) {
    FMakers = makers;
    FParts = parts;
    FRoom = corners / makers / parts + corners / makers / parts / 8 + 16;
    FBlock = std::make_unique<TLargeArray<TCornerPoint>>(makers * parts * FRoom);
    FUsed.assign(makers * parts, 0);
    FMore.assign(makers * parts, {});
  }
  // The gathering of one maker, on its own thread.
  class TMaker {
  public:
    TMaker(TCornerPoints& points, size_t maker)
        : FPoints(points), FFirst(maker * points.FParts), FUsed(points.FParts, 0) {}
    ~TMaker() { std::copy(FUsed.begin(), FUsed.end(), FPoints.FUsed.begin() + static_cast<std::ptrdiff_t>(FFirst)); }
    TMaker(const TMaker&) = delete;
    TMaker& operator=(const TMaker&) = delete;
    void Add(size_t part, const TCornerPoint& point) {
      const size_t bucket = FFirst + part;
      if (FUsed[part] < FPoints.FRoom)
        (*FPoints.FBlock)[bucket * FPoints.FRoom + FUsed[part]++] = point;
      else
        FPoints.FMore[bucket].push_back(point);
    }

  private:
    TCornerPoints& FPoints;
    size_t FFirst;
    std::vector<size_t> FUsed;
  };
  size_t PartSize(size_t part) const {
    size_t n = 0;
    for (size_t maker = 0; maker < FMakers; ++maker)
      n += FUsed[maker * FParts + part] + FMore[maker * FParts + part].size();
    return n;
  }
  // f(points, count) for the runs of the part in the order of the corners.
  template <class F> void EachRun(size_t part, F&& f) const {
    for (size_t maker = 0; maker < FMakers; ++maker) {
      const size_t bucket = maker * FParts + part;
      f(FBlock->Data() + bucket * FRoom, FUsed[bucket]);
      if (!FMore[bucket].empty()) f(FMore[bucket].data(), FMore[bucket].size());
    }
  }
  void Clear() {
    FBlock.reset();
    FUsed.clear();
    FMore.clear();
    FMakers = FParts = 0;
  }

private:
  size_t FMakers = 0, FParts = 0, FRoom = 0;
  std::unique_ptr<TLargeArray<TCornerPoint>> FBlock;
  std::vector<size_t> FUsed;
  std::vector<std::vector<TCornerPoint>> FMore;
};

// Numbers the points so gathered, in the order in which the corners first
// meet them (the search then takes the groups in the order of the
// triangles, whose memory it reads); returns the count of points.
template <class TView> size_t NumberCornerPoints(const TView& view, uint32_t* corners, const TCornerPoints& points) {
  const size_t parts = points.Empty() ? 1 : points.Parts();
  // Per part: the first corner of each of its points, in the order of the
  // part's numbers (which is the order of those corners).
  std::vector<std::vector<uint32_t>> firsts(parts);
  RunShares(parts, parts, [&](size_t part, size_t, size_t) {
    TGridPointNumbers numbers(points.PartSize(part) / 6 + 16);
    const uint32_t tag = static_cast<uint32_t>(part) << kPartShift;
    constexpr size_t kAhead = 32, kPointAhead = 12;
    points.EachRun(part, [&](const TCornerPoint* mine, size_t n) {
      for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) numbers.PrefetchSlot(mine[i + kAhead].Point);
        if (i + kPointAhead < n) numbers.PrefetchPoint(mine[i + kPointAhead].Point);
        corners[mine[i].Index] = numbers.Number(mine[i].Point, mine[i].Index) | tag;
      }
    });
    firsts[part] = numbers.TakeFirsts();
  });
  // A point's number is the count of first corners before its own.
  const size_t triangles = view.Count;
  const size_t words = (triangles * 3 + 63) / 64;
  std::vector<uint64_t> isFirst(words, 0);
  for (const std::vector<uint32_t>& first : firsts)
    for (const uint32_t c : first)
      isFirst[c / 64] |= uint64_t(1) << (c % 64);
  std::vector<uint32_t> before(words);
  size_t pointCount = 0;
  for (size_t w = 0; w < words; ++w) {
    before[w] = static_cast<uint32_t>(pointCount);
    pointCount += static_cast<size_t>(std::popcount(isFirst[w]));
  }
  std::vector<std::vector<uint32_t>> global(parts);
  RunShares(parts, parts, [&](size_t part, size_t, size_t) {
    const std::vector<uint32_t>& first = firsts[part];
    global[part].resize(first.size());
    for (size_t i = 0; i < first.size(); ++i) {
      const uint32_t c = first[i];
      global[part][i] =
          before[c / 64] + static_cast<uint32_t>(std::popcount(isFirst[c / 64] & ((uint64_t(1) << (c % 64)) - 1)));
    }
  });
  RunShares(WorkShares(triangles, 1 << 16), triangles, [&](size_t, size_t begin, size_t end) {
    for (size_t k = begin * 3; k < end * 3; ++k)
      corners[k] = global[corners[k] >> kPartShift][corners[k] & kLocalMask];
  });
  return pointCount;
}

// Sides by their ends and the groups they form, each group searched.
template <class TView> int32_t SearchSides(const TView& view, const uint32_t* corners, size_t pointCount) {
  const size_t triangles = view.Count;
  // Sides by their smaller end: the count of each, then their places. Each
  // thread counts the sides of its share of the triangles; a share's sides
  // of one end go after those of the shares before it.
  const size_t counters = std::min<size_t>(WorkShares(triangles, 1 << 16), 4);
  std::vector<std::vector<uint32_t>> counts(counters);
  const auto eachSide = [&](size_t begin, size_t end, auto&& f) {
    for (size_t s = begin * 3; s < end * 3; s += 3)
      for (size_t k = 0; k < 3; ++k) {
        const uint32_t a = corners[s + k], b = corners[s + (k == 2 ? 0 : k + 1)];
        if (a != b) f(std::min(a, b), std::max(a, b), static_cast<uint32_t>(s + k));
      }
  };
  RunShares(counters, triangles, [&](size_t share, size_t begin, size_t end) {
    std::vector<uint32_t>& count = counts[share];
    count.assign(pointCount, 0);
    eachSide(begin, end, [&](uint32_t low, uint32_t, uint32_t) { ++count[low]; });
  });
  std::vector<uint32_t> first(pointCount + 1, 0);
  for (size_t p = 0; p < pointCount; ++p) {
    uint32_t at = first[p];
    for (std::vector<uint32_t>& count : counts) {
      const uint32_t n = count[p];
      count[p] = at;
      at += n;
    }
    first[p + 1] = at;
  }
  struct TSide {
    uint32_t Other; // the larger end
    uint32_t Index; // triangle * 3 + side
  };
  const TLargeArray<TSide> sides(first.back());
  RunShares(counters, triangles, [&](size_t share, size_t begin, size_t end) {
    std::vector<uint32_t>& next = counts[share];
    eachSide(begin, end, [&](uint32_t low, uint32_t high, uint32_t index) { sides[next[low]++] = {high, index}; });
  });
  counts.clear();
  // The groups, shared out by their sides among the threads.
  const size_t sideCount = first.back();
  const size_t shares = WorkPieces(sideCount, 1 << 14);
  std::vector<int32_t> clearedIn(shares, 0);
  RunShares(shares, sideCount, [&](size_t share, size_t from, size_t to) {
    const size_t pBegin = static_cast<size_t>(std::lower_bound(first.begin(), first.end(), from) - first.begin());
    const size_t pEnd = static_cast<size_t>(std::lower_bound(first.begin(), first.end(), to) - first.begin());
    std::vector<TSideRef> group;
    int32_t cleared = 0;
    // The triangles of a group are mostly not in the cache: those of the
    // groups a few points ahead are asked for early.
    constexpr size_t kAhead = 3;
    const size_t last = std::min(pEnd, first.size() - 1);
    for (size_t p = pBegin; p < last; ++p) {
      if (p + kAhead < last)
        for (const TSide* s = sides.Data() + first[p + kAhead]; s < sides.Data() + first[p + kAhead + 1]; ++s)
          view.PrefetchSide(s->Index, corners);
      TSide* begin = sides.Data() + first[p];
      TSide* end = sides.Data() + first[p + 1];
      if (begin == end) continue;
      std::sort(begin, end, [](const TSide& x, const TSide& y) {
        return x.Other != y.Other ? x.Other < y.Other : x.Index < y.Index;
      });
      for (TSide* g = begin; g < end;) {
        TSide* h = g + 1;
        while (h < end && h->Other == g->Other)
          ++h;
        group.clear();
        for (TSide* s = g; s < h; ++s)
          view.AddRefs(group, s->Index, corners);
        if (group.size() >= 2) cleared += ClearFlatSides(group.data(), group.size());
        g = h;
      }
    }
    clearedIn[share] = cleared;
  });
  int32_t cleared = 0;
  for (int32_t c : clearedIn)
    cleared += c;
  return cleared;
}

template <class TView> int32_t SearchFlatSides(const TView& view) {
  if (view.Count == 0) return 0;
  // The arrays are filled whole before they are read: no zeroing first.
  const TLargeArray<uint32_t> corners(view.Count * 3);
  const size_t points = NumberCorners(view, corners.Data());
  return SearchSides(view, corners.Data(), points);
}

} // namespace

int32_t TTriMesh::ClearFlatEdgeFlags() {
  // The corners get the numbers of their grid points; a side is the pair
  // of its end points' numbers. The sides are grouped by their smaller
  // number first (a counting sort), then by the larger one. Which number a
  // point gets does not matter, nor in which order the groups are taken:
  // each side's flag is decided inside its own group.
  size_t triangles = 0;
  for (const auto& list : FTriLists)
    triangles += static_cast<size_t>(list->Count());
  if (triangles == 0) return 0;
  TPlainView view(triangles);
  size_t t = 0;
  for (const auto& list : FTriLists) {
    const TMaterial* material = list->Material() ? list->Material() : FMaterial;
    if (!list->FList.empty()) list->Changed();
    const std::vector<T3DTriangle*>& items = list->FList;
    RunShares(WorkShares(items.size(), 1 << 15), items.size(), [&, t](size_t, size_t begin, size_t end) {
      for (size_t i = begin; i < end; ++i) {
        view.Tris[t + i] = items[i];
        view.Materials[t + i] = material;
        view.Mirrored[t + i] = i > 0 && MirroredCopy(*items[i - 1], *items[i]);
      }
    });
    t += items.size();
  }
  // A mirrored copy has the shape of the triangle before it.
  for (size_t i = 0; i < triangles; ++i)
    view.Shapes[i] = view.Mirrored[i] ? view.Shapes[i - 1] : static_cast<uint32_t>(i);
  return SearchFlatSides(view);
}

int32_t TTriMesh::AddTwoSidedFaces(const std::vector<TTwoSidedFaces>& lists, const TFaceFill& fill,
                                   bool clearFlatSides) {
  for (size_t l = 0; l < lists.size(); ++l) {
    const TTriangleList* list = lists[l].List;
    if (!list || list->FOwner != this || list->Count() > 0)
      throw EInvalidOperation("Two-sided faces go into empty lists of the mesh");
    for (size_t m = 0; m < l; ++m)
      if (lists[m].List == list) throw EInvalidOperation("Two-sided faces go into empty lists of the mesh");
  }
  const auto count = [&](size_t l) { return static_cast<size_t>(std::max(lists[l].Count, 0)); };
  // Beside triangles made before, the faces are made one by one and the
  // whole mesh searched.
  bool earlier = false;
  for (const auto& list : FTriLists)
    earlier = earlier || list->Count() > 0;
  if (earlier) {
    for (size_t l = 0; l < lists.size(); ++l) {
      TTriangleList* list = lists[l].List;
      list->SetCapacity(static_cast<int32_t>(count(l) * 2));
      for (size_t i = 0; i < count(l); ++i) {
        T3DTriangle* face = list->Add();
        if (!fill(l, static_cast<int32_t>(i), *face)) {
          list->Delete(list->Count() - 1);
          break;
        }
        list->AddBackFace(*face);
      }
    }
    return clearFlatSides ? ClearFlatEdgeFlags() : 0;
  }
  // The slots in order, each face's followed by its back's (every face of
  // a list i at slot 2i); each back is made right after its face, and the
  // search then clears the flags of both.
  std::vector<size_t> start(lists.size() + 1, 0);
  for (size_t l = 0; l < lists.size(); ++l)
    start[l + 1] = start[l] + count(l);
  size_t total = start.back();
  if (total == 0) return 0;
  const auto undo = [&] {
    for (const TTwoSidedFaces& entry : lists) {
      entry.List->FList.clear();
      entry.List->ReleaseSlots();
    }
  };
  std::vector<std::atomic<size_t>> ends(lists.size());
  TTwoSidedView view(total, clearFlatSides);
  TCornerPoints points;
  // The boxes of the lists each maker of faces met, in order.
  struct TListBox {
    size_t List;
    TVector3d Min, Max;
  };
  static constexpr struct {
    TVector3d Min{FarDistance, FarDistance, FarDistance}, Max{-FarDistance, -FarDistance, -FarDistance};
  } kNoBox;
  std::vector<std::vector<TListBox>> boxes;
  try {
    // Slots of a new block are taken in one step and named by the threads
    // that fill them; freed slots one by one.
    std::vector<T3DTriangle*> blockStart(lists.size(), nullptr);
    for (size_t l = 0; l < lists.size(); ++l) {
      TTriangleList* list = lists[l].List;
      ends[l] = count(l);
      list->ReserveSlots(count(l) * 2);
      if (list->FFreeSlots.empty()) {
        blockStart[l] = list->FNextSlot;
        list->FNextSlot += count(l) * 2;
        list->FList.resize(count(l) * 2);
      } else {
        list->FList.reserve(count(l) * 2);
        for (size_t k = 0; k < count(l) * 2; ++k)
          list->FList.push_back(list->NewSlot());
      }
    }
    // While a face is at hand, its corners' grid points go to the threads
    // that number them, and its corners widen the box of its list.
    const size_t makers = WorkPieces(total, 1 << 13);
    boxes.resize(makers);
    if (clearFlatSides && total * 3 <= kLocalMask) {
      points.Prepare(makers, WorkShares(total, 1 << 16), total * 3);
    }
    RunShares(makers, total, [&](size_t maker, size_t begin, size_t end) {
      std::vector<TListBox>& box = boxes[maker];
      std::optional<TCornerPoints::TMaker> gathered;
      if (!points.Empty()) gathered.emplace(points, maker);
      const size_t parts = points.Empty() ? 1 : points.Parts();
      size_t l = 0;
      for (size_t g = begin; g < end; ++g) {
        while (g >= start[l + 1])
          ++l;
        TTriangleList* list = lists[l].List;
        const size_t i = g - start[l];
        if (blockStart[l]) {
          list->FList[i * 2] = blockStart[l] + i * 2;
          list->FList[i * 2 + 1] = blockStart[l] + i * 2 + 1;
        }
        T3DTriangle* face = new (list->FList[i * 2]) T3DTriangle(list);
        view.Faces[g] = face;
        view.Materials[g] = list->Material() ? list->Material() : FMaterial;
        if (!fill(l, static_cast<int32_t>(i), *face)) {
          size_t known = ends[l].load();
          while (i < known && !ends[l].compare_exchange_weak(known, i)) {
          }
          continue;
        }
        // The back is made while its face is at hand; the search may clear
        // its flags later.
        view.Backs[g] = new (list->FList[i * 2 + 1]) T3DTriangle(list, T3DTriangle::TBackOf{*face});
        // The back's corners are the face's.
        if (box.empty() || box.back().List != l) box.push_back({l, kNoBox.Min, kNoBox.Max});
        TListBox& b = box.back();
        for (const TVector3d* v : {&face->Vertex1, &face->Vertex2, &face->Vertex3}) {
          const TVector3d p = TTriangleList::GabaritPoint(*v, IdentityMatrix);
          for (int32_t k = 0; k < 3; ++k) {
            b.Min[k] = std::min(b.Min[k], p[k]);
            b.Max[k] = std::max(b.Max[k], p[k]);
          }
        }
        if (clearFlatSides) view.FindPlanes(g);
        if (gathered)
          for (int32_t k = 0; k < 3; ++k) {
            const TGridPoint p = GridPoint(Corner(*face, k));
            gathered->Add(parts == 1 ? 0 : GridPointPart(p, parts), {p, static_cast<uint32_t>(g * 3 + k)});
          }
      }
    });
  } catch (...) {
    undo();
    throw;
  }
  // A list whose fill stopped ends before that face: the slots after it
  // serve later triangles; the search leaves out the faces not kept.
  bool stopped = false;
  for (size_t l = 0; l < lists.size(); ++l)
    if (ends[l] < count(l)) {
      stopped = true;
      TTriangleList* list = lists[l].List;
      list->FFreeSlots.insert(list->FFreeSlots.end(), list->FList.begin() + static_cast<std::ptrdiff_t>(ends[l] * 2),
                              list->FList.end());
      list->FList.resize(ends[l] * 2);
    }
  if (stopped) {
    size_t kept = 0;
    for (size_t l = 0; l < lists.size(); ++l)
      for (size_t i = 0; i < ends[l]; ++i, ++kept) {
        const size_t g = start[l] + i;
        view.Faces[kept] = view.Faces[g];
        view.Materials[kept] = view.Materials[g];
        if (clearFlatSides) view.Planes[kept] = view.Planes[g];
        view.Backs[kept] = view.Backs[g];
      }
    view.Count = total = kept;
    for (size_t l = 0; l < lists.size(); ++l)
      start[l + 1] = start[l] + ends[l];
  }
  int32_t cleared = 0;
  try {
    if (clearFlatSides && (stopped || points.Empty())) {
      cleared = SearchFlatSides(view);
    } else if (clearFlatSides) {
      const TLargeArray<uint32_t> corners(total * 3);
      const size_t pointCount = NumberCornerPoints(view, corners.Data(), points);
      points.Clear();
      cleared = SearchSides(view, corners.Data(), pointCount);
    }
  } catch (...) {
    undo();
    throw;
  }
  for (const TTwoSidedFaces& entry : lists)
    if (entry.List->Count() > 0) entry.List->Changed();
  // The boxes hold every face made; they are the lists' when none stopped.
  // The least and the greatest do not depend on the order of the corners.
  if (!stopped) {
    std::vector<TListBox> joined(lists.size(), {0, kNoBox.Min, kNoBox.Max});
    for (const std::vector<TListBox>& made : boxes)
      for (const TListBox& b : made)
        for (int32_t k = 0; k < 3; ++k) {
          joined[b.List].Min[k] = std::min(joined[b.List].Min[k], b.Min[k]);
          joined[b.List].Max[k] = std::max(joined[b.List].Max[k], b.Max[k]);
        }
    for (size_t l = 0; l < lists.size(); ++l)
      if (lists[l].List->Count() > 0) lists[l].List->SetKnownBox(joined[l].Min, joined[l].Max);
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
