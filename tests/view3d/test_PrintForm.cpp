/*
 * Checks the layout DrawPage computes and the drawing calls it makes. A fake canvas with fixed
 * text metrics records the texts and pictures, so expected coordinates can be worked out by hand.
 * Each drawing test fills a TPageContent, passes it with page width, scale and page height, and
 * compares the returned TPageLayout with what the canvas recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view3d/PrintForm.h"

namespace orv {
namespace {

// Lines as high as the font, 5 pixels per character.
class TFakeCanvas : public IPageCanvas {
public:
  void SetFontHeight(int32_t pixels) override { Height = pixels; }
  int32_t FontHeight() const override { return Height; }
  int32_t TextHeight(const std::string&) override { return Height; }
  int32_t TextWidth(const std::string& text) override { return 5 * static_cast<int32_t>(text.size()); }
  void TextOut(int32_t x, int32_t y, const std::string& text) override { Texts.push_back({x, y, text}); }
  void DrawPicture(const TPageRect& dest) override { Pictures.push_back(dest); }

  struct TText {
    int32_t X, Y;
    std::string Text;
  };
  int32_t Height = 0;
  std::vector<TText> Texts;
  std::vector<TPageRect> Pictures;
};

TPageContent Picture(int32_t w, int32_t h) {
  TPageContent c;
  c.PictureWidth = w;
  c.PictureHeight = h;
  // The order is left, top, right, bottom. Only the bottom is 11, so a mix-up with the top would
  // show: 297 - 11 = 286.
  c.Margin = {10, 10, 10, 11};
  return c;
}

TEST(PrintForm, SettingsStartWithArialSevenAndTenMillimetres) {
  const TPrintSettings fresh;
  EXPECT_EQ(fresh.Font.Name, "Arial");
  EXPECT_EQ(fresh.Font.Size, 7);
  EXPECT_EQ(fresh.Margin.Left, 10);
  EXPECT_EQ(fresh.Margin.Top, 10);
  EXPECT_EQ(fresh.Margin.Right, 10);
  EXPECT_EQ(fresh.Margin.Bottom, 10);
  // The shared settings must be one object on each call; the defaults above are read from a
  // separate instance.
  EXPECT_EQ(&TPrintSettings::Global(), &TPrintSettings::Global());
}

TEST(PrintForm, PictureScaledIntoThePageAndCentred) {
  TFakeCanvas canvas;
  const TPageLayout l = DrawPage(canvas, Picture(400, 300), 210, 1, 297);
  EXPECT_EQ(l.Margins, (TPageRect{10, 10, 200, 286}));
  ASSERT_EQ(canvas.Pictures.size(), 1u);
  // Width is the tighter limit: 190 / 400 = 0.475 gives a height of 142, and (276 - 142) / 2 = 67
  // below the top margin gives 77.
  EXPECT_EQ(canvas.Pictures[0], (TPageRect{10, 77, 200, 219}));
  EXPECT_TRUE(canvas.Texts.empty());

  // The scale multiplies the margins: 2 pixels per millimetre.
  TFakeCanvas twice;
  EXPECT_EQ(DrawPage(twice, Picture(400, 300), 420, 2, 594).Margins, (TPageRect{20, 20, 400, 572}));
}

TEST(PrintForm, MarginsLeavingNoRoomDrawNothing) {
  TPageContent c = Picture(400, 300);
  // 99 + 99 = 198 is one more than the page width of 197, so even the caption is left out.
  c.Margin = {99, 10, 99, 10};
  c.CaptionOn = true;
  c.Lines = {"Кухня"};
  TFakeCanvas canvas;
  EXPECT_TRUE(DrawPage(canvas, c, 197, 1, 297).Empty);
  EXPECT_TRUE(canvas.Pictures.empty());
  EXPECT_TRUE(canvas.Texts.empty());
  // 198 mm leave a line of width 0: still a page.
  TFakeCanvas exact;
  EXPECT_FALSE(DrawPage(exact, c, 198, 1, 297).Empty);
}

TEST(PrintForm, CaptionShrinksThePictureDownToHalfTheHeight) {
  {
    SCOPED_TRACE("three lines of Arial 7: the picture makes room");
    TPageContent c = Picture(100, 400);
    TFakeCanvas none;
    const TPageLayout without = DrawPage(none, c, 210, 1, 297);
    c.CaptionOn = true;
    c.Lines = {"one", "two", "three"};
    TFakeCanvas canvas;
    const TPageLayout with = DrawPage(canvas, c, 210, 1, 297);
    // Height 7 + 1 = 8 below the caption top, then 7 per line.
    EXPECT_EQ(with.CaptionTop, 286 - 8);
    EXPECT_EQ(with.TextHeight, 21);
    EXPECT_LT(with.Picture.Bottom - with.Picture.Top, without.Picture.Bottom - without.Picture.Top);
    // The picture may reach down to 278 - 21 = 257. At 100 x 400 it is limited by height, so the
    // lost room shrinks it.
    EXPECT_LE(with.Picture.Bottom, with.CaptionTop - with.TextHeight);
    ASSERT_EQ(canvas.Texts.size(), 3u);
    EXPECT_EQ(canvas.Texts[1].Y - canvas.Texts[0].Y, 7);
    EXPECT_GE(canvas.Texts[0].Y, with.Picture.Bottom);
  }
  {
    SCOPED_TRACE("a large font: the picture keeps half the height above the caption");
    TPageContent c = Picture(100, 400);
    c.CaptionOn = true;
    c.Lines = {"one", "two", "three"};
    c.FontChanged = true;
    c.FontSize = 100;
    TFakeCanvas canvas;
    const TPageLayout l = DrawPage(canvas, c, 210, 1, 297);
    EXPECT_EQ(l.CaptionTop, 286 - 101);
    const int32_t pictureBottom = l.CaptionTop - l.TextHeight;
    // Three lines of 100 would need 300, but the text may rise only to (185 + 10) / 2 = 97, so
    // TextHeight is cut to 88.
    EXPECT_EQ(pictureBottom, (l.CaptionTop + 10) / 2);
    EXPECT_GE(l.Picture.Bottom - l.Picture.Top, pictureBottom - 10 - 1);
  }
}

TEST(PrintForm, CaptionAlignmentAndTheUncheckedBox) {
  struct TCase {
    TCaptionAlign Align;
    int32_t X;
  };
  // "abcd" is 20 pixels wide between the margins 10 and 200.
  for (const TCase t : {TCase{caLeft, 10}, TCase{caCenter, 95}, TCase{caRight, 180}}) {
    TPageContent c = Picture(400, 300);
    c.CaptionOn = true;
    c.Lines = {"abcd"};
    c.Align = t.Align;
    TFakeCanvas canvas;
    DrawPage(canvas, c, 210, 1, 297);
    ASSERT_EQ(canvas.Texts.size(), 1u);
    // Centre is 10 + (190 - 20) / 2 = 95, right is 200 - 20 = 180.
    EXPECT_EQ(canvas.Texts[0].X, t.X);
  }
  TPageContent c = Picture(400, 300);
  c.Lines = {"filled", "but not printed"};
  c.CaptionOn = false;
  TFakeCanvas canvas;
  DrawPage(canvas, c, 210, 1, 297);
  EXPECT_TRUE(canvas.Texts.empty());
  // Lines that are not printed take no room: the rectangle equals the one without a caption.
  EXPECT_EQ(canvas.Pictures.at(0), (TPageRect{10, 77, 200, 219}));
}

} // namespace
} // namespace orv
