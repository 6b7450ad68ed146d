// The CSV export and its settings file, the composite parameter files and
// the constants files: exact bytes where the format fixes them, every CSV
// file read back by Python's csv module and every XML file by xmllint.
#include <gtest/gtest.h>

#include <filesystem>

#include "TavloFileChecks.h"
#include "formats/NativeXml.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "tavlo/TavloComplexParams.h"
#include "tavlo/TavloCsv.h"
#include "tavlo/TavloText.h"

namespace orv::tavlo {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;
using orv::tavlo::test::CsvReadBack;
using orv::tavlo::test::FileText;
using orv::tavlo::test::XmlWellFormed;

// The folder is shared by the tests of this file and is not cleared, so each test needs its own
// file name, and "no such file.xml" must never be written by any of them.
std::string OutFile(const std::string& name) {
  const fs::path dir = fs::path(ORV_TEST_OUTPUT_DIR) / "tavlo_csv";
  fs::create_directories(dir);
  return (dir / name).string();
}

std::string Ansi(const std::string& utf8) {
  return Utf8ToAnsi(utf8);
}

// Writes the export bytes unchanged, so the Python reader sees exactly what WriteCsv produced,
// ANSI code page included.
std::string WriteFile(const std::string& name, const TCsvOutput& out) {
  const std::string file = OutFile(name);
  WriteFileAtomically(file, out.Bytes.data(), out.Bytes.size());
  return file;
}

TEST(TavloCsv, PlainFieldsAreWrittenAsTheyAreInTheAnsiCodePage) {
  const TCsvOutput out = WriteCsv({{"600", "ДСП"}, {"400", "МДФ"}}, ",");
  // Each line ends with "\r\n", the last one too, and no delimiter follows the last field. The
  // expected rows of the read-back are UTF-8 again, although the file is ANSI.
  EXPECT_EQ(std::string(out.Bytes.begin(), out.Bytes.end()), Ansi("600,ДСП\r\n400,МДФ\r\n"));
  EXPECT_TRUE(out.BadLines.empty());
  EXPECT_EQ(CsvReadBack(WriteFile("plain.csv", out), ","), (Rows{{"600", "ДСП"}, {"400", "МДФ"}}));
}

// A field is quoted only if it holds the delimiter in use, a quote, a CR or an LF, and each quote
// inside is doubled: a;b "c" becomes "a;b ""c""". The same a,b is plain with ";" and quoted with
// ",", so the delimiter has to be passed to every call.
TEST(TavloCsv, FieldsWithTheDelimiterQuotesOrLineBreaksAreQuoted) {
  struct TCase {
    const char* Value;
    const char* Delimiter;
    const char* Want;
  } cases[] = {
      {"a;b \"c\"", ";", "\"a;b \"\"c\"\"\""},
      {"a,b", ";", "a,b"}, // another program's delimiter stays plain
      {"a,b", ",", "\"a,b\""},
      {"say \"hi\"", ",", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", ";", "\"two\r\nlines\""},
      {"cr\ronly", ";", "\"cr\ronly\""},
      {"lf\nonly", ";", "\"lf\nonly\""},
      {"", ";", ""},
      {"Кромка ПВХ", "\t", "Кромка ПВХ"},
      {"a\tb", "\t", "\"a\tb\""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(CsvField(c.Value, c.Delimiter), c.Want) << c.Value;

  // Python's reader gets every value back with the right field count.
  Rows lines;
  // One file has one delimiter, so only the ";" cases go into it. Each value stands between "x"
  // and "y": if a value were split or merged, the neighbours would move and the row would no
  // longer match.
  for (const TCase& c : cases)
    if (std::string(c.Delimiter) == ";") lines.push_back({"x", c.Value, "y"});
  const std::string file = WriteFile("quoted.csv", WriteCsv(lines, ";"));
  EXPECT_EQ(CsvReadBack(file, ";"), lines);
  // The first line is pure ASCII and exactly 17 bytes long with its "\r\n", so this cut does not
  // depend on the code page.
  EXPECT_EQ(FileText(file).substr(0, 17), "x;\"a;b \"\"c\"\"\";y\r\n");
}

TEST(TavloCsv, CharactersTheCodePageLacksAreReportedByLine) {
  const TCsvOutput out = WriteCsv({{"Длина"}, {"Ω-профиль"}, {"ok"}, {"日本"}}, ";");
  // Lines count from 1, and a line is listed once however many characters it loses: 日本 loses two
  // and gives the single entry 4. The export itself is not stopped; each lost character is written
  // as "?".
  EXPECT_EQ(out.BadLines, (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(std::string(out.Bytes.begin(), out.Bytes.end()), Ansi("Длина\r\n?-профиль\r\nok\r\n??\r\n"));
  // A "?" of the value itself is no loss.
  EXPECT_TRUE(WriteCsv({{"Что?", "€"}}, ";").BadLines.empty());
}

// A grid with the data columns Длина and Материал, a constant and a
// composite.
struct TExportFixture {
  // Neither folder exists, so nothing on disk can add settings or templates to the state that the
  // constructor builds.
  TTavloMain M{"/nonexistent", "/nonexistent/"};
  TExportFixture() {
    // TVLCopies does not become a data column: its 3 and 1 turn into the copy counts of the two
    // records, which the export reads back under the caption Копий.
    const std::string data = Ansi("Длина\tМатериал\tTVLCopies\t\r\n600\tДСП\t3\t\r\n400\tКромка\t1\t\r\n");
    M.LoadDataBytes(std::vector<uint8_t>(data.begin(), data.end()));
    M.Params().SetConstantParamAsText("Цех=Сборка\r\n");
    auto c = std::make_unique<TComplexParam>("Код");
    // Each part is the name of a parameter and its width. A shorter value is filled with "0" on
    // the left, a longer one is cut: record 0 gives 0ДСП and 0600, record 1 gives Кром and 0400.
    c->ParamList() = {"Материал=4", "Длина=4"};
    M.Params().AddParam(std::move(c));
  }
};

// Captions come from four sources: data columns, the constant, the composite and the fixed columns
// for copies and print date. An unknown caption gives an empty string, and so does длина, because
// names are matched with their case.
TEST(TavloCsv, TheValueOfAColumnForARecord) {
  TExportFixture f;
  struct TCase {
    const char* Caption;
    int32_t Record;
    bool Translate;
    const char* Want;
  } cases[] = {
      {"Длина", 0, false, "600"},   {"Материал", 1, false, "Кромка"}, {"Материал", 1, true, "Kromka"},
      {"Копий", 0, false, "3"},     {"Копий", 1, true, "1"},          {"Дата печати", 1, true, "29.12.2026"},
      {"Цех", 1, false, "Сборка"},  {"Цех", 0, true, "Sborka"},       {"Код", 0, false, "0ДСП0600"},
      {"Код", 1, true, "Krom0400"}, {"Нет такого", 0, false, ""},     {"длина", 0, false, ""},
  };
  // The print date is handed in and not taken from the clock, so the expected text is the same on
  // any day.
  for (const TCase& c : cases)
    EXPECT_EQ(CsvExportValue(f.M, c.Caption, c.Record, c.Translate, "29.12.2026"), c.Want) << c.Caption;
}

TEST(TavloCsvSettings, WrittenReadBackAndParsedByXmllint) {
  TCsvExportSettings s;
  s.FieldDelimeter = ";";
  // The path holds "&", "<" and ">", which XML reserves. The file is well-formed and the path
  // comes back equal only if they are escaped on writing and restored on reading.
  s.ExportFile = "/tmp/Бирки & <метки>.csv";
  // The field with an empty name is kept as well: four fields are written and four must come back,
  // in this order.
  s.Fields = {{"Материал", true, 0}, {"Длина", true, 1}, {"Копий", false, 2}, {"", false, 3}};
  const std::string file = OutFile("settings.xml");
  SaveCsvExportSettings(file, s);
  EXPECT_TRUE(XmlWellFormed(file));
  const std::string text = FileText(file);
  // The element names are part of the file format, FieldDelimeter and FiledSettings included.
  // Changing one in the writer alone would leave the reader without that value.
  for (const char* piece : {"<Document>", "<FileFormat>CSV Export Settings</FileFormat>",
                            "<FieldDelimeter>;</FieldDelimeter>", "<FiledSettings>", "<Name>Материал</Name>",
                            "<Visible>True</Visible>", "<Visible>False</Visible>", "<Index>2</Index>"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;

  const TCsvExportSettings back = LoadCsvExportSettings(file);
  EXPECT_EQ(back.FieldDelimeter, ";");
  EXPECT_EQ(back.ExportFile, s.ExportFile);
  ASSERT_EQ(back.Fields.size(), 4u);
  EXPECT_EQ(back.Fields[0].Name, "Материал");
  EXPECT_EQ(back.Fields[2].Visible, false);
  EXPECT_EQ(back.Fields[3].Index, 3);
}

TEST(TavloCsvSettings, AnotherKindIsRefusedAndMissingValuesTakeTheirDefaults) {
  // The kind is compared with its case, and a document without any kind is refused like one of
  // another kind.
  for (const char* xml : {"<Document><FileFormat>XML Settings</FileFormat></Document>", "<Document/>",
                          "<Document><FileFormat>csv export settings</FileFormat></Document>"}) {
    try {
      ReadCsvExportSettings(xml);
      // Reached only if no exception came; without it an accepted file would pass unnoticed.
      ADD_FAILURE() << xml;
    } catch (const ETavloError& e) {
      EXPECT_STREQ(e.what(), "Данный файл не содержит настроек экспорта в CSV");
    }
  }
  // Broken XML is reported as EXmlError, which lets a caller tell a damaged file from a sound one
  // of another kind.
  EXPECT_THROW(ReadCsvExportSettings("<Document><FileFormat>"), EXmlError);

  // The first field has only a name, the second has values that are neither a known flag nor a
  // number, and Other is no field and is skipped.
  const TCsvExportSettings s = ReadCsvExportSettings(
      "<Document><FileFormat>CSV Export Settings</FileFormat><FiledSettings><Field><Name>Длина</Name></Field>"
      "<Field><Name>X</Name><Visible>no</Visible><Index>abc</Index></Field><Other/></FiledSettings></Document>");
  EXPECT_EQ(s.FieldDelimeter, ",");
  EXPECT_FALSE(s.ExportFile.has_value());
  ASSERT_EQ(s.Fields.size(), 2u);
  // A missing value stays unset and is not turned into false or 0, so the caller can still choose
  // its own default.
  EXPECT_FALSE(s.Fields[0].Visible.has_value());
  EXPECT_FALSE(s.Fields[0].Index.has_value());
  // An optional without a value does not compare equal to false, so this also proves that "no" was
  // read as a value.
  EXPECT_EQ(s.Fields[1].Visible, false);
  EXPECT_FALSE(s.Fields[1].Index.has_value());
}

TEST(TavloComplexParamList, FilesReadAndWritten) {
  TComplexParamList list;
  auto a = std::make_unique<TComplexParam>("Штрихкод");
  a->ParamList() = {"Номер заказа=6", "Позиция=3"};
  a->SetIsReplaceBadChar(true);
  // The list takes over the object; a is empty from here on and must not be used again.
  list.Add(std::move(a));
  auto b = std::make_unique<TComplexParam>("К2");
  b->ParamList() = {"Материал=2"};
  b->SetAddChar(U'Ж');
  b->SetReplaceChar(U'-');
  list.Add(std::move(b));
  const std::string file = OutFile("composites.xml");
  list.SaveToFile(file);
  EXPECT_TRUE(XmlWellFormed(file));
  // The replace character was never set on Штрихкод; its default "_" is written out all the same.
  const std::string text = FileText(file);
  for (const char* piece :
       {"<Document>", "<ComplexParams>", "<Param>", "<Name>Штрихкод</Name>", "<ReplaceChar>_</ReplaceChar>",
        "<AddChar>Ж</AddChar>", "<IsReplaceBadChar>True</IsReplaceBadChar>"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;

  TComplexParamList back;
  // An old entry is put in first: a count of 2 after the load, not 3, shows that loading replaces
  // the list and does not add to it.
  back.Add(std::make_unique<TComplexParam>("старый"));
  back.LoadFromFile(file);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.Items(0)->Name(), "Штрихкод");
  EXPECT_EQ(back.Items(0)->ParamList(), (std::vector<std::string>{"Номер заказа=6", "Позиция=3"}));
  // This file form keeps the flag, unlike the settings file of the window, which drops it.
  EXPECT_TRUE(back.Items(0)->IsReplaceBadChar());
  EXPECT_EQ(back.Items(1)->AddChar(), U'Ж');
  EXPECT_EQ(back.Items(1)->ReplaceChar(), U'-');
  EXPECT_FALSE(back.Items(1)->IsReplaceBadChar());

  // A missing file, a file without "ComplexParams" and a broken one change nothing.
  back.LoadFromFile(OutFile("no such file.xml"));
  back.LoadFromText("<Document><Params/></Document>");
  EXPECT_THROW(back.LoadFromText("<Document><ComplexParams><Param>"), EXmlError);
  // The two composites are still there after all three attempts, so the broken text must not have
  // cleared the list before it failed.
  EXPECT_EQ(back.Count(), 2);
  back.LoadFromText("<Document><ComplexParams/></Document>");
  // Here the element is present but has no entries, and that counts as an empty list: the
  // composites are removed.
  EXPECT_EQ(back.Count(), 0);
}

TEST(TavloConstantsFile, LinesInTheAnsiCodePage) {
  const std::string file = OutFile("constants.txt");
  // The second line has two "=" signs; lines are stored and read whole, so 7=8 is not cut. The
  // closing "\r\n" of the file does not come back as an extra empty line.
  SaveConstantsFile(file, {"Цех=Сборка", "Код=7=8"});
  EXPECT_EQ(FileText(file), Ansi("Цех=Сборка\r\nКод=7=8\r\n"));
  EXPECT_EQ(LoadConstantsFile(file), (std::vector<std::string>{"Цех=Сборка", "Код=7=8"}));
}

TEST(TavloParamDialogsApply, ConstantsAndCompositesAreReplacedWithTheirColumns) {
  TExportFixture f;
  // The fixture sets only the parameters. Their columns are built here, so that the replacements
  // below have old columns to take away.
  f.M.RebuildConstantColumns(false);
  f.M.RebuildComplexColumns();
  // Длина is the name of a data column, so that line is left out. Цех was a constant before and
  // simply gets its new value 3, because the old constants are gone by then.
  ReplaceConstantParams(f.M, {"Длина=1", "Участок=2", "Цех=3"});
  std::vector<std::string> constants;
  for (const TConstantParam* c : f.M.Params().ConstantList())
    constants.push_back(c->Name() + "=" + c->FixedValue());
  EXPECT_EQ(constants, (std::vector<std::string>{"Участок=2", "Цех=3"})) << "a data parameter's name is skipped";
  ASSERT_TRUE(f.M.Grid().FindColumnByCaption("Участок"));
  // Constants replaced this way get a visible column, while those read from the settings file get
  // a hidden one.
  EXPECT_TRUE(f.M.Grid().FindColumnByCaption("Участок")->Visible);

  ASSERT_TRUE(f.M.Grid().FindColumnByCaption("Код"));
  // Replacing with an empty list is how all composites are removed: parameter, grid column and
  // list entry have to go together.
  ReplaceComplexParams(f.M, TComplexParamList());
  EXPECT_TRUE(f.M.Params().ComplexList().empty());
  EXPECT_EQ(f.M.Grid().FindColumnByCaption("Код"), nullptr);
  for (const TListEntry& e : f.M.ListEntries())
    EXPECT_NE(e.Mark, TagComplex) << e.Name;
}

} // namespace
} // namespace orv::tavlo
