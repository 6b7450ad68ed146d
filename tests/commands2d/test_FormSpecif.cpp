// The specification editor's model: the ".spc" file both ways (checked
// against an independent reader), the rows and sections, sorting,
// numbering, the section and text inserts and the closing check.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../doc2d/Child2DTestSupport.h"
#include "../doc2d/LdwTestSupport.h"
#include "commands2d/FormGetMaterial.h"
#include "commands2d/FormSpecif.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv::test {
namespace {

// Copies the characters unchanged, so text for an ANSI file has to pass through AnsiText first.
std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

// The literals here are UTF-8, where a Cyrillic letter takes two bytes. The files hold one byte
// per letter, so expected text is converted before it is compared with file bytes.
std::string AnsiText(const std::string& utf8) {
  return Utf8ToAnsi(utf8);
}

// Each test gets its own Form and Dialogs. Dialogs answers the message boxes from the list Answers
// and records the questions in Shown, so no test waits for a user.
class FormSpecifTest : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    // The folder carries the name of the running test, so tests that write equal file names do not
    // meet. File names are appended to Dir directly, with no separator added.
    Dir = FreshFolder("specif_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  void TearDown() override {
    // The dialog hooks outlive a test, and the lambdas stored in them refer to its local
    // variables. Left in place, they would be called in a later test with dangling references.
    SetSetPosDialog(nullptr);
    SetGetMaterialDialog(nullptr);
    TDoc2DTest::TearDown();
  }
  // Replaces the whole row. Row 0 holds the captions, so data rows start at 1.
  void Put(int32_t row, const TSpecRow& r) { Form.Cells[static_cast<size_t>(row)] = r; }
  // The designation or name column of rows from..to.
  std::vector<std::string> Column(int32_t col, int32_t from, int32_t to) const {
    // Both ends are included: 1 to 3 gives three entries.
    std::vector<std::string> r;
    for (int32_t i = from; i <= to; ++i)
      r.push_back(Form.Cells[static_cast<size_t>(i)][static_cast<size_t>(col)]);
    return r;
  }
  TSpecRow Named(const std::string& name) {
    TSpecRow r;
    r[scName] = name;
    return r;
  }
  TSpecRow Designated(const std::string& d) {
    TSpecRow r;
    // The name x is no section title, so the row counts as data and not as a header.
    r[scDesignation] = d;
    r[scName] = "x";
    return r;
  }

  std::string Dir;
  TScriptedDialogs Dialogs;
  TFormSpecif Form;
};

TEST_F(FormSpecifTest, CreationGivesCaptionsWidthsAndFiveHundredRows) {
  // The count includes the caption row, which leaves 499 data rows.
  EXPECT_EQ(Form.RowCount(), 500);
  EXPECT_EQ(Form.Cells[0], (TSpecRow{"Ф-т", "Зона", "Поз.", "Обозначение", "Наименование", "Кол-во", "Примечание"}));
  EXPECT_EQ(TFormSpecif::ColumnWidths(), (std::array<int32_t, 7>{22, 22, 26, 154, 139, 35, 66}));
  EXPECT_EQ(Form.MouseCol, 4);
  // The captions do not count as a filled row. Zero therefore means an empty table, and saving it
  // writes the header line alone.
  EXPECT_EQ(Form.LastFilledRow(), 0);
  EXPECT_DOUBLE_EQ(Form.TextHeight, 3.5);
}

TEST_F(FormSpecifTest, RowsAndSections) {
  EXPECT_FALSE(RowFilled(TSpecRow{}));
  TSpecRow only;
  // One cell in the last column is enough to make a row filled.
  only[6] = "x";
  EXPECT_TRUE(RowFilled(only));
  // A title must match exactly, in case and in blanks: both "детали" and "Детали " give 0, which
  // means no section.
  const std::pair<const char*, int32_t> cases[] = {{"Документация", 1},
                                                   {"Комплексы", 2},
                                                   {"Сборочные единицы", 3},
                                                   {"Детали", 4},
                                                   {"Стандартные изделия", 5},
                                                   {"Материалы", 6},
                                                   {"Прочие изделия", 7},
                                                   {"детали", 0},
                                                   {"Детали ", 0},
                                                   {"", 0}};
  for (const auto& [text, section] : cases)
    EXPECT_EQ(SectionOf(text), section) << text;
}

TEST_F(FormSpecifTest, WritesTheHeaderAndEveryRowUpToTheLastFilledOne) {
  // Row 1 stays empty on purpose. It must still be written, or row 2 would come back as row 1.
  Put(2, {"", "", "1", "ОВ.01", "Стол", "1", ""});
  const std::string file = Dir + "one.spc";
  Form.SaveToFile(file);
  const std::vector<uint8_t> bytes = ReadFileBytes(file);
  const std::string expected = AnsiText("*Таблица Орвел v60*\r\n\t\t\t\t\t\t\t\r\n\t\t1\tОВ.01\tСтол\t1\t\t\r\n");
  // The header takes 19 + 2 bytes, the empty row 7 tabs + 2, and the filled row 11 characters + 7
  // tabs + 2: 21 + 9 + 20 = 50. Each Cyrillic letter counts as one byte.
  EXPECT_EQ(bytes.size(), 50u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

  // Rows 1, 2 and 5 filled: five row lines, rows 3 and 4 as seven tabs.
  TFormSpecif f;
  f.Cells[1][0] = "А4";
  f.Cells[2][4] = "Б";
  f.Cells[5][6] = "шт";
  // A tab follows each cell, the last one included, so a row line has seven tabs whatever it
  // holds.
  const std::vector<uint8_t> b = SpcFileBytes(f.Cells, f.LastFilledRow());
  EXPECT_EQ(
      std::string(b.begin(), b.end()),
      AnsiText("*Таблица Орвел v60*\r\nА4\t\t\t\t\t\t\t\r\n\t\t\t\tБ\t\t\t\r\n\t\t\t\t\t\t\t\r\n\t\t\t\t\t\t\t\r\n"
               "\t\t\t\t\t\tшт\t\r\n"));
  // An empty table is the header alone.
  TFormSpecif empty;
  const std::vector<uint8_t> e = SpcFileBytes(empty.Cells, empty.LastFilledRow());
  EXPECT_EQ(std::string(e.begin(), e.end()), AnsiText("*Таблица Орвел v60*\r\n"));
}

// Python's csv module, tab-separated in Windows-1251, reads the same cells.
TEST_F(FormSpecifTest, AnIndependentReaderGetsTheSameCells) {
  if (std::system("python3 -c 'import csv' > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not available";
  // The quotes in the name must reach the file as they are, neither doubled nor wrapped. Row 2 is
  // left out to show that the gap survives.
  Put(1, {"А4", "", "1", "ОВ.01", "Стол \"Лотос\"", "1", "лак"});
  Put(3, {"", "", "2", "ОВ.02", "Полка", "2", ""});
  const std::string file = Dir + "table.spc", out = Dir + "table.txt";
  Form.SaveToFile(file);
  // QUOTE_NONE makes the reader take quotes as plain characters. The tab after the last cell gives
  // it an empty eighth field, which is why the lines expected below have seven bars and not six.
  const std::string script = "import csv,sys\n"
                             "rows=list(csv.reader(open(sys.argv[1],encoding='cp1251',newline=''),delimiter='\\t',"
                             "quoting=csv.QUOTE_NONE))\n"
                             "open(sys.argv[2],'w',encoding='utf-8').write('\\n'.join('|'.join(r) for r in rows))\n";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before python3 starts.
  std::ofstream(Dir + "read.py") << script;
  ASSERT_EQ(std::system(("python3 '" + Dir + "read.py' '" + file + "' '" + out + "'").c_str()), 0);
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "*Таблица Орвел v60*\n"
                     "А4||1|ОВ.01|Стол \"Лотос\"|1|лак|\n"
                     "|||||||\n"
                     "||2|ОВ.02|Полка|2||");
}

TEST_F(FormSpecifTest, ReadsBothVersionsAndByteOrderMarks) {
  struct TCase {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t version;
    TSpecRow row1;
  };
  // The older layout separates cells with bars and has none after the last cell. The first line
  // alone tells the loader which layout follows.
  const std::string v35 = AnsiText("*Таблица Орвел*\r\nА4||5|ОВ.02|Полка|2|шт\r\n");
  const std::string v60 = AnsiText("*Таблица Орвел v60*\nА4\t\t5\tОВ.02\tПолка\t2\tшт\t\n");
  // These three bytes are the UTF-8 mark. With them the text is read as UTF-8 and not as ANSI, so
  // the letters below are not converted.
  std::vector<uint8_t> utf8 = {0xEF, 0xBB, 0xBF};
  for (char c : std::string("*Таблица Орвел v60*\r\n\t\t\tОВ.03\tДверь\t\t\t\r\n"))
    utf8.push_back(static_cast<uint8_t>(c));
  std::vector<uint8_t> stray = {0xEF, 0xBB, 0xBF};
  // FF never occurs in UTF-8, and D0 needs a second byte that b cannot be. Each becomes one
  // replacement character, EF BF BD, and b is kept. The literal is cut before b because b is a hex
  // digit and would be read as part of the escape.
  for (char c : std::string("*Таблица Орвел v60*\r\na\xFF\xD0"
                            "b\t"))
    stray.push_back(static_cast<uint8_t>(c));
  std::vector<uint8_t> utf16 = {0xFF, 0xFE};
  for (char16_t c : Utf8ToUtf16("*Таблица Орвел*\r\nа|б|в\r\n")) {
    // The low byte goes first, as the mark FF FE announces: the Cyrillic а, U+0430, becomes 30 04.
    utf16.push_back(static_cast<uint8_t>(c & 0xFF));
    utf16.push_back(static_cast<uint8_t>(c >> 8));
  }
  // Short lines leave the remaining cells empty, a last line without a line end still counts, and
  // fields after the seventh are ignored.
  const TCase cases[] = {
      {"version 35, empty zone", Bytes(v35), 35, {"А4", "", "5", "ОВ.02", "Полка", "2", "шт"}},
      {"version 60, LF ends", Bytes(v60), 60, {"А4", "", "5", "ОВ.02", "Полка", "2", "шт"}},
      {"UTF-8 mark", utf8, 60, {"", "", "", "ОВ.03", "Дверь", "", ""}},
      {"UTF-8 mark, stray bytes",
       stray,
       60,
       {"a\xEF\xBF\xBD\xEF\xBF\xBD"
        "b",
        "", "", "", "", "", ""}},
      {"UTF-16 mark, three fields", utf16, 35, {"а", "б", "в", "", "", "", ""}},
      {"a cut line", Bytes(AnsiText("*Таблица Орвел v60*\r\n\t\tОВ")), 60, {"", "", "ОВ", "", "", "", ""}},
      {"eighth field dropped",
       Bytes(AnsiText("*Таблица Орвел*\n1|2|3|4|5|6|7|8|9")),
       35,
       {"1", "2", "3", "4", "5", "6", "7"}},
  };
  for (const TCase& c : cases) {
    TFormSpecif f;
    // Row 1 is overwritten by each input, while row 7 lies beyond them all. Row 7 therefore shows
    // that loading clears rows the file does not mention.
    f.Cells[1][4] = "old";
    f.Cells[7][4] = "old";
    f.VersTabl = 0;
    ASSERT_TRUE(f.LoadFromBytes(c.bytes)) << c.what;
    EXPECT_EQ(f.VersTabl, c.version) << c.what;
    EXPECT_EQ(f.Cells[1], c.row1) << c.what;
    EXPECT_EQ(f.Cells[7], TSpecRow{}) << c.what; // the old rows are cleared
    // A short file does not shrink the table.
    EXPECT_EQ(f.RowCount(), 500) << c.what;
    EXPECT_EQ(f.Cells[0][0], "Ф-т") << c.what;
  }
}

TEST_F(FormSpecifTest, AnotherFirstLineLeavesTheTableAsItWas) {
  Form.Cells[1][3] = "ОВ.01";
  Form.VersTabl = 35;
  // The first line has to match a known header in full. The last text differs from an accepted one
  // only by 61 in place of 60 and is still refused. The old cells and version must survive, unlike
  // after a successful load, which clears the table.
  for (const std::string& text : {std::string(""), std::string("Таблица\r\n1\t2\t\r\n"),
                                  std::string(" *Таблица Орвел*\n"), AnsiText("*Таблица Орвел v61*\r\nА\t\r\n")}) {
    EXPECT_FALSE(Form.LoadFromBytes(Bytes(text))) << text;
    EXPECT_EQ(Form.Cells[1][3], "ОВ.01");
    EXPECT_EQ(Form.VersTabl, 35);
  }
  // A missing file raises and changes nothing.
  EXPECT_ANY_THROW(Form.OpenNewFile(Dir + "missing.spc"));
  EXPECT_EQ(Form.Cells[1][3], "ОВ.01");
}

// Generated specifications may be longer than the table: it grows.
TEST_F(FormSpecifTest, ALongFileGrowsTheTableAndIsWrittenBackWhole) {
  std::string text = "*Таблица Орвел v60*\r\n";
  for (int i = 1; i <= 600; ++i)
    text += "\t\t" + std::to_string(i) + "\tОВ." + std::to_string(i) + "\tДеталь\t1\t\t\r\n";
  const std::string file = Dir + "long.spc";
  {
    const std::string ansi = AnsiText(text);
    // Binary mode keeps each \r\n as two bytes; text mode on Windows would write \r\r\n. The
    // stream is closed at the end of the statement, before the form opens the file.
    std::ofstream(file, std::ios::binary) << ansi;
  }
  ASSERT_TRUE(Form.OpenNewFile(file));
  // 600 data rows and the caption row.
  EXPECT_EQ(Form.RowCount(), 601);
  EXPECT_EQ(Form.LastFilledRow(), 600);
  EXPECT_EQ(Form.Cells[600][3], "ОВ.600");
  Form.SaveToFile(Dir + "back.spc");
  const std::vector<uint8_t> back = ReadFileBytes(Dir + "back.spc");
  EXPECT_EQ(std::string(back.begin(), back.end()), AnsiText(text));
}

// A header row opens a section that runs to the next header, and rows are reordered only within
// it. Детали is ordered by designation, Материалы by name. The empty rows 8 and 12 show what
// happens to gaps.
TEST_F(FormSpecifTest, SortingOrdersEachSectionByItsKey) {
  Put(1, Designated("Я.01")); // above the first header: stays
  Put(2, Named("Детали"));
  Put(3, Designated("ОВ.03"));
  Put(4, Designated("ов.02"));
  Put(5, Designated("ОВ.01"));
  Put(6, Named("Материалы"));
  Put(7, Named("Б"));
  Put(9, Named("А"));
  Put(10, Named("Прочие изделия")); // no filled rows: unchanged
  Put(11, Named("Стандартные изделия"));
  Put(13, Named("Шайба"));
  Form.SpeedButtonSortClick();
  // Row 2 is the header and has no designation. Capitals come before small letters, so ОВ.03
  // precedes ов.02 although its number is higher.
  EXPECT_EQ(Column(scDesignation, 1, 5), (std::vector<std::string>{"Я.01", "", "ОВ.01", "ОВ.03", "ов.02"}));
  // The sorted rows are written together and the rest of the section is
  // cleared, so no row appears twice.
  EXPECT_EQ(Column(scName, 6, 9), (std::vector<std::string>{"Материалы", "А", "Б", ""}));
  EXPECT_EQ(Form.Cells[9], TSpecRow{});
  // Шайба is the one filled row of its section and stays at row 13, with the gap above it kept.
  EXPECT_EQ(Column(scName, 10, 13), (std::vector<std::string>{"Прочие изделия", "Стандартные изделия", "", "Шайба"}));
}

TEST_F(FormSpecifTest, SortKeepsWholeRowsTogether) {
  Put(1, Named("Детали"));
  // А.1 goes before Б.2, and the other cells, positions 5 and 6 included, travel with their rows.
  // Sorting does not renumber.
  Put(2, {"А4", "1", "5", "Б.2", "Полка", "2", "лак"});
  Put(3, {"А3", "", "6", "А.1", "Стол", "1", ""});
  Form.SpeedButtonSortClick();
  EXPECT_EQ(Form.Cells[2], (TSpecRow{"А3", "", "6", "А.1", "Стол", "1", ""}));
  EXPECT_EQ(Form.Cells[3], (TSpecRow{"А4", "1", "5", "Б.2", "Полка", "2", "лак"}));
}

TEST_F(FormSpecifTest, NumberingRunsToTheNextHeader) {
  struct TCase {
    int32_t from, start, step;
    std::vector<std::string> expected; // positions of rows 2..8
  };
  // Numbering starts at the current row. In the first case rows 2, 3 and 4 get 1, 2 and 3; the
  // empty row 5 is passed over without using up a number, and row 6 gets 4. The header in row 7
  // ends the run. In the second case row 2 lies above the start and stays blank.
  const TCase cases[] = {
      {2, 1, 1, {"1", "2", "3", "", "4", "", "x"}},
      {3, 5, 2, {"", "5", "7", "", "9", "", "x"}},
  };
  for (const TCase& c : cases) {
    TFormSpecif f;
    for (int32_t r : {2, 3, 4, 6})
      f.Cells[static_cast<size_t>(r)][scName] = "деталь";
    f.Cells[7][scName] = "Стандартные изделия";
    f.Cells[8][scName] = "Винт";
    // A marker below the header: it would be overwritten if numbering ran past row 7.
    f.Cells[8][scPosition] = "x";
    f.Row = c.from;
    f.NumberPositions(c.start, c.step);
    std::vector<std::string> got;
    for (int32_t r = 2; r <= 8; ++r)
      got.push_back(f.Cells[static_cast<size_t>(r)][scPosition]);
    EXPECT_EQ(got, c.expected) << c.from;
  }
}

TEST_F(FormSpecifTest, NumberingDialogIsPresetAndRounded) {
  std::vector<double> presets;
  bool accept = true;
  // The presets are recorded before they are overwritten. The flag accept is captured by
  // reference, so changing it later turns the same hook into a Cancel.
  SetSetPosDialog([&](TFormSetPos& f) {
    presets.push_back(f.Start);
    presets.push_back(f.Step);
    f.Start = 2.6;
    f.Step = 1.5;
    return accept;
  });
  Put(1, Named("a"));
  Put(2, Named("b"));
  Put(3, Named("c"));
  Form.Cells[1][scPosition] = "7";
  Form.Row = 1;
  Form.SpeedButtonAutoPozClick();
  // The start comes from the position in the current row, the step is 1.
  EXPECT_EQ(presets, (std::vector<double>{7, 1}));
  // Start and step are rounded before they are added: 2.6 and 1.5 become 3 and 2, giving 3, 5, 7.
  // Rounding the sums 2.6, 4.1 and 5.6 instead would give 3, 4, 6.
  EXPECT_EQ(Column(scPosition, 1, 3), (std::vector<std::string>{"3", "5", "7"}));
  // Not a number: preset 1; Cancel changes nothing.
  Form.Cells[1][scPosition] = "7а";
  accept = false;
  Form.SpeedButtonAutoPozClick();
  // Each opening adds two entries, so index 2 is the start offered the second time. The leading 7
  // of "7а" is not used.
  EXPECT_EQ(presets[2], 1);
  EXPECT_EQ(Column(scPosition, 1, 3), (std::vector<std::string>{"7а", "5", "7"}));
}

TEST_F(FormSpecifTest, ClosingAsksAtEachRepeatedPosition) {
  // Rows 1 to 4 get 1, 2, 1, 2. Row 3 repeats row 1 and row 4 repeats row 2, which makes two
  // questions.
  for (int32_t r = 1; r <= 4; ++r)
    Form.Cells[static_cast<size_t>(r)][scPosition] = r % 2 ? "1" : "2";
  Form.Row = 1;
  Dialogs.Answers = {mrNo, mrYes};
  // No at row 3 goes on to the next repeat. Yes at row 4 refuses to close and makes that row
  // current, ready for correction.
  EXPECT_FALSE(Form.FormCloseQuery());
  EXPECT_EQ(Dialogs.Shown,
            (std::vector<std::string>{"Есть одинаковые позиции! Исправить?", "Есть одинаковые позиции! Исправить?"}));
  EXPECT_EQ(Form.Row, 4);
  // All No: the dialog closes.
  Dialogs.Shown.clear();
  Dialogs.Answers = {mrNo, mrNo};
  EXPECT_TRUE(Form.FormCloseQuery());
  EXPECT_EQ(Dialogs.Shown.size(), 2u);
  // Empty positions never repeat; a single repeat asks once.
  TFormSpecif f;
  f.Cells[2][scPosition] = "3";
  f.Cells[3][scName] = "без позиции";
  f.Cells[4][scName] = "без позиции";
  f.Cells[5][scPosition] = "3";
  Dialogs.Shown.clear();
  Dialogs.Answers = {mrYes};
  EXPECT_FALSE(f.FormCloseQuery());
  EXPECT_EQ(Dialogs.Shown.size(), 1u);
  // The later row of the pair becomes current, not row 2.
  EXPECT_EQ(f.Row, 5);
}

TEST_F(FormSpecifTest, InsertingASectionThatExistsAsksFirst) {
  Put(1, Named("Детали"));
  Put(2, Named("Стол"));
  EXPECT_TRUE(Form.SectionExists(4));
  EXPECT_FALSE(Form.SectionExists(6));
  Form.Row = 2;
  Dialogs.Answers = {mrNo};
  // The argument is the section number as SectionOf returns it; 4 is Детали.
  Form.N4Click(4);
  EXPECT_EQ(Dialogs.Shown, (std::vector<std::string>{"Раздел уже существует. Вставить еще один?"}));
  EXPECT_EQ(Column(scName, 1, 3), (std::vector<std::string>{"Детали", "Стол", ""}));
  EXPECT_EQ(Form.RowCount(), 500);
  // A new section: no question, inserted at the current row, the row below
  // becomes current.
  Dialogs.Shown.clear();
  Form.N4Click(6);
  EXPECT_TRUE(Dialogs.Shown.empty());
  EXPECT_EQ(Column(scName, 1, 3), (std::vector<std::string>{"Детали", "Материалы", "Стол"}));
  // Стол was pushed from row 2 to row 3 and is current again, so the next insertion lands directly
  // under the new title.
  EXPECT_EQ(Form.Row, 3);
  EXPECT_EQ(Form.RowCount(), 501);
  // Yes inserts the second one.
  Dialogs.Answers = {mrYes};
  Form.N4Click(4);
  EXPECT_EQ(Column(scName, 3, 4), (std::vector<std::string>{"Детали", "Стол"}));
}

TEST_F(FormSpecifTest, RowsAreInsertedDeletedAndMoved) {
  Put(1, Named("a"));
  Put(2, Named("b"));
  Put(3, Named("c"));
  Form.Row = 2;
  Form.SpeedButtonInsClick();
  // The new row takes the place of the current one and pushes it down. Row stays at 2, so the
  // deletion that follows removes this same blank row.
  EXPECT_EQ(Column(scName, 1, 4), (std::vector<std::string>{"a", "", "b", "c"}));
  EXPECT_EQ(Form.RowCount(), 501);
  Form.SpeedButtonDelClick();
  EXPECT_EQ(Column(scName, 1, 3), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Form.RowCount(), 500);
  Form.SpeedButtonUpClick();
  EXPECT_EQ(Column(scName, 1, 3), (std::vector<std::string>{"b", "a", "c"}));
  // The current row follows the moved one, so repeated clicks carry one row along.
  EXPECT_EQ(Form.Row, 1);
  Form.SpeedButtonUpClick(); // not above row 1
  EXPECT_EQ(Form.Row, 1);
  Form.SpeedButtonDownClick();
  EXPECT_EQ(Column(scName, 1, 3), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Form.Row, 2);
  Form.Row = Form.RowCount() - 1;
  Form.SpeedButtonDownClick(); // not below the last row
  EXPECT_EQ(Form.Row, Form.RowCount() - 1);
  // One data row is never deleted.
  Form.SetRowCount(2);
  Form.Row = 1;
  Form.SpeedButtonDelClick();
  EXPECT_EQ(Form.RowCount(), 2);
  EXPECT_EQ(Form.Cells[1][scName], "a");
}

TEST_F(FormSpecifTest, NewSpecificationKeepsTheCaptions) {
  Put(1, Named("a"));
  // Row 650 exists only in the longer table, so this shows that a new specification also cuts the
  // size back to 500.
  Form.SetRowCount(700);
  Form.Cells[650][scName] = "z";
  Form.SpeedButtonNewListClick();
  EXPECT_EQ(Form.RowCount(), 500);
  EXPECT_EQ(Form.LastFilledRow(), 0);
  EXPECT_EQ(Form.Cells[0][0], "Ф-т");
  EXPECT_EQ(Form.Cells[0][6], "Примечание");
}

TEST_F(FormSpecifTest, EditModeDisablesTheOtherCommands) {
  Put(1, Named("a"));
  Form.SpeedButtonEditClick();
  EXPECT_TRUE(Form.Editing);
  EXPECT_FALSE(Form.ToolsEnabled());
  EXPECT_FALSE(Form.PopupEnabled());
  // Both calls must do nothing while a cell is being edited; an insertion would make the count
  // 501.
  Form.SpeedButtonInsClick();
  Form.SpeedButtonSortClick();
  EXPECT_EQ(Form.RowCount(), 500);
  // Leaving the grid ends editing and disables moving.
  Form.StringGrid1Exit();
  EXPECT_FALSE(Form.Editing);
  EXPECT_FALSE(Form.UpDownEnabled);
  Form.Row = 1;
  Form.SpeedButtonDownClick();
  Form.StringGrid1Enter();
  EXPECT_TRUE(Form.UpDownEnabled);
}

TEST_F(FormSpecifTest, InsertTextTakesTheColumnUnderThePointer) {
  // The lists of ready texts are looked for in this folder, so the click below works inside the
  // test's own directory.
  Params().Paths().TXT.SetPath(Dir);
  std::vector<std::string> asked;
  bool choose = true;
  SetGetMaterialDialog([&](TFormGetMaterial& m) {
    asked.push_back(m.Zagolovok + " " + m.Ext + " " + m.Filter + (m.ShowPanel ? " hint" : ""));
    // Only the part before the bar reaches the cell, here "Сталь 45". Items and ItemIndex must be
    // set before Choose, which takes the selected entry; the value returned stands for OK or
    // Cancel.
    m.Items = {"Сталь 45|ГОСТ 1050"};
    m.ItemIndex = 0;
    m.Choose();
    return choose;
  });
  Form.Row = 3;
  // The mouse position picks the column and Row picks the line, so the text goes to row 3 of the
  // note column. The column also decides the title and the name of the list file.
  Form.StringGrid1MouseMove(scNote);
  Form.N16Click();
  EXPECT_EQ(asked, (std::vector<std::string>{"Примечание .spt Данные для спецификации(*.spt)|*.spt"}));
  EXPECT_EQ(Form.Cells[3][scNote], "Сталь 45");
  EXPECT_TRUE(FileExists(Dir + "Примечание.spt"));
  choose = false;
  Form.StringGrid1MouseMove(scFormat);
  Form.N16Click();
  // Searching backwards from position 0 tests for a prefix. The title is the full word Формат, not
  // the short caption Ф-т of the grid.
  EXPECT_EQ(asked.back().rfind("Формат ", 0), 0u);
  // Choose ran here too, but Cancel keeps its text out of the cell.
  EXPECT_EQ(Form.Cells[3][scFormat], "");
}

} // namespace
} // namespace orv::test
