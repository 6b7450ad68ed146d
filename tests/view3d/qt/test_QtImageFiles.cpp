/*
 * Saves small pictures with QImage and reads them back, first directly and then through the
 * installed reader, where the texture code also fits the size to powers of two.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>

#include "view3d/qt/QtImageFiles.h"

using namespace orv;

TEST(QtImageFiles, ReadsPicturesIntoTexturePictures) {
  const std::string dir = std::string(ORV_TEST_OUTPUT_DIR) + "/qt-images";
  std::filesystem::create_directories(dir);
  QImage image(4, 2, QImage::Format_RGB32);
  image.fill(QColor(255, 255, 255));
  image.setPixelColor(3, 1, QColor(0, 0, 255));
  image.setPixelColor(0, 0, QColor(255, 0, 0));
  const std::string png = dir + "/blue-corner.png";
  ASSERT_TRUE(image.save(QString::fromStdString(png)));

  TGLBitmap bm;
  ASSERT_TRUE(ReadImageFileQt(png, bm));
  EXPECT_EQ(bm.Width, 4);
  EXPECT_EQ(bm.Height, 2);
  const std::vector<uint8_t> data = TGLTexture::GetBMPData(bm);
  // Three bytes for each of 4 x 2 pixels give 24. Rows run from the top in red, green, blue order,
  // so the blue pixel (3, 1) starts at (1 * 4 + 3) * 3 = 21.
  ASSERT_EQ(data.size(), 24u);
  EXPECT_EQ(data[0], 0xFF); // top left red
  EXPECT_EQ(data[1], 0x00);
  EXPECT_EQ(data[21], 0x00);
  EXPECT_EQ(data[22], 0x00);
  EXPECT_EQ(data[23], 0xFF);

  EXPECT_FALSE(ReadImageFileQt(dir + "/missing.png", bm));
  // Through the installed reader: a 640 x 200 picture as a texture.
  QImage wide(640, 200, QImage::Format_RGB32);
  wide.fill(QColor(10, 20, 30));
  const std::string jpg = dir + "/wide.jpg";
  ASSERT_TRUE(wide.save(QString::fromStdString(jpg)));
  RegisterQtImageReader();
  TGLBitmap tex;
  TGLTexture::GetTextureBitmap(jpg, "", false, tex);
  // With false both sides go down to a power of two: 640 to 512, and 200 to 128 although 256 is
  // nearer. With true they go up, to 1024 and 256.
  EXPECT_EQ(tex.Width, 512);
  EXPECT_EQ(tex.Height, 128);
  TGLTexture::GetTextureBitmap(jpg, "", true, tex);
  EXPECT_EQ(tex.Width, 1024);
  EXPECT_EQ(tex.Height, 256);
  // The reader is process-wide, so it is removed again for the tests that follow.
  SetImageFileReader(nullptr);
}
