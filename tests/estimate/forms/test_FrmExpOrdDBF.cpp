/*
 * Follows the export of an order to two DBF files, the order and its composition. The save dialog
 * is replaced by a runner that takes paths from a list, and the window closes after both files
 * have been written. A missing name or a failed write shows a message and leaves the window open
 * with its entries.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>
#include <filesystem>

#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "../support/EstimateLookupsDouble.h"
#include "../support/EstimateTestSupport.h"
#include "base/FileDialogTable.h"
#include "estimate/forms/FrmExpOrdDBF.h"

namespace estimate {
namespace {

class FrmExpOrdDBF : public ::testing::Test {
protected:
  void SetUp() override {
    orv::test::WidgetApp();
    Dir = orv::test::FreshTestDir("estimate/forms/orderdbf");
    orv::TFileDialogRunner r;
    // Notes title and filter, then hands out the next answer. An empty list returns false, as a
    // cancelled dialog does.
    r.Save = [this](const std::string& title, const std::string& filter, const std::string&, std::string& name,
                    int32_t) {
      Asked.push_back(title + "|" + filter);
      if (Answers.empty()) return false;
      name = Answers.front();
      Answers.erase(Answers.begin());
      return true;
    };
    // The runner is shared by the whole program and this one captures the fixture, so the former
    // one is kept and put back in TearDown.
    Old = orv::TFileDialogTable::SetRunner(r);
  }
  void TearDown() override { orv::TFileDialogTable::SetRunner(Old); }

  std::string Dir;
  std::vector<std::string> Answers, Asked;
  orv::TFileDialogRunner Old;
  test::TLookupsDouble D;
  // Built on the address of D, so D has to be declared before it.
  TListEstimate L{&D};
  TOptionEstimate Options;
};

TEST_F(FrmExpOrdDBF, StaysOpenUntilBothFilesAreWritten) {
  TFrmExpOrdDBF form(*L.EstimateCurrent(), Options);
  EXPECT_EQ(form.size(), QSize(564, 331));
  ASSERT_EQ(form.Structure()->rowCount(), 7);
  EXPECT_EQ(form.Structure()->item(3, 2)->text().toStdString(), "20.5");
  EXPECT_EQ(form.Structure()->item(0, 3)->text().toStdString(), "CUSTID");
  EXPECT_EQ(form.Structure()->editTriggers(), QAbstractItemView::NoEditTriggers);
  form.show();

  orv::test::TNotingPresenter noting;
  form.accept();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(noting.Shown, std::vector<std::string>{"Не введено наименование файла"});

  // The folder "none" does not exist, so the order file cannot be created. Its name also lacks the
  // extension, which ChooseFile adds.
  Answers = {Dir + "/none/order", Dir + "/comp.dbf"};
  form.ChooseFile(form.OrderFile());
  form.ChooseFile(form.CompositionFile());
  EXPECT_EQ(Asked, (std::vector<std::string>{"Экспорт|dBASE (*.dbf)|*.dbf", "Экспорт|dBASE (*.dbf)|*.dbf"}));
  EXPECT_EQ(form.OrderFile()->text().toStdString(), Dir + "/none/order.dbf");
  form.accept();
  EXPECT_TRUE(form.isVisible()) << "a file that was not written keeps the window";
  EXPECT_EQ(noting.Shown.back(), "Недопустимое имя файла");
  EXPECT_EQ(form.CompositionFile()->text().toStdString(), Dir + "/comp.dbf");

  // Only the order file is chosen anew; the composition name is still there from the first try.
  Answers = {Dir + "/order.dbf"};
  form.ChooseFile(form.OrderFile());
  form.accept();
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(std::filesystem::exists(Dir + "/order.dbf"));
  EXPECT_TRUE(std::filesystem::exists(Dir + "/comp.dbf"));
}

} // namespace
} // namespace estimate
