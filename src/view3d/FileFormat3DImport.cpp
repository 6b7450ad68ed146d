#include "view3d/FileFormat3DImport.h"

#include <assimp/cimport.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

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
    FNormalMatrix.Inverse().Transpose();
    FFaces.reserve(mesh->mNumFaces);
    for (unsigned f = 0; f < mesh->mNumFaces; ++f)
      if (mesh->mFaces[f].mNumIndices == 3) FFaces.push_back(f);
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
    const aiFace& face = FMesh->mFaces[FFaces[static_cast<size_t>(index)]];
    for (int v = 0; v < 3; ++v) {
      const unsigned idx = face.mIndices[FFlip && v ? 3 - v : v];
      const aiVector3D p = FMatrix * FMesh->mVertices[idx];
      tri.Vertex[v][0] = p.x;
      tri.Vertex[v][1] = p.y;
      tri.Vertex[v][2] = p.z;
      if (FMesh->mNormals) {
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
  std::shared_ptr<const aiScene> FScene;
  const aiMesh* FMesh;
  aiMatrix4x4 FMatrix;
  aiMatrix3x3 FNormalMatrix;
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

void AddAssimpNode(const std::shared_ptr<const aiScene>& scene, const aiNode* node, const aiMatrix4x4& parent,
                   TImportFileData& file, int depth) {
  if (depth > 1000) return;
  const aiMatrix4x4 m = parent * node->mTransformation;
  for (unsigned i = 0; i < node->mNumMeshes; ++i)
    if (node->mMeshes[i] < scene->mNumMeshes)
      AddAssimpMesh(scene, scene->mMeshes[node->mMeshes[i]], m, node->mName.C_Str(), file);
  for (unsigned i = 0; i < node->mNumChildren; ++i)
    AddAssimpNode(scene, node->mChildren[i], m, file, depth + 1);
}

void LoadWithAssimp(TImportFileData& file, const std::string& fileName) {
  const unsigned flags = aiProcess_Triangulate | aiProcess_GenNormals | aiProcess_ValidateDataStructure;
  std::shared_ptr<const aiScene> scene(aiImportFile(fileName.c_str(), flags), TSceneRelease());
  if (!scene) {
    const char* reason = aiGetErrorString();
    throw E3DImportError(reason && *reason ? reason : "the file cannot be read");
  }
  if (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) throw E3DImportError("the file is incomplete");
  if (scene->mRootNode) AddAssimpNode(scene, scene->mRootNode, aiMatrix4x4(), file, 0);
}

void LoadVrml(TImportFileData& file, const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw E3DImportError("the file cannot be opened");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw E3DImportError("the file cannot be read");
  file.Meshes = ReadVrml(text);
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

void LoadFile(TIntf<IF3DFile>& file, const std::string& fileName) {
  file.Reset();
  if (!FileExists(fileName)) throw E3DImportError("the file does not exist");
  auto result = MakeIntf<TImportFileData>();
  auto* data = static_cast<TImportFileData*>(result.Get());
  const std::string ext = LowerExt(fileName);
  if (ext == ".wrl")
    LoadVrml(*data, fileName);
  else if (ext == ".obj" || ext == ".3ds")
    LoadWithAssimp(*data, fileName);
  else
    throw E3DImportError("the format \"" + ext + "\" is not supported");
  file = TIntf<IF3DFile>(result.Get());
  file->AddRef();
}

} // namespace orv
