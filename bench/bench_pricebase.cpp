// The materials base file against a bare walk of the same bytes: 20,000
// materials in 400 groups, two attendant materials each.
//   BM_PriceLoad_Orv   LoadFileM of the file
//   BM_PriceLoad_Walk  the same file read into memory and walked through the
//                      same stream wrapper into plain structs (fields,
//                      counts, nothing linked), as LoadFileM reads it
//   BM_PriceSave_Orv   SaveFileM of the base
//   BM_PriceSave_Walk  the plain structs written through the wrapper into
//                      memory and saved as one file (replaced atomically)
// Both sides check that they read or wrote the same number of bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/FileUtils.h"
#include "pricebase/gprdatCena.Files.h"
#include "pricebase/gprdatCena.h"

using namespace orv;

namespace {

// 400 groups of 50 give the 20,000 materials. Both load benchmarks check the group count against
// kGroups, so a change here reaches the data and the checks together.
constexpr int kGroups = 400;
constexpr int kPerGroup = 50;

// The directory is created on the first call and the path is kept for later ones. It ends with a
// slash, so callers append a bare file name.
std::string Folder() {
  static std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / "bench_pricebase";
    std::filesystem::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

// Builds the base once and, inside the same static initialiser, saves it as the file that the
// other benchmarks read or compare sizes with. Each benchmark therefore calls Source() before it
// touches that file, even when it ignores the returned base.
TBaza& Source() {
  static TBaza* b = [] {
    auto* base = new TBaza(1);
    for (int g = 0; g < kGroups; ++g) {
      base->AddNewGruppa("Группа " + std::to_string(g));
      TGruppa* grp = base->Groups.back().get();
      for (int i = 0; i < kPerGroup; ++i) {
        auto m = std::make_unique<TZapisMaterial>();
        m->imj = "Материал " + std::to_string(g) + "-" + std::to_string(i);
        // The code runs on across groups and stays unique: group 3, item 7 gives 3 * 50 + 7, so
        // K157.
        m->kod = "K" + std::to_string(g * kPerGroup + i);
        m->EdIz = "кв.м";
        m->Cena = 100 + i;
        m->Kol = 1;
        for (int a = 0; a < 2; ++a) {
          auto s = std::make_unique<TZapisMaterial>();
          s->imj = a == 0 ? "Кромка 0.4" : "Клей";
          s->Kol = 0.5 * (a + 1);
          m->SoputM.Add(std::move(s));
        }
        grp->AddZapis(std::move(m));
      }
    }
    SaveFileM(*base, Folder() + "OrvCenaM60.dat");
    return base;
  }();
  return *b;
}

// Plain mirror of the format.
struct PlainParam {
  int32_t kind;
  double value;
  std::string text;
};
// The members stand in stream order: the fixed fields, then three lists, each preceded by its
// count. WalkMat and WriteMat must both keep this order.
struct PlainMat {
  TZapisMaterial61 f;
  std::vector<TZapisMaterial61> sm;
  std::vector<TZapisOperacij61> so;
  std::vector<PlainParam> params;
};
// A vector of the still incomplete PlainGroup is allowed as a member since C++17, which lets the
// tree nest by value without pointers.
struct PlainGroup {
  std::string name;
  std::vector<PlainMat> mats;
  std::vector<PlainGroup> subs;
};

// Starts after the kind tag, which the caller has already read. WriteMat is not symmetrical with
// this: it writes the tag itself.
PlainMat WalkMat(TOvStreamWrapper& s) {
  PlainMat m;
  m.f.LoadFromStream(s);
  m.sm.resize(static_cast<size_t>(s.ReadInteger()));
  for (auto& a : m.sm)
    a.LoadFromStream(s);
  m.so.resize(static_cast<size_t>(s.ReadInteger()));
  for (auto& a : m.so)
    a.LoadFromStream(s);
  m.params.resize(static_cast<size_t>(s.ReadInteger()));
  for (auto& p : m.params) {
    p.kind = s.ReadInteger();
    p.value = s.ReadDouble();
    p.text = s.ReadString40();
  }
  return m;
}

// Reads what follows a group's name: counted attendant materials, counted operations with two
// lists of their own, then the children. Operations are read into temporaries and dropped, because
// the bytes must still be consumed for the next count to be found.
void WalkGroupRest(TOvStreamWrapper& s, PlainGroup& g) {
  const int32_t m = s.ReadInteger();
  for (int32_t i = 0; i < m; ++i) {
    s.ReadInteger();
    // Attendants land in the same list as the group's own materials, so WriteGroup could not tell
    // them apart. This does no harm while Source() gives its groups none.
    g.mats.push_back(WalkMat(s));
  }
  const int32_t o = s.ReadInteger();
  for (int32_t i = 0; i < o; ++i) {
    s.ReadInteger();
    TZapisOperacij61 op;
    op.LoadFromStream(s);
    const int32_t a = s.ReadInteger();
    for (int32_t k = 0; k < a; ++k)
      TZapisMaterial61().LoadFromStream(s);
    const int32_t b = s.ReadInteger();
    for (int32_t k = 0; k < b; ++k)
      TZapisOperacij61().LoadFromStream(s);
  }
  const int32_t n = s.ReadInteger();
  for (int32_t i = 0; i < n; ++i) {
    const int32_t kind = s.ReadInteger();
    // Kind 1 is a nested group, and any other value is read as a material. The recursion appends
    // only to the new sub-group's own lists, so the reference to subs.back() stays valid
    // throughout.
    if (kind == 1) {
      g.subs.emplace_back();
      g.subs.back().name = s.ReadShortString();
      WalkGroupRest(s, g.subs.back());
    } else {
      g.mats.push_back(WalkMat(s));
    }
  }
}

// The header string and each top-level group's kind tag are read only to move the stream on. The
// name is read here, since WalkGroupRest expects to start just behind it.
std::vector<PlainGroup> Walk(TStream& in) {
  TOvStreamWrapper s(&in);
  s.ReadShortString();
  std::vector<PlainGroup> groups(static_cast<size_t>(s.ReadInteger()));
  for (auto& g : groups) {
    s.ReadInteger();
    g.name = s.ReadShortString();
    // Attendant materials of the group: none in this base.
    WalkGroupRest(s, g);
  }
  return groups;
}

void WriteMat(TOvStreamWrapper& s, const PlainMat& m) {
  s.WriteInteger(2);
  m.f.SaveToStream(s);
  s.WriteInteger(static_cast<int32_t>(m.sm.size()));
  for (const auto& a : m.sm)
    a.SaveToStream(s);
  s.WriteInteger(static_cast<int32_t>(m.so.size()));
  for (const auto& a : m.so)
    a.SaveToStream(s);
  s.WriteInteger(static_cast<int32_t>(m.params.size()));
  for (const auto& p : m.params) {
    s.WriteInteger(p.kind);
    s.WriteDouble(p.value);
    s.WriteString40(p.text);
  }
}

// Serves top-level and nested groups alike, as both begin with tag 1 and the name. Materials are
// written before sub-groups, so a mixed order of children would not survive a walk and a write,
// though the count would.
void WriteGroup(TOvStreamWrapper& s, const PlainGroup& g) {
  s.WriteInteger(1);
  s.WriteShortString(g.name);
  // Zero attendant materials and zero operations: the two counts WalkGroupRest reads first.
  s.WriteInteger(0);
  s.WriteInteger(0);
  s.WriteInteger(static_cast<int32_t>(g.mats.size() + g.subs.size()));
  for (const auto& m : g.mats)
    WriteMat(s, m);
  for (const auto& sub : g.subs)
    WriteGroup(s, sub);
}

int64_t FileSize(const std::string& name) {
  return static_cast<int64_t>(std::filesystem::file_size(name));
}

void BM_PriceLoad_Orv(benchmark::State& state) {
  Source();
  const std::string name = Folder() + "OrvCenaM60.dat";
  for (auto _ : state) {
    // A fresh base for each pass, so its destruction is timed too, just as the walk's plain groups
    // are destroyed inside its loop.
    TBaza b(1);
    LoadFileM(b, name, true);
    if (b.Count() != kGroups) state.SkipWithError("groups lost");
    benchmark::DoNotOptimize(b.Groups.data());
  }
  state.SetBytesProcessed(state.iterations() * FileSize(name));
}

void BM_PriceLoad_Walk(benchmark::State& state) {
  Source();
  const std::string name = Folder() + "OrvCenaM60.dat";
  for (auto _ : state) {
    TMemoryStream f;
    f.LoadFromFile(name);
    auto groups = Walk(f);
    // Ending exactly at the stream's end shows that the walk consumed every byte, so both load
    // benchmarks cover the same data.
    if (groups.size() != kGroups || f.Position() != f.Size()) state.SkipWithError("walk differs");
    benchmark::DoNotOptimize(groups.data());
  }
  state.SetBytesProcessed(state.iterations() * FileSize(name));
}

void BM_PriceSave_Orv(benchmark::State& state) {
  TBaza& b = Source();
  const std::string name = Folder() + "saved_orv.dat";
  for (auto _ : state)
    SaveFileM(b, name);
  // Compared after the loop, outside the timing; it sees the file left by the last pass.
  if (FileSize(name) != FileSize(Folder() + "OrvCenaM60.dat")) state.SkipWithError("sizes differ");
  state.SetBytesProcessed(state.iterations() * FileSize(name));
}

void BM_PriceSave_Walk(benchmark::State& state) {
  Source();
  TMemoryStream f;
  f.LoadFromFile(Folder() + "OrvCenaM60.dat");
  // The plain structs are made once before timing, so the loop measures only writing them out and
  // replacing the file.
  const auto groups = Walk(f);
  const std::string name = Folder() + "saved_walk.dat";
  for (auto _ : state) {
    TMemoryStream m;
    TOvStreamWrapper s(&m);
    s.WriteShortString(PriceBaseHeader(1, 61));
    s.WriteInteger(static_cast<int32_t>(groups.size()));
    for (const auto& g : groups)
      WriteGroup(s, g);
    WriteFileAtomically(name, m.Memory(), m.Bytes().size());
  }
  if (FileSize(name) != FileSize(Folder() + "OrvCenaM60.dat")) state.SkipWithError("sizes differ");
  state.SetBytesProcessed(state.iterations() * FileSize(name));
}

} // namespace

BENCHMARK(BM_PriceLoad_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceLoad_Walk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceSave_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceSave_Walk)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
