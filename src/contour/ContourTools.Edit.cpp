// The element editor (one element changed through handles and typed
// values) and the window stretch of the contour editor.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "contour/ContourTools.Internal.h"
#include "contour/ContourTools.h"
#include "view3d/ActionOptions.h"

namespace orv {

namespace {

constexpr uint16_t KeyDelete = 46;
constexpr double TwoPi = 2 * std::numbers::pi;

using contour_internal::Dir;
using contour_internal::MaxTypedSize;
using contour_internal::Unit;

// A null item is skipped without an error.
void Show(IDynControl* item, bool visible) {
  if (item) item->SetVisible(visible);
}

} // namespace

// ---------------------------------------------------------------------------
// TElemEditorSubAction

void TElemEditorSubAction::InitAction() {
  TContourSubAction::InitAction();
  const TContourEditorImages* images = Editor() ? &Editor()->BtnImages() : nullptr;
  // Gives the image index for a button, or -1 for every button when there is no editor to take the
  // images from.
  auto image = [&](int32_t TContourEditorImages::*field) { return images ? images->*field : -1; };
  auto onButton = [this](IDynControl* sender) { ButtonChanged(sender); };
  FBtnChangeLength = AddPanelButton("Изменениe длины", 0, image(&TContourEditorImages::LDlina), onButton);
  FBtnSymChangeLength =
      AddPanelButton("Симметричное изменение длины", 1, image(&TContourEditorImages::LDlina2), onButton);
  FBtnChangeAngle = AddPanelButton("Изменение угла наклона", 2, image(&TContourEditorImages::LUgol), onButton);
  FBtnChangeLengthAndAngle =
      AddPanelButton("Изменение длины и угла", 3, image(&TContourEditorImages::LSmezh), onButton);
  // ButtonChanged reads a line mode from a button's tag and LineModeChecked finds the button by
  // the mode's number, so the order of these four has to stay the same in all three places.
  GroupPanelButtons({FBtnChangeLength, FBtnSymChangeLength, FBtnChangeAngle, FBtnChangeLengthAndAngle});
  FBtnChangleRadius = AddPanelButton("Изменение радиуса", 4, image(&TContourEditorImages::Dug1), onButton);
  FBtnChangleAngleArc = AddPanelButton("Изменение угла", 5, image(&TContourEditorImages::Dug2), onButton);
  FBtnSymChangleAngleArc =
      AddPanelButton("Симметричное изменение угла", 6, image(&TContourEditorImages::Dug3), onButton);
  // The arc buttons stay outside the group because each can be off: with both angle buttons off,
  // DragArcEnd uses its free mode. ButtonChanged keeps the two angle buttons from being checked
  // together; the radius button is independent of them.
  for (IDynButton* b : {FBtnChangleRadius, FBtnChangleAngleArc, FBtnSymChangleAngleArc})
    b->SetAutoCheck(true);
  FSep1 = AddPanelSeparator();
  auto onValue = [this](IDynControl* sender) { ValueTyped(sender); };
  FLength = AddPanelFloat("Длина", 1, onValue);
  FAngle = AddPanelFloat("Угол", 2, onValue);
  FDiameter = AddPanelFloat("Диаметр", 3, onValue);
  FRadius = AddPanelFloat("Радиус", 4, onValue);
  // Everything starts hidden; UpdateFields shows what suits the element and the handle once
  // EditElem has set one.
  for (IDynControl* item : std::initializer_list<IDynControl*>{
           FBtnChangeLength, FBtnSymChangeLength, FBtnChangeAngle, FBtnChangeLengthAndAngle, FBtnChangleRadius,
           FBtnChangleAngleArc, FBtnSymChangleAngleArc, FSep1, FLength, FAngle, FDiameter, FRadius})
    item->SetVisible(false);
}

// FElem is the tool's own working copy and is freed here. FOrigElem only points at an element
// owned elsewhere, so it is dropped, not deleted.
void TElemEditorSubAction::DoneAction() {
  FElem.reset();
  FOrigElem = nullptr;
  TContourSubAction::DoneAction();
}

void TElemEditorSubAction::SaveSettings(TXmlNode node) {
  node.WriteInteger("BtnEditElem2D_1", FNumButton1, 0);
  node.WriteInteger("BtnEditElem2D_2", FNumButton2, 1);
  node.WriteBool("BtnEditElem2D_3", RadiusMode(), false);
  node.WriteBool("FBtnChangleAngleArc", ArcAngleMode(), false);
  node.WriteBool("FBtnSymChangleAngleArc", SymArcAngleMode(), false);
}

void TElemEditorSubAction::LoadSettings(TXmlNode node) {
  int32_t mode = node.ReadInteger("BtnEditElem2D_1", 0);
  // A stored number outside the known modes, say 7, falls back to elmLength; LineModeChecked would
  // otherwise leave all four buttons unchecked.
  if (mode < elmLength || mode > elmLengthAndAngle) mode = elmLength;
  FNumButton2 = node.ReadInteger("BtnEditElem2D_2", 0);
  LineModeChecked(mode);
  FBtnChangleRadius->SetChecked(node.ReadBool("BtnEditElem2D_3", false));
  const bool arcAngle = node.ReadBool("FBtnChangleAngleArc", false);
  FBtnChangleAngleArc->SetChecked(arcAngle);
  // The two arc-angle modes exclude each other.
  FBtnSymChangleAngleArc->SetChecked(!arcAngle && node.ReadBool("FBtnSymChangleAngleArc", false));
  // Has no effect while no element is being edited, since UpdateFields returns at once without
  // FElem.
  UpdateFields();
}

// Checks the one button whose place in the array equals the mode and unchecks the rest.
// FNumButton1 keeps the number for SaveSettings.
void TElemEditorSubAction::LineModeChecked(int32_t mode) {
  FNumButton1 = mode;
  IDynButton* buttons[] = {FBtnChangeLength, FBtnSymChangeLength, FBtnChangeAngle, FBtnChangeLengthAndAngle};
  for (int32_t i = 0; i < 4; ++i)
    buttons[i]->SetChecked(i == mode);
}

// The checked button decides, not FNumButton1. With no button created or none checked the answer
// is elmLength, so callers get a usable mode in every case.
TElemEditLineMode TElemEditorSubAction::LineMode() const {
  if (FBtnSymChangeLength && FBtnSymChangeLength->GetChecked()) return elmSymLength;
  if (FBtnChangeAngle && FBtnChangeAngle->GetChecked()) return elmAngle;
  if (FBtnChangeLengthAndAngle && FBtnChangeLengthAndAngle->GetChecked()) return elmLengthAndAngle;
  return elmLength;
}

bool TElemEditorSubAction::RadiusMode() const {
  return FBtnChangleRadius && FBtnChangleRadius->GetChecked();
}

bool TElemEditorSubAction::ArcAngleMode() const {
  return FBtnChangleAngleArc && FBtnChangleAngleArc->GetChecked();
}

bool TElemEditorSubAction::SymArcAngleMode() const {
  return FBtnSymChangleAngleArc && FBtnSymChangleAngleArc->GetChecked();
}

// Starts editing on a copy: dragging and typing change FElem, and the element itself is written
// only by ApplyChange. That lets ButtonChanged return to the untouched shape and DragLine measure
// from it. A null element is ignored and leaves the state as it was.
void TElemEditorSubAction::EditElem(T2DElement* elem) {
  if (!elem) return;
  IDynParameters* params = Params();
  if (params) params->BeginUpdate();
  FOrigElem = elem;
  FElem = elem->CreateNew();
  FElem->Assign(*elem);
  FEditPoint = epNone;
  FSelectPoint = false;
  FNeedFinish = false;
  if (elem->IsArc()) {
    FRadius->SetValue(elem->AsArc().ArcRadius());
  } else if (elem->IsCircle()) {
    FDiameter->SetVisible(false);
    FDiameter = AddPanelFloat("Диаметр", 3, [this](IDynControl* sender) { ValueTyped(sender); });
    FDiameter->SetValue(elem->AsCircle().CirRadius * 2);
  }
  if (TContourEditorAction* e = Editor()) {
    e->ClearSelection();
    e->AddToSelection(elem, false);
  }
  // The grid is ignored while a handle is being looked for, so that the cursor can reach handles
  // lying off it; PickHandle turns the grid back on for the drag.
  SetIgnoreGrid(true);
  UpdateFields();
  if (params) params->EndUpdate();
  Repaint();
}

// Matches the panel to the element's kind, the held handle and the checked mode, and refills the
// values from the working copy. It has to run again whenever one of these changes, as PickHandle
// and ButtonChanged do.
void TElemEditorSubAction::UpdateFields() {
  if (!FElem) return;
  // An auxiliary line does not count as a line here, so it reaches the last branch with all
  // controls hidden. HandleAt likewise gives it no handles.
  const bool line = FElem->IsLine() && !dynamic_cast<const TAuxLine*>(FOrigElem);
  const bool arc = FElem->IsArc();
  const bool circle = FElem->IsCircle();
  for (IDynControl* b : std::initializer_list<IDynControl*>{FBtnChangeLength, FBtnSymChangeLength, FBtnChangeAngle,
                                                            FBtnChangeLengthAndAngle})
    Show(b, line);
  Show(FSep1, line || arc);
  if (line) {
    const T2DLine& l = FElem->AsLine();
    const TElemEditLineMode mode = LineMode();
    Show(FBtnChangleRadius, false);
    Show(FBtnChangleAngleArc, false);
    Show(FBtnSymChangleAngleArc, false);
    Show(FRadius, false);
    Show(FDiameter, false);
    Show(FLength, mode != elmAngle);
    Show(FAngle, mode == elmAngle || mode == elmLengthAndAngle);
    FLength->SetValue(l.ObjLength());
    // The direction is taken from the fixed end to the moved one. For a line from (0, 0) to (10,
    // 0) that is 0 degrees with the end held, but 180 degrees with the start held, before the
    // conversion for display.
    const double a = FEditPoint == epLine1 ? DirectionAngle2D(l.Pos2, l.Pos1) : DirectionAngle2D(l.Pos1, l.Pos2);
    FAngle->SetValue(AngleToDisplayed(a));
  } else if (arc) {
    const T2DArc& a = FElem->AsArc();
    FAngle->SetValue(a.ArcAngle() * 180 / std::numbers::pi);
    FRadius->SetValue(a.ArcRadius());
    Show(FLength, false);
    Show(FDiameter, false);
    // epArcCenter is the middle point of the arc itself; the centre of its circle is
    // epCircleCenter, which falls to the last branch.
    if (FEditPoint == epArcCenter) {
      Show(FAngle, false);
      Show(FBtnChangleAngleArc, false);
      Show(FBtnSymChangleAngleArc, false);
      Show(FRadius, true);
      Show(FBtnChangleRadius, true);
    } else if (FEditPoint == epArc1 || FEditPoint == epArc2) {
      Show(FBtnChangleAngleArc, true);
      Show(FBtnSymChangleAngleArc, true);
      Show(FBtnChangleRadius, false);
      Show(FRadius, false);
      Show(FAngle, ArcAngleMode() || SymArcAngleMode());
    } else {
      // No handle yet: the arc's buttons; the values wait for a handle.
      Show(FBtnChangleRadius, true);
      Show(FBtnChangleAngleArc, true);
      Show(FBtnSymChangleAngleArc, true);
      Show(FRadius, false);
      Show(FAngle, false);
    }
  } else {
    // Circles, auxiliary lines and any other kind come here; only a circle gets a field, its
    // diameter.
    for (IDynControl* item : std::initializer_list<IDynControl*>{FBtnChangleRadius, FBtnChangleAngleArc,
                                                                 FBtnSymChangleAngleArc, FLength, FAngle, FRadius})
      Show(item, false);
    Show(FDiameter, circle);
    if (circle) FDiameter->SetValue(FElem->AsCircle().CirRadius * 2);
  }
}

// Finds the handle under q, or epNone. The first match wins, so on a very short line the start
// hides the end.
TEditedPoint TElemEditorSubAction::HandleAt(const T2DPoint& q) const {
  if (!FElem || dynamic_cast<const TAuxLine*>(FOrigElem)) return epNone;
  // The capture distance is in pixels and is turned into millimetres, so a handle is equally easy
  // to hit at any zoom: 10 pixels at 0.5 mm per pixel reach 5 mm.
  const double d = Options()->CaptureDistance() * MillimetersInPixel();
  if (FElem->IsLine()) {
    const T2DLine& l = FElem->AsLine();
    if (Distance2D(q, l.Pos1) < d) return epLine1;
    if (Distance2D(q, l.Pos2) < d) return epLine2;
  } else if (FElem->IsArc()) {
    const T2DArc& a = FElem->AsArc();
    if (Distance2D(q, a.Pos1) < d) return epArc1;
    if (Distance2D(q, a.Pos2) < d) return epArc2;
    // Where the centre and the middle of a small arc are both within reach, the centre is taken.
    if (Distance2D(q, a.Center) >= d) {
      if (Distance2D(q, a.ArcCenter()) < d) return epArcCenter;
    } else {
      return epCircleCenter;
    }
  } else if (FElem->IsCircle()) {
    const T2DCircle& c = FElem->AsCircle();
    if (Distance2D(q, c.Center) < d) return epCircleCenter;
    // The whole rim is a handle. With radius 20 and a reach of 5, a cursor 17 from the centre is 3
    // off the rim and takes it. The centre is tested first, so it wins on a tiny circle.
    if (std::fabs(Distance2D(q, c.Center) - c.CirRadius) < d) return epCircleRadius;
  }
  return epNone;
}

// Takes the handle under the cursor and prepares the drag: reference points for the ortho mode,
// the panel, the grid and the starting position. Without a handle only the panel and FOldPos are
// refreshed, and MouseMove goes on ignoring the cursor.
void TElemEditorSubAction::PickHandle() {
  if (!FElem) return;
  const T2DPoint q = CurPoint2D();
  FEditPoint = HandleAt(q);
  if (FEditPoint == epLine1 || FEditPoint == epLine2) FLength->SetValue(FElem->ObjLength());
  // Kept from the moment of picking, because the symmetric angle mode turns both ends about this
  // fixed middle while the working arc changes.
  if (FElem->IsArc()) FArcCenter = FElem->AsArc().ArcCenter();
  if (FEditPoint != epNone && (FElem->IsLine() || FElem->IsArc()) && EditContour()) {
    // The far ends of the lines meeting the element's ends.
    T2DPoint ends[2];
    if (FElem->IsLine()) {
      ends[0] = FElem->AsLine().Pos1;
      ends[1] = FElem->AsLine().Pos2;
    } else {
      ends[0] = FElem->AsArc().Pos1;
      ends[1] = FElem->AsArc().Pos2;
    }
    for (const T2DElement* e : *EditContour()) {
      if (!e->IsLine()) continue;
      const T2DLine& l = e->AsLine();
      for (const T2DPoint& end : ends) {
        // Ends closer than 0.001 count as joined. When the edited line itself belongs to this
        // contour it matches too, so its own two ends are added as well.
        if (Distance2D(l.Pos1, end) < 0.001) AddOrthoPoint(l.Pos2);
        if (Distance2D(l.Pos2, end) < 0.001) AddOrthoPoint(l.Pos1);
      }
    }
  }
  UpdateFields();
  FOldPos = q;
  if (FEditPoint == epNone) return;
  SetIgnoreGrid(false);
  FSelectPoint = true;
  // Ortho directions start where the drag is measured from: the grabbed point for a move, the
  // opposite, fixed end for an end of a line.
  if (FEditPoint == epCircleCenter)
    BeginOrtho(FOldPos);
  else if (FEditPoint == epLine1)
    BeginOrtho(FElem->AsLine().Pos2);
  else if (FEditPoint == epLine2)
    BeginOrtho(FElem->AsLine().Pos1);
}

// Builds the line anew from the original on every mouse move, so rounding does not pile up and a
// drag can return to the starting shape. m is the dragged end, o the fixed one; the result is
// written back with the order of Pos1 and Pos2 kept.
void TElemEditorSubAction::DragLine(const T2DPoint& q) {
  const T2DLine& orig = FOrigElem->AsLine();
  const bool first = FEditPoint == epLine1;
  const T2DPoint m = first ? orig.Pos1 : orig.Pos2;
  const T2DPoint o = first ? orig.Pos2 : orig.Pos1;
  T2DLine& l = FElem->AsLine();
  const T2DPoint u = Unit(m - o); // from the fixed end to the moved one
  T2DPoint nm = m;
  switch (LineMode()) {
  case elmLength: {
    // The product is the distance from q back to m along the line, so the end follows the cursor's
    // projection. With o (0, 0), m (10, 0) and q (7, 3), s is 3 and the end goes to (7, 0).
    const double s = (m - q) * u;
    nm = m - u * s;
    FLength->SetValue(Distance2D(nm, o));
    break;
  }
  case elmSymLength: {
    const T2DPoint c = MidPoint2D(m, o);
    // For (0, 0) to (10, 0) with the end dragged to (12, 1), c is (5, 0) and s is -7: the length
    // becomes 14 and the ends (-2, 0) and (12, 0).
    const double s = (c - q) * u;
    FLength->SetValue(2 * std::fabs(s));
    // The start goes to the side of the old start and the end to the side
    // of the old end, so an ordinary drag keeps the line's direction for
    // either handle; past the middle the line turns round.
    l.Pos1 = c - Unit(orig.Pos1 - c) * s;
    l.Pos2 = c - Unit(orig.Pos2 - c) * s;
    // Both ends are already set; going on to the common ending would put the opposite end back in
    // its old place.
    return;
  }
  case elmAngle: {
    // Only the difference between the two directions is applied to the old end, so the length
    // stays whatever the cursor's distance.
    const double turn = DirectionAngle2D(o, q) - DirectionAngle2D(o, m);
    nm = RotateAround2D(o, m, turn);
    FAngle->SetValue(AngleToDisplayed(DirectionAngle2D(o, q)));
    break;
  }
  case elmLengthAndAngle: {
    // A typed value is held and the cursor drives only what is still free: both values, the angle
    // alone, the length alone, or nothing.
    const bool lengthTyped = FLength->GetFixed(), angleTyped = FAngle->GetFixed();
    if (!lengthTyped && !angleTyped) {
      nm = q;
    } else if (lengthTyped && !angleTyped) {
      // A cursor within 0.001 of the fixed end gives no usable direction, so the original one is
      // kept.
      const T2DPoint d = Distance2D(q, o) > 0.001 ? Unit(q - o) : u;
      nm = o + d * FLength->GetValue();
    } else if (!lengthTyped && angleTyped) {
      // With the angle typed, the length comes from the cursor's projection on the original line,
      // not from its distance. For o (0, 0), m (10, 0) and q (6, 8) the foot is (6, 0) and the
      // length 6.
      const T2DPoint foot = m - u * ((m - q) * u);
      nm = o + Dir(AngleToWorking(FAngle->GetValue())) * Distance2D(foot, o);
    } else {
      // With both values typed the end stays where TypedLineValue put it.
      nm = first ? l.Pos1 : l.Pos2;
    }
    // Only free fields follow the drag; writing to a typed one would replace the user's number.
    if (!lengthTyped) FLength->SetValue(Distance2D(nm, o));
    if (!angleTyped) FAngle->SetValue(AngleToDisplayed(DirectionAngle2D(o, nm)));
    break;
  }
  }
  if (first) {
    l.Pos1 = nm;
    l.Pos2 = o;
  } else {
    l.Pos1 = o;
    l.Pos2 = nm;
  }
}

void TElemEditorSubAction::DragArcEnd(const T2DPoint& q) {
  const T2DArc& orig = FOrigElem->AsArc();
  T2DArc& a = FElem->AsArc();
  // Each move starts from the original arc, so when a position below is refused the preview shows
  // the original shape and not the last accepted one.
  a.Assign(orig);
  const bool first = FEditPoint == epArc1;
  const double r = orig.ArcRadius();
  if (ArcAngleMode()) {
    if (Distance2D(q, orig.Center) > 1e-10) {
      // The cursor is projected from the centre onto the circle, so centre and radius stay and
      // only the angle changes. The tests below keep the two ends from meeting, which would leave
      // the arc's extent undefined.
      const T2DPoint p = orig.Center + Unit(q - orig.Center) * r;
      if (first && !(p == orig.Pos2)) a.Pos1 = p;
      if (!first && !(p == orig.Pos1)) a.Pos2 = p;
    }
  } else if (SymArcAngleMode()) {
    const double j = std::fabs(DirectionAngle2D(orig.Center, q) - DirectionAngle2D(orig.Center, FArcCenter));
    // The start lies behind the middle in the arc's direction of travel.
    const double startTurn = orig.ArcDir ? -j : j;
    const T2DPoint s = RotateAround2D(orig.Center, FArcCenter, startTurn);
    const T2DPoint e = RotateAround2D(orig.Center, FArcCenter, -startTurn);
    // Start and end lie at equal turns on either side of the middle. If either coincides with it
    // there are no three distinct points for a circle, and the original arc is kept.
    if (!(s == FArcCenter) && !(e == FArcCenter)) a.From3Points(s, FArcCenter, e);
  } else {
    const T2DPoint& other = first ? orig.Pos2 : orig.Pos1;
    // In the free mode the end goes to the cursor and the original angle is kept, so the radius
    // follows the chord: a half circle whose chord grows from 10 to 20 goes from radius 5 to 10.
    if (!(q == other)) {
      (first ? a.Pos1 : a.Pos2) = q;
      a.CalcCenter(orig.ArcAngle());
    }
  }
  FAngle->SetValue(a.ArcAngle() * 180 / std::numbers::pi);
}

// Unlike DragArcEnd this goes on from the current working arc. In the radius mode the ends slide
// along their rays from the centre; otherwise they stay and the arc is bent through the cursor. A
// cursor within 0.1 of the chord is ignored, as three nearly collinear points give an enormous
// radius.
void TElemEditorSubAction::DragArcMiddle(const T2DPoint& q) {
  T2DArc& a = FElem->AsArc();
  if (RadiusMode()) {
    // With centre (0, 0), ends (5, 0) and (0, 5) and q (6, 8), r is 10 and the ends go to (10, 0)
    // and (0, 10).
    const double r = Distance2D(a.Center, q);
    if (r > 0.001) {
      a.Pos1 = a.Center + Unit(a.Pos1 - a.Center) * r;
      a.Pos2 = a.Center + Unit(a.Pos2 - a.Center) * r;
    }
  } else if (DistanceToLine2D(q, a.Pos1, a.Pos2 - a.Pos1) > 0.1) {
    // The arc through start, q and end; From3Points turns the direction
    // when q lies on the other side of the chord than the arc did.
    T2DArc next;
    next.Assign(a);
    // The construction is tried on a copy, so a failure leaves the previewed arc as it was.
    if (next.From3Points(a.Pos1, q, a.Pos2)) a.Assign(next);
  }
  FRadius->SetValue(a.ArcRadius());
}

void TElemEditorSubAction::Drag(const T2DPoint& q) {
  switch (FEditPoint) {
  // A move is added up step by step from the last cursor position, which is why FOldPos has to be
  // updated after each drag.
  case epCircleCenter: FElem->Move(q - FOldPos); break;
  case epLine1:
  case epLine2: DragLine(q); break;
  case epArc1:
  case epArc2: DragArcEnd(q); break;
  case epArcCenter: DragArcMiddle(q); break;
  case epCircleRadius:
    if (Distance2D(q, FElem->AsCircle().Center) > 0.001)
      FElem->AsCircle().CirRadius = Distance2D(q, FElem->AsCircle().Center);
    break;
  default: break;
  }
  // Dragging an end can change an arc's radius too, so the field is refreshed here; DragArcMiddle
  // does it for the middle. The range test depends on the numeric order of the handle kinds.
  if (FEditPoint >= epLine1 && FEditPoint <= epArc2) {
    if (FElem->IsArc()) FRadius->SetValue(FElem->AsArc().ArcRadius());
  }
  if (FEditPoint == epCircleRadius) FDiameter->SetValue(FElem->AsCircle().CirRadius * 2);
  FOldPos = q;
  Repaint();
}

void TElemEditorSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TContourSubAction::MouseMove(shift, x, y);
  if (!FElem || !FSelectPoint || FEditPoint == epNone) return;
  Drag(CurPoint2D());
}

// The click that picks a handle still finds epNone here and does nothing, because MouseUp picks it
// afterwards. The next click ends the drag and applies it. This needs Click to arrive before the
// MouseUp of the same press.
void TElemEditorSubAction::Click() {
  TContourSubAction::Click();
  if (FEditPoint == epNone) return;
  FEditPoint = epNone;
  FSelectPoint = false;
  SetIgnoreGrid(true);
  ApplyChange();
}

void TElemEditorSubAction::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TContourSubAction::MouseDown(button, shift, x, y);
  if (button == mbRight && !FSelectPoint) {
    Finish();
    return;
  }
  if (button == mbLeft && FEditPoint == epNone && HandleAt(CurPoint2D()) == epNone) {
    if (TContourEditorAction* e = Editor(); e && FOrigElem) {
      // Without Shift the edited element becomes the whole selection; with Shift it joins what is
      // already selected.
      if (!shift.Contains(ssShift)) e->ClearSelection();
      e->AddToSelection(FOrigElem, false);
    }
    PostFinish();
  }
}

void TElemEditorSubAction::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TContourSubAction::MouseUp(button, shift, x, y);
  // Tested before the pick: after an applied drag FEditPoint is epNone again, and the same release
  // would otherwise grab a new handle.
  if (FNeedFinish) {
    Finish();
    return;
  }
  if (button == mbLeft && FEditPoint == epNone) PickHandle();
}

void TElemEditorSubAction::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == KeyDelete && FOrigElem) {
    key = 0;
    TContourEditorAction* e = Editor();
    T2DElement* elem = FOrigElem;
    // Cleared before the deletion, so that nothing run from here on, such as AfterDrawModel,
    // reaches the deleted element through it.
    FOrigElem = nullptr;
    if (e) {
      // The selection is cut down to this one element first; DeleteSelection would otherwise take
      // other selected elements with it.
      e->ClearSelection();
      e->AddToSelection(elem, false);
      e->DeleteSelection();
    }
    Finish();
    return;
  }
  TContourSubAction::KeyDown(key, shift);
}

// Writes the working copy into the existing element, so pointers to that element stay valid. A
// result no longer than 0.001 is not written and the element keeps its shape, but the editing
// still ends.
void TElemEditorSubAction::ApplyChange() {
  if (FOrigElem && FElem && FElem->ObjLength() > 0.001) {
    FOrigElem->Assign(*FElem);
    if (TContourEditorAction* e = Editor()) e->SetElemSelected(FOrigElem, false);
    ContourChanged();
  }
  FNeedFinish = true;
}

// Puts a typed length or angle into the working copy. True means the change is complete and
// ValueTyped may apply it; false leaves the editor open.
bool TElemEditorSubAction::TypedLineValue(IDynControl* sender) {
  T2DLine& l = FElem->AsLine();
  // With the end held the start stays fixed; with the start held, or no handle at all, the end
  // stays fixed.
  const bool endHandle = FEditPoint == epLine2;
  auto setLength = [&](double len) {
    if (endHandle)
      l.Pos2 = l.Pos1 + Unit(l.Pos2 - l.Pos1) * len;
    else
      l.Pos1 = l.Pos2 + Unit(l.Pos1 - l.Pos2) * len;
  };
  auto setAngle = [&](double a) {
    const double len = l.ObjLength();
    if (endHandle)
      l.Pos2 = l.Pos1 + Dir(a) * len;
    else
      l.Pos1 = l.Pos2 + Dir(a) * len;
  };
  switch (LineMode()) {
  case elmLength:
    if (sender != FLength || !FLength->GetFixed()) return false;
    setLength(FLength->GetValue());
    return true;
  case elmSymLength: {
    if (sender != FLength || !FLength->GetFixed()) return false;
    const T2DLine& orig = FOrigElem->AsLine();
    const T2DPoint c = orig.LineCenter();
    // Half the length goes to each side of the original middle: 14 typed for (0, 0) to (10, 0)
    // gives (-2, 0) and (12, 0).
    const double half = FLength->GetValue() / 2;
    l.Pos1 = c + Unit(orig.Pos1 - c) * half;
    l.Pos2 = c + Unit(orig.Pos2 - c) * half;
    return true;
  }
  case elmAngle:
    if (sender != FAngle || !FAngle->GetFixed()) return false;
    setAngle(AngleToWorking(FAngle->GetValue()));
    return true;
  case elmLengthAndAngle:
    // The first typed value only changes the preview; the change is applied once both are typed.
    // Their order does not matter, since setLength keeps the direction and setAngle keeps the
    // length.
    if (FLength->GetFixed()) setLength(FLength->GetValue());
    if (FAngle->GetFixed()) setAngle(AngleToWorking(FAngle->GetValue()));
    return FLength->GetFixed() && FAngle->GetFixed();
  }
  return false;
}

// Applies a typed radius or angle to the working arc, and only for the handle the field belongs
// to. A refused value is replaced in the field by the arc's current one, and false is returned.
bool TElemEditorSubAction::TypedArcValue(IDynControl* sender) {
  T2DArc& a = FElem->AsArc();
  if (FEditPoint == epArcCenter && sender == FRadius) {
    const double r = std::fabs(FRadius->GetValue());
    FRadius->SetValue(r);
    if (RadiusMode()) {
      a.Pos1 = a.Center + Unit(a.Pos1 - a.Center) * r;
      a.Pos2 = a.Center + Unit(a.Pos2 - a.Center) * r;
      return true;
    }
    // The ends stay and the centre moves along the perpendicular bisector of the chord, on the
    // side where it was. Ends (0, 0) and (6, 0) with radius 5 give h = 3 and a centre 4 from the
    // chord. No circle smaller than half the chord passes through both ends.
    const double h = Distance2D(a.Pos1, a.Pos2) / 2;
    if (h <= r && r < MaxTypedSize) {
      const T2DPoint mid = MidPoint2D(a.Pos1, a.Pos2);
      T2DPoint side = a.Center - mid;
      // The centre of a half circle lies on the chord and shows no side, so the normal on the left
      // of the way from Pos1 to Pos2 is taken.
      if (side.Length() <= 1e-10) side = {-(a.Pos2.y - a.Pos1.y), a.Pos2.x - a.Pos1.x};
      a.Center = mid + Unit(side) * std::sqrt(r * r - h * h);
      return true;
    }
    FRadius->SetValue(a.ArcRadius());
    return false;
  }
  if ((FEditPoint == epArc1 || FEditPoint == epArc2) && sender == FAngle) {
    const double a0 = std::fabs(AngleToWorking(std::fabs(FAngle->GetValue())));
    // Angles within 0.001 of zero or of a full turn are refused, because the ends would
    // practically coincide.
    if (!(a0 > 0 && a0 < TwoPi && a0 >= 0.001 && TwoPi - a0 >= 0.001)) {
      FAngle->SetValue(a.ArcAngle() * 180 / std::numbers::pi);
      return false;
    }
    if (ArcAngleMode()) {
      // The end not held is the pivot. The start is turned back from Pos2 against the arc's
      // direction and the end forward from Pos1 along it, so either way the arc spans a0.
      if (FEditPoint == epArc1)
        a.Pos1 = RotateAround2D(a.Center, a.Pos2, a.ArcDir ? -a0 : a0);
      else
        a.Pos2 = RotateAround2D(a.Center, a.Pos1, a.ArcDir ? a0 : -a0);
    } else if (SymArcAngleMode()) {
      // Half the angle goes to each side of the middle remembered by PickHandle: 90 degrees puts
      // the ends 45 degrees from it.
      const double startTurn = a.ArcDir ? -a0 / 2 : a0 / 2;
      const T2DPoint s = RotateAround2D(a.Center, FArcCenter, startTurn);
      const T2DPoint e = RotateAround2D(a.Center, FArcCenter, -startTurn);
      a.From3Points(s, FArcCenter, e);
    }
    return true;
  }
  return false;
}

bool TElemEditorSubAction::TypedCircleValue() {
  const double d = FDiameter->GetValue();
  // The lower limit is a radius of 0.001, the same bound Drag uses for the rim. A refused value is
  // replaced by the current diameter.
  if (d < 0.002 || d >= MaxTypedSize) {
    FDiameter->SetValue(FElem->AsCircle().CirRadius * 2);
    return false;
  }
  FElem->AsCircle().CirRadius = d / 2;
  return true;
}

void TElemEditorSubAction::ValueTyped(IDynControl* sender) {
  if (!FElem || !FOrigElem) return;
  bool applied = false;
  if (FElem->IsLine()) {
    if (TypedLineValue(sender)) {
      ApplyChange();
      applied = true;
    }
  } else if (FElem->IsArc()) {
    if (TypedArcValue(sender)) {
      ApplyChange();
      applied = true;
    }
  } else if (FElem->IsCircle() && sender == FDiameter) {
    if (TypedCircleValue()) {
      ApplyChange();
      applied = true;
    }
  }
  Repaint();
  // No mouse release follows a typed value to act on FNeedFinish, so the end of the editing is
  // asked for here.
  if (applied) PostFinish();
}

// A change of mode drops the unfinished drag or typing by returning the working copy to the
// original. Only a button that has become checked switches others, so both arc-angle buttons may
// be off; the tag range keeps the arc buttons out of the line modes.
void TElemEditorSubAction::ButtonChanged(IDynControl* sender) {
  if (FOrigElem && FElem) FElem->Assign(*FOrigElem);
  if (sender == FBtnChangleAngleArc && FBtnChangleAngleArc->GetChecked())
    FBtnSymChangleAngleArc->SetChecked(false);
  else if (sender == FBtnSymChangleAngleArc && FBtnSymChangleAngleArc->GetChecked())
    FBtnChangleAngleArc->SetChecked(false);
  else if (sender && sender->GetTag() >= elmLength && sender->GetTag() <= elmLengthAndAngle &&
           static_cast<IDynButton*>(sender)->GetChecked())
    LineModeChecked(sender->GetTag());
  Repaint();
  if (FEditPoint != epNone) UpdateFields();
}

void TElemEditorSubAction::AfterDrawModel(TRenderer* render) {
  TContourSubAction::AfterDrawModel(render);
  if (!FElem || !Editor()) return;
  DrawDynamic(render, *FElem);
  if (FElem->IsArc()) {
    const T2DArc& a = FElem->AsArc();
    DrawDynamic(render, T2DLine(a.Center, a.Pos1));
    DrawDynamic(render, T2DLine(a.Center, a.Pos2));
  }
  if (FOrigElem) DrawSelected(render, *FOrigElem);
}

void TElemEditorSubAction::Paint2D() {
  TContourSubAction::Paint2D();
  if (!FElem || !Editor()) return;
  if (FElem->IsLine()) {
    DrawPointMarker(FElem->AsLine().Pos1, 0.75);
    DrawPointMarker(FElem->AsLine().Pos2, 0.75);
  } else if (FElem->IsArc()) {
    const T2DArc& a = FElem->AsArc();
    // These are the four points HandleAt tests for an arc: its ends, its centre and its middle.
    for (const T2DPoint& p : {a.Pos1, a.Pos2, a.Center, a.ArcCenter()})
      DrawPointMarker(p, 1);
  } else if (FElem->IsCircle()) {
    DrawPointMarker(FElem->AsCircle().Center, 1);
  }
}

// ---------------------------------------------------------------------------
// TElasticMoveSubAction

void TElasticMoveSubAction::InitAction() {
  TObjListEditSubAction::InitAction();
  // Holds copies of the chosen elements, drawn at their old place while the edits move. The other
  // methods use the list without a test, so it has to exist until DoneAction.
  FSourceElems = std::make_unique<T2DElemList>();
  if (TContourEditorAction* e = Editor()) e->ClearSelection();
  auto onValue = [this](IDynControl*) { DoMove(); };
  FDx = AddPanelFloat("Dx", 1, onValue, false);
  FDy = AddPanelFloat("Dy", 2, onValue, false);
  SetState(easRectStart);
}

void TElasticMoveSubAction::DoneAction() {
  FSourceElems.reset();
  TObjListEditSubAction::DoneAction();
}

void TElasticMoveSubAction::SetState(TElasticActionState value) {
  FState = value;
  // The window corners are picked freely; the ortho mode works from the base point on.
  FOrtho2DActive = value > easRectEnd;
  static const char* const prompts[] = {"Укажите начало диагонали окна", "Укажите конец диагонали окна",
                                        "Укажите базовую точку", "Укажите исходное направление",
                                        "Укажите новое положение точки"};
  // The state is the index into the prompts, so their order must follow that of the states.
  SetHint(TranslateStr(prompts[value]));
}

// Each click finishes one step: two window corners, the base point, the reference direction if
// FNeedFromDir asks for it, then the target, after which a new window can be started.
void TElasticMoveSubAction::Click() {
  TObjListEditSubAction::Click();
  const T2DPoint p = CurPoint2D();
  switch (FState) {
  case easRectStart:
    FRectStart = p;
    SetState(easRectEnd);
    break;
  case easRectEnd:
    FRectEnd = p;
    SelectElasticElements(FRectStart, FRectEnd);
    SetState(easPointFrom);
    break;
  case easPointFrom:
    FPointFrom = p;
    SetState(FNeedFromDir ? easPointFromDir : easPointTo);
    BeginOrtho(FPointFrom);
    break;
  case easPointFromDir:
    // Kept as a vector from the base point, not as a position.
    FPointFromDir = p - FPointFrom;
    SetState(easPointTo);
    break;
  case easPointTo:
    EndOrtho();
    SetState(easRectStart);
    // No offset is worked out here; the edits are applied as the last MouseMove left them.
    ApplyElastic();
    break;
  }
  Repaint();
}

// Collects the elements the window touches and notes in PointType which part of each is to move.
// The previous choice is dropped first, even when there is no contour.
void TElasticMoveSubAction::SelectElasticElements(const T2DPoint& a, const T2DPoint& b) {
  ClearEdits();
  FSourceElems->Clear();
  TEditedContour* contour = EditContour();
  if (!contour) return;
  // Sorting the corners lets the diagonal be drawn in any direction. Points exactly on the
  // window's border count as outside.
  const T2DPoint mn = Min2D(a, b), mx = Max2D(a, b);
  auto inside = [&](const T2DPoint& p) { return p.x > mn.x && p.x < mx.x && p.y > mn.y && p.y < mx.y; };
  for (T2DElement* e : *contour) {
    T2DPoint emn, emx;
    e->Gabarits(emn, emx);
    if (!RectsIntersect2D(emn, emx, mn, mx)) continue;
    TEditedPoint kind = epNone;
    // An element whose bounds lie wholly inside moves as a whole. Otherwise an end inside is
    // stretched: for the window (0, 0) to (10, 10) the line from (5, 5) to (20, 5) moves only its
    // start. A line that merely crosses the window is left out.
    if (inside(emn) && inside(emx)) {
      kind = epMove;
    } else if (e->IsLine()) {
      if (inside(e->AsLine().Pos1))
        kind = epLine1;
      else if (inside(e->AsLine().Pos2))
        kind = epLine2;
    } else if (e->IsArc()) {
      if (inside(e->AsArc().Pos1))
        kind = epArc1;
      else if (inside(e->AsArc().Pos2))
        kind = epArc2;
    }
    if (kind == epNone) continue;
    AddEditedObject(e)->PointType = kind;
    FSourceElems->AddCopy(*e);
  }
}

void TElasticMoveSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TObjListEditSubAction::MouseMove(shift, x, y);
  if (FState != easPointTo) return;
  T2DPoint v = CurPoint2D() - FPointFrom;
  // A typed component is held and the other follows the cursor: with Dx typed as 5 and the cursor
  // (3, 4) from the base point, v is (5, 4).
  if (FDx->GetFixed())
    v.x = FDx->GetValue();
  else
    FDx->SetValue(v.x);
  if (FDy->GetFixed())
    v.y = FDy->GetValue();
  else
    FDy->SetValue(v.y);
  MoveElastic(v);
  Repaint();
}

void TElasticMoveSubAction::MoveElastic(const T2DPoint& v) {
  for (const auto& r : FEditList) {
    // v is the whole offset from the base point, so each element goes back to its original shape
    // first. Otherwise moves of (1, 0) and then (2, 0) would add up to 3 instead of 2.
    r->Revert();
    T2DElement& n = *r->NewObj;
    switch (r->PointType) {
    case epMove: n.Move(v); break;
    case epLine1: n.AsLine().Pos1 = n.AsLine().Pos1 + v; break;
    case epLine2: n.AsLine().Pos2 = n.AsLine().Pos2 + v; break;
    case epArc1:
    case epArc2: {
      T2DArc& a = n.AsArc();
      // The middle takes half the offset, so the arc stretches evenly towards the moved end. With
      // ends (0, 0) and (10, 0), middle (5, 5) and v (4, 0) on the end, the new arc passes through
      // (0, 0), (7, 5) and (14, 0).
      const T2DPoint mid = a.ArcCenter() + v * 0.5;
      const T2DPoint p1 = r->PointType == epArc1 ? a.Pos1 + v : a.Pos1;
      const T2DPoint p2 = r->PointType == epArc2 ? a.Pos2 + v : a.Pos2;
      a.From3Points(p1, mid, p2);
      break;
    }
    default: break;
    }
  }
}

void TElasticMoveSubAction::ApplyElastic() {
  ApplyEdits(false, true);
  // Both lists are emptied together, so no old outlines are drawn and the next window starts from
  // nothing.
  ClearEdits();
  FSourceElems->Clear();
}

void TElasticMoveSubAction::AfterDrawModel(TRenderer* render) {
  TObjListEditSubAction::AfterDrawModel(render);
  if (!Editor()) return;
  // The copies show where the elements were before the stretch.
  for (const T2DElement* e : *FSourceElems)
    DrawSelected(render, *e);
  const T2DPoint cur = CurPoint2D();
  if (FState == easRectEnd && !IsMouseBtnDown()) {
    T2DElemList rect;
    rect.AddRectangle(Min2D(FRectStart, cur), Max2D(FRectStart, cur));
    DrawSelector(render, rect, true);
  } else if (FState == easPointFromDir || FState == easPointTo) {
    DrawCross(render, FPointFrom);
    DrawArrow(render, FPointFrom, cur);
  }
}

} // namespace orv
