// The readers of the legacy fastener-parameter and hardware files, their
// conversion into templates, hardware models and the template base.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>

#include "../support/FileTestSupport.h"
#include "base/MessageDialogs.h"
#include "formats/OvStreamWrapper.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/OrvFastenerImport.h"
#include "furniture/ParamFasteners.h"
#include "geometry/Geometry2D.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
constexpr double Pi = std::numbers::pi;

// Each test passes a different name, so tests do not meet in one another's files. The path
// returned has no trailing slash, and callers add "/file" themselves.
std::string Folder(const std::string& name) {
  return test::FreshTestDir(fs::path("OrvFastenerImport") / name);
}

// Binary mode keeps the bytes as they are on disk, which the offset patches and the byte-for-byte
// comparisons below rely on. A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::string& file) {
  std::ifstream f(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Writes a file through the byte writer of the legacy formats.
void WriteLegacy(const std::string& file, const std::function<void(TOvStreamWrapper&)>& body) {
  // The content is built in memory and saved in one go, so a body that writes nothing still
  // produces a file, an empty one. Several tests use that as their empty input.
  TMemoryStream stream;
  TOvStreamWrapper w(&stream);
  body(w);
  stream.SaveToFile(file);
}

// ---- Fastener-parameter files ----

struct TRecordSpec {
  std::string Name;
  std::string Code;
  // May hold more or fewer values than the record's type takes. WriteGroup writes the count from
  // the size of this vector, so the file stays consistent and it is the reader that has to cut or
  // pad.
  std::vector<double> Values;
};

struct TGroupSpec {
  int32_t Type = 1;
  // 0 marks a standard group and 1 an added one. The tests expect a group with another value, such
  // as 2, to be dropped on reading.
  uint8_t New = 0;
  std::string Name;
  double Axis = 2.0;
  // Index of the group's current record, written unchecked, so a test can store one past the
  // records or a negative one.
  int32_t Current = 0;
  std::vector<TRecordSpec> Records;
};

// The order and widths here fix the offsets used by the corruption tests. A short string takes 256
// bytes, so the group's own fields take 4 + 1 + 256 + 8 + 4 + 4 = 277 bytes, with the record count
// at offset 273. A record then has 256 + 256 + 4 + 4 = 520 bytes before its values, with the value
// count at 516.
void WriteGroup(TOvStreamWrapper& w, const TGroupSpec& g) {
  w.WriteInteger(g.Type);
  w.WriteByte(g.New);
  w.WriteShortString(g.Name);
  w.WriteDouble(g.Axis);
  w.WriteInteger(g.Current);
  w.WriteInteger(static_cast<int32_t>(g.Records.size()));
  for (const TRecordSpec& r : g.Records) {
    w.WriteShortString(r.Name);
    w.WriteShortString(r.Code);
    // This number fills four bytes of the record and is not compared with anything in these tests.
    // It has to stay, because the offsets count it.
    w.WriteInteger(77);
    w.WriteInteger(static_cast<int32_t>(r.Values.size()));
    for (double v : r.Values)
      w.WriteDouble(v);
  }
}

// The version exists only as text inside the header string. The tests expect 2 to 5 to be read and
// 6 to be refused. The header takes 256 bytes, so the group count lies at byte 256 and the first
// group at 260.
void WriteKrepej(const std::string& file, int version, const std::vector<TGroupSpec>& groups) {
  WriteLegacy(file, [&](TOvStreamWrapper& w) {
    w.WriteShortString("Параметры крепежа ОРВЕЛ(" + std::to_string(version) + ")");
    w.WriteInteger(static_cast<int32_t>(groups.size()));
    for (const TGroupSpec& g : groups)
      WriteGroup(w, g);
  });
}

// Standard groups of the types first .. last, named after their types.
std::vector<TGroupSpec> StandardGroups(int32_t first, int32_t last) {
  std::vector<TGroupSpec> groups;
  for (int32_t t = first; t <= last; ++t) {
    TGroupSpec g;
    g.Type = t;
    g.Name = LegacyFastenerGroupName(t);
    // The groups have no records yet, so there is no current one. Tests that fill Records leave
    // this at -1 unless they set another index.
    g.Current = -1;
    groups.push_back(g);
  }
  return groups;
}

// Shows that a loaded list has thirteen standard groups whatever the version leaves out, and that
// version 2 needs a group put in the middle, not just padding at the end.
TEST(KrepejFile, StandardGroupsArePaddedAndVersionTwoGainsThePianoHinges) {
  const std::string dir = Folder("padding");
  const std::string file = dir + "/krep.dat";

  // Twelve groups go in and thirteen come out. The added one has type 13, an axis length of 2, no
  // current record and the flag of a standard group.
  WriteKrepej(file, 4, StandardGroups(1, 12));
  TSpisokKrepej v4;
  ASSERT_TRUE(v4.LoadKrepejDat(file));
  EXPECT_TRUE(v4.EsFile);
  ASSERT_EQ(v4.Count(), 13);
  EXPECT_EQ(v4.Items(12)->TipKr, 13);
  EXPECT_EQ(v4.Items(12)->UslImjKr, "Стяжки двойные");
  EXPECT_DOUBLE_EQ(v4.Items(12)->DlOsi, 2.0);
  EXPECT_EQ(v4.Items(12)->TekIndex, -1);
  EXPECT_FALSE(v4.Items(12)->New);

  // A version 2 file has no piano hinges: they come after the eleventh
  // group, the file's twelfth group after them.
  std::vector<TGroupSpec> groups = StandardGroups(1, 11);
  // The file's twelfth group has type 13 and sits at index 11. After loading, index 11 holds the
  // inserted type 12 and this group has moved to index 12. The changed name proves that it is the
  // file's group and not a padded one.
  groups.push_back(StandardGroups(13, 13)[0]);
  groups.back().Name = "Мои стяжки";
  WriteKrepej(file, 2, groups);
  TSpisokKrepej v2;
  ASSERT_TRUE(v2.LoadKrepejDat(file));
  ASSERT_EQ(v2.Count(), 13);
  EXPECT_EQ(v2.Items(11)->TipKr, 12);
  EXPECT_EQ(v2.Items(11)->UslImjKr, "Петли рояльные");
  EXPECT_EQ(v2.Items(11)->TekIndex, -1);
  EXPECT_EQ(v2.Items(12)->UslImjKr, "Мои стяжки");

  // Eleven groups of version 2: the piano hinges, then padding.
  WriteKrepej(file, 2, StandardGroups(1, 11));
  TSpisokKrepej v2short;
  ASSERT_TRUE(v2short.LoadKrepejDat(file));
  ASSERT_EQ(v2short.Count(), 13);
  EXPECT_EQ(v2short.Items(11)->TipKr, 12);
  EXPECT_EQ(v2short.Items(12)->TipKr, 13);
}

// The file holds eleven standard groups, two added ones and one with a bad flag. Loading pads
// types 12 and 13, moves the added groups behind them and drops the bad one, so 11 + 2 + 2 = 15
// groups remain.
TEST(KrepejFile, AddedGroupsComeLastAndOtherFlagsAreDropped) {
  const std::string file = Folder("added") + "/krep.dat";
  std::vector<TGroupSpec> groups = StandardGroups(1, 11);
  TGroupSpec mine;
  mine.Type = 2;
  mine.New = 1;
  mine.Name = "Мои евровинты";
  // The added group goes in between types 3 and 4. A reader that kept the file order would put it
  // at index 3 and shift the standard groups, which the loop over the first thirteen would show.
  groups.insert(groups.begin() + 3, mine);
  mine.Name = "Мои шканты";
  mine.Type = 4;
  groups.push_back(mine);
  TGroupSpec broken = mine;
  broken.New = 2;
  broken.Name = "Сломанная";
  groups.push_back(broken);
  WriteKrepej(file, 5, groups);

  TSpisokKrepej list;
  ASSERT_TRUE(list.LoadKrepejDat(file));
  ASSERT_EQ(list.Count(), 15);
  for (int32_t i = 0; i < 13; ++i) {
    EXPECT_EQ(list.Items(i)->TipKr, i + 1) << i;
    EXPECT_FALSE(list.Items(i)->New) << i;
  }
  EXPECT_EQ(list.Items(13)->UslImjKr, "Мои евровинты");
  EXPECT_TRUE(list.Items(13)->New);
  EXPECT_EQ(list.Items(14)->UslImjKr, "Мои шканты");
  // Type 4 occurs twice, as the standard group at index 3 and as the added group at index 14. The
  // search has to answer the later one.
  EXPECT_EQ(list.GetKrepegTipKr(4), list.Items(14)) << "the last group of the type";
  EXPECT_EQ(list.GetKrepegTipKr(99), nullptr);
}

// The list is filled first, so the later calls can show the difference between two kinds of
// failure: a missing file keeps the old groups, while a file that opens but is refused leaves the
// list empty.
TEST(KrepejFile, UnknownHeaderFewGroupsAndMissingFileAnswerFalse) {
  const std::string dir = Folder("rejected");
  const std::string file = dir + "/krep.dat";
  TSpisokKrepej list;
  WriteKrepej(file, 4, StandardGroups(1, 12));
  ASSERT_TRUE(list.LoadKrepejDat(file));

  // A missing file leaves the list as it was.
  EXPECT_FALSE(list.LoadKrepejDat(dir + "/none.dat"));
  // EsFile follows the latest attempt, not the content: it is false here although the thirteen
  // groups of the earlier load are still in the list.
  EXPECT_FALSE(list.EsFile);
  EXPECT_EQ(list.Count(), 13);

  WriteKrepej(file, 6, StandardGroups(1, 12));
  EXPECT_FALSE(list.LoadKrepejDat(file));
  EXPECT_EQ(list.Count(), 0);

  // Ten groups are too few and are refused, not padded. Eleven are enough, as the padding test
  // shows.
  WriteKrepej(file, 3, StandardGroups(1, 10));
  EXPECT_FALSE(list.LoadKrepejDat(file));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.Pusto());
}

// Covers what the reader does to single records: it fits the values to the count of the type,
// corrects the current index and fills in certain hinge values that are zero.
TEST(KrepejFile, RecordsKeepTheirTypesValuesAndHingesAreRepaired) {
  const std::string file = Folder("records") + "/krep.dat";
  std::vector<TGroupSpec> groups = StandardGroups(1, 12);
  TGroupSpec& screws = groups[1]; // type 2, four values
  screws.Current = 7;
  screws.Axis = 3.5;
  // Type 2 takes four values. Six values are cut to four, one is padded with zeros, and a record
  // with none follows. If the two surplus values were not read over, the names of the next records
  // would come out wrong.
  screws.Records = {{"A", "", {1, 2, 3, 4, 5, 6}}, {"B", "K-1", {9}}, {"C", "", {}}};
  groups[7].Records = {{"Отв. 8", "", {8}}}; // type 8: two values
  TGroupSpec& hinges = groups[9];            // type 10
  hinges.Current = -3;
  // Both records have zeros at indices 7 and 9, but only the first has a value at index 1. In the
  // first, index 6 becomes 12 and indices 7 and 9 become 2. In the second, index 6 keeps its 11
  // and the zeros stay.
  hinges.Records = {
      {"old", "", {35, 45, 6, 22.5, 48, 9.5, 0, 0, 12, 0, 10, 0}},
      {"kept", "", {35, 0, 6, 22.5, 0, 9.5, 11, 0, 12, 0, 10, 0}},
  };
  WriteKrepej(file, 3, groups);

  TSpisokKrepej list;
  ASSERT_TRUE(list.LoadKrepejDat(file));
  ASSERT_EQ(list.Count(), 13);
  TTipKrepej* s = list.Items(1);
  ASSERT_EQ(s->Count(), 3);
  EXPECT_EQ(s->TekIndex, 0) << "a current index past the records";
  EXPECT_EQ(s->Items(0)->MasParam, (std::vector<double>{1, 2, 3, 4})) << "further values are dropped";
  EXPECT_EQ(s->Items(0)->MasCount, 4);
  EXPECT_EQ(s->Items(1)->MasParam, (std::vector<double>{9, 0, 0, 0}));
  EXPECT_EQ(s->Items(1)->kod, "K-1");
  EXPECT_EQ(s->Items(2)->imj, "C") << "the file position went past all values";
  EXPECT_EQ(list.Items(7)->Items(0)->MasParam, (std::vector<double>{8, 0}));

  TTipKrepej* h = list.Items(9);
  // Only an index past the records is reset to 0. A negative one survives loading, so asking this
  // group for its current record raises EListError further down.
  EXPECT_EQ(h->TekIndex, -3) << "a negative index stays";
  const std::vector<double>& repaired = h->Items(0)->MasParam;
  EXPECT_DOUBLE_EQ(repaired[6], 12.0);
  EXPECT_DOUBLE_EQ(repaired[7], 2.0);
  EXPECT_DOUBLE_EQ(repaired[9], 2.0);
  const std::vector<double>& kept = h->Items(1)->MasParam;
  EXPECT_DOUBLE_EQ(kept[6], 11.0);
  EXPECT_DOUBLE_EQ(kept[7], 0.0) << "no hinge spacing while value 1 is 0";
  EXPECT_DOUBLE_EQ(kept[9], 0.0);

  // The list's accessors.
  EXPECT_FALSE(list.Pusto());
  TParamKrepej* b = list.GetTekKrepeg(1, 1);
  EXPECT_DOUBLE_EQ(b->DlOsi, 3.5) << "the group's axis length";
  EXPECT_EQ(list.GetCurrentKrepej(), list.Items(1));
  EXPECT_EQ(s->GetCurrentParamKrepej(), s->Items(0));
  // CopyIn fills the caller's pointer, so the copy belongs to this test and not to the list.
  std::unique_ptr<TParamKrepej> copy;
  b->CopyIn(copy);
  EXPECT_EQ(copy->imj, "B");
  EXPECT_EQ(copy->MasParam, b->MasParam);
  EXPECT_THROW(h->GetCurrentParamKrepej(), EListError);
  list.TekIndexGr = 40;
  EXPECT_THROW(list.GetCurrentKrepej(), EListError);
  // The standard types end at 13, so a group of type 14 is refused with an exception instead of
  // being added.
  EXPECT_THROW(list.Add(14, "", 2), ERangeError);
}

// Damage that a cut or a wrong count causes has to end in EReadError, unlike an unknown header,
// which answers false. Counts must therefore be checked against what is left in the stream before
// memory is taken for them.
TEST(KrepejFile, CutFilesAndImpossibleCountsRaiseTheReadError) {
  const std::string file = Folder("corrupt") + "/krep.dat";
  std::vector<TGroupSpec> groups = StandardGroups(1, 12);
  // The one record sits in the first group, so that its place in the file is known: it starts at
  // 256 + 4 + 277. It has twelve values, enough for a cut to fall among them.
  groups[0].Records = {{"a", "", std::vector<double>(12, 1.0)}};
  WriteKrepej(file, 4, groups);
  const std::string good = ReadAll(file);

  // Each case returns its own damaged copy, so the cases do not affect one another. The cut at 256
  // + 4 + 277 + 520 + 20 leaves two whole values of eight bytes and half of the third.
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
  } cases[] = {
      {"cut inside a record", [&] { return good.substr(0, 256 + 4 + 277 + 520 + 20); }},
      {"cut before the last group", [&] { return good.substr(0, good.size() - 10); }},
      {"huge group count",
       [&] {
         std::string b = good;
         // Byte 256 comes right after the header string, so this overwrites the number of groups.
         const int32_t n = 0x7FFFFFFF;
         std::memcpy(b.data() + 256, &n, 4);
         return b;
       }},
      {"negative record count",
       [&] {
         std::string b = good;
         const int32_t n = -5;
         // 256 + 4 leads to the first group, and 273 more to its record count, behind type, flag,
         // name, axis and current index.
         std::memcpy(b.data() + 256 + 4 + 273, &n, 4);
         return b;
       }},
      {"huge value count",
       [&] {
         std::string b = good;
         // Times eight bytes a value this is exactly 2^32, which would wrap to 0 in a 32-bit size
         // and pass a careless check against the bytes left.
         const int32_t n = 0x20000000;
         std::memcpy(b.data() + 256 + 4 + 277 + 516, &n, 4);
         return b;
       }},
  };
  for (const Case& c : cases) {
    const std::string bytes = c.bytes();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
    TSpisokKrepej list;
    EXPECT_THROW(list.LoadKrepejDat(file), EReadError) << c.what;
  }
}

// ---- Hardware files ----

void WriteOld(TOvStreamWrapper& w, const std::string& name, int32_t type, const std::vector<double>& used,
              int32_t kol) {
  // The old record has a fixed length: ten doubles follow whatever the count says. The count is a
  // separate argument, so that a test can write one that does not fit, such as 11.
  w.WriteShortString(name);
  w.WriteShortString("K");
  w.WriteInteger(type);
  w.WriteInteger(kol);
  // Places without a used value stay zero, and values past the tenth are ignored, so the array
  // always fills the fixed part of the record.
  double mp[10] = {};
  for (size_t i = 0; i < used.size() && i < 10; ++i)
    mp[i] = used[i];
  w.WriteDoubleArray(mp);
}

// Here the count is followed by exactly that many doubles, so records differ in length and one
// wrong count would shift everything after it. The code is written empty, so a test that needs one
// has to write its fields by hand.
void WriteCurrent(TOvStreamWrapper& w, const std::string& name, int32_t type, const std::vector<double>& values) {
  w.WriteShortString(name);
  w.WriteShortString("");
  w.WriteInteger(type);
  w.WriteInteger(static_cast<int32_t>(values.size()));
  for (double v : values)
    w.WriteDouble(v);
}

// In this layout the file is a row of six lists, each with its own count, and an empty list still
// takes its four bytes. The list a record lands in follows from its position.
TEST(FurnFile, ListLayoutReadsUsedValuesAndWidensHandles) {
  const std::string file = Folder("lists") + "/furn.dat";
  WriteLegacy(file, [](TOvStreamWrapper& w) {
    // The leading number selects the layout. The tests use 5210 to 5212 for counted lists and
    // 5300, 5310 and 5400 for a plain stream of records.
    w.WriteInteger(5211);
    w.WriteInteger(1);
    WriteOld(w, "Скоба", 1, {128, 160, 8}, 3);
    w.WriteInteger(0);
    w.WriteInteger(0);
    w.WriteInteger(1);
    WriteOld(w, "Подпятник", 30, {1, 2}, 2);
    w.WriteInteger(0);
    w.WriteInteger(2);
    WriteOld(w, "Свет 1", 50, {1}, 1);
    WriteOld(w, "Свет 2", 51, {1, 2, 3}, 3);
  });
  TFurnReader reader;
  ASSERT_TRUE(reader.LoadOrvShFurnDat(file));
  ASSERT_EQ(reader.ListRuka.Count(), 1);
  // Three of the ten stored values are used. The handle is then widened to four with a zero, and
  // Count has to follow the new length.
  EXPECT_EQ(reader.ListRuka.Items(0)->Furn.MasParam, (std::vector<double>{128, 160, 8, 0}));
  EXPECT_EQ(reader.ListRuka.Items(0)->Furn.Count, 4);
  EXPECT_EQ(reader.ListRuka.Items(0)->Furn.Kod, "K");
  ASSERT_EQ(reader.ListPodpat.Count(), 1);
  EXPECT_EQ(reader.ListPodpat.Items(0)->Furn.MasParam, (std::vector<double>{1, 2}));
  ASSERT_EQ(reader.ListPodswet.Count(), 2);
  EXPECT_EQ(reader.ListPodswet.Items(1)->Furn.Nam, "Свет 2");
  // Counts are not negative, so a zero sum shows that each of the three lists is empty.
  EXPECT_EQ(reader.ListNoga.Count() + reader.ListPodves.Count() + reader.ListStanga.Count(), 0);
}

// In this layout there are no list counts: the type of each record decides its list, and reading
// goes on to the end marker. The records are chosen so that each one shows a different routing or
// widening rule.
TEST(FurnFile, RecordStreamRoutesAndWidensRecords) {
  const std::string file = Folder("stream") + "/furn.dat";
  WriteLegacy(file, [](TOvStreamWrapper& w) {
    w.WriteInteger(5300);
    WriteCurrent(w, "Крючок", 20, std::vector<double>(8, 1.0));
    WriteCurrent(w, "Подпятник", 31, {1, 2, 3});
    WriteCurrent(w, "Держатель", 100, {5});
    WriteCurrent(w, "Подъёмник", 105, {6});
    WriteCurrent(w, "Ручка", 4, {1, 2, 3});
    // 150 values are too many. The record is cleared but still put in its list, and the records
    // after it are read correctly, so all its values have to be passed over.
    WriteCurrent(w, "Огромная", 41, std::vector<double>(150, 2.0));
    // Eleven values grow to thirteen with 1 and 0 at the end. The next record has nine, which are
    // padded with zeros to eleven and not on to thirteen.
    WriteCurrent(w, "Нога", 12, std::vector<double>(11, 3.0));
    WriteCurrent(w, "Нога 9", 12, std::vector<double>(9, 3.0));
    // Type 73 is turned into 72 and its six values become seven.
    WriteCurrent(w, "Профиль", 73, std::vector<double>(6, 4.0));
    // The missing third value is taken from the first: {25, 96} becomes {25, 96, 25, 0}. The next
    // record has its own third value, 30, and only gains the zero.
    WriteCurrent(w, "Скоба", 1, {25, 96});
    WriteCurrent(w, "Скоба 3", 1, {25, 96, 30});
    // A knob with one value gets it twice, so {30} becomes {30, 30}.
    WriteCurrent(w, "Кнопка", 2, {30});
    // A record without a name loses its values and its type but still counts, which makes it the
    // fifth entry of the handle list.
    WriteCurrent(w, "", 5, {1, 2});
    // Type 103 ends the reading, so the well-formed handle behind it must not show up in ListRuka.
    WriteCurrent(w, "Конец", 103, {1});
    WriteCurrent(w, "После", 1, {1, 2, 3, 4});
  });
  TFurnReader reader;
  ASSERT_TRUE(reader.LoadOrvShFurnDat(file));
  EXPECT_EQ(reader.ListPodves.Items(0)->Furn.Count, 11);
  EXPECT_EQ(reader.ListPodpat.Items(0)->Furn.MasParam, (std::vector<double>{1, 2, 3, 0}));
  ASSERT_EQ(reader.ListStanDer.Count(), 1);
  EXPECT_EQ(reader.ListStanDer.Items(0)->Furn.Nam, "Держатель");
  ASSERT_EQ(reader.ListLift.Count(), 1);
  EXPECT_EQ(reader.ListLift.Items(0)->Furn.Nam, "Подъёмник");
  ASSERT_EQ(reader.ListStanga.Count(), 1);
  const TFurnSh& huge = reader.ListStanga.Items(0)->Furn;
  EXPECT_EQ(huge.Nam, "");
  EXPECT_EQ(huge.Tip, 0);
  EXPECT_EQ(huge.MasParam, (std::vector<double>{0})) << "kept as a cleared record";

  ASSERT_EQ(reader.ListNoga.Count(), 2);
  std::vector<double> leg(11, 3.0);
  leg.push_back(1.0);
  leg.push_back(0.0);
  EXPECT_EQ(reader.ListNoga.Items(0)->Furn.MasParam, leg);
  std::vector<double> leg9(9, 3.0);
  leg9.resize(11, 0.0);
  EXPECT_EQ(reader.ListNoga.Items(1)->Furn.MasParam, leg9);
  ASSERT_EQ(reader.ListProfil.Count(), 1);
  EXPECT_EQ(reader.ListProfil.Items(0)->Furn.Tip, 72);
  EXPECT_EQ(reader.ListProfil.Items(0)->Furn.Count, 7);

  ASSERT_EQ(reader.ListRuka.Count(), 5) << "the records after type 103 are not read";
  EXPECT_EQ(reader.ListRuka.Items(0)->Furn.MasParam, (std::vector<double>{1, 2, 3, 0}));
  EXPECT_EQ(reader.ListRuka.Items(1)->Furn.MasParam, (std::vector<double>{25, 96, 25, 0}));
  EXPECT_EQ(reader.ListRuka.Items(2)->Furn.MasParam, (std::vector<double>{25, 96, 30, 0}));
  EXPECT_EQ(reader.ListRuka.Items(3)->Furn.MasParam, (std::vector<double>{30, 30}));
  EXPECT_EQ(reader.ListRuka.Items(4)->Furn.Tip, 0) << "a record without a name is cleared";
}

TEST(FurnFile, EmptyUnknownAndBrokenFiles) {
  const std::string dir = Folder("broken");
  const std::string file = dir + "/furn.dat";
  // Each call overwrites the file and reads it with a new reader, so nothing carries over from the
  // case before.
  auto reads = [&](const std::function<void(TOvStreamWrapper&)>& body) {
    WriteLegacy(file, body);
    TFurnReader reader;
    return reader.LoadOrvShFurnDat(file);
  };
  EXPECT_FALSE(reads([](TOvStreamWrapper&) {}));
  {
    // A number that belongs to neither layout is not an error: the call answers true and leaves
    // the lists empty. An empty file, which lacks even the number, answers false.
    WriteLegacy(file, [](TOvStreamWrapper& w) { w.WriteInteger(5000); });
    TFurnReader reader;
    EXPECT_TRUE(reader.LoadOrvShFurnDat(file));
    for (int32_t i = 0; i < TFurnReader::ListCount; ++i)
      EXPECT_EQ(reader.Lists(i).Count(), 0);
  }
  // Here a missing file raises an exception, while LoadKrepejDat answers false for one.
  EXPECT_THROW(TFurnReader().LoadOrvShFurnDat(dir + "/none.dat"), EFOpenError);

  // An old record holds ten values; a handle of one value cannot be
  // completed.
  EXPECT_THROW(reads([](TOvStreamWrapper& w) {
                 w.WriteInteger(5210);
                 w.WriteInteger(1);
                 WriteOld(w, "a", 1, {1, 2, 3}, 11);
               }),
               ERangeError);
  EXPECT_THROW(reads([](TOvStreamWrapper& w) {
                 // A handle of type 1 can lack its third and fourth values but not the second. A
                 // knob of type 2, by contrast, is completed from a single value.
                 w.WriteInteger(5400);
                 WriteCurrent(w, "a", 1, {10});
               }),
               ERangeError);

  // Cut files and counts larger than what is left.
  struct Case {
    const char* what;
    std::function<void(TOvStreamWrapper&)> body;
  } cases[] = {
      {"list cut",
       [](TOvStreamWrapper& w) {
         w.WriteInteger(5212);
         // Two records are announced and one follows, so the stream ends where the second should
         // start.
         w.WriteInteger(2);
         WriteOld(w, "a", 1, {1, 2}, 2);
       }},
      {"huge list count",
       [](TOvStreamWrapper& w) {
         w.WriteInteger(5210);
         w.WriteInteger(0x7FFFFFFF);
       }},
      {"negative list count",
       [](TOvStreamWrapper& w) {
         w.WriteInteger(5210);
         w.WriteInteger(-1);
       }},
      {"record cut",
       [](TOvStreamWrapper& w) {
         w.WriteInteger(5310);
         WriteCurrent(w, "a", 1, {1, 2, 3, 4});
         // The second record stops after its type, before the value count, so the first one is
         // complete and the failure comes in the middle of the stream.
         w.WriteShortString("b");
         w.WriteShortString("c");
         w.WriteInteger(1);
       }},
      {"huge value count",
       [](TOvStreamWrapper& w) {
         w.WriteInteger(5310);
         w.WriteShortString("b");
         w.WriteShortString("c");
         w.WriteInteger(1);
         // Times eight this is 2^31 bytes, which turns negative in a signed 32-bit number, while a
         // single value follows.
         w.WriteInteger(0x10000000);
         w.WriteDouble(1);
       }},
      {"negative value count",
       [](TOvStreamWrapper& w) {
         w.WriteInteger(5310);
         w.WriteShortString("b");
         w.WriteShortString("c");
         w.WriteInteger(1);
         w.WriteInteger(-2);
       }},
  };
  for (const Case& c : cases)
    EXPECT_THROW(reads(c.body), EReadError) << c.what;
}

// ---- Templates ----

TParamKrepej Record(int32_t type, std::vector<double> values, const std::string& name = "Крепёж",
                    const std::string& code = "") {
  TParamKrepej r(type);
  r.SetParams(std::move(values));
  r.imj = name;
  r.kod = code;
  return r;
}

// Feeds records straight to the conversion, without a file, so no reader has padded or repaired
// the values. Positions in the vector therefore decide which size a value becomes.
TEST(ConvertParamFastener, SizesOfTheKinds) {
  {
    TParamKrepej r = Record(2, {4, 30, 3, 1});
    auto f = TFastenerImporter::ConvertParamFastener(&r);
    auto* s = dynamic_cast<TScrewFastener*>(f.get());
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->d1, 4);
    // 47 is 30 + 1 + 16: the length, the fourth value and a further 16 that is added only when the
    // fourth value is more than a rounding remainder. With 0.0005 the 16 is left out and h is
    // 30.0005.
    EXPECT_DOUBLE_EQ(s->h, 47);
    EXPECT_DOUBLE_EQ(s->d2, 3);
    EXPECT_EQ(s->Name(), "Крепёж");
    r.MasParam[3] = 0.0005;
    // Assigning f destroys the previous fastener, so s has to be taken again from the new one in
    // the same step. The old pointer is no longer valid.
    s = dynamic_cast<TScrewFastener*>((f = TFastenerImporter::ConvertParamFastener(&r)).get());
    EXPECT_DOUBLE_EQ(s->h, 30.0005);
  }
  {
    TParamKrepej r = Record(4, {6, 24, 0, 0});
    auto f = TFastenerImporter::ConvertParamFastener(&r);
    auto* p = dynamic_cast<TPinFastener*>(f.get());
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->d, 6);
    EXPECT_DOUBLE_EQ(p->h, 24);
    // The two parts add up to the dowel's length: 8 + 16 = 24.
    EXPECT_DOUBLE_EQ(p->h1, 8);
    EXPECT_DOUBLE_EQ(p->h2, 16);
  }
  {
    TParamKrepej r = Record(7, {15, 34, 8, 9.5, 11, 5, 10});
    auto f = TFastenerImporter::ConvertParamFastener(&r);
    auto* m = dynamic_cast<TMiniFixFastener*>(f.get());
    ASSERT_NE(m, nullptr);
    const double got[] = {m->D, m->H, m->D2, m->Y, m->H2, m->D1, m->H1, m->A1, m->x2};
    // The first seven sizes are the record's values in order. A1 is not in the record and is 0,
    // and x2 repeats the second value, 34.
    const double want[] = {15, 34, 8, 9.5, 11, 5, 10, 0, 34};
    for (int i = 0; i < 9; ++i)
      EXPECT_DOUBLE_EQ(got[i], want[i]) << i;
  }
  {
    TParamKrepej r = Record(13, {5, 40, 15, 9.5, 13});
    auto f = TFastenerImporter::ConvertParamFastener(&r);
    auto* d = dynamic_cast<TDoubleMiniFixFastener*>(f.get());
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->H, 40);
    // H2 and x are both half of the length 40.
    EXPECT_DOUBLE_EQ(d->H2, 20);
    EXPECT_DOUBLE_EQ(d->x, 20);
    EXPECT_DOUBLE_EQ(d->D1, 15);
  }
  {
    TParamKrepej r = Record(10, {35, 45, 6, 22.5, 48, 9.5, 60, 8, 12, 5, 10, 0});
    auto f = TFastenerImporter::ConvertParamFastener(&r);
    auto* h = dynamic_cast<THingeFastener*>(f.get());
    ASSERT_NE(h, nullptr);
    // The cup depth is the value at index 6. 60 is over the limit and gives -1, while 50 itself is
    // still accepted below.
    EXPECT_DOUBLE_EQ(h->H, -1) << "a cup deeper than 50";
    EXPECT_DOUBLE_EQ(h->D3, 0);
    r.MasParam[6] = 50;
    // The last value switches the third plate hole on. At 0 its diameter D3 is 0, and at 9.5 the
    // hole takes the diameter 5 and depth 10 of the other plate holes.
    r.MasParam[11] = 9.5;
    h = dynamic_cast<THingeFastener*>((f = TFastenerImporter::ConvertParamFastener(&r)).get());
    EXPECT_DOUBLE_EQ(h->H, 50);
    EXPECT_DOUBLE_EQ(h->D3, 5);
    EXPECT_DOUBLE_EQ(h->H3, 10);
  }
  {
    // The twelve values are four triples of distance, diameter and depth that go to the planes in
    // turn: the first and third to Plane2Holes, the second and fourth to Plane1Holes. The last
    // triple is all zeros but still counts as a hole here.
    TParamKrepej r = Record(1, {20, 5, 10, 20, 6, 10, 50, 5, 10, 0, 0, 0});
    auto f = TFastenerImporter::ConvertParamFastener(&r);
    auto* c = dynamic_cast<TLCornerFastener*>(f.get());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Plane1Holes().Count(), 2);
    ASSERT_EQ(c->Plane2Holes().Count(), 2);
    auto* p2 = static_cast<THoleFastener*>(c->Plane2Holes().Items(1));
    EXPECT_DOUBLE_EQ(p2->x, 50);
    EXPECT_DOUBLE_EQ(p2->d, 5);
    auto* p1 = static_cast<THoleFastener*>(c->Plane1Holes().Items(0));
    EXPECT_DOUBLE_EQ(p1->x, 20);
    EXPECT_DOUBLE_EQ(p1->d, 6);
    r.SetParams(std::vector<double>(11, 1.0));
    EXPECT_EQ(TFastenerImporter::ConvertParamFastener(&r), nullptr) << "a bracket needs twelve values";
  }
  // Callers have to handle two kinds of refusal. A type without a template answers nullptr, while
  // a known type with too few values raises ERangeError. The corner bracket is the exception and
  // answers nullptr for too few values.
  TParamKrepej piano = Record(12, {1});
  EXPECT_EQ(TFastenerImporter::ConvertParamFastener(&piano), nullptr);
  TParamKrepej unknown = Record(40, {1, 2});
  EXPECT_EQ(TFastenerImporter::ConvertParamFastener(&unknown), nullptr);
  TParamKrepej shortCam = Record(7, {15, 34, 8});
  EXPECT_THROW(TFastenerImporter::ConvertParamFastener(&shortCam), ERangeError);
}

TEST(ConvertParamFastener, HoleNamesThatOnlyRepeatTheSizesAreDropped) {
  struct Case {
    int32_t type;
    std::string name, code;
    std::vector<double> values;
    std::string expected;
  } cases[] = {
      {9, "6x20", "", {6, 20}, ""},           {9, "6х20", "", {6, 20}, "6х20"}, // Cyrillic х
      {9, "6x20", "A1", {6, 20}, "6x20\rA1"}, {8, "8", "", {8, 16}, ""},        {8, "8 мм", "", {8, 16}, "8 мм"},
      {8, "2.5", "", {2.5, 16}, ""},          {5, "4", "", {4, 30, 0, 0}, "4"},
  };
  // A name is dropped if it is exactly the text made from the sizes and there is no code: "6x20"
  // for a blind hole of 6 and 20, "8" for a through hole of diameter 8. Any difference keeps it,
  // and so does a code, which is appended after a carriage return. Type 5 is not a hole, so its
  // "4" stays.
  for (const Case& c : cases) {
    TParamKrepej r = Record(c.type, c.values, c.name, c.code);
    auto f = TFastenerImporter::ConvertParamFastener(&r);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Name(), c.expected) << c.name;
  }
}

TEST(ConvertParamFurn, HandlesOnly) {
  TFurnSh handle;
  handle.Nam = "Скоба";
  handle.Kod = "S-128";
  handle.Tip = 1;
  handle.MasParam = {10, 128, 8, 0};
  handle.Count = 4;
  auto f = TFastenerImporter::ConvertParamFurn(handle);
  auto* c = dynamic_cast<TCabinetHandle*>(f.get());
  ASSERT_NE(c, nullptr);
  EXPECT_DOUBLE_EQ(c->h, 16);
  EXPECT_DOUBLE_EQ(c->d, 10);
  EXPECT_DOUBLE_EQ(c->l, 128);
  EXPECT_DOUBLE_EQ(c->d1, 8);
  EXPECT_EQ(c->Name(), "Скоба\rS-128");

  TFurnSh knob = handle;
  knob.Tip = 2;
  knob.Kod.clear();
  // The second value becomes d1, so 25 is expected and not 30.
  knob.MasParam = {30, 25};
  f = TFastenerImporter::ConvertParamFurn(knob);
  auto* k = dynamic_cast<TKnobHandle*>(f.get());
  ASSERT_NE(k, nullptr);
  EXPECT_DOUBLE_EQ(k->d1, 25);
  EXPECT_EQ(k->Name(), "Скоба");

  knob.Tip = 3;
  EXPECT_EQ(TFastenerImporter::ConvertParamFurn(knob), nullptr);
  // The missing values are not filled in here, since widening is done by the file reader. A handle
  // built by hand has to bring its full set.
  handle.MasParam = {10, 128};
  EXPECT_THROW(TFastenerImporter::ConvertParamFurn(handle), ERangeError);
}

// ---- Hardware models ----

class ConvertFastenerTest : public ::testing::Test {
protected:
  // Must stay before Article, which is created with a pointer to it. Members are built in this
  // order and destroyed in reverse, so the article goes first.
  TDesigner3D DS;
  std::unique_ptr<TFurnArticle> Article = TFurnArticle::Create(&DS);
  TFastenerImporter Importer;

  // Adds to the model without clearing it and keeps using the same article, so a test has to call
  // Clear between conversions if it counts objects.
  bool Convert(int32_t type, std::vector<double> values, const std::string& name = "Крепёж") {
    TParamKrepej r = Record(type, std::move(values), name);
    return Importer.ConvertFastener(Article.get(), &r, DS.Model());
  }
  // Looks at the direct children of the model, in the order they were added, which the indices in
  // the tests depend on. The pointers belong to the model and are invalid after its Clear.
  std::vector<TFastenerHole*> Holes() const {
    std::vector<TFastenerHole*> holes;
    for (int32_t i = 0; i < DS.Model()->Count(); ++i)
      if (auto* h = dynamic_cast<TFastenerHole*>(DS.Model()->Objects(i))) holes.push_back(h);
    return holes;
  }
  std::vector<TExtrusionBody*> Bodies() const {
    std::vector<TExtrusionBody*> bodies;
    for (int32_t i = 0; i < DS.Model()->Count(); ++i)
      if (auto* b = dynamic_cast<TExtrusionBody*>(DS.Model()->Objects(i))) bodies.push_back(b);
    return bodies;
  }
  // Where the object's own Z axis points.
  static TVector3d Axis(const TObject3D* obj) {
    const TMatrix4& m = obj->LocalMatrix();
    // The third row of the matrix is the image of the Z axis, because points are multiplied as row
    // vectors.
    return {m.M[2][0], m.M[2][1], m.M[2][2]};
  }
  static void ExpectVec(const TVector3d& got, const TVector3d& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.z, want.z, 1e-9) << what;
  }
  // A hole drills along its own Z axis, so position and axis together say where it enters and
  // which way it goes. Both come out of rotations and get a tolerance, while diameter and depth
  // must match to within a few units in the last place.
  static void ExpectHole(const TFastenerHole* h, const TVector3d& pos, const TVector3d& axis, double d, double depth,
                         const std::string& what) {
    ExpectVec(h->Position(), pos, what + " position");
    ExpectVec(Axis(h), axis, what + " axis");
    EXPECT_DOUBLE_EQ(h->Hole().Diameter(), d) << what;
    EXPECT_DOUBLE_EQ(h->Hole().Depth(), depth) << what;
  }
};

TEST_F(ConvertFastenerTest, HolesAndEuroScrews) {
  ASSERT_TRUE(Convert(9, {6, 12}, "Отв. 6"));
  ASSERT_EQ(Holes().size(), 1u);
  ExpectHole(Holes()[0], {0, 0, 0}, {0, 0, -1}, 6, 12, "blind");
  EXPECT_EQ(Holes()[0]->Hole().DrillMode(), hdmBlind);
  EXPECT_EQ(Holes()[0]->Name(), "Отверстие1");
  EXPECT_EQ(Article->DatumMode(), fdmFace);
  EXPECT_FALSE(Article->ForEstimate());

  DS.Model()->Clear();
  ASSERT_TRUE(Convert(8, {8, 0}, "Сквозное"));
  EXPECT_TRUE(Article->ForEstimate());
  EXPECT_EQ(Article->Name(), "Отверстие Сквозное");
  // The record's depth is 0, and the through hole gets 16 instead.
  ExpectHole(Holes()[0], {0, 0, 0}, {0, 0, -1}, 8, 16, "through");
  EXPECT_EQ(Holes()[0]->Hole().DrillMode(), hdmThrough);

  // The pilot hole of a euro screw lies beyond the first panel; without a
  // diameter there is none.
  DS.Model()->Clear();
  ASSERT_TRUE(Convert(2, {7, 50, 5, 0}));
  ASSERT_EQ(Holes().size(), 2u);
  EXPECT_EQ(Article->DatumMode(), fdmFaceButt);
  ExpectHole(Holes()[0], {0, 0, 0}, {1, 0, 0}, 7, 16, "clearance");
  ExpectHole(Holes()[1], {16, 0, 0}, {1, 0, 0}, 5, 50, "pilot");
  EXPECT_EQ(Holes()[1]->Hole().DrillMode(), hdmBlind);
  EXPECT_NE(Holes()[0]->Name(), Holes()[1]->Name());
  DS.Model()->Clear();
  ASSERT_TRUE(Convert(2, {7, 50, 0, 0}));
  EXPECT_EQ(Holes().size(), 1u);
}

TEST_F(ConvertFastenerTest, DowelsConnectorsAndShelfSupports) {
  // A dowel of length 30 becomes two holes of 15 from the same point in opposite directions, one
  // into each panel.
  ASSERT_TRUE(Convert(4, {8, 30, 0, 0}));
  ASSERT_EQ(Holes().size(), 2u);
  ExpectHole(Holes()[0], {0, 0, -8}, {1, 0, 0}, 8, 15, "dowel 1");
  ExpectHole(Holes()[1], {0, 0, -8}, {-1, 0, 0}, 8, 15, "dowel 2");
  DS.Model()->Clear();
  Importer.SetLDWMode(true);
  ASSERT_TRUE(Convert(4, {8, 30, 0, 0}));
  EXPECT_DOUBLE_EQ(Holes()[0]->Position().z, 0);
  EXPECT_DOUBLE_EQ(Holes()[1]->Position().z, 0);
  // The importer is shared by the rest of this test, so the mode has to be switched back before
  // the next conversion.
  Importer.SetLDWMode(false);

  DS.Model()->Clear();
  // The second value, 34, is used twice: as the depth of the first hole and as the distance of the
  // bolt hole along X. The fourth, 9.5, moves the first and third holes along Y.
  ASSERT_TRUE(Convert(7, {15, 34, 8, 9.5, 11, 5, 10}));
  EXPECT_EQ(Article->DatumMode(), fdmFaceFace);
  ASSERT_EQ(Holes().size(), 3u);
  ExpectHole(Holes()[0], {0, -9.5, 0}, {1, 0, 0}, 15, 34, "cam");
  ExpectHole(Holes()[1], {34, 0, 0}, {0, -1, 0}, 8, 11, "bolt");
  ExpectHole(Holes()[2], {0, -9.5, 0}, {-1, 0, 0}, 5, 10, "dowel");

  DS.Model()->Clear();
  // The face holes sit at half the length on either side, 32 / 2 = 16. A dowel diameter of 8
  // instead of 0 adds two edge holes, also 16 deep, and they come before the face holes.
  ASSERT_TRUE(Convert(13, {0, 32, 15, 9.5, 13}));
  EXPECT_EQ(Article->DatumMode(), fdmFaceEdge);
  ASSERT_EQ(Holes().size(), 2u) << "only the face holes without a dowel diameter";
  ExpectHole(Holes()[0], {16, 0, 0}, {0, 0, -1}, 15, 13, "right");
  ExpectHole(Holes()[1], {-16, 0, 0}, {0, 0, -1}, 15, 13, "left");
  DS.Model()->Clear();
  ASSERT_TRUE(Convert(13, {8, 32, 15, 9.5, 13}));
  ASSERT_EQ(Holes().size(), 4u);
  ExpectHole(Holes()[0], {0, 0, -9.5}, {1, 0, 0}, 8, 16, "dowel");

  DS.Model()->Clear();
  ASSERT_TRUE(Convert(3, {5, 10, 32}));
  ASSERT_EQ(Holes().size(), 1u);
  ExpectHole(Holes()[0], {0, 32, 0}, {-1, 0, 0}, 5, 10, "support");
  ASSERT_EQ(Bodies().size(), 1u);
  TExtrusionBody* disc = Bodies()[0];
  EXPECT_DOUBLE_EQ(disc->Thickness(), 5);
  EXPECT_EQ(disc->MaterialName(), "Крепёж");
  ASSERT_EQ(disc->Contour()->Count(), 3);
  EXPECT_EQ(disc->Name(), "Профиль1");
}

TEST_F(ConvertFastenerTest, DoorHinges) {
  // The side holes lie 22.5 + 6 = 28.5 along Y and 45 / 2 = 22.5 to either side. The plate holes
  // lie 48 / 2 = 24 to either side at X 9.5.
  ASSERT_TRUE(Convert(10, {35, 45, 6, 22.5, 48, 9.5, 13, 8, 12, 5, 10, 0}));
  // The limits are radians, about 50 degrees and 90 degrees. The lower one is not the exact
  // conversion of 50, and EXPECT_DOUBLE_EQ allows just a few units in the last place, so a value
  // recomputed from degrees would fail here.
  EXPECT_DOUBLE_EQ(Article->LAngleRange().Min, 0.8726646304130554);
  EXPECT_DOUBLE_EQ(Article->LAngleRange().Max, 1.5707963267948966);
  std::vector<TFastenerHole*> h = Holes();
  ASSERT_EQ(h.size(), 5u);
  ExpectHole(h[0], {0, 22.5, 0}, {-1, 0, 0}, 35, 13, "cup");
  ExpectHole(h[1], {0, 28.5, 22.5}, {-1, 0, 0}, 8, 12, "cup side 1");
  ExpectHole(h[2], {0, 28.5, -22.5}, {-1, 0, 0}, 8, 12, "cup side 2");
  ExpectHole(h[3], {9.5, 0, -24}, {0, -1, 0}, 5, 10, "plate 1");
  ExpectHole(h[4], {9.5, 0, 24}, {0, -1, 0}, 5, 10, "plate 2");
  // Only the cup and its two side holes are in the list, in the order they were made. The plate
  // holes belong to the other panel and stay out of it.
  ASSERT_EQ(Article->RotationList().Count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Article->RotationList().IndexOf(h[i]), i);

  // With an offset the plate gets a centre hole and an asymmetric pair.
  DS.Model()->Clear();
  // The value at index 1 is 0, so there are no side holes and the plate starts at index 1. Its
  // pair lies at -9.5 and at 32 - 9.5 = 22.5, still 32 apart.
  ASSERT_TRUE(Convert(10, {35, 0, 6, 22.5, 32, 9.5, 13, 8, 12, 5, 10, 9.5}));
  h = Holes();
  ASSERT_EQ(h.size(), 4u);
  EXPECT_DOUBLE_EQ(h[1]->Position().z, 0);
  EXPECT_DOUBLE_EQ(h[2]->Position().z, -9.5);
  EXPECT_DOUBLE_EQ(h[3]->Position().z, 22.5);

  TParamKrepej shortHinge = Record(10, {35, 45, 6});
  EXPECT_THROW(Importer.ConvertFastener(Article.get(), &shortHinge, DS.Model()), ERangeError);
}

TEST_F(ConvertFastenerTest, CornerBracketPlates) {
  ASSERT_TRUE(Convert(1, {20, 5, 10, 20, 6, 10, 50, 5, 10, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(Article->LAngleRange().Min, 0.0872664600610733);
  // The fourth triple has diameter 0 and makes no hole here, so three remain: the first and third
  // on plate 1 and the second on the other plate.
  ASSERT_EQ(Holes().size(), 3u);
  ExpectHole(Holes()[0], {20, 0, 0}, {0, -1, 0}, 5, 10, "plate 1 hole");
  ExpectHole(Holes()[2], {50, 0, 0}, {0, -1, 0}, 5, 10, "plate 1 far hole");
  ASSERT_EQ(Bodies().size(), 2u);
  const T2DElemList* first = Bodies()[0]->Contour();
  // Four lines of the outline and one circle for each hole: 4 + 2 here and 4 + 1 for the second
  // plate. The plate ends at its farthest hole, so the bottom line runs to 50 and on the second
  // plate to 20.
  ASSERT_EQ(first->Count(), 6);
  auto* bottom = dynamic_cast<T2DLine*>(first->Objects(0));
  ASSERT_NE(bottom, nullptr);
  EXPECT_DOUBLE_EQ(bottom->Pos2.x, 50);
  EXPECT_DOUBLE_EQ(bottom->Pos1.y, -6);
  auto* c1 = dynamic_cast<T2DCircle*>(first->Objects(4));
  auto* c2 = dynamic_cast<T2DCircle*>(first->Objects(5));
  ASSERT_TRUE(c1 && c2);
  EXPECT_DOUBLE_EQ(c1->Center.x, 20);
  EXPECT_DOUBLE_EQ(c1->CirRadius, 2.5);
  EXPECT_DOUBLE_EQ(c2->Center.x, 50);
  EXPECT_DOUBLE_EQ(c2->CirRadius, 2.5);
  const T2DElemList* second = Bodies()[1]->Contour();
  ASSERT_EQ(second->Count(), 5);
  EXPECT_DOUBLE_EQ(static_cast<T2DLine*>(second->Objects(0))->Pos2.x, 20);
  EXPECT_DOUBLE_EQ(static_cast<T2DCircle*>(second->Objects(4))->CirRadius, 3);
  EXPECT_EQ(Article->RotationList().Count(), 2) << "the second panel's hole and plate";
  EXPECT_EQ(Article->RotationList().IndexOf(Bodies()[1]), 1);
}

TEST_F(ConvertFastenerTest, RecordsThatMakeNothing) {
  EXPECT_FALSE(Convert(3, {0.0009, 10, 32}));
  // A first value this close to zero counts as none, even though the other eleven are usable. Type
  // 3 is also refused at 0.0009, above.
  for (int32_t type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
    std::vector<double> values(12, 10.0);
    values[0] = 0.0005;
    EXPECT_FALSE(Convert(type, values)) << type;
  }
  EXPECT_FALSE(Convert(12, {5}));
  EXPECT_FALSE(Convert(99, {5, 5}));
  // The model was not cleared between the calls, so this one check covers each refusal before it:
  // none may leave a half-built object behind.
  EXPECT_EQ(DS.Model()->Count(), 0);
  std::vector<double> values(5, 10.0);
  values[0] = 0.0005;
  EXPECT_TRUE(Convert(13, values)) << "double connectors have no such test";
}

TEST_F(ConvertFastenerTest, ScrewsAndNailsGetProfileBodies) {
  ASSERT_TRUE(Convert(5, {4, 30, 0, 0}));
  ASSERT_EQ(Holes().size(), 1u);
  EXPECT_EQ(Holes()[0]->Hole().DrillMode(), hdmAutomatic);
  ASSERT_EQ(Bodies().size(), 2u);
  // The head is a thin disc of 0.5, and the second body is the cross-shaped contour's counterpart
  // with one element fewer.
  EXPECT_DOUBLE_EQ(Bodies()[0]->Thickness(), 0.5);
  EXPECT_EQ(Bodies()[0]->Contour()->Count(), 7);
  EXPECT_EQ(Bodies()[1]->Contour()->Count(), 6);
  ExpectVec(Axis(Bodies()[0]), {-1, 0, 0}, "head");
  DS.Model()->Clear();
  ASSERT_TRUE(Convert(6, {2, 40, 0, 0}));
  ASSERT_EQ(Bodies().size(), 1u);
  EXPECT_DOUBLE_EQ(static_cast<T2DCircle*>(Bodies()[0]->Contour()->Objects(0))->CirRadius, 4);
}

// ---- The template base ----

class ImportBase : public ::testing::Test {
protected:
  // Named after the running test, so each test gets its own folder. Base is built from Dir and
  // therefore has to be declared after it.
  std::string Dir = Folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string Base = Dir + "/dest/Fasteners.config";
  TFastenerImporter Importer;
  // The base goes into a subfolder while the legacy files lie in Dir itself, so a test can count
  // what an import left beside the base.
  void SetUp() override { Importer.SetDestFolder(Dir + "/dest"); }

  std::string KrepejFile() {
    std::vector<TGroupSpec> groups = StandardGroups(1, 12);
    // A group's index is its type minus one. This file brings one case of each kind: two equal
    // screws, a hole whose name only repeats its sizes, and a piano hinge that has no template.
    groups[1].Records = {{"Евро 7", "", {7, 50, 5, 0}}, {"Евро 7", "", {7, 50, 5, 0}}};
    groups[8].Records = {{"6x20", "", {6, 20}}};
    groups[11].Records = {{"Петля", "", {1}}};
    const std::string file = Dir + "/krep.dat";
    WriteKrepej(file, 4, groups);
    return file;
  }
  // Reads the base anew from disk each time, so the tests check what was saved and not what the
  // importer holds in memory.
  std::unique_ptr<TParamFastDB> LoadBase() {
    auto db = std::make_unique<TParamFastDB>();
    db->LoadFromFile(Base);
    return db;
  }
};

TEST_F(ImportBase, FastenerFileIntoTheBaseWithoutDuplicates) {
  // The importer adds the missing separator, so it can put the file name directly behind the
  // folder.
  EXPECT_EQ(Importer.DestFolder(), Dir + "/dest/");
  ASSERT_TRUE(Importer.ImportFastenerBase(KrepejFile(), false));
  {
    TParamFastDB db;
    db.LoadFromFile(Base);
    EXPECT_FALSE(db.LoadFailed());
    // The name is written in lower case on purpose: another test finds the same group with a
    // capital letter, so the search must ignore case for Cyrillic too.
    TParamFastGroup* screws = db.FindGroup("евровинты", pftScrew);
    ASSERT_NE(screws, nullptr);
    EXPECT_EQ(screws->Count(), 1) << "equal templates once";
    TParamFastGroup* blind = db.FindGroup("Отверстия глухие", pftBlindHole);
    ASSERT_NE(blind, nullptr);
    ASSERT_EQ(blind->Count(), 1);
    EXPECT_EQ(blind->Items(0)->Name(), "");
    EXPECT_EQ(db.FindGroup("Петли рояльные"), nullptr) << "piano hinges never reach the base";
  }
  // Comparing the bytes is stricter than comparing counts: the second import must not reorder or
  // rewrite anything differently either.
  const std::string first = ReadAll(Base);
  ASSERT_TRUE(Importer.ImportFastenerBase(KrepejFile(), true));
  EXPECT_EQ(ReadAll(Base), first) << "a second import adds nothing";
}

TEST_F(ImportBase, UnreadableLegacyFilesLeaveTheBaseAlone) {
  ASSERT_TRUE(Importer.ImportFastenerBase(KrepejFile(), false));
  const std::string before = ReadAll(Base);
  const std::string bad = Dir + "/bad.dat";
  WriteLegacy(bad, [](TOvStreamWrapper& w) { w.WriteShortString("Параметры крепежа ОРВЕЛ(6)"); });
  EXPECT_FALSE(Importer.ImportFastenerBase(bad, false));
  EXPECT_FALSE(Importer.ImportFastenerBase(Dir + "/missing.dat", true));
  WriteLegacy(bad, [](TOvStreamWrapper&) {});
  EXPECT_FALSE(Importer.ImportFurnitureBase(bad, false)) << "an empty hardware file";
  EXPECT_EQ(ReadAll(Base), before);

  // A cut file raises the read error; nothing is saved.
  const std::string good = ReadAll(KrepejFile());
  std::ofstream(bad, std::ios::binary | std::ios::trunc).write(good.data(), good.size() - 100);
  EXPECT_THROW(Importer.ImportFastenerBase(bad, false), EReadError);
  EXPECT_EQ(ReadAll(Base), before);
  // The base is the one entry in the folder, so the failed import left no temporary file or backup
  // there.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir + "/dest"), fs::directory_iterator()), 1);

  // Without a base yet, a failed read still gives the base its groups.
  fs::remove(Base);
  WriteLegacy(bad, [](TOvStreamWrapper& w) { w.WriteShortString("Параметры крепежа ОРВЕЛ(6)"); });
  // The same bad file answered false above, where a base existed. Here the answer is true, because
  // a new base with the default groups is written even though no record was read.
  EXPECT_TRUE(Importer.ImportFastenerBase(bad, true));
  EXPECT_EQ(LoadBase()->Count(), 13) << "the default groups";
}

// Confirms every message shown.
class TQuietPresenter : public TDialogPresenter {
public:
  int Shown = 0;
  // Installs itself for the lifetime of the object and remembers the presenter it replaced. The
  // destructor puts that one back, so nested presenters have to be destroyed in reverse order.
  TQuietPresenter() { FOld = TDialogs::SetPresenter(this); }
  ~TQuietPresenter() override { TDialogs::SetPresenter(FOld); }
  HRESULT ExecuteTaskDialog(const TTaskDialogConfig& c, int32_t& button, int32_t& radio, bool& checked) override {
    ++Shown;
    // Answers with the first button of the dialog, or with OK when the dialog brings no buttons of
    // its own, so the import goes on without waiting for a user.
    button = c.pButtons.empty() ? IDOK : c.pButtons.front().nButtonID;
    radio = 0;
    checked = false;
    return S_OK;
  }

private:
  IDialogPresenter* FOld = nullptr;
};

TEST_F(ImportBase, AnUnreadableBaseIsMovedAsideFirst) {
  // An ofstream does not create folders, and the importer has not run yet, so the destination has
  // to be made here.
  fs::create_directories(Dir + "/dest");
  std::ofstream(Base, std::ios::binary) << "not a template base";
  TQuietPresenter presenter;
  ASSERT_TRUE(Importer.ImportFastenerBase(KrepejFile(), true));
  EXPECT_EQ(ReadAll(Base + ".bak"), "not a template base");
  EXPECT_EQ(presenter.Shown, 1);
  std::unique_ptr<TParamFastDB> db = LoadBase();
  EXPECT_FALSE(db->LoadFailed());
  EXPECT_NE(db->FindGroup("Евровинты", pftScrew), nullptr);

  std::ofstream(Base, std::ios::binary | std::ios::trunc) << "broken again";
  const std::string furn = Dir + "/furn.dat";
  // The file has a valid number and no records. The import still succeeds, and it still moves the
  // broken base aside.
  WriteLegacy(furn, [](TOvStreamWrapper& w) { w.WriteInteger(5300); });
  ASSERT_TRUE(Importer.ImportFurnitureBase(furn, false));
  // The name .bak is taken by the first broken base, so the second gets a numbered one and both
  // contents are kept.
  EXPECT_EQ(ReadAll(Base + ".2.bak"), "broken again");
}

TEST_F(ImportBase, HandlesOfAHardwareFile) {
  const std::string furn = Dir + "/furn.dat";
  WriteLegacy(furn, [](TOvStreamWrapper& w) {
    w.WriteInteger(5400);
    // Written field by field, because WriteCurrent leaves the code empty and this handle needs one
    // to show up in its name.
    w.WriteShortString("Скоба");
    w.WriteShortString("S-128");
    w.WriteInteger(1);
    w.WriteInteger(4);
    for (double v : {10.0, 128.0, 8.0, 0.0})
      w.WriteDouble(v);
    WriteCurrent(w, "Кнопка", 2, {30});
    WriteCurrent(w, "Кнопка", 2, {30});
    WriteCurrent(w, "Нога", 12, {100});
  });
  ASSERT_TRUE(Importer.ImportFurnitureBase(furn, false));
  std::unique_ptr<TParamFastDB> base = LoadBase();
  TParamFastDB& db = *base;
  // Two groups for the two kinds of handle and nothing for the leg. Unlike the fastener import,
  // this one does not add the thirteen default groups.
  ASSERT_EQ(db.Count(), 2);
  TParamFastGroup* handles = db.FindGroup("Ручки-скобы", pftCabHandle);
  ASSERT_NE(handles, nullptr);
  ASSERT_EQ(handles->Count(), 1);
  EXPECT_EQ(handles->Items(0)->Name(), "Скоба\rS-128");
  TParamFastGroup* knobs = db.FindGroup("Ручки-кнопки", pftKnobHandle);
  ASSERT_NE(knobs, nullptr);
  EXPECT_EQ(knobs->Count(), 1);
  // The file gives a single value, 30. The reader doubles it and d1 is taken from the second one.
  EXPECT_DOUBLE_EQ(static_cast<TKnobHandle*>(knobs->Items(0))->d1, 30);
}

TEST(ImportFastener, WithoutAWriterNothingIsWritten) {
  // The writer is global state, so the old one is kept and put back at the end. The checks in
  // between are EXPECT and not ASSERT, because an early return would leave later tests without it.
  const TFastenerFileWriter old = SetFastenerFileWriter(nullptr);
  const std::string file = Folder("nowriter") + "/a.f3d";
  TParamKrepej r = Record(9, {6, 12});
  TFastenerImporter importer;
  EXPECT_FALSE(importer.ImportFastener(&r, file));
  EXPECT_FALSE(importer.LastError().empty());
  EXPECT_FALSE(fs::exists(file));

  // A record that makes no fastener never reaches the file.
  bool called = false;
  // Stands in for a writer: it builds the model in a designer of its own and reports whether that
  // gave an article. It captures a local variable by reference, so it must be replaced before this
  // test returns.
  SetFastenerFileWriter([&](const TFastenerModelMaker& make, const std::string&) {
    TDesigner3D ds;
    called = true;
    return make(&ds) != nullptr;
  });
  TParamKrepej piano = Record(12, {1});
  EXPECT_FALSE(importer.ImportFastener(&piano, file));
  // The refusal comes from inside the writer's call to make, not before it, so a real writer has
  // to build the model before it creates the file.
  EXPECT_TRUE(called);
  EXPECT_NE(importer.LastError().find("не преобразуется"), std::string::npos) << importer.LastError();
  SetFastenerFileWriter(old);
}

} // namespace
} // namespace orv
