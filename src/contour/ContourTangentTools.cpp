// Perpendiculars and tangents: the constructions and the three tools.
#include "contour/ContourTangentTools.h"

#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "contour/ContourAuxTools.h"
#include "contour/ContourShapeToolsSupport.h"
#include "contour/ContourTools.Internal.h"

namespace orv {

namespace {

using contour_internal::CircleOf;
using contour_internal::Dir;
using contour_internal::Unit;

constexpr double Pi = std::numbers::pi;
// Lengths below this count as zero: coincident centres, equal radii, a cursor lying on the foot of
// its perpendicular.
constexpr double NearZero = 1e-10;
constexpr uint16_t KeyEscape = 27;

bool Finite(const T2DPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// The vector turned by +90 degrees.
T2DPoint Left(const T2DPoint& v) {
  return {-v.y, v.x};
}

// The segment a -> b; nil when an end is not finite or it is not longer
// than minLength.
std::unique_ptr<T2DLine> Segment(const T2DPoint& a, const T2DPoint& b, double minLength) {
  if (!Finite(a) || !Finite(b) || Distance2D(a, b) < minLength) return nullptr;
  return std::make_unique<T2DLine>(a, b);
}

// The points q of the circle about c1 of radius r that see c1 and c2 at a
// right angle (the circle's meets with the circle on the diameter c1-c2),
// q1 on the left of c1 -> c2. Worked out directly rather than through the
// general intersection, whose contact tolerance would merge the two points
// of a small radius into one. False for coincident centres or r beyond the
// distance of the centres.
bool ThalesPoints(const T2DPoint& c1, const T2DPoint& c2, double r, T2DPoint& q1, T2DPoint& q2) {
  const double d = Distance2D(c1, c2);
  if (d < NearZero || !std::isfinite(d)) return false;
  const T2DPoint u = (c2 - c1) * (1 / d);
  // a is the distance along c1 -> c2 and h the offset to either side. With c1 = (0, 0), c2 = (5,
  // 0) and r = 3, a = 9 / 5 = 1.8 and h = sqrt(9 - 3.24) = 2.4, so the points are (1.8, 2.4) and
  // (1.8, -2.4).
  const double a = r * r / d;
  const double h2 = r * r - a * a;
  // Negative when r > d, since a = r * r / d is then larger than r. At r = d it is zero and both
  // points fall on c2.
  if (h2 < 0) return false;
  const double h = std::sqrt(h2);
  q1 = c1 + u * a + Left(u) * h;
  q2 = c1 + u * a - Left(u) * h;
  return true;
}

// The element is still in the working copy or the auxiliary list.
bool InEditor(const TContourEditorAction* e, const T2DElement* elem) {
  return e && (e->EditContour()->IndexOf(elem) >= 0 || e->AuxContour()->IndexOf(elem) >= 0);
}

bool IsCircleOrArc(const T2DElement* e) {
  return e && (e->IsArc() || e->IsCircle());
}

// The circle or arc of the working copy nearest the tool's pointer within
// its search distance; auxiliary elements are never offered.
T2DElement* CircleAtCursor(const TContourSubAction& tool) {
  TContourEditorAction* e = tool.Editor();
  if (!e || !e->EditObject() || !e->EditContour()) return nullptr;
  const T2DPoint p = e->CursorPoint2D(tool.MouseX(), tool.MouseY());
  // The search distance is scaled to model units, so it stays the same on screen at every zoom.
  // The strict comparison below keeps the earlier element when two are equally near.
  double best = tool.MillimetersInPixel() * tool.EdgeSearchDistance();
  T2DElement* found = nullptr;
  for (T2DElement* elem : *e->EditContour()) {
    if (!IsCircleOrArc(elem)) continue;
    const double d = elem->DistanceToPoint(p);
    if (d < best) {
      best = d;
      found = elem;
    }
  }
  return found;
}

// The distance to the segment itself, not to its endless line. A missing tangent gets the value
// given by the caller, chosen so large that an existing one wins.
double DistanceTo(const T2DLine* line, const T2DPoint& p, double missing) {
  return line ? DistanceToSegment2D(p, line->Pos1, line->Pos2) : missing;
}

} // namespace

// ---------------------------------------------------------------------------
// Constructions

bool PerpendicularFoot(const T2DElement& elem, const T2DPoint& p, T2DPoint& foot) {
  if (elem.IsLine()) {
    const T2DLine& line = elem.AsLine();
    // The foot is taken on the line through the segment, so it may lie beyond the segment's ends.
    foot = ProjectPointOnLine2D(p, line.Pos1, line.LineDir());
    return true;
  }
  T2DPoint c;
  double r = 0;
  if (!CircleOf(elem, c, r)) return false;
  const double d = Distance2D(p, c);
  if (d < NearZero) {
    // From the centre every direction is perpendicular, so a fixed point is chosen: the arc's
    // first end, or the circle's point at angle 0.
    foot = elem.IsArc() ? elem.AsArc().Pos1 : c + T2DPoint{r, 0};
  } else if (d == r) {
    // For a point exactly on the circle the general formula would give the point itself and a
    // segment of no length; the centre gives a radius instead.
    foot = c;
  } else {
    // Moves p along the line to the centre by d - r, which works on both sides of the circle. With
    // the centre at (0, 0) and r = 3, p = (5, 0) gives the factor 0.4 and p = (1, 0) the factor
    // -2; both end at (3, 0). For an arc the foot may lie outside its sweep.
    foot = p + (c - p) * ((d - r) / d);
  }
  return true;
}

// The touch points see c and p at a right angle, so they are where the circle meets the one drawn
// on c-p as diameter. For r = 3 and p at distance 5 each tangent is 4 long. A point inside the
// circle gives no tangents and the result 0.
int TangentsFromPoint(const T2DPoint& c, double r, const T2DPoint& p, std::unique_ptr<T2DLine>& t1,
                      std::unique_ptr<T2DLine>& t2) {
  t1.reset();
  t2.reset();
  T2DPoint i1, i2;
  const int n = CirclesIntersection2D(c, MidPoint2D(c, p), r, Distance2D(c, p) / 2, i1, i2);
  if (n == 2) {
    // Pos1 is the touch point and Pos2 is p; CalcTangents reads the tangent's direction from this
    // order.
    t1 = Segment(i1, p, 0.001);
    t2 = Segment(i2, p, 0.001);
  } else if (n == 1) {
    // A single meeting point means that p lies on the circle. The tangent there has no natural
    // length, so it is drawn r long, at a right angle to the radius, and both outputs get the same
    // segment.
    const T2DPoint d = Unit({i1.y - c.y, c.x - i1.x});
    t1 = Segment(i1, i1 + d * r, 0.001);
    t2 = Segment(i1, i1 + d * r, 0.001);
  }
  return (t1 ? 1 : 0) + (t2 ? 1 : 0);
}

// Fills out with the external tangents in slots 0 and 1 and the internal ones in slots 2 and 3; a
// slot without a tangent stays nil, so the result is a count and not an end index. A circle
// strictly inside the other gives 0.
int CommonTangents(const T2DPoint& c1, double r1, const T2DPoint& c2, double r2,
                   std::array<std::unique_ptr<T2DLine>, 4>& out) {
  for (auto& t : out)
    t.reset();
  T2DPoint C1 = c1, C2 = c2;
  double R1 = r1, R2 = r2;
  // The larger circle goes first, so R1 - R2 below is never negative.
  if (R1 < R2) {
    std::swap(C1, C2);
    std::swap(R1, R2);
  }
  const double d = Distance2D(C1, C2);
  if (d < NearZero || !std::isfinite(d)) return 0;
  // External tangents.
  if (std::fabs(R1 - R2) < NearZero) {
    // Equal radii: the tangents are the line of centres shifted by the
    // radius to either side.
    const double a = DirectionAngle2D(C1, C2);
    const T2DPoint n1 = Dir(a + Pi / 2), n2 = Dir(a + 3 * Pi / 2);
    out[0] = Segment(C1 + n1 * R1, C2 + n1 * R2, NearZero);
    out[1] = Segment(C1 + n2 * R1, C2 + n2 * R2, NearZero);
  } else {
    T2DPoint q[2];
    if (ThalesPoints(C1, C2, R1 - R2, q[0], q[1]))
      for (int i = 0; i < 2; ++i) {
        // The smaller circle is shrunk to its centre and the larger one to R1 - R2, which leaves
        // tangents from a point. q - C1 is then the normal to the tangent: stretched to R1 it
        // reaches the touch point t, and C2 - q leads from t to the touch point on the other
        // circle.
        const T2DPoint t = C1 + (q[i] - C1) * (R1 / (R1 - R2));
        out[static_cast<size_t>(i)] = Segment(t, t + (C2 - q[i]), NearZero);
      }
  }
  // Internal tangents, only for circles apart.
  if (d > R1 + R2) {
    T2DPoint q[2];
    if (ThalesPoints(C1, C2, R1 + R2, q[0], q[1]))
      for (int i = 0; i < 2; ++i) {
        // The same construction with the larger circle grown to R1 + R2. With R1 = 3, R2 = 1 and
        // centres at (0, 0) and (5, 0), the first q is (3.2, 2.4), t is (2.4, 1.8) and the segment
        // ends at (4.2, -0.6), on the opposite side of the line of centres.
        const T2DPoint t = C1 + (q[i] - C1) * (R1 / (R1 + R2));
        out[static_cast<size_t>(2 + i)] = Segment(t, t + (C2 - q[i]), NearZero);
      }
  }
  int n = 0;
  for (const auto& t : out)
    n += t ? 1 : 0;
  return n;
}

// ---------------------------------------------------------------------------
// The editor's operations

TBaseAction* TContourEditorAction::AddPerpendicular() {
  return RunSubAction(TAddPerpendicularSubAction::Class());
}

TBaseAction* TContourEditorAction::AddTangent1Circle() {
  return RunSubAction(TAddTangent1CircleSubAction::Class());
}

TBaseAction* TContourEditorAction::AddTangentTwoCircle() {
  return RunSubAction(TAddTangentTwoCircleSubAction::Class());
}

// ---------------------------------------------------------------------------
// TAddPerpendicularSubAction

void TAddPerpendicularSubAction::InitAction() {
  TAddSubAction::InitAction();
  const int32_t ok = Editor() ? Editor()->BtnImages().Ok : -1;
  FApply = AddTopMenuItem(
      *this, "Закончить", ok, [this](IDynControl*) { Apply(); }, FOwnApply);
  // Hidden until a first perpendicular has been added; until then there is nothing to finish.
  FApply->SetVisible(false);
  FLength = AddPanelFloat("Длина", 0, [this](IDynControl*) { LengthTyped(); });
  UpdateHint();
}

void TAddPerpendicularSubAction::DoneAction() {
  FPerpendicular.reset();
  FElem = nullptr;
  FCurElem = nullptr;
  RemoveTopMenuItem(*this, FApply, FOwnApply);
  TAddSubAction::DoneAction();
}

// FElem and FCurElem point at elements the tool does not own, and these may leave the contour
// between two events. Moves, clicks and drawing therefore call this before they use the pointers.
void TAddPerpendicularSubAction::DropGoneElements() {
  TContourEditorAction* e = Editor();
  if (FCurElem && !InEditor(e, FCurElem)) FCurElem = nullptr;
  if (FElem && !InEditor(e, FElem)) {
    FElem = nullptr;
    FPerpendicular.reset();
    if (FApply) FApply->SetVisible(false);
    UpdateHint();
  }
}

// Rebuilds the preview from p to its foot on FElem. While the length is not typed, the field shows
// the measured distance; a typed one keeps the direction and the foot and moves only the start.
void TAddPerpendicularSubAction::CalcPerpendicular(const T2DPoint& p) {
  FPerpendicular.reset();
  T2DPoint foot;
  if (!FElem || !PerpendicularFoot(*FElem, p, foot)) return;
  const double distance = Distance2D(foot, p);
  T2DPoint start = p;
  if (FLength->GetFixed()) {
    // A typed length needs a direction: none for a cursor on the element.
    if (distance < NearZero) return;
    // With the foot at (0, 0), p = (0, 4) and a typed length of 10, the factor is 2.5 and the
    // start becomes (0, 10).
    start = foot - (foot - p) * (FLength->GetValue() / distance);
  } else {
    FLength->SetValue(distance);
  }
  if (Finite(start) && Finite(foot)) FPerpendicular = std::make_unique<T2DLine>(start, foot);
}

void TAddPerpendicularSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TAddSubAction::MouseMove(shift, x, y);
  DropGoneElements();
  if (!FElem) {
    FCurElem = FindElementAtCursor();
  } else {
    CalcPerpendicular(CurPoint2D());
  }
  Repaint();
}

// The first click picks the element, and each later one adds a perpendicular to it. FElem is kept
// after adding, so several can be drawn until Apply lets the element go.
void TAddPerpendicularSubAction::Click() {
  TAddSubAction::Click();
  DropGoneElements();
  if (!FElem) {
    FElem = FindElementAtCursor();
    FCurElem = nullptr;
    if (FElem) CalcPerpendicular(CurPoint2D());
  } else {
    CalcPerpendicular(CurPoint2D());
    TEditedContour* contour = EditContour();
    // A segment of no length is never added.
    if (contour && FPerpendicular && FPerpendicular->ObjLength() >= 0.001) {
      // A copy is added, so the preview stays with the tool and can be rebuilt on the next move.
      contour->Add(std::make_unique<T2DLine>(FPerpendicular->Pos1, FPerpendicular->Pos2));
      ContourChanged();
      FApply->SetVisible(true);
    }
  }
  UpdateHint();
  Repaint();
}

void TAddPerpendicularSubAction::LengthTyped() {
  DoMove();
  // A typed length stands in for the click, but only once an element is picked; before that the
  // click would pick one.
  if (FElem && FLength->GetFixed()) DoClick();
}

void TAddPerpendicularSubAction::Apply() {
  FApply->SetVisible(false);
  FElem = nullptr;
  FPerpendicular.reset();
  UpdateHint();
  DoMove();
  Repaint();
}

void TAddPerpendicularSubAction::AfterDrawModel(TRenderer* render) {
  TAddSubAction::AfterDrawModel(render);
  DropGoneElements();
  if (!FElem && FCurElem) DrawDynHighlighted(render, *FCurElem);
  if (FElem) DrawSelected(render, *FElem);
  if (FPerpendicular) DrawDynamic(render, *FPerpendicular);
}

void TAddPerpendicularSubAction::UpdateHint() {
  if (!FLength) return;
  SetHint(TranslateStr(FElem ? "Введите длину перпендикуляра" : "Укажите линию или дугу"));
  SetCursor(FElem ? acPointer : acPicker);
}

// ---------------------------------------------------------------------------
// TAddTangent1CircleSubAction

void TAddTangent1CircleSubAction::InitAction() {
  TAddSubAction::InitAction();
  TContourEditorImages none;
  const TContourEditorImages& images = Editor() ? Editor()->BtnImages() : none;
  const TDynChangeEvent press = [this](IDynControl* sender) { ModePressed(sender); };
  FTangentPoint = AddPanelButton("Касательные из точки", 0, images.TangentPoint, press);
  FTangentAngle = AddPanelButton("Касательные под заданным углом", 1, images.TangentAngle, press);
  GroupPanelButtons({FTangentPoint, FTangentAngle});
  // A typed angle acts as the click that places the lines. When the value is no longer fixed, only
  // the preview is worked out again.
  FAngle = AddPanelFloat("Угол", 0, [this](IDynControl*) {
    if (!FAngle->GetFixed())
      DoMove();
    else if (FElem)
      DoClick();
  });
  FAngle->SetValue(10);
  FAngle->SetVisible(false);
  UpdateHint();
}

void TAddTangent1CircleSubAction::DoneAction() {
  DropPreviews();
  FElem = nullptr;
  FCurElem = nullptr;
  TAddSubAction::DoneAction();
}

void TAddTangent1CircleSubAction::SaveSettings(TXmlNode node) {
  node.WriteBool("TangentAngle", AngleMode(), false);
}

void TAddTangent1CircleSubAction::LoadSettings(TXmlNode node) {
  // The point mode is the stored default, so there is nothing to change for it. The buttons are
  // used below without a check, so InitAction must have run first.
  if (!node.ReadBool("TangentAngle", false)) return;
  FTangentPoint->SetChecked(false);
  FTangentAngle->SetChecked(true);
  Reset();
}

bool TAddTangent1CircleSubAction::AngleMode() const {
  return FTangentAngle && FTangentAngle->GetChecked();
}

void TAddTangent1CircleSubAction::ModePressed(IDynControl* sender) {
  FTangentPoint->SetChecked(sender == FTangentPoint);
  FTangentAngle->SetChecked(sender == FTangentAngle);
  Reset();
}

void TAddTangent1CircleSubAction::DropPreviews() {
  FTangent1.reset();
  FTangent2.reset();
  FAuxTangent1.reset();
  FAuxTangent2.reset();
}

void TAddTangent1CircleSubAction::Reset() {
  FAngle->SetVisible(FElem != nullptr);
  EsTangent = false;
  // With an element picked, FCurElem may point at one of the previews that DropPreviews is about
  // to destroy. Without one it marks an element of the contour and can stay.
  if (FElem) FCurElem = nullptr;
  DropPreviews();
  UpdateHint();
  DoMove();
  Repaint();
}

void TAddTangent1CircleSubAction::Restart() {
  FElem = nullptr;
  FCurElem = nullptr;
  EsTangent = false;
  DropPreviews();
  FAngle->SetVisible(false);
  UpdateHint();
}

void TAddTangent1CircleSubAction::DropGoneElements() {
  TContourEditorAction* e = Editor();
  // Checked only while no element is picked. After that FCurElem may point at a preview tangent,
  // which is never in the contour, and the test would wrongly clear it.
  if (!FElem && FCurElem && !InEditor(e, FCurElem)) FCurElem = nullptr;
  if (FElem && !InEditor(e, FElem)) Restart();
}

// Leaves either the two tangents from p or, in the angle mode, two auxiliary lines parallel to the
// chosen direction. In that mode the tangents from p serve only to supply a direction, and with
// none there is no preview.
void TAddTangent1CircleSubAction::CalcTangents(const T2DPoint& p) {
  DropPreviews();
  T2DPoint c;
  double r = 0;
  if (!FElem || !CircleOf(*FElem, c, r)) return;
  TangentsFromPoint(c, r, p, FTangent1, FTangent2);
  if (!AngleMode()) return;
  const T2DLine* first = FTangent1 ? FTangent1.get() : FTangent2.get();
  if (!first) return;
  double direction;
  if (FAngle->GetFixed()) {
    direction = AngleToWorking(FAngle->GetValue());
  } else {
    FAngle->SetValue(AngleToDisplayed(DirectionAngle2D(first->Pos1, first->Pos2)));
    // The angle is read back from the field, so the lines follow the value held there.
    direction = AngleToWorking(FAngle->GetValue());
  }
  // The touch points lie a quarter turn to either side of the direction. For direction 0, centre
  // (0, 0) and r = 3 the lines are y = 3 and y = -3.
  FAuxTangent1 = AuxLineAlong(c + Dir(direction + Pi / 2) * r, Dir(direction));
  FAuxTangent2 = AuxLineAlong(c + Dir(direction - Pi / 2) * r, Dir(direction));
  FTangent1.reset();
  FTangent2.reset();
}

// Returns the owning pointer by reference, so that Click can move the tangent out of it. On a tie,
// or when both are gone, this is FTangent2, which may be nil.
std::unique_ptr<T2DLine>& TAddTangent1CircleSubAction::NearerTangent(const T2DPoint& p) {
  const double d1 = DistanceTo(FTangent1.get(), p, 1e21);
  const double d2 = DistanceTo(FTangent2.get(), p, 1e21);
  return d1 < d2 ? FTangent1 : FTangent2;
}

void TAddTangent1CircleSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TAddSubAction::MouseMove(shift, x, y);
  DropGoneElements();
  if (!FElem) {
    FCurElem = CircleAtCursor(*this);
  } else if (EsTangent) {
    FCurElem = NearerTangent(CurPoint2D()).get();
  } else {
    CalcTangents(CurPoint2D());
  }
  Repaint();
}

// The first click picks the circle. In the angle mode the second adds both auxiliary lines and
// starts over. In the point mode it fixes the point, and each further click adds the nearer
// tangent until both are used up.
void TAddTangent1CircleSubAction::Click() {
  TAddSubAction::Click();
  DropGoneElements();
  const T2DPoint p = CurPoint2D();
  if (!FElem) {
    if (T2DElement* e = CircleAtCursor(*this)) {
      FElem = e;
      FCurElem = nullptr;
      FAngle->SetVisible(AngleMode());
      CalcTangents(p);
    }
  } else if (AngleMode()) {
    FAngle->SetVisible(false);
    CalcTangents(p);
    if (FAuxTangent1 && FAuxTangent2) {
      if (T2DElemList* aux = AuxContour()) {
        aux->Add(std::move(FAuxTangent1));
        aux->Add(std::move(FAuxTangent2));
        ContourChanged();
      }
    }
    Restart();
  } else if (!EsTangent) {
    CalcTangents(p);
    // From here on moves no longer recalculate the tangents but only choose between them. If the
    // point gave none, the next click restarts the tool.
    EsTangent = true;
    FCurElem = NearerTangent(p).get();
  } else {
    std::unique_ptr<T2DLine>& tangent = NearerTangent(p);
    TEditedContour* contour = EditContour();
    if (tangent && contour) {
      // The move empties the member, so the tangent is no longer drawn as a preview and
      // NearerTangent below finds the remaining one.
      contour->Add(std::move(tangent));
      ContourChanged();
    }
    FCurElem = NearerTangent(p).get();
    if (!FTangent1 && !FTangent2) Restart();
  }
  UpdateHint();
  Repaint();
}

void TAddTangent1CircleSubAction::AfterDrawModel(TRenderer* render) {
  TAddSubAction::AfterDrawModel(render);
  DropGoneElements();
  if (FElem) DrawSelected(render, *FElem);
  for (const T2DLine* t : {FTangent1.get(), FTangent2.get()})
    if (t) DrawDynamic(render, *t);
  for (const TAuxLine* t : {FAuxTangent1.get(), FAuxTangent2.get()})
    if (t) DrawDynamic(render, *t);
  if (!FElem && FCurElem) DrawDynHighlighted(render, *FCurElem);
  // Here FCurElem is one of the tool's own tangents, so it gets the selector mark instead of the
  // highlight used for contour elements.
  if (FElem && EsTangent && FCurElem) DrawSelector(render, *FCurElem, false);
}

void TAddTangent1CircleSubAction::UpdateHint() {
  if (!FAngle) return;
  const char* hint = "Укажите окружность или дугу";
  if (FElem) hint = EsTangent ? "Выберите необходимые касательные" : "Введите точку, из которой провести касательные";
  SetHint(TranslateStr(hint));
  SetCursor(FElem ? acPointer : acPicker);
}

// ---------------------------------------------------------------------------
// TAddTangentTwoCircleSubAction

void TAddTangentTwoCircleSubAction::InitAction() {
  TAddSubAction::InitAction();
  UpdateHint();
}

void TAddTangentTwoCircleSubAction::DoneAction() {
  for (auto& t : FTangents)
    t.reset();
  FElem1 = nullptr;
  FElem2 = nullptr;
  FCurElem = nullptr;
  TAddSubAction::DoneAction();
}

void TAddTangentTwoCircleSubAction::Restart() {
  for (auto& t : FTangents)
    t.reset();
  FElem1 = nullptr;
  FElem2 = nullptr;
  FCurElem = nullptr;
  UpdateHint();
}

void TAddTangentTwoCircleSubAction::DropGoneElements() {
  TContourEditorAction* e = Editor();
  // Once the second circle is set, FCurElem points into FTangents and must not be looked up in the
  // contour.
  if (!FElem2 && FCurElem && !InEditor(e, FCurElem)) FCurElem = nullptr;
  if ((FElem1 && !InEditor(e, FElem1)) || (FElem2 && !InEditor(e, FElem2))) Restart();
}

void TAddTangentTwoCircleSubAction::CalcTangents() {
  T2DPoint c1, c2;
  double r1 = 0, r2 = 0;
  for (auto& t : FTangents)
    t.reset();
  if (FElem1 && FElem2 && CircleOf(*FElem1, c1, r1) && CircleOf(*FElem2, c2, r2))
    CommonTangents(c1, r1, c2, r2, FTangents);
}

// The index of the tangent nearest p, or -1 when none is left. Empty slots get the same 1e25 that
// best starts from, so the strict comparison never picks them.
int TAddTangentTwoCircleSubAction::NearestTangent(const T2DPoint& p) const {
  int nearest = -1;
  double best = 1e25;
  for (size_t i = 0; i < FTangents.size(); ++i) {
    const double d = DistanceTo(FTangents[i].get(), p, 1e25);
    if (d < best) {
      best = d;
      nearest = static_cast<int>(i);
    }
  }
  return nearest;
}

void TAddTangentTwoCircleSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TAddSubAction::MouseMove(shift, x, y);
  DropGoneElements();
  if (!FElem2) {
    T2DElement* e = CircleAtCursor(*this);
    // The last one found stays marked when the cursor leaves it.
    if (e && e != FElem1) FCurElem = e;
    if (FCurElem == FElem1) FCurElem = nullptr;
  } else {
    const int i = NearestTangent(CurPoint2D());
    FCurElem = i >= 0 ? FTangents[static_cast<size_t>(i)].get() : nullptr;
  }
  UpdateHint();
  Repaint();
}

// The first two clicks pick two different circles, and the second of them builds the tangents.
// Each later click adds the nearest tangent, until none is left and the tool starts over.
void TAddTangentTwoCircleSubAction::Click() {
  TAddSubAction::Click();
  DropGoneElements();
  if (!FElem2) {
    T2DElement* e = CircleAtCursor(*this);
    if (e && e != FElem1) FCurElem = e;
    // FCurElem may still be the circle marked by an earlier move, so a click beside it picks it
    // too. The first circle is refused as the second.
    if (FCurElem && FCurElem != FElem1) {
      if (!FElem1) {
        FElem1 = FCurElem;
      } else {
        FElem2 = FCurElem;
        CalcTangents();
      }
    }
    FCurElem = nullptr;
  } else {
    const T2DPoint p = CurPoint2D();
    const int i = NearestTangent(p);
    TEditedContour* contour = EditContour();
    if (i >= 0 && contour) {
      contour->Add(std::move(FTangents[static_cast<size_t>(i)]));
      ContourChanged();
    }
    // The added tangent's slot is now empty, so the search is repeated at the same point to mark
    // the next nearest. This also ends the tool's hold on the element it gave to the contour.
    const int next = NearestTangent(p);
    FCurElem = next >= 0 ? FTangents[static_cast<size_t>(next)].get() : nullptr;
    if (next < 0) {
      Restart();
      // Runs the move processing again, so a circle under the cursor is marked without waiting for
      // the mouse to move.
      DoMove();
    }
  }
  UpdateHint();
  Repaint();
}

void TAddTangentTwoCircleSubAction::KeyDown(uint16_t& key, TShiftState shift) {
  // With a first circle picked, Escape only drops the picks, and the key is set to 0 to show that
  // it was used. Otherwise it goes on to the base tool.
  if (key == KeyEscape && FElem1) {
    key = 0;
    Restart();
    Repaint();
    return;
  }
  TAddSubAction::KeyDown(key, shift);
}

void TAddTangentTwoCircleSubAction::AfterDrawModel(TRenderer* render) {
  TAddSubAction::AfterDrawModel(render);
  DropGoneElements();
  if (FElem1) DrawSelected(render, *FElem1);
  if (FElem2) DrawSelected(render, *FElem2);
  for (const auto& t : FTangents)
    if (t) DrawDynamic(render, *t);
  if (FCurElem) {
    if (FElem2)
      DrawSelector(render, *FCurElem, false);
    else
      DrawDynHighlighted(render, *FCurElem);
  }
}

void TAddTangentTwoCircleSubAction::UpdateHint() {
  const char* hint = "Укажите первую окружность или дугу для построения касательных";
  if (FElem2)
    hint = "Выберите необходимые касательные";
  else if (FElem1)
    hint = "Укажите вторую дугу для построения касательных";
  SetHint(TranslateStr(hint));
  SetCursor(acPicker);
}

} // namespace orv
