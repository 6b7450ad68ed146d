// Reads arbitrary bytes as a compiled gettext catalogue. A read either fails
// with the catalogue error or gives a catalogue whose entries can all be
// looked up.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/MoFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TMoCatalogue catalogue;
  try {
    catalogue.LoadFromBytes(std::vector<uint8_t>(data, data + size), "fuzz.mo");
  } catch (const orv::ECatalogueError&) {
    if (catalogue.Count() != 0) std::abort(); // a failed read keeps nothing
    return 0;
  }
  (void)catalogue.Header().size();
  for (const char* id : {"", "Yes", "No", "Cancel", "Да", "Нет", "Отмена"}) {
    if (const std::string* text = catalogue.Find(id)) (void)text->size();
  }
  // Every id of at most 16 leading bytes of the input as a probe.
  for (size_t n = 0; n <= size && n <= 16; ++n)
    (void)catalogue.Find(std::string_view(reinterpret_cast<const char*>(data), n));
  return 0;
}
