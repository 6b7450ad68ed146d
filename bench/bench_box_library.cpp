// Saving and loading a box library of 1,000 drawers on guide rails (each
// with the kind's defaults, two guide rails with their hole distances and a
// minifix template as its side fastener) against raw I/O of the same byte
// count in the same run:
//   BM_SaveLibrary_Orv         TBoxesLibrary::SaveToFile (sort, XBS, the
//                              atomic replacement with its flush and sync)
//   BM_SaveLibrary_RawIO       one buffer written with one fwrite
//   BM_SaveLibrary_RawIOSynced one write, fsync and rename over the target:
//                              the floor of a save that cannot lose the file
//   BM_LoadLibrary_Orv         TBoxesLibrary::LoadFromFile (XBS read and the
//                              drawers built)
//   BM_LoadLibraryDocument_Orv the XBS document of the file alone read (the
//                              share of the format in the load)
//   BM_LoadLibrary_RawIO       one read into a preallocated buffer
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.Classes.h"
#include "formats/XBSFormat.h"
#include "furniture/ParamFasteners.h"
#include "platform/FileUtils.h"
#include "view3d/Startup.h"

using namespace orv;

namespace {

constexpr int kDrawers = 1000;

std::string LibraryPath() {
  static const std::string path = TempFolder() + "orv_bench_box_library_" + std::to_string(::getpid()) + ".bbb";
  return path;
}
std::string RawPath() {
  static const std::string path = TempFolder() + "orv_bench_box_library_" + std::to_string(::getpid()) + ".raw";
  return path;
}

void FillLibrary(TBoxesLibrary& lib) {
  for (int i = 0; i < kDrawers; ++i) {
    auto& box = dynamic_cast<TBoxParamsStandart&>(lib.NewStandartBox());
    box.SetDefaults();
    box.FName = "Ящик " + std::to_string(kDrawers - i);
    box.FOffsetSide = 13 + i % 7;
    TBoxWidthList& rails = box.BoxWidthList();
    rails.Clear();
    for (double width : {450.0, 500.0}) {
      TBoxGuideRail& rail = rails.AddNew();
      rail.FWidth = width + i % 3;
      rail.FHolesNiche->FSizes = {37, 165, 293};
      rail.FHolesBox->FSizes = {32, 160};
    }
    rails.SetActiveIndex(1);
    auto fast = std::make_unique<TMiniFixFastener>();
    fast->D = 15;
    fast->H = 12.5;
    fast->Y = 24 + i % 5;
    box.Fasts().SetSides(std::move(fast));
  }
}

TBoxesLibrary& SampleLibrary() {
  static TBoxesLibrary lib;
  static const bool filled = (FillLibrary(lib), true);
  (void)filled;
  return lib;
}

// The library's bytes, written once so the raw sides move the same count.
const std::vector<char>& LibraryBytes() {
  static const std::vector<char> bytes = [] {
    SampleLibrary().SaveToFile(LibraryPath());
    std::vector<uint8_t> b = ReadFileBytes(LibraryPath());
    return std::vector<char>(b.begin(), b.end());
  }();
  return bytes;
}

void BM_SaveLibrary_Orv(benchmark::State& state) {
  TBoxesLibrary& lib = SampleLibrary();
  const size_t size = LibraryBytes().size();
  for (auto _ : state)
    lib.SaveToFile(LibraryPath());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
  state.counters["bytes"] = double(size);
}

void BM_SaveLibrary_RawIO(benchmark::State& state) {
  const std::vector<char>& bytes = LibraryBytes();
  for (auto _ : state) {
    std::FILE* f = std::fopen(RawPath().c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) state.SkipWithError("write failed");
    if (f) std::fclose(f);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
  state.counters["bytes"] = double(bytes.size());
}

void BM_SaveLibrary_RawIOSynced(benchmark::State& state) {
  const std::vector<char>& bytes = LibraryBytes();
  const std::string tmp = RawPath() + ".tmp";
  for (auto _ : state) {
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    ok = ok && ::rename(tmp.c_str(), RawPath().c_str()) == 0;
    if (!ok) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
  state.counters["bytes"] = double(bytes.size());
}

void BM_LoadLibrary_Orv(benchmark::State& state) {
  const size_t size = LibraryBytes().size();
  SampleLibrary().SaveToFile(LibraryPath());
  TBoxesLibrary lib;
  for (auto _ : state) {
    if (!lib.LoadFromFile(LibraryPath()) || lib.Count() != kDrawers) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(lib.Count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
  state.counters["bytes"] = double(size);
}

// The share of the XBS document alone in the load (no drawers built).
void BM_LoadLibraryDocument_Orv(benchmark::State& state) {
  const size_t size = LibraryBytes().size();
  SampleLibrary().SaveToFile(LibraryPath());
  for (auto _ : state) {
    TXBSDoc doc;
    doc.LoadFromFile(LibraryPath());
    benchmark::DoNotOptimize(doc.Count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void BM_LoadLibrary_RawIO(benchmark::State& state) {
  const std::vector<char>& bytes = LibraryBytes();
  {
    std::FILE* f = std::fopen(RawPath().c_str(), "wb");
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
  std::vector<char> buffer(bytes.size());
  for (auto _ : state) {
    int fd = ::open(RawPath().c_str(), O_RDONLY);
    if (fd < 0 || ::read(fd, buffer.data(), buffer.size()) != ssize_t(buffer.size()))
      state.SkipWithError("read failed");
    if (fd >= 0) ::close(fd);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
  state.counters["bytes"] = double(bytes.size());
}

} // namespace

BENCHMARK(BM_SaveLibrary_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLibrary_RawIO)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLibrary_RawIOSynced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLibrary_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLibraryDocument_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLibrary_RawIO)->Unit(benchmark::kMillisecond);
// The document alone stands beside the same raw read.
BENCHMARK(BM_LoadLibrary_RawIO)->Name("BM_LoadLibraryDocument_RawIO")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  StartUp();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(LibraryPath().c_str());
  std::remove(RawPath().c_str());
  return 0;
}
