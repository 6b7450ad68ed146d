// The contour editor's drawing, its drawing, angle and point services for
// the tools, and the fitting of the view to the contour.
#include <cmath>
#include <numbers>

#include "contour/ContourEditor.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.h"
#include "view3d/ActionOptions.h"

namespace orv {

namespace {

constexpr double SizeMarkOffset = 15;    // pixels beside a line
constexpr double SizeTextFactor = 0.015; // of the model's bounding-sphere radius
// Horizontal stretch of the size text, applied both to its measured width and to its drawing
// matrix; the two must agree for the text to stay centred.
constexpr double SizeTextWidth = 1.31;

} // namespace

// Approximates the element, however deeply nested, into one batch of line segments and draws it
// with a single call. The previous line width is restored afterwards, the colour is not.
void TContourEditorAction::DrawElement(TRenderer* render, const T2DElement& elem, TColor color, double width) {
  if (!render) return;
  TVectorList points;
  TVectorList pairs;
  // Turns a polyline into separate segments: points A, B, C become the pairs A-B and B-C. It must
  // run after each element, or the end of one would be joined to the start of the next.
  auto flush = [&]() {
    for (int32_t i = 1; i < points.Count(); ++i) {
      pairs.Add(points[i - 1]);
      pairs.Add(points[i]);
    }
    points.Clear();
  };
  std::function<void(const T2DElement&)> add = [&](const T2DElement& e) {
    if (e.IsList()) {
      for (const T2DElement* c : e.AsList())
        add(*c);
      return;
    }
    e.Approximate(FDrawAccuracy, points, 0);
    flush();
  };
  add(elem);
  if (pairs.Count() == 0) return;
  const double oldWidth = render->LineWidth();
  render->SetLineWidth(width);
  render->SetColor(color, 0);
  // The points are in working coordinates; the object matrix places them in the model.
  render->PushMatrix(FObjMatrix);
  render->DrawLines(pairs);
  render->PopMatrix();
  render->SetLineWidth(oldWidth);
}

void TContourEditorAction::DrawAuxElement(TRenderer* render, const T2DElement& elem) {
  DrawElement(render, elem, AuxLineColor(), AuxLineWidth());
}

void TContourEditorAction::DrawDynamicElement(TRenderer* render, const T2DElement& elem) {
  DrawElement(render, elem, DynamicLineColor(), AuxLineWidth());
}

void TContourEditorAction::DrawHighlightedElement(TRenderer* render, const T2DElement& elem) {
  if (Options()->DynamicHighlight()) DrawElement(render, elem, Options()->CaptureRectColor(), SelectedLineWidth());
}

void TContourEditorAction::DrawSelectedElement(TRenderer* render, const T2DElement& elem) {
  DrawElement(render, elem, SelectedLineColor(), SelectedLineWidth());
}

void TContourEditorAction::DrawSelectorElement(TRenderer* render, const T2DElement& elem, bool contourWidth) {
  DrawElement(render, elem, SelectorLineColor(), contourWidth ? LineWidth() : AuxLineWidth());
}

// The head sits at q: two strokes of 20 pixels, 15 degrees to either side of the direction back to
// p. Converting from pixels keeps the head the same size at every zoom.
void TContourEditorAction::DrawArrow(TRenderer* render, const T2DPoint& p, const T2DPoint& q) {
  const double len = 20 * MillimetersInPixel();
  const double a = DirectionAngle2D(q, p);
  const double s = 15 * std::numbers::pi / 180;
  T2DElemList lines;
  lines.AddLine(p, q);
  lines.AddLine(q, q + PolarPoint2D(len, a + s));
  lines.AddLine(q, q + PolarPoint2D(len, a - s));
  DrawElement(render, lines, DS()->GreyLinesColor(), DS()->GreyLinesWidth());
}

// len is half a stroke, so with factor 1 each diagonal measures 30 pixels from end to end.
void TContourEditorAction::DrawCross(TRenderer* render, const T2DPoint& p, double factor) {
  const double len = 15 * factor * MillimetersInPixel();
  T2DElemList lines;
  const T2DPoint d1 = PolarPoint2D(len, std::numbers::pi / 4), d2 = PolarPoint2D(len, 3 * std::numbers::pi / 4);
  lines.AddLine(p - d1, p + d1);
  lines.AddLine(p - d2, p + d2);
  DrawElement(render, lines, SelectorLineColor(), AuxLineWidth());
}

double TContourEditorAction::AngleToWorking(double degrees) const {
  return (degrees * std::numbers::pi / 180 - FAngleAdd) * FAngleScale;
}

double TContourEditorAction::AngleToDisplayed(double radians) const {
  double d = (radians + FAngleAdd) * FAngleScale * 180 / std::numbers::pi;
  // Brings the angle into the range above -180 up to and including 180: 270 becomes -90, and -180
  // becomes 180.
  while (d > 180)
    d -= 360;
  while (d <= -180)
    d += 360;
  return d;
}

T2DPoint TContourEditorAction::WorkingToScreen(const T2DPoint& p) const {
  if (!DS() || !DS()->Camera()) return {0, 0};
  return DS()->ModelToScreen(VectorTransform(TVector3d{p.x, p.y, 0}, FObjMatrix));
}

// Builds the list of size marks and draws them if there is a renderer; with a null renderer the
// marks are still recorded. The caller clears FSizeMarks first, since this method only appends.
void TContourEditorAction::DrawSizeMarks(TRenderer* render) {
  const double mmpp = MillimetersInPixel();
  // Text height follows the size of the model, not the zoom: a bounding radius of 100 gives a
  // height of 1.5.
  const double height = Model()->SphereRad() * SizeTextFactor;
  const TColor grey = DS()->GreyLinesColor();
  auto text = [&](const T2DPoint& at, double value) {
    TContourSizeMark mark{DS()->SizeFloatToStr(value), at, height, SizeTextWidth, grey};
    FSizeMarks.push_back(mark);
    if (!render) return;
    render->SetColor(grey, 0);
    const double width = render->TextLength(mark.Text, height, std::numbers::pi / 2) * SizeTextWidth;
    // Applied from right to left: the text is stretched, moved so that its middle falls on the
    // given point, then placed in the model. Stretching after the move would shift the text as
    // well.
    const TMatrix4 place = MatrixMultiply(
        FObjMatrix, MatrixMultiply(CreateTranslationMatrix(TVector3d{at.x - width / 2, at.y - height / 2, 0}),
                                   CreateScaleMatrix(SizeTextWidth, 1, 1)));
    render->PushMatrix(place);
    render->DrawText(ZeroVector, mark.Text, height, std::numbers::pi / 2);
    render->PopMatrix();
  };
  for (const T2DElement* e : *FContour) {
    if (e->IsLine()) {
      const T2DLine& l = e->AsLine();
      // A quarter turn clockwise from the line's direction, so the dimension line changes sides
      // when the ends are swapped. For (0, 0) to (100, 0) at 0.2 mm per pixel the offset is (0,
      // -3), and the value 100 stands at (50, -3).
      const double a = l.LineAngle() - std::numbers::pi / 2;
      const T2DPoint off = PolarPoint2D(SizeMarkOffset * mmpp, a);
      T2DElemList marks;
      marks.AddLine(l.Pos1, l.Pos1 + off);
      marks.AddLine(l.Pos2, l.Pos2 + off);
      marks.AddLine(l.Pos1 + off, l.Pos2 + off);
      DrawElement(render, marks, grey, DS()->GreyLinesWidth());
      text(MidPoint2D(l.Pos1, l.Pos2) + off, l.ObjLength());
    } else if (e->IsArc()) {
      const T2DArc& arc = e->AsArc();
      // Goes half the swept angle from the start in the arc's own direction, which puts the text
      // on the arc itself. An arc starting at 0 and sweeping 90 degrees with ArcDir set is marked
      // at 45 degrees.
      const double mid = arc.Pos1Angle() + (arc.ArcDir ? 1 : -1) * arc.ArcAngle() / 2;
      text(PointOnCircle2D(arc.Center, arc.ArcRadius(), mid), arc.ArcRadius());
    } else if (e->IsCircle()) {
      // Circles show the diameter, unlike arcs, which show the radius: a radius of 5 reads 10.
      text(e->AsCircle().Center, 2 * e->AsCircle().CirRadius);
    }
  }
}

void TContourEditorAction::AfterDrawModel(TRenderer* render) {
  TCustomContourEditor::AfterDrawModel(render);
  // Cleared before the early return, so no marks remain from an earlier frame when there is no
  // contour or sizes are switched off.
  FSizeMarks.clear();
  if (!FObject || !FContour) return;
  if (FShowElemSizes) DrawSizeMarks(render);
  for (const T2DElement* e : *FAuxContour)
    DrawAuxElement(render, *e);
  for (const T2DElement* e : *FContour)
    DrawElement(render, *e, FLineColor, LineWidth());
  // Highlight and selection are drawn after the plain contour because they repeat elements already
  // drawn there.
  if (FCurElem) DrawHighlightedElement(render, *FCurElem);
  for (const T2DElement* e : *FSelList)
    DrawSelectedElement(render, *e);
  if (FTempOrthoPointDraw) {
    T2DLine l(CurPoint2D(), FTempOrthoPoint);
    DrawAuxElement(render, l);
  }
}

// Markers are placed in screen coordinates computed anew at each paint, so they follow the camera
// without being stored.
void TContourEditorAction::Paint2D() {
  TCustomContourEditor::Paint2D();
  if (!FObject) return;
  if (FSelectByWindow) DrawSelectionWindow();
  if (FEndPointActive) {
    const T2DPoint s = WorkingToScreen(FEndPoint);
    DrawBindingPointMarker(bptEnd, clNone, s.x, s.y, 1);
  }
  for (int i = 0; i < FBindPoints2D.Count(); ++i) {
    const T2DPoint s = WorkingToScreen(FBindPoints2D.GetItem(i));
    DrawBindingPointMarker(bptEnd, AuxLineColor(), s.x, s.y, 0.75);
  }
}

void TContourEditorAction::CameraChanged() {
  TCustomContourEditor::CameraChanged();
  // A fifth of a pixel keeps approximated curves smooth at the current zoom: 0.5 mm per pixel
  // gives 0.1. FindEdge uses the same value for its vertices.
  FDrawAccuracy = MillimetersInPixel() * 0.2;
}

// Fits the contour's bounding box into the active viewport, or the whole model when the contour
// has no usable extent. With dualMode, a repeated call on an already fitted contour switches to
// the whole model.
void TContourEditorAction::ViewAll(bool dualMode) {
  TDesigner3D* ds = DS();
  TViewport3D* view = ds->ActiveViewport();
  TCamera3D* camera = ds->Camera();
  if (!view || !camera) return;
  auto fitAll = [&]() { view->ViewAll(-1, false); };
  T2DPoint mn, mx;
  if (!GetContourGabarits(mn, mx)) {
    fitAll();
    return;
  }
  const double oldScale = camera->Scale(), oldX = camera->MoveX(), oldY = camera->MoveY();
  // The box has to be measured with a neutral camera, because the scale and shifts computed below
  // are absolute values, not changes to the current ones.
  camera->SetScale(1);
  camera->SetMoveX(0);
  camera->SetMoveY(0);
  const TMatrix4 t = MatrixMultiply(camera->TransformMatrix(), FObjMatrix);
  T2DPoint pmn{1e300, 1e300}, pmx{-1e300, -1e300};
  // All four corners are needed: in a rotated view the extremes may lie on either diagonal.
  for (const T2DPoint& c : {mn, mx, T2DPoint{mn.x, mx.y}, T2DPoint{mx.x, mn.y}}) {
    const TVector3d p = VectorTransformPerspective(TVector3d{c.x, c.y, 0}, t);
    pmn = Min2D(pmn, {p.x, p.y});
    pmx = Max2D(pmx, {p.x, p.y});
  }
  const double pw = pmx.x - pmn.x, ph = pmx.y - pmn.y;
  // A contour seen edge-on, or a single horizontal or vertical line, has no area to fit and would
  // lead to a division by almost zero. The camera is restored before the fallback.
  if (pw < 0.001 || ph < 0.001) {
    camera->SetScale(oldScale);
    camera->SetMoveX(oldX);
    camera->SetMoveY(oldY);
    fitAll();
    return;
  }
  const double winW = ds->Width(), winH = ds->Height();
  const double margin = (view->WWidth() / 10) * 2;
  // The projected range spans 2 across the window, so the pixel margin is converted by 2 / winW.
  // With a viewport filling a window 1000 wide, the margin is 200 and 1.6 of the 2 units remain
  // for the contour.
  const double sx = view->Width() > 0 && winW > 0 ? (2 * view->Width() - 2 / winW * margin) / pw : 1;
  const double sy = view->Height() > 0 && winH > 0 ? (2 * view->Height() - 2 / winH * margin) / ph : 1;
  // The smaller factor lets both dimensions fit.
  const double scale = std::min(sx, sy);
  const T2DPoint pc = MidPoint2D(pmn, pmx);
  const double vw = view->WWidth(), vh = view->WHeight();
  // The shift in pixels from the window's centre to the viewport's centre, less the scaled centre
  // of the contour. In a viewport filling a 1000 wide window, a centre at 0.1 with scale 2 gives
  // -100.
  const double moveX = vw / 2 + view->WLeft() - winW / 2 - pc.x * scale * winW / 2;
  const double moveY = -pc.y * scale * winH / 2 - (winH - (vh / 2 + view->WBottom()) - winH / 2);
  // Compared with the values saved before the camera was reset; a match means the view was already
  // fitted to the contour.
  if (dualMode && std::fabs(scale - oldScale) < 0.001 && std::fabs(moveX - oldX) < 0.001 &&
      std::fabs(moveY - oldY) < 0.001) {
    camera->SetScale(oldScale);
    camera->SetMoveX(oldX);
    camera->SetMoveY(oldY);
    fitAll();
    return;
  }
  camera->SetScale(scale);
  camera->SetMoveX(moveX);
  camera->SetMoveY(moveY);
}

// Tests the corners of the bounding box against the whole window, edges included. In a turned view
// a corner may fall outside although the contour itself does not, so false does not prove that
// something is cut off. A contour without extent also gives false.
bool TContourEditorAction::IsContourFullyVisible() {
  T2DPoint mn, mx;
  if (!GetContourGabarits(mn, mx)) return false;
  const double w = DS()->Width(), h = DS()->Height();
  for (const T2DPoint& c : {mn, mx, T2DPoint{mn.x, mx.y}, T2DPoint{mx.x, mn.y}}) {
    const T2DPoint s = WorkingToScreen(c);
    if (s.x < 0 || s.y < 0 || s.x > w || s.y > h) return false;
  }
  return true;
}

} // namespace orv
