#include "kernel/Kernel3D.Mesh.h"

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
