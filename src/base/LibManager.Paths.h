// Paths inside a library: parts joined by "\", no leading or trailing one.
// Shared by the library container's own units only.
#pragma once

#include <string>
#include <vector>

namespace orv::libpath {

// The folder part of a path ("" for a name at the top).
inline std::string FolderOf(const std::string& path) {
  size_t p = path.rfind('\\');
  return p == std::string::npos ? std::string() : path.substr(0, p);
}

// The last part of a path.
inline std::string NameOf(const std::string& path) {
  size_t p = path.rfind('\\');
  return p == std::string::npos ? path : path.substr(p + 1);
}

inline std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "\\" + name;
}

inline std::string StripSlash(const std::string& path) {
  std::string p = path;
  if (!p.empty() && p.back() == '\\') p.pop_back();
  return p;
}

// Every part of a path, empty ones included ("" gives one empty part).
inline std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t p = path.find('\\', start);
    parts.push_back(path.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return parts;
}

} // namespace orv::libpath
