/*
 * Turns a picked object into the one a click selects, handles the default tool's shortcut keys,
 * and reduces a model to flags and counters. GetSelectObj goes by the options' flags and the chain
 * of owners. The shortcut keys flip values in the shared settings and then have the host apply
 * them. TModelState::Update walks the object tree through ForEachBelow and builds its result from
 * scratch, so only Valid and IsDrawing survive a call.
 */
#include "view3d/Child3DActions.h"

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.Model.h"
#include "view3d/MainFormIntf.h"
#include "view3d/Plane3DObjects.h"

namespace orv {

namespace {

// Compares the class itself, so an object of a class derived from cls does not match, unlike with
// InheritsFrom.
bool IsExactly(const TObject3D* obj, T3DObjectClass cls) {
  return obj->ClassType() == cls;
}

// Every object below the list, each before the objects inside it.
template <class F> void ForEachBelow(const T3DObjectList* list, F&& visit) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* obj = list->Objects(i);
    visit(obj);
    if (obj->List()) ForEachBelow(static_cast<const T3DObjectList*>(obj), visit);
  }
}

} // namespace

// ---- T3DActionOptions ----

TObject3D* T3DActionOptions::GetSelectObj(TObject3D* obj) {
  if (!obj) return nullptr;
  TObject3D* result = nullptr;
  TObject3D* c = obj;
  // The loop climbs only in top-level mode. For a panel in a block in a layer, c goes from the
  // panel to the block; the block's owner is the layer, so the block is the result if that layer
  // is selectable.
  for (;;) {
    if (IsExactly(c, &TLayer3D::ClassInfo) || IsExactly(c, &TModelLimits::ClassInfo)) break;
    if (FSelectTopLevelObjects) {
      T3DObjectList* owner = c->Owner();
      // In top-level mode a hidden owner on the way up ends the search with nothing selected.
      if (!owner || !owner->Visible()) break;
      if (IsExactly(owner, &TLayer3D::ClassInfo)) {
        if (static_cast<TLayer3D*>(owner)->Selectable()) result = c;
        break;
      }
      if (IsExactly(owner, &TModel3D::ClassInfo)) {
        result = c;
        break;
      }
      c = owner;
      continue;
    }
    result = c;
    // Outside top-level mode the object itself is the answer, but one unselectable layer anywhere
    // above it cancels that.
    for (T3DObjectList* owner = c->Owner(); owner; owner = owner->Owner())
      if (owner->InheritsFrom(&TLayer3D::ClassInfo) && !static_cast<TLayer3D*>(owner)->Selectable()) {
        result = nullptr;
        break;
      }
    break;
  }
  // The filter looks at the result, not at the clicked object, so in top-level mode a hidden
  // member can still yield its visible block.
  if (result && !SelectAuxObjects() && (!result->Visible() || result->InheritsFrom(&TAuxLine3D::ClassInfo)))
    return nullptr;
  return result;
}

int32_t T3DActionOptions::GetLayersList(TList3D* list) const {
  TModel3D* model = DS() ? DS()->Model() : nullptr;
  if (!model) return 0;
  int32_t count = 0;
  for (int32_t i = 0; i < model->Count(); ++i) {
    TObject3D* obj = model->Objects(i);
    if (!IsExactly(obj, &TLayer3D::ClassInfo)) continue;
    ++count;
    if (list) list->Add(obj);
  }
  return count;
}

// ---- TDefaultAction ----

void TDefaultAction::InitAction() {
  TMoveLightAction::InitAction();
  SetSelectObjects(true);
  SetShowPoints(true);
  SetShowEdges(false);
}

void TDefaultAction::SwitchSetting(bool& setting, const char* onText, const char* offText, const char* key) {
  // The reference points into the shared settings, so the flip has to precede ApplyOptions and the
  // choice of the text.
  setting = !setting;
  if (IMainForm* host = MainFormIntf()) host->ApplyOptions();
  const std::string text = TranslateStr(setting ? onText : offText);
  SetHint(text);
  TMessageRequest next;
  next.MessageKey = key;
  TDialogs::MsgBoxCheck(text);
}

void TDefaultAction::KeyDown(uint16_t& key, TShiftState shift) {
  switch (key) {
  case 27:
    // With a child tool running or nothing picked, Escape reaches the inherited handler unchanged;
    // otherwise that handler gets key 0.
    if (!ChildAction() && Model() && (Model()->HasSelection() || Model()->HighlightCount() > 0)) {
      Model()->UnPickAll();
      key = 0;
    }
    break;
  case 32:
    if (TOvParams* params = OvParams())
      SwitchSetting(params->GLPar().SelectFasteners, FastenersOnText, FastenersOffText, "SelectFasteners");
    key = 0;
    break;
  case 9:
    if (TOvParams* params = OvParams())
      SwitchSetting(params->GLPar().SelectObjectsInsideBlocks, BlocksOnText, BlocksOffText, "SelectBlocks");
    key = 0;
    break;
  default: break;
  }
  TMoveLightAction::KeyDown(key, shift);
}

// ---- TModelState ----

void TModelState::Update(T3DObjectList* root) {
  // The fresh object assigned below clears everything, so the two kept fields are saved first. A
  // null root leaves the rest at its defaults.
  const bool valid = Valid;
  const bool isDrawing = IsDrawing;
  *this = TModelState();
  Valid = valid;
  IsDrawing = isDrawing;
  if (!root) return;
  ForEachBelow(root, [this](TObject3D* obj) {
    const bool limits = obj->InheritsFrom(&TModelLimits::ClassInfo);
    if (!obj->Visible() && !obj->InheritsFrom(&TLayer3D::ClassInfo) && !limits) InvisibleObjects = true;
    if (obj->List()) {
      if (obj->InheritsFrom(&TAsmKit::ClassInfo)) {
        AsmKitExists = true;
        ElemsExists = true;
      } else if (obj->InheritsFrom(&TFurnBlock::ClassInfo)) {
        BlockExists = true;
        if (static_cast<TFurnBlock*>(obj)->DatumMode() != fdmNone) FurnitureExists = true;
        ElemsExists = true;
      } else if (obj->InheritsFrom(&TFurnAsm::ClassInfo)) {
        AssemblyExists = true;
        ElemsExists = true;
      }
      // Ends only the visit to the list itself: ForEachBelow still goes into its members.
      return;
    }
    if (obj->InheritsFrom(&TAuxLine3D::ClassInfo)) {
      AuxExists = true;
      ElemsExists = true;
    }
    if (obj->InheritsFrom(&TPlane3DObject::ClassInfo)) {
      Elem2DExists = true;
      ElemsExists = true;
    }
    if (obj->InheritsFrom(&TFastener::ClassInfo)) {
      FurnitureExists = true;
      ElemsExists = true;
    }
    if (obj->IsMesh()) {
      // Limits that are meshes enter both counters: one limits box and two other meshes give 3 and
      // 1.
      ++TriMeshCount;
      if (limits)
        ++ModelLimitsCount;
      else
        ElemsExists = true;
    }
    if (obj->InheritsFrom(&TSolidBody::ClassInfo)) SolidBodyExists = true;
    if (obj->InheritsFrom(&TFurnPanel::ClassInfo)) {
      auto* panel = static_cast<TFurnPanel*>(obj);
      ++PanelCount;
      PanelExists = true;
      if (panel->Plastics() && panel->Plastics()->Count() > 0) PlasticExists = true;
      if (panel->Butts() && panel->Butts()->Count() > 0) ButtExists = true;
      if (panel->Cuts() && panel->Cuts()->Count() > 0) CutExists = true;
    }
  });
}

} // namespace orv
