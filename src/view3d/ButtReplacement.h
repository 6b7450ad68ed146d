// ButtReplacement: the facing replacement dialog ("Замена облицовки") without
// its window. The caller hands in the facings in use and the routine that
// replaces them; the dialog shows a table of the current facings and the new
// ones chosen from the materials module, warns when a thickness changes and
// passes the pairs back. A third mode hands control to the caller, who lets
// the user point at the panels to change.
//
// TButtReplacement is the state of the dialog: the mode and which options
// show, the table (row 0 is the header, row i + 1 facing i), the current
// row and the floating editor panel, the choice and OK. The window
// (forms/FormButtReplacement) shows it and forwards the user's actions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/MaterialDB.h"
#include "formats/NativeXml.h"

namespace orv {

// The facings in use: of the selected panels when `selected`, else of all
// panels. May answer none (no facings).
using TGetMaterialsEvent = std::function<TIntf<IButtMaterialBase>(bool selected)>;
// Replace facing oldList[i] by newList[i] for every i, on the selected
// panels when `selected`.
using TReplaceMaterialEvent =
    std::function<void(IButtMaterialBase* oldList, IButtMaterialBase* newList, bool selected)>;
// Replace facings on panels the user picks.
using TReplaceMaterialHandEvent = std::function<void()>;

// The three modes, in the order of their radio buttons: "облицовку одного
// типа на другой выделенных панелей", "облицовку одного типа на другой",
// "облицовку указанных панелей".
enum TButtReplaceMode { brmSelected, brmAll, brmBySelect };

// The display text of a facing: an edge trim (one with an edging profile)
// is "%s [кант]", a facing with a thickness above 0 "%s (%g)" with it, any
// other the material caption alone (with the article when the settings'
// MaterialNameWithArticul asks for it). Empty for none.
std::string ButtMaterialCaption(IButtMaterial* material);
// True for an edge trim: a facing with an edging profile.
bool IsEdgeTrim(IButtMaterial* material);

// The two column widths for a form width: the first column keeps its
// share of the form width, the second takes what is left of 98 % of it.
struct TButtColumnWidths {
  int32_t Col0 = 0;
  int32_t Col1 = 0;
};
TButtColumnWidths LayoutButtColumns(int32_t formWidth, int32_t col0Width);
// The first column's width stored in the form's settings node: the form
// width times "Table"/"CollumnWidth" (rounded); -1 when the node has no
// "Table" (the columns then start at half the form width each).
int32_t LoadButtColumnWidth(TXmlNode formNode, int32_t formWidth);
// "Table"/"CollumnWidth" := the first column's share of the form width.
void SaveButtColumnWidth(TXmlNode formNode, int32_t formWidth, int32_t col0Width);

// What a key does in the dialog (the form sees every key first): Ctrl+Enter
// anywhere confirms like OK; Enter without modifiers in the table opens the
// choice of a new facing; everything else is left to the controls.
enum TButtKeyAction { bkaNone, bkaConfirm, bkaChoose };
TButtKeyAction ButtKeyAction(bool enterKey, bool ctrl, bool shift, bool alt, bool inTable);

class TButtReplacement {
public:
  static constexpr const char* Caption = "Замена облицовки";
  static constexpr int32_t HelpContext = 347;
  static constexpr int32_t RowHeight = 25;
  // The name of the form's node under "FormData".
  static constexpr const char* FormName = "TFormButtReplacement";

  TButtReplacement(TGetMaterialsEvent get, TReplaceMaterialEvent replace, TReplaceMaterialHandEvent hand);

  // The class operations' set-ups. Replace: all three modes; with
  // `selected` the first mode is chosen, without it its button is hidden
  // and the third stays chosen. The contour editor and the files: the
  // options are hidden and the second mode is chosen. Each fills the table.
  static std::unique_ptr<TButtReplacement> ForReplace(TGetMaterialsEvent get, TReplaceMaterialEvent replace,
                                                      bool selected, TReplaceMaterialHandEvent hand);
  static std::unique_ptr<TButtReplacement> ForContourEditor(TGetMaterialsEvent get, TReplaceMaterialEvent replace);
  static std::unique_ptr<TButtReplacement> ForFiles(TGetMaterialsEvent get, TReplaceMaterialEvent replace);

  // ---- the options ----
  TButtReplaceMode Mode() const { return FMode; }
  // A click on a mode's button: the mode changes and the table is filled
  // anew (every chosen replacement is dropped).
  void SetMode(TButtReplaceMode mode);
  bool OptionsVisible() const { return FOptionsVisible; }
  bool SelectedVisible() const { return FSelectedVisible; }
  void SetOptionsVisible(bool value) { FOptionsVisible = value; }
  void SetSelectedVisible(bool value) { FSelectedVisible = value; }

  // ---- the table ----
  // Fetches the facings and fills the table; nothing without a get handler.
  void UpdateList();
  // The table, "..." and "Отменить" are enabled unless the third mode is
  // chosen.
  bool TableEnabled() const { return FMode != brmBySelect; }
  // The facings as last fetched plus the header row.
  int32_t RowCount() const { return FCount + 1; }
  // One fixed header row when there is at least one facing.
  int32_t FixedRows() const { return FCount > 0 ? 1 : 0; }
  int32_t MaterialCount() const { return FCount; }
  // Column 0: the current facing, column 1: the new one; row 0 the header.
  // Texts are made when asked for, in the current language.
  std::string Cell(int32_t col, int32_t row) const;
  IButtMaterial* Material(int32_t index) const;
  IButtMaterial* NewMaterial(int32_t index) const;

  // The current row (0 is the header); after filling, the first data row.
  int32_t Row() const { return FRow; }
  void SetRow(int32_t row);
  bool IsDataRow(int32_t row) const { return row >= 1 && row <= FCount; }

  // ---- the editor panel over the new-material cell of the current row ----
  bool EditorVisible() const { return IsDataRow(FRow); }
  // "Отменить" shows only when the row has a new facing.
  bool CancelMaterialVisible() const { return EditorVisible() && NewMaterial(FRow - 1) != nullptr; }

  // The choice of a new facing for the current row (double click, "...",
  // Enter in the table): the materials module's edge-material base is asked
  // without editing, on its edge-trim tab when the row's facing is an edge
  // trim; a change of thickness of 0.001 or more between two facings that
  // are not edge trims must be confirmed. True when the row took the
  // answer.
  bool ChooseNewMaterial();
  // "Отменить": the current row's new facing is dropped.
  void CancelMaterial();

  // OK: in the third mode the hand-replacement procedure runs (when there is
  // one); otherwise copies of the old and the new facings of every row with
  // a new one, in row order, go to the replace handler as two lists, with
  // whether the first mode is chosen.
  void Ok();

  // The edge-material base of the materials module (Mebrin). Replaceable by
  // tests; the default asks the library.
  std::function<TIntf<IButtMaterialBase>()> MaterialBase;
  // Called when anything shown changed.
  std::function<void()> OnChanged;

private:
  void Changed() {
    if (OnChanged) OnChanged();
  }

  TGetMaterialsEvent FGetEvent;
  TReplaceMaterialEvent FReplaceEvent;
  TReplaceMaterialHandEvent FReplaceHandEvent;
  TButtReplaceMode FMode = brmBySelect;
  bool FOptionsVisible = true;
  bool FSelectedVisible = true;
  // The list as fetched, and its facings (kept, so that the table holds
  // what it shows even when the list hands out new objects).
  TIntf<IButtMaterialBase> FMaterials;
  std::vector<TIntf<IButtMaterial>> FItems;
  int32_t FCount = 0;
  std::vector<TIntf<IButtMaterial>> FNewMaterials;
  int32_t FRow = 0;
};

} // namespace orv
