// The main block of Tramsel7: Stoverk's ImportOldBase is bound from the
// program's own folder, then the wizard is made and shown and the message
// loop runs until the wizard ends. There is no single-instance handling and
// no command line.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tramsel/forms/FormConverter.h"

namespace orv::tramsel {

class TStoverkImport;

struct TTramselOptions {
  // Of "libStoverk.so" and "Orvel8"; empty: the program folder.
  std::string ProgramFolder;
  // Handed to the wizard (its ImportBase is set from Stoverk unless given).
  TFormConverterParams FormParams;
  // Shows a message that stops the start; empty: an error box.
  std::function<void(const std::string&)> ShowError;
  // Receives each line of the start-up trace.
  std::function<void(const std::string&)> Trace;
};

class TTramselApp {
public:
  explicit TTramselApp(TTramselOptions options);
  ~TTramselApp();

  // -1 when the message loop is to run (the wizard is shown), 1 when the
  // start failed.
  int Start();
  void Finish();

  TFormConverter* MainForm() const { return FMainForm.get(); }

private:
  void Trace(const std::string& line);
  int Fail(const std::string& message);

  TTramselOptions FOptions;
  std::unique_ptr<TStoverkImport> FStoverk;
  std::unique_ptr<TFormConverter> FMainForm;
};

// Called with the options RunTramsel7 made, before the start; returns the
// previous hook.
std::function<void(TTramselOptions&)> SetTramselOptionsHook(std::function<void(TTramselOptions&)> hook);
// Called once the wizard is shown, before the message loop runs; returns
// the previous hook.
std::function<void(TTramselApp&)> SetTramselStartedHook(std::function<void(TTramselApp&)> hook);

} // namespace orv::tramsel

namespace orv {
// main() of the program. It runs in the application object that exists
// already (a test's), else in its own.
int RunTramsel7(int argc, char** argv);
} // namespace orv
