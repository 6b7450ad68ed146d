// Feeds arbitrary bytes to the XBS model reader: the document reader first,
// then the objects of "Model" into a designer's model, with and without
// skipping unknown objects and restoring identifiers (chosen by the first
// byte). Every failure must be one of the suite's exceptions, and a failed
// read must leave the model empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kernel/Kernel3D.h"
#include "kernel/XBS3D.h"
#include "view3d/FileFormatX3D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::RegisterPersistentClasses();
  if (size == 0) return 0;
  const uint8_t options = data[0];
  orv::TDesigner3D ds;
  orv::TXBS3D doc(&ds);
  doc.SetIgnoreUnknownObjects(options & 1);
  doc.SetRestoreID(options & 2);
  try {
    doc.SetDataString(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  } catch (const orv::Exception&) {
    return 0;
  }
  try {
    doc.LoadModel(ds.Model());
  } catch (const orv::Exception&) {
    if (ds.Model()->Count() != 0) std::abort();
  }
  return 0;
}
