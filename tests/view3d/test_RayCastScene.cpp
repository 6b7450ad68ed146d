/*
 * Checks a ray-casting scene without a real window, using a fake view and a fake render window
 * that keep their pixels in vectors. Some tests call PrepareRender and then ask for tasks, trace
 * rays or smooth a line by hand, which fixes the order of events. Others call Trace, which starts
 * real workers. Calls posted to the main thread wait in the view's locked queue until the test
 * thread drains it, so results of a full render are read after RunUntilDone. A scene handed to the
 * view is destroyed when the view's rendering flag is cleared, while a scene held by the test
 * outlives that.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "kernel/DebugLog.h"
#include "kernel/Kernel3D.h"
#include "view3d/OpenGLRender.Background.h"
#include "view3d/RayCastScene.h"

#ifndef ORV_TEST_OUTPUT_DIR
// A relative path, so without a definition from the build the log goes under the directory the
// tests are run from.
#define ORV_TEST_OUTPUT_DIR "test-output"
#endif

namespace orv {
namespace {

// A view with a plain pixel map and a queue of main-thread calls.
class TTestView : public IRayCastView {
public:
  TTestView(int32_t w, int32_t h) : W(w), H(h), Pix(static_cast<size_t>(w * h), 0) {
    DSObj.SetWindowSize(w, h);
    Bg.SetMode(bmFillColor);
    Bg.SetColor(0x00FF00);
  }
  // The interface asks for a mutable pointer from a const method, hence the cast; the object stays
  // owned by the view.
  TDesigner3D* DS() const override { return const_cast<TDesigner3D*>(&DSObj); }
  int32_t Width() const override { return W; }
  int32_t Height() const override { return H; }
  TGLBackground* Background() const override { return const_cast<TGLBackground*>(&Bg); }
  TRenderer* Render() const override { return nullptr; }
  void Invalidate() override { ++Invalidations; }
  void Repaint() override {}
  bool Rendering() const override { return FRendering; }
  void SetRendering(bool value) override {
    FRendering = value;
    if (!value && Scene) {
      // Moving the scene out first leaves the member null before the destructor runs, so a nested
      // call with false finds nothing to free a second time.
      auto scene = std::move(Scene);
      scene.reset();
    }
  }
  void PrepareImage() override {
    ++Prepared;
    // The filler differs from the red and green the tests look for, so a pixel that was never
    // traced cannot pass as a result.
    std::fill(Pix.begin(), Pix.end(), 0x123456u);
  }
  uint32_t GetPixel(int32_t x, int32_t y) const override { return Pix[static_cast<size_t>(y * W + x)]; }
  void SetPixel(int32_t x, int32_t y, uint32_t v) override { Pix[static_cast<size_t>(y * W + x)] = v; }
  void FillLine(int32_t y, uint32_t color) override {
    // Remembers the order in which lines were marked; tests compare it with the order of tasks.
    Markers.push_back(y);
    for (int32_t x = 0; x < W; ++x)
      SetPixel(x, y, color);
  }
  // Workers call this from their own threads, so the queue is touched under the lock and nothing
  // is run here.
  void PostToMainThread(std::function<void()> call) override {
    std::lock_guard<std::mutex> lock(QueueLock);
    Queue.push_back(std::move(call));
  }
  // Runs the posted calls until the rendering flag is cleared; false after
  // the time limit.
  bool RunUntilDone(double seconds = 60) {
    // A steady clock keeps the limit right even if the system time is changed during the test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (FRendering) {
      if (std::chrono::steady_clock::now() > end) return false;
      // Sleeps just when the queue was empty; after a batch has run, the flag is checked again at
      // once.
      if (!Drain()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Runs calls that arrived after the last batch was taken, so none is left behind when the flag
    // has been cleared.
    Drain();
    return true;
  }
  bool Drain() {
    std::deque<std::function<void()>> calls;
    {
      std::lock_guard<std::mutex> lock(QueueLock);
      // Takes the whole queue in one step and releases the lock before running anything. A call
      // that posts another one would otherwise lock the same non-recursive mutex twice.
      calls.swap(Queue);
    }
    for (auto& c : calls)
      c();
    // The calls are run but not removed from the local deque, so this is true exactly when at
    // least one call ran.
    return !calls.empty();
  }

  TDesigner3D DSObj;
  TGLBackground Bg{nullptr};
  int32_t W, H;
  std::vector<uint32_t> Pix;
  bool FRendering = false;
  // Set by tests that let the view end the scene's life. When a test keeps the scene itself this
  // stays null and clearing the rendering flag destroys nothing.
  std::unique_ptr<TRayCastScene> Scene;
  std::vector<int32_t> Markers;
  int32_t Invalidations = 0;
  int32_t Prepared = 0;
  std::mutex QueueLock;
  std::deque<std::function<void()>> Queue;
};

class TTestWindow : public IRenderWindow {
public:
  TTestWindow(int32_t w, int32_t h, int32_t* freed) : W(w), H(h), Pix(static_cast<size_t>(w * h), 0), Freed(freed) {}
  void SetColor(int32_t x, int32_t y, uint32_t c) override { Pix[static_cast<size_t>(y * W + x)] = c; }
  uint32_t GetColor(int32_t x, int32_t y) const override { return Pix[static_cast<size_t>(y * W + x)]; }
  void Progress(double value) override { LastProgress = value; }
  void RepaintPicture() override { ++Repaints; }
  bool Rendering() const override { return FRendering; }
  void SetRendering(bool value) override { FRendering = value; }
  void ShowWindow() override { Shown = true; }
  void Free() override {
    // The counter lives outside the window, so a test can still read it after the window has
    // deleted itself. This also means the window must be created with new.
    ++*Freed;
    delete this;
  }
  int32_t W, H;
  std::vector<uint32_t> Pix;
  int32_t* Freed;
  // Starts at a value no finished render leaves, since the end of a render is expected to report
  // 100.
  double LastProgress = -1;
  int32_t Repaints = 0;
  bool FRendering = false;
  bool Shown = false;
};

void AddTri(TTriMesh* mesh, const TVector3d& a, const TVector3d& b, const TVector3d& c) {
  T3DTriangle* t = mesh->TriLists(0)->Add();
  t->Vertex1 = a;
  t->Vertex2 = b;
  t->Vertex3 = c;
  t->CalcNormal();
  // Uses the normal computed just before, so the two calls cannot change places.
  t->ApplyNormal(t->Normal);
}

// A square in z = 0 facing +z, seen head-on by a front view that fits it.
TMaterial* AddFacingSquare(TTestView& v, TColor color) {
  TMaterial* mt = v.DSObj.MtList()->AddMaterial("Square");
  mt->SetColorUse(true);
  mt->SetDiffuseColor(color);
  mt->SetBrightValue(0);
  TTriMesh* mesh = TTriMesh::CreateOwned(v.DSObj.Model());
  // AddTri writes into list 0 of the mesh, so the list has to exist before the first triangle is
  // added.
  TTriangleList::Create(mesh, mt);
  // The vertex order decides the facing side: (200, 0, 0) × (200, 200, 0) points to +z, towards
  // the viewer. Reversing it would turn the square away.
  AddTri(mesh, {-100, -100, 0}, {100, -100, 0}, {100, 100, 0});
  AddTri(mesh, {-100, -100, 0}, {100, 100, 0}, {-100, 100, 0});
  for (int32_t i = 0; i < v.DSObj.Model()->Count(); ++i)
    v.DSObj.Model()->Objects(i)->SizeChanged();
  TCamera3D* cam = v.DSObj.Camera();
  cam->SetAngleX(0);
  cam->SetAngleY(0);
  // Comes last because it fits the view to the finished geometry at the angles set above. Tests
  // that read the eye position must do so after this.
  v.DSObj.ViewAll(4, false);
  return mt;
}

// The scene is built on a pointer to the view, so the view must outlive it. The caller still has
// to call PrepareRender or Trace.
std::unique_ptr<TRayCastScene> NewScene(TTestView& v) {
  auto scene = std::make_unique<TRayCastScene>(&v);
  scene->AddObjects(v.DSObj.Model(), IdentityMatrix);
  return scene;
}

// The colour traced through the centre of the picture.
uint32_t CentreColor(TRayCastScene& scene) {
  TRCRayInfo ray;
  // The first pair is the place in the picture with 0 at the centre, the second pair is the pixel.
  // The test of misses passes -0.999 with pixel 0, 0 for a corner.
  scene.EyeRay(0, 0, scene.RenderWidth() / 2, scene.RenderHeight() / 2, ray);
  return scene.TraceRay(ray);
}

struct TLogCapture {
  std::string File = std::string(ORV_TEST_OUTPUT_DIR) + "/raycast-scene.log";
  TLogCapture() {
    std::filesystem::create_directories(ORV_TEST_OUTPUT_DIR);
    // Opening the stream truncates the file. Each case uses the same path, so text left by the
    // previous case could otherwise satisfy this one's searches.
    std::ofstream(File).put('\n');
    StartDebugLog(File);
  }
  ~TLogCapture() { FinishDebugLog(); }
  std::string Text() {
    // Ends logging before the file is read, so call this once the render is over; later messages
    // will not be in the text.
    FinishDebugLog();
    std::ifstream in(File);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// Restores the count in the destructor, so a failed ASSERT that returns early does not leak the
// override into the next test.
struct TCPUCountOverride {
  explicit TCPUCountOverride(int32_t n) { TRayCastScene::SetReportedCPUCount(n); }
  ~TCPUCountOverride() { TRayCastScene::SetReportedCPUCount(0); }
};

// ---------------------------------------------------------------------------
// Workers and the task queue

TEST(RayCastScene, OneProcessorRunsOneUnboundWorkerAndLogsIt) {
  struct TCase {
    int32_t Cpus;
    const char* Flag;
  };
  // A true flag is logged as -1 and a false one as 0.
  for (const TCase c : {TCase{1, "Multithread = 0"}, TCase{3, "Multithread = -1"}}) {
    SCOPED_TRACE(c.Cpus);
    TCPUCountOverride cpus(c.Cpus);
    TLogCapture log;
    TTestView v(8, 6);
    AddFacingSquare(v, 0x0000FF);
    v.Scene = NewScene(v);
    // The view keeps ownership and frees the scene when rendering ends, so this pointer may be
    // used up to RunUntilDone and no further.
    TRayCastScene* scene = v.Scene.get();
    // Multithreading is on by default even with one processor; it is Trace that turns it off, as
    // checked again below.
    EXPECT_TRUE(scene->MultiThread());
    scene->Trace();
    ASSERT_EQ(scene->WorkerCount(), c.Cpus);
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // The process may be allowed fewer processors than the reported count. With processors 0 and 1
    // allowed, worker 2 need not be bound, and a failure to bind it is accepted.
    sched_getaffinity(0, sizeof allowed, &allowed);
    bool refused = false;
    for (int32_t i = 0; i < c.Cpus; ++i) {
      const bool canBind = c.Cpus > 1 && CPU_ISSET(i, &allowed);
      if (c.Cpus == 1)
        EXPECT_FALSE(scene->Worker(i)->AffinitySet());
      else if (canBind)
        EXPECT_TRUE(scene->Worker(i)->AffinitySet()) << i;
      // Collects whether any binding failed, so that the log check at the end works both ways: the
      // message must be there after a failure and absent without one.
      refused |= c.Cpus > 1 && !scene->Worker(i)->AffinitySet();
    }
    EXPECT_EQ(scene->MultiThread(), c.Cpus > 1);
    ASSERT_TRUE(v.RunUntilDone());
    EXPECT_EQ(v.Scene, nullptr); // the end of the last worker freed the scene
    const std::string text = log.Text();
    EXPECT_NE(text.find("CPUCount = " + std::to_string(c.Cpus)), std::string::npos);
    EXPECT_NE(text.find(c.Flag), std::string::npos);
    EXPECT_NE(text.find("Trace started"), std::string::npos);
    EXPECT_NE(text.find("RenderWidth = 8, RenderHeight = 6"), std::string::npos);
    EXPECT_NE(text.find("Thread started id = 0"), std::string::npos);
    EXPECT_NE(text.find("Thread finished id = 0"), std::string::npos);
    EXPECT_NE(text.find("RT: Render: "), std::string::npos);
    EXPECT_EQ(text.find("Failed to set affinity mask to a thread") != std::string::npos, refused);
  }
}

// Hands out every task of a picture, marking traced lines at once, and
// returns "T<line>", "A<line>", "W" in order.
std::vector<std::string> TaskOrder(TRayCastScene& scene, bool markTraced = true, int32_t limit = 1000) {
  std::vector<std::string> order;
  int32_t line;
  TRayCastScene::TTaskKind kind;
  // The limit is needed because GetTask keeps answering "wait" while lines are untraced, which
  // would loop forever on a single thread.
  while (limit-- > 0 && scene.GetTask(line, kind)) {
    if (kind == TRayCastScene::tkTrace) {
      order.push_back("T" + std::to_string(line));
      if (markTraced) scene.LineTraced(line);
    } else if (kind == TRayCastScene::tkAntiAlias)
      order.push_back("A" + std::to_string(line));
    else
      order.push_back("W");
  }
  return order;
}

TEST(RayCastScene, TasksTopDownWithAntialiasingTwoLinesBehind) {
  {
    SCOPED_TRACE("no antialiasing: the request after the last line ends the worker");
    TTestView v(8, 6);
    AddFacingSquare(v, 0x0000FF);
    auto scene = NewScene(v);
    scene->SetAA(false);
    scene->PrepareRender();
    EXPECT_EQ(TaskOrder(*scene), (std::vector<std::string>{"T5", "T4", "T3", "T2", "T1", "T0"}));
    // Handing out line n marks line n - 1 as next, so the first line, 5, never gets a marker.
    EXPECT_EQ(v.Markers, (std::vector<int32_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(v.GetPixel(3, 0), TRayCastScene::MarkerColor);
  }
  {
    SCOPED_TRACE("antialiasing of lines 2 .. H - 3 only, ahead of tracing");
    TTestView v(8, 8);
    AddFacingSquare(v, 0x0000FF);
    auto scene = NewScene(v);
    scene->PrepareRender();
    EXPECT_EQ(TaskOrder(*scene),
              (std::vector<std::string>{"T7", "T6", "T5", "T4", "T3", "A5", "T2", "A4", "T1", "A3", "T0", "A2"}));
  }
  {
    SCOPED_TRACE("lines not yet traced make the worker wait");
    TTestView v(8, 6);
    AddFacingSquare(v, 0x0000FF);
    auto scene = NewScene(v);
    scene->PrepareRender();
    // Six trace tasks use up six of the eight requests; the other two show the wait.
    const auto order = TaskOrder(*scene, false, 8);
    EXPECT_EQ(order, (std::vector<std::string>{"T5", "T4", "T3", "T2", "T1", "T0", "W", "W"}));
    scene->LineTraced(5);
    scene->LineTraced(4);
    scene->LineTraced(3);
    scene->LineTraced(2);
    scene->LineTraced(1);
    scene->LineTraced(0);
    EXPECT_EQ(TaskOrder(*scene), (std::vector<std::string>{"A3", "A2"}));
  }
  for (int32_t h : {1, 2, 3, 4}) {
    SCOPED_TRACE("a picture lower than five lines: no antialiasing, height " + std::to_string(h));
    TTestView v(8, h);
    AddFacingSquare(v, 0x0000FF);
    auto scene = NewScene(v);
    scene->PrepareRender();
    // At height 4 the range 2 .. H - 3 is 2 .. 1 and so empty; height 5 would be the first with a
    // line to smooth.
    for (const std::string& t : TaskOrder(*scene))
      EXPECT_EQ(t[0], 'T') << t;
  }
}

TEST(RayCastScene, AntialiasingLeavesTheTwoBorderColumnsAndSmoothsEdges) {
  TTestView v(10, 7);
  // Nothing in the model: every jittered sample brings the grey background.
  v.Bg.SetColor(0x808080);
  TDesigner3D& ds = v.DSObj;
  ds.Camera()->SetAngleX(0);
  ds.Camera()->SetAngleY(0);
  auto scene = NewScene(v);
  scene->PrepareRender();
  // A checkerboard makes each pixel differ from its direct neighbours. A black pixel would become
  // 24 × 128 div 25 = 122 and a white one 133, so smoothing changes both.
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 10; ++x)
      v.SetPixel(x, y, (x + y) % 2 ? 0xFFFFFFu : 0u);
  const std::vector<uint32_t> before = v.Pix;
  TRayTraceThread worker(scene.get(), 0, 1);
  scene->AntiAliasLine(&worker, 3);
  for (int32_t x = 0; x < 10; ++x) {
    SCOPED_TRACE(x);
    // With a width of 10, columns 0, 1, 8 and 9 must stay as they were and columns 2 to 7 must
    // change.
    if (x < 2 || x > 7)
      EXPECT_EQ(v.GetPixel(x, 3), before[static_cast<size_t>(3 * 10 + x)]);
    else
      EXPECT_NE(v.GetPixel(x, 3), before[static_cast<size_t>(3 * 10 + x)]);
    EXPECT_EQ(v.GetPixel(x, 2), before[static_cast<size_t>(2 * 10 + x)]);
    EXPECT_EQ(v.GetPixel(x, 4), before[static_cast<size_t>(4 * 10 + x)]);
  }
  // A white pixel among black ones, 24 grey samples of weight 1 and itself:
  // (255 + 24 × 128) div 25 = 133 per channel.
  EXPECT_EQ(v.GetPixel(2, 3), 0x858585u);
}

TEST(RayCastScene, EachWorkerHasItsOwnJitterGenerator) {
  TTestView v(8, 6);
  AddFacingSquare(v, 0x0000FF);
  auto scene = NewScene(v);
  scene->SetRenderWidth(8);
  // Both workers get the same seed, 7. If they shared one generator, the second would return the
  // next number of the sequence instead of the first.
  TRayTraceThread a(scene.get(), 0, 7), b(scene.get(), 1, 7);
  EXPECT_NE(&a.Random(), &b.Random());
  const double first = a.Random().RandomFloat();
  EXPECT_EQ(b.Random().RandomFloat(), first); // same seed, untouched by a
}

// ---------------------------------------------------------------------------
// Shading

TEST(RayCastScene, OpaqueColourLitHeadOnGivesFullRedWithHitFlag) {
  TTestView v(40, 30);
  AddFacingSquare(v, 0x0000FF);
  TLightSource* l = v.DSObj.LightList()->AddLight();
  // Light and eye share a position, so the square is lit head-on and red reaches its full 255.
  l->SetPosition(v.DSObj.CurViewPosition());
  l->SetColor(0xFFFFFF);
  l->ShadowEnabled = false;
  auto scene = NewScene(v);
  scene->PrepareRender();
  // The top byte 01 marks a hit and the low byte is red; a miss returns the background without
  // that mark.
  EXPECT_EQ(CentreColor(*scene), 0x010000FFu);
}

TEST(RayCastScene, HeadLightMirrorsAndTransparency) {
  struct TCase {
    const char* Name;
    float Mirror, Transparent;
    uint32_t Expected;
  };
  // Scene ambient 0: only a light can give colour. No lights: the head light
  // from the eye, head-on. A mirror facing the eye reflects into nothing and
  // keeps its colour; a half transparent square over the green background
  // mixes (1, 0, 0) and (0, 1, 0): green 127.5 rounded to even, 128.
  for (const TCase c : {TCase{"head light", 0, 0, 0x010000FF}, TCase{"mirror", 1, 0, 0x010000FF},
                        TCase{"transparent", 0, 0.5f, 0x01008000}}) {
    SCOPED_TRACE(c.Name);
    TTestView v(40, 30);
    TMaterial* mt = AddFacingSquare(v, 0x0000FF);
    mt->SetMirrorValue(c.Mirror);
    mt->SetTransparentValue(c.Transparent);
    v.DSObj.SetSceneAmbient(0);
    auto scene = NewScene(v);
    scene->PrepareRender();
    const uint32_t color = CentreColor(*scene);
    if (c.Transparent > 0) {
      // Red from the head light at the very centre is 1 less a rounding.
      EXPECT_EQ(color & 0xFFFFFF00u, c.Expected);
      // Accepts 127 and 128 for red, while the hit flag, blue and green were compared exactly
      // above.
      EXPECT_NEAR(double(color & 0xFF), 127.5, 0.5);
    } else
      EXPECT_EQ(color, c.Expected);
  }
}

TEST(RayCastScene, MissesTakeTheBackgroundOfTheirPixel) {
  TTestView v(40, 30);
  AddFacingSquare(v, 0x0000FF);
  auto scene = NewScene(v);
  scene->PrepareRender();
  TRCRayInfo ray;
  scene->EyeRay(-0.999, -0.999, 0, 0, ray);
  EXPECT_EQ(scene->TraceRay(ray), 0x00FF00u);
}

// ---------------------------------------------------------------------------
// Progress, the view and the render window

TEST(RayCastScene, ProgressWithEachTaskAndAtTheEnd) {
  TTestView v(8, 10);
  AddFacingSquare(v, 0x0000FF);
  std::vector<std::pair<std::string, int32_t>> events;
  v.DSObj.OnProgress = [&](const std::string& text, int32_t p) { events.emplace_back(text, p); };
  auto scene = NewScene(v);
  std::vector<int32_t> progress;
  scene->OnProgress = [&](int32_t p) { progress.push_back(p); };
  scene->SetAA(false);
  scene->PrepareRender();
  int32_t line;
  TRayCastScene::TTaskKind kind;
  std::vector<int32_t> expected;
  for (int32_t left = 9; left >= 0; --left) {
    ASSERT_TRUE(scene->GetTask(line, kind));
    scene->DoProgress();
    // The task just handed out counts as done: the first of ten gives 100 - 90 = 10 and the last
    // gives 100.
    expected.push_back(100 - left * 100 / 10);
  }
  scene->Stop();
  // 101 tells listeners that the render has ended, as distinct from the 100 of the last task.
  expected.push_back(101);
  EXPECT_EQ(progress, expected);
  // The designer's own progress hears just two events, a text at the start and an empty one at the
  // end, not one for each task.
  EXPECT_EQ(events, (std::vector<std::pair<std::string, int32_t>>{{"Тонирование", 100}, {"", 0}}));
  EXPECT_FALSE(v.Rendering());
}

TEST(RayCastScene, ViewSizeRendersIntoTheViewOtherSizesIntoAWindow) {
  int32_t freed = 0;
  TTestWindow* made = nullptr;
  SetRenderWindowFactory([&](int32_t w, int32_t h) { return made = new TTestWindow(w, h, &freed); });
  struct TCase {
    int32_t W, H;
    bool Window;
  };
  // Size 0 x 0 stands for the view's size, so the first two cases draw into the view and the third
  // opens a window.
  for (const TCase c : {TCase{0, 0, false}, TCase{40, 30, false}, TCase{24, 18, true}}) {
    SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H));
    made = nullptr;
    TTestView v(40, 30);
    AddFacingSquare(v, 0x0000FF);
    v.DSObj.SetSceneAmbient(0);
    v.Scene = NewScene(v);
    v.Scene->SetRenderWidth(c.W);
    v.Scene->SetRenderHeight(c.H);
    v.Scene->Trace();
    EXPECT_TRUE(v.Rendering());
    EXPECT_EQ(v.Prepared, c.Window ? 0 : 1);
    ASSERT_TRUE(v.RunUntilDone());
    EXPECT_EQ(v.Scene, nullptr);
    if (c.Window) {
      ASSERT_NE(made, nullptr);
      EXPECT_TRUE(made->Shown);
      EXPECT_EQ(made->W, 24);
      EXPECT_EQ(made->H, 18);
      EXPECT_TRUE(v.Markers.empty());
      // The stored pixel no longer carries the hit flag that TraceRay returns in the top byte.
      EXPECT_EQ(made->GetColor(12, 9), 0x0000FFu);
      EXPECT_EQ(made->GetColor(0, 0), 0x00FF00u);
      EXPECT_EQ(made->LastProgress, 100);
      EXPECT_FALSE(made->Rendering()); // stays open with the picture
      EXPECT_EQ(freed, 0);
      // The scene is gone but the window stays open, so the test has to free it.
      made->Free();
    } else {
      EXPECT_EQ(made, nullptr);
      // A picture of 30 lines gives 29 markers, one for each line but the first.
      EXPECT_EQ(v.Markers.size(), 29u);
      EXPECT_EQ(v.GetPixel(20, 15), 0x0000FFu);
      EXPECT_EQ(v.GetPixel(0, 0), 0x00FF00u);
    }
  }
  {
    SCOPED_TRACE("a window closed during the render is freed at its end");
    freed = 0;
    TTestView v(40, 30);
    AddFacingSquare(v, 0x0000FF);
    v.Scene = NewScene(v);
    v.Scene->SetRenderWidth(300);
    v.Scene->SetRenderHeight(200);
    v.Scene->Trace();
    ASSERT_NE(made, nullptr);
    // No posted call has run yet, so the flag is cleared before the end of the render is handled,
    // however fast the workers are.
    made->SetRendering(false); // the user closed it: only hidden
    ASSERT_TRUE(v.RunUntilDone());
    // The window has deleted itself by now, so the count is read from the local variable and the
    // window pointer must not be used.
    EXPECT_EQ(freed, 1);
  }
  // The factory refers to locals of this test, so it is removed before they go out of scope.
  SetRenderWindowFactory(nullptr);
}

TEST(RayCastScene, StopEndsTheWorkersAndRequestsWhileRenderingAreIgnored) {
  TCPUCountOverride cpus(4);
  TTestView v(400, 300);
  AddFacingSquare(v, 0x0000FF);
  // Held here, as the view control holds it while AbortRendering frees it.
  auto owned = NewScene(v);
  TRayCastScene* scene = owned.get();
  std::vector<int32_t> progress;
  scene->OnProgress = [&](int32_t p) { progress.push_back(p); };
  scene->Trace();
  const int32_t workers = scene->WorkerCount();
  scene->Trace(); // ignored: the view is rendering
  EXPECT_EQ(scene->WorkerCount(), workers);
  // Clears the view's rendering flag too. The view holds no scene here, so the scene survives and
  // can be examined below.
  scene->Stop();
  EXPECT_EQ(scene->WorkerCount(), 0);
  EXPECT_FALSE(scene->RenderActive());
  EXPECT_FALSE(v.Rendering());
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 101);
  // The scene is destroyed before the queue is drained, so the calls still waiting have to cope
  // with its absence.
  owned.reset();
  v.Drain(); // calls posted by the ended workers are dropped
}

} // namespace
} // namespace orv
