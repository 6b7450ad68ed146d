/*
 * Checks that a file name alone leads to the right preview painter and that the painted result
 * keeps the proportions of its source. The fixture writes a small fragment file into a folder of
 * its own; the tests then hand its name to the registry or to the bitmap call and measure what
 * comes back. The painters have to be registered before a lookup, which SetUp does.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "../Doc2DTestSupport.h"
#include "../LdwTestSupport.h"
#include "doc2d/RWFiles.h"
#include "doc2d/qt/FilePreviewQt.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"
#include "platform/FileUtils.h"

namespace orv::test {
namespace {

class TFilePreviewQtTest : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    RegisterDrawingPreviews();
    Doc = NewOknObl();
    Dir = FreshFolder("qtpreview_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  void TearDown() override {
    Doc.reset();
    TDoc2DTest::TearDown();
  }
  // Writes a 300 by 100 drawing, whose 3:1 shape can be recognised in the previews. Dir is joined
  // to the name without a separator, so it has to end with one.
  std::string Fragment() {
    TOblBufer list(ScratchLayerNumber);
    NewLin(&list, TPColor{}, 1, 0, 0, -1, LIN{0, 0, 300, 100});
    TRWFiles::WriteFrgToFile(&list, Dir + "a.frw");
    return Dir + "a.frw";
  }
  std::unique_ptr<TOblOkn> Doc;
  std::string Dir;
};

TEST_F(TFilePreviewQtTest, RegistryPaintsDrawingsAndPictures) {
  auto painter = FindFilePreview(Fragment());
  ASSERT_TRUE(painter);
  QPicture picture;
  ASSERT_TRUE(painter(Dir + "a.frw", picture));
  // The width becomes 2000 and the height follows: 100 * 2000 / 300 = 666.7, rounded to 667.
  EXPECT_EQ(picture.boundingRect().width(), 2000);
  EXPECT_EQ(picture.boundingRect().height(), 667);
  EXPECT_FALSE(FindFilePreview(Dir + "a.txt"));

  QImage jpg(40, 20, QImage::Format_RGB32);
  jpg.fill(Qt::red);
  // The upper-case extension must still find the picture painter; 40 by 20 then becomes 2000 by
  // 1000.
  ASSERT_TRUE(jpg.save(QString::fromStdString(Dir + "p.JPG"), "JPG"));
  auto pic = FindFilePreview(Dir + "p.JPG");
  ASSERT_TRUE(pic);
  QPicture p2;
  EXPECT_TRUE(pic(Dir + "p.JPG", p2));
  EXPECT_EQ(p2.boundingRect().width(), 2000);
  EXPECT_EQ(p2.boundingRect().height(), 1000);
}

TEST_F(TFilePreviewQtTest, BitmapPreviewKeepsTheAspect) {
  const std::string name = Fragment();
  Params().Colors().ColorFon = 0x00FFFFFF;
  QImage img(200, 200, QImage::Format_RGB32);
  ASSERT_TRUE(GetFilePreviewBMP(name, img));
  // The drawing fills the width and a third of the height, centred.
  EXPECT_EQ(img.pixel(100, 10) & 0xFFFFFF, 0xFFFFFFu);
  // An image without a size gets one, 2000 wide, yet the call returns false, so the width says
  // nothing about success.
  QImage none;
  EXPECT_FALSE(GetFilePreviewBMP(name, none));
  EXPECT_EQ(none.width(), 2000);
  QImage txt(10, 10, QImage::Format_RGB32);
  EXPECT_FALSE(GetFilePreviewBMP(Dir + "x.txt", txt));
}

TEST_F(TFilePreviewQtTest, ScreenImageAsBitmapAndJpeg) {
  NewLin(Doc->Items(1)->Items(1), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 50, 50});
  ASSERT_TRUE(SaveScreenImage(Dir + "s.jpg", Doc.get(), Pnt{0, 0}, Pnt{50, 50}));
  QImage back;
  ASSERT_TRUE(back.load(QString::fromStdString(Dir + "s.jpg")));
  EXPECT_GT(back.width(), 100);
  ASSERT_TRUE(SaveScreenImage(Dir + "s.bmp", Doc.get(), Pnt{0, 0}, Pnt{50, 50}));
  const auto bytes = ReadFileBytes(Dir + "s.bmp");
  // The two headers of a plain BMP take 14 + 40 = 54 bytes, so a larger file holds pixels too.
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_FALSE(SaveScreenImage(Dir + "s.png", Doc.get(), Pnt{0, 0}, Pnt{50, 50}));
}

} // namespace
} // namespace orv::test
