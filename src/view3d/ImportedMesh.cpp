/*
 * Turns the meshes of an outside 3D file into two-sided triangle lists and stores them in binary
 * and XML form. Both LoadFromFile methods get the file through LoadImportFile, which throws before
 * the target object is touched, and hand its meshes to LoadMeshes, where MeshMaterial finds or
 * creates the material and a callback delivers the triangles. Build refreshes the size before
 * CalcTextureMatrices, because the matrices are derived from the box between GMin and GMax.
 */
#include "view3d/ImportedMesh.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

#include "base/Localization.h"
#include "formats/NativeXml.Objects.h"
#include "formats/StreamWrapper.h"
#include "geometry/Geometry3D.Matrix.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "platform/FileUtils.h"

namespace orv {

const TObject3DClass TImportedMesh::ClassInfo{"TImportedMesh", &TTriMesh::ClassInfo,
                                              &TObject3DClass::New<TImportedMesh>};
const TObject3DClass TImportedAsm::ClassInfo{"TImportedAsm", &TFurnAsm::ClassInfo, &TObject3DClass::New<TImportedAsm>};

namespace {

// Texture sizes smaller than this in magnitude get the factor 1 instead of their reciprocal, so a
// factor does not exceed 1000 and a flat box causes no division by zero.
constexpr double MinTexScale = 0.001;

// A made-up material name: "Mtl" and a pseudo-random number below
// 2147483647 as 8 hexadecimal digits, drawn again while the designer
// already has a material of that name (a name of an earlier run must not
// hand this mesh a foreign material).
TImportedMesh::TNameDraw& NameDraw() {
  static TImportedMesh::TNameDraw draw;
  return draw;
}

int32_t DrawNumber() {
  if (const auto& draw = NameDraw()) return draw();
  // Seeded once, on the first draw that finds no replacement function. The upper bound of the
  // distribution is inclusive.
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int32_t>(0, 2147483646)(generator);
}

std::string NewMaterialName(const TMaterialList* list) {
  for (;;) {
    // Prefix, 8 digits and the terminator take 12 of the 16 bytes; the number 255 gives
    // "Mtl000000FF".
    char text[16];
    std::snprintf(text, sizeof text, "%s%08X", TImportedMesh::NoNamePrefix, static_cast<unsigned>(DrawNumber()));
    // Without a list the first name is taken. A replacement draw has to vary its numbers, since
    // the loop ends only on a free name.
    if (!list || !list->MaterialExists(text)) return text;
  }
}

TVector3d Vec(const double v[3]) {
  return {v[0], v[1], v[2]};
}

} // namespace

E3DFileReadError::E3DFileReadError(const std::string& fileName, T3DImportFailure failure, const std::string& detail)
    : E3DImportError(TranslateFmt("Ошибка чтения файла %s: %s", {fileName, TranslateStr(ImportFailureReason(failure))}),
                     failure, detail),
      FFileName(fileName), FReason(TranslateStr(ImportFailureReason(failure))) {}

TIntf<IF3DFile> LoadImportFile(const std::string& fileName) {
  TIntf<IF3DFile> file;
  try {
    LoadFile(file, fileName);
  } catch (const E3DImportError& e) {
    // The user reads the program's own reason; what the mesh library or the
    // reader said goes to the debug log.
    if (!e.Detail().empty()) WriteDebugLog("Import of " + fileName + " failed: " + e.Detail());
    throw E3DFileReadError(fileName, e.Failure(), e.Detail());
  }
  // A reader that returns normally but delivers no object counts as a damaged file, so callers can
  // use the result without a check of their own.
  if (!file) throw E3DFileReadError(fileName, T3DImportFailure::Damaged, "no file object");
  return file;
}

// ---- TImportedMesh ----

TImportedMesh::TNameDraw TImportedMesh::SetNameDraw(TNameDraw draw) {
  // The moved-from function has an unspecified content until the next line assigns the new one.
  TNameDraw old = std::move(NameDraw());
  NameDraw() = std::move(draw);
  return old;
}

TMaterial* TImportedMesh::MeshMaterial(IF3DMesh* mesh) {
  TMaterialList* materials = DS() ? DS()->MtList() : nullptr;
  std::string name = mesh->GetMaterialName();
  if (name.empty()) name = NewMaterialName(materials);
  if (!materials) return nullptr;
  TMaterial* material = materials->Find(name);
  // A material the designer already has is returned unchanged: colour and opacity from the file
  // apply only to one created here, and meshes of the same name share it.
  if (material) return material;
  material = materials->AddMaterial(name);
  TIntf<IF3DMaterial> info;
  mesh->GetMaterial(info);
  if (info) {
    const uint32_t color = info->GetColor();
    if (color != IF3DMaterial::NoColor) {
      material->SetDiffuseColor(static_cast<TColor>(color));
      material->SetColorUse(true);
    }
    // Opacity is turned round, so 0.25 in the file becomes a transparency of 0.75. Unlike the
    // colour, it is set whenever the mesh has material data.
    material->SetTransparentValue(static_cast<float>(1 - info->GetOpacity()));
  }
  return material;
}

void TImportedMesh::LoadMeshes(const std::vector<IF3DMesh*>& meshes, bool clearFlatSides) {
  // The lists are created first, in the order of the meshes, because the callback uses the entry
  // number of a list as the index of its mesh. Skipping a mesh here would shift the triangles into
  // wrong lists.
  std::vector<TTwoSidedFaces> lists;
  lists.reserve(meshes.size());
  for (IF3DMesh* mesh : meshes) {
    TTriangleList* list = AddTriList(std::make_unique<TTriangleList>(MeshMaterial(mesh)));
    lists.push_back({list, mesh->GetTriangleCount()});
  }
  AddTwoSidedFaces(
      lists,
      [&meshes](size_t entry, int32_t index, T3DTriangle& t) {
        T3DImportTriangle src;
        if (!meshes[entry]->GetTriangle(index, src)) return false;
        t.Vertex1 = Vec(src.Vertex[0]);
        t.Vertex2 = Vec(src.Vertex[1]);
        t.Vertex3 = Vec(src.Vertex[2]);
        t.Normal1 = Vec(src.Normal[0]);
        t.Normal2 = Vec(src.Normal[1]);
        t.Normal3 = Vec(src.Normal[2]);
        t.TexCoord1 = {static_cast<float>(src.TexCoord[0][0]), static_cast<float>(src.TexCoord[0][1])};
        t.TexCoord2 = {static_cast<float>(src.TexCoord[1][0]), static_cast<float>(src.TexCoord[1][1])};
        t.TexCoord3 = {static_cast<float>(src.TexCoord[2][0]), static_cast<float>(src.TexCoord[2][1])};
        t.Edge12 = t.Edge23 = t.Edge31 = true;
        t.CalcNormal();
        return true;
      },
      clearFlatSides);
}

void TImportedMesh::LoadMesh(IF3DMesh* mesh) {
  LoadMeshes({mesh}, false);
}

void TImportedMesh::LoadFromFile(const std::string& fileName) {
  TIntf<IF3DFile> file = LoadImportFile(fileName);
  const int32_t count = file->GetMeshCount();
  // Holds the references that keep the raw pointers in meshes valid until LoadMeshes is done. The
  // pointer is taken before the move, which empties the local variable. Meshes that cannot be
  // fetched are left out.
  std::vector<TIntf<IF3DMesh>> held;
  std::vector<IF3DMesh*> meshes;
  for (int32_t i = 0; i < count; ++i) {
    TIntf<IF3DMesh> mesh;
    if (file->GetMesh(i, mesh) && mesh) {
      meshes.push_back(mesh.Get());
      held.push_back(std::move(mesh));
    }
  }
  // The reader flags every side of its triangles; the diagonals of flat
  // faces (a quad given as two triangles) are no edges.
  LoadMeshes(meshes, true);
  SizeChanged();
}

void TImportedMesh::CalcTextureMatrices() {
  for (int32_t index = 0; index < TriListsCount(); ++index) {
    TTriangleList* list = GetTriList(index);
    if (list->Count() < 1) continue;
    // The list's own material wins over the object's; with neither, the matrix stays as it is.
    const TMaterial* m = list->Material() ? list->Material() : Material();
    if (!m) continue;
    double angle = static_cast<float>(m->Angle() * static_cast<float>(std::numbers::pi / 180));
    double tx, ty, sx, sy;
    if (m->Stretch()) {
      const double quarter = std::numbers::pi / 2;
      // A stretched texture turns only in quarter steps: 100 degrees is 1.11 quarters, which
      // rounds to 1 and gives 90 degrees.
      angle = std::nearbyint(angle / quarter) * quarter;
      tx = -GMin().x;
      ty = -GMin().y;
      sx = GMax().x - GMin().x;
      sy = GMax().y - GMin().y;
      const double turns = angle / std::numbers::pi;
      // Counted in half turns, 90 degrees is 0.5 and lies far from a whole number, so width and
      // height change places for the texture lying on its side; 180 degrees is 1 and keeps them.
      // The tolerance absorbs rounding errors.
      if (std::fabs(turns - std::nearbyint(turns)) > 0.01) std::swap(sx, sy);
    } else {
      // Moves the box's minimum corner to the origin and adds the material's offset: a minimum of
      // 100 and an offset of 20 give -80.
      tx = m->TexDX() - GMin().x;
      ty = m->TexDY() - GMin().y;
      sx = m->TexSX();
      sy = m->TexSY();
    }
    // A size of 500 gives 0.002, so one unit of texture spans 500 units of the model. A negative
    // size keeps its sign.
    double kx = std::fabs(sx) < MinTexScale ? 1 : 1 / sx;
    double ky = std::fabs(sy) < MinTexScale ? 1 : 1 / sy;
    if (Material() && Material()->Retry()) {
      kx /= 2;
      ky /= 2;
    }
    TMatrix3D& matrix = list->TextureMatrix();
    matrix.LoadIdentity();
    // The negated y factor flips the texture vertically. Scaling, rotation and translation do not
    // commute, so changing the order of these calls moves the texture.
    matrix.Scale(kx, -ky, 1);
    matrix.RotateZ(angle);
    matrix.Translate(tx, ty, 0);
  }
}

void TImportedMesh::Build() {
  TTriMesh::Build();
  SizeChanged();
  CalcTextureMatrices();
  T3DEdgeList* edges = Edges();
  edges->Clear();
  const TVector3d& a = GMin();
  const TVector3d& b = GMax();
  // The bits of i choose between minimum and maximum for x, y and z: i = 5 sets bits 0 and 2 and
  // gives b.x, a.y, b.z.
  for (int i = 0; i < 8; ++i)
    edges->AddPoint((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
}

void TImportedMesh::SaveToXBS(TXBSNode* node) const {
  TTriMesh::SaveToXBS(node);
  const std::string mat = MaterialName();
  if (!mat.empty()) node->WriteString("Mat", mat);
  if (TriListsCount() > 0) {
    TMemoryStream data;
    SaveTriData(data);
    node->WriteData("TriData", data.Bytes().data(), data.Size());
  }
  if (EdgesCount() > 0) {
    TMemoryStream data;
    EdgeList()->SaveToStream(data);
    node->WriteData("Edges", data.Bytes().data(), data.Size());
  }
}

void TImportedMesh::LoadFromXBS(TXBSNode* node) {
  TTriMesh::LoadFromXBS(node);
  // SaveToXBS leaves out what is empty, so each node is looked up before it is read; a missing
  // "Mat" keeps the current material name.
  if (node->FindNode("Mat")) SetMaterialName(node->ReadString("Mat"));
  if (const TXBSNode* tri = node->FindNode("TriData")) {
    TMemoryStream data(tri->Data().data(), tri->Data().size());
    LoadTriData(data);
  }
  if (const TXBSNode* edges = node->FindNode("Edges")) {
    TMemoryStream data(edges->Data().data(), edges->Data().size());
    Edges()->LoadFromStream(data);
  }
  SizeChanged();
}

void TImportedMesh::SaveToXml(TXmlNode node) const {
  TTriMesh::SaveToXml(node);
  if (TriListsCount() > 0) {
    TMemoryStream data;
    {
      // The inner scope ends the wrapper's life before the bytes are taken, so anything it does on
      // destruction is included. LoadFromXml has to read through the same wrapper.
      TExStream stream(&data);
      SaveTriData(stream);
    }
    XmlWriteBinary(node, "TriData", data.Bytes().data(), data.Bytes().size());
  }
  if (EdgesCount() > 0) EdgeList()->SaveToXml(node.NodeNew("Edges"));
}

void TImportedMesh::LoadFromXml(TXmlNode node) {
  TTriMesh::LoadFromXml(node);
  // Cleared before reading, so that a block that breaks off leaves only triangles of this
  // document, and a node without "TriData" leaves none.
  ClearTriLists();
  std::vector<uint8_t> bytes;
  if (XmlReadBinary(node, "TriData", bytes)) {
    TMemoryStream data(std::move(bytes));
    TExStream stream(&data);
    try {
      LoadTriData(stream);
    } catch (const ERWError&) {
      // A damaged block keeps the triangles read so far.
      return;
    } catch (const EReadError&) {
      // So does a block that breaks off.
      return;
    }
    SizeChanged();
  }
  if (TXmlNode edges = node.NodeByName("Edges")) Edges()->LoadFromXml(edges);
}

// ---- TImportedAsm ----

void TImportedAsm::LoadFromFile(const std::string& fileName) {
  TIntf<IF3DFile> file = LoadImportFile(fileName);
  const int32_t count = file->GetMeshCount();
  for (int32_t i = 0; i < count; ++i) {
    TIntf<IF3DMesh> mesh;
    if (!file->GetMesh(i, mesh) || !mesh) continue;
    // Set inside the loop, after the check, so a file without a usable mesh does not rename the
    // assembly. "chair.obj" gives the name "chair".
    SetName(ChangeFileExt(ExtractFileName(fileName), ""));
    TImportedMesh* child = TImportedMesh::CreateOwned(this);
    // The name comes straight from the file; for a nameless mesh it stays empty, although
    // MeshMaterial makes up a name for the material.
    child->SetName(mesh->GetMaterialName());
    // As for a single imported mesh: the diagonals of flat faces are no
    // edges.
    child->LoadMeshes({mesh.Get()}, true);
    child->SizeChanged();
  }
}

void TImportedAsm::Scale(double factor) {
  const TMatrix4 scale = CreateScaleMatrix(factor, factor, factor);
  DoAction([&](TObject3D* obj) {
    // Objects that are not triangle meshes are passed over. Each mesh updates its own size before
    // the assembly does so at the end.
    if (auto* mesh = dynamic_cast<TTriMesh*>(obj)) {
      mesh->Transform(scale, false);
      mesh->SizeChanged();
    }
  });
  SizeChanged();
}

} // namespace orv
