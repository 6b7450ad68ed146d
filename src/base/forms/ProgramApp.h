// The start-up object every program of the suite builds on: the options
// all of them take (the command line, the failure report, the trace), the
// trace and the failure report themselves, the program's title, the step
// a later start of a single-instance program takes (hand over, then end),
// and the application object of a run. Each program keeps only its own
// steps: its window, its hand-over, its libraries.
#pragma once

#include <QApplication>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv {

struct TProgramOptions {
  std::vector<std::string> Params; // the command line from the first parameter on
  // Shows a message that stops the start; empty: an error box.
  std::function<void(const std::string&)> ShowError;
  // Receives each line of the start-up trace.
  std::function<void(const std::string&)> Trace;
};

// What the start-up objects share, on the common options.
void ProgramTrace(const TProgramOptions& options, const std::string& line);
int ProgramFail(const TProgramOptions& options, const std::string& message);
int ProgramHandOverAndEnd(const TProgramOptions& options, const std::function<bool()>& send);
void SetProgramTitle(const std::string& title);

// The base of a program's start-up object; TOptions derives from
// TProgramOptions.
template <class TOptions> class TProgramApp {
protected:
  explicit TProgramApp(TOptions options) : FOptions(std::move(options)) {}

  void Trace(const std::string& line) const { ProgramTrace(FOptions, line); }
  // Traces and reports the message (the options' report, else an error
  // box); the start's exit code 1.
  int Fail(const std::string& message) const { return ProgramFail(FOptions, message); }
  // The application's name and the title of the program's message boxes.
  static void SetTitle(const std::string& title) { SetProgramTitle(title); }
  // A later start of a single-instance program: send hands the command
  // line to the running one (true: taken); the start ends with 0 either
  // way, and a hand-over that fails is traced, not shown.
  int HandOverAndEnd(const std::function<bool()>& send) const { return ProgramHandOverAndEnd(FOptions, send); }

  TOptions FOptions;
};

// The application object of a program's run: the one that exists already
// (a test's), else one of its own with the suite's Qt forms registered (and
// the user's folders found through Qt where the program asks for it).
// prepare runs before an own application object is made (the settings Qt
// reads only then); registerForms false leaves the forms to the program's
// own start-up steps.
class TProgramQtApp {
public:
  TProgramQtApp(int& argc, char** argv, bool specialFolders = true, const std::function<void()>& prepare = {},
                bool registerForms = true);
  ~TProgramQtApp();

private:
  std::unique_ptr<QApplication> FOwn;
};

// The command line from its first parameter on.
std::vector<std::string> ProgramParams(int argc, char** argv);

} // namespace orv
