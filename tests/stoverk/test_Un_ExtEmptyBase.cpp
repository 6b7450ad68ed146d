/*
 * Creates materials bases through CreateMaterialBase and CreateMaterialBaseWith and checks the
 * result from several sides: structure through isql, initial data in two languages, key
 * generation, delete rules, rights, failure messages and a run through a separate server. Most
 * tests start from a fresh TTestMaterialBase and read single values with One, which opens its own
 * read transaction, so work done in another transaction has to be committed before One can see it.
 * The interface language is shared by the whole process, so tests that switch it hold a
 * TLanguageGuard. Dialogs are collected by a presenter that must exist before the call under test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "../support/FirebirdTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "base/Localization.h"
#include "stoverk/Un_BaseErrors.h"
#include "stoverk/Un_ExtEmptyBase.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/Un_VersionDB.h"

ORV_FIREBIRD_LEAK_SUPPRESSIONS()

namespace stoverk {
namespace {

using orv::TFbQuery;
using orv::TFbTransaction;
using orv::TFbValue;
using orv::test::TTestMaterialBase;

// The language is process-wide: a test that creates a base in another one
// puts it back.
struct TLanguageGuard {
  // Read when the guard is constructed, so the guard has to be declared before the call that
  // switches the language; declared later, it would save and restore the new one.
  std::string Saved = orv::CurrentLanguage();
  ~TLanguageGuard() { orv::TLocalization::SetLanguage(Saved); }
};

std::string One(orv::TFbDatabase& db, const std::string& sql, const std::vector<TFbValue>& params = {}) {
  TFbTransaction t(db, orv::TFbTransactionKind::Read);
  TFbQuery q(t, sql);
  q.Execute(params);
  if (!q.Next()) return "<none>";
  return q.AsString(q.FieldName(0));
}

TEST(CreateMaterialBase, StructureAsAnOutsideReaderSeesIt) {
  TTestMaterialBase base;
  // SET LIST ON makes isql print every column as a name and a value on its own line, and IsqlValue
  // looks the value up by that name. The aliases therefore have to differ within one script. Views
  // are also kept in RDB$RELATIONS; the test for an empty RDB$VIEW_BLR keeps them out of the table
  // count.
  const std::string out = base.Isql(
      "SET LIST ON;\n"
      "SELECT MON$SQL_DIALECT AS DIALECT, MON$PAGE_SIZE AS PAGESIZE FROM MON$DATABASE;\n"
      "SELECT TRIM(RDB$CHARACTER_SET_NAME) AS CHARSET FROM RDB$DATABASE;\n"
      "SELECT COUNT(*) AS TABLES FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL;\n"
      "SELECT COUNT(*) AS GENERATORS FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0;\n"
      "SELECT COUNT(*) AS TRIGGERS FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0;\n"
      "SELECT COUNT(*) AS FKS FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'FOREIGN KEY';\n"
      "SELECT COUNT(*) AS ROLES FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'ORV_BASE_USER';\n"
      "SELECT RDB$GENERATOR_NAME AS GEN FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_DIMENSION_ID';\n");
  EXPECT_EQ(orv::test::IsqlValue(out, "DIALECT"), "3") << out;
  EXPECT_EQ(orv::test::IsqlValue(out, "PAGESIZE"), "16384");
  EXPECT_EQ(orv::test::IsqlValue(out, "CHARSET"), "UTF8");
  // The 43 of the structure script, and the login tokens, the sessions and
  // the connections of version 5.
  EXPECT_EQ(orv::test::IsqlValue(out, "TABLES"), "46");
  // This and the following counts are exact, so a generator, trigger or foreign key added to the
  // structure has to be added here as well.
  EXPECT_EQ(orv::test::IsqlValue(out, "GENERATORS"), "36");
  EXPECT_EQ(orv::test::IsqlValue(out, "TRIGGERS"), "32");
  EXPECT_EQ(orv::test::IsqlValue(out, "FKS"), "62");
  EXPECT_EQ(orv::test::IsqlValue(out, "ROLES"), "1");

  // MATERIAL.NOAVAILABLE: D_BOOLEAN, default 0, 2 refused.
  const std::string rows = base.Isql("SET LIST ON;\n"
                                     "INSERT INTO MATERIAL (NAME_MAT) VALUES ('a');\n"
                                     "SELECT NOAVAILABLE AS NOAV FROM MATERIAL;\n"
                                     "INSERT INTO MATERIAL (NAME_MAT, NOAVAILABLE) VALUES ('b', 2);\n");
  // The first insert leaves the column out, so the 0 comes from its default. The SELECT stands
  // before the second insert, and the output holds one NOAV value.
  EXPECT_EQ(orv::test::IsqlValue(rows, "NOAV"), "0") << rows;
  // isql carries on after a failed statement and its error text is part of the captured output, so
  // the refusal is looked for in the same string as the data.
  EXPECT_NE(rows.find("validation error for column \"MATERIAL\".\"NOAVAILABLE\", value \"2\""), std::string::npos)
      << rows;
}

// Each row: a query of one value and what it gives in a base made in "ru".
struct TDataCase {
  const char* Sql;
  const char* Ru;
};
// Several columns are joined with || to check a row in one comparison. A NULL in one of them makes
// the whole expression NULL, so a missing value fails the row too. The 46 keys counted between 1
// and 46 show that the range has no gap as long as the keys are unique. Firebird writes a double
// with 16 significant digits, which gives 10 its fourteen zeros.
const TDataCase DataCases[] = {
    {"SELECT VALUE_P FROM PARAM_BASE WHERE PARAM = 'VERSION'", "5"},
    {"SELECT COUNT(*) FROM PARAM_MODEL WHERE USER_PAR = 0 AND ID_PM BETWEEN 1 AND 46", "46"},
    {"SELECT COUNT(*) FROM GROUP_PARAM_MODEL WHERE USER_GROUP = 0", "21"},
    {"SELECT NAME_PAR || '|' || ID_GRPM || '|' || ID_MS FROM PARAM_MODEL WHERE ID_PM = 31",
     "Длина фрезерованных резов панели|16|3"},
    {"SELECT NAME_PAR || '|' || ID_GRPM || '|' || ID_MS FROM PARAM_MODEL WHERE ID_PM = 45",
     "Количество панелей, облицованных по пласти|5|1"},
    {"SELECT NAME_PAR || '|' || ID_GRPM || '|' || ID_MS FROM PARAM_MODEL WHERE ID_PM = 28",
     "Количество отрезов криволинейной облицовки|8|1"},
    {"SELECT NAME_GROUP || '|' || ENTRY FROM GROUP_PARAM_MODEL WHERE ID_GRPM = 11", "Сквозные отверстия|9"},
    {"SELECT NAME_GROUP || '|' || ENTRY FROM GROUP_PARAM_MODEL WHERE ID_GRPM = 21", "Количественные параметры|19"},
    {"SELECT NAME_GROUP || '|' || ENTRY FROM GROUP_PARAM_MODEL WHERE ID_GRPM = 18", "Общие|14"},
    {"SELECT NAME_TYPE FROM TYPE_MATERIAL WHERE ID_TM = 3", "Кромочный материал"},
    {"SELECT NAME_MEAS FROM MEASURE WHERE ID_MS = 2", "кв.м"},
    {"SELECT NAME_GROUP || '|' || TYPE_GROUP FROM GROUP_OPERATION WHERE ID_GRO = 2", "Операции с изделием|1"},
    {"SELECT LABEL_CLASS FROM GROUP_CLASS_OPER WHERE ID_GRCO = 1", "O"},
    {"SELECT NAME_GROUP || '|' || CUR_NUM_REC || '|' || ENTRY FROM GROUP_CLASS_COSTS WHERE ID_GRCC = 2", "Общие|1|1"},
    {"SELECT ID_TOF || ',' || ID_CO FROM LINK_OUT_FORM_OPER_CLASS", "2,1"},
    {"SELECT ID_GROF || '|' || TYPE_TABLE || '|' || NAME_TABLE FROM TABLE_OUT_FORM WHERE ID_TOF = 3", "6|3|Общая"},
    {"SELECT NAME_GROUP || '|' || TYPE_GROUP || '|' || ENTRY FROM GROUP_OUT_FORM WHERE ID_GROF = 6", "Общие|3|5"},
    {"SELECT CUR_NUM_REC || '|' || PRICE_HOUR_NORM FROM CLASS_PRICE_OPER WHERE ID_CP = 1", "1|10.00000000000000"},
    {"SELECT NAME_USER || '|' || PASS FROM USERS_BASE WHERE ID_UB = 1", "Администратор|"},
    {"SELECT COUNT(*) FROM ACCESS_USER WHERE ID_UB = 1 AND OBJ_READ = 1 AND OBJ_WRITE = 1", "3"},
    {"SELECT NAME_OBJECT FROM ACCESS_OBJECT WHERE ID_AO = 3", "База статей затрат"},
};

TEST(CreateMaterialBase, InitialDataInRussian) {
  TTestMaterialBase base;
  // EXPECT rather than ASSERT, with the query as the message: one wrong row does not hide the ones
  // after it.
  for (const TDataCase& c : DataCases)
    EXPECT_EQ(One(base.Db(), c.Sql), c.Ru) << c.Sql;
}

TEST(CreateMaterialBase, InitialDataInEnglishKeepsTheKeysWithTheCataloguesTexts) {
  TLanguageGuard guard;
  const std::string file = orv::test::NewTestBaseName("en");
  // Besides making the base, this call leaves the process in English, and the TranslateStr calls
  // below depend on that. The expected texts are thus looked up in the same catalogue as the
  // stored ones.
  ASSERT_EQ(CreateMaterialBaseWith(file, "en", {}), 1);
  {
    auto db = orv::test::AttachEmbedded(file);
    EXPECT_EQ(One(*db, "SELECT NAME_TYPE FROM TYPE_MATERIAL WHERE ID_TM = 3"), orv::TranslateStr("Кромочный материал"));
    // Pins one translation to a literal. Without it the comparisons with TranslateStr would also
    // pass if both sides had stayed Russian.
    EXPECT_EQ(orv::TranslateStr("Кромочный материал"), "Edge material");
    EXPECT_EQ(One(*db, "SELECT NAME_PAR || '|' || ID_GRPM || '|' || ID_MS FROM PARAM_MODEL WHERE ID_PM = 31"),
              orv::TranslateStr("Длина фрезерованных резов панели") + "|16|3");
    EXPECT_EQ(One(*db, "SELECT NAME_GROUP FROM GROUP_PARAM_MODEL WHERE ID_GRPM = 11"),
              orv::TranslateStr("Сквозные отверстия"));
    // Codes and labels are not texts of the interface.
    EXPECT_EQ(One(*db, "SELECT LABEL_CLASS FROM GROUP_CLASS_OPER WHERE ID_GRCO = 1"), "O");
    EXPECT_EQ(One(*db, "SELECT VALUE_P FROM PARAM_BASE WHERE PARAM = 'VERSION'"), "5");
    EXPECT_EQ(One(*db, "SELECT COUNT(*) FROM PARAM_MODEL WHERE USER_PAR = 0"), "46");
    // This base was made by the test itself and not by TTestMaterialBase, so the test has to drop
    // it. The check after the block then proves that the file went with it.
    db->Drop();
  }
  EXPECT_FALSE(std::filesystem::exists(file));
}

// Built-in and user rows take their keys from separate ranges. The initial data has 21 built-in
// groups, so the next built-in one gets 22, while user groups start at 1001. A key given in the
// insert is kept as it is.
TEST(CreateMaterialBase, KeysFromTheGenerators) {
  TTestMaterialBase base;
  TFbTransaction t(base.Db());
  auto insertGroup = [&](int64_t user) {
    TFbQuery q(t, "INSERT INTO GROUP_PARAM_MODEL (NAME_GROUP, USER_GROUP) VALUES (?, ?) RETURNING ID_GRPM");
    q.Execute({std::string("g"), user});
    // An INSERT with RETURNING delivers its one row with Execute, so the value is read without a
    // call of Next.
    return q.AsInteger("ID_GRPM");
  };
  // The built-in insert stands between two user inserts on purpose: 1001, 22, 1002 shows that
  // neither counter moves the other.
  EXPECT_EQ(insertGroup(1), 1001);
  EXPECT_EQ(insertGroup(0), 22);
  EXPECT_EQ(insertGroup(1), 1002);
  {
    // With USER_GROUP left out the row counts as a user's, so the key continues the upper range
    // after 1002.
    TFbQuery q(t, "INSERT INTO GROUP_PARAM_MODEL (NAME_GROUP) VALUES ('default user') RETURNING ID_GRPM");
    q.Execute();
    EXPECT_EQ(q.AsInteger("ID_GRPM"), 1003);
  }
  {
    TFbQuery q(t, "INSERT INTO PARAM_MODEL (ID_GRPM, NAME_PAR) VALUES (2, 'p') RETURNING ID_PM");
    q.Execute();
    EXPECT_EQ(q.AsInteger("ID_PM"), 1001);
  }
  {
    // A new base has no materials of its own and no split range for them: the first key is 1.
    TFbQuery q(t, "INSERT INTO MATERIAL (NAME_MAT) VALUES (?) RETURNING ID_M");
    q.Execute({std::string("first")});
    EXPECT_EQ(q.AsInteger("ID_M"), 1);
  }
  {
    TFbQuery q(t, "INSERT INTO MATERIAL (ID_M, NAME_MAT) VALUES (?, ?) RETURNING ID_M");
    q.Execute({int64_t(500), std::string("own")});
    EXPECT_EQ(q.AsInteger("ID_M"), 500);
  }
  {
    // 77 lies below the range for user groups although USER_GROUP is 1. A key that is supplied
    // wins over the range rule.
    TFbQuery q(t, "INSERT INTO GROUP_PARAM_MODEL (ID_GRPM, NAME_GROUP, USER_GROUP) VALUES (77, 'own', 1) "
                  "RETURNING ID_GRPM");
    q.Execute();
    EXPECT_EQ(q.AsInteger("ID_GRPM"), 77);
  }
}

TEST(CreateMaterialBase, DeleteRules) {
  TTestMaterialBase base;
  TFbTransaction t(base.Db());
  // Material m and operation o both use unit 2, and o also uses price class 2. Deleting the two
  // parents then shows two different rules: a lost unit becomes NULL, a lost price class is
  // replaced by class 1.
  t.ExecuteImmediate("INSERT INTO MATERIAL (NAME_MAT, ID_MS) VALUES (?, ?)", {std::string("m"), int64_t(2)});
  t.ExecuteImmediate("INSERT INTO CLASS_PRICE_OPER (ID_CP, CUR_NUM_REC) VALUES (2, 2)");
  t.ExecuteImmediate("INSERT INTO OPERATION (NAME_OPER, ID_CP, ID_MS) VALUES ('o', 2, 2)");
  t.ExecuteImmediate("DELETE FROM MEASURE WHERE ID_MS = ?", {int64_t(2)});
  t.ExecuteImmediate("DELETE FROM CLASS_PRICE_OPER WHERE ID_CP = ?", {int64_t(2)});
  {
    // The join has no condition. With one material and one operation it yields a single row that
    // shows the three keys together.
    TFbQuery q(t, "SELECT M.ID_MS AS MS, O.ID_CP AS CP, O.ID_MS AS OMS FROM MATERIAL M, OPERATION O");
    q.Execute();
    ASSERT_TRUE(q.Next());
    EXPECT_TRUE(q.IsNull("MS"));
    EXPECT_EQ(q.AsInteger("CP"), 1);
    EXPECT_TRUE(q.IsNull("OMS"));
  }
  // Parameters that counted in square metres lose their unit; a group takes
  // its sub-groups and their parameters with it.
  t.ExecuteImmediate("DELETE FROM GROUP_PARAM_MODEL WHERE ID_GRPM = 9");
  // One reads in a transaction of its own, so without this commit the counts below would still
  // describe the base before the deletes.
  t.Commit();
  EXPECT_EQ(One(base.Db(), "SELECT COUNT(*) FROM PARAM_MODEL WHERE ID_MS = 2"), "0");
  // These four had unit 2 and do not belong to the deleted groups. Their rows survive and lose
  // just the reference.
  EXPECT_EQ(One(base.Db(), "SELECT COUNT(*) FROM PARAM_MODEL WHERE ID_MS IS NULL"), "4");
  EXPECT_EQ(One(base.Db(), "SELECT COUNT(*) FROM GROUP_PARAM_MODEL WHERE ID_GRPM BETWEEN 9 AND 13"), "0");
  EXPECT_EQ(One(base.Db(), "SELECT COUNT(*) FROM PARAM_MODEL WHERE ID_PM BETWEEN 14 AND 17"), "0");
  // The 21 built-in groups less 9 to 13, five in all, leave 16. A cascade that reached further
  // would show here.
  EXPECT_EQ(One(base.Db(), "SELECT COUNT(*) FROM GROUP_PARAM_MODEL"), "16");
}

TEST(CreateMaterialBase, AnExistingFileIsNeverOverwritten) {
  TTestMaterialBase base;
  const auto size = std::filesystem::file_size(base.FileName());
  // The presenter is not passed to anything. It has to be alive while the call runs to collect
  // what would be shown to the user.
  orv::test::TNotingPresenter p;
  // An existing file gives the same 0 as a failure, but without a message. A caller that wants to
  // tell the user has to test for the file itself.
  EXPECT_EQ(CreateMaterialBase(base.FileName(), "fbclient.dll", "ru"), 0);
  EXPECT_TRUE(p.Shown.empty());
  EXPECT_EQ(std::filesystem::file_size(base.FileName()), size);
}

TEST(CreateMaterialBase, TheFoldersOfANewBaseAreMadeFirst) {
  // A fresh user folder: the proposed base lies in folders not made yet.
  const std::filesystem::path home = orv::test::FirebirdTestRoot() / "fresh-user";
  // Clears what an interrupted earlier run may have left; with the folders already there the test
  // would prove nothing about making them.
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  const std::string proposed = (home / "Orvel8" / "Bases" / "Materials.fdb").string();
  orv::test::TNotingPresenter p;
  std::string message;
  ASSERT_EQ(CreateMaterialBaseWith(proposed, "ru", {}, &message), 1) << message;
  EXPECT_TRUE(p.Shown.empty());
  EXPECT_TRUE(std::filesystem::exists(proposed));
  // The user's default mode: what the mask leaves of rwxrwxrwx.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat((home / "Orvel8" / "Bases").c_str(), &st), 0);
  // umask can be read only by setting it, which is why it was set to 0 and put back at once. With
  // a mask of 022 the folder must have mode 0755.
  EXPECT_EQ(st.st_mode & 0777, 0777 & ~mask);
  auto db = orv::test::AttachEmbedded(proposed);
  EXPECT_EQ(One(*db, "SELECT VALUE_P FROM PARAM_BASE WHERE PARAM = 'VERSION'"),
            std::to_string(stoverk::CurrentBaseVersion));
  // The attachment is closed before its file is deleted along with the folders.
  db.reset();
  std::filesystem::remove_all(home);
}

// Goes through the failures in turn: a folder that cannot be made, reasons given by the engine,
// and no engine at all. In the cases that call CreateMaterialBaseWith the result is 0 and one
// message is shown.
TEST(CreateMaterialBase, FailuresLeaveNoFileAndSayWhy) {
  const std::string head = "Не удалось создать файл базы материалов:\n";
  // A folder that cannot be made: the "folder" is a plain file. The
  // program's own words, no engine text.
  const std::string blocker = orv::test::NewTestBaseName("blocker");
  // The stream is a temporary, closed at the end of the statement, so the plain file is complete
  // on disk before its path is used as a folder.
  std::ofstream(blocker) << "x";
  const std::string inBlocked = blocker + "/Bases/base.fdb";
  {
    orv::test::TNotingPresenter p;
    std::string message;
    EXPECT_EQ(CreateMaterialBaseWith(inBlocked, "ru", {}, &message), 0);
    // The message names the whole folder that was wanted, blocker/Bases, and not the part of the
    // path that stands in the way.
    EXPECT_EQ(message, head + "Не удалось создать папку \"" + blocker + "/Bases\"");
    ASSERT_EQ(p.Shown.size(), 1u);
    EXPECT_EQ(p.Shown[0], message);
  }
  {
    // The language is switched even though the creation fails, as the English text below shows, so
    // a guard is needed here too.
    TLanguageGuard language;
    orv::test::TNotingPresenter p;
    std::string message;
    EXPECT_EQ(CreateMaterialBaseWith(inBlocked, "en", {}, &message), 0);
    EXPECT_EQ(message,
              "Could not create the materials base file:\nCould not create the folder \"" + blocker + "/Bases\"")
        << message;
  }
  std::filesystem::remove(blocker);

  // The engine refuses the file (here: it exists already when the engine
  // comes to make it, a server's view of the path): the reason in the
  // program's words.
  {
    // The failure is filled in by hand, so each reason can be tested without a full disk or a
    // locked file. The path is used only as text and need not exist.
    orv::TFbFailure refused;
    refused.Reason = orv::TFbReason::NoAccess;
    EXPECT_EQ(BaseFailureText(refused, "/srv/Bases/a.fdb", "I/O error during \"open O_CREAT\""),
              "Нет доступа к файлу \"/srv/Bases/a.fdb\"");
    refused.Reason = orv::TFbReason::DiskFull;
    EXPECT_EQ(BaseFailureText(refused, "/srv/Bases/a.fdb", "I/O error during \"write\""),
              "Недостаточно места на диске для файла \"/srv/Bases/a.fdb\"");
    refused.Reason = orv::TFbReason::LockedByOther;
    EXPECT_EQ(BaseFailureText(refused, "/srv/Bases/a.fdb", "lock"),
              "База материалов \"/srv/Bases/a.fdb\" занята другой программой");
    refused.Reason = orv::TFbReason::Other;
    // A reason without wording of its own falls back to the engine's text, passed as the third
    // argument. For the three reasons above that argument does not appear in the answer.
    EXPECT_EQ(BaseFailureText(refused, "/srv/Bases/a.fdb", "engine"), "engine");
    const orv::EFbError eacces("I/O error during \"open O_CREAT\" operation for file \"/srv/Bases/a.fdb\"", 335544344,
                               {{orv::TFbStatusArg::Code, 335544344, {}},
                                {orv::TFbStatusArg::Text, 0, "open O_CREAT"},
                                {orv::TFbStatusArg::Text, 0, "/srv/Bases/a.fdb"},
                                {orv::TFbStatusArg::Code, 335544733, {}},
                                {orv::TFbStatusArg::OsError, EACCES, {}}});
    // BaseErrorText gets nothing but the exception, so both the reason and the path have to come
    // out of it: EACCES leads to the "no access" wording, and the path is the one the error
    // carries.
    EXPECT_EQ(BaseErrorText(eacces), "Нет доступа к файлу \"/srv/Bases/a.fdb\"");
  }

  // No engine behind the providers: the unavailable-database case; the
  // folders made for the base go again.
  const std::string newFolder = orv::test::NewTestBaseName("noengine-folder");
  const std::string file = newFolder + "/Bases/base.fdb";
  {
    orv::test::TNotingPresenter p;
    std::string message;
    TCreateBaseConnection c;
    // Names a provider that does not exist, so the engine cannot be reached. The failure comes
    // after the folders have been prepared, which makes the cleanup below testable.
    c.Providers = "Engine99";
    EXPECT_EQ(CreateMaterialBaseWith(file, "ru", c, &message), 0);
    // Unlike the other failures, this text has a full stop after its first sentence and a hint in
    // place of a reason.
    EXPECT_EQ(message, "Не удалось создать файл базы материалов.\nПроверьте, запущен ли Firebird 2.5");
    EXPECT_EQ(p.Shown.size(), 1u);
  }
  EXPECT_FALSE(std::filesystem::exists(file));
  // Two levels were needed for the base, newFolder and Bases inside it. Removing just the inner
  // one would leave this check failing.
  EXPECT_FALSE(std::filesystem::exists(newFolder));
}

TEST(CreateMaterialBase, InitialDataErrorsNameTheirLine) {
  TTestMaterialBase base;
  TFbTransaction t(base.Db());
  const struct {
    const char* Text;
    const char* Part;
  } cases[] = {
      {"ROW 1\n", "line 1: a row without a statement"},
      {"# c\nSQL INSERT INTO MEASURE (NAME_MEAS) VALUES (?)\nROW \"open\n", "line 3: unterminated text"},
      {"SQL INSERT INTO MEASURE (NAME_MEAS) VALUES (?)\nROW x1\n", "line 2: not a value: x1"},
      {"SQL INSERT INTO MEASURE (NAME_MEAS) VALUES (?)\nROW 'a' 'b'\n", "line 2"},
      {"DELETE FROM MEASURE\n", "line 1: unknown line"},
  };
  for (const auto& c : cases) {
    try {
      RunInitialData(t, c.Text);
      // Reached only when no exception came, that is, when a faulty text was accepted.
      ADD_FAILURE() << c.Text;
    } catch (const orv::EFbError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Part), std::string::npos) << e.what();
    }
    // The same transaction object serves the next case, so whatever this one did is discarded
    // first.
    t.Rollback();
  }
  try {
    LoadScriptResource("NO_SUCH");
    ADD_FAILURE();
  } catch (const orv::EFbError& e) {
    EXPECT_STREQ(e.what(), "Не найден ресурс NO_SUCH");
  }
  EXPECT_EQ(LoadScriptResource("BASE_SCRIPT").find_first_of("\x80\xff"), std::string::npos);
}

TEST(CreateMaterialBase, TheRoleGivesAnOrdinaryAccountItsRights) {
  TTestMaterialBase base;
  {
    // Accounts get the role from the administrator (the connection's account rule).
    TFbTransaction t(base.Db());
    t.ExecuteImmediate("GRANT ORV_BASE_USER TO CLERK");
    // The grant has to be committed before CLERK connects, since another attachment does not see
    // uncommitted work.
    t.Commit();
  }
  {
    // The role is named when connecting. The grant alone gives the rights of a role to those
    // sessions that take it on.
    auto clerk = base.SecondAttachment("CLERK", "ORV_BASE_USER");
    TFbTransaction t(*clerk);
    TFbQuery q(t, "INSERT INTO MATERIAL (NAME_MAT) VALUES (?) RETURNING ID_M");
    q.Execute({std::string("by clerk")});
    EXPECT_EQ(q.AsInteger("ID_M"), 1);
    // Setting the column to itself changes no data but still needs the update right, which is what
    // is tested.
    t.ExecuteImmediate("UPDATE GROUP_MATERIAL SET NAME_GROUP = NAME_GROUP WHERE ID_GRM = 1");
    t.Commit();
  }
  {
    // The same account without the role: it was granted above, yet the insert must be refused.
    auto stranger = base.SecondAttachment("CLERK");
    TFbTransaction t(*stranger);
    try {
      t.ExecuteImmediate("INSERT INTO MATERIAL (NAME_MAT) VALUES ('x')");
      ADD_FAILURE() << "an account without the role wrote";
    } catch (const orv::EFbError& e) {
      EXPECT_NE(std::string(e.what()).find("no permission"), std::string::npos) << e.what();
    }
  }
}

TEST(BaseTable, NamesAndMappings) {
  // The three lookups are checked together. Several enumerators can share a table name:
  // TABLE_OUT_FORM appears three times, told apart by kinds 4 to 6 and lock numbers 7 to 9. No two
  // entries share a lock number other than 0, so two tables cannot block each other by accident.
  // Values outside the enumeration give an empty name and zeros.
  const struct {
    TBaseTable T;
    const char* Name;
    int32_t Kind, Lock;
  } cases[] = {
      {TBaseTable::btNone, "", 0, 0},
      {TBaseTable::btGroupMaterial, "GROUP_MATERIAL", 1, 1},
      {TBaseTable::btMaterial, "MATERIAL", 1, 4},
      {TBaseTable::btGroupOperation, "GROUP_OPERATION", 2, 2},
      {TBaseTable::btOperation, "OPERATION", 2, 5},
      {TBaseTable::btGroupCosts, "GROUP_COSTS", 3, 3},
      {TBaseTable::btCosts, "COSTS", 3, 6},
      {TBaseTable::btGroupClassMaterial, "GROUP_CLASS_MAT", 0, 0},
      {TBaseTable::btGroupClassOperation, "GROUP_CLASS_OPER", 0, 0},
      {TBaseTable::btGroupClassCosts, "GROUP_CLASS_COSTS", 0, 0},
      {TBaseTable::btTabOutFormMaterial, "TABLE_OUT_FORM", 4, 7},
      {TBaseTable::btTabOutFormOperation, "TABLE_OUT_FORM", 5, 8},
      {TBaseTable::btTabOutFormCosts, "TABLE_OUT_FORM", 6, 9},
      {TBaseTable::btGroupOutFormMaterial, "GROUP_OUT_FORM", 0, 0},
      {TBaseTable::btGroupOutFormOperation, "GROUP_OUT_FORM", 0, 0},
      {TBaseTable::btGroupOutFormCosts, "GROUP_OUT_FORM", 0, 0},
      {TBaseTable::btGroupParModel, "GROUP_PARAM_MODEL", 0, 0},
      {static_cast<TBaseTable>(17), "", 0, 0},
      {static_cast<TBaseTable>(-1), "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.T));
    EXPECT_EQ(BaseTableName(c.T), c.Name);
    EXPECT_EQ(BaseTableObjectKind(c.T), c.Kind);
    EXPECT_EQ(BaseTableLockNumber(c.T), c.Lock);
  }
  // Pins the last enumerator, so the 17 in the table above really is the first value past the end.
  // A new enumerator has to move both.
  EXPECT_EQ(static_cast<int>(TBaseTable::btGroupParModel), 16);
}

} // namespace
} // namespace stoverk

namespace stoverk {
namespace {

TEST(CreateMaterialBase, ThroughAServerOfTheTestsOwn) {
  std::string root;
  pid_t pid = -1;
  {
    orv::test::TPrivateFirebirdServer server;
    // GTEST_SKIP returns from the whole test, so the checks after the block never run with the
    // initial pid of -1.
    if (!server.Started()) GTEST_SKIP() << server.Failure();
    // Root and pid are copied out because the server object no longer exists when they are
    // checked.
    root = server.Root();
    pid = server.Pid();
    const std::string file = server.NewBasePath("served");
    TCreateBaseConnection c;
    c.Server = server.ServerName();
    c.Password = server.Password();
    std::string message;
    ASSERT_EQ(CreateMaterialBaseWith(file, "ru", c, &message), 1) << message;

    orv::TFbDatabase db;
    db.Params().Server = server.ServerName();
    db.Params().FileName = file;
    db.Params().Password = server.Password();
    // The server name already includes the port: the string is host, slash, port, colon and then
    // the path as the server sees it.
    EXPECT_EQ(db.ConnectString(), "127.0.0.1/" + std::to_string(server.Port()) + ":" + file);
    db.Attach();
    EXPECT_EQ(One(db, "SELECT NAME_TYPE FROM TYPE_MATERIAL WHERE ID_TM = 3"), "Кромочный материал");
    EXPECT_EQ(One(db, "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0"), "32");
    db.Detach();

    // Same server and file, with one character added to the password. This shows that the
    // successful attachment above depended on the right one.
    orv::TFbDatabase wrong;
    wrong.Params().Server = server.ServerName();
    wrong.Params().FileName = file;
    wrong.Params().Password = server.Password() + "x";
    try {
      wrong.Attach();
      ADD_FAILURE() << "a wrong password was let in";
    } catch (const orv::EFbError& e) {
      EXPECT_EQ(e.Code(), 335544472) << e.what(); // login
      EXPECT_NE(std::string(e.what()).find("user name and password are not defined"), std::string::npos) << e.what();
    }
  }
  // The end of the block destroyed the server object; its folder must be gone by now.
  EXPECT_FALSE(std::filesystem::exists(root));
  // Signal 0 delivers nothing and only asks whether the process exists. A child that ended but was
  // not waited for would still be found, so this also checks that the process was reaped.
  EXPECT_NE(::kill(pid, 0), 0);
}

} // namespace
} // namespace stoverk
