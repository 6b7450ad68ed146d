/*
 * Holds the state and rules of a facing replacement dialog. A factory picks the mode and calls
 * UpdateList, which fetches the facings and sets up an empty replacement for each;
 * ChooseNewMaterial and CancelMaterial then fill or clear the replacement of the current row. Ok
 * either starts the replacement by hand or passes the chosen pairs to the caller as two parallel
 * lists. FItems and FNewMaterials share one index, which is the table row minus 1.
 */
#include "view3d/ButtReplacement.h"

#include <algorithm>
#include <cmath>

#include "base/FormatArgs.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"

namespace orv {

namespace {

// Thicknesses closer than this are the same.
constexpr double kSameThickness = 0.001;
// The share of the form width both columns take together.
constexpr double kColumnsShare = 0.98;

int32_t Round(double value) {
  return static_cast<int32_t>(std::lround(value));
}

} // namespace

bool IsEdgeTrim(IButtMaterial* material) {
  return material && !material->GetEdging().empty();
}

std::string ButtMaterialCaption(IButtMaterial* material) {
  if (!material) return {};
  const std::string caption = MaterialCaption(material->Name());
  // Edging is tested before thickness, so an edge trim gets this suffix even when it has a
  // thickness.
  if (IsEdgeTrim(material)) return TranslateFmt("%s [кант]", {caption});
  if (material->GetThickness() > 0) return FormatArgs("%s (%g)", {caption, material->GetThickness()});
  return caption;
}

TButtColumnWidths LayoutButtColumns(int32_t formWidth, int32_t col0Width) {
  if (formWidth <= 0) return {col0Width, 0};
  const double share = static_cast<double>(col0Width) / formWidth;
  return {Round(formWidth * share), Round((kColumnsShare - share) * formWidth)};
}

int32_t LoadButtColumnWidth(TXmlNode formNode, int32_t formWidth) {
  if (!formNode) return -1;
  TXmlNode table = formNode.NodeByName("Table");
  if (!table) return -1;
  // A stored share of 0.375 gives 375 in a form 1000 wide. The key's spelling must stay the same
  // here and in SaveButtColumnWidth, or stored widths are no longer found.
  return Round(formWidth * table.ReadFloat("CollumnWidth", 0));
}

void SaveButtColumnWidth(TXmlNode formNode, int32_t formWidth, int32_t col0Width) {
  if (!formNode || formWidth <= 0) return;
  TXmlNode table = formNode.NodeFindOrCreate("Table");
  // Always written: a share of 0 must not read back as "no table stored".
  table.NodeFindOrCreate("CollumnWidth").SetValueAsString(FormatArgs("%g", {double(col0Width) / formWidth}));
}

TButtKeyAction ButtKeyAction(bool enterKey, bool ctrl, bool shift, bool alt, bool inTable) {
  if (!enterKey) return bkaNone;
  // Ctrl is tested first, so it confirms inside the table as well, and also with Shift or Alt
  // held.
  if (ctrl) return bkaConfirm;
  if (inTable && !shift && !alt) return bkaChoose;
  return bkaNone;
}

// The table stays empty until UpdateList runs; the factories call it once the mode is set, since
// the mode decides which facings are fetched.
TButtReplacement::TButtReplacement(TGetMaterialsEvent get, TReplaceMaterialEvent replace,
                                   TReplaceMaterialHandEvent hand)
    : FGetEvent(std::move(get)), FReplaceEvent(std::move(replace)), FReplaceHandEvent(std::move(hand)) {
  MaterialBase = [] {
    // The result stays empty when the library supplies no base, and ChooseNewMaterial then gives
    // up.
    TIntf<IButtMaterialBase> base;
    GetButtMaterialBase(base);
    return base;
  };
}

std::unique_ptr<TButtReplacement> TButtReplacement::ForReplace(TGetMaterialsEvent get, TReplaceMaterialEvent replace,
                                                               bool selected, TReplaceMaterialHandEvent hand) {
  auto r = std::make_unique<TButtReplacement>(std::move(get), std::move(replace), std::move(hand));
  if (selected)
    r->FMode = brmSelected;
  else
    r->FSelectedVisible = false;
  // OnChanged cannot be set yet, so this first fill notifies nobody; the owner has to show the
  // initial state itself.
  r->UpdateList();
  return r;
}

std::unique_ptr<TButtReplacement> TButtReplacement::ForContourEditor(TGetMaterialsEvent get,
                                                                     TReplaceMaterialEvent replace) {
  auto r = std::make_unique<TButtReplacement>(std::move(get), std::move(replace), nullptr);
  r->FOptionsVisible = false;
  // Needed because the default mode, brmBySelect, disables the table and makes Ok call the hand
  // handler, which is null here.
  r->FMode = brmAll;
  r->UpdateList();
  return r;
}

std::unique_ptr<TButtReplacement> TButtReplacement::ForFiles(TGetMaterialsEvent get, TReplaceMaterialEvent replace) {
  return ForContourEditor(std::move(get), std::move(replace));
}

void TButtReplacement::SetMode(TButtReplaceMode mode) {
  FMode = mode;
  UpdateList();
}

void TButtReplacement::UpdateList() {
  if (!FGetEvent) return;
  // Emptied before the handler is called: if it throws, FCount is 0 and IsDataRow rejects every
  // row, so no stale facing can be reached.
  FMaterials.Reset();
  FItems.clear();
  FCount = 0;
  FNewMaterials.clear();
  FMaterials = FGetEvent(FMode == brmSelected);
  FCount = FMaterials ? std::max<int32_t>(FMaterials->MtCount(), 0) : 0;
  for (int32_t i = 0; i < FCount; ++i) {
    FItems.push_back(FMaterials->GetButtMaterial(i));
    // An empty entry means that no replacement is chosen for this facing.
    FNewMaterials.emplace_back();
  }
  FRow = FCount > 0 ? 1 : 0;
  Changed();
}

std::string TButtReplacement::Cell(int32_t col, int32_t row) const {
  if (row == 0) return TranslateStr(col == 0 ? "Текущий материал" : "Новый материал");
  if (!IsDataRow(row)) return {};
  const size_t i = static_cast<size_t>(row - 1);
  if (col == 0) return ButtMaterialCaption(FItems[i].Get());
  if (col == 1) return ButtMaterialCaption(FNewMaterials[i].Get());
  return {};
}

IButtMaterial* TButtReplacement::Material(int32_t index) const {
  if (index < 0 || index >= FCount) return nullptr;
  return FItems[static_cast<size_t>(index)].Get();
}

IButtMaterial* TButtReplacement::NewMaterial(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(FNewMaterials.size())) return nullptr;
  return FNewMaterials[static_cast<size_t>(index)].Get();
}

void TButtReplacement::SetRow(int32_t row) {
  // Asking for the current row again is ignored, which spares a needless notification. With 3
  // facings the rows 0 to 3 are accepted.
  if (row < 0 || row >= RowCount() || row == FRow) return;
  FRow = row;
  Changed();
}

bool TButtReplacement::ChooseNewMaterial() {
  if (!TableEnabled() || !IsDataRow(FRow)) return false;
  const int32_t index = FRow - 1;
  // Holds its own reference, so the old facing stays alive while the dialogs below are open.
  TIntf<IButtMaterial> old = FItems[static_cast<size_t>(index)];
  if (!old) return false;
  TIntf<IButtMaterialBase> base = MaterialBase ? MaterialBase() : TIntf<IButtMaterialBase>();
  if (!base) return false;
  TIntf<IButtMaterial> chosen = base->SelectMaterial(false, IsEdgeTrim(old.Get()));
  if (!chosen) return false;
  // The tests run left to right and the question comes last, so it appears only when they all
  // fail: going from 0.4 to 2 asks, while equal thicknesses or an edge trim on either side do not.
  // On refusal the row keeps any replacement chosen earlier.
  const bool accepted = IsEdgeTrim(chosen.Get()) || IsEdgeTrim(old.Get()) ||
                        std::fabs(chosen->GetThickness() - old->GetThickness()) < kSameThickness ||
                        TDialogs::MsgDlgYesNo(TranslateFmt("Толщина нового материала = %g\r\n"
                                                           "Толщина заменяемого = %g\r\nПродолжить?",
                                                           {chosen->GetThickness(), old->GetThickness()}),
                                              mtWarning);
  if (!accepted) return false;
  FNewMaterials[static_cast<size_t>(index)] = chosen;
  Changed();
  return true;
}

void TButtReplacement::CancelMaterial() {
  if (!TableEnabled() || !IsDataRow(FRow)) return;
  const size_t i = static_cast<size_t>(FRow - 1);
  FNewMaterials[i].Reset();
  Changed();
}

void TButtReplacement::Ok() {
  if (FMode == brmBySelect) {
    if (FReplaceHandEvent) FReplaceHandEvent();
    return;
  }
  TIntf<TTempButtMaterials> oldList = MakeIntf<TTempButtMaterials>();
  TIntf<TTempButtMaterials> newList = MakeIntf<TTempButtMaterials>();
  // Two rows may get the same new facing, and the handler pairs the lists by index. If rows 1 and
  // 3 both change to X, the lists must be {A, C} and {X, X}; dropping the second X would break the
  // pairing.
  oldList->SetAllowDuplicates(true);
  newList->SetAllowDuplicates(true);
  for (int32_t i = 0; i < FCount; ++i) {
    IButtMaterial* chosen = FNewMaterials[static_cast<size_t>(i)].Get();
    if (!chosen) continue;
    IButtMaterial* old = FItems[static_cast<size_t>(i)].Get();
    // Both checks come before either Add, so a skipped row adds to neither list and the two stay
    // equally long.
    if (!old) continue;
    TIntf<IButtMaterial> oldCopy = oldList->Add(old->Name(), old->GetThickness());
    AssignButtMaterial(old, oldCopy.Get());
    TIntf<IButtMaterial> newCopy = newList->Add(chosen->Name(), chosen->GetThickness());
    AssignButtMaterial(chosen, newCopy.Get());
  }
  // Called even when no row has a replacement, with two empty lists. The lists belong to this
  // call, so a handler that wants them longer must hold its own reference.
  if (FReplaceEvent) FReplaceEvent(oldList.Get(), newList.Get(), FMode == brmSelected);
}

} // namespace orv
