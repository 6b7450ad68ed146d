/*
 * Keeps the specification as rows of seven texts and carries out the editor's commands on them.
 * RunSpecifDialog creates the form, fills it from a file when there is one, hands it to the
 * registered dialog and, on OK, starts the building of the sheets. Sections have no structure of
 * their own: SectionOf recognises a header by the text in its name cell, and inserting, sorting
 * and numbering all rely on that. Row 0 holds the captions, so the commands work from row 1 on,
 * and those that change rows do nothing while Editing is set.
 */
#include "commands2d/FormSpecif.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "commands2d/FormGetMaterial.h"
#include "draw2d/gprdat.Helpers.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"

namespace orv {

namespace {

// Empty until SetSpecifDialog fills it. Calling an empty std::function throws, so RunSpecifDialog
// tests it first.
TSpecifDialog& SpecifDialog() {
  static TSpecifDialog dialog;
  return dialog;
}

TSetPosDialog& SetPosDialog() {
  static TSetPosDialog dialog;
  return dialog;
}

TSpecRow CaptionsRow() {
  TSpecRow r;
  for (int32_t c = 0; c < SpecColumns; ++c)
    r[static_cast<size_t>(c)] = TranslateStr(TFormSpecif::ColumnCaptions()[static_cast<size_t>(c)]);
  return r;
}

// Field j of a line: the text between the separators.
TSpecRow SplitSpecLine(const std::string& line, char separator) {
  TSpecRow r;
  size_t start = 0;
  for (size_t j = 0; j < r.size(); ++j) {
    const size_t end = line.find(separator, start);
    r[j] = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return r;
}

// At most 9 characters are accepted, which keeps std::stoi in range: 999999999 still fits in 32
// bits. A sign alone is refused, and value is unchanged on false.
bool IsInteger(const std::string& s, int32_t& value) {
  const std::string t = Trim(s);
  if (t.empty() || t.size() > 9) return false;
  size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
  if (i == t.size()) return false;
  for (size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  value = std::stoi(t);
  return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Rows and sections

const std::array<const char*, 7>& SpecSectionNames() {
  static const std::array<const char*, 7> names = {"Документация",        "Комплексы", "Сборочные единицы", "Детали",
                                                   "Стандартные изделия", "Материалы", "Прочие изделия"};
  return names;
}

// The match is exact and against the translated names, so a header is recognised only in the
// language it was written in.
int32_t SectionOf(const std::string& text) {
  if (text.empty()) return 0;
  const auto& names = SpecSectionNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (text == TranslateStr(names[i])) return static_cast<int32_t>(i) + 1;
  return 0;
}

// Nothing is trimmed here: a cell holding a single blank makes its row filled.
bool RowFilled(const TSpecRow& row) {
  return std::any_of(row.begin(), row.end(), [](const std::string& s) { return !s.empty(); });
}

// ---------------------------------------------------------------------------
// The file

bool ParseSpcFile(std::span<const uint8_t> bytes, TSpcFile& file) {
  // The header is checked before file is written to, so a refused file leaves the caller's data
  // alone.
  const TEntryListText text = ParseEntryList(bytes);
  if (text.Lines.empty()) return false;
  int32_t version = 0;
  if (text.Lines[0] == SpecHeader35)
    version = 35;
  else if (text.Lines[0] == SpecHeader60)
    version = 60;
  else
    return false;
  const char separator = version == 35 ? '|' : '\t';
  file.Version = version;
  file.Rows.clear();
  file.Rows.reserve(text.Lines.size() - 1);
  // A file marked as UTF-8 may hold bytes that are not: they become
  // U+FFFD, so that the table holds valid text only.
  const bool utf8 = text.Encoding == TEntryListEncoding::Utf8;
  for (size_t i = 1; i < text.Lines.size(); ++i)
    file.Rows.push_back(SplitSpecLine(utf8 ? Utf16ToUtf8(Utf8ToUtf16(text.Lines[i])) : text.Lines[i], separator));
  return true;
}

std::vector<uint8_t> SpcFileBytes(const std::vector<TSpecRow>& rows, int32_t lastFilled) {
  std::string text = std::string(SpecHeader60) + "\r\n";
  // Limits lastFilled to the rows there are; with 0 only the header line is written.
  const int32_t last = std::min<int32_t>(lastFilled, static_cast<int32_t>(rows.size()) - 1);
  for (int32_t i = 1; i <= last; ++i) {
    for (const std::string& cell : rows[static_cast<size_t>(i)])
      text += cell + "\t";
    text += "\r\n";
  }
  const std::string ansi = Utf8ToAnsi(text);
  return {ansi.begin(), ansi.end()};
}

// ---------------------------------------------------------------------------
// Sorting

void TSpisokStrok::Sort() {
  // The clamp keeps the index inside Text whatever SortColumn holds.
  const size_t col = static_cast<size_t>(std::clamp(SortColumn, 0, SpecColumns - 1));
  // Stable, so rows with equal texts keep their order in the table. Digits compare as characters,
  // which puts "Болт 10" before "Болт 2", and empty texts come first.
  std::stable_sort(MasStr.begin(), MasStr.end(), [col](const auto& a, const auto& b) {
    return Utf8ToUtf16(a->Text[col]) < Utf8ToUtf16(b->Text[col]);
  });
}

// ---------------------------------------------------------------------------
// TFormSpecif

const std::array<const char*, SpecColumns>& TFormSpecif::ColumnCaptions() {
  static const std::array<const char*, SpecColumns> c = {"Ф-т",          "Зона",   "Поз.",      "Обозначение",
                                                         "Наименование", "Кол-во", "Примечание"};
  return c;
}

const std::array<int32_t, SpecColumns>& TFormSpecif::ColumnWidths() {
  static const std::array<int32_t, SpecColumns> w = {22, 22, 26, 154, 139, 35, 66};
  return w;
}

const std::array<const char*, SpecColumns>& TFormSpecif::ColumnTitles() {
  static const std::array<const char*, SpecColumns> t = {"Формат",       "Зона",       "Позиция",   "Обозначение",
                                                         "Наименование", "Количество", "Примечание"};
  return t;
}

TFormSpecif::TFormSpecif() {
  Cells.assign(DefaultRowCount, TSpecRow{});
  Cells[0] = CaptionsRow();
  MouseCol = scName;
}

void TFormSpecif::SetRowCount(int32_t n) {
  Cells.resize(static_cast<size_t>(std::max(n, 1)));
  // The inner max keeps the upper bound at 1 or more, as std::clamp needs. With only the captions
  // left, Row is 1 although no such row exists, which is why commands test Row against RowCount().
  Row = std::clamp(Row, 1, std::max(RowCount() - 1, 1));
}

int32_t TFormSpecif::LastFilledRow() const {
  for (int32_t i = RowCount() - 1; i >= 1; --i)
    if (RowFilled(Cells[static_cast<size_t>(i)])) return i;
  return 0;
}

bool TFormSpecif::SectionExists(int32_t section) const {
  if (section < 1 || section > 7) return false;
  for (int32_t i = 1; i < RowCount(); ++i)
    if (SectionOf(Cells[static_cast<size_t>(i)][scName]) == section) return true;
  return false;
}

// The table grows when needed but never shrinks: 20 row lines read into 500 rows fill rows 1 to 20
// and clear 21 to 499. Parsing goes into a local first, so a refused file changes nothing.
bool TFormSpecif::LoadFromBytes(std::span<const uint8_t> bytes) {
  TSpcFile file;
  if (!ParseSpcFile(bytes, file)) return false;
  VersTabl = file.Version;
  // A longer file grows the table: every row line gets its row.
  const int32_t need = static_cast<int32_t>(file.Rows.size()) + 1;
  if (need > RowCount()) Cells.resize(static_cast<size_t>(need));
  for (int32_t i = 1; i < RowCount(); ++i)
    Cells[static_cast<size_t>(i)] = TSpecRow{};
  for (size_t i = 0; i < file.Rows.size(); ++i)
    Cells[i + 1] = std::move(file.Rows[i]);
  return true;
}

bool TFormSpecif::OpenNewFile(const std::string& fileName) {
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
  return LoadFromBytes(bytes);
}

void TFormSpecif::SaveToFile(const std::string& fileName) const {
  const std::vector<uint8_t> bytes = SpcFileBytes(Cells, LastFilledRow());
  WriteFileAtomically(fileName, bytes.data(), bytes.size());
}

void TFormSpecif::SpeedButtonEditClick() {
  Editing = !Editing;
}

void TFormSpecif::StringGrid1Exit() {
  Editing = false;
  UpDownEnabled = false;
}

// A row equal to RowCount() appends. Row is not moved, so after an insertion at Row the current
// row is the new empty one.
void TFormSpecif::InsertRowAt(int32_t row) {
  row = std::clamp(row, 1, RowCount());
  Cells.insert(Cells.begin() + row, TSpecRow{});
}

void TFormSpecif::SpeedButtonInsClick() {
  if (Editing) return;
  InsertRowAt(Row);
}

void TFormSpecif::SpeedButtonDelClick() {
  // The test against 2 keeps at least one data row under the captions.
  if (Editing || RowCount() <= 2 || Row < 1 || Row >= RowCount()) return;
  Cells.erase(Cells.begin() + Row);
  Row = std::min(Row, RowCount() - 1);
}

void TFormSpecif::N4Click(int32_t section) {
  if (Editing || section < 1 || section > 7) return;
  if (SectionExists(section) && !TDialogs2D::MsgDlgQuest(TranslateStr("Раздел уже существует. Вставить еще один?")))
    return;
  InsertRowAt(Row);
  // Row is valid here even if only the captions were left, because the insertion has just created
  // row 1. Row then steps down to the line below the new header.
  Cells[static_cast<size_t>(Row)][scName] = TranslateStr(SpecSectionNames()[static_cast<size_t>(section - 1)]);
  Row = std::min(Row + 1, RowCount() - 1);
}

void TFormSpecif::N16Click() {
  if (Editing || Row < 1 || Row >= RowCount()) return;
  const int32_t col = std::clamp(MouseCol, 0, SpecColumns - 1);
  std::string title = TranslateStr(ColumnTitles()[static_cast<size_t>(col)]);
  std::string ext = ListExt, filter = ListFilter;
  bool flag = false;
  // title goes in as the column's title and is read back as the chosen entry, which is stored only
  // when flag is set.
  ChooseFromList(title, ext, filter, flag);
  if (flag) Cells[static_cast<size_t>(Row)][static_cast<size_t>(col)] = title;
}

void TFormSpecif::SpeedButtonSortClick() {
  if (Editing) return;
  const int32_t last = LastFilledRow();
  int32_t header = 1;
  // Rows above the first section header belong to no section and are left unsorted.
  while (header <= last && SectionOf(Cells[static_cast<size_t>(header)][scName]) == 0)
    ++header;
  while (header <= last) {
    const int32_t section = SectionOf(Cells[static_cast<size_t>(header)][scName]);
    int32_t end = header + 1; // the next header or past the last filled row
    while (end <= last && SectionOf(Cells[static_cast<size_t>(end)][scName]) == 0)
      ++end;
    TSpisokStrok list;
    // Sections 1 to 4 are ordered by designation, 5 to 7 by name.
    list.SortColumn = section <= 4 ? scDesignation : scName;
    int32_t first = -1;
    for (int32_t i = header + 1; i < end; ++i) {
      const TSpecRow& r = Cells[static_cast<size_t>(i)];
      if (!RowFilled(r)) continue;
      // Sorted rows are written back from the first filled one without gaps. With the header in
      // row 3 and "Б" and "А" in rows 5 and 7, row 4 stays empty, "А" goes to 5, "Б" to 6, and 7
      // is cleared. Headers do not move, as end stays the same.
      if (first < 0) first = i;
      auto s = std::make_unique<TStrokaSpec>();
      std::copy(r.begin(), r.end(), s->Text.begin());
      list.MasStr.push_back(std::move(s));
    }
    if (first >= 0) {
      list.Sort();
      int32_t at = first;
      for (const auto& s : list.MasStr) {
        TSpecRow& r = Cells[static_cast<size_t>(at++)];
        std::copy(s->Text.begin(), s->Text.end(), r.begin());
      }
      // The rows the sorted ones did not cover would repeat some of them.
      for (; at < end; ++at)
        Cells[static_cast<size_t>(at)] = TSpecRow{};
    }
    header = end;
  }
}

// Numbers from Row up to the next section header, overwriting old positions; a Row that is itself
// a header numbers nothing. Empty rows use up no number: start 10 and step 5 over a filled, an
// empty and a filled row give 10 and 15.
void TFormSpecif::NumberPositions(int32_t start, int32_t step) {
  const int32_t last = LastFilledRow();
  int32_t value = start;
  for (int32_t i = Row; i >= 1 && i <= last; ++i) {
    TSpecRow& r = Cells[static_cast<size_t>(i)];
    if (SectionOf(r[scName]) > 0) break;
    if (!RowFilled(r)) continue;
    r[scPosition] = std::to_string(value);
    value += step;
  }
}

void TFormSpecif::SpeedButtonAutoPozClick() {
  if (Editing || !SetPosDialog() || Row < 1 || Row >= RowCount()) return;
  TFormSetPos form;
  int32_t current = 0;
  // The current position is offered as the start only within the range 1 to 1000; otherwise the
  // form keeps its default of 1.
  if (IsInteger(Cells[static_cast<size_t>(Row)][scPosition], current) && current >= 1 && current <= 1000)
    form.Start = current;
  if (!SetPosDialog()(form)) return;
  // std::lround takes halves away from zero, so a step of 2.5 counts as 3.
  NumberPositions(static_cast<int32_t>(std::lround(form.Start)), static_cast<int32_t>(std::lround(form.Step)));
}

void TFormSpecif::SpeedButtonUpClick() {
  // Row 1 cannot go up, as that would swap it with the captions.
  if (Editing || Row <= 1 || Row >= RowCount()) return;
  std::swap(Cells[static_cast<size_t>(Row)], Cells[static_cast<size_t>(Row - 1)]);
  --Row;
}

void TFormSpecif::SpeedButtonDownClick() {
  if (Editing || Row < 1 || Row >= RowCount() - 1) return;
  std::swap(Cells[static_cast<size_t>(Row)], Cells[static_cast<size_t>(Row + 1)]);
  ++Row;
}

void TFormSpecif::SpeedButtonNewListClick() {
  if (Editing) return;
  // The captions stay: only the data rows are cleared.
  Cells.resize(1);
  // The cut to one row discards the old texts; this resize alone would keep them.
  Cells.resize(DefaultRowCount);
  Row = 1;
}

// Compares the texts exactly, so "1" and "01" differ, and skips empty positions. Answering no goes
// on to the next repeat: position 5 in rows 1, 2 and 3 asks for row 2 and then for row 3.
bool TFormSpecif::FormCloseQuery() {
  const int32_t last = LastFilledRow();
  for (int32_t i = 2; i <= last; ++i) {
    const std::string& p = Cells[static_cast<size_t>(i)][scPosition];
    if (p.empty()) continue;
    bool repeated = false;
    for (int32_t k = 1; k < i && !repeated; ++k)
      repeated = Cells[static_cast<size_t>(k)][scPosition] == p;
    if (!repeated) continue;
    if (TDialogs::MsgDlgYesNo(TranslateStr("Есть одинаковые позиции! Исправить?"), mtConfirmation)) {
      Row = i;
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// The run

void SetSpecifDialog(TSpecifDialog dialog) {
  SpecifDialog() = std::move(dialog);
}

void SetSetPosDialog(TSetPosDialog dialog) {
  SetPosDialog() = std::move(dialog);
}

// The result tells only that the dialog was accepted; it is true even if the title-block dialog is
// then refused and no sheet is made. The file's bare name, "Вал" for "Вал.spc", is passed on as
// the fallback caption.
bool RunSpecifDialog(const std::string& fileName, std::vector<TSheetWindow>* list) {
  if (!SpecifDialog()) return false;
  TFormSpecif form;
  if (!fileName.empty() && FileExists(fileName)) form.OpenNewFile(fileName);
  const bool ok = SpecifDialog()(form);
  if (ok) form.BuildSpecSheets(ChangeFileExt(ExtractFileName(fileName), ""), list);
  return ok;
}

} // namespace orv
