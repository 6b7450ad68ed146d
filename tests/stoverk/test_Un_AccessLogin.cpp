/*
 * Checks how passwords, rights and remembered logins of users are kept in a material base. The
 * first tests call the password functions and the login throttle alone, with no base. The
 * AccessBase tests use a base of their own: the fixture connects, registers the access loader and
 * logs the administrator in, in that order; then TUserAccessModel changes users and rights, while
 * TAccessLogin and StoredLoginValid decide who gets in. Changes of the model stay uncommitted
 * until Commit, and Options carries the logged-in user and the token between the steps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "../support/FirebirdTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include <sodium.h>

#include "stoverk/Un_AccessLogin.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_MainDM.h"

// The leak suppressions of the program are written in test_Un_ExtEmptyBase.cpp.

namespace stoverk {
namespace {

// Whether a stored value holds the password as it is: the value itself or
// one of its "$" fields (its salt and hash are random text, which may hold
// any two letters anywhere).
bool HoldsPassword(const std::string& stored, const std::string& password) {
  if (stored == password) return true;
  // Each round compares the text between one "$" and the next: in "$a$k9" first "a", then "k9",
  // which matches. At most at + 1 equals the size, where compare still accepts the position.
  for (size_t at = 0; at < stored.size();) {
    const size_t next = stored.find('$', at + 1);
    const size_t end = next == std::string::npos ? stored.size() : next;
    if (stored.compare(at + 1, end - at - 1, password) == 0) return true;
    at = end;
  }
  return false;
}

using orv::test::TNotingPresenter;
using orv::test::TTestMaterialBase;
using TClock = TLoginThrottle::TClock;

// Counts characters, not bytes, of UTF-8 text by skipping the continuation bytes (10xxxxxx):
// "Петров" has 12 bytes and gives 6.
size_t Chars(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    n += (c & 0xC0) != 0x80;
  return n;
}

TEST(AccessLogin, ScrambleIsAnExactInverseThatKeepsTheLength) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"s3", "Сидоров"},           {"k9", "Петров"},    {"", "Петров"},
      {"пароль", "Администратор"}, {"~ !\"#zZ09", "a"}, {"Abc def", ""},
      {"Смесь mix 42", "Гость"},   {"\x7f", "x"},       {"long password text that wraps the key", "ab"},
  };
  for (const auto& [password, user] : cases) {
    const std::string s = Scramble(password, user);
    EXPECT_EQ(Unscramble(s, user), password) << password << " / " << user;
    EXPECT_EQ(Chars(s), Chars(password)) << password;
    // An empty password has nothing to change and an empty name gives no key, so a difference is
    // asked for only with a name and at least two characters.
    if (Chars(password) > 1 && !user.empty()) {
      EXPECT_NE(s, password) << password;
    }
  }
  // Keyed: another name reads something else.
  EXPECT_NE(Unscramble(Scramble("s3", "Сидоров"), "Петров"), "s3");
  // A scrambled value must not pass for a hash, or the two stored forms could not be told apart.
  EXPECT_FALSE(IsPasswordHash(Scramble("s3", "Сидоров")));
}

TEST(AccessLogin, PasswordsAreStoredAsTheirSaltAndTheHashOfTheirHash) {
  // The base's FN_SHA256 is checked against these answers too.
  EXPECT_EQ(Sha256Hex("616263"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The argument is hex text of the bytes to hash: "616263" is "abc", and no digits mean no bytes,
  // which still have a hash. Text that is not hex gives "".
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("6x"), "");

  const std::string h = HashPassword("k9");
  EXPECT_EQ(h.rfind("$argon2id$v=19$m=", 0), 0u) << h;
  EXPECT_FALSE(HoldsPassword(h, "k9"));
  EXPECT_NE(HashPassword("k9"), h); // salted
  const std::string salt = PasswordSalt(h);
  // The stored value is the salt, "#" and the hash of the proof. The proof itself is not stored,
  // so reading the value does not yield what a login has to present.
  EXPECT_EQ(h, salt + "#" + Sha256Hex(PasswordProof(salt, "k9")));
  EXPECT_NE(h, salt + "#" + Sha256Hex(PasswordProof(salt, "K9")));
  EXPECT_EQ(PasswordProof(salt, "k9").size(), 64u);
  // No password: only the empty one; a salt that cannot be read: nothing.
  EXPECT_EQ(PasswordProof("", ""), "");
  EXPECT_NE(PasswordProof("", "x"), "");
  // The proof for an unreadable salt cannot be "", whose hash is e3b0..., so it must be text that
  // is not hex. Its hash is then "", which equals no stored hash.
  EXPECT_EQ(Sha256Hex(PasswordProof("$argon2id$v=19$m=1,t=1,p=1$AAAA", "k9")), "");
  EXPECT_EQ(HashPassword(""), "");

  // The older stored forms keep their password.
  char older[crypto_pwhash_STRBYTES];
  // libsodium returns 0 on success and fails when it cannot get the memory, so the rest needs this
  // to hold.
  ASSERT_EQ(crypto_pwhash_str(older, "k9", 2, crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE),
            0);
  // One older form is libsodium's own password string, the other the scrambled password. Both must
  // convert without the user typing the password again, and the result must accept the proof for
  // "k9".
  for (const std::string& stored :
       {StoredPassFromOlder(older, "Петров"), StoredPassFromOlder(Scramble("k9", "Петров"), "Петров")}) {
    const std::string s = PasswordSalt(stored);
    EXPECT_EQ(stored, s + "#" + Sha256Hex(PasswordProof(s, "k9"))) << stored;
  }
  EXPECT_EQ(StoredPassFromOlder("", "Петров"), "");
  EXPECT_NE(NewLoginToken(), NewLoginToken());
  EXPECT_EQ(NewLoginToken().size(), 64u);
}

TEST(AccessLogin, WrongPasswordsDelayTheNextTryFromTheThirdOn) {
  TLoginThrottle th;
  // The time is passed in, so the delays are checked without sleeping.
  const TClock::time_point t0 = TClock::now();
  for (int i = 0; i < 2; ++i)
    th.Failed(t0);
  EXPECT_EQ(th.WaitSeconds(t0), 0);
  // Pairs of failures and seconds: the wait doubles from the third failure, 1, 2, 4, 8, 16, and
  // the eighth would give 32 but is held at 30.
  const std::vector<std::pair<int, int>> delays = {{3, 1}, {4, 2}, {5, 4}, {6, 8}, {7, 16}, {8, 30}, {12, 30}};
  int failures = 2;
  for (const auto& [n, seconds] : delays) {
    // Failures add up over the pairs; from 8 to 12 four more are reported.
    while (failures < n) {
      th.Failed(t0);
      ++failures;
    }
    EXPECT_EQ(th.WaitSeconds(t0), seconds) << n;
    EXPECT_EQ(th.WaitSeconds(t0 + std::chrono::seconds(seconds)), 0) << n;
  }
  th.Succeeded();
  // One failure after a success costs nothing, so the count began anew; a thirteenth in a row
  // would still mean 30 seconds.
  th.Failed(t0);
  EXPECT_EQ(th.WaitSeconds(t0), 0);
}

// A base with its connection, the settings in a folder of their own.
class AccessBase : public ::testing::Test {
protected:
  void SetUp() override {
    // The file name is appended to the folder directly, so the slash at the end is needed.
    Folder = orv::test::NewTestBaseName("settings") + "/";
    std::filesystem::create_directories(Folder);
    Options.SetBaseName(Base.FileName());
    Options.SetDirectorySetting(Folder);
    ASSERT_TRUE(Mdm->ConnectionBase(Options, false));
    RegisterAccessLoader(*Mdm);
    LoginAdministrator();
  }
  // The changes of users need the administrator's session in the base.
  void LoginAdministrator() {
    TAccessLogin l(*Mdm, Options);
    // In a new base the first user in the list is the administrator, whose password is empty.
    ASSERT_EQ(l.Login(0, "", false), TAccessLogin::TResult::Ok);
  }
  // The loader is a static hook, so it would stay set for later tests after this test's connection
  // is gone.
  void TearDown() override { TBaseOption::SetFillListAccess(nullptr); }

  int32_t AddUser(const std::string& name, const std::string& password) {
    TUserAccessModel m(*Mdm);
    int32_t id = 0;
    EXPECT_TRUE(m.AddUser(name, password, id));
    // Without the commit the new user would be visible only to this connection's transaction and
    // lost on a rollback.
    m.Commit();
    return id;
  }
  // Login takes a position in Users(), not a user id; -1 means the user is not listed.
  int IndexOf(TAccessLogin& l, int32_t id) {
    for (size_t i = 0; i < l.Users().size(); ++i)
      if (l.Users()[i].Id == id) return static_cast<int>(i);
    return -1;
  }
  // PASS of a user as isql-fb reads it (the connection is dropped first).
  std::string IsqlPass(int32_t id) {
    // Replaces the object behind Mdm, so a TAccessLogin or TUserAccessModel made before this call
    // must not be used after it. The administrator is logged in again because the new connection
    // has no session.
    Mdm.reset();
    const std::string out =
        Base.Isql("SET LIST ON; SELECT PASS FROM USERS_BASE WHERE ID_UB = " + std::to_string(id) + ";");
    Mdm = std::make_unique<Tmdm>();
    EXPECT_TRUE(Mdm->ConnectionBase(Options, false));
    RegisterAccessLoader(*Mdm);
    LoginAdministrator();
    return orv::test::IsqlValue(out, "PASS");
  }

  // Members are destroyed in reverse order: Mdm drops its connection before Base goes.
  TTestMaterialBase Base;
  TBaseOption Options;
  std::string Folder;
  std::unique_ptr<Tmdm> Mdm = std::make_unique<Tmdm>();
};

TEST_F(AccessBase, AnAddedUserHasAHashAndEveryRight) {
  const int32_t id = AddUser("Петров", "k9");
  ASSERT_GT(id, 1);
  const std::string pass = IsqlPass(id);
  EXPECT_EQ(pass.rfind("$argon2id$", 0), 0u) << pass;
  // The 65 characters after the salt are "#" and the 64 hex digits of the hash.
  EXPECT_EQ(pass.size(), PasswordSalt(pass).size() + 65) << pass;
  EXPECT_FALSE(HoldsPassword(pass, "k9"));

  TUserAccessModel m(*Mdm);
  const auto rights = m.Rights(id);
  ASSERT_EQ(rights.size(), 3u);
  for (const TUserRight& r : rights)
    EXPECT_TRUE(r.Read && r.Write) << r.Name;
  // The window never holds a password.
  for (const TUserRow& u : m.Users())
    EXPECT_EQ(u.Pass, "");
}

TEST_F(AccessBase, NamesAreUniqueWithoutRegardToLetterCase) {
  const int32_t id = AddUser("Петров", "k9");
  TUserAccessModel m(*Mdm);
  // Starts at -1 so that the 0 below is seen to come from AddUser.
  int32_t again = -1;
  // A name already taken, here after trimming and ignoring case, is no failure: the call returns
  // true, adds nothing and reports id 0.
  EXPECT_TRUE(m.AddUser("  петров ", "x", again));
  EXPECT_EQ(again, 0);
  EXPECT_EQ(m.Users().size(), 2u);
  // A change of letter case alone is refused, so is another user's name.
  EXPECT_FALSE(m.RenameUser(id, "ПЕТРОВ", ""));
  EXPECT_FALSE(m.RenameUser(id, "администратор", ""));
  // Nothing changed: counts as cancelled.
  EXPECT_FALSE(m.RenameUser(id, "Петров", ""));
  TNotingPresenter p;
  EXPECT_FALSE(m.AddUser("   ", "x", again));
  EXPECT_EQ(p.Shown, (std::vector<std::string>{"Не введено имя пользователя"}));
}

TEST_F(AccessBase, RenamingKeepsThePasswordAndItsHash) {
  const int32_t id = AddUser("Петров", "k9");
  const std::string before = IsqlPass(id);
  {
    TUserAccessModel m(*Mdm);
    ASSERT_TRUE(m.RenameUser(id, "Петрова", ""));
    m.Commit();
  }
  // The proof is made from the salt and the password alone, so a new name leaves the stored value
  // as it was, salt included.
  EXPECT_EQ(IsqlPass(id), before);
  TAccessLogin l(*Mdm, Options);
  ASSERT_EQ(l.Users()[IndexOf(l, id)].Name, "Петрова");
  TNotingPresenter p;
  EXPECT_EQ(l.Login(IndexOf(l, id), "k9", false), TAccessLogin::TResult::Ok);
  EXPECT_TRUE(p.Shown.empty());
}

TEST_F(AccessBase, RightsStayConsistentAndUserOneIsProtected) {
  const int32_t id = AddUser("Петров", "k9");
  TUserAccessModel m(*Mdm);
  // A missing object reads as no right at all.
  auto right = [&](int32_t obj) {
    for (const TUserRight& r : m.Rights(id))
      if (r.IDObject == obj) return std::make_pair(r.Read, r.Write);
    return std::make_pair(false, false);
  };
  // The last argument picks the right to toggle, false for read and true for write. Write never
  // stands without read, so switching one may move the other too.
  ASSERT_TRUE(m.ToggleRight(id, 2, false)); // read off: both off
  EXPECT_EQ(right(2), std::make_pair(false, false));
  ASSERT_TRUE(m.ToggleRight(id, 2, true)); // write on: both on
  EXPECT_EQ(right(2), std::make_pair(true, true));
  ASSERT_TRUE(m.ToggleRight(id, 2, true)); // write off: read stays
  EXPECT_EQ(right(2), std::make_pair(true, false));

  // The presenter answers yes, so DeleteUser goes ahead for an ordinary user; for user 1 the
  // refusal comes without a question.
  TNotingPresenter p(orv::mrYes);
  EXPECT_FALSE(m.ToggleRight(1, 2, false));
  EXPECT_FALSE(m.DeleteUser(1));
  EXPECT_EQ(p.Shown, (std::vector<std::string>{"Редактирование параметров у данного пользователя запрещено",
                                               "Удаление данного пользователя запрещено"}));
  EXPECT_TRUE(m.DeleteUser(id));
  EXPECT_EQ(p.Shown.back(), "Удалить пользователя \"Петров\"?");
  // Not committed: rolled back with the window.
  m.Rollback();
  EXPECT_EQ(m.Users().size(), 2u);
  // The rollback also takes back the toggles: the last state was read only, and the committed one
  // from AddUser has both rights.
  EXPECT_EQ(right(2), std::make_pair(true, true));
}

TEST_F(AccessBase, LoginChecksThePassword) {
  const int32_t id = AddUser("Петров", "k9");
  AddUser("Сидоров", "s3");
  TAccessLogin l(*Mdm, Options);
  ASSERT_EQ(l.Users().size(), 3u);
  EXPECT_EQ(l.Users()[0].Name, "Администратор");
  TNotingPresenter p;
  // Differs from the password only in letter case.
  EXPECT_EQ(l.Login(IndexOf(l, id), "K9", false), TAccessLogin::TResult::WrongPassword);
  EXPECT_EQ(p.Shown, (std::vector<std::string>{"Неправильный пароль"}));
  EXPECT_EQ(Options.IDUserApp(), 1); // the administrator of the fixture
  EXPECT_EQ(l.Login(IndexOf(l, id), "k9", false), TAccessLogin::TResult::Ok);
  EXPECT_EQ(Options.IDUserApp(), id);
  EXPECT_FALSE(Options.FirstStartDLL());
  EXPECT_EQ(Options.ListObjAccess().size(), 3u);
}

TEST_F(AccessBase, AUserWithoutPasswordIsToSetOne) {
  const int32_t id = AddUser("Гость", "");
  TAccessLogin l(*Mdm, Options);
  // The last argument asks to remember the login.
  ASSERT_EQ(l.Login(IndexOf(l, id), "", true), TAccessLogin::TResult::Ok);
  EXPECT_TRUE(l.MustSetPassword());
  // No token without a password: the next process asks again.
  EXPECT_TRUE(Options.VisiblePassword());
  EXPECT_EQ(Options.LoginToken(), "");
  l.SetPassword("g1");
  // The value is read over another connection with no Commit here, so SetPassword of the login
  // stores its change itself, unlike the one of the model.
  EXPECT_EQ(IsqlPass(id).rfind("$argon2id$", 0), 0u);
  TAccessLogin next(*Mdm, Options);
  EXPECT_EQ(next.Login(IndexOf(next, id), "g1", false), TAccessLogin::TResult::Ok);
  EXPECT_FALSE(next.MustSetPassword());
}

TEST_F(AccessBase, ARememberedLoginHoldsOnlyWithItsToken) {
  const int32_t id = AddUser("Петров", "k9");
  TAccessLogin l(*Mdm, Options);
  ASSERT_EQ(l.Login(IndexOf(l, id), "k9", true), TAccessLogin::TResult::Ok);
  std::ifstream in(Folder + "BaseSettings.xml");
  const std::string xml((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(xml.find("<VisiblePassword>N</VisiblePassword>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<IDUser>" + std::to_string(id) + "</IDUser>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<LoginToken>"), std::string::npos) << xml;

  // Stands for the next start of the program, which knows only what the settings file holds.
  TBaseOption fresh;
  fresh.LoadFromFile(Folder + "BaseSettings.xml");
  fresh.SetBaseName(Base.FileName());
  EXPECT_TRUE(StoredLoginValid(*Mdm, fresh));
  // Another user id with the same token.
  TBaseOption forged;
  forged.LoadFromFile(Folder + "BaseSettings.xml");
  forged.SetBaseName(Base.FileName());
  forged.SetIDUserApp(1);
  // Set after the user id, so that the check surely sees the genuine token and only the user is
  // wrong.
  forged.SetLoginToken(fresh.LoginToken());
  EXPECT_FALSE(StoredLoginValid(*Mdm, forged));
  // A new password set by the administrator makes the token stale.
  LoginAdministrator();
  // The remembered login had made Петров the user of the session, and a change to another user
  // needs the administrator's.
  TUserAccessModel m(*Mdm);
  m.SetPassword(id, "new");
  m.Commit();
  EXPECT_FALSE(StoredLoginValid(*Mdm, fresh));
}

TEST_F(AccessBase, TheRightGateWantsReadOrWrite) {
  const int32_t id = AddUser("Петров", "k9");
  {
    TUserAccessModel m(*Mdm);
    m.ToggleRight(id, 3, false); // costs: nothing
    m.ToggleRight(id, 2, true);  // operations: read only
    m.Commit();
  }
  // No login is made: the rights are looked up for the user id in the options.
  Options.SetIDUserApp(id);
  EXPECT_TRUE(HasAccessRead(Options, 2));
  EXPECT_FALSE(HasAccessWrite(Options, 2));
  // No right was given for object 7, and that counts as refused.
  EXPECT_FALSE(HasAccessRead(Options, 7));
  TNotingPresenter p;
  EXPECT_TRUE(CheckAccessRight(Options, 2));
  EXPECT_TRUE(CheckAccessRight(Options, 1));
  EXPECT_TRUE(p.Shown.empty());
  EXPECT_FALSE(CheckAccessRight(Options, 3));
  EXPECT_EQ(p.Shown,
            (std::vector<std::string>{"У Вас нет прав на выполнение данной команды.\nОбратитесь к администратору"}));
}

TEST_F(AccessBase, AfterThreeWrongPasswordsTheNextTryWaits) {
  const int32_t id = AddUser("Петров", "k9");
  TAccessLogin l(*Mdm, Options);
  TNotingPresenter p;
  // The third failure sets the first delay, 1 second, so these three tries are still checked and
  // the fourth is not.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(l.Login(IndexOf(l, id), "bad", false), TAccessLogin::TResult::WrongPassword);
  // Refused unchecked, even with the right password.
  EXPECT_EQ(l.Login(IndexOf(l, id), "k9", false), TAccessLogin::TResult::TooSoon);
  EXPECT_EQ(p.Shown.back(), "Повторите попытку через 1 с.");
  EXPECT_EQ(Options.IDUserApp(), 1);
  // Just over the 1 second. The refused try must not count as a failure, since a fourth one would
  // make the wait 2 seconds.
  std::this_thread::sleep_for(std::chrono::milliseconds(1050));
  EXPECT_EQ(l.Login(IndexOf(l, id), "k9", false), TAccessLogin::TResult::Ok);
  // The throttle is reached without the login object, so its count outlives l; the success clears
  // it, and later tests in this process start without a delay.
  EXPECT_EQ(LoginThrottle().Failures(), 0);
}

} // namespace
} // namespace stoverk
