// Reads arbitrary bytes as a layout scheme of the print program named
// "scheme.sxt" (so that the headerless binary form is tried where the
// extension allows it), and writes the entries of a layout back.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "druvok/DrvScheme.h"

using namespace orv::druvok;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<TSchemeEntry> entries;
  if (!ParseScheme(std::span<const uint8_t>(data, size), "scheme.sxt", entries)) return 0;
  for (const TSchemeEntry& e : entries) {
    if (!std::isfinite(e.Mstb) || !std::isfinite(e.Ugol) || !std::isfinite(e.SmX) || !std::isfinite(e.SmY))
      std::abort();
  }
  return 0;
}
