// Reading and writing a sheet of 100,000 elements beside a bare walk of the
// same bytes, in the same run.
//
//   BM_LdwRead_Orv    TRWFiles::ReadLDWFromStream: the sheet read into a
//                     document (elements created by the constructors)
//   BM_LdwRead_Walk   the same bytes walked through the same stream wrapper:
//                     head, then every record header and body read into
//                     plain records; nothing created
//   BM_LdwRead_Bytes  the floor: the same bytes walked in memory, each
//                     record's fields copied out of the buffer into the same
//                     plain records, no stream at all (the reader takes runs
//                     of lines, circles and arcs from memory this way too)
//   BM_LdwWrite_Orv   TRWFiles::WriteOblToStream of that document
//   BM_LdwWrite_Walk  the same records written from plain records through
//                     the same wrapper into a memory stream
//
// Both sides of a pair handle the same bytes (checked: the walks count the
// elements the reader made, the plain writer the size the writer made).
// The reader should take at most 1.5 times its walk, the writer 3 times.
// Each case runs five times, the runs of all cases interleaved at random.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "BenchRun.h"
#include "doc2d/Doc2DStartup.h"
#include "doc2d/LdwFile.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"

using namespace orv;

namespace {

constexpr int32_t kElements = 100000;

struct TLineRec {
  uint16_t tipl, tipns, tipks;
  double tolst;
  TPColor color;
  LIN l;
};
struct TCircleRec {
  uint16_t tipl;
  double tolst;
  TPColor color;
  OKR o;
};

struct TScene {
  TScene() {
    StartUpDoc2D();
    Gpr().Reset();
    InitTypebuf();
    Gpr().NeRisovat = true;
    Doc = NewOknObl();
    TOblBufer* l = Doc->Items(1)->Items(1);
    for (int32_t i = 0; i < kElements; ++i) {
      const double x = i % 1000, y = i / 1000;
      if (i % 4 == 3)
        NewOkr(l, TPColor{0xFF, false}, 2, -1, OKR{x, y, 0.4});
      else
        NewLin(l, TPColor{0xFF, false}, 1, 0, 0, -1, LIN{x, y, x + 0.5, y + 0.5});
    }
    TMemoryStream out;
    TRWFiles::WriteOblToStream(Doc.get(), out, true);
    Bytes = out.Bytes();
  }
  std::unique_ptr<TOblOkn> Doc;
  std::vector<uint8_t> Bytes;
};

TScene& Scene() {
  static TScene scene;
  return scene;
}

// The walk: every record read into a plain record; returns the element
// count.
int32_t Walk(const std::vector<uint8_t>& bytes, std::vector<TLineRec>& lines, std::vector<TCircleRec>& circles) {
  TReadOnlyMemoryStream in(bytes.data(), bytes.size());
  TOvStreamWrapper r(&in);
  (void)ReadLdwHead(r);
  lines.clear();
  circles.clear();
  while (!r.Eof()) {
    TLdwRecHeader h;
    ReadRecHeader(h, r, true);
    switch (h.Type) {
    case 1: {
      TLineRec x;
      x.tipl = r.ReadWord();
      x.tipns = r.ReadWord();
      x.tipks = r.ReadWord();
      x.tolst = r.ReadDouble();
      LoadFrom(x.color, r);
      x.l.LoadFrom(r);
      lines.push_back(x);
      break;
    }
    case 2: {
      TCircleRec x;
      x.tipl = r.ReadWord();
      x.tolst = r.ReadDouble();
      LoadFrom(x.color, r);
      x.o.LoadFrom(r);
      circles.push_back(x);
      break;
    }
    case 110: {
      (void)r.ReadWord(), (void)r.ReadWord(), (void)r.ReadInteger(), (void)r.ReadShortString();
      break;
    }
    case 1111: {
      uint8_t rest[552];
      r.ReadBlock(rest, 552);
      break;
    }
    case 23: {
      uint8_t rest[792];
      r.ReadBlock(rest, 792);
      break;
    }
    default: throw std::runtime_error("unexpected record");
    }
  }
  return static_cast<int32_t>(lines.size() + circles.size());
}

// The floor walk: the fields taken straight from the bytes; returns the
// element count.
int32_t WalkBytes(const std::vector<uint8_t>& bytes, std::vector<TLineRec>& lines, std::vector<TCircleRec>& circles) {
  const uint8_t* p = bytes.data();
  const size_t n = bytes.size();
  size_t pos = 164;
  auto need = [&](size_t k) {
    if (n - pos < k) throw std::runtime_error("cut short");
  };
  auto take = [&](auto& v) {
    std::memcpy(&v, p + pos, sizeof v);
    pos += sizeof v;
  };
  need(2);
  uint16_t headerLength;
  take(headerLength);
  need(headerLength);
  pos += headerLength;
  lines.clear();
  circles.clear();
  while (pos < n) {
    need(6);
    uint16_t type;
    int32_t length;
    take(type);
    take(length);
    switch (type) {
    case 1: {
      need(51);
      TLineRec x;
      uint8_t poSloy;
      take(x.tipl), take(x.tipns), take(x.tipks), take(x.tolst), take(x.color.Color), take(poSloy);
      x.color.PoSloy = poSloy != 0;
      take(x.l.xl1), take(x.l.yl1), take(x.l.xl2), take(x.l.yl2);
      lines.push_back(x);
      break;
    }
    case 2: {
      need(39);
      TCircleRec x;
      uint8_t poSloy;
      take(x.tipl), take(x.tolst), take(x.color.Color), take(poSloy);
      x.color.PoSloy = poSloy != 0;
      take(x.o.XOC), take(x.o.YOC), take(x.o.RO);
      circles.push_back(x);
      break;
    }
    case 110: need(264), pos += 264; break;
    case 1111: need(552), pos += 552; break;
    case 23: need(792), pos += 792; break;
    default: throw std::runtime_error("unexpected record");
    }
  }
  return static_cast<int32_t>(lines.size() + circles.size());
}

void BM_LdwRead_Orv(benchmark::State& state) {
  TScene& s = Scene();
  for (auto _ : state) {
    auto doc = NewOknObl();
    TReadOnlyMemoryStream in(s.Bytes.data(), s.Bytes.size());
    if (!TRWFiles::ReadLDWFromStream(in, doc.get())) throw std::runtime_error("read failed");
    if (doc->Items(1)->Items(1)->Count() != kElements) throw std::runtime_error("count");
    benchmark::DoNotOptimize(doc.get());
  }
}

void BM_LdwRead_Walk(benchmark::State& state) {
  TScene& s = Scene();
  std::vector<TLineRec> lines;
  std::vector<TCircleRec> circles;
  for (auto _ : state) {
    if (Walk(s.Bytes, lines, circles) != kElements) throw std::runtime_error("count");
    benchmark::DoNotOptimize(lines.data());
  }
}

void BM_LdwRead_Bytes(benchmark::State& state) {
  TScene& s = Scene();
  std::vector<TLineRec> lines;
  std::vector<TCircleRec> circles;
  // Both walks take out the same records.
  std::vector<TLineRec> lines2;
  std::vector<TCircleRec> circles2;
  Walk(s.Bytes, lines2, circles2);
  if (WalkBytes(s.Bytes, lines, circles) != kElements || lines.size() != lines2.size() ||
      std::memcmp(&lines.back().l, &lines2.back().l, sizeof(LIN)) != 0 ||
      std::memcmp(&circles.back().o, &circles2.back().o, sizeof(OKR)) != 0)
    throw std::runtime_error("walks differ");
  for (auto _ : state) {
    if (WalkBytes(s.Bytes, lines, circles) != kElements) throw std::runtime_error("count");
    benchmark::DoNotOptimize(lines.data());
  }
}

void BM_LdwWrite_Orv(benchmark::State& state) {
  TScene& s = Scene();
  for (auto _ : state) {
    TMemoryStream out;
    TRWFiles::WriteOblToStream(s.Doc.get(), out, true);
    if (out.Size() != static_cast<int64_t>(s.Bytes.size())) throw std::runtime_error("size");
    benchmark::DoNotOptimize(out.Memory());
  }
}

void BM_LdwWrite_Walk(benchmark::State& state) {
  TScene& s = Scene();
  std::vector<TLineRec> lines;
  std::vector<TCircleRec> circles;
  Walk(s.Bytes, lines, circles);
  for (auto _ : state) {
    TMemoryStream out;
    TOvStreamWrapper w(&out);
    // The head, the views and layers and the estimate (everything before
    // the elements) as raw bytes, then the elements in their stored order
    // (three lines, one circle).
    const int64_t prefix =
        static_cast<int64_t>(s.Bytes.size()) - int64_t(lines.size()) * 57 - int64_t(circles.size()) * 45;
    w.WriteBlock(s.Bytes.data(), static_cast<int32_t>(prefix));
    size_t li = 0, ci = 0;
    for (int32_t i = 0; i < kElements; ++i) {
      if (i % 4 == 3) {
        const TCircleRec& x = circles[ci++];
        WriteElementHeader(w, 2, 39);
        w.WriteWord(x.tipl);
        w.WriteDouble(x.tolst);
        SaveTo(x.color, w);
        x.o.SaveTo(w);
      } else {
        const TLineRec& x = lines[li++];
        WriteElementHeader(w, 1, 51);
        w.WriteWord(x.tipl);
        w.WriteWord(x.tipns);
        w.WriteWord(x.tipks);
        w.WriteDouble(x.tolst);
        SaveTo(x.color, w);
        x.l.SaveTo(w);
      }
    }
    if (out.Size() != static_cast<int64_t>(s.Bytes.size())) throw std::runtime_error("size");
    benchmark::DoNotOptimize(out.Memory());
  }
}

} // namespace

BENCHMARK(BM_LdwRead_Orv)->Unit(benchmark::kMillisecond)->Apply(orv::bench::FiveRuns);
BENCHMARK(BM_LdwRead_Walk)->Unit(benchmark::kMillisecond)->Apply(orv::bench::FiveRuns);
BENCHMARK(BM_LdwRead_Bytes)->Unit(benchmark::kMillisecond)->Apply(orv::bench::FiveRuns);
BENCHMARK(BM_LdwWrite_Orv)->Unit(benchmark::kMillisecond)->Apply(orv::bench::FiveRuns);
BENCHMARK(BM_LdwWrite_Walk)->Unit(benchmark::kMillisecond)->Apply(orv::bench::FiveRuns);

int main(int argc, char** argv) {
  return orv::bench::RunInterleaved(argc, argv);
}
