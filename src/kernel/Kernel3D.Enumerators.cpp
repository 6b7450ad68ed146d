/*
 * Steps through object collections by an integer position that starts at -1, before the first
 * object. MoveNext repeats the subclass's Advance until the object at the new position passes the
 * class filter, so Advance handles only position and end of range. The current object may be read
 * only after a step that returned true, because the getters index the collection without checking
 * the position.
 */
#include "kernel/Kernel3D.h"

namespace orv {

bool T3DObjectEnumerator::MoveNext() {
  while (Advance())
    if (!FFilter || GetGenericCurrent()->InheritsFrom(FFilter)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// T3DRecursiveEnumerator

T3DRecursiveEnumerator::T3DRecursiveEnumerator(T3DObjectList* root, T3DObjectClass filter)
    : T3DObjectEnumerator(filter), FRoot(root), FActiveList(root) {}

TObject3D* T3DRecursiveEnumerator::GetGenericCurrent() const {
  return FActiveList->Objects(FIndex);
}

void T3DRecursiveEnumerator::Reset() {
  // A walk abandoned inside a nested list leaves FActiveList there, so the list is restored along
  // with the index.
  FActiveList = FRoot;
  FIndex = -1;
}

bool T3DRecursiveEnumerator::Advance() {
  if (FIndex >= 0 && FIndex < FActiveList->Count()) {
    TObject3D* current = FActiveList->Objects(FIndex);
    // An empty list is not entered, since index 0 would not exist in it; the walk goes on to its
    // next sibling.
    if (current->List() && static_cast<T3DObjectList*>(current)->Count() > 0) {
      FActiveList = static_cast<T3DObjectList*>(current);
      FIndex = 0;
      return true;
    }
  }
  ++FIndex;
  // Climbing repeats because a finished list may itself be the last child. For root [A[x, y], B],
  // the step after y gives index 2 of 2, so the walk resumes in the root at IndexOf(A) + 1 = 1,
  // which is B. Testing for the root first keeps the walk from leaving it through its owner.
  while (FIndex >= FActiveList->Count()) {
    if (FActiveList == FRoot) return false;
    T3DObjectList* owner = FActiveList->Owner();
    FIndex = owner->IndexOf(FActiveList) + 1;
    FActiveList = owner;
  }
  return true;
}

// ---------------------------------------------------------------------------
// T3DObjListEnumerator, T3DListEnumerator

T3DObjListEnumerator::T3DObjListEnumerator(T3DObjectList* list, T3DObjectClass filter)
    : T3DObjectEnumerator(filter), FList(list) {}

TObject3D* T3DObjListEnumerator::GetGenericCurrent() const {
  return FList->Objects(FIndex);
}

bool T3DObjListEnumerator::Advance() {
  // The index stops at Count, so further calls after the end keep returning false.
  if (FIndex < FList->Count()) ++FIndex;
  return FIndex < FList->Count();
}

T3DListEnumerator::T3DListEnumerator(const TList3D* list, T3DObjectClass filter)
    : T3DObjectEnumerator(filter), FList(list) {}

TObject3D* T3DListEnumerator::GetGenericCurrent() const {
  return FList->Items(FIndex);
}

bool T3DListEnumerator::Advance() {
  if (FIndex < FList->Count()) ++FIndex;
  return FIndex < FList->Count();
}

// ---------------------------------------------------------------------------
// T3DSelectionEnumerator

T3DSelectionEnumerator::T3DSelectionEnumerator(TModel3D* model, bool highlights, T3DObjectClass filter)
    : T3DObjectEnumerator(filter), FModel(model), FHighlights(highlights) {}

TObject3D* T3DSelectionEnumerator::GetGenericCurrent() const {
  const int32_t selections = FModel->SelectionCount();
  // One index spans both lists: with 3 selections, index 4 is highlight 1.
  return FIndex < selections ? FModel->GetSelections(FIndex) : FModel->GetHighlights(FIndex - selections);
}

bool T3DSelectionEnumerator::Skipped(TObject3D* obj) const {
  // Depends on FIndex to tell which list obj came from, so it is valid only for the object at the
  // current position.
  if (FIndex < FModel->SelectionCount()) return obj->Owner() && obj->Owner()->IsSelected();
  return obj->IsSelected();
}

bool T3DSelectionEnumerator::Advance() {
  const int32_t total = FModel->SelectionCount() + (FHighlights ? FModel->HighlightCount() : 0);
  if (FIndex < total) ++FIndex;
  while (FIndex < total && Skipped(GetGenericCurrent()))
    ++FIndex;
  return FIndex < total;
}

// ---------------------------------------------------------------------------
// TUIDListEnumerator

TUIDListEnumerator::TUIDListEnumerator(const TUIDList* list) : FList(list) {}

TObject3D* TUIDListEnumerator::GetGenericCurrent() const {
  return FList->Obj(FIndex);
}

bool TUIDListEnumerator::Advance() {
  if (!FList->Generator()) throw E3DError("UIDGenerator is not defined");
  while (FIndex < FList->Count()) {
    ++FIndex;
    // The bound is tested again because the increment may have just reached Count.
    if (FIndex < FList->Count() && FList->Obj(FIndex)) return true;
  }
  return false;
}

} // namespace orv
