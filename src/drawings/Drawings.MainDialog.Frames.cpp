/*
 * Keeps the state and rules behind the list frames: exclusion masks, check lists of fastener holes
 * and edge bands, the settings of a model view and the tree of blocks to specify. The hole and
 * edge-band models work alike: they are filled from a source list and a filter, changed by clicks
 * or masks, and saved so that only names whose check differs from the source move between the
 * filter's two user lists. Filling and saving never run the masks, so the caller has to call
 * ApplyMasks. The block tree is filled once, checked by the user and then handed over whole, which
 * empties it.
 */
#include "drawings/Drawings.MainDialog.Frames.h"

#include <algorithm>

#include "base/OrvUtils.h"
#include "draw2d/gprdat.Helpers.h"
#include "furniture/FurnBlocks.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Model.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"

namespace orv {

namespace {

// Both sides are lowered, so letter case never decides a match. An empty mask list matches
// nothing.
bool MatchesAny(const std::vector<std::string>& masks, const std::string& name) {
  const std::string lower = UnicodeLowerCase(name);
  for (const std::string& m : masks)
    if (MatchesNameMask(lower, UnicodeLowerCase(m))) return true;
  return false;
}

// Works by rebuilding: the entries that differ from the name are copied out, the list is cleared
// and they are added again. The comparison ignores case, so every spelling of the name goes. A
// name that is not listed leaves the list untouched.
void RemoveFrom(TSortedTextList& list, const std::string& name) {
  if (!list.Contains(name)) return;
  std::vector<std::string> keep;
  for (const std::string& s : list.Items())
    if (AnsiCompareText(s, name) != 0) keep.push_back(s);
  list.Clear();
  for (const std::string& s : keep)
    list.Add(s);
}

// Replaces the filter's masks instead of merging, so a mask deleted in the frame disappears from
// the filter too.
void SetExceptions(TCreateDrawingsParamsObjFilter& filter, const std::vector<std::string>& masks) {
  filter.Exceptions().Clear();
  for (const std::string& m : masks)
    filter.Exceptions().Add(m);
}

} // namespace

// The name leaves the opposite list before it is added, so it never stands in both lists after a
// move.
void MoveFilterName(TCreateDrawingsParamsObjFilter& filter, const std::string& name, bool checked) {
  if (checked) {
    RemoveFrom(filter.UserUnChecked(), name);
    filter.UserChecked().Add(name);
  } else {
    RemoveFrom(filter.UserChecked(), name);
    filter.UserUnChecked().Add(name);
  }
}

// ---- the mask list ----

bool TMaskList::Add() {
  // Adding ends the editing of a listed mask even when the text is refused, so a following Enter
  // replaces nothing until a mask is clicked again.
  EditedItem = false;
  if (Edit.empty()) return false;
  const std::string lower = UnicodeLowerCase(Edit);
  for (const std::string& m : Masks)
    if (UnicodeLowerCase(m) == lower) return false;
  Masks.push_back(Edit);
  Edit.clear();
  return true;
}

void TMaskList::Delete() {
  if (Selected < 0 || Selected >= static_cast<int32_t>(Masks.size())) return;
  Masks.erase(Masks.begin() + Selected);
  // With masks A, B, C and C selected (2), deleting leaves B selected (1). Deleting the first
  // keeps index 0, which is now the next mask, and deleting the only one gives -1.
  Selected = Masks.empty() ? -1 : std::max(0, Selected - 1);
  Edit.clear();
  EditedItem = false;
}

void TMaskList::Click(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(Masks.size())) return;
  Selected = index;
  Edit = Masks[size_t(index)];
  EditedItem = true;
}

// Needs a preceding Click, which sets EditedItem. The flag stays set after a replacement, so
// further Enters go on rewriting the same entry.
bool TMaskList::Enter() {
  if (!EditedItem || Selected < 0 || Selected >= static_cast<int32_t>(Masks.size())) return false;
  Masks[size_t(Selected)] = Edit;
  return true;
}

// ---- fastener holes ----

void TFastHolesVisibleModel::AddFasteners(const TFastenerList& fasteners,
                                          const TCreateDrawingsParamsObjFilter& filter) {
  FRoots.clear();
  for (const std::string& name : fasteners.FastNames()) {
    TRootNode root;
    root.FastHoles = fasteners.FastHoles(name);
    // A name without a hole list gets no root, so root indexes may lag behind the positions in
    // FastNames().
    if (!root.FastHoles) continue;
    for (int32_t i = 0; i < root.FastHoles->Count(); ++i) {
      TFastHole* h = root.FastHoles->GetItem(i);
      // The node keeps a pointer to the hole and its own copy of the check. Clicks change only the
      // copy, and SaveFasteners compares it with the hole, so the fastener list must outlive this
      // model.
      root.Holes.push_back({h, h->Checked});
    }
    FRoots.push_back(std::move(root));
  }
  // A fresh list also drops the selection and the edit text left from an earlier filling.
  MaskList = TMaskList();
  MaskList.Masks = filter.Exceptions().Items();
}

std::string TFastHolesVisibleModel::RootCaption(int32_t root) const {
  const TFastHoles* holes = Root(root).FastHoles;
  return holes ? MaterialCaption(holes->FastName()) : std::string();
}

TFastRootState TFastHolesVisibleModel::RootState(int32_t root) const {
  const TRootNode& r = Root(root);
  // Checks of true and false give any = true and all = false, hence mixed; two false checks leave
  // both false, hence unchecked.
  bool any = false, all = true;
  for (const THoleNode& h : r.Holes) {
    any = any || h.Checked;
    all = all && h.Checked;
  }
  // A fastener without holes shows checked, as roots start.
  return all ? frsChecked : any ? frsMixed : frsUnchecked;
}

void TFastHolesVisibleModel::SetHoleChecked(int32_t root, int32_t hole, bool checked) {
  FRoots.at(size_t(root)).Holes.at(size_t(hole)).Checked = checked;
}

void TFastHolesVisibleModel::SetRootChecked(int32_t root, bool checked) {
  for (THoleNode& h : FRoots.at(size_t(root)).Holes)
    h.Checked = checked;
}

// Masks only take checks away. Removing a mask and applying again does not bring back the checks
// it cleared.
void TFastHolesVisibleModel::ApplyMasks() {
  for (TRootNode& r : FRoots)
    for (THoleNode& h : r.Holes)
      if (MatchesAny(MaskList.Masks, h.Hole->FullName)) h.Checked = false;
}

// Holes left as they were do not touch the user lists, so earlier choices in the filter survive.
// When several changed holes share a full name, the last one decides.
void TFastHolesVisibleModel::SaveFasteners(TCreateDrawingsParamsObjFilter& filter) const {
  for (const TRootNode& r : FRoots)
    for (const THoleNode& h : r.Holes)
      if (h.Checked != h.Hole->Checked) MoveFilterName(filter, h.Hole->FullName, h.Checked);
  SetExceptions(filter, MaskList.Masks);
}

// ---- edge bands ----

void TButtsVisibleModel::AddButts(const TButtList& butts, const TCreateDrawingsParamsObjFilter& filter) {
  Nodes.clear();
  for (const std::string& name : butts.ButtNames()) {
    const bool checked = !butts.UnChecked(name);
    // Both flags start equal; later only State changes, and the difference between them is what
    // SaveButts writes.
    Nodes.push_back({name, checked, checked});
  }
  MaskList = TMaskList();
  MaskList.Masks = filter.Exceptions().Items();
}

void TButtsVisibleModel::ApplyMasks() {
  for (TButtNode& n : Nodes)
    if (MatchesAny(MaskList.Masks, n.Name)) n.State = false;
}

void TButtsVisibleModel::SaveButts(TCreateDrawingsParamsObjFilter& filter) const {
  for (const TButtNode& n : Nodes)
    if (n.State != n.Checked) MoveFilterName(filter, n.Name, n.State);
  SetExceptions(filter, MaskList.Masks);
}

// ---- model view ----

double TModelViewParamsModel::ReadScale(const std::string& text) {
  // Unreadable, zero, negative and tiny input all end as 0.1, so no zero scale reaches the
  // parameters: "0.0005" gives 0.1, "0.5" stays 0.5.
  double v = 0;
  if (!TryTextToFloat(text, v, 15) || v < 0.001) return 0.1;
  return v;
}

void TModelViewParamsModel::LoadParams(const TOvModelViewParams& p) {
  // A value outside the buttons' range leaves the present button as it is. SaveParams has the same
  // check, so "none pressed" never overwrites the stored style.
  if (p.ViewStyle >= 1 && p.ViewStyle <= 3) ViewStyle = p.ViewStyle;
  if (p.HideLinesStyle == 0 || p.HideLinesStyle == 1) HideLinesStyle = p.HideLinesStyle;
  HideLinesColor = p.HideLinesColor;
  ShowGabaritSizes = p.ShowGabaritSizes;
  MakeObjectsBlocks = p.MakeObjectsBlocks;
  DrawMstb = ChisloToStr(p.DrawMstb);
  FastDrawStyle = p.FastDrawStyle == fdsOnlyBody ? 1 : 0;
  FastenerScale = ChisloToStr(p.FastenerScale);
  PositionsEnabled = p.PositionsEnabled;
  PositionsType = std::clamp(p.PositionsType, 0, 2);
  PositionsForFast = p.PositionsForFast;
  PositionsForDetails = p.PositionsForDetails;
  PositionsForAsm = p.PositionsForAsm;
  PositionsDeleteDuplicates = p.PositionsDeleteDuplicates;
  // These flags are never set back to true here, so a part hidden by one load stays hidden for
  // later loads of the same object.
  if (!p.InterWithGagSizes) GabaritSizesVisible = false;
  if (!p.InterWithObjInBlocks) ObjectsBlocksVisible = false;
  if (!p.InterWithMstbView) MstbViewVisible = false;
  if (!p.InterWithMstbFast) MstbFastVisible = false;
  if (!p.InterPositions) PositionsPageVisible = false;
}

void TModelViewParamsModel::SaveParams(TOvModelViewParams& p) const {
  if (ViewStyle >= 1 && ViewStyle <= 3) p.ViewStyle = ViewStyle;
  if (HideLinesStyle == 0 || HideLinesStyle == 1) p.HideLinesStyle = HideLinesStyle;
  p.HideLinesColor = HideLinesColor;
  p.ShowGabaritSizes = ShowGabaritSizes;
  // While the box is hidden the user cannot have set it, so the stored value is kept.
  if (ObjectsBlocksVisible) p.MakeObjectsBlocks = MakeObjectsBlocks;
  p.DrawMstb = ReadScale(DrawMstb);
  p.FastDrawStyle = FastDrawStyle == 1 ? fdsOnlyBody : fdsBodyAndHoles;
  p.FastenerScale = ReadScale(FastenerScale);
  p.PositionsEnabled = PositionsEnabled;
  p.PositionsType = PositionsType;
  p.PositionsForFast = PositionsForFast;
  p.PositionsForDetails = PositionsForDetails;
  p.PositionsForAsm = PositionsForAsm;
  p.PositionsDeleteDuplicates = PositionsDeleteDuplicates;
}

// ---- blocks ----

void TBlockSpecificModel::AddModel(const TModel3D& model, const std::string& articleName) {
  // Node 0 must come first: loose objects are collected in it, and FillModelList falls back to it.
  FNodes.clear();
  TBlockSpecNode top;
  top.Name = articleName;
  top.Size = model.GSize();
  top.Checked = false;
  FNodes.push_back(std::move(top));
  for (int32_t i = 0; i < model.Count(); ++i) {
    TObject3D* obj = model.Objects(i);
    auto* list = dynamic_cast<T3DObjectList*>(obj);
    // Layers become nodes only at this top level. AddChildren opens furniture blocks alone, so a
    // layer inside a block counts as one of that block's objects.
    if (list && (dynamic_cast<TFurnBlock*>(obj) || dynamic_cast<TLayer3D*>(obj))) {
      TBlockSpecNode n;
      n.Name = obj->Name();
      n.Parent = 0;
      n.Size = obj->GSize();
      FNodes.push_back(std::move(n));
      // The node is passed by index because the recursion appends to FNodes, which may move its
      // elements and break a reference.
      AddChildren(*list, static_cast<int32_t>(FNodes.size()) - 1);
    } else {
      FNodes[0].Objects.push_back(obj);
    }
  }
}

void TBlockSpecificModel::AddChildren(const T3DObjectList& list, int32_t node) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    TObject3D* obj = list.Objects(i);
    if (auto* block = dynamic_cast<TFurnBlock*>(obj)) {
      TBlockSpecNode n;
      n.Name = obj->Name();
      n.Parent = node;
      n.Size = obj->GSize();
      FNodes.push_back(std::move(n));
      AddChildren(*block, static_cast<int32_t>(FNodes.size()) - 1);
    } else {
      FNodes[size_t(node)].Objects.push_back(obj);
    }
  }
}

void TBlockSpecificModel::SelectAll(bool checked) {
  for (TBlockSpecNode& n : FNodes)
    n.Checked = checked;
}

std::vector<TBlockSpecNode> TBlockSpecificModel::FillModelList() {
  // Parents come before their children, so an unchecked block's objects,
  // its children's included, reach the checked ancestor.
  for (size_t i = 1; i < FNodes.size(); ++i) {
    TBlockSpecNode& n = FNodes[i];
    if (n.Checked) continue;
    int32_t to = n.Parent;
    // The climb stops at node 0 even though that node starts unchecked. If nodes 1 and 2 are
    // unchecked and 2 lies in 1, the objects of both land in node 0.
    while (to > 0 && !FNodes[size_t(to)].Checked)
      to = FNodes[size_t(to)].Parent;
    if (to < 0) to = 0;
    auto& target = FNodes[size_t(to)].Objects;
    target.insert(target.end(), n.Objects.begin(), n.Objects.end());
    // The emptied node stays in the list, so the Parent indexes of the other nodes remain valid.
    n.Objects.clear();
  }
  std::vector<TBlockSpecNode> result = std::move(FNodes);
  FNodes.clear();
  return result;
}

} // namespace orv
