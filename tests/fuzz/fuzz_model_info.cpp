// Reads arbitrary bytes as a "ModelInfo" stream, per object and as a whole
// model, against a price base in tables that knows one material. A read
// either succeeds or fails with one of the suite's errors; the list then
// holds its combined estimate and any product estimates, each priced.
#include <cstdint>
#include <cstdlib>

#include "../estimate/support/EstimateLookupsDouble.h"
#include "estimate/Un_ReadStream.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "view3d/Startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    orv::StartUp();
    return true;
  }();
  (void)started;
  for (bool whole : {false, true}) {
    estimate::test::TLookupsDouble d;
    d.AddMaterial(12, 1, "ЛДСП 16", "", 10);
    d.UserParams.FListGroove.Append(1003, std::string("Паз 4 мм"));
    estimate::TListEstimate list(&d);
    orv::TMemoryStream in(data, size);
    try {
      const bool any = estimate::TReadStream::Load(in, list, whole);
      if (any != (list.Count() > 1)) std::abort();
    } catch (const orv::Exception&) {
    }
    if (list.Count() < 1) std::abort();
    for (int32_t i = 1; i < list.Count(); ++i)
      list.Items(i).CalculateEstimate();
  }
  return 0;
}
