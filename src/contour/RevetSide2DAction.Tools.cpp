// The edge-band tools of the panel contour editor: applying band materials
// to contour elements, and the editor's entry points that start the tools.
#include <algorithm>
#include <utility>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "contour/ContourTools.Internal.h"
#include "contour/RevetSide2DAction.h"
#include "furniture/FurnButt.h"

namespace orv {

namespace {

using contour_internal::EndPoints;
using contour_internal::NearPoint;

// Yields nil for a tool that runs in some other kind of contour editor, so callers test the result
// before using the band functions.
TFurnPanelCustomEditor* PanelEditorOf(const TContourSubAction& tool) {
  return dynamic_cast<TFurnPanelCustomEditor*>(tool.Editor());
}

// The band mark at the tool's cursor, as the panel editor's search finds
// it: nil when an element of the contour is nearer than the search
// distance.
T2DElement* MarkAtCursor(const TContourSubAction& tool) {
  TFurnPanelCustomEditor* editor = PanelEditorOf(tool);
  if (!editor || !editor->EditObject() || !editor->ButtData()) return nullptr;
  if (tool.FindElementAtCursor()) return nullptr;
  const T2DPoint p = editor->CursorPoint2D(tool.MouseX(), tool.MouseY());
  // The search distance is taken in pixels and turned into millimetres, so the catch zone keeps
  // its size on screen at any zoom. With 0.5 mm per pixel and a distance of 10, a mark is looked
  // for within 5 mm of the cursor.
  return editor->FindButtMarkAt(p, editor->MillimetersInPixel() * tool.EdgeSearchDistance());
}

// Gives the mark's place among the marks, which the tools use as an index into ButtsInMarkOrder().
// It is -1 when the editor, its mark data or the mark is nil, so a result of 0 or more also proves
// that the editor is there.
int32_t MarkIndex(const TFurnPanelCustomEditor* editor, const T2DElement* mark) {
  return editor && mark && editor->ButtData() ? editor->ButtData()->IndexOf(mark) : -1;
}

constexpr uint16_t KeyEscape = 27;

TReplaceButtsDialog& ReplaceDialogSlot() {
  // Built on the first call, so a dialog can be registered during static initialisation whatever
  // the order of the modules. Until one is registered the function is empty and ChangeSelected()
  // returns without doing anything.
  static TReplaceButtsDialog dialog;
  return dialog;
}

} // namespace

void SetReplaceButtsDialog(TReplaceButtsDialog dialog) {
  ReplaceDialogSlot() = std::move(dialog);
}

const TReplaceButtsDialog& ReplaceButtsDialog() {
  return ReplaceDialogSlot();
}

// ---------------------------------------------------------------------------
// TBandToolItems

IDynButton* TBandToolItems::Add(TBaseAction& tool, TMenuGroup group, const std::string& caption,
                                TDynChangeEvent onChange) {
  IDynButton* item;
  // The caller gets a button either way: a menu item when the tool has a parameter panel, else a
  // detached button. The tools rely on this and set shortcuts and states on the result without a
  // nil check.
  if (IDynToolParameters* panel = ToolParameters(tool.Params())) {
    const std::string text = TranslateStr(caption);
    item = group == mgTop      ? panel->AddMenuItemTop(text)
           : group == mgBottom ? panel->AddMenuItemBottom(text)
                               : panel->AddMenuItemMiddle(text);
    FPanelItems.push_back(item);
  } else {
    // FOwn keeps the detached button alive, so the raw pointer returned stays valid until
    // RemoveAll().
    FOwn.push_back(std::make_unique<contour_internal::TDetachedButton>());
    item = static_cast<IDynButton*>(FOwn.back().get());
  }
  item->SetOnChange(std::move(onChange));
  return item;
}

// Takes the panel items out in reverse order of adding and frees the detached buttons. Pointers
// handed out by Add() must not be used afterwards, so each tool sets its own to nil right after
// this call. The handlers capture the tool, so this has to run before the tool goes away.
void TBandToolItems::RemoveAll(TBaseAction& tool) {
  if (IDynToolParameters* panel = ToolParameters(tool.Params()))
    for (auto it = FPanelItems.rbegin(); it != FPanelItems.rend(); ++it)
      panel->RemoveItem(*it);
  FPanelItems.clear();
  FOwn.clear();
}

// ---------------------------------------------------------------------------
// TRevetSide2DAction

TRevetSide2DAction::~TRevetSide2DAction() = default;

TFurnPanelCustomEditor* TRevetSide2DAction::PanelEditor() const {
  return dynamic_cast<TFurnPanelCustomEditor*>(Editor());
}

// Starts with no open run and builds the menu. The item that ends a run begins hidden and
// disabled: ApplyButtTo() enables it once a single-cut band is placed, and Click() shows it while
// a run is open.
void TRevetSide2DAction::InitAction() {
  TContourSubAction::InitAction();
  SetLargeEdgeSearchDistance(true);
  if (TContourEditorAction* e = Editor()) e->ClearSelection();
  SetIgnoreGrid(true);
  FElemList.clear();
  FCutIndex = -1;
  SetCursor(acPicker);
  FItems = std::make_unique<TBandToolItems>();
  FEndCut = FItems->Add(*this, TBandToolItems::mgTop, "Закончить отрез", [this](IDynControl*) { EndCut(); });
  FEndCut->SetShortCut("Shift+Enter");
  FEndCut->SetEnabled(false);
  FEndCut->SetVisible(false);
  FSideAll =
      FItems->Add(*this, TBandToolItems::mgBottom, "Облицевать весь контур", [this](IDynControl*) { RevetAll(); });
  // Covering the whole contour at once is offered only for a material that is not applied as a
  // single cut. SetButtMt() repeats the test, as the material may be set after the menu is built.
  FSideAll->SetEnabled(FButtMaterial && !FButtMaterial->GetSingleCut());
  FMenuChangePar = FItems->Add(*this, TBandToolItems::mgBottom, "Параметры облицовки", FChangeButtParams);
  SetHint(TranslateStr("Укажите элемент для облицовки кромкой"));
}

void TRevetSide2DAction::DoneAction() {
  // The editor and the cancel state are read before the base class ends the tool, because the
  // choice at the end still needs them.
  TContourEditorAction* editor = Editor();
  const bool canceled = Canceled();
  if (FItems) FItems->RemoveAll(*this);
  FEndCut = FSideAll = FMenuChangePar = nullptr;
  TContourSubAction::DoneAction();
  FElemList.clear();
  FCurElem.reset();
  FOriginalElem = nullptr;
  // With this flag set the editor ends together with the tool: it is cancelled if the tool was,
  // else finished through PostFinish().
  if (FFinishContourEditor && editor) {
    if (canceled)
      editor->Cancel();
    else
      editor->PostFinish();
  }
}

std::function<void(IPanelBandTool&)> TRevetSide2DAction::KeepSettings() {
  // Holds copies of the material and the handler instead of this tool, so the function can still
  // be called once the tool is gone. A restarted tool of another class is left as it is.
  return [material = FButtMaterial, handler = FChangeButtParams](IPanelBandTool& restarted) {
    if (auto* tool = dynamic_cast<TRevetSide2DAction*>(&restarted)) {
      tool->SetButtMt(material);
      tool->SetChangeButtParams(handler);
    }
  };
}

void TRevetSide2DAction::SetButtMt(const TIntf<IButtMaterial>& value) {
  FButtMaterial = value;
  // The item is nil before InitAction() and after DoneAction(); the material is then just stored.
  if (FSideAll) FSideAll->SetEnabled(FButtMaterial && !FButtMaterial->GetSingleCut());
}

void TRevetSide2DAction::SetChangeButtParams(IDynClickPredicate value) {
  FChangeButtParams = std::move(value);
  if (FMenuChangePar) FMenuChangePar->SetOnChange(FChangeButtParams);
}

// The run holds plain pointers to elements that may leave the contour between two events. Those no
// longer in it are dropped before the run is drawn or extended; without a contour all of them go.
void TRevetSide2DAction::PruneRun() {
  TEditedContour* contour = EditContour();
  std::erase_if(FElemList, [contour](T2DElement* e) { return !contour || contour->IndexOf(e) < 0; });
}

T2DElement* TRevetSide2DAction::EligibleAtCursor() const {
  TEditedContour* contour = EditContour();
  T2DElement* e = FindElementAtCursor();
  // Marks and auxiliary elements take no band.
  if (!e || e->IsList() || !contour || contour->IndexOf(e) < 0) return nullptr;
  // With no run open, which is the normal state for materials without a single cut, any contour
  // element will do. Once a run is open, the element must have end points and touch one of the
  // run's two free ends.
  if (FElemList.empty()) return e;
  T2DPoint start, end;
  if (!EndPoints(*e, start, end)) return nullptr;
  const bool touches =
      NearPoint(start, FCutStart) || NearPoint(start, FCutEnd) || NearPoint(end, FCutStart) || NearPoint(end, FCutEnd);
  if (!touches) return nullptr;
  const auto it = std::find(FElemList.begin(), FElemList.end(), e);
  // Later members of the run are turned down here. The first one passes, but a click on it adds
  // nothing, as ApplyButtTo() finds it in the run and takes the new band back.
  if (it != FElemList.end() && it != FElemList.begin()) return nullptr;
  return e;
}

void TRevetSide2DAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TContourSubAction::MouseMove(shift, x, y);
  FCurElem.reset();
  FOriginalElem = nullptr;
  // Pruning comes before the pick, because the pick depends on whether a run is still open.
  PruneRun();
  if (T2DElement* e = EligibleAtCursor()) {
    FOriginalElem = e;
    // The copy is what gets highlighted, so drawing does not depend on the real element still
    // being there. FOriginalElem is kept for the click.
    FCurElem = e->MakeCopy();
  }
  Repaint();
}

void TRevetSide2DAction::Click() {
  TContourSubAction::Click();
  PruneRun();
  // The element was picked at the last mouse move and may have left the contour since, so it is
  // looked up again before it gets a band.
  if (FOriginalElem && EditContour() && EditContour()->IndexOf(FOriginalElem) >= 0) ApplyButt(FOriginalElem);
  if (FEndCut) FEndCut->SetVisible(FButtMaterial && FButtMaterial->GetSingleCut() && !FElemList.empty());
}

void TRevetSide2DAction::AfterDrawModel(TRenderer* render) {
  TContourSubAction::AfterDrawModel(render);
  if (!render) return;
  if (FCurElem) DrawHighlighted(render, *FCurElem);
  PruneRun();
  for (const T2DElement* e : FElemList)
    DrawHighlighted(render, *e);
}

// Gives one more than the largest cut index in use, so a new run never shares its index with an
// existing band. Indexes 0, 0 and 2 give 3, the gap at 1 stays unused, and a contour without bands
// gives 0.
int32_t TRevetSide2DAction::NextCutIndex() const {
  int32_t largest = -1;
  if (TFurnPanelCustomEditor* editor = PanelEditor())
    for (const TFurnButt* b : editor->ButtsInMarkOrder())
      largest = std::max(largest, b->CutIndex());
  return largest + 1;
}

bool TRevetSide2DAction::ApplyButt(T2DElement* elem) {
  // A band taken back as a duplicate and a refused profile both count as not applied here.
  // RevetAll() has to tell them apart and calls ApplyButtTo() itself.
  return ApplyButtTo(elem) == arApplied;
}

// Adds the band first, then fills and checks it, and deletes it again when its profile is refused
// or the element is already in the run. Nothing else is added in between, so the band to delete is
// the last one in the element's list.
TRevetSide2DAction::TApplyResult TRevetSide2DAction::ApplyButtTo(T2DElement* elem) {
  TFurnPanelCustomEditor* editor = PanelEditor();
  TEditedContour* contour = EditContour();
  if (!elem || !editor || !contour || !FButtMaterial || contour->IndexOf(elem) < 0) return arDropped;
  editor->EnsureElemData(*contour);
  TFurnButtList* butts = editor->ElemData(elem)->Butts();
  TFurnButt* butt = butts->Add();
  // The face has to be set before ConvertButt(), which reads it to decide whether the profile or
  // the groove is mirrored and to which side of the panel both move.
  butt->SetFrontFace(editor->FrontFaceForButts());
  ConvertButt(*butt, FButtMaterial.Get(), editor->Panel());

  // The profile must be one closed contour. It is checked on a copy, so the
  // band keeps its profile as read; the notices carry no editor, as their
  // element numbers are the profile's, not the working copy's.
  if (butt->Profile() && butt->Profile()->Count() > 0) {
    T2DElemList profile;
    profile.AddList(*butt->Profile(), true);
    if (!TContourCheckEditorAction::CheckContour(profile, actCloset, 1, 1, GetNotifyWindow(), nullptr, nullptr)) {
      butts->Delete(butts->Count() - 1);
      TDialogs::ErrBox(TranslateFmt("Ошибка в профиле канта %s", {FButtMaterial->GetEdging()}));
      return arRefused;
    }
  }

  bool duplicate = false;
  if (FButtMaterial->GetSingleCut()) {
    // The first band of a run takes a new index and the following ones reuse it, until EndCut()
    // sets it back to -1.
    if (FCutIndex < 0) FCutIndex = NextCutIndex();
    butt->SetCutIndex(FCutIndex);
    if (FEndCut) FEndCut->SetEnabled(true);
    // The parameters item stays disabled while the run is open; EndCut() enables it again.
    if (FMenuChangePar) FMenuChangePar->SetEnabled(false);

    T2DPoint start, end;
    if (!EndPoints(*elem, start, end)) {
      // A closed element is a run of its own.
      EndCut();
    } else if (FElemList.empty()) {
      FCutStart = start;
      FCutEnd = end;
      FElemList.push_back(elem);
    } else if (std::find(FElemList.begin(), FElemList.end(), elem) != FElemList.end()) {
      duplicate = true;
    } else {
      // The element joins the run at the free end it touches, and its far point becomes the new
      // free end. With a run from (0, 0) to (100, 0), an element from (100, 50) to (100, 0)
      // touches with its end, so FCutEnd becomes (100, 50).
      if (NearPoint(start, FCutEnd))
        FCutEnd = end;
      else if (NearPoint(end, FCutEnd))
        FCutEnd = start;
      else if (NearPoint(start, FCutStart))
        FCutStart = end;
      else if (NearPoint(end, FCutStart))
        FCutStart = start;
      FElemList.push_back(elem);
      // The two free ends have met, so the run is a closed ring and ends without the user asking.
      if (NearPoint(FCutStart, FCutEnd)) EndCut();
    }
  }

  // Taking back a duplicate leaves the contour as it was, so no change is reported for it.
  if (duplicate) {
    butts->Delete(butts->Count() - 1);
  } else {
    editor->SyncElemData(true);
    ContourChanged();
  }
  Repaint();
  return duplicate ? arDropped : arApplied;
}

// Closes the run but leaves its bands alone: they keep their shared cut index. The next single-cut
// band then opens a new run with a fresh index.
void TRevetSide2DAction::EndCut() {
  FElemList.clear();
  FCutIndex = -1;
  if (FEndCut) FEndCut->SetEnabled(false);
  if (FMenuChangePar) FMenuChangePar->SetEnabled(true);
}

void TRevetSide2DAction::RevetAll() {
  TFurnPanelCustomEditor* editor = PanelEditor();
  TEditedContour* contour = EditContour();
  if (!editor || !contour || !FButtMaterial) return;
  bool keepBands = false;
  bool cleared = false;
  if (!editor->ButtsInMarkOrder().empty()) {
    if (TDialogs::MsgDlgYesNo(TranslateStr("Удалить заданную облицовку?"), mtConfirmation)) {
      editor->ClearAllButts();
      cleared = true;
    } else {
      // The bands stay, and an element that has one gets no second one.
      keepBands = true;
    }
  }
  // The elements are gathered before the first band is applied, because each band reports a
  // contour change and the contour should not be walked meanwhile. For the same reason each
  // element is looked up again before its turn.
  std::vector<T2DElement*> elems;
  for (T2DElement* e : *contour)
    if (const TContourEditorElemData* data = editor->ElemData(e))
      if (!keepBands || data->Butts()->Count() == 0) elems.push_back(e);
  bool applied = false;
  for (T2DElement* e : elems) {
    if (contour->IndexOf(e) < 0) continue;
    const TApplyResult result = ApplyButtTo(e);
    if (result == arApplied) applied = true;
    // Every element would be refused for the same profile.
    if (result == arRefused) break;
  }
  // ApplyButtTo() syncs and reports only when a band is applied, so a removal with no band after
  // it has to be reported here.
  if (cleared && !applied) {
    // The bands asked to go are gone even when the material was refused.
    editor->SyncElemData(true);
    ContourChanged();
  }
}

// ---------------------------------------------------------------------------
// TBandMarkAction

TBandMarkAction::~TBandMarkAction() = default;

void TBandMarkAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TContourNestedAction::MouseMove(shift, x, y);
  FCurElem.reset();
  // The mark itself is kept so that a click can look up its index; the copy is only for drawing.
  FOriginalElem = MarkAtCursor(*this);
  if (FOriginalElem) FCurElem = FOriginalElem->MakeCopy();
  Repaint();
}

// Drops the pointer before the marks change under it. Until the next mouse move picks a mark
// again, a click has nothing to act on.
void TBandMarkAction::ForgetMark() {
  FCurElem.reset();
  FOriginalElem = nullptr;
}

// ---------------------------------------------------------------------------
// TDeleteSide2DAction

TDeleteSide2DAction::~TDeleteSide2DAction() = default;

void TDeleteSide2DAction::InitAction() {
  TContourNestedAction::InitAction();
  SetCursor(acPicker);
  if (TContourEditorAction* e = Editor()) e->ClearSelection();
  SetHint(TranslateStr("Укажите спецзнак облицовки для удаления"));
  FItems = std::make_unique<TBandToolItems>();
  FButtonDeleteAll = FItems->Add(*this, TBandToolItems::mgBottom, "Удалить всю облицовку кромки",
                                 [this](IDynControl*) { DeleteAll(); });
  // The tool gets its own finish item only when its owner is not a contour editor. Otherwise
  // FFinishBtn stays nil.
  if (!dynamic_cast<TContourEditorAction*>(OwnerAction()))
    FFinishBtn =
        FItems->Add(*this, TBandToolItems::mgTop, "Закончить удаление облицовки", [this](IDynControl*) { Finish(); });
}

void TDeleteSide2DAction::DoneAction() {
  TContourEditorAction* editor = Editor();
  const bool canceled = Canceled();
  if (FItems) FItems->RemoveAll(*this);
  FFinishBtn = FButtonDeleteAll = nullptr;
  TContourNestedAction::DoneAction();
  ForgetMark();
  if (FFinishContourEditor && editor) {
    if (canceled)
      editor->Cancel();
    else
      editor->Finish();
  }
}

void TDeleteSide2DAction::AfterDrawModel(TRenderer* render) {
  TContourNestedAction::AfterDrawModel(render);
  if (render && FCurElem) DrawHighlighted(render, *FCurElem);
}

void TDeleteSide2DAction::Click() {
  TContourNestedAction::Click();
  TFurnPanelCustomEditor* editor = PanelEditorOf(*this);
  // The index has to be taken before ForgetMark() clears the pointer it is looked up by.
  const int32_t mark = MarkIndex(editor, FOriginalElem);
  ForgetMark();
  if (mark < 0) return;
  const size_t before = editor->ButtsInMarkOrder().size();
  TIntegerList indexes;
  indexes.Add(mark);
  editor->RemoveButtsBySigns(indexes);
  const size_t after = editor->ButtsInMarkOrder().size();
  // A mark that stands for no band changes nothing.
  if (after == before) return;
  editor->SyncElemData(true);
  ContourChanged();
  Repaint();
  // With the last band gone there is nothing left to delete, so the tool ends by itself.
  if (after == 0) Finish();
}

void TDeleteSide2DAction::DeleteAll() {
  TFurnPanelCustomEditor* editor = PanelEditorOf(*this);
  if (!editor) return;
  if (!TDialogs::MsgDlgYesNo(TranslateStr("Удалить всю облицовку кромки?"), mtConfirmation)) return;
  // Without bands there is no change to report, but the tool still finishes below.
  if (!editor->ButtsInMarkOrder().empty()) {
    editor->ClearAllButts();
    editor->SyncElemData(true);
    ContourChanged();
    Repaint();
  }
  // If the contour is read-only and the editor itself owns the tool, the whole editor is finished.
  // Otherwise only the tool ends.
  if (editor->ReadOnlyContour() && OwnerAction() == editor)
    editor->Finish();
  else
    Finish();
}

void TDeleteSide2DAction::KeyDown(uint16_t& key, TShiftState shift) {
  TContourEditorAction* editor = Editor();
  // Makes the same distinction as DeleteAll(): here Escape goes to the editor and not just to the
  // tool. The key is set to 0 to mark it as handled.
  if (key == KeyEscape && editor && editor->ReadOnlyContour() && OwnerAction() == editor) {
    editor->TryToCancel();
    key = 0;
    return;
  }
  TContourNestedAction::KeyDown(key, shift);
}

// ---------------------------------------------------------------------------
// TChangeSide2DAction

TChangeSide2DAction::~TChangeSide2DAction() = default;

void TChangeSide2DAction::InitAction() {
  TContourNestedAction::InitAction();
  ClearPicks();
  SetCursor(acPicker);
  TContourEditorAction* editor = Editor();
  if (editor) {
    editor->ClearSelection();
    // Only buttons visible at this moment are remembered, and before they are hidden, so
    // DoneAction() does not bring up one that was hidden already.
    for (IDynButton* b : {editor->FinishBtn(), editor->MenuFinish()})
      if (b && b->GetVisible()) FHiddenFinish.push_back(b);
    editor->HideFinishButtons();
  }
  SetHint(TranslateStr("Укажите спецзнак замены облицовки кромки"));
  FItems = std::make_unique<TBandToolItems>();
  FButtonChange = FItems->Add(*this, TBandToolItems::mgTop, "Закончить", [this](IDynControl*) { ChangeSelected(); });
  FButtonChange->SetVisible(false);
}

void TChangeSide2DAction::DoneAction() {
  if (FItems) FItems->RemoveAll(*this);
  FButtonChange = nullptr;
  // The editor's finish buttons come back for what follows.
  for (IDynButton* b : FHiddenFinish)
    b->SetVisible(true);
  FHiddenFinish.clear();
  TContourNestedAction::DoneAction();
  ForgetMark();
  ClearPicks();
}

// The two lists run in parallel: a copy is the drawing of the mark whose index stands at the same
// position. They must be cleared, extended and shortened together.
void TChangeSide2DAction::ClearPicks() {
  FSelectedElems.clear();
  FSelectedElemsCopies.clear();
}

void TChangeSide2DAction::AfterDrawModel(TRenderer* render) {
  TContourNestedAction::AfterDrawModel(render);
  if (!render) return;
  for (const auto& copy : FSelectedElemsCopies)
    DrawSelected(render, *copy);
  if (FCurElem) DrawHighlighted(render, *FCurElem);
}

void TChangeSide2DAction::Click() {
  TContourNestedAction::Click();
  const int32_t mark = MarkIndex(PanelEditorOf(*this), FOriginalElem);
  if (mark >= 0) {
    // A click on a mark already picked takes it out of the selection again.
    const auto it = std::find(FSelectedElems.begin(), FSelectedElems.end(), mark);
    if (it == FSelectedElems.end()) {
      FSelectedElems.push_back(mark);
      FSelectedElemsCopies.push_back(FOriginalElem->MakeCopy());
    } else {
      // The position is worked out before the erase, which invalidates the iterator, and then
      // serves to remove the matching copy.
      const auto at = it - FSelectedElems.begin();
      FSelectedElems.erase(it);
      FSelectedElemsCopies.erase(FSelectedElemsCopies.begin() + at);
    }
  }
  if (FButtonChange) FButtonChange->SetVisible(!FSelectedElems.empty());
  Repaint();
}

void TChangeSide2DAction::KeyDown(uint16_t& key, TShiftState shift) {
  TContourEditorAction* editor = Editor();
  if (key == KeyEscape && dynamic_cast<TFurnPanelCustomEditor*>(editor)) {
    editor->Cancel();
    key = 0;
    return;
  }
  TContourNestedAction::KeyDown(key, shift);
}

// Lists the material and thickness of the picked bands in the order of picking. An index beyond
// the current band list is skipped.
TIntf<IButtMaterialBase> TChangeSide2DAction::GetMaterials(bool) {
  TIntf<IButtMaterialBase> result = MakeIntf<TTempButtMaterials, IButtMaterialBase>();
  auto* list = static_cast<TTempButtMaterials*>(result.Get());
  if (TFurnPanelCustomEditor* editor = PanelEditorOf(*this)) {
    const std::vector<TFurnButt*> all = editor->ButtsInMarkOrder();
    for (const int32_t mark : FSelectedElems)
      if (mark >= 0 && mark < static_cast<int32_t>(all.size()))
        list->Add(all[static_cast<size_t>(mark)]->Material(), all[static_cast<size_t>(mark)]->Thickness());
  }
  return result;
}

// Old and new materials are paired by position: a band takes the new entry at the place where its
// material's name stands in the old list. With old A, B and new C, D, a band of B gets D. The
// first equal name decides and thickness is not compared. A missing or nil new entry leaves the
// band as it was.
void TChangeSide2DAction::ReplaceMaterials(IButtMaterialBase* oldMt, IButtMaterialBase* newMt, bool) {
  TFurnPanelCustomEditor* editor = PanelEditorOf(*this);
  if (!editor) return;
  const std::vector<TFurnButt*> all = editor->ButtsInMarkOrder();
  for (const int32_t mark : FSelectedElems) {
    if (mark < 0 || mark >= static_cast<int32_t>(all.size()) || !oldMt || !newMt) continue;
    TFurnButt* butt = all[static_cast<size_t>(mark)];
    for (int32_t i = 0; i < oldMt->MtCount(); ++i) {
      TIntf<IButtMaterial> old = oldMt->GetButtMaterial(i);
      if (!old || old->Name() != butt->Material()) continue;
      if (i < newMt->MtCount())
        if (TIntf<IButtMaterial> mt = newMt->GetButtMaterial(i))
          TFurnPanelCustomEditor::ReplaceButt(mt.Get(), *butt, editor->Panel());
      break;
    }
  }
  editor->SyncElemData(true);
  ContourChanged();
  ClearPicks();
  ForgetMark();
  if (FButtonChange) FButtonChange->SetVisible(false);
  // Only asks for the closing. ChangeSelected() does it after the dialog has returned, since
  // closing here could free the tool while the dialog is still calling it.
  FCloseEditor = true;
}

void TChangeSide2DAction::ChangeSelected() {
  const TReplaceButtsDialog& dialog = ReplaceButtsDialog();
  if (!dialog) return;
  FCloseEditor = false;
  // Both callbacks capture this tool, and FCloseEditor is read right after the call, so the dialog
  // has to use them before it returns.
  dialog([this](bool selected) { return GetMaterials(selected); },
         [this](IButtMaterialBase* oldMt, IButtMaterialBase* newMt, bool selected) {
           ReplaceMaterials(oldMt, newMt, selected);
         });
  // Closing frees the editor with this tool when the check passes: the
  // last thing done here.
  if (!FCloseEditor) return;
  // Reset before closing, because the tool may no longer exist afterwards.
  FCloseEditor = false;
  if (TContourEditorAction* editor = Editor()) editor->Close();
}

// ---------------------------------------------------------------------------
// The editor's entry points

TBaseAction* TFurnPanelCustomEditor::RevetSide(const TIntf<IButtMaterial>& mt, IDynClickPredicate changeMt) {
  auto* tool = dynamic_cast<TRevetSide2DAction*>(RunSubAction(TRevetSide2DAction::Class()));
  if (!tool) return nullptr;
  // The setters also refresh the menu items when those are already there, so the material and
  // handler can follow the start of the tool.
  tool->SetButtMt(mt);
  tool->SetChangeButtParams(std::move(changeMt));
  return tool;
}

TBaseAction* TFurnPanelCustomEditor::DeleteSide() {
  return RunSubAction(TDeleteSide2DAction::Class());
}

TBaseAction* TFurnPanelCustomEditor::ChangeSide() {
  return RunSubAction(TChangeSide2DAction::Class());
}

} // namespace orv
