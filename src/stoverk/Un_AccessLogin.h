// The users of the materials base, their passwords and rights, and the
// login of the library: USERS_BASE, ACCESS_OBJECT, ACCESS_USER.
//
// USERS_BASE.PASS holds an Argon2id hash of the password ("$argon2id$..."),
// or nothing for a user who has not set one yet. Bases written by older
// versions hold the password scrambled with the user's name (Scramble); such
// a value is only read, and the next successful login replaces it by a hash.
//
// A login that is not to be asked again leaves "LoginToken" in the settings:
// an HMAC-SHA256 keyed by the user's stored PASS over the user key, the
// connect target and the system user name, so that a stored user counts in
// a later process only with the base and the account it was made for.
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

// True for a stored value written by HashPassword.
bool IsPasswordHash(const std::string& stored);
// The Argon2id hash of password (interactive limits); "" for "".
std::string HashPassword(const std::string& password);
// Whether password is the one stored for userName: a hash is verified, any
// other value is read as the older scrambled form (empty: no password).
bool PasswordMatches(const std::string& stored, const std::string& userName, const std::string& password);

// The login proof of a user (hex text); "" when it cannot be made.
std::string MakeLoginToken(const std::string& storedPass, int32_t idUser, const std::string& connectTarget,
                           const std::string& systemUser);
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

// The users of USERS_BASE in key order.
std::vector<TUserRow> ReadUsers(orv::TFbTransaction& t);

// The login window's work, on the call's connection.
class TAccessLogin {
public:
  enum class TResult { Ok, WrongPassword, TooSoon, NoUser };
  TAccessLogin(Tmdm& mdm, TBaseOption& options);
  const std::vector<TUserRow>& Users() const { return FUsers; }
  // Checks password of Users()[index]; on success stores the user
  // (SetIDUserApp), VisiblePassword = !dontAsk, the token when dontAsk,
  // replaces a stored value that is no hash by a hash and saves the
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
// whose token verifies against its PASS in the connected base.
bool StoredLoginValid(Tmdm& mdm, const TBaseOption& options);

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
  bool AddUser(const std::string& name, const std::string& password, int32_t& idUser);
  // Renames the user; an empty password keeps the stored one (an older
  // scrambled value becomes a hash, since it was keyed by the old name). A
  // new name equal to any user's (letter case ignored, the user itself
  // included) stores nothing; false then.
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
  bool NameTaken(const std::string& name);
  Tmdm& FMdm;
};

// The right gate of the base windows for kind 1 to 3 (the user is logged
// in): the two-line message and false without any right.
bool CheckAccessRight(const TBaseOption& options, int32_t kind);

// Registers the rights loader of the login unit with TBaseOption (done by
// the call frame; harmless to repeat).
void RegisterAccessLoader(Tmdm& mdm);

} // namespace stoverk
