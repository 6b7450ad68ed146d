// The base step against a Firebird server of the test's own: the server and
// its login come from the connection settings of the database layer, the
// new base is read back with isql-fb, and the login's password appears in
// no line of the log and no message.
#include <gtest/gtest.h>

#include <filesystem>

#include "../stoverk/OldBaseTestSupport.h"
#include "../support/FirebirdTestSupport.h"
#include "ConverterFixture.h"
#include "base/TaskDialogs.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_ImportOldBase.h"

ORV_FIREBIRD_LEAK_SUPPRESSIONS()

namespace orv::tramsel {
namespace {

namespace fs = std::filesystem;

// Every dialog answered with "Да" and its texts kept.
class TAnsweringPresenter : public TDialogPresenter {
public:
  std::vector<std::string> Texts;
  // The displaced presenter is kept and put back by the destructor, so nested presenters must end
  // in the reverse order of their creation.
  TAnsweringPresenter() { FOld = TDialogs::SetPresenter(this); }
  ~TAnsweringPresenter() override { TDialogs::SetPresenter(FOld); }
  HRESULT ExecuteTaskDialog(const TTaskDialogConfig& c, int32_t& button, int32_t& radio, bool& checked) override {
    Texts.push_back(c.pszMainInstruction + "\n" + c.pszContent);
    // The first button is a fallback for a dialog without "Да", and OK for one without buttons;
    // given "Нет" and "Да", the loop moves the answer from the first to the second.
    button = c.pButtons.empty() ? IDOK : c.pButtons.front().nButtonID;
    for (const TTaskDialogButton& b : c.pButtons)
      if (b.pszButtonText == "Да") button = b.nButtonID;
    radio = 0;
    checked = false;
    return S_OK;
  }

private:
  IDialogPresenter* FOld = nullptr;
};

// Joins the conversion to the real import: SetUp points the shared connection settings at the
// private server and writes an old base of two groups with one material each; a run then makes the
// new base, which Isql reads back through a separate program.
class BaseStepTest : public test::ConverterTest {
protected:
  void SetUp() override {
    test::ConverterTest::SetUp();
    // Without a server the test is skipped before the connection settings are touched; googletest
    // still calls TearDown after a skip, so TearDown may rely on nothing that is set below.
    if (!Server.Started()) GTEST_SKIP() << Server.Failure();
    stoverk::TBaseOption& o = stoverk::BaseOption();
    o.SetServerName("127.0.0.1");
    o.SetServerPort(Server.Port());
    o.SetServerLogin("127.0.0.1", "SYSDBA", Server.Password());
    C.ImportBase = [](const TImportBaseArgs& a) {
      stoverk::TImportOldBaseParams p;
      p.OldBaseFolder = a.OldBaseFolder;
      p.TextureFolder = a.TextureFolder;
      p.TextureFile = a.MaterialsFile;
      p.NewBaseFile = a.NewBaseFile;
      p.ClientLibrary = a.ClientLibrary;
      p.Language = a.Language;
      p.HourPrice = a.HourPrice;
      return stoverk::ImportOldBase(p) != 0;
    };
    // The question passes through the real yes/no dialog, which Presenter answers, so Mentions
    // searches its text as well.
    C.OnAsk = [this](const std::string& q) {
      Questions.push_back(q);
      return TDialogs::MsgDlgYesNo(q, mtConfirmation);
    };
    stoverk::test::TOldBaseFolder old(OldBase);
    stoverk::test::AddMaterial(*stoverk::test::TopGroup(old.M, "Плиты"), "ДСП 16", "кв.м", 120);
    stoverk::test::AddMaterial(*stoverk::test::TopGroup(old.M, "Фурнитура"), "Ручка", "шт", 30);
    old.Save();
    O.ConvertBase = true;
    O.NewBaseFile = Server.NewBasePath("tramsel");
  }
  void TearDown() override {
    // The connection settings are shared by the process and outlive the fixture; left as they are,
    // they would send a later test to a server that is gone.
    stoverk::TBaseOption& o = stoverk::BaseOption();
    o.SetServerName("");
    o.SetServerPort(stoverk::DefaultServerPort);
  }
  // isql-fb through the server, the login in its environment.
  std::string Isql(const std::string& sql) {
    const std::string input = Dir + "/query.sql";
    orv::test::WriteText(input, sql + "\n");
    // Error output is joined to the result, so a failed query shows up in the message of the
    // check. Because of the shell's single quotes, neither the password nor a path may contain
    // one.
    return orv::test::RunCommand("ISC_USER=SYSDBA ISC_PASSWORD='" + Server.Password() + "' isql-fb -q -ch UTF8 -i '" +
                                 input + "' '" + Server.ServerName() + ":" + O.NewBaseFile + "' 2>&1");
  }
  bool Mentions(const std::string& secret) const {
    for (const std::string& l : Log)
      if (l.find(secret) != std::string::npos) return true;
    for (const std::string& t : Presenter.Texts)
      if (t.find(secret) != std::string::npos) return true;
    return false;
  }

  orv::test::TPrivateFirebirdServer Server;
  TAnsweringPresenter Presenter;
};

TEST_F(BaseStepTest, TheNewBaseIsMadeOnTheServerAndReplacedAfterYes) {
  ASSERT_FALSE(fs::exists(O.NewBaseFile));
  C.Run(O);
  EXPECT_TRUE(C.Succeeded()) << LogText() << (C.Failures().empty() ? "" : C.Failures()[0]);
  EXPECT_TRUE(Questions.empty()) << "a new base is made without asking";
  const std::string groups = "SET LIST ON;\nSELECT NAME_GROUP FROM GROUP_MATERIAL ORDER BY ID_GRM;\n";
  const std::string first = Isql(groups);
  EXPECT_NE(first.find("Плиты"), std::string::npos) << first;
  EXPECT_NE(first.find("Фурнитура"), std::string::npos) << first;

  // The base exists now: asked, "Да", converted again.
  C.Run(O);
  EXPECT_TRUE(C.Succeeded()) << LogText();
  EXPECT_EQ(Questions, std::vector<std::string>{"Заменить базу материала " + O.NewBaseFile});
  // Equal output shows that the base was replaced and not added to: groups imported a second time
  // beside the first ones would lengthen the list.
  EXPECT_EQ(Isql(groups), first);
  const std::string materials = Isql("SET LIST ON;\nSELECT NAME_MAT FROM MATERIAL ORDER BY ID_M;\n");
  EXPECT_NE(materials.find("ДСП 16"), std::string::npos) << materials;
  EXPECT_FALSE(Mentions(Server.Password()));
}

TEST_F(BaseStepTest, ARefusedLoginFailsTheStepWithoutShowingThePassword) {
  // The wrong password contains the right one, so a leak of it trips both searches at the end.
  stoverk::BaseOption().SetServerLogin("127.0.0.1", "SYSDBA", "wrong-" + Server.Password());
  O.ConvertFasteners = true;
  test::WriteKrepejFile(OldBase + "Krepej70.dat");
  C.Run(O);
  // The right login goes back before the checks, since the settings are shared with later tests.
  stoverk::BaseOption().SetServerLogin("127.0.0.1", "SYSDBA", Server.Password());
  EXPECT_FALSE(C.Succeeded());
  EXPECT_TRUE(C.Stopped()) << "the base could not be made on the server";
  EXPECT_FALSE(Mentions(Server.Password()));
  EXPECT_FALSE(Mentions("wrong-"));
}

} // namespace
} // namespace orv::tramsel
