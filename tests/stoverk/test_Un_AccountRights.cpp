// Two accounts of the shared role on one server base: what one may do to
// the logins, rights and record locks of the others.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../support/FirebirdTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "stoverk/Un_AccessLogin.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_MainDM.h"

// The leak suppressions of the program are written in test_Un_ExtEmptyBase.cpp.

namespace stoverk {
namespace {

using orv::TFbDatabase;
using orv::TFbTransaction;
using orv::test::TNotingPresenter;

class TwoAccounts : public ::testing::Test {
protected:
  void SetUp() override {
    if (!Server.Started()) GTEST_SKIP() << Server.Failure();
    File = Server.NewBasePath("accounts");
    TCreateBaseConnection admin;
    admin.Server = Server.ServerName();
    admin.Password = Server.Password();
    std::string message;
    ASSERT_EQ(CreateMaterialBaseWith(File, "ru", admin, &message), 1) << message;
    auto sysdba = Raw("SYSDBA", Server.Password(), "");
    TFbTransaction t(*sysdba);
    for (const char* user : {"CLERK1", "CLERK2"}) {
      t.ExecuteImmediate(std::string("CREATE USER ") + user + " PASSWORD 'pw-" + user + "'");
      t.ExecuteImmediate(std::string("GRANT ORV_BASE_USER TO ") + user);
    }
    t.Commit();
    Folder = Server.NewBasePath("settings") + "/";
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override { TBaseOption::SetFillListAccess(nullptr); }

  std::unique_ptr<TFbDatabase> Raw(const std::string& user, const std::string& password, const std::string& role) {
    auto db = std::make_unique<TFbDatabase>();
    db->Params().Server = Server.ServerName();
    db->Params().FileName = File;
    db->Params().User = user;
    db->Params().Password = password;
    db->Params().Role = role;
    db->Attach();
    return db;
  }
  void Options(TBaseOption& o, const std::string& user) {
    o.SetServerName("127.0.0.1");
    o.SetServerPort(Server.Port());
    o.SetBaseName(File);
    o.SetDirectorySetting(Folder);
    o.SetServerLogin("127.0.0.1", user, user == "SYSDBA" ? Server.Password() : "pw-" + user);
  }
  // The program's connection of an account.
  std::unique_ptr<Tmdm> Connect(TBaseOption& o, const std::string& user) {
    Options(o, user);
    auto mdm = std::make_unique<Tmdm>();
    TNotingPresenter p(orv::mrNo);
    EXPECT_TRUE(mdm->ConnectionBase(o, false)) << (p.Shown.empty() ? "" : p.Shown[0]);
    return mdm;
  }
  static int64_t Count(TFbDatabase& db, const std::string& sql) {
    TFbTransaction t(db, orv::TFbTransactionKind::Read);
    orv::TFbQuery q(t, sql);
    q.Execute();
    return q.Next() ? q.AsInteger(q.FieldName(0)) : -1;
  }
  // Whether the statement is refused by the server.
  static bool Refused(TFbDatabase& db, const std::string& sql) {
    TFbTransaction t(db);
    try {
      orv::TFbQuery q(t, sql);
      q.Execute();
      while (q.Next()) {
      }
      t.Commit();
      return false;
    } catch (const orv::EFbError&) {
      return true;
    }
  }
  // AcquireLock as the windows use it: the locked message when refused.
  static bool Edit(Tmdm& mdm, int32_t id) {
    if (AcquireLock(mdm, TBaseTable::btMaterial, id)) return true;
    ShowLockedMessage();
    return false;
  }

  orv::test::TPrivateFirebirdServer Server;
  std::string File;
  std::string Folder;
};

TEST_F(TwoAccounts, ALiveLockIsNeverTakenByAnotherAccountAndAGoneOneIsFreed) {
  TBaseOption o1, o2, o3;
  auto clerk1 = Connect(o1, "CLERK1");
  ASSERT_TRUE(Edit(*clerk1, 12));
  auto clerk2 = Connect(o2, "CLERK2");
  {
    TNotingPresenter p;
    EXPECT_FALSE(Edit(*clerk2, 12));
    EXPECT_EQ(p.Shown, (std::vector<std::string>{LockedMessageText}));
  }
  // The administrator, who sees every connection, leaves it too.
  auto sysdba = Connect(o3, "SYSDBA");
  EXPECT_FALSE(AcquireLock(*sysdba, TBaseTable::btMaterial, 12));
  auto again = Connect(o2, "CLERK2");
  EXPECT_FALSE(AcquireLock(*again, TBaseTable::btMaterial, 12));
  EXPECT_EQ(Count(clerk1->db1, "SELECT COUNT(*) FROM LOGS WHERE ID_RECORD = 12"), 1);
  EXPECT_EQ(Count(clerk1->db1, "SELECT COUNT(*) FROM LOGS WHERE USER_NAME = 'CLERK1'"), 1);

  // The first ends: its locks go with it.
  clerk1.reset();
  EXPECT_TRUE(AcquireLock(*clerk2, TBaseTable::btMaterial, 12));
  EXPECT_TRUE(ReleaseLock(*clerk2, TBaseTable::btMaterial, 12));

  // The first is killed: its locks are free for the second account.
  TBaseOption o4;
  auto clerk1b = Connect(o4, "CLERK1");
  ASSERT_TRUE(Edit(*clerk1b, 13));
  EXPECT_FALSE(AcquireLock(*clerk2, TBaseTable::btMaterial, 13));
  {
    auto admin = Raw("SYSDBA", Server.Password(), "");
    TFbTransaction t(*admin);
    t.ExecuteImmediate("DELETE FROM MON$ATTACHMENTS WHERE MON$USER = 'CLERK1'");
    t.Commit();
  }
  bool taken = false;
  for (int i = 0; i < 100 && !taken; ++i) {
    taken = AcquireLock(*clerk2, TBaseTable::btMaterial, 13);
    if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(taken);
  // A new connection of the other account clears what is proven gone.
  auto clerk3 = Connect(o1, "CLERK2");
  EXPECT_EQ(Count(clerk3->db1, "SELECT COUNT(*) FROM LOGS WHERE USER_NAME = 'CLERK1'"), 0);
}

TEST_F(TwoAccounts, TheRoleReachesUsersAndRightsOnlyThroughTheProcedures) {
  // The administrator sets a password and adds a user.
  TBaseOption o1;
  auto clerk1 = Connect(o1, "CLERK1");
  RegisterAccessLoader(*clerk1);
  int32_t petrov = 0;
  {
    TAccessLogin admin(*clerk1, o1);
    ASSERT_EQ(admin.Login(0, "", false), TAccessLogin::TResult::Ok);
    admin.SetPassword("adm-pw");
    TUserAccessModel m(*clerk1);
    ASSERT_TRUE(m.AddUser("Петров", "k9", petrov));
    ASSERT_GT(petrov, 1);
    m.Commit();
  }
  // Petrov logs in and is not to be asked again.
  {
    TAccessLogin l(*clerk1, o1);
    ASSERT_EQ(l.Login(1, "k9", true), TAccessLogin::TResult::Ok);
    ASSERT_EQ(o1.IDUserApp(), petrov);
    ASSERT_FALSE(o1.LoginToken().empty());
  }

  auto clerk2 = Raw("CLERK2", "pw-CLERK2", "ORV_BASE_USER");
  for (const char* sql :
       {"SELECT PASS FROM USERS_BASE", "SELECT COUNT(*) FROM USERS_BASE",
        "UPDATE USERS_BASE SET PASS = '' WHERE ID_UB = 1", "INSERT INTO USERS_BASE (NAME_USER, PASS) VALUES ('x', '')",
        "UPDATE ACCESS_USER SET OBJ_WRITE = 1", "DELETE FROM ACCESS_USER",
        "INSERT INTO ACCESS_OBJECT (NAME_OBJECT) VALUES ('x')", "SELECT * FROM LOGIN_TOKEN",
        "SELECT * FROM USER_SESSION", "DELETE FROM LOGS_CONNECT", "EXECUTE PROCEDURE PR_ACCESS_USER_NEW_ADD(2)"})
    EXPECT_TRUE(Refused(*clerk2, sql)) << sql;
  // Without a session, and with an ordinary user's session, no change of
  // another user.
  // (A value the server refuses outright counts as 0.)
  auto res = [&](const std::string& sql) -> int64_t {
    TFbTransaction t(*clerk2);
    try {
      orv::TFbQuery q(t, sql);
      q.Execute();
      const int64_t r = q.Next() ? q.AsInteger("RES") : -100;
      q.Close();
      t.Commit();
      return r;
    } catch (const orv::EFbError&) {
      return 0;
    }
  };
  const std::string id = std::to_string(petrov);
  EXPECT_EQ(res("SELECT RES FROM PR_USER_SET_PASS(1, '')"), -1);
  EXPECT_EQ(res("SELECT RES FROM PR_ACCESS_USER_SET(" + id + ", 1, 0, 0)"), -1);
  EXPECT_EQ(res("SELECT RES FROM PR_USER_ADD('Хакер', '')"), -1);
  EXPECT_EQ(res("SELECT RES FROM PR_USER_LOGIN(" + id + ", '00', '', '', '')"), 0);
  EXPECT_EQ(res("SELECT RES FROM PR_USER_SET_PASS(1, '')"), -1);

  // Nothing readable logs in, not even what the administrator reads of the
  // base: the stored password as a proof, the stored token hash as a token.
  std::string storedPass, storedToken;
  {
    auto admin = Raw("SYSDBA", Server.Password(), "");
    TFbTransaction t(*admin, orv::TFbTransactionKind::Read);
    orv::TFbQuery q(t, "SELECT (SELECT PASS FROM USERS_BASE WHERE ID_UB = " + id +
                           ") AS P, (SELECT FIRST 1 TOKEN_HASH FROM LOGIN_TOKEN WHERE ID_UB = " + id +
                           ") AS T FROM RDB$DATABASE");
    q.Execute();
    ASSERT_TRUE(q.Next());
    storedPass = q.AsString("P");
    storedToken = q.AsString("T");
  }
  ASSERT_FALSE(storedToken.empty());
  EXPECT_EQ(res("SELECT RES FROM PR_USER_LOGIN(" + id + ", '" + PasswordSalt(storedPass) + "', '', '', '')"), 0);
  EXPECT_EQ(res("SELECT RES FROM PR_USER_LOGIN(" + id + ", '" + storedPass + "', '', '', '')"), 0);
  TBaseOption forged;
  Options(forged, "CLERK2");
  forged.SetIDUserApp(petrov);
  auto clerk2mdm = Connect(forged, "CLERK2");
  forged.SetIDUserApp(petrov);
  for (const std::string& token : {storedToken, Sha256Hex(storedToken), std::string(64, '0'), std::string()}) {
    forged.SetLoginToken(token);
    EXPECT_FALSE(StoredLoginValid(*clerk2mdm, forged)) << token;
  }

  // The genuine remembered login holds across a new connection, of either
  // account, and only for its user.
  TBaseOption next;
  next.LoadFromFile(Folder + BaseSettingsFileName);
  EXPECT_FALSE(next.VisiblePassword());
  Options(next, "CLERK2");
  auto restarted = Connect(next, "CLERK2");
  EXPECT_TRUE(StoredLoginValid(*restarted, next));
  next.SetIDUserApp(1);
  EXPECT_FALSE(StoredLoginValid(*restarted, next));
}

} // namespace
} // namespace stoverk
