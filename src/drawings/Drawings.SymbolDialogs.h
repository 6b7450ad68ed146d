// The symbol dialogs of drawing creation without their windows: which
// fragment stands for each groove section ("Условные обозначения сечений
// пазов"), and which short name and which front, back and edge fragments
// stand for each fastener hole, or which fragment for a whole fastener in a
// fastener table ("Условные обозначения отверстий крепежа" / "Условные
// обозначения крепежа"). Both work on copies and write into the settings'
// lists only on OK. The windows (drawings/forms/OrvSymbolDialogs) show this
// state and forward the user's actions here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawings/core/Drawings.Params.Symbols.h"

namespace orv {

// The fragment-file dialogs: of the hole fragments and groove sections,
// and of the fastener fragment (fragments and pictures).
constexpr int32_t SymbolFragmentDialogKind = 6;
constexpr int32_t FastFragmentDialogKind = 20;

// The file a preview may open for a stored fragment name: the file it
// stands for (ResolveSymbolFragment) when that is a regular file of at most
// 64 MiB, else empty (no preview).
std::string SymbolPreviewFile(const std::string& name, const std::string& fragmentFolder);
// The short names' length of the active drawing settings set.
int32_t SymbolCountSym();

// ---- groove symbols ----

class TCutsFRGDialog {
public:
  enum TColumn : int32_t { colNumber, colName, colFragment };
  static constexpr int32_t ColumnCount = 3;
  static const char* Header(int32_t column);

  // The list edited (not owned); the grid gets a copy of every symbol.
  explicit TCutsFRGDialog(TOvCutSymbols& cutSymbols);

  // The list was empty when shown: one empty row, never an editor panel.
  bool NilList() const { return FNilList; }
  // Data rows (without the header): one per symbol, one when empty.
  int32_t RowCount() const { return static_cast<int32_t>(FRows.size()); }
  const std::string& Cell(int32_t row, int32_t column) const;
  // The copy a row holds; nil for the empty row.
  TOvCutSymbol* RowSymbol(int32_t row) const;

  // Making a cell current hides the panel and lays it out again.
  void SelectCell(int32_t row, int32_t column);
  int32_t Row() const { return FRow; }
  int32_t Column() const { return FColumn; }

  // The editor panel over the current fragment cell.
  struct TPanel {
    bool Visible = false;
    bool ClearVisible = false; // "X": only when the symbol has a fragment
    std::string Text;
  };
  const TPanel& Panel() const { return FPanel; }
  // The grid's hint: the fragment under the panel.
  const std::string& Hint() const { return FHint; }
  // Lays the panel out for the current cell (scrolling, key release).
  void LayoutPanel();

  // "..." or a double click: the fragment-file dialog on the current
  // symbol's fragment; a chosen file becomes the copy's fragment and the
  // cell shows it shortened to the column. False when nothing changed.
  bool ChooseFragment();
  // "X": the cell and the copy's fragment emptied.
  void ClearFragment();
  // The Delete key: clears only in the fragment column of a data row.
  bool DeleteKey();

  // OK: every symbol of the list takes its row's values, in row order.
  void Accept();

  // The fragment-file dialog (kind 6): the name in and the chosen one out.
  std::function<bool(std::string& fileName)> ChooseFile;
  // The cell text of a chosen file (the window shortens it to the
  // column's width); the whole name when not set.
  std::function<std::string(const std::string& fileName)> CellText;

private:
  struct TRow {
    std::array<std::string, ColumnCount> Cells;
    std::unique_ptr<TOvCutSymbol> Copy;
  };
  bool CurrentHasSymbol() const;

  TOvCutSymbols& FCutSymbols;
  bool FNilList = false;
  std::vector<TRow> FRows;
  int32_t FRow = 0, FColumn = colName;
  TPanel FPanel;
  std::string FHint;
};

// ---- hole and fastener symbols ----

enum TSymbolSide : int32_t { ssFront, ssBack, ssTorec };
constexpr int32_t SymbolSideCount = 3;

class THolesFRGDialog {
public:
  enum TListTab : int32_t { ltModel, ltAll };
  struct TFastEntry {
    std::string Caption;
    TOvFastSymbol* Symbol = nullptr; // of the working copy
  };
  struct THoleEntry {
    std::string Caption; // "D=5x10"
    TOvHoleSymbol* Symbol = nullptr;
  };
  // One fragment row of the hole page.
  struct TSideView {
    std::string Text;
    // The fragments other fasteners give a hole of this size; empty: the
    // combo is a plain edit box.
    std::vector<std::string> Suggestions;
    // The file its picture shows, empty for none.
    std::string PreviewFile;
  };

  // The list edited (not owned); the dialog works on a copy. countSym: the
  // short names' length; fragmentFolder resolves relative names.
  THolesFRGDialog(TOvFastSymbols& fastSymbols, bool forFastTable, int32_t countSym,
                  const std::string& fragmentFolder = std::string());

  bool ForFastTable() const { return FForFastTable; }
  // The window's caption (untranslated).
  const char* Caption() const;
  TOvFastSymbols& WorkingCopy() { return FFastSymbols; }

  // ---- the lists on the left ----
  TListTab Tab() const { return FTab; }
  // Shows the other tab: its first entry is selected, or no fastener.
  void SetTab(TListTab tab);
  const std::vector<TFastEntry>& List(TListTab tab) const { return tab == ltModel ? FModelList : FAllList; }
  // The entry selected in the list (-1: none).
  int32_t ListIndex(TListTab tab) const { return tab == ltModel ? FModelIndex : FAllIndex; }
  // Selecting a fastener in a list (-1: none).
  void SelectFast(TListTab tab, int32_t index);
  TOvFastSymbol* CurFast() const { return FCurFastSymbol; }
  bool HolesInAll() const { return FHolesInAll; }
  // The text beside the label "Крепеж:".
  std::string FastName() const { return FCurFastSymbol ? FCurFastSymbol->Name : std::string(); }

  // ---- the hole page ----
  const std::vector<THoleEntry>& Holes() const { return FHoles; }
  int32_t HoleIndex() const { return FHoleIndex; }
  void SelectHole(int32_t index);
  TOvHoleSymbol* CurHole() const { return FCurHoleSymbol; }
  // The name, the sizes, the copy and paste buttons and the fragment rows.
  bool HoleControlsEnabled() const { return FCurHoleSymbol != nullptr; }
  const std::string& DiameterText() const { return FDiameterText; }
  const std::string& DepthText() const { return FDepthText; }
  bool DepthEnabled() const { return FDepthEnabled; }
  const std::string& ShortNameText() const { return FShortNameText; }
  const TSideView& Side(TSymbolSide side) const { return FSides[size_t(side)]; }

  // The user typed a short name: one equal to the default (with its dot)
  // empties ShortName so that the default applies.
  void EditShortName(const std::string& text);
  // The combo's text taken as the side's fragment (an entry chosen, a
  // click on the back or edge combo, Enter).
  void StoreSide(TSymbolSide side, const std::string& text);
  // "X".
  void ClearSide(TSymbolSide side);
  // The file button: the fragment-file dialog (kind 6) on the fragment.
  bool ChooseSideFile(TSymbolSide side);
  // "Копировать параметры" / "Вставить параметры".
  void CopyParams();
  void PasteParams();
  bool HasClip() const { return FClipHoleSymbol != nullptr; }

  // ---- the fastener page ----
  const std::string& FastFragment() const { return FFastFragment; }
  const std::string& FastPreviewFile() const { return FFastPreviewFile; }
  void ClearFastFragment();
  // The fragment-file dialog of fragments and pictures (kind 20).
  bool ChooseFastFile();

  // ---- the context menu of "Все обозначения" ----
  static bool DeleteEnabled(int32_t selectedCount) { return selectedCount > 0; }
  // "Удалить": the selected symbols not in the model.
  void DeleteSymbols(const std::vector<TOvFastSymbol*>& selected);
  // "Удалить не назначенные": neither in the model nor carrying data.
  void DeleteUnassigned();
  // "Считать с базы крепежа".
  void ImportFromFastDB();

  // OK: the edited list takes the working copy.
  void Accept();

  // The fragment-file dialog of a kind: the name in, the chosen one out.
  std::function<bool(int32_t kind, std::string& fileName)> ChooseFile;
  // Reads the fastener library into the list (ImportHolesFromFastDB when
  // not set).
  std::function<void(TOvFastSymbols& list)> ImportHook;
  // Called after the lists, the current fastener or hole changed.
  std::function<void()> OnChanged;

private:
  void FillLists();
  void ShowFast();
  void ShowHole();
  std::vector<std::string> Suggest(TSymbolSide side, const std::string& text) const;
  static std::string& SideField(TOvHoleSymbol& hole, TSymbolSide side);
  void Changed() {
    if (OnChanged) OnChanged();
  }

  TOvFastSymbols& FFastSymbolsAdr;
  TOvFastSymbols FFastSymbols;
  bool FForFastTable;
  int32_t FCountSym;
  std::string FFragmentFolder;
  TListTab FTab = ltModel;
  std::vector<TFastEntry> FModelList, FAllList;
  int32_t FModelIndex = -1, FAllIndex = -1;
  bool FHolesInAll = false;
  TOvFastSymbol* FCurFastSymbol = nullptr;
  TOvHoleSymbol* FCurHoleSymbol = nullptr;
  std::vector<THoleEntry> FHoles;
  int32_t FHoleIndex = -1;
  std::string FDiameterText, FDepthText, FShortNameText;
  bool FDepthEnabled = false;
  std::array<TSideView, SymbolSideCount> FSides;
  std::string FFastFragment, FFastPreviewFile;
  std::unique_ptr<TOvHoleSymbol> FClipHoleSymbol;
};

} // namespace orv
