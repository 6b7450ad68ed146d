// RayCastScene: the ray tracer. TRayCastScene turns the current picture of
// a view into a shaded picture (ambient, diffuse and specular light from
// the designer's lights, shadows, transparency, mirrors, adaptive
// antialiasing), either straight into the view's pixel map or into a render
// window of any size. Workers (TRayTraceThread, one per processor, each
// bound to one) take lines from a common task queue: lines are traced from
// the top down, antialiasing follows two lines behind with priority.
//
// Threads: the scene is created, traced, stopped and freed in the main
// thread. Workers share the task queue (FGetTaskLock), the throttled view
// invalidation (FUpdateResultLock) and the picture (FPixelsLock, whole rows
// at a time). Everything else they read is written before they start. What
// a worker hands to the main thread (progress, its end) is posted through
// the view's queue and never waited for, so Stop joins the workers without
// serving their calls.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Random.h"
#include "view3d/RayCast.h"
#include "view3d/RayCastTriangle.h"

namespace orv {

class TGLBackground;
class TRenderer;
class TRayCastScene;

// T3DProgressEvent: 0 .. 100 while working, 101 when finished.
using T3DProgressEvent = std::function<void(int32_t progress)>;

// What the tracer needs of the view it renders. Pixel colours are 0x00BBGGRR
// (the pixel map holds R, G, B bytes), line 0 is the bottom line.
class IRayCastView {
public:
  virtual ~IRayCastView() = default;
  virtual TDesigner3D* DS() const = 0;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual TGLBackground* Background() const = 0;
  // The renderer that gives texture pixels; nil without one.
  virtual TRenderer* Render() const = 0;
  virtual void Invalidate() = 0;
  virtual void Repaint() = 0;
  virtual bool Rendering() const = 0;
  // Setting false frees the view's scene: the view lets go of its scene
  // before freeing it, since the scene's end sets the flag again.
  virtual void SetRendering(bool value) = 0;
  // Copies the current picture into the pixel map.
  virtual void PrepareImage() = 0;
  virtual uint32_t GetPixel(int32_t x, int32_t y) const = 0;
  virtual void SetPixel(int32_t x, int32_t y, uint32_t value) = 0;
  virtual void FillLine(int32_t y, uint32_t color) = 0;
  // Runs call later in the main thread; callable from any thread, never
  // blocks and never runs the call at once.
  virtual void PostToMainThread(std::function<void()> call) = 0;
};

// The window a render of another size than the view's goes into.
class IRenderWindow {
public:
  virtual ~IRenderWindow() = default;
  // Pixel (x, y), y counted upwards from the bottom line; called by the
  // workers under the scene's pixel lock.
  virtual void SetColor(int32_t x, int32_t y, uint32_t color) = 0;
  virtual uint32_t GetColor(int32_t x, int32_t y) const = 0;
  virtual void Progress(double value) = 0;
  // Repaints the picture.
  virtual void RepaintPicture() = 0;
  // A render is still writing into the window; the user's closing clears it
  // and only hides the window.
  virtual bool Rendering() const = 0;
  virtual void SetRendering(bool value) = 0;
  virtual void ShowWindow() = 0;
  // Frees the window.
  virtual void Free() = 0;
};

// Makes (and owns until Free) the render window of a w × h picture.
using TRenderWindowFactory = std::function<IRenderWindow*(int32_t w, int32_t h)>;
// Installed by the window side; without one a render of another size than
// the view's raises E3DError "No render window is available".
void SetRenderWindowFactory(TRenderWindowFactory factory);

// A worker: five colour rows (-2 .. 2; row 0 is the working row) and its own
// jitter generator.
class TRayTraceThread {
public:
  TRayTraceThread(TRayCastScene* scene, int32_t index, uint32_t seed);
  ~TRayTraceThread();
  TRayTraceThread(const TRayTraceThread&) = delete;
  TRayTraceThread& operator=(const TRayTraceThread&) = delete;

  // Starts the thread; with cpu >= 0 it is bound to that processor.
  void Start(int32_t cpu);
  // Asks the worker to end before its next task and waits for its end.
  void Terminate();
  bool Terminated() const { return FTerminated.load(std::memory_order_relaxed); }
  // The thread was bound to a processor.
  bool AffinitySet() const { return FAffinitySet; }
  int32_t Index() const { return FIndex; }
  // Unique in the process: a queued end report finds its worker by it.
  uint64_t Serial() const { return FSerial; }
  int32_t RenderedLines() const { return FRenderedLines; }
  int32_t SuperSampledLines() const { return FSuperSampledLines; }

  std::vector<uint32_t>& Row(int32_t index) { return FColorData[static_cast<size_t>(index + 2)]; }
  TRandomGenerator& Random() { return FRandom; }

private:
  void Execute();

  TRayCastScene* FScene;
  int32_t FIndex;
  uint64_t FSerial;
  std::vector<uint32_t> FColorData[5];
  TRandomGenerator FRandom;
  std::thread FThread;
  std::atomic<bool> FTerminated{false};
  bool FAffinitySet = false;
  int32_t FRenderedLines = 0;
  int32_t FSuperSampledLines = 0;
};

class TRayCastScene {
public:
  enum TTaskKind : uint8_t { tkTrace = 0, tkAntiAlias = 1, tkWait = 2 };
  // The hit flag of a colour from a ray that met a surface.
  static constexpr uint32_t HitFlag = 0x1000000;
  // The marker line below the line handed out when rendering into the view.
  static constexpr uint32_t MarkerColor = 0xFF0000;

  explicit TRayCastScene(IRayCastView* view);
  ~TRayCastScene();
  TRayCastScene(const TRayCastScene&) = delete;
  TRayCastScene& operator=(const TRayCastScene&) = delete;

  // Hands the objects with the material list to the k-d tree.
  void AddObjects(T3DObjectList* list, const TMatrix4& ownerMt);
  // Starts a render (nothing while the view is rendering).
  void Trace();
  // Ends the workers (the lines in progress are completed) and finishes the
  // render.
  void Stop();

  // The number of processors (std::thread::hardware_concurrency, or the
  // count set with SetReportedCPUCount).
  static int32_t CPUCount();
  // 0: the system's count; otherwise the count CPUCount reports.
  static void SetReportedCPUCount(int32_t count);

  bool AA() const { return FAA; }
  void SetAA(bool value) { FAA = value; }
  bool Shadows() const { return FShadows; }
  void SetShadows(bool value) { FShadows = value; }
  int32_t MaxRayDepth() const { return FMaxRayDepth; }
  void SetMaxRayDepth(int32_t value) { FMaxRayDepth = value; }
  bool MultiThread() const { return FMultiThread; }
  void SetMultiThread(bool value) { FMultiThread = value; }
  int32_t RenderWidth() const { return FRenderWidth; }
  void SetRenderWidth(int32_t value) { FRenderWidth = value; }
  int32_t RenderHeight() const { return FRenderHeight; }
  void SetRenderHeight(int32_t value) { FRenderHeight = value; }
  bool RenderInWindow() const { return FRenderForm != nullptr; }
  IRenderWindow* RenderForm() const { return FRenderForm; }
  bool RenderActive() const { return FRenderActive; }
  T3DProgressEvent OnProgress;

  // ---- The parts of a render (public for the workers and the tests) ----
  // Trace is PrepareRender, then StartWorkers.
  void PrepareRender();
  void StartWorkers();
  // A task: false when there is none and the asking worker ends.
  bool GetTask(int32_t& line, TTaskKind& kind);
  // Marks a traced line.
  void LineTraced(int32_t line);
  // Invalidates the view, unless forced at most every 500 ms.
  void UpdateResult(bool force);
  void RenderLine(TRayTraceThread* worker, int32_t y);
  void AntiAliasLine(TRayTraceThread* worker, int32_t y);
  // The colour of pixel (x, y) after n × n jittered samples around it.
  uint32_t SuperSample(TRayTraceThread* worker, uint32_t current, int32_t x, int32_t y, int32_t n);
  // The ray from the eye through the normalised view point (u, v).
  void EyeRay(double u, double v, int32_t x, int32_t y, TRCRayInfo& ray) const;
  uint32_t TraceRay(TRCRayInfo& ray);
  TVector3d ShadePoint(TRTriangle* tri, const TRCRayInfo& ray, const TVector3d& p);
  // Whole-row copies under the pixel lock.
  void ReadPixelRow(int32_t y, std::vector<uint32_t>& row);
  void WritePixelRow(int32_t y, const std::vector<uint32_t>& row);
  // Main thread: reports the progress; the end of a worker.
  void DoProgress();
  void ThreadTerminated(uint64_t serial);
  // Posts a call to the main thread that is dropped when the scene is gone.
  void PostToMainThread(std::function<void()> call);

  int32_t CurLine() const { return FCurLine; }
  int32_t WorkerCount() const { return static_cast<int32_t>(FThreadList.size()); }
  TRayTraceThread* Worker(int32_t index) const { return FThreadList.at(static_cast<size_t>(index)).get(); }
  TKDTree* Tree() const { return FKDTree.get(); }
  TRCLightList* LightList() const { return FLightList.get(); }
  TRCMtList* Materials() const { return FMaterials.get(); }
  double Distance() const { return FDistance; }
  IRayCastView* View() const { return FGL; }
  void WriteLog(const std::string& text) const;

private:
  void FinishRender();
  TVector3d ColorToVector(uint32_t color) const;

  IRayCastView* FGL;
  TDesigner3D* FDS;
  std::unique_ptr<TRCMtList> FMaterials;
  std::unique_ptr<TRCBackground> FBackground;
  std::unique_ptr<TKDTree> FKDTree;
  std::unique_ptr<TRCLightList> FLightList;
  TMatrix4 FTrMt;
  TMatrix4 FNormalTrMt;
  double FDistance = 0;
  IRenderWindow* FRenderForm = nullptr;
  bool FAA = true;
  bool FShadows = true;
  int32_t FMaxRayDepth = 5;
  bool FMultiThread = true;
  bool FRenderActive = false;
  bool FNavigation = false;
  double FSceneAmbient = 0;
  uint32_t FLastDrawTime = 0;
  int32_t FCurLine = 0;
  std::vector<bool> FScanFlag;
  std::vector<bool> FAAFlag;
  // The highest line that may still wait for antialiasing.
  int32_t FAATop = 0;
  int32_t FRenderHeight = 0;
  int32_t FRenderWidth = 0;
  std::vector<std::unique_ptr<TRayTraceThread>> FThreadList;
  std::mutex FGetTaskLock;
  std::mutex FUpdateResultLock;
  std::mutex FPixelsLock;
  // Posted calls hold it weakly: a call that arrives after the scene's end
  // is dropped.
  std::shared_ptr<TRayCastScene*> FAlive;
};

} // namespace orv
