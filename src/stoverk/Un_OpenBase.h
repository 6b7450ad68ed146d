// The choice of the materials base ("Выбор базы материалов"): a local file,
// created on demand, or a base on another computer named by its path or by
// an alias of that computer's alias registry; and the registry itself, a
// Firebird database "<host>/<port>:OrvelBases" with the table ORVEL_BASE.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv {
class TFbDatabase;
}

namespace stoverk {

class TBaseOption;
class Tmdm;

// The registry's kind of a materials-base alias.
inline constexpr int32_t AliasKindMaterials = 2;
inline constexpr const char* AliasRegistryName = "OrvelBases";

struct TAliasRow {
  int32_t Key = 0;
  std::string Name, Path;
};

class TAliasRegistry {
public:
  explicit TAliasRegistry(const TBaseOption& options);
  ~TAliasRegistry();
  TAliasRegistry(const TAliasRegistry&) = delete;
  TAliasRegistry& operator=(const TAliasRegistry&) = delete;

  // "<host>/<port>:OrvelBases".
  std::string Target(const std::string& host) const;
  // Opens the registry of host with the login given for that host only
  // (none given: "SYSDBA" without a password). On failure the message of
  // the registry ("Ошибка при подключении к базе псевдонимов") and false.
  bool Open(const std::string& host);
  void Close();
  bool Connected() const;
  // The materials-base aliases, by name.
  std::vector<TAliasRow> Rows();
  // Trimmed alias and path; empty ones give "Некорректно введены данные"
  // and false; an alias already there (letter case ignored) adds nothing
  // (false, no message).
  bool Add(const std::string& name, const std::string& path);
  void Delete(int32_t key);

private:
  const TBaseOption& FOptions;
  std::unique_ptr<orv::TFbDatabase> FDb;
};

// The aliases of the registry's rows by name (a name given twice keeps
// its last path).
std::map<std::string, std::string> AliasMap(const std::vector<TAliasRow>& rows);

// Clears aliases and fills it from host's registry; the message "Псевдонимы
// баз загружены" or "На компьютере \"%s\" псевдонимы баз не обнаружены";
// false when the registry cannot be opened.
bool LoadAliasesFromServer(const TBaseOption& options, const std::string& host,
                           std::map<std::string, std::string>& aliases);

class TOpenBaseChooser {
public:
  TOpenBaseChooser(Tmdm& mdm, TBaseOption& options, bool hasSavePath);

  bool Network() const { return FNetwork; }
  void SetNetwork(bool v) { FNetwork = v; }
  const std::string& FileBox() const { return FFileBox; }
  // Double quotes are removed.
  void SetFileBox(const std::string& text);
  // The file box's text, or the proposed base file when it is empty.
  std::string ProposedFile() const;
  const std::string& Computer() const { return FComputer; }
  void SetComputer(const std::string& v) { FComputer = v; }
  const std::string& BaseBox() const { return FBaseBox; }
  void SetBaseBox(const std::string& v) { FBaseBox = v; }
  const std::map<std::string, std::string>& Aliases() const { return FAliases; }
  std::vector<std::string> AliasNames() const;
  // No network neighbourhood here: an empty list.
  std::vector<std::string> FindComputers() const { return {}; }
  // "Загрузить псевдонимы баз": false after "Не указано имя компьютера".
  bool LoadAliases();
  // OK: true when the window closes (the base chosen and connected).
  bool Accept();
  // Cancel: reconnects when the base was connected before and no longer is.
  bool Cancel();

private:
  Tmdm& FMdm;
  TBaseOption& FOptions;
  bool FHasSavePath;
  bool FWasConnected;
  bool FNetwork = false;
  std::string FFileBox, FComputer, FBaseBox;
  std::map<std::string, std::string> FAliases;
};

} // namespace stoverk
