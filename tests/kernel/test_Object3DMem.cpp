/*
 * Checks snapshots of objects: Memorize stores an object and its children as data, Restore puts
 * that state back into the designer under the old identifiers, and CreateNew builds copies that
 * belong to no designer. The class must be registered first, as the fixture does for the kernel
 * classes, or Memorize throws.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PersistTestSupport.h"
#include "kernel/Object3DMem.h"

namespace orv::test {
namespace {

class Object3DMemTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterKernelClassesForTests(); }

  TDesigner3D ds;
  // Initialised from ds, so ds has to be declared first.
  TModel3D* model = ds.Model();
};

TEST_F(Object3DMemTest, RestorePutsTheObjectBackInPlace) {
  T3DObjectList* obj = Make<T3DObjectList>(model, "obj");
  obj->Translate(1, 2, 3);
  const int32_t uid = obj->UID();
  IObject3DMemPtr mem = Memorize(obj);
  EXPECT_EQ(mem->GetObj(), obj);
  EXPECT_EQ(mem->GetData()->ReadInteger("Type"), 1000);

  obj->Translate(10, 0, 0);
  obj->SetName("renamed");
  mem->Restore();
  EXPECT_EQ(obj->UID(), uid);
  EXPECT_EQ(obj->Name(), "obj");
  EXPECT_NEAR(obj->PositionX(), 1, 1e-12);
  EXPECT_EQ(model->Count(), 1);
}

TEST_F(Object3DMemTest, RestoreOfAListBringsBackADeletedChildForItsClones) {
  T3DObjectList* list = Make<T3DObjectList>(model, "list");
  T3DObjectList* child = Make<T3DObjectList>(list, "child");
  // The sibling shows that the restored child returns to index 0 and is not appended at the end.
  Make<T3DObjectList>(list, "sibling");
  const int32_t childID = child->UID();
  T3DObjectClone* clone = MakeClone(model, "clone", child);
  IObject3DMemPtr mem = Memorize(list);

  delete child;
  EXPECT_EQ(clone->Original(), nullptr);
  mem->Restore();
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Objects(0)->Name(), "child");
  EXPECT_EQ(list->Objects(0)->UID(), childID);
  // The clone lies outside the restored list and lost its original above; it can find the
  // recreated child because that has the old identifier again.
  EXPECT_EQ(clone->Original(), list->Objects(0));
}

TEST_F(Object3DMemTest, CreateNewGivesSeparateObjectsWithoutDesigner) {
  T3DObjectList* list = Make<T3DObjectList>(model, "list");
  T3DObjectList* child = Make<T3DObjectList>(list, "child");
  IObject3DMemPtr mem = Memorize(list);

  // Nothing else owns the copies, so the caller has to delete them.
  std::unique_ptr<TObject3D> first(mem->CreateNew());
  std::unique_ptr<TObject3D> second(mem->CreateNew());
  ASSERT_NE(first.get(), second.get());
  for (TObject3D* copy : {first.get(), second.get()}) {
    EXPECT_EQ(copy->ClassType(), &T3DObjectList::ClassInfo); // not the model that shares its tags
    EXPECT_EQ(copy->DS(), nullptr);
    EXPECT_EQ(copy->Owner(), nullptr);
    // Copies can share identifiers with the originals because, having no designer, they do not
    // take over the entries in its generator.
    EXPECT_EQ(copy->UID(), list->UID());
    auto* copyList = static_cast<T3DObjectList*>(copy);
    ASSERT_EQ(copyList->Count(), 1);
    EXPECT_EQ(copyList->Objects(0)->UID(), child->UID());
    EXPECT_EQ(copyList->Objects(0)->DS(), nullptr);
  }
  EXPECT_EQ(ds.GetObjectByID(child->UID()), child); // the designer's objects are untouched
}

TEST_F(Object3DMemTest, UnregisteredClassCannotBeMemorized) {
  EXPECT_THROW(Memorize(Make<TUnregisteredList>(model, "x")), E3DError);
}

} // namespace
} // namespace orv::test
