// Technical requirements of a sheet: the numbered-notes editor
// "Технические требования" as a plain model (the Qt window of the forms
// side shows it) and their layout on the sheet above and beside the title
// block, reflowed and hyphenated to a fixed width, in one structure of
// kind 12 that replaces the one already there.
//
// An item is a line beginning with four blanks, its number, ". " and the
// text; the lines after it without that prefix continue it. Text files are
// read through the shared text-file reader (without a byte-order mark in
// Windows-1251, so a DOS file arrives as Windows-1251 characters, which
// "Формат" / "DOS" turns into its letters) and written in Windows-1251
// with CR LF after every line.
//
// The sheet frame (kind 8) and earlier requirements (kind 12) are looked
// for in layer 1 of the sheet view (view 0), the one nearest to the
// current point; the new structure goes into the current layer of the
// sheet view. Earlier requirements are deleted only when the new ones fit,
// in one undo group with the placing.
//
// Layout (sheet millimetres; W, H the frame's width and height; Step two
// text heights):
//   width of the text   175; 165 on A4 (format 4) of multiplicity 1
//   title-block kind    1 for the forms 1 and 3, else 2
//   first column        Trunc((H - 120) / Step) lines down to y 90 (kind
//                       1), Trunc((H - 50) / Step) down to y 40 (kind 2)
//   second column       above A4 only: the first's number + 7 (kind 1) or
//                       + 1 (kind 2) lines down to y 20
//   x of column k       W - k * 185 - 5; on A4 of multiplicity 1 W - 180
// Texts at slant 75 and width factor 1 (set into the text settings), in
// the colour of line type 1 above height 5, else of line type 2.
#pragma once

#include "commands2d/KomOform.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "commands2d/OrvCommands.h"

namespace orv {

class TOblBufer;
class TStamp;
class TTextrb;

inline constexpr const char* TTCaption = "Технические требования";
inline constexpr const char* TTNotPlacedMessage = "Тех.требования не разместить на чертеже автоматически";
inline constexpr const char* TTEmptyMessage = "Файл пуст";
inline constexpr const char* TTRemainderMessage = "остаток > 0";
// "Рамка чертежа не найдена".
inline constexpr const char* TTNoFrameMessage = "Рамка чертежа не найдена";

// The numbers of the layout for a sheet and a text height.
struct TTTLayout {
  double Step = 0;
  double Width = 175;
  int32_t StampKind = 2;
  int32_t Lines1 = 0, Lines2 = 0; // what fits; Lines2 is 0 on A4
  double Bottom1 = 40, Bottom2 = 20;
  double X1 = 0, X2 = 0;
};
TTTLayout TechRequirementsLayout(double W, double H, int32_t Nomf, int32_t Kratf, int32_t NomerStamp, double Ht);

// Layer 1 of the current document's sheet view (null without one).
TOblBufer* SheetLayer1();
// The element of the kind in the layer nearest to the point (by its
// extent), -1 when the layer holds none.
int32_t NearestOfKind(TOblBufer* layer, uint8_t kind, const Pnt& P);

// Lays the lines out on the current document's sheet with text height Ht;
// with ReplaceOld the requirements in layer 1 of the sheet view go when the
// new ones are placed. On failure the reason stays in ReadErrorText
// (Gpr().TekSoobsh), nothing is placed or deleted, and false is returned.
bool PlaceTechRequirements(const std::vector<std::string>& Lines, double Ht, bool ReplaceOld = false);

// The editor "TFormTT".
class TFormTT {
public:
  static constexpr const char* NewItem = "    1. ";
  static constexpr int32_t SaveFileKind = 61;
  static constexpr const char* OpenTitle = "Ввод документа";
  static constexpr const char* OpenFilter = "Текстовые файлы (*.txt)|*.txt|Все файлы(*.*)|*.*";
  static constexpr double HeightMin = 1, HeightMax = 1000;
  static constexpr double PlaceHeightMin = 2, PlaceHeightMax = 100;
  static constexpr double DefaultHeight = 5;
  static const std::vector<std::string>& HeightItems();
  static const std::vector<std::string>& TemplateItems();

  // Creation: placement enabled with a sheet frame, the earlier lines (or
  // a new first item), CountStrMemo, the header "1:8".
  TFormTT();

  std::vector<std::string> Memo;
  // The caret: line and character (not byte), from 0.
  int32_t CaretLine = 0, CaretColumn = 0;
  int32_t CountStrMemo = 0;
  bool es_TT = false;
  double Hstxt = DefaultHeight;
  int32_t CountPoz = 0, pozCursor = 0;
  std::string ComboBoxHtxt = "5.0";
  // "Разместить на чертеже" and the height box.
  bool PlaceEnabled = false;
  std::string Header;
  int32_t HelpContext = 0;
  // The open dialog (the Qt side sets it): title, filter, folder, the
  // chosen name; false when cancelled.
  std::function<bool(const std::string&, const std::string&, const std::string&, std::string&)> OpenDialog;

  // The header after a key or a click: the caret's line and column from 1.
  void UpdateHeader();
  // After every change of the memo: the items renumbered when lines went.
  void MemoChange();
  // "Вставить номер пункта" / "Удалить номер пункта" at the caret's line.
  void InsertItemNumber();
  void DeleteItemNumber();
  // "Начать новый документ".
  void NewDocument();
  // "Загрузить из файла" / "Открыть" with a chosen file (a read error
  // raises and the memo stays), and with the open dialog.
  void OpenFile(const std::string& fileName);
  void OpenFileClick();
  // "Сохранить" to a file, and with the save dialog; nothing for an empty
  // memo.
  void SaveFile(const std::string& fileName) const;
  void SaveFileClick();
  // "Формат" / "DOS".
  void FormatDos();
  // The height box: its key filter (0 swallows the key), Enter checking
  // the number, and the check when the memo gets the focus (false: the
  // focus goes back to the height).
  char32_t HeightKeyPress(char32_t key);
  bool MemoEnter();
  // "Разместить на чертеже": true when the window closes (with OK).
  bool Place();

  bool MemoEmpty() const;

private:
  void RenumberFrom(size_t line, int32_t next);
};

using TTTDialog = std::function<bool(TFormTT&)>;
void SetTTDialog(TTTDialog dialog);
// Shows the editor; true when it closed with OK. False without a dialog.
bool ShowTTDialog();

} // namespace orv
