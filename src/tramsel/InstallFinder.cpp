/*
 * Tries the given places first and then the direct subfolders of each volume root, stopping at the
 * first hit. File-system errors go into error codes, so a folder that cannot be examined counts as
 * one without the file.
 */
#include "tramsel/InstallFinder.h"

#include <cstdlib>
#include <filesystem>

#include "platform/FileUtils.h"

namespace orv::tramsel {

namespace fs = std::filesystem;

std::vector<std::string> DefaultInstallPlaces() {
  std::vector<std::string> places{"/opt/ОРВЕЛ 70"};
  if (const char* home = std::getenv("HOME"); home && *home) places.push_back((fs::path(home) / "ОРВЕЛ 70").string());
  return places;
}

std::string FindInstallFolder(const std::string& fileName, const std::vector<std::string>& places,
                              const std::vector<std::string>& volumeRoots) {
  auto holds = [&fileName](const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / fileName, ec);
  };
  for (const std::string& p : places)
    if (!p.empty() && holds(p)) return IncludeTrailingPathDelimiter(p);
  for (const std::string& root : volumeRoots) {
    std::error_code ec;
    fs::directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      // Has its own error code: one unreadable entry is passed over, while an error in ec ends the
      // walk of this root.
      std::error_code dirError;
      if (!it->is_directory(dirError) || dirError) continue;
      if (holds(it->path())) return IncludeTrailingPathDelimiter(it->path().string());
    }
  }
  return {};
}

} // namespace orv::tramsel
