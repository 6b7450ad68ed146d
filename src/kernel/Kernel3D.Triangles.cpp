/*
 * Keeps the triangles of a mesh in lists, edits and measures them, stores them in two stream
 * formats and makes them from polygon contours through GLU. The triangles sit in memory blocks
 * that stay put under an ordered array of pointers, so an address lasts until its triangle is
 * deleted or the list cleared. Changes draw a new number from a counter shared by the process, and
 * a box set from outside holds only while that number stands. Triangulation runs as Begin,
 * contours, End, while GLU's callbacks append one triangle for every three vertices.
 */
#include "kernel/Kernel3D.Triangles.h"

#include <GL/glu.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <type_traits>
#include <utility>

#include "formats/StreamWrapper.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.Mesh.h"
#include "platform/CodePages.h"
#include "platform/LargeBlocks.h"
#include "platform/ParallelWork.h"

namespace orv {

namespace {
// Bytes of one triangle record of the binary data: 27 floats and the flags.
constexpr int64_t TriangleRecordSize = 27 * 4 + 4;
// Texture sizes below this count as none.
constexpr double MinTexSize = 0.001;

// The vector class writes the cross product as the / operator and the dot product as *; this name
// keeps the formulas below readable.
TVector3d Cross(const TVector3d& a, const TVector3d& b) {
  return a / b;
}

// GLU's sweep cannot order points that are not numbers (it crashes on
// them); such a polygon has no usable shape and gives no triangles.
bool AllFinite(const TVectorList& points, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const TVector3d& p = points[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  }
  return true;
}
} // namespace

// ---------------------------------------------------------------------------
// Binary strings

void WriteUnicodeString(TStream& stream, const std::string& value) {
  // The count written is of UTF-16 units, not of characters or UTF-8 bytes, and no terminator
  // follows. A single "é" is two bytes in UTF-8 but one unit, so it takes 4 + 2 bytes; a character
  // outside the basic plane counts as two units.
  const std::u16string units = Utf8ToUtf16(value);
  stream.WriteInt32(static_cast<int32_t>(units.size()));
  for (char16_t u : units)
    stream.WriteValue(static_cast<uint16_t>(u));
}

std::string ReadUnicodeString(TStream& stream) {
  const int32_t count = stream.ReadInt32();
  // The count goes through the check, at two bytes a unit, before the string is allocated from it.
  stream.CheckCount(count, 2);
  std::u16string units(static_cast<size_t>(count), u'\0');
  if (count > 0) stream.ReadBuffer(units.data(), int64_t(count) * 2);
  return Utf16ToUtf8(units);
}

// ---------------------------------------------------------------------------
// T3DTriangle

TTriMesh* T3DTriangle::Mesh() const {
  // Null for a triangle that stands outside a list, and also when its list has no mesh yet.
  return Owner ? Owner->Owner() : nullptr;
}

// Copies the geometry but not Owner, so the copy stays with the list that made it.
void T3DTriangle::Assign(const T3DTriangle& source) {
  Vertex1 = source.Vertex1;
  Vertex2 = source.Vertex2;
  Vertex3 = source.Vertex3;
  Normal = source.Normal;
  Normal1 = source.Normal1;
  Normal2 = source.Normal2;
  Normal3 = source.Normal3;
  TexCoord1 = source.TexCoord1;
  TexCoord2 = source.TexCoord2;
  TexCoord3 = source.TexCoord3;
  Edge12 = source.Edge12;
  Edge23 = source.Edge23;
  Edge31 = source.Edge31;
}

// Builds the reverse side by exchanging vertices 1 and 2 and negating the normals. The per-vertex
// data follow their vertices. Edge12 keeps its flag because the same two points bound it, while
// the new edge 2-3 runs between the front's vertices 1 and 3 and so takes Edge31, and the other
// way about.
T3DTriangle::T3DTriangle(TTriangleList* owner, TBackOf back)
    : Owner(owner), Vertex1(back.Front.Vertex2), Vertex2(back.Front.Vertex1), Vertex3(back.Front.Vertex3),
      Normal(-back.Front.Normal), Normal1(-back.Front.Normal2), Normal2(-back.Front.Normal1),
      Normal3(-back.Front.Normal3), TexCoord1(back.Front.TexCoord2), TexCoord2(back.Front.TexCoord1),
      TexCoord3(back.Front.TexCoord3), Edge12(back.Front.Edge12), Edge23(back.Front.Edge31), Edge31(back.Front.Edge23) {
}

void T3DTriangle::ApplyNormal(const TVector3d& vector) {
  Normal = Normal1 = Normal2 = Normal3 = vector;
}

// Sets the face normal alone; the three vertex normals stay as they are. The direction follows the
// order of the vertices, and a triangle with practically no area gets the Z axis instead of a
// division by a length near zero.
void T3DTriangle::CalcNormal() {
  TVector3d n = Cross(Vertex2 - Vertex1, Vertex3 - Vertex1);
  const double len = n.Length();
  Normal = len > NearZeroEpsilon ? n * (1 / len) : ZAxis;
}

// Reverses the winding. The edge flags 23 and 31 change places because vertex 3 now meets the
// other two in the opposite order; the normals are exchanged with their vertices but keep their
// directions.
void T3DTriangle::SwapVertices() {
  std::swap(Vertex1, Vertex2);
  std::swap(Normal1, Normal2);
  std::swap(TexCoord1, TexCoord2);
  std::swap(Edge23, Edge31);
}

void T3DTriangle::Transform(const TMatrix4& matrix, bool normals) {
  Vertex1 = VectorTransform(Vertex1, matrix);
  Vertex2 = VectorTransform(Vertex2, matrix);
  Vertex3 = VectorTransform(Vertex3, matrix);
  if (!normals) return;
  Normal = VectorTransformDir(Normal, matrix);
  Normal1 = VectorTransformDir(Normal1, matrix);
  Normal2 = VectorTransformDir(Normal2, matrix);
  Normal3 = VectorTransformDir(Normal3, matrix);
}

void T3DTriangle::GetGabarits(TVector3d& min, TVector3d& max) const {
  for (int i = 0; i < 3; ++i) {
    min[i] = std::min({Vertex1[i], Vertex2[i], Vertex3[i]});
    max[i] = std::max({Vertex1[i], Vertex2[i], Vertex3[i]});
  }
}

// Draws a line from Vertex1 through the hit point to the opposite side: t is the hit's fraction of
// the way to that side, s the place on it from Vertex2 to Vertex3. With vertices (0,0,0), (4,0,0),
// (0,4,0) and a hit at (1,1,0), both are 0.5, so the weights are 0.5, 0.25 and 0.25. A degenerate
// triangle, or a hit at Vertex1, where t is zero, takes the values of Vertex1.
void T3DTriangle::InterpolateNormalAndTexture(const TVector3d& intersect, TVector3d& normal,
                                              TVector2f& texCoord) const {
  const auto fallback = [&] {
    normal = Normal1;
    texCoord = TexCoord1;
  };
  TVector3d u = Vertex2 - Vertex3;
  if (u.Length() < GeomEpsilon) return fallback();
  u.Normalize();
  const TVector3d w = Vertex1 - Vertex3;
  u = u * (w * u);
  TVector3d h = u - w; // from Vertex1 to the foot of its altitude
  if (h.Length() < GeomEpsilon) return fallback();
  h.Normalize();
  // w points from Vertex3 to Vertex1 and h away from Vertex1, so d is minus the altitude. Dividing
  // by -d makes the product with rel a fraction instead of a length.
  const double d = w * h;
  if (std::fabs(d) < NearZeroEpsilon) return fallback();
  h = h * (-1 / d);
  const TVector3d rel = intersect - Vertex1;
  const double t = rel * h; // fraction of the way towards the opposite side
  if (t < NearZeroEpsilon) return fallback();
  const TVector3d side = Vertex3 - Vertex2;
  const TVector3d a{std::fabs(side.x), std::fabs(side.y), std::fabs(side.z)};
  // The longest component of the side is used, so that the division for s is not by a component
  // that is zero or nearly so.
  const int axis = (a.x > a.y && a.x > a.z) ? 0 : (a.y > a.z ? 1 : 2);
  const double s = (rel[axis] / t + Vertex1[axis] - Vertex2[axis]) / (Vertex3[axis] - Vertex2[axis]);
  normal = Normal1 + ((Normal2 - Normal1) + (Normal3 - Normal2) * s) * t;
  normal.Normalize();
  const auto blend = [&](float c1, float c2, float c3) {
    return static_cast<float>(c1 + t * ((c2 - c1) + s * (c3 - c2)));
  };
  texCoord = {blend(TexCoord1.x, TexCoord2.x, TexCoord3.x), blend(TexCoord1.y, TexCoord2.y, TexCoord3.y)};
}

// ---------------------------------------------------------------------------
// TTriangleList

TTriangleList* TTriangleList::Create(TTriMesh* owner, TMaterial* material) {
  if (!owner) throw EInvalidOperation("A triangle list made for a mesh needs the mesh");
  return owner->AddTriList(std::make_unique<TTriangleList>(material));
}

TTriangleList* TTriangleList::Create(TTriMesh* owner, const std::string& materialName) {
  if (!owner) throw EInvalidOperation("A triangle list made for a mesh needs the mesh");
  // Stays null when the mesh has no model or the model no designer; the list is then made without
  // a material.
  TMaterial* material = nullptr;
  if (owner->Model() && owner->Model()->DS()) material = owner->Model()->DS()->MtList()->AddMaterial(materialName);
  return Create(owner, material);
}

namespace {
// The change numbers of all triangle lists of the process (lists are built
// in the preview's worker thread too).
std::atomic<uint64_t> GChangeCounter{0};
} // namespace

TTriangleList::TTriangleList(TMaterial* material)
    : FMaterial(material), FChangeCount(GChangeCounter.fetch_add(1, std::memory_order_relaxed) + 1) {
  FTextureMatrix.SetAffine(true);
}

// Numbers are unique across all lists, not just within one, and start at 1. Relaxed ordering is
// enough because only the uniqueness of the number matters, not the order of other memory
// accesses.
void TTriangleList::Changed() {
  FChangeCount = GChangeCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

TTriangleList::~TTriangleList() = default;

// Moves the list by taking it out of the old mesh and handing its ownership to the new one. A list
// without a mesh, or a null target, is refused, because this object could not own itself in
// between.
void TTriangleList::SetOwner(TTriMesh* value) {
  if (value == FOwner) return;
  if (!FOwner || !value) throw EInvalidOperation("A triangle list is moved only from one mesh to another");
  TTriMesh* target = value;
  target->AddTriList(Detach());
}

std::unique_ptr<TTriangleList> TTriangleList::Detach() {
  if (!FOwner) return nullptr;
  return FOwner->ExtractTriList(this);
}

// The triangles hold plain values: a slot is reused or freed without
// running a destructor.
static_assert(std::is_trivially_destructible_v<T3DTriangle>);

TTriangleList::TSlotBlock::TSlotBlock(size_t size)
    : FData(static_cast<T3DTriangle*>(AllocateLargeBlock(size * sizeof(T3DTriangle)))), FSize(size) {}

TTriangleList::TSlotBlock::~TSlotBlock() {
  // The size has to equal the one allocated, since the block is given back by size. The memory
  // goes without destructor calls, which the assertion above permits.
  FreeLargeBlock(FData, FSize * sizeof(T3DTriangle));
}

void TTriangleList::ReserveSlots(size_t count) {
  if (count <= FFreeSlots.size() + static_cast<size_t>(FEndSlot - FNextSlot)) return;
  // Each new block at least doubles what the list has made, so that adding
  // one triangle at a time allocates rarely.
  const size_t size = std::max({count, FSlotsMade, size_t(4)});
  FBlocks.emplace_back(size);
  FNextSlot = FBlocks.back().Data();
  FEndSlot = FNextSlot + size;
  FSlotsMade += size;
}

// Returns raw memory: the caller constructs the triangle in it. Slots of deleted triangles go
// first, the latest one deleted before the others, then the unused end of the newest block.
T3DTriangle* TTriangleList::NewSlot() {
  if (!FFreeSlots.empty()) {
    T3DTriangle* slot = FFreeSlots.back();
    FFreeSlots.pop_back();
    return slot;
  }
  if (FNextSlot == FEndSlot) ReserveSlots(1);
  return FNextSlot++;
}

void TTriangleList::ReleaseSlots() {
  FFreeSlots.clear();
  FBlocks.clear();
  FNextSlot = FEndSlot = nullptr;
  FSlotsMade = 0;
}

void TTriangleList::SetCapacity(int32_t value) {
  if (value <= Count()) return;
  FList.reserve(static_cast<size_t>(value));
  ReserveSlots(static_cast<size_t>(value - Count()));
}

const T3DTriangle* TTriangleList::Triangles(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return FList[static_cast<size_t>(index)];
}

// The change is recorded when the pointer is handed out, not when it is written through. After
// SetKnownBox, ask for the pointer again before editing, or the stored box will still be taken as
// current.
T3DTriangle* TTriangleList::EditTriangle(int32_t index) {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  Changed();
  return FList[static_cast<size_t>(index)];
}

T3DTriangle* TTriangleList::Add() {
  T3DTriangle* tri = new (NewSlot()) T3DTriangle(this);
  FList.push_back(tri);
  Changed();
  return tri;
}

T3DTriangle* TTriangleList::AddBackFace(const T3DTriangle& front) {
  // front may be a triangle of this list: the slots never move.
  T3DTriangle* tri = new (NewSlot()) T3DTriangle(this, T3DTriangle::TBackOf{front});
  FList.push_back(tri);
  Changed();
  return tri;
}

void TTriangleList::Delete(int32_t index) {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  // The slot is kept for the next Add, so a pointer to the deleted triangle may soon show a
  // different one. Later triangles move down one index but keep their addresses.
  FFreeSlots.push_back(FList[static_cast<size_t>(index)]);
  FList.erase(FList.begin() + index);
  Changed();
}

void TTriangleList::Clear() {
  FList.clear();
  ReleaseSlots();
  Changed();
}

void TTriangleList::Assign(const TTriangleList& src) {
  // Needed because Clear below would empty the source as well.
  if (&src == this) return;
  FMaterial = src.FMaterial;
  FTextureMatrix.Matrix = src.FTextureMatrix.Matrix;
  Clear();
  SetCapacity(src.Count());
  for (const T3DTriangle* tri : src.FList)
    Add()->Assign(*tri);
}

void TTriangleList::AddTriangles(const TTriangleList& src, const TMatrix4& transform) {
  // The count is fixed beforehand and the triangles are reached by index. A list of 10 added to
  // itself ends with 20; testing against the growing size would not end, and an iterator could be
  // left dangling when the array grows.
  const size_t n = src.FList.size(); // src may be this list
  SetCapacity(Count() + static_cast<int32_t>(n));
  for (size_t i = 0; i < n; ++i) {
    T3DTriangle* tri = Add();
    tri->Assign(*src.FList[i]);
    tri->Transform(transform, true);
  }
}

void TTriangleList::Transform(const TMatrix4& matrix, bool normals) {
  for (const auto& tri : FList)
    tri->Transform(matrix, normals);
  Changed();
}

double TTriangleList::SurfaceArea() const {
  double area = 0;
  for (const auto& tri : FList)
    area += Cross(tri->Vertex3 - tri->Vertex1, tri->Vertex2 - tri->Vertex1).Length() * 0.5;
  return area;
}

// The box is taken on trust as that of the present triangles, so it must be set after the last
// change. Adding, deleting, transforming or asking for an editable triangle advances FChangeCount
// and so retires it.
void TTriangleList::SetKnownBox(const TVector3d& min, const TVector3d& max) {
  FKnownMin = min;
  FKnownMax = max;
  FKnownBoxChange = FChangeCount;
}

bool TTriangleList::CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  // The stored box is in the list's own coordinates, so it serves only for the identity matrix.
  // The comparison is of bytes: an identity with a negative zero fails it and merely takes the
  // full calculation.
  if (FKnownBoxChange == FChangeCount && !FList.empty() && std::memcmp(&mt, &IdentityMatrix, sizeof mt) == 0) {
    min = FKnownMin;
    max = FKnownMax;
    return true;
  }
  // The box starts inside out, so that the first vertex replaces both bounds.
  min = {FarDistance, FarDistance, FarDistance};
  max = {-FarDistance, -FarDistance, -FarDistance};
  // VectorTransformPerspective, written out so that the loop over every
  // vertex needs no call.
  const auto transformed = [&mt](const TVector3d& v) { return GabaritPoint(v, mt); };
  // The least and the greatest do not depend on the order: a large list is
  // shared out among threads, and their boxes joined.
  const size_t shares = WorkPieces(FList.size(), 1 << 15);
  std::vector<std::pair<TVector3d, TVector3d>> boxes(shares, {min, max});
  RunShares(shares, FList.size(), [&](size_t share, size_t begin, size_t end) {
    // Each share gathers its bounds in local variables and writes only its own entry of boxes, so
    // the threads need no lock.
    TVector3d lo = boxes[share].first, hi = boxes[share].second;
    for (size_t t = begin; t < end; ++t) {
      const T3DTriangle* tri = FList[t];
      for (const TVector3d* v : {&tri->Vertex1, &tri->Vertex2, &tri->Vertex3}) {
        const TVector3d p = transformed(*v);
        for (int i = 0; i < 3; ++i) {
          lo[i] = std::min(lo[i], p[i]);
          hi[i] = std::max(hi[i], p[i]);
        }
      }
    }
    boxes[share] = {lo, hi};
  });
  for (const auto& [lo, hi] : boxes)
    for (int i = 0; i < 3; ++i) {
      min[i] = std::min(min[i], lo[i]);
      max[i] = std::max(max[i], hi[i]);
    }
  if (!FList.empty()) return true;
  // An empty list still yields a usable box, 2 units on a side about the origin; the false result
  // tells the caller that it is not a measured one.
  min = {-1, -1, -1};
  max = {1, 1, 1};
  return false;
}

void TTriangleList::GetTextureRect(double& dx, double& dy, double& sx, double& sy) const {
  dx = 0;
  dy = 0;
  sx = 1;
  sy = 1;
}

void TTriangleList::UpdateTextureMatrix() {
  FTextureMatrix.LoadIdentity();
  if (!FMaterial) return;
  // The angle is computed in single precision, as the material keeps it.
  double angle = static_cast<float>(FMaterial->Angle() * static_cast<float>(std::numbers::pi / 180));
  double dx, dy, sx, sy;
  if (FMaterial->Stretch()) {
    GetTextureRect(dx, dy, sx, sy);
    const double quarter = std::numbers::pi / 2;
    // Stretching allows quarter turns only, and an odd number of them exchanges width and height.
    // An angle of 80 degrees becomes 90, which is 0.5 of a half turn, so the scales are swapped;
    // 170 becomes 180, a whole half turn, and they are not.
    angle = std::nearbyint(angle / quarter) * quarter;
    const double turns = angle / std::numbers::pi;
    if (std::fabs(turns - std::nearbyint(turns)) > 0.01) std::swap(sx, sy);
  } else {
    dx = FMaterial->TexDX();
    dy = FMaterial->TexDY();
    sx = FMaterial->TexSX();
    sy = FMaterial->TexSY();
  }
  // The matrix scales by the inverse of the size: 4 gives 0.25. A size too near zero counts as 1,
  // which avoids the division, while a negative size keeps its sign.
  sx = std::fabs(sx) < MinTexSize ? 1 : 1 / sx;
  sy = std::fabs(sy) < MinTexSize ? 1 : 1 / sy;
  // Halving the scale doubles the length over which the texture coordinate advances by one: a size
  // of 4 becomes 0.125, one unit over 8.
  if (FMaterial->Retry()) {
    sx /= 2;
    sy /= 2;
  }
  // These three steps do not commute, so a change in their order would place the texture
  // differently.
  FTextureMatrix.Scale(sx, -sy, 1);
  FTextureMatrix.Translate(dx, dy, 0);
  FTextureMatrix.RotateZ(angle);
}

// Without a designer there is no material list to look in, so the name is ignored and the present
// material stays.
TMaterial* TTriangleList::LoadedMaterial(const std::string& name) const {
  if (FOwner && FOwner->Model() && FOwner->Model()->DS()) return FOwner->Model()->DS()->MtList()->AddMaterial(name);
  return FMaterial;
}

namespace {
void WriteFloats(TStream& stream, const TVector3d& v) {
  const float f[3] = {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
  stream.WriteBuffer(f, sizeof f);
}

TVector3d ReadFloats(const float* f) {
  return {f[0], f[1], f[2]};
}
} // namespace

// LoadFromStream reads back this exact order: name, matrix, FAdvBoundary, count, then the records.
// A record holds three vertices, three vertex normals, the face normal and three texture pairs, 21
// + 6 = 27 floats, and a flag word. Coordinates are narrowed from double to float.
void TTriangleList::SaveToStream(TStream& stream) const {
  WriteUnicodeString(stream, FMaterial ? FMaterial->MaterialName() : std::string());
  stream.WriteValue(FTextureMatrix.Matrix);
  stream.WriteUInt8(FAdvBoundary ? 1 : 0);
  stream.WriteInt32(Count());
  for (const auto& tri : FList) {
    for (const TVector3d* v :
         {&tri->Vertex1, &tri->Vertex2, &tri->Vertex3, &tri->Normal1, &tri->Normal2, &tri->Normal3, &tri->Normal})
      WriteFloats(stream, *v);
    for (const TVector2f* t : {&tri->TexCoord1, &tri->TexCoord2, &tri->TexCoord3})
      stream.WriteValue(*t);
    // One bit per edge: a triangle with edges 12 and 31 marked stores 1 + 4 = 5.
    const int32_t flags = (tri->Edge12 ? 1 : 0) | (tri->Edge23 ? 2 : 0) | (tri->Edge31 ? 4 : 0);
    stream.WriteInt32(flags);
  }
}

void TTriangleList::LoadFromStream(TStream& stream) {
  FMaterial = LoadedMaterial(ReadUnicodeString(stream));
  FTextureMatrix.Matrix = stream.ReadValue<TMatrix4>();
  FAdvBoundary = stream.ReadUInt8() != 0;
  const int32_t count = stream.ReadInt32();
  // The count is checked against the record size before Clear and SetCapacity, so a count refused
  // by an exception leaves the old triangles in place and reserves nothing.
  stream.CheckCount(count, TriangleRecordSize);
  Clear();
  SetCapacity(count);
  for (int32_t i = 0; i < count; ++i) {
    float f[27];
    stream.ReadBuffer(f, sizeof f);
    const int32_t flags = stream.ReadInt32();
    T3DTriangle* tri = Add();
    tri->Vertex1 = ReadFloats(f + 0);
    tri->Vertex2 = ReadFloats(f + 3);
    tri->Vertex3 = ReadFloats(f + 6);
    tri->Normal1 = ReadFloats(f + 9);
    tri->Normal2 = ReadFloats(f + 12);
    tri->Normal3 = ReadFloats(f + 15);
    tri->Normal = ReadFloats(f + 18);
    tri->TexCoord1 = {f[21], f[22]};
    tri->TexCoord2 = {f[23], f[24]};
    tri->TexCoord3 = {f[25], f[26]};
    tri->Edge12 = (flags & 1) != 0;
    tri->Edge23 = (flags & 2) != 0;
    tri->Edge31 = (flags & 4) != 0;
  }
}

void TTriangleList::SaveTo(TExStream& stream) const {
  stream.WriteString(FMaterial ? FMaterial->MaterialName() : std::string());
  stream.WriteMatrix(FTextureMatrix.Matrix);
  stream.WriteBool(FAdvBoundary);
  stream.WriteInteger(Count());
  for (const auto& tri : FList) {
    const TVector3f v[9] = {tri->Vertex1,
                            tri->Vertex2,
                            tri->Vertex3,
                            tri->Normal1,
                            tri->Normal2,
                            tri->Normal3,
                            tri->Normal,
                            {tri->TexCoord1.x, tri->TexCoord1.y, tri->TexCoord2.x},
                            {tri->TexCoord2.y, tri->TexCoord3.x, tri->TexCoord3.y}};
    stream.WriteVector3fArray(v, 9);
    stream.WriteBool(tri->Edge12);
    stream.WriteBool(tri->Edge23);
    stream.WriteBool(tri->Edge31);
  }
}

void TTriangleList::LoadFrom(TExStream& stream) {
  FMaterial = LoadedMaterial(stream.ReadString());
  FTextureMatrix.Matrix = stream.ReadMatrix<TMatrix4>();
  FAdvBoundary = stream.ReadBool();
  const int32_t count = stream.ReadInteger();
  // Refused before Clear, so the old triangles survive, though the material, matrix and
  // FAdvBoundary have already been replaced. No capacity is reserved from the count; the list
  // grows as records are read.
  if (count < 0) throw ERWError("Invalid array size");
  Clear();
  for (int32_t i = 0; i < count; ++i) {
    TVector3f v[9];
    stream.ReadVector3fArray(v, 8);
    T3DTriangle* tri = Add();
    tri->Vertex1 = v[0];
    tri->Vertex2 = v[1];
    tri->Vertex3 = v[2];
    tri->Normal1 = v[3];
    tri->Normal2 = v[4];
    tri->Normal3 = v[5];
    tri->Normal = v[6];
    tri->TexCoord1 = {v[7].x, v[7].y};
    tri->TexCoord2 = {v[7].z, v[8].x};
    tri->TexCoord3 = {v[8].y, v[8].z};
    tri->Edge12 = stream.ReadBool();
    tri->Edge23 = stream.ReadBool();
    tri->Edge31 = stream.ReadBool();
  }
}

// ---------------------------------------------------------------------------
// The tessellator and its callbacks

// The callbacks GLU calls with the triangulator as polygon data. GLU is C
// code: nothing may be thrown through it, so a failure is kept and raised
// once the polygon is closed.
struct TTessCallbacks {
  static void GLAPIENTRY Vertex(void* vertexData, void* polygonData) {
    auto* self = static_cast<TGLUTriangulator*>(polygonData);
    // After a failure the remaining vertices are ignored until End raises the kept exception.
    if (self->FError) return;
    try {
      self->TessVertex(*static_cast<const TVector3d*>(vertexData));
    } catch (...) {
      self->FError = std::current_exception();
    }
  }
  static void GLAPIENTRY EdgeFlag(GLboolean flag, void* polygonData) {
    static_cast<TGLUTriangulator*>(polygonData)->FTessEdgeFlag = flag != GL_FALSE;
  }
  static void GLAPIENTRY Combine(GLdouble coords[3], void* vertexData[4], GLfloat weight[4], void** outData,
                                 void* polygonData) {
    auto* self = static_cast<TGLUTriangulator*>(polygonData);
    try {
      *outData = const_cast<TVector3d*>(self->TessCombine(coords));
    } catch (...) {
      // GLU needs a vertex; the first source vertex stands in.
      *outData = vertexData[0];
      if (!self->FError) self->FError = std::current_exception();
    }
  }
};

TGLUTesselator::TGLUTesselator() : FTess(gluNewTess()) {
  if (!FTess) throw std::bad_alloc();
  gluTessCallback(FTess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&TTessCallbacks::Vertex));
  // Besides delivering the flags, an edge flag callback makes GLU send separate triangles instead
  // of fans and strips; TessVertex depends on that when it counts vertices in threes.
  gluTessCallback(FTess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&TTessCallbacks::EdgeFlag));
  gluTessCallback(FTess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&TTessCallbacks::Combine));
}

TGLUTesselator::~TGLUTesselator() {
  gluDeleteTess(FTess);
}

// ---------------------------------------------------------------------------
// TGLUTriangulator

TGLUTriangulator* TGLUTriangulator::Create(TTriMesh* owner, TMaterial* material) {
  if (!owner) throw EInvalidOperation("A triangle list made for a mesh needs the mesh");
  return static_cast<TGLUTriangulator*>(owner->AddTriList(std::make_unique<TGLUTriangulator>(material)));
}

// The tessellator belongs to the designer and is shared by its triangulators, so one polygon must
// be finished before another begins. The callbacks find the right triangulator through the polygon
// data.
GLUtesselator* TGLUTriangulator::Tesselator() const {
  if (!Owner() || !Owner()->DS()) throw E3DError("The triangulator has no designer");
  return Owner()->DS()->Tesselator()->Handle();
}

void TGLUTriangulator::Begin(const TVector3d& normal) {
  FTessPoint = 0;
  FTessEdgeFlag = false;
  FTessTriangle = nullptr;
  FNormal = normal;
  FError = nullptr;
}

// The polygon is closed before the error is raised, so that GLU is ready for the next one. The
// kept error is cleared first, as the rethrow leaves the method.
void TGLUTriangulator::End(GLUtesselator* tess) {
  gluTessEndPolygon(tess);
  FTessTriangle = nullptr;
  FTessPoint = 0;
  if (FError) {
    std::exception_ptr error = FError;
    FError = nullptr;
    std::rethrow_exception(error);
  }
}

void TGLUTriangulator::Triangulate(const TVectorList& contour, const TVector3d& normal) {
  int32_t count = contour.Count();
  if (count < 3) return;
  // GLU closes a contour by itself, so a last point that repeats the first is left off: a square
  // given as five points is sent as four.
  if (SameVector(contour[count - 1], contour[0])) --count;
  if (!AllFinite(contour, count)) return;
  GLUtesselator* tess = Tesselator();
  Begin(normal);
  // GLU keeps the normal from one polygon to the next, so it is set anew for each.
  gluTessNormal(tess, normal.x, normal.y, normal.z);
  gluTessBeginPolygon(tess, this);
  gluTessBeginContour(tess);
  // The points' own addresses are both the coordinates and the vertex data.
  auto* points = const_cast<TVector3d*>(contour.Data());
  for (int32_t i = 0; i < count; ++i)
    gluTessVertex(tess, &points[i].x, &points[i]);
  gluTessEndContour(tess);
  End(tess);
}

void TGLUTriangulator::Triangulate(const std::vector<const TVectorList*>& contours, const TVector3d& normal) {
  // One contour with a coordinate that is not finite drops the whole polygon, before GLU or the
  // state of this object is touched. Null contours are passed over.
  for (const TVectorList* contour : contours)
    if (contour && !AllFinite(*contour, contour->Count())) return;
  GLUtesselator* tess = Tesselator();
  Begin(normal);
  gluTessNormal(tess, normal.x, normal.y, normal.z);
  // All contours go into one polygon, so under GLU's default odd winding rule a contour inside
  // another cuts a hole.
  gluTessBeginPolygon(tess, this);
  for (const TVectorList* contour : contours) {
    if (!contour) continue;
    gluTessBeginContour(tess);
    auto* points = const_cast<TVector3d*>(contour->Data());
    for (int32_t i = 0; i < contour->Count(); ++i)
      gluTessVertex(tess, &points[i].x, &points[i]);
    gluTessEndContour(tess);
  }
  End(tess);
}

void TGLUTriangulator::TessVertex(const TVector3d& v) {
  if (!FTessTriangle) {
    // The pointer is kept between callbacks until the third vertex, which works because slots do
    // not move. The triangle is flat: its face and vertex normals are all FNormal.
    FTessTriangle = Add();
    FTessTriangle->ApplyNormal(FNormal);
  }
  const TVector2f tex{static_cast<float>(v.x), static_cast<float>(v.y)};
  switch (FTessPoint) {
  case 0:
    FTessTriangle->Vertex1 = v;
    // GLU's flag describes the edge that starts at the coming vertex, so the flag in force at the
    // first vertex belongs to edge 12, at the second to 23 and at the third to 31.
    FTessTriangle->Edge12 = FTessEdgeFlag;
    FTessTriangle->TexCoord1 = tex;
    break;
  case 1:
    FTessTriangle->Vertex2 = v;
    FTessTriangle->Edge23 = FTessEdgeFlag;
    FTessTriangle->TexCoord2 = tex;
    break;
  default:
    FTessTriangle->Vertex3 = v;
    FTessTriangle->Edge31 = FTessEdgeFlag;
    FTessTriangle->TexCoord3 = tex;
    break;
  }
  if (++FTessPoint > 2) {
    FTessTriangle = nullptr;
    FTessPoint = 0;
  }
}

const TVector3d* TGLUTriangulator::TessCombine(const double coords[3]) {
  if (!FNewVertices) FNewVertices = std::make_unique<std::deque<TVector3d>>();
  // GLU holds the returned address until the polygon ends. A deque does not move its elements when
  // it grows at the end, while a vector could leave GLU with a stale pointer.
  FNewVertices->push_back({coords[0], coords[1], coords[2]});
  return &FNewVertices->back();
}

} // namespace orv
