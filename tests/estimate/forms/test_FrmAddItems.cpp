/*
 * Walks the dialogs that add materials, operations and cost items to an estimate, over a base
 * filled from priced.sql. A group picked in the tree fills the base grid, AddCurrent copies the
 * current row to the chosen grid, and accept hands the chosen rows to the current estimate. The
 * material dialog is followed to the resulting estimate line; the other two are checked more
 * briefly.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "../support/EstimateRunSupport.h"
#include "estimate/Un_Estimates.h"
#include "estimate/forms/FrmAddItems.h"

namespace estimate {
namespace {

QTreeWidgetItem* FindGroup(QTreeWidget* tree, int id) {
  // The wildcard with the recursive flag returns items at every depth, not just the top level. The
  // group id is kept in the user data of column 0.
  QList<QTreeWidgetItem*> all = tree->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive);
  for (QTreeWidgetItem* i : all)
    if (i->data(0, Qt::UserRole).toInt() == id) return i;
  return nullptr;
}

TEST(FrmAddItems, TheMaterialDialogAddsTheChosenMaterialWithItsHandQuantity) {
  orv::test::WidgetApp();
  orv::test::TTestMaterialBase base;
  ASSERT_EQ(base.Isql(test::ReadText(test::FixturePath("priced.sql"))), "");
  test::TSettingsFolder settings(base.FileName());
  orv::test::TNotingPresenter presenter{orv::mrYes};
  TVariableRunEst run;
  run.DirSetting = settings.Dir();
  TEstimates work;
  work.Prepare(run);
  ASSERT_TRUE(work.ConnectBase());
  work.CreateLists();
  {
    TFrmAddMat form(*work.Mdm(), *work.ListEstimate());
    EXPECT_EQ(form.windowTitle().toStdString(), "Добавить материалы в расчеты");
    EXPECT_EQ(form.ChosenGrid()->columnCount(), 6);
    EXPECT_TRUE(form.SubgroupsItem()->isChecked());
    QTreeWidgetItem* plates = FindGroup(form.Tree(), 3);
    ASSERT_NE(plates, nullptr);
    form.Tree()->setCurrentItem(plates);
    ASSERT_EQ(form.BaseGrid()->rowCount(), 1);
    EXPECT_EQ(form.BaseGrid()->item(0, 1)->text().toStdString(), "ЛДСП 16");
    form.BaseGrid()->setCurrentCell(0, 0);
    EXPECT_TRUE(form.AddButton()->isEnabled());
    form.AddCurrent();
    // Adding the same material again does not make a second row.
    form.AddCurrent();
    ASSERT_EQ(form.ChosenGrid()->rowCount(), 1);
    // Text that is no number turns into 0 and is not kept.
    form.ChosenGrid()->item(0, 5)->setText("abc");
    EXPECT_EQ(form.ChosenGrid()->item(0, 5)->text().toStdString(), "0");
    form.ChosenGrid()->item(0, 5)->setText("2");
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  const TEstimateObject* line = work.Current()->GetMaterialByName("ЛДСП 16", "");
  ASSERT_NE(line, nullptr);
  // The quantity typed in the chosen grid arrives as the line's hand count.
  EXPECT_DOUBLE_EQ(line->CountHand(), 2);
  {
    TFrmAddOpr opr(*work.Mdm(), *work.ListEstimate());
    EXPECT_EQ(opr.windowTitle().toStdString(), "Добавить операции в расчеты");
    EXPECT_EQ(opr.BaseGrid()->columnCount(), 4);
    // With an empty chosen grid accept does not end the dialog as accepted.
    opr.accept();
    EXPECT_EQ(opr.result(), QDialog::Rejected) << "nothing chosen";
    TFrmAddCost cost(*work.Mdm(), *work.ListEstimate());
    EXPECT_EQ(cost.ChosenGrid()->columnCount(), 2);
    QTreeWidgetItem* g = FindGroup(cost.Tree(), 2);
    ASSERT_NE(g, nullptr);
    cost.Tree()->setCurrentItem(g);
    ASSERT_EQ(cost.BaseGrid()->rowCount(), 1);
    EXPECT_EQ(cost.BaseGrid()->item(0, 2)->text().toStdString(), "Да") << "a formula is given";
  }
  // Comes after the blocks, so the dialogs built on these lists are gone by then.
  work.Release();
}

} // namespace
} // namespace estimate
