// Feeds arbitrary bytes to the binary readers of meshes and materials: the
// first byte chooses the reader (mod 4): the binary triangle data of a mesh
// (0), the tagged triangle data (1), the binary edge data (2) or the tagged
// material file (3). Every failure must be one of the suite's exceptions;
// whatever was read must save again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/StreamWrapper.h"
#include "geometry/Geometry2D.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"

namespace {

template <class TRead, class TSave> void Run(TRead read, TSave save) {
  try {
    read();
  } catch (const orv::Exception&) {
  }
  save();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t reader = data[0] % 4;
  orv::TReadOnlyMemoryStream input(data + 1, size - 1);
  orv::TDesigner3D ds;
  orv::TTriMesh* mesh = orv::TTriMesh::CreateOwned(ds.Model());
  switch (reader) {
  case 0:
    Run([&] { mesh->LoadTriData(input); },
        [&] {
          orv::TMemoryStream out;
          mesh->SaveTriData(out);
          mesh->SizeChanged();
          mesh->CalcTextureMatrices();
        });
    break;
  case 1:
    Run(
        [&] {
          orv::TExStream stream(&input);
          mesh->LoadTriData(stream);
        },
        [&] {
          orv::TExMemStream out;
          mesh->SaveTriData(out);
        });
    break;
  case 2:
    Run([&] { mesh->Edges()->LoadFromStream(input); },
        [&] {
          orv::TMemoryStream out;
          mesh->Edges()->SaveToStream(out);
          orv::T2DElemList contour;
          mesh->Edges()->ConvertToContour(contour);
        });
    break;
  default:
    Run(
        [&] {
          orv::TExStream stream(&input);
          ds.MtList()->LoadFromStream(stream);
        },
        [&] {
          orv::TExMemStream out;
          ds.MtList()->SaveToStream(out);
        });
    break;
  }
  return 0;
}
