/*
 * Checks a stroke font that keeps an advance and a flat list of points for each code from 0 to
 * 255. The tests feed it XML as text, as a file and as a built-in resource, then read the symbols
 * back by code. Two of them send a font through saving and loading and compare the copy with its
 * source. The others pin which input is skipped or raises an error, and what the shipped font
 * holds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "formats/NativeXml.h"
#include "kernel/Kernel3D.Font3D.h"

using namespace orv;

namespace {

// Creates the folder but not the file, so a test can save to the path at once, while a name that
// nobody writes still stands for a missing file.
std::string OutputFile(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "kernel" / "Font3D";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

// Two points in a row make one stroke: stroke i is points 2i and 2i + 1, so three strokes need six
// points. The count is asserted first because the loop reads by index; a failed assert leaves this
// helper only, and the calling test goes on. Coordinates are compared exactly, so expected values
// are written as float literals.
void ExpectStrokes(const TFont3DSymbol* symbol, const std::vector<std::array<float, 4>>& strokes) {
  ASSERT_EQ(symbol->Lines().Count(), static_cast<int32_t>(2 * strokes.size()));
  for (size_t i = 0; i < strokes.size(); ++i) {
    const TVector2f a = symbol->Lines().GetItem(int32_t(2 * i)), b = symbol->Lines().GetItem(int32_t(2 * i + 1));
    EXPECT_EQ(a.x, strokes[i][0]) << i;
    EXPECT_EQ(a.y, strokes[i][1]) << i;
    EXPECT_EQ(b.x, strokes[i][2]) << i;
    EXPECT_EQ(b.y, strokes[i][3]) << i;
  }
}

// Holds one symbol for each reading rule: codes above and below the range, a missing ID, a full
// symbol and one without Lines. The third stroke of code 66 gives only y2, so its other three
// coordinates must come out as 0.
const char* const SmallFont = R"(<?xml version="1.0" encoding="UTF-8"?>
<Font>
  <Symbols>
    <Symbol><ID>300</ID><IncX>9</IncX><Lines><Line><x1>1</x1></Line></Lines></Symbol>
    <Symbol><ID>-1</ID><IncX>9</IncX></Symbol>
    <Symbol><IncX>0.25</IncX></Symbol>
    <Symbol>
      <ID>66</ID><IncX>0.6</IncX>
      <Lines>
        <Line><x1>0.1</x1><y1>0.05</y1><x2>0.1</x2><y2>0.95</y2></Line>
        <Line><x1>0.1</x1><y1>0.95</y1><x2>0.4</x2><y2>0.9</y2></Line>
        <Line><y2>0.5</y2></Line>
      </Lines>
    </Symbol>
    <Symbol><ID>67</ID><IncX>0.5</IncX></Symbol>
  </Symbols>
</Font>
)";

} // namespace

TEST(Font3D, SymbolsOutsideTheCodesArePassedOver) {
  TFont3D font;
  font.LoadFromString(SmallFont);
  EXPECT_EQ(font.Symbols(0)->IncX(), 0.25); // no "ID": code 0
  EXPECT_EQ(font.Symbols(0)->Lines().Count(), 0);
  // Code -1 cut down to an unsigned char would be 255, so an advance of 9 here would mean that the
  // code was wrapped instead of skipped.
  EXPECT_EQ(font.Symbols(255)->IncX(), 0);
  EXPECT_EQ(font.Symbols(44)->IncX(), 0); // 300 is not 300 mod 256
  ExpectStrokes(font.Symbols(66), {{0.1f, 0.05f, 0.1f, 0.95f}, {0.1f, 0.95f, 0.4f, 0.9f}, {0, 0, 0, 0.5f}});
  EXPECT_EQ(font.Symbols(67)->Lines().Count(), 0); // no "Lines"
}

TEST(Font3D, SavingWritesEveryCodeAndReadsBack) {
  TFont3D font;
  font.LoadFromString(SmallFont);
  font.Symbols(70)->Lines().Add(0.5f, 0.5f); // an odd last point is not written
  const std::string path = OutputFile("small.xml");
  font.SaveToFile(path);
  TNativeXml doc;
  doc.LoadFromFile(path);
  EXPECT_EQ(doc.RootName(), "Font");
  EXPECT_EQ(doc.Root().ReadString("Author"), "Orvel8");
  // The fallback of -1 differs from both expected values, so a missing node fails; with a fallback
  // of 0 an absent VersionMinor would go unnoticed.
  EXPECT_EQ(doc.Root().ReadInteger("VersionMajor", -1), 8);
  EXPECT_EQ(doc.Root().ReadInteger("VersionMinor", -1), 0);
  const TXmlNode symbols = doc.Root().NodeByName("Symbols");
  ASSERT_EQ(symbols.NodeCount(), 256);
  EXPECT_EQ(symbols.Nodes(0).ReadInteger("ID", -1), 0); // written although 0
  EXPECT_EQ(symbols.Nodes(66).NodeByName("Lines").NodeCount(), 3);
  // Read as text to check the short decimal form: the float 0.05f widened to double is about
  // 0.0500000007, and those extra digits must not reach the file.
  EXPECT_EQ(symbols.Nodes(66).NodeByName("Lines").Nodes(0).ReadString("y1"), "0.05");
  EXPECT_EQ(symbols.Nodes(70).NodeByName("Lines").NodeCount(), 0);
  TFont3D copy;
  copy.LoadFromFile(path);
  for (int code = 0; code < 256; ++code) {
    const TFont3DSymbol* a = font.Symbols(static_cast<unsigned char>(code));
    const TFont3DSymbol* b = copy.Symbols(static_cast<unsigned char>(code));
    EXPECT_EQ(a->IncX(), b->IncX()) << code;
    // Strokes are compared, not points, because code 70 holds one lone point that is not saved: 1
    // / 2 and 0 / 2 both give 0.
    EXPECT_EQ(a->Lines().Count() / 2, b->Lines().Count() / 2) << code;
  }
}

TEST(Font3D, BadInputRaisesTheReadersErrors) {
  TFont3D font;
  EXPECT_THROW(font.LoadFromString("<Font><Symbols>"), EXmlError);
  EXPECT_THROW(font.LoadFromFile(OutputFile("missing.xml")), Exception);
  EXPECT_THROW(font.LoadFromRes("NoSuchResource"), EResNotFound);
  font.LoadFromString("<Font/>"); // no "Symbols": nothing loaded
  EXPECT_EQ(font.Symbols(65)->Lines().Count(), 0);
}

TEST(Font3D, TheShippedFont) {
  TFont3D font;
  font.LoadFromRes("Font3D");
  int drawn = 0;
  for (int code = 0; code < 256; ++code)
    if (font.Symbols(static_cast<unsigned char>(code))->Lines().Count() > 0) ++drawn;
  // The total agrees with the ranges below: 33 to 122 is 90 codes less the 7 undrawn ones, which
  // leaves 83, and 192 to 255 with the three codes outside it adds 67.
  EXPECT_EQ(drawn, 150);
  EXPECT_EQ(font.Symbols(0)->IncX(), 0);
  EXPECT_EQ(font.Symbols(32)->IncX(), 0.7);
  EXPECT_EQ(font.Symbols(32)->Lines().Count(), 0);
  const std::set<int> cyrillicOutside = {168, 184, 185};
  for (int code = 1; code < 192; ++code) {
    if ((code >= 32 && code <= 122) || cyrillicOutside.count(code)) continue;
    EXPECT_EQ(font.Symbols(static_cast<unsigned char>(code))->IncX(), -0.1) << code;
    EXPECT_EQ(font.Symbols(static_cast<unsigned char>(code))->Lines().Count(), 0) << code;
  }
  EXPECT_EQ(font.Symbols(49)->IncX(), 0.4);
  ExpectStrokes(font.Symbols(49), {{0.05f, 0.75f, 0.25f, 0.95f}, {0.25f, 0.95f, 0.25f, 0.05f}});
  EXPECT_EQ(font.Symbols(65)->IncX(), 0.8);
  ExpectStrokes(font.Symbols(65),
                {{0.05f, 0.05f, 0.35f, 0.95f}, {0.35f, 0.95f, 0.65f, 0.05f}, {0.15f, 0.3f, 0.55f, 0.3f}});
  // The undrawn ASCII codes and their advances.
  const std::pair<int, double> undrawn[] = {{33, 1.8}, {35, 0.1}, {36, 0.1}, {38, 0}, {64, 0.1}, {92, 0.1}, {96, 1.1}};
  for (const auto& [code, advance] : undrawn) {
    EXPECT_EQ(font.Symbols(static_cast<unsigned char>(code))->Lines().Count(), 0) << code;
    EXPECT_EQ(font.Symbols(static_cast<unsigned char>(code))->IncX(), advance) << code;
  }
  // Drawn ASCII and Cyrillic symbols within their ranges.
  for (int code = 33; code < 256; ++code) {
    const TFont3DSymbol* s = font.Symbols(static_cast<unsigned char>(code));
    const int strokes = s->Lines().Count() / 2;
    // Undrawn symbols must be left out before the advance limits apply: code 33 has an advance of
    // 1.8 and code 38 one of 0, both outside 0.2 to 1.4.
    if (strokes == 0) continue;
    EXPECT_EQ(s->Lines().Count() % 2, 0) << code;
    if (code <= 122) {
      EXPECT_LE(strokes, 17) << code;
      EXPECT_GE(s->IncX(), 0.2) << code;
      EXPECT_LE(s->IncX(), 1.4) << code;
    } else {
      EXPECT_TRUE(code >= 192 || cyrillicOutside.count(code)) << code;
      EXPECT_GE(strokes, 2) << code;
      EXPECT_LE(strokes, 18) << code;
      EXPECT_GE(s->IncX(), 0.5) << code;
      EXPECT_LE(s->IncX(), 1.1) << code;
    }
  }
  // Capital letters stand on the base line and reach the cap height.
  for (int code : {72 /* H */, 200 /* И */}) {
    // Each bound starts at the opposite end, so the first point pulls both into place; a symbol
    // without points would leave low at 1 and fail below.
    float low = 1, high = 0;
    for (const TVector2f p : font.Symbols(static_cast<unsigned char>(code))->Lines()) {
      low = std::min(low, p.y);
      high = std::max(high, p.y);
    }
    EXPECT_NEAR(low, 0.05, 1e-3) << code;
    EXPECT_NEAR(high, 0.95, 1e-3) << code;
  }
}

TEST(Font3D, TheShippedFontSurvivesSaveAndLoad) {
  TFont3D font;
  font.LoadFromRes("Font3D");
  TFont3D copy;
  copy.LoadFromString(font.SaveToString());
  for (int code = 0; code < 256; ++code) {
    const TFont3DSymbol* a = font.Symbols(static_cast<unsigned char>(code));
    const TFont3DSymbol* b = copy.Symbols(static_cast<unsigned char>(code));
    EXPECT_EQ(a->IncX(), b->IncX()) << code;
    // Asserted, not just expected, because the loop below reads the points of both symbols up to
    // the count of the first.
    ASSERT_EQ(a->Lines().Count(), b->Lines().Count()) << code;
    for (int32_t i = 0; i < a->Lines().Count(); ++i) {
      EXPECT_EQ(a->Lines().GetItem(i).x, b->Lines().GetItem(i).x) << code;
      EXPECT_EQ(a->Lines().GetItem(i).y, b->Lines().GetItem(i).y) << code;
    }
  }
}

TEST(Font3D, TheFontFileIsTheShippedFont) {
  // The ".." steps are resolved in the text of the path alone, without looking at the disk.
  const std::filesystem::path file =
      (std::filesystem::path(ORV_FIXTURES_DIR) / ".." / ".." / "resources" / "Font3D.xml").lexically_normal();
  TFont3D fromFile, fromResource;
  fromFile.LoadFromFile(file.string());
  fromResource.LoadFromRes("Font3D");
  for (int code = 0; code < 256; ++code) {
    const TFont3DSymbol* a = fromFile.Symbols(static_cast<unsigned char>(code));
    const TFont3DSymbol* b = fromResource.Symbols(static_cast<unsigned char>(code));
    // The two sources are compared by advance and point count only; a changed coordinate would not
    // show here.
    EXPECT_EQ(a->IncX(), b->IncX()) << code;
    EXPECT_EQ(a->Lines().Count(), b->Lines().Count()) << code;
  }
}
