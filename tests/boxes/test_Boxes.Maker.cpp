/*
 * Lays out and builds drawers with TBoxesMaker in a small model and checks positions, progress
 * steps, clean-up and error reports. The base fixture wires one maker to a model, the settings, a
 * parameter set and an error list, and the derived fixtures exchange the parameter set for a
 * shelf, a carcass drawer or a metal system. Tests set the niche and the settings first, then call
 * CalcGabs for the layout alone or MakeBoxes for a whole build, and CheckErrors only after a
 * build. The maker works through pointers, so a changed setting takes effect at the next call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BoxBuildTestSupport.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Maker.h"
#include "boxes/Boxes.Params.h"
#include "formats/XBSFormat.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnPanel.h"
#include "furniture/ParamFasteners.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/CSG_Operations.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

using test::All;
using test::Collect;
using test::ExpectBox;

constexpr double Eps = 1e-6;

// Gives the first object with that name, or null when there is none; the tests for removed panels
// rely on the null.
TObject3D* ByName(const T3DObjectList* list, const std::string& name) {
  for (TObject3D* o : All<TObject3D>(list))
    if (o->Name() == name) return o;
  return nullptr;
}

std::unique_ptr<TScrewFastener> Screw() {
  auto s = std::make_unique<TScrewFastener>();
  s->d1 = 4;
  s->d2 = 3;
  s->h = 16;
  return s;
}

class Maker : public ::testing::Test {
protected:
  void SetUp() override {
    Setup = std::make_unique<TBoxesSetupParams>();
    TXBSDoc doc("BoxesSetupParams");
    // Loading from an empty document brings the settings to the values LoadFrom uses for absent
    // nodes, and the tests change only what they need.
    Setup->LoadFrom(&doc);
    Standart = std::make_unique<TBoxParamsStandart>();
    Standart->SetDefaults();
    Standart->FBoxConstruction = bctFPVertFront;
    Standart->FBoxBottomType = bbtAddOnPanelDSP;
    Standart->FOffsetSide = 5;
    Standart->FBoxDepthMinus = 10;
    TBoxWidthList& widths = Standart->BoxWidthList();
    // One active entry fixes the drawer size. This FWidth ends up as the depth: in the carcass
    // test a width of 450 in a niche 500 deep puts the back of the frame at z = 500 - 450 = 50.
    widths.Clear();
    widths.AddNew().FWidth = 450;
    widths.SetActiveIndex(0);
    // With these rules off, fasteners do not get in the way of tests about other things. The test
    // on drilling puts the box rule back to its defaults.
    for (auto* rule : {Standart->FFastSetupBox.get(), Standart->FFastSetupBottom.get(),
                       Standart->FFastSetupFacadeHor.get(), Standart->FFastSetupFacadeVert.get()})
      rule->FSetupFastener = false;
    Board = std::make_unique<TBoxParamsBoard>();
    Board->SetDefaults();
    Board->FName = "Полка";
    Board->BoxWidthList().Clear();
    Board->BoxWidthList().AddNew().FWidth = 500;
    Board->BoxWidthList().SetActiveIndex(0);

    M.Owner = ds.Model();
    M.SetupParams = Setup.get();
    M.Params = Standart.get();
    M.SetupErrorList = &Errors;
  }

  // The niche starts at the origin: x is its width, y its height, and z runs from the back at 0 to
  // the front at d.
  void Niche(double w, double h, double d) { M.Gabarits = {{0, 0, 0}, {w, h, d}}; }
  // The drawer count and the list of heights have to agree, so both are set together. The count is
  // read before the vector is moved from. A height of 0 means automatic.
  void Heights(std::vector<double> h) {
    Setup->FBoxCount = int32_t(h.size());
    Setup->FFacade->FFacadeHeights->FHeights = std::move(h);
  }
  TBoxesSetupParamsBoxOffsets& AddOn() { return *Setup->FBox->FOffsetsAddOnFacade; }

  TDesigner3D ds;
  std::unique_ptr<TBoxesSetupParams> Setup;
  std::unique_ptr<TBoxParamsStandart> Standart;
  std::unique_ptr<TBoxParamsBoard> Board;
  TBoxSetupErrorList Errors;
  // Declared last, so that it is destroyed before the model, settings and error list of this class
  // that it points to.
  TBoxesMaker M;
};

// Pairs are top first, then bottom, and the list runs from the highest drawer down, which matches
// the way the heights are shared out.
std::vector<std::pair<double, double>> Ranges(const TBoxesMaker& m) {
  std::vector<std::pair<double, double>> out;
  for (const TRange3d& r : m.CalcedGabs())
    out.push_back({r.Max.y, r.Min.y});
  return out;
}

TEST_F(Maker, StartsWithSixteenMillimetreSidesAndDeletesTheNichePanels) {
  TBoxesMaker m;
  EXPECT_TRUE(m.DeleteGabPanels);
  EXPECT_EQ(m.SidesThickness.Left, 16);
  EXPECT_EQ(m.SidesThickness.Bottom, 16);
  EXPECT_EQ(m.SidesThickness.Right, 16);
  EXPECT_EQ(m.SidesThickness.Top, 16);
  EXPECT_TRUE(m.CreatedBoxList().empty());
}

// Facade drawers share the niche height from the top; given heights stay,
// the rest is shared out and rounded to the accuracy (halves to even). A
// negative stored height counts as automatic in both steps.
TEST_F(Maker, FacadeHeightsAreSharedFromTheTop) {
  using R = std::vector<std::pair<double, double>>;
  struct TCase {
    std::vector<double> heights;
    double accuracy;
    R expected;
  };
  // In the first case 800 - 150 - 100 leaves 550, less three gaps of 4 is 538, so the two
  // automatic drawers get 269 each. With accuracy 2, 269 / 2 = 134.5 rounds to 134, which gives
  // 268 and leaves 2 at the floor. With accuracy 1, 295.5 becomes 296 twice and the last drawer
  // ends at -1. A height of 0.0005 counts as automatic. Given heights are not shrunk: 300 + 4 +
  // 500 is 804, so the bottom is at -4.
  const TCase cases[] = {
      {{150, 0, 0, 100}, 0, R{{800, 650}, {646, 377}, {373, 104}, {100, 0}}},
      {{150, 0, 0, 100}, 2, R{{800, 650}, {646, 378}, {374, 106}, {102, 2}}},
      {{150, -50, 0, 100}, 0, R{{800, 650}, {646, 377}, {373, 104}, {100, 0}}},
      {{150, 0.0005, 0, 100}, 0, R{{800, 650}, {646, 377}, {373, 104}, {100, 0}}},
      {{0, 200, 0}, 0, R{{800, 504}, {500, 300}, {296, 0}}},
      {{0, 201, 0}, 0, R{{800, 504.5}, {500.5, 299.5}, {295.5, 0}}},
      {{0, 201, 0}, 1, R{{800, 504}, {500, 299}, {295, -1}}},
      {{300, 500}, 0, R{{800, 500}, {496, -4}}},
  };
  Niche(600, 800, 500);
  Setup->FBox->FSetupSelectType = bsstLineLine;
  // Without top and bottom offsets the full 800 is shared, and only the gap of 4 between drawers
  // is taken off.
  AddOn().FZ1 = 0;
  AddOn().FZ2 = 4;
  AddOn().FZ4 = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.heights) + " accuracy " + std::to_string(c.accuracy));
    Heights(c.heights);
    Setup->FCalcAccuracy = c.accuracy;
    M.CalcGabs();
    const R got = Ranges(M);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].first, c.expected[i].first, Eps) << i;
      EXPECT_NEAR(got[i].second, c.expected[i].second, Eps) << i;
      EXPECT_LE(got[i].second, got[i].first) << i;
    }
  }
  // Equal heights ignore the stored ones.
  Setup->FFacade->FAllFacadeEqualsHeight = true;
  // Two equal drawers share 800 - 4 = 796, so each is 398 high.
  Setup->FCalcAccuracy = 0;
  Heights({150, 0});
  M.CalcGabs();
  EXPECT_EQ(Ranges(M), (R{{800, 402}, {398, 0}}));
}

// An overlay facade may cover the niche panels: the top is 700 + 16 - 0 = 716, with 16 the default
// panel thickness, and the bottom goes Z4 = 14 below the floor. Under a cover the top panel no
// longer counts, which gives 700. For an inset facade the same offsets point inwards, so the range
// is 14 to 700 - 3 = 697.
TEST_F(Maker, ThePlacementSetsTheUsableNiche) {
  Niche(600, 700, 500);
  Heights({0});
  AddOn().FZ1 = 0;
  AddOn().FZ4 = 14;
  Setup->FBox->FSetupSelectType = bsstPanPan;
  M.CalcGabs();
  EXPECT_NEAR(M.NicheGabs().Min.y, -14, Eps);
  EXPECT_NEAR(M.NicheGabs().Max.y, 716, Eps);
  Setup->FFacade->FTopFacadeUnderCover = true;
  M.CalcGabs();
  EXPECT_NEAR(M.NicheGabs().Max.y, 700, Eps);
  // An inset facade stands above the bottom clearance.
  Setup->FFacade->FSetupType = bfstInsertFacade;
  Setup->FBox->FOffsetsInsertFacade->FZ4 = 14;
  Setup->FBox->FOffsetsInsertFacade->FZ1 = 3;
  M.CalcGabs();
  EXPECT_NEAR(M.NicheGabs().Min.y, 14, Eps);
  EXPECT_NEAR(M.NicheGabs().Max.y, 697, Eps);
  // Lines leave the niche as it is.
  Setup->FBox->FSetupSelectType = bsstLineLine;
  M.CalcGabs();
  EXPECT_NEAR(M.NicheGabs().Min.y, 0, Eps);
  EXPECT_NEAR(M.NicheGabs().Max.y, 700, Eps);
}

TEST_F(Maker, ShelvesHaveTheMaterialsThicknessAndShareTheGaps) {
  M.Params = Board.get();
  Setup->FMaterials->FPanelBottom->FThickness = 22;
  Setup->FBox->FSetupSelectType = bsstPanPan;
  Setup->FFacade->FAllFacadeEqualsHeight = true;
  Setup->FBoxCount = 1;
  Niche(900, 400, 550);
  // A single shelf in equal mode is centred: (400 - 22) / 2 = 189, and its top is at 211.
  M.CalcGabs();
  ASSERT_EQ(M.CalcedGabs().size(), 1u);
  EXPECT_NEAR(M.CalcedGabs()[0].Min.y, 189, Eps);
  EXPECT_NEAR(M.CalcedGabs()[0].Max.y, 211, Eps);

  // Three shelves: one given gap below the top shelf, the other shared;
  // the top shelf keeps its "Y1 min" (16) below the niche's top and the
  // bottom one its "Y2 min" (16) above the floor.
  Setup->FFacade->FAllFacadeEqualsHeight = false;
  Setup->FBox->FSetupSelectType = bsstLineLine;
  Setup->FBoxCount = 3;
  // The negative gap counts as automatic. The top shelf is at 384 to 362, the given gap of 100
  // puts the next at 262, and the remaining gap is 240 - 38 = 202.
  Setup->FFacade->FBoardHeights->FHeights = {100, -5, 0};
  M.CalcGabs();
  using R = std::vector<std::pair<double, double>>;
  EXPECT_EQ(Ranges(M), (R{{384, 362}, {262, 240}, {38, 16}}));

  // A niche too low for the clearances: the shelves go from its top to its
  // floor as before (and the checks tell the clearances).
  Niche(900, 80, 550);
  Setup->FFacade->FBoardHeights->FHeights = {0, 0, 0};
  M.CalcGabs();
  // Three shelves need 66, but the clearances would leave only 80 - 32 = 48. Without them the two
  // gaps are (80 - 66) / 2 = 7 each.
  EXPECT_EQ(Ranges(M), (R{{80, 58}, {51, 29}, {22, 0}}));
}

TEST_F(Maker, KeepsTheNichePanelsWhenAsked) {
  Niche(800, 400, 550);
  Heights({0});
  // The order is left, bottom, right, top. The side panels run the full height, from -20 to 422,
  // and the top and bottom panels fit between them, so each side's height depends on both
  // horizontal thicknesses.
  M.SidesThickness = {18, 20, 18, 22};
  M.DeleteGabPanels = false;
  ASSERT_TRUE(M.MakeBoxes());
  ExpectBox(ByName(M.Owner, "Ниша - Верхняя панель"), {0, 400, 0}, {800, 422, 550});
  ExpectBox(ByName(M.Owner, "Ниша - Нижняя панель"), {0, -20, 0}, {800, 0, 550});
  ExpectBox(ByName(M.Owner, "Ниша - Левая панель"), {-18, -20, 0}, {0, 422, 550});
  ExpectBox(ByName(M.Owner, "Ниша - Правая панель"), {800, -20, 0}, {818, 422, 550});
  EXPECT_EQ(M.CreatedBoxList().size(), 1u);

  TDesigner3D other;
  // This maker keeps its default of deleting the niche panels, and it has its own model so that
  // panels of the first build cannot be found by mistake.
  TBoxesMaker m2;
  m2.Owner = other.Model();
  m2.SetupParams = Setup.get();
  m2.Params = Standart.get();
  m2.Gabarits = M.Gabarits;
  ASSERT_TRUE(m2.MakeBoxes());
  EXPECT_EQ(ByName(m2.Owner, "Ниша - Левая панель"), nullptr);
  EXPECT_NE(ByName(m2.Owner, "Новый ящик"), nullptr);
}

// A cancel or an exception removes only what the build made; Z5 comes back.
TEST_F(Maker, AFailedBuildRemovesOnlyItsOwnBlocks) {
  Niche(600, 900, 500);
  Heights({0, 0, 0});
  TFurnPanel* mine = TFurnPanel::CreateOwned(ds.Model());
  mine->SetName("Своя панель");
  const double z5 = AddOn().FZ5;
  // Progress 0 marks the start of a drawer, so starts tells which drawer is being built, while
  // next counts the finished ones. The cancel comes at 50 in the second drawer, after one was
  // completed.
  int next = 0, starts = 0;
  M.OnNextProgress = [&] { ++next; };

  M.OnProgress = [&](double progress, bool& cancel, const std::string&) {
    if (progress == 0) ++starts;
    if (starts == 2 && progress == 50) cancel = true;
  };
  EXPECT_FALSE(M.MakeBoxes());
  EXPECT_EQ(next, 1);
  ASSERT_EQ(ds.Model()->Count(), 1);
  EXPECT_EQ(ds.Model()->Objects(0), mine);
  EXPECT_EQ(AddOn().FZ5, z5);

  next = starts = 0;
  Setup->FBox->FSetupSelectType = bsstPanPan;
  M.OnProgress = [&](double progress, bool&, const std::string&) {
    // The count goes up only at progress 0, because && stops before it otherwise. The exception
    // therefore strikes at the start of the third and last drawer, when two are already in the
    // model and have to be taken out again.
    if (progress == 0 && ++starts == 3) throw EInvalidOperation("stop");
  };
  EXPECT_THROW(M.MakeBoxes(), EInvalidOperation);
  EXPECT_EQ(next, 2);
  ASSERT_EQ(ds.Model()->Count(), 1);
  EXPECT_EQ(ds.Model()->Objects(0), mine);
  EXPECT_EQ(AddOn().FZ5, z5);
}

TEST_F(Maker, TheLastDrawerOfAPanelBottomStandsOnZ3) {
  Niche(600, 900, 500);
  Heights({0, 0, 0});
  Setup->FFacade->FSetupType = bfstInsertFacade;
  Setup->FBox->FSetupSelectType = bsstLinePan;
  std::vector<double> seen;
  M.OnProgress = [&](double progress, bool&, const std::string&) {
    // FOffsets is read while the build runs, since the value for the last drawer exists only
    // during that time. For the inset facade the third drawer sees -4 in place of 24, and the
    // stored offsets hold 24 again afterwards.
    if (progress == 0) seen.push_back(Setup->FBox->FOffsets->FZ5);
  };
  ASSERT_TRUE(M.MakeBoxes());
  EXPECT_EQ(seen, (std::vector<double>{24, 24, -4}));
  EXPECT_EQ(Setup->FBox->FOffsetsInsertFacade->FZ5, 24);

  // An overlay facade adds Z4.
  seen.clear();
  Setup->FFacade->FSetupType = bfstAddOnFacade;
  Setup->FBox->FSetupSelectType = bsstPanPan;
  ASSERT_TRUE(M.MakeBoxes());
  EXPECT_EQ(seen, (std::vector<double>{24, 24, 24}));
  EXPECT_EQ(AddOn().FZ5, 24);
}

std::vector<std::string> Texts(const TBoxSetupErrorList& list) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < list.Count(); ++i)
    out.push_back(list.Items(i).FText);
  return out;
}

TEST_F(Maker, CheckErrorsReportsTheClearances) {
  Niche(600, 600, 500);
  Heights({0, 0});
  Standart->FName = "Ящик";
  // Clearances of 1000 cannot be kept in a niche 600 high, so both checks have to report.
  Standart->FOffsetTop = 1000;
  Standart->FOffsetBottomFast = 1000;
  M.DeleteGabPanels = false;
  ASSERT_TRUE(M.MakeBoxes());
  // CallMethod runs an operation by its name and returns false for a name it does not know.
  ASSERT_TRUE(M.CallMethod("CheckErrors"));
  EXPECT_FALSE(M.CallMethod("NoSuchOperation"));
  ASSERT_GE(Errors.Count(), 2);
  EXPECT_EQ(Errors.Items(0).FText, "Не выдерживается параметр \"Y1 min\" ящика \"Ящик\"");
  EXPECT_EQ(Errors.Items(1).FText, "Не выдерживается параметр \"Y2 min\" ящика \"Ящик\"");
  for (int i : {0, 1}) {
    EXPECT_TRUE(Errors.Items(i).FIsHardError);
    // This string depends on the kind of drawer: standard drawers and shelves give "YminNapr",
    // metal systems "YMinBox", and carcass drawers an empty string.
    EXPECT_EQ(Errors.Items(i).FResourseString, "YminNapr");
  }
  // Created drawers are listed from the top down, so the top clearance concerns the front of the
  // list and the bottom clearance its back. The reported id belongs to the object that owns the
  // drawer's parts.
  EXPECT_EQ(Errors.Items(0).FObjId1, M.CreatedBoxList().front()->Owner()->UID());
  EXPECT_EQ(Errors.Items(1).FObjId1, M.CreatedBoxList().back()->Owner()->UID());

  // No bottom check on the floor; shelves name the same parameter.
  Errors.Clear();
  Setup->FBox->FSetupSelectType = bsstLineBott;
  Board->FOffsetTop = 1000;
  Board->FOffsetBottomFast = 1000;
  M.Params = Board.get();
  ASSERT_TRUE(M.MakeBoxes());
  M.CheckErrors();
  const auto texts = Texts(Errors);
  ASSERT_GE(texts.size(), 1u);
  EXPECT_EQ(texts[0], "Не выдерживается параметр \"Y1 min\" ящика \"Полка\"");
  EXPECT_EQ(Errors.Items(0).FResourseString, "YminNapr");
  for (const std::string& t : texts)
    EXPECT_EQ(t.find("Y2 min"), std::string::npos);

  // Without an error list nothing happens.
  M.SetupErrorList = nullptr;
  M.CheckErrors();
}

TEST_F(Maker, CheckErrorsReportsEachIntersectingPairOnce) {
  Niche(600, 600, 500);
  Heights({0, 0});
  AddOn().FZ2 = -150; // the two drawers overlap
  Setup->FBox->FSetupSelectType = bsstLineLine;
  ASSERT_TRUE(M.MakeBoxes());
  M.CheckErrors();
  std::set<std::pair<int32_t, int32_t>> pairs;
  int crossings = 0;
  for (int32_t i = 0; i < Errors.Count(); ++i) {
    const TBoxSetupError& e = Errors.Items(i);
    if (e.FText.rfind("Пересечение объектов", 0) != 0) continue;
    ++crossings;
    EXPECT_FALSE(e.FIsHardError);
    // Sorting the two ids makes (a, b) and (b, a) the same key, so a pair reported from both sides
    // fails on the insertion.
    const auto key = std::minmax(e.FObjId1, e.FObjId2);
    EXPECT_TRUE(pairs.insert(key).second) << e.FText;
  }
  EXPECT_GT(crossings, 0);
}

// The intersection step reports exactly the pairs a test of every pair
// finds: passing over the pairs whose boxes lie apart loses none.
TEST_F(Maker, CheckErrorsFindsTheSameCrossingsAsATestOfEveryPair) {
  Niche(600, 600, 500);
  Heights({0, 0});
  AddOn().FZ2 = -150; // the two drawers overlap
  Setup->FBox->FSetupSelectType = bsstLineLine;
  ASSERT_TRUE(M.MakeBoxes());
  // A shelf through the drawers and a side standing 0.5 mm clear of the
  // fronts.
  TFurnPanel* through = TFurnPanel::CreateOwned(ds.Model());
  through->SetName("through");
  // The contour reaches 50 beyond the niche on both sides, and the turn lays the panel flat near y
  // = 300, so it passes right through the drawers.
  through->MakeRectangleContour(T2DPoint{-50, -50}, T2DPoint{650, 550});
  through->SetThickness(16);
  through->RotateInCurSys({1, 0, 0}, -1.5707963267948966);
  through->Translate(0, 300, 600);
  TFurnPanel* clear = TFurnPanel::CreateOwned(ds.Model());
  clear->SetName("clear");
  clear->MakeRectangleContour(T2DPoint{0, 0}, T2DPoint{500, 600});
  clear->SetThickness(16);
  clear->RotateInCurSys({0, 1, 0}, -1.5707963267948966);
  // After the turn the panel's near face is at x = -14.5. Such a narrow gap is what a bounding box
  // test with too much tolerance would get wrong.
  clear->Translate(-14.5, 0, 0);
  ds.Model()->Build();
  M.CheckErrors();

  using TPair = std::pair<int32_t, int32_t>;
  std::set<TPair> reported;
  for (int32_t i = 0; i < Errors.Count(); ++i)
    if (Errors.Items(i).FText.rfind("Пересечение объектов", 0) == 0)
      reported.insert(std::minmax(Errors.Items(i).FObjId1, Errors.Items(i).FObjId2));
  // Every body of the drawers against every body of the model.
  std::vector<TSolidBody*> drawers, all;
  for (TObject3D* obj : ds.Model()->Enumerate(&TSolidBody::ClassInfo)) {
    auto* body = static_cast<TSolidBody*>(obj);
    all.push_back(body);
    // The added panels and the trajectory bodies are left out as first members of a pair but stay
    // in the list of second members, so a drawer crossing one of them is still expected.
    if (body != through && body != clear && !dynamic_cast<T2DTrajectoryBody*>(body)) drawers.push_back(body);
  }
  std::set<TPair> expected;
  for (TSolidBody* first : drawers)
    for (TSolidBody* second : all) {
      // The type is spelled out on purpose: std::minmax returns references, which must be copied
      // into the pair in case UID() gives temporaries.
      const TPair key = std::minmax(first->UID(), second->UID());
      if (first == second || expected.count(key)) continue;
      if (TCSGOperator::IsBodiesIntersect(first, second, 0)) expected.insert(key);
    }
  EXPECT_EQ(reported, expected);
  const auto meets = [&](TObject3D* o) {
    return std::any_of(reported.begin(), reported.end(),
                       [&](const TPair& p) { return p.first == o->UID() || p.second == o->UID(); });
  };
  // Equal sets alone would also pass if both were empty. One panel that has to be hit and one that
  // has to be missed show that the comparison has something to compare.
  EXPECT_TRUE(meets(through));
  EXPECT_FALSE(meets(clear));
}

TEST_F(Maker, CheckErrorsReportsAFastenerThatDrillsNothing) {
  Niche(600, 600, 500);
  Heights({0});
  Standart->FFastSetupBox->SetDefaults();
  Standart->Fasts().SetSides(Screw());
  ASSERT_TRUE(M.MakeBoxes());
  auto fasts = All<TFastener>(M.Owner);
  ASSERT_FALSE(fasts.empty());
  // Each fastener must drill where the build put it, so that the one moved away below is the only
  // possible failure.
  for (TFastener* f : fasts)
    ASSERT_TRUE(f->DrillHoles()) << f->Name();
  TFastener* lost = fasts.front();
  // At 5000 on each axis the fastener is far outside the 600 x 600 x 500 niche and has no panel to
  // drill. The report is a soft error that carries the fastener's own id.
  lost->SetPosition({5000, 5000, 5000});
  M.CheckErrors();
  int found = 0;
  for (int32_t i = 0; i < Errors.Count(); ++i)
    if (Errors.Items(i).FText.rfind("Ошибка установки крепежа", 0) == 0) {
      ++found;
      EXPECT_EQ(Errors.Items(i).FObjId1, lost->UID());
      EXPECT_FALSE(Errors.Items(i).FIsHardError);
    }
  EXPECT_EQ(found, 1);
}

// ---------------------------------------------------------------------------
// Pull-out shelves

class Shelf : public Maker {
protected:
  void SetUp() override {
    Maker::SetUp();
    M.Params = Board.get();
    Board->FOffsetSide = 20;
    Board->FBoxDepthMinus = 25;
    Setup->FFacade->FInsBack = 2;
    Setup->FMaterials->FPanelBottom->FThickness = 22;
    Setup->FBox->FSetupSelectType = bsstLineLine;
    Setup->FBoxCount = 1;
    Niche(900, 400, 550);
  }
  TObject3D* Panel() { return ByName(M.Owner, "Выдвижная полка"); }
};

// The band of a single shelf starts its "Y1 min" (16) below the niche's top.
TEST_F(Shelf, LiesAtTheTopOfItsBandBehindTheInset) {
  ASSERT_TRUE(M.MakeBoxes());
  // The side offset of 20 gives x from 20 to 880, and the top is 400 - 16 = 384. The front is at
  // 550 - 2 = 548, and the depth of 500 - 25 = 475 puts the back at 73.
  ExpectBox(Panel(), {20, 362, 73}, {880, 384, 548});
  auto* shelf = dynamic_cast<TFurnBoxBoard*>(M.CreatedBoxList().front().get());
  ASSERT_NE(shelf, nullptr);
  EXPECT_EQ(shelf->PanelBottom(), Panel());
  EXPECT_EQ(shelf->PanelBottom()->Color(), TColor(0x0080FF));
}

TEST_F(Shelf, APreviewIsSixteenThickInTheSameBand) {
  Setup->FForPreView = true;
  ASSERT_TRUE(M.MakeBoxes());
  EXPECT_NEAR(M.CalcedGabs()[0].Min.y, 362, Eps);
  // The band keeps the material's 22 and starts at 362, but the panel is 16 thick and hangs from
  // the band's top: 384 - 16 = 368.
  ExpectBox(Panel(), {20, 368, 73}, {880, 384, 548});
}

TEST_F(Shelf, ReportsItsStepsAndACancelMakesNoShelf) {
  std::vector<std::pair<double, std::string>> steps;
  M.OnProgress = [&](double p, bool&, const std::string& info) { steps.push_back({p, info}); };
  ASSERT_TRUE(M.MakeBoxes());
  using S = std::vector<std::pair<double, std::string>>;
  EXPECT_EQ(steps, (S{{20, "Создание полки"}, {85, "Создание направляющих"}, {100, "Полка создана"}}));

  TDesigner3D other;
  // A fresh model is used, so that a count of 0 shows the cancelled build left nothing, with no
  // shelf from the first build in the way. The cancel comes at 20, the first step a shelf reports.
  M.Owner = other.Model();
  M.OnProgress = [&](double p, bool& cancel, const std::string&) { cancel = p == 20; };
  EXPECT_FALSE(M.MakeBoxes());
  EXPECT_EQ(other.Model()->Count(), 0);
}

// ---------------------------------------------------------------------------
// Carcass drawers

std::unique_ptr<THoleFastener> FacadeHole(double d, double h, double x, double y) {
  auto hole = std::make_unique<THoleFastener>();
  hole->d = d;
  hole->h = h;
  hole->x = x;
  hole->y = y;
  return hole;
}

class Carcass : public Maker {
protected:
  void SetUp() override {
    Maker::SetUp();
    Korob = std::make_unique<TBoxParamsKorob>();
    Korob->SetDefaults();
    Korob->FName = "Короб";
    Korob->BoxWidthList().Clear();
    Korob->BoxWidthList().AddNew().FWidth = 450;
    Korob->BoxWidthList().SetActiveIndex(0);
    Korob->FSideThickness = 12;
    Korob->FBottomOffsWidth = 30;
    Korob->FBottomOffsDepth = 20;
    Korob->HoleListFacade().Clear();
    Korob->HoleListFacade().AddNew().SetFast(FacadeHole(5, 12, 10, 20));
    Korob->HoleListFacade().AddNew().SetFast(FacadeHole(5, 12, 10, 40));
    Korob->HoleListFacadeCenter().Clear();
    Korob->HoleListFacadeCenter().AddNew().SetFast(FacadeHole(5, 12, 0, 8));
    M.Params = Korob.get();
    Setup->FBox->FSetupSelectType = bsstLineLine;
    Setup->FBoxCount = 1;
    Setup->FFacade->FFacadeHeights->FHeights = {0};
    Niche(600, 300, 500);
  }
  // Call this only after a successful build, because front() needs a drawer in the list and the
  // cast result is not checked. MetalSystem has the same rule for its Box().
  TFurnBoxKorob& Box() { return *dynamic_cast<TFurnBoxKorob*>(M.CreatedBoxList().front().get()); }
  std::unique_ptr<TBoxParamsKorob> Korob;
};

TEST_F(Carcass, FrameBottomAndFacadeHolesFollowTheDefinition) {
  ASSERT_TRUE(M.MakeBoxes());
  TFurnBoxKorob& b = Box();
  ASSERT_NE(b.PanelTriple(), nullptr);
  TVector3d fmin, fmax;
  b.PanelTriple()->GetGlobalGabarits(fmin, fmax);
  EXPECT_NEAR(fmin.y, 24, Eps);
  EXPECT_NEAR(fmax.y, 124, Eps);
  EXPECT_NEAR(fmin.x, 0, Eps);
  EXPECT_NEAR(fmax.x, 600, Eps);
  EXPECT_NEAR(fmin.z, 50, Eps);
  EXPECT_EQ(b.GetThickness(bpkSide, true), 12);
  // The bottom is 600 - 30 = 570 wide and centred, so it starts at 15. Its depth is 450 - 20 =
  // 430, measured back from the front at 500, which gives 70.
  ExpectBox(b.PanelBottom(), {15, 24, 70}, {585, 40, 500});
  EXPECT_EQ(b.PanelBottom()->Color(), TColor(33023));

  std::multiset<std::pair<double, double>> holes;
  for (TFastener* f : All<TFastener>(b.Owner())) {
    const TVector3d at = f->ObjectToGlobal({0, 0, 0});
    // Holes in the plane of the drawer's front, z = 500, are kept; fasteners elsewhere in the
    // drawer are left out.
    if (std::fabs(at.z - 500) > Eps) continue;
    // Coordinates are rounded to a thousandth so that computed doubles can be compared exactly as
    // keys. A multiset is used because a hole made twice has to fail the test.
    holes.insert({std::round(at.x * 1000) / 1000, std::round(at.y * 1000) / 1000});
  }
  using H = std::multiset<std::pair<double, double>>;
  // Side holes count up from the frame's bottom at 24, so 20 and 40 give 44 and 64, and x = 10 is
  // mirrored to 600 - 10 = 590. The centre hole is made once, at half the width.
  EXPECT_EQ(holes, (H{{10, 44}, {590, 44}, {10, 64}, {590, 64}, {300, 36}}));
}

TEST_F(Carcass, WithoutFacadeOrBottomOnlyFrameAndRails) {
  Korob->FFacadeExist = false;
  Korob->FBottomExist = false;
  std::vector<double> steps;
  M.OnProgress = [&](double p, bool&, const std::string&) { steps.push_back(p); };
  ASSERT_TRUE(M.MakeBoxes());
  EXPECT_EQ(steps, (std::vector<double>{0, 10, 20, 30, 85, 100}));
  EXPECT_EQ(Box().PanelBottom(), nullptr);
  EXPECT_EQ(Box().PanelFacade(), nullptr);
  EXPECT_NE(Box().PanelTriple(), nullptr);

  // A middle frame is centred in the slot.
  Setup->FBox->FMiddleFacade = true;
  // The created list now begins with the drawer of this second build, so Box() reads the new
  // frame. It is 100 high in a slot of 300, which leaves (300 - 100) / 2 = 100 below it.
  ASSERT_TRUE(M.MakeBoxes());
  TVector3d fmin, fmax;
  Box().PanelTriple()->GetGlobalGabarits(fmin, fmax);
  EXPECT_NEAR(fmin.y, 100, Eps);
  EXPECT_NEAR(fmax.y, 200, Eps);
}

TEST_F(Carcass, ACheckNamesNoParameter) {
  Korob->FOffsetTop = 1000;
  M.DeleteGabPanels = false;
  ASSERT_TRUE(M.MakeBoxes());
  M.CheckErrors();
  ASSERT_GE(Errors.Count(), 1);
  EXPECT_EQ(Errors.Items(0).FText, "Не выдерживается параметр \"Y1 min\" ящика \"Короб\"");
  EXPECT_EQ(Errors.Items(0).FResourseString, "");
}

// ---------------------------------------------------------------------------
// Metal drawer systems

class MetalSystem : public Maker {
protected:
  void SetUp() override {
    Maker::SetUp();
    Sys = std::make_unique<TBoxParamsSys>();
    Sys->SetDefaults();
    Sys->FName = "Система";
    Sys->BoxWidthList().Clear();
    Sys->BoxWidthList().AddNew().FWidth = 500;
    Sys->BoxWidthList().SetActiveIndex(0);
    // The four deductions differ, so a resulting depth tells which combination of front and back
    // was chosen.
    Sys->FMinusFalsityDSPBackDSP = 12;
    Sys->FMinusFalsityDSPBackNotDSP = 13;
    Sys->FMinusFalsityNotDSPBackDSP = 14;
    Sys->FMinusFalsityNotDSPBackNotDSP = 15;
    Sys->FBackHeight = 200;
    Sys->FFalsityHeight = 150;
    Sys->FBackWidthMinus = 40;
    Sys->FBottomWidthMinus = 40;
    Sys->FFalsityWidthMinus = 40;
    Setup->FMaterials->FSysBoxFrontPanelDSP = true;
    Setup->FMaterials->FSysBoxBackPanelDSP = true;
    Setup->FMaterials->FPanelBack->PogonMat().FThickness = 10;
    Setup->FMaterials->FPanelBack->PogonMat().FWidth = 120;
    M.Params = Sys.get();
    Setup->FBox->FSetupSelectType = bsstLineLine;
    Setup->FBoxCount = 1;
    Setup->FFacade->FFacadeHeights->FHeights = {0};
    Niche(600, 200, 500);
  }
  TFurnBoxSys& Box() { return *dynamic_cast<TFurnBoxSys*>(M.CreatedBoxList().front().get()); }
  std::unique_ptr<TBoxParamsSys> Sys;
};

TEST_F(MetalSystem, TheDepthFollowsFrontAndBack) {
  struct TCase {
    TBoxSysFacadeType facade;
    bool frontDSP, backDSP;
    double depth;
  };
  // The deduction is taken from the active width of 500: a front and back of DSP give 500 - 12 =
  // 488, neither gives 500 - 15 = 485. With bsftFacade the front setting has no effect, so
  // frontDSP = false still gives 488 or 487.
  const TCase cases[] = {
      {bsftFalsity, true, true, 488},  {bsftFalsity, false, true, 486}, {bsftFalsity, false, false, 485},
      {bsftFalsity, true, false, 487}, {bsftFacade, false, true, 488},  {bsftFacade, false, false, 487},
  };
  for (const TCase& c : cases) {
    Sys->FFacadeType = c.facade;
    Setup->FMaterials->FSysBoxFrontPanelDSP = c.frontDSP;
    Setup->FMaterials->FSysBoxBackPanelDSP = c.backDSP;
    // The depth follows from the two parameter sets alone, so no model and no build are needed.
    TFurnBoxSys b;
    b.SetSetupParams(Setup.get());
    b.SetParamsBase(Sys.get());
    EXPECT_EQ(b.GetBoxDepth(), c.depth) << c.facade << c.frontDSP << c.backDSP;
  }
}

TEST_F(MetalSystem, OnlyAFacadeGetsHandles) {
  std::vector<std::pair<double, std::string>> steps;
  M.OnProgress = [&](double p, bool&, const std::string& info) { steps.push_back({p, info}); };
  ASSERT_TRUE(M.MakeBoxes());
  // The lambda reads steps by reference, so after the clear it looks at the second build. It gives
  // false for a missing step as well as for another text, which is why the loop below also checks
  // that no step 40 was reported.
  auto has40 = [&] {
    for (auto& s : steps)
      if (s.first == 40) return s.second == "Создание ручек";
    return false;
  };
  EXPECT_TRUE(has40());
  EXPECT_NE(Box().PanelFacade(), nullptr);

  steps.clear();
  Sys->FFacadeType = bsftFalsity;
  ASSERT_TRUE(M.MakeBoxes());
  EXPECT_FALSE(has40());
  for (auto& s : steps)
    EXPECT_NE(s.first, 40);
  EXPECT_EQ(Box().PanelFacade(), nullptr);
  EXPECT_NE(Box().PanelFront(), nullptr);
}

TEST_F(MetalSystem, BackHolesCountFromTheTopInMirroredPairs) {
  Sys->FFacadeType = bsftFalsity;
  Sys->FHolesBackBaseTop = true;
  // The offsets add up from the top edge at 200: the first hole is at 200 - 20 = 180 and the
  // second, 50 below it, at 180 - 50 = 130. The back spans 20 to 580, so x = 30 gives 50 and its
  // mirror image 550.
  for (double y : {20.0, 50.0}) {
    auto hole = std::make_unique<THoleFastener>();
    hole->d = 5;
    hole->h = 10;
    hole->x = 30;
    hole->y = y;
    Sys->HoleListBack().AddNew().SetFast(std::move(hole));
  }
  ASSERT_TRUE(M.MakeBoxes());
  TVector3d bmin, bmax;
  Box().PanelBack()->GetGlobalGabarits(bmin, bmax);
  EXPECT_NEAR(bmax.y, 200, Eps);
  EXPECT_NEAR(bmin.x, 20, Eps);
  EXPECT_NEAR(bmax.x, 580, Eps);
  std::multiset<std::pair<double, double>> at;
  for (TFastener* f : All<TFastener>(Box().Owner())) {
    const TVector3d p = f->ObjectToGlobal({0, 0, 0});
    at.insert({std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000});
  }
  using H = std::multiset<std::pair<double, double>>;
  EXPECT_EQ(at, (H{{50, 180}, {550, 180}, {50, 130}, {550, 130}}));
}

std::vector<std::string> Names(const T3DObjectList* list) {
  std::vector<std::string> out;
  for (TObject3D* o : All<TObject3D>(list))
    out.push_back(o->Name());
  return out;
}

TEST_F(MetalSystem, AProfileBackKeepsOnlyItsExtrusionAndFixingsNeedANarrowerBack) {
  // In this first build the back and the bottom both have 40 taken off their width, so there is no
  // side gap for the fixings to fill.
  ASSERT_TRUE(M.MakeBoxes());
  const std::string backName = Setup->FNamesSys->FPanelBack;
  const std::string fixName = Setup->FNamesSys->FFixBackLeft;
  EXPECT_NE(Box().PanelBack(), nullptr);
  EXPECT_EQ(Box().ExtrBack(), nullptr);
  for (const std::string& n : Names(Box().Owner()))
    EXPECT_EQ(n.find(fixName), std::string::npos) << n;

  Setup->FMaterials->FSysBoxBackPanelDSP = false;
  // The back becomes 600 - 60 = 540 wide against 560 for the bottom, and this difference brings in
  // the fixings.
  Sys->FBackWidthMinus = 60;
  ASSERT_TRUE(M.MakeBoxes());
  EXPECT_EQ(Box().PanelBack(), nullptr);
  ASSERT_NE(Box().ExtrBack(), nullptr);
  // Checking the names as well shows that no back panel stays in the model beside the extrusion,
  // which a null PanelBack() alone would not tell.
  for (TFurnPanel* panel : All<TFurnPanel>(Box().Owner()))
    EXPECT_NE(panel->Name(), backName);
  TVector3d emin, emax;
  Box().ExtrBack()->GetGlobalGabarits(emin, emax);
  EXPECT_NEAR(emax.x - emin.x, 600 - 60, Eps);
  // The profile stands on edge, so its material width of 120 is the height of the back and its
  // thickness of 10 the depth.
  EXPECT_NEAR(emax.y - emin.y, 120, Eps);
  EXPECT_NEAR(emax.z - emin.z, 10, Eps);
  int fixings = 0;
  for (const std::string& n : Names(Box().Owner()))
    if (n.find(fixName) != std::string::npos || n.find(Setup->FNamesSys->FFixBackRight) != std::string::npos) ++fixings;
  EXPECT_GT(fixings, 0);
}

TEST_F(MetalSystem, ClearanceChecksNameTheBoxParameter) {
  Sys->FOffsetTop = 1000;
  M.DeleteGabPanels = false;
  // A panel of the host's own across the drawer: a metal system's bodies
  // are never the first of a pair, so it is not reported.
  TFurnPanel* across = TFurnPanel::CreateOwned(ds.Model());
  across->SetThickness(16);
  across->MakeRectangleContour(600, 200);
  across->SetPosition({0, 0, 200});
  across->SetName("Поперёк");
  across->Build();
  ASSERT_TRUE(M.MakeBoxes());
  M.CheckErrors();
  ASSERT_GE(Errors.Count(), 1);
  EXPECT_EQ(Errors.Items(0).FText, "Не выдерживается параметр \"Y1 min\" ящика \"Система\"");
  EXPECT_EQ(Errors.Items(0).FResourseString, "YMinBox");
  for (int32_t i = 0; i < Errors.Count(); ++i)
    EXPECT_EQ(Errors.Items(i).FText.rfind("Пересечение объектов", 0), std::string::npos) << Errors.Items(i).FText;
}

// This is the counterpart of the metal system test: bodies of a standard drawer do come first in a
// pair, so the host's panel appears as the second object of the report.
TEST_F(Maker, AHostPanelAcrossADrawerIsReported) {
  Niche(600, 600, 500);
  Heights({0});
  Setup->FBox->FSetupSelectType = bsstLineLine;
  TFurnPanel* across = TFurnPanel::CreateOwned(ds.Model());
  across->SetThickness(16);
  across->MakeRectangleContour(600, 200);
  across->SetPosition({0, 50, 200});
  across->SetName("Поперёк");
  across->Build();
  ASSERT_TRUE(M.MakeBoxes());
  M.CheckErrors();
  int withHost = 0;
  for (int32_t i = 0; i < Errors.Count(); ++i)
    if (Errors.Items(i).FObjId2 == across->UID()) ++withHost;
  EXPECT_GT(withHost, 0);
}

} // namespace
} // namespace orv
