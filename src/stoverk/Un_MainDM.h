// The tables of the materials base as the connection unit names them, and
// their two number mappings: the object kind of the class and link
// procedures, and the lock and event number (LOGS.NUMBER_TABLE, the number
// after "REFRESH_TABLE_").
#pragma once

#include <cstdint>
#include <string>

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

} // namespace stoverk
