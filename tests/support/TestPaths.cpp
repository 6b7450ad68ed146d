/*
 * Finds the build, fixture and output folders of the running test program and hands them out as C
 * strings. The getters share one static record filled on the first call, so their pointers stay
 * valid until exit and later environment changes go unnoticed.
 */
#include "TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace orv::test {
namespace {

namespace fs = std::filesystem;

struct TPaths {
  std::string Build;
  std::string Fixtures;
  std::string Output;
};

// The build folder is the nearest folder above the program holding
// CMakeCache.txt; the source folder is the one that cache names.
TPaths FindPaths() {
  TPaths paths;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  fs::path build;
  for (fs::path dir = ec ? fs::current_path() : exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (fs::exists(dir / "CMakeCache.txt")) {
      build = dir;
      break;
    }
    // The root is its own parent, so without this stop the search would never end.
    if (dir == dir.root_path()) break;
  }
  std::string source;
  if (!build.empty()) {
    std::ifstream cache(build / "CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);) {
      if (line.compare(0, key.size(), key) == 0) {
        // A line ending in "=/src" gives "/src", hence fixtures in "/src/tests/fixtures".
        source = line.substr(key.size());
        break;
      }
    }
  }
  paths.Build = build.string();
  paths.Fixtures = source.empty() ? std::string("tests/fixtures") : source + "/tests/fixtures";
  paths.Output = build.empty() ? std::string("test-output") : (build / "test-output").string();
  // An empty variable counts as unset. Build has no such override and stays empty when no cache
  // was found.
  if (const char* env = std::getenv("ORV_FIXTURES_DIR"); env && *env) paths.Fixtures = env;
  if (const char* env = std::getenv("ORV_TEST_OUTPUT_DIR"); env && *env) paths.Output = env;
  return paths;
}

const TPaths& Paths() {
  static const TPaths paths = FindPaths();
  return paths;
}

} // namespace

const char* FixturesDir() {
  return Paths().Fixtures.c_str();
}
const char* TestOutputDir() {
  return Paths().Output.c_str();
}
const char* BuildDir() {
  return Paths().Build.c_str();
}

} // namespace orv::test
