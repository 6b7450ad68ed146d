/*
 * Writes models with an article, an estimate text and a camera into memory streams and reads them
 * back, either as raw nodes of the binary file or into a second designer. WriteModelDocument fills
 * a TXBS3DFile whose header is already written, WriteXmlModelDocument writes a whole stream by
 * itself, and LoadModelDocument takes both kinds. StartUp comes before any article is created, and
 * a stream written through TXBS3DFile or the XML writer is rewound before it is read.
 */
#include <gtest/gtest.h>

#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ModelDocument.h"
#include "view3d/Startup.h"

namespace orv {
namespace {

// A designer with no renderer or window, as the drawing converter has.
class WindowlessModelDocument : public ::testing::Test {
protected:
  void SetUp() override {
    StartUp();
    Article = TFurnArticle::Create(&Ds);
  }
  // The header goes in before the document, and the stream is rewound at the end so that the
  // caller can load from its first byte. An empty estimate is the default.
  void Write(TMemoryStream& s, bool selection, const std::string& estimate = "") {
    TXBS3DFile file(&Ds);
    file.WriteHeader();
    WriteModelDocument(file, Ds, *Article, estimate, selection);
    file.SaveToStream(s);
    s.SetPosition(0);
  }
  // Declared before Article, so it is destroyed after it: the article was created on this
  // designer.
  TDesigner3D Ds;
  std::unique_ptr<TFurnArticle> Article;
};

// Three fasteners carry two distinct ids, 11 twice and 12 once. With fdmNone they give two
// definitions, one per id; with fdmFaceFace the same model gives three, so there the definitions
// no longer follow the ids alone. Both cases run on one model, so the second also depends on the
// first write having left it intact.
TEST_F(WindowlessModelDocument, HardwareIsConvertedOnTrialWithoutAWindow) {
  TModel3D* model = Ds.Model();
  TSphere3D::CreateOwned(model);
  TModelLimits* limits = TModelLimits::CreateOwned(model);
  for (int32_t id : {11, 11, 12})
    TFastener::CreateOwned(model)->SetFastID(id);
  Ds.SetModelAccuracy(0.25);
  struct Case {
    TFastenerDatumMode mode;
    int32_t definitions;
  } cases[] = {{fdmNone, 2}, {fdmFaceFace, 3}};
  for (const Case& c : cases) {
    Article->SetDatumMode(c.mode);
    TMemoryStream s;
    Write(s, false, "est");
    // Without a designer the file is read only as nodes, which lets the test look at what was
    // stored rather than at rebuilt objects.
    TXBS3DFile file(nullptr);
    file.LoadFromStream(s);
    ASSERT_EQ(file.FurnListNode()->Count(), c.definitions) << c.mode;
    EXPECT_EQ(file.FindNode("temp"), nullptr);
    // One sphere, the limits and three fasteners.
    EXPECT_EQ(file.ModelNode()->Count(), 5);
    EXPECT_NE(file.CameraNode(false), nullptr);
    const std::vector<uint8_t> estimate = file.EstimateNode()->Data();
    EXPECT_EQ(std::string(estimate.begin(), estimate.end()), "est");
    // The trial leaves the model as it found it.
    EXPECT_TRUE(limits->Visible());
    EXPECT_DOUBLE_EQ(Ds.ModelAccuracy(), 0.25);
  }
}

// The picked sphere sits in a block moved by 100 along X. Written alone it loses that parent, so
// its node has to carry a GMatrix of its own; the block and the unselected sphere must not appear.
TEST_F(WindowlessModelDocument, ASelectionWritesItsObjectsInWorldPlace) {
  TModel3D* model = Ds.Model();
  TSphere3D::CreateOwned(model)->SetName("left alone");
  TFurnBlock* block = TFurnBlock::CreateOwned(model);
  block->Translate(100, 0, 0);
  TSphere3D* picked = TSphere3D::CreateOwned(block);
  picked->SetName("picked");
  model->Build();
  picked->SetSelected(true);
  TMemoryStream part;
  Write(part, true);
  TXBS3DFile file(nullptr);
  file.LoadFromStream(part);
  ASSERT_EQ(file.ModelNode()->Count(), 1);
  EXPECT_EQ(file.ModelNode()->Nodes(0)->ReadString("Name"), "picked");
  EXPECT_NE(file.ModelNode()->Nodes(0)->FindNode("GMatrix"), nullptr);
  // Write passed an empty estimate: the node can still be reached, but holds no bytes.
  EXPECT_EQ(file.EstimateNode()->DataSize(), 0);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Both document kinds read back into a designer of their own: the objects,
// the estimate text, the article's datum mode in the limits and, when the
// list is the model, the stored identifiers and the camera.
TEST(WindowlessModelDocumentRead, BothKindsComeBackWithArticleEstimateAndCamera) {
  StartUp();
  for (const bool xmlKind : {false, true}) {
    TDesigner3D source;
    auto article = TFurnArticle::Create(&source);
    article->SetName("Тумба");
    article->SetDatumMode(fdmFaceFace);
    TSphere3D::CreateOwned(source.Model())->SetName("шар");
    TModelLimits::CreateOwned(source.Model());
    source.Camera()->SetAngleX(33);
    // Kept to show that loading restores the stored identifier instead of giving the sphere a new
    // one.
    const int32_t sphereId = source.Model()->Objects(0)->UID();
    TMemoryStream s;
    if (!xmlKind) {
      TXBS3DFile file(&source);
      file.WriteHeader();
      article->SetDatumMode(fdmNone); // no trial conversion here
      WriteModelDocument(file, source, *article, "<Estimate/>", false);
      article->SetDatumMode(fdmFaceFace);
      // The article is saved once more after its mode is put back, so the document carries
      // fdmFaceFace although its model was written under fdmNone.
      article->SaveToXBS(file.ArticleNode());
      file.SaveToStream(s);
    } else {
      // The XML document is put together by hand from article, model list and camera. No estimate
      // goes in, which is why the text read back from this kind is empty.
      FileFormatX3D::TXml3D xml(&source);
      article->SaveToXml(xml.ArticleNode());
      xml.SaveList(source.Model(), xml.ModelNode());
      source.Camera()->SaveToXml(xml.CameraNode(true));
      xml.SaveToStream(s);
    }
    s.SetPosition(0);

    TDesigner3D target;
    auto read = TFurnArticle::Create(&target);
    const std::string estimate = LoadModelDocument(s, target, target.Model(), *read, true);
    SCOPED_TRACE(xmlKind ? "XML" : ".b3d");
    EXPECT_EQ(read->Name(), "Тумба");
    // The sphere and the limits, in the order they were created; the indexed reads that follow
    // rely on both the count and the order.
    ASSERT_EQ(target.Model()->Count(), 2);
    EXPECT_EQ(target.Model()->Objects(0)->UID(), sphereId);
    auto* limits = dynamic_cast<TModelLimits*>(target.Model()->Objects(1));
    ASSERT_NE(limits, nullptr);
    // The test sets no mode on the source's limits, so this value can only have come from the
    // article.
    EXPECT_EQ(limits->DatumMode(), fdmFaceFace);
    EXPECT_DOUBLE_EQ(target.Camera()->AngleX(), 33);
    EXPECT_EQ(estimate, xmlKind ? "" : "<Estimate/>");
  }
}

// The stream is long enough to read a mark from, but no document follows it. The load has to end
// in an exception; its type is left open.
TEST(WindowlessModelDocumentRead, ADamagedDocumentRaisesItsReadError) {
  StartUp();
  const std::string bytes = "OV85 and nothing a document holds";
  TMemoryStream s(bytes.data(), bytes.size());
  TDesigner3D ds;
  auto article = TFurnArticle::Create(&ds);
  EXPECT_ANY_THROW(LoadModelDocument(s, ds, ds.Model(), *article, true));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The XML writer's document reads back through the common reader: objects
// with their identifiers, the article and the estimate text as it was
// handed out; a second round gives the same estimate text again.
TEST(XmlModelDocumentWrite, RoundTripsArticleObjectsAndEstimate) {
  StartUp();
  TDesigner3D source;
  auto article = TFurnArticle::Create(&source);
  article->SetName("Шкаф");
  TSphere3D::CreateOwned(source.Model())->SetName("шар");
  const int32_t id = source.Model()->Objects(0)->UID();
  // No estimate, one that already has an Estimate root, and one with another root.
  const std::string cases[] = {"", "<Estimate><Row N=\"1\">x</Row></Estimate>", "<Smeta><Row/></Smeta>"};
  for (const std::string& given : cases) {
    SCOPED_TRACE(given);
    TMemoryStream s;
    WriteXmlModelDocument(s, source, *article, given);
    ASSERT_GE(s.Size(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), 4), "OV80");
    s.SetPosition(0);
    TDesigner3D target;
    auto read = TFurnArticle::Create(&target);
    const std::string estimate = LoadModelDocument(s, target, target.Model(), *read, true);
    EXPECT_EQ(read->Name(), "Шкаф");
    ASSERT_EQ(target.Model()->Count(), 1);
    EXPECT_EQ(target.Model()->Objects(0)->UID(), id);
    EXPECT_EQ(target.Model()->Objects(0)->Name(), "шар");
    if (given.empty()) {
      // With no estimate there are no rows to look for, and the second round is skipped.
      EXPECT_EQ(estimate, "");
      continue;
    }
    EXPECT_NE(estimate.find("<Row"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. Text that already has the Estimate root must not be wrapped in a second one; any other
    // root has to survive inside the result.
    if (given.rfind("<Estimate>", 0) == 0)
      EXPECT_EQ(estimate.find("<Estimate><Estimate"), std::string::npos);
    else
      EXPECT_NE(estimate.find("<Smeta>"), std::string::npos);
    // Written again, the text read comes back unchanged.
    TMemoryStream again;
    // The second round starts from the text that was read, not from the one given: the first pass
    // may change its form, but after that it has to stay stable.
    WriteXmlModelDocument(again, target, *read, estimate);
    again.SetPosition(0);
    TDesigner3D third;
    auto article3 = TFurnArticle::Create(&third);
    EXPECT_EQ(LoadModelDocument(again, third, third.Model(), *article3, true), estimate);
  }
}

// The stream stays at 0 bytes, without even the four-character mark, so the estimate must be
// parsed before anything is written.
TEST(XmlModelDocumentWrite, EstimateThatIsNotXmlWritesNothing) {
  StartUp();
  TDesigner3D ds;
  auto article = TFurnArticle::Create(&ds);
  TMemoryStream s;
  EXPECT_THROW(WriteXmlModelDocument(s, ds, *article, "abc"), EXmlError);
  EXPECT_EQ(s.Size(), 0);
}

} // namespace
} // namespace orv
