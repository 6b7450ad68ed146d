/*
 * Checks the window that orders and hides the columns of a set, and how the options window opens
 * it. Edits go into the caller's set at once: OK leaves them there, while Cancel restores the
 * state the set had when the window opened.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "../../support/WidgetTestApp.h"
#include "estimate/forms/FrmColumn.h"
#include "estimate/forms/FrmParam.h"

namespace estimate {
namespace {

std::vector<std::string> Texts(const TListColumns& set) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < set.Count(); ++i)
    out.push_back(set.Items(i).Name());
  return out;
}

TEST(FrmColumn, MovesBehindTheFixedColumnsAndGivesTheSetBackOnCancel) {
  orv::test::WidgetApp();
  TListColumnsPriceMat set;
  ASSERT_EQ(set.FixedCount(), 2);
  const std::vector<std::string> before = Texts(set);
  {
    TFrmColumn form(set, true);
    EXPECT_EQ(form.size(), QSize(344, 475));
    EXPECT_FALSE(form.UpButton()->isEnabled());
    EXPECT_FALSE(form.DownButton()->isEnabled());
    EXPECT_EQ(form.List()->item(0)->checkState(), Qt::PartiallyChecked) << "a fixed column is greyed";
    form.List()->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(form.List()->item(0)->checkState(), Qt::PartiallyChecked) << "and stays so";
    // Rows 0 and 1 are fixed, so row 2 is the first that can move. Up stays disabled, as it would
    // push the row among the fixed ones.
    form.List()->setCurrentRow(2);
    EXPECT_FALSE(form.UpButton()->isEnabled());
    EXPECT_TRUE(form.DownButton()->isEnabled());
    const std::string third = before[2], fourth = before[3];
    form.DownButton()->click();
    EXPECT_EQ(set.Items(2).Name(), fourth);
    EXPECT_EQ(set.Items(3).Name(), third);
    // The selection went down to row 3 with the moved column, so there is now a movable row above
    // it.
    EXPECT_TRUE(form.UpButton()->isEnabled());
    form.List()->item(4)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(set.ItemVisible(4));
    form.OkButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  EXPECT_EQ(set.Items(2).Name(), before[3]) << "kept on OK";

  // Taken after the first window's changes, so it differs from the defaults. Cancel has to return
  // to this state although Reset has just put the defaults into the set.
  const std::vector<std::string> moved = Texts(set);
  {
    TFrmColumn form(set, true);
    form.ResetButton()->click();
    EXPECT_EQ(Texts(set), before);
    form.reject();
  }
  EXPECT_EQ(Texts(set), moved) << "Cancel gives back the set as it was";

  TFrmColumn still(set, false);
  EXPECT_TRUE(still.UpButton()->isHidden()) << "the price windows do not move columns";
}

TEST(FrmColumn, TheOptionsWindowOpensItForTheChosenSet) {
  orv::test::WidgetApp();
  TOptionEstimate options;
  TFrmParam form(options, nullptr);
  form.ColumnSets()->setCurrentRow(1);
  // Shows that the timer step really met the window; without it a window that failed to open would
  // pass unnoticed.
  bool shown = false;
  // Set before the click, because the click does not return until the modal window is closed.
  QTimer::singleShot(0, [&] {
    auto* w = dynamic_cast<TFrmColumn*>(QApplication::activeModalWidget());
    if (!w) return;
    shown = true;
    EXPECT_EQ(w->Work().Title(), options.ColumnsOutOper().Name());
    w->reject();
  });
  form.ColumnsButton()->click();
  EXPECT_TRUE(shown);
}

} // namespace
} // namespace estimate
