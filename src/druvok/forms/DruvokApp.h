// The main block of Druvok8: the single-instance test, the main window
// TForm72, the hand-over of the program's own parameters to it and the
// message loop. A later start hands its parameters to the running window
// and ends without a window of its own.
#pragma once

#include "base/forms/ProgramApp.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::druvok {

class TDrvSingleInstance;
class TForm72;

// The common options (Params, ShowError, Trace) and the program's own.
struct TDruvokOptions : TProgramOptions {
  std::string WorkingFolder;  // the folder relative parameters are taken in
  std::string InstanceFolder; // of the lock and the socket; empty: the user's runtime folder
  // Makes the main window; empty: a TForm72 of the parameters.
  std::function<std::unique_ptr<TForm72>(const std::vector<std::string>& params, const std::string& folder)>
      CreateMainForm;
};

class TDruvokApp : public TProgramApp<TDruvokOptions> {
public:
  explicit TDruvokApp(TDruvokOptions options);
  ~TDruvokApp();

  // Up to the message loop: -1 when the loop is to run (first instance,
  // main window shown), 0 for a later start that handed its parameters
  // over, 1 when the start failed.
  int Start();
  // The main window goes, then the single-instance lock.
  void Finish();

  TForm72* MainForm() const { return FMainForm.get(); }
  TDrvSingleInstance* Instance() const { return FInstance.get(); }

private:
  std::unique_ptr<TDrvSingleInstance> FInstance;
  std::unique_ptr<TForm72> FMainForm;
};

// Called with the options RunDruvok8 made, before the start; returns the
// previous hook.
std::function<void(TDruvokOptions&)> SetDruvokOptionsHook(std::function<void(TDruvokOptions&)> hook);
// Called once the main window is shown, before the message loop runs;
// returns the previous hook.
std::function<void(TDruvokApp&)> SetDruvokStartedHook(std::function<void(TDruvokApp&)> hook);

} // namespace orv::druvok

namespace orv {
// main() of the program. It runs in the application object that exists
// already (a test's), else in its own.
int RunDruvok8(int argc, char** argv);
} // namespace orv
