// Reads arbitrary bytes as a composite parameter file, puts the composites
// read into a parameter list over a small grid and asks each for its values
// (composites that name each other among them), then writes the file and
// reads it back: the same number of composites comes back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "tavlo/TavloComplexParams.h"
#include "tavlo/TavloMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orv::tavlo;
  TComplexParamList list;
  try {
    list.LoadFromText(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const orv::EXmlError&) {
    return 0;
  }
  TComplexParamList back;
  back.LoadFromText(list.Text());
  if (back.Count() != list.Count()) std::abort();
  TTavloMain m("/nonexistent", "/nonexistent/");
  const std::string grid = "A\tB\tTVLCopies\r\nx y\t12\t2\r\nЩит\t\t1\r\n";
  m.LoadDataBytes(std::vector<uint8_t>(grid.begin(), grid.end()));
  ReplaceComplexParams(m, list);
  for (const TComplexParam* c : m.Params().ComplexList())
    for (int32_t r = 0; r < m.Grid().RecordCount(); ++r) {
      (void)c->GetRecordValue(r);
      (void)c->GetRecordValueTranslate(r);
    }
  return 0;
}
