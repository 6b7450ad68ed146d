/*
 * Tests the data layer that windows share: record locks between connections, change events that
 * reload other programs' windows, look-ups, and updates of attendants, links, dimensions and
 * reports. Most tests open one or two Tmdm connections on a temporary base; work goes through tr2
 * and is committed by the test, never by the function under test. Events travel from a listener to
 * a dispatcher, here TTaskQueue, and run when the test pumps them. Where isql reads the base, the
 * test disconnects first.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "../support/FirebirdTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_MainDM.h"

// The leak suppressions of the program are written in test_Un_ExtEmptyBase.cpp.

// The thread sanitizer's deadlock detector leaves out the embedded engine:
// it holds more locks at once than the detector can follow (its check
// fails inside the engine). Races are still reported.
extern "C" __attribute__((used, visibility("default"))) const char* __tsan_default_options() {
  // The sanitizer's run-time finds this function by its name, so it needs C linkage and must stay
  // visible in the program. In a build without the sanitizer it has no caller there.
  return "detect_deadlocks=0";
}
// The embedded engine and the client library are not instrumented and
// keep their own threads (page writer, event delivery, the remote event
// connection) in step by means the sanitizer does not see: the calls they
// make themselves (copies, reads and writes of pages and sockets) are left
// out; our code, the listener's callback included, stays checked.
extern "C" __attribute__((used, visibility("default"))) const char* __tsan_default_suppressions() {
  // One suppression per line. The names must match the file names of the loaded libraries, so a
  // change of engine version means changing them here as well.
  return "called_from_lib:libEngine12.so\ncalled_from_lib:libfbclient.so.2\n";
}
#if defined(__SANITIZE_THREAD__)
// A library left out that way must stay loaded to the end: the engine,
// which the client library loads as a plug-in and unloads at exit, is
// pinned before its first use.
namespace {
// A namespace-scope constant, so the library is loaded before main and ahead of the first
// connection. RTLD_NODELETE keeps it mapped even after the client library closes its own handle.
const bool EnginePinned = [] {
  return dlopen((std::string(orv::test::TPrivateFirebirdServer::EngineDir) + "/plugins/libEngine12.so").c_str(),
                RTLD_NOW | RTLD_NODELETE) != nullptr;
}();
} // namespace
#endif

namespace stoverk {
namespace {

using namespace std::chrono_literals;
using orv::TFbDatabase;
using orv::TFbQuery;
using orv::TFbTransaction;
using orv::test::TNotingPresenter;
using orv::test::TTestMaterialBase;

// The first column of the first row in a transaction of its own ("<none>",
// "<null>").
std::string One(TFbDatabase& db, const std::string& sql, const std::vector<orv::TFbValue>& params = {}) {
  // A read transaction of its own sees committed data, so tests use this helper to tell committed
  // changes from those still open in tr2.
  TFbTransaction t(db, orv::TFbTransactionKind::Read);
  TFbQuery q(t, sql);
  q.Execute(params);
  // No row and an empty value give different texts, so a check cannot mistake one for the other.
  if (!q.Next()) return "<none>";
  return q.IsNull(q.FieldName(0)) ? "<null>" : q.AsString(q.FieldName(0));
}

// The tasks handed to the dispatcher, run when the test pumps them.
class TTaskQueue {
public:
  // The function returned holds a pointer to this queue, so the queue has to outlive whatever
  // module or listener may still call it. The tests declare it before the modules for that reason.
  // Tasks come in from the listener's thread, hence the lock.
  TEventDispatcher Dispatcher() {
    return [this](std::function<void()> task) {
      std::lock_guard<std::mutex> g(FLock);
      FTasks.push_back(std::move(task));
      FCv.notify_all();
    };
  }
  // Leaves the task in the queue for Pump. The condition is tested before waiting, so a task that
  // arrived earlier is not missed, and a false wake-up does not end the wait. False means that the
  // time ran out with the queue empty.
  bool WaitForTask(std::chrono::milliseconds limit = 10s) {
    std::unique_lock<std::mutex> l(FLock);
    return FCv.wait_for(l, limit, [&] { return !FTasks.empty(); });
  }
  // Runs what is queued; the number of tasks run.
  int Pump() {
    // The tasks are swapped out under the lock and run after it is released. A task that queues
    // another would otherwise block on the mutex its own thread holds. Such a new task waits for
    // the next call and is not counted in this one.
    std::deque<std::function<void()>> tasks;
    {
      std::lock_guard<std::mutex> g(FLock);
      tasks.swap(FTasks);
    }
    for (auto& t : tasks)
      t();
    return static_cast<int>(tasks.size());
  }

private:
  std::mutex FLock;
  std::condition_variable FCv;
  std::deque<std::function<void()>> FTasks;
};

// A test base with a few records: material groups 2 "Плиты" and 3
// "Кромки" under the root; materials 1 "Лак", 2 "Стол" (C-1), 3
// "Кромка 'Люкс'" (E-1, an apostrophe in its name); operation groups 3
// under root 1 and 4 under 3 with operations 3 and 7; cost group 2 with
// cost item 1.
class DMBaseMat : public ::testing::Test {
protected:
  void SetUp() override {
    // A separate attachment writes the records and is closed at the end of SetUp, so the
    // connections under test start on committed data.
    auto db = Base.SecondAttachment();
    TFbTransaction t(*db);
    // Groups come before their members and parent groups before child groups. The name with
    // apostrophes is passed as a parameter, so it needs no quoting in the statement.
    const std::vector<std::pair<std::string, std::vector<orv::TFbValue>>> rows = {
        {"INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (2, 'Плиты', 1, 2)", {}},
        {"INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (3, 'Кромки', 1, 3)", {}},
        {"INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (1, 2, 'Лак', 'A-7')", {}},
        {"INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (2, 2, 'Стол', 'C-1')", {}},
        {"INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (3, 3, ?, 'E-1')",
         {std::string("Кромка 'Люкс'")}},
        {"INSERT INTO GROUP_OPERATION (ID_GRO, NAME_GROUP, ENTRY) VALUES (3, 'Распил', 1)", {}},
        {"INSERT INTO GROUP_OPERATION (ID_GRO, NAME_GROUP, ENTRY) VALUES (4, 'Кромление', 3)", {}},
        {"INSERT INTO OPERATION (ID_O, ID_GRO, NAME_OPER) VALUES (3, 4, 'Пиление')", {}},
        {"INSERT INTO OPERATION (ID_O, ID_GRO, NAME_OPER) VALUES (7, 4, 'Сверление')", {}},
        {"INSERT INTO GROUP_COSTS (ID_GRC, NAME_GROUP, ENTRY) VALUES (2, 'Доставка', 1)", {}},
        {"INSERT INTO COSTS (ID_C, ID_GRC, NAME_COST) VALUES (1, 2, 'Транспорт')", {}},
    };
    for (const auto& [sql, params] : rows)
      t.ExecuteImmediate(sql, params);
    t.Commit();
  }
  // A connection of its own to the base, as another program would have.
  std::unique_ptr<Tmdm> Connect() {
    auto m = std::make_unique<Tmdm>();
    TBaseOption o;
    o.SetBaseName(Base.FileName());
    // A failed connection is reported but does not stop the test, since a function that returns a
    // value cannot use ASSERT.
    EXPECT_TRUE(m->ConnectionBase(o, false));
    return m;
  }
  TTestMaterialBase Base;
  TNotingPresenter Presenter{orv::mrNo};
};

// ---- locks ----

TEST_F(DMBaseMat, ALockKeepsOtherConnectionsOutUntilItsHolderReleasesIt) {
  auto a = Connect(), b = Connect();
  // A's window has its update transaction open with a change in it: the
  // lock is still seen by B at once.
  a->tr2.ExecuteImmediate("UPDATE OPERATION SET ARTICLE = 'x' WHERE ID_O = 5");
  // The lock has to be committed apart from tr2, or B could not see it while A's window is still
  // open. The next check shows that taking it did not end A's transaction either.
  EXPECT_TRUE(AcquireLock(*a, TBaseTable::btOperation, 5, 4));
  EXPECT_TRUE(a->tr2.Active());
  // The row reads table number 5 for operations, record 5 and group 4. The group is stored with
  // the lock so that GroupInUse can answer without looking up the record.
  EXPECT_EQ(One(b->db1, "SELECT NUMBER_TABLE || '/' || ID_RECORD || '/' || ID_REC_ADD FROM LOGS"), "5/5/4");
  // Taking it again is granted to the holder and adds no row.
  EXPECT_TRUE(AcquireLock(*a, TBaseTable::btOperation, 5, 4));
  EXPECT_EQ(One(b->db1, "SELECT COUNT(*) FROM LOGS"), "1");

  EXPECT_FALSE(AcquireLock(*b, TBaseTable::btOperation, 5, 4));
  // The same record key of another kind is another record.
  EXPECT_TRUE(AcquireLock(*b, TBaseTable::btMaterial, 5, 2));
  EXPECT_TRUE(ReleaseLock(*b, TBaseTable::btMaterial, 5));

  // Group in use: the parent group of 4 and 4 itself, for the others only.
  EXPECT_TRUE(GroupInUse(*b, TBaseTable::btGroupOperation, 3));
  EXPECT_TRUE(GroupInUse(*b, TBaseTable::btGroupOperation, 4));
  EXPECT_FALSE(GroupInUse(*b, TBaseTable::btGroupMaterial, 1));
  EXPECT_FALSE(GroupInUse(*a, TBaseTable::btGroupOperation, 3));

  // B's release removes nothing of A's.
  EXPECT_FALSE(ReleaseLock(*b, TBaseTable::btOperation, 5));
  EXPECT_EQ(One(b->db1, "SELECT COUNT(*) FROM LOGS"), "1");
  EXPECT_FALSE(AcquireLock(*b, TBaseTable::btOperation, 5, 4));

  EXPECT_TRUE(ReleaseLock(*a, TBaseTable::btOperation, 5));
  // Releasing twice does no harm; the second call finds nothing and says so.
  EXPECT_FALSE(ReleaseLock(*a, TBaseTable::btOperation, 5));
  EXPECT_TRUE(AcquireLock(*b, TBaseTable::btOperation, 5, 4));
  EXPECT_FALSE(GroupInUse(*b, TBaseTable::btGroupOperation, 3));
  EXPECT_TRUE(GroupInUse(*a, TBaseTable::btGroupOperation, 3));
  // A's rollback of its window does not take B's lock away.
  a->tr2.Rollback();
  EXPECT_FALSE(AcquireLock(*a, TBaseTable::btOperation, 5, 4));
}

TEST_F(DMBaseMat, TheLocksOfAnEndedOrGoneConnectionAreFree) {
  auto a = Connect(), b = Connect();
  // Without a group the record's own key goes into the group column, so 9 is read back below.
  EXPECT_TRUE(AcquireLock(*a, TBaseTable::btMaterial, 9)); // no group: the record itself
  EXPECT_EQ(One(b->db1, "SELECT ID_REC_ADD FROM LOGS WHERE NUMBER_TABLE = 4"), "9");
  EXPECT_FALSE(AcquireLock(*b, TBaseTable::btMaterial, 9));
  a->DisconnectBase(); // ends without releasing: the end releases
  EXPECT_EQ(One(b->db1, "SELECT COUNT(*) FROM LOGS"), "0");
  EXPECT_TRUE(AcquireLock(*b, TBaseTable::btMaterial, 9));
  EXPECT_TRUE(ReleaseLock(*b, TBaseTable::btMaterial, 9));
  // A connection that went without a word (an older program's, here a
  // bare attachment) holds its lock until it is proven gone.
  {
    // This attachment calls the lock procedure itself and is then destroyed without any release.
    // While it lives, inside the block, B is refused; once the block ends, B's attempt succeeds.
    auto gone = Base.SecondAttachment();
    orv::TFbTransaction t(*gone);
    t.ExecuteImmediate("EXECUTE PROCEDURE PR_LOGS_EXISTS_ADD(4, 9, 0)");
    t.Commit();
    EXPECT_FALSE(AcquireLock(*b, TBaseTable::btMaterial, 9));
  }
  EXPECT_TRUE(AcquireLock(*b, TBaseTable::btMaterial, 9));
  auto c = Connect();
  // The lock taken over from the vanished attachment is now an ordinary lock of B, so a third
  // connection is refused.
  EXPECT_FALSE(AcquireLock(*c, TBaseTable::btMaterial, 9));
}

TEST_F(DMBaseMat, TheLockedAndLoopMessages) {
  ShowLockedMessage();
  ShowAttendantLoopMessage();
  EXPECT_EQ(Presenter.Shown,
            (std::vector<std::string>{"Работа с данным элементом запрещена. Используется другим пользователем",
                                      "Замкнутый цикл сопутствий"}));
}

// ---- events ----

struct THooks {
  int Materials = 0, Operations = 0, Costs = 0;
  // The callbacks capture the address of this object, so it has to be alive whenever the module
  // runs them. Attaching another THooks replaces all three.
  void Attach(Tdm& dm) {
    dm.SetOnUpdateMaterials([this] { ++Materials; });
    dm.SetOnUpdateOperations([this] { ++Operations; });
    dm.SetOnUpdateCosts([this] { ++Costs; });
  }
  // The order is materials, operations, cost items, and the expected lists in the tests rely on
  // it.
  std::vector<int> Counts() const { return {Materials, Operations, Costs}; }
};

TEST(DMBaseMatEvents, EventNumbersReloadTheirWindows) {
  struct TCase {
    const char* Name;
    std::vector<int> Counts; // materials, operations, cost items
  };
  // Numbers 1 and 4 reload materials, 2 and 5 operations, 3 and 6 cost items. What follows the
  // prefix is read as a number, so 04 counts as 4, while 14, a letter or nothing at all matches no
  // window. A different prefix is ignored even with a known number.
  const TCase cases[] = {
      {"REFRESH_TABLE_1", {1, 0, 0}},  {"REFRESH_TABLE_4", {1, 0, 0}},  {"REFRESH_TABLE_2", {0, 1, 0}},
      {"REFRESH_TABLE_5", {0, 1, 0}},  {"REFRESH_TABLE_3", {0, 0, 1}},  {"REFRESH_TABLE_6", {0, 0, 1}},
      {"REFRESH_TABLE_7", {0, 0, 0}},  {"REFRESH_TABLE_8", {0, 0, 0}},  {"REFRESH_TABLE_9", {0, 0, 0}},
      {"REFRESH_TABLE_0", {0, 0, 0}},  {"REFRESH_TABLE_", {0, 0, 0}},   {"REFRESH_TABLE_x", {0, 0, 0}},
      {"REFRESH_TABLE_14", {0, 0, 0}}, {"REFRESH_TABLE_04", {1, 0, 0}}, {"OTHER_TABLE_4", {0, 0, 0}},
  };
  Tmdm mdm; // not connected: the listener waits for the connection
  Tdm dm(mdm, nullptr);
  EXPECT_FALSE(dm.dbEventAlerter().Registered());
  EXPECT_EQ(dm.dbEventAlerter().Names().size(), 9u);
  EXPECT_EQ(dm.dbEventAlerter().Names().front(), "REFRESH_TABLE_1");
  EXPECT_EQ(dm.dbEventAlerter().Names().back(), "REFRESH_TABLE_9");
  for (const TCase& c : cases) {
    THooks hooks;
    hooks.Attach(dm);
    // Calls the handler directly, without a base or a queue, so the effect on the counters can be
    // checked at once.
    dm.dbEventAlerterEventAlert(c.Name, 1);
    EXPECT_EQ(hooks.Counts(), c.Counts) << c.Name;
  }
  // Windows not open: nothing to call.
  dm.SetOnUpdateMaterials(nullptr);
  EXPECT_NO_THROW(dm.dbEventAlerterEventAlert("REFRESH_TABLE_1", 1));
  EXPECT_EQ(dm.FooterStyle().FontName, "Tahoma");
  EXPECT_EQ(dm.FooterStyle().FontSize, 8);
  EXPECT_TRUE(dm.FooterStyle().Bold);
}

TEST_F(DMBaseMat, AChangeReachesTheOtherConnectionAfterItsCommitOnly) {
  TTaskQueue queue;
  auto a = Connect(), b = Connect();
  Tdm dmB(*b, queue.Dispatcher());
  ASSERT_TRUE(dmB.dbEventAlerter().Registered());
  THooks hooks;
  hooks.Attach(dmB);

  a->tr2.ExecuteImmediate("INSERT INTO COSTS (ID_C, ID_GRC, NAME_COST) VALUES (2, 2, 'Упаковка')");
  // The event is posted inside tr2 and Firebird delivers it on commit. The wait of 400 ms with no
  // task shows that B is not told of a change it could not read yet.
  EXPECT_TRUE(PostChange(*a, TBaseTable::btCosts));
  EXPECT_FALSE(queue.WaitForTask(400ms));
  EXPECT_EQ(queue.Pump(), 0);
  a->tr2.Commit();
  ASSERT_TRUE(queue.WaitForTask());
  // Gives a possible second delivery time to arrive, so that the count of 1 below also proves that
  // the event was not doubled.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(queue.Pump(), 1);
  EXPECT_EQ(hooks.Counts(), (std::vector<int>{0, 0, 1}));

  // An output-form table's change arrives as "REFRESH_TABLE_8" and reloads
  // nothing.
  std::atomic<int> heard8{0};
  // Event 8 leaves the counters alone, so they cannot tell whether it came. This second listener,
  // on B's database, proves that it did.
  orv::TFbEventListener probe(b->db1, {"REFRESH_TABLE_8"}, [&](const std::string&, uint32_t) { ++heard8; });
  probe.Register();
  TFbTransaction t(a->db1);
  // Given a transaction, PostChange posts in it and not in tr2, so it is the commit of t that
  // sends the event.
  EXPECT_TRUE(PostChange(*a, TBaseTable::btTabOutFormOperation, &t));
  t.Commit();
  ASSERT_TRUE(queue.WaitForTask());
  EXPECT_EQ(queue.Pump(), 1);
  EXPECT_EQ(hooks.Counts(), (std::vector<int>{0, 0, 1}));
  // Polls up to 100 times with 20 ms between, about two seconds, and stops as soon as the probe
  // has heard something.
  for (int i = 0; i < 100 && heard8 == 0; ++i)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(heard8, 1);
  probe.Unregister();

  // B's reconnection registers the listener again.
  TBaseOption o;
  o.SetBaseName(Base.FileName());
  // Connecting again on the same Tmdm replaces the attachment that carried the listener. The
  // module has to register itself anew, or B would stay deaf to the change posted next.
  ASSERT_TRUE(b->ConnectionBase(o, false));
  EXPECT_TRUE(dmB.dbEventAlerter().Registered());
  EXPECT_TRUE(PostChange(*a, TBaseTable::btMaterial));
  a->tr2.Commit();
  ASSERT_TRUE(queue.WaitForTask());
  EXPECT_EQ(queue.Pump(), 1);
  EXPECT_EQ(hooks.Counts(), (std::vector<int>{1, 0, 1}));
}

TEST_F(DMBaseMat, ALoneConnectionsPostSucceedsAndNobodyHearsIt) {
  TTaskQueue queue;
  auto a = Connect();
  Tdm dmA(*a, queue.Dispatcher());
  EXPECT_TRUE(PostChange(*a, TBaseTable::btMaterial));
  a->tr2.Commit();
  // A's module is listening, yet the change was its own, so no task may reach the queue and reload
  // the window that made it.
  EXPECT_FALSE(queue.WaitForTask(500ms));
  EXPECT_EQ(queue.Pump(), 0);
}

TEST_F(DMBaseMat, AnEventQueuedForAFreedDataModuleIsDropped) {
  TTaskQueue queue;
  auto a = Connect(), b = Connect();
  // Declared outside the block so that it outlives the module: a hook called by mistake would
  // still be counted and seen.
  THooks hooks;
  {
    Tdm dmB(*b, queue.Dispatcher());
    hooks.Attach(dmB);
    EXPECT_TRUE(PostChange(*a, TBaseTable::btMaterial));
    a->tr2.Commit();
    ASSERT_TRUE(queue.WaitForTask());
  }
  // The task is still in the queue and does run, but it finds its module gone and calls no hook.
  // That is how a module can be destroyed while events are waiting for the main loop.
  EXPECT_EQ(queue.Pump(), 1);
  EXPECT_EQ(hooks.Counts(), (std::vector<int>{0, 0, 0}));
  // Nothing more arrives once the data module is gone.
  EXPECT_TRUE(PostChange(*a, TBaseTable::btMaterial));
  a->tr2.Commit();
  EXPECT_FALSE(queue.WaitForTask(300ms));
}

TEST_F(DMBaseMat, TheProcessWideDispatcherIsTakenByNewDataModules) {
  TTaskQueue queue;
  // The former dispatcher is kept and put back at the end. The new one points to the local queue,
  // which would be gone for the tests that follow.
  const TEventDispatcher old = SetEventDispatcher(queue.Dispatcher());
  auto a = Connect(), b = Connect();
  {
    // Built without a dispatcher of its own, so it takes the process-wide one that is set at this
    // moment.
    Tdm dmB(*b);
    THooks hooks;
    hooks.Attach(dmB);
    EXPECT_TRUE(PostChange(*a, TBaseTable::btOperation));
    a->tr2.Commit();
    ASSERT_TRUE(queue.WaitForTask());
    EXPECT_EQ(queue.Pump(), 1);
    EXPECT_EQ(hooks.Counts(), (std::vector<int>{0, 1, 0}));
  }
  SetEventDispatcher(old);
}

// ---- look-ups ----

TEST_F(DMBaseMat, LookUpsAnswerFromTheProceduresWithBoundValues) {
  auto m = Connect();
  EXPECT_TRUE(NameExists(*m, TBaseTable::btMaterial, "лак"));
  EXPECT_TRUE(NameExists(*m, TBaseTable::btMaterial, "Кромка 'Люкс'"));
  // With an article given, both must fit the same record, whatever the letter case: Лак has A-7,
  // while C-1 belongs to Стол, so the next check fails.
  EXPECT_TRUE(NameExists(*m, TBaseTable::btMaterial, "Лак", "a-7"));
  EXPECT_FALSE(NameExists(*m, TBaseTable::btMaterial, "Лак", "C-1"));
  // The text is bound as a value, so it is looked for as a whole name and does not alter the
  // condition.
  EXPECT_FALSE(NameExists(*m, TBaseTable::btMaterial, "Лак' OR 1=1 --"));
  EXPECT_TRUE(NameExists(*m, TBaseTable::btOperation, "Пиление"));
  EXPECT_FALSE(NameExists(*m, TBaseTable::btOperation, "Лак"));
  EXPECT_TRUE(NameExists(*m, TBaseTable::btCosts, "Транспорт"));
  // The group exists, but the look-up covers materials, operations and cost items and answers
  // false for a group kind.
  EXPECT_FALSE(NameExists(*m, TBaseTable::btGroupMaterial, "Плиты"));
  EXPECT_TRUE(ArticleExists(*m, "E-1"));
  EXPECT_FALSE(ArticleExists(*m, "E-2"));

  EXPECT_TRUE(OutFormNameExists(*m, "Общая", TBaseTable::btTabOutFormCosts));
  EXPECT_FALSE(OutFormNameExists(*m, "Общая", TBaseTable::btCosts));
  // Type 2 stands for the tables of operations, so the new name is found for that kind and not for
  // materials. The row is never committed, which shows that the look-up reads inside tr2.
  m->tr2.ExecuteImmediate(
      "INSERT INTO TABLE_OUT_FORM (ID_GROF, TYPE_TABLE, NAME_TABLE, CUR_NUM_REC) VALUES (4, 2, 'Своя', 1)");
  EXPECT_TRUE(OutFormNameExists(*m, "Своя", TBaseTable::btTabOutFormOperation)); // sees the update transaction
  EXPECT_FALSE(OutFormNameExists(*m, "Своя", TBaseTable::btTabOutFormMaterial));
  m->tr2.Rollback();

  EXPECT_TRUE(ClassLabelExists(*m, "M"));
  EXPECT_FALSE(ClassLabelExists(*m, "Q"));

  EXPECT_FALSE(ClassInUse(*m, TBaseTable::btMaterial, 1));
  EXPECT_EQ(ClassCodes(*m, TBaseTable::btMaterial, 1), "");
  EXPECT_TRUE(LinkClass(*m, TBaseTable::btMaterial, 1, 1));
  m->tr2.Commit();
  EXPECT_TRUE(ClassInUse(*m, TBaseTable::btMaterial, 1));
  EXPECT_FALSE(ClassInUse(*m, TBaseTable::btOperation, 1));
  // Each code is followed by a space, even the last one, so callers get "M0 " and not "M0".
  EXPECT_EQ(ClassCodes(*m, TBaseTable::btMaterial, 1), "M0 ");
  EXPECT_EQ(ClassCodes(*m, TBaseTable::btTabOutFormMaterial, 1), "M0 ");
  EXPECT_EQ(ClassCodes(*m, TBaseTable::btGroupClassMaterial, 1), "");

  EXPECT_FALSE(SeriesCoefInUse(*m, 1));

  struct TEntry {
    TBaseTable Kind;
    int32_t Group, Candidate;
    bool Inside;
  };
  // The question is whether the second group lies in the tree of the first. A group lies inside
  // itself, a parent is not inside its child, and siblings are apart. The last entry is no group
  // kind and gives false.
  const TEntry entries[] = {
      {TBaseTable::btGroupMaterial, 1, 2, true},      {TBaseTable::btGroupMaterial, 2, 1, false},
      {TBaseTable::btGroupMaterial, 2, 2, true},      {TBaseTable::btGroupMaterial, 2, 3, false},
      {TBaseTable::btGroupOperation, 3, 4, true},     {TBaseTable::btGroupOperation, 4, 3, false},
      {TBaseTable::btGroupCosts, 1, 2, true},         {TBaseTable::btGroupOutFormOperation, 3, 4, true},
      {TBaseTable::btGroupOutFormCosts, 5, 4, false}, {TBaseTable::btMaterial, 1, 2, false},
  };
  for (const TEntry& e : entries)
    EXPECT_EQ(GroupInsideGroup(*m, e.Kind, e.Group, e.Candidate), e.Inside)
        << static_cast<int>(e.Kind) << " " << e.Group << " " << e.Candidate;
}

TEST_F(DMBaseMat, MaxCurNumRecCountsNoneAsZero) {
  auto m = Connect();
  EXPECT_EQ(MaxCurNumRec(*m, TNumberedTable::ntClassPriceOper), 1);
  EXPECT_EQ(MaxCurNumRec(*m, TNumberedTable::ntGroupClassMat), 1);
  EXPECT_EQ(MaxCurNumRec(*m, TNumberedTable::ntClassCosts), 0);
  EXPECT_EQ(MaxCurNumRec(*m, TNumberedTable::ntGroupOutForm, 3), 1);
  // The row stays uncommitted, so the result depends on the transaction passed. Through tr2 type 2
  // has the maximum 5, and type 0, which stands for any type, gives 5 as well. Without a
  // transaction the number is still 0.
  m->tr2.ExecuteImmediate("INSERT INTO TABLE_OUT_FORM (ID_GROF, TYPE_TABLE, NAME_TABLE, CUR_NUM_REC) "
                          "VALUES (4, 2, 'Своя', 5)");
  EXPECT_EQ(MaxCurNumRec(*m, TNumberedTable::ntTableOutForm, 2, &m->tr2), 5);
  EXPECT_EQ(MaxCurNumRec(*m, TNumberedTable::ntTableOutForm, 1, &m->tr2), 0);
  EXPECT_EQ(MaxCurNumRec(*m, TNumberedTable::ntTableOutForm, 0, &m->tr2), 5);
  EXPECT_EQ(MaxCurNumRec(*m, TNumberedTable::ntTableOutForm, 2), 0); // not committed
  m->tr2.ExecuteImmediate("DELETE FROM OPERATION");
  m->tr2.ExecuteImmediate("DELETE FROM CLASS_PRICE_OPER");
  m->tr2.Commit();
  // The maximum over an empty table is null in SQL; it has to arrive as 0 so that adding one gives
  // a usable number.
  EXPECT_EQ(MaxCurNumRec(*m, TNumberedTable::ntClassPriceOper), 0);
  m->DisconnectBase();
  EXPECT_NE(
      Base.Isql("SET LIST ON; SELECT COUNT(*) AS N FROM CLASS_PRICE_OPER;").find("N                               0"),
      std::string::npos);
}

// ---- record updates ----

TEST_F(DMBaseMat, StoringAnAttendantUpdatesItsPairAndTheNormFollowsTheOperation) {
  auto m = Connect();
  EXPECT_TRUE(StoreAttendant(*m, TBaseTable::btOperation, 7, *TAttendObject::CreateAttOpr(3, 2, 0.5)));
  m->tr2.Commit();
  // The same pair, operation 7 with attendant 3, but count 4 in place of 2. The stored row has to
  // be updated and not joined by another.
  EXPECT_TRUE(StoreAttendant(*m, TBaseTable::btOperation, 7, *TAttendObject::CreateAttOpr(3, 4, 0.5)));
  m->tr2.Commit();
  const std::string sql = "SET LIST ON; SELECT ID_O, ID_ATT_O, ATT_OUT_NORM, COUNT_ATT FROM ATTEND_OPER_OPER;";
  m->DisconnectBase();
  const std::string first = Base.Isql(sql);
  EXPECT_EQ(orv::test::IsqlValue(first, "ID_O"), "7") << first;
  EXPECT_EQ(orv::test::IsqlValue(first, "ID_ATT_O"), "3");
  EXPECT_EQ(orv::test::IsqlValue(first, "ATT_OUT_NORM"), "0.5000000000000000");
  EXPECT_EQ(orv::test::IsqlValue(first, "COUNT_ATT"), "4.000000000000000");
  // In list mode the column name is printed for every row, so a second occurrence would mean a
  // second row.
  EXPECT_EQ(first.find("ID_O ", first.find("ID_O ") + 1), std::string::npos) << first; // one row

  m = Connect();
  // Operation 3 is the attendant here, not the owner. Its norm is copied into the rows that refer
  // to it, so 0.5 becomes 1.5 in the row of operation 7.
  EXPECT_TRUE(PropagateOutNorm(*m, 3, 1.5));
  m->tr2.Commit();
  m->DisconnectBase();
  EXPECT_EQ(orv::test::IsqlValue(Base.Isql(sql), "ATT_OUT_NORM"), "1.500000000000000");
}

TEST_F(DMBaseMat, EachOwnerKindAndAttendantTypeHasItsTable) {
  struct TCase {
    TBaseTable Owner;
    TTypeBaseObject Type;
    int32_t OwnerId, AttendantId;
    const char* Check; // the row as "owner/attendant/count[/norm]"
  };
  // Four owner kinds times two attendant types give eight tables. Tables with operations as
  // attendants have a norm column and those with materials do not. Where owner and attendant are
  // of the same type, the attendant's key is in an ID_ATT column.
  const TCase cases[] = {
      {TBaseTable::btGroupMaterial, TTypeBaseObject::tbMaterial, 2, 1,
       "SELECT ID_GRM || '/' || ID_M || '/' || COUNT_ATT FROM ATTEND_MAT_GROUP_MAT"},
      {TBaseTable::btGroupMaterial, TTypeBaseObject::tbOperation, 2, 3,
       "SELECT ID_GRM || '/' || ID_O || '/' || COUNT_ATT || '/' || ATT_OUT_NORM FROM ATTEND_OPER_GROUP_MAT"},
      {TBaseTable::btMaterial, TTypeBaseObject::tbMaterial, 2, 1,
       "SELECT ID_M || '/' || ID_ATT_M || '/' || COUNT_ATT FROM ATTEND_MAT_MAT"},
      {TBaseTable::btMaterial, TTypeBaseObject::tbOperation, 2, 3,
       "SELECT ID_M || '/' || ID_O || '/' || COUNT_ATT || '/' || ATT_OUT_NORM FROM ATTEND_OPER_MAT"},
      {TBaseTable::btGroupOperation, TTypeBaseObject::tbMaterial, 4, 1,
       "SELECT ID_GRO || '/' || ID_M || '/' || COUNT_ATT FROM ATTEND_MAT_GROUP_OPER"},
      {TBaseTable::btGroupOperation, TTypeBaseObject::tbOperation, 4, 3,
       "SELECT ID_GRO || '/' || ID_O || '/' || COUNT_ATT || '/' || ATT_OUT_NORM FROM ATTEND_OPER_GROUP_OPER"},
      {TBaseTable::btOperation, TTypeBaseObject::tbMaterial, 7, 1,
       "SELECT ID_O || '/' || ID_M || '/' || COUNT_ATT FROM ATTEND_MAT_OPER"},
      {TBaseTable::btOperation, TTypeBaseObject::tbOperation, 7, 3,
       "SELECT ID_O || '/' || ID_ATT_O || '/' || COUNT_ATT || '/' || ATT_OUT_NORM FROM ATTEND_OPER_OPER"},
  };
  auto m = Connect();
  for (const TCase& c : cases) {
    const TAttendObject a(c.Type, c.AttendantId, 2, 0.5);
    EXPECT_TRUE(StoreAttendant(*m, c.Owner, c.OwnerId, a));
    m->tr2.Commit();
    // The attendant's type decides whether the norm is part of the expected text. The long
    // fractions are how Firebird turns a double into text, so 2 reads as 2 with fifteen zeros.
    const bool material = c.Type == TTypeBaseObject::tbMaterial;
    const std::string expected = std::to_string(c.OwnerId) + "/" + std::to_string(c.AttendantId) +
                                 (material ? "/2.000000000000000" : "/2.000000000000000/0.5000000000000000");
    EXPECT_EQ(One(m->db1, c.Check), expected) << c.Check;
  }
  // 8 rows in 8 tables; other kinds store nothing.
  EXPECT_FALSE(StoreAttendant(*m, TBaseTable::btCosts, 1, *TAttendObject::CreateAttMat(1, 1)));
  EXPECT_FALSE(StoreAttendant(*m, TBaseTable::btMaterial, 2, TAttendObject(TTypeBaseObject::tbCosts, 1, 1)));

  // Propagating a norm reaches the three tables by ID_O and the last by
  // ID_ATT_O; clearing the materials' attendants leaves the operations'.
  EXPECT_TRUE(PropagateOutNorm(*m, 3, 1.5));
  EXPECT_TRUE(ClearAttendants(*m, TBaseTable::btMaterial));
  EXPECT_FALSE(ClearAttendants(*m, TBaseTable::btCosts));
  m->tr2.Commit();
  EXPECT_EQ(One(m->db1, "SELECT (SELECT COUNT(*) FROM ATTEND_MAT_GROUP_MAT) + (SELECT COUNT(*) FROM ATTEND_MAT_MAT) "
                        "+ (SELECT COUNT(*) FROM ATTEND_OPER_GROUP_MAT) + (SELECT COUNT(*) FROM ATTEND_OPER_MAT) "
                        "FROM RDB$DATABASE"),
            "0");
  // One value comes from a table that holds the operation in ID_O, the other from the table that
  // holds it in ID_ATT_O; both must have followed the change.
  EXPECT_EQ(One(m->db1, "SELECT ATT_OUT_NORM || '/' || (SELECT ATT_OUT_NORM FROM ATTEND_OPER_OPER) FROM "
                        "ATTEND_OPER_GROUP_OPER"),
            "1.500000000000000/1.500000000000000");
  EXPECT_TRUE(ClearAttendants(*m, TBaseTable::btOperation));
  m->tr2.Commit();
  EXPECT_EQ(One(m->db1, "SELECT COUNT(*) FROM ATTEND_OPER_OPER"), "0");
}

TEST_F(DMBaseMat, AttendantsAndLinksAreCopiedToANewRecord) {
  auto m = Connect();
  // The source is material 2 and the target material 1. With no attendants to copy the answer is
  // false, so the result tells whether something was written.
  EXPECT_FALSE(CopyAttendants(*m, TBaseTable::btMaterial, 2, 1)); // nothing to copy
  StoreAttendant(*m, TBaseTable::btMaterial, 2, *TAttendObject::CreateAttOpr(3, 2, 0));
  LinkClass(*m, TBaseTable::btMaterial, 2, 1);
  LinkModelParameter(*m, 2, 1);
  EXPECT_TRUE(CopyAttendants(*m, TBaseTable::btMaterial, 2, 1));
  // One call copies both the class links and the links to model parameters of a material, as the
  // two checks after the commit show.
  EXPECT_TRUE(CopyLinks(*m, TBaseTable::btMaterial, 2, 1));
  EXPECT_FALSE(CopyLinks(*m, TBaseTable::btGroupClassMaterial, 2, 1));
  m->tr2.Commit();
  EXPECT_EQ(One(m->db1, "SELECT COUNT(*) FROM ATTEND_OPER_MAT WHERE ID_M = 1 AND ID_O = 3"), "1");
  EXPECT_EQ(ClassCodes(*m, TBaseTable::btMaterial, 1), "M0 ");
  EXPECT_EQ(One(m->db1, "SELECT COUNT(*) FROM LINK_MATERIAL_PARAM_MODEL WHERE ID_M = 1 AND ID_PM = 1"), "1");
  EXPECT_TRUE(UnlinkModelParameters(*m, 1));
  m->tr2.Commit();
  // The row left is the one of material 2: unlinking the copy must not touch the source.
  EXPECT_EQ(One(m->db1, "SELECT COUNT(*) FROM LINK_MATERIAL_PARAM_MODEL"), "1");
}

TEST_F(DMBaseMat, GroupWideUpdatesAndMovesReachTheSubTree) {
  auto m = Connect();
  EXPECT_TRUE(SetGroupMaterialType(*m, 1, 4));
  // Runs before material 3 is moved into group 2 further down. In the other order its article E-1
  // would be cleared too and the later check would find nothing.
  EXPECT_TRUE(ClearGroupArticles(*m, TBaseTable::btMaterial, 2));
  // Both operations lie in group 4, below the group named here, so the two links counted later
  // prove that the sub-tree is followed.
  EXPECT_TRUE(AddGroupClass(*m, TBaseTable::btGroupOperation, 3, 1));
  EXPECT_TRUE(SetGroupPriceClass(*m, 3, 1));
  EXPECT_FALSE(ClearGroupClasses(*m, TBaseTable::btTabOutFormMaterial, 1));
  EXPECT_TRUE(MoveToGroup(*m, TBaseTable::btMaterial, 3, 2));
  EXPECT_TRUE(MoveToGroup(*m, TBaseTable::btTabOutFormCosts, 3, 5));
  EXPECT_FALSE(MoveToGroup(*m, TBaseTable::btGroupMaterial, 3, 1));
  // Not committed: the caller decides.
  EXPECT_EQ(One(m->db1, "SELECT ID_GRM FROM MATERIAL WHERE ID_M = 3"), "3");
  m->tr2.Commit();
  EXPECT_EQ(One(m->db1, "SELECT LIST(ID_TM) FROM (SELECT ID_TM FROM GROUP_MATERIAL ORDER BY ID_GRM)"), "4,4,4");
  EXPECT_EQ(One(m->db1, "SELECT LIST(ARTICLE) FROM MATERIAL WHERE ARTICLE IS NOT NULL AND ARTICLE <> ''"), "E-1");
  EXPECT_EQ(One(m->db1, "SELECT COUNT(*) FROM LINK_OPERATION_CLASS WHERE ID_CO = 1"), "2");
  EXPECT_EQ(One(m->db1, "SELECT ID_GRM FROM MATERIAL WHERE ID_M = 3"), "2");
  EXPECT_EQ(One(m->db1, "SELECT ID_GROF FROM TABLE_OUT_FORM WHERE ID_TOF = 3"), "5");
  EXPECT_TRUE(ClearGroupClasses(*m, TBaseTable::btOperation, 4));
  m->tr2.Commit();
  EXPECT_EQ(One(m->db1, "SELECT COUNT(*) FROM LINK_OPERATION_CLASS"), "0");

  // Prices by article, whatever its letter case.
  EXPECT_TRUE(UpdateMaterialPrice(*m, "e-1", "", 12.5, 0));
  EXPECT_FALSE(UpdateMaterialPrice(*m, "E-9", "", 1, 0));
  m->tr2.Commit();
  EXPECT_EQ(One(m->db1, "SELECT PRICE FROM MATERIAL WHERE ID_M = 3"), "12.5");
}

// ---- material details ----

TEST_F(DMBaseMat, DimensionsOfSheetsAndEdgesAreStoredAndLoaded) {
  auto m = Connect();
  TBaseMaterial edge(3, 3);
  edge.SetTypeMaterial(3);
  edge.SetThickness(0.4);
  edge.SetLength(100);
  edge.SetWidth(22);
  edge.SetLabelMaterial("K");
  edge.SetOverHang(2);
  edge.SetProfile_Edge("p.frw");
  edge.SetGroove_Edge(0);
  EXPECT_TRUE(StoreDimensions(*m, edge));
  m->tr2.Commit();
  TBaseMaterial back(3, 3);
  back.SetTypeMaterial(3);
  // A value different from the stored one, so that the 0 read below must have come from the base
  // and not from a fresh object.
  back.SetGroove_Edge(5);
  EXPECT_TRUE(LoadDimensions(*m, back));
  EXPECT_EQ(back.Thickness(), 0.4);
  EXPECT_EQ(back.Length(), 100);
  EXPECT_EQ(back.Width(), 22);
  EXPECT_EQ(back.LabelMaterial(), "K");
  EXPECT_EQ(back.OverHang(), 2);
  EXPECT_EQ(back.Profile_Edge(), "p.frw");
  EXPECT_EQ(back.Groove_Edge(), 0);
  // A groove group is kept; storing again updates the one row.
  edge.SetGroove_Edge(14);
  EXPECT_TRUE(StoreDimensions(*m, edge));
  m->tr2.Commit();
  EXPECT_TRUE(LoadDimensions(*m, back));
  EXPECT_EQ(back.Groove_Edge(), 14);

  // A sheet stores no edge columns; a material of type 1 nothing at all.
  TBaseMaterial sheet(2, 2);
  sheet.SetTypeMaterial(2);
  sheet.SetThickness(16);
  // Overhang and profile belong to edges, type 3. On a sheet, type 2, they are dropped when
  // storing, so the row shows 0 and no profile in spite of the values set here.
  sheet.SetOverHang(7);
  sheet.SetProfile_Edge("x");
  EXPECT_TRUE(StoreDimensions(*m, sheet));
  TBaseMaterial other(1, 2);
  other.SetThickness(3);
  EXPECT_FALSE(StoreDimensions(*m, other));
  EXPECT_FALSE(LoadDimensions(*m, other));
  m->tr2.Commit();
  EXPECT_EQ(One(m->db1, "SELECT THICKNESS || '/' || OVERHANG || '/' || COALESCE(PROFILE_EDGE, '-') FROM "
                        "MATERIAL_ADVANCE WHERE ID_M = 2"),
            "16.00000000000000/0.000000000000000/-");
  EXPECT_EQ(One(m->db1, "SELECT COUNT(*) FROM MATERIAL_ADVANCE WHERE ID_M = 1"), "0");
  // A sheet without a row loads zeros.
  TBaseMaterial empty(1, 2);
  empty.SetTypeMaterial(2);
  empty.SetThickness(9);
  EXPECT_TRUE(LoadDimensions(*m, empty));
  EXPECT_EQ(empty.Thickness(), 0);

  m->DisconnectBase();
  const std::string out = Base.Isql(
      "SET LIST ON; SELECT OVERHANG, PROFILE_EDGE, COALESCE(CAST(GROOVE_EDGE AS VARCHAR(10)), 'empty') AS GROOVE "
      "FROM MATERIAL_ADVANCE WHERE ID_M = 3; UPDATE MATERIAL_ADVANCE SET GROOVE_EDGE = NULL; COMMIT;");
  EXPECT_EQ(orv::test::IsqlValue(out, "OVERHANG"), "2.000000000000000") << out;
  EXPECT_EQ(orv::test::IsqlValue(out, "PROFILE_EDGE"), "p.frw");
  EXPECT_EQ(orv::test::IsqlValue(out, "GROOVE"), "14");
}

TEST_F(DMBaseMat, TheEdgeOfTheIssueKeepsAnEmptyGroove) {
  auto m = Connect();
  TBaseMaterial edge(3, 3);
  edge.SetTypeMaterial(3);
  edge.SetOverHang(2);
  edge.SetProfile_Edge("p.frw");
  // A groove of -1 stands for none and is stored as null, whereas 0 in the test before is a value
  // that is kept and read back.
  edge.SetGroove_Edge(-1);
  EXPECT_TRUE(StoreDimensions(*m, edge));
  m->tr2.Commit();
  m->DisconnectBase();
  const std::string out = Base.Isql("SET LIST ON; SELECT OVERHANG, PROFILE_EDGE, GROOVE_EDGE FROM MATERIAL_ADVANCE;");
  EXPECT_EQ(orv::test::IsqlValue(out, "OVERHANG"), "2.000000000000000") << out;
  EXPECT_EQ(orv::test::IsqlValue(out, "PROFILE_EDGE"), "p.frw");
  EXPECT_EQ(orv::test::IsqlValue(out, "GROOVE_EDGE"), "<null>");
}

TEST_F(DMBaseMat, TexturesCommentsAndModelParameters) {
  auto m = Connect();
  TBaseMaterial mat(1, 2);
  // A material without texture parameters stores nothing. Once they are switched on, loading still
  // gives false until a row exists.
  EXPECT_FALSE(StoreTexture(*m, mat)); // no texture parameters
  mat.SetHasTexture(true);
  EXPECT_FALSE(LoadTexture(*m, mat)); // no row
  mat.ParamTexture().SetNameTexture("Дуб.jpg");
  // Different values, 1.5 for the first and 3 for the second, so that two mixed-up columns would
  // show. The last one is then set to 99 and stored again, which must update the single row.
  for (int32_t i = 1; i <= TBaseTexture::ParamCount; ++i)
    mat.ParamTexture().AddValueParam(i, i * 1.5);
  EXPECT_TRUE(StoreTexture(*m, mat));
  mat.ParamTexture().AddValueParam(14, 99);
  EXPECT_TRUE(StoreTexture(*m, mat));
  mat.SetComment("Матовый 'Премиум'");
  StoreComment(*m, mat);
  m->tr2.Commit();
  EXPECT_EQ(One(m->db1, "SELECT COUNT(*) FROM PARAM_TEXTURE"), "1");

  TBaseMaterial back(1, 2);
  back.SetHasTexture(true);
  EXPECT_TRUE(LoadTexture(*m, back));
  EXPECT_EQ(back.ParamTexture().NameTexture(), "Дуб.jpg");
  for (int32_t i = 1; i <= 13; ++i)
    EXPECT_EQ(back.ParamTexture().ValueParam(i), i * 1.5) << i;
  EXPECT_EQ(back.ParamTexture().ValueParam(14), 99);
  LoadComment(*m, back);
  EXPECT_EQ(back.Comment(), "Матовый 'Премиум'");
  TBaseMaterial none(2, 2);
  // Loading clears a comment left in the object when the base has none for the material.
  none.SetComment("x");
  LoadComment(*m, none);
  EXPECT_EQ(none.Comment(), "");

  EXPECT_FALSE(LoadModelParameters(*m, back));
  // Parameter 2 is linked before parameter 1 and is expected first after loading, so a change that
  // sorts by key would break this check.
  EXPECT_TRUE(LinkModelParameter(*m, 1, 2));
  EXPECT_TRUE(LinkModelParameter(*m, 1, 1));
  m->tr2.Commit();
  const std::string first = One(m->db1, "SELECT NAME_PAR || ' ' || VALUE_PAR FROM PARAM_MODEL WHERE ID_PM = 2");
  EXPECT_TRUE(LoadModelParameters(*m, back));
  ASSERT_EQ(back.ParamModel().Count(), 2);
  EXPECT_EQ(back.ParamModel().Key(0), 2);
  EXPECT_EQ(back.ParamModel().Value(0), first);
  EXPECT_EQ(back.ParamModel().Key(1), 1);
}

// ---- reports ----

TEST_F(DMBaseMat, TheMaterialReportListsWhereTheMaterialIsAnAttendant) {
  auto m = Connect();
  std::vector<std::string> lines;
  MaterialReport(*m, 1, "A-7", "Лак", lines);
  const std::vector<std::string> header{"Информация о материале", "    Артикул: A-7", "    Наименование: Лак", "",
                                        "Является сопутствующим для:"};
  // With no attendants the report is the heading alone; a section without entries is left out with
  // its title.
  EXPECT_EQ(lines, header);

  StoreAttendant(*m, TBaseTable::btGroupMaterial, 2, *TAttendObject::CreateAttMat(1, 0.25));
  StoreAttendant(*m, TBaseTable::btMaterial, 2, *TAttendObject::CreateAttMat(1, 1.0 / 3));
  m->tr2.Commit();
  // The report is added after what the list already holds. A caller who wants a fresh one has to
  // clear the list first.
  lines.assign({"before"});
  MaterialReport(*m, 1, "A-7", "Лак", lines);
  std::vector<std::string> expected{"before"};
  expected.insert(expected.end(), header.begin(), header.end());
  expected.insert(expected.end(), {"- групп материалов:", "    Плиты (в кол-ве = 0.25)", "",
                                   "- материалов:", "    (C-1) Стол (в кол-ве = 0.3333333)", ""});
  EXPECT_EQ(lines, expected);

  StoreAttendant(*m, TBaseTable::btGroupOperation, 4, *TAttendObject::CreateAttMat(1, 2));
  StoreAttendant(*m, TBaseTable::btOperation, 7, *TAttendObject::CreateAttMat(1, 1.5));
  StoreAttendant(*m, TBaseTable::btOperation, 3, *TAttendObject::CreateAttOpr(7, 1.0 / 3, 0));
  StoreAttendant(*m, TBaseTable::btMaterial, 3, *TAttendObject::CreateAttOpr(7, 2, 0));
  m->tr2.Commit();
  lines.clear();
  MaterialReport(*m, 1, "A-7", "Лак", lines);
  // Five heading lines and four sections of three lines each make 17. Skipping 11 passes over the
  // heading and the two material sections, which were checked above.
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 11, lines.end()),
            (std::vector<std::string>{"- групп операций:", "    Кромление (в кол-ве = 2)", "",
                                      "- операций:", "    Сверление (в кол-ве = 1.5)", ""}));

  lines.clear();
  // The report on an operation prints its counts with more digits than the one on a material: a
  // third is 0.333333333333333 here and 0.3333333 there. Materials come before operations,
  // although the operation's row was stored first.
  OperationReport(*m, 7, "Сверление", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Информация об операции", "    Наименование: Сверление", "",
                       "Является сопутствующей для:", "- материалов:", "    (E-1) Кромка 'Люкс' (в кол-ве = 2)", "",
                       "- операций:", "    Пиление (в кол-ве = 0.333333333333333)", ""}));
}

TEST(DMBaseMatTexts, CountsApostrophesAndAttendantLists) {
  struct TCase {
    double Value;
    const char* Text;
  };
  // Counts are rounded to seven decimals and lose trailing zeros, so 0.12345675 gives 0.1234568
  // and 0.99999999 gives 1. A tiny negative number rounds to 0 and must not keep its minus sign.
  const TCase cases[] = {{0.25, "0.25"},
                         {1.0 / 3, "0.3333333"},
                         {2, "2"},
                         {0, "0"},
                         {1e-8, "0"},
                         {-1e-8, "0"},
                         {0.12345675, "0.1234568"},
                         {-0.5, "-0.5"},
                         {1234567, "1234567"},
                         {0.99999999, "1"}};
  for (const TCase& c : cases)
    EXPECT_EQ(FormatReportCount(c.Value), c.Text) << c.Value;

  EXPECT_EQ(RemoveApostrophes("O'Neil's 'x'"), "ONeils x");
  EXPECT_EQ(RemoveApostrophes("Без"), "Без");
  EXPECT_EQ(RemoveApostrophes("''"), "");

  TListAttendOblect list;
  list.AddMat(4, 2);
  list.AddOpr(5, 3, 0.5);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0).Type_ATT(), TTypeBaseObject::tbMaterial);
  EXPECT_EQ(list.Items(0).Out_Norm_ATT(), 0);
  EXPECT_EQ(list.Items(1).Type_ATT(), TTypeBaseObject::tbOperation);
  EXPECT_EQ(list.Items(1).ID_ATT(), 5);
  EXPECT_EQ(list.Items(1).Count_ATT(), 3);
  EXPECT_EQ(list.Items(1).Out_Norm_ATT(), 0.5);
  // Two entries make 0 and 1 the valid indexes. The index just past the end and a negative one
  // both raise an error.
  EXPECT_THROW(list.Items(2), orv::ERangeError);
  EXPECT_THROW(list.Items(-1), orv::ERangeError);
  // Deleting moves the later entries down, so the operation that was at index 1 is now at 0.
  list.Delete(0);
  EXPECT_EQ(list.Items(0).ID_ATT(), 5);
  const TAttendObject plain(TTypeBaseObject::tbOperation, 9);
  EXPECT_EQ(plain.Count_ATT(), 0);
  EXPECT_EQ(plain.Out_Norm_ATT(), 0);
}

} // namespace
} // namespace stoverk
