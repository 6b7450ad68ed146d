// The tolerance file: lookups of shaft and hole fields by size interval,
// the three messages of a failed lookup, the refusal of damaged files and
// the table read again when the file changes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DopuskTestSupport.h"
#include "dimensions/Dopusk.h"
#include "draw2d/gprdat.h"

namespace orv::test {
namespace {

using TDopuskLookupTest = TDopuskTest;

TEST_F(TDopuskLookupTest, FieldsByIntervalWithTheHoleRule) {
  WriteFixture();
  struct TCase {
    const char* Kw;
    double Size, Upper, Lower;
  } cases[] = {
      {"f7", 18, -0.016, -0.034},    // exactly on the last bound
      {"F7", 18, 0.034, 0.016},      // hole: negated and exchanged
      {"JS6", 7, 0.0045, -0.0045},   // a symmetric pair stays symmetric
      {"N6", 3, -0.004, -0.010},     // first interval, on its bound
      {"n6", 2, 0.010, 0.004},       // below the first bound
      {"n6", 10, 0.019, 0.010},      // on a bound: that bound's interval
      {"n6", 10.0001, 0.023, 0.012}, // just above it: the next one
      {"js6  ", 5, 0.004, -0.004},   // trailing blanks of the field
      {"Js6", 5, 0.004, -0.004},     // any upper-case letter makes a hole field
  };
  for (const TCase& c : cases) {
    Gpr().TekSoobsh = "kept";
    double up = 1, lo = 1;
    FindDopusk(c.Kw, up, lo, c.Size);
    EXPECT_NEAR(up, c.Upper, 1e-12) << c.Kw << " " << c.Size;
    EXPECT_NEAR(lo, c.Lower, 1e-12) << c.Kw << " " << c.Size;
    EXPECT_EQ(Gpr().TekSoobsh, "kept") << c.Kw;
  }
}

TEST_F(TDopuskLookupTest, FailedLookupsGiveZerosAndTheirMessage) {
  WriteFixture();
  struct TCase {
    const char* Kw;
    double Size;
    const char* Message;
  } cases[] = {
      {"n6", 20, "Допусков для данного размера нет в файле допусков."},
      {"n6", 18.0000001, "Допусков для данного размера нет в файле допусков."},
      {"n6", std::nan(""), "Допусков для данного размера нет в файле допусков."},
      {"g6", 5, "Нет указанного квалитета"},
      {"f", 5, "Нет указанного квалитета"},   // a prefix of a name is not the name
      {" f7", 5, "Нет указанного квалитета"}, // leading blanks stay
      {"   ", 5, "kept"},                     // empty after trimming: no message
      {"", 5, "kept"},
  };
  for (const TCase& c : cases) {
    Gpr().TekSoobsh = "kept";
    double up = 1, lo = 1;
    FindDopusk(c.Kw, up, lo, c.Size);
    EXPECT_EQ(up, 0) << c.Kw << " " << c.Size;
    EXPECT_EQ(lo, 0) << c.Kw << " " << c.Size;
    EXPECT_EQ(Gpr().TekSoobsh, c.Message) << "'" << c.Kw << "' " << c.Size;
  }
}

TEST_F(TDopuskLookupTest, MissingFile) {
  double up = 1, lo = 1;
  EXPECT_FALSE(DopuskFileExists());
  FindDopusk("h7", up, lo, 10);
  EXPECT_EQ(up, 0);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(Gpr().TekSoobsh, "Файл допусков не создан");
  EXPECT_EQ(DopuskTable(), nullptr);
}

// Counts and lengths on both sides of each limit, and bounds that are not
// numbers or go down.
TEST_F(TDopuskLookupTest, DamagedFilesAreRefusedWithTheStructureMessage) {
  const std::vector<uint8_t> good = FixtureBytes();
  ASSERT_EQ(good.size(), 250u);
  auto withInt = [&](size_t offset, int32_t v) {
    auto b = good;
    PutInt32(b, offset, v);
    return b;
  };
  auto withBound = [&](size_t k, double v) {
    auto b = good;
    PutDouble(b, 8 + 8 * k, v);
    return b;
  };
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
  } cases[] = {
      {"N -1", withInt(0, -1)},
      {"N 0", withInt(0, 0)},
      {"N 100000", withInt(0, 100000)},
      {"N 5 (longer than the file)", withInt(0, 5)},
      {"M 0", withInt(4, 0)},
      {"M -7", withInt(4, -7)},
      {"M 4", withInt(4, 4)},
      {"N and M at the int32 limit",
       [&] {
         auto b = withInt(0, 0x7FFFFFFF);
         PutInt32(b, 4, 0x7FFFFFFF);
         return b;
       }()},
      {"cut to 249 bytes", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"cut to 7 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 7)},
      {"empty", {}},
      {"a bound that is no number", withBound(2, std::nan(""))},
      {"an infinite bound", withBound(3, std::numeric_limits<double>::infinity())},
      {"a falling bound", withBound(2, 5)},
  };
  for (const TCase& c : cases) {
    WriteTable(c.Bytes);
    double up = 1, lo = 1;
    try {
      FindDopusk("f7", up, lo, 4);
      ADD_FAILURE() << c.Name << ": no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(std::string(e.what()), "Ошибка в структуре файла " + FileName()) << c.Name;
    }
    EXPECT_EQ(up, 0) << c.Name;
    EXPECT_EQ(lo, 0) << c.Name;
  }
  // The lookup works again once the file is sound, and a longer file is
  // taken with its extra bytes left alone.
  auto longer = good;
  longer.resize(300, 0xFF);
  WriteTable(longer);
  double up = 0, lo = 0;
  FindDopusk("f7", up, lo, 4);
  EXPECT_DOUBLE_EQ(up, -0.010);
  EXPECT_DOUBLE_EQ(lo, -0.022);
}

TEST_F(TDopuskLookupTest, CountLimitsOnBothSides) {
  // 10000 intervals of one field: the last count taken.
  std::vector<double> bounds(10000), pairs(20000, 0);
  for (size_t k = 0; k < bounds.size(); ++k)
    bounds[k] = static_cast<double>(k + 1);
  pairs[2 * 9999] = 7;
  pairs[2 * 9999 + 1] = -7;
  WriteTable(DopuskBytes(bounds, {{"h7", pairs}}));
  double up = 0, lo = 0;
  FindDopusk("h7", up, lo, 9999.5);
  EXPECT_DOUBLE_EQ(up, 0.007);
  EXPECT_DOUBLE_EQ(lo, -0.007);
  // 10001: refused, whatever the file's length.
  bounds.push_back(10001);
  pairs.resize(20002, 0);
  WriteTable(DopuskBytes(bounds, {{"h7", pairs}}));
  EXPECT_THROW(FindDopusk("h7", up, lo, 1), EReadError);
}

TEST_F(TDopuskLookupTest, TableIsReadAgainWhenTheFileChanges) {
  WriteFixture();
  double up = 0, lo = 0;
  FindDopusk("f7", up, lo, 18);
  EXPECT_DOUBLE_EQ(up, -0.016);
  const TDopuskTable* first = DopuskTable();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(DopuskTable(), first); // unchanged: the same table

  // The same length, other values.
  auto bytes = FixtureBytes();
  PutDouble(bytes, 8 + 32 + 18 + 16 * 3, -17);
  WriteTable(bytes);
  FindDopusk("f7", up, lo, 18);
  EXPECT_DOUBLE_EQ(up, -0.017);

  std::filesystem::remove(FileName());
  FindDopusk("f7", up, lo, 18);
  EXPECT_EQ(up, 0);
  EXPECT_EQ(Gpr().TekSoobsh, "Файл допусков не создан");
}

// Within the check interval the table read last serves without a look at
// the file; a change of the program folder is seen at once.
TEST_F(TDopuskLookupTest, FileStateIsLookedAtOncePerInterval) {
  SetDopuskCheckInterval(60 * 60 * 1000);
  WriteFixture();
  double up = 0, lo = 0;
  FindDopusk("f7", up, lo, 18);
  EXPECT_DOUBLE_EQ(up, -0.016);
  std::filesystem::remove(FileName());
  FindDopusk("f7", up, lo, 18);
  EXPECT_DOUBLE_EQ(up, -0.016);

  const std::string other = Dir + "other/";
  std::filesystem::create_directories(other);
  TOvFolders::SetProgramFolder(other);
  TOvParams params("", false);
  TOvParams* old = SetOvParams(&params);
  FindDopusk("f7", up, lo, 18);
  EXPECT_EQ(up, 0);
  EXPECT_EQ(Gpr().TekSoobsh, "Файл допусков не создан");
  // A missing file is remembered too, until the table is forgotten.
  WriteTable(FixtureBytes());
  std::filesystem::rename(FileName(), other + "DOPUSK.WIN");
  FindDopusk("f7", up, lo, 18);
  EXPECT_EQ(up, 0);
  ForgetDopuskTable();
  FindDopusk("f7", up, lo, 18);
  EXPECT_DOUBLE_EQ(up, -0.016);
  SetOvParams(old);
}

TEST_F(TDopuskLookupTest, NamesAreReadInTheAnsiCodePage) {
  // A name with a Cyrillic letter (0xE0 "а" in Windows-1251).
  std::string ansi = "h7";
  ansi += static_cast<char>(0xE0);
  WriteTable(DopuskBytes({10}, {{ansi, {0, -15}}}));
  const TDopuskTable* t = DopuskTable();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Names[0], "h7а   ");
  double up = 0, lo = 0;
  FindDopusk("h7а", up, lo, 5);
  EXPECT_DOUBLE_EQ(lo, -0.015);
}

} // namespace
} // namespace orv::test
