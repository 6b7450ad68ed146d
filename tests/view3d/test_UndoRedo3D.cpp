#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kernel/Kernel3D.h"
#include "kernel/XBS3D.h"
#include "platform/Classes.h"
#include "view3d/UndoRedo3D.h"

namespace orv {
namespace {

// A property kept beside the objects (by identifier), of whatever kind is
// written to it; unset objects read as the integer 0.
class TStoreProperty : public TObjectPropertyClassInfo {
public:
  TStoreProperty() : TObjectPropertyClassInfo("TUndoTestStoreProperty", &CustomObjectPropertyClass) {}
  std::string GetName() const override { return "Хранимое"; }
  bool Support(TPropObjectRef obj) const override { return obj.As<TObject3D>() != nullptr; }
  TPropValue GetValue(TPropObjectRef obj) const override {
    auto it = Values.find(obj.Cast<TObject3D>().UID());
    return it == Values.end() ? TPropValue(int32_t{0}) : it->second;
  }
  void SetValue(TPropObjectRef obj, const TPropValue& value) const override {
    Values[obj.Cast<TObject3D>().UID()] = value;
  }
  mutable std::map<int32_t, TPropValue> Values;
};

// The X position of an object, rounded to whole millimetres on writing.
class TRoundedXProperty : public TObjectPropertyClassInfo {
public:
  TRoundedXProperty() : TObjectPropertyClassInfo("TUndoTestRoundedXProperty", &CustomObjectPropertyClass) {}
  std::string GetName() const override { return "Позиция X"; }
  bool Support(TPropObjectRef obj) const override { return obj.As<TObject3D>() != nullptr; }
  TPropValue GetValue(TPropObjectRef obj) const override { return obj.Cast<TObject3D>().PositionX(); }
  void SetValue(TPropObjectRef obj, const TPropValue& value) const override {
    obj.Cast<TObject3D>().SetPositionX(std::round(PropToFloat(value)));
  }
};

const TStoreProperty StoreProperty;
const TRoundedXProperty RoundedXProperty;

void RegisterUndoTestProperties() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterObjProperty(&StoreProperty);
    RegisterObjProperty(&RoundedXProperty);
  });
}

// An operation class that is not in the registered table.
class TStrayOperation : public TCustomOperation {
  ORV_UNDO_OPERATION(TStrayOperation)
public:
  using TCustomOperation::TCustomOperation;

protected:
  void DoUndo() override {}
  void DoRedo() override {}
};
const TOperationClassInfo TStrayOperation::ClassInfo{"TStrayOperation", nullptr};

class UndoTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterUndoTestProperties();
    StoreProperty.Values.clear();
  }

  T3DObjectList* NewList(const std::string& name, T3DObjectList* owner = nullptr) {
    T3DObjectList* list = T3DObjectList::CreateOwned(owner ? owner : ds.Model());
    list->SetName(name);
    return list;
  }
  // Records a rename of the object and renames it.
  void Rename(TObject3D* obj, const std::string& newName, const std::string& title = std::string()) {
    undo.Renaming(obj, title.empty() ? newName : title);
    obj->SetName(newName);
  }
  // The history saved into a document and read back from its bytes.
  std::unique_ptr<TXBSDoc> SaveDoc(const TUndo3D& from) {
    auto doc = std::make_unique<TXBSDoc>("Document");
    from.SaveTo(doc->NodeNew("Undo"));
    return doc;
  }
  std::unique_ptr<TXBSDoc> ThroughBytes(TXBSDoc& doc) {
    TMemoryStream stream;
    doc.SaveToStream(stream);
    stream.SetPosition(0);
    auto copy = std::make_unique<TXBSDoc>();
    copy->LoadFromStream(stream);
    return copy;
  }

  TDesigner3D ds;
  TUndo3D undo{&ds};
};

std::vector<std::string> ChildNames(const TXBSNode* node) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < node->Count(); ++i)
    names.push_back(node->Nodes(i)->Name());
  return names;
}

// ---------------------------------------------------------------------------
// The list: trimming, the undo record, change queries

TEST_F(UndoTest, MaxUndoKeepsTheLastOperations) {
  T3DObjectList* a = NewList("a");
  undo.SetMaxUndo(4);
  for (int i = 1; i <= 7; ++i)
    Rename(a, "n" + std::to_string(i), "op" + std::to_string(i));
  ASSERT_EQ(undo.OpCount(), 4);
  EXPECT_EQ(undo.FirstOperationNumber(), 3);
  EXPECT_EQ(undo.ActiveOperationNumber(), 7);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(undo.GetUndoOp(i)->Name(), "op" + std::to_string(i + 4));
  EXPECT_EQ(undo.Last()->Name(), "op7");
  undo.Undo(10); // only the kept steps
  EXPECT_EQ(a->Name(), "n3");
  EXPECT_EQ(undo.UCount(), 0);
  EXPECT_EQ(undo.Last(), nullptr);

  for (int value : {-5, 0, 1}) {
    undo.SetMaxUndo(value);
    EXPECT_EQ(undo.MaxUndo(), 1) << value;
  }
}

TEST_F(UndoTest, EmptyGroupsAndUnchangedPropertiesRecordNothing) {
  T3DObjectList* a = NewList("a");
  int changes = 0;
  undo.SetOnChange([&](void*) { ++changes; });
  undo.BeginOper("пусто");
  undo.EndOper();
  EXPECT_EQ(undo.OpCount(), 0);
  EXPECT_EQ(changes, 0);

  a->SetPositionX(3);
  undo.ChangeProperty(&RoundedXProperty, a, 3.2); // reads back 3
  EXPECT_EQ(undo.OpCount(), 0);
  EXPECT_EQ(a->PositionX(), 3);

  undo.ChangeProperty(&RoundedXProperty, a, 4.6);
  ASSERT_EQ(undo.OpCount(), 1);
  EXPECT_EQ(undo.Last()->Name(), "Редактирование свойства Позиция X");
  EXPECT_EQ(a->PositionX(), 5);
  undo.UndoStep();
  EXPECT_EQ(a->PositionX(), 3);
  undo.ChangeProperty(&RoundedXProperty, a, 7.0, "Своё имя");
  EXPECT_EQ(undo.Last()->Name(), "Своё имя");
}

TEST_F(UndoTest, RecordingAfterUndoKeepsTheUndoneSteps) {
  T3DObjectList* a = NewList("s0");
  for (int i = 1; i <= 4; ++i)
    Rename(a, "s" + std::to_string(i));
  undo.Undo(3);
  EXPECT_EQ(a->Name(), "s1");
  EXPECT_EQ(undo.RCount(), 3);

  Rename(a, "s5", "new");
  ASSERT_EQ(undo.OpCount(), 6);
  EXPECT_EQ(undo.UCount(), 6);
  EXPECT_EQ(undo.RCount(), 0);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(undo.GetUndoOp(i)->ClassType(), &TObjectRename::ClassInfo);
  const TCustomOperation* record = undo.GetUndoOp(4);
  ASSERT_EQ(record->ClassType(), &TUndoOperation::ClassInfo);
  EXPECT_EQ(static_cast<const TUndoOperation*>(record)->Depth(), 3);
  EXPECT_EQ(record->Name(), "Отмена 3 действий");
  EXPECT_EQ(undo.GetUndoOp(5)->Name(), "new");

  undo.UndoStep();
  EXPECT_EQ(a->Name(), "s1");
  undo.UndoStep(); // the record: the state after all four steps
  EXPECT_EQ(a->Name(), "s4");
  undo.UndoStep();
  EXPECT_EQ(a->Name(), "s3");
  // And forward again through the record.
  undo.Redo(3);
  EXPECT_EQ(a->Name(), "s5");
}

TEST_F(UndoTest, TheUndoRecordOfTrimmedStepsEndsTheLoopQuietly) {
  T3DObjectList* a = NewList("s0");
  undo.SetMaxUndo(3);
  Rename(a, "s1");
  Rename(a, "s2");
  undo.Undo(2);
  Rename(a, "s3"); // record of depth 2, then trimming drops s1's rename
  ASSERT_EQ(undo.OpCount(), 3);
  undo.UndoStep();
  EXPECT_THROW(undo.UndoStep(), EUndoError); // its covered steps are gone
  EXPECT_EQ(a->Name(), "s0");
  EXPECT_NO_THROW(undo.Undo(5));
}

TEST_F(UndoTest, ChangeQueriesAgainstRememberedNumbers) {
  T3DObjectList* a = NewList("a");
  T3DObjectList* b = NewList("b");
  const int32_t start = undo.ActiveOperationNumber();
  Rename(a, "a1");
  const int32_t afterA = undo.ActiveOperationNumber();
  EXPECT_TRUE(undo.IsObjectChanged(a->UID(), start));
  EXPECT_FALSE(undo.IsObjectChanged(b->UID(), start));
  EXPECT_FALSE(undo.IsObjectChanged(a->UID(), afterA));
  EXPECT_FALSE(undo.IsStructureChanged(start));

  undo.UndoStep(); // across the remembered number, backwards
  EXPECT_TRUE(undo.IsObjectChanged(a->UID(), afterA));
  EXPECT_FALSE(undo.IsObjectChanged(a->UID(), start));
  undo.RedoStep(); // and forwards
  EXPECT_TRUE(undo.IsObjectChanged(a->UID(), start));
  EXPECT_FALSE(undo.IsObjectChanged(a->UID(), afterA));

  undo.Added(NewList("c"));
  EXPECT_TRUE(undo.IsStructureChanged(afterA));

  // A number older than the first kept operation.
  undo.SetMaxUndo(1);
  Rename(b, "b1");
  EXPECT_GT(undo.FirstOperationNumber(), afterA);
  EXPECT_TRUE(undo.IsObjectChanged(a->UID(), afterA));
  EXPECT_TRUE(undo.IsObjectChanged(b->UID(), start));
}

TEST_F(UndoTest, ChangeQueriesAcrossAnUndoRecord) {
  T3DObjectList* a = NewList("a");
  T3DObjectList* b = NewList("b");
  Rename(a, "a1");
  const int32_t afterA = undo.ActiveOperationNumber();
  Rename(a, "a2");
  const int32_t afterA2 = undo.ActiveOperationNumber();
  undo.Undo(2);
  Rename(b, "b1"); // [a1, a2, record(2), b1]
  const int32_t now = undo.ActiveOperationNumber();
  // The record and both renames cancel out.
  EXPECT_FALSE(undo.IsObjectChanged(a->UID(), undo.FirstOperationNumber()));
  EXPECT_TRUE(undo.IsObjectChanged(b->UID(), undo.FirstOperationNumber()));
  // Remembered between the renames and the record: the record reverses
  // them across the remembered point, so a changed.
  EXPECT_EQ(a->Name(), "a");
  EXPECT_TRUE(undo.IsObjectChanged(a->UID(), afterA));
  EXPECT_TRUE(undo.IsObjectChanged(a->UID(), afterA2));
  EXPECT_FALSE(undo.IsObjectChanged(a->UID(), now));
  undo.Undo(2); // back through the record: a is "a2" again
  EXPECT_EQ(a->Name(), "a2");
  EXPECT_FALSE(undo.IsObjectChanged(a->UID(), afterA2));
  EXPECT_TRUE(undo.IsObjectChanged(a->UID(), afterA));
}

TEST_F(UndoTest, ClearKeepsTheNumberingNewRestartsIt) {
  T3DObjectList* a = NewList("a");
  Rename(a, "a1");
  Rename(a, "a2");
  const int32_t before = undo.ActiveOperationNumber() - 1;
  const int32_t current = undo.ActiveOperationNumber();
  undo.Clear();
  EXPECT_EQ(undo.OpCount(), 0);
  EXPECT_TRUE(undo.IsObjectChanged(a->UID(), before));
  EXPECT_FALSE(undo.IsObjectChanged(a->UID(), current));
  undo.New();
  EXPECT_EQ(undo.ActiveOperationNumber(), 0);
}

TEST_F(UndoTest, ChangeNotificationsAreBatched) {
  T3DObjectList* a = NewList("a");
  int changes = 0, redoUndo = 0;
  undo.SetOnChange([&](void*) { ++changes; });
  undo.SetOnRedoUndo([&](void*) { ++redoUndo; });
  undo.BeginUpdate();
  Rename(a, "a1");
  Rename(a, "a2");
  EXPECT_EQ(changes, 0);
  undo.EndUpdate();
  EXPECT_EQ(changes, 1);
  undo.Undo(2);
  EXPECT_EQ(redoUndo, 1);
  EXPECT_EQ(changes, 3);
  undo.SetActiveIndex(2);
  EXPECT_EQ(a->Name(), "a2");
}

// ---------------------------------------------------------------------------
// Groups, delayed mode, pending changes

TEST_F(UndoTest, GroupsNestAndUndoInReverseOrder) {
  T3DObjectList* a = NewList("a");
  undo.BeginOper("outer");
  Rename(a, "a1");
  undo.BeginOper("inner");
  Rename(a, "a2");
  undo.EndOper();
  Rename(a, "a3");
  undo.EndOper();
  undo.EndOper(); // no group open: nothing
  ASSERT_EQ(undo.OpCount(), 1);
  auto* outer = static_cast<TMultipleOperation*>(undo.Last());
  ASSERT_EQ(outer->ClassType(), &TMultipleOperation::ClassInfo);
  EXPECT_EQ(outer->Name(), "outer");
  ASSERT_EQ(outer->OpCount(), 3);
  EXPECT_EQ(outer->GetOpers(1)->Name(), "inner");
  EXPECT_TRUE(outer->IsObjChanged(a->UID()));
  undo.UndoStep();
  EXPECT_EQ(a->Name(), "a");
  EXPECT_FALSE(outer->GetOpers(0)->Made());
  undo.RedoStep();
  EXPECT_EQ(a->Name(), "a3");
}

TEST_F(UndoTest, DelayedOperationsWaitUntilMovedCancelledOrUndone) {
  T3DObjectList* a = NewList("a");
  undo.BeginDelayed();
  Rename(a, "a1");
  Rename(a, "a2");
  undo.EndDelayed();
  EXPECT_EQ(undo.OpCount(), 0);
  EXPECT_EQ(undo.DelayedCount(), 2);
  undo.AddDelayed();
  EXPECT_EQ(undo.OpCount(), 2); // each its own step, oldest first
  EXPECT_EQ(undo.GetUndoOp(0)->Name(), "a1");

  undo.BeginDelayed();
  Rename(a, "a3");
  undo.CancelDelayed(); // dropped, not undone
  EXPECT_EQ(a->Name(), "a3");
  EXPECT_EQ(undo.OpCount(), 2);

  undo.BeginDelayed();
  Rename(a, "a4");
  Rename(a, "a5");
  undo.UndoDelayed(); // newest first
  EXPECT_EQ(a->Name(), "a3");
  EXPECT_EQ(undo.DelayedCount(), 0);
  EXPECT_FALSE(undo.DelayedState());

  undo.BeginDelayed();
  Rename(a, "a6");
  undo.UndoStep(); // moves the waiting one in first, then undoes it
  EXPECT_EQ(undo.OpCount(), 3);
  EXPECT_EQ(a->Name(), "a3");

  undo.BeginPendingChanges();
  EXPECT_TRUE(undo.IsTherePendingChanges());
  undo.EndPendingChanges();
  undo.EndPendingChanges();
  EXPECT_FALSE(undo.IsTherePendingChanges());
}

// ---------------------------------------------------------------------------
// Object operations

TEST_F(UndoTest, DeleteAndUndoRestoresTheObjectInPlace) {
  T3DObjectList* owner = NewList("owner");
  NewList("first", owner);
  T3DObjectList* victim = NewList("victim", owner);
  NewList("child", victim);
  NewList("last", owner);
  const int32_t id = victim->UID();
  undo.Delete(victim, "Удаление");
  EXPECT_EQ(ds.FindObject(id), nullptr);
  EXPECT_EQ(owner->Count(), 2);

  undo.UndoStep();
  TObject3D* back = ds.FindObject(id);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Owner(), owner);
  EXPECT_EQ(owner->IndexOf(back), 1);
  EXPECT_EQ(back->Name(), "victim");
  ASSERT_EQ(static_cast<T3DObjectList*>(back)->Count(), 1);
  EXPECT_EQ(static_cast<T3DObjectList*>(back)->Objects(0)->Name(), "child");

  undo.RedoStep();
  EXPECT_EQ(ds.FindObject(id), nullptr);
  EXPECT_EQ(owner->Count(), 2);
}

TEST_F(UndoTest, ARestoredObjectWhoseOwnerIsGoneGoesToTheActiveRoot) {
  TLayer3D* layer = TLayer3D::CreateOwned(ds.Model());
  ds.SetActiveRoot(layer);
  T3DObjectList* owner = NewList("owner");
  T3DObjectList* victim = NewList("victim", owner);
  const int32_t id = victim->UID();
  undo.Delete(victim);
  delete owner; // outside the history
  undo.UndoStep();
  TObject3D* back = ds.FindObject(id);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Owner(), layer);
}

TEST_F(UndoTest, AnOwnerDeletedByALaterStepComesBackFirst) {
  T3DObjectList* owner = NewList("owner");
  T3DObjectList* victim = NewList("victim", owner);
  const int32_t ownerID = owner->UID(), victimID = victim->UID();
  undo.Delete(victim);
  undo.Delete(owner);
  undo.Undo(2);
  ASSERT_NE(ds.FindObject(victimID), nullptr);
  EXPECT_EQ(ds.FindObject(victimID)->Owner(), ds.FindObject(ownerID));
}

TEST_F(UndoTest, AddedObjectsGoOnUndoAndComeBackOnRedo) {
  T3DObjectList* owner = NewList("owner");
  T3DObjectList* added = NewList("added", owner);
  const int32_t id = added->UID();
  undo.Added(added);
  undo.UndoStep();
  EXPECT_EQ(ds.FindObject(id), nullptr);
  undo.RedoStep();
  ASSERT_NE(ds.FindObject(id), nullptr);
  EXPECT_EQ(ds.FindObject(id)->Owner(), owner);
}

TEST_F(UndoTest, RecursiveChangesRestoreTheChildListPlainOnesOnlyTheOwnKeys) {
  for (bool recursive : {true, false}) {
    T3DObjectList* asm_ = NewList("asm");
    T3DObjectList* c1 = NewList("c1", asm_);
    NewList("c2", asm_);
    const int32_t c1ID = c1->UID();
    if (recursive)
      undo.RecursiveChanging(asm_);
    else
      undo.Changing(asm_);
    asm_->SetName("changed");
    asm_->SetColor(0x123456);
    asm_->SetCount(0); // both children freed
    NewList("c3", asm_);
    undo.UndoStep();
    EXPECT_EQ(asm_->Name(), "asm") << recursive;
    EXPECT_EQ(asm_->Color(), clNone) << recursive;
    if (recursive) {
      ASSERT_EQ(asm_->Count(), 2);
      EXPECT_EQ(asm_->Objects(0)->Name(), "c1");
      EXPECT_EQ(asm_->Objects(0)->UID(), c1ID);
      EXPECT_EQ(asm_->Objects(1)->Name(), "c2");
      EXPECT_TRUE(undo.GetUndoOp(undo.OpCount() - 1)->StructureChanged());
    } else {
      ASSERT_EQ(asm_->Count(), 1);
      EXPECT_EQ(asm_->Objects(0)->Name(), "c3");
      EXPECT_FALSE(undo.GetUndoOp(undo.OpCount() - 1)->StructureChanged());
    }
    undo.RedoStep();
    EXPECT_EQ(asm_->Name(), "changed") << recursive;
    EXPECT_EQ(asm_->Count(), 1) << recursive;
    undo.Clear();
  }
}

TEST_F(UndoTest, UndoThenRedoOfATransformIsBitIdentical) {
  T3DObjectList* a = NewList("a");
  a->Translate(1.0 / 3, 2.0 / 7, -5.1);
  a->Rotate(TVector3d{1, 2, 3}, 0.7);
  undo.Transforming(a);
  a->Translate(0.1, 0.2, 0.3);
  a->Rotate(TVector3d{-3, 1, 0.5}, 1.3);
  const TVector3d pos = a->Position();
  const TQuaternion rot = a->Rotation();
  undo.UndoStep();
  EXPECT_NE(std::memcmp(&pos, &a->Position(), sizeof pos), 0);
  undo.RedoStep();
  EXPECT_EQ(std::memcmp(&pos, &a->Position(), sizeof pos), 0);
  EXPECT_EQ(std::memcmp(&rot, &a->Rotation(), sizeof rot), 0);
}

TEST_F(UndoTest, OwnerChangesMoveTheObjectBack) {
  T3DObjectList* from = NewList("from");
  T3DObjectList* to = NewList("to");
  NewList("x", from);
  T3DObjectList* moved = NewList("moved", from);
  NewList("y", from);
  undo.OwnerChanging(moved);
  moved->SetOwner(to);
  undo.UndoStep();
  EXPECT_EQ(moved->Owner(), from);
  EXPECT_EQ(from->IndexOf(moved), 1);
  undo.RedoStep();
  EXPECT_EQ(moved->Owner(), to);
  EXPECT_TRUE(undo.Last()->StructureChanged());
}

TEST_F(UndoTest, OperationsOnObjectsThatAreGoneDoNothing) {
  T3DObjectList* a = NewList("a");
  undo.Transforming(a);
  undo.Renaming(a);
  undo.Changing(a);
  undo.BuildObject(a, obmAlways);
  delete a;
  EXPECT_NO_THROW(undo.Undo(4));
  EXPECT_NO_THROW(undo.Redo(4));
  EXPECT_EQ(undo.UCount(), 4);
}

TEST_F(UndoTest, PropertyChangesSwapTheObjectsThatStillExist) {
  T3DObjectList* objs[3] = {NewList("a"), NewList("b"), NewList("c")};
  auto prop = StoreProperty.Create();
  for (int i = 0; i < 3; ++i) {
    StoreProperty.SetValue(objs[i], int32_t{i + 1});
    prop->Add(objs[i]);
  }
  prop->SetOnChanging([&](TCustomObjectProperty* p) { undo.PropertyChanging(p); });
  prop->SetValue(int32_t{9});
  ASSERT_EQ(undo.OpCount(), 1);
  auto* change = static_cast<TPropertyChange*>(undo.Last());
  EXPECT_EQ(change->Name(), "Редактирование свойства Хранимое");
  EXPECT_EQ(change->ObjCount(), 3);
  EXPECT_TRUE(change->IsObjChanged(objs[1]->UID()));
  EXPECT_TRUE(change->IsValidObjects());
  const int32_t goneID = objs[1]->UID();
  prop.reset();
  delete objs[1];
  StoreProperty.Values.erase(goneID);
  EXPECT_FALSE(change->IsValidObjects());
  undo.UndoStep();
  EXPECT_EQ(StoreProperty.GetValue(objs[0]), TPropValue(int32_t{1}));
  EXPECT_EQ(StoreProperty.GetValue(objs[2]), TPropValue(int32_t{3}));
  EXPECT_EQ(StoreProperty.Values.count(goneID), 0u);
  undo.RedoStep();
  EXPECT_EQ(StoreProperty.GetValue(objs[0]), TPropValue(int32_t{9}));
  EXPECT_EQ(StoreProperty.GetValue(objs[2]), TPropValue(int32_t{9}));
}

// ---------------------------------------------------------------------------
// The saved history

TEST_F(UndoTest, SavedLayout) {
  T3DObjectList* a = NewList("a");
  undo.SetStartName("Новая модель");
  undo.Transforming(a, "Поворот");
  a->RotateZ(M_PI / 2);
  auto doc = SaveDoc(undo);
  TXBSNode* node = doc->FindNode("Undo");
  EXPECT_EQ(ChildNames(node),
            (std::vector<std::string>{"ActiveIndex", "FirstOperationNumber", "StartName", "Operations"}));
  EXPECT_EQ(node->ReadInteger("ActiveIndex", -1), 1);
  EXPECT_EQ(node->ReadInteger("FirstOperationNumber", -1), 0);
  EXPECT_EQ(node->ReadString("StartName"), "Новая модель");
  TXBSNode* ops = node->FindNode("Operations");
  ASSERT_EQ(ops->Count(), 1);
  EXPECT_EQ(ops->Nodes(0)->Name(), "");

  // The stored rotation of the transform is the one before the turn: swap
  // the object's and the record's by undoing, then save.
  undo.UndoStep();
  undo.RedoStep();
  undo.UndoStep(); // the record now holds the quarter turn
  doc = SaveDoc(undo);
  TXBSNode* op = doc->FindNode("Undo")->FindNode("Operations")->Nodes(0);
  EXPECT_EQ(op->ReadInteger("T"), 1);
  EXPECT_EQ(op->ReadString("Name"), "Поворот");
  EXPECT_EQ(op->ReadInteger("Obj"), a->UID());
  EXPECT_EQ(op->FindNode("Rx")->AsFloat(), 0.0);
  EXPECT_EQ(op->FindNode("Ry")->AsFloat(), 0.0);
  EXPECT_DOUBLE_EQ(op->FindNode("Rz")->AsFloat(), 1.0);
  EXPECT_DOUBLE_EQ(op->FindNode("Ang")->AsFloat(), 90.0);
  EXPECT_EQ(op->FindNode("Made"), nullptr); // undone: false is not written

  // An identity rotation writes no axis and angle and loads as identity.
  undo.RedoStep(); // the record holds the identity again
  doc = SaveDoc(undo);
  op = doc->FindNode("Undo")->FindNode("Operations")->Nodes(0);
  EXPECT_EQ(op->FindNode("Rx"), nullptr);
  EXPECT_EQ(op->FindNode("Ang"), nullptr);
  TUndo3D loaded(&ds);
  loaded.LoadFrom(doc->FindNode("Undo"));
  loaded.UndoStep();
  EXPECT_NEAR(a->Rotation().RealPart, 1.0, 1e-12);
}

TEST_F(UndoTest, AGroupOfRenamesSurvivesSavingAndLoading) {
  T3DObjectList* a = NewList("a");
  T3DObjectList* b = NewList("b");
  undo.BeginOper("Сборка");
  Rename(a, "a1");
  Rename(b, "b1");
  undo.EndOper();
  auto saved = SaveDoc(undo);
  TXBSNode* ops = saved->FindNode("Undo")->FindNode("Operations");
  ASSERT_EQ(ops->Count(), 1);
  TXBSNode* group = ops->Nodes(0);
  EXPECT_EQ(group->ReadInteger("T"), 8);
  EXPECT_EQ(group->ReadString("Name"), "Сборка");
  TXBSNode* opers = group->FindNode("Opers");
  ASSERT_NE(opers, nullptr);
  ASSERT_EQ(opers->Count(), 2);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(opers->Nodes(i)->ReadInteger("T"), 2);
  // The rename's title before "Obj", the stored object name after it.
  EXPECT_EQ(ChildNames(opers->Nodes(0)), (std::vector<std::string>{"T", "Made", "Name", "Obj", "Name"}));

  auto doc = ThroughBytes(*saved);
  TUndo3D loaded(&ds);
  loaded.LoadFrom(doc->FindNode("Undo"));
  ASSERT_EQ(loaded.OpCount(), 1);
  EXPECT_EQ(loaded.Last()->Name(), "Сборка");
  EXPECT_EQ(static_cast<TMultipleOperation*>(loaded.Last())->GetOpers(0)->Name(), "a1");
  loaded.UndoStep();
  EXPECT_EQ(a->Name(), "a");
  EXPECT_EQ(b->Name(), "b");
  loaded.RedoStep();
  EXPECT_EQ(a->Name(), "a1");
}

TEST_F(UndoTest, SavingAndLoadingRestoresTitlesFlagsIndexAndNumbering) {
  T3DObjectList* owner = NewList("owner");
  T3DObjectList* victim = NewList("victim", owner);
  const int32_t id = victim->UID();
  undo.SetMaxUndo(3);
  Rename(owner, "o1");
  Rename(owner, "o2");
  undo.Delete(victim, "Удаление");
  Rename(owner, "o3");
  undo.UndoStep();
  undo.Last()->SetNote("заметка");
  auto doc = ThroughBytes(*SaveDoc(undo));
  TUndo3D loaded(&ds);
  loaded.LoadFrom(doc->FindNode("Undo"));
  ASSERT_EQ(loaded.OpCount(), 3);
  EXPECT_EQ(loaded.ActiveIndex(), 2);
  EXPECT_EQ(loaded.FirstOperationNumber(), 1);
  EXPECT_EQ(loaded.Last()->Name(), "Удаление");
  EXPECT_EQ(loaded.Last()->Note(), "заметка");
  EXPECT_TRUE(loaded.GetUndoOp(1)->Made());
  EXPECT_FALSE(loaded.GetUndoOp(2)->Made());
  loaded.UndoStep(); // the deletion, from the loaded snapshot
  ASSERT_NE(ds.FindObject(id), nullptr);
  EXPECT_EQ(ds.FindObject(id)->Owner(), owner);
  loaded.UndoStep();
  EXPECT_EQ(owner->Name(), "o1");
}

TEST_F(UndoTest, FurnitureEntriesReachTheDocument) {
  undo.FurnNode()->NodeNew("Шуруп")->SetAsString("4x16");
  undo.FurnNode()->NodeNew("Петля")->SetAsString("110");
  TXBSDoc doc("Document");
  doc.NodeNew("FurnList")->NodeNew("Петля")->SetAsString("own");
  undo.SaveTo(doc.NodeNew("Undo"));
  TXBSNode* furn = doc.FindNode("FurnList");
  ASSERT_EQ(furn->Count(), 2);
  EXPECT_EQ(furn->ReadString("Петля"), "own"); // kept, not doubled
  EXPECT_EQ(furn->ReadString("Шуруп"), "4x16");

  TUndo3D loaded(&ds);
  loaded.LoadFrom(doc.FindNode("Undo"));
  EXPECT_EQ(loaded.FurnNode()->Count(), 2);
  EXPECT_EQ(loaded.FurnNode()->ReadString("Шуруп"), "4x16");
}

TEST_F(UndoTest, OperationsOutsideTheTableFailToSaveAndLoad) {
  undo.Add(std::make_unique<TStrayOperation>(&undo), "stray");
  TXBSDoc doc("Document");
  try {
    undo.SaveTo(doc.NodeNew("Undo"));
    FAIL();
  } catch (const EUndoError& e) {
    EXPECT_STREQ(e.what(), "Can not find undo operation");
  }
  for (int t : {0, 11, -1}) {
    TXBSDoc bad("Document");
    TXBSNode* node = bad.NodeNew("Undo");
    node->NodeNew("ActiveIndex")->SetAsInteger(1);
    node->NodeNew("Operations")->NodeNew()->NodeNew("T")->SetAsInteger(t);
    TUndo3D loaded(&ds);
    EXPECT_THROW(loaded.LoadFrom(node), EUndoError) << t;
    EXPECT_EQ(loaded.OpCount(), 0);
    EXPECT_EQ(loaded.OpNode()->Count(), 0);
  }
}

TEST_F(UndoTest, AStoredAdditionOfTheModelNeverFreesIt) {
  // A damaged history that says the model itself was added: undoing it
  // must not free the designer's model.
  TXBSDoc doc("Document");
  TXBSNode* node = doc.NodeNew("Undo");
  node->NodeNew("ActiveIndex")->SetAsInteger(1);
  TXBSNode* op = node->NodeNew("Operations")->NodeNew();
  op->NodeNew("T")->SetAsInteger(5);
  op->NodeNew("Made")->SetAsBool(true);
  op->NodeNew("Obj")->SetAsInteger(ds.Model()->UID());
  ASSERT_GT(ds.Model()->UID(), 0);
  NewList("a");
  TUndo3D loaded(&ds);
  loaded.LoadFrom(node);
  loaded.UndoStep();
  EXPECT_EQ(ds.FindObject(ds.Model()->UID()), ds.Model());
  EXPECT_EQ(ds.Model()->Count(), 1);
}

TEST_F(UndoTest, LoadingClampsTheActiveIndex) {
  TXBSDoc doc("Document");
  TXBSNode* node = doc.NodeNew("Undo");
  node->NodeNew("ActiveIndex")->SetAsInteger(7);
  TXBSNode* op = node->NodeNew("Operations")->NodeNew();
  op->NodeNew("T")->SetAsInteger(2);
  TUndo3D loaded(&ds);
  loaded.LoadFrom(node);
  EXPECT_EQ(loaded.ActiveIndex(), 1);
  EXPECT_NO_THROW(loaded.Undo(3));
}

// ---------------------------------------------------------------------------
// Stored property values

class PropertyChangeStoreTest : public UndoTest {
protected:
  // A stored property change of one object with the value node.
  std::unique_ptr<TXBSDoc> Stored(const std::string& prop, int32_t valType,
                                  const std::function<void(TXBSNode*)>& writeVal) {
    auto doc = std::make_unique<TXBSDoc>("Document");
    TXBSNode* node = doc->NodeNew("Undo");
    node->NodeNew("ActiveIndex")->SetAsInteger(1);
    TXBSNode* op = node->NodeNew("Operations")->NodeNew();
    op->NodeNew("T")->SetAsInteger(9);
    op->NodeNew("Made")->SetAsBool(true);
    op->NodeNew("Prop")->SetAsString(prop);
    op->NodeNew("ValType")->SetAsInteger(valType);
    TXBSNode* obj = op->NodeNew("Props")->NodeNew("Obj");
    obj->NodeNew("ID")->SetAsInteger(target->UID());
    writeVal(obj);
    return doc;
  }
  void SetUp() override {
    UndoTest::SetUp();
    target = NewList("target");
  }
  T3DObjectList* target = nullptr;
};

TEST_F(PropertyChangeStoreTest, ValueKindsByTypeCode) {
  struct Case {
    int32_t code;
    TXBSValueCode stored;
    TVariant val;
    TPropValue loaded;
  } cases[] = {
      {2, xvInteger, int32_t{-7}, int32_t{-7}},
      {3, xvInteger, int32_t{100000}, int32_t{100000}},
      {16, xvInteger, int32_t{-5}, int8_t{-5}},
      {17, xvInteger, int32_t{200}, uint8_t{200}},
      {18, xvInteger, int32_t{60000}, uint16_t{60000}},
      {19, xvInteger, int32_t{12}, int32_t{12}},
      {4, xvDouble, 1.5, 1.5},
      {5, xvDouble, 7.2508, 7.2508},
      {6, xvDouble, 12.25, 12.25},
      {8, xvString, std::string("Дуб"), std::string("Дуб")},
      {256, xvString, std::string("ab"), std::string("ab")},
      {258, xvString, std::string("Ясень"), std::string("Ясень")},
      {11, xvTrue, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    auto doc = Stored("TUndoTestStoreProperty", c.code, [&](TXBSNode* obj) { obj->NodeNew("Val")->SetValue(c.val); });
    TUndo3D loaded(&ds);
    loaded.LoadFrom(doc->FindNode("Undo"));
    auto* change = static_cast<TPropertyChange*>(loaded.Last());
    ASSERT_EQ(change->PropClass(), &StoreProperty);
    ASSERT_EQ(change->ObjCount(), 1);
    EXPECT_EQ(change->Value(0), c.loaded);
    EXPECT_EQ(change->Value(0).index(), c.loaded.index());
    // Saved again, the value is stored as its family: integer, float,
    // string or Boolean.
    auto again = SaveDoc(loaded);
    TXBSNode* val =
        again->FindNode("Undo")->FindNode("Operations")->Nodes(0)->FindNode("Props")->Nodes(0)->FindNode("Val");
    ASSERT_NE(val, nullptr);
    const TVariant& v = val->Value();
    switch (c.stored) {
    case xvInteger: EXPECT_TRUE(std::holds_alternative<int32_t>(v)); break;
    case xvDouble: EXPECT_TRUE(std::holds_alternative<double>(v)); break;
    case xvString: EXPECT_TRUE(std::holds_alternative<std::string>(v)); break;
    default: EXPECT_TRUE(std::holds_alternative<bool>(v)); break;
    }
    loaded.UndoStep(); // the stored value goes into the object
    EXPECT_EQ(StoreProperty.GetValue(target), c.loaded);
  }
}

TEST_F(PropertyChangeStoreTest, RecordedKindsAreSavedWithTheirCodes) {
  struct Case {
    TPropValue value;
    int32_t code;
  } cases[] = {{uint8_t{1}, 17}, {int8_t{-1}, 16},        {uint16_t{9}, 18}, {int32_t{-3}, 3},
               {2.5, 5},         {std::string("x"), 258}, {true, 11}};
  for (const Case& c : cases) {
    undo.Clear();
    StoreProperty.SetValue(target, c.value);
    undo.ChangeProperty(&StoreProperty, target, PropNull);
    auto doc = SaveDoc(undo);
    TXBSNode* op = doc->FindNode("Undo")->FindNode("Operations")->Nodes(0);
    EXPECT_EQ(op->ReadString("Prop"), "TUndoTestStoreProperty");
    EXPECT_EQ(op->ReadInteger("ValType"), c.code);
    TUndo3D loaded(&ds);
    loaded.LoadFrom(doc->FindNode("Undo"));
    EXPECT_EQ(static_cast<TPropertyChange*>(loaded.Last())->Value(0), c.value) << c.code;
  }
}

TEST_F(PropertyChangeStoreTest, UnsupportedTypeCodes) {
  for (auto [code, message] : {std::pair{7, "Unsupported variant type 7"}, std::pair{20, "Unsupported variant type 14"},
                               std::pair{26, "Unsupported variant type 1A"}}) {
    auto doc = Stored("TUndoTestStoreProperty", code, [](TXBSNode* obj) { obj->NodeNew("Val")->SetAsFloat(1); });
    TUndo3D loaded(&ds);
    try {
      loaded.LoadFrom(doc->FindNode("Undo"));
      ADD_FAILURE() << code;
    } catch (const EUndoError& e) {
      EXPECT_STREQ(e.what(), message);
    }
    EXPECT_EQ(loaded.OpCount(), 0);
  }
  // A recorded value that cannot be stored fails the save.
  StoreProperty.SetValue(target, PropNull);
  undo.ChangeProperty(&StoreProperty, target, int32_t{1});
  TXBSDoc doc("Document");
  EXPECT_THROW(undo.SaveTo(doc.NodeNew("Undo")), EUndoError);
}

TEST_F(PropertyChangeStoreTest, AnUnregisteredPropertyLoadsAsAnOperationThatDoesNothing) {
  StoreProperty.SetValue(target, int32_t{5});
  auto doc = Stored("TNoSuchProperty", 3, [](TXBSNode* obj) { obj->NodeNew("Val")->SetAsInteger(1); });
  TUndo3D loaded(&ds);
  loaded.LoadFrom(doc->FindNode("Undo"));
  ASSERT_EQ(loaded.OpCount(), 1);
  auto* change = static_cast<TPropertyChange*>(loaded.Last());
  EXPECT_EQ(change->PropClass(), nullptr);
  EXPECT_EQ(change->ObjCount(), 0);
  loaded.UndoStep();
  loaded.RedoStep();
  EXPECT_EQ(StoreProperty.GetValue(target), TPropValue(int32_t{5}));
  // Saved again it keeps only the base values.
  auto again = SaveDoc(loaded);
  TXBSNode* op = again->FindNode("Undo")->FindNode("Operations")->Nodes(0);
  EXPECT_EQ(op->FindNode("Prop"), nullptr);
  EXPECT_EQ(op->FindNode("Props"), nullptr);
}

TEST_F(PropertyChangeStoreTest, ThePropertyClassIsFoundInAnyLetterCase) {
  auto doc = Stored("tundoteststoreproperty", 3, [](TXBSNode* obj) { obj->NodeNew("Val")->SetAsInteger(4); });
  TUndo3D loaded(&ds);
  loaded.LoadFrom(doc->FindNode("Undo"));
  EXPECT_EQ(static_cast<TPropertyChange*>(loaded.Last())->PropClass(), &StoreProperty);
}

} // namespace
} // namespace orv
