// The panel contour editor: a panel's outline edited together with the
// edge bands and plank-end grooves that its elements carry.
#include "contour/BodyEditors.h"

#include <cmath>
#include <numbers>
#include <set>

#include "base/Localization.h"
#include "contour/RevetSide2DAction.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "geometry/GeomAlgorithm2d.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Lists.h"
#include "platform/ScopeExit.h"
#include "view3d/ParamObjects.h"
#include "view3d/UndoRedo3D.h"

namespace orv {

namespace {

constexpr uint16_t KeySpace = 32;
constexpr uint16_t KeyF12 = 123;

// The slot holds a plain pointer that it does not own, null until a drawing service registers.
// Being a function-local static, it is ready even for a registration during static initialisation.
IPanelEditorDrawings*& DrawingsSlot() {
  static IPanelEditorDrawings* drawings = nullptr;
  return drawings;
}

// An empty nested list (the mark of a band its element has no room for)
// has neither a place nor a size.
bool IsEmptyList(const T2DElement* e) {
  return e->IsList() && e->AsList().Count() == 0;
}

// Only grows the box passed in, so min and max must already hold a valid box; a list without sized
// elements leaves them unchanged.
void WidenBox(const T2DElemList& list, T2DPoint& min, T2DPoint& max) {
  for (const T2DElement* e : list) {
    if (IsEmptyList(e)) continue;
    T2DPoint a, b;
    e->Gabarits(a, b);
    min = {std::min(min.x, a.x), std::min(min.y, a.y)};
    max = {std::max(max.x, b.x), std::max(max.y, b.y)};
  }
}

double NormalizedAngle(double a) {
  const double full = 2 * std::numbers::pi;
  // fmod keeps the sign of its argument, so a negative remainder needs one full turn added: -pi/2
  // becomes 3pi/2, and 5pi becomes pi.
  a = std::fmod(a, full);
  if (a < 0) a += full;
  return a;
}

} // namespace

IPanelEditorDrawings* PanelEditorDrawings() {
  return DrawingsSlot();
}

void RegisterPanelEditorDrawings(IPanelEditorDrawings* drawings) {
  DrawingsSlot() = drawings;
}

// ---------------------------------------------------------------------------
// TContourEditorElemData

TContourEditorElemData::TContourEditorElemData()
    : FButts(std::make_unique<TFurnButtList>()), FCuts(std::make_unique<TFurnCutList>()) {}

TContourEditorElemData::~TContourEditorElemData() {
  FCuts.reset();
  FButts.reset();
}

// Copies the bands and grooves themselves, so that source and target can be edited independently;
// the undo history and split elements rely on this.
void TContourEditorElemData::Assign(const TContourEditorElemData& src) {
  if (&src == this) return;
  FButts->Assign(*src.FButts);
  FCuts->Assign(*src.FCuts);
}

void TContourEditorElemData::Clear() {
  FButts->Clear();
  FCuts->Clear();
}

// ---------------------------------------------------------------------------
// TFurnPanelUndo

void TFurnPanelUndo::AppendData(const TEditedContour& elems) {
  // One entry of the history: a copy of the data of each element, in contour order. An element
  // without data still gets an empty item, so that position i in the entry stays element i of the
  // contour.
  TDataList list;
  for (const T2DElement* e : elems) {
    auto data = std::make_unique<TContourEditorElemData>();
    if (DataOf)
      if (TContourEditorElemData* src = DataOf(e)) data->Assign(*src);
    list.push_back(std::move(data));
  }
  FHistoryData.push_back(std::move(list));
}

// Keeps the data history in step with the contour history, since RestoreData looks entries up by
// HistoryIndex(). A change made after an undo first repeats the current entry at the end: with
// entries 0 to 3 and index 1, entry 4 becomes a copy of entry 1 and entry 5 takes the new state.
// CanRedo and the index must be read before the inherited call, which may alter both.
void TFurnPanelUndo::Changed() {
  if (CanRedo()) {
    TDataList copy;
    for (const auto& d : FHistoryData[static_cast<size_t>(HistoryIndex())]) {
      auto data = std::make_unique<TContourEditorElemData>();
      data->Assign(*d);
      copy.push_back(std::move(data));
    }
    FHistoryData.push_back(std::move(copy));
  }
  TEditedContour::Changed();
  AppendData(*this);
}

// Runs after the inherited step, when the contour and its index already show the restored state.
// The stored data is copied into the elements' current data objects, so the history entry itself
// stays untouched for later steps.
void TFurnPanelUndo::RestoreData() {
  const size_t index = static_cast<size_t>(HistoryIndex());
  if (index >= FHistoryData.size() || !DataOf) return;
  const TDataList& list = FHistoryData[index];
  for (int i = 0; i < Count() && static_cast<size_t>(i) < list.size(); ++i)
    if (TContourEditorElemData* data = DataOf(Objects(i))) data->Assign(*list[static_cast<size_t>(i)]);
}

void TFurnPanelUndo::Undo() {
  if (!CanUndo()) return;
  TEditedContour::Undo();
  RestoreData();
}

void TFurnPanelUndo::Redo() {
  if (!CanRedo()) return;
  TEditedContour::Redo();
  RestoreData();
}

// ---------------------------------------------------------------------------
// Start and end

TFurnPanelCustomEditor::~TFurnPanelCustomEditor() = default;

// The lists are created before the inherited start, because overrides that it may reach use them.
// A selected clone is replaced by its original, so the edit goes to the real panel; a selection
// that is no panel leaves the editor without one from here.
void TFurnPanelCustomEditor::InitAction() {
  FFastenerList = std::make_unique<TList3D>();
  FContourDataList.clear();
  FContourDataSet.clear();
  FButtData = std::make_unique<T2DElemList>();
  FInfoData = std::make_unique<T2DElemList>();
  TContourCheckEditorAction::InitAction();
  TModel3D* model = Model();
  if (model && model->HasSelection()) {
    TObject3D* obj = model->GetSelections(0);
    if (auto* clone = dynamic_cast<T3DObjectClone*>(obj)) obj = clone->Original();
    if (auto* panel = dynamic_cast<TFurnPanel*>(obj)) EditPanel(panel);
  }
}

void TFurnPanelCustomEditor::DoneAction() {
  // The inherited end runs while the marks and the element data still exist; they are released
  // only afterwards.
  TContourCheckEditorAction::DoneAction();
  FFastenerList.reset();
  FInfoData.reset();
  FButtData.reset();
  FContourDataList.clear();
  FContourDataSet.clear();
}

// The callback captures this editor, so the contour must not be used after the editor is gone.
std::unique_ptr<TEditedContour> TFurnPanelCustomEditor::CreateEditedContour() {
  auto contour = std::make_unique<TFurnPanelUndo>();
  contour->DataOf = [this](const T2DElement* e) { return ElemData(e); };
  return contour;
}

// Loads a panel into the editor: copies its outline, hands each band and plank-end groove to the
// element it belongs to, and starts the edit on the copy. FFastenerList must exist, so InitAction
// has to run first.
void TFurnPanelCustomEditor::EditPanel(TFurnPanel* panel) {
  if (!panel) return;
  T2DElemList c;
  c.AddList(*panel->Contour(), true);
  // The panel's own elements carry nothing of an editor.
  for (T2DElement* e : c)
    e->Data = nullptr;
  FPanel = panel;
  FButtsChanged = false;
  try {
    // Every element needs its data object before the loops below, which use the result of ElemData
    // without a null check.
    EnsureElemData(c);
    for (const TFurnButt* b : *panel->Butts()) {
      const int32_t index = b->ElemIndex();
      if (index < 0 || index >= c.Count()) continue;
      ElemData(c.Objects(index))->Butts()->Add()->Assign(*b);
    }
    for (int32_t i = 0; i < panel->Cuts()->Count(); ++i) {
      const TFurnCut* cut = panel->Cuts()->Cuts(i);
      const int32_t index = cut->IndexOfPanelElem();
      // Only plank-end grooves tied to an element travel with the outline. Other cuts stay in the
      // panel and are not touched by the editor.
      if (cut->CutType() != fctPlankEnd || index < 0 || index >= c.Count()) continue;
      ElemData(c.Objects(index))->Cuts()->Add()->Assign(*cut);
    }
    FFastenerList->Clear();
    THoleDrilling::FindConnectedFasteners(panel, *FFastenerList);
    Edit(panel, &c);
  } catch (...) {
    // Edit was given the local copy, which dies with this method, so the source is pointed at the
    // panel's own contour on the failure path as well.
    SetSrcContour(panel->Contour());
    throw;
  }
  SetSrcContour(panel->Contour());
  UpdateButtsSpecznaks();
  ViewAll(false);
}

// ---------------------------------------------------------------------------
// Element data

TContourEditorElemData* TFurnPanelCustomEditor::ElemData(const T2DElement* elem) const {
  // The untyped Data pointer is cast only if this editor created the object behind it. A null or
  // foreign pointer gives nullptr, which callers take as an element without bands.
  if (!elem || !elem->Data || !FContourDataSet.contains(elem->Data)) return nullptr;
  return static_cast<TContourEditorElemData*>(elem->Data);
}

// The list owns the object and the set serves the lookup in ElemData. Objects are not freed when
// their element is deleted but stay until the action ends or starts again, so a Data pointer that
// returns with an element still finds its object.
TContourEditorElemData* TFurnPanelCustomEditor::NewElemData() {
  FContourDataList.push_back(std::make_unique<TContourEditorElemData>());
  TContourEditorElemData* data = FContourDataList.back().get();
  FContourDataSet.insert(data);
  return data;
}

void TFurnPanelCustomEditor::EnsureElemData(T2DElemList& contour) {
  for (T2DElement* e : contour)
    if (!ElemData(e)) e->Data = NewElemData();
}

// Restores the rule that every element of the working contour has a data object of its own, then
// redraws the marks. With buttsChanged the bands count as edited; false never resets that flag.
void TFurnPanelCustomEditor::SyncElemData(bool buttsChanged) {
  if (TEditedContour* contour = EditContour()) {
    EnsureElemData(*contour);
    std::set<const void*> seen;
    for (T2DElement* e : *contour) {
      // Elements copied from one another can share a data object. The first one keeps it and each
      // later one gets a copy: for data a, a, b the second element receives a new object with the
      // contents of a, so editing its bands no longer alters the first.
      if (seen.insert(e->Data).second) continue;
      TContourEditorElemData* data = NewElemData();
      data->Assign(*ElemData(e));
      e->Data = data;
      seen.insert(data);
    }
  }
  if (FPanel) UpdateButtsSpecznaks();
  if (buttsChanged) FButtsChanged = true;
}

// Writes the bands and grooves of the working contour into the given panel, replacing what it had,
// with each copy indexed by its element's position. It serves both the final write-back and the
// temporary panels of MakeCrop. It also sets the two exists flags, which UpdateButtsSpecznaks
// reads right afterwards.
void TFurnPanelCustomEditor::StoreButtsAndCuts(TFurnPanel& panel) {
  panel.Butts()->Clear();
  TFurnCutList* cuts = panel.Cuts();
  // Counting down keeps the remaining indexes valid while cuts leave the list on deletion.
  for (int32_t i = cuts->Count() - 1; i >= 0; --i) {
    TFurnCut* cut = cuts->Cuts(i);
    if (cut->CutType() == fctPlankEnd && cut->IndexOfPanelElem() >= 0) delete cut;
  }
  FPanelButtsExists = false;
  FPanelCutsExists = false;
  TEditedContour* contour = EditContour();
  if (!contour) return;
  for (int32_t i = 0; i < contour->Count(); ++i) {
    const TContourEditorElemData* data = ElemData(contour->Objects(i));
    if (!data) continue;
    for (const TFurnButt* b : *data->Butts()) {
      TFurnButt* copy = panel.Butts()->Add();
      copy->Assign(*b);
      copy->SetElemIndex(i);
      FPanelButtsExists = true;
    }
    for (int32_t k = 0; k < data->Cuts()->Count(); ++k) {
      TFurnCut* copy = panel.Cuts()->Add();
      copy->Assign(*data->Cuts()->Cuts(k));
      copy->SetIndexOfPanelElem(i);
      FPanelCutsExists = true;
    }
  }
}

// Lists the bands element by element, the same order in which StoreButtsAndCuts adds them to the
// panel the marks are drawn from. Mark n therefore stands for entry n here: with 2, 0 and 1 bands
// on three elements, mark 2 is the band of the third element.
std::vector<TFurnButt*> TFurnPanelCustomEditor::ButtsInMarkOrder() const {
  std::vector<TFurnButt*> result;
  if (TEditedContour* contour = EditContour())
    for (const T2DElement* e : *contour)
      if (const TContourEditorElemData* data = ElemData(e))
        for (TFurnButt* b : *data->Butts())
          result.push_back(b);
  return result;
}

void TFurnPanelCustomEditor::RemoveButts(const std::vector<TFurnButt*>& butts) {
  // Bands sharing a CutIndex of 0 or more belong to one run and go together: choosing one band
  // with index 3 removes every band with index 3. A negative index joins no run. The indexes are
  // gathered before anything is deleted, and the given pointers are only compared later, so
  // duplicates in the input do no harm.
  std::set<int32_t> runs;
  const std::set<const TFurnButt*> given(butts.begin(), butts.end());
  for (const TFurnButt* b : butts)
    if (b->CutIndex() >= 0) runs.insert(b->CutIndex());
  TEditedContour* contour = EditContour();
  if (!contour) return;
  for (const T2DElement* e : *contour) {
    TContourEditorElemData* data = ElemData(e);
    if (!data) continue;
    TFurnButtList* list = data->Butts();
    for (int32_t k = list->Count() - 1; k >= 0; --k) {
      const TFurnButt* b = list->Butts(k);
      if (given.contains(b) || runs.contains(b->CutIndex())) list->Delete(k);
    }
  }
}

// The indexes are ordinal numbers in mark order; numbers beyond the last band match nothing.
// Neither the marks nor the changed flag is updated here.
void TFurnPanelCustomEditor::RemoveButtsBySigns(const TIntegerList& indexes) {
  const std::vector<TFurnButt*> all = ButtsInMarkOrder();
  std::vector<TFurnButt*> chosen;
  for (int32_t n = 0; n < static_cast<int32_t>(all.size()); ++n)
    if (indexes.IndexOf(n) >= 0) chosen.push_back(all[static_cast<size_t>(n)]);
  if (!chosen.empty()) RemoveButts(chosen);
}

void TFurnPanelCustomEditor::ClearAllButts() {
  if (TEditedContour* contour = EditContour())
    for (const T2DElement* e : *contour)
      if (TContourEditorElemData* data = ElemData(e)) data->Butts()->Clear();
}

// ---------------------------------------------------------------------------
// Band materials

TIntf<IButtMaterialBase> TFurnPanelCustomEditor::GetButtMaterials(bool) {
  TIntf<IButtMaterialBase> result = MakeIntf<TTempButtMaterials, IButtMaterialBase>();
  auto* list = static_cast<TTempButtMaterials*>(result.Get());
  for (const TFurnButt* b : ButtsInMarkOrder())
    list->Add(b->Material(), b->Thickness());
  return result;
}

// Old and new materials are paired by position, and a band is matched by material name alone. The
// first match decides; if the new list has no entry at that position, the band keeps its material.
void TFurnPanelCustomEditor::ReplaceButtMaterials(IButtMaterialBase* oldMt, IButtMaterialBase* newMt, bool) {
  if (!oldMt || !newMt) return;
  for (TFurnButt* b : ButtsInMarkOrder()) {
    for (int32_t i = 0; i < oldMt->MtCount(); ++i) {
      TIntf<IButtMaterial> old = oldMt->GetButtMaterial(i);
      if (!old || old->Name() != b->Material()) continue;
      if (i < newMt->MtCount())
        if (TIntf<IButtMaterial> mt = newMt->GetButtMaterial(i)) ReplaceButt(mt.Get(), *b, FPanel);
      break;
    }
  }
  SyncElemData(true);
  ContourChanged();
}

void TFurnPanelCustomEditor::ReplaceButt(IButtMaterial* newMt, TFurnButt& cur, TFurnPanel* panel) {
  if (!newMt) return;
  const bool curHasProfile = cur.Profile() && cur.Profile()->Count() > 0;
  // A material with an edging is applied only to a band that has a profile; otherwise the band is
  // left entirely as it was.
  if (!newMt->GetEdging().empty() && !curHasProfile) return;
  // The allowance and the clip setting are worked out from the old band and written back after
  // ConvertButt, so the conversion cannot override them. With a band allowance of 2, a material
  // value of 1.5 gives 1.5, 0 keeps 2 and -1 gives 0.
  double allowance = cur.Allowance();
  if (newMt->GetAllowance() > 0.001)
    allowance = newMt->GetAllowance();
  else if (newMt->GetAllowance() < -0.001)
    allowance = 0;
  bool clip = cur.ClipPanel();
  TRevetSide2DAction::ConvertButt(cur, newMt, panel);
  // A material that states neither mode leaves the band's own clip setting in force.
  if (newMt->GetClipPanel() == bcmClip)
    clip = true;
  else if (newMt->GetClipPanel() == bcmNotClip)
    clip = false;
  cur.SetClipPanel(clip);
  cur.SetAllowance(allowance);
}

// ---------------------------------------------------------------------------
// The panel check

bool TFurnPanelCustomEditor::CheckPanelContour(TFurnPanel* panel, T2DElemList& contour,
                                               IActionNotificationWindow* notifyWnd,
                                               TContourEditorAction* contourEditor) {
  // The general contour check runs first, and its result stands when there is no panel. The size
  // checks below can only turn it to false.
  bool result = CheckContour(contour, actCloset, 1, -1, notifyWnd, contourEditor, panel);
  if (!panel) return result;

  // Sizes are the panel's: an editor's working copy is taken back into the
  // panel's frame first.
  T2DPoint min{0, 0}, max{0, 0};
  if (contour.Count() > 0) {
    if (contourEditor && contourEditor->EditContour() == &contour) {
      // The transformation is applied to a copy, so that the contour being edited does not move.
      T2DElemList own;
      own.AddList(contour, true);
      own.Transform(Invert2DMatrix(contourEditor->ContMatrix()));
      own.Gabarits(min, max);
    } else {
      contour.Gabarits(min, max);
    }
  }
  const double width = max.x - min.x;
  // With a horizontal texture the height lies across it, otherwise the width. Subtracting 0.001
  // lets an exact fit pass: a height of 600 on material 600 wide compares 600 with 599.999, while
  // 601 is reported.
  const double across = (panel->TextureOrientation() == ftoHorizontal ? max.y - min.y : width) - 0.001;

  // A problem makes the check fail even without a window to list it in; the window is opened only
  // when the first problem needs it.
  auto report = [&](const char* fmt, double value) {
    result = false;
    if (!notifyWnd) return;
    if (!notifyWnd->GetVisible()) notifyWnd->Open(TranslateStr("Ошибки контура"));
    notifyWnd->Add(std::make_unique<TActionObjectNotify>(TranslateFmt(fmt, {value}), panel));
  };
  const char* widthText = "Ширина контура превышает ширину погонного материала (%g мм)";
  if (panel->MaterialWidth() > 0.001 && panel->MaterialWidth() < across) report(widthText, panel->MaterialWidth());
  // The flat outline has to fit along the bending path: a width of 1000 on a path of 990 is
  // reported with the path length.
  if (const T2DElemList* bent = panel->BentContour()) {
    const double length = bent->ObjLength();
    if (length + 0.001 < width) report("Длина развертки превышает длину траектории (%g мм)", length);
  }
  for (const TFurnPlastic* p : *panel->Plastics())
    if (p->MaterialWidth() > 0.001 && p->MaterialWidth() < across) report(widthText, p->MaterialWidth());
  return result;
}

bool TFurnPanelCustomEditor::CheckContourErrors() {
  if (!FPanel) return TContourCheckEditorAction::CheckContourErrors();
  IActionNotificationWindow* wnd = GetNotifyWindow();
  if (wnd) wnd->Clear();
  if (!EditContour()) return false;
  // CheckPanelContour answers true for a good contour, whereas this method reports errors, hence
  // the negation.
  return !RunRecordedCheck([&] { return CheckPanelContour(FPanel, *EditContour(), wnd, this); });
}

// ---------------------------------------------------------------------------
// Marks and the full-information view

std::unique_ptr<TFurnPanel> TFurnPanelCustomEditor::MakeCrop() {
  // Builds a temporary panel from the current state of the edit, so the drawing service sees
  // unsaved changes while the real panel stays unchanged. FPanel and the edited contour must
  // exist. The copied elements drop their Data pointers; the bands are read from the working
  // contour instead.
  std::unique_ptr<TFurnPanel> crop = TFurnPanelCrop::CreateTemp(DS());
  crop->Assign(FPanel);
  crop->Contour()->Clear();
  crop->Contour()->AddList(*EditContour(), true);
  for (T2DElement* e : *crop->Contour())
    e->Data = nullptr;
  StoreButtsAndCuts(*crop);
  return crop;
}

void TFurnPanelCustomEditor::UpdateButtsSpecznaks() {
  // The current element may be one of the marks about to be freed, so it is dropped before the
  // list is cleared.
  SetCurElem(nullptr);
  if (!FButtData) return;
  // A picked mark leaves the selection with the marks.
  for (const T2DElement* m : *FButtData)
    if (GetElemSelected(m)) AddToSelection(const_cast<T2DElement*>(m), true);
  FButtData->Clear();
  if (!FDrawSpecznaks || !FPanel || !EditContour()) return;
  // Called even when the full view is off, because it also clears the old information drawing.
  // When the view is on, it replaces the marks.
  UpdateFullInfo();
  if (FShowFullInfo) return;
  // The copy has to be made before the flags are tested, since StoreButtsAndCuts sets them inside
  // MakeCrop.
  std::unique_ptr<TFurnPanel> crop = MakeCrop();
  if (!FPanelButtsExists && !FPanelCutsExists) return;
  IPanelEditorDrawings* drawings = PanelEditorDrawings();
  if (!drawings) return;
  drawings->DrawButtMarks(*crop, NormalizedAngle(AngleAdd()), AngleScale() < 0, *FButtData);
}

void TFurnPanelCustomEditor::UpdateFullInfo() {
  if (!FInfoData) return;
  FInfoData->Clear();
  if (!FShowFullInfo || !FPanel || !EditContour()) return;
  IPanelEditorDrawings* drawings = PanelEditorDrawings();
  if (!drawings) return;
  std::unique_ptr<TFurnPanel> crop = MakeCrop();
  // The temporary panel takes the whole placement of the real one into its local matrix, including
  // what comes from the parents.
  crop->SetLocalMatrix(FPanel->GlobalMatrix());
  drawings->DrawFullInfo(*crop, *FFastenerList, NormalizedAngle(AngleAdd()), AngleScale() < 0, *FInfoData);
}

void TFurnPanelCustomEditor::AfterDrawModel(TRenderer* render) {
  if (render) {
    // Lists nest, so the function calls itself until it reaches plain elements; a lambda can do so
    // only through a named std::function.
    const std::function<void(const T2DElemList&)> drawList = [&](const T2DElemList& list) {
      for (const T2DElement* e : list)
        if (e->IsList())
          drawList(e->AsList());
        else
          DrawElement(render, *e, LineColor(), AuxLineWidth());
    };
    if (FButtData) drawList(*FButtData);
    if (FInfoData) drawList(*FInfoData);
    if (FFastenerList && FFastenerList->Count() > 0 && DS()) {
      // The fasteners joined to the panel: in the plane-lines colour and the
      // grey line width, whatever their own colours.
      const double oldWidth = render->LineWidth();
      const bool oldGrey = render->ForceGreyLinesColor();
      render->SetLineWidth(DS()->GreyLinesWidth());
      render->SetForceGreyLinesColor(true);
      render->PushObjectColor(DS()->PlaneLinesColor());
      // The renderer is shared with the rest of the drawing, so its colour, grey mode and width
      // are restored even if drawing a fastener throws.
      TFinally restore([&] {
        render->PopObjectColor();
        render->SetForceGreyLinesColor(oldGrey);
        render->SetLineWidth(oldWidth);
      });
      for (TObject3D* f : *FFastenerList)
        if (f) f->DrawGlobal(render);
    }
  }
  TContourCheckEditorAction::AfterDrawModel(render);
}

// ---------------------------------------------------------------------------
// Editing

void TFurnPanelCustomEditor::DoContentChanged() {
  TContourCheckEditorAction::DoContentChanged();
  // A change of content can bring elements without data or with shared data, so both are put right
  // here. False is passed because this alone is no edit of a band.
  if (FPanel) SyncElemData(false);
}

T2DElement* TFurnPanelCustomEditor::FindElementAtCursor() {
  // The outline has priority: a mark is looked for only where no contour element is hit. The pixel
  // tolerance of the active tool is turned into drawing units, so the catch range looks the same
  // at every zoom.
  if (T2DElement* e = TContourCheckEditorAction::FindElementAtCursor()) return e;
  if (!EditObject() || !FButtData || FButtData->Count() == 0) return nullptr;
  TBaseAction* active = ActiveAction();
  const double pixels = active ? active->EdgeSearchDistance() : EdgeSearchDistance();
  return FindButtMarkAt(CursorPoint2D(MouseX(), MouseY()), MillimetersInPixel() * pixels);
}

T2DElement* TFurnPanelCustomEditor::FindButtMarkAt(const T2DPoint& p, double distance) const {
  if (!FButtData) return nullptr;
  T2DElement* found = nullptr;
  for (T2DElement* e : *FButtData) {
    if (IsEmptyList(e)) continue;
    const double d = e->DistanceToPoint(p);
    // The limit shrinks to the best distance so far: with a limit of 5 and marks at 4, 2 and 3 the
    // second one wins. A mark exactly at the limit is not hit, and of equal distances the first is
    // kept.
    if (d < distance) {
      distance = d;
      found = e;
    }
  }
  return found;
}

bool TFurnPanelCustomEditor::GetContourGabarits(T2DPoint& min, T2DPoint& max) {
  // The inherited box is the starting point for WidenBox; without it there is nothing to widen and
  // the method fails.
  if (!TContourCheckEditorAction::GetContourGabarits(min, max)) return false;
  if (FButtData) WidenBox(*FButtData, min, max);
  if (FInfoData) WidenBox(*FInfoData, min, max);
  return true;
}

// Deletes selected elements together with their bands, and the bands of selected marks. Everything
// is collected before anything goes, and a band reached both ways may stand in the list twice.
// RemoveButts then extends the choice to whole runs, so bands on unselected elements can go too.
void TFurnPanelCustomEditor::DeleteSelection() {
  TIntegerList marks;
  std::vector<TFurnButt*> butts;
  if (const T2DElemList* sel = SelList())
    for (const T2DElement* e : *sel) {
      const int32_t mark = FButtData ? FButtData->IndexOf(e) : -1;
      if (mark >= 0) marks.Add(mark);
      if (EditContour() && EditContour()->IndexOf(e) >= 0)
        if (TContourEditorElemData* data = ElemData(e))
          for (TFurnButt* b : *data->Butts())
            butts.push_back(b);
    }
  // The bands of the picked marks are found before any band goes, so the
  // ordinal numbers still count the bands the marks were drawn for.
  const std::vector<TFurnButt*> all = ButtsInMarkOrder();
  for (int32_t i = 0; i < marks.Count(); ++i) {
    const int32_t n = marks.GetItem(i);
    if (n < static_cast<int32_t>(all.size())) butts.push_back(all[static_cast<size_t>(n)]);
  }
  if (!butts.empty()) RemoveButts(butts);
  TContourCheckEditorAction::DeleteSelection();
  SyncElemData(true);
}

void TFurnPanelCustomEditor::KeyDown(uint16_t& key, TShiftState shift) {
  TContourCheckEditorAction::KeyDown(key, shift);
  const bool allThree = shift.Contains(ssCtrl) && shift.Contains(ssAlt) && shift.Contains(ssShift);
  if (key == KeyF12 && allThree) {
    // The running tool, the selection and the current element may refer to marks that the switch
    // is about to replace, so all of them are let go first. The zeroed key tells callers it has
    // been used.
    FinishChild();
    ClearSelection();
    SetCurElem(nullptr);
    FShowFullInfo = !FShowFullInfo;
    UpdateButtsSpecznaks();
    ViewAll(false);
    key = 0;
  }
}

void TFurnPanelCustomEditor::KeyUp(uint16_t& key, TShiftState shift) {
  // Remembered here because the inherited handler receives the key by reference and may change it.
  const bool space = key == KeySpace;
  if (space) {
    FinishChild();
    ClearSelection();
    SetCurElem(nullptr);
  }
  TContourCheckEditorAction::KeyUp(key, shift);
  if (space) key = 0;
}

void TFurnPanelCustomEditor::SetupCamera() {
  // Without animation the marks and the information drawing are dropped before the camera turns,
  // after they have left the selection. They are drawn again below for the new angle.
  if (DS() && DS()->AnimateTime() == 0) {
    SetCurElem(nullptr);
    if (FButtData) {
      for (const T2DElement* m : *FButtData)
        if (GetElemSelected(m)) AddToSelection(const_cast<T2DElement*>(m), true);
      FButtData->Clear();
    }
    if (FInfoData) FInfoData->Clear();
  }
  TContourCheckEditorAction::SetupCamera();
  // The update still goes by the flag's earlier value: while it is down the marks stay empty, and
  // from the next update on they are drawn.
  UpdateButtsSpecznaks();
  FDrawSpecznaks = true;
}

// Undoes or redoes one step while a band tool may be running. A tool whose end would also end the
// editor is closed, the step is made on the bare contour, and the same kind of tool is started
// again with its former settings. With other tools, or none, the step is made directly.
void TFurnPanelCustomEditor::StepAroundBandTool(bool undo) {
  const auto step = [&] {
    if (undo)
      TContourCheckEditorAction::UndoLast();
    else
      TContourCheckEditorAction::RedoLast();
  };
  TBaseAction* child = ChildAction();
  auto* tool = dynamic_cast<IPanelBandTool*>(child);
  if (!tool || !tool->FinishContourEditor()) {
    step();
    return;
  }
  const TActionClass& toolClass = child->ActionClass();
  // The settings have to be fetched while the tool still exists, since FinishChild ends it.
  std::function<void(IPanelBandTool&)> settings = tool->KeepSettings();
  // Ending it now must not end the editor.
  tool->SetFinishContourEditor(false);
  FinishChild();
  step();
  if (auto* restarted = dynamic_cast<IPanelBandTool*>(RunSubAction(toolClass))) {
    if (settings) settings(*restarted);
    restarted->SetFinishContourEditor(true);
  }
}

void TFurnPanelCustomEditor::UndoLast() {
  StepAroundBandTool(true);
}

void TFurnPanelCustomEditor::RedoLast() {
  StepAroundBandTool(false);
}

// Compares the working copy, taken back into the panel's frame, with the panel's outline element
// by element. A different count or order therefore counts as a change, while edits of bands alone
// do not.
bool TFurnPanelCustomEditor::ContourGeometryUnchanged() const {
  const TEditedContour* copy = EditContour();
  const T2DElemList* own = FPanel ? FPanel->Contour() : nullptr;
  if (!copy || !own || copy->Count() != own->Count()) return false;
  T2DElemList back;
  back.AddList(*copy, true);
  back.Transform(Invert2DMatrix(ContMatrix()));
  for (int i = 0; i < back.Count(); ++i)
    if (!TContourComparator::CompareElems(*back.Objects(i), *own->Objects(i))) return false;
  return true;
}

// Writes the bands back and lets the inherited method finish the outline. A cancelled edit, or one
// without any recorded change, leaves the panel's bands and undo history alone.
void TFurnPanelCustomEditor::FinishEditing() {
  TFurnPanel* panel = EditObject() ? FPanel : nullptr;
  if (panel && EditContour() && !Canceled()) {
    const bool contourChanged = CanUndo();
    if (contourChanged || FButtsChanged) {
      // Band changes are recorded as snapshots too; the geometry tells
      // whether the outline itself changed.
      const char* caption = CaptionContour;
      // A new band on an untouched outline gives the caption for bands, a new band together with a
      // moved element the one for both, and a moved element alone keeps the one for the contour.
      if (FButtsChanged && ContourGeometryUnchanged())
        caption = CaptionButts;
      else if (FButtsChanged && contourChanged)
        caption = CaptionBoth;
      else if (FButtsChanged)
        caption = CaptionButts;
      // The undo record must be taken before the parameters are cleared and the bands replaced, or
      // it would hold the new state.
      if (Undo()) Undo()->Changing(panel, TranslateStr(caption));
      if (auto* param = dynamic_cast<TParamFurnPanel*>(panel)) param->ClearParams();
      StoreButtsAndCuts(*panel);
    }
  }
  // Fetched now because the inherited end may release the edited object and its source contour.
  T2DElemList* written = panel ? SrcContour() : nullptr;
  TContourCheckEditorAction::FinishEditing();
  // The written-back elements must not point at this editor's data, which
  // goes with the editor.
  if (written)
    for (T2DElement* e : *written)
      e->Data = nullptr;
}

} // namespace orv
