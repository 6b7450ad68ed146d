// Reads arbitrary bytes as "Settings.xml", then saves. Reading never fails,
// whatever the file holds; the saved file reads and saves again to the same
// bytes (the writer and the readers agree on every key).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "base/OrvParams.h"
#include "platform/FileUtils.h"

namespace {
std::string gDir;

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string SaveOnce(const std::string& file) {
  orv::TOvParams params(file, false);
  params.Reload();
  params.SaveToIni();
  return ReadAll(file);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gDir = (std::filesystem::temp_directory_path() / ("orv_fuzz_settings_" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(gDir + "/prog");
  setenv("HOME", (gDir + "/home").c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_DOCUMENTS_DIR");
  orv::TOvFolders::SetProgramFolder(gDir + "/prog/");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = gDir + "/set/Settings.xml";
  std::filesystem::create_directories(gDir + "/set");
  std::filesystem::remove(file + ".bak");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string first = SaveOnce(file);
  const std::string second = SaveOnce(file);
  if (first != second) {
    if (getenv("ORV_FUZZ_DUMP")) {
      std::ofstream("/tmp/fz_first.xml") << first;
      std::ofstream("/tmp/fz_second.xml") << second;
    }
    std::abort();
  }
  return 0;
}
