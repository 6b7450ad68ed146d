/*
 * Paints the view: PaintView makes the context current, then either copies the stored pixel map or
 * calls DrawViewport per viewport, and finally reads the frame back on request and swaps buffers.
 * DrawViewport goes from background through lights, camera matrices and model to a 2D stage in
 * window pixels, where frames and overlays are drawn. The end of each paint also decides whether
 * the redraw timer runs. Renderer, designer, background and timer are owned here and depend on one
 * another, so their order of creation and release matters.
 */
#include "view3d/GLControl.View.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>
#include <utility>

#include "platform/ScopeExit.h"
#include "view3d/OpenGLRender.Textures.h"

#ifndef GL_MULTISAMPLE_ARB
// Some platform headers, such as the Windows gl.h, stop at OpenGL 1.1 and lack this constant.
#define GL_MULTISAMPLE_ARB 0x809D
#endif

namespace orv {

namespace {

// Colours hold red in the low byte and blue in the third: 0xD0B0B0 is red B0, green B0, blue D0, a
// pale blue.
constexpr TColor FrameColor = 0x808080;
constexpr TColor ActiveFrameColor = 0xD0B0B0;
constexpr TColor AxisXColor = 0x0000FF; // red
constexpr TColor AxisYColor = 0x00FF00; // lime
constexpr TColor AxisZColor = 0xFF0000; // blue
} // namespace

void IGLViewHost::ReadPixels(int32_t width, int32_t height, uint8_t* rgb) {
  // Packs rows without padding, as the pixel map expects. With the default alignment of 4, a width
  // of 5 would take 16 bytes a row and overrun a buffer sized for 15.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

void TGLViewRenderer::RequestRedraw() {
  // Without this, drawing code that asks for a redraw would make each frame cause the next one.
  if (FPainting) return;
  TGLRenderer::RequestRedraw();
}

// ---------------------------------------------------------------------------

TGLView::TGLView(IGLViewHost* host) : FHost(host) {
  // Comes first because the background and the designer are given its pointer. The timer is only
  // set up here; PaintView switches it on.
  FRender = std::make_unique<TGLViewRenderer>(this);
  FTimer = std::make_unique<TThreadedTimer>();
  FTimer->SetInterval(41);
  FTimer->OnTimer = [this](TThreadedTimer*) {
    if (!MainThreadDispatcher()->Terminating()) FRender->RequestRedraw();
  };
  FBackground = std::make_unique<TGLBackground>(FRender.get());
  FDesigner = std::make_unique<TDesigner3D>(FRender.get());
  FDesigner->SetCanvas(std::make_unique<TOpenGLCanvas>());
}

TGLView::~TGLView() {
  // The timer stops before anything it leads to goes away. The background, the designer and the
  // timer's handler all use the renderer, so it is released last.
  FTimer->SetEnabled(false);
  FBackground.reset();
  FDesigner.reset();
  FTimer.reset();
  FRender.reset();
}

void TGLView::SetRenderObjectBoundary(bool value) {
  if (value == FRenderObjectBoundary) return;
  FRenderObjectBoundary = value;
  if (!value) FHost->Invalidate();
}

void TGLView::SetDrawHoleAxesMode(TDrawHoleAxesMode value) {
  FDrawHoleAxesMode = value;
  FHost->Invalidate();
}

void TGLView::SetDrawHoleAxesOffset(double value) {
  FDrawHoleAxesOffset = value;
  FHost->Invalidate();
}

bool TGLView::IsAnimated() const {
  // Evaluated at the end of a paint, so a newly animated model starts the timer only with the next
  // frame.
  return FRender->Textures()->HasAnimatedTextures() || Model()->AnimatedModel();
}

void TGLView::SetViewport(int32_t width, int32_t height) {
  // The map has the old size and must go before the designer takes the new one; GetPixel and
  // SetPixel compute offsets from the designer's current width.
  SetDrawFromBitmap(false);
  FDesigner->SetWindowSize(width, height);
  FDesigner->Repaint();
}

// ---------------------------------------------------------------------------
// Painting

void TGLView::PaintView(bool toPixMap) {
  if (!FHost->RCAvailable()) return;
  bool normalEnd = false;
  {
    FRender->SetPainting(true);
    // Runs also when MakeCurrent fails and throws. A painting flag left set would make the
    // renderer drop all later redraw requests.
    TFinally done([this] {
      FRender->SetPainting(false);
      FTimer->SetEnabled(!FDrawFromBitmap && IsAnimated());
      FRender->Painted();
    });
    if (!FHost->MakeCurrent()) throw E3DError("Can not activate OpenGL context");
    ++FPaintCount;
    glDisable(GL_SCISSOR_TEST);
    const int32_t w = FDesigner->Width(), h = FDesigner->Height();
    bool multisample = false;
    // In bitmap mode an ordinary paint only shows the map. During PrepareImage FCapturing is set,
    // and the model is drawn to fill it.
    if (FDrawFromBitmap && !FCapturing) {
      DrawFromPixMap();
    } else {
      if (FHost->MultisampleAvailable() && FFSAALevel != fsaaNone) {
        glEnable(GL_MULTISAMPLE_ARB);
        multisample = true;
      }
      glViewport(0, 0, w, h);
      TViewport3D* active = FDesigner->ActiveViewport();
      if (active && active->Maximized()) {
        DrawViewport(active, toPixMap);
      } else {
        const int32_t n = FDesigner->ViewportCount();
        // Clearing ignores glViewport but obeys the scissor box, so with several viewports each
        // must be confined to its own area.
        if (n > 1) glEnable(GL_SCISSOR_TEST);
        TViewport3D* last = nullptr;
        for (int32_t i = 0; i < n; ++i) {
          TViewport3D* v = FDesigner->GetViewports(i);
          // A viewport growing to full size overlaps its neighbours, so it is held back and drawn
          // over them.
          if (v->Maximizing())
            last = v;
          else
            DrawViewport(v, toPixMap);
        }
        if (last) DrawViewport(last, toPixMap);
      }
    }
    if (toPixMap) {
      glDisable(GL_SCISSOR_TEST);
      // Has to happen before SwapBuffers, after which the back buffer's content is undefined. The
      // size check protects the map, since ReadPixels writes w * h * 3 bytes without knowing its
      // length.
      if (FPixMap.size() == static_cast<size_t>(w) * h * 3 && w > 0 && h > 0) FHost->ReadPixels(w, h, FPixMap.data());
    }
    // A locked renderer still draws and can be read back, but the frame isn't shown.
    if (FRender->LockLevel() <= 0) FHost->SwapBuffers();
    if (multisample) glDisable(GL_MULTISAMPLE_ARB);
    normalEnd = true;
  }
  // A draft frame is followed by another paint. The flag is cleared first, so the next frame isn't
  // taken for a draft again, and the request comes after the painting state has ended.
  if (normalEnd && FRender->DraftRender()) {
    FRender->ClearDraftRender();
    FHost->Invalidate();
  }
}

void TGLView::DrawViewport(TViewport3D* view, bool toPixMap) {
  // Returns before BeginRender, so the begin and end calls stay paired for areas too small to show
  // anything.
  if (view->WWidth() <= 1 || view->WHeight() <= 1) return;
  TDesigner3D* ds = FDesigner.get();
  const int32_t width = FHost->ClientWidth(), height = FHost->ClientHeight();
  // 1-2. The viewport's area and its background.
  if (!view->Maximized()) glScissor(view->WLeft(), view->WBottom(), view->WWidth(), view->WHeight());
  glViewport(view->WLeft(), view->WBottom(), view->WWidth(), view->WHeight());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  FRender->BeginRender(view);
  FBackground->Draw(view);
  // 3. Lights.
  const GLfloat ambient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  FRender->ApplyLighting(ds->LightList());
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  // 4. Lines.
  if (ds->LineSmooth()) {
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  } else {
    glDisable(GL_LINE_SMOOTH);
  }
  FRender->SetLineWidth(ds->LinesWidth());
  // 5. Camera matrices.
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(FRender->ProjectionMatrix().Data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(FRender->ModelViewMatrix().Data());
  // 6-7. The model.
  if (ds->BeforeDrawModel) ds->BeforeDrawModel(FRender.get());
  if (ds->BeforeDrawModelForAction) ds->BeforeDrawModelForAction(FRender.get());
  const bool axes =
      FDrawHoleAxesMode == dhamAlways || (FDrawHoleAxesMode == dhamFixedViews && view->Camera()->FixedProjection());
  FRender->DrawScene(FRenderObjectBoundary, axes, FDrawHoleAxesOffset);
  // 8. What the designer and the tool draw over the model.
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  FRender->ResetColors();
  if (ds->AfterDrawModel || (!toPixMap && ds->AfterDrawModelForAction)) {
    FRender->SetRenderingFlag(true);
    TFinally end([this] { FRender->SetRenderingFlag(false); });
    if (ds->AfterDrawModel) ds->AfterDrawModel(FRender.get());
    if (!toPixMap && ds->AfterDrawModelForAction) ds->AfterDrawModelForAction(FRender.get());
  }
  // 9. Light glyphs.
  if (!toPixMap && FDrawLights && ds->LightList()->EnableLighting()) DrawLightGlyphs(ds->LightList());
  // 10. The 2D stage: window pixels, origin at the top left.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The half-pixel shift puts whole coordinates on pixel centres: x 0 falls at 0.5 from the left
  // edge. The projection spans the window, not the viewport, so overlays use window coordinates
  // with y downwards.
  glOrtho(-0.5, width - 0.5, height - 0.5, -0.5, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  TGLCanvas* canvas = ds->Canvas();
  // 11. Frames.
  if (!toPixMap && ds->ViewportCount() > 1) {
    canvas->Pen()->SetColor(FrameColor);
    canvas->Pen()->SetWidth(2);
    // Viewport edges are measured from the bottom of the window and the canvas from the top, hence
    // height minus the edge: in a window 600 high, a bottom edge at 300 is drawn at y 300.
    canvas->Rect(view->WLeft(), height - view->WBottom(), view->WRight(), height - view->WTop());
    if (view == ds->ActiveViewport() && !view->Maximized()) {
      canvas->Pen()->SetColor(ActiveFrameColor);
      canvas->Pen()->SetWidth(2);
      // Moved inwards by the pen width of 2 so that it lies inside the common frame rather than
      // over it.
      canvas->Rect(view->WLeft() + 2, height - view->WBottom() - 2, view->WRight() - 2, height - view->WTop() + 2);
    }
  }
  // 12. The 2D overlays.
  canvas->BeginPaint();
  FRender->SetRenderingFlag(true);
  {
    // Ends the canvas paint and clears the flag even if a callback throws. On2DPaint runs once,
    // for the active viewport, while OnDrawView2D runs for each one drawn.
    TFinally end([this, canvas] {
      FRender->SetRenderingFlag(false);
      canvas->EndPaint();
    });
    if (view == ds->ActiveViewport()) {
      if (!toPixMap && ds->CoordinateSystemVisible()) DrawCoordinateAxes(view, ds->CoordinateSystem(), 1.5, 25);
      if (ds->On2DPaint) ds->On2DPaint(canvas);
      if (!toPixMap && ds->On2DPaintForAction) ds->On2DPaintForAction(canvas);
    }
    if (ds->OnDrawView2D) ds->OnDrawView2D(view);
    if (!toPixMap && ds->OnDrawView2DAction) ds->OnDrawView2DAction(view);
  }
  // 13.
  FRender->EndRender();
}

void TGLView::DrawLightGlyphs(TLightSourceList* lights) {
  if (lights->Count() == 0) return;
  // Without the depth test, glyphs behind the model stay visible.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glPolygonMode(GL_FRONT, GL_FILL);
  glEnable(GL_POINT_SMOOTH);
  glPointSize(10);
  glLineWidth(1);
  TDesigner3D* ds = FDesigner.get();
  for (int32_t i = 0; i < lights->Count(); ++i) {
    TLightSource* light = lights->Light(i);
    if (!light || !light->IsVisible()) continue;
    const TVector3d pos = light->GPosition();
    // The length of the cone's edge in model units. Dividing by the scale offsets the zoom:
    // without perspective it is 0.5 at scale 0.5 and 0.125 at scale 2.
    const double s = ds->Perspective() ? ds->GetPointPerspCorrection(pos) * 0.07 / ds->Scale() : 0.25 / ds->Scale();
    if (light->Selected())
      glColor3f(1, 0, 0);
    else
      glColor3f(1, 1, 0);
    glBegin(GL_POINTS);
    glVertex3d(pos.x, pos.y, pos.z);
    glEnd();
    if (light->LightStyle() != lsSpot) continue;
    const TVector3d dir = light->Direction();
    // The line is as long as the direction vector itself and doesn't follow the zoom, unlike the
    // cone.
    const TVector3d end = pos + dir;
    glBegin(GL_LINES);
    glVertex3d(pos.x, pos.y, pos.z);
    glVertex3d(end.x, end.y, end.z);
    glEnd();
    glBegin(GL_POINTS);
    glVertex3d(end.x, end.y, end.z);
    glEnd();
    // The cone in the light's frame, +Z along the direction.
    const double len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    // A zero direction can't be normalised; the light keeps its points but gets no cone.
    if (len <= 0) continue;
    const TVector3d d{dir.x / len, dir.y / len, dir.z / len};
    glPushMatrix();
    glTranslated(pos.x, pos.y, pos.z);
    // Turns +Z onto d about the axis (-d.y, d.x, 0), which is perpendicular to both: d = (1, 0, 0)
    // gives 90 degrees about +Y. The clamp keeps rounding from pushing d.z past 1, where acos
    // yields NaN.
    const double angle = std::acos(std::clamp(d.z, -1.0, 1.0)) * 180 / std::numbers::pi;
    // Along Z that axis has no length. Pointing up needs no turn; pointing down takes a half turn
    // about X.
    if (std::abs(d.x) > 1e-12 || std::abs(d.y) > 1e-12)
      glRotated(angle, -d.y, d.x, 0);
    else if (d.z < 0)
      glRotated(180, 1, 0, 0);
    const double cut = light->SpotCutOff() * std::numbers::pi / 180;
    // Splits the edge by the cut-off angle: at 30 degrees and s 1 the rim has radius 0.5 at height
    // 0.866.
    const double r = s * std::sin(cut), z = s * std::cos(cut);
    glBegin(GL_LINE_STRIP);
    // 36 points in 35 steps: the last one falls on the first and closes the rim.
    for (int k = 0; k <= 35; ++k) {
      const double a = k * 2 * std::numbers::pi / 35;
      glVertex3d(r * std::cos(a), r * std::sin(a), z);
    }
    glEnd();
    glBegin(GL_LINES);
    // Draws six edges from the tip to the rim, at 0, 70, 140, 210, 280 and 350 degrees.
    for (int deg = 0; deg < 360; deg += 70) {
      const double a = deg * std::numbers::pi / 180;
      glVertex3d(0, 0, 0);
      glVertex3d(r * std::cos(a), r * std::sin(a), z);
    }
    glEnd();
    glPopMatrix();
  }
}

void TGLView::DrawCoordinateAxes(TViewport3D* view, const TMatrix4& transform, double penWidth, double axisSize) {
  // Converts a length in pixels to model units, so the axes keep their size on screen at any zoom.
  const double l = FDesigner->MillimetersInPixel() * axisSize;
  TCamera3D* camera = view->Camera();
  auto screen = [&](const TVector3d& p) { return camera->ModelToScreen(VectorTransform(p, transform)); };
  const T2DPoint o = screen({0, 0, 0});
  TGLCanvas* c = FDesigner->Canvas();
  c->Pen()->SetWidth(penWidth);
  // Draws a polyline whose points are pixel offsets from an axis end, with y downwards. The first
  // point only moves the pen.
  auto stroke = [c](const T2DPoint& e, std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (const auto& [dx, dy] : points) {
      if (first)
        c->MoveTo(e.x + dx, e.y + dy);
      else
        c->LineTo(e.x + dx, e.y + dy);
      first = false;
    }
  };
  const T2DPoint ex = screen({l, 0, 0}), ey = screen({0, l, 0}), ez = screen({0, 0, l});
  c->Pen()->SetColor(AxisXColor);
  c->MoveTo(o.x, o.y);
  c->LineTo(ex.x, ex.y);
  stroke(ex, {{-1, 1}, {-7, 6}});
  stroke(ex, {{-7, 1}, {-1, 6}});
  c->Pen()->SetColor(AxisYColor);
  c->MoveTo(o.x, o.y);
  c->LineTo(ey.x, ey.y);
  stroke(ey, {{-1, 1}, {-7, 6}});
  // Stops at (-4, 3.5), the middle of the long stroke from (-1, 1) to (-7, 6), so the two strokes
  // form a Y.
  stroke(ey, {{-7, 1}, {-4, 3.5}});
  c->Pen()->SetColor(AxisZColor);
  c->MoveTo(o.x, o.y);
  c->LineTo(ez.x, ez.y);
  stroke(ez, {{-7, 1}, {-7, 6}, {-1, 1}, {-1, 6}});
}

} // namespace orv
