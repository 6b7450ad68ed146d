#include "stoverk/Un_AccessLogin.h"

#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <pwd.h>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/firebird/FbDatabase.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_BaseProcedures.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

namespace {

std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) n = 1;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

std::string Encode(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// The substituted range: the 96 characters from the space on.
constexpr char32_t First = 32;
constexpr int32_t Span = 96;
bool InRange(char32_t c) {
  return c >= First && c < First + Span;
}
bool Cyrillic(char32_t c) {
  return c >= 0x400 && c < 0x500;
}

int32_t KeyAt(const std::u32string& key, size_t i) {
  return key.empty() ? 0 : static_cast<int32_t>(key[i % key.size()] % 977);
}

// The exclusive-or pass (its own inverse): the key walked from its end.
void XorPass(std::u32string& s, const std::u32string& key) {
  if (key.empty()) return;
  for (size_t i = 0; i < s.size(); ++i) {
    const char32_t k = key[key.size() - 1 - i % key.size()];
    if (InRange(s[i]))
      s[i] = First + ((s[i] - First) ^ (k & 0x1F));
    else if (Cyrillic(s[i]))
      s[i] = 0x400 + ((s[i] - 0x400) ^ (k & 0xFF));
  }
}

int32_t Mod(int32_t a) {
  return ((a % Span) + Span) % Span;
}

std::string Hex(const unsigned char* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s.push_back(digits[p[i] >> 4]);
    s.push_back(digits[p[i] & 15]);
  }
  return s;
}

orv::TFbTransaction& ReadTr(Tmdm& mdm) {
  if (!mdm.tr1.Active()) mdm.tr1.Start();
  return mdm.tr1;
}
orv::TFbTransaction& WriteTr(Tmdm& mdm) {
  if (!mdm.tr2.Active()) mdm.tr2.Start();
  return mdm.tr2;
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

void StorePass(orv::TFbTransaction& t, int32_t idUser, const std::string& stored) {
  t.ExecuteImmediate("UPDATE USERS_BASE SET PASS = ? WHERE ID_UB = ?", {stored, int64_t{idUser}});
}

std::string StoredPass(Tmdm& mdm, int32_t idUser) {
  orv::TFbQuery q(ReadTr(mdm), "SELECT PASS FROM USERS_BASE WHERE ID_UB = ?");
  q.Execute({int64_t{idUser}});
  return q.Next() ? q.AsString("PASS") : std::string("\x01");
}

const bool SodiumReady = sodium_init() >= 0;

} // namespace

std::string Scramble(const std::string& password, const std::string& userName) {
  std::u32string s = Decode(password);
  const std::u32string key = Decode(userName);
  int32_t state = Mod(static_cast<int32_t>(s.size()) * 37 + 11);
  for (size_t i = 0; i < s.size(); ++i) {
    if (!InRange(s[i])) continue;
    const int32_t out = Mod(static_cast<int32_t>(s[i] - First) + state + KeyAt(key, i));
    s[i] = First + out;
    state = Mod(state * 7 + out + 3);
  }
  XorPass(s, key);
  return Encode(s);
}

std::string Unscramble(const std::string& stored, const std::string& userName) {
  std::u32string s = Decode(stored);
  const std::u32string key = Decode(userName);
  XorPass(s, key);
  int32_t state = Mod(static_cast<int32_t>(s.size()) * 37 + 11);
  for (size_t i = 0; i < s.size(); ++i) {
    if (!InRange(s[i])) continue;
    const int32_t out = static_cast<int32_t>(s[i] - First);
    s[i] = First + Mod(out - state - KeyAt(key, i));
    state = Mod(state * 7 + out + 3);
  }
  return Encode(s);
}

bool IsPasswordHash(const std::string& stored) {
  return stored.rfind("$argon2id$", 0) == 0;
}

std::string HashPassword(const std::string& password) {
  if (password.empty()) return "";
  char out[crypto_pwhash_STRBYTES];
  if (!SodiumReady || crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw orv::EFbError(orv::TranslateStr("Не удалось сохранить пароль"));
  return out;
}

bool PasswordMatches(const std::string& stored, const std::string& userName, const std::string& password) {
  if (IsPasswordHash(stored)) return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
  return Unscramble(stored, userName) == password;
}

std::string MakeLoginToken(const std::string& storedPass, int32_t idUser, const std::string& connectTarget,
                           const std::string& systemUser) {
  if (storedPass.empty() || idUser <= 0) return "";
  unsigned char key[crypto_auth_hmacsha256_KEYBYTES];
  crypto_generichash(key, sizeof key, reinterpret_cast<const unsigned char*>(storedPass.data()), storedPass.size(),
                     nullptr, 0);
  const std::string message = std::to_string(idUser) + '\n' + connectTarget + '\n' + systemUser;
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256(mac, reinterpret_cast<const unsigned char*>(message.data()), message.size(), key);
  sodium_memzero(key, sizeof key);
  return Hex(mac, sizeof mac);
}

std::string SystemUserName() {
  if (const passwd* p = ::getpwuid(::geteuid())) return p->pw_name;
  return std::to_string(::geteuid());
}

std::string LoginTarget(const TBaseOption& options) {
  const TConnectTarget t = options.ConnectTarget();
  return t.Server.empty() ? t.FileName : t.Server + ":" + t.FileName;
}

int32_t TLoginThrottle::WaitSeconds(TClock::time_point now) const {
  if (FFailures < 3) return 0;
  const int32_t delay = std::min(30, 1 << std::min(FFailures - 3, 5));
  const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(now - FLast).count();
  const int64_t left = int64_t{delay} * 1000 - passed;
  return left <= 0 ? 0 : static_cast<int32_t>((left + 999) / 1000);
}

void TLoginThrottle::Failed(TClock::time_point now) {
  ++FFailures;
  FLast = now;
}

TLoginThrottle& LoginThrottle() {
  static TLoginThrottle throttle;
  return throttle;
}

std::vector<TUserRow> ReadUsers(orv::TFbTransaction& t) {
  std::vector<TUserRow> users;
  orv::TFbQuery q(t, "SELECT ID_UB, NAME_USER, PASS FROM USERS_BASE ORDER BY ID_UB");
  q.Execute();
  while (q.Next())
    users.push_back({static_cast<int32_t>(q.AsInteger("ID_UB")), q.AsString("NAME_USER"), q.AsString("PASS")});
  return users;
}

TAccessLogin::TAccessLogin(Tmdm& mdm, TBaseOption& options) : FMdm(mdm), FOptions(options) {
  FUsers = ReadUsers(ReadTr(mdm));
}

TAccessLogin::TResult TAccessLogin::Login(int32_t index, const std::string& password, bool dontAsk) {
  FMustSetPassword = false;
  if (index < 0 || index >= static_cast<int32_t>(FUsers.size())) return TResult::NoUser;
  TLoginThrottle& throttle = LoginThrottle();
  const auto now = TLoginThrottle::TClock::now();
  if (const int32_t wait = throttle.WaitSeconds(now)) {
    orv::TDialogs::ErrBox(orv::TranslateFmt("Повторите попытку через %d с.", {wait}));
    return TResult::TooSoon;
  }
  const TUserRow& user = FUsers[index];
  const std::string stored = StoredPass(FMdm, user.Id);
  if (!PasswordMatches(stored, user.Name, password)) {
    throttle.Failed(now);
    orv::TDialogs::ErrBox(orv::TranslateStr("Неправильный пароль"));
    return TResult::WrongPassword;
  }
  throttle.Succeeded();
  std::string current = stored;
  if (!stored.empty() && !IsPasswordHash(stored)) {
    current = HashPassword(password);
    orv::TFbTransaction& t = WriteTr(FMdm);
    StorePass(t, user.Id, current);
    t.Commit();
  }
  FMustSetPassword = current.empty();
  FOptions.SetVisiblePassword(!dontAsk);
  FOptions.SetIDUserApp(user.Id);
  FOptions.SetLoginToken(dontAsk ? MakeLoginToken(current, user.Id, LoginTarget(FOptions), SystemUserName()) : "");
  if (dontAsk && FOptions.LoginToken().empty()) FOptions.SetVisiblePassword(true);
  FOptions.SaveToFile(FOptions.DirectorySetting() + BaseSettingsFileName);
  return TResult::Ok;
}

void TAccessLogin::SetPassword(const std::string& password) {
  const int32_t id = FOptions.IDUserApp();
  if (id <= 0 || password.empty()) return;
  const std::string hash = HashPassword(password);
  orv::TFbTransaction& t = WriteTr(FMdm);
  StorePass(t, id, hash);
  t.Commit();
  FMustSetPassword = false;
  if (!FOptions.VisiblePassword()) {
    FOptions.SetLoginToken(MakeLoginToken(hash, id, LoginTarget(FOptions), SystemUserName()));
    FOptions.SaveToFile(FOptions.DirectorySetting() + BaseSettingsFileName);
  }
}

void TAccessLogin::Cancel() {
  FOptions.ClearPassword();
}

bool StoredLoginValid(Tmdm& mdm, const TBaseOption& options) {
  if (options.IDUserApp() <= 0 || options.LoginToken().empty()) return false;
  const std::string stored = StoredPass(mdm, options.IDUserApp());
  const std::string expected = MakeLoginToken(stored, options.IDUserApp(), LoginTarget(options), SystemUserName());
  return !expected.empty() && expected.size() == options.LoginToken().size() &&
         sodium_memcmp(expected.data(), options.LoginToken().data(), expected.size()) == 0;
}

void FillListAccess(Tmdm& mdm, TBaseOption& options) {
  options.ListObjAccess().clear();
  if (options.IDUserApp() <= 0 || !mdm.db1.Connected()) return;
  orv::TFbQuery q(ReadTr(mdm), "SELECT ID_AO, OBJ_READ, OBJ_WRITE FROM ACCESS_USER WHERE ID_UB = ?");
  q.Execute({int64_t{options.IDUserApp()}});
  while (q.Next())
    options.ListObjAccess().push_back(
        {static_cast<int32_t>(q.AsInteger("ID_AO")), q.AsInteger("OBJ_READ") != 0, q.AsInteger("OBJ_WRITE") != 0});
}

bool HasAccessRead(const TBaseOption& options, int32_t kind) {
  for (const TObjectAccess& a : options.ListObjAccess())
    if (a.IDObject == kind) return a.Read;
  return false;
}

bool HasAccessWrite(const TBaseOption& options, int32_t kind) {
  for (const TObjectAccess& a : options.ListObjAccess())
    if (a.IDObject == kind) return a.Write;
  return false;
}

bool CheckAccessRight(const TBaseOption& options, int32_t kind) {
  if (HasAccessRead(options, kind) || HasAccessWrite(options, kind)) return true;
  orv::TDialogs::ErrBox(orv::TranslateStr("У Вас нет прав на выполнение данной команды.") + "\n" +
                        orv::TranslateStr("Обратитесь к администратору"));
  return false;
}

void RegisterAccessLoader(Tmdm& mdm) {
  TBaseOption::SetFillListAccess([&mdm](TBaseOption& o) { FillListAccess(mdm, o); });
}

TUserAccessModel::TUserAccessModel(Tmdm& mdm) : FMdm(mdm) {}

TUserAccessModel::~TUserAccessModel() {
  try {
    Rollback();
  } catch (...) {
  }
}

std::vector<TUserRow> TUserAccessModel::Users() {
  std::vector<TUserRow> users = ReadUsers(WriteTr(FMdm));
  for (TUserRow& u : users)
    u.Pass.clear(); // the window never holds a password
  return users;
}

std::vector<TUserRight> TUserAccessModel::Rights(int32_t idUser) {
  std::vector<TUserRight> rights;
  orv::TFbQuery q(WriteTr(FMdm), "SELECT O.ID_AO, O.NAME_OBJECT, U.OBJ_READ, U.OBJ_WRITE FROM ACCESS_OBJECT O "
                                 "JOIN ACCESS_USER U ON U.ID_AO = O.ID_AO AND U.ID_UB = ? ORDER BY O.ID_AO");
  q.Execute({int64_t{idUser}});
  while (q.Next())
    rights.push_back({static_cast<int32_t>(q.AsInteger("ID_AO")), q.AsString("NAME_OBJECT"),
                      q.AsInteger("OBJ_READ") != 0, q.AsInteger("OBJ_WRITE") != 0});
  return rights;
}

bool TUserAccessModel::NameTaken(const std::string& name) {
  orv::TFbQuery q(WriteTr(FMdm), "SELECT COUNT(*) FROM USERS_BASE WHERE UPPER(NAME_USER) = UPPER(CAST(? AS "
                                 "VARCHAR(250)))");
  q.Execute({name});
  return q.Next() && q.AsInteger(q.FieldName(0)) > 0;
}

bool TUserAccessModel::AddUser(const std::string& rawName, const std::string& rawPassword, int32_t& idUser) {
  idUser = 0;
  const std::string name = Trim(rawName);
  const std::string password = Trim(rawPassword);
  if (name.empty()) {
    orv::TDialogs::ErrBox(orv::TranslateStr("Не введено имя пользователя"));
    return false;
  }
  if (NameTaken(name)) return true;
  orv::TFbTransaction& t = WriteTr(FMdm);
  {
    orv::TFbQuery q(t, "SELECT GEN_ID(GEN_USERS_BASE_ID, 1) AS ID FROM RDB$DATABASE");
    q.Execute();
    if (q.Next()) idUser = static_cast<int32_t>(q.AsInteger("ID"));
  }
  t.ExecuteImmediate("INSERT INTO USERS_BASE (ID_UB, NAME_USER, PASS) VALUES (?, ?, ?)",
                     {int64_t{idUser}, name, HashPassword(password)});
  t.ExecuteImmediate("EXECUTE PROCEDURE PR_ACCESS_USER_NEW_ADD(?)", {int64_t{idUser}});
  return true;
}

bool TUserAccessModel::RenameUser(int32_t idUser, const std::string& rawName, const std::string& rawPassword) {
  const std::string name = Trim(rawName);
  const std::string password = Trim(rawPassword);
  if (name.empty()) {
    orv::TDialogs::ErrBox(orv::TranslateStr("Не введено имя пользователя"));
    return false;
  }
  orv::TFbTransaction& t = WriteTr(FMdm);
  std::string oldName, stored;
  {
    orv::TFbQuery q(t, "SELECT NAME_USER, PASS FROM USERS_BASE WHERE ID_UB = ?");
    q.Execute({int64_t{idUser}});
    if (!q.Next()) return false;
    oldName = q.AsString("NAME_USER");
    stored = q.AsString("PASS");
  }
  if (name == oldName && password.empty()) return false; // unchanged: as cancelled
  if (name != oldName && NameTaken(name)) return false;
  std::string pass = stored;
  if (!password.empty())
    pass = HashPassword(password);
  else if (!stored.empty() && !IsPasswordHash(stored))
    pass = HashPassword(Unscramble(stored, oldName));
  t.ExecuteImmediate("UPDATE USERS_BASE SET NAME_USER = ?, PASS = ? WHERE ID_UB = ?", {name, pass, int64_t{idUser}});
  return true;
}

bool TUserAccessModel::DeleteUser(int32_t idUser) {
  if (idUser == 1) {
    orv::TDialogs::ErrBox(orv::TranslateStr("Удаление данного пользователя запрещено"));
    return false;
  }
  orv::TFbTransaction& t = WriteTr(FMdm);
  std::string name;
  {
    orv::TFbQuery q(t, "SELECT NAME_USER FROM USERS_BASE WHERE ID_UB = ?");
    q.Execute({int64_t{idUser}});
    if (!q.Next()) return false;
    name = q.AsString("NAME_USER");
  }
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt("Удалить пользователя \"%s\"?", {name}), orv::mtConfirmation))
    return false;
  t.ExecuteImmediate("DELETE FROM USERS_BASE WHERE ID_UB = ?", {int64_t{idUser}});
  return true;
}

bool TUserAccessModel::ToggleRight(int32_t idUser, int32_t idObject, bool writeColumn) {
  if (idUser == 1) {
    orv::TDialogs::ErrBox(orv::TranslateStr("Редактирование параметров у данного пользователя запрещено"));
    return false;
  }
  for (const TUserRight& r : Rights(idUser)) {
    if (r.IDObject != idObject) continue;
    bool read = r.Read, write = r.Write;
    if (writeColumn) {
      write = !write;
      if (write) read = true;
    } else {
      read = !read;
      if (!read) write = false;
    }
    WriteTr(FMdm).ExecuteImmediate("UPDATE ACCESS_USER SET OBJ_READ = ?, OBJ_WRITE = ? WHERE ID_UB = ? AND ID_AO = ?",
                                   {int64_t{read}, int64_t{write}, int64_t{idUser}, int64_t{idObject}});
    return true;
  }
  return false;
}

void TUserAccessModel::SetPassword(int32_t idUser, const std::string& password) {
  StorePass(WriteTr(FMdm), idUser, HashPassword(Trim(password)));
}

void TUserAccessModel::Commit() {
  if (FMdm.tr2.Active()) FMdm.tr2.Commit();
}

void TUserAccessModel::Rollback() {
  if (FMdm.tr2.Active()) FMdm.tr2.Rollback();
}

} // namespace stoverk
