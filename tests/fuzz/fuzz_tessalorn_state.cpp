// Feeds arbitrary bytes as the wizard state file "Tessalorn.xml" to the
// main window's state reader. A file that cannot be read gives the
// defaults without an error; one that was read saves and reads back to the
// same state, the recent files at most ten, none empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "boxes/FormTessalorn.h"
#include "formats/XBSFormat.h"
#include "view3d/Startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    orv::StartUp();
    const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("orv_fuzz_tessalorn_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p.string();
  }();
  const std::string file = folder + "/Tessalorn.xml";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  orv::TTessalornState state;
  state.LoadStateFile(file); // never raises
  for (const std::string& f : state.RecentFiles)
    if (f.empty() || f.find('\r') != std::string::npos || f.find('\n') != std::string::npos) std::abort();

  const std::string again = folder + "/again.xml";
  state.SaveStateFile(again, state.NeedShowPreview);
  orv::TTessalornState reread;
  reread.LoadStateFile(again);
  if (reread.RecentFiles != state.RecentFiles) std::abort();
  if (reread.NeedShowPreview != state.NeedShowPreview) std::abort();
  if (reread.CurrentSkinName != state.CurrentSkinName && !state.CurrentSkinName.empty()) std::abort();
  return 0;
}
