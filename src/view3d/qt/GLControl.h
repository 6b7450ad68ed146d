// GLControl: TGLControl, the window that shows a 3D model. It is the Qt
// face of TGLView (view3d/GLControl.View.h), which holds the designer, the
// renderer, the background, the redraw timer, the painting and the
// pictures. The window's OpenGL surface is an inner QOpenGLWidget whose
// framebuffer format is chosen when the control creates its context: the
// requested antialiasing level is asked for and stepped down while the
// framebuffer does not come up with it, and the level achieved is read
// from the samples the framebuffer really has. Every control of the process
// shares one context (Qt::AA_ShareOpenGLContexts), so textures and display
// lists serve all views. Changing the antialiasing level or software
// rendering recreates the surfaces of all sharing controls.
//
// Software rendering is Mesa's software rasteriser, chosen when the
// program starts through LIBGL_ALWAYS_SOFTWARE (read once by PrepareApplication:
// a change takes effect at the next start); the control's flag only keeps
// fully accelerated formats out of the choice.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "view3d/ActionControl.h"
#include "view3d/GLControl.View.h"
#include "view3d/RayCastScene.h"
#include "view3d/qt/QtActionSupport.h"

class QOpenGLWidget;

class QMimeData;

namespace orv {

class TGLControlSurface;

using TFilesDropEvent = std::function<void(const std::vector<std::string>& files)>;

// The control's mouse, wheel and key events go to the root action set with
// SetAction; the actions reach the control through IActionControl.
class TGLControl : public QWidget, public IGLViewHost, public IActionControl {
public:
  explicit TGLControl(QWidget* parent = nullptr);
  ~TGLControl() override;

  // Before the QApplication is made: one shared context for all views, and
  // the software-rendering default from LIBGL_ALWAYS_SOFTWARE.
  static void PrepareApplication();

  // ---- The view ----
  TGLView* View() const { return FView.get(); }
  TDesigner3D* DS() const { return FView->DS(); }
  TModel3D* Model() const { return FView->Model(); }
  TGLRenderer* Render() const { return FView->Render(); }
  TGLBackground* Background() const { return FView->Background(); }
  bool RenderObjectBoundary() const { return FView->RenderObjectBoundary(); }
  void SetRenderObjectBoundary(bool value) { FView->SetRenderObjectBoundary(value); }
  bool DrawLights() const { return FView->DrawLights(); }
  void SetDrawLights(bool value) { FView->SetDrawLights(value); }
  TDrawHoleAxesMode DrawHoleAxesMode() const { return FView->DrawHoleAxesMode(); }
  void SetDrawHoleAxesMode(TDrawHoleAxesMode value) { FView->SetDrawHoleAxesMode(value); }
  double DrawHoleAxesOffset() const { return FView->DrawHoleAxesOffset(); }
  void SetDrawHoleAxesOffset(double value) { FView->SetDrawHoleAxesOffset(value); }
  bool DrawFromBitmap() const override { return FView->DrawFromBitmap(); }
  void SetDrawFromBitmap(bool value) override { FView->SetDrawFromBitmap(value); }
  // ---- Ray tracing ----
  // A ray tracing writes into the pixel map or a render window.
  bool Rendering() const { return FView->Rendering(); }
  // False frees the running render (its workers end first).
  void SetRendering(bool value);
  // Renders the designer's whole model (nothing while a render runs); a
  // width or height of 0 takes the view's; the view's own size traces into
  // the pixel map, any other size into a render window.
  void RayCast(bool aa, bool shadows, bool multiThread, T3DProgressEvent onProgress, int32_t width, int32_t height);
  TRayCastScene* RayCastScene() const { return FRayCastScene.get(); }
  bool IsAnimated() const { return FView->IsAnimated(); }
  void SetViewport(int32_t width, int32_t height) { FView->SetViewport(width, height); }

  // The level the control's format achieved.
  TFSAALevel FSAALevel() const { return FFSAALevel; }
  // A value other than the process default becomes the default and every
  // sharing control is recreated with it.
  void SetFSAALevel(TFSAALevel value);
  bool SoftwareRendering() const { return FSoftwareRendering; }
  void SetSoftwareRendering(bool value);
  static TFSAALevel DefaultFSAALevel();
  static bool DefaultSoftwareRendering();

  // ---- Context ----
  // Chooses the format and makes the surface; the context comes up when
  // the surface is first shown.
  void CreateRC();
  // Releases the context (textures unloaded) and the surface.
  void DeleteRC();
  // Every sharing control, from the last: DeleteRC and the process
  // defaults; then each recreates its surface.
  static void RecreateSharedControls();
  // The formats the window system offers the views (the sample counts of
  // the levels, each double-buffered with 24 depth and 8 stencil bits).
  static std::vector<TPixelFormat> PixelFormats();
  // The controls sharing the context, in the order they made theirs.
  static const std::vector<TGLControl*>& SharingControls();
  // Whether GLU answers; the control shows "There is no GLU library on the
  // computer" when not. Replaceable for tests.
  static std::function<bool()> GLUProbe;

  // ---- Pictures ----
  void PrepareImage() { FView->PrepareImage(); }
  void DrawPictureToBitmap(TPictureBitmap& bitmap) { FView->DrawPictureToBitmap(bitmap); }
  void MakePreview(TPictureBitmap& bitmap, bool defaultSettings, bool selectionOnly) {
    FView->MakePreview(bitmap, defaultSettings, selectionOnly);
  }
  void WritePreview(TXBSNode* node, bool selectionOnly, int32_t width, int32_t height) {
    FView->WritePreview(node, selectionOnly, width, height);
  }
  bool SavePicture(const std::string& fileName, bool truncat) { return FView->SavePicture(fileName, truncat); }
  uint32_t GetPixel(int32_t x, int32_t y) const { return FView->GetPixel(x, y); }

  // ---- Dropped files ----
  const TFilesDropEvent& OnFilesDrop() const { return FOnFilesDrop; }
  // Files are accepted exactly while a handler is set.
  void SetOnFilesDrop(TFilesDropEvent handler);
  // The handler with the local files of the drop, in drop order.
  void FilesDropped(const std::vector<std::string>& files);
  // The local files of dropped data, in drop order, to the drop handler;
  // false (nothing taken) without a handler.
  bool DropMimeData(const QMimeData& mime);

  // The inner OpenGL surface (nil without a context).
  QOpenGLWidget* Surface() const;

  // ---- Actions ----
  // The root action that gets the input (not owned; nil: none). Setting one
  // turns on mouse tracking and keyboard focus.
  TBaseAction* Action() const { return FAction; }
  void SetAction(TBaseAction* action);
  TQtActionRouter& ActionRouter() { return FActionRouter; }
  // Told before a running rendering is aborted.
  std::function<void()> OnAbortRendering;
  // Told when the drawing surface has its new size, before it is painted
  // in it (the viewport already follows the size).
  std::function<void()> OnSurfaceResized;

  // ---- IActionControl ----
  TDesigner3D* Designer() const override { return DS(); }
  void PostCall(std::function<void()> call) override;
  void HandleMessage() override;
  bool Terminated() const override;
  uint32_t DoubleClickTime() const override;
  void SetArrowCursor() override;
  TPoint CursorPos() const override;
  void SetCursorPos(const TPoint& clientPos) override;
  bool CursorInClientArea() const override;
  void FocusControl() override;
  // Qt grabs the mouse for the control while a button is held.
  void CaptureMouse() override {}
  void ReleaseMouse() override {}
  // Frees the running render and clears Rendering; false when none ran.
  bool AbortRendering() override;

  // ---- IGLViewHost ----
  bool RCAvailable() const override { return FRCAvailable; }
  bool MakeCurrent() override;
  void Invalidate() override;
  void Repaint() override;
  bool HandleAllocated() const override;
  int32_t ClientWidth() const override { return width(); }
  int32_t ClientHeight() const override { return height(); }
  void SetClientSize(int32_t width, int32_t height) override;
  void ReadPixels(int32_t width, int32_t height, uint8_t* rgb) override;
  bool MultisampleAvailable() const override { return FMultisample; }

protected:
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // Tab and Shift+Tab go to the action instead of moving the focus.
  bool event(QEvent* event) override;

private:
  friend class TGLControlSurface;
  void SurfaceInitialized();
  void SurfacePaint();
  void SurfaceResized();
  void Log(const std::string& line) const { FView->DS()->GLWriteLog(line); }

  std::unique_ptr<TGLView> FView;
  TGLControlSurface* FSurface = nullptr;
  bool FRCAvailable = false;
  bool FShared = false; // in the list of sharing controls
  bool FMultisample = false;
  TFSAALevel FFSAALevel = fsaaNone;
  int32_t FSamples = 0;
  bool FSamplesRead = false;
  bool FSoftwareRendering = false;
  TFilesDropEvent FOnFilesDrop;
  std::unique_ptr<IRayCastView> FRayCastView;
  std::unique_ptr<TRayCastScene> FRayCastScene;
  TBaseAction* FAction = nullptr;
  TQtActionRouter FActionRouter{[this] { return FAction; }, this};
};

// Installs the JPEG encoder of the image library (default quality) and the
// dispatcher that runs the threaded timers' ticks in Qt's event loop. The
// first control installs them.
void RegisterQtViewServices();

} // namespace orv
