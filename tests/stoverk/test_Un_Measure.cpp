/*
 * Tests the window that edits the units of measure and its dialog that replaces one unit by
 * another. TModalTurns queues the typed names, the answers and the dialog actions, which are used
 * up in order as the window asks for them. The edits are made in a transaction that OK keeps and
 * Cancel undoes. The outcome is then read with isql, outside the program's own connection.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "StoverkTestSupport.h"
#include "stoverk/Un_Measure.h"

namespace stoverk {
namespace {

using namespace std::chrono_literals;
using orv::test::TTestMaterialBase;
using test::IsqlRows;
using test::TModalTurns;

// Materials 1 and 2 and operation 1 on unit 6 "пог.м" once it is added;
// material 3 on unit 1.
class Measure : public ::testing::Test {
protected:
  // Material 3 is stored before Tmdm connects and thus lies outside the window's transaction, so
  // it survives a Cancel.
  void SetUp() override {
    test::Exec(Base, {"INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ID_MS) VALUES (3, 1, 'Винт', 1)"});
    Mdm = test::ConnectTo(Base.FileName());
  }
  // Drops the program's connection before isql reads the base. Mdm is empty afterwards, so this
  // belongs at the end of a test.
  std::vector<std::string> Read(const std::string& select) {
    Mdm.reset();
    return IsqlRows(Base, select);
  }
  // Uses tr2, where the added unit is visible before any commit; these rows therefore vanish
  // together with the unit when the window is cancelled.
  void UseNewUnit(int64_t id) {
    for (const char* sql : {"INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ID_MS) VALUES (1, 1, 'Кромка', ?)",
                            "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ID_MS) VALUES (2, 1, 'Профиль', ?)",
                            "INSERT INTO OPERATION (ID_O, ID_GRO, NAME_OPER, ID_MS) VALUES (1, 1, 'Кромление', ?)"})
      Mdm->tr2.ExecuteImmediate(sql, {id});
  }
  // Members are destroyed in reverse order, so the connection in Mdm is closed before Base goes.
  TTestMaterialBase Base;
  std::unique_ptr<Tmdm> Mdm;
  TModalTurns User;
};

TEST_F(Measure, AddRenameAndDeleteKeepTheFixedUnitsAndRefuseDuplicatesSilently) {
  TFrmMeasure w(*Mdm);
  ASSERT_EQ(w.Units().RecordCount(), 5);
  EXPECT_TRUE(w.IsFixed(0));
  EXPECT_TRUE(w.IsFixed(4));
  // The second name differs in case alone and counts as a duplicate: AddUnit answers false and
  // shows nothing.
  User.Input("пог.м").Input("ПОГ.М");
  EXPECT_TRUE(w.AddUnit());
  EXPECT_FALSE(w.IsFixed(5));
  EXPECT_EQ(w.Units().FieldAsInteger("ID_MS"), 6);
  EXPECT_FALSE(w.AddUnit());
  EXPECT_TRUE(User.Shown.empty());
  EXPECT_EQ(w.Units().RecordCount(), 6);

  // Only the case changed: the unit finds itself.
  User.Input("ПОГ.М");
  EXPECT_FALSE(w.RenameUnit());
  User.Input("м.пог");
  EXPECT_TRUE(w.RenameUnit());
  // Record 2 is one of the five fixed units, so both actions are refused, each with its own
  // message.
  w.Units().SetRecNo(2);
  EXPECT_FALSE(w.RenameUnit());
  EXPECT_FALSE(w.DeleteUnit());
  EXPECT_EQ(User.Shown, (std::vector<std::string>{"Переименовывать данный элемент запрещено",
                                                  "Удаление данного элемента запрещено"}));
  User.Shown.clear();
  User.Input("ящик");
  ASSERT_TRUE(w.AddUnit());
  // One answer is queued, for the first attempt; the second deletion asks again and goes through.
  User.Answers = {orv::mrNo};
  EXPECT_FALSE(w.DeleteUnit());
  EXPECT_TRUE(w.DeleteUnit());
  EXPECT_EQ(User.Shown,
            (std::vector<std::string>{"Удалить единицу измерения \"ящик\"?", "Удалить единицу измерения \"ящик\"?"}));
  EXPECT_TRUE(w.Close(true));
  EXPECT_EQ(Read("SELECT ID_MS || ':' || NAME_MEAS FROM MEASURE WHERE ID_MS > 5"),
            (std::vector<std::string>{"6:м.пог"}));
}

TEST_F(Measure, ReplacingMovesTheMaterialsOnlyAndOkPostsTheMaterialsEvent) {
  auto other = Base.SecondAttachment();
  std::atomic<int> heard{0};
  orv::TFbEventListener listener(*other, {"REFRESH_TABLE_4"}, [&](const std::string&, uint32_t n) { heard += n; });
  // Registered before the window opens, so the event posted on OK cannot be missed.
  listener.Register();

  User.Then<TFrmMeasure>([&](TFrmMeasure& w) {
    User.Input("пог.м");
    EXPECT_TRUE(w.AddUnit());
    UseNewUnit(6);
    // A replacement by the unit itself changes nothing.
    User.Then<TFrmRepMes>([](TFrmRepMes& f) {
      EXPECT_EQ(f.Source(), 5); // starts at the focused unit
      EXPECT_EQ(f.Replacement(), 0);
      EXPECT_EQ(f.List().size(), 6u);
      f.SetReplacement(5);
      return true;
    });
    EXPECT_FALSE(w.ReplaceUnit());
    User.Then<TFrmRepMes>([](TFrmRepMes& f) {
      // The dialog works with list positions, not keys: position 2 is the unit with key 3, which
      // the materials hold at the end.
      f.SetReplacement(2); // "м"
      return true;
    });
    EXPECT_TRUE(w.ReplaceUnit());
    EXPECT_EQ(w.Units().RecordCount(), 6); // the replaced unit stays
    return true;
  });
  EXPECT_TRUE(TFrmMeasure::ShowForm(*Mdm));
  // Events arrive asynchronously, so this waits up to 200 * 20 ms = 4 s and stops at the first
  // one.
  for (int i = 0; i < 200 && heard == 0; ++i)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(heard, 1);
  listener.Unregister();
  other.reset();
  // Materials 1 and 2 moved from unit 6 to 3, while the operation stays on 6.
  EXPECT_EQ(Read("SELECT 'M' || ID_M || ':' || ID_MS FROM MATERIAL UNION ALL "
                 "SELECT 'O' || ID_O || ':' || ID_MS FROM OPERATION ORDER BY 1"),
            (std::vector<std::string>{"M1:3", "M2:3", "M3:1", "O1:6"}));
}

TEST_F(Measure, CancelUndoesEverythingAndOkWithoutChangesAnswersFalse) {
  User.Then<TFrmMeasure>([&](TFrmMeasure& w) {
    User.Input("пог.м");
    EXPECT_TRUE(w.AddUnit());
    UseNewUnit(6);
    User.Then<TFrmRepMes>([](TFrmRepMes& f) {
      f.SetReplacement(0);
      return true;
    });
    EXPECT_TRUE(w.ReplaceUnit());
    // Records count from 0, so 5 is the added unit after the fixed ones at 0 to 4.
    w.Units().SetRecNo(5);
    EXPECT_TRUE(w.DeleteUnit());
    return false;
  });
  EXPECT_FALSE(TFrmMeasure::ShowForm(*Mdm));
  User.Then<TFrmMeasure>([](TFrmMeasure&) { return true; });
  EXPECT_FALSE(TFrmMeasure::ShowForm(*Mdm));
  // A cancelled replacement dialog gives -1 for both.
  int32_t source = 3, replacement = 1;
  User.Cancel();
  EXPECT_FALSE(TFrmRepMes::ShowForm({"a", "b"}, source, replacement));
  EXPECT_EQ(source, -1);
  EXPECT_EQ(replacement, -1);
  // Joining NULL to a text gives NULL in SQL, so COALESCE keeps a material without a unit visible
  // as '-'.
  EXPECT_EQ(Read("SELECT 'M' || ID_M || ':' || COALESCE(CAST(ID_MS AS VARCHAR(5)), '-') FROM MATERIAL UNION ALL "
                 "SELECT 'U' || COUNT(*) FROM MEASURE ORDER BY 1"),
            (std::vector<std::string>{"M3:1", "U5"}));
}

} // namespace
} // namespace stoverk
