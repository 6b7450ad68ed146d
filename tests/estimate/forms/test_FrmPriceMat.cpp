/*
 * Checks the material price window against an estimate built on in-memory price rows. The fixture
 * puts one priced material into the current estimate; a TPriceMatWork then filters and sums it by
 * output table, and TFrmPriceMat shows that work in tabs, a tree and an editable grid. Edits made
 * through the grid model travel back to the work object and the estimate, and the sums are read
 * from the window afterwards. The last test goes through ShowPriceMaterial instead, to see what
 * accepting and cancelling leave behind in the estimate and in the settings file.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "../../support/FileTestSupport.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "../support/EstimateLookupsDouble.h"
#include "estimate/forms/FrmPriceMat.h"

namespace estimate {
namespace {

// Members are built in declaration order and destroyed in reverse, so D must stay above L: the
// estimate list holds a pointer to the look-ups. Presenter answers Yes to questions for as long as
// a test runs.
class FrmPriceMat : public ::testing::Test {
protected:
  void SetUp() override {
    orv::test::WidgetApp();
    Dir = orv::test::FreshTestDir("estimate/forms/pricemat");
    // Price 100 with coefficient 1 and a calculated count of 2 gives the sum of 200 that the tests
    // start from.
    D.AddMaterial(10, 3, "Фасад", "Ф-1", 100).SetCoef(1);
    D.Materials.back()->SetClasses("M2 ");
    auto m = L.GetEstimateMaterial("Фасад", "", 0);
    m->SetCountByCalcul(2);
    // The list takes ownership here, so the count has to be set before the move; the recalculation
    // comes last because it needs the item in the list.
    L.EstimateCurrent()->ListObjectMat().Add(std::move(m));
    L.EstimateCurrent()->CalculateEstimate();
  }
  // Two material tables: the class filter "M0 " lets the fixture's "M2 " material through, while
  // "M9 " matches nothing and gives an empty tab.
  std::vector<TTableOutForm> Tables() const { return {{1, 1, "Общая", "Общая", "M0 "}, {2, 1, "Пусто", "П", "M9 "}}; }
  std::string Dir;
  orv::test::TNotingPresenter Presenter{orv::mrYes};
  test::TLookupsDouble D;
  TListEstimate L{&D};
  TOptionEstimate Options;
};

TEST_F(FrmPriceMat, ShowsTheTableAndItsSumsAndEditsInTheGrid) {
  TPriceMatWork work(L, Options, Tables(), Dir + "/EstimateSettings.xml");
  TFrmPriceMat form(work, nullptr, L);
  EXPECT_EQ(form.size(), QSize(874, 548));
  EXPECT_EQ(form.Tabs()->count(), 2);
  EXPECT_EQ(form.Grid()->model()->rowCount(), 1);
  EXPECT_TRUE(form.Grid()->isColumnHidden(0));
  EXPECT_EQ(form.SumEdit(0)->text().toStdString(), "200");
  EXPECT_FALSE(form.Command("Print")->isEnabled()) << "no sheet maker";
  EXPECT_TRUE(form.Command("ExpDBF")->isEnabled());
  const QModelIndex hand = form.Model()->index(0, TPriceMatModel::HandColumn);
  EXPECT_TRUE(form.Model()->flags(hand) & Qt::ItemIsEditable);
  // Text that is no number leaves the hand count at 0 and must not mark the work as edited,
  // otherwise a mistyped cell would count as a change.
  form.Model()->setData(hand, "abc", Qt::EditRole);
  EXPECT_EQ(form.Model()->data(hand, Qt::DisplayRole).toString().toStdString(), "0");
  EXPECT_FALSE(work.ModeEdit());
  form.Model()->setData(hand, "1", Qt::EditRole);
  EXPECT_TRUE(work.ModeEdit());
  // The hand count is added to the calculated one: (2 + 1) * 100 = 300.
  EXPECT_EQ(form.SumEdit(0)->text().toStdString(), "300");

  form.Tabs()->setCurrentIndex(1);
  EXPECT_EQ(form.Grid()->model()->rowCount(), 0);
  EXPECT_FALSE(form.Command("ExpDBF")->isEnabled());
  EXPECT_FALSE(form.Command("Request")->isEnabled());
  // The first sum belongs to the table on show and drops to 0 on the empty tab; the second covers
  // the whole estimate and stays at 300.
  EXPECT_EQ(form.SumEdit(0)->text().toStdString(), "0");
  EXPECT_EQ(form.SumEdit(1)->text().toStdString(), "300");

  form.Tabs()->setCurrentIndex(0);
  std::string asked;
  // Replacing this callback keeps a real file dialog from opening; the path it returns is where
  // the request is written.
  form.ChooseSaveFile = [&](const std::string& filter, const std::string& ext, const std::string&, const std::string&) {
    asked = filter + "|" + ext;
    return Dir + "/r.zkz";
  };
  form.Command("Request")->trigger();
  EXPECT_EQ(asked, "Заявки (*.zkz)|.zkz");
  EXPECT_EQ(std::filesystem::file_size(Dir + "/r.zkz"), 532u + 776u);

  // The call names no window, so the open form has to be reached through the notification itself
  // and show its warning in bold.
  EventUpdatePriceMaterial();
  EXPECT_FALSE(form.StatusText()->isHidden());
  EXPECT_TRUE(form.StatusText()->font().bold());
  EXPECT_EQ(form.StatusText()->text().toStdString(),
            "Была изменена база материалов. Вернитесь в окно Расчет стоимости");
}

TEST_F(FrmPriceMat, TheHeaderSortsTheGridAndShowsTheKeptSort) {
  D.AddMaterial(20, 4, "Клей", "", 2).SetCoef(1);
  D.Materials.back()->SetClasses("M3 ");
  auto m = L.GetEstimateMaterial("Клей", "", 0);
  m->SetCountByCalcul(5);
  L.EstimateCurrent()->ListObjectMat().Add(std::move(m));
  L.EstimateCurrent()->CalculateEstimate();
  TPriceMatWork work(L, Options, Tables(), Dir + "/EstimateSettings.xml");
  // The work object numbers the sort order 1 for ascending and 2 for descending. Both fields are
  // set before the form exists, so the header indicator has to be taken over from the work when
  // the window is built.
  work.SortColumnIndex = 4;
  work.SortOrder = 2;
  work.Refill();
  TFrmPriceMat form(work, nullptr, L);
  const auto name = [&](int row) {
    return form.Model()->data(form.Model()->index(row, 2), Qt::DisplayRole).toString();
  };
  QHeaderView* header = form.Grid()->horizontalHeader();
  EXPECT_EQ(header->sortIndicatorSection(), 4);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_EQ(name(0), "Клей");
  // Setting the indicator emits the same signal as a click on the header, so the new column and
  // order must reach the work object. "К" sorts before "Ф", which puts "Клей" first.
  header->setSortIndicator(2, Qt::AscendingOrder); // a click on "Наименование"
  EXPECT_EQ(work.SortColumnIndex, 2);
  EXPECT_EQ(work.SortOrder, 1);
  EXPECT_EQ(name(0), "Клей");
  EXPECT_EQ(name(1), "Фасад");
  header->setSortIndicator(2, Qt::DescendingOrder);
  EXPECT_EQ(name(0), "Фасад");
  // Switching tabs fills the grid anew, so a sort applied just to the rows on show would be lost
  // here.
  form.Tabs()->setCurrentIndex(1);
  form.Tabs()->setCurrentIndex(0);
  EXPECT_EQ(name(0), "Фасад") << "the sort kept over a new fill";
  EXPECT_EQ(header->sortIndicatorSection(), 2);
}

TEST_F(FrmPriceMat, TheTreeModeShowsTheOutputFormsInsteadOfTheTabs) {
  D.AddMaterial(20, 4, "Клей", "", 2).SetCoef(1);
  D.Materials.back()->SetClasses("M3 ");
  auto m = L.GetEstimateMaterial("Клей", "", 0);
  m->SetCountByCalcul(5);
  L.EstimateCurrent()->ListObjectMat().Add(std::move(m));
  L.EstimateCurrent()->CalculateEstimate();
  const std::string settings = Dir + "/EstimateSettings.xml";
  TPriceMatWork work(L, Options, Tables(), settings);
  // Each entry gives its id, its parent's id (0 for a root), a caption and the classes it lets
  // through. "Фасады" is listed before "Клеи" on purpose, so that the sorted order differs from
  // the order given.
  work.SetTree({{1, 0, "Все", "M2 M3 "}, {2, 1, "Фасады", "M2 "}, {3, 1, "Клеи", "M3 "}});
  TFrmPriceMat form(work, nullptr, L);
  QTreeWidget* tree = form.OutFormTree();
  EXPECT_TRUE(tree->isHidden());
  EXPECT_FALSE(form.Tabs()->isHidden());
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* all = tree->topLevelItem(0);
  ASSERT_EQ(all->childCount(), 2);
  EXPECT_EQ(all->child(0)->text(0), "Клеи") << "sorted ascending";

  form.Command("ModeTree")->trigger();
  EXPECT_TRUE(work.ModeTree);
  EXPECT_FALSE(tree->isHidden());
  EXPECT_TRUE(form.Tabs()->isHidden());
  EXPECT_EQ(form.Model()->rowCount(), 2) << "the group holds both";
  // Selecting a leaf narrows the rows to its own class: only the "M3 " material is left, and 5 * 2
  // gives the sum of 10.
  tree->setCurrentItem(all->child(0));
  ASSERT_EQ(form.Model()->rowCount(), 1);
  EXPECT_EQ(form.Model()->data(form.Model()->index(0, 2), Qt::DisplayRole).toString(), "Клей");
  EXPECT_EQ(form.SumEdit(0)->text().toStdString(), "10");
  work.SaveSettings();

  // The mode is kept by the settings and shown by the next window.
  TPriceMatWork next(L, Options, Tables(), settings);
  // The settings hold the mode but the tree is handed over separately, so it is set before the
  // settings are loaded and the window is built.
  next.SetTree(work.Tree());
  next.LoadSettings();
  TFrmPriceMat second(next, nullptr, L);
  EXPECT_TRUE(second.Command("ModeTree")->isChecked());
  EXPECT_TRUE(second.Tabs()->isHidden());
  form.Command("ModeTree")->trigger();
  EXPECT_FALSE(work.ModeTree);
  EXPECT_TRUE(tree->isHidden());
  EXPECT_EQ(form.Model()->rowCount(), 2) << "the tab \"Общая\" again";
}

TEST_F(FrmPriceMat, CancelGivesTheEstimateBackAndOkKeepsTheChange) {
  // ShowPriceMaterial blocks in a modal loop, so the edit is queued beforehand and runs once that
  // loop handles events. The inner lambda takes ok by value because the outer call has returned by
  // then.
  const auto edit = [](bool ok) {
    QTimer::singleShot(0, [ok] {
      auto* w = dynamic_cast<TFrmPriceMat*>(QApplication::activeModalWidget());
      if (!w) {
        ADD_FAILURE() << "no window";
        return;
      }
      EXPECT_EQ(w->Model()->rowCount(), 1);
      w->Model()->setData(w->Model()->index(0, TPriceMatModel::HandColumn), "3", Qt::EditRole);
      ok ? w->accept() : w->reject();
    });
  };
  const std::string settings = Dir + "/EstimateSettings.xml";
  edit(false);
  EXPECT_FALSE(ShowPriceMaterial(L, settings, Options, nullptr, Tables()));
  // The grid edit had set 3; rejecting the window must bring the estimate back to 0.
  EXPECT_DOUBLE_EQ(L.EstimateCurrent()->GetMaterialByName("Фасад", "")->CountHand(), 0);
  EXPECT_TRUE(std::filesystem::exists(settings)) << "the window's settings are kept";
  EXPECT_EQ(orv::test::PyXml(settings, "t = root.find('Table_PriceMaterial')\n"
                                       "print(t.find('WindowState').text, t.find('FormWidth').text, "
                                       "t.find('ColumnNote') is not None, t.find('ModeAttNull').text)"),
            "0 874 True N\n");
  edit(true);
  EXPECT_TRUE(ShowPriceMaterial(L, settings, Options, nullptr, Tables()));
  EXPECT_DOUBLE_EQ(L.EstimateCurrent()->GetMaterialByName("Фасад", "")->CountHand(), 3);
}

} // namespace
} // namespace estimate
