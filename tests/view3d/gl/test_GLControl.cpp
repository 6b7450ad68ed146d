/*
 * Checks the GL control by what ends up on the screen, in files and in its log. Most tests make a
 * window, set up a simple scene, grab the framebuffer and compare single pixels or count colours,
 * on a plain background that makes the model stand out. Others count paints to follow the redraw
 * logic and the animation timer, or look at saved pictures and previews. Since controls share a
 * default antialiasing level, a list of sharing controls and a GLU probe, tests that change these
 * put them back.
 */
#include <GL/gl.h>

#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QOpenGLWidget>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "../../base/BaseTestSupport.h"
#include "../GLRenderSupport.h"
#include "GLControlTestSupport.h"
#include "kernel/DebugLog.h"

using namespace orv;
using namespace orv::test;

namespace {
std::string OutputDir(const std::string& sub) {
  const std::string dir = std::string(ORV_TEST_OUTPUT_DIR) + "/" + sub;
  std::filesystem::create_directories(dir);
  return dir;
}
// A file that cannot be opened gives an empty string, so the searches in it simply fail.
std::string ReadText(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
QImage Grab(TGLControl* c) {
  return c->Surface()->grabFramebuffer();
}
// Compares red, green and blue only; the mask removes alpha, which a framebuffer may fill
// differently.
int CountColor(const QImage& image, QRgb rgb) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) ++n;
  return n;
}
// A box turned so that several faces show, on white: whatever is not white in a grabbed image
// belongs to the drawing.
void FrontBox(TGLControl* c) {
  AddEdgedBox(c->Model(), {0, 0, 0}, {100, 60, 40});
  c->DS()->Camera()->SetAngleX(20);
  c->DS()->Camera()->SetAngleY(-30);
  c->DS()->ViewAll(20, false);
  c->Background()->SetMode(bmFillColor);
  c->Background()->SetColor(0xFFFFFF);
}
} // namespace

TEST_F(GLWindowTest, ContextComesUpOnTheSharedFormatAndTheStepsAreLogged) {
  // The log is emptied before use, so lines of an earlier run cannot satisfy the search below.
  const std::string log = OutputDir("gl") + "/control.log";
  { std::ofstream(log) << ""; }
  StartDebugLog(log);
  {
    // The inner scope destroys the window before the log is read; the line about the deleted
    // context is written only then.
    TGLWindow w(120, 90);
    ASSERT_TRUE(w.Control->RCAvailable());
    EXPECT_EQ(w.Control->FSAALevel(), fsaaNone);
    EXPECT_EQ(TGLControl::SharingControls().size(), 1u);
    // Contexts older than version 3 know no profiles, so for them the version is accepted instead.
    EXPECT_TRUE(w.Control->Surface()->format().profile() == QSurfaceFormat::CompatibilityProfile ||
                w.Control->Surface()->format().majorVersion() < 3);
    EXPECT_GE(w.Control->Surface()->format().depthBufferSize(), 24);
  }
  EXPECT_TRUE(TGLControl::SharingControls().empty());
  EXPECT_EQ(TGLControl::PixelFormats().size(), 5u);
  FinishDebugLog();
  const std::string text = ReadText(log);
  size_t at = 0;
  for (const char* line : {"Creating OpenGL context", "Probing pixel format:", "  Antialiasing = 0x", "Succeed!",
                           "Renderer: ", "OpenGL context has been created", "OpenGL context has been deleted"}) {
    // Each search starts at the previous hit, so the steps must appear in this order. A line that
    // is not found leaves the start where it was, and the later ones are still checked.
    const size_t next = text.find(line, at);
    EXPECT_NE(next, std::string::npos) << line << "\n" << text;
    if (next != std::string::npos) at = next;
  }
}

TEST_F(GLWindowTest, FramesOnlyWithSeveralViewportsAndTheScreenshot) {
  TGLWindow w(200, 100);
  TGLControl* c = w.Control;
  FrontBox(c);
  c->DS()->SetCoordinateSystemVisible(false);
  QImage one = Grab(c);
  ASSERT_EQ(one.width(), 200);
  // A single viewport gets neither the grey frame nor the inner one of the active viewport.
  EXPECT_EQ(CountColor(one, qRgb(0x80, 0x80, 0x80)), 0);
  EXPECT_EQ(CountColor(one, qRgb(0xB0, 0xB0, 0xD0)), 0);
  // The model shows: the screenshot under the build folder.
  EXPECT_LT(CountColor(one, qRgb(255, 255, 255)), 200 * 100 - 500);
  const std::string png = OutputDir("gl") + "/view.png";
  ASSERT_TRUE(one.save(QString::fromStdString(png)));
  EXPECT_TRUE(std::filesystem::file_size(png) > 100);

  TViewport3D* left = c->DS()->GetViewports(0);
  // At a width of 200, the edge at 0.5 splits the window into columns 0 to 99 and 100 to 199.
  left->SetRight(0.5);
  auto* right = new TViewport3D(c->DS());
  right->SetLeft(0.5);
  right->SetRight(1);
  right->SetBottom(0);
  right->SetTop(1);
  c->DS()->SetActiveViewport(right);
  QImage two = Grab(c);
  // 0x808080 frames round both; 0xD0B0B0 (blue 0xD0) inside the active one.
  EXPECT_EQ(two.pixel(99, 50) & 0xFFFFFF, qRgb(0x80, 0x80, 0x80) & 0xFFFFFF);
  // Columns 99 and 100 are the two grey frames side by side, 101 and 102 the active viewport's
  // inner frame, two pixels wide. Column 97 shows that the inactive viewport has no inner frame.
  EXPECT_EQ(two.pixel(100, 50) & 0xFFFFFF, qRgb(0x80, 0x80, 0x80) & 0xFFFFFF);
  EXPECT_EQ(two.pixel(101, 50) & 0xFFFFFF, qRgb(0xB0, 0xB0, 0xD0) & 0xFFFFFF);
  EXPECT_EQ(two.pixel(102, 50) & 0xFFFFFF, qRgb(0xB0, 0xB0, 0xD0) & 0xFFFFFF);
  EXPECT_EQ(two.pixel(97, 50) & 0xFFFFFF, qRgb(0xFF, 0xFF, 0xFF) & 0xFFFFFF);
  // Two frames round 100 × 100 pixels make 2 × 396 = 792 grey pixels, whereas a single one round
  // the whole window has 596 and would miss the limit of 600.
  EXPECT_GT(CountColor(two, qRgb(0x80, 0x80, 0x80)), 2 * (200 + 100));
  // Maximized: only the active viewport, in the grey frame of the whole
  // window and without the inner one.
  std::vector<TViewport3D*> drawn;
  // Called for a viewport when it is drawn, so the list shows which ones were painted and in what
  // order.
  c->DS()->OnDrawView2D = [&](TViewport3D* v) { drawn.push_back(v); };
  right->SetMaximized(true);
  QImage max = Grab(c);
  EXPECT_EQ(drawn, std::vector<TViewport3D*>{right});
  EXPECT_EQ(CountColor(max, qRgb(0xB0, 0xB0, 0xD0)), 0);
  EXPECT_EQ(max.pixel(0, 50) & 0xFFFFFF, 0x808080u);
  for (int x : {100, 101, 102})
    EXPECT_NE(max.pixel(x, 50) & 0xFFFFFF, 0x808080u) << x;
  right->SetMaximized(false);
  // A viewport one pixel wide is skipped.
  right->SetLeft(1 - 1.0 / 200);
  drawn.clear();
  Grab(c);
  EXPECT_EQ(drawn, std::vector<TViewport3D*>{left});
  // The hook refers to the local list, which is destroyed before the window, so it has to be
  // removed here.
  c->DS()->OnDrawView2D = nullptr;
}

TEST_F(GLWindowTest, AxesGlyphInTheWindow) {
  TGLWindow w(160, 120);
  TGLControl* c = w.Control;
  AddEdgedBox(c->Model(), {-10, -10, -10}, {10, 10, 10});
  c->DS()->Camera()->SetAngleX(0);
  // With both angles at zero, X points right, Y up and Z at the viewer.
  c->DS()->Camera()->SetAngleY(0);
  c->DS()->ViewAll(20, false);
  c->SetDrawLights(false);
  c->Background()->SetColor(0xFFFFFF);
  c->DS()->SetDrawMode(dmLines);
  const QImage image = Grab(c);
  const T2DPoint o = c->DS()->ModelToScreen({0, 0, 0});
  const int ox = static_cast<int>(std::lround(o.x)), oy = static_cast<int>(std::lround(o.y));
  // Looks for a pixel of nearly pure colour within one pixel of the point, to allow for rounding.
  // The modulo picks the other two channels: for blue, 2, these are 0 and 1.
  auto near = [&](int x, int y, int channel) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const QColor p = image.pixelColor(x + dx, y + dy);
        const int v[3] = {p.red(), p.green(), p.blue()};
        if (v[channel] > 200 && v[(channel + 1) % 3] < 80 && v[(channel + 2) % 3] < 80) return true;
      }
    return false;
  };
  // 22 pixels out lies on an axis 25 long and 30 lies beyond its end, so the pair of checks bounds
  // the length. Image rows grow downwards, hence oy - 22 for a point above the origin.
  EXPECT_TRUE(near(ox + 22, oy, 0)); // X red, 25 pixels to the right
  EXPECT_FALSE(near(ox + 30, oy, 0));
  EXPECT_TRUE(near(ox, oy - 22, 1)); // Y lime, 25 pixels up
  EXPECT_FALSE(near(ox, oy - 30, 1));
  EXPECT_TRUE(near(ox - 7, oy + 3, 2)); // Z blue towards the viewer: its letter
}

TEST_F(GLWindowTest, RedrawRequestsCollapseAndTheTimerRunsOnlyWhileAnimated) {
  TGLWindow w(100, 80);
  TGLControl* c = w.Control;
  // Lets the first paints of the new window pass, so that they are not counted below.
  ProcessFor(100);
  auto paintsAfter = [&](int requests) {
    const int64_t before = c->View()->PaintCount();
    for (int i = 0; i < requests; ++i)
      c->Render()->RequestRedraw();
    ProcessFor(250);
    return c->View()->PaintCount() - before;
  };
  const int64_t one = paintsAfter(1);
  EXPECT_GE(one, 1);
  EXPECT_LE(one, 2); // the draft frame and its full redraw
  // Six requests made before the event loop runs must cost no more paints than one.
  EXPECT_EQ(paintsAfter(6), one);
  EXPECT_FALSE(c->View()->Timer()->Enabled());

  TSolidBody* box = AddEdgedBox(c->Model(), {0, 0, 0}, {10, 10, 10});
  box->SetAnimated(true);
  ProcessUntil([&] { return c->View()->Timer()->Enabled(); });
  EXPECT_TRUE(c->View()->Timer()->Enabled());
  // About 24 frames a second; generous bounds on a loaded machine.
  const int64_t before = c->View()->PaintCount();
  ProcessFor(500);
  // Half a second at 24 frames would be about 12 paints; three already prove that the timer drives
  // them.
  EXPECT_GE(c->View()->PaintCount() - before, 3);
  // Never in bitmap mode.
  c->PrepareImage();
  EXPECT_FALSE(c->View()->Timer()->Enabled());
  // Leaves the bitmap mode that PrepareImage switched on, so that the window draws the model
  // itself again.
  c->SetDrawFromBitmap(false);
  box->SetAnimated(false);
  c->Render()->RequestRedraw();
  ProcessUntil([&] { return !c->View()->Timer()->Enabled(); });
  EXPECT_FALSE(c->View()->Timer()->Enabled());
}

TEST_F(GLWindowTest, SavePictureWritesJPEGAndBMPFromTheWindow) {
  TGLWindow w(120, 80);
  FrontBox(w.Control);
  const std::string dir = OutputDir("gl-pictures");
  // Removes the picture of an earlier run, which could otherwise hide a failed save.
  std::filesystem::remove(dir + "/view.jpg");
  // A name without an extension becomes a JPEG file with ".jpg" added.
  ASSERT_TRUE(w.Control->SavePicture(dir + "/view", false));
  QImage jpg(QString::fromStdString(dir + "/view.jpg"), "JPG");
  ASSERT_FALSE(jpg.isNull());
  EXPECT_EQ(jpg.width(), 120);
  EXPECT_EQ(jpg.height(), 80);
  // White background survives the encoding at the corner.
  EXPECT_GT(jpg.pixelColor(1, 1).red(), 240);
  ASSERT_TRUE(w.Control->SavePicture(dir + "/view.bmp", false));
  QImage bmp(QString::fromStdString(dir + "/view.bmp"), "BMP");
  ASSERT_FALSE(bmp.isNull());
  EXPECT_EQ(bmp.width(), 120);
  EXPECT_EQ(bmp.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
  // Takes the message in place of a dialog, so it must exist before the call that fails.
  TScriptedPresenter presenter;
  // An unsupported extension gives false, one message and no file.
  EXPECT_FALSE(w.Control->SavePicture(dir + "/view.gif", false));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir + "/view.gif"));
  // The window still paints the model afterwards.
  EXPECT_FALSE(w.Control->DrawFromBitmap() && w.Control->View()->Timer()->Enabled());
}

TEST_F(GLWindowTest, PreviewOfTheWindowRestoresItsSize) {
  TGLWindow w(150, 100);
  FrontBox(w.Control);
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Thumbnail");
  w.Control->WritePreview(node, false, -1, 0);
  const std::vector<uint8_t>& png = node->Data();
  // The signature and the header up to width and height fill the first 24 bytes of a PNG file, so
  // anything useful is longer.
  ASSERT_GT(png.size(), 24u);
  QImage image;
  ASSERT_TRUE(image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
  // The preview is always square at 256, whatever the window measures; here it is 150 × 100.
  EXPECT_EQ(image.width(), 256);
  EXPECT_EQ(image.height(), 256);
  EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_LT(CountColor(image, qRgb(255, 255, 255)), 256 * 256 - 1000); // the model is in it
  // Drawing the preview changes the size for a while. Control and designer must both be back at
  // the old one, with the bitmap mode off.
  EXPECT_EQ(w.Control->width(), 150);
  EXPECT_EQ(w.Control->DS()->Width(), 150);
  EXPECT_FALSE(w.Control->DrawFromBitmap());
}

TEST_F(GLWindowTest, AntialiasingChangeRecreatesEverySharingControl) {
  TGLWindow a(80, 60), b(80, 60);
  ASSERT_EQ(TGLControl::SharingControls().size(), 2u);
  // Set on one control only, yet it becomes the default and rebuilds the surface of the other as
  // well. That happens through events, hence the wait.
  a.Control->SetFSAALevel(fsaa8x);
  EXPECT_EQ(TGLControl::DefaultFSAALevel(), fsaa8x);
  ProcessUntil([&] { return a.Control->RCAvailable() && b.Control->RCAvailable(); });
  ASSERT_TRUE(a.Control->RCAvailable());
  ASSERT_TRUE(b.Control->RCAvailable());
  // The rebuilt controls must be listed once each, not added a second time.
  EXPECT_EQ(TGLControl::SharingControls().size(), 2u);
  // Both asked for 8 samples and report what their framebuffers have.
  for (TGLControl* c : {a.Control, b.Control}) {
    // glGetIntegerv answers for the current context, so each control's own must be made current
    // first.
    c->Surface()->makeCurrent();
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    // A driver may grant fewer samples than asked for, so any count from 1 to 8 will do, and the
    // reported level must follow the real one.
    EXPECT_GT(samples, 0);
    EXPECT_LE(samples, 8);
    EXPECT_EQ(c->FSAALevel(), LevelFromSamples(samples));
  }
  EXPECT_EQ(a.Control->FSAALevel(), b.Control->FSAALevel());
  const QImage image = Grab(b.Control);
  EXPECT_EQ(image.width(), 80);
  // Capture from a multisampled framebuffer.
  b.Control->Background()->SetMode(bmFillColor);
  b.Control->Background()->SetColor(0x00FF00);
  b.Control->PrepareImage();
  // Multisampled pixels must be resolved before they can be read. Pure green has the same value in
  // either byte order.
  EXPECT_EQ(b.Control->GetPixel(40, 30), 0x00FF00u);
  b.Control->SetDrawFromBitmap(false);
  // Puts the shared default level back too, so later tests start without antialiasing.
  a.Control->SetFSAALevel(fsaaNone);
  ProcessUntil([&] { return a.Control->RCAvailable() && b.Control->RCAvailable(); });
  EXPECT_EQ(a.Control->FSAALevel(), fsaaNone);
  EXPECT_EQ(b.Control->FSAALevel(), fsaaNone);
}

TEST_F(GLWindowTest, DroppedFilesInDropOrderOnlyWithAHandler) {
  TGLWindow w(60, 40);
  EXPECT_FALSE(w.Control->acceptDrops());
  std::vector<std::string> got;
  w.Control->SetOnFilesDrop([&](const std::vector<std::string>& files) { got = files; });
  EXPECT_TRUE(w.Control->acceptDrops());
  QMimeData mime;
  // The handler must get b before a, so the order is that of the drop and not sorted. The web
  // address is no local file and is left out.
  mime.setUrls({QUrl::fromLocalFile("/tmp/b.b3d"), QUrl::fromLocalFile("/tmp/a.f3d"), QUrl("http://x/y")});
  // What the window's drop handler hands on (outside a drag and drop session).
  EXPECT_TRUE(w.Control->DropMimeData(mime));
  EXPECT_EQ(got, (std::vector<std::string>{"/tmp/b.b3d", "/tmp/a.f3d"}));
  w.Control->SetOnFilesDrop(nullptr);
  // Taking the handler away must also stop the widget from accepting drops.
  EXPECT_FALSE(w.Control->acceptDrops());
  EXPECT_FALSE(w.Control->DropMimeData(mime)) << "nothing is taken without a handler";
}

TEST_F(GLWindowTest, MissingGLUIsReported) {
  TScriptedPresenter presenter;
  // The probe is static and shared by all controls. It is put back before the assertions, since a
  // failing ASSERT would leave the test with the false probe in place.
  const auto probe = TGLControl::GLUProbe;
  TGLControl::GLUProbe = [] { return false; };
  {
    TGLWindow w(40, 30);
    EXPECT_TRUE(w.Control->RCAvailable()); // it still paints
  }
  TGLControl::GLUProbe = probe;
  // The lack of the library is reported exactly once and does not keep the control from getting
  // its context.
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].pszContent, "There is no GLU library on the computer");
}
