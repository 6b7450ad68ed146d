// Reads arbitrary bytes as the label program's settings file
// "TavloSettings.xml" and asks every composite for its values over a small
// grid (composites that name each other among them), then writes the
// settings and reads them back: the constants and composites come back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "platform/CodePages.h"
#include "tavlo/TavloMain.h"
#include "tavlo/TavloText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orv::tavlo;
  TTavloMain m("/nonexistent", "/nonexistent/");
  const std::string grid = "A\tB\tTVLCopies\r\nx y\t12\t2\r\nЩит\t\t1\r\n";
  m.LoadDataBytes(std::vector<uint8_t>(grid.begin(), grid.end()));
  try {
    m.ReadSettingsText(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const orv::EXmlError&) {
    return 0;
  }
  for (const TComplexParam* c : m.Params().ComplexList()) {
    // Every component gives at most its length of UTF-16 units (none for
    // a length below 1).
    size_t most = 0;
    for (const std::string& line : c->ParamList())
      most += static_cast<size_t>(std::max(0, SplitComponentLine(line).Length));
    for (int32_t r = 0; r < m.Grid().RecordCount(); ++r) {
      if (orv::Utf8ToUtf16(c->GetRecordValue(r)).size() > most) std::abort();
      (void)c->GetRecordValueTranslate(r);
    }
    (void)c->GetValue();
  }
  for (int32_t r = 0; r < m.Grid().RecordCount(); ++r)
    for (const TGridColumn& col : m.Grid().Columns())
      (void)m.Grid().CellText(col.Id, r);
  TTavloMain back("/nonexistent", "/nonexistent/");
  back.ReadSettingsText(m.SettingsText());
  if (back.Params().ComplexList().size() != m.Params().ComplexList().size()) std::abort();
  if (back.Params().ConstantList().size() > m.Params().ConstantList().size()) std::abort();
  return 0;
}
