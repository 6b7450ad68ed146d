/*
 * Holds edge bands for drawings in two forms: owned copies paired with a copied contour element,
 * and plain pointers to the model's own bands. The check mark lives in the band's Tag, so marking
 * through the pointer list changes the model's bands themselves. Adding a band marks it, which is
 * why the filter has to be applied afterwards with UnCheckAllButts. The free functions at the end
 * pair a panel's bands with contour elements by ElemIndex.
 */
#include "drawings/core/Drawings.Classes.Butts.h"

#include <algorithm>
#include <set>

#include "base/OrvUtils.h"
#include "drawings/core/Drawings.Params.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Enumerators.h"
#include "kernel/Kernel3D.Model.h"

namespace orv {

namespace {
// Means "no colour set": ObjColor passes over objects with this value and returns it when no other
// source has a colour.
constexpr uint32_t NoColor = 0x1FFFFFFF;
} // namespace

bool IsButtChecked(const TFurnButt& butt) {
  return butt.Tag() == 0;
}

void SetButtChecked(TFurnButt& butt, bool value) {
  butt.SetTag(value ? 0 : -1);
}

std::string ButtCaption(const TFurnButt& butt) {
  return MaterialCaption(butt.Material());
}

// ---------------------------------------------------------------------------
// TDrButt

TDrButt::TDrButt() : FButt(std::make_unique<TFurnButt>(nullptr)) {}
TDrButt::~TDrButt() = default;

// Keeps a copy, so a later Transform leaves the caller's contour as it was.
void TDrButt::SetElem(const T2DElement& elem) {
  FElem = elem.MakeCopy();
}

// A source without an element also removes the element held here.
void TDrButt::Assign(const TDrButt& src) {
  FButt->Assign(*src.FButt);
  FElem = src.FElem ? src.FElem->MakeCopy() : nullptr;
}

void TDrButt::Transform(const T2DMatrix& mt, TSortAxis mirrorAxis) {
  if (!FElem) return;
  FElem->Transform(mt);
  if (mirrorAxis != sNone) FElem->InvertDirection();
}

// The returned pointer stays valid while the vector grows, because the items are held by
// unique_ptr; Clear and AddList end its life.
TDrButt* TDrButtList::AddNew(const TFurnButt& butt, const T2DElement& elem) {
  auto item = std::make_unique<TDrButt>();
  item->Butt().Assign(butt);
  item->SetElem(elem);
  FItems.push_back(std::move(item));
  return FItems.back().get();
}

void TDrButtList::AddList(const TDrButtList& source) {
  // Clearing first would destroy the very items about to be copied.
  if (&source == this) return;
  FItems.clear();
  for (const auto& s : source.FItems) {
    auto item = std::make_unique<TDrButt>();
    item->Assign(*s);
    FItems.push_back(std::move(item));
  }
}

void TDrButtList::GetElemButts(TDrButtList& outButts, int32_t elemIndex, bool withInvisible) const {
  // outButts must be a different list, since it is emptied before this one is read.
  outButts.Clear();
  for (const auto& b : FItems)
    if (b->Butt().ElemIndex() == elemIndex && (withInvisible || IsButtChecked(b->Butt())) && b->Elem())
      outButts.AddNew(b->Butt(), *b->Elem());
}

void TDrButtList::Transform(const T2DMatrix& mt, TSortAxis mirrorAxis) {
  for (const auto& b : FItems)
    b->Transform(mt, mirrorAxis);
}

// ---------------------------------------------------------------------------
// TButtList

void TButtList::AddButt(TFurnButt* butt) {
  SetButtChecked(*butt, true);
  FItems.push_back(butt);
}

// Objects other than panels are ignored. The new bands go to the end unsorted; AddButts sorts once
// after its last object, and a direct caller needs SortList for material order.
void TButtList::AddObj(TObject3D* obj) {
  if (auto* panel = dynamic_cast<TFurnPanel*>(obj))
    for (TFurnButt* b : *panel->Butts())
      AddButt(b);
}

// Adds to what the list already holds, so a refill needs Clear first: the same model added twice
// lists its bands twice.
void TButtList::AddButts(const TModel3D* model) {
  if (model)
    for (TObject3D* obj : const_cast<TModel3D*>(model)->Enumerate(&TFurnPanel::ClassInfo))
      AddObj(obj);
  SortList();
}

void TButtList::RemoveObj(TObject3D* obj) {
  auto* panel = dynamic_cast<TFurnPanel*>(obj);
  if (!panel) return;
  // Matches by pointer, so this must run while the panel still has its bands.
  for (TFurnButt* b : *panel->Butts())
    FItems.erase(std::remove(FItems.begin(), FItems.end(), b), FItems.end());
}

// The stable sort keeps bands of equal material in the order they were added.
void TButtList::SortList() {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const TFurnButt* a, const TFurnButt* b) { return a->Material() < b->Material(); });
}

std::vector<std::string> TButtList::ButtNames() const {
  std::set<std::string> names;
  for (const TFurnButt* b : FItems)
    names.insert(ButtCaption(*b));
  return {names.begin(), names.end()};
}

// Without a filter no name is left out.
bool TButtList::UnChecked(const std::string& buttName) const {
  return FButtFilter && FButtFilter->IsUnChecked(buttName);
}

// Sets each mark anew in both directions: a name the filter leaves out gets Tag -1, any other gets
// 0, whatever the band had before.
void TButtList::UnCheckAllButts() {
  for (TFurnButt* b : FItems)
    SetButtChecked(*b, !UnChecked(ButtCaption(*b)));
}

void TButtList::CheckAll() {
  for (TFurnButt* b : FItems)
    SetButtChecked(*b, true);
}

// ---------------------------------------------------------------------------

uint32_t TDrawingObjHelper::ObjColor(const TObject3D* obj) {
  // The walk begins with the object itself and goes up its owners; a null object skips it and ends
  // as NoColor.
  for (const TObject3D* o = obj; o; o = o->Owner())
    if (o->Color() != NoColor) return o->Color();
  return obj && obj->DS() ? obj->DS()->LinesColor() : NoColor;
}

TPColor TDrawingObjHelper::ObjColorTP(const TObject3D* obj, int32_t lineType) {
  const uint32_t c = ObjColor(obj);
  if (c != NoColor) return {c, false};
  TGprDat& g = Gpr();
  // A line type outside the table yields a default TPColor instead of an out-of-range read.
  return lineType >= 0 && lineType < LineTypeColorCount ? g.TablColor[size_t(lineType)] : TPColor{};
}

void TContoursAlingItem::ResetData() {
  Angle = 0;
  Mirror = sNone;
  Gabarits.Clear();
  BentPanelGabarits.Clear();
  ContourRect1.Clear();
  ContourRect2.Clear();
  NewMstb = 0;
  NotFitInShtamp = false;
}

// ---------------------------------------------------------------------------

void AddCropButts(const TFurnPanel& crop, TDrButtList& list) {
  // A band whose element is not found in the prepared contour is skipped.
  for (TFurnButt* b : *crop.Butts())
    if (const T2DElement* e = crop.FindOrderedElem(b->ElemIndex())) list.AddNew(*b, *e);
}

void AddPanelButts(const TFurnPanel& panel, TDrButtList& list) {
  const T2DElemList* contour = panel.Contour();
  for (TFurnButt* b : *panel.Butts()) {
    const T2DElement* e = panel.FindOrderedElem(b->ElemIndex());
    // The fallback uses ElemIndex as a plain position, hence the range check: in a contour of 4
    // elements, 0 to 3 are looked up, while -1 and 4 leave the band out.
    if (!e && contour && b->ElemIndex() >= 0 && b->ElemIndex() < contour->Count()) e = contour->Objects(b->ElemIndex());
    if (e) list.AddNew(*b, *e);
  }
}

void GetPanelElemButts(const TFurnPanel& panel, TFurnButtList& list, int32_t elemIndex, bool all) {
  list.Clear();
  for (TFurnButt* b : *panel.Butts())
    if (b->ElemIndex() == elemIndex && (all || IsButtChecked(*b))) list.Add()->Assign(*b);
}

} // namespace orv
