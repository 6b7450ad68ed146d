// Reads arbitrary bytes as a sheet file of the print kernel (LoadDrawingFile)
// and as a library holding a drawing at a position taken from the first
// bytes (ReadDrawingFile, with an end position from the next ones). Every
// read ends with error 0 or 9, and the current folder holds no new file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "druvok/DrvGlobals.h"
#include "druvok/DrvLdwRead.h"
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
std::string Write(const std::string& name, const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    std::string d = "/tmp/fuzz_druvok_ldw." + std::to_string(::getpid());
    fs::create_directories(d);
    return d;
  }();
  const std::string path = dir + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::set<std::string> before = CurrentFiles();
  if (!Drv().ScratchBufer) Drv().ScratchBufer = std::make_unique<TOblBufer>(1000);
  TOblBufer layer;
  LoadDrawingFile(layer, Write("sheet.ldw", data, size));
  if (Drv().ErrorCode != 0 && Drv().ErrorCode != 9) std::abort();
  // The texts are stroked when first measured, as a program does next.
  orv::druvok::Pnt min, max;
  layer.Gabarit(min, max);
  if (size >= 4) {
    uint16_t start, end;
    std::memcpy(&start, data, 2);
    std::memcpy(&end, data + 2, 2);
    ReadDrawingFile(Write("library.lib", data, size), layer, start % (size + 1), end % (size + 1));
    if (Drv().ErrorCode != 0 && Drv().ErrorCode != 9) std::abort();
    layer.Gabarit(min, max);
  }
  // The kernel state read by the next input starts as a program leaves it.
  Drv().TekMstb = 1;
  if (CurrentFiles() != before) std::abort();
  return 0;
}
