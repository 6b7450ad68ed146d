/*
 * Tests the cost item window, which shows the items of an estimate under their group, either by
 * tabs or by a tree of output forms. A tree node selects the items whose class is among its own.
 * The window works on the estimate's own list, so cancelling has to bring deleted items back.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

#include "../../support/FileTestSupport.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "../support/EstimateLookupsDouble.h"
#include "estimate/forms/FrmPriceCost.h"

namespace estimate {
namespace {

TEST(FrmPriceCost, TheTreeOfOutputFormsChoosesTheTableInTreeMode) {
  orv::test::WidgetApp();
  const std::string dir = orv::test::FreshTestDir("estimate/forms/pricecost-tree");
  orv::test::TNotingPresenter presenter{orv::mrYes};
  test::TLookupsDouble d;
  // The class ties an item to the tree: S1 belongs to Доставка and S2 to Монтаж, and the group
  // node lists both.
  d.AddCosts(1, 2, "Доставка", "").SetClasses("S1 ");
  d.AddCosts(2, 2, "Монтаж", "").SetClasses("S2 ");
  TListEstimate list(&d);
  list.LoadFromBaseCosts();
  TEstimate& e = *list.EstimateCurrent();
  e.FillDataListCost(list);
  // Gives both items the same parent group.
  for (int32_t i = 0; i < e.ListObjectCost().Count(); ++i)
    e.ListObjectCost().Items(i).SetParentGroupName("Накладные");
  TOptionEstimate options;
  TPriceCostWork work(list, options, {{3, 3, "Общая", "Общая", "S0 "}}, dir + "/EstimateSettings.xml");
  // As the server gives the tree: the members' rows before their group's.
  work.SetTree({{2, 4, "Монтажные", "S2 "}, {3, 4, "Доставка", "S1 "}, {4, 0, "Все статьи", "S1 S2 "}});
  TFrmPriceCost form(work, nullptr, list);
  QTreeWidget* tree = form.OutFormTree();
  EXPECT_TRUE(tree->isHidden());
  // Rows 2 and 3 name row 4 as their parent although it comes after them, and row 4 has parent 0.
  // That makes one top node with two children.
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* all = tree->topLevelItem(0);
  EXPECT_EQ(all->text(0).toStdString(), "Все статьи");
  ASSERT_EQ(all->childCount(), 2);
  EXPECT_TRUE(all->isExpanded());

  // The command is a switch: the tree replaces the tabs here, and the same command brings the tabs
  // back at the end.
  form.Command("ModeTree")->trigger();
  EXPECT_FALSE(tree->isHidden());
  EXPECT_TRUE(form.Tabs()->isHidden());
  // The first row given to SetTree is Монтажные with class S2, so one of the two items is listed.
  ASSERT_EQ(work.Rows().size(), 1u) << "the first row's node";
  EXPECT_EQ(work.Rows()[0].Name, "Монтаж");
  // Looks the node up by its text, so the case does not depend on the order of the children.
  for (int i = 0; i < all->childCount(); ++i)
    if (all->child(i)->text(0) == "Доставка") tree->setCurrentItem(all->child(i));
  ASSERT_EQ(work.Rows().size(), 1u);
  EXPECT_EQ(work.Rows()[0].Name, "Доставка");
  tree->setCurrentItem(all);
  // The group node carries S1 and S2, so both items match.
  EXPECT_EQ(work.Rows().size(), 2u);
  form.Command("ModeTree")->trigger();
  EXPECT_TRUE(tree->isHidden());
  EXPECT_FALSE(form.Tabs()->isHidden());
}

TEST(FrmPriceCost, GroupsTheCostItemsAndCancelGivesTheCostListBack) {
  orv::test::WidgetApp();
  const std::string dir = orv::test::FreshTestDir("estimate/forms/pricecost");
  orv::test::TNotingPresenter presenter{orv::mrYes};
  test::TLookupsDouble d;
  d.AddCosts(1, 2, "Доставка", "M0").SetClasses("S1 ");
  d.AddCosts(2, 2, "Монтаж", "").SetClasses("S1 ");
  TListEstimate list(&d);
  list.LoadFromBaseCosts();
  TEstimate& e = *list.EstimateCurrent();
  e.FillDataListCost(list);
  for (int32_t i = 0; i < e.ListObjectCost().Count(); ++i)
    e.ListObjectCost().Items(i).SetParentGroupName("Накладные");
  TOptionEstimate options;
  const std::vector<TTableOutForm> tables = {{3, 3, "Общая", "Общая", "S0 "}};
  {
    // The block ends this window and its work before ShowPriceCosts opens its own on the same
    // list.
    TPriceCostWork work(list, options, tables, dir + "/EstimateSettings.xml");
    TFrmPriceCost form(work, nullptr, list);
    EXPECT_EQ(form.size(), QSize(592, 515));
    ASSERT_EQ(form.Grid()->topLevelItemCount(), 1);
    EXPECT_EQ(form.Grid()->topLevelItem(0)->text(0).toStdString(), "Накладные");
    EXPECT_TRUE(form.Grid()->topLevelItem(0)->isExpanded());
    EXPECT_EQ(form.Grid()->topLevelItem(0)->childCount(), 2);
    // A free function that is given no window; the open one still gets the notice and shows its
    // status line.
    EventUpdatePriceCosts();
    EXPECT_FALSE(form.StatusText()->isHidden());
  }
  // Runs inside the modal loop of ShowPriceCosts: it deletes the first item of the group, which
  // the presenter confirms with Yes, and then cancels.
  QTimer::singleShot(0, [] {
    auto* w = dynamic_cast<TFrmPriceCost*>(QApplication::activeModalWidget());
    if (!w) return;
    w->Grid()->setCurrentItem(w->Grid()->topLevelItem(0)->child(0));
    w->Command("DelCost")->trigger();
    w->reject();
  });
  EXPECT_FALSE(ShowPriceCosts(list, dir + "/EstimateSettings.xml", options, nullptr, tables));
  // Without this check the count of 2 below could also mean that the deletion had not been tried.
  EXPECT_EQ(presenter.Shown.size(), 1u) << "the deletion was asked";
  EXPECT_EQ(e.ListObjectCost().Count(), 2) << "and undone on cancel";
}

} // namespace
} // namespace estimate
