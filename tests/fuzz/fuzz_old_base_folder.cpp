// Reads arbitrary bytes as a folder of the older file price base and runs
// the conversion's reading of it (classes, output tables, the three bases
// linked with each other, numbering, attendant links with their cycles
// broken), without a base. The bytes: for each of the five files a 32-bit
// length (little-endian, cut to what is left; 0xFFFFFFFF leaves the file
// out), then its bytes. The reading gives its notes or raises one of the
// program's errors, never anything else.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Exceptions.h"
#include "pricebase/gprdatCena.h"
#include "stoverk/Un_ImportOldBase.h"
#include "view3d/Startup.h"

namespace fs = std::filesystem;

namespace {

std::string Folder() {
  static const std::string dir = [] {
    std::string d = "/tmp/fuzz_old_base_folder." + std::to_string(::getpid());
    fs::create_directories(d);
    return d + "/";
  }();
  return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = (orv::StartUp(), true);
  (void)started;
  static const char* const files[] = {"BazaGrupp.dat", "BazaForm.dat", "OrvCenaM60.dat", "OrvCenaO60.dat",
                                      "OrvCenaD60.dat"};
  const std::string dir = Folder();
  size_t at = 0;
  for (const char* name : files) {
    uint32_t length = 0xFFFFFFFF;
    if (size - at >= 4) {
      std::memcpy(&length, data + at, 4);
      at += 4;
    }
    std::error_code ec;
    fs::remove(dir + name, ec);
    if (length == 0xFFFFFFFF) continue;
    const size_t n = std::min<size_t>(length, size - at);
    std::ofstream out(dir + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + at), std::streamsize(n));
    at += n;
  }
  orv::PriceCtx().Reset();
  stoverk::TImportOldBaseParams params;
  params.OldBaseFolder = dir;
  try {
    for (const std::string& note : stoverk::ReadOldBaseFolder(params))
      if (note.empty()) std::abort();
  } catch (const orv::Exception&) {
  }
  return 0;
}
