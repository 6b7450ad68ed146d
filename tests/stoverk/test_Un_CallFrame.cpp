/*
 * Drives the RunBaseWindow family of calls against a real test base, with the login window and the
 * base windows replaced by functions that only note their calls. A call takes its settings from
 * the folder, connects, asks for a login if none counts yet, checks the right for the kind and
 * only then opens the window. The login lives in the process-wide BaseOption(), so it carries over
 * from one call to the next, and the fixture clears it before and after each test. Results, shown
 * messages and the login counter together tell how far a call got.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/FirebirdTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "stoverk/Un_AccessLogin.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_CallFrame.h"
#include "stoverk/Un_MainDM.h"

// The leak suppressions of the program are written in test_Un_ExtEmptyBase.cpp.

namespace stoverk {
namespace {

using orv::test::TNotingPresenter;
using orv::test::TTestMaterialBase;

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // The braces stand for the end-of-stream iterator. A file that cannot be opened gives an empty
  // string, and binary mode keeps the bytes exact for the before/after comparisons.
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

const std::string NoRights = "У Вас нет прав на выполнение данной команды.\nОбратитесь к администратору";

// A base with "Петров" ("k9": read only on operations, nothing on cost
// items, read only on materials), a settings folder naming it, a login
// window that logs him in, and windows that note their calls.
class CallFrame : public ::testing::Test {
protected:
  // The order matters: the settings file must name the base before the administrator's session can
  // prepare it, and the login and base windows are replaced last, so that session does not count
  // in Logins.
  void SetUp() override {
    BaseOption().ClearBasePath();
    BaseOption().ClearPassword();
    Folder = orv::test::NewTestBaseName("frame") + "/";
    std::filesystem::create_directories(Folder);
    {
      TBaseOption o;
      o.SetBaseName(Base.FileName());
      o.SaveToFile(Folder + BaseSettingsFileName);
      o.SetDirectorySetting(Folder);
      Tmdm mdm;
      ASSERT_TRUE(mdm.ConnectionBase(o, false));
      // The administrator's session makes the changes.
      TAccessLogin admin(mdm, o);
      ASSERT_EQ(admin.Login(0, "", false), TAccessLogin::TResult::Ok);
      TUserAccessModel m(mdm);
      ASSERT_TRUE(m.AddUser("Петров", "k9", Petrov));
      m.ToggleRight(Petrov, 2, true);  // operations: write off
      m.ToggleRight(Petrov, 3, false); // cost items: read off
      m.ToggleRight(Petrov, 1, true);  // materials: write off
      m.Commit();
      // The administrator's login is dropped before the file is written again. Otherwise the tests
      // could start with a stored user instead of a login still to be asked.
      o.ClearPassword();
      o.SaveToFile(Folder + BaseSettingsFileName);
    }
    // The replaced function is kept because this one captures the fixture. TearDown has to put the
    // old one back before the fixture is destroyed.
    OldLogin = SetLoginWindow([this](Tmdm& mdm, TBaseOption& o) {
      ++Logins;
      if (CancelLogin) {
        o.ClearPassword();
        return false;
      }
      TAccessLogin l(mdm, o);
      // Login takes the position in the user list, not the user id held in Petrov, so the name is
      // looked up first.
      for (size_t i = 0; i < l.Users().size(); ++i)
        if (l.Users()[i].Name == "Петров")
          return l.Login(static_cast<int32_t>(i), "k9", DontAsk) == TAccessLogin::TResult::Ok;
      return false;
    });
    for (int32_t kind : {1, 2, 3, 10, 11, 12})
      Old[kind] = RegisterBaseWindow(kind, [this, kind](TStoverkCallFrame& f, int32_t item) {
        Opened.push_back(kind);
        LastItem = item;
        ReadOnly = f.ReadOnly();
        EXPECT_TRUE(f.mdm().db1.Connected());
        // A value other than 0 and 1, so that a result passed through from the window can be told
        // from a plain success: kind 2 gives 1, kind 10 gives 7.
        return 7;
      });
  }
  void TearDown() override {
    SetLoginWindow(OldLogin);
    for (auto& [kind, proc] : Old)
      RegisterBaseWindow(kind, proc);
    BaseOption().ClearBasePath();
    BaseOption().ClearPassword();
  }
  int32_t Run(int32_t kind, int32_t item = -1) { return RunBaseWindow(Folder, "ru", 0, kind, item); }
  // Attachments to the base other than the test's own.
  std::string OtherAttachments() {
    // Firebird freezes its monitoring tables at their first use in a transaction, so each call
    // needs a new one to see the current attachments. A result of "0" means the calls under test
    // have closed their connections.
    orv::TFbTransaction t(Base.Db(), orv::TFbTransactionKind::Read);
    t.Start();
    orv::TFbQuery q(t, "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 AND "
                       "MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    q.Execute();
    q.Next();
    return q.AsString(q.FieldName(0));
  }

  TTestMaterialBase Base;
  std::string Folder;
  int32_t Petrov = 0;
  int Logins = 0;
  bool CancelLogin = false, DontAsk = false;
  // Kinds in the order their windows opened; a refused call adds nothing. LastItem and ReadOnly
  // keep just the latest opening.
  std::vector<int32_t> Opened;
  int32_t LastItem = 0;
  bool ReadOnly = false;
  TLoginWindowProc OldLogin;
  std::map<int32_t, TBaseWindowProc> Old;
};

TEST_F(CallFrame, TheGateAsksOnceAndChecksTheRightOfEachKind) {
  TNotingPresenter p;
  EXPECT_EQ(Run(2), 1);
  EXPECT_EQ(Logins, 1);
  // Reading cost items is off for this user, so the result is 0, the message is shown, and kind 3
  // does not appear in Opened.
  EXPECT_EQ(Run(3), 0);
  EXPECT_EQ(p.Shown, (std::vector<std::string>{NoRights}));
  EXPECT_EQ(Run(2), 1);
  EXPECT_EQ(Logins, 1); // asked once per process
  EXPECT_EQ(Run(1, 42), 1);
  EXPECT_EQ(LastItem, 42);
  EXPECT_EQ(Opened, (std::vector<int32_t>{2, 2, 1}));
  // Output forms: behind the login, read-only without the write right.
  EXPECT_EQ(Run(10), 7);
  EXPECT_TRUE(ReadOnly);
  EXPECT_EQ(Run(12), 7);
  EXPECT_TRUE(ReadOnly);
  // Still the one message from kind 3: a lacking write right opens an output form read-only
  // without telling the user.
  EXPECT_EQ(p.Shown.size(), 1u);
  EXPECT_EQ(OtherAttachments(), "0");
}

TEST_F(CallFrame, AWindowNotYetInThisVersionIsToldAfterTheGate) {
  RegisterBaseWindow(3, nullptr);
  RegisterBaseWindow(2, nullptr);
  TNotingPresenter p;
  // Kind 3 has neither a window nor the right. The message about rights shows that the right is
  // checked before the window is looked up.
  EXPECT_EQ(Run(3), 0);
  EXPECT_EQ(Run(2), 0);
  EXPECT_EQ(p.Shown, (std::vector<std::string>{NoRights, "База материалов в этой версии программы недоступна"}));
  EXPECT_EQ(OtherAttachments(), "0");
}

TEST_F(CallFrame, ACancelledLoginOrAFailedConnectionLeavesNothingBehind) {
  TNotingPresenter p(orv::mrNo);
  CancelLogin = true;
  EXPECT_EQ(Run(2), 0);
  EXPECT_EQ(Run(10), 0);
  // A cancelled login is not remembered, so the second call asks again.
  EXPECT_EQ(Logins, 2);
  EXPECT_TRUE(Opened.empty());
  EXPECT_EQ(OtherAttachments(), "0");
  CancelLogin = false;
  EXPECT_EQ(Run(2), 1);
  EXPECT_EQ(Logins, 3);

  // A base that cannot be opened: every export gives 0, and the next
  // process-wide login is asked again.
  {
    TBaseOption o;
    o.SetBaseName(Base.FileName() + ".missing");
    o.SaveToFile(Folder + BaseSettingsFileName);
  }
  for (int32_t kind : {1, 2, 3, 10, 11, 12})
    EXPECT_EQ(Run(kind), 0) << kind;
  EXPECT_EQ(RunGetCutName(Folder, "ru", 0), "");
  // Unlike the other calls, this one answers 1 when the base cannot be opened.
  EXPECT_EQ(RunShowFormPassword(Folder, "ru", 0), 1);
  EXPECT_EQ(Opened.size(), 1u);
  EXPECT_EQ(OtherAttachments(), "0");
  {
    TBaseOption o;
    o.SetBaseName(Base.FileName());
    o.SaveToFile(Folder + BaseSettingsFileName);
  }
  EXPECT_EQ(Run(2), 1);
  // The login from the third question no longer counts after the failed connections, so the
  // repaired base asks a fourth time. The failing calls themselves did not ask.
  EXPECT_EQ(Logins, 4);
}

TEST_F(CallFrame, ARememberedLoginPassesOnlyWithItsToken) {
  TNotingPresenter p;
  // Passed on as the last argument of Login, this makes a successful login store the user and a
  // token and turn the question off.
  DontAsk = true;
  ASSERT_EQ(Run(2), 1);
  const std::string xml = ReadAll(Folder + BaseSettingsFileName);
  EXPECT_NE(xml.find("<VisiblePassword>N</VisiblePassword>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<IDUser>" + std::to_string(Petrov) + "</IDUser>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<LoginToken>"), std::string::npos) << xml;
  EXPECT_EQ(RunGetVisiblePassword(Folder), 0);
  // The question is off: 1 without a window.
  EXPECT_EQ(RunShowFormPassword(Folder, "ru", 0), 1);
  EXPECT_EQ(Logins, 1);

  // A new process: the stored user counts with its token.
  BaseOption().ClearPassword();
  EXPECT_EQ(Run(2), 1);
  EXPECT_EQ(Logins, 1);

  // Another user id in the file: asked.
  BaseOption().ClearPassword();
  std::string forged = xml;
  // Replaces the opening tag and the digits but leaves the closing tag: "<IDUser>12</IDUser>"
  // becomes "<IDUser>1</IDUser>". The token stays as it was issued for the other id.
  forged.replace(forged.find("<IDUser>"), forged.find("</IDUser>") - forged.find("<IDUser>"), "<IDUser>1");
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // next call reads it.
  std::ofstream(Folder + BaseSettingsFileName, std::ios::binary) << forged;
  // The question still reads as off, yet the next Run asks: the flag alone does not let a user in.
  EXPECT_EQ(RunGetVisiblePassword(Folder), 0);
  EXPECT_EQ(Run(2), 1);
  EXPECT_EQ(Logins, 2);
  // The user comes from the login window, not from the id written in the file.
  EXPECT_EQ(BaseOption().IDUserApp(), Petrov);
}

TEST_F(CallFrame, OnlyALoggedInUserTurnsTheQuestionOff) {
  const std::string before = ReadAll(Folder + BaseSettingsFileName);
  RunSetVisiblePassword(Folder, false);
  // With nobody logged in, the request is dropped without touching the file, and the question
  // stays on.
  EXPECT_EQ(ReadAll(Folder + BaseSettingsFileName), before);
  EXPECT_EQ(RunGetVisiblePassword(Folder), 1);
  // A file naming a user is no login either.
  {
    TBaseOption o;
    o.SetBaseName(Base.FileName());
    o.SetIDUserApp(Petrov);
    o.SaveToFile(Folder + BaseSettingsFileName);
  }
  const std::string named = ReadAll(Folder + BaseSettingsFileName);
  RunSetVisiblePassword(Folder, false);
  EXPECT_EQ(ReadAll(Folder + BaseSettingsFileName), named);

  TNotingPresenter p;
  // This login leaves the question on but puts the user into the process-wide option, which is
  // what lets the next call write the setting.
  ASSERT_EQ(Run(2), 1);
  RunSetVisiblePassword(Folder, false);
  EXPECT_NE(ReadAll(Folder + BaseSettingsFileName).find("<VisiblePassword>N</VisiblePassword>"), std::string::npos);
  RunSetVisiblePassword(Folder, true);
  EXPECT_EQ(RunGetVisiblePassword(Folder), 1);
}

TEST_F(CallFrame, ThePasswordWindowAndThePathOfTheBase) {
  TNotingPresenter p;
  // Asked whenever the host calls it while the question is on.
  EXPECT_EQ(RunShowFormPassword(Folder, "ru", 0), 1);
  EXPECT_EQ(Logins, 1);
  EXPECT_EQ(RunShowFormPassword(Folder, "ru", 0), 1);
  EXPECT_EQ(Logins, 2);
  DontAsk = true;
  // The call in which the user turns the question off answers 0, while one that leaves it on
  // answers 1.
  EXPECT_EQ(RunShowFormPassword(Folder, "ru", 0), 0);
  EXPECT_EQ(RunShowFormPassword(Folder, "ru", 0), 1); // off now: no window
  EXPECT_EQ(Logins, 3);
  EXPECT_EQ(RunGetPathToBase(Folder), Base.FileName());
  const std::string empty = orv::test::NewTestBaseName("nosettings") + "/";
  std::filesystem::create_directories(empty);
  EXPECT_EQ(RunGetPathToBase(empty), "");
}

TEST_F(CallFrame, TheGrooveChooserIsPickOnlyBehindTheLogin) {
  TNotingPresenter p;
  // No chooser is registered yet. The login is still asked first, then the message is shown and
  // the name comes back empty.
  EXPECT_EQ(RunGetCutName(Folder, "ru", 0), "");
  EXPECT_EQ(Logins, 1);
  EXPECT_EQ(p.Shown, (std::vector<std::string>{"База материалов в этой версии программы недоступна"}));
  bool pickOnly = false;
  // The chooser captures a local variable by reference, so the old one must be registered again
  // before the test ends.
  TGrooveChooserProc old = RegisterGrooveChooser([&](TStoverkCallFrame&, bool pick) {
    pickOnly = pick;
    return std::string("Паз 4");
  });
  EXPECT_EQ(RunGetCutName(Folder, "ru", 0), "Паз 4");
  EXPECT_TRUE(pickOnly);
  CancelLogin = true;
  // Without this the earlier login would still count and the cancelling window would not be
  // reached.
  BaseOption().ClearPassword();
  EXPECT_EQ(RunGetCutName(Folder, "ru", 0), "");
  RegisterGrooveChooser(old);
}

} // namespace
} // namespace stoverk
