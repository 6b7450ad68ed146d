/*
 * Renders the model to a picture by ray tracing on worker threads. The main thread calls Trace,
 * which stops an earlier run, prepares tree, matrices and textures, and starts the workers. Each
 * worker pulls lines from GetTask, traces them from the highest line number down to 0, and smooths
 * a line once its neighbours are traced. Task state is guarded by FGetTaskLock and the picture by
 * FPixelsLock. Workers reach the view's repaint, progress and thread clean-up only through calls
 * posted to the main thread, and those calls are dropped once the scene is gone.
 */
#include "view3d/RayCastScene.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/Localization.h"
#include "kernel/Kernel3D.h"
#include "platform/TickCount.h"
#include "view3d/OpenGLRender.Background.h"

namespace orv {

namespace {

std::mutex GFactoryLock;
TRenderWindowFactory GRenderWindowFactory;
// 0 means no override, so CPUCount asks the hardware.
std::atomic<int32_t> GReportedCPUCount{0};
// Source of worker serials. They count up from 1 across all scenes, so a late message about an old
// worker cannot match a newer one.
std::atomic<uint64_t> GWorkerSerial{0};

std::string Format(const char* fmt, int32_t a) {
  // snprintf cuts longer text to the buffer, so messages must stay under 96 characters.
  char buf[96];
  std::snprintf(buf, sizeof buf, fmt, a);
  return buf;
}

std::string Format(const char* fmt, int32_t a, int32_t b) {
  char buf[96];
  std::snprintf(buf, sizeof buf, fmt, a, b);
  return buf;
}

// Channel value 0 .. 1 to 0 .. 255, halves to even.
uint32_t ToByte(double v) {
  return static_cast<uint32_t>(std::nearbyint(std::clamp(v, 0.0, 1.0) * 255));
}

// Bits above 23, such as a hit mark on a traced colour, do not matter for the shifts 0, 8 and 16
// used here.
int32_t Channel(uint32_t c, int32_t shift) {
  return static_cast<int32_t>((c >> shift) & 0xFF);
}

// Sum of the three channel differences, 0 to 765. For 0x102030 against 0x000000 it is 48 + 32 + 16
// = 96.
int32_t Contrast(uint32_t a, uint32_t b) {
  return std::abs(Channel(a, 0) - Channel(b, 0)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
         std::abs(Channel(a, 16) - Channel(b, 16));
}

// Weights of the 3 × 3 samples, outer loop i, inner loop j.
constexpr int32_t Weights3[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};

} // namespace

// With no factory set, only pictures of exactly the view's size can be rendered; PrepareRender
// throws for the others.
void SetRenderWindowFactory(TRenderWindowFactory factory) {
  std::lock_guard<std::mutex> lock(GFactoryLock);
  GRenderWindowFactory = std::move(factory);
}

// ---------------------------------------------------------------------------
// TRayTraceThread

TRayTraceThread::TRayTraceThread(TRayCastScene* scene, int32_t index, uint32_t seed)
    : FScene(scene), FIndex(index), FSerial(++GWorkerSerial), FRandom(seed) {
  // The row buffers get their width here once, so the scene's render size must be settled before a
  // worker is created.
  for (auto& row : FColorData)
    row.assign(static_cast<size_t>(std::max(scene->RenderWidth(), 0)), 0);
}

// Joining here is required: destroying a std::thread that is still joinable ends the program.
TRayTraceThread::~TRayTraceThread() {
  Terminate();
}

// A negative cpu leaves the placement to the system. A failed pinning is only logged, and the
// worker runs on regardless.
void TRayTraceThread::Start(int32_t cpu) {
  FThread = std::thread([this] { Execute(); });
  if (cpu >= 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    if (pthread_setaffinity_np(FThread.native_handle(), sizeof set, &set) == 0)
      FAffinitySet = true;
    else
      FScene->WriteLog("Failed to set affinity mask to a thread");
  }
}

// The flag is looked at between tasks only, so the join can last as long as the line in progress.
// A relaxed store is enough because the join does the synchronising. Repeated calls do no harm,
// but a worker must not call this on itself.
void TRayTraceThread::Terminate() {
  FTerminated.store(true, std::memory_order_relaxed);
  if (FThread.joinable()) FThread.join();
}

void TRayTraceThread::Execute() {
  FScene->WriteLog(Format("Thread started id = %d", FIndex));
  int32_t line = 0;
  TRayCastScene::TTaskKind kind = TRayCastScene::tkWait;
  // Ends when Terminate was called or GetTask has nothing left. A wait task produces no progress
  // or repaint request, as the loop may spin through many of them.
  while (!Terminated() && FScene->GetTask(line, kind)) {
    if (kind != TRayCastScene::tkWait) {
      FScene->UpdateResult(false);
      TRayCastScene* scene = FScene;
      FScene->PostToMainThread([scene] { scene->DoProgress(); });
    }
    switch (kind) {
    case TRayCastScene::tkTrace:
      FScene->RenderLine(this, line);
      // Must follow RenderLine: it tells GetTask that the pixels of this line are in the picture
      // and may be read for smoothing.
      FScene->LineTraced(line);
      ++FRenderedLines;
      break;
    case TRayCastScene::tkAntiAlias:
      FScene->AntiAliasLine(this, line);
      ++FSuperSampledLines;
      break;
    case TRayCastScene::tkWait: std::this_thread::yield(); break;
    }
  }
  FScene->WriteLog(Format("Thread finished id = %d", FIndex));
  FScene->WriteLog(Format("RT: Render: %d, SuperSample: %d", FRenderedLines, FSuperSampledLines));
  // Forced, so the last lines show even if the previous repaint was a moment ago.
  FScene->UpdateResult(true);
  TRayCastScene* scene = FScene;
  // Passes the serial, not a pointer to the worker: by the time the call runs, Stop may already
  // have destroyed this object.
  FScene->PostToMainThread([scene, serial = FSerial] { scene->ThreadTerminated(serial); });
}

// ---------------------------------------------------------------------------
// TRayCastScene

TRayCastScene::TRayCastScene(IRayCastView* view)
    : FGL(view), FDS(view->DS()), FMaterials(std::make_unique<TRCMtList>()),
      FKDTree(std::make_unique<TKDTree>(FDS->Model())), FTrMt(IdentityMatrix), FNormalTrMt(IdentityMatrix),
      FAlive(std::make_shared<TRayCastScene*>(this)) {
  // Built while Shadows is still set: lights asking for shadow maps get one
  // whatever Shadows becomes later.
  FLightList = std::make_unique<TRCLightList>(FDS, FKDTree.get(), FShadows);
}

TRayCastScene::~TRayCastScene() {
  // Workers are joined first, since they use the scene and copy FAlive when they post. Only then
  // is the token cleared, which turns calls still queued into no-ops.
  Stop();
  *FAlive = nullptr;
  FAlive.reset();
}

void TRayCastScene::WriteLog(const std::string& text) const {
  FDS->GLWriteLog(text);
}

int32_t TRayCastScene::CPUCount() {
  const int32_t reported = GReportedCPUCount.load();
  if (reported > 0) return reported;
  // hardware_concurrency may return 0 when the count is unknown; at least one worker is needed.
  return std::max<int32_t>(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
}

void TRayCastScene::SetReportedCPUCount(int32_t count) {
  // Zero or a negative count removes the override.
  GReportedCPUCount.store(std::max(count, 0));
}

// Fills both the tree and FMaterials, so it has to come before Trace: PrepareRender builds the
// tree and loads textures for the materials listed by then.
void TRayCastScene::AddObjects(T3DObjectList* list, const TMatrix4& ownerMt) {
  FKDTree->AddObjects(*FMaterials, list, ownerMt);
}

// The queued call holds only a weak reference to the token. If the scene is destroyed before the
// view runs the call, the lock fails or the token holds null, and the call is skipped.
void TRayCastScene::PostToMainThread(std::function<void()> call) {
  std::weak_ptr<TRayCastScene*> alive = FAlive;
  FGL->PostToMainThread([alive, call = std::move(call)] {
    const auto token = alive.lock();
    if (token && *token) call();
  });
}

void TRayCastScene::Trace() {
  // A view that is already rendering keeps its current run; the request is ignored.
  if (FGL->Rendering()) return;
  Stop();
  PrepareRender();
  StartWorkers();
}

void TRayCastScene::StartWorkers() {
  // One worker per processor, or a single unpinned one. Having fewer than two processors switches
  // FMultiThread off for later renders too.
  const int32_t cpus = CPUCount();
  WriteLog(Format("CPUCount = %d", cpus));
  if (cpus < 2) FMultiThread = false;
  WriteLog(std::string("Multithread = ") + (FMultiThread ? "-1" : "0"));
  const int32_t count = FMultiThread ? cpus : 1;
  // All workers are created before the first one starts. Each has its own random seed, so their
  // sample jitter differs.
  for (int32_t i = 0; i < count; ++i)
    FThreadList.push_back(std::make_unique<TRayTraceThread>(this, i, 0x9E3779B9u * static_cast<uint32_t>(i + 1)));
  for (int32_t i = 0; i < count; ++i)
    FThreadList[static_cast<size_t>(i)]->Start(FMultiThread ? i % cpus : -1);
}

void TRayCastScene::PrepareRender() {
  FBackground = std::make_unique<TRCBackground>(FGL->Background());
  if (FBackground->RCMt() && FBackground->Mode() == bmPicture) FBackground->RCMt()->LoadTextureData(FGL->Render());
  // Materials drawn with a plain colour need no pixels. The rest are loaded here, before any
  // worker exists, because the workers only read them.
  for (int32_t i = 0; i < FMaterials->Count(); ++i) {
    TRCMaterial* mt = FMaterials->Items(i);
    if (!mt->ColorUse()) mt->LoadTextureData(FGL->Render());
  }
  WriteLog("Trace started");
  // A size of 0 stands for the view's size and is replaced by it, so a later render of this scene
  // keeps that number.
  if (FRenderWidth == 0) FRenderWidth = FGL->Width();
  if (FRenderHeight == 0) FRenderHeight = FGL->Height();
  WriteLog(Format("RenderWidth = %d, RenderHeight = %d", FRenderWidth, FRenderHeight));
  if (FRenderWidth <= 0 || FRenderHeight <= 0) throw E3DError("Nothing to render: the picture has no pixels");

  // A picture of the view's size is drawn straight into the view; any other size goes to a window
  // of its own.
  const bool intoView = FRenderWidth == FGL->Width() && FRenderHeight == FGL->Height();
  if (intoView) {
    FGL->Repaint();
    FGL->SetRendering(true);
    FGL->PrepareImage();
  } else {
    TRenderWindowFactory factory;
    {
      // The factory is copied under the lock and called outside it, so creating a window does not
      // hold up SetRenderWindowFactory.
      std::lock_guard<std::mutex> lock(GFactoryLock);
      factory = GRenderWindowFactory;
    }
    if (!factory) throw E3DError("No render window is available");
    FRenderForm = factory(FRenderWidth, FRenderHeight);
    FRenderForm->ShowWindow();
    FRenderForm->SetRendering(true);
    FGL->SetRendering(true);
  }
  FLastDrawTime = GetTickCount();

  if (FRenderForm) {
    // The designer takes on the picture's size for a moment so that matrix and tree fit the
    // picture's proportions, then gets its own size back.
    const int32_t w = FDS->Width(), h = FDS->Height();
    FDS->SetWindowSize(FRenderWidth, FRenderHeight);
    FTrMt = FDS->CurTransformMatrix();
    FKDTree->Build(true);
    FDS->SetWindowSize(w, h);
  } else {
    FKDTree->Build(false);
    FTrMt = FDS->CurTransformMatrix();
  }
  // The inverse leads from screen coordinates back into the model; EyeRay depends on it.
  FNormalTrMt = MatrixInvert(FTrMt);
  // Search length given to eye rays and to secondary rays. With an aspect of 2 and a radius of 10
  // it is 30.
  FDistance = (FDS->PerspAspect() + 1) * FDS->Model()->SphereRad();
  FNavigation = FDS->Navigation();
  FSceneAmbient = FDS->SceneAmbient();
  // Counts down: GetTask lowers it before handing out a line, so the first line is FRenderHeight -
  // 1 and 0 means all are handed out.
  FCurLine = FRenderHeight;
  FScanFlag.assign(static_cast<size_t>(FRenderHeight), false);
  FAAFlag.assign(static_cast<size_t>(FRenderHeight), false);
  // Smoothing line a needs lines a - 2 to a + 2, so the two outermost lines at each edge stay as
  // traced. In a picture of 100 lines, 97 is the first candidate and 2 the last.
  FAATop = FRenderHeight - 3;
  FRenderActive = true;
}

// Hands out one task under the lock. Smoothing goes before tracing; a wait is returned when every
// line is handed out but some smoothing still needs lines in progress; false means no work is
// left.
bool TRayCastScene::GetTask(int32_t& line, TTaskKind& kind) {
  std::lock_guard<std::mutex> lock(FGetTaskLock);
  bool pending = false;
  if (FAA) {
    // The lines above FAATop are all antialiased: the search starts below
    // them instead of at the top of the picture.
    while (FAATop >= FCurLine + 2 && FAAFlag[static_cast<size_t>(FAATop)])
      --FAATop;
    for (int32_t a = FAATop; a >= FCurLine + 2; --a) {
      if (FAAFlag[static_cast<size_t>(a)]) continue;
      pending = true;
      bool ready = true;
      for (int32_t k = a - 2; k <= a + 2 && ready; ++k)
        ready = FScanFlag[static_cast<size_t>(k)];
      if (ready) {
        // Marked when handed out, not when finished, so no second worker gets the same line.
        FAAFlag[static_cast<size_t>(a)] = true;
        line = a;
        kind = tkAntiAlias;
        return true;
      }
    }
  }
  if (FCurLine > 0) {
    --FCurLine;
    // Draws the marker on the line to be handed out next. That line cannot be given away while
    // FGetTaskLock is held, so the marker does not overwrite traced pixels. FPixelsLock is taken
    // inside FGetTaskLock here; taking them in the opposite order elsewhere could deadlock.
    if (!FRenderForm && FCurLine - 1 >= 0) {
      std::lock_guard<std::mutex> pixels(FPixelsLock);
      FGL->FillLine(FCurLine - 1, MarkerColor);
    }
    line = FCurLine;
    kind = tkTrace;
    return true;
  }
  if (pending) {
    kind = tkWait;
    return true;
  }
  return false;
}

void TRayCastScene::LineTraced(int32_t line) {
  // The same lock as in GetTask, so a worker that sees the flag also sees the pixels written
  // before it.
  std::lock_guard<std::mutex> lock(FGetTaskLock);
  FScanFlag[static_cast<size_t>(line)] = true;
}

void TRayCastScene::UpdateResult(bool force) {
  std::lock_guard<std::mutex> lock(FUpdateResultLock);
  const uint32_t now = GetTickCount();
  // Workers call this for every line; repaints are requested only when more than 500 ticks have
  // passed since the last one, unless forced.
  if (!force && TickDifference(now, FLastDrawTime) <= 500) return;
  // The view is invalidated in the main thread.
  PostToMainThread([this] { FGL->Invalidate(); });
  FLastDrawTime = now;
}

void TRayCastScene::EyeRay(double u, double v, int32_t x, int32_t y, TRCRayInfo& ray) const {
  // Two depths on the same screen point are taken back into the model; their difference gives the
  // ray's direction, and the ray starts at the nearer one.
  const TVector3d nearP = VectorTransformPerspective({u, v, -1}, FNormalTrMt);
  const TVector3d farP = VectorTransformPerspective({u, v, 0}, FNormalTrMt);
  ray.Pos = nearP;
  ray.Dir = VectorNormalize(VectorSubtract(farP, nearP));
  ray.XScreen = x;
  ray.YScreen = y;
  ray.TestShadowOnly = false;
  // Has to be set for each ray, because the tree search replaces it with the distance of the hit.
  ray.Distance = FDistance;
  ray.FromViewer = !FNavigation;
  ray.RecurseLevel = 1;
}

void TRayCastScene::RenderLine(TRayTraceThread* worker, int32_t y) {
  std::vector<uint32_t>& row = worker->Row(0);
  const double du = 2.0 / FRenderWidth;
  const double v = 2.0 * y / FRenderHeight - 1;
  double u = -1;
  TRCRayInfo ray;
  for (int32_t x = 0; x < FRenderWidth; ++x) {
    EyeRay(u, v, x, y, ray);
    row[static_cast<size_t>(x)] = TraceRay(ray);
    u += du;
  }
  WritePixelRow(y, row);
}

TVector3d TRayCastScene::ColorToVector(uint32_t color) const {
  return {Channel(color, 0) / 255.0, Channel(color, 8) / 255.0, Channel(color, 16) / 255.0};
}

uint32_t TRayCastScene::TraceRay(TRCRayInfo& ray) {
  TRTriangle* tri = FKDTree->RayCastIntersect(ray);
  // A miss gives the background of the pixel the ray started from, also for secondary rays. It
  // carries no HitFlag, which is how the mirror step tells a miss from a hit.
  if (!tri) return FBackground->PixelColor(ray.XScreen, ray.YScreen, FRenderWidth, FRenderHeight) & 0xFFFFFF;
  const TVector3d p = VectorAddScaled(ray.Pos, ray.Dir, ray.Distance);
  const TVector3d c = ShadePoint(tri, ray, p);
  return ToByte(c.x) + (ToByte(c.y) << 8) + (ToByte(c.z) << 16) + HitFlag;
}

// Gathers light in c and highlights in s, applies the texture, then mixes in what is seen through
// the surface and mirrored in it. It calls TraceRay for those rays, which calls back here until
// FMaxRayDepth is reached.
TVector3d TRayCastScene::ShadePoint(TRTriangle* tri, const TRCRayInfo& ray, const TVector3d& p) {
  const TRCMaterial* mt = tri->Mt;
  TVector3d n;
  TVector2f t;
  InterpolateNormalAndTexCoord(*tri, p, n, t);

  const double a = FSceneAmbient * mt->AmbientLight();
  TVector3d d, c, x{1, 1, 1};
  const bool textured = !mt->ColorUse() && mt->HasTexture();
  if (mt->ColorUse()) {
    d = ColorToVector(mt->DiffuseColor());
    c = VectorScale(d, a);
  } else {
    d = {1, 1, 1};
    c = {a, a, a};
    if (textured) mt->InterpolateTexture(t, x);
  }
  const bool specular = mt->BrightValue() > 1e-10;
  double s = 0;
  const TVector3d refl = VectorReflect(ray.Dir, n);

  // Without lights the surface is lit along the viewing ray. Faces turned away from the viewer
  // keep only the ambient part.
  if (FLightList->LightCount() == 0) {
    const double k = -VectorDotProduct(ray.Dir, n);
    if (k > 0) {
      c = VectorAddScaled(c, d, k);
      if (specular) s = std::pow(k, mt->ShinessValue()) * mt->BrightValue();
    }
  } else {
    for (int32_t i = 0; i < FLightList->LightCount(); ++i) {
      const TRCLight* l = FLightList->Light(i);
      TVector3d dl = VectorSubtract(l->Position, p);
      const double dist = VectorLength(dl);
      // A point exactly at the light has no direction to it and would divide by zero.
      if (dist <= 0) continue;
      const TVector3d ld = VectorScale(dl, 1 / dist);
      const double k = VectorDotProduct(ld, n);
      if (k < 0.001) continue;
      // Weakens with the square of the distance: constants 1 and 0.01 at distance 10 give 1 / (1 +
      // 1) = 0.5.
      double f = 1 / (l->ConstAttenuation + l->QuadraticAttenuation * dist * dist);
      if (l->LightStyle == lsSpot) {
        const double sc = -VectorDotProduct(ld, l->RayTraceDirection);
        if (sc < l->RayTraceCosCutAngle)
          f = 0;
        else if (sc < l->RayTraceCosAttAngle) {
          // A smooth cosine edge between the cut angle and the inner cone: e = 0 gives 0, e = 0.5
          // gives 0.5 and e = 1 gives full light.
          const double e = (sc - l->RayTraceCosCutAngle) / l->RayTraceCosAngleDelta;
          f *= 0.5 + 0.5 * std::cos((1 - e) * M_PI);
        }
      }
      // Light this weak is dropped before the costly shadow test.
      if (f < 0.003) continue;
      if (FShadows && l->ShadowEnabled) {
        if (l->ShadowMap) {
          // The map wants the direction from the light to the point, hence the minus sign.
          // Softness is the share of light left in full shadow: with 0.2, a lit fraction of 0.5
          // gives 1 - 0.5 * 0.8 = 0.6.
          const double m = l->ShadowMap->Interpolate(VectorScale(ld, -1), dist);
          f *= 1 - (1 - m) * (1 - l->Softness);
        } else {
          TRCRayInfo sray;
          sray.Pos = p;
          sray.Dir = ld;
          sray.Distance = dist;
          sray.TestShadowOnly = true;
          sray.RecurseLevel = ray.RecurseLevel;
          sray.XScreen = ray.XScreen;
          sray.YScreen = ray.YScreen;
          sray.FromViewer = false;
          if (FKDTree->RayCastIntersect(sray)) {
            f *= l->Softness;
            if (f < 0.003) continue;
          }
        }
      }
      c = VectorAdd(c, VectorMulComponents(VectorScale(d, k * f), l->RayTraceDiffuse));
      if (specular) {
        const double r = VectorDotProduct(ld, refl);
        if (r > 0.001) s += std::pow(r, mt->ShinessValue()) * mt->BrightValue() * f;
      }
    }
  }
  // Clamped before the texture is applied, so strong light cannot push a texel above its own
  // colour.
  ClampVectorMax(c, 1);
  TVector3d o = textured ? VectorMulComponents(c, x) : c;
  // Added after the texture and equally to all channels, so highlights stay white on coloured
  // surfaces.
  if (specular) {
    AddScalar(o, s);
    ClampVectorMax(o, 1);
  }
  // Eye rays have level 1. With a limit of 3, a ray can be followed by two further generations;
  // with 1 there are no reflections or see-through surfaces.
  if (ray.RecurseLevel >= FMaxRayDepth) return o;

  const auto secondary = [&](const TVector3d& dir, uint32_t& color) {
    TRCRayInfo r;
    // Starts a little way along the ray so that it does not meet the surface it leaves.
    r.Pos = VectorAddScaled(p, dir, 0.01);
    r.Dir = dir;
    r.Distance = FDistance;
    r.RecurseLevel = ray.RecurseLevel + 1;
    r.XScreen = ray.XScreen;
    r.YScreen = ray.YScreen;
    r.FromViewer = false;
    r.TestShadowOnly = false;
    color = TraceRay(r);
  };
  if (mt->TransparentValue() > 0.001) {
    uint32_t color = 0;
    // The ray goes straight on without refraction. A miss mixes in the background.
    secondary(ray.Dir, color);
    o = VectorLerp(o, ColorToVector(color), mt->TransparentValue());
  }
  if (mt->MirrorValue() > 0.001) {
    uint32_t color = 0;
    secondary(refl, color);
    // Unlike transparency, a mirror ray that hits nothing leaves the colour unchanged, so the
    // background is not reflected.
    if (color & HitFlag) o = VectorLerp(o, ColorToVector(color), mt->MirrorValue());
  }
  return o;
}

void TRayCastScene::ReadPixelRow(int32_t y, std::vector<uint32_t>& row) {
  // Held for the whole row, so a row being smoothed by another worker is read either entirely
  // before or entirely after its update.
  std::lock_guard<std::mutex> lock(FPixelsLock);
  for (int32_t x = 0; x < FRenderWidth; ++x)
    row[static_cast<size_t>(x)] = FRenderForm ? FRenderForm->GetColor(x, y) : FGL->GetPixel(x, y);
}

void TRayCastScene::WritePixelRow(int32_t y, const std::vector<uint32_t>& row) {
  std::lock_guard<std::mutex> lock(FPixelsLock);
  for (int32_t x = 0; x < FRenderWidth; ++x) {
    // Strips HitFlag; the picture stores only the colour.
    const uint32_t c = row[static_cast<size_t>(x)] & 0xFFFFFF;
    if (FRenderForm)
      FRenderForm->SetColor(x, y, c);
    else
      FGL->SetPixel(x, y, c);
  }
}

// Compares each pixel with its four neighbours and retraces only where they differ strongly: 25
// samples above 200, 9 above 75. The row is changed in place, so the left neighbour may already be
// smoothed. The two outer columns on each side are left alone.
void TRayCastScene::AntiAliasLine(TRayTraceThread* worker, int32_t y) {
  std::vector<uint32_t>& below = worker->Row(-1);
  std::vector<uint32_t>& row = worker->Row(0);
  std::vector<uint32_t>& above = worker->Row(1);
  ReadPixelRow(y - 1, below);
  ReadPixelRow(y, row);
  ReadPixelRow(y + 1, above);
  for (int32_t x = 2; x <= FRenderWidth - 3; ++x) {
    const size_t i = static_cast<size_t>(x);
    const uint32_t c = row[i];
    const int32_t k = std::max(std::max(Contrast(row[i - 1], c), Contrast(row[i + 1], c)),
                               std::max(Contrast(below[i], c), Contrast(above[i], c)));
    if (k > 200)
      row[i] = SuperSample(worker, c, x, y, 2);
    else if (k > 75)
      row[i] = SuperSample(worker, c, x, y, 1);
  }
  WritePixelRow(y, row);
}

uint32_t TRayCastScene::SuperSample(TRayTraceThread* worker, uint32_t current, int32_t x, int32_t y, int32_t n) {
  const double u0 = 2.0 * x / FRenderWidth - 1, v0 = 2.0 * y / FRenderHeight - 1;
  // One pixel is 2 / FRenderWidth wide in u, so a cell is 0.425 pixel for n = 1 and 0.2 pixel for
  // n = 2. The outermost sample centres lie about 0.4 pixel from the middle in both grids.
  const double cell = n == 1 ? 0.85 : 0.4;
  const double du = cell / FRenderWidth, dv = cell / FRenderHeight;
  int64_t sum[3] = {0, 0, 0};
  int32_t weightSum = 0, index = 0;
  TRCRayInfo ray;
  for (int32_t i = -n; i <= n; ++i)
    for (int32_t j = -n; j <= n; ++j, ++index) {
      // The middle sample reuses the colour already traced, which saves one ray.
      uint32_t c = current;
      if (i != 0 || j != 0) {
        const double r1 = worker->Random().RandomFloat(), r2 = worker->Random().RandomFloat();
        // Shifts the sample at random within its cell, which turns regular stair patterns into
        // fine noise.
        EyeRay(u0 + i * du + du * (r1 - 0.5), v0 + j * dv + dv * (r2 - 0.5), x, y, ray);
        c = TraceRay(ray);
      }
      // The 3 × 3 weights add up to 16 and favour the middle; the 5 × 5 grid counts its samples
      // equally, 25 in all.
      const int32_t w = n == 1 ? Weights3[index] : 1;
      sum[0] += w * Channel(c, 0);
      sum[1] += w * Channel(c, 8);
      sum[2] += w * Channel(c, 16);
      weightSum += w;
    }
  return static_cast<uint32_t>(sum[0] / weightSum) | static_cast<uint32_t>(sum[1] / weightSum) << 8 |
         static_cast<uint32_t>(sum[2] / weightSum) << 16;
}

// Each worker is joined before it is removed, so none runs any more when FinishRender clears the
// flags they use.
void TRayCastScene::Stop() {
  while (!FThreadList.empty()) {
    FThreadList.back()->Terminate();
    FThreadList.pop_back();
  }
  FinishRender();
}

void TRayCastScene::FinishRender() {
  // Makes a second call harmless, for instance Stop before the first render or from the destructor
  // after an earlier Stop.
  if (!FRenderActive) return;
  // Cleared before DoProgress, which then reports 101, the value for a finished render.
  FRenderActive = false;
  DoProgress();
  FScanFlag.clear();
  FAAFlag.clear();
  if (FDS->OnProgress) FDS->OnProgress(TranslateStr("Тонирование"), 100);
  if (FRenderForm) {
    FRenderForm->Progress(100);
    FRenderForm->RepaintPicture();
  }
  if (FDS->OnProgress) FDS->OnProgress("", 0);
  if (FRenderForm) {
    // A window still marked as rendering is told that the work is over and stays open; otherwise
    // it is freed. The scene gives up its pointer either way.
    if (FRenderForm->Rendering())
      FRenderForm->SetRendering(false);
    else
      FRenderForm->Free();
    FRenderForm = nullptr;
  }
  FGL->Invalidate();
  FGL->SetRendering(false);
}

void TRayCastScene::DoProgress() {
  if (!OnProgress) return;
  if (FRenderActive) {
    int32_t curLine;
    {
      std::lock_guard<std::mutex> lock(FGetTaskLock);
      curLine = FCurLine;
    }
    // With 600 lines and FCurLine at 450 this gives 100 - 75 = 25.
    OnProgress(100 - curLine * 100 / FRenderHeight);
  } else
    OnProgress(101);
}

void TRayCastScene::ThreadTerminated(uint64_t serial) {
  const auto it = std::find_if(FThreadList.begin(), FThreadList.end(),
                               [serial](const std::unique_ptr<TRayTraceThread>& t) { return t->Serial() == serial; });
  // Stop may have removed the worker while this call was queued; then there is nothing to do.
  if (it == FThreadList.end()) return;
  (*it)->Terminate();
  FThreadList.erase(it);
  // Frees the scene through the view; nothing of this may be used after.
  if (FThreadList.empty()) FGL->SetRendering(false);
}

} // namespace orv
