// The users of the materials base, their passwords and rights, and the
// login of the library: USERS_BASE, ACCESS_OBJECT, ACCESS_USER.
//
// The program reads and changes them through the base's procedures only
// (PR_USERS_LIST, PR_USER_LOGIN, PR_USER_ADD, ...): the shared account's
// role may neither read USERS_BASE nor write the users and rights. A login
// opens the session of the user for the connection in the base; changes of
// other users need the session of user 1.
//
// USERS_BASE.PASS holds the salt and limits of an Argon2id hash of the
// password ("$argon2id$v=19$m=..,t=..,p=1$<salt>"), "#" and the SHA-256 of
// that hash in hexadecimal; nothing for a user without a password. The
// login computes the hash from the typed password and the salt and hands it
// to PR_USER_LOGIN, which compares its SHA-256.
//
// Every login issues a random token; the base keeps its SHA-256 with the
// user, the connect target and the system user (LOGIN_TOKEN). The process
// keeps it to open the session of its later connections, and a login that
// is not to be asked again leaves it in the settings as "LoginToken".
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {
class TFbTransaction;
}

namespace stoverk {

class TBaseOption;
class Tmdm;

// The older reversible form of a password: a keyed substitution of the
// printable characters with a running state that depends on the length,
// then an exclusive-or with the key walked backwards. Exact inverses; the
// length (in characters) is kept; an empty text stays empty.
std::string Scramble(const std::string& password, const std::string& userName);
std::string Unscramble(const std::string& stored, const std::string& userName);

// True for an Argon2id string as libsodium writes it (the stored form of
// older versions of the base).
bool IsPasswordHash(const std::string& stored);
// The stored form of password (a new salt, interactive limits); "" for "".
std::string HashPassword(const std::string& password);
// The salt part of a stored form ("" for a user without a password).
std::string PasswordSalt(const std::string& stored);
// What PR_USER_LOGIN is given for password and the user's salt: the
// Argon2id hash in hexadecimal; "" for an empty password on an empty salt
// (a user without a password), a value that matches nothing for any other
// password there or for a salt that cannot be read.
std::string PasswordProof(const std::string& salt, const std::string& password);
// The stored form of an older stored value of user userName: an Argon2id
// string keeps its hash, a scrambled password is hashed; "" stays "".
std::string StoredPassFromOlder(const std::string& stored, const std::string& userName);
// A new random login token (hexadecimal).
std::string NewLoginToken();
// SHA-256 of the bytes given in hexadecimal, in hexadecimal (as the base's
// FN_SHA256 computes it); "" for a text that is no hexadecimal.
std::string Sha256Hex(const std::string& hex);

// The name of the account the process runs under.
std::string SystemUserName();
// The connect target of options as the token covers it.
std::string LoginTarget(const TBaseOption& options);

// Wrong passwords slow the next try down: from the third failure on, the
// next try must wait 1 s, doubling with every further failure up to 30 s.
class TLoginThrottle {
public:
  using TClock = std::chrono::steady_clock;
  // Seconds still to wait at now (0: a try is allowed).
  int32_t WaitSeconds(TClock::time_point now) const;
  void Failed(TClock::time_point now);
  void Succeeded() { FFailures = 0; }
  int32_t Failures() const { return FFailures; }

private:
  int32_t FFailures = 0;
  TClock::time_point FLast{};
};
// The process-wide throttle of the login window.
TLoginThrottle& LoginThrottle();

struct TUserRow {
  int32_t Id = 0;
  std::string Name;
  std::string Pass;
};

// The users of USERS_BASE in key order (PR_USERS_LIST: no password).
std::vector<TUserRow> ReadUsers(orv::TFbTransaction& t);

// The login window's work, on the call's connection.
class TAccessLogin {
public:
  enum class TResult { Ok, WrongPassword, TooSoon, NoUser };
  TAccessLogin(Tmdm& mdm, TBaseOption& options);
  const std::vector<TUserRow>& Users() const { return FUsers; }
  // Checks password of Users()[index] in the base (PR_USER_LOGIN); on
  // success stores the user (SetIDUserApp), the session token,
  // VisiblePassword = !dontAsk, the login token when dontAsk, and saves the
  // settings. A wrong password shows "Неправильный пароль", one too soon
  // "Повторите попытку через %d с.".
  TResult Login(int32_t index, const std::string& password, bool dontAsk);
  // After Ok: the user has no password yet and is to set one now.
  bool MustSetPassword() const { return FMustSetPassword; }
  // Sets the password of the logged-in user (after MustSetPassword).
  void SetPassword(const std::string& password);
  // Cancel: logs out (ClearPassword).
  void Cancel();

private:
  Tmdm& FMdm;
  TBaseOption& FOptions;
  std::vector<TUserRow> FUsers;
  bool FMustSetPassword = false;
};

// Whether the settings' stored user counts without a login: a user above 0
// whose login token the base knows for this target and system user
// (PR_USER_TOKEN_LOGIN, which opens the user's session on success).
bool StoredLoginValid(Tmdm& mdm, const TBaseOption& options);
// Opens the session of the process's logged-in user on a new connection
// with the session token; false when the base does not take it.
bool OpenUserSession(Tmdm& mdm, const TBaseOption& options);

// Loads the rights of options.IDUserApp() from the connected base.
void FillListAccess(Tmdm& mdm, TBaseOption& options);
bool HasAccessRead(const TBaseOption& options, int32_t kind);
bool HasAccessWrite(const TBaseOption& options, int32_t kind);

// One right of a user on one object, as the users window shows it.
struct TUserRight {
  int32_t IDObject = 0;
  std::string Name;
  bool Read = false;
  bool Write = false;
};

// The users window's work inside the connection's update transaction:
// committed by Commit, rolled back by Rollback (and by the destructor).
class TUserAccessModel {
public:
  explicit TUserAccessModel(Tmdm& mdm);
  ~TUserAccessModel();
  TUserAccessModel(const TUserAccessModel&) = delete;
  TUserAccessModel& operator=(const TUserAccessModel&) = delete;

  std::vector<TUserRow> Users();
  std::vector<TUserRight> Rights(int32_t idUser);
  // Trimmed name: "" gives "Не введено имя пользователя" and false; a name
  // that exists (letter case ignored) adds nothing (true, id 0). Else the
  // user with the hashed password and every right; its id in idUser.
  // Without the administrator's session in the base: the rights message
  // and false (the same for every change below).
  bool AddUser(const std::string& name, const std::string& password, int32_t& idUser);
  // Renames the user; an empty password keeps the stored one. A new name
  // equal to any user's (letter case ignored, the user itself included)
  // stores nothing; false then.
  bool RenameUser(int32_t idUser, const std::string& name, const std::string& password);
  // User 1: "Удаление данного пользователя запрещено". Others after the
  // question "Удалить пользователя \"%s\"?".
  bool DeleteUser(int32_t idUser);
  // Toggles one flag, keeping read when writing and dropping write with
  // read; user 1: "Редактирование параметров у данного пользователя
  // запрещено".
  bool ToggleRight(int32_t idUser, int32_t idObject, bool writeColumn);
  // Sets the password of a user (the first-use card).
  void SetPassword(int32_t idUser, const std::string& password);
  void Commit();
  void Rollback();

private:
  Tmdm& FMdm;
};

// The right gate of the base windows for kind 1 to 3 (the user is logged
// in): the two-line message and false without any right.
bool CheckAccessRight(const TBaseOption& options, int32_t kind);

// Registers the rights loader of the login unit with TBaseOption (done by
// the call frame; harmless to repeat).
void RegisterAccessLoader(Tmdm& mdm);

} // namespace stoverk
