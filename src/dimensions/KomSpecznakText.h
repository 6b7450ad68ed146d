// The text dialogs of a special sign being edited: "Параметры спецзнака"
// (TForm47_1) with up to four one-line texts and a palette of the drawing
// symbols, and "Группа позиций" (TForm47_19) with one position per line.
// Both are plain models here; the windows that show them are registered
// behind the runners by dimensions/forms.
//
// A drawing symbol is written into a text as a backslash and its two-digit
// number ("\29" the diameter sign).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv {

// The palette of TForm47_1: the button name and the symbol number it
// inserts (its tag), in the order of the form.
struct TSpecznakPaletteButton {
  const char* Name;
  int32_t Tag;
};
const std::array<TSpecznakPaletteButton, 49>& SpecznakPalette();
// The code a palette tag inserts: "\" and two digits.
std::string SpecznakSymbolCode(int32_t Tag);

// Two fields asked for where the sign kind would have more.
bool& DvaTeksta();
// The number of text fields of a sign kind.
int32_t SpecznakTextCount(int32_t Kind, bool Dva);

class TForm47_1 {
public:
  static constexpr const char* Caption = "Параметры спецзнака";
  static constexpr int32_t MaxLength = 80; // characters per field
  // The active control: a text field 0 to 3, or one of these.
  static constexpr int32_t ActiveOk = 4, ActiveCancel = 5, ActiveNone = -1;

  std::array<std::string, 4> Edit;
  // The caret of each field in characters from the start.
  std::array<int32_t, 4> Caret{};
  // Fields and their labels "Текст 1" to "Текст 4" shown; only the first
  // until the dialog opens.
  std::array<bool, 4> Visible{true, false, false, false};
  int32_t VKolText = 1;
  int32_t Active = 0;
  int32_t HelpContext = 0;

  // Opening: the fields of the kind (DvaTeksta asking for two).
  void FormActivate(int32_t Kind, bool Dva, int32_t HelpContextOfCommand = 0);
  // A palette button: its code at the caret of the active field, the
  // caret after it; nothing when no field is active or the field would
  // grow past MaxLength.
  void PaletteClick(int32_t Tag);
  // Enter in field i: the next visible field below it, after the last one
  // "ОК".
  void EnterIn(int32_t Field);
  // A field typed in: its text cut to MaxLength characters.
  void SetText(int32_t Field, const std::string& Text);
};

class TForm47_19 {
public:
  static constexpr const char* Caption = "Группа позиций";
  std::vector<std::string> Memo;
};

// Shows TForm47_1 with the four texts (the kind is the current command's
// SubCommand); the fields go back into the texts whatever closed it; true
// for OK. Without a registered runner the dialog counts as cancelled.
bool EditSpecznakTexts(bool Dva, std::string& T1, std::string& T2, std::string& T3, std::string& T4);
std::function<bool(TForm47_1&)>& SpecznakTextDialogRunner();
// Shows TForm47_19 with the lines; OK with at least one line replaces
// them and answers true, otherwise the lines stay and the answer is false.
bool EditGroupPozic(std::vector<std::string>& Lines);
std::function<bool(TForm47_19&)>& GroupPozicDialogRunner();

} // namespace orv
