// TFormProgress: the progress window of a long paste, behind
// IPasteProgress2D. Start shows it at once (not modal) with the title and
// a bar of as many steps as stages; StageText shows the text of the stage
// running and NextStage moves the bar on. "Отмена", like closing the
// window, sets the cancel flag, which stays set; each call lets the window
// paint and see the user's clicks.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "commands2d/KomClipboard.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace orv {

class TFormProgress : public QDialog, public IPasteProgress2D {
public:
  explicit TFormProgress(QWidget* parent = nullptr);

  void Start(const std::string& title, int32_t stages) override;
  void StageText(const std::string& text) override;
  void NextStage() override;
  bool Cancelled() override;

  QLabel* Text() const { return FText; }
  QProgressBar* Bar() const { return FBar; }
  QPushButton* CancelButton() const { return FCancelButton; }

protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

private:
  static void LetItPaint();
  QLabel* FText = nullptr;
  QProgressBar* FBar = nullptr;
  QPushButton* FCancelButton = nullptr;
  bool FCancel = false;
};

// The factory of PasteProgressFactory: a window over the active one.
void RegisterFormProgress();

} // namespace orv
