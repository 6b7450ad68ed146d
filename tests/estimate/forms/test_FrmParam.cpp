/*
 * Tests the options window on its own and through ShowEstimateParams, which runs it modally. OK
 * carries the widgets' values into the options and the tool list and writes the settings file.
 * Cancel and the close box leave both as they were and write nothing, even when a column was
 * already changed in place.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>

#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "../support/EstimateTestSupport.h"
#include "estimate/forms/FrmParam.h"

namespace estimate {
namespace {

// Runs `step` on the options window once it is shown.
void OnWindow(std::function<void(TFrmParam&)> step) {
  // The timer fires once the modal window runs its event loop. The step is copied into the lambda
  // because this function has returned by then. The visibility test passes over a window that was
  // built but not shown, such as the one still alive in the first case.
  QTimer::singleShot(0, [step] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<TFrmParam*>(w); f && f->isVisible()) step(*f);
  });
}

class FrmParam : public ::testing::Test {
protected:
  void SetUp() override {
    orv::test::WidgetApp();
    File = orv::test::FreshTestDir("estimate/forms/params") + "/EstimateSettings.xml";
  }
  std::string File;
  TOptionEstimate Options;
};

TEST_F(FrmParam, ShowsTheSettingsAndTakesThemOnOk) {
  Options.SetCompareByName(false);
  TEstimateTaskList tasks{{"/usr/bin/tar", "-x", "Распаковать"}};
  TFrmParam form(Options, &tasks);
  // The two radio buttons show one flag: false selects article and name, true selects the name
  // alone.
  EXPECT_TRUE(form.ByArticleAndName()->isChecked());
  EXPECT_EQ(form.ByArticleAndName()->text().toStdString(), "Артикулу и наименованию");
  EXPECT_EQ(form.Tools()->rowCount(), 1);
  EXPECT_TRUE(form.ColumnsButton()->isEnabled());

  OnWindow([](TFrmParam& f) {
    f.ByName()->setChecked(true);
    f.TableBlock()->setChecked(true);
    f.AddTool();
    const int row = f.Tools()->rowCount() - 1;
    // Only the name is filled in, without a program. Such a row is not taken over, so one task
    // remains below.
    f.Tools()->setItem(row, 0, new QTableWidgetItem("Архив"));
    f.OkButton()->click();
  });
  EXPECT_TRUE(ShowEstimateParams(Options, File, &tasks));
  EXPECT_TRUE(Options.CompareByName());
  EXPECT_TRUE(Options.IsTableBlock());
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].TaskName, "Распаковать");
  EXPECT_EQ(test::PyXml(File, "print(root.find('Options').find('Compare_name').text)"), "Y\n");
}

TEST_F(FrmParam, CancelRestoresColumnsAndTools) {
  TListColumnsOutMat& set = Options.ColumnsOutMat();
  const TColumnType last = set.Items(set.Count() - 1).TypeColumn();
  const bool wasVisible = set.ItemVisible(last);
  TEstimateTaskList tasks{{"/bin/a", "", "A"}};
  // Both ways out have to undo the same changes: first the button, then the close box.
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox);
    OnWindow([&, closeBox](TFrmParam& f) {
      // Changes the set inside the options directly, as the column window does, so leaving has to
      // restore it.
      set.SetVisible(last, !wasVisible); // a column edit in place
      ASSERT_NE(set.ItemVisible(last), wasVisible);
      f.Tools()->setRowCount(0);
      f.ByName()->setChecked(!Options.CompareByName());
      if (closeBox)
        f.close();
      else
        f.CancelButton()->click();
    });
    const bool compare = Options.CompareByName();
    EXPECT_FALSE(ShowEstimateParams(Options, File, &tasks));
    EXPECT_EQ(set.ItemVisible(last), wasVisible);
    EXPECT_EQ(Options.CompareByName(), compare);
    ASSERT_EQ(tasks.size(), 1u);
    // The directory is fresh, so a file here would mean that a cancelled window had saved.
    EXPECT_FALSE(std::filesystem::exists(File));
  }
  // Without tools the tab is hidden.
  TFrmParam form(Options, nullptr);
  // Tab 1 holds the tools, and a null list means there are none to edit.
  EXPECT_FALSE(form.Tabs()->isTabVisible(1));
}

} // namespace
} // namespace estimate
