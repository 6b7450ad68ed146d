/*
 * Tests the window that keeps output-form tables in groups, together with the card that edits a
 * single table. Opening a card or a chooser takes a turn queued beforehand, and turns may queue
 * further turns for the windows they open themselves. Changes stay undoable until the window
 * closes: Close(true) keeps them, Close(false) drops them. The tests check this in the stored rows
 * and in the event sent to other connections.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "StoverkTestSupport.h"
#include "stoverk/Un_TableForm.h"

namespace stoverk {
namespace {

using namespace std::chrono_literals;
using orv::test::TTestMaterialBase;
using test::IsqlRows;
using test::TModalTurns;

class TableForm : public ::testing::Test {
protected:
  void SetUp() override { Mdm = test::ConnectTo(Base.FileName()); }
  // Releases the connection first; a test that goes on afterwards has to connect anew.
  std::vector<std::string> Read(const std::string& select) {
    Mdm.reset();
    return IsqlRows(Base, select);
  }
  // The card step: the name, then the class of group 2 ("Общие") picked.
  void CardWithClass(const std::string& name) {
    // The name is captured by value because the turn runs only later, when AddTable opens the
    // card. The class step is queued inside it, just before AddClass needs it.
    User.Then<TFrmCardTab>([this, name](TFrmCardTab& c) {
      c.SetName(name);
      User.Then<TFrmClasses>([](TFrmClasses& w) {
        w.Groups().SetRecNo(1);
        return true;
      });
      EXPECT_TRUE(c.AddClass());
      return c.CloseQuery() == TFrmCardTab::TCloseResult::Ok;
    });
  }
  TTestMaterialBase Base;
  std::unique_ptr<Tmdm> Mdm;
  TModalTurns User;
};

TEST_F(TableForm, NewTablesAreNumberedOnAfterTheBuiltInOneAndOkPostsTheKindsEvent) {
  auto other = Base.SecondAttachment();
  // Atomic, since the listener may call back on another thread while the test polls it.
  std::atomic<int> heard{0};
  orv::TFbEventListener listener(*other, {"REFRESH_TABLE_8"}, [&](const std::string&, uint32_t n) { heard += n; });
  listener.Register();
  {
    TFrmTableForm w(*Mdm, TBaseTable::btTabOutFormOperation);
    EXPECT_EQ(w.Caption(), "Таблицы выходных форм для расчета стоимости работ");
    ASSERT_EQ(w.Groups().RecordCount(), 2);
    EXPECT_EQ(w.Groups().AsString(1, "CODE"), "Общие (GTO1)");
    EXPECT_FALSE(w.CanAddTable()); // the root
    w.Groups().SetRecNo(1);
    ASSERT_EQ(w.Tables().RecordCount(), 1);
    EXPECT_EQ(w.Tables().FieldAsString("CODE"), "TO0");
    EXPECT_FALSE(w.EditTable());
    EXPECT_FALSE(w.DeleteTable());
    EXPECT_FALSE(w.DeleteGroup()); // group 4
    // In order: EditTable, DeleteTable, DeleteGroup. The false from CanAddTable shows no message.
    EXPECT_EQ(User.Shown,
              (std::vector<std::string>{"Переименовывать данный элемент запрещено",
                                        "Удаление данного элемента запрещено", "Удаление данного элемента запрещено"}));
    CardWithClass("Распил");
    EXPECT_TRUE(w.AddTable());
    CardWithClass("Кромление");
    EXPECT_TRUE(w.AddTable());
    std::vector<std::string> codes;
    for (int32_t row = 0; row < w.Tables().RecordCount(); ++row)
      codes.push_back(w.Tables().AsString(row, "CODE") + " " + w.Tables().AsString(row, "CLASSES"));
    // The built-in table has number 0, so the new ones get 1 and 2. CLASSES ends each code with a
    // space, hence "O0 ".
    EXPECT_EQ(codes, (std::vector<std::string>{"TO0 O0 ", "TO1 O0 ", "TO2 O0 "}));
    w.Close(true);
  }
  // Events arrive asynchronously after the commit, so this waits up to 200 times 20 ms, about 4
  // seconds, and stops at the first one.
  for (int i = 0; i < 200 && heard == 0; ++i)
    std::this_thread::sleep_for(20ms);
  // Two tables were added, yet one event is posted for the whole session.
  EXPECT_EQ(heard, 1);
  listener.Unregister();
  other.reset();
  // CUR_NUM_REC stores the number seen in the code: "Распил" is TO1, "Кромление" is TO2.
  EXPECT_EQ(Read("SELECT NAME_TABLE || ':' || CUR_NUM_REC FROM TABLE_OUT_FORM WHERE TYPE_TABLE = 2 ORDER BY 1"),
            (std::vector<std::string>{"Кромление:2", "Общая:0", "Распил:1"}));
}

TEST_F(TableForm, TheCardRefusesNoClassesAndATakenNameAndCancelUndoesItsLinks) {
  TTableForm t;
  t.SetID(2);
  TFrmCardTab card(*Mdm, TBaseTable::btTabOutFormOperation, t, false);
  card.SetName("Распил");
  EXPECT_EQ(card.CloseQuery(), TFrmCardTab::TCloseResult::StayOpen);
  EXPECT_TRUE(card.FocusOnClasses());
  // Set on t after the card was built, and the card sees it: it works on the caller's table, not
  // on a copy.
  t.SetClasses("O0");
  // Equals the built-in "Общая" once spaces and case are ignored.
  card.SetName(" общая ");
  EXPECT_EQ(card.CloseQuery(), TFrmCardTab::TCloseResult::StayOpen);
  EXPECT_TRUE(card.FocusOnName());
  // An empty name closes the card as a Cancel, without a message.
  card.SetName("");
  EXPECT_EQ(card.CloseQuery(), TFrmCardTab::TCloseResult::Cancel);
  EXPECT_EQ(User.Shown,
            (std::vector<std::string>{"Введите входящие классы", "Таблица с таким наименованием уже существует"}));

  // A cancelled new table leaves no row; an edited one cancelled keeps its
  // links; Cancel of the window undoes the rest.
  {
    TFrmTableForm w(*Mdm, TBaseTable::btTabOutFormOperation);
    w.Groups().SetRecNo(1);
    User.Then<TFrmCardTab>([](TFrmCardTab& c) {
      c.SetName("Новая");
      return false;
    });
    EXPECT_FALSE(w.AddTable());
    EXPECT_EQ(w.Tables().RecordCount(), 1);
    CardWithClass("Распил");
    ASSERT_TRUE(w.AddTable());
    w.Close(true);
  }
  Mdm = test::ConnectTo(Base.FileName());
  {
    TFrmTableForm w(*Mdm, TBaseTable::btTabOutFormOperation);
    w.Groups().SetRecNo(1);
    ASSERT_TRUE(w.Tables().Locate("NAME_TABLE", std::string("Распил")));
    User.Then<TFrmCardTab>([&](TFrmCardTab& c) {
      // Queued before DeleteClass, which opens this window.
      User.Then<TFrmClassDel>([](TFrmClassDel& d) { return d.DeleteAll(); });
      EXPECT_TRUE(c.DeleteClass());
      EXPECT_EQ(c.Table().Classes(), "");
      c.SetName("Распил 2");
      return false;
    });
    EXPECT_FALSE(w.EditTable());
    // The card had removed every class, but its Cancel brings the link back.
    EXPECT_EQ(w.Tables().FieldAsString("CLASSES"), "O0 ");
    User.Answers = {orv::mrYes};
    EXPECT_TRUE(w.DeleteTable());
    // Undoes the confirmed deletion, so "Распил" is still there below with its one link.
    w.Close(false);
  }
  EXPECT_EQ(Read("SELECT T.NAME_TABLE || ':' || (SELECT COUNT(*) FROM LINK_OUT_FORM_OPER_CLASS L WHERE L.ID_TOF = "
                 "T.ID_TOF) FROM TABLE_OUT_FORM T WHERE T.TYPE_TABLE = 2 ORDER BY 1"),
            (std::vector<std::string>{"Общая:1", "Распил:1"}));
}

TEST_F(TableForm, GroupsGoBelowTheRootAndNeverIntoTheirOwnSubtree) {
  TFrmTableForm w(*Mdm, TBaseTable::btTabOutFormMaterial);
  // One name for each of the two AddGroup calls that follow.
  User.Input("Корпус").Input("Фасады");
  ASSERT_TRUE(w.AddGroup());
  // The new group is the current row right after AddGroup.
  const int64_t body = w.Groups().FieldAsInteger("ID_GR");
  EXPECT_EQ(w.Groups().FieldAsString("CODE"), "Корпус (GTM2)");
  EXPECT_EQ(w.Groups().FieldAsInteger("ENTRY"), 1);
  ASSERT_TRUE(w.AddGroup());
  const int64_t fronts = w.Groups().FieldAsInteger("ID_GR");
  // "Фасады" under "Корпус", then "Корпус" into "Фасады": refused silently.
  User.Then<TFrmSelGr>([body](TFrmSelGr& f) { return f.Groups().Locate("ID_GR", body); });
  // Moves the current group, which is still "Фасады".
  ASSERT_TRUE(w.MoveGroup());
  w.Groups().Locate("ID_GR", body);
  User.Then<TFrmSelGr>([fronts](TFrmSelGr& f) { return f.Groups().Locate("ID_GR", fronts); });
  EXPECT_FALSE(w.MoveGroup());
  // Only the first move asked; the refused one stops before the question.
  EXPECT_EQ(User.Shown, (std::vector<std::string>{"Переместить выбранную группу?"}));
  // Tables never go into the root.
  w.Groups().SetRecNo(1);
  User.Then<TFrmSelGr>([](TFrmSelGr& f) { return f.Groups().Locate("ID_GR", int64_t(1)); });
  EXPECT_FALSE(w.MoveTables());
  w.Close(false);
}

TEST_F(TableForm, TheReadOnlyModeRefusesEveryCommand) {
  // The last argument turns on the read-only mode.
  TFrmTableForm w(*Mdm, TBaseTable::btTabOutFormCosts, true);
  w.Groups().SetRecNo(1);
  EXPECT_FALSE(w.AddGroup());
  EXPECT_FALSE(w.AddTable());
  EXPECT_FALSE(w.DeleteGroup());
  const std::string rights = "У Вас нет прав на выполнение данной команды.\nОбратитесь к администратору";
  // Each of the three refused commands shows the message once.
  EXPECT_EQ(User.Shown, std::vector<std::string>(3, rights));
}

} // namespace
} // namespace stoverk
