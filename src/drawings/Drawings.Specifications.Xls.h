// Specification tables written into one spreadsheet file (BIFF8 ".xls")
// per run of the drawing maker: each Save adds one table, on a new
// worksheet or below the previous table after one empty row, and writes
// the whole workbook again (kept in memory for the run; the first Save
// starts a new workbook whatever file is there).
//
// A table on the sheet, from its next free row: the header lines (name in
// column 0; the value in column 1, a number under "Количество", merged to
// the last column, which is at least column 3, centred vertically and
// left), the caption lines without "Спецификация на " (merged from column
// 0 to the last), the table body, the footer lines (merged likewise).
// The body with a column format: the column captions (an item of several
// columns, as the size columns, its caption merged over them on the first
// row and the texts of the table's second row below; a one-column item
// its caption on the second row); without such an item the first row is
// an empty bordered row and the captions follow on the next. The data
// rows follow, the numeric kinds as numbers (either decimal separator; a
// text that does not read leaves the cell empty), every other cell as
// text. Items whose columns were removed as empty take no column. Without
// a format every cell is text. Every cell of the body has a thin black
// border.
//
// Sheet names: the table's name and its first caption line without
// "Спецификация на " (the caption left out without one or with model
// blocks), or the run's name with OutPutXLSinOneSheet; the characters
// : \ / ? * [ ] and an apostrophe at either end become "_", the name is
// cut to 31 characters, and while it equals an existing sheet's name
// (ignoring case) "(n)" is put in front, n counting up from 1 for the run.
//
// A failed write shows "Ошибка записи файла %s: %s" once; the object then
// writes nothing more.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "drawings/Drawings.Specifications.h"
#include "formats/XlsWorkbook.h"

namespace orv {

class TSaveToXLS {
public:
  // The file: the TXT folder of the path settings, the name with the
  // characters a file name cannot hold replaced by "_", and ".xls".
  explicit TSaveToXLS(const std::string& fileName);

  // Adds the table (format may be nil). A header value under
  // "Количество" that is not a number raises EConvertError.
  void Save(const TSpecificTable& table, bool addNewSheet, const TOutInfoFormat* format);

  const std::string& FileName() const { return FFileName; }
  const std::string& ProjectName() const { return FProjectName; }
  bool IsNewXLS() const { return FisNewXLS; }
  bool IsError() const { return FIsError; }
  int32_t CountRow() const { return FCountRow; }
  // The run's workbook; nil before the first Save.
  const TXlsWorkbook* Workbook() const { return FBook.get(); }

  // A sheet name from a text (see the top of this file), unique in the
  // workbook but for the sheet `except`.
  std::string SheetName(const std::string& text, const TXlsWorksheet* except);

private:
  void WriteBody(TXlsWorksheet& sheet, const TSpecificTable& table, const TOutInfoFormat* format);

  std::string FFileName;
  std::string FProjectName;
  bool FisNewXLS = true;
  bool FIsError = false;
  int32_t FcountErrorName = 1;
  int32_t FCountRow = 0;
  std::unique_ptr<TXlsWorkbook> FBook;
  int32_t FPlain = 0, FFramed = 0, FHeaderValue = 0;
};

} // namespace orv
