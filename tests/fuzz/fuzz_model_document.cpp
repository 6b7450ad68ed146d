// Reads arbitrary bytes as a model document (".b3d" or XML, plain or
// compressed) into a model of its own, keeping the stored identifiers and
// reading the camera as an opened file would. A bad document may raise any
// of the library's own errors, nothing else.
#include <cstdint>
#include <cstdlib>

#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "view3d/ModelDocument.h"
#include "view3d/Startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    orv::StartUp();
    return true;
  }();
  (void)started;
  orv::TDesigner3D ds;
  auto article = orv::TFurnArticle::Create(&ds);
  orv::TMemoryStream in(data, size);
  try {
    orv::LoadModelDocument(in, ds, ds.Model(), *article, true);
    ds.Model()->Build();
  } catch (const orv::Exception&) {
  }
  return 0;
}
