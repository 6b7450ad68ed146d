/*
 * Tests the cached, updatable data set that the windows show their rows from, and the helpers for
 * values and trees. Edits stay in memory until ApplyUpdates writes them within the caller's
 * transaction, and the caller's commit makes them permanent. The tests also follow the current row
 * through sorting, filtering and refreshing, and a detail set through its master's moves. The test
 * base supplies real tables, while the tree cases make their rows inside the query.
 */
#include <gtest/gtest.h>

#include "StoverkTestSupport.h"
#include "stoverk/Un_BaseDataSet.h"

namespace stoverk {
namespace {

using orv::TFbTransaction;
using orv::TFbValue;
using orv::test::TTestMaterialBase;
using test::IsqlRows;

// Rows made by the query itself: no table needed.
std::string Literal(const std::vector<std::pair<int, std::string>>& keyAndParent) {
  // For {1, ""} and {2, "1"} this gives "SELECT 1 AS K, CAST(NULL AS INTEGER) AS P FROM
  // RDB$DATABASE UNION ALL SELECT 2 AS K, 1 AS P FROM RDB$DATABASE". The cast gives a missing
  // parent the integer type of the other rows.
  std::string sql;
  for (const auto& [k, p] : keyAndParent)
    sql += (sql.empty() ? "" : " UNION ALL ") + std::string("SELECT ") + std::to_string(k) + " AS K, " +
           (p.empty() ? std::string("CAST(NULL AS INTEGER)") : p) + " AS P FROM RDB$DATABASE";
  return sql;
}

class BaseDataSet : public ::testing::Test {
protected:
  TTestMaterialBase Base;
};

TEST_F(BaseDataSet, WritesOnlyWhatWasEditedByKeyAndKeepsTheCacheWhenApplyingFails) {
  {
    auto& db = Base.Db();
    TFbTransaction t(db);
    {
      TBaseDataSet units(t);
      units.SetSelectSql("SELECT ID_MS, NAME_MEAS, UPPER(NAME_MEAS) AS SHOWN FROM MEASURE ORDER BY ID_MS");
      units.SetUpdateTable("MEASURE", "ID_MS", "ID_MS", "GEN_MEASURE_ID");
      // SHOWN is computed by the query and therefore isn't listed: only the columns named here are
      // written back.
      units.SetUpdateFields({{"NAME_MEAS", "NAME_MEAS"}});
      units.Open();
      ASSERT_EQ(units.RecordCount(), 5);
      EXPECT_EQ(units.AsString(0, "SHOWN"), "ШТ");

      units.SetValue(1, "NAME_MEAS", std::string("м2"));
      const int32_t row = units.Append();
      EXPECT_EQ(row, 5);
      EXPECT_EQ(units.RecNo(), 5);
      EXPECT_EQ(units.AsInteger(row, "ID_MS"), 6); // from the generator at once
      units.SetValue(row, "NAME_MEAS", std::string("пог.м"));
      // Row 4 is the measure with id 5. The appended row moves up by one, so the index in row no
      // longer fits after this.
      units.Delete(4);
      EXPECT_TRUE(units.UpdatesPending());
      units.ApplyUpdates();
      EXPECT_FALSE(units.UpdatesPending());

      // An apply that fails on its second statement takes its first one back
      // and keeps every edit cached.
      units.Delete(0);
      // The pending delete of measure 1 is valid by itself, and the overlong name then makes the
      // insert fail. This way there is a successful statement to take back.
      const int32_t bad = units.Append();
      units.SetValue(bad, "NAME_MEAS", std::string(40, 'x')); // longer than varchar(30)
      EXPECT_THROW(units.ApplyUpdates(), orv::EFbError);
      EXPECT_TRUE(units.UpdatesPending());
    }
    {
      // Reads inside the same transaction, which would see the delete if it had been left behind
      // by the failed apply.
      orv::TFbQuery q(t, "SELECT COUNT(*) AS N FROM MEASURE WHERE ID_MS = 1");
      q.Execute();
      ASSERT_TRUE(q.Next());
      EXPECT_EQ(q.AsInteger("N"), 1);
    }
    // Commits the first, successful apply only. The edits still cached went away with the data
    // set, so measure 1 is in the final list and 5 is not.
    t.Commit();
  }
  EXPECT_EQ(IsqlRows(Base, "SELECT ID_MS || ':' || NAME_MEAS FROM MEASURE ORDER BY ID_MS"),
            (std::vector<std::string>{"1:шт", "2:м2", "3:м", "4:куб.м", "6:пог.м"}));
}

TEST_F(BaseDataSet, FilterSortAndRefreshKeepTheCurrentRowByItsKey) {
  TFbTransaction t(Base.Db());
  TBaseDataSet set(t);
  set.SetSelectSql("SELECT ID_MS, NAME_MEAS FROM MEASURE ORDER BY ID_MS");
  set.SetUpdateTable("MEASURE", "ID_MS");
  set.Open();
  int resets = 0, currents = 0;
  set.Subscribe([&](TBaseDataSet::TChange c, int32_t) {
    if (c == TBaseDataSet::TChange::Reset) ++resets;
    if (c == TBaseDataSet::TChange::Current) ++currents;
  });
  ASSERT_TRUE(set.Locate("ID_MS", int64_t(3)));
  EXPECT_EQ(currents, 1);

  set.SetSort("NAME_MEAS", true);
  EXPECT_EQ(set.AsString(0, "NAME_MEAS"), "шт");
  // Sorting moved the rows, but the current one is still the measure located above: it is found
  // again by its key, not by its position.
  EXPECT_EQ(set.FieldAsInteger("ID_MS"), 3);
  set.SetFilter(
      [&](const TBaseDataSet::TRecord& r) { return ValueAsString(r.Values[1]).find("м") != std::string::npos; });
  EXPECT_EQ(set.RecordCount(), 3);
  EXPECT_EQ(set.FieldAsInteger("ID_MS"), 3);
  // Replaces the former filter instead of narrowing it, so four of the five measures are shown.
  set.SetFilter([&](const TBaseDataSet::TRecord& r) { return ValueAsInteger(r.Values[0]) != 3; });
  EXPECT_EQ(set.RecordCount(), 4);
  EXPECT_EQ(set.RecNo(), 0); // the current row was filtered out: the first shown

  set.SetFilter(nullptr);
  set.SetSort("");
  set.Locate("ID_MS", int64_t(4));
  // Deletes behind the back of the data set, which keeps showing the row until Refresh runs the
  // query again.
  t.ExecuteImmediate("DELETE FROM MEASURE WHERE ID_MS = 2");
  set.Refresh();
  EXPECT_EQ(set.RecordCount(), 4);
  EXPECT_EQ(set.FieldAsInteger("ID_MS"), 4);
  t.ExecuteImmediate("DELETE FROM MEASURE WHERE ID_MS = 4");
  // The ids are now 1, 3, 4 and 5, with 4 current at position 2. Once 4 is deleted, position 2
  // holds 5, and the refresh stays there.
  const int32_t before = set.RecNo();
  set.Refresh();
  EXPECT_EQ(set.RecNo(), before); // gone: the same position
  EXPECT_EQ(set.FieldAsInteger("ID_MS"), 5);
  EXPECT_GE(resets, 5);
}

TEST_F(BaseDataSet, ADetailFollowsItsMastersCurrentRow) {
  test::Exec(Base, {"INSERT INTO GROUP_CLASS_MAT (ID_GRCM, NAME_GROUP, LABEL_CLASS, CUR_NUM_REC, ENTRY) "
                    "VALUES (3, 'Фасады', 'FA', 2, 1)",
                    "INSERT INTO CLASS_MATERIAL (ID_CM, ID_GRCM, NAME_CLASS, CUR_NUM_REC) VALUES (2, 3, 'Глянец', 1)",
                    "INSERT INTO CLASS_MATERIAL (ID_CM, ID_GRCM, NAME_CLASS, CUR_NUM_REC) VALUES (3, 3, 'Мат', 2)"});
  TFbTransaction t(Base.Db());
  TBaseDataSet groups(t), classes(t);
  groups.SetSelectSql("SELECT ID_GRCM, NAME_GROUP FROM GROUP_CLASS_MAT ORDER BY ID_GRCM");
  classes.SetSelectSql("SELECT ID_CM FROM CLASS_MATERIAL WHERE ID_GRCM = ? ORDER BY ID_CM");
  // The master's ID_GRCM fills the question mark in the detail query, which runs again whenever
  // the master's current row changes.
  classes.SetMaster(&groups, "ID_GRCM");
  groups.Open();
  classes.Open();
  EXPECT_EQ(classes.RecordCount(), 0); // group 1 has no classes of its own
  groups.SetRecNo(1);
  ASSERT_EQ(classes.RecordCount(), 1);
  EXPECT_EQ(classes.AsInteger(0, "ID_CM"), 1);
  groups.Locate("ID_GRCM", int64_t(3));
  EXPECT_EQ(classes.RecordCount(), 2);
  // Hides every group. The parameter becomes NULL, and a comparison with NULL matches no row, so
  // the detail is empty instead of keeping the last group's classes.
  groups.SetFilter([](const TBaseDataSet::TRecord&) { return false; });
  EXPECT_EQ(classes.RecordCount(), 0); // no master row: a NULL parameter
}

struct TTreeCase {
  const char* Name;
  std::vector<std::pair<int, std::string>> Rows;
  // Parents holds row positions, not keys, with -1 for a root. In "plain", key 3 names parent 2,
  // which stands in row 1, so its entry is 1.
  std::vector<int32_t> Parents;
};

// Each row must end up under a root, or a tree built from the result would lose rows or never end.
// A cycle is cut at its first row: keys 2, 4 and 3 name each other in a ring, key 2 becomes a
// root, and 3 and 4 keep their parents.
TEST_F(BaseDataSet, TreeParentsCutSelfLinksMissingParentsAndCycles) {
  const std::vector<TTreeCase> cases = {
      {"plain", {{1, ""}, {2, "1"}, {3, "2"}, {4, "1"}}, {-1, 0, 1, 0}},
      {"self and missing", {{1, "1"}, {2, "9"}, {3, "2"}}, {-1, -1, 1}},
      {"cycle of three off a root", {{1, ""}, {2, "4"}, {3, "2"}, {4, "3"}, {5, "1"}}, {-1, -1, 1, 2, 0}},
      {"two rows naming each other", {{1, "2"}, {2, "1"}}, {-1, 0}},
  };
  TFbTransaction t(Base.Db(), orv::TFbTransactionKind::Read);
  for (const auto& c : cases) {
    TBaseDataSet set(t);
    set.SetSelectSql(Literal(c.Rows));
    set.Open();
    EXPECT_EQ(TreeParents(set, "K", "P"), c.Parents) << c.Name;
  }
}

// These names become part of the SQL text, where parameters can't stand for them, so anything but
// a plain identifier is refused when it is set, before a statement is built.
TEST(BaseDataSetNames, OnlyIdentifiersNameTablesColumnsAndGenerators) {
  TBaseDataSet set;
  EXPECT_THROW(set.SetUpdateTable("MEASURE; DROP TABLE X", "ID_MS"), orv::EFbError);
  EXPECT_THROW(set.SetUpdateTable("MEASURE", "ID_MS", "", "GEN_ID(X,1)"), orv::EFbError);
  EXPECT_THROW(set.SetUpdateFields({{"NAME", "NAME = 1 --"}}), orv::EFbError);
  EXPECT_NO_THROW(set.SetUpdateTable("MEASURE", "ID_MS", "ID_MS", "GEN_MEASURE_ID"));
  EXPECT_THROW(set.Open(), orv::EFbError); // no transaction
}

// Text converts to a number only as a whole, so "12a" gives 0 and not 12, the same as NULL.
// Equality compares an integer and a double by value, keeps text apart from numbers, and treats
// NULL as equal to NULL but not to 0.
TEST(BaseDataSetValues, ConversionsAndEquality) {
  EXPECT_EQ(ValueAsInteger(TFbValue(std::string("12"))), 12);
  EXPECT_EQ(ValueAsInteger(TFbValue(std::string("12a"))), 0);
  EXPECT_EQ(ValueAsInteger(TFbValue()), 0);
  EXPECT_EQ(ValueAsString(TFbValue(0.125)), "0.125");
  EXPECT_EQ(ValueAsString(TFbValue(int64_t(-3))), "-3");
  EXPECT_TRUE(ValuesEqual(TFbValue(int64_t(3)), TFbValue(3.0)));
  EXPECT_FALSE(ValuesEqual(TFbValue(int64_t(3)), TFbValue(std::string("3"))));
  EXPECT_FALSE(ValuesEqual(TFbValue(), TFbValue(int64_t(0))));
  EXPECT_TRUE(ValuesEqual(TFbValue(), TFbValue()));
}

} // namespace
} // namespace stoverk
