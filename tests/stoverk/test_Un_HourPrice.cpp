/*
 * Drives the window of hourly prices with scripted user turns and then checks what reached
 * CLASS_PRICE_OPER. User.Then queues a function for the next window of the given type; it runs
 * inside ShowForm or GetIDHour, and its result decides whether the window closes as accepted.
 * Inputs and answers have to be queued before the action that asks for them. Rows are edited in
 * the window first and written by CloseOk, so a cancelled window leaves the table alone.
 */
#include <gtest/gtest.h>

#include "StoverkTestSupport.h"
#include "stoverk/Un_HourPrice.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;
using test::IsqlRows;
using test::TModalTurns;

class HourPrice : public ::testing::Test {
protected:
  void SetUp() override { Mdm = test::ConnectTo(Base.FileName()); }
  std::vector<std::string> Classes() {
    // Closes the program's connection before isql reads the table. Mdm is null afterwards, so this
    // has to be the last step of a test that shows windows.
    Mdm.reset();
    return IsqlRows(Base, "SELECT ID_CP || '/' || CUR_NUM_REC || '/' || PRICE_HOUR_NORM FROM CLASS_PRICE_OPER "
                          "ORDER BY ID_CP");
  }
  TTestMaterialBase Base;
  // Declared after Base and therefore destroyed before it, so the connection ends while the base
  // still exists.
  std::unique_ptr<Tmdm> Mdm;
  TModalTurns User;
};

TEST_F(HourPrice, NumbersFollowTheHighestAndADuplicateCostChangesNothing) {
  User.Then<TFrmHourPrice>([this](TFrmHourPrice& w) {
    EXPECT_FALSE(w.PickMode());
    User.Input("8.5");
    EXPECT_TRUE(w.Add());
    EXPECT_EQ(w.Prices().AsInteger(1, "CUR_NUM_REC"), 2);
    User.Input("10"); // the cost of class 1
    // Record numbers count from 0, so this is the class just added with 8.5. The input 10 repeats
    // the cost of class 1: Edit is refused and 8.5 stays.
    w.Prices().SetRecNo(1);
    EXPECT_FALSE(w.Edit());
    EXPECT_DOUBLE_EQ(w.Prices().AsDouble(1, "PRICE_HOUR_NORM"), 8.5);
    User.Input("8.5");
    EXPECT_FALSE(w.Add());
    EXPECT_EQ(w.Prices().RecordCount(), 2);

    User.Answers = {orv::mrYes};
    w.Prices().SetRecNo(1);
    EXPECT_TRUE(w.Delete());
    EXPECT_EQ(User.Shown.back(), "Удалить тариф \"2\"?");
    User.Input("9");
    EXPECT_TRUE(w.Add());
    EXPECT_EQ(w.Prices().AsInteger(1, "CUR_NUM_REC"), 2); // one above the highest, now 1
    return w.CloseOk();
  });
  EXPECT_TRUE(TFrmHourPrice::ShowForm(*Mdm));
  const auto rows = Classes();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "1/1/10.00000000000000");
  // Only the end is compared, since the key of the new class is not fixed by this test. 9 has one
  // digit before the point and 10 has two, hence fifteen zeros here and fourteen above.
  EXPECT_TRUE(rows[1].ends_with("/2/9.000000000000000")) << rows[1];
}

TEST_F(HourPrice, NumbersAreNotReusedBelowTheHighest) {
  User.Then<TFrmHourPrice>([this](TFrmHourPrice& w) {
    for (const char* cost : {"12", "15"}) {
      User.Input(cost);
      EXPECT_TRUE(w.Add());
    }
    // Row 1 is the class with cost 12 and number 2. After its deletion the highest number is still
    // 3, so the next one is 4 and the gap remains.
    w.Prices().SetRecNo(1);
    EXPECT_TRUE(w.Delete()); // class 2
    User.Input("20");
    EXPECT_TRUE(w.Add());
    EXPECT_EQ(w.Prices().AsInteger(w.Prices().RecNo(), "CUR_NUM_REC"), 4);
    return w.CloseOk();
  });
  EXPECT_TRUE(TFrmHourPrice::ShowForm(*Mdm));
}

TEST_F(HourPrice, ClassOneCannotGoAndCancelOrAnUnchangedOkWritesNothing) {
  User.Then<TFrmHourPrice>([this](TFrmHourPrice& w) {
    w.Prices().SetRecNo(0);
    EXPECT_FALSE(w.Delete());
    EXPECT_EQ(User.Shown.back(), "Удаление данного элемента запрещено");
    for (const char* cost : {"12", "15"}) {
      User.Input(cost);
      EXPECT_TRUE(w.Add());
    }
    // A cancel: the two classes added above exist only in the window and are dropped with it.
    return false;
  });
  EXPECT_FALSE(TFrmHourPrice::ShowForm(*Mdm));
  User.Then<TFrmHourPrice>([](TFrmHourPrice& w) { return w.CloseOk(); });
  EXPECT_FALSE(TFrmHourPrice::ShowForm(*Mdm)); // no change: not reported as one
  EXPECT_EQ(Classes(), (std::vector<std::string>{"1/1/10.00000000000000"}));
}

TEST_F(HourPrice, PickModeAnswersTheFocusedClassAndADoubleClickClosesOnlyThere) {
  // Key 7, number 2 and row 1 all differ, so an answer of 7 can only be the key.
  test::Exec(Base, {"INSERT INTO CLASS_PRICE_OPER (ID_CP, CUR_NUM_REC, PRICE_HOUR_NORM) VALUES (7, 2, 30)"});
  User.Then<TFrmHourPrice>([](TFrmHourPrice& w) {
    EXPECT_TRUE(w.PickMode());
    w.Prices().SetRecNo(1);
    EXPECT_TRUE(w.DoubleClick());
    return w.CloseOk();
  });
  int32_t id = 0;
  EXPECT_TRUE(TFrmHourPrice::GetIDHour(*Mdm, id));
  EXPECT_EQ(id, 7);

  User.Then<TFrmHourPrice>([this](TFrmHourPrice& w) {
    EXPECT_FALSE(w.PickMode()); // pick mode lasted only for that call
    w.Prices().SetRecNo(1);
    User.Input("31");
    EXPECT_FALSE(w.DoubleClick()); // edits instead
    EXPECT_DOUBLE_EQ(w.Prices().AsDouble(1, "PRICE_HOUR_NORM"), 31);
    return false;
  });
  EXPECT_FALSE(TFrmHourPrice::ShowForm(*Mdm));
  User.Cancel();
  // A value other than the earlier answer, to show that a cancel leaves the caller's variable
  // untouched.
  id = 5;
  EXPECT_FALSE(TFrmHourPrice::GetIDHour(*Mdm, id));
  EXPECT_EQ(id, 5);
}

// A write the base refuses is shown; the window keeps its rows, so that
// the user can mend them, and a cancel afterwards reports no change.
TEST_F(HourPrice, ARefusedWriteKeepsTheWindowOpenWithItsEdits) {
  // The trigger refuses cost 13 alone, so one pending row can be written and the other cannot.
  test::Exec(Base, {"CREATE EXCEPTION E_REFUSED 'cost refused'",
                    "CREATE TRIGGER T_REFUSE FOR CLASS_PRICE_OPER BEFORE INSERT AS BEGIN "
                    "IF (NEW.PRICE_HOUR_NORM = 13) THEN EXCEPTION E_REFUSED; END"});
  User.Then<TFrmHourPrice>([this](TFrmHourPrice& w) {
    User.Input("12");
    EXPECT_TRUE(w.Add());
    User.Input("13");
    EXPECT_TRUE(w.Add());
    EXPECT_FALSE(w.CloseOk());
    EXPECT_NE(User.Shown.back().find("cost refused"), std::string::npos) << User.Shown.back();
    EXPECT_EQ(w.Prices().RecordCount(), 3);
    EXPECT_TRUE(w.Prices().UpdatesPending());
    // The refused row is mended from 13 to 14 and the same window is accepted again. The final
    // count of three rows proves that the 12 sent along in the first attempt was not stored twice.
    User.Input("14");
    w.Prices().SetRecNo(2);
    EXPECT_TRUE(w.Edit());
    return w.CloseOk();
  });
  EXPECT_TRUE(TFrmHourPrice::ShowForm(*Mdm));

  User.Then<TFrmHourPrice>([this](TFrmHourPrice& w) {
    User.Input("13");
    EXPECT_TRUE(w.Add());
    EXPECT_FALSE(w.CloseOk());
    return false; // the user gives up
  });
  EXPECT_FALSE(TFrmHourPrice::ShowForm(*Mdm));
  const auto rows = Classes();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[1].ends_with("/2/12.00000000000000")) << rows[1];
  EXPECT_TRUE(rows[2].ends_with("/3/14.00000000000000")) << rows[2];
}

} // namespace
} // namespace stoverk
