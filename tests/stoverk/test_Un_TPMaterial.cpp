#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "../support/FileTestSupport.h"
#include "stoverk/Un_TPMaterial.h"
#include "stoverk/Un_TypeBaseData.h"

namespace stoverk {
namespace {

using orv::test::FreshTestDir;
using orv::test::WriteText;

// Pictures by file name; the files themselves exist but are empty, the
// loader hands out the pixels.
class TPMaterial : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = FreshTestDir("stoverk/tp-material");
    Old = SetPictureLoader([this](const std::string& file, orv::TBmpImage& pic) {
      auto it = Pictures.find(file);
      if (it == Pictures.end()) return false;
      pic = it->second;
      return true;
    });
  }
  void TearDown() override { SetPictureLoader(Old); }
  // A picture file whose pixel (x, y) is colour(x, y).
  std::string Picture(
      const std::string& name, int32_t w, int32_t h,
      std::function<uint32_t(int32_t, int32_t)> colour = [](int32_t x, int32_t y) {
        return uint32_t((x & 0xFF) << 16 | (y & 0xFF) << 8 | 7);
      }) {
    const std::string file = Dir + "/" + name;
    WriteText(file, "");
    orv::TBmpImage pic;
    pic.Width = w;
    pic.Height = h;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        pic.Pixels.push_back(colour(x, y));
    Pictures[file] = pic;
    return file;
  }
  static std::array<int, 3> Rgb(const TPreviewBitmap& b, int32_t x, int32_t y) {
    const uint32_t c = b.Pixel(x, y);
    return {int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF)};
  }
  std::string Dir;
  std::map<std::string, orv::TBmpImage> Pictures;
  TPictureLoader Old;
};

using RGB = std::array<int, 3>;

TEST_F(TPMaterial, DefaultsAndTheStoredParametersBothWays) {
  const TTPMaterial d("Дуб");
  EXPECT_EQ(d.Name(), "Дуб");
  EXPECT_FLOAT_EQ(d.AmbientLight(), 0.5f);
  EXPECT_FLOAT_EQ(d.Shiness(), 64);
  EXPECT_FLOAT_EQ(d.Bright(), 0.7f);
  EXPECT_FLOAT_EQ(d.TexSX(), 1000);
  EXPECT_FLOAT_EQ(d.TexSY(), 1000);
  EXPECT_EQ(d.DiffuseColor(), 65280);
  EXPECT_FALSE(d.ColorUse());
  EXPECT_EQ(d.GetMaxImageSize(), 100);

  const std::string tex = Dir + "/tex/";
  std::filesystem::create_directories(tex + "wood");
  Picture("tex/wood/oak.jpg", 8, 8);
  TBaseTexture p;
  p.SetNameTexture("wood/oak.jpg");
  p.SetTransparentValue(0.25);
  p.SetShinessValue(32);
  p.SetAmbientLight(0.4);
  p.SetDimensX(500);
  p.SetDimensY(250);
  p.SetAngle(45);
  p.SetRetry(true);
  p.SetColor(128);
  p.SetHasColor(true); // not read: a named texture that exists is shown
  TTPMaterial m(p, tex);
  EXPECT_EQ(m.Path(), tex + "wood/oak.jpg");
  EXPECT_FALSE(m.ColorUse());
  EXPECT_TRUE(m.Retry());
  EXPECT_FLOAT_EQ(m.TexSX(), 500);
  EXPECT_FLOAT_EQ(m.TexSY(), 250);
  EXPECT_EQ(m.DiffuseColor(), 128);

  TBaseTexture back;
  m.CopyToBaseTexture(back, tex);
  EXPECT_EQ(back.NameTexture(), "wood/oak.jpg");
  EXPECT_FALSE(back.HasColor());
  EXPECT_DOUBLE_EQ(back.TransparentValue(), 0.25);
  EXPECT_DOUBLE_EQ(back.DimensY(), 250);
  EXPECT_DOUBLE_EQ(back.Angle(), 45);
  EXPECT_TRUE(back.Retry());
  EXPECT_EQ(back.Color(), 128);
  // Written back under another folder the texture is not in it: a colour.
  m.CopyToBaseTexture(back, Dir + "/other/");
  EXPECT_EQ(back.NameTexture(), "");
  EXPECT_TRUE(back.HasColor());

  // A texture file that no longer exists turns into a colour preview.
  p.SetNameTexture("wood/gone.jpg");
  TTPMaterial gone(p, tex);
  EXPECT_EQ(gone.Path(), "");
  EXPECT_TRUE(gone.ColorUse());
}

TEST(TexturePathTail, WholeFolderPartsAfterNormalising) {
  const struct {
    const char *Path, *Folder, *Tail;
  } cases[] = {
      {"/data/frw/kant/k1.frw", "/data/frw/", "kant/k1.frw"},
      {"/data/frw/kant/k1.frw", "/data/frw", "kant/k1.frw"},
      {"/data/frw/./kant//k1.frw", "/data/frw/", "kant/k1.frw"},
      {"/data/frw/a/../k.frw", "/data/frw/", "k.frw"},
      {"/data/frw2/k.frw", "/data/frw/", ""},
      {"/data/frw/../k.frw", "/data/frw/", ""},
      {"/data/frw/", "/data/frw/", ""},
      {"/home/u/Textures2/oak.jpg", "/home/u/Textures", ""},
      {"/home/u/Textures/oak.jpg", "/home/u/Textures", "oak.jpg"},
      {"", "/data/frw/", ""},
      {"/data/frw/k.frw", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TexturePathTail(c.Path, c.Folder), c.Tail) << c.Path << " in " << c.Folder;
}

TEST_F(TPMaterial, SampleSidesAndMirroredQuarters) {
  TTPMaterial m;
  EXPECT_THROW(m.SampleSide(0), orv::ERangeError);
  const struct {
    int32_t N, Side;
  } sides[] = {{1, 4}, {7, 4}, {8, 8}, {15, 8}, {64, 64}, {99, 64}, {127, 64}, {128, 100}, {300, 100}};
  for (const auto& s : sides)
    EXPECT_EQ(m.SampleSide(s.N), s.Side) << s.N;

  const struct {
    int32_t W, H;
    bool Retry;
    int32_t RW, RH;
  } cases[] = {{50, 20, false, 32, 16},
               {50, 20, true, 64, 32},
               {70, 130, false, 64, 100},
               {300, 200, false, 100, 100},
               {16, 16, true, 32, 32}};
  for (const auto& c : cases) {
    m.SetPath(Picture("p" + std::to_string(c.W) + "x" + std::to_string(c.H) + ".png", c.W, c.H));
    m.SetRetry(c.Retry);
    m.LoadPixelsData();
    ASSERT_EQ(m.RWidth(), c.RW) << c.W;
    ASSERT_EQ(m.RHeight(), c.RH) << c.H;
    ASSERT_EQ(m.RPixels().size(), size_t(c.RW * c.RH * 3));
    m.FreePixelsData();
  }

  // Mirrored: the upper left quarter is the picture itself, the right and
  // lower halves its mirror images.
  auto at = [&](int32_t x, int32_t y) {
    const auto& p = m.RPixels();
    const size_t i = size_t(y * m.RWidth() + x) * 3;
    return RGB{p[i], p[i + 1], p[i + 2]};
  };
  m.SetRetry(true);
  for (const auto [w, h] : {std::pair{50, 20}, std::pair{16, 16}}) {
    m.SetPath(Picture("m" + std::to_string(w) + ".png", w, h));
    m.LoadPixelsData();
    const int32_t W = m.RWidth(), H = m.RHeight();
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        ASSERT_EQ(at(x, y), at(W - 1 - x, y)) << w << ": " << x << "," << y;
        ASSERT_EQ(at(x, y), at(x, H - 1 - y)) << w << ": " << x << "," << y;
      }
  }
  ASSERT_EQ(m.RWidth(), 32);
  EXPECT_EQ(at(0, 0), (RGB{0, 0, 7}));
  EXPECT_EQ(at(15, 0), (RGB{15, 0, 7}));
  EXPECT_EQ(at(3, 9), (RGB{3, 9, 7}));
  EXPECT_EQ(at(16, 0), (RGB{15, 0, 7}));

  // A picture that does not load empties the path and keeps the pixels.
  const std::string bad = Dir + "/broken.jpg";
  WriteText(bad, "not a picture");
  m.SetPath(bad);
  m.LoadPixelsData();
  EXPECT_EQ(m.Path(), "");
  EXPECT_FALSE(m.PixelsLoaded());
  // No picture at all: the side of 0 is a range error.
  EXPECT_THROW(m.LoadPixelsData(), orv::ERangeError);
}

TEST_F(TPMaterial, BilinearSamplingWrapsAround) {
  TTPMaterial m;
  // Columns 0..3 of red 0, 40, 80, 120.
  m.SetPath(Picture("ramp.png", 4, 4, [](int32_t x, int32_t) { return uint32_t(x * 40) << 16; }));
  m.LoadPixelsData();
  ASSERT_EQ(m.RWidth(), 4);
  double c[3];
  // u = 0 lies half-way between the last and the first column.
  m.InterpolateTexture(0, 0.125, c);
  EXPECT_NEAR(c[0], 60 / 255.0, 1e-6);
  // A texel's centre gives the texel itself.
  m.InterpolateTexture(0.375, 0.375, c);
  EXPECT_NEAR(c[0], 40 / 255.0, 1e-6);
  m.InterpolateTexture(0.5, 0.375, c);
  EXPECT_NEAR(c[0], 60 / 255.0, 1e-6);
  m.InterpolateTexture(-0.625, 3.375, c); // whole turns further
  EXPECT_NEAR(c[0], 40 / 255.0, 1e-6);
  EXPECT_NEAR(c[1], 0, 1e-9);
}

TEST_F(TPMaterial, SphereOnCheckerAndWhiteBackgrounds) {
  TTPMaterial m;
  m.SetColorUse(true);
  m.SetDiffuseColor(128);
  m.SetAmbientLight(0.5f);
  m.SetBright(0);
  TPreviewBitmap b(100, 100);
  m.DrawPreview(b, TPreviewModeTP::mpmFull, TPreviewShapeTP::mpsSphere);
  EXPECT_EQ(Rgb(b, 50, 50), (RGB{180, 0, 0}));
  EXPECT_EQ(Rgb(b, 0, 0), (RGB{102, 102, 102}));
  EXPECT_EQ(Rgb(b, 99, 0), (RGB{51, 51, 51}));
  EXPECT_EQ(Rgb(b, 0, 99), (RGB{51, 51, 51}));
  EXPECT_EQ(Rgb(b, 99, 99), (RGB{102, 102, 102}));
  // Beyond the highlight's reach the light is the ambient part only.
  EXPECT_EQ(Rgb(b, 20, 75), (RGB{64, 0, 0}));
  // On the rim the pixel is the mean of five samples: between shape and
  // background.
  const RGB rim = Rgb(b, 5, 50);
  EXPECT_EQ(rim, (RGB{66, 40, 40}));

  m.SetTransparent(0.4f);
  m.DrawPreview(b, TPreviewModeTP::mpmWhiteBgr, TPreviewShapeTP::mpsSphere);
  EXPECT_EQ(Rgb(b, 50, 50), (RGB{210, 102, 102}));
  EXPECT_EQ(Rgb(b, 0, 0), (RGB{255, 255, 255}));
  // Fully transparent: the background.
  m.SetTransparent(1);
  m.DrawPreview(b, TPreviewModeTP::mpmFull, TPreviewShapeTP::mpsSphere);
  EXPECT_EQ(Rgb(b, 50, 50), (RGB{102, 102, 102}));
  EXPECT_EQ(Rgb(b, 60, 40), (RGB{51, 51, 51}));

  // The highlight: I = 1 at its point; 0.7 more light on every part.
  m.SetTransparent(0);
  m.SetBright(0.7f);
  m.DrawPreview(b, TPreviewModeTP::mpmFull, TPreviewShapeTP::mpsSphere);
  EXPECT_EQ(Rgb(b, 59, 41), (RGB{255, 178, 178}));
}

TEST_F(TPMaterial, CubeFacesAndTheFlatImage) {
  TTPMaterial m;
  m.SetColorUse(true);
  m.SetDiffuseColor(0x0000FF); // red
  m.SetBright(0);
  TPreviewBitmap b(100, 100);
  m.DrawPreview(b, TPreviewModeTP::mpmWhiteBgr, TPreviewShapeTP::mpsCube);
  // s = 90, left = top = 5: the front face's centre (I nearly 1, + 0.5).
  EXPECT_EQ(Rgb(b, 50, 50), (RGB{255, 0, 0}));
  // The top and right faces at I = 0.5: (0.5 + 0.5) * 255.
  EXPECT_EQ(Rgb(b, 60, 20), (RGB{255, 0, 0}));
  m.SetAmbientLight(0.3f);
  m.DrawPreview(b, TPreviewModeTP::mpmWhiteBgr, TPreviewShapeTP::mpsCube);
  EXPECT_EQ(Rgb(b, 60, 20), (RGB{204, 0, 0}));    // top face
  EXPECT_EQ(Rgb(b, 90, 60), (RGB{204, 0, 0}));    // right face
  EXPECT_EQ(Rgb(b, 3, 50), (RGB{255, 255, 255})); // left of the cube
  EXPECT_EQ(Rgb(b, 94, 3), (RGB{255, 255, 255})); // above the top face
  EXPECT_EQ(Rgb(b, 5, 50), (RGB{255, 255, 255})); // the front face is open at its edge

  // The flat image is the texture at (x / W, y / W) over the whole bitmap.
  m.SetColorUse(false);
  m.SetPath(Picture("flat.png", 4, 4, [](int32_t x, int32_t y) { return x < 2 && y < 2 ? 0xFF0000u : 0x0000FFu; }));
  TPreviewBitmap f(8, 8);
  m.DrawPreview(f, TPreviewModeTP::mpmImage, TPreviewShapeTP::mpsSphere);
  EXPECT_EQ(Rgb(f, 1, 1), (RGB{255, 0, 0}));
  EXPECT_EQ(Rgb(f, 5, 5), (RGB{0, 0, 255}));
  EXPECT_FALSE(m.PixelsLoaded()); // loaded for the drawing only
}

TEST_F(TPMaterial, WrongBitmapsAndMissingPictures) {
  TTPMaterial m;
  m.SetColorUse(true);
  TPreviewBitmap b(10, 10);
  b.BitsPerPixel = 32;
  b.Fill(0x123456);
  m.DrawPreview(b, TPreviewModeTP::mpmFull, TPreviewShapeTP::mpsSphere);
  EXPECT_EQ(b.Pixel(5, 5), 0x123456u);

  // The texture chosen but no picture file: the brush fills the bitmap.
  m.SetColorUse(false);
  m.SetPath(Dir + "/none.jpg");
  b.BitsPerPixel = 24;
  b.BrushColor = 0xABCDEF;
  m.DrawPreview(b, TPreviewModeTP::mpmFull, TPreviewShapeTP::mpsSphere);
  EXPECT_EQ(b.Pixel(0, 0), 0xABCDEFu);
  EXPECT_EQ(b.Pixel(5, 5), 0xABCDEFu);

  // A texture on the sphere: white light times the texel.
  m.SetPath(Picture("grey.png", 4, 4, [](int32_t, int32_t) { return 0x808080u; }));
  m.SetBright(0);
  m.DrawPreview(b, TPreviewModeTP::mpmFull, TPreviewShapeTP::mpsSphere);
  const RGB centre = Rgb(b, 5, 5);
  EXPECT_EQ(centre[0], centre[2]);
  EXPECT_NEAR(centre[0], 128, 1);

  // The average colour of the picture.
  m.SetPath(Picture("halves.png", 4, 4, [](int32_t x, int32_t) { return x < 2 ? 0xC80000u : 0x000064u; }));
  m.GetColorFromTexture();
  EXPECT_EQ(m.DiffuseColor(), 100 | 0 << 8 | 50 << 16);
}

TEST(TPMaterialList, TheMaterialsFileAndItsTextureFolder) {
  const std::string xml =
      "<Materials><List>"
      "<Item><Name>Дуб</Name><Color>255</Color><Texture>/tex/Wood/oak.jpg</Texture><TexRetry>True</TexRetry>"
      "<TexSx>500</TexSx><Shiness>32</Shiness><Transparency>0.5</Transparency></Item>"
      "<Item><Name>Бук</Name><Texture>/elsewhere/beech.jpg</Texture></Item>"
      "<Item><UseColor>True</UseColor><Color>65280</Color><Texture>/elsewhere/x.jpg</Texture></Item>"
      "</List></Materials>";
  TTPMaterialList l;
  ASSERT_TRUE(l.LoadFromStringXml(xml, "/tex/"));
  ASSERT_EQ(l.Count(), 3);
  const TTPMaterial& oak = l.Items(0);
  EXPECT_EQ(oak.Name(), "Дуб");
  EXPECT_EQ(oak.Path(), "Wood/oak.jpg");
  EXPECT_FALSE(oak.ColorUse());
  EXPECT_TRUE(oak.Retry());
  EXPECT_EQ(oak.DiffuseColor(), 255);
  EXPECT_FLOAT_EQ(oak.TexSX(), 500);
  EXPECT_FLOAT_EQ(oak.TexSY(), 0); // missing values read as 0
  EXPECT_FLOAT_EQ(oak.Shiness(), 32);
  EXPECT_FLOAT_EQ(oak.Bright(), 0);
  EXPECT_FLOAT_EQ(oak.Transparent(), 0.5f);
  EXPECT_FLOAT_EQ(oak.AmbientLight(), 0.5f); // not in the file: the default
  // Outside the texture folder: the colour instead.
  EXPECT_TRUE(l.Items(1).ColorUse());
  EXPECT_EQ(l.Items(1).Path(), "");
  // A colour material keeps its path as it is; no name is "Noname".
  EXPECT_EQ(l.Items(2).Name(), "Noname");
  EXPECT_EQ(l.Items(2).Path(), "/elsewhere/x.jpg");

  // An empty list, a file without a list, unparsable text, a missing file.
  TTPMaterialList e;
  EXPECT_TRUE(e.LoadFromStringXml("<Materials><List/></Materials>", "/tex/"));
  EXPECT_TRUE(e.LoadFromStringXml("<Materials><Other><A/></Other></Materials>", "/tex/"));
  EXPECT_EQ(e.Count(), 0);
  EXPECT_FALSE(e.LoadFromStringXml("<Materials><List>", "/tex/"));
  EXPECT_FALSE(e.LoadFromFileXml("/no/such/file.xml", "/tex/"));
  EXPECT_EQ(e.AddMaterial("").Name(), "Noname");
}

} // namespace
} // namespace stoverk
