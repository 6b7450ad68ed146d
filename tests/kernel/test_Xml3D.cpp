/*
 * Checks the XML model document TXml3D, in which types are names and values are text. Documents
 * come from saving a live model or from short XML strings given to Parse; either way they are
 * loaded into a designer and the objects are looked up by name. Where a whole model has to be
 * compared, its binary image from TXBS3D serves as the measure, since that shows differences the
 * eight-digit XML text would hide. The remaining tests cover damaged streams, damaged objects and
 * excessive nesting, and what the model holds afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "PersistSampleModel.h"
#include "PersistTestSupport.h"
#include "kernel/Xml3D.h"
#include "platform/Classes.h"
#include "platform/ZStreams.h"

namespace orv::test {
namespace {

class Xml3DTest : public ::testing::Test {
protected:
  // Runs before each test body, because type names can be resolved in neither direction without
  // registered classes.
  void SetUp() override { RegisterKernelClassesForTests(); }

  TDesigner3D ds;
  // Depends on ds being initialised first, which the declaration order guarantees.
  TModel3D* model = ds.Model();
};

// Copies from the start of the memory over the whole size, whatever the stream position, so it can
// be called right after writing without a rewind.
std::string StreamBytes(TMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

std::string Saved(TXml3D& doc) {
  TMemoryStream stream;
  doc.SaveToStream(stream);
  return StreamBytes(stream);
}

// A document read from XML text.
std::unique_ptr<TXml3D> Parse(TDesigner3D* ds, const std::string& text) {
  auto doc = std::make_unique<TXml3D>(ds);
  // The stream is new and stands at its start, so it needs no rewind. It is gone after the return,
  // while the document stays usable.
  TMemoryStream stream(text.data(), text.size());
  doc->LoadFromStream(stream);
  return doc;
}

TEST_F(Xml3DTest, CompressedFormIsTheMarkAndAZlibStreamOfThePlainText) {
  BuildSampleModel(ds);
  TXml3D doc(&ds);
  doc.SaveModel(model);
  const std::string plain = Saved(doc);
  ASSERT_TRUE(plain.starts_with("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

  // The same document is saved twice and nothing but the flag changes, so both outputs must hold
  // the same text.
  doc.SetCompress(true);
  const std::string packed = Saved(doc);
  ASSERT_TRUE(packed.starts_with("OV80"));
  EXPECT_EQ(static_cast<uint8_t>(packed[4]), 0x78); // zlib header
  // The packed data begins right after the four bytes of the mark.
  const std::vector<uint8_t> inflated = ZDecompress(packed.data() + 4, packed.size() - 4);
  EXPECT_EQ(std::string(inflated.begin(), inflated.end()), plain);

  // The reader is never told which form it gets; it has to recognise the packed one by its first
  // bytes.
  for (const std::string* bytes : {&plain, &packed}) {
    TDesigner3D ds2;
    auto reader = Parse(&ds2, *bytes);
    reader->LoadModel(ds2.Model());
    EXPECT_EQ(ds2.Model()->Count(), model->Count());
    EXPECT_NE(FindByName(ds2.Model(), "B"), nullptr);

    TMemoryStream stream(bytes->data(), bytes->size());
    // The text comes back without the three bytes EF BB BF that open the plain file, and is the
    // same for both forms.
    EXPECT_EQ(reader->GetXMLString(stream), plain.substr(3));
  }
}

TEST_F(Xml3DTest, ValueEncodings) {
  T3DObjectList* obj = Make<T3DObjectList>(model, "obj");
  obj->SetPosition({1.0 / 3, 0.5, 0});
  obj->SetColor(0x00A0B0C0);
  obj->SetVisible(false);
  TXml3D doc(&ds);
  // Leaves out values equal to their default, which is why the Z of 0 has no element below.
  doc.Doc().SetWriteOnDefault(false);
  TXmlNode node = doc.Root().NodeNew("Obj");
  doc.SaveObj(obj, node);
  // The type is stored as a name here, where the binary document stores a number.
  EXPECT_EQ(node.ReadString("Type"), "List");
  // Numbers are written with eight digits, so 1/3 loses precision while 0.5 stays exact.
  EXPECT_EQ(node.NodeByName("Trans").ReadString("X"), "0.33333333");
  EXPECT_EQ(node.NodeByName("Trans").ReadString("Y"), "0.5");
  EXPECT_TRUE(node.NodeByName("Trans").NodeByName("Z").IsNull()); // the default is omitted
  EXPECT_EQ(node.ReadString("Vis"), "N");
  EXPECT_EQ(node.ReadString("Color"), "$00A0B0C0");

  std::unique_ptr<TObject3D> back(doc.LoadObj(node, nullptr));
  // An exact comparison is right: the reader parses the short text, and the digits cut off when
  // writing can't come back.
  EXPECT_EQ(back->PositionX(), 0.33333333);
  EXPECT_EQ(back->PositionY(), 0.5);
  EXPECT_FALSE(back->Visible());
  EXPECT_EQ(back->Color(), 0x00A0B0C0u);
}

TEST_F(Xml3DTest, AxisAndAngleInDegrees) {
  // Rx and Ry are missing and count as 0, which leaves the z axis. A quarter turn takes (1, 0, 0)
  // to (0, 1, 0); read as radians, 90 would give an x of about -0.45.
  auto doc = Parse(&ds, "<r><Obj><Type>List</Type><Trans><Rz>1</Rz><Ang>90</Ang></Trans></Obj></r>");
  std::unique_ptr<TObject3D> obj(doc->LoadObj(doc->Root().NodeByName("Obj"), nullptr));
  const TVector3d x = obj->ObjectToLocal({1, 0, 0});
  EXPECT_NEAR(x.x, 0, 1e-12);
  EXPECT_NEAR(x.y, 1, 1e-12);
  EXPECT_NEAR(x.z, 0, 1e-12);
}

TEST_F(Xml3DTest, ElementNamesUnderObjsAndStrayObjs) {
  auto doc = Parse(&ds, "<r><Model>"
                        "<Obj><Type>List</Type><Name>outer</Name><Objs>"
                        "<Item><Type>List</Type><Name>renamed</Name></Item>"
                        "<Obj><Type>Clone</Type><Name>clone</Name><Objs><Obj><Type>List</Type></Obj></Objs></Obj>"
                        "</Objs></Obj>"
                        "</Model></r>");
  doc->LoadModel(model);
  EXPECT_NE(FindByName(model, "renamed"), nullptr); // read whatever the element's name
  auto* outer = static_cast<T3DObjectList*>(FindByName(model, "outer"));
  // The two are "renamed" and "clone". The clone has no "Original" element and is read all the
  // same.
  EXPECT_EQ(outer->Count(), 2); // the clone is no list: its "Objs" are ignored
}

TEST_F(Xml3DTest, UnknownTypeRaisesAndKeepsWhatWasRead) {
  auto doc = Parse(&ds, "<r><Model>"
                        "<Obj><Type>List</Type><Name>first</Name></Obj>"
                        "<Obj><Type>Foo</Type></Obj>"
                        "<Obj><Type>List</Type><Name>last</Name></Obj>"
                        "</Model></r>");
  // An unknown name has to raise the general error and not the one for unknown numbers, which a
  // binary reader can be told to skip.
  try {
    doc->LoadList(doc->ModelNode(), model);
    FAIL() << "no error";
  } catch (const E3DUnknownObj&) {
    FAIL() << "XML names are not skippable";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "class Foo have not been registered");
  }
  // Reading stops at the unknown type: the object before it stays, and the one after it is never
  // reached.
  ASSERT_EQ(model->Count(), 1);
  EXPECT_EQ(model->Objects(0)->Name(), "first");

  // The model still holds "first" from the call above, so an empty model shows that LoadModel also
  // removes what was there before.
  EXPECT_THROW(doc->LoadModel(model), E3DError);
  EXPECT_EQ(model->Count(), 0); // the model loader leaves nothing half read
}

// The model saved as XML in the given form, as stream bytes.
std::string XmlBytes(const TModel3D* model, bool compress, bool writeOnDefault) {
  TXml3D doc(model->DS());
  doc.SetCompress(compress);
  doc.Doc().SetWriteOnDefault(writeOnDefault);
  doc.SaveModel(model);
  return Saved(doc);
}

// The bytes read into a new designer with the identifiers kept.
std::unique_ptr<TDesigner3D> ReadXmlModel(const std::string& bytes) {
  // The designer is returned and not the model, because the model lives inside it.
  auto ds = std::make_unique<TDesigner3D>();
  auto reader = Parse(ds.get(), bytes);
  // Keeps the stored identifiers, without which writing the model again could not give the same
  // bytes.
  reader->SetRestoreID(true);
  reader->LoadModel(ds->Model());
  return ds;
}

// The model's XBS image as a document.
std::unique_ptr<TXBS3D> XBSDoc(const TModel3D* model) {
  auto doc = std::make_unique<TXBS3D>(model->DS());
  doc->SaveModel(model);
  return doc;
}

TEST_F(Xml3DTest, RoundTripKeepsTheModel) {
  for (TSampleRotations rotations : {TSampleRotations::Without, TSampleRotations::With}) {
    TDesigner3D src;
    BuildSampleModel(src, rotations);
    const std::string image = XBSImage(src.Model());
    for (bool compress : {false, true})
      for (bool writeOnDefault : {true, false}) {
        // Names the combination in each failure message, as eight of them run through the same
        // checks.
        SCOPED_TRACE(::testing::Message() << "rotations " << (rotations == TSampleRotations::With) << " compress "
                                          << compress << " writeOnDefault " << writeOnDefault);
        const std::string bytes = XmlBytes(src.Model(), compress, writeOnDefault);
        auto ds2 = ReadXmlModel(bytes);
        TModel3D* model2 = ds2->Model();
        // The read model writes the same XML again, to the byte.
        EXPECT_EQ(XmlBytes(model2, compress, writeOnDefault), bytes);
        if (rotations == TSampleRotations::Without) {
          // Every value has an exact text: the model is the same to the byte.
          EXPECT_EQ(XBSImage(model2), image);
        } else {
          // Rotations go through eight-digit axis and angle texts; all else
          // is the same, and a second trip changes nothing any more.
          ExpectSameTree(XBSDoc(src.Model())->ModelNode(), XBSDoc(model2)->ModelNode(), 1e-7);
          // Reading the same bytes twice must give the same model. The temporary designer lives
          // until the end of the full expression, so its model is still valid while the image is
          // made.
          EXPECT_EQ(XBSImage(ReadXmlModel(bytes)->Model()), XBSImage(model2));
          // The first trip rounds the rotations to their texts; the second starts from rounded
          // values and must give them back unchanged.
          EXPECT_EQ(XBSImage(ReadXmlModel(XmlBytes(model2, compress, writeOnDefault))->Model()), XBSImage(model2));
        }
        EXPECT_EQ(static_cast<T3DObjectClone*>(FindByName(model2, "C"))->Original(), FindByName(model2, "A"));
        EXPECT_EQ(static_cast<T3DObjectClone*>(FindByName(model2, "D"))->Original(), FindByName(model2, "G"));
        EXPECT_EQ(static_cast<T3DObjectClone*>(FindByName(model2, "F"))->Original(), FindByName(model2, "Z"));
        EXPECT_TRUE(static_cast<TLayer3D*>(FindByName(model2, "L1"))->Active());
      }
  }
}

TEST_F(Xml3DTest, ClonesFollowTheirOriginalsToFreshIdentifiers) {
  BuildSampleModel(ds);
  TXml3D doc(&ds);
  doc.SaveModel(model);
  const std::string text = doc.Doc().WriteToString();

  TDesigner3D ds2;
  // Takes the low identifiers first, so that the objects read below can't keep their stored
  // numbers.
  for (int i = 0; i < 20; ++i)
    Make<T3DObjectList>(ds2.Model(), "other");
  auto reader = Parse(&ds2, text);
  TList3D loose;
  // Reads without an owner: the links between clones and originals must hold before the objects
  // join a model, and survive the move.
  reader->LoadList(reader->ModelNode(), loose);
  ASSERT_EQ(loose.Count(), model->Count());
  // The model takes the objects over here, so the list is not freed afterwards.
  for (TObject3D* obj : loose)
    obj->SetOwner(ds2.Model());

  auto* c = static_cast<T3DObjectClone*>(FindByName(ds2.Model(), "C"));
  TObject3D* a = FindByName(ds2.Model(), "A");
  // Without a changed number the next check would also pass for a clone that was never rebound.
  EXPECT_NE(a->UID(), FindByName(model, "A")->UID());
  EXPECT_EQ(c->Original(), a);
  EXPECT_EQ(static_cast<T3DObjectClone*>(FindByName(ds2.Model(), "F"))->Original(), FindByName(ds2.Model(), "Z"));
}

TEST_F(Xml3DTest, DamagedStreamsRaiseAndLeaveTheModel) {
  BuildSampleModel(ds);
  TXml3D doc(&ds);
  doc.SetCompress(true);
  doc.SaveModel(model);
  const std::string packed = Saved(doc);
  doc.SetCompress(false);
  const std::string plain = Saved(doc);

  struct Case {
    std::string bytes;
    // The first bytes decide the kind of error. Whatever begins with the full mark "OV80" is
    // unpacked and fails as a read error; everything else is parsed as XML, including "OV8", which
    // lacks the fourth byte.
    bool readError; // else an XML error
  } cases[] = {
      {packed.substr(0, packed.size() / 2), true},
      {packed.substr(0, 6), true},
      {"OV80", true},
      {"OV80not zlib at all", true},
      {plain.substr(0, plain.size() / 2), false},
      {"", false},
      {"OV8", false},
  };
  for (const Case& c : cases) {
    TDesigner3D ds2;
    Make<T3DObjectList>(ds2.Model(), "old");
    TXml3D reader(&ds2);
    TMemoryStream stream(c.bytes.data(), c.bytes.size());
    if (c.readError)
      EXPECT_THROW(reader.LoadFromStream(stream), EReadError) << c.bytes.size();
    else
      EXPECT_THROW(reader.LoadFromStream(stream), EXmlError) << c.bytes.size();
    // Reading the stream fills the document alone, so a failure there must leave the object "old"
    // in place.
    ASSERT_EQ(ds2.Model()->Count(), 1);
    EXPECT_EQ(ds2.Model()->Objects(0)->Name(), "old");
  }
}

// Documents whose objects are damaged: each either reads (clones that would
// show themselves without original, bad identifiers replaced by fresh ones)
// or raises one of the suite's errors and leaves the model empty.
TEST_F(Xml3DTest, DamagedObjectsReadSoundlyOrRaise) {
  struct Case {
    const char* name;
    std::string objects;
    bool reads;
  } cases[] = {
      {"clone of itself", "<Obj><Type>Clone</Type><Name>c</Name><ID>5</ID><Original>5</Original></Obj>", true},
      {"clone of its own list",
       "<Obj><Type>List</Type><ID>6</ID><Objs><Obj><Type>Clone</Type><Name>c</Name><Original>6</Original></Obj>"
       "</Objs></Obj>",
       true},
      {"clones of each other",
       "<Obj><Type>Clone</Type><Name>c</Name><ID>7</ID><Original>8</Original></Obj>"
       "<Obj><Type>Clone</Type><Name>d</Name><ID>8</ID><Original>7</Original></Obj>",
       true},
      {"negative identifier", "<Obj><Type>List</Type><Name>c</Name><ID>-3</ID></Obj>", true},
      {"identifier twice",
       "<Obj><Type>List</Type><Name>c</Name><ID>9</ID></Obj><Obj><Type>List</Type><Name>d</Name><ID>9</ID></Obj>",
       true},
      {"no type", "<Obj><Name>c</Name></Obj>", false},
      {"unknown type below", "<Obj><Type>List</Type><Objs><Obj><Type>Foo</Type></Obj></Objs></Obj>", false},
  };
  // Damaged identifiers matter in both modes: restoring tries to use them, and clones refer to
  // them even when fresh ones are given.
  for (bool restoreID : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << " restoreID " << restoreID);
      TDesigner3D ds2;
      auto doc = Parse(&ds2, "<r><Model>" + c.objects + "</Model></r>");
      doc->SetRestoreID(restoreID);
      TModel3D* model2 = ds2.Model();
      if (!c.reads) {
        EXPECT_THROW(doc->LoadModel(model2), E3DError);
        EXPECT_EQ(model2->Count(), 0);
        continue;
      }
      doc->LoadModel(model2);
      std::set<int32_t> ids;
      for (TObject3D* obj : model2->GetEnumerator()) {
        // The enumeration includes the model itself, which is not one of the objects under test.
        if (obj == model2) continue;
        EXPECT_GT(obj->UID(), 0);
        // insert reports false for a number already in the set, so in the case with 9 stored twice
        // the two objects must end up with different ones.
        EXPECT_TRUE(ids.insert(obj->UID()).second) << obj->UID(); // every object its own identifier
        // The designer's lookup has to lead back to the same object; a unique number that is not
        // entered there would be useless to clones.
        EXPECT_EQ(ds2.GetObjectByID(obj->UID()), obj);
      }
      TObject3D* c1 = FindByName(model2, "c");
      TObject3D* c2 = FindByName(model2, "d");
      // Answers null for an object that does not exist as well as for one that is no clone, since
      // several cases have no "d" and some have a list as "c".
      auto shown = [](TObject3D* obj) {
        return obj && obj->ObjFlags().Contains(o3fClone) ? static_cast<T3DObjectClone*>(obj)->Original() : nullptr;
      };
      EXPECT_FALSE(shown(c1) && c1->IsOwner(shown(c1))); // neither itself nor a list around it
      // For the pair 7 and 8 that refer to each other, at least one link must be gone, or each
      // would show the other without end.
      EXPECT_TRUE(shown(c1) == nullptr || shown(c2) == nullptr);
      TVector3d min, max;
      model2->CalculateGabarits(min, max, IdentityMatrix); // ends
    }
}

TEST_F(Xml3DTest, HostileNestingIsRefused) {
  std::string text = "<r><Model>";
  for (int i = 0; i < T3DLoadSession::MaxObjectDepth + 5; ++i)
    text += "<Obj><Type>List</Type><Objs>";
  // The closing tags keep the text well formed, so the refusal comes from the depth and not from
  // the XML syntax.
  for (int i = 0; i < T3DLoadSession::MaxObjectDepth + 5; ++i)
    text += "</Objs></Obj>";
  text += "</Model></r>";
  // Parsing stands outside the expectation: the text itself is accepted at this depth, and the
  // limit applies when objects are made from it.
  auto doc = Parse(&ds, text);
  EXPECT_THROW(doc->LoadModel(model), EReadError);
  EXPECT_EQ(model->Count(), 0);
}

} // namespace
} // namespace orv::test
