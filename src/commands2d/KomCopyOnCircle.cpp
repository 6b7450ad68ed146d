/*
 * Backs the dialog for copies on a circle or an arc: a form model takes its first values from the
 * picked element and the command, reacts to the placement boxes and hands checked values back.
 * RunFormCopyOnCircle builds the model and passes it to the registered callback, which is kept in
 * a function static. The command must have picked its element before, since the constructor and
 * the closing check read SavedElement and BaseElement. The fields hold degrees, the element
 * radians.
 */
#include "commands2d/KomCopyOnCircle.h"

#include <cmath>
#include <numbers>

#include "commands2d/CommandGeom2D.h"
#include "commands2d/KomCopySteps.h"
#include "draw2d/gprdat.Helpers.h"

namespace orv {

using namespace cgeom;

namespace {

TCopyOnCircleDialog& CircleDialog() {
  static TCopyOnCircleDialog dialog;
  return dialog;
}

double Deg(double rad) {
  return rad * 180 / std::numbers::pi;
}

} // namespace

TFormCopyOnCircle::TFormCopyOnCircle(TcmOperCopyOnCircle& command) : FCommand(command) {
  FArc = command.SavedElement.npr == KindDug;
  Caption = FArc ? ArcCaption : CircleCaption;
  Height = FArc ? ArcHeight : CircleHeight;
  CheckBoxPoOkr.Caption = FArc ? PoOkrArcCaption : PoOkrCircleCaption;
  CheckBoxPoOkr.Checked = !FArc && command.Ravn;
  PoOkrFitsText = FArc;
  CheckBoxRotate.Caption = RotateCaption;
  CheckBoxRotate.Checked = command.Povorot;
  CheckBoxPoObrazOkr.Caption = PoObrazOkrCaption;
  CheckBoxPoObrazOkr.Visible = FArc;
  if (FArc) {
    EditDN = ChisloToStr(Deg(command.SavedElement.MIN));
    EditDK = ChisloToStr(Deg(command.SavedElement.max));
  }
  // These two start from zero on each opening, while the count, the turning of the copies and, for
  // a circle, the even placement come from the command.
  command.AngleFragm = 0;
  command.Fi = 0;
  for (TNumEditRules* e : {&NumEditStartAngle, &NumEditStartAngleCopy}) {
    e->SetMin(AngleMin);
    e->SetMax(AngleMax);
    e->SetText("0");
  }
  NumEditCopyCount.SetMin(CopyCountMin);
  NumEditCopyCount.SetMax(CopyCountMax);
  NumEditCopyCount.SetValue(command.KsKopiFr);
  HelpContext = command.GetHelpContext();
  // Called by hand so that the panel matches the initial box; for an arc the box starts clear,
  // which leaves the panel disabled.
  CheckBoxPoOkrClick();
}

void TFormCopyOnCircle::CheckBoxPoOkrClick() {
  if (CheckBoxPoOkr.Checked) CheckBoxPoObrazOkr.Checked = false;
  PanelEnabled = CheckBoxPoOkr.Checked;
  CheckBoxPoObrazOkr.Enabled = PanelEnabled;
}

void TFormCopyOnCircle::CheckBoxPoObrazOkrClick() {
  if (CheckBoxPoObrazOkr.Checked) NumEditStartAngleCopy.SetValue(0);
}

bool TFormCopyOnCircle::Refuse(TControl control) {
  Focus = control;
  TextSelected = true;
  return false;
}

bool TFormCopyOnCircle::FormCloseQuery(bool ok) {
  if (!ok) return true;
  if (NumEditStartAngle.Error()) return Refuse(ctStartAngle);
  if (PanelEnabled) {
    if (NumEditStartAngleCopy.Error()) return Refuse(ctStartAngleCopy);
    if (NumEditCopyCount.Error() || NumEditCopyCount.Value() < 2) return Refuse(ctCopyCount);
    if (!CopyCountAllowed(static_cast<int64_t>(std::llround(NumEditCopyCount.Value())))) return Refuse(ctCopyCount);
  }
  const double copyAngle = NumEditStartAngleCopy.Value() * std::numbers::pi / 180;
  if (FArc && CheckBoxPoOkr.Checked) {
    // The first copy has to land on the picked arc itself and not just on its full circle: centre
    // (0, 0), radius 10 and 90 degrees test the point (0, 10).
    const Primitiv& base = FCommand.BaseElement;
    const Pnt p = PntPoUglu(base.O.pl1(), copyAngle, base.O.RO);
    if (!PntNaDug(p, FCommand.SavedElement.D)) {
      Focus = ctStartAngleCopy;
      return false;
    }
  }
  // Reached after the last check, so a refused OK leaves the command's values as they were.
  FCommand.AngleFragm = NumEditStartAngle.Value();
  FCommand.Fi = NumEditStartAngleCopy.Value();
  FCommand.KsKopiFr = static_cast<int32_t>(std::llround(NumEditCopyCount.Value()));
  FCommand.Ravn = CheckBoxPoOkr.Checked || CheckBoxPoObrazOkr.Checked;
  FCommand.RavnDug = CheckBoxPoObrazOkr.Visible && CheckBoxPoOkr.Checked;
  FCommand.Povorot = CheckBoxRotate.Checked;
  return true;
}

void SetCopyOnCircleDialog(TCopyOnCircleDialog dialog) {
  CircleDialog() = std::move(dialog);
}

bool RunFormCopyOnCircle(TcmOperCopyOnCircle& command) {
  TFormCopyOnCircle form(command);
  // The callback itself has to go through FormCloseQuery(true) before it answers true, since
  // nothing here stores the fields.
  return CircleDialog() && CircleDialog()(form);
}

} // namespace orv
