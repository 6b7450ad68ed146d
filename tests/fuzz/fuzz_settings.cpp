// Reads arbitrary bytes as "Settings.xml" and as the "CutEdge.xml" beside
// it, then saves. Reading never fails, whatever the files hold; the saved
// files read and save again to the same bytes (the writers and the readers
// agree on every key), and a cut and edging file that did not load is left
// as it was.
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

std::string SaveOnce(const std::string& file, const std::string& cutEdge) {
  orv::TOvParams params(file, false);
  params.Reload();
  params.CutEdgeDoc();
  params.SaveToIni();
  return ReadAll(file) + "\n--\n" + ReadAll(cutEdge);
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
  const std::string cutEdge = gDir + "/set/CutEdge.xml";
  for (const std::string& f : {file, cutEdge}) {
    std::ofstream out(f, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string first = SaveOnce(file, cutEdge);
  // Whether the input loads as a cut and edging document at all.
  bool loads = true;
  try {
    orv::TNativeXml probe;
    probe.ReadFromString(input);
  } catch (const orv::Exception&) {
    loads = false;
  }
  if (!loads && ReadAll(cutEdge) != input) std::abort();
  const std::string second = SaveOnce(file, cutEdge);
  if (first != second) {
    if (getenv("ORV_FUZZ_DUMP")) {
      std::ofstream("/tmp/fz_first.xml") << first;
      std::ofstream("/tmp/fz_second.xml") << second;
    }
    std::abort();
  }
  return 0;
}
