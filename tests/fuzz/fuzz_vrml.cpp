// Feeds arbitrary bytes to the VRML 97 reader of the mesh import. Every
// failure must be the reader's own error; limits keep a hostile file from
// multiplying its triangles through USE.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "view3d/VrmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TVrmlLimits limits;
  limits.MaxTriangles = 200000;
  try {
    orv::ReadVrml(std::string_view(reinterpret_cast<const char*>(data), size), limits);
  } catch (const orv::EVrmlError&) {
  }
  return 0;
}
