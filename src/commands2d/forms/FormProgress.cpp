/*
 * Shows progress while the caller keeps the thread busy, so the window paints and sees clicks
 * through the events its own methods pump. The button, Esc and closing only raise FCancel; the
 * running work has to ask Cancelled and stop by itself.
 */
#include "commands2d/forms/FormProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "base/Localization.h"

namespace orv {

TFormProgress::TFormProgress(QWidget* parent) : QDialog(parent) {
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  FText = new QLabel(this);
  FBar = new QProgressBar(this);
  FBar->setRange(0, 1);
  FBar->setValue(0);
  FCancelButton = new QPushButton(QString::fromStdString(TranslateStr("Отмена")), this);
  layout->addWidget(FText);
  layout->addWidget(FBar);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FCancelButton);
  layout->addLayout(buttons);
  connect(FCancelButton, &QPushButton::clicked, this, [this] { FCancel = true; });
  resize(360, 110);
}

// Handles waiting events for about 50 ms at most. Slots of other windows can run here too, so
// callers must expect re-entry.
void TFormProgress::LetItPaint() {
  QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void TFormProgress::Start(const std::string& title, int32_t stages) {
  FCancel = false;
  setWindowTitle(QString::fromStdString(title));
  FText->clear();
  // With 0 stages the range becomes 0 to 1, because Qt shows 0 to 0 as an endless busy bar.
  FBar->setRange(0, std::max(stages, 1));
  FBar->setValue(0);
  show();
  raise();
  LetItPaint();
}

void TFormProgress::StageText(const std::string& text) {
  FText->setText(QString::fromStdString(text));
  LetItPaint();
}

void TFormProgress::NextStage() {
  // Extra calls stay at the end: with 3 stages a fourth call leaves the bar at 3.
  FBar->setValue(std::min(FBar->value() + 1, FBar->maximum()));
  LetItPaint();
}

bool TFormProgress::Cancelled() {
  // Events go first, so a click still waiting counts in this answer.
  LetItPaint();
  return FCancel;
}

void TFormProgress::closeEvent(QCloseEvent* e) {
  FCancel = true;
  e->accept();
}

void TFormProgress::reject() {
  // Escape cancels the paste; the window goes with the paste.
  FCancel = true;
}

void RegisterFormProgress() {
  PasteProgressFactory() = []() -> std::unique_ptr<IPasteProgress2D> {
    return std::make_unique<TFormProgress>(QApplication::activeWindow());
  };
}

} // namespace orv
