// TriData, the triangle data of one mesh (integers little-endian, texts in
// the ANSI code page):
//   int32 version (1, not checked), int32 n + n bytes the mesh's material,
//   int32 list count, then per list: int32 n + n bytes its material (empty
//   without), int32 side flag (1: the edge faces), int32 triangle count,
//   per triangle 21 float32 (three vertices, three vertex normals, the face
//   normal) and 6 float32 texture coordinates, then int32 edge bits (bit 0
//   edge 1-2 drawn, bit 1 edge 2-3, bit 2 edge 3-1).
#include "korvanel/Falvis7Exporter.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/Localization.h"
#include "furniture/FurnBlocks.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.Materials.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "view3d/ImportedMesh.h"

namespace orv {

namespace {

constexpr int32_t TriDataVersion = 1;
// The 108-byte record (21 floats of vertices and normals, 6 of texture
// coordinates) and the edge bits.
constexpr int64_t TriangleRecordSize = 108 + 4;

// The bytes go out in the processor's own order, which gives the little-endian layout on a
// little-endian machine; ReadInt relies on the same.
void WriteInt(TStream& s, int32_t v) {
  s.WriteBuffer(&v, 4);
}
// Narrowed to single precision, so a coordinate keeps about seven significant digits through a
// write and a read.
void WriteFloat(TStream& s, double v) {
  const float f = static_cast<float>(v);
  s.WriteBuffer(&f, 4);
}
void WriteAnsi(TStream& s, const std::string& utf8) {
  // Converted first, because the length counts ANSI bytes: a six-letter Cyrillic name is 12 bytes
  // in UTF-8 but is written with length 6 in code page 1251.
  const std::string ansi = Utf8ToAnsi(utf8);
  WriteInt(s, static_cast<int32_t>(ansi.size()));
  s.WriteBuffer(ansi.data(), static_cast<int64_t>(ansi.size()));
}

int32_t ReadInt(TStream& s) {
  int32_t v = 0;
  s.ReadBuffer(&v, 4); // raises EReadError when the data ends
  return v;
}
float ReadFloat(TStream& s) {
  float v = 0;
  s.ReadBuffer(&v, 4);
  return v;
}
// A length-prefixed text; a length below 1 gives def.
std::string ReadAnsi(TStream& s, const char* def) {
  const int32_t n = ReadInt(s);
  if (n < 1) return def;
  // Checked against the bytes left before the string is allocated, so a damaged length cannot ask
  // for a huge buffer.
  s.CheckCount(n, 1);
  std::string ansi(static_cast<size_t>(n), '\0');
  s.ReadBuffer(ansi.data(), n);
  return AnsiToUtf8(ansi);
}

void WriteVec(TStream& s, const TVector3d& v) {
  WriteFloat(s, v.x);
  WriteFloat(s, v.y);
  WriteFloat(s, v.z);
}
TVector3d ReadVec(TStream& s) {
  TVector3d v;
  v.x = ReadFloat(s);
  v.y = ReadFloat(s);
  v.z = ReadFloat(s);
  return v;
}
void WriteTex(TStream& s, const TVector2f& t) {
  // Copies the vector as raw memory, which needs it to be exactly two packed floats; the
  // static_assert below holds that.
  s.WriteBuffer(&t, sizeof(float) * 2);
}
TVector2f ReadTex(TStream& s) {
  TVector2f t{};
  s.ReadBuffer(&t, sizeof(float) * 2);
  return t;
}

bool IsSideSurface(const TTriangleList* list) {
  // A list that was itself read from an exchange document answers from its stored flag, so the
  // side mark survives another export. Other lists are told by their class.
  if (auto* own = dynamic_cast<const TFalvisTriList*>(list)) return own->SideSurface;
  return dynamic_cast<const TExtrusionSide*>(list) || dynamic_cast<const TTrajectorySide*>(list);
}

// One triangle as read, before anything of the mesh changes.
struct TReadTriangle {
  TVector3d V1, V2, V3, N1, N2, N3;
  TVector2f T1, T2, T3;
  int32_t Edges = 0;
};
struct TReadList {
  std::string Material;
  bool Side = false;
  std::vector<TReadTriangle> Triangles;
};

} // namespace

static_assert(sizeof(TVector2f) == 2 * sizeof(float));

TFalvisDoc::TFalvisDoc(TDesigner3D* ds) : TXBS3DFile(ds) {
  SetCompress(true);
}

// ReadTriData reads these values back by position alone, so a change of order or width here must
// be made there too.
void TFalvisDoc::WriteTriData(const TTriMesh& mesh, TStream& s) {
  WriteInt(s, TriDataVersion);
  WriteAnsi(s, mesh.MaterialName());
  WriteInt(s, mesh.TriListsCount());
  for (int32_t i = 0; i < mesh.TriListsCount(); ++i) {
    const TTriangleList* list = mesh.TriLists(i);
    WriteAnsi(s, list->Material() ? list->Material()->MaterialName() : std::string());
    WriteInt(s, IsSideSurface(list) ? 1 : 0);
    WriteInt(s, list->Count());
    for (int32_t k = 0; k < list->Count(); ++k) {
      const T3DTriangle* t = list->Triangles(k);
      WriteVec(s, t->Vertex1);
      WriteVec(s, t->Vertex2);
      WriteVec(s, t->Vertex3);
      WriteVec(s, t->Normal1);
      WriteVec(s, t->Normal2);
      WriteVec(s, t->Normal3);
      WriteVec(s, t->Normal);
      WriteTex(s, t->TexCoord1);
      WriteTex(s, t->TexCoord2);
      WriteTex(s, t->TexCoord3);
      // One bit per drawn edge: with edges 1-2 and 3-1 drawn this is 1 | 4 = 5, from which the
      // reader sets Edge12 and Edge31 and clears Edge23.
      WriteInt(s, (t->Edge12 ? 1 : 0) | (t->Edge23 ? 2 : 0) | (t->Edge31 ? 4 : 0));
    }
  }
}

void TFalvisDoc::ReadTriData(TTriMesh& mesh, TStream& s) {
  ReadInt(s); // version
  const std::string material = ReadAnsi(s, "Noname");
  const int32_t listCount = ReadInt(s);
  s.CheckCount(listCount, 12); // a list holds at least its three numbers
  std::vector<TReadList> lists(static_cast<size_t>(listCount));
  for (TReadList& list : lists) {
    // An empty name is stored with length 0 and so comes back as "Unknown", just as an empty mesh
    // material comes back as "Noname".
    list.Material = ReadAnsi(s, "Unknown");
    list.Side = (ReadInt(s) & 1) != 0;
    const int32_t count = ReadInt(s);
    // Each triangle takes 112 bytes, so 1120 bytes left allow at most 10; this must precede the
    // resize, which allocates by the count.
    s.CheckCount(count, TriangleRecordSize);
    list.Triangles.resize(static_cast<size_t>(count));
    for (TReadTriangle& t : list.Triangles) {
      t.V1 = ReadVec(s);
      t.V2 = ReadVec(s);
      t.V3 = ReadVec(s);
      t.N1 = ReadVec(s);
      t.N2 = ReadVec(s);
      t.N3 = ReadVec(s);
      // Still has to be read, to move past its 12 bytes to the texture coordinates.
      ReadVec(s); // the face normal is computed from the vertices
      t.T1 = ReadTex(s);
      t.T2 = ReadTex(s);
      t.T3 = ReadTex(s);
      t.Edges = ReadInt(s);
    }
  }

  // All input has been read by now; a read error above leaves the mesh with its former lists and
  // material.
  mesh.ClearTriLists();
  mesh.SetMaterialName(material);
  TMaterialList* materials = mesh.DS() ? mesh.DS()->MtList() : nullptr;
  for (const TReadList& read : lists) {
    // Materials are looked up by name in the designer's list. A mesh without a designer or
    // material list gets lists with a null material, and the names read are dropped.
    auto list = std::make_unique<TFalvisTriList>(materials ? materials->AddMaterial(read.Material) : nullptr);
    list->SideSurface = read.Side;
    list->SetCapacity(static_cast<int32_t>(read.Triangles.size()));
    for (const TReadTriangle& r : read.Triangles) {
      T3DTriangle* t = list->Add();
      t->Vertex1 = r.V1;
      t->Vertex2 = r.V2;
      t->Vertex3 = r.V3;
      t->Normal1 = r.N1;
      t->Normal2 = r.N2;
      t->Normal3 = r.N3;
      // Needs the three vertices, so it comes after they are set.
      t->CalcNormal();
      t->TexCoord1 = r.T1;
      t->TexCoord2 = r.T2;
      t->TexCoord3 = r.T3;
      t->Edge12 = (r.Edges & 1) != 0;
      t->Edge23 = (r.Edges & 2) != 0;
      t->Edge31 = (r.Edges & 4) != 0;
    }
    mesh.AddTriList(std::move(list));
  }
}

void TFalvisDoc::ExportModel(const TModel3D* model, bool embedModel) {
  SetName("Model");
  TXBSNode* node = ModelNode();
  node->NodesClear();
  ExportList(model, node);
  TXBSNode* materials = MaterialsNode();
  materials->NodesClear();
  if (DS() && DS()->MtList()) DS()->MtList()->SaveToXBS(materials, nullptr);
  // Deleted even when no model is embedded, so that the document does not keep the model of an
  // earlier export beside the new scene.
  if (TXBSNode* old = FindNode("B3D")) old->Delete();
  if (embedModel) {
    FileFormatX3D::TXml3D xml(DS());
    xml.WriteHeader();
    // Takes the model itself, not the nodes written above, so the classes given to IgnoreClass are
    // not left out of the embedded copy.
    xml.SaveModel(model);
    TMemoryStream bytes;
    xml.SaveToStream(bytes);
    NodeNew("B3D")->SetData(bytes.Memory(), bytes.Size());
  }
}

std::vector<uint8_t> TFalvisDoc::EmbeddedModel() const {
  const TXBSNode* node = FindNode("B3D");
  return node ? node->Data() : std::vector<uint8_t>();
}

void TFalvisDoc::ExportList(const T3DObjectList* list, TXBSNode* parent) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    const TObject3D* obj = list->Objects(i);
    // Skipping a list also leaves out everything below it, since its children are reached only
    // through ExportObject.
    if (FIgnoredClasses.count(obj->ClassType())) continue;
    ExportObject(obj, parent->NodeNew());
  }
}

void TFalvisDoc::ExportObject(const TObject3D* obj, TXBSNode* node) {
  // Lists branch off first and recurse; an object that is neither list nor mesh keeps only the
  // common values, without any geometry.
  if (auto* list = dynamic_cast<const T3DObjectList*>(obj)) {
    node->SetName("List");
    ExportList(list, node->NodeNew("Children"));
  } else if (auto* mesh = dynamic_cast<const TTriMesh*>(obj)) {
    node->SetName("Mesh");
    TMemoryStream data;
    WriteTriData(*mesh, data);
    node->NodeNew("TriData")->SetData(data.Memory(), data.Size());
  } else {
    node->SetName("Obj");
  }
  WriteObjectNode(obj, node);
}

void TFalvisDoc::WriteObjectNode(const TObject3D* obj, TXBSNode* node) {
  node->WriteString("Name", obj->Name());
  node->WriteInteger("UID", obj->UID());
  node->WriteInteger("Color", static_cast<int32_t>(obj->Color()));
  node->WriteFloat("X", obj->Position().x);
  node->WriteFloat("Y", obj->Position().y);
  node->WriteFloat("Z", obj->Position().z);
  // The imaginary parts go to RX, RY and RZ and the real part to RW, so an unrotated object is
  // stored as 0, 0, 0, 1. These are not angles.
  const TQuaternion& q = obj->Rotation();
  node->WriteFloat("RX", q.ImagPart.x);
  node->WriteFloat("RY", q.ImagPart.y);
  node->WriteFloat("RZ", q.ImagPart.z);
  node->WriteFloat("RW", q.RealPart);
  if (obj->EdgesCount() > 0) {
    TMemoryStream edges;
    obj->EdgeList()->SaveToStream(edges);
    node->NodeNew("Edges")->SetData(edges.Memory(), edges.Size());
  }
}

void TFalvisDoc::LoadFromFile(const std::string& fileName) {
  TXBS3DFile::LoadFromFile(fileName);
  // Set after the base call: LoadFromStream clears the name, which would wipe it if the base reads
  // through that method.
  FFileName = fileName;
}

void TFalvisDoc::LoadFromStream(TStream& stream) {
  // Otherwise an error while importing from a stream would name the file loaded before it.
  FFileName.clear();
  TXBS3DFile::LoadFromStream(stream);
}

void TFalvisDoc::ImportModel(T3DObjectList* dest) {
  try {
    // ModelNode creates the node when it is absent, so a document without "Model" imports no
    // objects and raises no error.
    ImportList(ModelNode(), dest);
  } catch (const EReadError& e) {
    // Without a file name the original error passes on unchanged; errors other than EReadError are
    // not caught here at all.
    if (FFileName.empty()) throw;
    throw EReadError(TranslateFmt("Ошибка чтения файла %s: %s", {FFileName, e.what()}));
  }
  // Reached only when all objects were read. By then the triangle lists have already obtained
  // their materials by name through AddMaterial.
  if (TXBSNode* materials = FindNode("Materials"); materials && dest->DS() && dest->DS()->MtList())
    dest->DS()->MtList()->LoadFromXBS(materials);
}

void TFalvisDoc::ImportList(TXBSNode* parent, T3DObjectList* dest) {
  TUpdateBracket bracket(dest);
  for (int32_t i = 0; i < parent->Count(); ++i) {
    TXBSNode* node = parent->Nodes(i);
    const std::string kind = node->Name();
    // Holds the object until it is complete: when its data or children fail to read, it is freed
    // and never reaches dest, while the siblings finished before it stay.
    std::unique_ptr<TObject3D> obj;
    if (kind == "List") {
      auto block = TFurnBlock::Create(dest->DS());
      // The block is filled before it has an owner, so nested objects reach dest only together
      // with their whole block.
      if (TXBSNode* children = node->FindNode("Children")) ImportList(children, block.get());
      obj = std::move(block);
    } else if (kind == "Mesh") {
      auto mesh = TImportedMesh::Create(dest->DS());
      if (TXBSNode* data = node->FindNode("TriData")) {
        TMemoryStream bytes(data->Data().data(), data->Data().size());
        ReadTriData(*mesh, bytes);
      }
      mesh->Build();
      obj = std::move(mesh);
    } else {
      obj = TObject3D::Create(dest->DS());
    }
    obj->SetName(node->ReadString("Name"));
    obj->SetColor(static_cast<TColor>(node->ReadInteger("Color")));
    obj->SetPosition({node->ReadFloat("X"), node->ReadFloat("Y"), node->ReadFloat("Z")});
    TQuaternion q;
    q.ImagPart = {node->ReadFloat("RX"), node->ReadFloat("RY"), node->ReadFloat("RZ")};
    // The default of 1 makes a node without rotation values an unrotated object; with a real part
    // of 0 the quaternion would be all zeros and describe no rotation.
    q.RealPart = node->ReadFloat("RW", 1.0);
    obj->SetRotation(q);
    if (TXBSNode* edges = node->FindNode("Edges")) {
      TMemoryStream bytes(edges->Data().data(), edges->Data().size());
      obj->Edges()->LoadFromStream(bytes);
    }
    obj->SizeChanged();
    // The last step: the object is handed over only after its values and edges are in place, and
    // from here on the unique_ptr no longer frees it.
    obj.release()->SetOwner(dest);
  }
}

} // namespace orv
