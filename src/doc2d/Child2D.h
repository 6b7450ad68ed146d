// The logic of the 2D document window: one drawing document (TOblOkn) with
// its screen transform, snap raster, automatic coordinate entry, popup
// items and the input that reaches the drafting commands.
//
// TChild2D holds no window of its own: the document-window base and the Qt
// paint box (doc2d/forms/Child2D.h) give it the site it reports to (the
// host's methods, the parameter panel, the caption, the posted calls) and
// the paint box it draws on. The tests drive it with a site of their own.
//
// Every handler that draws loads its window's canvas parameters first and
// puts the drawing globals it changes (TekOkn, TekPaintBox, TekCanvas,
// NeRisovat, NetSoobsh) back afterwards, also when drawing fails.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "doc2d/Commands2D.h"
#include "doc2d/MaspntRastr.h"
#include "doc2d/RWFiles.h"
#include "doc2d/Select2D.h"
#include "draw2d/gprdat.Params.h"

namespace orv {

// What the window logic needs of its window and host.
class IChild2DSite {
public:
  virtual ~IChild2DSite() = default;
  virtual int32_t UID() const = 0;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& value) = 0;
  virtual std::string FileName() const = 0;
  virtual void SetFileName(const std::string& value) = 0;
  // The base window's activation (host notice, parameter panel refresh).
  virtual void BaseActivate() {}
  // The host's methods: 6 start the pending command, 7 after the ortho or
  // grid switch, 25 update content, 26 and 27 the element-properties panel.
  virtual void StartPendingCommand(const std::string& className) { (void)className; }
  virtual void OrtoGridChanged() {}
  virtual void UpdateContent() {}
  virtual bool PropertiesShown() { return false; }
  virtual void ShowProperties(bool show) { (void)show; }
  // The parameter panel: the position fields, decimals, the context menu.
  virtual void SetPosition(double x, double y) { (void)x, (void)y; }
  virtual bool GetPosition(double& x, double& y) {
    (void)x, (void)y;
    return false;
  }
  virtual void SetPrecision(int32_t digits) { (void)digits; }
  virtual void PopupAt(int32_t x, int32_t y) { (void)x, (void)y; }
  // Runs the call after the current event has been handled.
  virtual void PostCall(std::function<void()> call) = 0;
  virtual void Invalidate() {}
  virtual void SetWindowColor(uint32_t color) { (void)color; }
  virtual void FocusWindow() {}
  virtual void SetCursorKind(uint8_t kind) { (void)kind; }
  // The pan picture: a picture of the drawing and where it shows (null
  // without pictures: the pan then shows only the background).
  virtual std::unique_ptr<TMetafile2D> NewPicture() { return nullptr; }
  virtual void ShowPicture(TMetafile2D* picture, int32_t x, int32_t y) { (void)picture, (void)x, (void)y; }
  // The offset question of KewDownBind: (Dx, Dy), or with polar the length
  // and the angle in radians (false: cancelled).
  virtual bool AskOffset(bool polar, double& a, double& b) {
    (void)polar, (void)a, (void)b;
    return false;
  }
  // The save dialog (kind 64) with the proposed name.
  virtual bool ExecuteSaveDialog(std::string& fileName);
};

// One item of the parameter panel or of its context menu.
struct TPopupItem2D {
  enum TKind : uint8_t { PanelSeparator, PanelButton, ContextItem, ContextCheckItem, ContextSeparator };
  TKind Kind = ContextItem;
  std::string Field;   // the window's field that holds it
  std::string Caption; // translated
  int32_t ImageIndex = -1;
  bool ShowCaption = false;
  bool AutoCheck = false;
  bool Checked = false;
  bool Enabled = true;
  bool Visible = true;
  TPopupItem2D* Link = nullptr; // the panel button a context item mirrors
  std::function<void()> OnClick;
  // The caption (a linked item's is its button's).
  const std::string& Text() const { return Link ? Link->Caption : Caption; }
  void Click();
};

class TChild2D {
public:
  class TDrawingState {
  public:
    bool Valid = false;
    TCountElems CountElemsObl;
    TCountElems CountElemsCurrentBufer;
    void Update(const TOblOkn& Root);
  };

  TChild2D(IChild2DSite* site, IPaintBox2D* paintBox);
  ~TChild2D();
  TChild2D(const TChild2D&) = delete;
  TChild2D& operator=(const TChild2D&) = delete;

  // The last window number handed out (0 before the first window).
  static int32_t LastWindowNumber();
  const std::string& Name() const { return FName; }

  // ---- state ----
  // The window and host the logic reports to.
  IChild2DSite* Site() const { return FSite; }
  // The paint-box pixel of the last mouse move that moved the point marker.
  TPixel2D LastMouseMove() const { return FMouseMoveCoord; }
  TOblOkn* OknObl() const { return FOknObl.get(); }
  void SetOknObl(TOblOkn* value);
  TParCanvas& ParamCanvas() { return *FParamCanvas; }
  // Raises "PaintBox = nil" without a paint box.
  IPaintBox2D* PaintBox() const;
  void SetPaintBox(IPaintBox2D* box);
  TMaspntRastr& MaspntZaxwat() { return *FMaspntZaxwat; }
  TAutoCommand& Awto();
  bool HasAwto() const { return FAwto != nullptr; }
  TDrawingState& DrawingState();
  void InvalidateDrawingState() { FDrawingState.Valid = false; }
  uint8_t TekCursor() const { return FTekCursor; }
  void SetTekCursor(uint8_t value);
  bool NeedAutoSave() const { return FNeedAutoSave; }
  void SetNeedAutoSave(bool value) { FNeedAutoSave = value; }
  const std::string& AutoSaveFile() const { return FAutoSaveFile; }
  bool ExistsHiddenObjects() const { return FExistsHiddenObjects; }
  bool ScreenMove() const { return FScreenMove; }
  bool SelectRectActive() const { return SelectRect; }
  bool UnSelectRectActive() const { return UnSelectRect; }
  TSelect& Select() { return SelectTool(); }
  TOtkat* GetUndo() const { return &FOknObl->OblOtkat; }
  TOtkat* GetRedo() const { return &FOknObl->OblVozwrat; }
  std::string GetFragmentExt() const { return ".frw"; }
  bool CanCopyToClipboard() const;
  int32_t OblBufer_Count() const;
  bool IsExistsVspomObl(int32_t index) const;
  bool NadoFintT() const;
  bool ShtampInObl();

  // ---- life cycle (the window base calls these) ----
  void AfterConstruction();
  bool GetContentChanged();
  void DoActivate();
  void DoDeactivate();
  void MakeAutosave();
  void PositionChanged();
  void UpdateSettings();
  void UpdateHint();
  bool LoadFromFile(const std::string& AFileName);
  bool SaveToFile(bool SaveAs, const std::string& NewFile);
  void InsertFragment();
  void InsertSheet();
  bool InsertFile(const std::string& fileName);
  void BeforeDestruction();

  // ---- documents and views ----
  bool LoadFrom(const std::string& fileName);
  bool LoadFromObl(const TOblOkn& source);
  void SaveTo(const std::string& fileName, bool withHidden);
  void ShowAll();
  void ShowAllForce();
  void Zoom(bool window);
  void ZoomStep(bool in);
  void MstbChange(double Value);
  void ChangeView(int32_t Index);
  void SelectLayer(int32_t Index);
  void AutoBinding(bool on);
  void RepaintAll();
  static void RepaintActive(TChild2D* window = nullptr);
  // The paint handler of the paint box.
  void Paint();

  // ---- input ----
  void PaintBoxMouseDown(int32_t button, TShiftState2D shift, int32_t x, int32_t y);
  void PaintBoxMouseMove(TShiftState2D shift, int32_t x, int32_t y);
  void PaintBoxMouseUp(int32_t button, TShiftState2D shift, int32_t x, int32_t y);
  void PaintBoxDblClick();
  bool DoMouseWheel(TShiftState2D shift, int32_t delta);
  void KeyDown(int32_t& Key, TShiftState2D Shift);
  void KeyUp(int32_t& Key, TShiftState2D Shift);
  virtual void DoLeftButtonDown();
  virtual void DoMiddleButtonDown();
  virtual void DoDefaultDblClick();
  void gdwmrk(Pnt p, bool ChangeCursorPos);
  void KewDownBind(int32_t mode);
  bool PickElementAtCursor(bool toggle);
  // The grid node of a point (x measured from Xsk, y from Ysk).
  static Pnt GridNode(const Pnt& p);

  // ---- popup and context items ----
  void MakePopupItems();
  void UpdatePopupItems();
  const std::vector<std::unique_ptr<TPopupItem2D>>& PopupItems() const { return FPopupItems; }
  // The item of a field ("ContextCopy"); null when there is none.
  TPopupItem2D* Item(const std::string& field) const;
  void CommandSelect(TSelectType SelectType);
  void HideSelection(bool Selected);
  void ShowHidden();
  void ShowGrid(bool show);
  void ChangeLSKPosition();

  // Mouse buttons of the handlers.
  enum : int32_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

private:
  // The drawing globals a handler of another window changes, put back.
  class TGlobalsScope;
  void FinishAwto();
  void ForgetRaster();
  void AutoPan(const Pnt& p);
  void PixelToDrawing(int32_t x, int32_t y, Pnt& p) const;
  void DeleteSelection();
  void LskStep(int32_t draw);
  void ZoomWindowStep(int32_t draw);
  TPopupItem2D* AddItem(TPopupItem2D::TKind kind, const std::string& field, const std::string& caption, int32_t image,
                        std::function<void()> click);

  IChild2DSite* FSite;
  IPaintBox2D* FPaintBox;
  std::string FName;
  bool FDblCliced = false;
  bool FCreated = false;
  TPixel2D FMouseDownCoord;
  Pnt FMouseDownCoordMM;
  TShiftState2D FMouseDownShift = 0;
  bool FScreenMove = false;
  TPixel2D FMoveStartCoord;
  std::unique_ptr<TMetafile2D> FScreenMoveMF;
  TPixel2D FMouseMoveCoord;
  bool SelectRect = false, UnSelectRect = false;
  uint8_t FOldCursor = 1;
  std::unique_ptr<TAutoCommand> FAwto;
  bool FNeedAutoSave = false;
  std::string FAutoSaveFile;
  std::vector<std::unique_ptr<TPopupItem2D>> FPopupItems;
  uint8_t FTekCursor = 1;
  std::unique_ptr<TOblOkn> FOknObl;
  TOblOkn* FForeignOkn = nullptr; // SetOknObl: not owned
  std::unique_ptr<TParCanvas> FParamCanvas;
  TDrawingState FDrawingState;
  bool FExistsHiddenObjects = false;
  std::unique_ptr<TMaspntRastr> FMaspntZaxwat;
  Pnt FZoomCorner;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The window the command machinery works on (null when none).
TChild2D*& ActiveChild2D();
// The raster the elements offer their points to: the window repainting,
// else the active window's.
TMaspntRastr* CurrentSnapRaster2D();
// Connects the engine's snap-raster hooks to the 2D windows.
void RegisterChild2DHooks();

// The answer of "Масштабировать высоту текста?" that the text-rescaling
// routine of a scale change reads.
bool& RescaleTextHeight2D();
// The fragment reader of InsertFile (the fragment-paste command's OpenFRW;
// the default reads the file into the selection buffer).
std::function<bool(const std::string&)>& OpenFRWHook();
// Told of every element a window's pick finds (the drawing frame aside),
// before the pick toggles its highlighting; the blocks window follows the
// drawing through it. Empty: nobody listens.
std::function<void(TElement*)>& ElementPickedHook2D();

// The autosave file of a window: "%sAutoSave%d_%s" from the folder, the
// UID and the caption made a valid file name, ".ldw" appended unless the
// name already ends in it (any case).
std::string AutoSaveFileName(const std::string& folder, int32_t uid, const std::string& caption);

} // namespace orv
