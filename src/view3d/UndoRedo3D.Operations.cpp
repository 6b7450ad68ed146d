// The operation kinds of the 3D undo history.
#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "geometry/Geometry3D.Matrix.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Lists.h"
#include "view3d/UndoRedo3D.h"

namespace orv {

namespace {

TUIDGenerator* GeneratorOf(TUndo3D* owner) {
  return owner && owner->DS() ? owner->DS()->UIDGen() : nullptr;
}

// A snapshot node that is deleted again unless it is kept.
class TScratchNode {
public:
  explicit TScratchNode(TXBSNode* node) : FNode(node) {}
  ~TScratchNode() {
    if (FNode) FNode->Delete();
  }
  TScratchNode(const TScratchNode&) = delete;
  TScratchNode& operator=(const TScratchNode&) = delete;
  TXBSNode* Get() const { return FNode; }
  // Hands the node over and forgets it. If an exception comes before this call, the destructor
  // deletes the unfinished snapshot.
  TXBSNode* Keep() {
    TXBSNode* node = FNode;
    FNode = nullptr;
    return node;
  }

private:
  TXBSNode* FNode;
};

// The cast is unchecked and rests on List() alone; null and objects that are no list give nullptr.
T3DObjectList* AsListOrNil(TObject3D* obj) {
  return obj && obj->List() ? static_cast<T3DObjectList*>(obj) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// TObjectOperation

TObjectOperation::TObjectOperation(TUndo3D* owner)
    : TCustomOperation(owner), FObj(TObject3DID::CreateGen(GeneratorOf(owner))) {}

void TObjectOperation::SaveToXBS(TXBSNode* node) const {
  TCustomOperation::SaveToXBS(node);
  // Always written: it separates the title from a rename's stored name.
  node->NodeNew("Obj")->SetAsInteger(FObj.UID());
}

void TObjectOperation::LoadFromXBS(TXBSNode* node) {
  TCustomOperation::LoadFromXBS(node);
  // Only the number is set here; the Swap methods ask Obj() for the object when they run and do
  // nothing when it gives null.
  FObj.FUID = node->ReadInteger("Obj", 0);
}

// ---------------------------------------------------------------------------
// TObjectTransform

void TObjectTransform::SetObj(TObject3D* obj) {
  TObjectOperation::SetObj(obj);
  // Stores the placement before the change, so this must run before obj is moved. obj must not be
  // null.
  FPos = obj->Position();
  FRot = obj->Rotation();
}

// Exchanges the stored placement with the object's, so a second call takes back the first. With x
// 0 stored and the object at x 5, the first call puts the object at 0 and stores 5; the second
// puts it at 5 and stores 0.
void TObjectTransform::Swap() {
  TObject3D* obj = Obj();
  if (!obj) return;
  const TTransformation current = obj->Transformation();
  // Stored as it was taken, bit for bit (no second normalisation).
  obj->SetTransformation({FPos, FRot});
  FPos = current.Position;
  FRot = current.Rotation;
  obj->NotifyChanges();
}

void TObjectTransform::SaveToXBS(TXBSNode* node) const {
  TObjectOperation::SaveToXBS(node);
  node->WriteFloat("X", FPos.x);
  node->WriteFloat("Y", FPos.y);
  node->WriteFloat("Z", FPos.z);
  TVector3d axis;
  double angle = 0;
  QuaternionToAxisAngle(FRot, axis, angle);
  // A rotation by nothing has no meaningful axis, so the four values are left out. A quarter turn
  // about z is written as Rx 0, Ry 0, Rz 1, Ang 90.
  if (std::fabs(angle) > 1e-10) {
    node->WriteFloat("Rx", axis.x);
    node->WriteFloat("Ry", axis.y);
    node->WriteFloat("Rz", axis.z);
    node->WriteFloat("Ang", angle * 180.0 / M_PI);
  }
}

void TObjectTransform::LoadFromXBS(TXBSNode* node) {
  TObjectOperation::LoadFromXBS(node);
  FPos = {node->ReadFloat("X"), node->ReadFloat("Y"), node->ReadFloat("Z")};
  TVector3d axis{node->ReadFloat("Rx"), node->ReadFloat("Ry"), node->ReadFloat("Rz")};
  const double length = axis.Length();
  const double angle = node->ReadFloat("Ang") * M_PI / 180.0;
  // The negated comparison catches NaN as well as zero. An unusable axis or angle gives no
  // rotation; otherwise the axis is brought to unit length, (0, 0, 2) becoming (0, 0, 1).
  if (!(length > 0) || !std::isfinite(length) || !std::isfinite(angle)) {
    FRot = IdentityQuaternion;
  } else {
    FRot = QuaternionFromAxisAngle(axis / length, angle);
  }
}

// ---------------------------------------------------------------------------
// TObjectRename

void TObjectRename::SetObj(TObject3D* obj) {
  TObjectOperation::SetObj(obj);
  FObjName = obj->Name();
}

void TObjectRename::Swap() {
  TObject3D* obj = Obj();
  if (!obj) return;
  std::string current = obj->Name();
  obj->SetName(FObjName);
  FObjName = std::move(current);
}

void TObjectRename::SaveToXBS(TXBSNode* node) const {
  TObjectOperation::SaveToXBS(node);
  node->WriteString("Name", FObjName);
}

void TObjectRename::LoadFromXBS(TXBSNode* node) {
  TObjectOperation::LoadFromXBS(node);
  FObjName.clear();
  bool afterObj = false;
  // The title may sit in a "Name" node too, ahead of "Obj", so a plain search by name could find
  // the wrong one. From Name "Rename", Obj 12, Name "Box" this takes "Box"; without a "Name" after
  // "Obj" the stored name stays empty.
  for (int32_t i = 0; i < node->Count(); ++i) {
    TXBSNode* child = node->Nodes(i);
    const std::string childName = child->Name();
    if (childName == "Obj") {
      afterObj = true;
    } else if (afterObj && childName == "Name") {
      FObjName = child->AsString();
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// TObjectChange

void TObjectChange::SetObj(TObject3D* obj) {
  TObjectOperation::SetObj(obj);
  // With no data node yet, Swap only records the present state. FRecursive decides how much is
  // recorded, so it must be set before.
  Swap();
}

void TObjectChange::Swap() {
  TObject3D* obj = Obj();
  if (!obj) return;
  TXBS3D* doc = Owner()->XBSDoc();
  // The present state is saved before the earlier one is loaded over it, and becomes the data node
  // only at the end. If loading throws, this snapshot is deleted and the earlier data node stays
  // in place.
  TScratchNode snapshot(NewDataNode());
  if (FRecursive)
    doc->SaveObj(obj, snapshot.Get());
  else
    obj->SaveToXBS(snapshot.Get());
  if (HasDataNode()) {
    TXBSNode* previous = DataNode();
    if (FRecursive) {
      // Emptied first, so that the present children do not stay beside the loaded ones.
      if (T3DObjectList* list = AsListOrNil(obj)) list->Clear();
      doc->LoadToObj(previous, obj);
    } else {
      TUpdateBracket bracket(obj);
      obj->LoadFromXBS(previous);
      bracket.Close();
    }
    obj->FullBuild();
  }
  SetDataNode(snapshot.Keep());
}

bool TObjectChange::StructureChanged() const {
  // Only a recursive change of a list replaces child objects, as Swap clears and reloads them.
  if (!FRecursive) return false;
  const TObject3D* obj = Obj();
  return obj && obj->List();
}

void TObjectChange::SaveToXBS(TXBSNode* node) const {
  TObjectOperation::SaveToXBS(node);
  node->WriteBool("Recurse", FRecursive);
}

void TObjectChange::LoadFromXBS(TXBSNode* node) {
  TObjectOperation::LoadFromXBS(node);
  FRecursive = node->ReadBool("Recurse");
}

// ---------------------------------------------------------------------------
// TObjectOwnerChange

TObjectOwnerChange::TObjectOwnerChange(TUndo3D* owner)
    : TObjectOperation(owner), FOwnerID(TObject3DID::CreateGen(GeneratorOf(owner))) {}

void TObjectOwnerChange::SetObj(TObject3D* obj) {
  TObjectOperation::SetObj(obj);
  T3DObjectList* owner = obj->Owner();
  FOwnerID.SetObj(owner);
  FObjIndex = owner ? owner->IndexOf(obj) : 0;
}

void TObjectOwnerChange::Swap() {
  TObject3D* obj = Obj();
  // An object outside any list has no place to exchange. Likewise, a stored owner that is gone or
  // is no list leaves the object where it is.
  if (!obj || !obj->Owner()) return;
  T3DObjectList* target = AsListOrNil(FOwnerID.Obj());
  if (!target) return;
  T3DObjectList* oldOwner = obj->Owner();
  // Read before SetOwner, after which the old list no longer holds obj. With obj first in list B
  // and "A, 2" stored, obj goes to index 2 of A, and "B, 0" is stored for the next call.
  const int32_t oldIndex = oldOwner->IndexOf(obj);
  obj->SetOwner(target);
  target->ChangeObjectIndex(obj, std::max(FObjIndex, 0));
  FOwnerID.SetObj(oldOwner);
  FObjIndex = oldIndex;
  if (oldOwner->IsPartOfCSG()) {
    obj->FullBuild();
    oldOwner->FullBuild();
  } else {
    target->BuildIfCSG();
  }
}

void TObjectOwnerChange::SaveToXBS(TXBSNode* node) const {
  TObjectOperation::SaveToXBS(node);
  node->WriteInteger("Owner", FOwnerID.UID());
  node->WriteInteger("Index", FObjIndex);
}

void TObjectOwnerChange::LoadFromXBS(TXBSNode* node) {
  TObjectOperation::LoadFromXBS(node);
  FOwnerID.FUID = node->ReadInteger("Owner", 0);
  FObjIndex = node->ReadInteger("Index", 0);
}

// ---------------------------------------------------------------------------
// TObjectAddDelete, TObjectAdd, TObjectDelete

TObjectAddDelete::TObjectAddDelete(TUndo3D* owner)
    : TObjectOperation(owner), FObjOwner(TObject3DID::CreateGen(GeneratorOf(owner))) {}

void TObjectAddDelete::SetObj(TObject3D* obj) {
  TObjectOperation::SetObj(obj);
  T3DObjectList* owner = obj->Owner();
  FObjOwner.SetObj(owner);
  FObjIndex = owner ? owner->IndexOf(obj) : 0;
}

void TObjectAddDelete::StoreAndFree() {
  TObject3D* obj = Obj();
  // Only objects of the tree are freed: the model itself (and a detached
  // object) belongs to someone else.
  if (!obj || !obj->Owner()) return;
  TScratchNode snapshot(NewDataNode());
  Owner()->XBSDoc()->SaveObj(obj, snapshot.Get());
  // Stored before the delete, as Restore builds the object again from this node.
  SetDataNode(snapshot.Keep());
  delete obj;
}

void TObjectAddDelete::Restore() {
  // Without a snapshot there is nothing to load, and while the object still exists loading would
  // make a duplicate.
  if (!HasDataNode() || Obj()) return;
  TDesigner3D* ds = Owner()->DS();
  T3DObjectList* owner = AsListOrNil(FObjOwner.Obj());
  // When the old owner is gone or is no list, the object goes to the active root, or else to the
  // model.
  if (!owner && ds) owner = ds->ActiveRoot() ? ds->ActiveRoot() : ds->Model();
  if (!owner) return;
  TObject3D* obj = Owner()->XBSDoc()->LoadObj(DataNode(), owner);
  // Released only now, as LoadObj reads from it; with it gone, a further Restore does nothing.
  SetDataNode(nullptr);
  // The loaded object is a new instance, so the operation is tied to it for the next StoreAndFree.
  FObj.SetObj(obj);
  owner->ChangeObjectIndex(obj, std::max(FObjIndex, 0));
  obj->FullBuild();
}

void TObjectAddDelete::SaveToXBS(TXBSNode* node) const {
  TObjectOperation::SaveToXBS(node);
  node->WriteInteger("Owner", FObjOwner.UID());
  node->WriteInteger("Index", FObjIndex);
}

void TObjectAddDelete::LoadFromXBS(TXBSNode* node) {
  TObjectOperation::LoadFromXBS(node);
  FObjOwner.FUID = node->ReadInteger("Owner", 0);
  FObjIndex = node->ReadInteger("Index", 0);
}

void TObjectDelete::SetObj(TObject3D* obj) {
  TObjectAddDelete::SetObj(obj);
  // Taken while the object still exists. Nothing is freed here; once the caller has deleted the
  // object, Restore can bring it back from this snapshot.
  TScratchNode snapshot(NewDataNode());
  Owner()->XBSDoc()->SaveObj(obj, snapshot.Get());
  SetDataNode(snapshot.Keep());
}

// ---------------------------------------------------------------------------
// TObjectBuild

void TObjectBuild::DoUndo() {
  // obmRedo is passed over here as obmUndo is in DoRedo; obmAlways builds in both.
  if (FMode != obmUndo && FMode != obmAlways) return;
  if (TObject3D* obj = Obj()) obj->FullBuild();
}

void TObjectBuild::DoRedo() {
  if (FMode != obmRedo && FMode != obmAlways) return;
  if (TObject3D* obj = Obj()) obj->FullBuild();
}

void TObjectBuild::SaveToXBS(TXBSNode* node) const {
  TObjectOperation::SaveToXBS(node);
  node->WriteInteger("Time", static_cast<int32_t>(FMode));
}

void TObjectBuild::LoadFromXBS(TXBSNode* node) {
  TObjectOperation::LoadFromXBS(node);
  const int32_t mode = node->ReadInteger("Time", 0);
  // A number out of range is read as obmUndo, so the cast cannot give a mode that both DoUndo and
  // DoRedo would ignore.
  FMode = mode >= obmUndo && mode <= obmAlways ? static_cast<TObjectBuildMode>(mode) : obmUndo;
}

// ---------------------------------------------------------------------------
// TMultipleOperation

TMultipleOperation::~TMultipleOperation() {
  // Frees the last operation first; the container's own clean-up promises no order.
  while (!FOpList.empty())
    FOpList.pop_back();
}

TCustomOperation* TMultipleOperation::GetOpers(int32_t index) const {
  if (index < 0 || index >= OpCount()) throw EListError(Format("List index out of bounds (%d)", index));
  return FOpList[static_cast<size_t>(index)].get();
}

TCustomOperation* TMultipleOperation::AddOp(std::unique_ptr<TCustomOperation> op) {
  FOpList.push_back(std::move(op));
  // The list owns the operation from here on. The pointer stays good while the list grows, since
  // growing moves the owning pointers and not the operation.
  return FOpList.back().get();
}

void TMultipleOperation::DoUndo() {
  // Last to first, as a later operation may build on an earlier one: after an add and a move, the
  // move is undone while the object still exists, then the add. DoRedo keeps the order of adding.
  for (auto it = FOpList.rbegin(); it != FOpList.rend(); ++it)
    (*it)->Undo();
}

void TMultipleOperation::DoRedo() {
  for (auto& op : FOpList)
    op->Redo();
}

bool TMultipleOperation::IsObjChanged(int32_t obj) const {
  return std::any_of(FOpList.begin(), FOpList.end(), [obj](const auto& op) { return op->IsObjChanged(obj); });
}

bool TMultipleOperation::StructureChanged() const {
  return std::any_of(FOpList.begin(), FOpList.end(), [](const auto& op) { return op->StructureChanged(); });
}

void TMultipleOperation::SaveToXBS(TXBSNode* node) const {
  TCustomOperation::SaveToXBS(node);
  TXBSNode* opers = node->NodeNew("Opers");
  for (const auto& op : FOpList) {
    const int32_t number = OperationClassNumber(op->ClassType());
    // "T" tells the class of each entry; a class without a number stops the save, as its entry
    // could not be identified on loading.
    if (number == 0) throw EUndoError(TranslateStr("Can not find undo operation"));
    TXBSNode* child = opers->NodeNew();
    child->NodeNew("T")->SetAsInteger(number);
    op->SaveToXBS(child);
  }
}

void TMultipleOperation::LoadFromXBS(TXBSNode* node) {
  TCustomOperation::LoadFromXBS(node);
  // Emptied first, so that loading again does not append to the old list; without "Opers" it stays
  // empty.
  FOpList.clear();
  if (TXBSNode* opers = node->FindNode("Opers"))
    for (int32_t i = 0; i < opers->Count(); ++i)
      AddOp(CreateFrom(Owner(), opers->Nodes(i)));
}

// ---------------------------------------------------------------------------
// TPropertyChange

namespace {

[[noreturn]] void UnsupportedType(int32_t code) {
  throw EUndoError(Format("Unsupported variant type %X", static_cast<unsigned>(code)));
}

// Has to accept the same codes as WriteValue and ReadValue handle: saving and loading ask here
// before they touch the first value.
bool SupportedType(int32_t code) {
  switch (code) {
  case varSmallint:
  case varInteger:
  case varShortInt:
  case varByte:
  case varWord:
  case varLongWord:
  case varSingle:
  case varDouble:
  case varCurrency:
  case 0x0008: // OLE string
  case 0x0100: // 8-bit string
  case varUString:
  case varBoolean: return true;
  default: return false;
  }
}

void WriteValue(TXBSNode* node, int32_t code, const TPropValue& value) {
  switch (code) {
  case varSmallint:
  case varInteger:
  case varShortInt:
  case varByte:
  case varWord:
  case varLongWord: node->NodeNew("Val")->SetAsInteger(PropToInt(value)); return;
  case varSingle:
  case varDouble:
  case varCurrency: node->NodeNew("Val")->SetAsFloat(PropToFloat(value)); return;
  case 0x0008:
  case 0x0100:
  case varUString: node->NodeNew("Val")->SetAsString(PropToStr(value)); return;
  case varBoolean: node->NodeNew("Val")->SetAsBool(PropToBool(value)); return;
  default: UnsupportedType(code);
  }
}

TPropValue ReadValue(const TXBSNode* node, int32_t code) {
  switch (code) {
  // The casts bring the number back to the width of its type: 200 becomes -56 as varShortInt but
  // stays 200 as varByte, and 70000 becomes 4464 as varWord.
  case varShortInt: return static_cast<int8_t>(node->ReadInteger("Val", 0));
  case varByte: return static_cast<uint8_t>(node->ReadInteger("Val", 0));
  case varWord: return static_cast<uint16_t>(node->ReadInteger("Val", 0));
  case varSmallint:
  case varInteger:
  case varLongWord: return node->ReadInteger("Val", 0);
  case varSingle:
  case varDouble:
  case varCurrency: return node->ReadFloat("Val", 0.0);
  case 0x0008:
  case 0x0100:
  case varUString: return node->ReadString("Val");
  case varBoolean: return node->ReadBool("Val", false);
  default: UnsupportedType(code);
  }
}

} // namespace

TPropertyChange::TPropertyChange(TUndo3D* owner) : TCustomOperation(owner), FObjs(GeneratorOf(owner)) {}

void TPropertyChange::SetProp(const TCustomObjectProperty* prop) {
  FObjs.Clear();
  FProps.clear();
  // The values are read in the loop below, so this must run before the property is changed.
  FPropClass = prop->ClassType();
  for (int32_t i = 0; i < prop->Count(); ++i) {
    const TPropObjectRef ref = prop->Objects(i);
    // Only model objects have identifiers to find them again.
    TObject3D* obj = ref.As<TObject3D>();
    if (!obj) continue;
    AddPair(obj, FPropClass->GetValue(ref));
  }
}

void TPropertyChange::AddPair(TObject3D* obj, const TPropValue& oldValue) {
  // FObjs and FProps run side by side: value i belongs to object i, and Swap and SaveToXBS index
  // both with the same i.
  FObjs.Add(obj);
  FProps.push_back(oldValue);
}

// One missing object is enough for false; an empty set counts as valid.
bool TPropertyChange::IsValidObjects() const {
  for (int32_t i = 0; i < FObjs.Count(); ++i)
    if (!FObjs.Obj(i)) return false;
  return true;
}

bool TPropertyChange::IsObjChanged(int32_t obj) const {
  return FObjs.IndexOf(obj) >= 0;
}

void TPropertyChange::Swap() {
  if (!FPropClass || !FObjs.Generator()) return;
  for (int32_t i = 0; i < FObjs.Count(); ++i) {
    TObject3D* obj = FObjs.Obj(i);
    // A vanished object is passed over but keeps its slot and value, so the pairs stay aligned.
    if (!obj) continue;
    TPropValue current = FPropClass->GetValue(obj);
    FPropClass->SetValue(obj, FProps[static_cast<size_t>(i)]);
    FProps[static_cast<size_t>(i)] = std::move(current);
  }
}

void TPropertyChange::SaveToXBS(TXBSNode* node) const {
  TCustomOperation::SaveToXBS(node);
  if (!FPropClass) return;
  node->WriteString("Prop", FPropClass->ClassName());
  // One type code, taken from the first value, stands for all of them. Three double values give
  // one "ValType" and three "Obj" nodes, each with "ID" and "Val"; no values give varEmpty.
  const int32_t code = FProps.empty() ? int32_t{varEmpty} : int32_t{PropValueType(FProps.front())};
  if (!FProps.empty() && !SupportedType(code)) UnsupportedType(code);
  node->WriteInteger("ValType", code);
  TXBSNode* props = node->NodeNew("Props");
  for (int32_t i = 0; i < FObjs.Count(); ++i) {
    TXBSNode* child = props->NodeNew("Obj");
    child->NodeNew("ID")->SetAsInteger(FObjs.ID(i));
    WriteValue(child, code, FProps[static_cast<size_t>(i)]);
  }
}

void TPropertyChange::LoadFromXBS(TXBSNode* node) {
  TCustomOperation::LoadFromXBS(node);
  FObjs.Clear();
  FProps.clear();
  // An unknown class name leaves the operation without objects, and Swap then does nothing.
  FPropClass = FindObjPropertyClass(node->ReadString("Prop"));
  if (!FPropClass) return;
  const int32_t code = node->ReadInteger("ValType", 0);
  const TXBSNode* props = node->FindNode("Props");
  const bool anyValue = props && props->Count() > 0;
  // varEmpty passes only without entries, which is how SaveToXBS writes an empty change; with one
  // entry it throws.
  if ((anyValue || code != varEmpty) && !SupportedType(code)) UnsupportedType(code);
  if (!props) return;
  for (int32_t i = 0; i < props->Count(); ++i) {
    const TXBSNode* child = props->Nodes(i);
    // Read before either list grows, so that both keep the same length if it throws.
    TPropValue value = ReadValue(child, code);
    FObjs.Add(child->ReadInteger("ID", 0));
    FProps.push_back(std::move(value));
  }
}

} // namespace orv
