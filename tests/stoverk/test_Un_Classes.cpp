/*
 * Exercises the window that keeps class groups and their classes, the card that names a group, and
 * the chooser that hands back one class. Answers are queued in User before the call that opens a
 * dialog, and the messages shown are gathered in User.Shown for comparison. Changes become lasting
 * when the window closes with true and vanish when it is cancelled. Read then checks the stored
 * rows from outside, after giving up the connection, so a test that continues must connect anew.
 */
#include <gtest/gtest.h>

#include "StoverkTestSupport.h"
#include "stoverk/Un_Classes.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;
using test::IsqlRows;
using test::TModalTurns;

class Classes : public ::testing::Test {
protected:
  void SetUp() override {
    // The parameter with the variable LEN is there for the group card test, where a group code
    // equal to it has to be refused.
    test::Exec(Base, {"INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT) VALUES (1, 1, 'Фасад')",
                      "INSERT INTO PARAM_MODEL (ID_PM, ID_GRPM, NAME_PAR, VAR_PAR) VALUES (1001, 2, 'Длина', 'LEN')"});
    Mdm = test::ConnectTo(Base.FileName());
  }
  // Detaches (the outside reader needs the base alone) and reads.
  std::vector<std::string> Read(const std::string& select) {
    // Mdm is null after this, so windows must be closed beforehand and later steps need a new
    // connection.
    Mdm.reset();
    return IsqlRows(Base, select);
  }
  // Adds the group "Фасады" (FA) with the class "Глянец" in the window.
  void AddFacades(TFrmClasses& w) {
    // The card's answer has to be queued before AddGroup and the name before AddClass. Locate
    // focuses the new group in between, because the class goes into the focused group. A failed
    // ASSERT here leaves this helper but not the test that called it.
    User.GroupCard("Фасады", "FA");
    ASSERT_TRUE(w.AddGroup());
    ASSERT_TRUE(w.Groups().Locate("NAME_GROUP", std::string("Фасады")));
    User.Input("Глянец");
    ASSERT_TRUE(w.AddClass());
  }
  TTestMaterialBase Base;
  std::unique_ptr<Tmdm> Mdm;
  TModalTurns User;
};

TEST_F(Classes, GroupsShowTheirCodesAndANewGroupLandsBelowTheRootWithTheNextNumber) {
  TFrmClasses w(*Mdm, TBaseTable::btMaterial);
  EXPECT_EQ(w.Caption(), "Классы материалов");
  EXPECT_EQ(w.TypeGroup(), TBaseTable::btGroupClassMaterial);
  ASSERT_EQ(w.Groups().RecordCount(), 2);
  // The shown code is G, the group's label and its number in brackets: label M with number 0 gives
  // GM0.
  EXPECT_EQ(w.Groups().AsString(0, "CODE_GROF"), "Классы материалов (GM0)");
  EXPECT_EQ(w.Groups().AsString(1, "CODE_GROF"), "Общие (GM1)");
  EXPECT_FALSE(w.CanAddClass()); // the root
  EXPECT_FALSE(w.AddClass());

  w.Groups().SetRecNo(1); // focused below the root: the new group still goes under it
  User.GroupCard("Фасады", "FA");
  ASSERT_TRUE(w.AddGroup());
  const int32_t row = w.Groups().FindRow("NAME_GROUP", std::string("Фасады"));
  ASSERT_GE(row, 0);
  // The highest number so far is 1, so the new group gets 2: G, FA and 2 make GFA2.
  EXPECT_EQ(w.Groups().AsString(row, "CODE_GROF"), "Фасады (GFA2)");
  // ENTRY holds the parent's key. It is 1, the root, although the second group had the focus when
  // the card was opened.
  EXPECT_EQ(w.Groups().AsInteger(row, "ENTRY"), 1);
  w.Close(true);
  // The base brings groups 1 and 2 itself, so the condition leaves just the group added here.
  EXPECT_EQ(Read("SELECT NAME_GROUP || '/' || LABEL_CLASS || '/' || CUR_NUM_REC || '/' || ENTRY FROM "
                 "GROUP_CLASS_MAT WHERE ID_GRCM > 2"),
            (std::vector<std::string>{"Фасады/FA/2/1"}));
}

TEST_F(Classes, TheOtherKindsUseTheirOwnTablesAndRootCodes) {
  for (auto [kind, root, caption] :
       {std::tuple{TBaseTable::btOperation, "Классы операций (GC0)", "Классы операций"},
        std::tuple{TBaseTable::btCosts, "Классы статей затрат (GS0)", "Классы статей затрат"}}) {
    TFrmClasses w(*Mdm, kind);
    EXPECT_EQ(w.Caption(), caption);
    EXPECT_EQ(w.Groups().AsString(0, "CODE_GROF"), root);
    w.Groups().SetRecNo(1);
    ASSERT_EQ(w.Classes().RecordCount(), 1);
    EXPECT_EQ(w.Classes().AsString(0, "ABBV"), kind == TBaseTable::btOperation ? "O0" : "S0");
    w.Close(false);
  }
  // A material group is not a kind that has classes, so the window refuses to be built for it.
  EXPECT_THROW(TFrmClasses(*Mdm, TBaseTable::btGroupMaterial), orv::EFbError);
}

TEST_F(Classes, TheGroupCardRefusesTakenAndReservedCodesButARenameKeepingTheCodeSkipsTheTest) {
  TFrmCardGrClass card(*Mdm, "", "", false);
  // A blank name closes the card as Cancel without a message, before the code is looked at. A
  // blank code keeps it open with a message of its own. LEN is taken because SetUp stored a model
  // parameter with that variable, while GTOX passes although it begins with the reserved GTO.
  const struct {
    const char* Name;
    const char* Code;
    TFrmCardGrClass::TCloseResult Result;
    const char* Message;
  } cases[] = {
      {"  ", "FA", TFrmCardGrClass::TCloseResult::Cancel, nullptr},
      {"Фасады", " ", TFrmCardGrClass::TCloseResult::StayOpen, "Введите код обозначения группы класса"},
      {"Фасады", "GTO", TFrmCardGrClass::TCloseResult::StayOpen, "Введенный код обозначения уже существует"},
      {"Фасады", "TS", TFrmCardGrClass::TCloseResult::StayOpen, "Введенный код обозначения уже существует"},
      {"Фасады", "O", TFrmCardGrClass::TCloseResult::StayOpen, "Введенный код обозначения уже существует"},
      {"Фасады", "LEN", TFrmCardGrClass::TCloseResult::StayOpen, "Введенный код обозначения уже существует"},
      {"Фасады", "GTOX", TFrmCardGrClass::TCloseResult::Ok, nullptr}, // reserved codes compare exactly
      {"Фасады", "FA", TFrmCardGrClass::TCloseResult::Ok, nullptr},
  };
  for (const auto& c : cases) {
    // Emptied for every case, so that a message left from the case before cannot satisfy the
    // comparison below.
    User.Shown.clear();
    card.SetName(c.Name);
    card.SetCode(c.Code);
    EXPECT_EQ(card.CloseQuery(), c.Result) << c.Code;
    EXPECT_EQ(card.FocusOnCode(), c.Message != nullptr) << c.Code;
    EXPECT_EQ(User.Shown, c.Message ? std::vector<std::string>{c.Message} : std::vector<std::string>{}) << c.Code;
  }
  // Capital Latin letters pass, as do 8 (Backspace) and 13 (Enter). Lower-case letters are
  // dropped, not raised to capitals.
  for (char32_t k : {U'A', U'Z', char32_t(8), char32_t(13)})
    EXPECT_EQ(TFrmCardGrClass::FilterCodeKey(k), k);
  for (char32_t k : {U'a', U'0', U'Ф', U'-', U' '})
    EXPECT_EQ(TFrmCardGrClass::FilterCodeKey(k), 0u);
  // A code is cut to five letters when it is set, so seven letters keep the first five.
  card.SetCode("ABCDEFG");
  EXPECT_EQ(card.Code(), "ABCDE");

  // Renaming "Фасады" with its own code "FA": the code exists in the base,
  // yet the card closes; a changed code is tested again.
  TFrmClasses w(*Mdm, TBaseTable::btMaterial);
  AddFacades(w);
  User.Shown.clear();
  User.GroupCard("Фасады 2", "FA");
  EXPECT_TRUE(w.RenameGroup());
  User.Then<TFrmCardGrClass>([](TFrmCardGrClass& f) {
    // M already labels a group the base brings, and it differs from the group's own FA, so the
    // test for taken codes runs this time.
    f.SetCode("M");
    EXPECT_EQ(f.CloseQuery(), TFrmCardGrClass::TCloseResult::StayOpen);
    return false;
  });
  EXPECT_FALSE(w.RenameGroup());
  EXPECT_EQ(User.Shown, (std::vector<std::string>{"Введенный код обозначения уже существует"}));
  // Renaming changes the name alone: label FA and number 2 stay, hence still GFA2. The refused
  // second rename left no trace.
  EXPECT_EQ(w.Groups().FieldAsString("CODE_GROF"), "Фасады 2 (GFA2)");
  // Group 1 keeps its name.
  w.Groups().SetRecNo(0);
  EXPECT_FALSE(w.CanRenameGroup());
  EXPECT_FALSE(w.RenameGroup());
}

TEST_F(Classes, ClassesNumberPerShownSubtreeAndTheChooserAnswersTheFocusedOne) {
  {
    TFrmClasses w(*Mdm, TBaseTable::btMaterial);
    AddFacades(w);
    ASSERT_EQ(w.Classes().RecordCount(), 1);
    EXPECT_EQ(w.Classes().FieldAsString("ABBV"), "FA1");
    User.Input("глянец"); // a duplicate, whatever the case: nothing, silently
    EXPECT_FALSE(w.AddClass());
    User.Input("Мат");
    EXPECT_TRUE(w.AddClass());
    // Numbering continues within the group: Глянец has 1, so the next class gets 2 and the code
    // FA2.
    EXPECT_EQ(w.Classes().FieldAsString("ABBV"), "FA2");
    User.Input("Мат"); // renaming "Мат" to its own name: unchanged, false
    EXPECT_FALSE(w.EditClass());
    EXPECT_TRUE(User.Shown.empty());
    w.Close(true);
  }
  int32_t id = 0;
  std::string abbv;
  // The chooser answers with whatever is focused when it closes with OK, so the handler has to
  // focus the group first and then the class inside it.
  User.Then<TFrmClasses>([](TFrmClasses& w) {
    EXPECT_TRUE(w.Chooser());
    w.Groups().Locate("NAME_GROUP", std::string("Фасады"));
    w.Classes().Locate("NAME_CLASS", std::string("Глянец"));
    return true;
  });
  EXPECT_TRUE(TFrmClasses::GetABBV(*Mdm, TBaseTable::btMaterial, id, abbv));
  EXPECT_EQ(abbv, "FA1");
  // The key handed back is compared with the stored one, since the base assigns it and the test
  // cannot know it beforehand.
  EXPECT_EQ(Read("SELECT ID_CM FROM CLASS_MATERIAL WHERE NAME_CLASS = 'Глянец'"),
            (std::vector<std::string>{std::to_string(id)}));

  // A chooser on a group without classes answers false even with OK.
  Mdm = test::ConnectTo(Base.FileName());
  User.Then<TFrmClasses>([](TFrmClasses& w) {
    w.Groups().SetRecNo(0);
    w.Groups().Locate("NAME_GROUP", std::string("Фасады"));
    // The filter rejects every record, which leaves the class list empty although the group does
    // have a class.
    w.Classes().SetFilter([](const TBaseDataSet::TRecord&) { return false; });
    return true;
  });
  // A value no record would have, to show that a refused choice leaves the caller's key as it was.
  id = -5;
  EXPECT_FALSE(TFrmClasses::GetABBV(*Mdm, TBaseTable::btMaterial, id, abbv));
  EXPECT_EQ(id, -5);
}

TEST_F(Classes, ProtectedItemsAndTheDeleteQuestionOfAUsedClass) {
  TFrmClasses w(*Mdm, TBaseTable::btMaterial);
  w.Groups().SetRecNo(1);
  ASSERT_EQ(w.Classes().FieldAsInteger("ID"), 1);
  EXPECT_FALSE(w.EditClass());
  EXPECT_FALSE(w.DeleteClass());
  EXPECT_FALSE(w.DeleteGroup()); // group 2
  w.Groups().SetRecNo(0);
  EXPECT_FALSE(w.DeleteGroup()); // group 1
  // The first message comes from the rename, the other three from deleting class 1, group 2 and
  // group 1. Protected items are refused with a message and no question.
  EXPECT_EQ(User.Shown,
            (std::vector<std::string>{"Переименовывать данный элемент запрещено", "Удаление данного элемента запрещено",
                                      "Удаление данного элемента запрещено", "Удаление данного элемента запрещено"}));

  AddFacades(w);
  const int64_t facade = w.Classes().FieldAsInteger("ID");
  // Written through tr2 and not committed, yet DeleteClass already words its question for a class
  // in use.
  Mdm->tr2.ExecuteImmediate("INSERT INTO LINK_MATERIAL_CLASS (ID_M, ID_CM) VALUES (1, ?)", {facade});
  User.Shown.clear();
  // Answers are taken in order: No keeps the class, Yes to the same question then deletes it
  // together with its link.
  User.Answers = {orv::mrNo, orv::mrYes};
  EXPECT_FALSE(w.DeleteClass());
  EXPECT_TRUE(w.DeleteClass());
  EXPECT_EQ(User.Shown, (std::vector<std::string>{"Класс \"Глянец\" используется в базе. Удалить?",
                                                  "Класс \"Глянец\" используется в базе. Удалить?"}));
  // An unused class gets the plain question; the group goes with its content.
  User.Input("Мат");
  ASSERT_TRUE(w.AddClass());
  User.Shown.clear();
  User.Answers = {orv::mrNo};
  EXPECT_FALSE(w.DeleteClass());
  EXPECT_EQ(User.Shown, (std::vector<std::string>{"Удалить класс \"Мат\"?"}));
  User.Shown.clear();
  // The single queued answer was used by the class question, so this one gets the default answer
  // of User, which lets the deletion go ahead.
  EXPECT_TRUE(w.DeleteGroup());
  EXPECT_EQ(User.Shown, (std::vector<std::string>{"Удалить группу \"Фасады\" и все ее содержимое?"}));
  w.Close(true);
  // What remains is what the base brought: one class and two groups. The link went with its class,
  // and Мат went with its group.
  EXPECT_EQ(Read("SELECT 'links ' || (SELECT COUNT(*) FROM LINK_MATERIAL_CLASS) || ', classes ' || "
                 "(SELECT COUNT(*) FROM CLASS_MATERIAL) || ', groups ' || (SELECT COUNT(*) FROM GROUP_CLASS_MAT) "
                 "FROM RDB$DATABASE"),
            (std::vector<std::string>{"links 0, classes 1, groups 2"}));
}

TEST_F(Classes, CancelUndoesEverythingDoneInTheWindow) {
  // The changes reach two groups, one new and one from the base, so that undoing has to cover
  // both.
  User.Then<TFrmClasses>([&](TFrmClasses& w) {
    AddFacades(w);
    w.Groups().SetRecNo(1);
    User.Input("Второй");
    EXPECT_TRUE(w.AddClass());
    return false;
  });
  EXPECT_FALSE(TFrmClasses::ShowForm(*Mdm, TBaseTable::btMaterial));
  EXPECT_TRUE(Mdm->tr2.Active()); // retaining: ready for the next window
  EXPECT_EQ(Read("SELECT COUNT(*) FROM CLASS_MATERIAL"), (std::vector<std::string>{"1"}));
  Mdm = test::ConnectTo(Base.FileName());
  EXPECT_EQ(test::One(Mdm->db1, "SELECT COUNT(*) FROM GROUP_CLASS_MAT"), "2");
}

} // namespace
} // namespace stoverk
