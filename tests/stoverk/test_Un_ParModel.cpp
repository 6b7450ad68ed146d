/*
 * Covers three windows over the tables GROUP_PARAM_MODEL and PARAM_MODEL: the parameter list, the
 * hole diameters and the groove kinds. Each test queues what the user does in User, then opens the
 * window through a static call or builds it directly. Edits made in a window last only if its turn
 * ends with OK, so the tests finish by reading the tables. Rows with an id above 1000 are the
 * user's, lower ones are built in.
 */
#include <gtest/gtest.h>

#include "StoverkTestSupport.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_Groove.h"
#include "stoverk/Un_ParModel.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;
using test::IsqlRows;
using test::TModalTurns;

class ParModel : public ::testing::Test {
protected:
  void SetUp() override { Mdm = test::ConnectTo(Base.FileName()); }
  // Closes the connection before isql reads, so Mdm is null afterwards and this has to be the last
  // step of a test.
  std::vector<std::string> Read(const std::string& select) {
    Mdm.reset();
    return IsqlRows(Base, select);
  }
  // Moves the current row of the group list; the parameter or hole list then shows that group's
  // rows. False means that no such group is listed.
  static bool FocusGroup(TBaseDataSet& groups, int32_t id) { return groups.Locate("ID_GRPM", int64_t(id)); }
  TTestMaterialBase Base;
  std::unique_ptr<Tmdm> Mdm;
  TModalTurns User;
};

TEST_F(ParModel, TheListFollowsTheSubGroupToggle) {
  TFrmParModel w(*Mdm);
  EXPECT_TRUE(w.ShowSubGroups());
  ASSERT_TRUE(FocusGroup(w.Groups(), 9)); // no parameters of its own
  EXPECT_EQ(w.Params().RecordCount(), 4); // those of 10 to 13
  // Without subgroups only the focused group's own parameters count, so group 9 drops from 4 rows
  // to 0.
  w.ToggleSubGroups();
  EXPECT_FALSE(w.ShowSubGroups());
  EXPECT_EQ(w.Params().RecordCount(), 0);
  ASSERT_TRUE(FocusGroup(w.Groups(), 5));
  ASSERT_GT(w.Params().RecordCount(), 1);
  // Compares each row with the one before it, hence the start at 1; equal names are allowed.
  for (int32_t row = 1; row < w.Params().RecordCount(); ++row) // by name
    EXPECT_LE(w.Params().AsString(row - 1, "NAME_PAR"), w.Params().AsString(row, "NAME_PAR"));
  ASSERT_TRUE(w.Params().Locate("ID_PM", int64_t(19)));
  EXPECT_EQ(w.Params().FieldAsString("ALl_NAME"), "Периметр панели");
  EXPECT_EQ(w.Params().FieldAsString("NAME_MEAS"), "м");
}

TEST_F(ParModel, PickModeAnswersBothIdsEvenForAnEmptyList) {
  User.Then<TFrmParModel>([](TFrmParModel& w) {
    // A double click picks only when the window was opened to pick. The same call answers false
    // under ShowForm below.
    EXPECT_TRUE(w.DoubleClickParam());
    EXPECT_TRUE(FocusGroup(w.Groups(), 5));
    EXPECT_TRUE(w.Params().Locate("ID_PM", int64_t(19)));
    return true;
  });
  // Starting from -1 shows that both ids are really written, also when the answer is 0.
  int32_t pm = -1, ms = -1;
  EXPECT_TRUE(TFrmParModel::GetIDParam(*Mdm, pm, ms));
  EXPECT_EQ(pm, 19);
  EXPECT_EQ(ms, 3);
  // Group 9 has no parameters of its own, so with subgroups off there is no row to pick. OK still
  // answers true, and both ids become 0.
  User.Then<TFrmParModel>([](TFrmParModel& w) {
    w.ToggleSubGroups();
    EXPECT_TRUE(FocusGroup(w.Groups(), 9));
    return true;
  });
  EXPECT_TRUE(TFrmParModel::GetIDParam(*Mdm, pm, ms));
  EXPECT_EQ(pm, 0);
  EXPECT_EQ(ms, 0);
  User.Then<TFrmParModel>([](TFrmParModel& w) {
    EXPECT_FALSE(w.DoubleClickParam());
    return false;
  });
  EXPECT_FALSE(TFrmParModel::ShowForm(*Mdm));
}

TEST_F(ParModel, HoleDiametersAreUserParametersOfTheirGroup) {
  User.Then<TFrmPMHole>([this](TFrmPMHole& w) {
    std::vector<int64_t> groups;
    for (int32_t row = 0; row < w.Groups().RecordCount(); ++row)
      groups.push_back(w.Groups().AsInteger(row, "ID_GRPM"));
    // Only the root 9 and the groups 11, 12 and 13 are offered; group 10, whose parameters the
    // list above includes, is not.
    EXPECT_EQ(groups, (std::vector<int64_t>{9, 11, 12, 13}));
    EXPECT_FALSE(w.Add()); // the root: no input box
    EXPECT_TRUE(FocusGroup(w.Groups(), 13));
    EXPECT_EQ(w.Holes().RecordCount(), 0); // the built-in parameter is not the user's
    User.Input("8");
    EXPECT_TRUE(w.Add());
    User.Input("8");
    EXPECT_FALSE(w.Add()); // the same group: refused
    // Renaming 8 to 8 is refused too.
    User.Input("8");
    w.Holes().SetRecNo(0);
    EXPECT_FALSE(w.Rename());
    EXPECT_TRUE(FocusGroup(w.Groups(), 12));
    // A diameter must be unique only within its group: 8 already exists in 13 and is still
    // accepted in 12.
    for (const char* d : {"4.5", "8"}) {
      User.Input(d);
      EXPECT_TRUE(w.Add());
    }
    // Going back to 13 makes its single hole the current row again, so the rename turns that 8
    // into 10.
    EXPECT_TRUE(FocusGroup(w.Groups(), 13));
    User.Input("10");
    EXPECT_TRUE(w.Rename());
    return w.CloseOk();
  });
  EXPECT_TRUE(TFrmPMHole::ShowFrom(*Mdm));
  // NAME_PAR is fixed by the group and VALUE_PAR holds the diameter. The renamed 10 still comes
  // first in ID_PM order, because a rename keeps the row and its id.
  EXPECT_EQ(Read("SELECT ID_GRPM || '/' || NAME_PAR || '/' || VALUE_PAR || '/' || ID_MS || '/' || USER_PAR || '/' || "
                 "IIF(ID_PM > 1000, 'U', 'S') FROM PARAM_MODEL WHERE USER_PAR = 1 ORDER BY ID_PM"),
            (std::vector<std::string>{"13/Количество торцевых отверстий D = /10/1/1/U",
                                      "12/Количество глухих отверстий D = /4.5/1/1/U",
                                      "12/Количество глухих отверстий D = /8/1/1/U"}));
}

TEST_F(ParModel, HoleEditsAreUndoneByCancelAndDeletionAsks) {
  // A diameter stored before the window opens, so that Cancel has a deletion to undo as well as an
  // addition.
  test::Exec(Base, {"INSERT INTO PARAM_MODEL (ID_PM, ID_GRPM, NAME_PAR, VALUE_PAR, ID_MS, USER_PAR) "
                    "VALUES (1500, 11, 'Количество сквозных отверстий D = ', '5', 1, 1)"});
  User.Then<TFrmPMHole>([this](TFrmPMHole& w) {
    EXPECT_TRUE(FocusGroup(w.Groups(), 11));
    User.Input("6");
    EXPECT_TRUE(w.Add());
    // Row 0 is the stored 5, as the question's text confirms, not the 6 just added.
    w.Holes().SetRecNo(0);
    EXPECT_TRUE(w.Delete());
    EXPECT_EQ(User.Shown.back(), "Удалить диаметр 5 ?");
    return false;
  });
  EXPECT_FALSE(TFrmPMHole::ShowFrom(*Mdm));
  // The added 6 is gone and the deleted 5 is back.
  EXPECT_EQ(Read("SELECT VALUE_PAR FROM PARAM_MODEL WHERE USER_PAR = 1"), (std::vector<std::string>{"5"}));
}

TEST_F(ParModel, AnEditorOpensOnlyBehindItsGroupLock) {
  // A second connection plays another user; a lock it holds has to keep this one out.
  auto other = test::ConnectTo(Base.FileName());
  ASSERT_TRUE(AcquireLock(*other, TBaseTable::btGroupParModel, GroupParHoles));
  TFrmParModel w(*Mdm);
  EXPECT_FALSE(w.EditHoles()); // no window step: none may open
  EXPECT_EQ(User.Shown, (std::vector<std::string>{LockedMessageText}));
  ReleaseLock(*other, TBaseTable::btGroupParModel, GroupParHoles);

  // Free now: the editor runs, holding the lock, which goes with it.
  User.Then<TFrmPMHole>([&other](TFrmPMHole& h) {
    // Tried from inside the open editor: the lock is taken for as long as the window runs, so the
    // other connection cannot get it.
    EXPECT_FALSE(AcquireLock(*other, TBaseTable::btGroupParModel, GroupParHoles));
    EXPECT_TRUE(FocusGroup(h.Groups(), 11));
    return h.CloseOk();
  });
  EXPECT_TRUE(w.EditHoles());
  EXPECT_TRUE(AcquireLock(*other, TBaseTable::btGroupParModel, GroupParHoles));

  int32_t calls = 0;
  // The setter hands back the previous editor. It is put back at the end because the setting is
  // static and this lambda refers to the local calls, which does not outlive the test.
  auto old = TFrmParModel::SetHardwareEditor([&calls](Tmdm&) { return ++calls > 0; });
  EXPECT_TRUE(w.EditHardware());
  EXPECT_EQ(calls, 1);
  TFrmParModel::SetHardwareEditor(std::move(old));
}

// ---- groove kinds ----

TEST_F(ParModel, AGrooveKindComesWithItsThreeParametersWhichFollowARename) {
  User.Then<TFrmGroove>([this](TFrmGroove& w) {
    EXPECT_EQ(w.FormCaption(), "Параметр с панели - \"Пазы\"");
    EXPECT_TRUE(w.CanEdit());
    EXPECT_EQ(w.Kinds().RecordCount(), 0); // the built-in "Общие" below 14 is no kind
    User.Input("Паз 6 мм");
    EXPECT_TRUE(w.Add());
    EXPECT_TRUE(w.ModifyData() && w.ExecSQL());
    User.Input("Паз 8 мм");
    EXPECT_TRUE(w.Rename());
    // Matches the new name "Паз 8 мм" when case is ignored, so a rename counts for the duplicate
    // check at once.
    User.Input("ПАЗ 8 ММ");
    EXPECT_FALSE(w.Add());
    EXPECT_TRUE(User.Shown.empty()); // refused silently
    return w.CloseOk();
  });
  EXPECT_TRUE(TFrmGroove::ShowForm(*Mdm, false));
  // Each parameter carries the kind's name in VALUE_PAR, so a rename has to rewrite all three rows
  // along with the group. Measure 3 is the one shown as "м" for parameter 19 above.
  EXPECT_EQ(Read("SELECT G.NAME_GROUP || '/' || G.ENTRY || '/' || G.USER_GROUP || '/' || "
                 "IIF(G.ID_GRPM > 1000, 'U', 'S') || '/' || P.NAME_PAR || '/' || P.VALUE_PAR || '/' || "
                 "P.ID_MS FROM GROUP_PARAM_MODEL G JOIN PARAM_MODEL P ON P.ID_GRPM = G.ID_GRPM WHERE G.USER_GROUP = 1 "
                 "ORDER BY P.ID_PM"),
            (std::vector<std::string>{"Паз 8 мм/14/1/U/Длина паза/Паз 8 мм/3",
                                      "Паз 8 мм/14/1/U/Длина криволинейной части паза/Паз 8 мм/3",
                                      "Паз 8 мм/14/1/U/Длина прямолинейной части паза/Паз 8 мм/3"}));
}

TEST_F(ParModel, CancelRemovesANewKindWithItsParameters) {
  User.Then<TFrmGroove>([this](TFrmGroove& w) {
    User.Input("Паз 4 мм");
    EXPECT_TRUE(w.Add());
    return false;
  });
  EXPECT_FALSE(TFrmGroove::ShowForm(*Mdm, false));
  EXPECT_EQ(Read("SELECT COUNT(*) FROM PARAM_MODEL P JOIN GROUP_PARAM_MODEL G ON G.ID_GRPM = P.ID_GRPM "
                 "WHERE G.USER_GROUP = 1"),
            (std::vector<std::string>{"0"}));
}

TEST_F(ParModel, PickingAGrooveAnswersNameOrIdAndThePickOnlyChooserCannotEdit) {
  test::Exec(
      Base,
      {"INSERT INTO GROUP_PARAM_MODEL (ID_GRPM, NAME_GROUP, ENTRY, USER_GROUP) VALUES (1001, 'Паз 6 мм', 14, 1)",
       "INSERT INTO GROUP_PARAM_MODEL (ID_GRPM, NAME_GROUP, ENTRY, USER_GROUP) VALUES (1002, 'Паз 8 мм', 14, 1)"});
  User.Then<TFrmGroove>([](TFrmGroove& w) {
    EXPECT_EQ(w.FormCaption(), "Пазы");
    EXPECT_TRUE(w.DoubleClick());
    // Row 1 is the second kind, "Паз 8 мм" with id 1002.
    w.Kinds().SetRecNo(1);
    return w.CloseOk();
  });
  std::string name;
  EXPECT_TRUE(TFrmGroove::GetNameGroove(*Mdm, name, true));
  EXPECT_EQ(name, "Паз 8 мм");
  // No row is chosen here, so OK answers the first kind, 1001.
  User.Then<TFrmGroove>([](TFrmGroove& w) { return w.CloseOk(); });
  int32_t id = 0;
  EXPECT_TRUE(TFrmGroove::GetIDGroove(*Mdm, id, false));
  EXPECT_EQ(id, 1001);

  User.Then<TFrmGroove>([](TFrmGroove& w) {
    EXPECT_FALSE(w.CanEdit());
    EXPECT_FALSE(w.Add()); // no input box either
    EXPECT_FALSE(w.Rename());
    EXPECT_FALSE(w.Delete());
    // Moving through the list still works where editing is refused, so a kind can be picked.
    w.Kinds().SetRecNo(1);
    return w.CloseOk();
  });
  EXPECT_TRUE(TFrmGroove::PickGrooveName(*Mdm, name));
  EXPECT_EQ(name, "Паз 8 мм");
  User.Then<TFrmGroove>([](TFrmGroove& w) {
    EXPECT_FALSE(w.DoubleClick()); // a plain window does not pick
    return w.CloseOk();
  });
  EXPECT_FALSE(TFrmGroove::ShowForm(*Mdm, false)); // nothing changed
}

} // namespace
} // namespace stoverk
