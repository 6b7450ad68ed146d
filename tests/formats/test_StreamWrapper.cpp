/*
 * Checks the tagged binary format of TExStream and of the variants that own their memory, string
 * or file: values behind a tag byte, records between begin and end markers, raw blocks, arrays,
 * and named sections that may be compressed. Round trips write, go back to the start and read in
 * the same order, with WriteMix and ReadMix as the shared pair. Damaged or unusual input is given
 * to Reader as literal bytes, and MessageOf turns the resulting exception into text to compare.
 * Skipping, size limits and truncation are tested because a reader must survive data it does not
 * know.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AllocProbe.h"
#include "formats/StreamWrapper.h"

using namespace orv;

namespace {

using Bytes = std::vector<uint8_t>;

struct Point2 {
  double x, y;
};
struct Vec3 {
  double x, y, z;
};
struct Vec3f {
  float x, y, z;
};
struct Quat {
  double w, x, y, z;
};
struct Mat4 {
  double m[16];
};
struct Rect2 {
  double l, t, r, b;
};
struct Guid {
  uint8_t b[16];
};

Bytes Of(TExMemStream& s) {
  return s.MemStream().Bytes();
}

// A tagged stream reading the given bytes.
std::unique_ptr<TExStrStream> Reader(const Bytes& b) {
  // Built from iterators, so zero bytes inside the data do not end the string.
  return std::make_unique<TExStrStream>(std::string(b.begin(), b.end()));
}

template <class F> std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

// A stream that counts what is written and keeps nothing.
class TNullStream : public TStream {
public:
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void*, int64_t count) override {
    FPos += count;
    return count;
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    FPos = (origin == TSeekOrigin::soCurrent ? FPos : 0) + offset;
    return FPos;
  }
  int64_t FPos = 0;
};

// Writes a record holding one value of every kind.
void WriteMix(TExStream& s) {
  // Goes hand in hand with ReadMix: values carry tags and no names, so a change here needs the
  // same change there, in the same order.
  s.WriteBegin();
  s.WriteByte(7);
  s.WriteInteger(-5);
  s.WriteObjectID(42);
  s.WriteString("Ящик");
  s.WriteString("");
  s.WriteASCII("Дно");
  s.WriteBool(true);
  s.WriteFloat(1.5);
  s.WriteDouble(-2.25);
  s.WritePoint(Point2{1, 2});
  s.WriteVector(Vec3{1, 2, 3});
  s.WriteQuaternion(Quat{1, 0, 0, 0});
  Mat4 m{};
  m.m[15] = 1;
  s.WriteMatrix(m);
  s.WriteRect(Rect2{0, 0, 10, 20});
  s.WriteGUID(Guid{{1, 2, 3}});
  const uint8_t raw[] = {9, 8, 7};
  s.WriteRaw(raw, 3);
  s.WriteIntArray({1, 2, 3});
  s.WriteVectorArray(std::vector<Vec3>{{1, 1, 1}, {2, 2, 2}});
  s.WriteVector3fArray(std::vector<Vec3f>{{1, 2, 3}});
  s.WriteEnd();
}

void ReadMix(TExStream& s) {
  s.ReadBegin();
  EXPECT_EQ(s.ReadByte(), 7);
  EXPECT_EQ(s.ReadInteger(), -5);
  EXPECT_EQ(s.ReadObjectID(), 42);
  EXPECT_EQ(s.ReadString(), "Ящик");
  EXPECT_EQ(s.ReadString(), "");
  EXPECT_EQ(s.ReadASCII(), "Дно");
  EXPECT_TRUE(s.ReadBool());
  EXPECT_EQ(s.ReadFloat(), 1.5);
  EXPECT_EQ(s.ReadDouble(), -2.25);
  EXPECT_EQ(s.ReadPoint<Point2>().y, 2);
  EXPECT_EQ(s.ReadVector<Vec3>().z, 3);
  EXPECT_EQ(s.ReadQuaternion<Quat>().w, 1);
  EXPECT_EQ(s.ReadMatrix<Mat4>().m[15], 1);
  EXPECT_EQ(s.ReadRect<Rect2>().b, 20);
  EXPECT_EQ(s.ReadGUID<Guid>().b[2], 3);
  uint8_t raw[3];
  s.ReadRaw(raw, 3);
  EXPECT_EQ(raw[2], 7);
  EXPECT_EQ(s.ReadIntArray(), (std::vector<int32_t>{1, 2, 3}));
  Vec3 v[2];
  // The second argument is the highest index of the target and not a count: 1 for two elements, 0
  // for one.
  s.ReadVectorArray(v, 1);
  EXPECT_EQ(v[1].x, 2);
  Vec3f f[1];
  s.ReadVector3fArray(f, 0);
  EXPECT_EQ(f[0].z, 3);
  s.SkipUpToTheEnd();
}

} // namespace

TEST(StreamWrapper, RecordBytes) {
  TExMemStream s;
  s.WriteBegin();
  s.WriteInteger(5);
  s.WriteString("ab");
  s.WriteEnd();
  // The string stores a count of UTF-16 units, 2, and then two bytes for each; the record end
  // takes two bytes, A5 F4.
  EXPECT_EQ(Of(s), (Bytes{0xF3, 0xA2, 0x05, 0x00, 0x00, 0x00, 0xA3, 0x02, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00,
                          0xA5, 0xF4}));
}

// Some kinds share or shorten their form: an empty string and a null variant are the single tag
// A0, true is A4 alone, and a float is stored as an 8-byte double. Variants reuse these layouts:
// the int16_t -1 widens to a 32-bit integer, and TCurrency{20000} is stored as the double 2.0,
// being counted in ten-thousandths.
TEST(StreamWrapper, FixedLayouts) {
  struct Case {
    std::function<void(TExStream&)> write;
    Bytes bytes;
  } cases[] = {
      {[](TExStream& s) { s.WriteString(""); }, {0xA0}},
      {[](TExStream& s) { s.WriteByte(0xFE); }, {0xA1, 0xFE}},
      {[](TExStream& s) { s.WriteBool(true); }, {0xA4}},
      {[](TExStream& s) { s.WriteEnd(); }, {0xA5, 0xF4}},
      {[](TExStream& s) { s.WriteFloat(1.0); }, {0xA6, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {[](TExStream& s) { s.WriteDouble(1.0); }, {0xA7, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {[](TExStream& s) { s.WriteObjectID(1); }, {0xB1, 1, 0, 0, 0}},
      {[](TExStream& s) { s.WriteASCII("ab"); }, {0xC0, 2, 0, 0, 0, 'a', 'b', 0, 0}},
      {[](TExStream& s) { s.WriteNullRaw(); }, {0xB0, 0xA2, 0, 0, 0, 0}},
      {[](TExStream& s) { s.WriteIntArray({7}); }, {0xB3, 0xA2, 1, 0, 0, 0, 7, 0, 0, 0}},
      {[](TExStream& s) { s.WriteVector3fArray(std::vector<Vec3f>{}); }, {0xB3, 0xAE, 0, 0, 0, 0}},
      {[](TExStream& s) { s.WriteVariant(TVarNull()); }, {0xA0}},
      {[](TExStream& s) { s.WriteVariant(uint8_t{3}); }, {0xA1, 3}},
      {[](TExStream& s) { s.WriteVariant(int16_t{-1}); }, {0xA2, 0xFF, 0xFF, 0xFF, 0xFF}},
      {[](TExStream& s) { s.WriteVariant(2.0f); }, {0xA6, 0, 0, 0, 0, 0, 0, 0, 0x40}},
      {[](TExStream& s) { s.WriteVariant(TCurrency{20000}); }, {0xA7, 0, 0, 0, 0, 0, 0, 0, 0x40}},
      {[](TExStream& s) { s.WriteVariant(false); }, {0xA5}},
  };
  for (const auto& c : cases) {
    TExMemStream s;
    c.write(s);
    EXPECT_EQ(Of(s), c.bytes);
  }
}

TEST(StreamWrapper, RoundTripOfEveryKindAndSkippingTheRest) {
  TExMemStream s;
  WriteMix(s);
  s.WriteInteger(99);
  s.Restart();
  ReadMix(s);
  EXPECT_EQ(s.ReadInteger(), 99);
  EXPECT_TRUE(s.Eof());

  // An older reader knows only the first value: the rest is skipped,
  // nested records included (every kind but quaternions and 8-bit strings,
  // which carry no size the skipping knows).
  TExMemStream t;
  t.WriteBegin();
  t.WriteInteger(1);
  t.WriteBegin();
  t.WriteByte(7);
  t.WriteObjectID(42);
  t.WriteString("Ящик");
  t.WriteString("");
  t.WriteFloat(1.5);
  t.WriteDouble(-2.25);
  t.WritePoint(Point2{1, 2});
  t.WriteVector(Vec3{1, 2, 3});
  t.WriteMatrix(Mat4{});
  t.WriteRect(Rect2{0, 0, 10, 20});
  t.WriteGUID(Guid{{1, 2, 3}});
  t.WriteNullRaw();
  t.WriteIntArray({1, 2, 3});
  t.WriteVectorArray(std::vector<Vec3>{{1, 1, 1}});
  t.WriteVector3fArray(std::vector<Vec3f>{{1, 2, 3}});
  t.WriteEnd();
  // A value after the nested record: the skip has to return to the outer level at the inner end
  // and go on, or the 2 below would not be read.
  t.WriteString("tail");
  t.WriteEnd();
  t.WriteInteger(2);
  t.Restart();
  t.ReadBegin();
  EXPECT_EQ(t.ReadInteger(), 1);
  t.SkipUpToTheEnd();
  EXPECT_EQ(t.ReadInteger(), 2);
}

TEST(StreamWrapper, EmptyRecordSkipConsumesExactlyItsEnd) {
  TExMemStream s;
  s.WriteBegin();
  s.WriteEnd();
  s.WriteByte(1);
  s.Restart();
  s.ReadBegin();
  s.SkipUpToTheEnd();
  // One byte for the begin and two for the end; the byte value written after them is untouched.
  EXPECT_EQ(s.MemStream().Position(), 3);
}

TEST(StreamWrapper, BeginMarkersAndWrongTypes) {
  auto r = Reader({0xF3, 0xF3, 0xA2, 5, 0, 0, 0});
  // ReadInteger passes over begin markers in front of its value, whereas ReadBool and ReadString
  // report them as a wrong type. The message names one expected tag, A5 or A3, though A4 and A0
  // are also valid there.
  EXPECT_EQ(r->ReadInteger(), 5);

  EXPECT_EQ(MessageOf([] { Reader({0xF3, 0xA4})->ReadBool(); }), "Wrong data type. Expected A5 but found F3");
  EXPECT_EQ(MessageOf([] { Reader({0xF3, 0xA0})->ReadString(); }), "Wrong data type. Expected A3 but found F3");
  EXPECT_EQ(MessageOf([] { Reader({0xA3, 0, 0, 0, 0})->ReadInteger(); }), "Wrong data type. Expected A2 but found A3");
  EXPECT_EQ(MessageOf([] { Reader({0xA9})->ReadVariant(); }), "Unsupported data type A9");

  auto v = Reader({0xA0, 0xF4, 0xA2, 3, 0, 0, 0, 0xA3, 1, 0, 0, 0, 'x', 0, 0xA6, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
  EXPECT_TRUE(VarIsNull(v->ReadVariant()));
  EXPECT_EQ(std::get<int32_t>(v->ReadVariant()), 3); // an end marker before it is passed over
  EXPECT_EQ(std::get<std::string>(v->ReadVariant()), "x");
  EXPECT_EQ(std::get<double>(v->ReadVariant()), 1.0);
}

TEST(StreamWrapper, VariantKindsThatCannotBeWritten) {
  TExMemStream s;
  EXPECT_EQ(MessageOf([&] { s.WriteVariant(TVarDate{1}); }), "Unsupported variant type 7");
  EXPECT_EQ(MessageOf([&] { s.WriteVariant(int64_t{1}); }), "Unsupported variant type 14");
  // The kind is refused before its tag goes out, so the stream is not left with half a value.
  EXPECT_TRUE(Of(s).empty());
}

TEST(StreamWrapper, ArraySizeIsCheckedBeforeTheElements) {
  TExMemStream s;
  s.WriteVector3fArray(std::vector<Vec3f>{{1, 2, 3}, {4, 5, 6}});
  s.Restart();
  Vec3f one[1];
  EXPECT_EQ(MessageOf([&] { s.ReadVector3fArray(one, 0); }), "Invalid array size");
  // Two tags and the four-byte count are consumed; the stored count 2 does not fit one element, so
  // no element has been read.
  EXPECT_EQ(s.MemStream().Position(), 6);
}

TEST(StreamWrapper, RawBlockSizeLimits) {
  TNullStream sink;
  TExStream s(&sink);
  // The limit is 67108864 bytes, 64 MiB. One more is refused before the pointer is used or a
  // header written, so nullptr does here.
  EXPECT_EQ(MessageOf([&] { s.WriteRaw(nullptr, 67108865); }), "Data size is too large 67108865 bytes");
  EXPECT_EQ(sink.FPos, 0);
  std::vector<uint8_t> block(67108864, 1);
  s.WriteRaw(block.data(), static_cast<int64_t>(block.size()));
  EXPECT_EQ(sink.FPos, 6 + 67108864);

  // The size bytes 01 00 00 04 are 0x04000001, or 67108865. No data follows, yet the complaint is
  // about the size, so the limit is checked before the reading starts.
  Bytes big = {0xB0, 0xA2, 0x01, 0x00, 0x00, 0x04};
  EXPECT_EQ(MessageOf([&] { Reader(big)->ReadRawBytes(); }), "Data size is too large 67108865 bytes");
  TMemoryStream ms;
  EXPECT_EQ(MessageOf([&] { Reader(big)->ReadMemStream(ms); }), "Data size is too large 67108865 bytes");
  Bytes bigRecord = {0xF3, 0xB0, 0xA2, 0x01, 0x00, 0x00, 0x04};
  auto r = Reader(bigRecord);
  r->ReadBegin();
  EXPECT_EQ(MessageOf([&] { r->SkipUpToTheEnd(); }), "Data size is too large 67108865 bytes");
  uint8_t two[2];
  EXPECT_EQ(MessageOf([&] { Reader({0xB0, 0xA2, 3, 0, 0, 0, 1, 2, 3})->ReadRaw(two, 2); }), "Invalid raw data size");
}

TEST(StreamWrapper, PendingBlocks) {
  TExMemStream s;
  // The block is filled through the returned pointer and stays with the tagged stream. It goes out
  // as a raw block, size first, at the next write, at FlushPending or on destruction, because its
  // size is not known until it has been filled.
  TMemoryStream* block = s.WriteStream();
  block->WriteInt32(77);
  s.WriteInteger(1); // the block goes out first
  s.WriteStream()->WriteUInt8(5);
  s.FlushPending();
  s.Restart();
  TMemoryStream* in = s.ReadStream();
  EXPECT_EQ(in->Size(), 4);
  EXPECT_EQ(in->ReadInt32(), 77);
  EXPECT_EQ(s.ReadInteger(), 1);
  TMemoryStream out;
  s.ReadMemStream(out);
  EXPECT_EQ(out.Bytes(), Bytes{5});

  // A block still pending when the tagged stream is freed is written out.
  TMemoryStream target;
  {
    TExStream t(&target);
    t.WriteStream()->WriteUInt8(9);
  }
  EXPECT_EQ(target.Bytes(), (Bytes{0xB0, 0xA2, 1, 0, 0, 0, 9}));
}

TEST(StreamWrapper, SkipUpToTheEndUnknownTags) {
  Bytes b = {0xF3, 0xA2, 1, 0, 0, 0, 0xEE};
  auto r = Reader(b);
  r->ReadBegin();
  EXPECT_EQ(MessageOf([&] { r->SkipUpToTheEnd(); }), "Unknown data type EE");
  // Silent: unknown tags of the own level are passed over.
  auto q = Reader({0xF3, 0xEE, 0xA5, 0xF4, 0xA2, 4, 0, 0, 0});
  q->ReadBegin();
  q->SkipUpToTheEnd(true);
  EXPECT_EQ(q->ReadInteger(), 4);
  // Nested levels are never silent.
  auto n = Reader({0xF3, 0xF3, 0xEE, 0xF4, 0xF4});
  n->ReadBegin();
  EXPECT_EQ(MessageOf([&] { n->SkipUpToTheEnd(true); }), "Unknown data type EE");
  auto a = Reader({0xF3, 0xB3, 0xAA, 1, 0, 0, 0, 0xF4});
  a->ReadBegin();
  // An array whose element tag is unknown cannot be jumped over, since its size in bytes cannot be
  // worked out.
  EXPECT_EQ(MessageOf([&] { a->SkipUpToTheEnd(); }), "Unknown data type AA");
}

TEST(StreamWrapper, SkipUpToTheEndPassesQuaternionsAndAnsiStrings) {
  // A newer writer added a quaternion and an 8-bit string to the record.
  TExMemStream w;
  w.WriteBegin();
  w.WriteInteger(1);
  w.WriteQuaternion(Quat{1, 0, 0, 0});
  w.WriteASCII("Дно");
  w.WriteEnd();
  w.WriteInteger(77);
  w.MemStream().SetPosition(0);
  w.ReadBegin();
  EXPECT_EQ(w.ReadInteger(), 1);
  w.SkipUpToTheEnd();
  EXPECT_EQ(w.ReadInteger(), 77);
}

TEST(StreamWrapper, DeeplyNestedRecordsAreSkippedWithoutRecursion) {
  // One marker is for ReadBegin; the skip then faces 200000 nested levels and 200001 ends, the
  // last of them its own. The true value behind them is reached only if the count comes out right.
  Bytes b(1, 0xF3);
  b.insert(b.end(), 200000, 0xF3);
  b.insert(b.end(), 200001, 0xF4);
  b.push_back(0xA4);
  auto r = Reader(b);
  r->ReadBegin();
  r->SkipUpToTheEnd();
  EXPECT_TRUE(r->ReadBool());
}

TEST(StreamWrapper, Sections) {
  TExMemStream s;
  EXPECT_EQ(s.SectVer(), INT32_MAX);
  s.WriteInteger(1);
  // The arguments are the name, the version that SectVer later returns, and whether the contents
  // are compressed. Sections cannot be nested, as the refused one below shows.
  s.WriteSectionBegin("Plain", 1, false);
  s.WriteString("p");
  s.WriteSectionEnd();
  s.WriteSectionBegin("Packed", 2, true);
  EXPECT_EQ(MessageOf([&] { s.WriteSectionBegin("X", 0, false); }), "Section has been already opened");
  for (int i = 0; i < 1000; ++i)
    s.WriteInteger(i);
  s.WriteSectionEnd();
  EXPECT_EQ(MessageOf([&] { s.WriteSectionEnd(); }), "Section has not been opened");
  s.WriteSectionBegin("Last", 3, true);
  s.WriteString("last");
  s.WriteSectionEnd();

  // The size of each section lets the search jump over it.
  s.SetSectionHeaderPos(5);
  // The integer before the sections takes 5 bytes, a tag and four more, so the first header is at
  // 5. The search starts from there for each name, which lets the sections be opened in reverse
  // order.
  ASSERT_TRUE(s.OpenSection("Last"));
  EXPECT_EQ(s.SectVer(), 3);
  EXPECT_EQ(MessageOf([&] { s.OpenSection("Plain"); }), "Section has been already opened");
  EXPECT_EQ(s.ReadString(), "last");
  EXPECT_TRUE(s.Eof());
  s.CloseSection();
  EXPECT_EQ(s.SectVer(), INT32_MAX);

  ASSERT_TRUE(s.OpenSection("Packed"));
  EXPECT_EQ(s.SectVer(), 2);
  int n = 0;
  // Inside a section Eof means the end of its contents; "Last" still follows in the stream.
  while (!s.Eof())
    EXPECT_EQ(s.ReadInteger(), n++);
  EXPECT_EQ(n, 1000);
  s.CloseSection();

  ASSERT_TRUE(s.OpenSection("Plain"));
  EXPECT_EQ(s.SectVer(), 1);
  EXPECT_EQ(s.ReadString(), "p");
  s.CloseSection();

  EXPECT_FALSE(s.OpenSection("Missing"));
  s.SetSectionHeaderPos(0); // an integer stands there, not a section
  EXPECT_FALSE(s.OpenSection("Plain"));
}

TEST(StreamWrapper, SectionWithNegativeSizeEndsTheSearch) {
  // F0 "A" size -20: jumping back would loop for ever.
  Bytes b = {0xF0, 0xA3, 1, 0, 0, 0, 'A', 0, 0xA2, 0xEC, 0xFF, 0xFF, 0xFF};
  auto r = Reader(b);
  EXPECT_FALSE(r->OpenSection("B"));
}

TEST(StreamWrapper, TruncationAtEveryOffsetRaisesReadError) {
  TExMemStream s;
  WriteMix(s);
  s.WriteSectionBegin("S", 1, true);
  WriteMix(s);
  s.WriteSectionEnd();
  const Bytes full = Of(s);
  // Each cut gives a strict prefix of the data, from nothing to one byte short. Either EReadError
  // or a section that is not found counts as noticing; another exception type would fail the test.
  for (size_t cut = 0; cut < full.size(); ++cut) {
    auto r = Reader(Bytes(full.begin(), full.begin() + cut));
    bool threw = false;
    try {
      ReadMix(*r);
      if (r->OpenSection("S")) {
        ReadMix(*r);
        r->CloseSection();
        // Reads past the contents; without it the loss of the last byte would go unnoticed.
        r->ReadDT(); // the section end marker
      } else {
        threw = true;
      }
    } catch (const EReadError&) {
      threw = true;
    }
    EXPECT_TRUE(threw) << "cut at " << cut;
  }
}

TEST(StreamWrapper, HugeCountsRaiseWithoutAllocating) {
  // The counts claim up to 2147483647 elements with a few bytes behind them, and one is -1. The
  // raw block asks for exactly 67108864, which the size limit allows, so the missing data is what
  // has to stop it.
  const Bytes cases[] = {
      {0xA3, 0xFF, 0xFF, 0xFF, 0x7F, 0x61, 0},
      {0xC0, 0xFF, 0xFF, 0xFF, 0x7F, 0x61, 0},
      {0xB3, 0xA2, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0},
      {0xB0, 0xA2, 0x00, 0x00, 0x00, 0x04, 1, 2},
      {0xA3, 0xFF, 0xFF, 0xFF, 0xFF},
  };
  for (const auto& b : cases) {
    alloc_probe::TProbe probe;
    auto r = Reader(b);
    EXPECT_THROW(
        {
          if (b[0] == 0xA3) r->ReadString();
          if (b[0] == 0xC0) r->ReadASCII();
          if (b[0] == 0xB3) r->ReadIntArray();
          if (b[0] == 0xB0) r->ReadRawBytes();
        },
        EReadError);
    EXPECT_LT(probe.Largest(), 1u << 16);
  }
  // Inside a compressed section the size left is unknown: the string is
  // read in bounded steps and fails at the end of the data.
  TExMemStream s;
  s.WriteSectionBegin("Z", 1, true);
  const uint8_t bogus[] = {0xA3, 0xFF, 0xFF, 0xFF, 0x7F, 0x61, 0};
  // Goes straight to the stream under the tags, to forge a string header whose count has nothing
  // to do with the text behind it.
  s.Stream()->WriteBuffer(bogus, sizeof bogus);
  s.WriteSectionEnd();
  ASSERT_TRUE(s.OpenSection("Z"));
  // Started after the section is open, so that only the string read is measured; the bound is 2
  // MiB.
  alloc_probe::TProbe probe;
  EXPECT_THROW(s.ReadString(), EReadError);
  EXPECT_LT(probe.Largest(), 2u << 20);
}

TEST(StreamWrapper, OwningVariants) {
  TExStrStream str;
  str.WriteInteger(3);
  EXPECT_EQ(str.DataString(), std::string("\xA2\x03\x00\x00\x00", 5));
  TExStrStream back(str.DataString());
  EXPECT_EQ(back.ReadInteger(), 3);
  EXPECT_TRUE(back.Eof());

  std::filesystem::create_directories(ORV_TEST_OUTPUT_DIR);
  const std::string file = std::string(ORV_TEST_OUTPUT_DIR) + "/tagged.bin";
  {
    TExFileStream f(file, fmCreate);
    WriteMix(f);
    // The tag lives in the object and not in the file: ReadMix followed by Eof below finds nothing
    // extra.
    f.SetTag(5);
    EXPECT_EQ(f.Tag(), 5);
  }
  TExFileStream f(file, fmOpenRead);
  ReadMix(f);
  EXPECT_TRUE(f.Eof());
  EXPECT_THROW(TExFileStream(file + ".missing", fmOpenRead), EFOpenError);
}
