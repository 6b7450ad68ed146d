// The upgrades of an older materials base to the current version, one
// version at a time. Each step runs a script compiled into the library
// ("BASE_VER_2" to "BASE_VER_5", resources/stoverk/) and then the data rows
// the step builds itself, their texts in the interface language and every
// value bound as a parameter. The script commits its statement groups
// itself; its last group and the data rows are committed together.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/firebird/FbDatabase.h"

namespace stoverk {

// The version a materials base of this program has.
inline constexpr int32_t CurrentBaseVersion = 5;

// One data statement of a step and its values.
struct TVersionDataRow {
  std::string Sql;
  std::vector<orv::TFbValue> Params;
};

class TVersionDB {
public:
  // The name of the step's script resource ("" for none).
  explicit TVersionDB(std::string nameResourse) : FNameResourse(std::move(nameResourse)) {}
  virtual ~TVersionDB() = default;
  TVersionDB(const TVersionDB&) = delete;
  TVersionDB& operator=(const TVersionDB&) = delete;

  // Clears the script and the rows, loads the resource text ("Не найден
  // ресурс %s" as an EFbError when it is missing) and adds the data rows.
  bool LoadVersionData();
  const std::string& NameResourse() const { return FNameResourse; }
  const std::string& Script() const { return FScript; }
  const std::vector<TVersionDataRow>& Data() const { return FData; }

  // Work of the step that needs the base's own data, in the transaction of
  // the data rows, after them.
  virtual void Convert(orv::TFbTransaction& transaction) { (void)transaction; }

protected:
  virtual void AddData() {}
  void AddRow(std::string sql, std::vector<orv::TFbValue> params) {
    FData.push_back({std::move(sql), std::move(params)});
  }

private:
  std::string FNameResourse;
  std::string FScript;
  std::vector<TVersionDataRow> FData;
};

// From version 1: the class-form procedures.
class TVersionDB_V2 : public TVersionDB {
public:
  TVersionDB_V2() : TVersionDB("BASE_VER_2") {}
};

// From version 2: weights, edge profiles, the unit "кг", the bent-panel
// parameter groups and the parameters 29 to 42.
class TVersionDB_V3 : public TVersionDB {
public:
  TVersionDB_V3() : TVersionDB("BASE_VER_3") {}

protected:
  void AddData() override;
};

// From version 3: the end coefficient of series and the parameters 43 to 46.
class TVersionDB_V4 : public TVersionDB {
public:
  TVersionDB_V4() : TVersionDB("BASE_VER_4") {}

protected:
  void AddData() override;
};

// From version 4: logins, passwords and rights through procedures, login
// tokens kept as hashes, and record locks that tell a gone connection from
// a live one of any account. The passwords are brought to the stored form
// of PR_USER_LOGIN (an older scrambled one is hashed, an Argon2id string
// keeps its hash); a token issued before stops working.
class TVersionDB_V5 : public TVersionDB {
public:
  TVersionDB_V5() : TVersionDB("BASE_VER_5") {}
  void Convert(orv::TFbTransaction& transaction) override;
};

// The step that upgrades a base of this version; null for any other.
std::unique_ptr<TVersionDB> VersionStep(int32_t fromVersion);

// Upgrades the open base from version (below CurrentBaseVersion) step by
// step; a version of 0 or below runs no step. A failed step raises EFbError
// "Ошибка при обновлении базы до версии %s" (without a server code) and
// leaves the base at the last version whose script committed.
void UpgradeBase(orv::TFbDatabase& db, int32_t version);

} // namespace stoverk
