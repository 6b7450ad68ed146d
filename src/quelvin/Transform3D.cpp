/*
 * Runs the move and rotate tools on a shared preview list, FTransform, filled with clones of the
 * chosen objects. Clicks fix the reference points and collect the clones; mouse moves and typed
 * values then change only the list's local matrix, so the originals stay put. The confirming click
 * calls ApplyTransform, which multiplies that matrix into each original or a copy of it. Derived
 * tools call the base InitAction before adding their own fields, and drop those fields before the
 * base DoneAction.
 */
#include "quelvin/Transform3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/Localization.h"
#include "geometry/VectorListsLib.h"
#include "kernel/Kernel3D.Camera.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.GLCanvas.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Model.h"
#include "kernel/Kernel3D.Renderer.h"
#include "view3d/UndoRedo3D.h"

namespace orv::quelvin {

namespace {

constexpr double DegToRad = std::numbers::pi / 180;
constexpr double RadToDeg = 180 / std::numbers::pi;

// The owners of the object all have the identity transformation.
bool OwnersIdentity(const TObject3D* obj) {
  // The walk starts at the owner, so the object's own matrix does not count. When it returns true,
  // the object's local matrix is also its global one.
  for (const T3DObjectList* o = obj->Owner(); o; o = o->Owner())
    if (!SameMatrix(o->LocalMatrix(), IdentityMatrix)) return false;
  return true;
}

} // namespace

// ---- TTransform3DAction ----

TTransform3DAction::~TTransform3DAction() {
  // Covers an action destroyed without DoneAction; after DoneAction the pointer is null and the
  // delete does nothing.
  delete FTransform;
}

void TTransform3DAction::InitAction() {
  TBaseAction::InitAction();
  if (Model()) {
    // Without a model FTransform stays null, so the methods that use it have to test for that.
    FTransform = T3DObjectList::CreateOwned(Model()->Temp());
    if (DS()) FTransform->SetColor(DS()->GreyLinesColor());
  }
  if (IDynToolParameters* panel = ToolParameters(Params())) {
    FCopy = TDynItemHandle<IDynButton>(panel, panel->AddButton(TranslateStr("Копировать")));
    FCopy->SetAutoCheck(true);
  }
  SetCursor(acPointer);
}

void TTransform3DAction::DoneAction() {
  delete FTransform;
  FTransform = nullptr;
  FCopy.Reset();
  TBaseAction::DoneAction();
}

bool TTransform3DAction::CopyChecked() const {
  // Without a parameter panel there is no button, and the originals are transformed.
  return FCopy && FCopy->GetChecked();
}

void TTransform3DAction::SaveSettings(TXmlNode node) {
  node.WriteBool("Copy", CopyChecked(), false);
}

void TTransform3DAction::LoadSettings(TXmlNode node) {
  if (FCopy) FCopy->SetChecked(node.ReadBool("Copy", false));
}

void TTransform3DAction::ValueChanged() {
  DoMove();
}

void TTransform3DAction::ClearTransform() {
  if (!FTransform) return;
  FTransform->Clear();
  FTransform->SetLocalMatrix(IdentityMatrix);
}

void TTransform3DAction::AddClone(TObject3D* obj) {
  T3DObjectClone* clone = T3DObjectClone::CreateOwned(FTransform);
  clone->SetOriginal(obj);
  // The clone hangs directly in the preview list and not under the original's owner, so it needs
  // the global matrix to appear in the same place. FTransform must not be null here.
  clone->SetLocalMatrix(obj->GlobalMatrix());
}

void TTransform3DAction::CollectObjects() {
  ClearTransform();
  TModel3D* model = Model();
  if (!FTransform || !model) return;
  for (int32_t i = 0; i < model->SelectionCount(); ++i)
    AddClone(model->GetSelections(i));
  for (int32_t i = 0; i < model->HighlightCount(); ++i)
    if (TObject3D* obj = model->GetHighlights(i); !obj->Selected()) AddClone(obj);
}

void TTransform3DAction::ApplyTransform(const std::string& name) {
  if (!FTransform) return;
  // Read once, so every object gets the same transform.
  const TMatrix4 m = FTransform->LocalMatrix();
  const bool copy = CopyChecked();
  TUndo3D* undo = Undo();
  if (undo) undo->BeginOper(name);
  std::vector<TObject3D*> sources;
  for (int32_t i = 0; i < FTransform->Count(); ++i) {
    auto* clone = dynamic_cast<T3DObjectClone*>(FTransform->Objects(i));
    TObject3D* source = clone ? clone->Original() : nullptr;
    if (!source) continue;
    sources.push_back(source);
    TObject3D* target = source;
    if (copy) {
      T3DObjectList* root = DS() && DS()->ActiveRoot() ? DS()->ActiveRoot() : Model();
      std::unique_ptr<TObject3D> made = source->Clone();
      // The copy is converted from the source owner's coordinates to those of root before it is
      // put there, so that it starts exactly over its source.
      made->ReTransform(source->Owner(), root);
      target = made.release();
      target->SetOwner(root);
      target->Build();
    } else if (undo) {
      // An original is reported to undo before its matrix changes, a copy only once it is in its
      // final place.
      undo->Transforming(source);
    }
    if (OwnersIdentity(target)) {
      target->SetLocalMatrix(MatrixMultiply(m, target->LocalMatrix()));
    } else {
      // The preview matrix acts in global space, so the local matrix is taken to global,
      // transformed, and brought back through the inverse of the owner's. With an owner shifted by
      // 100 in X and an object at local 10, a move of 5 gives global 115 and local 15. Under an
      // owner turned 90° about Z the same move becomes -5 in local Y.
      const TMatrix4 owner = target->Owner()->GlobalMatrix();
      const TMatrix4 global = MatrixMultiply(m, MatrixMultiply(owner, target->LocalMatrix()));
      target->SetLocalMatrix(MatrixMultiply(AffineMatrixInvert(owner), global));
    }
    if (copy) {
      if (undo) undo->Added(target);
    } else {
      // The clone takes over the new position and the preview matrix is reset below, so the
      // preview still covers the originals and the next apply does not repeat this one. When
      // copying, the originals have not moved, so both are left alone.
      clone->SetLocalMatrix(target->GlobalMatrix());
    }
  }
  // Notification waits until the loop is done, so that listeners find all the objects already in
  // place.
  for (TObject3D* source : sources)
    source->NotifyChanges();
  if (!copy) FTransform->SetLocalMatrix(IdentityMatrix);
  if (undo) undo->EndOper();
  if (Control()) Control()->Repaint();
}

// ---- TPreciseMoveAction ----

std::string TPreciseMoveAction::PrettyActionName() {
  return TranslateStr("Сдвинуть");
}

void TPreciseMoveAction::InitAction() {
  TTransform3DAction::InitAction();
  if (IDynToolParameters* panel = ToolParameters(Params())) {
    // All four fields share this handler, since the preview is recomputed from all of them
    // whichever one changed.
    const TDynChangeEvent changed = [this](IDynControl*) { ValueChanged(); };
    for (auto [field, caption] : {std::pair{&FDxVal, "Dx"}, {&FDyVal, "Dy"}, {&FDzVal, "Dz"}, {&FAngleVal, "Fi"}}) {
      *field = TDynItemHandle<IDynFloat>(panel, panel->AddFloat(TranslateStr(caption)));
      (*field)->SetOnChange(changed);
    }
    FAngleVal->SetAutoFocus(false);
  }
  if (FCopy) {
    FCopy->SetVisible(false);
    // Unchecked as well as hidden, because CopyChecked reads the state and not the visibility.
    FCopy->SetChecked(false);
  }
  SetShowPoints(true);
}

void TPreciseMoveAction::DoneAction() {
  FDxVal.Reset();
  FDyVal.Reset();
  FDzVal.Reset();
  FAngleVal.Reset();
  TTransform3DAction::DoneAction();
}

void TPreciseMoveAction::Click() {
  // The first click fixes the start point and collects the clones anew, so a selection changed
  // since the last move is picked up. The second click applies the move and returns to waiting for
  // a start point.
  if (!FStartAssigned) {
    FStartPos = Pos3();
    if (TCamera3D* camera = GetCamera()) camera->SetFixedProjectionPos(FStartPos);
    BeginOrtho3(FStartPos);
    FStartAssigned = true;
    CollectObjects();
    return;
  }
  ApplyTransform(TranslateStr("Перемещение объектов"));
  EndOrtho3();
  for (IDynFloat* f : {FAngleVal.Get(), FDxVal.Get(), FDyVal.Get(), FDzVal.Get()})
    if (f) f->SetValue(0);
  // Freed so that the next move follows the mouse on all three axes again.
  for (IDynFloat* f : {FDxVal.Get(), FDyVal.Get(), FDzVal.Get()})
    if (f) f->SetFixed(false);
  FStartAssigned = false;
}

void TPreciseMoveAction::MouseHover() {
  if (!FStartAssigned || !FTransform) return;
  TVector3d offset = Pos3() - FStartPos;
  IDynFloat* fields[3] = {FDxVal.Get(), FDyVal.Get(), FDzVal.Get()};
  for (int i = 0; i < 3; ++i) {
    if (!fields[i]) continue;
    // A fixed field overrides the mouse on its axis, the others display it. With a mouse offset of
    // (30, 12, 0) and Dx fixed at 50 the move is (50, 12, 0), and Dy shows 12.
    if (fields[i]->GetFixed())
      offset[i] = fields[i]->GetValue();
    else
      fields[i]->SetValue(offset[i]);
  }
  const double fi = FAngleVal ? FAngleVal->GetValue() : 0;
  // The offset is measured from the start point each time, so the matrix has to start from
  // identity or the moves would add up. The turn comes before the shift because FStartPos is the
  // pivot in the unmoved position.
  FTransform->SetLocalMatrix(IdentityMatrix);
  if (fi != 0 && DS()) FTransform->Rotate(FStartPos, DS()->ObservedDir(), -fi * DegToRad);
  FTransform->Translate(offset);
  if (Control()) Control()->Repaint();
}

void TPreciseMoveAction::AfterDrawModel(TRenderer* render) {
  TTransform3DAction::AfterDrawModel(render);
  if (!FStartAssigned || !render || !DS()) return;
  // Kept so that the line width can be put back for whatever is drawn next.
  const double width = render->LineWidth();
  render->SetLineWidth(DS()->GreyLinesWidth());
  render->SetColor(DS()->GreyLinesColor());
  TVectorList line;
  line.Add(FStartPos);
  line.Add(Pos3());
  render->DrawLines(line);
  render->SetLineWidth(width);
}

void TPreciseMoveAction::UpdateHint() {
  SetHint(TranslateStr(FStartAssigned ? "Укажите конечную точку" : "Укажите исходную точку"));
}

// ---- TPreciseRotateAction ----

std::string TPreciseRotateAction::PrettyActionName() {
  return TranslateStr("Повернуть");
}

void TPreciseRotateAction::InitAction() {
  TTransform3DAction::InitAction();
  SetShowPoints(true);
  if (IDynToolParameters* panel = ToolParameters(Params())) {
    FAngleVal = TDynItemHandle<IDynFloat>(panel, panel->AddFloat(TranslateStr("Угол поворота")));
    FAngleVal->SetOnChange([this](IDynControl*) { ValueChanged(); });
  }
}

void TPreciseRotateAction::DoneAction() {
  FAngleVal.Reset();
  TTransform3DAction::DoneAction();
}

void TPreciseRotateAction::ValueChanged() {
  // The preview has to take the new angle first, because the click that follows may apply it at
  // once.
  TTransform3DAction::ValueChanged();
  DoClick();
}

TVector3d TPreciseRotateAction::ViewAxis() const {
  TCamera3D* camera = GetCamera();
  // Under a fixed projection the camera's own direction counts; otherwise the observed direction
  // is used, or Z when there is no DS.
  if (camera && camera->FixedProjection()) return camera->ViewDirection();
  return DS() ? DS()->ObservedDir() : ZAxis;
}

double TPreciseRotateAction::PointingAngle(const TVector3d& a, const TVector3d& b, const TVector3d& axis) {
  const double la = VectorLength(a), lb = VectorLength(b);
  // Avoids dividing by a length near zero, where the direction would mean nothing.
  if (la <= 0.001 || lb <= 0.001) return 0;
  // Rounding can take the product of nearly opposite vectors below -1.
  const double c = std::clamp((a * b) / (la * lb), -1.0, 1.0);
  const double angle = std::acos(c);
  // The arc cosine has no sign, so the cross product supplies it. From X to Y about Z the angle is
  // +90°, from Y to X it is -90°.
  return VectorCrossProduct(a, b) * axis < 0 ? -angle : angle;
}

void TPreciseRotateAction::Click() {
  // The clicks give the centre, then the start point with the clones, and after that each click
  // applies the turn. The flags are not cleared by applying, so further clicks turn the objects
  // again about the same centre.
  if (!FCenterAssigned) {
    FRotCenter = Pos3();
    FCenterAssigned = true;
    BeginOrtho3();
  } else if (!FStartAssigned && !(FAngleVal && FAngleVal->GetFixed())) {
    FRotStartPos = Pos3();
    FStartAssigned = true;
    CollectObjects();
  } else {
    ApplyTransform(TranslateStr("Поворот объектов"));
  }
}

void TPreciseRotateAction::MouseHover() {
  const bool typed = FAngleVal && FAngleVal->GetFixed();
  if (FTransform && (FStartAssigned || typed)) {
    const TVector3d view = ViewAxis();
    if (typed) {
      TVector3d axis;
      double current = 0;
      // The typed value sets only the size of the turn; its direction comes from the rotation the
      // preview already has. After a mouse turn of 12°, typing 30 carries on the same way to 30°.
      // With hardly any turn yet, the view axis is used.
      QuaternionToAxisAngle(FTransform->Rotation(), axis, current);
      if (std::fabs(current) < 0.001) axis = view;
      const double angle = std::copysign(std::fabs(FAngleVal->GetValue()), current);
      // The start point is taken into the preview's own space before the matrix is reset and
      // brought back afterwards, so it turns together with the objects and later mouse moves
      // continue from there.
      const TVector3d start = FTransform->GlobalToObject(FRotStartPos);
      FTransform->SetLocalMatrix(IdentityMatrix);
      FTransform->Rotate(FRotCenter, axis, angle * DegToRad);
      FRotStartPos = FTransform->ObjectToGlobal(start);
    } else {
      TVector3d a = FRotStartPos - FRotCenter;
      TVector3d b = Pos3() - FRotCenter;
      if (TCamera3D* camera = GetCamera(); camera && camera->FixedProjection()) {
        // Removes the part along the view direction, so the angle is measured in the view plane.
        // This relies on view having length 1: (3, 4, 5) seen along Z becomes (3, 4, 0).
        a -= view * (a * view);
        b -= view * (b * view);
      }
      if (VectorLength(a) > 0.001 && VectorLength(b) > 0.001) {
        // Each move adds only the angle since the last position, and the start point then advances
        // to the pointer. Going from 0° to 10° and on to 25° adds 10° and 15°; without the advance
        // the first part would be counted twice.
        FTransform->Rotate(FRotCenter, view, PointingAngle(a, b, view));
        FRotStartPos = Pos3();
        TVector3d axis;
        double total = 0;
        // The field shows the whole turn, read back from the preview's rotation, and not the last
        // step. A turn about an axis along the view is shown as negative.
        QuaternionToAxisAngle(FTransform->Rotation(), axis, total);
        double degrees = total * RadToDeg;
        if (axis * view > 0) degrees = -degrees;
        if (FAngleVal) FAngleVal->SetValue(degrees);
      }
    }
  }
  if (Control()) Control()->Repaint();
}

void TPreciseRotateAction::Paint2D() {
  TTransform3DAction::Paint2D();
  if (!FCenterAssigned || !DS() || !DS()->Canvas() || !DS()->Camera()) return;
  TGLCanvas* canvas = DS()->Canvas();
  // The pen is shared with other drawing on the canvas, so its width and colour are saved here and
  // restored after the line from the centre to the pointer.
  const double width = canvas->Pen()->Width();
  const TColor color = canvas->Pen()->Color();
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetColor(DS()->GreyLinesColor());
  const T2DPoint c = DS()->ModelToScreen(FRotCenter);
  const T2DPoint p = DS()->ModelToScreen(Pos3());
  canvas->MoveTo(c.x, c.y);
  canvas->LineTo(p.x, p.y);
  canvas->Pen()->SetWidth(width);
  canvas->Pen()->SetColor(color);
}

void TPreciseRotateAction::UpdateHint() {
  if (!FCenterAssigned)
    SetHint(TranslateStr("Укажите центр поворота"));
  else if (!FStartAssigned)
    SetHint(TranslateStr("Задайте исходную точку"));
  else
    SetHint(TranslateStr("Укажите угол поворота"));
}

} // namespace orv::quelvin
