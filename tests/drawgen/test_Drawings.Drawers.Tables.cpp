/*
 * Builds small lists of drilled holes and checks what the two hole tables make of them: one
 * numbers, sorts and groups the holes by coordinates, the other counts equal hole symbols per
 * face. A coordinate test hands its list to SetAllHoles, which already settles order and numbers,
 * and then usually calls Draw, which fills the cells and leaves one block in the drawer's buffer.
 * The tests read back both the cell texts and the geometry inside that block. The sorting switches
 * live in process-wide drawing settings, so the fixture drops those before and after a test.
 */
#include "drawgen/Drawings.Drawers.Tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../doc2d/Doc2DTestSupport.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/Fasteners.h"
#include "geometry/Geometry3D.Matrix.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

// Absolute tolerance for the checks of drawn coordinates, column widths and row heights; cell
// texts are compared exactly.
constexpr double Tol = 0.001;

// The tables at scale 1, text height 2.5, no decimals, over the settings
// of a fresh start.
class HoleTables : public test::TDoc2DTest {
protected:
  // The base set-up and InitTypebuf come first, so that the scale, text height and precision
  // assigned below are the values a test really runs with.
  void SetUp() override {
    TDoc2DTest::SetUp();
    InitTypebuf();
    FreeDrawingsParams();
    TGprDat& g = Gpr();
    g.TekMstb = 1;
    g.ParRazRis.VysTxt = 2.5;
    g.TekParRaz.TochnLin = 0;
    // Outer stands for whatever structure the caller was drawing into. The tests compare
    // TekStructur with &Outer after Draw to see that the drawer put it back.
    g.TekStructur = &Outer;
  }
  // Dropping the settings again keeps a switch changed through Adv(), such as TableHolesCoordGroup
  // = false, from reaching the next test.
  void TearDown() override {
    Outer.AllClear();
    FreeDrawingsParams();
    TDoc2DTest::TearDown();
  }
  // Returns a reference into the live active set, so an assignment through it changes what a table
  // reads afterwards.
  static TCreateDrawingsParamsDrawingAdvanced& Adv() { return DrawingsParams()->ActiveSet()->Drawing().AdvParams(); }
  TFastener* Fastener(const std::string& name) {
    TFastener* f = TFastener::CreateOwned(ds.Model());
    f->SetName(name);
    return f;
  }
  // The list takes ownership and the returned pointer is borrowed from it. The order of the calls
  // gives the index in Holes, which is not the number the table will show.
  TDrilledHole* Hole(double x, double y, double diameter, double depth, THoleDrillMode mode, TFastener* fastener) {
    auto h = std::make_unique<TDrilledHole>(nullptr, fastener);
    h->SetPosition({x, y, 0});
    h->SetDirection({0, 0, -1});
    h->SetDiameter(diameter);
    h->SetDepth(depth);
    h->SetDrillMode(mode);
    return Holes.Add(std::move(h));
  }
  // The three holes of the panel (0, 0)-(500, 300).
  void ThreeHoles() {
    // Deliberately added out of table order: Holes[0] becomes number 1 by its smaller diameter,
    // Holes[2] at x 100 becomes 2 and Holes[1] at x 400 becomes 3.
    TFastener* confirmat = Fastener("Конфирмат");
    TFastener* dowel = Fastener("Шкант");
    Hole(250, 150, 5, 16, hdmThrough, confirmat);
    Hole(400, 50, 8, 12, hdmBlind, dowel);
    Hole(100, 50, 8, 12, hdmBlind, dowel);
  }
  // Cells takes the column first and the row second; the texts come back from left to right.
  static std::vector<std::string> Row(const TStringTable& t, int32_t row) {
    std::vector<std::string> cells;
    for (int32_t c = 0; c < t.ColCount(); ++c)
      cells.push_back(t.Cells(c, row));
    return cells;
  }
  // The cast is unchecked, so the caller must pair T with its kind, as TOkr with KindOkr. The
  // drawing order is kept, which lets a test pick elements by position.
  template <class T> static std::vector<T*> Of(const TOblBufer& list, int kind) {
    std::vector<T*> found;
    for (int32_t i = 0; i < list.Count(); ++i)
      if (list.Items(i)->nom == kind) found.push_back(static_cast<T*>(list.Items(i)));
    return found;
  }
  // Gives nullptr unless the buffer holds exactly one element and that is a block. Callers assert
  // on the result before they dereference it.
  static TBlock* OnlyBlock(TCustomItemDrawer& d) {
    EXPECT_EQ(d.DrBufer()->Count(), 1);
    if (d.DrBufer()->Count() != 1 || d.DrBufer()->Items(0)->nom != KindBlock) return nullptr;
    return static_cast<TBlock*>(d.DrBufer()->Items(0));
  }
  // Two sides together name the corner from which the coordinates are measured, for example sLeft
  // with sBottom.
  static TSizedBase Base(TSizedGroup a, TSizedGroup b) {
    TSizedBase s;
    s.Include(a);
    s.Include(b);
    return s;
  }

  // Declared before Holes and therefore destroyed after it: the holes are built with fasteners
  // that belong to this model.
  TDesigner3D ds;
  TDrillHoleList Holes{true};
  TOblBufer Outer{1};
};

// ---- coordinates ----

TEST_F(HoleTables, GroupedRowsFollowTheNumberingOrder) {
  // The row numbers below count on grouping being on in fresh settings.
  ASSERT_TRUE(Adv().TableHolesCoordGroup);
  ThreeHoles();
  TTableHolesCoordDrawer table;
  table.SetAllHoles(Holes);
  ASSERT_EQ(table.AllHoles().Count(), 3);
  EXPECT_EQ(table.FastenerNames(), (std::vector<std::string>{"Конфирмат", "Шкант"}));
  table.Draw({{0, 0}, {500, 300}}, Base(sLeft, sBottom));
  EXPECT_EQ(Gpr().TekStructur, &Outer);
  ASSERT_EQ(table.ColCount(), 6);
  // One heading, two group rows and three holes make 6 rows.
  ASSERT_EQ(table.RowCount(), 6);
  EXPECT_EQ(Row(table, 0), (std::vector<std::string>{"№", "D", "H", "X", "Y", "Тип"}));
  // A group row over all six columns before each group.
  for (int32_t row : {1, 3}) {
    TMergedCell* m = table.MergedCells().FindMergedCell(0, row);
    ASSERT_NE(m, nullptr) << row;
    EXPECT_EQ(m->Col2, 5);
    EXPECT_EQ(m->Row2, row);
    EXPECT_EQ(m->TextAlign, 0);
    EXPECT_FALSE(table.Cells(0, row).empty());
  }
  // The through hole was given depth 16, yet its H cell stays empty. With the left bottom corner
  // as base, X and Y equal the hole's position.
  EXPECT_EQ(Row(table, 2), (std::vector<std::string>{"1", "5", "", "250", "150", "скв."}));
  // Numbers run on across the groups, so row 4 carries number 2; group rows take no number.
  EXPECT_EQ(Row(table, 4), (std::vector<std::string>{"2", "8", "12", "100", "50", "лиц."}));
  EXPECT_EQ(Row(table, 5), (std::vector<std::string>{"3", "8", "12", "400", "50", "лиц."}));
  // GetHoleAddr leads from a source hole to the copy inside the table, and GetIndexByAddr knows
  // just those copies. Index 2 counts from zero and belongs to number 3; the source pointer itself
  // gives -1.
  const TDrilledHole* at400 = table.GetHoleAddr(Holes[1]);
  ASSERT_NE(at400, nullptr);
  EXPECT_NE(at400, Holes[1]) << "the table's own copy";
  EXPECT_EQ(table.GetIndexByAddr(at400), 2);
  EXPECT_EQ(table.GetIndexByAddr(Holes[1]), -1);
  TBlock* block = OnlyBlock(table);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "Таблица координат отверстий");
}

// The table is not drawn here, so the number must come from SetAllHoles alone: Holes[1] has index
// 2 and is written as "3".
TEST_F(HoleTables, TheHoleDrawerWritesTheTablesNumbers) {
  ThreeHoles();
  TTableHolesCoordDrawer table;
  table.SetAllHoles(Holes);
  TContourDrawerAddData data;
  data.TableCoord = &table;
  data.ContourCenter = {250, 150};
  THoleDrawer drawer;
  drawer.SetData(&data);
  drawer.SetHole(Holes[1]);
  // The drawer got a pointer to data, so a field filled in after SetData but before Draw still
  // counts.
  data.HoleAddrInTableCoord = table.GetHoleAddr(Holes[1]);
  drawer.Draw();
  const auto texts = Of<TText>(*drawer.DrBufer(), KindText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->Tte.txt, "3");
}

TEST_F(HoleTables, ABaseCornerMovesTheOriginAndTheMarker) {
  ThreeHoles();
  TTableHolesCoordDrawer table;
  table.SetAllHoles(Holes);
  table.Draw({{0, 0}, {500, 300}}, Base(sRight, sTop));
  // Number 3 lies at (400, 50). From the right top corner that is 500 - 400 = 100 and 300 - 50 =
  // 250; the order of the rows does not change with the corner.
  EXPECT_EQ(Row(table, 5), (std::vector<std::string>{"3", "8", "12", "100", "250", "лиц."}));
  TBlock* block = OnlyBlock(table);
  ASSERT_NE(block, nullptr);
  const double W = table.Width();
  const auto circles = Of<TOkr>(*block->Structur, KindOkr);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_NEAR(circles[0]->TOk.XOC, W + 3, Tol);
  EXPECT_NEAR(circles[0]->TOk.YOC, 3, Tol);
  EXPECT_NEAR(circles[0]->TOk.RO, 1.5, Tol);
  EXPECT_EQ(circles[0]->tipl, 1);
  // The table's own rules are lines too, so the two marker axes are taken from the end of the
  // list. Both start at the circle's centre and run 13 units, left and down, which is the way into
  // the panel from its right top corner.
  const auto lines = Of<TLin>(*block->Structur, KindLin);
  ASSERT_GE(lines.size(), 2u);
  const TLin* ax = lines[lines.size() - 2];
  const TLin* ay = lines[lines.size() - 1];
  EXPECT_TRUE(test::SameLine(ax->Tli, LIN{W + 3, 3, W - 10, 3}));
  EXPECT_TRUE(test::SameLine(ay->Tli, LIN{W + 3, 3, W + 3, -10}));
  for (const TLin* a : {ax, ay}) {
    EXPECT_EQ(a->tipl, 1);
    EXPECT_EQ(a->tipns, 0);
    EXPECT_EQ(a->tipks, 1) << "the arrowhead at the far end";
  }
  // No corner named: measured from (0, 0), no marker.
  TSizedBase none;
  none.Include(sLeft);
  // The rectangle now starts at (100, 100), but X stays 400 and not 300: without a corner its
  // edges play no part. The second Draw also has to replace the first block, since OnlyBlock
  // accepts just one.
  table.Draw({{100, 100}, {500, 300}}, none);
  EXPECT_EQ(Row(table, 5)[3], "400");
  block = OnlyBlock(table);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(Of<TOkr>(*block->Structur, KindOkr).empty());
}

TEST_F(HoleTables, UngroupedAndByKindOrders) {
  TFastener* f = Fastener("Шкант");
  Hole(300, 10, 8, 12, hdmBlind, f);
  Hole(200, 10, 8, 12, hdmThrough, f);
  Hole(100, 10, 8, 12, hdmBlind, f);
  Hole(50, 10, 5, 12, hdmBlind, f);
  Adv().TableHolesCoordGroup = false;
  TTableHolesCoordDrawer table;
  table.SetAllHoles(Holes);
  // Reads the x values in numbering order; x differs between the four holes and so identifies
  // them.
  auto xs = [&table] {
    std::vector<double> out;
    for (const TDrilledHole* h : table.SortedList())
      out.push_back(h->Position().x);
    return out;
  };
  // Diameter first, then x.
  EXPECT_EQ(xs(), (std::vector<double>{50, 100, 200, 300}));
  Adv().TableHolesCoordSortByType = true;
  table.SetAllHoles(Holes);
  // Through holes first, then the front ones.
  EXPECT_EQ(xs(), (std::vector<double>{200, 50, 100, 300}));
  table.Draw({{0, 0}, {500, 300}}, Base(sLeft, sBottom));
  EXPECT_EQ(table.RowCount(), 5);
  // An unmerged cell is answered with an entry that covers itself, not with null, so Col2 equal to
  // 0 is the sign that nothing was merged.
  EXPECT_EQ(table.MergedCells().FindMergedCell(0, 1)->Col2, 0) << "no group rows";
  EXPECT_EQ(Row(table, 1)[3], "200");
  EXPECT_EQ(Row(table, 1)[2], "");
}

TEST_F(HoleTables, HolesNotMarkedAreNeitherListedNorNumbered) {
  TFastener* f = Fastener("Шкант");
  THole* own = f->AddHole();
  // The mark sits on the fastener's own hole, and the drilled hole reaches it through SetOldHole.
  // The second hole has no such link and stays in the table.
  own->SetTag(-1);
  TDrilledHole* excluded = Hole(100, 50, 8, 12, hdmBlind, f);
  excluded->SetOldHole(own);
  Hole(200, 50, 8, 12, hdmBlind, f);
  TTableHolesCoordDrawer table;
  table.SetAllHoles(Holes);
  ASSERT_EQ(table.AllHoles().Count(), 1);
  EXPECT_EQ(table.GetHoleAddr(excluded), nullptr);
  // Numbering closes the gap: the remaining hole gets index 0 although it is second in Holes.
  EXPECT_EQ(table.GetIndexByAddr(table.GetHoleAddr(Holes[1])), 0);
  TTableHolesCoordDrawer empty;
  TDrillHoleList none;
  empty.SetAllHoles(none);
  empty.Draw({{0, 0}, {500, 300}}, Base(sLeft, sBottom));
  // An empty list leaves no block at all, not even one with the heading.
  EXPECT_EQ(empty.DrBufer()->Count(), 0);
}

TEST_F(HoleTables, MirroredHolesAreRenumbered) {
  TFastener* f = Fastener("Шкант");
  Hole(100, 50, 8, 12, hdmBlind, f);
  Hole(400, 50, 8, 12, hdmBlind, f);
  Adv().TableHolesCoordGroup = false;
  TTableHolesCoordDrawer table;
  table.SetAllHoles(Holes);
  EXPECT_EQ(table.SortedList()[0]->Position().x, 100);
  TMatrix4 mirror = CreateScaleMatrix(-1, 1, 1);
  // The x values 100 and 400 become -100 and -400, so the hole that was number 2 now sorts first.
  // The copies must be sorted again after the transformation.
  table.MirrorHoles(mirror);
  EXPECT_NEAR(table.SortedList()[0]->Position().x, -400, Tol);
  EXPECT_NEAR(table.SortedList()[1]->Position().x, -100, Tol);
}

// The keys are tried in the order diameter, depth, x, y, and a key decides only if the two values
// differ by more than 0.001. In the second case 8 and 8.0005 count as equal, so depth 12 against
// 13 decides and the x of 900 is not reached.
TEST(HoleTableOrder, ComparesEachKeyOnlyBeyondTheTolerance) {
  auto hole = [](double d, double depth, double x, double y) {
    auto h = std::make_unique<TDrilledHole>(nullptr, nullptr);
    h->SetDiameter(d);
    h->SetDepth(depth);
    h->SetPosition({x, y, 0});
    return h;
  };
  struct Case {
    double D1, H1, X1, Y1, D2, H2, X2, Y2;
    bool Less;
  };
  const Case cases[] = {
      {5, 20, 900, 900, 8, 1, 0, 0, true},       // diameter decides
      {8, 12, 900, 0, 8.0005, 13, 0, 0, true},   // diameters within 0.001: the depth
      {8, 12, 0, 0, 8.0011, 12, 0, 0, true},     // just beyond the tolerance
      {8, 12, 10, 90, 8, 12, 10.0009, 5, false}, // x within the tolerance: y decides
      {8, 12, 10, 5, 8, 12, 10.0009, 90, true},  {8, 12, 10, 5, 8, 12, 10, 5.0001, false}, // equal
  };
  for (const Case& c : cases) {
    auto a = hole(c.D1, c.H1, c.X1, c.Y1), b = hole(c.D2, c.H2, c.X2, c.Y2);
    EXPECT_EQ(HoleTableLess(*a, *b), c.Less) << c.D1 << " " << c.H1 << " " << c.X1 << " " << c.Y1;
  }
}

// ---- legend ----

TEST_F(HoleTables, TheLegendCountsEqualSymbolsPerFace) {
  // Add returns the new row's item, or nullptr when file, designation and face match an existing
  // row, whose count then goes up instead. The caller can thus tell whether a picture still has to
  // be drawn.
  TTableFGRDrawer legend;
  TTableFGRItem* front = legend.Add("ш8.frw", "Ш8", tfhtFront);
  ASSERT_NE(front, nullptr);
  TTableFGRItem* through = legend.Add("ш8.frw", "Ш8", tfhtSkvozn);
  ASSERT_NE(through, nullptr);
  EXPECT_EQ(legend.Add("ш8.frw", "Ш8", tfhtFront), nullptr);
  EXPECT_NE(legend.Add("ш8.frw", "ш8", tfhtFront), nullptr) << "designations compare exactly";
  EXPECT_NE(legend.Add("ш8.frw", "Ш8", tfhtBack), nullptr);
  // Five calls gave four rows, as the repeated front symbol was merged into row 0 with count 2.
  ASSERT_EQ(legend.RowCount(), 4);
  EXPECT_EQ(Row(legend, 0), (std::vector<std::string>{"", "Ш8", "лиц.", "2"}));
  EXPECT_EQ(Row(legend, 1), (std::vector<std::string>{"", "Ш8", "скв.", "1"}));
  EXPECT_EQ(Row(legend, 3)[2], "обр.");
  EXPECT_EQ(front->Count, 2);
  // Through the legend interface: the edge kind.
  TCustomItemDrawer* edge = static_cast<IHoleLegendTable&>(legend).AddRow("ш8.frw", "Ш8", 3);
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(legend.Cells(2, 4), "торц.");
  // Clearing removes the rows but keeps the four columns, so the legend can be filled again.
  legend.Clear();
  EXPECT_EQ(legend.ItemCount(), 0);
  EXPECT_EQ(legend.ColCount(), 4);
  EXPECT_EQ(legend.RowCount(), 0);
}

TEST_F(HoleTables, ThePicturesStandCentredInTheFirstColumn) {
  TTableFGRDrawer legend;
  TTableFGRItem* a = legend.Add("a.frw", "A", tfhtFront);
  TTableFGRItem* b = legend.Add("b.frw", "B", tfhtBack);
  // A circle of radius 10 about (50, 50), a line 4 long.
  NewOkr(a->DrBufer(), TPColor{}, 1, -1, OKR{50, 50, 10});
  NewLin(b->DrBufer(), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 4, 0});
  legend.Draw();
  EXPECT_EQ(Gpr().TekStructur, &Outer);
  TBlock* block = OnlyBlock(legend);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "Таблица условных обозначений отверстий");
  // Column 0: 4 + the widest picture; row 0 at least 20 + 4 high.
  EXPECT_NEAR(legend.ColWidths(0), 24, Tol);
  EXPECT_NEAR(legend.RowHeights(0), 24, Tol);
  // The line has no height of its own, so this row shows the lowest height a row gets here, 5.
  EXPECT_NEAR(legend.RowHeights(1), 5, Tol);
  const auto circles = Of<TOkr>(*block->Structur, KindOkr);
  ASSERT_EQ(circles.size(), 1u);
  // Half of the 24 wide column and of the 24 high row gives (12, -12): rows run downwards from y
  // 0, and the circle's drawn centre (50, 50) has no influence.
  EXPECT_NEAR(circles[0]->TOk.XOC, 12, Tol);
  EXPECT_NEAR(circles[0]->TOk.YOC, -12, Tol);
  // The short line in row 1: centred at (12, -(24 + 2.5)).
  bool found = false;
  for (TLin* l : Of<TLin>(*block->Structur, KindLin))
    if (test::SameLine(l->Tli, LIN{10, -26.5, 14, -26.5})) found = true;
  EXPECT_TRUE(found);
  // The pictures themselves stay where they were drawn.
  EXPECT_NEAR(static_cast<TOkr*>(a->DrBufer()->Items(0))->TOk.XOC, 50, Tol);
}

} // namespace
} // namespace orv
