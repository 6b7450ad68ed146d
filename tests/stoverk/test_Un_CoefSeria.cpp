/*
 * Checks the window that keeps groups of series coefficients with their quantity ranges, and the
 * small dialog in which a range is typed. The dialog is first tested alone, for its key filter,
 * its repair of bad fields and its closing test; the fixture then runs the window on a temporary
 * base. Dialog answers are queued ahead, and a nested dialog's answer is queued inside the
 * window's handler just before the call that opens it. The result is read from outside after the
 * connection has been dropped.
 */
#include <gtest/gtest.h>

#include "StoverkTestSupport.h"
#include "stoverk/Un_CoefSeria.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;
using test::IsqlRows;
using test::TModalTurns;
using F = TFrmCardCoef::TField;

class CoefSeria : public ::testing::Test {
protected:
  void SetUp() override { Mdm = test::ConnectTo(Base.FileName()); }
  // Ends the connection before reading, so it has to come after the window has closed.
  std::vector<std::string> Read(const std::string& select) {
    Mdm.reset();
    return IsqlRows(Base, select);
  }
  // The range dialog answered with four texts and the close test.
  void Range(const char* from, const char* to, const char* s, const char* e) {
    // Queues the answer and returns before the dialog opens, hence the capture by value. A range
    // that fails the closing test counts as Cancel, so AddRange would then give false.
    User.Then<TFrmCardCoef>([=](TFrmCardCoef& d) {
      d.SetText(F::fIntervalFrom, from);
      d.SetText(F::fIntervalTo, to);
      d.SetText(F::fCoefFrom, s);
      d.SetText(F::fCoefTo, e);
      return d.CloseQuery() == TFrmCardCoef::TCloseResult::Ok;
    });
  }
  TTestMaterialBase Base;
  std::unique_ptr<Tmdm> Mdm;
  TModalTurns User;
};

TEST(CardCoef, KeysEnterOrderAndBadFields) {
  TFrmCardCoef d(2, 20, 1.4, 1.1);
  EXPECT_EQ(d.Text(F::fIntervalFrom), "2");
  EXPECT_EQ(d.Text(F::fCoefFrom), "1.4");
  EXPECT_EQ(d.Text(F::fCoefTo), "1.1");
  // Range bounds take digits, and coefficients take the point as well. The comma and the minus are
  // refused, and the control keys 8 and 13 pass in the fields tried here. A refused key comes back
  // as 0.
  for (auto [f, key, passes] :
       {std::tuple{F::fIntervalFrom, U'7', true}, std::tuple{F::fIntervalFrom, U'a', false},
        std::tuple{F::fIntervalFrom, U'.', false}, std::tuple{F::fIntervalTo, char32_t(8), true},
        std::tuple{F::fCoefFrom, U'.', true}, std::tuple{F::fCoefTo, U',', false}, std::tuple{F::fCoefTo, U'-', false},
        std::tuple{F::fCoefTo, char32_t(13), true}})
    EXPECT_EQ(d.FilterKey(f, key), passes ? key : 0) << int(f) << " " << uint32_t(key);
  EXPECT_EQ(TFrmCardCoef::NextField(F::fIntervalFrom), F::fIntervalTo);
  EXPECT_EQ(TFrmCardCoef::NextField(F::fIntervalTo), F::fCoefFrom);
  EXPECT_EQ(TFrmCardCoef::NextField(F::fCoefTo), F::fOk);
  // Leaving a field repairs text that is not a number to "1": empty, a letter, a lone point, or
  // 99999999999, which does not fit 32 bits. Text that can be read stays as typed, so "1." is not
  // rewritten.
  for (auto [f, text, after] :
       {std::tuple{F::fIntervalFrom, "", "1"}, std::tuple{F::fIntervalTo, "x", "1"},
        std::tuple{F::fIntervalTo, "99999999999", "1"}, std::tuple{F::fIntervalTo, "12", "12"},
        std::tuple{F::fCoefFrom, "1.", "1."}, std::tuple{F::fCoefFrom, ".", "1"}, std::tuple{F::fCoefTo, "", "1"}}) {
    d.SetText(f, text);
    d.Leave(f);
    EXPECT_EQ(d.Text(f), after) << int(f) << " '" << text << "'";
  }
}

TEST(CardCoef, RangesMustStartAboveZeroAndEndAboveTheirStart) {
  TModalTurns user;
  // The end must lie strictly above the start, so 10 to 10 is refused. For 0 to 0 both rules are
  // broken and the message about zero is the one shown, which means the start is tested against
  // zero first.
  for (auto [from, to, message] : {std::tuple{"5", "3", IntervalBadText}, std::tuple{"10", "10", IntervalBadText},
                                   std::tuple{"0", "1", IntervalFromZeroText},
                                   std::tuple{"0", "0", IntervalFromZeroText}, std::tuple{"1", "2", ""}}) {
    TFrmCardCoef d(0, 0, 0, 0);
    d.SetText(F::fIntervalFrom, from);
    d.SetText(F::fIntervalTo, to);
    d.SetText(F::fCoefTo, "3"); // focus elsewhere before the close
    // User lives through the whole loop and its messages pile up, so the count is taken before the
    // close and compared after it.
    const size_t shown = user.Shown.size();
    const auto r = d.CloseQuery();
    if (*message) {
      EXPECT_EQ(r, TFrmCardCoef::TCloseResult::StayOpen) << from << "-" << to;
      ASSERT_EQ(user.Shown.size(), shown + 1);
      EXPECT_EQ(user.Shown.back(), message);
      // SetText had put the focus on the last field, so finding it on the first one shows that the
      // refusal moved it back.
      EXPECT_EQ(d.Focus(), F::fIntervalFrom);
    } else {
      EXPECT_EQ(r, TFrmCardCoef::TCloseResult::Ok);
      EXPECT_EQ(user.Shown.size(), shown);
    }
  }
}

TEST_F(CoefSeria, ARangeIsWrittenOnOkAndTheDialogReportsOnlyChanges) {
  User.Then<TFrmCoeffCoef>([this](TFrmCoeffCoef& w) {
    EXPECT_FALSE(w.AddRange()); // no group yet: no dialog
    User.Input("Корпуса");
    EXPECT_TRUE(w.AddGroup());
    Range("2", "20", "1.4", "1.1");
    EXPECT_TRUE(w.AddRange());
    EXPECT_TRUE(w.UpdatesCoef());
    // The dialog opens with the stored values and is confirmed as it stands. EditRange reports a
    // change and not a confirmation, hence false.
    User.Then<TFrmCardCoef>([](TFrmCardCoef& d) { return d.CloseQuery() == TFrmCardCoef::TCloseResult::Ok; });
    EXPECT_FALSE(w.EditRange()); // confirmed unchanged
    return w.CloseOk();
  });
  EXPECT_TRUE(TFrmCoeffCoef::ShowForm(*Mdm));
  // The casts to two decimals give the coefficients a fixed text, so 1.4 reads as 1.40 whatever
  // digits the stored number would print.
  EXPECT_EQ(Read("SELECT G.NAME_GROUP || '/' || INTERVAL_START || '/' || INTERVAL_END || '/' || "
                 "CAST(COEFFIC AS NUMERIC(6,2)) || '/' || CAST(COEFFIC_END AS NUMERIC(6,2)) "
                 "FROM COEF_SERIA C JOIN GROUP_COEF_SERIA G ON G.ID_GCS = C.ID_GCS"),
            (std::vector<std::string>{"Корпуса/2/20/1.40/1.10"}));
}

TEST_F(CoefSeria, GroupNamesAreUniqueAndCancelUndoesEverything) {
  test::Exec(Base, {"INSERT INTO GROUP_COEF_SERIA (ID_GCS, NAME_GROUP) VALUES (100, 'Фасады')"});
  User.Then<TFrmCoeffCoef>([this](TFrmCoeffCoef& w) {
    // Names are compared regardless of letter case, so this one clashes with Фасады from the base.
    // The rename below fails the same way against a group added in this window and not yet
    // confirmed.
    User.Input("ФАСАДЫ");
    EXPECT_FALSE(w.AddGroup());
    User.Input("Корпуса");
    EXPECT_TRUE(w.AddGroup());
    User.Input("Двери");
    EXPECT_TRUE(w.AddGroup());
    EXPECT_TRUE(w.Groups().Locate("NAME_GROUP", std::string("Фасады")));
    User.Input("корпуса");
    EXPECT_FALSE(w.RenameGroup());
    return false;
  });
  EXPECT_FALSE(TFrmCoeffCoef::ShowForm(*Mdm));
  // Корпуса and Двери were added with success and are gone, while the group stored before the
  // window opened stays.
  EXPECT_EQ(Read("SELECT NAME_GROUP FROM GROUP_COEF_SERIA"), (std::vector<std::string>{"Фасады"}));
}

TEST_F(CoefSeria, DeletingAGroupInUseAsksSoAndFreesItsOperations) {
  test::Exec(Base, {"INSERT INTO GROUP_COEF_SERIA (ID_GCS, NAME_GROUP) VALUES (101, 'Фасады')",
                    "INSERT INTO GROUP_COEF_SERIA (ID_GCS, NAME_GROUP) VALUES (102, 'Корпуса')",
                    "INSERT INTO COEF_SERIA (ID_GCS, INTERVAL_START, INTERVAL_END, COEFFIC) VALUES (101, 1, 10, 1.5)",
                    "INSERT INTO OPERATION (ID_O, NAME_OPER, ID_GCS) VALUES (1, 'Распил', 101)"});
  User.Then<TFrmCoeffCoef>([this](TFrmCoeffCoef& w) {
    EXPECT_TRUE(w.Groups().Locate("NAME_GROUP", std::string("Корпуса")));
    // Корпуса has no operation and gets the plain question, which is declined. The second deletion
    // finds no queued answer left and goes ahead by the default.
    User.Answers = {orv::mrNo};
    EXPECT_FALSE(w.DeleteGroup());
    EXPECT_EQ(User.Shown.back(), "Удалить группу \"Корпуса\"?");
    EXPECT_TRUE(w.Groups().Locate("NAME_GROUP", std::string("Фасады")));
    EXPECT_EQ(w.Ranges().RecordCount(), 1);
    EXPECT_TRUE(w.DeleteGroup());
    EXPECT_EQ(User.Shown.back(), "Группа \"Фасады\" используется в базе. Удалить?");
    return w.CloseOk();
  });
  EXPECT_TRUE(TFrmCoeffCoef::ShowForm(*Mdm));
  // The operation itself survives with an empty reference, read as 0 by COALESCE, and the group's
  // range is gone, so the text is 0/0.
  EXPECT_EQ(Read("SELECT COALESCE(ID_GCS, 0) || '/' || (SELECT COUNT(*) FROM COEF_SERIA) FROM OPERATION"),
            (std::vector<std::string>{"0/0"}));
}

TEST_F(CoefSeria, PickModeNeedsAGroup) {
  // With no group to focus there is nothing to pick, so even OK gives false and the caller's 9
  // stays.
  User.Then<TFrmCoeffCoef>([](TFrmCoeffCoef& w) { return w.CloseOk(); });
  int32_t id = 9;
  EXPECT_FALSE(TFrmCoeffCoef::GetID(*Mdm, id));
  EXPECT_EQ(id, 9);
  test::Exec(Base, {"INSERT INTO GROUP_COEF_SERIA (ID_GCS, NAME_GROUP) VALUES (4, 'Фасады')"});
  User.Then<TFrmCoeffCoef>([](TFrmCoeffCoef& w) {
    // A double click counts as a choice while picking; in the plain window further down the same
    // call does nothing and answers false.
    EXPECT_TRUE(w.DoubleClickGroup());
    return w.CloseOk();
  });
  EXPECT_TRUE(TFrmCoeffCoef::GetID(*Mdm, id));
  EXPECT_EQ(id, 4);
  User.Then<TFrmCoeffCoef>([](TFrmCoeffCoef& w) {
    EXPECT_FALSE(w.DoubleClickGroup());
    return w.CloseOk();
  });
  EXPECT_FALSE(TFrmCoeffCoef::ShowForm(*Mdm)); // no change
}

// The last write, made on OK, refused by the base: the error is shown and
// the window stays open with what was done; cancelling then undoes it all
// and answers false.
TEST_F(CoefSeria, ARefusedFinalWriteKeepsTheWindowOpen) {
  // The trigger refuses the deletion of this one group name, so the other writes of the window
  // succeed and the failure falls on the cached deletion that OK sends.
  test::Exec(Base, {"INSERT INTO GROUP_COEF_SERIA (ID_GCS, NAME_GROUP) VALUES (100, 'Запрет')",
                    "CREATE EXCEPTION E_REFUSED 'delete refused'",
                    "CREATE TRIGGER T_REFUSE FOR GROUP_COEF_SERIA BEFORE DELETE AS BEGIN "
                    "IF (OLD.NAME_GROUP = 'Запрет') THEN EXCEPTION E_REFUSED; END"});
  User.Then<TFrmCoeffCoef>([this](TFrmCoeffCoef& w) {
    User.Input("Корпуса");
    EXPECT_TRUE(w.AddGroup());
    Range("1", "10", "1.5", "1");
    EXPECT_TRUE(w.AddRange());
    EXPECT_TRUE(w.Groups().Locate("NAME_GROUP", std::string("Запрет")));
    EXPECT_TRUE(w.DeleteGroup()); // cached until OK
    EXPECT_FALSE(w.CloseOk());
    EXPECT_NE(User.Shown.back().find("delete refused"), std::string::npos) << User.Shown.back();
    // One row is left in view, Корпуса: the refused deletion is still pending in the cache, so the
    // other group stays hidden until it is written or dropped.
    EXPECT_EQ(w.Groups().RecordCount(), 1);
    EXPECT_TRUE(w.Groups().UpdatesPending());
    return false;
  });
  EXPECT_FALSE(TFrmCoeffCoef::ShowForm(*Mdm));
  // The new group and its range were already written in the window's transaction, so this result
  // shows that Cancel took them back too.
  EXPECT_EQ(Read("SELECT NAME_GROUP || '/' || (SELECT COUNT(*) FROM COEF_SERIA) FROM GROUP_COEF_SERIA"),
            (std::vector<std::string>{"Запрет/0"}));
}

} // namespace
} // namespace stoverk
