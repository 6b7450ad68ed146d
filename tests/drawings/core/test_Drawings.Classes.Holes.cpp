/*
 * Checks how drilled holes, edge bands and fasteners turn into dimension chains, groups and legend
 * rows. Most hole tests place holes through At into a list, pass that list to the code under test
 * and compare coordinates, often collected by Points. The drawing settings and the Gpr() state are
 * shared by the whole process, so the fixture discards the settings both before and after a test.
 * A mark on a hole is its tag: 0 means marked, -1 unmarked, and several results depend on it.
 * Panels and fasteners are created under the model of ds.
 */
#include "drawings/core/Drawings.Classes.Holes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../../doc2d/Doc2DTestSupport.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "drawings/core/Drawings.Classes.Butts.h"
#include "drawings/core/Drawings.Classes.Drawers.h"
#include "drawings/core/Drawings.Classes.Sizes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.Params.Symbols.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The drawing state of a 2D document with the process-wide drawing settings
// of a fresh start.
class DrawingHoles : public test::TDoc2DTest {
protected:
  // The base set-up runs first and TearDown goes in the opposite order. Freeing the settings here
  // too means that values left by an earlier test in the process cannot reach this one. The two
  // Gpr() values are assigned because expected texts and heights below are worked out with them.
  void SetUp() override {
    TDoc2DTest::SetUp();
    InitTypebuf(); // the engine's scratch buffer
    FreeDrawingsParams();
    Gpr().TekParRaz.TochnLin = 1;
    Gpr().ParRazRis.VysTxt = 2.5;
  }
  void TearDown() override {
    FreeDrawingsParams();
    TDoc2DTest::TearDown();
  }
  TCreateDrawingsParamsDrawing& Drawing() { return DrawingsParams()->ActiveSet()->Drawing(); }
  // A marked hole at (x, y) of the panel drawing, in the list.
  TDrilledHole* At(TDrillHoleList& list, double x, double y, TVector3d dir = {0, 0, -1}, THoleDrillMode mode = hdmBlind,
                   double diameter = 5, double depth = 10, TFastener* fastener = nullptr) {
    // The hole has no owner object; ownership moves into the list with Add. The returned pointer
    // is therefore borrowed: callers may change the hole through it but must not delete it.
    auto h = std::make_unique<TDrilledHole>(nullptr, fastener);
    h->SetPosition({x, y, 0});
    h->SetDirection(dir);
    h->SetDrillMode(mode);
    h->SetDiameter(diameter);
    h->SetDepth(depth);
    h->SetTag(0);
    return list.Add(std::move(h));
  }
  // Gives one inner vector for each dimension point, holding the coordinates of its holes in their
  // stored order. Any axis other than sAxisX reads y. Coordinates come back unrounded, so the
  // tests can compare them exactly.
  static std::vector<std::vector<double>> Points(const TSize& size, TSortAxis axis) {
    std::vector<std::vector<double>> out;
    for (int32_t i = 0; i < size.Count(); ++i) {
      std::vector<double> p;
      for (const TDrilledHole* h : *size[i])
        p.push_back(axis == sAxisX ? h->Position().x : h->Position().y);
      out.push_back(p);
    }
    return out;
  }
  TDesigner3D ds;
};

TEST_F(DrawingHoles, ChainsGatherPointsAlongTheirSide) {
  TSizesList sizes;
  TDrillHoleList holes(true);
  // The holes are added out of order on purpose. In the result 30.0008 shares the point of 30,
  // being 0.0008 away, while 30.0015 opens its own, although it is just 0.0007 from 30.0008. What
  // counts is the distance to the hole that opened the point, so close holes cannot chain together
  // without limit.
  At(holes, 0, 80);
  At(holes, 0, 30.0015);
  At(holes, 0, 30);
  At(holes, 0, 30.0008);
  sizes.LeftList.AddSizeFromHoles(holes);
  ASSERT_EQ(sizes.LeftList.Count(), 1);
  EXPECT_EQ(Points(*sizes.LeftList[0], sAxisY), (std::vector<std::vector<double>>{{30, 30.0008}, {30.0015}, {80}}));

  // An unmarked hole opens no point but follows a marked one.
  TDrillHoleList mixed(true);
  At(mixed, 10, 0)->SetTag(-1);
  At(mixed, 50, 0);
  At(mixed, 50.0005, 0)->SetTag(-1);
  sizes.TopList.AddSizeFromHoles(mixed);
  ASSERT_EQ(sizes.TopList.Count(), 1);
  EXPECT_EQ(Points(*sizes.TopList[0], sAxisX), (std::vector<std::vector<double>>{{50, 50.0005}}));

  // An edge hole drilled along y: not in left chains, measured at the top.
  TDrillHoleList edge(true);
  At(edge, 20, 60, {0, 1, 0});
  TSizesList other;
  other.LeftList.AddSizeFromHoles(edge);
  // The count is 0, so a list with no usable hole does not leave an empty chain behind.
  EXPECT_EQ(other.LeftList.Count(), 0);
  other.TopList.AddSizeFromHoles(edge);
  EXPECT_EQ(other.TopList.Count(), 1);

  // Merging joins equal coordinates and adds the rest.
  TDrillHoleList a(true), b(true);
  At(a, 10, 0);
  At(a, 40, 0);
  At(b, 40.0004, 0);
  At(b, 70, 0);
  TSizesList m;
  m.TopList.AddSizeFromHoles(a);
  m.BottomList.AddSizeFromHoles(b);
  // 40.0004 falls within the tolerance of 40 and joins that point, while 70 finds no partner and
  // becomes a new point in sorted place.
  m.TopList[0]->Merge(*m.BottomList[0]);
  EXPECT_EQ(Points(*m.TopList[0], sAxisX), (std::vector<std::vector<double>>{{10}, {40, 40.0004}, {70}}));
  // Counts holes, not points: three points hold four holes here.
  EXPECT_EQ(m.TopList[0]->GetRealCountHoles(), 4);

  // Moving chains reverses their order.
  TGroupSizes from(sTop, nullptr), to(sTop, nullptr);
  // Each call appends a chain of its own, so the source holds chains 1, 2, 3 before the move and
  // the target 3, 2, 1 after it.
  for (double x : {1.0, 2.0, 3.0}) {
    TDrillHoleList one(true);
    At(one, x, 0);
    from.AddSizeFromHoles(one);
  }
  to.MoveItems(from);
  EXPECT_EQ(from.Count(), 0);
  ASSERT_EQ(to.Count(), 3);
  EXPECT_EQ((*to[0])[0]->Items(0)->Position().x, 3);
  EXPECT_EQ((*to[2])[0]->Items(0)->Position().x, 1);
}

TEST_F(DrawingHoles, RepresentativeHolesFollowTheImmediateSetting) {
  TSize size(sLeft);
  TSizePoint* p = size.AddNew();
  // Three holes share y 20 and so one point of a left chain; they differ in x, which decides the
  // one that the dimension is drawn to.
  for (double x : {50.0, 10.0, 90.0}) {
    TDrillHoleList tmp(true);
    p->AddHole(*At(tmp, x, 20));
  }
  // A new output point is used for each query, so element 0 is the hole picked for this side and
  // not one left by an earlier call.
  auto shown = [&](TSizedGroup side) {
    TSizePoint sized;
    size.GetSizedHoles(side, sized);
    return sized[0]->Position().x;
  };
  // With the setting on, the hole nearest the asked side is picked: 90 for the right, 10 for the
  // left. With it off the choice is reversed, and the dimension reaches to the far hole.
  Drawing().DrawFastImmediate = true;
  EXPECT_EQ(shown(sRight), 90);
  EXPECT_EQ(shown(sLeft), 10);
  Drawing().DrawFastImmediate = false;
  EXPECT_EQ(shown(sRight), 10);
  EXPECT_EQ(shown(sLeft), 90);
  // One empty point makes the whole call throw, even though the first point still has its three
  // holes.
  size.AddNew();
  TSizePoint sized;
  EXPECT_THROW(size.GetSizedHoles(sLeft, sized), Exception); // an empty point
}

TEST_F(DrawingHoles, BalancingWeighsRoomAgainstNearness) {
  // The points are left, right, top and bottom, so the bounds run from y 0 to 100 with the middle
  // at 50.
  const TBoundRect4P bounds{{0, 50}, {200, 50}, {100, 100}, {100, 0}};
  struct {
    double Y;
    bool Top;
  } cases[] = {{40, false}, {60, true}, {52.5, false}};
  // Both chains start on the top list. The chain at y 90 stays there, which leaves less room on
  // top for the second. At 40 the second is nearer the bottom and moves; at 60 it is near enough
  // to the top to stay. At 52.5 it is 47.5 from the top and 52.5 from the bottom, yet it still
  // goes down, because 5 units of nearness do not outweigh the occupied top.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Y);
    TSizesList sizes;
    TDrillHoleList c1(true), c2(true);
    At(c1, 10, 90);
    At(c1, 20, 90);
    At(c2, 30, c.Y);
    sizes.TopList.AddSizeFromHoles(c1);
    sizes.TopList.AddSizeFromHoles(c2);
    sizes.BalanceSides(bounds);
    ASSERT_EQ(sizes.TopList.Count() + sizes.BottomList.Count(), 2);
    ASSERT_GE(sizes.TopList.Count(), 1);
    EXPECT_EQ(sizes.TopList[0]->Count(), 2); // C1 goes to the top
    EXPECT_EQ(sizes.TopList.Count() == 2, c.Top);
  }
}

void ExpectPnt(const Pnt& p, double x, double y) {
  EXPECT_DOUBLE_EQ(p.xp, x);
  EXPECT_DOUBLE_EQ(p.yp, y);
}

TEST_F(DrawingHoles, SidesOfTheOverallDimensionsAndTheirRoom) {
  TSizesList sizes;
  EXPECT_EQ(sizes.GetGabSizesPos(), (TSizedBase{sBottom, sLeft}));
  // The left list appears twice to give it two chains; the right gets none. The overall dimension
  // then leaves the left for the free right side, while bottom and top hold one chain each and the
  // bottom keeps its default place.
  for (TGroupSizes* g : {&sizes.LeftList, &sizes.LeftList, &sizes.TopList, &sizes.BottomList}) {
    TDrillHoleList one(true);
    At(one, 5, 5);
    g->AddSizeFromHoles(one);
  }
  EXPECT_EQ(sizes.GetGabSizesPos(), (TSizedBase{sBottom, sRight}));
  sizes.LeftList[0]->SetHeight(7);
  sizes.LeftList[1]->SetHeight(9);
  Drawing().GabaritSize = gsDetail;
  // The chain heights add up to 7 + 9 = 16, and the overall line brings 5 more. With both flags
  // false the bare sum is returned.
  EXPECT_DOUBLE_EQ(sizes.LeftList.GetAllSizeHeight(true, true), 21);
  EXPECT_DOUBLE_EQ(sizes.LeftList.GetAllSizeHeight(false, false), 16);
  sizes.BottomList[0]->SetHeight(4);
  EXPECT_DOUBLE_EQ(sizes.BottomList.GetAllSizeHeight(true, true), 9); // the overall line; no offset

  TGroupSizes& top = sizes.TopList;
  top.Bounds = {{0, 50}, {200, 40}, {100, 80}, {100, 0}};
  Pnt s, l, e;
  // The line lies 10 above the top bound of 80, at y 90, whichever base is given. The base decides
  // which extreme point is the start s, and l takes its x from that start, so sLeft gives (0, 90)
  // and sRight gives (200, 90).
  top.GetSizeLinePoints({sLeft}, 10, s, l, e);
  ExpectPnt(s, 0, 50);
  ExpectPnt(e, 200, 40);
  ExpectPnt(l, 0, 90);
  top.GetSizeLinePoints({sRight}, 10, s, l, e);
  ExpectPnt(s, 200, 40);
  ExpectPnt(e, 0, 50);
  ExpectPnt(l, 200, 90);
}

TEST_F(DrawingHoles, DimensionPointsSortByTheirExactCoordinate) {
  TSize size(sTop);
  // 0 and 0.6e-10 compare as equal, as do 0.6e-10 and 1.2e-10, but 0 and 1.2e-10 do not. Such a
  // tolerant comparison gives no consistent order to sort by, so the sort has to use the exact
  // value.
  for (double x : {1.2e-10, 5.0, 0.0, 0.6e-10}) {
    TDrillHoleList tmp(true);
    size.AddNew()->AddHole(*At(tmp, x, 0));
  }
  size.SortSizePoints();
  EXPECT_EQ(Points(size, sAxisX), (std::vector<std::vector<double>>{{0}, {0.6e-10}, {1.2e-10}, {5}}));
  // The tolerant comparison still calls the first two points equal, although the sort has put them
  // in exact order.
  EXPECT_EQ(TSorterTSizePoints(sAxisX).Compare(*size[0], *size[1]), 0);
}

// ---------------------------------------------------------------------------
// Edge bands

TEST_F(DrawingHoles, EdgeBandsTheFilterLeavesOutAndTransformedBands) {
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->MakeRectangleContour(600, 400);
  for (const char* name : {"ТЕХНОЛОГИЧЕСКАЯ КРОМКА", "ПВХ 0.4", "Шпон дуб"}) {
    TFurnButt* b = panel->Butts()->Add();
    b->SetMaterial(name);
    // The three bands lie on the same contour element, so the queries for element 0 further down
    // can find each of them.
    b->SetElemIndex(0);
  }
  TButtList bands;
  bands.AddButts(ds.Model());
  ASSERT_EQ(bands.Count(), 3);
  // Names are returned sorted, not in the order the bands were added.
  EXPECT_EQ(bands.ButtNames(), (std::vector<std::string>{"ПВХ 0.4", "ТЕХНОЛОГИЧЕСКАЯ КРОМКА", "Шпон дуб"}));
  TCreateDrawingsParamsObjFilter& filter = Drawing().AdvParams().ButtFilter;
  bands.SetButtFilter(&filter);
  // In spite of its name this unmarks just the bands that the filter rejects: the other two stay
  // marked. The technological band is rejected by the filter's defaults, with no entry made by the
  // user.
  bands.UnCheckAllButts();
  auto marked = [&](const char* name) {
    for (int32_t i = 0; i < bands.Count(); ++i)
      if (bands.Items(i)->Material() == name) return IsButtChecked(*bands.Items(i));
    return false;
  };
  EXPECT_FALSE(marked("ТЕХНОЛОГИЧЕСКАЯ КРОМКА"));
  EXPECT_TRUE(marked("ПВХ 0.4"));
  EXPECT_TRUE(marked("Шпон дуб"));
  // The list keeps a pointer to the filter, so a later change to it counts at the next
  // UnCheckAllButts without setting it again. The lower-case entry matches the upper-case
  // material, so letter case is ignored, in Cyrillic too.
  filter.UserUnChecked().Add("пвх 0.4");
  bands.UnCheckAllButts();
  EXPECT_FALSE(marked("ПВХ 0.4"));
  // Marks the bands regardless of the filter, including the one it rejects by default.
  bands.CheckAll();
  EXPECT_TRUE(marked("ТЕХНОЛОГИЧЕСКАЯ КРОМКА"));
  bands.RemoveObj(panel);
  EXPECT_EQ(bands.Count(), 0);

  TDrButtList drawn;
  AddPanelButts(*panel, drawn);
  ASSERT_EQ(drawn.Count(), 3);
  SetButtChecked(drawn[1]->Butt(), false);
  TDrButtList onFirst;
  // With false the unmarked band is skipped, which leaves 2 of 3. The second call reuses the same
  // output list and ends at 3, not 5, so earlier results do not pile up.
  drawn.GetElemButts(onFirst, 0, false);
  EXPECT_EQ(onFirst.Count(), 2);
  drawn.GetElemButts(onFirst, 0, true);
  EXPECT_EQ(onFirst.Count(), 3);

  TDrButt band;
  band.SetElem(T2DLine({0, 0}, {10, 0}));
  // Mirroring x sends the ends 0 and 10 to 0 and -10. The ends are exchanged too, so the line
  // still runs towards greater x, from -10 to 0.
  band.Transform(Create2DScaleMatrix(-1, 1), sAxisX);
  auto* line = dynamic_cast<T2DLine*>(band.Elem());
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->Pos1.x, -10, 1e-12);
  EXPECT_NEAR(line->Pos2.x, 0, 1e-12);

  TFurnButtList copies;
  GetPanelElemButts(*panel, copies, 0, true);
  EXPECT_EQ(copies.Count(), 3);
}

TEST_F(DrawingHoles, TheDrawingColourComesFromTheNearestOwnerWithOne) {
  TLayer3D* layer = TLayer3D::CreateOwned(ds.Model());
  // The panel and the block have clNone, so the search climbs past both to the layer. Once the
  // layer and the model have none either, the designer's line colour is the fallback.
  layer->SetColor(0x00FF00);
  TFurnBlock* block = TFurnBlock::CreateOwned(layer);
  block->SetColor(clNone);
  TFurnPanel* panel = TFurnPanel::CreateOwned(block);
  panel->SetColor(clNone);
  EXPECT_EQ(TDrawingObjHelper::ObjColor(panel), 0x00FF00u);
  EXPECT_EQ(TDrawingObjHelper::ObjColorTP(panel, 2), (TPColor{0x00FF00, false}));
  layer->SetColor(clNone);
  ds.Model()->SetColor(clNone);
  EXPECT_EQ(TDrawingObjHelper::ObjColor(panel), ds.LinesColor());
  TContoursAlingItem item;
  item.Angle = 1;
  item.Koef = 2;
  item.NotFitInShtamp = true;
  item.Gabarits = {{1, 1}, {2, 2}};
  // Koef survives the reset, while the angle, the fit flag and the bounds are cleared.
  item.ResetData();
  EXPECT_EQ(item.Angle, 0);
  EXPECT_EQ(item.Koef, 2);
  EXPECT_FALSE(item.NotFitInShtamp);
  EXPECT_EQ(item.Gabarits.TopRight.xp, 0);
}

// ---------------------------------------------------------------------------
// Hole helpers

TEST_F(DrawingHoles, GroupsByDiameterDepthFastenerAndKind) {
  TDrillHoleList holes(true);
  At(holes, 1, 0, {0, 0, -1}, hdmBlind, 5, 10);
  At(holes, 2, 0, {0, 0, -1}, hdmBlind, 8, 12);
  At(holes, 3, 0, {0, 0, -1}, hdmBlind, 5, 12);
  At(holes, 4, 0, {0, 0, -1}, hdmBlind, 5.0006, 10);
  std::vector<std::vector<double>> groups;
  // Groups arrive ordered by diameter, then depth: 5x10, 5x12, 8x12. Hole 4 with diameter 5.0006
  // falls within the tolerance and joins hole 1.
  GroupBy_Diam_Depth(holes, [&](TDrillHoleList& g) {
    std::vector<double> xs;
    for (const TDrilledHole* h : g)
      xs.push_back(h->Position().x);
    groups.push_back(xs);
  });
  EXPECT_EQ(groups, (std::vector<std::vector<double>>{{1, 4}, {3}, {2}}));
  EXPECT_EQ(holes.Count(), 4); // the input stays

  TFastener* k = TFastener::CreateOwned(ds.Model());
  k->SetName("Конфирмат");
  TFastener* s = TFastener::CreateOwned(ds.Model());
  s->SetName("Шкант");
  TFastener* e = TFastener::CreateOwned(ds.Model());
  e->SetName("Евровинт");
  TDrillHoleList fastened(true);
  At(fastened, 1, 0, {0, 0, -1}, hdmBlind, 5, 10, k);
  At(fastened, 2, 0, {0, 0, -1}, hdmBlind, 5, 10, s);
  At(fastened, 3, 0, {0, 0, -1}, hdmBlind, 5, 10, k);
  At(fastened, 4, 0, {0, 0, -1}, hdmBlind, 5, 10, e);
  const std::vector<std::string> names{"Шкант", "Конфирмат"};
  groups.clear();
  // The name list sets both the order of the groups and their selection: the dowel comes first
  // because it is named first, and hole 4 is dropped because its fastener is not listed. Within a
  // group the holes keep their input order.
  GroupBy_Fast(
      fastened,
      [&](TDrillHoleList& g) {
        std::vector<double> xs;
        for (const TDrilledHole* h : g)
          xs.push_back(h->Position().x);
        groups.push_back(xs);
      },
      &names);
  EXPECT_EQ(groups, (std::vector<std::vector<double>>{{2}, {1, 3}}));

  TDrillHoleList kinds(true);
  At(kinds, 1, 0, {0, 0, -1}, hdmBlind);
  At(kinds, 2, 0, {0, 0, -1}, hdmBlind);
  int calls = 0;
  GroupByHoleTypeAction(kinds, [&](TDrillHoleList& g) {
    ++calls;
    EXPECT_EQ(g.Count(), 2);
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(AllHolesUnchecked(kinds));
  for (TDrilledHole* h : kinds)
    SetHoleChecked(*h, false);
  EXPECT_TRUE(AllHolesUnchecked(kinds));

  TDrillHoleList captions(true);
  TDrilledHole* dowel = At(captions, 0, 0, {0, 0, -1}, hdmThrough, 4.5, 16);
  TDrilledHole* blind = At(captions, 0, 0, {0, 0, -1}, hdmBlind, 8, 30);
  // A through hole shows no depth even though 16 is set. With an empty name the caption starts at
  // the bracket, without a leading space.
  EXPECT_EQ(HoleCaption(*dowel, "Шкант"), "Шкант [D=4.5]");
  EXPECT_EQ(HoleCaption(*blind, ""), "[D=8x30]");
}

TEST_F(DrawingHoles, HolesMoveIntoThePanelsCoordinates) {
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->MakeRectangleContour(600, 400);
  panel->SetThickness(16);
  panel->Translate(100, 200, 0);
  TDrillHoleList holes(true);
  TDrilledHole* h = At(holes, 150, 260);
  // At places holes at z 0, so the height is set separately here to show that z passes through the
  // conversion too.
  h->SetPosition({150, 260, 16});
  TDrilledHole* shaped = At(holes, 120, 210, {0, 0, -1});
  T2DElemList contour;
  contour.AddLine(0, 0, 0, 5);
  shaped->SetContour(&contour);
  // The panel was moved by (100, 200, 0), so the hole at (150, 260, 16) becomes (50, 60, 16) in
  // the panel's own coordinates.
  TransformHolesToPanel(holes, *panel);
  EXPECT_NEAR(h->Position().x, 50, 1e-9);
  EXPECT_NEAR(h->Position().y, 60, 1e-9);
  EXPECT_NEAR(h->Position().z, 16, 1e-9);
  auto* mirrored = dynamic_cast<T2DLine*>(shaped->Contour()->Objects(0));
  ASSERT_NE(mirrored, nullptr);
  EXPECT_NEAR(mirrored->Pos2.y, -5, 1e-12); // pointing down: its contour mirrored
}

// The hole legend, recorded.
class TRecordingLegend : public IHoleLegendTable {
public:
  struct TRow {
    std::string Fragment, ShortName;
    int32_t Kind;
    std::unique_ptr<TCustomItemDrawer> Drawer;
  };
  // Returns null both for a pair of fragment and kind that already has a row and when Refuse is
  // set, so the filling code has to accept a null drawer. Each drawer sits on the heap behind a
  // unique_ptr, so the returned pointer stays valid when Rows grows and moves its elements.
  TCustomItemDrawer* AddRow(const std::string& fragment, const std::string& shortName, int32_t kind) override {
    for (const TRow& r : Rows)
      if (r.Fragment == fragment && r.Kind == kind) return nullptr;
    if (Refuse) return nullptr;
    Rows.push_back({fragment, shortName, kind, std::make_unique<TCustomItemDrawer>()});
    return Rows.back().Drawer.get();
  }
  std::vector<TRow> Rows;
  bool Refuse = false;
};

TEST_F(DrawingHoles, TheLegendTakesTheFragmentOfTheSideAHoleIsSeenFrom) {
  // The process id in the folder name keeps test processes running at the same time from sharing
  // the file.
  const fs::path dir = fs::temp_directory_path() / ("legend-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string fragment = (dir / "front.frw").string();
  {
    TOblBufer frag(1);
    NewLin(&frag, TPColor{}, 1, 0, 0, 0, LIN{0, 0, 1, 0});
    Gpr().TekMstb = 1;
    TRWFiles::WriteFrgToFile(&frag, fragment);
  }
  TOvFastSymbol* symbol = DrawingsParams()->FastSymbols().Add();
  symbol->Name = "Конфирмат";
  TOvHoleSymbol* blind = symbol->Add();
  blind->Diameter = 5, blind->Depth = 12, blind->Blind = true, blind->FrontFragment = fragment;
  TOvHoleSymbol* through = symbol->Add();
  through->Diameter = 7, through->Blind = false, through->FrontFragment = fragment;
  Drawing().AdvParams().HolesFRGDraw = true;

  TFastener* fast = TFastener::CreateOwned(ds.Model());
  fast->SetName("Конфирмат");
  TDrillHoleList holes(true);
  At(holes, 0, 0, {0, 0, -1}, hdmBlind, 5, 12, fast);
  At(holes, 0, 0, {0, 0, 1}, hdmBlind, 5, 12, fast);    // seen from the back: no fragment
  At(holes, 0, 0, {0, 0, -1}, hdmThrough, 7, 16, fast); // a through hole
  // The fragment was written at scale 1 and is now placed at 0.5, so its line of length 1 is
  // expected with length 1 / 0.5 = 2.
  Gpr().TekMstb = 0.5;
  TRecordingLegend legend;
  // Three holes give two rows: kind 0 for the blind one and kind 2 for the through one.
  FillHolesFRGTable(holes, legend, false);
  ASSERT_EQ(legend.Rows.size(), 2u);
  EXPECT_EQ(legend.Rows[0].Kind, 0);
  EXPECT_EQ(legend.Rows[1].Kind, 2);
  TOblBufer& rowBuffer = *legend.Rows[0].Drawer->DrBufer();
  ASSERT_EQ(rowBuffer.Count(), 1);
  auto* block = dynamic_cast<TBlock*>(rowBuffer.Items(0));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "Фрагмент отверстия");
  ASSERT_EQ(block->Structur->Count(), 1);
  auto* line = dynamic_cast<TLin*>(block->Structur->Items(0));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(test::SameLine(line->Tli, LIN{0, 0, 2, 0}));
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);

  TRecordingLegend blindOnly;
  // The last argument limits the table to blind holes, which drops the through row.
  FillHolesFRGTable(holes, blindOnly, true);
  EXPECT_EQ(blindOnly.Rows.size(), 1u);
  TRecordingLegend refusing;
  refusing.Refuse = true;
  FillHolesFRGTable(holes, refusing, false);
  EXPECT_TRUE(refusing.Rows.empty());

  // A name relative to the settings' fragment folder, as a settings file may
  // hold it: the row is that file, drawn as before.
  Params().Paths().FRW.SetPath(dir.string());
  blind->FrontFragment = through->FrontFragment = "front.frw";
  TRecordingLegend relative;
  FillHolesFRGTable(holes, relative, false);
  ASSERT_EQ(relative.Rows.size(), 2u);
  // The row carries the full path, not the short name stored in the symbol.
  EXPECT_EQ(relative.Rows[0].Fragment, fragment);
  ASSERT_EQ(relative.Rows[0].Drawer->DrBufer()->Count(), 1);
  EXPECT_NE(dynamic_cast<TBlock*>(relative.Rows[0].Drawer->DrBufer()->Items(0)), nullptr);
  // The absolute name and the empty folder are restored so that the next part does not depend on
  // resolving relative names.
  blind->FrontFragment = through->FrontFragment = fragment;
  Params().Paths().FRW.SetPath("");

  // A damaged fragment leaves nothing behind in the scratch buffer.
  {
    std::FILE* f = std::fopen(fragment.c_str(), "wb");
    std::fputs("not a fragment", f);
    std::fclose(f);
  }
  // A stray line is put into the shared scratch buffer first. It must neither turn up in a row nor
  // remain afterwards; the rows themselves are still added, with empty drawings.
  NewLin(Gpr().WydBufer, TPColor{}, 1, 0, 0, 0, LIN{5, 5, 6, 6});
  TRecordingLegend damaged;
  FillHolesFRGTable(holes, damaged, false);
  ASSERT_EQ(damaged.Rows.size(), 2u);
  EXPECT_EQ(damaged.Rows[0].Drawer->DrBufer()->Count(), 0);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  fs::remove_all(dir);
}

TEST_F(DrawingHoles, TheFastenerListNamesItsHolesAndUnmarksTheFilteredOnes) {
  TFastener* dowel = TFastener::CreateOwned(ds.Model());
  dowel->SetName("Шкант 8x30");
  // Two identical holes on one fastener produce a single entry in its hole list.
  for (int i = 0; i < 2; ++i) {
    THole* h = dowel->AddHole();
    h->SetDiameter(8);
    h->SetDepth(16);
    h->SetDrillMode(hdmBlind);
  }
  TFastener* nail = TFastener::CreateOwned(ds.Model());
  nail->SetName("Гвоздь 1.6x25");
  THole* n = nail->AddHole();
  n->SetDiameter(2);
  n->SetDepth(20);
  n->SetDrillMode(hdmBlind);

  TFastenerList list;
  // The filter is attached before the fasteners are added: the nail's entry already reads
  // unchecked below, ahead of UnCheckAllHoles.
  list.SetFastFilter(&Drawing().AdvParams().FastFilter);
  list.AddFasteners(ds.Model());
  EXPECT_EQ(list.FastNames(), (std::vector<std::string>{"Гвоздь 1.6x25", "Шкант 8x30"}));
  ASSERT_EQ(list.Count(), 2);
  // The nail was created second but comes first, since the items follow the order of the sorted
  // names.
  EXPECT_EQ(list.Items(0), nail);
  TFastHoles* dowels = list.FastHoles("Шкант 8x30");
  ASSERT_NE(dowels, nullptr);
  ASSERT_EQ(dowels->Count(), 1);
  EXPECT_EQ(dowels->GetItem(0)->FullName, "Шкант 8x30 [D=8x16]");
  EXPECT_EQ(dowels->GetItem(0)->ShortName, "[D=8x16]");
  EXPECT_TRUE(dowels->GetItem(0)->Checked);
  EXPECT_FALSE(list.FastHoles("Гвоздь 1.6x25")->GetItem(0)->Checked);
  // A hole equal to one already listed adds no entry, and null is the answer.
  EXPECT_EQ(dowels->AddNew(*dowel->Holes()[0]), nullptr);
  // Carries the filter's verdict over to the holes in the model: the nail's hole gets tag -1, the
  // dowel's keeps 0.
  list.UnCheckAllHoles();
  EXPECT_EQ(n->Tag(), -1);
  EXPECT_EQ(dowel->Holes()[0]->Tag(), 0);

  TTextedHolesList texted;
  TDrillHoleList holes(true);
  At(holes, 1, 0);
  At(holes, 2, 0)->SetTag(-1);
  // The unmarked hole is left out of the group, so one of the two is counted.
  EXPECT_EQ(texted.AddHolesGroup(holes)->Count(), 1);
}

} // namespace
} // namespace orv
