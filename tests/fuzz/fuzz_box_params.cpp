// Reads drawer definitions from arbitrary bytes in both of their forms: as
// an XBS document (the root and each of its children given to the drawer
// reader) and as an XML document (the root element given to the older
// reader). A read either fails with one of the system's own errors or gives
// a drawer that saves, and whose saved form reads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "boxes/Boxes.BoxFurnCustom.h"
#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "view3d/Startup.h"

namespace {

std::string Image(const orv::TBoxParamsCustom& box, const std::string& name) {
  orv::TXBSDoc doc;
  box.SaveTo(doc.NodeNew(name));
  return doc.DataString();
}

// The saved drawer reads back to the same image.
void CheckRoundTrip(const orv::TBoxParamsCustom& box, const std::string& name) {
  const std::string image = Image(box, name);
  orv::TXBSDoc saved;
  saved.SetDataString(image);
  std::unique_ptr<orv::TBoxParamsCustom> back = orv::TBoxParamsCustom::CreateBoxFromNode(saved.FindNode(name));
  if (!back || Image(*back, name) != image) std::abort();
  if (Image(*box.MakeCopy(), name) != image) std::abort();
}

void ReadXbsNode(const orv::TXBSNode* node) {
  std::unique_ptr<orv::TBoxParamsCustom> box;
  try {
    box = orv::TBoxParamsCustom::CreateBoxFromNode(node);
  } catch (const orv::Exception&) {
    return; // a value of another kind, an enumeration name of none of its elements
  }
  if (box) CheckRoundTrip(*box, node->Name());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orv::StartUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    orv::TReadOnlyMemoryStream in(data, size);
    orv::TXBSDoc doc;
    bool loaded = true;
    try {
      doc.LoadFromStream(in);
    } catch (const orv::Exception&) {
      loaded = false;
    }
    if (loaded) {
      ReadXbsNode(&doc);
      for (int32_t i = 0; i < doc.Count() && i < 8; ++i)
        ReadXbsNode(doc.Nodes(i));
    }
  }
  {
    orv::TNativeXml doc;
    try {
      doc.ReadFromString(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const orv::EXmlError&) {
      return 0;
    }
    std::unique_ptr<orv::TBoxParamsCustom> box;
    try {
      box = orv::TBoxParamsCustom::CreateBoxFromNodeXML(doc.Root());
    } catch (const orv::Exception&) {
      return 0; // groove parameters of a value that does not convert
    }
    if (box) CheckRoundTrip(*box, doc.Root().Name());
  }
  return 0;
}
