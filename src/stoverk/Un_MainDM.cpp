#include "stoverk/Un_MainDM.h"

namespace stoverk {

namespace {
struct TRow {
  const char* Name;
  int32_t ObjectKind;
  int32_t LockNumber;
};
const TRow Rows[BaseTableCount] = {
    {"", 0, 0},
    {"GROUP_MATERIAL", 1, 1},
    {"MATERIAL", 1, 4},
    {"GROUP_OPERATION", 2, 2},
    {"OPERATION", 2, 5},
    {"GROUP_COSTS", 3, 3},
    {"COSTS", 3, 6},
    {"GROUP_CLASS_MAT", 0, 0},
    {"GROUP_CLASS_OPER", 0, 0},
    {"GROUP_CLASS_COSTS", 0, 0},
    {"TABLE_OUT_FORM", 4, 7},
    {"TABLE_OUT_FORM", 5, 8},
    {"TABLE_OUT_FORM", 6, 9},
    {"GROUP_OUT_FORM", 0, 0},
    {"GROUP_OUT_FORM", 0, 0},
    {"GROUP_OUT_FORM", 0, 0},
    {"GROUP_PARAM_MODEL", 0, 0},
};
const TRow* RowOf(TBaseTable t) {
  const auto i = static_cast<int32_t>(t);
  return i >= 0 && i < BaseTableCount ? &Rows[i] : nullptr;
}
} // namespace

std::string BaseTableName(TBaseTable t) {
  const TRow* r = RowOf(t);
  return r ? r->Name : "";
}

int32_t BaseTableObjectKind(TBaseTable t) {
  const TRow* r = RowOf(t);
  return r ? r->ObjectKind : 0;
}

int32_t BaseTableLockNumber(TBaseTable t) {
  const TRow* r = RowOf(t);
  return r ? r->LockNumber : 0;
}

} // namespace stoverk
