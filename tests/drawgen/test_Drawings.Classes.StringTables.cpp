/*
 * Checks string tables by building small ones, changing counts, texts, merges and scale, and
 * comparing stored sizes or drawn items with numbers worked out in the test. Tests of drawing call
 * Draw first, then pull lines and texts out of the drawer's buffer. Scale and text height live in
 * the global Gpr(), which the fixture resets before a test and some tests override before building
 * a table. Y runs downwards as negative values, so a table's bottom edge is at minus its height.
 */
#include "drawgen/Drawings.Classes.StringTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../doc2d/Doc2DTestSupport.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "drawings/core/Drawings.Params.Formats.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

// Tests that need another scale change TekMstb in their own body; SetUp puts 1 back before the
// next one, so the order of tests does not matter.
class StringTables : public test::TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    Gpr().ParRazRis.VysTxt = 2.5;
    Gpr().TekMstb = 1;
    Gpr().TablColor[2] = TPColor{0x00123456, false};
  }
  // Collects line items in buffer order. The nom check is what makes the static_cast valid. The
  // pointers lead to items in the drawer's buffer, so use them while the drawer is alive.
  static std::vector<TLin*> Lines(const TCustomItemDrawer& d) {
    std::vector<TLin*> out;
    for (int32_t i = 0; i < d.DrBufer()->Count(); ++i)
      if (d.DrBufer()->Items(i)->nom == KindLin) out.push_back(static_cast<TLin*>(d.DrBufer()->Items(i)));
    return out;
  }
  static std::vector<TText*> Texts(const TCustomItemDrawer& d) {
    std::vector<TText*> out;
    for (int32_t i = 0; i < d.DrBufer()->Count(); ++i)
      if (d.DrBufer()->Items(i)->nom == KindText) out.push_back(static_cast<TText*>(d.DrBufer()->Items(i)));
    return out;
  }
  // Measures with the current text height, so expectations follow the font metrics instead of
  // fixed numbers.
  static double Len(const std::string& text) { return GetTextLength(90, text, 1, Gpr().ParRazRis.VysTxt); }
};

// An adapter whose every column has the given width.
class TFixedFormat : public TOutInfoFormat {
public:
  TFixedFormat(int32_t count, double width) {
    for (int32_t i = 0; i < count; ++i)
      AddColumn("c" + std::to_string(i), ctNumber, true, width);
  }
};

TEST_F(StringTables, CountsTakeTheDefaultSizeAndKeepWhatStays) {
  Gpr().TekMstb = 0.5;
  TStringTable t(2, 1);
  EXPECT_DOUBLE_EQ(t.ColWidths(1), 10); // 2 x 2.5 / 0.5
  EXPECT_DOUBLE_EQ(t.RowHeights(0), 10);
  t.SetCells(1, 0, "b");
  // An odd width that no default gives, so a reset by the following SetColCount would show.
  t.SetColWidths(0, 33);
  t.SetColCount(2); // the same count changes nothing
  EXPECT_DOUBLE_EQ(t.ColWidths(0), 33);
  t.SetColCount(3);
  EXPECT_EQ(t.Cells(1, 0), "b");
  EXPECT_EQ(t.Cells(2, 0), "");
  t.SetRowCount(2);
  EXPECT_EQ(t.Cells(2, 1), "");
  t.SetColCount(1);
  t.SetColCount(2);
  EXPECT_EQ(t.Cells(1, 0), ""); // the removed column's text is gone
  // Column 0 kept its 33 and the re-added column got the default 10, giving 43; two rows of 10
  // give 20.
  EXPECT_DOUBLE_EQ(t.Width(), 43);
  EXPECT_DOUBLE_EQ(t.Height(), 20);
  // A new default overwrites existing sizes as well, even the 33 set by hand: 2 x 7 = 14 both
  // ways.
  t.SetDefaultCellSize(7);
  EXPECT_DOUBLE_EQ(t.Width(), 14);
  EXPECT_DOUBLE_EQ(t.Height(), 14);
  t.Clear();
  EXPECT_EQ(t.ColCount(), 0);
  EXPECT_EQ(t.RowCount(), 0);
}

TEST_F(StringTables, CellsOutsideTheTableRaiseTheirErrors) {
  TStringTable t(3, 2);
  // Turns the outcome into a string: the error text, "range" for ERangeError, or empty when the
  // read succeeds. Handlers are tried in order, so ERangeError must come before the general one to
  // be told apart.
  auto message = [&](int32_t c, int32_t r) {
    try {
      t.Cells(c, r);
    } catch (const ERangeError&) {
      return std::string("range");
    } catch (const Exception& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(message(4, 0), "Колонка = 4 не найдена в таблице. Всего колонок = 3");
  EXPECT_EQ(message(3, 1), "Колонка = 3 не найдена в таблице. Всего колонок = 3");
  EXPECT_EQ(message(0, 2), "Строка = 2 не найдена в таблице. Всего строк = 2");
  // A negative index gives ERangeError, while one past the end gives the worded message. The size
  // getters below raise ERangeError in both directions.
  EXPECT_EQ(message(-1, 0), "range");
  EXPECT_EQ(message(0, -1), "range");
  EXPECT_EQ(message(2, 1), "");
  EXPECT_THROW(t.SetCells(3, 0, "x"), Exception);
  EXPECT_THROW(t.ColWidths(3), ERangeError);
  EXPECT_THROW(t.RowHeights(-1), ERangeError);
}

TEST_F(StringTables, MergingTheSameTopLeftCellGrowsOneRegion) {
  TStringTableMerged t(3, 3);
  t.MergeCells(0, 0, 1, 0, 5);
  // The second call names a smaller column range but a larger row range. The region keeps the
  // larger end of each, so it reaches (1, 1), and the later alignment replaces the earlier.
  t.MergeCells(0, 0, 0, 1, 7);
  ASSERT_EQ(t.MergedCells().Count(), 1);
  const TMergedCell& m = *t.MergedCells().Items(0);
  EXPECT_EQ(m.Col2, 1);
  EXPECT_EQ(m.Row2, 1);
  EXPECT_EQ(m.TextAlign, 7);
  t.AlignCell(2, 2, 3);
  EXPECT_EQ(t.MergedCells().Count(), 2);
  EXPECT_EQ(t.MergedCells().FindMergedCell(1, 1), nullptr); // only top-left cells are found
  // c1 and r1 go in as the cell asked about and come back as the region's top-left; on a miss c1
  // keeps its value.
  int32_t c1 = 1, r1 = 1, c2 = 0, r2 = 0, a = 0;
  ASSERT_TRUE(t.MergedCells().GetMergeCell(c1, r1, c2, r2, a));
  EXPECT_EQ(c1, 0);
  EXPECT_EQ(r1, 0);
  EXPECT_EQ(a, 7);
  c1 = 2, r1 = 0;
  EXPECT_FALSE(t.MergedCells().GetMergeCell(c1, r1, c2, r2, a));
  EXPECT_EQ(c1, 2);

  // The shown text of a region comes from its top-left cell, unless the
  // region only joins (alignment -1).
  t.SetCells(0, 0, "top");
  EXPECT_EQ(t.ShownText(1, 1), "top");
  t.MergeCells(0, 0, 0, 0, -1);
  EXPECT_EQ(t.ShownText(1, 1), "");
}

TEST_F(StringTables, EachGridLineIsDrawnOnceOverItsWholeLength) {
  {
    TStringTableMerged empty(0, 0);
    empty.Draw();
    EXPECT_EQ(empty.DrBufer()->Count(), 0);
  }
  {
    TStringTableMerged t(2, 2);
    t.Draw();
    EXPECT_EQ(Lines(t).size(), 6u); // 16 cell edges fused
  }
  TStringTableMerged t(3, 2);
  t.Draw();
  std::vector<TLin*> lines = Lines(t);
  // Three columns have 4 vertical lines and two rows have 3 horizontal ones, 7 together.
  ASSERT_EQ(lines.size(), 7u);
  for (TLin* l : lines) {
    EXPECT_EQ(l->tipl, 2);
    EXPECT_EQ(l->ColorEl, Gpr().TablColor[2]);
  }

  TStringTableMerged m(3, 2);
  m.MergeCells(0, 0, 1, 0, 0);
  m.Draw();
  lines = Lines(m);
  // The merge hides the upper half of one inner vertical but removes no whole line, so the count
  // is still 7.
  ASSERT_EQ(lines.size(), 7u);
  // Read after Draw, because drawing can change column widths.
  const double x1 = m.ColWidths(0), rowH = m.RowHeights(1), h = m.Height();
  int32_t found = 0;
  for (TLin* l : lines)
    if (std::fabs(l->Tli.xl1 - x1) < 1e-9 && std::fabs(l->Tli.xl2 - x1) < 1e-9) {
      ++found;
      EXPECT_NEAR(std::fabs(l->Tli.yl1 - l->Tli.yl2), rowH, 1e-9);
      EXPECT_NEAR(std::min(l->Tli.yl1, l->Tli.yl2), -h, 1e-9);
    }
  EXPECT_EQ(found, 1);

  // A region of two by two inside a 3 x 3 grid: its long edges join the
  // runs of the grid lines they lie on, and the lines it covers stop at it.
  TStringTableMerged q(3, 3);
  q.MergeCells(0, 0, 1, 1, 0);
  q.Draw();
  lines = Lines(q);
  // 4 + 4 lines as in a plain 3 x 3 grid: the two inner lines crossing the region are shortened,
  // not lost.
  EXPECT_EQ(lines.size(), 8u);
  const double w = q.ColWidths(0), y1 = -q.RowHeights(0);
  int32_t inner = 0;
  // Picks the horizontal line under row 0. Columns 0 and 1 are merged there, so just the stretch
  // across column 2 remains, from 2w to 3w.
  for (TLin* l : lines)
    if (std::fabs(l->Tli.yl1 - y1) < 1e-9 && std::fabs(l->Tli.yl2 - y1) < 1e-9) {
      ++inner;
      EXPECT_NEAR(std::min(l->Tli.xl1, l->Tli.xl2), 2 * w, 1e-9);
      EXPECT_NEAR(std::max(l->Tli.xl1, l->Tli.xl2), 3 * w, 1e-9);
    }
  EXPECT_EQ(inner, 1);
}

TEST_F(StringTables, DeletingAColumnMovesTheRegionsRightOfIt) {
  TStringTableMerged t(4, 2);
  t.SetCells(3, 1, "d");
  t.SetColWidths(3, 17);
  t.MergeCells(0, 0, 0, 1, 1); // left: stays
  t.MergeCells(1, 0, 2, 0, 2); // covers column 2: dropped
  t.MergeCells(3, 0, 3, 1, 3); // right: moves
  // Text and width of column 3 shift to index 2 together with its region.
  t.DeleteColumn(2);
  EXPECT_EQ(t.ColCount(), 3);
  EXPECT_EQ(t.Cells(2, 1), "d");
  EXPECT_DOUBLE_EQ(t.ColWidths(2), 17);
  ASSERT_EQ(t.MergedCells().Count(), 2);
  EXPECT_EQ(t.MergedCells().Items(0)->Col1, 0);
  EXPECT_EQ(t.MergedCells().Items(1)->Col1, 2);
  EXPECT_EQ(t.MergedCells().Items(1)->Col2, 2);
  EXPECT_EQ(t.MergedCells().Items(1)->TextAlign, 3);
  // Three columns remain, so index 3 is now past the end.
  EXPECT_THROW(t.DeleteColumn(3), ERangeError);
}

TEST_F(StringTables, TextsWiderThanACappedColumnAreSqueezed) {
  Gpr().TekMstb = 0.5;
  // Declared before the table that receives its address, so it is destroyed after it. The width of
  // 20 at scale 0.5 becomes a cap of 40.
  TFixedFormat format(1, 20);
  TStringTableMerged t(1, 1);
  t.SetColumnAdapter(&format);
  const std::string text = "Очень длинный текст колонки таблицы";
  t.SetCells(0, 0, text);
  const double L = Len(text);
  ASSERT_GT(L, 40);
  t.Draw();
  EXPECT_DOUBLE_EQ(t.ColWidths(0), 40);
  std::vector<TText*> texts = Texts(t);
  ASSERT_EQ(texts.size(), 1u);
  // Margins of 4 on both sides leave 32 of the 40. A text 64 long would get factor 0.5 and end at
  // 4 + 32 = 36.
  const double f = (40 - 8) / L;
  EXPECT_NEAR(texts[0]->Tte.sug, f, 1e-9);
  EXPECT_NEAR(texts[0]->Tte.tp.xp, 4, 1e-9);
  EXPECT_NEAR(texts[0]->Tte.tp.xp + f * L, 36, 1e-9); // ends m before the right edge

  // A short text keeps factor 1; an adapter item below 1 mm caps nothing.
  TFixedFormat tiny(1, 0.5);
  TStringTableMerged u(1, 1);
  u.SetColumnAdapter(&tiny);
  u.SetCells(0, 0, text);
  u.Draw();
  EXPECT_NEAR(u.ColWidths(0), L + 8, 1e-9);
  EXPECT_DOUBLE_EQ(Texts(u)[0]->Tte.sug, 1);
}

TEST_F(StringTables, ARegionSharesItsTextAmongItsColumns) {
  Gpr().TekMstb = 0.5;
  TStringTableMerged t(3, 2);
  // A small start size, so the minimum of 8 expected below has to come from AutoSizeColumns.
  t.SetDefaultCellSize(1);
  const std::string text = "Текст на три колонки";
  t.SetCells(0, 0, text);
  t.MergeCells(0, 0, 2, 0, 5);
  t.AutoSizeColumns();
  // The text plus both margins is split evenly, with 8 as the floor: a length of 40 gives 48 / 3 =
  // 16, a length of 10 gives 6 and so 8.
  const double share = (Len(text) + 8) / 3;
  for (int32_t c = 0; c < 3; ++c)
    EXPECT_NEAR(t.ColWidths(c), std::max(share, 8.0), 1e-9) << c;
}

TEST_F(StringTables, AlignmentCodesPlaceTheTextInItsRegion) {
  Gpr().TekMstb = 0.5;
  const double m = 4, h = 5; // 2 / scale, 2.5 / scale
  const std::string text = "Аб";
  // Codes 1 to 9 run left to right, then top to bottom; 0 acts like 5 in this two-row region.
  struct TCase {
    int32_t Code;
    int Horiz; // -1 left, 0 centre, 1 right
    int Vert;  // 1 top, 0 middle, -1 bottom
  } cases[] = {{0, 0, 0}, {1, -1, 1}, {2, 0, 1},   {3, 1, 1},  {4, -1, 0},
               {5, 0, 0}, {6, 1, 0},  {7, -1, -1}, {8, 0, -1}, {9, 1, -1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code);
    TStringTableMerged t(3, 3);
    t.SetCells(0, 0, text);
    t.MergeCells(0, 0, 2, 1, c.Code);
    t.Draw();
    const double right = t.ColWidths(0) + t.ColWidths(1) + t.ColWidths(2);
    const double bottom = -(t.RowHeights(0) + t.RowHeights(1));
    const std::vector<TText*> texts = Texts(t);
    ASSERT_EQ(texts.size(), 1u);
    const StrTxtNew& tt = texts[0]->Tte;
    // The drawn length includes the squeeze factor, so right and centre positions hold for
    // narrowed text too.
    const double L = Len(text) * tt.sug;
    const double expectX = c.Horiz < 0 ? m : c.Horiz > 0 ? right - m - L : right / 2 - L / 2;
    // The point is the text's lower edge, hence the extra h at the top. With two rows of 10, top
    // is -9, middle -12.5 and bottom -16.
    const double expectY = c.Vert > 0 ? -h - m : c.Vert < 0 ? bottom + m : bottom / 2 - h / 2;
    EXPECT_NEAR(tt.tp.xp, expectX, 1e-9);
    EXPECT_NEAR(tt.tp.yp, expectY, 1e-9);
  }
  // Outside any region: left + m, at the cell's mid-height; code 0 in a
  // one-row region keeps the cell's own mid-height.
  TStringTableMerged t(2, 2);
  t.SetCells(1, 1, text);
  t.SetCells(0, 0, text);
  t.MergeCells(0, 0, 1, 0, 0);
  t.Draw();
  const std::vector<TText*> texts = Texts(t);
  ASSERT_EQ(texts.size(), 2u);
  // Texts come out in table order, not the order they were set: (0, 0) is first although (1, 1)
  // was filled before it.
  EXPECT_NEAR(texts[0]->Tte.tp.yp, -t.RowHeights(0) / 2 - h / 2, 1e-9);
  EXPECT_NEAR(texts[1]->Tte.tp.xp, t.ColWidths(0) + m, 1e-9);
  EXPECT_NEAR(texts[1]->Tte.tp.yp, -t.RowHeights(0) - t.RowHeights(1) / 2 - h / 2, 1e-9);
}

} // namespace
} // namespace orv
