// The main block of Tessalorn8: the start-up steps in the program's order,
// the single-instance test and hand-over, the splash window, the one main
// window and the message loop; the finalizations in reverse at exit.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/forms/ProgramApp.h"
#include "boxes/InitDX.h"
#include "boxes/StartupSequence.h"

namespace orv {

class TFormSplash;
class TFrmTessalorn;
class TSingleInstance;

// The common options (Params, ShowError, Trace) and the program's own.
struct TTessalornOptions : TProgramOptions {
  std::string WorkingFolder;  // the folder relative parameters are taken in
  std::string InstanceFolder; // of the lock and the socket; empty: the user's runtime folder
  TInitDXResolver Resolver;   // of Mebrin and Stoverk; empty: the program folder
  // Makes the main window; empty: a TFrmTessalorn.
  std::function<std::unique_ptr<TFrmTessalorn>()> CreateMainForm;
  // Connect the message service to Qt windows (step 1); off in tests that
  // record the messages.
  bool ConnectWindows = true;
};

class TTessalornApp : public TProgramApp<TTessalornOptions> {
public:
  explicit TTessalornApp(TTessalornOptions options);
  ~TTessalornApp();

  // The main block up to the message loop: -1 when the loop is to run
  // (first instance, main window shown), else the exit code (0 for a second
  // instance that handed its command line over, 1 when the start failed).
  int Start();
  // The finalizations: the main window goes, then the steps in reverse.
  void Finish();

  TFrmTessalorn* MainForm() const { return FMainForm.get(); }
  TSingleInstance* Instance() const { return FInstance.get(); }
  const TStartupSequence& Sequence() const { return FSequence; }

  // Makes the main window while the splash window is up (shown unless
  // showSplash is false); the splash window is freed once the main window
  // exists, and also when its creation raises. onSplash sees the splash
  // window before the main window is made.
  static std::unique_ptr<TFrmTessalorn> CreateWithSplash(bool showSplash,
                                                         const std::function<std::unique_ptr<TFrmTessalorn>()>& create,
                                                         const std::function<void(TFormSplash*)>& onSplash = {});

private:
  void AddSteps();

  TStartupSequence FSequence;
  std::unique_ptr<TInitDX> FInitDX;
  std::unique_ptr<TSingleInstance> FInstance;
  std::unique_ptr<TFrmTessalorn> FMainForm;
};

// main() of the program. It runs in the application object that exists
// already (a test's), else in its own.
int RunTessalorn8(int argc, char** argv);
// Called once the main window is shown, before the message loop runs (a
// test's look into the running program); returns the previous hook.
std::function<void(TTessalornApp&)> SetTessalornStartedHook(std::function<void(TTessalornApp&)> hook);
// Called with the options RunTessalorn8 made, before the start (a test's
// folders and libraries); returns the previous hook.
std::function<void(TTessalornOptions&)> SetTessalornOptionsHook(std::function<void(TTessalornOptions&)> hook);

} // namespace orv
