// The sheet frame and title block: the lines of each form in their kinds,
// the designation box and its upside-down repeat, the cell layouts, the
// labels, the captions and the line under the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "../doc2d/Doc2DTestSupport.h"
#include "commands2d/Shtamp.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"

namespace orv::test {
namespace {

constexpr double Pi = std::numbers::pi;

// A segment from its first to its second point. Kind 1 is a thick line and 2 a thin one, and the
// same number selects the colour from the table.
struct TSeg {
  double x1, y1, x2, y2;
  int kind;
};

class ShtampTest : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    Gpr().NeRisovat = true;
    // The two entries differ so that a line drawn in the colour of the other kind is noticed by
    // HasLine.
    Gpr().TablColor[1] = {0x111111, false};
    Gpr().TablColor[2] = {0x222222, false};
    Gpr().TekStructur = &Layer;
  }
  void TearDown() override {
    // The layer is a member of the fixture, so the global pointer must be dropped before the
    // fixture is destroyed.
    Gpr().TekStructur = nullptr;
    TDoc2DTest::TearDown();
  }
  tGrafa& AddCell(int16_t l, int16_t t, int16_t r, int16_t b) {
    tGrafa g;
    g.Gr = {l, t, r, b};
    g.h1 = 5, g.h2 = 3.5, g.h3 = 2.5;
    List.Add(g);
    // Returns the list's own cell and not the local one, so that tests can go on changing it
    // between builds.
    return List.Items(List.Count() - 1)->Grafa;
  }
  std::vector<TLin*> Lines() const {
    std::vector<TLin*> r;
    for (int32_t i = 0; i < Layer.Count(); ++i)
      if (auto* l = dynamic_cast<TLin*>(Layer.Items(i))) r.push_back(l);
    return r;
  }
  std::vector<TText*> Texts() const {
    std::vector<TText*> r;
    for (int32_t i = 0; i < Layer.Count(); ++i)
      if (auto* t = dynamic_cast<TText*>(Layer.Items(i))) r.push_back(t);
    return r;
  }
  // The line from a to b in its direction, with its kind.
  bool HasLine(const TSeg& s) const {
    // Direction counts: a line with its ends exchanged is not found. The first line with matching
    // ends decides, and it must also have the colour of its kind and the default width and end
    // values.
    for (TLin* l : Lines()) {
      const LIN& L = l->Tli;
      auto eq = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
      if (eq(L.xl1, s.x1) && eq(L.yl1, s.y1) && eq(L.xl2, s.x2) && eq(L.yl2, s.y2))
        return l->tipl == s.kind && l->ColorEl == Gpr().TablColor[static_cast<size_t>(s.kind)] && l->tolst == -1 &&
               l->tipns == 0 && l->tipks == 0;
    }
    return false;
  }
  const TText* TextOf(const std::string& s) const {
    for (TText* t : Texts())
      if (t->Tte.txt == s) return t;
    return nullptr;
  }
  TOblBufer Layer{1};
  TListStamp List{0};
};

TEST_F(ShtampTest, FollowingSheetOfATextDocumentDrawsForm2a) {
  List.NomerStamp = 4;
  BuildShtamp(List, 210, 297);
  // Made up of 8 lines for the outer and inner frame, 11 for the form (1 thin, 10 thick) and 8 for
  // the side strip. The 4 texts are three side captions and the line under the frame.
  EXPECT_EQ(Lines().size(), 27u);
  EXPECT_EQ(Texts().size(), 4u);
  // Block coordinates are shifted by the block's corner (20,5): a thin line at height 10 from 0 to
  // 65 lands at y 15 from 20 to 85.
  EXPECT_TRUE(HasLine({20, 15, 85, 15, 2}));
  EXPECT_TRUE(HasLine({195, 13, 205, 13, 1}));
  // Outer border thin, inner frame thick.
  EXPECT_TRUE(HasLine({0, 0, 210, 0, 2}));
  EXPECT_TRUE(HasLine({0, 297, 0, 0, 2}));
  EXPECT_TRUE(HasLine({20, 5, 205, 5, 1}));
  EXPECT_TRUE(HasLine({205, 292, 20, 292, 1}));
  // No designation box.
  for (TLin* l : Lines())
    EXPECT_FALSE(std::fabs(l->Tli.yl1 - 278) < 1e-9 && std::fabs(l->Tli.yl2 - 278) < 1e-9);
}

TEST_F(ShtampTest, FirstSheetOfATextDocumentDrawsForm2AndTheSideStrip) {
  List.NomerStamp = 3;
  List.Nomf = 4;
  BuildShtamp(List, 210, 297);
  // Frame, form and side strip in this order; the 20 of the form are its 7 thin and 13 thick
  // lines.
  EXPECT_EQ(Lines().size(), 8u + 20u + 8u);
  // The block from (20,5) to (205,45): its top and left edges.
  EXPECT_TRUE(HasLine({205, 45, 20, 45, 1}));
  EXPECT_TRUE(HasLine({20, 45, 20, 5, 1}));
  EXPECT_TRUE(HasLine({20, 40, 85, 40, 2}));
  EXPECT_TRUE(HasLine({160, 25, 160, 20, 2}));
  // The side strip from (8,5) to (20,150).
  EXPECT_TRUE(HasLine({8, 5, 8, 150, 1}));
  EXPECT_TRUE(HasLine({8, 150, 20, 150, 1}));
  EXPECT_TRUE(HasLine({13, 150, 13, 5, 1}));
  EXPECT_TRUE(HasLine({8, 115, 20, 115, 1}));
  const TText* bottom = TextOf("Копировал" + std::string(18, ' ') + "Формат A4");
  ASSERT_NE(bottom, nullptr);
  // The line under the frame starts 115 to the left of the sheet's right edge: 210 - 115 = 95.
  EXPECT_DOUBLE_EQ(bottom->Tte.tp.xp, 95);
  EXPECT_DOUBLE_EQ(bottom->Tte.tp.yp, 1);
  EXPECT_DOUBLE_EQ(bottom->Tte.hsim, 3.5);
  EXPECT_EQ(bottom->ColorEl, Gpr().TablColor[2]);
}

TEST_F(ShtampTest, EveryFormStaysInsideItsBlockWithItsKindsOfLine) {
  struct TCase {
    int nomer;
    size_t thin, thick;
    double height;
  };
  // Each row has the form number, its thin and thick line counts and the block height. The width
  // is 185 for all four, and coordinates are relative to the block, not the sheet.
  for (TCase c : {TCase{1, 10, 17, 55}, TCase{2, 1, 10, 15}, TCase{3, 7, 13, 40}, TCase{4, 1, 10, 15}}) {
    SCOPED_TRACE(c.nomer);
    const TShtampForm form = ShtampForm(c.nomer);
    EXPECT_EQ(ShtampThinLines(form).size(), c.thin);
    EXPECT_EQ(ShtampThickLines(form).size(), c.thick);
    for (auto list : {ShtampThinLines(form), ShtampThickLines(form)})
      for (const TShtampSegment& s : list) {
        EXPECT_TRUE(s.x1 >= 0 && s.x1 <= 185 && s.x2 >= 0 && s.x2 <= 185);
        EXPECT_TRUE(s.y1 >= 0 && s.y1 <= c.height && s.y2 >= 0 && s.y2 <= c.height);
        EXPECT_TRUE(s.x1 == s.x2 || s.y1 == s.y2); // axis-parallel
      }
  }
  // An unknown number gives an empty form instead of an error.
  EXPECT_TRUE(ShtampThinLines(ShtampForm(0)).empty());
  EXPECT_TRUE(IsDrawingShtamp(1) && IsDrawingShtamp(2));
  EXPECT_FALSE(IsDrawingShtamp(3) || IsDrawingShtamp(4) || IsDrawingShtamp(0));
}

TEST_F(ShtampTest, Form1OnAWideSheetWithTheDesignationBox) {
  List.NomerStamp = 1;
  List.Nomf = 4;
  BuildShtamp(List, 420, 297);
  // 8 frame lines, 27 of the form, 8 of the side strip and 2 for the designation box, whose other
  // two sides are the inner frame.
  EXPECT_EQ(Lines().size(), 45u);
  // The block sits against the right inner frame line: 420 - 5 = 415, less 185 gives 230, and its
  // top is 5 + 55 = 60.
  EXPECT_TRUE(HasLine({415, 60, 230, 60, 1}));
  EXPECT_TRUE(HasLine({230, 60, 230, 5, 1}));
  EXPECT_TRUE(HasLine({370, 40, 370, 25, 2}));
  EXPECT_TRUE(HasLine({20, 278, 90, 278, 1}));
  EXPECT_TRUE(HasLine({90, 278, 90, 292, 1}));
  const TText* bottom = TextOf("Копировал" + std::string(18, ' ') + "Формат A4");
  ASSERT_NE(bottom, nullptr);
  EXPECT_DOUBLE_EQ(bottom->Tte.tp.xp, 305);
  EXPECT_DOUBLE_EQ(bottom->Tte.tp.yp, 1);
}

TEST_F(ShtampTest, DesignationIsRepeatedUpsideDownInItsBox) {
  List.NomerStamp = 1;
  tGrafa& cell = AddCell(65, 40, 185, 55);
  cell.fics_txt = DesignationCellName;
  const std::string longText = "ОРВ.123456.789.012.345-01 Сборочный чертёж изделия";
  for (const std::string& text : {std::string("АБВ.001"), longText}) {
    SCOPED_TRACE(text);
    Layer.AllClear();
    cell.s = {text, "", ""};
    BuildShtamp(List, 297, 210);
    std::vector<const TText*> found;
    for (TText* t : Texts())
      if (t->Tte.txt == text) found.push_back(t);
    // The cell's own text comes first and the repeat second, which is why index 1 is examined
    // below.
    ASSERT_EQ(found.size(), 2u);
    const StrTxtNew& r = found[1]->Tte;
    EXPECT_NEAR(r.nakstr, Pi, 1e-12);
    EXPECT_DOUBLE_EQ(r.tp.yp, 202);
    EXPECT_DOUBLE_EQ(r.hsim, 5);
    // Turned by 180 degrees, the text runs to the left from its start point, so it begins half its
    // length to the right of the middle at 55.5. Over 65 it is squeezed to exactly 65 and starts
    // at 55.5 + 32.5 = 88.
    const double L = GetTextLength(75, text, 1, 5);
    if (L < 65) {
      EXPECT_DOUBLE_EQ(r.sug, 1);
      EXPECT_NEAR(r.tp.xp - L / 2, 55.5, 1e-9);
    } else {
      EXPECT_NEAR(r.sug, 65 / L, 1e-12);
      EXPECT_DOUBLE_EQ(r.tp.xp, 88);
    }
  }
  // Two lines: each at its own baseline with the two-line height.
  Layer.AllClear();
  cell.s = {"АБВ", "ГДЕ", ""};
  BuildShtamp(List, 297, 210);
  const TText* a = nullptr;
  const TText* b = nullptr;
  // The angle separates the repeats from the upright texts, which have the same wording.
  for (TText* t : Texts())
    if (std::fabs(t->Tte.nakstr - Pi) < 1e-9) (t->Tte.txt == "АБВ" ? a : b) = t;
  ASSERT_TRUE(a && b);
  // Upside down, the first line lies lower on the sheet than the second: 197.4 against 203.7.
  EXPECT_NEAR(a->Tte.tp.yp, 210 - 12.6, 1e-9);
  EXPECT_NEAR(b->Tte.tp.yp, 210 - 6.3, 1e-9);
  EXPECT_DOUBLE_EQ(a->Tte.hsim, 3.5);
  // Not repeated on a text-document form, nor for another cell.
  for (int nomer : {3, 4}) {
    Layer.AllClear();
    List.NomerStamp = nomer;
    BuildShtamp(List, 210, 297);
    for (TText* t : Texts())
      EXPECT_FALSE(std::fabs(t->Tte.nakstr - Pi) < 1e-9);
  }
  List.NomerStamp = 2;
  // Form 2 does have the box, so here it is the cell's name alone that prevents the repeat.
  cell.fics_txt = "Наименование детали";
  Layer.AllClear();
  BuildShtamp(List, 297, 210);
  for (TText* t : Texts())
    EXPECT_FALSE(std::fabs(t->Tte.nakstr - Pi) < 1e-9);
}

TEST_F(ShtampTest, RoundedWidthForLinesUnroundedForTexts) {
  List.NomerStamp = 1;
  BuildShtamp(List, 210, 297);
  // Coordinates are copied because the layer is emptied before the second build.
  std::vector<LIN> whole;
  for (TLin* l : Lines())
    whole.push_back(l->Tli);
  Layer.AllClear();
  BuildShtamp(List, 210.4, 297.3);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), whole.size());
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_TRUE(SameLine(lines[i]->Tli, whole[i], 1e-12)) << i;
  const TText* bottom = Texts().back();
  // The text position uses the width as given, 210.4 - 115 = 95.4, although the lines were placed
  // for 210.
  EXPECT_NEAR(bottom->Tte.tp.xp, 95.4, 1e-9);
  EXPECT_EQ(bottom->Tte.txt, "Копировал" + std::string(18, ' ') + "Формат A" + std::to_string(List.Nomf));
}

TEST_F(ShtampTest, SideCaptionsAndTheSlantSetting) {
  // Starts from a different slant to show that building sets 75 itself, and that the setting stays
  // changed afterwards.
  Params().Text().NakSimStr = 90;
  List.NomerStamp = 3;
  BuildShtamp(List, 210, 297);
  EXPECT_EQ(Params().Text().NakSimStr, 75);
  struct TCaption {
    std::string text;
    double y, factor;
  };
  for (const TCaption& c : {TCaption{"Инв. \\45 подл.  Подп. и дата", 6, 0.9}, TCaption{"Взам. инв. \\45", 66, 0.9},
                            TCaption{"Инв. \\45 дубл.  Подп. и дата", 90, 1}}) {
    SCOPED_TRACE(c.text);
    const TText* t = TextOf(c.text);
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->Tte.tp.xp, 12);
    EXPECT_DOUBLE_EQ(t->Tte.tp.yp, c.y);
    // A quarter turn makes the captions run upwards along the strip, all from x 12.
    EXPECT_NEAR(t->Tte.nakstr, Pi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(t->Tte.hsim, 3);
    EXPECT_DOUBLE_EQ(t->Tte.sug, c.factor);
    EXPECT_EQ(t->Tte.naksim, 75);
  }
}

// The user lines of an entry cell (form 3, W 210: the block at (20,5)).
TEST_F(ShtampTest, EntryCellLayouts) {
  struct TLine {
    std::string text;
    double x, y, h;
  };
  struct TCase {
    std::array<std::string, 3> s;
    std::vector<TLine> shown;
  };
  // The cell is 15 high with its bottom at y 5, and free height is shared equally. Two lines of
  // 3.5 leave 8, so three gaps of 2.667: baselines at 20 - 2.667 - 3.5 = 13.833 and 5 + 2.667 =
  // 7.667. The x is 20 + 70 + 2 = 92. Lines are shown only if filled from the first without a gap.
  const std::vector<TCase> cases = {
      {{"А", "", ""}, {{"А", 92, 10, 5}}},
      {{"А", "Б", ""}, {{"А", 92, 13.833333, 3.5}, {"Б", 92, 7.666667, 3.5}}},
      {{"А", "Б", "В"}, {{"А", 92, 15.625, 2.5}, {"Б", 92, 11.25, 2.5}, {"В", 92, 6.875, 2.5}}},
      {{"", "Б", "В"}, {}},
      {{"А", "", "В"}, {}},
      {{"", "", "В"}, {}},
  };
  List.NomerStamp = 3;
  tGrafa& cell = AddCell(70, 0, 120, 15);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.s[0] + "|" + c.s[1] + "|" + c.s[2]);
    Layer.AllClear();
    cell.s = c.s;
    BuildShtampTexts(List, 210, 297);
    auto texts = Texts();
    ASSERT_EQ(texts.size(), c.shown.size() + 4); // + captions and the bottom line
    for (size_t i = 0; i < c.shown.size(); ++i) {
      const StrTxtNew& t = texts[i]->Tte;
      EXPECT_EQ(t.txt, c.shown[i].text);
      EXPECT_NEAR(t.tp.xp, c.shown[i].x, 1e-6);
      EXPECT_NEAR(t.tp.yp, c.shown[i].y, 1e-6);
      EXPECT_DOUBLE_EQ(t.hsim, c.shown[i].h);
      EXPECT_DOUBLE_EQ(t.sug, 1);
      EXPECT_EQ(t.naksim, 75);
      EXPECT_EQ(t.nakstr, 0);
    }
  }
}

TEST_F(ShtampTest, EntryCellFitsAndCentres) {
  List.NomerStamp = 3;
  tGrafa& cell = AddCell(70, 0, 120, 15);
  cell.centr = true;
  cell.s = {"Стол", "", ""};
  BuildShtampTexts(List, 210, 297);
  const StrTxtNew& shortLine = Texts()[0]->Tte;
  const double L = GetTextLength(75, "Стол", 1, 5);
  // The middle of the text falls on the middle of the cell, (70 + 120) / 2 = 95 in the block.
  EXPECT_NEAR(shortLine.tp.xp + L / 2, 20 + 95, 1e-9);
  Layer.AllClear();
  cell.centr = false;
  const std::string wide = "Стол письменный однотумбовый";
  cell.s = {wide, "", ""};
  BuildShtampTexts(List, 210, 297);
  const StrTxtNew& longLine = Texts()[0]->Tte;
  ASSERT_GT(GetTextLength(75, wide, 1, 5), 46);
  // The usable width is 46, the cell's 50 less a margin of 2 on each side. A longer text is
  // narrowed to it and starts at the left margin.
  EXPECT_NEAR(longLine.sug, 46 / GetTextLength(75, wide, 1, 5), 1e-12);
  EXPECT_DOUBLE_EQ(longLine.tp.xp, 92);
}

TEST_F(ShtampTest, FractionBarSpansTheLongerOfLines2And3) {
  List.NomerStamp = 3;
  tGrafa& cell = AddCell(70, 0, 120, 15);
  cell.lin = true;
  for (bool secondLonger : {true, false}) {
    SCOPED_TRACE(secondLonger);
    Layer.AllClear();
    cell.s = {"12", secondLonger ? "4567" : "4", secondLonger ? "8" : "8901"};
    BuildShtampTexts(List, 210, 297);
    const double L1 = GetTextLength(75, cell.s[0], 1, 2.5);
    const double M = std::max(GetTextLength(75, cell.s[1], 1, 2.5), GetTextLength(75, cell.s[2], 1, 2.5));
    // One factor squeezes the first line and the longer of the other two together, so the whole
    // fraction keeps its proportions.
    const double k = std::min(46 / (L1 + M), 1.0);
    const double g = (15 - 5.0) / 3;
    auto texts = Texts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_DOUBLE_EQ(texts[0]->Tte.tp.xp, 92);
    EXPECT_NEAR(texts[0]->Tte.tp.yp, 5 + 6.25, 1e-9);
    const double a = 92 + L1 * k + 2;
    EXPECT_NEAR(texts[1]->Tte.tp.xp, a, 1e-9);
    EXPECT_NEAR(texts[2]->Tte.tp.xp, a, 1e-9);
    EXPECT_NEAR(texts[1]->Tte.tp.yp, 5 + 15 - g - 2.5, 1e-9);
    EXPECT_NEAR(texts[2]->Tte.tp.yp, 5 + 15 - 2 * (g + 2.5), 1e-9);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Halfway in the gap between the two lines: 8.333 + 2.5 + 1.667 = 12.5, the middle of the
    // cell. Only texts are built here, so the bar is the single line in the layer.
    const double barY = texts[2]->Tte.tp.yp + 2.5 + g / 2;
    EXPECT_TRUE(HasLine({a, barY, a + M * k, barY, 1}));
  }
}

TEST_F(ShtampTest, FixedLabelsFitTheirCell) {
  List.NomerStamp = 3;
  tGrafa& plain = AddCell(120, 15, 135, 20);
  plain.fics = true;
  plain.fics_txt = "Лит.";
  plain.h1 = 2.5;
  tGrafa& squeezed = AddCell(0, 0, 7, 5);
  squeezed.fics = true;
  squeezed.centr = true;
  squeezed.fics_txt = "Изменение";
  squeezed.h1 = 2.5;
  tGrafa& blank = AddCell(7, 0, 17, 5);
  blank.fics = true;
  blank.fics_txt = "   "; // no length: the factor before it remains
  blank.h1 = 2.5;
  BuildShtampTexts(List, 210, 297);
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 3u + 4u);
  EXPECT_DOUBLE_EQ(texts[0]->Tte.sug, 1);
  EXPECT_DOUBLE_EQ(texts[0]->Tte.tp.xp, 20 + 121);
  EXPECT_DOUBLE_EQ(texts[0]->Tte.tp.yp, 5 + 16);
  const double L = GetTextLength(75, "Изменение", 1, 2.5);
  // A label has a margin of 1 on each side, so 5 of the 7 remain. Centred, the squeezed text
  // starts at 20 + (7 - 5) / 2 = 21.
  const double k = 5 / L;
  ASSERT_LT(k, 1);
  EXPECT_NEAR(texts[1]->Tte.sug, k, 1e-12);
  EXPECT_NEAR(texts[1]->Tte.tp.xp, 20 + (7 - L * k) / 2, 1e-12);
  // The blank cell has to come after the squeezed one for this check, because it takes over the
  // factor last computed.
  EXPECT_NEAR(texts[2]->Tte.sug, k, 1e-12);
}

TEST_F(ShtampTest, FrameGoesIntoTheStampStructure) {
  TOblBufer sheet{2};
  TStamp* stamp = NewStamp(&sheet, TStampFormat{4, 1, 1, false});
  ASSERT_NE(stamp, nullptr);
  // Creating the stamp redirects the current structure, so the 36 lines and 4 texts go into it.
  // The sheet gets just the stamp element, and the fixture's layer stays empty.
  ASSERT_EQ(Gpr().TekStructur, stamp->Structur.get());
  List.NomerStamp = 3;
  BuildShtamp(List, 210, 297);
  EXPECT_EQ(sheet.Count(), 1);
  EXPECT_EQ(stamp->Structur->Count(), 36 + 4);
  EXPECT_EQ(Layer.Count(), 0);
}

} // namespace
} // namespace orv::test
