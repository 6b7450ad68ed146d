// Loads arbitrary bytes as a language file of the print program: every
// language of its header, the numbered texts 0 to 64 and a few names, and
// the class resources of the print windows. Nothing may read outside the
// input, loop, or throw.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "druvok/DrvGlobals.h"
#include "druvok/LcUnit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orv::druvok;
  const std::vector<uint8_t> bytes(data, data + size);
  std::vector<int32_t> languages;
  const int32_t first = LoadLanguageBytes(bytes, 1033, [&](int32_t code) {
    languages.push_back(code);
    return languages.size() < 64;
  });
  if (first < -1 || first > 1) std::abort();
  if (first == 1 && !LoadedLanguageFile()) std::abort();
  if (languages.empty()) languages.push_back(1058);
  for (int32_t code : languages) {
    if (LoadLanguageBytes(bytes, code) != 1) continue;
    for (int32_t n : {0, 1, 5, 10, 4021, 4022, 65535, 65536, -1}) {
      const std::string own = "свой";
      const std::string t = LcResourceString(n, own);
      if (t.size() > size * 2 + own.size()) std::abort();
    }
    for (int32_t n = 0; n < 64; ++n)
      (void)LcResourceString(n, {});
    bool own = false;
    for (const TProp& p : CollectFormProps({"TComponent", "TForm", "TForm72"}, own))
      (void)ParsePropertyPath(p.PropertyPath);
    (void)CollectFormProps({"TFormRes"}, own);
  }
  FreeLanguageFile();
  return 0;
}
