/*
 * Drives a hole drawer with one hole at a time and checks the elements it leaves in its own
 * buffer. A test builds a hole, with a fastener, fragment symbol or table index where needed, and
 * calls Draw, which empties the drawer, hands it the hole and draws. The outcome is one block,
 * judged by its heading, lines and circles, with the hole number as a text beside the block.
 * Drawing settings, the current structure and the selection buffer are global, so the fixture
 * prepares them before a test and empties them afterwards.
 */
#include "drawgen/Drawings.Drawers.Holes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../doc2d/Doc2DTestSupport.h"
#include "dimensions/DimensionsStartup.h"
#include "doc2d/LdwFile.h"
#include "doc2d/RWFiles.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "drawgen/Drawings.Drawers.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.Params.Symbols.h"
#include "furniture/Fasteners.h"
#include "furniture/HoleDrilling.h"
#include "geometry/Geometry2D.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
constexpr double Tol = 0.001;

// The numbering of a coordinate table: the holes it knows by address.
class TFakeNumbers : public IHoleCoordNumbers {
public:
  // Indices are zero-based and -1 means the hole is not in the table. The drawer prints the index
  // plus one, so index 1 is drawn as "2" and index 0 is a valid number.
  int32_t GetIndexByAddr(const TDrilledHole* Hole) const override {
    auto it = Index.find(Hole);
    return it == Index.end() ? -1 : it->second;
  }
  std::map<const TDrilledHole*, int32_t> Index;
};

// One hole drawer at view scale 0.5 over the settings of a fresh start,
// one dimension decimal, text height 2.5.
class HoleDrawer : public test::TDoc2DTest {
protected:
  // The base fixture and the start-up calls come first, because the global settings written below
  // must exist and must not be overwritten by the defaults.
  void SetUp() override {
    TDoc2DTest::SetUp();
    StartUpDimensions();
    InitTypebuf();
    FreeDrawingsParams();
    TGprDat& g = Gpr();
    // Paper sizes are divided by this scale to get drawing units: a text 1.667 high takes 1.667 /
    // 0.5 = 3.333 in the drawing. The expected number positions depend on it.
    g.TekMstb = 0.5;
    g.ParRazRis.VysTxt = 2.5;
    g.TekParRaz.TochnLin = 1;
    // Outer is the current structure before a drawing starts; Draw checks that it is current again
    // afterwards.
    g.TekStructur = &Outer;
    Data.TableCoord = &Numbers;
    Data.ContourCenter = {300, 200};
    // The data is handed over once, by address. Draw later changes the hole field in the same
    // object without calling SetData again.
    Drawer.SetData(&Data);
    // The process id keeps test processes that run at the same time out of each other's fragment
    // files. Tests within one process reuse the name, so TearDown removes the folder.
    Dir = fs::temp_directory_path() / ("hole-drawer-" + std::to_string(::getpid()));
    fs::create_directories(Dir);
  }
  void TearDown() override {
    Drawer.Clear();
    Outer.AllClear();
    // The selection buffer is global and may be null, hence the check. Emptying it keeps elements
    // from reaching the next test.
    if (Gpr().WydBufer) Gpr().WydBufer->AllClear();
    FreeDrawingsParams();
    fs::remove_all(Dir);
    TDoc2DTest::TearDown();
  }
  static TCreateDrawingsParamsDrawingAdvanced& Adv() { return DrawingsParams()->ActiveSet()->Drawing().AdvParams(); }

  TFastener* Fastener(const std::string& name) {
    TFastener* f = TFastener::CreateOwned(ds.Model());
    f->SetName(name);
    return f;
  }
  // The default direction (0, 0, -1) gives a face hole with solid lines; a blind hole along +z is
  // drawn dashed, and a direction in the xy plane makes an edge hole. The returned pointer is a
  // plain reference into Holes, which takes the hole over; tests also use that address as the key
  // in Numbers.
  TDrilledHole* Hole(double x, double y, double diameter, double depth, THoleDrillMode mode, TVector3d dir = {0, 0, -1},
                     TFastener* fastener = nullptr) {
    auto h = std::make_unique<TDrilledHole>(nullptr, fastener);
    h->SetPosition({x, y, 0});
    h->SetDirection(dir);
    h->SetDiameter(diameter);
    h->SetDepth(depth);
    h->SetDrillMode(mode);
    return Holes.Add(std::move(h));
  }
  void Draw(const TDrilledHole* hole) {
    // Without this the blocks of an earlier call would stay in the buffer and OnlyBlock would
    // report more than one. It also ends the life of element pointers fetched before, so tests
    // fetch them again after a second Draw.
    Drawer.Clear();
    Data.HoleAddrInTableCoord = hole;
    Drawer.SetHole(hole);
    Drawer.Draw();
    EXPECT_EQ(Gpr().TekStructur, &Outer);
  }
  TOblBufer& Buffer() { return *Drawer.DrBufer(); }
  // Returns null when there is no block, so callers assert on the result before using it. A second
  // block records a failure but does not stop the search, and the last one found is returned.
  TBlock* OnlyBlock() {
    TBlock* found = nullptr;
    for (int32_t i = 0; i < Buffer().Count(); ++i)
      if (Buffer().Items(i)->nom == KindBlock) {
        EXPECT_EQ(found, nullptr) << "more than one block";
        found = static_cast<TBlock*>(Buffer().Items(i));
      }
    return found;
  }
  // The cast is unchecked: T has to be the type that belongs to kind. Buffer order is kept, and
  // tests rely on it when they address lines by index. The list still owns the elements.
  template <class T> static std::vector<T*> Of(const TOblBufer& list, int kind) {
    std::vector<T*> found;
    for (int32_t i = 0; i < list.Count(); ++i)
      if (list.Items(i)->nom == kind) found.push_back(static_cast<T*>(list.Items(i)));
    return found;
  }
  // A fragment file of one line (5, 5)-(6, 5) with its base point at
  // (5, 5), made at scale 2.
  std::string Fragment(const std::string& name) {
    const std::string path = (Dir / name).string();
    // The writer gets neither scale nor base point as an argument, so both are set globally while
    // the file is written. The guards put the old values back on return, which leaves the view
    // scale at 0.5 for the drawing itself.
    TGprGuard<double> scale(Gpr().TekMstb, 2);
    TGprGuard<Pnt> base(FragmentInsertionPoint(), Pnt{5, 5});
    TOblBufer frag(1);
    NewLin(&frag, TPColor{}, 1, 0, 0, 0, LIN{5, 5, 6, 5});
    TRWFiles::WriteFrgToFile(&frag, path);
    return path;
  }
  TOvHoleSymbol* Symbol(const std::string& fastener, double diameter, double depth, bool blind) {
    // Each call adds a new group, even for a fastener name already present. Tests call it once per
    // name and change the returned symbol in place.
    TOvFastSymbol* group = DrawingsParams()->FastSymbols().Add();
    group->Name = fastener;
    TOvHoleSymbol* s = group->Add();
    s->Diameter = diameter, s->Depth = depth, s->Blind = blind;
    return s;
  }

  TDesigner3D ds;
  TDrillHoleList Holes{true};
  TFakeNumbers Numbers;
  TContourDrawerAddData Data;
  // Declared after Data and Numbers, so it is destroyed before the objects it was given by
  // address.
  THoleDrawer Drawer;
  TOblBufer Outer{1};
  fs::path Dir;
};

// ---- face and edge holes ----

TEST_F(HoleDrawer, FaceHolesAreNamedByDiameterDepthAndFastenerAndDashedFromTheBack) {
  struct Case {
    double Diameter, Depth;
    THoleDrillMode Mode;
    TVector3d Direction;
    const char* Fastener;
    const char* Heading;
    uint16_t LineType;
  };
  // The depth appears in the heading for blind holes and is left out for through holes. Numbers
  // take one decimal with trailing zeros dropped: 10.25 becomes 10.3 and 8 stays 8. Line type 3
  // needs both a blind hole and the +z direction; the through hole along +z keeps type 1.
  const Case cases[] = {
      {8, 12, hdmBlind, {0, 0, 1}, "Шкант", "Отверстие D=8x12 (Шкант)", 3},
      {5, 16, hdmThrough, {0, 0, -1}, "Конфирмат", "Отверстие D=5 (Конфирмат)", 1},
      {5, 16, hdmThrough, {0, 0, 1}, "Конфирмат", "Отверстие D=5 (Конфирмат)", 1},
      {7.5, 10.25, hdmBlind, {0, 0, -1}, "Эксцентрик", "Отверстие D=7.5x10.3 (Эксцентрик)", 1},
  };
  for (const Case& c : cases) {
    const TDrilledHole* h = Hole(100, 50, c.Diameter, c.Depth, c.Mode, c.Direction, Fastener(c.Fastener));
    Draw(h);
    TBlock* block = OnlyBlock();
    ASSERT_NE(block, nullptr) << c.Heading;
    EXPECT_EQ(block->zagolowok, c.Heading);
    const auto circles = Of<TOkr>(*block->Structur, KindOkr);
    ASSERT_EQ(circles.size(), 1u) << c.Heading;
    EXPECT_EQ(circles[0]->tipl, c.LineType) << c.Heading;
    EXPECT_EQ(circles[0]->ColorEl, Gpr().TablColor[c.LineType]);
    // The radius is in drawing units and is not affected by the view scale: diameter 7.5 gives
    // 3.75.
    EXPECT_NEAR(circles[0]->TOk.RO, c.Diameter / 2, 1e-12);
  }
}

TEST_F(HoleDrawer, ARoundHoleHasItsAxesUnlessTheyAreOff) {
  const TDrilledHole* h = Hole(100, 50, 8, 12, hdmBlind);
  Draw(h);
  TBlock* block = OnlyBlock();
  ASSERT_NE(block, nullptr);
  auto axes = Of<TLin>(*block->Structur, KindLin);
  ASSERT_EQ(axes.size(), 2u);
  // The axes run 4 past the circle on both sides: with radius 4 about x 100 that is 100 - 8 = 92
  // to 100 + 8 = 108. The horizontal one comes first.
  EXPECT_TRUE(test::SameLine(axes[0]->Tli, LIN{92, 50, 108, 50}));
  EXPECT_TRUE(test::SameLine(axes[1]->Tli, LIN{100, 42, 100, 58}));
  for (TLin* a : axes) {
    EXPECT_EQ(a->tipl, 4);
    EXPECT_EQ(a->ColorEl, Gpr().TablColor[4]);
  }
  // The setting is changed between two drawings of the same hole, so the drawer has to read it on
  // each Draw.
  Adv().HoleAxisDraw = false;
  Draw(h);
  block = OnlyBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(Of<TLin>(*block->Structur, KindLin).empty());
  EXPECT_EQ(Of<TOkr>(*block->Structur, KindOkr).size(), 1u);
}

TEST_F(HoleDrawer, AnEdgeHoleIsADashedBoreAlongItsDirection) {
  const TDrilledHole* h = Hole(0, 200, 8, 30, hdmBlind, {1, 0, 0});
  Draw(h);
  TBlock* block = OnlyBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "Торцевое отверстие");
  const auto lines = Of<TLin>(*block->Structur, KindLin);
  ASSERT_EQ(lines.size(), 5u);
  // The axis comes first and runs 4 past both ends of the bore, from 0 - 4 to 30 + 4.
  EXPECT_TRUE(test::SameLine(lines[0]->Tli, LIN{-4, 200, 34, 200}));
  EXPECT_EQ(lines[0]->tipl, 4);
  // The expected order is the mouth, the bottom, then the two sides. The bore starts at the hole's
  // position, runs 30 along +x and is 4 wide on either side of y 200.
  const LIN bore[] = {{0, 196, 0, 204}, {30, 196, 30, 204}, {0, 196, 30, 196}, {0, 204, 30, 204}};
  for (int i = 0; i < 4; ++i) {
    // The offset of one skips the axis at index 0. In the second half of the test the axis is off
    // and the bore itself starts at index 0.
    EXPECT_TRUE(test::SameLine(lines[i + 1]->Tli, bore[i])) << i;
    EXPECT_EQ(lines[i + 1]->tipl, 3) << i;
    EXPECT_EQ(lines[i + 1]->ColorEl, Gpr().TablColor[3]);
  }

  // Drilled along -y from the top edge, without the axis.
  Adv().HoleAxisDraw = false;
  Draw(Hole(100, 400, 8, 30, hdmBlind, {0, -1, 0}));
  block = OnlyBlock();
  ASSERT_NE(block, nullptr);
  const auto down = Of<TLin>(*block->Structur, KindLin);
  ASSERT_EQ(down.size(), 4u);
  EXPECT_TRUE(test::SameLine(down[0]->Tli, LIN{96, 400, 104, 400}));
  // The bottom lies a full depth along the direction: 400 - 30 = 370.
  EXPECT_TRUE(test::SameLine(down[1]->Tli, LIN{96, 370, 104, 370}));
}

TEST_F(HoleDrawer, AShapedHoleIsItsOutlineAtTheHole) {
  TDrilledHole* h = Hole(100, 50, 8, 12, hdmBlind, {0, 0, 1});
  T2DElemList outline;
  // The outline is given relative to the hole, so its lower side from (-5, -3) to (5, -3) lands at
  // (95, 47) to (105, 47).
  outline.AddRectangle(-5, -3, 5, 3);
  h->SetContour(&outline);
  Draw(h);
  TBlock* block = OnlyBlock();
  ASSERT_NE(block, nullptr);
  const auto lines = Of<TLin>(*block->Structur, KindLin);
  // Exactly four lines also means no axes, although the axis setting is at its default, which
  // draws them for round holes. The diameter 8 is ignored too: no circle appears.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(test::SameLine(lines[0]->Tli, LIN{95, 47, 105, 47}));
  for (TLin* l : lines) {
    EXPECT_EQ(l->tipl, 3);
    EXPECT_EQ(l->ColorEl, Gpr().TablColor[3]);
  }
  EXPECT_TRUE(Of<TOkr>(*block->Structur, KindOkr).empty());
}

// ---- numbers ----

TEST_F(HoleDrawer, ANumberStandsOnTheSideFacingTheContourCentre) {
  Adv().HoleAxisDraw = false;
  struct Case {
    double X, Y;
    TAlignment H;
    TAlign V;
    double AngleDeg;
  };
  // The angle points from the hole towards the centre (300, 200) by quadrant, not exactly. The
  // hole at (500, 300) lies up and right of it, so its number goes down and left at 225 degrees,
  // right-justified and with its top at the anchor.
  const Case cases[] = {
      {500, 300, taRightJustify, alTop, 225},
      {100, 300, taLeftJustify, alTop, 315},
      {500, 100, taRightJustify, alBottom, 135},
      {100, 100, taLeftJustify, alBottom, 45},
      // Level with the centre counts as below it, straight above as left.
      {100, 200, taLeftJustify, alBottom, 45},
      {300, 300, taLeftJustify, alTop, 315},
  };
  // Hole numbers are two thirds of the drawing's text height, here about 1.667.
  const double height = 2.5 * 2 / 3;
  for (const Case& c : cases) {
    const TDrilledHole* h = Hole(c.X, c.Y, 8, 12, hdmBlind);
    Numbers.Index[h] = 1;
    Draw(h);
    const auto texts = Of<TText>(Buffer(), KindText);
    ASSERT_EQ(texts.size(), 1u) << c.X << " " << c.Y;
    EXPECT_EQ(texts[0]->Tte.txt, "2");
    EXPECT_DOUBLE_EQ(texts[0]->Tte.hsim, height);
    // The anchor lies 3 outside the circle: radius 4 plus 3 gives 7 from the hole's middle.
    const double a = c.AngleDeg * std::acos(-1.0) / 180, r = 4 + 3;
    Pnt expect{c.X + r * std::cos(a), c.Y + r * std::sin(a)};
    // The stored point is the lower left of the text, so the anchor is moved by the text's size.
    // The width is used as GetTextLength returns it, while the height still has to be divided by
    // the view scale.
    if (c.H == taRightJustify) expect.xp -= GetTextLength(90, "2", 1, height);
    if (c.V == alTop) expect.yp -= height / 0.5;
    EXPECT_NEAR(texts[0]->Tte.tp.xp, expect.xp, Tol) << c.X << " " << c.Y;
    EXPECT_NEAR(texts[0]->Tte.tp.yp, expect.yp, Tol) << c.X << " " << c.Y;
  }
  // The anchor of the first case, as the drawings place it.
  EXPECT_NEAR(500 + 7 * std::cos(225 * std::acos(-1.0) / 180), 495.05, 0.001);
}

TEST_F(HoleDrawer, OnlyHolesTheTableNumbersGetANumber) {
  const TDrilledHole* known = Hole(500, 300, 8, 12, hdmBlind);
  const TDrilledHole* unknown = Hole(100, 300, 8, 12, hdmBlind);
  // Index 0 is chosen on purpose: a test for a positive index instead of a non-negative one would
  // lose the first hole's number.
  Numbers.Index[known] = 0;
  Draw(unknown);
  EXPECT_TRUE(Of<TText>(Buffer(), KindText).empty());
  Draw(known);
  EXPECT_EQ(Of<TText>(Buffer(), KindText).size(), 1u);
  // One of the two settings is off in each pass: first the coordinate table, then the hole
  // numbers. Either one alone is enough to suppress the number.
  for (int off = 0; off < 2; ++off) {
    Adv().TableHolesCoordDraw = off != 0;
    Adv().TableHolesCoordDrawHoleNumbers = off == 0;
    Draw(known);
    EXPECT_TRUE(Of<TText>(Buffer(), KindText).empty()) << off;
  }
}

TEST_F(HoleDrawer, AShapedHoleIsNumberedAtTheCornerOfItsOutline) {
  TDrilledHole* h = Hole(500, 300, 8, 12, hdmBlind);
  T2DElemList outline;
  outline.AddRectangle(-5, -3, 5, 3);
  h->SetContour(&outline);
  Numbers.Index[h] = 4;
  Draw(h);
  const auto texts = Of<TText>(Buffer(), KindText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->Tte.txt, "5");
  // Up and right of the centre: the bottom-left corner (495, 297).
  const double height = 2.5 * 2 / 3;
  // Here the corner itself is the anchor, without the gap of 3 used for round holes. The text's
  // right edge is at x 495 and its top at y 297, so it starts 3.333 lower.
  EXPECT_NEAR(texts[0]->Tte.tp.xp, 495 - GetTextLength(90, "5", 1, height), Tol);
  EXPECT_NEAR(texts[0]->Tte.tp.yp, 297 - height / 0.5, Tol);
}

// ---- fragments ----

TEST_F(HoleDrawer, ASymbolFragmentIsScaledOntoTheHole) {
  // The symbol is found by fastener name, diameter, depth and blindness, so these values repeat
  // those of the hole below.
  Symbol("Шкант", 8, 12, true)->FrontFragment = Fragment("front.frw");
  const TDrilledHole* h = Hole(100, 50, 8, 12, hdmBlind, {0, 0, -1}, Fastener("Шкант"));
  Numbers.Index[h] = 0;
  Draw(h);
  TBlock* block = OnlyBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "Фрагмент отверстия");
  const auto lines = Of<TLin>(*block->Structur, KindLin);
  ASSERT_EQ(lines.size(), 1u);
  // Fragment scale 2 over view scale 0.5: four times, the base on the hole.
  EXPECT_TRUE(test::SameLine(lines[0]->Tli, LIN{100, 50, 104, 50}));
  // The drawer has to leave the global selection buffer empty after a fragment has been read.
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  // The number stands at the corner of the fragment's box.
  const auto texts = Of<TText>(Buffer(), KindText);
  ASSERT_EQ(texts.size(), 1u);
  // The hole is below and left of the centre, so the number goes to the upper right corner of the
  // box. The box runs from (100, 50) to (104, 50) and has no height, and a left-justified text
  // standing on its anchor needs no shift.
  EXPECT_NEAR(texts[0]->Tte.tp.xp, 104, Tol);
  EXPECT_NEAR(texts[0]->Tte.tp.yp, 50, Tol);
}

TEST_F(HoleDrawer, AnEdgeHoleTurnsItsEdgeFragmentToItsDirection) {
  TOvHoleSymbol* s = Symbol("Шкант", 8, 30, true);
  s->FrontFragment = Fragment("front.frw");
  s->TorecFragment = Fragment("edge.frw");
  Draw(Hole(100, 0, 8, 30, hdmBlind, {0, 1, 0}, Fastener("Шкант")));
  TBlock* block = OnlyBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "Фрагмент отверстия");
  const auto lines = Of<TLin>(*block->Structur, KindLin);
  ASSERT_EQ(lines.size(), 1u);
  // The fragment's line runs along +x from its base point. Turned to +y and enlarged four times,
  // its length of 1 becomes 4, from (100, 0) to (100, 4).
  EXPECT_TRUE(test::SameLine(lines[0]->Tli, LIN{100, 0, 100, 4}));
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
}

// A settings file may name a fragment relative to the fragment folder, as
// the symbol dialogs show it; an absolute name stays what it is.
TEST_F(HoleDrawer, AFragmentNameIsFoundAsTheSymbolDialogsFindIt) {
  TOvHoleSymbol* s = Symbol("Шкант", 8, 12, true);
  const TDrilledHole* h = Hole(100, 50, 8, 12, hdmBlind, {0, 0, -1}, Fastener("Шкант"));
  const fs::path elsewhere = Dir / "elsewhere";
  // The folder has to exist before the second fragment is written into it.
  fs::create_directories(elsewhere);
  const std::string inFolder = Fragment("front.frw");
  const std::string outside = Fragment("elsewhere/front.frw");
  struct Case {
    std::string Folder, Name;
    bool Drawn;
  };
  const Case cases[] = {
      {Dir.string(), "front.frw", true},          // relative, in the folder
      {(Dir / "").string(), "front.frw", true},   // the folder with its delimiter
      {elsewhere.string(), inFolder, true},       // absolute: the folder is not used
      {Dir.string(), outside, true},              // absolute, outside the folder
      {elsewhere.string(), "missing.frw", false}, // relative, not in the folder
      {"", "front.frw", false},                   // relative without a folder: as given
  };
  for (const Case& c : cases) {
    // Folder and name are both replaced before each drawing, so a case does not depend on the one
    // before it.
    Params().Paths().FRW.SetPath(c.Folder);
    s->FrontFragment = c.Name;
    Draw(h);
    TBlock* block = OnlyBlock();
    ASSERT_NE(block, nullptr) << c.Folder << " " << c.Name;
    // The heading tells which way was taken: a fragment that cannot be found falls back to the
    // plain geometry with its usual heading.
    EXPECT_EQ(block->zagolowok, c.Drawn ? "Фрагмент отверстия" : "Отверстие D=8x12 (Шкант)")
        << c.Folder << " " << c.Name;
  }
}

TEST_F(HoleDrawer, WithoutAUsableFragmentTheGeometryIsDrawnAndNothingIsLeftBehind) {
  TOvHoleSymbol* s = Symbol("Шкант", 8, 12, true);
  TDrilledHole* h = Hole(100, 50, 8, 12, hdmBlind, {0, 0, -1}, Fastener("Шкант"));
  const std::string damaged = (Dir / "damaged.frw").string();
  {
    std::FILE* f = std::fopen(damaged.c_str(), "wb");
    std::fputs("not a fragment", f);
    std::fclose(f);
  }
  struct Case {
    std::string File;
    bool FragmentsOn;
  };
  // All four cases must end in the same geometry block, whether the name is empty, the file is
  // missing or unreadable, or fragments are turned off.
  const Case cases[] = {
      {"", true},                             // the symbol has no front fragment
      {(Dir / "missing.frw").string(), true}, // the file is not there
      {damaged, true},                        // the file does not read
      {Fragment("front.frw"), false},         // fragments are off
  };
  for (const Case& c : cases) {
    s->FrontFragment = c.File;
    Adv().HolesFRGDraw = c.FragmentsOn;
    // Something an earlier reader left in the selection buffer.
    NewLin(Gpr().WydBufer, TPColor{}, 1, 0, 0, 0, LIN{-50, -50, -60, -60});
    Draw(h);
    TBlock* block = OnlyBlock();
    ASSERT_NE(block, nullptr) << c.File;
    EXPECT_EQ(block->zagolowok, "Отверстие D=8x12 (Шкант)") << c.File;
    EXPECT_EQ(Of<TOkr>(*block->Structur, KindOkr).size(), 1u) << c.File;
    // The stray line starts at x -50; finding it in the block would mean that old buffer contents
    // had been taken for the fragment.
    for (TLin* l : Of<TLin>(*block->Structur, KindLin))
      EXPECT_NE(l->Tli.xl1, -50) << c.File;
    // The buffer is checked only where fragments are on. With fragments off the test makes no
    // demand on it, and the clearing below removes the stray line before the next case.
    if (c.FragmentsOn) {
      EXPECT_EQ(Gpr().WydBufer->Count(), 0) << c.File;
    }
    Gpr().WydBufer->AllClear();
  }
  // No symbol of that fastener at all.
  Draw(Hole(100, 50, 8, 12, hdmBlind, {0, 0, -1}, Fastener("Конфирмат")));
  // The one symbol belongs to another fastener, so equal diameter and depth are not enough for a
  // match.
  ASSERT_NE(OnlyBlock(), nullptr);
  EXPECT_EQ(OnlyBlock()->zagolowok, "Отверстие D=8x12 (Конфирмат)");
}

TEST(ContourDrawerAddData, AssignCopiesTheReferences) {
  TFakeNumbers numbers;
  TDrilledHole hole(nullptr, nullptr);
  TContourDrawerAddData a;
  a.TableCoord = &numbers;
  a.HoleAddrInTableCoord = &hole;
  a.ContourCenter = {3, 4};
  TContourDrawerAddData b;
  // The pointers are compared by address, so Assign must share the table and the hole instead of
  // duplicating them. A field that was not set in the source stays null.
  b.Assign(a);
  EXPECT_EQ(b.TableCoord, &numbers);
  EXPECT_EQ(b.HoleAddrInTableCoord, &hole);
  EXPECT_EQ(b.ContourCenter.xp, 3);
  EXPECT_EQ(b.TableFGR, nullptr);
}

} // namespace
} // namespace orv
