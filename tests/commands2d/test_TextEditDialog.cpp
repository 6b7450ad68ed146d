/*
 * Fills the dialog form from the found text elements, changes its fields as a user would and
 * checks what reaches the elements. The form reads the found list and the settings when it is
 * built, so the tests prepare these first. FormCloseQuery(true) then checks the fields and
 * WriteBack stores them; an empty field or an unset alignment leaves the elements their own
 * values. Later tests cover palette codes, text encodings and the modal call.
 */
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "TextEditTestSupport.h"
#include "platform/FileUtils.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;
constexpr double Pi = std::numbers::pi;

class TextEditDialogTest : public TTextEditTest {
protected:
  // Two lines of heights 3.5 and 5, both slant 75 and line slant 0.5 rad.
  void TwoLines() {
    AddText({"Вал", {0, 0}, 3.5, 0, 75, 0.5});
    AddText({"Ось", {0, 20}, 5, 0, 75, 0.5});
    Find(0);
    Find(1);
  }
  const StrTxtNew& Item(int32_t i) { return Gpr().SpisNajd->Items(i)->P.tt; }
  std::string Folder() {
    // The process id keeps test processes that run at the same time out of each other's files.
    const fs::path d = fs::path(ORV_TEST_OUTPUT_DIR) / ("text_edit_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d.string() + "/";
  }
};

TEST_F(TextEditDialogTest, OnlySharedValuesAreShownAndTheLineSlantInDegrees) {
  TwoLines();
  TFormTextEdit f;
  EXPECT_EQ(f.Memo, (std::vector<std::string>{"Вал", "Ось"}));
  EXPECT_EQ(f.EditHsim, "");
  EXPECT_FALSE(f.Es_Hsim);
  EXPECT_EQ(f.EditNakSim, "75");
  // 0.5 rad is 28.6479 degrees, shown with three decimals; FNakStr keeps the exact angle.
  EXPECT_EQ(f.EditNakStr, "28.648");
  EXPECT_DOUBLE_EQ(f.FNakStr, 0.5);
  EXPECT_EQ(f.IndexNapr, 0);
  EXPECT_FALSE(f.CountStr);
  EXPECT_EQ(f.CaretLine, 0);
  // The caret stands after the three letters of the first line. Columns count characters, not
  // UTF-8 bytes, of which there are six.
  EXPECT_EQ(f.CaretColumn, 3);
}

TEST_F(TextEditDialogTest, OkWritesTheFieldsAsShownAndKeepsEachLinesOwnValueForAnEmptyField) {
  TwoLines();
  TFormTextEdit f;
  ASSERT_TRUE(f.FormCloseQuery(true));
  f.WriteBack();
  EXPECT_DOUBLE_EQ(Item(0).hsim, 3.5);
  EXPECT_DOUBLE_EQ(Item(1).hsim, 5);
  // The rounded text is what gets stored, even from an untouched field: 28.648 degrees is about
  // 0.500002 rad, not 0.5.
  EXPECT_DOUBLE_EQ(Item(0).nakstr, 28.648 * Pi / 180);
  EXPECT_DOUBLE_EQ(Item(1).nakstr, 28.648 * Pi / 180);

  TFormTextEdit g;
  g.EditHsim = "7";
  g.EditNakStr.clear();
  // Three memo lines meet two elements, so the third line is dropped and the count stays 2. With
  // fewer lines, as in h below, the element left over gets an empty text.
  g.Memo = {"А", "Б", "В"};
  ASSERT_TRUE(g.FormCloseQuery(true));
  g.WriteBack();
  EXPECT_DOUBLE_EQ(Item(0).hsim, 7);
  EXPECT_DOUBLE_EQ(Item(1).hsim, 7);
  EXPECT_DOUBLE_EQ(Item(1).nakstr, 28.648 * Pi / 180);
  EXPECT_EQ(Gpr().SpisNajd->Count(), 2);
  EXPECT_EQ(Item(1).txt, "Б");

  TFormTextEdit h;
  h.Memo = {"Один"};
  ASSERT_TRUE(h.FormCloseQuery(true));
  h.WriteBack();
  EXPECT_EQ(Item(0).txt, "Один");
  EXPECT_EQ(Item(1).txt, "");
}

TEST_F(TextEditDialogTest, BadFieldsKeepTheDialogOpen) {
  struct TCase {
    TFormTextEdit::TField Field;
    std::string Text;
    bool Closes;
  };
  // The character slant has to be a whole number other than 0 that fits in 16 signed bits: both
  // ends of that range pass, 70000 does not. The height may reach 1000.
  const std::vector<TCase> cases = {
      {TFormTextEdit::fNakSim, "0", false},     {TFormTextEdit::fNakSim, "7.5", false},
      {TFormTextEdit::fNakSim, "70000", false}, {TFormTextEdit::fNakSim, "-40000", false},
      {TFormTextEdit::fNakSim, "-32768", true}, {TFormTextEdit::fNakSim, "32767", true},
      {TFormTextEdit::fHsim, "1000", true},     {TFormTextEdit::fHsim, "1001", false},
      {TFormTextEdit::fSug, "x", false},        {TFormTextEdit::fNakStr, "-1000", true},
  };
  TwoLines();
  for (const TCase& c : cases) {
    TFormTextEdit f;
    f.FieldText(c.Field) = c.Text;
    EXPECT_EQ(f.FormCloseQuery(true), c.Closes) << c.Text;
    EXPECT_TRUE(f.FormCloseQuery(false));
  }
  // A refused character slant writes nothing.
  TFormTextEdit f;
  f.EditNakSim = "70000";
  EXPECT_FALSE(f.FormCloseQuery(true));
  EXPECT_EQ(Item(0).naksim, 75);
}

TEST_F(TextEditDialogTest, PaletteButtonsInsertTheirCodeAtTheCaret) {
  EXPECT_EQ(TFormTextEdit::PaletteName(0), "s00");
  EXPECT_EQ(TFormTextEdit::PaletteName(5), "S05");
  EXPECT_EQ(TFormTextEdit::PaletteName(46), "S46");
  // Position and code part ways near the end of the table: position 46 holds code 49, and 47 holds
  // 51. PaletteClick takes the code.
  EXPECT_EQ(TFormTextEdit::PaletteCodes()[46], 49);
  EXPECT_EQ(TFormTextEdit::PaletteCodes()[47], 51);
  EXPECT_EQ(TFormTextEdit::PaletteCodes()[48], 52);
  TwoLines();
  TFormTextEdit f;
  f.CaretLine = 1;
  f.CaretColumn = 1;
  f.PaletteClick(31);
  EXPECT_EQ(f.Memo[1], "О\\31сь");
  // A code is a backslash and two digits, so a click moves the caret by 3 (1, 4, 7, 10) and the
  // next code lands behind the last.
  EXPECT_EQ(f.CaretColumn, 4);
  f.PaletteClick(0);
  EXPECT_EQ(f.Memo[1], "О\\31\\00сь");
  f.PaletteClick(TFormTextEdit::PaletteCodes()[46]);
  EXPECT_EQ(f.Memo[1], "О\\31\\00\\49сь");
  EXPECT_EQ(f.CaretColumn, 10);
  EXPECT_EQ(f.Memo[0], "Вал");
}

TEST_F(TextEditDialogTest, ReleasingThePressedAlignmentLeavesTheLinesAlignment) {
  AddText({"Вал", {0, 0}, 5, 0});
  AddText({"Ось", {0, 20}, 5, 2});
  Find(0);
  Find(1);
  TFormTextEdit f;
  EXPECT_EQ(f.FNaprstr, -1);
  EXPECT_EQ(f.IndexNapr, -1);
  f.AlignmentClick(1, true);
  EXPECT_EQ(f.IndexNapr, 1);
  f.AlignmentClick(1, false);
  EXPECT_EQ(f.IndexNapr, -1);
  ASSERT_TRUE(f.FormCloseQuery(true));
  f.WriteBack();
  EXPECT_EQ(Item(0).gde_tp, 0);
  EXPECT_EQ(Item(1).gde_tp, 2);
  TFormTextEdit g;
  g.AlignmentClick(1, true);
  g.WriteBack();
  EXPECT_EQ(Item(0).gde_tp, 1);
  EXPECT_EQ(Item(1).gde_tp, 1);
}

TEST_F(TextEditDialogTest, BlockModeMakesOneLinePerMemoLineAndStoresTheStep) {
  TwoLines();
  // This mark switches the form to block mode, so it has to be set before f is built.
  Gpr().SpisNajd->Items(0)->P.ins = 1;
  Settings().Step = 8;
  TFormTextEdit f;
  EXPECT_TRUE(f.CountStr);
  EXPECT_EQ(f.StepStr, "8");
  f.Memo = {"Один", "", "Три"};
  f.EditHsim = "4";
  f.StepStr = "-6";
  ASSERT_TRUE(f.FormCloseQuery(true));
  f.WriteBack();
  ASSERT_EQ(Gpr().SpisNajd->Count(), 3);
  EXPECT_EQ(Item(1).txt, "");
  EXPECT_EQ(Item(2).txt, "Три");
  EXPECT_DOUBLE_EQ(Item(2).hsim, 4);
  EXPECT_EQ(Item(2).naksim, 75);
  EXPECT_DOUBLE_EQ(Settings().Step, -6);
  TFormTextEdit g;
  g.StepStr = "20000";
  EXPECT_FALSE(g.FormCloseQuery(true));
}

TEST_F(TextEditDialogTest, OkNeedsACharacterInTheMemo) {
  TFormTextEdit f;
  EXPECT_FALSE(f.OkEnabled());
  f.Memo = {"", ""};
  EXPECT_FALSE(f.OkEnabled());
  f.Memo = {"", " "};
  EXPECT_TRUE(f.OkEnabled());
}

TEST_F(TextEditDialogTest, TextFilesAreWrittenInTheirEncodingAndReadBack) {
  const std::string dir = Folder();
  TFormTextEdit f;
  f.Memo = {"Вал", "Ось"};
  const std::string ansi = dir + "ansi.txt";
  f.SaveFile(ansi);
  EXPECT_EQ(ReadFileBytes(ansi), (std::vector<uint8_t>{0xC2, 0xE0, 0xEB, 0x0D, 0x0A, 0xCE, 0xF1, 0xFC, 0x0D, 0x0A}));
  std::string decoded;
  if (FILE* p = popen(("iconv -f CP1251 -t UTF-8 '" + ansi + "'").c_str(), "r")) {
    char buf[128];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
      decoded.append(buf, n);
    pclose(p);
  }
  EXPECT_EQ(decoded, "Вал\r\nОсь\r\n");

  const std::string utf8 = dir + "utf8.txt";
  // The temporary stream closes at the end of this statement, so the bytes are written before g
  // opens them. The input has a byte order mark and mixed line ends; saving keeps the mark and
  // ends the lines with CR LF.
  std::ofstream(utf8, std::ios::binary) << "\xEF\xBB\xBF"
                                        << "Шаг\nВинт\r\n";
  TFormTextEdit g;
  g.OpenFile(utf8);
  EXPECT_EQ(g.Memo, (std::vector<std::string>{"Шаг", "Винт"}));
  g.Memo.push_back("Ось");
  g.SaveFile(utf8);
  const std::string back = "\xEF\xBB\xBFШаг\r\nВинт\r\nОсь\r\n";
  EXPECT_EQ(ReadFileBytes(utf8), std::vector<uint8_t>(back.begin(), back.end()));

  g.Memo = {"как было"};
  EXPECT_ANY_THROW(g.OpenFile(dir + "missing/none.txt"));
  EXPECT_EQ(g.Memo, (std::vector<std::string>{"как было"}));
}

TEST_F(TextEditDialogTest, TheDialogIsShownOverTheFoundListAndOnlyOkWritesBack) {
  TwoLines();
  // Dialog sets the action and the answer for the modal call that follows; false stands for
  // leaving without OK.
  Dialog([](TFormTextEdit& f) { f.Memo = {"Новый", "Второй"}; }, false);
  EXPECT_FALSE(ShowTextEditDialog("Редактирование текста"));
  EXPECT_EQ(Item(0).txt, "Вал");
  Dialog([](TFormTextEdit& f) { f.Memo = {"Новый", "Второй"}; });
  EXPECT_TRUE(ShowTextEditDialog("Редактирование текста"));
  EXPECT_EQ(Item(0).txt, "Новый");
  EXPECT_EQ(Captions.back(), "Редактирование текста");
}

} // namespace
} // namespace orv::test
