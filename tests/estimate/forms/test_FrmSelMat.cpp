/*
 * Fills a copy of the material base with a small group tree and walks the selection window through
 * it: group focus, subgroups, filtering, a refused accept and a successful one. The rows in the
 * grid show which SQL records pass each step. Accepting copies the chosen record into the Select
 * fields and stores the active group in the settings file.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "../support/EstimateRunSupport.h"
#include "estimate/forms/FrmSelMat.h"
#include "stoverk/Un_BaseOption.h"

namespace estimate {
namespace {

// Reads the name column in the order shown, so comparing the result checks the sorting as well as
// the content. Every row needs an item in column 1.
std::vector<std::string> Names(QTableWidget* g) {
  std::vector<std::string> out;
  for (int r = 0; r < g->rowCount(); ++r)
    out.push_back(g->item(r, 1)->text().toStdString());
  return out;
}

TEST(FrmSelMat, PicksAMaterialOfTheGroupOrItsSubgroupsAndRemembersTheGroup) {
  orv::test::WidgetApp();
  orv::test::TTestMaterialBase base;
  // ENTRY holds the parent group: 4 lies inside 3, while 5 is its sibling and has no materials. An
  // empty result means that isql reported nothing, and the COMMIT makes the rows visible to the
  // connection opened later.
  ASSERT_EQ(
      base.Isql("INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (3, 'Плиты', 1, 2);\n"
                "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (4, 'ЛДСП', 3, 2);\n"
                "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (5, 'Пустая', 1, 2);\n"
                "INSERT INTO MATERIAL (ID_M, ID_GRM, ID_MS, NAME_MAT, ARTICLE) VALUES (10, 3, 2, 'МДФ 19', 'M-19');\n"
                "INSERT INTO MATERIAL (ID_M, ID_GRM, ID_MS, NAME_MAT, ARTICLE) "
                "VALUES (11, 4, 2, 'ЛДСП 16 Белый', 'A-16');\n"
                "INSERT INTO MATERIAL (ID_M, ID_GRM, ID_MS, NAME_MAT, ARTICLE) "
                "VALUES (12, 4, 3, 'ЛДСП 18 Дуб', 'A-18');\nCOMMIT;"),
      "");
  test::TSettingsFolder settings(base.FileName());
  const std::string file = settings.File("BaseSettings.xml");
  // The file starts with one known section, so the final tag list shows both that the window added
  // its own and that it kept this one.
  test::WriteText(file,
                  "<Settings><Base_Connect><BaseName>" + base.FileName() + "</BaseName></Base_Connect></Settings>");
  stoverk::TBaseOption& o = stoverk::BaseOption();
  // The option object is shared by the program, so it is pointed at this folder and base before
  // connecting.
  o.SetDirectorySetting(settings.Dir());
  o.SetBaseName(base.FileName());
  stoverk::Tmdm mdm;
  ASSERT_TRUE(mdm.ConnectionBase(o, false));
  orv::test::TNotingPresenter presenter;
  TFrmSelMat form(mdm, nullptr);
  EXPECT_EQ(form.size(), QSize(677, 454));
  form.FocusGroup(3);
  EXPECT_EQ(Names(form.Grid()), (std::vector<std::string>{"ЛДСП 16 Белый", "ЛДСП 18 Дуб", "МДФ 19"}));
  form.SubgroupsItem()->setChecked(false);
  EXPECT_EQ(Names(form.Grid()), std::vector<std::string>{"МДФ 19"});
  form.SubgroupsItem()->setChecked(true);
  // The lower-case text has to find "Дуб", so the match must ignore case for Cyrillic too.
  form.FilterEdit()->setText("дуб");
  form.ApplyFilter();
  EXPECT_EQ(Names(form.Grid()), std::vector<std::string>{"ЛДСП 18 Дуб"});
  // Field 0 filters by article: "a-1" is found in "A-16" and "A-18" but not in "M-19".
  form.FilterField()->setCurrentIndex(0);
  form.FilterEdit()->setText("a-1");
  form.ApplyFilter();
  EXPECT_EQ(form.Grid()->rowCount(), 2);

  form.FocusGroup(5);
  form.show();
  // With no row to take, accept must report the problem and leave the window open.
  form.accept();
  EXPECT_TRUE(form.isVisible()) << "nothing to choose";
  EXPECT_EQ(presenter.Shown, std::vector<std::string>{"Не выбран материал"});

  form.FocusGroup(3);
  form.FilterEdit()->setText("дуб");
  form.FilterField()->setCurrentIndex(1);
  form.ApplyFilter();
  form.accept();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.SelectName, "ЛДСП 18 Дуб");
  EXPECT_EQ(form.SelectArt, "A-18");
  EXPECT_EQ(form.SelectID, 12);
  EXPECT_EQ(form.SelectMs, 3);
  EXPECT_EQ(test::PyXml(file, "print([c.tag for c in root], root.find('Table_SelectionMaterial/IDActiveGroup').text)"),
            "['Base_Connect', 'Table_SelectionMaterial'] 3\n");
}

} // namespace
} // namespace estimate
