// FormBoxPreview: the logic of the wizard's live drawer preview, without a
// display. The preview window (boxes/forms/FormBoxPreview.h) shows this
// state and forwards its commands here.
//
// A build request takes private copies of the drawer definition and of the
// preview's own setup parameters, and the build context (groove sets and
// edging profiles) on the main thread, then builds the drawers on a worker
// thread of its own (TPreviewThread) into a private designer with a null
// renderer. The finished objects reach the window's designer on the main
// thread through an in-memory 3D document ("Model" with one "Obj" node per
// top-level object), and the marker colours of the builders become named
// materials.
//
// Threads: the worker touches nothing of the window; each progress call and
// the end of the build are posted to the main thread (IPreviewBoxView::
// PostToMainThread) in the order made, tagged with the request number. Only
// the latest request moves the progress bar and is handed over; an older
// build is asked to stop through its progress event's cancel flag, and
// whatever it still posts is dropped. Destroying the logic stops and joins
// every running build first.
//
// The wizard state node "PreviewParams": "Width" (float, 600), "Height"
// (float, 500), "ViewStyle" (integer, 1), "NisheVisible" (Boolean, true) and
// the child node "BoxesSetupParams"; every key is written.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

#include "boxes/Boxes.CustomBox.h"
#include "boxes/Boxes.Maker.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Types.h"
#include "kernel/Kernel3D.Viewports.h"

namespace orv {

class T3DObjectList;
class TBoxBuildContext;
class TBoxesSetupParams;
class TBoxParamsCustom;
class TDesigner3D;
class TMaterialList;
class TSolidBody;
class TXBSNode;

// ---- Sizes, view styles, progress ----

constexpr double PreviewDefaultWidth = 600;
constexpr double PreviewDefaultHeight = 500;
constexpr int32_t PreviewDefaultViewStyle = 1;
// The smallest niche size accepted (itself accepted).
constexpr double PreviewMinSize = 100;
// The view styles 1 .. PreviewViewStyleCount.
constexpr int32_t PreviewViewStyleCount = 5;

// The draw mode of a view style: 1 dmShade, 2 dmShadeAndLines,
// 3 dmVisibleLine, 4 dmVisibleAndHideLine, 5 dmLines; false outside 1..5.
bool PreviewDrawMode(int32_t style, TModelDrawMode& mode);

// A size as the size edits show it: a plain decimal number ("600",
// "812.5").
std::string PreviewSizeText(double value);

// The check of one size edit: the text as a real number (a point, a comma
// counts too); a finite value of PreviewMinSize or more is returned.
// Otherwise valid is cleared, showError gets the translated "Значение
// должно быть больше 100 мм" and the result is 0.
double ReadPreviewSize(const std::string& text, bool& valid, const std::function<void(const std::string&)>& showError);

// The progress bar position while drawer index (0-based, the drawers
// already finished) of count reports progress percent of its own:
// Trunc(Trunc(progress) / 100 × (100 / count) + (100 / count) × index),
// in extended precision. 0 for a count below 1.
int32_t PreviewProgressPosition(double progress, int32_t count, int32_t index);

// ---- Marker colours ----

// The builders colour the bodies of each part group with one of these; the
// preview gives such a body the material of the name.
struct TPreviewMarker {
  TColor Color;
  const char* MaterialName;
};
// 0x0080FF "MatBottom", 0x004080 "MatKorob", 0x009300 "MatFacade",
// 0x808080 "MatRails", 0x606060 "MatFixBox", in this order.
extern const std::array<TPreviewMarker, 5> PreviewMarkers;

// One row applied to one body: when the body has the row's colour it gets
// the material of the row's name from the list (created on first use), with
// colour use on and the row's colour as diffuse colour. True when applied.
bool ApplyMarkerMaterial(TSolidBody* body, const TPreviewMarker& marker, TMaterialList& materials);

// The hand-over of a finished build into the window's designer: clearModel
// (the control's ClearModel, which restarts the identifiers) inside an
// update of the target model, the identifier generator advanced by 99, the
// top-level objects of source written into an in-memory 3D document
// ("Model", one "Obj" node each) and read back as objects owned by the
// target model, the marker materials applied to the solid bodies at every
// depth, the model built and every viewport fitted. Always, also when a
// step raises (the error then passes on): the update ends and viewAll
// fits the view.
void HandOverPreviewModel(const T3DObjectList& source, TDesigner3D& target, const std::function<void()>& clearModel,
                          const std::function<void()>& viewAll);
// The same hand-over of a build that is not needed any more (the worker's,
// after its thread has ended): instead of building the copies again, the
// copy of each panel takes the body built in source (whose panels keep
// none), so that their cuts and band grooves are not run twice; the other
// objects are built as above. The result is the same model.
void HandOverBuiltPreviewModel(T3DObjectList& source, TDesigner3D& target, const std::function<void()>& clearModel,
                               const std::function<void()>& viewAll);

// ---- The worker ----

// What a build request carries to its thread. Not owning.
struct TPreviewThreadParams {
  TBoxParamsCustom* Params = nullptr;
  TBoxesSetupParams* BoxesSetupParams = nullptr;
  // Niche width, height and depth in mm.
  TVector3d Gabs;
  // Called on the worker thread.
  TFormProgressEvent OnProgress;
  TNotifyEvent OnNextProgress;
  // The build's own list; the worker fills it.
  TBoxSetupErrorList* SetupErrorList = nullptr;
  // Remove the niche panels from the result.
  bool DeleteGabPanels = false;
  // The run after the model is shown: the drawers built once more, with
  // the niche panels, only for the intersection step, whose pairs alone go
  // to the error list (what the build itself reports is dropped). No
  // progress is reported.
  bool CheckIntersectionsOnly = false;

  // Params, BoxesSetupParams, both events and SetupErrorList to nil, Gabs
  // to the zero vector, CheckIntersectionsOnly off.
  void Clear();
};

// One build on a thread of its own. Made on the main thread: copies of the
// definition and of the setup parameters, the build context collected from
// them, and a private designer without renderer (a null renderer). From
// Start on the worker touches only these, the two events and the error
// list. The destructor asks the build to stop and waits for the thread; it
// frees the copies, then the designer with its model.
class TPreviewThread {
public:
  explicit TPreviewThread(const TPreviewThreadParams& data);
  // The intersection check of a build that has ended and been handed over:
  // it takes that build's copies, build context and designer (nothing is
  // copied or read again on the main thread); its Execute empties the old
  // model first and its own at the end, on the worker thread.
  static std::unique_ptr<TPreviewThread> ForCheck(TPreviewThread& finished, TBoxSetupErrorList* errors);
  ~TPreviewThread();
  TPreviewThread(const TPreviewThread&) = delete;
  TPreviewThread& operator=(const TPreviewThread&) = delete;

  // Runs onStart (may be empty), Execute, then onTerminate (may be empty),
  // all on a new thread. Once only.
  void Start(std::function<void()> onStart, std::function<void()> onTerminate);
  // The build: a TBoxesMaker over the niche from the origin to Gabs into the
  // private model, with the copies, the events, the error list (cleared
  // first) and the build context. A build that fails leaves the model
  // empty; an exception is caught and its message added to the error list
  // as an error.
  void Execute();
  // From any thread: the next progress call answers with cancel.
  void RequestStop() { FStop.request_stop(); }
  bool StopRequested() const { return FStop.stop_requested(); }
  // Waits for the thread to end (nothing when it never started).
  void Join();

  const TPreviewThreadParams& Data() const { return FData; }
  TDesigner3D* Designer() const { return FDS.get(); }
  const TBoxBuildContext& BuildContext() const { return *FContext; }

private:
  TPreviewThread() = default;
  // The build of Execute into the private model.
  void Build(TBoxSetupErrorList* errors);

  std::unique_ptr<TDesigner3D> FDS;
  std::unique_ptr<TBoxParamsCustom> FParams;
  std::unique_ptr<TBoxesSetupParams> FSetup;
  std::unique_ptr<TBoxBuildContext> FContext;
  TPreviewThreadParams FData;
  std::stop_source FStop;
  std::jthread FThread;
};

// ---- The window's state ----

// What the logic asks of the window. Every call comes on the main thread,
// except PostToMainThread, which any thread may call.
class IPreviewBoxView {
public:
  virtual ~IPreviewBoxView() = default;
  virtual std::string WidthText() const = 0;
  virtual void SetWidthText(const std::string& text) = 0;
  virtual std::string HeightText() const = 0;
  virtual void SetHeightText(const std::string& text) = 0;
  // The checked state of "Показывать нишу".
  virtual bool NisheVisible() const = 0;
  virtual void SetNisheVisible(bool value) = 0;
  // Checks the view item of the style (1..5).
  virtual void CheckViewItem(int32_t style) = 0;
  virtual void SetSetupParamsEnabled(bool value) = 0;
  // Sets the progress bar and repaints it at once.
  virtual void SetProgress(int32_t position) = 0;
  // An error message box.
  virtual void ShowError(const std::string& message) = 0;
  // The messages of the last build shown (its setup errors), beside the
  // view; none: nothing shown.
  virtual void ShowSetupErrors(const std::vector<std::string>& texts) { (void)texts; }
  // The 3D control's designer, its ClearModel and ViewAll.
  virtual TDesigner3D* Designer() const = 0;
  virtual void ClearModel() = 0;
  virtual void ViewAll() = 0;
  // Runs the call later on the main thread; calls keep their order.
  virtual void PostToMainThread(std::function<void()> call) = 0;
};

class TPreviewBoxLogic {
public:
  // The error list empty, the setup parameters loaded with their defaults,
  // "Параметры предпросмотра" disabled.
  explicit TPreviewBoxLogic(IPreviewBoxView& view);
  // Stops and joins every running build; nothing of them reaches the view.
  ~TPreviewBoxLogic();
  TPreviewBoxLogic(const TPreviewBoxLogic&) = delete;
  TPreviewBoxLogic& operator=(const TPreviewBoxLogic&) = delete;

  // The "PreviewParams" node: the sizes into the edits, the view style
  // (a style outside 1..5 checks no item and leaves the draw mode), the
  // niche item, the setup parameters from "BoxesSetupParams" (created when
  // missing). Nil reads the defaults.
  void LoadFromRoot(TXBSNode* node);
  // Removes the node's children, then "Width", "Height", "ViewStyle",
  // "NisheVisible" and "BoxesSetupParams" in this order.
  void SaveToRoot(TXBSNode* node) const;

  // "Обновить" (and an accepted size, and the niche item): both edits
  // checked into Width and Height, a message for each bad one; when both
  // hold and OnUpdateView is set, it is called. True when both hold.
  bool ApplySizes();
  // A view item: the designer's draw mode of the style and ViewIndex; no
  // rebuild. A style outside 1..5 changes nothing.
  void SetViewStyle(int32_t style);
  // Starts a build of the drawers of params in the current niche and
  // returns at once; every earlier build is superseded. Nil starts none.
  void UpdateBox(TBoxParamsCustom* params);
  // The first step of "Параметры предпросмотра": the drawers stand between
  // panels (bsstPanPan).
  void SelectPanPanSetup();
  // Asks every running build and intersection check to stop and waits for
  // each; none of them is handed over or shown.
  void StopBuilds();
  // No drawer any more (an empty library): the running builds are let go
  // and the view is emptied.
  void ClearBox();

  double Width() const { return FWidth; }
  double Height() const { return FHeight; }
  int32_t ViewIndex() const { return FViewIndex; }
  TBoxesSetupParams& BoxesSetupParams() const { return *FBoxesSetupParams; }
  // The definition of the last request (not owned).
  TBoxParamsCustom* BoxParams() const { return FBoxParams; }
  int32_t ProgressCount() const { return FProgressCount; }
  int32_t ProgressIndex() const { return FProgressIndex; }
  // The errors of the last build handed over.
  TBoxSetupErrorList& SetupErrorList() const { return *FSetupErrorList; }
  // The number of the latest request or StopBuilds (0 before the first);
  // only a build of this number moves the bar and is handed over.
  int32_t LastRequest() const { return FLastRequest; }
  // Builds whose threads have not been collected yet.
  int32_t RunningBuilds() const { return static_cast<int32_t>(FBuilds.size()); }
  // The same of the intersection checks. Once a build is shown, the
  // intersecting bodies of its drawers are looked for on a thread of their
  // own (the test of every pair takes longer than the build); the pairs are
  // added to the messages beside the view when that request is still the
  // latest.
  int32_t RunningChecks() const { return static_cast<int32_t>(FChecks.size()); }

  // Asks the owner to rebuild the preview (it calls UpdateBox).
  TNotifyEvent OnUpdateView;
  // Tests: called on the worker thread with the request number before the
  // build starts.
  std::function<void(int32_t request)> OnWorkerStart;

private:
  struct TBuild;
  void PreviewProgress(int32_t request, double progress);
  void PreviewNextProgress(int32_t request);
  void PreviewThreadTerminate(int32_t request);
  // Starts the intersection check of the build just shown, from its copies.
  void StartCheck(int32_t request, TPreviewThread& shown);
  void PreviewCheckTerminate(int32_t request);
  void ShowErrors();
  // A call to the main thread that finds nothing to do once the logic is
  // gone.
  void Post(std::function<void()> call);

  IPreviewBoxView& FView;
  double FWidth = 0;
  double FHeight = 0;
  int32_t FViewIndex = PreviewDefaultViewStyle;
  std::unique_ptr<TBoxesSetupParams> FBoxesSetupParams;
  TBoxParamsCustom* FBoxParams = nullptr;
  int32_t FProgressCount = 0;
  int32_t FProgressIndex = 0;
  std::unique_ptr<TBoxSetupErrorList> FSetupErrorList;
  int32_t FLastRequest = 0;
  std::map<int32_t, std::unique_ptr<TBuild>> FBuilds;
  std::map<int32_t, std::unique_ptr<TBuild>> FChecks;
  std::shared_ptr<TPreviewBoxLogic*> FAlive;
};

} // namespace orv
