// The operation list, the operation base and the 3D history. The operation
// kinds are in UndoRedo3D.Operations.cpp.
#include "view3d/UndoRedo3D.h"

#include <algorithm>

#include "base/Localization.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Lists.h"

namespace orv {

namespace {

// Instances of this template fill the New pointer of the descriptors below, so a class can be
// created from its stored number without a switch over the kinds.
template <class T> std::unique_ptr<TCustomOperation> NewOperation(TUndo3D* owner) {
  return std::make_unique<T>(owner);
}

// The registered operation classes in the order of their stored numbers.
const TOperationClass* OperationTable() {
  // An entry's position plus one is the number written as "T" in saved histories: TObjectTransform
  // at index 0 is stored as 1. Reordering or removing entries would make stored numbers load as
  // another class, so a new class belongs at the end.
  static const TOperationClass table[] = {
      &TObjectTransform::ClassInfo,   &TObjectRename::ClassInfo,      &TObjectChange::ClassInfo,
      &TObjectOwnerChange::ClassInfo, &TObjectAdd::ClassInfo,         &TObjectDelete::ClassInfo,
      &TObjectBuild::ClassInfo,       &TMultipleOperation::ClassInfo, &TPropertyChange::ClassInfo,
      &TUndoOperation::ClassInfo,
  };
  return table;
}
// Must equal the number of table entries, because OperationTable returns a bare pointer and the
// lookups use this value as their bound.
constexpr int32_t kOperationClassCount = 10;

// Groups nested deeper than this in a stored history are refused.
constexpr int32_t kMaxLoadDepth = 256;
// Counts the CreateFrom calls now active on this thread, so a group that loads its members through
// CreateFrom goes one level deeper.
thread_local int32_t LoadDepth = 0;

std::string CanNotFindOperation() {
  return TranslateStr("Can not find undo operation");
}

} // namespace

// The base class has no creator and no table entry: OperationClassNumber gives 0 for it, and
// SaveTo refuses such an operation.
const TOperationClassInfo TCustomOperation::ClassInfo{"TCustomOperation", nullptr};
const TOperationClassInfo TObjectTransform::ClassInfo{"TObjectTransform", &NewOperation<TObjectTransform>};
const TOperationClassInfo TObjectRename::ClassInfo{"TObjectRename", &NewOperation<TObjectRename>};
const TOperationClassInfo TObjectChange::ClassInfo{"TObjectChange", &NewOperation<TObjectChange>};
const TOperationClassInfo TObjectOwnerChange::ClassInfo{"TObjectOwnerChange", &NewOperation<TObjectOwnerChange>};
const TOperationClassInfo TObjectAdd::ClassInfo{"TObjectAdd", &NewOperation<TObjectAdd>};
const TOperationClassInfo TObjectDelete::ClassInfo{"TObjectDelete", &NewOperation<TObjectDelete>};
const TOperationClassInfo TObjectBuild::ClassInfo{"TObjectBuild", &NewOperation<TObjectBuild>};
const TOperationClassInfo TMultipleOperation::ClassInfo{"TMultipleOperation", &NewOperation<TMultipleOperation>};
const TOperationClassInfo TPropertyChange::ClassInfo{"TPropertyChange", &NewOperation<TPropertyChange>};
const TOperationClassInfo TUndoOperation::ClassInfo{"TUndoOperation", &NewOperation<TUndoOperation>};

// Classes are compared by the address of their ClassInfo, not by name, so each class needs its own
// descriptor object.
int32_t OperationClassNumber(TOperationClass cls) {
  const TOperationClass* table = OperationTable();
  for (int32_t i = 0; i < kOperationClassCount; ++i)
    if (table[i] == cls) return i + 1;
  return 0;
}

TOperationClass OperationClassOf(int32_t number) {
  if (number < 1 || number > kOperationClassCount) return nullptr;
  return OperationTable()[number - 1];
}

int32_t OperationClassCount() {
  return kOperationClassCount;
}

// ---------------------------------------------------------------------------
// TCustomOperation

TCustomOperation::TCustomOperation(TUndo3D* owner) : FOwner(owner) {}

// Deletes the data node from the history's document, so an operation must be destroyed while that
// document still exists.
TCustomOperation::~TCustomOperation() {
  SetDataNode(nullptr);
}

// A node without "T" reads as 0, which OperationClassOf maps to nullptr, so it is refused like an
// unknown number.
std::unique_ptr<TCustomOperation> TCustomOperation::CreateFrom(TUndo3D* owner, TXBSNode* node) {
  TOperationClass cls = OperationClassOf(node->ReadInteger("T", 0));
  if (!cls || !cls->New) throw EUndoError(CanNotFindOperation());
  // Tested before the increment, so this throw leaves the counter balanced. Levels 0 to 255 pass,
  // which allows 256 nested calls and refuses the 257th.
  if (LoadDepth >= kMaxLoadDepth) throw EUndoError("Undo operations are nested too deeply");
  ++LoadDepth;
  // Lowers the counter on a normal return and also when creation or loading throws; otherwise
  // failed loads would use up the depth for later ones.
  struct TDepthGuard {
    ~TDepthGuard() { --LoadDepth; }
  } guard;
  std::unique_ptr<TCustomOperation> op = cls->New(owner);
  op->LoadFromXBS(node);
  return op;
}

// The flag changes after DoUndo has returned, so an operation that throws keeps its previous Made
// state.
void TCustomOperation::Undo() {
  DoUndo();
  FMade = false;
}

void TCustomOperation::Redo() {
  DoRedo();
  FMade = true;
}

// Derived classes call this first and append their own values. LoadFromXBS depends on that order
// to tell the title from later fields of the same name.
void TCustomOperation::SaveToXBS(TXBSNode* node) const {
  node->WriteBool("Made", FMade);
  node->WriteString("Name", FName);
  node->WriteString("Note", FNote);
  if (FDataNode) node->NodeNew()->Assign(*FDataNode);
}

void TCustomOperation::LoadFromXBS(TXBSNode* node) {
  FMade = node->ReadBool("Made");
  // The title is the "Name" before "Obj": a rename stores the object's name
  // as a second "Name" after it.
  FName.clear();
  // Stopping at "Obj" matters when a node holds no title: a search of the whole node would then
  // take a renamed object's name as the title.
  for (int32_t i = 0; i < node->Count(); ++i) {
    TXBSNode* child = node->Nodes(i);
    const std::string childName = child->Name();
    if (childName == "Obj") break;
    if (childName == "Name") {
      FName = child->AsString();
      break;
    }
  }
  FNote = node->ReadString("Note");
  if (TXBSNode* data = node->FindNode("Data")) {
    // The copy is made in the history's own document, so the operation keeps no pointer into the
    // tree it is loaded from.
    TXBSNode* copy = NewDataNode();
    copy->Assign(*data);
    SetDataNode(copy);
  } else {
    SetDataNode(nullptr);
  }
}

bool TCustomOperation::IsObjChanged(int32_t) const {
  return false;
}

bool TCustomOperation::StructureChanged() const {
  return false;
}

TXBSNode* TCustomOperation::NewDataNode() const {
  return FOwner->OpNode()->NodeNew("Data");
}

TXBSNode* TCustomOperation::DataNode() {
  if (!FDataNode) FDataNode = NewDataNode();
  return FDataNode;
}

void TCustomOperation::SetDataNode(TXBSNode* node) {
  // Without this test, setting the same node again would delete it and keep a pointer to the
  // deleted node.
  if (FDataNode == node) return;
  if (FDataNode) FDataNode->Delete();
  FDataNode = node;
}

// ---------------------------------------------------------------------------
// TOperationList

TOperationList::TOperationList() = default;

TOperationList::~TOperationList() {
  FOnChange = nullptr;
  // For TUndo3D the list is already empty here, since its own destructor frees the operations
  // while their document is still alive.
  FreeOperations();
}

void TOperationList::FreeOperations() {
  // Newest first, so that nothing refers to a freed operation meanwhile.
  while (!FUndo.empty())
    FUndo.pop_back();
  FActiveIndex = 0;
}

// Example with five operations and active index 3: two steps can be redone, so a record of depth 2
// goes to index 5 and the active index becomes 6. The new operation then lands at index 6 and the
// active index ends at 7. Undoing back over the record redoes operations 3 and 4, which brings
// back the state after all five.
TCustomOperation* TOperationList::Add(std::unique_ptr<TCustomOperation> op, const std::string& name) {
  if (RCount() > 0) {
    const int32_t depth = RCount();
    std::unique_ptr<TCustomOperation> record = NewUndoRecord(depth);
    record->SetName(TranslateFmt("Отмена %d действий", {depth}));
    FUndo.push_back(std::move(record));
    FActiveIndex = OpCount();
  }
  // Trimming runs before the append, so with a limit of 100 and 100 operations one is dropped and
  // the list ends at 100 again. Lowering the index and raising the first number together keeps
  // ActiveOperationNumber unchanged, so remembered numbers still name the same states.
  while (UCount() >= FMaxUndo && !FUndo.empty()) {
    FUndo.erase(FUndo.begin());
    --FActiveIndex;
    ++FFirstOpNum;
  }
  if (!name.empty()) op->SetName(name);
  TCustomOperation* result = op.get();
  // No redoable steps are left at this point, so the end of the list and the active index
  // coincide.
  FUndo.push_back(std::move(op));
  ++FActiveIndex;
  Changed();
  return result;
}

void TOperationList::Clear() {
  // Both values are read before FreeOperations resets the index. With first number 0, five
  // operations and active index 3, the numbers 0 to 5 were in use, so numbering goes on at 6. With
  // active index 5 it goes on at 5, and the current state keeps its number.
  const int32_t count = OpCount();
  const bool redoable = RCount() > 0;
  FreeOperations();
  FFirstOpNum += count + (redoable ? 1 : 0);
  Changed();
}

void TOperationList::New() {
  Clear();
  // Numbers remembered before this call have no meaning afterwards, because the same values are
  // handed out again.
  FFirstOpNum = 0;
}

void TOperationList::UndoStep() {
  if (UCount() <= 0) return;
  // The index moves after the operation has run: TUndoOperation::DoUndo expects it to be one past
  // its own position. If the operation throws, the index stays where it was.
  FUndo[static_cast<size_t>(FActiveIndex - 1)]->Undo();
  --FActiveIndex;
  Changed();
}

void TOperationList::RedoStep() {
  if (RCount() <= 0) return;
  // While an operation is redone the index equals its own position, which TUndoOperation::DoRedo
  // relies on.
  FUndo[static_cast<size_t>(FActiveIndex)]->Redo();
  ++FActiveIndex;
  Changed();
}

// A count beyond the available steps does no harm, since UndoStep returns at once on an empty
// side. After an EUndoError the steps already undone stay undone; other exceptions reach the
// caller.
void TOperationList::Undo(int32_t count) {
  if (FOnRedoUndo) FOnRedoUndo(this);
  try {
    for (int32_t i = 0; i < count; ++i)
      UndoStep();
  } catch (const EUndoError&) {
  }
}

void TOperationList::Redo(int32_t count) {
  if (FOnRedoUndo) FOnRedoUndo(this);
  try {
    for (int32_t i = 0; i < count; ++i)
      RedoStep();
  } catch (const EUndoError&) {
  }
}

// Walks the operations between the remembered state and the current one, newest first, because a
// record covers the operations before it. Example: operations 0 to 4 with 3 and 4 undone, then a
// record at 5 and a new operation at 6. From remembered number 3 only operation 6 is queried; from
// number 4 operation 3 is queried too, as the record reversed it.
template <class TQuery> bool TOperationList::ScanChanges(int32_t oldOperNum, TQuery query) const {
  const int32_t o = oldOperNum - FFirstOpNum;
  if (o < 0) return true;
  if (o == FActiveIndex) return false;
  // Returns -1 for an ordinary operation and the covered count for a record. A negative stored
  // depth becomes 0, so it cannot be mistaken for an ordinary operation.
  auto depthOf = [](const TCustomOperation* op) -> int32_t {
    if (op->ClassType() != &TUndoOperation::ClassInfo) return -1;
    return std::max(static_cast<const TUndoOperation*>(op)->Depth(), 0);
  };
  const int32_t low = std::min(o, FActiveIndex);
  // The remembered number may lie before or after the current state, and the upper end is held to
  // the last existing operation.
  int32_t i = std::min(std::max(o, FActiveIndex) - 1, OpCount() - 1);
  while (i >= low) {
    const TCustomOperation* op = FUndo[static_cast<size_t>(i)].get();
    const int32_t depth = depthOf(op);
    if (depth < 0) {
      if (query(op)) return true;
      --i;
      continue;
    }
    // The record and the operations it covers cancel out. Covered
    // operations before the remembered point do not: the record reverses
    // them across it, so whatever they touched counts as changed (and so
    // does whatever the records among them cover).
    int32_t lowest = i - depth;
    // The bound is evaluated again on every pass, because a record found among the covered
    // operations can move it further down. It stops at 0, as older operations may have been
    // trimmed.
    for (int32_t k = low - 1; k >= std::max(lowest, 0); --k) {
      const TCustomOperation* covered = FUndo[static_cast<size_t>(k)].get();
      const int32_t coveredDepth = depthOf(covered);
      if (coveredDepth >= 0)
        lowest = std::min(lowest, k - coveredDepth);
      else if (query(covered))
        return true;
    }
    // Steps over the record itself and the operations it covers.
    i -= depth + 1;
  }
  return false;
}

bool TOperationList::IsObjectChanged(int32_t obj, int32_t oldOperNum) const {
  return ScanChanges(oldOperNum, [obj](const TCustomOperation* op) { return op->IsObjChanged(obj); });
}

bool TOperationList::IsStructureChanged(int32_t oldOperNum) const {
  return ScanChanges(oldOperNum, [](const TCustomOperation* op) { return op->StructureChanged(); });
}

// Several changes inside one open update are merged into a single notification, sent by EndUpdate.
void TOperationList::Changed() {
  if (FUpdateLevel > 0) {
    FNeedSendUpdate = true;
    return;
  }
  if (FOnChange) FOnChange(this);
}

void TOperationList::EndUpdate() {
  if (FUpdateLevel > 0) --FUpdateLevel;
  if (FUpdateLevel == 0 && FNeedSendUpdate) {
    // Cleared before the handler runs, so a handler that opens and closes an update itself is not
    // called again for the same change.
    FNeedSendUpdate = false;
    if (FOnChange) FOnChange(this);
  }
}

TCustomOperation* TOperationList::GetUndoOp(int32_t index) const {
  if (index < 0 || index >= OpCount()) throw EListError(Format("List index out of bounds (%d)", index));
  return FUndo[static_cast<size_t>(index)].get();
}

TCustomOperation* TOperationList::Last() const {
  return FActiveIndex > 0 ? FUndo[static_cast<size_t>(FActiveIndex - 1)].get() : nullptr;
}

// Unlike Undo and Redo, this does not call FOnRedoUndo and lets EUndoError reach the caller. The
// loops end if a step leaves the index unmoved, so they cannot spin forever.
void TOperationList::SetActiveIndex(int32_t value) {
  value = std::clamp(value, 0, OpCount());
  while (FActiveIndex > value) {
    const int32_t before = FActiveIndex;
    UndoStep();
    if (FActiveIndex == before) break;
  }
  while (FActiveIndex < value) {
    const int32_t before = FActiveIndex;
    RedoStep();
    if (FActiveIndex == before) break;
  }
}

void TOperationList::SetStateLoaded(int32_t activeIndex, int32_t firstOpNum) {
  // Clamped to the operations present, so this must follow the AppendLoaded calls; on an empty
  // list any index would become 0.
  FActiveIndex = std::clamp(activeIndex, 0, OpCount());
  FFirstOpNum = firstOpNum;
}

// ---------------------------------------------------------------------------
// TUndoOperation

void TUndoOperation::DoUndo() {
  TOperationList* list = Owner();
  // UndoStep has not lowered the index yet, so the record sits at a - 1. With the record at index
  // 5 and depth 2, a is 6, first is 3, and operations 3 and 4 are redone, oldest first.
  const int32_t a = list->FActiveIndex;
  const int32_t first = a - FDepth - 1;
  if (first < 0 || FDepth < 0) throw EUndoError(TranslateStr("Невозможно отменить операцию"));
  try {
    for (int32_t i = first; i < a - 1; ++i) {
      // A covered operation may itself be a record, whose DoRedo reads the active index as its own
      // position.
      list->FActiveIndex = i;
      list->FUndo[static_cast<size_t>(i)]->Redo();
    }
  } catch (...) {
    list->FActiveIndex = a;
    throw;
  }
  // Put back because UndoStep still has to lower it by one for the record itself.
  list->FActiveIndex = a;
}

void TUndoOperation::DoRedo() {
  TOperationList* list = Owner();
  // Here the index is the record's own position: with a = 5 and depth 2, operations 4 and 3 are
  // undone, newest first.
  const int32_t a = list->FActiveIndex;
  if (a - FDepth < 0 || FDepth < 0 || a > list->OpCount())
    throw EUndoError(TranslateStr("Невозможно повторить операцию"));
  try {
    for (int32_t i = a - 1; i >= a - FDepth; --i) {
      // One past the operation being undone, as a nested record's DoUndo expects.
      list->FActiveIndex = i + 1;
      list->FUndo[static_cast<size_t>(i)]->Undo();
    }
  } catch (...) {
    list->FActiveIndex = a;
    throw;
  }
  list->FActiveIndex = a;
}

void TUndoOperation::SaveToXBS(TXBSNode* node) const {
  TObjectOperation::SaveToXBS(node);
  node->WriteInteger("Depth", FDepth);
}

void TUndoOperation::LoadFromXBS(TXBSNode* node) {
  TObjectOperation::LoadFromXBS(node);
  FDepth = node->ReadInteger("Depth", 0);
}

// ---------------------------------------------------------------------------
// TUndo3D

TUndo3D::TUndo3D(TDesigner3D* designer) : FDS(designer), FXBSDoc(std::make_unique<TXBS3D>(designer)) {
  FXBSDoc->SetRestoreID(true);
  // Both node pointers are kept for the life of the history, so Clear empties these nodes and does
  // not delete them.
  FFurnNode = FXBSDoc->FurnNode();
  FOpNode = FXBSDoc->FindOrCreate("OpData");
}

TUndo3D::~TUndo3D() {
  // The operations' data nodes live in the document: free them first.
  SetOnChange(nullptr);
  DropWaiting();
  // The base destructor runs after FXBSDoc has been destroyed, too late for operations that still
  // delete their data nodes from it.
  FreeOperations();
}

// Frees open groups and delayed operations without undoing them, so the model keeps its changes.
void TUndo3D::DropWaiting() {
  while (!FMulOpers.empty())
    FMulOpers.pop_back();
  while (!FDelayedList.empty())
    FDelayedList.pop_back();
  FDelayedState = false;
}

// Operations go before the nodes: emptying "OpData" first would leave them pointing at deleted
// data nodes when they are freed.
void TUndo3D::Clear() {
  DropWaiting();
  TOperationList::Clear();
  FFurnNode->NodesClear();
  FOpNode->NodesClear();
}

// An open group takes the operation first, then the delayed list, then the history. The title is
// set up front because the first two routes are not given the name.
TCustomOperation* TUndo3D::Add(std::unique_ptr<TCustomOperation> op, const std::string& name) {
  if (!name.empty()) op->SetName(name);
  if (!FMulOpers.empty()) return FMulOpers.back()->AddOp(std::move(op));
  if (FDelayedState) {
    FDelayedList.push_back(std::move(op));
    return FDelayedList.back().get();
  }
  // Operations can still be waiting after EndDelayed; they enter first so that the history keeps
  // the order of recording.
  AddDelayed();
  return TOperationList::Add(std::move(op), name);
}

void TUndo3D::UndoStep() {
  // Also ends delayed mode. Waiting operations become the newest steps, so the last of them is the
  // one undone here.
  AddDelayed();
  TOperationList::UndoStep();
}

void TUndo3D::RedoStep() {
  // If anything was waiting, adding it turns the redoable steps into a record, and the redo below
  // then finds nothing to do.
  AddDelayed();
  TOperationList::RedoStep();
}

std::unique_ptr<TCustomOperation> TUndo3D::NewUndoRecord(int32_t depth) {
  auto record = std::make_unique<TUndoOperation>(this);
  record->SetDepth(depth);
  return record;
}

// ---- Recording ----

void TUndo3D::Transforming(TObject3D* obj, const std::string& name) {
  auto op = std::make_unique<TObjectTransform>(this);
  // Set before obj->Transforming() runs, so the recorded state is the one from before that call.
  op->SetObj(obj);
  obj->Transforming();
  Add(std::move(op), name);
}

void TUndo3D::Changing(TObject3D* obj, const std::string& name) {
  auto op = std::make_unique<TObjectChange>(this);
  op->SetObj(obj);
  Add(std::move(op), name);
}

void TUndo3D::RecursiveChanging(TObject3D* obj, const std::string& name) {
  auto op = std::make_unique<TObjectChange>(this);
  op->SetRecursive(true);
  op->SetObj(obj);
  Add(std::move(op), name);
}

void TUndo3D::Added(TObject3D* obj, const std::string& name) {
  auto op = std::make_unique<TObjectAdd>(this);
  op->SetObj(obj);
  Add(std::move(op), name);
}

void TUndo3D::Deleting(TObject3D* obj, const std::string& name) {
  auto op = std::make_unique<TObjectDelete>(this);
  op->SetObj(obj);
  Add(std::move(op), name);
}

void TUndo3D::Delete(TObject3D* obj, const std::string& name) {
  // The snapshot needs the live object, so recording comes before the delete. The caller's pointer
  // is invalid afterwards; an undo finds the object by identifier.
  Deleting(obj, name);
  delete obj;
}

void TUndo3D::OwnerChanging(TObject3D* obj, const std::string& name) {
  auto op = std::make_unique<TObjectOwnerChange>(this);
  op->SetObj(obj);
  Add(std::move(op), name);
}

void TUndo3D::Renaming(TObject3D* obj, const std::string& name) {
  auto op = std::make_unique<TObjectRename>(this);
  op->SetObj(obj);
  Add(std::move(op), name);
}

void TUndo3D::BuildObject(TObject3D* obj, TObjectBuildMode mode) {
  auto op = std::make_unique<TObjectBuild>(this);
  op->SetMode(mode);
  op->SetObj(obj);
  Add(std::move(op));
}

namespace {

std::string PropertyTitle(const TCustomObjectProperty& prop, const std::string& name) {
  if (!name.empty()) return name;
  return TranslateFmt("Редактирование свойства %s", {prop.Name()});
}

} // namespace

void TUndo3D::PropertyChanging(const TCustomObjectProperty* prop, const std::string& name) {
  auto op = std::make_unique<TPropertyChange>(this);
  op->SetProp(prop);
  Add(std::move(op), PropertyTitle(*prop, name));
}

void TUndo3D::ChangeProperty(TObjectPropertyClass propClass, TObject3D* obj, const TPropValue& newValue,
                             const std::string& name) {
  std::unique_ptr<TCustomObjectProperty> prop = propClass->Create();
  prop->Add(obj);
  const TPropValue oldValue = prop->Value();
  auto op = std::make_unique<TPropertyChange>(this);
  // Captures the old value before SetValue changes it. The operation is added later, and only if
  // the value read back differs, so setting a property to what it already holds leaves no step.
  op->SetProp(prop.get());
  prop->SetValue(newValue);
  if (!PropValuesEqual(prop->Value(), oldValue)) Add(std::move(op), PropertyTitle(*prop, name));
}

// ---- Groups ----

void TUndo3D::BeginOper(const std::string& name) {
  auto group = std::make_unique<TMultipleOperation>(this);
  group->SetName(name);
  FMulOpers.push_back(std::move(group));
}

void TUndo3D::EndOper() {
  if (FMulOpers.empty()) return;
  std::unique_ptr<TMultipleOperation> group = std::move(FMulOpers.back());
  // The group leaves the stack before Add is called; otherwise Add would find it as the innermost
  // open group and put it into itself. With two open levels, the inner group becomes one member of
  // the outer one.
  FMulOpers.pop_back();
  if (group->OpCount() == 0) return;
  Add(std::move(group));
}

// ---- Delayed mode ----

void TUndo3D::BeginDelayed() {
  // Hands an earlier batch to the history first. This clears the flag, so it must come before the
  // flag is set.
  AddDelayed();
  FDelayedState = true;
}

void TUndo3D::AddDelayed() {
  FDelayedState = false;
  if (FDelayedList.empty()) return;
  // Moved to a local list because TOperationList::Add notifies listeners, and a handler that calls
  // back into the history must not find these operations still waiting.
  std::vector<std::unique_ptr<TCustomOperation>> waiting = std::move(FDelayedList);
  FDelayedList.clear();
  for (auto& op : waiting)
    TOperationList::Add(std::move(op));
}

// Frees the waiting operations without undoing them: the changes stay in the model, but no step
// records them.
void TUndo3D::CancelDelayed() {
  FDelayedState = false;
  while (!FDelayedList.empty())
    FDelayedList.pop_back();
}

// Reverses the waiting operations, newest first, and discards them, leaving the recorded history
// untouched. Each one leaves the list before its Undo, so one that throws is not tried again.
void TUndo3D::UndoDelayed() {
  FDelayedState = false;
  while (!FDelayedList.empty()) {
    std::unique_ptr<TCustomOperation> op = std::move(FDelayedList.back());
    FDelayedList.pop_back();
    op->Undo();
  }
}

// ---- Persistence ----

void TUndo3D::SaveTo(TXBSNode* node) const {
  node->NodeNew("ActiveIndex")->SetAsInteger(ActiveIndex());
  node->NodeNew("FirstOperationNumber")->SetAsInteger(FirstOperationNumber());
  node->WriteString("StartName", FStartName);
  TXBSNode* operations = node->NodeNew("Operations");
  for (int32_t i = 0; i < OpCount(); ++i) {
    const TCustomOperation* op = GetUndoOp(i);
    const int32_t number = OperationClassNumber(op->ClassType());
    if (number == 0) throw EUndoError(CanNotFindOperation());
    TXBSNode* child = operations->NodeNew();
    child->NodeNew("T")->SetAsInteger(number);
    op->SaveToXBS(child);
  }
  if (FFurnNode->Count() > 0) {
    TXBSNode* target = node->Doc()->FindOrCreate("FurnList");
    for (int32_t i = 0; i < FFurnNode->Count(); ++i) {
      const TXBSNode* entry = FFurnNode->Nodes(i);
      const std::string entryName = entry->Name();
      // An entry whose name the document already has is not replaced, while unnamed entries are
      // appended on every save.
      if (!entryName.empty() && target->FindNode(entryName)) continue;
      target->NodeNew()->Assign(*entry);
    }
  }
}

void TUndo3D::LoadFrom(TXBSNode* node) {
  Clear();
  // Read after Clear, so a missing "ActiveIndex" falls back to 0 and a missing
  // "FirstOperationNumber" goes on from the numbering that Clear advanced.
  const int32_t activeIndex = node->ReadInteger("ActiveIndex", ActiveIndex());
  const int32_t firstOpNum = node->ReadInteger("FirstOperationNumber", FirstOperationNumber());
  FStartName = node->ReadString("StartName");
  try {
    if (TXBSNode* operations = node->FindNode("Operations"))
      for (int32_t i = 0; i < operations->Count(); ++i)
        AppendLoaded(TCustomOperation::CreateFrom(this, operations->Nodes(i)));
    SetStateLoaded(activeIndex, firstOpNum);
    if (const TXBSNode* furn = node->Doc()->FindNode("FurnList")) {
      // Takes over the document's whole "FurnList", including entries this history did not write.
      FFurnNode->NodesClear();
      for (int32_t i = 0; i < furn->Count(); ++i)
        FFurnNode->NodeNew()->Assign(*furn->Nodes(i));
    }
  } catch (...) {
    // Drops the operations loaded before the failure, so no partly loaded history remains.
    Clear();
    throw;
  }
  Changed();
}

} // namespace orv
