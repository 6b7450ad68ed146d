/*
 * Exercises the drawer builder's base class step by step: materials, panels, edge bands, grooves,
 * facade, handles, guide rails, fasteners and error checks. A small builder whose Make does
 * nothing lets each test call one step directly and then measure the objects it left in the model.
 * The main fixture links a default setup, the drawer's parameters and a niche range to that
 * builder, then gives it the designer's model as owner, which yields a block for the results. The
 * builder keeps using the same setup and parameter objects, so a test changes a field and calls
 * the next step without passing anything again. The handle and rail fixtures extend this one, and
 * a few tests need no builder at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxFurnCustom.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.BuildContext.h"
#include "boxes/Boxes.Classes.GuideRails.h"
#include "boxes/Boxes.Classes.Routines.h"
#include "boxes/Boxes.CustomBox.h"
#include "boxes/Boxes.Params.h"
#include "formats/XBSFormat.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/ParamFasteners.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

// Tolerance for computed coordinates. The rail tests also use it to pick fasteners by their x
// position, so it must stay far below the 13 mm gap between niche and box.
constexpr double Eps = 1e-6;

// A builder of the base alone: Make builds nothing; the drawer box is the
// range the test gives.
class TTestBox : public TFurnBoxCustom {
public:
  bool Make() override { return true; }
  // FindErrors judges the height of the drawer box from this range, so a test can set a low box
  // without building one.
  TRange3d GetBoxGab() override { return BoxGab; }
  // Gives the tests the panel that MakeFacade stored. After a second MakeFacade it is the newer
  // panel, which the facing test relies on.
  TFurnPanel* Facade() const { return FPanelFacade; }
  // The default height of 100 is well above the limit of 20 for a low box, so tests of other
  // checks get no extra remark in their error list.
  TRange3d BoxGab{{0, 0, 0}, {100, 100, 100}};
};

// The setup with every part's defaults.
std::unique_ptr<TBoxesSetupParams> DefaultSetup() {
  // The document has nothing but its root name, so loading from it finds no stored value and each
  // part ends up with its default. Tests rely on some of these, such as the facade thickness of
  // 22.
  auto setup = std::make_unique<TBoxesSetupParams>();
  TXBSDoc doc("BoxesSetupParams");
  setup->LoadFrom(&doc);
  return setup;
}

// An empty name is a valid argument and gives the material that stands for "no band". The returned
// holder owns the material, so it has to live as long as the raw pointer taken with Get() is in
// use; a temporary lasts to the end of the call.
TIntf<TTempButtMaterial> Band(const std::string& name) {
  TIntf<TTempButtMaterial> m = MakeIntf<TTempButtMaterial>(name);
  m->FThickness = 2;
  m->FIsTape = true;
  return m;
}

// The global bounding box of a built object.
void GlobalBox(TObject3D* obj, TVector3d& min, TVector3d& max) {
  obj->GetGlobalGabarits(min, max);
}

void ExpectVector(const TVector3d& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, Eps);
  EXPECT_NEAR(v.y, y, Eps);
  EXPECT_NEAR(v.z, z, Eps);
}

// The global position of the middle of a contour element of a panel, on
// its low face.
TVector3d ElementMiddle(const TFurnPanel* panel, int index) {
  // Takes the centre of the element's bounding box, which is the midpoint for a straight edge but
  // not for an arc. The point is in contour coordinates with z = 0 and is then carried into the
  // model by the panel's own placement.
  const T2DElement* e = panel->Contour()->Objects(index);
  T2DPoint min, max;
  e->Gabarits(min, max);
  return panel->ObjectToGlobal({(min.x + max.x) / 2, (min.y + max.y) / 2, 0});
}

// Lists the contour element of each band in the order of the band list, unsorted, so comparisons
// with it also check the order in which bands were added.
std::vector<int32_t> BandElements(const TFurnPanel* panel) {
  std::vector<int32_t> out;
  for (const TFurnButt* b : *panel->Butts())
    out.push_back(b->ElemIndex());
  return out;
}

// Common ground for the builder tests: a niche 800 wide, 200 high and 450 deep with its corner at
// the origin. Larger z is towards the front, so the niche front is at z = 450.
class BuilderBase : public ::testing::Test {
protected:
  void SetUp() override {
    Setup = DefaultSetup();
    Params = std::make_unique<TBoxParamsStandart>();
    Params->SetDefaults();
    Params->FName = "Ящик 1";
    Box.SetSetupParams(Setup.get());
    Box.SetParamsBase(Params.get());
    Box.SetGabs({{0, 0, 0}, {800, 200, 450}});
    // Comes after the parameters are set, because the block made for the builder carries the
    // drawer's name; a builder without parameters gets a block with an empty name.
    Box.SetOwner(ds.Model());
  }
  // A niche side of that thickness in the model.
  TFurnPanel* NicheSide(double thickness) {
    // The model owns the panel, so the raw pointer is valid as long as the designer. No position
    // is set: the facade and rail tests hand it over as a neighbour with a given thickness, not as
    // a placed part.
    TFurnPanel* side = TFurnPanel::CreateOwned(ds.Model());
    side->SetThickness(thickness);
    side->MakeRectangleContour(450, 600);
    return side;
  }
  // Members are destroyed in reverse order, so the builder goes first, then the parameters and
  // setup it points to, and the designer with the model last. Keep this order when adding members.
  TDesigner3D ds;
  std::unique_ptr<TBoxesSetupParams> Setup;
  std::unique_ptr<TBoxParamsStandart> Params;
  TTestBox Box;
};

// ---------------------------------------------------------------------------
// Materials, block, progress

TEST_F(BuilderBase, PartKindsTakeTheSetupMaterials) {
  // Each kind gets its own name and numbers, so a lookup that reads the wrong part of the setup
  // shows up as a wrong value.
  TBoxesSetupParamsMaterials& m = *Setup->FMaterials;
  m.FPanelSide->FMaterialName = "Side";
  m.FPanelSide->FThickness = 16;
  m.FPanelSide->PogonMat().FThickness = 3;
  m.FPanelBack->FMaterialName = "Back";
  m.FPanelBack->FThickness = 10;
  m.FPanelBack->PogonMat().FThickness = 5;
  m.FPanelFront->FMaterialName = "Front";
  m.FPanelFront->FThickness = 18;
  m.FPanelFront->PogonMat().FThickness = 6;
  m.FPanelBottom->FMaterialName = "Bottom";
  m.FPanelBottom->FThickness = 4;
  m.FPanelBottom->PogonMat().FThickness = 1;
  m.FPanelsFacade->FMatList.Item(0).FMaterialName = "Facade 0";
  m.FPanelsFacade->FMatList.Item(1).FMaterialName = "Facade 1";
  m.FPanelsFacade->FMatList.Item(1).FThickness = 19;
  // Rail material does not come from the setup: it belongs to the active entry of the drawer's
  // width list.
  TBoxGuideRail& rail = Params->BoxWidthList().ActiveItem();
  rail.FMaterial->FMaterialName = "Rail";
  rail.FMaterial->FThickness = 12;
  rail.FMaterial->PogonMat().FThickness = 2;

  // The last field is what GetThickness returns when its second argument is true. For the facade
  // the expected 16 is not set by this test, unlike the values of the other kinds.
  struct TCase {
    TBoxPartKind kind;
    const char* name;
    double thick, pogon;
  } cases[] = {
      {bpkSide, "Side", 16, 3},    {bpkBack, "Back", 10, 5},        {bpkFront, "Front", 18, 6},
      {bpkBottom, "Bottom", 4, 1}, {bpkFacade, "Facade 1", 19, 16}, {bpkGuideRail, "Rail", 12, 2},
  };
  // The box index picks the entry of the facade material list, here the second one; the other
  // kinds do not depend on it.
  Box.SetBoxIndex(1);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(Box.GetMaterialName(c.kind), c.name);
    EXPECT_DOUBLE_EQ(Box.GetThickness(c.kind, false), c.thick);
    EXPECT_DOUBLE_EQ(Box.GetThickness(c.kind, true), c.pogon);
  }
  // Back at index 0 the name is the one set above, while 22 is the default thickness, as this
  // entry's thickness was left alone.
  Box.SetBoxIndex(0);
  EXPECT_EQ(Box.GetMaterialName(bpkFacade), "Facade 0");
  EXPECT_DOUBLE_EQ(Box.GetThickness(bpkFacade, false), 22);

  // Without setup parameters (the niche builder) every part is "ДСП", 16.
  TTestBox niche;
  for (const TCase& c : cases) {
    EXPECT_EQ(niche.GetMaterialName(c.kind), TranslateStr("ДСП"));
    EXPECT_DOUBLE_EQ(niche.GetThickness(c.kind, false), 16);
    EXPECT_DOUBLE_EQ(niche.GetThickness(c.kind, true), 16);
  }
}

TEST_F(BuilderBase, TheBuilderBuildsIntoABlockOfItsOwnNamedAfterTheDrawer) {
  // Setting the model as owner does not make it the direct parent of the parts: Owner() returns a
  // block that itself lies in the model.
  auto* block = dynamic_cast<TFurnBlock*>(Box.Owner());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Name(), "Ящик 1");
  EXPECT_EQ(block->Owner(), ds.Model());
  // A second builder on the same model gets a separate block, so the parts of two drawers do not
  // mix.
  TTestBox unnamed;
  unnamed.SetOwner(ds.Model());
  EXPECT_EQ(unnamed.Owner()->Name(), "");
  EXPECT_NE(unnamed.Owner(), Box.Owner());
}

TEST_F(BuilderBase, ProgressReachesTheHandlerWhichMayCancel) {
  // Starts as true to prove that DoProgress clears the flag itself when no handler is set; a stale
  // true would otherwise cancel the build.
  bool cancel = true;
  Box.DoProgress(10, cancel, "x");
  EXPECT_FALSE(cancel);
  std::vector<double> seen;
  // The flag is passed by reference and overwritten on each call, so "go" leaves it false and
  // "stop" turns it true for the caller.
  Box.SetOnProgress([&](double p, bool& c, const std::string& info) {
    seen.push_back(p);
    c = info == "stop";
  });
  Box.DoProgress(25, cancel, "go");
  EXPECT_FALSE(cancel);
  Box.DoProgress(50, cancel, "stop");
  EXPECT_TRUE(cancel);
  EXPECT_EQ(seen, (std::vector<double>{25, 50}));
}

// ---------------------------------------------------------------------------
// Panels, bands, grooves, bodies

TEST_F(BuilderBase, PanelsLieInTheirPlanesWithTheirElementsInOrder) {
  TVector3d min, max;
  // A plain panel lies in the XY plane with its corner at the origin and its thickness along z:
  // 300 by 200 by 16.
  TFurnPanel* flat = Box.CreatePanel(bpkSide, 300, 200);
  flat->Build();
  EXPECT_EQ(flat->MaterialName(), Setup->FMaterials->FPanelSide->FMaterialName);
  EXPECT_EQ(flat->TextureOrientation(), ftoHorizontal);
  GlobalBox(flat, min, max);
  ExpectVector(min, 0, 0, 0);
  ExpectVector(max, 300, 200, 16);

  Setup->FMaterials->FPanelBottom->FThickness = 4;
  // The first size runs along x, the second along z, and the thickness of 4 points up along y.
  // Element 0 is the front edge at z = 400; band masks and edge lists depend on this numbering.
  TFurnPanel* xz = Box.CreatePanelXZ(bpkBottom, 600, 400);
  xz->Build();
  GlobalBox(xz, min, max);
  ExpectVector(min, 0, 0, 0);
  ExpectVector(max, 600, 4, 400);
  // Front, right, back, left.
  EXPECT_NEAR(ElementMiddle(xz, 0).z, 400, Eps);
  EXPECT_NEAR(ElementMiddle(xz, 1).x, 600, Eps);
  EXPECT_NEAR(ElementMiddle(xz, 2).z, 0, Eps);
  EXPECT_NEAR(ElementMiddle(xz, 3).x, 0, Eps);

  // For an upright side the first size is the depth along z and the second the height along y, so
  // 400 and 150 give a box of 16 by 150 by 400.
  TFurnPanel* yz = Box.CreatePanelYZ(bpkSide, 400, 150);
  yz->Build();
  GlobalBox(yz, min, max);
  ExpectVector(min, 0, 0, 0);
  ExpectVector(max, 16, 150, 400);
  // Bottom, front, top, back.
  EXPECT_NEAR(ElementMiddle(yz, 0).y, 0, Eps);
  EXPECT_NEAR(ElementMiddle(yz, 1).z, 400, Eps);
  EXPECT_NEAR(ElementMiddle(yz, 2).y, 150, Eps);
  EXPECT_NEAR(ElementMiddle(yz, 3).z, 0, Eps);
}

// The mask names the open edges: 0x03 stands for elements 1 and 3, 0x30 for elements 0 and 2. It
// counts for the open-edges policy, where 0x00 gives no band; the "all" policy bands four edges
// even with 0x03, and the "none" policy ignores 0x33.
TEST_F(BuilderBase, TheEdgePolicyOfTheSetupDecidesWhichElementsAreBanded) {
  auto band = Band("ПВХ 2");
  struct TCase {
    TBoxPanelButtType policy;
    uint32_t sides;
    std::vector<int32_t> banded;
  } cases[] = {
      {bpbtOnlyOpen, 0x03, {1, 3}}, {bpbtAll, 0x03, {0, 1, 2, 3}}, {bpbtNone, 0x33, {}},
      {bpbtOnlyOpen, 0x30, {0, 2}}, {bpbtOnlyOpen, 0x00, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.policy);
    Setup->FMaterials->FPanelButtType = c.policy;
    // A new panel for each case, since bands are added to the panel's list and those of the
    // previous case would be counted again.
    TFurnPanel* panel = Box.CreatePanelXZ(bpkBottom, 600, 400);
    Box.AddPanelButts(panel, band.Get(), true, c.sides);
    EXPECT_EQ(BandElements(panel), c.banded);
    for (const TFurnButt* b : *panel->Butts()) {
      EXPECT_EQ(b->Material(), "ПВХ 2");
      EXPECT_TRUE(b->FrontFace());
    }
  }
  // A material with an empty name adds no band, whatever the policy.
  Setup->FMaterials->FPanelButtType = bpbtAll;
  TFurnPanel* panel = Box.CreatePanel(bpkSide, 100, 100);
  Box.AddPanelButts(panel, Band("").Get(), false, 0x33);
  EXPECT_EQ(panel->Butts()->Count(), 0);
  // A null material is accepted like an empty name, so callers need not test for a missing band
  // themselves.
  Box.AddPanelButts(panel, nullptr, false, 0x33);
  EXPECT_EQ(panel->Butts()->Count(), 0);
}

// The arguments after the panel are the face, the offset across the panel, the groove's width, its
// depth and its length. Without a panel the call returns null and adds nothing, which the final
// count of three grooves confirms.
TEST_F(BuilderBase, GroovesRunAlongThePanelAtTheirOffset) {
  Setup->FMaterials->FPanelSide->FThickness = 16;
  TFurnPanel* panel = Box.CreatePanel(bpkSide, 500, 300);
  EXPECT_EQ(Box.AddCut(nullptr, 0, 0, 1, 1, 0), nullptr);

  // Length 0 means the whole panel, so the path runs from x = 0 to 500 at y = 12. The groove's
  // section is 4 wide and goes from 0 to 8, measured from the low face.
  TFurnCut* whole = Box.AddCut(panel, 0, 12, 4, 8, 0);
  ASSERT_EQ(whole->Trajectory()->Count(), 1);
  const T2DLine& w = whole->Trajectory()->First()->AsLine();
  EXPECT_NEAR(w.Pos1.x, 0, Eps);
  EXPECT_NEAR(w.Pos2.x, 500, Eps);
  EXPECT_NEAR(w.Pos1.y, 12, Eps);
  T2DPoint min, max;
  whole->Contour()->Gabarits(min, max);
  EXPECT_NEAR(min.y, 0, Eps);
  EXPECT_NEAR(max.x, 4, Eps);
  EXPECT_NEAR(max.y, 8, Eps);

  // A length of 300 on a panel of 500 is centred: (500 - 300) / 2 = 100, so it runs from 100 to
  // 400. Face 1 is the opposite one, so the section of depth 6 lies between 16 - 6 = 10 and 16.
  TFurnCut* centred = Box.AddCut(panel, 1, 20, 4, 6, 300);
  const T2DLine& c = centred->Trajectory()->First()->AsLine();
  EXPECT_NEAR(c.Pos1.x, 100, Eps);
  EXPECT_NEAR(c.Pos2.x, 400, Eps);
  centred->Contour()->Gabarits(min, max);
  EXPECT_NEAR(min.y, 10, Eps);
  EXPECT_NEAR(max.y, 16, Eps);

  // Here the last two numbers are the start and the end along the panel, not a length, so nothing
  // is centred.
  TFurnCut* part = Box.AddCutLine(panel, 0, 5, 4, 6, 30, 70);
  ASSERT_EQ(part->Trajectory()->Count(), 1);
  EXPECT_NEAR(part->Trajectory()->First()->AsLine().Pos1.x, 30, Eps);
  EXPECT_NEAR(part->Trajectory()->First()->AsLine().Pos2.x, 70, Eps);
  EXPECT_EQ(panel->Cuts()->Count(), 3);
}

TEST_F(BuilderBase, BodiesAndAssembliesGoIntoTheListGivenOrTheBlock) {
  // A null list sends the object to the builder's block; a given list becomes its owner. This is
  // how rails are nested as kit, assembly and body.
  TAsmKit* kit = Box.CreateAsmKit(nullptr, "Kit");
  EXPECT_EQ(kit->Owner(), Box.Owner());
  TFurnAsm* assembly = Box.CreateAsm(kit, "Asm");
  EXPECT_EQ(assembly->Owner(), kit);
  EXPECT_EQ(assembly->Name(), "Asm");
  TExtrusionBody* body = Box.CreateExtrusion(assembly, "Profile");
  EXPECT_EQ(body->Owner(), assembly);
  EXPECT_EQ(body->MaterialName(), "Profile");

  // The body is laid out relative to the range: 310 - 10 = 300 wide, 430 - 30 = 400 deep and 120 -
  // 20 = 100 high. The section hangs from 0 down to -100, and the path of three segments starts at
  // (300, 400) and ends at y = 400 again, so it is not a closed frame.
  T2DTrajectoryBody* frame = Box.CreateTrajectoryBody({{10, 20, 30}, {310, 120, 430}});
  EXPECT_EQ(frame->Owner(), Box.Owner());
  T2DPoint min, max;
  frame->Contour2D().Gabarits(min, max);
  EXPECT_NEAR(min.x, -16, Eps);
  EXPECT_NEAR(min.y, -100, Eps);
  EXPECT_NEAR(max.x, 0, Eps);
  ASSERT_EQ(frame->Trajectory2D().Count(), 3);
  EXPECT_NEAR(frame->Trajectory2D().Objects(0)->AsLine().Pos1.x, 300, Eps);
  EXPECT_NEAR(frame->Trajectory2D().Objects(0)->AsLine().Pos1.y, 400, Eps);
  EXPECT_NEAR(frame->Trajectory2D().Objects(2)->AsLine().Pos2.y, 400, Eps);
}

// ---------------------------------------------------------------------------
// Facade

TEST_F(BuilderBase, AnOverlayFacadeCoversTheNicheSidesUpToItsGaps) {
  // An overlay facade reaches over the niche sides, less the gap on each side: on the left 0 - 16
  // + 3 = -13, on the right 800 + 16 - 1 = 815. The range itself starts at z = 0.
  Box.SetPanelNicheLeft(NicheSide(16));
  Box.SetPanelNicheRight(NicheSide(16));
  Setup->FFacade->FSetupType = bfstAddOnFacade;
  Setup->FFacade->FAddLeft = 3;
  Setup->FFacade->FAddRight = 1;
  TRange3d r = Box.GetFacadeGab();
  EXPECT_NEAR(r.Min.x, -13, Eps);
  EXPECT_NEAR(r.Max.x, 815, Eps);
  EXPECT_NEAR(r.Min.z, 0, Eps);
  EXPECT_NEAR(r.Max.z, 22, Eps);

  // MakeFacade moves the range to the front of the niche, so depth 0 to 22 becomes z = 450 to 472.
  Box.MakeFacade();
  TFurnPanel* facade = Box.Facade();
  ASSERT_NE(facade, nullptr);
  EXPECT_EQ(facade->Owner(), Box.Owner());
  EXPECT_EQ(facade->Color(), 0x009300u);
  EXPECT_EQ(facade->Name(), Setup->FNamesStand->FPanelFacade);
  EXPECT_EQ(facade->TextureOrientation(), ftoVertical);
  EXPECT_EQ(facade->Plastics()->Count(), 0);
  TVector3d min, max;
  GlobalBox(facade, min, max);
  ExpectVector(min, -13, 0, 450);
  ExpectVector(max, 815, 200, 472);

  // Equal gaps in a 600 niche: 628 wide.
  Box.SetGabs({{0, 0, 0}, {600, 200, 450}});
  // Both niche sides are still set from above: 600 + 2 * 16 - 2 * 2 = 628.
  Setup->FFacade->FAddLeft = Setup->FFacade->FAddRight = 2;
  EXPECT_NEAR(Box.GetFacadeGab().Width(), 628, Eps);
}

TEST_F(BuilderBase, AnInsetFacadeSitsInTheNicheBehindItsFront) {
  // An inset facade stays inside the niche and ignores its sides: x runs from 3 to 800 - 3 = 797.
  // Its front is 2 behind the niche front, at 448, and its back is 22 further in, at 426.
  Setup->FFacade->FSetupType = bfstInsertFacade;
  Setup->FFacade->FInsSide = 3;
  Setup->FFacade->FInsBack = 2;
  Setup->FMaterials->FTextureHorizOrient = true;
  Box.MakeFacade();
  TVector3d min, max;
  GlobalBox(Box.Facade(), min, max);
  ExpectVector(min, 3, 0, 426);
  ExpectVector(max, 797, 200, 448);
  EXPECT_EQ(Box.Facade()->TextureOrientation(), ftoHorizontal);

  // A metal system's facade takes the name of the metal-system names.
  TBoxParamsSys sys;
  sys.SetDefaults();
  TTestBox sysBox;
  sysBox.SetSetupParams(Setup.get());
  sysBox.SetParamsBase(&sys);
  sysBox.SetGabs({{0, 0, 0}, {600, 200, 450}});
  Setup->FNamesSys->FPanelFacade = "System facade";
  sysBox.SetOwner(ds.Model());
  sysBox.MakeFacade();
  EXPECT_EQ(sysBox.Facade()->Name(), "System facade");
}

// The switch and a material name are not enough: with thickness 0 the facing is left out of both
// the depth and the built panel. With 0.8 the depth becomes 22 + 0.8 = 22.8 and the panel carries
// one facing on its front.
TEST_F(BuilderBase, AFacadeFacingAddsToTheDepthOnlyWhenItHasAThickness) {
  TBoxesSetupParamsMaterials& m = *Setup->FMaterials;
  m.FFacadeAddPlastic = true;
  TBoxMaterialFacade& material = m.FPanelsFacade->FMatList.Item(0);
  material.Plastic().FMaterialName = "Plastic";
  material.Plastic().FThickness = 0;
  EXPECT_NEAR(Box.GetFacadeGab().Depth(), 22, Eps);
  Box.MakeFacade();
  EXPECT_EQ(Box.Facade()->Plastics()->Count(), 0);

  material.Plastic().FThickness = 0.8;
  EXPECT_NEAR(Box.GetFacadeGab().Depth(), 22.8, Eps);
  // Builds another facade rather than changing the first one, so the count of one facing belongs
  // to the new panel.
  Box.MakeFacade();
  ASSERT_EQ(Box.Facade()->Plastics()->Count(), 1);
  const TFurnPlastic& facing = *Box.Facade()->Plastics()->Plastics(0);
  EXPECT_EQ(facing.Side(), fpfFront);
  EXPECT_EQ(facing.Material(), "Plastic");
  EXPECT_DOUBLE_EQ(facing.Thickness(), 0.8);
  EXPECT_EQ(facing.TextureOrientation(), ftoVertical);
}

// The facade has a material for each edge, put on elements 0 to 3 in the order bottom, right, top,
// left. An empty name skips its edge, so three bands remain and their indices still match the
// contour.
TEST_F(BuilderBase, TheFacadeGetsItsFourEdgesOnTheFrontFace) {
  TBoxMaterialFacades& facades = *Setup->FMaterials->FPanelsFacade;
  facades.FButtBottom = Band("Bottom");
  facades.FButtRight = Band("Right");
  facades.FButtTop = Band("Top");
  facades.FButtLeft = Band("");
  Box.MakeFacade();
  const TFurnButtList& butts = *Box.Facade()->Butts();
  ASSERT_EQ(butts.Count(), 3);
  const char* names[] = {"Bottom", "Right", "Top"};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(butts.Butts(i)->ElemIndex(), i);
    EXPECT_EQ(butts.Butts(i)->Material(), names[i]);
    EXPECT_TRUE(butts.Butts(i)->FrontFace());
  }
}

// ---------------------------------------------------------------------------
// Handle cut-out

class HandleCut : public BuilderBase {
protected:
  // Prepares an arc opening 100 wide and 20 deep, centred on the top edge and without fillets. The
  // panel is created directly instead of through MakeFacade, so it has no offset and its contour
  // coordinates are plain: 600 by 200.
  void SetUp() override {
    BuilderBase::SetUp();
    TBoxesSetupParamsHandles& h = *Setup->FHandles;
    h.FHandleType = bhtCut;
    h.FHandleCutType = bhcArc;
    h.FSizesCenter = true;
    h.FSizeX = 100;
    h.FSizeY = 20;
    h.FSizeR = 0;
    Facade = Box.CreatePanel(bpkFacade, 600, 200);
    Facade->Build();
  }
  // Marks the top edge, element 2, with a band whose material and cut index can be recognised
  // later. It has to be called before MakeHandles, which removes that edge and hands the band on
  // to the new elements.
  void BandTop() {
    TFurnButt* top = Facade->Butts()->Add();
    top->SetElemIndex(2);
    top->SetMaterial("Top band");
    top->SetCutIndex(5);
  }
  // For straight elements; where an arc is expected the tests use AsArc on the contour object
  // instead.
  const T2DLine& Line(int i) { return Facade->Contour()->Objects(i)->AsLine(); }
  TFurnPanel* Facade = nullptr;
};

TEST_F(HandleCut, AnArcOpeningReplacesTheTopEdge) {
  BandTop();
  // The opening is cut although the second argument is false; that argument matters for handle
  // hardware, as the fastener tests show.
  Box.MakeHandles(Facade, false, 0);
  T2DElemList& c = *Facade->Contour();
  // Three edges stay, and the arc and two remaining parts of the top edge are appended. With the
  // old top at index 2 gone, the left edge moves from 3 to 2, so any index kept from before the
  // call is out of date.
  ASSERT_EQ(c.Count(), 6);
  // Bottom, right and left stay.
  EXPECT_NEAR(Line(0).Pos1.y, 0, Eps);
  EXPECT_NEAR(Line(0).Pos2.y, 0, Eps);
  EXPECT_NEAR(Line(1).Pos1.x, 600, Eps);
  EXPECT_NEAR(Line(2).Pos1.x, 0, Eps);
  EXPECT_NEAR(Line(2).Pos2.x, 0, Eps);
  ASSERT_TRUE(c.Objects(3)->IsArc());
  // The radius follows from half the width, 50, and the depth, 20: (50 * 50 + 20 * 20) / (2 * 20)
  // = 72.5. The circle's centre is then at 200 - 20 + 72.5 = 252.5, while ArcCenter is the middle
  // point on the arc itself.
  const T2DArc& arc = c.Objects(3)->AsArc();
  EXPECT_NEAR(arc.Pos1.x, 250, Eps);
  EXPECT_NEAR(arc.Pos1.y, 200, Eps);
  EXPECT_NEAR(arc.Pos2.x, 350, Eps);
  EXPECT_NEAR(arc.Pos2.y, 200, Eps);
  EXPECT_NEAR(arc.Center.x, 300, Eps);
  EXPECT_NEAR(arc.Center.y, 252.5, Eps);
  EXPECT_NEAR(arc.ArcRadius(), 72.5, Eps);
  // The arc dips 20 below the edge.
  EXPECT_NEAR(arc.ArcCenter().y, 180, Eps);
  EXPECT_NEAR(Line(4).Pos1.x, 0, Eps);
  EXPECT_NEAR(Line(4).Pos2.x, 250, Eps);
  EXPECT_NEAR(Line(5).Pos1.x, 600, Eps);
  EXPECT_NEAR(Line(5).Pos2.x, 350, Eps);
  EXPECT_NEAR(Line(5).Pos2.y, 200, Eps);
  // The top band went with its edge and was copied onto the new elements.
  EXPECT_EQ(BandElements(Facade), (std::vector<int32_t>{3, 4, 5}));
  for (const TFurnButt* b : *Facade->Butts()) {
    EXPECT_EQ(b->Material(), "Top band");
    EXPECT_EQ(b->CutIndex(), 5);
  }
  // The two edge parts both run from the corner towards the opening, so the contour is not stored
  // head to tail; it must still join into a valid outline.
  EXPECT_TRUE(Facade->PrepareContours());
}

TEST_F(HandleCut, FilletsRoundTheOpeningAndTheBandCopiesLoseTheirCut) {
  Setup->FHandles->FSizeR = 5;
  // With this switch off the size is the distance from each end, so the opening lies between 200
  // and 600 - 200 = 400.
  Setup->FHandles->FSizesCenter = false;
  Setup->FHandles->FSizeX = 200;
  BandTop();
  Box.MakeHandles(Facade, false, 0);
  T2DElemList& c = *Facade->Contour();
  // Three old edges, two fillets, the arc and two edge parts make eight. The fillets take a little
  // off the top edge, so its parts end before 200 and after 400.
  ASSERT_EQ(c.Count(), 8);
  // Two fillets, then the arc and the two edge parts.
  for (int i : {3, 4, 5})
    EXPECT_TRUE(c.Objects(i)->IsArc());
  EXPECT_NEAR(c.Objects(3)->AsArc().ArcRadius(), 5, Eps);
  EXPECT_NEAR(Line(6).Pos1.x, 0, Eps);
  EXPECT_LT(Line(6).Pos2.x, 200);
  EXPECT_NEAR(Line(7).Pos1.x, 600, Eps);
  EXPECT_GT(Line(7).Pos2.x, 400);
  EXPECT_EQ(BandElements(Facade), (std::vector<int32_t>{3, 4, 5, 6, 7}));
  // Unlike the opening without fillets, where the copies keep cut index 5, here each copy is reset
  // to 0.
  for (const TFurnButt* b : *Facade->Butts())
    EXPECT_EQ(b->CutIndex(), 0);
  EXPECT_TRUE(Facade->PrepareContours());
  EXPECT_EQ(Facade->ContourList().Count(), 1);
}

TEST_F(HandleCut, ALineOpeningIsATrapezoid) {
  TBoxesSetupParamsHandles& h = *Setup->FHandles;
  h.FHandleCutType = bhcLine;
  // In centred mode FSizeX is the lower width and FSizeX1 the upper one: 300 minus and plus 60
  // gives 240 and 360, and 300 minus and plus 80 gives 220 and 380.
  h.FSizeX = 120;
  h.FSizeX1 = 160;
  h.FSizeY = 30;
  Box.MakeHandles(Facade, false, 0);
  ASSERT_EQ(Facade->Contour()->Count(), 8);
  struct TSeg {
    double x1, y1, x2, y2;
  } expected[] = {
      {0, 200, 220, 200}, {220, 200, 240, 170}, {240, 170, 360, 170}, {360, 170, 380, 200}, {600, 200, 380, 200}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(Line(3 + i).Pos1.x, expected[i].x1, Eps);
    EXPECT_NEAR(Line(3 + i).Pos1.y, expected[i].y1, Eps);
    EXPECT_NEAR(Line(3 + i).Pos2.x, expected[i].x2, Eps);
    EXPECT_NEAR(Line(3 + i).Pos2.y, expected[i].y2, Eps);
  }
  // The top edge had no band here, so the new elements get none either.
  EXPECT_EQ(Facade->Butts()->Count(), 0);
  EXPECT_TRUE(Facade->PrepareContours());

  // Measured from the ends: upper corners SizeX in, lower ones SizeX1 in.
  h.FSizesCenter = false;
  h.FSizeX = 100;
  h.FSizeX1 = 130;
  // Needs an uncut panel, because the first one no longer has a single top edge. The opening now
  // starts at 100, reaches its bottom at 130 and ends at 600 - 100 = 500.
  TFurnPanel* other = Box.CreatePanel(bpkFacade, 600, 200);
  Box.MakeHandles(other, false, 0);
  EXPECT_NEAR(other->Contour()->Objects(3)->AsLine().Pos2.x, 100, Eps);
  EXPECT_NEAR(other->Contour()->Objects(4)->AsLine().Pos2.x, 130, Eps);
  EXPECT_NEAR(other->Contour()->Objects(6)->AsLine().Pos2.x, 500, Eps);
}

TEST_F(HandleCut, NoHandleLeavesTheFacadeAlone) {
  Setup->FHandles->FHandleType = bhtNone;
  Box.MakeHandles(Facade, true, 0);
  EXPECT_EQ(Facade->Contour()->Count(), 4);
  // A handle fastener without hardware places nothing.
  Setup->FHandles->FHandleType = bhtFast;
  Box.MakeHandles(Facade, true, 0);
  EXPECT_EQ(Facade->Contour()->Count(), 4);
  // The facade panel is the block's single child, so no fastener was added.
  EXPECT_EQ(Box.Owner()->Count(), 1);
}

// ---------------------------------------------------------------------------
// Rail sections

TEST(DrawerGuideRails, RailSectionsGrowByTheDefaultMarginAndStayAboveZero) {
  // The rectangle is given as left, bottom, right, top. With the default margin it grows by 10 up
  // and down: 12 to 20 becomes 2 to 30, while 4 - 10 = -6 is raised to 0. Equal left and right, or
  // equal bottom and top without the margin, give an empty contour; swapped left and right are put
  // in order.
  struct TCase {
    T2DRect rect;
    bool aDefault;
    int count;
    double bottom, top;
  } cases[] = {
      {{0, 12, 10, 20}, true, 4, 2, 30}, {{0, 4, 10, 20}, true, 4, 0, 30},   {{0, 5, 10, 15}, true, 4, 0, 25},
      {{0, 5, 10, 15}, false, 4, 5, 15}, {{0, -3, 10, 15}, false, 4, 0, 15}, {{3, 5, 3, 15}, true, 0, 0, 0},
      {{0, 5, 10, 5}, false, 0, 0, 0},   {{10, 5, 0, 15}, false, 4, 5, 15},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.rect.Bottom);
    T2DElemList contour;
    TBoxDrawerGuideRails::MakeRailsRect(contour, c.rect, c.aDefault);
    ASSERT_EQ(contour.Count(), c.count);
    // An empty contour has no first element and no extent to measure.
    if (!c.count) continue;
    T2DPoint min, max;
    contour.Gabarits(min, max);
    EXPECT_NEAR(min.y, c.bottom, Eps);
    EXPECT_NEAR(max.y, c.top, Eps);
    EXPECT_NEAR(min.x, 0, Eps);
    EXPECT_NEAR(max.x, 10, Eps);
    // From the (min x, min y) corner.
    EXPECT_NEAR(contour.First()->AsLine().Pos1.x, 0, Eps);
    EXPECT_NEAR(contour.First()->AsLine().Pos1.y, c.bottom, Eps);
  }
}

// ---------------------------------------------------------------------------
// Checks

TEST_F(BuilderBase, ChecksReportZeroSizesAndGroovesDeeperThanThePanel) {
  TBoxSetupErrorList errors;
  Box.SetSetupErrorList(&errors);
  TFurnPanel* thin = Box.CreatePanel(bpkSide, 300, 200);
  thin->SetName("Thin");
  // Not exactly zero: sizes below a small threshold are reported as zero as well.
  thin->SetThickness(0.0008);
  TFurnPanel* flat = Box.CreatePanel(bpkSide, 300, 0);
  flat->SetName("Flat");
  TFurnPanel* grooved = Box.CreatePanel(bpkSide, 300, 200);
  grooved->SetName("Grooved");
  // With a thickness of 10, a groove 12 deep is an error, but one exactly 10 deep is allowed,
  // which is why "Through" is missing from the expected texts.
  grooved->SetThickness(10);
  Box.AddCut(grooved, 0, 10, 4, 12, 0)->SetName("Deep");
  Box.AddCut(grooved, 0, 20, 4, 0, 0)->SetName("Shallow");
  Box.AddCut(grooved, 0, 30, 0, 5, 0)->SetName("Narrow");
  Box.AddCut(grooved, 0, 40, 4, 10, 0)->SetName("Through");
  // A panel deeper in the tree is checked too.
  TFurnAsm* assembly = Box.CreateAsm(nullptr, "Asm");
  TExtrusionBody* rail = Box.CreateExtrusion(assembly, "Rail");
  rail->SetName("Rail");
  // For an extruded body the thickness is its length, so this gives the error about length, and
  // the flat rectangle gives a second one about height.
  rail->SetThickness(0);
  rail->Contour()->AddRectangle(T2DPoint{0, 0}, T2DPoint{10, 0});

  // The result is true although errors are found, so a caller has to look at the list to learn
  // about them.
  EXPECT_TRUE(Box.FindErrors());
  std::vector<std::string> texts;
  for (int32_t i = 0; i < errors.Count(); ++i) {
    texts.push_back(errors.Items(i).FText);
    EXPECT_TRUE(errors.Items(i).FIsHardError);
  }
  const std::vector<std::string> expected = {
      "Панель \"Thin\" имеет нулевую толщину",
      "Панель \"Flat\" имеет нулевую ширину",
      "Объект \"Rail\" имеет нулевую длину",
      "Панель \"Rail\" имеет нулевую высоту",
      "Глубина паза \"Deep\" больше, чем толщина панели \"Grooved\"",
      "Паз \"Shallow\" в панели \"Grooved\" имеет нулевую глубину",
      "Паз \"Narrow\" в панели \"Grooved\" имеет нулевую ширину",
  };
  // The order matters too: zero sizes of the whole tree come first, down to the nested rail, and
  // groove errors follow, even though the grooved panel was made before the rail.
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(errors.Items(0).FObjId1, thin->UID());
  // A groove error refers to the panel that holds the groove, so that is the object to search by.
  // An error with one object stores -1 as its second id.
  EXPECT_EQ(errors.Items(4).FObjId1, grooved->UID());
  EXPECT_EQ(errors.Items(0).FObjId2, -1);
  EXPECT_TRUE(errors.FindError(grooved, nullptr));
  EXPECT_TRUE(errors.ExistsHardErrors());
  EXPECT_EQ(errors.Items(0).FullText(), TranslateStr("Ошибка") + ": Панель \"Thin\" имеет нулевую толщину");
}

TEST_F(BuilderBase, ALowDrawerBoxIsARemarkExceptForShelves) {
  TBoxSetupErrorList errors;
  Box.SetSetupErrorList(&errors);
  // The limit is 20: 19.5 gives a remark, which is not a hard error, and exactly 20 gives none.
  Box.BoxGab = {{0, 0, 0}, {500, 19.5, 400}};
  Box.FindErrors();
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_EQ(errors.Items(0).FText, "Высота короба ящика \"Ящик 1\" слишком мала");
  EXPECT_FALSE(errors.Items(0).FIsHardError);
  EXPECT_EQ(errors.Items(0).FObjId1, Box.Owner()->UID());
  EXPECT_FALSE(errors.ExistsHardErrors());
  EXPECT_EQ(errors.Items(0).FullText().rfind(TranslateStr("Замечание") + ": ", 0), 0u);

  // Empties the list so that the next count shows what the second check alone adds.
  errors.Clear();
  Box.BoxGab = {{0, 0, 0}, {500, 20, 400}};
  Box.FindErrors();
  EXPECT_EQ(errors.Count(), 0);

  // The kind is taken from the parameters, so a shelf 5 high gets no remark.
  TBoxParamsBoard shelf;
  TTestBox shelfBox;
  shelfBox.SetParamsBase(&shelf);
  shelfBox.SetSetupErrorList(&errors);
  shelfBox.SetOwner(ds.Model());
  shelfBox.BoxGab = {{0, 0, 0}, {500, 5, 400}};
  shelfBox.FindErrors();
  EXPECT_EQ(errors.Count(), 0);

  // Without an error list nothing is checked.
  TTestBox unchecked;
  unchecked.SetOwner(ds.Model());
  unchecked.BoxGab = {};
  EXPECT_TRUE(unchecked.FindErrors());
}

TEST(BoxSetupErrorList, FindsErrorsByTheirObjectsInEitherOrder) {
  TDesigner3D ds;
  TFurnPanel* a = TFurnPanel::CreateOwned(ds.Model());
  TFurnPanel* b = TFurnPanel::CreateOwned(ds.Model());
  TFurnPanel* c = TFurnPanel::CreateOwned(ds.Model());
  TBoxSetupErrorList list;
  EXPECT_FALSE(list.ExistsHardErrors());
  // The list stores the objects' ids, not pointers. A search has to match both objects, in either
  // order, so a alone does not find the error between a and b.
  TBoxSetupError& e = list.AddNew("x", a, b, false);
  EXPECT_EQ(e.FObjId1, a->UID());
  EXPECT_EQ(e.FObjId2, b->UID());
  EXPECT_TRUE(list.FindError(a, b));
  EXPECT_TRUE(list.FindError(b, a));
  EXPECT_FALSE(list.FindError(a, c));
  EXPECT_FALSE(list.FindError(a, nullptr));
  EXPECT_FALSE(list.ExistsHardErrors());
  // An entry without objects is allowed, and one hard entry among others is enough for
  // ExistsHardErrors.
  list.AddNew("y", nullptr, nullptr, true);
  EXPECT_TRUE(list.ExistsHardErrors());
  // Two entries have indices 0 and 1, so 2 is the first index out of range and must throw.
  EXPECT_THROW(list.Items(2), EListError);
}

// ---------------------------------------------------------------------------
// Kind routines

TEST(BoxKindRoutines, FacadesAndOffsetSetsByKind) {
  TBoxParamsStandart standart;
  TBoxParamsKorob korob;
  TBoxParamsBoard shelf;
  TBoxParamsSys sys;
  EXPECT_TRUE(BoxHasFacade(&standart));
  EXPECT_TRUE(BoxHasFacade(&korob));
  EXPECT_FALSE(BoxHasFacade(&shelf));
  // For a metal system the class alone does not decide; its facade type does.
  sys.FFacadeType = bsftFacade;
  EXPECT_TRUE(BoxHasFacade(&sys));
  sys.FFacadeType = bsftFalsity;
  EXPECT_FALSE(BoxHasFacade(&sys));

  auto setup = DefaultSetup();
  // The comparisons below use addresses: SelectBoxOffsets returns a reference into the setup, not
  // a copy, so the setup must outlive the result. With an overlay facade all four kinds share one
  // set; with an inset one the shelf and the metal system have their own, and the other two share
  // a third.
  TBoxesSetupParamsBox& box = *setup->FBox;
  setup->FFacade->FSetupType = bfstAddOnFacade;
  for (const TBoxParamsCustom* p : std::initializer_list<const TBoxParamsCustom*>{&standart, &korob, &shelf, &sys})
    EXPECT_EQ(&SelectBoxOffsets(p, *setup), box.FOffsetsAddOnFacade.get());
  setup->FFacade->FSetupType = bfstInsertFacade;
  EXPECT_EQ(&SelectBoxOffsets(&shelf, *setup), box.FOffsetsBoard.get());
  EXPECT_EQ(&SelectBoxOffsets(&sys, *setup), box.FOffsetsSys.get());
  EXPECT_EQ(&SelectBoxOffsets(&standart, *setup), box.FOffsetsInsertFacade.get());
  EXPECT_EQ(&SelectBoxOffsets(&korob, *setup), box.FOffsetsInsertFacade.get());
}

// ---------------------------------------------------------------------------
// Handle hardware

std::vector<TFastener*> Fasteners(const T3DObjectList* list) {
  // Looks at direct children and does not go into assemblies. The order is that of the list, so a
  // fastener added later comes later.
  std::vector<TFastener*> out;
  for (int32_t i = 0; i < list->Count(); ++i)
    if (auto* f = dynamic_cast<TFastener*>(list->Objects(i))) out.push_back(f);
  return out;
}

// The handle: two holes 96 apart along its X axis.
std::unique_ptr<TCabinetHandle> CabinetHandle() {
  auto handle = std::make_unique<TCabinetHandle>();
  handle->d = 4;
  handle->d1 = 5;
  handle->l = 96;
  return handle;
}

class HandleFastener : public BuilderBase {
protected:
  void SetUp() override {
    BuilderBase::SetUp();
    TBoxesSetupParamsHandles& h = *Setup->FHandles;
    h.FHandleType = bhtFast;
    // The setup takes ownership of the template. MakeHandles works from it and also writes
    // thicknesses into it.
    h.SetFastener(CabinetHandle());
    Facade = Box.CreatePanel(bpkFacade, 600, 200);
    // Moved off the origin so that a position computed without the facade's own offset would be
    // noticed: the panel now spans x from -10 to 590, y from 300 to 500 and z from 450 to 472.
    Facade->SetPosition({-10, 300, 450});
    Facade->Build();
  }
  // The global positions of the fastener's holes.
  static std::vector<TVector3d> Holes(const TFastener* f) {
    // Hole positions are local to the fastener, so they go through its placement and include any
    // turn of the handle.
    std::vector<TVector3d> out;
    for (const auto& hole : f->Holes())
      out.push_back(f->ObjectToGlobal(hole->Position()));
    return out;
  }
  TFurnPanel* Facade = nullptr;
};

TEST_F(HandleFastener, OneHandleSitsInTheMiddleOnTheFrontFace) {
  Setup->FHandles->FVertSymmetry = true;
  // With false as second argument no hardware is placed; with true the same call adds one handle.
  // Its centre is at x = (-10 + 590) / 2 = 290 and y = (300 + 500) / 2 = 400, on the front face.
  Box.MakeHandles(Facade, false, 0);
  EXPECT_TRUE(Fasteners(Box.Owner()).empty());
  Box.MakeHandles(Facade, true, 0);
  const std::vector<TFastener*> handles = Fasteners(Box.Owner());
  ASSERT_EQ(handles.size(), 1u);
  const std::vector<TVector3d> holes = Holes(handles[0]);
  ASSERT_EQ(holes.size(), 2u);
  EXPECT_NEAR((holes[0].x + holes[1].x) / 2, 290, Eps);
  EXPECT_NEAR(std::fabs(holes[0].x - holes[1].x), 96, Eps);
  EXPECT_NEAR(holes[0].y, 400, Eps);
  EXPECT_NEAR(holes[0].z, 450 + 22, Eps);

  // Without vertical symmetry the holes lie PosY below the top.
  TFurnPanel* other = Box.CreatePanel(bpkFacade, 600, 200);
  other->Build();
  Setup->FHandles->FVertSymmetry = false;
  Setup->FHandles->FPosY = 30;
  Box.MakeHandles(other, true, 0);
  const std::vector<TFastener*> all = Fasteners(Box.Owner());
  ASSERT_EQ(all.size(), 2u);
  EXPECT_NEAR(Holes(all[1])[0].y, 170, Eps);
  EXPECT_NEAR(Holes(all[1])[0].z, 22, Eps);
}

TEST_F(HandleFastener, TwoHandlesAreTurnedAgainstEachOtherAndKeepPosXFromTheSides) {
  TBoxesSetupParamsHandles& h = *Setup->FHandles;
  h.FHandleCount = bhcTwo;
  h.FHandleRotate = 90;
  h.FPosX = 40;
  h.FVertSymmetry = true;
  Box.MakeHandles(Facade, true, 0);
  const std::vector<TFastener*> handles = Fasteners(Box.Owner());
  ASSERT_EQ(handles.size(), 2u);
  // The first one's X axis turned +90 degrees about Z, the second's -90.
  ExpectVector(handles[0]->NObjectToLocal({1, 0, 0}), 0, 1, 0);
  ExpectVector(handles[1]->NObjectToLocal({1, 0, 0}), 0, -1, 0);
  for (int i = 0; i < 2; ++i) {
    const std::vector<TVector3d> holes = Holes(handles[i]);
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_NEAR(holes[0].x, holes[1].x, Eps);
    EXPECT_NEAR((holes[0].y + holes[1].y) / 2, 400, Eps);
  }
  // The distance of 40 is measured from the facade's own edges, -10 and 590, which gives 30 and
  // 550.
  EXPECT_NEAR(Holes(handles[0])[0].x, -10 + 40, Eps);
  EXPECT_NEAR(Holes(handles[1])[0].x, 590 - 40, Eps);
}

TEST_F(HandleFastener, TheSecondPanelThicknessAddsOptionalHolesThatDrillNothingAndGo) {
  Box.MakeHandles(Facade, true, 16);
  const std::vector<TFastener*> handles = Fasteners(Box.Owner());
  ASSERT_EQ(handles.size(), 1u);
  EXPECT_EQ(handles[0]->HoleCount(), 2);
  // The thicknesses of the facade and of the panel behind it are stored in the setup's template,
  // not just in the placed handle, so the template keeps the values of the last call.
  EXPECT_DOUBLE_EQ(Setup->FHandles->Fastener()->Thickness1(), 22);
  EXPECT_DOUBLE_EQ(Setup->FHandles->Fastener()->Thickness2(), 16);
}

// ---------------------------------------------------------------------------
// Guide rails

class GuideRails : public BuilderBase {
protected:
  // A niche 500 wide and 450 deep with a single rail entry 400 long. The list is cleared first, so
  // index 0 is surely this entry. Hole and screw templates are moved into the parameters, so the
  // local pointers are empty afterwards.
  void SetUp() override {
    BuilderBase::SetUp();
    Box.SetGabs({{0, 0, 0}, {500, 300, 450}});
    Box.SetPanelNicheLeft(NicheSide(16));
    Box.SetPanelNicheRight(NicheSide(18));
    Params->FOffsetFastSideBottom = 30;
    Params->FOffsetFastHole2 = 0;
    TBoxWidthList& widths = Params->BoxWidthList();
    widths.Clear();
    TBoxGuideRail& rail = widths.AddNew();
    rail.FWidth = 400;
    rail.FHolesNiche->FSizes = {37, 128, 96};
    rail.FHolesBox->FSizes = {37, 128};
    widths.SetActiveIndex(0);
    auto hole = std::make_unique<THoleFastener>();
    hole->d = 5;
    hole->h = 10;
    Params->Fasts().SetGuideRails(std::move(hole));
    auto screw = std::make_unique<TScrewFastener>();
    screw->d1 = 4;
    screw->d2 = 3;
    screw->h = 16;
    Params->Fasts().SetGuideRailsBox(std::move(screw));
    Kit = Box.CreateAsmKit(nullptr, "Rails");
  }
  // The fasteners of the block at x, as (y, z) pairs sorted by z.
  std::vector<std::pair<double, double>> At(double x) {
    // Sorted, so that the expected lists do not depend on the order in which the fasteners were
    // made. The x position tells the four planes apart: niche sides at 0 and 500, box sides at 13
    // and 487.
    std::vector<std::pair<double, double>> out;
    for (TFastener* f : Fasteners(Box.Owner()))
      if (std::fabs(f->PositionX() - x) < Eps) out.emplace_back(f->PositionY(), f->PositionZ());
    std::sort(out.begin(), out.end(),
              [](auto& a, auto& b) { return a.second < b.second || (a.second == b.second && a.first < b.first); });
    return out;
  }
  const TBoxGuideRail& Rail() { return Params->BoxWidthList().ActiveItem(); }
  // Leaves a gap of 13 on each side of the niche for the rails and starts 50 above its bottom.
  const TRange3d BoxRange{{13, 50, 0}, {487, 250, 450}};
  TAsmKit* Kit = nullptr;
};

TEST_F(GuideRails, RailsFillTheGapsAndRunBackFromTheBoxFront) {
  Box.MakeGuideRails(BoxRange, Kit, false);
  // The box bottom at 50 plus the fastening offset of 30.
  EXPECT_NEAR(Box.RailsPosY(), 80, Eps);
  ASSERT_EQ(Kit->Count(), 2);
  const std::string names[] = {"Rails " + TranslateStr("Направляющая левая"),
                               "Rails " + TranslateStr("Направляющая правая")};
  const double xs[2][2] = {{0, 13}, {487, 500}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    auto* rail = dynamic_cast<TFurnAsm*>(Kit->Objects(i));
    ASSERT_NE(rail, nullptr);
    EXPECT_EQ(rail->Name(), names[i]);
    ASSERT_EQ(rail->Count(), 1);
    auto* body = dynamic_cast<TExtrusionBody*>(rail->Objects(0));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->MaterialName(), names[i]);
    EXPECT_EQ(body->Name(), names[i]);
    EXPECT_EQ(body->Color(), 0x808080u);
    EXPECT_DOUBLE_EQ(body->Thickness(), 400);
    body->Build();
    TVector3d min, max;
    GlobalBox(body, min, max);
    // The section reaches 10 below and above the fastening line at 80, so from 70 to 90. The rail
    // starts at the front and runs back by its length, from 450 to 450 - 400 = 50.
    ExpectVector(min, xs[i][0], 50 + 20, 50);
    ExpectVector(max, xs[i][1], 50 + 40, 450);
  }
}

TEST_F(GuideRails, NicheFastenersGoFromTheFrontCumulativelyAndBoxFastenersEachFromTheBack) {
  Box.MakeGuideRails(BoxRange, Kit, true);
  using P = std::vector<std::pair<double, double>>;
  // 37, 37 + 128, 37 + 128 + 96 from the front (450).
  EXPECT_EQ(At(0), (P{{80, 189}, {80, 285}, {80, 413}}));
  // Niche distances add up from the front: 450 - 37 = 413, 450 - 165 = 285 and 450 - 261 = 189.
  // Box distances are each taken from the back, so 37 and 128 are used as they are.
  EXPECT_EQ(At(500), (P{{80, 189}, {80, 285}, {80, 413}}));
  EXPECT_EQ(At(13), (P{{80, 37}, {80, 128}}));
  EXPECT_EQ(At(487), (P{{80, 37}, {80, 128}}));
  // Three on each niche side and two on each box side make ten. They lie directly in the block and
  // not in the rails kit.
  EXPECT_EQ(Fasteners(Box.Owner()).size(), 10u);
  EXPECT_EQ(Fasteners(Kit).size(), 0u);

  // Holes drill into the niche sides: outwards on both sides.
  const TFastener* left = nullptr;
  const TFastener* right = nullptr;
  for (TFastener* f : Fasteners(Box.Owner())) {
    if (std::fabs(f->PositionX()) < Eps) left = f;
    if (std::fabs(f->PositionX() - 500) < Eps) right = f;
  }
  ASSERT_TRUE(left && right);
  ExpectVector(left->NObjectToLocal(left->Holes()[0]->Direction()), -1, 0, 0);
  ExpectVector(right->NObjectToLocal(right->Holes()[0]->Direction()), 1, 0, 0);
}

TEST_F(GuideRails, BoxSizesFromTheFacadeAndASecondRowOfHoles) {
  Params->BoxWidthList().FBoxSizesFromFacade = true;
  Params->FOffsetFastHole2 = 3;
  Box.MakeGuideRails(BoxRange, Kit, true);
  using P = std::vector<std::pair<double, double>>;
  // Box distances are now taken from the front but still do not add up: 450 - 37 = 413 and 450 -
  // 128 = 322. The second row lies 3 lower, at 77, which doubles each count: 12 on the niche and 8
  // on the box.
  EXPECT_EQ(At(13), (P{{77, 322}, {80, 322}, {77, 413}, {80, 413}}));
  EXPECT_EQ(At(0).size(), 6u);
  EXPECT_EQ(Fasteners(Box.Owner()).size(), 20u);
  // The rail section lowered with the second row.
  auto* body = dynamic_cast<TExtrusionBody*>(static_cast<T3DObjectList*>(Kit->Objects(0))->Objects(0));
  T2DPoint min, max;
  body->Contour()->Gabarits(min, max);
  // Measured from the bottom of the box: 30 - 3 - 10 = 17. The top stays at 30 + 10 = 40, so the
  // section grows downwards to cover both rows.
  EXPECT_NEAR(min.y, 17, Eps);
  EXPECT_NEAR(max.y, 40, Eps);
}

TEST_F(GuideRails, WithoutTemplatesOrSectionNothingButTheAssembliesIsMade) {
  // Null templates are allowed and mean that no fasteners are placed. The two assemblies are still
  // made, so code that walks the kit finds both sides, each of them empty.
  Params->Fasts().SetGuideRails(nullptr);
  Params->Fasts().SetGuideRailsBox(nullptr);
  // No gap: an empty rail section.
  Box.MakeGuideRails({{0, 50, 0}, {500, 250, 450}}, Kit, true);
  EXPECT_TRUE(Fasteners(Box.Owner()).empty());
  ASSERT_EQ(Kit->Count(), 2);
  EXPECT_EQ(static_cast<T3DObjectList*>(Kit->Objects(0))->Count(), 0);
  EXPECT_EQ(static_cast<T3DObjectList*>(Kit->Objects(1))->Count(), 0);
}

TEST_F(BuilderBase, CreateFastPutsTheFastenerIntoTheBlock) {
  EXPECT_EQ(Box.CreateFast(nullptr, 16, 16), nullptr);
  auto pin = std::make_unique<TPinFastener>();
  pin->d = 8;
  pin->h = 30;
  // The template stays with the caller, while the fastener returned belongs to the block. The two
  // thicknesses are written into the template, so one that is used again carries the values of the
  // latest call.
  TFastener* fast = Box.CreateFast(pin.get(), 16, 18);
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(fast->Owner(), Box.Owner());
  EXPECT_DOUBLE_EQ(pin->Thickness1(), 16);
  EXPECT_DOUBLE_EQ(pin->Thickness2(), 18);
}

} // namespace
} // namespace orv
