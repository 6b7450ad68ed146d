/*
 * Writes object trees into nodes of an XBS document and builds them again. Saving recurses from an
 * object to its children; loading picks the class from the node, creates the object, fills it and
 * then recurses into its child list. The reading methods open nested scopes on one shared session
 * and mark them done on success, so an exception leaves its scopes unfinished. Temporary clones
 * and debug dumps pass through the same path with a document of their own.
 */
#include "kernel/XBS3D.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/LibManager.h"
#include "geometry/Geometry3D.IO.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Model.h"
#include "kernel/Kernel3D.Registry.h"

namespace orv {

namespace {

constexpr int32_t XBS3DVersion = 8;

// Keeps an object read without owner until someone takes it.
using TLooseObject = std::unique_ptr<TObject3D>;

} // namespace

TXBS3D::TXBS3D(TDesigner3D* ds) : FDS(ds) {
  SetVersion(XBS3DVersion);
}

TXBS3D::TXBS3D(TDesigner3D* ds, const std::string& rootName) : TXBS3D(ds) {
  SetName(rootName);
}

void TXBS3D::SaveToFile(const std::string& fileName) {
  if (!IsLibraryPath(fileName)) return TXBSDoc::SaveToFile(fileName);
  GetLibManager().WriteFile(fileName, [this](TStream& s) { SaveToStream(s); });
}

void TXBS3D::LoadFromFile(const std::string& fileName) {
  if (!IsLibraryPath(fileName)) return TXBSDoc::LoadFromFile(fileName);
  auto stream = GetLibManager().OpenFileStream(fileName, fmOpenRead);
  LoadFromStream(*stream);
}

// ---- Writing ----

void TXBS3D::SaveObj(const TObject3D* obj, TXBSNode* node) {
  // GetObjClass reads this code back to choose the class before an object exists.
  node->NodeNew("Type")->SetAsInteger(GetRegisteredID(obj->ClassType()));
  obj->SaveToXBS(node);
  if (obj->List()) SaveList(static_cast<const T3DObjectList*>(obj), node->NodeNew("Objs"));
  // Called last, when the node already holds the object's data and its whole subtree.
  DoObjSaved(obj, node);
}

void TXBS3D::SaveList(const T3DObjectList* list, TXBSNode* parent) {
  SaveList(list->ObjList(), parent);
}

void TXBS3D::SaveList(const TList3D& list, TXBSNode* parent) {
  for (const TObject3D* obj : list)
    SaveObj(obj, parent->NodeNew("Obj"));
}

void TXBS3D::SaveListGCS(const TList3D& list, TXBSNode* parent) {
  for (const TObject3D* obj : list) {
    TXBSNode* node = parent->NodeNew("Obj");
    SaveObj(obj, node);
    // The object will be read back without its owner, so its place in the model is stored as well:
    // at x = 5 in a top-level owner shifted by 10 it is kept as 15.
    if (obj->Owner() && !obj->Owner()->IsDefaultTransform()) SaveMatrixToXBS(node, "GMatrix", obj->GlobalMatrix());
  }
}

void TXBS3D::SaveModel(const TModel3D* model) {
  TXBSNode* node = ModelNode();
  // Emptied first so that saving twice does not store the children twice. The model's own data is
  // not written, just its list.
  node->NodesClear();
  SaveList(model, node);
}

// ---- Reading ----

T3DObjectClass TXBS3D::GetObjClass(TXBSNode* node, T3DObjectList* owner) {
  T3DObjectClass cls = Find3DClass(node->ReadInteger("Type", 0));
  if (cls == &TLayer3D::ClassInfo && FLayerReplacementClass) {
    // Without designer the root is null, so a layer read without owner then counts as a root layer
    // and keeps its class when FReplaceNonRootLayersOnly is set.
    const T3DObjectList* rootList = FDS ? FDS->Model() : nullptr;
    if (!FReplaceNonRootLayersOnly || owner != rootList) cls = FLayerReplacementClass;
  }
  return cls;
}

TObject3D* TXBS3D::LoadObj(TXBSNode* node, T3DObjectList* owner) {
  // An object read alone without owner is treated as a root; the list readers call LoadObjAt
  // themselves to pass false.
  return LoadObjAt(node, owner, owner == nullptr);
}

TObject3D* TXBS3D::LoadObjAt(TXBSNode* node, T3DObjectList* owner, bool root) {
  T3DLoadSession::TScope scope(FSession);
  // Identifier 0 is the one for which TUIDGenerator issues a fresh number.
  const int32_t id = FRestoreID ? node->ReadInteger("ID", 0) : 0;
  T3DObjectClass cls = StoredObjectClass(GetObjClass(node, owner), root);
  TObject3D* obj = CreateStoredObject(cls, owner, FDS, id);
  if (owner) {
    LoadToObj(node, obj); // on failure the object stays in its owner
  } else {
    // Nobody else owns the object yet, so it is freed if reading throws and released to the caller
    // on success.
    TLooseObject loose(obj);
    LoadToObj(node, obj);
    loose.release();
  }
  scope.Done();
  return obj;
}

TObject3D* TXBS3D::LoadToObj(TXBSNode* node, TObject3D* obj) {
  T3DLoadSession::TObjectLevel level(FSession);
  T3DLoadSession::TScope scope(FSession);
  // Paired with the stored identifier before the content is read, and even when FRestoreID is off,
  // since the object may then carry a different number.
  FSession.Context().Loaded(node->ReadInteger("ID", 0), obj);
  TUpdateBracket bracket(obj);
  obj->LoadFromXBS(node);
  // Children are added to those the list already has; a caller that wants a replacement clears the
  // list first, as TObject3DMemImpl::Restore does.
  if (obj->List())
    if (TXBSNode* objs = node->FindNode("Objs")) LoadList(objs, static_cast<T3DObjectList*>(obj));
  // Runs after the children are loaded but before the update bracket closes.
  DoObjLoaded(obj, node);
  bracket.Close();
  scope.Done();
  return obj;
}

void TXBS3D::LoadChildSkipping(TXBSNode* node, T3DObjectList* list) {
  // A failed child stays in the list, so the count taken here tells what to remove: with 3 before
  // and 4 after the failure, the last object is deleted. The loop relies on a deleted object
  // leaving its owner's list.
  const int32_t before = list->Count();
  try {
    LoadObj(node, list);
  } catch (const E3DUnknownObj& e) {
    if (!FIgnoreUnknownObjects) throw;
    FUnknownObjInfo = e.Message();
    // An object whose own reading met the unknown class goes with its node.
    while (list->Count() > before) {
      TObject3D* partial = list->Objects(list->Count() - 1);
      // Forgotten before deletion so that the session keeps no pointer to a freed object.
      FSession.Context().Forget(partial);
      delete partial;
    }
  }
}

void TXBS3D::LoadList(TXBSNode* parent, T3DObjectList* list) {
  T3DLoadSession::TScope scope(FSession);
  TUpdateBracket bracket(list);
  for (int32_t i = 0; i < parent->Count(); ++i)
    LoadChildSkipping(parent->Nodes(i), list);
  bracket.Close();
  scope.Done();
}

void TXBS3D::LoadList(TXBSNode* parent, TList3D& list) {
  T3DLoadSession::TScope scope(FSession);
  // Objects are read directly, not through LoadChildSkipping, so an unknown class raises its error
  // here even when FIgnoreUnknownObjects is set. Objects added before the failure stay in the
  // list.
  for (int32_t i = 0; i < parent->Count(); ++i)
    list.Add(LoadObjAt(parent->Nodes(i), nullptr, false));
  scope.Done();
}

void TXBS3D::LoadListGCS(TXBSNode* parent, TList3D& list) {
  T3DLoadSession::TScope scope(FSession);
  for (int32_t i = 0; i < parent->Count(); ++i) {
    TXBSNode* node = parent->Nodes(i);
    // Held here because reading or applying the matrix may still throw before the list takes the
    // object.
    TLooseObject obj(LoadObjAt(node, nullptr, false));
    // Without an owner the local matrix is the global one, so the stored global matrix puts the
    // object back in its place.
    if (node->FindNode("GMatrix")) obj->SetLocalMatrix(LoadMatrixFromXBS(node, "GMatrix"));
    list.Add(obj.release());
  }
  scope.Done();
}

void TXBS3D::LoadModel(TModel3D* model) {
  // Cleared even when the document has no model node, which then leaves the model empty. A failed
  // read clears it again, so no half-loaded model remains, and the error is passed on.
  model->Clear();
  try {
    if (TXBSNode* node = FindNode("Model")) LoadList(node, model);
  } catch (...) {
    model->Clear();
    throw;
  }
}

// ---------------------------------------------------------------------------
// Copies of objects through a model document

std::unique_ptr<TObject3D> TObject3D::CloneTemp() const {
  TXBS3D doc(FDS);
  TXBSNode* node = doc.ModelNode();
  doc.SaveObj(this, node);
  // The top object is created from its own class as a temporary; the stored type codes serve just
  // its descendants.
  std::unique_ptr<TObject3D> copy = ClassType()->CreateTemp(FDS);
  doc.LoadToObj(node, copy.get());
  return copy;
}

int32_t TObject3D::DebugWrite(void* data, int32_t maxSize) const {
  TXBS3D doc(FDS);
  doc.SaveObj(this, doc.ModelNode());
  TMemoryStream stream;
  doc.SaveToStream(stream);
  const int64_t size = stream.Size();
  // At most maxSize bytes are copied, yet the full size is returned, so a call with null data
  // tells how large the buffer must be.
  if (data && maxSize > 0) std::memcpy(data, stream.Memory(), static_cast<size_t>(std::min<int64_t>(maxSize, size)));
  return static_cast<int32_t>(size);
}

} // namespace orv
