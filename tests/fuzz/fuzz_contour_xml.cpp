// Reads arbitrary bytes as an XML document and the contour below its root.
// Malformed XML must fail with EXmlError; what is read must save and read
// back to as many elements.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/NativeXml.h"
#include "geometry/Geometry2DIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TNativeXml doc;
  try {
    doc.ReadFromString(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const orv::EXmlError&) {
    return 0;
  }
  orv::T2DElemList list;
  orv::LoadContourFromXml(doc.Root(), list, true);
  orv::TNativeXml copy("Contour");
  orv::SaveContourToXml(copy.Root(), list);
  orv::TNativeXml reread;
  reread.ReadFromString(copy.WriteToString());
  orv::T2DElemList again;
  orv::LoadContourFromXml(reread.Root(), again, true);
  if (again.Count() != list.Count()) std::abort();
  return 0;
}
