/*
 * Drives the progress window as its callers do: through the handler it gives out, which reports
 * percent and stage text and returns the cancel state. The first tests use it as an open window
 * beside running work, the last two as a modal dialog that runs the work inside exec(). Key
 * presses are sent straight to the widget, so no user input is needed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <stdexcept>

#include "../../support/WidgetTestApp.h"
#include "drawgen/forms/FormProgress.h"

namespace orv::test {
namespace {

// sendEvent delivers before it returns, so the event can live on the stack.
void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// Every label and button shows its whole text at the size it opens with.
void ExpectNothingClipped(QWidget* form) {
  for (QLabel* label : form->findChildren<QLabel*>()) {
    // Hidden or empty labels are skipped because their size says nothing about clipping.
    if (!label->isVisible() || label->text().isEmpty()) continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    EXPECT_GE(label->height(), label->sizeHint().height()) << label->text().toStdString();
  }
  for (QPushButton* button : form->findChildren<QPushButton*>()) {
    EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
  }
  for (QWidget* w : form->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    // Children may be nested, so each one's rectangle is mapped to the form's coordinates before
    // the test.
    const QRect r(w->mapTo(form, QPoint(0, 0)), w->size());
    EXPECT_TRUE(form->rect().contains(r)) << w->metaObject()->className();
  }
}

TEST(FormProgress, ShowsTheStageAndTheOverallBarAboveTheMainWindow) {
  WidgetApp();
  // Declared before the form, which becomes its child without being told: the form is then
  // destroyed first and main does not delete it a second time.
  QMainWindow main;
  main.show();
  TFormProgress form("Создание чертежей", 3);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.parentWidget(), &main);
  EXPECT_EQ(form.windowTitle().toStdString(), "Создание чертежей");
  EXPECT_EQ(form.LabelProc->text().toStdString(), "Загрузка...");
  EXPECT_EQ(form.LabelAll->text().toStdString(), "Общий ход выполнения");
  EXPECT_EQ(form.ButtonCancel->text().toStdString(), "Отмена");
  EXPECT_TRUE(form.LabelPercent->text().isEmpty());
  EXPECT_TRUE(form.ProgressBarAll->isVisible());
  ExpectNothingClipped(&form);

  const TFormProgressEvent report = form.Handler();
  bool cancel = false;
  report(20, cancel, "Вид сверху");
  form.NextProgress();
  // The empty text keeps the previous stage name. 75.9 is cut to 75, and with one of three stages
  // done the overall bar shows (100 + 75.9) / 3 = 58.6, cut to 58.
  report(75.9, cancel, "");
  EXPECT_EQ(form.ProgressBar->value(), 75);
  EXPECT_EQ(form.ProgressBarAll->value(), 58);
  EXPECT_EQ(form.LabelProc->text().toStdString(), "Вид сверху");
  EXPECT_FALSE(cancel);

  // A long stage text does not widen the window past its layout.
  report(80, cancel, "Очень длинное название вида, которое не помещается в окно по умолчанию");
  ExpectNothingClipped(&form);

  form.InfinityProgress();
  // A maximum of 0 puts a Qt progress bar into its busy state.
  EXPECT_EQ(form.ProgressBar->maximum(), 0);
}

TEST(FormProgress, OneStageOrNoneHidesTheOverallPair) {
  WidgetApp();
  // Zero stages must also not upset the overall percentage, so a report is sent in both cases.
  for (int32_t count : {1, 0}) {
    TFormProgress form("Сборочный чертеж", count);
    EXPECT_FALSE(form.LabelAll->isVisible()) << count;
    EXPECT_FALSE(form.ProgressBarAll->isVisible()) << count;
    bool cancel = false;
    form.Handler()(50, cancel, "");
    EXPECT_EQ(form.ProgressBar->value(), 50);
    ExpectNothingClipped(&form);
  }
}

// The button, Escape and Enter cancel the work; the window stays open for
// the caller, and every later report hands Cancel back.
TEST(FormProgress, CancelByButtonAndByKeys) {
  WidgetApp();
  {
    TFormProgress form("Печать", 2);
    form.ButtonCancel->click();
    bool cancel = false;
    form.Handler()(10, cancel, "");
    EXPECT_TRUE(cancel);
    // Reset by hand to show that the handler sets the flag on every report, not just on the first
    // after the click.
    cancel = false;
    form.Handler()(20, cancel, "");
    EXPECT_TRUE(cancel);
  }
  for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
    TFormProgress form("Печать", 2);
    Key(&form, key);
    EXPECT_TRUE(form.Cancel()) << key;
    EXPECT_TRUE(form.isVisible()) << key;
  }
  {
    TFormProgress form("Печать", 2);
    Key(&form, Qt::Key_A);
    EXPECT_FALSE(form.Cancel());
  }
}

TEST(FormProgress, TheModalFormRunsItsWorkOnceAndCloses) {
  WidgetApp();
  int runs = 0;
  bool visibleDuringWork = false;
  bool cancelled = true;
  // The work is handed to the constructor but starts only in exec(). It covers two stages, so
  // NextProgress followed by 100 brings the overall bar to (100 + 100) / 2 = 100.
  TFormProgress form(
      "Загрузка",
      [&](TFormProgress& f) {
        ++runs;
        visibleDuringWork = f.isVisible();
        bool cancel = false;
        f.Handler()(50, cancel, "Шаг");
        // Escape during the work does not end the modal loop early.
        Key(&f, Qt::Key_Escape);
        f.NextProgress();
        f.Handler()(100, cancel, "");
        cancelled = cancel;
      },
      2);
  // The result is Accepted even though Escape was pressed: cancelling is seen only through the
  // flag the work receives.
  EXPECT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(visibleDuringWork);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(form.ProgressBarAll->value(), 100);
  EXPECT_FALSE(form.isVisible());
}

TEST(FormProgress, AnErrorOfTheModalWorkReachesTheCaller) {
  WidgetApp();
  TFormProgress form(
      "Загрузка", [](TFormProgress&) { throw std::runtime_error("нет модели"); }, 1);
  // The error must leave exec() with its type kept, and the window must be closed by then.
  EXPECT_THROW(form.exec(), std::runtime_error);
  EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace orv::test
