/*
 * Opens the table-saving window with a choice already stored in the settings, changes that choice,
 * and cancels the file dialog. The stored choice, the window's own choice and the folder's
 * contents must all be as they were.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTreeWidget>
#include <filesystem>

#include "../../support/FileTestSupport.h"
#include "../../support/WidgetTestApp.h"
#include "../support/EstimateLookupsDouble.h"
#include "base/FileDialogTable.h"
#include "estimate/forms/FrmSaveTableOut.h"

namespace estimate {
namespace {

TEST(FrmSaveTableOut, ACancelledFileDialogWritesNothingAndKeepsTheEarlierChoice) {
  orv::test::WidgetApp();
  const std::string dir = orv::test::FreshTestDir("estimate/forms/tablesave");
  const std::string settings = dir + "/EstimateSettings.xml";
  // The stored choice names table 3 alone, so that is the one box expected to be ticked when the
  // window opens.
  orv::test::WriteText(settings, "<Settings><TablesOutForm><SaveAllDifferentFile>Y</SaveAllDifferentFile>"
                                 "<ListTable><Table><ID_Table>3</ID_Table></Table></ListTable></TablesOutForm>"
                                 "</Settings>");
  test::TLookupsDouble d;
  TListEstimate list(&d);
  TOptionEstimate options;
  const std::vector<TTableOutForm> tables = {{1, 1, "Общая", "Общая", "M0 "}, {3, 3, "Общая", "Общая", "S0 "}};
  int asked = 0;
  orv::TFileDialogRunner r;
  r.Save = [&](const std::string&, const std::string&, const std::string&, std::string&, int32_t) {
    ++asked;
    return false;
  };
  // The runner is shared by the whole program and this one captures a local counter by reference,
  // so the earlier runner is kept and put back before the function ends.
  const orv::TFileDialogRunner old = orv::TFileDialogTable::SetRunner(r);
  {
    TFrmSaveTableOut form(*list.EstimateCurrent(), tables, TTypeSaveFile::sfXLS, settings, options);
    EXPECT_TRUE(form.EachOnItsSheet()->isHidden()) << "no sheets in a workbook";
    ASSERT_EQ(form.Tree()->topLevelItemCount(), 2);
    QTreeWidgetItem* materials = form.Tree()->topLevelItem(0);
    EXPECT_EQ(materials->text(0).toStdString(), "Таблицы материалов");
    EXPECT_EQ(materials->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(form.Tree()->topLevelItem(1)->child(0)->checkState(0), Qt::Checked) << "read from the settings";
    // Two tables are now ticked, so a choice saved in spite of the cancel would read {1, 3}
    // instead of {3}.
    materials->child(0)->setCheckState(0, Qt::Checked);
    form.show();
    form.accept();
    EXPECT_FALSE(form.isVisible());
    // Accepting closes the window even though the file dialog was cancelled, yet the newly ticked
    // table is not taken into the choice.
    EXPECT_EQ(form.Choice().ListSelect, std::vector<int32_t>{3});
  }
  orv::TFileDialogTable::SetRunner(old);
  EXPECT_EQ(asked, 1);
  TTableSaveChoice back;
  back.LoadFromFile(settings);
  EXPECT_EQ(back.ListSelect, std::vector<int32_t>{3});
  EXPECT_TRUE(back.SaveAllDifferentFile);
  // The single entry is the settings file itself; a second one would mean that a workbook was
  // written.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1)
      << "no workbook written";
}

} // namespace
} // namespace estimate
