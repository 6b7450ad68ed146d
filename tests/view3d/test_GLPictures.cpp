// The view's painting, bitmap mode and pictures, drawn off-screen.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../base/BaseTestSupport.h"
#include "GLRenderSupport.h"
#include "formats/XBSFormat.h"
#include "view3d/GLControl.View.h"
#include "view3d/Plane3DObjects.h"

using namespace orv;
using namespace orv::test;

namespace {

// Stand-ins for the article and the model limits of hardware models.
class TFurnArticle : public TObject3D {
  ORV_OBJECT3D_CLASS(TFurnArticle)

public:
  // Read by the callback that the preview size test installs with SetFurnitureArticleTest.
  bool Furniture = false;

protected:
  explicit TFurnArticle(const TObject3DInit& init) : TObject3D(init) {}
};
// The constructor is protected, so the tests create objects through this class record with
// CreateOwned, which makes the model their owner.
inline const TObject3DClass TFurnArticle::ClassInfo{"TFurnArticle", &TObject3D::ClassInfo,
                                                    &TObject3DClass::New<TFurnArticle>};
// Derives straight from TObject3D and is visible when created. MakePreview has to hide it for the
// capture and show it again afterwards.
class TModelLimits : public TObject3D {
  ORV_OBJECT3D_CLASS(TModelLimits)

protected:
  explicit TModelLimits(const TObject3DInit& init) : TObject3D(init) {}
};
inline const TObject3DClass TModelLimits::ClassInfo{"TModelLimits", &TObject3D::ClassInfo,
                                                    &TObject3DClass::New<TModelLimits>};

// The window of the view: an off-screen context of the view's size.
class TOffscreenHost : public IGLViewHost {
public:
  TOffscreenHost(int32_t w, int32_t h) : Ctx(w, h) {}
  bool RCAvailable() const override { return true; }
  bool MakeCurrent() override { return !FailMakeCurrent && Ctx.MakeCurrent(); }
  void SwapBuffers() override { ++Swaps; }
  void Invalidate() override { ++Invalidates; }
  void Repaint() override { ++Repaints; }
  bool HandleAllocated() const override { return true; }
  int32_t ClientWidth() const override { return Ctx.Width(); }
  int32_t ClientHeight() const override { return Ctx.Height(); }
  // Passes the new size on to the view, as a window would on resizing. The context is resized
  // first, and View must be set by then, which SetUp does.
  void SetClientSize(int32_t w, int32_t h) override {
    Ctx.Resize(w, h);
    View->SetViewport(w, h);
  }
  TOSMesaContext Ctx;
  TGLView* View = nullptr;
  // Makes MakeCurrent report failure without touching the context, to test how a failed capture is
  // cleaned up.
  bool FailMakeCurrent = false;
  int Swaps = 0;
  int Invalidates = 0;
  int Repaints = 0;
};

// The view gets a pointer to Host, so Host is declared first and destroyed last. Every test starts
// with a 160 by 120 view on a plain white background.
class Pictures : public ::testing::Test {
protected:
  TOffscreenHost Host{160, 120};
  TGLView View{&Host};
  TMainThreadQueue Queue;
  // The initializer installs Queue as the dispatcher, so it must come after Queue. Work sent to
  // the main thread then waits until a test processes the queue.
  IMainThreadDispatcher* OldDispatcher = SetMainThreadDispatcher(&Queue);

  void SetUp() override {
    Host.View = &View;
    Host.Ctx.MakeCurrent();
    View.Render()->SetDefaultOptions();
    View.SetViewport(160, 120);
    View.Background()->SetMode(bmFillColor);
    View.Background()->SetColor(0xFFFFFF);
  }
  void TearDown() override {
    // The timer stops first, since Queue is destroyed before the view. The context is made current
    // again so that the renderer can release its OpenGL objects while it still exists.
    View.Timer()->SetEnabled(false);
    SetMainThreadDispatcher(OldDispatcher);
    Host.Ctx.MakeCurrent();
    View.Render()->RCDeleting();
    // Mesa's software context must not go with drawing still queued.
    glFinish();
  }
  TDesigner3D* DS() { return View.DS(); }
  // y counts down from the top, and the mask drops the high byte so that results compare with
  // plain colour values.
  TColor Color(int32_t x, int32_t y) const { return Host.Ctx.Pixel(x, y) & 0xFFFFFF; }
  int Count(TColor c) const {
    int n = 0;
    for (int32_t y = 0; y < Host.Ctx.Height(); ++y)
      for (int32_t x = 0; x < Host.Ctx.Width(); ++x)
        if (Color(x, y) == c) ++n;
    return n;
  }
  // A second viewport: the first takes the left half, the new one the right.
  TViewport3D* SplitInTwo() {
    TViewport3D* left = DS()->GetViewports(0);
    left->SetRight(0.5);
    auto* right = new TViewport3D(DS());
    right->SetLeft(0.5);
    right->SetRight(1);
    right->SetBottom(0);
    right->SetTop(1);
    return right;
  }
  static std::vector<uint8_t> ReadFile(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  static std::string TempDir() {
    const std::string dir = std::string(ORV_TEST_OUTPUT_DIR) + "/pictures";
    std::filesystem::create_directories(dir);
    return dir;
  }
};

// Reads a big-endian 32-bit number. In a PNG the width is at byte 16 and the height at byte 20,
// after the 8-byte signature and the length and type of the first chunk; the caller first checks
// for at least 24 bytes.
uint32_t BE32(const std::vector<uint8_t>& d, size_t at) {
  return (d[at] << 24) | (d[at + 1] << 16) | (d[at + 2] << 8) | d[at + 3];
}
} // namespace

TEST_F(Pictures, OneViewportHasNoScissorAndNoFramesTwoHaveBoth) {
  DS()->SetCoordinateSystemVisible(false);
  std::vector<bool> scissor;
  // The handler runs once for each viewport drawn, so the vector's length is also the number of
  // viewports painted.
  DS()->OnDrawView2D = [&](TViewport3D*) { scissor.push_back(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE); };
  View.PaintView();
  EXPECT_EQ(scissor, std::vector<bool>{false});
  EXPECT_EQ(Count(0x808080), 0);
  EXPECT_EQ(Count(0xD0B0B0), 0);
  EXPECT_EQ(Host.Swaps, 1);

  TViewport3D* right = SplitInTwo();
  DS()->SetActiveViewport(right);
  scissor.clear();
  View.PaintView();
  EXPECT_EQ(scissor, (std::vector<bool>{true, true}));
  // Grey 2-pixel frames round both halves, the active one's inner frame
  // inside the right half only.
  EXPECT_GT(Count(0x808080), 2 * (160 + 120));
  const int inner = Count(0xD0B0B0);
  EXPECT_GT(inner, 2 * (80 + 120) - 40);
  for (int32_t y = 10; y < 110; ++y)
    for (int32_t x = 0; x < 78; ++x)
      ASSERT_NE(Color(x, y), 0xD0B0B0u) << x << "," << y;
  // Across the border of the halves: the grey frame, then the inner one.
  EXPECT_EQ(Color(79, 60), 0x808080u);
  EXPECT_EQ(Color(80, 60), 0x808080u);
  // The right half starts at x = 80 with one grey pixel; the inner frame takes 81 and 82, and the
  // white background begins at 83.
  EXPECT_EQ(Color(81, 60), 0xD0B0B0u);
  EXPECT_EQ(Color(82, 60), 0xD0B0B0u);
  EXPECT_EQ(Color(83, 60), 0xFFFFFFu);
}

TEST_F(Pictures, MaximizedActiveViewportIsTheOnlyOneAndNarrowViewportsAreSkipped) {
  TViewport3D* right = SplitInTwo();
  std::vector<TViewport3D*> drawn;
  DS()->OnDrawView2D = [&](TViewport3D* v) { drawn.push_back(v); };
  DS()->SetActiveViewport(right);
  right->SetMaximized(true);
  View.PaintView();
  EXPECT_EQ(drawn, std::vector<TViewport3D*>{right});
  // No frames around a maximized viewport.
  EXPECT_EQ(Count(0xD0B0B0), 0);
  right->SetMaximized(false);
  // One pixel wide: skipped; two pixels: drawn.
  right->SetLeft(1 - 1.0 / 160);
  drawn.clear();
  View.PaintView();
  EXPECT_EQ(drawn, std::vector<TViewport3D*>{DS()->GetViewports(0)});
  right->SetLeft(1 - 2.0 / 160);
  drawn.clear();
  View.PaintView();
  EXPECT_EQ(drawn.size(), 2u);
}

TEST_F(Pictures, AxesGlyphIsRedLimeBlueAndTwentyFivePixelsLong) {
  AddEdgedBox(DS()->Model(), {-10, -10, -10}, {10, 10, 10});
  // With both angles at zero the model's X axis points right and its Y axis up on the screen, so
  // the glyph can be searched for along straight lines from the origin.
  DS()->Camera()->SetAngleX(0);
  DS()->Camera()->SetAngleY(0);
  DS()->ViewAll(20, false);
  View.SetDrawLights(false);
  // Line mode keeps the faces of the box, which surrounds the origin, from hiding the axes.
  DS()->SetDrawMode(dmLines);
  View.PaintView();
  const T2DPoint o = DS()->ModelToScreen({0, 0, 0});
  const int ox = static_cast<int>(std::lround(o.x)), oy = static_cast<int>(std::lround(o.y));
  auto redish = [](TColor c) { return Channel(c, 0) > 200 && Channel(c, 1) < 80 && Channel(c, 2) < 80; };
  auto limeish = [](TColor c) { return Channel(c, 1) > 200 && Channel(c, 0) < 80 && Channel(c, 2) < 80; };
  // Searches a 3 by 3 block, which allows for one pixel of rounding in the projected origin. A
  // search at 30 covers 29 to 31, all beyond the 25-pixel end.
  auto near = [&](int x, int y, auto pred) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (pred(Color(x + dx, y + dy))) return true;
    return false;
  };
  // X to the right, Y upwards on the screen, both 25 pixels.
  EXPECT_TRUE(near(ox + 12, oy, redish));
  EXPECT_TRUE(near(ox + 23, oy, redish));
  EXPECT_FALSE(near(ox + 30, oy, redish));
  EXPECT_TRUE(near(ox, oy - 12, limeish));
  EXPECT_TRUE(near(ox, oy - 23, limeish));
  EXPECT_FALSE(near(ox, oy - 30, limeish));
  // The letter X left below the end of its axis.
  EXPECT_TRUE(near(ox + 25 - 4, oy + 3, redish));
  // Z points at the viewer: its blue line is a point at the origin, its
  // letter beside it.
  auto blueish = [](TColor c) { return Channel(c, 2) > 200 && Channel(c, 0) < 80 && Channel(c, 1) < 80; };
  EXPECT_TRUE(near(ox - 7, oy + 3, blueish));
}

TEST_F(Pictures, RedrawRequestsCollapseAndTheTimerFollowsTheAnimation) {
  View.PaintView();
  const int before = Host.Invalidates;
  for (int i = 0; i < 5; ++i)
    View.Render()->RequestRedraw();
  // The first request stays pending until a paint, and the other four are absorbed by it.
  EXPECT_EQ(Host.Invalidates, before + 1);
  // A request while a paint runs is dropped.
  DS()->OnDrawView2D = [&](TViewport3D*) { View.Render()->RequestRedraw(); };
  View.PaintView();
  DS()->OnDrawView2D = nullptr;
  // After the paint: one more full redraw after the draft one, no more.
  EXPECT_EQ(Host.Invalidates, before + 2);
  View.PaintView();
  EXPECT_EQ(Host.Invalidates, before + 2);
  EXPECT_FALSE(View.Timer()->Enabled());
  EXPECT_EQ(View.Timer()->Interval(), 41u);

  TSolidBody* box = AddEdgedBox(DS()->Model(), {0, 0, 0}, {10, 10, 10});
  box->SetAnimated(true);
  EXPECT_TRUE(View.IsAnimated());
  // Starting an animation does not start the timer by itself: each paint decides whether it should
  // run. The same holds below when the animation ends or bitmap mode is left.
  View.PaintView();
  EXPECT_TRUE(View.Timer()->Enabled());
  // Its ticks ask for redraws.
  const int invalidates = Host.Invalidates;
  // Marks the last redraw as done. A request still pending from the paint would absorb those made
  // by the ticks, and the count would not grow.
  View.Render()->Painted();
  // The ticks arrive through the dispatcher, so they take effect only while the queue is
  // processed.
  Queue.ProcessPending(2000);
  EXPECT_GT(Host.Invalidates, invalidates);
  // Never in bitmap mode.
  View.PrepareImage();
  EXPECT_FALSE(View.Timer()->Enabled());
  View.PaintView();
  EXPECT_FALSE(View.Timer()->Enabled());
  View.SetDrawFromBitmap(false);
  View.PaintView();
  EXPECT_TRUE(View.Timer()->Enabled());
  box->SetAnimated(false);
  View.PaintView();
  EXPECT_FALSE(View.Timer()->Enabled());
}

TEST_F(Pictures, PixelMapRowsFromTheBottomAndItsAccessors) {
  // 255, plain red, is the answer for a pixel that does not exist: here there is no pixel map,
  // further down x is outside the row.
  EXPECT_EQ(View.GetPixel(0, 0), 255u);
  View.SetPixel(0, 0, 0x123456); // nothing without a pixel map
  View.FillLine(0, 0x123456);
  EXPECT_TRUE(View.PixMap().empty());

  // The lower half blue, the upper white.
  View.Background()->SetMode(bmInterpolateColor);
  // Red is the low byte, so 0xFF0000 is blue. Only the red channel separates it from the white at
  // the top, which is why red is checked at both ends.
  View.Background()->SetColor(0xFF0000);
  View.Background()->SetTopColor(0xFFFFFF);
  View.PrepareImage();
  ASSERT_TRUE(View.DrawFromBitmap());
  // Three bytes per pixel: 160 * 120 * 3 = 57600.
  ASSERT_EQ(View.PixMap().size(), 160u * 120 * 3);
  EXPECT_GT(Channel(View.GetPixel(80, 0), 2), 200);
  EXPECT_LT(Channel(View.GetPixel(80, 0), 0), 20);
  EXPECT_GT(Channel(View.GetPixel(80, 119), 0), 230);
  View.SetPixel(3, 4, 0x00112233);
  EXPECT_EQ(View.GetPixel(3, 4), 0x00112233u);
  View.FillLine(5, 0xFF0000);
  EXPECT_EQ(View.GetPixel(159, 5), 0xFF0000u);
  // Rows run from 0 to 119; a row just outside either end is ignored.
  View.FillLine(-1, 0);
  View.FillLine(120, 0);
  // An unchecked index would be 5 * 160 + 400 = 1200, which still lies inside the map, in row 7.
  EXPECT_EQ(View.GetPixel(400, 5), 255u);
  // Bitmap mode paints the pixel map: the marked row shows.
  View.PaintView();
  // Row 5 of the pixel map counts from the bottom, while Color counts from the top: 119 - 5 = 114.
  EXPECT_EQ(Color(10, 119 - 5), 0xFF0000u);
  // A size change leaves bitmap mode.
  View.SetViewport(160, 120);
  EXPECT_FALSE(View.DrawFromBitmap());
  EXPECT_TRUE(View.PixMap().empty());
}

TEST_F(Pictures, BitmapOfAnotherSizeGetsOnlyTheCommonPart) {
  View.Background()->SetColor(0x00FF00);
  // A bitmap without a size takes that of the view; one that has a size keeps it.
  TPictureBitmap exact;
  View.DrawPictureToBitmap(exact);
  ASSERT_EQ(exact.Width, 160);
  ASSERT_EQ(exact.Height, 120);
  EXPECT_EQ(exact.Pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(exact.ScanLine(0)[1], 0xFF);
  // Larger than the view: no read past the pixel map, the rest stays black.
  TPictureBitmap large;
  large.SetSize(300, 200);
  View.DrawPictureToBitmap(large);
  EXPECT_EQ(large.Pixel(159, 199), 0x00FF00u);
  EXPECT_EQ(large.Pixel(160, 199), 0u);
  // The picture sits in the lower left corner: rows 80 to 199 hold the view's 120 rows, and row 79
  // is the nearest one left black.
  EXPECT_EQ(large.Pixel(0, 200 - 120 - 1), 0u);
  TPictureBitmap small;
  small.SetSize(20, 10);
  View.DrawPictureToBitmap(small);
  EXPECT_EQ(small.Pixel(19, 9), 0x00FF00u);
}

TEST_F(Pictures, SavePictureChoosesTheFormatByExtension) {
  std::vector<TPictureBitmap> jpegs;
  // The encoder stays installed beyond this call and writes to the local vector, so it has to be
  // removed at the end of the test.
  SetJPEGEncoder([&](const TPictureBitmap& bm) {
    jpegs.push_back(bm);
    return std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xD9};
  });
  const std::string dir = TempDir();
  // Files left by an earlier run would make the checks for written and unwritten files
  // meaningless.
  for (const char* name : {"view.jpg", "view.bmp", "view.JPEG", "view.jpeg", "view.png"})
    std::filesystem::remove(dir + "/" + name);
  TScriptedPresenter presenter;
  // A name without an extension is saved as JPEG, with .jpg appended.
  EXPECT_TRUE(View.SavePicture(dir + "/view", false));
  EXPECT_EQ(ReadFile(dir + "/view.jpg"), (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xD9}));
  ASSERT_EQ(jpegs.size(), 1u);
  EXPECT_EQ(jpegs[0].Width, 160);
  EXPECT_TRUE(View.SavePicture(dir + "/view.JPEG", false));
  EXPECT_TRUE(View.SavePicture(dir + "/view.jpeg", false));
  EXPECT_EQ(jpegs.size(), 3u);
  EXPECT_TRUE(View.SavePicture(dir + "/view.bmp", false));
  const std::vector<uint8_t> bmp = ReadFile(dir + "/view.bmp");
  // 54 bytes of headers and then the pixels. A row takes 160 * 3 = 480 bytes, already a multiple
  // of four, so BMP adds no padding.
  ASSERT_EQ(bmp.size(), 54u + 160 * 3 * 120);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[28], 24); // bits per pixel
  EXPECT_EQ(bmp[18], 160);
  EXPECT_EQ(bmp[22], 120);
  EXPECT_TRUE(presenter.Shown.empty());
  EXPECT_FALSE(View.SavePicture(dir + "/view.png", false));
  EXPECT_FALSE(std::filesystem::exists(dir + "/view.png"));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].pszContent, "Неподдерживаемое расширение");
  // In English the message is translated.
  {
    TLanguageScope english("en");
    View.SavePicture(dir + "/view.tif", false);
    EXPECT_EQ(presenter.Shown.back().pszContent, "Unsupported extension");
  }
  // Nothing while a ray tracing runs.
  View.SetRendering(true);
  EXPECT_FALSE(View.SavePicture(dir + "/busy.bmp", false));
  EXPECT_FALSE(std::filesystem::exists(dir + "/busy.bmp"));
  View.SetRendering(false);
  SetJPEGEncoder(nullptr);
}

TEST_F(Pictures, TruncatCropsToTheModelAndAModelBeyondTheWindowToTheWindow) {
  const std::string dir = TempDir();
  AddEdgedBox(DS()->Model(), {0, 0, 0}, {10, 10, 10});
  DS()->Camera()->SetAngleX(0);
  DS()->Camera()->SetAngleY(0);
  DS()->ViewAll(40, false);
  TPoint min, max;
  DS()->CalculateGabaritsInPixels(min, max);
  // The model must lie strictly inside the window here, otherwise the first crop would be limited
  // by the window and not by the model.
  ASSERT_GT(min.X, 0);
  ASSERT_LT(max.X, 159);
  ASSERT_TRUE(View.SavePicture(dir + "/crop.bmp", true));
  std::vector<uint8_t> bmp = ReadFile(dir + "/crop.bmp");
  const TRect& off = DS()->ActiveViewport()->ViewOffset();
  // Bytes 18 and 19 hold the low half of the BMP width, low byte first. The expected width is the
  // model's extent widened by the viewport's offsets on both sides.
  EXPECT_EQ(bmp[18] | (bmp[19] << 8), max.X + off.Right - (min.X - off.Left));
  // Zoomed in so that the model reaches past every edge.
  DS()->Camera()->SetScale(DS()->Camera()->Scale() * 20);
  ASSERT_TRUE(View.SavePicture(dir + "/crop.bmp", true));
  bmp = ReadFile(dir + "/crop.bmp");
  // The crop is limited to 0..159 by 0..119 and its size is the difference of the ends, so it is
  // one less than the pixel count each way.
  EXPECT_EQ(bmp[18] | (bmp[19] << 8), 159);
  EXPECT_EQ(bmp[22] | (bmp[23] << 8), 119);
}

TEST_F(Pictures, WritePreviewSizeFollowsTheArticle) {
  AddEdgedBox(DS()->Model(), {0, 0, 0}, {100, 50, 30});
  // Writes a preview into a fresh node and reads the size back from the PNG header, so the result
  // is the size of the image itself and not just the one requested.
  auto previewSize = [&](int32_t w, int32_t h) {
    TXBSDoc doc;
    TXBSNode* node = doc.NodeNew("Preview");
    View.WritePreview(node, false, w, h);
    std::vector<uint8_t> png(node->Data().begin(), node->Data().end());
    EXPECT_GE(png.size(), 24u);
    EXPECT_EQ(png[1], 'P');
    return std::pair<uint32_t, uint32_t>{BE32(png, 16), BE32(png, 20)};
  };
  // One side that is not positive is enough to discard both: the 100 is not used.
  EXPECT_EQ(previewSize(-1, 100), (std::pair<uint32_t, uint32_t>{256, 256}));
  EXPECT_EQ(previewSize(64, 48), (std::pair<uint32_t, uint32_t>{64, 48}));
  auto* article = static_cast<TFurnArticle*>(TFurnArticle::ClassInfo.CreateOwned(DS()->Model()));
  // No test installed: the article is not known to be furniture.
  EXPECT_EQ(previewSize(0, 0), (std::pair<uint32_t, uint32_t>{256, 256}));
  SetFurnitureArticleTest([](const TObject3D* obj) { return static_cast<const TFurnArticle*>(obj)->Furniture; });
  EXPECT_EQ(previewSize(0, 0), (std::pair<uint32_t, uint32_t>{256, 256}));
  article->Furniture = true;
  EXPECT_EQ(previewSize(-1, -1), (std::pair<uint32_t, uint32_t>{128, 128}));
  // The test function is shared state, so it is removed to keep later tests from seeing it.
  SetFurnitureArticleTest(nullptr);
  // The view is back at its own size.
  EXPECT_EQ(Host.ClientWidth(), 160);
  EXPECT_EQ(DS()->Width(), 160);
}

TEST_F(Pictures, MakePreviewRestoresEverythingAlsoWhenTheCaptureFails) {
  TSolidBody* a = AddEdgedBox(DS()->Model(), {0, 0, 0}, {10, 10, 10});
  TSolidBody* b = AddEdgedBox(DS()->Model(), {20, 0, 0}, {30, 10, 10});
  TSolidBody* hidden = AddEdgedBox(DS()->Model(), {40, 0, 0}, {50, 10, 10});
  hidden->SetVisible(false);
  TAuxLine3D* aux = static_cast<TAuxLine3D*>(TAuxLine3D::ClassInfo.CreateOwned(DS()->Model()));
  TObject3D* limits = TModelLimits::ClassInfo.CreateOwned(DS()->Model());
  a->SetSelected(true);
  // The values set here differ from those the capture uses, such as 0x123456 against white and
  // dmLines against dmShadeAndLines, so a setting that is not put back shows up in the check.
  View.Background()->SetMode(bmInterpolateColor);
  View.Background()->SetColor(0x123456);
  DS()->SetDrawMode(dmLines);
  DS()->Camera()->SetAngleX(5);
  DS()->Camera()->SetAngleY(7);
  DS()->Camera()->SetScale(3);
  // The expectations in the handler prove nothing if it never runs, so the flag is checked after
  // the preview.
  bool seenDuringCapture = false;
  DS()->OnDrawView2D = [&](TViewport3D*) {
    seenDuringCapture = true;
    EXPECT_FALSE(aux->Visible());
    EXPECT_FALSE(limits->Visible());
    EXPECT_FALSE(b->Visible()); // selection only: a was selected
    EXPECT_EQ(DS()->DrawMode(), dmShadeAndLines);
    EXPECT_EQ(DS()->Width(), 90);
    EXPECT_EQ(View.Background()->Color(), 0xFFFFFFu);
    EXPECT_EQ(View.Render()->LockLevel(), 1);
  };
  // Run after the successful and the failed preview, as both must leave the same state behind. The
  // hidden box must stay hidden: visibility goes back to what it was and is not simply switched
  // on.
  auto check = [&] {
    EXPECT_TRUE(a->Selected());
    EXPECT_FALSE(b->Selected());
    EXPECT_TRUE(b->Visible());
    EXPECT_TRUE(aux->Visible());
    EXPECT_TRUE(limits->Visible());
    EXPECT_FALSE(hidden->Visible());
    EXPECT_EQ(View.Background()->Mode(), bmInterpolateColor);
    EXPECT_EQ(View.Background()->Color(), 0x123456u);
    EXPECT_EQ(DS()->DrawMode(), dmLines);
    EXPECT_EQ(DS()->Camera()->AngleX(), 5);
    EXPECT_EQ(DS()->Camera()->AngleY(), 7);
    EXPECT_EQ(DS()->Camera()->Scale(), 3);
    EXPECT_EQ(Host.ClientWidth(), 160);
    EXPECT_EQ(DS()->Width(), 160);
    EXPECT_EQ(DS()->Height(), 120);
    EXPECT_FALSE(View.DrawFromBitmap());
    EXPECT_EQ(View.Render()->LockLevel(), 0);
  };
  TPictureBitmap bm;
  bm.SetSize(90, 70);
  const int swaps = Host.Swaps;
  View.MakePreview(bm, true, true);
  EXPECT_TRUE(seenDuringCapture);
  EXPECT_EQ(Host.Swaps, swaps); // no buffer swap while the preview is made
  EXPECT_EQ(bm.Width, 90);
  EXPECT_EQ(bm.Pixel(0, 0), 0xFFFFFFu);
  check();

  // The failing run should end before anything is drawn, so the handler with its expectations is
  // taken off first.
  DS()->OnDrawView2D = nullptr;
  Host.FailMakeCurrent = true;
  TPictureBitmap failed;
  failed.SetSize(90, 70);
  EXPECT_THROW(View.MakePreview(failed, true, false), E3DError);
  Host.FailMakeCurrent = false;
  check();
}

TEST_F(Pictures, DisplaySettersInvalidateAsTheViewNeeds) {
  int n = Host.Invalidates;
  View.SetDrawHoleAxesMode(dhamAlways);
  // Raising n inside the expectation demands exactly one further invalidation for each change.
  EXPECT_EQ(Host.Invalidates, ++n);
  View.SetDrawHoleAxesOffset(5);
  EXPECT_EQ(Host.Invalidates, ++n);
  // The outlines show at the next paint when switched on; switching them
  // off repaints at once.
  View.SetRenderObjectBoundary(true);
  EXPECT_EQ(Host.Invalidates, n);
  // Setting the value it already has adds nothing; the single invalidation counted below comes
  // from switching off.
  View.SetRenderObjectBoundary(true);
  View.SetRenderObjectBoundary(false);
  EXPECT_EQ(Host.Invalidates, ++n);
  EXPECT_TRUE(View.DrawLights());
  // The designer draws its overlay with OpenGL.
  EXPECT_NE(dynamic_cast<TOpenGLCanvas*>(DS()->Canvas()), nullptr);
}
