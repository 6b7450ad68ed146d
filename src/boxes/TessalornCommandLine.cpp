/*
 * Decides from the parameters whether the splash shows and which library to open, and tests
 * whether a name is a regular file.
 */
#include "boxes/TessalornCommandLine.h"

#include <sys/stat.h>

#include "base/OrvUtils.h"

namespace orv {

bool ShowsSplash(const std::vector<std::string>& params) {
  return !IsCmdLineSwitch("nologo", params);
}

std::string LibraryParam(const std::vector<std::string>& params, const std::string& folder) {
  if (params.empty() || params[0].empty() || IsCmdLineSwitch("nologo", {params[0]})) return {};
  THandover h;
  // Just the first parameter goes on: with "/nologo" first, a file name in second place is not
  // looked at.
  h.Params = {params[0]};
  h.Folder = folder;
  return HandoverFirstPath(h);
}

std::string LibraryParam(const THandover& handover) {
  return LibraryParam(handover.Params, handover.Folder);
}

bool IsExistingRegularFile(const std::string& fileName) {
  struct stat st {};
  return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace orv
