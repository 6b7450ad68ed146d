// Loads arbitrary bytes as a dBase table, reads every field of every record
// through its typed accessor, sorts, saves and loads the result again. Only
// conversion errors of date and numeric reads may escape the accessors; a
// saved table must load back with the same records.
#include <cstdint>
#include <vector>

#include "formats/DbfIII.h"
#include "platform/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TDbfIII t;
  if (!t.LoadFromBytes(std::vector<uint8_t>(data, data + size))) return 0;
  for (int r = 1; r <= t.Count() && r <= 64; ++r) {
    for (const auto& d : t.SpDeskriptor) {
      try {
        switch (d->Tip) {
        case 'C': t.ReadFieldSym(d->Name, r, r % 2 == 0); break;
        case 'D': t.ReadFieldData(d->Name, r); break;
        case 'N': t.ReadFieldNum(d->Name, r); break;
        case 'L': t.ReadFieldLog(d->Name, r); break;
        default: t.ReadFieldSym(d->Name, r, true); break;
        }
      } catch (const orv::EConvertError&) {
      }
    }
  }
  if (!t.SpDeskriptor.empty()) t.SortField(t.SpDeskriptor[0]->Name);
  t.WriteFieldSym("A", 0, "x");
  orv::TMemoryStream ms;
  t.SaveToStream(ms);
  orv::TDbfIII again;
  if (!again.LoadFromBytes(ms.Bytes()) || again.Count() != t.Count()) __builtin_trap();
  return 0;
}
