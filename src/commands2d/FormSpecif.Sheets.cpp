// The specification sheets: А4 vertical (210 x 297 mm), the table between
// x 20 and 205 from the inner frame's top (y 292) down to the title block
// (y 45 on the first sheet, form 2; y 20 on the following ones, form 2a).
// The rows are laid out before anything is drawn, so that the number of
// sheets written into "Листов" is the number of windows made, wrapped rows
// included.
#include <algorithm>
#include <numbers>

#include "base/Localization.h"
#include "commands2d/FormShtamp.h"
#include "commands2d/FormSpecif.h"
#include "commands2d/Shtamp.h"
#include "doc2d/Child2D.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/gprdat.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"
#include "view3d/ChildForm.h"
#include "view3d/MainFormIntf.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
// Shared by SpecText and Length, so that a text is measured at the slant it is drawn with.
constexpr int16_t SpecSlant = 75;
constexpr double RowStep = 8;
// Stands 1.5 above FirstRowLine, and texts and row lines both go down by RowStep, so each text
// keeps that distance to the line under it.
constexpr double FirstBaseline = 270.5;
constexpr double TableLeft = 20, TableRight = 205, TableTop = 292, HeaderBottom = 277, FirstRowLine = 269;
constexpr double QuantityCentre = 178, QuantityWidth = 10;
constexpr int32_t PlainLimit = 20;

// Looked up at each call, so whatever view and layer are current then receive the line or text;
// the caller selects them first.
TOblBufer* CurrentLayer() {
  TGprDat& g = Gpr();
  return g.TablSloev[g.TekSloy];
}

void SpecLine(int32_t kind, double x1, double y1, double x2, double y2) {
  NewLin(CurrentLayer(), Gpr().TablColor[1], kind, 0, 0, -1, LIN{x1, y1, x2, y2});
}

void SpecText(double x, double y, double angle, double height, double widthFactor, const std::string& s) {
  NewTextEl(CurrentLayer(), Gpr().TablColor[1], SpecSlant, angle, height, widthFactor, 1, 0, Pnt{x, y}, s);
}

// Measured at width factor 1; DrawSpecCell and DrawSpecCentred derive their squeeze from this
// length.
double Length(const std::string& s, double h) {
  return GetTextLength(SpecSlant, s, 1, h);
}

// The characters of a wrapping limit for a column: 20, or for the
// designation and name one more than the "o"s that fill the column.
int32_t CellLimit(int32_t col, double h) {
  if (col != scDesignation && col != scName) return PlainLimit;
  const double b = SpecColumnPlaces()[static_cast<size_t>(col)].Width;
  std::string o;
  // Adds one letter at a time until the string fills the column, so the limit falls as the text
  // height grows. If 30 letters reach the width, the limit is 31.
  for (int32_t n = 1; n <= 1000; ++n) {
    o += 'o';
    if (Length(o, h) >= b) return n + 1;
  }
  return 1001;
}

// The blank required before the word keeps "ОСТ" from matching the end of "ГОСТ". A part that is
// the word alone is refused: carrying it over would rebuild the same rest, and WrapSpecText would
// never end.
bool EndsWithWord(const std::u16string& part, const std::u16string& word) {
  return part.size() > word.size() && part.compare(part.size() - word.size(), word.size(), word) == 0 &&
         part[part.size() - word.size() - 1] == u' ';
}

// The entry cells (not fixed labels) of a list by name.
tGrafa* EntryCell(TListStamp& list, const std::string& name) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    tGrafa& c = list.Items(i)->Grafa;
    if (!c.fics && c.fics_txt == name) return &c;
  }
  return nullptr;
}

// The lines of a row: the most any of its cells needs.
int32_t RowLines(const std::vector<TSpecRow>& rows, int32_t j, double h) {
  static const TSpecRow Empty{};
  const TSpecRow& r = j >= 0 && j < static_cast<int32_t>(rows.size()) ? rows[static_cast<size_t>(j)] : Empty;
  size_t n = 1;
  for (int32_t c = 0; c < SpecColumns; ++c)
    n = std::max(n, SpecCellLines(c, r[static_cast<size_t>(c)], h).size());
  return static_cast<int32_t>(n);
}

// Puts the drawing state of the build back: the remembered document
// current again, the scratch document and the title-block texts gone.
class TSpecBuildScope {
public:
  // The current document is noted before the scratch one is made. It is not owned, so it has to
  // outlive the build.
  TSpecBuildScope() : FRemembered(Gpr().TekOkn) { FScratch = NewOknObl(); }
  ~TSpecBuildScope() {
    TGprDat& g = Gpr();
    TGprGuard<bool> quiet(g.NeRisovat, true);
    FScratch.reset();
    // Cleared before the list it points to is freed, so that SpecShtamp is not left dangling.
    SpecShtamp() = nullptr;
    FSpec.reset();
    g.TekStructur = nullptr;
    g.TekOkn = nullptr;
    if (FRemembered) FRemembered->Activate();
  }
  TSpecBuildScope(const TSpecBuildScope&) = delete;
  TSpecBuildScope& operator=(const TSpecBuildScope&) = delete;

  TOblOkn& Scratch() { return *FScratch; }
  // Copies the list into one the scope owns and publishes it through SpecShtamp until the
  // destructor runs.
  void KeepShtamp(const TListStamp& source) {
    FSpec = std::make_unique<TListStamp>(1);
    CopyListStamp(source, *FSpec);
    SpecShtamp() = FSpec.get();
  }

private:
  TOblOkn* FRemembered;
  std::unique_ptr<TOblOkn> FScratch;
  std::unique_ptr<TListStamp> FSpec;
};

} // namespace

// ---------------------------------------------------------------------------
// Layout

const std::array<TSpecColumnPlace, SpecColumns>& SpecColumnPlaces() {
  // Left plus width gives the next column's left (40 + 70 = 110), and DrawSpecSheet repeats these
  // edges for its vertical lines, so both change together. Texts start 1 after the left edge, but
  // the quantity's 178 is the centre of its column.
  static const std::array<TSpecColumnPlace, SpecColumns> p = {
      {{20, 6, 21}, {26, 6, 27}, {32, 8, 33}, {40, 70, 41}, {110, 63, 111}, {173, 10, 178}, {183, 22, 184}}};
  return p;
}

double SpecSheetBottom(int32_t sheet) {
  return sheet <= 1 ? 45 : 20;
}

// The limit counts UTF-16 units, not bytes. A first word longer than the limit is kept whole and
// the split moves to the blank after it; an empty text gives no lines. "Болт М8 ГОСТ 7798-70" at
// limit 15 splits at index 12, then "ГОСТ" is carried over: "Болт М8 " and "ГОСТ 7798-70".
std::vector<std::string> WrapSpecText(const std::string& text, int32_t limit) {
  static const std::u16string Words[] = {u"ГОСТ", u"ОСТ", u"ТУ"};
  std::vector<std::string> lines;
  std::u16string rest = Utf8ToUtf16(text);
  const size_t lim = static_cast<size_t>(std::max(limit, 1));
  while (!rest.empty()) {
    const size_t firstBlank = rest.find(u' ');
    if (firstBlank == std::u16string::npos || rest.size() <= lim) {
      lines.push_back(Utf16ToUtf8(rest));
      break;
    }
    // 0-based: the blank at or before the search position.
    const size_t b = std::max(lim - 1, firstBlank);
    const size_t i = rest.rfind(u' ', b);
    std::u16string part = rest.substr(0, i);
    std::u16string next = rest.substr(i + 1);
    for (const std::u16string& w : Words)
      if (EndsWithWord(part, w)) {
        next = part.substr(part.size() - w.size()) + u" " + next;
        part.resize(part.size() - w.size());
        break;
      }
    lines.push_back(Utf16ToUtf8(part));
    rest = std::move(next);
  }
  return lines;
}

std::vector<std::string> SpecCellLines(int32_t col, const std::string& text, double h) {
  std::string t = Trim(text);
  if (col == scQuantity) return {t};
  // WrapSpecText returns nothing for an empty text; the blank keeps an empty cell at one line.
  if (t.empty()) t = " ";
  return WrapSpecText(t, CellLimit(col, h));
}

// Steps through the rows as DrawSpecSheet does. Both loops must keep the same start, step and
// stopping test, or the planned count would differ from the sheets needed.
std::vector<int32_t> LayoutSpecSheets(const std::vector<TSpecRow>& rows, int32_t lastRow, double h) {
  std::vector<int32_t> sheets;
  int32_t j = 1;
  for (int32_t n = 1; j < lastRow + 1; ++n) {
    sheets.push_back(j);
    const double bottom = SpecSheetBottom(n);
    // On the first sheet y has to stay above 61, so the last row starts at 62.5 and 27 one-line
    // rows fit; 28 such rows give {1, 28}. The 16 held back leave that last row space for two more
    // lines, at 54.5 and 46.5.
    for (double y = FirstBaseline; y > bottom + 16; ++j)
      y = y - RowStep * (RowLines(rows, j, h) - 1) - RowStep;
  }
  return sheets;
}

// ---------------------------------------------------------------------------
// Drawing

void DrawSpecHeader() {
  SpecLine(1, TableLeft, HeaderBottom, TableRight, HeaderBottom);
  struct THead {
    const char* text;
    double x, y, angle, height, widthFactor;
  };
  static const THead heads[] = {
      {"Формат", 24.75, 278, 90, 3.5, 0.75}, {"Зона", 30.75, 278, 90, 3.5, 1},    {"Поз.", 37.75, 278, 90, 3.5, 1},
      {"Обозначение", 55, 282, 0, 5, 1},     {"Наименование", 119, 282, 0, 5, 1}, {"Кол.", 180.5, 278.5, 90, 5, 1},
      {"Приме-", 186, 286, 0, 3.5, 1},       {"чание", 186, 279, 0, 3.5, 1},
  };
  // The angles are listed in degrees and passed on in radians.
  for (const THead& t : heads)
    SpecText(t.x, t.y, t.angle * Pi / 180, t.height, t.widthFactor, TranslateStr(t.text));
}

void DrawSpecCell(int32_t col, const std::string& text, double& lastY, double b, double y, double x, double h) {
  const std::vector<std::string> lines = SpecCellLines(col, text, h);
  const double y0 = y;
  double firstK = 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    const double L = Length(lines[i], h);
    // A margin of 2 is counted in: a length of 70 in a width of 63 gives 63 / 72 = 0.875.
    const double k = L + 2 > b ? b / (L + 2) : 1;
    if (i == 0) firstK = k;
    SpecText(x, y, 0, h, k, lines[i]);
    y -= RowStep;
  }
  const std::string name = Trim(text);
  // Only section headers are underlined; firstK makes the line as long as the squeezed text. It
  // uses y0 because y has already moved down.
  if (col == scName && SectionOf(name) > 0)
    SpecLine(2, x, y0 - 0.5, x + GetTextLength(SpecSlant, name, firstK, h), y0 - 0.5);
  lastY = y0 - RowStep * (static_cast<double>(lines.size()) - 1);
}

void DrawSpecCentred(const std::string& text, double y, double h) {
  const std::string t = Trim(text);
  const double L = Length(t, h);
  // A length of 4 runs from 176 to 180; 8 is the longest text that keeps factor 1.
  const double k = L + 2 > QuantityWidth ? QuantityWidth / (L + 2) : 1;
  SpecText(QuantityCentre - L / 2, y, 0, h, k, t);
}

// ---------------------------------------------------------------------------
// The title block texts

TListStamp*& SpecShtamp() {
  static TListStamp* list = nullptr;
  return list;
}

std::string GetShtampCellText(const std::string& name) {
  if (!SpecShtamp()) return {};
  const tGrafa* c = EntryCell(*SpecShtamp(), name);
  if (!c) return {};
  std::string s = c->s[0];
  for (size_t i = 1; i < 3; ++i)
    if (!c->s[i].empty()) s += " " + c->s[i];
  return s;
}

void SetShtampCellLine(const std::string& name, const std::string& text) {
  if (!SpecShtamp()) return;
  if (tGrafa* c = EntryCell(*SpecShtamp(), name)) c->s[0] = text;
}

void CopyShtampCellTexts() {
  TOblOkn* okn = Gpr().TekOkn;
  auto* target = okn ? dynamic_cast<TListStamp*>(okn->ListStampOkn.get()) : nullptr;
  if (!SpecShtamp() || !target) return;
  // Source cells that share a name all write to the same target cell, so the last one stays. Names
  // the target lacks are skipped.
  for (int32_t i = 0; i < SpecShtamp()->Count(); ++i) {
    const tGrafa& c = SpecShtamp()->Items(i)->Grafa;
    if (c.fics) continue;
    if (tGrafa* t = EntryCell(*target, c.fics_txt)) t->s = c.s;
  }
}

// ---------------------------------------------------------------------------
// The build

void TFormSpecif::BuildSpecSheets(const std::string& baseName, std::vector<TSheetWindow>* list) {
  const int32_t last = LastFilledRow();
  const double h = TextHeight;
  TSpecBuildScope scope;
  if (!ShowFormShtamp()) return;
  auto* scratchList = dynamic_cast<TListStamp*>(scope.Scratch().ListStampOkn.get());
  if (!scratchList) return;
  scope.KeepShtamp(*scratchList);

  // Done only after the title-block dialog is accepted, so refusing it leaves the table as it was.
  // Trailing empty rows are dropped; with no filled row the plan is empty and no window is made.
  SetRowCount(last + 1);
  const std::vector<int32_t> plan = LayoutSpecSheets(Cells, last, h);
  const int32_t count = static_cast<int32_t>(plan.size());
  // DrawSpecSheet moves j on from sheet to sheet; of the plan only the size is used.
  int32_t j = 1;
  for (int32_t n = 1; n <= count; ++n) {
    std::string caption =
        GetShtampCellText(TranslateStr("Номер детали")) + " " + GetShtampCellText(TranslateStr("Наименование детали"));
    // Two empty texts joined give exactly one blank, and then the base name becomes the caption.
    if (caption == " ") caption = baseName;
    caption = Trim(caption);
    // Has to come before DrawSpecSheet, which copies these texts into the sheet's own list.
    if (n == 1) SetShtampCellLine(TranslateStr("Листов"), std::to_string(count));

    const TSheetWindow w = MakeSheetWindow(MainFormIntf());
    if (list) list->push_back(w);
    w.Window->SetCaption(caption);
    DrawSpecSheet(w.Core->OknObl(), n, j, h);
    w.Core->ShowAllForce();
  }
}

void TFormSpecif::DrawSpecSheet(TOblOkn* okn, int32_t n, int32_t& j, double h) {
  TGprDat& g = Gpr();
  TGprGuard<bool> quiet(g.NeRisovat, true);
  const auto& places = SpecColumnPlaces();
  {
    // Comes first because CopyShtampCellTexts writes to the current document's list.
    okn->Activate();

    auto* stamp = dynamic_cast<TListStamp*>(okn->ListStampOkn.get());
    const int32_t kind = n == 1 ? 3 : 4;
    if (stamp) {
      stamp->InitSt(kind);
      stamp->Nomf = 4;
      stamp->Kratf = 1;
      stamp->Orienf = 1;
      CopyShtampCellTexts();
    }
    okn->SetTekwid(0);
    if (TStamp* st = NewStamp(g.TekWid->Items(1), TStampFormat{4, 1, 1, false})) {
      st->nstamp = n == 1 ? 1 : 2;
      st->forma = 2;
      okn->EsRamka = true;
      if (stamp) BuildShtamp(*stamp, 210, 297);
    }
    okn->SetTekwid(1);

    const double bottom = SpecSheetBottom(n);
    DrawSpecHeader();
    for (double x : {26.0, 32.0, 40.0, 110.0, 173.0, 183.0})
      SpecLine(1, x, TableTop, x, bottom);
    // A line is drawn only while a full row fits under it: the last is at 53 on the first sheet
    // and at 29 on the others.
    for (double y = FirstRowLine; y - RowStep >= bottom; y -= RowStep)
      SpecLine(2, TableLeft, y, TableRight, y);
    static const TSpecRow Empty{};
    for (double y = FirstBaseline; y > bottom + 16; ++j) {
      const TSpecRow& r = j < RowCount() ? Cells[static_cast<size_t>(j)] : Empty;
      double lowest = y;
      for (int32_t c = 0; c < SpecColumns; ++c) {
        const std::string& text = r[static_cast<size_t>(c)];
        if (c == scQuantity) {
          DrawSpecCentred(text, y, h);
          continue;
        }
        double lastY = y;
        const TSpecColumnPlace& p = places[static_cast<size_t>(c)];
        DrawSpecCell(c, text, lastY, p.Width, y, p.TextX, h);
        lowest = std::min(lowest, lastY);
      }
      // The deepest cell decides: three lines from 270.5 end at 254.5, and the next row starts at
      // 246.5.
      y = lowest - RowStep;
    }
  }
}

} // namespace orv
