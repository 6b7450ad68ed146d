// The import layer of outside 3D file formats. LoadFile reads a file into a
// file object that hands out its meshes by index; each mesh gives its
// triangles as 216-byte records of doubles, its name and its material (a
// colour and an opacity). ".obj" and ".3ds" are read through assimp
// (triangulated, normals generated where missing, validated), ".wrl"
// (VRML 97) by our own reader (VrmlReader.h).
//
// The objects are reference counted and live only during an import.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/OrvInterfaces.h"
#include "platform/Exceptions.h"
#include "platform/Guid.h"

namespace orv {

// One triangle as the import layer delivers it, packed without gaps: three
// vertices, three vertex normals and three texture coordinates (u, v, w;
// w is not used), each three doubles.
struct T3DImportTriangle {
  double Vertex[3][3] = {};
  double Normal[3][3] = {};
  double TexCoord[3][3] = {};
};
static_assert(sizeof(T3DImportTriangle) == 216);

// A material of an imported mesh.
class IF3DMaterial : public IOrvUnknown {
public:
  // The colour as a Windows colour value (0x00BBGGRR), or NoColor.
  static constexpr uint32_t NoColor = 0x1FFFFFFF;
  virtual uint32_t GetColor() = 0;
  // 1 = opaque.
  virtual double GetOpacity() = 0;
};

class IF3DMesh : public IOrvUnknown {
public:
  static constexpr TGUID IID{0x7D102143, 0x6F7F, 0x49F7, {0x80, 0x63, 0xC1, 0x36, 0x51, 0x38, 0x4C, 0xC8}};
  virtual int32_t GetTriangleCount() = 0;
  // False outside 0 .. GetTriangleCount() - 1. May be called on several
  // threads at once (an import fills its triangles so).
  virtual bool GetTriangle(int32_t index, T3DImportTriangle& triangle) = 0;
  // The mesh's name (may be empty).
  virtual std::string GetMaterialName() = 0;
  virtual void GetMaterial(TIntf<IF3DMaterial>& material) = 0;
};

class IF3DFile : public IOrvUnknown {
public:
  virtual int32_t GetMeshCount() = 0;
  // False outside the meshes.
  virtual bool GetMesh(int32_t index, TIntf<IF3DMesh>& mesh) = 0;
};

// Why a file could not be imported. Each failure has a short reason of the
// program's own in the catalogue (ImportFailureReason); the text of the
// mesh library or of the reader that failed is a detail for the debug log.
enum class T3DImportFailure {
  NotFound,          // "файл не найден"
  CannotOpen,        // "файл не открывается"
  Empty,             // "файл пуст"
  UnsupportedFormat, // "формат файла не поддерживается"
  NoFaces,           // "в файле нет граней": no triangle in any mesh
  Damaged,           // "файл поврежден"
};

// The reason's catalogue text (Russian, untranslated).
const char* ImportFailureReason(T3DImportFailure failure);

// A file that could not be imported. Made from a failure, the message is
// the failure's reason (untranslated) and the detail the text behind it; a
// reader's own error made from a text alone (EVrmlError) is a damaged file
// whose detail is the text.
class E3DImportError : public Exception {
public:
  explicit E3DImportError(T3DImportFailure failure, std::string detail = std::string());
  explicit E3DImportError(const std::string& detail);
  T3DImportFailure Failure() const { return FFailure; }
  const std::string& Detail() const { return FDetail; }

protected:
  E3DImportError(const std::string& message, T3DImportFailure failure, std::string detail);

private:
  T3DImportFailure FFailure;
  std::string FDetail;
};

// A mesh held in memory: what the readers produce, and what callers may
// fill themselves.
class TImportMeshData : public TRefCountedImpl<IF3DMesh> {
public:
  std::string Name;
  uint32_t Color = IF3DMaterial::NoColor;
  double Opacity = 1;
  std::vector<T3DImportTriangle> Triangles;

  int32_t GetTriangleCount() override { return static_cast<int32_t>(Triangles.size()); }
  bool GetTriangle(int32_t index, T3DImportTriangle& triangle) override;
  std::string GetMaterialName() override { return Name; }
  void GetMaterial(TIntf<IF3DMaterial>& material) override;
};

// A file object over meshes held in memory.
class TImportFileData : public TRefCountedImpl<IF3DFile> {
public:
  std::vector<TIntf<IF3DMesh>> Meshes;

  int32_t GetMeshCount() override { return static_cast<int32_t>(Meshes.size()); }
  bool GetMesh(int32_t index, TIntf<IF3DMesh>& mesh) override;
};

// The extensions the file-open preview imports: ".wrl", ".3ds", ".obj".
const std::vector<std::string>& ImportPreviewExtensions();
// The file name's extension is one of them (any case).
bool IsImportPreviewFile(const std::string& fileName);

// Reads the file (UTF-8 name) into a new file object. A file that cannot be
// read, or of a format not known here, raises E3DImportError with the
// reason; file is then empty. Meshes without triangles (lines and points
// only) are left out, each with a line in the debug log; a file with no
// triangle at all is refused as T3DImportFailure::NoFaces.
void LoadFile(TIntf<IF3DFile>& file, const std::string& fileName);

} // namespace orv
