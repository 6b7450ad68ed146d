/*
 * Checks how Tmdm::ConnectionBase turns a TBaseOption into an attachment, and what the user is
 * told when that fails. A TNotingPresenter, created before the call, answers questions with a
 * fixed result and records the texts in Shown. The usual failure shows an error, then offers to
 * choose another base, and logs the user out in the options; a missing engine or an open form
 * leaves out the offer. The base chooser and the login prompt are shared hooks, so the tests that
 * replace them put the old ones back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/FirebirdTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "base/Localization.h"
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

// The tests append the reason to Head after a colon, or after a full stop when the engine itself
// is missing, and compare whole texts.
const std::string Head = "Ошибка при подключении к базе материалов";
const std::string Question = "Выбрать базу для подключения?";

// Runs one statement in a transaction of its own and commits it, so that attachments opened later
// see the change.
void Exec(TFbDatabase& db, const std::string& sql, const std::vector<orv::TFbValue>& params = {}) {
  TFbTransaction t(db);
  t.Start();
  t.ExecuteImmediate(sql, params);
  t.Commit();
}

std::string One(TFbDatabase& db, const std::string& sql) {
  TFbTransaction t(db, orv::TFbTransactionKind::Read);
  t.Start();
  TFbQuery q(t, sql);
  q.Execute();
  if (!q.Next()) return "<none>";
  return q.IsNull(q.FieldName(0)) ? "<null>" : q.AsString(q.FieldName(0));
}

// A logged-in user, so that the logout of a failed connection shows.
void LogIn(TBaseOption& o) {
  // A failed connection must turn these two into 0 and true; a successful one leaves the 3 in
  // place.
  o.SetIDUserApp(3);
  o.SetVisiblePassword(false);
}

TEST(MainDM, ALocalBaseIsAttachedByTheEmbeddedEngineUnderItsAlias) {
  TTestMaterialBase base;
  TBaseOption o;
  o.SetBaseName(base.FileName());
  o.SetAlias("LOCAL");
  // The alias is what the user sees as the path, while the connect string checked below is the
  // real file name.
  EXPECT_EQ(o.GetPathBase(), "LOCAL");
  TNotingPresenter p(orv::mrNo);
  Tmdm mdm;
  ASSERT_TRUE(mdm.ConnectionBase(o, false));
  EXPECT_TRUE(p.Shown.empty());
  EXPECT_EQ(mdm.db1.ConnectString(), base.FileName());
  // Firebird reports NULL as the remote protocol of an embedded attachment; one made over the
  // network names its protocol, such as TCPv4.
  EXPECT_EQ(
      One(mdm.db1, "SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"),
      "<null>");
  EXPECT_EQ(mdm.GetVersionBase(), CurrentBaseVersion);
  // Connected: Activated keeps the attachment.
  const std::string id = One(mdm.db1, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
  // The engine numbers its attachments, so an equal id proves that the connection was kept, and a
  // different id after DisconnectBase proves that a new one was made.
  EXPECT_TRUE(mdm.Activated(o));
  EXPECT_EQ(One(mdm.db1, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), id);
  mdm.DisconnectBase();
  EXPECT_FALSE(mdm.db1.Connected());
  EXPECT_TRUE(mdm.Activated(o));
  EXPECT_NE(One(mdm.db1, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), id);
}

TEST(MainDM, AnEmptyFirebirdBaseIsNoMaterialsBase) {
  const std::string file = orv::test::NewTestBaseName("empty");
  const std::string sql = file + ".sql";
  // The temporary stream is closed at the end of the statement, so the script is complete on disk
  // before isql reads it.
  std::ofstream(sql) << "CREATE DATABASE '" << file << "';\n";
  orv::test::RunCommand("isql-fb -q -u SYSDBA -i '" + sql + "' 2>&1");
  std::filesystem::remove(sql);
  // The result of the command is not looked at, so this is where a failed creation would stop the
  // test. The file is a valid Firebird database that merely lacks the program's tables.
  ASSERT_TRUE(std::filesystem::exists(file));

  TBaseOption o;
  o.SetBaseName(file);
  LogIn(o);
  TNotingPresenter p(orv::mrNo);
  Tmdm mdm;
  EXPECT_FALSE(mdm.ConnectionBase(o, false));
  ASSERT_EQ(p.Shown.size(), 2u);
  EXPECT_EQ(p.Shown[0], Head + ":\nФайл \"" + file + "\"\n не является базой материалов");
  EXPECT_EQ(p.Shown[1], Question);
  EXPECT_EQ(o.IDUserApp(), 0);
  EXPECT_TRUE(o.VisiblePassword());
  EXPECT_FALSE(mdm.db1.Connected());
  std::filesystem::remove(file);
}

// Files the engine cannot open as a base are refused in the program's words
// (the engine's text is for the debug output only), in both languages.
TEST(MainDM, FilesThatAreNoBaseAreRefusedInTheProgramsWords) {
  orv::test::FirebirdTestRoot();
  const std::string cut = orv::test::NewTestBaseName("cut");
  std::ofstream(cut) << "not a base, five bytes short of a page";
  const std::string junk = orv::test::NewTestBaseName("junk");
  {
    // The enclosing block closes the stream, so that all 20000 bytes are written before the engine
    // opens the file.
    std::ofstream out(junk, std::ios::binary);
    // The bytes follow a fixed formula, so each run tests the same file: i = 0 gives 7, i = 1
    // gives 138, and i = 2 gives 269 & 0xFF = 13.
    for (int i = 0; i < 20000; ++i)
      out.put(static_cast<char>((i * 131 + 7) & 0xFF));
  }
  // Only a name is taken here and no file is written, which leads to the "not found" message
  // instead of "not a materials base".
  const std::string missing = orv::test::NewTestBaseName("missing");
  struct TCase {
    std::string File, Language, Message;
  };
  const TCase cases[] = {
      {cut, "ru", Head + ":\nФайл \"" + cut + "\"\n не является базой материалов"},
      {junk, "ru", Head + ":\nФайл \"" + junk + "\"\n не является базой материалов"},
      {cut, "en", "Error connecting to the materials base:\nThe file \"" + cut + "\"\n is not a materials base"},
      {missing, "ru", Head + ":\nФайл базы материалов \"" + missing + "\" не найден"},
      {missing, "en",
       "Error connecting to the materials base:\nThe materials base file \"" + missing + "\" was not found"},
  };
  // The language is shared by the whole process and must be put back, since other tests compare
  // Russian texts.
  const std::string saved = orv::CurrentLanguage();
  for (const TCase& c : cases) {
    orv::TLocalization::SetLanguage(c.Language);
    TBaseOption o;
    o.SetBaseName(c.File);
    TNotingPresenter p(orv::mrNo);
    Tmdm mdm;
    EXPECT_FALSE(mdm.ConnectionBase(o, false));
    ASSERT_FALSE(p.Shown.empty()) << c.File;
    EXPECT_EQ(p.Shown[0], c.Message) << c.Language;
    EXPECT_EQ(p.Shown[0].find("I/O error"), std::string::npos);
  }
  orv::TLocalization::SetLanguage(saved);
  std::filesystem::remove(cut);
  std::filesystem::remove(junk);
}

TEST(MainDM, VersionsThatCannotBeReadOrAreNewerAreRefusedAndZeroOpensAsItIs) {
  struct TCase {
    const char* Version;
    const char* Message; // "" when the base opens
  };
  // Text that is not a number and an empty value both count as unreadable, while 6 is above the
  // version this program knows. 0 and -1 are numbers below it and open without a message.
  const TCase cases[] = {
      {"x", "Не удалось прочитать версию базы"},
      {"", "Не удалось прочитать версию базы"},
      {"6", "Версия базы материалов более новая. Обновите программу"},
      {"0", ""},
      {"-1", ""},
      {"5", ""},
  };
  for (const TCase& c : cases) {
    TTestMaterialBase base;
    // The version is planted through another attachment before Tmdm connects, because
    // ConnectionBase reads it while connecting.
    Exec(*base.SecondAttachment(), "UPDATE PARAM_BASE SET VALUE_P = ? WHERE PARAM = 'VERSION'",
         {std::string(c.Version)});
    TBaseOption o;
    o.SetBaseName(base.FileName());
    LogIn(o);
    TNotingPresenter p(orv::mrNo);
    Tmdm mdm;
    const bool ok = mdm.ConnectionBase(o, false);
    if (*c.Message) {
      EXPECT_FALSE(ok) << c.Version;
      ASSERT_EQ(p.Shown.size(), 2u) << c.Version;
      EXPECT_EQ(p.Shown[0], Head + ":\n" + c.Message);
      EXPECT_EQ(p.Shown[1], Question);
      EXPECT_EQ(o.IDUserApp(), 0);
      EXPECT_TRUE(o.VisiblePassword());
    } else {
      EXPECT_TRUE(ok) << c.Version;
      EXPECT_TRUE(p.Shown.empty()) << c.Version;
      // Opening must not rewrite the stored version, so "0" and "-1" are still there afterwards.
      EXPECT_EQ(One(mdm.db1, "SELECT VALUE_P FROM PARAM_BASE WHERE PARAM = 'VERSION'"), c.Version);
      EXPECT_EQ(o.IDUserApp(), 3);
    }
  }
}

TEST(MainDM, AFormOpenAsksNoQuestionAndTheChooserIsOfferedOnYes) {
  TTestMaterialBase good;
  int chosen = 0;
  auto old = SetBaseChooser([&](Tmdm& mdm, TBaseOption& o, bool save) {
    ++chosen;
    EXPECT_TRUE(save);
    o.SetBaseName(good.FileName());
    return mdm.ConnectionBase(o, true);
  });
  {
    TBaseOption o;
    o.SetBaseName(orv::test::NewTestBaseName("missing"));
    TNotingPresenter p(orv::mrNo);
    Tmdm mdm;
    // The second argument true says that a form is open: the error is shown, but neither the
    // question nor the chooser follows.
    EXPECT_FALSE(mdm.ConnectionBase(o, true));
    EXPECT_EQ(p.Shown.size(), 1u);
    EXPECT_EQ(chosen, 0);
  }
  {
    TBaseOption o;
    o.SetBaseName(orv::test::NewTestBaseName("missing"));
    TNotingPresenter p(orv::mrYes);
    Tmdm mdm;
    // The first attempt fails, the presenter answers Yes, and the chooser's successful connection
    // becomes the result of the outer call.
    EXPECT_TRUE(mdm.ConnectionBase(o, false));
    ASSERT_EQ(p.Shown.size(), 2u);
    EXPECT_EQ(p.Shown[1], Question);
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(mdm.db1.Connected());
  }
  {
    // No base configured: the chooser at once.
    TBaseOption o;
    TNotingPresenter p(orv::mrNo);
    Tmdm mdm;
    EXPECT_TRUE(mdm.ConnectionBase(o, false));
    // The count runs on from the block before, so 2 means one more call.
    EXPECT_EQ(chosen, 2);
    EXPECT_TRUE(p.Shown.empty());
  }
  // The lambda refers to locals of this test and must not stay installed after they are gone.
  SetBaseChooser(old);
  // Without a chooser nothing is chosen.
  auto none = SetBaseChooser(nullptr);
  TBaseOption o;
  TNotingPresenter p(orv::mrYes);
  Tmdm mdm;
  // The options name no base and there is nothing to choose one with, so the answer is false.
  EXPECT_FALSE(mdm.ConnectionBase(o, false));
  SetBaseChooser(none);
}

TEST(MainDM, AMissingLocalEngineAsksToStartFirebirdAndNothingElse) {
  TTestMaterialBase base;
  TBaseOption o;
  o.SetBaseName(base.FileName());
  LogIn(o);
  TNotingPresenter p(orv::mrYes);
  Tmdm mdm;
  // Set before connecting: with a provider name that does not exist, no engine is found to open
  // the local file.
  mdm.db1.Params().Providers = "NoSuchEngine";
  EXPECT_FALSE(mdm.ConnectionBase(o, false));
  // The presenter would answer Yes, so a single message shows that the question about another base
  // was not asked.
  ASSERT_EQ(p.Shown.size(), 1u);
  EXPECT_EQ(p.Shown[0], Head + ".\nПроверьте, запущен ли Firebird 2.5");
  EXPECT_EQ(o.IDUserApp(), 0);
}

TEST(MainDM, AServerThatDoesNotAnswerTakesTheGeneralPath) {
  TBaseOption o;
  o.SetServerName("127.0.0.1");
  // A port nobody listens on: bound and closed again.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed structure asks for port 0, which lets the system pick a free port; getsockname then
  // reads the number back in network byte order, hence ntohs below.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(a);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
  ::close(fd);
  o.SetServerPort(ntohs(a.sin_port));
  o.SetBaseName("/nowhere/m.fdb");
  LogIn(o);
  TNotingPresenter p(orv::mrNo);
  Tmdm mdm;
  EXPECT_FALSE(mdm.ConnectionBase(o, false));
  ASSERT_EQ(p.Shown.size(), 2u);
  // rfind with position 0 tests for a beginning. What follows the heading is left open, as its
  // wording is not the subject here.
  EXPECT_EQ(p.Shown[0].rfind(Head + ":\n", 0), 0u) << p.Shown[0];
  EXPECT_EQ(p.Shown[1], Question);
  EXPECT_EQ(o.IDUserApp(), 0);
}

TEST(MainDM, AServerBaseIsReachedWithTheLoginGivenOnceForThatServer) {
  orv::test::TPrivateFirebirdServer server;
  if (!server.Started()) GTEST_SKIP() << server.Failure();
  const std::string file = server.NewBasePath("served");
  std::filesystem::copy_file(TTestMaterialBase::TemplateFile(), file);

  TBaseOption o;
  o.SetServerName("127.0.0.1");
  o.SetServerPort(server.Port());
  o.SetBaseName(file);
  int asked = 0;
  std::string answer = "wrong";
  // The lambda holds asked and answer by reference: the tests count the prompts and change the
  // reply without installing it again.
  auto old = TBaseOption::SetServerLoginPrompt(
      [&](const std::string& s, TServerLoginKind kind, std::string& user, std::string& pw) {
        EXPECT_EQ(kind, TServerLoginKind::Connect);
        ++asked;
        EXPECT_EQ(s, "127.0.0.1");
        user = "SYSDBA";
        pw = answer;
        return true;
      });
  {
    // The refusal asks once; a wrong answer fails like any server error.
    TNotingPresenter p(orv::mrNo);
    Tmdm mdm;
    EXPECT_FALSE(mdm.ConnectionBase(o, false));
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(p.Shown.size(), 2u);
    EXPECT_EQ(p.Shown[0].rfind(Head + ":\n", 0), 0u);
    // A second Tmdm with the same options fails too, but the prompt is not repeated and the count
    // stays at 1.
    Tmdm again;
    EXPECT_FALSE(again.ConnectionBase(o, false));
    EXPECT_EQ(asked, 1); // once per process
  }
  // Stores the right login directly in the options, so the next connection succeeds without a
  // prompt.
  o.SetServerLogin("127.0.0.1", "SYSDBA", server.Password());
  {
    TNotingPresenter p(orv::mrNo);
    Tmdm mdm;
    ASSERT_TRUE(mdm.ConnectionBase(o, false)) << (p.Shown.empty() ? "" : p.Shown[0]);
    EXPECT_EQ(mdm.db1.ConnectString(), "127.0.0.1/" + std::to_string(server.Port()) + ":" + file);
    EXPECT_EQ(
        One(mdm.db1, "SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"),
        "TCPv4");
  }
  {
    // A new options object asks anew, and a right answer connects.
    TBaseOption fresh;
    fresh.SetServerName("127.0.0.1");
    fresh.SetServerPort(server.Port());
    fresh.SetBaseName(file);
    // Changes what the installed prompt will reply; the fresh options then keep that password, as
    // checked at the end of the block.
    answer = server.Password();
    TNotingPresenter p(orv::mrNo);
    Tmdm mdm;
    EXPECT_TRUE(mdm.ConnectionBase(fresh, false));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(fresh.AdminPassword(), server.Password());
  }
  TBaseOption::SetServerLoginPrompt(old);
}

} // namespace
} // namespace stoverk
