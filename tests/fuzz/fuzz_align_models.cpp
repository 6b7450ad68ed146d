// Reads arbitrary bytes as the stored sheet layouts of a panel drawing and
// writes them again. Reading must not throw (an unusable tree keeps the
// default one); from the second write on every write gives the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drawings/Drawings.Panel.h"
#include "formats/NativeXml.h"
#include "platform/Exceptions.h"

namespace {

std::string Written(orv::TAlignModelsPanel& pair) {
  orv::TNativeXml doc("PanelAlignModels");
  pair.SaveTo(doc.Root());
  return doc.WriteToString();
}

std::string Rewritten(const std::string& text) {
  orv::TNativeXml doc;
  doc.ReadFromString(text);
  orv::TAlignModelsPanel pair;
  pair.LoadFrom(doc.Root());
  return Written(pair);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TNativeXml doc;
  try {
    doc.ReadFromString(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const orv::Exception&) {
    return 0; // not XML: nothing reaches the layouts
  }
  try {
    orv::TAlignModelsPanel pair;
    pair.LoadFrom(doc.Root());
    const std::string second = Rewritten(Written(pair));
    if (Rewritten(second) != second) std::abort();
  } catch (const orv::Exception&) {
    std::abort();
  }
  return 0;
}
