// The state of the progress window of long drawing work: a stage bar with a
// stage text, an overall bar over a known number of stages and a Cancel
// that, once pressed, stays set. The window (forms/FormProgress.h) only
// shows this state; the drawers report through TFormProgressEvent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orv {

// The progress callback of drawing work (the same shape as the boxes'
// callback): Progress in per cent of the current stage, Cancel handed back
// set when the user has cancelled, Info the stage text (empty: unchanged).
using TFormProgressEvent = std::function<void(double progress, bool& cancel, const std::string& info)>;

class TProgressState {
public:
  explicit TProgressState(int32_t progressCount = 1);

  // A count below 1 is taken as 1; with one stage the overall bar is hidden.
  int32_t ProgressCount() const { return FProgressCount; }
  void SetProgressCount(int32_t value);
  bool OverallVisible() const { return FProgressCount > 1; }

  int32_t CurrentProgress() const { return FCurrentProgress; }
  // Calls OnNextProgress; the state's own handler advances the stage.
  void NextProgress();
  // Switches the stage bar to the running style without an end.
  void InfinityProgress();
  bool Infinity() const { return FInfinity; }

  bool Cancel() const { return FCancel; }
  // The Cancel button: sets Cancel for good.
  void CancelClick() { FCancel = true; }

  int32_t StagePosition() const { return FStagePosition; }
  int32_t OverallPosition() const { return FOverallPosition; }
  const std::string& StageText() const { return FStageText; }

  // The handler every drawer reports through (set to Report at creation).
  TFormProgressEvent OnProgress;
  std::function<void()> OnNextProgress;
  // The window's hooks: show the state after a change, and handle pending
  // window messages (so that Cancel can be pressed between reports).
  std::function<void()> OnChanged;
  std::function<void()> OnProcessMessages;

  // The handler itself: stage bar trunc(p), the text when Info is not
  // empty, the overall bar, pending messages, then Cancel into cancel
  // (never cleared here).
  void Report(double progress, bool& cancel, const std::string& info);

private:
  void Changed();

  int32_t FProgressCount = 1;
  int32_t FCurrentProgress = 0;
  int32_t FStagePosition = 0;
  int32_t FOverallPosition = 0;
  std::string FStageText;
  bool FCancel = false;
  bool FInfinity = false;
};

// The notice shown before drawings are saved into a library: three
// translated sentences joined by LF CR.
std::string LibraryNoticeText();

} // namespace orv
