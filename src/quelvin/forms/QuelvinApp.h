// The main block of Quelvin8: the start-up of the suite's services, the one
// main window TFrmViewer with the command line's model document, and the
// message loop. There is no single instance: every start is a process with
// its own window.
#pragma once

#include "base/forms/ProgramApp.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::quelvin {

class TFrmViewer;

// The common options (Params, ShowError, Trace) and the program's own.
struct TQuelvinOptions : TProgramOptions {
  // Makes the main window; empty: a TFrmViewer of the first parameter.
  std::function<std::unique_ptr<TFrmViewer>(const std::string& firstParam)> CreateMainForm;
};

class TQuelvinApp : public TProgramApp<TQuelvinOptions> {
public:
  explicit TQuelvinApp(TQuelvinOptions options);
  ~TQuelvinApp();

  // Up to the message loop: -1 when the loop is to run (main window
  // shown), 1 when the start failed.
  int Start();
  // The main window goes.
  void Finish();

  TFrmViewer* MainForm() const { return FMainForm.get(); }

private:
  std::unique_ptr<TFrmViewer> FMainForm;
};

// Called with the options RunQuelvin8 made, before the start; returns the
// previous hook.
std::function<void(TQuelvinOptions&)> SetQuelvinOptionsHook(std::function<void(TQuelvinOptions&)> hook);
// Called once the main window is shown, before the message loop runs;
// returns the previous hook.
std::function<void(TQuelvinApp&)> SetQuelvinStartedHook(std::function<void(TQuelvinApp&)> hook);

} // namespace orv::quelvin

namespace orv {
// main() of the program. It runs in the application object that exists
// already (a test's), else in its own.
int RunQuelvin8(int argc, char** argv);
} // namespace orv
