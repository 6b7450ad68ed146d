/*
 * Shows the output tables of materials as a tree of groups with a grid, then the card of a single
 * table. Selecting a group drives both the grid and the action that adds a table. Both windows
 * share one connection and one presenter.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTreeView>

#include "../../support/FirebirdTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/forms/FormTableForm.h"

namespace stoverk {
namespace {

TEST(FormTableForm, ShowsTheGroupsTablesAndTheCard) {
  orv::test::WidgetApp();
  orv::test::TTestMaterialBase base;
  orv::test::TNotingPresenter presenter;
  Tmdm mdm;
  TBaseOption o;
  o.SetBaseName(base.FileName());
  ASSERT_TRUE(mdm.ConnectionBase(o, false));
  {
    TFrmTableForm plain(mdm, TBaseTable::btTabOutFormMaterial);
    FormTableForm w(plain);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(orv::test::LayoutFaults(&w), std::vector<std::string>{});
    auto* tree = w.GroupTree();
    const QModelIndex root = tree->model()->index(0, 0);
    EXPECT_EQ(root.data().toString(), "Выходные формы материалов (GTM0)");
    EXPECT_FALSE(w.AddTableAction()->isEnabled());
    // A root does not allow adding a table; its first child does, and selecting it fills the grid
    // with that group's one table.
    tree->setCurrentIndex(tree->model()->index(0, 0, root));
    EXPECT_TRUE(w.AddTableAction()->isEnabled());
    ASSERT_EQ(w.TableGrid()->model()->rowCount(), 1);
    EXPECT_EQ(w.TableGrid()->model()->index(0, 0).data().toString(), "TM0");
    // The trailing space belongs to the expected cell text.
    EXPECT_EQ(w.TableGrid()->model()->index(0, 3).data().toString(), "M0 ");
    plain.Close(false);
  }
  TTableForm t;
  t.SetID(1);
  TFrmCardTab card(mdm, TBaseTable::btTabOutFormMaterial, t, false);
  FormCardTab c(card);
  c.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(orv::test::LayoutFaults(&c), std::vector<std::string>{});
  // With the name filled in, the missing classes are what OK objects to. The whole message list is
  // compared, so the first window must have shown none.
  c.NameEdit()->setText("Корпус");
  c.accept();
  EXPECT_TRUE(c.isVisible());
  EXPECT_EQ(presenter.Shown, std::vector<std::string>{"Введите входящие классы"});
}

} // namespace
} // namespace stoverk
