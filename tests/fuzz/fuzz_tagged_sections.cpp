// Reads arbitrary bytes as a tagged stream of named sections, plain or
// compressed. The first byte gives the number of reader operations that
// follow, one byte each; the rest is the stream. Each of the section names
// is searched for from the start; inside an opened section the operations
// run until one fails. Every failure must be ERWError or a stream error.
#include <algorithm>
#include <cstdint>

#include "formats/StreamWrapper.h"

namespace {

struct Mat4 {
  double m[16];
};
struct Vec3 {
  double x, y, z;
};

void Run(orv::TExStream& s, uint8_t op) {
  switch (op % 16) {
  case 0: s.ReadVariant(); break;
  case 1: s.ReadInteger(); break;
  case 2: s.ReadString(); break;
  case 3: s.ReadASCII(); break;
  case 4: s.ReadDouble(); break;
  case 5: s.ReadBool(); break;
  case 6: s.ReadRawBytes(); break;
  case 7: {
    orv::TMemoryStream ms;
    s.ReadMemStream(ms);
    break;
  }
  case 8: s.ReadStream(); break;
  case 9: s.ReadIntArray(); break;
  case 10: s.ReadBegin(); break;
  case 11: s.SkipUpToTheEnd(op & 0x80); break;
  case 12: s.ReadMatrix<Mat4>(); break;
  case 13: s.ReadVector<Vec3>(); break;
  case 14: s.ReadObjectID(); break;
  case 15: s.Eof(); break;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t ops = std::min<size_t>(data[0], size - 1);
  orv::TReadOnlyMemoryStream in(data + 1 + ops, size - 1 - ops);
  orv::TExStream s(&in);
  for (const char* name : {"Header", "Model", "Data"}) {
    if (!s.OpenSection(name)) continue;
    (void)s.SectVer();
    for (size_t i = 0; i < ops; ++i) {
      try {
        Run(s, data[1 + i]);
      } catch (const orv::ERWError&) {
        break;
      } catch (const orv::EStreamError&) {
        break;
      }
    }
    s.CloseSection();
  }
  return 0;
}
