/*
 * Checks the binary model document TXBS3D, where saving turns live objects into a node tree and
 * loading builds objects from such a tree. The usual path is to make objects in one designer, save
 * them, hand the tree to a reader through Assign or a stream, load it, and look the results up by
 * name, because identifiers may change on the way. Bad input comes from patching nodes of a saved
 * tree, from building nodes by hand, or from cutting and flipping saved bytes. The two loaders
 * differ on failure: LoadModel leaves the target model empty, while LoadList keeps the objects
 * read before the error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PersistSampleModel.h"
#include "PersistTestSupport.h"
#include "kernel/XBS3D.h"
#include "platform/Classes.h"

namespace orv::test {
namespace {

// Registration has to come before the first save or load, because a class without it can't be
// written and a stored type without it can't be turned back into an object.
class XBS3DTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterKernelClassesForTests(); }

  TDesigner3D ds;
  // Taken from ds, so ds must stay declared above it: members are initialised in declaration
  // order.
  TModel3D* model = ds.Model();
};

// A document whose model holds list "L" with children "A", an object of
// the unknown stream identifier 4711 (with a child of its own) and "B".
std::unique_ptr<TXBS3D> DocumentWithUnknownObject() {
  // This designer is destroyed on return while the document lives on, so the tree has to carry
  // everything the reader needs.
  TDesigner3D src;
  T3DObjectList* l = Make<T3DObjectList>(src.Model(), "L");
  Make<T3DObjectList>(l, "A");
  // The inner call returns "X", which then serves as the owner of "X.child".
  Make<T3DObjectList>(Make<T3DObjectList>(l, "X"), "X.child");
  Make<T3DObjectList>(l, "B");
  auto doc = std::make_unique<TXBS3D>(nullptr);
  doc->SaveModel(src.Model());
  // Children are stored in the order they were added: "A" is node 0, "X" node 1 and "B" node 2.
  TXBSNode* unknown = doc->ModelNode()->Nodes(0)->FindNode("Objs")->Nodes(1);
  // Just the type number changes. Name and "Objs" stay in place, so a reader still finds a subtree
  // here that it has to deal with.
  unknown->OverwriteInteger("Type", 4711);
  return doc;
}

TEST_F(XBS3DTest, CloneTempAndDebugWriteGoThroughAModelDocument) {
  BuildSampleModel(ds);
  TObject3D* g = FindByName(model, "G");
  // The copy has no owner to free it, hence the unique_ptr.
  std::unique_ptr<TObject3D> copy(g->CloneTemp());
  // The top object of a temporary copy stays outside the designer's numbering with -1, while its
  // children get positive identifiers that differ from those of the source objects.
  EXPECT_EQ(copy->UID(), -1);
  EXPECT_EQ(copy->Owner(), nullptr);
  ASSERT_TRUE(copy->List());
  auto* list = static_cast<T3DObjectList*>(copy.get());
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Objects(0)->Name(), "A");
  EXPECT_GT(list->Objects(0)->UID(), 0);
  EXPECT_NE(list->Objects(0)->UID(), FindByName(model, "A")->UID());
  EXPECT_TRUE(SameMatrix(copy->LocalMatrix(), g->LocalMatrix()));

  // With a null buffer and size 0 the call writes nothing and returns the full size of the image,
  // so a caller can ask for the size first.
  const int32_t size = g->DebugWrite(nullptr, 0);
  TXBS3D doc(&ds);
  // The object is saved straight into the model node, not into a child of it. That is the layout
  // whose size and leading bytes DebugWrite has to match.
  doc.SaveObj(g, doc.ModelNode());
  TMemoryStream expected;
  doc.SaveToStream(expected);
  ASSERT_EQ(size, expected.Size());
  std::vector<uint8_t> head(16, 0xEE);
  // The return value is the full size even when the limit cuts the output: 8 of the 16 bytes are
  // filled, and byte 8 must keep its 0xEE.
  EXPECT_EQ(g->DebugWrite(head.data(), 8), size);
  EXPECT_TRUE(std::equal(head.begin(), head.begin() + 8, expected.Bytes().begin()));
  EXPECT_EQ(head[8], 0xEE); // nothing beyond MaxSize
}

TEST_F(XBS3DTest, UnknownObjectsAreSkippedWithTheirSubtreeWhenIgnored) {
  auto doc = DocumentWithUnknownObject();
  TXBS3D reader(&ds);
  EXPECT_EQ(reader.UnknownObjectInfo(), "");
  reader.Assign(*doc);
  // Has to be set before loading; otherwise the unknown type raises, as the next test shows.
  reader.SetIgnoreUnknownObjects(true);
  reader.LoadModel(model);

  ASSERT_EQ(model->Count(), 1);
  auto* l = static_cast<T3DObjectList*>(model->Objects(0));
  // Three children are stored and two arrive. That "B" is among them shows that reading goes on
  // with the next sibling after the skipped subtree.
  ASSERT_EQ(l->Count(), 2);
  EXPECT_EQ(l->Objects(0)->Name(), "A");
  EXPECT_EQ(l->Objects(1)->Name(), "B");
  EXPECT_EQ(FindByName(model, "X.child"), nullptr);
  EXPECT_EQ(reader.UnknownObjectInfo(), "class 4711 have not been registered");
}

TEST_F(XBS3DTest, UnknownObjectWithoutIgnoreRaisesAndKeepsWhatWasRead) {
  auto doc = DocumentWithUnknownObject();
  TXBS3D reader(&ds);
  reader.Assign(*doc);
  // LoadList is called directly because LoadModel would empty the model on the error and leave
  // nothing to look at.
  EXPECT_THROW(reader.LoadList(reader.ModelNode(), model), E3DUnknownObj);
  ASSERT_EQ(model->Count(), 1);
  auto* l = static_cast<T3DObjectList*>(model->Objects(0));
  // "L" was already in the model when its second child failed. "A" had been read by then, and "B"
  // was never reached.
  ASSERT_EQ(l->Count(), 1);
  EXPECT_EQ(l->Objects(0)->Name(), "A");
}

TEST_F(XBS3DTest, PlainListsStayPlainListsBelowTheRoot) {
  T3DObjectList* outer = Make<T3DObjectList>(model, "outer");
  Make<T3DObjectList>(outer, "inner");
  TXBS3D doc(&ds);
  doc.SaveModel(model);
  // The stored number says "list" and nothing more. Which class comes out of it depends on where
  // the node is read, as the three loads below show.
  EXPECT_EQ(doc.ModelNode()->Nodes(0)->ReadInteger("Type"), 1000);

  TDesigner3D ds2;
  doc.LoadModel(ds2.Model());
  EXPECT_EQ(FindByName(ds2.Model(), "outer")->ClassType(), &T3DObjectList::ClassInfo);
  EXPECT_EQ(FindByName(ds2.Model(), "inner")->ClassType(), &T3DObjectList::ClassInfo);

  // Objects read without owner into a TList3D are list items, not models.
  TList3D items;
  doc.LoadList(doc.ModelNode(), items);
  ASSERT_EQ(items.Count(), 1);
  EXPECT_EQ(items[0]->ClassType(), &T3DObjectList::ClassInfo);
  // Objects read without an owner belong to the caller, so they are freed here by hand.
  items.FreeAndClear();

  // An object read on its own at the document's root is the model.
  std::unique_ptr<TObject3D> root(doc.LoadObj(doc.ModelNode()->Nodes(0), nullptr));
  EXPECT_EQ(root->ClassType(), &TModel3D::ClassInfo);
}

TEST_F(XBS3DTest, GlobalPlacementSurvivesTheTripWithoutOwner) {
  T3DObjectList* block = Make<T3DObjectList>(model, "block");
  // The parent is moved and turned so that the global matrix of "inside" differs from its local
  // one; without that the test could not tell the two apart.
  block->Translate(100, 0, 50);
  block->RotateZ(M_PI / 2);
  T3DObjectList* inside = Make<T3DObjectList>(block, "inside");
  inside->Translate(5, 6, 7);
  inside->RotateX(0.3);
  T3DObjectList* unmoved = Make<T3DObjectList>(model, "unmoved");
  Make<T3DObjectList>(unmoved, "plain")->Translate(1, 1, 1);

  TList3D selection;
  selection.Add(inside);
  selection.Add(unmoved->Objects(0));
  TXBS3D doc(&ds);
  TXBSNode* parent = doc.NodeNew("Clip");
  // Saves each object with its placement in global coordinates, because its owners are not written
  // with it.
  doc.SaveListGCS(selection, parent);
  ASSERT_NE(parent->Nodes(0)->FindNode("GMatrix"), nullptr);
  // A 4 by 4 matrix of 8-byte doubles: 16 * 8 = 128.
  EXPECT_EQ(parent->Nodes(0)->FindNode("GMatrix")->DataSize(), 128);
  // The owner of "plain" was never moved, so its local placement already is the global one and no
  // matrix is written.
  EXPECT_EQ(parent->Nodes(1)->FindNode("GMatrix"), nullptr);

  TDesigner3D ds2;
  TXBS3D reader(&ds2);
  reader.Assign(doc);
  TList3D read;
  reader.LoadListGCS(reader.FindNode("Clip"), read);
  ASSERT_EQ(read.Count(), 2);
  // The object read has no owner any more, so its local matrix alone must put it where the whole
  // chain of owners put the source.
  const TMatrix4 expected = inside->GlobalMatrix();
  const TMatrix4& local = read[0]->LocalMatrix();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(local[r][c], expected[r][c], 1e-9) << r << "," << c;
  // Without a stored matrix the object's own translation by 1 has to be enough.
  EXPECT_NEAR(read[1]->PositionX(), 1, 1e-12);
  read.FreeAndClear();
}

// What counts is whether a transformation was ever set, not its values: both objects stand at the
// same place, yet one gets a "Trans" node and the other does not. A reader takes the missing node
// as the default.
TEST_F(XBS3DTest, DefaultTransformationWritesNoTrans) {
  T3DObjectList* still = Make<T3DObjectList>(model, "still");
  T3DObjectList* moved = Make<T3DObjectList>(model, "moved");
  moved->SetPosition(moved->Position()); // the same place, but no longer untouched
  TXBS3D doc(&ds);
  doc.SaveObj(still, doc.NodeNew("Obj"));
  doc.SaveObj(moved, doc.NodeNew("Obj"));
  EXPECT_EQ(doc.Nodes(0)->FindNode("Trans"), nullptr);
  EXPECT_NE(doc.Nodes(1)->FindNode("Trans"), nullptr);

  std::unique_ptr<TObject3D> back(doc.LoadObj(doc.Nodes(0), nullptr));
  EXPECT_TRUE(back->HasDefaultTransform());
}

TEST_F(XBS3DTest, LayerReplacement) {
  Make<TLayer3D>(model, "rootLayer");
  // This layer sits one level down, inside a plain list, so the two layers differ in depth and
  // nothing else.
  Make<TLayer3D>(Make<T3DObjectList>(model, "block"), "innerLayer");
  TXBS3D doc(&ds);
  doc.SaveModel(model);

  // With nonRootOnly the layer directly under the model stays a layer and the inner one becomes a
  // plain list; without it both are replaced.
  struct Case {
    bool nonRootOnly;
    T3DObjectClass rootLayer, innerLayer;
  } cases[] = {
      {true, &TLayer3D::ClassInfo, &T3DObjectList::ClassInfo},
      {false, &T3DObjectList::ClassInfo, &T3DObjectList::ClassInfo},
  };
  for (const Case& c : cases) {
    TDesigner3D ds2;
    TXBS3D reader(&ds2);
    // Each case reads the same saved tree with a new reader and designer, so no option or object
    // carries over from the case before.
    reader.Assign(doc);
    reader.SetLayerReplacementClass(&T3DObjectList::ClassInfo);
    reader.SetReplaceNonRootLayersOnly(c.nonRootOnly);
    reader.LoadModel(ds2.Model());
    EXPECT_EQ(FindByName(ds2.Model(), "rootLayer")->ClassType(), c.rootLayer) << c.nonRootOnly;
    EXPECT_EQ(FindByName(ds2.Model(), "innerLayer")->ClassType(), c.innerLayer) << c.nonRootOnly;
  }
}

// Records the hooks a derived document receives; reads every object stored
// as a plain list as a layer.
class TRecordingXBS3D : public TXBS3D {
public:
  using TXBS3D::TXBS3D;
  // Names in the order the hooks were called.
  std::vector<std::string> Saved, Loaded;

protected:
  // The inherited lookup answers TModel3D for the stored number of a plain list, so that is the
  // class to compare with; a test for T3DObjectList would miss those nodes.
  T3DObjectClass GetObjClass(TXBSNode* node, T3DObjectList* owner) override {
    T3DObjectClass cls = TXBS3D::GetObjClass(node, owner);
    return cls == &TModel3D::ClassInfo ? &TLayer3D::ClassInfo : cls;
  }
  void DoObjSaved(const TObject3D* obj, TXBSNode* node) override {
    // The "Objs" node must exist exactly when the object is a list, so a clone is expected to have
    // none.
    EXPECT_EQ(node->FindNode("Objs") != nullptr, obj->List()); // after the children
    Saved.push_back(obj->Name());
  }
  void DoObjLoaded(TObject3D* obj, TXBSNode* node) override {
    EXPECT_EQ(obj->Name(), node->ReadString("Name")); // after the object's own fields
    Loaded.push_back(obj->Name());
  }
};

TEST_F(XBS3DTest, DerivedDocumentsChooseClassesAndHearOfEveryObject) {
  T3DObjectList* outer = Make<T3DObjectList>(model, "outer");
  Make<T3DObjectList>(outer, "inner");
  MakeClone(outer, "clone", outer->Objects(0));
  TRecordingXBS3D doc(&ds);
  doc.SaveModel(model);
  // Each list is reported after its children, and the children in stored order: "inner" and
  // "clone" first, then "outer" that holds them. The model itself is not reported.
  const std::vector<std::string> childrenFirst{"inner", "clone", "outer"};
  EXPECT_EQ(doc.Saved, childrenFirst);

  TDesigner3D ds2;
  TRecordingXBS3D reader(&ds2);
  reader.Assign(doc);
  reader.LoadModel(ds2.Model());
  EXPECT_EQ(reader.Loaded, childrenFirst);
  EXPECT_EQ(FindByName(ds2.Model(), "outer")->ClassType(), &TLayer3D::ClassInfo);
  EXPECT_EQ(FindByName(ds2.Model(), "inner")->ClassType(), &TLayer3D::ClassInfo);
}

TEST_F(XBS3DTest, UnregisteredClassCannotBeWritten) {
  TUnregisteredList* obj = Make<TUnregisteredList>(model, "x");
  TXBS3D doc(&ds);
  // Handlers are tried in order, so the reader's error is told apart before the general one. FAIL
  // returns from the test, which means no later check hides a wrong outcome.
  try {
    doc.SaveObj(obj, doc.NodeNew("Obj"));
    FAIL() << "no error";
  } catch (const E3DUnknownObj&) {
    FAIL() << "an unknown identifier is the reader's error";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "class TUnregisteredList have not been registered");
  }
}

// Saves the model (optionally compressed) and reads it into a new designer
// with the identifiers kept.
std::unique_ptr<TDesigner3D> RoundTrip(const TModel3D* model, bool compress) {
  TXBS3D doc(model->DS());
  // Compression acts when the stream is written, so it must be set before SaveToStream; the node
  // tree is the same either way.
  doc.SetCompress(compress);
  doc.SaveModel(model);
  TMemoryStream stream;
  doc.SaveToStream(stream);
  // Writing leaves the position at the end, and the reader would find no data without going back
  // to the start.
  stream.SetPosition(0);

  auto ds = std::make_unique<TDesigner3D>();
  TXBS3D reader(ds.get());
  // Needed for the comparison to the byte in the caller: fresh identifiers could differ from those
  // in the first image.
  reader.SetRestoreID(true);
  reader.LoadFromStream(stream);
  reader.LoadModel(ds->Model());
  return ds;
}

TEST_F(XBS3DTest, RoundTripKeepsTheModel) {
  BuildSampleModel(ds);
  TXBS3D original(&ds);
  original.SaveModel(model);
  for (bool compress : {false, true}) {
    auto ds2 = RoundTrip(model, compress);
    TModel3D* model2 = ds2->Model();
    TXBS3D image(ds2.get());
    image.SaveModel(model2);
    // The saved images are identical to the byte.
    EXPECT_EQ(image.ModelNode()->DataString(), original.ModelNode()->DataString());

    // Pointers are compared inside the new designer, so a clone still bound to an object of the
    // source model would fail here.
    EXPECT_EQ(static_cast<T3DObjectClone*>(FindByName(model2, "C"))->Original(), FindByName(model2, "A"));
    EXPECT_EQ(static_cast<T3DObjectClone*>(FindByName(model2, "F"))->Original(), FindByName(model2, "Z"));
    EXPECT_TRUE(static_cast<TLayer3D*>(FindByName(model2, "L1"))->Active());
  }
}

// A designer whose identifiers 1 to n are taken by objects that are not in
// the document.
void TakeIdentifiers(TDesigner3D& ds, int n) {
  for (int i = 0; i < n; ++i)
    Make<T3DObjectList>(ds.Model(), "other");
}

TEST_F(XBS3DTest, ClonesFollowTheirOriginalsToFreshIdentifiers) {
  BuildSampleModel(ds);
  TXBS3D doc(&ds);
  doc.SaveModel(model);
  const int32_t storedA = FindByName(model, "A")->UID();

  for (bool restoreID : {false, true}) {
    TDesigner3D ds2;
    TakeIdentifiers(ds2, 20); // every stored identifier is taken
    TXBS3D reader(&ds2);
    reader.Assign(doc);
    reader.SetRestoreID(restoreID);
    // Created after the identifiers are taken, and used as the root of the lookups below so that
    // "other" objects are never found by mistake.
    TLayer3D* target = Make<TLayer3D>(ds2.Model(), "target");
    reader.LoadList(reader.ModelNode(), target);

    auto* c = static_cast<T3DObjectClone*>(FindByName(target, "C"));
    TObject3D* a = FindByName(target, "A");
    // A precondition for the rest: if "A" had kept its number, a clone that was never rebound
    // would pass as well.
    ASSERT_NE(a->UID(), storedA);
    EXPECT_EQ(c->Original(), a) << restoreID;
    // The identifier kept in the clone must follow too, or the next save would write a number that
    // means another object.
    EXPECT_EQ(c->OriginalID().UID(), a->UID());
    EXPECT_EQ(static_cast<T3DObjectClone*>(FindByName(target, "D"))->Original(), FindByName(target, "G"));
    EXPECT_EQ(static_cast<T3DObjectClone*>(FindByName(target, "F"))->Original(), FindByName(target, "Z"));
  }
}

// Restoring an identifier gives way to uniqueness: when the number is taken, the object gets
// another positive one instead of an error or a duplicate.
TEST_F(XBS3DTest, RestoredIdentifierInUseIsReplaced) {
  T3DObjectList* obj = Make<T3DObjectList>(model, "obj");
  TXBS3D doc(&ds);
  doc.SaveObj(obj, doc.NodeNew("Obj"));
  TXBS3D reader(&ds); // the same designer: the identifier is taken
  reader.Assign(doc);
  reader.SetRestoreID(true);
  TObject3D* back = reader.LoadObj(reader.Nodes(0), model);
  EXPECT_NE(back->UID(), obj->UID());
  EXPECT_GT(back->UID(), 0);
}

TEST_F(XBS3DTest, CloneRestoredAloneFindsItsOriginalInTheDesigner) {
  T3DObjectList* original = Make<T3DObjectList>(model, "original");
  T3DObjectClone* clone = MakeClone(model, "clone", original);
  TXBS3D doc(&ds);
  doc.SaveObj(clone, doc.NodeNew("Obj"));
  // Removes the clone from the model while its original stays, so the original has to be found in
  // the designer; the document holds nothing but the clone.
  delete clone;

  TXBS3D reader(&ds);
  reader.Assign(doc);
  reader.SetRestoreID(true);
  auto* back = static_cast<T3DObjectClone*>(reader.LoadObj(reader.Nodes(0), model));
  EXPECT_EQ(back->Original(), original);
}

TEST_F(XBS3DTest, ClonesThatWouldShowThemselvesStayWithoutOriginal) {
  // "self" lies inside the list it would show; "a" and "b" would show each
  // other through their lists.
  T3DObjectList* outer = Make<T3DObjectList>(model, "outer");
  T3DObjectList* other = Make<T3DObjectList>(model, "other");
  T3DObjectList* plain = Make<T3DObjectList>(model, "plain");
  // The live clones all show "plain"; the loops are made later, in the saved tree.
  for (auto [owner, name] : {std::pair{outer, "self"}, {outer, "a"}, {other, "b"}})
    MakeClone(owner, name, plain);
  TXBS3D doc(&ds);
  doc.SaveModel(model);
  TXBSNode* outerObjs = doc.ModelNode()->Nodes(0)->FindNode("Objs");
  TXBSNode* otherObjs = doc.ModelNode()->Nodes(1)->FindNode("Objs");
  // The three patches give: "self" in "outer" shows "outer"; "a" in "outer" shows "other"; "b" in
  // "other" shows "outer". The last two close a ring through their lists.
  outerObjs->Nodes(0)->OverwriteInteger("Original", outer->UID());
  outerObjs->Nodes(1)->OverwriteInteger("Original", other->UID());
  otherObjs->Nodes(0)->OverwriteInteger("Original", outer->UID());

  TDesigner3D ds2;
  doc.LoadModel(ds2.Model());
  EXPECT_EQ(static_cast<T3DObjectClone*>(FindByName(ds2.Model(), "self"))->Original(), nullptr);
  auto* a2 = static_cast<T3DObjectClone*>(FindByName(ds2.Model(), "a"));
  auto* b2 = static_cast<T3DObjectClone*>(FindByName(ds2.Model(), "b"));
  // Together these two lines ask for exactly one broken link: one is enough to open the ring.
  // Which clone loses its original is left open.
  EXPECT_TRUE(a2->Original() == nullptr || b2->Original() == nullptr);
  EXPECT_TRUE(a2->Original() != nullptr || b2->Original() != nullptr);
}

// The saved bytes of the sample model.
std::string SampleBytes(bool compress) {
  TDesigner3D src;
  BuildSampleModel(src);
  TXBS3D doc(&src);
  doc.SetCompress(compress);
  doc.SaveModel(src.Model());
  return doc.DataString();
}

// Reads the bytes into a model that holds one object "old": a failure must
// leave that model as it was (when the document could not be read) or empty
// (when its objects could not).
void LoadDamaged(const std::string& bytes) {
  TDesigner3D ds;
  Make<T3DObjectList>(ds.Model(), "old");
  TXBS3D doc(&ds);
  // Tells the two kinds of failure apart: reading the bytes never touches the model, whereas
  // loading has already replaced its content.
  bool documentRead = false;
  // Damage that still loads is accepted without a check. An exception of a type outside Exception
  // is not caught here and fails the calling test.
  try {
    doc.SetDataString(bytes);
    documentRead = true;
    doc.LoadModel(ds.Model());
  } catch (const Exception&) {
    if (documentRead) {
      EXPECT_EQ(ds.Model()->Count(), 0);
    } else {
      // ASSERT leaves just this helper, so the loops of the callers go on with the next input.
      ASSERT_EQ(ds.Model()->Count(), 1);
      EXPECT_EQ(ds.Model()->Objects(0)->Name(), "old");
    }
  }
}

TEST_F(XBS3DTest, TruncatedDocumentsRaiseAReadErrorAndLeaveTheModel) {
  for (bool compress : {false, true}) {
    const std::string bytes = SampleBytes(compress);
    // Runs from no bytes at all to a single missing one; even the shortest cut must be noticed
    // while the document is read, before any object is made.
    for (size_t n : {size_t{0}, size_t{3}, size_t{5}, bytes.size() / 2, bytes.size() - 1}) {
      TDesigner3D ds2;
      Make<T3DObjectList>(ds2.Model(), "old");
      TXBS3D doc(&ds2);
      EXPECT_THROW(doc.SetDataString(bytes.substr(0, n)), EReadError) << compress << " " << n;
      EXPECT_EQ(ds2.Model()->Count(), 1);
    }
    // A wider sweep over every seventh length, which also checks the state of the model after each
    // failure.
    for (size_t n = 0; n < bytes.size(); n += 7)
      LoadDamaged(bytes.substr(0, n));
  }
}

TEST_F(XBS3DTest, CorruptDocumentsNeverCrash) {
  for (bool compress : {false, true}) {
    const std::string bytes = SampleBytes(compress);
    for (size_t i = 0; i < bytes.size(); ++i)
      for (uint8_t flip : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
        // A new copy each time, so there is always exactly one damaged byte.
        std::string damaged = bytes;
        damaged[i] = static_cast<char>(damaged[i] ^ flip);
        LoadDamaged(damaged);
      }
  }
}

TEST_F(XBS3DTest, HostileNestingIsRefused) {
  TXBS3D doc(nullptr);
  TXBSNode* node = doc.ModelNode();
  // Each turn adds an object node with the list type and an "Objs" node inside it, then goes down
  // into that one, which ends five levels past the limit. The nodes are made directly, so no live
  // objects of that depth are needed.
  for (int i = 0; i < T3DLoadSession::MaxObjectDepth + 5; ++i) {
    node = node->NodeNew("Obj");
    node->NodeNew("Type")->SetAsInteger(1000);
    node = node->NodeNew("Objs");
  }
  EXPECT_THROW(doc.LoadModel(model), EReadError);
  EXPECT_EQ(model->Count(), 0);
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// A model document as stored (tests/fixtures/model/sample.xbs): list
// "Frame" moved by 100 along x with list "Shelf", layer "Layer" with clone
// "Copy" of "Frame". It loads, and saving the loaded model gives back the
// stored bytes.
TEST_F(XBS3DTest, AStoredModelDocumentLoadsAndSavesToTheSameBytes) {
  const std::string path = std::string(ORV_FIXTURES_DIR) + "/model/sample.xbs";
  TXBS3D doc(&ds);
  doc.LoadFromFile(path);
  doc.LoadModel(model);
  ASSERT_EQ(model->Count(), 2);
  // A wrong class gives a null pointer here, which the ASSERT below catches before the pointers
  // are used.
  auto* frame = dynamic_cast<T3DObjectList*>(model->Objects(0));
  auto* layer = dynamic_cast<TLayer3D*>(model->Objects(1));
  ASSERT_TRUE(frame && layer);
  EXPECT_EQ(frame->Name(), "Frame");
  EXPECT_EQ(frame->Position().x, 100);
  ASSERT_EQ(frame->Count(), 1);
  EXPECT_EQ(frame->Objects(0)->Name(), "Shelf");
  ASSERT_EQ(layer->Count(), 1);
  auto* copy = dynamic_cast<T3DObjectClone*>(layer->Objects(0));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Name(), "Copy");
  EXPECT_EQ(copy->Original(), frame);

  // A new document makes sure the bytes come from the loaded objects and not from the tree that
  // was read.
  TXBS3D again(&ds);
  again.SaveModel(model);
  TMemoryStream saved;
  again.SaveToStream(saved);
  TFileStream stored(path, fmOpenRead);
  // ReadBuffer fills storage that already exists, so the string must have its full size first.
  std::string expected(static_cast<size_t>(stored.Size()), '\0');
  stored.ReadBuffer(expected.data(), stored.Size());
  EXPECT_EQ(std::string(saved.Bytes().begin(), saved.Bytes().end()), expected);
}

} // namespace
} // namespace orv::test
