/*
 * Exercises how identifiers are issued, planted, released and looked up, through a bare generator,
 * a designer that owns one, identifier lists and single references. Lists and references keep the
 * number and ask the generator for the object, so a deleted object resolves to null while the
 * stored entry remains. A new designer has already used 1 and 2, which is why the first free
 * identifier in its tests is 3.
 */
#include <gtest/gtest.h>

#include <memory>

#include "KernelTestObjects.h"
#include "kernel/Kernel3D.h"

using namespace orv;
using orv::test::TTestBox;

TEST(UIDGenerator, IssuesIdentifiersFromOneUpwards) {
  TUIDGenerator gen;
  auto a = TObject3D::Create(nullptr);
  auto b = TObject3D::Create(nullptr);
  EXPECT_EQ(a->UID(), 0);
  gen.NewUID(a.get());
  gen.NewUID(b.get());
  EXPECT_EQ(a->UID(), 1);
  EXPECT_EQ(b->UID(), 2);
  EXPECT_EQ(gen.GetObjectByID(2), b.get());
  // These objects have no designer, so the test that issued the identifiers also releases them,
  // while both the objects and the generator still exist.
  gen.DeleteUID(a.get());
  gen.DeleteUID(b.get());
}

TEST(UIDGenerator, DesignerRegistersItsModelFirstThenEveryObjectInTurn) {
  // The model and its temporary area are objects of the designer too, so a
  // caller's first object follows them.
  TDesigner3D ds;
  EXPECT_EQ(ds.Model()->UID(), 1);
  EXPECT_EQ(ds.Model()->Temp()->UID(), 2);
  TObject3D* a = TObject3D::CreateOwned(ds.Model());
  TObject3D* b = TObject3D::CreateOwned(ds.Model());
  EXPECT_EQ(a->UID(), 3);
  EXPECT_EQ(b->UID(), 4);
  EXPECT_EQ(ds.GetObjectByID(1), ds.Model());
}

TEST(UIDGenerator, RequestedIdentifierMovesTheCounterAndCollisionsGetFreshOnes) {
  TDesigner3D ds;
  TObject3D* seven = TObject3D::CreateOwnedID(ds.Model(), 7);
  EXPECT_EQ(seven->UID(), 7);
  // Planting 7 moved the counter to 8. This object takes 8 and leaves 9, which is what the second
  // 5 receives below; the first 5 lies under the counter and does not pull it back.
  EXPECT_EQ(TObject3D::CreateOwned(ds.Model())->UID(), 8);

  // A document read with identifiers restored into a designer that already
  // holds 5: the second object stored as 5 gets the next fresh identifier.
  TObject3D* five = TObject3D::CreateOwnedID(ds.Model(), 5);
  TObject3D* again = TObject3D::CreateOwnedID(ds.Model(), 5);
  EXPECT_EQ(five->UID(), 5);
  EXPECT_EQ(again->UID(), 9);
  EXPECT_EQ(ds.GetObjectByID(5), five);

  // A released identifier can be planted again (undo restores objects so).
  delete five;
  EXPECT_EQ(ds.GetObjectByID(5), nullptr);
  EXPECT_EQ(TObject3D::CreateOwnedID(ds.Model(), 5)->UID(), 5);
}

TEST(UIDGenerator, TemporaryAndDesignerlessObjectsAreNotRegistered) {
  TDesigner3D ds;
  auto temp = TObject3D::CreateTemp(&ds);
  auto loose = TObject3D::Create(nullptr);
  EXPECT_EQ(temp->UID(), -1);
  EXPECT_EQ(temp->DS(), &ds);
  EXPECT_EQ(temp->Model(), ds.Model());
  EXPECT_EQ(loose->UID(), 0);
  EXPECT_EQ(ds.UIDGen()->Count(), 2); // the model and its temporary area
}

TEST(UIDGenerator, CompactionNeverIssuesTheIdentifiersOfFreedObjectsAgain) {
  TDesigner3D ds;
  TObject3D* keep = TObject3D::CreateOwned(ds.Model());
  std::vector<TObject3D*> gone;
  // The kept object has 3, so these get 4 to 153 and the counter stands at 154.
  for (int i = 0; i < 150; ++i)
    gone.push_back(TObject3D::CreateOwned(ds.Model()));
  TObject3DID ref = TObject3DID::Create(gone.back());
  TUIDList refs(ds.UIDGen());
  refs.Add(gone.back());
  const int32_t next = ds.UIDGen()->CurrentValue();
  for (TObject3D* obj : gone)
    delete obj;

  // 150 releases: one compaction has removed the first 100 entries.
  EXPECT_EQ(ds.UIDGen()->DeletedCount(), 50);
  EXPECT_EQ(ds.UIDGen()->CurrentValue(), next);
  // The list and the reference still hold 153. If compaction lowered the counter, a new object
  // could take that number and both would resolve to an object they were never given.
  TObject3D* fresh = TObject3D::CreateOwned(ds.Model());
  EXPECT_EQ(fresh->UID(), next);
  EXPECT_EQ(ref.Obj(), nullptr);
  EXPECT_EQ(refs.Obj(0), nullptr);
  EXPECT_EQ(ds.GetObjectByID(keep->UID()), keep);
}

TEST(UIDGenerator, CounterOperations) {
  TUIDGenerator gen;
  gen.IncCounter(10);
  EXPECT_EQ(gen.CurrentValue(), 11);
  try {
    gen.IncCounter(-1);
    FAIL();
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Can not decrement counter");
  }
  EXPECT_EQ(gen.CurrentValue(), 11);
  gen.ResetCounter();
  EXPECT_EQ(gen.CurrentValue(), 1);

  TDesigner3D ds;
  // Planting 40 puts the counter at 41 and the increment makes it 46. The reset goes back to one
  // past the highest registered identifier, not to 1 as in the empty generator above.
  TObject3D::CreateOwnedID(ds.Model(), 40);
  ds.UIDGen()->IncCounter(5);
  EXPECT_EQ(ds.UIDGen()->CurrentValue(), 46);
  ds.UIDGen()->ResetCounter();
  EXPECT_EQ(ds.UIDGen()->CurrentValue(), 41);
}

TEST(UIDGenerator, TheLargestIdentifierIsNeverPlanted) {
  TDesigner3D ds;
  // A counter one past this value would not fit in int32_t, so the request is answered with the
  // next ordinary identifier.
  TObject3D* obj = TObject3D::CreateOwnedID(ds.Model(), INT32_MAX);
  EXPECT_EQ(obj->UID(), 3);
  EXPECT_EQ(ds.UIDGen()->CurrentValue(), 4);
}

TEST(UIDGenerator, FindObjectByClassTakesTheHighestIdentifier) {
  TDesigner3D ds;
  TObject3D::CreateOwned(ds.Model());
  TTestBox* b1 = TTestBox::CreateOwned(ds.Model());
  TTestBox* b2 = TTestBox::CreateOwned(ds.Model());
  EXPECT_EQ(ds.FindObject(&TTestBox::ClassInfo), b2);
  delete b2;
  EXPECT_EQ(ds.FindObject(&TTestBox::ClassInfo), b1);
  EXPECT_EQ(ds.FindObject(&TModel3D::ClassInfo), ds.Model());
}

TEST(UIDList, ResolvesLiveObjectsOnly) {
  TDesigner3D ds;
  TObject3D* a = TObject3D::CreateOwned(ds.Model());
  TObject3D* b = TObject3D::CreateOwned(ds.Model());
  // A list made without a generator adopts that of an added object.
  TUIDList list;
  list.Add(a);
  list.Add(b);
  EXPECT_EQ(list.Generator(), ds.UIDGen());
  delete a;
  // Deleting an object leaves its entry in place: Count still includes it, iteration skips it, and
  // Pack drops it.
  EXPECT_EQ(list.Count(), 2);
  std::vector<TObject3D*> seen;
  for (TObject3D* obj : list.GetEnumerator())
    seen.push_back(obj);
  EXPECT_EQ(seen, std::vector<TObject3D*>{b});
  list.Pack();
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Obj(0), b);
}

TEST(UIDList, RemoveTakesTheFirstEntryAndMissingGeneratorRaises) {
  TUIDList list;
  // Plain numbers bring no generator along, so counting and reading entries work, but Obj and
  // Pack, which need to look objects up, raise.
  list.Add(5);
  list.Add(6);
  list.Add(5);
  list.Remove(5);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.ID(0), 6);
  EXPECT_EQ(list.ID(1), 5);
  EXPECT_THROW(list.ID(2), EListError);
  try {
    list.Obj(0);
    FAIL();
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "UIDGenerator is not defined");
  }
  EXPECT_THROW(list.Pack(), E3DError);
}

TEST(UIDList, XmlAndXbsForms) {
  TUIDList list;
  list.Add(3);
  list.Add(0);
  list.Add(12);

  TNativeXml xml("root");
  list.SaveToXml(xml.Root());
  ASSERT_EQ(xml.Root().NodeCount(), 3);
  EXPECT_EQ(xml.Root().Nodes(0).Name(), "Obj");
  TUIDList fromXml;
  // The 99 shows that loading replaces the contents instead of appending.
  fromXml.Add(99);
  fromXml.LoadFromXml(xml.Root());
  ASSERT_EQ(fromXml.Count(), 3);
  EXPECT_EQ(fromXml.ID(2), 12);
  fromXml.LoadFromXml(TXmlNode());
  EXPECT_EQ(fromXml.Count(), 0);

  // The XBS integer writer skips 0.
  TXBSDoc doc;
  list.SaveToXBS(&doc);
  ASSERT_EQ(doc.Count(), 2);
  TUIDList fromXbs;
  fromXbs.LoadFromXBS(&doc);
  ASSERT_EQ(fromXbs.Count(), 2);
  EXPECT_EQ(fromXbs.ID(0), 3);
  EXPECT_EQ(fromXbs.ID(1), 12);
}

TEST(Object3DID, FollowsItsObjectAndGenerator) {
  TDesigner3D ds1, ds2;
  TObject3D* a = TObject3D::CreateOwned(ds1.Model());
  TObject3D* b = TObject3D::CreateOwned(ds2.Model());

  TObject3DID id = TObject3DID::CreateGen(ds1.UIDGen());
  EXPECT_EQ(id.Obj(), nullptr);
  id.SetObj(a);
  EXPECT_EQ(id.Obj(), a);
  id.SetObj(b);
  EXPECT_EQ(id.Gen(), ds2.UIDGen());
  EXPECT_EQ(id.Obj(), b);
  // Null clears the identifier but keeps the generator last taken over from b.
  id.SetObj(nullptr);
  EXPECT_EQ(id.UID(), 0);
  EXPECT_EQ(id.Gen(), ds2.UIDGen());

  TObject3DID ref = TObject3DID::Create(a);
  delete a;
  EXPECT_EQ(ref.Obj(), nullptr);
}
