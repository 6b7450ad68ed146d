// The resource reader of Windows modules on modules built by the tests'
// writer: look-ups by name and number, refused files, and hostile offsets,
// counts and directory loops.
#include <gtest/gtest.h>

#include <string>

#include "LcfTestWriter.h"
#include "druvok/PeResources.h"

namespace orv::druvok {
namespace {

using test::BuildModule;
using test::TBytes;
using test::TTestModule;

std::string Text(const std::optional<std::span<const uint8_t>>& r) {
  return r ? std::string(r->begin(), r->end()) : "<none>";
}

TBytes Bytes(const std::string& s) {
  return TBytes(s.begin(), s.end());
}

// The order matters: entry 1 is the name "4021", and other tests damage it through NameEntryAt[1]
// and DataEntryAt[1]. That name is made of digits and 4022 is a real number, which lets the
// look-ups by name and by number be told apart. Resource type 10 is raw data.
TTestModule Sample(bool pe32plus = false) {
  return BuildModule({{"LCHEADER", 0, Bytes("header")},
                      {"4021", 0, Bytes("by name")},
                      {"TFORM72", 0, Bytes("form")},
                      {"", 4022, Bytes("by number")},
                      {"", 7, Bytes("")}},
                     10, pe32plus);
}

TPeResources Load(TBytes bytes) {
  TPeResources r;
  r.LoadFromBytes(std::move(bytes));
  return r;
}

TEST(PeResources, FindsRawDataByNameWithoutCaseAndByNumber) {
  for (bool plus : {false, true}) {
    SCOPED_TRACE(plus ? "PE32+" : "PE32");
    const TPeResources r = Load(Sample(plus).Bytes);
    EXPECT_EQ(Text(r.FindRcData("LCHEADER")), "header");
    EXPECT_EQ(Text(r.FindRcData("lcHeader")), "header");
    EXPECT_EQ(Text(r.FindRcData("4021")), "by name");
    EXPECT_EQ(Text(r.FindRcData("TForm72")), "form");
    EXPECT_EQ(Text(r.FindRcData(4022)), "by number");
    // A resource of zero length must come back as an engaged optional holding an empty span.
    EXPECT_EQ(Text(r.FindRcData(7)), "") << "an empty resource is there";
    // A name is not a number and the other way round.
    EXPECT_EQ(Text(r.FindRcData("4022")), "<none>");
    EXPECT_EQ(Text(r.FindRcData(4021)), "<none>");
    EXPECT_EQ(Text(r.FindRcData("LCHEADE")), "<none>");
    EXPECT_EQ(Text(r.FindRcData("LCHEADERS")), "<none>");
    // Only the type asked for.
    EXPECT_EQ(Text(r.Find(TResId::Number(6), TResId::Text("LCHEADER"))), "<none>");
  }
}

TEST(PeResources, CyrillicNamesCompareWithoutCase) {
  // Folding case for ASCII letters alone would miss this name.
  const TPeResources r = Load(BuildModule({{"ФОРМА", 0, Bytes("x")}}).Bytes);
  EXPECT_EQ(Text(r.FindRcData("Форма")), "x");
}

TEST(PeResources, RefusesWhatIsNoModule) {
  const TBytes good = Sample().Bytes;
  struct TCase {
    const char* What;
    TBytes Bytes;
  };
  std::vector<TCase> cases = {{"empty", {}}, {"text", Bytes(std::string(300, 'x'))}};
  // Returns a copy of the good module with a few bytes overwritten and the size unchanged. The
  // offsets rely on the layout of BuildModule: the PE signature at 0x40, the file header at 0x44
  // and the optional header at 0x58.
  auto patched = [&good](size_t at, std::vector<uint8_t> with) {
    TBytes b = good;
    std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
  };
  cases.push_back({"no MZ", patched(0, {'Z', 'M'})});
  cases.push_back({"no PE signature", patched(0x40, {'P', 'F'})});
  cases.push_back({"PE offset past the end", patched(0x3C, {0xF0, 0xFF, 0, 0})});
  // The offset is written low byte first and points at the last four bytes, where a signature
  // would fit but no header could follow.
  cases.push_back({"PE offset at the last bytes", patched(0x3C, {static_cast<uint8_t>(good.size() - 4),
                                                                 static_cast<uint8_t>((good.size() - 4) >> 8), 0, 0})});
  // 0x0107 is neither the PE32 mark 0x10B nor the PE32+ mark 0x20B.
  cases.push_back({"unknown optional header", patched(0x58, {0x07, 0x01})});
  cases.push_back({"optional header past the end", patched(0x54, {0xFF, 0xFF})});
  // The count becomes 0x7FFF, and at 40 bytes a section header the table would need 1,310,680
  // bytes.
  cases.push_back({"sections past the end", patched(0x46, {0xFF, 0x7F})});
  // The optional header runs from 0x58 to 0x138, so a cut at 0x100 falls inside it.
  cases.push_back({"headers cut", TBytes(good.begin(), good.begin() + 0x100)});
  for (const TCase& c : cases) {
    TPeResources r;
    EXPECT_THROW(r.LoadFromBytes(c.Bytes), EPeFormatError) << c.What;
  }
  // A reader used again after a refusal reads the next module.
  TPeResources r;
  EXPECT_THROW(r.LoadFromBytes({}), EPeFormatError);
  r.LoadFromBytes(good);
  EXPECT_EQ(Text(r.FindRcData("LCHEADER")), "header");
}

TEST(PeResources, ModuleWithoutResourcesHasNone) {
  TBytes b = Sample().Bytes;
  // In a PE32 optional header the data directories start at byte 96 and the resource entry is the
  // third, 16 bytes further on: its address, then its size. The section is renamed as well, since
  // otherwise the look-up by section name would still find the resources.
  test::Put32(b, 0x44 + 20 + 96 + 16, 0); // no resource directory
  test::Put32(b, 0x44 + 20 + 96 + 20, 0);
  std::memcpy(&b[0x44 + 20 + 224], ".text\0\0\0", 8);
  const TPeResources r = Load(b);
  EXPECT_FALSE(r.HasResources());
  EXPECT_EQ(Text(r.FindRcData("LCHEADER")), "<none>");
  // Without the directory the section ".rsrc" is taken.
  std::memcpy(&b[0x44 + 20 + 224], ".rsrc\0\0\0", 8);
  // The temporary reader lives until the end of the full expression, long enough for Text to copy
  // the bytes.
  EXPECT_EQ(Text(Load(b).FindRcData("LCHEADER")), "header");
}

TEST(PeResources, HostileOffsetsLoseOnlyTheirResource) {
  const TTestModule m = Sample();
  struct TCase {
    const char* What;
    size_t At;
    uint32_t Value;
  };
  const size_t sectionEnd = m.Bytes.size();
  // A data entry holds the address and then, 4 bytes on, the size. A directory entry holds the
  // name or number and then the offset of its target, where the top bit 0x80000000 means a string
  // name in the first field and a subdirectory in the second. Offsets inside the directories count
  // from RsrcAt, so a bare 0x80000000 points to the root.
  const std::vector<TCase> cases = {
      {"data past the section", m.DataEntryAt[1] + 4, static_cast<uint32_t>(sectionEnd)},
      {"data size just past the section", m.DataEntryAt[1] + 4,
       static_cast<uint32_t>(sectionEnd - (m.DataEntryAt[1] - m.RsrcAt)) + 0x1000},
      {"data address before the section", m.DataEntryAt[1], 0x10},
      {"data address far away", m.DataEntryAt[1], 0xFFFFFFF0u},
      {"name string past the section", m.NameEntryAt[1], 0x80000000u | 0x7FFFFFF0u},
      {"language directory past the section", m.NameEntryAt[1] + 4, 0x80000000u | 0x00FFFFFFu},
      {"directory pointing to itself", m.NameEntryAt[1] + 4,
       0x80000000u | static_cast<uint32_t>(m.TypeDirAt - m.RsrcAt)},
      {"directory pointing to the root", m.NameEntryAt[1] + 4, 0x80000000u},
      {"language level pointing deeper", 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TBytes b = m.Bytes;
    // At = 0 marks the last case, whose position has to be worked out from the module itself.
    if (c.At) {
      test::Put32(b, c.At, c.Value);
    } else {
      // The language entry of "4021" leads to a directory, not to data.
      const size_t lang = m.RsrcAt + (b[m.NameEntryAt[1] + 4] | (b[m.NameEntryAt[1] + 5] << 8));
      // Skips the 16-byte directory header and the first field of its entry. The new value turns
      // the language entry into a link back to the root directory.
      test::Put32(b, lang + 16 + 4, 0x80000000u);
    }
    // Loading must succeed for every case. The damage may show up only as a missing "4021", while
    // its neighbours stay readable.
    const TPeResources r = Load(b);
    EXPECT_EQ(Text(r.FindRcData("4021")), "<none>");
    EXPECT_EQ(Text(r.FindRcData("LCHEADER")), "header");
    EXPECT_EQ(Text(r.FindRcData(4022)), "by number");
  }
}

TEST(PeResources, DataEndingExactlyAtTheSectionEndIsThere) {
  TTestModule m = BuildModule({{"A", 0, Bytes("abc")}});
  const size_t end = m.Bytes.size();
  // The data moved to the last three bytes of the section.
  std::memcpy(&m.Bytes[end - 3], "xyz", 3);
  test::Put32(m.Bytes, m.DataEntryAt[0], m.Rva(end - 3));
  EXPECT_EQ(Text(Load(m.Bytes).FindRcData("A")), "xyz");
  // One byte further, the three bytes of data would end one past the section, so the resource
  // counts as absent.
  test::Put32(m.Bytes, m.DataEntryAt[0], m.Rva(end - 2));
  EXPECT_EQ(Text(Load(m.Bytes).FindRcData("A")), "<none>");
}

TEST(PeResources, CountsPastTheSectionAreCutToWhatIsThere) {
  TTestModule m = Sample();
  // The type directory claims 65535 more numbered entries than it has.
  test::Put16(m.Bytes, m.TypeDirAt + 14, 0xFFFF);
  const TPeResources r = Load(m.Bytes);
  EXPECT_EQ(Text(r.FindRcData(4022)), "by number");
  // A number that is not there makes the search run through the inflated count without finding a
  // match.
  EXPECT_EQ(Text(r.FindRcData(4023)), "<none>");
  // A section whose raw size runs past the file ends with the file.
  TBytes cut = Sample().Bytes;
  // The section header still states the old raw size, so the reader has to limit the section to
  // the bytes the file really has.
  cut.resize(cut.size() - 0x40); // padding only
  EXPECT_EQ(Text(Load(cut).FindRcData("LCHEADER")), "header");
}

} // namespace
} // namespace orv::druvok
