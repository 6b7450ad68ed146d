/*
 * Builds an estimate of three operations and checks how the operation price window arranges and
 * edits them. The tree has three levels: the kind of operation, the parent group's name, and the
 * operation itself. Text set in a leaf's hand column must arrive in the estimate's operation and
 * mark the work as edited.
 */
#include <gtest/gtest.h>

#include <QHeaderView>

#include <QCoreApplication>

#include <QAction>
#include <QLabel>
#include <QTreeWidget>

#include "../../support/FileTestSupport.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "../support/EstimateLookupsDouble.h"
#include "estimate/forms/FrmPriceOpr.h"

namespace estimate {
namespace {

TEST(FrmPriceOpr, GroupsByKindThenByParentAndEditsTheHandVolumeOfItsParentsRow) {
  orv::test::WidgetApp();
  const std::string dir = orv::test::FreshTestDir("estimate/forms/priceopr");
  orv::test::TNotingPresenter presenter{orv::mrYes};
  test::TLookupsDouble d;
  // The model flag decides the first level: these two go under "Операции с изделием", while
  // "Распил" without it goes under "Операции с материалом".
  d.AddOperation(1, 2, "Упаковка", 10, 1).SetIsModelOper(true);
  d.AddOperation(2, 2, "Маркировка", 10, 1).SetIsModelOper(true);
  d.AddOperation(3, 5, "Распил", 10, 1);
  TListEstimate list(&d);
  TEstimate& e = *list.EstimateCurrent();
  const auto add = [&](const char* name, int32_t parent, const char* group) {
    auto o = list.GetEstimateOperation(name, 0);
    o->SetCountByCalcul(1);
    // The second level comes from the parent set on the estimate's operation, not from its group
    // in the price base: "Распил" is in group 5 there but is shown under "Раскрой" with parent 12.
    o->SetParentID_GR(parent);
    o->SetParentGroupName(group);
    e.ListObjectOpr().Add(std::move(o));
  };
  add("Упаковка", 2, "Сборка");
  add("Маркировка", 2, "Сборка");
  add("Распил", 12, "Раскрой");
  e.CalculateEstimate();
  TOptionEstimate options;
  TPriceOprWork work(list, options, {{2, 2, "Общая", "Общая", "O0 "}}, dir + "/EstimateSettings.xml");
  TFrmPriceOpr form(work, nullptr, list);
  EXPECT_EQ(form.size(), QSize(894, 544));
  QTreeWidget* g = form.Grid();
  // Every caption shows whole when the window opens.
  form.show();
  // Section widths are compared after the window is shown and pending events are handled, since
  // the layout may still change them until then.
  QCoreApplication::processEvents();
  for (int i = 0; i < g->header()->count(); ++i)
    if (!g->header()->isSectionHidden(i))
      EXPECT_GE(g->header()->sectionSize(i), g->header()->sectionSizeHint(i)) << g->headerItem()->text(i).toStdString();
  ASSERT_EQ(g->topLevelItemCount(), 2);
  std::vector<std::string> top, second;
  for (int i = 0; i < 2; ++i) {
    top.push_back(g->topLevelItem(i)->text(0).toStdString());
    second.push_back(g->topLevelItem(i)->child(0)->text(0).toStdString());
    EXPECT_TRUE(g->topLevelItem(i)->child(0)->isExpanded());
  }
  // Both lists are sorted before comparing, so the test does not depend on which kind comes first.
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<std::string>{"Операции с изделием", "Операции с материалом"}));
  std::sort(second.begin(), second.end());
  EXPECT_EQ(second, (std::vector<std::string>{"Раскрой", "Сборка"}));

  form.Command("DelOpr")->trigger();
  EXPECT_TRUE(presenter.Shown.empty()) << "no focused row, nothing asked";
  // The row is searched for by its group's caption for the same reason; a null result stops the
  // test before it is dereferenced.
  QTreeWidgetItem* cut = nullptr;
  for (int i = 0; i < 2; ++i)
    if (g->topLevelItem(i)->child(0)->text(0) == "Раскрой") cut = g->topLevelItem(i)->child(0)->child(0);
  ASSERT_NE(cut, nullptr);
  cut->setText(TFrmPriceOpr::HandColumn, "4");
  EXPECT_DOUBLE_EQ(e.GetOperationByName("Распил")->CountHand(), 4);
  EXPECT_TRUE(work.ModeEdit());
}

} // namespace
} // namespace estimate
