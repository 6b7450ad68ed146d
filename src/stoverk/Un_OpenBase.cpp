/*
 * Lets the user choose a materials base, as a local file or as an alias or path on a named
 * computer, and connects to it. TAliasRegistry holds one connection to a server's alias database
 * and runs each operation in a transaction of its own. TOpenBaseChooser keeps the window's fields:
 * LoadAliases refills its alias map, Accept turns the fields into options and has Tmdm connect.
 * When that fails Accept puts the old options back, and Cancel relies on them to reopen the former
 * base.
 */
#include "stoverk/Un_OpenBase.h"

#include <algorithm>
#include <filesystem>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/firebird/FbDatabase.h"
#include "stoverk/Un_BaseErrors.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_ExtEmptyBase.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

namespace {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

} // namespace

TAliasRegistry::TAliasRegistry(const TBaseOption& options) : FOptions(options) {}

TAliasRegistry::~TAliasRegistry() {
  Close();
}

std::string TAliasRegistry::Target(const std::string& host) const {
  return host + "/" + std::to_string(FOptions.ServerPort()) + ":" + AliasRegistryName;
}

bool TAliasRegistry::Connected() const {
  return FDb && FDb->Connected();
}

// Runs from Open, after errors and from the destructor, so it must bear repeated calls and must
// not throw; FDb is dropped even when Detach fails.
void TAliasRegistry::Close() {
  if (!FDb) return;
  try {
    FDb->Detach();
  } catch (...) {
  }
  FDb.reset();
}

bool TAliasRegistry::Open(const std::string& host) {
  Close();
  FDb = std::make_unique<orv::TFbDatabase>();
  orv::TFbConnectParams& p = FDb->Params();
  p.Server = host + "/" + std::to_string(FOptions.ServerPort());
  p.FileName = AliasRegistryName;
  p.CharSet = "UTF8";
  // Only what was given for this very host is sent.
  std::string user = DefaultAdminUser, password;
  // Only localhost gets a second lookup when the first answers false, so a login found that way
  // goes to no other computer.
  if (!FOptions.ServerLoginOf(host, user, password) && host == "localhost") FOptions.ServerLoginOf("", user, password);
  p.User = user;
  p.Password = password;
  try {
    FDb->Attach();
    return true;
  } catch (const std::exception& e) {
    Close();
    const std::string head = orv::TranslateStr("Ошибка при подключении к базе псевдонимов");
    if (host == "localhost")
      orv::TDialogs::ErrBox(head + ".\n" + orv::TranslateStr("Переустановите Firebird 2.5"));
    else
      orv::TDialogs::ErrBox(head + ":\n" + BaseErrorText(e));
    return false;
  }
}

// Reads only rows of kind AliasKindMaterials, the kind Add and Delete are also limited to. Without
// a connection the list is empty, just as for a registry that has no aliases.
std::vector<TAliasRow> TAliasRegistry::Rows() {
  std::vector<TAliasRow> rows;
  if (!Connected()) return rows;
  orv::TFbTransaction t(*FDb, orv::TFbTransactionKind::Read);
  t.Start();
  orv::TFbQuery q(t, "SELECT KODBASE, KOD_TYPE, NAMEALIAS, FULLPATH FROM ORVEL_BASE WHERE KOD_TYPE = ? "
                     "ORDER BY NAMEALIAS");
  q.Execute({int64_t{AliasKindMaterials}});
  while (q.Next())
    rows.push_back({static_cast<int32_t>(q.AsInteger("KODBASE")), q.AsString("NAMEALIAS"), q.AsString("FULLPATH")});
  return rows;
}

// Blank input is reported here, but a missing connection or a name already in use just returns
// false, without a message.
bool TAliasRegistry::Add(const std::string& rawName, const std::string& rawPath) {
  const std::string name = Trim(rawName);
  const std::string path = Trim(rawPath);
  if (name.empty() || path.empty()) {
    orv::TDialogs::ErrBox(orv::TranslateStr("Некорректно введены данные"));
    return false;
  }
  if (!Connected()) return false;
  orv::TFbTransaction t(*FDb);
  t.Start();
  {
    // The comparison ignores case: "Base1" is refused when "BASE1" exists. The CAST gives the
    // parameter a type, which Firebird cannot infer inside UPPER.
    orv::TFbQuery q(t, "SELECT COUNT(*) FROM ORVEL_BASE WHERE KOD_TYPE = ? AND UPPER(NAMEALIAS) = UPPER(CAST(? AS "
                       "VARCHAR(250)))");
    q.Execute({int64_t{AliasKindMaterials}, name});
    if (q.Next() && q.AsInteger(q.FieldName(0)) > 0) {
      q.Close();
      t.Rollback();
      return false;
    }
  }
  // The key comes from a generator, which works outside transaction control, so two connections
  // adding at once get different keys.
  t.ExecuteImmediate("INSERT INTO ORVEL_BASE (KODBASE, KOD_TYPE, NAMEALIAS, FULLPATH) VALUES "
                     "(GEN_ID(GEN_ORVEL_BASE_ID, 1), ?, ?, ?)",
                     {int64_t{AliasKindMaterials}, name, path});
  t.Commit();
  return true;
}

void TAliasRegistry::Delete(int32_t key) {
  if (!Connected()) return;
  orv::TFbTransaction t(*FDb);
  t.Start();
  t.ExecuteImmediate("DELETE FROM ORVEL_BASE WHERE KODBASE = ? AND KOD_TYPE = ?",
                     {int64_t{key}, int64_t{AliasKindMaterials}});
  t.Commit();
}

// Keys are case-sensitive, and of several rows with the same name the last one gives the path.
std::map<std::string, std::string> AliasMap(const std::vector<TAliasRow>& rows) {
  std::map<std::string, std::string> aliases;
  for (const TAliasRow& r : rows)
    aliases[r.Name] = r.Path;
  return aliases;
}

bool LoadAliasesFromServer(const TBaseOption& options, const std::string& host,
                           std::map<std::string, std::string>& aliases) {
  // Cleared first, so the caller's former aliases are gone even when the server cannot be reached.
  // Open has then already shown its error.
  aliases.clear();
  TAliasRegistry registry(options);
  if (!registry.Open(host)) return false;
  try {
    aliases = AliasMap(registry.Rows());
  } catch (const std::exception& e) {
    orv::TDialogs::ErrBox(orv::TranslateStr("Ошибка при подключении к базе псевдонимов") + ":\n" + BaseErrorText(e));
    return false;
  }
  if (aliases.empty())
    orv::TDialogs::MsgBox(orv::TranslateFmt("На компьютере \"%s\" псевдонимы баз не обнаружены", {host}));
  else
    orv::TDialogs::MsgBox(orv::TranslateStr("Псевдонимы баз загружены"));
  return true;
}

// The current alias goes into the map so that Accept can resolve it before any list is loaded.
// FWasConnected records the state at opening for Cancel.
TOpenBaseChooser::TOpenBaseChooser(Tmdm& mdm, TBaseOption& options, bool hasSavePath)
    : FMdm(mdm), FOptions(options), FHasSavePath(hasSavePath), FWasConnected(mdm.db1.Connected()) {
  if (!options.Alias().empty()) FAliases[options.Alias()] = options.BaseName();
  if (!options.ServerName().empty()) {
    FNetwork = true;
    FComputer = options.ServerName();
    FBaseBox = options.Alias().empty() ? options.BaseName() : options.Alias();
  } else {
    std::error_code ec;
    // This form of exists reports errors through ec instead of throwing. A file not found leaves
    // the box empty, and ProposedFile then offers the default name.
    SetFileBox(std::filesystem::exists(options.BaseName(), ec) ? options.BaseName() : "");
  }
}

void TOpenBaseChooser::SetFileBox(const std::string& text) {
  FFileBox = text;
  FFileBox.erase(std::remove(FFileBox.begin(), FFileBox.end(), '"'), FFileBox.end());
}

std::string TOpenBaseChooser::ProposedFile() const {
  return FFileBox.empty() ? DefaultBaseFileName() : FFileBox;
}

std::vector<std::string> TOpenBaseChooser::AliasNames() const {
  std::vector<std::string> names;
  for (const auto& [name, path] : FAliases)
    names.push_back(name);
  return names;
}

bool TOpenBaseChooser::LoadAliases() {
  FComputer = Trim(FComputer);
  if (FComputer.empty()) {
    orv::TDialogs::ErrBox(orv::TranslateStr("Не указано имя компьютера"));
    return false;
  }
  FBaseBox.clear();
  return LoadAliasesFromServer(FOptions, FComputer, FAliases);
}

bool TOpenBaseChooser::Accept() {
  std::string path, server, alias;
  if (!FNetwork) {
    path = FFileBox;
  } else {
    server = Trim(FComputer);
    // A text that matches an alias is replaced by that alias's path; any other text is itself the
    // path, and alias stays empty.
    auto it = FAliases.find(FBaseBox);
    if (it != FAliases.end()) {
      path = it->second;
      alias = FBaseBox;
    } else {
      path = FBaseBox;
    }
  }
  if (path.empty()) {
    orv::TDialogs::ErrBox(orv::TranslateStr("Не указана база материалов"));
    return false;
  }
  std::error_code ec;
  // Only a local path can be tested here; a network path refers to the other computer's files.
  if (!FNetwork && !std::filesystem::exists(path, ec)) {
    if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateStr("Файл не существует. Создать файл базы материалов?"),
                                    orv::mtConfirmation))
      return false;
    if (CreateMaterialBase(path, FOptions.LibraryName(), FOptions.UILanguage()) != 1) {
      orv::TDialogs::ErrBox(orv::TranslateStr("Не удалось создать файл базы материалов"));
      return false;
    }
    orv::TDialogs::MsgBox(orv::TranslateStr("Файл базы материалов создан"));
    FOptions.ClearBasePath();
    FOptions.ClearPassword();
  }
  // The same choice over a live connection is accepted without reconnecting or saving.
  if (path == FOptions.BaseName() && server == FOptions.ServerName() && alias == FOptions.Alias() &&
      FMdm.db1.Connected())
    return true;
  const std::string oldPath = FOptions.BaseName(), oldServer = FOptions.ServerName(), oldAlias = FOptions.Alias();
  FOptions.SetBaseName(path);
  FOptions.SetServerName(server);
  FOptions.SetAlias(alias);
  // The true says that the chooser is already open, so a failure comes back here instead of
  // offering the choice again. Settings are saved only after a successful connection.
  if (FMdm.ConnectionBase(FOptions, true)) {
    if (FHasSavePath) FOptions.SaveToFile(FOptions.DirectorySetting() + BaseSettingsFileName);
    return true;
  }
  // Only the options are restored; db1 may stay closed until Cancel or another Accept opens it.
  FOptions.SetBaseName(oldPath);
  FOptions.SetServerName(oldServer);
  FOptions.SetAlias(oldAlias);
  return false;
}

bool TOpenBaseChooser::Cancel() {
  // Reopens the former base if it was connected at the start and a failed Accept has closed it. If
  // the connection still lives, cancelling changes nothing and answers false.
  if (FWasConnected && !FMdm.db1.Connected()) return FMdm.ConnectionBase(FOptions, false);
  return false;
}

} // namespace stoverk
