// Reads arbitrary bytes as "BaseSettings.xml", saves the settings into the
// same file and reads them back. Reading never fails, whatever the file
// holds; what was read survives the save unchanged, the rewritten file reads
// and saves again to the same bytes, and the password of the server login is
// never written.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "stoverk/Un_BaseOption.h"

namespace {
std::string gFile;

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Same(const stoverk::TBaseOption& a, const stoverk::TBaseOption& b) {
  return a.ServerName() == b.ServerName() && a.Alias() == b.Alias() && a.BaseName() == b.BaseName() &&
         a.IDUserApp() == b.IDUserApp() && a.VisiblePassword() == b.VisiblePassword() &&
         a.LoginToken() == b.LoginToken();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("orv_fuzz_base_settings_" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(dir);
  gFile = dir + "/BaseSettings.xml";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(gFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  stoverk::TBaseOption first;
  first.LoadFromFile(gFile);
  if (first.IDUserApp() < 0 && !first.VisiblePassword()) std::abort();
  first.SetServerLogin(first.ServerName(), "FUZZUSER", "fuzz-secret-password");
  first.SaveToFile(gFile);
  const std::string saved = ReadAll(gFile);
  // (unless the input itself held the text)
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (saved.find("fuzz-secret-password") != std::string::npos &&
      input.find("fuzz-secret-password") == std::string::npos)
    std::abort();

  stoverk::TBaseOption second;
  second.LoadFromFile(gFile);
  if (!Same(first, second)) std::abort();
  second.SaveToFile(gFile);
  if (ReadAll(gFile) != saved) std::abort();
  return 0;
}
