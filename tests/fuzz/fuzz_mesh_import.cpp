// Feeds arbitrary bytes to the mesh import of the open dialogs' preview:
// the first byte picks the format (".obj", ".3ds" or ".wrl"), the rest is
// the file. A read either gives a file object or fails with the import's
// own error; the meshes it gives can be walked.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/Exceptions.h"
#include "view3d/ImportedMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
  } catch (const orv::Exception&) {
  }
  std::remove(name.c_str());
  return 0;
}
