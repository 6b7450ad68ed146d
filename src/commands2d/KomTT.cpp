/*
 * Edits numbered notes as a list of UTF-8 lines and lays them out on the drawing sheet as one
 * structure. The form's constructor loads the notes already on the sheet, the editing methods keep
 * item numbers, caret and line count in step, and Place hands the lines to PlaceTechRequirements.
 * That function finds the frame, computes the layout, breaks the lines and checks that they fit
 * before it touches the drawing. Failure reasons travel back through Gpr().TekSoobsh. Sheet
 * lookups need view 0 to be current, which a scope object arranges and undoes.
 */
#include "commands2d/KomTT.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "commands2d/FormGetMaterial.h"
#include "commands2d/Hyphenation.h"
#include "doc2d/ListStamp.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.Helpers.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

constexpr const char* ItemIndent = "    ";
constexpr int16_t TTSlant = 75;

// A function-local static is built on first use, so SetTTDialog works even when called during
// static initialisation elsewhere.
TTTDialog& Dialog() {
  static TTTDialog dialog;
  return dialog;
}

TOvParamsText* TextSettings() {
  TOvParams* p = OvParams();
  return p ? &p->Text() : nullptr;
}

// Counts characters by skipping UTF-8 continuation bytes, because the caret is kept in characters:
// "1. Б" has 5 bytes but 4 columns.
int32_t Columns(const std::string& s) {
  int32_t n = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

// Only the four-blank indent is tested, not the digits, so any line indented that far takes part
// in the numbering.
bool Numbered(const std::string& line) {
  return line.compare(0, 4, ItemIndent) == 0;
}

// The line without its number prefix: everything up to the "." of its
// first ". " and then the leading blanks go.
std::string WithoutNumber(const std::string& line) {
  const size_t dot = line.find(". ");
  std::string rest = dot == std::string::npos ? line : line.substr(dot + 1);
  const size_t text = rest.find_first_not_of(' ');
  return text == std::string::npos ? std::string() : rest.substr(text);
}

// The number of a numbered line: the text before its first ". ", trimmed.
std::string NumberOf(const std::string& line) {
  const size_t dot = line.find(". ");
  std::string n = line.substr(0, dot);
  const size_t a = n.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : n.substr(a);
}

std::string Prefixed(int32_t n, const std::string& text) {
  return ItemIndent + std::to_string(n) + ". " + text;
}

// The sheet view current for the life of the scope, the previous view
// back afterwards.
class TSheetViewScope {
public:
  TSheetViewScope() : FOkn(Gpr().TekOkn) {
    // Without a document or views FOkn becomes null, which makes Valid() false and the destructor
    // idle.
    if (!FOkn || FOkn->Count() == 0) {
      FOkn = nullptr;
      return;
    }
    FOld = FOkn->Vtekwid;
    FOkn->SetTekwid(0);
  }
  ~TSheetViewScope() {
    // The old view is restored only if its index still exists.
    if (FOkn && FOld < FOkn->Count()) FOkn->SetTekwid(FOld);
  }
  TSheetViewScope(const TSheetViewScope&) = delete;
  TSheetViewScope& operator=(const TSheetViewScope&) = delete;
  bool Valid() const { return FOkn != nullptr; }

private:
  TOblOkn* FOkn = nullptr;
  uint16_t FOld = 1;
};

// Distance from P to the element's bounding box, 0 inside it. For a box from (0, 0) to (10, 5) and
// P at (13, 9), dx is 3 and dy is 4, giving 5. The corners are sorted first, so their order does
// not matter.
double Distance(TElement* e, const Pnt& P) {
  Pnt a, b;
  e->Gabarit(a, b);
  const double lx = std::min(a.xp, b.xp), hx = std::max(a.xp, b.xp);
  const double ly = std::min(a.yp, b.yp), hy = std::max(a.yp, b.yp);
  const double dx = P.xp < lx ? lx - P.xp : P.xp > hx ? P.xp - hx : 0;
  const double dy = P.yp < ly ? ly - P.yp : P.yp > hy ? P.yp - hy : 0;
  return std::hypot(dx, dy);
}

// The lines of a column at x from the top ytop down, from lines[first].
void PlaceTTColumn(TOblBufer* inner, const std::vector<std::string>& lines, size_t& next, int32_t N, double X,
                   double Ytop, double Ht, double Step) {
  TGprDat& g = Gpr();
  // Positions come in sheet millimetres and are divided by the view scale, with 0 taken as 1: at
  // scale 0.5, x 165 becomes 330.
  const double m = g.TekMstb != 0 ? g.TekMstb : 1;
  const TPColor& color = g.TablColor[Ht > 5 ? 1 : 2];
  const TOvParamsText* s = TextSettings();
  const int16_t slant = s ? s->NakSimStr : TTSlant;
  const double k = s ? s->Suzhenie : 1;
  // The first line sits one step below Ytop and the last one on the column's bottom: Ytop 120,
  // Step 10 and N 3 give y 110, 100 and 90.
  double y = Ytop - Step;
  for (int32_t i = 1; i <= N; ++i) {
    const std::string text = next < lines.size() ? lines[next] : std::string();
    // The caller's index moves on even for an empty line, which takes up its row without an
    // element; the second column continues from the same index.
    ++next;
    if (!text.empty()) NewTextEl(inner, color, slant, 0, Ht, k, 0, 0, Pnt{X / m, y / m}, text);
    y = Ytop - (i + 1) * Step;
  }
}

} // namespace

// For W 420, H 297, format 3, form 1 and text height 5, Step is 10, the first column holds
// trunc(177 / 10) = 17 lines at x 230, and the second 17 + 7 = 24 lines at x 45.
TTTLayout TechRequirementsLayout(double W, double H, int32_t Nomf, int32_t Kratf, int32_t NomerStamp, double Ht) {
  TTTLayout l;
  l.Step = 2 * Ht;
  const bool a4single = Nomf == 4 && Kratf == 1;
  l.Width = a4single ? 165 : 175;
  l.StampKind = NomerStamp == 1 || NomerStamp == 3 ? 1 : 2;
  auto fit = [&](double free) {
    const double n = std::trunc(free / l.Step);
    // A zero step gives infinity or NaN, which counts as no lines, as does a negative space. The
    // cap of 1e6 keeps the cast to int32_t in range.
    return n <= 0 || !std::isfinite(n) ? 0 : static_cast<int32_t>(std::min(n, 1e6));
  };
  l.Lines1 = fit(l.StampKind == 1 ? H - 120 : H - 50);
  l.Bottom1 = l.StampKind == 1 ? 90 : 40;
  l.Lines2 = Nomf < 4 ? l.Lines1 + (l.StampKind == 1 ? 7 : 1) : 0;
  l.Bottom2 = 20;
  l.X1 = a4single ? W - 15 - 165 : W - 185 - 5;
  l.X2 = W - 2 * 185 - 5;
  return l;
}

TOblBufer* SheetLayer1() {
  TOblOkn* okn = Gpr().TekOkn;
  if (!okn || okn->Count() == 0) return nullptr;
  TOblWid* sheet = okn->Items(0);
  return sheet && sheet->Count() > 1 ? sheet->Items(1) : nullptr;
}

int32_t NearestOfKind(TOblBufer* layer, uint8_t kind, const Pnt& P) {
  if (!layer) return -1;
  int32_t best = -1;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (int32_t i = 0; i < layer->Count(); ++i) {
    TElement* e = layer->Items(i);
    if (e->nom != kind) continue;
    const double d = Distance(e, P);
    // The strict comparison lets the earlier element win a tie.
    if (best < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

bool PlaceTechRequirements(const std::vector<std::string>& Lines, double Ht, bool ReplaceOld) {
  TGprDat& g = Gpr();
  // The scope lasts until the return, so both the searches and the placing below work on the sheet
  // view.
  TSheetViewScope view;
  TOblBufer* sheet = SheetLayer1();
  const Pnt at = CommandState2D().Point;
  const int32_t frameIndex = view.Valid() ? NearestOfKind(sheet, KindStamp, at) : -1;
  if (frameIndex < 0) {
    g.TekSoobsh = TranslateStr(TTNoFrameMessage);
    return false;
  }
  const auto* frame = static_cast<const TStamp*>(sheet->Items(frameIndex));
  const double W = frame->Width, H = frame->Height;
  // TekOkn is not null here, since a frame index is only found when the view scope is valid. The
  // document's stamp list takes precedence over the frame's own format; without a list the form is
  // 0, which leads to title-block kind 2.
  const auto* list = dynamic_cast<const TListStamp*>(g.TekOkn->ListStampOkn.get());
  const int32_t nomf = list ? list->Nomf : frame->nomf;
  const int32_t kratf = list ? list->Kratf : frame->kratf;
  const int32_t form = list ? list->NomerStamp : 0;
  // PlaceTTColumn reads both settings back when it creates the texts, so they are set beforehand.
  // They stay set after the call.
  if (TOvParamsText* s = TextSettings()) {
    s->Suzhenie = 1;
    s->NakSimStr = TTSlant;
  }
  const TTTLayout l = TechRequirementsLayout(W, H, nomf, kratf, form, Ht);
  std::vector<std::string> lines = Lines;
  BreakLines(lines, Ht, l.Width);
  if (lines.empty()) {
    g.TekSoobsh = TranslateStr(TTEmptyMessage);
    return false;
  }
  const int32_t count = static_cast<int32_t>(std::min<size_t>(lines.size(), std::numeric_limits<int32_t>::max()));
  // The first column fills up before the second gets anything. With room for 17 and 24 lines, 30
  // lines split into 17 and 13, while 50 are refused as a whole rather than cut off. This check
  // must stay ahead of the deletion below.
  const int32_t n1 = std::min(count, l.Lines1);
  const int32_t n2 = std::min(count - n1, l.Lines2);
  if (n1 + n2 < count) {
    g.TekSoobsh = TranslateStr(TTRemainderMessage);
    return false;
  }
  TOblBufer* layer = g.TekSloy <= 255 ? g.TablSloev[g.TekSloy] : nullptr;
  if (!layer) return false;
  TOtkat* undo = GetTekOtkat();
  if (undo) ++undo->CountOtkat;
  // The old structure is searched for in layer 1, while the new one goes into the current layer;
  // the two may differ.
  const int32_t old = ReplaceOld ? NearestOfKind(sheet, KindTextrb, at) : -1;
  if (old >= 0) {
    if (undo) undo->Open();
    std::unique_ptr<TElement> detached = sheet->Delete(old); // the undo record keeps it
    if (undo) {
      undo->AddCount();
      undo->es = false;
    }
  }
  TGprGuard<TOblBufer*> structur(g.TekStructur);
  TTextrb* tt = NewTextrb(layer);
  if (!tt) return false;
  size_t next = 0;
  // The top is reckoned up from the bottom edge, so a short text rests just above the title block
  // instead of hanging from the top of the sheet.
  if (n1 > 0) PlaceTTColumn(tt->Structur.get(), lines, next, n1, l.X1, l.Bottom1 + n1 * l.Step, Ht, l.Step);
  if (n2 > 0) PlaceTTColumn(tt->Structur.get(), lines, next, n2, l.X2, l.Bottom2 + n2 * l.Step, Ht, l.Step);
  // Read after both the deletion and the creation, so it is right even when the old structure was
  // in this layer: 12 elements become 11, then 12, and the index is 11.
  const int32_t index = layer->Count() - 1;
  if (undo) {
    undo->Add(index, index, layer);
    undo->AddCount();
  }
  return true;
}

// ---- the editor ----

const std::vector<std::string>& TFormTT::HeightItems() {
  static const std::vector<std::string> items{"5.0", "3.5", "7.0", "10.0"};
  return items;
}

const std::vector<std::string>& TFormTT::TemplateItems() {
  static const std::vector<std::string> items{"Материалы",       "Размеры",      "Поверхность", "Расположение",
                                              "Настройка",       "Качество",     "Испытания",   "Маркировка",
                                              "Транспортировка", "Эксплуатация", "Документы"};
  return items;
}

TFormTT::TFormTT() {
  TGprDat& g = Gpr();
  if (TOblOkn* okn = g.TekOkn) {
    const TCountElems counts = okn->CountElems();
    PlaceEnabled = CountElemsTip(counts, TKindSet{KindStamp}) > 0;
  }
  if (TcmCommand* c = CommandState2D().Current.get()) HelpContext = c->GetHelpContext();
  {
    TSheetViewScope view;
    TOblBufer* sheet = view.Valid() ? SheetLayer1() : nullptr;
    const int32_t found = NearestOfKind(sheet, KindTextrb, CommandState2D().Point);
    // Place later passes this flag as ReplaceOld, so notes loaded here are replaced rather than
    // doubled.
    es_TT = found >= 0;
    if (es_TT) {
      TOblBufer* inner = sheet->Items(found)->InnerLayer();
      // Elements other than texts are skipped. Rows left blank when placing have no element, so
      // they do not come back as lines.
      for (int32_t i = 0; inner && i < inner->Count(); ++i)
        if (auto* t = dynamic_cast<TText*>(inner->Items(i))) Memo.push_back(t->Tte.txt);
    }
  }
  if (Memo.empty()) {
    Memo = {NewItem};
    // The caret goes behind the 7 characters of the new item's prefix, which the header shows as
    // column 8.
    CaretColumn = Columns(NewItem);
  }
  CountStrMemo = static_cast<int32_t>(Memo.size());
  Header = "1:8";
}

void TFormTT::UpdateHeader() {
  Header = std::to_string(CaretLine + 1) + ":" + std::to_string(CaretColumn + 1);
}

void TFormTT::RenumberFrom(size_t line, int32_t next) {
  for (size_t i = line; i < Memo.size(); ++i) {
    if (!Numbered(Memo[i])) continue;
    // Lines whose number is already right are left untouched, spacing included. Items 1, 2, 4
    // counted from 1 become 1, 2, 3; continuation lines are passed over without using up a number.
    if (NumberOf(Memo[i]) != std::to_string(next)) Memo[i] = Prefixed(next, WithoutNumber(Memo[i]));
    ++next;
  }
}

void TFormTT::MemoChange() {
  // Renumbering runs only when lines have gone since the last count, so every method that changes
  // Memo must also update CountStrMemo, or the next comparison is made against a stale count.
  if (static_cast<int32_t>(Memo.size()) < CountStrMemo) RenumberFrom(0, 1);
  CountStrMemo = static_cast<int32_t>(Memo.size());
}

void TFormTT::InsertItemNumber() {
  if (CaretLine < 0 || CaretLine >= static_cast<int32_t>(Memo.size())) return;
  const size_t at = static_cast<size_t>(CaretLine);
  if (Numbered(Memo[at])) return;
  int32_t above = 0;
  for (size_t i = 0; i < at; ++i)
    if (Numbered(Memo[i])) ++above;
  const std::string prefix = Prefixed(above + 1, "");
  Memo[at] = prefix + Memo[at];
  CaretColumn += Columns(prefix);
  // With two items above, this line becomes item 3 and the next numbered line becomes 4. The caret
  // has moved by the prefix length, so it stays at the same character.
  RenumberFrom(at + 1, above + 2);
  CountStrMemo = static_cast<int32_t>(Memo.size());
}

void TFormTT::DeleteItemNumber() {
  if (CaretLine < 0 || CaretLine >= static_cast<int32_t>(Memo.size())) return;
  const size_t at = static_cast<size_t>(CaretLine);
  if (!Numbered(Memo[at])) return;
  const int32_t before = Columns(Memo[at]);
  Memo[at] = WithoutNumber(Memo[at]);
  // The caret moves left by the characters removed, but not past the line start: "    2. Text"
  // shrinks from 11 columns to 4, so a caret at 9 goes to 2 and one at 3 goes to 0.
  CaretColumn = std::max(0, CaretColumn - (before - Columns(Memo[at])));
  int32_t above = 0;
  for (size_t i = 0; i < at; ++i)
    if (Numbered(Memo[i])) ++above;
  RenumberFrom(at + 1, above + 1);
  CountStrMemo = static_cast<int32_t>(Memo.size());
}

void TFormTT::NewDocument() {
  Memo = {NewItem};
  CaretLine = 0;
  CaretColumn = Columns(NewItem);
  CountStrMemo = 1;
}

void TFormTT::OpenFile(const std::string& fileName) {
  // Read into a local first, so an exception while reading leaves Memo and the caret as they were.
  std::vector<std::string> lines = ParseEntryList(ReadFileBytes(fileName)).Lines;
  Memo = std::move(lines);
  CaretLine = 0;
  CaretColumn = 0;
  CountStrMemo = static_cast<int32_t>(Memo.size());
}

void TFormTT::OpenFileClick() {
  if (!OpenDialog) return;
  std::string name;
  if (!OpenDialog(TranslateStr(OpenTitle), TranslateStr(OpenFilter), EntryListFolder(), name)) return;
  if (FileExists(name)) OpenFile(name);
}

void TFormTT::SaveFile(const std::string& fileName) const {
  const std::vector<uint8_t> bytes = EntryListBytes({TEntryListEncoding::Ansi, Memo});
  WriteFileAtomically(fileName, bytes.data(), bytes.size());
}

void TFormTT::SaveFileClick() {
  if (MemoEmpty()) return;
  std::string name;
  if (TFileDialogTable::ExecuteSaveDialog(SaveFileKind, name)) SaveFile(name);
}

// Works on characters whose DOS codes were read as Windows-1251. It is meant to run once on such
// text: on letters that already read correctly it would turn "а" into "р".
void TFormTT::FormatDos() {
  for (std::string& line : Memo) {
    std::string out;
    size_t i = 0;
    while (i < line.size()) {
      size_t len = 1;
      const unsigned char lead = static_cast<unsigned char>(line[i]);
      if (lead >= 0xF0)
        len = 4;
      else if (lead >= 0xE0)
        len = 3;
      else if (lead >= 0xC0)
        len = 2;
      // A sequence cut short at the end of the line is taken as far as it goes, so the index
      // cannot pass the end.
      len = std::min(len, line.size() - i);
      const std::string ch = line.substr(i, len);
      i += len;
      if (len == 1) {
        out += ch;
        continue;
      }
      // The character's Windows-1251 code, when it has one.
      const std::string ansi = Utf8ToAnsi(ch);
      // A character that does not survive the round trip has no exact Windows-1251 code and is
      // copied unchanged.
      if (ansi.size() != 1 || AnsiToUtf8(ansi) != ch) {
        out += ch;
        continue;
      }
      unsigned char code = static_cast<unsigned char>(ansi[0]);
      // DOS keeps "А" to "п" at 0x80 to 0xAF and "р" to "я" at 0xE0 to 0xEF, Windows-1251 at 0xC0
      // to 0xEF and 0xF0 to 0xFF. So 0x80 becomes 0xC0, "А", and 0xE0 becomes 0xF0, "р".
      if (code >= 0x80 && code <= 0xAF)
        code = static_cast<unsigned char>(code + 0x40);
      else if (code >= 0xE0 && code <= 0xEF)
        code = static_cast<unsigned char>(code + 0x10);
      const std::string back = AnsiToUtf8(std::string(1, static_cast<char>(code)));
      out += back.empty() ? ch : back;
    }
    line = std::move(out);
  }
}

char32_t TFormTT::HeightKeyPress(char32_t key) {
  if (key == 13) {
    double x = 0;
    // Hstxt changes only when the text parses within the limits; Enter itself is swallowed either
    // way.
    if (StrToChislo(ComboBoxHtxt, x, HeightMin, HeightMax)) Hstxt = x;
    return 0;
  }
  return FiltrKlaw(key, false, true);
}

bool TFormTT::MemoEnter() {
  double x = 0;
  return StrToChislo(ComboBoxHtxt, x, HeightMin, HeightMax);
}

// Only lines of zero length count as empty, so a new document holding just its first number is not
// empty.
bool TFormTT::MemoEmpty() const {
  for (const std::string& l : Memo)
    if (!l.empty()) return false;
  return true;
}

bool TFormTT::Place() {
  if (MemoEmpty()) return false;
  double h = 0;
  // The limits are narrower here than in the height box: 1.5 passes there, but is placed at the
  // default height of 5.
  Hstxt = StrToChislo(ComboBoxHtxt, h, PlaceHeightMin, PlaceHeightMax) ? h : DefaultHeight;
  TGprDat& g = Gpr();
  // Any text found here after the call is taken as a failure, so an older message has to be
  // cleared first.
  g.TekSoobsh.clear();
  PlaceTechRequirements(Memo, Hstxt, es_TT);
  if (!g.TekSoobsh.empty()) TDialogs2D::MsgDlg(TranslateStr(TTNotPlacedMessage));
  // The window closes even when the notes did not fit and the message was shown; only an empty
  // memo keeps it open.
  return true;
}

void SetTTDialog(TTTDialog dialog) {
  Dialog() = std::move(dialog);
}

bool ShowTTDialog() {
  // Calling an empty std::function would throw, so a missing dialog is ruled out first. The form
  // is built anew for each showing and thus reads the current sheet.
  if (!Dialog()) return false;
  TFormTT form;
  return Dialog()(form);
}

} // namespace orv
