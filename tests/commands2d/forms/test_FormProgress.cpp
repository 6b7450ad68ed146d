// The progress window of a long paste as the user sees it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

#include "../../support/WidgetTestApp.h"
#include "commands2d/KomClipboard.h"
#include "commands2d/forms/FormProgress.h"

namespace orv::test {
namespace {

class FormProgressTest : public ::testing::Test {
protected:
  void SetUp() override { WidgetApp(); }
};

TEST_F(FormProgressTest, StagesMoveTheBarAndCancelStaysSet) {
  TFormProgress form;
  form.Start("Вставка из буфера обмена", 2);
  EXPECT_TRUE(form.isVisible());
  // Start shows the window by itself and without making it modal.
  EXPECT_FALSE(form.isModal());
  EXPECT_EQ(form.windowTitle().toStdString(), "Вставка из буфера обмена");
  EXPECT_EQ(form.Bar()->maximum(), 2);
  EXPECT_EQ(form.Bar()->value(), 0);
  form.StageText("Загрузка...");
  EXPECT_EQ(form.Text()->text().toStdString(), "Загрузка...");
  form.NextStage();
  EXPECT_EQ(form.Bar()->value(), 1);
  form.NextStage();
  form.NextStage();
  // Three steps were made on a bar of two stages, and the value stays at the maximum.
  EXPECT_EQ(form.Bar()->value(), 2);
  EXPECT_FALSE(form.Cancelled());
  form.CancelButton()->click();
  EXPECT_TRUE(form.Cancelled());
  // Going on to the next stage must not clear the cancellation; a new Start does.
  form.NextStage();
  EXPECT_TRUE(form.Cancelled());
  // A new start begins uncancelled; one stage fills the bar at once.
  form.Start("t", 1);
  EXPECT_FALSE(form.Cancelled());
  form.NextStage();
  // Compared with maximum() and not with a number, so the check holds whatever scale is used for a
  // single stage.
  EXPECT_EQ(form.Bar()->value(), form.Bar()->maximum());
}

TEST_F(FormProgressTest, EscapeAndClosingCancel) {
  {
    TFormProgress form;
    form.Start("t", 2);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &esc);
    EXPECT_TRUE(form.Cancelled());
    // Escape only sets the flag. The window stays on the screen, so the paste can still report to
    // it.
    EXPECT_TRUE(form.isVisible());
  }
  {
    TFormProgress form;
    form.Start("t", 2);
    form.close();
    EXPECT_TRUE(form.Cancelled());
  }
}

TEST_F(FormProgressTest, TheFactoryMakesTheWindow) {
  // auto makes a copy of the current factory, which is global. It is put back at the end so that
  // other tests find what they had.
  auto old = PasteProgressFactory();
  RegisterFormProgress();
  ASSERT_TRUE(PasteProgressFactory());
  // The first pair of brackets fetches the factory, the second calls it. The unique_ptr then owns
  // the window.
  std::unique_ptr<IPasteProgress2D> p = PasteProgressFactory()();
  EXPECT_NE(dynamic_cast<TFormProgress*>(p.get()), nullptr);
  PasteProgressFactory() = old;
}

} // namespace
} // namespace orv::test
