// Loading the fastener folder cache over 1,000 hardware model files of
// about 200 KB each (the article in the header, a 4 KB thumbnail, the rest
// incompressible data in the main document): the cache reading only each
// file's header document, against reading every file in full (one read
// into a preallocated buffer, the raw I/O floor) and taking the same items
// from the bytes in memory. Both sides list the same folder, warm in the
// page cache, and must end with the same items.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchRun.h"

#include "base/MaterialDB.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "view3d/FastenerCache.h"
#include "view3d/FileFormatX3D.h"

using namespace orv;
namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 1000;
constexpr size_t kFileBytes = 200 * 1024;
constexpr size_t kThumbnailBytes = 4 * 1024;

std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
  std::vector<uint8_t> data(n);
  for (uint8_t& b : data) {
    seed = seed * 134775813u + 1;
    b = static_cast<uint8_t>(seed >> 24);
  }
  return data;
}

// The folder of generated models, removed when the program ends.
struct TModelFolder {
  orv::bench::TBenchTempFolder Folder{"orv_bench_fastfolder"};
  const std::string& Path = Folder.Path();
  TModelFolder() {
    RegisterPersistentClasses();
    for (int i = 0; i < kFiles; ++i) {
      TDesigner3D ds;
      TXBS3DFile file(&ds);
      file.WriteHeader();
      auto article = TFurnArticle::Create(&ds);
      article->SetName("Фурнитура " + std::to_string(i) + "\rART-" + std::to_string(i));
      article->SetDatumMode(static_cast<TFastenerDatumMode>(1 + i % 4));
      article->SaveToXBS(file.ArticleNode());
      file.ThumbnailNode()->SetData(Noise(kThumbnailBytes, 7 + i));
      file.EstimateNode()->SetData(Noise(kFileBytes - kThumbnailBytes - 1024, 11 + i));
      file.SaveToFile(Path + "Модель " + std::to_string(i) + ".f3d");
    }
  }
};

const std::string& Folder() {
  static const TModelFolder folder;
  return folder.Path;
}

// The items of one listing, to compare both sides.
std::string Summary(const TCacheFastList& list) {
  std::vector<std::string> lines;
  for (const auto& item : list) {
    const auto* f = static_cast<const TCacheFastFile*>(item.get());
    lines.push_back(f->Name() + "|" + f->Code + "|" + std::to_string(f->FastSetupType) + "|" +
                    std::to_string(f->ExistItems));
  }
  std::sort(lines.begin(), lines.end());
  std::string all;
  for (const std::string& l : lines)
    all += l + "\n";
  return all;
}

// The bytes of one file as a stream, without copying them.
class TBytesView : public TStream {
public:
  TBytesView(const uint8_t* data, int64_t size) : FData(data), FSize(size) {}
  int64_t Read(void* buffer, int64_t count) override {
    const int64_t n = std::max<int64_t>(0, std::min(count, FSize - FPos));
    std::memcpy(buffer, FData + FPos, size_t(n));
    FPos += n;
    return n;
  }
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    FPos = (origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? FPos : FSize) + offset;
    return FPos;
  }
  int64_t Size() override { return FSize; }

private:
  const uint8_t* FData;
  int64_t FSize;
  int64_t FPos = 0;
};

std::string& OrvSummary() {
  static std::string s;
  return s;
}

void BM_FastenerFolder_Orv(benchmark::State& state) {
  const std::string& dir = Folder();
  size_t items = 0;
  for (auto _ : state) {
    TCacheFastDir cache;
    cache.LoadFolder(dir);
    items = cache.List().size();
    if (OrvSummary().empty()) OrvSummary() = Summary(cache.List());
  }
  if (items != size_t(kFiles)) state.SkipWithError("files lost");
  state.counters["files"] = double(items);
}

void BM_FastenerFolder_FullRead(benchmark::State& state) {
  const std::string& dir = Folder();
  std::vector<uint8_t> buffer(kFileBytes * 2);
  std::string summary;
  for (auto _ : state) {
    TCacheFastList list;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".f3d") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
      const int fd = ::open(p.c_str(), O_RDONLY);
      struct stat st {};
      ::fstat(fd, &st);
      if (size_t(st.st_size) > buffer.size()) buffer.resize(size_t(st.st_size));
      const ssize_t n = ::read(fd, buffer.data(), size_t(st.st_size));
      ::close(fd);
      TBytesView stream(buffer.data(), n);
      auto item = std::make_unique<TCacheFastFile>();
      ReadFastenerFileHeader(stream, *item);
      item->SetPath(p.string());
      item->SetName(p.stem().string());
      list.push_back(std::move(item));
    }
    if (summary.empty()) summary = Summary(list);
  }
  if (!OrvSummary().empty() && summary != OrvSummary()) state.SkipWithError("different items");
  state.counters["files"] = double(kFiles);
}

} // namespace

BENCHMARK(BM_FastenerFolder_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastenerFolder_FullRead)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
