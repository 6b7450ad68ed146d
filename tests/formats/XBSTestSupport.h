// Saving an XBS document into bytes and loading it back, for the format's
// tests.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/XBSFormat.h"
#include "platform/Classes.h"

namespace orv::test {

using XBSBytes = std::vector<uint8_t>;

inline XBSBytes SaveXBS(TXBSDoc& doc) {
  TMemoryStream ms;
  doc.SaveToStream(ms);
  return ms.Bytes();
}

inline void LoadXBS(TXBSDoc& doc, const XBSBytes& b) {
  TReadOnlyMemoryStream s(b.data(), b.size());
  doc.LoadFromStream(s);
}

} // namespace orv::test
