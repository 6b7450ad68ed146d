// The exchange document (".falvis"): a model as a tessellated scene of
// groups, meshes and plain objects with their materials, positions and
// rotations, in a .b3d container ("OV85", a header holding only "Version"
// 8, the compressed main document). Optionally the whole model travels with
// it as an XML model document in the binary value "B3D".
//
// Main document: root "Model" with "VersionMajor"/"VersionMinor" 8, the
// node "Model" (one node per object: "List" with "Children", "Mesh" with
// "TriData", or "Obj"; then "Name", "UID", "Color", "X", "Y", "Z", "RX",
// "RY", "RZ", "RW" and "Edges" when the object has edges), "Materials"
// and the optional "B3D".
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "kernel/Kernel3D.Triangles.h"
#include "kernel/Kernel3D.h"
#include "view3d/FileFormatX3D.h"

namespace orv {

// A triangle list read from an exchange document: it remembers whether it
// was the side surface (edge faces) of its mesh.
class TFalvisTriList : public TTriangleList {
public:
  using TTriangleList::TTriangleList;
  bool SideSurface = false;
};

class TFalvisDoc : public TXBS3DFile {
public:
  static constexpr int32_t FalvisVersion = 8;

  explicit TFalvisDoc(TDesigner3D* ds);

  // Objects of exactly this class are left out of the export (their
  // descendants are not, when another class holds them).
  void IgnoreClass(T3DObjectClass cls) { FIgnoredClasses.insert(cls); }

  // Renames the root "Model" and writes the model's objects under "Model"
  // and the designer's materials under "Materials"; with embedModel the
  // whole model as an XML model document into "B3D".
  void ExportModel(const TModel3D* model, bool embedModel = false);
  // The objects under "Model" into dest (inside one update bracket), the
  // materials into dest's designer. The objects get new identifiers. A
  // damaged "TriData" raises EReadError; dest keeps the objects read before.
  void ImportModel(T3DObjectList* dest);
  // A read error of the objects names the file the document was loaded from.
  void LoadFromFile(const std::string& fileName) override;
  void LoadFromStream(TStream& stream) override;

  // The bytes of "B3D"; empty when there is none.
  std::vector<uint8_t> EmbeddedModel() const;

  // The triangle data of one mesh (layout in Falvis7Exporter.cpp). The
  // reader checks every count and length against the bytes left and raises
  // EReadError before it changes the mesh.
  static void WriteTriData(const TTriMesh& mesh, TStream& stream);
  // The values of one object's node ("Name", "UID", "Color", "X" … "RW",
  // and "Edges" when the object has edges).
  static void WriteObjectNode(const TObject3D* obj, TXBSNode* node);
  static void ReadTriData(TTriMesh& mesh, TStream& stream);

private:
  void ExportList(const T3DObjectList* list, TXBSNode* parent);
  void ExportObject(const TObject3D* obj, TXBSNode* node);
  void ImportList(TXBSNode* parent, T3DObjectList* dest);

  std::set<T3DObjectClass> FIgnoredClasses;
  std::string FFileName;
};

} // namespace orv
