/*
 * Builds a workbook in memory from specification tables and rewrites the whole file after each
 * table. The constructor fixes the file name; Save picks or adds the sheet, writes header and
 * caption lines, lets WriteBody place the cells, then adds the footer and saves. FCountRow is the
 * next free row of the last sheet and links these steps: each part starts where the one before
 * left it. The format indexes belong to FBook and are set when it is created, so nothing may be
 * written before that block has run. After a failed write FIsError turns later calls into no-ops.
 */
#include "drawings/Drawings.Specifications.Xls.h"

#include <algorithm>

#include "base/FileNameRepair.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.h"
#include "drawings/Drawings.Specifications.Files.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

// Picks the columns WriteBody sends through ReadNumber. A kind not listed here is written as text,
// so a new numeric kind has to be added to the list.
bool NumericKind(TOutInfoColumnType kind) {
  switch (kind) {
  case ctNumber:
  case actCount:
  case actCountInProduc:
  case octThickness:
  case octCount:
  case octCountInProduc:
  case octZagotovka:
  case octDetalBezOblic:
  case octGotovayaDetal:
  case bctThickness:
  case bctLength:
  case bctWidth:
  case bctCount:
  case pctThickness: return true;
  default: return false;
  }
}

std::string WithoutCaptionPrefix(std::string text) {
  const std::string prefix = TranslateStr("Спецификация на") + " ";
  // The search resumes at the erased position, so occurrences anywhere in the text go, not just
  // one at its start.
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at))
    text.erase(at, prefix.size());
  return text;
}

// The first `count` characters of UTF-8 text.
std::string CutChars(const std::string& text, size_t count) {
  // The limit counts UTF-16 units: a character outside the basic plane takes two. If the cut falls
  // inside such a pair the result is one unit shorter than `count`.
  std::u16string u = Utf8ToUtf16(text);
  if (u.size() <= count) return text;
  u.resize(count);
  if (!u.empty() && u.back() >= 0xD800 && u.back() <= 0xDBFF) u.pop_back(); // half a pair
  return Utf16ToUtf8(u);
}

// Null when no settings set is active; Save tests for that before each use.
TCrDrawingParSpecif* Specif() {
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  return set ? &set->Specif() : nullptr;
}

} // namespace

TSaveToXLS::TSaveToXLS(const std::string& fileName) : FProjectName(fileName) {
  std::string folder;
  // Without path settings the folder stays empty and the name is relative; Save then makes no
  // directory.
  if (TOvParams* p = OvParams()) folder = p->Paths().TXT.Path();
  FFileName = folder + IspravImjFaila(fileName, false) + ".xls";
}

std::string TSaveToXLS::SheetName(const std::string& text, const TXlsWorksheet* except) {
  std::string base = text;
  for (char& c : base)
    if (std::string_view(":\\/?*[]").find(c) != std::string_view::npos) c = '_';
  if (base.empty()) base = TranslateStr("Лист");
  if (base.front() == '\'') base.front() = '_';
  base = CutChars(base, XlsMaxSheetName);
  if (base.back() == '\'') base.back() = '_';
  auto taken = [&](const std::string& name) {
    const int32_t at = FBook->FindSheet(name);
    return at >= 0 && &FBook->Sheet(at) != except;
  };
  std::string name = base;
  // The counter is shared by all names of the run and never reset. With "A" taken the next sheet
  // is "(1)A", and a later clash of "B" gives "(2)B". The prefix goes on before the cut, so a long
  // name loses characters at its end, not the number.
  while (taken(name)) {
    name = CutChars("(" + std::to_string(FcountErrorName) + ")" + base, XlsMaxSheetName);
    ++FcountErrorName;
  }
  return name;
}

void TSaveToXLS::Save(const TSpecificTable& table, bool addNewSheet, const TOutInfoFormat* format) {
  if (FIsError) return;
  const TCrDrawingParSpecif* specif = Specif();
  const bool oneSheet = specif && specif->OutPutXLSinOneSheet;
  // Column index, not a count: a table of 2 columns still merges up to index 3, one of 6 up to
  // index 5.
  const int32_t lastCol = std::max(table.ColCount() - 1, 3);
  // FCountRow is 0 only until a table has been written, so the first table counts as a new sheet
  // whatever addNewSheet says. In one-sheet mode this is never true and tables stack up.
  const bool newSheet = (addNewSheet || FCountRow == 0) && !oneSheet;

  std::string tableName = table.Name;
  if (!table.Caption().empty() && !(specif && specif->ModelBlocks()))
    tableName += WithoutCaptionPrefix(table.Caption().front());
  bool named = false;
  if (!FBook) {
    // A new workbook has one sheet, named below.
    FBook = std::make_unique<TXlsWorkbook>();
    FBook->AddSheet("Sheet1");
    FPlain = 0;
    TXlsCellFormat framed;
    framed.Border = TXlsBorder::Thin();
    FFramed = FBook->AddFormat(framed);
    TXlsCellFormat value;
    value.HAlign = TXlsHAlign::Left;
    value.VAlign = TXlsVAlign::Center;
    FHeaderValue = FBook->AddFormat(value);
  } else if (newSheet) {
    FBook->AddSheet(SheetName(tableName, nullptr));
    named = true;
  }
  TXlsWorksheet& sheet = FBook->Sheet(FBook->SheetCount() - 1);
  if (newSheet) {
    FCountRow = 0;
    // The sheet itself is passed as the exception, so its present name does not count as a clash
    // and get a number.
    if (!named) sheet.SetName(SheetName(tableName, &sheet));
  } else if (oneSheet) {
    sheet.SetName(SheetName(FProjectName, &sheet));
  }

  // Header lines.
  const std::string countName = TranslateStr("Количество");
  for (const std::string& line : table.Header()) {
    // Splits at the first "=": "a=b=c" gives "a" and "b=c". Without "=" the whole line is the name
    // and the value is empty.
    const size_t eq = line.find('=');
    const std::string name = line.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    sheet.SetText(FCountRow, 0, name, FPlain);
    if (name == countName) {
      double number = 0;
      // The exception leaves before the write below, so no file is saved by this call and FIsError
      // stays false.
      if (!TTableSpecifExport::ReadNumber(value, number))
        throw EConvertError(Format("'%s' is not a valid floating point value", value.c_str()));
      sheet.SetNumber(FCountRow, 1, number, FHeaderValue);
    } else {
      sheet.SetText(FCountRow, 1, value, FHeaderValue);
    }
    sheet.SetRangeFormat({FCountRow, 1, FCountRow, lastCol}, FHeaderValue);
    sheet.Merge(FCountRow, 1, FCountRow, lastCol);
    ++FCountRow;
  }
  // Caption lines.
  for (const std::string& line : table.Caption()) {
    sheet.SetText(FCountRow, 0, WithoutCaptionPrefix(line), FPlain);
    sheet.Merge(FCountRow, 0, FCountRow, lastCol);
    ++FCountRow;
  }
  WriteBody(sheet, table, format);
  for (const std::string& line : table.Footer()) {
    sheet.SetText(FCountRow, 0, line, FPlain);
    sheet.Merge(FCountRow, 0, FCountRow, lastCol);
    ++FCountRow;
  }

  try {
    // A folder that cannot be made fails the write, which names it.
    if (const std::string folder = ExtractFilePath(FFileName); !folder.empty()) ForceDirectories(folder);
    FBook->SaveToFile(FFileName);
    FisNewXLS = false;
  } catch (const Exception& e) {
    FIsError = true;
    TDialogs::ErrBox(Format(TranslateStr("Ошибка записи файла %s: %s").c_str(), FFileName.c_str(), e.what()));
  }
  // Leaves the empty row between tables. It also keeps FCountRow above 0 after even an empty
  // table, which the new-sheet test relies on.
  ++FCountRow;
}

void TSaveToXLS::WriteBody(TXlsWorksheet& sheet, const TSpecificTable& table, const TOutInfoFormat* format) {
  int32_t s = FCountRow;
  const int32_t cols = table.ColCount(), rows = table.RowCount();
  if (format && cols > 0) {
    // The items that still have their columns, each with its first column
    // and width.
    struct TColumn {
      TOutInfoColumnType Kind;
      int32_t Col, Width;
    };
    std::vector<TColumn> columns;
    // `i` runs over format items and `c` over table columns. An empty item moves only `i`: widths
    // 1, empty, 2 map to column 0 and columns 1 to 2.
    for (int32_t i = 0, c = 0; i < format->VisibleCount() && c < cols; ++i) {
      const TOutInfoFormatItem* item = format->VisibleItem(i);
      if (item->isEmpty) continue;
      // At least one column, and never past the table: an item of 3 with 2 columns left gets 2.
      const int32_t width = std::min(std::max(item->ColCount, 1), cols - c);
      columns.push_back({item->Column(), c, width});
      c += width;
    }
    bool wide = false;
    for (const TColumn& col : columns) {
      if (col.Width > 1) {
        wide = true;
        sheet.SetText(s, col.Col, table.Cells(col.Col, 0), FFramed);
        sheet.Merge(s, col.Col, s, col.Col + col.Width - 1);
        for (int32_t k = 0; k < col.Width; ++k)
          sheet.SetText(s + 1, col.Col + k, rows > 1 ? table.Cells(col.Col + k, 1) : std::string(), FFramed);
      } else {
        sheet.SetText(s + 1, col.Col, table.Cells(col.Col, 0), FFramed);
      }
    }
    if (!wide) {
      sheet.SetRangeFormat({s, 0, s, cols - 1}, FFramed);
      // The captions already stand on s + 1. Moving s there makes table row t land on sheet row s
      // + t in both layouts. With s = 5, captions are on row 6 and the first data row on 7; with a
      // wide item, captions take 5 and 6 and data also starts on 7.
      ++s;
    }
    const int32_t first = wide ? 2 : 1;
    for (int32_t t = first; t < rows; ++t)
      for (const TColumn& col : columns)
        for (int32_t k = 0; k < col.Width; ++k) {
          const std::string& text = table.Cells(col.Col + k, t);
          if (NumericKind(col.Kind)) {
            double number = 0;
            if (TTableSpecifExport::ReadNumber(text, number)) sheet.SetNumber(s + t, col.Col + k, number, FFramed);
          } else {
            sheet.SetText(s + t, col.Col + k, text, FFramed);
          }
        }
  } else {
    for (int32_t t = 0; t < rows; ++t)
      for (int32_t c = 0; c < cols; ++c)
        sheet.SetText(s + t, c, table.Cells(c, t), FFramed);
  }
  // Gives the border to cells that got no value too, such as unreadable numbers and the upper
  // caption cell of one-column items.
  if (cols > 0 && rows > 0) sheet.SetRangeFormat({s, 0, s + rows - 1, cols - 1}, FFramed);
  FCountRow = s + rows;
}

} // namespace orv
