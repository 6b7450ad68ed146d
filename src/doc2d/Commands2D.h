// The seam between the 2D document window and the drafting commands: the
// command object the window hands its input to, the command machinery
// (current command, step, pick state, click flag, the automatic
// coordinate-entry command) and the default command under which the
// window selects and picks.
//
// The drafting-commands library replaces the default machinery by
// registering its own factories of command classes (RegisterCommandClass2D)
// and its own routines (CommandRoutines2D: the step pass, start, cancel,
// prompts, status line). Until then every class asked for by name is a
// plain command of that name that only ends on Esc, and the default command
// selects.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/MessageDialogs.h"
#include "draw2d/gprdat.h"
#include "formats/NativeXml.h"

namespace orv {

// The shift state of mouse and key events (the bits of the system's set).
using TShiftState2D = uint16_t;
constexpr TShiftState2D ssShift2D = 0x01, ssAlt2D = 0x02, ssCtrl2D = 0x04, ssLeft2D = 0x08, ssRight2D = 0x10,
                        ssMiddle2D = 0x20, ssDouble2D = 0x40;

// Key codes of the window (the system's virtual keys).
constexpr int32_t VK_RETURN2D = 13, VK_ESCAPE2D = 27, VK_SPACE2D = 32, VK_LEFT2D = 37, VK_UP2D = 38, VK_RIGHT2D = 39,
                  VK_DOWN2D = 40, VK_DELETE2D = 46, VK_MULTIPLY2D = 106, VK_ADD2D = 107, VK_SUBTRACT2D = 109,
                  VK_MENU2D = 18, VK_OEM_PLUS2D = 187;

// The class names of the commands the window and its items ask for.
inline constexpr const char* cmDefault = "TcmDefault";
// The command of auxiliary construction lines.
inline constexpr const char* cmStrVspomPostr = "TcmStrVspomPostr";

// One drafting command. The window calls the virtual operations; the
// machinery reads and sets the flags. The operations stand in the order of
// the command's slots: the prompt (GetCmdHint) and its kind, the
// sub-command setter, AfterCreate and BeforeDestroy around the command's
// life, the panel refresh, the step routine, the input handlers and the
// stored settings (SaveTo/LoadFrom in the command's own element,
// SaveToRoot/LoadFromRoot in the root of the settings store). The
// parameter panel and its buttons belong to the base every command kind of
// the drafting-commands library derives from.
class TcmCommand {
public:
  explicit TcmCommand(std::string className) : FClassName(std::move(className)) {}
  virtual ~TcmCommand() = default;
  TcmCommand(const TcmCommand&) = delete;
  TcmCommand& operator=(const TcmCommand&) = delete;

  const std::string& ClassName() const { return FClassName; }
  bool IsDefault() const { return FClassName == cmDefault; }

  bool CmdFinish = false;
  bool CmdCancel = false;
  bool CmdRepeat = false;
  bool CmdFirstRun = true;
  // The variant of the command; SetSubCommand is the setter the panel and
  // the stored settings go through.
  uint8_t SubCommand = 0;

  // The cursor kind last set through SetCurN (1 element picking, 3 point
  // picking, 5 panning); setting it also makes it the current window's.
  int32_t CurN() const { return FCursor; }
  void SetCurN(int32_t kind);

  // The prompt of the current step (empty: none).
  virtual void GetCmdHint(std::string& text) { text.clear(); }
  // True: the step prompt is shown as a hint, false as information.
  virtual bool CmdHintKind() { return false; }
  virtual void SetSubCommand(uint8_t value) { SubCommand = value; }
  // Once after construction and after the stored settings were loaded.
  virtual void AfterCreate() {}
  // Before the command is freed: the current window counts its elements
  // again on their next use.
  virtual void BeforeDestroy();
  virtual void UpdateCtrls() {}
  // The command's own step routine: draw 0 erases its rubber band, 1
  // draws it and handles a click.
  virtual void ComDrawProc(int32_t draw) { (void)draw; }
  virtual void DoMouseDown() {}
  virtual int32_t GetHelpContext() { return 1; }
  // Esc cancels the command (CancelCommand) and swallows the key.
  virtual void KeyDown(int32_t& key, TShiftState2D shift);
  virtual void KeyUp(int32_t& key, TShiftState2D shift) { (void)key, (void)shift; }
  virtual void MouseMiddleButtonDown() {}
  virtual void MouseMiddleButtonUp() {}
  // The integer "SubCommand" in the command's element.
  virtual void SaveTo(TXmlNode node);
  // "SubCommand" back (0, a text that is no number or a value outside a
  // byte read as 1).
  virtual void LoadFrom(TXmlNode node);
  virtual void SaveToRoot(TXmlNode node) { (void)node; }
  virtual void LoadFromRoot(TXmlNode node) { (void)node; }

  // Shows the text in the host's status line with that kind.
  static void Hint(const std::string& value, TInfoMessageKind kind);
  // Sets the error state and shows the text as an error.
  static void Error(const std::string& value);
  // Shows the prompt of the current step again.
  static void UpdateHint();

private:
  std::string FClassName;
  int32_t FCursor = 0;
};

// What the dimension-editing routines ask of the dimension-editing command
// (the drafting commands' TcmRazmEdit).
class IRazmEditCommand {
public:
  virtual ~IRazmEditCommand() = default;
  // The command was started on a dimension already picked (the default
  // command's pick); read once.
  virtual bool TakeCurSizeAssigned() = 0;
  // Shows the panel controls of the kind: "Редактирование надписи и
  // полки" always, "Ортогональность" for linear dimensions (ticked when
  // Orto), the arc choice for angular ones, and the finish button.
  virtual void ShowControlsFor(int32_t kind, bool Orto) = 0;
};

// The automatic coordinate-entry command of a window. Modes used by the
// window: 5 zoom to a picked window, 6 place the local coordinate system;
// 1 (length), 2 (angle) and 6 let the snap raster search. The drafting
// commands library runs every mode (commands2d/AutoCommand.h) on the
// working state below; without it the window's own Step runs 5 and 6.
class TAutoCommand {
public:
  bool Active = false;
  int32_t Mode = 0;
  int32_t SavedStep = 0;
  int32_t AwtonomIndex() const { return Mode; }
  int32_t CountPoint() const { return SavedStep; }
  // The step of the running mode (the window gives zoom and LSK placement).
  std::function<void(int32_t draw)> Step;
  // Clears CmdFinish of the current command, becomes active, clears the
  // click flag, stores the mode and remembers the current step.
  void RunCommand(int32_t mode);

  // The elements of the first and second pick; the distance mode keeps its
  // two points in Element.L.
  Primitiv Element, Element1;
  // The corners of the zoom window, the last place of the coordinate-system
  // marker, and what of the modes' not-XOR images is on the screen now.
  Pnt Corner1, Corner2;
  Pnt LskMarker;
  bool BandShown = false, RectShown = false, MarkerShown = false;
};

// The pick routine registered by the selection tool and its kin: called
// with the draw flag on every step pass.
using TPickRoutine2D = std::function<void(int32_t draw)>;

// What the machinery tells the window's host and shows.
struct TCommandHost2D {
  // The host starts the pending command (its own method 6).
  std::function<void(const std::string&)> RequestCommand;
  // Status line: the text and its kind (an empty text with imkInfo clears
  // it). Unset: the connection of CommandRoutines2D() shows it.
  std::function<void(const std::string&, TInfoMessageKind)> ShowStatus;
  // The edit command of the picked element (after a pick with grips).
  std::function<void()> StartEditCommand;
  // The default command's pick of the element under the cursor.
  std::function<void()> DefaultCommandPick;
};

// The state of the machinery (one per process, user-interface thread).
struct TCommandState2D {
  std::unique_ptr<TcmCommand> Current;
  int32_t Step = 1;
  bool Click = false;
  int32_t PickState = 0;
  TPickRoutine2D Pick;
  bool ErrorState = false;
  std::string Prompt;
  std::string Pending;
  // The window's automatic-entry command (set by the active window).
  TAutoCommand* Awto = nullptr;
  // The current point: the drawing point under the cursor.
  Pnt Point;
  TCommandHost2D Host;
  // Items picked or processed by the running command (0 at each start),
  // the point counter of the dimension and sign routines, the first point
  // of a construction given.
  int32_t CountSpl = 0;
  int32_t TekCount = 0;
  bool FirstPoint = false;
  // The element count of the current layer when the command started.
  int32_t LayerCountAtStart = 0;
  // The dimension commands' flags: the inscription was set by the dialog
  // and the measured value stays; ortho mode of linear dimensions; the
  // smaller arc of an angular dimension.
  bool KeepValue = false;
  bool RazmOrto = false;
  bool RazmMalDuga = false;
  // The dimension-editing command is being started on a picked dimension
  // and takes the point under the cursor at once; the command takes the
  // flag (reads and clears it) when it starts.
  bool CurSizeAssigned = false;
  // The text the status line shows now and its kind.
  std::string StatusText;
  TInfoMessageKind StatusKind = imkInfo;

  // The running command ends before the state it writes to (the prompt,
  // the status text, the host) is gone, also when the process ends.
  ~TCommandState2D() { Current.reset(); }
};
TCommandState2D& CommandState2D();

// Makes the command of a class (the registered factory, else a plain
// command of that name; the default class gives the default command).
std::unique_ptr<TcmCommand> CreateCommand2D(const std::string& className);
void RegisterCommandClass2D(const std::string& className, std::function<std::unique_ptr<TcmCommand>()> factory);
// The names of the registered classes, in order.
std::vector<std::string> RegisteredCommandClasses2D();

// ---- the operations of the machinery ----

// The current command, a default command made current when there is none.
TcmCommand& CurrentCommand();
std::string CurrentCommandClass();
bool DefaultCommandCurrent();
// Draw flag 0 erases the rubber band, 1 draws it and handles a click: the
// automatic-entry step, the registered pick routine, the command's
// ComDrawProc; then CmdFinish returns to the default command, CmdRepeat
// restarts the command, a click advances the step.
void ProcessCommandStep(int32_t draw);
// The routines the drafting-commands library puts in place of the minimal
// ones below (each empty: the minimal routine runs), and the connection of
// the status line to the host.
struct TCommandRoutines2D {
  std::function<void(int32_t)> ProcessCommandStep;
  std::function<TcmCommand&()> CurrentCommand;
  std::function<void(const std::string&)> StartCommand;
  std::function<void()> SetDefaultCommand;
  std::function<void(bool)> CancelCommand;
  std::function<void(int32_t)> SetCommandStep;
  std::function<void(bool)> SetErrorState;
  std::function<void()> ResetCommandState;
  std::function<void(TPickRoutine2D, int32_t)> SetPickCallback;
  std::function<void(const std::string&, TInfoMessageKind)> ShowStatus;
  // The default command's double-click pick (wins over Host's).
  std::function<void()> DefaultCommandPick;
};
TCommandRoutines2D& CommandRoutines2D();
// The step pass of the drafting-commands library (empty: the pass above).
std::function<void(int32_t)>& StepPassHook2D();
// Shows the text in the status line (Host.ShowStatus, else the
// connection) and keeps it as the status text.
void ShowStatusText2D(const std::string& text, TInfoMessageKind kind);
// Stores the class as pending and asks the host to start it.
void RequestCommand(const std::string& className);
// Clears the prompt, the click flag and the pick state; step 1.
void ResetCommandState();
// Stores the step and shows its prompt; clears the error state.
void SetCommandStep(int32_t step);
// The default command replaces the current one at once.
void SetDefaultCommand();
// Starts the command at once: finishes the running one, resets the pick
// state, the automatic-entry command and the error state.
void StartCommand(const std::string& className);
void StartDefaultCommand();
void SetErrorState(bool error);
// Registers the routine that receives the next pick and the prompt of its
// state (1 ... 15), then step 1.
void SetPickCallback(TPickRoutine2D routine, int32_t pickState);
// Esc: grips cleared under the default command, else back one step or to
// the default command (the drafting-commands library also clears the
// selection when asked).
void CancelCommand(bool clearSelection = false);
void StartEditCommand();
void DefaultCommandPick();
// The prompt of a pick state for the current command's sub-command.
std::string PickStatePrompt(int32_t pickState, int32_t subCommand, int32_t step);

} // namespace orv
