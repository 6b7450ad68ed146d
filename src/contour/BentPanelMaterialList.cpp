/*
 * Keeps the layers of one bent panel in a temporary material list and recomputes the dialog's
 * numbers as they change. LoadMaterials copies the panel's layers in, the editing methods work on
 * that copy, and the panel stays as it was until ApplyChanges writes the layers and the gap back.
 * Changes of layers or selection end in Update, which derives the total from the gap or the gap
 * from the total, sets the button states and calls OnChanged under a re-entry guard. The panel is
 * held by plain pointer and must stay alive while it is loaded.
 */
#include "contour/BentPanelMaterialList.h"

#include "base/FormulaEval.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "furniture/FurnPanel.h"

namespace orv {

namespace {

// Widths up to this mean a material of no fixed width.
constexpr double kNoWidth = 0.001;
// The tag the update holds while it writes.
constexpr int32_t kUpdatingTag = 5;

} // namespace

TBentPanelMaterialList::TBentPanelMaterialList() : FCurrentList(MakeIntf<TTempMebrinerials>()) {
  // Several layers may be of the same sheet material, so equal entries have to remain separate
  // items.
  FCurrentList->SetAllowDuplicates(true);
}

TBentPanelMaterialList::~TBentPanelMaterialList() = default;

std::string TBentPanelMaterialList::MaterialItemCaption(const std::string& name, double width) {
  std::string caption = MaterialCaption(name);
  if (width > kNoWidth) caption += " [" + FloatToStrDigits(width) + "]";
  return caption;
}

void TBentPanelMaterialList::LoadMaterials(TFurnPanel* panel, IMebrinerialBase* base) {
  FCurrentList->Clear();
  FSelectedLayer = -1;
  FPanel = panel;
  // The wrapper takes over a reference, so one is added for it first. Doing this before the
  // assignment also keeps a base alive that is loaded a second time.
  if (base) base->AddRef();
  FMtBase = TIntf<IMebrinerialBase>(base);
  FillBaseList();
  std::string margin = "0";
  if (panel) {
    if (!panel->MaterialName().empty())
      FCurrentList->Add(panel->MaterialName(), panel->Thickness(), panel->MaterialWidth());
    for (const auto& facing : *panel->Plastics())
      FCurrentList->Add(facing->Material(), facing->Thickness(), facing->MaterialWidth());
    margin = FloatToStrDigits(panel->InterlayerThickness());
  }
  FNumbers.MarginText = margin;
  UpdateFromGap();
}

void TBentPanelMaterialList::FillBaseList() {
  FBaseItems.clear();
  FSelectedBase = -1;
  if (!FMtBase) return;
  const int32_t count = FMtBase->MtCount();
  for (int32_t i = 0; i < count; ++i) {
    TIntf<IMebrinerial> m = FMtBase->GetMebrinerial(i);
    // A skipped entry makes rows and base indexes differ: with entry 1 nil, rows 0 and 1 stand for
    // indexes 0 and 2. AddSelected therefore goes through the stored Index.
    if (!m) continue;
    FBaseItems.push_back({MaterialItemCaption(m->Name(), m->GetWidth()), i});
  }
}

void TBentPanelMaterialList::SetSelectedBase(int32_t row) {
  FSelectedBase = row >= 0 && row < static_cast<int32_t>(FBaseItems.size()) ? row : -1;
  UpdateFromGap();
}

std::string TBentPanelMaterialList::LayerCaption(int32_t index) const {
  TIntf<IMebrinerial> m = Layer(index);
  return m ? MaterialItemCaption(m->Name(), m->GetWidth()) : std::string();
}

void TBentPanelMaterialList::SetSelectedLayer(int32_t index) {
  FSelectedLayer = index >= 0 && index < LayerCount() ? index : -1;
  UpdateFromGap();
}

bool TBentPanelMaterialList::AddSelected() {
  if (FSelectedBase < 0 || !FMtBase) return false;
  TIntf<IMebrinerial> m = FMtBase->GetMebrinerial(FBaseItems[size_t(FSelectedBase)].Index);
  if (!m) return false;
  const double width = m->GetWidth();
  if (width > kNoWidth && FPanel) {
    // The material's width has to cover the panel across its texture.
    const double extent =
        FPanel->TextureOrientation() == ftoHorizontal ? FPanel->ContourHeight() : FPanel->ContourWidth();
    // The tolerance lets an exact fit pass: for a width of 600 an extent of 600.0005 is accepted
    // and 601 is refused.
    if (extent > width + kNoWidth) {
      TDialogs::MsgBoxFmt(TranslateStr("Ширина панели [%g] превышает ширину материала [%g]"),
                          {TFormatArg(extent), TFormatArg(width)});
      return false;
    }
  }
  // No selection (-1) gives position 0, a selected layer 2 gives 3. The new layer becomes the
  // selected one, so repeated adding stacks the layers in the order of the clicks.
  const int32_t at = FSelectedLayer + 1;
  FCurrentList->Insert(at, m->Name(), m->GetThickness(), width);
  FSelectedLayer = at;
  UpdateFromGap();
  return true;
}

bool TBentPanelMaterialList::RemoveSelected() {
  if (FSelectedLayer < 0) return false;
  FCurrentList->Delete(FSelectedLayer);
  // Removing the only layer gives -1, which is the value for no selection.
  FSelectedLayer = LayerCount() - 1;
  UpdateFromGap();
  return true;
}

bool TBentPanelMaterialList::DropSelectedAt(int32_t targetIndex) {
  if (FSelectedLayer < 0) return false;
  // With four layers, a target of -1 or 9 becomes 3; if layer 3 is the selected one, nothing
  // moves.
  const int32_t target = targetIndex < 0 || targetIndex >= LayerCount() ? LayerCount() - 1 : targetIndex;
  if (target == FSelectedLayer) return false;
  FCurrentList->Move(FSelectedLayer, target);
  FSelectedLayer = target;
  UpdateFromGap();
  return true;
}

void TBentPanelMaterialList::EditMaterials() {
  if (!FMtBase) return;
  FMtBase->SelectMaterial(false);
  FillBaseList();
  UpdateFromGap();
}

void TBentPanelMaterialList::MarginChanged(const std::string& text) {
  if (FUpdateTag == kUpdatingTag) return;
  FNumbers.MarginText = text;
  // Text that is not a number yet stays as typed and leaves the other numbers alone, so typing is
  // not disturbed.
  double value = 0;
  if (TryTextToFloat(text, value)) UpdateFromGap();
}

void TBentPanelMaterialList::ThicknessChanged(const std::string& text) {
  if (FUpdateTag == kUpdatingTag) return;
  FNumbers.ThicknessText = text;
  double value = 0;
  if (TryTextToFloat(text, value)) UpdateFromTotal();
}

void TBentPanelMaterialList::UpdateFromGap() {
  Update(false);
}

void TBentPanelMaterialList::UpdateFromTotal() {
  Update(true);
}

void TBentPanelMaterialList::Update(bool fromTotal) {
  if (FUpdateTag == kUpdatingTag) return;
  FUpdateTag = kUpdatingTag;
  try {
    TBentPanelNumbers& n = FNumbers;
    const int32_t count = LayerCount();
    double sum = 0;
    for (int32_t i = 0; i < count; ++i)
      sum += Layer(i)->GetThickness();
    n.Sum = sum;
    n.MatThickText = FloatToStrDigits(sum);
    // An empty list has no gaps (not minus one of them).
    const int32_t gaps = count > 1 ? count - 1 : 0;
    // Three layers of 6 give a sum of 18 and two gaps: a gap of 0.5 makes the total 19, while a
    // typed total of 20 makes the gap (20 - 18) / 2 = 1.
    if (!fromTotal) {
      n.Gap = EvalFormulaDef(n.MarginText, 0);
      n.Total = gaps * n.Gap + sum;
      n.ThicknessText = FloatToStrDigits(n.Total);
    } else {
      n.Total = EvalFormulaDef(n.ThicknessText, 0);
      // With fewer than two layers there is no gap to fit: it stays as it
      // was, so that a layer added later does not take the total as its gap.
      n.Gap = EvalFormulaDef(n.MarginText, 0);
      if (gaps > 0) {
        n.Gap = (n.Total - sum) / gaps;
        n.MarginText = FloatToStrDigits(n.Gap);
      }
    }
    n.AddEnabled = FSelectedBase >= 0;
    n.RemoveEnabled = FSelectedLayer >= 0;
    n.OKEnabled = count > 0 && n.Total > 0;
    // A total below the sum makes the gap negative: 15 for three layers of 6 gives -1.5. That
    // colours the margin, while OKEnabled looks only at the layer count and the total.
    n.MarginRed = n.Gap < 0;
    n.ThicknessRed = n.Total < 0;
    if (OnChanged) OnChanged();
  } catch (...) {
    // Without this release an exception, for instance from OnChanged, would leave the guard set
    // and every later update would return at once.
    FUpdateTag = 0;
    throw;
  }
  FUpdateTag = 0;
}

void TBentPanelMaterialList::ApplyChanges() const {
  if (FPanel) ApplyChanges(*FPanel);
}

void TBentPanelMaterialList::ApplyChanges(TFurnPanel& panel) const {
  const int32_t count = LayerCount();
  // An empty list leaves the panel's own material as it is; its facings are still cleared below.
  if (count > 0) {
    TIntf<IMebrinerial> first = Layer(0);
    panel.SetMaterialName(first->Name());
    panel.SetThickness(first->GetThickness());
    panel.SetMaterialWidth(first->GetWidth());
  }
  TFurnPlasticList* facings = panel.Plastics();
  facings->Clear();
  for (int32_t i = 1; i < count; ++i) {
    TIntf<IMebrinerial> m = Layer(i);
    TFurnPlastic* facing = facings->Add();
    facing->SetMaterial(m->Name());
    facing->SetMaterialWidth(m->GetWidth());
    facing->SetThickness(m->GetThickness());
    facing->SetSide(fpfFront);
    facing->SetTextureOrientation(panel.TextureOrientation());
  }
  // Both directions of Update keep the margin text current, so it holds the gap even when the user
  // typed the total.
  panel.SetInterlayerThickness(EvalFormulaDef(FNumbers.MarginText, 0));
}

} // namespace orv
