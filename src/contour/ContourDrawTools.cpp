// The line, circle and arc tools of the contour editor.
#include "contour/ContourDrawTools.h"

#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "contour/ContourTools.Internal.h"
#include "view3d/ActionOptions.h"

namespace orv {

namespace {

// Builds lines, circles and arcs from clicked points and typed sizes. Mouse moves rebuild a
// preview from the points gathered so far, clicks fix those points, and a click on a finished
// preview puts it into the edited contour and, as a rule, restarts the tool. Values typed in the
// panel are turned into the same geometry and then drive the tool through DoMove and DoClick, so
// typing and clicking share one path for adding elements. Each tool keeps its stage in a few
// fields that its reset method clears, and prompts and panel visibility follow from that stage.
constexpr uint16_t KeyEscape = 27;
constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

using contour_internal::Dir;
using contour_internal::MaxTypedSize;
using contour_internal::Unit;

// The element of the list nearest p; nil for an empty list.
T2DElement* Nearest(const T2DElemList& list, const T2DPoint& p) {
  T2DElement* best = nullptr;
  double d = 1e25;
  for (T2DElement* e : list) {
    const double de = e->DistanceToPoint(p);
    if (de < d) {
      d = de;
      best = e;
    }
  }
  return best;
}

} // namespace

// ---------------------------------------------------------------------------
// The editor's operations

TBaseAction* TContourEditorAction::AddLine() {
  return RunSubAction(TAddLineSubAction::Class());
}

TBaseAction* TContourEditorAction::AddArc() {
  return RunSubAction(TAddArcSubAction::Class());
}

TBaseAction* TContourEditorAction::AddCircle() {
  return RunSubAction(TAddCircleSubAction::Class());
}

// ---------------------------------------------------------------------------
// TAddLineSubAction

void TAddLineSubAction::InitAction() {
  TAddSubAction::InitAction();
  // Both fields must exist before Reset, which releases their fixed flags.
  auto onValue = [this](IDynControl* sender) { ValueTyped(sender); };
  FLength = AddPanelFloat("Длина", 1, onValue);
  FAngle = AddPanelFloat("Угол", 2, onValue);
  Reset();
}

void TAddLineSubAction::DoneAction() {
  FNewLine.reset();
  TAddSubAction::DoneAction();
}

// Brings the tool back to waiting for a start point, after a line was added as well as after one
// was dropped. Releasing the typed flags lets the next line follow the cursor again.
void TAddLineSubAction::Reset() {
  FNewLine.reset();
  EndOrtho();
  FLength->SetFixed(false);
  FAngle->SetFixed(false);
  SetHint(TranslateStr("Укажите начало линии"));
}

void TAddLineSubAction::Click() {
  TAddSubAction::Click();
  if (!FNewLine) {
    // A first click that ends a mouse drag does not start a line.
    if (WasMoved()) return;
    const T2DPoint p = CurPoint2D();
    // The line starts with both ends on the same point. UpdateEnd moves only Pos2, so Pos1 stays
    // the fixed start until the line is added or dropped.
    FNewLine = std::make_unique<T2DLine>(p, p);
    BeginOrtho(p);
    SetHint(TranslateStr("Укажите конец линии"));
  } else if (FNewLine->Pos1 == FNewLine->Pos2 || FNewLine->ObjLength() <= 0.001) {
    // A line clicked onto its start is dropped.
    Reset();
  } else if (TEditedContour* contour = EditContour()) {
    // The contour takes over the line here, which leaves FNewLine empty, so the Reset below has
    // nothing to delete. Without an editable contour this branch is not entered and the line stays
    // pending.
    contour->Add(FNewLine.release());
    ContourChanged();
    Reset();
  }
  Repaint();
}

// Places the free end from the cursor and whichever of length and angle are typed. The value that
// is not typed is written back to its field, so the panel always describes the line being drawn.
void TAddLineSubAction::UpdateEnd() {
  if (!FNewLine) return;
  const T2DPoint q = CurPoint2D();
  const T2DPoint s = FNewLine->Pos1;
  const bool lengthTyped = FLength->GetFixed(), angleTyped = FAngle->GetFixed();
  T2DPoint end = q;
  if (lengthTyped && angleTyped) {
    // With both values typed the cursor has no influence on the end.
    end = s + Dir(AngleToWorking(FAngle->GetValue())) * FLength->GetValue();
  } else if (lengthTyped) {
    // A cursor exactly on the start gives no direction, so the angle still shown in the field is
    // used instead.
    const double a = q == s ? AngleToWorking(FAngle->GetValue()) : DirectionAngle2D(s, q);
    end = s + Dir(a) * FLength->GetValue();
    FAngle->SetValue(AngleToDisplayed(a));
  } else if (angleTyped) {
    const T2DPoint d = Dir(AngleToWorking(FAngle->GetValue()));
    // Projects the cursor onto the typed direction. With the start at (0,0), direction (1,0) and
    // the cursor at (3,4), the end is (3,0) and the length 3. A cursor behind the start gives a
    // negative factor, and the line then runs the opposite way.
    end = s + d * ((q - s) * d);
    FLength->SetValue(Distance2D(s, end));
  } else {
    FLength->SetValue(Distance2D(s, q));
    FAngle->SetValue(AngleToDisplayed(DirectionAngle2D(s, q)));
  }
  FNewLine->Pos2 = end;
}

void TAddLineSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  UpdateEnd();
  TAddSubAction::MouseMove(shift, x, y);
}

void TAddLineSubAction::ValueTyped(IDynControl*) {
  if (!FNewLine) return;
  // This move lets UpdateEnd apply the value just typed. FNewLine is tested again afterwards
  // because the move runs the tool's whole mouse handling.
  DoMove();
  if (!FNewLine) return;
  const T2DPoint end = FNewLine->Pos2;
  // The current position is put on the calculated end and the move repeated at the matching pixel,
  // so that a following click acts on the typed end rather than on the old cursor place. A screen
  // coordinate of 120.5 becomes pixel 120.
  const T2DPoint s = WorkingToScreen(end);
  SetPos3(Point2DTo3D(end));
  DoMove(static_cast<int32_t>(std::lround(s.x - 0.5)), static_cast<int32_t>(std::lround(s.y - 0.5)));
  // Once length and angle are both typed nothing is left to choose, so the line is finished as if
  // clicked.
  if (FNewLine && FLength->GetFixed() && FAngle->GetFixed()) DoClick();
}

void TAddLineSubAction::AfterDrawModel(TRenderer* render) {
  TAddSubAction::AfterDrawModel(render);
  if (FNewLine && Editor()) DrawDynamic(render, *FNewLine);
}

// ---------------------------------------------------------------------------
// TAddCircleSubAction

void TAddCircleSubAction::InitAction() {
  TAddSubAction::InitAction();
  const TContourEditorImages* images = Editor() ? &Editor()->BtnImages() : nullptr;
  auto onMode = [this](IDynControl* sender) {
    auto* checked = dynamic_cast<IDynButton*>(sender);
    // Only a button that becomes checked changes the mode. Clearing the other buttons below
    // therefore cannot restart the tool a second time.
    if (checked && !checked->GetChecked()) return;
    for (IDynButton* b : {FBtnCenterDiam, FBtn2Points, FBtn3Points})
      if (checked && b != checked) b->SetChecked(false);
    Reset();
  };
  FBtnCenterDiam = AddPanelButton("Окружность по центру и диаметру", 1, images ? images->CirCenterDiam : -1, onMode);
  FBtn2Points = AddPanelButton("Окружность по двум точкам", 2, images ? images->Cir2Points : -1, onMode);
  FBtn3Points = AddPanelButton("Окружность по трем точкам", 3, images ? images->Cir3Points : -1, onMode);
  GroupPanelButtons({FBtnCenterDiam, FBtn2Points, FBtn3Points});
  FSep1 = AddPanelSeparator();
  FDiameter = AddPanelFloat("Диаметр", 1, [this](IDynControl* sender) { ValueTyped(sender); });
  FDiameter->SetVisible(false);
  Reset();
}

void TAddCircleSubAction::DoneAction() {
  FNewCircle.reset();
  TAddSubAction::DoneAction();
}

void TAddCircleSubAction::SaveSettings(TXmlNode node) {
  node.WriteInteger("BtnCircle2D", FNumberBtnCircle2D, 0);
}

void TAddCircleSubAction::LoadSettings(TXmlNode node) {
  const int32_t mode = node.ReadInteger("BtnCircle2D", 0);
  IDynButton* buttons[] = {FBtnCenterDiam, FBtn2Points, FBtn3Points};
  // A stored value outside 0 to 2 falls back to the centre mode; 7, for example, checks the first
  // button.
  const int32_t checked = mode >= 0 && mode <= 2 ? mode : 0;
  for (int32_t i = 0; i < 3; ++i)
    buttons[i]->SetChecked(i == checked);
  // Reset reads the mode from the buttons, so it has to come after they are set.
  Reset();
}

void TAddCircleSubAction::DropPreview() {
  FNewCircle.reset();
}

// Takes the mode from the checked button, 0 for centre, 1 for two points and 2 for three points,
// with 0 also when none is checked. It then forgets all points, so switching modes never carries a
// point over.
void TAddCircleSubAction::Reset() {
  FNumberBtnCircle2D = FBtn3Points->GetChecked() ? 2 : FBtn2Points->GetChecked() ? 1 : 0;
  DropPreview();
  FDiameter->SetFixed(false);
  FDiameter->SetVisible(false);
  FIsFirstPoint = FIsSecondPoint = FIsError = false;
  EndOrtho();
  UpdatePrompt();
  Repaint();
}

void TAddCircleSubAction::UpdatePrompt() {
  if (FIsError) {
    SetErrorHint(TranslateStr("Требуемое построение выполнить невозможно"));
  } else if (!FIsFirstPoint) {
    SetHint(TranslateStr(FNumberBtnCircle2D == 0 ? "Укажите центр окружности" : "Укажите первую точку на окружности"));
  } else if (!FIsSecondPoint) {
    SetHint(TranslateStr("Укажите вторую точку на окружности"));
  } else {
    SetHint(TranslateStr("Укажите третью точку на окружности"));
  }
}

// The one place where the circle preview gets its geometry. A radius from 0.001 to MaxTypedSize
// updates the existing preview or creates it and shows its diameter; any other radius drops the
// preview and raises the error prompt. Callers can therefore test FNewCircle to learn whether the
// circle is usable.
void TAddCircleSubAction::SetCircle(const T2DPoint& c, double r) {
  if (r >= 0.001 && r <= MaxTypedSize) {
    FIsError = false;
    if (!FNewCircle) FNewCircle = std::make_unique<T2DCircle>();
    FNewCircle->Center = c;
    FNewCircle->CirRadius = r;
    FDiameter->SetValue(2 * r);
  } else {
    DropPreview();
    FIsError = true;
  }
  UpdatePrompt();
}

void TAddCircleSubAction::Click() {
  TAddSubAction::Click();
  const T2DPoint p = CurPoint2D();
  // A preview exists only when enough points are known, so this click finishes the circle whatever
  // the mode. If it is too small or there is no editable contour, Reset discards it and the
  // construction starts over.
  if (FNewCircle) {
    TEditedContour* contour = EditContour();
    if (contour && FNewCircle->ObjLength() > 0.001) {
      contour->Add(FNewCircle.release());
      FDiameter->SetValue(0);
      FDiameter->SetFixed(false);
      FIsFirstPoint = FIsSecondPoint = FIsError = false;
      ContourChanged();
    }
    Reset();
    return;
  }
  if (FNumberBtnCircle2D < 2) {
    if (!FIsFirstPoint) {
      // In the centre and two-point modes one click is enough, since the second point follows the
      // mouse. FIsSecondPoint stays false in these modes.
      FFirstPoint = FSecondPoint = p;
      FIsFirstPoint = true;
      FDiameter->SetVisible(true);
    }
  } else if (!FIsFirstPoint) {
    FFirstPoint = p;
    FIsFirstPoint = true;
    BeginOrtho(p);
  } else if (!FIsSecondPoint) {
    // The three-point mode ignores a second point closer than 0.002 to the first, as the two would
    // give no usable chord. The tool keeps waiting for the second point.
    if (Distance2D(p, FFirstPoint) >= 0.002) {
      FSecondPoint = p;
      FIsSecondPoint = true;
      EndOrtho();
      FDiameter->SetVisible(true);
      FIsError = false;
    }
  }
  UpdatePrompt();
  Repaint();
}

void TAddCircleSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TAddSubAction::MouseMove(shift, x, y);
  // The preview is frozen while a mouse button is held, and there is nothing to build before the
  // first point.
  if (IsMouseBtnDown() || !FIsFirstPoint) return;
  const T2DPoint p = CurPoint2D();
  switch (FNumberBtnCircle2D) {
  case 0:
    FSecondPoint = p;
    SetCircle(FFirstPoint, Distance2D(FFirstPoint, FSecondPoint));
    break;
  case 1:
    FSecondPoint = p;
    SetCircle(MidPoint2D(FFirstPoint, FSecondPoint), Distance2D(FFirstPoint, FSecondPoint) / 2);
    break;
  default:
    if (!FIsSecondPoint) {
      FIsError = Distance2D(p, FFirstPoint) < 0.002;
      UpdatePrompt();
    } else {
      FThirdPoint = p;
      T2DPoint c;
      // A third point on the chord between the first two defines no circle, nor do points for
      // which no centre is found. The error prompt then stays until the mouse reaches a usable
      // position.
      if (DistanceToSegment2D(FThirdPoint, FFirstPoint, FSecondPoint) <= 0.001 ||
          !CircleCenterBy3Points(FFirstPoint, FSecondPoint, FThirdPoint, c)) {
        DropPreview();
        FIsError = true;
        UpdatePrompt();
      } else {
        SetCircle(c, Distance2D(c, FFirstPoint));
      }
    }
    break;
  }
  Repaint();
}

void TAddCircleSubAction::KeyDown(uint16_t& key, TShiftState shift) {
  // Escape first gives up the points already taken and keeps the mode. The key is zeroed so that
  // it is not handled further; with no point taken it goes on to the base class.
  if (key == KeyEscape && FIsFirstPoint) {
    DropPreview();
    FIsFirstPoint = FIsSecondPoint = FIsError = false;
    FDiameter->SetValue(0);
    FDiameter->SetVisible(false);
    EndOrtho();
    key = 0;
    Repaint();
    UpdatePrompt();
    return;
  }
  TAddSubAction::KeyDown(key, shift);
}

// Turns a typed diameter into a circle for the current mode and adds it at once through DoClick.
// When SetCircle rejects the size there is no preview and so no click.
void TAddCircleSubAction::ValueTyped(IDynControl*) {
  if (!FDiameter->GetFixed()) return;
  const double d = FDiameter->GetValue();
  if (FNumberBtnCircle2D == 0) {
    if (!FIsFirstPoint) return;
    SetCircle(FFirstPoint, d / 2);
  } else if (FNumberBtnCircle2D == 1) {
    if (!FNewCircle) return;
    // The first point stays on the circle and the centre moves along the direction to the second.
    // With points (0,0) and (3,4) and diameter 20, the centre is (6,8). The preview is required
    // above because it shows that the two points differ.
    SetCircle(FFirstPoint + Unit(FSecondPoint - FFirstPoint) * (d / 2), d / 2);
  } else {
    if (!FNewCircle) return;
    const T2DPoint m = MidPoint2D(FFirstPoint, FSecondPoint);
    // A unit normal of the chord; the centres of all circles through both points lie on it through
    // m.
    const T2DPoint n = Unit({FSecondPoint.y - FFirstPoint.y, FFirstPoint.x - FSecondPoint.x});
    const double chord = Distance2D(FFirstPoint, FSecondPoint);
    // Squared distance from the chord to the centre, by Pythagoras. A chord of 6 and diameter 10
    // give 25 - 9 = 16, so the centre is 4 away. Diameter 4 gives 4 - 9, below zero: such a circle
    // cannot reach both points, and nothing is added.
    const double c2 = d * d / 4 - chord * chord / 4;
    if (c2 < 0) {
      FIsError = true;
      UpdatePrompt();
      return;
    }
    double c = std::sqrt(c2);
    // Two circles of this size pass through the points, one on each side of the chord. The third
    // point decides which side is used.
    if ((FThirdPoint - FFirstPoint) / (FSecondPoint - FFirstPoint) < 0) c = -c;
    SetCircle(m + n * c, d / 2);
  }
  if (FNewCircle) DoClick();
}

void TAddCircleSubAction::AfterDrawModel(TRenderer* render) {
  TAddSubAction::AfterDrawModel(render);
  if (!Editor()) return;
  if (FIsFirstPoint) DrawCross(render, FFirstPoint);
  if (FNumberBtnCircle2D == 1 && FNewCircle) DrawCross(render, FNewCircle->Center);
  if (FNumberBtnCircle2D == 2 && FIsSecondPoint && FNewCircle) {
    DrawCross(render, FSecondPoint);
    DrawCross(render, FNewCircle->Center);
  }
  if (FNewCircle) DrawDynamic(render, *FNewCircle);
}

// ---------------------------------------------------------------------------
// TAddArcSubAction

void TAddArcSubAction::InitAction() {
  TAddSubAction::InitAction();
  FMode = aam3Point;
  // The sweep offered before one is typed, 30 degrees. ValueTyped replaces it with each accepted
  // angle, and restarting through SetMode keeps it.
  FStartAngle = Pi / 6;
  FElems = std::make_unique<T2DElemList>();
  FElemsList = std::make_unique<T2DElemList>();
  const TContourEditorImages* images = Editor() ? &Editor()->BtnImages() : nullptr;
  FApply = AddPanelMenuItem("Закончить", images ? images->Ok : -1, [this](IDynControl*) {
    // Ends the choice of arcs: the click below adds nothing and restarts.
    FNewArc = nullptr;
    FOwnedPreview.reset();
    // Stage 8 fails the "below 8" test in Click, so the tool restarts even though arcs are still
    // on offer.
    FPointNum = 8;
    DoClick();
  });
  FApply->SetVisible(false);
  auto onMode = [this](IDynControl* sender) {
    auto* checked = dynamic_cast<IDynButton*>(sender);
    if (checked && !checked->GetChecked()) return;
    for (IDynButton* b : {FBtn3Points, FBtn2PointsRad, FBtnCenter2Points, FBtn2PointAndAngle})
      if (checked && b != checked) b->SetChecked(false);
    FElemsList->Clear();
    // The button tags are the TAddArcMode values themselves, which is why they do not follow the
    // order of the buttons. LoadSettings relies on the same match.
    SetMode(static_cast<TAddArcMode>(sender->GetTag()));
  };
  FBtn3Points = AddPanelButton("Дуга по 3 точкам", 0, images ? images->Arc3Points : -1, onMode);
  FBtn2PointsRad = AddPanelButton("Дуга по 2 точкам и радиусу", 2, images ? images->Arc2PointsRad : -1, onMode);
  FBtnCenter2Points = AddPanelButton("Дуга по центру и двум точкам", 1, images ? images->ArcCenter2Points : -1, onMode);
  FBtn2PointAndAngle =
      AddPanelButton("Дуга по двум точкам и углу раствора", 3, images ? images->Arc2PointAngAngle : -1, onMode);
  GroupPanelButtons({FBtn3Points, FBtn2PointsRad, FBtnCenter2Points, FBtn2PointAndAngle});
  auto onValue = [this](IDynControl* sender) { ValueTyped(sender); };
  FRadius = AddPanelFloat("Радиус", 1, onValue);
  FArcAngle = AddPanelFloat("Угол", 2, onValue);
  FArcLength = AddPanelFloat("Длина", 3, onValue);
  FRadius->SetVisible(false);
  FArcAngle->SetVisible(false);
  FArcLength->SetVisible(false);
  // SetMode clears FElems and updates all the panel controls, so it must come after everything
  // above is created.
  SetMode(aam3Point);
}

void TAddArcSubAction::DoneAction() {
  FNewArc = nullptr;
  FOwnedPreview.reset();
  FElems.reset();
  FElemsList.reset();
  TAddSubAction::DoneAction();
}

void TAddArcSubAction::SaveSettings(TXmlNode node) {
  node.WriteInteger("Mode", FMode, 0);
}

void TAddArcSubAction::LoadSettings(TXmlNode node) {
  int32_t mode = node.ReadInteger("Mode", 0);
  if (mode < aam3Point || mode > aam2PointAngAngle) mode = aam3Point;
  for (IDynButton* b : {FBtn3Points, FBtn2PointsRad, FBtnCenter2Points, FBtn2PointAndAngle})
    b->SetChecked(b->GetTag() == mode);
  SetMode(static_cast<TAddArcMode>(mode));
}

// FNewArc is the element shown and added. It points either at FOwnedPreview, set here, or at an
// element of FElems, set by SetCandidatePreview. Setting one kind always releases the other, so
// FNewArc must never be deleted directly.
void TAddArcSubAction::SetOwnedPreview(std::unique_ptr<T2DElement> elem) {
  FOwnedPreview = std::move(elem);
  FNewArc = FOwnedPreview.get();
}

void TAddArcSubAction::SetCandidatePreview(T2DElement* elem) {
  FOwnedPreview.reset();
  FNewArc = elem;
}

void TAddArcSubAction::DropPreview() {
  FOwnedPreview.reset();
  FNewArc = nullptr;
}

// Sets the mode and also serves as the restart: callers pass FMode to begin again in the same one.
// The preview is dropped before FElems is cleared because FNewArc may point into that list.
void TAddArcSubAction::SetMode(TAddArcMode value) {
  FMode = value;
  SetCursor(acPointer);
  FPointNum = 0;
  FFixedRad = false;
  DropPreview();
  FElems->Clear();
  EndOrtho();
  FApply->SetVisible(false);
  Repaint();
  UpdatePrompt();
}

void TAddArcSubAction::UpdatePrompt() {
  // Rows are indexed by mode and columns by the number of points taken, so the row order must
  // match the TAddArcMode values. Stages above 3 have no column and show an empty hint.
  static const char* const prompts[4][4] = {
      {"Укажите начальную точку дуги", "Укажите точку на дуге", "Укажите конечную точку дуги", nullptr},
      {"Укажите центр дуги", "Укажите начальную точку дуги", "Укажите конечную точку дуги", nullptr},
      {"Укажите начальную точку дуги", "Укажите конечную точку дуги", "Введите радиус дуги",
       "Выберите необходимые дуги"},
      {"Укажите начальную точку дуги", "Укажите конечную точку дуги", "Введите угол раствора дуги",
       "Выберите необходимые дуги"}};
  const char* prompt = FPointNum <= 3 ? prompts[FMode][FPointNum] : nullptr;
  SetHint(prompt ? TranslateStr(prompt) : std::string());
  // The item for ending the choice appears only from stage 5 on, that is after a click on the
  // offered arcs.
  FApply->SetVisible(FMode == aam2PointsRad && FPointNum >= 5);
  FRadius->SetFixed(false);
  FRadius->SetVisible((FMode == aamCenter2Points && FPointNum == 1) || (FMode == aam2PointsRad && FPointNum == 2));
  FArcLength->SetVisible(FMode == aamCenter2Points && FPointNum == 2);
  FArcAngle->SetVisible((FMode == aamCenter2Points && FPointNum == 2) ||
                        (FMode == aam2PointAngAngle && FPointNum >= 2));
}

double TAddArcSubAction::SweptToWorking(double degrees) const {
  // Converts an angle of opening, not a direction. Subtracting the direction of zero degrees
  // removes any offset of the displayed zero: if 0 maps to 90 degrees and 30 to 120, the result is
  // 30 degrees, in radians.
  return AngleToWorking(degrees) - AngleToWorking(0);
}

// Step 1 previews the full circle while the start point is sought; step 2 previews the arc from
// the start to the cursor's projection on that circle.
void TAddArcSubAction::MoveCenterMode(int32_t step) {
  const T2DPoint c = FPoints[0];
  if (step == 1) {
    double r;
    if (FFixedRad) {
      r = FRadius->GetValue();
      // With a typed radius the cursor gives only the direction, and the start point is pulled
      // onto the circle. Step 2 measures its radius from this point, so the typed size carries
      // over.
      if (Distance2D(FPoints[1], c) > 0.001) FPoints[1] = c + Unit(FPoints[1] - c) * r;
    } else {
      r = Distance2D(FPoints[1], c);
      if (r > 0.001) FRadius->SetValue(r);
    }
    if (r > 0.001) {
      auto circle = std::make_unique<T2DCircle>(r);
      circle->Center = c;
      SetOwnedPreview(std::move(circle));
    } else {
      DropPreview();
    }
    return;
  }
  const T2DPoint start = FPoints[1];
  const double r = Distance2D(start, c);
  // A cursor on the centre gives no direction; the previous preview stays.
  if (Distance2D(FPoints[2], c) <= 0.001 || r <= 0.001) return;
  auto arc = std::make_unique<T2DArc>(start, c + Unit(FPoints[2] - c) * r, c, true);
  if (FArcAngle->GetFixed() || FArcLength->GetFixed()) {
    double a;
    if (FArcLength->GetFixed()) {
      // Length is radius times sweep: radius 10 and length 5 give 0.5 radian. A length over a full
      // turn is cut to one, so radius 2 and length 20, which is 10 radians, becomes a circle.
      a = FArcLength->GetValue() / r;
      if (a >= TwoPi) {
        a = TwoPi;
        FArcAngle->SetValue(360);
      }
    } else {
      double deg = FArcAngle->GetValue();
      if (deg >= 360) {
        deg = 360;
        FArcAngle->SetValue(360);
      }
      a = SweptToWorking(deg);
    }
    FArcLength->SetValue(a * r);
    // The cursor still chooses which way a typed sweep turns from the start point.
    arc->ArcDir = (FPoints[2] - c) / (start - c) < 0;
    arc->Pos2 = c + Dir(DirectionAngle2D(c, start) + (arc->ArcDir ? a : -a)) * r;
  } else {
    // The circle left by step 1 is not an arc, so the first arc has no predecessor and takes the
    // shorter way round.
    const T2DArc* previous = FNewArc && FNewArc->IsArc() ? &FNewArc->AsArc() : nullptr;
    if (!previous) {
      if (arc->ArcAngle() > Pi) arc->InvertDir();
    } else {
      const double before = previous->ArcAngle();
      arc->ArcDir = previous->ArcDir;
      // Keeps the turning direction from move to move, so the arc can grow past 180 degrees, and
      // flips it only when the cursor crosses the start point. A counter-clockwise arc of 10
      // degrees whose cursor moves 5 degrees behind the start would jump to 355; inverted, it
      // becomes 5 degrees clockwise.
      if (arc->ArcAngle() > 7 * Pi / 4 && before < Pi / 4) arc->InvertDir();
    }
    FArcAngle->SetValue(arc->ArcAngle() * 180 / Pi);
    FArcLength->SetValue(arc->ObjLength());
  }
  // Coinciding ends mean a full turn here, which is stored as a circle with the same direction.
  if (arc->Pos1 == arc->Pos2) {
    auto circle = std::make_unique<T2DCircle>(r);
    circle->Center = c;
    circle->Dir = arc->ArcDir;
    SetOwnedPreview(std::move(circle));
  } else {
    SetOwnedPreview(std::move(arc));
  }
}

// Runs the radius mode by stage: at 2 it shows the smallest circle through both points, at 3 it
// builds the arcs for the chosen radius and goes to 4, and from 4 to 7 it marks the arc nearest
// the cursor.
void TAddArcSubAction::MoveRadiusMode() {
  const T2DPoint p1 = FPoints[0], p2 = FPoints[1];
  if (FPointNum == 2) {
    DropPreview();
    FElems->Clear();
    // Half the distance between the points is the smallest radius that reaches both. ValueTyped
    // uses FRad as its lower limit.
    FRad = Distance2D(p1, p2) / 2;
    FElems->AddCircle(MidPoint2D(p1, p2), FRad);
    FRadius->SetValue(FRad);
    return;
  }
  if (FPointNum == 3) {
    const double r = FRadius->GetValue();
    const double candidate = FElems->Count() > 0 && FElems->First()->IsCircle() ? FElems->First()->AsCircle().CirRadius
                                                                                : Distance2D(p1, p2) / 2;
    DropPreview();
    FElems->Clear();
    T2DPoint c1, c2;
    // Two centres times two directions give four arcs. For points 8 apart, radius 5 puts the
    // centres 3 from the midpoint. Radius 4 makes both centres coincide with the midpoint, so only
    // the two half circles are offered.
    if (std::fabs(r - candidate) >= 0.001 && CirclesIntersection2D(p1, p2, r, r, c1, c2) == 2) {
      for (const T2DPoint& c : {c1, c2}) {
        FElems->AddArc(p1, p2, c, true);
        FElems->AddArc(p1, p2, c, false);
      }
    } else {
      const T2DPoint m = MidPoint2D(p1, p2);
      FElems->AddArc(p1, p2, m, true);
      FElems->AddArc(p1, p2, m, false);
    }
    FPointNum = 4;
    SetCursor(acPicker);
  }
  if (FPointNum >= 4 && FPointNum <= 7) SetCandidatePreview(Nearest(*FElems, CurPoint2D()));
}

// Fills FElemsList with the two arcs of sweep a over the chord, one on each side. The list stays
// empty when the points nearly coincide or the sweep is close to nothing or a full turn.
void TAddArcSubAction::MakeAngleCandidates(double a) {
  FElemsList->Clear();
  FArcAngle->SetValue(a * 180 / Pi);
  const T2DPoint p1 = FPoints[0], p2 = FPoints[1];
  const double h = Distance2D(p1, p2) / 2;
  const double s = std::sin(a / 2);
  if (std::fabs(s) < 0.001 || h < 0.001) return;
  // Radius from half chord and half sweep. A chord of 10 and 90 degrees give 5 / 0.7071 = 7.071,
  // with the centre 5 from the chord. 270 degrees gives the same radius and centres, so the a > Pi
  // argument below has to select the longer way round.
  const double rho = h / s;
  const double e = std::sqrt(std::max(0.0, rho * rho - h * h));
  const T2DPoint m = MidPoint2D(p1, p2);
  const T2DPoint n = Unit({p2.y - p1.y, p1.x - p2.x});
  FElemsList->AddArc(p1, p2, m + n * e, a > Pi);
  FElemsList->AddArc(p2, p1, m - n * e, a > Pi);
}

void TAddArcSubAction::PreviewNearestAngleCandidate() {
  T2DElement* nearest = Nearest(*FElemsList, CurPoint2D());
  if (nearest)
    SetOwnedPreview(nearest->MakeCopy());
  else
    DropPreview();
}

void TAddArcSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TAddSubAction::MouseMove(shift, x, y);
  const T2DPoint q = CurPoint2D();
  if (FMode == aam2PointAngAngle) {
    if (FPointNum == 1) {
      FPoints[1] = q;
      MakeAngleCandidates(FStartAngle);
    } else if (FPointNum >= 2) {
      MakeAngleCandidates(SweptToWorking(FArcAngle->GetValue()));
      PreviewNearestAngleCandidate();
    }
    Repaint();
    return;
  }
  // The slot of the point being sought follows the cursor. In these modes Click stores no point
  // itself; it only advances FPointNum, which freezes the last position.
  if (FPointNum <= 2) FPoints[FPointNum] = q;
  switch (FMode) {
  case aam3Point:
    if (FPointNum == 2) {
      T2DPoint c;
      // An end point on the start gives a circle with the first two points as its diameter.
      if (FPoints[0] == FPoints[2]) {
        auto circle = std::make_unique<T2DCircle>(Distance2D(FPoints[0], FPoints[1]) / 2);
        circle->Center = MidPoint2D(FPoints[0], FPoints[1]);
        SetOwnedPreview(std::move(circle));
      } else if (CircleCenterBy3Points(FPoints[0], FPoints[1], FPoints[2], c)) {
        auto arc = std::make_unique<T2DArc>(FPoints[0], FPoints[2], c, true);
        // The arc is tried counter-clockwise and inverted when it misses the middle point.
        if (arc->DistanceToPoint(FPoints[1]) > 0.001) arc->InvertDir();
        SetOwnedPreview(std::move(arc));
      } else {
        // Three points without a common circle are previewed as a straight line, and a click then
        // adds that line.
        SetOwnedPreview(std::make_unique<T2DLine>(FPoints[0], FPoints[2]));
      }
    } else if (FPointNum == 1) {
      SetOwnedPreview(std::make_unique<T2DLine>(FPoints[0], FPoints[1]));
    } else {
      DropPreview();
    }
    break;
  case aamCenter2Points:
    if (FPointNum == 1 || FPointNum == 2) MoveCenterMode(FPointNum);
    break;
  case aam2PointsRad:
    if (FPointNum >= 2) MoveRadiusMode();
    break;
  default: break;
  }
  Repaint();
}

bool TAddArcSubAction::CommitPreview() {
  TEditedContour* contour = EditContour();
  if (!FNewArc || !contour || FNewArc->ObjLength() <= 0.001) return false;
  // A copy is added because the preview may belong to FElems or to FOwnedPreview.
  contour->AddCopy(*FNewArc);
  ContourChanged();
  return true;
}

void TAddArcSubAction::Click() {
  TAddSubAction::Click();
  if ((FMode == aam3Point || FMode == aamCenter2Points) && FPointNum == 2) {
    CommitPreview();
    SetMode(FMode);
  } else if (FMode == aam2PointsRad && FPointNum > 2) {
    // A picked arc leaves the list so that it cannot be added twice. The pointer is cleared before
    // the deletion because FNewArc refers to that same element.
    T2DElement* picked = FNewArc;
    CommitPreview();
    if (picked && FElems->IndexOf(picked) >= 0) {
      FNewArc = nullptr;
      FElems->Delete(picked);
    }
    // Four offered arcs take the stage from 4 to 7, and the pick that empties the list restarts
    // the tool. With two half circles that already happens at stage 5.
    if (FElems->Count() > 0 && FPointNum < 8)
      ++FPointNum;
    else
      SetMode(FMode);
  } else if (FMode == aam2PointAngAngle) {
    const T2DPoint q = CurPoint2D();
    if (FPointNum == 0) {
      // Both points start equal, so MakeAngleCandidates only clears the old arcs until the mouse
      // moves.
      FPoints[0] = FPoints[1] = q;
      MakeAngleCandidates(FStartAngle);
      FPointNum = 1;
    } else if (FPointNum == 1) {
      FPoints[1] = q;
      FPointNum = 2;
      MakeAngleCandidates(FStartAngle);
      SetCursor(acPicker);
    } else {
      MakeAngleCandidates(SweptToWorking(FArcAngle->GetValue()));
      CommitPreview();
      DropPreview();
      FElemsList->Clear();
      FPointNum = 0;
      SetCursor(acPointer);
    }
  } else {
    if (FPointNum == 0 && (FMode == aamCenter2Points || FMode == aam2PointsRad)) BeginOrtho(FPoints[0]);
    ++FPointNum;
  }
  UpdatePrompt();
  Repaint();
}

void TAddArcSubAction::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == KeyEscape && FPointNum > 0) {
    key = 0;
    FRadius->SetVisible(false);
    FArcAngle->SetVisible(false);
    FArcLength->SetVisible(false);
    SetMode(FMode);
    Repaint();
    return;
  }
  TAddSubAction::KeyDown(key, shift);
}

void TAddArcSubAction::ValueTyped(IDynControl* sender) {
  const bool radiusTyped = sender == FRadius && FRadius->GetFixed();
  if (radiusTyped) {
    // UpdatePrompt releases the field's own fixed flag, so this flag remembers a typed radius
    // until SetMode. The sign is ignored and a radius near zero becomes 10.
    FFixedRad = true;
    double r = std::fabs(FRadius->GetValue());
    if (r < 0.001) r = 10;
    FRadius->SetValue(r);
  }
  // Angle and length describe the same sweep, so typing one releases the other. If both stayed
  // fixed, MoveCenterMode would follow the length alone.
  if (sender == FArcAngle && FArcAngle->GetFixed()) {
    FArcLength->SetFixed(false);
    FArcAngle->SetAutoFocus(true);
    FArcLength->SetAutoFocus(false);
  } else if (sender == FArcLength && FArcLength->GetFixed()) {
    FArcAngle->SetFixed(false);
    FArcLength->SetAutoFocus(true);
    FArcAngle->SetAutoFocus(false);
  }
  if (FMode != aam2PointAngAngle) {
    if (FArcAngle->GetValue() > 360) FArcAngle->SetValue(360);
    if (FArcLength->GetValue() < 1e-10) FArcLength->SetValue(1);
  }
  if (FMode == aam2PointsRad && radiusTyped) {
    // For points 8 apart FRad is 4: a typed 3 is raised to 4 and waits for another entry or a
    // click, while 5 is accepted and moves on to the choice of arcs.
    if (FRadius->GetValue() <= FRad - 0.001) {
      FRadius->SetValue(FRad);
    } else if (FPointNum == 2) {
      DoClick();
    } else if (FPointNum > 2) {
      // A new radius while arcs are offered offers them afresh.
      FPointNum = 3;
    }
  }
  if (FMode == aam2PointAngAngle && sender == FArcAngle && FPointNum >= 2) {
    const double deg = FArcAngle->GetValue();
    // An opening of zero or a full turn has no pair of arcs, so the field goes back to the last
    // accepted sweep. The clamping above leaves this mode out for that reason.
    if (deg <= 0 || deg >= 360) {
      FArcAngle->SetValue(FStartAngle * 180 / Pi);
    } else {
      MakeAngleCandidates(SweptToWorking(deg));
      PreviewNearestAngleCandidate();
      FStartAngle = SweptToWorking(deg);
      FPointNum = 3;
      UpdatePrompt();
    }
    FArcAngle->SetFixed(false);
  }
  // Repeats the mouse move so that the preview takes up the new values without waiting for the
  // cursor.
  DoMove();
}

void TAddArcSubAction::AfterDrawModel(TRenderer* render) {
  TAddSubAction::AfterDrawModel(render);
  if (!Editor()) return;
  switch (FMode) {
  case aamCenter2Points:
    if (FNewArc) DrawDynamic(render, *FNewArc);
    if (FPointNum >= 1) {
      DrawDynamic(render, T2DLine(FPoints[0], FPoints[1]));
      if (FNewArc && FNewArc->IsArc()) DrawDynamic(render, T2DLine(FPoints[0], FNewArc->AsArc().Pos2));
    }
    break;
  case aam2PointsRad:
    // All arcs still on offer are drawn, and the one a click would take is marked on top of them.
    for (const T2DElement* e : *FElems)
      DrawDynamic(render, *e);
    if (FNewArc) DrawSelector(render, *FNewArc, false);
    break;
  case aam2PointAngAngle:
    if (FPointNum >= 2) {
      for (const T2DElement* e : *FElemsList)
        DrawDynamic(render, *e);
      if (FNewArc) DrawSelector(render, *FNewArc, true);
    }
    break;
  default:
    if (FNewArc) DrawDynamic(render, *FNewArc);
    break;
  }
  // In the radius mode FPointNum counts on through the choice of arcs, so the crosses are limited
  // to the two points actually clicked.
  if (FMode == aam2PointsRad) {
    if (FPointNum >= 1) DrawCross(render, FPoints[0]);
    if (FPointNum >= 2) DrawCross(render, FPoints[1]);
  } else {
    for (int32_t i = 0; i < FPointNum && i < 3; ++i)
      DrawCross(render, FPoints[i]);
  }
}

} // namespace orv
