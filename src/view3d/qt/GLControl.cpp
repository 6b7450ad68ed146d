/*
 * Puts an OpenGL surface inside a plain Qt widget and connects it to the view, the tools and the
 * ray tracer. CreateRC probes the formats and makes the surface, but the context counts as
 * available only after Qt has called SurfaceInitialized; until then MakeCurrent fails. Controls
 * with a surface stand in a common list, so a change of the default level or of software rendering
 * takes them all down and rebuilds them. Input goes through the action router to the current tool,
 * and a running ray trace is ended before the control is resized or destroyed.
 */
#include "view3d/qt/GLControl.h"

#include <GL/glu.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLWidget>
#include <QResizeEvent>
#include <QSurfaceFormat>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "kernel/DebugLog.h"
#include "platform/Exceptions.h"

#ifndef GL_MULTISAMPLE_ARB
#define GL_MULTISAMPLE_ARB 0x809D
#endif
#ifndef GL_MULTISAMPLE_FILTER_HINT_NV
#define GL_MULTISAMPLE_FILTER_HINT_NV 0x8534
#endif

namespace orv {

// The OpenGL surface of a control: it hands its life and paints to the
// control and lets the mouse through to it.
class TGLControlSurface : public QOpenGLWidget {
public:
  explicit TGLControlSurface(TGLControl* owner) : QOpenGLWidget(owner), FOwner(owner) {
    // Without this the surface, which covers the whole control, would take the mouse events that
    // the control's own handlers route to the tool.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void initializeGL() override { FOwner->SurfaceInitialized(); }
  void paintGL() override { FOwner->SurfacePaint(); }
  void resizeGL(int, int) override { FOwner->SurfaceResized(); }

private:
  TGLControl* FOwner;
};

namespace {
// Process-wide settings that CreateRC and new controls start from; changing one through a control
// rebuilds the listed controls.
TFSAALevel GDefaultLevel = fsaaNone;
bool GDefaultSoftware = false;
bool GSoftwareAtStart = false;
// The controls that have a surface, in the order they got it. DeleteRC takes a control out and the
// destructor calls it, so no entry outlives its control.
std::vector<TGLControl*> GSharing;

class TQtDispatcher : public IMainThreadDispatcher {
public:
  void Post(std::function<void()> call) override {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event loop to run the call, so it is dropped.
    if (!app) return;
    // Queued even when posted from the main thread: Post returns before the call runs.
    QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
  }
  bool Terminating() const override { return !QCoreApplication::instance() || QCoreApplication::closingDown(); }
};

QSurfaceFormat BaseFormat(int32_t depth, int32_t samples) {
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  // The compatibility profile keeps the older fixed-function calls, which a core profile removes.
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  f.setDepthBufferSize(depth);
  f.setStencilBufferSize(8);
  f.setSamples(samples);
  return f;
}

// What the window system offers: the sample counts of the levels, each
// with a 24-bit depth and an 8-bit stencil buffer, accelerated unless the
// software rasteriser was chosen at start.
std::vector<TPixelFormat> OfferedFormats(int32_t colors) {
  std::vector<TPixelFormat> list;
  int32_t number = 1;
  // The numbers start at 1 and follow the sample counts: no samples is format 1, 4 samples format
  // 3 and 16 samples format 5.
  for (int32_t samples : {0, 2, 4, 8, 16}) {
    TPixelFormat f;
    f.Number = number++;
    f.DoubleBuffered = true;
    f.DrawToWindow = true;
    f.Depth = 24;
    f.Colors = colors;
    f.Stencil = 8;
    f.Samples = samples;
    f.Acceleration = GSoftwareAtStart ? WGL_GENERIC_ACCELERATION_ARB : WGL_FULL_ACCELERATION_ARB;
    list.push_back(f);
  }
  return list;
}

// Brings up a context of the format beside the shared one and, for
// multisampling, a framebuffer with the samples; the samples it really
// has, or -1.
int32_t ProbeFormat(int32_t depth, int32_t samples) {
  // Probing makes another context current, so the caller's context and surface are remembered here
  // and made current again at the end, after the probe's own objects are gone.
  QOpenGLContext* previous = QOpenGLContext::currentContext();
  QSurface* previousSurface = previous ? previous->surface() : nullptr;
  int32_t achieved = -1;
  {
    QOpenGLContext ctx;
    // The context is asked for without samples because QOpenGLWidget draws into a framebuffer
    // object; the samples are therefore tested on such an object below.
    ctx.setFormat(BaseFormat(depth, 0));
    ctx.setShareContext(QOpenGLContext::globalShareContext());
    QOffscreenSurface surface;
    if (ctx.create()) {
      surface.setFormat(ctx.format());
      surface.create();
      if (surface.isValid() && ctx.makeCurrent(&surface)) {
        if (samples <= 0) {
          // 0 is a success without multisampling and must stay distinct from -1, which means that
          // the format could not be brought up.
          achieved = 0;
        } else {
          QOpenGLFramebufferObjectFormat ff;
          ff.setSamples(samples);
          ff.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
          // The framebuffer is destroyed at the end of this block, while the context it belongs to
          // is still current. The driver may grant another count than the one asked for, so the
          // count is read back.
          QOpenGLFramebufferObject fbo(16, 16, ff);
          if (fbo.isValid()) achieved = fbo.format().samples();
        }
        ctx.doneCurrent();
      }
    }
  }
  if (previous && previousSurface) previous->makeCurrent(previousSurface);
  return achieved;
}
} // namespace

// An empty function counts as a missing GLU library, just as one that returns false does.
std::function<bool()> TGLControl::GLUProbe = [] { return gluGetString(GLU_VERSION) != nullptr; };

void RegisterQtViewServices() {
  // Static, because the registered pointer must stay valid after this call. Each new control comes
  // through here, and the test keeps the dispatcher from being installed again.
  static TQtDispatcher dispatcher;
  if (MainThreadDispatcher() != &dispatcher) SetMainThreadDispatcher(&dispatcher);
  SetJPEGEncoder([](const TPictureBitmap& bm) {
    QImage image(bm.Width, bm.Height, QImage::Format_RGB888);
    for (int32_t y = 0; y < bm.Height; ++y) {
      const uint8_t* src = bm.ScanLine(y);
      uchar* dst = image.scanLine(y);
      for (int32_t x = 0; x < bm.Width; ++x) {
        // The bitmap is blue first and QImage red first, so the outer two bytes of each pixel
        // change places.
        dst[x * 3] = src[x * 3 + 2];
        dst[x * 3 + 1] = src[x * 3 + 1];
        dst[x * 3 + 2] = src[x * 3];
      }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding is raised as an error rather than returned as an empty picture.
    if (!image.save(&buffer, "JPG")) throw EWriteError("Stream write error");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  });
}

void TGLControl::PrepareApplication() {
  // Qt needs this attribute before the application object is made, so this method has to run
  // first; ProbeFormat relies on the global share context it brings.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  // Unset, empty and "0" leave acceleration on; any other text, such as "1", chooses the software
  // rasteriser.
  GSoftwareAtStart = software && *software && std::string(software) != "0";
  GDefaultSoftware = GSoftwareAtStart;
}

TFSAALevel TGLControl::DefaultFSAALevel() {
  return GDefaultLevel;
}

bool TGLControl::DefaultSoftwareRendering() {
  return GDefaultSoftware;
}

std::vector<TPixelFormat> TGLControl::PixelFormats() {
  return OfferedFormats(24);
}

const std::vector<TGLControl*>& TGLControl::SharingControls() {
  return GSharing;
}

// ---------------------------------------------------------------------------

TGLControl::TGLControl(QWidget* parent) : QWidget(parent) {
  RegisterQtViewServices();
  FSoftwareRendering = GDefaultSoftware;
  // The view has to exist before CreateRC, which reports the achieved level to it.
  FView = std::make_unique<TGLView>(this);
  FFSAALevel = GDefaultLevel;
  setMinimumSize(1, 1);
  CreateRC();
}

TGLControl::~TGLControl() {
  // The order matters: the trace draws into the view, and the renderer must release its resources
  // while its context still exists, so the view goes last.
  AbortRendering();
  DeleteRC();
  FView.reset();
}

QOpenGLWidget* TGLControl::Surface() const {
  return FSurface;
}

void TGLControl::CreateRC() {
  // A repeated call replaces the surface rather than adding a second one.
  DeleteRC();
  Log("Creating OpenGL context");
  FFSAALevel = GDefaultLevel;
  // Holds the sample count of the format probed last. A default format ignores it and takes 0
  // samples with its own depth.
  int32_t achieved = 0;
  const TGLFormatChoice::TResult result = TGLFormatChoice::Choose(
      OfferedFormats(24), FFSAALevel, FSoftwareRendering, 24,
      [&achieved](const TPixelFormat& f) { return achieved = ProbeFormat(f.Depth, f.Samples); },
      [](int32_t depth) { return ProbeFormat(depth, 0) >= 0; }, [this](const std::string& line) { Log(line); });
  if (!result.Success) {
    // The control stays without a context and paints as a plain widget.
    Log("Can not create OpenGL context");
    // With no surface, HandleAllocated and MakeCurrent answer false, and Invalidate and Repaint
    // act on the widget itself.
    return;
  }
  FFSAALevel = result.Level;
  FSamples = result.Default ? 0 : achieved;
  FView->SetAchievedLevel(FFSAALevel);
  FSurface = new TGLControlSurface(this);
  // The format must be set before the surface is shown, as Qt creates the context from it.
  FSurface->setFormat(BaseFormat(result.Default ? result.DefaultDepth : 24, FSamples));
  FSurface->setGeometry(0, 0, width(), height());
  FSurface->show();
  if (!FShared) {
    GSharing.push_back(this);
    FShared = true;
  }
}

void TGLControl::DeleteRC() {
  // The renderer is told while its context is current, because OpenGL objects can only be deleted
  // then. A surface that Qt has not initialised yet has nothing to release and is skipped.
  if (FRCAvailable && FSurface) {
    FSurface->makeCurrent();
    FView->Render()->RCDeleting();
    FSurface->doneCurrent();
  }
  if (FShared) {
    GSharing.erase(std::remove(GSharing.begin(), GSharing.end(), this), GSharing.end());
    FShared = false;
  }
  delete FSurface;
  FSurface = nullptr;
  if (FRCAvailable) {
    FRCAvailable = false;
    Log("OpenGL context has been deleted");
  }
}

void TGLControl::RecreateSharedControls() {
  // A copy is walked because DeleteRC and CreateRC both change the shared list.
  const std::vector<TGLControl*> controls = GSharing;
  // Every listed context is deleted, the newest first, before the first new one is made, so the
  // rebuilding starts with none of the old formats left among them.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    (*it)->DeleteRC();
    (*it)->FFSAALevel = GDefaultLevel;
    (*it)->FSoftwareRendering = GDefaultSoftware;
  }
  for (TGLControl* c : controls)
    c->CreateRC();
}

void TGLControl::SetFSAALevel(TFSAALevel value) {
  if (value != GDefaultLevel) {
    GDefaultLevel = value;
    RecreateSharedControls();
  }
  // A control with a context keeps the level its framebuffer achieved.
  if (FFSAALevel != value && !FShared) FFSAALevel = value;
}

void TGLControl::SetSoftwareRendering(bool value) {
  if (value != GDefaultSoftware) {
    GDefaultSoftware = value;
    RecreateSharedControls();
  }
  // If the rebuild above included this control, its flag already has the new value and it is not
  // built a second time.
  if (FSoftwareRendering != value) {
    FSoftwareRendering = value;
    CreateRC();
  }
}

void TGLControl::SurfaceInitialized() {
  QOpenGLContext* ctx = FSurface->context();
  if (!ctx || !ctx->isValid()) {
    Log("Can not create OpenGL context");
    return;
  }
  // From here on MakeCurrent and HandleAllocated can succeed, and DeleteRC knows that the renderer
  // has something to release.
  FRCAvailable = true;
  FMultisample = ctx->hasExtension("GL_ARB_multisample");
  static int driverLoggedIn = 0;
  if (DebugLogActive() && driverLoggedIn != DebugLogNumber()) {
    // Once per log: what the driver is.
    driverLoggedIn = DebugLogNumber();
    auto text = [](GLenum name) {
      const GLubyte* s = glGetString(name);
      // glGetString returns null on an error, and a std::string must not be built from null.
      return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    Log("Vendor: " + text(GL_VENDOR));
    Log("Renderer: " + text(GL_RENDERER));
    Log("Version: " + text(GL_VERSION));
    Log(std::string("GL_ARB_multisample: ") + (FMultisample ? "True" : "False"));
  }
  Log("OpenGL context has been created");
  if (FFSAALevel != fsaaNone && ctx->hasExtension("GL_NV_multisample_filter_hint"))
    glHint(GL_MULTISAMPLE_FILTER_HINT_NV, GL_NICEST);
  if (FMultisample && FFSAALevel != fsaaNone) glEnable(GL_MULTISAMPLE_ARB);
  if (!GLUProbe || !GLUProbe())
    TDialogs::MessageDlg(TranslateStr("There is no GLU library on the computer"), mtError, {mbOK});
  FView->Render()->SetDefaultOptions();
  FView->Render()->RCCreated();
  // The framebuffer is new, so the next paint has to read its sample count again.
  FSamplesRead = false;
}

void TGLControl::SurfacePaint() {
  if (!FSamplesRead) {
    // The samples the surface's framebuffer (bound now) really has.
    FSamplesRead = true;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    // The level follows what the framebuffer really has, which may differ from the level that was
    // asked for.
    FFSAALevel = LevelFromSamples(samples);
    FView->SetAchievedLevel(FFSAALevel);
  }
  // Qt does not support exceptions passing through its event handling, so a failed paint is logged
  // and ends here.
  try {
    FView->PaintView(false);
  } catch (const std::exception& e) {
    Log(std::string("Painting failed: ") + e.what());
  }
}

void TGLControl::SurfaceResized() {
  FView->SetDrawFromBitmap(false);
  FView->SetViewport(FSurface->width(), FSurface->height());
  if (OnSurfaceResized) OnSurfaceResized();
}

bool TGLControl::MakeCurrent() {
  if (!FSurface || !FRCAvailable) return false;
  FSurface->makeCurrent();
  // QOpenGLWidget::makeCurrent returns nothing, so success is told by comparing the contexts.
  return QOpenGLContext::currentContext() == FSurface->context();
}

void TGLControl::Invalidate() {
  // update() only schedules a paint, and several calls may merge into one; Repaint below paints at
  // once.
  if (FSurface)
    FSurface->update();
  else
    update();
}

void TGLControl::Repaint() {
  if (FSurface)
    FSurface->repaint();
  else
    repaint();
}

bool TGLControl::HandleAllocated() const {
  return FSurface && FRCAvailable;
}

void TGLControl::SetClientSize(int32_t w, int32_t h) {
  resize(w, h);
  // Qt holds back the resize event of a hidden widget, so the surface may not have followed yet
  // and is sized directly.
  if (FSurface && (FSurface->width() != w || FSurface->height() != h)) FSurface->setGeometry(0, 0, w, h);
}

void TGLControl::ReadPixels(int32_t w, int32_t h, uint8_t* rgb) {
  QOpenGLContext* ctx = QOpenGLContext::currentContext();
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  // A framebuffer without samples can be read directly. OpenGL refuses glReadPixels on a
  // multisampled one, hence the detour below.
  if (!ctx || samples <= 0 || !FSurface) {
    IGLViewHost::ReadPixels(w, h, rgb);
    return;
  }
  // A multisampled framebuffer is resolved into a plain one first.
  QOpenGLExtraFunctions* f = ctx->extraFunctions();
  QOpenGLFramebufferObject resolved(w, h);
  f->glBindFramebuffer(GL_READ_FRAMEBUFFER, FSurface->defaultFramebufferObject());
  f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.handle());
  // A multisampled source allows no scaling, so both rectangles have the same size. Only colour is
  // copied, as only pixels are wanted.
  f->glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  f->glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved.handle());
  IGLViewHost::ReadPixels(w, h, rgb);
  // GL_FRAMEBUFFER binds the read and the draw target together, so later drawing goes to the
  // surface again.
  f->glBindFramebuffer(GL_FRAMEBUFFER, FSurface->defaultFramebufferObject());
}

void TGLControl::resizeEvent(QResizeEvent* event) {
  // A ray trace is stopped before the surface changes size; an event that repeats the old size
  // leaves it running.
  if (event->size() != event->oldSize()) AbortRendering();
  QWidget::resizeEvent(event);
  if (FSurface) FSurface->setGeometry(0, 0, width(), height());
}

void TGLControl::SetOnFilesDrop(TFilesDropEvent handler) {
  FOnFilesDrop = std::move(handler);
  setAcceptDrops(static_cast<bool>(FOnFilesDrop));
}

void TGLControl::FilesDropped(const std::vector<std::string>& files) {
  if (FOnFilesDrop) FOnFilesDrop(files);
}

void TGLControl::dragEnterEvent(QDragEnterEvent* event) {
  if (FOnFilesDrop && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

bool TGLControl::DropMimeData(const QMimeData& mime) {
  if (!FOnFilesDrop) return false;
  std::vector<std::string> files;
  // Links to anything but local files are left out. A drop of such links alone still reaches the
  // handler, with an empty list.
  for (const QUrl& url : mime.urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  FilesDropped(files);
  return true;
}

void TGLControl::dropEvent(QDropEvent* event) {
  if (DropMimeData(*event->mimeData())) event->acceptProposedAction();
}

// ---------------------------------------------------------------------------
// Ray tracing

namespace {

// The control as the ray tracer sees it; main-thread calls are queued in
// Qt's event loop with the control as context (dropped with the control).
class TGLControlRayCastView : public IRayCastView {
public:
  explicit TGLControlRayCastView(TGLControl* control) : FControl(control) {}
  TDesigner3D* DS() const override { return FControl->DS(); }
  int32_t Width() const override { return FControl->DS()->Width(); }
  int32_t Height() const override { return FControl->DS()->Height(); }
  TGLBackground* Background() const override { return FControl->Background(); }
  TRenderer* Render() const override { return FControl->Render(); }
  void Invalidate() override { FControl->Invalidate(); }
  void Repaint() override { FControl->Repaint(); }
  bool Rendering() const override { return FControl->Rendering(); }
  void SetRendering(bool value) override { FControl->SetRendering(value); }
  void PrepareImage() override { FControl->PrepareImage(); }
  uint32_t GetPixel(int32_t x, int32_t y) const override { return FControl->View()->GetPixel(x, y); }
  void SetPixel(int32_t x, int32_t y, uint32_t value) override { FControl->View()->SetPixel(x, y, value); }
  void FillLine(int32_t y, uint32_t color) override { FControl->View()->FillLine(y, color); }
  void PostToMainThread(std::function<void()> call) override {
    QMetaObject::invokeMethod(FControl, std::move(call), Qt::QueuedConnection);
  }

private:
  TGLControl* FControl;
};

} // namespace

void TGLControl::SetRendering(bool value) {
  FView->SetRendering(value);
  if (!value && FRayCastScene) {
    // The scene's end clears the flag again: let go of it first.
    std::unique_ptr<TRayCastScene> scene = std::move(FRayCastScene);
    scene.reset();
  }
}

void TGLControl::RayCast(bool aa, bool shadows, bool multiThread, T3DProgressEvent onProgress, int32_t width,
                         int32_t height) {
  // One trace at a time: a request made while a scene exists is ignored.
  if (FRayCastScene) return;
  // Made on the first trace and kept for later ones; the scene holds a plain pointer to it.
  if (!FRayCastView) FRayCastView = std::make_unique<TGLControlRayCastView>(this);
  FRayCastScene = std::make_unique<TRayCastScene>(FRayCastView.get());
  TRayCastScene* scene = FRayCastScene.get();
  scene->SetAA(aa);
  scene->SetShadows(shadows);
  scene->SetMultiThread(multiThread);
  scene->SetRenderWidth(width);
  scene->SetRenderHeight(height);
  scene->OnProgress = std::move(onProgress);
  scene->AddObjects(Model(), IdentityMatrix);
  try {
    scene->Trace();
  } catch (...) {
    // Frees the scene whose start failed; if it stayed, the test at the top would turn away every
    // later request.
    AbortRendering();
    throw;
  }
}

// ---- Actions ----

void TGLControl::SetAction(TBaseAction* action) {
  // The control keeps only a pointer and does not own the tool, so whoever frees the tool must
  // pass null here first.
  FAction = action;
  if (action) {
    // Without tracking, Qt reports moves only while a button is held. The focus policy lets the
    // control take the keyboard by click or Tab.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
  }
}

void TGLControl::PostCall(std::function<void()> call) {
  QtPostCall(this, std::move(call));
}

void TGLControl::HandleMessage() {
  QtHandleMessage();
}

bool TGLControl::Terminated() const {
  return QtTerminated();
}

uint32_t TGLControl::DoubleClickTime() const {
  return QtDoubleClickTime();
}

void TGLControl::SetArrowCursor() {
  setCursor(Qt::ArrowCursor);
}

TPoint TGLControl::CursorPos() const {
  const QPoint p = mapFromGlobal(QCursor::pos());
  return {p.x(), p.y()};
}

void TGLControl::SetCursorPos(const TPoint& clientPos) {
  QCursor::setPos(mapToGlobal(QPoint(clientPos.X, clientPos.Y)));
}

bool TGLControl::CursorInClientArea() const {
  // Only the position is tested, so the answer is also true when another window covers the control
  // there.
  return rect().contains(mapFromGlobal(QCursor::pos()));
}

void TGLControl::FocusControl() {
  if (isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
}

bool TGLControl::AbortRendering() {
  // The result tells the caller whether anything was running.
  if (!FRayCastScene && !Rendering()) return false;
  // The handler runs while the scene still exists; SetRendering(false) frees it afterwards.
  if (OnAbortRendering) OnAbortRendering();
  SetRendering(false);
  return true;
}

void TGLControl::mousePressEvent(QMouseEvent* event) {
  FActionRouter.MousePress(event);
}

void TGLControl::mouseDoubleClickEvent(QMouseEvent* event) {
  // The actions tell double presses apart themselves.
  FActionRouter.MousePress(event);
}

void TGLControl::mouseMoveEvent(QMouseEvent* event) {
  FActionRouter.MouseMove(event);
}

void TGLControl::mouseReleaseEvent(QMouseEvent* event) {
  FActionRouter.MouseRelease(event);
}

void TGLControl::wheelEvent(QWheelEvent* event) {
  FActionRouter.Wheel(event);
}

void TGLControl::keyPressEvent(QKeyEvent* event) {
  FActionRouter.KeyPress(event);
  // A key that the tool does not accept goes on to the base class, through which the parent widget
  // can get it.
  if (!event->isAccepted()) QWidget::keyPressEvent(event);
}

void TGLControl::keyReleaseEvent(QKeyEvent* event) {
  FActionRouter.KeyRelease(event);
  if (!event->isAccepted()) QWidget::keyReleaseEvent(event);
}

bool TGLControl::event(QEvent* event) {
  if (FAction && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // QWidget::event would use these keys to move the focus, so with a tool set they go straight
    // to the key handler. Returning true ends the handling, whether or not the tool used the key.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
}

} // namespace orv
