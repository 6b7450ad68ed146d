// Small sheets and old libraries written by the viewer's tests, and a
// fixture that starts every case from the print kernel's start values in a
// folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../druvok/LdwBytes.h"
#include "druvok/DrvGlobals.h"
#include "druvok/DrvTexts.h"
#include "platform/CodePages.h"

namespace orv::sarvit::test {

namespace fs = std::filesystem;

// A sheet of version 81 with a square of the side at (x, y).
inline std::vector<uint8_t> SquareSheet(double x = 0, double y = 0, double side = 100) {
  druvok::test::TLdwBytes b(81);
  b.Head(false);
  b.Square(x, y, side);
  return b.B;
}

// An old drawing library: the signature, the table offset and entries of
// (name, level, kind) with the drawings' bytes placed before the table.
struct TOldEntry {
  std::string Name;
  uint16_t Level = 0, Kind = 0;
  std::vector<uint8_t> Data;
};

inline std::vector<uint8_t> OldLibrary(const std::vector<TOldEntry>& entries,
                                       const std::string& signature = "*Библиотека Чертежей ОРВЕЛ*") {
  druvok::test::TLdwBytes b(81);
  b.Str(Utf8ToAnsi(signature), 256);
  b.I32(0); // the table offset, set below
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (const TOldEntry& e : entries) {
    const int32_t start = static_cast<int32_t>(b.B.size());
    b.B.insert(b.B.end(), e.Data.begin(), e.Data.end());
    spans.emplace_back(start, static_cast<int32_t>(b.B.size()));
  }
  const int32_t table = static_cast<int32_t>(b.B.size());
  for (int i = 0; i < 4; ++i)
    b.B[256 + i] = static_cast<uint8_t>(static_cast<uint32_t>(table) >> (8 * i));
  b.U16(static_cast<uint16_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    b.Str(Utf8ToAnsi(entries[i].Name), 256);
    b.U16(entries[i].Level);
    b.U16(entries[i].Kind);
    b.I32(spans[i].first);
    b.I32(spans[i].second);
  }
  return b.B;
}

class SarvitTest : public ::testing::Test {
protected:
  void SetUp() override {
    druvok::ResetDrvState();
    druvok::ResetCommandTexts();
    druvok::Drv().PixMMX = druvok::Drv().PixMMY = 1;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Dir = fs::temp_directory_path() /
          ("sarvit-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override {
    fs::remove_all(Dir);
    druvok::ResetDrvState();
    druvok::ResetCommandTexts();
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path p = Dir / fs::u8path(name);
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }
  std::string Folder() const { return Dir.string() + "/"; }
  fs::path Dir;
};

} // namespace orv::sarvit::test
