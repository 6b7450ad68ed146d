// The version and date texts of the about box. The program's version
// information is compiled in as a version resource: its translations
// (language and code page pairs) and its string values by path.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orv {

struct TVersionResource {
  std::vector<std::pair<uint16_t, uint16_t>> Translations; // "\VarFileInfo\Translation"
  std::map<std::string, std::string> Values;               // by path, e.g. "StringFileInfo\041904E3\FileVersion"
};

// "StringFileInfo\", the language and the code page as four capital
// hexadecimal digits each, "\FileVersion".
std::string FileVersionValuePath(uint16_t language, uint16_t codePage);

// The FileVersion text of the first translation; empty without one.
std::string FileVersionOf(const TVersionResource& resource);

// A program's version resource as it is compiled in: one translation
// (Russian, code page 1251) whose FileVersion is the text; a program built
// without version text (empty) has no translation at all.
TVersionResource ProgramVersionResource(const std::string& fileVersion);

// The version text of the program's resource and the last-modification date
// of the program file in the short date form (dd.mm.yyyy; empty when the file
// has none). Both texts are emptied first.
void GetFileVersionAndDate(const TVersionResource& resource, const std::string& fileName, std::string& version,
                           std::string& date);

// The about box's lines: the translated "Версия файла", two blanks and the
// version; the translated "Дата", two blanks and the date.
std::string VersionLabelText(const std::string& version);
std::string DateLabelText(const std::string& date);

} // namespace orv
