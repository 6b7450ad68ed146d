// The main block of Tavlo8: the single-instance test under the name
// "Tavlo8", the main window TfrmMainTavlo, the hand-over of the program's
// own command line to it and the message loop. A later start hands its
// command text to the running window and ends without a window of its own.
#pragma once

#include "base/forms/ProgramApp.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace orv {
class TSingleInstance;
}

namespace orv::tavlo {

class TfrmMainTavlo;

constexpr const char* TavloInstanceName = "Tavlo8";

// The common options (Params, ShowError, Trace) and the program's own.
struct TTavloOptions : TProgramOptions {
  std::string WorkingFolder;  // the sender's folder of a hand-over
  std::string InstanceFolder; // of the lock and the socket; empty: the user's runtime folder
  std::string ProgramFolder;  // empty: the executable's
  std::string SettingsFolder; // empty: the user's application data + "Orvel8/"
  // Makes the main window; empty: a TfrmMainTavlo.
  std::function<std::unique_ptr<TfrmMainTavlo>(const TTavloOptions&)> CreateMainForm;
};

class TTavloApp : public TProgramApp<TTavloOptions> {
public:
  explicit TTavloApp(TTavloOptions options);
  ~TTavloApp();

  // Up to the message loop: -1 when the loop is to run (first instance,
  // main window shown), 0 for a later start that handed its text over, 1
  // when the start failed.
  int Start();
  void Finish();

  TfrmMainTavlo* MainForm() const { return FMainForm.get(); }
  TSingleInstance* Instance() const { return FInstance.get(); }

private:
  std::unique_ptr<TSingleInstance> FInstance;
  std::unique_ptr<TfrmMainTavlo> FMainForm;
};

// The command text of a hand-over as UTF-8: the UTF-16LE text up to its
// terminating zero.
std::string HandOverCommandText(const std::vector<uint8_t>& text);

// Restores the window when minimised, else brings it to the front.
void RaiseAndActivate(QWidget* window);

std::function<void(TTavloOptions&)> SetTavloOptionsHook(std::function<void(TTavloOptions&)> hook);
std::function<void(TTavloApp&)> SetTavloStartedHook(std::function<void(TTavloApp&)> hook);

} // namespace orv::tavlo

namespace orv {
// main() of the program. It runs in the application object that exists
// already (a test's), else in its own.
int RunTavlo8(int argc, char** argv);
} // namespace orv
