// Video textures, drawn in the off-screen context. The clips are written by
// the test into a temporary folder: one second at 10 frames a second, each
// frame a solid colour (red, then green, then blue).
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GLRenderSupport.h"
#include "platform/TickCount.h"
#include "platform/VideoDecoder.h"
#include "view3d/GLControl.View.h"
#include "view3d/OpenGLRender.AviTexture.h"

using namespace orv;
using namespace orv::test;

namespace {

uint32_t VideoNow = 0;
uint32_t TestTick() {
  return VideoNow;
}

namespace fs = std::filesystem;

const TClipColor Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255};

// Frames 0-2 red (0 ... 300 ms), 3-6 green, 7-9 blue.
std::vector<TClipColor> ClipColors() {
  std::vector<TClipColor> c(3, Red);
  c.insert(c.end(), 4, Green);
  c.insert(c.end(), 3, Blue);
  return c;
}

class AviTexture : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    Dir = new fs::path(fs::temp_directory_path() / ("orv-avi-" + std::to_string(::getpid())));
    fs::create_directories(*Dir);
    ASSERT_TRUE(WriteVideoClip(File("clip.avi"), 320, 240, 10, ClipColors()));
    ASSERT_TRUE(WriteVideoClip(File("wide.avi"), 1280, 720, 10, {Red, Green}));
    ASSERT_TRUE(WriteAudioClip(File("sound.avi"), 1000));
    std::ofstream(File("text.avi")) << "not a video at all";
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(*Dir, ec);
    delete Dir;
    Dir = nullptr;
  }
  static std::string File(const std::string& name) { return (*Dir / name).string(); }

  void SetUp() override {
    VideoNow = 100000;
    Ctx.MakeCurrent();
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  void TearDown() override { glFinish(); }

  TGLAviTexture* Video(const std::string& name) {
    Adapters.push_back(Cache.Load(File(name), false));
    return static_cast<TGLAviTexture*>(Adapters.back()->Texture());
  }
  // Binds the texture and lets it update, as the renderer does.
  static void Use(TGLAviTexture* t) {
    if (!t->IsLoaded()) t->Reload();
    glBindTexture(GL_TEXTURE_2D, t->GLID());
    t->AVIUpdateFrame();
  }
  // The middle pixel of the uploaded texture, read back from OpenGL.
  static TClipColor TextureMiddle(TGLAviTexture* t) {
    glBindTexture(GL_TEXTURE_2D, t->GLID());
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<uint8_t> back(static_cast<size_t>(w) * h * 3);
    if (back.empty()) return {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back.data());
    const uint8_t* p = &back[(static_cast<size_t>(h / 2) * w + w / 2) * 3];
    return {p[0], p[1], p[2]};
  }
  // The colour is the clip's colour give or take the codec's loss.
  static bool Near(TClipColor a, TClipColor b) {
    return std::abs(a.R - b.R) < 40 && std::abs(a.G - b.G) < 40 && std::abs(a.B - b.B) < 40;
  }

  static fs::path* Dir;
  TTickSourceScope Tick{&TestTick};
  TOSMesaContext Ctx{16, 16};
  TGLTextureCache Cache;
  std::vector<std::unique_ptr<TGLTextureAdapter>> Adapters;
};
fs::path* AviTexture::Dir = nullptr;

::testing::AssertionResult ColorIs(const char*, const char*, TClipColor actual, TClipColor expected) {
  if (std::abs(actual.R - expected.R) < 40 && std::abs(actual.G - expected.G) < 40 &&
      std::abs(actual.B - expected.B) < 40)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "colour (" << int(actual.R) << ", " << int(actual.G) << ", " << int(actual.B)
                                       << "), expected (" << int(expected.R) << ", " << int(expected.G) << ", "
                                       << int(expected.B) << ")";
}

} // namespace

TEST(AviTextureSize, LargestPowerOfTwoNotAboveTheSideWithin4To512) {
  const std::pair<int, int> cases[] = {{0, 4},     {3, 4},     {4, 4},     {7, 4},     {8, 8},     {240, 128},
                                       {320, 256}, {480, 256}, {511, 256}, {512, 512}, {640, 512}, {100000, 512}};
  for (auto [side, expected] : cases)
    EXPECT_EQ(TGLAviTexture::TextureSide(side), expected) << side;
}

TEST_F(AviTexture, ClipsGetPowerOfTwoTexturesCappedAt512) {
  struct Case {
    const char* file;
    int w, h;
  };
  for (const Case& c : {Case{"clip.avi", 256, 128}, Case{"wide.avi", 512, 512}}) {
    TGLAviTexture* t = Video(c.file);
    ASSERT_TRUE(t->IsLoaded()) << c.file << ": " << t->OpenError();
    EXPECT_TRUE(t->AviOpen());
    EXPECT_FALSE(t->Tile());
    EXPECT_EQ(t->AVIGLWidth(), c.w) << c.file;
    EXPECT_EQ(t->AVIGLHeight(), c.h) << c.file;
    Use(t);
    GLint w = 0, h = 0, minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(wrapS, GL_REPEAT);
    EXPECT_EQ(wrapT, GL_REPEAT);
    EXPECT_EQ(t->ImageWidth(), c.w);
    EXPECT_EQ(t->ImageHeight(), c.h);
    EXPECT_PRED_FORMAT2(ColorIs, TextureMiddle(t), Red);
    // The whole picture is the frame's colour, top row and bottom row alike.
    const std::vector<uint8_t>& d = t->AVIGLData();
    ASSERT_EQ(d.size(), size_t(c.w) * c.h * 3);
    EXPECT_PRED_FORMAT2(ColorIs, (TClipColor{d[3 * 2], d[3 * 2 + 1], d[3 * 2 + 2]}), Red);
    const size_t last = d.size() - 3 * 3;
    EXPECT_PRED_FORMAT2(ColorIs, (TClipColor{d[last], d[last + 1], d[last + 2]}), Red);
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(AviTexture, UploadsAreThrottledAndOnlyTheFirstIsAWholeImage) {
  TGLAviTexture* t = Video("clip.avi");
  ASSERT_TRUE(t->IsLoaded()) << t->OpenError();
  const int64_t images = TGLAviTexture::ImageUploads(), subImages = TGLAviTexture::SubImageUploads();
  Use(t);
  EXPECT_EQ(TGLAviTexture::ImageUploads(), images + 1);
  EXPECT_EQ(TGLAviTexture::SubImageUploads(), subImages);
  // A second binding 49 ms later uploads nothing.
  VideoNow += 49;
  Use(t);
  EXPECT_EQ(TGLAviTexture::ImageUploads(), images + 1);
  EXPECT_EQ(TGLAviTexture::SubImageUploads(), subImages);
  // 50 ms after the upload: a sub-image update.
  VideoNow += 1;
  Use(t);
  EXPECT_EQ(TGLAviTexture::ImageUploads(), images + 1);
  EXPECT_EQ(TGLAviTexture::SubImageUploads(), subImages + 1);
  VideoNow += 10;
  Use(t);
  EXPECT_EQ(TGLAviTexture::SubImageUploads(), subImages + 1);
  VideoNow += 60;
  Use(t);
  EXPECT_EQ(TGLAviTexture::SubImageUploads(), subImages + 2);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(AviTexture, TheClipLoopsAndAnUnloadedTextureReopens) {
  TGLAviTexture* t = Video("clip.avi");
  ASSERT_TRUE(t->IsLoaded()) << t->OpenError();
  const uint32_t start = VideoNow;
  struct Step {
    uint32_t at; // ms after opening
    TClipColor color;
  };
  // Frames whose time passed between two uploads are dropped; past the end
  // (1000 ms) the clip plays again from its first frame, several times.
  for (const Step& s : {Step{0, Red}, Step{400, Green}, Step{850, Blue}, Step{1050, Red}, Step{1450, Green},
                        Step{1800, Blue}, Step{2100, Red}, Step{5750, Blue}, Step{6020, Red}}) {
    VideoNow = start + s.at;
    Use(t);
    EXPECT_PRED_FORMAT2(ColorIs, TextureMiddle(t), s.color) << "at " << s.at << " ms";
  }
  EXPECT_TRUE(Cache.HasAnimatedTextures());

  // Unloading closes the video and deletes the texture name.
  t->Unload();
  EXPECT_FALSE(t->AviOpen());
  EXPECT_FALSE(t->IsLoaded());
  EXPECT_TRUE(t->AVIGLData().empty());
  EXPECT_FALSE(Cache.HasAnimatedTextures());
  // The next use opens it again: a whole-image upload of the first frame.
  VideoNow += 400;
  const int64_t images = TGLAviTexture::ImageUploads();
  Use(t);
  EXPECT_TRUE(t->AviOpen());
  EXPECT_TRUE(t->IsLoaded());
  EXPECT_EQ(TGLAviTexture::ImageUploads(), images + 1);
  EXPECT_PRED_FORMAT2(ColorIs, TextureMiddle(t), Red);
  EXPECT_TRUE(Cache.HasAnimatedTextures());
}

TEST_F(AviTexture, FilesThatCannotPlayStayClosedAndAreTriedAgain) {
  struct Case {
    const char* file;
    const char* message;
  };
  for (const Case& c : {Case{"sound.avi", "No video decoders found"}, Case{"text.avi", "No video decoders found"},
                        Case{"missing.avi", "File not found"}}) {
    TGLAviTexture* t = Video(c.file);
    EXPECT_EQ(t->OpenError(), c.message) << c.file;
    EXPECT_FALSE(t->AviOpen()) << c.file;
    EXPECT_FALSE(t->IsLoaded()) << c.file;
    EXPECT_EQ(t->GLID(), 0u) << c.file;
    EXPECT_EQ(t->ImageFile(), File(c.file));
    Use(t); // binding nothing uploads nothing
    EXPECT_FALSE(t->IsLoaded()) << c.file;
  }
  EXPECT_FALSE(Cache.HasAnimatedTextures());

  // The renderer tries again at every use: once the file plays, it loads.
  TGLAviTexture* t = Video("sound.avi");
  fs::copy_file(File("clip.avi"), File("sound.avi"), fs::copy_options::overwrite_existing);
  Use(t);
  EXPECT_TRUE(t->IsLoaded()) << t->OpenError();
  EXPECT_EQ(t->OpenError(), "");
  EXPECT_PRED_FORMAT2(ColorIs, TextureMiddle(t), Red);
  EXPECT_TRUE(Cache.HasAnimatedTextures());
  t->Unload();
  ASSERT_TRUE(WriteAudioClip(File("sound.avi"), 1000));
}

TEST_F(AviTexture, APendingOpenGLErrorRaisesWithTheFirstErrorText) {
  glEnable(0xFFFF);         // GL_INVALID_ENUM
  glBindTexture(0xFFFF, 0); // queued behind it
  try {
    Video("clip.avi");
    FAIL() << "no error raised";
  } catch (const EOpenGLError& e) {
    EXPECT_EQ(e.Message(), reinterpret_cast<const char*>(gluErrorString(GL_INVALID_ENUM)));
  }
  // The queue is emptied, and the texture that raised is not left behind
  // in the cache.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_EQ(Cache.Count(), 0);
  // Without an error pending it loads.
  TGLAviTexture* t = Video("clip.avi");
  EXPECT_TRUE(t->IsLoaded()) << t->OpenError();
  EXPECT_EQ(Cache.Count(), 1);
}

TEST(DirectShowError, MessagesByCode) {
  const std::pair<uint32_t, const char*> cases[] = {
      {0x80040200, "Ivalid media type"},
      {0x80040201, "Invalid sub type"},
      {0x80040202, "Need owner"},
      {0x80040216, "File not found"},
      {0x80004005, "DirectShow function failed. Error code 80004005"},
      {0xFFFFFFFF, "DirectShow function failed. Error code FFFFFFFF"},
      {0x1A, "DirectShow function failed. Error code 1A"},
  };
  for (auto [code, message] : cases) {
    const EDirectShowError e(static_cast<int32_t>(code));
    EXPECT_STREQ(e.what(), message);
    EXPECT_EQ(static_cast<uint32_t>(e.ErrorCode()), code);
  }
  EXPECT_STREQ(EDirectShowError(-1).what(), "DirectShow function failed. Error code FFFFFFFF");
  // The named failures carry their text.
  EXPECT_STREQ(EDirectShowError(std::string(SCanNotPlayGraph)).what(), "Can not play graph");
  EXPECT_STREQ(SNoVideoDecoders, "No video decoders found");
  EXPECT_STREQ(SCanNotGetVideoInfo, "Can not get video info");
}

TEST(AviTextureSound, ConversionsOfVolumeAndBalance) {
  EXPECT_EQ(VolumeFromAudio(-2550), 74);
  EXPECT_EQ(VolumeFromAudio(0), 100);
  EXPECT_EQ(VolumeFromAudio(-10000), 0);
  EXPECT_EQ(VolumeToAudio(30), -7000);
  EXPECT_EQ(VolumeToAudio(100), 0);
  EXPECT_EQ(BalanceFromAudio(-2500), -25);
  EXPECT_EQ(BalanceFromAudio(10000), 100);
  EXPECT_EQ(BalanceToAudio(-25), -2500);
}

TEST_F(AviTexture, NoSoundIsPlayed) {
  for (const char* file : {"clip.avi", "sound.avi"}) {
    TGLAviTexture* t = Video(file);
    TGLTextureAdapter* handle = Adapters.back().get();
    t->SetVolume(50);
    handle->SetVolume(50);
    handle->SetBalance(-20);
    EXPECT_EQ(t->Volume(), -1) << file;
    EXPECT_EQ(t->Balance(), 0x7FFFFFFF) << file;
    // Through the kernel's texture handle.
    const TCustomTexture* kernel = handle;
    EXPECT_EQ(kernel->Volume(), -1) << file;
    EXPECT_EQ(kernel->Balance(), 0x7FFFFFFF) << file;
  }
}

// The renderer binds the video and updates it once per 50 ms; while it is
// in use the view's redraw timer runs, and stops once it is not.
namespace {
class TVideoHost : public IGLViewHost {
public:
  TVideoHost(int32_t w, int32_t h) : Ctx(w, h) {}
  bool RCAvailable() const override { return true; }
  bool MakeCurrent() override { return Ctx.MakeCurrent(); }
  void SwapBuffers() override {}
  void Invalidate() override {}
  void Repaint() override {}
  bool HandleAllocated() const override { return true; }
  int32_t ClientWidth() const override { return Ctx.Width(); }
  int32_t ClientHeight() const override { return Ctx.Height(); }
  void SetClientSize(int32_t w, int32_t h) override { Ctx.Resize(w, h); }
  TOSMesaContext Ctx;
};
} // namespace

TEST_F(AviTexture, TheViewDrawsTheVideoAndKeepsItsTimerRunning) {
  TVideoHost host(64, 64);
  TMainThreadQueue queue;
  IMainThreadDispatcher* oldDispatcher = SetMainThreadDispatcher(&queue);
  {
    TGLView view(&host);
    host.Ctx.MakeCurrent();
    view.Render()->SetDefaultOptions();
    view.SetViewport(64, 64);
    TDesigner3D* ds = view.DS();
    TMaterial* mt = ds->MtList()->AddMaterial("Film");
    mt->SetColorUse(false);
    mt->SetPath(File("clip.avi"));
    TSolidBody* box = AddEdgedBox(ds->Model(), {0, 0, 0}, {10, 10, 10});
    box->SetMaterial(mt);
    box->GetTriList(0)->SetMaterial(mt);
    ds->ActiveViewport()->Camera()->SetAngleX(0);
    ds->ActiveViewport()->Camera()->SetAngleY(0);
    ds->ViewAll(20, false);

    EXPECT_FALSE(view.IsAnimated());
    const int64_t images = TGLAviTexture::ImageUploads(), subImages = TGLAviTexture::SubImageUploads();
    view.PaintView();
    EXPECT_TRUE(view.IsAnimated());
    EXPECT_TRUE(view.Timer()->Enabled());
    EXPECT_EQ(TGLAviTexture::ImageUploads(), images + 1);
    // The middle of the view shows the red first frame.
    const uint32_t mid = host.Ctx.Pixel(32, 32);
    EXPECT_GT(mid & 0xFF, 100u);
    EXPECT_LT((mid >> 8) & 0xFF, 60u);
    // Two paints within 50 ms upload one frame.
    VideoNow += 20;
    view.PaintView();
    EXPECT_EQ(TGLAviTexture::ImageUploads(), images + 1);
    EXPECT_EQ(TGLAviTexture::SubImageUploads(), subImages);
    VideoNow += 400;
    view.PaintView();
    EXPECT_EQ(TGLAviTexture::SubImageUploads(), subImages + 1);
    const uint32_t green = host.Ctx.Pixel(32, 32);
    EXPECT_GT((green >> 8) & 0xFF, 100u);
    EXPECT_LT(green & 0xFF, 60u);

    // Without the video in the picture the texture is unloaded at the end
    // of the frame, and the timer stops with the next paint.
    box->GetTriList(0)->SetMaterial(nullptr);
    box->SetMaterial(nullptr);
    view.PaintView();
    EXPECT_FALSE(view.Render()->Textures()->HasAnimatedTextures());
    view.PaintView();
    EXPECT_FALSE(view.Timer()->Enabled());
    view.Timer()->SetEnabled(false);
    host.Ctx.MakeCurrent();
    view.Render()->RCDeleting();
    glFinish();
  }
  SetMainThreadDispatcher(oldDispatcher);
}
