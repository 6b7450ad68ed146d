// Reads arbitrary bytes as an older estimate file ".cmt", against a price
// base in tables that knows a few of the names. A file that can't be read
// raises the estimate's structure error and nothing else; what was read
// prices itself again.
#include <cstdint>
#include <vector>

#include "../estimate/support/EstimateLookupsDouble.h"
#include "estimate/Un_EstimateFiles.h"
#include "estimate/Un_OldTypeSmeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  estimate::test::TLookupsDouble d;
  d.AddMaterial(5, 3, "ДСП 16", "", 170);
  d.AddOperation(7, 5, "Крепление", 10, 0.2);
  estimate::TListEstimate list(&d);
  try {
    auto e = estimate::ReadOldEstimateBytes(std::vector<uint8_t>(data, data + size), "fuzz.cmt", list, false, false);
    e->SetOrderCount(2);
  } catch (const estimate::EEstimateFileError&) {
  }
  return 0;
}
