// Loads arbitrary bytes as an XBS document. A load either fails with the
// stream read error or gives a document that saves and loads back to the
// same image.
#include <cstdint>
#include <cstdlib>

#include "formats/XBSFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TReadOnlyMemoryStream in(data, size);
  orv::TXBSDoc doc;
  try {
    doc.LoadFromStream(in);
  } catch (const orv::EReadError&) {
    return 0;
  }
  const std::string image = doc.DataString();
  orv::TXBSDoc back;
  back.SetDataString(image);
  if (back.DataString() != image) std::abort();
  // Walk the tree through the typed readers.
  std::vector<std::string> xml;
  try {
    doc.WriteAsXml(xml, "", 1000);
  } catch (const orv::EConvertError&) {
    // a stored date outside the calendar has no text
  }
  for (int i = 0; i < doc.Count(); ++i) {
    orv::TXBSNode* n = doc.Nodes(i);
    (void)doc.FindNode(n->Name());
    try {
      (void)n->AsInteger();
      (void)n->AsFloat();
      (void)n->AsBool();
    } catch (const orv::EConvertError&) {
    }
  }
  return 0;
}
