/*
 * Checks the render window from its pixels to its lifetime: the picture before tracing, the row
 * order, the progress display, the size limits, saving and closing. Most tests drive the form
 * directly. The last one registers the window factory and traces a real scene whose size differs
 * from the view's, with a small view class that queues the tracer's calls and runs them on the
 * test's thread. Windows are freed through deferred delete events, so the tests flush these before
 * they look at a guarded pointer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "../../base/BaseTestSupport.h"
#include "../../support/WidgetTestApp.h"
#include "kernel/Kernel3D.h"
#include "view3d/OpenGLRender.Background.h"
#include "view3d/forms/RenderForm.h"

#ifndef ORV_TEST_OUTPUT_DIR
#define ORV_TEST_OUTPUT_DIR "test-output"
#endif

namespace orv {
namespace {

QApplication& App() {
  return test::WidgetApp();
}

// Deferred deletes normally wait for an event loop, which these tests do not run. Asking for that
// event type by name carries them out now.
void DeleteLater() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(RenderForm, UntracedPixelsShowTheCheckerboard) {
  App();
  TRenderForm form(60, 40);
  EXPECT_EQ(form.windowTitle().toStdString(), "Тонирование - 0%");
  const TRenderPicture& b = form.Bitmap();
  struct TCase {
    int32_t X, Y;
    uint32_t Color;
  };
  // The probes fit squares of 10 pixels, white where the column and row numbers add up to an even
  // number: (14, 14) is square 1, 1 and white, (14, 4) is square 1, 0 and grey.
  for (const TCase c : {TCase{4, 4, 0xFFFFFF}, TCase{14, 14, 0xFFFFFF}, TCase{24, 4, 0xFFFFFF}, TCase{14, 4, 0xC0C0C0},
                        TCase{4, 14, 0xC0C0C0}}) {
    SCOPED_TRACE(std::to_string(c.X) + ", " + std::to_string(c.Y));
    EXPECT_EQ(b.PixelFromTop(c.X, c.Y), c.Color);
    // The mask drops the alpha byte. White and grey have equal channels, so the differing byte
    // orders of the two pictures do not matter here.
    EXPECT_EQ(form.Image().pixel(c.X, c.Y) & 0xFFFFFF, c.Color);
  }
}

TEST(RenderForm, RowsCountFromTheBottom) {
  App();
  TRenderForm form(30, 20);
  form.SetColor(0, 0, 0x0000FF); // red, 0x00BBGGRR
  // The opposite corner in blue, so that a swap of rows, columns or channels would show.
  form.SetColor(29, 19, 0xFF0000);
  EXPECT_EQ(form.GetColor(0, 0), 0x0000FFu);
  const QImage image = form.Image();
  // The form's row 0 is the lowest, which is row 19 of 20 in an image counted from the top.
  EXPECT_EQ(image.pixel(0, 19) & 0xFFFFFF, 0xFF0000u); // QRgb is 0xRRGGBB
  EXPECT_EQ(image.pixel(29, 0) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(form.Bitmap().ScanLine(19)[2], 0xFF); // B, G, R bytes
}

TEST(RenderForm, ProgressInCaptionAndBar) {
  App();
  TRenderForm form(30, 20);
  struct TCase {
    double Value;
    const char* Caption;
    int32_t Bar;
  };
  // Values outside 0 to 100 are clamped, and a fraction is shown with one digit. 42.25 is exact in
  // binary, so it is a true tie and must round up to 42.3; rounding to even would give 42.2. The
  // bar takes whole numbers only.
  for (const TCase c : {TCase{150, "Тонирование - 100%", 100}, TCase{42, "Тонирование - 42%", 42},
                        TCase{42.25, "Тонирование - 42.3%", 42}, TCase{-5, "Тонирование - 0%", 0}}) {
    form.Progress(c.Value);
    EXPECT_EQ(form.windowTitle().toStdString(), c.Caption);
    EXPECT_EQ(form.ProgressBar->value(), c.Bar);
  }
}

TEST(RenderForm, WindowSizeFollowsThePictureUpToThreeQuartersOfTheDesktop) {
  App();
  const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
  TRenderForm big(5000, 4000);
  // The picture is larger than the limit, so the desktop decides: a width of 800 gives 800 * 3 / 4
  // = 600.
  EXPECT_EQ(big.width(), desktop.width() * 3 / 4);
  EXPECT_EQ(big.height(), desktop.height() * 3 / 4);
  TRenderForm small(120, 110);
  EXPECT_LT(small.width(), desktop.width() * 3 / 4);
  EXPECT_GT(small.width(), 120);
  // It cannot grow beyond its picture.
  EXPECT_EQ(small.maximumWidth(), small.width());
  EXPECT_EQ(small.maximumHeight(), small.height());
  int32_t w = 500, h = 90;
  // Width and height are changed in place. With the first flag false the width 500 is cut to 200,
  // while the height 90 is already below 100 and stays.
  TRenderPicture::CanResize(false, true, 200, 100, w, h);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 90);
  w = 500, h = 500;
  // With the first flag true the width keeps its 500 despite the limit of 200; the height is cut
  // to 100.
  TRenderPicture::CanResize(true, false, 200, 100, w, h);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 100);
}

TEST(RenderForm, ClosingDuringARenderOnlyHidesEscapeCloses) {
  App();
  // Created with new because the window frees itself when closed. The guarded pointer turns null
  // at that moment, which makes the deletion visible.
  QPointer<TRenderForm> form = new TRenderForm(30, 20);
  form->SetRendering(true);
  form->show();
  // During a render the close only hides the window and clears the rendering flag, so the object
  // is still there after the deferred deletes have run.
  form->close();
  DeleteLater();
  ASSERT_FALSE(form.isNull());
  EXPECT_TRUE(form->isHidden());
  EXPECT_FALSE(form->Rendering());
  form->show();
  // The test sends the release of Escape, not the press.
  QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(form.data(), &esc);
  DeleteLater();
  EXPECT_TRUE(form.isNull()); // after the render an ordinary window: freed
}

TEST(RenderForm, SaveWritesJpegAndBmpAndRefusesOtherExtensions) {
  App();
  const std::filesystem::path dir = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "render-form";
  // Starts from an empty directory, because the count at the end would include files of an earlier
  // run.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  TRenderForm form(30, 20);
  struct TCase {
    const char* Name;
    const char* Magic; // empty: nothing written
  };
  for (const TCase c :
       {TCase{"a.jpg", "\xFF\xD8"}, TCase{"b.JPG", "\xFF\xD8"}, TCase{"c.jpeg", "\xFF\xD8"},
        TCase{"d.JpEg", "\xFF\xD8"}, TCase{"e.bmp", "BM"}, TCase{"f.BMP", "BM"}, TCase{"g.png", ""}, TCase{"h", ""}}) {
    SCOPED_TRACE(c.Name);
    // Records the message dialogs. A new one for each case keeps the messages of one file out of
    // the next check.
    test::TScriptedPresenter presenter;
    const std::string file = (dir / c.Name).string();
    const bool saved = form.SavePicture(file);
    // An empty Magic marks a case that must be refused, so its first character tells the expected
    // result.
    EXPECT_EQ(saved, *c.Magic != 0);
    EXPECT_EQ(std::filesystem::exists(file), saved);
    if (saved) {
      std::ifstream in(file, std::ios::binary);
      std::string head(2, '\0');
      in.read(head.data(), 2);
      // Compares the file's first two bytes, which shows that the extension really chose the
      // format: JPEG starts with FF D8 and BMP with BM.
      EXPECT_EQ(head, c.Magic);
      EXPECT_TRUE(presenter.Shown.empty());
    } else {
      ASSERT_EQ(presenter.Shown.size(), 1u);
      const TTaskDialogConfig& shown = presenter.Shown[0];
      const std::string text = shown.pszMainInstruction + "\n" + shown.pszContent;
      EXPECT_NE(text.find("Неподдерживаемое расширение"), std::string::npos) << text;
    }
  }
  // Only the six pictures: no temporary files are left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 6);
}

// A view for the tracer: plain pixel map, posted calls run by the test.
class TFormTestView : public IRayCastView {
public:
  TFormTestView() {
    DSObj.SetWindowSize(40, 30);
    Bg.SetMode(bmFillColor);
    Bg.SetColor(0x00FF00);
  }
  TDesigner3D* DS() const override { return const_cast<TDesigner3D*>(&DSObj); }
  int32_t Width() const override { return 40; }
  int32_t Height() const override { return 30; }
  TGLBackground* Background() const override { return const_cast<TGLBackground*>(&Bg); }
  TRenderer* Render() const override { return nullptr; }
  void Invalidate() override {}
  void Repaint() override {}
  bool Rendering() const override { return FRendering; }
  // Ending the render also frees the scene. It is moved to a local first, so Scene is already null
  // while the destructor runs and a nested call finds nothing to free again.
  void SetRendering(bool value) override {
    FRendering = value;
    if (!value && Scene) {
      auto scene = std::move(Scene);
      scene.reset();
    }
  }
  void PrepareImage() override {}
  // Pixels are stored row by row: (39, 29) is 29 * 40 + 39 = 1199, the last of 1200.
  uint32_t GetPixel(int32_t x, int32_t y) const override { return Pix[static_cast<size_t>(y * 40 + x)]; }
  void SetPixel(int32_t x, int32_t y, uint32_t v) override { Pix[static_cast<size_t>(y * 40 + x)] = v; }
  void FillLine(int32_t, uint32_t) override {}
  void PostToMainThread(std::function<void()> call) override {
    std::lock_guard<std::mutex> lock(Lock);
    Queue.push_back(std::move(call));
  }
  // Plays the part of the main thread's event loop until the render ends. The limit of 60000
  // turns, with a pause of a millisecond in each idle one, keeps a stuck render from hanging the
  // test forever.
  void RunUntilDone() {
    for (int i = 0; i < 60000 && FRendering; ++i) {
      std::deque<std::function<void()>> calls;
      {
        std::lock_guard<std::mutex> lock(Lock);
        // The calls are taken out under the lock but run without it, so a call may post another
        // one without blocking on the same mutex.
        calls.swap(Queue);
      }
      for (auto& c : calls)
        c();
      // The batch is not cleared after running, so this pauses only when there was nothing to do.
      if (calls.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  TDesigner3D DSObj;
  TGLBackground Bg{nullptr};
  std::vector<uint32_t> Pix = std::vector<uint32_t>(40 * 30, 0);
  bool FRendering = false;
  std::unique_ptr<TRayCastScene> Scene;
  std::mutex Lock;
  std::deque<std::function<void()>> Queue;
};

TEST(RenderForm, ARenderOfAnotherSizeOpensTheWindowWhichOutlivesIt) {
  App();
  RegisterRenderWindow();
  for (const bool closeDuring : {false, true}) {
    SCOPED_TRACE(closeDuring ? "closed during the render" : "open at the end");
    TFormTestView v;
    v.Scene = std::make_unique<TRayCastScene>(&v);
    v.Scene->AddObjects(v.DSObj.Model(), IdentityMatrix);
    // 64 by 48 differs from the view's 40 by 30, so the picture goes to a window of its own.
    v.Scene->SetRenderWidth(64);
    v.Scene->SetRenderHeight(48);
    v.Scene->Trace();
    // Fetched right after Trace, since the scene that knows the window is freed when the render
    // ends.
    QPointer<TRenderForm> form = dynamic_cast<TRenderForm*>(v.Scene->RenderForm());
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Rendering());
    if (closeDuring) form->close();
    v.RunUntilDone();
    ASSERT_FALSE(v.FRendering);
    DeleteLater();
    if (closeDuring) {
      // A window closed during the render is freed once the render is over.
      EXPECT_TRUE(form.isNull());
      continue;
    }
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Rendering());
    EXPECT_EQ(form->windowTitle().toStdString(), "Тонирование - 100%");
    // The last column of the bottom row. The model is empty, so the ray meets only the green fill.
    EXPECT_EQ(form->GetColor(63, 0), 0x00FF00u); // the background, traced
    // A window left open belongs to nobody once the scene is gone, so the test deletes it.
    delete form.data();
  }
  // The factory is global; clearing it keeps later tests from opening windows.
  SetRenderWindowFactory(nullptr);
}

} // namespace
} // namespace orv
