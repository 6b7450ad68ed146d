// Reads arbitrary bytes as an XML document. A read either fails with the
// XML error or gives a document whose saved text, read and saved again, is
// the same bytes, in the compact and in the readable form.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/NativeXml.h"

namespace {

// Touches every element through the value readers.
void Walk(orv::TXmlNode node, int depth) {
  if (depth > 64) return;
  for (orv::TXmlNode child : node.Children()) {
    const std::string name = child.Name();
    (void)node.ReadInteger(name, 0);
    (void)node.ReadInt64(name, 0);
    (void)node.ReadFloat(name, 0.0);
    (void)node.ReadBool(name, false);
    (void)node.ReadHex(name, 0);
    (void)child.AttributeByName("Type");
    Walk(child, depth + 1);
  }
}

void CheckStableSave(orv::TNativeXml& doc, orv::TXmlFormat format) {
  doc.SetXmlFormat(format);
  const std::string first = doc.WriteToString();
  orv::TNativeXml back;
  back.SetXmlFormat(format);
  try {
    back.ReadFromString(first);
  } catch (const orv::EXmlError&) {
    std::abort(); // our own text must read back
  }
  if (back.WriteToString() != first) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TNativeXml doc;
  try {
    doc.ReadFromString(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const orv::EXmlError&) {
    return 0;
  }
  Walk(doc.Root(), 0);
  CheckStableSave(doc, orv::TXmlFormat::xfCompact);
  CheckStableSave(doc, orv::TXmlFormat::xfReadable);
  return 0;
}
