/*
 * Turns stage percentages into bar positions and hands a cancel request back to the working code.
 * A drawer calls OnProgress, which leads to Report; between stages NextProgress raises the stage
 * number that Report needs for the overall share. Cancel is read after the window hooks, so a
 * press handled there still reaches the same report.
 */
#include "drawgen/OrvProgress.h"

#include <cmath>

#include "base/Localization.h"

namespace orv {

namespace {

// trunc(x) as a bar position; what is not a number gives 0.
int32_t TruncPosition(double x) {
  if (!std::isfinite(x)) return 0;
  // Limited before the cast, because converting an out-of-range double to an integer is undefined.
  if (x > 2147483647.0) return 2147483647;
  if (x < -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(std::trunc(x));
}

} // namespace

TProgressState::TProgressState(int32_t progressCount) {
  OnProgress = [this](double progress, bool& cancel, const std::string& info) { Report(progress, cancel, info); };
  OnNextProgress = [this] { ++FCurrentProgress; };
  SetProgressCount(progressCount);
}

void TProgressState::SetProgressCount(int32_t value) {
  FProgressCount = value < 1 ? 1 : value;
  Changed();
}

void TProgressState::NextProgress() {
  if (OnNextProgress) OnNextProgress();
}

void TProgressState::InfinityProgress() {
  FInfinity = true;
  Changed();
  if (OnProcessMessages) OnProcessMessages();
}

void TProgressState::Report(double progress, bool& cancel, const std::string& info) {
  FStagePosition = TruncPosition(progress);
  if (!info.empty()) FStageText = info;
  if (OverallVisible()) {
    const double share = 100.0 / FProgressCount;
    // With 4 stages a share is 25; at 50 per cent of the second stage this gives 12.5 + 25 = 37.5,
    // shown as 37.
    FOverallPosition = TruncPosition(FStagePosition / 100.0 * share + share * FCurrentProgress);
  }
  Changed();
  if (OnProcessMessages) OnProcessMessages();
  if (FCancel) cancel = true;
}

void TProgressState::Changed() {
  if (OnChanged) OnChanged();
}

std::string LibraryNoticeText() {
  return TranslateStr("При выборе существующей библиотеки, она НЕ будет перезаписана.") + "\n\r" +
         TranslateStr("Новые документы будут добавлены в библиотеку.") + "\n\r" +
         TranslateStr("При совпадении имен, существующие документы будут перезаписаны!");
}

} // namespace orv
