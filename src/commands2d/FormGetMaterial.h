// Stored entry lists and their editor: lists of ready-made entries (title
// block cell texts ".stm", specification columns ".spt", text blanks
// ".txt") kept as text files in the text-data folder of the path settings
// (TXT), edited in place by the user and handing one chosen entry back.
//
// List file: one entry per line, CR LF after every line. Read with a
// byte-order mark (UTF-8 EF BB BF, UTF-16LE FF FE, UTF-16BE FE FF) the list
// is written back in that encoding with its mark; without one it is read
// and written in the system's ANSI code page (Windows-1251). Lines end at
// CR LF, LF or a lone CR. An entry holds up to three parts separated by
// "|"; what follows a third "|" is dropped.
//
// The list file of a call is TXT + the title + the extension. The title
// comes from title-block data and from chosen file names, so it is reduced
// to one file-name component first ("/", "\" and ":" become "_"), and the
// path is refused (EEntryListName) unless it lies inside TXT.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace orv {

enum class TEntryListEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct TEntryListText {
  TEntryListEncoding Encoding = TEntryListEncoding::Ansi;
  std::vector<std::string> Lines; // UTF-8
};

// Any bytes as a list: the mark decides the encoding (an odd last byte of
// UTF-16 is dropped).
TEntryListText ParseEntryList(std::span<const uint8_t> bytes);
// The file form: the mark of the encoding, every line followed by CR LF.
std::vector<uint8_t> EntryListBytes(const TEntryListText& list);

// The three parts of an entry.
std::array<std::string, 3> SplitEntry(const std::string& entry);

// "Недопустимое имя списка: %s".
class EEntryListName : public Exception {
public:
  using Exception::Exception;
};

// The title reduced to one component of a file name.
std::string EntryListFileTitle(const std::string& title);
// folder + the reduced title + ext; EEntryListName when the name is empty,
// "." or "..", or the path would leave the folder.
std::string EntryListPath(const std::string& folder, const std::string& title, const std::string& ext);
// The title a chosen file gives: its name without its (trailing) extension.
std::string EntryListTitleOfFile(const std::string& fileName);

// The settings' TXT folder (empty without settings).
std::string EntryListFolder();

// The placing of "ОК" and "Отмена" for a client width: centred with 30
// pixels between them.
struct TGetMaterialButtons {
  int32_t OkLeft = 0, CancelLeft = 0;
};

// The list editor "TFormGetMaterial" as a plain model; the Qt dialog of the
// forms side shows it.
class TFormGetMaterial {
public:
  static constexpr const char* SeparatorHint = "Символ \"|\" - разделитель строк";
  static constexpr const char* SaveFilter = "Данные для штампа (*.stm)|*.stm";
  static constexpr int32_t ButtonGap = 30;

  std::string Zagolovok; // the title: caption and file name
  std::string Ext;       // with its dot
  std::string Filter;    // of the open dialog
  bool ShowPanel = false;
  std::string StrMemo; // the chosen entry
  std::string Folder;  // TXT

  std::vector<std::string> Items;
  int32_t ItemIndex = -1;
  TEntryListEncoding Encoding = TEntryListEncoding::Ansi;

  // In-place editing: the index edited (-1 none); the tool buttons are
  // disabled meanwhile.
  int32_t EditIndex = -1;
  std::string EditText;
  bool ToolsEnabled() const { return EditIndex < 0; }

  // Loads the list file when it exists and selects the first entry.
  void FormActivate();
  std::string ListPath() const { return EntryListPath(Folder, Zagolovok, Ext); }

  // "ОК" or a double click: the selected entry (empty when none) becomes
  // StrMemo.
  void Choose();
  // After OK: writes the whole list to the list file (atomically, so a
  // failed write keeps the old list) and gives StrMemo's three parts.
  std::array<std::string, 3> Confirm();

  // "Редактировать" (F4): on an empty list an empty entry is added first.
  void StartEdit();
  // Leaving the box or Enter: the text into the entry.
  void EndEdit(const std::string& text);
  // "Вставить" (Ins): an empty entry before the selected one (into an
  // empty list; not when the only entry is empty), then editing.
  void InsertEntry();
  // "Удалить" (Del).
  void DeleteEntry();
  // "Сортировать": less(a, b) orders the entries.
  void Sort(const std::function<bool(const std::string&, const std::string&)>& less);
  // A case-insensitive order without a locale (Latin and Cyrillic).
  static bool DefaultLess(const std::string& a, const std::string& b);
  // "Сдвинуть вверх" (Ctrl+U) / "Сдвинуть вниз" (Ctrl+D).
  void MoveUp();
  void MoveDown();
  // "Открыть" (F3) with the chosen file: its lines replace the list and the
  // title becomes its name without a trailing extension.
  void OpenFile(const std::string& fileName);
  // "Сохранить" (F2) to the chosen file.
  void SaveFile(const std::string& fileName) const;

  static TGetMaterialButtons PlaceButtons(int32_t clientWidth, int32_t okWidth, int32_t cancelWidth);

private:
  void Load(const std::string& fileName);
};

// The dialog: shows the model modally, true for OK. Without one (the plain
// library) nothing is chosen.
using TGetMaterialDialog = std::function<bool(TFormGetMaterial&)>;
void SetGetMaterialDialog(TGetMaterialDialog dialog);

// Title, Ext, Filter describe the list, Flag asks for the separator hint;
// on return Flag tells whether an entry was chosen and the three strings
// hold its three parts (all empty when none was).
void ChooseFromList(std::string& Title, std::string& Ext, std::string& Filter, bool& Flag);

} // namespace orv
