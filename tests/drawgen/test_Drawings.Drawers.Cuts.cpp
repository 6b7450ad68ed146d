/*
 * Follows a panel's groove from its record to the finished drawing. A TDrCut holds the profile,
 * the path, the panel's contour and its Z range; BuildCutSection turns them into outlines, and
 * TCutViewDrawer into a block with an inscription or into a stored fragment. TDrCutList collects
 * and numbers the grooves of a panel, and TCutsViewDrawer stacks their sections in a column. In a
 * section x runs across the path and y through the panel's thickness. Settings, the fragment
 * insertion point and the current structure are global, so the tests set them first and put them
 * back.
 */
#include "drawgen/Drawings.Drawers.Cuts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../doc2d/Doc2DTestSupport.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerState.h"
#include "doc2d/LdwFile.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.Params.Symbols.h"
#include "formats/XBSFormat.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

constexpr double Tol = 0.001;

// Grooves of a panel (0, 0)-(600, 400), Z 0..16, at scale 1.
class Grooves : public test::TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    StartUpDimensions();
    InitTypebuf();
    FreeDrawingsParams();
    // The dimension state is global like the drawing parameters, so both are reset before and
    // after each test.
    ResetRazmerState();
    TGprDat& g = Gpr();
    g.TekMstb = 1;
    g.ParRazRis.VysTxt = 2.5;
    g.ParRazRis.NaklSim = 75;
    g.TekParRaz.TochnLin = 1;
    // Stands for the structure the caller was filling; the drawers have to restore this pointer
    // when they are done.
    g.TekStructur = &Outer;
  }
  void TearDown() override {
    Outer.AllClear();
    ResetRazmerState();
    FreeDrawingsParams();
    TDoc2DTest::TearDown();
  }
  static TCreateDrawingsParamsDrawingAdvanced& Adv() { return DrawingsParams()->ActiveSet()->Drawing().AdvParams(); }
  // Looks at the top level only and casts on the strength of the kind number, so the kind and T
  // have to match.
  template <class T> static std::vector<T*> Of(const TOblBufer& list, int kind) {
    std::vector<T*> found;
    for (int32_t i = 0; i < list.Count(); ++i)
      if (list.Items(i)->nom == kind) found.push_back(static_cast<T*>(list.Items(i)));
    return found;
  }
  // Unlike Of, this goes down through each InnerLayer, because the letters of a sign lie in its
  // nested structure. An element without an inner layer gives null and ends the descent there.
  static std::vector<TText*> AllTexts(const TOblBufer& list) {
    std::vector<TText*> out;
    for (int32_t i = 0; i < list.Count(); ++i) {
      TElement* e = list.Items(i);
      if (e->nom == KindText) out.push_back(static_cast<TText*>(e));
      if (const TOblBufer* inner = e->InnerLayer()) {
        auto sub = AllTexts(*inner);
        out.insert(out.end(), sub.begin(), sub.end());
      }
    }
    return out;
  }
  // Returns the first block with the heading, or null. The tests also use the null to show that a
  // section was not drawn.
  static TBlock* BlockNamed(const TOblBufer& list, const std::string& heading) {
    for (TBlock* b : Of<TBlock>(list, KindBlock))
      if (b->zagolowok == heading) return b;
    return nullptr;
  }
  // "Паз 4x8": x -4..4 across, y 12..16 into the front face, along the path.
  void Groove(TDrCut& cut, double x1, double y1, double x2, double y2, double panelHeight = 400) {
    // This name is also the key by which the symbol test finds its fragment, so the two spellings
    // have to agree.
    cut.Cut().SetName("Паз 4x8");
    cut.Cut().Contour()->AddRectangle(-4, 12, 4, 16);
    cut.Cut().Trajectory()->AddLine(x1, y1, x2, y2);
    cut.PanelContour().AddRectangle(0, 0, 600, panelHeight);
    // The profile's top, 16, equals the panel's upper Z, so the groove opens at the front face,
    // goes 4 deep and leaves 12 below it.
    cut.SetPanelZ(0, 16);
    cut.SetNumber(1);
  }

  TOblBufer Outer{1};
  TDesigner3D ds;
};

// ---- sections ----

TEST_F(Grooves, ASectionShowsTenMillimetresBesideAGrooveInsideThePanel) {
  TDrCut cut;
  Groove(cut, 0, 100, 600, 100);
  T2DElemList groove, outline;
  BuildCutSection(cut, 0, groove, outline);
  EXPECT_FALSE(cut.NotMakeSeparateLines());
  T2DPoint lo, hi;
  outline.Gabarits(lo, hi);
  // Half the groove's width is 4, and 10 of the panel on either side makes 14. The height is the
  // whole thickness, 0 to 16.
  EXPECT_NEAR(lo.x, -14, Tol);
  EXPECT_NEAR(hi.x, 14, Tol);
  EXPECT_NEAR(lo.y, 0, Tol);
  EXPECT_NEAR(hi.y, 16, Tol);

  TCutViewDrawer view;
  view.Draw(cut);
  EXPECT_EQ(Gpr().TekStructur, &Outer);
  TBlock* block = BlockNamed(*view.DrBufer(), "Сечение паза");
  ASSERT_NE(block, nullptr);
  int sides = 0, outlines = 0;
  for (TLin* l : Of<TLin>(*block->Structur, KindLin)) {
    // Line type 6 marks the two sides where the section breaks off inside the panel: they stand at
    // x = -14 and 14 and are 16 high. The rest is real outline in type 1.
    if (l->tipl == 6) {
      ++sides;
      EXPECT_NEAR(std::fabs(l->Tli.yl2 - l->Tli.yl1), 16, Tol);
      EXPECT_NEAR(std::fabs(l->Tli.xl1), 14, Tol);
    } else {
      EXPECT_EQ(l->tipl, 1);
      ++outlines;
    }
  }
  EXPECT_EQ(sides, 2);
  EXPECT_GT(outlines, 0);
  EXPECT_EQ(Of<TStrih>(*block->Structur, KindStrih).size(), 1u);
  // The inscription: the letters and the mark of a turned view.
  const auto signs = Of<TSpecznak>(*view.DrBufer(), KindSpecznak);
  ASSERT_EQ(signs.size(), 1u);
  EXPECT_EQ(signs[0]->nomspc, 34);
  bool letters = false;
  for (TText* t : AllTexts(*signs[0]->Structur))
    letters = letters || t->Tte.txt == "А-А";
  EXPECT_TRUE(letters);
  EXPECT_FALSE(Of<TOkr>(*signs[0]->Structur, KindOkr).empty()) << "the turned-view mark";
}

TEST_F(Grooves, ThePathsDirectionDecidesMirrorAndTurnedMark) {
  // A groove off centre (x 0..8 across) shows where the mirror puts it.
  auto leftEdge = [](TCutViewDrawer& view) {
    TBlock* block = nullptr;
    for (TBlock* b : Of<TBlock>(*view.DrBufer(), KindBlock))
      if (b->zagolowok == "Сечение паза") block = b;
    // Stays this large when the block or its lines are missing, so the comparison fails instead of
    // a null pointer being followed.
    double minX = 1e9;
    if (block)
      for (TLin* l : Of<TLin>(*block->Structur, KindLin))
        minX = std::min({minX, l->Tli.xl1, l->Tli.xl2});
    return minX;
  };
  TDrCut forward, backward;
  for (TDrCut* c : {&forward, &backward}) {
    c->Cut().SetName("Паз");
    c->Cut().Contour()->AddRectangle(0, 12, 8, 16);
    c->PanelContour().AddRectangle(0, 0, 600, 400);
    c->SetPanelZ(0, 16);
    c->SetNumber(1);
  }
  forward.Cut().Trajectory()->AddLine(0, 100, 600, 100);
  // The same path as the forward one with its ends swapped; all else is equal, so a difference
  // between the drawings comes from the direction alone.
  backward.Cut().Trajectory()->AddLine(600, 100, 0, 100);
  EXPECT_FALSE(forward.IsCutReversed());
  EXPECT_TRUE(backward.IsCutReversed());
  TCutViewDrawer a, b;
  a.Draw(forward);
  b.Draw(backward);
  // The profile spans 0 to 8, and 10 on each side makes -10 to 18. Mirrored, this becomes -18 to
  // 10, which is why the left edge tells the two apart.
  EXPECT_NEAR(leftEdge(a), -10, Tol);
  EXPECT_NEAR(leftEdge(b), -18, Tol);

  TDrCut vertical;
  Groove(vertical, 300, 400, 300, 0);
  // The path runs down from y = 400 to 0, yet the angle is a positive quarter turn. At this angle
  // the section is drawn without the turned-view mark.
  EXPECT_NEAR(vertical.CutAngle(), std::acos(-1.0) / 2, 1e-9);
  TCutViewDrawer v;
  v.Draw(vertical);
  const auto signs = Of<TSpecznak>(*v.DrBufer(), KindSpecznak);
  ASSERT_EQ(signs.size(), 1u);
  EXPECT_TRUE(Of<TOkr>(*signs[0]->Structur, KindOkr).empty()) << "no turned-view mark";
}

TEST_F(Grooves, AGrooveAcrossTheWholePanelKeepsItsEndFacesJoined) {
  TDrCut cut;
  // The panel is only 8 high and the path runs at y = 4, so a groove reaching 4 to each side takes
  // up its whole width, 0 to 8.
  Groove(cut, 0, 4, 600, 4, 8);
  T2DElemList groove, outline;
  BuildCutSection(cut, 0, groove, outline);
  EXPECT_TRUE(cut.NotMakeSeparateLines());
  T2DPoint lo, hi;
  outline.Gabarits(lo, hi);
  // No panel is left beside the groove to add the usual 10, so the section ends with the groove at
  // -4 and 4.
  EXPECT_NEAR(lo.x, -4, Tol);
  EXPECT_NEAR(hi.x, 4, Tol);
  TCutViewDrawer view;
  view.Draw(cut);
  TBlock* block = BlockNamed(*view.DrBufer(), "Сечение паза");
  ASSERT_NE(block, nullptr);
  // The sides are true end faces here and not places where the view breaks off, so they stay part
  // of the outline and none is drawn in type 6.
  for (TLin* l : Of<TLin>(*block->Structur, KindLin))
    EXPECT_NE(l->tipl, 6);
}

TEST_F(Grooves, AGrooveBesideThePanelHasNoSection) {
  TDrCut cut;
  // The groove covers y from 496 to 504, while the panel ends at 400, so the two have nothing in
  // common.
  Groove(cut, 0, 500, 600, 500);
  T2DElemList groove, outline;
  BuildCutSection(cut, 0, groove, outline);
  // An empty groove list is the sign that there is no section. The outline is filled all the same,
  // so its count cannot serve as the test.
  EXPECT_EQ(groove.Count(), 0);
  EXPECT_GT(outline.Count(), 0);
}

TEST_F(Grooves, ASymbolFragmentTakesThePlaceOfTheSection) {
  // The process id keeps test runs that share a temporary folder from writing the same file.
  const std::string path = testing::TempDir() + "groove-" + std::to_string(::getpid()) + ".frw";
  {
    // The fragment is written with the global insertion point at (5, 5), and the guard puts the
    // former point back at the end of the block. The line from 5 to 7 therefore has to come back
    // as 0 to 2 when the base point is laid on the origin.
    TGprGuard<Pnt> base(FragmentInsertionPoint(), Pnt{5, 5});
    TOblBufer frag(1);
    NewLin(&frag, TPColor{}, 1, 0, 0, 0, LIN{5, 5, 7, 5});
    TRWFiles::WriteFrgToFile(&frag, path);
  }
  Adv().CutsUseFragmets = true;
  TOvCutSymbol* symbol = DrawingsParams()->CutSymbols().Add();
  symbol->Name = "Паз 4x8";
  symbol->Fragment = path;
  TDrCut cut;
  Groove(cut, 0, 100, 600, 100);
  cut.Cut().SetSign("П1");
  TCutViewDrawer view;
  view.Draw(cut);
  EXPECT_EQ(BlockNamed(*view.DrBufer(), "Сечение паза"), nullptr);
  TBlock* block = BlockNamed(*view.DrBufer(), "Фрагмент сечения паза");
  ASSERT_NE(block, nullptr);
  const auto lines = Of<TLin>(*block->Structur, KindLin);
  ASSERT_EQ(lines.size(), 1u);
  // The base point on the origin.
  EXPECT_TRUE(test::SameLine(lines[0]->Tli, LIN{0, 0, 2, 0}));
  // Loading must leave nothing in the shared WydBufer, or a later user would find the fragment's
  // elements there.
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  bool sign = false;
  for (TText* t : AllTexts(*view.DrBufer()))
    sign = sign || t->Tte.txt == "(П1)";
  EXPECT_TRUE(sign) << "the caption is the groove's sign";

  // The same fragment by a name relative to the settings' fragment folder.
  Params().Paths().FRW.SetPath(testing::TempDir());
  symbol->Fragment = path.substr(testing::TempDir().size());
  // Makes sure that only a bare file name is left, so the file can be found only through the
  // folder set above.
  ASSERT_EQ(symbol->Fragment.find('/'), std::string::npos);
  TCutViewDrawer relative;
  relative.Draw(cut);
  block = BlockNamed(*relative.DrBufer(), "Фрагмент сечения паза");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Of<TLin>(*block->Structur, KindLin).size(), 1u);
  EXPECT_EQ(BlockNamed(*relative.DrBufer(), "Сечение паза"), nullptr);
  // The folder belongs to Params() and not to the drawing parameters that TearDown frees, so it is
  // cleared here.
  Params().Paths().FRW.SetPath("");

  // An unreadable fragment draws the section and leaves nothing behind.
  symbol->Fragment = path + ".missing";
  // A line left over from other work. The count of zero below shows that the buffer is emptied
  // even when the fragment cannot be read.
  NewLin(Gpr().WydBufer, TPColor{}, 1, 0, 0, 0, LIN{-50, -50, -60, -60});
  TCutViewDrawer fallback;
  fallback.Draw(cut);
  EXPECT_NE(BlockNamed(*fallback.DrBufer(), "Сечение паза"), nullptr);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  std::remove(path.c_str());
}

// ---- face marks ----

TEST_F(Grooves, TheFaceViewDrawsThePathsEdgesAndItsMarks) {
  Adv().CutsViewDraw = true;
  Adv().CutsDrawSpecznak = true;
  TDrCut cut;
  Groove(cut, 0, 100, 600, 100);
  // The edges are entered by hand, at 100 - 4 and 100 + 4, so the test needs neither a panel nor a
  // boolean.
  cut.FrontCut().VisibleLines().AddLine(0, 96, 600, 96);
  cut.FrontCut().HiddenLines().AddLine(0, 104, 600, 104);
  const TPColor color{0x112233, false};
  cut.Draw(color);
  EXPECT_EQ(Gpr().TekStructur, &Outer);
  TBlock* block = BlockNamed(*cut.DrBufer(), "Траектория паза \"Паз 4x8\"");
  ASSERT_NE(block, nullptr);
  const auto lines = Of<TLin>(*block->Structur, KindLin);
  ASSERT_EQ(lines.size(), 2u);
  // The hidden edge comes first, in line type 3, and the visible one after it in type 1 with the
  // colour passed to Draw.
  EXPECT_EQ(lines[0]->tipl, 3);
  EXPECT_EQ(lines[1]->tipl, 1);
  EXPECT_EQ(lines[1]->ColorEl.Color, 0x112233u);
  const auto signs = Of<TSpecznak>(*cut.DrBufer(), KindSpecznak);
  ASSERT_EQ(signs.size(), 2u);
  // The order matters for the indexes: first the section mark with its letter, at the middle of
  // the path (300, 100), then the sign with the groove's name.
  EXPECT_EQ(signs[0]->nomspc, 40);
  EXPECT_NEAR(signs[0]->Tp.xp, 300, Tol);
  EXPECT_NEAR(signs[0]->Tp.yp, 100, Tol);
  bool letter = false;
  for (TText* t : AllTexts(*signs[0]->Structur))
    letter = letter || t->Tte.txt == "А";
  EXPECT_TRUE(letter);
  EXPECT_EQ(signs[1]->nomspc, 47);
  bool name = false;
  for (TText* t : AllTexts(*signs[1]->Structur))
    name = name || t->Tte.txt == "Паз 4x8";
  EXPECT_TRUE(name);

  // Without sign and name: "Паз" and its number.
  TDrCut plain;
  Groove(plain, 0, 100, 600, 100);
  plain.Cut().SetName("");
  plain.SetNumber(3);
  plain.Draw(color);
  bool numbered = false;
  for (TSpecznak* s : Of<TSpecznak>(*plain.DrBufer(), KindSpecznak))
    for (TText* t : AllTexts(*s->Structur))
      numbered = numbered || t->Tte.txt == "Паз3";
  EXPECT_TRUE(numbered);

  // A mirrored copy draws no marks.
  TDrCut mirrored;
  mirrored.Assign(cut);
  // Turning the panel over negates its Z range: 0 to 16 becomes -16 to 0, with the ends exchanged
  // so that the low value stays below the high one. It also switches the marks off for this copy.
  mirrored.Transform(Create2DScaleMatrix(1, -1), sAxisY);
  EXPECT_FALSE(mirrored.DrawSPC());
  EXPECT_DOUBLE_EQ(mirrored.PanelLowZ(), -16);
  EXPECT_DOUBLE_EQ(mirrored.PanelHighZ(), 0);
  mirrored.Draw(color);
  EXPECT_TRUE(Of<TSpecznak>(*mirrored.DrBufer(), KindSpecznak).empty());
}

// ---- the groove list ----

TEST_F(Grooves, BandsOfOneGrooveIndexMakeOneGrooveWithBothPaths) {
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->MakeRectangleContour(600, 400);
  panel->SetThickness(16);
  // Adds one band on a contour element. Bands with the same index share a groove, and -1 stands
  // for none; a profile is independent of both.
  auto band = [&](int32_t elem, int32_t index, bool groove, bool profile) {
    TFurnButt* b = panel->Butts()->Add();
    b->SetElemIndex(elem);
    b->SetCutIndex(index);
    b->SetSign("K");
    if (groove) {
      const std::unique_ptr<TFurnCut> record = TFurnCut::CreateTemp(nullptr);
      record->SetName("Паз кромки");
      record->Contour()->AddRectangle(T2DPoint{-1, 5}, T2DPoint{10, 11});
      TXBSDoc doc;
      TXBSNode* node = doc.NodeNew("FurnCut");
      record->SaveToXBS(node);
      // The band takes its groove in stored form, so a temporary record is filled, saved to a node
      // and read back from it.
      b->Cut().SetXBS(*node);
    }
    if (profile) {
      auto section = std::make_unique<T2DElemList>();
      section->AddRectangle(T2DPoint{-2, 0}, T2DPoint{0, 4});
      // The band takes over the section; the local pointer is empty afterwards.
      b->SetProfile(std::move(section));
    }
  };
  band(0, 0, true, false);
  band(1, -1, false, false);
  band(2, 0, true, false);
  band(3, -1, false, true);
  panel->Build();
  TDrCutList list;
  list.AddButts(*panel, panel->Contour());
  // Bands 0 and 2 share index 0 and become one groove with two path elements. Band 1 has neither
  // groove nor profile and adds nothing. Band 3 has only a profile, so it gets an item of its own,
  // named after its sign and with an empty groove contour.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0]->Number(), 1);
  EXPECT_EQ(list[1]->Number(), 2);
  EXPECT_EQ(list[0]->Cut().Name(), "Паз кромки");
  EXPECT_EQ(list[0]->Cut().Trajectory()->Count(), 2);
  EXPECT_EQ(list[1]->Cut().Name(), "K");
  EXPECT_GT(list[1]->Profile().Count(), 0);
  EXPECT_EQ(list[1]->Cut().Contour()->Count(), 0);

  const std::unique_ptr<TFurnCut> empty = TFurnCut::CreateTemp(nullptr);
  empty->Contour()->AddRectangle(-4, 12, 4, 16);
  // The record has a profile but no path, and no contour is passed. AddNew answers with null, so
  // its result has to be tested before use.
  EXPECT_EQ(list.AddNew(*empty, *panel, nullptr), nullptr);

  TDrCutList copy;
  copy.AddList(list);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy[0]->Cut().Trajectory()->Count(), 2);
}

// Here the edges are computed from the panel's body instead of being entered, so the panel is
// built before the groove is added.
TEST_F(Grooves, AGrooveOfThePanelGetsItsEdgesFromTheBoolean) {
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->MakeRectangleContour(600, 400);
  panel->SetThickness(16);
  panel->Build();
  const std::unique_ptr<TFurnCut> cut = TFurnCut::CreateTemp(nullptr);
  cut->SetName("Паз 4x8");
  cut->Contour()->AddRectangle(-4, 12, 4, 16);
  cut->Trajectory()->AddLine(0, 100, 600, 100);
  TDrCutList list;
  TDrCut* item = list.AddNew(*cut, *panel, panel->Contour());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Number(), 1);
  // Only the difference is compared, which leaves the panel free to lie anywhere along Z.
  EXPECT_DOUBLE_EQ(item->PanelHighZ() - item->PanelLowZ(), 16);
  // From the front the groove's two walls run along the whole path, merged
  // into single lines; from the back they are hidden.
  auto along = [](const T2DElemList& list) {
    int n = 0;
    for (int32_t i = 0; i < list.Count(); ++i) {
      const T2DElement& e = *list.Objects(i);
      if (!e.IsLine()) continue;
      const T2DLine& l = e.AsLine();
      // Counts a line only when it covers the full 600 at constant y, in either direction. An edge
      // left in pieces would not count, so this also checks the merging.
      if (std::fabs(std::fabs(l.Pos2.x - l.Pos1.x) - 600) < Tol && std::fabs(l.Pos1.y - l.Pos2.y) < Tol) ++n;
    }
    return n;
  };
  EXPECT_GE(along(item->FrontCut().VisibleLines()), 2);
  EXPECT_GE(along(item->BackCut().HiddenLines()), 2);
}

// ---- the column ----

TEST_F(Grooves, SectionsStandInAColumn) {
  TDrCutList list;
  const std::unique_ptr<TFurnCut> groove = TFurnCut::CreateTemp(nullptr);
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->MakeRectangleContour(600, 400);
  panel->SetThickness(16);
  // In this mode adding a groove makes no bodies, which the column does not need. The default mode
  // is set again before anything is drawn.
  DrawingsParams()->SetMode(dmContourEditor); // no bodies
  for (double y : {100.0, 300.0}) {
    groove->SetName("Паз");
    // One record is refilled for both grooves, so profile and path are emptied first; otherwise
    // the second groove would carry those of the first as well.
    groove->Contour()->Clear();
    groove->Contour()->AddRectangle(-4, 12, 4, 16);
    groove->Trajectory()->Clear();
    groove->Trajectory()->AddLine(0, y, 600, y);
    ASSERT_NE(list.AddNew(*groove, *panel, panel->Contour()), nullptr);
  }
  DrawingsParams()->SetMode(dmDefault);
  TCutsViewDrawer column;
  column.Draw(list);
  ASSERT_EQ(column.List().Count(), 2);
  const TBoundRect2P first = column.List()[0]->Gabarits();
  const TBoundRect2P second = column.List()[1]->Gabarits();
  EXPECT_NEAR(first.Center().xp, second.Center().xp, Tol);
  // The second section hangs below the first, with one text gap of 5 between the bottom of one and
  // the top of the other.
  EXPECT_NEAR(first.BottomLeft.yp - second.TopRight.yp, 5, Tol);
}

TEST_F(Grooves, ASectionSlidesUpIntoRoomTheOneAboveLeaves) {
  // The first section an arch open downwards, 100 wide and 60 high; the
  // second a 10 mm square that fits under the arch.
  const std::string base = testing::TempDir() + "column-" + std::to_string(::getpid());
  // Writes the lines to a file with the base point at the origin and registers the file under the
  // groove's name, so that a groove of this name is drawn as exactly these lines.
  auto fragment = [&](const std::string& name, const std::vector<LIN>& lines) {
    TGprGuard<Pnt> origin(FragmentInsertionPoint(), Pnt{0, 0});
    TOblBufer frag(1);
    for (const LIN& l : lines)
      NewLin(&frag, TPColor{}, 1, 0, 0, 0, l);
    TRWFiles::WriteFrgToFile(&frag, base + name + ".frw");
    TOvCutSymbol* symbol = DrawingsParams()->CutSymbols().Add();
    symbol->Name = name;
    symbol->Fragment = base + name + ".frw";
  };
  // The arch has no bottom line. That opening, 100 wide, is what lets the square of 10 slide in
  // from below.
  fragment("Арка", {LIN{0, 0, 0, 60}, LIN{0, 60, 100, 60}, LIN{100, 60, 100, 0}});
  fragment("Квадрат", {LIN{0, 0, 10, 0}, LIN{10, 0, 10, 10}, LIN{10, 10, 0, 10}, LIN{0, 10, 0, 0}});
  Adv().CutsUseFragmets = true;

  TDrCutList list;
  const std::unique_ptr<TFurnCut> groove = TFurnCut::CreateTemp(nullptr);
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->MakeRectangleContour(600, 400);
  panel->SetThickness(16);
  DrawingsParams()->SetMode(dmContourEditor); // no bodies
  for (const char* name : {"Арка", "Квадрат"}) {
    groove->SetName(name);
    groove->Contour()->Clear();
    groove->Contour()->AddRectangle(-4, 12, 4, 16);
    groove->Trajectory()->Clear();
    groove->Trajectory()->AddLine(0, 100, 600, 100);
    // Profile and path are the same for both grooves; only the name differs, and it selects the
    // fragment.
    ASSERT_NE(list.AddNew(*groove, *panel, panel->Contour()), nullptr);
  }
  DrawingsParams()->SetMode(dmDefault);
  TCutsViewDrawer column;
  column.Draw(list);
  ASSERT_EQ(column.List().Count(), 2);
  const TBoundRect2P first = column.List()[0]->Gabarits();
  const TBoundRect2P second = column.List()[1]->Gabarits();
  EXPECT_NEAR(first.Center().xp, second.Center().xp, 0.5);
  // Higher than a text gap below the arch's bounds: inside the arch.
  EXPECT_GT(second.TopRight.yp, first.BottomLeft.yp);
  // No element of one overlaps an element of the other.
  column.List()[0]->CalcObjectsRects();
  // The rectangles are calculated for both drawings before they are read. The overall bounds
  // overlap on purpose here, so only a comparison element by element can show that the square
  // touches nothing.
  column.List()[1]->CalcObjectsRects();
  for (const TBoundRect2P& a : column.List()[0]->ObjectsRects())
    for (const TBoundRect2P& b : column.List()[1]->ObjectsRects())
      EXPECT_FALSE(a.Intersect(b));
  std::remove((base + "Арка.frw").c_str());
  std::remove((base + "Квадрат.frw").c_str());
}

} // namespace
} // namespace orv
