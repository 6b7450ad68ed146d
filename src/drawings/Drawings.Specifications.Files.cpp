#include "drawings/Drawings.Specifications.Files.h"

#include <algorithm>

#include "base/FileNameRepair.h"
#include "base/Localization.h"
#include "base/OrvUtils.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

const char* const SpcMarkLine = "*Таблица Орвел v60*";

std::string RemoveAll(std::string text, const std::string& what) {
  if (what.empty()) return text;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
    text.erase(at, what.size());
  return text;
}

std::string CaptionPrefix() {
  return TranslateStr("Спецификация на") + " ";
}

bool EndsWithTxt(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".txt";
}

} // namespace

void TTableSpecifExport::RemoveEmptyColumns(TSpecificTable& table, TOutInfoFormat& format) {
  for (int32_t c = table.ColCount() - 1; c >= 1; --c) {
    const std::string& header = table.Cells(c, 0);
    if (header.empty()) continue;
    TOutInfoFormatItem* item = nullptr;
    for (int32_t i = 0; i < format.Count() && !item; ++i)
      if (format.Item(i)->Caption() == header) item = format.Item(i);
    if (!item && format.Count() > 0) item = format.Item(0);
    if (!item) continue;
    bool empty = true;
    for (int32_t r = 1; r < table.RowCount() && empty; ++r)
      empty = table.Cells(c, r).empty();
    if (empty && item->isHideEmpty) {
      table.DeleteColumn(c);
      item->isEmpty = true;
    } else {
      item->isEmpty = false;
    }
  }
}

std::vector<std::string> TTableSpecifExport::TableLines(const TSpecificTable& table, bool withHeader, bool withFooter) {
  std::vector<std::string> lines;
  if (withHeader) {
    for (const std::string& h : table.Header()) {
      const size_t eq = h.find('=');
      lines.push_back(eq == std::string::npos ? h : h.substr(0, eq) + "\t" + h.substr(eq + 1));
    }
    const std::string prefix = CaptionPrefix();
    for (const std::string& c : table.Caption()) {
      std::string rest = RemoveAll(c, prefix);
      if (!rest.empty()) lines.push_back(rest);
    }
  }
  for (int32_t r = 0; r < table.RowCount(); ++r) {
    std::string line;
    for (int32_t c = 0; c < table.ColCount(); ++c) {
      if (c > 0) line += '\t';
      line += table.Cells(c, r);
    }
    lines.push_back(RemoveAll(line, "$"));
  }
  if (withFooter) {
    lines.emplace_back();
    lines.insert(lines.end(), table.Footer().begin(), table.Footer().end());
  }
  return lines;
}

std::vector<std::string> TTableSpecifExport::SplitFileLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.push_back(AnsiToUtf8(bytes.substr(start, i - start)));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.push_back(AnsiToUtf8(bytes.substr(start)));
  return lines;
}

std::vector<std::string> TTableSpecifExport::ReadFileLines(const std::string& fileName) {
  if (!FileExists(fileName)) return {};
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
  return SplitFileLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void TTableSpecifExport::WriteFileLines(const std::string& fileName, const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    out += Utf8ToAnsi(l);
    out += "\r\n";
  }
  try {
    // A folder that cannot be made fails the write below, which names it.
    if (const std::string folder = ExtractFilePath(fileName); !folder.empty()) ForceDirectories(folder);
    WriteFileAtomically(fileName, out.data(), out.size());
  } catch (const EWriteError& e) {
    throw EFCreateError(e.what());
  }
}

void TTableSpecifExport::SaveToSPC(const TSpecificTable& table, const std::string& fileName, bool addDataToFile) {
  std::vector<std::string> lines;
  if (addDataToFile)
    lines = ReadFileLines(fileName);
  else
    lines.push_back(SpcMarkLine);
  std::vector<std::string> rows = TableLines(table, false, false);
  if (!rows.empty()) rows.erase(rows.begin());
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  const bool gost = set && set->Specif().AddGOSTMater;
  if (gost) {
    std::string caption = table.Caption().empty() ? std::string() : table.Caption().front();
    const std::string prefix = CaptionPrefix();
    const std::string bare = TranslateStr("Спецификация на");
    if (caption.compare(0, prefix.size(), prefix) == 0)
      caption.erase(0, prefix.size());
    else if (caption.compare(0, bare.size(), bare) == 0)
      caption.erase(0, bare.size());
    lines.push_back("\t\t\t\t" + MaterialCaption(caption) + "\t\t");
  }
  lines.insert(lines.end(), rows.begin(), rows.end());
  if (gost) lines.insert(lines.end(), 3, std::string());
  WriteFileLines(fileName, lines);
}

std::string TTableSpecifExport::SaveToTXT(const TSpecificTable& table, const std::string& fileName, bool addDataToFile,
                                          const std::string& separator) {
  std::string name = IspravImjFaila(fileName, true);
  if (!EndsWithTxt(name)) name += ".txt";
  std::vector<std::string> lines;
  if (addDataToFile) lines = ReadFileLines(name);
  const std::vector<std::string> own = TableLines(table, true, true);
  lines.insert(lines.end(), own.begin(), own.end());
  lines.emplace_back();
  if (!separator.empty()) {
    lines.push_back(separator);
    lines.emplace_back();
  }
  WriteFileLines(name, lines);
  return name;
}

} // namespace orv
