// The progress window of long drawing work: it shows a TProgressState (the
// stage text and bar, the overall text and bar, the Cancel button) above
// the host's main window. The non-modal form is shown at creation and the
// caller reports through Handler(); the modal form runs its procedure once
// after it appears and then closes with Accepted.
#pragma once

#include <QDialog>
#include <exception>
#include <functional>
#include <string>

#include "drawgen/OrvProgress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace orv {

class TFormProgress;
// The work of a modal progress window, called with the window.
using TFormProgressExecuteEvent = std::function<void(TFormProgress& form)>;

class TFormProgress : public QDialog {
public:
  // Shown at once, without blocking. Without a parent the host's main
  // window (the first top-level main window) is taken.
  TFormProgress(const std::string& formCaption, int32_t progressCount, QWidget* parent = nullptr);
  // Kept for exec(): the procedure runs once after the window is shown,
  // then the window is accepted.
  TFormProgress(const std::string& formCaption, TFormProgressExecuteEvent executeProc, int32_t progressCount,
                QWidget* parent = nullptr);

  // The modal run; an error of the procedure is raised again here.
  int exec() override;

  TProgressState& State() { return FState; }
  const TFormProgressEvent& OnProgress() const { return FState.OnProgress; }
  // The handler to pass to a drawer (reports go through OnProgress).
  TFormProgressEvent Handler();
  void NextProgress() { FState.NextProgress(); }
  void InfinityProgress() { FState.InfinityProgress(); }
  bool Cancel() const { return FState.Cancel(); }
  int32_t ProgressCount() const { return FState.ProgressCount(); }
  void SetProgressCount(int32_t value) { FState.SetProgressCount(value); }

  QLabel* LabelProc = nullptr;
  QLabel* LabelAll = nullptr;
  QLabel* LabelPercent = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QProgressBar* ProgressBarAll = nullptr;
  QPushButton* ButtonCancel = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void Build(const std::string& formCaption, QWidget* parent);
  void ShowState();
  void FormActivate();

  TProgressState FState;
  TFormProgressExecuteEvent FExecuteProc;
  bool FRunning = false;
  bool FInProc = false;
  std::exception_ptr FError;
};

} // namespace orv
