// The ellipse tool of the contour editor.
#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "contour/ContourShapeTools.h"

namespace orv {

namespace {

constexpr uint16_t KeyEscape = 27;
constexpr double Pi = std::numbers::pi;

// The unit vector for an angle in radians; multiplied by a length it gives the offset from a
// centre.
T2DPoint Dir(double angle) {
  return {std::cos(angle), std::sin(angle)};
}

// The captions of the fields A, B and C by way (the one- and two-letter
// ones are shown as written).
struct TWayCaptions {
  const char* A;
  const char* B;
  const char* C;
};
// Indexed by FNumberBtn, so the rows follow the order of the way buttons. The fields change their
// meaning with the way, whatever their names: in way 0 FBdistance holds the angle and FAngle the
// height, in ways 1 and 2 they hold the height and the angle, and in way 3 FAdistance is a
// diameter and both others are angles.
constexpr TWayCaptions WayCaptions[4] = {
    {"W", "Угол", "H"}, {"W", "H", "Угол"}, {"W", "H", "Угол"}, {"Диаметр", "Угол 1", "Угол 2"}};

std::string FieldCaption(const char* caption) {
  const std::string s = caption;
  return s.size() <= 2 ? s : TranslateStr(s);
}

} // namespace

TBaseAction* TContourEditorAction::AddEllipse() {
  return RunSubAction(TAddEllipseArcsSubAction::Class());
}

void TAddEllipseArcsSubAction::InitAction() {
  TAddSubAction::InitAction();
  const TContourEditorImages* images = Editor() ? &Editor()->BtnImages() : nullptr;
  // Only a button that has become checked starts a way. Unchecking the others here must not
  // restart anything, and a call for an unchecked button returns at once.
  auto onWay = [this](IDynControl* sender) {
    auto* b = dynamic_cast<IDynButton*>(sender);
    if (!b || !b->GetChecked()) return;
    for (IDynButton* other : {FBtn3Points, FBtnDiagonal, FBtnCentrAndPoint, FBtnRotateCircle})
      if (other != b) other->SetChecked(false);
    Reset();
  };
  FBtn3Points = AddPanelButton("Эллипс заданием осей", 0, images ? images->Ellipse1 : -1, onWay);
  FBtnDiagonal = AddPanelButton("Эллипс по диагонали прямоугольника", 1, images ? images->Ellipse3 : -1, onWay);
  FBtnCentrAndPoint =
      AddPanelButton("Эллипс по центру и вершине прямоугольника", 2, images ? images->Ellipse4 : -1, onWay);
  FBtnRotateCircle = AddPanelButton("Эллипс поворотом окружности", 3, images ? images->Ellipse2 : -1, onWay);
  FSep1 = AddPanelSeparator();
  GroupPanelButtons({FBtn3Points, FBtnDiagonal, FBtnCentrAndPoint, FBtnRotateCircle});
  FSep2 = AddPanelSeparator();
  auto onValue = [this](IDynControl* sender) { ValueTyped(sender); };
  FAdistance = AddPanelFloat("W", 1, onValue, false);
  FBdistance = AddPanelFloat("Угол", 2, onValue);
  FAngle = AddPanelFloat("H", 3, onValue, false);
  // Comes last because Reset reads all four buttons and writes to all three fields without
  // checking them for null.
  Reset();
}

void TAddEllipseArcsSubAction::DoneAction() {
  TAddSubAction::DoneAction();
  FEllipse.reset();
  FIsCenterPoint = FIsFirstPoint = FIsSecondPoint = false;
}

void TAddEllipseArcsSubAction::SaveSettings(TXmlNode node) {
  node.WriteInteger("BtnEllipse2D", FNumberBtn, 0);
}

void TAddEllipseArcsSubAction::LoadSettings(TXmlNode node) {
  const int32_t way = node.ReadInteger("BtnEllipse2D", 0);
  IDynButton* buttons[] = {FBtn3Points, FBtnDiagonal, FBtnCentrAndPoint, FBtnRotateCircle};
  // A stored number outside 0 to 3 falls back to way 0: 7 checks the first button. The array order
  // is the numbering of the ways and has to agree with Reset.
  const int32_t checked = way >= 0 && way <= 3 ? way : 0;
  for (int32_t i = 0; i < 4; ++i)
    buttons[i]->SetChecked(i == checked);
  Reset();
}

// Back to the first stage of the way whose button is checked; way 0 when none is. The flags and
// FNumberBtn are settled before the captions and the prompt, which are chosen by them.
void TAddEllipseArcsSubAction::Reset() {
  FEllipse.reset();
  FNumberBtn = FBtnRotateCircle->GetChecked()    ? 3
               : FBtnCentrAndPoint->GetChecked() ? 2
               : FBtnDiagonal->GetChecked()      ? 1
                                                 : 0;
  FIsCenterPoint = FIsFirstPoint = FIsSecondPoint = false;
  FIsError = false;
  FHasRect = false;
  EndOrtho();
  const TWayCaptions& c = WayCaptions[FNumberBtn];
  FAdistance->SetCaption(FieldCaption(c.A));
  FBdistance->SetCaption(FieldCaption(c.B));
  FAngle->SetCaption(FieldCaption(c.C));
  for (IDynFloat* f : {FAdistance, FBdistance, FAngle}) {
    f->SetFixed(false);
    f->SetVisible(false);
    f->SetValue(0);
  }
  Repaint();
  UpdateHint();
}

// The stage, counted from 1, is not stored but derived from the flags. Way 0 uses FIsCenterPoint
// and FIsFirstPoint, ways 1 and 2 use FIsFirstPoint and FIsSecondPoint, and way 3 uses all three
// and so has a fourth stage. Setting a flag is what moves the tool on.
int32_t TAddEllipseArcsSubAction::Stage() const {
  switch (FNumberBtn) {
  case 0: return FIsFirstPoint ? 3 : FIsCenterPoint ? 2 : 1;
  case 3: return FIsSecondPoint ? 4 : FIsFirstPoint ? 3 : FIsCenterPoint ? 2 : 1;
  default: return FIsSecondPoint ? 3 : FIsFirstPoint ? 2 : 1;
  }
}

void TAddEllipseArcsSubAction::UpdateHint() {
  // The error prompt has priority over the stage prompt and stays until a build succeeds or the
  // construction is reset.
  if (FIsError) {
    SetErrorHint(TranslateStr("Требуемое построение выполнить невозможно"));
    return;
  }
  static const char* const hints[4][4] = {
      {"Укажите начальную точку первой оси", "Укажите конечную точку первой оси", "Укажите конечную точку второй оси",
       ""},
      {"Укажите начальную точку диагонали описанного прямоугольника",
       "Укажите конечную точку диагонали описанного прямоугольника",
       "Укажите угол между стороной прямоугольника и осью 0X", ""},
      {"Укажите центр описанного прямоугольника", "Укажите конечную точку диагонали описанного прямоугольника",
       "Укажите угол между стороной прямоугольника и осью 0X", ""},
      {"Укажите центр окружности", "Укажите диаметр окружности", "Укажите угол между окружностью и плоскостью экрана",
       "Укажите угол между большой полуосью и осью 0X"}};
  SetHint(TranslateStr(hints[FNumberBtn][Stage() - 1]));
}

// The common end of all ways: z is the centre, q the end of the first axis, r1 and r2 the
// half-axes. On failure the ellipse is dropped, so Commit has nothing to add, and callers use the
// result to decide whether to go on to the next stage.
bool TAddEllipseArcsSubAction::Build(const T2DPoint& z, const T2DPoint& q, double r1, double r2) {
  // Written as a negated conjunction so that NaN is rejected too, since every comparison with it
  // is false. A half-axis of 0.0005 fails, 0.001 still passes.
  if (!(r1 >= 0.001 && r2 >= 0.001 && r1 <= 2147483647 && r2 <= 2147483647)) {
    FEllipse.reset();
    FIsError = true;
    Repaint();
    UpdateHint();
    return false;
  }
  FIsError = false;
  if (!FEllipse)
    FEllipse = std::make_unique<T2DElemList>();
  else
    FEllipse->Clear();
  BuildEllipse(z, q, r1, r2, *FEllipse);
  Repaint();
  UpdateHint();
  return true;
}

// Callers set the stage flag first, so that the move made here already belongs to the new stage.
void TAddEllipseArcsSubAction::MoveCursorTo(const T2DPoint& p) {
  const T2DPoint s = WorkingToScreen(p);
  SetPos3(Point2DTo3D(p));
  // Half a pixel is subtracted because a pixel's centre lies at its index plus a half: the screen
  // position 10.5 gives pixel 10.
  DoMove(static_cast<int32_t>(std::lround(s.x - 0.5)), static_cast<int32_t>(std::lround(s.y - 0.5)));
}

void TAddEllipseArcsSubAction::Commit() {
  // After a rejected build the tool stays at its stage with the points kept, and the user can try
  // another size.
  if (!FEllipse) return;
  EndOrtho();
  if (TEditedContour* contour = EditContour()) {
    contour->AddList(*FEllipse, true);
    ContourChanged();
  }
  Reset();
}

// ---- Way 0: by axes ----

void TAddEllipseArcsSubAction::AxisFromCursor(const T2DPoint& p) {
  double a;
  // In way 0 FCenter is the start of the first axis, not the centre of the ellipse. With W typed
  // and the angle free, the cursor gives the direction only: W = 40 and a cursor at 30 degrees put
  // FFirstPoint 40 away from FCenter at 30 degrees.
  if (!FAdistance->GetFixed() || FBdistance->GetFixed()) {
    FFirstPoint = p;
    FAdistance->SetValue(Distance2D(FCenter, p));
    a = DirectionAngle2D(FCenter, p);
  } else {
    a = DirectionAngle2D(FCenter, p);
    FFirstPoint = FCenter + Dir(a) * FAdistance->GetValue();
  }
  double shown = AngleToDisplayed(a);
  // The field shows a full turn without negative values: -90 becomes 270.
  if (shown < 0) shown += 360;
  FBdistance->SetValue(shown);
}

// The first axis runs from FCenter to FFirstPoint, so the centre is its middle. For the axis (0,
// 0) to (10, 0) and the cursor at (3, 4) the centre is (5, 0), the half-axes are 5 and 4, and the
// H field shows 8.
bool TAddEllipseArcsSubAction::BuildAxes() {
  const T2DPoint z = MidPoint2D(FCenter, FFirstPoint);
  double r2;
  if (FAngle->GetFixed()) {
    r2 = FAngle->GetValue() / 2;
  } else {
    const T2DPoint p = CurPoint2D();
    // The distance is measured to the infinite line of the axis, so sliding the cursor along the
    // axis does not change the height.
    const double d = DistanceToLine2D(p, FCenter, FFirstPoint - FCenter);
    FAngle->SetValue(2 * d);
    r2 = d;
  }
  return Build(z, FFirstPoint, FAdistance->GetValue() / 2, r2);
}

// ---- Ways 1 and 2: by the circumscribed rectangle ----

void TAddEllipseArcsSubAction::RectSides(const T2DPoint& p, double& dx, double& dy) const {
  // In way 2 FFirstPoint is the centre, so the cursor's offset is half a side. From (10, 10) to
  // (13, 8) way 1 gives the sides 3 and -2, way 2 gives 6 and -4.
  const double f = FNumberBtn == 2 ? 2 : 1;
  dx = f * (p.x - FFirstPoint.x);
  dy = f * (p.y - FFirstPoint.y);
  // A typed side keeps its length and takes only its sign from the cursor, so the rectangle still
  // opens towards it: W = 20 with the cursor to the left gives -20.
  if (FAdistance->GetFixed()) dx = p.x < FFirstPoint.x ? -FAdistance->GetValue() : FAdistance->GetValue();
  if (FBdistance->GetFixed()) dy = p.y < FFirstPoint.y ? -FBdistance->GetValue() : FBdistance->GetValue();
}

// The sides are signed, while the fields and the half-axes take their absolute values. The centre
// of the ellipse is the middle of the diagonal AC, and its first axis ends at the middle of the
// side CD.
bool TAddEllipseArcsSubAction::BuildRectByCorner(double dx, double dy, double a) {
  FAdistance->SetValue(std::fabs(dx));
  FBdistance->SetValue(std::fabs(dy));
  FAngle->SetValue(AngleToDisplayed(a));
  const TRectCorners r = RectByCorner(FFirstPoint, dx, dy, a);
  FAPoint = r.A;
  FBPoint = r.B;
  FCPoint = r.C;
  FDPoint = r.D;
  // Set before Build, so that the rectangle is drawn even when the ellipse is rejected as too
  // flat.
  FHasRect = true;
  return Build(MidPoint2D(r.A, r.C), MidPoint2D(r.C, r.D), std::fabs(dx) / 2, std::fabs(dy) / 2);
}

bool TAddEllipseArcsSubAction::BuildRectByCentre(double w, double h, double a) {
  FAdistance->SetValue(std::fabs(w));
  FBdistance->SetValue(std::fabs(h));
  FAngle->SetValue(AngleToDisplayed(a));
  const T2DPoint m = FFirstPoint;
  const TRectCorners r = RectByCentre(m, w, h, a);
  FAPoint = r.A;
  FBPoint = r.B;
  FCPoint = r.C;
  FDPoint = r.D;
  FHasRect = true;
  // A negative w puts the end point on the opposite side of the centre, which is still the same
  // axis; the half-axes themselves must be positive.
  return Build(m, m + Dir(a) * (w / 2), std::fabs(w) / 2, std::fabs(h) / 2);
}

bool TAddEllipseArcsSubAction::BuildRect(const T2DPoint& p, double a) {
  double dx, dy;
  if (FIsSecondPoint) {
    // The sides were fixed when the angle stage began.
    const double f = FNumberBtn == 2 ? 2 : 1;
    // FSecondPoint was stored as the side divided by f, so multiplying restores it: in way 2 a
    // side of 6 was stored as an offset of 3. The point p no longer affects the sides here.
    dx = f * (FSecondPoint.x - FFirstPoint.x);
    dy = f * (FSecondPoint.y - FFirstPoint.y);
  } else {
    RectSides(p, dx, dy);
  }
  return FNumberBtn == 1 ? BuildRectByCorner(dx, dy, a) : BuildRectByCentre(dx, dy, a);
}

// ---- Way 3: by turning a circle ----

double TAddEllipseArcsSubAction::TurnRadius() const {
  return Distance2D(FCenter, FFirstPoint);
}

// The first half-axis is the circle's radius r, the second its projection r * cos(t1) after the
// tilt t1. The angle t2 turns the result in the plane: a typed value wins, then the direction to
// dir, otherwise it is 0.
bool TAddEllipseArcsSubAction::BuildTurned(double r, const T2DPoint& tilt, const T2DPoint* dir) {
  double t1;
  if (FBdistance->GetFixed()) {
    t1 = FBdistance->GetValue() * Pi / 180;
  } else {
    const double e = std::fabs(tilt.y - FCenter.y);
    // The tilt falls linearly from 90 degrees at the centre's height to 0 at the distance r. With
    // r = 10 and e = 5 it is 45 degrees, and the second half-axis is about 7.07. The test e >= r
    // also keeps a zero radius out of the division.
    t1 = e >= r ? 0 : Pi / 2 - (e / r) * Pi / 2;
  }
  double t2 = 0;
  if (FAngle->GetFixed())
    t2 = AngleToWorking(FAngle->GetValue());
  else if (dir)
    t2 = DirectionAngle2D(FCenter, *dir);
  FAdistance->SetValue(2 * r);
  FBdistance->SetValue(t1 * 180 / Pi);
  FAngle->SetValue(AngleToDisplayed(t2));
  // The cosine is negative for a typed tilt above 90 degrees, so its absolute value is taken: 120
  // degrees gives half of r.
  return Build(FCenter, FCenter + Dir(t2) * r, r, std::fabs(r * std::cos(t1)));
}

// ---- Events ----

void TAddEllipseArcsSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TAddSubAction::MouseMove(shift, x, y);
  const T2DPoint p = CurPoint2D();
  const int32_t stage = Stage();
  // Before the first point is given there is nothing to preview.
  if (stage == 1) return;
  switch (FNumberBtn) {
  case 0:
    if (stage == 2)
      AxisFromCursor(p);
    else
      BuildAxes();
    break;
  case 1:
  case 2: {
    // A typed angle already applies while the sides are being drawn. A free one is 0 at that stage
    // and follows the direction from FFirstPoint to the cursor afterwards.
    double a = FAngle->GetFixed() ? AngleToWorking(FAngle->GetValue()) : 0;
    if (stage == 3 && !FAngle->GetFixed()) a = DirectionAngle2D(FFirstPoint, p);
    BuildRect(p, a);
    break;
  }
  default:
    if (stage == 2) {
      if (!FBdistance->GetFixed()) {
        const double r = FAdistance->GetFixed() ? FAdistance->GetValue() / 2 : Distance2D(FCenter, p);
        FBdistance->SetValue(0);
        FAngle->SetValue(0);
        // The circle is shown as an ellipse with equal half-axes. Its axis end may lie in any
        // direction, so +X is taken.
        Build(FCenter, FCenter + T2DPoint{r, 0}, r, r);
        FAdistance->SetValue(2 * r);
      }
    } else if (stage == 3) {
      if (!FAngle->GetFixed()) {
        FSecondPoint = p;
        BuildTurned(TurnRadius(), FSecondPoint, nullptr);
      }
    } else {
      // The tilt point stays as it was at the previous stage; the cursor now gives only the
      // direction of the large axis.
      BuildTurned(TurnRadius(), FSecondPoint, &p);
    }
    break;
  }
  Repaint();
}

void TAddEllipseArcsSubAction::Click() {
  TAddSubAction::Click();
  const T2DPoint p = CurPoint2D();
  const int32_t stage = Stage();
  switch (FNumberBtn) {
  case 0:
    if (stage == 1) {
      // FFirstPoint starts at the same place, so that a drawing before the next move shows no axis
      // end left over from an earlier ellipse.
      FCenter = FFirstPoint = p;
      FIsCenterPoint = true;
      BeginOrtho(p);
      FAdistance->SetVisible(true);
      FBdistance->SetVisible(true);
    } else if (stage == 2) {
      AxisFromCursor(p);
      // The clicked axis is fixed as if it had been typed. ValueTyped then finds W and the angle
      // already given, and typing H alone completes the ellipse.
      FAdistance->SetFixed(true);
      FBdistance->SetFixed(true);
      FIsFirstPoint = true;
      FAngle->SetVisible(true);
      EndOrtho();
    } else {
      Commit();
      return;
    }
    break;
  case 1:
  case 2:
    if (stage == 1) {
      FFirstPoint = p;
      FIsFirstPoint = true;
      FAdistance->SetVisible(true);
      FBdistance->SetVisible(true);
    } else if (stage == 2) {
      double dx, dy;
      RectSides(p, dx, dy);
      const double f = FNumberBtn == 2 ? 2 : 1;
      // The corner is computed from the sides rather than taken from the click, because a typed
      // side may differ from the cursor's offset.
      FSecondPoint = FFirstPoint + T2DPoint{dx / f, dy / f};
      if (BuildRect(p, 0)) {
        FIsSecondPoint = true;
        FAdistance->SetFixed(true);
        FBdistance->SetFixed(true);
        FAngle->SetVisible(true);
        FAngle->SetAutoFocus(true);
        BeginOrtho(FFirstPoint);
        UpdateHint();
        // For way 2 the cursor goes level with the centre. The angle stage then starts with the
        // side along the X axis instead of jumping to the direction of the diagonal.
        MoveCursorTo(FNumberBtn == 1 ? FDPoint : T2DPoint{p.x, FFirstPoint.y});
      }
    } else {
      Commit();
      return;
    }
    break;
  default:
    if (stage == 1) {
      FCenter = p;
      FIsCenterPoint = true;
      FAdistance->SetVisible(true);
      FBdistance->SetVisible(false);
      FAngle->SetVisible(false);
      FBdistance->SetValue(0);
      FAngle->SetValue(0);
    } else if (stage == 2) {
      // Only the distance to the centre matters later, so for a typed diameter the point is placed
      // straight above: a diameter of 40 gives a point 20 higher.
      FFirstPoint = FAdistance->GetFixed() ? FCenter + T2DPoint{0, FAdistance->GetValue() / 2} : p;
      const double r = TurnRadius();
      if (Build(FCenter, FCenter + T2DPoint{r, 0}, r, r)) {
        FAdistance->SetValue(2 * r);
        FIsFirstPoint = true;
        FBdistance->SetVisible(true);
        FBdistance->SetAutoFocus(true);
        UpdateHint();
        // At the height r above the centre the tilt is 0, so the next stage begins with the
        // untilted circle.
        MoveCursorTo(FCenter + T2DPoint{0, r});
      }
    } else if (stage == 3) {
      const double r = TurnRadius();
      FSecondPoint =
          FBdistance->GetFixed() ? FCenter + T2DPoint{0, r * std::cos(FBdistance->GetValue() * Pi / 180)} : p;
      if (BuildTurned(r, FSecondPoint, nullptr)) {
        FIsSecondPoint = true;
        FAngle->SetVisible(true);
        FAngle->SetAutoFocus(true);
        UpdateHint();
        // To the right of the centre the direction is 0, so the turning stage begins with the
        // large axis along X.
        MoveCursorTo(FCenter + T2DPoint{r, 0});
      }
    } else {
      Commit();
      return;
    }
    break;
  }
  UpdateHint();
  Repaint();
}

// A typed value is a fixed field, and once enough of them are fixed the tool moves on or commits
// as it would after a click. Before the first point there is nothing to apply the values to.
void TAddEllipseArcsSubAction::ValueTyped(IDynControl* sender) {
  const int32_t stage = Stage();
  if (stage == 1) return;
  switch (FNumberBtn) {
  case 0: {
    // A height has no sign: -8 is taken as 8.
    if (FAngle->GetFixed()) FAngle->SetValue(std::fabs(FAngle->GetValue()));
    const bool w = FAdistance->GetFixed(), a = FBdistance->GetFixed(), h = FAngle->GetFixed();
    if ((w || a) && stage == 2)
      FFirstPoint = FCenter + Dir(AngleToWorking(FBdistance->GetValue())) * FAdistance->GetValue();
    if (w && a && h) {
      if (!FIsFirstPoint) FFirstPoint = FCenter + Dir(AngleToWorking(FBdistance->GetValue())) * FAdistance->GetValue();
      FIsFirstPoint = true;
      if (Build(MidPoint2D(FCenter, FFirstPoint), FFirstPoint, FAdistance->GetValue() / 2, FAngle->GetValue() / 2))
        Commit();
    } else if (w && a && !FIsFirstPoint) {
      FIsFirstPoint = true;
      EndOrtho();
      FAngle->SetVisible(true);
      // The height is not known yet, so the smallest half-axis that Build accepts is used and the
      // preview is almost a segment.
      Build(MidPoint2D(FCenter, FFirstPoint), FFirstPoint, FAdistance->GetValue() / 2, 0.001);
    }
    break;
  }
  case 1:
  case 2: {
    const bool w = FAdistance->GetFixed(), h = FBdistance->GetFixed(), a = FAngle->GetFixed();
    const T2DPoint p = CurPoint2D();
    if (stage == 2 && w && h && !a) {
      double dx, dy;
      RectSides(p, dx, dy);
      const double f = FNumberBtn == 2 ? 2 : 1;
      // Built before FIsSecondPoint is set, so BuildRect still takes the sides from the typed
      // values and the cursor. If the build fails the stage does not change.
      if (BuildRect(p, 0)) {
        FSecondPoint = FFirstPoint + T2DPoint{dx / f, dy / f};
        FIsSecondPoint = true;
        FAngle->SetVisible(true);
        FAngle->SetAutoFocus(true);
        BeginOrtho(FFirstPoint);
        UpdateHint();
        MoveCursorTo(FNumberBtn == 1 ? FDPoint : T2DPoint{FCPoint.x, FFirstPoint.y});
      }
    } else if (stage == 3 && a) {
      if (BuildRect(p, AngleToWorking(FAngle->GetValue()))) Commit();
    } else if (stage == 2) {
      // With only some of the values given, the preview is refreshed and the stage stays.
      BuildRect(p, a ? AngleToWorking(FAngle->GetValue()) : 0);
    }
    break;
  }
  default: {
    // The focus goes round A, B, C as values are typed.
    IDynFloat* next = sender == FAdistance ? FBdistance : sender == FBdistance ? FAngle : FAdistance;
    for (IDynFloat* f : {FAdistance, FBdistance, FAngle})
      f->SetAutoFocus(f == next);
    if (FAngle->GetFixed()) {
      // Needs the circle, hence stage 3 or later. The build is tried first, so that a rejected
      // shape does not lead to a click.
      if (stage >= 3 && BuildTurned(TurnRadius(), FSecondPoint, nullptr)) DoClick();
    } else if ((sender == FAdistance && FAdistance->GetFixed()) || (sender == FBdistance && FBdistance->GetFixed())) {
      // A typed diameter or tilt confirms its stage like a click; Click then reads the fixed field
      // instead of the cursor.
      DoClick();
    }
    break;
  }
  }
  Repaint();
}

void TAddEllipseArcsSubAction::KeyDown(uint16_t& key, TShiftState shift) {
  // Escape first abandons the ellipse in progress and keeps the chosen way. With no ellipse built
  // the key goes on to the base class.
  if (key == KeyEscape && FEllipse) {
    FEllipse.reset();
    FIsCenterPoint = FIsFirstPoint = FIsSecondPoint = false;
    FIsError = false;
    FHasRect = false;
    EndOrtho();
    for (IDynFloat* f : {FAdistance, FBdistance, FAngle}) {
      f->SetFixed(false);
      f->SetVisible(false);
      f->SetValue(0);
    }
    UpdateHint();
    Repaint();
    // The key is passed by reference; zero tells the caller that it has been used up.
    key = 0;
    return;
  }
  TAddSubAction::KeyDown(key, shift);
}

void TAddEllipseArcsSubAction::AfterDrawModel(TRenderer* render) {
  TAddSubAction::AfterDrawModel(render);
  if (!Editor()) return;
  const int32_t stage = Stage();
  if (FNumberBtn == 0 && stage >= 2) {
    DrawDynamic(render, T2DLine(FCenter, FFirstPoint));
    DrawCross(render, FCenter, 0.5);
    if (stage >= 3) {
      const T2DPoint m = MidPoint2D(FCenter, FFirstPoint);
      T2DPoint n = FFirstPoint - FCenter;
      const double l = n.Length();
      // The unit normal to the first axis. A zero-length axis has no normal, so (0, 1) stands in
      // and the division by zero is avoided. For the axis (0, 0) to (10, 0) and H = 8 the second
      // axis runs from (5, 4) to (5, -4).
      n = l > 1e-10 ? T2DPoint{-n.y / l, n.x / l} : T2DPoint{0, 1};
      const double h = FAngle->GetValue() / 2;
      const T2DPoint a = m + n * h, b = m - n * h;
      DrawDynamic(render, T2DLine(a, b));
      DrawCross(render, a, 0.5);
      DrawCross(render, b, 0.5);
      DrawCross(render, FFirstPoint, 0.5);
    }
  }
  if ((FNumberBtn == 1 || FNumberBtn == 2) && stage >= 2 && FHasRect) {
    T2DElemList sides;
    RectLines({FAPoint, FBPoint, FCPoint, FDPoint}, sides);
    for (T2DElement* e : sides)
      DrawDynamic(render, *e);
    DrawCross(render, FFirstPoint, 0.5);
  }
  if (FEllipse) {
    for (T2DElement* e : *FEllipse)
      DrawDynamic(render, *e);
    DrawCross(render, FCenter, 0.5);
  }
}

} // namespace orv
