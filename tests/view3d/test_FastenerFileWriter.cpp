// Converted legacy fasteners written as hardware model files and read back
// through the model document reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../support/FileTestSupport.h"
#include "formats/NativeXml.Objects.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/OrvFastenerImport.h"
#include "kernel/Kernel3D.h"
#include "platform/gl/OSMesaContext.h"
#include "view3d/FastenerFileWriter.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/OpenGLRender.AviTexture.h"

namespace orv {
namespace {

std::string ReadAll(const std::string& file) {
  // Binary mode keeps the bytes as they are on disk. A file that can't be opened yields an empty
  // string.
  std::ifstream f(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Thumbnails drawn into an off-screen context while the scope lasts.
class TOffscreenThumbnails {
public:
  // Installs the off-screen maker and keeps the one it replaces, which the destructor puts back,
  // so the change ends with the scope even when an ASSERT leaves the test early.
  TOffscreenThumbnails()
      : FOld(SetFastenerThumbnailContext([](int32_t w, int32_t h) -> std::unique_ptr<IGLContext> {
          return std::make_unique<TOSMesaContext>(w, h);
        })) {}
  ~TOffscreenThumbnails() { SetFastenerThumbnailContext(FOld); }

private:
  TGLContextMaker FOld;
};

// A record of kind 10 with twelve parameters. The importer turns imj into the article's name and
// kod into its code, and the parameters give a model with five holes.
TParamKrepej Hinge() {
  TParamKrepej r(10);
  r.SetParams({35, 45, 6, 22.5, 48, 9.5, 13, 8, 12, 5, 10, 0});
  r.imj = "Петля";
  r.kod = "H-35";
  return r;
}

TEST(FastenerFileWriter, WritesAnUncompressedModelDocument) {
  const std::string file = test::FreshTestDir("FastenerFileWriter/doc") + "/hinge.f3d";
  TOffscreenThumbnails thumbnails;
  TParamKrepej hinge = Hinge();
  TFastenerImporter importer;
  ASSERT_TRUE(importer.ImportFastener(&hinge, file)) << importer.LastError();

  const std::string text = ReadAll(file);
  ASSERT_GT(text.size(), 4u);
  // "OV80" is the mark that opens a compressed model file, so its absence together with readable
  // tags shows plain XML.
  EXPECT_NE(text.substr(0, 4), "OV80") << "not compressed";
  EXPECT_NE(text.find("<Document"), std::string::npos);

  TDesigner3D ds;
  FileFormatX3D::TXml3D xml(&ds);
  xml.LoadFromFile(file);
  TXmlNode root = xml.Root();
  EXPECT_EQ(root.Name(), "Document");
  EXPECT_EQ(root.ReadInteger("VersionMajor"), 8);
  EXPECT_EQ(root.ReadInteger("VersionMinor"), 8);
  std::vector<std::string> children;
  for (int32_t i = 0; i < root.NodeCount(); ++i)
    children.push_back(root.Nodes(i).Name());
  const std::vector<std::string> order = {"Thumbnail", "Article", "FurnList", "Model"};
  // Looks for the four names as a subsequence: each search starts where the last one ended, so
  // other nodes may stand between them but the order must hold.
  for (size_t i = 0, at = 0; i < order.size(); ++i) {
    auto it = std::find(children.begin() + at, children.end(), order[i]);
    ASSERT_NE(it, children.end()) << order[i];
    at = it - children.begin();
  }
  EXPECT_EQ(root.NodeByName("FurnList").NodeCount(), 0);

  std::vector<uint8_t> png;
  ASSERT_TRUE(XmlValueAsBinary(root.NodeByName("Thumbnail"), png));
  int32_t w = 0, h = 0;
  ASSERT_TRUE(PNGImageSize(png, w, h));
  EXPECT_EQ(w, 48);
  EXPECT_EQ(h, 48);
  TPictureBitmap picture;
  // The size check above works on the PNG bytes alone. The pixels are looked at only where the
  // picture can be decoded.
  if (DecodeThumbnailPNG(png, picture)) {
    int white = 0;
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 48; ++x)
        if (picture.Pixel(x, y) == 0xFFFFFF) ++white;
    // Of 2304 pixels more than 576 must be white, and not all of them, so neither an empty picture
    // nor one filled by the model passes.
    EXPECT_GT(white, 48 * 48 / 4) << "a white background";
    EXPECT_LT(white, 48 * 48) << "the model is drawn";
  }

  auto article = TFurnArticle::Create(&ds);
  article->LoadFromXml(xml.ArticleNode());
  EXPECT_EQ(article->Name(), "Петля");
  EXPECT_EQ(article->Code(), "H-35");
  EXPECT_EQ(article->Author(), "Мастер конвертирования крепежа");
  EXPECT_EQ(article->Enterprise(), "Велтарис");
  EXPECT_EQ(article->DatumMode(), fdmFaceFace);
  EXPECT_EQ(article->RotationList().Count(), 3);

  // Has to precede LoadList: the article's rotation list refers to objects by the identifiers
  // stored in the file, and the lookups at the end succeed only if the loaded objects keep them.
  xml.SetRestoreID(true);
  xml.LoadList(xml.ModelNode(), ds.Model());
  int holes = 0;
  for (int32_t i = 0; i < ds.Model()->Count(); ++i)
    if (dynamic_cast<TFastenerHole*>(ds.Model()->Objects(i))) ++holes;
  EXPECT_EQ(holes, 5);
  // The turned objects are found again by their identifiers.
  for (int32_t i = 0; i < article->RotationList().Count(); ++i)
    EXPECT_NE(ds.FindObject(article->RotationList().ID(i)), nullptr) << i;
}

TEST(FastenerFileWriter, ARecordThatMakesNothingWritesNothing) {
  const std::string dir = test::FreshTestDir("FastenerFileWriter/none");
  const std::string file = dir + "/piano.f3d";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // import starts.
  std::ofstream(file) << "kept";
  TOffscreenThumbnails thumbnails;
  TParamKrepej piano(12);
  // A record of kind 12 with this single parameter yields no model. The importer reports that by
  // false and LastError, and the file already at the path keeps its content.
  piano.SetParams({5});
  TFastenerImporter importer;
  EXPECT_FALSE(importer.ImportFastener(&piano, file));
  EXPECT_FALSE(importer.LastError().empty());
  EXPECT_EQ(ReadAll(file), "kept");
}

TEST(FastenerFileWriter, WithoutAThumbnailContextTheErrorPassesOn) {
  const std::string file = test::FreshTestDir("FastenerFileWriter/nocontext") + "/hinge.f3d";
  // A null maker means no context can be had. The old maker is held here and put back at the end,
  // since the setting is global and other tests depend on it.
  const TGLContextMaker old = SetFastenerThumbnailContext(nullptr);
  TParamKrepej hinge = Hinge();
  TFastenerImporter importer;
  // The failure leaves ImportFastener as an exception, unlike a record that makes nothing, and it
  // comes before any file is created.
  EXPECT_THROW(importer.ImportFastener(&hinge, file), EOpenGLError);
  EXPECT_FALSE(std::filesystem::exists(file));
  SetFastenerThumbnailContext(old);
}

} // namespace
} // namespace orv
