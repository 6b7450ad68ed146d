/*
 * Drives the material window against a real Firebird base that is filled anew for each fixture
 * test, and checks both what the window shows and what ends up in the tables. Dialogs are answered
 * by steps queued in User before the command that opens them, and the messages shown are collected
 * in User.Shown. A second connection plays another user who holds locks or changes rows. Stored
 * results are read only after the window is gone, because Read closes the fixture's connection.
 * Two smaller parts stand beside this: a task queue that imitates the user-interface thread, and a
 * plain test of path shortening.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "../support/FileTestSupport.h"
#include "StoverkTestSupport.h"
#include "stoverk/Un_AttendLoops.h"
#include "stoverk/Un_BackupRestore.h"
#include "stoverk/Un_BaseMat.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_InfoForm.h"
#include "stoverk/Un_MinimizePath.h"

namespace stoverk {
namespace {

using namespace std::chrono_literals;
using orv::test::TTestMaterialBase;
using test::IsqlRows;
using test::TModalTurns;

// Groups 2 "Плиты" (sheet materials, with 3 "МДФ" below it) and 4
// "Кромки"; materials 1 "Фасад" (A-7, unit 1, price 10, rounding 0.5,
// classes M0 and FA1, model parameter 1, attendant material 2), 2 "Винт",
// 3 "Лак" in group 2; material 4 "Клей" in group 4.
class BaseMat : public ::testing::Test {
protected:
  // Fills the base before Mdm connects. The generator is set to 10 so that materials created by a
  // test start at 11, clear of the fixture's 1 to 4; the queries that look for new rows with ID_M
  // > 4 rely on this.
  void SetUp() override {
    test::Exec(Base,
               {
                   "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (2, 'Плиты', 1, 2)",
                   "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (3, 'МДФ', 2, 2)",
                   "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (4, 'Кромки', 1, 3)",
                   "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE, ID_MS, PRICE, ROUND_MODE) "
                   "VALUES (1, 2, 'Фасад', 'A-7', 1, 10, 0.5)",
                   "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE, ID_MS, PRICE) "
                   "VALUES (2, 2, 'Винт', 'B-1', 1, 2)",
                   "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE, ID_MS, PRICE) "
                   "VALUES (3, 2, 'Лак', 'C-1', 5, 7)",
                   "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (4, 4, 'Клей', 'D-1')",
                   "INSERT INTO GROUP_CLASS_MAT (ID_GRCM, NAME_GROUP, LABEL_CLASS, CUR_NUM_REC, ENTRY) "
                   "VALUES (3, 'Фасады', 'FA', 2, 1)",
                   "INSERT INTO CLASS_MATERIAL (ID_CM, ID_GRCM, NAME_CLASS, CUR_NUM_REC) VALUES (2, 3, 'Глянец', 1)",
                   "INSERT INTO LINK_MATERIAL_CLASS (ID_M, ID_CM) VALUES (1, 1)",
                   "INSERT INTO LINK_MATERIAL_CLASS (ID_M, ID_CM) VALUES (1, 2)",
                   "INSERT INTO LINK_MATERIAL_PARAM_MODEL (ID_M, ID_PM) VALUES (1, 1)",
                   "INSERT INTO ATTEND_MAT_MAT (ID_M, ID_ATT_M, COUNT_ATT) VALUES (1, 2, 4)",
                   "SET GENERATOR GEN_MATERIAL_ID TO 10",
               });
    // The counter gives each test a settings folder of its own, so one test cannot load what
    // another saved. The closing slash is needed because file names are appended to Folder
    // directly.
    Folder = (orv::test::FirebirdTestRoot() / ("settings-" + std::to_string(++Counter) + "/")).string();
    std::filesystem::create_directories(Folder);
    Options.SetDirectorySetting(Folder);
    // The last flag is the write right: the tests for a read-only user replace this entry with one
    // where it is false.
    Options.ListObjAccess() = {{1, true, true}};
    Mdm = test::ConnectTo(Base.FileName());
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(Folder, ec);
  }
  // Drops the fixture's connection and reads through IsqlRows instead, so the result shows what
  // was stored and not what the window holds. Mdm is null afterwards, so windows built on it must
  // be destroyed first; the tests keep them in an inner block for that reason. A second Read in
  // the same test is fine, as resetting a null pointer does nothing.
  std::vector<std::string> Read(const std::string& select) {
    Mdm.reset();
    return IsqlRows(Base, select);
  }
  // The step of a card that renames the material it was given and closes
  // with OK (or with Cancel).
  static std::function<bool(TVarCallCardMaterial&)> Card(const std::string& name, bool ok = true) {
    // Name and result are captured by value, since the step runs later, when the card opens. An
    // empty name leaves the material's name as it is.
    return [name, ok](TVarCallCardMaterial& c) {
      EXPECT_NE(c.Transaction, nullptr);
      if (!name.empty()) c.Material->SetName(name);
      return ok;
    };
  }
  // Members are destroyed in reverse order, so the connection in Mdm is closed before Base goes
  // away. Keep Base declared first.
  TTestMaterialBase Base;
  static inline int Counter = 0;
  std::string Folder;
  TBaseOption Options;
  std::unique_ptr<Tmdm> Mdm;
  TModalTurns User;
};

TEST_F(BaseMat, SettingsComeBackEvenWhenTheyAreTheFirstChoiceAndOtherElementsStay) {
  {
    // The stream is a temporary, so the file is closed at the end of the statement and complete
    // before LoadSettings reads it. The foreign element Other is there to show that saving keeps
    // it.
    std::ofstream(Folder + "BaseSettings.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                  "<Settings><Other><Value>7</Value></Other></Settings>";
  }
  {
    TFrmBaseMat w(*Mdm, Options);
    w.LoadSettings();
    EXPECT_EQ(w.Settings().CheckByArtMat, 2); // the reading default
    EXPECT_EQ(w.Settings().SortColumnIndex, -1);
    w.Groups().Locate("ID_GRM", int64_t(2));
    // Column 0 is the interesting choice, because a saved 0 must not be confused with "no sort",
    // which is -1. Descending order puts C-1 before B-1 and A-7.
    w.SetSort(0, 2); // "Артикул", descending
    EXPECT_EQ(w.Materials().AsString(0, "ARTICLE"), "C-1");
    // The card's rule chosen in a card call: "только по артикулу".
    User.Then<TVarCallCardMaterial>([](TVarCallCardMaterial& c) {
      c.CheckByArtName = 0;
      return false;
    });
    w.SetActiveGroup(false);
    // The card is cancelled, yet the rule picked in it is kept: the saved CheckByArtMat below is
    // 0, not the reading default 2.
    EXPECT_FALSE(w.EditMaterial());
    w.Settings().MaterialColumns["NAME_MAT"] = 180;
    w.SaveSettings();
  }
  // An XML parser outside the program reads the file, so an error shared by saving and loading
  // cannot hide. The expected line is, in order: rule 0, sort column 0, order 2, group 2, column
  // width 180, foreign value 7.
  const std::string out = orv::test::RunCommand(
      "python3 -c \"import xml.etree.ElementTree as E; r = E.parse('" + Folder +
      "BaseSettings.xml').getroot(); t = r.find('Table_Material'); "
      "print(t.findtext('CheckByArtMat'), t.findtext('SortColumnIndex'), t.findtext('SortOrder'), "
      "t.findtext('IDActiveGroup'), t.findtext('Material_Columns/NAME_MAT'), r.findtext('Other/Value'))\"");
  EXPECT_EQ(out, "0 0 2 2 180 7\n");
  TFrmBaseMat again(*Mdm, Options);
  again.LoadSettings();
  EXPECT_EQ(again.Settings().CheckByArtMat, 0);
  EXPECT_EQ(again.FocusedGroup(), 2);
  EXPECT_EQ(again.Materials().SortField(), "ARTICLE");
  EXPECT_TRUE(again.Materials().SortDescending());
  EXPECT_EQ(again.Materials().AsString(0, "ARTICLE"), "C-1");
}

// The tasks the data module hands to the user-interface thread.
class TTaskQueue {
public:
  // The returned function keeps a pointer to this queue, so the queue must outlive whoever holds
  // the function; the test declares it before the data module. The lock lets tasks arrive from
  // another thread.
  TEventDispatcher Dispatcher() {
    return [this](std::function<void()> task) {
      std::lock_guard<std::mutex> g(FLock);
      FTasks.push_back(std::move(task));
      FCv.notify_all();
    };
  }
  // Waits without taking anything out. The condition is tested before sleeping, so a task that
  // arrived earlier returns true at once, and it is tested again after a spurious wake-up. False
  // means that the limit ran out.
  bool WaitForTask(std::chrono::milliseconds limit = 10s) {
    std::unique_lock<std::mutex> l(FLock);
    return FCv.wait_for(l, limit, [&] { return !FTasks.empty(); });
  }
  // Swaps the tasks out under the lock and runs them without it. Run under the lock, a task that
  // posts another one would block on the same mutex. Tasks posted meanwhile wait for the next
  // call.
  int Pump() {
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

TEST_F(BaseMat, OnlyAnotherUsersChangeAsksForARefresh) {
  TTaskQueue queue;
  auto other = test::ConnectTo(Base.FileName());
  Tdm dm(*Mdm, queue.Dispatcher());
  ASSERT_TRUE(dm.dbEventAlerter().Registered());
  TFrmBaseMat w(*Mdm, Options, &dm);
  w.Groups().Locate("ID_GRM", int64_t(2));
  ASSERT_TRUE(w.ClearGroupClass()); // an own change and its own event
  EXPECT_TRUE(w.IsMyChange());
  ASSERT_TRUE(queue.WaitForTask());
  // WaitForTask returns at the first task. The pause gives further events of the same change time
  // to arrive, so that one Pump handles them all before the flags are checked.
  std::this_thread::sleep_for(200ms);
  queue.Pump();
  EXPECT_FALSE(w.RefreshNeeded());
  // The own event uses up the mark: IsMyChange was true after the command and is false once the
  // event has been handled, so the next event counts as someone else's.
  EXPECT_FALSE(w.IsMyChange());

  other->tr2.ExecuteImmediate("UPDATE MATERIAL SET PRICE = 11 WHERE ID_M = 1");
  // Posted before the commit, because Firebird delivers an event to its listeners only when the
  // posting transaction commits.
  PostChange(*other, TBaseTable::btMaterial);
  other->tr2.Commit();
  ASSERT_TRUE(queue.WaitForTask());
  std::this_thread::sleep_for(200ms);
  queue.Pump();
  EXPECT_TRUE(w.RefreshNeeded());
  EXPECT_EQ(w.Materials().AsDouble(w.Materials().FindRow("ID_M", int64_t(1)), "PRICE"), 10); // stale until asked
  w.Refresh(true, true);
  EXPECT_FALSE(w.RefreshNeeded());
  EXPECT_EQ(w.Materials().AsDouble(w.Materials().FindRow("ID_M", int64_t(1)), "PRICE"), 11);
}

TEST(MinimizePath, LeadingFoldersGiveWayOneByOne) {
  // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are skipped.
  // It stands in for the text-width measure that MinimizePath takes as a parameter.
  const auto chars = [](const std::string& s) {
    int32_t n = 0;
    for (unsigned char c : s)
      n += (c & 0xC0) != 0x80;
    return n;
  };
  const std::string p = "/home/orvel/data/bases/main.fdb";
  // Each row is an inclusive range of widths with one result, and the ranges meet without a gap.
  // From is the length of the text shown: the full path has 31 characters, so at 30 the first
  // folder gives way. The last row has no such floor: the bare name has 8 characters but is
  // returned down to width 0, so the result can be wider than asked.
  const struct {
    int32_t From, To;
    const char* Shown;
  } cases[] = {
      {31, 40, "/home/orvel/data/bases/main.fdb"},
      {30, 30, "/.../orvel/data/bases/main.fdb"},
      {24, 29, "/.../data/bases/main.fdb"},
      {19, 23, "/.../bases/main.fdb"},
      {13, 18, "/.../main.fdb"},
      {12, 12, ".../main.fdb"},
      {0, 11, "main.fdb"},
  };
  for (const auto& c : cases)
    for (int32_t w = c.From; w <= c.To; ++w)
      EXPECT_EQ(MinimizePath(p, w, chars), c.Shown) << w;
  // A drive stays until the folders are gone.
  EXPECT_EQ(MinimizePath("C:/bases/old/main.fdb", 17, chars), "C:/.../main.fdb");
  // ".../main.fdb" is exactly 12 characters, so a text that just fits is accepted. At 17 the drive
  // form with 15 characters still fitted.
  EXPECT_EQ(MinimizePath("C:/bases/old/main.fdb", 12, chars), ".../main.fdb");
  EXPECT_EQ(MinimizePath("main.fdb", 3, chars), "main.fdb");
  // One call removes one leading folder and leaves "..." as its mark; the next call removes the
  // mark together with the folder after it, so "a/b/" becomes ".../b/" and then ".../". A lone
  // slash ends as an empty string.
  EXPECT_EQ(CutFirstFolder("/"), "");
  EXPECT_EQ(CutFirstFolder("a/b/"), ".../b/");
  EXPECT_EQ(CutFirstFolder(".../b/"), ".../");
}

TEST_F(BaseMat, ACopyTakesClassesParametersAndAttendantsAndACancelledCardLeavesNoRow) {
  {
    TFrmBaseMat w(*Mdm, Options);
    w.Groups().Locate("ID_GRM", int64_t(2));
    w.SetActiveGroup(false);
    ASSERT_TRUE(w.Materials().Locate("ID_M", int64_t(1)));
    // Cancelled copy and cancelled new material.
    User.Then<TVarCallCardMaterial>(Card("Фасад 3", false));
    EXPECT_FALSE(w.CopyMaterial());
    User.Then<TVarCallCardMaterial>([](TVarCallCardMaterial& c) {
      EXPECT_FALSE(c.IsEdit);
      // The new material is preset from the focused group: number 2, and type 2 from that group's
      // ID_TM.
      EXPECT_EQ(c.Material->ID_GR(), 2);
      EXPECT_EQ(c.Material->TypeMaterial(), 2);
      c.Material->SetName("Новый");
      return false;
    });
    EXPECT_FALSE(w.AddMaterial());

    // Filtered by the article: the copy, whose article is empty, is made
    // with the filter dropped, so it is found again and written.
    w.SetFilterField(0);
    // Lower case on purpose: the stored article is "A-7", so the filter must ignore case to leave
    // one row.
    w.SetFilterText("a-7");
    w.ApplyFilter();
    ASSERT_EQ(w.Materials().RecordCount(), 1);
    ASSERT_TRUE(w.Materials().Locate("ID_M", int64_t(1)));
    User.Then<TVarCallCardMaterial>([](TVarCallCardMaterial& c) {
      // A copy keeps the price but starts without an article, which is why the filter "a-7" would
      // hide it.
      EXPECT_EQ(c.Material->Article(), "");
      EXPECT_EQ(c.Material->Price(), 10);
      c.Material->SetName("Фасад 2");
      return true;
    });
    EXPECT_TRUE(w.CopyMaterial());
    EXPECT_EQ(w.Materials().FieldAsString("NAME_MAT"), "Фасад 2");
    EXPECT_EQ(w.Materials().FieldAsString("MAT_CLASS"), "M0 FA1 ");
    EXPECT_EQ(w.FilterText(), "");
    // The three materials of the group plus the copy; with the filter still on there would be
    // fewer.
    EXPECT_EQ(w.Materials().RecordCount(), 4);
  }
  // The copy has number 13 because the cancelled copy and the cancelled new material used up 11
  // and 12: a Firebird generator is not wound back by a rollback. The last three figures count its
  // two classes, one model parameter and one attendant.
  EXPECT_EQ(
      Read("SELECT ID_M || ':' || NAME_MAT || ':' || COALESCE(ARTICLE, '') || ':' || CAST(PRICE AS INTEGER) || ':' || "
           "(SELECT COUNT(*) FROM LINK_MATERIAL_CLASS L WHERE L.ID_M = M.ID_M) || ':' || "
           "(SELECT COUNT(*) FROM LINK_MATERIAL_PARAM_MODEL P WHERE P.ID_M = M.ID_M) || ':' || "
           "(SELECT COUNT(*) FROM ATTEND_MAT_MAT A WHERE A.ID_M = M.ID_M) FROM MATERIAL M WHERE ID_M > 4"),
      (std::vector<std::string>{"13:Фасад 2::10:2:1:1"}));
}

// The card writes the class links it is given in the card transaction;
// a cancelled card takes them back with the new material's row, an
// accepted one keeps them with what was typed into the card.
TEST_F(BaseMat, TheCardAddsAndEditsAMaterialAndACancelledEditKeepsItAsItWas) {
  auto other = test::ConnectTo(Base.FileName());
  // Writes in the card's own transaction, so that cancelling the card undoes the link too. Through
  // another connection the link would survive the cancel.
  const auto linkClass = [](TVarCallCardMaterial& c, int32_t idClass) {
    c.Transaction->ExecuteImmediate("INSERT INTO LINK_MATERIAL_CLASS (ID_M, ID_CM) VALUES (?, ?)",
                                    {int64_t(c.Material->ID()), int64_t(idClass)});
  };
  {
    TFrmBaseMat w(*Mdm, Options);
    w.Groups().Locate("ID_GRM", int64_t(2));
    w.SetActiveGroup(false);
    // "Добавить материал", cancelled after the card linked a class.
    User.Then<TVarCallCardMaterial>([&](TVarCallCardMaterial& c) {
      linkClass(c, 2);
      return false;
    });
    EXPECT_FALSE(w.AddMaterial());
    // Accepted: a name, an article, "Нет в наличии" and a class.
    User.Then<TVarCallCardMaterial>([&](TVarCallCardMaterial& c) {
      EXPECT_FALSE(c.IsEdit || c.IsGroup);
      c.Material->SetName("Петля");
      c.Material->SetArticle("P-2");
      c.Material->SetPrice(3.5);
      c.Material->SetNoAvailable(true);
      linkClass(c, 2);
      return true;
    });
    EXPECT_TRUE(w.AddMaterial());
    EXPECT_TRUE(w.IsMyChange());
    EXPECT_EQ(w.Materials().RecordCount(), 4);
    // The row is looked up by name, since its place in the grid depends on the sort. FindRow gives
    // a negative number when nothing matches, hence the check before the row is used.
    const int32_t added = w.Materials().FindRow("NAME_MAT", std::string("Петля"));
    ASSERT_GE(added, 0);
    EXPECT_EQ(w.Materials().AsString(added, "MAT_CLASS"), "FA1 ");

    // "Редактировать материал" on "Фасад": the card is given what is stored.
    ASSERT_TRUE(w.Materials().Locate("ID_M", int64_t(1)));
    User.Then<TVarCallCardMaterial>([&](TVarCallCardMaterial& c) {
      EXPECT_TRUE(c.IsEdit);
      EXPECT_FALSE(c.IsGroup);
      EXPECT_EQ(c.Material->Name(), "Фасад");
      EXPECT_EQ(c.Material->Article(), "A-7");
      EXPECT_EQ(c.Material->Price(), 10);
      EXPECT_EQ(c.Material->ParamModel().Count(), 1);
      // The material is locked while its card is open.
      EXPECT_FALSE(AcquireLock(*other, TBaseTable::btMaterial, 1, 2));
      c.Material->SetName("Фасад глянцевый");
      c.Material->SetNoAvailable(true);
      return true;
    });
    EXPECT_TRUE(w.EditMaterial());
    EXPECT_EQ(w.FocusedMaterial(), 1);
    EXPECT_EQ(w.Materials().FieldAsString("NAME_MAT"), "Фасад глянцевый");
    // Cancelled: the rename and the class unlinked in the card are gone.
    User.Then<TVarCallCardMaterial>([&](TVarCallCardMaterial& c) {
      c.Material->SetName("Фасад матовый");
      c.Transaction->ExecuteImmediate("DELETE FROM LINK_MATERIAL_CLASS WHERE ID_M = 1");
      return false;
    });
    EXPECT_FALSE(w.EditMaterial());
    // Every path let the lock go.
    EXPECT_TRUE(AcquireLock(*other, TBaseTable::btMaterial, 1, 2));
    ReleaseLock(*other, TBaseTable::btMaterial, 1);
  }
  other.reset();
  // Prices are multiplied by 10 so that the cast to INTEGER keeps the half: 3.5 reads as 35.
  // Material 1 still has 2 links although the cancelled card deleted them, and the new material is
  // 12 because the cancelled one took 11.
  EXPECT_EQ(Read("SELECT ID_M || ':' || NAME_MAT || ':' || COALESCE(ARTICLE, '') || ':' || "
                 "CAST(COALESCE(PRICE, 0) * 10 AS INTEGER) || ':' || NOAVAILABLE || ':' || "
                 "(SELECT COUNT(*) FROM LINK_MATERIAL_CLASS L WHERE L.ID_M = M.ID_M) FROM MATERIAL M "
                 "WHERE ID_M = 1 OR ID_M > 4 ORDER BY ID_M"),
            (std::vector<std::string>{"1:Фасад глянцевый:A-7:100:1:2", "12:Петля:P-2:35:1:1"}));
}

TEST_F(BaseMat, SubgroupMaterialsAreListedAndTheirGroupIsFoundForShowGroupAndTheCard) {
  test::Exec(Base, {"INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (5, 3, 'Панель', 'E-1')"});
  {
    TFrmBaseMat w(*Mdm, Options);
    w.Groups().Locate("ID_GRM", int64_t(2));
    // rfind with start position 0 can match only at the beginning, so this is a prefix test. The
    // name of the type that follows is left open.
    EXPECT_EQ(w.StaticText().rfind("Группа: Плиты       (Тип - ", 0), 0u) << w.StaticText();
    // Sorts the names, so the comparisons below do not depend on the grid's own order.
    const auto names = [&] {
      std::vector<std::string> n;
      for (int32_t r = 0; r < w.Materials().RecordCount(); ++r)
        n.push_back(w.Materials().AsString(r, "NAME_MAT"));
      std::sort(n.begin(), n.end());
      return n;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Винт", "Лак", "Фасад"}));
    w.SetViewRecord(true);
    EXPECT_EQ(names(), (std::vector<std::string>{"Винт", "Лак", "Панель", "Фасад"}));

    w.SetActiveGroup(false);
    ASSERT_TRUE(w.Materials().Locate("ID_M", int64_t(5)));
    EXPECT_EQ(w.StaticText(), "Материал: Панель");
    // Moves the focus from group 2 to 3, the group that really holds the material. A repeated call
    // returns false because there is nowhere left to go.
    EXPECT_TRUE(w.ShowGroup());
    EXPECT_EQ(w.FocusedGroup(), 3);
    EXPECT_FALSE(w.ShowGroup()); // its own group is the focused one

    // The card of a subgroup's material: its group is focused first.
    w.Groups().Locate("ID_GRM", int64_t(2));
    ASSERT_TRUE(w.Materials().Locate("ID_M", int64_t(5)));
    User.Then<TVarCallCardMaterial>([](TVarCallCardMaterial& c) {
      EXPECT_EQ(c.Material->ID_GR(), 3);
      c.Material->SetName("Панель 2");
      return true;
    });
    EXPECT_TRUE(w.EditMaterial());
    EXPECT_EQ(w.FocusedGroup(), 3);
    EXPECT_EQ(w.FocusedMaterial(), 5);
  }
  EXPECT_EQ(Read("SELECT ID_GRM || ':' || NAME_MAT FROM MATERIAL WHERE ID_M = 5"),
            (std::vector<std::string>{"3:Панель 2"}));
}

TEST_F(BaseMat, ARefusedLockStopsTheGroupCommandsAndAClosedChainRollsAMoveBack) {
  auto other = test::ConnectTo(Base.FileName());
  {
    TFrmBaseMat w(*Mdm, Options);
    w.Groups().Locate("ID_GRM", int64_t(2));
    w.SetActiveGroup(false);
    w.Materials().Locate("ID_M", int64_t(1));
    // Fills the clipboard, so that PasteToGroup below has something to paste and gets as far as
    // the lock.
    ASSERT_TRUE(w.CopyAttendMaterials({}));
    w.SetActiveGroup(true);
    // The hook runs after the window's own test for busy groups has passed and lets the other user
    // take the group just then. Locking earlier could be caught by that test, and the later
    // refusal would go untried. The lock is released after each command so that the hook can take
    // it afresh.
    w.SetBusyTestPassedHook([&]() { ASSERT_TRUE(AcquireLock(*other, TBaseTable::btGroupMaterial, 2)); });
    EXPECT_FALSE(w.SetGroupType());
    ReleaseLock(*other, TBaseTable::btGroupMaterial, 2);
    EXPECT_FALSE(w.SetGroupClass());
    ReleaseLock(*other, TBaseTable::btGroupMaterial, 2);
    EXPECT_FALSE(w.PasteToGroup());
    ReleaseLock(*other, TBaseTable::btGroupMaterial, 2);
    EXPECT_EQ(User.Shown, std::vector<std::string>(3, LockedMessageText));
    w.SetBusyTestPassedHook(nullptr);

    // P = 2 has the group attendant X = 4 ("Клей", in group 5 apart), X has
    // the attendant Y = 2 ("Винт"), which goes to group Q = 4: Q under P
    // closes the chain.
    for (const char* sql :
         {"INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (5, 'Прочее', 1, 1)",
          "UPDATE MATERIAL SET ID_GRM = 5 WHERE ID_M = 4", "UPDATE MATERIAL SET ID_GRM = 4 WHERE ID_M = 2",
          "INSERT INTO ATTEND_MAT_MAT (ID_M, ID_ATT_M, COUNT_ATT) VALUES (4, 2, 1)",
          "INSERT INTO ATTEND_MAT_GROUP_MAT (ID_GRM, ID_M, COUNT_ATT) VALUES (2, 4, 1)"})
      Mdm->tr2.ExecuteImmediate(sql);
    Mdm->tr2.CommitRetaining();
    std::string path;
    // Shows that the base has no loop before the move, so the refusal below is caused by the move
    // itself.
    EXPECT_FALSE(CheckAttendantLoops(*Mdm, path));
    w.Refresh(true, true);
    w.Groups().Locate("ID_GRM", int64_t(4));
    User.Shown.clear();
    User.Then<TFrmSelGr>([](TFrmSelGr& f) { return f.Groups().Locate("ID_GR", int64_t(2)); });
    // Below group 2, "Винт" in group 4 would get that group's attendant 4, whose own attendant is
    // "Винт" again. The user is asked first and the loop is reported after that, so both texts
    // appear.
    EXPECT_FALSE(w.MoveGroup());
    EXPECT_EQ(User.Shown, (std::vector<std::string>{"Переместить выбранную группу?", AttendantLoopText}));
    EXPECT_EQ(w.Groups().FieldAsInteger("ENTRY"), 1);
  }
  other.reset();
  EXPECT_EQ(Read("SELECT ENTRY FROM GROUP_MATERIAL WHERE ID_GRM = 4"), (std::vector<std::string>{"1"}));
}

TEST_F(BaseMat, APasteOverwritesAnAttendantAndMovesThatCloseAChainAreRefused) {
  // Gives "Лак" the attendant "Винт" once, for the paste to overwrite, and makes "Фасад" an
  // attendant of group 4, for the refused move.
  test::Exec(Base, {"INSERT INTO ATTEND_MAT_MAT (ID_M, ID_ATT_M, COUNT_ATT) VALUES (3, 2, 1)",
                    "INSERT INTO ATTEND_MAT_GROUP_MAT (ID_GRM, ID_M, COUNT_ATT) VALUES (4, 1, 1)"});
  {
    TFrmBaseMat w(*Mdm, Options);
    // A group below one of its own subgroups: nothing happens, nothing is asked.
    w.Groups().Locate("ID_GRM", int64_t(2));
    User.Then<TFrmSelGr>([](TFrmSelGr& f) { return f.Groups().Locate("ID_GR", int64_t(3)); });
    EXPECT_FALSE(w.MoveGroup());
    EXPECT_TRUE(User.Shown.empty());

    // "Фасад"'s attendant "Винт" (4) pasted onto "Лак", which has it once (1).
    w.SetActiveGroup(false);
    ASSERT_TRUE(w.Materials().Locate("ID_M", int64_t(1)));
    ASSERT_TRUE(w.CopyAttendMaterials({}));
    // A selection holds row positions, not material numbers, so the number is turned into a row
    // first.
    w.SetSelection({w.Materials().FindRow("ID_M", int64_t(3))});
    EXPECT_TRUE(w.PasteToMaterials());

    // "Фасад" has "Винт"; group 4 has "Фасад": "Винт" moved into group 4
    // would be its own attendant.
    w.SetSelection({w.Materials().FindRow("ID_M", int64_t(2))});
    User.Then<TFrmSelGr>([](TFrmSelGr& f) { return f.Groups().Locate("ID_GR", int64_t(4)); });
    EXPECT_FALSE(w.MoveMaterials());
    EXPECT_EQ(User.Shown, (std::vector<std::string>{"Переместить выбранный материал?", AttendantLoopText}));
  }
  // "Лак" ends with count 4, the copied value: a paste replaces the old 1 and does not add up to
  // 5.
  EXPECT_EQ(Read("SELECT ID_M || ':' || ID_ATT_M || ':' || CAST(COUNT_ATT AS INTEGER) FROM ATTEND_MAT_MAT "
                 "ORDER BY ID_M, ID_ATT_M"),
            (std::vector<std::string>{"1:2:4", "3:2:4"}));
  EXPECT_EQ(Read("SELECT ID_GRM FROM MATERIAL WHERE ID_M = 2"), (std::vector<std::string>{"2"}));
}

TEST_F(BaseMat, DeletingSeveralMaterialsSkipsTheOneEditedElsewhere) {
  auto other = test::ConnectTo(Base.FileName());
  ASSERT_TRUE(AcquireLock(*other, TBaseTable::btMaterial, 2, 2));
  {
    TFrmBaseMat w(*Mdm, Options);
    w.Groups().Locate("ID_GRM", int64_t(2));
    w.SetActiveGroup(false);
    ASSERT_EQ(w.Materials().RecordCount(), 3);
    // Rows 0 to 2 are the whole group. "Винт" is among them wherever the sort puts it, and its
    // lock must not stop the other two from being deleted.
    w.SetSelection({0, 1, 2});
    // True although one material was refused: the result tells that something was deleted, not
    // that everything was.
    EXPECT_TRUE(w.DeleteMaterials());
    EXPECT_EQ(User.Shown, (std::vector<std::string>{"Удалить все выбранные материалы?",
                                                    "Невозможно удалить материал \"Винт\". Используется другим "
                                                    "пользователем"}));
  }
  other.reset();
  EXPECT_EQ(Read("SELECT NAME_MAT FROM MATERIAL WHERE ID_GRM = 2"), (std::vector<std::string>{"Винт"}));
}

TEST_F(BaseMat, AReadOnlyUserFiltersButRunsNoCommandAndOpensNoCard) {
  Options.ListObjAccess() = {{1, true, false}};
  TFrmBaseMat w(*Mdm, Options);
  EXPECT_TRUE(w.NoAccessWrite());
  w.Groups().Locate("ID_GRM", int64_t(2));
  w.SetFilterField(1);
  w.SetFilterText("фа");
  w.ApplyFilter(); // Enter in the filter edit
  ASSERT_EQ(w.Materials().RecordCount(), 1);
  EXPECT_EQ(w.Materials().FieldAsString("NAME_MAT"), "Фасад");
  // The command is refused while ApplyFilter, called directly above, worked. Four calls from here
  // on return false, but only three messages are expected, as ShowMaterialCard still does its
  // focusing.
  EXPECT_FALSE(w.FilterCommand());
  EXPECT_FALSE(w.ShowMaterialCard(1)); // focused only
  EXPECT_EQ(w.FocusedMaterial(), 1);
  EXPECT_FALSE(w.EditMaterial());
  EXPECT_FALSE(w.DeleteMaterials());
  const std::string rights = "У Вас нет прав на выполнение данной команды.\nОбратитесь к администратору";
  EXPECT_EQ(User.Shown, std::vector<std::string>(3, rights));
}

TEST_F(BaseMat, GroupEditingSetsOnlyWhatTheCardWasGiven) {
  {
    TFrmBaseMat w(*Mdm, Options);
    w.Groups().Locate("ID_GRM", int64_t(2));
    w.SetActiveGroup(false);
    w.SetSelection({w.Materials().FindRow("ID_M", int64_t(1)), w.Materials().FindRow("ID_M", int64_t(3))});
    User.Then<TVarCallCardMaterial>([](TVarCallCardMaterial& c) {
      EXPECT_TRUE(c.IsGroup);
      // The card for several materials starts blank and shows none of the stored values, so what
      // it holds untouched must not be written back.
      EXPECT_EQ(c.Material->Coef(), 0);
      c.Material->SetNoAvailable(true);
      return true;
    });
    EXPECT_TRUE(w.GroupEdit());
  }
  // Only rows 1 and 3 were selected and only their NOAVAILABLE changes; prices 10 and 7 and units
  // 1 and 5 stay. The rounding is multiplied by 10 so that 0.5 reads as 5 after the cast.
  EXPECT_EQ(Read("SELECT ID_M || ':' || NOAVAILABLE || ':' || CAST(COALESCE(PRICE, 0) AS INTEGER) || ':' || "
                 "COALESCE(ID_MS, 0) || ':' || CAST(ROUND_MODE * 10 AS INTEGER) FROM MATERIAL ORDER BY ID_M"),
            (std::vector<std::string>{"1:1:10:1:5", "2:0:2:1:0", "3:1:7:5:0", "4:0:0:0:0"}));
}

TEST_F(BaseMat, PopupItemsFollowTheFocusTheRowsAndTheClipboard) {
  TFrmBaseMat w(*Mdm, Options);
  using S = TFrmBaseMat::TMenuStates;
  // Packs the flags into a vector so that one comparison covers them all. The expected lists below
  // are read by position, so a change of order here must be made in each of them.
  auto states = [&](size_t selected) {
    const S s = w.MenuStates(selected);
    return std::vector<bool>{s.GroupPaste,   s.CopyMaterial, s.MaterialPaste,      s.GroupEdit,
                             s.MaterialInfo, s.AttendAdd,    s.AttendMaterialRows, s.AttendOperationRows};
  };
  // The root group: no materials, nothing to add to.
  w.Groups().Locate("ID_GRM", int64_t(1));
  w.SetActiveGroup(true);
  EXPECT_EQ(states(0), (std::vector<bool>{false, false, false, false, false, false, false, false}));
  // Group 2 focused in the tree: its materials may be copied, "Добавить"
  // adds to the group, whose panes are empty.
  w.Groups().Locate("ID_GRM", int64_t(2));
  EXPECT_EQ(states(1), (std::vector<bool>{false, true, false, false, true, true, false, false}));
  // The grid on "Фасад" with its attendant material, two rows selected.
  w.SetActiveGroup(false);
  ASSERT_TRUE(w.Materials().Locate("ID_M", int64_t(1)));
  // Two selected rows turn GroupEdit on; with one row, just below, it is off again.
  EXPECT_EQ(states(2), (std::vector<bool>{false, true, false, true, true, true, true, false}));
  ASSERT_TRUE(w.CopyAttendMaterials({}));
  EXPECT_EQ(states(1), (std::vector<bool>{true, true, true, false, true, true, true, false}));
  // An empty group with the grid focused: no material, so nothing to add.
  w.Groups().Locate("ID_GRM", int64_t(3));
  w.SetActiveGroup(false);
  // Both paste flags stay on without any material in the group: here they follow the clipboard
  // filled above, while the other items need a material.
  EXPECT_EQ(states(0), (std::vector<bool>{true, false, true, false, false, false, false, false}));
}

TEST_F(BaseMat, MaterialInfoOpensTheInformationWindowWithTheReport) {
  std::vector<std::string> shown;
  // Replaces the runner of the information window and records its lines instead of showing it. The
  // new runner refers to the local vector, so the old one is put back before the test ends.
  auto old = TModalForm<TInfoForm>::SetRunner([&](TInfoForm& f) {
    shown = f.Lines();
    return true;
  });
  {
    TFrmBaseMat w(*Mdm, Options);
    w.Groups().Locate("ID_GRM", int64_t(3)); // no materials: no window
    EXPECT_FALSE(w.ShowMaterialInfo());
    EXPECT_TRUE(shown.empty());
    w.Groups().Locate("ID_GRM", int64_t(2));
    w.SetActiveGroup(false);
    ASSERT_TRUE(w.Materials().Locate("ID_M", int64_t(2)));
    EXPECT_TRUE(w.ShowMaterialInfo());
  }
  TModalForm<TInfoForm>::SetRunner(old);
  // Stops the test here if there are too few lines, since the checks below index the first three.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0], "Информация о материале");
  EXPECT_EQ(shown[1], "    Артикул: B-1");
  EXPECT_EQ(shown[2], "    Наименование: Винт");
  // "Винт" is the attendant of "Фасад".
  EXPECT_NE(std::find(shown.begin(), shown.end(), "    (A-7) Фасад (в кол-ве = 4)"), shown.end())
      << testing::PrintToString(shown);
}

TEST_F(BaseMat, ConversionReReadsTheBaseAndArchivingKeepsItsRefusals) {
  int dialogs = 0;
  auto oldDialog = SetConvertDialog([&] {
    ++dialogs;
    // What the conversion writes, in a connection of its own.
    test::Exec(Base, {"INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (9, 'Из архива', 1, 1)"});
    return true;
  });
  {
    TFrmBaseMat w(*Mdm, Options);
    EXPECT_TRUE(w.ConvertOldBase());
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(w.IsMyChange());
    // Group 9 was written through another connection, so finding it proves that the window read
    // the base again.
    EXPECT_TRUE(w.Groups().Locate("ID_GRM", int64_t(9)));
    EXPECT_FALSE(w.RefreshNeeded());

    // This option object is reached through a function and is not the fixture's Options, so its
    // server name is saved and put back. With a server name set, archiving and restoring are
    // refused.
    const std::string savedServer = BaseOption().ServerName();
    BaseOption().SetServerName("server");
    EXPECT_FALSE(w.BackupBase());
    EXPECT_FALSE(w.RestoreBase());
    BaseOption().SetServerName(savedServer);
  }
  {
    Options.ListObjAccess() = {{1, true, false}};
    TFrmBaseMat w(*Mdm, Options);
    EXPECT_FALSE(w.ConvertOldBase());
    EXPECT_FALSE(w.BackupBase());
    EXPECT_FALSE(w.RestoreBase());
  }
  SetConvertDialog(oldDialog);
  // Still 1 from the first window: the read-only user was turned away before the dialog opened.
  EXPECT_EQ(dialogs, 1);
  const std::string rights = "У Вас нет прав на выполнение данной команды.\nОбратитесь к администратору";
  EXPECT_EQ(User.Shown, (std::vector<std::string>{"Архивация невозможна при использовании сетевой базы",
                                                  "Восстановление невозможно при использовании сетевой базы", rights,
                                                  rights, rights}));
}

} // namespace
} // namespace stoverk
