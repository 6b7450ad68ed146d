/*
 * Holds the state of two symbol editors, one for groove sections and one for fastener holes, apart
 * from any window. Edits go to copies, and each class's Accept writes them back. The groove editor
 * keeps one symbol copy per grid row and derives its panel from the current cell. The hole editor
 * narrows step by step from list to fastener to hole: each selection rebuilds the levels below it,
 * so the displayed texts, suggestions and previews are always derived from the working copy. File
 * dialogs and notifications reach the outside through callbacks that may be unset.
 */
#include "drawings/Drawings.SymbolDialogs.h"

#include <algorithm>

#include "base/FileDialogTable.h"
#include "base/OrvUtils.h"
#include "draw2d/gprdat.Helpers.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv {

std::string SymbolPreviewFile(const std::string& name, const std::string& fragmentFolder) {
  const std::string file = ResolveSymbolFragment(name, fragmentFolder);
  return !file.empty() && MayPreviewFile(file) ? file : std::string();
}

int32_t SymbolCountSym() {
  // Without an active set the length falls back to 3.
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  return set ? set->Drawing().AdvParams().SizesHolesInfoCountSym : 3;
}

// ---------------------------------------------------------------------------
// Groove symbols

const char* TCutsFRGDialog::Header(int32_t column) {
  static const char* const headers[ColumnCount] = {"№", "Наименование паза", "Фрагмент"};
  // An out-of-range column gets the nearest header: -1 gives the first, 7 the last.
  return headers[std::clamp(column, 0, ColumnCount - 1)];
}

TCutsFRGDialog::TCutsFRGDialog(TOvCutSymbols& cutSymbols) : FCutSymbols(cutSymbols) {
  // Taken before the placeholder row is added below; afterwards RowCount() is 1 for an empty list
  // as well as for a list of one symbol.
  FNilList = cutSymbols.Count() == 0;
  for (int32_t i = 0; i < cutSymbols.Count(); ++i) {
    TRow row;
    row.Copy = std::make_unique<TOvCutSymbol>();
    row.Copy->Assign(*cutSymbols.Items(i));
    // The order must match TColumn, since cells are addressed by its values. CellText cannot be
    // set yet during construction, so the fragment starts out unshortened.
    row.Cells = {std::to_string(i + 1), row.Copy->Name, row.Copy->Fragment};
    FRows.push_back(std::move(row));
  }
  // The placeholder has no Copy, so RowSymbol returns null for it.
  if (FRows.empty()) FRows.emplace_back();
}

const std::string& TCutsFRGDialog::Cell(int32_t row, int32_t column) const {
  // Both at() calls throw std::out_of_range on a bad index; a negative one turns into a huge
  // size_t and throws too.
  return FRows.at(size_t(row)).Cells.at(size_t(column));
}

TOvCutSymbol* TCutsFRGDialog::RowSymbol(int32_t row) const {
  return row >= 0 && row < RowCount() ? FRows[size_t(row)].Copy.get() : nullptr;
}

bool TCutsFRGDialog::CurrentHasSymbol() const {
  // The methods that dereference RowSymbol(FRow) rely on this test having passed first. It also
  // covers a row outside the grid, because SelectCell stores its arguments unchecked.
  return !FNilList && FColumn == colFragment && RowSymbol(FRow) != nullptr;
}

void TCutsFRGDialog::SelectCell(int32_t row, int32_t column) {
  FRow = row;
  FColumn = column;
  LayoutPanel();
}

void TCutsFRGDialog::LayoutPanel() {
  // Reset before the test, so that moving to a cell without a symbol hides the panel.
  FPanel = TPanel();
  if (!CurrentHasSymbol()) return;
  const TOvCutSymbol& symbol = *RowSymbol(FRow);
  FPanel.Visible = true;
  FPanel.ClearVisible = !symbol.Fragment.empty();
  FPanel.Text = symbol.Fragment;
  FHint = symbol.Fragment;
}

bool TCutsFRGDialog::ChooseFragment() {
  if (!CurrentHasSymbol() || !ChooseFile) return false;
  TOvCutSymbol& symbol = *RowSymbol(FRow);
  // The dialog edits a local string, so a cancelled choice cannot alter the symbol.
  std::string file = symbol.Fragment;
  const bool chosen = ChooseFile(file);
  if (chosen && !file.empty()) {
    symbol.Fragment = file;
    // Only the cell may be shortened. The symbol keeps the whole name, and Accept reads the
    // symbol, not the cell.
    FRows[size_t(FRow)].Cells[colFragment] = CellText ? CellText(file) : file;
  }
  LayoutPanel();
  return chosen && !file.empty();
}

void TCutsFRGDialog::ClearFragment() {
  if (!CurrentHasSymbol()) return;
  RowSymbol(FRow)->Fragment.clear();
  FRows[size_t(FRow)].Cells[colFragment].clear();
  LayoutPanel();
}

bool TCutsFRGDialog::DeleteKey() {
  if (!CurrentHasSymbol()) return false;
  ClearFragment();
  return true;
}

void TCutsFRGDialog::Accept() {
  if (FNilList) return;
  // Rows and symbols are paired by index; the smaller count keeps both accesses in range if the
  // list's length has changed since construction.
  const int32_t n = std::min(FCutSymbols.Count(), RowCount());
  for (int32_t i = 0; i < n; ++i)
    if (const TOvCutSymbol* copy = RowSymbol(i)) FCutSymbols.Items(i)->Assign(*copy);
}

// ---------------------------------------------------------------------------
// Hole and fastener symbols

THolesFRGDialog::THolesFRGDialog(TOvFastSymbols& fastSymbols, bool forFastTable, int32_t countSym,
                                 const std::string& fragmentFolder)
    : FFastSymbolsAdr(fastSymbols), FForFastTable(forFastTable), FCountSym(countSym), FFragmentFolder(fragmentFolder) {
  // The copy must be filled before FillLists runs, because the list entries point into it.
  FFastSymbols.Assign(fastSymbols);
  FillLists();
}

const char* THolesFRGDialog::Caption() const {
  return FForFastTable ? "Условные обозначения крепежа" : "Условные обозначения отверстий крепежа";
}

// Must run after every operation that can replace symbols of the working copy: the entries, the
// current fastener and the hole list are raw pointers into it. The final SelectFast renews the
// current ones too.
void THolesFRGDialog::FillLists() {
  FModelList.clear();
  FAllList.clear();
  for (int32_t i = 0; i < FFastSymbols.Count(); ++i) {
    TOvFastSymbol* s = FFastSymbols.Items(i);
    const TFastEntry entry{MaterialCaption(s->Name), s};
    FAllList.push_back(entry);
    if (s->InModel()) FModelList.push_back(entry);
  }
  const auto byCaption = [](const TFastEntry& a, const TFastEntry& b) {
    return AnsiCompareText(a.Caption, b.Caption) < 0;
  };
  std::stable_sort(FModelList.begin(), FModelList.end(), byCaption);
  std::stable_sort(FAllList.begin(), FAllList.end(), byCaption);
  // Both are reset here because SelectFast sets the index of one tab only.
  FModelIndex = FAllIndex = -1;
  // The model's first fastener, on whichever tab is shown.
  FTab = ltModel;
  SelectFast(ltModel, FModelList.empty() ? -1 : 0);
}

void THolesFRGDialog::SetTab(TListTab tab) {
  FTab = tab;
  SelectFast(tab, List(tab).empty() ? -1 : 0);
}

void THolesFRGDialog::SelectFast(TListTab tab, int32_t index) {
  const std::vector<TFastEntry>& list = List(tab);
  // Any index outside the list means no selection, which empties the hole page as well.
  if (index < 0 || index >= static_cast<int32_t>(list.size())) index = -1;
  (tab == ltModel ? FModelIndex : FAllIndex) = index;
  FHolesInAll = tab == ltAll;
  FCurFastSymbol = index >= 0 ? list[size_t(index)].Symbol : nullptr;
  ShowFast();
  Changed();
}

void THolesFRGDialog::ShowFast() {
  if (FForFastTable) {
    FFastFragment = FCurFastSymbol ? FCurFastSymbol->FragmentFileName : std::string();
    FFastPreviewFile = SymbolPreviewFile(FFastFragment, FFragmentFolder);
  }
  FHoles.clear();
  if (FCurFastSymbol) {
    for (int32_t i = 0; i < FCurFastSymbol->Count(); ++i) {
      TOvHoleSymbol* h = FCurFastSymbol->Items(i);
      // On the model tab a fastener shows only its holes used in the model; on the other tab it
      // shows them all.
      if (!FHolesInAll && !h->InModel()) continue;
      std::string caption = "D=" + ChisloToStrRz(h->Diameter);
      if (h->Blind) caption += "x" + ChisloToStrRz(h->Depth);
      FHoles.push_back({caption, h});
    }
    // The order is that of text, not of numbers: "D=10" comes before "D=5".
    std::stable_sort(FHoles.begin(), FHoles.end(), [](const THoleEntry& a, const THoleEntry& b) {
      return AnsiCompareText(a.Caption, b.Caption) < 0;
    });
  }
  // Rebuilding always returns to the first hole. Edits of a single hole therefore call ShowHole
  // instead, which keeps the selection.
  FHoleIndex = FHoles.empty() ? -1 : 0;
  FCurHoleSymbol = FHoleIndex >= 0 ? FHoles[0].Symbol : nullptr;
  ShowHole();
}

void THolesFRGDialog::SelectHole(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(FHoles.size())) index = -1;
  FHoleIndex = index;
  FCurHoleSymbol = index >= 0 ? FHoles[size_t(index)].Symbol : nullptr;
  ShowHole();
  Changed();
}

// Returns a reference so that the same mapping serves reading and writing. Any value other than
// back or edge means the front.
std::string& THolesFRGDialog::SideField(TOvHoleSymbol& hole, TSymbolSide side) {
  switch (side) {
  case ssBack: return hole.BackFragment;
  case ssTorec: return hole.TorecFragment;
  default: return hole.FrontFragment;
  }
}

// What the other fasteners give a hole of this size on that side: each
// fragment once, not the one the combo shows.
std::vector<std::string> THolesFRGDialog::Suggest(TSymbolSide side, const std::string& text) const {
  std::vector<std::string> out;
  if (!FCurHoleSymbol) return out;
  const TOvHoleSymbol& cur = *FCurHoleSymbol;
  for (int32_t i = 0; i < FFastSymbols.Count(); ++i) {
    TOvHoleSymbol* h = FFastSymbols.Items(i)->FindHole(cur.Diameter, cur.Depth, cur.Blind);
    if (!h) continue;
    const std::string& f = SideField(*h, side);
    // The current fastener is scanned as well; the comparison with text is what keeps the hole's
    // own fragment out.
    if (f.empty() || f == text || std::find(out.begin(), out.end(), f) != out.end()) continue;
    out.push_back(f);
  }
  return out;
}

// Shows the current hole; writes nothing into it.
void THolesFRGDialog::ShowHole() {
  // Cleared first, so that without a current hole the page stays blank and the depth disabled.
  FDiameterText.clear();
  FDepthText.clear();
  FShortNameText.clear();
  FDepthEnabled = false;
  FSides = {};
  TOvHoleSymbol* h = FCurHoleSymbol;
  if (!h) return;
  FDiameterText = ChisloToStrRz(h->Diameter);
  FDepthEnabled = h->Blind;
  if (h->Blind) FDepthText = ChisloToStrRz(h->Depth);
  FShortNameText = h->GetShortName(FCountSym);
  for (int32_t s = 0; s < SymbolSideCount; ++s) {
    TSideView& v = FSides[size_t(s)];
    v.Text = SideField(*h, TSymbolSide(s));
    v.Suggestions = Suggest(TSymbolSide(s), v.Text);
    v.PreviewFile = SymbolPreviewFile(v.Text, FFragmentFolder);
  }
}

void THolesFRGDialog::EditShortName(const std::string& text) {
  if (!FCurHoleSymbol || !FCurFastSymbol) return;
  FShortNameText = text;
  // The comparison is exact, so text differing from the default in a single character is stored as
  // an own name.
  const std::string def = TOvHoleSymbol::GetShortNameExt(FCurFastSymbol->Name, true, FCountSym);
  FCurHoleSymbol->ShortName = text != def ? text : std::string();
}

void THolesFRGDialog::StoreSide(TSymbolSide side, const std::string& text) {
  if (!FCurHoleSymbol) return;
  // Stored before ShowHole, which resets FSides: text may refer to a string obtained through
  // Side().
  SideField(*FCurHoleSymbol, side) = text;
  ShowHole();
  Changed();
}

void THolesFRGDialog::ClearSide(TSymbolSide side) {
  StoreSide(side, std::string());
}

bool THolesFRGDialog::ChooseSideFile(TSymbolSide side) {
  if (!FCurHoleSymbol || !ChooseFile) return false;
  std::string file = SideField(*FCurHoleSymbol, side);
  if (!ChooseFile(SymbolFragmentDialogKind, file) || file.empty()) return false;
  StoreSide(side, file);
  return true;
}

void THolesFRGDialog::CopyParams() {
  if (!FCurHoleSymbol) return;
  // The clipboard owns a full copy, so it outlives a change of selection or the deletion of its
  // source.
  FClipHoleSymbol = std::make_unique<TOvHoleSymbol>();
  FClipHoleSymbol->Assign(*FCurHoleSymbol);
}

void THolesFRGDialog::PasteParams() {
  if (!FCurHoleSymbol || !FClipHoleSymbol) return;
  // Only the name and the three fragments are pasted. A 5x10 hole pasted onto an 8x12 one leaves
  // the target 8x12.
  FCurHoleSymbol->ShortName = FClipHoleSymbol->ShortName;
  FCurHoleSymbol->FrontFragment = FClipHoleSymbol->FrontFragment;
  FCurHoleSymbol->BackFragment = FClipHoleSymbol->BackFragment;
  FCurHoleSymbol->TorecFragment = FClipHoleSymbol->TorecFragment;
  ShowHole();
  Changed();
}

void THolesFRGDialog::ClearFastFragment() {
  if (!FCurFastSymbol) return;
  FCurFastSymbol->FragmentFileName.clear();
  ShowFast();
  Changed();
}

bool THolesFRGDialog::ChooseFastFile() {
  if (!FCurFastSymbol || !ChooseFile) return false;
  std::string file = FCurFastSymbol->FragmentFileName;
  if (!ChooseFile(FastFragmentDialogKind, file) || file.empty()) return false;
  FCurFastSymbol->FragmentFileName = file;
  ShowFast();
  Changed();
  return true;
}

namespace {

// The list without the groups the predicate drops (the rest copied with
// their in-model flags).
template <class Drop> void RemoveGroups(TOvFastSymbols& list, Drop drop) {
  TOvFastSymbols kept;
  for (int32_t i = 0; i < list.Count(); ++i)
    if (!drop(*list.Items(i))) kept.Add()->Assign(*list.Items(i));
  // Groups can only be dropped, so equal counts mean nothing changed and the list is left
  // untouched.
  if (kept.Count() != list.Count()) list.Assign(kept);
}

} // namespace

void THolesFRGDialog::DeleteSymbols(const std::vector<TOvFastSymbol*>& selected) {
  RemoveGroups(FFastSymbols, [&](const TOvFastSymbol& s) {
    // Symbols are matched by address, so the selection must come from the current lists; pointers
    // taken before an earlier rebuild may no longer match. Selected symbols that are in the model
    // are kept silently.
    return !s.InModel() && std::find(selected.begin(), selected.end(), &s) != selected.end();
  });
  FillLists();
}

void THolesFRGDialog::DeleteUnassigned() {
  const int32_t countSym = FCountSym;
  RemoveGroups(FFastSymbols, [countSym](const TOvFastSymbol& s) { return !s.InModel() && s.IsEmpty(countSym); });
  FillLists();
}

void THolesFRGDialog::ImportFromFastDB() {
  if (ImportHook) {
    // A set hook replaces the default import entirely; the lists are rebuilt in either case.
    ImportHook(FFastSymbols);
  } else {
    FFastSymbols.ImportHolesFromFastDB();
  }
  FillLists();
}

void THolesFRGDialog::Accept() {
  // Replaces the whole list, so deletions and imports take effect here too, whereas the groove
  // dialog only updates existing symbols.
  FFastSymbolsAdr.Assign(FFastSymbols);
}

} // namespace orv
