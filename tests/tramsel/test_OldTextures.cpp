// The texture file of the previous version: the version of the header, the
// records of versions 5 and 6 field by field, and every length checked
// against what the file still holds.
#include <gtest/gtest.h>

#include "TramselTestSupport.h"
#include "tramsel/OldTextures.h"

namespace orv::tramsel {
namespace {

using test::TTextureBytes;

TEST(OldTextures, TheHeaderNamesTheVersion) {
  // At most two characters after the "V" are read as the number: "OvMaterV061" gives 6 and not 61,
  // and a single digit is enough. A character there that is no digit gives 0, as does a name in
  // lower case; "OvMaterial" must match as a whole.
  const std::pair<const char*, int32_t> cases[] = {
      {"OvMaterial", 1}, {"OvMaterV05", 5}, {"OvMaterV06", 6},  {"OvMaterV07", 7}, {"OvMaterV12", 12},
      {"OvMaterVxx", 0}, {"OvMaterV5x", 0}, {"OvMaterV6", 6},   {"OvMaterV", 0},   {"OvMaterials", 0},
      {"OvMater", 0},    {"", 0},           {"OvMaterV061", 6}, {"ovmaterv06", 0}, {"Материал", 0},
  };
  for (const auto& [header, version] : cases)
    EXPECT_EQ(OldTextureVersion(header), version) << header;
}

TEST(OldTextures, RecordsOfVersionsFiveAndSixFieldByField) {
  // The two versions share their fields; a version 6 record only carries extra bytes at its end.
  for (bool v6 : {false, true}) {
    TTextureBytes b;
    b.Header(v6 ? "OvMaterV06" : "OvMaterV05").Int(2);
    b.Record("Бук", true, 0x00336699, "beech.jpg", 0.5f, 0.25f, true, false, 1.5f, -2.5f, 250, 125, v6);
    // The flags are the reverse of the first record's and the other values differ too, so a value
    // left over from that record would show. The empty texture name covers a length of zero.
    b.Record("Дуб светлый", false, 0x00102030, "", 0.125f, 0.75f, false, true, 3, 4, 600, 700, v6);
    const TOldTextureFile f = ReadOldTextures(b.B);
    EXPECT_EQ(f.Version, v6 ? 6 : 5);
    ASSERT_EQ(f.Records.size(), 2u);
    const TOldTexture& a = f.Records[0];
    EXPECT_EQ(a.Name, "Бук");
    EXPECT_TRUE(a.ColorUse);
    EXPECT_EQ(a.Color, 0x00336699u);
    EXPECT_EQ(a.Texture, "beech.jpg");
    EXPECT_FLOAT_EQ(a.Transparency, 0.5f);
    EXPECT_FLOAT_EQ(a.Reflection, 0.25f);
    EXPECT_TRUE(a.Retry);
    EXPECT_FALSE(a.Stretch);
    EXPECT_FLOAT_EQ(a.TexDX, 1.5f);
    EXPECT_FLOAT_EQ(a.TexDY, -2.5f);
    EXPECT_FLOAT_EQ(a.TexSX, 250);
    EXPECT_FLOAT_EQ(a.TexSY, 125);
    // The second record starts where the first one's extra bytes end.
    const TOldTexture& c = f.Records[1];
    EXPECT_EQ(c.Name, "Дуб светлый");
    EXPECT_FALSE(c.ColorUse);
    EXPECT_EQ(c.Color, 0x00102030u);
    EXPECT_EQ(c.Texture, "");
    EXPECT_FLOAT_EQ(c.Transparency, 0.125f);
    EXPECT_FLOAT_EQ(c.Reflection, 0.75f);
    EXPECT_FALSE(c.Retry);
    EXPECT_TRUE(c.Stretch);
    EXPECT_FLOAT_EQ(c.TexDX, 3);
    EXPECT_FLOAT_EQ(c.TexDY, 4);
    EXPECT_FLOAT_EQ(c.TexSX, 600);
    EXPECT_FLOAT_EQ(c.TexSY, 700);
  }
}

TEST(OldTextures, OtherVersionsReadNoRecords) {
  for (const char* header : {"OvMaterial", "OvMaterV04", "OvMaterV07", "OvMaterVxx", "Что-то"}) {
    TTextureBytes b;
    // The record is complete, so an empty result means that it was passed over, not that it failed
    // to read.
    b.Header(header).Int(1).Record("Бук", false, 1, "a.jpg", 0, 0, false, false, 0, 0, 1, 1, true);
    const TOldTextureFile f = ReadOldTextures(b.B);
    EXPECT_TRUE(f.Records.empty()) << header;
  }
  // Not even the count is needed then.
  TTextureBytes b;
  b.Header("OvMaterV07");
  EXPECT_TRUE(ReadOldTextures(b.B).Records.empty());
}

TEST(OldTextures, EveryLengthIsBoundedByTheBytesLeft) {
  // A record that fills the file exactly reads; each cut or overstated
  // length fails.
  using TLength = std::optional<int32_t>;
  // Builds a file with one record whose count and lengths can be made to lie while the bytes stay
  // the same; an empty length stands for the true one. The cut takes bytes off the end.
  auto file = [](bool v6, int32_t count, TLength nameLength, TLength textureLength, size_t cut) {
    TTextureBytes b;
    b.Header(v6 ? "OvMaterV06" : "OvMaterV05").Int(count);
    b.Text("Бук", nameLength).Byte(1).Value(uint32_t{7}).Text("beech.jpg", textureLength).Int(0);
    b.Float(0.5f).Float(0).Int(0).Int(0).Byte(1).Byte(0).Float(0).Float(0).Float(250).Float(125).Int(0);
    // Growing the buffer adds the 21 bytes, as zeros, that end a record of version 6.
    if (v6) b.B.resize(b.B.size() + 21);
    b.B.resize(b.B.size() - cut);
    return b.B;
  };
  for (bool v6 : {false, true}) {
    EXPECT_EQ(ReadOldTextures(file(v6, 1, {}, {}, 0)).Records.size(), 1u) << v6;
    // With a count of zero the record's bytes are left over, and that is no error.
    EXPECT_EQ(ReadOldTextures(file(v6, 0, {}, {}, 0)).Records.size(), 0u) << v6;
    struct TCase {
      const char* What;
      int32_t Count;
      TLength Name, Texture;
      size_t Cut;
    };
    // Behind the name's length stand 63 bytes, 3 of the name and 60 of the other fields, so 64 is
    // the smallest length that cannot fit; the 21 extra bytes of version 6 turn that into 84 and
    // 85.
    const TCase bad[] = {
        {"one byte missing at the end", 1, {}, {}, 1},
        {"a name longer than the file", 1, 100000, {}, 0},
        {"a name one byte longer than the rest", 1, v6 ? 85 : 64, {}, 0},
        {"a negative name length", 1, -5, {}, 0},
        {"a texture longer than the file", 1, {}, 1 << 30, 0},
        {"a negative texture length", 1, {}, -2, 0},
        {"a negative count", -1, {}, {}, 0},
        {"a count the file cannot hold", 2, {}, {}, 0},
        {"a huge count", 0x7fffffff, {}, {}, 0},
    };
    // The exact exception type matters: a huge count has to be refused by the reader's own check,
    // not end in a failed allocation.
    for (const TCase& c : bad)
      EXPECT_THROW(ReadOldTextures(file(v6, c.Count, c.Name, c.Texture, c.Cut)), EOldTextureError)
          << c.What << (v6 ? " (version 6)" : " (version 5)");
  }
  // A header longer than the file, and no count behind the header.
  EXPECT_THROW(ReadOldTextures({10, 'O', 'v'}), EOldTextureError);
  // Version 5 goes on to read a count, so a file ending after the header fails here, whereas the
  // same file with version 7 reads as empty.
  TTextureBytes b;
  b.Header("OvMaterV05");
  EXPECT_THROW(ReadOldTextures(b.B), EOldTextureError);
  // An empty file lacks even the byte that gives the header's length.
  EXPECT_THROW(ReadOldTextures({}), EOldTextureError);
}

} // namespace
} // namespace orv::tramsel
