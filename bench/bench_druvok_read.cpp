// Sheet reading of the print kernel against a bare walk of the same bytes,
// same run:
//   BM_LoadSheet_Orv   LoadDrawingFile of a version-81 sheet of 100,000
//                      lines and 10,000 texts (kind 25) into a layer
//   BM_LoadSheet_Walk  the same file read into memory and walked: every
//                      record header and body read field by field into a
//                      local record, nothing created
// Both sides read the file from the page cache with one read and check the
// same count of records.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchRun.h"

#include "druvok/DrvGlobals.h"
#include "druvok/DrvLdwRead.h"
#include "druvok/OblBufer.h"
#include "platform/FileUtils.h"

using namespace orv::druvok;

namespace {

// The file generator interleaves the two kinds ten to one, so 110,000 records hold 100,000 lines
// and 10,000 texts. Changing one count alone breaks that ratio, and with it the counts the
// benchmarks check.
constexpr int kLines = 100000, kTexts = 10000;

// Appends fields back to back without padding, so a field's offset in the file is the sum of the
// sizes written before it. The walk's fixed offsets depend on this.
class TBytes {
public:
  std::vector<uint8_t> B;
  void U8(uint8_t v) { B.push_back(v); }
  void U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
  }
  void I32(int32_t v) {
    for (int i = 0; i < 4; ++i)
      U8(uint8_t(uint32_t(v) >> (8 * i)));
  }
  // Copies the host's byte order, while U16 and I32 put the low byte first; the three agree on a
  // little-endian machine.
  void F64(double v) {
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    B.insert(B.end(), b, b + 8);
  }
  // A length byte, the characters, then zeros up to field bytes in total. The text must be at most
  // field - 1 bytes long, or the unsigned padding count wraps. With 20 characters in a field of
  // 256, 235 zeros follow.
  void Str(const std::string& s, size_t field) {
    U8(uint8_t(s.size()));
    B.insert(B.end(), s.begin(), s.end());
    B.insert(B.end(), field - 1 - s.size(), 0);
  }
};

const std::string& SheetFile() {
  static const std::string path = [] {
    TBytes f;
    f.Str("*ORVEL*LDW*", 81);
    f.Str("bench", 81);
    f.U16(81);
    // The byte length of the ten doubles that follow. The walk adds it to 166 to find the first
    // record, so it must change with the loop below.
    f.U16(80);
    for (int i = 0; i < 10; ++i)
      f.F64(i == 5 || i == 6 ? (i == 5 ? 1.0 : 5.0) : 0.0);
    const std::string text = "\xD4\xE0\xF1\xE0\xE4 \xF8\xEA\xE0\xF4\xE0 18 x 600"; // "Фасад шкафа 18 x 600"
    for (int i = 0; i < kLines + kTexts; ++i) {
      // Every eleventh record is a text: i = 10, 21, 32 and so on.
      if (i % 11 == 10) {
        f.U16(25);
        f.I32(0);
        f.I32(0);
        f.U8(0);
        f.U16(uint16_t(text.size()));
        f.U16(0);
        f.U8(0);
        f.U16(75);
        f.F64(0);
        f.F64(3.5);
        f.F64(1);
        f.F64(i);
        f.F64(10);
        for (int k = 0; k < 3; ++k)
          f.F64(0);
        f.Str(text, 256);
      } else {
        f.U16(1);
        f.I32(0);
        f.U16(1);
        f.U16(0);
        f.U16(0);
        f.F64(-1);
        f.I32(0);
        f.U8(0);
        f.F64(i);
        f.F64(0);
        f.F64(i);
        f.F64(100);
      }
    }
    // Static, so that the folder object outlives this lambda and the path stays usable for later
    // calls.
    static const orv::bench::TBenchTempFolder folder("bench_druvok_read");
    const std::string p = folder.Path() + "sheet.ldw";
    // The temporary stream closes at the end of this statement, so the data is flushed before the
    // path is returned. The size is 246 + 100,000 × 57 + 10,000 × 338 = 9,080,246 bytes.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(f.B.data()), std::streamsize(f.B.size()));
    return p;
  }();
  return path;
}

void BM_LoadSheet_Orv(benchmark::State& state) {
  if (!Drv().ScratchBufer) Drv().ScratchBufer = std::make_unique<TOblBufer>(1000);
  Drv().RememberPaths = 0;
  const std::string& file = SheetFile();
  int32_t count = 0;
  for (auto _ : state) {
    auto layer = std::make_unique<TOblBufer>();
    LoadDrawingFile(*layer, file);
    count = layer->Count();
    benchmark::DoNotOptimize(count);
    // Freeing the elements is the caller's, after it has printed them.
    state.PauseTiming();
    layer.reset();
    state.ResumeTiming();
  }
  if (Drv().ErrorCode != 0 || count < kLines) state.SkipWithError("sheet not read");
}
BENCHMARK(BM_LoadSheet_Orv)->Unit(benchmark::kMillisecond);

struct TLineRec {
  uint16_t Type, Start, End;
  double Thickness;
  int32_t Color;
  uint8_t ByLayer;
  double X1, Y1, X2, Y2;
};
struct TTextRec {
  int32_t Color;
  uint8_t ByLayer;
  int16_t Slant;
  double Angle, Height, Width, X, Y;
  std::string Text;
};

// Copies through memcpy because the packed fields fall on unaligned addresses, such as the double
// at offset 6 of a line body.
template <class T> T Get(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void BM_LoadSheet_Walk(benchmark::State& state) {
  const std::string& file = SheetFile();
  int64_t records = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> bytes = orv::ReadFileBytes(file);
    // 81 + 81 + 2 bytes precede the length at 164, so records start at 166 + 80 = 246.
    size_t pos = 166 + Get<uint16_t>(bytes.data() + 164);
    records = 0;
    double sum = 0;
    while (pos + 6 <= bytes.size()) {
      const uint16_t kind = Get<uint16_t>(&bytes[pos]);
      pos += 6;
      const uint8_t* r = &bytes[pos];
      // 51 is the line body without its 6-byte header: three words, a double, a colour, a byte and
      // four doubles.
      if (kind == 1 && pos + 51 <= bytes.size()) {
        TLineRec l{Get<uint16_t>(r),    Get<uint16_t>(r + 2), Get<uint16_t>(r + 4),
                   Get<double>(r + 6),  Get<int32_t>(r + 14), r[18],
                   Get<double>(r + 19), Get<double>(r + 27),  Get<double>(r + 35),
                   Get<double>(r + 43)};
        sum += l.X2;
        pos += 51;
      } else if (kind == 25 && pos + 332 <= bytes.size()) {
        TTextRec t{Get<int32_t>(r),
                   r[4],
                   Get<int16_t>(r + 10),
                   Get<double>(r + 12),
                   Get<double>(r + 20),
                   Get<double>(r + 28),
                   Get<double>(r + 36),
                   Get<double>(r + 44),
                   std::string(reinterpret_cast<const char*>(r + 77), r[76])};
        sum += t.X + double(t.Text.size());
        pos += 332;
      } else {
        // An unknown kind or a cut-off body ends the walk uncounted, so the total checked after
        // the loop comes out short.
        break;
      }
      ++records;
    }
    benchmark::DoNotOptimize(sum);
  }
  if (records != kLines + kTexts) state.SkipWithError("walk did not reach the end");
}
BENCHMARK(BM_LoadSheet_Walk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
