/*
 * Tests the cost items window: deleting a selection, adding and editing through the card,
 * filtering, and the limits of a read-only user. User supplies the answers to modal cards and
 * collects the messages shown. A second connection holds a lock and listens for the refresh event,
 * standing for another user at work. Stored rows are checked through isql after the window is
 * gone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "StoverkTestSupport.h"
#include "stoverk/Un_BaseCost.h"

namespace stoverk {
namespace {

using namespace std::chrono_literals;
using orv::test::TTestMaterialBase;
using test::IsqlRows;
using test::TModalTurns;

// Cost group 2 "Доставка" with the items 1 "Транспорт" (T-1) and 2
// "Разгрузка".
class BaseCost : public ::testing::Test {
protected:
  void SetUp() override {
    // The two items have hand-written ids, so the generator is moved to 10; new items start at 11
    // and can't collide with them.
    test::Exec(Base, {"INSERT INTO GROUP_COSTS (ID_GRC, NAME_GROUP, ENTRY) VALUES (2, 'Доставка', 1)",
                      "INSERT INTO COSTS (ID_C, ID_GRC, NAME_COST, ARTICLE) VALUES (1, 2, 'Транспорт', 'T-1')",
                      "INSERT INTO COSTS (ID_C, ID_GRC, NAME_COST, ARTICLE) VALUES (2, 2, 'Разгрузка', 'R-1')",
                      "SET GENERATOR GEN_COSTS_ID TO 10"});
    Options.ListObjAccess() = {{3, true, true}};
    Mdm = test::ConnectTo(Base.FileName());
  }
  std::vector<std::string> Read(const std::string& select) {
    // Closes the test's connection first and leaves Mdm null, so the window using it must already
    // be destroyed. The tests that call Read put the window in an inner scope for that.
    Mdm.reset();
    return IsqlRows(Base, select);
  }
  TTestMaterialBase Base;
  TBaseOption Options;
  std::unique_ptr<Tmdm> Mdm;
  TModalTurns User;
};

TEST_F(BaseCost, DeletingTwoItemsSkipsTheOneEditedElsewhereAndPostsOneEvent) {
  auto other = test::ConnectTo(Base.FileName());
  ASSERT_TRUE(AcquireLock(*other, TBaseTable::btCosts, 1, 2));
  // Atomic because the listener may report from a thread of its own. Adding n counts each posted
  // event, even when several arrive in one notification.
  std::atomic<int> heard{0};
  orv::TFbEventListener listener(other->db1, {"REFRESH_TABLE_6"}, [&](const std::string&, uint32_t n) { heard += n; });
  listener.Register();
  {
    TFrmBaseCost w(*Mdm, Options);
    EXPECT_FALSE(w.CanAddCost());
    EXPECT_FALSE(w.AddCost());
    w.Groups().Locate("ID_GRC", int64_t(2));
    EXPECT_TRUE(w.CanAddCost());
    ASSERT_EQ(w.Costs().RecordCount(), 2);
    EXPECT_EQ(w.Costs().AsString(0, "NAME_COST"), "Разгрузка");
    EXPECT_EQ(w.Costs().AsInteger(0, "BOL_FUNC"), 0);
    // Rows are sorted by name, so row 0 is item 2 and row 1 is item 1, the locked one. The
    // deletion reports success although the locked row was skipped.
    w.SetSelection({0, 1});
    EXPECT_TRUE(w.DeleteCosts());
    EXPECT_EQ(User.Shown, (std::vector<std::string>{"Удалить все выбранные статьи затрат?",
                                                    "Невозможно удалить статью затрат \"Транспорт\". Используется "
                                                    "другим пользователем"}));
    // The whole tree is busy: no article is cleared.
    User.Shown.clear();
    EXPECT_FALSE(w.DeleteAllArticles());
    EXPECT_EQ(User.Shown, std::vector<std::string>{LockedMessageText});
  }
  // Waits up to 200 * 20 ms, or 4 seconds, for the first event. The further pause gives a second
  // event time to arrive, since the test requires exactly one for the whole deletion.
  for (int i = 0; i < 200 && heard == 0; ++i)
    std::this_thread::sleep_for(20ms);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(heard, 1);
  // The listener works on the connection of other, so it is unregistered before that connection is
  // released.
  listener.Unregister();
  other.reset();
  EXPECT_EQ(Read("SELECT NAME_COST || ':' || ARTICLE FROM COSTS"), (std::vector<std::string>{"Транспорт:T-1"}));
}

TEST_F(BaseCost, ANewItemIsMadeInTheCardAndACancelledCardLeavesNoRow) {
  {
    TFrmBaseCost w(*Mdm, Options);
    w.Groups().Locate("ID_GRC", int64_t(2));
    User.Then<TVarCallCardCost>([](TVarCallCardCost& c) {
      EXPECT_FALSE(c.Rename);
      EXPECT_EQ(c.Cost->ID_GR(), 2);
      c.Cost->SetName("Сборка");
      return false;
    });
    EXPECT_FALSE(w.AddCost());
    EXPECT_EQ(w.Costs().RecordCount(), 2);
    User.Then<TVarCallCardCost>([](TVarCallCardCost& c) {
      c.Cost->SetName("Упаковка");
      c.Cost->SetArticle("U-1");
      c.Cost->SetFunc("M1 * 0.1");
      return true;
    });
    EXPECT_TRUE(w.AddCost());
    EXPECT_EQ(w.Costs().FieldAsString("NAME_COST"), "Упаковка");
    // BOL_FUNC is 1 as the card stored a formula; items without one show 0, as in the deletion
    // test.
    EXPECT_EQ(w.Costs().FieldAsInteger("BOL_FUNC"), 1);
    User.Then<TVarCallCardCost>([](TVarCallCardCost& c) {
      EXPECT_TRUE(c.Rename);
      EXPECT_EQ(c.Cost->Func(), "M1 * 0.1");
      c.Cost->SetName("Упаковка 2");
      return false;
    });
    EXPECT_FALSE(w.EditCost());
  }
  // The id is 12 because the cancelled card had already drawn 11 from the generator, and
  // generators don't give numbers back. The name without " 2" shows that the cancelled edit wasn't
  // stored.
  EXPECT_EQ(Read("SELECT ID_C || ':' || NAME_COST || ':' || FUNC_CALC FROM COSTS WHERE ID_C > 2"),
            (std::vector<std::string>{"12:Упаковка:M1 * 0.1"}));
}

TEST_F(BaseCost, AReadOnlyUserFiltersButRunsNoCommand) {
  Options.ListObjAccess() = {{3, true, false}};
  TFrmBaseCost w(*Mdm, Options);
  EXPECT_TRUE(w.NoAccessWrite());
  w.Groups().Locate("ID_GRC", int64_t(2));
  w.SetFilterField(0);
  // Field 0 is the article: "r-" matches only 'R-1', and the lower case letter shows that the
  // comparison ignores case.
  w.SetFilterText("r-");
  w.ApplyFilter();
  ASSERT_EQ(w.Costs().RecordCount(), 1);
  EXPECT_EQ(w.Costs().FieldAsString("NAME_COST"), "Разгрузка");
  EXPECT_FALSE(w.EditCost());
  EXPECT_FALSE(w.AddGroup());
  EXPECT_EQ(User.Shown.size(), 2u);
}

} // namespace
} // namespace stoverk
