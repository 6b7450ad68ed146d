// The rectangle tool of the contour editor.
#include <cmath>

#include "base/Localization.h"
#include "contour/ContourShapeTools.h"

namespace orv {

namespace {

// Draws a rectangle interactively and adds its four sides to the edited contour. FMode selects the
// two-point (2), three-point (3) or centre-and-vertex (4) construction, while FIsFirstPoint and
// FIsSecondPoint tell how far it has got. Mouse moves and typed values both go through SetByCorner
// or SetByCentre, which refresh the panel fields and the four stored corners. Click advances the
// stage, and BeginStage must follow a change of the flags because it sets the captions, visible
// fields and hint from them.
constexpr uint16_t KeyEscape = 27;
const char* const ImpossibleText = "Требуемое построение выполнить невозможно";

} // namespace

TBaseAction* TContourEditorAction::AddRect() {
  return RunSubAction(TAddRectSubAction::Class());
}

void TAddRectSubAction::InitAction() {
  TAddSubAction::InitAction();
  const TContourEditorImages* images = Editor() ? &Editor()->BtnImages() : nullptr;
  auto onMode = [this](IDynControl* sender) { ModeClicked(sender); };
  // The numbers 2, 3 and 4 come back through GetTag as the new FMode, so they must agree with the
  // comparisons in the rest of the tool.
  FBtnDiagonal = AddPanelButton("Прямоугольник по двум точкам", 2, images ? images->Rect2Points : -1, onMode);
  FBtn3Points = AddPanelButton("Прямоугольник по трем точкам", 3, images ? images->Rect3Points : -1, onMode);
  FBtnCentrAndPoint =
      AddPanelButton("Прямоугольник по центру и вершине", 4, images ? images->RectCentrAndPoint : -1, onMode);
  GroupPanelButtons({FBtnDiagonal, FBtn3Points, FBtnCentrAndPoint});
  auto onValue = [this](IDynControl* sender) { ValuesChanged(sender); };
  FWidth = AddPanelFloat("W", 1, onValue, false);
  FHeight = AddPanelFloat("H", 2, onValue, false);
  FAngle = AddPanelFloat("Угол", 3, onValue);
  FMode = 2;
  FIsFirstPoint = FIsSecondPoint = false;
  BeginStage();
}

void TAddRectSubAction::DoneAction() {
  TAddSubAction::DoneAction();
}

void TAddRectSubAction::SaveSettings(TXmlNode node) {
  node.WriteInteger("BtnRect2D", FMode, 2);
}

void TAddRectSubAction::LoadSettings(TXmlNode node) {
  const int32_t mode = node.ReadInteger("BtnRect2D", 2);
  // A stored number outside 2 to 4, such as 7, falls back to the two-point mode. The buttons must
  // already exist here, so InitAction has to run first.
  FMode = mode >= 2 && mode <= 4 ? mode : 2;
  FBtnDiagonal->SetChecked(FMode == 2);
  FBtn3Points->SetChecked(FMode == 3);
  FBtnCentrAndPoint->SetChecked(FMode == 4);
  FIsFirstPoint = FIsSecondPoint = false;
  BeginStage();
}

void TAddRectSubAction::ModeClicked(IDynControl* sender) {
  auto* b = dynamic_cast<IDynButton*>(sender);
  if (!b || !b->GetChecked()) return;
  for (IDynButton* other : {FBtnDiagonal, FBtn3Points, FBtnCentrAndPoint})
    if (other != b) other->SetChecked(false);
  FIsFirstPoint = FIsSecondPoint = false;
  FMode = b->GetTag();
  EndOrtho();
  BeginStage();
}

void TAddRectSubAction::BeginStage() {
  const bool three = FMode == 3;
  if (!FIsFirstPoint) {
    // In three-point mode the second field holds the angle and the third the height, so the
    // captions change places. Code that means the height or the angle whatever the mode goes
    // through HField and AField.
    FHeight->SetCaption(three ? TranslateStr("Угол") : "H");
    FAngle->SetCaption(three ? "H" : TranslateStr("Угол"));
    // Fixed flags are cleared with the values, so nothing typed for the last rectangle binds the
    // next one.
    for (IDynFloat* f : {FWidth, FHeight, FAngle}) {
      f->SetVisible(false);
      f->SetFixed(false);
      f->SetValue(0);
    }
    SetHint(TranslateStr(FMode == 2 ? "Укажите начало диагонали"
                         : three    ? "Укажите первую точку основания"
                                    : "Укажите центр прямоугольника"));
  } else if (!FIsSecondPoint) {
    FWidth->SetVisible(true);
    FWidth->SetAutoFocus(true);
    if (three) {
      FHeight->SetVisible(true); // the angle
      FHeight->SetAutoFocus(true);
      FAngle->SetVisible(false); // the height
      SetHint(TranslateStr("Укажите вторую точку основания"));
    } else {
      FHeight->SetVisible(true);
      FHeight->SetAutoFocus(FMode == 2);
      FAngle->SetVisible(false);
      SetHint(TranslateStr(FMode == 2 ? "Укажите конец диагонали" : "Укажите вершину прямоугольника"));
    }
  } else {
    for (IDynFloat* f : {FWidth, FHeight, FAngle}) {
      f->SetVisible(true);
      f->SetAutoFocus(false);
    }
    HField()->SetAutoFocus(three);
    AField()->SetAutoFocus(!three);
    SetHint(TranslateStr(three ? "Задайте высоту" : "Укажите угол между стороной прямоугольника и осью 0X"));
  }
  Repaint();
}

// The fields show sizes without a sign, while the signed w and h decide on which side of a the
// corners fall. SignedW and SignedH restore the sign when a size is read back.
bool TAddRectSubAction::SetByCorner(const T2DPoint& a, double w, double h, double ang) {
  FWidth->SetValue(std::fabs(w));
  HField()->SetValue(std::fabs(h));
  AField()->SetValue(AngleToDisplayed(ang));
  const TRectCorners r = RectByCorner(a, w, h, ang);
  FAPoint = r.A;
  FBPoint = r.B;
  FCPoint = r.C;
  FDPoint = r.D;
  return true;
}

bool TAddRectSubAction::SetByCentre(const T2DPoint& m, double w, double h, double ang) {
  AField()->SetValue(AngleToDisplayed(ang));
  FWidth->SetValue(std::fabs(w));
  HField()->SetValue(std::fabs(h));
  const TRectCorners r = RectByCentre(m, w, h, ang);
  FAPoint = r.A;
  FBPoint = r.B;
  FCPoint = r.C;
  FDPoint = r.D;
  FCenter = m;
  FFirstPoint = m;
  return true;
}

double TAddRectSubAction::TypedAngle() const {
  return AngleToWorking(AField()->GetValue());
}

// The field has no sign, so the cursor supplies it: a typed 5 with the first point at x = 10 and
// the cursor at x = 4 gives -5.
double TAddRectSubAction::SignedW() const {
  const double w = FWidth->GetValue();
  return CurPoint2D().x < FFirstPoint.x ? -w : w;
}

double TAddRectSubAction::SignedH() const {
  const double h = HField()->GetValue();
  return CurPoint2D().y < FFirstPoint.y ? -h : h;
}

// The side of the base on which the cursor lies sets the sign of the height; a cursor exactly on
// the base line gives plus.
double TAddRectSubAction::BaseSideHeight(double h) const {
  return Orientation2D(FFirstPoint, FSecondPoint, CurPoint2D()) > 0 ? -h : h;
}

void TAddRectSubAction::MoveCursorTo(const T2DPoint& p) {
  const T2DPoint s = WorkingToScreen(p);
  SetPos3(Point2DTo3D(p));
  // Taking off 0.5 before rounding picks the pixel that contains the point: 10.2 and 10.9 both
  // give 10.
  DoMove(static_cast<int32_t>(std::lround(s.x - 0.5)), static_cast<int32_t>(std::lround(s.y - 0.5)));
}

void TAddRectSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TAddSubAction::MouseMove(shift, x, y);
  if (!FIsFirstPoint) return;
  const T2DPoint p = CurPoint2D();
  const T2DPoint f = FFirstPoint;
  const bool wFixed = FWidth->GetFixed(), hFixed = HField()->GetFixed(), aFixed = AField()->GetFixed();
  if (FMode == 2) {
    if (!FIsSecondPoint) {
      // A single typed size holds while the cursor drives the other one; its sign still follows
      // the cursor.
      if (wFixed && !hFixed)
        SetByCorner(f, SignedW(), p.y - f.y, TypedAngle());
      else if (hFixed && !wFixed)
        SetByCorner(f, p.x - f.x, SignedH(), TypedAngle());
      else
        SetByCorner(f, p.x - f.x, p.y - f.y, TypedAngle());
    } else {
      SetByCorner(f, FSecondPoint.x - f.x, FSecondPoint.y - f.y, DirectionAngle2D(f, p));
    }
  } else if (FMode == 3) {
    if (!FIsSecondPoint) {
      if (aFixed && !wFixed)
        SetByCorner(f, Distance2D(p, f), 0, TypedAngle());
      else if (wFixed && !aFixed)
        SetByCorner(f, FWidth->GetValue(), 0, DirectionAngle2D(f, p));
      else
        SetByCorner(f, Distance2D(p, f), 0, DirectionAngle2D(f, p));
    } else {
      const double d = DistanceToSegment2D(p, f, FSecondPoint);
      SetByCorner(f, FWidth->GetValue(), BaseSideHeight(d), DirectionAngle2D(f, FSecondPoint));
    }
  } else {
    if (!FIsSecondPoint) {
      // The cursor marks a vertex, half a side from the centre on each axis, hence the doubling:
      // centre (0, 0) and cursor (3, 2) give 6 by 4.
      if (wFixed && !hFixed)
        SetByCentre(f, SignedW(), 2 * (p.y - f.y), TypedAngle());
      else if (hFixed && !wFixed)
        SetByCentre(f, 2 * (p.x - f.x), SignedH(), TypedAngle());
      else
        SetByCentre(f, 2 * (p.x - f.x), 2 * (p.y - f.y), TypedAngle());
    } else {
      SetByCentre(f, FWidth->GetValue(), FHeight->GetValue(), DirectionAngle2D(f, p));
    }
  }
  Repaint();
}

void TAddRectSubAction::Click() {
  TAddSubAction::Click();
  const T2DPoint p = CurPoint2D();
  if (!FIsFirstPoint) {
    FFirstPoint = FSecondPoint = p;
    FIsFirstPoint = true;
    if (FMode == 3) BeginOrtho(p);
    BeginStage();
    return;
  }
  if (FIsSecondPoint) {
    Commit();
    return;
  }
  const T2DPoint f = FFirstPoint;
  if (FMode == 2) {
    // The opposite corner is taken instead of the cursor, since a typed width or height can put it
    // elsewhere.
    FSecondPoint = FCPoint;
    SetByCorner(f, FSecondPoint.x - f.x, FSecondPoint.y - f.y, 0);
    FIsSecondPoint = true;
    BeginOrtho(f);
    BeginStage();
    // With the cursor on D, its direction from the first point is that of the current side, so
    // turning starts without a jump.
    MoveCursorTo(FDPoint);
  } else if (FMode == 3) {
    FSecondPoint = p;
    SetByCorner(f, FWidth->GetValue(), FAngle->GetValue(), TypedAngle());
    FIsSecondPoint = true;
    BeginStage();
  } else {
    FSecondPoint = p;
    SetByCentre(f, FWidth->GetValue(), FHeight->GetValue(), TypedAngle());
    FIsSecondPoint = true;
    BeginOrtho(f);
    BeginStage();
    // The cursor goes to the right of the centre, where its direction is 0 and matches a rectangle
    // not yet turned.
    MoveCursorTo(f + T2DPoint{FWidth->GetValue() / 2, 0});
  }
}

void TAddRectSubAction::Commit() {
  // A side below 0.001 is refused with the points left as they are, so the user can still change
  // the size.
  if (FWidth->GetValue() < 0.001 || HField()->GetValue() < 0.001) {
    SetErrorHint(TranslateStr(ImpossibleText));
    return;
  }
  if (TEditedContour* contour = EditContour()) {
    RectLines(Corners(), *contour);
    ContourChanged();
  }
  FIsFirstPoint = FIsSecondPoint = false;
  EndOrtho();
  BeginStage();
}

void TAddRectSubAction::ValuesChanged(IDynControl*) {
  if (!FIsFirstPoint) return;
  const bool wFixed = FWidth->GetFixed();
  const bool hFixed = HField()->GetFixed();
  const bool aFixed = AField()->GetFixed();
  auto focusOnly = [this](IDynFloat* f) {
    for (IDynFloat* g : {FWidth, FHeight, FAngle})
      g->SetAutoFocus(g == f);
  };
  const T2DPoint f = FFirstPoint;
  if (FMode != 3) {
    auto rebuild = [&] {
      if (FMode == 2)
        SetByCorner(f, SignedW(), SignedH(), TypedAngle());
      else
        SetByCentre(f, SignedW(), SignedH(), TypedAngle());
    };
    if (wFixed) {
      focusOnly(FHeight);
      rebuild();
    } else if (hFixed) {
      focusOnly(FAngle);
      rebuild();
    } else if (aFixed) {
      focusOnly(FWidth);
    }
    // Width and height together settle the size, so the second point need not be clicked and only
    // the angle remains.
    if (wFixed && hFixed && !aFixed) {
      rebuild();
      FIsSecondPoint = true;
      BeginStage();
      BeginOrtho(FFirstPoint);
      if (FMode == 2) {
        // MouseMove takes the size from the difference of these two points, so they must be the
        // corners just built.
        FFirstPoint = FAPoint;
        FSecondPoint = FCPoint;
        MoveCursorTo(FDPoint);
      } else {
        DoMove();
      }
    } else if (FIsSecondPoint && aFixed) {
      // The typed angle is the last value needed. In two-point mode the size comes from the stored
      // points, which keep its signs; DoClick then accepts the rectangle as a click would.
      if (FMode == 2)
        SetByCorner(f, FSecondPoint.x - f.x, FSecondPoint.y - f.y, TypedAngle());
      else
        SetByCentre(f, FWidth->GetValue(), FHeight->GetValue(), TypedAngle());
      DoClick();
    }
  } else {
    if (wFixed) {
      focusOnly(FHeight); // the angle
      SetByCorner(f, SignedW(), FAngle->GetValue(), TypedAngle());
    } else if (hFixed) {
      focusOnly(FAngle); // the height
    } else if (aFixed) {
      focusOnly(FWidth);
      SetByCorner(f, SignedW(), FAngle->GetValue(), TypedAngle());
    }
    // Length and angle settle the base. Before the second point is set the height is still 0, so C
    // coincides with D, the end of the base.
    if (wFixed && aFixed && !hFixed) {
      SetByCorner(f, SignedW(), FAngle->GetValue(), TypedAngle());
      FIsSecondPoint = true;
      FFirstPoint = FAPoint;
      FSecondPoint = FCPoint;
      BeginStage();
      MoveCursorTo(FDPoint);
    } else if (FIsSecondPoint && (aFixed || hFixed)) {
      SetByCorner(FFirstPoint, FWidth->GetValue(), BaseSideHeight(FAngle->GetValue()),
                  DirectionAngle2D(FFirstPoint, FSecondPoint));
      DoClick();
    }
  }
  Repaint();
}

void TAddRectSubAction::KeyDown(uint16_t& key, TShiftState shift) {
  // Escape drops the started rectangle and zeroes the key, so the base class does not handle it;
  // with no point set the key is passed on.
  if (key == KeyEscape && FIsFirstPoint) {
    key = 0;
    FIsFirstPoint = FIsSecondPoint = false;
    EndOrtho();
    BeginStage();
    return;
  }
  TAddSubAction::KeyDown(key, shift);
}

void TAddRectSubAction::AfterDrawModel(TRenderer* render) {
  TAddSubAction::AfterDrawModel(render);
  if (!FIsFirstPoint || !Editor()) return;
  DrawCross(render, FFirstPoint);
  T2DElemList sides;
  RectLines(Corners(), sides);
  for (T2DElement* e : sides)
    DrawDynamic(render, *e);
  if (FMode == 4) DrawCross(render, FCenter);
}

} // namespace orv
