/*
 * Drives two windows through their widgets against a test material base. Rows are inserted and
 * committed over a second attachment, then the connection is opened, the plain form object is
 * built on it and the widget window is built on the plain object. The checks read the models
 * behind the trees and grids. Focus changes take effect through the event loop, so events are
 * processed before a button state is read.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>

#include <filesystem>

#include "../../support/FirebirdTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/forms/FormAttChooser.h"
#include "stoverk/forms/FormPMMat.h"

namespace stoverk {
namespace {

TEST(FormAttChooser, AddsTheFocusedItemOnce) {
  orv::test::WidgetApp();
  orv::test::TTestMaterialBase base;
  {
    // The commit has to come before the window reads the base: rows of an uncommitted Firebird
    // transaction are not visible to other transactions.
    auto db = base.SecondAttachment();
    orv::TFbTransaction t(*db);
    t.ExecuteImmediate("INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY) VALUES (2, 'Плиты', 1)");
    t.ExecuteImmediate("INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT) VALUES (1, 2, 'Клей')");
    t.Commit();
  }
  orv::test::TNotingPresenter presenter;
  Tmdm mdm;
  TBaseOption o;
  o.SetBaseName(base.FileName());
  ASSERT_TRUE(mdm.ConnectionBase(o, false));
  const std::string folder = (orv::test::FirebirdTestRoot() / "chooser-settings/").string();
  std::filesystem::create_directories(folder);
  o.SetDirectorySetting(folder);
  TFrmAttChooser chooser(mdm, o, TBaseTable::btGroupOperation, 1, "Операции с материалом", false);
  FormAttChooser w(chooser);
  w.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(orv::test::LayoutFaults(&w), std::vector<std::string>{});
  EXPECT_EQ(w.windowTitle(), "Добавить материалы в расчеты для группы \"Операции с материалом\"");
  // Material 1 lies in group 2, below the root, and is listed although no group was chosen.
  ASSERT_EQ(w.ItemGrid()->model()->rowCount(), 1); // the root's subtree
  // Offered while the source list has the focus only.
  w.activateWindow();
  w.GroupTree()->setFocus();
  QCoreApplication::processEvents();
  EXPECT_FALSE(w.AddButton()->isEnabled());
  w.ItemGrid()->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.AddButton()->isEnabled());
  w.AddButton()->click();
  // The second click on the same source row must add nothing, so the attendant grid stays at one
  // row.
  w.AddButton()->click();
  EXPECT_EQ(w.AttendantGrid()->model()->rowCount(), 1);
  EXPECT_EQ(w.AttendantGrid()->model()->index(0, 1).data().toString(), "Клей");
  w.AttendantGrid()->setFocus();
  QCoreApplication::processEvents();
  EXPECT_FALSE(w.AddButton()->isEnabled());
  w.reject();
}

TEST(FormPMMat, ShowsTheHardwareGroupAndItsParameters) {
  orv::test::WidgetApp();
  orv::test::TTestMaterialBase base;
  {
    auto db = base.SecondAttachment();
    orv::TFbTransaction t(*db);
    // Column 0 of the grid shows VALUE_PAR ('Петля'), not NAME_PAR, and ID_MS 1 comes out in
    // column 1 as the unit "шт".
    t.ExecuteImmediate("INSERT INTO PARAM_MODEL (ID_PM, ID_GRPM, ID_MS, NAME_PAR, VALUE_PAR) VALUES "
                       "(1001, 3, 1, 'Количество материала', 'Петля')");
    t.Commit();
  }
  Tmdm mdm;
  TBaseOption o;
  o.SetBaseName(base.FileName());
  ASSERT_TRUE(mdm.ConnectionBase(o, false));
  TFrmPMMat params(mdm);
  FormPMMat w(params);
  w.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(orv::test::LayoutFaults(&w), std::vector<std::string>{});
  EXPECT_EQ(w.GroupTree()->model()->index(0, 0).data().toString(), "Количество фурнитуры");
  ASSERT_EQ(w.ParamGrid()->model()->rowCount(), 1);
  EXPECT_EQ(w.ParamGrid()->model()->index(0, 0).data().toString(), "Петля");
  EXPECT_EQ(w.ParamGrid()->model()->index(0, 1).data().toString(), "шт");
  w.reject();
}

} // namespace
} // namespace stoverk
