/*
 * Checks how edge bands are marked and listed on a drawing by running the drawers into memory
 * buffers and reading back the elements they leave. For the marks, bands are added to a list
 * together with the element they lie on, and each Draw call puts its signs into the layer that
 * Data points to. Data also carries the distinct bands and the pending ones from one call to the
 * next, so the order of the calls decides numbers and places. The tables are built straight from a
 * panel of the 3D model. Style and table format come from global settings, which the fixture frees
 * around each test.
 */
#include "drawgen/Drawings.Drawers.Butts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "../doc2d/Doc2DTestSupport.h"
#include "dimensions/DimensionsStartup.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "drawings/core/Drawings.Classes.Sizes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

constexpr double Tol = 0.001;

// Marks and tables at scale 1, text height 2.5, over the settings of a
// fresh start.
class ButtDrawers : public test::TDoc2DTest {
protected:
  // The settings are freed here as well as in TearDown, so an option changed elsewhere in the same
  // process cannot reach a test.
  void SetUp() override {
    TDoc2DTest::SetUp();
    StartUpDimensions();
    InitTypebuf();
    FreeDrawingsParams();
    TGprDat& g = Gpr();
    g.TekMstb = 1;
    g.ParRazRis.VysTxt = 2.5;
    g.TekParRaz.TochnLin = 1;
    // A drawer redirects this pointer while it fills a sign or a table. Aiming it at a buffer of
    // the fixture lets the tests see that it was put back.
    g.TekStructur = &Outer;
    Data.AOblBufer = &Layer;
    // The extents reach 600 along x and 400 along y, so a line at y = 0 lies on a side of the
    // contour and one at y = 100 lies inside it.
    Data.Bounds = Data.BoundsAll = {{0, 0}, {600, 0}, {0, 400}, {0, 0}};
  }
  // Undoes SetUp in reverse: the buffers are emptied while the base fixture is still up, and its
  // own TearDown runs last.
  void TearDown() override {
    Layer.AllClear();
    Outer.AllClear();
    FreeDrawingsParams();
    TDoc2DTest::TearDown();
  }
  // Looked up anew on each call rather than kept, because SetUp and TearDown free the settings
  // behind the reference.
  static TCreateDrawingsParamsDrawing& Drawing() { return DrawingsParams()->ActiveSet()->Drawing(); }
  static TCreateDrawingsParamsDrawingAdvanced& Adv() { return Drawing().AdvParams(); }
  // Picks elements by their kind number and then casts without a check, so T has to be the class
  // that belongs to the kind. The result is a snapshot of borrowed pointers; fetch it again after
  // the buffer is cleared or drawn into.
  template <class T> static std::vector<T*> Of(const TOblBufer& list, int kind) {
    std::vector<T*> found;
    for (int32_t i = 0; i < list.Count(); ++i)
      if (list.Items(i)->nom == kind) found.push_back(static_cast<T*>(list.Items(i)));
    return found;
  }
  // Reads the top level of the list in buffer order and does not go into nested structures, which
  // is why callers pass a sign's own Structur.
  static std::vector<std::string> Texts(const TOblBufer& list) {
    std::vector<std::string> texts;
    for (TText* t : Of<TText>(list, KindText))
      texts.push_back(t->Tte.txt);
    return texts;
  }
  static std::vector<std::string> Row(const TStringTable& t, int32_t row) {
    std::vector<std::string> cells;
    for (int32_t c = 0; c < t.ColCount(); ++c)
      cells.push_back(t.Cells(c, row));
    return cells;
  }
  // Bands of the given signs on one element.
  void Bands(TDrButtList& list, const T2DElement& elem, const std::vector<std::string>& signs) {
    for (const std::string& s : signs) {
      // Everything but the sign is either fixed or derived from it, so two bands with the same
      // sign are equal. The tests of distinct bands rely on this.
      TFurnButt b;
      b.SetSign(s);
      b.SetMaterial("Кромка " + s);
      b.SetThickness(0.4);
      list.AddNew(b, elem);
    }
  }

  TButtHelperData Data;
  TOblBufer Layer{1};
  TOblBufer Outer{1};
  TDesigner3D ds;
};

// ---- marks ----

TEST_F(ButtDrawers, FullMarksDescribeTheBandInFourCells) {
  Adv().ButtsDrawType = bdFull;
  const T2DLine bottom({0, 0}, {600, 0});
  TDrButtList list;
  TFurnButt special;
  special.SetSign("ПВХ2");
  special.SetClipPanel(true);
  special.SetCutIndex(1);
  special.SetOverhung(1.5);
  special.SetAllowance(0.5);
  list.AddNew(special, bottom);
  TButtHelper::Draw(Data, list);
  EXPECT_EQ(Gpr().TekStructur, &Outer);
  auto signs = Of<TSpecznak>(Layer, KindSpecznak);
  ASSERT_EQ(signs.size(), 1u);
  EXPECT_EQ(signs[0]->nomspc, 25);
  const auto texts = Texts(*signs[0]->Structur);
  // The plain band further down yields its sign alone, so the other cells come from the properties
  // set above: cut index 1 reads as 2, the overhang 1.5 stands in brackets after the sign, and the
  // allowance 0.5 closes the last cell.
  EXPECT_EQ(texts, (std::vector<std::string>{"&2&", "2", "ПВХ2$(1.5)$", "&3&0.5"}));
  // The leader from the anchor at the middle, the arrow there.
  const auto lines = Of<TLin>(*signs[0]->Structur, KindLin);
  ASSERT_FALSE(lines.empty());
  // The anchor is the middle of the side, 600 / 2 = 300, and the leader runs 10 away from the
  // panel, to y = -10.
  EXPECT_TRUE(test::SameLine(lines[0]->Tli, LIN{300, 0, 300, -10}));
  EXPECT_EQ(lines[0]->tipns, 1);

  Layer.AllClear();
  TDrButtList plain;
  Bands(plain, bottom, {"К1"});
  TButtHelper::Draw(Data, plain);
  signs = Of<TSpecznak>(Layer, KindSpecznak);
  ASSERT_EQ(signs.size(), 1u);
  EXPECT_EQ(Texts(*signs[0]->Structur), (std::vector<std::string>{"К1"}));
}

TEST_F(ButtDrawers, MarksAreSpacedAlongTheLineAndClearOfItsDimensions) {
  Adv().ButtsDrawType = bdFull;
  Drawing().GabaritSize = gsBlank;
  // Stays empty, so handing it over may shift the marks along the line but must not lengthen a
  // leader: each case ends at -10.
  TSizesList sizes;
  const T2DLine bottom({0, 0}, {600, 0});
  struct Case {
    int32_t Bands;
    bool ForDrawing;
    bool WithSizes;
    std::vector<double> Xs;
    double LeaderEnd;
  };
  // With ForDrawing set, the step is 600 over the count plus one, raised to an odd divisor: two
  // bands give 600 / 3 = 200, one band also 600 / 3, three bands 600 / 5 = 120. An odd divisor
  // keeps the middle, x = 300, free of marks. The single bands without ForDrawing stand exactly
  // there.
  const Case cases[] = {
      {2, true, true, {200, 400}, -10},      {1, true, true, {200}, -10},   {1, false, true, {300}, -10},
      {3, true, true, {120, 240, 360}, -10}, {1, false, false, {300}, -10},
  };
  for (const Case& c : cases) {
    Layer.AllClear();
    Data.ForDrawing = c.ForDrawing;
    Data.SizesList = c.WithSizes ? &sizes : nullptr;
    TDrButtList list;
    // The bands of a case are equal, yet the full style gives each its own mark; repeats are not
    // merged here.
    Bands(list, bottom, std::vector<std::string>(size_t(c.Bands), "К"));
    TButtHelper::Draw(Data, list);
    const auto signs = Of<TSpecznak>(Layer, KindSpecznak);
    ASSERT_EQ(signs.size(), c.Xs.size());
    for (size_t i = 0; i < c.Xs.size(); ++i) {
      EXPECT_NEAR(signs[i]->Tp.xp, c.Xs[i], Tol) << c.Bands << " " << i;
      const auto lines = Of<TLin>(*signs[i]->Structur, KindLin);
      ASSERT_FALSE(lines.empty());
      EXPECT_NEAR(lines[0]->Tli.yl2, c.LeaderEnd, Tol) << c.Bands << " " << i;
    }
  }
  // A line not on the contour's side: two text gaps.
  Layer.AllClear();
  Data.SizesList = &sizes;
  TDrButtList inner;
  Bands(inner, T2DLine({0, 100}, {600, 100}), {"К"});
  Data.ForDrawing = false;
  TButtHelper::Draw(Data, inner);
  const auto signs = Of<TSpecznak>(Layer, KindSpecznak);
  ASSERT_EQ(signs.size(), 1u);
  // The line is at y = 100 and the leader is again 10 long, hence 90.
  EXPECT_NEAR(Of<TLin>(*signs[0]->Structur, KindLin)[0]->Tli.yl2, 90, Tol);
}

TEST_F(ButtDrawers, ShortMarksNumberEachDistinctBandOnce) {
  Adv().ButtsDrawType = bdShort;
  TDrButtList first, second;
  Bands(first, T2DLine({0, 0}, {600, 0}), {"A", "B"});
  Bands(second, T2DLine({600, 0}, {600, 400}), {"B"});
  TButtHelper::Draw(Data, first);
  // Shares Data with the call before, where A became 1 and B became 2. The B on this second line
  // finds its entry and repeats 2 instead of opening a third.
  TButtHelper::Draw(Data, second);
  EXPECT_EQ(Gpr().TekStructur, &Outer);
  const auto signs = Of<TSpecznak>(Layer, KindSpecznak);
  ASSERT_EQ(signs.size(), 3u);
  std::vector<std::string> numbers;
  for (TSpecznak* s : signs) {
    EXPECT_EQ(s->nomspc, 35);
    const auto t = Texts(*s->Structur);
    numbers.push_back(t.empty() ? "" : t.back());
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "2"}));
  EXPECT_EQ(Data.ButtList->Count(), 2);
}

TEST_F(ButtDrawers, ArcsAndCirclesTakeMarksAroundThem) {
  Adv().ButtsDrawType = bdFull;
  // A counter-clockwise quarter from (10, 0) to (0, 10) about the origin.
  TDrButtList arc;
  Bands(arc, T2DArc({10, 0}, {0, 10}, {0, 0}, true), {"К"});
  TButtHelper::Draw(Data, arc);
  auto signs = Of<TSpecznak>(Layer, KindSpecznak);
  ASSERT_EQ(signs.size(), 1u);
  // The middle of the quarter lies at 45 degrees, so both coordinates are 10 / sqrt(2), about
  // 7.07. The leader goes on along the radius to distance 20, where x is about 14.14.
  const double r45 = 10 / std::sqrt(2.0);
  EXPECT_NEAR(signs[0]->Tp.xp, r45, Tol);
  EXPECT_NEAR(signs[0]->Tp.yp, r45, Tol);
  EXPECT_NEAR(Of<TLin>(*signs[0]->Structur, KindLin)[0]->Tli.xl2, 20 / std::sqrt(2.0), Tol);

  Layer.AllClear();
  T2DCircle circle(10);
  TDrButtList round;
  Bands(round, circle, {"К", "К"});
  TButtHelper::Draw(Data, round);
  signs = Of<TSpecznak>(Layer, KindSpecznak);
  ASSERT_EQ(signs.size(), 2u);
  // On a radius of 10 these are the cosines of 60 and 120 degrees, so two marks split a half turn
  // into three equal steps. Only x is checked, which leaves open the half of the circle they take.
  EXPECT_NEAR(signs[0]->Tp.xp, 5, Tol);
  EXPECT_NEAR(signs[1]->Tp.xp, -5, Tol);

  Adv().ButtsDrawType = bdNone;
  Layer.AllClear();
  // The list still holds its band; the style alone keeps the mark away.
  TButtHelper::Draw(Data, arc);
  EXPECT_EQ(Layer.Count(), 0);
}

// An element that takes no marks (an ellipse here) still gets one sign per
// band, empty, when a mark follows, so that the signs of the later elements
// keep their places and, in the short style, the numbers of the band table;
// at the end of the contour it adds nothing.
TEST_F(ButtDrawers, AnElementWithoutRoomForMarksKeepsTheirPlaces) {
  const T2DLine bottom({0, 0}, {600, 0});
  const T2DEllipse oval({300, 200}, 100, 50, 0);
  const T2DLine right({600, 0}, {600, 400});
  struct Case {
    TButtDrawType Style;
    int32_t Sign;
    std::vector<std::string> Shown; // the last text of each sign, "-" for an empty sign
  };
  // The ellipse uses up numbers although it shows none: A is 1, B and C on the ellipse are 2 and
  // 3, so the last line reads 3 for the repeated C and 4 for D.
  const Case cases[] = {
      {bdFull, 25, {"A", "-", "-", "C", "D"}},
      {bdShort, 35, {"1", "-", "-", "3", "4"}},
  };
  for (const Case& c : cases) {
    Layer.AllClear();
    Data.ButtList->Clear();
    // Data outlives the pass, so both lists are emptied: the numbering starts at 1 again and no
    // band waits from the style before.
    Data.Unmarked.clear();
    Adv().ButtsDrawType = c.Style;
    TDrButtList first, middle, last;
    Bands(first, bottom, {"A"});
    Bands(middle, oval, {"B", "C"});
    Bands(last, right, {"C", "D"});
    for (const TDrButtList* list : {&first, &middle, &last})
      TButtHelper::Draw(Data, *list);
    EXPECT_EQ(Gpr().TekStructur, &Outer);
    ASSERT_EQ(Layer.Count(), 5) << c.Sign;
    const auto signs = Of<TSpecznak>(Layer, KindSpecznak);
    ASSERT_EQ(signs.size(), 5u) << c.Sign;
    std::vector<std::string> shown;
    for (TSpecznak* s : signs) {
      EXPECT_EQ(s->nomspc, c.Sign);
      const auto texts = Texts(*s->Structur);
      shown.push_back(s->Structur->Count() == 0 ? "-" : texts.empty() ? "" : texts.back());
    }
    EXPECT_EQ(shown, c.Shown) << c.Sign;
    // The empty signs stand on the ellipse.
    for (size_t i : {1u, 2u})
      EXPECT_NEAR(oval.DistanceToPoint({signs[i]->Tp.xp, signs[i]->Tp.yp}), 0, Tol) << c.Sign;
    // Drawing the last line has used up the waiting bands; if they stayed, the next mark would
    // bring them out a second time.
    EXPECT_TRUE(Data.Unmarked.empty());

    // The ellipse last, or alone: no sign after the last mark.
    for (bool alone : {true, false}) {
      // A fresh helper for each pass, so the waiting bands of one pass cannot turn up in the
      // other.
      TButtHelperData tail;
      tail.AOblBufer = &Layer;
      tail.Bounds = tail.BoundsAll = Data.Bounds;
      Layer.AllClear();
      if (!alone) TButtHelper::Draw(tail, first);
      TButtHelper::Draw(tail, middle);
      EXPECT_EQ(Layer.Count(), alone ? 0 : 1) << c.Sign;
    }
  }
  // A, B, C and D, with C counted once. The tail passes used their own helper and added nothing
  // here.
  EXPECT_EQ(Data.ButtList->Count(), 4);
}

// ---- tables ----

TEST_F(ButtDrawers, TheBandTableListsEachDistinctBandOnce) {
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->MakeRectangleContour(600, 400);
  for (int32_t e : {0, 2}) {
    TFurnButt* b = panel->Butts()->Add();
    b->SetElemIndex(e);
    b->SetMaterial("Кромка ПВХ");
    b->SetSign("К2");
    b->SetThickness(0.4);
    // Tag 0 is what marks a band for drawing; the band added after the loop does not set it and
    // gets no row.
    b->SetTag(0);
  }
  // Not marked for drawing: left out of a drawing's table.
  TFurnButt* unmarked = panel->Butts()->Add();
  unmarked->SetElemIndex(1);
  unmarked->SetMaterial("Кромка АБС");
  TOutInfoFormat& format = Adv().OutInfoFormatButts;
  ASSERT_EQ(format.Count(), 8);
  TTableButtsListDrawer table;
  table.Draw(*panel);
  // The table shows six columns of the eight. The format belongs to the shared settings, so
  // drawing has to leave all eight in it.
  EXPECT_EQ(format.Count(), 8);
  EXPECT_EQ(Gpr().TekStructur, &Outer);
  ASSERT_EQ(table.ColCount(), 6);
  // The heading and one row, although elements 0 and 2 both carry the band.
  ASSERT_EQ(table.RowCount(), 2);
  EXPECT_EQ(table.Cells(0, 0), "№");
  EXPECT_EQ(Row(table, 1), (std::vector<std::string>{"1", "Кромка ПВХ", "К2", "0.4", "Нет", ""}));
  ASSERT_EQ(table.DrBufer()->Count(), 1);
  auto* block = dynamic_cast<TBlock*>(table.DrBufer()->Items(0));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "Таблица используемых кромок");
}

TEST_F(ButtDrawers, TheFacingTableRunsThroughThePanel) {
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->MakeRectangleContour(600, 400);
  panel->SetArtPos("8");
  panel->SetMaterialName("ЛДСП 16");
  panel->SetThickness(16);
  TFurnPlastic* front = panel->Plastics()->Add();
  front->SetSide(fpfFront);
  front->SetMaterial("Пластик");
  front->SetThickness(0.8);
  TFurnPlastic* back = panel->Plastics()->Add();
  back->SetSide(fpfBack);
  back->SetMaterial("Шпон дуб");
  back->SetThickness(0.6);
  TTablePlasticsListDrawer table;
  table.Draw(*panel);
  // The heading, the front facing, the panel itself and the back facing, in that order through the
  // thickness.
  ASSERT_EQ(table.RowCount(), 4);
  auto shown = [&table](int32_t row) {
    // Position, material and thickness (the article column stays empty).
    return std::vector<std::string>{table.Cells(0, row), table.Cells(1, row), table.Cells(3, row)};
  };
  EXPECT_EQ(shown(1), (std::vector<std::string>{"8а", "Пластик", "0.8"}));
  EXPECT_EQ(shown(2), (std::vector<std::string>{"8", "ЛДСП 16", "16"}));
  EXPECT_EQ(shown(3), (std::vector<std::string>{"8б", "Шпон дуб", "0.6"}));
  table.Invert = true;
  // Draws into the same object, so the rows have to be replaced and not appended. The letter stays
  // with its face: the back keeps "б" and only moves to the top.
  table.Draw(*panel);
  EXPECT_EQ(shown(1)[0], "8б");
  EXPECT_EQ(shown(3)[0], "8а");

  TFurnPanel* bare = TFurnPanel::CreateOwned(ds.Model());
  bare->SetArtPos("9");
  bare->SetThickness(16);
  TTablePlasticsListDrawer core;
  core.Draw(*bare);
  // Without facings only the panel's own row follows the heading, and its position carries no
  // letter.
  ASSERT_EQ(core.RowCount(), 2);
  EXPECT_EQ(core.Cells(0, 1), "9");
}

} // namespace
} // namespace orv
