/*
 * Reads an outside 3D file into a list of mesh objects that deliver triangles, a name and a
 * material on request. LoadFile picks the reader by extension: VRML text goes to ReadVrml, while
 * the other formats go through assimp, whose node tree is flattened into one TAssimpMesh per mesh
 * reference. Those objects share ownership of the assimp scene and compute placed triangles only
 * when asked. Both paths then pass DropEmptyMeshes, and failures of the checks and readers here
 * are raised as E3DImportError with a reason and a detail.
 */
#include "view3d/FileFormat3DImport.h"

#include <assimp/cimport.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "kernel/DebugLog.h"
#include "platform/FileUtils.h"
#include "view3d/VrmlReader.h"

namespace orv {

namespace {

// The colour settings of an imported material.
class TImportMaterial : public TRefCountedImpl<IF3DMaterial> {
public:
  TImportMaterial(uint32_t color, double opacity) : FColor(color), FOpacity(opacity) {}
  uint32_t GetColor() override { return FColor; }
  double GetOpacity() override { return FOpacity; }

private:
  uint32_t FColor;
  double FOpacity;
};

std::string LowerExt(const std::string& fileName) {
  std::string ext = ExtractFileExt(fileName);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// Maps 0..1 to 0..255 with rounding and clamps the rest: 0.5 gives 127.5 and so 128. The negated
// test also sends NaN to 0, which a plain "v <= 0" would let through to lround.
uint8_t ColorByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255));
}

// The releaser of an assimp scene.
struct TSceneRelease {
  void operator()(const aiScene* scene) const { aiReleaseImport(scene); }
};

// A mesh of a scene read by assimp; its triangles are taken from the scene
// when asked for, through the placement of the node that holds it.
class TAssimpMesh : public TRefCountedImpl<IF3DMesh> {
public:
  TAssimpMesh(std::shared_ptr<const aiScene> scene, const aiMesh* mesh, const aiMatrix4x4& m, std::string name)
      : FScene(std::move(scene)), FMesh(mesh), FMatrix(m), FNormalMatrix(m), FFlip(m.Determinant() < 0),
        FName(std::move(name)) {
    // Normals need the inverse transpose of the placement: under an uneven scale the plain matrix
    // would tilt them off the surface. The translation is already gone, as the 3x3 matrix takes
    // only the upper left part.
    FNormalMatrix.Inverse().Transpose();
    FFaces.reserve(mesh->mNumFaces);
    // Triangulation leaves points and lines with one or two indices, so the numbers of the real
    // triangles are collected here and GetTriangle can count without gaps.
    for (unsigned f = 0; f < mesh->mNumFaces; ++f)
      if (mesh->mFaces[f].mNumIndices == 3) FFaces.push_back(f);
    // What the material does not give stays at the defaults, NoColor and opacity 1. Red goes into
    // the lowest byte: a diffuse colour of (1, 0.5, 0) becomes 0x000080FF.
    if (mesh->mMaterialIndex < FScene->mNumMaterials) {
      const aiMaterial* mat = FScene->mMaterials[mesh->mMaterialIndex];
      aiColor4D diffuse;
      if (aiGetMaterialColor(mat, AI_MATKEY_COLOR_DIFFUSE, &diffuse) == aiReturn_SUCCESS)
        FColor =
            ColorByte(diffuse.r) | (ColorByte(diffuse.g) << 8) | (static_cast<uint32_t>(ColorByte(diffuse.b)) << 16);
      float opacity = 1;
      if (aiGetMaterialFloat(mat, AI_MATKEY_OPACITY, &opacity) == aiReturn_SUCCESS) FOpacity = opacity;
    }
  }

  int32_t GetTriangleCount() override { return static_cast<int32_t>(FFaces.size()); }
  bool GetTriangle(int32_t index, T3DImportTriangle& tri) override {
    if (index < 0 || index >= GetTriangleCount()) return false;
    // The index counts triangles, not faces: with faces line, triangle, triangle, FFaces is {1, 2}
    // and index 0 reads face 1.
    const aiFace& face = FMesh->mFaces[FFaces[static_cast<size_t>(index)]];
    for (int v = 0; v < 3; ++v) {
      // A mirroring placement turns the winding round, so corners 0, 1, 2 are then read as 0, 2,
      // 1. The position, normal and texture coordinate below share idx and stay together.
      const unsigned idx = face.mIndices[FFlip && v ? 3 - v : v];
      const aiVector3D p = FMatrix * FMesh->mVertices[idx];
      tri.Vertex[v][0] = p.x;
      tri.Vertex[v][1] = p.y;
      tri.Vertex[v][2] = p.z;
      if (FMesh->mNormals) {
        // The matrix may carry a scale, so the length is restored; NormalizeSafe leaves a zero
        // normal as it is instead of dividing by zero.
        aiVector3D n = FNormalMatrix * FMesh->mNormals[idx];
        n.NormalizeSafe();
        tri.Normal[v][0] = n.x;
        tri.Normal[v][1] = n.y;
        tri.Normal[v][2] = n.z;
      } else {
        tri.Normal[v][0] = tri.Normal[v][1] = tri.Normal[v][2] = 0;
      }
      if (FMesh->mTextureCoords[0]) {
        const aiVector3D& t = FMesh->mTextureCoords[0][idx];
        tri.TexCoord[v][0] = t.x;
        tri.TexCoord[v][1] = t.y;
        tri.TexCoord[v][2] = t.z;
      } else {
        tri.TexCoord[v][0] = tri.TexCoord[v][1] = tri.TexCoord[v][2] = 0;
      }
    }
    return true;
  }
  std::string GetMaterialName() override { return FName; }
  void GetMaterial(TIntf<IF3DMaterial>& material) override {
    material = MakeIntf<TImportMaterial, IF3DMaterial>(FColor, FOpacity);
  }

private:
  // Keeps the scene alive for as long as a mesh object exists; FMesh points into it and owns
  // nothing.
  std::shared_ptr<const aiScene> FScene;
  const aiMesh* FMesh;
  aiMatrix4x4 FMatrix;
  aiMatrix3x3 FNormalMatrix;
  // True when the determinant of the placement is negative, that is, when it mirrors.
  bool FFlip;
  std::string FName;
  std::vector<unsigned> FFaces;
  uint32_t FColor = IF3DMaterial::NoColor;
  double FOpacity = 1;
};

void AddAssimpMesh(const std::shared_ptr<const aiScene>& scene, const aiMesh* mesh, const aiMatrix4x4& m,
                   const std::string& nodeName, TImportFileData& file) {
  std::string name = mesh->mName.length > 0 ? std::string(mesh->mName.C_Str()) : nodeName;
  file.Meshes.push_back(MakeIntf<TAssimpMesh, IF3DMesh>(scene, mesh, m, std::move(name)));
}

// Walks the tree depth first, multiplying each node's matrix onto its parent's, so a mesh gets its
// full placement. A mesh that two nodes refer to yields two objects with different matrices over
// the same data.
void AddAssimpNode(const std::shared_ptr<const aiScene>& scene, const aiNode* node, const aiMatrix4x4& parent,
                   TImportFileData& file, int depth) {
  // Bounds the recursion, so a very deep tree cannot exhaust the stack; nodes below this depth are
  // left out.
  if (depth > 1000) return;
  const aiMatrix4x4 m = parent * node->mTransformation;
  for (unsigned i = 0; i < node->mNumMeshes; ++i)
    if (node->mMeshes[i] < scene->mNumMeshes)
      AddAssimpMesh(scene, scene->mMeshes[node->mMeshes[i]], m, node->mName.C_Str(), file);
  for (unsigned i = 0; i < node->mNumChildren; ++i)
    AddAssimpNode(scene, node->mChildren[i], m, file, depth + 1);
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The failure behind a text of assimp's: a scene without meshes, or with a
// mesh without faces, holds no faces; no reader for the file is a format
// not supported; anything else is a damaged file.
T3DImportFailure AssimpFailure(const std::string& text) {
  // The match is on assimp's English wording; a library version that words a message differently
  // makes the failure fall through to Damaged.
  if (Contains(text, "contains no faces") || Contains(text, "mNumMeshes is 0")) return T3DImportFailure::NoFaces;
  if (Contains(text, "No suitable reader")) return T3DImportFailure::UnsupportedFormat;
  if (Contains(text, "File is empty")) return T3DImportFailure::Empty;
  return T3DImportFailure::Damaged;
}

void LoadWithAssimp(TImportFileData& file, const std::string& fileName) {
  const unsigned flags = aiProcess_Triangulate | aiProcess_GenNormals | aiProcess_ValidateDataStructure;
  // Shared ownership lets the mesh objects outlive this function; the last one to go releases the
  // scene through aiReleaseImport.
  std::shared_ptr<const aiScene> scene(aiImportFile(fileName.c_str(), flags), TSceneRelease());
  if (!scene) {
    const char* text = aiGetErrorString();
    const std::string detail = text && *text ? text : "assimp gave no scene";
    throw E3DImportError(AssimpFailure(detail), "assimp: " + detail);
  }
  if (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)
    throw E3DImportError(T3DImportFailure::Damaged, "assimp: the scene is incomplete");
  if (scene->mRootNode) AddAssimpNode(scene, scene->mRootNode, aiMatrix4x4(), file, 0);
}

void LoadVrml(TImportFileData& file, const std::string& text) {
  // Searching backwards from position 0 tests the prefix alone, without scanning the text. A VRML
  // 1.0 file fails here as unsupported, not as damaged.
  if (text.rfind("#VRML V2.0 utf8", 0) != 0)
    throw E3DImportError(T3DImportFailure::UnsupportedFormat, "not a VRML 97 file (\"#VRML V2.0 utf8\" expected)");
  try {
    // The reader's error is raised anew, so that the message becomes the catalogue's reason and
    // the reader's own text moves to the detail.
    file.Meshes = ReadVrml(text);
  } catch (const EVrmlError& e) {
    throw E3DImportError(T3DImportFailure::Damaged, e.what());
  }
}

// A file that can be read and holds something: NotFound, CannotOpen or
// Empty otherwise. The stream is left at the start.
std::ifstream OpenImportFile(const std::string& fileName) {
  if (!FileExists(fileName)) throw E3DImportError(T3DImportFailure::NotFound);
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw E3DImportError(T3DImportFailure::CannotOpen, std::strerror(errno));
  // peek answers end of file both for an empty file and for a failed read; bad() tells the two
  // apart.
  if (in.peek() == std::ifstream::traits_type::eof()) {
    if (in.bad()) throw E3DImportError(T3DImportFailure::CannotOpen, "the file cannot be read");
    throw E3DImportError(T3DImportFailure::Empty);
  }
  return in;
}

std::string ReadWholeFile(const std::string& fileName) {
  std::ifstream in = OpenImportFile(fileName);
  // The extra parentheses round the first argument keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw E3DImportError(T3DImportFailure::CannotOpen, "the read broke off");
  return text;
}

// Leaves out the meshes without triangles; refuses a file left with none.
void DropEmptyMeshes(TImportFileData& file, const std::string& fileName) {
  auto& meshes = file.Meshes;
  const size_t before = meshes.size();
  // The index moves on only past a mesh that is kept, since erase shifts the next one into the
  // current place. Null entries go without a log line.
  for (size_t i = 0; i < meshes.size();) {
    if (meshes[i] && meshes[i]->GetTriangleCount() > 0) {
      ++i;
      continue;
    }
    if (meshes[i])
      WriteDebugLog("Import of " + fileName + ": the mesh \"" + meshes[i]->GetMaterialName() +
                    "\" holds no triangles (lines or points only) and is left out");
    meshes.erase(meshes.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (meshes.empty())
    throw E3DImportError(T3DImportFailure::NoFaces, std::to_string(before) + " meshes, none with a triangle");
}

} // namespace

bool TImportMeshData::GetTriangle(int32_t index, T3DImportTriangle& triangle) {
  if (index < 0 || index >= GetTriangleCount()) return false;
  triangle = Triangles[static_cast<size_t>(index)];
  return true;
}

void TImportMeshData::GetMaterial(TIntf<IF3DMaterial>& material) {
  material = MakeIntf<TImportMaterial, IF3DMaterial>(Color, Opacity);
}

bool TImportFileData::GetMesh(int32_t index, TIntf<IF3DMesh>& mesh) {
  if (index < 0 || index >= GetMeshCount()) return false;
  mesh = Meshes[static_cast<size_t>(index)];
  return true;
}

const std::vector<std::string>& ImportPreviewExtensions() {
  static const std::vector<std::string> extensions{".wrl", ".3ds", ".obj"};
  return extensions;
}

bool IsImportPreviewFile(const std::string& fileName) {
  const std::string ext = LowerExt(fileName);
  const auto& list = ImportPreviewExtensions();
  return std::find(list.begin(), list.end(), ext) != list.end();
}

const char* ImportFailureReason(T3DImportFailure failure) {
  switch (failure) {
  case T3DImportFailure::NotFound: return "файл не найден";
  case T3DImportFailure::CannotOpen: return "файл не открывается";
  case T3DImportFailure::Empty: return "файл пуст";
  case T3DImportFailure::UnsupportedFormat: return "формат файла не поддерживается";
  case T3DImportFailure::NoFaces: return "в файле нет граней";
  // Leaves the switch for the return below, which also serves a value outside the enum.
  case T3DImportFailure::Damaged: break;
  }
  return "файл поврежден";
}

E3DImportError::E3DImportError(T3DImportFailure failure, std::string detail)
    : Exception(ImportFailureReason(failure)), FFailure(failure), FDetail(std::move(detail)) {}

E3DImportError::E3DImportError(const std::string& detail)
    : Exception(detail), FFailure(T3DImportFailure::Damaged), FDetail(detail) {}

E3DImportError::E3DImportError(const std::string& message, T3DImportFailure failure, std::string detail)
    : Exception(message), FFailure(failure), FDetail(std::move(detail)) {}

// The file object is assigned only at the end, after the reset at the start, so an exception on
// the way leaves file empty.
void LoadFile(TIntf<IF3DFile>& file, const std::string& fileName) {
  file.Reset();
  auto result = MakeIntf<TImportFileData>();
  auto* data = static_cast<TImportFileData*>(result.Get());
  const std::string ext = LowerExt(fileName);
  // This list stands apart from ImportPreviewExtensions: a new format needs an entry in both and a
  // reader in the branch below.
  if (ext != ".wrl" && ext != ".obj" && ext != ".3ds")
    throw E3DImportError(T3DImportFailure::UnsupportedFormat, "no reader for \"" + ext + "\"");
  if (ext == ".wrl")
    LoadVrml(*data, ReadWholeFile(fileName));
  else {
    (void)OpenImportFile(fileName);
    // The stream opened above served only its checks, so a missing, locked or empty file gets its
    // own reason instead of one guessed from assimp's text.
    LoadWithAssimp(*data, fileName);
  }
  DropEmptyMeshes(*data, fileName);
  file = TIntf<IF3DFile>(result.Get());
  file->AddRef();
}

} // namespace orv
