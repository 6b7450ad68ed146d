// Reads arbitrary bytes as a label template ".tv": the reader refuses the
// file or takes it; a template taken is written again, and that text reads
// back to a template that writes the same text once more. Every accepted
// template is then turned into the print report and prepared over a few
// labels.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tavlo/TavloPrint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orv::tavlo;
  TTavloTemplate t;
  try {
    t.LoadTemplateText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.tv");
  } catch (const ETemplateError&) {
    return 0;
  }
  const std::string first = t.TemplateText();
  TTavloTemplate u;
  try {
    u.LoadTemplateText(first, "again.tv");
  } catch (const ETemplateError&) {
    std::abort(); // what the writer writes, the reader reads
  }
  if (u.TemplateText() != first) std::abort();

  const TReportPage* page = t.LabelPage();
  if (!page) std::abort();
  ObjectsOutsideLabel(*page);
  TParamTavlo param = t.Param;
  // Sheets and labels of any size, but at most a few hundred labels.
  int32_t labels = 0;
  const TLabelWalk walk{[&] { labels = 0; }, [&] { ++labels; }, [&] { return labels >= 3; }};
  const TGetValue values = [](const std::string& name, std::string& value) {
    value = name + "1";
    return name.size() % 2 == 0;
  };
  try {
    PrepareReport(BuildPrintReport(*page, param), walk, values);
  } catch (const EBarcodeTextError&) {
    // a barcode text that does not suit its type stops the print
  }
  return 0;
}
