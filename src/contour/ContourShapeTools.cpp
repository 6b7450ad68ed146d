// The shape geometry and the polyline and polygon tools of the contour
// editor. The rectangle tool is in ContourShapeTools.Rect.cpp, the ellipse
// tool in ContourShapeTools.Ellipse.cpp.
#include "contour/ContourShapeTools.h"

#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "contour/ContourShapeToolsSupport.h"

namespace orv {

namespace {

// Computes polygons, rectangles and ellipses as lists of lines and arcs, and runs the two tools
// that draw chains and polygons by mouse or typed values. Both tools rebuild a preview from the
// cursor point and the fields marked as fixed, and a click that completes a shape rebuilds it once
// more before adding it to the edited contour. The chain tool hands over each accepted element and
// starts the next from its end, while the polygon tool keeps a whole list and starts afresh after
// adding it.
constexpr double Pi = std::numbers::pi;

T2DPoint Dir(double angle) {
  return {std::cos(angle), std::sin(angle)};
}

// The arc from a through b to c, or the line from a to c when the three
// points give no circle.
std::unique_ptr<T2DElement> ArcOrLine(const T2DPoint& a, const T2DPoint& b, const T2DPoint& c) {
  auto arc = std::make_unique<T2DArc>();
  if (arc->From3Points(a, b, c)) return arc;
  return std::make_unique<T2DLine>(a, c);
}

void AddMirrored(T2DElemList& out, int from, int count, const T2DMatrix& m) {
  // Copies go to the end of the list being read, so the indices of the originals stay valid, and
  // the fixed count keeps the loop off the copies.
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<T2DElement> e = out.Objects(from + i)->MakeCopy();
    e->Transform(m);
    out.Add(std::move(e));
  }
}

} // namespace

// ---------------------------------------------------------------------------
// Shape geometry

std::vector<T2DPoint> PolygonVertices(const T2DPoint& c, double r, double b, int32_t n, bool inscribed) {
  std::vector<T2DPoint> result;
  // Fewer than three sides give an empty list, which also keeps the cosine below away from zero: n
  // = 2 would divide by the cosine of 90 degrees.
  if (n < 3) return result;
  const double f = 2 * Pi / n;
  // For a circumscribed polygon r is the distance to a side and b points at the middle of one.
  // With n = 4, r = 10 and b = 0 the first vertex moves to 45 degrees at a distance of 14.14,
  // which is (10, 10) from the centre.
  if (!inscribed) {
    b += f / 2;
    r /= std::cos(f / 2);
  }
  result.reserve(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k)
    result.push_back(c + Dir(b + k * f) * r);
  return result;
}

void PolygonLines(const T2DPoint& c, double r, double b, int32_t n, bool inscribed, T2DElemList& out) {
  const std::vector<T2DPoint> v = PolygonVertices(c, r, b, n, inscribed);
  // The remainder joins the last vertex to the first; with no vertices the loop is not entered.
  for (size_t k = 0; k < v.size(); ++k)
    out.AddLine(v[k], v[(k + 1) % v.size()]);
}

TRectCorners RectByCorner(const T2DPoint& a, double w, double h, double ang) {
  // A direction taken towards D already includes the half turn of a negative width, so it is taken
  // out again. For a = (0, 0), w = -10, h = 5 and ang = Pi the angle becomes 0, D is (-10, 0) and
  // B is (0, 5), the same rectangle that angle 0 gives.
  if (w < 0 && ang != 0) ang -= Pi;
  TRectCorners r;
  r.A = a;
  r.B = a + Dir(ang + Pi / 2) * h;
  r.D = a + Dir(ang) * w;
  r.C = r.D + Dir(ang + Pi / 2) * h;
  return r;
}

TRectCorners RectByCentre(const T2DPoint& m, double w, double h, double ang) {
  TRectCorners r;
  // A lies half a diagonal back from the centre. For m = (0, 0), w = 6, h = 4 and no turn, A is
  // (-3, -2) and C is (3, 2).
  r.A = m - Rotate2D({w / 2, h / 2}, ang);
  r.B = r.A + Dir(ang + Pi / 2) * h;
  r.D = r.A + Dir(ang) * w;
  r.C = r.D + Dir(ang + Pi / 2) * h;
  return r;
}

void RectLines(const TRectCorners& r, T2DElemList& out) {
  out.AddLine(r.A, r.B);
  out.AddLine(r.B, r.C);
  out.AddLine(r.C, r.D);
  out.AddLine(r.D, r.A);
}

void EllipseArcs(double p, double q, T2DElemList& out) {
  // Seventeen points of the first quadrant at equally spaced curvatures,
  // from the vertex (p, 0) to the vertex (0, q).
  T2DPoint pts[17];
  // The curvatures at the two vertices; p = 2 and q = 1 give 2 and 0.25.
  const double k0 = p / (q * q), k1 = q / (p * p);
  // This is a divisor below, so p and q must differ; BuildEllipse draws a circle when they are
  // within 0.001.
  const double d = q * q - p * p;
  pts[0] = {p, 0};
  for (int i = 1; i <= 16; ++i) {
    const double t = i / 16.0;
    const double h = (1 - t) * k0 + t * k1;
    // The curvature formula of the ellipse is solved for the point: r is p squared times sine
    // squared plus q squared times cosine squared of its parameter. For p = 2, q = 1 and i = 8, h
    // is 1.125, r about 1.468 and the point about (1.84, 0.39).
    const double r = std::pow(p * q / h, 2.0 / 3.0);
    pts[i] = {p * std::sqrt(std::fabs((r - p * p) / d)), q * std::sqrt(std::fabs((r - q * q) / d))};
  }
  pts[16] = {0, q};
  const int first = out.Count();
  // Seven arcs run from point 1 to point 15; the stretches next to the vertices are left for the
  // arcs added last.
  for (int i = 1; i <= 13; i += 2)
    out.Add(ArcOrLine(pts[i], pts[i + 1], pts[i + 2]));
  const T2DMatrix mirrorX = Create2DScaleMatrix(1, -1);
  const T2DMatrix mirrorY = Create2DScaleMatrix(-1, 1);
  // Each call mirrors the newest seven arcs, filling the fourth, third and second quadrants in
  // turn. The offsets count from first because out may already hold elements.
  AddMirrored(out, first, 7, mirrorX);
  AddMirrored(out, first + 7, 7, mirrorY);
  AddMirrored(out, first + 14, 7, mirrorX);
  const int vx = out.Count();
  // One arc spans each vertex, running through it between two mirrored points, so the joints lie
  // beside the vertex and not on it. With the 28 arcs before, this makes 32 new elements.
  out.Add(ArcOrLine({pts[1].x, -pts[1].y}, pts[0], pts[1]));
  AddMirrored(out, vx, 1, mirrorY);
  const int vy = out.Count();
  out.Add(ArcOrLine({-pts[15].x, pts[15].y}, pts[16], pts[15]));
  AddMirrored(out, vy, 1, mirrorX);
}

bool BuildEllipse(const T2DPoint& z, const T2DPoint& axis, double r1, double r2, T2DElemList& out) {
  // Written as a negated condition, the test also refuses NaN. On refusal out is left untouched.
  if (!(r1 >= 0.001 && r2 >= 0.001 && r1 <= ShapeMaxSize && r2 <= ShapeMaxSize)) return false;
  T2DElemList shape;
  if (std::fabs(r1 - r2) <= 0.001)
    shape.AddCircle(0, 0, r1);
  else
    EllipseArcs(r1, r2, shape);
  const T2DMatrix m =
      Multiply2DMatrix(Create2DTranslationMatrix(z.x, z.y), Create2DRotationMatrix(DirectionAngle2D(z, axis)));
  shape.Transform(m);
  out.AddList(shape, true);
  return true;
}

// ---------------------------------------------------------------------------
// The editor's operations

TBaseAction* TContourEditorAction::AddSequence() {
  return RunSubAction(TAddSequenceSubAction::Class());
}

TBaseAction* TContourEditorAction::AddPolygon() {
  return RunSubAction(TAddPolygonSubAction::Class());
}

// ---------------------------------------------------------------------------
// TAddSequenceSubAction

void TAddSequenceSubAction::InitAction() {
  TAddSubAction::InitAction();
  const TContourEditorImages* images = Editor() ? &Editor()->BtnImages() : nullptr;
  auto onMode = [this](IDynControl* sender) {
    auto* b = dynamic_cast<IDynButton*>(sender);
    if (b && b->GetChecked()) SetMode(b->GetTag() == 1 ? asmArc : asmLine);
  };
  FBtnLine = AddPanelButton("Линия", 0, images ? images->Line : -1, onMode);
  FBtnArc = AddPanelButton("Дуга", 1, images ? images->Arc : -1, onMode);
  GroupPanelButtons({FBtnLine, FBtnArc});
  FSep = AddPanelSeparator();
  const int32_t closeImage = images ? images->CloseContour : -1;
  auto onClose = [this](IDynControl*) { CloseChain(); };
  FBtnClose = AddPanelButton("Замкнуть", 0, closeImage, onClose);
  FMenuClose = AddTopMenuItem(*this, "Замкнуть", closeImage, onClose, FOwnMenuClose);
  auto onValue = [this](IDynControl* sender) { ValueTyped(sender); };
  FLength = AddPanelFloat("Длина", 1, onValue);
  FAngle = AddPanelFloat("Угол", 2, onValue);
  FMode = asmLine;
  UpdateClose();
  UpdatePrompt();
}

void TAddSequenceSubAction::DoneAction() {
  FCurElem.reset();
  RemoveTopMenuItem(*this, FMenuClose, FOwnMenuClose);
  TAddSubAction::DoneAction();
}

void TAddSequenceSubAction::SaveSettings(TXmlNode node) {
  node.WriteInteger("Mode", FMode, 0);
}

void TAddSequenceSubAction::LoadSettings(TXmlNode node) {
  FMode = node.ReadInteger("Mode", 0) == 1 ? asmArc : asmLine;
  FBtnLine->SetChecked(FMode == asmLine);
  FBtnArc->SetChecked(FMode == asmArc);
  UpdatePrompt();
}

void TAddSequenceSubAction::SetMode(TAddSequenceMode value) {
  FMode = value;
  FBtnLine->SetChecked(value == asmLine);
  FBtnArc->SetChecked(value == asmArc);
  // The unfinished element is dropped but the first and last points of the chain stay, so lines
  // and arcs can follow one another in one chain.
  FCurElem.reset();
  FArcPointAssigned = false;
  EndOrtho();
  if (value == asmLine && FLastPointAssigned) BeginOrtho(FLastPoint);
  UpdatePrompt();
  Repaint();
}

void TAddSequenceSubAction::UpdatePrompt() {
  const char* prompt;
  if (FMode == asmLine)
    prompt = FLastPointAssigned ? "Укажите конец линии" : "Укажите начало линии";
  else if (!FLastPointAssigned)
    prompt = "Укажите начало дуги";
  else
    prompt = FArcPointAssigned ? "Укажите конец дуги" : "Укажите середину дуги";
  SetHint(TranslateStr(prompt));
  const bool fields = FMode == asmLine && FLastPointAssigned;
  FLength->SetVisible(fields);
  FAngle->SetVisible(fields);
  // Releasing both fields after each click makes a typed length or angle hold for one segment
  // only.
  FLength->SetFixed(false);
  FAngle->SetFixed(false);
}

void TAddSequenceSubAction::UpdateClose() {
  // Right after the first click both points coincide, so closing becomes possible only once the
  // chain has moved away from its start.
  const bool enabled = FLastPointAssigned && Distance2D(FLastPoint, FFirstPoint) > 0.001;
  FBtnClose->SetEnabled(enabled);
  FMenuClose->SetEnabled(enabled);
}

void TAddSequenceSubAction::MakePreview(const T2DPoint& p) {
  FCurElem.reset();
  if (!FLastPointAssigned) return;
  const T2DPoint e = FLastPoint;
  if (FMode == asmArc) {
    if (!FArcPointAssigned) {
      // Until the middle point of the arc is picked the preview is a straight line, and Click
      // takes its end as that point.
      if (Distance2D(p, e) > 0.001) FCurElem = std::make_unique<T2DLine>(e, p);
      return;
    }
    T2DPoint c;
    // Coinciding points, or points without a common circle, leave no preview, so a click then adds
    // nothing.
    if (Distance2D(e, FArcPoint) < 0.001 || Distance2D(FArcPoint, p) < 0.001 ||
        !CircleCenterBy3Points(e, FArcPoint, p, c))
      return;
    auto arc = std::make_unique<T2DArc>(e, p, c, true);
    // Two arcs join e and p on this circle; if the one built misses the middle point, the other is
    // used. With ends (-1, 0) and (1, 0) and the middle at (0, 1), an arc through (0, -1) is
    // inverted.
    if (arc->DistanceToPoint(FArcPoint) > 0.001) arc->InvertDir();
    FCurElem = std::move(arc);
    return;
  }
  const bool lengthTyped = FLength->GetFixed(), angleTyped = FAngle->GetFixed();
  T2DPoint end = p;
  if (lengthTyped && angleTyped) {
    end = e + Dir(AngleToWorking(FAngle->GetValue())) * FLength->GetValue();
  } else if (lengthTyped) {
    // With the cursor on the start point there is no direction to take, so the angle in the field
    // is kept.
    const double a = p == e ? AngleToWorking(FAngle->GetValue()) : DirectionAngle2D(e, p);
    end = e + Dir(a) * FLength->GetValue();
    FAngle->SetValue(AngleToDisplayed(a));
  } else if (angleTyped) {
    const T2DPoint d = Dir(AngleToWorking(FAngle->GetValue()));
    // The product with d is a dot product that projects the cursor onto the typed direction. From
    // (0, 0) at angle 0 a cursor at (3, 4) gives the end (3, 0) and the length 3.
    end = e + d * ((p - e) * d);
    FLength->SetValue(Distance2D(e, end));
  } else {
    FLength->SetValue(Distance2D(e, p));
    FAngle->SetValue(AngleToDisplayed(DirectionAngle2D(e, p)));
  }
  FCurElem = std::make_unique<T2DLine>(e, end);
}

void TAddSequenceSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TAddSubAction::MouseMove(shift, x, y);
  MakePreview(CurPoint2D());
  Repaint();
}

void TAddSequenceSubAction::Click() {
  TAddSubAction::Click();
  const T2DPoint p = CurPoint2D();
  if (!FLastPointAssigned) {
    FLastPoint = FFirstPoint = p;
    FLastPointAssigned = true;
    FArcPointAssigned = false;
    if (FMode == asmLine) BeginOrtho(p);
  } else {
    MakePreview(p);
    TEditedContour* contour = EditContour();
    if (FCurElem && contour && FCurElem->ObjLength() > 0.001) {
      if (FMode == asmLine) {
        // The end is read before release empties the pointer, and from the element instead of the
        // cursor, as typed values may have moved it.
        FLastPoint = FCurElem->AsLine().Pos2;
        contour->Add(FCurElem.release());
        BeginOrtho(FLastPoint);
        ContourChanged();
      } else if (FCurElem->IsLine()) {
        // In arc mode a line means that only the middle point has been picked; it is stored and
        // nothing goes into the contour yet.
        FArcPoint = FCurElem->AsLine().Pos2;
        FArcPointAssigned = true;
        FCurElem.reset();
      } else {
        FLastPoint = FCurElem->AsArc().Pos2;
        contour->Add(FCurElem.release());
        FArcPointAssigned = false;
        ContourChanged();
      }
    }
    FCurElem.reset();
  }
  UpdateClose();
  UpdatePrompt();
  Repaint();
}

void TAddSequenceSubAction::ValueTyped(IDynControl*) {
  if (FMode != asmLine || !FLastPointAssigned) return;
  MakePreview(CurPoint2D());
  if (!FCurElem || !FCurElem->IsLine()) return;
  const T2DPoint end = FCurElem->AsLine().Pos2;
  const T2DPoint s = WorkingToScreen(end);
  // The cursor is put on the computed end, so that a following click lands there; with both values
  // typed the click is made at once.
  SetPos3(Point2DTo3D(end));
  DoMove(static_cast<int32_t>(std::lround(s.x - 0.5)), static_cast<int32_t>(std::lround(s.y - 0.5)));
  if (FLength->GetFixed() && FAngle->GetFixed()) DoClick();
}

void TAddSequenceSubAction::CloseChain() {
  FBtnClose->SetEnabled(false);
  FMenuClose->SetEnabled(false);
  if (!FLastPointAssigned) return;
  // An arc whose middle point is picked closes the chain through that point; otherwise a line
  // does.
  MakePreview(FFirstPoint);
  TEditedContour* contour = EditContour();
  if (FCurElem && contour) {
    contour->Add(FCurElem.release());
    ContourChanged();
  }
  FCurElem.reset();
  FLastPointAssigned = false;
  FArcPointAssigned = false;
  EndOrtho();
  UpdatePrompt();
  Repaint();
}

void TAddSequenceSubAction::AfterDrawModel(TRenderer* render) {
  TAddSubAction::AfterDrawModel(render);
  if (FCurElem && Editor()) DrawDynamic(render, *FCurElem);
}

// ---------------------------------------------------------------------------
// TAddPolygonSubAction

void TAddPolygonSubAction::InitAction() {
  TAddSubAction::InitAction();
  FPolygon = std::make_unique<T2DElemList>();
  const TContourEditorImages* images = Editor() ? &Editor()->BtnImages() : nullptr;
  auto onKind = [this](IDynControl* sender) {
    auto* b = dynamic_cast<IDynButton*>(sender);
    if (b && !b->GetChecked()) return;
    FBtnIn->SetChecked(b == FBtnIn);
    FBtnOut->SetChecked(b == FBtnOut);
    DoMove();
    Build(CurPoint2D());
    Repaint();
  };
  FBtnIn = AddPanelButton("Вписанный многоугольник", 2, images ? images->PolygonIn : -1, onKind);
  FBtnOut = AddPanelButton("Описанный многоугольник", 3, images ? images->PolygonOut : -1, onKind);
  GroupPanelButtons({FBtnIn, FBtnOut});
  auto onValue = [this](IDynControl* sender) { ValuesChanged(sender); };
  FVertexCount = AddPanelInteger(*this, "N", 6, onValue, FOwnVertexCount);
  FVertexCount->SetAutoFocus(false);
  FDiameter = AddPanelFloat("D", 1, onValue, false);
  FAngle = AddPanelFloat("Угол", 2, onValue);
  UpdatePrompt();
}

void TAddPolygonSubAction::DoneAction() {
  FPolygon.reset();
  RemovePanelInteger(*this, FVertexCount, FOwnVertexCount);
  TAddSubAction::DoneAction();
}

void TAddPolygonSubAction::SaveSettings(TXmlNode node) {
  node.WriteBool("Inner", FBtnIn->GetChecked(), true);
}

void TAddPolygonSubAction::LoadSettings(TXmlNode node) {
  const bool inner = node.ReadBool("Inner", false);
  FBtnIn->SetChecked(inner);
  FBtnOut->SetChecked(!inner);
}

void TAddPolygonSubAction::UpdatePrompt() {
  SetHint(TranslateStr(FStartAssigned ? "Задайте радиус и угол" : "Укажите центр многоугольника"));
}

void TAddPolygonSubAction::Build(const T2DPoint& p) {
  if (!FPolygon) return;
  FPolygon->Clear();
  if (!FStartAssigned) return;
  const T2DPoint c = FPolygonStart;
  double b;
  // A fixed field drives the shape, while a free one is filled from the cursor so that it shows
  // the current value.
  if (FAngle->GetFixed()) {
    b = AngleToWorking(FAngle->GetValue());
  } else {
    b = DirectionAngle2D(c, p);
    FAngle->SetValue(AngleToDisplayed(b));
  }
  double d;
  if (FDiameter->GetFixed()) {
    d = FDiameter->GetValue() / 2;
  } else {
    d = Distance2D(p, c);
    FDiameter->SetValue(2 * d);
  }
  PolygonLines(c, d, b, std::max<int32_t>(3, FVertexCount->GetValue()), FBtnIn->GetChecked(), *FPolygon);
}

void TAddPolygonSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TAddSubAction::MouseMove(shift, x, y);
  Build(CurPoint2D());
  Repaint();
}

void TAddPolygonSubAction::ValuesChanged(IDynControl*) {
  // Input is repaired before building: fewer than 3 vertices become 3, a diameter of -8 becomes 8,
  // and one near zero becomes 10.
  if (FVertexCount->GetValue() < 3) FVertexCount->SetValue(3);
  if (FDiameter->GetValue() < 0) FDiameter->SetValue(-FDiameter->GetValue());
  if (FDiameter->GetValue() < 0.001) FDiameter->SetValue(10);
  Build(CurPoint2D());
  Repaint();
  if (FStartAssigned && FDiameter->GetFixed() && FAngle->GetFixed()) DoClick();
}

void TAddPolygonSubAction::Click() {
  TAddSubAction::Click();
  const T2DPoint p = CurPoint2D();
  if (!FStartAssigned) {
    FPolygonStart = p;
    FStartAssigned = true;
    BeginOrtho(p);
    FVertexCount->SetAutoFocus(false);
    Build(p);
  } else {
    Build(p);
    TEditedContour* contour = EditContour();
    // A polygon shrunk to its centre is not added.
    if (!contour || FPolygon->Count() == 0 || FPolygon->First()->ObjLength() <= 0.001) return;
    contour->AddList(*FPolygon, true);
    ContourChanged();
    // Clearing the list and the fixed flags lets the next polygon follow the mouse again.
    FPolygon->Clear();
    FDiameter->SetFixed(false);
    FAngle->SetFixed(false);
    FStartAssigned = false;
    EndOrtho();
    FVertexCount->SetAutoFocus(true);
  }
  UpdatePrompt();
  Repaint();
}

void TAddPolygonSubAction::AfterDrawModel(TRenderer* render) {
  TAddSubAction::AfterDrawModel(render);
  if (!Editor() || !FPolygon) return;
  for (T2DElement* e : *FPolygon)
    DrawDynamic(render, *e);
  if (FStartAssigned) {
    DrawCross(render, FPolygonStart);
    DrawDynamic(render, T2DLine(FPolygonStart, CurPoint2D()));
  }
}

} // namespace orv
