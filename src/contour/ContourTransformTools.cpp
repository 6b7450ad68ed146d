// The selection transforms and the copy tools.
#include "contour/ContourTransformTools.h"

#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "contour/ContourTools.Internal.h"

namespace orv {

// The step called last acts on a point first, so the elements turn about base and are then shifted
// by d. The base point itself lands at base + d whatever the angle. With base (10, 0), d (5, 0)
// and a quarter turn, (11, 0) goes to (10, 1) and then to (15, 1).
T2DMatrix MoveTransform(const T2DPoint& base, const T2DPoint& d, double angle) {
  T2DTransform t;
  t.Translate(d);
  t.Rotate(base, angle);
  return t.Matrix();
}

T2DMatrix RotateTransform(const T2DPoint& center, double angle) {
  T2DTransform t;
  t.Rotate(center, angle);
  return t.Matrix();
}

// Read from the last call up: p goes to the origin, the axis is turned onto the x axis, y changes
// sign, and the first two steps are undone. The angle is the axis direction in radians; angle and
// angle + pi give the same mirror.
T2DMatrix MirrorTransform(const T2DPoint& p, double angle) {
  T2DTransform t;
  t.Translate(p);
  t.Rotate(angle);
  t.Scale(1, -1);
  t.Rotate(-angle);
  t.Translate(Negate2D(p));
  return t.Matrix();
}

// Two points closer than 0.001 give no usable direction, so the axis then runs through p1 parallel
// to the y axis of the working frame. The preview line of the symmetry tool uses the same end
// point, so what is drawn matches the mirror.
T2DPoint MirrorAxisEnd(const T2DPoint& p1, const T2DPoint& p2) {
  if (Distance2D(p1, p2) < 0.001) return p1 + T2DPoint{0, 1};
  return p2;
}

T2DMatrix MirrorTransform(const T2DPoint& p1, const T2DPoint& p2) {
  return MirrorTransform(p1, DirectionAngle2D(p1, MirrorAxisEnd(p1, p2)));
}

// Settles which of count and step follows from the length. Two typed values are kept as they are
// and the length plays no part. An untyped count is computed from the step, even if the step is
// not typed either; only a typed count with an untyped step makes the step follow.
TLineCopyLayout LineCopyLayout(double len, int32_t count, bool countTyped, double step, bool stepTyped) {
  TLineCopyLayout r;
  r.Count = count;
  r.Step = step;
  if (countTyped && stepTyped) return r;
  if (!countTyped) {
    // The quotient is taken to a millionth first, so that the last bits of
    // a snapped point do not decide which way a half goes. A count that no
    // integer can hold (a zero step, say) gives no copy.
    const double q = std::nearbyint((len / step + 1) * 1e6) / 1e6;
    // In the default rounding mode a half goes to the even number: length 50 with step 20 gives
    // 3.5 and so 4 copies, length 30 gives 2.5 and so 2. A zero length with a nonzero step gives
    // 1. A negative step can give a negative count, for which the copy loop does not run.
    const double n = std::nearbyint(q);
    r.Count = std::isfinite(n) && std::fabs(n) <= 2147483647.0 ? static_cast<int32_t>(n) : 0;
    r.CountComputed = true;
    return r;
  }
  // The first and last copies sit on the two ends, so count copies have count - 1 gaps: 5 copies
  // over 100 give a step of 25. A single copy has no gap; the division by zero is avoided and the
  // given step stays.
  if (count != 1) {
    r.Step = len / (count - 1.0);
    r.StepComputed = true;
  }
  return r;
}

// Copy k puts the bind point at first + dir * step * k, so copy 0 sits on the first point. dir has
// to be a unit vector for step to be a distance.
T2DPoint LineCopyOffset(const T2DPoint& bind, const T2DPoint& first, const T2DPoint& dir, double step, int32_t k) {
  return (first - bind) + dir * (step * k);
}

// Scaling and rotation both leave bind in place, and the shift, which acts last, then carries bind
// exactly onto p. The order of the calls is the reverse of the order in which a point goes through
// them.
T2DMatrix PointCopyTransform(const T2DPoint& bind, const T2DPoint& p, double scale, double angle) {
  T2DTransform t;
  t.Translate(p - bind);
  t.Rotate(bind, angle);
  t.Translate(bind);
  t.Scale(scale);
  t.Translate(Negate2D(bind));
  return t.Matrix();
}

// Zero, negative and tiny scales become 1. A scale read as 0 from settings that lack the value
// therefore means full size.
double ValidCopyScale(double scale) {
  return scale < 0.001 ? 1.0 : scale;
}

// The result is in radians. On a full circle the given step is ignored: 6 copies are pi / 3 apart.
// A zero count gives 0 instead of a division by zero.
double CircleCopyStep(bool fullCircle, int32_t count, double step) {
  if (!fullCircle) return step;
  return count != 0 ? 2 * std::numbers::pi / count : 0.0;
}

// The bind point lands on the circle at angle k * step, counted from the x direction of the
// working frame. With c at the origin, r 10, k 1 and a step of pi / 2 that is (0, 10). The copy
// turns about its bind point by startAngle, plus its own place angle if rotateCopies is set,
// before it is shifted.
T2DMatrix CircleCopyTransform(const T2DPoint& bind, const T2DPoint& c, double r, int32_t k, double step,
                              double startAngle, bool rotateCopies) {
  const double a = k * step;
  const T2DPoint q = c + T2DPoint{r * std::cos(a), r * std::sin(a)};
  T2DTransform t;
  t.Translate(q - bind);
  t.Rotate(bind, startAngle + (rotateCopies ? a : 0.0));
  return t.Matrix();
}

// ---------------------------------------------------------------------------
// Panel helpers

namespace {

constexpr double DegToRad = std::numbers::pi / 180;

using contour_internal::TDetachedInteger;

// A value counts as typed while its field is fixed; otherwise the tools may overwrite it with a
// computed one. A field that does not exist counts as not typed.
bool Typed(const IDynFloat* f) {
  return f && f->GetFixed();
}

bool Typed(const IDynInteger* f) {
  return f && f->GetFixed();
}

double ValueOf(const IDynFloat* f, double def = 0) {
  return f ? f->GetValue() : def;
}

bool Checked(const IDynButton* b) {
  return b && b->GetChecked();
}

// The translation of the working copies from one point to another.
T2DMatrix Translation(const T2DPoint& d) {
  return Create2DTranslationMatrix(d.x, d.y);
}

// A working copy long enough to be written back.
bool Applicable(const T2DElement& e) {
  return e.ObjLength() > 0.001;
}

} // namespace

TToolIntegerField::~TToolIntegerField() = default;

// FField only points to the field: either the panel holds it or FDetached owns it, so callers can
// use it the same way with and without a panel. The handler is attached after the starting value
// is set, so that setting cannot reach it.
IDynInteger* TToolIntegerField::Make(IDynParameters* params, const std::string& caption, int32_t tag, int32_t value,
                                     TDynChangeEvent onChange) {
  FPanel = ToolParameters(params);
  if (FPanel) {
    FField = FPanel->AddInteger(TranslateStr(caption), value);
  } else {
    FDetached = std::make_unique<TDetachedInteger>();
    FField = FDetached.get();
    FField->SetValue(value);
  }
  FField->SetTag(tag);
  FField->SetAutoFocus(true);
  FField->SetOnChange(std::move(onChange));
  return FField;
}

// The panel item has to be removed while both pointers are still set. Afterwards the pointers are
// null, so a second call does nothing.
void TToolIntegerField::Remove() {
  if (FPanel && FField) FPanel->RemoveItem(FField);
  FPanel = nullptr;
  FField = nullptr;
  FDetached.reset();
}

// The difference removes any constant offset between the two frames and leaves only the factor. If
// MapAngle(x) is x + 0.5 the result is 1; if it is 0.5 - x, the result is -1 and turns change
// direction.
double EditorAngleScale(const TContourSubAction& tool) {
  return tool.MapAngle(1) - tool.MapAngle(0);
}

// For an amount of turning, not a direction: the rotation of the working frame must not be added,
// so 0 degrees gives no turn in every frame.
double ScaledAngle(const TContourSubAction& tool, double degrees) {
  return degrees * DegToRad * EditorAngleScale(tool);
}

// ---------------------------------------------------------------------------
// The editor's selection tools

namespace {

// The running tool has to finish first. A selection tool takes the selected elements into its
// records at the start and selects them again at its end, so the next tool would find no selection
// if the order were reversed.
TBaseAction* RunSelectionTool(TContourEditorAction& editor, const TActionClass& cls) {
  editor.FinishChild();
  return editor.RunSubAction(cls);
}

} // namespace

TBaseAction* TContourEditorAction::MoveSelection() {
  return RunSelectionTool(*this, TMoveSubAction::Class());
}

TBaseAction* TContourEditorAction::RotateSelection() {
  return RunSelectionTool(*this, TRotateSubAction::Class());
}

TBaseAction* TContourEditorAction::SymmetrySelection() {
  return RunSelectionTool(*this, TSymmetrySubAction::Class());
}

TBaseAction* TContourEditorAction::CopyLine() {
  return RunSelectionTool(*this, TCopyAlongLine::Class());
}

TBaseAction* TContourEditorAction::CopyPoint() {
  return RunSelectionTool(*this, TCopyByPoints::Class());
}

TBaseAction* TContourEditorAction::CopyCircle() {
  return RunSelectionTool(*this, TCopyAlongCircle::Class());
}

// ---------------------------------------------------------------------------
// TTransformSubAction

void TTransformSubAction::InitAction() {
  TSelectionEditSubAction::InitAction();
  FCopy = AddPanelButton("Копировать", 0, -1, [this](IDynControl*) { Repaint(); });
  FCopy->SetAutoCheck(true);
  FCopy->SetChecked(false);
  // The working copies stay hidden until a derived tool has enough input to place them; each tool
  // switches the drawing on itself.
  FDrawNewElems = false;
}

void TTransformSubAction::SaveSettings(TXmlNode node) {
  TSelectionEditSubAction::SaveSettings(node);
  node.WriteBool("Copy", CopyMode());
}

void TTransformSubAction::LoadSettings(TXmlNode node) {
  TSelectionEditSubAction::LoadSettings(node);
  if (FCopy) FCopy->SetChecked(node.ReadBool("Copy", false));
}

// The working copies are written as they stand, so the transform has to be in them already from
// the last preview. The edit records are not cleared, which lets the same elements be transformed
// or copied again.
void TTransformSubAction::ApplyTransform() {
  ApplyEdits(CopyMode(), true);
}

// The copies go back to their elements first because each matrix describes the whole transform.
// Without that, previews of shifts 5 and 8 would add up to 13.
void TTransformSubAction::PreviewTransform(const T2DMatrix& m) {
  RevertEdits();
  TransformEdits(m);
  Repaint();
}

// ---------------------------------------------------------------------------
// TMoveSubAction

void TMoveSubAction::InitAction() {
  TTransformSubAction::InitAction();
  auto typed = [this](IDynControl*) { ValueTyped(); };
  FDx = AddPanelFloat("Dx", 1, typed, false);
  FDy = AddPanelFloat("Dy", 2, typed, false);
  FAngle = AddPanelFloat("Угол", 3, typed);
  // Panel value fields take the focus by default; the angle gives it up so that it does not draw
  // typing away from Dx and Dy.
  FAngle->SetAutoFocus(false);
}

void TMoveSubAction::UpdateHint() {
  SetHint(TranslateStr(FMoveStarted ? "Укажите конечную точку" : "Укажите исходную точку"));
}

// Each coordinate is settled on its own: a typed one wins, an untyped one follows the cursor and
// is shown in its field. With the cursor at (12, 7) from the source point and Dx typed as 30, the
// shift is (30, 7).
void TMoveSubAction::UpdatePreview() {
  if (!FMoveStarted) return;
  T2DPoint d = CurPoint2D() - FSrcPoint;
  if (Typed(FDx))
    d.x = FDx->GetValue();
  else if (FDx)
    FDx->SetValue(d.x);
  if (Typed(FDy))
    d.y = FDy->GetValue();
  else if (FDy)
    FDy->SetValue(d.y);
  PreviewTransform(MoveTransform(FSrcPoint, d, ScaledAngle(*this, ValueOf(FAngle))));
}

void TMoveSubAction::Click() {
  TTransformSubAction::Click();
  if (!FMoveStarted) {
    FSrcPoint = CurPoint2D();
    FMoveStarted = true;
    BeginOrtho(FSrcPoint);
    FDrawNewElems = true;
    UpdatePreview();
  } else {
    // The preview is rebuilt at the click point because ApplyTransform writes whatever the working
    // copies hold.
    UpdatePreview();
    ApplyTransform();
    EndOrtho();
    // The fields are released as well as zeroed; a field left fixed would hold the next shift at 0
    // in that direction. In copy mode the source point stays, so each further click places another
    // copy measured from the same point.
    for (IDynFloat* f : {FDx, FDy})
      if (f) {
        f->SetValue(0);
        f->SetFixed(false);
      }
    if (FAngle) FAngle->SetValue(0);
    if (!CopyMode()) {
      // The moved elements stay in the list and can be moved again.
      FMoveStarted = false;
      FDrawNewElems = false;
    }
  }
  UpdateHint();
  Repaint();
}

void TMoveSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TTransformSubAction::MouseMove(shift, x, y);
  UpdatePreview();
}

// With both coordinates typed the cursor has no more say in the shift, so the tool makes the click
// itself. With only one typed, it just refreshes the preview and waits for the other or for a
// click.
void TMoveSubAction::ValueTyped() {
  DoMove();
  if (Typed(FDx) && Typed(FDy)) DoClick();
}

void TMoveSubAction::AfterDrawModel(TRenderer* render) {
  TTransformSubAction::AfterDrawModel(render);
  if (!FMoveStarted) return;
  const T2DPoint cur = CurPoint2D();
  if (SamePoint2D(cur, FSrcPoint)) return;
  DrawCross(render, FSrcPoint);
  DrawArrow(render, FSrcPoint, cur);
}

// ---------------------------------------------------------------------------
// TRotateSubAction

void TRotateSubAction::InitAction() {
  TTransformSubAction::InitAction();
  FAngle = AddPanelFloat("Угол", 1, [this](IDynControl*) { AngleTyped(); });
}

void TRotateSubAction::UpdateHint() {
  if (!FCenterSelected)
    SetHint(TranslateStr("Укажите центр поворота"));
  else if (!FRotStarted)
    SetHint(TranslateStr("Укажите исходную точку или введите угол поворота"));
  else
    SetHint(TranslateStr("Задайте угол поворота"));
}

void TRotateSubAction::Click() {
  TTransformSubAction::Click();
  // Tested before the centre, because a typed angle can start the rotation with no centre chosen.
  // Otherwise the clicks go centre, source point, end point. In copy mode the centre and source
  // point stay for further copies.
  if (FRotStarted) {
    ApplyTransform();
    if (!CopyMode()) {
      FCenterSelected = false;
      FRotStarted = false;
      FDrawNewElems = false;
      EndOrtho();
    }
  } else if (!FCenterSelected) {
    FRotCenter = CurPoint2D();
    FCenterSelected = true;
    BeginOrtho(FRotCenter);
  } else {
    FSrcPoint = CurPoint2D();
    FRotStarted = true;
    FDrawNewElems = true;
  }
  UpdateHint();
  Repaint();
}

void TRotateSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TTransformSubAction::MouseMove(shift, x, y);
  if (!FCenterSelected || !FRotStarted) return;
  // The turn is the difference of two directions seen from the centre, so the distance of the
  // cursor does not matter. A source point at 30 degrees and a cursor at 75 degrees give 45
  // degrees.
  const double a = DirectionAngle2D(FRotCenter, CurPoint2D()) - DirectionAngle2D(FRotCenter, FSrcPoint);
  if (FAngle) FAngle->SetValue(AngleToDisplayed(a));
  PreviewTransform(RotateTransform(FRotCenter, a));
}

// Without a chosen centre the elements turn about the origin of the working frame. FRotStarted is
// set before the click so that Click applies the previewed angle instead of taking the cursor as a
// centre or source point.
void TRotateSubAction::AngleTyped() {
  const T2DPoint center = FCenterSelected ? FRotCenter : T2DPoint{0, 0};
  PreviewTransform(RotateTransform(center, AngleToWorking(ValueOf(FAngle))));
  FRotStarted = true;
  DoClick();
}

void TRotateSubAction::AfterDrawModel(TRenderer* render) {
  TTransformSubAction::AfterDrawModel(render);
  if (!FCenterSelected) return;
  DrawCross(render, FRotCenter);
  const T2DPoint cur = CurPoint2D();
  if (!SamePoint2D(cur, FRotCenter)) DrawArrow(render, FRotCenter, cur);
}

// ---------------------------------------------------------------------------
// TSymmetrySubAction

void TSymmetrySubAction::InitAction() {
  TTransformSubAction::InitAction();
  // A mirror keeps the originals unless the user or loaded settings switch copying off. The button
  // exists only after the base InitAction, so this has to follow it.
  FCopy->SetChecked(true);
}

void TSymmetrySubAction::UpdateHint() {
  SetHint(TranslateStr(FPos1Assigned ? "Укажите вторую точку оси симметрии"
                                     : "Укажите первую точку или выберите ось симметрии"));
}

void TSymmetrySubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TTransformSubAction::MouseMove(shift, x, y);
  if (FPos1Assigned) {
    FLinePos2 = MirrorAxisEnd(FLinePos1, CurPoint2D());
    FDrawNewElems = true;
    PreviewTransform(MirrorTransform(FLinePos1, FLinePos2));
    return;
  }
  // Nothing of the last axis candidate may remain: once the cursor leaves a line, the copies are
  // back on their elements and hidden, and a click then sets the first axis point.
  RevertEdits();
  FSymmetryElem.reset();
  FDrawNewElems = false;
  if (!PointAvailable()) {
    // The user is not about to click a point: a line under the cursor is
    // the axis candidate.
    FSymmetryElem = GetLineAtCursor();
    if (FSymmetryElem) {
      SetCursor(acPicker);
      FDrawNewElems = true;
      PreviewTransform(MirrorTransform(FSymmetryElem->Pos1, FSymmetryElem->Pos2));
    } else {
      SetCursor(acPointer);
    }
  }
  Repaint();
}

void TSymmetrySubAction::Click() {
  TTransformSubAction::Click();
  // One click is enough when a line is highlighted, two when the axis is given by points. The
  // mirror is not computed here: the working copies are written as the last mouse move left them.
  if (FSymmetryElem || FPos1Assigned) {
    ApplyTransform();
    FSymmetryElem.reset();
    FPos1Assigned = false;
    FDrawNewElems = false;
    EndOrtho();
  } else {
    FLinePos1 = CurPoint2D();
    FLinePos2 = FLinePos1;
    FPos1Assigned = true;
    BeginOrtho(FLinePos1);
  }
  UpdateHint();
  Repaint();
}

void TSymmetrySubAction::AfterDrawModel(TRenderer* render) {
  TTransformSubAction::AfterDrawModel(render);
  if (FPos1Assigned) {
    DrawDynamic(render, T2DLine(FLinePos1, FLinePos2));
    DrawCross(render, FLinePos1);
  }
  if (FSymmetryElem) DrawHighlighted(render, *FSymmetryElem);
}

// ---------------------------------------------------------------------------
// TSeriesCopySubAction

void TSeriesCopySubAction::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TSelectionEditSubAction::MouseUp(button, shift, x, y);
  // The click that commits the series only sets FDone; the tool ends at the button release, so
  // that release still arrives here and not after the tool has gone.
  if (FDone) Finish();
}

// Preview and commit share this path, so the copies added are the ones shown. Each copy starts
// from the untouched elements. No snapshot is recorded here, as a series calls this once per copy;
// elements too short to be written back are left out of the preview too.
void TSeriesCopySubAction::AddCopy(const T2DMatrix& m, bool intoContour) {
  RevertEdits();
  TransformEdits(m);
  if (intoContour) {
    ApplyEdits(true, false);
  } else {
    for (int i = 0; i < EditedCount(); ++i)
      if (const T2DElement& e = *GetEditedObject(i)->NewObj; Applicable(e)) FCopyCon->AddCopy(e);
  }
}

// The whole series makes one snapshot, however many copies it has. The preview list is emptied so
// that it is not drawn over the new elements, and FDone stops further moves and clicks from
// building copies again.
void TSeriesCopySubAction::CommitCopies() {
  MakeCopies(true);
  FCopyCon->Clear();
  ContourChanged();
  FDone = true;
}

void TSeriesCopySubAction::DrawPreview(TRenderer* render) {
  if (FCopyCon)
    for (const T2DElement* e : *FCopyCon)
      DrawDynamic(render, *e);
}

// ---------------------------------------------------------------------------
// TCopyAlongLine

void TCopyAlongLine::InitAction() {
  TSelectionEditSubAction::InitAction();
  FDrawNewElems = false;
  FCopyCon = std::make_unique<T2DElemList>();
  // Count and step exclude each other: a change to one releases the other, which is then computed
  // from the line length. The step starts out fixed at 20, so at first the count follows the
  // cursor. FStep is tested because it is created only after this handler.
  FCount.Make(Params(), "Число копий", 1, 1, [this](IDynControl*) {
    if (FStep) FStep->SetFixed(false);
    DoMove();
  });
  FStep = AddPanelFloat("Шаг копирования", 2, [this](IDynControl*) {
    if (FCount.Field()) FCount.Field()->SetFixed(false);
    DoMove();
  });
  FStep->SetValue(20);
  FStep->SetFixed(true);
}

void TCopyAlongLine::DoneAction() {
  // The count field is made directly on the panel and is not among the items the base class
  // removes, so it has to be taken away here.
  FCount.Remove();
  FCopyCon.reset();
  FLineCopy.reset();
  TSelectionEditSubAction::DoneAction();
}

void TCopyAlongLine::SaveSettings(TXmlNode node) {
  TSelectionEditSubAction::SaveSettings(node);
  IDynInteger* count = FCount.Field();
  node.WriteInteger("Count", count ? count->GetValue() : 1);
  node.WriteFloat("Step", ValueOf(FStep, 20));
  // The fixed flags are saved with the values because they decide which of the two is computed
  // from the line.
  node.WriteBool("CountFixed", Typed(count));
  node.WriteBool("StepFixed", Typed(FStep));
}

void TCopyAlongLine::LoadSettings(TXmlNode node) {
  TSelectionEditSubAction::LoadSettings(node);
  if (IDynInteger* count = FCount.Field()) {
    count->SetValue(node.ReadInteger("Count", 0));
    count->SetFixed(node.ReadBool("CountFixed", false));
  }
  if (FStep) {
    FStep->SetValue(node.ReadFloat("Step", 0));
    FStep->SetFixed(node.ReadBool("StepFixed", false));
  }
}

void TCopyAlongLine::UpdateHint() {
  if (!FPointPriv)
    SetHint(TranslateStr("Укажите базовую точку фрагмента"));
  else if (!FStart)
    SetHint(TranslateStr("Укажите точку привязки первой копии"));
  else
    SetHint(TranslateStr("Задайте направление копирования"));
}

void TCopyAlongLine::MakeCopies(bool intoContour) {
  if (!intoContour) FCopyCon->Clear();
  const T2DPoint d = FLinePos2 - FLinePos1;
  const double len = d.Length();
  // Right after the first point is set the line has no length; a zero direction avoids the
  // division. With a step of 20 fixed, the layout then gives one copy, which lies on that point.
  const T2DPoint u = len > 0 ? d / len : T2DPoint{0, 0};
  IDynInteger* countField = FCount.Field();
  const TLineCopyLayout l =
      LineCopyLayout(len, countField ? countField->GetValue() : 1, Typed(countField), ValueOf(FStep, 20), Typed(FStep));
  // Computed values are written back so that the panel shows the numbers actually used.
  if (l.CountComputed && countField) countField->SetValue(l.Count);
  if (l.StepComputed && FStep) FStep->SetValue(l.Step);
  for (int32_t k = 0; k < l.Count; ++k)
    AddCopy(Translation(LineCopyOffset(BindPoint, FLinePos1, u, l.Step, k)), intoContour);
  RevertEdits();
}

void TCopyAlongLine::Click() {
  TSelectionEditSubAction::Click();
  if (FDone) return;
  const T2DPoint cur = CurPoint2D();
  if (!FPointPriv) {
    BindPoint = cur;
    FPointPriv = true;
    // Until the first copy is placed, the working copies themselves follow the cursor. Once the
    // line is started the preview list takes over and they are hidden again.
    FDrawNewElems = true;
  } else if (!FStart) {
    FLinePos1 = cur;
    FLinePos2 = cur;
    FStart = true;
    FLineCopy = std::make_unique<T2DLine>(cur, cur);
    BeginOrtho(cur);
    FDrawNewElems = false;
    MakeCopies(false);
  } else {
    FLinePos2 = cur;
    // Two points this close give no direction to copy along, so the click is passed over and the
    // tool goes on waiting for an end point.
    if (Distance2D(FLinePos1, FLinePos2) > 0.001) {
      CommitCopies();
      return;
    }
  }
  UpdateHint();
  Repaint();
}

void TCopyAlongLine::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TSelectionEditSubAction::MouseMove(shift, x, y);
  if (FDone) return;
  const T2DPoint cur = CurPoint2D();
  if (FStart) {
    FLinePos2 = cur;
    FLineCopy->Pos2 = cur;
    MakeCopies(false);
  } else if (FPointPriv) {
    RevertEdits();
    TransformEdits(Translation(cur - BindPoint));
  }
  Repaint();
}

void TCopyAlongLine::AfterDrawModel(TRenderer* render) {
  TSelectionEditSubAction::AfterDrawModel(render);
  if (FStart) {
    DrawCross(render, FLinePos1);
    if (!SamePoint2D(FLinePos1, FLinePos2)) DrawArrow(render, FLinePos1, FLinePos2);
  }
  DrawPreview(render);
}

// ---------------------------------------------------------------------------
// TCopyByPoints

void TCopyByPoints::InitAction() {
  TSelectionEditSubAction::InitAction();
  FDrawNewElems = false;
  FCopyCon = std::make_unique<T2DElemList>();
  auto changed = [this](IDynControl*) { ValueChanged(); };
  FAngle = AddPanelFloat("Угол", 1, changed);
  FMst = AddPanelFloat("Масштаб копии", 2, changed);
  FMst->SetValue(1);
}

void TCopyByPoints::DoneAction() {
  FCopyCon.reset();
  TSelectionEditSubAction::DoneAction();
}

void TCopyByPoints::SaveSettings(TXmlNode node) {
  TSelectionEditSubAction::SaveSettings(node);
  node.WriteFloat("Angle", ValueOf(FAngle));
  node.WriteFloat("Scale", ValueOf(FMst, 1));
}

void TCopyByPoints::LoadSettings(TXmlNode node) {
  TSelectionEditSubAction::LoadSettings(node);
  if (FAngle) FAngle->SetValue(node.ReadFloat("Angle", 0));
  if (FMst) FMst->SetValue(ValidCopyScale(node.ReadFloat("Scale", 0)));
}

void TCopyByPoints::UpdateHint() {
  SetHint(TranslateStr(FPointPriv ? "Укажите точку привязки копии" : "Укажите базовую точку фрагмента"));
}

// An unusable scale is replaced in the field itself, so the panel shows the 1 that is applied. The
// move then rebuilds the preview with the new values.
void TCopyByPoints::ValueChanged() {
  if (FMst && FMst->GetValue() < 0.001) FMst->SetValue(1);
  DoMove();
}

// The preview on screen is the working copies; the list holds the same geometry for Click to add.
// Short elements stay in the list and are sorted out only when it is written.
void TCopyByPoints::MakeCopy(const T2DPoint& p) {
  RevertEdits();
  TransformEdits(
      PointCopyTransform(FBindPoint, p, ValidCopyScale(ValueOf(FMst, 1)), ScaledAngle(*this, ValueOf(FAngle))));
  FCopyCon->Clear();
  for (int i = 0; i < EditedCount(); ++i)
    FCopyCon->AddCopy(*GetEditedObject(i)->NewObj);
}

void TCopyByPoints::Click() {
  TSelectionEditSubAction::Click();
  const T2DPoint cur = CurPoint2D();
  if (!FPointPriv) {
    FBindPoint = cur;
    FPointPriv = true;
    FDrawNewElems = true;
    BeginOrtho(cur);
    MakeCopy(cur);
  } else {
    // Every click after the first adds one more copy with its own snapshot and the tool keeps
    // running, with the same base point.
    MakeCopy(cur);
    for (const T2DElement* e : *FCopyCon)
      if (Applicable(*e)) EditContour()->AddCopy(*e);
    ContourChanged();
  }
  UpdateHint();
  Repaint();
}

void TCopyByPoints::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TSelectionEditSubAction::MouseMove(shift, x, y);
  if (FPointPriv) MakeCopy(CurPoint2D());
  Repaint();
}

void TCopyByPoints::AfterDrawModel(TRenderer* render) {
  TSelectionEditSubAction::AfterDrawModel(render);
  if (!FPointPriv) return;
  const T2DPoint cur = CurPoint2D();
  if (!SamePoint2D(cur, FBindPoint)) DrawArrow(render, FBindPoint, cur);
}

// ---------------------------------------------------------------------------
// TCopyAlongCircle

void TCopyAlongCircle::InitAction() {
  TSelectionEditSubAction::InitAction();
  FDrawNewElems = false;
  FCopyCon = std::make_unique<T2DElemList>();
  auto changed = [this](IDynControl*) { ValueChanged(); };
  FAngle1 = AddPanelFloat("Угол поворота фрагмента", 1, changed);
  FStep = AddPanelFloat("Шаг", 2, changed);
  FStep->SetValue(60);
  FCount.Make(Params(), "Число копий", 3, 6, changed);
  FAround = AddPanelButton("Равномерно по окружности", 4, -1, changed);
  FAround->SetAutoCheck(true);
  FPovCopy = AddPanelButton("Поворот копий", 5, -1, changed);
  FPovCopy->SetAutoCheck(true);
}

void TCopyAlongCircle::DoneAction() {
  FCount.Remove();
  FCopyCon.reset();
  FCircle.reset();
  // FCurElem points to an element the tool does not own, so it is only cleared; FCircle is the
  // tool's own.
  FCurElem = nullptr;
  TSelectionEditSubAction::DoneAction();
}

void TCopyAlongCircle::SaveSettings(TXmlNode node) {
  TSelectionEditSubAction::SaveSettings(node);
  node.WriteBool("FullCircle", Checked(FAround));
  node.WriteBool("Rotate", Checked(FPovCopy));
  node.WriteInteger("Count", FCount.Field() ? FCount.Field()->GetValue() : 6);
  node.WriteFloat("Step", ValueOf(FStep, 60));
  node.WriteFloat("StartAngle", ValueOf(FAngle1));
}

void TCopyAlongCircle::LoadSettings(TXmlNode node) {
  TSelectionEditSubAction::LoadSettings(node);
  const bool full = node.ReadBool("FullCircle", false);
  if (FAround) FAround->SetChecked(full);
  if (FPovCopy) FPovCopy->SetChecked(node.ReadBool("Rotate", false));
  if (FCount.Field()) FCount.Field()->SetValue(node.ReadInteger("Count", 0));
  if (FStep) {
    FStep->SetValue(node.ReadFloat("Step", 0));
    // The step is ignored while copies are spread evenly, so its field is open only when they are
    // not. The state is set here as well as in ValueChanged to match the loaded setting.
    FStep->SetEnabled(!full);
  }
  if (FAngle1) FAngle1->SetValue(node.ReadFloat("StartAngle", 0));
}

void TCopyAlongCircle::UpdateHint() {
  SetHint(TranslateStr(FPointPriv ? "Укажите окружность или дугу для копирования" : "Укажите базовую точку фрагмента"));
}

void TCopyAlongCircle::ValueChanged() {
  if (FStep) FStep->SetEnabled(!Checked(FAround));
  DoMove();
}

void TCopyAlongCircle::MakeCopies(bool intoContour) {
  if (!intoContour) FCopyCon->Clear();
  // Before a circle is picked there is nothing to place copies on; the list has already been
  // emptied, so the preview is blank.
  if (!FCircle) return;
  const int32_t n = FCount.Field() ? FCount.Field()->GetValue() : 6;
  const double step = CircleCopyStep(Checked(FAround), n, AngleToWorking(ValueOf(FStep, 60)));
  const double start = AngleToWorking(ValueOf(FAngle1));
  // Counting from 1 puts the first copy one step away from the x direction. With 6 copies spread
  // evenly they lie at 60, 120 and so on up to 360 degrees, the last one closing the circle. A
  // count of zero or less makes none.
  for (int32_t k = 1; k <= n; ++k)
    AddCopy(CircleCopyTransform(BindPoint, FCircle->Center, FCircle->CirRadius, k, step, start, Checked(FPovCopy)),
            intoContour);
  RevertEdits();
}

void TCopyAlongCircle::Click() {
  TSelectionEditSubAction::Click();
  if (!FPointPriv) {
    BindPoint = CurPoint2D();
    FPointPriv = true;
  } else if (!EsCircle) {
    if (FCurElem) {
      // Only centre and radius are taken over, so an arc serves as its full circle and the series
      // no longer depends on the picked element. Without a candidate the click changes nothing.
      FCircle = std::make_unique<T2DCircle>();
      if (FCurElem->IsCircle()) {
        FCircle->Center = FCurElem->AsCircle().Center;
        FCircle->CirRadius = FCurElem->AsCircle().CirRadius;
      } else {
        FCircle->Center = FCurElem->AsArc().Center;
        FCircle->CirRadius = FCurElem->AsArc().ArcRadius();
      }
      EsCircle = true;
      MakeCopies(false);
    }
  } else if (!FDone) {
    CommitCopies();
    return;
  }
  UpdateHint();
  Repaint();
}

void TCopyAlongCircle::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TSelectionEditSubAction::MouseMove(shift, x, y);
  if (FDone) return;
  // Here the copies depend on the panel values and not on the cursor; rebuilding them on a move is
  // how a changed value gets into the preview, since ValueChanged ends in DoMove.
  if (EsCircle) {
    MakeCopies(false);
  } else if (FPointPriv) {
    T2DElement* e = FindElementAtCursor();
    // The last circle or arc passed stays the candidate after the cursor leaves it, and it stays
    // highlighted, so the user sees which one a click will take.
    if (e && (e->IsCircle() || e->IsArc())) FCurElem = e;
  }
  Repaint();
}

void TCopyAlongCircle::AfterDrawModel(TRenderer* render) {
  TSelectionEditSubAction::AfterDrawModel(render);
  if (FCurElem) DrawHighlighted(render, *FCurElem);
  DrawPreview(render);
}

} // namespace orv
