// Globally unique identifiers: 128-bit values made from the system's random
// source, in the layout of the classic GUID record (version 4, variant 1).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orv {

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  uint8_t D4[8] = {};

  bool operator==(const TGUID&) const = default;
  bool IsNull() const { return *this == TGUID{}; }
};

// Makes a new identifier; false when the system gave no random bytes.
using TGUIDMaker = std::function<bool(TGUID&)>;

// Through the installed maker (the system's random source unless replaced).
bool CreateGUID(TGUID& guid);
// Installs another maker (an empty one restores the system's); returns the
// previous one.
TGUIDMaker SetGUIDMaker(TGUIDMaker maker);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
std::string GUIDToString(const TGUID& guid);

} // namespace orv
