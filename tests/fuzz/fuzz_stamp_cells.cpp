// Feeds arbitrary bytes to the title-block cell reader as a cell file: cells
// are read to the end, a short last one ends in the stream's read error;
// every cell read writes 181 bytes that read back as the same cell.
#include <cstdint>

#include "doc2d/ListStamp.h"
#include "formats/OvStreamWrapper.h"
#include "platform/Classes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TMemoryStream in(data, size);
  orv::TOvStreamWrapper r(&in);
  size_t cells = 0;
  try {
    while (!r.Eof()) {
      orv::tGrafa g;
      g.LoadFrom(r);
      ++cells;
      orv::TMemoryStream out;
      orv::TOvStreamWrapper w(&out);
      g.SaveTo(w);
      if (out.Size() != orv::tGrafa::RecordSize) __builtin_trap();
      out.SetPosition(0);
      orv::tGrafa back;
      back.LoadFrom(w);
      if (back.s != g.s || back.fics_txt != g.fics_txt || back.kol_str != g.kol_str) __builtin_trap();
    }
  } catch (const orv::EReadError&) {
    if (size % orv::tGrafa::RecordSize == 0) __builtin_trap();
    return 0;
  }
  if (cells * orv::tGrafa::RecordSize != size) __builtin_trap();
  return 0;
}
