// Feeds arbitrary bytes to the texture list reader of the old base import
// as the text of a materials XML file: it gives a list (empty for a text
// that does not parse) and never fails otherwise.
#include <cstdint>
#include <string>

#include "stoverk/Un_ImportTextures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const stoverk::TImportTexture& t : stoverk::ReadImportTextures(text, "/tex/"))
    (void)t.Name.size();
  return 0;
}
