// The connection settings of the database units, one object per process
// (BaseOption()): which base to open (a local file, or a file on a server,
// possibly shown under an alias), who is logged in, whether the password is
// to be asked, the user's rights, and the kernel library's folders and
// dialogs. Stored per settings folder in "BaseSettings.xml":
//
//   <Settings>
//     <Base_Connect>
//       <Server>host</Server>          only when a server is set
//       <AliasDB>..</AliasDB> <DBName>..</DBName>
//       <IDUser>3</IDUser>            -1 when missing or not a number
//       <VisiblePassword>Y</VisiblePassword>
//       <LoginToken>..</LoginToken>   only when there is one
//     </Base_Connect>
//     ...other elements, kept when the file is rewritten
//   </Settings>
//
// No password is ever written: the server login (AdminUser, AdminPassword)
// is given by the host or a test (SetServerLogin), or asked once per process
// when a server refuses the connection, and kept in memory for that server.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/OrvelConnection.h"

namespace stoverk {

// The port of the materials base's server.
inline constexpr int32_t DefaultServerPort = 14357;
inline constexpr const char* BaseSettingsFileName = "BaseSettings.xml";
inline constexpr const char* DefaultAdminUser = "SYSDBA";
// The role of the ordinary shared account of an installation.
inline constexpr const char* BaseUserRole = "ORV_BASE_USER";

// The rights of the logged-in user on one object of ACCESS_OBJECT.
struct TObjectAccess {
  int32_t IDObject = 0;
  bool Read = false;
  bool Write = false;
};

// What a connection attaches: the server part ("" for the embedded engine
// on the plain path, else "<server>/<port>") and the base file.
struct TConnectTarget {
  std::string Server;
  std::string FileName;
};

// What a login is asked for: the connection itself (the server refused
// it), or the owner of the base for a change of its structure (an upgrade)
// while the connection works through the shared account.
enum class TServerLoginKind { Connect, Owner };
// Asks for a login of a server ("" the local machine); true with user and
// password filled, false when none is given.
using TServerLoginPrompt =
    std::function<bool(const std::string& server, TServerLoginKind kind, std::string& user, std::string& password)>;

class TBaseOption {
public:
  // ClearBasePath, then ClearPassword.
  TBaseOption();
  ~TBaseOption();
  TBaseOption(const TBaseOption&) = delete;
  TBaseOption& operator=(const TBaseOption&) = delete;

  const std::string& Alias() const { return FAlias; }
  void SetAlias(const std::string& v) { FAlias = v; }
  const std::string& BaseName() const { return FBaseName; }
  void SetBaseName(const std::string& v) { FBaseName = v; }
  // Empty: the local machine (the embedded engine).
  const std::string& ServerName() const { return FServerName; }
  void SetServerName(const std::string& v) { FServerName = v; }
  // Kept for the callers; the database platform loads the client itself.
  const std::string& LibraryName() const { return FLibraryName; }
  void SetLibraryName(const std::string& v) { FLibraryName = v; }
  // The calling program's settings folder, with a trailing separator.
  const std::string& DirectorySetting() const { return FDirectorySetting; }
  void SetDirectorySetting(const std::string& v);
  const std::string& UILanguage() const { return FUILanguage; }
  void SetUILanguage(const std::string& v) { FUILanguage = v; }
  uintptr_t AppHandle() const { return FAppHandle; }
  void SetAppHandle(uintptr_t v) { FAppHandle = v; }

  // USERS_BASE.ID_UB of the logged-in user; 0 or less: nobody.
  int32_t IDUserApp() const { return FIDUserApp; }
  // Clears FirstStartDLL; a new user reloads the rights (FillListAccess);
  // a user of 0 or less sets VisiblePassword and FirstStartDLL (and drops
  // the login token).
  void SetIDUserApp(int32_t value);
  // Ask for user and password when the library is next used.
  bool VisiblePassword() const { return FVisiblePassword; }
  void SetVisiblePassword(bool v) { FVisiblePassword = v; }
  // The proof of the stored user's last login; a stored user counts only
  // with one (the login checks it).
  const std::string& LoginToken() const { return FLoginToken; }
  void SetLoginToken(const std::string& v) { FLoginToken = v; }
  // The token of this process's login (kept in memory only): the later
  // connections of the process open the user's session in the base with
  // it. Cleared with the user.
  const std::string& SessionToken() const { return FSessionToken; }
  void SetSessionToken(const std::string& v) { FSessionToken = v; }
  std::vector<TObjectAccess>& ListObjAccess() { return FListObjectAccess; }
  const std::vector<TObjectAccess>& ListObjAccess() const { return FListObjectAccess; }
  // No successful login yet in this process.
  bool FirstStartDLL() const { return FFirstStart; }
  void SetFirstStartDLL(bool v) { FFirstStart = v; }

  // The server's port (not stored).
  int32_t ServerPort() const { return FServerPort; }
  void SetServerPort(int32_t v) { FServerPort = v; }

  // The login for the current server: what SetServerLogin or the prompt
  // gave for it, else "SYSDBA" without a password.
  std::string AdminUser() const;
  std::string AdminPassword() const;
  // The login for one server ("" the local machine), kept in memory only.
  void SetServerLogin(const std::string& server, const std::string& user, const std::string& password);
  // The login given for exactly that server; false when none was given.
  bool ServerLoginOf(const std::string& server, std::string& user, std::string& password) const;
  // After a server refused the login: asks the registered prompt once per
  // server for this object; true when it gave a new login (stored).
  bool AskServerLogin(const std::string& server);
  // The owner's login for a server: the one given by SetOwnerLogin, else
  // asked once per server for this object (kept in memory); false when
  // there is none.
  bool OwnerLogin(const std::string& server, std::string& user, std::string& password);
  void SetOwnerLogin(const std::string& server, const std::string& user, const std::string& password);
  // Replaces the prompt (the window library at start-up, tests); returns
  // the previous one. Without one nothing is asked.
  static TServerLoginPrompt SetServerLoginPrompt(TServerLoginPrompt prompt);

  // Empties alias, base name and server name.
  void ClearBasePath();
  // VisiblePassword true, IDUserApp -1, rights emptied, FirstStartDLL true,
  // no login token.
  void ClearPassword();

  // Reads the five values (and the token) with their defaults; a file that
  // cannot be read or parsed counts as an empty document. A user below 0,
  // or one without a login token, forces VisiblePassword.
  void LoadFromFile(const std::string& fileName);
  // Rewrites "Base_Connect" of the file (its other elements are kept; an
  // unreadable file is replaced), atomically.
  void SaveToFile(const std::string& fileName) const;

  // "<server or localhost>/<port>:<base name>", for messages and callers.
  std::string GetDBNameForConnect() const;
  // What the connection attaches: the plain path for a local base (no
  // server name), "<server>/<port>" and the path otherwise.
  TConnectTarget ConnectTarget() const;
  // The display path: "<server>:" when a server is set, then the alias when
  // set, else the base name.
  std::string GetPathBase() const;

  // The kernel library's textures and fragments folders; "" without it.
  std::string DirectoryTexture();
  std::string DirectoryFRW();
  // The kernel library's fragment dialog on fileName; false without it.
  bool GetFileNameFRW(std::string& fileName);
  // The kernel library's preview of a drawing file; null without it.
  std::unique_ptr<orv::TBmpImage> GetBitmapFRW(const std::string& fileName, int32_t bmpWidth, int32_t bmpHeight);
  // Releases the kernel library interface.
  void NullInterface();

  // Reloads the rights of the logged-in user; the login unit registers how
  // (without it the list is emptied).
  void FillListAccess();
  using TFillListAccess = std::function<void(TBaseOption&)>;
  static TFillListAccess SetFillListAccess(TFillListAccess fill);

private:
  orv::IOrvelInterface* OrvelIntf();
  orv::IPathInterface* Paths();

  std::string FAlias, FBaseName, FServerName;
  std::string FLibraryName = "fbclient.dll";
  std::string FDirectorySetting;
  orv::TIntf<orv::IOrvelInterface> FOrvelIntf;
  std::string FUILanguage;
  uintptr_t FAppHandle = 0;
  int32_t FIDUserApp = -1;
  bool FVisiblePassword = true;
  std::string FLoginToken;
  std::string FSessionToken;
  std::vector<TObjectAccess> FListObjectAccess;
  bool FFirstStart = true;
  int32_t FServerPort = DefaultServerPort;
  std::map<std::string, std::pair<std::string, std::string>> FLogins;
  std::map<std::string, std::pair<std::string, std::string>> FOwnerLogins;
  std::set<std::string> FAsked, FAskedOwner;
};

// The process-wide settings object.
TBaseOption& BaseOption();

// The base file proposed when none is configured: the application-data
// folder + "Orvel8/Bases/Materials.fdb".
std::string DefaultBaseFileName();

} // namespace stoverk
