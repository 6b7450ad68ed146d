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
#include "stoverk/forms/FormBaseMat.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;

TEST(FormBaseMat, ShowsTheGroupsMaterialsFooterAndTheNotice) {
  orv::test::WidgetApp();
  TTestMaterialBase base;
  {
    auto db = base.SecondAttachment();
    orv::TFbTransaction t(*db);
    t.ExecuteImmediate("INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (2, 'Плиты', 1, 2)");
    t.ExecuteImmediate("INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (1, 2, 'Фасад', 'A-7')");
    t.ExecuteImmediate("INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (2, 2, 'Винт', 'B-1')");
    t.Commit();
  }
  orv::test::TNotingPresenter presenter;
  Tmdm mdm;
  TBaseOption o;
  o.SetBaseName(base.FileName());
  ASSERT_TRUE(mdm.ConnectionBase(o, false));
  const std::string folder = (orv::test::FirebirdTestRoot() / "form-settings/").string();
  std::filesystem::create_directories(folder);
  o.SetDirectorySetting(folder);
  o.ListObjAccess() = {{1, true, true}};
  {
    TFrmBaseMat plain(mdm, o);
    FormBaseMat w(plain, "/home/orvel/data/bases/main.fdb");
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(orv::test::LayoutFaults(&w), std::vector<std::string>{});
    EXPECT_TRUE(w.windowTitle().startsWith("База материалов и комплектующих   ("));
    EXPECT_EQ(w.Footer()->text(), "Всего материалов :  0");
    EXPECT_FALSE(w.Action("Добавить материал")->isEnabled());
    auto* tree = w.GroupTree();
    tree->setCurrentIndex(tree->model()->index(0, 0, tree->model()->index(0, 0)));
    QCoreApplication::processEvents();
    EXPECT_EQ(plain.FocusedGroup(), 2);
    EXPECT_EQ(w.Footer()->text(), "Всего материалов :  2");
    EXPECT_TRUE(w.Action("Добавить материал")->isEnabled());
    EXPECT_EQ(w.MaterialGrid()->model()->index(0, 1).data().toString(), "Винт");

    EXPECT_FALSE(w.RefreshAction()->isVisible());
    plain.UpdateData();
    EXPECT_TRUE(w.RefreshAction()->isVisible());
    EXPECT_TRUE(w.StatusText()->isVisible());
    EXPECT_EQ(w.StatusText()->text(), "Необходимо обновить данные. Выполните Инструменты -> Обновить базу");
    w.RefreshAction()->trigger();
    EXPECT_FALSE(w.StatusText()->isVisible());
    w.accept();
  }
  EXPECT_TRUE(std::filesystem::exists(folder + "BaseSettings.xml"));
}

} // namespace
} // namespace stoverk
