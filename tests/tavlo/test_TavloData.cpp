// The ".tvl" files, the record commands and the data walk on the plain
// state of the main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../base/BaseTestSupport.h"
#include "platform/CodePages.h"
#include "tavlo/TavloMain.h"

namespace orv::tavlo {
namespace {

namespace fs = std::filesystem;

// Passes the bytes through without a conversion, for ASCII text and for content whose encoding the
// test has already built.
std::vector<uint8_t> Bytes(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> Ansi(const std::string& utf8) {
  return Bytes(Utf8ToAnsi(utf8));
}

std::string Cell(TTavloMain& m, const std::string& name, int32_t record) {
  const TParamTag* p = m.Params().ParamByName(name);
  return p ? p->GetRecordValue(record) : "<none>";
}

// The copies column may stand first, in the middle or last. Its values are taken out of the row
// and the fields after it stay with their own names: 2, a, b gives X = a, Y = b and 2 copies.
// Saving always puts the count last and closes each line with a tab.
TEST(TavloDataFile, CopiesFieldAnywhereAndTheSavedForm) {
  TTavloMain m("/nonexistent", "/nonexistent/");
  m.LoadDataBytes(Bytes("TVLCopies\tX\tY\r\n2\ta\tb\r\n"));
  ASSERT_EQ(m.Grid().RecordCount(), 1);
  EXPECT_EQ(Cell(m, "X", 0), "a");
  EXPECT_EQ(Cell(m, "Y", 0), "b");
  EXPECT_EQ(m.Grid().Record(0).Copies, 2);
  EXPECT_EQ(m.Params().ParamByName("TVLCopies"), nullptr) << "the copies parameter goes after the load";
  const std::vector<uint8_t> saved = m.DataFileBytes();
  EXPECT_EQ(std::string(saved.begin(), saved.end()), "X\tY\tTVLCopies\t\r\na\tb\t2\t\r\n");

  m.LoadDataBytes(Bytes("A\tTVLCopies\tB\t\r\nx\t3\ty\t\r\n"));
  EXPECT_EQ(Cell(m, "A", 0), "x");
  EXPECT_EQ(Cell(m, "B", 0), "y");
  EXPECT_EQ(m.Grid().Record(0).Copies, 3);
  // The second load has replaced the first: neither X nor Y is left. DataText gives the same
  // layout as a string.
  EXPECT_EQ(m.DataText(), "A\tB\tTVLCopies\t\r\nx\ty\t3\t\r\n");
}

TEST(TavloDataFile, RepeatedNamesBlankAndOverlongLinesAndCopyCounts) {
  TTavloMain m("/nonexistent", "/nonexistent/");
  // The constant has to exist before the load, so that the data column Цех meets a name already
  // taken.
  m.Params().SetConstantParamAsText("Цех=Сборка\r\n");
  // Of the repeated X the first column wins (1, not 2), while цех and Цех are two names. Of the
  // five data lines two become records: the blank and the empty one are skipped, and a to f has
  // six fields for five columns and is dropped. The short line p, empty, q is kept and its missing
  // fields stay empty.
  m.LoadDataBytes(Ansi("X\tX\tY\tцех\tЦех\t\r\n"
                       "1\t2\t3\t4\t5\t\r\n"
                       "\t\t \t\t\t\r\n"
                       "a\tb\tc\td\te\tf\r\n"
                       "p\t\tq\r\n"
                       "\r\n"));
  EXPECT_EQ(m.Grid().RecordCount(), 2);
  EXPECT_EQ(Cell(m, "X", 0), "1");
  EXPECT_EQ(Cell(m, "Y", 0), "3");
  EXPECT_EQ(Cell(m, "цех", 0), "4");
  EXPECT_EQ(Cell(m, "Цех", 0), "Сборка") << "a constant of the name keeps its value";
  EXPECT_EQ(Cell(m, "X", 1), "p");
  EXPECT_EQ(Cell(m, "Y", 1), "q");

  // Copy counts: not a number gives 1; the blank test leaves the count out.
  m.LoadDataBytes(Bytes("N\tTVLCopies\r\nx\tzwei\r\ny\t-4\r\n\t7\r\n"));
  // The third line has nothing but the count 7 and is therefore blank. The count -4 is stored as
  // it is; the walk decides what it means.
  ASSERT_EQ(m.Grid().RecordCount(), 2);
  EXPECT_EQ(m.Grid().Record(0).Copies, 1);
  EXPECT_EQ(m.Grid().Record(1).Copies, -4);
}

TEST(TavloDataFile, ByteOrderMarksAndTheAnsiCodePageReadAlike) {
  const std::string utf8 = "Материал\tДлина\r\nДСП\t600\r\n";
  std::string bom = "\xEF\xBB\xBF" + utf8;
  std::u16string u16 = Utf8ToUtf16(utf8);
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (char16_t c : u16) {
    // The low byte goes first into le and the high byte first into be: М, U+041C, becomes 1C 04 in
    // one and 04 1C in the other.
    le += static_cast<char>(c & 0xFF);
    le += static_cast<char>(c >> 8);
    be += static_cast<char>(c >> 8);
    be += static_cast<char>(c & 0xFF);
  }
  for (const std::vector<uint8_t>& file : {Ansi(utf8), Bytes(bom), Bytes(le), Bytes(be)}) {
    TTavloMain m("/nonexistent", "/nonexistent/");
    m.LoadDataBytes(file);
    ASSERT_EQ(m.Grid().RecordCount(), 1);
    EXPECT_EQ(Cell(m, "Материал", 0), "ДСП");
    EXPECT_EQ(Cell(m, "Длина", 0), "600");
    // The encoding of the source file is not remembered; all four load alike and save the same
    // ANSI bytes.
    EXPECT_EQ(m.DataFileBytes(), Ansi("Материал\tДлина\tTVLCopies\t\r\nДСП\t600\t1\t\r\n"));
  }
}

// A first column whose ANSI bytes begin as a byte-order mark ("яю" is
// FF FE, "юя" FE FF, "п»ї" EF BB BF) is saved with a UTF-8 mark, so the
// file reads back as it was; any other first column stays ANSI.
TEST(TavloDataFile, AFirstColumnThatLooksLikeAByteOrderMarkReadsBackTheSame) {
  // The last name is the counter-example: it begins with the same letter as the first, but its
  // second letter is a capital with another ANSI code, so the bytes are no mark.
  for (const std::string name : {"яю", "юяЗ", "п»їX", "яЮ"}) {
    TTavloMain m("/nonexistent", "/nonexistent/");
    // Such a column comes from a Unicode file (an ANSI file beginning so
    // reads as Unicode itself).
    m.LoadDataBytes(Bytes("\xEF\xBB\xBF" + name + "\tДлина\r\nДСП\t600\r\n"));
    ASSERT_EQ(Cell(m, name, 0), "ДСП") << name;
    const std::vector<uint8_t> saved = m.DataFileBytes();
    TTavloMain back("/nonexistent", "/nonexistent/");
    back.LoadDataBytes(saved);
    EXPECT_EQ(back.DataText(), m.DataText()) << name;
    ASSERT_EQ(back.Grid().RecordCount(), 1) << name;
    EXPECT_EQ(Cell(back, name, 0), "ДСП") << name;
    // The length is tested first, so the three bytes are not read from a shorter result.
    const bool marked = saved.size() >= 3 && saved[0] == 0xEF && saved[1] == 0xBB && saved[2] == 0xBF;
    EXPECT_EQ(marked, name != "яЮ") << name;
  }
}

TEST(TavloDataFile, WidthsFollowTheLongestValueOrTheCaption) {
  TTavloMain m("/nonexistent", "/nonexistent/");
  // Both rules are measured and the larger wins. Ab needs 2 x 8 = 16 as a caption but 66 for its
  // value; Longer needs 48 as a caption and only 6.6 for the value x.
  m.LoadDataBytes(Bytes("Ab\tLonger\r\nabcdefghij\tx\r\n"));
  const TTavloGrid& g = m.Grid();
  // Only for captions that are in the grid: the lookup gives a null pointer for any other and it
  // is not checked here.
  auto width = [&](const char* caption) { return g.FindColumnByCaption(caption)->Width; };
  EXPECT_EQ(width("Ab"), 66);     // 10 characters x 6.6
  EXPECT_EQ(width("Longer"), 48); // caption of 6 x 8
  // The data columns come first, the fixed ones behind them.
  std::vector<std::string> visible;
  for (const TGridColumn& c : g.Columns())
    if (c.Visible) visible.push_back(c.Caption);
  EXPECT_EQ(visible, (std::vector<std::string>{"Ab", "Longer", "Дата печати", "Копий"}));
}

TEST(TavloDataFile, MissingAndEmptyFiles) {
  TTavloMain m("/nonexistent", "/nonexistent/");
  // A missing file is answered with false and no exception.
  EXPECT_FALSE(m.LoadDataFile("/nonexistent/none.tvl"));
  // Content without any bytes throws when it is loaded directly. LoadDataFile turns the same case
  // into one message and the result false, as the empty file below shows.
  EXPECT_THROW(m.LoadDataBytes({}), ETavloError);
  const fs::path dir = fs::path(ORV_TEST_OUTPUT_DIR) / "tavlo_data";
  fs::create_directories(dir);
  const std::string empty = (dir / "empty.tvl").string();
  std::ofstream(empty).close();
  // Takes the place of the message box while it lives, so the test does not wait for a user and
  // can count the messages.
  orv::test::TScriptedPresenter presenter;
  EXPECT_FALSE(m.LoadDataFile(empty));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(m.Grid().RecordCount(), 0);
  // A saved file reads back the same.
  m.LoadDataBytes(Bytes("A\tB\r\n1\t2\r\n3\t4\r\n"));
  const std::string saved = (dir / "saved.tvl").string();
  m.SaveDataFile(saved);
  TTavloMain back("/nonexistent", "/nonexistent/");
  EXPECT_TRUE(back.LoadDataFile(saved));
  EXPECT_EQ(back.DataText(), m.DataText());
  EXPECT_EQ(back.DataFile(), saved);
}

TEST(TavloRecords, DuplicatesCompareFieldByFieldWithoutCase) {
  TTavloMain m("/nonexistent", "/nonexistent/");
  // Rows 1 and 3 differ only in case and are equal, for Cyrillic letters as well. AB, C and A, BC
  // would be the same if the fields were joined to ABC; as separate fields they differ, so both
  // stay.
  m.LoadDataBytes(Ansi("M\tN\tTVLCopies\r\nДСП\tx\t4\r\nAB\tC\t1\r\nдсп\tX\t4\r\nA\tBC\t1\r\n"));
  m.RemoveDuplicates();
  ASSERT_EQ(m.Grid().RecordCount(), 3);
  EXPECT_EQ(Cell(m, "M", 0), "AB");
  EXPECT_EQ(Cell(m, "M", 1), "дсп") << "the last of the equal records stays";
  // The survivor keeps its own spelling and its own place, which is why дсп now stands behind AB.
  // Its count becomes 2, the size of the group, and the 4 copies of each are dropped.
  EXPECT_EQ(m.Grid().Record(1).Copies, 2);
  EXPECT_EQ(Cell(m, "M", 2), "A");
  EXPECT_EQ(m.Grid().Record(0).Copies, 1);
  EXPECT_EQ(m.Grid().Record(2).Copies, 1);

  m.LoadDataBytes(Bytes("V\tTVLCopies\r\nq\t2\r\nq\t5\r\nq\t1\r\n"));
  m.RemoveDuplicates();
  ASSERT_EQ(m.Grid().RecordCount(), 1);
  // The copies 2, 5 and 1 would add up to 8.
  EXPECT_EQ(m.Grid().Record(0).Copies, 3) << "the number of equal records, not the sum of their copies";
}

TEST(TavloRecords, CopyPasteDeleteAndTheCommandStates) {
  TTavloMain m("/nonexistent", "/nonexistent/");
  EXPECT_FALSE(m.ActionStates().SaveData);
  m.LoadDataBytes(Bytes("A\tB\tTVLCopies\r\n1\t2\t5\r\n3\t4\t1\r\n"));
  TActionStates s = m.ActionStates();
  EXPECT_TRUE(s.SaveData && s.DeleteRecord && s.CopyRecord && s.RemoveDuplicates && s.EditData);
  EXPECT_FALSE(s.PasteRecord);
  m.CopyRecords({0});
  // The buffer holds one text per record, each value followed by a tab, without the copy count.
  EXPECT_EQ(m.BufferRecord(), std::vector<std::string>{"1\t2\t"});
  EXPECT_TRUE(m.ActionStates().PasteRecord);
  // The argument is the place of the first pasted record: the copy goes in at index 1 and the
  // record with 3 moves on to index 2.
  m.PasteRecords(1);
  ASSERT_EQ(m.Grid().RecordCount(), 3);
  EXPECT_EQ(Cell(m, "A", 1), "1");
  EXPECT_EQ(m.Grid().Record(1).Copies, 1) << "copy counts are not copied";
  // A paste uses the buffer up, so the same copy cannot be pasted twice.
  EXPECT_TRUE(m.BufferRecord().empty());
  {
    // Each presenter lives in its own block, so its answer and its recorded messages hold for that
    // one question only.
    orv::test::TScriptedPresenter no;
    no.Press = "Нет";
    EXPECT_FALSE(m.DeleteRecords({0, 2}));
    ASSERT_EQ(no.Shown.size(), 1u);
    EXPECT_EQ(no.Shown[0].pszContent, "Вы действительно хотите удалить выделенные записи?");
    EXPECT_EQ(no.Shown[0].pszWindowTitle, "Вопрос");
  }
  EXPECT_EQ(m.Grid().RecordCount(), 3);
  {
    orv::test::TScriptedPresenter yes;
    yes.Press = "Да";
    // Both indexes count in the grid as it was before the delete. What remains is the record
    // between them, the pasted copy.
    EXPECT_TRUE(m.DeleteRecords({2, 0}));
  }
  ASSERT_EQ(m.Grid().RecordCount(), 1);
  EXPECT_EQ(Cell(m, "A", 0), "1");
  EXPECT_EQ(m.RecordsCounterText(), "Всего записей: 1");
  // The data columns A and B plus the one parameter that is left even after DeleteAll.
  EXPECT_EQ(m.ParamsCounterText(), "Всего параметров: 3");
  {
    orv::test::TScriptedPresenter yes;
    yes.Press = "Да";
    EXPECT_TRUE(m.DeleteAll());
  }
  EXPECT_EQ(m.Grid().RecordCount(), 0);
  // DeleteAll also takes the data parameters away, not just the records.
  EXPECT_TRUE(m.Params().DataList().empty());
  EXPECT_EQ(m.ParamsCounterText(), "Всего параметров: 1");
}

TEST(TavloParameters, AddRenameDeleteAndTheStandardColumns) {
  TTavloMain m("/nonexistent", "/nonexistent/");
  m.Params().SetConstantParamAsText("Цех=Сборка\r\n");
  m.RebuildConstantColumns(false);
  orv::test::TScriptedPresenter p;
  // One answer serves for the whole test; it matters only for the question that DeleteParameter
  // asks.
  p.Press = "Да";
  EXPECT_FALSE(m.AddParameter(""));
  EXPECT_TRUE(m.AddParameter("Длина"));
  EXPECT_FALSE(m.AddParameter("Цех"));
  // The empty name was refused without a message; only the name already in use, here by a
  // constant, shows one.
  ASSERT_EQ(p.Shown.size(), 1u);
  EXPECT_EQ(p.Shown[0].pszContent, "Параметр с таким именем уже существует");
  EXPECT_EQ(m.Grid().FindColumnByCaption("Длина")->Width, 60);
  // Parameter and column are renamed together: the grid then finds the new caption and no longer
  // the old one.
  EXPECT_TRUE(m.RenameParameter("Длина", "Ширина"));
  EXPECT_NE(m.Grid().FindColumnByCaption("Ширина"), nullptr);
  EXPECT_EQ(m.Grid().FindColumnByCaption("Длина"), nullptr);
  EXPECT_FALSE(m.RenameParameter("Цех", "Завод")) << "only data parameters change here";
  EXPECT_TRUE(m.DeleteParameter("Ширина"));
  EXPECT_EQ(p.Shown.back().pszContent, "Вы действительно хотите удалить параметр Ширина?");
  EXPECT_EQ(m.Grid().FindColumnByCaption("Ширина"), nullptr);
  m.LoadStandardParams();
  // Ширина was deleted before, so these 37 are the standard parameters alone, and the fixed
  // positions below count from 0.
  EXPECT_EQ(m.Params().DataList().size(), 37u);
  EXPECT_EQ(m.Params().DataList()[11]->Name(), "Кромка L1 наим.");
  EXPECT_EQ(m.Params().DataList()[22]->Name(), "Кромка W2 толщ.");
  EXPECT_EQ(m.Params().DataList()[36]->Name(), "Контур");
  std::vector<std::string> names = m.DesignerParams();
  EXPECT_EQ(names.front(), "Дата печати");
  EXPECT_EQ(names[1], "Цех");
  // The 37 standard parameters, the constant Цех and the print date, which comes first.
  EXPECT_EQ(names.size(), 39u);
}

// The labels of the whole walk, as record indexes.
std::vector<int32_t> Walk(TTavloMain& m) {
  std::vector<int32_t> labels;
  m.dsDataFirst();
  while (!m.dsDataCheckEOF() && labels.size() < 1000) {
    labels.push_back(m.Params().CurrentIndex());
    m.dsDataNext();
  }
  return labels;
}

TEST(TavloDataWalk, RowsCopiesAndRanges) {
  TTavloMain m("/nonexistent", "/nonexistent/");
  m.LoadDataBytes(Bytes("N\tTVLCopies\r\nP\t1\r\nQ\t3\r\nR\t1\r\n"));
  using V = std::vector<int32_t>;
  // The walk repeats a record once per copy: Q has 3 copies and appears three times.
  EXPECT_EQ(Walk(m), (V{0, 1, 1, 1, 2}));
  // Start counts rows from 1 and Count counts rows, not labels: 2,2 covers Q and R and gives four
  // labels. Counts of 0 and -1 both run to the last row and leave -1, while -5 stops after the
  // first row and leaves -7. A range reaching past the end keeps a rest: 3,5 prints R and leaves
  // 3.
  struct TCase {
    int32_t Start, Count;
    V Want;
    int32_t CountAfter;
  } cases[] = {
      {2, 2, {1, 1, 1, 2}, 0},  {2, 1, {1, 1, 1}, 0},      {3, 5, {2}, 3},   {1, 3, {0, 1, 1, 1, 2}, 0},
      {2, 0, {1, 1, 1, 2}, -1}, {2, -1, {1, 1, 1, 2}, -1}, {1, -5, {0}, -7},
  };
  for (const TCase& c : cases) {
    // Both values are set anew for each case, because the walk before has changed the count.
    m.NumStart = c.Start;
    m.CountPrint = c.Count;
    EXPECT_EQ(Walk(m), c.Want) << c.Start << "," << c.Count;
    EXPECT_EQ(m.CountPrint, c.CountAfter) << c.Start << "," << c.Count;
  }
  // A finished range leaves the count at 0: the next print goes to the end.
  m.NumStart = 2;
  m.CountPrint = 1;
  EXPECT_EQ(Walk(m), (V{1, 1, 1}));
  // The start is still 2 and only the count was used up, so the second walk begins at Q again and
  // now reaches R.
  EXPECT_EQ(Walk(m), (V{1, 1, 1, 2}));
}

TEST(TavloDataWalk, CountsOfZeroOrBelowGiveOneLabelAndNeverLoop) {
  TTavloMain m("/nonexistent", "/nonexistent/");
  m.LoadDataBytes(Bytes("N\tTVLCopies\r\nP\t1\r\nQ\t-4\r\nR\t0\r\n"));
  using V = std::vector<int32_t>;
  // Q with -4 copies and R with 0 are printed once each, like P with 1.
  EXPECT_EQ(Walk(m), (V{0, 1, 2}));
  m.NumStart = 3;
  m.CountPrint = 1;
  EXPECT_EQ(Walk(m), (V{2}));
  TTavloMain empty("/nonexistent", "/nonexistent/");
  // Without rows the end is reached before the first label, so no record index is read.
  EXPECT_TRUE(Walk(empty).empty());
  // One row only.
  m.LoadDataBytes(Bytes("N\tTVLCopies\r\nP\t2\r\n"));
  // The start of 3 set above would lie beyond the single row loaded now.
  m.NumStart = 0;
  EXPECT_EQ(Walk(m), (V{0, 0}));
}

TEST(TavloDataWalk, FollowsTheDisplayOrderAndMovesTheFocus) {
  TTavloMain m("/nonexistent", "/nonexistent/");
  m.LoadDataBytes(Bytes("N\tTVLCopies\r\nb\t1\r\nc\t1\r\na\t2\r\n"));
  // Ascending by N the rows are a, b, c, which are the records 2, 0 and 1. The walk follows these
  // rows and yields a twice for its two copies.
  m.Grid().SetSort(m.Grid().FindColumnByCaption("N")->Id, true);
  std::vector<int32_t> focus;
  m.OnFocusRow = [&focus](int32_t row) { focus.push_back(row); };
  EXPECT_EQ(Walk(m), (std::vector<int32_t>{2, 2, 0, 1}));
  // The callback gets the display row, not the record index, and once per row: the second copy of
  // a does not report again. Compared here because the next walk adds to the same list.
  EXPECT_EQ(focus, (std::vector<int32_t>{0, 1, 2}));
  m.Grid().SetSort(m.Grid().FindColumnByCaption("N")->Id, false);
  EXPECT_EQ(Walk(m), (std::vector<int32_t>{1, 0, 2, 2}));
  int n = 0;
  m.ForEachLabel([&n](int32_t) { ++n; });
  // ForEachLabel makes the same walk, so the 4 includes the second copy of a.
  EXPECT_EQ(n, 4);
}

} // namespace
} // namespace orv::tavlo
