/*
 * Turns the rows of one procedure call into a table file, driven by a fixed list of columns. The
 * list and the ticks in FParam share their index, so a column's heading, source and tick are found
 * by the same number. CloseQuery checks the file name and the ticks, then calls Export, which runs
 * the procedure once and walks its rows in the branch of the chosen format. The branches differ in
 * how they write a cell, but skip unticked columns and count rows alike.
 */
#include "stoverk/Un_ExportBase.h"

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "formats/DbfIII.h"
#include "formats/XlsWorkbook.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_BaseHelpers.h"
#include "stoverk/Un_BaseProcedures.h"
#include "stoverk/Un_ModalForms.h"

namespace stoverk {

namespace {
// The order here is the column order of the file and must match the ticks of arParam. TypeText and
// LengthText are texts only: Export sets the dBase type and size from Numeric (N 20.5 or C 250),
// so a new length has to be changed there too.
const std::array<TExportColumn, TFrmExportBase::ColumnCount> ExportColumns = {{
    {"Артикул материала", "Строка", "250", "ITEMCODE", "E_ARTICLE", false},
    {"Наименование материала", "Строка", "250", "ITEMNAME", "E_NAMEMAT", false},
    {"Номер группы", "Число", "20.5", "GRP_CODE", "E_ID_GRM", true},
    {"Наименование группы", "Строка", "250", "GRP_NAME", "E_NAMEGROUP", false},
    {"Единица измерения", "Строка", "250", "UNITNAME", "E_MEASURE", false},
    {"Стоимость", "Число", "20.5", "PRICE", "E_PRICE", true},
    {"Коэффициент", "Число", "20.5", "COEF", "E_COEF", true},
    {"Длина", "Число", "20.5", "LENGTH", "E_LENGTH", true},
    {"Ширина", "Число", "20.5", "WIDTH", "E_WIDTH", true},
    {"Толщина", "Число", "20.5", "THICKNESS", "E_THICKNESS", true},
}};
// Index of the group number in ExportColumns; it must follow when the columns are reordered. The
// text and workbook branches read this column as an integer, so group 12 skips the rounding of the
// other numbers.
constexpr int32_t GroupNumberColumn = 2;
} // namespace

const std::array<TExportColumn, TFrmExportBase::ColumnCount>& TFrmExportBase::Columns() {
  return ExportColumns;
}

TFrmExportBase::TFrmExportBase(Tmdm& mdm, TTypeExportBase typeExp, int32_t grExp)
    : FMdm(mdm), FTypeEXP(typeExp), FGR_EXP(grExp) {
  FParam.fill(true);
}

std::string TFrmExportBase::FormCaption() const {
  const char* suffix = FTypeEXP == TTypeExportBase::ebDBF   ? "в DBF"
                       : FTypeEXP == TTypeExportBase::ebTXT ? "в TXT"
                                                            : "в XLS";
  return orv::TranslateStr(Caption) + " " + orv::TranslateStr(suffix);
}

std::string TFrmExportBase::FileFilter() const {
  switch (FTypeEXP) {
  case TTypeExportBase::ebDBF: return "dBASE (*.dbf)|*.dbf";
  case TTypeExportBase::ebTXT: return orv::TranslateStr("Текстовые документы (*.txt)") + "|*.txt";
  default: return "Microsoft Excel (*.xls) | *.xls";
  }
}

std::string TFrmExportBase::DefaultExt() const {
  switch (FTypeEXP) {
  case TTypeExportBase::ebDBF: return ".dbf";
  case TTypeExportBase::ebTXT: return ".txt";
  default: return ".xls";
  }
}

// The file name is tested before the ticks, so without a name the result is Ok even when nothing
// is ticked. When Export throws, FExported keeps its earlier value and no count is shown.
TFrmExportBase::TCloseResult TFrmExportBase::CloseQuery() {
  if (FFileName.empty()) return TCloseResult::Ok;
  bool any = false;
  for (bool p : FParam)
    any = any || p;
  if (!any) {
    orv::TDialogs::MsgBox(orv::TranslateStr(NoExportFieldsText));
    return TCloseResult::StayOpen;
  }
  FExported = Export();
  orv::TDialogs::MsgBox(orv::TranslateFmt(ExportedCountText, {std::to_string(FExported)}));
  return TCloseResult::Ok;
}

int32_t TFrmExportBase::Export() {
  EnsureStarted(FMdm.tr1);
  TProcedureCall call(FMdm.tr1, proc::PR_MATERIAL_EXPORT);
  call.Arg("GR_EXP", int64_t(FGR_EXP));
  call.Execute();
  orv::TFbQuery& q = call.Query();
  int32_t rows = 0;

  if (FTypeEXP == TTypeExportBase::ebDBF) {
    orv::TDbfIII dbf;
    for (int32_t c = 0; c < ColumnCount; ++c)
      if (FParam[c])
        dbf.AddDescriptor(ExportColumns[c].Field, ExportColumns[c].Numeric ? 'N' : 'C',
                          ExportColumns[c].Numeric ? 20 : 250, ExportColumns[c].Numeric ? 5 : 0);
    while (q.Next()) {
      bool first = true;
      for (int32_t c = 0; c < ColumnCount; ++c) {
        if (!FParam[c]) continue;
        const TExportColumn& col = ExportColumns[c];
        // The first ticked column passes record 0, the later ones the number of the record it
        // added. With E_ARTICLE and E_PRICE ticked, the third row passes 0 and then 3.
        const int32_t rec = first ? 0 : dbf.Count();
        if (col.Numeric)
          dbf.WriteFieldNum(col.Field, rec, q.AsDouble(col.Source));
        else
          dbf.WriteFieldSym(col.Field, rec, q.AsString(col.Source));
        first = false;
      }
      ++rows;
    }
    std::string error;
    dbf.OnMessage = [&error](const std::string& m) { error = m; };
    if (!dbf.SaveToFile(FFileName))
      throw orv::EFbError(error.empty() ? orv::TranslateStr("Ошибка записи файла") : error);
    return rows;
  }

  if (FTypeEXP == TTypeExportBase::ebTXT) {
    std::string text;
    for (int32_t c = 0; c < ColumnCount; ++c)
      if (FParam[c]) text += orv::TranslateStr(ExportColumns[c].Heading) + "\t";
    text += "\r\n";
    while (q.Next()) {
      for (int32_t c = 0; c < ColumnCount; ++c) {
        if (!FParam[c]) continue;
        const TExportColumn& col = ExportColumns[c];
        if (c == GroupNumberColumn)
          text += std::to_string(q.AsInteger(col.Source));
        else if (col.Numeric)
          text += FormatRounded(6, q.AsDouble(col.Source));
        else
          text += q.AsString(col.Source);
        text += "\t";
      }
      text += "\r\n";
      ++rows;
    }
    // The text is gathered as UTF-8 and converted in one go, so the file is written only after the
    // last row has been read.
    const std::string ansi = orv::Utf8ToAnsi(text);
    orv::WriteFileAtomically(FFileName, ansi.data(), ansi.size());
    return rows;
  }

  orv::TXlsWorkbook book;
  orv::TXlsWorksheet& sheet = book.AddSheet("Sheet1");
  int32_t col = 0;
  for (int32_t c = 0; c < ColumnCount; ++c)
    if (FParam[c]) sheet.SetText(0, col++, orv::TranslateStr(ExportColumns[c].Heading));
  while (q.Next()) {
    // Counted before writing because row 0 holds the headings: the first material goes to row 1,
    // and at the end rows equals the number of materials.
    ++rows;
    col = 0;
    for (int32_t c = 0; c < ColumnCount; ++c) {
      if (!FParam[c]) continue;
      const TExportColumn& column = ExportColumns[c];
      if (c == GroupNumberColumn)
        sheet.SetNumber(rows, col, static_cast<double>(q.AsInteger(column.Source)));
      else if (column.Numeric)
        sheet.SetNumber(rows, col, q.AsDouble(column.Source));
      else
        sheet.SetText(rows, col, q.AsString(column.Source));
      // Advances for ticked columns only, which leaves no gaps: with columns 0 and 5 ticked, the
      // price goes to sheet column 1.
      ++col;
    }
  }
  book.SaveToFile(FFileName);
  return rows;
}

bool TFrmExportBase::ShowForm(Tmdm& mdm, TTypeExportBase typeExp, int32_t grExp) {
  TFrmExportBase form(mdm, typeExp, grExp);
  return TModalForm<TFrmExportBase>::Execute(form);
}

} // namespace stoverk
