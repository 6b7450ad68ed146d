/*
 * Checks the costs window from its opening state to its saved settings. One cost is committed in
 * group 2 before the connection opens; choosing that group in the tree then drives the add action,
 * the footer count and the grid. Closing with accept comes last, since the settings file is looked
 * for after it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QTableView>
#include <QTreeView>

#include <filesystem>

#include "../../support/FirebirdTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/forms/FormBaseCost.h"

namespace stoverk {
namespace {

TEST(FormBaseCost, ShowsTheGroupsItemsAndFooter) {
  orv::test::WidgetApp();
  orv::test::TTestMaterialBase base;
  {
    auto db = base.SecondAttachment();
    orv::TFbTransaction t(*db);
    t.ExecuteImmediate("INSERT INTO GROUP_COSTS (ID_GRC, NAME_GROUP, ENTRY) VALUES (2, 'Доставка', 1)");
    t.ExecuteImmediate("INSERT INTO COSTS (ID_C, ID_GRC, NAME_COST, FUNC_CALC) VALUES (1, 2, 'Транспорт', 'M1')");
    t.Commit();
  }
  orv::test::TNotingPresenter presenter;
  Tmdm mdm;
  TBaseOption o;
  o.SetBaseName(base.FileName());
  ASSERT_TRUE(mdm.ConnectionBase(o, false));
  // The trailing slash is needed: the settings file name is appended to this string by plain
  // concatenation at the end of the test.
  const std::string folder = (orv::test::FirebirdTestRoot() / "cost-settings/").string();
  std::filesystem::create_directories(folder);
  o.SetDirectorySetting(folder);
  o.ListObjAccess() = {{3, true, true}};
  TFrmBaseCost plain(mdm, o);
  FormBaseCost w(plain);
  w.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(orv::test::LayoutFaults(&w), std::vector<std::string>{});
  EXPECT_FALSE(w.Action("Добавить статью затрат")->isEnabled());
  auto* tree = w.GroupTree();
  // The first child of the root is group 2 (ENTRY 1). Adding a cost is refused on the root and
  // offered here.
  tree->setCurrentIndex(tree->model()->index(0, 0, tree->model()->index(0, 0)));
  EXPECT_TRUE(w.Action("Добавить статью затрат")->isEnabled());
  EXPECT_EQ(w.Footer()->text(), "Всего статей :  1");
  EXPECT_EQ(w.CostGrid()->model()->index(0, 1).data().toString(), "Транспорт");
  EXPECT_EQ(w.CostGrid()->model()->index(0, 3).data().toString(), "1");
  w.accept();
  EXPECT_TRUE(std::filesystem::exists(folder + "BaseSettings.xml"));
}

} // namespace
} // namespace stoverk
