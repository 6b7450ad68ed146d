/*
 * Keeps in FDone the boundary between the steps that ran and those that did not: Run moves it up,
 * Finish moves it back to 0.
 */
#include "boxes/StartupSequence.h"

#include <stdexcept>

namespace orv {

TStartupSequence::~TStartupSequence() {
  try {
    Finish();
  } catch (...) {
  }
}

void TStartupSequence::Add(TStartupStep step) {
  // Equal orders are refused too: after 10, another 10 throws and 11 is accepted.
  if (!FSteps.empty() && step.Order <= FSteps.back().Order)
    throw std::logic_error("start-up step " + step.Module + " out of order");
  FSteps.push_back(std::move(step));
}

void TStartupSequence::Run() {
  for (; FDone < FSteps.size(); ++FDone) {
    const TStartupStep& s = FSteps[FDone];
    AddTrace("init " + std::to_string(s.Order) + " " + s.Module);
    try {
      if (s.Initialize) s.Initialize();
    } catch (...) {
      // FDone does not count the failed step yet, so that step gets no finalization.
      Finish();
      throw;
    }
  }
}

void TStartupSequence::Finish() {
  while (FDone > 0) {
    // Counted down first, so a finalizer that throws is not run again by the destructor.
    const TStartupStep& s = FSteps[--FDone];
    AddTrace("finish " + std::to_string(s.Order) + " " + s.Module);
    if (s.Finalize) s.Finalize();
  }
}

void TStartupSequence::AddTrace(const std::string& line) {
  FTrace.push_back(line);
  if (OnTrace) OnTrace(line);
}

} // namespace orv
