// The start-up of Tessalorn8 as named steps: each step is one module's
// initialization with its place in the program's order, and its
// finalization, which runs in the reverse order at exit. The trace lists
// what ran, so that the order can be read back.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orv {

struct TStartupStep {
  int Order = 0;      // the module's place in the program's order
  std::string Module; // the module's name
  std::function<void()> Initialize;
  std::function<void()> Finalize; // may be empty
};

class TStartupSequence {
public:
  TStartupSequence() = default;
  TStartupSequence(const TStartupSequence&) = delete;
  TStartupSequence& operator=(const TStartupSequence&) = delete;
  ~TStartupSequence();

  // Steps must be added in their order (a smaller order raises
  // std::logic_error).
  void Add(TStartupStep step);
  const std::vector<TStartupStep>& Steps() const { return FSteps; }

  // Runs the initializations in order. When one raises, the finalizations
  // of the steps before it run in reverse and the error goes on.
  void Run();
  // The finalizations of the steps that ran, in reverse; runs once.
  void Finish();

  // "init <order> <module>" and "finish <order> <module>" lines, and the
  // lines added by the steps themselves.
  const std::vector<std::string>& Trace() const { return FTrace; }
  void AddTrace(const std::string& line);
  // Called with each trace line as it is added.
  std::function<void(const std::string&)> OnTrace;

private:
  std::vector<TStartupStep> FSteps;
  size_t FDone = 0;
  std::vector<std::string> FTrace;
};

} // namespace orv
