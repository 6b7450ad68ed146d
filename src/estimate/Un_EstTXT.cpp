/*
 * Renders one price table of an estimate as tab-separated text and writes it to a file. Each save
 * method fills a fresh TExportData for its kind and passes it to Write, which gets the text from
 * ModelText, converts it and stores it in one go.
 */
#include "estimate/Un_EstTXT.h"

#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace estimate {

namespace {
void Write(TExportData& data, const std::string& fileName) {
  const std::string text = orv::Utf8ToAnsi(TEstimateHelperTXT::ModelText(data));
  orv::WriteFileAtomically(fileName, text.data(), text.size());
}
} // namespace

// Moves the model's own row cursor, hence the non-const reference, and leaves it at the end.
// Captions and cells pass the same Visible test in the same order, which keeps them aligned. A
// model without rows gives the caption line alone, and the save methods still write that file.
std::string TEstimateHelperTXT::ModelText(TExportData& data) {
  std::string out;
  for (int32_t i = 0; i < data.CountHeaders(); ++i)
    if (data.GetHeader(i).Visible) out += data.GetHeader(i).FullName() + '\t';
  out += "\r\n";
  for (data.First(); !data.Eof(); data.Next()) {
    for (int32_t i = 0; i < data.CountHeaders(); ++i)
      if (data.GetHeader(i).Visible) out += data.GetColumn(i) + '\t';
    out += "\r\n";
  }
  return out;
}

void TEstimateHelperTXT::SaveTableMaterialToFileTXT(TEstimate& source, const std::string& tableClasses,
                                                    const std::string& fileName, const TOptionEstimate& options) {
  TExportData data;
  data.DataTableMaterial(source, tableClasses, options);
  Write(data, fileName);
}

void TEstimateHelperTXT::SaveTableOperationToFileTXT(TEstimate& source, const std::string& tableClasses,
                                                     const std::string& fileName, const TOptionEstimate& options) {
  TExportData data;
  data.DataTableOperation(source, tableClasses, options);
  Write(data, fileName);
}

void TEstimateHelperTXT::SaveTableCostsToFileTXT(TEstimate& source, const std::string& tableClasses,
                                                 const std::string& fileName, const TOptionEstimate& options) {
  TExportData data;
  data.DataTableCosts(source, tableClasses, options);
  Write(data, fileName);
}

} // namespace estimate
