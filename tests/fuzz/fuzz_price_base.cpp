// Feeds arbitrary bytes to the price base reader: the first byte chooses
// the base kind (materials, operations, costs), the rest is the file from
// its header on (either layout). A read either succeeds or raises the
// stream's read error; what was read must write out again.
#include <cstdint>

#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "pricebase/gprdatCena.Files.h"
#include "pricebase/gprdatCena.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32_t kind = 1 + data[0] % 3;
  orv::PriceCtx().Reset();
  orv::TBaza base(kind);
  orv::TMemoryStream in(data + 1, size - 1);
  try {
    orv::LoadBazaStream(base, in, kind);
  } catch (const orv::EReadError&) {
  }
  orv::TElList all;
  base.SoberiZapisi(all);
  base.UstanowkaPointerM(nullptr);
  base.ProwerkaSoputForM(nullptr);
  orv::TMemoryStream out;
  orv::TOvStreamWrapper w(&out);
  base.SaveFile(w);
  return 0;
}
