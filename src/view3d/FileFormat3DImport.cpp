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

void AddAssimpMesh(const aiScene* scene, const aiMesh* mesh, const aiMatrix4x4& m, const std::string& nodeName,
                   TImportFileData& file) {
  auto meshIntf = MakeIntf<TImportMeshData, IF3DMesh>();
  auto* data = static_cast<TImportMeshData*>(meshIntf.Get());
  data->Name = mesh->mName.length > 0 ? std::string(mesh->mName.C_Str()) : nodeName;
  if (mesh->mMaterialIndex < scene->mNumMaterials) {
    const aiMaterial* mat = scene->mMaterials[mesh->mMaterialIndex];
    aiColor4D diffuse;
    if (aiGetMaterialColor(mat, AI_MATKEY_COLOR_DIFFUSE, &diffuse) == aiReturn_SUCCESS)
      data->Color =
          ColorByte(diffuse.r) | (ColorByte(diffuse.g) << 8) | (static_cast<uint32_t>(ColorByte(diffuse.b)) << 16);
    float opacity = 1;
    if (aiGetMaterialFloat(mat, AI_MATKEY_OPACITY, &opacity) == aiReturn_SUCCESS) data->Opacity = opacity;
  }
  aiMatrix3x3 normalMatrix(m);
  normalMatrix.Inverse().Transpose();
  const bool flip = m.Determinant() < 0;
  data->Triangles.reserve(mesh->mNumFaces);
  for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
    const aiFace& face = mesh->mFaces[f];
    if (face.mNumIndices != 3) continue;
    T3DImportTriangle tri;
    for (int v = 0; v < 3; ++v) {
      const unsigned idx = face.mIndices[flip && v ? 3 - v : v];
      const aiVector3D p = m * mesh->mVertices[idx];
      tri.Vertex[v][0] = p.x;
      tri.Vertex[v][1] = p.y;
      tri.Vertex[v][2] = p.z;
      if (mesh->mNormals) {
        aiVector3D n = normalMatrix * mesh->mNormals[idx];
        n.NormalizeSafe();
        tri.Normal[v][0] = n.x;
        tri.Normal[v][1] = n.y;
        tri.Normal[v][2] = n.z;
      }
      if (mesh->mTextureCoords[0]) {
        const aiVector3D& t = mesh->mTextureCoords[0][idx];
        tri.TexCoord[v][0] = t.x;
        tri.TexCoord[v][1] = t.y;
        tri.TexCoord[v][2] = t.z;
      }
    }
    data->Triangles.push_back(tri);
  }
  file.Meshes.push_back(std::move(meshIntf));
}

void AddAssimpNode(const aiScene* scene, const aiNode* node, const aiMatrix4x4& parent, TImportFileData& file,
                   int depth) {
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
  std::unique_ptr<const aiScene, TSceneRelease> scene(aiImportFile(fileName.c_str(), flags));
  if (!scene) {
    const char* reason = aiGetErrorString();
    throw E3DImportError(reason && *reason ? reason : "the file cannot be read");
  }
  if (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) throw E3DImportError("the file is incomplete");
  if (scene->mRootNode) AddAssimpNode(scene.get(), scene->mRootNode, aiMatrix4x4(), file, 0);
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
