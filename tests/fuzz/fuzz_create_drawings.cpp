// Loads arbitrary bytes as the drawing-creation settings file and saves the
// result. Loading must not throw (a file that does not read gives the
// defaults with a message); the saved file must load, and from the second
// save on every save must give the same bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "drawings/core/Drawings.Params.Settings.h"
#include "view3d/Startup.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string SaveLoaded(const std::string& from, const std::string& to) {
  orv::TCreateDrawingsParams params;
  params.LoadFromFile(from);
  params.SaveToFile(to);
  return ReadAll(to);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    orv::StartUp();
    orv::SetDrawingsParamsReporter([](const std::string&) {});
    auto d = std::filesystem::temp_directory_path() / ("fuzz_create_drawings_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d.string();
  }();
  const std::string input = dir + "/CreateDrawings.xml";
  const std::string a = dir + "/a.xml", b = dir + "/b.xml", c = dir + "/c.xml";
  {
    std::ofstream f(input, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    SaveLoaded(input, a);
    const std::string second = SaveLoaded(a, b);
    const std::string third = SaveLoaded(b, c);
    if (second != third) std::abort();
    // The written file reads strictly.
    orv::TCreateDrawingsParams strict;
    if (!strict.TryLoadFromFile(b)) std::abort();
  } catch (const orv::Exception&) {
    std::abort();
  }
  return 0;
}
