// Feeds arbitrary bytes to the entry-list reader as a list file and splits
// every entry: the list written back in the encoding read reads as the same
// entries and writes the same bytes again; the parts of an entry hold no
// bar and joined with bars begin the entry.
#include <algorithm>
#include <cstdint>
#include <span>

#include "commands2d/FormGetMaterial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const orv::TEntryListText list = orv::ParseEntryList(std::span<const uint8_t>(data, size));
  for (const std::string& entry : list.Lines) {
    if (entry.find_first_of("\r\n") != std::string::npos) __builtin_trap();
    const std::array<std::string, 3> parts = orv::SplitEntry(entry);
    // The parts up to the bars the entry has: the whole entry with fewer
    // than three bars, its beginning otherwise.
    const size_t bars = std::count(entry.begin(), entry.end(), '|');
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) {
      if (parts[i].find('|') != std::string::npos) __builtin_trap();
      if (i > bars) {
        if (!parts[i].empty()) __builtin_trap();
        continue;
      }
      joined += (i ? "|" : "") + parts[i];
    }
    if (bars < 3 ? joined != entry : entry.compare(0, joined.size(), joined) != 0) __builtin_trap();
  }
  const std::vector<uint8_t> bytes = orv::EntryListBytes(list);
  const orv::TEntryListText again = orv::ParseEntryList(bytes);
  if (again.Encoding != list.Encoding || again.Lines != list.Lines) __builtin_trap();
  if (orv::EntryListBytes(again) != bytes) __builtin_trap();
  return 0;
}
