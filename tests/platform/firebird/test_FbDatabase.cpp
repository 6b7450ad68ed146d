/*
 * Runs the Firebird layer against real database files and checks what comes back. The fixture
 * builds one template base per program and gives each of its tests a private copy, so a test may
 * change rows and tables without disturbing the next. Its tests drive values, errors, transactions
 * and scripts through the shared attachment, reading results back with a small one-value helper.
 * Script splitting is tested on plain text with no base, and connection failures use databases
 * that the test sets up itself.
 */
#include <gtest/gtest.h>

#include "../../support/FirebirdTestSupport.h"
#include "platform/firebird/FbDatabase.h"

// Expanded in this one source for the whole test program; test_FbErrors.cpp relies on it and does
// not repeat it.
ORV_FIREBIRD_LEAK_SUPPRESSIONS()

namespace orv {
namespace {

using test::NewTestBaseName;

// A small base of its own per test: a copy of one made once per program.
class FbBase : public ::testing::Test {
protected:
  static const std::string& Template() {
    // A function-local static is initialised once, on the first call, so the lambda builds the
    // file once and later calls just return its path.
    static const std::string file = [] {
      const std::string f = NewTestBaseName("fbtemplate");
      TFbDatabase db;
      db.Params().FileName = f;
      db.CreateDatabase();
      TFbTransaction t(db);
      t.ExecuteImmediate("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), "
                         "PRICE DOUBLE PRECISION, AMOUNT NUMERIC(15, 2), FLAG BOOLEAN, SMALL SMALLINT, "
                         "BIG BIGINT, CODE CHAR(4), STAMP TIMESTAMP)");
      // An uncommitted transaction is rolled back when it goes out of scope, so without this
      // commit the copies would have no table T.
      t.Commit();
      // Detaching before the path is handed out means the file is copied with no attachment of
      // this object still writing pages to it.
      db.Detach();
      return f;
    }();
    return file;
  }
  // copy_file throws when the target exists, so the name has to be a new one. The file must be in
  // place before Attach, which does not create a missing base.
  void SetUp() override {
    File = NewTestBaseName("fb");
    std::filesystem::copy_file(Template(), File);
    Db.Params().FileName = File;
    Db.Attach();
  }
  // Transactions and queries are locals of the test body and are gone by now, so the attachment
  // can be closed, and the file is removed after that.
  void TearDown() override {
    Db.Detach();
    std::filesystem::remove(File);
  }
  std::string File;
  TFbDatabase Db;
};

std::string Scalar(TFbTransaction& t, const std::string& sql, const std::vector<TFbValue>& params = {}) {
  TFbQuery q(t, sql);
  q.Execute(params);
  if (!q.Next()) return "<none>";
  return q.AsString(q.FieldName(0));
}

TEST_F(FbBase, ValuesStayValues) {
  TFbTransaction t(Db);
  // The text holds quotes, a semicolon and a comment mark. Pasted into SQL it would end the
  // literal early; sent as a parameter it must come back byte for byte.
  const std::string hostile = "Кромка 'Люкс'; --";
  TFbQuery ins(t, "INSERT INTO T (ID, NAME, PRICE, AMOUNT, FLAG, SMALL, BIG, CODE, STAMP) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  ASSERT_EQ(ins.ParamCount(), 9);
  // The numbers sit at edges: -32768 is the lowest SMALLINT, 9000000000 does not fit 32 bits, and
  // 1234.565 has one decimal more than NUMERIC(15, 2) keeps, so it is read back as 1234.57.
  ins.Execute({int64_t(1), hostile, 12.5, 1234.565, true, int64_t(-32768), int64_t(9000000000LL), std::string("ab"),
               std::string("2026-12-28 10:11:12")});
  EXPECT_EQ(ins.RowsAffected(), 1);
  // The same prepared statement runs a second time. std::monostate stands for NULL, so no value of
  // the first run may linger in a parameter.
  ins.Execute({int64_t(2), std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{},
               std::monostate{}, std::monostate{}, std::monostate{}});
  t.Commit();

  TFbTransaction r(Db, TFbTransactionKind::Read);
  // Row 1 is found by its name and row 2 by its ID. ORDER BY fixes their order, which the checks
  // below depend on.
  TFbQuery q(r, "SELECT ID, NAME, PRICE, AMOUNT, FLAG, SMALL, BIG, CODE, STAMP FROM T WHERE NAME = ? OR ID = ? "
                "ORDER BY ID");
  q.Execute({hostile, int64_t(2)});
  ASSERT_TRUE(q.Next());
  EXPECT_EQ(q.AsString("NAME"), hostile);
  // The lower-case name shows that a column is found whatever the case of the letters.
  EXPECT_EQ(q.AsDouble("price"), 12.5);
  EXPECT_DOUBLE_EQ(q.AsDouble("AMOUNT"), 1234.57);
  EXPECT_EQ(std::get<bool>(q.Field("FLAG")), true);
  EXPECT_EQ(q.AsInteger("SMALL"), -32768);
  EXPECT_EQ(q.AsInteger("BIG"), 9000000000LL);
  // CHAR(4) stores "ab" padded with two blanks; the text handed back is expected without them.
  EXPECT_EQ(q.AsString("CODE"), "ab");
  // Types the layer does not read itself come as the server's text.
  EXPECT_EQ(q.AsString("STAMP").substr(0, 20), "28-DEC-2026 10:11:12");
  ASSERT_TRUE(q.Next());
  for (const char* column : {"NAME", "PRICE", "AMOUNT", "FLAG", "SMALL", "BIG", "CODE", "STAMP"})
    EXPECT_TRUE(q.IsNull(column)) << column;
  // A NULL read as an integer gives 0, so a caller that must tell it from a stored zero has to ask
  // IsNull.
  EXPECT_EQ(q.AsInteger("SMALL"), 0);
  EXPECT_FALSE(q.Next());
  EXPECT_EQ(Scalar(r, "SELECT COUNT(*) FROM T"), "2");
}

TEST_F(FbBase, ParameterAndFieldErrors) {
  TFbTransaction t(Db);
  TFbQuery q(t, "INSERT INTO T (ID, NAME, SMALL) VALUES (?, ?, ?)");
  EXPECT_THROW(q.Execute({int64_t(1)}), EFbError);                     // too few
  EXPECT_THROW(q.SetParam(3, int64_t(1)), EFbError);                   // past the end
  EXPECT_THROW(q.SetParam(2, int64_t(32768)), EFbError);               // first out of range
  EXPECT_NO_THROW(q.SetParam(2, int64_t(32767)));                      // last in range
  // NAME holds 40 characters of up to 4 bytes, a slot of 160 bytes. The 165 bytes here exceed it
  // and are refused when the parameter is set, before anything is executed.
  EXPECT_THROW(q.SetParam(1, std::string(41 * 4 + 1, 'x')), EFbError); // longer than its slot
  EXPECT_THROW(q.SetParam(0, std::string("12x")), EFbError);           // not a number
  try {
    // 41 bytes pass the 160-byte check but are 41 characters for a column of 40, so the refusal
    // comes from the engine and carries its code.
    q.Execute({int64_t(1), std::string(41, 'x'), int64_t(1)}); // fits the slot, not the column
    ADD_FAILURE();
  } catch (const EFbError& e) {
    EXPECT_NE(std::string(e.what()).find("truncation"), std::string::npos) << e.what();
    EXPECT_EQ(e.Code(), 335544321); // arithmetic exception, numeric overflow, or string truncation
  }
  // Exactly 40 characters fit. The insert also shows that a failed statement leaves the
  // transaction usable and no row with ID 1 behind, or the primary key would clash.
  q.Execute({int64_t(1), std::string(40, 'x'), int64_t(1)});
  TFbQuery s(t, "SELECT ID FROM T");
  s.Execute();
  // Execute does not stand on a row yet; Next has to be called before a field can be read.
  EXPECT_THROW(s.Field("ID"), EFbError); // before the first row
  ASSERT_TRUE(s.Next());
  EXPECT_THROW(s.Field("NOPE"), EFbError);
  EXPECT_EQ(s.FieldIndex("id"), 0);
  // The statement is prepared in the constructor, so bad SQL throws there, without Execute.
  EXPECT_THROW(TFbQuery(t, "SELECT FROM"), EFbError);
}

TEST_F(FbBase, TransactionsRollBackUnlessCommittedAndKeepSavePoints) {
  {
    // The inner scope ends the transaction through its destructor, with no Commit. The count of 0
    // below proves the row was undone.
    TFbTransaction t(Db);
    t.ExecuteImmediate("INSERT INTO T (ID) VALUES (1)");
  } // not committed
  TFbTransaction t(Db);
  EXPECT_EQ(Scalar(t, "SELECT COUNT(*) FROM T"), "0");
  t.ExecuteImmediate("INSERT INTO T (ID) VALUES (?)", {int64_t(1)});
  t.SetSavePoint("SavePointCardMat");
  t.ExecuteImmediate("INSERT INTO T (ID) VALUES (?)", {int64_t(2)});
  t.RollbackToSavePoint("SavePointCardMat");
  // Rolling back to a save point undoes the later insert but keeps the save point itself, so it
  // can still be released.
  t.ReleaseSavePoint("SavePointCardMat");
  // A save point name is an identifier and cannot be sent as a parameter, so anything that is not
  // a plain name must be refused. The transaction stays usable for the Commit that follows.
  EXPECT_THROW(t.SetSavePoint("x; DELETE FROM T"), EFbError);
  t.Commit();
  EXPECT_FALSE(t.Active());

  TFbTransaction r(Db, TFbTransactionKind::Read);
  EXPECT_EQ(Scalar(r, "SELECT LIST(ID) FROM T"), "1");
  EXPECT_THROW(r.ExecuteImmediate("INSERT INTO T (ID) VALUES (3)"), EFbError);

  // A second attachment sees only committed rows and waits no longer than
  // its lock time-out on a row another one holds.
  auto second = test::AttachEmbedded(File);
  TFbTransaction mine(Db);
  mine.ExecuteImmediate("UPDATE T SET NAME = 'mine' WHERE ID = 1");
  // Declared after the attachment it runs on: locals are destroyed in reverse order, so this
  // transaction ends before that attachment goes.
  TFbTransaction theirs(*second);
  theirs.SetLockTimeout(1);
  // Reading does not wait for the uncommitted update. It sees the committed NAME, which is NULL
  // and becomes '-' through COALESCE.
  EXPECT_EQ(Scalar(theirs, "SELECT COALESCE(NAME, '-') FROM T WHERE ID = 1"), "-");
  try {
    theirs.ExecuteImmediate("UPDATE T SET NAME = 'theirs' WHERE ID = 1");
    ADD_FAILURE();
  } catch (const EFbError& e) {
    EXPECT_NE(std::string(e.what()).find("conflict"), std::string::npos) << e.what();
  }
}

TEST_F(FbBase, ScriptRunsInTheCallersTransactionAndNamesAFailedStatement) {
  TFbTransaction t(Db);
  TFbScript script(t);
  // Each terminator also appears where it must not end a statement: in comments, in the quoted
  // 'a;b^' and, for the semicolon, inside the trigger body. COMMIT WORK makes the table and its
  // trigger permanent before the inserts use them.
  script.SetScript("/* head ^ ; */\n"
                   "CREATE TABLE S (ID INTEGER, NOTE VARCHAR(20));\n"
                   "SET TERM ^ ;\n"
                   "CREATE TRIGGER S_BI FOR S BEFORE INSERT AS\n"
                   "BEGIN\n"
                   "  -- a comment with ^ in it\n"
                   "  IF (NEW.NOTE IS NULL) THEN NEW.NOTE = 'a;b^';\n"
                   "END^\n"
                   "SET TERM ; ^\n"
                   "COMMIT WORK;\n"
                   "INSERT INTO S (ID) VALUES (1);\n"
                   "INSERT INTO S (ID, NOTE) VALUES (2, 'x -- y /* z */');\n");
  script.ExecuteScript();
  // The COMMIT inside the script does not leave the caller without a transaction: the two inserts
  // after it are still pending, and the caller commits them.
  EXPECT_TRUE(t.Active());
  // Row 1 had no note, so the trigger filled it in; row 2 shows that comment marks inside a
  // literal are kept.
  EXPECT_EQ(Scalar(t, "SELECT LIST(NOTE, '|') FROM (SELECT NOTE FROM S ORDER BY ID)"), "a;b^|x -- y /* z */");
  t.Commit();

  // Statement 7 fails: everything since the last commit is rolled back.
  TFbTransaction u(Db);
  TFbScript bad(u);
  bad.SetScript("INSERT INTO S (ID) VALUES (3);\nINSERT INTO S (ID) VALUES (4);\nCOMMIT;\n"
                "INSERT INTO S (ID) VALUES (5);\nINSERT INTO S (ID) VALUES (6);\nINSERT INTO S (ID) VALUES (7);\n"
                "INSERT INTO S (ID) VALUES (8);\n"
                "INSERT INTO NO_SUCH_TABLE VALUES (1);\nINSERT INTO S (ID) VALUES (10);\n");
  try {
    bad.ExecuteScript();
    ADD_FAILURE();
  } catch (const EFbScriptError& e) {
    // Counted from one, the failing insert is the eighth statement with COMMIT and the seventh
    // without it; the expected number is 7.
    EXPECT_EQ(e.StatementNo(), 7);
    EXPECT_EQ(e.Statement(), "INSERT INTO NO_SUCH_TABLE VALUES (1)");
    EXPECT_NE(std::string(e.what()).find("Table unknown\n-NO_SUCH_TABLE"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("7: INSERT INTO NO_SUCH_TABLE"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(u.Active());
  TFbTransaction r(Db, TFbTransactionKind::Read);
  // 1 and 2 come from the first script, and 3 and 4 were committed before the failure. 5 to 8 were
  // rolled back, and 10 was never reached.
  EXPECT_EQ(Scalar(r, "SELECT LIST(ID) FROM (SELECT ID FROM S ORDER BY ID)"), "1,2,3,4");
}

TEST(FbScriptSplit, TerminatorsQuotesAndComments) {
  using K = TFbScriptStatement::TKind;
  // Empty statements and lone comments yield nothing, so "A;;B;" gives two entries. SET TERM and
  // client settings stay in the list as Ignored, while COMMIT RETAIN counts as ordinary SQL and
  // not as a Commit.
  const struct {
    const char* Text;
    std::vector<std::pair<K, std::string>> Expected;
  } cases[] = {
      {"", {}},
      {"  -- only a comment\n/* and another ; */\n", {}},
      {"SELECT 1 FROM X", {{K::Sql, "SELECT 1 FROM X"}}},
      {"A;;B;", {{K::Sql, "A"}, {K::Sql, "B"}}},
      {"INSERT INTO T VALUES ('a;b', 'it''s; ok');", {{K::Sql, "INSERT INTO T VALUES ('a;b', 'it''s; ok')"}}},
      {"CREATE TABLE \"A;B\" (X INT);", {{K::Sql, "CREATE TABLE \"A;B\" (X INT)"}}},
      {"-- c;\nA; /* x; */ B;", {{K::Sql, "A"}, {K::Sql, "B"}}},
      {"set term ^ ;\nA; B^\nSET TERM ; ^\nC;",
       {{K::Ignored, "set term ^"}, {K::Sql, "A; B"}, {K::Ignored, "SET TERM ;"}, {K::Sql, "C"}}},
      {"SET TERM !! ;\nA!!B !!", {{K::Ignored, "SET TERM !!"}, {K::Sql, "A"}, {K::Sql, "B"}}},
      // A longer terminator takes effect after the old one that ended SET TERM.
      {"SET TERM #### ;AB####C", {{K::Ignored, "SET TERM ####"}, {K::Sql, "AB"}, {K::Sql, "C"}}},
      {"SET TERM #### ;", {{K::Ignored, "SET TERM ####"}}},
      {"COMMIT WORK;commit;Rollback Work;COMMIT RETAIN;",
       {{K::Commit, "COMMIT WORK"}, {K::Commit, "commit"}, {K::Rollback, "Rollback Work"}, {K::Sql, "COMMIT RETAIN"}}},
      {"SET AUTODDL OFF;SET NAMES UTF8;SET SQL DIALECT 3;SET GENERATOR G TO 5;",
       {{K::Ignored, "SET AUTODDL OFF"},
        {K::Ignored, "SET NAMES UTF8"},
        {K::Ignored, "SET SQL DIALECT 3"},
        {K::Sql, "SET GENERATOR G TO 5"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::vector<TFbScriptStatement> got = TFbScript::Split(c.Text);
    // ASSERT stops the test on a different count, since the loop below indexes both lists by the
    // same number.
    ASSERT_EQ(got.size(), c.Expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Kind, c.Expected[i].first) << i;
      EXPECT_EQ(got[i].Text, c.Expected[i].second) << i;
    }
  }
  const std::vector<TFbScriptStatement> lines = TFbScript::Split("A;\n\n/* x\n */\n  B;\n'q\nq'\n;C");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].Line, 1);
  EXPECT_EQ(lines[1].Line, 5);
  EXPECT_EQ(lines[2].Line, 6);
  EXPECT_EQ(lines[2].Text, "'q\nq'");
  EXPECT_EQ(lines[3].Line, 8);

  // An unclosed quote or comment and a SET TERM without a new terminator fail the whole split,
  // even when a complete statement such as "A;" came before.
  for (const char* bad : {"SELECT 'open;", "A; /* open", "SELECT \"x;", "SET TERM ;"})
    EXPECT_THROW(TFbScript::Split(bad), EFbError) << bad;
}

TEST(FbDatabase, ConnectionErrorsCarryTheFirebirdCode) {
  test::FirebirdTestRoot();
  {
    TFbDatabase db;
    db.Params().FileName = NewTestBaseName("missing");
    try {
      db.Attach();
      ADD_FAILURE();
    } catch (const EFbError& e) {
      EXPECT_EQ(e.Code(), 335544344); // I/O error
      EXPECT_NE(std::string(e.what()).find(db.Params().FileName), std::string::npos) << e.what();
    }
    EXPECT_FALSE(db.Connected());
  }
  {
    TFbDatabase db;
    db.Params().FileName = NewTestBaseName("noengine");
    // Naming a provider that does not exist leaves no engine to do the work, so the error has the
    // layer's own code and no file appears.
    db.Params().Providers = "Engine99";
    try {
      db.CreateDatabase();
      ADD_FAILURE();
    } catch (const EFbError& e) {
      EXPECT_EQ(e.Code(), FbCodeUnavailable) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(db.Params().FileName));
  }
  {
    // Create, detach, attach again, drop: the file comes and goes.
    TFbDatabase db;
    db.Params().FileName = NewTestBaseName("cycle");
    db.CreateDatabase(8192, "WIN1251");
    EXPECT_TRUE(std::filesystem::exists(db.Params().FileName));
    db.Detach();
    db.Attach();
    TFbTransaction t(db, TFbTransactionKind::Read);
    EXPECT_EQ(Scalar(t, "SELECT MON$PAGE_SIZE FROM MON$DATABASE"), "8192");
    // System name columns are blank-padded CHAR, hence the TRIM before comparing.
    EXPECT_EQ(Scalar(t, "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"), "WIN1251");
    // The transaction is still open here: Drop ends it as well as the attachment, and the object
    // stays valid to be asked for its state.
    db.Drop();
    EXPECT_FALSE(t.Active());
    EXPECT_FALSE(db.Connected());
    EXPECT_FALSE(std::filesystem::exists(db.Params().FileName));
  }
}

} // namespace
} // namespace orv
