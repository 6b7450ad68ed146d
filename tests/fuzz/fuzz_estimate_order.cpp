// Reads arbitrary bytes as the estimate data text of a document, as the
// drawing-creation dialog does: reading must not throw (a text that does not
// read counts as empty), and the written node always reads back with the
// order's name and count it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drawings/Drawings.MainDialog.h"
#include "formats/NativeXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int32_t count = orv::TEstimateOrder::ReadOrderCount(text, 1);
  (void)count;
  const std::string written = orv::TEstimateOrder::WriteOrder(text, "З-7", 3);
  orv::TNativeXml doc;
  doc.ReadFromString(written); // throws, and so fails, when the writer made bad XML
  if (doc.Root().Name() != "Estimate") std::abort();
  if (orv::TEstimateOrder::ReadOrderCount(written, 0) != 3) std::abort();
  if (doc.Root().NodeByName("Order").ReadString("OrderName") != "З-7") std::abort();
  return 0;
}
