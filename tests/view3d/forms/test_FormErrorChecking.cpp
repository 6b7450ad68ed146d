// Window tests: they run with the offscreen platform of Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QListWidget>
#include <QToolButton>

#include "../../support/WidgetTestApp.h"
#include "view3d/forms/FormErrorChecking.h"

namespace orv {
namespace {

// Tests the floating list of found errors from both sides: notices go in through TOvErrorChecking,
// and the window that shows them is read and clicked directly. The fixture sets the work area and
// registers the window before it creates the list, then takes the form from the list's view.
QApplication& App() {
  return test::WidgetApp();
}

// The list takes ownership of each notice, so the count is kept outside it, in the fixture.
class TCountingNotice : public TActionNotify {
public:
  TCountingNotice(const std::string& descr, int* selects) : TActionNotify(descr), FSelects(selects) {}
  void Select() override { ++*FSelects; }

private:
  int* FSelects;
};

class FormErrorCheckingTest : public ::testing::Test {
protected:
  void SetUp() override {
    App();
    SetErrorCheckingWorkArea([] { return QRect(100, 50, 900, 600); });
    RegisterErrorCheckingWindow();
    List = std::make_unique<TOvErrorChecking>();
    Form = static_cast<TFormErrorChecking*>(List->View());
  }
  // The list goes first, while the factory and the work area are still set; clearing both keeps
  // them from later tests.
  void TearDown() override {
    List.reset();
    SetErrorCheckingViewFactory(nullptr);
    SetErrorCheckingWorkArea(nullptr);
  }
  std::unique_ptr<TOvErrorChecking> List;
  TFormErrorChecking* Form = nullptr;
  int Selects = 0;
};

TEST_F(FormErrorCheckingTest, FloatsAtTheBottomLeftOfTheWorkArea) {
  ASSERT_NE(Form, nullptr);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_FALSE(Form->parentWidget());
  EXPECT_EQ(Form->x(), 100);
  // The work area starts at y 50 and is 600 high, so its bottom is at 650.
  EXPECT_EQ(Form->y() + Form->height(), 650);
  EXPECT_EQ(Form->BtnUpdate->text(), "Проверить");
}

TEST_F(FormErrorCheckingTest, ShowsTheNoticesAndSelectsAClickedOne) {
  List->Open("Ошибки контура");
  for (const char* d : {"Разрыв контура", "Пересечение", "Ошибок не найдено"})
    List->Add(std::make_unique<TCountingNotice>(d, &Selects));
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Form->windowTitle(), "Ошибки контура");
  ASSERT_EQ(Form->ListViewErrors->count(), 3);
  EXPECT_EQ(Form->ListViewErrors->item(1)->text(), "  Пересечение");
  EXPECT_EQ(Form->ListViewErrors->currentRow(), 0);
  Form->ListViewErrors->setCurrentRow(1);
  Form->ListViewErrorsClick();
  EXPECT_EQ(Selects, 1);
  Form->ListViewErrors->setCurrentRow(2);
  Form->ListViewErrorsClick();
  // The third notice is of the same counting class, yet clicking it leaves the count at 1: its
  // Select is not called.
  EXPECT_EQ(Selects, 1);
}

TEST_F(FormErrorCheckingTest, CloseButtonOnlyHidesAndUpdateNeedsAHandler) {
  List->Add(std::make_unique<TCountingNotice>("Разрыв контура", &Selects));
  ASSERT_TRUE(Form->isVisible());
  EXPECT_FALSE(Form->close()); // refused: only hidden
  EXPECT_FALSE(Form->isVisible());
  EXPECT_FALSE(List->GetVisible());
  // Closing keeps the notices; the next Add shows the window again and appends to them.
  EXPECT_EQ(Form->ListViewErrors->count(), 1);
  List->Add(std::make_unique<TCountingNotice>("Пересечение", &Selects));
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Form->ListViewErrors->count(), 2);

  Form->BtnUpdate->click(); // no handler: nothing
  int updates = 0;
  List->SetOnUpdate([&](IActionNotificationWindow*) { ++updates; });
  Form->BtnUpdate->click();
  EXPECT_EQ(updates, 1);
}

} // namespace
} // namespace orv
