#include <gtest/gtest.h>

#include "StoverkTestSupport.h"
#include "stoverk/Un_AttendLoops.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;

// Material groups 2 "G" and 3 "P" under the root, 4 below 3; operation
// group 3 under root 1.
const std::vector<std::string> Groups = {
    "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY) VALUES (2, 'G', 1)",
    "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY) VALUES (3, 'P', 1)",
    "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY) VALUES (4, 'Q', 3)",
    "INSERT INTO GROUP_OPERATION (ID_GRO, NAME_GROUP, ENTRY) VALUES (3, 'Сборка', 1)",
};

std::string Material(int id, int group, const std::string& name) {
  return "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT) VALUES (" + std::to_string(id) + ", " + std::to_string(group) +
         ", '" + name + "')";
}
std::string Operation(int id, const std::string& name) {
  return "INSERT INTO OPERATION (ID_O, ID_GRO, NAME_OPER) VALUES (" + std::to_string(id) + ", 3, '" + name + "')";
}
std::string MatMat(int owner, int att) {
  return "INSERT INTO ATTEND_MAT_MAT (ID_M, ID_ATT_M) VALUES (" + std::to_string(owner) + ", " + std::to_string(att) +
         ")";
}

struct TLoopCase {
  const char* Name;
  std::vector<std::string> Rows;
  bool Cycle;
  const char* Path;
};

TEST(AttendLoops, FindsEveryKindOfClosedChainAndPassesSharedAttendants) {
  const std::vector<TLoopCase> cases = {
      {"nothing attached", {Material(1, 2, "A")}, false, ""},
      {"its own attendant", {Material(1, 2, "A"), MatMat(1, 1)}, true, "A -> A"},
      {"material, operation, material",
       {Material(1, 2, "M"), Operation(1, "O"), "INSERT INTO ATTEND_OPER_MAT (ID_M, ID_O) VALUES (1, 1)",
        "INSERT INTO ATTEND_MAT_OPER (ID_O, ID_M) VALUES (1, 1)"},
       true,
       "M -> O -> M"},
      {"operation, material, the material's group",
       {Material(1, 2, "M"), Operation(1, "X"), "INSERT INTO ATTEND_MAT_OPER (ID_O, ID_M) VALUES (1, 1)",
        "INSERT INTO ATTEND_OPER_GROUP_MAT (ID_GRM, ID_O) VALUES (2, 1)"},
       true,
       "M -> X -> M"},
      {"a group above the material's own",
       {Material(1, 4, "A"), "INSERT INTO ATTEND_MAT_GROUP_MAT (ID_GRM, ID_M) VALUES (3, 1)"},
       true,
       "A -> A"},
      {"B's group brings A back",
       {Material(1, 2, "A"), Material(2, 3, "B"), MatMat(1, 2),
        "INSERT INTO ATTEND_MAT_GROUP_MAT (ID_GRM, ID_M) VALUES (3, 1)"},
       true,
       "A -> B -> A"},
      {"a diamond",
       {Material(1, 2, "A"), Material(2, 2, "B"), Material(3, 2, "C"), Material(4, 2, "D"), MatMat(1, 2), MatMat(1, 3),
        MatMat(2, 4), MatMat(3, 4)},
       false,
       ""},
  };
  for (const auto& c : cases) {
    TTestMaterialBase base;
    auto rows = Groups;
    rows.insert(rows.end(), c.Rows.begin(), c.Rows.end());
    test::Exec(base, rows);
    auto mdm = test::ConnectTo(base.FileName());
    std::string path = "old";
    EXPECT_EQ(CheckAttendantLoops(*mdm, path), c.Cycle) << c.Name;
    EXPECT_EQ(path, c.Path) << c.Name;
  }
}

TEST(AttendLoops, SeesTheCallersUncommittedChange) {
  TTestMaterialBase base;
  auto rows = Groups;
  rows.insert(rows.end(), {Material(1, 2, "A"), Material(2, 2, "B"), MatMat(1, 2)});
  test::Exec(base, rows);
  auto mdm = test::ConnectTo(base.FileName());
  std::string path;
  EXPECT_FALSE(CheckAttendantLoops(*mdm, path));
  mdm->tr2.ExecuteImmediate(MatMat(2, 1));
  EXPECT_TRUE(CheckAttendantLoops(*mdm, path));
  orv::TFbTransaction other(mdm->db1, orv::TFbTransactionKind::Read);
  EXPECT_FALSE(CheckAttendantLoops(*mdm, path, &other));
}

TEST(AttendLoops, ALongChainAndALadderOfDiamondsPassWithoutWalkingEveryPath) {
  TTestMaterialBase base;
  auto rows = Groups;
  // A chain of 5,000 materials, each the attendant of the one before.
  const int chain = 5000;
  for (int i = 1; i <= chain; ++i) {
    rows.push_back(Material(i, 2, "C" + std::to_string(i)));
    if (i > 1) rows.push_back(MatMat(i - 1, i));
  }
  // 40 diamonds in a row: A1 -> B1, C1; B1, C1 -> A2; ... (2^40 paths).
  const int first = 10000;
  for (int d = 0; d <= 40; ++d)
    rows.push_back(Material(first + 3 * d, 2, "A" + std::to_string(d)));
  for (int d = 0; d < 40; ++d) {
    const int a = first + 3 * d, b = a + 1, c = a + 2, next = a + 3;
    rows.push_back(Material(b, 2, "B" + std::to_string(d)));
    rows.push_back(Material(c, 2, "C" + std::to_string(d)));
    for (auto [o, t] : {std::pair{a, b}, std::pair{a, c}, std::pair{b, next}, std::pair{c, next}})
      rows.push_back(MatMat(o, t));
  }
  test::Exec(base, rows);
  auto mdm = test::ConnectTo(base.FileName());
  std::string path = "old";
  int idle = 0;
  EXPECT_FALSE(CheckAttendantLoops(*mdm, path, nullptr, [&] { ++idle; }));
  EXPECT_EQ(path, "");
  EXPECT_EQ(idle, (chain + 121) / 200); // every item expanded exactly once
  // Closing the chain at its end is found.
  mdm->tr2.ExecuteImmediate(MatMat(chain, 1));
  EXPECT_TRUE(CheckAttendantLoops(*mdm, path));
  EXPECT_EQ(path.substr(0, 9), "C1 -> C2 ");
}

} // namespace
} // namespace stoverk
