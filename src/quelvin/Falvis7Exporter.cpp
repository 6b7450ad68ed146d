/*
 * Converts a tree of 3D objects to document nodes and back, and puts a four-byte magic in front of
 * the stored document. Export and import both recurse through nested lists, and the node name
 * chosen on export decides which class import creates. Saving writes only what the node tree
 * holds, so ExportModel comes before SaveToStream, and LoadFromStream before ImportModel. Mesh
 * data and the common object values are written by static helpers of the kernel's class of the
 * same name.
 */
#include "quelvin/Falvis7Exporter.h"

#include <memory>

#include "furniture/FurnBlocks.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.Mesh.h"
#include "korvanel/Falvis7Exporter.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ImportedMesh.h"

namespace orv::quelvin {

TFalvisDoc::TFalvisDoc() : TXBSDoc("Model") {
  SetCompress(true);
}

void TFalvisDoc::SaveToStream(TStream& stream) {
  const uint32_t magic = X3DMagicOVFL;
  stream.WriteBuffer(&magic, 4);
  TXBSDoc::SaveToStream(stream);
}

void TFalvisDoc::LoadFromStream(TStream& stream) {
  uint32_t magic = 0;
  // The length is checked first so that a short stream gives the same error as a wrong magic.
  if (stream.Size() - stream.Position() < 4) throw ERangeError("Wrong falvis header");
  stream.ReadBuffer(&magic, 4);
  if (magic != X3DMagicOVFL) throw ERangeError("Wrong falvis header");
  TXBSDoc::LoadFromStream(stream);
}

void TFalvisDoc::ExportModel(const T3DObjectList* model) {
  SetName("Model");
  TXBSNode* node = FindNode("Model");
  if (!node) node = NodeNew("Model");
  // Without this a second export would append its objects to those of the first.
  node->NodesClear();
  ExportList(model, node);
}

void TFalvisDoc::ExportList(const T3DObjectList* list, TXBSNode* parent) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    const TObject3D* obj = list->Objects(i);
    // Skipping a list drops its whole subtree, because its children are reached only through
    // ExportObject.
    if (FIgnoredClasses.count(obj->ClassType())) continue;
    ExportObject(obj, parent->NodeNew());
  }
}

void TFalvisDoc::ExportObject(const TObject3D* obj, TXBSNode* node) {
  if (auto* list = dynamic_cast<const T3DObjectList*>(obj)) {
    node->SetName("List");
    ExportList(list, node->NodeNew("Children"));
  } else if (auto* mesh = dynamic_cast<const TTriMesh*>(obj)) {
    node->SetName("Mesh");
    TMemoryStream data;
    orv::TFalvisDoc::WriteTriData(*mesh, data);
    node->NodeNew("TriData")->SetData(data.Memory(), data.Size());
  } else {
    node->SetName("Obj");
  }
  orv::TFalvisDoc::WriteObjectNode(obj, node);
}

void TFalvisDoc::ImportModel(T3DObjectList* dest) {
  FModel = dest->Model();
  TXBSNode* node = FindNode("Model");
  if (!node) node = NodeNew("Model");
  ImportList(node, dest);
}

void TFalvisDoc::ImportList(const TXBSNode* parent, T3DObjectList* dest) {
  TUpdateBracket bracket(dest);
  for (int32_t i = 0; i < parent->Count(); ++i) {
    const TXBSNode* node = parent->Nodes(i);
    const std::string kind = node->Name();
    std::unique_ptr<TObject3D> obj;
    if (kind == "List") {
      auto block = TFurnBlock::Create(dest->DS());
      // The block is filled before it joins dest, so an exception among its children discards the
      // whole block, not just the child.
      if (const TXBSNode* children = node->FindNode("Children")) ImportList(children, block.get());
      obj = std::move(block);
    } else if (kind == "Mesh") {
      auto mesh = TImportedMesh::Create(dest->DS());
      if (const TXBSNode* data = node->FindNode("TriData")) {
        TMemoryStream bytes(data->Data().data(), data->Data().size());
        orv::TFalvisDoc::ReadTriData(*mesh, bytes);
      }
      mesh->Build();
      obj = std::move(mesh);
    } else {
      // Any unrecognised node name ends up here, not only "Obj".
      obj = TObject3D::Create(dest->DS());
    }
    obj->SetName(node->ReadString("Name"));
    obj->SetColor(static_cast<TColor>(node->ReadInteger("Color")));
    obj->SetPosition({node->ReadFloat("X"), node->ReadFloat("Y"), node->ReadFloat("Z")});
    TQuaternion q;
    q.ImagPart = {node->ReadFloat("RX"), node->ReadFloat("RY"), node->ReadFloat("RZ")};
    // A missing RW reads as 1, the real part of a quaternion without rotation.
    q.RealPart = node->ReadFloat("RW", 1.0);
    obj->SetRotation(q);
    if (const TXBSNode* edges = node->FindNode("Edges")) {
      TMemoryStream bytes(edges->Data().data(), edges->Data().size());
      obj->Edges()->LoadFromStream(bytes);
    }
    obj->SizeChanged();
    // Until this point the unique_ptr owns the object and frees it if reading throws; from here on
    // it belongs to dest.
    obj.release()->SetOwner(dest);
  }
}

} // namespace orv::quelvin
