// Meshes imported from outside 3D files (FileFormat3DImport.h): a
// TImportedMesh holds one triangle list per imported mesh, with the
// material of the mesh's name from the designer's list; a TImportedAsm
// holds one TImportedMesh per imported mesh. Every imported face is made
// two-sided: each triangle is followed by its mirror (vertices 1 and 2
// exchanged, normals negated).
//
// Stored form of TImportedMesh after the keys of every object:
//   XBS  "Mat" (the mesh's material name, when not empty), the data node
//        "TriData" (binary triangle data, when there are lists), the data
//        node "Edges" (the edge list's stream, when there are edges).
//   XML  the child "TriData" (tagged triangle data as a binary string) and
//        the child "Edges" (the edge list's XML form). A "TriData" that
//        breaks off keeps the triangles read before it, without a message.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "furniture/FurnBlocks.h"
#include "kernel/Kernel3D.Mesh.h"
#include "view3d/FileFormat3DImport.h"

namespace orv {

// A file that could not be imported: names the file and the failure's
// reason in the current language; the message is "Ошибка чтения файла
// <file>: <reason>" (translated). The detail stays for the debug log.
class E3DFileReadError : public E3DImportError {
public:
  E3DFileReadError(const std::string& fileName, T3DImportFailure failure, const std::string& detail);
  const std::string& FileName() const { return FFileName; }
  const std::string& Reason() const { return FReason; }

private:
  std::string FFileName;
  std::string FReason;
};

// The file's meshes; E3DFileReadError when it cannot be read, the mesh
// library's or the reader's own text written to the debug log.
TIntf<IF3DFile> LoadImportFile(const std::string& fileName);

class TImportedMesh : public TTriMesh {
  ORV_OBJECT3D_CLASS(TImportedMesh)

public:
  // Prefix of the material names made up for meshes without a name.
  static constexpr const char* NoNamePrefix = "Mtl";

  void CalcTextureMatrices() override;
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;
  // The mesh's build, then the texture matrices; the edges become the eight
  // corners of the box.
  void Build() override;

  // Every mesh of the file, added to this object. The file is read before
  // anything changes: E3DFileReadError leaves the object as it was.
  void LoadFromFile(const std::string& fileName);
  // One two-sided triangle list of the mesh's material (every side
  // flagged).
  void LoadMesh(IF3DMesh* mesh);

  // The draw of the numbers of made-up material names (below 2147483647);
  // an empty function restores the pseudo-random one. Returns the previous.
  using TNameDraw = std::function<int32_t()>;
  static TNameDraw SetNameDraw(TNameDraw draw);

protected:
  explicit TImportedMesh(const TObject3DInit& init) : TTriMesh(init) {}

  // An assembly fills its meshes as a file import does.
  friend class TImportedAsm;

private:
  // The designer's material of the mesh's name, made from the mesh's
  // colours when the designer has none of that name.
  TMaterial* MeshMaterial(IF3DMesh* mesh);
  // A two-sided list per mesh, in order; with clearFlatSides the flat sides
  // of the whole object are cleared.
  void LoadMeshes(const std::vector<IF3DMesh*>& meshes, bool clearFlatSides);
};

class TImportedAsm : public TFurnAsm {
  ORV_OBJECT3D_CLASS(TImportedAsm)

public:
  // Names the assembly after the file (no folder, no extension) and adds a
  // TImportedMesh per mesh, named after it. E3DFileReadError leaves the
  // assembly as it was.
  void LoadFromFile(const std::string& fileName);
  // Every triangle mesh inside is scaled by the factor about its origin.
  void Scale(double factor);

protected:
  explicit TImportedAsm(const TObject3DInit& init) : TFurnAsm(init) {}
};

} // namespace orv
