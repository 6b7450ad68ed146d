/*
 * Turns a grid of cell texts into a block of lines and texts in the selection buffer and lets the
 * user drag that block onto the current layer. ShowTableDialog hands a TFormTablica to the dialog
 * hook and, once confirmed, calls BuildTable; TablePlaceStep then moves the buffer from the origin
 * to the clicked point. The grid can also be read from or written to delimited text, with the
 * separator asked first. Dialogs are callbacks stored by the Set functions; without one, the Show
 * functions fall back to a default or do nothing. Text height, slants and width factor come from
 * the settings behind OvParams.
 */
#include "commands2d/KomTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "commands2d/FormGetMaterial.h"
#include "doc2d/Select2D.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.Helpers.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

constexpr double DegPerRad = 180.0 / std::numbers::pi;
// The colour entries of the table's lines and texts, and the lines' type.
constexpr size_t LineColorEntry = 1, TextColorEntry = 2;
constexpr int32_t TableLineType = 1;

// Cell texts are UTF-8, so the code is converted before it is searched for or appended. Code 59
// gives the single byte ";", while others can take two or three bytes, which is why TableFields
// steps on by the string's size and not by one.
std::string SeparatorText(uint16_t code) {
  return Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(code)));
}

// Counts the bytes that do not continue a UTF-8 character. "Дом" takes six bytes and gives 3.
int32_t CodePoints(const std::string& s) {
  int32_t n = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

TOvParamsText* TextSettings() {
  TOvParams* p = OvParams();
  return p ? &p->Text() : nullptr;
}

// A whole number min..max typed into a number field.
bool WholeNumber(const std::string& s, int32_t min, int32_t max, int32_t& value) {
  double x = 0;
  if (!StrToChislo(s, x, min, max)) return false;
  if (x != std::floor(x)) return false;
  value = static_cast<int32_t>(x);
  return true;
}

// One stored callback per type T, created on first use. The three dialog types differ in their
// form parameter and so get separate slots; two aliases of one function type would share a slot.
template <class T> T& Hook() {
  static T hook;
  return hook;
}

} // namespace

// ---- fields of a delimited line ----

std::vector<std::string> TableFields(const std::string& Text, uint16_t Separator, size_t limit) {
  std::vector<std::string> fields;
  const std::string sep = SeparatorText(Separator);
  // An empty separator would be found at every position without moving start on, filling the row
  // with blanks up to the limit.
  if (sep.empty()) return fields;
  size_t start = 0;
  // Stops at limit + 1 fields, so an overlong line costs no more than that. With separator 59,
  // "a;;b" gives "a", " ", "b", and "a;b;" gives just "a", "b".
  while (fields.size() <= limit) {
    const size_t at = Text.find(sep, start);
    if (at == std::string::npos) {
      // The text after the last separator; empty, it ends the row.
      if (start < Text.size()) fields.push_back(Text.substr(start));
      break;
    }
    fields.push_back(at == start ? std::string(" ") : Text.substr(start, at - start));
    start = at + sep.size();
  }
  return fields;
}

std::string TableField(const std::string& Text, int32_t N, uint16_t Separator) {
  if (N < 1) return {};
  // At most N + 1 fields are split off, enough to reach field N.
  std::vector<std::string> fields = TableFields(Text, Separator, static_cast<size_t>(N));
  return static_cast<size_t>(N) <= fields.size() ? fields[static_cast<size_t>(N) - 1] : std::string();
}

// ---- the separator dialog ----

const std::vector<std::string>& TFormSetRazdel::Items() {
  static const std::vector<std::string> items{"Символ табуляции", "Точка с запятой", "Запятая", "Пробел", "Другой"};
  return items;
}

uint16_t TFormSetRazdel::ItemCode(int32_t index) {
  switch (index) {
  case 0: return 9;
  case 1: return 59;
  case 2: return 44;
  case 3: return 32;
  default: return 0;
  }
}

namespace {

// The first character of the field as a 16-bit code (0: none that fits).
uint16_t FirstCode(const std::string& s) {
  const std::u16string u = Utf8ToUtf16(s);
  if (u.empty()) return 0;
  const char16_t c = u[0];
  // A character beyond 16 bits starts with a surrogate in UTF-16, which is no character by itself,
  // so it counts as unusable.
  if (c >= 0xD800 && c <= 0xDFFF) return 0;
  return static_cast<uint16_t>(c);
}

} // namespace

bool TFormSetRazdel::FormCloseQuery() {
  if (ItemIndex == OtherIndex && FirstCode(Edit1) == 0) {
    TDialogs2D::MsgDlg(TranslateStr(NoSeparatorMessage));
    return false;
  }
  return true;
}

uint16_t TFormSetRazdel::Result() const {
  if (ItemIndex == OtherIndex) return FirstCode(Edit1);
  // The clamp keeps a stray index on one of the four fixed codes: -1 gives the tab, 7 the blank.
  return ItemCode(std::clamp(ItemIndex, 0, OtherIndex - 1));
}

void SetSetRazdelDialog(TSetRazdelDialog dialog) {
  Hook<TSetRazdelDialog>() = std::move(dialog);
}

uint16_t ShowSeparatorDialog() {
  TFormSetRazdel form;
  if (auto& dialog = Hook<TSetRazdelDialog>()) dialog(form);
  const uint16_t code = form.Result();
  // Code 0 is left when "Другой" has no usable character, which can happen if the hook does not
  // call FormCloseQuery; the tab replaces it.
  return code != 0 ? code : TFormSetRazdel::ItemCode(0);
}

// ---- the text parameters dialog ----

TFormTextParam::TFormTextParam() {
  if (const TOvParamsText* s = TextSettings()) {
    HSim = ChisloToStr(s->HSimStr);
    NakSim = std::to_string(s->NakSimStr);
    SugSim = ChisloToStr(s->Suzhenie);
    // The settings hold radians, so pi / 2 is shown as "90".
    NakStrText = std::to_string(static_cast<int64_t>(std::llround(s->UgolNaklon * DegPerRad)));
  }
}

bool TFormTextParam::FormCloseQuery(bool ok) {
  if (!ok) return true;
  double h = 0, slant = 0, k = 0, angle = 0;
  // All four fields are parsed into locals before a setting changes, so one wrong field leaves the
  // settings as they were. The chain stops at the first failure.
  if (!StrToChislo(HSim, h, HSimMin, HSimMax) || !StrToChislo(NakSim, slant, NakSimMin, NakSimMax) ||
      !StrToChislo(SugSim, k, SugSimMin, SugSimMax) || !StrToChislo(NakStrText, angle, NakStrMin, NakStrMax))
    return false;
  if (TOvParamsText* s = TextSettings()) {
    s->HSimStr = h;
    s->NakSimStr = static_cast<int16_t>(std::lround(slant));
    s->Suzhenie = k;
    s->UgolNaklon = angle / DegPerRad;
  }
  return true;
}

void SetTextParamDialog(TTextParamDialog dialog) {
  Hook<TTextParamDialog>() = std::move(dialog);
}

void ShowTextParamDialog() {
  auto& dialog = Hook<TTextParamDialog>();
  if (!dialog) return;
  TFormTextParam form;
  dialog(form);
}

// ---- the table dialog ----

TFormTablica::TFormTablica() {
  // Columns come before rows, because SetRowCount makes new rows FColCount cells wide. The counts
  // include the header, so DefaultCount 4 gives a grid of 5 by 5.
  SetColCount(DefaultCount + 1);
  SetRowCount(DefaultCount + 1);
  ColWidths.assign(static_cast<size_t>(FColCount), DefaultColWidth);
  ColWidths[0] = FixedColWidth;
  ShowCounts();
  NumberTableHeaders();
  if (TcmCommand* c = CommandState2D().Current.get()) HelpContext = c->GetHelpContext();
}

const std::string& TFormTablica::Cells(int32_t col, int32_t row) const {
  // Positions outside the grid yield a reference to this shared string, which outlives the call.
  static const std::string none;
  if (row < 0 || row >= RowCount() || col < 0 || col >= FColCount) return none;
  return FCells[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TFormTablica::SetCell(int32_t col, int32_t row, const std::string& text) {
  if (row < 0 || row >= RowCount() || col < 0 || col >= FColCount) return;
  FCells[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
}

// Keeps the rule that each row of FCells has FColCount cells and ColWidths as many entries; the
// other methods index by it. The floor of 2 leaves the header and one data column, and the current
// column is pulled back among the data columns.
void TFormTablica::SetColCount(int32_t n) {
  n = std::max(n, 2);
  FColCount = n;
  for (auto& row : FCells)
    row.resize(static_cast<size_t>(n));
  ColWidths.resize(static_cast<size_t>(n), DefaultColWidth);
  Col = std::clamp(Col, 1, n - 1);
}

void TFormTablica::SetRowCount(int32_t n) {
  n = std::max(n, 2);
  FCells.resize(static_cast<size_t>(n), std::vector<std::string>(static_cast<size_t>(FColCount)));
  Row = std::clamp(Row, 1, n - 1);
}

// The numbers are ordinary cell texts that shift with their row or column, so this has to run
// after columns or rows are added, removed or swapped.
void TFormTablica::NumberTableHeaders() {
  for (int32_t c = 1; c < FColCount; ++c)
    SetCell(c, 0, std::to_string(c));
  for (int32_t r = 1; r < RowCount(); ++r)
    SetCell(0, r, std::to_string(r));
}

void TFormTablica::ShowCounts() {
  NumEdit1 = std::to_string(FColCount - 1);
  NumEdit2 = std::to_string(RowCount() - 1);
}

bool TFormTablica::NumEdit1Exit() {
  int32_t n = 0;
  if (!WholeNumber(NumEdit1, 1, MaxCount, n)) return false;
  // n counts data columns; the + 1 is the header.
  SetColCount(n + 1);
  NumberTableHeaders();
  return true;
}

bool TFormTablica::NumEdit2Exit() {
  int32_t n = 0;
  if (!WholeNumber(NumEdit2, 1, MaxCount, n)) return false;
  SetRowCount(n + 1);
  NumberTableHeaders();
  return true;
}

bool TFormTablica::ReadLines(const std::vector<std::string>& lines) {
  if (lines.size() > static_cast<size_t>(MaxCount)) {
    TDialogs2D::MsgDlg(TranslateStr(TableTooLargeMessage));
    return false;
  }
  // Lines are split into a separate list first, so one with too many fields is refused before the
  // grid is touched.
  std::vector<std::vector<std::string>> rows;
  rows.reserve(lines.size());
  size_t widest = 0;
  for (const std::string& line : lines) {
    rows.push_back(TableFields(line, Razdel, static_cast<size_t>(MaxCount)));
    if (rows.back().size() > static_cast<size_t>(MaxCount)) {
      TDialogs2D::MsgDlg(TranslateStr(TableTooLargeMessage));
      return false;
    }
    widest = std::max(widest, rows.back().size());
  }
  // Resizing keeps the cells that still fit, so old texts are cleared first; otherwise they would
  // show through where a line is shorter than the widest. The headers are wiped as well and
  // numbered again below.
  for (auto& row : FCells)
    std::fill(row.begin(), row.end(), std::string());
  // An empty file keeps one empty data row.
  SetRowCount(static_cast<int32_t>(std::max<size_t>(rows.size(), 1)) + 1);
  // Without a single field in the file the present column count stays.
  if (widest > 0) SetColCount(static_cast<int32_t>(widest) + 1);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      FCells[r + 1][c + 1] = std::move(rows[r][c]);
  for (int32_t c = 1; c < FColCount; ++c) {
    int32_t w = 0;
    for (int32_t r = 1; r < RowCount(); ++r) {
      const std::string& t = Cells(c, r);
      // Without TextWidth a longest text of 10 characters makes the column 8 * 10 + 5 = 85 pixels
      // wide, and an empty column gets 5.
      w = std::max(w, TextWidth ? TextWidth(t) : 8 * CodePoints(t));
    }
    ColWidths[static_cast<size_t>(c)] = w + 5;
  }
  NumberTableHeaders();
  ShowCounts();
  return true;
}

void TFormTablica::OpenFile(const std::string& fileName) {
  if (!FileExists(fileName)) return;
  // ReadLines splits by Razdel, so the choice is stored before it runs.
  Razdel = ShowSeparatorDialog();
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
  ReadLines(ParseEntryList(bytes).Lines);
}

// A separator follows each data cell, the last included. Cells "a" and "" with separator 59 become
// "a;;", which TableFields reads back as "a" and " ", so an empty cell returns as a blank.
std::vector<uint8_t> TFormTablica::FileBytes() const {
  TEntryListText text;
  text.Encoding = TEntryListEncoding::Ansi;
  const std::string sep = SeparatorText(Razdel);
  for (int32_t r = 1; r < RowCount(); ++r) {
    std::string line;
    for (int32_t c = 1; c < FColCount; ++c)
      line += Cells(c, r) + sep;
    text.Lines.push_back(std::move(line));
  }
  return EntryListBytes(text);
}

void TFormTablica::SaveFile(const std::string& fileName) {
  // FileBytes joins the cells with Razdel, so the question has to come first.
  Razdel = ShowSeparatorDialog();
  const std::vector<uint8_t> bytes = FileBytes();
  WriteFileAtomically(fileName, bytes.data(), bytes.size());
}

void TFormTablica::OpenFileClick() {
  if (!OpenDialog) return;
  std::string name;
  if (OpenDialog(TranslateStr("Открыть файл"), TranslateStr(OpenFilter), EntryListFolder(), name)) OpenFile(name);
}

void TFormTablica::SaveFileClick() {
  std::string name;
  if (TFileDialogTable::ExecuteSaveDialog(SaveFileKind, name)) SaveFile(name);
}

// Swaps the data cells through a square grid that holds both shapes, then trims it. With 5 columns
// and 3 rows, headers counted, n is 5: SetColCount cuts the rows of the 5 by 5 grid to 3 cells and
// the resize keeps 5 rows.
void TFormTablica::Transpose() {
  const int32_t oldCols = FColCount, oldRows = RowCount();
  const int32_t n = std::max(oldCols, oldRows);
  std::vector<std::vector<std::string>> cells(static_cast<size_t>(n), std::vector<std::string>(static_cast<size_t>(n)));
  for (int32_t r = 1; r < oldRows; ++r)
    for (int32_t c = 1; c < oldCols; ++c)
      cells[static_cast<size_t>(c)][static_cast<size_t>(r)] =
          std::move(FCells[static_cast<size_t>(r)][static_cast<size_t>(c)]);
  FCells = std::move(cells);
  FColCount = n;
  SetColCount(oldRows);
  FCells.resize(static_cast<size_t>(oldCols));
  Row = std::clamp(Row, 1, RowCount() - 1);
  NumberTableHeaders();
  ShowCounts();
}

void TFormTablica::DeleteRow() {
  // The header is counted, so 2 means a single data row, which stays.
  if (RowCount() <= 2) return;
  FCells.erase(FCells.begin() + std::clamp(Row, 1, RowCount() - 1));
  Row = std::clamp(Row, 1, RowCount() - 1);
  NumberTableHeaders();
  ShowCounts();
}

void TFormTablica::DeleteCol() {
  if (FColCount <= 2) return;
  const int32_t at = std::clamp(Col, 1, FColCount - 1);
  for (auto& row : FCells)
    row.erase(row.begin() + at);
  ColWidths.erase(ColWidths.begin() + at);
  // Cells and widths were erased directly and not through SetColCount, so the count is adjusted by
  // hand to match them.
  --FColCount;
  Col = std::clamp(Col, 1, FColCount - 1);
  NumberTableHeaders();
  ShowCounts();
}

void TFormTablica::AddRow() {
  // With the header, 1000 data rows make RowCount 1001, hence > and not >=.
  if (RowCount() > MaxCount) return;
  const int32_t at = std::clamp(Row, 1, RowCount() - 1);
  // The row goes in front of the current one and Row does not move, so the new empty row becomes
  // the current one.
  FCells.insert(FCells.begin() + at, std::vector<std::string>(static_cast<size_t>(FColCount)));
  NumberTableHeaders();
  ShowCounts();
}

void TFormTablica::AddCol() {
  if (FColCount > MaxCount) return;
  const int32_t at = std::clamp(Col, 1, FColCount - 1);
  for (auto& row : FCells)
    row.insert(row.begin() + at, std::string());
  // Inserted at the same index as the cells, so the widths to the right stay with their columns.
  ColWidths.insert(ColWidths.begin() + at, DefaultColWidth);
  ++FColCount;
  NumberTableHeaders();
  ShowCounts();
}

// Works column by column, because a column's right line is known only once its texts are measured.
// With h 3.5 and scale 1 a row is 7.5 high, so four data rows reach down to -30.
void TFormTablica::BuildTable() const {
  TGprDat& g = Gpr();
  TGprGuard<bool> quiet(g.NeRisovat, true);
  ClearSelectionBuffer();
  TOblBufer* buffer = g.WydBufer;
  if (!buffer) return;
  TGprGuard<TOblBufer*> structur(g.TekStructur);
  TBlock* block = NewBlock(buffer, TranslateStr("Таблица"), false);
  if (!block) return;
  TOblBufer* inner = block->Structur.get();
  const TOvParamsText* s = TextSettings();
  const double h = s ? s->HSimStr : 3.5;
  const int16_t slant = s ? s->NakSimStr : 75;
  const double k = s ? s->Suzhenie : 1;
  // A scale of 0 would make the divisions below fail, so 1 is used.
  const double m = g.TekMstb != 0 ? g.TekMstb : 1;
  const TPColor lineColor = g.TablColor[LineColorEntry];
  const TPColor textColor = g.TablColor[TextColorEntry];
  const double rowH = (h + 4) / m;
  const double total = (RowCount() - 1) * rowH;
  NewLin(inner, lineColor, TableLineType, 0, 0, 0, LIN{0, 0, 0, -total});
  double x = 0;
  for (int32_t c = 1; c < FColCount; ++c) {
    // The first row's baseline: with h 3.5 and scale 1 it lies at -5.5, 2 above the row's bottom
    // line at -7.5.
    Pnt at{x + 2 / m, -(h + 2) / m};
    double widest = 0;
    for (int32_t r = 1; r < RowCount(); ++r) {
      const std::string& text = Cells(c, r);
      if (!text.empty()) {
        NewTextEl(inner, textColor, slant, 0, h, k, 0, 0, at, text);
        widest = std::max(widest, GetTextLength(slant, text, k, h));
      }
      // Steps down for empty cells too, or the texts below them would slip into the wrong row.
      at.yp -= rowH;
    }
    x += widest + 4 / m;
    NewLin(inner, lineColor, TableLineType, 0, 0, 0, LIN{x, 0, x, -total});
  }
  // Comes after the columns because x is now the table's full width. Starting at 0 gives one line
  // more than there are data rows, the last at -total.
  for (int32_t r = 0; r < RowCount(); ++r) {
    const double y = -r * rowH;
    NewLin(inner, lineColor, TableLineType, 0, 0, 0, LIN{0, y, x, y});
  }
  NewTextEl(inner, textColor, slant, 0, h, k, 0, 0, Pnt{0, 2 / m}, Edit1);
}

void SetTablicaDialog(TTablicaDialog dialog) {
  Hook<TTablicaDialog>() = std::move(dialog);
}

bool ShowTableDialog() {
  auto& dialog = Hook<TTablicaDialog>();
  if (!dialog) return false;
  TFormTablica form;
  if (!dialog(form)) return false;
  form.BuildTable();
  return true;
}

// ---- placing ----

TTablePlace& TablePlace() {
  static TTablePlace place;
  return place;
}

namespace {

// The table's image displaced from point 3 to point 1 (drawing it again
// removes it).
void DrawTableImage(TTablePlace& p) {
  TGprGuard<bool> affin(Gpr().IdetAffin, true);
  AffinWyd(p.P1, p.P3, false, 0, 1, false, nullptr);
}

} // namespace

void TablePlaceStep(bool Draw) {
  TcmCommand& command = CurrentCommand();
  TCommandState2D& state = CommandState2D();
  TTablePlace& p = TablePlace();
  TGprDat& g = Gpr();
  if (command.CmdFirstRun) {
    p.P3 = Pnt{0, 0};
    p.P1 = state.Point;
    p.Drawn = false;
    // This first image is marked as drawn, so the next branch removes it again in the same call.
    DrawTableImage(p);
    p.Drawn = true;
    command.CmdFirstRun = false;
  }
  // Must come before P1 takes the new cursor point: an image disappears only when drawn again at
  // the same points.
  if (p.Drawn) {
    DrawTableImage(p);
    p.Drawn = false;
  }
  if (!Draw) return;
  p.P1 = state.Point;
  if (!state.Click) {
    DrawTableImage(p);
    p.Drawn = true;
    return;
  }
  // A layer number above 255 counts as no layer. The click then places nothing but still ends the
  // command, as it does with an empty selection buffer.
  TOblBufer* layer = g.TekSloy <= 255 ? g.TablSloev[g.TekSloy] : nullptr;
  if (layer && g.WydBufer && g.WydBufer->Count() > 0) {
    // The count before the copy marks the first new element: 10 before and 12 after gives the
    // range 10 to 11 for drawing and undo.
    const int32_t first = layer->Count();
    {
      TGprGuard<bool> affin(g.IdetAffin, true);
      AffinWyd(p.P1, p.P3, true, 0, 1, true, layer);
    }
    if (layer->Count() > first) {
      for (int32_t i = first; i < layer->Count(); ++i)
        if (!g.NeRisovat) layer->Items(i)->Draw();
      if (TOtkat* undo = GetTekOtkat()) undo->Add(first, layer->Count() - 1, layer);
    }
  }
  ClearSelectionBuffer();
  command.CmdFinish = true;
}

} // namespace orv
