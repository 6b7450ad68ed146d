/*
 * Checks the stream classes, atomic file replacement and zlib packing by writing values, moving
 * the position and reading them back. Reads that ask for more than is left have to raise
 * EReadError, in memory, in files and in damaged compressed data alike. Tests that touch the disk
 * each get a fresh directory from the TempDir fixture, and inner blocks close a writer before its
 * data is read again.
 */
#include <gtest/gtest.h>

#include <vector>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Classes.h"
#include "platform/FileUtils.h"
#include "platform/ZStreams.h"

using namespace orv;

TEST(MemoryStream, WritesAndReadsLittleEndianValues) {
  TMemoryStream s;
  s.WriteInt32(0x01020304);
  s.WriteDouble(1.5);
  s.WriteUInt8(0xAB);
  // Four bytes for the integer, eight for the double and one for the byte. The lowest byte of
  // 0x01020304 comes first, so byte 0 is 0x04 and byte 3 is 0x01.
  ASSERT_EQ(s.Size(), 13);
  EXPECT_EQ(s.Bytes()[0], 0x04);
  EXPECT_EQ(s.Bytes()[3], 0x01);
  s.SetPosition(0);
  EXPECT_EQ(s.ReadInt32(), 0x01020304);
  EXPECT_EQ(s.ReadDouble(), 1.5);
  EXPECT_EQ(s.ReadUInt8(), 0xAB);
  EXPECT_EQ(s.Remaining(), 0);
}

TEST(MemoryStream, ReadingPastTheEndRaisesReadError) {
  TMemoryStream s;
  s.WriteInt32(7);
  s.SetPosition(1);
  EXPECT_THROW(s.ReadInt32(), EReadError);
  try {
    s.SetPosition(2);
    s.ReadInt32();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
}

TEST(MemoryStream, CountsLargerThanTheRestAreRejectedBeforeAllocating) {
  TMemoryStream s;
  s.WriteInt32(1);
  s.SetPosition(0);
  EXPECT_THROW(s.CheckCount(2, 4), EReadError);
  EXPECT_THROW(s.CheckCount(-1, 1), EReadError);
  // This count times 4 does not fit in 64 bits, so a check that simply multiplied could wrap round
  // and let it pass.
  EXPECT_THROW(s.CheckCount(INT64_MAX / 2, 4), EReadError);
  EXPECT_NO_THROW(s.CheckCount(1, 4));
  EXPECT_THROW(s.ReadBytes(0x7FFFFFFF), EReadError);
  EXPECT_EQ(s.ReadBytes(4).size(), 4u);
}

TEST(MemoryStream, WritingBeyondTheEndGrowsAndSeekingIsChecked) {
  TMemoryStream s;
  // A position past the end is allowed; the one-byte write at 4 then makes the size 5.
  s.SetPosition(4);
  s.WriteUInt8(1);
  EXPECT_EQ(s.Size(), 5);
  EXPECT_THROW(s.Seek(-10, TSeekOrigin::soCurrent), EStreamError);
  // Cutting the stream below its position pulls the position back to the new end.
  s.SetSize(2);
  EXPECT_EQ(s.Position(), 2);
}

class TempDir : public ::testing::Test {
protected:
  void SetUp() override {
    // An array, not a pointer to a literal, because mkdtemp writes the final name over the X
    // characters.
    char tmpl[] = "/tmp/orvtestXXXXXX";
    dir = mkdtemp(tmpl);
    dir += "/";
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string dir;
};

using FileStreamTest = TempDir;

TEST_F(FileStreamTest, CreateWriteReopenRead) {
  std::string f = dir + "a.bin";
  {
    TFileStream fs(f, fmCreate);
    fs.WriteInt32(42);
    fs.WriteInt32(43);
  }
  TFileStream fs(f, fmOpenRead);
  EXPECT_EQ(fs.Size(), 8);
  EXPECT_EQ(fs.ReadInt32(), 42);
  EXPECT_EQ(fs.ReadInt32(), 43);
  EXPECT_THROW(fs.ReadInt32(), EReadError);
}

// The size as the file has it at every step of writing and reading, the
// position where it was; records read until the end by the size.
TEST_F(FileStreamTest, SizeFollowsWritesAndKeepsThePosition) {
  std::string f = dir + "s.bin";
  {
    TFileStream fs(f, fmCreate);
    EXPECT_EQ(fs.Size(), 0);
    fs.WriteInt32(1);
    EXPECT_EQ(fs.Size(), 4) << "written, not yet flushed";
    EXPECT_EQ(fs.Position(), 4);
    fs.WriteInt32(2);
    fs.WriteInt32(3);
    fs.SetPosition(2);
    EXPECT_EQ(fs.Size(), 12);
    EXPECT_EQ(fs.Position(), 2);
    fs.SetPosition(12);
    fs.WriteInt32(4);
    EXPECT_EQ(fs.Size(), 16);
    // Cuts the fourth value off and the third in half, and moves the position from 16 to 10. The
    // third is written anew at 8 below, inside the size of 12, which therefore stays.
    fs.SetSize(10);
    EXPECT_EQ(fs.Size(), 10);
    EXPECT_EQ(fs.Position(), 10);
    fs.SetSize(12);
    fs.SetPosition(8);
    fs.WriteInt32(7);
    EXPECT_EQ(fs.Size(), 12);
  }
  TFileStream fs(f, fmOpenReadWrite);
  std::vector<int32_t> read;
  while (fs.Position() < fs.Size())
    read.push_back(fs.ReadInt32());
  EXPECT_EQ(read, (std::vector<int32_t>{1, 2, 7}));
  fs.SetPosition(4);
  EXPECT_EQ(fs.ReadInt32(), 2);
  EXPECT_EQ(fs.Size(), 12);
  EXPECT_EQ(fs.ReadInt32(), 7) << "the size asked between two reads";
}

TEST_F(FileStreamTest, MissingFileRaisesOpenError) {
  try {
    TFileStream fs(dir + "none.bin", fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_NE(e.Message().find("Cannot open file \""), std::string::npos);
  }
}

TEST_F(FileStreamTest, AtomicWriteReplacesAndFailureKeepsTheOldFile) {
  std::string f = dir + "doc.xml";
  WriteFileAtomically(f, "old", 3);
  EXPECT_EQ(ReadFileBytes(f).size(), 3u);
  EXPECT_THROW(WriteFileAtomically(f,
                                   [](TStream& s) {
                                     // The writer fails after handing over data, so the old text
                                     // survives only if nothing reaches the target before the
                                     // writer has finished.
                                     s.WriteBuffer("new data", 8);
                                     throw EWriteError();
                                   }),
               EWriteError);
  auto b = ReadFileBytes(f);
  EXPECT_EQ(std::string(b.begin(), b.end()), "old");
  // No temporary file is left behind.
  int count = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    (void)e;
    ++count;
  }
  EXPECT_EQ(count, 1);
  WriteFileAtomically(f, "new", 3);
  b = ReadFileBytes(f);
  EXPECT_EQ(std::string(b.begin(), b.end()), "new");
}

TEST(ZStreams, RoundTripAndCorruptData) {
  std::string text(100000, 'x');
  for (size_t i = 0; i < text.size(); i += 7)
    text[i] = static_cast<char>('a' + i % 26);
  auto packed = ZCompress(text.data(), text.size());
  ASSERT_GE(packed.size(), 2u);
  EXPECT_EQ(packed[0], 0x78); // zlib header
  auto back = ZDecompress(packed.data(), packed.size());
  EXPECT_EQ(std::string(back.begin(), back.end()), text);

  auto cut = packed;
  cut.resize(cut.size() / 2);
  EXPECT_THROW(ZDecompress(cut.data(), cut.size()), EReadError);
  auto bad = packed;
  bad[10] ^= 0xFF;
  bad[11] ^= 0x55;
  EXPECT_THROW(ZDecompress(bad.data(), bad.size()), EReadError);
  // The third argument limits the output: 1000 bytes are too few for the 100000 packed here.
  EXPECT_THROW(ZDecompress(packed.data(), packed.size(), 1000), EReadError);
}

TEST(ZStreams, DecompressionStreamLeavesTheSourceAfterTheCompressedData) {
  TMemoryStream s;
  {
    // Lives in its own block so that the compressed data is complete before 777 is written behind
    // it.
    TZCompressionStream z(s);
    z.WriteInt32(12345);
  }
  s.WriteInt32(777); // data after the zlib stream
  s.SetPosition(0);
  {
    TZDecompressionStream z(s);
    EXPECT_EQ(z.ReadInt32(), 12345);
    uint8_t b;
    // Asking for a byte past the end gives 0, not an error, and must not use up bytes that belong
    // to 777.
    EXPECT_EQ(z.Read(&b, 1), 0);
    EXPECT_TRUE(z.AtEnd());
  }
  EXPECT_EQ(s.ReadInt32(), 777);
}
