// The drawer builder base: materials, the drawer's block, edge bands, the
// facade, the handle cut-out and the checks (the fasteners and guide rails
// are in Boxes.BoxFurnCustom.Fasteners.cpp).
#include <cmath>
#include <memory>
#include <vector>

#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxFurnCustom.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Classes.GuideRails.h"
#include "boxes/Boxes.Params.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "geometry/GeomAlgorithm2d.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.Lists.h"

namespace orv {

namespace {

// Sizes below this count as zero: a fillet radius of 0.0005 leaves sharp corners, and a panel
// 0.0005 thick is reported as having no thickness.
constexpr double SizeTolerance = 0.001;
// The colour of a facade (red 0, green 147, blue 0).
constexpr TColor FacadeColor = 0x009300;

// A missing panel counts as 0, so GetFacadeGab can widen an add-on facade without first checking
// that the niche has a side there.
double PanelThickness(const TFurnPanel* panel) {
  return panel ? panel->Thickness() : 0;
}

// The bounding box of a contour; both corners 0 for an empty one.
void ContourExtent(const T2DElemList* contour, T2DPoint& min, T2DPoint& max) {
  // The corners are set before the test, so a missing contour yields zero extents too and
  // FindErrors reports it as a zero size instead of failing.
  min = max = T2DPoint{0, 0};
  if (contour && contour->Count() > 0) contour->Gabarits(min, max);
}

// Every object below the list, depth first in object order.
void CollectObjects(const T3DObjectList* list, std::vector<TObject3D*>& out) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* obj = list->Objects(i);
    out.push_back(obj);
    // The object itself is walked as a list, so the cast relies on List() being set only for
    // objects that are T3DObjectList. The starting list is not put into the result.
    if (obj->List()) CollectObjects(static_cast<const T3DObjectList*>(obj), out);
  }
}

// A copy of a band that belongs to no list.
std::unique_ptr<TFurnButt> DetachedCopy(const TFurnButt& butt) {
  auto copy = std::make_unique<TFurnButt>();
  copy->Assign(butt);
  return copy;
}

} // namespace

// The builder works inside a block of its own created for the given list, so FOwner is that block
// and not the value passed in. Each call with a list makes another block. The name is copied once,
// here, so the parameters have to be set before the owner for the block to get it.
void TFurnBoxCustom::SetOwner(T3DObjectList* value) {
  if (!value) {
    TBoxCustom::SetOwner(nullptr);
    return;
  }
  TFurnBlock* block = TFurnBlock::CreateOwned(value);
  if (FParamsBase) block->SetName(FParamsBase->FName);
  TBoxCustom::SetOwner(block);
}

std::string TFurnBoxCustom::GetMaterialName(TBoxPartKind kind) {
  // The base class answers in three cases: no setup, a guide rail without parameters, and a kind
  // that the switch does not handle.
  if (!FSetupParams) return TBoxCustom::GetMaterialName(kind);
  TBoxesSetupParamsMaterials& m = *FSetupParams->FMaterials;
  switch (kind) {
  case bpkSide: return m.FPanelSide->FMaterialName;
  case bpkBack: return m.FPanelBack->FMaterialName;
  case bpkFront: return m.FPanelFront->FMaterialName;
  case bpkBottom: return m.FPanelBottom->FMaterialName;
  // Facades have a material per box, picked by FBoxIndex; the other panels share one material per
  // kind.
  case bpkFacade: return m.FPanelsFacade->FMatList.Item(FBoxIndex).FMaterialName;
  case bpkGuideRail:
    if (!FParamsBase) return TBoxCustom::GetMaterialName(kind);
    return FParamsBase->BoxWidthList().ActiveItem().FMaterial->FMaterialName;
  }
  return TBoxCustom::GetMaterialName(kind);
}

double TFurnBoxCustom::GetThickness(TBoxPartKind kind, bool pogon) {
  if (!FSetupParams) return TBoxCustom::GetThickness(kind, pogon);
  TBoxesSetupParamsMaterials& m = *FSetupParams->FMaterials;
  // With pogon set, the thickness is read from the material's PogonMat instead of the material
  // itself.
  auto panel = [pogon](TBoxMaterialPanel& material) {
    return pogon ? material.PogonMat().FThickness : material.FThickness;
  };
  switch (kind) {
  case bpkSide: return panel(*m.FPanelSide);
  case bpkBack: return panel(*m.FPanelBack);
  case bpkFront: return panel(*m.FPanelFront);
  case bpkBottom: return panel(*m.FPanelBottom);
  // The facade does not use PogonMat: with pogon set it is a fixed 16, otherwise the thickness of
  // this box's own facade material.
  case bpkFacade: return pogon ? 16 : m.FPanelsFacade->FMatList.Item(FBoxIndex).FThickness;
  case bpkGuideRail:
    if (!FParamsBase) return TBoxCustom::GetThickness(kind, pogon);
    return panel(*FParamsBase->BoxWidthList().ActiveItem().FMaterial);
  }
  return TBoxCustom::GetThickness(kind, pogon);
}

TRange3d TFurnBoxCustom::GetBoxGab() {
  // The base knows no box, so the range is empty. A derived builder overrides this, and the rails
  // and the height check in FindErrors work from its result.
  return TRange3d{};
}

double TFurnBoxCustom::GetBoxHeight(const TBoxParamsCustom*, const TBoxesSetupParams*) {
  return 0;
}

void TFurnBoxCustom::AddPanelButts(TFurnPanel* panel, IButtMaterial* butt, bool frontFace, uint32_t sides) {
  if (FSetupParams) {
    // The setup can overrule the caller's mask: bpbtOnlyOpen keeps it, bpbtAll sets all four bits
    // (0x33 = 0x20 | 0x10 | 0x02 | 0x01) and bpbtNone clears it.
    switch (FSetupParams->FMaterials->FPanelButtType) {
    case bpbtOnlyOpen: break;
    case bpbtAll: sides |= 0x33; break;
    case bpbtNone: sides = 0; break;
    }
  }
  auto on = [&](uint32_t bit) { return (sides & bit) != 0 ? butt : nullptr; };
  // The bits go out in the order in which AddButts takes its bands: bottom, right, top, left. A
  // mask of 0x11 therefore bands the top and the left edge and passes null for the other two.
  AddButts(panel, on(0x20), on(0x02), on(0x10), on(0x01), frontFace);
}

void TFurnBoxCustom::DoProgress(double progress, bool& cancel, const std::string& info) {
  // The flag is cleared on each call, so building goes on when no handler is set, and a caller has
  // to test it after every call because an earlier stop is not kept.
  cancel = false;
  if (FOnProgress) FOnProgress(progress, cancel, info);
}

// ---------------------------------------------------------------------------
// Facade

TRange3d TFurnBoxCustom::GetFacadeGab() {
  // X and Y are places in the slot, but Z only carries the thickness, starting at 0. MakeFacade
  // reads the depth from it and works out the real Z position itself.
  TRange3d r = FGabs;
  double plastic = 0;
  if (FSetupParams) {
    const TBoxesSetupParamsFacade& facade = *FSetupParams->FFacade;
    if (facade.FSetupType == bfstAddOnFacade) {
      // An add-on facade covers the niche sides and stops short of their outer faces by the given
      // amounts. For a slot from 0 to 600 with sides 16 thick and both values 2, it runs from -14
      // to 614, so it is 628 wide.
      r.Min.x = r.Min.x - PanelThickness(FPanelNicheLeft) + facade.FAddLeft;
      r.Max.x = r.Max.x + PanelThickness(FPanelNicheRight) - facade.FAddRight;
    } else {
      // An inset facade stays inside the slot: FInsSide 2 in a slot from 0 to 600 gives 2 to 598.
      r.Min.x += facade.FInsSide;
      r.Max.x -= facade.FInsSide;
    }
    TBoxesSetupParamsMaterials& m = *FSetupParams->FMaterials;
    if (m.FFacadeAddPlastic) plastic = m.FPanelsFacade->FMatList.Item(FBoxIndex).Plastic().FThickness;
  }
  r.Min.z = 0;
  r.Max.z = GetThickness(bpkFacade, false) + plastic;
  return r;
}

void TFurnBoxCustom::MakeFacade() {
  const TRange3d r = GetFacadeGab();
  FPanelFacade = CreatePanel(bpkFacade, r.Width(), r.Height());
  FPanelFacade->SetColor(FacadeColor);
  if (!FSetupParams) {
    FPanelFacade->SetPosition({r.Min.x, r.Min.y, FGabs.Max.z});
    FPanelFacade->SetTextureOrientation(ftoVertical);
    // This branch never reaches AddButts, so the facade has to be built explicitly.
    FPanelFacade->Build();
    return;
  }
  TBoxesSetupParams& setup = *FSetupParams;
  const bool sys = dynamic_cast<const TBoxParamsSys*>(FParamsBase) != nullptr;
  FPanelFacade->SetName(sys ? setup.FNamesSys->FPanelFacade : setup.FNamesStand->FPanelFacade);

  // An add-on facade has its back on the slot's front plane. An inset one is moved back by its
  // whole depth, plastic included, and by FInsBack: slot front 500, depth 18 and FInsBack 2 put
  // its back at 480 and its front at 498.
  if (setup.FFacade->FSetupType == bfstAddOnFacade)
    FPanelFacade->SetPosition({r.Min.x, r.Min.y, FGabs.Max.z});
  else
    FPanelFacade->SetPosition({r.Min.x, r.Min.y, FGabs.Max.z - r.Depth() - setup.FFacade->FInsBack});

  TBoxesSetupParamsMaterials& m = *setup.FMaterials;
  const TFurnTextureOrientation texture = m.FTextureHorizOrient ? ftoHorizontal : ftoVertical;
  FPanelFacade->SetTextureOrientation(texture);
  if (m.FFacadeAddPlastic) {
    TBoxMaterialCustom& plastic = m.FPanelsFacade->FMatList.Item(FBoxIndex).Plastic();
    // Plastic of zero thickness gets no facing; the facade's depth from GetFacadeGab is then the
    // plain panel thickness.
    if (plastic.FThickness > 0) {
      TFurnPlastic* facing = FPanelFacade->Plastics()->Add();
      facing->SetSide(fpfFront);
      facing->SetMaterial(plastic.FMaterialName);
      facing->SetThickness(plastic.FThickness);
      facing->SetTextureOrientation(texture);
    }
  }
  // AddButts builds the facade before it edges it.
  const TBoxMaterialFacades& butts = *m.FPanelsFacade;
  // Position, texture and plastic therefore have to be set before this call.
  AddButts(FPanelFacade, butts.FButtBottom.Get(), butts.FButtRight.Get(), butts.FButtTop.Get(), butts.FButtLeft.Get(),
           true);
}

// ---------------------------------------------------------------------------
// Handles

void TFurnBoxCustom::MakeHandles(TFurnPanel* panel, bool setupFastener, double thick2) {
  if (!FSetupParams || !panel) return;
  switch (FSetupParams->FHandles->FHandleType) {
  case bhtFast:
    // setupFastener holds back only the separate hardware. A cut handle changes the panel itself
    // and is made whatever its value.
    if (setupFastener) MakeHandleFastener(panel, thick2);
    break;
  case bhtCut: MakeHandleCut(panel); break;
  case bhtNone: break;
  }
}

void TFurnBoxCustom::MakeHandleCut(TFurnPanel* panel) {
  const TBoxesSetupParamsHandles& h = *FSetupParams->FHandles;
  T2DElemList& contour = *panel->Contour();
  // Element 2 is the top edge. A contour with fewer than three elements, or with something other
  // than a line there, is left as it is.
  if (contour.Count() < 3 || !contour.Objects(2) || !contour.Objects(2)->IsLine()) return;

  T2DLine L;
  L.Assign(*contour.Objects(2));
  std::unique_ptr<TFurnButt> band;
  // The band is copied before its element is deleted, so the new pieces can still be given the
  // same edging afterwards.
  if (TFurnButt* top = panel->Butts()->FindButt(2)) band = DetachedCopy(*top);
  panel->DeleteContourElem(2);
  // From here on Pos1 is the left end. The offsets below are added to Pos1 and subtracted from
  // Pos2, so with swapped ends they would point out of the panel.
  if (L.Pos1.x > L.Pos2.x) SwapPoints2D(L.Pos1, L.Pos2);

  const bool fillets = std::fabs(h.FSizeR) >= SizeTolerance;
  const T2DPoint M = MidPoint2D(L.Pos1, L.Pos2);
  std::vector<std::unique_ptr<T2DElement>> added;

  if (h.FHandleCutType == bhcArc) {
    T2DPoint A, B;
    // FSizeX is the width of the cut when it is centred, otherwise the distance from each end of
    // the edge. On an edge from 0 to 600 with FSizeX 100, the cut runs from 250 to 350 when
    // centred and from 100 to 500 when not.
    if (h.FSizesCenter) {
      A = M - T2DPoint{h.FSizeX / 2, 0};
      B = M + T2DPoint{h.FSizeX / 2, 0};
    } else {
      A = L.Pos1 + T2DPoint{h.FSizeX, 0};
      B = L.Pos2 - T2DPoint{h.FSizeX, 0};
    }
    // The deepest point of the cut, FSizeY below the middle of the edge; the arc has to pass
    // through it.
    const T2DPoint low = M - T2DPoint{0, h.FSizeY};
    // The centre lies on the perpendicular bisectors of A-low and B-low.
    T2DPoint center = low;
    const T2DPoint ma = MidPoint2D(A, low), mb = MidPoint2D(B, low);
    const T2DPoint da = A - low, db = B - low;
    T2DPoint crossing;
    // Each bisector starts at a chord's midpoint and runs along the chord turned by 90 degrees.
    // With A (-50, 0), B (50, 0) and low (0, -20) they cross at (0, 52.5), which is 72.5 from all
    // three points. When FSizeY is 0 the three points lie on one line, the bisectors are parallel,
    // and the centre stays at low.
    if (LinesIntersection2D(ma, ma + T2DPoint{-da.y, da.x}, mb, mb + T2DPoint{-db.y, db.x}, crossing))
      center = crossing;
    auto arc = std::make_unique<T2DArc>(A, B, center, !T2DArc().ArcDir);
    // Both straight pieces start at the outer end of the edge and finish at the cut, so Pos1 is
    // the end away from the corner; the fillet code below depends on this.
    auto left = std::make_unique<T2DLine>(L.Pos1, A);
    auto right = std::make_unique<T2DLine>(L.Pos2, B);
    if (fillets) {
      for (T2DLine* line : {left.get(), right.get()}) {
        // The side point lies one unit below the outer end, on the panel's side of the edge. No
        // fillet arc is added when CreateFilletArc returns null.
        const T2DPoint side = line->Pos1 - T2DPoint{0, 1};
        if (auto fillet = CreateFilletArc(*line, *arc, side, h.FSizeR)) added.push_back(std::move(fillet));
      }
    }
    // The pieces are moved only after the fillets are made, because moving leaves the local
    // pointers null.
    added.push_back(std::move(arc));
    added.push_back(std::move(left));
    added.push_back(std::move(right));
  } else {
    T2DPoint UL, UR, LL, LR;
    // The two widths change meaning with the mode. Centred, FSizeX1 is the opening at the edge and
    // FSizeX the width of the bottom. Otherwise both are distances from the ends, FSizeX for the
    // opening and FSizeX1 for the bottom: on an edge from 0 to 600, 50 and 100 give an opening
    // from 50 to 550 and a bottom from 100 to 500.
    if (h.FSizesCenter) {
      UL = M - T2DPoint{h.FSizeX1 / 2, 0};
      UR = M + T2DPoint{h.FSizeX1 / 2, 0};
      LL = M - T2DPoint{h.FSizeX / 2, h.FSizeY};
      LR = M + T2DPoint{h.FSizeX / 2, -h.FSizeY};
    } else {
      UL = L.Pos1 + T2DPoint{h.FSizeX, 0};
      UR = L.Pos2 - T2DPoint{h.FSizeX, 0};
      LL = L.Pos1 + T2DPoint{h.FSizeX1, -h.FSizeY};
      LR = L.Pos2 - T2DPoint{h.FSizeX1, h.FSizeY};
    }
    auto leftPart = std::make_unique<T2DLine>(L.Pos1, UL);
    auto leftFlank = std::make_unique<T2DLine>(UL, LL);
    auto bottom = std::make_unique<T2DLine>(LL, LR);
    auto rightFlank = std::make_unique<T2DLine>(LR, UR);
    // Runs from the right end inwards, against the direction of the other pieces, so that its Pos1
    // is the outer end the fillet side is taken from.
    auto rightPart = std::make_unique<T2DLine>(L.Pos2, UR);
    if (fillets) {
      // Works on the pieces while they are still held locally, so all four calls have to come
      // before the moves below.
      auto fillet = [&](T2DLine& a, T2DLine& b, const T2DPoint& side) {
        if (auto arc = CreateFilletArc(a, b, side, h.FSizeR)) added.push_back(std::move(arc));
      };
      fillet(*leftPart, *leftFlank, leftPart->Pos1 - T2DPoint{0, 1});
      fillet(*rightPart, *rightFlank, rightPart->Pos1 - T2DPoint{0, 1});
      // The side of the bottom fillets: above the bottom's end away from
      // the flank.
      fillet(*leftFlank, *bottom, bottom->Pos2 + T2DPoint{0, 1});
      fillet(*rightFlank, *bottom, bottom->Pos1 + T2DPoint{0, 1});
    }
    added.push_back(std::move(leftPart));
    added.push_back(std::move(leftFlank));
    added.push_back(std::move(bottom));
    added.push_back(std::move(rightFlank));
    added.push_back(std::move(rightPart));
  }

  T2DElemList edited;
  // The remaining elements go in first and the new pieces after them; the band loop below finds
  // the new ones by this order.
  edited.AddList(contour, true);
  for (auto& e : added)
    edited.Add(std::move(e));
  panel->SetContour(edited);

  if (band) {
    // A four-element contour has elements 0 to 2 left after the delete, so the new pieces start at
    // 3. A cut with sloping flanks and four fillets adds nine, which makes indexes 3 to 11.
    for (int32_t i = 3; i < edited.Count(); ++i) {
      TFurnButt* copy = panel->Butts()->Add();
      copy->Assign(*band);
      copy->SetElemIndex(i);
      if (fillets) copy->SetCutIndex(0);
    }
  }
  // The contour and the bands were changed after the panel was created, so it is rebuilt last.
  panel->Build();
}

// ---------------------------------------------------------------------------
// Guide rails

void TFurnBoxCustom::MakeRailContour(const T2DRect& rect, T2DElemList& contour) {
  TBoxDrawerGuideRails::MakeRailsRect(contour, rect, true);
}

void TFurnBoxCustom::MakeRail(T3DObjectList* kit, const std::string& caption, bool mirror, double x,
                              const TRange3d& boxGab, double gap) {
  TFurnAsm* rail = CreateAsm(kit, kit->Name() + " " + TranslateStr(caption));
  TExtrusionBody* body = CreateExtrusion(rail, rail->Name());
  T2DRect rect;
  rect.Left = 0;
  // The section hangs below the fastener line: offsets 40 and 10 give a height from 30 to 40 above
  // the bottom of the box. The upper row of fasteners lies at its top edge and the lower row at
  // its bottom edge.
  rect.Bottom = FParamsBase->FOffsetFastSideBottom - FParamsBase->FOffsetFastHole2;
  rect.Right = gap;
  rect.Top = FParamsBase->FOffsetFastSideBottom;
  auto section = std::make_unique<T2DElemList>();
  MakeRailContour(rect, *section);
  // The section spans 0 to gap, and mirrored -gap to 0. With a slot 600 wide and a gap of 13, the
  // left rail placed at 13 covers 0 to 13 and the right one placed at 587 covers 587 to 600.
  if (mirror) section->Transform(Create2DScaleMatrix(-1, 1));
  MergeOverlappingElements(*section);
  // With no section there is nothing to extrude, so the body is deleted before it gets a contour
  // or a thickness.
  if (section->Count() == 0) {
    delete body;
    return;
  }
  const double width = FParamsBase->BoxWidthList().ActiveItem().FWidth;
  body->SetContour(std::move(section));
  body->SetThickness(width);
  body->SetName(body->MaterialName());
  body->SetColor(0x808080);
  // The rail is extruded along Z over its length, FWidth, and ends level with the front of the
  // box: front 480 and length 450 start it at 30.
  body->SetPosition({x, boxGab.Min.y, boxGab.Max.z - width});
}

// ---------------------------------------------------------------------------
// Checks

bool TFurnBoxCustom::FindErrors() {
  // The result is true on every path. Problems are only recorded in FSetupErrorList, so a caller
  // has to look there.
  if (!FSetupErrorList || !FOwner) return true;
  std::vector<TObject3D*> objects;
  CollectObjects(FOwner, objects);
  auto text = [](const char* fmt, const std::string& a) { return TranslateFmt(fmt, {a}); };

  std::vector<TFurnPanel*> panels;
  for (TObject3D* obj : objects) {
    if (auto* panel = dynamic_cast<TFurnPanel*>(obj)) {
      panels.push_back(panel);
      // For a panel the contour's X extent is its length and the Y extent its width. The thickness
      // is compared by absolute value, so a negative one is not reported as zero.
      T2DPoint min, max;
      ContourExtent(panel->Contour(), min, max);
      if (std::fabs(panel->Thickness()) < SizeTolerance)
        FSetupErrorList->AddNew(text("Панель \"%s\" имеет нулевую толщину", panel->Name()), panel, nullptr, true);
      if (max.x - min.x < SizeTolerance)
        FSetupErrorList->AddNew(text("Панель \"%s\" имеет нулевую длину", panel->Name()), panel, nullptr, true);
      if (max.y - min.y < SizeTolerance)
        FSetupErrorList->AddNew(text("Панель \"%s\" имеет нулевую ширину", panel->Name()), panel, nullptr, true);
    } else if (auto* body = dynamic_cast<TExtrusionBody*>(obj)) {
      // For an extruded body such as a rail the thickness is the length along the extrusion, and
      // the contour gives width and height; hence the different texts.
      T2DPoint min, max;
      ContourExtent(body->Contour(), min, max);
      if (std::fabs(body->Thickness()) < SizeTolerance)
        FSetupErrorList->AddNew(text("Объект \"%s\" имеет нулевую длину", body->Name()), body, nullptr, true);
      if (max.x - min.x < SizeTolerance)
        FSetupErrorList->AddNew(text("Панель \"%s\" имеет нулевую ширину", body->Name()), body, nullptr, true);
      if (max.y - min.y < SizeTolerance)
        FSetupErrorList->AddNew(text("Панель \"%s\" имеет нулевую высоту", body->Name()), body, nullptr, true);
    }
  }

  for (TFurnPanel* panel : panels) {
    TFurnCutList& cuts = *panel->Cuts();
    for (int32_t i = 0; i < cuts.Count(); ++i) {
      const TFurnCut& cut = *cuts.Cuts(i);
      T2DPoint min, max;
      ContourExtent(cut.Contour(), min, max);
      // A groove's contour is its cross-section, with the depth along Y and the width along X. In
      // a panel 16 thick a depth of 16 passes and 17 is reported.
      const double depth = max.y - min.y;
      if (std::fabs(depth) < SizeTolerance)
        FSetupErrorList->AddNew(
            TranslateFmt("Паз \"%s\" в панели \"%s\" имеет нулевую глубину", {cut.Name(), panel->Name()}), panel,
            nullptr, true);
      else if (depth > panel->Thickness())
        FSetupErrorList->AddNew(
            TranslateFmt("Глубина паза \"%s\" больше, чем толщина панели \"%s\"", {cut.Name(), panel->Name()}), panel,
            nullptr, true);
      if (max.x - min.x < SizeTolerance)
        FSetupErrorList->AddNew(
            TranslateFmt("Паз \"%s\" в панели \"%s\" имеет нулевую ширину", {cut.Name(), panel->Name()}), panel,
            nullptr, true);
    }
  }

  // A shelf is a single panel, often thinner than 20, so the limit applies only to the other
  // kinds. The 1e-10 keeps a height of 20 that rounding made slightly smaller from being reported.
  if (!dynamic_cast<const TBoxParamsBoard*>(FParamsBase) && GetBoxGab().Height() + 1e-10 < 20)
    FSetupErrorList->AddNew(text("Высота короба ящика \"%s\" слишком мала", FOwner->Name()), FOwner, nullptr, false);
  return true;
}

} // namespace orv
