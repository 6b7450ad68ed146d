// Reads arbitrary bytes as an INI file (any encoding), then writes it and
// reads the written bytes again: the content must survive unchanged.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/OrvIniFiles.h"
#include "platform/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TOvIniFile ini("");
  ini.LoadFromBytes(std::vector<uint8_t>(data, data + size));
  std::vector<std::string> sections, lines;
  ini.ReadSections(sections);
  for (const auto& s : sections) {
    ini.ReadSection(s, lines);
    for (const auto& k : lines) {
      ini.ReadString(s, k, "");
      ini.ReadInteger(s, k, 0);
      try {
        ini.ReadFloat(s, k, 0);
        ini.ReadDate(s, k, 0);
      } catch (const orv::EConvertError&) {
      }
    }
  }
  std::vector<std::string> before, after;
  ini.GetStrings(before);
  orv::TOvIniFile again("", ini.Encoding());
  again.LoadFromBytes(ini.SaveToBytes());
  again.GetStrings(after);
  if (before != after) __builtin_trap();
  return 0;
}
