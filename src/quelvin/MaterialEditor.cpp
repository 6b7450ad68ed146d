/*
 * Keeps two lists of material pointers, used and all, with a selection and a snapshot of control
 * values, and carries out edits on the selected materials. Nearly every edit goes through Apply,
 * which announces each material, drops its cached image, changes it, then refreshes the view and
 * the controls. The pointers refer to entries of the designer's material list, so UpdateMtList has
 * to run after materials are added or removed there. Number texts are checked and limited before
 * they reach a material.
 */
#include "quelvin/MaterialEditor.h"

#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "base/OrvUtils.h"
#include "formats/NativeXml.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "platform/StrUtils.h"

namespace orv::quelvin {

TMtEditorFlags& MtEditorFlags() {
  // One instance is shared by all callers and created on the first call.
  static TMtEditorFlags flags;
  return flags;
}

TMaterialEditor::TMaterialEditor(TDesigner3D* ds, const std::string& texPath)
    : FDS(ds), FMtList(ds->MtList()), FMtCache(ds->Render()) {
  // The texture folder is set before the lists are built and the first material is read.
  FMtList->SetTexPath(texPath);
  UpdateMtList();
}

std::string TMaterialEditor::Caption(const TMaterial* mt) {
  return MaterialCaption(mt->MaterialName());
}

void TMaterialEditor::UpdateMtList() {
  FUsed.clear();
  FAll.clear();
  for (TMaterial* mt : FMtList->Materials()) {
    if (mt->MaterialName().find("~$$$") != std::string::npos) continue;
    if (FDS->Model()->IsMaterialUse(mt)) FUsed.push_back(mt);
    FAll.push_back(mt);
  }
  // The comparison ignores case, and the stable sort leaves materials with equal captions in the
  // designer list's order.
  std::stable_sort(FAll.begin(), FAll.end(), [](const TMaterial* a, const TMaterial* b) {
    return UnicodeLowerCase(Caption(a)) < UnicodeLowerCase(Caption(b));
  });
  if (!FUsed.empty()) {
    FPage = 0;
    // The previous selection is always replaced, so a caller that wants to keep it must select
    // again afterwards.
    FSelection = {FUsed.front()};
  } else if (!FAll.empty()) {
    FPage = 1;
    FSelection = {FAll.front()};
  } else {
    FSelection.clear();
  }
  UpdateControlsState();
}

int32_t TMaterialEditor::DeleteUnused() {
  if (FPage != 1) return 0;
  int32_t removed = 0;
  // Working on a copy keeps the loop valid even if the OnMaterialChanging handler alters the
  // selection.
  const std::vector<TMaterial*> selection = FSelection;
  for (TMaterial* mt : selection) {
    if (FDS->Model()->IsMaterialUse(mt)) continue;
    if (OnMaterialChanging) OnMaterialChanging(mt);
    // The cached image is dropped while the material is still in the list, because the pointer may
    // not be used after Remove.
    FMtCache.Delete(mt);
    if (FMtList->Remove(mt)) ++removed;
  }
  FSelection.clear();
  UpdateMtList();
  // UpdateMtList switches to page 0 when any material is in use, so the page is put back. Its new
  // selection survives, since every used material is also in FAll.
  SetPage(1);
  if (OnChanged) OnChanged(false);
  return removed;
}

void TMaterialEditor::SetPage(int32_t page) {
  FPage = page == 0 ? 0 : 1;
  const auto& list = FPage == 0 ? FUsed : FAll;
  std::vector<TMaterial*> kept;
  // Rows missing from the new page are dropped, so going from all to used can leave nothing
  // selected and the controls disabled.
  for (TMaterial* mt : FSelection)
    if (std::find(list.begin(), list.end(), mt) != list.end()) kept.push_back(mt);
  FSelection = kept;
  UpdateControlsState();
}

void TMaterialEditor::Select(const std::vector<TMaterial*>& selection) {
  FSelection = selection;
  UpdateControlsState();
}

void TMaterialEditor::SetActive(TMaterial* mt) {
  // A used material is on both lists, and the used page takes precedence.
  if (std::find(FUsed.begin(), FUsed.end(), mt) != FUsed.end())
    FPage = 0;
  else if (std::find(FAll.begin(), FAll.end(), mt) != FAll.end())
    FPage = 1;
  else
    return;
  FSelection = {mt};
  UpdateControlsState();
}

TMtControls TMaterialEditor::UpdateControlsState() {
  TMtControls c;
  TMaterial* mt = ActiveMt();
  if (mt) {
    c.Enabled = true;
    c.ColorUseIndex = mt->ColorUse() ? 0 : 1;
    c.Color = mt->DiffuseColor();
    c.TexturePath = mt->Path();
    c.StepX = static_cast<int32_t>(std::lround(mt->TexSX()));
    c.StepY = static_cast<int32_t>(std::lround(mt->TexSY()));
    c.OffsetX = static_cast<int32_t>(std::lround(mt->TexDX()));
    c.OffsetY = static_cast<int32_t>(std::lround(mt->TexDY()));
    c.Transparency = static_cast<int32_t>(std::lround(mt->TransparentValue() * 100));
    c.Reflection = static_cast<int32_t>(std::lround(mt->MirrorValue() * 100));
    // Shininess runs on a scale of 128 against the track bar's 100: 64 shows as 50, and SetExtras
    // turns 50 back into 64.
    c.Sharpness = static_cast<int32_t>(std::lround(mt->ShinessValue() / 1.28));
    c.Brightness = static_cast<int32_t>(std::lround(mt->BrightValue() * 100));
    c.Angle = std::clamp(static_cast<int32_t>(std::lround(mt->Angle())), 0, 360);
    c.Stretch = mt->Stretch();
    // This writes to the material itself, so a refresh of the controls can change the active
    // material.
    if (mt->Stretch() && mt->Retry()) mt->SetRetry(false);
    c.Mirror = mt->Retry();
  }
  // Works on the rounded, clamped angle: 89.6 counts as 90, while 360 gives -1 rather than 0. With
  // no active material the default angle 0 gives 0.
  c.Orientation = (c.Angle % 90 == 0 && c.Angle < 360) ? c.Angle : -1;
  FControls = c;
  return c;
}

void TMaterialEditor::Apply(const std::function<void(TMaterial*)>& change, bool textureCoords) {
  for (TMaterial* mt : FSelection) {
    // The handler and the cache come before the change, so the handler still sees the old values.
    if (OnMaterialChanging) OnMaterialChanging(mt);
    FMtCache.Delete(mt);
    change(mt);
  }
  // Texture coordinates are recalculated before the repaint so that the view is drawn with the new
  // placement.
  if (textureCoords) FDS->UpdateTextureCoord();
  FDS->Repaint();
  // The controls are refreshed before OnChanged, so its handler can read current values from
  // Controls(). Both steps run even with an empty selection.
  UpdateControlsState();
  if (OnChanged) OnChanged(textureCoords);
}

void TMaterialEditor::SetColorUse(bool colorUse) {
  Apply([&](TMaterial* mt) { mt->SetColorUse(colorUse); }, false);
}

void TMaterialEditor::SetColor(TColor color) {
  Apply(
      [&](TMaterial* mt) {
        mt->SetDiffuseColor(color);
        // Picking a colour also switches the material from texture to colour; AssignTexture does
        // the reverse.
        mt->SetColorUse(true);
      },
      false);
}

void TMaterialEditor::AssignTexture(const std::string& fileName) {
  Apply(
      [&](TMaterial* mt) {
        mt->SetPath(fileName);
        mt->SetColorUse(false);
      },
      true);
}

void TMaterialEditor::ClearTexture() {
  Apply(
      [](TMaterial* mt) {
        mt->SetPath("");
        mt->SetAngle(0);
        mt->SetStretch(true);
        mt->SetColorUse(false);
      },
      true);
}

void TMaterialEditor::DeleteColor() {
  // The active material alone decides, but the change then reaches the whole selection, including
  // materials that show a texture.
  if (!ActiveMt() || !ActiveMt()->ColorUse()) return;
  Apply(
      [](TMaterial* mt) {
        mt->SetDiffuseColor(MtEditorResetColor);
        mt->SetColorUse(false);
      },
      false);
}

void TMaterialEditor::SetExtras(int32_t transparency, int32_t reflection, int32_t sharpness, int32_t brightness) {
  Apply(
      [&](TMaterial* mt) {
        mt->SetTransparentValue(static_cast<float>(transparency / 100.0));
        mt->SetMirrorValue(static_cast<float>(reflection / 100.0));
        mt->SetShinessValue(static_cast<float>(sharpness * 1.28));
        mt->SetBrightValue(static_cast<float>(brightness / 100.0));
      },
      false);
}

void TMaterialEditor::SetStretch(bool down) {
  Apply([&](TMaterial* mt) { mt->SetStretch(down); }, true);
}

void TMaterialEditor::SetMirror(bool down) {
  Apply([&](TMaterial* mt) { mt->SetRetry(down); }, false);
}

bool TMaterialEditor::IsValidNumberText(const std::string& text) {
  // Ten digits can exceed 32 bits but fit in 64, which is why callers parse with stoll and clamp
  // before narrowing. Signs, spaces and decimal points are refused.
  if (text.empty() || text.size() > 10) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

// The value a spin edit of that range holds after the text.
std::optional<int64_t> SpinValue(const std::string& text, int64_t lo, int64_t hi) {
  if (!TMaterialEditor::IsValidNumberText(text)) return std::nullopt;
  return std::clamp<int64_t>(std::stoll(text), lo, hi);
}

} // namespace

std::optional<int32_t> TMaterialEditor::ExtraTextValue(const std::string& text) {
  if (!IsValidNumberText(text)) return std::nullopt;
  // Clamping comes before the cast, so "9999999999" gives 100 instead of overflowing.
  return static_cast<int32_t>(std::clamp<int64_t>(std::stoll(text), 0, 100));
}

void TMaterialEditor::ApplyPlacement(const std::string& stepX, const std::string& stepY, const std::string& offsetX,
                                     const std::string& offsetY, const std::string& angle) {
  // A step typed as 0 is ignored before the spin edit's lower limit applies.
  const auto step = [](const std::string& text) -> std::optional<int64_t> {
    // The early exit keeps "0" from being raised to 1 by the clamp, while "20000" becomes 10000.
    if (!IsValidNumberText(text) || std::stoll(text) == 0) return std::nullopt;
    return SpinValue(text, 1, 10000);
  };
  const auto sx = step(stepX), sy = step(stepY);
  const auto dx = SpinValue(offsetX, 0, 10000), dy = SpinValue(offsetY, 0, 10000);
  const auto a = IsValidNumberText(angle) ? std::optional<int64_t>(std::stoll(angle)) : std::nullopt;
  Apply(
      [&](TMaterial* mt) {
        // An empty optional leaves that property as each material had it, so one bad text does not
        // block the others.
        if (sx) mt->SetTexSX(static_cast<float>(*sx));
        if (sy) mt->SetTexSY(static_cast<float>(*sy));
        if (dx) mt->SetTexDX(static_cast<float>(*dx));
        if (dy) mt->SetTexDY(static_cast<float>(*dy));
        if (a) mt->SetAngle(static_cast<float>(*a));
      },
      true);
}

void TMaterialEditor::SetAngle(int32_t degrees) {
  const int32_t pos = std::clamp(degrees, 0, 360);
  const std::string text = std::to_string(pos);
  // The steps and offsets come from the controls, so every selected material also takes on the
  // active one's displayed placement. A negative offset turns into a text with a minus sign, which
  // is refused and so left alone.
  ApplyPlacement(std::to_string(FControls.StepX), std::to_string(FControls.StepY), std::to_string(FControls.OffsetX),
                 std::to_string(FControls.OffsetY), text);
}

void TMaterialEditor::AngleTextChanged(const std::string& text) {
  if (!IsValidNumberText(text)) return;
  SetAngle(static_cast<int32_t>(std::clamp<int64_t>(std::stoll(text), 0, 360)));
}

std::string TMaterialEditor::CopyParams() const {
  TMaterial* mt = ActiveMt();
  if (!mt) return {};
  TNativeXml xml("Material");
  xml.SetXmlFormat(TXmlFormat::xfReadable);
  xml.Root().AttributeAdd("Name", mt->MaterialName());
  mt->SaveToXml(xml.Root());
  return xml.WriteToString();
}

bool TMaterialEditor::PasteParams(const std::string& text) {
  TNativeXml xml;
  try {
    xml.ReadFromString(text);
  } catch (const Exception&) {
    return false;
  }
  if (xml.RootName().empty() || !xml.Root()) return false;
  // Parsing is finished before Apply starts, so a text that cannot be read leaves every material
  // untouched. Texture coordinates are updated too, as the parameters may include placement.
  Apply([&](TMaterial* mt) { mt->LoadFromXml(xml.Root()); }, true);
  return true;
}

} // namespace orv::quelvin
