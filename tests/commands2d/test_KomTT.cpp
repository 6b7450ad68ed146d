// Technical requirements: the layout table, the placing on an A4 sheet and
// in two columns on a larger one, the height taken on placement, the
// numbering of the editor, DOS text and files (read back by iconv), the
// replacing of earlier requirements (only when the new ones fit, in one
// undo group) and a sheet without a frame.
#include <cmath>
#include <cstdio>
#include <fstream>

#include "../doc2d/LdwTestSupport.h"
#include "Commands2DTestSupport.h"
#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "commands2d/KomTT.h"
#include "doc2d/ListStamp.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "platform/FileUtils.h"

namespace orv::test {
namespace {

// Fixture for the placing function and the editor behind it. View 0 of the current window is the
// sheet, and view 1 stands for a drawing view. Tests put a frame and earlier requirements straight
// into the layers through the helpers, call the code, and then read the text structures back from
// the layer. Frame has to come before a TFormTT is made, because the form has PlaceEnabled set
// from the start according to whether a frame exists.
class KomTTTest : public TCommands2DTest {
protected:
  void SetUp() override {
    TCommands2DTest::SetUp();
    Dir = FreshFolder("tt_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    TGprDat& g = Gpr();
    // Two distinct colours let a test tell from a placed text which table entry it was drawn with.
    g.TablColor[1].Color = 0x111111;
    g.TablColor[2].Color = 0x222222;
    Okn = g.TekOkn;
    ASSERT_NE(Okn, nullptr);
    // Two views are needed: the sheet, and one more for the test of a frame that lies outside it.
    ASSERT_GE(Okn->Count(), 2);
    g.TekSoobsh.clear();
  }
  void TearDown() override {
    // A test's dialog may hold references to its local variables, so it must be gone before
    // another test can open the editor.
    SetTTDialog(nullptr);
    Gpr().TekSoobsh.clear();
    TCommands2DTest::TearDown();
  }
  TOblBufer* Sheet(int32_t layer = 1) { return Okn->Items(0)->Items(layer); }
  // Size goes to the stamp itself, while format, multiple and form number go to the window's stamp
  // list, so both have to be filled for the layout to be the intended one.
  TStamp* Frame(double W, double H, uint8_t nomf, uint8_t kratf, int32_t form) {
    TGprGuard<TOblBufer*> structur(Gpr().TekStructur);
    TStamp* s = NewStamp(Sheet(), TStampFormat{nomf, kratf, 0, false});
    s->Width = W;
    s->Height = H;
    auto* list = dynamic_cast<TListStamp*>(Okn->ListStampOkn.get());
    // EXPECT and the following check stand in for ASSERT, which cannot be used in a function that
    // returns a value.
    EXPECT_NE(list, nullptr);
    if (list) {
      list->Nomf = nomf;
      list->Kratf = kratf;
      list->NomerStamp = form;
    }
    return s;
  }
  // Builds a requirements structure by hand, without the placing code, so the tests of finding and
  // replacing do not lean on it. Lines start at y 100 and go down by 10: two lines stand at 100
  // and 90.
  TTextrb* AddRequirements(TOblBufer* layer, const std::vector<std::string>& lines) {
    TGprGuard<TOblBufer*> structur(Gpr().TekStructur);
    TTextrb* tt = NewTextrb(layer);
    double y = 100;
    for (const std::string& l : lines) {
      NewTextEl(tt->Structur.get(), TPColor{}, 75, 0, 5, 1, 0, 0, Pnt{30, y}, l);
      y -= 10;
    }
    return tt;
  }
  // Makes n numbered lines in the form the editor uses, four spaces before the number; the tests
  // use it to hit an exact line count.
  static std::vector<std::string> Items(int n) {
    std::vector<std::string> r;
    for (int i = 1; i <= n; ++i)
      r.push_back("    " + std::to_string(i) + ". Пункт");
    return r;
  }
  static std::vector<TTextrb*> Structures(TOblBufer* layer) {
    std::vector<TTextrb*> r;
    // The kind is tested before the static_cast, since a layer also holds frames and lines.
    for (int32_t i = 0; i < layer->Count(); ++i)
      if (layer->Items(i)->nom == KindTextrb) r.push_back(static_cast<TTextrb*>(layer->Items(i)));
    return r;
  }
  // Hands out copies of the text records in the order of the structure, which the position checks
  // take as the order of the lines.
  static std::vector<StrTxtNew> Texts(TTextrb* tt) {
    std::vector<StrTxtNew> r;
    for (int32_t i = 0; i < tt->Structur->Count(); ++i)
      if (auto* t = dynamic_cast<TText*>(tt->Structur->Items(i))) r.push_back(t->Tte);
    return r;
  }
  TOvParamsText& Text() { return OvParams()->Text(); }

  TOblOkn* Okn = nullptr;
  std::string Dir;
};

// In these rows Lines1 is the whole number of steps in H - 120 for block kind 1 and in H - 50 for
// kind 2. With H 297 and height 5 the step is 10, and 177 / 10 gives 17; with kind 2 and height
// 3.5, 247 / 7 gives 35. X1 plus Width is W - 15 throughout, and a second column starts 185 to the
// left of the first.
TEST_F(KomTTTest, TheLayoutTable) {
  struct TCase {
    double W, H, Ht;
    int32_t Nomf, Kratf, Form;
    double Width;
    int32_t Kind, Lines1, Lines2;
    double Bottom1, X1, X2;
  };
  const std::vector<TCase> cases{
      {210, 297, 5, 4, 1, 1, 165, 1, 17, 0, 90, 30, 0},      // A4, form 1
      {210, 297, 3.5, 4, 1, 2, 165, 2, 35, 0, 40, 30, 0},    // A4, form 2
      {420, 297, 3.5, 4, 2, 3, 175, 1, 25, 0, 90, 230, 0},   // two times A4: no second column
      {420, 297, 3.5, 3, 1, 1, 175, 1, 25, 32, 90, 230, 45}, // A3, form 1
      {594, 420, 7, 2, 1, 1, 175, 1, 21, 28, 90, 404, 219},
      {594, 420, 7, 2, 1, 4, 175, 2, 26, 27, 40, 404, 219}, // form 4: kind 2, + 1
  };
  for (const TCase& c : cases) {
    // The height is the last argument here but the third value of a row, so a new row must follow
    // the order of TCase.
    const TTTLayout l = TechRequirementsLayout(c.W, c.H, c.Nomf, c.Kratf, c.Form, c.Ht);
    SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H) + " form " + std::to_string(c.Form));
    EXPECT_EQ(l.Step, 2 * c.Ht);
    EXPECT_EQ(l.Width, c.Width);
    EXPECT_EQ(l.StampKind, c.Kind);
    EXPECT_EQ(l.Lines1, c.Lines1);
    EXPECT_EQ(l.Lines2, c.Lines2);
    EXPECT_EQ(l.Bottom1, c.Bottom1);
    EXPECT_EQ(l.X1, c.X1);
    // X2 has a meaning just for layouts with a second column, so rows without one leave it
    // unchecked.
    if (c.Lines2 > 0) EXPECT_EQ(l.X2, c.X2);
  }
  // H - 50 exactly a multiple of the step: the last line on the bottom.
  EXPECT_EQ(TechRequirementsLayout(210, 297, 4, 1, 2, 9.5).Lines1, 13);
  EXPECT_EQ(TechRequirementsLayout(210, 297, 4, 1, 2, 9.5 + 1e-9).Lines1, 12);
}

TEST_F(KomTTTest, OnA4ItemsStandAtX30AboveTheTitleBlock) {
  Frame(210, 297, 4, 1, 2);
  TOtkat* undo = GetTekOtkat();
  const int32_t records = undo->Count();
  // Set to values other than 75 and 1 on purpose, so that the checks below show the placing
  // overrides them.
  Text().Suzhenie = 0.8;
  Text().NakSimStr = 90;
  ASSERT_TRUE(PlaceTechRequirements({"    1. a", "    2. b", "    3. c"}, 3.5));
  EXPECT_EQ(Gpr().TekSoobsh, "");
  EXPECT_EQ(Okn->Vtekwid, 1); // the previous view back
  const std::vector<TTextrb*> tt = Structures(Sheet());
  ASSERT_EQ(tt.size(), 1u);
  // Three texts make one record, as they are placed inside one structure.
  EXPECT_EQ(undo->Count(), records + 1);
  const std::vector<StrTxtNew> t = Texts(tt[0]);
  ASSERT_EQ(t.size(), 3u);
  // The last line stands on the bottom at 40 and the others are stacked above it by the step of 7:
  // 40, 47, 54. A short text therefore sits low on the sheet and does not hang from the top.
  const double ys[] = {54, 47, 40};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(t[i].tp.xp, 30, 1e-9);
    EXPECT_NEAR(t[i].tp.yp, ys[i], 1e-9);
    EXPECT_EQ(t[i].hsim, 3.5);
    EXPECT_EQ(t[i].naksim, 75);
    EXPECT_EQ(t[i].sug, 1);
    EXPECT_EQ(t[i].nakstr, 0);
  }
  EXPECT_EQ(t[0].txt, "    1. a");
  // At height 3.5 the second entry of the colour table is used; the two-column test below, at
  // height 7, gets the first.
  EXPECT_EQ(tt[0]->Structur->Items(0)->ColorEl.Color, 0x222222u);
  // The text settings keep the slant and width factor.
  EXPECT_EQ(Text().NakSimStr, 75);
  EXPECT_EQ(Text().Suzhenie, 1);
}

TEST_F(KomTTTest, ThirtyFiveLinesFitOnA4AndAThirtySixthIsARemainder) {
  Frame(210, 297, 4, 1, 2);
  ASSERT_TRUE(PlaceTechRequirements(Items(35), 3.5));
  std::vector<TTextrb*> tt = Structures(Sheet());
  ASSERT_EQ(tt.size(), 1u);
  // A full column: 34 steps of 7 above the bottom at 40 give 278.
  EXPECT_NEAR(Texts(tt[0]).front().tp.yp, 278, 1e-9);
  EXPECT_NEAR(Texts(tt[0]).back().tp.yp, 40, 1e-9);
  const int32_t count = Sheet()->Count();
  const int32_t records = GetTekOtkat()->Count();
  // One line over the limit refuses the whole text. Elements, undo records and the current view
  // must be as before, so no part of the 35 that would fit may stay behind.
  EXPECT_FALSE(PlaceTechRequirements(Items(36), 3.5));
  EXPECT_EQ(Gpr().TekSoobsh, "остаток > 0");
  EXPECT_EQ(Sheet()->Count(), count);
  EXPECT_EQ(GetTekOtkat()->Count(), records);
  EXPECT_EQ(Okn->Vtekwid, 1);
  EXPECT_FALSE(PlaceTechRequirements({}, 3.5));
  EXPECT_EQ(Gpr().TekSoobsh, "Файл пуст");
}

// Thirty lines at a step of 14. The first column takes its full 21 lines, from 370 down to 90, and
// the other 9 go to the second column, on the left. That one is also filled from its bottom: 132 -
// 8 * 14 = 20.
TEST_F(KomTTTest, TwoColumnsBesideTheTitleBlock) {
  Frame(594, 420, 2, 1, 1);
  ASSERT_TRUE(PlaceTechRequirements(Items(30), 7));
  const std::vector<TTextrb*> tt = Structures(Sheet());
  ASSERT_EQ(tt.size(), 1u);
  const std::vector<StrTxtNew> t = Texts(tt[0]);
  ASSERT_EQ(t.size(), 30u);
  for (size_t i = 0; i < 21; ++i) {
    EXPECT_NEAR(t[i].tp.xp, 404, 1e-9) << i;
    EXPECT_NEAR(t[i].tp.yp, 370 - 14.0 * static_cast<double>(i), 1e-9) << i;
  }
  for (size_t i = 21; i < 30; ++i) {
    EXPECT_NEAR(t[i].tp.xp, 219, 1e-9) << i;
    EXPECT_NEAR(t[i].tp.yp, 132 - 14.0 * static_cast<double>(i - 21), 1e-9) << i;
  }
  EXPECT_EQ(t[21].txt, "    22. Пункт");
  EXPECT_EQ(tt[0]->Structur->Items(0)->ColorEl.Color, 0x111111u);
  // The capacity is 21 + 28 = 49 lines, as in the layout table, so 50 is the first count refused.
  EXPECT_TRUE(PlaceTechRequirements(Items(49), 7));
  EXPECT_FALSE(PlaceTechRequirements(Items(50), 7));
  EXPECT_EQ(Gpr().TekSoobsh, "остаток > 0");
}

TEST_F(KomTTTest, AHeightOutside2To100IsReportedAndPlacedAt5) {
  Frame(210, 297, 4, 1, 2);
  TFormTT f;
  EXPECT_TRUE(f.PlaceEnabled);
  f.Memo = {"    1. a"};
  f.ComboBoxHtxt = "150";
  // A height out of range does not stop the placing: the message is shown, the height becomes 5
  // and the text is placed with it.
  EXPECT_TRUE(f.Place());
  ASSERT_FALSE(Dialogs.Shown.empty());
  EXPECT_EQ(Dialogs.Shown[0], "Значение должно быть в интервале от 2 до 100");
  EXPECT_EQ(f.Hstxt, 5);
  const std::vector<TTextrb*> tt = Structures(Sheet());
  ASSERT_EQ(tt.size(), 1u);
  EXPECT_EQ(Texts(tt[0])[0].hsim, 5);
  // A failed placing shows the editor's message and leaves the reason
  // emptied.
  Dialogs.Shown.clear();
  TFormTT g;
  g.Memo = Items(40);
  g.ComboBoxHtxt = "3.5";
  // True does not mean that the text was placed. Forty lines exceed the 35 that fit, yet the
  // result is true and the failure shows in the message alone.
  EXPECT_TRUE(g.Place());
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Dialogs.Shown[0], TTNotPlacedMessage);
  EXPECT_EQ(Gpr().TekSoobsh, "");
  // Nothing for an empty memo.
  TFormTT e;
  e.Memo = {""};
  // A memo of one empty line counts as empty, and false is the answer.
  EXPECT_FALSE(e.Place());
}

TEST_F(KomTTTest, TheHeightBoxFiltersAndChecks) {
  TFormTT f;
  EXPECT_EQ(f.HeightKeyPress(U'7'), U'7');
  // A zero swallows the key, so letters and the minus sign never reach the box.
  EXPECT_EQ(f.HeightKeyPress(U'x'), 0u);
  EXPECT_EQ(f.HeightKeyPress(U'-'), 0u);
  f.ComboBoxHtxt = "7.0";
  // Enter is swallowed too, but first takes the text of the box over into Hstxt.
  EXPECT_EQ(f.HeightKeyPress(13), 0u);
  EXPECT_EQ(f.Hstxt, 7);
  EXPECT_TRUE(f.MemoEnter());
  f.ComboBoxHtxt = "1001";
  // The memo can be entered with a height up to 1000, a wider limit than the 2 to 100 that Place
  // checks.
  EXPECT_FALSE(f.MemoEnter());
  f.ComboBoxHtxt = "1000";
  EXPECT_TRUE(f.MemoEnter());
  EXPECT_EQ(TFormTT::HeightItems(), (std::vector<std::string>{"5.0", "3.5", "7.0", "10.0"}));
  EXPECT_EQ(TFormTT::TemplateItems().size(), 11u);
}

TEST_F(KomTTTest, TheEditorStartsWithANewItemAndKeepsTheNumbering) {
  TFormTT f;
  EXPECT_FALSE(f.PlaceEnabled); // no frame
  EXPECT_FALSE(f.es_TT);
  EXPECT_EQ(f.Memo, (std::vector<std::string>{"    1. "}));
  EXPECT_EQ(f.CaretColumn, 7);
  EXPECT_EQ(f.CountStrMemo, 1);
  EXPECT_EQ(f.Header, "1:8");
  f.CaretLine = 2;
  f.CaretColumn = 4;
  f.UpdateHeader();
  EXPECT_EQ(f.Header, "3:5");

  // Deleting the line of item 2 of four.
  f.Memo = {"    1. a", "    2. b", "    3. c", "    4. d"};
  // MemoChange tells a deletion from the line count it stored last time. After the memo is
  // assigned directly it has to be called once, here to store 4, or the erase below would not be
  // seen as a loss of a line.
  f.MemoChange();
  f.Memo.erase(f.Memo.begin() + 1);
  f.CaretLine = 1;
  f.CaretColumn = 3;
  // Three lines against the stored 4 start the renumbering: c becomes item 2 and d item 3, with
  // the caret left where it was.
  f.MemoChange();
  EXPECT_EQ(f.Memo, (std::vector<std::string>{"    1. a", "    2. c", "    3. d"}));
  EXPECT_EQ(f.CountStrMemo, 3);
  EXPECT_EQ(f.CaretColumn, 3);
  // A line added renumbers nothing.
  f.Memo.insert(f.Memo.begin(), "    7. z");
  f.MemoChange();
  EXPECT_EQ(f.Memo[0], "    7. z");
  EXPECT_EQ(f.CountStrMemo, 4);

  // "Вставить номер пункта" on the plain line after item 2 of three.
  f.Memo = {"    1. a", "    2. b", "x", "    3. c"};
  f.MemoChange();
  f.CaretLine = 2;
  f.CaretColumn = 1;
  // The plain line continues the count of the item above it and gets 3, so the old item 3 moves on
  // to 4. The caret shifts by the seven characters put in front, from 1 to 8.
  f.InsertItemNumber();
  EXPECT_EQ(f.Memo, (std::vector<std::string>{"    1. a", "    2. b", "    3. x", "    4. c"}));
  EXPECT_EQ(f.CaretColumn, 8);
  f.InsertItemNumber(); // already numbered
  EXPECT_EQ(f.Memo[2], "    3. x");

  // "Удалить номер пункта" on item 2 of three.
  f.Memo = {"    1. a", "    2. b", "    3. c"};
  f.CaretLine = 1;
  // The line count stays at three, so this renumbering comes from the removal of the number itself
  // and not from a line lost.
  f.DeleteItemNumber();
  EXPECT_EQ(f.Memo, (std::vector<std::string>{"    1. a", "b", "    2. c"}));
  f.DeleteItemNumber(); // a plain line
  EXPECT_EQ(f.Memo[1], "b");

  f.NewDocument();
  EXPECT_EQ(f.Memo, (std::vector<std::string>{"    1. "}));
  EXPECT_EQ(f.CaretColumn, 7);
}

TEST_F(KomTTTest, ADosFileTurnsIntoItsLettersAndSavingWritesWindows1251) {
  { std::ofstream(Dir + "dos.txt", std::ios::binary) << "\x8F\xE0\xA8\xA2\xA5\xE2\r\nabc"; }
  TFormTT f;
  f.OpenFile(Dir + "dos.txt");
  EXPECT_EQ(f.Memo, (std::vector<std::string>{"ЏаЁўҐв", "abc"}));
  EXPECT_EQ(f.CountStrMemo, 2);
  f.FormatDos();
  // The file's bytes were first read as Windows-1251. Moving them gives the letters: 0x8F + 0x40 =
  // 0xCF is П, and 0xE0 + 0x10 = 0xF0 is р.
  EXPECT_EQ(f.Memo, (std::vector<std::string>{"Привет", "abc"}));
  // The whole shifted ranges: 0x80..0xAF by 0x40, 0xE0..0xEF by 0x10.
  std::string all;
  for (int c = 0x80; c <= 0xAF; ++c)
    if (c != 0x98) all += static_cast<char>(c);
  for (int c = 0xE0; c <= 0xEF; ++c)
    all += static_cast<char>(c);
  f.Memo = {AnsiToUtf8(all), "ÿя€"};
  f.FormatDos();
  std::string expected;
  for (int c = 0x80; c <= 0xAF; ++c)
    if (c != 0x98) expected += static_cast<char>(c + 0x40);
  for (int c = 0xE0; c <= 0xEF; ++c)
    expected += static_cast<char>(c + 0x10);
  EXPECT_EQ(Utf8ToAnsi(f.Memo[0]), expected);
  // No Windows-1251 code, beyond the ranges, the euro sign at 0x88.
  EXPECT_EQ(f.Memo[1], "ÿяИ");

  f.Memo = {"    1. Покрыть лаком"};
  f.SaveFile(Dir + "out.txt");
  const std::vector<uint8_t> bytes = ReadFileBytes(Dir + "out.txt");
  // Seven characters of prefix, thirteen of text and the line end of two bytes; with one byte a
  // character that makes 22.
  ASSERT_EQ(bytes.size(), 22u);
  EXPECT_EQ(bytes[7], 0xCF);
  EXPECT_EQ(bytes[20], 0x0D);
  EXPECT_EQ(bytes[21], 0x0A);
  // A separate program decodes the file, so a mistake shared by the project's own reading and
  // writing cannot pass unnoticed.
  FILE* p = ::popen(("iconv -f CP1251 -t UTF-8 " + Dir + "out.txt").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (size_t n = std::fread(buf, 1, sizeof buf, p))
    out.append(buf, n);
  ASSERT_EQ(::pclose(p), 0);
  EXPECT_EQ(out, "    1. Покрыть лаком\r\n");
}

TEST_F(KomTTTest, EarlierRequirementsAreReplacedOnlyWhenTheNewOnesFit) {
  Frame(210, 297, 4, 1, 2);
  NewLin(Sheet(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 1, 1}); // nearer to the point than anything
  AddRequirements(Sheet(), {"    1. старое", "продолжение"});
  // The new layer becomes the active one, so the new requirements go to layer 2 while the earlier
  // ones lie in layer 1; the replacing has to work across both.
  TOblBufer* layer2 = Okn->Items(0)->AddActiveLayer(2, "Слой 2");
  ASSERT_NE(layer2, nullptr);
  // The point lies on the line drawn above. A search that took the nearest element of whatever
  // kind would end at that line and miss the requirements.
  CommandState2D().Point = {0, 0};
  const int32_t before = Sheet()->Count();

  TFormTT f;
  EXPECT_TRUE(f.es_TT);
  EXPECT_TRUE(f.PlaceEnabled);
  EXPECT_EQ(f.Memo, (std::vector<std::string>{"    1. старое", "продолжение"}));
  EXPECT_EQ(Okn->Vtekwid, 1);

  // Too much text: the earlier requirements stay.
  f.Memo = Items(40);
  f.ComboBoxHtxt = "3.5";
  // The earlier text may be removed only after the new one is known to fit, otherwise a failed
  // placing would leave the sheet with neither.
  EXPECT_TRUE(f.Place());
  EXPECT_EQ(Sheet()->Count(), before);
  EXPECT_EQ(Structures(Sheet()).size(), 1u);
  EXPECT_EQ(layer2->Count(), 0);

  TOtkat* undo = GetTekOtkat();
  const int32_t records = undo->Count();
  f.Memo = {"    1. новое"};
  EXPECT_TRUE(f.Place());
  EXPECT_TRUE(Structures(Sheet()).empty());
  EXPECT_EQ(Sheet()->Count(), before - 1); // the frame and the line stay
  EXPECT_EQ(Sheet()->Items(0)->nom, KindStamp);
  EXPECT_EQ(Sheet()->Items(1)->nom, KindLin);
  ASSERT_EQ(Structures(layer2).size(), 1u);
  EXPECT_EQ(Texts(Structures(layer2)[0])[0].txt, "    1. новое");
  // One undo takes both back.
  EXPECT_GT(undo->Count(), records);
  undo->Get();
  EXPECT_EQ(layer2->Count(), 0);
  ASSERT_EQ(Structures(Sheet()).size(), 1u);
  EXPECT_EQ(Texts(Structures(Sheet())[0])[0].txt, "    1. старое");
  EXPECT_EQ(Sheet()->Count(), before);
}

// The editor looks for earlier requirements in layer 1 of the sheet. Those in layer 2 are not
// loaded into the memo, so the new ones are placed beside them and the layer ends with two
// structures.
TEST_F(KomTTTest, RequirementsOutsideLayer1AreNotFoundAndAreKept) {
  Frame(210, 297, 4, 1, 2);
  TOblBufer* layer2 = Okn->Items(0)->AddActiveLayer(2, "Слой 2");
  AddRequirements(layer2, {"    1. в другом слое"});
  TFormTT f;
  EXPECT_FALSE(f.es_TT);
  EXPECT_EQ(f.Memo, (std::vector<std::string>{"    1. "}));
  f.Memo = {"    1. новое"};
  EXPECT_TRUE(f.Place());
  EXPECT_EQ(Structures(layer2).size(), 2u);
}

TEST_F(KomTTTest, WithoutAFrameNothingIsPlaced) {
  // A frame of a drawing view does not count for the sheet.
  TGprGuard<TOblBufer*> structur(Gpr().TekStructur);
  NewStamp(Okn->Items(1)->Items(1), TStampFormat{4, 1, 0, false});
  const int32_t records = GetTekOtkat()->Count();
  // The stamp was put into view 1, so the sheet has no frame and the placing stops before it
  // touches the layer or the undo list.
  EXPECT_FALSE(PlaceTechRequirements({"    1. a"}, 5));
  EXPECT_EQ(Gpr().TekSoobsh, TTNoFrameMessage);
  EXPECT_EQ(Sheet()->Count(), 0);
  EXPECT_EQ(GetTekOtkat()->Count(), records);
}

TEST_F(KomTTTest, TheCommandOpensTheEditorOnce) {
  int shown = 0;
  SetTTDialog([&shown](TFormTT& f) {
    ++shown;
    EXPECT_EQ(f.Memo, (std::vector<std::string>{"    1. "}));
    // False closes the editor without placing; the command must then end by itself and not open it
    // again.
    return false;
  });
  StartCommand(cmOformTT);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
}

} // namespace
} // namespace orv::test
