/*
 * Runs the life of the current 2D command: its start, its step passes, its cancelling and its
 * replacement, with the panel controls and stored settings that go with it. A start finishes the
 * running command, resets the shared state, creates the new command and gives it a first pass;
 * each later pass goes to the automatic entry, then the pick routine, then the command's own step
 * routine, and the command's flags decide what follows. All of this works on CommandState2D() and
 * Gpr(). Many calls can free the current command, so references to it must not outlive them.
 * ConnectCommandFramework2D has to run before the window's calls reach these routines.
 */
#include "commands2d/OrvCommands.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/Localization.h"
#include "base/OrvParams.h"
#include "commands2d/AutoCommand.h"
#include "doc2d/Child2D.h"
#include "doc2d/MaspntRastr.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "view3d/MainFormIntf.h"

namespace orv {

namespace {

constexpr const char* NoPanelMessage = "Не найдена фабрика параметров";
constexpr const char* NoCommandMessage = "Класс текущей команды = Nil";

// The classes under which the selection stays highlighted at a start, and
// those under which it stays but loses its highlighting.
constexpr std::array<const char*, 18> KeepSelectionClasses = {
    "TscmClipboardCut",      "TscmClipboardCopy", "TscmFragmentSaveBLF", "TscmDeleteSelected",  "TscmBlockAdd",
    "TscmBlockSelectByName", "TscmFragmentSave",  "TcmEditPovorotOs",    "TcmOperPovorotSdvig", "TcmOperSloyRassloenie",
    "TcmOperPovorotTochka",  "TcmOperSimmetr",    "TcmOperCopyOnLine",   "TcmOperCopyOnCircle", "TcmOperCopyOnPoint",
    "TcmOperCopyOnGrid",     cmDefault,           "TcmOformTable"};
constexpr std::array<const char*, 4> KeepBufferClasses = {"TscmClipboardPaste", "TscmFragmentPasteNoExec",
                                                          "TscmSheetPaste", "TscmFragmentPaste"};

// Compares text, not addresses. The count in the array's type must equal the names listed: a
// missing one would be a null pointer, which cannot be compared with a std::string.
template <size_t N> bool Among(const std::array<const char*, N>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

void UpdateContent() {
  if (TChild2D* w = ActiveChild2D())
    if (IChild2DSite* site = w->Site()) site->UpdateContent();
}

bool HasGrips() {
  TShapeList* grips = Gpr().SpisMarkerov;
  return grips && grips->Count() > 0;
}

bool HasSelection() {
  TOblBufer* buffer = Gpr().WydBufer;
  return buffer && buffer->Count() > 0;
}

// The window's automatic entry when it has one (none is made here).
TAutoCommand* ExistingAwto() {
  TChild2D* w = ActiveChild2D();
  return w && w->HasAwto() ? &w->Awto() : nullptr;
}

bool AwtoActive() {
  TAutoCommand* a = ExistingAwto();
  return a && a->Active;
}

void ClearSelection() {
  UnhighlightAll();
  ClearSelectionBuffer();
}

// The panel bracketed by BeginUpdate and EndUpdate, also when an exception
// passes.
class TPanelUpdate {
public:
  explicit TPanelUpdate(IDynParameters* panel) : FPanel(panel) {
    if (FPanel) FPanel->BeginUpdate();
  }
  ~TPanelUpdate() {
    if (FPanel) FPanel->EndUpdate();
  }
  // A copy would call EndUpdate a second time for a single BeginUpdate.
  TPanelUpdate(const TPanelUpdate&) = delete;
  TPanelUpdate& operator=(const TPanelUpdate&) = delete;

private:
  IDynParameters* FPanel;
};

// ---- the routines put in place of doc2d's ----

TcmCommand& CurrentCommandImpl() {
  TCommandState2D& s = CommandState2D();
  if (!s.Current) ReplaceCommand(cmDefault);
  // Without a window nothing is replaced: a default command of no window.
  if (!s.Current) s.Current = CreateCommand2D(cmDefault);
  // The reference is good only until the next replacement, which frees the command.
  return *s.Current;
}

void SetCommandStepImpl(int32_t step) {
  TCommandState2D& s = CommandState2D();
  // Stored before the prompt is made, since the prompts below depend on the step. The prompt comes
  // from the first that applies: active automatic entry, pick state, current command.
  s.Step = step;
  if (TAutoCommand* a = ExistingAwto(); a && a->Active) {
    TInfoMessageKind kind = imkInfo;
    std::string text;
    GetAutoHint(*a, kind, text);
    s.Prompt = text;
    TcmCommand::Hint(text, kind);
  } else if (s.PickState != 0) {
    TInfoMessageKind kind = imkInfo;
    std::string text;
    PickStatePrompt(kind, text);
    s.Prompt = text;
    TcmCommand::Hint(text, kind);
  } else if (TcmCommand* c = s.Current.get()) {
    // (none while a replacement is under way)
    std::string text;
    c->GetCmdHint(text);
    s.Prompt = text;
    TcmCommand::Hint(text, c->CmdHintKind() ? imkHint : imkInfo);
  }
  // The new prompt has replaced the error text, so the error ends with it.
  s.ErrorState = false;
}

void SetErrorStateImpl(bool value) {
  TCommandState2D& s = CommandState2D();
  s.ErrorState = value;
  // The text stays the same and is only shown again as an error or as information.
  TcmCommand::Hint(GetStatusText(), value ? imkError : imkInfo);
}

void ResetCommandStateImpl() {
  TCommandState2D& s = CommandState2D();
  TcmCommand::Hint(std::string(), imkInfo);
  s.Click = false;
  s.PickState = 0;
  s.Pick = nullptr;
  // Comes last: with the pick state still set, the step would show the old pick's prompt.
  SetCommandStep(1);
}

void SetPickCallbackImpl(TPickRoutine2D routine, int32_t state) {
  TCommandState2D& s = CommandState2D();
  s.Pick = std::move(routine);
  // A pick counts as active by this number, not by the routine: state 0 hands the passes to the
  // command even when a routine is set.
  s.PickState = state;
  SetCommandStep(1);
}

void SetDefaultCommandImpl() {
  // Only replaces the command; the selection and the click flag are left to the caller.
  ReplaceCommand(cmDefault);
}

void ProcessCommandStepImpl(int32_t draw) {
  TCommandState2D& s = CommandState2D();
  TChild2D* w = ActiveChild2D();
  if (!w || !s.Current) return;
  TGprDat& g = Gpr();
  // A repeat has to be asked for anew in this pass; one left from an earlier pass would restart
  // the command.
  s.Current->CmdRepeat = false;
  // 2: the automatic coordinate entry takes the pass while it is active.
  if (TAutoCommand* a = ExistingAwto(); a && a->Active) {
    // The entry may end during this call. The pass then goes on to the pick routine or the command
    // instead of being lost.
    AutoComDrawProc(*a, draw);
    if (a->Active) return;
  }
  if (!s.Current) return;
  // 3: the pick routine; one that registers another gives it its first
  // image at once.
  if (s.PickState != 0) {
    const int32_t before = s.PickState;
    // A copy is called because the routine may assign s.Pick while it runs, which would destroy
    // the callable being executed.
    if (TPickRoutine2D pick = s.Pick) pick(draw);
    if (!s.Current) return;
    // A new pick is recognised by its number: going from state 1 to 4 calls the new routine with
    // draw 1, while one registered under the same number waits for the next pass. State 0 lets the
    // command's step routine run in this same pass.
    if (s.PickState != 0 && s.PickState != before) {
      if (TPickRoutine2D pick = s.Pick) pick(1);
      if (!s.Current) return;
    } else if (s.Current->CmdFinish) {
      // This repeat lasts only while the pick state is still set; with state 0 the block below
      // clears it.
      s.Current->CmdRepeat = true;
    }
  }
  // 4: the command's step routine.
  if (s.PickState == 0) {
    s.Current->CmdRepeat = false;
    // The default command has no step routine to run. Its finish mark makes StartCommandImpl skip
    // the erasing pass and keeps the branches below from counting its steps up.
    if (!s.Current->IsDefault())
      s.Current->ComDrawProc(draw);
    else
      s.Current->CmdFinish = true;
    if (!s.Current) return;
  }
  TcmCommand& c = *s.Current;
  // 5: the snap points of the document after a finished command.
  if (c.CmdFinish && !c.IsDefault() && g.TekOkn && w->MaspntZaxwat().AwtoZaxwat) g.TekOkn->SoberiPnt();
  // 6: cancel, repeat, finish or the next step.
  if (c.CmdCancel) {
    StartDefaultCommand();
  } else if (c.CmdRepeat) {
    if (!c.IsDefault()) {
      // The name is copied because StartCommand frees the command it came from.
      const std::string name = c.ClassName();
      StartCommand(name);
    }
  } else if (c.CmdFinish) {
    if (!c.IsDefault()) {
      SetDefaultCommand();
      StartDefaultCommand();
      ResetCommandState();
    }
  } else if (!s.ErrorState && s.Click) {
    SetCommandStep(s.Step + 1);
  }
  // The click is used up here; otherwise the next mouse move would advance the step again.
  s.Click = false;
}

void StartCommandImpl(const std::string& className) {
  TChild2D* w = ActiveChild2D();
  if (!w) return;
  TCommandState2D& s = CommandState2D();
  TGprDat& g = Gpr();
  // 1: the window's document becomes the active one.
  if (g.TekOkn != w->OknObl()) {
    w->ParamCanvas().LoadParamCanvas();
    w->OknObl()->Activate();
  }
  // 2: the running command erases its rubber band.
  if (s.Current && !s.Current->CmdFinish) {
    // Set before the pass, so that the pass which erases also finds the command finished and can
    // put the default command in its place.
    s.Current->CmdFinish = true;
    ProcessCommandStep(0);
  }
  // 3
  s.Click = false;
  SelectTool().SetSelectType(stNil);
  // The grips belong to the element picked before this start.
  if (g.SpisMarkerov) g.SpisMarkerov->Cleer();
  SetCommandStep(0);
  s.PickState = 0;
  s.Pick = nullptr;
  if (TOvParams* p = OvParams()) p->Drawing().AutoBinding().AutoBindingEnabled = false;
  SetErrorState(false);
  g.TekSoobsh.clear();
  s.KeepValue = false;
  s.RazmOrto = false;
  s.Pending.clear();
  // 4 to 8
  InitCommand(className);
  s.CountSpl = 0;
  // Has to follow InitCommand, because it decides by the class now current, which is the default
  // one when the new command was cancelled at once.
  KeepOrClearSelection();
  ProcessCommandStep(1);
  UpdateContent();
}

void CancelCommandImpl(bool clearSelection) {
  TChild2D* w = ActiveChild2D();
  if (!w) return;
  TCommandState2D& s = CommandState2D();
  // 1: Esc while panning only ends the panning; the command goes on (the
  // cancel mark its Esc set would otherwise end it at the next pass).
  if (w->TekCursor() == 5) {
    w->SetTekCursor(3);
    w->gdwmrk(s.Point, false);
    if (s.Current) s.Current->CmdCancel = false;
    return;
  }
  TcmCommand& c = CurrentCommand();
  // Kept in a local because the branches below may free c.
  const bool wasDefault = c.IsDefault();
  if (wasDefault) {
    if (HasGrips()) {
      Gpr().SpisMarkerov->Cleer();
      // Renews the prompt, which the default command shows only while grips exist.
      SetCommandStep(0);
    }
  } else if (s.Step == 1) {
    RequestCommand(cmDefault);
  } else if (s.Step > 1) {
    // Past step 1 a cancel starts the same class over: in step 3 the first Esc returns to its
    // beginning, and a second one in step 1 goes to the default command.
    const std::string name = c.ClassName();
    RequestCommand(name);
  } else {
    ProcessCommandStep(0);
    SetDefaultCommand();
    w->MaspntZaxwat().SbrosPoint();
  }
  // Under the default command the selection goes in any case; under another command only when the
  // caller asks for it.
  if (clearSelection || wasDefault) {
    ClearSelection();
    SelectTool().SetSelectType(stSelectRect);
  }
  // The calls above may have changed the active window, so w is used again only if it is still
  // that one.
  if (ActiveChild2D() == w) w->UpdatePopupItems();
  UpdateContent();
}

void ShowStatusOnHost(const std::string& text, TInfoMessageKind kind) {
  if (IMainForm* host = MainFormIntf()) host->ChangeHint(text, kind);
}

} // namespace

// ---- TcmPanelCommand ----

TcmPanelCommand::TcmPanelCommand(std::string className, IDynParameters* params)
    : TcmCommand(std::move(className)), FParams(params) {
  SubCommand = 1;
  CmdFinish = CmdCancel = CmdRepeat = false;
  CmdFirstRun = true;
}

TcmPanelCommand::~TcmPanelCommand() {
  // ToolParameters is asked directly because Tools() throws without a panel, and an exception
  // leaving a destructor ends the program. The controls go in the reverse order of their adding.
  if (IDynToolParameters* tools = ToolParameters(FParams))
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
      tools->RemoveItem(*it);
  TCommandState2D& s = CommandState2D();
  ShowStatusText2D(std::string(), imkInfo);
  s.PickState = 0;
  // The routine may refer to this command, so it must not outlast it.
  s.Pick = nullptr;
  UpdateContent();
}

IDynToolParameters* TcmPanelCommand::Tools() {
  IDynToolParameters* tools = ToolParameters(FParams);
  if (!tools) throw Exception(TranslateStr(NoPanelMessage));
  return tools;
}

IDynButton* TcmPanelCommand::AddButton(const std::string& caption) {
  // Keep records the control for the destructor; one added to the panel without it would stay
  // there after the command is gone.
  return Keep(Tools()->AddButton(caption));
}

IDynFloat* TcmPanelCommand::AddFloat(const std::string& caption) {
  IDynFloat* edit = Keep(Tools()->AddFloat(caption));
  edit->SetCaption(caption);
  edit->SetAutoFocus(true);
  return edit;
}

IDynInteger* TcmPanelCommand::AddInteger(const std::string& caption) {
  IDynInteger* edit = Keep(Tools()->AddInteger(caption));
  edit->SetCaption(caption);
  edit->SetAutoFocus(true);
  return edit;
}

IDynSeparator* TcmPanelCommand::AddSeparator() {
  // Checked like the others: AfterCreate adds a separator first, and a
  // command without a panel must end in the panel error, not a null one.
  return Keep(Tools()->AddSeparator());
}

IDynButton* TcmPanelCommand::AddPopupButton(const std::string& caption) {
  return Keep(Tools()->AddMenuItemTop(caption));
}

IDynButton* TcmPanelCommand::AddMiddlePopupButton(const std::string& caption) {
  return Keep(Tools()->AddMenuItemMiddle(caption));
}

void TcmPanelCommand::MakeRadioGroup(const std::vector<IDynButton*>& buttons) {
  Tools()->GroupButtons(buttons);
  for (IDynButton* b : buttons)
    b->SetAutoCheck(true);
}

void TcmPanelCommand::GetCmdHint(std::string& text) {
  text.clear();
  SetCurN(3);
}

void TcmPanelCommand::AfterCreate() {
  // The handlers work on the command current when they run.
  auto finish = [](IDynControl*) {
    CurrentCommand().CmdFinish = true;
    ProcessCommandStep(0);
  };
  auto cancel = [](IDynControl*) {
    CurrentCommand().CmdCancel = true;
    CancelCommand(false);
  };
  auto cancelUnselect = [](IDynControl*) {
    TcmCommand& c = CurrentCommand();
    c.CmdCancel = true;
    // Called directly, not through ProcessCommandStep, which would see the cancel mark and start
    // the default command before CancelCommand(true) could drop the selection.
    c.ComDrawProc(0);
    CancelCommand(true);
  };
  const bool isDefault = IsDefault();
  if (!isDefault) {
    Separator1 = AddSeparator();
    ButtonOk = AddButton(TranslateStr("Закончить"));
    ButtonOk->SetOnChange(finish);
    ButtonOk->SetImageIndex(FinishButtonImage);
    ButtonOk->SetCaption(TranslateStr("Закончить"));
    // Stays hidden until the command calls ShowButtonOk.
    ButtonOk->SetVisible(false);
    ButtonOk->SetDisplayMode(1);
  }
  ButtonCancel = AddButton(TranslateStr("Отмена"));
  ButtonCancel->SetOnChange(cancel);
  ButtonCancel->SetImageIndex(CancelButtonImage);
  ButtonCancel->SetCaption(TranslateStr("Отмена"));
  ButtonCancel->SetVisible(!isDefault);
  ButtonCancel->SetDisplayMode(1);
  if (!isDefault) {
    ButtonCancelUnSelectContext = AddPopupButton(TranslateStr("Отменить команду и выделение"));
    ButtonCancelUnSelectContext->SetOnChange(cancelUnselect);
    ButtonCancelUnSelectContext->SetVisible(true);
  }
  ButtonCancelContext = AddPopupButton(ButtonCancel->GetCaption());
  // The twin is assigned only after the button has its handler, image, caption and visibility. The
  // finish button below follows the same order.
  ButtonCancelContext->Assign(*ButtonCancel);
  if (!isDefault) {
    ButtonOkContext = AddPopupButton(ButtonOk->GetCaption());
    ButtonOkContext->Assign(*ButtonOk);
  }
  if (CommandState2D().PickState == 0) {
    std::string text;
    GetCmdHint(text);
    Hint(text, imkInfo);
  }
}

void TcmPanelCommand::UpdateCtrls() {
  // There is no button before AfterCreate has run, as with the default command that
  // CurrentCommandImpl makes when no window is active.
  if (!ButtonCancel) return;
  if (IsDefault()) {
    ButtonCancel->SetVisible(HasGrips());
    if (ButtonCancelContext) ButtonCancelContext->SetVisible(ButtonCancel->GetVisible());
    return;
  }
  ButtonCancel->SetVisible(true);
  if (ButtonCancelContext) ButtonCancelContext->SetVisible(true);
  // Offered only while there is a selection to drop.
  if (ButtonCancelUnSelectContext) ButtonCancelUnSelectContext->SetVisible(HasSelection());
}

void TcmPanelCommand::DoMouseDown() {
  const TCommandState2D& s = CommandState2D();
  if (!s.ErrorState && s.PickState == 0 && !AwtoActive()) {
    std::string text;
    GetCmdHint(text);
    Hint(text, imkInfo);
  }
  UpdateCtrls();
}

void TcmPanelCommand::KeyDown(int32_t& key, TShiftState2D shift) {
  (void)shift;
  if (key != VK_ESCAPE2D) return;
  // The mark and the key are set before the call, since no member may be touched after it.
  CmdCancel = true;
  key = 0;
  CancelCommand(false); // may free this command
}

void TcmPanelCommand::RepeatMouseMove() {
  TChild2D* w = ActiveChild2D();
  if (!w) return;
  const TPixel2D p = w->LastMouseMove();
  // With the last position at (100, 50) the moves go to (100, 49) and (100, 51). The first may
  // change the active window, hence the check before the second.
  w->PaintBoxMouseMove(0, p.X, p.Y - 1);
  if (ActiveChild2D() == w) w->PaintBoxMouseMove(0, p.X, p.Y + 1);
}

void TcmPanelCommand::ShowButtonOk(bool visible) {
  if (ButtonOk) ButtonOk->SetVisible(visible);
  if (ButtonOkContext) ButtonOkContext->SetVisible(visible);
}

// ---- the routines ----

IDynParameters* CommandPanel2D() {
  IMainForm* host = MainFormIntf();
  if (!host) return nullptr;
  // Stays null when the host has no panel to give.
  IDynParameters* params = nullptr;
  host->GetParams(params);
  return params;
}

TActionDataStorage* CommandStorage2D() {
  IMainForm* host = MainFormIntf();
  return host ? host->GetDataStorage() : nullptr;
}

// The name is read after the old command is freed, so a caller that restarts the same class must
// pass a copy of its name, not a reference into the command.
void ReplaceCommand(const std::string& className) {
  TChild2D* w = ActiveChild2D();
  if (!w) return;
  TCommandState2D& s = CommandState2D();
  UpdateContent();
  {
    // One bracket covers the removal of the old controls and the adding of the new ones, and is
    // closed before the exception at the end can be thrown.
    TPanelUpdate update(CommandPanel2D());
    if (s.Current) {
      // Saved first, while the command and its controls still exist.
      if (TActionDataStorage* storage = CommandStorage2D()) SaveCommandData(*storage, *s.Current);
      s.Current->BeforeDestroy();
      // Moved out before it is freed, so code reached from its destructor finds no current command
      // instead of one half destroyed.
      std::unique_ptr<TcmCommand> old = std::move(s.Current);
      old.reset();
    }
    if (!className.empty()) {
      s.Current = CreateCommand2D(className);
      // Loaded before AfterCreate, so the stored values are there when the command adds its
      // controls.
      if (TActionDataStorage* storage = CommandStorage2D()) LoadCommandData(*storage, *s.Current);
      s.Current->AfterCreate();
      if (ActiveChild2D()) ActiveChild2D()->UpdatePopupItems();
    } else {
      ResetCommandState();
    }
  }
  if (!s.Current) throw Exception(TranslateStr(NoCommandMessage));
}

void InitCommand(const std::string& className) {
  TCommandState2D& s = CommandState2D();
  if (HasSelection()) CollectSelection();
  ReplaceCommand(className);
  s.Click = false;
  SetCommandStep(1);
  s.CountSpl = 0;
  // A command may already be finished when its creation ends. The step is 1 here, so the cancel
  // asks for the default command.
  if (s.Current && s.Current->CmdFinish) CancelCommand(false);
  // A message in TekSoobsh cancels the command too; StartCommandImpl empties it beforehand, so an
  // older message does not stop a new start.
  if (!Gpr().TekSoobsh.empty()) CancelCommand(false);
}

void KeepOrClearSelection() {
  TGprDat& g = Gpr();
  TChild2D* w = ActiveChild2D();
  if (!g.TekOkn || !w) return;
  const std::string name = CurrentCommandClass();
  if (Among(KeepSelectionClasses, name)) {
    // the selection stays as it is
  } else if (Among(KeepBufferClasses, name)) {
    UnhighlightAll();
  } else {
    ClearSelection();
  }
  // Activating the document is meant to fill the table's entry, so it is read again below; a layer
  // still missing counts as 0 elements.
  if (!g.TablSloev[g.TekSloy]) w->OknObl()->Activate();
  TOblBufer* layer = g.TablSloev[g.TekSloy];
  CommandState2D().LayerCountAtStart = layer ? layer->Count() : 0;
}

TAutoCommand* GetAutoCommand() {
  TChild2D* w = ActiveChild2D();
  // Unlike ExistingAwto this does not ask HasAwto first, so it is not the call for a mere check.
  return w ? &w->Awto() : nullptr;
}

void PickStatePrompt(TInfoMessageKind& kind, std::string& text) {
  const TCommandState2D& s = CommandState2D();
  kind = imkInfo;
  text.clear();
  if (!s.Current) return;
  TcmCommand& c = *s.Current;
  const int32_t sub = c.SubCommand;
  const int32_t step = s.Step;
  bool picksElements = false;
  const char* t = nullptr;
  // A state or subcommand without a case gives an empty text and leaves the cursor alone. Where
  // two texts are offered, step 1 takes the first and any other step the second: state 4 in step 2
  // asks for the end of the diagonal.
  switch (s.PickState) {
  case 1:
    if (sub == 1 || sub == 2) {
      t = step == 1 ? "Укажите начало диагонали окна" : "Укажите конец диагонали окна";
    } else if (sub == 3) {
      t = "Укажите элемент";
      picksElements = true;
    } else if (sub == 4) {
      t = "Укажите штриховку";
      picksElements = true;
    }
    break;
  case 2:
    t = "Укажите базовую точку фрагмента";
    kind = imkHint;
    c.SetCurN(3);
    break;
  case 3:
    if (sub == 1) {
      t = "Укажите точку внутри контура";
    } else if (sub == 5) {
      t = "Укажите элемент для включения в контур";
      picksElements = true;
    }
    break;
  case 4: t = step == 1 ? "Укажите начало диагонали окна" : "Укажите конец диагонали окна"; break;
  case 5:
    t = "Укажите элемент для редактирования";
    picksElements = true;
    break;
  case 6: t = step == 1 ? "Укажите начальную точку оси вращения" : "Укажите конечную точку оси вращения"; break;
  case 7:
    t = step == 1 ? "Укажите первую линию" : "Укажите вторую линию";
    picksElements = true;
    break;
  case 10:
    t = "Укажите размер для редактирования";
    picksElements = true;
    break;
  case 11:
    if (step == 1)
      t = "Укажите опорную точку для редактирования";
    else if (step == 2)
      t = "Укажите новое положение опорной точки";
    else if (step == 3)
      t = "Укажите положение размерной надписи";
    else if (step == 4)
      t = "Укажите направление полки";
    break;
  case 12: t = step == 1 ? "Укажите точку, через которую должна пройти линия" : "Укажите угол наклона линии"; break;
  // This state changes only the cursor; its text stays empty.
  case 14: picksElements = true; break;
  case 15:
    t = "Укажите ось вращения";
    picksElements = true;
    break;
  default: break;
  }
  if (t) text = TranslateStr(t);
  if (picksElements) c.SetCurN(1);
}

void SaveCommandData(TActionDataStorage& storage, TcmCommand& command) {
  command.SaveToRoot(storage.GetRootNode());
  // The element is found by the class name, so after a renaming the values stored under the old
  // name are no longer read.
  command.SaveTo(storage.NodeByName(command.ClassName(), true));
}

void LoadCommandData(TActionDataStorage& storage, TcmCommand& command) {
  command.LoadFromRoot(storage.GetRootNode());
  command.LoadFrom(storage.NodeByName(command.ClassName(), true));
}

std::string GetStatusText() {
  return CommandState2D().StatusText;
}

int32_t ReadSetting(TXmlNode node, const std::string& key, int32_t def, int32_t low, int32_t high) {
  if (!node) return def;
  // Read as 64 bits so that the range is checked before narrowing: 4294967297 would otherwise turn
  // into 1. A value out of range is not clamped: 12 in a range of 1 to 10 with default 5 gives 5.
  // The default itself is not checked.
  const int64_t v = node.ReadInt64(key, def);
  return v < low || v > high ? def : static_cast<int32_t>(v);
}

double ReadSetting(TXmlNode node, const std::string& key, double def, double low, double high) {
  if (!node) return def;
  const double v = node.ReadFloat(key, def);
  // NaN is neither below low nor above high, so without the finite check it would be accepted.
  return !std::isfinite(v) || v < low || v > high ? def : v;
}

void ConnectCommandFramework2D() {
  // The routines in the unnamed namespace are reached from outside only through this table, so an
  // entry left out here would keep whatever routine it held before.
  TCommandRoutines2D& r = CommandRoutines2D();
  r.ProcessCommandStep = ProcessCommandStepImpl;
  r.CurrentCommand = CurrentCommandImpl;
  r.StartCommand = StartCommandImpl;
  r.SetDefaultCommand = SetDefaultCommandImpl;
  r.CancelCommand = CancelCommandImpl;
  r.SetCommandStep = SetCommandStepImpl;
  r.SetErrorState = SetErrorStateImpl;
  r.ResetCommandState = ResetCommandStateImpl;
  r.SetPickCallback = SetPickCallbackImpl;
  r.ShowStatus = ShowStatusOnHost;
}

} // namespace orv
