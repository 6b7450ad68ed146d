/*
 * Keeps the connection settings, the logged-in user and the logins of servers in memory, and reads
 * or rewrites their stored part in the settings file. Server and owner logins live in separate
 * maps keyed by server name and are never written to the file. The login prompt and the rights
 * loader are process-wide hooks guarded by one mutex; they are copied under the lock and called
 * after it is released. The kernel library interface is fetched on first need, and its absence
 * gives empty results instead of errors.
 */
#include "stoverk/Un_BaseOption.h"

#include <limits>
#include <mutex>

#include "base/OrvUtils.h"
#include "formats/NativeXml.h"
#include "platform/UserFolders.h"

namespace stoverk {

namespace {
const char* const NodeBaseConnect = "Base_Connect";

struct THooks {
  std::mutex Lock;
  TServerLoginPrompt Prompt;
  TBaseOption::TFillListAccess Fill;
};
// A function-local static is created on first use, so a hook can be registered even while other
// static objects are being initialised.
THooks& Hooks() {
  static THooks h;
  return h;
}

// The file, or an empty document when it cannot be read or parsed.
void LoadTolerant(orv::TNativeXml& doc, const std::string& fileName) {
  // Stream and XML errors are absorbed; other exceptions still reach the caller. After Clear the
  // root name is set again, so that both callers find a root to put Base_Connect under.
  try {
    doc.LoadFromFile(fileName);
  } catch (const orv::EStreamError&) {
    doc.Clear();
    doc.SetRootName("Settings");
  } catch (const orv::EXmlError&) {
    doc.Clear();
    doc.SetRootName("Settings");
  }
}
} // namespace

TBaseOption::TBaseOption() {
  ClearBasePath();
  ClearPassword();
}

TBaseOption::~TBaseOption() = default;

void TBaseOption::SetDirectorySetting(const std::string& v) {
  FDirectorySetting = v;
  // Callers append a file name directly, so "C:/Set" becomes "C:/Set/". An empty value stays
  // empty, since adding a separator would turn it into the root folder.
  if (!FDirectorySetting.empty() && FDirectorySetting.back() != '/') FDirectorySetting += '/';
}

void TBaseOption::SetIDUserApp(int32_t value) {
  FFirstStart = false;
  // The id is stored before the rights are loaded because the loader receives this object and can
  // ask it for the user. Setting the same id again does not reload the rights.
  if (value != FIDUserApp) {
    FIDUserApp = value;
    FillListAccess();
  }
  // Runs after the first step and overrides it: for 0 or -1 FirstStart ends up true again, even
  // when the id did not change.
  if (FIDUserApp <= 0) {
    FVisiblePassword = true;
    FFirstStart = true;
    FLoginToken.clear();
    FSessionToken.clear();
  }
}

std::string TBaseOption::AdminUser() const {
  auto it = FLogins.find(FServerName);
  return it != FLogins.end() ? it->second.first : DefaultAdminUser;
}

std::string TBaseOption::AdminPassword() const {
  auto it = FLogins.find(FServerName);
  return it != FLogins.end() ? it->second.second : std::string();
}

void TBaseOption::SetServerLogin(const std::string& server, const std::string& user, const std::string& password) {
  // A second call for the same server replaces the earlier login. An empty user name is stored as
  // the default one.
  FLogins[server] = {user.empty() ? std::string(DefaultAdminUser) : user, password};
}

bool TBaseOption::ServerLoginOf(const std::string& server, std::string& user, std::string& password) const {
  auto it = FLogins.find(server);
  if (it == FLogins.end()) return false;
  user = it->second.first;
  password = it->second.second;
  return true;
}

namespace {
// Returns a copy so that the prompt runs without the mutex held; a prompt that itself called
// SetServerLoginPrompt would otherwise block on it.
TServerLoginPrompt CurrentPrompt() {
  std::lock_guard<std::mutex> g(Hooks().Lock);
  return Hooks().Prompt;
}
} // namespace

bool TBaseOption::AskServerLogin(const std::string& server) {
  // The server is marked before the prompt runs, so a refusal or a missing prompt also uses up the
  // one attempt. For "srv1" the first call may ask; the second returns false at once, even if a
  // login was stored.
  if (!FAsked.insert(server).second) return false;
  TServerLoginPrompt prompt = CurrentPrompt();
  auto it = FLogins.find(server);
  // A known user name is offered again, but the password starts out empty.
  std::string user = it != FLogins.end() ? it->second.first : std::string(DefaultAdminUser), password;
  if (!prompt || !prompt(server, TServerLoginKind::Connect, user, password)) return false;
  SetServerLogin(server, user, password);
  return true;
}

// A stored owner login is returned on every call; the limit of one question applies while there is
// none. On false the two output arguments keep their old values, because the prompt works on local
// copies.
bool TBaseOption::OwnerLogin(const std::string& server, std::string& user, std::string& password) {
  auto it = FOwnerLogins.find(server);
  if (it == FOwnerLogins.end()) {
    if (!FAskedOwner.insert(server).second) return false;
    TServerLoginPrompt prompt = CurrentPrompt();
    std::string u = DefaultAdminUser, p;
    if (!prompt || !prompt(server, TServerLoginKind::Owner, u, p)) return false;
    SetOwnerLogin(server, u, p);
    it = FOwnerLogins.find(server);
  }
  user = it->second.first;
  password = it->second.second;
  return true;
}

void TBaseOption::SetOwnerLogin(const std::string& server, const std::string& user, const std::string& password) {
  FOwnerLogins[server] = {user.empty() ? std::string(DefaultAdminUser) : user, password};
}

TServerLoginPrompt TBaseOption::SetServerLoginPrompt(TServerLoginPrompt prompt) {
  std::lock_guard<std::mutex> g(Hooks().Lock);
  return std::exchange(Hooks().Prompt, std::move(prompt));
}

void TBaseOption::ClearBasePath() {
  FAlias.clear();
  FBaseName.clear();
  FServerName.clear();
}

// Forgets the user but not the server and owner logins, which stay usable for the next connection.
void TBaseOption::ClearPassword() {
  FVisiblePassword = true;
  FIDUserApp = -1;
  FListObjectAccess.clear();
  FFirstStart = true;
  FLoginToken.clear();
  FSessionToken.clear();
}

void TBaseOption::LoadFromFile(const std::string& fileName) {
  orv::TNativeXml doc("Settings");
  LoadTolerant(doc, fileName);
  orv::TXmlNode node = doc.Root().NodeFindOrCreate(NodeBaseConnect);
  FServerName = node.ReadString("Server");
  FAlias = node.ReadString("AliasDB");
  FBaseName = node.ReadString("DBName");
  const int64_t id = node.ReadInt64("IDUser", -1);
  // An id that does not fit is treated as missing instead of being cut: 3000000000 becomes -1. The
  // field is set directly, so loading a file does not reload the rights.
  FIDUserApp = id >= std::numeric_limits<int32_t>::min() && id <= std::numeric_limits<int32_t>::max()
                   ? static_cast<int32_t>(id)
                   : -1;
  FVisiblePassword = node.ReadBool("VisiblePassword", true);
  FLoginToken = node.ReadString("LoginToken");
  // A user id in the file is no login by itself: without the token of a
  // login the password is asked again.
  if (FIDUserApp < 0 || FLoginToken.empty()) FVisiblePassword = true;
}

void TBaseOption::SaveToFile(const std::string& fileName) const {
  orv::TNativeXml doc("Settings");
  // The existing file is read first so that its other elements survive the rewrite.
  LoadTolerant(doc, fileName);
  doc.SetXmlFormat(orv::TXmlFormat::xfReadable);
  orv::TXmlNode node = doc.Root().NodeFindOrCreate(NodeBaseConnect);
  // Emptied before writing because Server and LoginToken are left out when empty; old values would
  // otherwise remain in the file.
  node.NodesClear();
  if (!FServerName.empty()) node.WriteString("Server", FServerName);
  node.WriteString("AliasDB", FAlias);
  node.WriteString("DBName", FBaseName);
  node.WriteInteger("IDUser", FIDUserApp);
  node.WriteBool("VisiblePassword", FVisiblePassword);
  if (!FLoginToken.empty()) node.WriteString("LoginToken", FLoginToken);
  doc.SaveToFile(fileName);
}

// With no server, port 14357 and base "C:/b.fdb" this gives "localhost/14357:C:/b.fdb".
// ConnectTarget leaves the server part empty in that case, so this text is not what a local
// connection attaches.
std::string TBaseOption::GetDBNameForConnect() const {
  return (FServerName.empty() ? std::string("localhost") : FServerName) + "/" + std::to_string(FServerPort) + ":" +
         FBaseName;
}

TConnectTarget TBaseOption::ConnectTarget() const {
  TConnectTarget t;
  if (!FServerName.empty()) t.Server = FServerName + "/" + std::to_string(FServerPort);
  t.FileName = FBaseName;
  return t;
}

// Server "srv" with alias "Main" gives "srv:Main"; without the alias the base name takes its
// place.
std::string TBaseOption::GetPathBase() const {
  std::string s;
  if (!FServerName.empty()) s = FServerName + ":";
  return s + (FAlias.empty() ? FBaseName : FAlias);
}

// A failed attempt leaves the pointer empty, so the next call tries again. The returned pointer is
// borrowed from FOrvelIntf and must not be kept past NullInterface.
orv::IOrvelInterface* TBaseOption::OrvelIntf() {
  if (!FOrvelIntf) {
    try {
      orv::GetOrvelInterface(FOrvelIntf);
    } catch (const orv::Exception&) {
      FOrvelIntf.Reset();
    }
  }
  return FOrvelIntf.Get();
}

orv::IPathInterface* TBaseOption::Paths() {
  orv::IOrvelInterface* intf = OrvelIntf();
  return intf ? intf->GetPathInterface() : nullptr;
}

std::string TBaseOption::DirectoryTexture() {
  std::string path;
  if (orv::IPathInterface* p = Paths()) p->GetPathTEXTUR(path);
  return path;
}

std::string TBaseOption::DirectoryFRW() {
  std::string path;
  if (orv::IPathInterface* p = Paths()) p->GetPathFRW(path);
  return path;
}

bool TBaseOption::GetFileNameFRW(std::string& fileName) {
  orv::IOrvelInterface* intf = OrvelIntf();
  return intf && intf->SelectFileFRW(fileName);
}

std::unique_ptr<orv::TBmpImage> TBaseOption::GetBitmapFRW(const std::string& fileName, int32_t bmpWidth,
                                                          int32_t bmpHeight) {
  orv::IOrvelInterface* intf = OrvelIntf();
  return intf ? intf->GetFilePreview(fileName, bmpWidth, bmpHeight) : nullptr;
}

void TBaseOption::NullInterface() {
  FOrvelIntf.Reset();
}

void TBaseOption::FillListAccess() {
  TFillListAccess fill;
  {
    std::lock_guard<std::mutex> g(Hooks().Lock);
    fill = Hooks().Fill;
  }
  // The old rights are removed before the hook runs, so they cannot carry over to the new user,
  // and without a hook the list stays empty.
  FListObjectAccess.clear();
  if (fill) fill(*this);
}

TBaseOption::TFillListAccess TBaseOption::SetFillListAccess(TFillListAccess fill) {
  std::lock_guard<std::mutex> g(Hooks().Lock);
  return std::exchange(Hooks().Fill, std::move(fill));
}

TBaseOption& BaseOption() {
  static TBaseOption options;
  return options;
}

std::string DefaultBaseFileName() {
  // The folder is joined without adding a separator, so GetSpecialFolder has to return it with one
  // at the end.
  return orv::GetSpecialFolder(orv::CSIDL_APPDATA) + "Orvel8/Bases/Materials.fdb";
}

} // namespace stoverk
