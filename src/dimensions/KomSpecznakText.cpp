/*
 * Serves the dialogs that edit the texts of special signs and the lines of a group position.
 * EditSpecznakTexts loads up to four texts into a TForm47_1, lets FormActivate choose the visible
 * fields from the current command, runs the registered runner and copies the fields back. Palette
 * clicks insert a symbol code at the caret of the active field. Carets and limits count UTF-8
 * characters while the strings hold bytes, so positions go through CharCount and ByteOffset.
 * Without a runner both dialogs count as cancelled.
 */
#include "dimensions/KomSpecznakText.h"

#include <algorithm>

#include "doc2d/Commands2D.h"

namespace orv {

namespace {

// The number of UTF-8 characters of a text.
int32_t CharCount(const std::string& s) {
  int32_t n = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted: "Ø1" has three bytes but
  // counts 2.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
// The byte offset of character i (the end when beyond).
size_t ByteOffset(const std::string& s, int32_t chars) {
  // Steps over whole characters, so cutting or inserting at the result never splits one. In "Ø1"
  // character 1 starts at byte 2.
  size_t i = 0;
  for (int32_t k = 0; k < chars && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
      ++i;
  }
  return i;
}

} // namespace

const std::array<TSpecznakPaletteButton, 49>& SpecznakPalette() {
  // Tags are not positions: they run from 0 to 45, then jump to 49, 51 and 52. Insert by Tag, not
  // by index.
  static const std::array<TSpecznakPaletteButton, 49> palette = {{
      {"s00", 0},  {"S01", 1},  {"S02", 2},  {"S03", 3},  {"S04", 4},  {"S05", 5},  {"S06", 6},
      {"S07", 7},  {"S08", 8},  {"S09", 9},  {"S10", 10}, {"S11", 11}, {"S12", 12}, {"S13", 13},
      {"S14", 14}, {"S15", 15}, {"S16", 16}, {"S17", 17}, {"S18", 18}, {"S19", 19}, {"S20", 20},
      {"S21", 21}, {"S22", 22}, {"S23", 23}, {"S24", 24}, {"S25", 25}, {"S26", 26}, {"S27", 27},
      {"S28", 28}, {"S29", 29}, {"S30", 30}, {"S31", 31}, {"S32", 32}, {"S33", 33}, {"S34", 34},
      {"S35", 35}, {"S36", 36}, {"S37", 37}, {"S38", 38}, {"S39", 39}, {"S40", 40}, {"S41", 41},
      {"S42", 42}, {"S43", 43}, {"S44", 44}, {"S45", 45}, {"S46", 49}, {"S47", 51}, {"S52", 52},
  }};
  return palette;
}

std::string SpecznakSymbolCode(int32_t Tag) {
  // The code always has three characters, a backslash and two digits: 7 gives \07 and 120 is held
  // to \99.
  Tag = std::clamp(Tag, 0, 99);
  std::string code = "\\";
  code += static_cast<char>('0' + Tag / 10);
  code += static_cast<char>('0' + Tag % 10);
  return code;
}

bool& DvaTeksta() {
  static bool value = false;
  return value;
}

int32_t SpecznakTextCount(int32_t Kind, bool Dva) {
  // Dva lowers the count only for kinds 1..11 and 35..38. A kind not listed, 0 included, gets one
  // text.
  if (Kind >= 1 && Kind <= 11) return Dva ? 2 : 4;
  if ((Kind >= 12 && Kind <= 18) || Kind == 47) return 2;
  if (Kind >= 23 && Kind <= 30) return 4;
  if (Kind >= 35 && Kind <= 38) return Dva ? 2 : 3;
  if (Kind == 41 || Kind == 42) return 3;
  return 1;
}

void TForm47_1::FormActivate(int32_t Kind, bool Dva, int32_t HelpContextOfCommand) {
  VKolText = SpecznakTextCount(Kind, Dva);
  Visible = {true, VKolText >= 2, VKolText > 2, VKolText == 4};
  HelpContext = HelpContextOfCommand;
  Active = 0;
}

void TForm47_1::PaletteClick(int32_t Tag) {
  if (Active < 0 || Active > 3) return;
  const auto i = static_cast<size_t>(Active);
  const std::string code = SpecznakSymbolCode(Tag);
  std::string& text = Edit[i];
  // A code that does not fit whole is refused, since a cut one would no longer name its symbol.
  if (CharCount(text) + CharCount(code) > MaxLength) return;
  const int32_t caret = std::clamp(Caret[i], 0, CharCount(text));
  text.insert(ByteOffset(text, caret), code);
  Caret[i] = caret + CharCount(code);
}

void TForm47_1::EnterIn(int32_t Field) {
  // Hidden fields are skipped; after the last visible one the focus goes to OK.
  for (int32_t next = Field + 1; next < 4; ++next)
    if (Visible[static_cast<size_t>(next)]) {
      Active = next;
      return;
    }
  Active = ActiveOk;
}

void TForm47_1::SetText(int32_t Field, const std::string& Text) {
  if (Field < 0 || Field > 3) return;
  const auto i = static_cast<size_t>(Field);
  Edit[i] = Text.substr(0, ByteOffset(Text, MaxLength));
  // A shorter new text pulls the caret back to its end.
  Caret[i] = std::min(Caret[i], CharCount(Edit[i]));
}

std::function<bool(TForm47_1&)>& SpecznakTextDialogRunner() {
  static std::function<bool(TForm47_1&)> runner;
  return runner;
}

std::function<bool(TForm47_19&)>& GroupPozicDialogRunner() {
  static std::function<bool(TForm47_19&)> runner;
  return runner;
}

bool EditSpecznakTexts(bool Dva, std::string& T1, std::string& T2, std::string& T3, std::string& T4) {
  DvaTeksta() = Dva;
  TForm47_1 form;
  std::array<std::string*, 4> texts{&T1, &T2, &T3, &T4};
  for (size_t i = 0; i < 4; ++i) {
    // The caret at the end of each text.
    form.Caret[i] = TForm47_1::MaxLength;
    // The caret starts at MaxLength and SetText lowers it to the text length, so "M12" gives 3.
    // The caret has to be set first.
    form.SetText(static_cast<int32_t>(i), *texts[i]);
  }
  int32_t kind = 0, help = 0;
  // With no current command kind stays 0 and the dialog shows a single field.
  if (TcmCommand* c = CommandState2D().Current.get()) {
    kind = c->SubCommand;
    help = c->GetHelpContext();
  }
  form.FormActivate(kind, Dva, help);
  auto& runner = SpecznakTextDialogRunner();
  const bool ok = runner ? runner(form) : false;
  // Whatever closed the dialog, the fields go back.
  for (size_t i = 0; i < 4; ++i)
    *texts[i] = form.Edit[i];
  return ok;
}

bool EditGroupPozic(std::vector<std::string>& Lines) {
  TForm47_19 form;
  form.Memo = Lines;
  auto& runner = GroupPozicDialogRunner();
  const bool ok = runner ? runner(form) : false;
  // Lines changes only after OK with at least one line; an emptied list counts as cancelled.
  if (!ok || form.Memo.empty()) return false;
  Lines = form.Memo;
  return true;
}

} // namespace orv
