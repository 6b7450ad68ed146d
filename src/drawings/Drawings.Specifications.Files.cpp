#include "drawings/Drawings.Specifications.Files.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "base/FileNameRepair.h"
#include "base/Localization.h"
#include "base/OrvUtils.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "formats/DbfIII.h"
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

struct TDbfField {
  const char* Name;
  char Tip;
  uint8_t Length, Decimals;
};

// The fields of a column kind, one per column of its item.
std::vector<TDbfField> PanelFields(TOutInfoColumnType kind) {
  switch (kind) {
  case ctNumber: return {{"N", 'N', 20, 0}};
  case ctDescription: return {{"DESCRIPTION", 'C', 80, 0}};
  case octPosition: return {{"POZ", 'C', 80, 0}};
  case octName: return {{"NAME", 'C', 80, 0}};
  case octDetail: return {{"DETAIL", 'C', 80, 0}};
  case octMaterial: return {{"MATERIAL", 'C', 80, 0}};
  case octArticul: return {{"KODMAT", 'C', 80, 0}};
  case octThickness: return {{"THICKNESS", 'N', 20, 2}};
  case octCount: return {{"COUNT", 'N', 20, 0}};
  case octZagotovka: return {{"LENGTHZ", 'N', 20, 2}, {"WIDTHZ", 'N', 20, 2}};
  case octDetalBezOblic: return {{"LENGTHDNO", 'N', 20, 2}, {"WIDTHDNO", 'N', 20, 2}};
  case octGotovayaDetal: return {{"LENGTHD", 'N', 20, 2}, {"WIDTHD", 'N', 20, 2}};
  case octPaz: return {{"PAZ", 'C', 80, 0}};
  case octOblicovkeL1Art: return {{"KROMKAL1ART", 'C', 80, 0}};
  case octOblicovkaL1: return {{"KROMKAL1", 'C', 80, 0}};
  case octOblicovkeL2Art: return {{"KROMKAL2ART", 'C', 80, 0}};
  case octOblicovkaL2: return {{"KROMKAL2", 'C', 80, 0}};
  case octOblicovkeW1Art: return {{"KROMKAW1ART", 'C', 80, 0}};
  case octOblicovkaW1: return {{"KROMKAW1", 'C', 80, 0}};
  case octOblicovkeW2Art: return {{"KROMKAW2ART", 'C', 80, 0}};
  case octOblicovkaW2: return {{"KROMKAW2", 'C', 80, 0}};
  case octOblicovkaLLWW: return {{"KROMKA", 'C', 80, 0}};
  case octOrient: return {{"ORIENT", 'C', 80, 0}};
  default: return {};
  }
}

std::vector<TDbfField> AssemblyFields(TOutInfoColumnType kind) {
  switch (kind) {
  case ctNumber: return {{"N", 'N', 20, 0}};
  case ctDescription: return {{"DESCRIPTION", 'C', 80, 0}};
  case actPosition: return {{"POZ", 'C', 80, 0}};
  case actName: return {{"NAME", 'C', 80, 0}};
  case actDetail: return {{"DETAIL", 'C', 80, 0}};
  case actArticul: return {{"KODMAT", 'C', 80, 0}};
  case actCount: return {{"COUNT", 'N', 20, 0}};
  default: return {};
  }
}

// A field and the table column it takes its value from.
struct TFieldColumn {
  TDbfField Field;
  int32_t Column;
};

// The fields of the visible items that still have their columns, each
// with its column: an item takes ColCount columns, its fields the first of
// them in order.
std::vector<TFieldColumn> MapFields(const TOutInfoFormat& format,
                                    std::vector<TDbfField> (*fields)(TOutInfoColumnType)) {
  std::vector<TFieldColumn> out;
  int32_t column = 0;
  for (int32_t i = 0; i < format.VisibleCount(); ++i) {
    const TOutInfoFormatItem* item = format.VisibleItem(i);
    if (item->isEmpty) continue;
    const std::vector<TDbfField> own = fields(item->Column());
    for (size_t k = 0; k < own.size() && int32_t(k) < std::max(item->ColCount, 1); ++k)
      out.push_back({own[k], column + int32_t(k)});
    column += std::max(item->ColCount, 1);
  }
  return out;
}

std::string DbfName(const std::string& fileName) {
  return IspravImjFaila(fileName, true);
}

void WriteDbf(TDbfIII& dbf, const std::string& name) {
  try {
    if (const std::string folder = ExtractFilePath(name); !folder.empty()) ForceDirectories(folder);
    WriteFileAtomically(name, [&dbf](TStream& s) { dbf.SaveToStream(s); });
  } catch (const EWriteError& e) {
    throw EFCreateError(e.what());
  }
}

// Declares the fields (unless the existing file of an append was read),
// then one record per data row.
std::string SaveDbf(const TSpecificTable& table, const std::string& fileName, bool addDataToFile,
                    std::vector<TFieldColumn> fields, int32_t headerRows) {
  const std::string name = DbfName(fileName);
  TDbfIII dbf;
  bool loaded = addDataToFile && FileExists(name) && dbf.LoadFromFile(name);
  if (!loaded)
    for (const TFieldColumn& f : fields)
      dbf.AddDescriptor(f.Field.Name, f.Field.Tip, f.Field.Length, f.Field.Decimals);
  if (!dbf.SpDeskriptor.empty())
    for (int32_t r = std::max(headerRows, 0); r < table.RowCount(); ++r) {
      // A new blank record; the fields not written stay blank.
      dbf.SpRecord.push_back(std::make_unique<TRecord>());
      dbf.Zagolovok.Count = dbf.Count();
      const int32_t rec = dbf.Count();
      for (const TFieldColumn& f : fields) {
        if (f.Column >= table.ColCount()) continue;
        const std::string& text = table.Cells(f.Column, r);
        if (f.Field.Tip == 'N') {
          double value = 0;
          if (!TTableSpecifExport::ReadNumber(text, value)) continue;
          if (f.Field.Decimals == 0) value = std::round(value);
          dbf.WriteFieldNum(f.Field.Name, rec, value);
        } else {
          dbf.WriteFieldSym(f.Field.Name, rec, text);
        }
      }
    }
  WriteDbf(dbf, name);
  return name;
}

} // namespace

bool TTableSpecifExport::ReadNumber(const std::string& text, double& value) {
  size_t a = 0, b = text.size();
  while (a < b && (text[a] == ' ' || text[a] == '\t'))
    ++a;
  while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t'))
    --b;
  if (a == b) return false;
  std::string t = text.substr(a, b - a);
  std::replace(t.begin(), t.end(), ',', '.');
  // Only plain decimal numbers: digits, one point, a leading sign.
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9')
      digits = true;
    else if (t[i] == '.' && !point)
      point = true;
    else
      return false;
  }
  if (!digits) return false;
  errno = 0;
  value = std::strtod(t.c_str(), nullptr); // "C" locale: the point
  return errno == 0 && std::isfinite(value);
}

std::string TTableSpecifExport::SaveToDBF(const TSpecificTable& table, const std::string& fileName,
                                          bool addDataToFile) {
  TCrDrawingParSpecif& specif = DrawingsParams()->ActiveSet()->Specif();
  if (table.TypeSpecificTable == tstHierarchyBlock)
    return SaveDbf(table, fileName, addDataToFile, {{{"NAME", 'C', 80, 0}, 0}}, 1);
  int32_t header = 1;
  switch (table.TypeSpecificTable) {
  case tstPanel: header = specif.OutInfoFormatPanel.MaxRowCount(); break;
  case tstAssembly: header = specif.OutInfoFormatAssembly.MaxRowCount(); break;
  case tstKromka: header = specif.OutInfoFormatSpecifButts.MaxRowCount(); break;
  default: break;
  }
  return SaveDbf(table, fileName, addDataToFile, MapFields(specif.OutInfoFormatPanel, PanelFields), header);
}

std::string TTableSpecifExport::SaveToDBFAssembly(const TSpecificTable& table, const std::string& fileName,
                                                  bool addDataToFile) {
  TCrDrawingParSpecif& specif = DrawingsParams()->ActiveSet()->Specif();
  return SaveDbf(table, fileName, addDataToFile, MapFields(specif.OutInfoFormatAssembly, AssemblyFields), 1);
}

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
  // One conversion for the whole text (the line endings are plain ASCII).
  std::string text;
  for (const std::string& l : lines) {
    text += l;
    text += "\r\n";
  }
  const std::string out = Utf8ToAnsi(text);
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
