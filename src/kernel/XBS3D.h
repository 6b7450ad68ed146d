// TXBS3D: a set of 3D objects as an XBS document, each object in a node of
// its own, typed by its class's stream identifier. Model files keep their
// model in one, the undo history its object states, the clipboard objects in
// global placement, and copies of objects go through temporary ones.
//
// Layout: document version 8; "Model" and "FurnList" under the root (made on
// request). An object node (made by the caller, named "Obj") holds "Type"
// (the stream identifier of the class's first registration), the nodes the
// object's SaveToXBS writes and, for a list, "Objs" with one "Obj" node per
// child in child order. Written with global placement, an object node may
// also hold "GMatrix", the object's global matrix as 128 bytes.
//
// Reading maps the identifiers stored in the document to the objects read
// for them, and when the whole read has succeeded points the references of
// the read objects (clones and every I3DReferenceHolder) at the objects read
// for them, so they follow objects that got fresh identifiers.
#pragma once

#include <cstdint>
#include <string>

#include "formats/XBSFormat.h"
#include "kernel/Kernel3D.LoadContext.h"
#include "kernel/Kernel3D.Types.h"

namespace orv {

class TXBS3D : public TXBSDoc {
public:
  // Read objects are created in the designer (may be nil: they then keep
  // the stored identifiers without being registered anywhere).
  explicit TXBS3D(TDesigner3D* ds);
  // The same with the root node named rootName.
  TXBS3D(TDesigner3D* ds, const std::string& rootName);

  TDesigner3D* DS() const { return FDS; }
  // Read objects keep their stored identifiers where those are free.
  bool RestoreID() const { return FRestoreID; }
  void SetRestoreID(bool value) {
    FRestoreID = value;
    FSession.Context().SetStoredIDsLive(value);
  }
  // Objects of unknown stream identifier are skipped (with everything below
  // them) when reading into a list.
  bool IgnoreUnknownObjects() const { return FIgnoreUnknownObjects; }
  void SetIgnoreUnknownObjects(bool value) { FIgnoreUnknownObjects = value; }
  // The message of the last skipped unknown object; empty when none.
  const std::string& UnknownObjectInfo() const { return FUnknownObjInfo; }
  // When set, objects stored as layers are created as this class instead
  // (with ReplaceNonRootLayersOnly, except those read straight into the
  // designer's model).
  T3DObjectClass LayerReplacementClass() const { return FLayerReplacementClass; }
  void SetLayerReplacementClass(T3DObjectClass value) { FLayerReplacementClass = value; }
  bool ReplaceNonRootLayersOnly() const { return FReplaceNonRootLayersOnly; }
  void SetReplaceNonRootLayersOnly(bool value) { FReplaceNonRootLayersOnly = value; }

  // A file name may be a library path ("lib.bln\\folder\model.b3d"):
  // the member is read through the library manager's stream, or written
  // into the library, which is then saved.
  void SaveToFile(const std::string& fileName) override;
  void LoadFromFile(const std::string& fileName) override;

  TXBSNode* ModelNode() { return FindOrCreate("Model"); }
  TXBSNode* FurnNode() { return FindOrCreate("FurnList"); }

  // ---- Writing ----
  // An unregistered class raises E3DError "class %s have not been
  // registered".
  void SaveObj(const TObject3D* obj, TXBSNode* node);
  // One "Obj" node under parent per object, in order.
  void SaveList(const T3DObjectList* list, TXBSNode* parent);
  void SaveList(const TList3D& list, TXBSNode* parent);
  // As SaveList, with "GMatrix" for each object that some owner moves.
  void SaveListGCS(const TList3D& list, TXBSNode* parent);
  // The model's objects as the children of "Model" (replacing what was
  // there).
  void SaveModel(const TModel3D* model);

  // ---- Reading ----
  // Creates and reads one object: owned by owner, or without owner in the
  // document's designer. Stream identifier 1000 is the model only for an
  // object read on its own without owner; inside lists it is a plain list.
  TObject3D* LoadObj(TXBSNode* node, T3DObjectList* owner);
  // Reads the node into an existing object (and its children into it when
  // it is a list); returns the object.
  TObject3D* LoadToObj(TXBSNode* node, TObject3D* obj);
  // Every child node of parent becomes an object owned by the list; unknown
  // objects are skipped with IgnoreUnknownObjects.
  void LoadList(TXBSNode* parent, T3DObjectList* list);
  // Every child node becomes an object without owner appended to the list.
  void LoadList(TXBSNode* parent, TList3D& list);
  // As the previous; an object stored with "GMatrix" gets it as its local
  // matrix.
  void LoadListGCS(TXBSNode* parent, TList3D& list);
  // Replaces the model's objects by those of "Model". A failure leaves the
  // model empty and passes the error on.
  void LoadModel(TModel3D* model);

protected:
  // The class to create for an object node: unknown identifiers raise
  // E3DUnknownObj; layers may be replaced (LayerReplacementClass).
  virtual T3DObjectClass GetObjClass(TXBSNode* node, T3DObjectList* owner);
  // Hooks after an object was written or read; nothing here.
  virtual void DoObjSaved(const TObject3D* obj, TXBSNode* node) {}
  virtual void DoObjLoaded(TObject3D* obj, TXBSNode* node) {}

private:
  TObject3D* LoadObjAt(TXBSNode* node, T3DObjectList* owner, bool root);
  void LoadChildSkipping(TXBSNode* node, T3DObjectList* list);

  TDesigner3D* FDS;
  bool FRestoreID = false;
  bool FIgnoreUnknownObjects = false;
  std::string FUnknownObjInfo;
  T3DObjectClass FLayerReplacementClass = nullptr;
  bool FReplaceNonRootLayersOnly = false;
  T3DLoadSession FSession;
};

} // namespace orv
