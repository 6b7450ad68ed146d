// The specification sheets: the wrapping rule, the number of sheets and
// windows (wrapped rows counted), the title-block texts and captions, and
// the lines and texts of a sheet, built into windows of a test host over
// recording paint boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Commands2DTestSupport.h"
#include "ShtampTestSupport.h"
#include "commands2d/FormShtamp.h"
#include "commands2d/FormSpecif.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "platform/StrUtils.h"
#include "view3d/ChildForm.h"

namespace orv::test {
namespace {

constexpr double Pi = std::numbers::pi;

TEST(WrapSpecText, BreaksAtBlanksAndKeepsStandardsWithTheirNumbers) {
  struct TCase {
    const char* text;
    int32_t limit;
    std::vector<std::string> lines; // trimmed
  };
  // Lengths are in characters. In the first case "Болт М8х40 ГОСТ" has 15 and the number would
  // make it 23, above 18. A break before the number would part it from "ГОСТ", so the break moves
  // before that word. A word longer than the limit is left whole on its own line.
  const TCase cases[] = {
      {"Болт М8х40 ГОСТ 7798-70", 18, {"Болт М8х40", "ГОСТ 7798-70"}},
      {"Лента кромочная ТУ 2245-001", 20, {"Лента кромочная", "ТУ 2245-001"}},
      {"Шайба 8 ОСТ 1234-80 цинк", 12, {"Шайба 8", "ОСТ 1234-80", "цинк"}},
      {"Покрытие лак в два слоя", 20, {"Покрытие лак в два", "слоя"}},
      {"Покрытие лак в два слоя", 23, {"Покрытие лак в два слоя"}},  // not above the limit
      {"Покрытиелаквдваслоя.....", 5, {"Покрытиелаквдваслоя....."}}, // no blank
      {"Короткое Длиннющееслово хвост", 4, {"Короткое", "Длиннющееслово", "хвост"}},
      {"ГОСТ 7798-70 болт", 12, {"ГОСТ", "7798-70 болт"}}, // the first word: no exception
      {"Сталь ЛГОСТ 1050", 12, {"Сталь ЛГОСТ", "1050"}},   // not a word of its own
      {"", 10, {}},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> got;
    // Lines may keep the blank they were broken at, so they are trimmed before the comparison.
    for (const std::string& l : WrapSpecText(c.text, c.limit))
      got.push_back(Trim(l));
    EXPECT_EQ(got, c.lines) << c.text << " / " << c.limit;
  }
}

// A document window of the host with a 2D window's logic over a recording
// paint box.
class TSpecSheet : public TCustomChild, public TTestChildSite {
public:
  explicit TSpecSheet(IMainForm* host) : TCustomChild(host), Core(this, &Box) {}
  // These overrides do nothing, or just report success, as the tests neither save nor insert
  // through a sheet window.
  void MakeAutosave() override {}
  bool SaveToFile(bool, const std::string&) override { return true; }
  void InsertFragment() override {}
  int32_t UID() const override { return TCustomChild::UID(); }
  // Passed on to TCustomChild, so that the caption is kept in the one place the tests read it
  // from.
  std::string Caption() const override { return TCustomChild::Caption(); }
  void SetCaption(const std::string& value) override { TCustomChild::SetCaption(value); }

  // Declared before Core, which gets its address: the paint box is then constructed first and
  // destroyed last.
  TRecordingPaintBox2D Box{400, 600};
  TChild2D Core;
};

// Building a sheet set runs the title-block dialog and then asks the window maker for one window
// per sheet. This fixture supplies both, and the fields at the end steer the dialog and collect
// the results.
class SpecSheetsTest : public TShtampDialogTest {
protected:
  void SetUp() override {
    TShtampDialogTest::SetUp();
    // The cells of the first sheet carry the designation, the name and the number of sheets; those
    // of the following sheets the designation and the sheet number. The files must exist before a
    // form is loaded from them.
    WriteShtampCells(Dir + "Stampl1t.dat",
                     {ShtampCell(65, 25, 185, 40, "Номер детали", 1),
                      ShtampCell(65, 0, 120, 25, "Наименование детали", 3),
                      ShtampCell(120, 15, 135, 20, "Лит.", 1, true), ShtampCell(165, 15, 185, 20, "Листов", 1)});
    WriteShtampCells(Dir + "Stampl2.dat",
                     {ShtampCell(65, 0, 175, 15, "Номер детали", 1), ShtampCell(175, 0, 185, 8, "Лист", 1)});
    SetMainFormIntf(&Host);
    // The maker in force before is kept and put back in TearDown.
    FOldMaker = SetSheetWindowMaker([this](IMainForm* host) {
      TSpecSheet* w = TCustomChild::Create<TSpecSheet>(host);
      // Kept here as well as in Windows, so that each window made is freed, even one that the
      // build does not hand over.
      Made.push_back(w);
      return TSheetWindow{w, &w->Core};
    });
    SetShtampDialog([this](TFormShtamp& f) {
      ++DialogRuns;
      // Cells are found by name, not by index, so the texts do not depend on the order in the cell
      // file.
      for (int32_t i = 0; i < f.List().Count(); ++i) {
        tGrafa& c = f.List().Items(i)->Grafa;
        if (c.fics_txt == "Номер детали") c.s[0] = Designation;
        if (c.fics_txt == "Наименование детали") c.s = Name;
      }
      return Accept;
    });
    // The new document is the current one, which the tests expect to find current again after a
    // build.
    Document = NewOknObl();
  }
  void TearDown() override {
    // The windows are freed while the host they were created with is still installed as the main
    // form.
    Document.reset();
    for (TSpecSheet* w : Made)
      w->Free();
    SetShtampDialog(nullptr);
    SetSpecifDialog(nullptr);
    SetSheetWindowMaker(FOldMaker);
    SetMainFormIntf(nullptr);
    TShtampDialogTest::TearDown();
  }
  // Rows count from 1, so row 1 is the first one printed.
  void Fill(int32_t rows) {
    for (int32_t r = 1; r <= rows; ++r)
      Form.Cells[static_cast<size_t>(r)][scName] = "Деталь " + std::to_string(r);
  }
  void Build() { Form.BuildSpecSheets("Шкаф", &Windows); }
  static TListStamp& StampOf(const TSheetWindow& w) {
    return *dynamic_cast<TListStamp*>(w.Core->OknObl()->ListStampOkn.get());
  }
  static std::string CellLine(const TSheetWindow& w, const std::string& name) {
    TListStamp& l = StampOf(w);
    for (int32_t i = 0; i < l.Count(); ++i)
      if (l.Items(i)->Grafa.fics_txt == name) return l.Items(i)->Grafa.s[0];
    // Tells a missing cell from one with an empty line.
    return "<none>";
  }
  // The table layer of a sheet: the current layer of view 1.
  static TOblBufer* Table(const TSheetWindow& w) { return w.Core->OknObl()->Items(1)->Items(1); }
  static std::vector<const TText*> Texts(const TSheetWindow& w, const std::string& s) {
    std::vector<const TText*> r;
    TOblBufer* l = Table(w);
    for (int32_t i = 0; i < l->Count(); ++i)
      if (auto* t = dynamic_cast<const TText*>(l->Items(i)); t && t->Tte.txt == s) r.push_back(t);
    return r;
  }
  // Finds a text by its exact string and its position; null means that it does not stand there.
  // The small tolerance absorbs rounding in computed coordinates.
  static const TText* TextAt(const TSheetWindow& w, const std::string& s, double x, double y) {
    for (const TText* t : Texts(w, s))
      if (std::fabs(t->Tte.tp.xp - x) < 1e-6 && std::fabs(t->Tte.tp.yp - y) < 1e-6) return t;
    return nullptr;
  }
  static std::vector<const TLin*> Lines(const TSheetWindow& w) {
    std::vector<const TLin*> r;
    TOblBufer* l = Table(w);
    for (int32_t i = 0; i < l->Count(); ++i)
      if (auto* t = dynamic_cast<const TLin*>(l->Items(i))) r.push_back(t);
    return r;
  }
  static const TLin* LineAt(const TSheetWindow& w, double x1, double y1, double x2, double y2) {
    for (const TLin* l : Lines(w))
      if (SameLine(l->Tli, LIN{x1, y1, x2, y2}, 1e-6)) return l;
    return nullptr;
  }

  TCommandTestHost Host;
  std::vector<TSpecSheet*> Made;
  std::vector<TSheetWindow> Windows;
  std::unique_ptr<TOblOkn> Document;
  TFormSpecif Form;
  bool Accept = true;
  int32_t DialogRuns = 0;
  std::string Designation;
  std::array<std::string, 3> Name;

private:
  TSheetWindowMaker FOldMaker;
};

TEST_F(SpecSheetsTest, TheNumberOfSheetsFollowsTheLastFilledRow) {
  // The first sheet holds 27 rows and the following ones 30 each, so the limits are 27, 27 + 30 =
  // 57 and 57 + 30 = 87; one row more starts a new sheet.
  const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {27, 1}, {28, 2}, {57, 2}, {58, 3}, {87, 3}, {88, 4}};
  for (const auto& [last, sheets] : cases) {
    TFormSpecif f;
    // One cell in the last row is enough: the empty rows above it still take up their places.
    f.Cells[static_cast<size_t>(last)][scPosition] = "1";
    EXPECT_EQ(LayoutSpecSheets(f.Cells, last, 3.5).size(), static_cast<size_t>(sheets)) << last;
  }
  Fill(87);
  Build();
  ASSERT_EQ(Windows.size(), 3u);
  EXPECT_EQ(CellLine(Windows[0], "Листов"), "3");
  // Sheet 1 has form 3, the others form 4; every sheet is А4 vertical.
  EXPECT_EQ(StampOf(Windows[0]).NomerStamp, 3);
  EXPECT_EQ(StampOf(Windows[1]).NomerStamp, 4);
  for (const TSheetWindow& w : Windows) {
    EXPECT_EQ(StampOf(w).Nomf, 4);
    EXPECT_EQ(StampOf(w).Orienf, 1);
  }
  // Rows 28 and 58 start the following sheets.
  EXPECT_NE(TextAt(Windows[1], "Деталь 28", 111, 270.5), nullptr);
  EXPECT_NE(TextAt(Windows[2], "Деталь 58", 111, 270.5), nullptr);
  // Row 87 is the 30th of this sheet, 29 steps of 8 below the first.
  EXPECT_NE(TextAt(Windows[2], "Деталь 87", 111, 270.5 - 29 * 8), nullptr);
  // The title block is asked for once for the whole set, not once a sheet.
  EXPECT_EQ(DialogRuns, 1);
}

TEST_F(SpecSheetsTest, EightyEightRowsMakeFourWindows) {
  Fill(88);
  Build();
  ASSERT_EQ(Windows.size(), 4u);
  EXPECT_EQ(CellLine(Windows[0], "Листов"), "4");
  // The one row too many stands at the top of a sheet of its own.
  EXPECT_NE(TextAt(Windows[3], "Деталь 88", 111, 270.5), nullptr);
}

// A wrapped row needs more room: the count written is the count made.
TEST_F(SpecSheetsTest, WrappedRowsAreCountedInTheSheets) {
  Fill(27);
  // The 27 rows would just fill the first sheet. This note takes two lines, at 270.5 and 262.5, so
  // row 2 moves to 254.5 and row 27 no longer fits.
  Form.Cells[1][scNote] = "Покрытие лак в два слоя";
  Build();
  ASSERT_EQ(Windows.size(), 2u);
  EXPECT_EQ(CellLine(Windows[0], "Листов"), "2");
  EXPECT_NE(TextAt(Windows[0], "Покрытие лак в два", 184, 270.5), nullptr);
  EXPECT_NE(TextAt(Windows[0], "слоя", 184, 262.5), nullptr);
  EXPECT_NE(TextAt(Windows[0], "Деталь 2", 111, 254.5), nullptr);
  EXPECT_NE(TextAt(Windows[1], "Деталь 27", 111, 270.5), nullptr);
}

TEST_F(SpecSheetsTest, AnEmptyTableOrCancelMakesNoSheet) {
  Build();
  // The dialog runs even for an empty table; the sheets are what is left out.
  EXPECT_EQ(DialogRuns, 1);
  EXPECT_TRUE(Windows.empty());
  EXPECT_EQ(Gpr().TekOkn, Document.get());
  // Cancel: nothing made, the current document as it was.
  Fill(3);
  Accept = false;
  // Counted before the build, to show that a cancelled run adds nothing to the user's own drawing.
  const size_t layers = Document->Items(1)->Items(1)->Count();
  Build();
  EXPECT_EQ(DialogRuns, 2);
  EXPECT_TRUE(Windows.empty());
  // No window was even created, so the dialog is answered before the first one is made.
  EXPECT_TRUE(Made.empty());
  EXPECT_EQ(Gpr().TekOkn, Document.get());
  EXPECT_EQ(Gpr().TekWid, Document->Items(1));
  EXPECT_EQ(static_cast<size_t>(Document->Items(1)->Items(1)->Count()), layers);
  // The title block of the cancelled run is not kept.
  EXPECT_EQ(SpecShtamp(), nullptr);
}

TEST_F(SpecSheetsTest, CaptionsComeFromTheTitleBlockOrTheFileName) {
  Fill(1);
  Designation = "ОВ.02";
  Name = {"Тумба", "", ""};
  Build();
  ASSERT_EQ(Windows.size(), 1u);
  // The caption is the designation, a blank and the name.
  EXPECT_EQ(Windows[0].Window->Caption(), "ОВ.02 Тумба");
  EXPECT_EQ(CellLine(Windows[0], "Листов"), "1");
  EXPECT_EQ(CellLine(Windows[0], "Номер детали"), "ОВ.02");
  // Each sheet is a document of its own and becomes current when created, so the build has to put
  // the earlier one back.
  EXPECT_EQ(Gpr().TekOkn, Document.get());

  // Lines 2 and 3 of the name join it; an empty title block gives the
  // file's base name through the editor's run.
  Name = {"Тумба", "", "прикроватная"};
  Form.Cells[1][scName] = "a";
  Form.BuildSpecSheets("Шкаф", &Windows);
  // The empty second line of the name leaves no double blank between its neighbours.
  EXPECT_EQ(Windows.back().Window->Caption(), "ОВ.02 Тумба прикроватная");
  Designation.clear();
  Name = {};
  const std::string file = Dir + "Шкаф.spc";
  {
    TFormSpecif f;
    f.Cells[1][scName] = "Стол";
    // Saved from a separate form, so the run below can get "Стол" by loading the file and in no
    // other way.
    f.SaveToFile(file);
  }
  std::vector<TSheetWindow> list;
  // Accepts only if the loaded table is there, so a true result proves the loading too.
  SetSpecifDialog([](TFormSpecif& f) { return f.Cells[1][scName] == "Стол"; });
  EXPECT_TRUE(RunSpecifDialog(file, &list));
  ASSERT_EQ(list.size(), 1u);
  // The file name without its folder and extension.
  EXPECT_EQ(list[0].Window->Caption(), "Шкаф");
}

TEST_F(SpecSheetsTest, HeaderColumnsRowsAndTexts) {
  // One row with a section header as its name and one ordinary row, so that underlining and the
  // quantity can be checked on the same sheet.
  Form.Cells[1] = {"А4", "", "1", "ОВ.01", "Детали", "", ""};
  Form.Cells[2] = {"", "", "2", "ОВ.02", "Полка", "1000", ""};
  Build();
  ASSERT_EQ(Windows.size(), 1u);
  const TSheetWindow& w = Windows[0];
  // The frame and title block in view 0, for the first sheet of a text document.
  TOblBufer* frameLayer = w.Core->OknObl()->Items(0)->Items(1);
  ASSERT_EQ(frameLayer->Count(), 1);
  auto* stamp = dynamic_cast<TStamp*>(frameLayer->Items(0));
  ASSERT_NE(stamp, nullptr);
  EXPECT_EQ(stamp->Width, 210);
  EXPECT_EQ(stamp->Height, 297);
  EXPECT_EQ(stamp->nstamp, 1);

  struct THead {
    const char* text;
    double x, y, angle, height, k;
  };
  // Angles are in degrees here and in radians in the text. "Формат" alone is compressed, and
  // "Примечание" is set as two texts, one 7 below the other.
  const THead heads[] = {{"Формат", 24.75, 278, 90, 3.5, 0.75}, {"Зона", 30.75, 278, 90, 3.5, 1},
                         {"Поз.", 37.75, 278, 90, 3.5, 1},      {"Обозначение", 55, 282, 0, 5, 1},
                         {"Наименование", 119, 282, 0, 5, 1},   {"Кол.", 180.5, 278.5, 90, 5, 1},
                         {"Приме-", 186, 286, 0, 3.5, 1},       {"чание", 186, 279, 0, 3.5, 1}};
  for (const THead& h : heads) {
    const TText* t = TextAt(w, h.text, h.x, h.y);
    ASSERT_NE(t, nullptr) << h.text;
    EXPECT_NEAR(t->Tte.nakstr, h.angle * Pi / 180, 1e-9) << h.text;
    EXPECT_DOUBLE_EQ(t->Tte.hsim, h.height) << h.text;
    EXPECT_DOUBLE_EQ(t->Tte.sug, h.k) << h.text;
    EXPECT_EQ(t->Tte.naksim, 75);
    EXPECT_EQ(t->Tte.gde_tp, 1);
    EXPECT_EQ(t->ColorEl, Gpr().TablColor[1]);
  }
  // The header line, the column lines down to the title block, the row
  // lines from 269 to 53.
  const TLin* headerLine = LineAt(w, 20, 277, 205, 277);
  ASSERT_NE(headerLine, nullptr);
  EXPECT_EQ(headerLine->tipl, 1);
  // The inner column borders; the outer ones are at 20 and 205. Texts start 1 to the right of a
  // border, as at 33 for 32 and 111 for 110. The lines stop at 45, the top of the title block: 5
  // for the margin and 40 for its height.
  for (double x : {26.0, 32.0, 40.0, 110.0, 173.0, 183.0}) {
    const TLin* l = LineAt(w, x, 292, x, 45);
    ASSERT_NE(l, nullptr) << x;
    EXPECT_EQ(l->tipl, 1);
  }
  int32_t rowLines = 0;
  for (const TLin* l : Lines(w))
    if (l->Tli.xl1 == 20 && l->Tli.xl2 == 205 && l->Tli.yl1 != 277) {
      ++rowLines;
      EXPECT_EQ(l->tipl, 2);
    }
  // From 269 to 53 in steps of 8: 216 / 8 + 1 = 28. The header line at 277 is left out of the
  // count, and the next step, 45, would fall on the edge of the title block.
  EXPECT_EQ(rowLines, 28);
  EXPECT_NE(LineAt(w, 20, 53, 205, 53), nullptr);
  EXPECT_EQ(LineAt(w, 20, 45, 205, 45), nullptr);

  // Row 1 at 270.5, row 2 at 262.5, heights 3.5.
  const TText* pos = TextAt(w, "1", 33, 270.5);
  ASSERT_NE(pos, nullptr);
  EXPECT_DOUBLE_EQ(pos->Tte.hsim, 3.5);
  EXPECT_NE(TextAt(w, "ОВ.01", 41, 270.5), nullptr);
  EXPECT_NE(TextAt(w, "А4", 21, 270.5), nullptr);
  EXPECT_NE(TextAt(w, "ОВ.02", 41, 262.5), nullptr);
  // The section header is underlined under its text.
  const double L = GetTextLength(75, "Детали", 1, 3.5);
  // The underline lies 0.5 below the text's own position and is as long as the text.
  const TLin* under = LineAt(w, 111, 270, 111 + L, 270);
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(under->tipl, 2);
  // The quantity "1000" is centred on 178 and compressed into 10 mm.
  const double q = GetTextLength(75, "1000", 1, 3.5);
  // Guards the check below: compression applies only when the text with 1 of space on each side is
  // wider than the column, 183 - 173 = 10. With a length of 12, for instance, the factor would be
  // 10 / 14.
  ASSERT_GT(q + 2, 10);
  const TText* qty = TextAt(w, "1000", 178 - q / 2, 262.5);
  ASSERT_NE(qty, nullptr);
  EXPECT_NEAR(qty->Tte.sug, 10 / (q + 2), 1e-9);
  // Rows past the table are blanks down to the sheet's last row.
  EXPECT_NE(TextAt(w, " ", 111, 270.5 - 26 * 8), nullptr);
  // The 27th row, 26 steps down, is the last on a first sheet, so nothing stands one step lower.
  EXPECT_EQ(TextAt(w, " ", 111, 270.5 - 27 * 8), nullptr);
}

TEST_F(SpecSheetsTest, ALongNameWrapsAndTheNextRowStartsBelowIt) {
  Form.Cells[1][scName] = "Панель боковая левая с пазом под заднюю стенку и кромкой";
  Form.Cells[2][scName] = "Полка";
  Build();
  ASSERT_EQ(Windows.size(), 1u);
  // The expected lines come from the wrapping function itself, as where they break depends on the
  // width of the letters.
  const std::vector<std::string> lines = SpecCellLines(scName, Form.Cells[1][scName], 3.5);
  // With a single line the checks below would pass without any wrapping.
  ASSERT_GE(lines.size(), 2u);
  for (size_t i = 0; i < lines.size(); ++i) {
    const TText* t = TextAt(Windows[0], lines[i], 111, 270.5 - 8 * static_cast<double>(i));
    ASSERT_NE(t, nullptr) << lines[i];
    // 63 is the width of the name column, from 110 to 173; the length is measured with the
    // compression the text was given.
    EXPECT_LE(GetTextLength(75, lines[i], t->Tte.sug, 3.5), 63 + 1e-9);
  }
  // The next row starts below the last line of the name: after two lines it would stand at 254.5.
  EXPECT_NE(TextAt(Windows[0], "Полка", 111, 270.5 - 8 * static_cast<double>(lines.size())), nullptr);
}

} // namespace
} // namespace orv::test
