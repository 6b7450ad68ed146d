/*
 * Holds the containers of the scene tree: a plain pointer list, a list object that owns its
 * children, a layer that can be the designer's active root, and a clone that shows another object.
 * Adding and removing children keeps the owner pointers, the draw order and the cached largest
 * extent in step, and passes a box hint to the size update where the new box can be told without
 * visiting every child. Changes to many children are enclosed in a TUpdateBracket, closed
 * explicitly at the end. Tree walks cast a child to T3DObjectList after testing List().
 */
#include <algorithm>
#include <limits>

#include "kernel/Kernel3D.h"
#include "platform/Prefetch.h"

namespace orv {

// ---------------------------------------------------------------------------
// TList3D

void TList3D::CheckIndex(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
}

TObject3D* TList3D::Items(int32_t index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)];
}

int32_t TList3D::Add(TObject3D* obj) {
  FItems.push_back(obj);
  return Count() - 1;
}

void TList3D::Insert(int32_t index, TObject3D* obj) {
  // Unlike in CheckIndex, an index equal to Count() is allowed and appends.
  if (index < 0 || index > Count()) throw EListError(Format("List index out of bounds (%d)", index));
  FItems.insert(FItems.begin() + index, obj);
}

void TList3D::Delete(int32_t index) {
  CheckIndex(index);
  FItems.erase(FItems.begin() + index);
}

int32_t TList3D::Remove(TObject3D* obj) {
  // The result is the index the object had, or -1 when it was not in the list.
  const int32_t index = IndexOf(obj);
  if (index >= 0) Delete(index);
  return index;
}

int32_t TList3D::IndexOf(const TObject3D* obj) const {
  const auto it = std::find(FItems.begin(), FItems.end(), obj);
  return it == FItems.end() ? -1 : static_cast<int32_t>(it - FItems.begin());
}

void TList3D::Build() {
  for (TObject3D* obj : FItems)
    obj->Build();
}

void TList3D::FreeAndClear() {
  // The items are moved out first, so a destructor that reaches back into this list finds it empty
  // and cannot disturb the loop.
  TItems items;
  items.swap(FItems);
  for (TObject3D* obj : items)
    delete obj;
}

void TList3D::DrawObj(TRenderer* rd) {
  for (TObject3D* obj : FItems)
    obj->DrawGlobal(rd);
}

void TList3D::AddList(const T3DObjectList* list) {
  FItems.insert(FItems.end(), list->ObjList().begin(), list->ObjList().end());
}

void TList3D::GetObjectsList(T3DObjectClass objectType, TList3D& list) const {
  for (TObject3D* obj : FItems) {
    // A list that matches is added without being searched, so matching objects inside it are not
    // reported. DoAction, in contrast, handles a matching list and its children too.
    if (obj->InheritsFrom(objectType))
      list.Add(obj);
    else if (obj->List())
      static_cast<T3DObjectList*>(obj)->GetObjectsList(objectType, list);
  }
}

void TList3D::DoAction(const T3DObjectProc& action, T3DObjectClass objectClass) const {
  // Goes from last to first, and a list gets the action before its children do. A null class
  // matches every object.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    TObject3D* obj = FItems[static_cast<size_t>(i)];
    if (!objectClass || obj->InheritsFrom(objectClass)) action(obj);
    if (obj->List()) static_cast<T3DObjectList*>(obj)->DoAction(action, objectClass);
  }
}

// ---------------------------------------------------------------------------
// T3DObjectList

const TObject3DClass T3DObjectList::ClassInfo{"T3DObjectList", &TObject3D::ClassInfo,
                                              &TObject3DClass::New<T3DObjectList>};

T3DObjectList::T3DObjectList(const TObject3DInit& init) : TObject3D(init) {
  FObjFlags.Include(o3fList);
}

T3DObjectList::~T3DObjectList() {
  // Tools put new objects into the active root: it must not outlive the
  // list (the model's own destruction leaves the designer without root
  // until the next model is in place).
  if (TDesigner3D* ds = DS(); ds && ds->ActiveRoot() == this)
    ds->SetActiveRoot(ds->Model() == this ? nullptr : ds->Model());
  // The children are cut loose first, so that they do not detach themselves
  // (and make this half-destroyed list recompute its gabarit).
  while (Count() > 0) {
    TObject3D* child = FObjList.Last();
    FObjList.Delete(Count() - 1);
    child->FOwner = nullptr;
    delete child;
  }
}

// The object must not be in this list yet, as no search for a duplicate is made. From here on the
// list owns it and deletes it in its destructor.
void T3DObjectList::AttachChild(TObject3D* obj) {
  FObjList.Add(obj);
  // A new child is drawn last until UpdateZOrder next sorts the draw order.
  FDrawOrderList.push_back(obj);
  obj->FOwner = this;
  // Now, even when SizeChanged below is postponed.
  PartMaxGabaritChanged(-std::numeric_limits<double>::infinity(), obj->MaxGabarit());
  if (FModel) FModel->Changed();
  ChildBoxChanged(obj, nullptr, true);
}

// Unlinks the child without freeing it, so ownership passes to the caller. For an object that is
// not a child nothing changes and the result is false.
bool T3DObjectList::DetachChild(TObject3D* obj) {
  const int32_t index = FObjList.IndexOf(obj);
  if (index < 0) return false;
  obj->FOwner = nullptr;
  FObjList.Delete(index);
  std::erase(FDrawOrderList, obj);
  // A list leaving from its destructor no longer knows its subtree.
  if (obj->List())
    MaxGabaritChanged();
  else
    PartMaxGabaritChanged(obj->TObject3D::MaxGabarit(), -std::numeric_limits<double>::infinity());
  if (obj->SizeValid()) {
    // The child's last box and placement are recorded so that ChildBoxChanged can tell whether it
    // reached the border of the list's box. The matrix is fetched just when it differs from the
    // default.
    TChildBox old{obj->GMin(), obj->GMax(), obj->HasDefaultTransform(), IdentityMatrix};
    if (!old.DefaultTransform) old.Local = obj->LocalMatrix();
    ChildBoxChanged(obj, &old, false);
  } else {
    // A child without a valid size added nothing to the box, so no old box is passed and the
    // present one can stay.
    ChildBoxChanged(obj, nullptr, false);
  }
  return true;
}

void T3DObjectList::Clear() {
  if (Count() > 0) {
    TUpdateBracket bracket(this);
    // Emptied before the children are deleted, so that it holds no freed pointers meanwhile.
    FDrawOrderList.clear();
    while (Count() > 0) {
      TObject3D* child = FObjList.Last();
      FObjList.Delete(Count() - 1);
      child->FOwner = nullptr;
      delete child;
    }
    // The children were cut loose without DetachChild, so the cached extent is invalidated once
    // here for all of them.
    MaxGabaritChanged();
    bracket.Close();
  }
  SizeChanged();
}

void T3DObjectList::SetCount(int32_t value) {
  // The count can just shrink, since there is no class to create new children from. Surplus
  // children are deleted from the end, and each must detach itself from its owner for the loop
  // below to finish.
  if (value < 0 || value > Count()) throw E3DError("Can not change 3d objects count.");
  while (Count() > value)
    delete FObjList.Last();
}

void T3DObjectList::ChangeObjectIndex(TObject3D* obj, int32_t newIndex) {
  const int32_t index = IndexOf(obj);
  if (index < 0) throw EListError(Format("List index out of bounds (%d)", index));
  if (newIndex < 0) throw EListError(Format("List index out of bounds (%d)", newIndex));
  // The index counts positions after the object has been taken out: moving A to 2 in A B C D gives
  // B C A D. Larger values are cut to the last place, so 10 means 3 here. The draw order is
  // untouched until UpdateZOrder.
  newIndex = std::min(newIndex, Count() - 1);
  FObjList.Delete(index);
  FObjList.Insert(newIndex, obj);
}

void T3DObjectList::AddChildren(T3DObjectList* list) {
  TUpdateBracket own(this);
  TUpdateBracket other(list);
  // SetOwner takes the child out of the source list, so the next one moves to index 0. Taking them
  // from the front keeps their order.
  while (list->Count() > 0)
    list->Objects(0)->SetOwner(this);
  other.Close();
  own.Close();
}

void T3DObjectList::AddChildrenCopies(const T3DObjectList* list) {
  TUpdateBracket bracket(this);
  for (TObject3D* child : list->ObjList()) {
    // The pointer guards the copy until SetOwner has succeeded; release then leaves it to this
    // list. The source must be another list, since adding to the one being walked would invalidate
    // the loop.
    std::unique_ptr<TObject3D> copy = child->Clone(DS());
    copy->SetOwner(this);
    copy.release();
  }
  bracket.Close();
}

void T3DObjectList::DeleteSelection() {
  TUpdateBracket bracket(this);
  // Going backwards keeps the indices still to come valid when a child is deleted. A selected list
  // goes as a whole; an unselected one is searched for selected children.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    TObject3D* child = Objects(i);
    if (child->Selected())
      delete child;
    else if (child->List())
      static_cast<T3DObjectList*>(child)->DeleteSelection();
  }
  bracket.Close();
}

void T3DObjectList::UnSelectAll() {
  // Each list handles its own state at the start of its call, so the loop treats just the other
  // children directly. The two methods below follow the same pattern.
  SetSelected(false);
  for (TObject3D* child : FObjList) {
    if (child->List())
      static_cast<T3DObjectList*>(child)->UnSelectAll();
    else
      child->SetSelected(false);
  }
}

void T3DObjectList::UnHighlightAll() {
  SetHighlighted(false);
  for (TObject3D* child : FObjList) {
    if (child->List())
      static_cast<T3DObjectList*>(child)->UnHighlightAll();
    else
      child->SetHighlighted(false);
  }
}

void T3DObjectList::SetVisibleAllObjects() {
  SetVisible(true);
  for (TObject3D* child : FObjList) {
    if (child->List())
      static_cast<T3DObjectList*>(child)->SetVisibleAllObjects();
    else
      child->SetVisible(true);
  }
}

// ---------------------------------------------------------------------------
// Gabarits

namespace {
// The matrix from a child's object coordinates to the target of mt.
TMatrix4 ChildMatrix(const TObject3D* child, const TMatrix4& mt) {
  // Skips a matrix product for children that sit at the default placement.
  return child->HasDefaultTransform() ? mt : MatrixMultiply(mt, child->LocalMatrix());
}
} // namespace

// Unites the boxes of the children, each measured in the target coordinates of mt. When no child
// has a box, the result is false and min and max stay as they were passed, so a caller that needs
// a fallback sets it itself.
bool T3DObjectList::BoxOfChildren(TVector3d& min, TVector3d& max, const TMatrix4& mt, bool visibleOnly) const {
  bool found = false;
  for (const TObject3D* child : FObjList) {
    if (visibleOnly && !child->Visible()) continue;
    TVector3d cMin, cMax;
    if (!child->CalculateGabarits(cMin, cMax, ChildMatrix(child, mt))) continue;
    // The first box is taken as it is, because min and max hold no usable start value. Boxes 0..2
    // and 1..5 on one axis then give 0..5.
    min = found ? VectorMin(min, cMin) : cMin;
    max = found ? VectorMax(max, cMax) : cMax;
    found = true;
  }
  return found;
}

bool T3DObjectList::CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  if (BoxOfChildren(min, max, mt, false)) return true;
  min = {-1, -1, -1};
  max = {1, 1, 1};
  return false;
}

bool T3DObjectList::CalculateGabaritsVisibleObjects(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  if (Count() == 0) {
    min = {-1, -1, -1};
    max = {1, 1, 1};
    return false;
  }
  return BoxOfChildren(min, max, mt, true);
}

bool T3DObjectList::CalculateSurroundGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  // An inverted box as the start lets the first child set both corners.
  min = {FarDistance, FarDistance, FarDistance};
  max = {-FarDistance, -FarDistance, -FarDistance};
  bool found = false;
  for (const TObject3D* child : FObjList) {
    if (!child->SizeValid()) continue;
    TVector3d cMin = child->GMin(), cMax = child->GMax();
    // Works from the child's stored box and not from its geometry, so for a rotated child the
    // result can be larger than the shape needs.
    TransformGabarits(cMin, cMax, ChildMatrix(child, mt));
    min = VectorMin(min, cMin);
    max = VectorMax(max, cMax);
    found = true;
  }
  if (found) return true;
  min = ZeroVector;
  max = {1000, 1000, 1000};
  return false;
}

// Tries to work out the list's new box from the present one and the single child that changed, and
// leaves it in FBoxHint for SizeChanged. Where that is impossible it calls SizeChanged without a
// hint. old is the child's earlier box, or null when it had none here; present is false for a
// child that has left.
void T3DObjectList::ChildBoxChanged(const TObject3D* child, const TChildBox* old, bool present) {
  // Postponed or stale: the whole list is gathered when its turn comes.
  if (UpdateLevel() > 0 || FObjFlags.Contains(o3fSizeUpdate) || FObjFlags.Contains(o3fTransformUpdate)) {
    SizeChanged();
    return;
  }
  TBoxHint hint{SizeValid(), FGMin, FGMax};
  const bool grows = present && child->SizeValid();
  if (old) {
    // Every other child lies within the box; when the old box stayed off
    // its border on every side, the others alone reach that border.
    TVector3d lo = old->Min, hi = old->Max;
    TransformGabarits(lo, hi, old->DefaultTransform ? IdentityMatrix : MatrixMultiply(IdentityMatrix, old->Local));
    // With a list box of 0..10 on each axis, an old child box of 2..5 is strictly inside, so 0..10
    // holds without it. One of 0..5 touches the border, perhaps as the sole child to do so, and
    // the children must be gathered again.
    bool inside = hint.Sized;
    for (int k = 0; k < 3 && inside; ++k)
      inside = lo[k] > hint.Min[k] && hi[k] < hint.Max[k];
    if (!inside) {
      SizeChanged();
      return;
    }
  }
  if (grows) {
    // Without a box of its own, the list had no child with a box: the
    // first one is gathered plainly.
    if (!hint.Sized) {
      SizeChanged();
      return;
    }
    TVector3d lo = child->GMin(), hi = child->GMax();
    TransformGabarits(lo, hi, ChildMatrix(child, IdentityMatrix));
    // A new child box of 8..12 widens 0..10 to 0..12.
    hint.Min = VectorMin(hint.Min, lo);
    hint.Max = VectorMax(hint.Max, hi);
  }
  // The hint is valid for this one call. It is dropped afterwards even if nobody took it, so that
  // a later update cannot pick up an outdated box.
  FBoxHint = hint;
  SizeChanged();
  FBoxHint.reset();
}

// Hands out the hint once and clears it. The result tells whether there was a hint, and sized
// whether the list has a box of its own; without a hint the arguments stay untouched.
bool T3DObjectList::TakeBoxHint(TVector3d& min, TVector3d& max, bool& sized) {
  if (!FBoxHint) return false;
  sized = FBoxHint->Sized;
  if (sized) {
    min = FBoxHint->Min;
    max = FBoxHint->Max;
  } else {
    min = ZeroVector;
    max = {1000, 1000, 1000};
  }
  FBoxHint.reset();
  return true;
}

double T3DObjectList::MaxGabarit() const {
  // The model's SizeChanged reads this after every change; walking the
  // whole subtree each time made one small move cost as much as the model.
  if (FMaxGabaritValid.load(std::memory_order_acquire)) return FMaxGabarit.load(std::memory_order_relaxed);
  double result = TObject3D::MaxGabarit();
  for (const TObject3D* child : FObjList)
    result = std::max(result, child->MaxGabarit());
  // The value is stored before the flag, and the flag with release order, so a thread that sees
  // the flag set also sees the value. Threads that arrive together may each compute it and store
  // the same result.
  FMaxGabarit.store(result, std::memory_order_relaxed);
  FMaxGabaritValid.store(true, std::memory_order_release);
  return result;
}

void T3DObjectList::MaxGabaritChanged() {
  // Computing a list's extent also fills the caches of the lists below it, so an invalid cache has
  // no valid one above it. That is why the walk may stop at the first invalid list.
  for (T3DObjectList* list = this; list && list->FMaxGabaritValid.load(std::memory_order_relaxed); list = list->FOwner)
    list->FMaxGabaritValid.store(false, std::memory_order_relaxed);
}

// Updates the caches upwards when one part changes its extent from before to after; minus infinity
// stands for a part that was not or is no longer there. With a cache of 10, growth to 12 stores 12
// and goes on to the owner. A drop from 10 to 4 invalidates the cache, as the next largest part is
// unknown.
void T3DObjectList::PartMaxGabaritChanged(double before, double after) {
  for (T3DObjectList* list = this; list && list->FMaxGabaritValid.load(std::memory_order_relaxed);
       list = list->FOwner) {
    const double cache = list->FMaxGabarit.load(std::memory_order_relaxed);
    if (after >= cache) {
      // This list's maximum is unchanged, so its owners have nothing to update either.
      if (after == cache) return;
      list->FMaxGabarit.store(after, std::memory_order_relaxed);
      // For the owner, this list is now the part that changed, and its old cache is the extent
      // before.
      before = cache;
      continue;
    }
    if (before < cache) return; // another part holds the largest extent
    list->MaxGabaritChanged();
    return;
  }
}

bool T3DObjectList::IsMaterialUse(const TMaterial* mt) const {
  return std::any_of(FObjList.begin(), FObjList.end(), [mt](const TObject3D* c) { return c->IsMaterialUse(mt); });
}

double T3DObjectList::MaterialSurfaceArea(const TMaterial* mt) const {
  double area = 0;
  for (const TObject3D* child : FObjList)
    area += child->MaterialSurfaceArea(mt);
  return area;
}

// ---------------------------------------------------------------------------
// Drawing, building, rays

void T3DObjectList::UpdateZOrder(const TMatrix4& mt) {
  TObject3D::UpdateZOrder(mt);
  const TMatrix4 childMt = HasDefaultTransform() ? mt : MatrixMultiply(mt, LocalMatrix());
  // The children must have their new order values before the sort below compares them.
  for (TObject3D* child : FObjList)
    child->UpdateZOrder(childMt);
  // Starting from the child list brings in reordered children, and the stable sort keeps those
  // with equal values in list order.
  FDrawOrderList = FObjList.Items();
  std::stable_sort(FDrawOrderList.begin(), FDrawOrderList.end(),
                   [](const TObject3D* a, const TObject3D* b) { return a->ZOrder() < b->ZOrder(); });
}

void T3DObjectList::DoDraw(TRenderer* rd) {
  // A frame walks every object: the ones a few places ahead are fetched
  // while the one at hand draws (a drawn object reads a few hundred bytes
  // of its own, far from its neighbours'), and the one after next, fetched
  // by then, asks for what its draw reads elsewhere.
  constexpr size_t Ahead = 4, Bytes = 640;
  for (size_t i = 0; i < FDrawOrderList.size(); ++i) {
    // Object 4 is fetched while object 0 draws, asked for its further data while object 2 draws,
    // and drawn two steps later. Both tests keep the look-ahead within the list near its end.
    if (i + Ahead < FDrawOrderList.size()) PrefetchBytes(FDrawOrderList[i + Ahead], Bytes);
    if (i + 2 < FDrawOrderList.size()) FDrawOrderList[i + 2]->PrefetchForDraw();
    FDrawOrderList[i]->Draw(rd);
  }
}

void T3DObjectList::CalcTextureMatrices() {
  for (TObject3D* child : FObjList)
    child->CalcTextureMatrices();
}

void T3DObjectList::Build() {
  TUpdateBracket bracket(this);
  // Walks a copy of the list, so a child whose Build adds or removes siblings does not invalidate
  // the loop.
  for (TObject3D* child : TList3D(FObjList))
    child->Build();
  bracket.Close();
}

void T3DObjectList::RayIntersect(TRayInfo* ray) {
  // The local object below undoes this push on every way out, including the early return and an
  // exception.
  ray->Push(this);
  struct TPop {
    TRayInfo* Ray;
    ~TPop() { Ray->Pop(); }
  } pop{ray};
  if (!ray->CanIntersect(this)) return;
  for (TObject3D* child : FObjList) {
    child->RayIntersect(ray);
    // When any hit will do, the first one ends the search; otherwise all children are tested.
    if (ray->FindFirstIntersection() && ray->Intersected()) break;
  }
}

// ---------------------------------------------------------------------------
// Searches and visitors

TObject3D* T3DObjectList::FindChild(T3DObjectClass childClass, bool recurse) const {
  // A depth-first search: a child is tested before its own children, and those before its next
  // sibling.
  for (TObject3D* child : FObjList) {
    if (child->InheritsFrom(childClass)) return child;
    if (recurse && child->List())
      if (TObject3D* found = static_cast<T3DObjectList*>(child)->FindChild(childClass, true)) return found;
  }
  return nullptr;
}

TObject3D* T3DObjectList::FindChildEquals(T3DObjectClass childClass, bool recurse) const {
  for (TObject3D* child : FObjList) {
    // Compares the exact class, so objects of derived classes do not match as they do in
    // FindChild.
    if (child->ClassType() == childClass) return child;
    if (recurse && child->List())
      if (TObject3D* found = static_cast<T3DObjectList*>(child)->FindChildEquals(childClass, true)) return found;
  }
  return nullptr;
}

void T3DObjectList::GetObjectsList(T3DObjectClass objectType, TList3D& list) const {
  FObjList.GetObjectsList(objectType, list);
}

void T3DObjectList::DoAction(const T3DObjectProc& action, T3DObjectClass objectClass) const {
  FObjList.DoAction(action, objectClass);
}

// ---------------------------------------------------------------------------
// TLayer3D

const TObject3DClass TLayer3D::ClassInfo{"TLayer3D", &T3DObjectList::ClassInfo, &TObject3DClass::New<TLayer3D>};

TLayer3D::TLayer3D(const TObject3DInit& init) : T3DObjectList(init) {
  FObjFlags.Include(o3fLayer);
  if (DS()) DS()->LayerList().Add(this);
}

TLayer3D::~TLayer3D() {
  TDesigner3D* ds = DS();
  if (!ds) return;
  // The layer leaves the index before SetActive(false), which picks the first layer there as
  // successor and would otherwise be able to pick this one.
  ds->LayerList().Remove(this);
  SetActive(false);
  // No other layer could take over (none is a root layer): the designer
  // must not keep a freed layer as its active root.
  if (ds->ActiveRoot() == this) ds->SetActiveRoot(ds->Model());
}

bool TLayer3D::Active() const {
  return DS() && DS()->ActiveRoot() == this;
}

void TLayer3D::SetActive(bool value) {
  TDesigner3D* ds = DS();
  if (!ds) return;
  if (value) {
    // Just a direct child of the model can become active. The separate null test rejects a layer
    // without an owner even when the designer has no model.
    if (!Owner() || Owner() != ds->Model()) return;
    for (TObject3D* layer : ds->LayerList())
      static_cast<TLayer3D*>(layer)->FSelectable = !ds->AlwaysActiveCurrentLayer();
    ds->SetActiveRoot(this);
    // Must follow the loop, which may have made this layer unselectable along with the others.
    FSelectable = true;
    SetVisible(true);
  } else if (Active()) {
    // The first layer in the index takes over, or the model when there is none. If this layer is
    // the first, it is activated again.
    if (ds->LayerList().Count() == 0)
      ds->SetActiveRoot(ds->Model());
    else
      static_cast<TLayer3D*>(ds->LayerList().First())->SetActive(true);
  }
}

void TLayer3D::SetOwner(T3DObjectList* value) {
  T3DObjectList::SetOwner(value);
  TDesigner3D* ds = DS();
  // A layer put into the model becomes active just while the model itself is the active root, so a
  // later layer does not displace the current one.
  if (ds && ds->ActiveRoot() == ds->Model() && value && value == ds->Model()) SetActive(true);
}

void TLayer3D::SaveToXml(TXmlNode node) const {
  T3DObjectList::SaveToXml(node);
  node.WriteBool("Active", Active(), false);
}

void TLayer3D::LoadFromXml(TXmlNode node) {
  T3DObjectList::LoadFromXml(node);
  // A stored false does nothing to an inactive layer, but makes an active one hand over as
  // described in SetActive.
  SetActive(node.ReadBool("Active", false));
}

void TLayer3D::SaveToXBS(TXBSNode* node) const {
  T3DObjectList::SaveToXBS(node);
  node->WriteBool("Active", Active());
}

void TLayer3D::LoadFromXBS(TXBSNode* node) {
  T3DObjectList::LoadFromXBS(node);
  SetActive(node->ReadBool("Active", false));
}

// ---------------------------------------------------------------------------
// T3DObjectClone

const TObject3DClass T3DObjectClone::ClassInfo{"T3DObjectClone", &TObject3D::ClassInfo,
                                               &TObject3DClass::New<T3DObjectClone>};

T3DObjectClone::T3DObjectClone(const TObject3DInit& init) : TObject3D(init) {
  FObjFlags.Include(o3fClone);
}

void T3DObjectClone::SetOriginal(TObject3D* obj) {
  FOriginal.SetObj(obj);
  // The clone's box is that of its original, so a new original calls for a new size.
  SizeChanged();
}

void T3DObjectClone::SetOriginalID(const TObject3DID& id) {
  FOriginal = id;
  SizeChanged();
}

namespace {
// Marks a clone as showing its original for the length of a block.
class TShowingScope {
public:
  explicit TShowingScope(bool& flag) : FFlag(flag) { FFlag = true; }
  // Runs on exceptions too. It sets false and not the former value, so scopes on one flag must not
  // be nested.
  ~TShowingScope() { FFlag = false; }
  TShowingScope(const TShowingScope&) = delete;
  TShowingScope& operator=(const TShowingScope&) = delete;

private:
  bool& FFlag;
};
} // namespace

void T3DObjectClone::DoDraw(TRenderer* rd) {
  TObject3D* original = Shown();
  if (!original) return;
  TShowingScope showing(FShowing);
  original->DoDraw(rd);
}

bool T3DObjectClone::CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  if (const TObject3D* original = Shown()) {
    TShowingScope showing(FShowing);
    // When a list asks, mt already contains the clone's placement. The original's own matrix is
    // not multiplied in, so its shape is measured where the clone stands.
    return original->CalculateGabarits(min, max, mt);
  }
  min = ZeroVector;
  max = {1, 1, 1};
  return false;
}

void T3DObjectClone::RayIntersect(TRayInfo* ray) {
  TObject3D* original = Shown();
  if (!original) return;
  TShowingScope showing(FShowing);
  ray->Push(this);
  // The second level takes the compensating transform below, and the destructor of pop removes
  // both levels.
  ray->Push();
  struct TPop {
    TRayInfo* Ray;
    ~TPop() {
      Ray->Pop();
      Ray->Pop();
    }
  } pop{ray};
  // Cancels the original's own placement, which its ray test applies next.
  ray->Transform(original->LocalMatrix());
  const double distance = ray->Distance();
  original->RayIntersect(ray);
  // A smaller distance means the original was hit closer than anything before, so the hit is
  // credited to the clone. Otherwise an earlier hit keeps its object.
  if (ray->Distance() < distance) ray->SetObject3D(this);
}

void T3DObjectClone::SaveToXml(TXmlNode node) const {
  TObject3D::SaveToXml(node);
  node.WriteInteger("Original", FOriginal.FUID, 0);
}

void T3DObjectClone::LoadFromXml(TXmlNode node) {
  TObject3D::LoadFromXml(node);
  // Restores just the identifier, without looking the original up or updating the size; a missing
  // entry gives 0.
  FOriginal.FUID = node.ReadInteger("Original", 0);
}

void T3DObjectClone::SaveToXBS(TXBSNode* node) const {
  TObject3D::SaveToXBS(node);
  node->WriteInteger("Original", FOriginal.FUID);
}

void T3DObjectClone::LoadFromXBS(TXBSNode* node) {
  TObject3D::LoadFromXBS(node);
  FOriginal.FUID = node->ReadInteger("Original", 0);
}

} // namespace orv
