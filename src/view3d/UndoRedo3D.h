// UndoRedo3D: the undo history of a 3D model. Tools record an operation
// before (or right after) they change the model; the document undoes and
// redoes whole steps, asks whether objects or the structure changed since a
// remembered operation number, and keeps the history in the document file.
//
// The history never throws undone steps away: recording a new step while
// steps can be redone first appends a TUndoOperation that stands for the
// undo of those steps, so every earlier state stays reachable.
//
// Operations refer to model objects by identifier (TObject3DID), never by
// pointer, so deleted and restored objects are found again; an operation
// whose object no longer exists does nothing on undo and redo. Object
// snapshots live as "Data" nodes under "OpData" of the history's own model
// document (identifiers restored), shared furniture data under its
// "FurnList".
//
// Saved layout (under the node given to SaveTo, the document's "Undo"):
//   "ActiveIndex" integer, "FirstOperationNumber" integer, "StartName"
//   string, "Operations" with one unnamed child per operation, oldest
//   first: "T" (the class number below), "Made" boolean, "Name" (title),
//   "Note", a copy of the "Data" node, then the class's own values:
//     1 TObjectTransform    "Obj"; "X", "Y", "Z"; "Rx", "Ry", "Rz" (axis)
//                           and "Ang" (degrees), only for a turn above 1e-10
//     2 TObjectRename       "Obj"; "Name" (the object's stored name, after
//                           "Obj")
//     3 TObjectChange       "Obj"; "Recurse"
//     4 TObjectOwnerChange  "Obj"; "Owner", "Index"
//     5 TObjectAdd          "Obj"; "Owner", "Index"
//     6 TObjectDelete       "Obj"; "Owner", "Index"
//     7 TObjectBuild        "Obj"; "Time" (0 undo, 1 redo, 2 always)
//     8 TMultipleOperation  "Opers" with one unnamed child per member
//     9 TPropertyChange     "Prop" (class name), "ValType", "Props" with an
//                           "Obj" child per object: "ID", "Val"
//    10 TUndoOperation      "Obj"; "Depth"
//   The entries of the history's "FurnList" reach the document's root-level
//   "FurnList".
//
// Errors: EUndoError "Невозможно отменить операцию", "Невозможно повторить
// операцию", "Can not find undo operation" (a class outside the table, when
// saving or loading), "Unsupported variant type %X" (a property value of
// another kind, the code in hexadecimal). Undo(Count) and Redo(Count) end
// quietly on EUndoError.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.UID.h"
#include "kernel/XBS3D.h"
#include "platform/Exceptions.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {

class TUndo3D;
class TOperationList;
class TCustomOperation;

class EUndoError : public Exception {
public:
  using Exception::Exception;
};

using TNotifyEvent = std::function<void(void* sender)>;

// The descriptor of an operation class: its name and virtual constructor.
struct TOperationClassInfo {
  const char* Name;
  std::unique_ptr<TCustomOperation> (*New)(TUndo3D* owner);
};
using TOperationClass = const TOperationClassInfo*;

// The registered operation classes, numbered from 1 in a saved history.
// The number of a class (0 when it is not in the table).
int32_t OperationClassNumber(TOperationClass cls);
// The class of a number; nil outside 1..count.
TOperationClass OperationClassOf(int32_t number);
int32_t OperationClassCount();

#define ORV_UNDO_OPERATION(T)                                                                                          \
public:                                                                                                                \
  static const ::orv::TOperationClassInfo ClassInfo;                                                                   \
  ::orv::TOperationClass ClassType() const override {                                                                  \
    return &ClassInfo;                                                                                                 \
  }

// One undoable step.
class TCustomOperation {
public:
  static const TOperationClassInfo ClassInfo;
  virtual TOperationClass ClassType() const { return &ClassInfo; }

  // Made, with no data node.
  explicit TCustomOperation(TUndo3D* owner);
  // Deletes the data node from the history's document.
  virtual ~TCustomOperation();
  TCustomOperation(const TCustomOperation&) = delete;
  TCustomOperation& operator=(const TCustomOperation&) = delete;

  // Creates the registered class numbered by the node's "T" and loads it;
  // EUndoError "Can not find undo operation" for a number outside the table.
  static std::unique_ptr<TCustomOperation> CreateFrom(TUndo3D* owner, TXBSNode* node);

  // DoUndo, then Made false; DoRedo, then Made true.
  void Undo();
  void Redo();

  TUndo3D* Owner() const { return FOwner; }
  bool Made() const { return FMade; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& value) { FName = value; }
  const std::string& Note() const { return FNote; }
  void SetNote(const std::string& value) { FNote = value; }

  // ---- Virtual operations ----
  virtual void SaveToXBS(TXBSNode* node) const;
  virtual void LoadFromXBS(TXBSNode* node);
  // Whether the operation touched the object of that identifier.
  virtual bool IsObjChanged(int32_t obj) const;
  // Whether the operation changed the structure of the model.
  virtual bool StructureChanged() const;

  // ---- The snapshot node ----
  // A new "Data" child of the history's "OpData" (not yet this operation's).
  TXBSNode* NewDataNode() const;
  // The data node, created on first use.
  TXBSNode* DataNode();
  bool HasDataNode() const { return FDataNode != nullptr; }
  // Deletes the previous data node from the document and keeps the new one
  // (nil clears it).
  void SetDataNode(TXBSNode* node);

protected:
  virtual void DoUndo() = 0;
  virtual void DoRedo() = 0;

private:
  friend class TOperationList;
  TUndo3D* FOwner;
  bool FMade = true;
  std::string FName;
  std::string FNote;
  TXBSNode* FDataNode = nullptr;
};

// A list of undoable steps.
class TOperationList {
public:
  TOperationList();
  // Drops OnChange, then frees the operations.
  virtual ~TOperationList();
  TOperationList(const TOperationList&) = delete;
  TOperationList& operator=(const TOperationList&) = delete;

  // ---- Virtual operations ----
  // Undoes the step before the active index (when there is one).
  virtual void UndoStep();
  // Redoes the step at the active index (when there is one).
  virtual void RedoStep();
  // Records a step (see the header comment); a non-empty name becomes its
  // title. Returns the operation, which the list owns from now on.
  virtual TCustomOperation* Add(std::unique_ptr<TCustomOperation> op, const std::string& name = std::string());
  // Frees every operation. The numbering runs on: the next operation
  // number lies past every number of the cleared steps (and past the
  // cleared state itself when steps could be redone), so remembered numbers
  // test as changed.
  virtual void Clear();

  // Clear, and numbering from 0 again.
  void New();
  // OnRedoUndo, then Count steps; EUndoError ends the loop quietly.
  void Undo(int32_t count);
  void Redo(int32_t count);
  // Whether the object (or the structure) may have changed since the state
  // of a remembered ActiveOperationNumber: true for a number older than the
  // first kept operation, false for the current one; otherwise whether an
  // operation between the two states touched it. An undo record and the
  // operations it covers cancel out when both lie between the states; the
  // covered operations before the remembered state count, since the record
  // reverses them across it.
  bool IsObjectChanged(int32_t obj, int32_t oldOperNum) const;
  bool IsStructureChanged(int32_t oldOperNum) const;
  // OnChange, or only marked as due while an update is open.
  void Changed();
  void BeginUpdate() { ++FUpdateLevel; }
  void EndUpdate();
  // EListError outside.
  TCustomOperation* GetUndoOp(int32_t index) const;

  int32_t MaxUndo() const { return FMaxUndo; }
  // At least 1.
  void SetMaxUndo(int32_t value) { FMaxUndo = value < 1 ? 1 : value; }
  int32_t UCount() const { return FActiveIndex; }
  int32_t RCount() const { return OpCount() - FActiveIndex; }
  int32_t OpCount() const { return static_cast<int32_t>(FUndo.size()); }
  // The operation before the active index; nil when UCount is 0.
  TCustomOperation* Last() const;
  int32_t ActiveIndex() const { return FActiveIndex; }
  // Undoes or redoes the difference (clamped to the list).
  void SetActiveIndex(int32_t value);
  int32_t FirstOperationNumber() const { return FFirstOpNum; }
  int32_t ActiveOperationNumber() const { return FFirstOpNum + FActiveIndex; }

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }
  const TNotifyEvent& OnRedoUndo() const { return FOnRedoUndo; }
  void SetOnRedoUndo(TNotifyEvent handler) { FOnRedoUndo = std::move(handler); }

protected:
  // The record of the undo of `depth` undone steps.
  virtual std::unique_ptr<TCustomOperation> NewUndoRecord(int32_t depth) = 0;
  // Appends without trimming and without notification (loading).
  void AppendLoaded(std::unique_ptr<TCustomOperation> op) { FUndo.push_back(std::move(op)); }
  void SetStateLoaded(int32_t activeIndex, int32_t firstOpNum);
  void FreeOperations();

private:
  friend class TUndoOperation;
  template <class TQuery> bool ScanChanges(int32_t oldOperNum, TQuery query) const;

  std::vector<std::unique_ptr<TCustomOperation>> FUndo;
  int32_t FActiveIndex = 0;
  int32_t FFirstOpNum = 0;
  int32_t FMaxUndo = 100;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnRedoUndo;
  int32_t FUpdateLevel = 0;
  bool FNeedSendUpdate = false;
};

// Operations on one model object.
class TObjectOperation : public TCustomOperation {
public:
  // An empty identifier bound to the designer's generator.
  explicit TObjectOperation(TUndo3D* owner);

  // The live object; nil when it no longer exists.
  TObject3D* Obj() const { return FObj.Obj(); }
  int32_t ObjID() const { return FObj.UID(); }
  // Stores the identifier; the kinds capture the object's state here.
  virtual void SetObj(TObject3D* obj) { FObj.SetObj(obj); }

  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;
  bool IsObjChanged(int32_t obj) const override { return obj == FObj.UID(); }

protected:
  TObject3DID FObj;
};

// 1: position and rotation.
class TObjectTransform : public TObjectOperation {
  ORV_UNDO_OPERATION(TObjectTransform)
public:
  using TObjectOperation::TObjectOperation;
  void SetObj(TObject3D* obj) override;
  const TVector3d& Pos() const { return FPos; }
  const TQuaternion& Rot() const { return FRot; }
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

protected:
  void DoUndo() override { Swap(); }
  void DoRedo() override { Swap(); }

private:
  void Swap();
  TVector3d FPos;
  TQuaternion FRot = IdentityQuaternion;
};

// 2: the object's name.
class TObjectRename : public TObjectOperation {
  ORV_UNDO_OPERATION(TObjectRename)
public:
  using TObjectOperation::TObjectOperation;
  void SetObj(TObject3D* obj) override;
  const std::string& ObjName() const { return FObjName; }
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

protected:
  void DoUndo() override { Swap(); }
  void DoRedo() override { Swap(); }

private:
  void Swap();
  std::string FObjName;
};

// 3: the object's own data, or its whole subtree when recursive.
class TObjectChange : public TObjectOperation {
  ORV_UNDO_OPERATION(TObjectChange)
public:
  using TObjectOperation::TObjectOperation;
  bool Recursive() const { return FRecursive; }
  // Set before Obj.
  void SetRecursive(bool value) { FRecursive = value; }
  void SetObj(TObject3D* obj) override;
  bool StructureChanged() const override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

protected:
  void DoUndo() override { Swap(); }
  void DoRedo() override { Swap(); }

private:
  void Swap();
  bool FRecursive = false;
};

// 4: the owner list and the index in it.
class TObjectOwnerChange : public TObjectOperation {
  ORV_UNDO_OPERATION(TObjectOwnerChange)
public:
  explicit TObjectOwnerChange(TUndo3D* owner);
  void SetObj(TObject3D* obj) override;
  bool StructureChanged() const override { return true; }
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

protected:
  void DoUndo() override { Swap(); }
  void DoRedo() override { Swap(); }

private:
  void Swap();
  TObject3DID FOwnerID;
  int32_t FObjIndex = 0;
};

// The owner and index shared by adding and deleting; never recorded itself.
class TObjectAddDelete : public TObjectOperation {
public:
  explicit TObjectAddDelete(TUndo3D* owner);
  void SetObj(TObject3D* obj) override;
  bool StructureChanged() const override { return true; }
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;
  int32_t ObjIndex() const { return FObjIndex; }
  int32_t OwnerID() const { return FObjOwner.UID(); }

protected:
  // The object with its subtree into the snapshot node, then freed.
  void StoreAndFree();
  // The object from the snapshot, with its stored identifier, in its
  // owner (or the designer's active root) at its index.
  void Restore();

private:
  TObject3DID FObjOwner;
  int32_t FObjIndex = 0;
};

// 5: an object was added.
class TObjectAdd : public TObjectAddDelete {
  ORV_UNDO_OPERATION(TObjectAdd)
public:
  using TObjectAddDelete::TObjectAddDelete;

protected:
  void DoUndo() override { StoreAndFree(); }
  void DoRedo() override { Restore(); }
};

// 6: an object is deleted (stored at once, before the caller frees it).
class TObjectDelete : public TObjectAddDelete {
  ORV_UNDO_OPERATION(TObjectDelete)
public:
  using TObjectAddDelete::TObjectAddDelete;
  void SetObj(TObject3D* obj) override;

protected:
  void DoUndo() override { Restore(); }
  void DoRedo() override { StoreAndFree(); }
};

enum TObjectBuildMode : int32_t { obmUndo = 0, obmRedo = 1, obmAlways = 2 };

// 7: the object is rebuilt when the history passes this point.
class TObjectBuild : public TObjectOperation {
  ORV_UNDO_OPERATION(TObjectBuild)
public:
  using TObjectOperation::TObjectOperation;
  TObjectBuildMode Mode() const { return FMode; }
  void SetMode(TObjectBuildMode value) { FMode = value; }
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

protected:
  void DoUndo() override;
  void DoRedo() override;

private:
  TObjectBuildMode FMode = obmUndo;
};

// 8: operations that form one step.
class TMultipleOperation : public TCustomOperation {
  ORV_UNDO_OPERATION(TMultipleOperation)
public:
  using TCustomOperation::TCustomOperation;
  ~TMultipleOperation() override;
  int32_t OpCount() const { return static_cast<int32_t>(FOpList.size()); }
  TCustomOperation* GetOpers(int32_t index) const;
  TCustomOperation* AddOp(std::unique_ptr<TCustomOperation> op);
  bool IsObjChanged(int32_t obj) const override;
  bool StructureChanged() const override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

protected:
  void DoUndo() override;
  void DoRedo() override;

private:
  std::vector<std::unique_ptr<TCustomOperation>> FOpList;
};

// 9: the values of one property on each of its objects.
class TPropertyChange : public TCustomOperation {
  ORV_UNDO_OPERATION(TPropertyChange)
public:
  explicit TPropertyChange(TUndo3D* owner);
  // Records the identifier and the class's value of each model object of
  // the property, and the property's class.
  void SetProp(const TCustomObjectProperty* prop);
  void AddPair(TObject3D* obj, const TPropValue& oldValue);
  TObjectPropertyClass PropClass() const { return FPropClass; }
  void SetPropClass(TObjectPropertyClass value) { FPropClass = value; }
  int32_t ObjCount() const { return FObjs.Count(); }
  int32_t ObjID(int32_t index) const { return FObjs.ID(index); }
  const TPropValue& Value(int32_t index) const { return FProps.at(static_cast<size_t>(index)); }
  // Every recorded object still exists.
  bool IsValidObjects() const;
  bool IsObjChanged(int32_t obj) const override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

protected:
  void DoUndo() override { Swap(); }
  void DoRedo() override { Swap(); }

private:
  void Swap();
  TObjectPropertyClass FPropClass = nullptr;
  TUIDList FObjs;
  std::vector<TPropValue> FProps;
};

// 10: the undo of the Depth operations directly before it.
class TUndoOperation : public TObjectOperation {
  ORV_UNDO_OPERATION(TUndoOperation)
public:
  using TObjectOperation::TObjectOperation;
  int32_t Depth() const { return FDepth; }
  void SetDepth(int32_t value) { FDepth = value; }
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

protected:
  // Redoes the covered operations; EUndoError "Невозможно отменить
  // операцию" when they are no longer in the list.
  void DoUndo() override;
  // Undoes them again; EUndoError "Невозможно повторить операцию".
  void DoRedo() override;

private:
  int32_t FDepth = 0;
};

// The history of one designer.
class TUndo3D : public TOperationList {
public:
  explicit TUndo3D(TDesigner3D* designer);
  ~TUndo3D() override;

  TDesigner3D* DS() const { return FDS; }
  const std::string& StartName() const { return FStartName; }
  void SetStartName(const std::string& value) { FStartName = value; }
  bool IsTherePendingChanges() const { return FPendingChanges > 0; }
  // The history's own model document and its two nodes.
  TXBS3D* XBSDoc() const { return FXBSDoc.get(); }
  TXBSNode* FurnNode() const { return FFurnNode; }
  TXBSNode* OpNode() const { return FOpNode; }

  // Also frees open groups and waiting delayed operations and empties
  // "FurnList" and "OpData".
  void Clear() override;
  TCustomOperation* Add(std::unique_ptr<TCustomOperation> op, const std::string& name = std::string()) override;
  // Waiting delayed operations enter the history first.
  void UndoStep() override;
  void RedoStep() override;

  // ---- Recording ----
  void Transforming(TObject3D* obj, const std::string& name = std::string());
  void Changing(TObject3D* obj, const std::string& name = std::string());
  void RecursiveChanging(TObject3D* obj, const std::string& name = std::string());
  void Added(TObject3D* obj, const std::string& name = std::string());
  void Deleting(TObject3D* obj, const std::string& name = std::string());
  // Records the deletion, then frees the object.
  void Delete(TObject3D* obj, const std::string& name = std::string());
  void OwnerChanging(TObject3D* obj, const std::string& name = std::string());
  void Renaming(TObject3D* obj, const std::string& name = std::string());
  void BuildObject(TObject3D* obj, TObjectBuildMode mode);
  // Records the property's current values; an empty name titles the step
  // "Редактирование свойства %s" with the property's caption.
  void PropertyChanging(const TCustomObjectProperty* prop, const std::string& name = std::string());
  // Sets the value of one object through the class and records the old one,
  // only when the value read back differs from the old value.
  void ChangeProperty(TObjectPropertyClass propClass, TObject3D* obj, const TPropValue& newValue,
                      const std::string& name = std::string());

  // ---- Groups ----
  void BeginOper(const std::string& name);
  // An empty group adds nothing; otherwise it is recorded as one operation
  // (into the enclosing group, when there is one). Without an open group
  // nothing happens.
  void EndOper();
  int32_t GroupLevel() const { return static_cast<int32_t>(FMulOpers.size()); }

  // ---- Delayed mode ----
  void BeginDelayed();
  void EndDelayed() { FDelayedState = false; }
  void AddDelayed();
  void CancelDelayed();
  void UndoDelayed();
  bool DelayedState() const { return FDelayedState; }
  int32_t DelayedCount() const { return static_cast<int32_t>(FDelayedList.size()); }

  // ---- Pending changes ----
  void BeginPendingChanges() { ++FPendingChanges; }
  void EndPendingChanges() {
    if (FPendingChanges > 0) --FPendingChanges;
  }

  // ---- Persistence ----
  void SaveTo(TXBSNode* node) const;
  // A failure leaves the history empty and passes the error on.
  void LoadFrom(TXBSNode* node);

protected:
  std::unique_ptr<TCustomOperation> NewUndoRecord(int32_t depth) override;

private:
  void DropWaiting();
  TDesigner3D* FDS;
  std::unique_ptr<TXBS3D> FXBSDoc;
  TXBSNode* FFurnNode;
  TXBSNode* FOpNode;
  std::vector<std::unique_ptr<TMultipleOperation>> FMulOpers;
  std::vector<std::unique_ptr<TCustomOperation>> FDelayedList;
  bool FDelayedState = false;
  int32_t FPendingChanges = 0;
  std::string FStartName;
};

} // namespace orv
