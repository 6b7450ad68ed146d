/*
 * Checks that a library path names a drawing member, reads it through the library manager and
 * passes the bytes to the view.
 */
#include "sarvit/KomblfV.h"

#include "base/LibManager.h"
#include "platform/FileUtils.h"
#include "sarvit/UnitView.h"

namespace orv::sarvit {

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

} // namespace

bool ShowLibraryMember(TSarvitView& view, const std::string& libraryPath, int32_t /*remaining*/) {
  const std::string ext = Lower(ExtractFileExt(libraryPath));
  if (ext != ".ldw" && ext != ".frw") return false;
  if (!IsLibraryPath(libraryPath)) return false;
  std::vector<uint8_t> bytes;
  try {
    bytes = GetLibManager().ReadFileBytes(libraryPath);
  } catch (const std::exception&) {
    return false;
  }
  // Two zeros make ShowBytes read the whole buffer. The refusals above come earlier, so they leave
  // the view untouched.
  return view.ShowBytes(bytes, 0, 0);
}

} // namespace orv::sarvit
