#include "kernel/Kernel3D.Mesh.h"

#include <cmath>
#include <unordered_map>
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
  auto operator<=>(const TGridPoint&) const = default;
};

TGridPoint GridPoint(const TVector3d& v) {
  return {std::llround(v.x / GeomEpsilon), std::llround(v.y / GeomEpsilon), std::llround(v.z / GeomEpsilon)};
}

// A side by its two end points, in either direction.
struct TSideKey {
  TGridPoint A, B;
  bool operator==(const TSideKey&) const = default;
};

TSideKey SideKey(const TVector3d& p, const TVector3d& q) {
  TGridPoint a = GridPoint(p), b = GridPoint(q);
  if (b < a) std::swap(a, b);
  return {a, b};
}

struct TSideKeyHash {
  size_t operator()(const TSideKey& k) const {
    size_t h = 1469598103934665603ull;
    for (int64_t v : {k.A.X, k.A.Y, k.A.Z, k.B.X, k.B.Y, k.B.Z})
      h = (h ^ static_cast<size_t>(v)) * 1099511628211ull;
    return h;
  }
};

// One side of one triangle.
struct TSideRef {
  T3DTriangle* Tri;
  int32_t Side; // 0: 1-2, 1: 2-3, 2: 3-1
  const TMaterial* Material;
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
  return (a - b).Length() < GeomEpsilon;
}

// The vertex normals of both triangles agree at both ends of the side.
bool OneSmoothingGroup(const TSideRef& a, const TSideRef& b) {
  for (int32_t k = 0; k < 2; ++k) {
    const int32_t ca = (a.Side + k) % 3;
    const TGridPoint p = GridPoint(Corner(*a.Tri, ca));
    int32_t cb = b.Side;
    if (!(GridPoint(Corner(*b.Tri, cb)) == p)) cb = (b.Side + 1) % 3;
    if (!SameNormal(CornerNormal(*a.Tri, ca), CornerNormal(*b.Tri, cb))) return false;
  }
  return true;
}

} // namespace

int32_t TTriMesh::ClearFlatEdgeFlags() {
  std::unordered_map<TSideKey, std::vector<TSideRef>, TSideKeyHash> sides;
  for (const auto& list : FTriLists) {
    const TMaterial* material = list->Material() ? list->Material() : FMaterial;
    for (int32_t i = 0; i < list->Count(); ++i) {
      T3DTriangle* t = list->EditTriangle(i);
      for (int32_t side = 0; side < 3; ++side)
        sides[SideKey(Corner(*t, side), Corner(*t, (side + 1) % 3))].push_back({t, side, material});
    }
  }
  int32_t cleared = 0;
  for (auto& [key, refs] : sides) {
    if (refs.size() < 2 || key.A == key.B) continue;
    // Decided for every side before any flag changes.
    std::vector<bool> flat(refs.size(), false);
    for (size_t i = 0; i < refs.size(); ++i) {
      const TSideRef& a = refs[i];
      if (!SideFlag(*a.Tri, a.Side)) continue;
      TVector3d n;
      if (!PlaneNormal(*a.Tri, n)) continue;
      bool partner = false, feature = false;
      for (size_t j = 0; j < refs.size() && !feature; ++j) {
        const TSideRef& b = refs[j];
        if (j == i || b.Tri == a.Tri) continue;
        TVector3d m;
        if (!PlaneNormal(*b.Tri, m) || !InPlaneOf(*a.Tri, n, *b.Tri)) {
          feature = true;
        } else if (VectorDotProduct(n, m) > 0) {
          if (b.Material == a.Material && OneSmoothingGroup(a, b))
            partner = true;
          else
            feature = true;
        }
        // A coplanar triangle facing the other way is the back of a
        // two-sided face: it neither makes nor breaks the edge.
      }
      flat[i] = partner && !feature;
    }
    for (size_t i = 0; i < refs.size(); ++i)
      if (flat[i]) {
        SideFlag(*refs[i].Tri, refs[i].Side) = false;
        ++cleared;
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
