/*
 * Draws specification tables, lays them out on sheets and prints the sheets. TSheetList creates
 * sheets and a sheet creates its tables, passing on its column format and block setting.
 * MakeDrawing has each table draw itself into its own buffer, then shifts the result and copies it
 * to the sheet's layer. Drawing reads the scale and text height from the global Gpr() state, so
 * the scale must be set before a table draws. Print draws the sheet, writes it to a file and hands
 * that file to an external program.
 */
#include "drawings/Drawings.Specifications.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.Paths.h"
#include "base/OrvParams.h"
#include "doc2d/RWFiles.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "drawgen/Drawings.MainForm.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "view3d/MainFormIntf.h"

namespace orv {

const char* const PrintProgramName = "druvok8";

namespace {

// Passed both when text is drawn and when its length is measured; the two must agree or the
// underlines and centred captions in Draw would not fit the text.
constexpr int16_t Upright = 90;
constexpr int32_t SaveSheetDialogKind = 64;
const char* const PrintFileBase = "SpecificSheet";
// WritePrintFile passes this length to mkstemps, so it must stay the very end of the file name.
const char* const PrintFileExt = ".ldw";

// The table text size of the active settings; the current text height
// when there is none.
double TableTextSize() {
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  const double t = set ? set->Drawing().AdvParams().TableOperTextSize : 0;
  // A size of zero or less in an active set falls back as well, so Draw gets no zero height from
  // the settings.
  return t > 0 ? t : Gpr().ParRazRis.VysTxt;
}

// On an empty layer it returns false and leaves lo and hi untouched; callers must not read them
// then.
bool Bounds(const TOblBufer& layer, Pnt& lo, Pnt& hi) {
  if (layer.Count() == 0) return false;
  layer.Gabarit(lo, hi);
  return true;
}

bool HasElements(TOblOkn& doc) {
  const TCountElems counts = doc.CountElems();
  for (int32_t k = 1; k <= 40; ++k)
    if (counts[k] > 0) return true;
  return false;
}

} // namespace

// ---------------------------------------------------------------------------
// TSpecificTable

TSpecificTable::TSpecificTable(int32_t cols, int32_t rows) : TStringTableMerged(cols, rows) {}

TSpecificTable::~TSpecificTable() = default;

void TSpecificTable::Assign(const TCustomItemDrawer& source) {
  const auto* src = dynamic_cast<const TSpecificTable*>(&source);
  // A source of another class, or the table itself, is ignored without an error.
  if (!src || src == this) return;
  TypeSpecificTable = src->TypeSpecificTable;
  Name = src->Name;
  FCaption = src->FCaption;
  FHeader = src->FHeader;
  FFooter = src->FFooter;
  // The size is set before the cells are copied, because the loop writes straight into FData by
  // index.
  TStringTable::SetRowCount(src->RowCount());
  TStringTable::SetColCount(src->ColCount());
  for (int32_t r = 0; r < src->RowCount(); ++r)
    for (int32_t c = 0; c < src->ColCount(); ++c)
      FData[size_t(r)][size_t(c)] = src->FData[size_t(r)][size_t(c)];
  for (int32_t i = 0; i < src->MergedCells().Count(); ++i)
    MergedCells().Add(*src->MergedCells().Items(i));
}

// Returns the full length in bytes without the terminator, even when the text was cut or no buffer
// was given. A caller can ask for the length first and then pass a buffer of one byte more.
int32_t TSpecificTable::GetCells(int32_t col, int32_t row, char* buffer, int32_t bufferSize) {
  const std::string& text = Cells(col, row);
  if (buffer && bufferSize > 0) {
    // One byte is kept for the terminator. With a buffer of 4 and two Cyrillic letters (4 bytes),
    // n starts at 3, steps back to 2, and one whole letter is copied.
    size_t n = std::min(text.size(), size_t(bufferSize) - 1);
    // Never half a character.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
      --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  return static_cast<int32_t>(text.size());
}

// A null value empties the cell.
void TSpecificTable::SetCells(int32_t col, int32_t row, const char* value) {
  TStringTable::SetCells(col, row, value ? std::string(value) : std::string());
}

void TSpecificTable::Draw() {
  TGprDat& g = Gpr();
  // The guards put the global text height and current structure back on every way out, so one
  // table's settings do not reach the next.
  TGprGuard<double> height(g.ParRazRis.VysTxt);
  TGprGuard<TOblBufer*> structur(g.TekStructur);
  const double T = TableTextSize();
  const double s = g.TekMstb;
  // Row height in drawing units, twice the text size: T = 2.5 at scale 0.05 gives 100. Sizes
  // divided by s below are scaled the same way.
  const double r = 2 * T / s;
  const TPColor color = g.TablColor[2];

  bool switched = false;
  if (TablesInBlocks) {
    // If no block is made, the table is drawn into the ordinary buffer and nothing is reverted.
    if (TBlock* block = NewBlock(DrBufer(), TranslateStr("Таблица"), false)) {
      SetDrBufer(block->InnerLayer());
      switched = true;
    }
  }
  // Returns to the former buffer even when drawing throws. Declared after the guards, it runs
  // before they restore their values.
  struct TRevert {
    TCustomItemDrawer& Drawer;
    bool On;
    ~TRevert() {
      if (On) Drawer.RevertBufer();
    }
  } revert{*this, switched};

  g.ParRazRis.VysTxt = T;
  SetDefaultCellSize(r);
  TStringTableMerged::Draw();

  TOblBufer* target = DrBufer();
  Pnt lo{}, hi{};
  // With nothing drawn, header and footer are placed around the origin.
  if (!Bounds(*target, lo, hi)) lo = hi = Pnt{};
  double left = lo.xp, right = hi.xp, bottom = lo.yp, top = hi.yp;

  // Lines are stacked upwards from the table, so the loop runs backwards to leave the first header
  // line on top.
  for (size_t i = FHeader.size(); i-- > 0;) {
    const std::string& line = FHeader[i];
    const size_t eq = line.find('=');
    const std::string name = eq == std::string::npos ? line : line.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    top += r;
    NewTextEl(target, color, Upright, 0, T, 1, 0, 0, Pnt{left, top}, name + " " + value);
    // The underline starts where the name ends and runs to the table's right edge, under the value
    // only.
    const double nameLength = GetTextLength(Upright, name, 1, T);
    NewLin(target, color, 2, 0, 0, -1, LIN{left + nameLength, top - 2 / s, right, top - 2 / s});
  }

  top += r + 2 / s;
  const double width = right - left;
  const double centre = (left + right) / 2;
  for (size_t i = FCaption.size(); i-- > 0;) {
    const std::string& line = FCaption[i];
    const double L = GetTextLength(Upright, line, 1, 2 * T);
    // A caption wider than the table is narrowed to fit: width 100 and length 125 give f = 0.8,
    // and the text starts at centre - 50, the left edge. The L <= 0 test avoids dividing by zero.
    const double f = width >= L || L <= 0 ? 1 : width / L;
    NewTextEl(target, color, Upright, 0, 2 * T, f, 0, 0, Pnt{centre - f * L / 2, top}, line);
    top += 2 * r;
  }

  for (const std::string& line : FFooter) {
    // Moved down before drawing, so the first footer line is nearest the table and the order is
    // kept.
    bottom -= r;
    NewTextEl(target, color, Upright, 0, T, 1, 0, 0, Pnt{left, bottom}, line);
  }
}

// ---------------------------------------------------------------------------
// TSpecificSheet

TSpecificSheet::TSpecificSheet(TDrawingObj* drawingObj) : TCustomDrawing(drawingObj) {}

TSpecificSheet::~TSpecificSheet() {
  FItems.clear();
}

// The sheet's list holds the table; the raw pointer returned is for immediate use. Later changes
// to the two sheet settings reach it through their setters.
TSpecificTable* TSpecificSheet::AddTable() {
  auto* table = new TSpecificTable(0, 0);
  TIntf<ISpecificTable> held(table);
  table->AddRef();
  table->SetColumnAdapter(FColumnAdapter);
  table->TablesInBlocks = FTablesInBlocks;
  FItems.push_back(held);
  return table;
}

void TSpecificSheet::NewTable(ISpecificTable** table) {
  TSpecificTable* t = AddTable();
  // This reference goes with the pointer handed out through the parameter.
  t->AddRef();
  *table = t;
}

TIntf<ISpecificTable> TSpecificSheet::GetItem(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(FItems.size())) throw ERangeError();
  TIntf<ISpecificTable> result = Supports<ISpecificTable>(FItems[size_t(index)].Get());
  // An entry of any other class raises an exception with an empty message, so Table, which repeats
  // this cast, does not return null.
  if (!result || !dynamic_cast<TSpecificTable*>(result.Get())) throw Exception("");
  return result;
}

TSpecificTable* TSpecificSheet::Table(int32_t index) const {
  return dynamic_cast<TSpecificTable*>(GetItem(index).Get());
}

void TSpecificSheet::DeleteTable(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(FItems.size())) throw ERangeError();
  // Tables after the deleted one move down by one index.
  FItems.erase(FItems.begin() + index);
}

void TSpecificSheet::SetColumnAdapter(TOutInfoFormat* value) {
  // Kept for tables added later, while the loop updates those already there. SetTablesInBlocks
  // works the same way.
  FColumnAdapter = value;
  for (const auto& item : FItems)
    if (auto* t = dynamic_cast<TSpecificTable*>(item.Get())) t->SetColumnAdapter(value);
}

void TSpecificSheet::SetTablesInBlocks(bool value) {
  FTablesInBlocks = value;
  for (const auto& item : FItems)
    if (auto* t = dynamic_cast<TSpecificTable*>(item.Get())) t->TablesInBlocks = value;
}

void TSpecificSheet::MakeDrawing() {
  TOblBufer* layer = FOblOkn->TekBufer();
  if (!layer) return;
  layer->AllClear();
  FOblOkn->SetNewMstb(Scalling);
  // Must precede the loop: Draw divides by this scale to get its row height.
  Gpr().TekMstb = Scalling;

  Pnt p{};
  for (const auto& item : FItems) {
    auto* table = dynamic_cast<TSpecificTable*>(item.Get());
    if (!table) continue;
    // Clears what an earlier run drew, which would otherwise be drawn over and counted in the
    // bounds.
    table->DrBufer()->AllClear();
    table->Draw();
    Pnt lo, hi;
    // A table that drew nothing takes no room on the sheet.
    if (!Bounds(*table->DrBufer(), lo, hi)) continue;
    const double width = hi.xp - lo.xp, height = hi.yp - lo.yp;
    // Tops are aligned at p.yp in a row, left edges at p.xp in a column. With an offset of 10 and
    // a first table 100 wide, it starts at x = 10, p.xp becomes 110 and the next starts at 120.
    if (HorizOrientation) {
      table->DrBufer()->MoveElements(Pnt{p.xp + TablesOffset - lo.xp, p.yp - hi.yp}, false);
      p.xp += width + TablesOffset;
    } else {
      table->DrBufer()->MoveElements(Pnt{p.xp - lo.xp, p.yp - TablesOffset - hi.yp}, false);
      p.yp -= height + TablesOffset;
    }
    layer->CopyObl(*table->DrBufer());
  }
  Pnt lo, hi;
  // Brings the lower left corner of the whole sheet to the origin, which also removes the offset
  // before the first table.
  if (Bounds(*layer, lo, hi)) layer->MoveElements(Pnt{-lo.xp, -lo.yp}, false);
}

void TSpecificSheet::SaveToLibrary(ILibrary& library, const std::string& name) {
  // A drawing without elements is skipped silently, here and in CreateWindow.
  if (!HasElements(*FOblOkn)) return;
  TCustomDrawing::SaveToLibrary(library, name);
}

void TSpecificSheet::CreateWindow(const std::string& name) {
  if (!HasElements(*FOblOkn)) return;
  TCustomDrawing::CreateWindow(name);
}

void TSpecificSheet::DrawSheet() {
  DrawAction();
  CreateWindow(Caption);
}

// Returns the path of the file written, or an empty string when the user cancels the fallback
// dialog. Only EFCreateError leads to that dialog; other exceptions pass to the caller.
std::string TSpecificSheet::WritePrintFile() {
  try {
    TOvParams* params = OvParams();
    const std::string folder = params ? params->Paths().WinTempDir() : std::string();
    if (folder.empty()) throw EFCreateError(TranslateStr("Временная папка не найдена."));
    TMemoryStream stream;
    {
      // Makes this sheet's document the current one while it is written, then restores the former.
      TGprGuard<TOblOkn*> current(Gpr().TekOkn, FOblOkn.get());
      TRWFiles::WriteOblToStream(FOblOkn.get(), stream, true);
    }
    // A name of our own, made exclusively: nobody can have planted a link
    // under it, and two prints never share a file the print program reads.
    std::string path = IncludeTrailingPathDelimiter(folder) + PrintFileBase + "XXXXXX" + PrintFileExt;
    // mkstemps replaces the six X in `path` itself, so from here on it holds the real name.
    const int fd = mkstemps(path.data(), static_cast<int>(std::strlen(PrintFileExt)));
    if (fd < 0) throw EFCreateError(std::strerror(errno));
    const std::vector<uint8_t> bytes = stream.Bytes();
    size_t done = 0;
    // write may take only part of the data, so the loop goes on from `done`. A call interrupted by
    // a signal is repeated; a result of 0 is reported as a full disk instead of looping forever.
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // The reason is taken before close and unlink, since both can change errno.
        const std::string reason = std::strerror(n < 0 ? errno : ENOSPC);
        ::close(fd);
        ::unlink(path.c_str());
        throw EFCreateError(reason);
      }
      done += size_t(n);
    }
    // A write error may show up only at close, so a failure here also removes the file.
    if (::close(fd) != 0) {
      const std::string reason = std::strerror(errno);
      ::unlink(path.c_str());
      throw EFCreateError(reason);
    }
    return path;
  } catch (const EFCreateError& e) {
    TDialogs::ErrBox(TranslateFmt("Ошибка создания временного файла: %s.", {std::string(e.what())}) + "\n\r" +
                     TranslateStr("Сохраните файл в другую папку"));
    std::string name = std::string(PrintFileBase) + PrintFileExt;
    // `name` goes in as the proposed file name and comes back as the user's choice.
    if (!TFileDialogTable::ExecuteSaveDialog(SaveSheetDialogKind, name, 1) || name.empty()) return {};
    SaveToFile(name);
    return name;
  }
}

void TSpecificSheet::Print() {
  DrawAction();
  const std::string file = WritePrintFile();
  std::error_code ec;
  // The error_code form keeps exists from throwing; any failure counts as no file and nothing is
  // started.
  if (file.empty() || !std::filesystem::exists(file, ec)) return;
  if (IMainFormDrawings* host = DrawingsHost(MainFormIntf()))
    host->RunProgram(TOvFolders::ProgramFolder() + PrintProgramName, file, 0);
}

// ---------------------------------------------------------------------------
// TSheetList

TSpecificSheet* TSheetList::AddSheet(const std::string& caption, bool createWnd) {
  auto* sheet = new TSpecificSheet(DrawingObj);
  sheet->AddRef();
  TIntf<ISpecificSheet> held(sheet);
  sheet->Caption = caption;
  sheet->CreateWnd = createWnd;
  // Set before the sheet is handed out, so tables added to it take the list's block setting.
  sheet->SetTablesInBlocks(FTablesInBlocks);
  FItems.push_back(held);
  return sheet;
}

void TSheetList::NewSheet(const char* caption, ISpecificSheet** sheet) {
  // A null caption becomes an empty one, and sheets made this way have CreateWnd set.
  TSpecificSheet* s = AddSheet(caption ? caption : "", true);
  s->AddRef();
  *sheet = s;
}

TIntf<ISpecificSheet> TSheetList::GetItem(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(FItems.size())) throw ERangeError();
  TIntf<ISpecificSheet> result = Supports<ISpecificSheet>(FItems[size_t(index)].Get());
  if (!result || !dynamic_cast<TSpecificSheet*>(result.Get())) throw Exception("");
  return result;
}

// ---------------------------------------------------------------------------
// TOutInfoFormatTablesOper

void TOutInfoFormatTablesOper::Init() {
  TOutInfoFormat::Init();
  TCreateDrawingsParams* params = DrawingsParams();
  // Each explicit width goes through GetAutoWidth of the drawing settings, so these must exist
  // when Init runs.
  auto width = [params](double mm) { return params->GetAutoWidth(mm); };
  // No width is given here, so the defaults of AddColumn apply.
  AddColumn("№", ctNumber);
  AddColumn("Наименование операции", ctNumber, true, width(77.5));
  AddColumn("Ед. изм.", ctNumber, true, width(13));
  AddColumn("Объем", ctNumber, true, width(17));
  AddColumn("Трудоемкость", ctNumber, true, width(24));
  AddColumn("Фамилия", ctNumber, true, width(21));
  AddColumn("Подпись", ctNumber, true, width(17));
}

} // namespace orv
