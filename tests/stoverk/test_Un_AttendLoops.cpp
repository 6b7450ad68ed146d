/*
 * Checks the search for closed chains among attendants, where following the links from an item
 * leads back to it. Small graphs loaded from fixtures cover the kinds of link, and later tests
 * cover which transaction is read and how much work a large graph takes. CheckAttendantLoops
 * returns whether a loop exists and writes its path as text.
 */
#include <gtest/gtest.h>

#include "StoverkTestSupport.h"
#include "stoverk/Un_AttendLoops.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;

std::string MatMat(int owner, int att) {
  return "INSERT INTO ATTEND_MAT_MAT (ID_M, ID_ATT_M) VALUES (" + std::to_string(owner) + ", " + std::to_string(att) +
         ")";
}

// Each graph is a fixture of tests/fixtures/stoverk/ over loop_groups.sql.
struct TLoopCase {
  const char* Fixture;
  bool Cycle;
  const char* Path;
};

TEST(AttendLoops, FindsEveryKindOfClosedChainAndPassesSharedAttendants) {
  const std::vector<TLoopCase> cases = {
      {"loop_none.sql", false, ""},
      {"loop_self.sql", true, "A -> A"},
      {"loop_mat_opr_mat.sql", true, "M -> O -> M"},
      {"loop_opr_group.sql", true, "M -> X -> M"},
      {"loop_group_above.sql", true, "A -> A"},
      {"loop_group_brings_back.sql", true, "A -> B -> A"},
      {"loop_diamond.sql", false, ""},
  };
  for (const auto& c : cases) {
    TTestMaterialBase base;
    test::LoadFixtures(base, {"loop_groups.sql", c.Fixture});
    auto mdm = test::ConnectTo(base.FileName());
    // Starts with leftover text, so the cases without a loop also prove that the path is emptied.
    std::string path = "old";
    EXPECT_EQ(CheckAttendantLoops(*mdm, path), c.Cycle) << c.Fixture;
    EXPECT_EQ(path, c.Path) << c.Fixture;
  }
}

TEST(AttendLoops, SeesTheCallersUncommittedChange) {
  TTestMaterialBase base;
  test::LoadFixtures(base, {"loop_groups.sql", "loop_pair.sql"});
  auto mdm = test::ConnectTo(base.FileName());
  std::string path;
  EXPECT_FALSE(CheckAttendantLoops(*mdm, path));
  // This closes the loop 1 -> 2 -> 1 without a commit. The default call sees it, while the
  // separate read transaction below still gets the committed state and finds none.
  mdm->tr2.ExecuteImmediate(MatMat(2, 1));
  EXPECT_TRUE(CheckAttendantLoops(*mdm, path));
  orv::TFbTransaction other(mdm->db1, orv::TFbTransactionKind::Read);
  EXPECT_FALSE(CheckAttendantLoops(*mdm, path, &other));
}

TEST(AttendLoops, ALongChainAndALadderOfDiamondsPassWithoutWalkingEveryPath) {
  TTestMaterialBase base;
  test::LoadFixtures(base, {"loop_groups.sql", "loop_chain_ladder.sql"});
  const int chain = 5000;
  auto mdm = test::ConnectTo(base.FileName());
  std::string path = "old";
  int idle = 0;
  EXPECT_FALSE(CheckAttendantLoops(*mdm, path, nullptr, [&] { ++idle; }));
  EXPECT_EQ(path, "");
  // Integer division makes this 5121 / 200 = 25 idle calls. Expanding shared items again for every
  // path through the ladder would raise the number, so the equality guards the running time
  // without a clock.
  EXPECT_EQ(idle, (chain + 121) / 200); // every item expanded exactly once
  // Closing the chain at its end is found.
  mdm->tr2.ExecuteImmediate(MatMat(chain, 1));
  // The link from the last item back to the first turns the whole chain into one loop. Only the
  // start of the path is compared, as the full text names thousands of items.
  EXPECT_TRUE(CheckAttendantLoops(*mdm, path));
  EXPECT_EQ(path.substr(0, 9), "C1 -> C2 ");
}

} // namespace
} // namespace stoverk
