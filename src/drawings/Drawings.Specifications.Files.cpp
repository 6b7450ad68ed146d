#include "drawings/Drawings.Specifications.Files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "base/FileNameRepair.h"
#include "base/Localization.h"
#include "base/OrvUtils.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "formats/DbfIII.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"

namespace orv {

namespace {

// UTF-8 into a single-byte code page through a table made once from
// iconv: the same bytes as Utf8ToAnsi for every text it can take; a text
// with a character outside the table or invalid UTF-8 is left to iconv.
class TSingleByteEncoder {
public:
  explicit TSingleByteEncoder(const std::string& codePage) : FTable(0x10000, -1) {
    for (int b = 1; b < 256; ++b) {
      const std::string utf8 = ConvertCodePage(std::string(1, char(b)), codePage, "UTF-8");
      size_t at = 0;
      char32_t cp = 0;
      if (!Decode(utf8, at, cp) || at != utf8.size() || cp >= 0x10000) continue;
      if (cp == '?' && b != '?') continue; // not in the code page
      if (FTable[cp] < 0) FTable[cp] = int16_t(b);
    }
  }
  // Appends the bytes of the text; false (out unchanged) when the table
  // cannot take it.
  bool Encode(std::string_view utf8, std::string& out) const {
    // Never more bytes than the UTF-8 text has.
    const size_t start = out.size();
    out.resize(start + utf8.size());
    char* o = out.data() + start;
    for (size_t i = 0; i < utf8.size();) {
      const unsigned char c = static_cast<unsigned char>(utf8[i]);
      if (c < 0x80 && c != 0 && FTable[c] == c) {
        *o++ = char(c);
        ++i;
        continue;
      }
      char32_t cp = 0;
      if (!Decode(utf8, i, cp) || cp >= 0x10000 || FTable[cp] < 0) {
        out.resize(start);
        return false;
      }
      *o++ = char(FTable[cp]);
    }
    out.resize(size_t(o - out.data()));
    return true;
  }
  static const TSingleByteEncoder& For(const std::string& codePage) {
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<TSingleByteEncoder>> encoders;
    std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<TSingleByteEncoder>& e = encoders[codePage];
    if (!e) e = std::make_unique<TSingleByteEncoder>(codePage);
    return *e;
  }

private:
  // One well-formed character (no overlong forms, no surrogates).
  static bool Decode(std::string_view s, size_t& i, char32_t& cp) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int n = 0;
    if (c < 0x80)
      n = 0;
    else if ((c & 0xE0) == 0xC0)
      n = 1;
    else if ((c & 0xF0) == 0xE0)
      n = 2;
    else if ((c & 0xF8) == 0xF0)
      n = 3;
    else
      return false;
    if (i + size_t(n) >= s.size()) return false;
    cp = n == 0 ? c : c & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    static const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += size_t(n) + 1;
    return true;
  }

  std::vector<int16_t> FTable;
};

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

void WriteBytes(const std::string& name, const void* data, size_t size) {
  try {
    // A folder that cannot be made fails the write below, which names it.
    if (const std::string folder = ExtractFilePath(name); !folder.empty()) ForceDirectories(folder);
    WriteFileAtomically(name, data, size);
  } catch (const EWriteError& e) {
    throw EFCreateError(e.what());
  }
}

// Byte b of the ANSI code page in the OEM one, for every b.
std::array<uint8_t, 256> AnsiToOemTable() {
  std::array<uint8_t, 256> table{};
  std::string all(255, '\0');
  for (int b = 1; b < 256; ++b)
    all[b - 1] = char(b);
  const std::string oem = ConvertCodePage(all, AnsiCodePage(), OemCodePage());
  for (int b = 1; b < 256; ++b)
    table[b] = oem.size() == all.size()
                   ? uint8_t(oem[b - 1])
                   : uint8_t(ConvertCodePage(std::string(1, char(b)), AnsiCodePage(), OemCodePage()).c_str()[0]);
  return table;
}

// A field of the table's records that one of the columns fills.
struct TFieldTarget {
  int32_t Column;
  std::string Name;
  char Tip;
  bool Whole; // a numeric field declared without decimals: values rounded
  size_t Offset;
  uint8_t Width, Decimals;
};

// A cell into its field's bytes, as TDbfIII writes them: a character field
// in the ANSI code page cut or padded with blanks to the field, then in the
// OEM code page; a number right-aligned with the field's decimals, and one
// that does not fit refused (see the header); a cell that does not read as
// a number leaves the field blank.
void StoreCell(const TFieldTarget& t, const std::string& text, const std::array<uint8_t, 256>& toOem,
               const TSingleByteEncoder& ansi, std::string& scratch, char* out) {
  if (t.Tip == 'N') {
    double value = 0;
    if (!TTableSpecifExport::ReadNumber(text, value)) return;
    if (t.Whole) value = std::round(value);
    if (!FormatDbfNumber(value, t.Width, t.Decimals, scratch))
      throw Exception(
          TranslateFmt("Значение %s не помещается в поле %s шириной %d", {Trim(text), t.Name, int32_t(t.Width)}));
    std::memcpy(out, scratch.data(), t.Width);
    return;
  }
  scratch.clear();
  if (!ansi.Encode(text, scratch)) scratch = Utf8ToAnsi(text);
  const size_t n = std::min<size_t>(scratch.size(), t.Width);
  for (size_t k = 0; k < n; ++k)
    out[k] = char(toOem[uint8_t(scratch[k])]);
  for (size_t k = n; k < t.Width; ++k)
    out[k] = char(toOem[uint8_t(' ')]);
}

// Declares the fields (unless the existing file of an append was read),
// then one record per data row.
std::string SaveDbf(const TSpecificTable& table, const std::string& fileName, bool addDataToFile,
                    const std::vector<TFieldColumn>& fields, int32_t headerRows) {
  const std::string name = DbfName(fileName);
  TDbfIII dbf;
  bool loaded = addDataToFile && FileExists(name) && dbf.LoadFromFile(name);
  if (!loaded)
    for (const TFieldColumn& f : fields)
      dbf.AddDescriptor(f.Field.Name, f.Field.Tip, f.Field.Length, f.Field.Decimals);

  // Each column's field in the records: the field of that name and type
  // (an appended file may lack it; its column then writes nothing).
  std::vector<TFieldTarget> targets;
  for (const TFieldColumn& f : fields) {
    if (f.Column >= table.ColCount()) continue;
    const std::string upper = AnsiUpperCase(f.Field.Name);
    size_t offset = 1;
    for (const auto& d : dbf.SpDeskriptor) {
      if (d->Name == upper) {
        if (d->Tip == f.Field.Tip)
          targets.push_back({f.Column, d->Name, d->Tip, f.Field.Decimals == 0, offset, d->Dlina, d->Tos});
        break;
      }
      offset += d->Dlina;
    }
  }

  // The file: the table as TDbfIII writes it (header, fields, the records
  // of an appended file, the end mark), then the new records before the
  // mark, each a blank record with its fields written.
  TMemoryStream head;
  dbf.SaveToStream(head);
  std::vector<uint8_t>& bytes = head.Bytes();
  if (bytes.size() < 8 || bytes.back() != 0x1A) throw EFCreateError(name);
  bytes.pop_back();
  const size_t length = dbf.Zagolovok.DlRecord;
  const int32_t first = std::max(headerRows, 0);
  const int32_t added = dbf.SpDeskriptor.empty() ? 0 : std::max(table.RowCount() - first, 0);
  const int32_t count = dbf.Count() + added;
  std::memcpy(bytes.data() + 4, &count, 4);
  const size_t start = bytes.size();
  bytes.resize(start + size_t(added) * length + 1, ' ');
  bytes.back() = 0x1A;
  const std::array<uint8_t, 256> toOem = AnsiToOemTable();
  const TSingleByteEncoder& ansi = TSingleByteEncoder::For(AnsiCodePage());
  std::string scratch;
  for (int32_t r = 0; r < added; ++r) {
    char* record = reinterpret_cast<char*>(bytes.data() + start + size_t(r) * length);
    for (const TFieldTarget& t : targets)
      StoreCell(t, table.Cells(t.Column, first + r), toOem, ansi, scratch, record + t.Offset);
  }
  WriteBytes(name, bytes.data(), bytes.size());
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

namespace {

// Calls f with each line of the table as text (see the header), one line
// buffer reused for the rows.
template <class F> void EachTableLine(const TSpecificTable& table, bool withHeader, bool withFooter, F&& f) {
  if (withHeader) {
    for (const std::string& h : table.Header()) {
      const size_t eq = h.find('=');
      f(eq == std::string::npos ? h : h.substr(0, eq) + "\t" + h.substr(eq + 1));
    }
    const std::string prefix = CaptionPrefix();
    for (const std::string& c : table.Caption()) {
      std::string rest = RemoveAll(c, prefix);
      if (!rest.empty()) f(rest);
    }
  }
  std::string line;
  for (int32_t r = 0; r < table.RowCount(); ++r) {
    line.clear();
    for (int32_t c = 0; c < table.ColCount(); ++c) {
      if (c > 0) line += '\t';
      const std::string& cell = table.Cells(c, r);
      if (cell.find('$') == std::string::npos)
        line += cell;
      else
        for (char ch : cell)
          if (ch != '$') line += ch;
    }
    f(line);
  }
  if (withFooter) {
    f(std::string());
    for (const std::string& l : table.Footer())
      f(l);
  }
}

// Lines of Windows-1251 text, each ended by CR LF, written whole.
class TAnsiLines {
public:
  TAnsiLines() : FAnsi(TSingleByteEncoder::For(AnsiCodePage())) {}
  void Add(const std::string& utf8) {
    if (!FAnsi.Encode(utf8, FOut)) FOut += Utf8ToAnsi(utf8);
    FOut += "\r\n";
  }
  void Add(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
      Add(l);
  }
  void Write(const std::string& fileName) const { WriteBytes(fileName, FOut.data(), FOut.size()); }

private:
  const TSingleByteEncoder& FAnsi;
  std::string FOut;
};

} // namespace

std::vector<std::string> TTableSpecifExport::TableLines(const TSpecificTable& table, bool withHeader, bool withFooter) {
  std::vector<std::string> lines;
  EachTableLine(table, withHeader, withFooter, [&lines](const std::string& l) { lines.push_back(l); });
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
  TAnsiLines out;
  out.Add(lines);
  out.Write(fileName);
}

void TTableSpecifExport::SaveToSPC(const TSpecificTable& table, const std::string& fileName, bool addDataToFile) {
  TAnsiLines out;
  if (addDataToFile)
    out.Add(ReadFileLines(fileName));
  else
    out.Add(SpcMarkLine);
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
    out.Add("\t\t\t\t" + MaterialCaption(caption) + "\t\t");
  }
  // The rows without the first (the column captions).
  bool first = true;
  EachTableLine(table, false, false, [&](const std::string& l) {
    if (!first) out.Add(l);
    first = false;
  });
  if (gost)
    for (int k = 0; k < 3; ++k)
      out.Add(std::string());
  out.Write(fileName);
}

std::string TTableSpecifExport::SaveToTXT(const TSpecificTable& table, const std::string& fileName, bool addDataToFile,
                                          const std::string& separator) {
  std::string name = IspravImjFaila(fileName, true);
  if (!EndsWithTxt(name)) name += ".txt";
  TAnsiLines out;
  if (addDataToFile) out.Add(ReadFileLines(name));
  EachTableLine(table, true, true, [&out](const std::string& l) { out.Add(l); });
  out.Add(std::string());
  if (!separator.empty()) {
    out.Add(separator);
    out.Add(std::string());
  }
  out.Write(name);
  return name;
}

} // namespace orv
