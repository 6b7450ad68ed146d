/*
 * Edits the wording and attributes of the text lines in SpisNajd through a plain model that a
 * registered hook displays. ShowTextEditDialog builds the form from the list, hands it to the hook
 * and calls WriteBack if the hook returns true. Each attribute lives as an edit string, a parsed
 * value and an Es_ flag; TakeField turns the first into the other two. WriteBack reads the values
 * and flags, not the strings (the line step excepted), so the hook has to pass FormCloseQuery
 * before it reports OK, or typed text not yet taken is lost.
 */
#include "commands2d/TextEditDialog.h"

#include <cmath>
#include <numbers>

#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "doc2d/Commands2D.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.Helpers.h"
#include "draw2d/gprdat.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

// The one hook of the program, created on first use, so it can be set before the other statics of
// this file would be ready.
TTextEditDialog& Dialog() {
  static TTextEditDialog dialog;
  return dialog;
}

TOblPrimitiv* List() {
  return Gpr().SpisNajd;
}

// The byte offset of character column col in s (the end when beyond).
size_t ByteOfColumn(const std::string& s, int32_t col) {
  // Steps over one lead byte and then its continuation bytes (10xxxxxx), so the result does not
  // split a UTF-8 character. In "Шаг", with two bytes a letter, column 2 gives byte 4.
  size_t i = 0;
  for (int32_t c = 0; c < col && i < s.size(); ++c) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
      ++i;
  }
  return i;
}

int32_t Columns(const std::string& s) {
  int32_t n = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

TOvParamsText* TextSettings() {
  TOvParams* p = OvParams();
  return p ? &p->Text() : nullptr;
}

constexpr double DegPerRad = 180.0 / std::numbers::pi;

} // namespace

const std::array<int32_t, TFormTextEdit::PaletteCount>& TFormTextEdit::PaletteCodes() {
  static const std::array<int32_t, PaletteCount> codes = [] {
    std::array<int32_t, PaletteCount> c{};
    for (int32_t i = 0; i <= 45; ++i)
      c[static_cast<size_t>(i)] = i;
    c[46] = 49;
    c[47] = 51;
    c[48] = 52;
    return c;
  }();
  return codes;
}

std::string TFormTextEdit::PaletteName(int32_t index) {
  if (index == 0) return "s00";
  if (index == 46) return "S46";
  if (index == 47) return "S47";
  if (index == 48) return "S52";
  std::string n = std::to_string(index);
  return "S" + (n.size() < 2 ? "0" + n : n);
}

std::string TFormTextEdit::PaletteText(int32_t code) {
  std::string n = std::to_string(code);
  if (n.size() < 2) n = "0" + n;
  return "\\" + n;
}

TFormTextEdit::TFormTextEdit() {
  TOblPrimitiv* list = List();
  const int32_t n = list ? list->Count() : 0;
  for (int32_t i = 0; i < n; ++i) {
    // The first line sets the common alignment and a later line that differs turns it to -1, which
    // leaves no button pressed.
    const StrTxtNew& t = list->Items(i)->P.tt;
    Memo.push_back(t.txt);
    if (i == 0)
      FNaprstr = t.gde_tp;
    else if (t.gde_tp != FNaprstr)
      FNaprstr = -1;
  }
  Es_Naprstr = FNaprstr != -1;
  if (Es_Naprstr) IndexNapr = FNaprstr;
  if (n > 0) {
    const StrTxtNew& first = list->Items(0)->P.tt;
    // Each line is compared exactly with the first. A flag that survives fills its field and later
    // tells WriteBack to write that value to every line; hsim values 3, 3, 5 leave Es_Hsim false
    // and the field empty.
    bool hsim = true, naksim = true, sug = true, nakstr = true;
    for (int32_t i = 1; i < n; ++i) {
      const StrTxtNew& t = list->Items(i)->P.tt;
      hsim = hsim && t.hsim == first.hsim;
      naksim = naksim && t.naksim == first.naksim;
      sug = sug && t.sug == first.sug;
      nakstr = nakstr && t.nakstr == first.nakstr;
    }
    if ((Es_Hsim = hsim)) {
      FHsim = first.hsim;
      EditHsim = ChisloToStr(FHsim);
    }
    if ((Es_NakSim = naksim)) {
      FNakSim = first.naksim;
      EditNakSim = ChisloToStr(FNakSim);
    }
    if ((Es_Sug = sug)) {
      FSug = first.sug;
      EditSug = ChisloToStr(FSug);
    }
    if ((Es_NakStr = nakstr)) {
      FNakStr = first.nakstr;
      EditNakStr = ChisloToStr(FNakStr * DegPerRad);
    }
    CountStr = list->Items(0)->P.ins != 0;
  }
  if (const TOvParamsText* s = TextSettings()) StepStr = ChisloToStr(s->Step);
  CaretLine = 0;
  CaretColumn = Memo.empty() ? 0 : Columns(Memo[0]);
  if (TcmCommand* c = CommandState2D().Current.get()) HelpContext = c->GetHelpContext();
}

std::string& TFormTextEdit::FieldText(TField f) {
  switch (f) {
  case fHsim: return EditHsim;
  case fNakSim: return EditNakSim;
  case fSug: return EditSug;
  case fNakStr: return EditNakStr;
  case fStep: break;
  }
  return StepStr;
}

bool TFormTextEdit::OkEnabled() const {
  for (const std::string& line : Memo)
    if (!line.empty()) return true;
  return false;
}

// Releasing a button leaves FNaprstr as it was; outside block mode the cleared flag is what makes
// WriteBack keep each line's own alignment.
void TFormTextEdit::AlignmentClick(int32_t tag, bool down) {
  if (!down) {
    Es_Naprstr = false;
    IndexNapr = -1;
    return;
  }
  Es_Naprstr = true;
  FNaprstr = tag;
  IndexNapr = tag;
}

void TFormTextEdit::InsertAtCaret(const std::string& text) {
  // The caret is set from outside and the memo may have shrunk since, so both parts are clamped
  // before use. Columns count characters while insert wants bytes, hence the conversion.
  if (Memo.empty()) Memo.emplace_back();
  CaretLine = std::clamp(CaretLine, 0, static_cast<int32_t>(Memo.size()) - 1);
  std::string& line = Memo[static_cast<size_t>(CaretLine)];
  CaretColumn = std::clamp(CaretColumn, 0, Columns(line));
  line.insert(ByteOfColumn(line, CaretColumn), text);
  CaretColumn += Columns(text);
}

void TFormTextEdit::ChooseBlank() {
  std::string title = TranslateStr(BlankTitle);
  std::string ext = ".txt";
  std::string filter = title + " (*.txt)|*.txt";
  bool flag = false;
  // The title goes in as the translated caption and, when the flag comes back true, holds the text
  // to insert.
  ChooseFromList(title, ext, filter, flag);
  if (flag) InsertAtCaret(title);
}

void TFormTextEdit::OpenFile(const std::string& fileName) {
  // Parsing ends before the memo is touched, so an exception leaves the old lines and encoding in
  // place. The encoding is kept for SaveFile.
  TEntryListText text = ParseEntryList(ReadFileBytes(fileName));
  Memo = std::move(text.Lines);
  FEncoding = text.Encoding;
  CaretLine = 0;
  CaretColumn = 0;
}

void TFormTextEdit::SaveFile(const std::string& fileName) const {
  const std::vector<uint8_t> bytes = EntryListBytes({FEncoding, Memo});
  WriteFileAtomically(fileName, bytes.data(), bytes.size());
}

void TFormTextEdit::OpenFileClick() {
  std::string name;
  if (TFileDialogTable::ExecuteOpenDialog(OpenFileKind, name)) OpenFile(name);
}

void TFormTextEdit::SaveFileClick() {
  std::string name;
  if (TFileDialogTable::ExecuteSaveDialog(SaveFileKind, name)) SaveFile(name);
}

char32_t TFormTextEdit::FieldKeyPress(TField f, char32_t key) {
  // Enter is swallowed whether or not the value is accepted, so it does not reach the edit field.
  if (key == 13) {
    if (!FieldText(f).empty()) TakeField(f);
    return 0;
  }
  return FiltrKlaw(key, true, f != fNakSim);
}

// The value and its flag change only after the text has passed, so a wrong entry keeps the
// previous value. The line slant is range-checked in degrees and then stored in radians: 180
// becomes about 3.1416.
bool TFormTextEdit::TakeField(TField f) {
  const std::string& s = FieldText(f);
  if (s.empty()) return true;
  double x = 0;
  switch (f) {
  case fHsim:
    if (!StrToChislo(s, x, ValueMin, ValueMax)) return false;
    FHsim = x;
    Es_Hsim = true;
    return true;
  case fSug:
    if (!StrToChislo(s, x, ValueMin, ValueMax)) return false;
    FSug = x;
    Es_Sug = true;
    return true;
  case fNakStr:
    if (!StrToChislo(s, x, ValueMin, ValueMax)) return false;
    FNakStr = x / DegPerRad;
    Es_NakStr = true;
    return true;
  case fNakSim:
    // A whole number other than 0 that the 16-bit slant field holds; any
    // other keeps the dialog open without a message.
    if (!StrToChislo(s, x, -1e300, 1e300)) return false;
    // The range is tested before the cast because converting an out-of-range double to int16_t is
    // undefined behaviour.
    if (x == 0 || x != std::floor(x) || x < -32768 || x > 32767) return false;
    FNakSim = static_cast<int16_t>(x);
    Es_NakSim = true;
    return true;
  case fStep: {
    // The step is only checked here; WriteBack parses StepStr again and stores it in the text
    // settings.
    if (!StrToChislo(s, x, StepMin, StepMax)) return false;
    return true;
  }
  }
  return false;
}

bool TFormTextEdit::FormCloseQuery(bool ok) {
  if (!ok) return true;
  // Stops at the first wrong field; the fields before it have already been taken into the model.
  for (TField f : {fHsim, fNakSim, fSug, fNakStr})
    if (!TakeField(f)) return false;
  // The line step is a field of block mode only.
  if (CountStr && (StepStr.empty() || !TakeField(fStep))) return false;
  return true;
}

void TFormTextEdit::WriteBack() {
  TOblPrimitiv* list = List();
  if (!list) return;
  if (CountStr) {
    if (list->Count() == 0) return;
    // A full copy, because AllClear below removes the item it comes from. The new lines inherit
    // whatever else the first item holds, and their number follows the memo, not the old list.
    Primitiv templ = list->Items(0)->P;
    StrTxtNew& t = templ.tt;
    t.gde_tp = static_cast<uint8_t>(FNaprstr < 0 ? t.gde_tp : FNaprstr);
    t.hsim = FHsim;
    t.naksim = FNakSim;
    t.sug = FSug;
    t.nakstr = FNakStr;
    double step = 0;
    if (TOvParamsText* s = TextSettings(); s && StrToChislo(StepStr, step, StepMin, StepMax)) s->Step = step;
    list->AllClear();
    for (const std::string& line : Memo) {
      Primitiv p = templ;
      p.tt.txt = line;
      list->Add(p);
    }
    return;
  }
  for (int32_t i = 0; i < list->Count(); ++i) {
    StrTxtNew& t = list->Items(i)->P.tt;
    // The number of items is fixed here: with three items and two memo lines the third gets an
    // empty text, and memo lines beyond the last item are dropped.
    t.txt = static_cast<size_t>(i) < Memo.size() ? Memo[static_cast<size_t>(i)] : std::string();
    if (Es_Naprstr && FNaprstr >= 0) t.gde_tp = static_cast<uint8_t>(FNaprstr);
    if (Es_Hsim) t.hsim = FHsim;
    if (Es_NakSim) t.naksim = FNakSim;
    if (Es_Sug) t.sug = FSug;
    if (Es_NakStr) t.nakstr = FNakStr;
  }
}

void SetTextEditDialog(TTextEditDialog dialog) {
  Dialog() = std::move(dialog);
}

bool ShowTextEditDialog(const std::string& Caption) {
  // Cleared before the hook is tested, so the flag is reset even when there is no dialog.
  CurrentCommand().CmdFinish = false;
  if (!Dialog()) return false;
  TFormTextEdit form;
  form.Caption = Caption;
  if (!Dialog()(form)) return false;
  form.WriteBack();
  return true;
}

} // namespace orv
