// Feeds arbitrary bytes to the reader of legacy hardware files. The reader
// may only answer or raise the stream read error (a cut file or an
// impossible count) or the range error (an old record of more than ten
// values, a handle that cannot be completed); every record it keeps has its
// count equal to its values, and every handle converts without error.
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
    fs::path folder = fs::temp_directory_path() / ("fuzz_legacy_furn." + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder / "furn.dat";
  }();
  return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(File(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  orv::TFurnReader reader;
  bool read = false;
  try {
    read = reader.LoadOrvShFurnDat(File().string());
  } catch (const orv::EReadError&) {
    return 0;
  } catch (const orv::ERangeError&) {
    return 0;
  }
  if (!read && size != 0) std::abort();
  for (int32_t l = 0; l < orv::TFurnReader::ListCount; ++l) {
    orv::TListFurnSh& list = reader.Lists(l);
    for (int32_t i = 0; i < list.Count(); ++i) {
      const orv::TFurnSh& furn = list.Items(i)->Furn;
      if (furn.Count < 1 || furn.MasParam.size() != static_cast<size_t>(furn.Count)) std::abort();
      if (l == 0) orv::TFastenerImporter::ConvertParamFurn(furn);
    }
  }
  return 0;
}
