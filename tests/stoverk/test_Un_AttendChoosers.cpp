/*
 * Exercises the two choosers that attach materials and operations to an owner, against a Firebird
 * test base and a settings folder of its own. A test queues a callback with User.Then and then
 * calls ShowForm. The callback plays the user inside the modal form, and its return value ends
 * that turn. What was stored is read afterwards through isql or a Python XML parser, so the checks
 * don't depend on the classes under test. The last test builds the chooser directly, because it
 * only asks which focus permits adding.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "StoverkTestSupport.h"
#include "stoverk/Un_AttendChoosers.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;
using test::IsqlRows;
using test::TModalTurns;

// Material group 2 "Плиты" with materials 1 "Клей" and 2 "МДФ"; operation
// group 3 "Сборка" with operations 1 "Шлифовка" (norm 0.2) and 2 "Покраска".
class AttendChoosers : public ::testing::Test {
protected:
  void SetUp() override {
    test::Exec(Base, {"INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY) VALUES (2, 'Плиты', 1)",
                      "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (1, 2, 'Клей', 'K-1')",
                      "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (2, 2, 'МДФ', 'M-1')",
                      "INSERT INTO GROUP_OPERATION (ID_GRO, NAME_GROUP, ENTRY) VALUES (3, 'Сборка', 1)",
                      "INSERT INTO OPERATION (ID_O, ID_GRO, NAME_OPER, OUTPUT_NORM) VALUES (1, 3, 'Шлифовка', 0.2)",
                      "INSERT INTO OPERATION (ID_O, ID_GRO, NAME_OPER) VALUES (2, 3, 'Покраска')"});
    Folder = (orv::test::FirebirdTestRoot() / ("att-settings-" + std::to_string(++Counter) + "/")).string();
    std::filesystem::create_directories(Folder);
    // Each test gets a directory of its own, so a group remembered by one test can't be focused in
    // the next. The trailing slash in Folder matters, since the tests append "BaseSettings.xml" to
    // it without a separator.
    Options.SetDirectorySetting(Folder);
    Mdm = test::ConnectTo(Base.FileName());
  }
  std::vector<std::string> Read(const std::string& select) {
    // Drops the test's own connection before isql looks at the base. Mdm is null from here on, so
    // Read has to be the last use of the data module in a test.
    Mdm.reset();
    return IsqlRows(Base, select);
  }
  static inline int Counter = 0;
  // Members are destroyed in reverse order, so Mdm, declared after Base, disconnects before the
  // base it is attached to goes away.
  TTestMaterialBase Base;
  std::string Folder;
  TBaseOption Options;
  std::unique_ptr<Tmdm> Mdm;
  TModalTurns User;
};

// Covers both directions of linking: a material added to an operation group, then an operation
// added to a material. The count starts at 0 in the first case and at 1 in the second, and only
// the second carries an output norm.
TEST_F(AttendChoosers, NewLinksTakeTheTableDefaultsAndTheOperationsNormOnce) {
  User.Then<TFrmAttChooser>([&](TFrmAttChooser& c) {
    EXPECT_EQ(c.Caption(), "Добавить материалы в расчеты для группы \"Сборка\"");
    EXPECT_TRUE(c.Groups().Locate("ID_GR", int64_t(2)));
    EXPECT_TRUE(c.Items().Locate("NAME_MAT", std::string("Клей")));
    EXPECT_TRUE(c.AddItem());
    EXPECT_EQ(c.Attendants().FieldAsInteger("COUNT_ATT"), 0);
    // The answer has to be queued before EditCount, which asks for the number while it runs.
    User.Input("0.05");
    EXPECT_TRUE(c.EditCount());
    return c.CloseQuery();
  });
  EXPECT_TRUE(TFrmAttMat::ShowForm(*Mdm, Options, TBaseTable::btGroupOperation, 3, "Сборка"));
  User.Then<TFrmAttChooser>([&](TFrmAttChooser& c) {
    EXPECT_EQ(c.Caption(), "Добавить операции в расчеты для материала \"МДФ\"");
    EXPECT_TRUE(c.Groups().Locate("ID_GR", int64_t(3)));
    EXPECT_TRUE(c.Items().Locate("NAME_OPER", std::string("Шлифовка")));
    EXPECT_TRUE(c.AddItem());
    // A second add of the same operation is refused and leaves one row, so the count isn't raised
    // either.
    EXPECT_FALSE(c.AddItem()); // once
    EXPECT_EQ(c.Attendants().RecordCount(), 1);
    EXPECT_EQ(c.Attendants().FieldAsInteger("COUNT_ATT"), 1);
    EXPECT_DOUBLE_EQ(c.Attendants().AsDouble(0, "ATT_OUT_NORM"), 0.2);
    return c.CloseQuery();
  });
  EXPECT_TRUE(TFrmAttOpr::ShowForm(*Mdm, Options, TBaseTable::btMaterial, 2, "МДФ"));
  // Reopened: the group focused last.
  User.Then<TFrmAttChooser>([](TFrmAttChooser& c) {
    // The owner is now material 1 instead of 2, yet group 3 is focused again: the remembered group
    // belongs to the chooser and not to the owner.
    EXPECT_EQ(c.Groups().FieldAsInteger("ID_GR"), 3);
    return true;
  });
  // The callback returned true, and the result is still false, because accepting a form in which
  // nothing was edited doesn't count as a change.
  EXPECT_FALSE(TFrmAttOpr::ShowForm(*Mdm, Options, TBaseTable::btMaterial, 1, "Клей")); // no change
  // Fractions are scaled to integers so that the text compares exactly: 0.05 * 100 gives the 5 in
  // "MGO 3:1:5", and 0.2 * 10 gives the final 2 in "OM 2:1:1:2". ORDER BY 1 fixes the order of the
  // two halves of the union.
  EXPECT_EQ(Read("SELECT 'MGO ' || ID_GRO || ':' || ID_M || ':' || CAST(COUNT_ATT * 100 AS INTEGER) FROM "
                 "ATTEND_MAT_GROUP_OPER UNION ALL SELECT 'OM ' || ID_M || ':' || ID_O || ':' || CAST(COUNT_ATT AS "
                 "INTEGER) || ':' || CAST(ATT_OUT_NORM * 10 AS INTEGER) FROM ATTEND_OPER_MAT ORDER BY 1"),
            (std::vector<std::string>{"MGO 3:1:5", "OM 2:1:1:2"}));
}

TEST_F(AttendChoosers, AClosedChainKeepsTheChooserOpenAndCancelLeavesTheOwnerAsItWas) {
  Mdm->tr2.ExecuteImmediate("INSERT INTO ATTEND_OPER_OPER (ID_O, ID_ATT_O) VALUES (2, 1)");
  // The link must be committed here. The final check reads from another connection, and the
  // cancelled chooser must have a stored state to fall back to.
  Mdm->tr2.CommitRetaining();
  User.Then<TFrmAttChooser>([&](TFrmAttChooser& c) {
    EXPECT_TRUE(c.Groups().Locate("ID_GR", int64_t(3)));
    EXPECT_TRUE(c.Items().Locate("NAME_OPER", std::string("Покраска")));
    EXPECT_TRUE(c.AddItem()); // 1 -> 2 while 2 -> 1
    // The loop check runs on closing, not on adding, so AddItem above succeeds and the refusal
    // comes here with a single message. Returning false then cancels, and the new link 1 -> 2 is
    // dropped while 2 -> 1 stays.
    EXPECT_FALSE(c.CloseQuery());
    EXPECT_EQ(User.Shown, std::vector<std::string>{AttendantLoopText});
    return false;
  });
  EXPECT_FALSE(TFrmAttOpr::ShowForm(*Mdm, Options, TBaseTable::btOperation, 1, "Шлифовка"));
  EXPECT_EQ(Read("SELECT ID_O || ':' || ID_ATT_O FROM ATTEND_OPER_OPER"), (std::vector<std::string>{"2:1"}));
}

// The text of each child of the root's element, as python3's xml.etree
// reads the settings file: "element/child=value" lines.
std::string ReadSettingsWithPython(const std::string& file, const std::string& element) {
  const std::string script = file + ".py";
  {
    // The inner scope closes the stream, so the script is completely on disk before python3
    // starts.
    std::ofstream f(script);
    f << "import sys, xml.etree.ElementTree as E\n"
         "root = E.parse(sys.argv[1]).getroot()\n"
         "for e in root.findall(sys.argv[2]):\n"
         "    for c in e:\n"
         "        print(e.tag + '/' + c.tag + '=' + (c.text or ''))\n";
  }
  // Error output is merged into the result, so a settings file that can't be parsed shows up as a
  // traceback in the failed comparison.
  std::string out = orv::test::RunCommand("python3 '" + script + "' '" + file + "' '" + element + "' 2>&1");
  std::filesystem::remove(script);
  return out;
}

TEST_F(AttendChoosers, TheFocusedGroupIsStoredPerChooserAndOtherElementsStay) {
  {
    // The seed holds a stale group number and an extra child in the material chooser's element, an
    // unrelated element, and no element for the operation chooser. That covers rewriting,
    // preserving and creating.
    std::ofstream f(Folder + "BaseSettings.xml");
    f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings><Table_Material><SortOrder>1</SortOrder>"
         "</Table_Material><Table_AttendMaterial><IDActiveGroup>7</IDActiveGroup><Old>1</Old>"
         "</Table_AttendMaterial></Settings>\n";
  }
  User.Then<TFrmAttChooser>([&](TFrmAttChooser& c) {
    EXPECT_TRUE(c.Groups().Locate("ID_GR", int64_t(2)));
    return false;
  });
  // Both choosers are cancelled in this test, and the focused group is stored all the same:
  // remembering it is independent of saving links.
  EXPECT_FALSE(TFrmAttMat::ShowForm(*Mdm, Options, TBaseTable::btMaterial, 1, "Клей"));
  User.Then<TFrmAttChooser>([&](TFrmAttChooser& c) {
    EXPECT_TRUE(c.Groups().Locate("ID_GR", int64_t(3)));
    return false;
  });
  EXPECT_FALSE(TFrmAttOpr::ShowForm(*Mdm, Options, TBaseTable::btMaterial, 1, "Клей"));
  const std::string file = Folder + "BaseSettings.xml";
  // Emptied and rewritten: the stale child is gone.
  EXPECT_EQ(ReadSettingsWithPython(file, "Table_AttendMaterial"), "Table_AttendMaterial/IDActiveGroup=2\n");
  EXPECT_EQ(ReadSettingsWithPython(file, "Table_AttendOperation"), "Table_AttendOperation/IDActiveGroup=3\n");
  EXPECT_EQ(ReadSettingsWithPython(file, "Table_Material"), "Table_Material/SortOrder=1\n");
}

TEST_F(AttendChoosers, AddingIsOfferedOnlyWhileTheSourceListHasTheFocus) {
  using F = TFrmAttChooser::TFocus;
  struct TCase {
    bool Operations;
    int64_t Group;
    F Focus;
    bool Enabled;
  };
  // Material group 2 has two materials, the root's subtree too; operation
  // group 1 (root) has both operations below it. An empty material group 9
  // leaves the list without rows: the material chooser then refuses, the
  // operation chooser (empty group 9 as well) does not ask.
  test::Exec(Base, {"INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY) VALUES (9, 'Пусто', 1)",
                    "INSERT INTO GROUP_OPERATION (ID_GRO, NAME_GROUP, ENTRY) VALUES (9, 'Пусто', 1)"});
  const std::vector<TCase> cases = {
      {false, 2, F::Items, true},  {false, 2, F::Tree, false},      {false, 2, F::Attendants, false},
      {false, 9, F::Items, false}, {true, 3, F::Items, true},       {true, 3, F::Tree, false},
      {true, 9, F::Items, true},   {true, 9, F::Attendants, false},
  };
  for (const auto& c : cases) {
    TFrmAttChooser chooser(*Mdm, Options, TBaseTable::btMaterial, 1, "Клей", c.Operations);
    ASSERT_TRUE(chooser.Groups().Locate("ID_GR", c.Group));
    // Confirms the premise of the table first, that group 9 gives an empty list and the others
    // don't; otherwise an expected refusal could come from the wrong cause.
    EXPECT_EQ(chooser.Items().RecordCount() > 0, c.Group != 9);
    EXPECT_EQ(chooser.AddEnabledOnFocus(c.Focus), c.Enabled)
        << c.Operations << " " << c.Group << " " << static_cast<int>(c.Focus);
  }
}

} // namespace
} // namespace stoverk
