// What the programs of the suite share around their window: the hooks a
// test gives a program (one that edits its options before it starts, one
// that sees it started), and the run itself: the trace file named by the
// environment, errors to the error stream and an error box, the start, the
// event loop and the end.
#pragma once

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/MessageDialogs.h"

namespace orv {

template <class TApp, class TOptions> struct TProgramHooks {
  using TOptionsHook = std::function<void(TOptions&)>;
  using TStartedHook = std::function<void(TApp&)>;
  static TOptionsHook& Options() {
    static TOptionsHook hook;
    return hook;
  }
  static TStartedHook& Started() {
    static TStartedHook hook;
    return hook;
  }
  // Each setter returns the hook it replaced.
  static TOptionsHook SetOptions(TOptionsHook hook) { return std::exchange(Options(), std::move(hook)); }
  static TStartedHook SetStarted(TStartedHook hook) { return std::exchange(Started(), std::move(hook)); }
};

// Runs the program of the options (Params and the folders already filled):
// TApp::Start() answers -1 to run the event loop, or the exit code.
template <class TApp, class TOptions>
int RunProgramLoop(const char* programName, const char* traceVariable, TOptions options) {
  using THooks = TProgramHooks<TApp, TOptions>;
  std::unique_ptr<std::ofstream> trace;
  if (const char* file = std::getenv(traceVariable); file && *file) {
    trace = std::make_unique<std::ofstream>(file, std::ios::app);
    options.Trace = [&trace](const std::string& line) { *trace << line << std::endl; };
  }
  const std::string name = programName;
  options.ShowError = [name](const std::string& msg) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), msg.c_str());
    TDialogs::ErrBox(msg);
  };
  if (THooks::Options()) THooks::Options()(options);
  TApp program(std::move(options));
  int code = program.Start();
  if (code < 0 && THooks::Started()) THooks::Started()(program);
  if (code < 0) code = QApplication::exec();
  program.Finish();
  return code;
}

} // namespace orv
