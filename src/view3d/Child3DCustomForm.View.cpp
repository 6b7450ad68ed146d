// The plain view of a 3D document window without a screen.
#include "view3d/Child3DCustomForm.h"

#include "kernel/Kernel3D.h"
#include "view3d/ThreadTimer.h"

namespace orv {

TPlainChild3DView::TPlainChild3DView(std::unique_ptr<IGLContext> context, int32_t width, int32_t height)
    : FContext(std::move(context)), FWidth(width), FHeight(height) {
  // FView is built with the context current, so GL work in its constructor has a target. A null
  // context is allowed: the view then exists, but Repaint only counts.
  if (FContext) FContext->MakeCurrent();
  FView = std::make_unique<TGLView>(this);
  FView->SetViewport(FWidth, FHeight);
}

TPlainChild3DView::~TPlainChild3DView() {
  AbortRendering();
  FView->Timer()->SetEnabled(false);
  // The context has to be current again while FView is freed, as GL resources can only be released
  // in a current context.
  if (FContext) FContext->MakeCurrent();
  FView.reset();
}

void TPlainChild3DView::PostCall(std::function<void()> call) {
  MainThreadDispatcher()->Post(std::move(call));
}

void TPlainChild3DView::PostToMainThread(std::function<void()> call) {
  MainThreadDispatcher()->Post(std::move(call));
}

void TPlainChild3DView::Repaint() {
  ++FRepaints;
  // A repaint asked for during painting is counted but not carried out, which prevents recursion
  // into PaintView.
  if (FContext && !FView->Render()->Painting()) FView->PaintView();
}

bool TPlainChild3DView::CursorInClientArea() const {
  // The far edges are outside: with a width of 100, X = 99 is in and X = 100 is not.
  return FCursor.X >= 0 && FCursor.Y >= 0 && FCursor.X < FWidth && FCursor.Y < FHeight;
}

void TPlainChild3DView::SetClientSize(int32_t width, int32_t height) {
  FWidth = width;
  FHeight = height;
  FView->SetViewport(width, height);
}

void TPlainChild3DView::DropFiles(const std::vector<std::string>& files, const TPoint& at) {
  FCursor = at;
  if (FOnFilesDrop) FOnFilesDrop(files);
}

void TPlainChild3DView::SetRendering(bool value) {
  FView->SetRendering(value);
  if (!value && FScene) {
    // The scene's end clears the flag again: let go of it first.
    std::unique_ptr<TRayCastScene> scene = std::move(FScene);
    scene.reset();
  }
}

bool TPlainChild3DView::Rendering() const {
  return FView->Rendering();
}

void TPlainChild3DView::RayCast(bool aa, bool shadows, bool multiThread, T3DProgressEvent onProgress, int32_t width,
                                int32_t height) {
  // One scene at a time: a call made while FScene is held returns at once and its onProgress is
  // dropped.
  if (FScene) return;
  FScene = std::make_unique<TRayCastScene>(this);
  TRayCastScene* scene = FScene.get();
  scene->SetAA(aa);
  scene->SetShadows(shadows);
  scene->SetMultiThread(multiThread);
  scene->SetRenderWidth(width);
  scene->SetRenderHeight(height);
  scene->OnProgress = std::move(onProgress);
  scene->AddObjects(FView->Model(), IdentityMatrix);
  try {
    scene->Trace();
  } catch (...) {
    // A failed trace must not leave FScene set, or each later RayCast would return early.
    AbortRendering();
    throw;
  }
}

bool TPlainChild3DView::AbortRendering() {
  // False means there was neither a scene nor a rendering flag to clear.
  if (!FScene && !Rendering()) return false;
  SetRendering(false);
  return true;
}

} // namespace orv
