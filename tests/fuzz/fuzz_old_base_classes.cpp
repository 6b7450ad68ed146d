// Feeds arbitrary bytes to the class file reader of the old base import:
// a read either gives classes or raises the import's structure error; the
// numbering of the classes read either succeeds or names the bad code.
#include <cstdint>

#include "platform/Classes.h"
#include "stoverk/Un_OldBaseFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TMemoryStream in(data, size);
  try {
    std::vector<stoverk::TGruppTabl> classes = stoverk::ReadClassFile(in, "BazaGrupp.dat");
    for (stoverk::TGruppTabl& c : classes) {
      try {
        stoverk::SetClassNumbers(c);
      } catch (const stoverk::EOldBaseError&) {
      }
    }
  } catch (const stoverk::EOldBaseError&) {
  }
  return 0;
}
