// The builder of drawers on guide rails: the box range, the box panels in
// their seven constructions, the bottom in its five ways, the facade groove
// and the fasteners (the guide-rail steps are in Boxes.BoxStandart.Rails.cpp).
#include <cmath>
#include <functional>

#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.Classes.Routines.h"
#include "boxes/Boxes.Classes.h"
#include "boxes/Boxes.CustomBox.h"
#include "boxes/Boxes.Params.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/ParamFasteners.h"
#include "geometry/VectorListsLib.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/Kernel3D.Lists.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

// Sizes below this count as zero when SetupBottomJoints decides whether to place nails.
constexpr double SizeTolerance = 0.001;
// The colours of the box panels (and frame body) and of the bottom.
constexpr TColor BoxPanelColor = 16512;
constexpr TColor BottomColor = 33023;

// The edge bits of AddPanelButts: contour elements 0 to 3.
constexpr uint32_t Elem0 = 0x20, Elem1 = 0x02, Elem2 = 0x10, Elem3 = 0x01;

// A missing panel counts as 0 thick, so size sums can include the front panel without asking
// whether the construction has one.
double PanelThickness(const TFurnPanel* panel) {
  return panel ? panel->Thickness() : 0;
}

// The corners of a panel's contour box on its two faces, taken to global
// coordinates, as a range (each coordinate ordered).
TRange3d GlobalPanelRange(const TFurnPanel* panel) {
  return PanelFacesRange(panel, true);
}

} // namespace

TBoxParamsStandart* TFurnBoxStandart::Params() const {
  return dynamic_cast<TBoxParamsStandart*>(ParamsBase());
}

// The test rests on the order of the enumeration: constructions with a front panel of their own
// stand before bctFrontVert. A new construction must be added on the correct side of that value,
// as panels, bottom, facade groove and fasteners all depend on this answer.
bool TFurnBoxStandart::HasFrontPanel() const {
  const TBoxParamsStandart* p = Params();
  return p && p->FBoxConstruction < bctFrontVert;
}

TFurnPanel* TFurnBoxStandart::GetPanelBySide(TBoxSide side) const {
  switch (side) {
  case bsLeft: return FPanelLeft;
  case bsRight: return FPanelRight;
  case bsBack: return FPanelBack;
  // Without a front panel the facade closes the box, so it answers for the front side too. In the
  // constructions with a frame body, MakeBoxPanels creates no left, right or back panel.
  case bsFront: return HasFrontPanel() ? FPanelFalsity : FPanelFacade;
  case bsBottom: return FPanelBottom;
  case bsFacade: return FPanelFacade;
  case bsTop:
  case bsNone: return nullptr;
  }
  return nullptr;
}

double TFurnBoxStandart::GetThickness(TBoxPartKind kind, bool pogon) {
  if (kind == bpkBottom && SetupParams() && SetupParams()->FForPreView && Params()) {
    const TBoxBottomType type = Params()->FBoxBottomType;
    // In preview these bottom types are taken as 3 thick, whatever the inherited lookup would
    // give. Otherwise that lookup decides.
    if (type == bbtCutsAllPanels || type == bbtCutsSides || type == bbtAddOnPanelDVP) return 3;
  }
  return TFurnBoxCustom::GetThickness(kind, pogon);
}

bool TFurnBoxStandart::FindErrors() {
  return TFurnBoxCustom::FindErrors();
}

// Returns a reference to the setup's own offsets if it has them, else to the selected ones.
// SetupParams is dereferenced unchecked, so callers test it first, as GetBoxGab does.
TBoxesSetupParamsBoxOffsets& TFurnBoxStandart::Offsets() const {
  TBoxesSetupParams& setup = *SetupParams();
  if (setup.FBox->FOffsets) return *setup.FBox->FOffsets;
  return SelectBoxOffsets(ParamsBase(), setup);
}

bool TFurnBoxStandart::AddOnBottom() const {
  const TBoxBottomType type = Params()->FBoxBottomType;
  return type == bbtAddOnPanelDVP || type == bbtAddOnPanelDSP;
}

// ---------------------------------------------------------------------------
// Box range

TRange3d TFurnBoxStandart::GetBoxGab() {
  // Make calls this twice, before and after the bottom is created, and with an add-on bottom the
  // two results differ because FPanelBottom is examined below.
  TRange3d r = FGabs;
  TBoxParamsStandart* p = Params();
  if (!p || !SetupParams()) return r;
  r.Min.x += p->FOffsetSide;
  r.Max.x -= p->FOffsetSide;
  // With rails under the bottom, the side offset is measured to the inner faces of the sides, so
  // the range grows by one side thickness each way. A slot from 0 to 600 with offset 21 and sides
  // of 16 gives 5 to 595, with inner faces at 21 and 579.
  if (p->FBoxGuideRailsType == bgrtUnderBottom) {
    const double t = GetThickness(bpkSide, false);
    r.Min.x -= t;
    r.Max.x += t;
  }

  const TBoxesSetupParamsBox& bx = *SetupParams()->FBox;
  // Until an add-on bottom exists, the lower edge is raised to leave room for it under the panels.
  // With Z5 10, a bottom of 4 and height 100, the first call gives 14 to 114; once the bottom is
  // there, the range is 10 to 114.
  const bool raiseOverBottom = !FPanelBottom && AddOnBottom();
  if (!bx.FMiddleFacade) {
    r.Min.y += Offsets().FZ5;
    if (raiseOverBottom) r.Min.y += GetThickness(bpkBottom, false);
    if (bx.FSizeTop) {
      r.Max.y -= bx.FSizeTopValue;
    } else {
      r.Max.y = r.Min.y + bx.FHeight;
      // The fixed height follows the lower edge, which has come down to
      // the bottom; with SizeTop the top stays where the setup puts it.
      if (FPanelBottom && AddOnBottom()) r.Max.y += FPanelBottom->Thickness();
    }
  } else {
    // In the middle of the slot, FSizeTopValue comes off both ends; otherwise the height is
    // centred, so 120 in a slot of 200 runs from 40 to 160.
    if (bx.FSizeTop) {
      r.Min.y += bx.FSizeTopValue;
      r.Max.y -= bx.FSizeTopValue;
    } else {
      r.Min.y += (FGabs.Height() - bx.FHeight) / 2;
      r.Max.y = r.Min.y + bx.FHeight;
    }
    // Max.y is already fixed, so room for the bottom makes the panels lower instead of moving them
    // up: with a bottom of 4, 40 to 160 becomes 44 to 160.
    if (raiseOverBottom) r.Min.y += GetThickness(bpkBottom, false);
  }

  if (SetupParams()->FFacade->FSetupType == bfstInsertFacade)
    r.Max.z -= SetupParams()->FFacade->FInsBack + GetFacadeGab().Depth();
  // The back is found from the front, so the inset facade must be taken off first. FBoxDepthMinus
  // then moves the back forward: front 500, width 450 and minus 10 give a back at 60 and a box 440
  // deep.
  r.Min.z = r.Max.z - p->BoxWidthList().FCurrentWidth;
  r.Min.z += p->FBoxDepthMinus;
  return r;
}

// ---------------------------------------------------------------------------
// Make

bool TFurnBoxStandart::Make() {
  TBoxParamsStandart* p = Params();
  if (!p || !SetupParams() || !FOwner)
    throw EInvalidOperation("The standard drawer builder needs a standard drawer, setup parameters and an owner");
  bool cancel = false;
  auto report = [&](double progress, const char* text) {
    DoProgress(progress, cancel, TranslateStr(text));
    return !cancel;
  };

  TRange3d B = GetBoxGab();
  if (!report(0, "Создание боковых панелей")) return false;
  MakeBoxPanels(B);
  if (!report(10, "Создание фасада")) return false;
  MakeFacade();
  if (!report(20, "Создание дна ящика")) return false;
  // The panels must exist by now, because MakeBottom cuts its grooves into them.
  MakeBottom(B);
  // The range is taken again because an add-on bottom now belongs to the box. Rail cuts, fasteners
  // and guide rails all work from this second range.
  B = GetBoxGab();
  // The answer is kept until the rail cuts are made, so a stop asked for here takes effect after
  // them.
  const bool goOn = report(25, "Создание паза для направляющих");
  MakeRailCuts(B);
  if (!goOn) return false;
  // A stop asked for at 30 comes after the facade groove, the build and
  // the report 35.
  const bool stopAt30 = !report(30, "Создание паза в фасаде");
  MakeFacadeCut();
  FOwner->Build();
  const bool stopAt35 = !report(35, "Создание ручек");
  if (stopAt30 || stopAt35) return false;
  // The handles are told the thickness of the front panel behind the facade, which is 0 when there
  // is none.
  MakeHandles(FPanelFacade, true, PanelThickness(FPanelFalsity));
  if (!report(50, "Расстановка крепежа")) return false;
  AddFasteners(B);
  if (!report(85, "Создание направляющих")) return false;

  TBoxGuideRail& rail = p->BoxWidthList().ActiveItem();
  TAsmKit* kit = CreateAsmKit(FOwner, rail.FMaterial->FMaterialName);
  if (p->FBoxGuideRailsType == bgrtUnderBottom) {
    MakeGuideRails(B, kit, false);
    AddBackHoles();
  } else {
    MakeGuideRails(B, kit, true);
  }
  report(100, "Ящик создан");
  return true;
}

// ---------------------------------------------------------------------------
// Box panels

void TFurnBoxStandart::MakeBoxPanels(const TRange3d& B) {
  TBoxParamsStandart& p = *Params();
  TBoxesSetupParams& setup = *SetupParams();
  const TBoxPanelsNamesStandart& names = *setup.FNamesStand;
  const double x0 = B.Min.x, y0 = B.Min.y, z0 = B.Min.z;
  const double x1 = B.Max.x, y1 = B.Max.y, z1 = B.Max.z;
  const double W = x1 - x0, H = y1 - y0, D = z1 - z0;
  const double t = GetThickness(bpkSide, false);
  const TBoxBottomType bottom = p.FBoxBottomType;
  // A bottom let into the sides alone passes under the back and front panels, so these start above
  // its groove. With groove offset 10 and width 4 they stand 14 above the box's lower edge.
  const double g = bottom == bbtCutsSides ? p.FCutForBottom->FWidth + p.FCutForBottom->FOffset : 0;
  // With an inserted bottom g is 0, and the back is raised by the insert depth only if its flag
  // asks for it. The front panel has a separate flag, hence two values.
  const double hB = g + (bottom == bbtInsertPanel && p.FBackPanelYEqalsTopPanelY ? p.FBottomInsertDepth : 0);
  const double hF = g + (bottom == bbtInsertPanel && p.FFalsityPanelYEqalsTopPanelY ? p.FBottomInsertDepth : 0);

  auto flat = [&](const std::string& name, double width, double height, const TVector3d& at) {
    TFurnPanel* panel = CreatePanel(bpkSide, width, height);
    panel->SetName(name);
    panel->SetColor(BoxPanelColor);
    panel->SetPosition(at);
    return panel;
  };
  auto side = [&](const std::string& name, double depth, const TVector3d& at) {
    TFurnPanel* panel = CreatePanelYZ(bpkSide, depth, H);
    panel->SetName(name);
    panel->SetColor(BoxPanelColor);
    panel->SetPosition(at);
    return panel;
  };
  auto frame = [&](const TRange3d& r) {
    FPanelTriple = CreateTrajectoryBody(r);
    FPanelTriple->SetMaterialName(p.BoxWidthList().ActiveItem().FMaterial->PogonMat().FMaterialName);
    FPanelTriple->SetName(names.FPanelBack);
    FPanelTriple->SetColor(BoxPanelColor);
    FPanelTriple->SetPosition(r.Min);
  };
  const bool front = HasFrontPanel();

  switch (p.FBoxConstruction) {
  case bctFPFrontVert:
  case bctFrontVert: {
    FPanelBack = flat(names.FPanelBack, W, H - hB, {x0, y0 + hB, z0});
    if (front) FPanelFalsity = flat(names.FPanelFront, W, H - hF, {x0, y0 + hF, z1 - t});
    const double tB = PanelThickness(FPanelBack), tF = PanelThickness(FPanelFalsity);
    // The back and front panels cover the ends of the sides, which fill what is left between them.
    // A depth of 450 with panels of 16 leaves 418, or 434 without a front panel.
    const double L = D - tB - tF;
    FPanelLeft = side(names.FPanelLeft, L, {x0, y0, z0 + tB});
    FPanelRight = side(names.FPanelRight, L, {x1 - t, y0, z0 + tB});
    break;
  }
  case bctFPVertFront:
  case bctVertFront:
    // Here the sides run the full depth and the back and front fit between them: a box 500 wide
    // with sides of 16 gets a back of 468.
    FPanelLeft = side(names.FPanelLeft, D, {x0, y0, z0});
    FPanelRight = side(names.FPanelRight, D, {x1 - t, y0, z0});
    FPanelBack = flat(names.FPanelBack, W - 2 * t, H - hB, {x0 + t, y0 + hB, z0});
    if (front) FPanelFalsity = flat(names.FPanelFront, W - 2 * t, H - hF, {x0 + t, y0 + hF, z1 - t});
    break;
  case bctFPAllFront:
  case bctAllFacade:
    // The frame body replaces the left, right and back panels, and a front panel, if there is one,
    // sits between its sides.
    frame(B);
    if (front) FPanelFalsity = flat(names.FPanelFront, W - 2 * t, H, {x0 + t, y0, z1 - t});
    break;
  case bctFPFrontAll: {
    TRange3d r = B;
    // The frame stops one thickness short of the front, so that the front panel can cover its ends
    // across the full width.
    r.Max.z = z1 - t;
    frame(r);
    FPanelFalsity = flat(names.FPanelFront, W, H - hF, {x0, y0 + hF, z1 - t});
    break;
  }
  }

  // Edge bands: back and front elements lower, right, upper, left; sides
  // lower, front, upper, back.
  IButtMaterial* band = setup.FMaterials->FPanelSide->FButtMaterial.Get();
  const uint32_t lowerA = bottom == bbtCutsAllPanels || bottom == bbtInsertPanel ? Elem0 : 0;
  // Sides differ from back and front only for bbtCutsSides: there the sides still reach the lower
  // edge of the box, while the other panels stand above the bottom. An add-on bottom covers the
  // lower edges, so it adds no lower band.
  const uint32_t lowerB = bottom == bbtCutsAllPanels || bottom == bbtCutsSides || bottom == bbtInsertPanel ? Elem0 : 0;
  uint32_t sides = 0, back = 0, frontBand = 0;
  switch (p.FBoxConstruction) {
  case bctFPFrontVert:
  case bctFrontVert:
    // The back panel covers the rear ends of the sides, so Elem3 is left out. In the next case the
    // sides reach the back and get it, while the back and front panels lose their end bands
    // between the sides.
    sides = Elem2 | lowerB;
    back = Elem2 | Elem3 | Elem1 | lowerA;
    frontBand = back;
    break;
  case bctFPVertFront:
  case bctVertFront:
    sides = Elem2 | Elem3 | lowerB;
    back = Elem2 | lowerA;
    frontBand = back;
    break;
  case bctFPAllFront:
  case bctAllFacade: frontBand = Elem2 | lowerA; break;
  case bctFPFrontAll: frontBand = Elem2 | Elem3 | Elem1 | lowerA; break;
  }
  // The pointers are tested because the constructions with a frame body leave some of these panels
  // out.
  if (FPanelLeft) AddPanelButts(FPanelLeft, band, false, sides);
  if (FPanelRight) AddPanelButts(FPanelRight, band, true, sides);
  if (FPanelBack) AddPanelButts(FPanelBack, band, false, back);
  if (FPanelFalsity) AddPanelButts(FPanelFalsity, band, true, frontBand);
}

// ---------------------------------------------------------------------------
// Bottom

void TFurnBoxStandart::MakeBottom(const TRange3d& B) {
  TBoxParamsStandart& p = *Params();
  TBoxesSetupParams& setup = *SetupParams();
  const TCutParams& c = *p.FCutForBottom;
  const double w = c.FWidth, d = c.FDepth, o = c.FOffset, e = p.FCutDepthEps;
  const double t = GetThickness(bpkSide, false);
  const double P = p.FOffsetBottomPanel;
  const double x0 = B.Min.x, y0 = B.Min.y, z0 = B.Min.z;
  const double x1 = B.Max.x, z1 = B.Max.z;
  const bool front = HasFrontPanel();
  // The front end of the bottom enters the front panel's groove, enters the facade's groove, or
  // stops short by P. With z1 500, t 16, d 8, e 1 and P 2 these give 491, 507 and 498.
  const double zE = front ? z1 - t + d - e : p.FCutInFacade ? z1 + d - e : z1 - P;

  TRange3d r; // X and Z extent; Min.y the lower face
  uint32_t bands = 0;
  switch (p.FBoxBottomType) {
  // The bottom goes d - e past the inner faces into the grooves, leaving e of play at each end.
  // For a box from 0 to 500 with t 16, d 8 and e 1 it runs from 9 to 491.
  case bbtCutsAllPanels: r = {{x0 + t - d + e, y0 + o, z0 + t - d + e}, {x1 - t + d - e, 0, zE}}; break;
  case bbtCutsSides:
    // The bottom starts at z0, as it passes under the raised back panel instead of entering a
    // groove in it.
    r = {{x0 + t - d + e, y0 + o, z0}, {x1 - t + d - e, 0, !front && p.FCutInFacade ? z1 + d - e : z1}};
    bands = Elem2;
    break;
  case bbtAddOnPanelDVP:
  case bbtAddOnPanelDSP: {
    // Of the two add-on kinds, only bbtAddOnPanelDVP may run into the facade; the other stops P
    // short of the front.
    const bool intoFacade = p.FBoxBottomType == bbtAddOnPanelDVP && !front && p.FCutInFacade;
    r = {{x0 + P, 0, z0 + P}, {x1 - P, 0, intoFacade ? z1 + d - e : z1 - P}};
    bands = Elem2 | Elem1 | Elem3;
    break;
  }
  case bbtInsertPanel: r = {{x0 + t, y0 + p.FBottomInsertDepth, z0 + t}, {x1 - t, 0, front ? z1 - t : z1}}; break;
  }

  FPanelBottom = CreatePanelXZ(bpkBottom, r.Max.x - r.Min.x, r.Max.z - r.Min.z);
  FPanelBottom->SetName(setup.FNamesStand->PanelBottomName(false));
  FPanelBottom->SetColor(BottomColor);
  // The thickness is known only once the panel exists, so the height is set here. The panel hangs
  // below y0, filling the room GetBoxGab left: y0 14 and thickness 4 put its lower face at 10.
  if (AddOnBottom()) r.Min.y = y0 - FPanelBottom->Thickness();
  FPanelBottom->SetPosition(r.Min);
  if (p.FBoxBottomType != bbtCutsAllPanels)
    AddPanelButts(FPanelBottom, setup.FMaterials->FPanelBottom->FButtMaterial.Get(), false, bands);

  // Every groove lies on the inside of the box: the left side and the back
  // are cut from their high face, the right side and the front panel from
  // their low face.
  auto groove = [&](TFurnPanel* panel, int32_t face) {
    if (TFurnCut* cut = AddCut(panel, face, o, w, d, 0)) cut->SetName(c.FName);
  };
  if (p.FBoxBottomType == bbtCutsAllPanels) {
    if (front) groove(FPanelFalsity, 0);
    groove(FPanelLeft, 1);
    groove(FPanelRight, 0);
    groove(FPanelBack, 1);
  } else if (p.FBoxBottomType == bbtCutsSides) {
    // The back and front panels get no groove, since MakeBoxPanels has raised them above the
    // bottom.
    groove(FPanelLeft, 1);
    groove(FPanelRight, 0);
  }
}

// ---------------------------------------------------------------------------
// Facade groove

void TFurnBoxStandart::MakeFacadeCut() {
  TBoxParamsStandart& p = *Params();
  const TBoxBottomType type = p.FBoxBottomType;
  if (HasFrontPanel() || !p.FCutInFacade || !FPanelBottom || !FPanelFacade) return;
  // These are the bottom types that MakeBottom can extend past the box's front; the others never
  // reach into the facade.
  if (type != bbtCutsAllPanels && type != bbtCutsSides && type != bbtAddOnPanelDVP) return;

  FPanelBottom->Build();
  const TRange3d g = GlobalPanelRange(FPanelBottom);
  TVector3d a = FPanelFacade->GlobalToObject(g.Min), b = FPanelFacade->GlobalToObject(g.Max);
  // Conversion to the facade's coordinates may swap the ends of an axis, so each coordinate is
  // ordered again before use.
  TVector3d P1{std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
  TVector3d P2{std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
  const double y = P1.y;

  T2DPoint min{0, 0}, max{0, 0};
  FPanelFacade->Contour()->Gabarits(min, max);
  // A saw cut runs across the whole facade contour. Any other cut follows the bottom, lengthened
  // at both ends: a bottom from 9 to 491 with FCutFacadeAdd 5 gives 4 to 496.
  if (p.FCutInFacadeType == ciftSaw) {
    FPanelFacade->Build();
    P1.x = min.x;
    P2.x = max.x;
  } else {
    P1.x -= p.FCutFacadeAdd;
    P2.x += p.FCutFacadeAdd;
  }
  const TCutParams& c = *p.FCutForBottom;
  // Positions are passed relative to the lower left corner of the contour, which need not be at
  // zero, so min is subtracted from each.
  if (TFurnCut* cut = AddCutLine(FPanelFacade, 0, y - min.y, c.FWidth, c.FDepth, P1.x - min.x, P2.x - min.x))
    cut->SetName(c.FName);
}

// ---------------------------------------------------------------------------
// Fasteners

namespace {

// One joint setup made for the occasion.
struct TJointSetup {
  // The rule may be null when positions come from a function given to PlaceExt, as for the facade
  // grid in AddFasteners. Everything but the pair of sides is fixed here, so one setup serves
  // several joints.
  TJointSetup(const TBoxSetupFastener* rule, T3DObjectList* owner, TParamFastener* templ,
              const TBoxSetupFastGetPanel& panels, const TRange3d& boxGab, bool additional)
      : Worker(rule, owner) {
    Worker.SetFastParams(templ);
    Worker.SetOnGetPanel(panels);
    Worker.SetBoxGab(boxGab);
    Worker.SetIsAdditionalFast(additional);
  }
  void Place(TBoxSide base, TBoxSide added) {
    Worker.SetSides(base, added);
    Worker.SetupFast();
  }
  // The action works out the fastener positions in place of the standard ones; the vector function
  // may be null, as it is for the nails.
  void PlaceExt(TBoxSide base, TBoxSide added, const TSetupFastProc& action, const TBoxSetupFastGetVector& vector) {
    Worker.SetSides(base, added);
    Worker.SetupFastExt(action, vector);
  }
  TBoxSetupFasteners Worker;
};

} // namespace

void TFurnBoxStandart::SetupSideJoints(const TRange3d& B, TParamFastener* templ, bool additional) {
  if (!templ) return;
  TBoxParamsStandart& p = *Params();
  const TBoxSetupFastGetPanel panels = [this](TBoxSide side) { return GetPanelBySide(side); };
  const bool insert = p.FBoxBottomType == bbtInsertPanel;
  const bool under = p.FBoxGuideRailsType == bgrtUnderBottom;

  TRange3d gab = B;
  // The joint range starts above the insert depth when the back panel is raised or the rails lie
  // under the bottom. A depth of 12 moves its lower end up by 12.
  if (insert && (p.FBackPanelYEqalsTopPanelY || under)) gab.Min.y += p.FBottomInsertDepth;
  TJointSetup back(p.FFastSetupBox.get(), FOwner, templ, panels, gab, additional);
  back.Place(bsLeft, bsBack);
  back.Place(bsRight, bsBack);

  if (!HasFrontPanel()) return;
  // The range starts afresh from B, because the back and front have separate flags and the insert
  // depth must not be added twice.
  gab = B;
  if (insert && (p.FFalsityPanelYEqalsTopPanelY || under)) gab.Min.y += p.FBottomInsertDepth;
  TJointSetup front(p.FFastSetupBox.get(), FOwner, templ, panels, gab, additional);
  front.Place(bsLeft, bsFront);
  front.Place(bsRight, bsFront);
}

void TFurnBoxStandart::SetupBottomJoints(const TRange3d& B, TParamFastener* templ, bool additional) {
  if (!templ) return;
  TBoxParamsStandart& p = *Params();
  const TBoxSetupFastener& rule = *p.FFastSetupBottom;
  const TBoxSetupFastGetPanel panels = [this](TBoxSide side) { return GetPanelBySide(side); };
  TJointSetup joint(&rule, FOwner, templ, panels, B, additional);
  const bool front = HasFrontPanel();

  switch (p.FBoxBottomType) {
  case bbtCutsSides:
  case bbtAddOnPanelDVP: {
    // A zero FOffsetSide means no nails at all for these bottom types.
    if (std::fabs(rule.FOffsetSide) < SizeTolerance) return;
    // Nails from end to end of the joint, half the added panel's thickness
    // in from each end.
    TBoxSetupFasteners& worker = joint.Worker;
    const TSetupFastProc nails = [&worker, &rule](const TRange3d& segment, TVectorList& list) {
      TRange3d s = segment;
      TVector3d dir = s.Dir();
      const double length = dir.Length();
      // A segment of zero length keeps its zero direction, which avoids a division by zero.
      if (length > 0) dir = dir / length;
      // The added panel changes with each PlaceExt, so its thickness is read when the function
      // runs. A joint of 400 with a panel of 16 is nailed from 8 to 392.
      const double half = PanelThickness(worker.PanelAdd()) / 2;
      s.Min = s.Min + dir * half;
      s.Max = s.Max - dir * half;
      TBoxSetupFastCalcPos::GetFastBottomDVPPositions(s, list, rule);
    };
    // With bbtCutsSides the grooves already hold the bottom at the sides, so only the back and
    // front are nailed.
    if (p.FBoxBottomType == bbtAddOnPanelDVP) {
      joint.PlaceExt(bsBottom, bsLeft, nails, nullptr);
      joint.PlaceExt(bsBottom, bsRight, nails, nullptr);
    }
    joint.PlaceExt(bsBottom, bsBack, nails, nullptr);
    if (front) joint.PlaceExt(bsBottom, bsFront, nails, nullptr);
    break;
  }
  case bbtAddOnPanelDSP:
    joint.Place(bsBottom, bsLeft);
    joint.Place(bsBottom, bsRight);
    joint.Place(bsBottom, bsBack);
    if (front) joint.Place(bsBottom, bsFront);
    break;
  case bbtInsertPanel:
    // The roles are reversed for an inserted bottom: the upright panels are the base and the
    // bottom is the added panel.
    joint.Place(bsLeft, bsBottom);
    joint.Place(bsRight, bsBottom);
    joint.Place(bsBack, bsBottom);
    if (front) joint.Place(bsFront, bsBottom);
    break;
  // Grooves carry this bottom, so it needs no fasteners.
  case bbtCutsAllPanels: break;
  }
}

void TFurnBoxStandart::AddFasteners(const TRange3d& B) {
  TBoxParamsStandart& p = *Params();
  TBoxFasteners& fasts = p.Fasts();
  const TBoxSetupFastGetPanel panels = [this](TBoxSide side) { return GetPanelBySide(side); };

  if (p.FFastSetupBox->FSetupFastener) {
    SetupSideJoints(B, fasts.Sides(), false);
    SetupSideJoints(B, fasts.Additional(), true);
  }
  if (p.FFastSetupBottom->FSetupFastener) {
    SetupBottomJoints(B, fasts.Bottom(), false);
    // The additional fasteners go only to the bottoms joined by ordinary placing, not to the
    // nailed ones.
    if (p.FBoxBottomType == bbtAddOnPanelDSP || p.FBoxBottomType == bbtInsertPanel)
      SetupBottomJoints(B, fasts.Additional(), true);
  }
  const TBoxSetupFastener& vert = *p.FFastSetupFacadeVert;
  const TBoxSetupFastener& hor = *p.FFastSetupFacadeHor;
  if (HasFrontPanel()) {
    // The grid combines rows in both directions, so both rules must be switched on, with a
    // template and a front panel present.
    if (hor.FSetupFastener && vert.FSetupFastener && fasts.Facade() && FPanelFalsity) {
      TJointSetup facade(nullptr, FOwner, fasts.Facade(), panels, B, false);
      const TSetupFastProc grid = [&vert, &hor](const TRange3d& segment, TVectorList& list) {
        TBoxSetupFastCalcPos::GetFastFacadePositions(segment, list, vert, hor, false);
      };
      TFurnPanel* frontPanel = FPanelFalsity;
      // Here the joint is an area, not a line: the global extent of the whole front panel is what
      // the grid is spread over.
      const TBoxSetupFastGetVector plane = [frontPanel]() {
        TVector3d min, max;
        frontPanel->GetGlobalGabarits(min, max);
        return TRange3d{min, max};
      };
      facade.PlaceExt(bsFront, bsFacade, grid, plane);
    }
  } else if (vert.FSetupFastener) {
    // Without a front panel the facade is fixed straight to the two sides by the vertical rule
    // alone. Main and additional templates take the same path, and a missing one is skipped.
    for (auto [templ, additional] : {std::pair{fasts.Facade(), false}, std::pair{fasts.Additional(), true}}) {
      if (!templ) continue;
      TJointSetup sides(&vert, FOwner, templ, panels, B, additional);
      sides.Place(bsLeft, bsFacade);
      sides.Place(bsRight, bsFacade);
    }
  }
}

} // namespace orv
