#include "view3d/Child3DCustomForm.h"

#include <filesystem>
#include <system_error>

namespace orv {

namespace fs = std::filesystem;

std::string AutosaveNameComponent(const std::string& caption) {
  std::string name = caption;
  for (char& c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) c = '_';
  }
  if (name.empty() || name == "." || name == "..") return std::string();
  return name;
}

bool PathInsideFolder(const std::string& folder, const std::string& path) {
  if (folder.empty() || path.empty()) return false;
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(fs::absolute(fs::u8path(folder), ec), ec);
  if (ec) return false;
  const fs::path target = fs::weakly_canonical(fs::absolute(fs::u8path(path), ec), ec);
  if (ec) return false;
  const fs::path rel = target.lexically_relative(base);
  if (rel.empty() || rel == ".") return false;
  const std::string first = rel.begin()->string();
  return first != ".." && !rel.is_absolute();
}

std::string AutosaveFileName(const std::string& folder, int32_t uid, const std::string& caption,
                             const std::string& defaultExt) {
  std::string name = AutosaveNameComponent(caption);
  if (name.empty()) return std::string();
  if (fs::u8path(name).extension().empty()) name += defaultExt;
  const std::string result = folder + "AutoSave" + std::to_string(uid) + "_" + name;
  return PathInsideFolder(folder, result) ? result : std::string();
}

bool RemoveAutosaveFile(const std::string& folder, const std::string& path) {
  if (!PathInsideFolder(folder, path)) return false;
  std::error_code ec;
  return fs::remove(fs::u8path(path), ec);
}

} // namespace orv
