/*
 * Runs the stored procedures and triggers of a material base on a real Firebird engine and
 * compares the rows they return and the tables they leave. Each test creates its own base, fills
 * it with plain SQL through Exec, calls a procedure through Call or Value and reads the effect
 * back with One. These helpers open and finish a transaction per call, so one step sees what the
 * step before it committed. Tests of locks and maintenance add a second attachment, because the
 * outcome depends on who else is connected. The last test starts its own server to see how an
 * ordinary account fares.
 */
#include <gtest/gtest.h>

#include <firebird/Interface.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "../support/FirebirdTestSupport.h"
#include "stoverk/Un_BaseProcedures.h"

// The leak suppressions of the program are written in test_Un_ExtEmptyBase.cpp.

namespace stoverk {
namespace {

using orv::TFbDatabase;
using orv::TFbQuery;
using orv::TFbTransaction;
using orv::TFbValue;
using orv::test::TTestMaterialBase;

using TArgs = std::vector<std::pair<std::string, TFbValue>>;
using TRow = std::vector<std::string>;

// Runs one statement in its own committed transaction; the first column
// of a RETURNING clause as an integer (0 without one).
int64_t Exec(TFbDatabase& db, const std::string& sql, const std::vector<TFbValue>& params = {}) {
  TFbTransaction t(db);
  TFbQuery q(t, sql);
  q.Execute(params);
  // The row of a RETURNING clause can be read right after Execute, without a call of Next.
  const int64_t r = q.FieldCount() > 0 ? q.AsInteger(q.FieldName(0)) : 0;
  // The statement is closed while its transaction is still active, and the commit follows.
  q.Close();
  t.Commit();
  return r;
}

std::string One(TFbDatabase& db, const std::string& sql, const std::vector<TFbValue>& params = {}) {
  TFbTransaction t(db, orv::TFbTransactionKind::Read);
  TFbQuery q(t, sql);
  q.Execute(params);
  if (!q.Next()) return "<none>";
  return q.AsString(q.FieldName(0));
}

// The rows of a procedure call (the named outputs, as text), committed.
std::vector<TRow> Call(TFbDatabase& db, const TBaseProcedure& p, const TArgs& args,
                       const std::vector<std::string>& outputs) {
  TFbTransaction t(db);
  std::vector<TRow> rows;
  {
    // The inner block ends the call, and with it its query, before the transaction is committed.
    TProcedureCall c(t, p);
    for (const auto& [name, value] : args)
      c.Arg(name, value);
    c.Execute();
    // A procedure without outputs runs as EXECUTE PROCEDURE and has no rows to fetch, so the
    // result stays empty.
    if (!p.Outputs.empty())
      while (c.Next()) {
        TRow r;
        for (const std::string& o : outputs)
          r.push_back(c.Query().AsString(o));
        rows.push_back(r);
      }
  }
  t.Commit();
  return rows;
}

std::string Value(TFbDatabase& db, const TBaseProcedure& p, const TArgs& args, const std::string& output) {
  const auto rows = Call(db, p, args, {output});
  // Exactly one row is expected. Any other number becomes a text such as "<0 rows>", so the failed
  // comparison says what happened instead of reading past the end.
  return rows.size() == 1 ? rows[0][0] : "<" + std::to_string(rows.size()) + " rows>";
}

std::vector<std::string> Column(const std::vector<TRow>& rows) {
  std::vector<std::string> c;
  // Takes the first of the outputs named in Call, so at least one must have been asked for.
  for (const TRow& r : rows)
    c.push_back(r[0]);
  return c;
}

std::string S(int64_t v) {
  return std::to_string(v);
}

TEST(BaseProcedures, TheBaseHoldsEveryNamedProcedureAndTheTriggers) {
  TTestMaterialBase base;
  // Inputs and outputs as the server declares them, against the unit's names.
  std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> declared;
  {
    TFbTransaction t(base.Db(), orv::TFbTransactionKind::Read);
    // The names in the system tables are padded with blanks, hence TRIM. Sorting by the parameter
    // number matters because the call text uses positional question marks: a swapped pair of names
    // would send values to the wrong inputs.
    TFbQuery q(t, "SELECT TRIM(RDB$PROCEDURE_NAME) AS P, TRIM(RDB$PARAMETER_NAME) AS N, RDB$PARAMETER_TYPE AS K "
                  "FROM RDB$PROCEDURE_PARAMETERS ORDER BY RDB$PROCEDURE_NAME, RDB$PARAMETER_TYPE, "
                  "RDB$PARAMETER_NUMBER");
    q.Execute();
    while (q.Next()) {
      auto& d = declared[q.AsString("P")];
      (q.AsInteger("K") == 0 ? d.first : d.second).push_back(q.AsString("N"));
    }
  }
  ASSERT_EQ(AllBaseProcedures().size(), 57u);
  for (const TBaseProcedure* p : AllBaseProcedures()) {
    // A procedure without parameters has no row in the system table, so the lookup creates an
    // empty pair, which matches its empty lists.
    const auto& d = declared[p->Name];
    EXPECT_EQ(d.first, std::vector<std::string>(p->Inputs.begin(), p->Inputs.end())) << p->Name;
    EXPECT_EQ(d.second, std::vector<std::string>(p->Outputs.begin(), p->Outputs.end())) << p->Name;
  }
  // A procedure with outputs is selected from, one without is executed. Each input becomes one
  // question mark, and without inputs the parentheses are left out.
  EXPECT_EQ(ProcedureCallText(proc::PR_GROUP_MATERIAL_ENTRY_GROUP),
            "SELECT * FROM PR_GROUP_MATERIAL_ENTRY_GROUP(?, ?)");
  EXPECT_EQ(ProcedureCallText(proc::PR_LOGS_CLEAR), "EXECUTE PROCEDURE PR_LOGS_CLEAR");
  {
    TFbTransaction t(base.Db());
    TProcedureCall c(t, proc::PR_MATERIAL_EXISTS_NAME);
    // The name is checked against the listed inputs in Arg already, before anything is executed.
    EXPECT_THROW(c.Arg("NAME", std::string("x")), orv::EFbError);
  }

  const std::string out = base.Isql("SET LIST ON;\n"
                                    "SELECT COUNT(*) AS PROCS FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0;\n"
                                    "SELECT COUNT(*) AS TRIGGERS FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0;\n"
                                    "SELECT COUNT(*) AS RIGHTS FROM RDB$USER_PRIVILEGES WHERE RDB$USER = "
                                    "'ORV_BASE_USER' AND RDB$PRIVILEGE = 'X';\n");
  // The 57 of the structure script and the 15 of the users, logins and
  // connections (version 5); the role may run all but PR_USER_SESSION_OPEN,
  // PR_USER_TOKENS_DROP, PR_LOGS_CONNECT_ALIVE and PR_ACCESS_USER_NEW_ADD.
  EXPECT_EQ(orv::test::IsqlValue(out, "PROCS"), "72") << out;
  EXPECT_EQ(orv::test::IsqlValue(out, "TRIGGERS"), "32");
  EXPECT_EQ(orv::test::IsqlValue(out, "RIGHTS"), "68");
}

TEST(BaseProcedures, RenamingAGrooveGroupRenamesItsParameters) {
  TTestMaterialBase base;
  auto& db = base.Db();
  // Two groups share one name but hang below different parents, 14 and 9. The rename should reach
  // the parameters of the first one only.
  const int64_t groove = Exec(db, "INSERT INTO GROUP_PARAM_MODEL (NAME_GROUP, ENTRY) VALUES (?, 14) RETURNING ID_GRPM",
                              {std::string("Паз 4")});
  const int64_t hole = Exec(db, "INSERT INTO GROUP_PARAM_MODEL (NAME_GROUP, ENTRY) VALUES (?, 9) RETURNING ID_GRPM",
                            {std::string("Паз 4")});
  Call(db, proc::PR_PARAM_MODEL_ADD_GROOVE,
       {{"GR_GROV", groove},
        {"NAME_VAL", std::string("Паз 4")},
        {"NAME_GROV1", std::string("Длина")},
        {"NAME_GROV2", std::string("Ширина")},
        {"NAME_GROV3", std::string("Глубина")}},
       {});
  // This parameter holds the same text as the groove's parameters, so an update that went by the
  // text alone would change it too.
  Exec(db, "INSERT INTO PARAM_MODEL (ID_GRPM, NAME_PAR, VALUE_PAR) VALUES (?, 'x', ?)", {hole, std::string("Паз 4")});
  EXPECT_EQ(One(db,
                "SELECT COUNT(*) FROM PARAM_MODEL WHERE ID_GRPM = ? AND ID_MS = 3 AND USER_PAR = 1 AND ID_PM > 1000",
                {groove}),
            "3");
  // One statement renames both groups, so the trigger has to decide row by row.
  Exec(db, "UPDATE GROUP_PARAM_MODEL SET NAME_GROUP = ? WHERE ID_GRPM IN (?, ?)", {std::string("Паз 5"), groove, hole});
  // LIST(DISTINCT ...) gives a single name only if all three parameters agree. One row left behind
  // would add "Паз 4" to the text.
  EXPECT_EQ(One(db, "SELECT LIST(DISTINCT VALUE_PAR) FROM PARAM_MODEL WHERE ID_GRPM = ?", {groove}), "Паз 5");
  EXPECT_EQ(One(db, "SELECT LIST(DISTINCT VALUE_PAR) FROM PARAM_MODEL WHERE ID_GRPM = ?", {hole}), "Паз 4");
}

TEST(BaseProcedures, TreeWalks) {
  TTestMaterialBase base;
  auto& db = base.Db();
  const int64_t c1 = Exec(db, "INSERT INTO GROUP_COSTS (NAME_GROUP, ENTRY) VALUES ('C1', 1) RETURNING ID_GRC");
  const int64_t c2 = Exec(db, "INSERT INTO GROUP_COSTS (NAME_GROUP, ENTRY) VALUES ('C2', ?) RETURNING ID_GRC", {c1});
  // The walk begins with the group itself and climbs to its parents. Root 1 is left out when
  // reached from below, yet is returned when it is itself the start.
  EXPECT_EQ(Column(Call(db, proc::PR_GROUP_COSTS_PARENT_GROUP, {{"ID_SELF", c2}}, {"ID_PAR"})),
            (std::vector<std::string>{S(c2), S(c1)}));
  EXPECT_EQ(Column(Call(db, proc::PR_GROUP_COSTS_PARENT_GROUP, {{"ID_SELF", c1}}, {"ID_PAR"})),
            (std::vector<std::string>{S(c1)}));
  EXPECT_EQ(Column(Call(db, proc::PR_GROUP_COSTS_PARENT_GROUP, {{"ID_SELF", int64_t(1)}}, {"ID_PAR"})),
            (std::vector<std::string>{"1"}));

  auto group = [&](const char* name, int64_t entry, int64_t tm) {
    return Exec(db, "INSERT INTO GROUP_MATERIAL (NAME_GROUP, ENTRY, ID_TM) VALUES (?, ?, ?) RETURNING ID_GRM",
                {std::string(name), entry, tm});
  };
  // The tree is A with the children B and C, and D below B. The types are 1, 2, 3 and 1, so a
  // filter by type and a walk by position give different sets.
  const int64_t a = group("A", 1, 1), b = group("B", a, 2), c = group("C", a, 3), d = group("D", b, 1);
  const auto sub = Column(Call(db, proc::PR_GROUP_MATERIAL_SUB_GROUP, {{"ID_SELF", a}}, {"ID_SUB"}));
  ASSERT_EQ(sub.size(), 4u);
  EXPECT_EQ(sub[0], S(a));
  // Gives the position of a group in the result. The checks ask that a parent comes before its
  // child and leave the order of B and C open.
  auto at = [&](int64_t g) { return std::find(sub.begin(), sub.end(), S(g)) - sub.begin(); };
  EXPECT_LT(at(b), at(d));
  EXPECT_LT(at(a), at(c));
  EXPECT_EQ(std::set<std::string>(sub.begin(), sub.end()), (std::set<std::string>{S(a), S(b), S(c), S(d)}));
  // The result is 1 when ID_GR_NEW lies somewhere below ID_GR_PAR: D is reached from A through B.
  // C is a sibling of B, so the second call gives 0.
  EXPECT_EQ(Value(db, proc::PR_GROUP_MATERIAL_ENTRY_GROUP, {{"ID_GR_PAR", a}, {"ID_GR_NEW", d}}, "RESULT"), "1");
  EXPECT_EQ(Value(db, proc::PR_GROUP_MATERIAL_ENTRY_GROUP, {{"ID_GR_PAR", b}, {"ID_GR_NEW", c}}, "RESULT"), "0");
  // The starting group is reported with the requested type 2 although its own type is 1. Below it,
  // B matches, while C and D are left out.
  EXPECT_EQ(Call(db, proc::PR_GROUP_MAT_LEAF_SUB_GROUP, {{"ID_SELF", a}, {"ID_FTM", int64_t(2)}}, {"ID_SUB", "ID_STM"}),
            (std::vector<TRow>{{S(a), "2"}, {S(b), "2"}}));
  EXPECT_EQ(Call(db, proc::PR_GROUP_MAT_EDGE_SUB_GROUP, {{"ID_SELF", a}, {"ID_FTM", int64_t(3)}}, {"ID_SUB", "ID_STM"}),
            (std::vector<TRow>{{S(a), "3"}, {S(c), "3"}}));
  // With type 1 the starting group itself isn't returned, and C is the one row.
  EXPECT_EQ(Call(db, proc::PR_GROUP_MAT_EDGE_SUB_GROUP, {{"ID_SELF", a}, {"ID_FTM", int64_t(1)}}, {"ID_SUB"}),
            (std::vector<TRow>{{S(c)}}));
  EXPECT_EQ(Column(Call(db, proc::PR_GROUP_MATERIAL_PARENT_GROUP, {{"ID_SELF", d}}, {"ID_PAR"})),
            (std::vector<std::string>{S(d), S(b), S(a)}));

  // Operations stop before both roots.
  const int64_t o = Exec(db, "INSERT INTO GROUP_OPERATION (NAME_GROUP, ENTRY) VALUES ('O', 2) RETURNING ID_GRO");
  const int64_t o2 = Exec(db, "INSERT INTO GROUP_OPERATION (NAME_GROUP, ENTRY) VALUES ('O2', ?) RETURNING ID_GRO", {o});
  EXPECT_EQ(Column(Call(db, proc::PR_GROUP_OPERATION_PARENT_GROUP, {{"ID_SELF", o2}}, {"ID_PAR"})),
            (std::vector<std::string>{S(o2), S(o)}));

  // A group-wide update reaches the whole sub-tree and nothing else.
  Call(db, proc::PR_GROUP_MATERIAL_UPDATE_TM, {{"ID_GR", b}, {"NEW_VALUE", int64_t(4)}}, {});
  // The inner query sorts by key, which is the order of creation here. B and its child D change to
  // 4, while A and C keep 1 and 3.
  EXPECT_EQ(One(db,
                "SELECT LIST(ID_TM, ',') FROM (SELECT ID_TM FROM GROUP_MATERIAL WHERE ID_GRM IN (?, ?, ?, ?) "
                "ORDER BY ID_GRM)",
                {a, b, c, d}),
            "1,4,3,4");
}

TEST(BaseProcedures, ExistenceTestsAndClassCodes) {
  TTestMaterialBase base;
  auto& db = base.Db();
  // The comparison of labels ignores case: "o" is taken because "O" is. "L1" is free at this point
  // and is tested again below.
  const struct {
    const char* Label;
    const char* Expected;
  } labels[] = {{"O", "1"}, {"o", "1"}, {"Q", "0"}, {"L1", "0"}};
  for (const auto& l : labels)
    EXPECT_EQ(Value(db, proc::PR_GROUP_CLASS_EXISTS_LABEL, {{"NEW_LABEL", std::string(l.Label)}}, "RESULT"), l.Expected)
        << l.Label;
  // A variable of a model parameter uses up the label as well, so the answer for "L1" turns from 0
  // to 1.
  Exec(db, "INSERT INTO PARAM_MODEL (ID_GRPM, NAME_PAR, VAR_PAR) VALUES (18, 'p', 'L1')");
  EXPECT_EQ(Value(db, proc::PR_GROUP_CLASS_EXISTS_LABEL, {{"NEW_LABEL", std::string("L1")}}, "RESULT"), "1");

  const int64_t p = Exec(db, "INSERT INTO OPERATION (NAME_OPER) VALUES ('p') RETURNING ID_O");
  // The classes are created with number 5 before 2, so the expected "O2 O5 " shows sorting by
  // number and not by insertion.
  for (int64_t n : {5, 2}) {
    const int64_t cl = Exec(
        db, "INSERT INTO CLASS_OPERATION (ID_GRCO, NAME_CLASS, CUR_NUM_REC) VALUES (2, 'c', ?) RETURNING ID_CO", {n});
    Call(db, proc::PR_LINK_UPDATE_CLASS, {{"TYPE_TABLE", int64_t(2)}, {"ID_R", p}, {"ID_CL", cl}}, {});
    // The same link is requested a second time on purpose. The count of 2 after both rounds shows
    // that no duplicate row was added.
    Call(db, proc::PR_LINK_UPDATE_CLASS, {{"TYPE_TABLE", int64_t(2)}, {"ID_R", p}, {"ID_CL", cl}}, {});
  }
  EXPECT_EQ(One(db, "SELECT COUNT(*) FROM LINK_OPERATION_CLASS WHERE ID_O = ?", {p}), "2");
  // Each code is the label followed by the number and a blank, so the text ends with a blank too.
  EXPECT_EQ(Value(db, proc::PR_TABLE_LINK_CLASS, {{"TYPE_TABLE", int64_t(2)}, {"ID", p}}, "RES"), "O2 O5 ");
  const int64_t none = Exec(db, "INSERT INTO OPERATION (NAME_OPER) VALUES ('none') RETURNING ID_O");
  EXPECT_EQ(Value(db, proc::PR_TABLE_LINK_CLASS, {{"TYPE_TABLE", int64_t(2)}, {"ID", none}}, "RES"), "");
  // A label of the column's full ten characters passes.
  Exec(db, "UPDATE GROUP_CLASS_OPER SET LABEL_CLASS = 'ABCDEFGHIJ' WHERE ID_GRCO = 2");
  EXPECT_EQ(Value(db, proc::PR_TABLE_LINK_CLASS, {{"TYPE_TABLE", int64_t(2)}, {"ID", p}}, "RES"),
            "ABCDEFGHIJ2 ABCDEFGHIJ5 ");

  Exec(db, "INSERT INTO MATERIAL (NAME_MAT, ARTICLE) VALUES ('ЛДСП 16', 'Ab-1')");
  Exec(db, "INSERT INTO MATERIAL (NAME_MAT, ARTICLE) VALUES ('МДФ', 'x')");
  // TYPE_UPDATE 2 looks for the name, 0 for the article and 1 for both together. Names and
  // articles match without regard to case, Cyrillic letters included.
  EXPECT_EQ(Value(db, proc::PR_MATERIAL_UPDATE_PRICE,
                  {{"M_ARTICLE", std::string("")},
                   {"M_NAME", std::string("лдсп 16")},
                   {"M_PRICE", 40.0},
                   {"TYPE_UPDATE", int64_t(2)}},
                  "RESULT"),
            "1");
  EXPECT_EQ(One(db, "SELECT PRICE FROM MATERIAL WHERE NAME_MAT = 'ЛДСП 16'"), "40");
  // COALESCE makes a price that was never set visible as -1, which shows that the other material
  // wasn't touched.
  EXPECT_EQ(One(db, "SELECT COALESCE(PRICE, -1) FROM MATERIAL WHERE NAME_MAT = 'МДФ'"), "-1");
  EXPECT_EQ(Value(db, proc::PR_MATERIAL_UPDATE_PRICE,
                  {{"M_ARTICLE", std::string("AB-1")},
                   {"M_NAME", std::string("")},
                   {"M_PRICE", 41.0},
                   {"TYPE_UPDATE", int64_t(0)}},
                  "RESULT"),
            "1");
  // The article belongs to "ЛДСП 16" and the name to another material. No single row has both, so
  // nothing is updated and the result is 0.
  EXPECT_EQ(Value(db, proc::PR_MATERIAL_UPDATE_PRICE,
                  {{"M_ARTICLE", std::string("AB-1")},
                   {"M_NAME", std::string("МДФ")},
                   {"M_PRICE", 42.0},
                   {"TYPE_UPDATE", int64_t(1)}},
                  "RESULT"),
            "0");
  EXPECT_EQ(Value(db, proc::PR_MATERIAL_EXISTS_NAME_ARTICLE,
                  {{"NEW_NAME", std::string("лдсп 16")}, {"NEW_ARTICLE", std::string("ab-1")}}, "RESULT"),
            "1");
}

TEST(BaseProcedures, FormulaVariables) {
  TTestMaterialBase base;
  auto& db = base.Db();
  const std::vector<std::string> cols{"ID_GR", "NAME_PARAM_1", "NAME_PARAM_2", "TAB_CLASS", "ENTRY"};
  auto rows = Call(db, proc::PR_COSTS_PARAM_FUNC, {}, cols);
  ASSERT_EQ(rows.size(), 15u);
  // ENTRY refers to the number in ID_GR: row 3 hangs below 2, and 2 below 1. The children
  // therefore come before their parents in the result.
  EXPECT_EQ(rows[0], (TRow{"3", "M0", "Общий", "M0", "2"}));
  EXPECT_EQ(rows[1], (TRow{"2", "GM1", "Общие", "M0 ", "1"}));
  EXPECT_EQ(rows[2][0], "1");
  EXPECT_EQ(rows[2][1], "GM0");
  EXPECT_EQ(rows[2][2], "Классы материалов");
  // The blanks at the end are part of the value: "M0", "M0 " and "M0  " are three different
  // entries of TAB_CLASS.
  EXPECT_EQ(rows[2][3], "M0  ");
  std::map<std::string, std::string> tables;
  std::set<std::string> numbers;
  for (const TRow& r : rows) {
    numbers.insert(r[0]);
    // Searching backwards from position 0 can match at the start only, so this picks the names
    // beginning with "T".
    if (r[1].rfind("T", 0) == 0) tables[r[1]] = r[3];
  }
  EXPECT_EQ(numbers.size(), 15u); // one running counter
  EXPECT_EQ(tables, (std::map<std::string, std::string>{{"TM0", "M0 "}, {"TO0", "O0 "}, {"TS0", "S0 "}}));

  // Model parameters: the full width of VAR_PAR and VALUE_PAR passes.
  const std::string var(20, 'V'), value(250, 'w');
  Exec(db, "INSERT INTO PARAM_MODEL (ID_GRPM, NAME_PAR, VALUE_PAR, VAR_PAR, FUNC_PAR) VALUES (18, 'n', ?, ?, 'f')",
       {value, var});
  rows = Call(db, proc::PR_COSTS_PARAM_FUNC, {}, cols);
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[15], (TRow{"17", var, "n " + value, "f", "16"}));
}

TEST(BaseProcedures, SeriesAndExports) {
  TTestMaterialBase base;
  auto& db = base.Db();
  const int64_t g = Exec(db, "INSERT INTO GROUP_COEF_SERIA (NAME_GROUP) VALUES ('s') RETURNING ID_GCS");
  Exec(db,
       "INSERT INTO COEF_SERIA (ID_GCS, INTERVAL_START, INTERVAL_END, COEFFIC, COEFFIC_END) VALUES (?, 1, 9, 1.5, 1)",
       {g});
  Exec(db,
       "INSERT INTO COEF_SERIA (ID_GCS, INTERVAL_START, INTERVAL_END, COEFFIC, COEFFIC_END) VALUES (?, 10, 20, 2, 3)",
       {g});
  const std::vector<std::string> cols{"INTERVAL_START", "INTERVAL_END", "COEFFIC", "COEFFIC_END"};
  const struct {
    int64_t Count;
    TRow Expected;
  } series[] = {{10, {"10", "20", "2", "3"}},
                {9, {"1", "9", "1.5", "1"}},
                {20, {"10", "20", "2", "3"}},
                {21, {"", "", "", ""}},
                {0, {"", "", "", ""}}};
  for (const auto& s : series)
    EXPECT_EQ(Call(db, proc::PR_COEF_SERIA_GET_VALUE, {{"ID_GR", g}, {"VALCOUNT", s.Count}}, cols),
              (std::vector<TRow>{s.Expected}))
        << s.Count;

  const int64_t plates =
      Exec(db, "INSERT INTO GROUP_MATERIAL (NAME_GROUP, ENTRY, ID_TM) VALUES ('Плиты', 1, 1) RETURNING ID_GRM");
  const int64_t chip = Exec(
      db, "INSERT INTO GROUP_MATERIAL (NAME_GROUP, ENTRY, ID_TM) VALUES ('ЛДСП', ?, 2) RETURNING ID_GRM", {plates});
  const int64_t m1 =
      Exec(db, "INSERT INTO MATERIAL (ID_GRM, ID_MS, NAME_MAT, PRICE) VALUES (?, 2, 'm1', 5) RETURNING ID_M", {chip});
  Exec(db, "INSERT INTO MATERIAL_ADVANCE (ID_M, THICKNESS, \"LENGTH\", WIDTH) VALUES (?, 16, 2800, 2070)", {m1});
  const int64_t m2 =
      Exec(db, "INSERT INTO MATERIAL (ID_GRM, ID_MS, NAME_MAT) VALUES (?, 1, 'm2') RETURNING ID_M", {plates});
  // The material m2 has dimensions stored as well, but the export below gives 0 for all three,
  // while m1 keeps its own.
  Exec(db, "INSERT INTO MATERIAL_ADVANCE (ID_M, THICKNESS, \"LENGTH\", WIDTH) VALUES (?, 1, 2, 3)", {m2});
  // A material without a unit of measure doesn't appear in the export. An operation without one
  // does, with an empty E_MEAS, as the end of the test shows.
  Exec(db, "INSERT INTO MATERIAL (ID_GRM, NAME_MAT) VALUES (?, 'no unit')", {chip});
  const auto exported = Call(db, proc::PR_MATERIAL_EXPORT, {{"GR_EXP", int64_t(1)}},
                             {"E_NAMEMAT", "E_NAMEGROUP", "E_MEASURE", "E_WIDTH", "E_LENGTH", "E_THICKNESS"});
  // The group path is joined with a slash and leaves out root 1. The rows are compared as sets
  // because their order isn't part of the expectation.
  EXPECT_EQ(std::set<TRow>(exported.begin(), exported.end()),
            (std::set<TRow>{{"m1", "Плиты/ЛДСП", "кв.м", "2070", "2800", "16"}, {"m2", "Плиты", "шт", "0", "0", "0"}}));

  const int64_t og = Exec(db, "INSERT INTO GROUP_OPERATION (NAME_GROUP, ENTRY) VALUES ('Резка', 1) RETURNING ID_GRO");
  Exec(db, "INSERT INTO OPERATION (ID_GRO, NAME_OPER, ID_GCS) VALUES (?, 'cut', ?)", {og, g});
  EXPECT_EQ(Call(db, proc::PR_OPERATION_EXPORT, {{"GR_EXP", og}}, {"E_NAMEOPR", "E_NAMEGROUP", "E_COEF", "E_MEAS"}),
            (std::vector<TRow>{{"cut", "Резка", "s", ""}}));
}

TEST(BaseProcedures, AttendantItemsInTheOrderOfTheGroups) {
  TTestMaterialBase base;
  auto& db = base.Db();
  const int64_t a = Exec(db, "INSERT INTO GROUP_MATERIAL (NAME_GROUP, ENTRY) VALUES ('A', 1) RETURNING ID_GRM");
  const int64_t b = Exec(db, "INSERT INTO GROUP_MATERIAL (NAME_GROUP, ENTRY) VALUES ('B', ?) RETURNING ID_GRM", {a});
  const int64_t m = Exec(db, "INSERT INTO MATERIAL (ID_GRM, NAME_MAT) VALUES (?, 'm') RETURNING ID_M", {b});
  const int64_t x = Exec(db, "INSERT INTO MATERIAL (ID_GRM, NAME_MAT) VALUES (1, 'x') RETURNING ID_M");
  const int64_t o = Exec(db, "INSERT INTO OPERATION (ID_GRO, NAME_OPER) VALUES (1, 'o') RETURNING ID_O");
  // The counts 2, 3, 4 and 5 are all different, so each row of the result can be traced to the
  // table it came from.
  Exec(db, "INSERT INTO ATTEND_MAT_GROUP_MAT (ID_GRM, ID_M, COUNT_ATT) VALUES (?, ?, 2)", {a, x});
  Exec(db, "INSERT INTO ATTEND_OPER_GROUP_MAT (ID_GRM, ID_O, COUNT_ATT, ATT_OUT_NORM) VALUES (?, ?, 3, 7)", {b, o});
  Exec(db, "INSERT INTO ATTEND_MAT_MAT (ID_M, ID_ATT_M, COUNT_ATT) VALUES (?, ?, 4)", {m, x});
  Exec(db, "INSERT INTO ATTEND_OPER_MAT (ID_M, ID_O, COUNT_ATT, ATT_OUT_NORM) VALUES (?, ?, 5, 8)", {m, o});
  const std::vector<std::string> cols{"AT_TYPEDATA", "AT_ID", "AT_ID_GR", "AT_ID_GR_PAR", "AT_COUNT", "AT_OUT_NORM"};
  // The nearest group comes first: the entry of B, then that of its parent A, then those of the
  // material itself. AT_ID_GR_PAR names the group an entry was inherited from and is 0 for the
  // material's own. AT_TYPEDATA is 1 for a material and 2 for an operation, and materials carry an
  // AT_OUT_NORM of 0.
  EXPECT_EQ(Call(db, proc::PR_GET_ATTENDANT, {{"TYPEDATA", int64_t(1)}, {"ID_D", m}, {"ID_GR_D", b}}, cols),
            (std::vector<TRow>{{"2", S(o), "1", S(b), "3", "7"},
                               {"1", S(x), "1", S(a), "2", "0"},
                               {"1", S(x), "1", "0", "4", "0"},
                               {"2", S(o), "1", "0", "5", "8"}}));

  const int64_t n = Exec(db, "INSERT INTO MATERIAL (ID_GRM, NAME_MAT) VALUES (1, 'n') RETURNING ID_M");
  // The target already has the same attendant with count 1. After the copy its list is "4", so the
  // old row was replaced and not kept beside the new one.
  Exec(db, "INSERT INTO ATTEND_MAT_MAT (ID_M, ID_ATT_M, COUNT_ATT) VALUES (?, ?, 1)", {n, x});
  EXPECT_EQ(Value(db, proc::PR_ATTEND_ADD_COPY, {{"TYPE_TABLE", int64_t(1)}, {"ID_C", m}, {"ID_A", n}}, "RESULT"), "1");
  EXPECT_EQ(One(db, "SELECT LIST(CAST(COUNT_ATT AS INTEGER)) FROM ATTEND_MAT_MAT WHERE ID_M = ?", {n}), "4");
  EXPECT_EQ(One(db, "SELECT COUNT(*) FROM ATTEND_OPER_MAT WHERE ID_M = ?", {n}), "1");
  // The source x has no attendants of its own, which gives the result 0.
  EXPECT_EQ(Value(db, proc::PR_ATTEND_ADD_COPY, {{"TYPE_TABLE", int64_t(1)}, {"ID_C", x}, {"ID_A", n}}, "RESULT"), "0");
}

// Asks for the lock on one record and returns 0 if this connection now holds it, or 1 if another
// one does. The call is committed at once. If the procedure didn't return exactly one row,
// std::stoll throws on the text from Value.
int64_t Acquire(TFbDatabase& db, int64_t table, int64_t record) {
  return std::stoll(
      Value(db, proc::PR_LOGS_EXISTS_ADD, {{"NUMTAB", table}, {"IDREC", record}, {"IDADD", int64_t(0)}}, "RES"));
}

TEST(BaseProcedures, RecordLocks) {
  TTestMaterialBase base;
  auto& first = base.Db();
  auto second = base.SecondAttachment();
  constexpr int Keys = 200;
  // The keys run from 1 to 200, so index 0 is unused. The counters are atomic because both threads
  // may add to the same one.
  std::vector<std::atomic<int>> wins(Keys + 1);
  auto run = [&](TFbDatabase& db) {
    for (int k = 1; k <= Keys; ++k)
      if (Acquire(db, 4, k) == 0) ++wins[k];
  };
  // Each thread works on its own attachment, since a lock belongs to a connection. Both ask for
  // the same records in the same order so that they collide often.
  std::thread t1([&] { run(first); });
  std::thread t2([&] { run(*second); });
  t1.join();
  t2.join();
  for (int k = 1; k <= Keys; ++k)
    EXPECT_EQ(wins[k].load(), 1) << k;
  EXPECT_EQ(One(first, "SELECT COUNT(*) FROM LOGS"), S(Keys));

  // The own connection asking again keeps one row; one release frees it.
  EXPECT_EQ(Acquire(first, 5, 7), 0);
  EXPECT_EQ(Acquire(first, 5, 7), 0);
  // IDADD was 0 in the call, and ID_REC_ADD holds the record's own number 7 instead.
  EXPECT_EQ(One(first, "SELECT COUNT(*) FROM LOGS WHERE NUMBER_TABLE = 5 AND ID_RECORD = 7 AND ID_REC_ADD = 7"), "1");
  EXPECT_EQ(Acquire(*second, 5, 7), 1);
  Exec(first, "DELETE FROM LOGS WHERE NUMBER_TABLE = 5 AND ID_RECORD = 7 AND ID_CONNECT = CURRENT_CONNECTION");
  EXPECT_EQ(Acquire(*second, 5, 7), 0);

  // A lock is seen before the acquirer's own transaction ends.
  const int64_t g = Exec(first, "INSERT INTO GROUP_COSTS (NAME_GROUP, ENTRY) VALUES ('g', 1) RETURNING ID_GRC");
  {
    // This transaction stays open while the second connection asks, so a lock that was visible
    // only after the commit would be missed.
    TFbTransaction open(first);
    TProcedureCall c(open, proc::PR_LOGS_EXISTS_ADD);
    c.Arg("NUMTAB", int64_t(6)).Arg("IDREC", int64_t(9)).Arg("IDADD", g);
    c.Execute();
    ASSERT_TRUE(c.Next());
    EXPECT_EQ(c.Query().AsInteger("RES"), 0);
    EXPECT_EQ(Acquire(*second, 6, 9), 1);
    // The group of the lock is in use for the other connection only.
    EXPECT_EQ(Value(*second, proc::PR_LOGS_EXISTS_GROUP, {{"GR_TYPE", int64_t(3)}, {"ID_GR", int64_t(1)}}, "RESULT"),
              "1");
    EXPECT_EQ(Value(first, proc::PR_LOGS_EXISTS_GROUP, {{"GR_TYPE", int64_t(3)}, {"ID_GR", int64_t(1)}}, "RESULT"),
              "0");
    open.Rollback();
  }
  // The rollback of the caller didn't take the lock away, so it was written independently of the
  // caller's transaction. A lock has to be deleted explicitly or cleared.
  EXPECT_EQ(Acquire(*second, 6, 9), 1);

  // Clearing with another attachment keeps the locks of live connections.
  Exec(first, "INSERT INTO LOGS (NUMBER_TABLE, ID_RECORD, ID_CONNECT) VALUES (1, 1, 999999)");
  Call(first, proc::PR_LOGS_CLEAR, {}, {});
  EXPECT_EQ(One(first, "SELECT COUNT(*) FROM LOGS WHERE ID_CONNECT = 999999"), "0");
  // What remains are the 200 locks of the race, the one on 5/7 held by the second connection and
  // the one on 6/9 held by the first.
  EXPECT_EQ(One(first, "SELECT COUNT(*) FROM LOGS"), S(Keys + 2));
  // With the second connection gone the caller is alone, and clearing then empties the table,
  // including the caller's own locks.
  second.reset();
  Call(first, proc::PR_LOGS_CLEAR, {}, {});
  EXPECT_EQ(One(first, "SELECT COUNT(*) FROM LOGS"), "0");
}

TEST(BaseProcedures, AnOlderBaseGetsTheLockIndexFromALoneConnection) {
  TTestMaterialBase base;
  auto& db = base.Db();
  // Dropping the index gives the base the shape of an older one.
  Exec(db, "DROP INDEX LOGS_IDX1");
  auto index = [&] { return One(db, "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'LOGS_IDX1'"); };
  {
    auto other = base.SecondAttachment();
    Exec(*other, "INSERT INTO LOGS (NUMBER_TABLE, ID_RECORD, ID_CONNECT) VALUES (4, 1, CURRENT_CONNECTION)");
    Exec(*other, "INSERT INTO LOGS (NUMBER_TABLE, ID_RECORD, ID_CONNECT) VALUES (4, 1, 999999)");
    // With another connection present the stale row is removed, but the index isn't created. The
    // row of the live connection stays.
    ClearStaleLocks(db);
    EXPECT_EQ(index(), "0");
    EXPECT_EQ(One(db, "SELECT COUNT(*) FROM LOGS"), "1");
  }
  // Now alone, the call deletes the remaining row and creates the index. The repeated call below
  // must accept that the index exists already.
  ClearStaleLocks(db);
  EXPECT_EQ(index(), "1");
  EXPECT_EQ(One(db, "SELECT COUNT(*) FROM LOGS"), "0");
  ClearStaleLocks(db);
  EXPECT_EQ(index(), "1");
}

// The selectivity of PARAM_BASE's key index as the base last computed it,
// and the date of the last refresh.
std::string KeyStatistics(TFbDatabase& db) {
  // The index is found through the primary key constraint of the table, so the test needn't know
  // its name.
  return One(db, "SELECT i.RDB$STATISTICS FROM RDB$INDICES i JOIN RDB$RELATION_CONSTRAINTS c ON "
                 "c.RDB$INDEX_NAME = i.RDB$INDEX_NAME WHERE c.RDB$RELATION_NAME = 'PARAM_BASE' AND "
                 "c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'");
}
std::string StatisticsDate(TFbDatabase& db) {
  return One(db, "SELECT COALESCE(MAX(VALUE_P), '') FROM PARAM_BASE WHERE PARAM = 'STATISTICS_DATE'");
}

TEST(BaseProcedures, ALoneConnectionRefreshesTheIndexStatisticsOnceADay) {
  TTestMaterialBase base;
  auto& db = base.Db();
  // The date comes from the server, so it is compared with a value of the same clock and in the
  // same format.
  const std::string today = One(db, "SELECT CAST(CURRENT_DATE AS VARCHAR(10)) FROM RDB$DATABASE");
  // Without a stored date the refresh is due, whatever happened while the base was being created.
  Exec(db, "DELETE FROM PARAM_BASE WHERE PARAM = 'STATISTICS_DATE'");
  Call(db, proc::PR_LOGS_CLEAR, {}, {});
  EXPECT_EQ(StatisticsDate(db), today);
  const std::string refreshed = KeyStatistics(db);
  // The selectivity changes with the rows, but not the statistics until
  // the next day.
  for (int i = 0; i < 20; ++i)
    Exec(db, "INSERT INTO PARAM_BASE (PARAM, VALUE_P) VALUES (?, 'x')", {TFbValue("T" + std::to_string(i))});
  // The 20 new rows would give another selectivity if it were computed again. The unchanged value
  // proves that the date of today held the refresh back.
  Call(db, proc::PR_LOGS_CLEAR, {}, {});
  EXPECT_EQ(KeyStatistics(db), refreshed);
  // A day later, but another connection is there: nothing is refreshed.
  Exec(db, "UPDATE PARAM_BASE SET VALUE_P = '2000-01-01' WHERE PARAM = 'STATISTICS_DATE'");
  {
    auto other = base.SecondAttachment();
    Call(db, proc::PR_LOGS_CLEAR, {}, {});
    EXPECT_EQ(KeyStatistics(db), refreshed);
    // The old date stays as well, so the refresh remains due for the next time a connection is
    // alone.
    EXPECT_EQ(StatisticsDate(db), "2000-01-01");
  }
  // Alone again: refreshed and dated today.
  Call(db, proc::PR_LOGS_CLEAR, {}, {});
  // The refresh now takes in the 20 added rows, which is why the value must differ from the first
  // one.
  EXPECT_NE(KeyStatistics(db), refreshed);
  EXPECT_EQ(StatisticsDate(db), today);
  // The date is updated in place rather than added as a second row, and the neighbouring VERSION
  // entry keeps its value.
  EXPECT_EQ(One(db, "SELECT COUNT(*) FROM PARAM_BASE WHERE PARAM = 'STATISTICS_DATE'"), "1");
  EXPECT_EQ(One(db, "SELECT VALUE_P FROM PARAM_BASE WHERE PARAM = 'VERSION'"), "5");
}

TEST(BaseProcedures, AnOlderBaseGetsTheDailyRefreshFromALoneConnection) {
  TTestMaterialBase base;
  auto& db = base.Db();
  // The clearing of older bases refreshed the statistics every time.
  Exec(db, "CREATE OR ALTER PROCEDURE PR_LOGS_CLEAR AS BEGIN DELETE FROM LOGS; "
           "EXECUTE PROCEDURE PR_BASE_STATISTICS_REFRESH; END");
  auto current = [&] {
    // The source of the procedure tells the two forms apart: the old text written above doesn't
    // mention STATISTICS_DATE, the current one does.
    return One(db, "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'PR_LOGS_CLEAR' AND "
                   "RDB$PROCEDURE_SOURCE CONTAINING 'STATISTICS_DATE'");
  };
  {
    auto other = base.SecondAttachment();
    // The old procedure isn't replaced while another connection is attached.
    ClearStaleLocks(db);
    EXPECT_EQ(current(), "0");
  }
  ClearStaleLocks(db);
  EXPECT_EQ(current(), "1");
  // Runs with the new procedure already in place, after which the date of today must be stored.
  ClearStaleLocks(db);
  EXPECT_EQ(StatisticsDate(db), One(db, "SELECT CAST(CURRENT_DATE AS VARCHAR(10)) FROM RDB$DATABASE"));
  EXPECT_NE(CurrentLogsClearText().find("CREATE OR ALTER PROCEDURE PR_LOGS_CLEAR AS"), std::string::npos);
  // The text ends directly after END, with no semicolon or line break behind it.
  EXPECT_EQ(CurrentLogsClearText().substr(CurrentLogsClearText().size() - 4), "\nEND");
}

TEST(BaseProcedures, ClearingKeepsSettingsUsersAndRights) {
  TTestMaterialBase base;
  auto& db = base.Db();
  const int64_t user = Exec(db, "INSERT INTO USERS_BASE (NAME_USER) VALUES ('u') RETURNING ID_UB");
  // Gives the new user read and write rights on each access object, which is checked below by
  // comparing the two counts.
  Call(db, proc::PR_ACCESS_USER_NEW_ADD, {{"ID_USER", user}}, {});
  Exec(db, "INSERT INTO MATERIAL (NAME_MAT, ID_MS) VALUES ('m', 1)");
  Exec(db, "INSERT INTO OPERATION (NAME_OPER) VALUES ('o')");
  // These tables must keep their row counts. Any table of the base not listed here is expected to
  // be empty afterwards, so a new one has to be either cleared by the procedure or added to this
  // list.
  const char* kept[] = {"PARAM_BASE",  "USERS_BASE",   "ACCESS_OBJECT", "ACCESS_USER",
                        "LOGIN_TOKEN", "USER_SESSION", "LOGS_CONNECT"};
  std::map<std::string, std::string> before;
  for (const char* t : kept)
    before[t] = One(db, std::string("SELECT COUNT(*) FROM ") + t);
  EXPECT_EQ(One(db, "SELECT COUNT(*) FROM ACCESS_USER WHERE ID_UB = ? AND OBJ_READ = 1 AND OBJ_WRITE = 1", {user}),
            One(db, "SELECT COUNT(*) FROM ACCESS_OBJECT"));
  // Guards the comparison above, which would also hold if both tables were empty.
  EXPECT_NE(before["ACCESS_OBJECT"], "0");

  Call(db, proc::PR_BASE_CLEAR_NULLING, {}, {});
  std::vector<std::string> tables;
  {
    TFbTransaction t(db, orv::TFbTransactionKind::Read);
    // The tables are read from the base itself, without views, so the check doesn't depend on a
    // list kept by hand. The count of 46 makes the addition of a table noticeable.
    TFbQuery q(t, "SELECT TRIM(RDB$RELATION_NAME) AS N FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND "
                  "RDB$VIEW_BLR IS NULL");
    q.Execute();
    while (q.Next())
      tables.push_back(q.AsString("N"));
  }
  EXPECT_EQ(tables.size(), 46u);
  for (const std::string& t : tables) {
    const std::string n = One(db, "SELECT COUNT(*) FROM \"" + t + "\"");
    if (before.count(t))
      EXPECT_EQ(n, before[t]) << t;
    else
      EXPECT_EQ(n, "0") << t;
  }
  // A step of 0 reads the generator without moving it.
  EXPECT_EQ(One(db, "SELECT GEN_ID(GEN_MATERIAL_ID, 0) FROM RDB$DATABASE"), "0");
  // The numbers of these groups start again above 1000, so the first new one is 1001. The
  // generator of the users isn't reset, because the users are kept, and goes on with the next
  // number.
  EXPECT_EQ(Exec(db, "INSERT INTO GROUP_PARAM_MODEL (NAME_GROUP) VALUES ('g') RETURNING ID_GRPM"), 1001);
  EXPECT_EQ(Exec(db, "INSERT INTO USERS_BASE (NAME_USER) VALUES ('v') RETURNING ID_UB"), user + 1);
}

// Counts the deliveries of one event to one attachment; the first delivery
// (the engine's answer to the registration) only primes the counts.
class TEventCounter : public Firebird::IEventCallbackImpl<TEventCounter, Firebird::ThrowStatusWrapper> {
public:
  TEventCounter(Firebird::IAttachment* att, const char* name) : FAttachment(att) {
    // The call allocates both buffers and returns their common length. FEvents holds the counts
    // known so far, FResult those of the latest delivery.
    FLength = static_cast<unsigned>(isc_event_block(&FEvents, &FResult, 1, name));
  }
  ~TEventCounter() {
    // The registration is cancelled and released before the buffers are freed, because a delivery
    // copies into FResult.
    if (FQueued) {
      Firebird::ThrowStatusWrapper st(Firebird::fb_get_master_interface()->getStatus());
      try {
        FQueued->cancel(&st);
      } catch (...) {
      }
      FQueued->release();
      st.dispose();
    }
    isc_free(reinterpret_cast<char*>(FEvents));
    isc_free(reinterpret_cast<char*>(FResult));
  }
  void Queue() {
    Firebird::ThrowStatusWrapper st(Firebird::fb_get_master_interface()->getStatus());
    // A registration is good for one delivery, so Queue is called again after each Wait. The
    // handle of the previous registration is released first.
    if (FQueued) FQueued->release();
    FQueued = FAttachment->queEvents(&st, this, FLength, FEvents);
    st.dispose();
  }
  // Waits for the next delivery; the new count of the event, or -1.
  long Wait(int seconds) {
    std::unique_lock lock(FMutex);
    // The flag is tested under the lock, so a delivery that came before the wait began isn't lost
    // and a spurious wake-up isn't taken for one.
    if (!FSignal.wait_for(lock, std::chrono::seconds(seconds), [&] { return FDelivered; })) return -1;
    FDelivered = false;
    ISC_STATUS_ARRAY counts{};
    // Computes how far the counts rose from FEvents to FResult and copies the new ones to FEvents.
    // The next Queue then starts from there, which is why it must come after Wait.
    isc_event_counts(reinterpret_cast<ISC_ULONG*>(counts), static_cast<short>(FLength), FEvents, FResult);
    return static_cast<long>(counts[0]);
  }
  // Called by the client library on a thread of its own, hence the lock around the buffer and the
  // flag. Missing data or data longer than the buffer isn't copied, but the waiting thread is
  // still woken.
  void eventCallbackFunction(unsigned length, const ISC_UCHAR* events) override {
    std::lock_guard lock(FMutex);
    if (events && length <= FLength) std::memcpy(FResult, events, length);
    FDelivered = true;
    FSignal.notify_all();
  }
  // The counter lives on the stack of the test, so references aren't counted and release never
  // deletes it.
  void addRef() override {}
  int release() override { return 0; }

private:
  Firebird::IAttachment* FAttachment;
  Firebird::IEvents* FQueued = nullptr;
  ISC_UCHAR* FEvents = nullptr;
  ISC_UCHAR* FResult = nullptr;
  unsigned FLength = 0;
  std::mutex FMutex;
  std::condition_variable FSignal;
  bool FDelivered = false;
};

// An ordinary account sees only its own attachments: with one shared
// account the others are still counted.
TEST(BaseProcedures, OneSharedOrdinaryAccountCountsEveryConnection) {
  // The test creates a user and connects over the network, so it runs on a server of its own.
  // Where that can't be started the test is skipped, not failed.
  orv::test::TPrivateFirebirdServer server;
  if (!server.Started()) GTEST_SKIP() << server.Failure();
  const std::string file = server.NewBasePath("shared");
  TCreateBaseConnection admin;
  admin.Server = server.ServerName();
  admin.Password = server.Password();
  std::string message;
  ASSERT_EQ(CreateMaterialBaseWith(file, "ru", admin, &message), 1) << message;
  auto attach = [&](const std::string& user, const std::string& password, const std::string& role) {
    auto db = std::make_unique<TFbDatabase>();
    db->Params().Server = server.ServerName();
    db->Params().FileName = file;
    db->Params().User = user;
    db->Params().Password = password;
    db->Params().Role = role;
    db->Attach();
    return db;
  };
  {
    // The administrator is attached for this block only, since the later checks expect no more
    // than two connections. The user exists for others once the transaction is committed, which
    // must happen before CLERK attaches.
    auto sysdba = attach("SYSDBA", server.Password(), "");
    TFbTransaction t(*sysdba);
    t.ExecuteImmediate("CREATE USER CLERK PASSWORD 'clerk-pw'");
    t.ExecuteImmediate("GRANT ORV_BASE_USER TO CLERK");
    t.Commit();
  }
  auto a = attach("CLERK", "clerk-pw", "ORV_BASE_USER");
  auto b = attach("CLERK", "clerk-pw", "ORV_BASE_USER");
  // On failure the message shows the protocol, the authentication method and the user of the
  // connection, which tells how the login was really made.
  ASSERT_EQ(One(*a, "SELECT TRIM(CURRENT_USER) FROM RDB$DATABASE"), "CLERK")
      << One(*a, "SELECT MON$REMOTE_PROTOCOL || ' ' || MON$AUTH_METHOD || ' ' || MON$USER FROM MON$ATTACHMENTS WHERE "
                 "MON$ATTACHMENT_ID = CURRENT_CONNECTION");
  // The base for what follows: each of the two connections can see the other one, as both use the
  // same account.
  ASSERT_EQ(One(*a, "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"), "2");

  EXPECT_EQ(Acquire(*a, 4, 11), 0);
  // Clearing from b must recognise a as alive. If it didn't, the lock would be gone and the next
  // request would return 0.
  Call(*b, proc::PR_LOGS_CLEAR, {}, {});
  EXPECT_EQ(Acquire(*b, 4, 11), 1);

  // The number in the event's name is the TYPE_EVENT passed to the procedure below.
  TEventCounter events(b->Handle(), "REFRESH_TABLE_4");
  // Every delivery is counted and the interest registered again; the first
  // one answers the registration.
  events.Queue();
  long posted = 0;
  // The answer to the registration is awaited before the event is posted, and the interest
  // registered again, so the post can't fall into a gap. It adds 0 if nothing was posted before.
  if (const long first = events.Wait(5); first >= 0) {
    posted += first;
    events.Queue();
  }
  // Firebird delivers an event when the posting transaction commits, which Call does before it
  // returns.
  Call(*a, proc::PR_EXECUTE_POST_EVENT, {{"TYPE_EVENT", int64_t(4)}}, {});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // Waits in steps of one second, up to 15 seconds in all. A timeout of one step gives -1 and is
  // neither counted nor followed by a new registration, because the current one is still open.
  while (posted < 1 && std::chrono::steady_clock::now() < deadline)
    if (const long n = events.Wait(1); n >= 0) {
      posted += n;
      events.Queue();
    }
  EXPECT_EQ(posted, 1);

  // A connection of the account clears the locks of the account's
  // connections that are gone (it sees them all), and keeps its own.
  b.reset();
  Exec(*a, "INSERT INTO LOGS (NUMBER_TABLE, ID_RECORD, ID_CONNECT) VALUES (1, 1, 999999)");
  // Removes the date so that a refresh is due. The check at the end would prove nothing if the day
  // had been entered already.
  Exec(*a, "DELETE FROM PARAM_BASE WHERE PARAM = 'STATISTICS_DATE'");
  Call(*a, proc::PR_LOGS_CLEAR, {}, {});
  EXPECT_EQ(One(*a, "SELECT COUNT(*) FROM LOGS WHERE ID_CONNECT = 999999"), "0");
  // The lock on 4/11 survives although a is now the one connection left. In the test of the record
  // locks the same call by the owner of the base emptied the table.
  EXPECT_EQ(One(*a, "SELECT COUNT(*) FROM LOGS WHERE ID_CONNECT = CURRENT_CONNECTION"), "1");
  // It may not refresh the statistics: the day's refresh stays due.
  EXPECT_NE(StatisticsDate(*a), One(*a, "SELECT CAST(CURRENT_DATE AS VARCHAR(10)) FROM RDB$DATABASE"));
}

} // namespace
} // namespace stoverk
