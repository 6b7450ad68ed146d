/*
 * Builds the panels of the editing commands and turns clicks and typed values into passes of the
 * step routines. A constructor creates the controls and their handlers, AfterCreate chooses the
 * mode and the visible fields from the hit grip, the stored settings or the document, and
 * ComDrawProc passes the draw flag on. Handlers change the mode or raise the shared click flag of
 * CommandState2D() and then run ComDrawProc themselves. Such a pass may replace the current
 * command, so members are touched afterwards only once StillCurrent has confirmed that the command
 * is still there.
 */
#include "commands2d/KomEdit.h"

#include "base/Localization.h"
#include "commands2d/KomEditGrips.h"
#include "commands2d/KomLineTypeChange.h"
#include "commands2d/KomSplineEdit.h"
#include "commands2d/KomStretch.h"
#include "doc2d/Child2D.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"

namespace orv {

namespace {

// A null field counts as not typed, so a handler that waits for two values simply goes on waiting.
bool Typed(const IDynFloat* f) {
  return f && f->GetFixed();
}

bool Pressed(const IDynButton* b) {
  return b && b->GetChecked();
}

// The number of the grip the default command's grip list was hit at.
int32_t HitGrip() {
  // Without a grip list the answer is 0, which is no grip number: the arc panel then shows no
  // value field, and the circle panel falls to its diameter field.
  TShapeList* grips = Gpr().SpisMarkerov;
  return grips ? grips->nom : 0;
}

// A mode button or toggle of the editing panels: image, caption beside
// it, tag.
IDynButton* ModeButton(IDynButton* b, int32_t image, int32_t tag) {
  // The tag is what the shared handlers use to tell the buttons apart. The same button is returned
  // so that creation and set-up fit in one expression.
  b->SetImageIndex(image);
  b->SetDisplayMode(1);
  b->SetTag(tag);
  return b;
}

// The command current now is still the one given (a handler may have
// replaced it).
bool StillCurrent(const TcmCommand* c) {
  // Only the address is compared and c is not dereferenced, so the question can be asked after a
  // pass that may have replaced the command.
  return CommandState2D().Current.get() == c;
}

// A typed value applied at once: the click taken at the current point, the
// step run, the default command back.
// A value the step refused leaves the command at its step.
void ApplyTypedValue(TcmCommand& c) {
  // The flag has to be up before the pass, because the step reads it to tell a click from a plain
  // redraw.
  CommandState2D().Click = true;
  c.ComDrawProc(1);
  // Both conditions count: a replaced command must not be followed by a second request, and a
  // refused value (ErrorState) keeps the user at the same step to type another one.
  if (StillCurrent(&c) && !CommandState2D().ErrorState) RequestCommand(cmDefault);
  // Asked again because the request above may already have put another command in place, whose
  // click flag is then left alone.
  if (StillCurrent(&c)) CommandState2D().Click = false;
}

// Lets the auxiliary line code read and write a panel field through IAuxValueField. The adapter
// does not own the field, which must outlive it, and it does not check for null, so SetFields
// makes one only for an existing field.
class TDynFloatField : public IAuxValueField {
public:
  explicit TDynFloatField(IDynFloat* f) : F(f) {}
  double Value() const override { return F->GetValue(); }
  void SetValue(double value) override { F->SetValue(value); }
  bool Typed() const override { return F->GetFixed(); }
  void SetShown(bool shown) override { F->SetVisible(shown); }

private:
  IDynFloat* F;
};

// Element counts of the active window's document and of its current layer.
int32_t DocumentCount(const TKindSet& kinds) {
  // No active window or no document area gives 0, which makes the callers disable the modes that
  // need elements.
  TChild2D* w = ActiveChild2D();
  if (!w || !w->OknObl()) return 0;
  return CountElemsTip(w->DrawingState().CountElemsObl, kinds);
}

// Adds the elements of layer 0 to those of the current layer. With 3 matching elements on the
// current layer and 2 on layer 0 the result is 5; when layer 0 is itself current, its elements are
// counted once.
int32_t CurrentAndZeroLayerCount(const TKindSet& kinds) {
  TChild2D* w = ActiveChild2D();
  int32_t n = 0;
  if (w && w->OknObl()) n += CountElemsTip(w->DrawingState().CountElemsCurrentBufer, kinds);
  const TGprDat& g = Gpr();
  // The comparison of the two layer pointers is what prevents the double count; a missing layer 0
  // adds nothing.
  if (TOblBufer* zero = g.TablSloev[0]; zero && zero != g.TablSloev[g.TekSloy]) {
    TCountElems counts;
    zero->GetCountElems(counts);
    n += CountElemsTip(counts, kinds);
  }
  return n;
}

} // namespace

// ---- hooks of the dimensions library ----

TRazmEditCommandHooks& RazmEditPickHook() {
  // One shared set, created on the first call, so the library can fill it in during start-up
  // whatever the order in which other static objects are built.
  static TRazmEditCommandHooks hooks;
  return hooks;
}

// Shared and created on first use in the same way; the hooks stay empty until the library sets
// them, so the callers test each one before calling it.
TSpecznakEditHooks& SpecznakEditHook() {
  static TSpecznakEditHooks hooks;
  return hooks;
}

// ---- TcmEditElem ----

void TcmEditElem::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  SetPickCallback(EditElemPick, 5);
}

void TcmEditElem::GetCmdHint(std::string& text) {
  text = TranslateStr("Укажите точку элемента для редактирования");
  SetCurN(1);
}

void TcmEditElem::ComDrawProc(int32_t draw) {
  // Passes without the draw flag skip the pick. The pick itself can start the editing command of
  // the clicked element, hence the test that follows.
  if (draw != 0) EditElemPickProc();
  if (!StillCurrent(this)) return;
  CmdRepeat = CmdFinish;
}

// ---- TcmEditLine ----

TcmEditLine::TcmEditLine(const std::string& name, IDynParameters* params) : TcmPanelCommand(name, params) {
  // (the last letter of the first caption is a Latin e, as the users know it)
  const char* captions[4] = {"Изменениe длины", "Симметричное изменение длины", "Изменение угла наклона",
                             "Изменение длины и угла"};
  const int32_t images[4] = {EditImages::LineLength, EditImages::LineSymmetric, EditImages::LineAngle,
                             EditImages::LineLengthAngle};
  // The tags 1 .. 4 are also the SubCommand values, so ModeClick can use the sender's tag directly
  // as the new mode.
  for (int32_t i = 0; i < 4; ++i) {
    EditL[i] = ModeButton(AddButton(TranslateStr(captions[i])), images[i], i + 1);
    EditL[i]->SetCaption(TranslateStr(captions[i]));
    EditL[i]->SetOnChange([this](IDynControl* sender) { ModeClick(sender); });
  }
  MakeRadioGroup({EditL[0], EditL[1], EditL[2], EditL[3]});
  AddSeparator();
  EditLSm = ModeButton(AddButton(TranslateStr("Редактировать смежные элементы")), EditImages::LineSmezhn, 0);
  EditLSm->SetAutoCheck(true);
  EditLSm->SetOnChange([this](IDynControl*) { SmezhnClick(); });
  AddSeparator();
  Length = AddFloat("&L");
  Angle = AddFloat("&Fi");
  Length->SetOnChange([this](IDynControl*) { ValueChanged(); });
  Angle->SetOnChange([this](IDynControl*) { ValueChanged(); });
  // 0 stands for no mode yet; AfterCreate turns it into mode 1 unless a mode from 1 to 4 has been
  // set by then.
  SubCommand = 0;
}

void TcmEditLine::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  // A value outside the range, such as 0 or 7, falls back to mode 1, so exactly one button is
  // asked to be pressed and ShowFields gets a mode it knows.
  const int32_t mode = SubCommand >= 1 && SubCommand <= 4 ? SubCommand : 1;
  for (int32_t i = 0; i < 4; ++i)
    EditL[i]->SetChecked(i + 1 == mode);
  SubCommand = static_cast<uint8_t>(mode);
  EditLSm->SetChecked(SmezhnElem);
  SmezhnElem = EditLSm->GetChecked();
  ShowFields();
}

void TcmEditLine::ShowFields() {
  // Modes 1 and 2 show only the length, mode 3 only the angle, and mode 4 both.
  Length->SetVisible(SubCommand != 3);
  Angle->SetVisible(SubCommand > 2);
}

void TcmEditLine::ModeClick(IDynControl* sender) {
  const int32_t tag = sender ? sender->GetTag() : 0;
  // A click on the button of the active mode stops here, so the drag is not run again for nothing.
  if (tag == SubCommand) return;
  // The mode is set first because the fields, the hint and the pass below all depend on it.
  SetSubCommand(static_cast<uint8_t>(tag));
  ShowFields();
  UpdateHint();
  ComDrawProc(1);
}

void TcmEditLine::SmezhnClick() {
  // The next pass takes the image with the old neighbours away and draws
  // it with the new ones.
  SmezhnElem = EditLSm->GetChecked();
  ComDrawProc(1);
}

void TcmEditLine::ValueChanged() {
  // Mode 4 needs both values: after the length alone is typed nothing happens, and the angle then
  // applies the two together. In the other modes one value is enough.
  if (SubCommand == 4 && !(Typed(Length) && Typed(Angle))) return;
  ApplyTypedValue(*this);
}

void TcmEditLine::ComDrawProc(int32_t draw) {
  EditLineStep(*this, draw);
}

void TcmEditLine::SaveTo(TXmlNode node) {
  TcmPanelCommand::SaveTo(node);
  if (node) node.WriteBool("Smezhn_Elems", SmezhnElem, false);
}

void TcmEditLine::LoadFrom(TXmlNode node) {
  TcmPanelCommand::LoadFrom(node);
  // A missing node gives the same result as a missing entry: the neighbours are not edited.
  SmezhnElem = node ? node.ReadBool("Smezhn_Elems", false) : false;
}

// ---- TcmEditCircle ----

TcmEditCircle::TcmEditCircle(const std::string& name, IDynParameters* params) : TcmPanelCommand(name, params) {
  OkrOsi = ModeButton(AddButton(TranslateStr("Построить оси")), EditImages::CircleOsi, 4);
  AddSeparator();
  OkrVnutrRezba = ModeButton(AddButton(TranslateStr("Построить внутреннюю резьбу")), EditImages::CircleVnutrRezba, 5);
  OkrNarRezba = ModeButton(AddButton(TranslateStr("Построить наружную резьбу")), EditImages::CircleNarRezba, 6);
  for (IDynButton* b : {OkrOsi, OkrVnutrRezba, OkrNarRezba}) {
    b->SetAutoCheck(true);
    b->SetChecked(false);
    b->SetOnChange([this](IDynControl* sender) { ToggleChanged(sender); });
  }
  AddSeparator();
  Diametr = AddFloat("&D");
  Dx = AddFloat("D&x");
  Dy = AddFloat("D&y");
  for (IDynFloat* f : {Diametr, Dx, Dy}) {
    // Hidden until AfterCreate knows which grip was hit.
    f->SetVisible(false);
    f->SetOnChange([this](IDynControl* sender) { ValueChanged(sender); });
  }
}

void TcmEditCircle::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  // Grip 1 moves the circle, so it takes two offsets; the other grips change its size and take a
  // diameter.
  const bool centre = HitGrip() == 1;
  Diametr->SetVisible(!centre);
  Dx->SetVisible(centre);
  Dy->SetVisible(centre);
  // Called with the axes button on purpose: its tag 4 releases neither thread toggle, so the call
  // only derives RezbaOkr from the buttons as they stand.
  ToggleChanged(OkrOsi);
}

void TcmEditCircle::ToggleChanged(IDynControl* sender) {
  // The image drawn with the old thread mark goes, and comes back in the
  // same place with the new one (nothing is shown before the first pass).
  const bool shown = !CmdFirstRun && StillCurrent(this);
  // This pass must come before RezbaOkr changes, since the old image can only be removed with the
  // thread mark it was drawn with.
  if (shown) ComDrawProc(0);
  const int32_t tag = sender ? sender->GetTag() : 0;
  if (tag == 5 && Pressed(OkrVnutrRezba)) OkrNarRezba->SetChecked(false);
  if (tag == 6 && Pressed(OkrNarRezba)) OkrVnutrRezba->SetChecked(false);
  // Pressing the internal thread while the external one is on releases the external one and gives
  // 2; releasing it again gives 0. Should both be pressed, the internal one wins.
  RezbaOkr = Pressed(OkrVnutrRezba) ? 2 : Pressed(OkrNarRezba) ? 1 : 0;
  if (shown) ComDrawProc(0);
}

void TcmEditCircle::ValueChanged(IDynControl* sender) {
  // The diameter is applied alone, while an offset waits until its partner has been typed too.
  if (sender != Diametr && !(Typed(Dx) && Typed(Dy))) return;
  TCommandState2D& s = CommandState2D();
  s.Click = true;
  // Unlike ApplyTypedValue, this handler also raises the finish flag before the pass, so a refusal
  // has to take both flags back.
  CmdFinish = true;
  ComDrawProc(1);
  if (!StillCurrent(this)) return;
  if (s.ErrorState) {
    // Refused: the circle and the step stay.
    CmdFinish = false;
    s.Click = false;
    return;
  }
  RequestCommand(cmDefault);
}

void TcmEditCircle::ComDrawProc(int32_t draw) {
  EditCircleStep(*this, draw);
}

// ---- TcmEditDug ----

TcmEditDug::TcmEditDug(const std::string& name, IDynParameters* params) : TcmPanelCommand(name, params) {
  const char* captions[3] = {"Редактирование радиуса", "Редактирование угла", "Симметричное редактирование угла"};
  const int32_t images[3] = {EditImages::DugRadius, EditImages::DugAngle, EditImages::DugSymmetric};
  for (int32_t i = 0; i < 3; ++i) {
    EditDug[i] = ModeButton(AddButton(TranslateStr(captions[i])), images[i], i + 1);
    // These buttons check themselves and form no radio group, so all of them can be up; that state
    // is mode 0, the plain drag of the grip.
    EditDug[i]->SetAutoCheck(true);
    EditDug[i]->SetVisible(false);
    EditDug[i]->SetOnChange([this](IDynControl* sender) { ModeClick(sender); });
  }
  AddSeparator();
  // Tag 0 marks the neighbour toggle as no mode button; ModeClick branches on it.
  EditDugSm = ModeButton(AddButton(TranslateStr("Редактировать смежные элементы")), EditImages::DugSmezhn, 0);
  EditDugSm->SetAutoCheck(true);
  EditDugSm->SetOnChange([this](IDynControl* sender) { ModeClick(sender); });
  AddSeparator();
  Dx = AddFloat("D&x");
  Dy = AddFloat("D&y");
  Radius = AddFloat("&R");
  Angle = AddFloat("&Fi");
  for (IDynFloat* f : {Dx, Dy, Radius, Angle})
    f->SetOnChange([this](IDynControl* sender) { ValueChanged(sender); });
}

void TcmEditDug::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  UpdateMode();
}

// Derives the mode from the grip and the pressed buttons, so a button that does not fit the grip
// has no effect. For grip 2 with the second button pressed the mode is 2 and the angle field
// appears; once the button is released the mode is 0 and no field is left. Grip 4 shows the radius
// in mode 0 as well as in mode 1, and grip 1 shows the two offsets.
void TcmEditDug::UpdateMode() {
  const int32_t grip = HitGrip();
  const bool end = grip == 2 || grip == 3;
  SubCommand = 0;
  if (end) {
    if (Pressed(EditDug[1])) SubCommand = 2;
    // Tested last, so mode 3 wins if both angle buttons are pressed.
    if (Pressed(EditDug[2])) SubCommand = 3;
  } else if (grip == 4 && Pressed(EditDug[0])) {
    SubCommand = 1;
  }
  EditDug[0]->SetVisible(grip == 4);
  EditDug[1]->SetVisible(end);
  EditDug[2]->SetVisible(end);
  Dx->SetVisible(SubCommand == 0 && grip == 1);
  Dy->SetVisible(SubCommand == 0 && grip == 1);
  Radius->SetVisible(SubCommand == 1 || (SubCommand == 0 && grip == 4));
  Angle->SetVisible(SubCommand > 1);
}

void TcmEditDug::ModeClick(IDynControl* sender) {
  const int32_t tag = sender ? sender->GetTag() : 0;
  // The two angle modes exclude each other, but without a radio group this has to be done by hand,
  // and before UpdateMode reads the buttons.
  if (tag == 2) EditDug[2]->SetChecked(false);
  if (tag == 3) EditDug[1]->SetChecked(false);
  // The neighbour toggle leaves the mode and the visible fields as they are and only runs the step
  // again.
  if (tag != 0) {
    UpdateMode();
  } else {
    ComDrawProc(0);
    ComDrawProc(0);
  }
  if (!StillCurrent(this)) return;
  UpdateHint();
  ComDrawProc(1);
}

void TcmEditDug::ValueChanged(IDynControl* sender) {
  // The centre needs both offsets before it moves; a radius or an angle is applied by itself.
  if ((sender == Dx || sender == Dy) && !(Typed(Dx) && Typed(Dy))) return;
  ApplyTypedValue(*this);
}

void TcmEditDug::ComDrawProc(int32_t draw) {
  EditDugStep(*this, draw);
}

// ---- pictures, splines ----

void TcmEditBitMap::ComDrawProc(int32_t draw) {
  EditBitMapStep(*this, draw);
}

void TcmEditSpline::ComDrawProc(int32_t draw) {
  EditSplineStep(*this, draw);
}

// ---- TcmEditSpecznak ----

void TcmEditSpecznak::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  const TSpecznakEditHooks& hooks = SpecznakEditHook();
  // Start is skipped when there is no step, yet BeforeDestroy still calls End if it is set, so End
  // can run for an edit that was never started.
  if (!hooks.Step) {
    CmdFinish = true;
    return;
  }
  if (hooks.Start) hooks.Start();
}

void TcmEditSpecznak::ComDrawProc(int32_t draw) {
  if (const auto& step = SpecznakEditHook().Step) step(draw != 0);
}

void TcmEditSpecznak::BeforeDestroy() {
  // The library ends its edit before the base class takes the command down.
  if (const auto& end = SpecznakEditHook().End) end();
  TcmPanelCommand::BeforeDestroy();
}

// ---- TcmRazmEdit ----

TcmRazmEdit::TcmRazmEdit(const std::string& className, IDynParameters* params) : TcmPanelCommand(className, params) {
  // Tags 1 and 2 occur twice on this panel. They do not clash because the arc buttons report to
  // ArcChanged and the other two to OrtoOrNadpis.
  EditMalDuga = ModeButton(AddButton(TranslateStr("Малая дуга")), EditImages::RazmMalDuga, 1);
  EditBolshDuga = ModeButton(AddButton(TranslateStr("Большая дуга")), EditImages::RazmBolshDuga, 2);
  MakeRadioGroup({EditMalDuga, EditBolshDuga});
  EditOrto = ModeButton(AddButton(TranslateStr("Ортогональность")), EditImages::RazmOrto, 1);
  EditOrto->SetAutoCheck(true);
  EditOrto->SetChecked(true);
  AddSeparator();
  EditNadpis = ModeButton(AddButton(TranslateStr("Редактирование надписи и полки")), EditImages::RazmNadpis, 2);
  for (IDynButton* b : {EditMalDuga, EditBolshDuga, EditOrto, EditNadpis})
    b->SetVisible(false);
  EditMalDuga->SetOnChange([this](IDynControl* c) { ArcChanged(c); });
  EditBolshDuga->SetOnChange([this](IDynControl* c) { ArcChanged(c); });
  EditOrto->SetOnChange([this](IDynControl* c) { OrtoOrNadpis(c); });
  EditNadpis->SetOnChange([this](IDynControl* c) { OrtoOrNadpis(c); });
}

void TcmRazmEdit::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  TCommandState2D& s = CommandState2D();
  // The flag moves from the shared state into this command and is cleared there, so a later
  // command does not take the same dimension as handed over to it.
  CurSizeAssigned = s.CurSizeAssigned;
  s.CurSizeAssigned = false;
  s.RazmOrto = false;
  const TPickRoutine2D& pick = RazmEditPickHook().Pick;
  if (!pick) {
    CmdFinish = true;
    return;
  }
  SetPickCallback(pick, 10);
}

void TcmRazmEdit::BeforeDestroy() {
  CmdFinish = false;
  CommandState2D().Click = false;
  if (const auto& end = RazmEditPickHook().End) end();
  TcmPanelCommand::BeforeDestroy();
}

void TcmRazmEdit::ComDrawProc(int32_t draw) {
  (void)draw;
  // The registered pick routine does the drawing and editing; a pass only marks a finished command
  // for repetition.
  CmdRepeat = CmdFinish;
}

void TcmRazmEdit::SaveTo(TXmlNode node) {
  TcmPanelCommand::SaveTo(node);
  if (node) node.WriteBool("Size_Orto", EditOrto->GetChecked(), true);
}

void TcmRazmEdit::LoadFrom(TXmlNode node) {
  TcmPanelCommand::LoadFrom(node);
  // Without a node or an entry the toggle comes up pressed, as the constructor leaves it.
  EditOrto->SetChecked(node ? node.ReadBool("Size_Orto", true) : true);
}

bool TcmRazmEdit::TakeCurSizeAssigned() {
  // Reading clears the flag, so a second call returns false and the next dimension has to be
  // picked by the user.
  const bool assigned = CurSizeAssigned;
  CurSizeAssigned = false;
  return assigned;
}

void TcmRazmEdit::ShowControlsFor(int32_t kind, bool Orto) {
  EditNadpis->SetVisible(true);
  // Works in one direction only: a false Orto leaves the toggle as the user or the stored setting
  // had it.
  if (kind == 1 && Orto) EditOrto->SetChecked(true);
  EditOrto->SetVisible(kind == 1);
  EditMalDuga->SetVisible(kind == 2);
  EditBolshDuga->SetVisible(kind == 2);
  if (kind == 2) EditMalDuga->SetChecked(CommandState2D().RazmMalDuga);
  ShowButtonOk(true);
}

void TcmRazmEdit::ArcChanged(IDynControl* sender) {
  TCommandState2D& s = CommandState2D();
  // The order matters: the pick still sees the old RazmMalDuga here, and the new one only in the
  // mouse move repeated below. A copy of the routine is called, so a pick that assigns s.Pick does
  // not replace the function being run.
  if (TPickRoutine2D pick = s.Pick) pick(0);
  s.RazmMalDuga = sender && sender->GetTag() == 1;
  RepeatMouseMove();
  s.Click = false;
}

void TcmRazmEdit::OrtoOrNadpis(IDynControl* sender) {
  TCommandState2D& s = CommandState2D();
  if (sender && sender->GetTag() == 1) {
    // As in ArcChanged, the pick runs once with the old setting before the new one is stored.
    if (TPickRoutine2D pick = s.Pick) pick(0);
    s.RazmOrto = EditOrto->GetChecked();
  } else {
    // The inscription mode starts where no grip is being moved.
    const auto& atGrip = RazmEditPickHook().AtGrip;
    // With a grip already being moved (a step above 1), no hook, or no dimension at hand, the
    // button does nothing and the shared state stays untouched.
    if (s.Step > 1 || !atGrip || !atGrip()) return;
    // The inscription mode is entered through the pick itself, as if by a click, so both the flag
    // and TekCount must be set before the call.
    s.Click = true;
    s.TekCount = 7;
    if (TPickRoutine2D pick = s.Pick) pick(1);
    if (!StillCurrent(this)) return;
  }
  RepeatMouseMove();
  // Cleared last, so that the click made up here is not taken for a real one by a later pass.
  s.Click = false;
}

// ---- stretching ----

TcmEditRezNit::TcmEditRezNit(const std::string& name, IDynParameters* params) : TcmPanelCommand(name, params) {
  Dx = AddFloat("D&x");
  Dy = AddFloat("D&y");
  for (IDynFloat* f : {Dx, Dy}) {
    f->SetVisible(false);
    f->SetOnChange([this](IDynControl*) { ValueChanged(); });
  }
}

void TcmEditRezNit::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  SetPickCallback(CommandWindowPick, 4);
}

void TcmEditRezNit::GetCmdHint(std::string& text) {
  TcmPanelCommand::GetCmdHint(text);
  const int32_t step = CommandState2D().Step;
  // Steps other than 2 and 3 keep the text of the base class.
  if (step == 2) text = TranslateStr("Укажите начальное положение базовой точки");
  if (step == 3) text = TranslateStr("Укажите конечное положение базовой точки");
}

void TcmEditRezNit::ValueChanged() {
  // Both offsets typed once the base point is given: the stretch is made
  // at once and the command waits for the next window.
  const TCommandState2D& s = CommandState2D();
  // Values typed too early are not applied: at step 2 the base point is still missing, and while a
  // pick is active no elements are ready to be moved.
  if (!(Typed(Dx) && Typed(Dy)) || s.PickState != 0 || s.Step < 3) return;
  FDx = Dx->GetValue();
  FDy = Dy->GetValue();
  CommandState2D().Click = true;
  ComDrawProc(1);
  // Requesting its own class name starts the command afresh for the next window.
  if (StillCurrent(this)) RequestCommand(std::string(ClassName()));
}

TcmEditRezNitLin::~TcmEditRezNitLin() {
  // Covers a command destroyed in the middle of a stretch; the flag lies in the shared Gpr() data
  // and would otherwise stay raised for the commands that follow.
  LowerFastenerFlag();
}

void TcmEditRezNitLin::LowerFastenerFlag() {
  // Only the command that raised the shared flag lowers it, and a second call does nothing, so the
  // finishing pass and the destructor may both come here.
  if (FKeepsFasteners) Gpr().NeUdalKrep = false;
  FKeepsFasteners = false;
}

void TcmEditRezNitLin::ComDrawProc(int32_t draw) {
  TGprDat& g = Gpr();
  // The fasteners of the panels the stretch moves stay with them while it
  // runs; they are gathered again once it is done.
  if (!FKeepsFasteners && !CmdFinish) {
    // Raised before the first step runs and remembered in FKeepsFasteners, so that later passes do
    // not raise it again.
    g.NeUdalKrep = true;
    FKeepsFasteners = true;
  }
  RezNitLinStep(*this, draw);
  // If the step has replaced this command, its members must not be used any more; the destructor
  // takes care of the flag. An unfinished stretch keeps it raised for the next pass.
  if (!StillCurrent(this) || !CmdFinish) return;
  // The fasteners are gathered while the flag is still up, and it is lowered only afterwards.
  if (!CmdCancel && g.TekOkn) FastenerServices2D().SoberiKrepegOkn(g.TekOkn);
  LowerFastenerFlag();
  CmdRepeat = true;
}

void TcmEditRezNitPoint::ComDrawProc(int32_t draw) {
  RezNitPointStep(*this, draw);
  if (!StillCurrent(this)) return;
  CmdRepeat = CmdFinish;
}

// ---- line types ----

void TcmEditChangeLineTypeSelected::AfterCreate() {
  TcmEditChangeLineType::AfterCreate();
  // The whole work is done here, without a step. A dialog that is not confirmed changes nothing,
  // and the command finishes in both cases.
  if (ShowLineTypeDialog()) ChangeLineTypeSelected();
  CmdFinish = true;
}

// ---- TcmStrVspomPostr ----

TcmStrVspomPostr::TcmStrVspomPostr(std::string className, IDynParameters* params)
    : TcmEditChangeLineType(std::move(className), params) {
  const char* captions[6] = {"Линия под углом",    "Линия под углом к отрезку",
                             "Нормаль к элементу", "Построение биссектрис",
                             "Параллельные линии", "Изменение типа линий указанных элементов"};
  const int32_t images[6] = {EditImages::VspomAngleLine, EditImages::VspomAngleLineOtr, EditImages::VspomNormal,
                             EditImages::VspomBissektr,  EditImages::VspomParallel,     EditImages::VspomIzmLineType};
  // As in the segment panel the tag is the mode number, 1 .. 6. The separator sets the line-type
  // change apart from the five construction modes.
  for (int32_t i = 0; i < 6; ++i) {
    if (i == 5) AddSeparator();
    VspomButtons[i] = ModeButton(AddButton(TranslateStr(captions[i])), images[i], i + 1);
    VspomButtons[i]->SetOnChange([this](IDynControl* sender) { ModeClick(sender); });
  }
  // The two pointers give the whole array as a range, so all six buttons form one group.
  MakeRadioGroup({VspomButtons, VspomButtons + 6});
  AddSeparator();
  IDynFloat* angle = AddFloat("&Fi");
  IDynFloat* length = AddFloat("&L");
  for (IDynFloat* f : {angle, length}) {
    f->SetVisible(false);
    f->SetOnChange([this](IDynControl*) { ValueChanged(); });
  }
  SetFields(angle, length);
}

TcmStrVspomPostr::~TcmStrVspomPostr() = default;

// The command owns the adapters and Vspom only borrows them, so both are renewed together;
// otherwise Vspom would keep pointers to deleted adapters. A null field leaves a null pointer in
// Vspom.
void TcmStrVspomPostr::SetFields(IDynFloat* angle, IDynFloat* length) {
  Angle = angle;
  Length = length;
  FAngle = angle ? std::make_unique<TDynFloatField>(angle) : nullptr;
  FLength = length ? std::make_unique<TDynFloatField>(length) : nullptr;
  Vspom.Angle = FAngle.get();
  Vspom.Length = FLength.get();
}

void TcmStrVspomPostr::AfterCreate() {
  TcmEditChangeLineType::AfterCreate();
  const TKindSet lines{KindLin}, curves{KindLin, KindOkr, KindDug};
  const bool paz = Gpr().TekOkn && Gpr().TekOkn->PazP;
  const int32_t segments = DocumentCount(lines);
  // Each mode is offered only if it has something to refer to. With a single segment, lying on the
  // current layer, modes 2, 3, 5 and 6 are available, while the bisector needs two segments and is
  // disabled; a stored mode 4 then becomes mode 1.
  VspomButtons[1]->SetEnabled(segments > 0 || paz);
  VspomButtons[4]->SetEnabled(segments > 0 || paz);
  VspomButtons[2]->SetEnabled(DocumentCount(curves) > 0);
  VspomButtons[3]->SetEnabled(segments > 1);
  VspomButtons[5]->SetEnabled(CurrentAndZeroLayerCount(curves) > 0);
  for (int32_t i = 1; i <= 4; ++i)
    if (!VspomButtons[i]->GetEnabled()) VspomButtons[i]->SetChecked(false);
  int32_t mode = SubCommand;
  // Mode 6 is not restored either, because it needs the choice made in the line-type dialog, which
  // ModeClick opens. Mode 1 is a sure fallback, as its button is not disabled above.
  if (mode < 1 || mode > 5 || !VspomButtons[mode - 1]->GetEnabled()) mode = 1;
  for (int32_t i = 0; i < 6; ++i)
    VspomButtons[i]->SetChecked(i + 1 == mode);
  SubCommand = static_cast<uint8_t>(mode);
}

void TcmStrVspomPostr::ModeClick(IDynControl* sender) {
  Angle->SetVisible(false);
  Length->SetVisible(false);
  IsParamChanged = false;
  // This pass still runs in the old mode, so whatever that mode has drawn is handled by its own
  // code before SubCommand changes.
  ComDrawProc(0);
  if (!StillCurrent(this)) return;
  SetSubCommand(static_cast<uint8_t>(sender ? sender->GetTag() : 0));
  if (SubCommand == 6) {
    Hint(std::string(), imkInfo);
    // Without a confirmed choice no mode is left active: 0 matches no case in GetCmdHint, so no
    // prompt of a mode appears.
    if (!ShowLineTypeDialog()) SubCommand = 0;
  }
  // The new mode starts from its first step, whatever step the old one had reached.
  SetCommandStep(1);
  ComDrawProc(1);
}

void TcmStrVspomPostr::ValueChanged() {
  CommandState2D().Click = true;
  // Tells the step that the value comes from a field and not from the cursor; it must be set
  // before the pass.
  IsParamChanged = true;
  ComDrawProc(1);
  if (!StillCurrent(this)) return;
  SetCommandStep(2);
  CommandState2D().Click = false;
  // The same command is requested again, so the next line can be built at once.
  RequestCommand(std::string(ClassName()));
}

void TcmStrVspomPostr::DoMouseDown() {
  TcmEditChangeLineType::DoMouseDown();
  // The base handler runs first, so CountSpl is read after the click has been dealt with.
  ShowButtonOk(SubCommand == 6 && CommandState2D().CountSpl > 0);
}

void TcmStrVspomPostr::GetCmdHint(std::string& text) {
  TcmEditChangeLineType::GetCmdHint(text);
  const int32_t step = CommandState2D().Step;
  const char* t = nullptr;
  // Cursor 3 goes with points and values; the steps that pick an element switch to 1.
  int32_t cursor = 3;
  switch (SubCommand) {
  case 1: t = step == 1 ? "Укажите точку, через которую должна пройти линия" : "Укажите угол наклона линии"; break;
  case 2:
    if (step == 1) {
      t = "Укажите отрезок, относительно которого задавать угол";
      cursor = 1;
    } else if (step == 2) {
      t = "Укажите точку, через которую провести линию";
    } else if (step == 3) {
      t = "Введите угол наклона линии";
    }
    break;
  case 3:
    if (step == 1) {
      t = "Укажите элемент, к которому построить нормаль";
      cursor = 1;
    } else {
      t = "Укажите точку, через которую провести линию";
    }
    break;
  case 4:
    t = step == 1 ? "Укажите первую линию" : "Укажите вторую линию";
    cursor = 1;
    break;
  case 5:
    if (step == 1) {
      t = "Укажите отрезок, параллельно которому проводить линию";
      cursor = 1;
    } else {
      t = "Введите расстояние или положение параллельной";
    }
    break;
  case 6:
    if (step > 0) {
      t = "Укажите элемент для редактирования типа линии";
      cursor = 1;
    }
    break;
  default: break;
  }
  // Where no case sets a prompt, as in mode 0 or in mode 2 past step 3, the text of the base class
  // stays, but the cursor is still set.
  if (t) text = TranslateStr(t);
  SetCurN(cursor);
}

void TcmStrVspomPostr::ComDrawProc(int32_t draw) {
  VspomPostrStep(draw != 0);
  if (!StillCurrent(this)) return;
  // A cancelled command also finishes, so the cancel flag is tested to keep it from starting
  // again.
  CmdRepeat = CmdFinish && !CmdCancel;
}

// ---- registration ----

void RegisterEditCommands2D() {
  // Ties each class to the name it is requested by. The handlers that restart their command with
  // ClassName() depend on that name matching the one given here. The shared bases TcmEditRezNit
  // and TcmEditChangeLineType are not registered, since only their derived classes are run as
  // commands.
  RegisterCommand2D<TcmEditElem>(cmEditElem);
  RegisterCommand2D<TcmEditLine>(cmEditLine);
  RegisterCommand2D<TcmEditCircle>(cmEditCircle);
  RegisterCommand2D<TcmEditDug>(cmEditDug);
  RegisterCommand2D<TcmEditSpline>(cmEditSpline);
  RegisterCommand2D<TcmEditSpecznak>(cmEditSpecznak);
  RegisterCommand2D<TcmEditBitMap>(cmEditBitMap);
  RegisterCommand2D<TcmRazmEdit>(cmRazmEdit);
  RegisterCommand2D<TcmEditRezNitLin>(cmEditRezNitLin);
  RegisterCommand2D<TcmEditRezNitPoint>(cmEditRezNitPoint);
  RegisterCommand2D<TcmEditChangeLineTypeSelected>(cmEditChangeLineTypeSelected);
  RegisterCommand2D<TcmStrVspomPostr>(cmStrVspomPostr);
}

} // namespace orv
