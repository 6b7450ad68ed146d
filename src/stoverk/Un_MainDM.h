// The connection data module Tmdm, one per exported call: the database
// db1 with its read transaction tr1 and update transaction tr2, opened from
// the connection settings, checked to be a materials base of a version this
// program knows (older ones are upgraded in place), and its errors told to
// the user. Also the tables of the materials base as the connection unit
// names them, and their two number mappings: the object kind of the class
// and link procedures, and the lock and event number (LOGS.NUMBER_TABLE,
// the number after "REFRESH_TABLE_").
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/firebird/FbDatabase.h"

namespace stoverk {

enum class TBaseTable : int32_t {
  btNone,
  btGroupMaterial,
  btMaterial,
  btGroupOperation,
  btOperation,
  btGroupCosts,
  btCosts,
  btGroupClassMaterial,
  btGroupClassOperation,
  btGroupClassCosts,
  btTabOutFormMaterial,
  btTabOutFormOperation,
  btTabOutFormCosts,
  btGroupOutFormMaterial,
  btGroupOutFormOperation,
  btGroupOutFormCosts,
  btGroupParModel
};
inline constexpr int32_t BaseTableCount = 17;

// The table behind a value ("" for btNone or a value outside the range).
std::string BaseTableName(TBaseTable t);
// Object kind: 1 material, 2 operation, 3 cost item, 4 to 6 output-form
// tables of materials, operations, cost items; 0 for every other table.
int32_t BaseTableObjectKind(TBaseTable t);
// Lock and event number 1 to 9; 0 for the tables that have none.
int32_t BaseTableLockNumber(TBaseTable t);

class TBaseOption;
class Tmdm;

// Firebird's error codes the connection tells apart.
inline constexpr int64_t FbCodeNetworkError = 335544721; // no server answers
inline constexpr int64_t FbCodeLoginRefused = 335544472; // user name or password not accepted

// The base chooser: lets the user pick a base (saving the choice in the
// settings when saveChoice is set) and connects mdm to it; true when a base
// was chosen. Without a registered chooser the answer is false.
using TBaseChooser = std::function<bool(Tmdm& mdm, TBaseOption& options, bool saveChoice)>;
// Replaces the chooser (the chooser's window at start-up, tests); returns
// the previous one.
TBaseChooser SetBaseChooser(TBaseChooser chooser);

class Tmdm {
public:
  Tmdm();
  ~Tmdm(); // closes the connection
  Tmdm(const Tmdm&) = delete;
  Tmdm& operator=(const Tmdm&) = delete;

  orv::TFbDatabase db1;
  orv::TFbTransaction tr1; // the default read transaction
  orv::TFbTransaction tr2; // the default update transaction
  // Open while the connection lives: it keeps the connection's row of
  // LOGS_CONNECT locked, which tells every other connection, whatever its
  // account, that the locks of this one are alive. Ended by DisconnectBase,
  // which releases the connection's locks first.
  orv::TFbTransaction trAlive;

  // Opens the base of options (closing db1 first): the chooser when no base
  // is set; the attachment (as options.AdminUser(), the shared account's
  // role for any other user); PR_LOGS_CLEAR ("Файл \"%s\"%s не является
  // базой материалов" when it fails); the version (older bases upgraded,
  // through a connection of the owner when db1 works through the shared
  // account and the owner's login can be had; newer ones refused). A failure logs the user out, closes db1 and is
  // shown; then, unless isFormOpen, the user may choose another base. True
  // when db1 is connected.
  bool ConnectionBase(TBaseOption& options, bool isFormOpen);
  // True when db1 is connected, else ConnectionBase(options, false).
  bool Activated(TBaseOption& options);
  // Rolls back the open transactions, then closes the connection.
  void DisconnectBase();
  // Starts trAlive and locks the connection's LOGS_CONNECT row in it.
  void HoldConnection();
  // Stores folderSetting in the process-wide options, loads its
  // "BaseSettings.xml" and gives the display path of the base.
  static std::string GetPathToBase(const std::string& folderSetting);
  // VALUE_P of the PARAM_BASE row "VERSION" as an integer; EFbError "Не
  // удалось прочитать версию базы" when it cannot be read.
  int32_t GetVersionBase();

private:
  void Attach(TBaseOption& options);
  void Upgrade(TBaseOption& options, int32_t version);
  bool ConnectionFailed(TBaseOption& options, bool isFormOpen, const orv::EFbError& e);
};

} // namespace stoverk
