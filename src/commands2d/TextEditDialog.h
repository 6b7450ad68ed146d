// The text editing dialog "TFormTextEdit" as a plain model (the Qt dialog
// of the forms side shows it): the wording and the attributes of the text
// lines in the found-element list Gpr().SpisNajd, or of all lines of a text
// block (block mode: the first item's ins is not 0).
//
// The memo holds one line per text line. An attribute field shows a value
// only when every line holds exactly that value; a value in a field is
// applied to every line on OK, an empty field leaves each line's own value.
// The line slant is shown in degrees and kept in radians.
//
// Text files are read and written like the stored entry lists: a UTF-8 or
// UTF-16 byte-order mark, else Windows-1251; written back in the encoding
// read (Windows-1251 for a new file), CR LF after every line.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "commands2d/FormGetMaterial.h"

namespace orv {

class TFormTextEdit {
public:
  static constexpr const char* LinesCaption = "Редактирование текста";
  static constexpr const char* BlockCaption = "редактирование текстового блока";
  static constexpr const char* BlankTitle = "Заготовка текста";
  static constexpr int32_t OpenFileKind = 19;
  static constexpr int32_t SaveFileKind = 61;
  static constexpr double ValueMin = -1000, ValueMax = 1000;
  static constexpr double StepMin = -10000, StepMax = 10000;
  // The special-character palette: 49 buttons in rows of seven.
  static constexpr int32_t PaletteCount = 49;
  static constexpr int32_t PaletteColumns = 7;
  static const std::array<int32_t, PaletteCount>& PaletteCodes();
  // The button names s00, S01 ... S45, S46, S47, S52.
  static std::string PaletteName(int32_t index);
  // A backslash and the code as two digits.
  static std::string PaletteText(int32_t code);

  enum TField { fHsim, fNakSim, fSug, fNakStr, fStep };

  // Creation from Gpr().SpisNajd: the memo lines, the shared values, the
  // line step of the text settings, the caret at the end of the first line.
  TFormTextEdit();

  std::string Caption;
  bool CountStr = false; // block mode
  int32_t FNaprstr = -1;
  bool Es_Naprstr = false;
  double FHsim = 0;
  bool Es_Hsim = false;
  int16_t FNakSim = 0;
  bool Es_NakSim = false;
  double FSug = 0;
  bool Es_Sug = false;
  double FNakStr = 0; // radians
  bool Es_NakStr = false;
  // The pressed alignment button (0 left, 1 centre, 2 right), -1 none.
  int32_t IndexNapr = -1;
  int32_t HelpContext = 0;

  std::vector<std::string> Memo;
  // The caret: line and character (not byte) in that line.
  int32_t CaretLine = 0, CaretColumn = 0;
  std::string EditHsim, EditNakSim, EditSug, EditNakStr, StepStr;

  std::string& FieldText(TField f);
  // OK is enabled while some memo line holds a character.
  bool OkEnabled() const;
  // An alignment button (tag 0..2) that ended up pressed or released.
  void AlignmentClick(int32_t tag, bool down);
  // Inserts the text into the caret's line at the caret; the caret moves
  // behind it.
  void InsertAtCaret(const std::string& text);
  void PaletteClick(int32_t code) { InsertAtCaret(PaletteText(code)); }
  // "Выбор из списка": the first part of the chosen blank at the caret.
  void ChooseBlank();
  // "Взять из текстового файла" / "Сохранить в текстовый файл" with a
  // chosen file. A file that cannot be read raises and the memo stays.
  void OpenFile(const std::string& fileName);
  void SaveFile(const std::string& fileName) const;
  // The file dialogs of kinds 19 and 61, then the above.
  void OpenFileClick();
  void SaveFileClick();
  // The key filter of a field (0 swallows the key); Enter in a non-empty
  // field takes its value at once.
  char32_t FieldKeyPress(TField f, char32_t key);
  // Validates a non-empty field and takes its value and flag; false for a
  // wrong value (an empty field is true and changes nothing).
  bool TakeField(TField f);
  // The close check: with OK every non-empty field is validated.
  bool FormCloseQuery(bool ok);
  // After OK: the memo and the values into SpisNajd (and the block's line
  // step into the text settings).
  void WriteBack();

private:
  TEntryListEncoding FEncoding = TEntryListEncoding::Ansi;
};

// The dialog: shows the model modally, true for OK. Null removes it.
using TTextEditDialog = std::function<bool(TFormTextEdit&)>;
void SetTextEditDialog(TTextEditDialog dialog);

// The current command's CmdFinish cleared, the dialog with the caption over
// SpisNajd; true when confirmed (the edited lines written back). Without a
// dialog nothing is edited.
bool ShowTextEditDialog(const std::string& Caption);

} // namespace orv
