// Helpers of the drawing-file tests: a byte builder for hand-made files in
// the sheet and fragment format, and a fresh output folder.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/CodePages.h"

namespace orv::test {

class TBytes {
public:
  std::vector<uint8_t> B;
  TBytes& U8(uint8_t v) {
    B.push_back(v);
    return *this;
  }
  TBytes& U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
  TBytes& I32(int32_t v) {
    for (int i = 0; i < 4; ++i)
      U8(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  TBytes& D(double v) {
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    B.insert(B.end(), b, b + 8);
    return *this;
  }
  // A String[n] field.
  TBytes& S(const std::string& utf8, int n) {
    std::string a = Utf8ToAnsi(utf8);
    if (a.size() > static_cast<size_t>(n)) a.resize(static_cast<size_t>(n));
    U8(static_cast<uint8_t>(a.size()));
    for (int i = 0; i < n; ++i)
      U8(i < static_cast<int>(a.size()) ? static_cast<uint8_t>(a[static_cast<size_t>(i)]) : 0);
    return *this;
  }
  TBytes& Zeros(size_t n) {
    B.insert(B.end(), n, 0);
    return *this;
  }
  TBytes& Append(const std::vector<uint8_t>& more) {
    B.insert(B.end(), more.begin(), more.end());
    return *this;
  }
  size_t Size() const { return B.size(); }

  // File head with the given header length and its Doubles (p[0..] as given,
  // the rest 0 up to the count the length carries).
  TBytes& Head(const std::string& mark, uint16_t version, uint16_t headerLength, std::vector<double> p) {
    S(mark, 80).S("title", 80).U16(version).U16(headerLength);
    const int n = headerLength < 88 ? headerLength / 8 : 10;
    p.resize(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n; ++i)
      D(p[static_cast<size_t>(i)]);
    if (headerLength > 80) S("secret", 255).S("code", 255);
    return *this;
  }
  TBytes& Rec(uint16_t type, int32_t length, bool wide) {
    U16(type);
    if (wide)
      I32(length);
    else
      U16(static_cast<uint16_t>(length));
    return *this;
  }
  // Line body (51 bytes).
  TBytes& LineBody(uint16_t tipl, double x1, double y1, double x2, double y2, uint32_t color = 0xFF) {
    U16(tipl).U16(0).U16(0).D(-1).I32(static_cast<int32_t>(color)).U8(0);
    return D(x1).D(y1).D(x2).D(y2);
  }
};

// Finds the bytes of a record header (Word type, Integer length).
inline bool HasRecHeader(const std::vector<uint8_t>& bytes, uint16_t type, int32_t length) {
  TBytes h;
  h.U16(type).I32(length);
  for (size_t i = 246; i + 6 <= bytes.size(); ++i)
    if (std::memcmp(bytes.data() + i, h.B.data(), 6) == 0) return true;
  return false;
}

inline std::string FreshFolder(const std::string& name) {
  std::filesystem::path p = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "ldw" / name;
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string() + "/";
}

} // namespace orv::test
