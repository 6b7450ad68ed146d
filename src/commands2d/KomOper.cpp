/*
 * Implements the commands that rotate, shift, mirror, copy and paste fragments, choose contours
 * and move a selection to another layer. The constructors build the panel fields and buttons,
 * AfterCreate starts the picking or runs the one-shot work, and ComDrawProc passes events to a
 * step function that does the geometry. Steps and commands share CommandState2D(): Step, Click,
 * CountSpl and Current. A step may replace the current command, so code after it checks
 * StillCurrent before touching members. SaveTo and LoadFrom keep the copy settings and angles.
 */
#include "commands2d/KomOper.h"

#include <cmath>
#include <limits>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "commands2d/KomCopySteps.h"
#include "commands2d/KomLayersSeparation.h"
#include "commands2d/KomSplineEdit.h"
#include "doc2d/Child2D.h"
#include "doc2d/RWFiles.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"

namespace orv {

namespace {

// A missing field counts as not typed.
bool Typed(const IDynFloat* f) {
  return f && f->GetFixed();
}

// Compares addresses without following c, so it can be asked about a command that a step has
// already destroyed.
bool StillCurrent(const TcmCommand* c) {
  return CommandState2D().Current.get() == c;
}

bool HasSelection() {
  const TOblBufer* b = Gpr().WydBufer;
  return b && b->Count() > 0;
}

// The tag is the sub-command number that the OnChange handlers read back; b is returned so that
// the call can wrap AddButton.
IDynButton* ModeButton(IDynButton* b, int32_t image, int32_t tag) {
  b->SetImageIndex(image);
  b->SetDisplayMode(1);
  b->SetTag(tag);
  return b;
}

void UpdateHostContent() {
  if (TChild2D* w = ActiveChild2D())
    if (IChild2DSite* site = w->Site()) site->UpdateContent();
}

// A text line anywhere in the list (inside blocks and structures too).
bool HoldsTexts(const TOblBufer* list, int32_t depth = 0) {
  // Ends the recursion at a missing inner list, and at nesting deeper than 64, where texts count
  // as absent.
  if (!list || depth > 64) return false;
  for (int32_t i = 0; i < list->Count(); ++i) {
    const TElement* e = list->Items(i);
    if (!e) continue;
    if (e->nom == KindText) return true;
    if (HoldsTexts(e->InnerLayer(), depth + 1)) return true;
  }
  return false;
}

void PromptIn(std::string& text, const char* prompt) {
  text = TranslateStr(prompt);
}

// Writes and reads the copy settings of a class's element.
void WriteCount(TXmlNode node, const char* key, int32_t value) {
  // The null test lets the SaveTo methods write without checking their node.
  if (node) node.WriteInteger(key, value, std::numeric_limits<int32_t>::min());
}
void WriteReal(TXmlNode node, const char* key, double value) {
  if (node) node.WriteFloat(key, value, std::numeric_limits<double>::quiet_NaN());
}
int32_t ReadCount(TXmlNode node, const char* key, int32_t def) {
  // The limits span the whole int32 range, so negative and zero counts pass through here
  // unchanged.
  return ReadSetting(node, key, def, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}
double ReadReal(TXmlNode node, const char* key, double def) {
  return ReadSetting(node, key, def, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

} // namespace

void PickFragmentBasePoint() {
  SetPickCallback(BasePointPick, 2);
}

// Maps -6 to 6 and 0 to 1. The 64-bit type matters for the smallest int32: -2147483648 becomes
// 2147483648, which an int32 could not hold.
int64_t NormalizedCopyCount(int64_t typed) {
  const int64_t n = typed < 0 ? -typed : typed;
  return n == 0 ? 1 : n;
}

// ---- the bases ----

void TcmCommandRunOnce::AfterCreate() {
  // CmdFinish is set during creation; derived classes do their work after this call, so they end
  // even when they return early.
  TcmPanelCommand::AfterCreate();
  CmdFinish = true;
}

void TcmBasePointCommand::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  PickFragmentBasePoint();
}

// ---- TcmEditPovorotOs ----

TcmEditPovorotOs::TcmEditPovorotOs(const std::string& name, IDynParameters* params) : TcmPanelCommand(name, params) {
  Angle = AddFloat("&Fi");
  // The same 45 is the default in LoadFrom; change both together.
  Angle->SetValue(45);
}

void TcmEditPovorotOs::GetCmdHint(std::string& text) {
  PromptIn(text, "Укажите ось вращения");
  SetCurN(1);
}

void TcmEditPovorotOs::ComDrawProc(int32_t draw) {
  (void)draw;
  PovorotOsStep(*this);
}

void TcmEditPovorotOs::SaveTo(TXmlNode node) {
  TcmPanelCommand::SaveTo(node);
  WriteReal(node, "Angle", Angle->GetValue());
}

void TcmEditPovorotOs::LoadFrom(TXmlNode node) {
  TcmPanelCommand::LoadFrom(node);
  Angle->SetValue(ReadReal(node, "Angle", 45));
}

// ---- TcmOperPovorotTochka ----

TcmOperPovorotTochka::TcmOperPovorotTochka(const std::string& name, IDynParameters* params)
    : TcmPanelCommand(name, params) {
  PovorotMove = ModeButton(AddButton(TranslateStr("Поворачивать")), OperImages::PovorotMove, 1);
  PovorotCopy = ModeButton(AddButton(TranslateStr("Копировать")), OperImages::PovorotCopy, 2);
  MakeRadioGroup({PovorotMove, PovorotCopy});
  PovorotMove->SetChecked(true);
  AddSeparator();
  Angle = AddFloat("&Fi");
  Angle->SetVisible(false);
  // A typed angle acts as a click, so the step takes it as if the point had been given with the
  // mouse.
  Angle->SetOnChange([](IDynControl*) { CommandState2D().Click = true; });
}

void TcmOperPovorotTochka::GetCmdHint(std::string& text) {
  TcmPanelCommand::GetCmdHint(text);
  switch (CommandState2D().Step) {
  case 1: PromptIn(text, "Укажите центр поворота"); break;
  case 2: PromptIn(text, "Укажите базовую точку фрагмента"); break;
  case 3: PromptIn(text, "Задайте угол поворота фрагмента"); break;
  default: break;
  }
}

void TcmOperPovorotTochka::DoMouseDown() {
  TcmPanelCommand::DoMouseDown();
  // The finish button appears once CountSpl shows that something has been done.
  ShowButtonOk(CommandState2D().CountSpl > 0);
}

void TcmOperPovorotTochka::ComDrawProc(int32_t draw) {
  PovorotTochkaStep(*this, draw);
  if (!StillCurrent(this)) return;
  // Repeats while a selection remains to be turned; with an empty buffer CmdRepeat is left as it
  // was.
  if (CmdFinish && HasSelection()) CmdRepeat = true;
}

// ---- TcmOperPovorotSdvig ----

TcmOperPovorotSdvig::TcmOperPovorotSdvig(const std::string& name, IDynParameters* params)
    : TcmBasePointCommand(name, params) {
  Dx = AddFloat("D&x");
  Dy = AddFloat("D&y");
  Angle = AddFloat("&Fi");
  for (IDynFloat* f : {Dx, Dy, Angle}) {
    f->SetVisible(false);
    f->SetOnChange([this](IDynControl*) { ValueChanged(); });
  }
}

// Runs the step from typed values once both Dx and Dy are fixed. With Dx = 10 and Dy = 0 alone,
// the step runs without a click; when the angle is fixed too, the click completes the operation
// and the command is requested again.
void TcmOperPovorotSdvig::ValueChanged() {
  if (!(Typed(Dx) && Typed(Dy))) return;
  // Read before ComDrawProc, after which the command and its fields may no longer exist.
  const bool withAngle = Typed(Angle);
  if (withAngle) CommandState2D().Click = true;
  ComDrawProc(1);
  if (withAngle && StillCurrent(this)) RequestCommand(std::string(ClassName()));
}

void TcmOperPovorotSdvig::GetCmdHint(std::string& text) {
  TcmPanelCommand::GetCmdHint(text);
  // With another PickState the base class's text stands.
  if (CommandState2D().PickState == 0) PromptIn(text, "Укажите новое положение базовой точки (Dx,Dy,Fi)");
}

void TcmOperPovorotSdvig::ComDrawProc(int32_t draw) {
  PovorotSdvigStep(*this, draw);
  if (!StillCurrent(this)) return;
  // Copies the flag both ways: an unfinished step also clears an earlier repeat.
  CmdRepeat = CmdFinish;
}

// ---- TcmOperSimmetr ----

TcmOperSimmetr::TcmOperSimmetr(const std::string& name, IDynParameters* params) : TcmPanelCommand(name, params) {
  SimmetrOtr = ModeButton(AddButton(TranslateStr("Указать отрезок")), OperImages::SimmetrOtr, 1);
  Simmetr2T = ModeButton(AddButton(TranslateStr("Указать 2 точки")), OperImages::Simmetr2T, 2);
  MakeRadioGroup({SimmetrOtr, Simmetr2T});
  // One handler serves both buttons, since the pressed button's tag is the mode.
  for (IDynButton* b : {SimmetrOtr, Simmetr2T})
    b->SetOnChange([this](IDynControl* sender) { SetSubCommand(static_cast<uint8_t>(sender->GetTag())); });
}

TcmOperSimmetr::~TcmOperSimmetr() = default;

void TcmOperSimmetr::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  // A SubCommand other than 2, for example 5, falls back to mode 1.
  const uint8_t mode = SubCommand == 2 ? 2 : 1;
  SimmetrOtr->SetChecked(mode == 1);
  Simmetr2T->SetChecked(mode == 2);
  // Sets the mode directly, so it holds whether or not SetChecked fires the handlers.
  SetSubCommand(mode);
}

void TcmOperSimmetr::GetCmdHint(std::string& text) {
  TcmPanelCommand::GetCmdHint(text);
  if (SubCommand == 2) {
    PromptIn(text, CommandState2D().Step == 1 ? "Укажите первую точку" : "Укажите вторую точку");
  } else {
    PromptIn(text, "Укажите ось симметрии");
    SetCurN(1);
  }
}

void TcmOperSimmetr::ComDrawProc(int32_t draw) {
  SimmetrStep(*this, draw);
  if (!StillCurrent(this)) return;
  CmdRepeat = CmdFinish;
  // A cancelled mirroring changes nothing that would need the fastener service, so it is called
  // after a completed one.
  if (CmdFinish && !CmdCancel && Gpr().TekOkn) FastenerServices2D().SoberiKrepegOkn(Gpr().TekOkn);
}

// ---- TcmOperCopyOnLine ----

TcmOperCopyOnLine::TcmOperCopyOnLine(const std::string& name, IDynParameters* params)
    : TcmBasePointCommand(name, params) {
  Count = AddInteger("&N");
  Count->SetValue(6);
  Step = AddFloat("&S");
  Step->SetValue(10);
  Count->SetOnChange([this](IDynControl*) {
    // Typing -4 shows 4 and typing 0 shows 1; -2147483648 gives 2147483648, which is cut to
    // 2147483647 to fit the field.
    const int64_t n = NormalizedCopyCount(Count->GetValue());
    // What does not fit a count stays too large for a batch.
    const int64_t shown = n > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : n;
    // Writes back only a differing value. The corrected number passes unchanged if SetValue fires
    // this handler again, so it cannot go on calling itself.
    if (shown != Count->GetValue()) Count->SetValue(static_cast<int32_t>(shown));
  });
}

void TcmOperCopyOnLine::GetCmdHint(std::string& text) {
  TcmPanelCommand::GetCmdHint(text);
  // CommandState2D().Step is the stage of the command; the member Step is the spacing field on the
  // panel.
  PromptIn(text,
           CommandState2D().Step == 1 ? "Укажите точку привязки первой копии" : "Задайте направление копирования");
}

void TcmOperCopyOnLine::ComDrawProc(int32_t draw) {
  CopyOnLineStep(*this, draw);
  if (!StillCurrent(this)) return;
  CmdRepeat = CmdFinish;
}

void TcmOperCopyOnLine::SaveTo(TXmlNode node) {
  TcmPanelCommand::SaveTo(node);
  WriteCount(node, "Count", Count->GetValue());
  WriteReal(node, "Step", Step->GetValue());
}

void TcmOperCopyOnLine::LoadFrom(TXmlNode node) {
  TcmPanelCommand::LoadFrom(node);
  // These defaults, 6 and 10, repeat the constructor's values.
  Count->SetValue(ReadCount(node, "Count", 6));
  Step->SetValue(ReadReal(node, "Step", 10));
}

// ---- TcmOperCopyOnCircle ----

TcmOperCopyOnCircle::TcmOperCopyOnCircle(const std::string& name, IDynParameters* params)
    : TcmBasePointCommand(name, params) {
  Angle = AddFloat("&Fi");
  Angle->SetVisible(false);
  Angle->SetOnChange([](IDynControl*) { CommandState2D().Click = true; });
  KsKopiFr = 2;
  AngleFragm = 0;
}

void TcmOperCopyOnCircle::GetCmdHint(std::string& text) {
  TcmPanelCommand::GetCmdHint(text);
  if (CommandState2D().Step == 1) {
    // The cursor follows the task: 1 for picking a circle or arc, 3 for placing a point.
    PromptIn(text, "Укажите окружность или дугу для копирования");
    SetCurN(1);
  } else {
    PromptIn(text, "Укажите точку привязки копии");
    SetCurN(3);
  }
}

void TcmOperCopyOnCircle::DoMouseDown() {
  TcmPanelCommand::DoMouseDown();
  ShowButtonOk(CommandState2D().CountSpl > 0);
}

void TcmOperCopyOnCircle::ComDrawProc(int32_t draw) {
  CopyOnCircleStep(*this, draw);
  if (!StillCurrent(this)) return;
  CmdRepeat = CmdFinish;
}

void TcmOperCopyOnCircle::SaveTo(TXmlNode node) {
  TcmPanelCommand::SaveTo(node);
  WriteCount(node, "CopyCount", KsKopiFr);
}

void TcmOperCopyOnCircle::LoadFrom(TXmlNode node) {
  TcmPanelCommand::LoadFrom(node);
  // Falls back to 2, the value the constructor sets.
  KsKopiFr = ReadCount(node, "CopyCount", 2);
}

// ---- TcmOperCopyOnGrid ----

TcmOperCopyOnGrid::TcmOperCopyOnGrid(const std::string& name, IDynParameters* params)
    : TcmBasePointCommand(name, params) {
  // LoadFrom repeats the counts of 2, the offsets of 10 and the angle of 0 as its defaults, so
  // they have to be changed in both places.
  ParOtw.kak = 0;
  ParOtw.kol = 2;
  ParOtw.dx = 0;
  ParOtw.tl = 0;
  ParOtw.kolx = ParOtw.koly = 2;
  ParOtw.dx1 = ParOtw.dx2 = 10;
  ParOtw.fi = 0;
}

void TcmOperCopyOnGrid::ComDrawProc(int32_t draw) {
  // Nothing follows the step, so no StillCurrent check is needed.
  CopyOnGridStep(*this, draw);
}

void TcmOperCopyOnGrid::SaveTo(TXmlNode node) {
  TcmPanelCommand::SaveTo(node);
  WriteCount(node, "CountX", ParOtw.kolx);
  WriteCount(node, "CountY", ParOtw.koly);
  WriteReal(node, "OffsetX", ParOtw.dx1);
  // dx2 holds the offset along Y although its name says dx; the stored keys give the meaning.
  WriteReal(node, "OffsetY", ParOtw.dx2);
  WriteReal(node, "Angle", ParOtw.fi);
}

void TcmOperCopyOnGrid::LoadFrom(TXmlNode node) {
  TcmPanelCommand::LoadFrom(node);
  ParOtw.kolx = ReadCount(node, "CountX", 2);
  ParOtw.koly = ReadCount(node, "CountY", 2);
  ParOtw.dx1 = ReadReal(node, "OffsetX", 10);
  ParOtw.dx2 = ReadReal(node, "OffsetY", 10);
  ParOtw.fi = ReadReal(node, "Angle", 0);
}

// ---- TcmOperPasteOnPoint ----

TcmOperPasteOnPoint::TcmOperPasteOnPoint(const std::string& name, IDynParameters* params)
    : TcmBasePointCommand(name, params) {
  Angle = AddFloat("&Fi");
  Koef = AddFloat("&M");
  Koef->SetValue(1);
  Angle->SetVisible(false);
  Koef->SetVisible(false);
  Koef->SetOnChange([this](IDynControl*) { FactorChanged(); });
  // Holds the last accepted factor and has to start equal to the value of Koef, or the first
  // change would be measured from a wrong scale.
  OldMstb = 1;
}

void TcmOperPasteOnPoint::AfterCreate() {
  // Calls TcmPanelCommand directly, passing over TcmBasePointCommand, so no base point is asked
  // for when pasting.
  TcmPanelCommand::AfterCreate();
}

void TcmOperPasteOnPoint::GetCmdHint(std::string& text) {
  TcmPanelCommand::GetCmdHint(text);
  PromptIn(text, "Укажите положение точки привязки фрагмента");
}

void TcmOperPasteOnPoint::FactorChanged() {
  TGprDat& g = Gpr();
  double factor = Koef->GetValue();
  // Written as a negation so that NaN is refused along with zero, negative and tiny values. Typing
  // 0 after 2 puts 2 back; should SetValue fire the handler again, the factor equals OldMstb and
  // no question is asked.
  if (!(factor >= 0.001)) {
    factor = OldMstb;
    Koef->SetValue(factor);
  }
  // The question comes up only for a real change of factor and a fragment that holds texts.
  if (std::fabs(factor - OldMstb) >= 0.001 && HoldsTexts(g.WydBufer) &&
      TDialogs::MsgDlgYesNo(TranslateStr(ScaleTextHeightQuestion), mtConfirmation)) {
    // The texts keep their size relative to the copies: scaled by the new
    // factor over the one they were scaled for last. The rescaling
    // multiplies them by the drawing scale over the scale it is given.
    TGprGuard<double> scale(g.TekMstb, OldMstb);
    TGprGuard<bool> texts(RescaleTextHeight2D(), true);
    // Going from 1 to 2 passes 1 * 1 / 2 = 0.5 with the drawing scale held at 1, so texts grow by
    // 1 / 0.5 = 2. From 2 to 3 it passes 4 / 3 with the scale at 2, giving 2 / (4 / 3) = 1.5,
    // which is 3 / 2.
    ChangeElemsMstb(g.WydBufer, OldMstb * OldMstb / factor);
  }
  // Stored even when the question was declined, so the next change is measured from this factor.
  OldMstb = factor;
}

void TcmOperPasteOnPoint::KeyDown(int32_t& key, TShiftState2D shift) {
  if (key == VK_ESCAPE2D) {
    // Set before the steps run, so ComDrawProc sees the cancel before the base class handles the
    // key.
    CmdCancel = true;
    ComDrawProc(0);
    ComDrawProc(0);
  }
  TcmBasePointCommand::KeyDown(key, shift);
}

void TcmOperPasteOnPoint::ComDrawProc(int32_t draw) {
  PasteOnPointStep(*this, draw);
  if (!StillCurrent(this)) return;
  // A cancel that leaves the command current takes it back to its first step.
  if (CmdCancel) SetCommandStep(1);
}

void TcmOperCopyOnPoint::AfterCreate() {
  // Makes the same two calls as TcmBasePointCommand::AfterCreate, spelled out here.
  TcmPanelCommand::AfterCreate();
  PickFragmentBasePoint();
}

void TcmOperCopyOnPoint::GetCmdHint(std::string& text) {
  TcmPanelCommand::GetCmdHint(text);
  PromptIn(text, "Укажите точку привязки копии");
}

// ---- TcmOperSelectKontur ----

TcmOperSelectKontur::TcmOperSelectKontur(const std::string& name, IDynParameters* params)
    : TcmPanelCommand(name, params) {
  SelectPoint = ModeButton(AddButton(TranslateStr("Точкой внутри контура")), OperImages::SelectPoint, 1);
  SelectElem = ModeButton(AddButton(TranslateStr("Указанием элементов")), OperImages::SelectElem, 5);
  MakeRadioGroup({SelectPoint, SelectElem});
  for (IDynButton* b : {SelectPoint, SelectElem})
    b->SetOnChange([this](IDynControl* sender) { SelectModeClick(sender); });
}

void TcmOperSelectKontur::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  // Sub-commands other than 1 and 5 have no button here, so they become 1, picking by a point
  // inside the contour.
  if (SubCommand != 1 && SubCommand != 5) SubCommand = 1;
  IDynButton* pressed = SubCommand == 5 ? SelectElem : SelectPoint;
  SelectPoint->SetChecked(pressed == SelectPoint);
  SelectElem->SetChecked(pressed == SelectElem);
  // Called directly to put the mode and step in place before the contour callback is set.
  SelectModeClick(pressed);
  SetKonturPickCallback(*this);
  // No contour is chosen yet; DoMouseDown keeps the finish button off while this is 0.
  Dlkontur = 0;
}

void TcmOperSelectKontur::SelectModeClick(IDynControl* sender) {
  // Without a sender the mode is 1. A change of mode also starts the picking again from step 1.
  SetSubCommand(static_cast<uint8_t>(sender ? sender->GetTag() : 1));
  SetCommandStep(1);
}

void TcmOperSelectKontur::GetCmdHint(std::string& text) {
  text.clear();
  // Reads as (Step == 1 or SubCommand == 1) ? 3 : 1, so the element cursor appears in mode 5 from
  // the second step on.
  SetCurN(CommandState2D().Step == 1 || SubCommand == 1 ? 3 : 1);
}

void TcmOperSelectKontur::DoMouseDown() {
  TcmPanelCommand::DoMouseDown();
  // An empty message replaces the hint when the click ended in an error state.
  if (CommandState2D().ErrorState) Hint(std::string(), imkInfo);
  ShowButtonOk(Dlkontur != 0);
}

// ---- TcmInfoDlinaKontur ----

TcmInfoDlinaKontur::TcmInfoDlinaKontur(const std::string& name, IDynParameters* params)
    : TcmOperSelectKontur(name, params) {
  Length = AddFloat("&L");
  CmdRepeat = false;
}

void TcmInfoDlinaKontur::DoMouseDown() {
  TcmOperSelectKontur::DoMouseDown();
  // Must follow the base call, which would show the button as soon as a contour has a length.
  ShowButtonOk(false);
}

void TcmInfoDlinaKontur::ComDrawProc(int32_t draw) {
  (void)draw;
  // No step runs here; finishing just redraws the window.
  if (CmdFinish && Gpr().TekOkn) Gpr().TekOkn->DrawAll(true);
}

void TcmInfoDlinaKontur::SetLengthField(double value) {
  Length->SetValue(value);
}

// ---- TcmOperSloyRassloenie ----

void TcmOperSloyRassloenie::AfterCreate() {
  TcmCommandRunOnce::AfterCreate();
  int32_t layer = 0;
  // A cancelled dialog or layer 0 leaves the selection where it is. The command still ends, as the
  // base call has set CmdFinish.
  if (!ShowLayerSeparationDialog(layer) || layer <= 0) return;
  MoveSelectionToLayer(layer);
  // The fastener service and the host update come after the move, so both work with the new
  // layers.
  if (Gpr().TekOkn) FastenerServices2D().SoberiKrepegOkn(Gpr().TekOkn);
  UpdateHostContent();
}

// ---- registration ----

void RegisterOperCommands2D() {
  // ValueChanged restarts its command through RequestCommand by class name, so the name registered
  // here has to match ClassName().
  RegisterCommand2D<TcmEditPovorotOs>(cmEditPovorotOs);
  RegisterCommand2D<TcmOperPovorotTochka>(cmOperPovorotTochka);
  RegisterCommand2D<TcmOperPovorotSdvig>(cmOperPovorotSdvig);
  RegisterCommand2D<TcmOperSimmetr>(cmOperSimmetr);
  RegisterCommand2D<TcmOperCopyOnLine>(cmOperCopyOnLine);
  RegisterCommand2D<TcmOperCopyOnCircle>(cmOperCopyOnCircle);
  RegisterCommand2D<TcmOperCopyOnGrid>(cmOperCopyOnGrid);
  RegisterCommand2D<TcmOperPasteOnPoint>(cmOperPasteOnPoint);
  RegisterCommand2D<TcmOperCopyOnPoint>(cmOperCopyOnPoint);
  RegisterCommand2D<TcmOperSelectKontur>(cmOperSelectKontur);
  RegisterCommand2D<TcmInfoDlinaKontur>(cmInfoDlinaKontur);
  RegisterCommand2D<TcmOperSloyRassloenie>(cmOperSloyRassloenie);
}

} // namespace orv
