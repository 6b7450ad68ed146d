/*
 * Handles logins to the materials base and the users' rights. Login turns the typed password into
 * a proof with the user's salt and sends it with a fresh token; on success the token goes into the
 * options, from which StoredLoginValid and OpenUserSession can log in without a password.
 * FillListAccess copies the user's rights into the options, where the access checks read them
 * without a query. TUserAccessModel edits users and rights in the write transaction tr2, which
 * stays open until its Commit or Rollback.
 */
#include "stoverk/Un_AccessLogin.h"

#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <pwd.h>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/firebird/FbDatabase.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_BaseProcedures.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

namespace {

// Turns UTF-8 into code points so that the cipher below works on characters, not bytes: D0 90
// gives (0x10 << 6) | 0x10 = 0x410. A stray byte, or a lead byte whose sequence would run past the
// end, is taken alone with its own value, so the loop advances by at least one byte and reads
// nothing beyond the text.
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

// The key repeats over the text, and the remainder keeps the addend below 977, far from
// overflowing the sums in Scramble. An empty user name adds nothing.
int32_t KeyAt(const std::u32string& key, size_t i) {
  return key.empty() ? 0 : static_cast<int32_t>(key[i % key.size()] % 977);
}

// The exclusive-or pass (its own inverse): the key walked from its end.
void XorPass(std::u32string& s, const std::u32string& key) {
  if (key.empty()) return;
  for (size_t i = 0; i < s.size(); ++i) {
    const char32_t k = key[key.size() - 1 - i % key.size()];
    // Only the low 5 bits change, so a character stays within its block of 32 and thus in 32 to
    // 127; the Cyrillic branch likewise stays in 0x400 to 0x4FF. A second pass therefore takes the
    // same branch and restores the text.
    if (InRange(s[i]))
      s[i] = First + ((s[i] - First) ^ (k & 0x1F));
    else if (Cyrillic(s[i]))
      s[i] = 0x400 + ((s[i] - 0x400) ^ (k & 0xFF));
  }
}

// The C++ remainder keeps the sign of the dividend, so the negative differences of Unscramble need
// the extra turn: -63 % 96 is -63, and -63 + 96 = 33.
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

// Started on first use and left running, so later reads share it.
orv::TFbTransaction& ReadTr(Tmdm& mdm) {
  if (!mdm.tr1.Active()) mdm.tr1.Start();
  return mdm.tr1;
}
// Left open across calls, so that several edits form one unit until TUserAccessModel commits or
// rolls back.
orv::TFbTransaction& WriteTr(Tmdm& mdm) {
  if (!mdm.tr2.Active()) mdm.tr2.Start();
  return mdm.tr2;
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The first value of a one-row procedure call.
int64_t CallValue(orv::TFbTransaction& t, const std::string& sql, const std::vector<orv::TFbValue>& params,
                  const char* column) {
  orv::TFbQuery q(t, sql);
  q.Execute(params);
  // A missing row gives 0, which the callers that test for 1 take as a refusal.
  return q.Next() ? q.AsInteger(column) : 0;
}

// A change of users or rights in the base; -1 (no administrator's session)
// shows the rights message.
int64_t Change(Tmdm& mdm, const std::string& sql, const std::vector<orv::TFbValue>& params) {
  const int64_t res = CallValue(WriteTr(mdm), sql, params, "RES");
  if (res < 0)
    orv::TDialogs::ErrBox(orv::TranslateStr("У Вас нет прав на выполнение данной команды.") + "\n" +
                          orv::TranslateStr("Обратитесь к администратору"));
  return res;
}

// Two digits of either case make one byte. An odd length or a foreign character clears ok and
// yields an empty text; valid empty input yields the same, so callers must look at ok.
std::string Unhex(const std::string& hex, bool& ok) {
  std::string out;
  ok = hex.size() % 2 == 0;
  auto nibble = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    ok = false;
    return 0;
  };
  for (size_t i = 0; ok && i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
  return ok ? out : std::string();
}

constexpr size_t HashBytes = 32;
constexpr size_t SaltBytes = crypto_pwhash_SALTBYTES;
const std::string Argon2Head = "$argon2id$v=19$";

std::string Base64(const unsigned char* p, size_t n) {
  // The length macro counts the closing zero byte, which the resize below cuts off.
  std::string out(sodium_base64_ENCODED_LEN(n, sodium_base64_VARIANT_ORIGINAL_NO_PADDING), '\0');
  sodium_bin2base64(out.data(), out.size(), p, n, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

bool Unbase64(const std::string& text, std::string& out) {
  // Four characters carry three bytes, so a buffer as long as the text is large enough. With no
  // end pointer given, sodium_base642bin fails on leftover characters instead of stopping in front
  // of them.
  out.assign(text.size(), '\0');
  size_t n = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr, &n,
                        nullptr, sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0)
    return false;
  out.resize(n);
  return true;
}

// The limits and the salt of "$argon2id$v=19$m=<KiB>,t=<passes>,p=1$<salt>".
bool ParseSalt(const std::string& salt, unsigned long long& ops, size_t& mem, std::string& saltBytes) {
  if (salt.rfind(Argon2Head, 0) != 0) return false;
  unsigned long long m = 0, t = 0, par = 0;
  int used = 0;
  const std::string rest = salt.substr(Argon2Head.size());
  // sscanf reports 3 conversions even if the "$" after p= is absent; used is set only once that
  // "$" has matched, so it proves that a salt part begins there. libsodium computes with one lane,
  // hence p must be 1.
  if (std::sscanf(rest.c_str(), "m=%llu,t=%llu,p=%llu$%n", &m, &t, &par, &used) != 3 || used <= 0 || par != 1)
    return false;
  // m is in KiB, so the upper limit is 4 GiB. Together with at most 64 passes it bounds the memory
  // and time that a stored text can make PasswordProof spend.
  if (m < crypto_pwhash_MEMLIMIT_MIN / 1024 || m > 4ULL * 1024 * 1024 || t < crypto_pwhash_OPSLIMIT_MIN || t > 64)
    return false;
  if (!Unbase64(rest.substr(static_cast<size_t>(used)), saltBytes) || saltBytes.size() != SaltBytes) return false;
  ops = t;
  mem = static_cast<size_t>(m) * 1024;
  return true;
}

// sodium_init gives 1 when the library is already set up, so only a negative result is a failure;
// HashPassword then throws instead of returning a text to store.
const bool SodiumReady = sodium_init() >= 0;

} // namespace

// Each character in the range is shifted by a running state and the key, and the state then takes
// in the result, so equal letters come out differently. "AB" with an empty name: the state starts
// at (2 * 37 + 11) % 96 = 85; "A" is 33, 33 + 85 gives 22, which is "6"; the state becomes (85 * 7
// + 22 + 3) % 96 = 44; "B" is 34, 34 + 44 = 78, which is "n". Characters outside the range leave
// the state alone but still use up a key position.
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

// Undoes Scramble backwards, the exclusive-or first. Both steps keep the number of characters, so
// the starting state comes out the same, and the state must advance with the stored value, not the
// recovered one. For "6n" with an empty name: 22 - 85 = -63, which Mod turns into 33, "A".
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

// Recognises the older form that ends in the hash itself; the "#" marks the newer form with the
// SHA-256 of the proof.
bool IsPasswordHash(const std::string& stored) {
  return stored.rfind("$argon2id$", 0) == 0 && stored.find('#') == std::string::npos;
}

// Hashes the bytes the digits stand for, not the digits as text: "ab" is the single byte 0xAB. Bad
// hex gives an empty text.
std::string Sha256Hex(const std::string& hex) {
  bool ok = false;
  const std::string bytes = Unhex(hex, ok);
  if (!ok) return "";
  unsigned char out[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(out, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return Hex(out, sizeof out);
}

// Builds the salt text first and runs it through PasswordProof, the same path a login takes, so
// both sides derive the proof alike. What is stored is the salt text, "#" and the SHA-256 of the
// proof, not the proof. An empty password stays an empty text, meaning none is set.
std::string HashPassword(const std::string& password) {
  if (password.empty()) return "";
  unsigned char salt[SaltBytes];
  randombytes_buf(salt, sizeof salt);
  const std::string text = Argon2Head + "m=" + std::to_string(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024) +
                           ",t=" + std::to_string(crypto_pwhash_OPSLIMIT_INTERACTIVE) + ",p=1$" +
                           Base64(salt, sizeof salt);
  const std::string proof = SodiumReady ? PasswordProof(text, password) : std::string();
  // A proof is 64 hex digits, so this catches both the "-" of a failed computation and the empty
  // text left when libsodium did not start.
  if (proof.size() != HashBytes * 2) throw orv::EFbError(orv::TranslateStr("Не удалось сохранить пароль"));
  return text + "#" + Sha256Hex(proof);
}

std::string PasswordSalt(const std::string& stored) {
  const size_t hash = stored.rfind('#');
  return hash == std::string::npos ? std::string() : stored.substr(0, hash);
}

// An empty salt stands for a user without a password: an empty password then gives an empty proof
// and any other gives "-". The same "-" covers an unreadable salt and a failed computation, such
// as too little memory; it can't equal a real proof of 64 hex digits.
std::string PasswordProof(const std::string& salt, const std::string& password) {
  if (salt.empty()) return password.empty() ? std::string() : std::string("-");
  unsigned long long ops = 0;
  size_t mem = 0;
  std::string saltBytes;
  if (!ParseSalt(salt, ops, mem, saltBytes)) return "-";
  unsigned char out[HashBytes];
  if (crypto_pwhash(out, sizeof out, password.data(), password.size(),
                    reinterpret_cast<const unsigned char*>(saltBytes.data()), ops, mem,
                    crypto_pwhash_ALG_ARGON2ID13) != 0)
    return "-";
  const std::string hex = Hex(out, sizeof out);
  // A plain memset on an array about to go out of scope may be optimised away; sodium_memzero is
  // not.
  sodium_memzero(out, sizeof out);
  return hex;
}

// Brings a password from an older base into the "#" form. Scrambled text is recovered and hashed
// anew; an Argon2 hash is converted without knowing the password, because its bytes are the proof
// itself. Only older values may be passed: a text already in the "#" form fails IsPasswordHash and
// would be unscrambled and hashed again.
std::string StoredPassFromOlder(const std::string& stored, const std::string& userName) {
  if (stored.empty()) return "";
  if (!IsPasswordHash(stored)) return HashPassword(Unscramble(stored, userName));
  // "$argon2id$v=19$m=..,t=..,p=1$<salt>$<hash>": the salt part stays, the
  // hash is kept as its SHA-256.
  const size_t dollar = stored.rfind('$');
  std::string raw;
  unsigned long long ops = 0;
  size_t mem = 0;
  std::string saltBytes;
  const std::string salt = stored.substr(0, dollar);
  if (!ParseSalt(salt, ops, mem, saltBytes) || !Unbase64(stored.substr(dollar + 1), raw) || raw.size() != HashBytes)
    return stored; // unreadable: no login takes it, an administrator sets a new one
  // The hash goes through Hex so that Sha256Hex sees the same input as in HashPassword; the old
  // password keeps matching.
  return salt + "#" + Sha256Hex(Hex(reinterpret_cast<const unsigned char*>(raw.data()), raw.size()));
}

std::string NewLoginToken() {
  unsigned char token[32];
  randombytes_buf(token, sizeof token);
  return Hex(token, sizeof token);
}

// getpwuid gives null for a user id without an account entry; the number then serves as the name.
std::string SystemUserName() {
  if (const passwd* p = ::getpwuid(::geteuid())) return p->pw_name;
  return std::to_string(::geteuid());
}

// A base on server "srv" gives "srv:" and the file name, a local one the bare file name. Password
// and token logins both send this text, so they must build it alike.
std::string LoginTarget(const TBaseOption& options) {
  const TConnectTarget t = options.ConnectTarget();
  return t.Server.empty() ? t.FileName : t.Server + ":" + t.FileName;
}

// The first two failures cost nothing; from the third on the delay is 1, 2, 4, 8 and 16 seconds,
// then 30. The inner min keeps the shift at 5 or less however many failures pile up. The rest is
// rounded up, so a blocked login is not told 0: four failures and 500 ms passed leave 1500 ms,
// reported as 2.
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

// One counter for the whole process, so opening a new login window or picking another user does
// not reset the delay.
TLoginThrottle& LoginThrottle() {
  static TLoginThrottle throttle;
  return throttle;
}

std::vector<TUserRow> ReadUsers(orv::TFbTransaction& t) {
  std::vector<TUserRow> users;
  orv::TFbQuery q(t, "SELECT ID_UB, NAME_USER FROM PR_USERS_LIST");
  q.Execute();
  while (q.Next())
    users.push_back({static_cast<int32_t>(q.AsInteger("ID_UB")), q.AsString("NAME_USER"), std::string()});
  return users;
}

// Login's index refers to this list, read once here.
TAccessLogin::TAccessLogin(Tmdm& mdm, TBaseOption& options) : FMdm(mdm), FOptions(options) {
  FUsers = ReadUsers(ReadTr(mdm));
}

// Checks the index and the delay before touching the base. The options are changed and saved only
// after the base has accepted the proof, so a refused attempt leaves the earlier login data as it
// was.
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
  // If no row comes back the salt stays empty, and PasswordProof treats the user as one without a
  // password.
  std::string salt;
  {
    orv::TFbQuery q(ReadTr(FMdm), "SELECT SALT FROM PR_USER_PASS_SALT(?)");
    q.Execute({int64_t{user.Id}});
    if (q.Next()) salt = q.AsString("SALT");
  }
  const std::string token = NewLoginToken();
  bool ok = false;
  {
    // A transaction of its own, committed whatever the answer, keeps the login apart from the
    // long-running tr1 and tr2.
    orv::TFbTransaction t(FMdm.db1);
    ok = CallValue(t, "SELECT RES FROM PR_USER_LOGIN(?, ?, ?, ?, ?)",
                   {int64_t{user.Id}, PasswordProof(salt, password), token, LoginTarget(FOptions), SystemUserName()},
                   "RES") == 1;
    t.Commit();
  }
  if (!ok) {
    throttle.Failed(now);
    orv::TDialogs::ErrBox(orv::TranslateStr("Неправильный пароль"));
    return TResult::WrongPassword;
  }
  throttle.Succeeded();
  // An accepted login with an empty salt means that no password is set yet; the flag stays up
  // until SetPassword succeeds.
  FMustSetPassword = salt.empty();
  // A user without a password is asked again.
  const bool remember = dontAsk && !salt.empty();
  FOptions.SetVisiblePassword(!remember);
  FOptions.SetIDUserApp(user.Id);
  FOptions.SetSessionToken(token);
  // Without the wish to be remembered an empty text is written, which also wipes a token kept from
  // an earlier login.
  FOptions.SetLoginToken(remember ? token : "");
  FOptions.SaveToFile(FOptions.DirectorySetting() + BaseSettingsFileName);
  return TResult::Ok;
}

// Works on the user id that Login put into the options, so it has to follow a successful Login. An
// empty password is ignored and leaves the request for one standing.
void TAccessLogin::SetPassword(const std::string& password) {
  const int32_t id = FOptions.IDUserApp();
  if (id <= 0 || password.empty()) return;
  orv::TFbTransaction t(FMdm.db1);
  const int64_t res =
      CallValue(t, "SELECT RES FROM PR_USER_SET_PASS(?, ?)", {int64_t{id}, HashPassword(password)}, "RES");
  t.Commit();
  if (res == 1) FMustSetPassword = false;
}

void TAccessLogin::Cancel() {
  FOptions.ClearPassword();
}

namespace {
// A database error counts as a failed login instead of reaching the caller, who can then ask for
// the password.
bool TokenLogin(Tmdm& mdm, const TBaseOption& options, const std::string& token) {
  if (options.IDUserApp() <= 0 || token.empty() || !mdm.db1.Connected()) return false;
  orv::TFbTransaction t(mdm.db1);
  bool ok = false;
  try {
    ok = CallValue(t, "SELECT RES FROM PR_USER_TOKEN_LOGIN(?, ?, ?, ?)",
                   {int64_t{options.IDUserApp()}, token, LoginTarget(options), SystemUserName()}, "RES") == 1;
    t.Commit();
  } catch (const orv::EFbError&) {
    ok = false;
  }
  return ok;
}
} // namespace

// Tries the token kept from a remembered login; it is empty, and so refused without a query, when
// the user chose to be asked again.
bool StoredLoginValid(Tmdm& mdm, const TBaseOption& options) {
  return TokenLogin(mdm, options, options.LoginToken());
}

// Uses the token of the current login, which Login sets whether or not the user is to be
// remembered.
bool OpenUserSession(Tmdm& mdm, const TBaseOption& options) {
  return TokenLogin(mdm, options, options.SessionToken());
}

void FillListAccess(Tmdm& mdm, TBaseOption& options) {
  // Cleared before the checks, so that without a user or a connection no rights of a previous user
  // remain.
  options.ListObjAccess().clear();
  if (options.IDUserApp() <= 0 || !mdm.db1.Connected()) return;
  orv::TFbQuery q(ReadTr(mdm), "SELECT ID_AO, OBJ_READ, OBJ_WRITE FROM ACCESS_USER WHERE ID_UB = ?");
  q.Execute({int64_t{options.IDUserApp()}});
  while (q.Next())
    options.ListObjAccess().push_back(
        {static_cast<int32_t>(q.AsInteger("ID_AO")), q.AsInteger("OBJ_READ") != 0, q.AsInteger("OBJ_WRITE") != 0});
}

// A kind without an entry in the list counts as forbidden; HasAccessWrite does the same.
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

// Either right is enough here. Code that is about to write has to ask HasAccessWrite as well.
bool CheckAccessRight(const TBaseOption& options, int32_t kind) {
  if (HasAccessRead(options, kind) || HasAccessWrite(options, kind)) return true;
  orv::TDialogs::ErrBox(orv::TranslateStr("У Вас нет прав на выполнение данной команды.") + "\n" +
                        orv::TranslateStr("Обратитесь к администратору"));
  return false;
}

void RegisterAccessLoader(Tmdm& mdm) {
  // The lambda holds mdm by reference, so the Tmdm must outlive the use of the loader.
  TBaseOption::SetFillListAccess([&mdm](TBaseOption& o) { FillListAccess(mdm, o); });
}

TUserAccessModel::TUserAccessModel(Tmdm& mdm) : FMdm(mdm) {}

// Edits that were not committed are dropped. An exception leaving a destructor would end the
// program, hence the catch of everything.
TUserAccessModel::~TUserAccessModel() {
  try {
    Rollback();
  } catch (...) {
  }
}

// Reads through the write transaction, so that users added or renamed but not yet committed are
// seen.
std::vector<TUserRow> TUserAccessModel::Users() {
  return ReadUsers(WriteTr(FMdm));
}

// The join passes over objects that have no ACCESS_USER row for this user; ToggleRight finds no
// such object and returns false.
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

// idUser is zeroed first, so a refused call does not leave an old id behind. The new user is
// pending until Commit.
bool TUserAccessModel::AddUser(const std::string& rawName, const std::string& rawPassword, int32_t& idUser) {
  idUser = 0;
  const std::string name = Trim(rawName);
  const std::string password = Trim(rawPassword);
  if (name.empty()) {
    orv::TDialogs::ErrBox(orv::TranslateStr("Не введено имя пользователя"));
    return false;
  }
  const int64_t res = Change(FMdm, "SELECT RES FROM PR_USER_ADD(?, ?)", {name, HashPassword(password)});
  if (res < 0) return false;
  idUser = static_cast<int32_t>(res);
  return true;
}

bool TUserAccessModel::RenameUser(int32_t idUser, const std::string& rawName, const std::string& rawPassword) {
  const std::string name = Trim(rawName);
  const std::string password = Trim(rawPassword);
  if (name.empty()) {
    orv::TDialogs::ErrBox(orv::TranslateStr("Не введено имя пользователя"));
    return false;
  }
  std::string oldName;
  bool found = false;
  for (const TUserRow& u : ReadUsers(WriteTr(FMdm)))
    if (u.Id == idUser) {
      oldName = u.Name;
      found = true;
    }
  if (!found) return false;
  // A new password under the same name still goes through, so the password can be changed alone.
  if (name == oldName && password.empty()) return false; // unchanged: as cancelled
  const orv::TFbValue pass = password.empty() ? orv::TFbValue{} : orv::TFbValue{HashPassword(password)};
  return Change(FMdm, "SELECT RES FROM PR_USER_RENAME(?, ?, ?)", {int64_t{idUser}, name, pass}) == 1;
}

bool TUserAccessModel::DeleteUser(int32_t idUser) {
  // User 1 can be neither deleted here nor have rights changed in ToggleRight; both refuse before
  // reading the base.
  if (idUser == 1) {
    orv::TDialogs::ErrBox(orv::TranslateStr("Удаление данного пользователя запрещено"));
    return false;
  }
  std::string name;
  bool found = false;
  for (const TUserRow& u : ReadUsers(WriteTr(FMdm)))
    if (u.Id == idUser) {
      name = u.Name;
      found = true;
    }
  // A user who is gone from the list ends the call before the question is asked.
  if (!found) return false;
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt("Удалить пользователя \"%s\"?", {name}), orv::mtConfirmation))
    return false;
  return Change(FMdm, "SELECT RES FROM PR_USER_DELETE(?)", {int64_t{idUser}}) == 1;
}

// Flips one column and adjusts the other so that writing does not come without reading. From no
// rights, toggling write gives both; toggling read after that takes both away.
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
    return Change(FMdm, "SELECT RES FROM PR_ACCESS_USER_SET(?, ?, ?, ?)",
                  {int64_t{idUser}, int64_t{idObject}, int64_t{read}, int64_t{write}}) == 1;
  }
  return false;
}

// Unlike TAccessLogin::SetPassword, an empty password is passed on: HashPassword gives an empty
// text, which leaves the user without one.
void TUserAccessModel::SetPassword(int32_t idUser, const std::string& password) {
  Change(FMdm, "SELECT RES FROM PR_USER_SET_PASS(?, ?)", {int64_t{idUser}, HashPassword(Trim(password))});
}

// Ends the unit of all edits made since the last Commit or Rollback; the next call that needs tr2
// starts it again.
void TUserAccessModel::Commit() {
  if (FMdm.tr2.Active()) FMdm.tr2.Commit();
}

void TUserAccessModel::Rollback() {
  if (FMdm.tr2.Active()) FMdm.tr2.Rollback();
}

} // namespace stoverk
