// GLControl.View: TGLView, everything of the OpenGL view control that does
// not depend on the window system: the designer with its model and
// viewports, the OpenGL renderer, the view background and the redraw timer;
// the painting of every viewport (background, lights, model in the
// viewport's draw mode, tool overlays, light glyphs, frames, the axes glyph
// and the 2D overlays); bitmap mode with its pixel map, and the pictures
// and previews made from the view. The window (TGLControl over Qt's
// QOpenGLWidget, or an off-screen context in batch use and tests) is its
// host: it provides the context, the size and the repaints.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/Kernel3D.h"
#include "view3d/GL2DPaint.h"
#include "view3d/GLControl.Format.h"
#include "view3d/GLControl.Pictures.h"
#include "view3d/OpenGLRender.Background.h"
#include "view3d/OpenGLRender.h"
#include "view3d/ThreadTimer.h"

namespace orv {

class TXBSNode;

enum TDrawHoleAxesMode : uint8_t { dhamNone, dhamFixedViews, dhamAlways };

// What the view needs of its window.
class IGLViewHost {
public:
  virtual ~IGLViewHost() = default;
  // Whether a context exists and the window paints through OpenGL.
  virtual bool RCAvailable() const = 0;
  // Makes the window's context current; false when that fails.
  virtual bool MakeCurrent() = 0;
  // Shows the frame drawn (nothing for windows that do it themselves).
  virtual void SwapBuffers() {}
  // A paint later; a paint now.
  virtual void Invalidate() = 0;
  virtual void Repaint() = 0;
  virtual bool HandleAllocated() const = 0;
  // The window's size in pixels, and a new one (the window gives the view
  // the new size through SetViewport).
  virtual int32_t ClientWidth() const = 0;
  virtual int32_t ClientHeight() const = 0;
  virtual void SetClientSize(int32_t width, int32_t height) = 0;
  // Reads the frame just drawn (rows from the bottom, RGB) into rgb.
  virtual void ReadPixels(int32_t width, int32_t height, uint8_t* rgb);
  // Whether multisampling can be switched on (GL_ARB_multisample).
  virtual bool MultisampleAvailable() const { return false; }
};

// The renderer of a view: redraw requests while a paint runs are dropped.
class TGLViewRenderer : public TGLRenderer {
public:
  using TGLRenderer::TGLRenderer;
  void RequestRedraw() override;
  void SetPainting(bool value) { FPainting = value; }
  bool Painting() const { return FPainting; }
  void ClearDraftRender() { FDraftRender = false; }
  // The flag under which the designer's and tools' drawing may use the
  // renderer's primitives.
  void SetRenderingFlag(bool value) { FRendering = value; }

private:
  bool FPainting = false;
};

class TGLView : public IGLRenderHost {
public:
  explicit TGLView(IGLViewHost* host);
  ~TGLView() override;
  TGLView(const TGLView&) = delete;
  TGLView& operator=(const TGLView&) = delete;

  // ---- IGLRenderHost ----
  void Invalidate() override { FHost->Invalidate(); }
  void Repaint() override { FHost->Repaint(); }
  bool HandleAllocated() const override { return FHost->HandleAllocated(); }
  TGLBackground* Background() const override { return FBackground.get(); }

  // ---- Properties ----
  TDesigner3D* DS() const { return FDesigner.get(); }
  TModel3D* Model() const { return FDesigner->Model(); }
  TGLViewRenderer* Render() const { return FRender.get(); }
  TThreadedTimer* Timer() const { return FTimer.get(); }
  IGLViewHost* Host() const { return FHost; }
  bool DrawLights() const { return FDrawLights; }
  void SetDrawLights(bool value) { FDrawLights = value; }
  bool RenderObjectBoundary() const { return FRenderObjectBoundary; }
  // Invalidates only when switched off; switching on shows at the next paint.
  void SetRenderObjectBoundary(bool value);
  TDrawHoleAxesMode DrawHoleAxesMode() const { return FDrawHoleAxesMode; }
  void SetDrawHoleAxesMode(TDrawHoleAxesMode value);
  double DrawHoleAxesOffset() const { return FDrawHoleAxesOffset; }
  void SetDrawHoleAxesOffset(double value);
  // The level the window's format achieved (set by the window).
  TFSAALevel FSAALevel() const { return FFSAALevel; }
  void SetAchievedLevel(TFSAALevel value) { FFSAALevel = value; }
  // A ray tracing writes into the pixel map (SavePicture does nothing then).
  bool Rendering() const { return FRendering; }
  void SetRendering(bool value) { FRendering = value; }

  // True when a video texture is loaded or the model has animated objects.
  bool IsAnimated() const;
  // Leaves bitmap mode, gives the designer the size and repaints it.
  void SetViewport(int32_t width, int32_t height);

  // ---- Painting ----
  // One frame of every viewport; with toPixMap the frame is drawn without
  // tool overlays, light glyphs, frames and the axes glyph and read back
  // into the pixel map. Afterwards the timer runs exactly while the view is
  // animated and not in bitmap mode.
  void PaintView(bool toPixMap = false);
  void DrawViewport(TViewport3D* view, bool toPixMap);
  void DrawLightGlyphs(TLightSourceList* lights);
  void DrawCoordinateAxes(TViewport3D* view, const TMatrix4& transform, double penWidth, double axisSize);
  // Paints since creation.
  int64_t PaintCount() const { return FPaintCount; }

  // ---- Bitmap mode and pictures (GLControl.Pictures.cpp) ----
  bool DrawFromBitmap() const { return FDrawFromBitmap; }
  // On: a pixel map of the designer's size; off: frees it.
  void SetDrawFromBitmap(bool value);
  const std::vector<uint8_t>& PixMap() const { return FPixMap; }
  // Captures the view into the pixel map and switches bitmap mode on.
  void PrepareImage();
  // Paints the pixel map (bitmap mode).
  void DrawFromPixMap();
  // PrepareImage, then the pixel map into the bitmap. A bitmap without
  // width or height takes the designer's size; a bitmap of another size
  // receives the common part (the rest stays black).
  void DrawPictureToBitmap(TPictureBitmap& bitmap);
  // A picture of the model; every setting it changes is restored, also
  // when the capture fails.
  void MakePreview(TPictureBitmap& bitmap, bool defaultSettings, bool selectionOnly);
  // A preview as PNG in the node's data. Width or height 0 or less: 128 x
  // 128 for a furniture article's model, 256 x 256 otherwise.
  void WritePreview(TXBSNode* node, bool selectionOnly, int32_t width, int32_t height);
  // The view as a JPEG or BMP file (through a temporary file renamed over
  // the target), cropped to the model with truncat. Another extension
  // shows "Неподдерживаемое расширение" and writes nothing; false then.
  bool SavePicture(const std::string& fileName, bool truncat);
  // Pixel-map access (y from the bottom); without a pixel map GetPixel
  // answers 255 and the others do nothing.
  uint32_t GetPixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, uint32_t value);
  void FillLine(int32_t y, uint32_t color);

private:
  IGLViewHost* FHost;
  std::unique_ptr<TGLViewRenderer> FRender;
  std::unique_ptr<TGLBackground> FBackground;
  std::unique_ptr<TDesigner3D> FDesigner;
  std::unique_ptr<TThreadedTimer> FTimer;
  bool FDrawLights = true;
  bool FRenderObjectBoundary = false;
  TDrawHoleAxesMode FDrawHoleAxesMode = dhamNone;
  double FDrawHoleAxesOffset = 0;
  TFSAALevel FFSAALevel = fsaaNone;
  bool FDrawFromBitmap = false;
  bool FCapturing = false;
  std::vector<uint8_t> FPixMap;
  bool FRendering = false;
  int64_t FPaintCount = 0;
};

} // namespace orv
