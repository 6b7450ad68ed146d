#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include "../../support/FileTestSupport.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "../support/EstimateLookupsDouble.h"
#include "estimate/forms/FrmPriceCost.h"

namespace estimate {
namespace {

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
    TPriceCostWork work(list, options, tables, dir + "/EstimateSettings.xml");
    TFrmPriceCost form(work, nullptr, list);
    EXPECT_EQ(form.size(), QSize(592, 515));
    ASSERT_EQ(form.Grid()->topLevelItemCount(), 1);
    EXPECT_EQ(form.Grid()->topLevelItem(0)->text(0).toStdString(), "Накладные");
    EXPECT_TRUE(form.Grid()->topLevelItem(0)->isExpanded());
    EXPECT_EQ(form.Grid()->topLevelItem(0)->childCount(), 2);
    EventUpdatePriceCosts();
    EXPECT_FALSE(form.StatusText()->isHidden());
  }
  QTimer::singleShot(0, [] {
    auto* w = dynamic_cast<TFrmPriceCost*>(QApplication::activeModalWidget());
    if (!w) return;
    w->Grid()->setCurrentItem(w->Grid()->topLevelItem(0)->child(0));
    w->Command("DelCost")->trigger();
    w->reject();
  });
  EXPECT_FALSE(ShowPriceCosts(list, dir + "/EstimateSettings.xml", options, nullptr, tables));
  EXPECT_EQ(presenter.Shown.size(), 1u) << "the deletion was asked";
  EXPECT_EQ(e.ListObjectCost().Count(), 2) << "and undone on cancel";
}

} // namespace
} // namespace estimate
