// The used-materials windows as plain models: "Используемый материал"
// (the sheet list) and "Используемая облицовка" (the edge list). A window
// works on the list itself; the copy taken when it opens gives the list
// back when the user cancels after changing it, and the list is saved to
// "Mebrinerials.xml" whenever the window closes. The Qt windows
// (forms/FrmMebrin.h) show the model and forward the user's actions.
//
// Rows are the list's entries of the current kind (tab + 2) in list order;
// moves and sorting work on the whole list, which holds both kinds.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/OrvInterfaces.h"
#include "mebrin/MebrinLists.h"

namespace mebrin {

// The columns of the two windows.
// ID, ID_GR and Kind are hidden columns that name the row's entry.
enum class TUsedColumn { Article, Name, Thickness, Width, Label, OverHang, Tape, Profile, Groove, ID, ID_GR, Kind };

struct TUsedColumnInfo {
  TUsedColumn Column;
  const char* Caption;
  int32_t Width;      // design width in pixels
  bool Editable;      // the user edits the cell
  int32_t SortTag;    // 0 not sortable; 1 name, 2 thickness or sign, 3 width or thickness
  const char* Layout; // its width's key in the layout section (nullptr: not resizable)
};
// In display order, the hidden ones last.
const std::vector<TUsedColumnInfo>& UsedColumns(bool edge);
// Whether the column is shown on the tab (0 area / facing, 1 linear /
// profile).
bool UsedColumnShown(bool edge, TUsedColumn column, int32_t tab);
// The used grid of the add-materials pickers (read-only; the sheet
// picker's hidden columns hold the entry's ID and kind, the edge picker's
// its ID).
const std::vector<TUsedColumnInfo>& PickerUsedColumns(bool edge);
bool PickerUsedColumnShown(bool edge, TUsedColumn column, int32_t tab);
// A cell's text of a list entry as the grids show it.
std::string UsedCellText(const TIntBaseMaterial& m, TUsedColumn column);

// The host window that the library's windows are modal to (the
// application handle), set while a window of the library is open and none
// otherwise. The materials-base window of the estimate library is handed
// the same handle.
void SetLibraryAppHandle(void* handle);
void* LibraryAppHandle();

// The window's section of "Mebrinerials.xml".
struct TWindowLayout {
  int32_t WindowState = 0; // 0 normal, 1 minimised, 2 maximised
  int32_t FormHeight = 0, FormWidth = 0;
  std::map<std::string, int32_t> ColumnWidths;
};
inline constexpr const char* SheetLayoutSection = "PositionTableMebrinerial";
inline constexpr const char* EdgeLayoutSection = "PositionTableButtMaterial";
// Reads the section (missing values: the defaults given).
TWindowLayout ReadWindowLayout(const std::string& fileName, const std::string& section, const TWindowLayout& defaults);
// Writes the section, keeping the file's other sections.
void WriteWindowLayout(const std::string& fileName, const std::string& section, const TWindowLayout& layout);

// The file dialogs' filter and default extension of the list files.
inline constexpr const char* ListFileExtension = "lmt";
std::string ListFileFilter(bool edge);

// A number as the grids show it ("0.########").
std::string FormatGridNumber(double value);

// The picker of "Изменить": true when it closed with OK (it may have
// changed the list).
using TUsedListPicker = std::function<bool(TListMaterial& list, int32_t tab)>;

class TUsedMaterialsWindow {
public:
  enum class TMode { SheetChoose, SheetChange, SheetProfile, EdgePanel, EdgeParams, EdgeChoose };

  // Takes the copy of the list, sets the mode up (rows remembered, tab,
  // panel) and fills the grid.
  TUsedMaterialsWindow(TListMaterialFurn& list, TMode mode);
  TUsedMaterialsWindow(TListMaterialButt& list, TMode mode, bool showTabEdge);
  // Sets the application handle back to none when Close did not.
  ~TUsedMaterialsWindow();
  TUsedMaterialsWindow(const TUsedMaterialsWindow&) = delete;
  TUsedMaterialsWindow& operator=(const TUsedMaterialsWindow&) = delete;

  bool Edge() const { return FButt != nullptr; }
  TMode Mode() const { return FMode; }
  TListMaterial& List() { return *FList; }
  std::string Caption() const;
  std::vector<std::string> TabCaptions() const;

  // ---- state ----
  bool ModeEdit = false;
  int32_t CurTab = 0;
  TActiveItem Cur_1, Cur_2;
  bool TabsVisible = true;
  // The rows: indexes of the list's entries of the current kind.
  std::vector<int32_t> Rows;
  int32_t Focused = -1;
  bool UpEnabled = false, DownEnabled = false;
  // Edge panels: "Панель" (panel mode) and the parameter change.
  bool PanelShown = false, ParamsShown = false;
  bool Clip = false, AddAllowance = false, SingleCut = false;
  std::string AllowanceText;
  int32_t ClipChoice = 0; // "не изменять", "отменить подрезку", "везде подрезать"
  int32_t AllowanceChoice = 0; // "не изменять", "отменить припуск", "везде добавить припуск"
  std::string ParamAllowanceText = "0";
  // The sorted column's tag and order (0 none).
  int32_t SortTag = 0;
  bool SortAscending = true;

  TIntBaseMaterial* RowEntry(int32_t row);
  std::string CellText(int32_t row, TUsedColumn column);

  // ---- the user's actions ----
  // Fills the grid for the current tab; the remembered row is focused (the
  // last matching one, else the first).
  void Fill();
  void SetFocused(int32_t row);
  void SetTab(int32_t tab);
  // Ctrl+Tab.
  void SwitchTab() { SetTab(1 - CurTab); }
  // One place towards the start or the end of the whole list.
  void MoveUp() { Move(-1); }
  void MoveDown() { Move(1); }
  // A header click: the list sorted by the column's tag.
  void SortBy(int32_t tag, bool ascending);
  // A number cell edited (thickness, width, overhang); the cell's text
  // afterwards.
  std::string EditNumber(int32_t row, TUsedColumn column, const std::string& text);
  // The sign edited; the cell's text afterwards.
  std::string EditLabel(int32_t row, const std::string& text);
  void SetTape(int32_t row, bool tape);
  // "Загрузить": a file that cannot be read is refused with "Ошибка в
  // структуре файла %s" and the list stays as it is.
  bool LoadList(const std::string& fileName);
  // "Сохранить".
  void SaveList(const std::string& fileName);
  // "Перечитать" (every row) and the context item (the focused row): the
  // entries the base knows take its values; true when one changed.
  bool Refresh();
  bool RefreshFocused();
  // "Изменить": the picker for the list on the current tab.
  bool Change(const TUsedListPicker& picker);

  // The closing checks (true: the window may close); each refusal shows
  // its message.
  bool CanClose(bool ok);
  // Closes: the key of the focused row on OK (the mode's values stored) or
  // empty (the list restored when it was changed); the list saved to its
  // file in every case and the application handle set back to none.
  std::string Close(bool ok, TButtWindowParams* params = nullptr);

private:
  void SetUp(bool showTabEdge);
  void Move(int32_t delta);
  bool RefreshRow(int32_t row);
  TActiveItem& Remembered(int32_t tab) { return tab == 0 ? Cur_1 : Cur_2; }

  TListMaterial* FList = nullptr;
  TListMaterialFurn* FFurn = nullptr;
  TListMaterialButt* FButt = nullptr;
  TMode FMode;
  bool FHandleSet = false;
  orv::TIntf<TListMaterialFurn> FFurnCopy;
  orv::TIntf<TListMaterialButt> FButtCopy;
};

} // namespace mebrin
