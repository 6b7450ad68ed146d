// A furniture library of 1,000 members of 10 KB each: opening it, listing
// it, extracting one member, and saving it after one change, beside libgsf
// opening the same compound file over a memory map and reading the same
// member in one block, and beside writing the file's bytes once (one write,
// flushed to disk and renamed into place, as every save of the suite is).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/LibManager.h"
#include "platform/CompoundFile.h"
#include "platform/FileUtils.h"

#if __has_include(<gsf/gsf.h>)
#include <gsf/gsf.h>
#endif

using namespace orv;

namespace {

constexpr int kMembers = 1000;
constexpr size_t kMemberSize = 10 * 1024;
const char* kMember = "Шкафы\\Шкаф 500.b3d"; // stored as File501.b3d

std::vector<uint8_t> MemberBytes(int i) {
  std::vector<uint8_t> v(kMemberSize);
  for (size_t k = 0; k < v.size(); ++k)
    v[k] = static_cast<uint8_t>(i * 7 + k * 13);
  return v;
}

const std::string& LibraryFile() {
  static const std::string file = [] {
    std::string dir = TempFolder() + "bench_library";
    std::filesystem::create_directories(dir);
    std::string f = dir + "/bench.bln";
    ILibraryPtr lib = GetLibManager().CreateLibrary(f);
    lib->CreateDirectory("Шкафы");
    for (int i = 0; i < kMembers; ++i) {
      TMemoryStream ms(MemberBytes(i));
      lib->AddFromStream("Шкафы\\Шкаф " + std::to_string(i) + ".b3d", ms);
    }
    lib->Save();
    return f;
  }();
  return file;
}

// The library: open (compound file and structure), list the folder, read
// the member through its stream.
void OpenListExtract(benchmark::State& state) {
  const std::string& file = LibraryFile();
  const auto expected = MemberBytes(500);
  for (auto _ : state) {
    ILibraryPtr lib = GetLibManager().OpenLibrary(file, true);
    std::vector<std::string> names;
    lib->GetFiles("Шкафы", names);
    auto s = lib->GetFileStream(kMember, fmOpenRead);
    std::vector<uint8_t> bytes(static_cast<size_t>(s->Size()));
    s->ReadBuffer(bytes.data(), s->Size());
    if (names.size() != kMembers || bytes != expected) state.SkipWithError("wrong result");
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(OpenListExtract)->Name("BM_OpenListExtract_Orv")->Unit(benchmark::kMillisecond);

// The compound file alone: open, list the streams, read the member.
void CompoundOpenListRead(benchmark::State& state) {
  const std::string& file = LibraryFile();
  const auto expected = MemberBytes(500);
  for (auto _ : state) {
    auto cf = TCompoundFile::Open(file, false);
    auto names = cf->StreamNames();
    auto bytes = cf->ReadStream("File501.b3d");
    if (names.size() != kMembers + 1 || bytes != expected) state.SkipWithError("wrong result");
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(CompoundOpenListRead)->Name("BM_OpenListRead_Orv")->Unit(benchmark::kMillisecond);

#if __has_include(<gsf/gsf.h>)
void GsfOpenListRead(benchmark::State& state) {
  const std::string& file = LibraryFile();
  const auto expected = MemberBytes(500);
  for (auto _ : state) {
    GError* err = nullptr;
    GsfInput* input = gsf_input_mmap_new(file.c_str(), &err);
    GsfInfile* infile = input ? gsf_infile_msole_new(input, &err) : nullptr;
    if (!infile) {
      state.SkipWithError("libgsf could not open the file");
      break;
    }
    int n = gsf_infile_num_children(infile);
    for (int i = 0; i < n; ++i)
      benchmark::DoNotOptimize(gsf_infile_name_by_index(infile, i));
    GsfInput* member = gsf_infile_child_by_name(infile, "File501.b3d");
    std::vector<uint8_t> bytes(static_cast<size_t>(gsf_input_size(member)));
    gsf_input_read(member, bytes.size(), bytes.data());
    if (n != kMembers + 1 || bytes != expected) state.SkipWithError("wrong result");
    g_object_unref(member);
    g_object_unref(infile);
    g_object_unref(input);
  }
}
// libgsf stands beside both: the library's open, list and extract, and the
// compound file's alone.
BENCHMARK(GsfOpenListRead)->Name("BM_OpenListExtract_Gsf")->Unit(benchmark::kMillisecond);
BENCHMARK(GsfOpenListRead)->Name("BM_OpenListRead_Gsf")->Unit(benchmark::kMillisecond);
#endif

// Open for writing once, then per round: rename one member and save (a
// complete new file beside the old one, renamed over it).
void SaveAfterOneChange(benchmark::State& state) {
  const std::string& file = LibraryFile();
  ILibraryPtr lib = GetLibManager().OpenLibrary(file, false);
  for (auto _ : state) {
    bool renamed = lib->FileExists("Шкафы\\renamed.b3d");
    lib->RenameFile(renamed ? "Шкафы\\renamed.b3d" : "Шкафы\\Шкаф 7.b3d", renamed ? "Шкаф 7.b3d" : "renamed.b3d");
    lib->Save();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(SaveAfterOneChange)->Name("BM_SaveAfterOneChange_Orv")->Unit(benchmark::kMillisecond);

// The floor: as many bytes written once, flushed and renamed into place.
void WriteBytesOnce(benchmark::State& state) {
  const std::string& file = LibraryFile();
  std::vector<char> bytes(std::filesystem::file_size(file), 'x');
  std::string target = file + ".raw";
  for (auto _ : state) {
    std::string tmp = target + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
      state.SkipWithError("write failed");
    ::close(fd);
    ::rename(tmp.c_str(), target.c_str());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(WriteBytesOnce)->Name("BM_SaveAfterOneChange_RawIO")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
