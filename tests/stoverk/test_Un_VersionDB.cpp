#include <gtest/gtest.h>

#include <sodium.h>

#include <filesystem>

#include "../support/FirebirdTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "stoverk/StoverkResources.h"
#include "stoverk/Un_AccessLogin.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/Un_VersionDB.h"

// The leak suppressions of the program are written in test_Un_ExtEmptyBase.cpp.

namespace stoverk {
namespace {

using orv::TFbDatabase;
using orv::TFbQuery;
using orv::TFbTransaction;
using orv::test::TNotingPresenter;
using orv::test::TTestMaterialBase;

void Exec(TFbDatabase& db, const std::string& sql, const std::vector<orv::TFbValue>& params = {}) {
  TFbTransaction t(db);
  t.Start();
  t.ExecuteImmediate(sql, params);
  t.Commit();
}

std::vector<std::string> Rows(TFbDatabase& db, const std::string& sql) {
  TFbTransaction t(db, orv::TFbTransactionKind::Read);
  t.Start();
  TFbQuery q(t, sql);
  q.Execute();
  std::vector<std::string> rows;
  while (q.Next()) {
    std::string r;
    for (int32_t i = 0; i < q.FieldCount(); ++i)
      r += (i ? "|" : "") + (q.IsNull(q.FieldName(i)) ? std::string("<null>") : q.AsString(q.FieldName(i)));
    rows.push_back(r);
  }
  return rows;
}

std::string Version(TFbDatabase& db) {
  auto r = Rows(db, "SELECT VALUE_P FROM PARAM_BASE WHERE PARAM = 'VERSION'");
  return r.empty() ? "<none>" : r[0];
}

// The built-in model parameters with their group path, and the built-in
// groups with their parents' names: what an upgraded base must share with
// a new one whatever keys its new groups got.
const char* const ParamsQuery =
    "SELECT P.ID_PM, P.NAME_PAR, P.ID_MS, G.NAME_GROUP, COALESCE(E.NAME_GROUP, '-') FROM PARAM_MODEL P "
    "JOIN GROUP_PARAM_MODEL G ON G.ID_GRPM = P.ID_GRPM LEFT JOIN GROUP_PARAM_MODEL E ON E.ID_GRPM = G.ENTRY "
    "WHERE P.USER_PAR = 0 ORDER BY P.ID_PM";
const char* const GroupsQuery =
    "SELECT G.NAME_GROUP, COALESCE(E.NAME_GROUP, '-'), COALESCE(E.ENTRY, 0) FROM GROUP_PARAM_MODEL G "
    "LEFT JOIN GROUP_PARAM_MODEL E ON E.ID_GRPM = G.ENTRY WHERE G.USER_GROUP = 0 ORDER BY G.ID_GRPM";

// The text of a procedure of the structure script as a statement that
// gives a base that procedure again.
std::string ScriptProcedure(const std::string& name) {
  const std::string script(*StoverkResource("BASE_SCRIPT"));
  const std::string head = "CREATE PROCEDURE " + name + " ";
  const size_t b = script.find(head);
  const size_t e = script.find("\nEND^", b);
  return "CREATE OR ALTER PROCEDURE " + name + " " + script.substr(b + head.size(), e + 4 - b - head.size());
}

// A version-4 base made from a new one: the users, logins and connections
// of version 5 taken away and the shared role's rights of version 4 back.
void MakeVersion4(TFbDatabase& db) {
  for (const char* name : {"PR_LOGS_CLEAR", "PR_LOGS_EXISTS_ADD", "PR_BASE_CLEAR_NULLING"})
    Exec(db, ScriptProcedure(name));
  for (const char* name :
       {"PR_USER_LOGIN", "PR_USER_TOKEN_LOGIN", "PR_USER_SET_PASS", "PR_USER_ADD", "PR_USER_RENAME", "PR_USER_DELETE",
        "PR_ACCESS_USER_SET", "PR_USER_TOKENS_DROP", "PR_USER_SESSION", "PR_USER_SESSION_OPEN", "PR_USERS_LIST",
        "PR_USER_PASS_SALT", "PR_LOGS_CONNECT_ALIVE", "PR_LOGS_CONNECT", "PR_LOGS_DISCONNECT"})
    Exec(db, std::string("DROP PROCEDURE ") + name);
  for (const char* name : {"FN_SHA256", "FN_ROTR", "FN_WORD_HEX", "FN_HEX_WORD"})
    Exec(db, std::string("DROP FUNCTION ") + name);
  for (const char* name : {"LOGIN_TOKEN", "USER_SESSION", "LOGS_CONNECT"})
    Exec(db, std::string("DROP TABLE ") + name);
  Exec(db, "ALTER TABLE LOGS DROP USER_NAME");
  for (const char* table : {"USERS_BASE", "ACCESS_USER", "ACCESS_OBJECT"})
    Exec(db, std::string("GRANT SELECT, INSERT, UPDATE, DELETE, REFERENCES ON ") + table + " TO ROLE ORV_BASE_USER");
  Exec(db, "GRANT EXECUTE ON PROCEDURE PR_ACCESS_USER_NEW_ADD TO ROLE ORV_BASE_USER");
  Exec(db, "UPDATE PARAM_BASE SET VALUE_P = '4' WHERE PARAM = 'VERSION'");
}

// A version-3 base made from a new one: the series procedure of version 3,
// no end coefficient (unless kept), no parameters 43 to 46, and two series
// intervals.
void MakeVersion3(TFbDatabase& db, bool keepColumn) {
  MakeVersion4(db);
  Exec(db, "CREATE OR ALTER PROCEDURE PR_COEF_SERIA_GET_VALUE (ID_GR INTEGER, VALCOUNT DOUBLE PRECISION) "
           "RETURNS (INTERVAL_START INTEGER, INTERVAL_END INTEGER, COEFFIC DOUBLE PRECISION) AS "
           "BEGIN SELECT FIRST 1 INTERVAL_START, INTERVAL_END, COEFFIC FROM COEF_SERIA WHERE ID_GCS = :ID_GR "
           "INTO :INTERVAL_START, :INTERVAL_END, :COEFFIC; SUSPEND; END");
  if (!keepColumn) Exec(db, "ALTER TABLE COEF_SERIA DROP COEFFIC_END");
  Exec(db, "DELETE FROM PARAM_MODEL WHERE ID_PM BETWEEN 43 AND 46");
  Exec(db, "INSERT INTO GROUP_COEF_SERIA (NAME_GROUP) VALUES ('Серия')");
  Exec(db, "INSERT INTO COEF_SERIA (ID_GCS, INTERVAL_START, INTERVAL_END, COEFFIC) VALUES (1, 1, 10, 1.5)");
  Exec(db, "INSERT INTO COEF_SERIA (ID_GCS, INTERVAL_START, INTERVAL_END, COEFFIC) VALUES (1, 11, 20, 1.2)");
  if (keepColumn) Exec(db, "UPDATE COEF_SERIA SET COEFFIC_END = 7");
  Exec(db, "UPDATE PARAM_BASE SET VALUE_P = '3' WHERE PARAM = 'VERSION'");
}

// A version-1 base made from a new one: what versions 2 to 4 add taken
// away again, the unit 5 under another name and two units named "кг".
void MakeVersion1(TFbDatabase& db) {
  MakeVersion3(db, false);
  Exec(db, "ALTER TABLE MATERIAL_ADVANCE DROP CONSTRAINT FK_MATERIAL_ADVANCE_2");
  Exec(db, "ALTER TABLE MATERIAL_ADVANCE DROP PROFILE_EDGE, DROP GROOVE_EDGE");
  Exec(db, "ALTER TABLE MATERIAL DROP WEIGHT");
  Exec(db, "DROP PROCEDURE PR_MATERIAL_EXISTS_ARTICLE");
  Exec(db, "CREATE OR ALTER PROCEDURE PR_COSTS_PARAM_FUNC RETURNS (ID_GR INTEGER) AS BEGIN SUSPEND; END");
  Exec(db, "CREATE OR ALTER PROCEDURE PR_GET_CLASS_FORM (TYPE_TABLE INTEGER) RETURNS (ID_GR INTEGER) AS "
           "BEGIN SUSPEND; END");
  Exec(db, "DELETE FROM PARAM_MODEL WHERE ID_PM BETWEEN 29 AND 46");
  Exec(db, "DELETE FROM GROUP_PARAM_MODEL WHERE ID_GRPM IN (20, 21)");
  Exec(db, "DELETE FROM GROUP_PARAM_MODEL WHERE ID_GRPM = 19");
  Exec(db, "SET GENERATOR GEN_GROUP_PARAM_MODEL_ID TO 18");
  Exec(db, "UPDATE GROUP_PARAM_MODEL SET NAME_GROUP = 'Параметры', ENTRY = NULL WHERE ID_GRPM = 18");
  Exec(db, "UPDATE GROUP_PARAM_MODEL SET NAME_GROUP = 'Панель' WHERE ID_GRPM = 4");
  // Unit 5 holds "л" with a material; unit 6 is "кг" with an operation.
  Exec(db, "UPDATE MEASURE SET NAME_MEAS = 'л' WHERE ID_MS = 5");
  Exec(db, "INSERT INTO MEASURE (NAME_MEAS) VALUES ('кг')");
  Exec(db, "INSERT INTO MATERIAL (NAME_MAT, ID_MS) VALUES ('Клей', 5)");
  Exec(db, "INSERT INTO OPERATION (NAME_OPER, ID_MS) VALUES ('Взвешивание', 6)");
  Exec(db, "UPDATE PARAM_BASE SET VALUE_P = '1' WHERE PARAM = 'VERSION'");
}

bool Connect(TTestMaterialBase& base) {
  TBaseOption o;
  o.SetBaseName(base.FileName());
  Tmdm mdm;
  return mdm.ConnectionBase(o, false);
}

TEST(VersionDB, StepsLoadTheirScriptsAndRowsForTheVersionsBelowFive) {
  for (int32_t v : {1, 2, 3, 4}) {
    auto step = VersionStep(v);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->NameResourse(), "BASE_VER_" + std::to_string(v + 1));
    EXPECT_TRUE(step->LoadVersionData());
    EXPECT_NE(step->Script().find("VALUES ('VERSION', '" + std::to_string(v + 1) + "')"), std::string::npos);
    // Loading again gives the same, not twice as much.
    const size_t rows = step->Data().size();
    step->LoadVersionData();
    EXPECT_EQ(step->Data().size(), rows);
    // Every value is bound: the texts of the rows are not in the statements.
    for (const TVersionDataRow& r : step->Data())
      EXPECT_EQ(r.Sql.find('\''), std::string::npos) << r.Sql;
  }
  EXPECT_EQ(VersionStep(1)->Data().size(), 0u);
  auto v3 = VersionStep(2);
  v3->LoadVersionData();
  EXPECT_EQ(v3->Data().size(), 5u + 14u);
  auto v4 = VersionStep(3);
  v4->LoadVersionData();
  EXPECT_EQ(v4->Data().size(), 4u);
  for (int32_t v : {0, -1, 5, 6})
    EXPECT_EQ(VersionStep(v), nullptr) << v;

  class TMissing : public TVersionDB {
  public:
    TMissing() : TVersionDB("BASE_VER_9") {}
  };
  TMissing missing;
  try {
    missing.LoadVersionData();
    FAIL();
  } catch (const orv::EFbError& e) {
    EXPECT_STREQ(e.what(), "Не найден ресурс BASE_VER_9");
  }
}

TEST(VersionDB, TheClassFormProceduresOfStepTwoAreTheCurrentOnes) {
  // The step carries its own copy of the two procedures: it must not drift
  // from the structure script of new bases.
  const std::string base(*StoverkResource("BASE_SCRIPT"));
  const std::string step(*StoverkResource("BASE_VER_2"));
  for (const std::string name : {"PR_GET_CLASS_FORM", "PR_COSTS_PARAM_FUNC"}) {
    const size_t b = base.find("CREATE PROCEDURE " + name);
    ASSERT_NE(b, std::string::npos) << name;
    const std::string current = base.substr(b + 17, base.find("END^", b) - b - 17);
    // The last full text of the procedure in the step.
    const size_t s = step.rfind("CREATE OR ALTER PROCEDURE " + name);
    ASSERT_NE(s, std::string::npos) << name;
    EXPECT_EQ(step.substr(s + 26, step.find("END^", s) - s - 26), current) << name;
  }
}

TEST(VersionDB, AVersionThreeBaseGetsStepsFourAndFiveOnly) {
  TTestMaterialBase base, fresh;
  const auto expectedParams = Rows(fresh.Db(), ParamsQuery);
  MakeVersion3(*base.SecondAttachment(), false);
  // Step three would fail on this base (its columns exist): only four and
  // five run.
  TNotingPresenter p(orv::mrNo);
  ASSERT_TRUE(Connect(base)) << (p.Shown.empty() ? "" : p.Shown[0]);
  auto db = base.SecondAttachment();
  EXPECT_EQ(Version(*db), "5");
  EXPECT_EQ(Rows(*db, "SELECT COEFFIC_END FROM COEF_SERIA ORDER BY ID_CS"), (std::vector<std::string>{"0", "0"}));
  EXPECT_EQ(Rows(*db, ParamsQuery), expectedParams);
  EXPECT_EQ(Rows(*db, "SELECT COEFFIC, COEFFIC_END FROM PR_COEF_SERIA_GET_VALUE(1, 15)"),
            (std::vector<std::string>{"1.2|0"}));
}

TEST(VersionDB, StepFiveKeepsThePasswordsAndEndsTheOlderTokens) {
  TTestMaterialBase base;
  char older[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str(older, "adm", 3, crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE),
            0);
  {
    auto db = base.SecondAttachment();
    MakeVersion4(*db);
    Exec(*db, "UPDATE USERS_BASE SET PASS = ? WHERE ID_UB = 1", {std::string(older)});
    Exec(*db, "INSERT INTO USERS_BASE (NAME_USER, PASS) VALUES (?, ?)",
         {std::string("Сидоров"), Scramble("s3", "Сидоров")});
    Exec(*db, "INSERT INTO USERS_BASE (NAME_USER, PASS) VALUES ('Гость', '')");
  }
  TBaseOption o;
  o.SetBaseName(base.FileName());
  o.SetDirectorySetting(orv::test::NewTestBaseName("settings") + "/");
  std::filesystem::create_directories(o.DirectorySetting());
  TNotingPresenter p(orv::mrNo);
  Tmdm mdm;
  ASSERT_TRUE(mdm.ConnectionBase(o, false)) << (p.Shown.empty() ? "" : p.Shown[0]);
  EXPECT_EQ(Version(mdm.db1), "5");
  // The role of the shared account: no right on the users any more, none
  // but reading on the rights.
  EXPECT_EQ(Rows(mdm.db1, "SELECT TRIM(RDB$RELATION_NAME) || ' ' || TRIM(RDB$PRIVILEGE) FROM RDB$USER_PRIVILEGES "
                          "WHERE RDB$USER = 'ORV_BASE_USER' AND RDB$RELATION_NAME IN ('USERS_BASE', 'ACCESS_USER', "
                          "'ACCESS_OBJECT', 'PR_ACCESS_USER_NEW_ADD') ORDER BY 1"),
            (std::vector<std::string>{"ACCESS_OBJECT R", "ACCESS_OBJECT S", "ACCESS_USER R", "ACCESS_USER S"}));
  // A token of an older version (whatever it holds) is asked again.
  o.SetIDUserApp(1);
  o.SetLoginToken(std::string(64, 'a'));
  EXPECT_FALSE(StoredLoginValid(mdm, o));
  // Every password still logs in, and only it.
  for (const auto& [index, password] : std::vector<std::pair<int32_t, std::string>>{{0, "adm"}, {1, "s3"}, {2, ""}}) {
    TAccessLogin l(mdm, o);
    EXPECT_EQ(l.Login(index, password + "x", false), TAccessLogin::TResult::WrongPassword) << index;
    LoginThrottle().Succeeded();
    EXPECT_EQ(l.Login(index, password, false), TAccessLogin::TResult::Ok) << index;
  }
}

TEST(VersionDB, AFailedStepLeavesTheVersionAndTheNextConnectionResumes) {
  TTestMaterialBase base;
  MakeVersion3(*base.SecondAttachment(), true);
  {
    TNotingPresenter p(orv::mrNo);
    EXPECT_FALSE(Connect(base));
    ASSERT_EQ(p.Shown.size(), 2u);
    EXPECT_EQ(p.Shown[0], "Ошибка при подключении к базе материалов:\nОшибка при обновлении базы до версии 4");
  }
  {
    auto db = base.SecondAttachment();
    EXPECT_EQ(Version(*db), "3");
    EXPECT_TRUE(Rows(*db, "SELECT ID_PM FROM PARAM_MODEL WHERE ID_PM BETWEEN 43 AND 46").empty());
    EXPECT_EQ(Rows(*db, "SELECT COEFFIC_END FROM COEF_SERIA ORDER BY ID_CS"), (std::vector<std::string>{"7", "7"}));
    Exec(*db, "ALTER TABLE COEF_SERIA DROP COEFFIC_END");
  }
  TNotingPresenter p(orv::mrNo);
  EXPECT_TRUE(Connect(base));
  auto db = base.SecondAttachment();
  EXPECT_EQ(Version(*db), "5");
  EXPECT_EQ(Rows(*db, "SELECT COUNT(*) FROM PARAM_MODEL WHERE ID_PM BETWEEN 43 AND 46"),
            (std::vector<std::string>{"4"}));
}

TEST(VersionDB, AFailureWhileUpgradingVersionTwoNamesVersionThree) {
  TTestMaterialBase base;
  // A new base claiming version 2: step three finds its columns there.
  Exec(*base.SecondAttachment(), "UPDATE PARAM_BASE SET VALUE_P = '2' WHERE PARAM = 'VERSION'");
  TNotingPresenter p(orv::mrNo);
  EXPECT_FALSE(Connect(base));
  ASSERT_FALSE(p.Shown.empty());
  EXPECT_EQ(p.Shown[0], "Ошибка при подключении к базе материалов:\nОшибка при обновлении базы до версии 3");
  EXPECT_EQ(Version(*base.SecondAttachment()), "2");
}

TEST(VersionDB, AVersionOneBaseIsUpgradedThroughEveryStepToWhatANewBaseHolds) {
  TTestMaterialBase base, fresh;
  const auto expectedParams = Rows(fresh.Db(), ParamsQuery);
  const auto expectedGroups = Rows(fresh.Db(), GroupsQuery);
  ASSERT_EQ(expectedParams.size(), 46u);
  MakeVersion1(*base.SecondAttachment());
  TNotingPresenter p(orv::mrNo);
  ASSERT_TRUE(Connect(base)) << (p.Shown.empty() ? "" : p.Shown[0]);
  auto db = base.SecondAttachment();
  EXPECT_EQ(Version(*db), "5");
  EXPECT_EQ(Rows(*db, ParamsQuery), expectedParams);
  EXPECT_EQ(Rows(*db, GroupsQuery), expectedGroups);
  // Unit 5 is "кг" with the users of the other "кг"; its old unit moved on
  // with its users.
  EXPECT_EQ(Rows(*db, "SELECT NAME_MEAS FROM MEASURE WHERE ID_MS = 5"), (std::vector<std::string>{"кг"}));
  EXPECT_EQ(Rows(*db, "SELECT COUNT(*) FROM MEASURE WHERE NAME_MEAS = 'кг'"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Rows(*db, "SELECT O.ID_MS FROM OPERATION O WHERE NAME_OPER = 'Взвешивание'"),
            (std::vector<std::string>{"5"}));
  EXPECT_EQ(
      Rows(*db, "SELECT M.NAME_MEAS FROM MATERIAL T JOIN MEASURE M ON M.ID_MS = T.ID_MS WHERE T.NAME_MAT = 'Клей'"),
      (std::vector<std::string>{"л"}));
  // A new unit does not take a key already in use.
  Exec(*db, "INSERT INTO MEASURE (NAME_MEAS) VALUES ('т')");
  EXPECT_EQ(Rows(*db, "SELECT COUNT(*) FROM MEASURE"), (std::vector<std::string>{"7"}));
  // The procedures of the steps work.
  EXPECT_EQ(Rows(*db, "SELECT RESULT FROM PR_MATERIAL_EXISTS_ARTICLE('none')"), (std::vector<std::string>{"0"}));
  EXPECT_EQ(Rows(*db, "SELECT COUNT(*) FROM PR_COSTS_PARAM_FUNC"),
            Rows(fresh.Db(), "SELECT COUNT(*) FROM PR_COSTS_PARAM_FUNC"));
  EXPECT_GT(std::stoi(Rows(*db, "SELECT COUNT(*) FROM PR_COSTS_PARAM_FUNC")[0]), 0);
  EXPECT_EQ(Rows(*db, "SELECT WEIGHT FROM MATERIAL WHERE NAME_MAT = 'Клей'"), (std::vector<std::string>{"0"}));
}

TEST(VersionDB, AnUpgradeUnderTheSharedAccountIsMadeByTheOwner) {
  orv::test::TPrivateFirebirdServer server;
  if (!server.Started()) GTEST_SKIP() << server.Failure();
  const std::string file = server.NewBasePath("shared");
  std::filesystem::copy_file(TTestMaterialBase::TemplateFile(), file);
  {
    TFbDatabase admin;
    admin.Params().Server = server.ServerName();
    admin.Params().FileName = file;
    admin.Params().Password = server.Password();
    admin.Attach();
    Exec(admin, "CREATE USER ORV PASSWORD 'orv-pw' USING PLUGIN Srp");
    Exec(admin, "GRANT ORV_BASE_USER TO ORV");
    MakeVersion3(admin, false);
  }
  TBaseOption o;
  o.SetServerName("127.0.0.1");
  o.SetServerPort(server.Port());
  o.SetBaseName(file);
  o.SetServerLogin("127.0.0.1", "ORV", "orv-pw");
  int asked = 0;
  bool give = false;
  auto old = TBaseOption::SetServerLoginPrompt(
      [&](const std::string&, TServerLoginKind kind, std::string& user, std::string& pw) {
        ++asked;
        EXPECT_EQ(kind, TServerLoginKind::Owner);
        if (!give) return false;
        user = "SYSDBA";
        pw = server.Password();
        return true;
      });
  {
    // Without the owner the shared account may not change the structure.
    TNotingPresenter p(orv::mrNo);
    Tmdm mdm;
    EXPECT_FALSE(mdm.ConnectionBase(o, false));
    ASSERT_FALSE(p.Shown.empty());
    EXPECT_EQ(p.Shown[0], "Ошибка при подключении к базе материалов:\nОшибка при обновлении базы до версии 4");
    EXPECT_EQ(asked, 1);
  }
  TBaseOption fresh;
  fresh.SetServerName("127.0.0.1");
  fresh.SetServerPort(server.Port());
  fresh.SetBaseName(file);
  fresh.SetServerLogin("127.0.0.1", "ORV", "orv-pw");
  give = true;
  TNotingPresenter p(orv::mrNo);
  Tmdm mdm;
  ASSERT_TRUE(mdm.ConnectionBase(fresh, false)) << (p.Shown.empty() ? "" : p.Shown[0]);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Version(mdm.db1), "5");
  EXPECT_EQ(Rows(mdm.db1, "SELECT TRIM(CURRENT_USER) AS U, TRIM(CURRENT_ROLE) AS R FROM RDB$DATABASE"),
            (std::vector<std::string>{"ORV|ORV_BASE_USER"}));
  // The owner's password is kept for this server only, never as the login.
  EXPECT_EQ(fresh.AdminUser(), "ORV");
  TBaseOption::SetServerLoginPrompt(old);
}

} // namespace
} // namespace stoverk
