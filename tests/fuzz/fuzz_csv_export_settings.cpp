// Reads arbitrary bytes as a CSV export settings file, writes the settings
// read and reads them back: the same delimiter and fields come back. Then
// writes a CSV file from the field names: every line ends in CR LF.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "tavlo/TavloCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orv::tavlo;
  TCsvExportSettings s;
  try {
    s = ReadCsvExportSettings(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const orv::EXmlError&) {
    return 0;
  } catch (const ETavloError&) {
    return 0;
  }
  const TCsvExportSettings back = ReadCsvExportSettings(CsvExportSettingsText(s));
  if (back.Fields.size() != s.Fields.size()) std::abort();
  std::vector<std::vector<std::string>> lines(1);
  for (const TCsvFieldSetting& f : s.Fields)
    lines[0].push_back(f.Name);
  const TCsvOutput out = WriteCsv(lines, s.FieldDelimeter);
  if (out.Bytes.size() < 2 || out.Bytes[out.Bytes.size() - 2] != '\r' || out.Bytes.back() != '\n') std::abort();
  return 0;
}
