/*
 * Shows the progress state and feeds button, key and close events back into it as a cancel
 * request. Build connects both directions: state changes call ShowState, and reports pump the Qt
 * event loop, so a click is handled while the work occupies the GUI thread. The modal run goes
 * from exec through showEvent to a zero timer, which starts FormActivate inside the dialog's loop.
 * An exception of the procedure is stored there and raised again by exec.
 */
#include "drawgen/forms/FormProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <utility>

#include "base/Localization.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}

QWidget* HostMainWindow() {
  // An active main window wins over the first one in the list; with neither, the dialog has no
  // parent.
  if (auto* main = qobject_cast<QMainWindow*>(QApplication::activeWindow())) return main;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<QMainWindow*>(w)) return main;
  return nullptr;
}

} // namespace

TFormProgress::TFormProgress(const std::string& formCaption, int32_t progressCount, QWidget* parent)
    : QDialog(parent ? parent : HostMainWindow()), FState(progressCount) {
  Build(formCaption, parent);
  show();
  // The caller may go straight into long work, so the pending show and paint events are handled
  // here.
  QCoreApplication::processEvents();
}

TFormProgress::TFormProgress(const std::string& formCaption, TFormProgressExecuteEvent executeProc,
                             int32_t progressCount, QWidget* parent)
    : QDialog(parent ? parent : HostMainWindow()), FState(progressCount), FExecuteProc(std::move(executeProc)) {
  Build(formCaption, parent);
  setModal(true);
}

void TFormProgress::Build(const std::string& formCaption, QWidget*) {
  setWindowTitle(QString::fromStdString(formCaption));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowCloseButtonHint, false);

  auto* layout = new QVBoxLayout(this);
  LabelProc = new QLabel(Tr("Загрузка..."), this);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setRange(0, 100);
  ProgressBar->setTextVisible(false);
  LabelAll = new QLabel(Tr("Общий ход выполнения"), this);
  ProgressBarAll = new QProgressBar(this);
  ProgressBarAll->setRange(0, 100);
  ProgressBarAll->setTextVisible(false);
  layout->addWidget(LabelProc);
  layout->addWidget(ProgressBar);
  layout->addWidget(LabelAll);
  layout->addWidget(ProgressBarAll);

  auto* panelCancel = new QHBoxLayout();
  LabelPercent = new QLabel(this);
  ButtonCancel = new QPushButton(Tr("Отмена"), this);
  ButtonCancel->setAutoDefault(false);
  panelCancel->addWidget(LabelPercent, 1);
  panelCancel->addWidget(ButtonCancel);
  layout->addLayout(panelCancel);
  layout->setSizeConstraint(QLayout::SetMinimumSize);
  setMinimumWidth(360);

  connect(ButtonCancel, &QPushButton::clicked, this, [this] { FState.CancelClick(); });
  FState.OnChanged = [this] { ShowState(); };
  // Other GUI handlers can run in the middle of a report through this call.
  FState.OnProcessMessages = [] { QCoreApplication::processEvents(); };
  ShowState();
}

TFormProgressEvent TFormProgress::Handler() {
  return [this](double progress, bool& cancel, const std::string& info) {
    // OnProgress is looked up at each report, so a handler replaced later takes effect. The
    // returned function holds this and must not outlive the window.
    if (FState.OnProgress) FState.OnProgress(progress, cancel, info);
  };
}

void TFormProgress::ShowState() {
  if (!ProgressBar) return;
  if (FState.Infinity()) {
    // A range of 0 to 0 is Qt's busy bar. The state has no way to clear Infinity, so the bar keeps
    // this style.
    ProgressBar->setRange(0, 0);
  } else {
    ProgressBar->setValue(std::clamp(FState.StagePosition(), 0, 100));
  }
  if (!FState.StageText().empty()) LabelProc->setText(QString::fromStdString(FState.StageText()));
  const bool all = FState.OverallVisible();
  LabelAll->setVisible(all);
  ProgressBarAll->setVisible(all);
  if (all) ProgressBarAll->setValue(std::clamp(FState.OverallPosition(), 0, 100));
}

void TFormProgress::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window hidden and shown again gets another show event; FRunning keeps the procedure from
  // starting twice.
  if (FExecuteProc && !FRunning) {
    FRunning = true;
    QTimer::singleShot(0, this, [this] { FormActivate(); });
  }
}

int TFormProgress::exec() {
  const int result = QDialog::exec();
  // The exchange empties FError before the throw, so a later exec cannot raise the same error
  // again.
  if (FError) std::rethrow_exception(std::exchange(FError, nullptr));
  return result;
}

void TFormProgress::FormActivate() {
  // The local copy releases what the procedure captured when this method ends. The member is set
  // to nullptr because a moved-from std::function has unspecified content.
  TFormProgressExecuteEvent proc = std::move(FExecuteProc);
  FExecuteProc = nullptr;
  FInProc = true;
  try {
    if (proc) proc(*this);
  } catch (...) {
    // Nothing may leave through the event loop: exec() raises it again.
    FInProc = false;
    FError = std::current_exception();
    reject();
    return;
  }
  FInProc = false;
  // A cancelled run that returns normally also ends here, so the caller must ask Cancel() to tell
  // it from a finished one.
  accept();
}

// Escape and Enter stand for the Cancel button: the work stops at its next
// report and the caller closes the window.
void TFormProgress::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
  case Qt::Key_Escape:
  case Qt::Key_Return:
  case Qt::Key_Enter:
    FState.CancelClick();
    event->accept();
    return;
  default: QDialog::keyPressEvent(event);
  }
}

// Closing from the title bar is a Cancel; while the modal work runs the
// window stays until the work has seen it.
void TFormProgress::closeEvent(QCloseEvent* event) {
  FState.CancelClick();
  if (FInProc) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

} // namespace orv
