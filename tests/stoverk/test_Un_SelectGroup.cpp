/*
 * Checks the window that picks a group from a tree and the one that picks a material type. The
 * kind given to TFrmSelGr decides which groups it reads and which caption it shows; the Select
 * functions open it modally and write the chosen id to the caller's variable. Queued turns play
 * the user, and a turn's result decides between OK and Cancel.
 */
#include <gtest/gtest.h>

#include "StoverkTestSupport.h"
#include "stoverk/Un_SelectGroup.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;
using test::TModalTurns;

// Operation groups 3 under root 1 (type 0) and 4 under root 2 (type 1).
class SelectGroups : public ::testing::Test {
protected:
  void SetUp() override {
    test::Exec(Base,
               {"INSERT INTO GROUP_OPERATION (ID_GRO, NAME_GROUP, ENTRY, TYPE_GROUP) VALUES (3, 'Распил', 1, 0)",
                "INSERT INTO GROUP_OPERATION (ID_GRO, NAME_GROUP, ENTRY, TYPE_GROUP) VALUES (4, 'Сборка', 2, 1)"});
    Mdm = test::ConnectTo(Base.FileName());
  }
  TTestMaterialBase Base;
  std::unique_ptr<Tmdm> Mdm;
  TModalTurns User;
};

TEST_F(SelectGroups, TheOperationChooserTellsTheChosenGroupsType) {
  for (auto [group, type] : {std::pair{3, 0}, std::pair{4, 1}}) {
    // The init capture is needed because C++17 does not let a lambda capture a structured binding
    // directly.
    User.Then<TFrmSelGr>([group = group](TFrmSelGr& f) {
      EXPECT_EQ(f.ColumnCaption(), "Группа операций");
      EXPECT_EQ(f.Groups().RecordCount(), 4);
      // Locate's answer closes the window: a group that is not found turns into Cancel and fails
      // the check below.
      return f.Groups().Locate("ID_GR", int64_t(group));
    });
    int32_t id = 0, typeGroup = -1;
    EXPECT_TRUE(SelectOperationGroup(*Mdm, id, typeGroup));
    EXPECT_EQ(id, group);
    EXPECT_EQ(typeGroup, type);
  }
  // Cancel leaves the id as it was, but the type is still written: -1 becomes 0.
  User.Cancel();
  int32_t id = 9, typeGroup = -1;
  EXPECT_FALSE(SelectOperationGroup(*Mdm, id, typeGroup));
  EXPECT_EQ(id, 9);
  EXPECT_EQ(typeGroup, 0);
}

TEST_F(SelectGroups, EachKindShowsItsOwnGroupsAsATree) {
  struct TCase {
    TBaseTable Kind;
    const char* Caption;
    std::vector<int64_t> Ids;
    // Parents are row indexes, not ids, with -1 for a root. Operation group 4 has ENTRY 2, which
    // stands in row 1, so its parent is 1.
    std::vector<int32_t> Parents;
  };
  const TCase cases[] = {
      {TBaseTable::btGroupMaterial, "Группа материалов", {1}, {-1}},
      {TBaseTable::btGroupOperation, "Группа операций", {1, 2, 3, 4}, {-1, -1, 0, 1}},
      {TBaseTable::btGroupCosts, "Группа статей затрат", {1}, {-1}},
      {TBaseTable::btTabOutFormMaterial, "Группа выходных форм", {1, 2}, {-1, 0}},
      {TBaseTable::btTabOutFormOperation, "Группа выходных форм", {3, 4}, {-1, 0}},
      {TBaseTable::btTabOutFormCosts, "Группа выходных форм", {5, 6}, {-1, 0}},
  };
  for (const auto& c : cases) {
    TFrmSelGr f(*Mdm, c.Kind);
    EXPECT_EQ(f.ColumnCaption(), c.Caption);
    std::vector<int64_t> ids;
    for (int32_t row = 0; row < f.Groups().RecordCount(); ++row)
      ids.push_back(f.Groups().AsInteger(row, "ID_GR"));
    EXPECT_EQ(ids, c.Ids) << c.Caption;
    EXPECT_EQ(TreeParents(f.Groups(), "ID_GR", "ENTRY"), c.Parents) << c.Caption;
  }
  // A kind that has no groups is refused by the constructor.
  EXPECT_THROW(TFrmSelGr(*Mdm, TBaseTable::btMaterial), orv::EFbError);

  // Read in the given transaction: a group not yet committed there shows.
  orv::TFbTransaction t(Mdm->db1);
  t.ExecuteImmediate("INSERT INTO GROUP_COSTS (ID_GRC, NAME_GROUP, ENTRY) VALUES (2, 'Доставка', 1)");
  User.Then<TFrmSelGr>([](TFrmSelGr& f) { return f.Groups().Locate("NAME_GROUP", std::string("Доставка")); });
  int32_t id = 0;
  // The insert is not committed, so group 2 can be found only because t is passed along.
  EXPECT_TRUE(SelectGroup(*Mdm, TBaseTable::btGroupCosts, id, &t));
  EXPECT_EQ(id, 2);
  EXPECT_EQ(LastOperationGroupType(), 0);
}

TEST_F(SelectGroups, TheMaterialTypeChooserAnswersTrueForAnotherType) {
  User.Then<TFrmTypeGrMat>([](TFrmTypeGrMat& f) {
    EXPECT_EQ(f.Types().RecordCount(), 4);
    EXPECT_EQ(f.Types().FieldAsInteger("ID_TM"), 1); // starts on the given type
    return f.Types().Locate("NAME_TYPE", std::string("Кромочный материал"));
  });
  // The type goes in as the starting row and comes out as the choice.
  int32_t type = 1;
  EXPECT_TRUE(TFrmTypeGrMat::ShowForm(*Mdm, type));
  EXPECT_EQ(type, 3);
  User.Then<TFrmTypeGrMat>([](TFrmTypeGrMat& f) {
    EXPECT_EQ(f.Types().FieldAsInteger("ID_TM"), 3);
    return true;
  });
  // OK on the unchanged type answers false, just as Cancel does, so the caller learns only whether
  // the type changed.
  EXPECT_FALSE(TFrmTypeGrMat::ShowForm(*Mdm, type));
  User.Cancel();
  EXPECT_FALSE(TFrmTypeGrMat::ShowForm(*Mdm, type));
  EXPECT_EQ(type, 3);
}

} // namespace
} // namespace stoverk
