// Byte builders for hand-made price base files and estimate records.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/CodePages.h"

namespace orv::test {

// Each method appends to data and returns the object, so a chain of calls reads in the order of
// the file. Numbers are copied as they lie in memory.
class Bytes {
public:
  Bytes& Int(int32_t v) { return Raw(&v, 4); }
  Bytes& Word(uint16_t v) { return Raw(&v, 2); }
  Bytes& Dbl(double v) { return Raw(&v, 8); }
  // A text field of capacity cap: length byte, Windows-1251 text, zeros.
  Bytes& Text(int32_t cap, const std::string& utf8) {
    // The length byte counts Windows-1251 bytes, not UTF-8 ones: "м" is two bytes in UTF-8 but is
    // written with length 1.
    const std::string a = Utf8ToAnsi(utf8);
    data.push_back(static_cast<uint8_t>(a.size()));
    data.insert(data.end(), a.begin(), a.end());
    // A field takes cap + 1 bytes whatever its text: Text(10, "м") gives 1, 0xEC and nine zeros.
    // The text must fit in cap, since the subtraction is unsigned.
    data.insert(data.end(), static_cast<size_t>(cap) - a.size(), 0);
    return *this;
  }
  Bytes& T255(const std::string& s) { return Text(255, s); }
  Bytes& Raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    data.insert(data.end(), b, b + n);
    return *this;
  }
  Bytes& Add(const Bytes& other) {
    data.insert(data.end(), other.data.begin(), other.data.end());
    return *this;
  }
  std::vector<uint8_t> data;
};

inline std::string FreshFolder(const std::string& name) {
  std::filesystem::path p = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "pricebase" / name;
  // Files left by an earlier run must not satisfy a test.
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string() + "/";
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  TMemoryStream m(bytes);
  m.SaveToFile(path);
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  TMemoryStream m;
  m.LoadFromFile(path);
  return m.Bytes();
}

} // namespace orv::test
