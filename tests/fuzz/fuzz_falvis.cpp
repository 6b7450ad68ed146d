// Reads arbitrary bytes as an exchange document and imports its objects,
// and the same bytes as the triangle data of one mesh. Every failure must
// be a read error; a mesh that failed to read keeps what it held.
#include <cstdint>
#include <cstdlib>

#include "korvanel/Falvis7Exporter.h"
#include "platform/Exceptions.h"
#include "view3d/ImportedMesh.h"
#include "view3d/Startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    orv::StartUp();
    return true;
  }();
  (void)started;
  orv::TDesigner3D ds;
  {
    orv::TMemoryStream in(data, size);
    orv::TFalvisDoc doc(&ds);
    try {
      doc.LoadFromStream(in);
      doc.ImportModel(ds.Model());
    } catch (const orv::EReadError&) {
    }
  }
  auto mesh = orv::TImportedMesh::Create(&ds);
  mesh->SetMaterialName("Keep");
  orv::TMemoryStream tri(data, size);
  try {
    orv::TFalvisDoc::ReadTriData(*mesh, tri);
  } catch (const orv::EReadError&) {
    if (mesh->MaterialName() != "Keep" || mesh->TriListsCount() != 0) std::abort();
  }
  return 0;
}
