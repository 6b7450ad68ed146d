// Tolerance files for the tests: the bytes of a table written from an
// inline description, and a fixture whose program folder is a fresh folder
// of the test holding such a file as "DOPUSK.WIN".
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../draw2d/Draw2DTestSupport.h"
#include "base/OrvParams.h"
#include "dimensions/Dopusk.h"
#include "platform/FileUtils.h"

namespace orv::test {

struct TDopuskField {
  std::string Name;          // padded to 6 bytes with blanks
  std::vector<double> Pairs; // upper, lower per interval, µm
};

inline void PutBytes(std::vector<uint8_t>& out, const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  out.insert(out.end(), b, b + n);
}

inline std::vector<uint8_t> DopuskBytes(const std::vector<double>& bounds, const std::vector<TDopuskField>& fields) {
  std::vector<uint8_t> out;
  const int32_t n = static_cast<int32_t>(bounds.size()), m = static_cast<int32_t>(fields.size());
  PutBytes(out, &n, 4);
  PutBytes(out, &m, 4);
  PutBytes(out, bounds.data(), 8 * bounds.size());
  for (const TDopuskField& f : fields) {
    std::string name = f.Name;
    name.resize(6, ' ');
    PutBytes(out, name.data(), 6);
  }
  for (const TDopuskField& f : fields)
    PutBytes(out, f.Pairs.data(), 8 * f.Pairs.size());
  return out;
}

// The table of the tests: bounds 3, 6, 10, 18 mm; f7, js6, n6 (250 bytes).
inline std::vector<uint8_t> FixtureBytes() {
  return DopuskBytes({3, 6, 10, 18}, {{"f7", {-6, -16, -10, -22, -13, -28, -16, -34}},
                                      {"js6", {3, -3, 4, -4, 4.5, -4.5, 5.5, -5.5}},
                                      {"n6", {10, 4, 16, 8, 19, 10, 23, 12}}});
}

inline void PutInt32(std::vector<uint8_t>& bytes, size_t offset, int32_t v) {
  std::memcpy(bytes.data() + offset, &v, 4);
}
inline void PutDouble(std::vector<uint8_t>& bytes, size_t offset, double v) {
  std::memcpy(bytes.data() + offset, &v, 8);
}

// The drawing state of program start, a program folder of its own and the
// settings bound to it; no tolerance table remembered before or after, and
// the file's state looked at on every use.
class TDopuskTest : public TDraw2DTest {
protected:
  void SetUp() override {
    TDraw2DTest::SetUp();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path p = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "dopusk" / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    Dir = p.string() + "/";
    TOvFolders::SetProgramFolder(Dir);
    FParams = std::make_unique<TOvParams>("", false);
    FOld = SetOvParams(FParams.get());
    ForgetDopuskTable();
    FInterval = DopuskCheckInterval();
    SetDopuskCheckInterval(0);
    Gpr().NetSoobsh = true;
  }
  void TearDown() override {
    ForgetDopuskTable();
    SetDopuskCheckInterval(FInterval);
    SetOvParams(FOld);
    FParams.reset();
    TOvFolders::SetProgramFolder("");
    TDraw2DTest::TearDown();
  }
  std::string FileName() const { return Dir + "DOPUSK.WIN"; }
  void WriteTable(const std::vector<uint8_t>& bytes) { WriteFileAtomically(FileName(), bytes.data(), bytes.size()); }
  void WriteFixture() { WriteTable(FixtureBytes()); }

  std::string Dir;

private:
  std::unique_ptr<TOvParams> FParams;
  TOvParams* FOld = nullptr;
  int32_t FInterval = 0;
};

} // namespace orv::test
