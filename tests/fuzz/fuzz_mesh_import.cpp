// Feeds arbitrary bytes to the mesh import of the open dialogs' preview:
// the first byte picks the format (".obj", ".3ds" or ".wrl"), the rest is
// the file. A read either gives a file object or fails with the import's
// own error; the meshes it gives can be walked, and the file imported into
// a model gives two-sided triangles, each face followed by its back (the
// flat-edge search and the bounds run over them).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "view3d/ImportedMesh.h"
#include "view3d/Startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    orv::StartUp();
    return true;
  }();
  (void)started;
  if (size < 1) return 0;
  static const char* const kExt[] = {".obj", ".3ds", ".wrl"};
  const std::string name = "/tmp/orv_fuzz_mesh_" + std::to_string(getpid()) + kExt[data[0] % 3];
  if (FILE* f = std::fopen(name.c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  } else {
    return 0;
  }
  try {
    orv::TIntf<orv::IF3DFile> file = orv::LoadImportFile(name);
    for (int32_t i = 0; i < file->GetMeshCount(); ++i) {
      orv::TIntf<orv::IF3DMesh> mesh;
      if (file->GetMesh(i, mesh) && mesh) (void)mesh->GetMaterialName();
    }
    orv::TDesigner3D ds;
    orv::TImportedMesh* imported = orv::TImportedMesh::CreateOwned(ds.Model());
    imported->LoadFromFile(name);
    for (int32_t l = 0; l < imported->TriListsCount(); ++l) {
      const orv::TTriangleList* list = imported->TriLists(l);
      if (list->Count() % 2 != 0) __builtin_trap();
      for (int32_t i = 0; i < list->Count(); i += 2) {
        const orv::T3DTriangle* face = list->Triangles(i);
        const orv::T3DTriangle* back = list->Triangles(i + 1);
        if (std::memcmp(&face->Vertex1, &back->Vertex2, sizeof face->Vertex1) != 0 ||
            std::memcmp(&face->Vertex2, &back->Vertex1, sizeof face->Vertex2) != 0 ||
            std::memcmp(&face->Vertex3, &back->Vertex3, sizeof face->Vertex3) != 0)
          __builtin_trap();
      }
    }
  } catch (const orv::Exception&) {
  }
  std::remove(name.c_str());
  return 0;
}
