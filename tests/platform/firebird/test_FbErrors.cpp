/*
 * Checks how a Firebird error is turned into a reason the program can act on, with the file,
 * column and length limit where these are known. Hand-made status vectors cover the classification
 * case by case, and a separate table covers finding the column behind a parameter. The same
 * classification is then run on failures provoked from the real engine. The last tests cover file
 * names with Cyrillic letters and a base shared with another process.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <sstream>

#include "../../support/FirebirdTestSupport.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbErrors.h"
#include "platform/firebird/FbService.h"

// The leak suppressions of the program are written in test_FbDatabase.cpp.

namespace orv {
namespace {

using test::NewTestBaseName;
using A = TFbStatusArg;

// These four helpers each build one element of a status vector. Codes, numbers and system errors
// travel in the numeric member, text in the string, and the member not used stays 0 or empty.
A Code(int64_t c) {
  return {A::Code, c, {}};
}
A Text(std::string s) {
  return {A::Text, 0, std::move(s)};
}
A Number(int64_t n) {
  return {A::Number, n, {}};
}
A Os(int64_t e) {
  return {A::OsError, e, {}};
}

TFbFailure Reading(std::vector<A> status) {
  // Read before the call below moves the vector away: the order in which arguments are evaluated
  // is not fixed, so taking it inside the call could look at an emptied vector. An empty status
  // gives code 0.
  const int64_t first = status.empty() ? 0 : status.front().Value;
  // The message is the same for each status, so the reason has to come from the status and cannot
  // come from the wording.
  return FbFailure(EFbError("engine text", first, std::move(status)));
}

TEST(FbFailure, EachStatusHasItsReason) {
  // What labels the case in a failure message; the other members are the input and the two
  // expected results.
  struct TCase {
    const char* What;
    std::vector<A> Status;
    TFbReason Reason;
    std::string File;
  };
  const std::string f = "/home/u/Orvel8/Bases/Materials.fdb";
  // One I/O code leads to different reasons depending on the errno that follows: ENOENT is a
  // missing file, EACCES no access, ENOSPC a full disk. For isc_wrong_ods the numbers are the
  // file's major and minor, then the engine's: 11.2 against 12.0 is older although its minor is
  // higher, and 12.1 against 12.0 is newer.
  const TCase cases[] = {
      {"open, no file",
       {Code(isc_io_error), Text("open"), Text(f), Code(isc_io_open_err), Os(ENOENT)},
       TFbReason::FileMissing,
       f},
      {"create, no folder",
       {Code(isc_io_error), Text("open O_CREAT"), Text(f), Code(isc_io_create_err), Os(ENOENT)},
       TFbReason::FileMissing,
       f},
      {"create under a file",
       {Code(isc_io_error), Text("open O_CREAT"), Text(f), Code(isc_io_create_err), Os(ENOTDIR)},
       TFbReason::FileMissing,
       f},
      {"create, exists",
       {Code(isc_io_error), Text("open O_CREAT"), Text(f), Code(isc_io_create_err), Os(EEXIST)},
       TFbReason::FileExists,
       f},
      {"create, no write right",
       {Code(isc_io_error), Text("open O_CREAT"), Text(f), Code(isc_io_create_err), Os(EACCES)},
       TFbReason::NoAccess,
       f},
      {"open, not permitted",
       {Code(isc_io_error), Text("open"), Text(f), Code(isc_io_open_err), Os(EPERM)},
       TFbReason::NoAccess,
       f},
      {"read-only disk",
       {Code(isc_io_error), Text("open"), Text(f), Code(isc_io_open_err), Os(EROFS)},
       TFbReason::NoAccess,
       f},
      {"disk full",
       {Code(isc_io_error), Text("write"), Text(f), Code(isc_io_write_err), Os(ENOSPC)},
       TFbReason::DiskFull,
       f},
      {"quota",
       {Code(isc_io_error), Text("write"), Text(f), Code(isc_io_write_err), Os(EDQUOT)},
       TFbReason::DiskFull,
       f},
      {"held by an engine of another mode",
       {Code(isc_io_error), Text("lock"), Text(f), Code(isc_already_opened)},
       TFbReason::LockedByOther,
       f},
      {"file lock refused",
       {Code(isc_io_error), Text("lock"), Text(f), Code(isc_io_open_err), Os(EAGAIN)},
       TFbReason::LockedByOther,
       f},
      {"cut file",
       {Code(isc_io_error), Text("read"), Text(f), Code(isc_random), Text("File size is less than expected")},
       TFbReason::NotABase,
       f},
      {"foreign file", {Code(isc_bad_db_format), Text(f)}, TFbReason::NotABase, f},
      {"newer structure",
       {Code(isc_wrong_ods), Text(f), Number(13), Number(0), Number(12), Number(0)},
       TFbReason::NewerVersion,
       f},
      {"older structure",
       {Code(isc_wrong_ods), Text(f), Number(11), Number(2), Number(12), Number(0)},
       TFbReason::OlderVersion,
       f},
      {"same major, newer minor",
       {Code(isc_wrong_ods), Text(f), Number(12), Number(1), Number(12), Number(0)},
       TFbReason::NewerVersion,
       f},
      {"shut down", {Code(isc_shutdown), Text(f)}, TFbReason::LockedByOther, ""},
      {"update conflict",
       {Code(isc_deadlock), Code(isc_update_conflict), Code(isc_concurrent_transaction), Number(7)},
       TFbReason::RecordLocked,
       ""},
      {"lock conflict", {Code(isc_lock_conflict)}, TFbReason::RecordLocked, ""},
      {"no engine", {Code(isc_unavailable)}, TFbReason::Unavailable, ""},
      {"login", {Code(isc_login)}, TFbReason::LoginRefused, ""},
      {"statement", {Code(isc_dsql_error), Code(isc_sqlerr), Number(-104)}, TFbReason::Other, ""},
      {"another errno of a read",
       {Code(isc_io_error), Text("read"), Text(f), Code(isc_io_read_err), Os(EIO)},
       TFbReason::Other,
       f},
  };
  // EXPECT lets the loop go on after a mismatch, so one run reports each case that differs.
  for (const TCase& c : cases) {
    const TFbFailure r = Reading(c.Status);
    EXPECT_EQ(r.Reason, c.Reason) << c.What;
    EXPECT_EQ(r.File, c.File) << c.What;
  }
  // The layer's own errors carry no status: only their code tells.
  EXPECT_EQ(FbFailure(EFbError("no engine", FbCodeUnavailable)).Reason, TFbReason::Unavailable);
  // With neither a status nor a code there is nothing to classify by, and the reason falls back to
  // Other.
  EXPECT_EQ(FbFailure(EFbError("The database is not connected")).Reason, TFbReason::Other);
}

TEST(FbFailure, TooLongTellsTheLimit) {
  // The two numbers after isc_trunc_limits are the limit and the actual length, so 100 is reported
  // and 10240 is not.
  const TFbFailure r = Reading(
      {Code(isc_arith_except), Code(isc_string_truncation), Code(isc_trunc_limits), Number(100), Number(10240)});
  EXPECT_EQ(r.Reason, TFbReason::TooLong);
  EXPECT_EQ(r.MaxLength, 100);
  // The status does not name a column; Field is filled where the statement and the parameter are
  // known, as the engine test below shows.
  EXPECT_EQ(r.Field, "");
  // Without the limits (an older server): the reason alone.
  const TFbFailure old = Reading({Code(isc_arith_except), Code(isc_string_truncation)});
  EXPECT_EQ(old.Reason, TFbReason::TooLong);
  // 0 means that the limit is not known, so a message must not present it as a length.
  EXPECT_EQ(old.MaxLength, 0);
}

TEST(FbParamColumn, TheColumnOfAParameter) {
  // Index counts parameters from zero. An empty Column means that the parameter cannot be tied to
  // one.
  struct TCase {
    const char* Sql;
    int32_t Index;
    const char* Column;
  };
  // Names come back in upper case, however the SQL spells them. In the gen_id case the only
  // parameter is the second value, because the comma inside the call does not separate values, so
  // the answer is NAME_MAT. An equality is followed through UPPER and CAST to the column on its
  // other side, while ">=" and procedure arguments give no column.
  const TCase cases[] = {
      {"INSERT INTO T (ID, NAME, PRICE) VALUES (?, ?, ?)", 1, "NAME"},
      {"insert into t (id, name_mat) values (gen_id(g, 1), ?)", 0, "NAME_MAT"},
      {"INSERT INTO T (ID, NAME) VALUES (?, COALESCE(?, 'x'))", 1, "NAME"},
      {"UPDATE T SET PRICE = ?, NAME = ? WHERE ID = ?", 1, "NAME"},
      {"UPDATE T SET name=? WHERE ID = ?", 0, "NAME"},
      {"UPDATE T SET NAME = ? WHERE ID = ?", 1, "ID"},
      {"UPDATE T SET NOTE = 'a = ?', NAME = ? WHERE ID = ?", 0, "NAME"}, // the quoted "?" is no parameter
      {"SELECT * FROM T WHERE A >= ?", 0, ""},
      {"SELECT 1 FROM M WHERE UPPER(NAME_MAT) = UPPER(CAST(? AS VARCHAR(250)))", 0, "NAME_MAT"},
      {"SELECT 1 FROM M WHERE UPPER(A) = UPPER(CAST(? AS VARCHAR(9))) AND UPPER(B) = UPPER(CAST(? AS VARCHAR(9)))", 1,
       "B"},
      {"EXECUTE PROCEDURE P(?, ?)", 1, ""},
      {"INSERT INTO T (ID, NAME) VALUES (?, ?)", 2, ""}, // no such parameter
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FbParamColumn(c.Sql, c.Index), c.Column) << c.Sql << " #" << c.Index;
}

// The failures the engine really gives, read.
TEST(FbFailure, WhatTheEngineSays) {
  test::FirebirdTestRoot();
  // Runs the action and returns the classified failure. Exceptions of other types pass through. An
  // action that succeeds is recorded as a test failure, and an empty result lets the test go on; a
  // fatal ASSERT could not be used in a lambda that returns a value.
  auto failureOf = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const EFbError& e) {
      return FbFailure(e);
    }
    ADD_FAILURE() << "no failure";
    return TFbFailure{};
  };
  const std::string missing = NewTestBaseName("missing");
  TFbDatabase db;
  db.Params().FileName = missing;
  // A failed Attach leaves the object unconnected, so the same one is pointed at the next file for
  // each of the following cases.
  TFbFailure r = failureOf([&] { db.Attach(); });
  EXPECT_EQ(r.Reason, TFbReason::FileMissing);
  EXPECT_EQ(r.File, missing);

  const std::string cut = NewTestBaseName("cut");
  // The temporary stream is closed at the end of this statement, so the five bytes are on disk
  // before Attach reads them.
  std::ofstream(cut) << "hello";
  db.Params().FileName = cut;
  EXPECT_EQ(failureOf([&] { db.Attach(); }).Reason, TFbReason::NotABase);
  const std::string junk = NewTestBaseName("junk");
  {
    // The inner block closes the stream before the file is opened as a base.
    std::ofstream out(junk, std::ios::binary);
    // The arithmetic gives the same bytes on each run, for example 7919 & 0xFF = 239 for i = 1, so
    // the outcome does not depend on chance.
    for (int i = 0; i < 5000; ++i)
      out.put(static_cast<char>((i * 7919) & 0xFF));
  }
  db.Params().FileName = junk;
  EXPECT_EQ(failureOf([&] { db.Attach(); }).Reason, TFbReason::NotABase);
  // Creating over an existing file is refused even when that file is no database, so its contents
  // are not silently replaced.
  EXPECT_EQ(failureOf([&] { db.CreateDatabase(); }).Reason, TFbReason::FileExists);
  db.Params().FileName = cut + "/base.fdb"; // a folder that is a file
  EXPECT_EQ(failureOf([&] { db.CreateDatabase(); }).Reason, TFbReason::FileMissing);

  // A text too long for its column names the column and its length, from
  // the parameter (more bytes than the column can hold) and from the
  // engine (more characters).
  db.Params().FileName = NewTestBaseName("long");
  db.CreateDatabase();
  {
    TFbTransaction t(db);
    t.ExecuteImmediate("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40))");
    // The table has to be committed before statements that use it can be prepared. The transaction
    // object is then used again, and its next statement starts new work.
    t.Commit();
    t.ExecuteImmediate("INSERT INTO T (ID, NAME) VALUES (1, 'a')");
    // 10240 bytes are far above the 160 a VARCHAR(40) parameter can take, so this refusal comes
    // from the layer before the engine sees the value.
    const std::string tenKb(10240, 'x');
    r = failureOf([&] { t.ExecuteImmediate("UPDATE T SET NAME = ? WHERE ID = ?", {tenKb, int64_t(1)}); });
    EXPECT_EQ(r.Reason, TFbReason::TooLong);
    EXPECT_EQ(r.Field, "NAME");
    EXPECT_EQ(r.MaxLength, 40);
    // 41 Cyrillic letters are 82 bytes: they fit the parameter's 160 and
    // the engine refuses them.
    std::string cyrillic;
    for (int i = 0; i < 41; ++i)
      cyrillic += "Ж";
    r = failureOf([&] { t.ExecuteImmediate("INSERT INTO T (ID, NAME) VALUES (?, ?)", {int64_t(2), cyrillic}); });
    EXPECT_EQ(r.Reason, TFbReason::TooLong);
    EXPECT_EQ(r.Field, "NAME");
    EXPECT_EQ(r.MaxLength, 40);
    // One of these letters takes two bytes in UTF-8, so cutting two removes exactly one letter: 82
    // bytes become 80, and 41 letters become 40.
    cyrillic.resize(cyrillic.size() - 2);
    // ID 2 is free again because the refused insert left no row.
    t.ExecuteImmediate("INSERT INTO T (ID, NAME) VALUES (?, ?)", {int64_t(2), cyrillic}); // 40 fit
  }
  db.Drop();
}

// The test program never sets its locale (it runs in "C"): a base whose
// path has Cyrillic letters is still made, opened and backed up.
TEST(FbFileNames, ACyrillicPathInAProcessWithoutALocale) {
  // Passing nullptr asks for the locale without changing it. Under another locale the test could
  // pass without proving its point, so it stops here.
  ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
  const std::filesystem::path folder = test::FirebirdTestRoot() / "Базы материалов";
  // The folder is made first, since creating a base in a folder that does not exist fails with
  // FileMissing.
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "Материалы.fdb").string();
  {
    TFbDatabase db;
    // The path goes in as the UTF-8 bytes of the source text, with no conversion by the test.
    db.Params().FileName = file;
    db.CreateDatabase();
    TFbTransaction t(db);
    t.ExecuteImmediate("CREATE TABLE T (N INTEGER)");
    t.Commit();
  }
  EXPECT_TRUE(std::filesystem::exists(file));
  {
    TFbDatabase db;
    db.Params().FileName = file;
    db.Attach();
    TFbTransaction t(db, TFbTransactionKind::Read);
    TFbQuery q(t, "SELECT MON$DATABASE_NAME AS N FROM MON$DATABASE");
    q.Execute();
    ASSERT_TRUE(q.Next());
    // The engine reports the name it opened; equality shows that the Cyrillic letters were not
    // altered on the way in or out.
    EXPECT_EQ(q.AsString("N"), file);
  }
  const std::string backup = (folder / "Копия.fbk").string();
  TFbService service(TFbServiceParams{});
  service.StartBackup(file, backup, false);
  // StartBackup only starts the work. The file may be looked at once the service has finished, so
  // the wait must come before the size check.
  service.WaitForEnd();
  service.Detach();
  EXPECT_GT(std::filesystem::file_size(backup), 0u);
  std::filesystem::remove(file);
}

// The engine runs from the project's own configuration, in which another
// process (isql-fb given the same FIREBIRD) opens a base this one holds.
TEST(FbEngine, AnotherProcessOpensABaseThisOneHolds) {
  // The folder is asked for first, and the FIREBIRD variable and the configuration file are then
  // compared with it.
  const std::string folder = FbEngineFolder();
  ASSERT_FALSE(folder.empty());
  ASSERT_NE(std::getenv("FIREBIRD"), nullptr);
  EXPECT_EQ(std::string(std::getenv("FIREBIRD")), folder);
  std::ifstream conf(std::filesystem::path(folder) / "firebird.conf");
  std::stringstream text;
  text << conf.rdbuf();
  EXPECT_NE(text.str().find("ServerMode = SuperClassic"), std::string::npos) << text.str();

  TFbDatabase db;
  db.Params().FileName = NewTestBaseName("shared");
  db.CreateDatabase();
  TFbTransaction t(db);
  t.ExecuteImmediate("CREATE TABLE T (N INTEGER)");
  t.Commit();
  t.ExecuteImmediate("INSERT INTO T (N) VALUES (41)");
  // Another process sees committed rows only, so without this commit its sum would lack the 41.
  t.Commit();
  // The quoted EOF keeps the shell from expanding anything in the SQL, and 2>&1 brings error
  // messages into the output, where the search for "error" can find them. The other process adds 1
  // to the stored 41, hence 42.
  const std::string out = test::RunCommand("FIREBIRD='" + folder + "' isql-fb -q -u SYSDBA '" + db.Params().FileName +
                                           "' <<'EOF' 2>&1\nSET HEADING OFF;\nINSERT INTO T (N) VALUES (1);\n"
                                           "COMMIT;\nSELECT SUM(N) FROM T;\nEOF\n");
  EXPECT_NE(out.find("42"), std::string::npos) << out;
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
  // Started after the command has ended, so that its view of the data includes the row committed
  // by the other process.
  TFbTransaction r(db, TFbTransactionKind::Read);
  TFbQuery q(r, "SELECT SUM(N) AS S FROM T");
  q.Execute();
  ASSERT_TRUE(q.Next());
  EXPECT_EQ(q.AsInteger("S"), 42);
  // The query and then its transaction are ended first, so nothing is open on the base when it is
  // dropped.
  q.Close();
  r.Commit();
  db.Drop();
}

} // namespace
} // namespace orv
