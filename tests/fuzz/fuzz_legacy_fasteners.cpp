// Feeds arbitrary bytes to the reader of legacy fastener-parameter files.
// The reader may only answer false or raise the stream read error (a cut
// file or an impossible count); whatever it accepts holds at least the
// thirteen standard groups, every record has exactly the values of its
// type, and every record converts into a template without error.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "furniture/OrvFastenerImport.h"
#include "furniture/ParamFasteners.h"

namespace {

namespace fs = std::filesystem;

const fs::path& File() {
  static const fs::path file = [] {
    fs::path folder = fs::temp_directory_path() / ("fuzz_legacy_fasteners." + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder / "krep.dat";
  }();
  return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(File(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  orv::TSpisokKrepej list;
  bool read = false;
  try {
    read = list.LoadKrepejDat(File().string());
  } catch (const orv::EReadError&) {
    return 0;
  }
  if (!read) {
    if (list.Count() != 0) std::abort();
    return 0;
  }
  if (list.Count() < 13) std::abort();
  for (int32_t g = 0; g < list.Count(); ++g) {
    orv::TTipKrepej* group = list.Items(g);
    if (group->TekIndex >= group->Count()) std::abort();
    for (int32_t r = 0; r < group->Count(); ++r) {
      orv::TParamKrepej* record = group->Items(r);
      if (record->TipKr != group->TipKr) std::abort();
      if (record->MasCount != orv::LegacyFastenerValueCount(record->TipKr)) std::abort();
      if (record->MasParam.size() != static_cast<size_t>(record->MasCount)) std::abort();
      orv::TFastenerImporter::ConvertParamFastener(record);
    }
  }
  return 0;
}
