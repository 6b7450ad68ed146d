/*
 * Drives the class-removal window against a real temporary base, with the user's clicks scripted
 * in advance. A test queues a handler with User.Then, then calls ShowForm; the handler works on
 * the window while it is shown, and its result becomes OK or Cancel. The caller owns the
 * transaction, so the window's deletions last only if the test commits. Reading the outcome from
 * outside means giving up the connection first, which is why the transactions sit in inner blocks.
 */
#include <gtest/gtest.h>

#include "StoverkTestSupport.h"
#include "stoverk/Un_ClassDel.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;
using test::IsqlRows;
using test::TModalTurns;

// Material 1 "Фасад" linked to M0 (class 1) and FA1 (class 2 of group
// "Фасады"); output-form table 1 linked to class 1 by the base itself.
class ClassDel : public ::testing::Test {
protected:
  // The link to class 2 goes in before the one to class 1, so the order M0, FA1 seen in the window
  // comes from its own sorting and not from the order of insertion.
  void SetUp() override {
    test::Exec(Base, {"INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT) VALUES (1, 1, 'Фасад')",
                      "INSERT INTO GROUP_CLASS_MAT (ID_GRCM, NAME_GROUP, LABEL_CLASS, CUR_NUM_REC, ENTRY) "
                      "VALUES (3, 'Фасады', 'FA', 2, 1)",
                      "INSERT INTO CLASS_MATERIAL (ID_CM, ID_GRCM, NAME_CLASS, CUR_NUM_REC) VALUES (2, 3, 'Глянец', 1)",
                      "INSERT INTO LINK_MATERIAL_CLASS (ID_M, ID_CM) VALUES (1, 2)",
                      "INSERT INTO LINK_MATERIAL_CLASS (ID_M, ID_CM) VALUES (1, 1)"});
    Mdm = test::ConnectTo(Base.FileName());
  }
  // Drops the connection, so a transaction on it must have ended before the call. Mdm is null
  // afterwards, and a test that goes on has to connect again.
  std::vector<std::string> Links() {
    Mdm.reset();
    return IsqlRows(Base, "SELECT ID_M || ':' || ID_CM FROM LINK_MATERIAL_CLASS ORDER BY ID_CM");
  }
  TTestMaterialBase Base;
  std::unique_ptr<Tmdm> Mdm;
  TModalTurns User;
};

TEST_F(ClassDel, OkGivesTheRemainingCodesAndClassesInTheCallersTransaction) {
  {
    orv::TFbTransaction t(Mdm->db1);
    // The handler is queued before ShowForm opens the window. It returns what DeleteLink gives, so
    // a refused deletion would count as Cancel and fail the check on ShowForm.
    User.Then<TFrmClassDel>([](TFrmClassDel& f) {
      auto& links = f.Links();
      EXPECT_EQ(links.RecordCount(), 2);
      EXPECT_EQ(links.AsString(0, "CODE"), "M0"); // by the group's number, then the class's
      EXPECT_EQ(links.AsString(1, "NAME_CLASS"), "Глянец");
      EXPECT_TRUE(links.Locate("CODE", std::string("FA1")));
      return f.DeleteLink();
    });
    // Both outputs start with other contents, which shows that OK replaces them: "old" becomes "M0
    // " and {7, 8} becomes {1}.
    std::string classes = "old";
    TListIDClass ids = {7, 8};
    EXPECT_TRUE(TFrmClassDel::ShowForm(TBaseTable::btMaterial, 1, t, classes, ids));
    EXPECT_EQ(classes, "M0 ");
    EXPECT_EQ(ids, (TListIDClass{1}));
    ASSERT_TRUE(t.Active());
    t.Commit();
  }
  EXPECT_EQ(Links(), (std::vector<std::string>{"1:1"}));
}

TEST_F(ClassDel, RemovingEveryLinkThenCancelRollsBackToTheSavePointOnly) {
  std::string classes = "old";
  TListIDClass ids = {7};
  {
    orv::TFbTransaction t(Mdm->db1);
    // The caller's own change before the window survives its Cancel.
    t.ExecuteImmediate("UPDATE MATERIAL SET ARTICLE = 'A-1' WHERE ID_M = 1");
    User.Then<TFrmClassDel>([](TFrmClassDel& f) {
      EXPECT_TRUE(f.DeleteAll());
      EXPECT_TRUE(f.Links().IsEmpty());
      return false;
    });
    EXPECT_FALSE(TFrmClassDel::ShowForm(TBaseTable::btMaterial, 1, t, classes, ids));
    // After Cancel the outputs keep the caller's values, even though both links had been removed
    // inside the window.
    EXPECT_EQ(classes, "old");
    EXPECT_EQ(ids, (TListIDClass{7}));
    t.Commit();
  }
  EXPECT_EQ(Links(), (std::vector<std::string>{"1:1", "1:2"}));
  EXPECT_EQ(IsqlRows(Base, "SELECT ARTICLE FROM MATERIAL"), (std::vector<std::string>{"A-1"}));

  // Every link removed and OK: an empty text and an empty list.
  Mdm = test::ConnectTo(Base.FileName());
  orv::TFbTransaction t2(Mdm->db1);
  User.Then<TFrmClassDel>([](TFrmClassDel& f) { return f.DeleteAll(); });
  EXPECT_TRUE(TFrmClassDel::ShowForm(TBaseTable::btMaterial, 1, t2, classes, ids));
  EXPECT_EQ(classes, "");
  EXPECT_TRUE(ids.empty());
}

TEST_F(ClassDel, TheOutputFormTablesUseTheirOwnLinks) {
  orv::TFbTransaction t(Mdm->db1);
  for (auto [kind, code] :
       {std::pair{TBaseTable::btTabOutFormMaterial, "M0"}, std::pair{TBaseTable::btTabOutFormOperation, "O0"},
        std::pair{TBaseTable::btTabOutFormCosts, "S0"}}) {
    // Tables 1, 2 and 3 belong to materials, operations and cost items in that order; the table
    // has to match the kind for its one link to be found.
    const int32_t table = kind == TBaseTable::btTabOutFormMaterial    ? 1
                          : kind == TBaseTable::btTabOutFormOperation ? 2
                                                                      : 3;
    User.Then<TFrmClassDel>([code = std::string(code)](TFrmClassDel& f) {
      EXPECT_EQ(f.Links().RecordCount(), 1);
      EXPECT_EQ(f.Links().FieldAsString("CODE"), code);
      return true;
    });
    std::string classes;
    TListIDClass ids;
    EXPECT_TRUE(TFrmClassDel::ShowForm(kind, table, t, classes, ids));
    EXPECT_EQ(classes, std::string(code) + " ");
    EXPECT_EQ(ids, (TListIDClass{1}));
  }
  // A group kind has no class links to show, so the constructor throws before any window appears.
  EXPECT_THROW(TFrmClassDel(TBaseTable::btGroupMaterial, 1, t), orv::EFbError);
}

} // namespace
} // namespace stoverk
