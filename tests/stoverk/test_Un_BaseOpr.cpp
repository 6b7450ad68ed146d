/*
 * Drives the operation window against a Firebird base filled anew for each test: saved settings,
 * moving groups, copying and editing operations, pasting attendants and opening the reference
 * windows. Each dialog is answered by a step queued in User before the command that opens it, and
 * User.Shown collects the messages. Where a test checks the tables, it closes the window first and
 * then reads them through Read, which drops the fixture's connection.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/FileTestSupport.h"
#include "StoverkTestSupport.h"
#include "stoverk/Un_BaseOpr.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;
using test::IsqlRows;
using test::TModalTurns;

// Operation groups 3 "Сборка" (root 1), 4 "Упаковка" (root 2, type 1) with
// 5 "Коробки" below it; operations 1 "Шлифовка" (norm 0.2, class O0,
// attendant materials 1 count 1 and 2 count 3) and 2 "Покраска" (attendant
// operation 1) in group 3, 3 "Резка" in group 5. Materials 1 "Клей" and 2
// "Винт" in material group 3, 3 "Лак" in group 2. Operation 1 is the
// attendant of material group 2, of operation group 4, of material 3 and
// of operation 2; group 4 has material 1 with count 2.
class BaseOpr : public ::testing::Test {
protected:
  // Groups 1 and 2 are not inserted, because the new base already has them as roots. Norms are
  // stored twice, in the operation and in each attendant row, all as 0.2, so that a later change
  // can be followed through the tables. New operations are numbered from 11.
  void SetUp() override {
    test::Exec(
        Base,
        {"INSERT INTO GROUP_OPERATION (ID_GRO, NAME_GROUP, ENTRY, TYPE_GROUP) VALUES (3, 'Сборка', 1, 0)",
         "INSERT INTO GROUP_OPERATION (ID_GRO, NAME_GROUP, ENTRY, TYPE_GROUP) VALUES (4, 'Упаковка', 2, 1)",
         "INSERT INTO GROUP_OPERATION (ID_GRO, NAME_GROUP, ENTRY, TYPE_GROUP) VALUES (5, 'Коробки', 4, 1)",
         "INSERT INTO OPERATION (ID_O, ID_GRO, NAME_OPER, ARTICLE, OUTPUT_NORM) VALUES (1, 3, 'Шлифовка', 'S-1', 0.2)",
         "INSERT INTO OPERATION (ID_O, ID_GRO, NAME_OPER, ARTICLE) VALUES (2, 3, 'Покраска', 'A-1')",
         "INSERT INTO OPERATION (ID_O, ID_GRO, NAME_OPER) VALUES (3, 5, 'Резка')",
         "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY) VALUES (2, 'Плиты', 1)",
         "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY) VALUES (3, 'Прочее', 1)",
         "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT) VALUES (1, 3, 'Клей')",
         "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT) VALUES (2, 3, 'Винт')",
         "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT) VALUES (3, 2, 'Лак')",
         "INSERT INTO LINK_OPERATION_CLASS (ID_O, ID_CO) VALUES (1, 1)",
         "INSERT INTO ATTEND_MAT_OPER (ID_O, ID_M, COUNT_ATT) VALUES (1, 1, 1)",
         "INSERT INTO ATTEND_MAT_OPER (ID_O, ID_M, COUNT_ATT) VALUES (1, 2, 3)",
         "INSERT INTO ATTEND_OPER_OPER (ID_O, ID_ATT_O, ATT_OUT_NORM) VALUES (2, 1, 0.2)",
         "INSERT INTO ATTEND_OPER_GROUP_MAT (ID_GRM, ID_O, ATT_OUT_NORM) VALUES (2, 1, 0.2)",
         "INSERT INTO ATTEND_OPER_GROUP_OPER (ID_GRO, ID_O, ATT_OUT_NORM) VALUES (4, 1, 0.2)",
         "INSERT INTO ATTEND_OPER_MAT (ID_M, ID_O, ATT_OUT_NORM) VALUES (3, 1, 0.2)",
         "INSERT INTO ATTEND_MAT_GROUP_OPER (ID_GRO, ID_M, COUNT_ATT) VALUES (4, 1, 2)",
         "SET GENERATOR GEN_OPERATION_ID TO 10"});
    Folder = (orv::test::FirebirdTestRoot() / ("opr-settings-" + std::to_string(++Counter) + "/")).string();
    std::filesystem::create_directories(Folder);
    Options.SetDirectorySetting(Folder);
    Options.ListObjAccess() = {{2, true, true}};
    Mdm = test::ConnectTo(Base.FileName());
  }
  // Mdm is null after this call, so a window built on it must be gone by then.
  std::vector<std::string> Read(const std::string& select) {
    Mdm.reset();
    return IsqlRows(Base, select);
  }
  static inline int Counter = 0;
  TTestMaterialBase Base;
  std::string Folder;
  TBaseOption Options;
  std::unique_ptr<Tmdm> Mdm;
  TModalTurns User;
};

TEST_F(BaseOpr, ASortOnTheFirstColumnComesBackAndOtherElementsStay) {
  std::ofstream(Folder + "BaseSettings.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                "<Settings><Other><Value>7</Value></Other></Settings>";
  {
    TFrmBaseOpr w(*Mdm, Options);
    w.LoadSettings();
    w.Groups().Locate("ID_GRO", int64_t(3));
    // Column 0 must be saved as a real choice and not be taken for "no sort". Ascending order puts
    // A-1 before S-1.
    w.SetSort(0, 1);
    EXPECT_EQ(w.Operations().AsString(0, "ARTICLE"), "A-1");
    w.SaveSettings();
  }
  EXPECT_EQ(orv::test::RunCommand("python3 -c \"import xml.etree.ElementTree as E; r = E.parse('" + Folder +
                                  "BaseSettings.xml').getroot(); t = r.find('Table_Operation'); "
                                  "print(t.findtext('SortColumnIndex'), t.findtext('SortOrder'), "
                                  "r.findtext('Other/Value'))\""),
            "0 1 7\n");
  TFrmBaseOpr again(*Mdm, Options);
  again.LoadSettings();
  EXPECT_EQ(again.FocusedGroup(), 3);
  EXPECT_EQ(again.Operations().SortField(), "ARTICLE");
}

TEST_F(BaseOpr, AMovedGroupTakesItsNewRootsTypeAndRootsTakeNoOperations) {
  {
    TFrmBaseOpr w(*Mdm, Options);
    for (int64_t root : {1, 2}) {
      w.Groups().Locate("ID_GRO", root);
      EXPECT_FALSE(w.CanAddOperation());
      EXPECT_FALSE(w.AddOperation());
    }
    w.Groups().Locate("ID_GRO", int64_t(3));
    EXPECT_TRUE(w.CanAddOperation());
    // A new operation whose card is cancelled leaves no row behind.
    User.Then<TVarCallCardOperation>([](TVarCallCardOperation& c) {
      EXPECT_EQ(c.Operation->ID_GR(), 3);
      c.Operation->SetName("Сверление");
      return false;
    });
    EXPECT_FALSE(w.AddOperation());
    // The cancelled "Сверление" must also be gone from the window's list, not just from the table.
    EXPECT_EQ(w.Operations().RecordCount(), 2);
    w.SetActiveGroup(false);
    // Root 2 is a valid pick in the dialog, but operations may not lie directly in a root. The
    // command ends before the question, so no message is shown.
    User.Then<TFrmSelGr>([](TFrmSelGr& f) { return f.Groups().Locate("ID_GR", int64_t(2)); });
    EXPECT_FALSE(w.MoveOperations()); // into a root: nothing, no question
    EXPECT_TRUE(User.Shown.empty());
    w.SetActiveGroup(true);
    w.Groups().Locate("ID_GRO", int64_t(4));
    User.Then<TFrmSelGr>([](TFrmSelGr& f) { return f.Groups().Locate("ID_GR", int64_t(1)); });
    EXPECT_TRUE(w.MoveGroup());
  }
  // Group 4 now lies below root 1 and has changed from type 1 to 0. Group 5 keeps its parent 4 but
  // takes the new type as well, so the change must reach the whole subtree. The count of 3 shows
  // that neither the cancelled nor the refused command left a trace.
  EXPECT_EQ(Read("SELECT ID_GRO || ':' || ENTRY || ':' || TYPE_GROUP FROM GROUP_OPERATION WHERE ID_GRO > 3 "
                 "UNION ALL SELECT 'operations ' || COUNT(*) FROM OPERATION ORDER BY 1"),
            (std::vector<std::string>{"4:1:0", "5:4:0", "operations 3"}));
}

TEST_F(BaseOpr, ACopyTakesClassesAndAttendantsAndANewNormReachesEveryAttendantRow) {
  {
    TFrmBaseOpr w(*Mdm, Options);
    w.Groups().Locate("ID_GRO", int64_t(3));
    w.SetActiveGroup(false);
    ASSERT_TRUE(w.Operations().Locate("ID_O", int64_t(1)));
    User.Then<TVarCallCardOperation>([](TVarCallCardOperation& c) {
      // Rename tells the card's two uses apart: false for a copy, true for editing a stored
      // operation.
      EXPECT_FALSE(c.Rename);
      EXPECT_EQ(c.Operation->Name(), "Шлифовка");
      return false;
    });
    EXPECT_FALSE(w.CopyOperation());
    User.Then<TVarCallCardOperation>([](TVarCallCardOperation& c) {
      c.Operation->SetName("Шлифовка 2");
      return true;
    });
    EXPECT_TRUE(w.CopyOperation());
    EXPECT_EQ(w.Operations().FieldAsString("OPR_CLASS"), "O0 ");
    EXPECT_EQ(w.AttendMaterials().RecordCount(), 2);
    ASSERT_TRUE(w.Operations().Locate("ID_O", int64_t(1)));
    User.Then<TVarCallCardOperation>([](TVarCallCardOperation& c) {
      EXPECT_TRUE(c.Rename);
      c.Operation->SetOutNorm(0.3);
      // The flag asks for the new norm to be carried into the rows where the operation is an
      // attendant.
      c.UpdateNorm = true;
      return true;
    });
    EXPECT_TRUE(w.EditOperation());
  }
  // One query checks both results. The copy is number 12, as the cancelled one used up 11, and has
  // one class and two attendant materials. Each norm is read by a subquery that must give exactly
  // one row, so a second row in one of those tables would make the query fail; 0.3 times 10 gives
  // the four threes. RDB$DATABASE serves as a table with a single row.
  EXPECT_EQ(
      Read("SELECT 'copy ' || ID_O || ' ' || NAME_OPER || ' ' || (SELECT COUNT(*) FROM LINK_OPERATION_CLASS L WHERE "
           "L.ID_O = O.ID_O) || ' ' || (SELECT COUNT(*) FROM ATTEND_MAT_OPER A WHERE A.ID_O = O.ID_O) FROM OPERATION O "
           "WHERE ID_O > 3 UNION ALL SELECT 'norm ' || CAST((SELECT ATT_OUT_NORM FROM ATTEND_OPER_GROUP_MAT) * 10 AS "
           "INTEGER) || CAST((SELECT ATT_OUT_NORM FROM ATTEND_OPER_GROUP_OPER) * 10 AS INTEGER) || CAST((SELECT "
           "ATT_OUT_NORM FROM ATTEND_OPER_MAT) * 10 AS INTEGER) || CAST((SELECT ATT_OUT_NORM FROM ATTEND_OPER_OPER) * "
           "10 AS INTEGER) FROM RDB$DATABASE"),
      (std::vector<std::string>{"copy 12 Шлифовка 2 1 2", "norm 3333"}));
}

TEST_F(BaseOpr, PastingOverwritesCountsAndAClosedChainOrARefusedLockWritesNothing) {
  auto other = test::ConnectTo(Base.FileName());
  {
    TFrmBaseOpr w(*Mdm, Options);
    w.Groups().Locate("ID_GRO", int64_t(3));
    w.SetActiveGroup(false);
    ASSERT_TRUE(w.Operations().Locate("ID_O", int64_t(1)));
    ASSERT_EQ(w.AttendMaterials().RecordCount(), 2);
    // The numbers are rows of the attendant pane, here both of them: material 1 with count 1 and
    // material 2 with count 3.
    ASSERT_TRUE(w.CopyAttendMaterials({0, 1}));
    w.SetActiveGroup(true);
    w.Groups().Locate("ID_GRO", int64_t(4));
    EXPECT_EQ(w.Operations().RecordCount(), 0);
    // The other program takes the group after the subtree test.
    w.SetBusyTestPassedHook([&] { ASSERT_TRUE(AcquireLock(*other, TBaseTable::btGroupOperation, 4)); });
    // Refused at the lock, but the clipboard must survive: the same paste succeeds below without a
    // new copy.
    EXPECT_FALSE(w.PasteToGroup());
    EXPECT_EQ(User.Shown, std::vector<std::string>{LockedMessageText});
    ReleaseLock(*other, TBaseTable::btGroupOperation, 4);
    w.SetBusyTestPassedHook(nullptr);
    User.Shown.clear();
    EXPECT_TRUE(w.PasteToGroup());
    EXPECT_EQ(User.Shown, std::vector<std::string>{});

    // Operation 1 copied from operation 2's pane into its own group 3.
    w.Groups().Locate("ID_GRO", int64_t(3));
    w.SetActiveGroup(false);
    ASSERT_TRUE(w.Operations().Locate("ID_O", int64_t(2)));
    ASSERT_TRUE(w.CopyAttendOperations({}));
    w.SetActiveGroup(true);
    w.Groups().Locate("ID_GRO", int64_t(3));
    User.Shown.clear();
    // Operation 1 lies in group 3, so as an attendant of that group it would become its own
    // attendant.
    EXPECT_FALSE(w.PasteToGroup());
    EXPECT_EQ(User.Shown, std::vector<std::string>{AttendantLoopText});
  }
  other.reset();
  // Material 1 in group 4 goes from count 2 to the pasted 1, and material 2 is added with 3.
  // Operation 1 appears only for group 4, from the fixture, so the refused paste left no row for
  // group 3.
  EXPECT_EQ(Read("SELECT 'M ' || ID_GRO || ':' || ID_M || ':' || CAST(COUNT_ATT AS INTEGER) FROM "
                 "ATTEND_MAT_GROUP_OPER UNION ALL SELECT 'O ' || ID_GRO || ':' || ID_O FROM ATTEND_OPER_GROUP_OPER "
                 "ORDER BY 1"),
            (std::vector<std::string>{"M 4:1:1", "M 4:2:3", "O 4:1"}));
}

} // namespace
} // namespace stoverk

namespace stoverk {
namespace {

// The reference tables of the "Справочники" menu open their windows; the
// price classes refresh the operations only after a change.
TEST_F(BaseOpr, TheReferenceMenusOpenTheirWindows) {
  // Each step counts its window and closes it with false. The counters are needed because the
  // commands return false for a cancelled window, so the result alone would not show that it
  // opened.
  TFrmBaseOpr w(*Mdm, Options);
  int params = 0, hours = 0, series = 0;
  User.Then<TFrmParModel>([&](TFrmParModel&) {
    ++params;
    return false;
  });
  EXPECT_FALSE(w.ShowModelParams());
  User.Then<TFrmHourPrice>([&](TFrmHourPrice&) {
    ++hours;
    return false;
  });
  EXPECT_FALSE(w.ShowHourPrices()); // cancelled: nothing changed
  User.Then<TFrmCoeffCoef>([&](TFrmCoeffCoef&) {
    ++series;
    return false;
  });
  EXPECT_FALSE(w.ShowSeriesGroups());
  EXPECT_EQ(params, 1);
  EXPECT_EQ(hours, 1);
  EXPECT_EQ(series, 1);

  // Without the right to the operations nothing opens.
  Options.ListObjAccess() = {};
  TFrmBaseOpr readOnly(*Mdm, Options);
  readOnly.ShowModelParams();
  readOnly.ShowHourPrices();
  readOnly.ShowSeriesGroups();
  // The sum is still the 3 from the first window, so none of the three calls opened anything for a
  // user with an empty access list.
  EXPECT_EQ(params + hours + series, 3);
}

} // namespace
} // namespace stoverk
