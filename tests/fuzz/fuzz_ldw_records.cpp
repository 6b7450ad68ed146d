// Feeds arbitrary bytes to the plain record reader (the record stream of a
// drawing without a head, as the clipboard holds it). It answers false with
// the structure error, or true; screen drawing is never left suppressed.
#include <cstdint>

#include "doc2d/Doc2DStartup.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.h"
#include "platform/Classes.h"
#include "pricebase/PriceBaseStartup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    orv::StartUpDoc2D();
    orv::StartUpPriceBase();
    return true;
  }();
  (void)started;
  orv::Gpr().Reset();
  orv::Gpr().NeRisovat = false;
  orv::TOblBufer list(orv::ScratchLayerNumber);
  orv::TMemoryStream in(data, size);
  const bool ok = orv::TRWFiles::ReadOblFromStream(in, &list);
  if (ok != orv::Gpr().TekSoobsh.empty()) __builtin_trap();
  if (orv::Gpr().NeRisovat) __builtin_trap();
  return 0;
}
