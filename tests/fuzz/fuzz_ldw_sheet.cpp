// Feeds arbitrary bytes to the sheet reader. A read either succeeds or
// answers false with the open document left as it was; a sheet that was
// read numbers its fasteners, converts the per-kind fastener lists of
// older sheets (once more, as a second conversion must find them alive),
// redraws every panel and writes a sheet that reads again.
#include <cstdint>
#include <memory>
#include <vector>

#include "doc2d/Doc2DStartup.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Krepeg.h"
#include "draw2d/TypebufOkn.h"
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
  auto doc = orv::NewOknObl();
  doc->Items(1)->ImjW = "before";
  orv::TMemoryStream in(data, size);
  if (!orv::TRWFiles::ReadLDWFromStream(in, doc.get())) {
    if (doc->Count() != 2 || doc->Items(1)->ImjW != "before") __builtin_trap();
    return 0;
  }
  {
    orv::TGprGuard<bool> quiet(orv::Gpr().NeRisovat, true);
    int32_t counter = 0;
    orv::NumerKrepeg(doc.get(), true, counter, 65);
    orv::NumerKrepeg(doc.get(), true, counter);
    std::vector<orv::TOblWid*> views;
    for (int32_t v = 0; v < doc->Count(); ++v)
      views.push_back(doc->Items(v));
    orv::SoberiKrepeg(true, &views, nullptr, 65);
    orv::SoberiKrepeg(true, &views, nullptr, 61);
    orv::NewDrawBlockMOkn(doc.get());
  }
  orv::TMemoryStream out;
  orv::TRWFiles::WriteOblToStream(doc.get(), out, true);
  auto again = orv::NewOknObl();
  out.SetPosition(0);
  if (!orv::TRWFiles::ReadLDWFromStream(out, again.get())) __builtin_trap();
  return 0;
}
