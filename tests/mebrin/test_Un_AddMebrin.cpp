// The add-materials pickers against a scratch materials base: the groups
// and materials they show for their options, the filter, adding and
// removing with the backup on cancel, the options section, and no picker
// without a base.
#include <gtest/gtest.h>

#include "../support/FirebirdTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "MebrinTestSupport.h"
#include "base/Localization.h"
#include "mebrin/Un_AddMebrin.h"
#include "mebrin/Un_TableMebrin.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_MainDM.h"

namespace mebrin {
namespace {

using mebrin::test::PyXml;
using orv::test::TTestMaterialBase;

// Commits before returning, because the fixture reads the base through a second connection, Mdm,
// and a Firebird transaction sees other connections' rows only once they are committed.
void Exec(orv::TFbDatabase& db, const std::string& sql) {
  orv::TFbTransaction t(db);
  t.Start();
  t.ExecuteImmediate(sql);
  t.Commit();
}

// Groups: 1 the root; 10 "Плиты" (type 2) with 11 "ДСП" (2) and 12
// "Кромки в плитах" (3); 20 "Кромки" (3).
class AddMaterialsPicker : public ::testing::Test {
protected:
  // The folder is named after the running test, so the options and settings files of one test
  // can't reach another. The rows go in before Mdm connects.
  void SetUp() override {
    Dir = orv::test::FreshTestDir(std::string("mebrin-picker-") +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
          "/";
    orv::TFbDatabase& db = Base.Db();
    // ENTRY names the parent group: 11 and 12 hang under 10, while 10 and 20 hang under the root
    // 1. Group 12 is the odd one, type 3 under a type 2 parent, which lets the tests tell
    // filtering by type from walking the tree.
    Exec(db, "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (10, 'Плиты', 1, 2)");
    Exec(db, "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (11, 'ДСП', 10, 2)");
    Exec(db, "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (12, 'Кромки в плитах', 10, 3)");
    Exec(db, "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (20, 'Кромки', 1, 3)");
    // Group 10 holds one material itself (101) and gets two more through 11 and one through 12. ID
    // order is also name order within group 11 but not over the whole tree: "Кромка в плите" (104)
    // sorts before "Фанера" (103).
    Exec(db, "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (101, 10, 'ДСП', 'Д-1')");
    Exec(db, "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (102, 11, 'ДСП 16', 'Д-16')");
    Exec(db, "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (103, 11, 'Фанера', 'Ф-9')");
    Exec(db, "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (104, 12, 'Кромка в плите', 'К-0')");
    Exec(db, "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (201, 20, 'Кромка ПВХ', 'К-2')");
    // Only 102 and 201 get a size row. 101, 103 and 104 have none, which the sort on column 3
    // relies on.
    Exec(db, "INSERT INTO MATERIAL_ADVANCE (ID_M, THICKNESS, WIDTH) VALUES (102, 16, 2800)");
    Exec(db, "INSERT INTO MATERIAL_ADVANCE (ID_M, THICKNESS, WIDTH, OVERHANG, LABEL_EDGE) VALUES (201, 2, 22, 1, 'П')");
    Base.Isql("SELECT 1 FROM RDB$DATABASE;");
    // BaseOption() gives a shared object, not a copy. The name set here is still in it when a test
    // reconnects through BaseOption() later on.
    stoverk::TBaseOption& o = stoverk::BaseOption();
    o.SetBaseName(Base.FileName());
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
    // connection that did not open.
    ASSERT_TRUE(Mdm.ConnectionBase(o, false));
  }
  // Some tests have already disconnected Mdm when this runs, so it has to cope with being called a
  // second time.
  void TearDown() override { Mdm.DisconnectBase(); }
  orv::TIntf<TListMaterialFurn> Furn() {
    return orv::MakeIntf<TListMaterialFurn>(Dir, "/tex/", "ru", nullptr, TGetMaterialInfo(), false);
  }
  orv::TIntf<TListMaterialButt> Butt() {
    return orv::MakeIntf<TListMaterialButt>(Dir, "/tex/", "ru", nullptr, TGetMaterialInfo(), false);
  }
  static std::vector<std::string> GroupNames(const TAddMaterialsPicker& p) {
    std::vector<std::string> out;
    for (const TPickerGroup& g : p.Groups)
      out.push_back(g.Name);
    return out;
  }
  // Visible holds indexes into Materials, and its order is the order on screen. The names
  // therefore come out sorted and filtered as the user would see them.
  static std::vector<std::string> Shown(const TAddMaterialsPicker& p) {
    std::vector<std::string> out;
    for (int32_t i : p.Visible)
      out.push_back(p.Materials[static_cast<size_t>(i)].Name);
    return out;
  }
  // Gives -1 for a group the picker does not show. That is how a test checks for a hidden group,
  // so a caller that goes on to focus the result must know the group is there.
  static int32_t GroupIndex(const TAddMaterialsPicker& p, int32_t id) {
    for (size_t i = 0; i < p.Groups.size(); ++i)
      if (p.Groups[i].ID_GRM == id) return static_cast<int32_t>(i);
    return -1;
  }
  // FocusMaterial takes the position in Visible, not the index into Materials, hence i and not
  // p.Visible[i]. A name that is not shown leaves the focus where it was.
  static void Focus(TAddMaterialsPicker& p, const std::string& name) {
    for (size_t i = 0; i < p.Visible.size(); ++i)
      if (p.Materials[static_cast<size_t>(p.Visible[i])].Name == name) p.FocusMaterial(static_cast<int32_t>(i));
  }

  orv::test::TNotingPresenter Noting;
  std::string Dir;
  // Declared before Mdm, so it is destroyed after it: the scratch base outlives the connection
  // made to it.
  TTestMaterialBase Base;
  stoverk::Tmdm Mdm;
};

TEST_F(AddMaterialsPicker, TheGroupsAndMaterialsFollowTheOptions) {
  auto list = Furn();
  TFbPickerSource source(Mdm);
  TAddMaterialsPicker p(*list.Get(), false, 0, source);
  // A first start: only the root and the sheet groups, subgroup materials
  // of the sheet type.
  EXPECT_TRUE(p.Options.ShowAllMaterial);
  EXPECT_FALSE(p.Options.ShowAllGroup);
  std::vector<std::string> groups = GroupNames(p);
  // Groups 20 and 12 are both type 3. The second is hidden although its parent, group 10, is
  // shown.
  EXPECT_EQ(std::count(groups.begin(), groups.end(), "Кромки"), 0);
  EXPECT_EQ(std::count(groups.begin(), groups.end(), "Кромки в плитах"), 0);
  EXPECT_EQ(p.Groups[0].ID_GRM, 1);
  p.FocusGroup(GroupIndex(p, 10));
  // 101 comes from group 10 itself, 102 and 103 from its subgroup 11. 104 stays out because its
  // group 12 is type 3.
  EXPECT_EQ(Shown(p), (std::vector<std::string>{"ДСП", "ДСП 16", "Фанера"}));
  p.SetShowAllMaterial(false);
  // Without the subgroups only 101 is left, the one material whose ID_GRM is 10.
  EXPECT_EQ(Shown(p), std::vector<std::string>{"ДСП"});
  p.SetShowAllMaterial(true);
  p.SetShowAllGroup(true);
  EXPECT_GE(GroupIndex(p, 20), 0);
  // Changing the group option leaves nothing ready to add, so group 10 has to be focused again
  // before its materials are checked.
  EXPECT_FALSE(p.AddEnabled);
  p.FocusGroup(GroupIndex(p, 10));
  // With all groups on, group 12 counts as a subgroup too and 104 joins the list, in its place by
  // name between "ДСП 16" and "Фанера".
  EXPECT_EQ(Shown(p), (std::vector<std::string>{"ДСП", "ДСП 16", "Кромка в плите", "Фанера"}));
  // The edge picker's groups are the edge ones.
  TAddMaterialsPicker e(*Butt().Get(), true, 0, source);
  std::vector<std::string> edgeGroups = GroupNames(e);
  EXPECT_EQ(std::count(edgeGroups.begin(), edgeGroups.end(), "ДСП"), 0);
  EXPECT_EQ(std::count(edgeGroups.begin(), edgeGroups.end(), "Кромки"), 1);
}

TEST_F(AddMaterialsPicker, ASortedColumnReadsTheMaterialsInItsOrder) {
  TFbPickerSource source(Mdm);
  auto sheets = Furn();
  TAddMaterialsPicker p(*sheets.Get(), false, 0, source);
  p.FocusGroup(GroupIndex(p, 10));
  // Every column of both grids orders the query; a column the grid does
  // not have falls back to the name.
  const struct {
    bool Edge;
    // Order 1 is ascending and 2 descending; 0 gives the plain order by name. Column 0 is the
    // article: descending it runs Ф-9, Д-16, Д-1, which happens to match the names in reverse.
    // Column 3 ascending puts the two materials without a size row first and "ДСП 16", which has
    // one, last.
    int32_t Column, Order;
    std::vector<std::string> Names;
  } cases[] = {
      {false, 0, 2, {"Фанера", "ДСП 16", "ДСП"}}, {false, 1, 2, {"Фанера", "ДСП 16", "ДСП"}},
      {false, 3, 1, {"ДСП", "Фанера", "ДСП 16"}}, {false, 9, 1, {"ДСП", "ДСП 16", "Фанера"}},
      {false, 0, 0, {"ДСП", "ДСП 16", "Фанера"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Column);
    p.SetSort(c.Column, c.Order);
    EXPECT_EQ(Shown(p), c.Names);
  }
  Focus(p, "ДСП 16");
  p.SetSort(0, 1);
  // Sorting reads the materials again, so the focused one has to be found anew in the fresh rows.
  // The pointer may be null when nothing is focused, so it is checked before use.
  ASSERT_NE(p.FocusedBaseMaterial(), nullptr);
  EXPECT_EQ(p.FocusedBaseMaterial()->Name, "ДСП 16") << "the focused material stays focused";
  auto edges = Butt();
  TAddMaterialsPicker e(*edges.Get(), true, 0, source);
  e.FocusGroup(GroupIndex(e, 20));
  // Group 20 has a single material, so no order can move it. The loop checks that sorting by each
  // of the columns 0 to 6 still brings the row back.
  for (int32_t column = 0; column < 7; ++column) {
    e.SetSort(column, 2);
    EXPECT_EQ(Shown(e), std::vector<std::string>{"Кромка ПВХ"}) << column;
  }
}

TEST_F(AddMaterialsPicker, TheFilterComparesUpperCaseAsTyped) {
  auto list = Furn();
  TFbPickerSource source(Mdm);
  TAddMaterialsPicker p(*list.Get(), false, 0, source);
  p.FocusGroup(GroupIndex(p, 10));
  // The blank at the end is part of the search: "ДСП " occurs in "ДСП 16" but not in "ДСП".
  // Trimming the text would let both through.
  p.FilterText = "дсп ";
  p.ApplyFilter();
  EXPECT_EQ(Shown(p), std::vector<std::string>{"ДСП 16"});
  // Field 0 compares the article instead of the name: "ф-" becomes "Ф-" and finds Ф-9, the article
  // of "Фанера".
  p.FilterField = 0;
  p.FilterText = "ф-";
  p.ApplyFilter();
  EXPECT_EQ(Shown(p), std::vector<std::string>{"Фанера"});
  // Blanks alone switch the filter off.
  p.FilterText = "  ";
  p.ApplyFilter();
  EXPECT_FALSE(p.FilterOn);
  EXPECT_EQ(Shown(p).size(), 3u);
  // A filter is switched on again first, so that the move to group 11 has something to clear.
  p.FilterText = "ф-";
  p.ApplyFilter();
  p.FocusGroup(GroupIndex(p, 11));
  EXPECT_TRUE(p.FilterText.empty());
  EXPECT_FALSE(p.FilterOn);
  // The match may lie anywhere in the name, not only at its start.
  EXPECT_TRUE(MaterialPassesFilter("Кромка ПВХ", "пвх"));
  EXPECT_FALSE(MaterialPassesFilter("ДСП", "дсп "));
}

TEST_F(AddMaterialsPicker, AddingTakesTheBasesIdsAndTheTabsKindAndCancelGivesTheListBack) {
  auto list = Furn();
  // Kind 3 belongs to tab 1, the tab the picker opens on below. This entry is what cancelling has
  // to bring back.
  TIntBaseMaterial& old = list->ListObjectMat.Add(5, 1);
  old.Name = "Старый";
  old.TypeMaterial = 3;
  TFbPickerSource source(Mdm);
  {
    TAddMaterialsPicker p(*list.Get(), false, 1, source);
    p.FocusGroup(GroupIndex(p, 10));
    Focus(p, "ДСП 16");
    EXPECT_TRUE(p.AddEnabled);
    ASSERT_TRUE(p.AddFocused());
    // Once a material is in the list, the picker no longer offers to add it.
    EXPECT_FALSE(p.AddEnabled);
    const TIntBaseMaterial& m = list->ListObjectMat[1];
    EXPECT_EQ(m.ID, 102);
    // The entry takes the material's own group, 11, and not the focused group 10 through which it
    // was found.
    EXPECT_EQ(m.ID_GR, 11);
    // The kind comes from the tab and not from the base: tab 1 gives 3, although group 11 is type
    // 2.
    EXPECT_EQ(m.TypeMaterial, 3);
    EXPECT_TRUE(m.IsTape);
    EXPECT_EQ(m.Thickness, 16);
    EXPECT_EQ(m.Width, 2800);
    EXPECT_EQ(p.UsedRows.size(), 2u);
    // The same name and article on the other tab: refused.
    p.SetTab(0);
    EXPECT_FALSE(p.AddFocused());
    EXPECT_EQ(Noting.Shown.back(), orv::TranslateStr("Материал с данным наименование уже добавлен"));
    p.SetTab(1);
    // Row 0 of tab 1 is "Старый". With it gone only the added "ДСП 16" is left, so cancelling has
    // to drop one entry and restore another.
    p.UsedFocused = 0;
    p.RemoveFocused();
    EXPECT_EQ(list->ListObjectMat.Count(), 1);
    p.Close(false);
  }
  ASSERT_EQ(list->ListObjectMat.Count(), 1);
  // The count was 1 before the cancel as well, so it is the name that shows the old list is back.
  EXPECT_EQ(list->ListObjectMat[0].Name, "Старый");
  EXPECT_EQ(list->ListObjectMat[0].TypeMaterial, 3);
  // "Удалить все материалы" takes both kinds; OK keeps it.
  list->ListObjectMat.Add(6, 1).TypeMaterial = 2;
  TAddMaterialsPicker p(*list.Get(), false, 1, source);
  p.RemoveAll();
  EXPECT_EQ(list->ListObjectMat.Count(), 0);
  p.Close(true);
  EXPECT_EQ(list->ListObjectMat.Count(), 0);
}

TEST_F(AddMaterialsPicker, TheEdgePickerCopiesTheFacingsValues) {
  auto list = Butt();
  TFbPickerSource source(Mdm);
  TAddMaterialsPicker p(*list.Get(), true, 0, source);
  p.FocusGroup(GroupIndex(p, 20));
  ASSERT_EQ(Shown(p), std::vector<std::string>{"Кромка ПВХ"});
  // No material is focused by hand here: focusing the group is enough for AddFocused to take its
  // row.
  ASSERT_TRUE(p.AddFocused());
  const TIntBaseMaterial& m = list->ListObjectMat[0];
  EXPECT_EQ(m.LabelMaterial, "П");
  EXPECT_EQ(m.OverHang, 1);
  // Tab 0 gives kind 2, although group 20 is type 3 in the base. The sign and the overhang above
  // come from the LABEL_EDGE and OVERHANG of 201's size row.
  EXPECT_EQ(m.TypeMaterial, 2);
  EXPECT_EQ(m.ID_GR, 20);
}

TEST_F(AddMaterialsPicker, ClosingWritesTheOptionsSection) {
  auto list = Furn();
  TFbPickerSource source(Mdm);
  {
    TAddMaterialsPicker p(*list.Get(), false, 0, source);
    p.Options.SortSubGroup = true;
    p.SetShowAllGroup(true);
    p.SetSort(2, 2);
    // Cancelling undoes changes to the materials, but the options are written all the same.
    p.Close(false);
  }
  EXPECT_EQ(PyXml(list->DefaultFile(), "s = root.find('PositionTableAddMebrinerial')\n"
                                       "print([c.tag + '=' + c.text for c in s])"),
            "['ShowAllMaterial=Y', 'ShowAllGroup=Y', 'Sort_SubGroup=Y', 'SortColumnIndex=2', 'SortOrder=2']\n");
  // A new picker reads the section when it is built, so no call is needed to load the options.
  TAddMaterialsPicker again(*list.Get(), false, 0, source);
  EXPECT_TRUE(again.Options.ShowAllGroup);
  EXPECT_EQ(again.Options.SortColumnIndex, 2);
  // Without keeping the sort a new group drops it.
  again.Options.SortSubGroup = false;
  again.FocusGroup(1);
  // -1 stands for no sort column.
  EXPECT_EQ(again.Options.SortColumnIndex, -1);
}

TEST_F(AddMaterialsPicker, WithoutABaseThereIsNoPickerAndTheWindowStaysAsItWas) {
  // The setters return the former hook, which is put back at the end. The hooks outlive the test,
  // and the dialog one holds a reference to the local variable shown.
  const TPickerConnector oldConnector = SetPickerConnector([](TListMaterial&) { return nullptr; });
  int32_t shown = 0;
  // Answering true would look like OK to the caller, so both the count and the false result show
  // that the dialog was not reached.
  const TPickerDialog oldDialog = SetPickerDialog([&](TAddMaterialsPicker&) {
    ++shown;
    return true;
  });
  auto list = Furn();
  list->ListObjectMat.Add(1, 1).Name = "Лист";
  EXPECT_FALSE(ShowAddFurn(*list.Get(), 0));
  EXPECT_EQ(shown, 0);
  TUsedMaterialsWindow w(*list.Get(), TUsedMaterialsWindow::TMode::SheetChange);
  EXPECT_FALSE(
      w.Change([](TListMaterial& l, int32_t tab) { return ShowAddFurn(static_cast<TListMaterialFurn&>(l), tab); }));
  EXPECT_FALSE(w.ModeEdit);
  EXPECT_EQ(list->ListObjectMat.Count(), 1);
  SetPickerConnector(oldConnector);
  SetPickerDialog(oldDialog);
}

TEST_F(AddMaterialsPicker, ThePickerConnectsWithTheListsSettingsAndShowsTheBase) {
  // The picker makes its own connection here, so the fixture's one is closed first.
  Mdm.DisconnectBase();
  // "BaseSettings.xml" of the list's folder names the base.
  stoverk::TBaseOption& o = stoverk::BaseOption();
  o.SetBaseName(Base.FileName());
  o.SetDirectorySetting(Dir);
  o.SaveToFile(Dir + "BaseSettings.xml");
  // Emptied after saving, so the base name can come only from the file and not from the shared
  // options.
  o.SetBaseName("");
  std::vector<std::string> seen;
  // Takes the place of the real dialog. The names are copied out because the picker is not at hand
  // once ShowAddFurn returns.
  const TPickerDialog oldDialog = SetPickerDialog([&](TAddMaterialsPicker& p) {
    for (const TPickerGroup& g : p.Groups)
      seen.push_back(g.Name);
    return true;
  });
  auto list = Furn();
  EXPECT_TRUE(ShowAddFurn(*list.Get(), 0));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "ДСП"), 1);
  SetPickerDialog(oldDialog);
}

TEST_F(AddMaterialsPicker, TheBaseWindowsErrorComesAfterTheRefreshAndALostBaseCloses) {
  auto list = Furn();
  TFbPickerSource source(Mdm);
  TAddMaterialsPicker p(*list.Get(), false, 0, source);
  const size_t before = p.Groups.size();
  // Another group made in the base window shows afterwards, even when the
  // call fails.
  EXPECT_THROW(p.ShowBaseWindow([&] {
    Mdm.DisconnectBase();
    // Type 2 under the root, so the group shows without ShowAllGroup.
    Exec(Base.Db(), "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (30, 'Новая', 1, 2)");
    Base.Isql("SELECT 1 FROM RDB$DATABASE;");
    ASSERT_TRUE(Mdm.ConnectionBase(stoverk::BaseOption(), false));
    throw std::runtime_error("Procedure with name ShowMaterialBase was not found");
  }),
               std::runtime_error);
  // One group more although the exception got through: the groups are read again before the error
  // is passed on.
  EXPECT_EQ(p.Groups.size(), before + 1);
  // False tells the caller that the base is gone and the picker must close. The callback leaves
  // Mdm disconnected, so there is nothing to refresh from.
  EXPECT_FALSE(p.ShowBaseWindow([&] { Mdm.DisconnectBase(); }));
}

} // namespace
} // namespace mebrin
