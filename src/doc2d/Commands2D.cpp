/*
 * Runs the interactive drawing commands as a step machine over one shared state record, which
 * holds the current command, its step, the pending click, an optional pick routine and an optional
 * auto command. A step pass goes to one of these, then the flags the command left behind decide
 * whether it ends, restarts or moves on a step. Most of the free functions that change this state
 * first look for a replacement in the routines table; when one is set it does the whole job and
 * the local state is left to it. Prompts and errors leave through a single status function.
 */
#include "doc2d/Commands2D.h"

#include <map>

#include "base/Localization.h"
#include "doc2d/Child2D.h"
#include "draw2d/Typebuf.h"

namespace orv {

namespace {

// Built on first call, so commands can register from static initialisers in other translation
// units whatever their order.
std::map<std::string, std::function<std::unique_ptr<TcmCommand>()>>& Factories() {
  static std::map<std::string, std::function<std::unique_ptr<TcmCommand>()>> factories;
  return factories;
}

void ShowPrompt() {
  ShowStatusText2D(CommandState2D().Prompt, imkInfo);
}

} // namespace

void TcmCommand::KeyDown(int32_t& key, TShiftState2D shift) {
  (void)shift;
  // Zeroing the key tells the caller that it has been consumed.
  if (key == VK_ESCAPE2D) {
    CancelCommand();
    key = 0;
  }
}

void TcmCommand::SetCurN(int32_t kind) {
  FCursor = kind;
  if (TChild2D* w = ActiveChild2D()) w->SetTekCursor(static_cast<uint8_t>(kind));
}

void TcmCommand::BeforeDestroy() {
  if (TChild2D* w = ActiveChild2D()) w->InvalidateDrawingState();
}

void TcmCommand::SaveTo(TXmlNode node) {
  if (node) node.WriteInteger("SubCommand", SubCommand);
}

// A missing node, a zero or a value that does not fit a byte all give subcommand 1: 300 becomes 0
// and then 1, while 255 is kept.
void TcmCommand::LoadFrom(TXmlNode node) {
  int32_t v = node ? node.ReadInteger("SubCommand", 0) : 0;
  if (v < 0 || v > 255) v = 0;
  SetSubCommand(static_cast<uint8_t>(v == 0 ? 1 : v));
}

void TcmCommand::Hint(const std::string& value, TInfoMessageKind kind) {
  ShowStatusText2D(value, kind);
}

void TcmCommand::Error(const std::string& value) {
  TCommandState2D& s = CommandState2D();
  if (CommandRoutines2D().SetErrorState) {
    SetErrorState(true);
    Hint(value, imkError);
    return;
  }
  s.ErrorState = true;
  ShowStatusText2D(value, imkError);
}

// Re-entering the current step rebuilds the prompt and, without a replacement routine, also clears
// the error state.
void TcmCommand::UpdateHint() {
  TCommandState2D& s = CommandState2D();
  SetCommandStep(s.Step);
}

// The step saved here is the one CancelCommand returns to when the auto command is broken off.
void TAutoCommand::RunCommand(int32_t mode) {
  TCommandState2D& s = CommandState2D();
  CurrentCommand().CmdFinish = false;
  Active = true;
  s.Click = false;
  Mode = mode;
  SavedStep = s.Step;
}

TCommandState2D& CommandState2D() {
  static TCommandState2D state;
  return state;
}

void RegisterCommandClass2D(const std::string& className, std::function<std::unique_ptr<TcmCommand>()> factory) {
  Factories()[className] = std::move(factory);
}

// Names come out in the map's sorted order; entries registered with an empty factory are left out.
std::vector<std::string> RegisteredCommandClasses2D() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Factories())
    if (factory) names.push_back(name);
  return names;
}

TCommandRoutines2D& CommandRoutines2D() {
  static TCommandRoutines2D routines;
  return routines;
}

// The text is recorded even when nobody displays it. The host's handler takes precedence, and the
// routine is called only without one.
void ShowStatusText2D(const std::string& text, TInfoMessageKind kind) {
  TCommandState2D& s = CommandState2D();
  s.StatusText = text;
  s.StatusKind = kind;
  if (s.Host.ShowStatus)
    s.Host.ShowStatus(text, kind);
  else if (auto& show = CommandRoutines2D().ShowStatus)
    show(text, kind);
}

// An unregistered name still yields a command: a plain TcmCommand carrying that name, or the
// default name when it is empty.
std::unique_ptr<TcmCommand> CreateCommand2D(const std::string& className) {
  auto it = Factories().find(className);
  if (it != Factories().end() && it->second) return it->second();
  return std::make_unique<TcmCommand>(className.empty() ? std::string(cmDefault) : className);
}

TcmCommand& CurrentCommand() {
  if (auto& hook = CommandRoutines2D().CurrentCommand) return hook();
  TCommandState2D& s = CommandState2D();
  if (!s.Current) s.Current = CreateCommand2D(cmDefault);
  return *s.Current;
}

std::string CurrentCommandClass() {
  return CurrentCommand().ClassName();
}

bool DefaultCommandCurrent() {
  return CurrentCommand().IsDefault();
}

std::function<void(int32_t)>& StepPassHook2D() {
  return CommandRoutines2D().ProcessCommandStep;
}

void ProcessCommandStep(int32_t draw) {
  if (auto& hook = StepPassHook2D()) {
    hook(draw);
    return;
  }
  TCommandState2D& s = CommandState2D();
  // Read before the step runs, because the step may clear the shared flag itself, as RunCommand
  // does.
  const bool click = s.Click && draw != 0;
  if (s.Awto && s.Awto->Active && s.Awto->Step) {
    // Called through a copy, so the step can replace or clear its own slot while running.
    auto step = s.Awto->Step;
    step(draw);
  } else if (s.Pick) {
    TPickRoutine2D pick = s.Pick; // the routine may unregister itself
    pick(draw);
  } else {
    CurrentCommand().ComDrawProc(draw);
  }
  // A pass with draw 0 stops here: it neither consumes the click nor acts on the command's flags.
  if (draw == 0) return;
  // Fetched only now, since the step may have replaced the current command.
  TcmCommand& c = CurrentCommand();
  if (c.CmdFinish || c.CmdCancel) {
    if (!c.IsDefault()) {
      StartDefaultCommand();
    } else {
      // The default command is not restarted; its flags are just lowered, or the next pass would
      // see them again.
      c.CmdFinish = false;
      c.CmdCancel = false;
    }
  } else if (c.CmdRepeat) {
    StartCommand(c.ClassName());
  } else if (click && !s.Pick && !c.IsDefault()) {
    SetCommandStep(s.Step + 1);
  }
  s.Click = false;
}

// Only records the name and notifies the host; StartCommand clears the pending name when a command
// really starts.
void RequestCommand(const std::string& className) {
  TCommandState2D& s = CommandState2D();
  s.Pending = className;
  if (s.Host.RequestCommand) s.Host.RequestCommand(className);
}

void ResetCommandState() {
  if (auto& hook = CommandRoutines2D().ResetCommandState) return hook();
  TCommandState2D& s = CommandState2D();
  s.Prompt.clear();
  s.Click = false;
  s.Pick = nullptr;
  s.PickState = 0;
  s.Step = 1;
  ShowPrompt();
}

// State 1 with a subcommand other than 3 or 4 falls through to the window prompts: step 1 asks for
// the start of the diagonal, step 2 for its end.
std::string PickStatePrompt(int32_t pickState, int32_t subCommand, int32_t step) {
  switch (pickState) {
  case 1:
    if (subCommand == 3) return TranslateStr("Укажите элемент");
    if (subCommand == 4) return TranslateStr("Укажите штриховку");
    [[fallthrough]];
  case 4: return TranslateStr(step <= 1 ? "Укажите начало диагонали окна" : "Укажите конец диагонали окна");
  case 2: return TranslateStr("Укажите базовую точку фрагмента");
  case 5: return TranslateStr("Укажите элемент для редактирования");
  default: return {};
  }
}

void SetCommandStep(int32_t step) {
  if (auto& hook = CommandRoutines2D().SetCommandStep) return hook(step);
  TCommandState2D& s = CommandState2D();
  s.Step = step;
  s.ErrorState = false;
  // An active pick state overrides the command's own hint.
  if (s.PickState != 0)
    s.Prompt = PickStatePrompt(s.PickState, CurrentCommand().SubCommand, step);
  else
    CurrentCommand().GetCmdHint(s.Prompt);
  ShowPrompt();
}

// Unlike StartDefaultCommand, this leaves the step, the click and the prompt as they were.
void SetDefaultCommand() {
  if (auto& hook = CommandRoutines2D().SetDefaultCommand) return hook();
  TCommandState2D& s = CommandState2D();
  s.Current = CreateCommand2D(cmDefault);
  s.Pick = nullptr;
  s.PickState = 0;
}

void StartCommand(const std::string& className) {
  if (auto& hook = CommandRoutines2D().StartCommand) return hook(className);
  TCommandState2D& s = CommandState2D();
  if (s.Current) s.Current->CmdFinish = true;
  s.Current.reset();
  s.Pick = nullptr;
  s.PickState = 0;
  s.Click = false;
  if (s.Awto) s.Awto->Active = false;
  s.ErrorState = false;
  s.Pending.clear();
  s.Current = CreateCommand2D(className);
  // Must come last: the prompt is taken from the new command, and the pick state has to be zero by
  // then.
  SetCommandStep(1);
}

void StartDefaultCommand() {
  StartCommand(cmDefault);
}

void SetErrorState(bool error) {
  if (auto& hook = CommandRoutines2D().SetErrorState) return hook(error);
  TCommandState2D& s = CommandState2D();
  s.ErrorState = error;
  ShowPrompt();
}

// The pick state is stored before the step is set, so the first prompt already belongs to the
// pick.
void SetPickCallback(TPickRoutine2D routine, int32_t pickState) {
  if (auto& hook = CommandRoutines2D().SetPickCallback) return hook(std::move(routine), pickState);
  TCommandState2D& s = CommandState2D();
  s.Pick = std::move(routine);
  s.PickState = pickState;
  SetCommandStep(1);
}

// Backs out one level per call. An active auto command ends first; otherwise a command at step 3
// goes to 2, then 1, then gives way to the default command. The default command itself drops the
// markers and any pick.
void CancelCommand(bool clearSelection) {
  if (auto& hook = CommandRoutines2D().CancelCommand) return hook(clearSelection);
  TCommandState2D& s = CommandState2D();
  if (s.Awto && s.Awto->Active) {
    s.Awto->Active = false;
    SetCommandStep(s.Awto->SavedStep);
    return;
  }
  TcmCommand& c = CurrentCommand();
  if (c.IsDefault()) {
    if (Gpr().SpisMarkerov) Gpr().SpisMarkerov->Cleer();
    s.Pick = nullptr;
    s.PickState = 0;
    SetCommandStep(1);
    return;
  }
  if (s.Step > 1)
    SetCommandStep(s.Step - 1);
  else
    StartDefaultCommand();
}

void StartEditCommand() {
  if (auto& f = CommandState2D().Host.StartEditCommand) f();
}

void DefaultCommandPick() {
  if (auto& r = CommandRoutines2D().DefaultCommandPick) return r();
  if (auto& f = CommandState2D().Host.DefaultCommandPick) f();
}

} // namespace orv
