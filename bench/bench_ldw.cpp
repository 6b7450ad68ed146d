// Reading and writing a sheet of 100,000 elements beside a bare walk of the
// same bytes, in the same run.
//
//   BM_LdwRead_Orv    TRWFiles::ReadLDWFromStream: the sheet read into a
//                     document (elements created by the constructors)
//   BM_LdwRead_Walk   the same bytes walked through the same stream wrapper:
//                     head, then every record header and body read into
//                     plain records; nothing created
//   BM_LdwWrite_Orv   TRWFiles::WriteOblToStream of that document
//   BM_LdwWrite_Walk  the same records written from plain records through
//                     the same wrapper into a memory stream
//
// Both sides of a pair handle the same bytes (checked: the walk counts the
// elements the reader made, the plain writer the size the writer made).
// The reader should take at most 4 times its walk, the writer 3 times.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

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

BENCHMARK(BM_LdwRead_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LdwRead_Walk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LdwWrite_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LdwWrite_Walk)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
