// The command framework of the 2D drawing windows: the base of every
// drafting command kind (its parameter panel, the finish and cancel buttons
// and their popup twins, the helpers that add panel controls), the default
// command's framework part, and the routines that start, replace, cancel
// and step commands, show the prompts and keep each command class's panel
// values in the host's action settings store.
//
// The 2D window calls the routines of doc2d/Commands2D.h; StartUpCommands2D
// (Commands2DStartup.h) puts the routines of this unit in their place. The
// host main window is the process-wide IMainForm (MainFormIntf): it gives
// the parameter panel (GetParams), the settings store (GetDataStorage) and
// the status line (ChangeHint); the window's site starts requested commands
// (StartPendingCommand) and refreshes the host (UpdateContent).
//
// Stored settings: the store's root "ActionData" takes what a class shares
// (SaveToRoot); the child element named after the class takes the
// command's own values (SaveTo), one child element a key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contour/DynToolParameters.h"
#include "doc2d/Commands2D.h"
#include "view3d/ActionDataStorage.h"

namespace orv {

class TAutoCommand;

// Image indices of the finish and cancel buttons.
constexpr int32_t FinishButtonImage = 265;
constexpr int32_t CancelButtonImage = 266;

// The base of every command kind: the panel of the window it runs in, held
// for the command's life, and the controls it adds there, removed when the
// command is freed.
class TcmPanelCommand : public TcmCommand {
public:
  TcmPanelCommand(std::string className, IDynParameters* params);
  // Removes the command's panel controls, clears the status line and the
  // pick state, refreshes the host.
  ~TcmPanelCommand() override;

  IDynParameters* Params() const { return FParams; }

  // Empty text, point-picking cursor.
  void GetCmdHint(std::string& text) override;
  // The finish and cancel buttons, their popup twins and the first prompt.
  void AfterCreate() override;
  // The cancel buttons' visibility (see the .cpp).
  void UpdateCtrls() override;
  // The prompt of the step again (unless an error, a pick or the automatic
  // entry is shown), then UpdateCtrls.
  void DoMouseDown() override;
  // Esc: cancelled, CancelCommand(false), the key swallowed.
  void KeyDown(int32_t& key, TShiftState2D shift) override;

  // Sends two mouse moves to the window at the last cursor position, one
  // pixel above it and one below, so the command draws its rubber band at
  // the cursor again.
  void RepeatMouseMove();

  // Shows or hides the finish button and its popup twin together.
  void ShowButtonOk(bool visible);

  IDynSeparator* Separator1 = nullptr;
  IDynButton* ButtonOk = nullptr;
  IDynButton* ButtonOkContext = nullptr;
  IDynButton* ButtonCancel = nullptr;
  IDynButton* ButtonCancelContext = nullptr;
  IDynButton* ButtonCancelUnSelectContext = nullptr;

protected:
  // New controls at the end of the panel (value fields with their caption
  // and auto-focus) or popup items at the top or in the middle of the
  // panel's popup menu. Each raises "Не найдена фабрика параметров" when
  // the command has no panel.
  IDynButton* AddButton(const std::string& caption = std::string());
  IDynFloat* AddFloat(const std::string& caption);
  IDynInteger* AddInteger(const std::string& caption);
  IDynSeparator* AddSeparator();
  IDynButton* AddPopupButton(const std::string& caption);
  IDynButton* AddMiddlePopupButton(const std::string& caption);
  // One radio group with auto-check, the first button pressed.
  void MakeRadioGroup(const std::vector<IDynButton*>& buttons);

private:
  IDynToolParameters* Tools();
  template <class T> T* Keep(T* control) {
    FControls.push_back(control);
    return control;
  }
  IDynParameters* FParams;
  std::vector<IDynControl*> FControls;
};

// The default command: selection and grips. Its prompt, its Esc and the
// double click and grip click it answers are in OrvCommands.Default.h.
class TcmDefault : public TcmPanelCommand {
public:
  explicit TcmDefault(IDynParameters* params) : TcmPanelCommand(cmDefault, params) {}
  TcmDefault(const std::string& className, IDynParameters* params) : TcmPanelCommand(className, params) {}
  // Element-picking cursor; "Укажите точку элемента для редактирования"
  // while grips exist, else none.
  void GetCmdHint(std::string& text) override;
  // Esc removes the grips (and the cancel button with them).
  void KeyDown(int32_t& key, TShiftState2D shift) override;
};

// The host's parameter panel (nil without a host or panel).
IDynParameters* CommandPanel2D();
// The host's action settings store (nil without a host).
TActionDataStorage* CommandStorage2D();

// Registers class T (constructed as T(name, panel)) under the name.
template <class T> void RegisterCommand2D(const std::string& name) {
  RegisterCommandClass2D(name, [name] { return std::unique_ptr<TcmCommand>(new T(name, CommandPanel2D())); });
}

// ---- the routines of the framework ----
// (CurrentCommand, StartCommand, StartDefaultCommand, SetDefaultCommand,
// CancelCommand, ProcessCommandStep, SetPickCallback, SetCommandStep,
// SetErrorState, ResetCommandState and RequestCommand are those of
// doc2d/Commands2D.h, which run the ones below once StartUpCommands2D has
// connected them.)

// Frees the current command (its settings saved) and makes the command of
// the class current (its settings loaded, AfterCreate run); an empty class
// leaves none and resets the state, which raises "Класс текущей команды =
// Nil". Nothing without a current 2D window.
void ReplaceCommand(const std::string& className);
// The replacing part of StartCommand.
void InitCommand(const std::string& className);
// Keeps or clears the selection after a start by the current class.
void KeepOrClearSelection();
// The current window's automatic coordinate entry; nil without a window.
TAutoCommand* GetAutoCommand();
// The prompt of the current pick state (sets the current command's cursor
// where the state picks elements).
void PickStatePrompt(TInfoMessageKind& kind, std::string& text);
// SaveToRoot with the root element, then SaveTo with the class's element
// (made when missing); LoadCommandData the same with the loaders.
void SaveCommandData(TActionDataStorage& storage, TcmCommand& command);
void LoadCommandData(TActionDataStorage& storage, TcmCommand& command);
// The text the status line shows now.
std::string GetStatusText();

// Reads an integer setting of a command's element: the default when it is
// missing, no number, or outside [low, high].
int32_t ReadSetting(TXmlNode node, const std::string& key, int32_t def, int32_t low, int32_t high);
double ReadSetting(TXmlNode node, const std::string& key, double def, double low, double high);

// Puts the routines above in place of doc2d's minimal ones and connects the
// status line to the host (StartUpCommands2D does it).
void ConnectCommandFramework2D();

} // namespace orv
