/*
 * Tests the dialog logic that picks a materials base, either a local file or an alias on a server,
 * and the alias registry behind it. A TOpenBaseChooser starts from the options; the tests fill its
 * boxes and call Accept, which connects the shared Tmdm and updates the options on success. A
 * TNotingPresenter supplies the answers and records the messages. The alias tests need a private
 * Firebird server, which their fixture fills with a materials base and a registry before it
 * publishes the registry in databases.conf.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/FirebirdTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_ExtEmptyBase.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/Un_OpenBase.h"

// The leak suppressions of the program are written in test_Un_ExtEmptyBase.cpp.

namespace stoverk {
namespace {

using orv::TFbDatabase;
using orv::TFbTransaction;
using orv::test::TNotingPresenter;
using orv::test::TTestMaterialBase;

// The result ends in a slash because the callers append file names to it directly.
std::string NewFolder() {
  const std::string f = orv::test::NewTestBaseName("chooser") + "/";
  std::filesystem::create_directories(f);
  return f;
}

// Returns the engine's number for this attachment. Equal numbers before and after an action show
// that the connection was kept rather than opened again.
std::string AttachmentId(TFbDatabase& db) {
  TFbTransaction t(db, orv::TFbTransactionKind::Read);
  t.Start();
  orv::TFbQuery q(t, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
  q.Execute();
  q.Next();
  return q.AsString(q.FieldName(0));
}

TEST(OpenBase, TheFileBoxLosesQuotesAndProposesTheDefaultFile) {
  TBaseOption o;
  Tmdm mdm;
  TOpenBaseChooser c(mdm, o, false);
  EXPECT_FALSE(c.Network());
  EXPECT_EQ(c.FileBox(), "");
  // An empty box proposes the default file; once something is typed, the proposal is the typed
  // path.
  EXPECT_EQ(c.ProposedFile(), DefaultBaseFileName());
  EXPECT_NE(c.ProposedFile().find("Orvel8/Bases/Materials.fdb"), std::string::npos);
  // Quotes inside the path are dropped as well as the outer pair, so "My "base"" becomes My base.
  c.SetFileBox("\"/data/My \"base\".fdb\"");
  EXPECT_EQ(c.FileBox(), "/data/My base.fdb");
  EXPECT_EQ(c.ProposedFile(), "/data/My base.fdb");
  EXPECT_TRUE(c.FindComputers().empty());

  TNotingPresenter p;
  c.SetNetwork(true);
  // Blanks alone do not count as a computer name.
  c.SetComputer("   ");
  EXPECT_FALSE(c.LoadAliases());
  c.SetComputer("");
  c.SetBaseBox("");
  // The computer is empty here too, yet the one message added is about the missing base.
  EXPECT_FALSE(c.Accept());
  EXPECT_EQ(p.Shown, (std::vector<std::string>{"Не указано имя компьютера", "Не указана база материалов"}));
}

TEST(OpenBase, TheChooserStartsFromTheSettings) {
  TBaseOption o;
  o.SetServerName("srv");
  o.SetAlias("MAIN");
  o.SetBaseName("/bases/main.fdb");
  Tmdm mdm;
  TOpenBaseChooser net(mdm, o, false);
  EXPECT_TRUE(net.Network());
  EXPECT_EQ(net.Computer(), "srv");
  // With both an alias and a path stored, the box shows the alias.
  EXPECT_EQ(net.BaseBox(), "MAIN");
  EXPECT_EQ(net.AliasNames(), (std::vector<std::string>{"MAIN"}));
  TBaseOption local;
  local.SetBaseName("/no/such/base.fdb");
  TOpenBaseChooser l(mdm, local, false);
  EXPECT_FALSE(l.Network());
  EXPECT_EQ(l.FileBox(), ""); // a missing file is not proposed
}

TEST(OpenBase, ALocalFileIsCreatedOnlyWhenConfirmed) {
  const std::string folder = NewFolder();
  const std::string file = orv::test::NewTestBaseName("created");
  TBaseOption o;
  // The settings file is expected in this folder, which lets the test see whether Accept has saved
  // anything.
  o.SetDirectorySetting(folder);
  Tmdm mdm;
  TOpenBaseChooser c(mdm, o, true);
  c.SetFileBox(file);
  {
    TNotingPresenter no(orv::mrNo);
    // Answering No must leave no trace: neither the base nor the settings file exists afterwards.
    EXPECT_FALSE(c.Accept());
    EXPECT_EQ(no.Shown, (std::vector<std::string>{"Файл не существует. Создать файл базы материалов?"}));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(folder + BaseSettingsFileName));
  }
  TNotingPresenter yes(orv::mrYes);
  ASSERT_TRUE(c.Accept());
  EXPECT_EQ(yes.Shown.back(), "Файл базы материалов создан");
  EXPECT_TRUE(mdm.db1.Connected());
  EXPECT_EQ(o.BaseName(), file);
  EXPECT_TRUE(std::filesystem::exists(folder + BaseSettingsFileName));
  // The same base again: closed without a new connection.
  const std::string id = AttachmentId(mdm.db1);
  // The new chooser starts with the file that the first one stored in the options. Since that base
  // is already open, Accept succeeds and the attachment number stays the same.
  TOpenBaseChooser again(mdm, o, true);
  EXPECT_EQ(again.FileBox(), file);
  EXPECT_TRUE(again.Accept());
  EXPECT_EQ(AttachmentId(mdm.db1), id);
  // Detached first, so that the file is no longer in use when it is removed.
  mdm.DisconnectBase();
  std::filesystem::remove(file);
}

TEST(OpenBase, ABaseThatFailsToConnectKeepsTheOldSettings) {
  TTestMaterialBase base;
  TBaseOption o;
  o.SetBaseName(base.FileName());
  Tmdm mdm;
  ASSERT_TRUE(mdm.ConnectionBase(o, false));
  TOpenBaseChooser c(mdm, o, false);
  c.SetNetwork(true);
  c.SetComputer("127.0.0.1");
  c.SetBaseBox("/no/such.fdb"); // no alias: the text is the path
  // Changed after the chooser was built, so the chooser has to use the port held in the options
  // when it connects.
  o.SetServerPort(1);           // nobody answers there
  TNotingPresenter p(orv::mrNo);
  EXPECT_FALSE(c.Accept());
  // The three fields must still describe the local base, even though Accept tried the server with
  // other values.
  EXPECT_EQ(o.BaseName(), base.FileName());
  EXPECT_EQ(o.ServerName(), "");
  EXPECT_EQ(o.Alias(), "");
  // Cancel brings the base back.
  EXPECT_TRUE(c.Cancel());
  EXPECT_TRUE(mdm.db1.Connected());
}

// A private server with a materials base and the alias registry.
class AliasServer : public ::testing::Test {
protected:
  void SetUp() override {
    // Where the private server cannot start, the tests are skipped and not failed.
    if (!Server.Started()) GTEST_SKIP() << Server.Failure();
    MainPath = Server.NewBasePath("main");
    TCreateBaseConnection admin;
    admin.Server = Server.ServerName();
    admin.Password = Server.Password();
    std::string message;
    // The result 1 means that the base was created; otherwise message tells why.
    ASSERT_EQ(CreateMaterialBaseWith(MainPath, "ru", admin, &message), 1) << message;
    const std::string registry = Server.Root() + "/orvelbases.fdb";
    {
      // The block closes this attachment to the registry before its alias is published to the
      // server.
      TFbDatabase db;
      db.Params().Server = Server.ServerName();
      db.Params().FileName = registry;
      db.Params().Password = Server.Password();
      db.CreateDatabase();
      TFbTransaction t(db);
      t.Start();
      t.ExecuteImmediate("CREATE TABLE ORVEL_BASE (KODBASE INTEGER NOT NULL PRIMARY KEY, KOD_TYPE INTEGER, "
                         "NAMEALIAS VARCHAR(250), FULLPATH VARCHAR(1000))");
      t.ExecuteImmediate("CREATE SEQUENCE GEN_ORVEL_BASE_ID");
      // Firebird lets statements use a new table only after its creation is committed, hence two
      // transactions.
      t.Commit();
      t.Start();
      // Generated keys start well above the hand-written 1 to 3, so an added alias cannot collide
      // with them.
      t.ExecuteImmediate("ALTER SEQUENCE GEN_ORVEL_BASE_ID RESTART WITH 10");
      t.ExecuteImmediate("INSERT INTO ORVEL_BASE VALUES (1, 2, 'MAIN', ?)", {MainPath});
      t.ExecuteImmediate("INSERT INTO ORVEL_BASE VALUES (2, 2, 'ARCH', '/srv/arch.fdb')");
      // The second column is 1 here and 2 in the rows above; this row must not show up among the
      // aliases.
      t.ExecuteImmediate("INSERT INTO ORVEL_BASE VALUES (3, 1, 'OTHER', '/srv/other.fdb')");
      t.Commit();
    }
    // The server sees a changed databases.conf by its time stamp, in seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // The temporary stream closes at the end of the statement, so the new line is on disk before a
    // test asks for the alias.
    std::ofstream(Server.Root() + "/databases.conf", std::ios::app) << "OrvelBases = " << registry << "\n";
    Options.SetServerPort(Server.Port());
    Options.SetServerLogin("127.0.0.1", "SYSDBA", Server.Password());
    Options.SetDirectorySetting(Folder);
  }

  orv::test::TPrivateFirebirdServer Server;
  std::string MainPath;
  std::string Folder = NewFolder();
  TBaseOption Options;
};

TEST_F(AliasServer, AnAliasOfTheServerIsChosenAndStored) {
  Tmdm mdm;
  TOpenBaseChooser c(mdm, Options, true);
  c.SetNetwork(true);
  c.SetComputer(" 127.0.0.1 ");
  TNotingPresenter p;
  ASSERT_TRUE(c.LoadAliases()) << (p.Shown.empty() ? "" : p.Shown.back());
  // The names come back sorted, although MAIN was inserted first, and OTHER is left out.
  EXPECT_EQ(c.AliasNames(), (std::vector<std::string>{"ARCH", "MAIN"}));
  EXPECT_EQ(p.Shown, (std::vector<std::string>{"Псевдонимы баз загружены"}));
  c.SetBaseBox("MAIN");
  ASSERT_TRUE(c.Accept()) << p.Shown.back();
  // The connection uses the path found in the registry, while the options go on showing the alias.
  EXPECT_EQ(mdm.db1.ConnectString(), "127.0.0.1/" + std::to_string(Server.Port()) + ":" + MainPath);
  EXPECT_EQ(Options.Alias(), "MAIN");
  EXPECT_EQ(Options.BaseName(), MainPath);
  EXPECT_EQ(Options.GetPathBase(), "127.0.0.1:MAIN");
  // Reads the file into new options, which proves that the choice was written to disk and not just
  // kept in memory.
  TBaseOption saved;
  saved.LoadFromFile(Folder + BaseSettingsFileName);
  EXPECT_EQ(saved.GetPathBase(), "127.0.0.1:MAIN");
}

TEST_F(AliasServer, TheRegistryIsEditedAndNoOtherServersLoginIsSent) {
  TAliasRegistry r(Options);
  ASSERT_TRUE(r.Open("127.0.0.1"));
  TNotingPresenter p;
  // Names are compared without regard to case. This refusal is silent: the two messages below come
  // from the blank name and the blank path.
  EXPECT_FALSE(r.Add("main", "/x.fdb")); // there already
  EXPECT_FALSE(r.Add("  ", "/x.fdb"));
  EXPECT_FALSE(r.Add("NEW", " "));
  EXPECT_EQ(p.Shown, (std::vector<std::string>(2, "Некорректно введены данные")));
  ASSERT_TRUE(r.Add(" NEW ", "/srv/new.fdb"));
  auto rows = r.Rows();
  // MAIN, ARCH and the new one; the row of the other type is not listed here either.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].Name, "NEW");
  EXPECT_GE(rows[2].Key, 10); // from the generator
  // The loop runs over a copy of the rows, so deleting from the registry does not disturb it.
  for (const TAliasRow& row : rows)
    r.Delete(row.Key);
  EXPECT_TRUE(r.Rows().empty());
  r.Close();

  // The stale entry shows that the map is emptied even when the server has no aliases to offer.
  // That case still answers true, with a message.
  std::map<std::string, std::string> aliases{{"stale", "x"}};
  p.Shown.clear();
  EXPECT_TRUE(LoadAliasesFromServer(Options, "127.0.0.1", aliases));
  EXPECT_TRUE(aliases.empty());
  EXPECT_EQ(p.Shown, (std::vector<std::string>{"На компьютере \"127.0.0.1\" псевдонимы баз не обнаружены"}));

  // The login of another server is never sent to this one.
  TBaseOption other;
  other.SetServerPort(Server.Port());
  // The password is the right one for this server but is filed under another computer's name.
  // Sending it would make Open succeed, so the failure shows that it was withheld.
  other.SetServerLogin("10.0.0.9", "SYSDBA", Server.Password());
  other.SetServerName("10.0.0.9");
  p.Shown.clear();
  TAliasRegistry r2(other);
  EXPECT_FALSE(r2.Open("127.0.0.1"));
  ASSERT_EQ(p.Shown.size(), 1u);
  EXPECT_EQ(p.Shown[0].rfind("Ошибка при подключении к базе псевдонимов:\n", 0), 0u) << p.Shown[0];
}

} // namespace
} // namespace stoverk
