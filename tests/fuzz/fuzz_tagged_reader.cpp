// Reads arbitrary bytes through a tagged stream. The first byte gives the
// number of reader operations that follow, one byte each; the rest is the
// stream. Every failure must be ERWError or a stream error.
#include <cstdint>

#include "formats/StreamWrapper.h"

namespace {

// Bare aggregates that Run passes as template arguments or array elements to the typed reads; the
// values read are thrown away.
struct Vec3 {
  double x, y, z;
};
struct Vec3f {
  float x, y, z;
};
struct Mat4 {
  double m[16];
};
struct Quad {
  double v[4];
};
struct Pair {
  double v[2];
};
struct Guid {
  uint8_t b[16];
};

// The remainder by 28 picks the operation and the quotient supplies a length where one is needed,
// so one byte encodes both.
void Run(orv::TExStream& s, uint8_t op) {
  switch (op % 28) {
  case 0: s.ReadByte(); break;
  case 1: s.ReadInteger(); break;
  case 2: s.ReadString(); break;
  case 3: s.ReadASCII(); break;
  case 4: s.ReadBool(); break;
  case 5: s.ReadFloat(); break;
  case 6: s.ReadDouble(); break;
  case 7: s.ReadVector<Vec3>(); break;
  case 8: s.ReadMatrix<Mat4>(); break;
  case 9: s.ReadRawBytes(); break;
  case 10: {
    orv::TMemoryStream ms;
    s.ReadMemStream(ms);
    break;
  }
  case 11: s.ReadStream(); break;
  case 12: s.ReadVariant(); break;
  case 13: s.ReadIntArray(); break;
  case 14: {
    Vec3 v[4];
    // The count stays within 0 to 3, below the array's four elements: op 98 gives case 14 and 98 /
    // 28 % 4 = 3 vectors.
    s.ReadVectorArray(v, op / 28 % 4);
    break;
  }
  case 15: {
    Vec3f v[3];
    s.ReadVector3fArray(v, op / 28 % 3);
    break;
  }
  case 16: s.ReadBegin(); break;
  case 17: s.SkipUpToTheEnd(false); break;
  case 18: s.SkipUpToTheEnd(true); break;
  case 19:
    // Opens only when no section is open; the top bit picks the name, so op 19 asks for "B" and
    // 131 for "A".
    if (!s.SectionOpened()) s.OpenSection(op & 0x80 ? "A" : "B");
    break;
  case 20: s.CloseSection(); break;
  case 21: s.Eof(); break;
  case 22: s.ReadDT(); break;
  case 23: s.ReadQuaternion<Quad>(); break;
  case 24: s.ReadRect<Quad>(); break;
  case 25: s.ReadPoint<Pair>(); break;
  case 26: s.ReadGUID<Guid>(); break;
  case 27: {
    uint8_t raw[16];
    s.ReadRaw(raw, op / 28 % 16);
    break;
  }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Capped so the operation bytes never run past the input: with size 10, a first byte of 200
  // gives 9 operations and an empty stream.
  size_t ops = std::min<size_t>(data[0], size - 1);
  orv::TReadOnlyMemoryStream in(data + 1 + ops, size - 1 - ops);
  orv::TExStream s(&in);
  for (size_t i = 0; i < ops; ++i) {
    // Caught per operation, so later ones still run on whatever state a failed read left; other
    // exception types escape and end the run.
    try {
      Run(s, data[1 + i]);
    } catch (const orv::ERWError&) {
    } catch (const orv::EStreamError&) {
    }
    // Byte 0xFF does double duty: 255 % 28 = 3 runs ReadASCII first, then restarts an open section
    // even if that read threw.
    if (s.SectionOpened() && data[1 + i] == 0xFF) s.Restart();
  }
  return 0;
}
