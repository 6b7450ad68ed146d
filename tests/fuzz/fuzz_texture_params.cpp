// Reads arbitrary bytes as a texture-parameter XML text; what it gives is
// written and read again and must come back the same.
#include <cstdint>
#include <string>

#include "formats/NativeXml.h"
#include "mebrin/MebrinBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = "/tex/";
  mebrin::TTextureRow row;
  try {
    row = mebrin::TextureParamsFromXml(std::string(reinterpret_cast<const char*>(data), size), folder);
  } catch (const orv::EXmlError&) {
    return 0;
  }
  const std::string xml = mebrin::TextureParamsToXml(row, folder);
  const mebrin::TTextureRow back = mebrin::TextureParamsFromXml(xml, folder);
  if (back.NameTexture != row.NameTexture) __builtin_trap();
  // Flags and the colour are exact; the other values keep 8 digits.
  for (int i : {1, 2, 3}) {
    if (back.Params[i] != row.Params[i]) __builtin_trap();
  }
  if (mebrin::TextureParamsToXml(back, folder) != xml) __builtin_trap();
  return 0;
}
