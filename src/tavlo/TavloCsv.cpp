/*
 * Writes label data as CSV and reads and writes the settings of that export. CsvExportValue
 * supplies single cells, WriteCsv joins rows of them through CsvField and converts each line to
 * the ANSI code page. The settings pass through TCsvExportSettings, whose optional members tell a
 * value that the file lacks or garbles from one that it gives. The load and save functions only
 * add file access to the text versions.
 */
#include "tavlo/TavloCsv.h"

#include "formats/NativeXml.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv::tavlo {

std::string CsvField(const std::string& value, const std::string& delimiter) {
  // An empty delimiter is left out of the search because find reports an empty string at position
  // 0, which would quote each field.
  const bool quote = (!delimiter.empty() && value.find(delimiter) != std::string::npos) ||
                     value.find_first_of("\"\r\n") != std::string::npos;
  if (!quote) return value;
  std::string out = "\"";
  for (char c : value) {
    // An inner quote is written twice: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

TCsvOutput WriteCsv(const std::vector<std::vector<std::string>>& lines, const std::string& delimiter) {
  TCsvOutput result;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line;
    for (size_t f = 0; f < lines[i].size(); ++f) {
      if (f > 0) line += delimiter;
      line += CsvField(lines[i][f], delimiter);
    }
    // Converted line by line, not as a whole, so that a loss can be pinned to its line number.
    const std::string ansi = Utf8ToAnsi(line);
    // Whatever the code page lacks comes back as "?": the text read back differs.
    if (AnsiToUtf8(ansi) != line) result.BadLines.push_back(static_cast<int32_t>(i + 1));
    result.Bytes.insert(result.Bytes.end(), ansi.begin(), ansi.end());
    result.Bytes.push_back('\r');
    result.Bytes.push_back('\n');
  }
  return result;
}

std::string CsvExportValue(const TTavloMain& main, const std::string& caption, int32_t record, bool translate,
                           const std::string& date) {
  const TTavloGrid& grid = main.Grid();
  // The copy count and the print date are matched before the parameters, so a parameter of the
  // same name is not reached. A record outside the grid gives an empty copy count.
  if (caption == CsvCopiesCaption)
    return record >= 0 && record < grid.RecordCount() ? std::to_string(grid.Record(record).Copies) : std::string();
  if (caption == PrintDateName) return date;
  const TParamTag* p = const_cast<TTavloMain&>(main).Params().ParamByName(caption);
  if (!p) return {};
  // A composite is asked for its transliterated value itself; for other types the finished value
  // is transliterated below. The cast relies on TypeParam telling the real class.
  if (p->TypeParam() == TTypeParam::tpComplex && translate)
    return static_cast<const TComplexParam*>(p)->GetRecordValueTranslate(record);
  const std::string value = p->GetRecordValue(record);
  return translate ? Transliterate(value) : value;
}

TCsvExportSettings ReadCsvExportSettings(const std::string& xml) {
  TNativeXml doc;
  doc.ReadFromString(xml);
  TXmlNode root = doc.Root();
  // Tested before anything else is read, so an XML file of another kind yields no partial
  // settings.
  if (!root || root.ReadString("FileFormat") != CsvExportFileFormat) throw ETavloError(CsvNotSettingsMessage);
  TCsvExportSettings s;
  s.FieldDelimeter = root.ReadString("FieldDelimeter", ",");
  // The node is looked up first because an empty "ExportFile" still sets the member, while a
  // missing one leaves it unset.
  if (root.NodeByName("ExportFile")) s.ExportFile = root.ReadString("ExportFile");
  if (TXmlNode fields = root.NodeByName("FiledSettings")) {
    for (TXmlNode f : fields.Children()) {
      if (f.Name() != "Field") continue;
      TCsvFieldSetting field;
      field.Name = f.ReadString("Name");
      bool visible = false;
      // A text that is no truth value is treated like a missing one: Visible stays unset and no
      // error is raised.
      if (f.NodeByName("Visible") && XmlTextToBool(f.ReadString("Visible"), visible)) field.Visible = visible;
      int64_t index = 0;
      // The range is checked in 64 bits before narrowing: 2147483648 leaves Index unset instead of
      // wrapping to a negative position.
      if (f.NodeByName("Index") && XmlTextToInt(f.ReadString("Index"), index) && index >= INT32_MIN &&
          index <= INT32_MAX)
        field.Index = static_cast<int32_t>(index);
      s.Fields.push_back(std::move(field));
    }
  }
  return s;
}

TCsvExportSettings LoadCsvExportSettings(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  return ReadCsvExportSettings(std::string(bytes.begin(), bytes.end()));
}

std::string CsvExportSettingsText(const TCsvExportSettings& settings) {
  TNativeXml doc("Document");
  doc.SetXmlFormat(TXmlFormat::xfReadable);
  TXmlNode root = doc.Root();
  root.WriteString("FileFormat", CsvExportFileFormat);
  root.WriteString("FieldDelimeter", settings.FieldDelimeter);
  root.WriteString("ExportFile", settings.ExportFile.value_or(std::string()));
  TXmlNode fields = root.NodeNew("FiledSettings");
  for (const TCsvFieldSetting& f : settings.Fields) {
    TXmlNode node = fields.NodeNew("Field");
    node.WriteString("Name", f.Name);
    // The file has no form for "unset" here: a field without visibility is written as "True" and
    // one without a position as 0.
    node.WriteString("Visible", f.Visible.value_or(true) ? "True" : "False");
    node.WriteInteger("Index", f.Index.value_or(0));
  }
  return doc.WriteToString();
}

void SaveCsvExportSettings(const std::string& path, const TCsvExportSettings& settings) {
  // The whole text is built before the file is touched, so a failure while building it leaves an
  // existing file as it was.
  const std::string text = CsvExportSettingsText(settings);
  WriteFileAtomically(path, text.data(), text.size());
}

} // namespace orv::tavlo
