/*
 * Converts 2D drawings, sheets and fragments, into 3D model documents and checks what arrives in
 * them, by file and by stream. Results are read back through ReadDocument and compared by article
 * names, estimate bytes and object count. Where a fixture lacks names or estimate entries, a test
 * first writes its own sheet based on it. Estimate entries depend on the process-wide
 * EstimateEntriesHook, which one test empties and must put back for the tests after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Smeta.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.h"
#include "korvanel/OrvelConvert.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "pricebase/PriceBaseStartup.h"
#include "pricebase/gprdatCena.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/Startup.h"

namespace orv {
namespace {

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Holds plain copies, so the values stay valid after the designer and file object inside
// ReadDocument are gone.
struct TConverted {
  std::string Name, OrderName, Code;
  std::vector<uint8_t> Estimate;
  int32_t Objects = 0;
};

// Reads from the stream's current position, so a memory stream that was just written must be
// rewound first. The stream is parsed before the article, estimate and model are taken from its
// nodes.
TConverted ReadDocument(TStream& stream) {
  TDesigner3D ds;
  TXBS3DFile file(&ds);
  file.LoadFromStream(stream);
  auto article = TFurnArticle::Create(&ds);
  article->LoadFromXBS(file.ArticleNode());
  TConverted c{article->Name(), article->OrderName(), article->Code(), file.EstimateNode()->Data(), 0};
  file.LoadModel(ds.Model());
  c.Objects = ds.Model()->Count();
  return c;
}

class ConvertTest : public ::testing::Test {
protected:
  void SetUp() override {
    StartUp();
    // The folder is named after the running test, so the tests cannot see or overwrite each
    // other's files.
    folder = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "korvanel" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  std::string Fixture(const char* name) { return std::string(ORV_FIXTURES_DIR) + "/ldw/" + name; }
  std::filesystem::path folder;
};

// A sheet whose estimate holds a material with an attendant and an
// operation, written with the price base connected.
std::string SheetWithEstimate(const std::string& fixture, const std::string& target) {
  // These buffers are shared by the whole process, so they are set up only if one is missing;
  // whichever test comes first does it.
  if (!Gpr().WydBufer || !Gpr().SpisMarkerov) InitTypebuf();
  std::unique_ptr<TOblOkn> doc = NewOknObl();
  // An empty result tells the caller that the fixture could not be read; the test asserts on it
  // before converting.
  if (!TRWFiles::ReadLDWFromFile(fixture, doc.get())) return {};
  doc->SaveNameIzdelie = "Шкаф-купе";
  doc->SaveNameZakaz = "З-12";
  auto s = std::make_unique<TSmeta>();
  s->KolZak = 2;
  auto m = std::make_unique<TZapisMaterial>();
  m->imj = "ЛДСП";
  m->Kol = 3;
  m->Cena = 300;
  auto glue = std::make_unique<TZapisMaterial>();
  glue->imj = "Клей";
  // The attendant must be attached before the material is moved into the estimate, because m is
  // null after that move.
  m->SoputM.Add(std::move(glue));
  s->Material.push_back(std::move(m));
  auto o = std::make_unique<TZapisOperacij>();
  o->imj = "Кромление";
  o->Kol = 4;
  s->Operacij.push_back(std::move(o));
  // The estimate hangs on a nested item of the sheet, so the fixture must have a second item
  // inside its first. Another fixture may need other indexes.
  doc->Items(0)->Items(1)->Add(std::move(s));
  TRWFiles::WriteOblToFile(doc.get(), target, false);
  return target;
}

TEST_F(ConvertTest, SheetWithEstimateEntriesKeepsItsEstimate) {
  // Has to come before the sheet is written, since the estimate entries are stored through the
  // price base.
  StartUpPriceBase();
  const std::string sheet = SheetWithEstimate(Fixture("sheet80.ldw"), (folder / "estimate.ldw").string());
  ASSERT_FALSE(sheet.empty());
  const std::string dst = (folder / "estimate.b3d").string();
  ASSERT_EQ(ConvertDrawingFile(sheet, dst), ConvertDone);
  TFileStream in(dst, fmOpenRead);
  const TConverted c = ReadDocument(in);
  EXPECT_EQ(c.Name, "Шкаф-купе");
  EXPECT_EQ(c.OrderName, "З-12");
  // The sheet format keeps no item code: the article's code stays empty.
  EXPECT_EQ(c.Code, "");
  EXPECT_GT(c.Objects, 0);
  // The estimate is searched as text for the material, the operation and the product name, so the
  // test does not depend on its exact layout.
  const std::string xml(c.Estimate.begin(), c.Estimate.end());
  EXPECT_NE(xml.find("ЛДСП"), std::string::npos);
  EXPECT_NE(xml.find("Кромление"), std::string::npos);
  EXPECT_NE(xml.find("Шкаф-купе"), std::string::npos);

  const std::string bytes = ReadAll(sheet);
  TMemoryStream src(bytes.data(), bytes.size());
  TMemoryStream out;
  ASSERT_EQ(ConvertDrawingStream(src, out), ConvertDone);
  // Conversion leaves the position after the written data; without the rewind ReadDocument would
  // find nothing to read.
  out.SetPosition(0);
  const TConverted s = ReadDocument(out);
  EXPECT_EQ(s.Name, c.Name);
  EXPECT_EQ(s.Estimate, c.Estimate);

  // Without the price base the estimate is not dropped: the sheet is
  // refused and an existing target keeps its bytes.
  const TSmetaEntriesIO saved = EstimateEntriesHook();
  // The hook is global, so it is restored at the end of the test. The checks in between are EXPECT
  // and not ASSERT: a failed ASSERT would return early and leave the hook empty for later tests.
  EstimateEntriesHook() = {};
  const std::string before = ReadAll(dst);
  EXPECT_EQ(ConvertDrawingFile(sheet, dst), ConvertNotADrawing);
  EXPECT_EQ(ReadAll(dst), before);
  EstimateEntriesHook() = saved;
}

// Both entry points get the same fixture and must agree on names, code, estimate bytes and object
// count.
TEST_F(ConvertTest, SheetByFileAndByStreamGiveTheSameArticle) {
  const std::string dst = (folder / "sheet.b3d").string();
  ASSERT_EQ(ConvertDrawingFile(Fixture("sheet80.ldw"), dst), ConvertDone);
  TFileStream fromFile(dst, fmOpenRead);
  const TConverted a = ReadDocument(fromFile);

  const std::string bytes = ReadAll(Fixture("sheet80.ldw"));
  TMemoryStream src(bytes.data(), bytes.size());
  TMemoryStream out;
  ASSERT_EQ(ConvertDrawingStream(src, out), ConvertDone);
  out.SetPosition(0);
  const TConverted b = ReadDocument(out);
  EXPECT_EQ(a.Name, b.Name);
  EXPECT_EQ(a.OrderName, b.OrderName);
  EXPECT_EQ(a.Code, b.Code);
  EXPECT_EQ(a.Estimate, b.Estimate);
  EXPECT_EQ(a.Objects, b.Objects);
}

TEST_F(ConvertTest, SheetNamesBecomeTheArticle) {
  // A sheet whose estimate record carries the product and order names.
  if (!Gpr().WydBufer || !Gpr().SpisMarkerov) InitTypebuf();
  const std::string sheet = (folder / "named.ldw").string();
  {
    // The inner scope frees the sheet document before the converter opens the file written from
    // it.
    std::unique_ptr<TOblOkn> doc = NewOknObl();
    ASSERT_TRUE(TRWFiles::ReadLDWFromFile(Fixture("sheet80.ldw"), doc.get()));
    doc->SaveNameIzdelie = "Шкаф-купе";
    doc->SaveNameZakaz = "З-12";
    TRWFiles::WriteOblToFile(doc.get(), sheet, false);
  }
  const std::string dst = (folder / "named.b3d").string();
  ASSERT_EQ(ConvertDrawingFile(sheet, dst), ConvertDone);
  TFileStream in(dst, fmOpenRead);
  const TConverted c = ReadDocument(in);
  EXPECT_EQ(c.Name, "Шкаф-купе");
  EXPECT_EQ(c.OrderName, "З-12");
  EXPECT_GT(c.Objects, 0);

  const std::string bytes = ReadAll(sheet);
  TMemoryStream src(bytes.data(), bytes.size());
  TMemoryStream out;
  ASSERT_EQ(ConvertDrawingStream(src, out), ConvertDone);
  out.SetPosition(0);
  const TConverted s = ReadDocument(out);
  EXPECT_EQ(s.Name, c.Name);
  EXPECT_EQ(s.OrderName, c.OrderName);
}

// A fragment brings no product or order names and no estimate, so the article's fields stay blank
// and the estimate node has no data.
TEST_F(ConvertTest, FragmentHasANewArticle) {
  const std::string dst = (folder / "fragment.b3d").string();
  ASSERT_EQ(ConvertDrawingFile(Fixture("fragment81.frw"), dst), ConvertDone);
  TFileStream in(dst, fmOpenRead);
  const TConverted c = ReadDocument(in);
  EXPECT_EQ(c.Name, "");
  EXPECT_EQ(c.OrderName, "");
  EXPECT_EQ(c.Code, "");
  EXPECT_TRUE(c.Estimate.empty());
}

TEST_F(ConvertTest, NotADrawingLeavesTheTarget) {
  const std::string src = (folder / "notes.txt").string();
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the converter reads it.
  std::ofstream(src) << "just some text\n";
  const std::string dst = (folder / "kept.b3d").string();
  std::ofstream(dst, std::ios::binary) << "old bytes";
  EXPECT_EQ(ConvertDrawingFile(src, dst), ConvertNotADrawing);
  EXPECT_EQ(ReadAll(dst), "old bytes");

  const std::string text = "just some text\n";
  TMemoryStream in(text.data(), text.size());
  TMemoryStream out;
  EXPECT_EQ(ConvertDrawingStream(in, out), ConvertNotADrawing);
  // A refused source must leave the output stream empty, just as the file version leaves an
  // existing target unchanged.
  EXPECT_EQ(out.Size(), 0);
}

} // namespace
} // namespace orv
