/*
 * Collects the objects made while a document is read and, once the read succeeds, points their
 * references at the objects now standing for the stored identifiers. Readers open a TScope per
 * read operation and a TObjectLevel per object, and report each new object through Loaded. Nested
 * scopes share one context, so remapping waits for the outermost Done, when forward references can
 * be resolved too.
 */
#include "kernel/Kernel3D.LoadContext.h"

#include <algorithm>
#include <unordered_set>

#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Model.h"

namespace orv {

void T3DLoadContext::Loaded(int32_t storedID, TObject3D* obj) {
  FObjects.push_back(obj);
  if (storedID != 0) FIDMap.emplace(storedID, obj); // a repeated identifier keeps its first object
}

TObject3D* T3DLoadContext::FindLoaded(int32_t storedID) const {
  auto it = FIDMap.find(storedID);
  return it == FIDMap.end() ? nullptr : it->second;
}

// If the object stored as 7 was created with UID 42, NewID(7) gives 42; an unknown 9 stays 9.
int32_t T3DLoadContext::NewID(int32_t storedID) const {
  const TObject3D* obj = FindLoaded(storedID);
  return obj ? obj->UID() : storedID;
}

void T3DLoadContext::Forget(const TObject3D* obj) {
  // IsOwner is called on the loaded objects themselves, so Forget must run while they still exist.
  auto inside = [obj](const TObject3D* loaded) { return loaded->IsOwner(obj); };
  std::erase_if(FObjects, inside);
  std::erase_if(FIDMap, [&](const auto& entry) { return inside(entry.second); });
}

namespace {

// Whether showing `from` shows `target`: target is from, lies inside it, or
// is shown by a clone inside it.
bool Shows(const TObject3D* from, const TObject3D* target, std::unordered_set<const TObject3D*>& seen) {
  if (!from) return false;
  if (from == target) return true;
  // An object met before has been searched or is being searched, so cycles end here and shared
  // parts are walked once.
  if (!seen.insert(from).second) return false;
  if (from->ObjFlags().Contains(o3fClone))
    return Shows(static_cast<const T3DObjectClone*>(from)->Original(), target, seen);
  if (from->List())
    for (const TObject3D* child : static_cast<const T3DObjectList*>(from)->ObjList())
      if (Shows(child, target, seen)) return true;
  return false;
}

void RemapClone(T3DObjectClone* clone, const T3DLoadContext& context) {
  const int32_t storedID = clone->OriginalID().UID();
  if (storedID == 0) return;
  TObject3D* original = context.FindLoaded(storedID);
  // An original outside the document: with restored identifiers the stored
  // one is the designer's own.
  if (!original && context.StoredIDsLive() && clone->DS()) original = clone->DS()->FindObject(storedID);
  if (!original || original == clone->Original()) return;
  // A clone that would show itself (a damaged document) stays without
  // original: its gabarit and drawing would never end.
  std::unordered_set<const TObject3D*> seen;
  if (!Shows(original, clone, seen)) clone->SetOriginal(original);
}

} // namespace

void T3DLoadContext::RemapReferences() {
  // Only the object list is moved out; FIDMap must stay filled during the loop, because RemapClone
  // and the holders look identifiers up in it.
  const std::vector<TObject3D*> objects = std::move(FObjects);
  for (TObject3D* obj : objects) {
    if (obj->ObjFlags().Contains(o3fClone)) RemapClone(static_cast<T3DObjectClone*>(obj), *this);
    if (auto* holder = dynamic_cast<I3DReferenceHolder*>(obj)) holder->RemapReferences(*this);
  }
  Clear();
}

void T3DLoadContext::Clear() {
  FIDMap.clear();
  FObjects.clear();
}

T3DLoadSession::TScope::TScope(T3DLoadSession& session) : FSession(session) {
  if (FSession.FDepth++ == 0) FSession.FContext.Clear();
}

T3DLoadSession::TScope::~TScope() {
  if (FDone) return;
  // A failed inner read leaves the context alone, since the outer read may still succeed and need
  // it.
  if (--FSession.FDepth == 0) FSession.FContext.Clear();
}

void T3DLoadSession::TScope::Done() {
  // Set first, so that the destructor does not lower the depth a second time, even if remapping
  // throws.
  FDone = true;
  if (--FSession.FDepth == 0) FSession.FContext.RemapReferences();
}

T3DLoadSession::TObjectLevel::TObjectLevel(T3DLoadSession& session) : FSession(session) {
  // Thrown before the increment: the destructor does not run for a constructor that throws, so the
  // count stays balanced.
  if (FSession.FObjectDepth >= MaxObjectDepth) throw EReadError("Objects are nested too deeply");
  ++FSession.FObjectDepth;
}

T3DObjectClass StoredObjectClass(T3DObjectClass storedClass, bool root) {
  if (storedClass == &TModel3D::ClassInfo && !root) return &T3DObjectList::ClassInfo;
  return storedClass;
}

TObject3D* CreateStoredObject(T3DObjectClass cls, T3DObjectList* owner, TDesigner3D* ds, int32_t storedID) {
  const int32_t id = storedID > 0 ? storedID : 0;
  // Without an owner, release hands the new object to the caller, who must then free or attach it.
  return owner ? cls->CreateOwnedID(owner, id) : cls->CreateID(ds, id).release();
}

} // namespace orv
