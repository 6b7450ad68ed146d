/*
 * Builds the about box's version and date texts. The version is looked up by a path made from the
 * resource's first translation, the date comes from the file's modification time. The resource is
 * filled and read through the same path builder, so the keys match.
 */
#include "base/FileVersion.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "base/Localization.h"

namespace orv {

std::string FileVersionValuePath(uint16_t language, uint16_t codePage) {
  // Two groups of four digits and the terminator take 9 bytes, the most two 16-bit values can
  // give.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X%04X", language, codePage);
  return std::string("StringFileInfo\\") + buf + "\\FileVersion";
}

std::string FileVersionOf(const TVersionResource& resource) {
  if (resource.Translations.empty()) return {};
  const auto& [language, codePage] = resource.Translations.front();
  auto it = resource.Values.find(FileVersionValuePath(language, codePage));
  return it == resource.Values.end() ? std::string() : it->second;
}

TVersionResource ProgramVersionResource(const std::string& fileVersion) {
  TVersionResource r;
  if (fileVersion.empty()) return r;
  r.Translations.emplace_back(0x0419, 0x04E3);
  r.Values[FileVersionValuePath(0x0419, 0x04E3)] = fileVersion;
  return r;
}

void GetFileVersionAndDate(const TVersionResource& resource, const std::string& fileName, std::string& version,
                           std::string& date) {
  version = FileVersionOf(resource);
  date.clear();
  struct stat st {};
  // A failed stat leaves the date empty but keeps the version.
  if (::stat(fileName.c_str(), &st) != 0) return;
  std::tm tm{};
  if (!::localtime_r(&st.st_mtime, &tm)) return;
  char buf[32];
  // tm_mon counts from 0 and tm_year from 1900: 0 and 124 print as 01 and 2024.
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
  date = buf;
}

std::string VersionLabelText(const std::string& version) {
  return TranslateStr("Версия файла") + "  " + version;
}

std::string DateLabelText(const std::string& date) {
  return TranslateStr("Дата") + "  " + date;
}

} // namespace orv
