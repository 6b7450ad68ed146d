/*
 * Checks how picture files become OpenGL textures and how the shared texture cache hands them out.
 * The fixture puts in a synthetic image reader, so a file name such as 640x200 stands for a
 * picture of that size and nothing is read from disk. Static calls on TGLTexture show the scaled
 * or fallback bitmap without the cache. Loads through the cache return adapters that share one
 * texture per file and tiling, and GL itself is asked for sizes and filters. Reader, default
 * texture, sampling and resource name outlast a test, so each test starts from the values set in
 * SetUp.
 */
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "GLRenderSupport.h"

using namespace orv;
using namespace orv::test;

namespace {
class Textures : public ::testing::Test {
protected:
  void SetUp() override {
    SetImageFileReader(&SyntheticImage);
    Cache()->SetDefaultTexture("");
    Cache()->SetSampling(tsTrilinear);
  }
  // Runs after a failed ASSERT as well, so a test that changes ResourceName or the default texture
  // cannot pass its values on to the next one.
  void TearDown() override {
    SetImageFileReader(nullptr);
    TGLTexture::ResourceName = "DEFTEXTURE";
    Cache()->SetDefaultTexture("");
  }
  static TGLTextureCache* Cache() { return TGLTextureCache::Instance(); }
  TGLScene Scene{64, 64};
};
} // namespace

// GLU's calls must reach the OSMesa context: a mipmapped upload leaves a
// texture of the right size that reads back the uploaded bytes.
TEST_F(Textures, GluBuild2DMipmapsUploadsIntoTheOffscreenContext) {
  // Only the first pixel is given; the other 45 bytes are zero. A row takes 12 bytes, a multiple
  // of 4, so the default unpack alignment fits.
  const uint8_t pixels[4 * 4 * 3] = {10, 20, 30};
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // GLU returns 0 on success. The picture is already 4 x 4, so level 0 keeps its bytes unscaled
  // and level 1 is 2 wide.
  ASSERT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 4, 4, GL_RGB, GL_UNSIGNED_BYTE, pixels), 0);
  GLint w = 0, levels1 = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levels1);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(levels1, 2);
  uint8_t back[4 * 4 * 3] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back);
  EXPECT_EQ(back[0], 10);
  EXPECT_EQ(back[1], 20);
  EXPECT_EQ(back[2], 30);
  glDeleteTextures(1, &id);
}

TEST_F(Textures, PicturesBecomePowersOfTwoAndMirrorWhenTiled) {
  struct Case {
    const char* file;
    bool tile;
    int w, h;
  };
  // Each side is rounded down to a power of two but not below 4: 200 gives 128 although 256 is
  // nearer, and 3 gives 4. Tiling doubles the side first: 5 becomes 10 and then 8. The tiled 1500
  // would reach 2048 but stops at 1024.
  for (const Case& c : {Case{"640x200", false, 512, 128}, Case{"640x200", true, 1024, 256}, Case{"2x5", false, 4, 4},
                        Case{"2x5", true, 4, 8}, Case{"1500x700", true, 1024, 1024}, Case{"300x100", false, 256, 64},
                        Case{"3x3", false, 4, 4}}) {
    TGLBitmap bm;
    TGLTexture::GetTextureBitmap(c.file, "", c.tile, bm);
    EXPECT_EQ(bm.Width, c.w) << c.file << " " << c.tile;
    EXPECT_EQ(bm.Height, c.h) << c.file << " " << c.tile;
  }
  // Tiled: the image and its three mirror images.
  TGLBitmap bm;
  TGLTexture::GetTextureBitmap("640x200", "", true, bm);
  // 127 and 511 are the last row and column of the original quarter, so the seam is compared too:
  // column 511 with its mirror 512.
  for (int y : {0, 17, 100, 127})
    for (int x : {0, 3, 200, 511}) {
      const TColor c = bm.PixelColor(x, y);
      EXPECT_EQ(bm.PixelColor(bm.Width - 1 - x, y), c) << x << "," << y;
      EXPECT_EQ(bm.PixelColor(x, bm.Height - 1 - y), c);
      EXPECT_EQ(bm.PixelColor(bm.Width - 1 - x, bm.Height - 1 - y), c);
    }
  // The ramp rises to the middle and falls again.
  EXPECT_LT(Channel(bm.PixelColor(10, 10), 0), Channel(bm.PixelColor(500, 10), 0));
  // Columns 520 and 1000 mirror 503 and 23, so the brighter one now comes first.
  EXPECT_GT(Channel(bm.PixelColor(520, 10), 0), Channel(bm.PixelColor(1000, 10), 0));
}

TEST_F(Textures, BMPDataIsTopRowFirstRedGreenBlue) {
  TGLBitmap bm;
  TGLTexture::GetTextureBitmap("4x2", "", false, bm);
  ASSERT_EQ(bm.Width, 4);
  ASSERT_EQ(bm.Height, 4); // at least 4 per side
  const std::vector<uint8_t> data = TGLTexture::GetBMPData(bm);
  ASSERT_EQ(data.size(), 4u * 4 * 3);
  // The last three bytes are the bottom right pixel, here pure blue. With blue stored first, the
  // 0xFF would stand two bytes earlier.
  EXPECT_EQ(data[data.size() - 3], 0x00);
  EXPECT_EQ(data[data.size() - 2], 0x00);
  EXPECT_EQ(data[data.size() - 1], 0xFF);
  EXPECT_EQ(data[0], 0); // top-left of the ramp is black
}

TEST_F(Textures, UnreadableFilesFallBackDefaultTextureResourceThenNotice) {
  // The second argument is the default texture, taken when the first file cannot be read.
  TGLBitmap bm = TGLTexture::SourcePicture("missing.jpg", "8x16");
  EXPECT_EQ(bm.Width, 8);
  EXPECT_EQ(bm.Height, 16);
  bm = TGLTexture::SourcePicture("missing.jpg", "also-missing.png");
  EXPECT_EQ(bm.Width, 64); // DEFTEXTURE
  EXPECT_EQ(bm.Height, 64);
  // With the resource gone as well, the last resort is a drawn notice of 200 x 50.
  TGLTexture::ResourceName = "NO-SUCH-RESOURCE";
  bm = TGLTexture::SourcePicture("", "");
  ASSERT_EQ(bm.Width, 200);
  ASSERT_EQ(bm.Height, 50);
  // The text is written at the top left, the rest stays white.
  int dark = 0, darkBelow = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 200; ++x)
      if (bm.PixelColor(x, y) != 0xFFFFFF) (y < 25 && x < 160 ? dark : darkBelow)++;
  EXPECT_GT(dark, 50);
  EXPECT_EQ(darkBelow, 0);
  // A load through the cache uses the same chain.
  auto adapter = Cache()->Load("missing.png", false);
  // The notice is scaled like any picture: 200 x 50 rounds down to 128 x 32.
  EXPECT_EQ(adapter->Texture()->ImageWidth(), 128);
  EXPECT_EQ(adapter->Texture()->ImageHeight(), 32);
}

TEST_F(Textures, CacheMatchesFileAndTilingExactly) {
  auto a = Cache()->Load("Oak.jpg", false);
  auto b = Cache()->Load("oak.jpg", false);
  auto c = Cache()->Load("Oak.jpg", false);
  auto d = Cache()->Load("Oak.jpg", true);
  // Three textures for four loads: letter case and tiling both separate entries, and only c finds
  // the entry of a.
  EXPECT_EQ(Cache()->Count(), 3);
  EXPECT_NE(a->Texture(), b->Texture());
  EXPECT_EQ(a->Texture(), c->Texture());
  EXPECT_EQ(a->Texture()->UsageCount(), 2);
  EXPECT_NE(a->Texture(), d->Texture());
  EXPECT_TRUE(a->Texture()->IsLoaded());
  EXPECT_EQ(a->GetVolume(), -1);
  EXPECT_EQ(a->GetBalance(), 2147483647);
  // The last adapter frees the texture.
  c.reset();
  EXPECT_EQ(a->Texture()->UsageCount(), 1);
  a.reset();
  b.reset();
  d.reset();
  EXPECT_EQ(Cache()->Count(), 0);
}

TEST_F(Textures, VideoFilesByExtension) {
  // Case does not matter, and the short endings wm and mp count too. Only a whole ending after the
  // last path separator matches, so mpeg and dir.avi/file are pictures.
  for (const char* video : {"film.AVI", "x.wm", "clip.MPG", "a.wmv", "b.mp", "c.avi"})
    EXPECT_TRUE(TGLTextureCache::IsVideoFile(video)) << video;
  for (const char* picture : {"a.mpeg", "a.jpg", "noext", "dir.avi/file", "a.av1"})
    EXPECT_FALSE(TGLTextureCache::IsVideoFile(picture)) << picture;
  // Until video playback comes, a video texture never loads.
  auto v = Cache()->Load("film.AVI", false);
  EXPECT_TRUE(v->Texture()->IsVideo());
  EXPECT_FALSE(v->Texture()->IsLoaded());
  EXPECT_FALSE(Cache()->HasAnimatedTextures());
}

TEST_F(Textures, DefaultTextureChangeUnloadsOnlyWhenDifferent) {
  auto a = Cache()->Load("16x16", false);
  ASSERT_TRUE(a->Texture()->IsLoaded());
  Cache()->SetDefaultTexture("");
  EXPECT_TRUE(a->Texture()->IsLoaded());
  // A new default unloads even this texture, which never fell back to it. Reload brings back its
  // own picture, 16 wide and not 32.
  Cache()->SetDefaultTexture("32x32");
  EXPECT_FALSE(a->Texture()->IsLoaded());
  a->Texture()->Reload();
  EXPECT_TRUE(a->Texture()->IsLoaded());
  EXPECT_EQ(a->Texture()->ImageWidth(), 16);
}

TEST_F(Textures, SamplingModesSetTheFilters) {
  struct Case {
    TGLTextureSampling sampling;
    GLint min, mag;
  };
  for (const Case& c : {Case{tsNone, GL_NEAREST, GL_NEAREST}, Case{tsBilinear, GL_LINEAR, GL_LINEAR},
                        Case{tsTrilinear, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR}}) {
    // The sampling is set before the load. The adapter t dies at the end of each pass and frees
    // its texture, so the next pass loads 8x8 anew with its own filters.
    Cache()->SetSampling(c.sampling);
    auto t = Cache()->Load("8x8", false);
    glBindTexture(GL_TEXTURE_2D, t->Texture()->GLID());
    GLint min = 0, mag = 0, wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(min, c.min);
    EXPECT_EQ(mag, c.mag);
    EXPECT_EQ(wrap, GL_REPEAT);
  }
}
