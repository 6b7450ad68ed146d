// The main block of Tramsel7: Stoverk's ImportOldBase is bound from the
// program's own folder, then the wizard is made and shown and the message
// loop runs until the wizard ends. There is no single-instance handling and
// no command line.
#pragma once

#include "base/forms/ProgramApp.h"

#include <functional>
#include <memory>
#include <string>

#include "tramsel/forms/FormConverter.h"

namespace orv::tramsel {

class TStoverkImport;

// The common options (Params, ShowError, Trace) and the program's own.
struct TTramselOptions : TProgramOptions {
  // Of "libStoverk.so" and "Orvel8"; empty: the program folder.
  std::string ProgramFolder;
  // Handed to the wizard (its ImportBase is set from Stoverk unless given).
  TFormConverterParams FormParams;
};

class TTramselApp : public TProgramApp<TTramselOptions> {
public:
  explicit TTramselApp(TTramselOptions options);
  ~TTramselApp();

  // -1 when the message loop is to run (the wizard is shown), 1 when the
  // start failed.
  int Start();
  void Finish();

  TFormConverter* MainForm() const { return FMainForm.get(); }

private:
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
