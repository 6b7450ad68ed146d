/*
 * Writes containers with TXBS3DFile, reads them back and checks the raw bytes as well as the
 * objects that result. Two fixtures supply input: one builds a model with viewports, an estimate
 * and an undo step in a memory stream, the other saves an article with nested blocks to disk. A
 * file saved whole is a four-byte magic, an uncompressed header document and a compressed main
 * document, and the byte offsets used below follow from that order. A stream that was just written
 * is rewound before it is loaded. The remaining tests cover rejected magics, thumbnails,
 * interrupted saves and failed reads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <zlib.h>

#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/GeomObjects3D.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "platform/FileUtils.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/Plane3DObjects.h"
#include "view3d/UndoRedo3D.h"

namespace orv {
namespace {

const std::string EstimateText = "<?xml version=\"1.0\"?><Estimate><Order><ProductName>Шкаф</ProductName>"
                                 "<OrderCount>2</OrderCount></Order></Estimate>";

// Copies from the start of the stream's memory whatever the current position is, so it can be
// called right after a write without rewinding.
std::vector<uint8_t> Bytes(TMemoryStream& s) {
  const auto* p = static_cast<const uint8_t*>(s.Memory());
  return std::vector<uint8_t>(p, p + s.Size());
}

// A designer with two viewports, a small model and one undo step, written
// the way the document window writes it.
struct TWrittenDocument : ::testing::Test {
  // Keep ds ahead of undo: members are constructed in declaration order and destroyed in reverse,
  // so the designer exists before undo takes its address and outlives it.
  TDesigner3D ds;
  TUndo3D undo{&ds};
  TMemoryStream stream;
  std::string headerBytes;

  void SetUp() override {
    new TViewport3D(&ds);
    // Only one viewport is created here, so the designer accounts for the other. A failed ASSERT
    // in SetUp also keeps the test body from running.
    ASSERT_EQ(ds.ViewportCount(), 2);
    TSphere3D* sphere = TSphere3D::CreateOwned(ds.Model());
    sphere->SetName("ball");
    // Only the sphere is recorded. The block added next is not, which gives one undo step beside a
    // model of two objects.
    undo.Added(sphere, "add");
    TFurnBlock* block = TFurnBlock::CreateOwned(ds.Model());
    block->SetName("box");

    TXBS3DFile file(&ds);
    file.WriteHeader();
    auto article = TFurnArticle::Create(&ds);
    article->SetName("Cabinet");
    // The article is stored in the header document, not the main one, so it has to be filled in
    // before the header bytes are written and captured.
    article->SaveToXBS(file.ArticleNode());
    file.EstimateNode()->SetData(EstimateText.data(), EstimateText.size());
    file.SaveList(ds.Model(), file.ModelNode());
    ds.SaveViewports(file.ViewNode(true));
    undo.SaveTo(file.UndoNode());
    file.SaveToStream(stream);
    headerBytes = file.Header().DataString();
  }
};

TEST_F(TWrittenDocument, LaysOutMagicHeaderAndCompressedDocument) {
  const std::vector<uint8_t> bytes = Bytes(stream);
  // The 5 stands for the main document's own magic (4 bytes) and its flag byte. Requiring more
  // than that keeps the fixed offsets below in range and leaves at least one byte of compressed
  // data.
  ASSERT_GT(bytes.size(), 4 + headerBytes.size() + 5);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OV85");
  // The header: an uncompressed document, root "Header", nodes in order.
  EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 4 + headerBytes.size()), headerBytes);
  // The flag byte of the header document: offset 8 is the container magic (0 to 3) plus the
  // header's own magic (4 to 7). Zero means uncompressed.
  EXPECT_EQ(bytes[8], 0);
  TXBSDoc header;
  header.SetDataString(headerBytes);
  EXPECT_EQ(header.Name(), "Header");
  ASSERT_EQ(header.Count(), 3);
  EXPECT_EQ(header.Nodes(0)->Name(), "Version");
  EXPECT_EQ(header.Nodes(0)->AsInteger(), 8);
  EXPECT_EQ(header.Nodes(1)->Name(), "Thumbnail");
  EXPECT_EQ(header.Nodes(1)->DataSize(), 0);
  EXPECT_EQ(header.Nodes(2)->Name(), "Article");

  // The main document: its magic, flag byte 1, then one zlib stream.
  const size_t main = 4 + headerBytes.size();
  uint32_t magic;
  // Copied rather than read through a cast pointer, because the header length is arbitrary and the
  // offset may not be aligned for a uint32_t.
  std::memcpy(&magic, &bytes[main], 4);
  EXPECT_EQ(magic, XBSMagic);
  EXPECT_EQ(bytes[main + 4], 1);
  std::vector<uint8_t> inflated(1 << 20);
  // Goes in as the buffer capacity, 1048576 bytes, and comes out as the inflated length. A
  // document larger than the buffer would make uncompress return an error instead of Z_OK.
  uLongf inflatedSize = inflated.size();
  ASSERT_EQ(uncompress(inflated.data(), &inflatedSize, &bytes[main + 5], bytes.size() - main - 5), Z_OK);
  // Rebuilds the uncompressed form of the document, which is the same magic, a flag byte of 0
  // instead of 1, and the inflated content, so that a plain TXBSDoc can parse it.
  std::string plain(reinterpret_cast<const char*>(&bytes[main]), 4);
  plain += '\0';
  plain.append(reinterpret_cast<const char*>(inflated.data()), inflatedSize);
  TXBSDoc doc;
  doc.SetDataString(plain);
  EXPECT_EQ(doc.Name(), "Document");
  std::vector<std::string> names;
  for (int32_t i = 0; i < doc.Count(); ++i)
    names.push_back(doc.Nodes(i)->Name());
  // The order matters here as well as the names. FurnList appears although SetUp never asks for
  // it, while Article is absent because it lives in the header.
  EXPECT_EQ(names, (std::vector<std::string>{"VersionMajor", "VersionMinor", "Estimate", "FurnList", "Model", "View",
                                             "Undo"}));
  EXPECT_EQ(doc.FindNode("VersionMajor")->AsInteger(), 8);
  EXPECT_EQ(doc.FindNode("VersionMinor")->AsInteger(), 8);
  const std::vector<uint8_t>& est = doc.FindNode("Estimate")->Data();
  EXPECT_EQ(std::string(est.begin(), est.end()), EstimateText);
  EXPECT_EQ(doc.FindNode("Model")->Count(), 2);
  EXPECT_EQ(doc.FindNode("Camera"), nullptr);
}

// The final position proves that the main document was not consumed: it equals the container magic
// plus the header length. Version() still works because it comes from the header.
TEST_F(TWrittenDocument, HeaderOnlyReadStopsAfterTheHeader) {
  stream.SetPosition(0);
  TXBS3DFile file(nullptr);
  file.SetLoadHeaderOnly(true);
  file.LoadFromStream(stream);
  EXPECT_EQ(file.Header().FindNode("Version")->AsInteger(), 8);
  EXPECT_EQ(file.Version(), 8);
  EXPECT_EQ(stream.Position(), int64_t(4 + headerBytes.size()));
  EXPECT_EQ(file.FindNode("Model"), nullptr);
  EXPECT_EQ(file.FindNode("Estimate"), nullptr);
  EXPECT_EQ(file.FileHeader(), X3DMagicOV85);
}

TEST_F(TWrittenDocument, ReadsBackEqual) {
  stream.SetPosition(0);
  TXBS3DFile file(nullptr);
  file.LoadFromStream(stream);
  EXPECT_EQ(stream.Position(), stream.Size());
  TXBS3DFile again(nullptr);
  stream.SetPosition(0);
  again.LoadFromStream(stream);
  // Two independent loads must agree first. Saving one of them again must then reproduce the
  // original stream byte for byte, compressed part included.
  EXPECT_EQ(file.DataString(), again.DataString());
  EXPECT_EQ(file.Header().DataString(), headerBytes);
  TMemoryStream out;
  file.SaveToStream(out);
  EXPECT_EQ(Bytes(out), Bytes(stream));
  // The objects read back.
  TDesigner3D ds2;
  // The nodes are loaded into a second designer, so the objects checked are built from the file
  // and not those still held by the fixture.
  file.LoadList(file.ModelNode(), ds2.Model());
  ASSERT_EQ(ds2.Model()->Count(), 2);
  EXPECT_EQ(ds2.Model()->Objects(0)->Name(), "ball");
}

// The container is filled by a good load first, so a rejected stream has something to destroy.
// Both the main document and the header must stay as they were, for a wrong magic and for a stream
// too short to hold one.
TEST_F(TWrittenDocument, WrongMagicKeepsTheContainer) {
  stream.SetPosition(0);
  TXBS3DFile file(nullptr);
  file.LoadFromStream(stream);
  const std::string before = file.DataString();
  const std::string headerBefore = file.Header().DataString();
  std::vector<uint8_t> bytes = Bytes(stream);
  bytes[3] = '6'; // "OV86"
  TMemoryStream bad(bytes);
  try {
    file.LoadFromStream(bad);
    FAIL() << "no error";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Invalid XBS file header");
  }
  EXPECT_EQ(file.DataString(), before);
  EXPECT_EQ(file.Header().DataString(), headerBefore);
  TMemoryStream empty;
  EXPECT_THROW(file.LoadFromStream(empty), EReadError);
  EXPECT_EQ(file.DataString(), before);
}

TEST(XBS3DFile, HeaderChecksLeaveThePosition) {
  struct Case {
    const char* magic;
    bool header, any;
  } cases[] = {{"OV85", true, true},   {"OVFL", false, true}, {"OFE2", false, true},
               {"OV86", false, false}, {"OV8", false, false}, {"", false, false}};
  for (const Case& c : cases) {
    // Ten filler bytes put the magic at offset 10, which shows that the checks read from the
    // current position and not from the start. The last two cases end before four bytes are
    // available.
    std::string bytes = std::string(10, 'x') + c.magic;
    TMemoryStream s(bytes.data(), bytes.size());
    s.SetPosition(10);
    EXPECT_EQ(TXBS3DFile::CheckHeader(s), c.header) << c.magic;
    EXPECT_EQ(s.Position(), 10);
    EXPECT_EQ(TXBS3DFile::CheckAnyHeader(s), c.any) << c.magic;
    // Both checks must restore the position: the second one starts where the first left the
    // stream.
    EXPECT_EQ(s.Position(), 10);
  }
}

TEST(XBS3DFile, DocumentWithoutHeaderLoads) {
  TDesigner3D ds;
  TUndo3D undo(&ds);
  TSphere3D* sphere = TSphere3D::CreateOwned(ds.Model());
  undo.Added(sphere, "add");
  TXBS3DFile doc(&ds);
  doc.WriteHeader();
  doc.EstimateNode()->SetData(EstimateText.data(), EstimateText.size());
  doc.SaveList(ds.Model(), doc.ModelNode());
  ds.Camera()->SaveToXBS(doc.CameraNode(true));
  undo.SaveTo(doc.UndoNode());
  TMemoryStream s;
  s.WriteBuffer("OVFL", 4);
  // The qualified call bypasses the TXBS3DFile override, which would write a container magic and
  // header of its own after the OVFL already in the stream.
  doc.TXBSDoc::SaveToStream(s); // the document alone
  s.SetPosition(0);

  TXBS3DFile file(nullptr);
  file.LoadFromStream(s);
  EXPECT_EQ(file.FileHeader(), X3DMagicOVFL);
  EXPECT_EQ(file.ModelNode()->Count(), 1);
  const std::vector<uint8_t>& est = file.EstimateNode()->Data();
  EXPECT_EQ(std::string(est.begin(), est.end()), EstimateText);
  EXPECT_NE(file.CameraNode(false), nullptr);
  EXPECT_GT(file.UndoNode()->Count(), 0);
  // No header was in the stream, yet the header nodes can still be asked for and come back empty
  // rather than null.
  EXPECT_EQ(file.ArticleNode()->Count(), 0);
  EXPECT_EQ(file.ThumbnailNode()->DataSize(), 0);
  s.SetPosition(0);
  TPictureBitmap bitmap;
  EXPECT_FALSE(TXBS3DFile::LoadThumbnailStream(s, bitmap));
}

// A PNG head of that size, followed by filler.
std::vector<uint8_t> PngHead(uint32_t w, uint32_t h, size_t size) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // Width and height are appended most significant byte first, as PNG stores them: 4097 becomes 00
  // 00 10 01.
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8)
      png.push_back(uint8_t(v >> shift));
  // The head takes 24 bytes, so a smaller size would cut it off instead of padding it.
  png.resize(size, 0);
  return png;
}

// Returns the whole file as a string so that callers can splice it, for example to swap the first
// four bytes or cut it short.
std::string ThumbnailFile(const std::vector<uint8_t>& png) {
  TXBS3DFile file(nullptr);
  file.WriteHeader();
  file.ThumbnailNode()->SetData(png);
  TMemoryStream s;
  file.SaveToStream(s);
  return std::string(reinterpret_cast<const char*>(s.Memory()), s.Size());
}

TEST(XBS3DFile, ThumbnailsThatAreNotDecoded) {
  int decoded = 0;
  SetPNGDecoder([&](const std::vector<uint8_t>&, TPictureBitmap& bitmap) {
    ++decoded;
    bitmap.SetSize(4, 4);
    return true;
  });
  TPictureBitmap bitmap;
  // An unusual size serves as a marker: the stub decoder sets 4 by 4, so a width that is still 7
  // shows the bitmap was left alone.
  bitmap.SetSize(7, 3);
  // Each case breaks one condition. The 100-byte image has a valid 8 by 8 head and fails on its
  // length alone; the others that carry an image use 200 bytes, the length that the accepted case
  // at the end also has.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"100 bytes", ThumbnailFile(PngHead(8, 8, 100))},
      {"no thumbnail", ThumbnailFile({})},
      {"wider than the limit", ThumbnailFile(PngHead(4097, 8, 200))},
      {"taller than the limit", ThumbnailFile(PngHead(8, 40000, 200))},
      {"not a PNG", ThumbnailFile(std::vector<uint8_t>(200, 'x'))},
      {"exchange document", "OFE2" + ThumbnailFile(PngHead(8, 8, 200)).substr(4)},
      {"damaged header", ThumbnailFile(PngHead(8, 8, 200)).substr(0, 30)},
  };
  for (const Case& c : cases) {
    TMemoryStream s(c.bytes.data(), c.bytes.size());
    EXPECT_FALSE(TXBS3DFile::LoadThumbnailStream(s, bitmap)) << c.what;
    EXPECT_EQ(bitmap.Width, 7) << c.what;
  }
  // Counting calls shows that the rejections happen before the decoder runs, not because it
  // refused.
  EXPECT_EQ(decoded, 0);
  // At the limit the decoder is asked.
  const std::string ok = ThumbnailFile(PngHead(4096, 4096, 200));
  TMemoryStream s(ok.data(), ok.size());
  EXPECT_TRUE(TXBS3DFile::LoadThumbnailStream(s, bitmap));
  EXPECT_EQ(decoded, 1);
  EXPECT_EQ(bitmap.Width, 4);
  // The decoder outlives this test unless it is removed, and it holds a reference to the local
  // counter. Avoid ASSERT macros above, since they return early and would skip this line.
  SetPNGDecoder(nullptr);
}

struct TFragmentFile : ::testing::Test {
  TDesigner3D ds;
  // One file per test: the tests may run at the same time.
  std::string path = (std::filesystem::path(ORV_TEST_OUTPUT_DIR) /
                      (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".fr3d"))
                         .string();

  // Saves a tree that mixes solid and construction objects at three levels. The source designer
  // dies with this call, so the tests see only what the file holds.
  void Write(bool furniture, bool withFastener) {
    std::filesystem::create_directories(ORV_TEST_OUTPUT_DIR);
    TDesigner3D src;
    TXBS3DFile file(&src);
    file.WriteHeader();
    auto article = TFurnArticle::Create(&src);
    article->SetName("Shelf");
    article->SetCode("S-1");
    article->SetDatumMode(fdmFaceFace);
    article->SetFurniture(furniture);
    article->SaveToXBS(file.ArticleNode());
    TModelLimits::CreateOwned(src.Model());
    TAuxLine3D::CreateOwned(src.Model());
    // The outer block holds a sphere and the inner block; the inner block holds an auxiliary line,
    // limits and a sphere.
    TFurnBlock* outer = TFurnBlock::CreateOwned(src.Model());
    TSphere3D::CreateOwned(outer);
    TFurnBlock* inner = TFurnBlock::CreateOwned(outer);
    TAuxLine3D::CreateOwned(inner);
    TModelLimits::CreateOwned(inner);
    TSphere3D::CreateOwned(inner);
    if (withFastener) {
      auto fastener = TFastener::Create(&src);
      fastener->SetName("Hinge");
      // Saving the fastener through a throwaway node leaves its definition in the file, which is
      // what LoadFastener finds later. The node itself is deleted before the file is written.
      TXBSNode* temp = file.NodeNew("temp");
      file.SaveObj(fastener.get(), temp);
      temp->Delete();
    }
    file.SaveList(src.Model(), file.ModelNode());
    file.SaveToFile(path);
  }
};

// The article is not marked as furniture, so the fragment is returned even though the file also
// holds a fastener definition.
TEST_F(TFragmentFile, FragmentBecomesABlockWithoutConstructionObjects) {
  Write(false, true);
  std::unique_ptr<TObject3D> obj = TXBS3DFile::LoadFastenerOrFragement(path, &ds);
  auto* block = dynamic_cast<TFurnBlock*>(obj.get());
  ASSERT_NE(block, nullptr);
  // The block takes its name from the article: name, carriage return, code.
  EXPECT_EQ(block->Name(), "Shelf\rS-1");
  EXPECT_EQ(block->DatumMode(), fdmFaceFace);
  // The model had three top-level objects; the limits and the auxiliary line are dropped, leaving
  // the outer block. The same filter reaches the inner block, which goes from three objects to
  // one.
  ASSERT_EQ(block->Count(), 1);
  auto* outer = static_cast<T3DObjectList*>(block->Objects(0));
  ASSERT_EQ(outer->Count(), 2);
  auto* inner = static_cast<T3DObjectList*>(outer->Objects(1));
  ASSERT_EQ(inner->Count(), 1);
  EXPECT_TRUE(inner->Objects(0)->InheritsFrom(&TSphere3D::ClassInfo));
}

TEST_F(TFragmentFile, FurnitureGivesItsFirstDefinition) {
  Write(true, true);
  std::unique_ptr<TObject3D> obj = TXBS3DFile::LoadFastenerOrFragement(path, &ds);
  auto* fastener = dynamic_cast<TFastener*>(obj.get());
  ASSERT_NE(fastener, nullptr);
  EXPECT_EQ(fastener->Name(), "Hinge");
  std::unique_ptr<TFastener> direct = TXBS3DFile::LoadFastener(path, &ds);
  EXPECT_EQ(direct->Name(), "Hinge");
}

// The two loaders differ when the definition is missing: LoadFastener throws, while the combined
// one falls back to the fragment.
TEST_F(TFragmentFile, NoDefinitionIsAnError) {
  Write(true, false);
  try {
    TXBS3DFile::LoadFastener(path, &ds);
    FAIL() << "no error";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Furniture not found");
  }
  // Without a definition a furniture article still gives the fragment.
  EXPECT_NE(dynamic_cast<TFurnBlock*>(TXBS3DFile::LoadFastenerOrFragement(path, &ds).get()), nullptr);
}

TEST(XBS3DFile, FailedSaveKeepsTheLastFile) {
  const std::string path = (std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "xbs3dfile-kept.b3d").string();
  std::filesystem::create_directories(ORV_TEST_OUTPUT_DIR);
  TXBS3DFile good(nullptr);
  good.WriteHeader();
  good.SaveToFile(path);
  const auto before = std::filesystem::file_size(path);
  // A class without registration fails half-way through the writer.
  struct TFailing : TXBS3DFile {
    using TXBS3DFile::TXBS3DFile;
    void SaveToStream(TStream& stream) override {
      // Some output is produced before the exception, so a save that wrote straight over the
      // target would leave a four-byte file behind.
      stream.WriteBuffer("OV85", 4);
      throw EWriteError("disk full");
    }
  } bad(nullptr);
  EXPECT_THROW(bad.SaveToFile(path), EWriteError);
  EXPECT_EQ(std::filesystem::file_size(path), before);
  // An equal size alone does not prove equal content, so the kept file is loaded as well.
  TXBS3DFile back(nullptr);
  EXPECT_NO_THROW(back.LoadFromFile(path));
}

TEST(XBS3DFile, FailedReadLeavesNoPasswordForTheNextSave) {
  // A header whose name table is marked scrambled: the read fails on the
  // password check.
  TXBS3DFile source(nullptr);
  source.WriteHeader();
  source.Header().SetPassword("secret");
  TMemoryStream bytes;
  // The stream is put together by hand from the container magic and the protected header. No main
  // document follows, as the read has to fail before reaching one.
  bytes.WriteBuffer("OV85", 4);
  source.Header().SaveToStream(bytes);
  bytes.SetPosition(0);
  TXBS3DFile file(nullptr);
  EXPECT_THROW(file.LoadFromStream(bytes), EReadError);
  // The same object is reused on purpose: a password left over from the failed read would go into
  // the next save.
  file.Clear();
  file.WriteHeader();
  TMemoryStream out;
  file.SaveToStream(out);
  out.SetPosition(0);
  // A fresh object has been given no password, so it can load the output only if none was applied.
  TXBS3DFile again(nullptr);
  EXPECT_NO_THROW(again.LoadFromStream(out));
}

TEST(XBS3DFile, VersionThatIsNoNumberReadsAsZero) {
  TXBS3DFile source(nullptr);
  source.WriteHeader();
  source.Header().FindNode("Version")->SetAsString("eight");
  TMemoryStream bytes;
  source.SaveToStream(bytes);
  bytes.SetPosition(0);
  TXBS3DFile file(nullptr);
  // Stopping after the header confines the test to the Version node, whose text cannot be
  // converted and must yield 0 without an exception.
  file.SetLoadHeaderOnly(true);
  EXPECT_NO_THROW(file.LoadFromStream(bytes));
  EXPECT_EQ(file.Version(), 0);
}

} // namespace
} // namespace orv
