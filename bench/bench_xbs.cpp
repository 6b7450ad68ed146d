// Saving and loading an XBS document of 1,000,000 nodes (100,000 records of
// integers, doubles, strings, a Boolean and a date), plain and compressed,
// against a plain buffered writer and reader that move the same bytes from
// and to a flat array of the same records. Writers write into one memory
// stream that is emptied before each round.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "formats/XBSFormat.h"
#include "platform/CodePages.h"
#include "platform/ZStreams.h"

using namespace orv;

namespace {

// The ten are the "Item" node and its nine value nodes. The single root node is left out of the
// nodes/s figure.
constexpr int kRecords = 100000; // 10 nodes each

// MakeDoc, WritePlain and ReadPlain handle the fields in this order. A field added or moved here
// has to change in all three, or CheckSameBytes throws.
struct TRecord {
  int32_t Id;
  uint8_t Kind;
  double X, Y, Z;
  std::string Name;
  std::string Material;
  bool Visible;
  double Made;
};

const std::vector<TRecord>& Records() {
  static const std::vector<TRecord> records = [] {
    std::vector<TRecord> r;
    r.reserve(kRecords);
    // Ids start at 1000 and Kind stays within 0..199, so WritePlain can use one fixed value code
    // for each field. Record 1 is Id 1007, Kind 1, X 0.5, Y 0.25, Z -1.5, "Item 1", not visible,
    // made one minute (1/1440 day) after day 45000.
    for (int i = 0; i < kRecords; ++i)
      r.push_back({1000 + 7 * i, static_cast<uint8_t>(i % 200), i * 0.5, i * 0.25, -i * 1.5,
                   "Item " + std::to_string(i), i % 3 ? "ЛДСП 16 мм" : "MDF", i % 2 == 0, 45000.0 + i / 1440.0});
    return r;
  }();
  return records;
}

std::unique_ptr<TXBSDoc> MakeDoc() {
  auto doc = std::make_unique<TXBSDoc>("Records");
  for (const TRecord& r : Records()) {
    TXBSNode* n = doc->NodeNew("Item");
    n->NodeNew("Id")->SetAsInteger(r.Id);
    n->NodeNew("Kind")->SetAsInteger(r.Kind);
    n->NodeNew("X")->SetAsFloat(r.X);
    n->NodeNew("Y")->SetAsFloat(r.Y);
    n->NodeNew("Z")->SetAsFloat(r.Z);
    n->NodeNew("Name")->SetAsString(r.Name);
    n->NodeNew("Material")->SetAsString(r.Material);
    n->NodeNew("Visible")->SetAsBool(r.Visible);
    n->NodeNew("Made")->SetAsDateTime(r.Made);
  }
  return doc;
}

// One document serves all the benchmarks, and its compress flag keeps whatever the last caller
// set.
TXBSDoc& SampleDoc() {
  static std::unique_ptr<TXBSDoc> doc = MakeDoc();
  return *doc;
}

// ---- The plain writer and reader of the same bytes ----

class TBufferedWriter {
public:
  explicit TBufferedWriter(TStream& out) : FOut(out), FBuf(64 * 1024) {}
  // Sends the last partly filled buffer, so WritePlain's output is complete in the stream only
  // once its writer has gone out of scope.
  ~TBufferedWriter() { Flush(); }
  void Bytes(const void* p, size_t n) {
    // Flushing first keeps the bytes in order, also for a block larger than the buffer, which then
    // goes straight to the stream. With 65,530 bytes held, a 9-byte head would reach 65,539 of
    // 65,536, so the buffer is emptied and the head starts at 0.
    if (FLen + n > FBuf.size()) Flush();
    if (n > FBuf.size()) return FOut.WriteBuffer(p, static_cast<int64_t>(n));
    std::memcpy(FBuf.data() + FLen, p, n);
    FLen += n;
  }
  // Writes the value's memory as it lies, so T must be a plain type without pointers or padding,
  // and its size sets the width in the file: int32_t gives 4 bytes, uint8_t gives 1.
  template <class T> void Put(const T& v) { Bytes(&v, sizeof v); }
  void Flush() {
    FOut.WriteBuffer(FBuf.data(), static_cast<int64_t>(FLen));
    FLen = 0;
  }

private:
  TStream& FOut;
  std::vector<uint8_t> FBuf;
  size_t FLen = 0;
};

class TBufferedReader {
public:
  explicit TBufferedReader(TStream& in) : FIn(in), FBuf(64 * 1024) {}
  void Bytes(void* p, size_t n) {
    auto* d = static_cast<uint8_t*>(p);
    // A value may straddle two fills: with 3 bytes left, a double takes those 3, refills and takes
    // the other 5. A request for 0 bytes never touches the stream, so an empty string can end the
    // data.
    while (n > 0) {
      if (FPos == FEnd) {
        FEnd = static_cast<size_t>(FIn.Read(FBuf.data(), static_cast<int64_t>(FBuf.size())));
        FPos = 0;
        if (FEnd == 0) throw EReadError();
      }
      size_t part = std::min(n, FEnd - FPos);
      std::memcpy(d, FBuf.data() + FPos, part);
      FPos += part;
      d += part;
      n -= part;
    }
  }
  template <class T> T Get() {
    T v;
    Bytes(&v, sizeof v);
    return v;
  }

private:
  TStream& FIn;
  std::vector<uint8_t> FBuf;
  size_t FPos = 0, FEnd = 0;
};

// Name indices of the sample document's table.
struct TNameIndex {
  int32_t Records, Item, Id, Kind, X, Y, Z, Name, Material, Visible, Made;
};

// A node refers to its name by position in the document's name table. The linear search is done
// once per run, before timing; a missing name gives -1.
TNameIndex Indices() {
  const TXBSIdentTable& t = SampleDoc().Table();
  auto idx = [&](const char* n) {
    for (int32_t i = 0; i < t.Count(); ++i)
      if (t.Items(i)->Name() == n) return i;
    return -1;
  };
  return {idx("Records"), idx("Item"), idx("Id"),       idx("Kind"),    idx("X"),   idx("Y"),
          idx("Z"),       idx("Name"), idx("Material"), idx("Visible"), idx("Made")};
}

// A head is 9 bytes: name index at 0, child count at 4, value code at 8. ReadPlain relies on these
// offsets.
void PutHead(TBufferedWriter& w, int32_t name, int32_t count, uint8_t code) {
  w.Put(name);
  w.Put(count);
  w.Put(code);
}

void PutString(TBufferedWriter& w, int32_t name, const std::string& s) {
  std::u16string u = Utf8ToUtf16(s);
  PutHead(w, name, 0, xvString);
  // The length counts UTF-16 units, not bytes: "MDF" is stored as 3 followed by 6 bytes.
  w.Put(static_cast<int32_t>(u.size()));
  w.Bytes(u.data(), u.size() * 2);
}

void WritePlain(TStream& out, const TNameIndex& ix) {
  TBufferedWriter w(out);
  const TXBSIdentTable& t = SampleDoc().Table();
  w.Put(t.Count());
  for (int32_t i = 0; i < t.Count(); ++i) {
    // Table names, unlike string values, are stored as single bytes with a byte count.
    w.Put(static_cast<int32_t>(t.Items(i)->Name().size()));
    w.Bytes(t.Items(i)->Name().data(), t.Items(i)->Name().size());
  }
  PutHead(w, ix.Records, kRecords, xvNone);
  for (const TRecord& r : Records()) {
    PutHead(w, ix.Item, 9, xvNone);
    PutHead(w, ix.Id, 0, xvInteger);
    w.Put(r.Id);
    PutHead(w, ix.Kind, 0, xvByte);
    w.Put(r.Kind);
    PutHead(w, ix.X, 0, xvDouble);
    w.Put(r.X);
    PutHead(w, ix.Y, 0, xvDouble);
    w.Put(r.Y);
    PutHead(w, ix.Z, 0, xvDouble);
    w.Put(r.Z);
    PutString(w, ix.Name, r.Name);
    PutString(w, ix.Material, r.Material);
    // The code itself carries the Boolean, so no value bytes follow the head.
    PutHead(w, ix.Visible, 0, r.Visible ? xvTrue : xvFalse);
    PutHead(w, ix.Made, 0, xvDateTime);
    w.Put(r.Made);
  }
}

std::string GetString(TBufferedReader& r) {
  std::u16string u(static_cast<size_t>(r.Get<int32_t>()), u'\0');
  r.Bytes(u.data(), u.size() * 2);
  return Utf16ToUtf8(u);
}

// Fields are taken purely by position: the names are read and dropped, and the heads are skipped
// except for the root's count and the Boolean's code. It can therefore read only the layout
// WritePlain produces.
std::vector<TRecord> ReadPlain(TStream& in) {
  TBufferedReader r(in);
  int32_t names = r.Get<int32_t>();
  for (int32_t i = 0; i < names; ++i) {
    std::string n(static_cast<size_t>(r.Get<int32_t>()), '\0');
    r.Bytes(n.data(), n.size());
  }
  uint8_t head[9];
  r.Bytes(head, 9);
  int32_t count;
  // Copied out because offset 4 of a byte array need not be aligned for an int32_t.
  std::memcpy(&count, head + 4, 4);
  std::vector<TRecord> out(static_cast<size_t>(count));
  for (TRecord& rec : out) {
    r.Bytes(head, 9); // item
    r.Bytes(head, 9);
    rec.Id = r.Get<int32_t>();
    r.Bytes(head, 9);
    rec.Kind = r.Get<uint8_t>();
    r.Bytes(head, 9);
    rec.X = r.Get<double>();
    r.Bytes(head, 9);
    rec.Y = r.Get<double>();
    r.Bytes(head, 9);
    rec.Z = r.Get<double>();
    r.Bytes(head, 9);
    rec.Name = GetString(r);
    r.Bytes(head, 9);
    rec.Material = GetString(r);
    r.Bytes(head, 9);
    rec.Visible = head[8] == xvTrue;
    r.Bytes(head, 9);
    rec.Made = r.Get<double>();
  }
  return out;
}

// Each image is made on first request and then kept. That first request also sets the shared
// document's compress flag.
const std::vector<uint8_t>& SavedImage(bool compressed) {
  static std::vector<uint8_t> images[2];
  auto& img = images[compressed];
  if (img.empty()) {
    TMemoryStream ms;
    SampleDoc().SetCompress(compressed);
    SampleDoc().SaveToStream(ms);
    img = ms.TakeBytes();
  }
  return img;
}

// The plain writer must produce the body of the XBS image byte for byte.
void CheckSameBytes() {
  TMemoryStream ms;
  WritePlain(ms, Indices());
  const auto& xbs = SavedImage(false);
  // WritePlain does not produce the image's first 5 bytes, so the comparison starts after them.
  // Sizes are compared first, which keeps memcmp within both buffers.
  if (ms.Size() + 5 != static_cast<int64_t>(xbs.size()) || std::memcmp(ms.Memory(), xbs.data() + 5, ms.Size()) != 0)
    throw EWriteError("the plain writer does not reproduce the XBS body");
}

// Callers pass the size of the saved image, so compressed cases count compressed bytes, and both
// sides of a comparison use the same figure.
void Report(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["nodes/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRecords * 10, benchmark::Counter::kIsRate);
}

void BM_Save_Orv(benchmark::State& state) {
  const bool compressed = state.range(0) != 0;
  TXBSDoc& doc = SampleDoc();
  // Set in every run, since another case may have left the flag the other way.
  doc.SetCompress(compressed);
  size_t bytes = SavedImage(compressed).size();
  TMemoryStream ms; // reused: the allocator's page faults are not timed
  for (auto _ : state) {
    ms.Clear();
    doc.SaveToStream(ms);
    benchmark::DoNotOptimize(ms.Memory());
  }
  Report(state, bytes);
}

void BM_Load_Orv(benchmark::State& state) {
  const auto& img = SavedImage(state.range(0) != 0);
  for (auto _ : state) {
    // A new document each round, so building and destroying its nodes is part of the measured
    // time.
    TXBSDoc doc;
    TReadOnlyMemoryStream in(img.data(), img.size());
    doc.LoadFromStream(in);
    benchmark::DoNotOptimize(doc.Count());
  }
  Report(state, img.size());
}

void BM_Save_Raw(benchmark::State& state) {
  const bool compressed = state.range(0) != 0;
  // Throws before any timing if the two sides would not write the same bytes.
  CheckSameBytes();
  TNameIndex ix = Indices();
  TMemoryStream ms;
  for (auto _ : state) {
    ms.Clear();
    if (compressed) {
      TZCompressionStream z(ms);
      WritePlain(z, ix);
      // WritePlain has flushed its buffer by the time it returns, so Finish closes a stream that
      // holds everything.
      z.Finish();
    } else {
      WritePlain(ms, ix);
    }
    benchmark::DoNotOptimize(ms.Memory());
  }
  Report(state, SavedImage(compressed).size());
}

void BM_Load_Raw(benchmark::State& state) {
  const bool compressed = state.range(0) != 0;
  const auto& img = SavedImage(compressed);
  for (auto _ : state) {
    // Starts past the 5 leading bytes, which ReadPlain does not expect; in the compressed image
    // the packed data begins there.
    TReadOnlyMemoryStream in(img.data() + 5, img.size() - 5);
    if (compressed) {
      TZDecompressionStream z(in);
      benchmark::DoNotOptimize(ReadPlain(z).size());
    } else {
      benchmark::DoNotOptimize(ReadPlain(in).size());
    }
  }
  Report(state, img.size());
}

} // namespace

// Five runs of each case, interleaved with the other cases' runs at random.
#define ORV_XBS_BENCH(name)                                                                                            \
  BENCHMARK(name)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(orv::bench::FiveRuns)
// Each line registers a plain case (argument 0) and a compressed one (argument 1), which the
// functions read through state.range(0).
ORV_XBS_BENCH(BM_Save_Orv);
ORV_XBS_BENCH(BM_Save_Raw);
ORV_XBS_BENCH(BM_Load_Orv);
ORV_XBS_BENCH(BM_Load_Raw);

int main(int argc, char** argv) {
  return orv::bench::RunInterleaved(argc, argv);
}
