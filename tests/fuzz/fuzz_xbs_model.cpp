// Feeds arbitrary bytes to the model readers: the document reader first,
// then the objects of "Model" into a designer's model. The first byte
// chooses the options: skipping unknown objects (1) and restoring
// identifiers (2) of the XBS model document, or (4) the XML model stream in
// its plain or compressed form instead. Every failure must be one of the
// suite's exceptions, and a failed read must leave the model empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kernel/Kernel3D.h"
#include "kernel/XBS3D.h"
#include "kernel/Xml3D.h"
#include "platform/Classes.h"
#include "view3d/Startup.h"

namespace {

// Reads the document, then its model; a document that cannot be read ends
// the run.
template <class TDocument, class TReadDocument>
void ReadModel(orv::TDesigner3D& ds, TDocument& doc, TReadDocument readDocument) {
  try {
    readDocument();
  } catch (const orv::Exception&) {
    return;
  }
  try {
    doc.LoadModel(ds.Model());
  } catch (const orv::Exception&) {
    if (ds.Model()->Count() != 0) std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::StartUp();
  if (size == 0) return 0;
  const uint8_t options = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  orv::TDesigner3D ds;
  if (options & 4) {
    orv::TXml3D doc(&ds);
    doc.SetRestoreID(options & 2);
    ReadModel(ds, doc, [&] {
      orv::TMemoryStream stream(bytes.data(), bytes.size());
      doc.LoadFromStream(stream);
    });
    return 0;
  }
  orv::TXBS3D doc(&ds);
  doc.SetIgnoreUnknownObjects(options & 1);
  doc.SetRestoreID(options & 2);
  ReadModel(ds, doc, [&] { doc.SetDataString(bytes); });
  return 0;
}
