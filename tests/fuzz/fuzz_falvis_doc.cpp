// Reads arbitrary bytes as the viewer's exchange document and imports its
// objects into a model. Every failure must be an error of the reader (a
// stream error or the header's range error), never a crash.
#include <cstdint>
#include <cstdlib>

#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "quelvin/Falvis7Exporter.h"
#include "view3d/Startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    orv::StartUp();
    return true;
  }();
  (void)started;
  orv::TDesigner3D ds;
  orv::TMemoryStream in(data, size);
  orv::quelvin::TFalvisDoc doc;
  try {
    doc.LoadFromStream(in);
    doc.ImportModel(ds.Model());
    ds.Model()->Build();
  } catch (const orv::EStreamError&) {
  } catch (const orv::ERangeError&) {
  }
  return 0;
}
