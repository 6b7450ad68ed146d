// Reads arbitrary bytes as the print program's settings file (UTF-8 or
// Windows-1251) and as a print list. Every setting read must be in its
// range, and a list's entries hold no line ends and are valid UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "druvok/DrvHandOver.h"
#include "druvok/DrvSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const orv::druvok::TDrvSettings s =
      orv::druvok::ParseDrvSettings(bytes, "/prog", [](const std::string& dir) { return dir == "/prog/sheets"; });
  for (double w : {s.ThickLine, s.ThinLine, s.OneLine})
    if (!(w > 0 && w < 100)) std::abort();
  for (const std::string* dir : {&s.SheetsDir, &s.FragmentsDir, &s.TextsDir, &s.LibrariesDir, &s.FontsDir})
    if (*dir != "/prog" && *dir != "/prog/sheets") std::abort();
  if (s.SchemesDir != s.SheetsDir && s.SchemesDir != "/prog/sheets") std::abort();
  for (const std::string& entry : orv::druvok::ParsePrintList(bytes)) {
    if (entry.find('\n') != std::string::npos) std::abort();
    if (!entry.empty() && entry.back() == '\r') std::abort();
    if (!orv::druvok::IsValidUtf8(entry)) std::abort();
  }
  return 0;
}
