/*
 * Builds drawers with TFurnBoxStandart in a designer model and compares panels, grooves, bands,
 * rails and fasteners with coordinates worked out by hand. The fixture prepares a setup,
 * parameters and niche sides; a test changes some parameters and calls Build, or takes the builder
 * from NewBox when it must act before Make. In slot coordinates x runs across, y up and z from the
 * back to the facade, with the usual slot spanning 700, 300 and 500. Parameters have to be changed
 * before NewBox, since that is where the offsets are chosen. The last test runs through the
 * combinations of construction, bottom and rails and sends each result through XBS.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BoxBuildTestSupport.h"
#include "base/Localization.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.Classes.Routines.h"
#include "boxes/Boxes.Params.h"
#include "formats/XBSFormat.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/ParamFasteners.h"
#include "geometry/GeomAlgorithm2d.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.h"
#include "kernel/XBS3D.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

using test::All;
using test::Collect;
using test::ExpectBox;

constexpr double Eps = 1e-6;

// Loads an empty document instead of calling SetDefaults, because loading also gives the parts of
// the setup their defaults.
std::unique_ptr<TBoxesSetupParams> DefaultSetup() {
  auto setup = std::make_unique<TBoxesSetupParams>();
  TXBSDoc doc("BoxesSetupParams");
  setup->LoadFrom(&doc);
  return setup;
}

struct TBox {
  TVector3d Min, Max;
};

TBox GlobalBox(TObject3D* obj) {
  TBox b;
  obj->GetGlobalGabarits(b.Min, b.Max);
  return b;
}

// The fasteners directly in a list.
std::vector<TFastener*> DirectFasteners(const T3DObjectList* list) {
  std::vector<TFastener*> out;
  // Fasteners inside a nested kit are not found here. This is how the tests tell those of the
  // panel joints from those of the rails.
  for (int32_t i = 0; i < list->Count(); ++i)
    if (auto* f = dynamic_cast<TFastener*>(list->Objects(i))) out.push_back(f);
  return out;
}

// The face a groove is cut from: 0 the panel's low face, 1 the high one.
int CutFace(const TFurnCut& cut) {
  T2DPoint min, max;
  cut.Contour()->Gabarits(min, max);
  // The section's y runs through the panel's thickness. A groove 8 deep spans 0 to 8 on the low
  // face; a section that starts higher up is taken to open on the high face.
  return min.y < 0.001 ? 0 : 1;
}

// The global point of a panel's face (0 low, 1 high) at its contour origin.
TVector3d FacePoint(const TFurnPanel* panel, int face) {
  // Meant for the coordinate at right angles to the panel; the other two depend on where the
  // contour's origin lies.
  return panel->ObjectToGlobal({0, 0, face ? panel->HighZ() : panel->LowZ()});
}

// The area enclosed by the closed outlines of a contour of lines (each
// outline chained and oriented first).
double LinesArea(const T2DElemList& contour) {
  T2DElemList ordered;
  ordered.AddList(contour, true);
  TContoursList::OrderContourList(ordered);
  double a = 0;
  for (int i = 0; i < ordered.Count(); ++i) {
    const T2DLine& l = ordered.Objects(i)->AsLine();
    // Shoelace sum: an edge adds twice the signed area of its triangle with the origin, hence the
    // halving below. The edges must run head to tail in one direction, or the terms cancel
    // wrongly. Separate outlines that turn the same way add up, so a section in two pieces gives
    // the sum of both.
    a += l.Pos1.x * l.Pos2.y - l.Pos2.x * l.Pos1.y;
  }
  return std::fabs(a) / 2;
}

std::unique_ptr<TScrewFastener> Screw() {
  auto s = std::make_unique<TScrewFastener>();
  s->d1 = 4;
  s->d2 = 3;
  s->h = 16;
  return s;
}

// A THoleFastener left as constructed is skipped by the builder, as SideHolesCountFromTheChosenEnd
// shows, so the values here are needed to get a hole at all.
std::unique_ptr<THoleFastener> Hole(double x, double y) {
  auto h = std::make_unique<THoleFastener>();
  h->d = 5;
  h->h = 10;
  h->x = x;
  h->y = y;
  return h;
}

void AddHole(TBoxPanelHoleList& list, double x, double y) {
  list.AddNew().SetFast(Hole(x, y));
}

// Holds the standard drawer that the tests vary: sides running through from back to facade, a
// front panel, and a 16 mm bottom under the box.
class StandardBuilder : public ::testing::Test {
protected:
  void SetUp() override {
    Setup = DefaultSetup();
    Params = std::make_unique<TBoxParamsStandart>();
    Params->SetDefaults();
    Params->FBoxConstruction = bctFPVertFront;
    Params->FBoxBottomType = bbtAddOnPanelDSP;
    // In a slot 700 wide the side offset puts the box at x 5 to 695. Its depth is the rail's 450
    // less 10, that is 440, so it spans z 60 to 500.
    Params->FOffsetSide = 5;
    Params->FBoxDepthMinus = 10;
    TBoxWidthList& widths = Params->BoxWidthList();
    // Leaves the 450 as the sole width, so index 0 is sure to mean it.
    widths.Clear();
    widths.AddNew().FWidth = 450;
    widths.SetActiveIndex(0);
    // The fastener rules are off unless a test turns them on.
    for (auto* rule : {Params->FFastSetupBox.get(), Params->FFastSetupBottom.get(), Params->FFastSetupFacadeHor.get(),
                       Params->FFastSetupFacadeVert.get()})
      rule->FSetupFastener = false;
  }

  // The quarter turn about Y lays the 500 side of the contour along the slot's depth and leaves
  // the 300 side upright. The model owns the panel, so the sides from earlier NewBox calls stay in
  // it; tests should search the drawer's block, not the whole model.
  TFurnPanel* NicheSide(TDesigner3D& d, double x) {
    TFurnPanel* side = TFurnPanel::CreateOwned(d.Model());
    side->SetThickness(16);
    side->MakeRectangleContour(500, 300);
    side->RotateY(-1.5707963267948966);
    side->SetPosition({x, 0, 0});
    return side;
  }

  // A new builder for the slot (0, 0, 0)-(width, 300, 500) between 16 mm
  // niche sides.
  TFurnBoxStandart& NewBox(double width = 700) {
    // Destroys the previous builder, so a reference returned by an earlier call is no longer
    // valid.
    Box = std::make_unique<TFurnBoxStandart>();
    Box->SetSetupParams(Setup.get());
    Box->SetParamsBase(Params.get());
    Box->SetGabs({{0, 0, 0}, {width, 300, 500}});
    Box->SetPanelNicheLeft(NicheSide(ds, -16));
    Box->SetPanelNicheRight(NicheSide(ds, width));
    // Chosen anew for each builder, because the offsets depend on the parameters and on the
    // facade's setup type. A test that switches to an inset facade must therefore do so before
    // this call.
    Setup->FBox->FOffsets = &SelectBoxOffsets(Params.get(), *Setup);
    Box->SetOwner(ds.Model());
    return *Box;
  }
  bool Build(double width = 700) { return NewBox(width).Make(); }

  // The order matters: members are destroyed from last to first, so Box goes before the
  // parameters, the setup and the designer that it was given as plain pointers.
  TDesigner3D ds;
  std::unique_ptr<TBoxesSetupParams> Setup;
  std::unique_ptr<TBoxParamsStandart> Params;
  std::unique_ptr<TFurnBoxStandart> Box;
};

// ---------------------------------------------------------------------------
// The drawer as built

TEST_F(StandardBuilder, TheDefaultDrawerLiesInItsSlotInOneBlock) {
  ASSERT_TRUE(Build());
  TFurnBoxStandart& b = *Box;
  b.Owner()->Build();
  EXPECT_EQ(b.Owner()->Name(), "Новый ящик");
  EXPECT_NE(dynamic_cast<TFurnBlock*>(b.Owner()), nullptr);
  // The bottom fills y 24 to 40, so the sides stand at 24 + 16 = 40 and end 40 below the slot's
  // top, at 260. Back and front panel fit between the sides, from 5 + 16 = 21 to 695 - 16 = 679.
  // The facade reaches 14 past the slot on both sides and is 728 wide.
  ExpectBox(b.PanelLeft(), {5, 40, 60}, {21, 260, 500});
  ExpectBox(b.PanelRight(), {679, 40, 60}, {695, 260, 500});
  ExpectBox(b.PanelBack(), {21, 40, 60}, {679, 260, 76});
  ExpectBox(b.PanelFalsity(), {21, 40, 484}, {679, 260, 500});
  ExpectBox(b.PanelBottom(), {5, 24, 60}, {695, 40, 500});
  ExpectBox(b.PanelFacade(), {-14, 0, 500}, {714, 300, 522});
  EXPECT_EQ(b.PanelTriple(), nullptr);

  EXPECT_EQ(b.PanelLeft()->Name(), "Боковина ящика левая");
  EXPECT_EQ(b.PanelRight()->Name(), "Боковина ящика правая");
  EXPECT_EQ(b.PanelBack()->Name(), "Задняя панель ящика");
  EXPECT_EQ(b.PanelFalsity()->Name(), "Фальш-панель ящика");
  EXPECT_EQ(b.PanelBottom()->Name(), "Дно ящика");
  EXPECT_EQ(b.PanelFacade()->Name(), "Фасад ящика");
  for (TFurnPanel* p : {b.PanelLeft(), b.PanelRight(), b.PanelBack(), b.PanelFalsity()})
    EXPECT_EQ(p->Color(), 16512u);
  EXPECT_EQ(b.PanelBottom()->Color(), 33023u);
  for (TFurnPanel* p :
       {b.PanelLeft(), b.PanelRight(), b.PanelBack(), b.PanelFalsity(), b.PanelBottom(), b.PanelFacade()})
    EXPECT_EQ(p->Owner(), b.Owner());

  std::vector<TExtrusionBody*> rails = All<TExtrusionBody>(b.Owner());
  ASSERT_EQ(rails.size(), 2u);
  // The rails fill the gap of 5 beside the box. They keep the full length of 450 and so begin at z
  // 50, 10 behind the back panel.
  ExpectBox(rails[0], {0, 24, 50}, {5, 34, 500});
  ExpectBox(rails[1], {695, 24, 50}, {700, 34, 500});
  for (TExtrusionBody* rail : rails)
    EXPECT_EQ(rail->Color(), 0x808080u);

  // Panels by side.
  EXPECT_EQ(b.GetPanelBySide(bsLeft), b.PanelLeft());
  EXPECT_EQ(b.GetPanelBySide(bsRight), b.PanelRight());
  EXPECT_EQ(b.GetPanelBySide(bsBack), b.PanelBack());
  EXPECT_EQ(b.GetPanelBySide(bsFront), b.PanelFalsity());
  EXPECT_EQ(b.GetPanelBySide(bsBottom), b.PanelBottom());
  EXPECT_EQ(b.GetPanelBySide(bsFacade), b.PanelFacade());
  EXPECT_EQ(b.GetPanelBySide(bsTop), nullptr);
  EXPECT_EQ(b.GetPanelBySide(bsNone), nullptr);
}

// The coordinates show which panels run through. In bctFPFrontVert, back and front take the whole
// width 5 to 695 and the sides fit between them, z 76 to 484; without a front panel the sides go
// on to the facade at 500. Where the frame flag is set, one PanelTriple stands in for sides and
// back.
TEST_F(StandardBuilder, TheConstructionsArrangeSidesBackAndFront) {
  struct TCase {
    TBoxConstructionType construction;
    // The flag for the left side stands for the right one too, as the sides come in pairs. Empty
    // vectors belong to panels that are not built and are not compared.
    bool left, back, front, frame;
    TVector3d backMin, backMax, frontMin, frontMax, leftMin, leftMax;
  } cases[] = {
      {bctFPFrontVert,
       true,
       true,
       true,
       false,
       {5, 40, 60},
       {695, 260, 76},
       {5, 40, 484},
       {695, 260, 500},
       {5, 40, 76},
       {21, 260, 484}},
      {bctFrontVert, true, true, false, false, {5, 40, 60}, {695, 260, 76}, {}, {}, {5, 40, 76}, {21, 260, 500}},
      {bctVertFront, true, true, false, false, {21, 40, 60}, {679, 260, 76}, {}, {}, {5, 40, 60}, {21, 260, 500}},
      {bctFPAllFront, false, false, true, true, {}, {}, {21, 40, 484}, {679, 260, 500}, {}, {}},
      {bctFPFrontAll, false, false, true, true, {}, {}, {5, 40, 484}, {695, 260, 500}, {}, {}},
      {bctAllFacade, false, false, false, true, {}, {}, {}, {}, {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.construction);
    Params->FBoxConstruction = c.construction;
    ASSERT_TRUE(Build());
    Box->Owner()->Build();
    EXPECT_EQ(Box->HasFrontPanel(), c.front);
    EXPECT_EQ(Box->PanelLeft() != nullptr, c.left);
    EXPECT_EQ(Box->PanelRight() != nullptr, c.left);
    EXPECT_EQ(Box->PanelBack() != nullptr, c.back);
    EXPECT_EQ(Box->PanelFalsity() != nullptr, c.front);
    EXPECT_EQ(Box->PanelTriple() != nullptr, c.frame);
    if (c.back) ExpectBox(Box->PanelBack(), c.backMin, c.backMax);
    if (c.front) ExpectBox(Box->PanelFalsity(), c.frontMin, c.frontMax);
    if (c.left) ExpectBox(Box->PanelLeft(), c.leftMin, c.leftMax);
    if (c.frame) {
      EXPECT_EQ(Box->PanelTriple()->Color(), 16512u);
      EXPECT_EQ(Box->PanelTriple()->Name(), "Задняя панель ящика");
      const TBox f = GlobalBox(Box->PanelTriple());
      EXPECT_NEAR(f.Min.x, 5, Eps);
      EXPECT_NEAR(f.Max.x, 695, Eps);
      EXPECT_NEAR(f.Min.y, 40, Eps);
      EXPECT_NEAR(f.Max.y, 260, Eps);
      EXPECT_NEAR(f.Min.z, 60, Eps);
      // In bctFPFrontAll the front panel covers the frame's ends, so the frame stops its thickness
      // earlier, at 500 - 16 = 484. In the other frame cases it reaches the facade.
      EXPECT_NEAR(f.Max.z, c.construction == bctFPFrontAll ? 484 : 500, Eps);
    }
    if (!c.front) {
      // Without a front panel, asking for the front gives the facade instead of null.
      EXPECT_EQ(Box->GetPanelBySide(bsFront), Box->PanelFacade());
    }
  }
}

// The numbers are contour elements: 0 is the lower edge, 2 the upper one, 1 and 3 the upright
// ones. An edge covered by another part gets no band. With a bottom under the box the lower edge
// is hidden, so 0 is missing; with a bottom in grooves of all panels it shows and 0 is listed.
TEST_F(StandardBuilder, EdgeBandsFollowTheConstructionAndTheBottom) {
  TTempButtMaterial& band = Setup->FMaterials->FPanelSide->ButtMaterial();
  band.FName = "Кромка бока";
  band.FThickness = 2;
  band.FIsTape = true;
  TTempButtMaterial& bottomBand = Setup->FMaterials->FPanelBottom->ButtMaterial();
  bottomBand.FName = "Кромка дна";
  bottomBand.FThickness = 1;
  bottomBand.FIsTape = true;
  auto elements = [](const TFurnPanel* p) {
    std::vector<int32_t> out;
    // A missing panel gives the same empty list as a panel without bands, which is why the frame
    // constructions expect {} for sides and back.
    if (!p) return out;
    for (const TFurnButt* b : *p->Butts())
      out.push_back(b->ElemIndex());
    // The order in which the bands were added is not part of the check.
    std::sort(out.begin(), out.end());
    return out;
  };
  using V = std::vector<int32_t>;
  struct TCase {
    TBoxConstructionType construction;
    TBoxBottomType bottom;
    V sides, back, front, bottomBands;
  } cases[] = {
      {bctFPFrontVert, bbtAddOnPanelDSP, {2}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
      {bctFPFrontVert, bbtCutsAllPanels, {0, 2}, {0, 1, 2, 3}, {0, 1, 2, 3}, {}},
      {bctFPVertFront, bbtCutsSides, {0, 2, 3}, {2}, {2}, {2}},
      {bctFPVertFront, bbtInsertPanel, {0, 2, 3}, {0, 2}, {0, 2}, {}},
      {bctFPAllFront, bbtAddOnPanelDVP, {}, {}, {2}, {1, 2, 3}},
      {bctFPFrontAll, bbtInsertPanel, {}, {}, {0, 1, 2, 3}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.construction << " " << c.bottom);
    Params->FBoxConstruction = c.construction;
    Params->FBoxBottomType = c.bottom;
    ASSERT_TRUE(Build());
    EXPECT_EQ(elements(Box->PanelLeft()), c.sides);
    EXPECT_EQ(elements(Box->PanelRight()), c.sides);
    EXPECT_EQ(elements(Box->PanelBack()), c.back);
    EXPECT_EQ(elements(Box->PanelFalsity()), c.front);
    EXPECT_EQ(elements(Box->PanelBottom()), c.bottomBands);
    if (Box->PanelLeft() && !c.sides.empty()) {
      // The two sides mirror each other, so their flags must be opposite. The guard above is
      // needed because Butts(0) requires at least one band.
      EXPECT_FALSE(Box->PanelLeft()->Butts()->Butts(0)->FrontFace());
      EXPECT_TRUE(Box->PanelRight()->Butts()->Butts(0)->FrontFace());
    }
    if (Box->PanelFalsity()) {
      EXPECT_TRUE(Box->PanelFalsity()->Butts()->Butts(0)->FrontFace());
    }
  }
  // Whatever the policy, a bottom in grooves of all panels has no band.
  Setup->FMaterials->FPanelButtType = bpbtAll;
  Params->FBoxConstruction = bctFPVertFront;
  Params->FBoxBottomType = bbtCutsAllPanels;
  ASSERT_TRUE(Build());
  EXPECT_EQ(Box->PanelBottom()->Butts()->Count(), 0);
  // Four bands on the back show that the policy did take effect, which makes the bottom's zero a
  // true exception.
  EXPECT_EQ(Box->PanelBack()->Butts()->Count(), 4);
}

// ---------------------------------------------------------------------------
// Bottoms

TEST_F(StandardBuilder, AGroovedBottomRunsInGroovesOnTheInsideOfThePanels) {
  Params->FBoxBottomType = bbtCutsAllPanels;
  TCutParams& cut = *Params->FCutForBottom;
  cut.FName = "Паз под дно";
  cut.FWidth = 4;
  cut.FDepth = 8;
  cut.FOffset = 10;
  Params->FCutDepthEps = 1;
  ASSERT_TRUE(Build());
  Box->Owner()->Build();
  // With no bottom beneath them the panels come down to y 24, the place an added bottom would
  // take.
  for (TFurnPanel* p : {Box->PanelLeft(), Box->PanelRight(), Box->PanelBack(), Box->PanelFalsity()})
    EXPECT_NEAR(GlobalBox(p).Min.y, 24, Eps) << p->Name();
  // The lower face lies at 24 + 10 = 34. The bottom enters each groove by the depth 8 less the
  // play of 1, so it grows by 7 on every side: 21 - 7 = 14 and 679 + 7 = 686 across, 76 - 7 = 69
  // and 484 + 7 = 491 along.
  ExpectBox(Box->PanelBottom(), {14, 34, 69}, {686, 50, 491});

  // Each groove on the face towards the inside of the box, 10 above the
  // panel's lower edge.
  struct TInner {
    TFurnPanel* panel;
    int axis;
    // The coordinate on the given axis of the face that looks into the box. A groove on the outer
    // face would be off by the panel's 16.
    double inner;
  } panels[] = {
      {Box->PanelFalsity(), 2, 484}, {Box->PanelLeft(), 0, 21}, {Box->PanelRight(), 0, 679}, {Box->PanelBack(), 2, 76}};
  for (const TInner& p : panels) {
    SCOPED_TRACE(p.panel->Name());
    ASSERT_EQ(p.panel->Cuts()->Count(), 1);
    const TFurnCut& groove = *p.panel->Cuts()->Cuts(0);
    EXPECT_EQ(groove.Name(), "Паз под дно");
    EXPECT_NEAR(groove.Trajectory()->First()->AsLine().Pos1.y, 10, Eps);
    EXPECT_NEAR(FacePoint(p.panel, CutFace(groove))[p.axis], p.inner, Eps);
    T2DPoint min, max;
    groove.Contour()->Gabarits(min, max);
    EXPECT_NEAR(max.x - min.x, 4, Eps);
    EXPECT_NEAR(max.y - min.y, 8, Eps);
  }

  // In grooves of the sides only: back and front stand on the bottom.
  Params->FBoxBottomType = bbtCutsSides;
  ASSERT_TRUE(Build());
  Box->Owner()->Build();
  EXPECT_NEAR(GlobalBox(Box->PanelLeft()).Min.y, 24, Eps);
  EXPECT_NEAR(GlobalBox(Box->PanelRight()).Min.y, 24, Eps);
  // The sum is 24 + 10 for the groove's offset + 4 for its width. The sides, which carry the
  // grooves, stay at 24.
  EXPECT_NEAR(GlobalBox(Box->PanelBack()).Min.y, 38, Eps);
  EXPECT_NEAR(GlobalBox(Box->PanelFalsity()).Min.y, 38, Eps);
  EXPECT_EQ(Box->PanelBack()->Cuts()->Count(), 0);
  EXPECT_EQ(Box->PanelFalsity()->Cuts()->Count(), 0);
  EXPECT_EQ(Box->PanelLeft()->Cuts()->Count(), 1);
  // Across, the bottom still enters the side grooves by 7. Along, it now runs the box's full
  // depth, under back and front.
  ExpectBox(Box->PanelBottom(), {14, 34, 60}, {686, 50, 500});
}

TEST_F(StandardBuilder, AnInsertedBottomRaisesOnlyThePanelsThatAskForIt) {
  Params->FBoxBottomType = bbtInsertPanel;
  Params->FBottomInsertDepth = 12;
  // Lifts the back panel alone onto the bottom's level, 24 + 12 = 36. Front panel and sides stay
  // at 24 and enclose the bottom.
  Params->FBackPanelYEqalsTopPanelY = true;
  ASSERT_TRUE(Build());
  Box->Owner()->Build();
  EXPECT_NEAR(GlobalBox(Box->PanelBack()).Min.y, 24 + 12, Eps);
  EXPECT_NEAR(GlobalBox(Box->PanelFalsity()).Min.y, 24, Eps);
  EXPECT_NEAR(GlobalBox(Box->PanelLeft()).Min.y, 24, Eps);
  ExpectBox(Box->PanelBottom(), {21, 36, 76}, {679, 52, 484});
}

TEST_F(StandardBuilder, APreviewMakesThinBottomsThreeThick) {
  Setup->FForPreView = true;
  Params->FBoxBottomType = bbtAddOnPanelDVP;
  // Asked before Make, so the rule for the preview sits in GetThickness itself and does not depend
  // on a finished build.
  EXPECT_DOUBLE_EQ(NewBox().GetThickness(bpkBottom, true), 3);
  ASSERT_TRUE(Box->Make());
  Box->Owner()->Build();
  ExpectBox(Box->PanelBottom(), {5, 24, 60}, {695, 27, 500});
  // The panels follow the thinner bottom down: 24 + 3 = 27 instead of 40.
  EXPECT_NEAR(GlobalBox(Box->PanelLeft()).Min.y, 27, Eps);
  EXPECT_NEAR(GlobalBox(Box->PanelBack()).Min.y, 27, Eps);

  struct TCase {
    TBoxBottomType bottom;
    bool preview;
    double thickness;
  } cases[] = {{bbtCutsAllPanels, true, 3},  {bbtCutsSides, true, 3},    {bbtAddOnPanelDVP, true, 3},
               {bbtAddOnPanelDSP, true, 16}, {bbtInsertPanel, true, 16}, {bbtAddOnPanelDVP, false, 16}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.bottom);
    Setup->FForPreView = c.preview;
    Params->FBoxBottomType = c.bottom;
    ASSERT_TRUE(Build());
    EXPECT_DOUBLE_EQ(Box->PanelBottom()->Thickness(), c.thickness);
    EXPECT_DOUBLE_EQ(Box->GetThickness(bpkSide, false), 16);
  }
}

// ---------------------------------------------------------------------------
// Box range

TEST_F(StandardBuilder, TheBoxRangeAfterAnAddOnBottomKeepsTheTopOfTheSetup) {
  TFurnBoxStandart& b = NewBox();
  // Before Make the range covers the panels above the bottom, from 40. Afterwards it takes in the
  // bottom and starts at 24, while its top stays. The same call thus gives different answers
  // before and after the build.
  TRange3d r = b.GetBoxGab();
  EXPECT_NEAR(r.Min.y, 40, Eps);
  EXPECT_NEAR(r.Max.y, 260, Eps);
  ASSERT_TRUE(b.Make());
  r = b.GetBoxGab();
  EXPECT_NEAR(r.Min.y, 24, Eps);
  EXPECT_NEAR(r.Max.y, 260, Eps);
  EXPECT_NEAR(r.Min.x, 5, Eps);
  EXPECT_NEAR(r.Max.x, 695, Eps);
  EXPECT_NEAR(r.Min.z, 60, Eps);
  EXPECT_NEAR(r.Max.z, 500, Eps);

  // The check of a low box judges the box as built: panels 3 high over a
  // 16 mm bottom make a range 19 high, which is a remark.
  Setup->FBox->FSizeTopValue = 300 - 40 - 3;
  TBoxSetupErrorList errors;
  TFurnBoxStandart& low = NewBox();
  low.SetSetupErrorList(&errors);
  ASSERT_TRUE(low.Make());
  low.Owner()->Build();
  EXPECT_NEAR(GlobalBox(low.PanelLeft()).Max.y, 43, Eps);
  EXPECT_NEAR(low.GetBoxGab().Height(), 19, Eps);
  EXPECT_TRUE(low.FindErrors());
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_EQ(errors.Items(0).FText, "Высота короба ящика \"Новый ящик\" слишком мала");
  // The cases below go on with the same setup, so the normal clearance has to be put back.
  Setup->FBox->FSizeTopValue = 40;

  // A fixed height follows the lower edge down to the bottom.
  Setup->FBox->FSizeTop = false;
  Setup->FBox->FHeight = 150;
  TFurnBoxStandart& fixed = NewBox();
  r = fixed.GetBoxGab();
  // The height of 150 counts from 40, above the bottom, giving 190. After Make the lower edge
  // drops to 24 but the top stays, so the range is then 166 high.
  EXPECT_NEAR(r.Min.y, 40, Eps);
  EXPECT_NEAR(r.Max.y, 190, Eps);
  ASSERT_TRUE(fixed.Make());
  r = fixed.GetBoxGab();
  EXPECT_NEAR(r.Min.y, 24, Eps);
  EXPECT_NEAR(r.Max.y, 190, Eps);
  fixed.Owner()->Build();
  EXPECT_NEAR(GlobalBox(fixed.PanelLeft()).Max.y, 190, Eps);

  // A middle facade: the slot's clearances at top and bottom.
  Setup->FBox->FMiddleFacade = true;
  Setup->FBox->FSizeTop = true;
  // One value serves as clearance at both ends: the top is 300 - 20 = 280, the lower edge 20, and
  // the panels start at 20 + 16 = 36.
  Setup->FBox->FSizeTopValue = 20;
  TFurnBoxStandart& middle = NewBox();
  r = middle.GetBoxGab();
  EXPECT_NEAR(r.Min.y, 36, Eps);
  EXPECT_NEAR(r.Max.y, 280, Eps);
  ASSERT_TRUE(middle.Make());
  EXPECT_NEAR(middle.GetBoxGab().Min.y, 20, Eps);
  Setup->FBox->FSizeTop = false;
  Setup->FBox->FHeight = 100;
  r = NewBox().GetBoxGab();
  // A fixed height is centred in the slot: (300 - 100) / 2 = 100, so the box takes 100 to 200 and
  // its panels start 16 higher, above the bottom.
  EXPECT_NEAR(r.Min.y, 100 + 16, Eps);
  EXPECT_NEAR(r.Max.y, 200, Eps);
}

TEST_F(StandardBuilder, TheBoxRangeStandsBehindAnInsetFacadeAndWidensForRailsUnderTheBottom) {
  Setup->FFacade->FSetupType = bfstInsertFacade;
  Setup->FFacade->FInsBack = 2;
  TRange3d r = NewBox().GetBoxGab();
  // The facade now stands inside the slot, so its thickness of 22 and the gap of 2 behind it come
  // off the depth. The whole box moves back by 24, and its rear end moves from 60 to 36.
  EXPECT_NEAR(r.Max.z, 500 - 2 - 22, Eps);
  EXPECT_NEAR(r.Min.z, 476 - 450 + 10, Eps);
  // The inset facade's offset set.
  EXPECT_NEAR(r.Min.y, Setup->FBox->FOffsetsInsertFacade->FZ5 + 16, Eps);

  Setup->FFacade->FSetupType = bfstAddOnFacade;
  Params->FBoxGuideRailsType = bgrtUnderBottom;
  r = NewBox().GetBoxGab();
  // With rails under the bottom the side offset counts to the inner face of a side panel, so the
  // panel's 16 lie outside it and the range grows by that much at both ends.
  EXPECT_NEAR(r.Min.x, 5 - 16, Eps);
  EXPECT_NEAR(r.Max.x, 695 + 16, Eps);
}

// ---------------------------------------------------------------------------
// Facade groove

TEST_F(StandardBuilder, AFacadeWithoutFrontPanelGetsTheBottomGroove) {
  Params->FBoxConstruction = bctVertFront;
  Params->FBoxBottomType = bbtCutsAllPanels;
  Params->FCutInFacade = true;
  TCutParams& cut = *Params->FCutForBottom;
  cut.FName = "Паз под дно";
  cut.FWidth = 4;
  cut.FDepth = 8;
  cut.FOffset = 10;
  Params->FCutDepthEps = 1;
  Params->FCutFacadeAdd = 3;
  struct TCase {
    TCutInFacadeType type;
    double from, to;
  } cases[] = {{ciftSaw, 0, 728}, {ciftCutter, 14 - 3 + 14, 686 + 3 + 14}};
  // A saw runs right across the facade, 0 to 728. A cutter covers the bottom's width, 14 to 686,
  // lengthened by 3 at both ends; the further 14 turns slot coordinates into the facade's own,
  // which start at -14. That gives 25 to 703.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.type);
    Params->FCutInFacadeType = c.type;
    ASSERT_TRUE(Build());
    // The bottom reaches into the facade.
    EXPECT_NEAR(GlobalBox(Box->PanelBottom()).Max.z, 500 + 8 - 1, Eps);
    TFurnPanel* facade = Box->PanelFacade();
    ASSERT_EQ(facade->Cuts()->Count(), 1);
    const TFurnCut& groove = *facade->Cuts()->Cuts(0);
    EXPECT_EQ(groove.Name(), "Паз под дно");
    // The low face is the one towards the box, at z 500.
    EXPECT_EQ(CutFace(groove), 0);
    const T2DLine& line = groove.Trajectory()->First()->AsLine();
    EXPECT_NEAR(line.Pos1.x, c.from, Eps);
    EXPECT_NEAR(line.Pos2.x, c.to, Eps);
    // At the bottom's lower face: 34 above the slot's floor.
    EXPECT_NEAR(line.Pos1.y, 34, Eps);
  }
  // With a front panel, or a bottom under the box, no groove.
  for (auto [construction, bottom] : {std::pair{bctFPVertFront, bbtCutsAllPanels}, {bctVertFront, bbtAddOnPanelDSP}}) {
    Params->FBoxConstruction = construction;
    Params->FBoxBottomType = bottom;
    ASSERT_TRUE(Build());
    EXPECT_EQ(Box->PanelFacade()->Cuts()->Count(), 0);
  }
}

// ---------------------------------------------------------------------------
// Progress and stops

TEST_F(StandardBuilder, ProgressRisesToTheEndAndACancelStopsAtTheNextCheck) {
  std::vector<double> seen;
  double cancelAt = -1;
  auto handler = [&](double p, bool& cancel, const std::string&) {
    seen.push_back(p);
    // Set anew on each report, so the flag is true for just one of them; with -1 it is true for
    // none. When the stop comes at 30, the report of 35 writes false again and Make must still
    // fail, so the builder has to remember the request.
    cancel = p == cancelAt;
  };
  NewBox().SetOnProgress(handler);
  ASSERT_TRUE(Box->Make());
  EXPECT_EQ(seen, (std::vector<double>{0, 10, 20, 25, 30, 35, 50, 85, 100}));

  // Stopped after the box panels: no facade.
  seen.clear();
  cancelAt = 10;
  NewBox().SetOnProgress(handler);
  EXPECT_FALSE(Box->Make());
  EXPECT_EQ(seen, (std::vector<double>{0, 10}));
  // Two sides, back and front panel.
  EXPECT_EQ(Box->Owner()->Count(), 4);
  EXPECT_EQ(Box->PanelFacade(), nullptr);
  EXPECT_EQ(Box->PanelBottom(), nullptr);

  // At 25 the rail grooves are still cut.
  Params->FBoxConstruction = bctVertFront;
  Params->FBoxGuideRailsType = bgrtSide;
  // A rail groove without width is not cut, so the counts below would be zero even if the step had
  // run.
  Params->FCutForRails->FWidth = 12;
  Params->FCutForRails->FDepth = 8;
  seen.clear();
  cancelAt = 25;
  NewBox().SetOnProgress(handler);
  EXPECT_FALSE(Box->Make());
  EXPECT_EQ(seen, (std::vector<double>{0, 10, 20, 25}));
  EXPECT_EQ(Box->PanelLeft()->Cuts()->Count(), 1);
  EXPECT_EQ(Box->PanelRight()->Cuts()->Count(), 1);

  // At 30 the facade groove, the build and the report 35 still come.
  Params->FBoxConstruction = bctAllFacade;
  Params->FBoxBottomType = bbtCutsAllPanels;
  Params->FCutInFacade = true;
  Params->FCutForBottom->FWidth = 4;
  Params->FCutForBottom->FDepth = 8;
  seen.clear();
  cancelAt = 30;
  NewBox().SetOnProgress(handler);
  EXPECT_FALSE(Box->Make());
  // The stop at 30 takes effect after 35, whereas a stop at 25 ends the run at once. The checks
  // are placed between groups of steps, not after each report.
  EXPECT_EQ(seen, (std::vector<double>{0, 10, 20, 25, 30, 35}));
  EXPECT_EQ(Box->PanelFacade()->Cuts()->Count(), 1);
  EXPECT_TRUE(Box->PanelTriple()->SizeValid());
  // The kit comes after the last check passed here; a full run, at the end of this test, makes
  // one.
  EXPECT_TRUE(All<TAsmKit>(Box->Owner()).empty());

  // Without a handler nothing stops the build.
  NewBox();
  EXPECT_TRUE(Box->Make());
  EXPECT_EQ(All<TAsmKit>(Box->Owner()).size(), 1u);
}

// ---------------------------------------------------------------------------
// Fasteners

TEST_F(StandardBuilder, FastenersJoinTheBoxTheBottomAndTheFacade) {
  auto count = [&](const std::function<void()>& configure) {
    // Gives every case fresh parameters and setup, so that rules and fasteners of one case do not
    // leak into the next. Build must follow, because the old Box still points to the replaced
    // objects.
    SetUp();
    configure();
    EXPECT_TRUE(Build());
    return DirectFasteners(Box->Owner()).size();
  };
  auto sides = [&](TBoxConstructionType construction) {
    return count([&] {
      Params->FBoxConstruction = construction;
      Params->FFastSetupBox->SetDefaults();
      Params->Fasts().SetSides(Screw());
    });
  };
  // Two main fasteners per joint on a 220 high joint.
  EXPECT_EQ(sides(bctFPVertFront), 8u);
  EXPECT_EQ(sides(bctVertFront), 4u);
  EXPECT_EQ(sides(bctFrontVert), 4u);
  EXPECT_EQ(sides(bctAllFacade), 0u);

  // Sides to facade without a front panel, only with the rule on.
  auto sidesToFacade = [&](TBoxConstructionType construction, bool on) {
    return count([&] {
      Params->FBoxConstruction = construction;
      Params->FFastSetupFacadeVert->SetDefaults();
      Params->FFastSetupFacadeVert->FSetupFastener = on;
      Params->Fasts().SetFacade(Screw());
    });
  };
  // One joint for each side with the facade, two fasteners in each. The frame construction has no
  // separate sides and gets none even with the rule on.
  EXPECT_EQ(sidesToFacade(bctVertFront, true), 4u);
  EXPECT_EQ(sidesToFacade(bctFrontVert, true), 4u);
  EXPECT_EQ(sidesToFacade(bctVertFront, false), 0u);
  EXPECT_EQ(sidesToFacade(bctAllFacade, true), 0u);
  // With a front panel the vertical rule alone places nothing; with both
  // rules a grid through the front panel.
  EXPECT_EQ(sidesToFacade(bctFPVertFront, true), 0u);
  const size_t grid = count([&] {
    Params->FFastSetupFacadeVert->SetDefaults();
    Params->FFastSetupFacadeHor->SetDefaults();
    Params->Fasts().SetFacade(Screw());
  });
  EXPECT_GT(grid, 0u);
  // Box is still the drawer of the last count. The grid has to stay between the inner faces of the
  // sides, at 21 and 679.
  for (TFastener* f : DirectFasteners(Box->Owner())) {
    const TVector3d p = f->ObjectToGlobal({0, 0, 0});
    EXPECT_GT(p.x, 21 - Eps);
    EXPECT_LT(p.x, 679 + Eps);
  }

  auto bottom = [&](TBoxBottomType type, double offsetSide) {
    return count([&] {
      Params->FBoxBottomType = type;
      Params->FFastSetupBottom->SetDefaults();
      Params->FFastSetupBottom->FOffsetSide = offsetSide;
      Params->Fasts().SetBottom(Screw());
    });
  };
  // A side offset of 0 switches the nails off though the rule and the screw are set. A bottom held
  // in grooves of all panels gets none whatever the offset.
  EXPECT_EQ(bottom(bbtAddOnPanelDVP, 0), 0u);
  EXPECT_EQ(bottom(bbtCutsSides, 0), 0u);
  EXPECT_EQ(bottom(bbtCutsAllPanels, 100), 0u);
  // Nails every 100 over the joint less half the added panel at each end.
  EXPECT_GT(bottom(bbtAddOnPanelDVP, 100), bottom(bbtCutsSides, 100));
  EXPECT_GT(bottom(bbtCutsSides, 100), 0u);
  EXPECT_GT(bottom(bbtAddOnPanelDSP, 25), 0u);
  EXPECT_GT(bottom(bbtInsertPanel, 25), 0u);
}

// ---------------------------------------------------------------------------
// Guide rails

TEST_F(StandardBuilder, SideRailsRunInAGrooveOfTheOuterFace) {
  Params->FBoxGuideRailsType = bgrtSide;
  TCutParams& cut = *Params->FCutForRails;
  cut.FName = "Паз под направляющую";
  cut.FWidth = 12;
  cut.FDepth = 8;
  Params->FRailsInCutDepth = 5;
  Params->FOffsetFastSideBottom = 30;
  ASSERT_TRUE(Build());
  Box->Owner()->Build();
  const double boxBottom = Box->GetBoxGab().Min.y;
  EXPECT_NEAR(boxBottom, 24, Eps);
  // Names the outer face, which looks to the niche: the groove must open there and not towards the
  // inside of the drawer.
  struct TSide {
    TFurnPanel* panel;
    double outer;
  } sides[] = {{Box->PanelLeft(), 5}, {Box->PanelRight(), 695}};
  for (const TSide& s : sides) {
    SCOPED_TRACE(s.panel->Name());
    ASSERT_EQ(s.panel->Cuts()->Count(), 1);
    const TFurnCut& groove = *s.panel->Cuts()->Cuts(0);
    EXPECT_EQ(groove.Name(), "Паз под направляющую");
    EXPECT_NEAR(FacePoint(s.panel, CutFace(groove)).x, s.outer, Eps);
    const double y = groove.Trajectory()->First()->AsLine().Pos1.y;
    // The groove's middle lies 30 above the bottom of the box range, so its lower edge is at 30 -
    // 12 / 2 = 24. The height counts from the range, which includes the bottom, not from the
    // side's own edge.
    EXPECT_NEAR(s.panel->ObjectToGlobal({0, y, 0}).y - boxBottom, 24, Eps);
    T2DPoint min, max;
    groove.Contour()->Gabarits(min, max);
    EXPECT_NEAR(max.x - min.x, 12, Eps);
    EXPECT_NEAR(max.y - min.y, 8, Eps);
  }
  std::vector<TExtrusionBody*> rails = All<TExtrusionBody>(Box->Owner());
  ASSERT_EQ(rails.size(), 2u);
  T2DPoint min, max;
  rails[1]->Contour()->Gabarits(min, max);
  // The section is 10 wide: 5 for the gap beside the box and 5 inside the groove. Its height
  // equals the groove's width of 12.
  EXPECT_NEAR(min.x, -5, Eps);
  EXPECT_NEAR(max.x, 5, Eps);
  EXPECT_NEAR(min.y, 24, Eps);
  EXPECT_NEAR(max.y, 36, Eps);
  // The left rail reaches into the left side's groove.
  ExpectBox(rails[0], {0, 48, 50}, {10, 60, 500});

  // A groove of no width: the default section and no groove.
  cut.FWidth = 0;
  ASSERT_TRUE(Build());
  EXPECT_EQ(Box->PanelLeft()->Cuts()->Count(), 0);
  EXPECT_EQ(Box->PanelRight()->Cuts()->Count(), 0);
  rails = All<TExtrusionBody>(Box->Owner());
  ASSERT_EQ(rails.size(), 2u);
  rails[1]->Contour()->Gabarits(min, max);
  EXPECT_NEAR(min.x, 0, Eps);
  EXPECT_NEAR(max.x, 5, Eps);
  // The default section is 20 high around the same middle of 30, and 5 wide, just filling the gap.
  EXPECT_NEAR(min.y, 20, Eps);
  EXPECT_NEAR(max.y, 40, Eps);
}

// Drawers on rails under an inserted bottom. The base SetUp must run first, since it creates the
// parameters changed here. With an offset of 21 the inner faces of the sides lie at x 21 and 679,
// and the bottom's lower face is at 24 + 12 = 36.
class UnderBottomRails : public StandardBuilder {
protected:
  void SetUp() override {
    StandardBuilder::SetUp();
    Params->FBoxGuideRailsType = bgrtUnderBottom;
    Params->FBoxBottomType = bbtInsertPanel;
    Params->FBottomInsertDepth = 12;
    Params->FOffsetSide = 21;
    Params->FOffsetFastSideBottom = 30;
    Params->FOffsetBottomFast = 16;
    Params->FCutForRailsBackWidth = 30;
    Params->FCutForRailsFalsityWidth = 20;
  }
  TBoxGuideRail& Rail() { return Params->BoxWidthList().ActiveItem(); }
  std::vector<TFastener*> KitFasteners() {
    std::vector<TAsmKit*> kits = All<TAsmKit>(Box->Owner());
    EXPECT_EQ(kits.size(), 1u);
    // Returns an empty list when there is no kit, so a test fails on the count instead of reaching
    // past the end.
    return kits.empty() ? std::vector<TFastener*>{} : DirectFasteners(kits[0]);
  }
};

TEST_F(UnderBottomRails, SideHolesCountFromTheChosenEnd) {
  struct TCase {
    bool fromFacade;
    std::vector<double> xs, expected;
  } cases[] = {
      {false, {20, 30, 50}, {60 + 20, 60 + 50, 60 + 100}},
      {true, {32, 32, 32}, {500 - 32, 500 - 64, 500 - 96}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fromFacade);
    Rail().FHolesSidePlast->Clear();
    for (double x : c.xs)
      AddHole(*Rail().FHolesSidePlast, x, 9);
    // A hole without a usable template is skipped and does not count.
    Rail().FHolesSidePlast->AddNew().SetFast(std::make_unique<THoleFastener>());
    Params->BoxWidthList().FSizesSideHolesPlastFromFacade = c.fromFacade;
    ASSERT_TRUE(Build());
    std::vector<TFastener*> holes = KitFasteners();
    // Three holes for the left side, then the same three for the right one, so index 3 + i is the
    // partner of i.
    ASSERT_EQ(holes.size(), 6u);
    const TBox left = GlobalBox(Box->PanelLeft());
    EXPECT_NEAR(left.Min.z, 60, Eps);
    EXPECT_NEAR(left.Max.x, 21, Eps);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(holes[i]->PositionZ(), c.expected[i], Eps);
      EXPECT_NEAR(holes[i]->PositionX(), 21, Eps);
      EXPECT_NEAR(holes[i]->PositionY(), left.Min.y + 9, Eps);
      EXPECT_NEAR(holes[3 + i]->PositionZ(), c.expected[i], Eps);
      EXPECT_NEAR(holes[3 + i]->PositionX(), 679, Eps);
    }
    // Into the sides: +X on the left, -X on the right.
    const TVector3d l = holes[0]->NObjectToLocal(holes[0]->Holes()[0]->Direction());
    const TVector3d r = holes[3]->NObjectToLocal(holes[3]->Holes()[0]->Direction());
    EXPECT_NEAR(l.x, -r.x, Eps);
    EXPECT_NEAR(std::fabs(l.x), 1, Eps);
  }

  // Edge holes: from the lower edge, y in from the inner face.
  Rail().FHolesSidePlast->Clear();
  AddHole(*Rail().FHolesSideTorec, 37, 8);
  Params->BoxWidthList().FSizesSideHolesTorecFromFacade = false;
  ASSERT_TRUE(Build());
  std::vector<TFastener*> holes = KitFasteners();
  ASSERT_EQ(holes.size(), 2u);
  const TBox left = GlobalBox(Box->PanelLeft());
  // The hole sits in the panel's lower edge, 8 into its thickness from the inner face: 21 - 8 = 13
  // on the left and 679 + 8 = 687 on the right. Along the side it is 37 from the back end, at z
  // 97.
  EXPECT_NEAR(holes[0]->PositionX(), 21 - 8, Eps);
  EXPECT_NEAR(holes[0]->PositionY(), left.Min.y, Eps);
  EXPECT_NEAR(holes[0]->PositionZ(), 60 + 37, Eps);
  EXPECT_NEAR(holes[1]->PositionX(), 679 + 8, Eps);
}

TEST_F(UnderBottomRails, BackHolesComeInMirroredPairs) {
  AddHole(Params->HolesBack(), 40, 5);
  ASSERT_TRUE(Build());
  Box->Owner()->Build();
  ExpectBox(Box->PanelBack(), {21, 24, 60}, {679, 260, 76});
  std::vector<TFastener*> fasts = DirectFasteners(Box->Owner());
  ASSERT_EQ(fasts.size(), 2u);
  // One hole in the list gives two in the back panel, 40 in from either end: 21 + 40 = 61 and 679
  // - 40 = 639. They lie directly in the drawer's block, not in the rail kit, at the panel's rear
  // face.
  EXPECT_NEAR(fasts[0]->PositionX(), 61, Eps);
  EXPECT_NEAR(fasts[1]->PositionX(), 639, Eps);
  const double bottomY = GlobalBox(Box->PanelBottom()).Min.y;
  EXPECT_NEAR(bottomY, 36, Eps);
  for (TFastener* f : fasts) {
    EXPECT_NEAR(f->PositionY(), bottomY + 5, Eps);
    EXPECT_NEAR(f->PositionZ(), 60, Eps);
  }
}

TEST_F(UnderBottomRails, BackAndFrontAreNotchedUnderTheBottomAndKeepTheirBands) {
  TTempButtMaterial& band = Setup->FMaterials->FPanelSide->ButtMaterial();
  band.FName = "Кромка";
  band.FThickness = 1;
  band.FIsTape = true;
  ASSERT_TRUE(Build());
  struct TCase {
    TFurnPanel* panel;
    double width;
  } cases[] = {{Box->PanelBack(), 30}, {Box->PanelFalsity(), 20}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.panel->Name());
    const T2DElemList& contour = *c.panel->Contour();
    // A notch at a lower corner replaces the corner by two more edges, so two notches turn 4
    // elements into 8.
    EXPECT_EQ(contour.Count(), 8);
    // The panel is 658 wide and 236 high, less two notches 12 high.
    EXPECT_NEAR(LinesArea(contour), 658 * 236 - 2 * c.width * 12, 1e-6);
    // The points at height 6 lie inside the notches and just beyond them; the one at 18 is above
    // the notch, which ends at 12.
    EXPECT_FALSE(contour.IsPointInside({c.width / 2, 6}));
    EXPECT_FALSE(contour.IsPointInside({658 - c.width / 2, 6}));
    EXPECT_TRUE(contour.IsPointInside({c.width + 5, 6}));
    EXPECT_TRUE(contour.IsPointInside({c.width / 2, 18}));
    // The upper and the lower band found their new edges.
    ASSERT_EQ(c.panel->Butts()->Count(), 2);
    for (const TFurnButt* b : *c.panel->Butts()) {
      // Cutting the notches renumbers the contour, so the bands have to be given new indices. One
      // left on an old index could land on an upright edge or on a notch's top at y 12, and both
      // fail here.
      const T2DLine& edge = contour.Objects(b->ElemIndex())->AsLine();
      EXPECT_NEAR(edge.Pos1.y, edge.Pos2.y, Eps);
      EXPECT_TRUE(std::fabs(edge.Pos1.y) < Eps || std::fabs(edge.Pos1.y - 236) < Eps) << edge.Pos1.y;
      EXPECT_EQ(b->Material(), "Кромка");
    }
  }
  // A panel that stands on the bottom is not notched.
  Params->FBackPanelYEqalsTopPanelY = true;
  ASSERT_TRUE(Build());
  // The back now starts at 36, level with the bottom, so nothing is left below it to notch. The
  // front panel still reaches down to 24 and keeps its notches.
  EXPECT_EQ(Box->PanelBack()->Contour()->Count(), 4);
  EXPECT_EQ(Box->PanelFalsity()->Contour()->Count(), 8);
}

TEST_F(UnderBottomRails, TheSectionUnitesTheRailWithItsNotchAndExtension) {
  // Each call builds a new drawer with the parameters as they stand and returns the section of the
  // second rail.
  auto section = [&]() -> const T2DElemList& {
    EXPECT_TRUE(Build());
    std::vector<TExtrusionBody*> rails = All<TExtrusionBody>(Box->Owner());
    EXPECT_EQ(rails.size(), 2u);
    return *rails.at(1)->Contour();
  };
  T2DPoint min, max;
  // OffsetFastSideBottom 30 >= OffsetBottomFast 16: rail and notch only.
  // Without side gap (gap -16) the rail (-16..0, 0..40) meets the notch
  // (-36..-16, 0..12) under the bottom.
  Params->FOffsetSide = 0;
  const T2DElemList* s = &section();
  s->Gabarits(min, max);
  EXPECT_NEAR(min.x, -36, Eps);
  EXPECT_NEAR(max.x, 0, Eps);
  EXPECT_NEAR(min.y, 0, Eps);
  EXPECT_NEAR(max.y, 40, Eps);
  // The gap is the side offset less the panel's 16, here 0 - 16 = -16. Rail and notch touch at x
  // -16 without overlapping, so their areas add up to 640 + 240 = 880. The notch is 20 wide, the
  // front panel's width and not the back's 30.
  EXPECT_NEAR(LinesArea(*s), 16 * 40 + 20 * 12, 1e-6);

  // A gap of 21: rail (0..21) and notch side by side.
  Params->FOffsetSide = 37;
  s = &section();
  s->Gabarits(min, max);
  EXPECT_NEAR(min.x, -36, Eps);
  EXPECT_NEAR(max.x, 21, Eps);
  EXPECT_NEAR(max.y, 40, Eps);
  // The gap is 37 - 16 = 21. The 16 of the side panel now separate rail and notch, so the contour
  // has two outlines with 240 + 840 = 1080.
  EXPECT_NEAR(LinesArea(*s), 20 * 12 + 21 * 40, 1e-6);

  // OffsetFastSideBottom 6 < 16: the extension 10 down joins them.
  Params->FOffsetFastSideBottom = 6;
  s = &section();
  s->Gabarits(min, max);
  EXPECT_NEAR(min.x, -36, Eps);
  EXPECT_NEAR(max.x, 21, Eps);
  EXPECT_NEAR(min.y, -10, Eps);
  EXPECT_NEAR(max.y, 16, Eps);
  // The extension is 16 - 6 = 10 high and runs under both pieces, 36 + 21 = 57 wide. With the rail
  // of 21 by 16 and the notch of 20 by 12 the area is 570 + 336 + 240 = 1146.
  EXPECT_NEAR(LinesArea(*s), 57 * 10 + 21 * 16 + 20 * 12, 1e-6);
  EXPECT_TRUE(s->IsPointInside({-20, -5}));
  EXPECT_TRUE(s->IsPointInside({-20, 5}));
  // Between notch and rail, above the extension, the section must stay open, because the side
  // panel stands there.
  EXPECT_FALSE(s->IsPointInside({-10, 5}));
}

// ---------------------------------------------------------------------------
// Every combination

TEST(StandardBuilderCombinations, EveryConstructionBottomAndRailBuildsAndSurvivesXBS) {
  // A fixed seed makes the widths repeat from run to run. The width is also in the trace, so a
  // failing case can be built again by itself.
  std::mt19937 random(48);
  std::uniform_real_distribution<double> widths(300, 1200);
  // The loops cast plain integers to the enumerations and rely on their values being consecutive
  // between the first and last names given. A value added outside that span would not be covered.
  for (int construction = bctFPFrontVert; construction <= bctAllFacade; ++construction)
    for (int bottom = bbtCutsAllPanels; bottom <= bbtInsertPanel; ++bottom)
      for (int rails = bgrtBottom; rails <= bgrtUnderBottom; ++rails) {
        const double width = std::round(widths(random));
        SCOPED_TRACE(testing::Message() << construction << " " << bottom << " " << rails << " " << width);
        TDesigner3D ds;
        auto setup = DefaultSetup();
        TBoxParamsStandart params;
        params.SetDefaults();
        params.FBoxConstruction = static_cast<TBoxConstructionType>(construction);
        params.FBoxBottomType = static_cast<TBoxBottomType>(bottom);
        params.FBoxGuideRailsType = static_cast<TBoxGuideRailsType>(rails);
        params.FBottomInsertDepth = 10;
        params.FOffsetSide = 13;
        params.FOffsetFastSideBottom = 30;
        params.FCutForRailsBackWidth = 25;
        params.FCutForRailsFalsityWidth = 25;
        params.FCutInFacade = true;
        // Grooves of real width are given to bottom and rails alike, so that the combinations that
        // use them do cut something.
        for (TCutParams* cut : {params.FCutForBottom.get(), params.FCutForRails.get()}) {
          cut->FName = "Паз";
          cut->FWidth = 4;
          cut->FDepth = 8;
          cut->FOffset = 10;
        }
        params.FCutDepthEps = 1;
        // Unlike the fixture, this switches all four fastener rules on.
        for (TBoxSetupFastener* rule : {params.FFastSetupBox.get(), params.FFastSetupBottom.get(),
                                        params.FFastSetupFacadeHor.get(), params.FFastSetupFacadeVert.get()})
          rule->SetDefaults();
        TBoxFasteners& fasts = params.Fasts();
        fasts.SetSides(Screw());
        fasts.SetBottom(Screw());
        fasts.SetFacade(Screw());
        auto pin = std::make_unique<TPinFastener>();
        pin->d = 8;
        pin->h = 30;
        fasts.SetAdditional(std::move(pin));
        fasts.SetGuideRails(Hole(0, 0));
        fasts.SetGuideRailsBox(Screw());
        TBoxWidthList& list = params.BoxWidthList();
        list.Clear();
        TBoxGuideRail& rail = list.AddNew();
        rail.FWidth = 400;
        rail.FHolesNiche->FSizes = {37, 128};
        rail.FHolesBox->FSizes = {37, 128};
        AddHole(*rail.FHolesSidePlast, 32, 9);
        AddHole(*rail.FHolesSideTorec, 32, 8);
        list.SetActiveIndex(0);
        AddHole(params.HolesBack(), 40, 5);

        // These sides are neither turned nor placed at the slot. The checks below look at counts,
        // progress and the saved text, not at coordinates.
        TFurnPanel* left = TFurnPanel::CreateOwned(ds.Model());
        left->SetThickness(16);
        left->MakeRectangleContour(500, 300);
        TFurnPanel* right = TFurnPanel::CreateOwned(ds.Model());
        right->SetThickness(16);
        right->MakeRectangleContour(500, 300);
        left->SetName("Левая стенка ниши");
        right->SetName("Правая стенка ниши");
        left->SetMaterialName("ДСП");
        right->SetMaterialName("ДСП");
        TFurnBoxStandart box;
        box.SetSetupParams(setup.get());
        box.SetParamsBase(&params);
        box.SetGabs({{0, 0, 0}, {width, 300, 500}});
        box.SetPanelNicheLeft(left);
        box.SetPanelNicheRight(right);
        setup->FBox->FOffsets = &SelectBoxOffsets(&params, *setup);
        std::vector<double> progress;
        box.SetOnProgress([&](double p, bool&, const std::string&) { progress.push_back(p); });
        box.SetOwner(ds.Model());
        TBoxSetupErrorList errors;
        box.SetSetupErrorList(&errors);
        // An exception ends the whole test, while a Make that returns false is recorded and the
        // checks go on.
        ASSERT_NO_THROW(EXPECT_TRUE(box.Make()));
        EXPECT_NO_THROW(box.FindErrors());
        EXPECT_EQ(errors.Count(), 0);
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), 100);
        // Strictly rising, so no value may be reported twice even when a combination has nothing
        // to do in a step.
        for (size_t i = 1; i < progress.size(); ++i)
          EXPECT_LT(progress[i - 1], progress[i]);
        // Only the niche sides and the drawer's block lie in the model.
        ASSERT_EQ(ds.Model()->Count(), 3);
        EXPECT_EQ(ds.Model()->Objects(2), box.Owner());
        ds.Model()->Build();
        EXPECT_GT(box.Owner()->Count(), 3);

        TXBS3D doc(&ds);
        doc.SaveModel(ds.Model());
        TDesigner3D ds2;
        TXBS3D reader(&ds2);
        // The texts are compared as a whole below, so objects that came back with other IDs could
        // make equal drawers look different.
        reader.SetRestoreID(true);
        reader.SetDataString(doc.DataString());
        reader.LoadModel(ds2.Model());
        // The objects as written before and after the trip (the designer's
        // material list is not the drawer's).
        auto objects = [](TDesigner3D& d) {
          TXBS3D out(&d);
          out.SaveList(d.Model(), out.ModelNode());
          return out.DataString();
        };
        // Compares with == inside EXPECT_TRUE, so that a mismatch does not print two complete
        // models.
        EXPECT_TRUE(objects(ds2) == objects(ds));
      }
}

} // namespace
} // namespace orv
