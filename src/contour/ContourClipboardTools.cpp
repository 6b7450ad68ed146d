// The clipboard copy and paste tools.
#include "contour/ContourClipboardTools.h"

#include <numbers>

#include "base/Localization.h"
#include "contour/ContourTransformTools.h"
#include "kernel/Kernel3D.h"

namespace orv {

// Moves the copied elements into coordinates relative to base and mirrors the axes that appear
// reversed on screen. PasteFragmentTransform is the counterpart that brings them back.
T2DMatrix CopyFragmentTransform(const T2DPoint& base, bool flipX, bool flipY) {
  T2DTransform t;
  if (flipX) t.Scale(-1, 1);
  if (flipY) t.Scale(1, -1);
  t.Translate(Negate2D(base));
  return t.Matrix();
}

// With the same flips, pos equal to the copy's base, angle 0 and scale 1, this undoes
// CopyFragmentTransform: a mirror cancels itself and the two translations cancel out. The angle is
// in radians.
T2DMatrix PasteFragmentTransform(const T2DPoint& pos, bool flipX, bool flipY, double angle, double scale) {
  T2DTransform t;
  t.Translate(pos);
  if (flipX) t.Scale(-1, 1);
  if (flipY) t.Scale(1, -1);
  t.Rotate(angle);
  t.Scale(scale);
  return t.Matrix();
}

// Zero, negative and tiny scales would collapse or mirror the fragment, so they become 1: 0 and -2
// both give 1, while 0.5 is kept.
double ValidPasteScale(double scale) {
  return scale < 1e-10 ? 1.0 : scale;
}

// An axis counts as flipped when its product with the matching camera direction is negative:
// objectX (1, 0, 0) against cameraRight (-1, 0, 0) gives -1, so X is set. A product of exactly 0
// is no flip.
TViewFlips ViewFlips(const TVector3d& objectX, const TVector3d& objectY, const TVector3d& cameraRight,
                     const TVector3d& cameraUp) {
  TViewFlips f;
  f.X = objectX * cameraRight < 0;
  f.Y = objectY * cameraUp < 0;
  return f;
}

TViewFlips EditorViewFlips(TContourEditorAction& editor) {
  TObject3D* object = editor.EditObject();
  TCamera3D* camera = editor.GetCamera();
  if (!object || !camera) return {};
  return ViewFlips(object->NObjectToGlobal({1, 0, 0}), object->NObjectToGlobal({0, 1, 0}), camera->RightDirection(),
                   camera->UpDirection());
}

// ---------------------------------------------------------------------------
// The editor's clipboard operations

bool TContourEditorAction::CanCopyToClipboard() const {
  return Is2DSelected();
}

// Only starts the tool; the callback runs later, from the tool's Click. The tool is returned even
// when the cast fails and nothing was configured.
TBaseAction* TContourEditorAction::CopyToClipboard(T2DCopyNotifyEvent callback, bool cut) {
  TBaseAction* tool = RunSubAction(TCopySubAction::Class());
  if (auto* copy = dynamic_cast<TCopySubAction*>(tool)) {
    copy->SetOnCopy(std::move(callback));
    copy->SetCutMode(cut);
  }
  return tool;
}

TBaseAction* TContourEditorAction::PasteFromClipboard(const T2DElemList& contour) {
  TBaseAction* tool = RunSubAction(TPasteSubAction::Class());
  // The contour is set after the start because SetPasteContour writes into a list that InitAction
  // creates.
  if (auto* paste = dynamic_cast<TPasteSubAction*>(tool)) paste->SetPasteContour(contour);
  return tool;
}

// ---------------------------------------------------------------------------
// TCopySubAction

void TCopySubAction::InitAction() {
  TClipBoardSubAction::InitAction();
}

void TCopySubAction::UpdateHint() {
  SetHint(TranslateStr("Укажите базовую точку"));
}

void TCopySubAction::Click() {
  TClipBoardSubAction::Click();
  TContourEditorAction* editor = Editor();
  T2DElemList fragment;
  for (const T2DElement* e : *EditContour())
    if (editor->GetElemSelected(e)) fragment.AddCopy(*e);
  const TViewFlips flips = EditorViewFlips(*editor);
  // The fragment holds copies, so transforming it leaves the edited contour as it was.
  fragment.Transform(CopyFragmentTransform(CurPoint2D(), flips.X, flips.Y));
  if (FOnCopy) FOnCopy(fragment);
  FCopied = true;
}

void TCopySubAction::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TClipBoardSubAction::MouseUp(button, shift, x, y);
  // A release with no preceding copy leaves the tool running, still waiting for the base point.
  if (!FCopied) return;
  // Deleting the selection ends the editor's running tools; done on the
  // release, the release still belongs to this tool.
  if (FCutMode) Editor()->DeleteSelection();
  Finish();
}

// ---------------------------------------------------------------------------
// TPasteSubAction

void TPasteSubAction::InitAction() {
  TClipBoardSubAction::InitAction();
  FPasteContour = std::make_unique<T2DElemList>();
  FDrawContour = std::make_unique<T2DElemList>();
  auto changed = [this](IDynControl*) { ValueChanged(); };
  FAngle = AddPanelFloat("Fi", 1, changed, false);
  FScale = AddPanelFloat("M", 2, changed, false);
  FScale->SetValue(1);
  Editor()->ClearSelection();
}

void TPasteSubAction::DoneAction() {
  FPasteContour.reset();
  FDrawContour.reset();
  TClipBoardSubAction::DoneAction();
}

void TPasteSubAction::UpdateHint() {
  SetHint(TranslateStr("Укажите местоположение фрагмента"));
}

// Valid only between InitAction and DoneAction, while the list exists. The preview is not rebuilt
// here but in MouseHover.
void TPasteSubAction::SetPasteContour(const T2DElemList& value) {
  FPasteContour->Assign(value);
}

void TPasteSubAction::ValueChanged() {
  // Writes the fallback back to the panel, so the field shows the scale that MouseHover applies.
  if (FScale && FScale->GetValue() < 1e-10) FScale->SetValue(1);
  DoMove();
}

void TPasteSubAction::MouseHover() {
  TClipBoardSubAction::MouseHover();
  if (!FDrawContour) return;
  // The preview is rebuilt from the unchanged source on every hover; otherwise the transforms
  // would pile up, and scale 2 would give 4 on the second move.
  FDrawContour->Clear();
  FDrawContour->AddList(*FPasteContour, true);
  const TViewFlips flips = EditorViewFlips(*Editor());
  // The field holds degrees: 90 becomes about 1.5708 radians before the editor's angle factor is
  // applied.
  const double angle = EditorAngleScale(*this) * (FAngle ? FAngle->GetValue() : 0) * std::numbers::pi / 180;
  const double scale = ValidPasteScale(FScale ? FScale->GetValue() : 1);
  FDrawContour->Transform(PasteFragmentTransform(CurPoint2D(), flips.X, flips.Y, angle, scale));
  Repaint();
}

void TPasteSubAction::Click() {
  TClipBoardSubAction::Click();
  // With no preview there is nothing to insert, and no contour change is reported.
  if (!FDrawContour || FDrawContour->Count() == 0) return;
  // Inserts the preview as last laid out. The tool does not finish here, so further clicks can
  // place the fragment again.
  EditContour()->AddList(*FDrawContour, true);
  ContourChanged();
}

void TPasteSubAction::AfterDrawModel(TRenderer* render) {
  TClipBoardSubAction::AfterDrawModel(render);
  if (!FDrawContour) return;
  for (const T2DElement* e : *FDrawContour)
    DrawDynamic(render, *e);
}

} // namespace orv
