/*
 * Checks TCompoundFile against its own output, against the gsf tool where installed, and against
 * byte images built or damaged by hand. Streams are written into memory, Commit puts them in the
 * file, and a second object or a look at the raw bytes shows what arrived. Expected contents come
 * from Pattern, called again with the same size and seed, so seeds have to be counted in the same
 * order for writing and reading. An object open for writing keeps others out, which is why writers
 * sit in inner blocks or are reset before the file is opened again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../support/FileTestSupport.h"
#include "platform/CompoundFile.h"
#include "platform/FileUtils.h"

using namespace orv;
using orv::test::GsfCat;
using orv::test::HaveGsf;
using orv::test::RunCommand;
namespace fs = std::filesystem;

namespace {

// On its own, i * 7 would recur every 256 bytes; the i / 251 term shifts it. With seed 1, byte 300
// is 54 and byte 812, one sector of 512 later, is 56, so swapped sectors show.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i)
    v[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
  return v;
}

std::string TempDir(const std::string& name) {
  return test::FreshTestDir(fs::path("compound") / name);
}

} // namespace

TEST(CompoundFile, NamesSortByLengthThenUpperCase) {
  EXPECT_LT(CompareCompoundNames(u"b", u"aa"), 0);
  EXPECT_EQ(CompareCompoundNames(u"File1.ldw", u"FILE1.LDW"), 0);
  EXPECT_EQ(CompareCompoundNames(u"шкаф", u"ШКАФ"), 0);
  EXPECT_LT(CompareCompoundNames(u"File1", u"File2"), 0);
}

// Sizes on both sides of the mini-stream cutoff, an empty stream, and enough
// streams and bytes to need more than one directory and FAT sector.
TEST(CompoundFile, WrittenFileReadsBackAndGsfAgrees) {
  std::string dir = TempDir("roundtrip");
  std::string file = dir + "/a.cfb";
  struct TCase {
    std::string Name;
    size_t Size;
  };
  // Mini sectors hold 64 bytes, and streams below 4096 bytes live in them, so the sizes sit on and
  // next to these limits.
  std::vector<TCase> cases = {{"empty", 0},      {"one", 1},          {"mini63", 63},
                              {"mini64", 64},    {"mini4095", 4095},  {"big4096", 4096},
                              {"big4097", 4097}, {"big70000", 70000}, {"Шкаф.ldw", 777}};
  // With the root this makes 40 directory entries of 128 bytes each, ten sectors of 512 bytes.
  for (int i = 0; i < 30; ++i)
    cases.push_back({"File" + std::to_string(i) + ".b3d", size_t(100 + i * 300)});
  {
    auto cf = TCompoundFile::Create(file);
    uint8_t seed = 1;
    // The case big70000 is the eighth and so gets seed 8, which the check after the commit relies
    // on.
    for (const auto& c : cases)
      cf->WriteStream(c.Name, Pattern(c.Size, seed++));
    EXPECT_TRUE(cf->Modified());
    cf->Commit();
    EXPECT_FALSE(cf->Modified());
    // Still usable after the commit.
    EXPECT_EQ(cf->ReadStream("big70000"), Pattern(70000, 8));
  }
  auto cf = TCompoundFile::Open(file, false);
  EXPECT_EQ(cf->StreamNames().size(), cases.size());
  uint8_t seed = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(cf->StreamSize(c.Name), int64_t(c.Size));
    EXPECT_EQ(cf->ReadStream(c.Name), Pattern(c.Size, seed++));
  }
  EXPECT_TRUE(cf->StreamExists("MINI64")); // names are found without regard to case

  // Skipping returns from the test, so it comes after the checks that need no tool.
  if (!HaveGsf()) GTEST_SKIP() << "gsf (libgsf-bin) is not installed";
  std::string list = RunCommand("gsf list '" + file + "'");
  for (const auto& c : cases)
    EXPECT_NE(list.find(c.Name), std::string::npos) << c.Name;
  seed = 1;
  for (const auto& c : cases)
    EXPECT_EQ(GsfCat(file, c.Name), Pattern(c.Size, seed++)) << c.Name;
}

// A file libgsf wrote, with a storage inside, reads and writes back whole.
TEST(CompoundFile, ReadsWhatGsfWritesAndKeepsItsStorages) {
  if (!HaveGsf()) GTEST_SKIP() << "gsf (libgsf-bin) is not installed";
  std::string dir = TempDir("fromgsf");
  fs::create_directories(dir + "/src/sub");
  auto writeFile = [](const std::string& p, const std::vector<uint8_t>& b) {
    WriteFileAtomically(p, b.data(), b.size());
  };
  writeFile(dir + "/src/small", Pattern(100, 1));
  writeFile(dir + "/src/big", Pattern(9000, 2));
  writeFile(dir + "/src/sub/inner", Pattern(50, 3));
  std::string ole = dir + "/gsf.ole";
  RunCommand("cd '" + dir + "/src' && gsf createole '" + ole + "' small big sub >/dev/null 2>&1");
  ASSERT_TRUE(fs::exists(ole));
  auto cf = TCompoundFile::Open(ole, true);
  EXPECT_EQ(cf->ReadStream("small"), Pattern(100, 1));
  EXPECT_EQ(cf->ReadStream("big"), Pattern(9000, 2));
  // Children are keyed by the upper-case name, so sub is found as SUB.
  ASSERT_EQ(cf->Root().Children.count(u"SUB"), 1u);
  const auto& sub = *cf->Root().Children.at(u"SUB");
  EXPECT_EQ(sub.Type, 1);
  ASSERT_EQ(sub.Children.size(), 1u);
  EXPECT_EQ(cf->ReadEntry(*sub.Children.begin()->second), Pattern(50, 3));
  cf->WriteStream("added", Pattern(5000, 4));
  cf->Commit();
  cf.reset();
  EXPECT_EQ(GsfCat(ole, "sub/inner"), Pattern(50, 3));
  EXPECT_EQ(GsfCat(ole, "big"), Pattern(9000, 2));
  EXPECT_EQ(GsfCat(ole, "added"), Pattern(5000, 4));
}

// Other readers find a stream by walking the sibling tree: it must be a
// binary search tree in the directory's name order, and a red-black tree.
TEST(CompoundFile, SiblingTreesAreOrderedRedBlackTrees) {
  // 1, 3 and 7 nodes can fill a tree completely; 2, 8 and 100 leave its lowest level partly empty,
  // where red nodes are needed.
  for (int count : {1, 2, 3, 7, 8, 100}) {
    SCOPED_TRACE(count);
    auto cf = TCompoundFile::Create(TempDir("tree" + std::to_string(count)) + "/t.cfb");
    // 37 and 101 share no factor, so up to 100 numbers all differ while arriving out of order: s0,
    // s37x, s74x, s10. The x varies the length, which the name order looks at first.
    for (int i = 0; i < count; ++i)
      cf->WriteStream("s" + std::to_string(i * 37 % 101) + (i % 3 ? "x" : ""), {});
    auto image = cf->SaveToBytes();
    uint32_t firstDir;
    // Header offset 48 names the first directory sector. Sector n starts at (n + 1) * 512, as the
    // header takes the first 512 bytes.
    std::memcpy(&firstDir, &image[48], 4);
    // The directory sectors follow each other in our layout.
    auto entry = [&](uint32_t id) { return &image[(size_t(firstDir) + 1) * 512 + size_t(id) * 128]; };
    auto u32 = [](const uint8_t* p) {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    };
    auto name = [&](uint32_t id) {
      const uint8_t* e = entry(id);
      uint16_t len;
      std::memcpy(&len, e + 64, 2);
      // The stored length counts bytes with the terminating zero: s0 has 6, and 6 / 2 - 1 gives 2
      // characters.
      std::u16string n(len / 2 - 1, u'\0');
      std::memcpy(n.data(), e, n.size() * 2);
      return n;
    };
    std::vector<std::u16string> inOrder;
    // Returns the black height of the subtree.
    std::function<int(uint32_t, bool)> walk = [&](uint32_t id, bool parentRed) -> int {
      // No child. Empty subtrees count as 1, so a lone black node returns 2.
      if (id == 0xFFFFFFFF) return 1;
      const uint8_t* e = entry(id);
      bool red = e[67] == 0;
      EXPECT_FALSE(red && parentRed) << "red node under a red node";
      int left = walk(u32(e + 68), red);
      // Added between the two subtrees, so an ordered tree yields its names sorted.
      inOrder.push_back(name(id));
      int right = walk(u32(e + 72), red);
      EXPECT_EQ(left, right) << "black heights differ";
      return left + (red ? 0 : 1);
    };
    uint32_t top = u32(entry(0) + 76);
    EXPECT_EQ(entry(top)[67], 1) << "the top of a tree is black";
    walk(top, false);
    ASSERT_EQ(inOrder.size(), size_t(count));
    for (size_t i = 1; i < inOrder.size(); ++i)
      EXPECT_LT(CompareCompoundNames(inOrder[i - 1], inOrder[i]), 0);
  }
}

// Version 4 files (4096-byte sectors) read as well. Layout of the one made
// here: sector 0 the FAT, 1 the directory, 2-3 stream "big", 4 the mini
// stream, 5 the mini FAT.
TEST(CompoundFile, ReadsVersion4Files) {
  constexpr size_t kS = 4096;
  // One 4096-byte block for the header and six sectors behind it; sector n starts at kS * (n + 1).
  std::vector<uint8_t> f(kS * 7, 0);
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); };
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  auto sector = [&](uint32_t n) { return kS * (n + 1); };
  const uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(&f[0], sig, 8);
  put16(24, 0x3E);
  put16(26, 4);
  put16(28, 0xFFFE);
  // Sector sizes are powers of two: 12 gives 4096 bytes, and the 6 below gives mini sectors of 64.
  put16(30, 12);
  put16(32, 6);
  put32(40, 1); // directory sectors
  put32(44, 1); // FAT sectors
  put32(48, 1); // first directory sector
  put32(56, 4096);
  put32(60, 5); // first mini FAT sector
  put32(64, 1);
  put32(68, 0xFFFFFFFE);
  put32(76, 0); // the FAT is sector 0
  for (int i = 1; i < 109; ++i)
    put32(76 + i * 4, 0xFFFFFFFF);
  // Each slot names the sector that follows: 2 leads to 3, where big ends. 0xFFFFFFFE ends a
  // chain, 0xFFFFFFFD marks the FAT's own sector and 0xFFFFFFFF is free.
  const uint32_t fat[] = {0xFFFFFFFD, 0xFFFFFFFE, 3, 0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFE};
  for (uint32_t i = 0; i < 1024; ++i)
    put32(sector(0) + i * 4, i < 6 ? fat[i] : 0xFFFFFFFF);
  auto dirEntry = [&](uint32_t id, const std::u16string& name, uint8_t type, uint32_t left, uint32_t right,
                      uint32_t child, uint32_t start, uint64_t size) {
    size_t e = sector(1) + id * 128;
    std::memcpy(&f[e], name.data(), name.size() * 2);
    put16(e + 64, static_cast<uint16_t>((name.size() + 1) * 2));
    f[e + 66] = type;
    f[e + 67] = 1;
    put32(e + 68, left);
    put32(e + 72, right);
    put32(e + 76, child);
    put32(e + 116, start);
    std::memcpy(&f[e + 120], &size, 8);
  };
  const uint32_t none = 0xFFFFFFFF;
  // The root's start and size describe the mini stream: 128 bytes are the two mini sectors that
  // the 100 bytes of mi need.
  dirEntry(0, u"Root Entry", 5, none, none, 1, 4, 128);
  // The shorter name mi sorts first and so hangs to the left of big.
  dirEntry(1, u"big", 2, 2, none, none, 2, 5000);
  dirEntry(2, u"mi", 2, none, none, none, 0, 100);
  for (uint32_t id = 3; id < 32; ++id) {
    put32(sector(1) + id * 128 + 68, none);
    put32(sector(1) + id * 128 + 72, none);
    put32(sector(1) + id * 128 + 76, none);
  }
  const auto big = Pattern(5000, 1), mini = Pattern(100, 2);
  std::memcpy(&f[sector(2)], big.data(), big.size());
  std::memcpy(&f[sector(4)], mini.data(), mini.size());
  put32(sector(5), 1);
  put32(sector(5) + 4, 0xFFFFFFFE);
  for (uint32_t i = 2; i < 1024; ++i)
    put32(sector(5) + i * 4, 0xFFFFFFFF);

  auto cf = TCompoundFile::FromBytes(f);
  EXPECT_EQ(cf->StreamNames(), (std::vector<std::string>{"mi", "big"}));
  EXPECT_EQ(cf->ReadStream("big"), big);
  EXPECT_EQ(cf->ReadStream("mi"), mini);
  // Written back as version 3.
  auto back = TCompoundFile::FromBytes(cf->SaveToBytes());
  EXPECT_EQ(back->ReadStream("big"), big);
  EXPECT_EQ(back->ReadStream("mi"), mini);
}

// More than 109 FAT sectors need DIFAT sectors (about 7 MB of sectors).
TEST(CompoundFile, LargeFileUsesDifatSectors) {
  std::string file = TempDir("difat") + "/big.cfb";
  {
    // Each stream takes 1954 sectors, eight take 15632, and at 128 slots a FAT sector that needs
    // at least 123, 14 more than the header can list.
    auto cf = TCompoundFile::Create(file);
    for (int i = 0; i < 8; ++i)
      cf->WriteStream("S" + std::to_string(i), Pattern(1000000, uint8_t(i)));
    cf->Commit();
  }
  auto bytes = ReadFileBytes(file);
  uint32_t numFat, numDifat;
  std::memcpy(&numFat, &bytes[44], 4);
  std::memcpy(&numDifat, &bytes[72], 4);
  EXPECT_GT(numFat, 109u);
  EXPECT_GE(numDifat, 1u);
  auto cf = TCompoundFile::Open(file, false);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(cf->ReadStream("S" + std::to_string(i)), Pattern(1000000, uint8_t(i)));
  if (HaveGsf()) {
    EXPECT_EQ(GsfCat(file, "S7"), Pattern(1000000, 7));
  }
}

TEST(CompoundFile, ChangesStayInMemoryUntilCommit) {
  std::string file = TempDir("commit") + "/c.cfb";
  {
    auto cf = TCompoundFile::Create(file);
    cf->WriteStream("keep", Pattern(5000, 1));
    cf->WriteStream("gone", Pattern(300, 2));
    cf->Commit();
    cf->DeleteStream("gone");
    cf->WriteStream("new", Pattern(10, 3));
    {
      TCompoundStream s(cf->StreamData("keep", true), true);
      // Without this the three bytes would only replace the start of the 5000.
      s.SetSize(0);
      s.WriteBuffer("xyz", 3);
    }
    EXPECT_EQ(cf->ReadStream("keep").size(), 3u);
    // Reads the bytes on disk directly, since Open would be refused while cf holds the file.
    auto other = TCompoundFile::FromBytes(ReadFileBytes(file));
    EXPECT_TRUE(other->StreamExists("gone"));
    EXPECT_FALSE(other->StreamExists("new"));
    EXPECT_EQ(other->StreamSize("keep"), 5000);
  }
  // Closed without a commit: the file is as committed.
  auto cf = TCompoundFile::Open(file, false);
  EXPECT_TRUE(cf->StreamExists("gone"));
  EXPECT_THROW(cf->WriteStream("x", {}), ECompoundFileError);
  EXPECT_THROW(cf->DeleteStream("gone"), ECompoundFileError);
}

TEST(CompoundFile, WriterLocksOutOtherOpeners) {
  std::string file = TempDir("lock") + "/l.cfb";
  auto cf = TCompoundFile::Create(file);
  EXPECT_FALSE(TCompoundFile::CanOpenForWriting(file));
  EXPECT_THROW(TCompoundFile::Open(file, false), ECompoundFileError);
  cf->SetWritable(false);
  // The opened object is a temporary and closes at once, so only cf still stands in the way of a
  // writer below.
  EXPECT_NO_THROW(TCompoundFile::Open(file, false));
  EXPECT_FALSE(TCompoundFile::CanOpenForWriting(file));
  cf.reset();
  EXPECT_TRUE(TCompoundFile::CanOpenForWriting(file));
}

TEST(CompoundFile, InvalidStreamNamesAreRefused) {
  auto cf = TCompoundFile::Create(TempDir("names") + "/n.cfb");
  // The last name has 32 characters. A directory entry has 64 bytes for the name, room for 31
  // UTF-16 units and the terminating zero.
  for (const char* bad : {"", "a/b", "a\\b", "a:b", "a!b", "12345678901234567890123456789012"})
    EXPECT_THROW(cf->WriteStream(bad, {}), ECompoundFileError) << bad;
  EXPECT_NO_THROW(cf->WriteStream("1234567890123456789012345678901", {}));
}

// Damage at each of the structures the reader follows.
TEST(CompoundFile, DamagedFilesRaiseErrors) {
  std::string file = TempDir("damage") + "/d.cfb";
  {
    auto cf = TCompoundFile::Create(file);
    cf->WriteStream("big", Pattern(9000, 1));
    cf->WriteStream("small", Pattern(100, 2));
    cf->Commit();
  }
  const std::vector<uint8_t> good = ReadFileBytes(file);
  // Works on a copy, so each result carries just its own damage.
  auto withU32 = [&](size_t off, uint32_t v) {
    auto b = good;
    std::memcpy(&b[off], &v, 4);
    return b;
  };
  uint32_t firstDir;
  std::memcpy(&firstDir, &good[48], 4);
  size_t dirOff = (size_t(firstDir) + 1) * 512;
  uint32_t fatSector;
  std::memcpy(&fatSector, &good[76], 4);
  size_t fatOff = (size_t(fatSector) + 1) * 512;

  // The sector shift case keeps the byte order mark at offset 28, stored as FE FF, and changes
  // only the shift at offset 30, to 10.
  std::vector<std::pair<const char*, std::vector<uint8_t>>> bad = {
      {"too short", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
      {"signature", withU32(0, 0x12345678)},
      {"sector shift", withU32(28, 0x000AFFFE)},
      {"FAT count beyond file", withU32(44, 1000000)},
      {"directory sector beyond file", withU32(48, 5000)},
      {"FAT sector beyond file", withU32(76, 4000)},
      {"root child out of range", withU32(dirOff + 76, 999)},
      {"self loop in directory chain", withU32(fatOff + firstDir * 4, firstDir)},
      {"root not a root",
       [&] {
         auto b = good;
         b[dirOff + 66] = 1;
         return b;
       }()},
  };
  for (auto& [what, bytes] : bad) {
    SCOPED_TRACE(what);
    // Some damage may surface only when a stream is read, so opening and reading are tried
    // together.
    EXPECT_THROW(
        {
          auto cf = TCompoundFile::FromBytes(bytes);
          for (const auto& n : cf->StreamNames())
            cf->ReadStream(n);
        },
        ECompoundFileError);
  }
  // A stream chain that loops back on itself.
  auto cf = TCompoundFile::FromBytes(withU32(fatOff + 0 * 4, 0));
  // FromBytes has accepted this image; the loop is met when the chain of big is followed from
  // sector 0.
  EXPECT_THROW(cf->ReadStream("big"), ECompoundFileError);
}

// A commit killed half-way (the process dies at the file size limit while
// writing the new file) leaves the old file as it was.
TEST(CompoundFile, CommitKilledHalfWayKeepsTheOldFile) {
  std::string file = TempDir("killed") + "/f.cfb";
  {
    auto cf = TCompoundFile::Create(file);
    cf->WriteStream("a", Pattern(200000, 1));
    cf->Commit();
  }
  const auto before = ReadFileBytes(file);
  decltype(TCompoundFile::Open(file, true)) writer;
  int status = test::RunUnderFileSizeLimit(
      300000,
      [&] {
        writer = TCompoundFile::Open(file, true);
        writer->WriteStream("b", Pattern(400000, 2));
      },
      [&] { writer->Commit(); });
  // Had the commit ended in another way, the unchanged file would prove nothing about being
  // killed. The limit of 300000 leaves room for the old 200000 bytes of data, but not for the
  // 600000 of the new file.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the commit was expected to die at the size limit";
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(ReadFileBytes(file), before);
  auto cf = TCompoundFile::Open(file, false);
  EXPECT_FALSE(cf->StreamExists("b"));
  EXPECT_EQ(cf->ReadStream("a"), Pattern(200000, 1));
}
