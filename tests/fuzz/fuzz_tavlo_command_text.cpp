// Interprets arbitrary bytes as a hand-over text (UTF-16LE, as a second
// start sends it) on a grid of three records; loading files is stubbed and
// the print action runs the data walk, which must end with at most one
// label per copy.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/CodePages.h"
#include "tavlo/TavloMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orv::tavlo;
  static const std::string folder = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("fuzz_tavlo_command_text." + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
  }();
  TTavloMain m("/nonexistent", folder);
  std::filesystem::remove(m.HandOverLogFile());
  const std::string grid = "N\tМатериал\tTVLCopies\r\nA\tДСП\t1\r\nB\tМДФ\t3\r\nC\tДСП\t-4\r\n";
  const std::string ansi = orv::Utf8ToAnsi(grid);
  m.ReadFile = [&ansi](const std::string& path) -> std::optional<std::vector<uint8_t>> {
    if (path.size() % 2) return std::nullopt;
    return std::vector<uint8_t>(ansi.begin(), ansi.end());
  };
  m.LoadDataBytes(std::vector<uint8_t>(ansi.begin(), ansi.end()));
  int prints = 0;
  m.OnPrint = [&] {
    ++prints;
    int64_t bound = 0, labels = 0;
    for (int32_t r = 0; r < m.Grid().RecordCount(); ++r)
      bound += std::max<int32_t>(1, m.Grid().Record(r).Copies);
    m.ForEachLabel([&](int32_t r) {
      if (r < 0 || r >= m.Grid().RecordCount()) std::abort();
      if (++labels > bound) std::abort();
    });
  };
  m.OnLoadTemplate = [](const std::string&) { return true; };
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  m.ProcessCommandText(orv::Utf16ToUtf8(text));
  if (prints > 1) std::abort();
  // Whatever range the text left (a bare "/N=" keeps one beyond the
  // grid), a later print from the window ends as well.
  m.OnPrint();
  return 0;
}
