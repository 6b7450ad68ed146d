// Child3DCustomForm: TCustomChild3D, the document window of a 3D model: a
// furniture model (".b3d"), a piece of furniture hardware (".f3d", a model
// whose article has a datum mode) or a 3D fragment (".fr3d"). It owns a 3D
// view control with its designer and model, the model's undo history, the
// document's article and estimate data, the running tool and the tool
// options. This unit holds the document side: construction, new documents,
// opening (binary and XML documents, legacy drawings), saving (file,
// stream, XML, picture), autosave, the hardware made from the model,
// estimate data and files dropped on the view.
//
// The window logic needs no screen. Its view control comes from the view
// factory: the Qt side installs one that makes the OpenGL view control
// (view3d/qt/Child3DWindow.h); without one the window gets a plain view
// without a drawing context (batch use and tests).
//
// Messages (all translated):
//   "Ошибка в структуре файла %s"   a filer error while opening (error box)
//   "Ошибка чтения файла %s: %s"    any other error while opening (error box)
//   "Файл %s поврежден. %s"         a damaged binary document (information);
//                                   what was read opens as a recovered
//                                   document: no file name, changed
//   "Ошибка чтения файла. %s"       objects of unknown classes were skipped
//   "Ошибка записи в файл %s"       a stream error while saving (error box)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/MaterialDB.h"
#include "base/OrvInterfaces.h"
#include "platform/Classes.h"
#include "platform/GLContext.h"
#include "view3d/ActionControl.h"
#include "view3d/Child3DActions.h"
#include "view3d/ChildForm.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/GLControl.View.h"
#include "view3d/RayCastScene.h"

namespace orv {

class TActionClass;
class TActionOptions;
class TBaseAction;
class TFastener;
class TFurnArticle;
class TMaterial;
class TUndo3D;
class IDrawingDocument;
class TCustomContourEditor;
class TList3D;
class TModelLimits;

// ---------------------------------------------------------------------------
// The view control of a 3D document window

using TDropFilesEvent = std::function<void(const std::vector<std::string>& files)>;
// A context-menu request at a client point; true when a menu was shown.
using TContextPopupEvent = std::function<bool(int32_t x, int32_t y)>;

// What the window needs of its view control: the view (designer, model,
// renderer, pictures), the control as its tools see it, the routing of
// input to the running tool, dropped files, context-menu requests and the
// ray tracer.
class IChild3DView {
public:
  virtual ~IChild3DView() = default;
  virtual TGLView* View() const = 0;
  virtual IActionControl* ActionControl() = 0;
  // The control's name among the window's controls ("Viewer3D").
  virtual std::string Name() const = 0;
  // The root tool that receives the control's input (nil: none).
  virtual void SetAction(TBaseAction* action) = 0;
  virtual void SetOnFilesDrop(TDropFilesEvent handler) = 0;
  virtual void SetOnContextPopup(TContextPopupEvent handler) = 0;
  // Starts the ray tracer on the view (see TRayCastScene); AbortRendering
  // stops it and returns the view to normal drawing (false when none ran).
  virtual void RayCast(bool aa, bool shadows, bool multiThread, T3DProgressEvent onProgress, int32_t width,
                       int32_t height) = 0;
  virtual bool AbortRendering() = 0;
  virtual bool Rendering() const = 0;
  // The application cursor (by the host's number) over the view.
  virtual void SetAppCursor(int32_t number) {}
  // A client point of the view on the screen.
  virtual TPoint ClientToScreen(const TPoint& p) const { return p; }
  // Asks for a full-scene antialiasing level and software rendering;
  // FSAALevel answers the level the view got.
  virtual void SetFSAALevel(TFSAALevel level, bool software) {}
  virtual TFSAALevel FSAALevel() const { return View()->FSAALevel(); }
  // Key presses and releases of the view (virtual-key codes) go to the
  // handler instead of the tool; it sets the key to 0 when it used it.
  using TViewKeyEvent = std::function<void(uint16_t& key, TShiftState shift, bool down)>;
  virtual void SetOnKey(TViewKeyEvent handler) {}
};

// The view of a window without a screen: a TGLView over an optional
// drawing context (none: nothing is drawn, pictures stay empty). Posted
// calls and ray-tracer calls run through the main-thread dispatcher.
class TPlainChild3DView : public IChild3DView, public IActionControl, public IGLViewHost, public IRayCastView {
public:
  // The context (may be nil) is owned; its size is the view's size.
  explicit TPlainChild3DView(std::unique_ptr<IGLContext> context = nullptr, int32_t width = 320, int32_t height = 240);
  ~TPlainChild3DView() override;

  // ---- IChild3DView ----
  TGLView* View() const override { return FView.get(); }
  IActionControl* ActionControl() override { return this; }
  std::string Name() const override { return "Viewer3D"; }
  void SetAction(TBaseAction* action) override { FAction = action; }
  void SetOnFilesDrop(TDropFilesEvent handler) override { FOnFilesDrop = std::move(handler); }
  void SetOnContextPopup(TContextPopupEvent handler) override { FOnContextPopup = std::move(handler); }
  void RayCast(bool aa, bool shadows, bool multiThread, T3DProgressEvent onProgress, int32_t width,
               int32_t height) override;
  bool AbortRendering() override;
  bool Rendering() const override;

  TBaseAction* Action() const { return FAction; }
  // Files dropped over the point (client pixels): the pointer moves there
  // first, as with a real drop.
  void DropFiles(const std::vector<std::string>& files, const TPoint& at);
  bool ContextPopup(int32_t x, int32_t y) { return FOnContextPopup && FOnContextPopup(x, y); }
  TRayCastScene* RayCastScene() const { return FScene.get(); }

  // ---- IActionControl ----
  TDesigner3D* Designer() const override { return FView->DS(); }
  void PostCall(std::function<void()> call) override;
  void HandleMessage() override {}
  bool Terminated() const override { return false; }
  uint32_t DoubleClickTime() const override { return 500; }
  void Repaint() override;
  void SetArrowCursor() override {}
  bool HandleAllocated() const override { return FContext != nullptr; }
  TPoint CursorPos() const override { return FCursor; }
  void SetCursorPos(const TPoint& clientPos) override { FCursor = clientPos; }
  bool CursorInClientArea() const override;
  void FocusControl() override {}
  void CaptureMouse() override {}
  void ReleaseMouse() override {}
  bool DrawFromBitmap() const override { return FView->DrawFromBitmap(); }
  void SetDrawFromBitmap(bool value) override { FView->SetDrawFromBitmap(value); }

  // ---- IGLViewHost ----
  bool RCAvailable() const override { return FContext != nullptr; }
  bool MakeCurrent() override { return FContext && FContext->MakeCurrent(); }
  void Invalidate() override { ++FInvalidates; }
  int32_t ClientWidth() const override { return FWidth; }
  int32_t ClientHeight() const override { return FHeight; }
  void SetClientSize(int32_t width, int32_t height) override;

  // ---- IRayCastView ----
  TDesigner3D* DS() const override { return FView->DS(); }
  int32_t Width() const override { return FView->DS()->Width(); }
  int32_t Height() const override { return FView->DS()->Height(); }
  TGLBackground* Background() const override { return FView->Background(); }
  TRenderer* Render() const override { return FView->Render(); }
  void SetRendering(bool value) override;
  void PrepareImage() override { FView->PrepareImage(); }
  uint32_t GetPixel(int32_t x, int32_t y) const override { return FView->GetPixel(x, y); }
  void SetPixel(int32_t x, int32_t y, uint32_t value) override { FView->SetPixel(x, y, value); }
  void FillLine(int32_t y, uint32_t color) override { FView->FillLine(y, color); }
  void PostToMainThread(std::function<void()> call) override;

  int32_t Repaints() const { return FRepaints; }

private:
  std::unique_ptr<IGLContext> FContext;
  int32_t FWidth, FHeight;
  std::unique_ptr<TGLView> FView;
  std::unique_ptr<TRayCastScene> FScene;
  TBaseAction* FAction = nullptr;
  TDropFilesEvent FOnFilesDrop;
  TContextPopupEvent FOnContextPopup;
  TPoint FCursor{0, 0};
  int32_t FRepaints = 0;
  int32_t FInvalidates = 0;
};

// Makes the view control of each new 3D document window. Returns the
// previous factory; an empty one restores the plain view.
using TChild3DViewFactory = std::function<std::unique_ptr<IChild3DView>()>;
TChild3DViewFactory SetChild3DViewFactory(TChild3DViewFactory factory);

// ---------------------------------------------------------------------------
// Autosave file names

// The caption reduced to one file-name component: path separators, ":"
// and control characters become "_"; empty, "." and ".." give an empty
// text (no file may be made from them).
std::string AutosaveNameComponent(const std::string& caption);

// folder + "AutoSave<uid>_<caption>", with defaultExt appended when the
// caption has no extension; empty when the caption gives no file name or the
// path would not lie inside the folder.
std::string AutosaveFileName(const std::string& folder, int32_t uid, const std::string& caption,
                             const std::string& defaultExt);

// True when the path, resolved, lies inside the folder (resolved).
bool PathInsideFolder(const std::string& folder, const std::string& path);

// Deletes an earlier autosave file, but only one inside the folder; true
// when a file was removed.
bool RemoveAutosaveFile(const std::string& folder, const std::string& path);

// ---------------------------------------------------------------------------
// The 3D document window

// The fixed object identifier of the document's article.
constexpr int32_t ArticleObjectID = 5;

class TCustomChild3D : public TCustomChild {
public:
  // Counts 3D windows made so far in the process (0 before the first).
  static int32_t WindowCount();

  // ---- Properties ----
  IChild3DView* GL() const { return FGL.get(); }
  TDesigner3D* DS() const { return FDS; }
  TModel3D* Model() const { return FModel; }
  TUndo3D* Undo() const { return FUndo.get(); }
  TFurnArticle* Article() const { return FArticle.get(); }
  TBaseAction* CurAction() const { return FCurAction; }
  TActionOptions* ActionOptions() const { return FActionOptions.get(); }
  bool FurnitureModel() const { return FFurnitureModel; }
  void SetFurnitureModel(bool value) { FFurnitureModel = value; }
  const std::string& EstimateData() const { return FEstimateData; }
  // Marks the content changed when the text differs.
  void SetEstimateData(const std::string& value);
  // An autosave is due (changes since the last one).
  bool NeedAutoSave() const { return FNeedAutoSave; }
  const std::string& AutoSaveFile() const { return FAutoSaveFile; }

  // ---- Documents ----
  void NewFile(bool furniture);
  // The window's entry for opening: messages instead of errors; false
  // when the file was not opened.
  bool LoadFromFile(const std::string& fileName) override;
  // Reads the document (binary or XML); errors pass on.
  void LoadFrom(const std::string& fileName);
  // A legacy drawing (".ldw") through the drawing-import hook; raises
  // EDrawingImportError when no importer is registered.
  bool ImportLDW(const std::string& fileName);
  bool ImportFromObl(IDrawingDocument* doc);

  bool SaveToFile(bool saveAs, const std::string& newFile) override;
  // The binary document into the file; it is replaced only once the whole
  // document has been written.
  void SaveToXBS(const std::string& fileName, bool makePreview, bool saveUndo, bool autoSave);
  void SaveToXBSStream(TStream& stream, bool makePreview, bool saveUndo, bool autoSave);
  void SaveToXBSDoc(TXBS3DFile* doc, bool makePreview, bool saveUndo, bool autoSave);
  // The document for an embedding host: no preview, no history, the running
  // tool left alone (the Qt side adapts a QIODevice to this).
  void SaveToIStream(TStream& stream);
  void SaveToXML(const std::string& fileName, bool makePreview, bool saveUndo, bool autoSave);
  // The current view as a BMP (".bmp", any case) or JPEG file.
  bool SaveToPicture(const std::string& fileName);

  void MakeAutosave() override;
  // The hardware described by the model; the caller owns it.
  std::unique_ptr<TFastener> CreateModelFastener();
  void AssignArticleNameFromEstimate();

  // Ray-traced picture of the view; CancelRender stops it.
  void Render();
  void CancelRender();

  // Files dropped on the view (client point of the drop in the plain view's
  // pointer position).
  void FilesDropped(const std::vector<std::string>& files);

  // ---- Overridden operations of the base ----
  bool GetContentChanged() const override;
  void DoActivate() override;
  void DoDeactivate() override;
  void UpdatePopupItems() override {}
  void InsertFragment() override {}
  bool CanBeSaved() const override;

  // ---- New virtual operations, in slot order ----
  // 1: provided by the tools side (see the section at the end).
  // 2: SetActionClass, provided by the tools side.
  virtual std::string GetDefaultExt() const;
  virtual void GetMaterialBase(TIntf<IMebrinerialBase>& base);
  // 5: DefaultActionClass, provided by the tools side.
  // Called after the model limits were updated from the settings.
  virtual void MebrinerialChanged() {}
  virtual void LoadFromXml(FileFormatX3D::TXml3D* doc);
  virtual void LoadFromXBS(TXBS3DFile* doc);
  // Called while writing, after the camera or views and before the undo
  // history; descendants add their own nodes.
  virtual void SaveToXBSData(TXBS3DFile* doc) {}

  // The names of the two internal materials every window holds.
  static constexpr const char* SelectedPlaneMaterial = "~$$$SelectedPlane$$$";
  static constexpr const char* FastenersMaterial = "~$$$Fasteners$$$";

protected:
  friend class TCustomChild;
  explicit TCustomChild3D(IMainForm* form);
  // With a view control of its own (nil: the factory's).
  TCustomChild3D(IMainForm* form, std::unique_ptr<IChild3DView> view);
  ~TCustomChild3D() override;

  void AfterConstruction() override;
  void DoDestroy() override;

  // Deletes the autosave file (when it is not the document's own file) and
  // forgets it.
  void DeleteAutoSaveFile();
  // The save dialog of the document kind; false when cancelled.
  bool ExecuteSaveDialog(std::string& fileName);
  // Stops a running tool that can be cancelled (the default tool runs on).
  void CancelCurAction();

  std::unique_ptr<IChild3DView> FGL;
  TDesigner3D* FDS = nullptr;
  TModel3D* FModel = nullptr;
  bool FFurnitureModel = false;
  std::unique_ptr<TUndo3D> FUndo;
  bool FContentChanged = false;
  bool FNeedAutoSave = false;
  std::string FAutoSaveFile;
  std::unique_ptr<TFurnArticle> FArticle;
  std::string FEstimateData;
  // The running root tool (owned) and the tools' shared options.
  TBaseAction* FCurAction = nullptr;
  std::unique_ptr<TActionOptions> FActionOptions;
  // The 3D-window number of this window ("Window3D_<n>").
  int32_t FWindowNumber = 0;
  // The document was read from a damaged file: it has no file name and
  // counts as changed until it is saved.
  bool FRecovered = false;

public:
  // ---- Provided by the tools side ----
  // The document side calls these; they are defined with the tools
  // (Child3DCustomForm.Actions.cpp) and the model state
  // (Child3DCustomForm.State.cpp), as are the overrides of UpdateSettings,
  // UpdateHint, PositionChanged and the keys. What the document side
  // relies on: CreateTools runs in the constructor once the undo history
  // exists and makes every change of the history set FContentChanged and
  // FNeedAutoSave; SetActionClass(nullptr) in the destructor stops the
  // running tool, then FreeTools runs while the history still exists.
  //
  // Slot 1: a material of the window updated from the material base.
  virtual bool UpdateMaterialFromBase(TMaterial* material);
  // Slot 2: the writer of ActionClass (nil stops the running tool).
  virtual void SetActionClass(const TActionClass* value);
  // Slot 5: the tool that runs when no other does.
  virtual const TActionClass* DefaultActionClass();
  // Construction steps of the tools side: action options, action hooks,
  // model state, undo-history events.
  void CreateTools();
  // Destruction steps of the tools side (after the running tool stopped).
  void FreeTools();
  void SetDefaultAction();
  // Makes every object of the model visible.
  void ShowAllObjects();
  // The model state is to be computed again.
  void InvalidateModelState();

  // Tools, keys, undo, visibility, model state and settings
public:
  using TModelState = orv::TModelState;

  // ---- Tools ----
  // The class of the running tool; nil when none runs.
  const TActionClass* ActionClass() const;
  // The innermost running tool; nil without a tool.
  TBaseAction* ActiveAction() const;
  T3DActionOptions* Options3D() const;
  // The running tool's projection (the options' without a tool); written
  // through the running tool.
  TProjection3d Projection3d() const;
  void SetProjection3d(TProjection3d value);
  // From the active tool up through its owners: the first of exactly the
  // class (FindAction<T>: of T or a class derived from it); nil when none.
  TBaseAction* FindAction(const TActionClass& cls) const;
  template <class T> T* FindAction() const {
    for (TBaseAction* a = ActiveAction(); a; a = a->OwnerAction())
      if (T* found = dynamic_cast<T*>(a)) return found;
    return nullptr;
  }
  // The contour editor among the running tool and its children.
  TCustomContourEditor* Editor2D() const;
  bool Is2DEditor() const { return Editor2D() != nullptr; }
  int32_t GetLayersList(TList3D* list) const;
  // The application cursor the view shows: 3 over a pointer tool, else 1.
  int32_t ViewCursor() const { return FViewCursor; }

  // ---- Undo through the window (the contour editor's own while it runs) ----
  bool CanUndo() const;
  bool CanRedo() const;
  void UndoLast();
  void RedoLast();

  // ---- Cursor helpers of the active tool ----
  void CursorToClosestPoint();
  void CursorToClosestLine();
  void CursorToMiddleOfLine();

  // After the base, the running tool hears that the panel's position
  // changed; the hint is the running tool's.
  void PositionChanged() override;
  void UpdateHint() override;
  // Applies the program settings to the view, the designer, the tools'
  // options and the history (steps in Child3DCustomForm.State.cpp).
  void UpdateSettings() override;

  // ---- Keyboard (virtual-key codes) ----
  // Enter clicks with Shift; the arrows and Page Up / Down move the cursor
  // point; numeric-pad plus and minus zoom about the last mouse position;
  // F4 is left alone. Nothing without a running tool.
  void KeyDown(uint16_t& key, TShiftState shift);
  void KeyUp(uint16_t& key, TShiftState shift);

  // ---- Visibility ----
  void HideSelection();
  void HideNonselectedObjects();
  void HideFasteners();
  void MakeAllVisible();
  bool IsThereInvisibleObjs() const;
  void SelectAll();

  // ---- Model limits ----
  TModelLimits* GetModelLimits(bool addToUndo);
  bool LimitsVisible() const;
  void SetLimitsVisible(bool value);
  void UpdateGabarits(bool addToUndo);

  // ---- Model state ----
  // The summary, computed again when it is not valid.
  const TModelState& ModelState();
  void ModelStateChanged();

  // ---- Settings and view ----
  void UpdateLineColorSet();
  void Rebuild();
  void ViewAll();

private:
  // Creates and routes a root tool of the class (no panel bracket).
  void StartAction(const TActionClass* value);
  void FreeCurAction();
  void ActionFinished(TBaseAction* action);
  void InstallActionHooks();
  // The line drawing values of the settings into the contour editor.
  void ApplyEditorLines(TCustomContourEditor* editor);
  // Moves the active tool's 3D point by one step for the key.
  void MovePointByKey(TBaseAction* action, uint16_t key);

  std::unique_ptr<TModelState> FModelState;
  int32_t FViewCursor = 1;
};

} // namespace orv
