// The drawer builder base: fasteners made from templates, the handle
// hardware and the guide rails with their fasteners.
#include <cmath>
#include <memory>
#include <numbers>

#include "boxes/Boxes.BoxFurnCustom.h"
#include "boxes/Boxes.Classes.h"
#include "boxes/Boxes.CustomBox.h"
#include "boxes/Boxes.Params.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnPanel.h"
#include "furniture/ParamFasteners.h"
#include "kernel/Kernel3D.Lists.h"

namespace orv {

namespace {

constexpr double Degree = std::numbers::pi / 180;

// Frees an object of a list on every path out of a block.
struct TFreeObject {
  TObject3D* Obj;
  ~TFreeObject() { delete Obj; }
};

// Puts a new fastener into the list; the list owns it from then on.
TFastener* Adopt(std::unique_ptr<TFastener> fast, T3DObjectList* list) {
  if (!fast) return nullptr;
  TFastener* raw = fast.get();
  // The pointer is released only after SetOwner has returned, so the fastener is still freed if
  // that call throws.
  raw->SetOwner(list);
  fast.release();
  return raw;
}

// A copy of the fastener in its own list.
TFastener* CloneInList(const TFastener* fast) {
  std::unique_ptr<TObject3D> copy = fast->Clone();
  auto* raw = static_cast<TFastener*>(copy.get());
  raw->SetOwner(fast->Owner());
  copy.release();
  return raw;
}

// The fixed orientation of a fastener (the worker only turns it).
void TurnFast(TFastener* fast, TBoxAxis axis) {
  if (axis == bNone) return;
  TBoxSetupFasteners worker(nullptr, nullptr);
  worker.TransformFast(fast, axis);
}

// The range of the fastener's hole positions in its list's coordinates;
// its position when it has no holes.
TRange3d HolesRange(const TFastener* fast) {
  if (fast->HoleCount() == 0) return {fast->Position(), fast->Position()};
  // The range starts from the first hole rather than from zero; otherwise the origin would be
  // counted as a hole position.
  TRange3d r{fast->ObjectToLocal(fast->Holes()[0]->Position()), {}};
  r.Max = r.Min;
  for (const auto& hole : fast->Holes()) {
    const TVector3d p = fast->ObjectToLocal(hole->Position());
    r.Min = {std::fmin(r.Min.x, p.x), std::fmin(r.Min.y, p.y), std::fmin(r.Min.z, p.z)};
    r.Max = {std::fmax(r.Max.x, p.x), std::fmax(r.Max.y, p.y), std::fmax(r.Max.z, p.z)};
  }
  return r;
}

// The panel's box in its list's coordinates, Z from its low to its high
// face.
TRange3d PanelRange(const TFurnPanel* panel) {
  return PanelFacesRange(panel, false);
}

} // namespace

TFastener* TBoxCustom::CreateFast(TParamFastener* paramFast, double thick1, double thick2) {
  return Adopt(TBoxSetupFasteners::GetFast(paramFast, thick1, thick2, FOwner), FOwner);
}

// ---------------------------------------------------------------------------
// Handle hardware

void TFurnBoxCustom::MakeHandleFastener(TFurnPanel* panel, double thick2) {
  const TBoxesSetupParamsHandles& h = *FSetupParams->FHandles;
  if (!h.Fastener()) return;
  T3DObjectList* list = panel->Owner();
  const TRange3d P = PanelRange(panel);
  TFastener* F = Adopt(TBoxSetupFasteners::GetFast(h.Fastener(), panel->ZThickness(), thick2, list), list);
  if (!F) return;
  TurnFast(F, bAxis_Z);
  F->RotateZ(h.FHandleRotate * Degree);
  // Taken after the turn, which moves the holes, and before the fastener is placed, since the
  // formulas below use these values as offsets from its position.
  const TRange3d H = HolesRange(F);

  TVector3d pos = F->Position();
  pos.z = P.Max.z;
  // FPosY is the distance from the panel's top edge to the highest hole. With a top of 200, holes
  // from -5 to 5 and FPosY 40, the position is 155 and the highest hole lies at 160.
  pos.y = h.FVertSymmetry ? P.Center().y - H.Center().y : P.Max.y - H.Max.y - h.FPosY;
  if (h.FHandleCount == bhcOne) {
    pos.x = P.Center().x - H.Center().x;
    F->SetPosition(pos);
  } else {
    // FPosX is measured from the panel's side to the nearest hole: side 0, holes from -64 to 64
    // and FPosX 50 give position 114 and the hole at 50.
    pos.x = P.Min.x - H.Min.x + h.FPosX;
    F->SetPosition(pos);
    TFastener* second = CloneInList(F);
    // The mirror of the first one's turn.
    second->RotateZ(-2 * h.FHandleRotate * Degree);
    second->SetPosition({P.Max.x - H.Max.x - h.FPosX, pos.y, pos.z});
    second->RemoveOptionalHoles();
  }
  // Optional holes are removed last, so they still count in the hole range and the second handle
  // is cloned from the complete fastener.
  F->RemoveOptionalHoles();
}

// ---------------------------------------------------------------------------
// Guide rails

void TFurnBoxCustom::MakeRailFasteners(const TVector3d& s, const TVector3d& e, TParamFastener* templ,
                                       const TBoxGuideRailHoleList* distances, bool cumulative, TFurnPanel* panel,
                                       bool flag, T3DObjectList* kit) {
  if (!templ || !kit) return;
  TVector3d d{e.x - s.x, e.y - s.y, e.z - s.z};
  const double length = d.Length();
  // When both ends coincide the direction stays zero and every fastener lands on the start point;
  // the test avoids a division by zero.
  if (length > 0) d = {d.x / length, d.y / length, d.z / length};
  // The fasteners go beside the kit, into its owner, and into the kit itself only when it has
  // none.
  T3DObjectList* list = kit->Owner() ? kit->Owner() : kit;
  TFastener* T = Adopt(TBoxSetupFasteners::GetFast(templ, panel ? panel->Thickness() : 0, 0, list), list);
  if (!T) return;
  // T is only a pattern: it is turned once, cloned for each position and deleted on leaving, also
  // when there are no distances.
  TFreeObject freeTemplate{T};
  TBoxAxis axis = bNone;
  switch (templ->FastType()) {
  case pftScrew: axis = flag ? bAxis_Z : bAxisZ; break;
  case pftHole:
  case pftBlindHole: axis = flag ? bAxisX : bAxis_X; break;
  default: break;
  }
  TurnFast(T, axis);
  if (!distances) return;
  const double lower = FParamsBase ? FParamsBase->FOffsetFastHole2 : 0;
  double pos = 0;
  for (double distance : distances->FSizes) {
    // Sizes 37, 32 and 64 give positions 37, 69 and 133 when cumulative; otherwise each is its own
    // distance from the start.
    pos = cumulative ? pos + distance : distance;
    const TVector3d at{s.x + d.x * pos, s.y + d.y * pos, s.z + d.z * pos};
    CloneInList(T)->SetPosition(at);
    // A second row goes in below the first by FOffsetFastHole2, unless that offset is practically
    // zero.
    if (std::fabs(lower) >= 0.001) CloneInList(T)->SetPosition({at.x, at.y - lower, at.z});
  }
}

void TFurnBoxCustom::MakeGuideRails(const TRange3d& boxGab, T3DObjectList* kit, bool withBoxFasteners) {
  if (!FParamsBase || !kit) return;
  // X keeps the full slot, where the niche fasteners sit, while Y and Z come from the box.
  TRange3d R = FGabs;
  R.Min.y = boxGab.Min.y + FParamsBase->FOffsetFastSideBottom;
  R.Min.z = boxGab.Min.z;
  R.Max.z = boxGab.Max.z;
  FRailsPosY = R.Min.y;
  TBoxWidthList& widths = FParamsBase->BoxWidthList();
  TBoxGuideRail& rail = widths.ActiveItem();
  // The free width is split evenly: slot 600 and box 574 leave 13 on each side.
  const double gap = (FGabs.Width() - boxGab.Width()) / 2;
  TBoxFasteners& fasts = FParamsBase->Fasts();
  const bool fromFacade = widths.FBoxSizesFromFacade;

  MakeRail(kit, "Направляющая левая", true, gap, boxGab, gap);
  // Niche holes are measured from the front backwards, each size added to the one before. The flag
  // differs between left and right because the fasteners face opposite ways.
  MakeRailFasteners({R.Min.x, R.Min.y, R.Max.z}, {R.Min.x, R.Min.y, R.Min.z}, fasts.GuideRails(),
                    rail.FHolesNiche.get(), true, FPanelNicheLeft, false, kit);
  if (withBoxFasteners) {
    const TVector3d back{boxGab.Min.x, R.Min.y, R.Min.z}, front{boxGab.Min.x, R.Min.y, R.Max.z};
    // Holes in the box are single distances from one end, and fromFacade decides whether that end
    // is the front or the back. The flag is the reverse of the niche call's on the same side, as
    // these fasteners point into the box.
    MakeRailFasteners(fromFacade ? front : back, fromFacade ? back : front, fasts.GuideRailsBox(), rail.FHolesBox.get(),
                      false, FPanelNicheLeft, true, kit);
  }

  // Not mirrored, so the section runs from the box side out to the slot's right edge.
  MakeRail(kit, "Направляющая правая", false, FGabs.Width() - gap, boxGab, gap);
  MakeRailFasteners({R.Max.x, R.Min.y, R.Max.z}, {R.Max.x, R.Min.y, R.Min.z}, fasts.GuideRails(),
                    rail.FHolesNiche.get(), true, FPanelNicheRight, true, kit);
  if (withBoxFasteners) {
    const TVector3d back{boxGab.Max.x, R.Min.y, R.Min.z}, front{boxGab.Max.x, R.Min.y, R.Max.z};
    MakeRailFasteners(fromFacade ? front : back, fromFacade ? back : front, fasts.GuideRailsBox(), rail.FHolesBox.get(),
                      false, FPanelNicheLeft, false, kit);
  }
}

} // namespace orv
