// Feeds arbitrary bytes to the template base reader as a file
// "Fasteners.config": XBS first, then XML, else the default groups. The
// reader must never raise, must always end with a usable base, and a base
// it could not read must be kept (moved aside) when the base is written
// back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/MessageDialogs.h"
#include "formats/XBSFormat.h"
#include "furniture/ParamFasteners.h"

namespace {

namespace fs = std::filesystem;

// Answers every message without showing it.
class TSilentPresenter : public orv::TDialogPresenter {
public:
  orv::HRESULT ExecuteTaskDialog(const orv::TTaskDialogConfig& c, int32_t& button, int32_t& radio,
                                 bool& checked) override {
    button = c.pButtons.empty() ? orv::IDOK : c.pButtons.front().nButtonID;
    radio = 0;
    checked = false;
    return orv::S_OK;
  }
};

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("fuzz_param_fast_db." + std::to_string(getpid()));
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSilentPresenter presenter;
  static bool installed = (orv::TDialogs::SetPresenter(&presenter), true);
  (void)installed;
  const fs::path file = Folder() / "Fasteners.config";
  const fs::path backup = Folder() / "Fasteners.config.bak";
  std::error_code error;
  fs::remove(backup, error);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  orv::TParamFastDB db;
  db.LoadFromFile(file.string());
  if (db.FileName() != file.string()) std::abort();
  // Every group read is usable: it writes and reads back.
  orv::TXBSDoc doc("Fasteners");
  db.SaveTo(&doc);
  orv::TParamFastDB copy;
  copy.LoadFrom(&doc);
  if (copy.Count() != db.Count()) std::abort();
  for (int32_t i = 0; i < db.Count(); ++i) {
    orv::TParamFastGroup* group = db.Items(i);
    for (int32_t k = 0; k < group->Count(); ++k)
      group->Items(k)->IsValid();
  }
  const bool failed = db.LoadFailed();
  db.Flush();
  if (failed && ReadAll(backup) != bytes) std::abort();
  if (!failed && fs::exists(backup)) std::abort();
  return 0;
}
