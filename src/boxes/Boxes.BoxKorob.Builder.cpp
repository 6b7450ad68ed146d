// The builder of carcass drawers.
#include <memory>

#include "base/Localization.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.Classes.Routines.h"
#include "boxes/Boxes.Classes.h"
#include "boxes/Boxes.Params.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "furniture/ParamFasteners.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/Kernel3D.Lists.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

constexpr TColor BottomColor = 33023;

// TransformFast is the only call needed here, so the worker is made with neither a joint rule nor
// an owner list.
void Turn(TFastener* fast, TBoxAxis axis) {
  TBoxSetupFasteners worker(nullptr, nullptr);
  worker.TransformFast(fast, axis);
}

// A global point is converted into the owner's coordinates before it is stored, so the object must
// already have its owner. Without one the point is stored as it stands.
void PlaceGlobal(TObject3D* obj, const TVector3d& at) {
  obj->SetPosition(obj->Owner() ? obj->Owner()->GlobalToObject(at) : at);
}

} // namespace

TBoxParamsKorob* TFurnBoxKorob::Params() const {
  return dynamic_cast<TBoxParamsKorob*>(ParamsBase());
}

double TFurnBoxKorob::GetThickness(TBoxPartKind kind, bool pogon) {
  if (kind == bpkSide && Params()) return Params()->FSideThickness;
  return TFurnBoxCustom::GetThickness(kind, pogon);
}

bool TFurnBoxKorob::FindErrors() {
  return TFurnBoxCustom::FindErrors();
}

TRange3d TFurnBoxKorob::GetBoxGab() {
  TRange3d r = FGabs;
  // Without a definition or setup the whole slot is returned. Make rules that case out by throwing
  // first.
  const TBoxParamsKorob* p = Params();
  TBoxesSetupParams* setup = SetupParams();
  if (!p || !setup) return r;
  if (setup->FFacade->FSetupType == bfstInsertFacade) {
    const TRange3d facade = GetFacadeGab();
    r.Max.z -= setup->FFacade->FInsBack + (facade.Max.z - facade.Min.z);
  }
  // Depth is counted backwards from the front, so the inset facade has to be taken off Max.z
  // first. With a slot front at 500, FInsBack 2 and a facade 16 deep, the front is 482, and a
  // CurrentWidth of 450 puts the back at 32.
  r.Min.z = r.Max.z - p->BoxWidthList().FCurrentWidth;
  if (setup->FBox->FMiddleFacade) {
    // Half of the spare height goes below the box: a slot 200 high with sides of 100 raises Min.y
    // by 50. Max.y is then counted from the new Min.y.
    r.Min.y = r.Min.y + (FGabs.Max.y - FGabs.Min.y - p->FSideHeight) / 2;
    r.Max.y = r.Min.y + p->FSideHeight;
  } else {
    // Offsets held by the setup itself win over those picked by SelectBoxOffsets. Max.y stays at
    // the top of the slot, so this range can be higher than the sides.
    const TBoxesSetupParamsBoxOffsets* off = setup->FBox->FOffsets;
    r.Min.y += off ? off->FZ5 : SelectBoxOffsets(p, *setup).FZ5;
  }
  return r;
}

void TFurnBoxKorob::MakeFrame(const TRange3d& B) {
  TRange3d r = B;
  // B may reach up to the top of the slot, so the height is set again from FSideHeight before the
  // body is made.
  r.Max.y = r.Min.y + Params()->FSideHeight;
  FPanelTriple = CreateTrajectoryBody(r);
  FPanelTriple->SetName(SetupParams()->FNamesStand->FPanelBack);
  FPanelTriple->SetPosition(r.Min);
}

void TFurnBoxKorob::MakeBottom(const TRange3d& B) {
  const TBoxParamsKorob& p = *Params();
  TRange3d r = B;
  // The width offset is shared by both sides, while the depth offset is taken at the back alone.
  // With the default 32 and 16, a box 600 wide gets a bottom 568 wide, starting 16 from the left
  // and 16 in front of the back.
  r.Min.x += p.FBottomOffsWidth / 2;
  r.Max.x -= p.FBottomOffsWidth / 2;
  r.Min.z += p.FBottomOffsDepth;
  FPanelBottom = CreatePanelXZ(bpkBottom, r.Max.x - r.Min.x, r.Max.z - r.Min.z);
  FPanelBottom->SetName(SetupParams()->FNamesStand->PanelBottomName(false));
  FPanelBottom->SetPosition(r.Min);
  FPanelBottom->SetColor(BottomColor);
}

void TFurnBoxKorob::AddFacadeHoles(const TRange3d& B) {
  if (!FPanelFacade) return;
  TBoxParamsKorob& p = *Params();
  const double t = FPanelFacade->Thickness();
  const double z = B.Max.z - FPanelFacade->LowZ();
  TBoxPanelHoleList& side = p.HoleListFacade();
  // Each template gives a mirrored pair measured from the edges of the box range, not of the
  // facade. With a range from 0 to 600 and x 8 the holes stand at 8 and 592.
  for (int32_t i = 0; i < side.Count(); ++i) {
    THoleFastener* templ = side.Items(i).Hole();
    if (!templ) continue;
    TFastener* fast = CreateFast(templ, t, t);
    if (!fast) continue;
    Turn(fast, bAxisZ);
    const double y = B.Min.y + templ->y;
    PlaceGlobal(fast, {B.Min.x + templ->x, y, z});
    // The clone is taken after Turn and is not turned again. It gets its owner before PlaceGlobal,
    // which needs the owner to convert the point.
    std::unique_ptr<TObject3D> copy = fast->Clone();
    TObject3D* mirrored = copy.release();
    mirrored->SetOwner(fast->Owner());
    PlaceGlobal(mirrored, {B.Max.x - templ->x, y, z});
  }
  // The centre holes lie on the facade's own centre line.
  TVector3d fmin, fmax;
  FPanelFacade->GetGlobalGabarits(fmin, fmax);
  const double cx = (fmin.x + fmax.x) / 2;
  const THoleFastener* first = side.Count() > 0 ? side.Items(0).Hole() : nullptr;
  TBoxPanelHoleList& centre = p.HoleListFacadeCenter();
  for (int32_t i = 0; i < centre.Count(); ++i) {
    THoleFastener* templ = centre.Items(i).Hole();
    if (!templ) continue;
    TFastener* fast = CreateFast(templ, t, t);
    if (!fast) continue;
    Turn(fast, bAxisZ);
    // With side holes present, the centre height is counted down from the first of them: 15 and 10
    // in the defaults give 5 above the box's lower edge. With an empty list, or no hole in its
    // first item, templ->y is used directly.
    const double y = side.Count() > 0 && first ? first->y - templ->y : templ->y;
    PlaceGlobal(fast, {cx, B.Min.y + y, z});
  }
}

bool TFurnBoxKorob::Make() {
  if (!Params() || !SetupParams()) throw EInvalidOperation(TranslateStr("Не заданы параметры ящика"));
  TBoxParamsKorob& p = *Params();
  bool cancel = false;
  auto report = [&](double percent, const char* text) {
    DoProgress(percent, cancel, TranslateStr(text));
    return !cancel;
  };
  const TRange3d B = GetBoxGab();
  if (!report(0, "Создание боковых панелей")) return false;
  MakeFrame(B);
  if (!report(10, "Создание дна ящика")) return false;
  if (p.FBottomExist) MakeBottom(B);
  if (!report(20, "Создание фасада")) return false;
  if (p.FFacadeExist) MakeFacade();
  // Building comes before the handles and AddFacadeHoles, which reads the facade's global extent.
  if (FOwner) FOwner->Build();
  if (!report(30, "Создание ручек")) return false;
  if (p.FFacadeExist && FPanelFacade) {
    MakeHandles(FPanelFacade, true, 0);
    if (!report(50, "Расстановка крепежа")) return false;
    AddFacadeHoles(B);
  }
  TAsmKit* kit = CreateAsmKit(FOwner, p.BoxWidthList().ActiveItem().FMaterial->FMaterialName);
  if (!report(85, "Создание направляющих")) return false;
  MakeGuideRails(B, kit, true);
  // The answer is ignored, since the drawer is already complete.
  report(100, "Ящик создан");
  return true;
}

} // namespace orv
