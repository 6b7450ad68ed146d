/*
 * Pins down the byte layout and the errors of TOvStreamWrapper, which reads and writes untagged
 * fields on a stream passed by pointer. Since the fields carry no type marks, a reader has to ask
 * for them in the order and sizes they were written; the round trips write, Seek(0) and read back
 * in that order. Wrapper and stream share one position, which is why the tests can inspect or move
 * the stream underneath. TFarStream supplies positions beyond 2 GiB without holding the data.
 */
#include <gtest/gtest.h>

#include <limits>

#include "formats/OvStreamWrapper.h"
#include "platform/CodePages.h"

using namespace orv;

namespace {

using Bytes = std::vector<uint8_t>;

// Gives the bytes by value, since the stream they come from ends with the call.
Bytes Written(const std::function<void(TOvStreamWrapper&)>& f) {
  TMemoryStream ms;
  TOvStreamWrapper w(&ms);
  f(w);
  return ms.Bytes();
}

// A stream that pretends to stand at a given position beyond 2 GiB.
class TFarStream : public TStream {
public:
  explicit TFarStream(int64_t pos) : FPos(pos) {}
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void*, int64_t count) override { return count; }
  // Accepts positions past the end and does no clamping, so a test decides exactly where the
  // stream stands.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    if (origin == TSeekOrigin::soBeginning)
      FPos = offset;
    else if (origin == TSeekOrigin::soCurrent)
      FPos += offset;
    else
      FPos = FSize + offset;
    return FPos;
  }
  int64_t FPos;
  // Widened before the shift, as 5 << 30 does not fit a 32-bit int.
  int64_t FSize = int64_t(5) << 30;
};

} // namespace

TEST(OvStreamWrapper, FixedFieldsHaveTheirSizesAndRoundTrip) {
  TMemoryStream ms;
  TOvStreamWrapper w(&ms);
  w.WriteByte(0xFE);
  w.WriteShortInt(-2);
  w.WriteBoolean(true);
  w.WriteWord(0xBEEF);
  w.WriteSmallInt(-300);
  w.WriteInteger(-70000);
  w.WriteColor(0x00112233);
  w.WriteDouble(-2.5);
  // Fields are packed with no padding, 23 bytes in total, low byte first: -300 is 0xFED4 and is
  // stored as D4 FE.
  EXPECT_EQ(w.Position(), 1 + 1 + 1 + 2 + 2 + 4 + 4 + 8);
  EXPECT_EQ(ms.Bytes(), (Bytes{0xFE, 0xFE, 0x01, 0xEF, 0xBE, 0xD4, 0xFE, 0x90, 0xEE, 0xFE, 0xFF, 0x33,
                               0x22, 0x11, 0x00, 0,    0,    0,    0,    0,    0,    0x04, 0xC0}));
  w.Seek(0);
  EXPECT_EQ(w.ReadByte(), 0xFE);
  EXPECT_EQ(w.ReadShortInt(), -2);
  EXPECT_TRUE(w.ReadBoolean());
  EXPECT_EQ(w.ReadWord(), 0xBEEF);
  EXPECT_EQ(w.ReadSmallInt(), -300);
  EXPECT_EQ(w.ReadInteger(), -70000);
  EXPECT_EQ(w.ReadColor(), 0x00112233u);
  EXPECT_EQ(w.ReadDouble(), -2.5);
  EXPECT_TRUE(w.Eof());
}

TEST(OvStreamWrapper, BooleanIsFalseOnlyForZero) {
  TMemoryStream ms(Bytes{0, 1, 2, 0xFF});
  TOvStreamWrapper w(&ms);
  EXPECT_FALSE(w.ReadBoolean());
  EXPECT_TRUE(w.ReadBoolean());
  EXPECT_TRUE(w.ReadBoolean());
  EXPECT_TRUE(w.ReadBoolean());
  EXPECT_EQ(Written([](auto& w) { w.WriteBoolean(false); }), Bytes{0});
}

TEST(OvStreamWrapper, TextFieldsCutPadAndKeepTheirCapacity) {
  EXPECT_EQ(Written([](auto& w) { w.WriteString("ABCDE", 3); }), (Bytes{3, 'A', 'B', 'C'}));
  // The length byte counts ANSI bytes, not UTF-8 ones: "Шкаф" gives 4, then 4 letters and 6 zeros
  // fill the capacity of 10.
  EXPECT_EQ(Written([](auto& w) { w.WriteString10("Шкаф"); }), (Bytes{4, 0xD8, 0xEA, 0xE0, 0xF4, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Written([](auto& w) { w.WriteAlf15(""); }), Bytes(16, 0));

  // Every fixed-capacity form: its size, and a round trip of a text cut to it.
  struct Form {
    const char* name;
    void (TOvStreamWrapper::*write)(std::string_view);
    std::string (TOvStreamWrapper::*read)();
    int capacity;
  };
  const Form forms[] = {
      {"ShortString", &TOvStreamWrapper::WriteShortString, &TOvStreamWrapper::ReadShortString, 255},
      {"Alf3", &TOvStreamWrapper::WriteAlf3, &TOvStreamWrapper::ReadAlf3, 3},
      {"Alf4", &TOvStreamWrapper::WriteAlf4, &TOvStreamWrapper::ReadAlf4, 4},
      {"AlfKW", &TOvStreamWrapper::WriteAlfKW, &TOvStreamWrapper::ReadAlfKW, 6},
      {"String10", &TOvStreamWrapper::WriteString10, &TOvStreamWrapper::ReadString10, 10},
      {"Alf15", &TOvStreamWrapper::WriteAlf15, &TOvStreamWrapper::ReadAlf15, 15},
      {"String40", &TOvStreamWrapper::WriteString40, &TOvStreamWrapper::ReadString40, 40},
      {"AlfOld", &TOvStreamWrapper::WriteAlfOld, &TOvStreamWrapper::ReadAlfOld, 80},
      {"KommentF", &TOvStreamWrapper::WriteKommentF, &TOvStreamWrapper::ReadKommentF, 80},
  };
  // 300 letters, alternately one and two bytes long in UTF-8: enough to overfill the largest
  // capacity, 255, and to show that the cut is made after the conversion to ANSI, where it cannot
  // halve a letter.
  std::string longText;
  for (int i = 0; i < 300; ++i)
    longText += i % 2 ? "ж" : "z";
  for (const Form& f : forms) {
    SCOPED_TRACE(f.name);
    TMemoryStream ms;
    TOvStreamWrapper w(&ms);
    (w.*f.write)(longText);
    ASSERT_EQ(ms.Size(), f.capacity + 1);
    EXPECT_EQ(ms.Bytes()[0], f.capacity);
    (w.*f.write)("ок");
    // The short text takes as much room as the long one, so the fields after it keep fixed
    // offsets.
    ASSERT_EQ(ms.Size(), 2 * (f.capacity + 1));
    w.Seek(0);
    std::string cut = (w.*f.read)();
    EXPECT_EQ(AnsiToUtf8(Utf8ToAnsi(longText).substr(0, f.capacity)), cut);
    EXPECT_EQ((w.*f.read)(), "ок");
    EXPECT_TRUE(w.Eof());
  }
}

// The length byte says 200 but the field holds 10, so ten letters are read and the position stops
// at 11, before the "X".
TEST(OvStreamWrapper, StoredLengthAboveTheCapacityReadsTheCapacity) {
  Bytes b{200, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'X'};
  TMemoryStream ms(b);
  TOvStreamWrapper w(&ms);
  EXPECT_EQ(w.ReadString10(), "abcdefghij");
  EXPECT_EQ(w.Position(), 11);
  // The string padding is not part of the text; a length of 0 is empty.
  TMemoryStream zero(Bytes{0, 'A', 'B', 'C'});
  EXPECT_EQ(TOvStreamWrapper(&zero).ReadAlf3(), "");
}

TEST(OvStreamWrapper, CapacityOutsideOneTo255IsARangeError) {
  TMemoryStream ms(Bytes(300, 1));
  TOvStreamWrapper w(&ms);
  EXPECT_THROW(w.ReadString(0), ERangeError);
  EXPECT_THROW(w.ReadString(256), ERangeError);
  EXPECT_THROW(w.WriteString("a", 0), ERangeError);
  // The capacity is checked before the stream is touched, so the failed calls moved nothing. The
  // next read takes the first 1 as the length and the second as the text.
  EXPECT_EQ(w.Position(), 0);
  EXPECT_EQ(w.ReadString(1), "\x01");
  EXPECT_THROW(w.ReadStringNL(-1), ERangeError);
}

TEST(OvStreamWrapper, StringNLKeepsEveryByte) {
  TMemoryStream ms(Bytes{'A', 'B', 0, 0, ' ', 0xD8, 'x', 'y', 'z', 'w', 0x20, 0x20});
  TOvStreamWrapper w(&ms);
  std::string s = w.ReadStringNL(4);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s, std::string("AB\0\0", 4));
  EXPECT_EQ(w.ReadStringNL(2), " Ш");
  EXPECT_EQ(w.ReadStringNL6(), "xyzw  ");
  // Zero bytes can be read at the very end; asking for one more raises.
  EXPECT_EQ(w.ReadStringNL(0), "");
  EXPECT_THROW(w.ReadStringNL(1), EReadError);
}

TEST(OvStreamWrapper, DoubleArraysAndBlocks) {
  TMemoryStream ms;
  TOvStreamWrapper w(&ms);
  const double out[3] = {1.5, -2, 1e300};
  w.WriteDoubleArray(out);
  // Three doubles of 8 bytes with no count in front, so the reader must know the length from
  // elsewhere.
  EXPECT_EQ(ms.Size(), 24);
  w.WriteBlock("\x01\x02\x03", 3);
  w.Seek(0);
  double in[3] = {};
  w.ReadDoubleArray(in);
  EXPECT_EQ(w.Position(), 24);
  EXPECT_EQ(in[0], 1.5);
  EXPECT_EQ(in[1], -2);
  EXPECT_EQ(in[2], 1e300);
  uint8_t block[3] = {};
  w.ReadBlock(block, 3);
  EXPECT_EQ(block[2], 3);
  w.ReadDoubleArray(std::span<double>());
  EXPECT_TRUE(w.Eof());
}

TEST(OvStreamWrapper, ReadingPastTheEndIsAReadError) {
  struct Case {
    const char* name;
    std::function<void(TOvStreamWrapper&)> read;
  };
  const Case cases[] = {
      {"Byte", [](auto& w) { w.ReadByte(); }},
      {"Word", [](auto& w) { w.ReadWord(); }},
      {"Integer", [](auto& w) { w.ReadInteger(); }},
      {"Double", [](auto& w) { w.ReadDouble(); }},
      {"String10", [](auto& w) { w.ReadString10(); }},
      {"Block",
       [](auto& w) {
         uint8_t b[8];
         w.ReadBlock(b, 8);
       }},
      {"DoubleArray",
       [](auto& w) {
         double d[1];
         w.ReadDoubleArray(d);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream ms(Bytes{1});
    TOvStreamWrapper w(&ms);
    // One byte is enough for this case, so it is used up first; the other reads need more than the
    // stream holds.
    if (std::string(c.name) == "Byte") w.ReadByte();
    try {
      c.read(w);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Stream read error");
    }
  }
}

TEST(OvStreamWrapper, SeekEofAndTrunCate) {
  TMemoryStream empty;
  TOvStreamWrapper e(&empty);
  EXPECT_TRUE(e.Eof());

  TMemoryStream ms(Bytes{1, 2, 3, 4});
  TOvStreamWrapper w(&ms);
  EXPECT_FALSE(w.Eof());
  w.Seek(3);
  EXPECT_EQ(w.ReadByte(), 4);
  EXPECT_TRUE(w.Eof());
  w.Seek(10);
  EXPECT_TRUE(w.Eof());
  w.Seek(1);
  w.TrunCate();
  // TrunCate empties the stream even though the position was 1, rather than cutting it there.
  EXPECT_EQ(ms.Size(), 0);
  EXPECT_TRUE(w.Eof());
  EXPECT_EQ(w.Stream(), &ms);
}

TEST(OvStreamWrapper, PositionBeyond32BitsIsARangeError) {
  TFarStream far(std::numeric_limits<int32_t>::max());
  TOvStreamWrapper w(&far);
  EXPECT_EQ(w.Position(), std::numeric_limits<int32_t>::max());
  // One past the 32-bit maximum; the cast comes first so that the addition itself does not
  // overflow.
  far.FPos = int64_t(std::numeric_limits<int32_t>::max()) + 1;
  try {
    w.Position();
    ADD_FAILURE() << "no error";
  } catch (const ERangeError& e) {
    EXPECT_STREQ(e.what(), "Range check error");
  }
  // The end-of-stream test compares in 64 bits.
  EXPECT_FALSE(w.Eof());
  far.FPos = far.FSize;
  EXPECT_TRUE(w.Eof());
}
