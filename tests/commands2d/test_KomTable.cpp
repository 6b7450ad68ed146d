// The table command: fields of delimited lines, the separator and text
// parameter dialogs, the grid operations, table files (with their bytes
// and a reading by python3's csv module), the limits of a file, the built
// table's geometry and its placing with one undo record.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "../doc2d/LdwTestSupport.h"
#include "Commands2DTestSupport.h"
#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "commands2d/KomTable.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "platform/FileUtils.h"

namespace orv::test {
namespace {

// Fixture for the table form and its command. File operations ask a dialog for the separator, so
// the fixture answers in its place, with a tab unless a test chooses another. Row 0 and column 0
// of the grid hold the numbers and data starts at 1, which Data, Fill and ExpectHeaders account
// for. Cells are addressed as column, then row, the reverse of the nested vectors that the tests
// compare.
class KomTableTest : public TCommands2DTest {
protected:
  void SetUp() override {
    TCommands2DTest::SetUp();
    Dir = FreshFolder("table_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Separator(0);
    TGprDat& g = Gpr();
    g.TablColor[1].Color = 0x111111;
    g.TablColor[2].Color = 0x222222;
  }
  void TearDown() override {
    // The dialogs are reset first, since one of them may refer to variables of the finished test.
    SetSetRazdelDialog(nullptr);
    SetTablicaDialog(nullptr);
    SetTextParamDialog(nullptr);
    // BuildTable leaves its block in this buffer, which outlives the form, so it is emptied before
    // the base class takes down the rest.
    if (Gpr().WydBufer) Gpr().WydBufer->AllClear();
    TCommands2DTest::TearDown();
  }
  // The separator dialog answers with the item (and the character of
  // "Другой").
  void Separator(int32_t item, const std::string& other = "|") {
    // The answer is captured by value because the dialog is opened long after this call has
    // returned.
    SetSetRazdelDialog([item, other](TFormSetRazdel& f) {
      f.ItemIndex = item;
      f.Edit1 = other;
    });
  }
  void Write(const std::string& name, const std::string& bytes) {
    // Binary mode and an explicit length keep the line ends just as the test spells them.
    std::ofstream(Dir + name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<std::vector<std::string>> Data(const TFormTablica& f) {
    std::vector<std::vector<std::string>> rows;
    for (int32_t r = 1; r < f.RowCount(); ++r) {
      rows.emplace_back();
      for (int32_t c = 1; c < f.ColCount(); ++c)
        rows.back().push_back(f.Cells(c, r));
    }
    return rows;
  }
  static void Fill(TFormTablica& f, const std::vector<std::vector<std::string>>& rows) {
    // The grid is sized through the count fields, as a user would do it, before cells are set.
    // Needs at least one row, and the first row must be as long as the longest, because it gives
    // the number of columns.
    f.NumEdit2 = std::to_string(rows.size());
    f.NumEdit1 = std::to_string(rows[0].size());
    ASSERT_TRUE(f.NumEdit1Exit());
    ASSERT_TRUE(f.NumEdit2Exit());
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        f.SetCell(static_cast<int32_t>(c) + 1, static_cast<int32_t>(r) + 1, rows[r][c]);
  }
  static void ExpectHeaders(const TFormTablica& f) {
    for (int32_t c = 1; c < f.ColCount(); ++c)
      EXPECT_EQ(f.Cells(c, 0), std::to_string(c));
    for (int32_t r = 1; r < f.RowCount(); ++r)
      EXPECT_EQ(f.Cells(0, r), std::to_string(r));
    // The count fields leave out the header row and column, hence the minus one.
    EXPECT_EQ(f.NumEdit1, std::to_string(f.ColCount() - 1));
    EXPECT_EQ(f.NumEdit2, std::to_string(f.RowCount() - 1));
  }
  TOvParamsText& Text() { return OvParams()->Text(); }

  std::string Dir;
};

// An empty field between two separators reads as one space, so that an empty string can mean the
// end of the line. In "x,,y," the fields are x, a space and y; the closing separator adds none,
// and field 4 is empty. Counting starts at 1, so field 0 is empty as well.
TEST_F(KomTableTest, FieldsOfADelimitedLine) {
  struct TCase {
    std::string Line;
    uint16_t Sep;
    std::vector<std::string> Fields; // then one empty field
  };
  const std::vector<TCase> cases{
      {"x,,y,", 44, {"x", " ", "y"}},
      {"a\tb", 9, {"a", "b"}},
      {"a;;b", 59, {"a", " ", "b"}},
      {"a;b;", 59, {"a", "b"}},
      {";", 59, {" "}},
      {"", 59, {}},
      {"Вал ось", 32, {"Вал", "ось"}},
      {"1#2##3", 35, {"1", "2", " ", "3"}},
      {"ажбжв", 0x436, {"а", "б", "в"}}, // a Cyrillic separator
  };
  for (const TCase& c : cases) {
    for (size_t n = 0; n < c.Fields.size(); ++n)
      EXPECT_EQ(TableField(c.Line, static_cast<int32_t>(n) + 1, c.Sep), c.Fields[n]) << c.Line << " field " << n + 1;
    EXPECT_EQ(TableField(c.Line, static_cast<int32_t>(c.Fields.size()) + 1, c.Sep), "") << c.Line;
    EXPECT_EQ(TableField(c.Line, 0, c.Sep), "") << c.Line;
  }
  // Only the fields up to the first empty one are taken.
  EXPECT_EQ(TableFields("a,b,,c,", 44, 1000), (std::vector<std::string>{"a", "b", " ", "c"}));
}

TEST_F(KomTableTest, TheSeparatorDialogGivesTheCodesAndRefusesAnEmptyOther) {
  TFormSetRazdel f;
  EXPECT_EQ(f.ItemIndex, 0);
  EXPECT_EQ(f.Edit1, "|");
  EXPECT_FALSE(f.Edit1Enabled());
  // Character codes in the order of the items: tab, semicolon, comma, space.
  const std::vector<uint16_t> codes{9, 59, 44, 32};
  for (int32_t i = 0; i < 4; ++i) {
    f.ItemIndex = i;
    EXPECT_TRUE(f.FormCloseQuery());
    EXPECT_EQ(f.Result(), codes[static_cast<size_t>(i)]);
  }
  f.ItemIndex = TFormSetRazdel::OtherIndex;
  EXPECT_TRUE(f.Edit1Enabled());
  f.Edit1 = "#";
  EXPECT_EQ(f.Result(), 35);
  f.Edit1.clear();
  // With the last item chosen and no character typed there is no code to return, so the dialog has
  // to stay open and say why.
  EXPECT_FALSE(f.FormCloseQuery());
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Dialogs.Shown[0], NoSeparatorMessage);
  // Whatever closes the dialog, the chosen separator comes back.
  Separator(4, "#");
  EXPECT_EQ(ShowSeparatorDialog(), 35);
  Separator(2);
  EXPECT_EQ(ShowSeparatorDialog(), 44);
}

TEST_F(KomTableTest, TextParametersShowDegreesAndStoreRadians) {
  // Thirty degrees in radians, rounded; the field must still show a plain 30.
  Text().UgolNaklon = 0.5235988;
  Text().HSimStr = 3.5;
  Text().NakSimStr = 75;
  Text().Suzhenie = 1;
  TFormTextParam f;
  EXPECT_EQ(f.NakStrText, "30");
  EXPECT_EQ(f.HSim, "3.5");
  EXPECT_EQ(f.NakSim, "75");
  f.NakStrText = "45";
  // The slant is kept as a whole number, and 80.6 is expected to round up to 81 and not be cut to
  // 80.
  f.NakSim = "80.6";
  f.HSim = "5";
  f.SugSim = "0.8";
  ASSERT_TRUE(f.FormCloseQuery(true));
  EXPECT_NEAR(Text().UgolNaklon, std::numbers::pi / 4, 1e-12);
  EXPECT_EQ(Text().NakSimStr, 81);
  EXPECT_EQ(Text().HSimStr, 5);
  EXPECT_EQ(Text().Suzhenie, 0.8);
  // A slant outside 30 .. 120 keeps the dialog open and the settings.
  TFormTextParam g;
  g.NakSim = "121";
  EXPECT_FALSE(g.FormCloseQuery(true));
  // Still the 81 from before: the refused 121 was not stored.
  EXPECT_EQ(Text().NakSimStr, 81);
  // Closing with false skips the check, so a wrong entry cannot keep a user from cancelling.
  EXPECT_TRUE(g.FormCloseQuery(false));
}

TEST_F(KomTableTest, TheGridStartsNumberedAndFollowsTheCountFields) {
  TFormTablica f;
  // Four data columns and rows, plus the one with the numbers.
  EXPECT_EQ(f.ColCount(), 5);
  EXPECT_EQ(f.RowCount(), 5);
  EXPECT_EQ(f.ColWidths[0], 30);
  EXPECT_EQ(f.ColWidths[1], 90);
  ExpectHeaders(f);
  Fill(f, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
  // Shrinking to one row and growing back to three must give blank rows; the old c to f must not
  // reappear.
  f.NumEdit2 = "1";
  ASSERT_TRUE(f.NumEdit2Exit());
  f.NumEdit2 = "3";
  ASSERT_TRUE(f.NumEdit2Exit());
  EXPECT_EQ(Data(f), (std::vector<std::vector<std::string>>{{"a", "b"}, {"", ""}, {"", ""}}));
  ExpectHeaders(f);
  // Whole numbers 1 .. 1000 only; the last one accepted and the first
  // refused on each side.
  for (const std::string& bad : {"0", "1001", "2.5", "x"}) {
    f.NumEdit1 = bad;
    EXPECT_FALSE(f.NumEdit1Exit()) << bad;
    // A refused entry leaves the grid at two data columns and the header.
    EXPECT_EQ(f.ColCount(), 3) << bad;
  }
  f.NumEdit1 = "1000";
  EXPECT_TRUE(f.NumEdit1Exit());
  EXPECT_EQ(f.ColCount(), 1001);
  EXPECT_EQ(TFormTablica::TitleWidth(400, 60), 334);
}

// Walks one grid through the operations, so each expected table builds on the step before, and the
// headers are checked again after changes because the numbers must follow the new size.
TEST_F(KomTableTest, TransposeDeleteAndAdd) {
  TFormTablica f;
  Fill(f, {{"Вал", "2"}, {"Ось", "4"}, {"5", "6"}});
  f.Transpose();
  EXPECT_EQ(f.ColCount(), 4);
  EXPECT_EQ(f.RowCount(), 3);
  EXPECT_EQ(f.Cells(3, 2), "6"); // was column 2, row 3
  EXPECT_EQ(Data(f), (std::vector<std::vector<std::string>>{{"Вал", "Ось", "5"}, {"2", "4", "6"}}));
  ExpectHeaders(f);

  // "Добавить столбец" on column 1 moves columns 1... right.
  f.Col = 1;
  f.AddCol();
  EXPECT_EQ(Data(f), (std::vector<std::vector<std::string>>{{"", "Вал", "Ось", "5"}, {"", "2", "4", "6"}}));
  ExpectHeaders(f);
  // The current column is still the one just inserted, so this removes the blank column and gives
  // the previous table back.
  f.DeleteCol();
  f.Row = 2;
  f.AddRow();
  EXPECT_EQ(Data(f), (std::vector<std::vector<std::string>>{{"Вал", "Ось", "5"}, {"", "", ""}, {"2", "4", "6"}}));
  ExpectHeaders(f);
  f.DeleteRow();
  f.Row = 1;
  f.DeleteRow();
  EXPECT_EQ(Data(f), (std::vector<std::vector<std::string>>{{"2", "4", "6"}}));
  // Nothing at one left.
  f.DeleteRow();
  EXPECT_EQ(f.RowCount(), 2);
  // Starting from the last of three columns, the first two deletions take 6 and 4, the current
  // column moving back with the shrinking grid; the third finds one column and does nothing.
  f.Col = 3;
  f.DeleteCol();
  f.DeleteCol();
  f.DeleteCol();
  EXPECT_EQ(Data(f), (std::vector<std::vector<std::string>>{{"2"}}));
  ExpectHeaders(f);
}

TEST_F(KomTableTest, ATableFileHasItsBytesAndIsReadBackByCsv) {
  TFormTablica f;
  Fill(f, {{"Вал", "2"}, {"Ось", "4"}, {"5", "6"}});
  Separator(0);
  f.SaveFile(Dir + "t.txt");
  EXPECT_EQ(f.Razdel, 9);
  // A separator follows every field, the last of a row too, and a row ends with CR LF. The letters
  // take one byte each: 0xC2 0xE0 0xEB is "Вал".
  const std::vector<uint8_t> expected{0xC2, 0xE0, 0xEB, 0x09, 0x32, 0x09, 0x0D, 0x0A, 0xCE, 0xF1, 0xFC,
                                      0x09, 0x34, 0x09, 0x0D, 0x0A, 0x35, 0x09, 0x36, 0x09, 0x0D, 0x0A};
  EXPECT_EQ(ReadFileBytes(Dir + "t.txt"), expected);

  const std::string script = Dir + "read.py";
  Write("read.py", "import csv,sys\n"
                   "with open(sys.argv[1], encoding='cp1251', newline='') as f:\n"
                   "    print(repr([row for row in csv.reader(f, delimiter='\\t')]))\n");
  FILE* p = ::popen(("python3 " + script + " " + Dir + "t.txt").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (size_t n = std::fread(buf, 1, sizeof buf, p))
    out.append(buf, n);
  ASSERT_EQ(::pclose(p), 0) << out;
  // The separator at the row's end makes csv report a third, empty field. The form's own reading,
  // checked next, drops it and finds two columns.
  EXPECT_EQ(out, "[['Вал', '2', ''], ['Ось', '4', ''], ['5', '6', '']]\n");

  TFormTablica g;
  g.OpenFile(Dir + "t.txt");
  EXPECT_EQ(Data(g), Data(f));
  EXPECT_EQ(g.NumEdit1, "2");
  EXPECT_EQ(g.NumEdit2, "3");
  ExpectHeaders(g);
  // Column widths from the texts: the widest + 5.
  EXPECT_EQ(g.ColWidths[1], 3 * 8 + 5);
  EXPECT_EQ(g.ColWidths[2], 8 + 5);

  // The semicolon both ways.
  TFormTablica h;
  Fill(h, {{"a", "b"}, {"c", "d"}});
  Separator(1);
  h.SaveFile(Dir + "s.txt");
  EXPECT_EQ(ReadFileBytes(Dir + "s.txt"),
            (std::vector<uint8_t>{'a', ';', 'b', ';', 13, 10, 'c', ';', 'd', ';', 13, 10}));
  TFormTablica back;
  back.OpenFile(Dir + "s.txt");
  // The separator answer set for the saving is still in force for the opening, which has to use
  // the same one to get the cells back.
  EXPECT_EQ(Data(back), Data(h));
}

TEST_F(KomTableTest, OpeningSizesTheGridByTheFile) {
  TFormTablica f;
  Separator(2);
  // Rows until their first empty field; the count of columns from the
  // longest line.
  Write("a.txt", "1,2,3\r\nx,,y,\n\nq\r");
  f.OpenFile(Dir + "a.txt");
  EXPECT_EQ(f.Razdel, 44);
  EXPECT_EQ(Data(f),
            (std::vector<std::vector<std::string>>{{"1", "2", "3"}, {"x", " ", "y"}, {"", "", ""}, {"q", "", ""}}));
  ExpectHeaders(f);
  // A name that does not exist is ignored, the separator not even asked.
  Separator(3);
  f.OpenFile(Dir + "none.txt");
  EXPECT_EQ(f.Razdel, 44);
  EXPECT_EQ(f.RowCount(), 5);
  // An empty file keeps one empty data row and the columns.
  Write("empty.txt", "");
  f.OpenFile(Dir + "empty.txt");
  // One header row and one data row, the least a grid can have; the three columns of the file
  // before remain.
  EXPECT_EQ(f.RowCount(), 2);
  EXPECT_EQ(f.ColCount(), 4);
  EXPECT_EQ(Data(f), (std::vector<std::vector<std::string>>{{"", "", ""}}));
  ExpectHeaders(f);
}

TEST_F(KomTableTest, AFileOfMoreThan1000RowsOrFieldsIsRefused) {
  Separator(1);
  auto lines = [](int n, const std::string& line) {
    std::string s;
    for (int i = 0; i < n; ++i)
      s += line + "\r\n";
    return s;
  };
  // The closing separator adds no field, so n repeats make exactly n fields.
  auto fields = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
      s += "v;";
    return s;
  };
  Write("rows1000.txt", lines(1000, "a;b"));
  Write("rows1001.txt", lines(1001, "a;b"));
  Write("fields1000.txt", fields(1000));
  // The long line comes second, so measuring the first line alone would let this file through.
  Write("fields1001.txt", "a\r\n" + fields(1001));
  TFormTablica f;
  Fill(f, {{"keep", "me"}});
  const auto before = Data(f);
  for (const char* name : {"rows1001.txt", "fields1001.txt"}) {
    // Cleared for each file so that exactly one message can be demanded from each.
    Dialogs.Shown.clear();
    f.OpenFile(Dir + name);
    EXPECT_EQ(Data(f), before) << name;
    EXPECT_EQ(f.NumEdit1, "2") << name;
    EXPECT_EQ(f.NumEdit2, "1") << name;
    ASSERT_EQ(Dialogs.Shown.size(), 1u) << name;
    EXPECT_EQ(Dialogs.Shown[0], TableTooLargeMessage);
  }
  // The limits themselves are still accepted: 1000 rows, and below 1000 fields in one line.
  f.OpenFile(Dir + "rows1000.txt");
  EXPECT_EQ(f.NumEdit2, "1000");
  EXPECT_EQ(f.NumEdit1, "2");
  f.OpenFile(Dir + "fields1000.txt");
  EXPECT_EQ(f.NumEdit2, "1");
  EXPECT_EQ(f.NumEdit1, "1000");
}

// Adds a small table to the fixture and sorts the built elements by type. Build leaves its result
// in the selection buffer, where the geometry test reads it; the command tests let the running
// command do the building.
class KomTableBuildTest : public KomTableTest {
protected:
  // The table of two columns, the second empty, two rows.
  void Build() {
    TFormTablica f;
    f.NumEdit1 = "2";
    f.NumEdit2 = "2";
    ASSERT_TRUE(f.NumEdit1Exit());
    ASSERT_TRUE(f.NumEdit2Exit());
    f.SetCell(1, 1, "Вал");
    f.SetCell(1, 2, "Ось-2");
    // The title goes into the block as one more text above the grid.
    f.Edit1 = "Детали";
    f.BuildTable();
  }
  static std::vector<LIN> Lines(TOblBufer* list) {
    std::vector<LIN> r;
    for (int32_t i = 0; i < list->Count(); ++i)
      if (auto* l = dynamic_cast<TLin*>(list->Items(i))) r.push_back(l->Tli);
    return r;
  }
  static std::vector<TText*> Texts(TOblBufer* list) {
    std::vector<TText*> r;
    for (int32_t i = 0; i < list->Count(); ++i)
      if (auto* t = dynamic_cast<TText*>(list->Items(i))) r.push_back(t);
    return r;
  }
};

TEST_F(KomTableBuildTest, TheTableIsOneBlockOfRulesAndTexts) {
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    Gpr().TekMstb = scale;
    Text().HSimStr = 3.5;
    Text().NakSimStr = 75;
    Text().Suzhenie = 1;
    Build();
    TOblBufer* buffer = Gpr().WydBufer;
    // Still one element on the second pass of the loop, so a new build replaces what the buffer
    // held and does not add to it.
    ASSERT_EQ(buffer->Count(), 1);
    auto* block = dynamic_cast<TBlock*>(buffer->Items(0));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->zagolowok, "Таблица");
    TOblBufer* inner = block->Structur.get();
    const double m = scale;
    // The column is as wide as its longest text plus a margin of 2 on both sides. Margins are
    // divided by the scale but the text length is not, since the height stays 3.5 at both scales.
    const double w1 = std::max(GetTextLength(75, "Вал", 1, 3.5), GetTextLength(75, "Ось-2", 1, 3.5)) + 4 / m;
    ASSERT_GT(w1, 4 / m);
    // Three vertical rules from left to right, then three horizontal ones from top to bottom. The
    // empty column is just its margins, 4 / m wide. Rows are 7.5 / m high: at scale 2 that is
    // 3.75, and 7.5 for both.
    const std::vector<LIN> expected{{0, 0, 0, -15 / m},
                                    {w1, 0, w1, -15 / m},
                                    {w1 + 4 / m, 0, w1 + 4 / m, -15 / m},
                                    {0, 0, w1 + 4 / m, 0},
                                    {0, -7.5 / m, w1 + 4 / m, -7.5 / m},
                                    {0, -15 / m, w1 + 4 / m, -15 / m}};
    const std::vector<LIN> got = Lines(inner);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(SameLine(got[i], expected[i])) << i;
    for (int32_t i = 0; i < inner->Count(); ++i)
      if (auto* l = dynamic_cast<TLin*>(inner->Items(i))) {
        EXPECT_EQ(l->tipl, 1);
        EXPECT_EQ(l->ColorEl.Color, 0x111111u);
      }
    const std::vector<TText*> texts = Texts(inner);
    ASSERT_EQ(texts.size(), 3u); // no text for an empty cell or the headers
    // Texts start 2 / m from the left rule and 5.5 / m below the top of their row, so the second
    // row has -7.5 - 5.5 = -13. The title comes last, 2 / m above the table.
    const std::vector<std::pair<std::string, Pnt>> at{
        {"Вал", {2 / m, -5.5 / m}}, {"Ось-2", {2 / m, -13 / m}}, {"Детали", {0, 2 / m}}};
    for (size_t i = 0; i < at.size(); ++i) {
      const StrTxtNew& t = texts[i]->Tte;
      EXPECT_EQ(t.txt, at[i].first);
      EXPECT_NEAR(t.tp.xp, at[i].second.xp, 1e-9) << t.txt;
      EXPECT_NEAR(t.tp.yp, at[i].second.yp, 1e-9) << t.txt;
      EXPECT_EQ(t.hsim, 3.5);
      EXPECT_EQ(t.naksim, 75);
      EXPECT_EQ(t.nakstr, 0);
      EXPECT_EQ(t.sug, 1);
      EXPECT_EQ(t.gde_tp, 0);
      EXPECT_EQ(texts[i]->ColorEl.Color, 0x222222u);
    }
  }
}

TEST_F(KomTableBuildTest, AClickPlacesTheTableWithOneUndoRecord) {
  Text().HSimStr = 3.5;
  int shown = 0;
  SetTablicaDialog([&shown](TFormTablica& f) {
    ++shown;
    f.NumEdit1 = "1";
    f.NumEdit2 = "2";
    f.NumEdit1Exit();
    f.NumEdit2Exit();
    f.SetCell(1, 1, "Вал");
    // True accepts the dialog and lets the command go on to ask for the point.
    return true;
  });
  TOtkat* undo = GetTekOtkat();
  ASSERT_NE(undo, nullptr);
  const int32_t records = undo->Count();
  AddLine(-50, -50, -40, -40);
  Move(20, 20);
  // The cursor alone may already draw something here, so the table's image is judged by growth
  // over this size and by the return to it.
  const size_t baseline = TScreenView2D(Rec(), 1000, 1000).Xor().size();
  StartCommand(cmOformTable);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(CurrentCommandClass(), cmOformTable);
  EXPECT_EQ(Host.Status, "Укажите точку привязки таблицы");
  Move(30, 30);
  // The table's image follows the cursor, and goes with the click.
  EXPECT_GT(TScreenView2D(Rec(), 1000, 1000).Xor().size(), baseline);
  Click(100, 50);
  EXPECT_EQ(TScreenView2D(Rec(), 1000, 1000).Xor().size(), baseline);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  // The line drawn beforehand and the block; the table arrives as a single element.
  ASSERT_EQ(Layer()->Count(), 2);
  auto* block = dynamic_cast<TBlock*>(Layer()->Items(1));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "Таблица");
  const std::vector<LIN> lines = Lines(block->Structur.get());
  ASSERT_FALSE(lines.empty());
  // The table was built with its top left corner at the origin, and the click moves it to (100,
  // 50). The left rule is 15 long for two rows of 7.5 and ends at 35.
  EXPECT_TRUE(SameLine(lines[0], LIN{100, 50, 100, 35}));
  const std::vector<TText*> texts = Texts(block->Structur.get());
  ASSERT_EQ(texts.size(), 1u);
  // The margins move along with the click: 100 + 2 = 102 and 50 - 5.5 = 44.5.
  EXPECT_NEAR(texts[0]->Tte.tp.xp, 102, 1e-9);
  EXPECT_NEAR(texts[0]->Tte.tp.yp, 44.5, 1e-9);
  EXPECT_EQ(undo->Count(), records + 1);
  undo->Get();
  // The undo takes away the whole table and leaves the line that was there before.
  EXPECT_EQ(Layer()->Count(), 1);
}

// When the dialog returns false the command has to end at once: no table in the buffer, no prompt
// for a point, and the default command in charge again.
TEST_F(KomTableBuildTest, ACancelledDialogAsksForNoPoint) {
  SetTablicaDialog([](TFormTablica&) { return false; });
  StartCommand(cmOformTable);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  EXPECT_NE(Host.Status, "Укажите точку привязки таблицы");
}

} // namespace
} // namespace orv::test
