// Reads arbitrary bytes as a legacy label template ".tsb": the reader takes
// the file or ends with its read error, and whatever it took writes as a
// ".tv" that reads back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tavlo/TavloTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orv::tavlo;
  TTavloTemplate t;
  try {
    t.LoadLegacyTemplate(std::vector<uint8_t>(data, data + size));
  } catch (const ETemplateError&) {
  }
  if (!t.LabelPage()) std::abort();
  const std::string text = t.TemplateText();
  TTavloTemplate u;
  try {
    u.LoadTemplateText(text, "again.tv");
  } catch (const ETemplateError&) {
    std::abort();
  }
  if (u.LabelPage()->Objects.size() != t.LabelPage()->Objects.size()) std::abort();
  return 0;
}
