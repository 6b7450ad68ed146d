// Feeds arbitrary bytes to the binary readers of meshes and materials: the
// first byte chooses the reader (mod 5): the binary triangle data of a mesh
// (0), the tagged triangle data (1), the binary edge data (2) or the tagged
// material file (3). Every failure must be one of the suite's exceptions;
// whatever was read must save again. With 4 the bytes are points (x, y as
// doubles) of two contours, split by the second byte, for the triangulator.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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
  const uint8_t reader = data[0] % 5;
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
  case 4: {
    const size_t n = (size - 1) / 16;
    const size_t split = size > 1 ? data[1] % (n + 1) : 0;
    orv::TVectorList a, b;
    for (size_t i = 0; i < n; ++i) {
      double xy[2];
      std::memcpy(xy, data + 1 + i * 16, 16);
      (i < split ? a : b).Add(xy[0], xy[1], 0);
    }
    orv::TGLUTriangulator* tri = orv::TGLUTriangulator::Create(mesh, nullptr);
    tri->Triangulate(a, orv::ZAxis);
    tri->Triangulate({&a, &b}, orv::ZAxis);
    break;
  }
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
