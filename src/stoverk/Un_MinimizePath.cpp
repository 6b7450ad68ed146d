/*
 * Shortens a path step by step until the caller's measure says it fits; CutFirstFolder makes the
 * single cuts for the loop in MinimizePath.
 */
#include "stoverk/Un_MinimizePath.h"

#include <algorithm>

namespace stoverk {

std::string CutFirstFolder(const std::string& folders) {
  if (folders == "/") return {};
  std::string s = folders;
  bool root = false;
  if (!s.empty() && s[0] == '/') {
    s.erase(0, 1);
    root = true;
  }
  if (!s.empty() && s[0] == '.') s.erase(0, std::min<size_t>(4, s.size()));
  const size_t p = s.find('/');
  s = p == std::string::npos ? std::string() : ".../" + s.substr(p + 1);
  if (root) s = "/" + s;
  return s;
}

// With a width that nothing fits, "C:/a/b/f.txt" becomes "C:/.../b/f.txt", "C:/.../f.txt",
// ".../f.txt" and at last "f.txt". The loop stops when folders and drive are both empty, so the
// bare file name is returned even if it is wider than maxWidth.
std::string MinimizePath(const std::string& path, int32_t maxWidth, const TTextWidth& width) {
  const size_t slash = path.rfind('/');
  std::string folders = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string drive;
  if (folders.size() >= 2 && folders[1] == ':') {
    drive = folders.substr(0, 2);
    folders.erase(0, 2);
  }
  std::string text = path;
  while ((!folders.empty() || !drive.empty()) && width(text) > maxWidth) {
    if (folders == "/.../") {
      drive.clear();
      folders = ".../";
    } else if (!folders.empty()) {
      folders = CutFirstFolder(folders);
    } else {
      drive.clear();
    }
    text = drive + folders + file;
  }
  return text;
}

} // namespace stoverk
