/*
 * Makes 128-bit identifiers and prints them as text. CreateGUID uses the maker installed through
 * SetGUIDMaker, or random bytes from the kernel when that is empty. The installed maker is shared
 * by the whole process, so both functions touch it under one mutex.
 */
#include "platform/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace orv {

namespace {

bool SystemGUID(TGUID& guid) {
  uint8_t bytes[16];
  size_t got = 0;
  while (got < sizeof bytes) {
    // A call may return fewer bytes than asked, so the loop requests the rest until all 16 are
    // there.
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += static_cast<size_t>(n);
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // variant 1
  guid.D1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
  guid.D2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
  guid.D3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
  std::memcpy(guid.D4, bytes + 8, 8);
  return true;
}

std::mutex& MakerLock() {
  static std::mutex lock;
  return lock;
}

TGUIDMaker& Maker() {
  static TGUIDMaker maker;
  return maker;
}

} // namespace

bool CreateGUID(TGUID& guid) {
  // Called from a copy after the lock is released, so a maker may itself call SetGUIDMaker without
  // deadlock.
  TGUIDMaker maker;
  {
    std::lock_guard<std::mutex> hold(MakerLock());
    maker = Maker();
  }
  return maker ? maker(guid) : SystemGUID(guid);
}

TGUIDMaker SetGUIDMaker(TGUIDMaker maker) {
  std::lock_guard<std::mutex> hold(MakerLock());
  TGUIDMaker old = std::move(Maker());
  Maker() = std::move(maker);
  return old;
}

std::string GUIDToString(const TGUID& guid) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.D1, guid.D2, guid.D3,
                guid.D4[0], guid.D4[1], guid.D4[2], guid.D4[3], guid.D4[4], guid.D4[5], guid.D4[6], guid.D4[7]);
  return text;
}

} // namespace orv
