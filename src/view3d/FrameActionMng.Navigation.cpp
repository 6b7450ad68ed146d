// The camera handling every action inherits: rotating with the left or
// middle button, panning with the right one, zooming with the wheel about
// the current point, the middle-button gesture that turns the view to a
// standard side, and, with several viewports, the maximise box and the
// dragging of the borders between them.
#include <cmath>
#include <cstdlib>

#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Model.h"
#include "kernel/Kernel3D.Viewports.h"
#include "view3d/ActionOptions.h"
#include "view3d/FrameActionMng.h"

namespace orv {

namespace {

// The maximise box of a viewport (client pixels, Y down).
constexpr int32_t MaxBoxWidth = 20;
constexpr int32_t MaxBoxHeight = 14;
// A border is hit within this many pixels.
constexpr int32_t BorderHit = 4;
// A viewport keeps more than this share across a dragged border.
constexpr double MinViewportShare = 0.1;

constexpr TColor ViewBoxFill = 0xA4A0A0;
constexpr TColor ViewBoxFrame = 0x202020;
constexpr TColor GesturePlate = 0xE4E4E4; // 0.894 grey
constexpr TColor GestureSquare = 0xFFFFFF;
constexpr TColor GestureSelected = 0x00FF00;
constexpr TColor GestureIdle = 0xC0DCC0;
// Red is in the lowest byte and blue in the highest: here red is 0x46 = 70, and 70 / 255 = 0.275.
constexpr TColor GestureArrowFrame = 0xBC6246;  // (0.275, 0.384, 0.737)
constexpr TColor GestureSquareFrame = 0x9C4152; // (0.322, 0.255, 0.612)
constexpr TColor GesturePlateFrame = 0x808080;

// Viewport bounds count upwards from the bottom of the client area, mouse positions downwards from
// its top. With a height of 600, a WTop of 400 becomes 200.
int32_t ClientTop(const TDesigner3D* ds, const TViewport3D* v) {
  return ds->Height() - v->WTop();
}

// The limits are inclusive and a little wider than the box DrawView2D paints: for a right border
// at 800 the hit range is 780 to 800, the painted box 780 to 796.
bool InMaximizeBox(const TDesigner3D* ds, const TViewport3D* v, int32_t x, int32_t y) {
  const int32_t right = v->WRight(), top = ClientTop(ds, v);
  return x >= right - MaxBoxWidth && x <= right && y >= top && y <= top + MaxBoxHeight;
}

bool IsStandardView(TProjection3d p) {
  // Relies on the declaration order of TProjection3d: the views of both ranges must stay
  // contiguous.
  return (p >= p3dFront && p <= p3dBottom) || (p >= p3dAutoStandart && p <= p3dAutoBottom);
}

} // namespace

// ---- Mouse ----

void TBaseAction::MouseDown(TMouseButton button, TShiftState, int32_t, int32_t) {
  // The point is captured on the press only if the middle button has no view gesture. If it has, a
  // press may be the start of that gesture, and MouseUp captures instead once it is known that the
  // mouse has not moved.
  if (button == mbMiddle && !FChildAction && !FOptions->MiddleButtonChangeView() &&
      FOptions->MiddleButtonPointCapture())
    CursorToClosestPoint();
  TCamera3D* camera = GetCamera();
  switch (button) {
  case mbRight: FTransform = amMove; break;
  case mbLeft:
  case mbMiddle:
    // Under a fixed projection, or with rotation disabled, the mode stays what it was, which is
    // amNone after any MouseUp.
    if (!FDisableRotation && !(camera && camera->FixedProjection())) FTransform = amRotate;
    break;
  default: FTransform = amNone; break;
  }
}

void TBaseAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TCamera3D* camera = GetCamera();
  if (!camera) return;
  // The middle-button gesture has two phases: first a side is chosen on the cross around the press
  // position, then, once the mouse has left the cross, the view rotates freely. This branch
  // returns by itself, so the ordinary panning and rotating below do not run as well.
  if (!FDisableRotation && FMiddleBtnDown && FOptions->MiddleButtonChangeView() && !FDisableMiddleButtonChangeView) {
    if (FMiddleRotate) {
      camera->RotateCamera(FPrevMousePos, {x, y});
    } else if (!FShowViewSelection) {
      FShowViewSelection = true;
      FViewSelectionPos = FPrevMouseDownPos;
      // Index 5 is the rhombus in the middle. It is neither offered nor drawn under a fixed
      // projection, hence -1 for no choice.
      FSelectViewIndex = camera->FixedProjection() ? -1 : 5;
    } else {
      const int32_t dx = x - FViewSelectionPos.X, dy = y - FViewSelectionPos.Y;
      const int32_t adx = std::abs(dx), ady = std::abs(dy);
      // Sizes follow the screen: a width of 1920 gives s = 21 and w = 21 + 4 = 25, about half the
      // width of an arm drawn by DrawViewSelection.
      const int32_t s = FOptions->ScreenWidth() / 90;
      const int32_t w = s + s / 5;
      if (adx < w && ady < w)
        FSelectViewIndex = camera->FixedProjection() ? -1 : 5;
      else if (adx > ady)
        FSelectViewIndex = dx > 0 ? 3 : 1;
      else
        FSelectViewIndex = dy > 0 ? 0 : 2;
      // True once the mouse is off the cross, sideways from an arm or beyond its end. With w = 25,
      // an offset of (60, 10) is still on the right arm; (30, 30) lies between two arms and (80,
      // 10) past the end, and both start free rotation.
      if ((adx > w || ady > 3 * w) && (ady > w || adx > 3 * w)) {
        FShowViewSelection = false;
        // Stays set until the button is released, so returning to the centre does not reopen the
        // choice.
        FMiddleRotate = true;
        FSelectViewIndex = -1;
        SetProjection3d(p3dAllowRotate);
      }
    }
    if (FControl) FControl->Repaint();
    return;
  }
  if (FTransform == amMove && FRightBtnDown) {
    if (FDS->Navigation()) {
      // Steps scale with the size of the model: 100 pixels move the viewer by a tenth of its
      // radius. Without a model the radius is 0 and nothing moves.
      const double radius = FModel ? FModel->SphereRad() : 0;
      FDS->TranslatePosition((FPrevMousePos.Y - y) * radius * 0.001);
      FDS->TranslateSide((FPrevMousePos.X - x) * radius * 0.001);
    } else {
      // Y is subtracted the other way round because MoveY grows upwards, so the scene follows the
      // mouse.
      FDS->MoveTo(FDS->MoveX() + (x - FPrevMousePos.X), FDS->MoveY() + (FPrevMousePos.Y - y));
    }
  } else if (FTransform == amRotate && (FLeftBtnDown || FMiddleBtnDown) && !FDisableRotation &&
             !shift.Contains(ssShift)) {
    camera->RotateCamera(FPrevMousePos, {x, y});
  }
}

void TBaseAction::MouseUp(TMouseButton button, TShiftState, int32_t, int32_t) {
  FTransform = amNone;
  // The counterpart of the capture in MouseDown: a middle click without movement captures the
  // point, while a drag was a view gesture.
  if (button == mbMiddle && !FWasMoved && !FChildAction && FOptions->MiddleButtonChangeView() &&
      FOptions->MiddleButtonPointCapture())
    CursorToClosestPoint();
  // The numbers match the arms of the cross: 0 down, 1 left, 2 up, 3 right, 5 the centre. A
  // gesture that went over to free rotation has already closed the selection and chooses nothing
  // here.
  if (FShowViewSelection && FSelectViewIndex >= 0) {
    switch (FSelectViewIndex) {
    case 0: SetProjection3d(p3dAutoTop); break;
    case 1: SetProjection3d(p3dAutoLeft); break;
    case 2: SetProjection3d(p3dAutoBottom); break;
    case 3: SetProjection3d(p3dAutoRight); break;
    case 5: SetProjection3d(p3dAutoStandart); break;
    default: break;
    }
  }
  // Read before the flags are cleared, as the repaint is needed just when the cross was open or a
  // free rotation has ended.
  const bool repaint = FShowViewSelection || FMiddleRotate;
  FShowViewSelection = false;
  FMiddleRotate = false;
  FSelectViewIndex = -1;
  if (repaint && FControl) FControl->Repaint();
}

void TBaseAction::MouseWheel(TShiftState, int32_t wheelDelta) {
  TCamera3D* camera = GetCamera();
  if (!camera) return;
  if (FDS->Navigation()) {
    const double radius = FModel ? FModel->SphereRad() : 0;
    // Only the sign of the wheel counts, not its amount: one event moves the viewer by 3 % of the
    // model radius.
    FDS->TranslatePosition(wheelDelta < 0 ? 0.03 * radius : -0.03 * radius);
    return;
  }
  const double factor = FOptions->ScaleFactor();
  // Multiplying one way and dividing the other makes opposite turns cancel out: with a factor of
  // 1.25 the scale goes from 1 to 1.25 and back to 1.
  const double scale = wheelDelta < 0 ? camera->Scale() * factor : camera->Scale() / factor;
  camera->SetScaleFromPoint(scale, Pos3());
  FDS->UpdateCameras();
}

// ---- Projection ----

TProjection3d TBaseAction::Projection3d() const {
  return FDisableRotation ? p3dNone : FOptions->Projection3d();
}

void TBaseAction::SetProjection3d(TProjection3d value) {
  // Done before the view changes, since the highlighted edge was picked for the old direction.
  HideEdge();
  if (FControl && FControl->DrawFromBitmap()) FControl->SetDrawFromBitmap(false);
  FOptions->SetProjection3d(value);
  if (!IsStandardView(value) || !FDS || !FDS->Camera()) return;
  const TVector3d dir = FDS->CurViewDirection();
  TVector3d p = Pos3();
  // When looking along a coordinate axis the component on that axis is set to 0, so work in a
  // standard view starts on the coordinate plane through the origin. Looking along (0, 0, -1), the
  // point (10, 20, 30) becomes (10, 20, 0). An oblique direction has no component above 0.999 and
  // leaves the point alone.
  for (int i = 0; i < 3; ++i)
    if (std::fabs(dir[i]) > 0.999) p[i] = 0;
  SetPos3(p);
}

// ---- Viewports ----

bool TBaseAction::NavigationViewportClick(int32_t x, int32_t y) {
  // The result tells the caller whether the click was used up here. With fewer than two viewports
  // there is neither a box nor a border to hit.
  if (!FDS || FDS->ViewportCount() < 2 || !FDS->ActiveViewport()) return false;
  TViewport3D* active = FDS->ActiveViewport();
  if (!active->Maximized()) {
    for (int32_t i = 0; i < FDS->ViewportCount(); ++i) {
      TViewport3D* v = FDS->GetViewports(i);
      // The boxes are tested before the borders because they reach up to the viewport's edge,
      // where the two hit ranges overlap.
      if (InMaximizeBox(FDS, v, x, y)) {
        v->SetMaximized(true);
        FDS->SetActiveViewport(v);
        FDS->ViewAll(-1, false);
        if (FControl) FControl->Repaint();
        return true;
      }
    }
    bool vertical = false, horizontal = false;
    double xPos = 0, yPos = 0;
    if (FindViewportBorder(x, y, vertical, horizontal, xPos, yPos)) {
      FMoveViewBorder = true;
      FMoveViewX = vertical;
      FMoveViewY = horizontal;
      // The border is remembered by its relative position, from which MoveViewportBorder finds
      // every viewport that touches it.
      FMoveViewXRel = xPos;
      FMoveViewYRel = yPos;
      return true;
    }
    return false;
  }
  // While one viewport is maximised, its own box is the only target, and a click on it restores
  // the layout.
  if (InMaximizeBox(FDS, active, x, y)) {
    active->SetMaximized(false);
    FDS->ViewAll(-1, false);
    if (FControl) FControl->Repaint();
    return true;
  }
  return false;
}

bool TBaseAction::NavigationMove(int32_t x, int32_t y) {
  if (FMoveViewBorder) {
    MoveViewportBorder(x, y);
    return true;
  }
  // Without a pressed button, the viewport under the mouse becomes the active one. This is held
  // back during a drag and while the active action forbids rotation, so that its view does not
  // change. False is returned even so, and the move is handled further as usual.
  if (FDS && FDS->ViewportCount() >= 2 && !IsMouseBtnDown() && !ActiveAction()->FDisableRotation) {
    TViewport3D* v = FDS->ViewportAtPos(x, y);
    if (v && v != FDS->ActiveViewport()) FDS->SetActiveViewport(v);
  }
  return false;
}

void TBaseAction::NavigationEndBorderDrag() {
  FMoveViewBorder = false;
  FMoveViewX = false;
  FMoveViewY = false;
}

bool TBaseAction::FindViewportBorder(int32_t x, int32_t y, bool& vertical, bool& horizontal, double& xPos,
                                     double& yPos) const {
  vertical = horizontal = false;
  if (!FDS || FDS->ViewportCount() < 2 || !FDS->ActiveViewport() || FDS->ActiveViewport()->Maximized()) return false;
  const int32_t width = FDS->Width(), height = FDS->Height();
  // The rim of the client area is left out, since the outer edges of the viewports there are not
  // borders between two of them.
  if (x <= 3 || y <= 3 || x > width - 4 || y > height - 4) return false;
  const int32_t yb = height - y;
  for (int32_t i = 0; i < FDS->ViewportCount(); ++i) {
    const TViewport3D* v = FDS->GetViewports(i);
    // The range along the border is extended by the hit distance, so near a crossing both
    // directions are found and both borders can be dragged at once.
    if (!vertical && yb >= v->WBottom() - BorderHit && yb <= v->WTop() + BorderHit) {
      if (std::abs(x - v->WLeft()) < BorderHit) {
        vertical = true;
        // The relative position, not the pixel one, is returned, as the drag needs it. The first
        // viewport that matches in a direction decides.
        xPos = v->Left();
      } else if (std::abs(x - v->WRight()) < BorderHit) {
        vertical = true;
        xPos = v->Right();
      }
    }
    if (!horizontal && x >= v->WLeft() - BorderHit && x <= v->WRight() + BorderHit) {
      if (std::abs(yb - v->WBottom()) < BorderHit) {
        horizontal = true;
        yPos = v->Bottom();
      } else if (std::abs(yb - v->WTop()) < BorderHit) {
        horizontal = true;
        yPos = v->Top();
      }
    }
  }
  return vertical || horizontal;
}

TBorderCursor TBaseAction::BorderCursor(int32_t x, int32_t y) const {
  bool vertical = false, horizontal = false;
  double xPos = 0, yPos = 0;
  if (!FindViewportBorder(x, y, vertical, horizontal, xPos, yPos)) return bcDefault;
  if (vertical && horizontal) return bcSizeAll;
  return vertical ? bcSizeWE : bcSizeNS;
}

void TBaseAction::MoveViewportBorder(int32_t x, int32_t y) {
  if (!FDS) return;
  const int32_t width = FDS->Width(), height = FDS->Height();
  if (x < BorderHit || y < BorderHit || x > width - BorderHit || y > height - BorderHit) return;
  // Mouse position as a share of the client area, with Y turned upwards: in 1200 by 800 pixels,
  // (300, 200) gives 0.25 and 0.75.
  const double nx = double(x) / width, ny = 1 - double(y) / height;
  // Viewports on both sides hold their own copy of a shared border, so positions are matched with
  // a tolerance instead of exactly.
  auto on = [](double a, double b) { return std::fabs(a - b) < 0.001; };
  // The first pass only checks. If any viewport would be left with a tenth or less, the whole step
  // is dropped before anything has moved, so neighbours cannot come apart. With a viewport from 0
  // to 0.5, dragging its right side to 0.08 is refused.
  for (int32_t i = 0; i < FDS->ViewportCount(); ++i) {
    const TViewport3D* v = FDS->GetViewports(i);
    if (FMoveViewX) {
      if (on(v->Left(), FMoveViewXRel) && !(v->Right() - nx > MinViewportShare)) return;
      if (on(v->Right(), FMoveViewXRel) && !(nx - v->Left() > MinViewportShare)) return;
    }
    if (FMoveViewY) {
      if (on(v->Bottom(), FMoveViewYRel) && !(v->Top() - ny > MinViewportShare)) return;
      if (on(v->Top(), FMoveViewYRel) && !(ny - v->Bottom() > MinViewportShare)) return;
    }
  }
  for (int32_t i = 0; i < FDS->ViewportCount(); ++i) {
    TViewport3D* v = FDS->GetViewports(i);
    if (FMoveViewX) {
      if (on(v->Left(), FMoveViewXRel)) v->SetLeft(nx);
      if (on(v->Right(), FMoveViewXRel)) v->SetRight(nx);
    }
    if (FMoveViewY) {
      if (on(v->Bottom(), FMoveViewYRel)) v->SetBottom(ny);
      if (on(v->Top(), FMoveViewYRel)) v->SetTop(ny);
    }
  }
  if (FMoveViewX) {
    // The next step looks for the border at its new place; with the old value it would no longer
    // match any viewport.
    FMoveViewXRel = nx;
    FMoveViewXPos = x;
  }
  if (FMoveViewY) {
    FMoveViewYRel = ny;
    FMoveViewYPos = y;
  }
  FDS->UpdateCameras();
  if (FControl) FControl->Repaint();
}

// ---- Drawing ----

void TBaseAction::DrawView2D(TViewport3D* viewport) {
  if (this == FRootAction && FDS && FCanvas && viewport && FDS->ViewportCount() >= 2) {
    // A maximised viewport shows two overlapping boxes, the second one pixel to the right and two
    // down. Its fill covers part of the first.
    const int passes = viewport->Maximized() ? 2 : 1;
    for (int k = 0; k < passes; ++k) {
      const double x2 = viewport->WRight() - 4 + k, x1 = x2 - 16;
      const double y1 = ClientTop(FDS, viewport) + 4 + 2 * k, y2 = y1 + 10;
      FCanvas->FillRect(x1, y1, x2, y2, ViewBoxFill, 1);
      FCanvas->Pen()->SetColor(ViewBoxFrame);
      FCanvas->Pen()->SetWidth(1);
      FCanvas->Rect(x1, y1, x2, y2);
    }
  }
  if (FChildAction) FChildAction->DrawView2D(viewport);
}

void TBaseAction::DrawViewSelection() {
  if (!FCanvas || !FDS || !FDS->Camera()) return;
  TGLCanvas* c = FCanvas;
  // With a screen width of 1920 this is about 42, so an arm is about 25 to either side and 71
  // long, close to the limits of 25 and 75 that MouseMove uses. Change the two together.
  const double u = FOptions->ScreenWidth() / 45;
  const double cx = FViewSelectionPos.X, cy = FViewSelectionPos.Y;
  // Along d (the direction that selects the glyph) and across it (n).
  auto polygon = [&](const double(*pts)[2], int32_t n, double dx, double dy, TColor fill, TColor frame) {
    // Room for eight points; a larger glyph needs a larger array.
    double xy[16];
    for (int32_t i = 0; i < n; ++i) {
      // Turns the glyph from its own axes to the direction (dx, dy). For (0, 1) a point (a, b)
      // lands at (cx - b, cy + a), so the arm points down the screen.
      xy[2 * i] = cx + pts[i][0] * dx - pts[i][1] * dy;
      xy[2 * i + 1] = cy + pts[i][0] * dy + pts[i][1] * dx;
    }
    c->FillPolygon(xy, n, fill, 1);
    c->Pen()->SetColor(frame);
    c->Pen()->SetWidth(1);
    // Starting at the last point closes the outline with the first line drawn.
    c->MoveTo(xy[2 * (n - 1)], xy[2 * (n - 1) + 1]);
    for (int32_t i = 0; i < n; ++i)
      c->LineTo(xy[2 * i], xy[2 * i + 1]);
  };
  // The order must agree with FSelectViewIndex as MouseMove sets it: down, left, up, right, with y
  // growing downwards.
  static const double dirs[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  for (int32_t i = 0; i < 4; ++i) {
    const double dx = dirs[i][0], dy = dirs[i][1];
    const double plate[4][2] = {{0, -0.6 * u}, {1.7 * u, -0.6 * u}, {1.7 * u, 0.6 * u}, {0, 0.6 * u}};
    polygon(plate, 4, dx, dy, GesturePlate, GesturePlateFrame);
    const double square[4][2] = {{0.6 * u, -0.5 * u}, {1.6 * u, -0.5 * u}, {1.6 * u, 0.5 * u}, {0.6 * u, 0.5 * u}};
    polygon(square, 4, dx, dy, GestureSquare, GestureSquareFrame);
    const double arrow[3][2] = {{1.35 * u, 0}, {1.02 * u, -0.33 * u}, {1.02 * u, 0.33 * u}};
    polygon(arrow, 3, dx, dy, FSelectViewIndex == i ? GestureSelected : GestureIdle, GestureArrowFrame);
  }
  if (!FDS->Camera()->FixedProjection()) {
    const double r = 0.4 * u;
    const double rhombus[4][2] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
    polygon(rhombus, 4, 1, 0, FSelectViewIndex == 5 ? GestureSelected : GestureIdle, GestureArrowFrame);
  }
}

} // namespace orv
