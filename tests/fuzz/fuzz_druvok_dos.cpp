// Reads arbitrary bytes as a DOS sheet and as a DOS fragment of the print
// kernel (LoadDosSheet, LoadDosFragment). Every read ends with error 0 or 9,
// and the current folder holds no new file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "druvok/DrvDosRead.h"
#include "druvok/DrvGlobals.h"
#include "druvok/OblBufer.h"

using namespace orv::druvok;
namespace fs = std::filesystem;

namespace {
// The regular files of the current folder (the reads must add none).
std::set<std::string> CurrentFiles() {
  std::set<std::string> s;
  for (const auto& e : fs::directory_iterator(fs::current_path()))
    if (e.is_regular_file()) s.insert(e.path().filename().string());
  return s;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::set<std::string> before = CurrentFiles();
  static const std::string file = [] {
    std::string d = "/tmp/fuzz_druvok_dos." + std::to_string(::getpid());
    fs::create_directories(d);
    return d + "/drawing.ldr";
  }();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (!Drv().ScratchBufer) Drv().ScratchBufer = std::make_unique<TOblBufer>(1000);
  TOblBufer layer;
  LoadDosSheet(layer, file);
  if (Drv().ErrorCode != 0 && Drv().ErrorCode != 9) std::abort();
  LoadDosFragment(layer, file);
  if (Drv().ErrorCode != 0 && Drv().ErrorCode != 9) std::abort();
  Drv().ProgramCode = (size & 1) ? 72 : 0;
  if (CurrentFiles() != before) std::abort();
  return 0;
}
