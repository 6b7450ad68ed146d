// The main block of Sarvit: the title "Орвел-Квельвин 2D", the one main
// window TFormView with the command line's first parameter, and the message
// loop. There is no single instance and nothing is kept between runs: every
// start is a process with its own window.
#pragma once

#include "base/forms/ProgramApp.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::sarvit {

class TFormView;

// The common options (Params, ShowError, Trace) and the program's own.
struct TSarvitOptions : TProgramOptions {
  // Makes the main window; empty: a TFormView of the first parameter.
  std::function<std::unique_ptr<TFormView>(const std::string& firstParam)> CreateMainForm;
};

class TSarvitApp : public TProgramApp<TSarvitOptions> {
public:
  explicit TSarvitApp(TSarvitOptions options);
  ~TSarvitApp();

  // Up to the message loop: -1 when the loop is to run (main window
  // shown), 1 when the start failed.
  int Start();
  // The main window goes.
  void Finish();

  TFormView* MainForm() const { return FMainForm.get(); }

private:
  std::unique_ptr<TFormView> FMainForm;
};

// Called with the options RunSarvit made, before the start; returns the
// previous hook.
std::function<void(TSarvitOptions&)> SetSarvitOptionsHook(std::function<void(TSarvitOptions&)> hook);
// Called once the main window is shown, before the message loop runs;
// returns the previous hook.
std::function<void(TSarvitApp&)> SetSarvitStartedHook(std::function<void(TSarvitApp&)> hook);

} // namespace orv::sarvit

namespace orv {
// main() of the program. It runs in the application object that exists
// already (a test's), else in its own.
int RunSarvit(int argc, char** argv);
} // namespace orv
