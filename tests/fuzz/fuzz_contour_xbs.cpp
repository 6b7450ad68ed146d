// Reads arbitrary bytes as the XBS data of a contour. Every failure must be a
// stream read error; what is read must save and read back to as many elements.
#include <cstdint>
#include <cstdlib>

#include "formats/XBSFormat.h"
#include "geometry/Geometry2DIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TXBSDoc doc;
  orv::TXBSNode* node = doc.NodeNew("Contour");
  node->SetData(data, static_cast<int64_t>(size));
  orv::T2DElemList list;
  try {
    orv::LoadContourFromXBS(node, list, true);
  } catch (const orv::EReadError&) {
    return 0;
  }
  orv::TXBSNode* copy = doc.NodeNew("Copy");
  orv::SaveContourToXBS(*copy, list);
  orv::T2DElemList again;
  orv::LoadContourFromXBS(copy, again, true);
  if (again.Count() != list.Count()) std::abort();
  return 0;
}
