// The builder of pull-out shelves.
#include "base/Localization.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.Params.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.Lists.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

// The colour of the shelf (red 255, green 128, blue 0).
constexpr TColor ShelfColor = 0x0080FF;
// AddPanelButts: all four contour elements.
constexpr uint32_t AllEdges = 0x20 | 0x02 | 0x10 | 0x01;

} // namespace

TBoxParamsBoard* TFurnBoxBoard::Params() const {
  return dynamic_cast<TBoxParamsBoard*>(ParamsBase());
}

double TFurnBoxBoard::GetThickness(TBoxPartKind kind, bool pogon) {
  // The preview test comes first, so a preview gives 16 for every kind and both pogon values,
  // whatever materials are set up.
  if (SetupParams() && SetupParams()->FForPreView) return 16;
  return TFurnBoxCustom::GetThickness(kind, pogon);
}

double TFurnBoxBoard::GetBoxHeight(const TBoxParamsCustom*, const TBoxesSetupParams* setupParams) {
  return setupParams ? setupParams->FMaterials->FPanelBottom->FThickness : 0;
}

bool TFurnBoxBoard::FindErrors() {
  return TFurnBoxCustom::FindErrors();
}

TRange3d TFurnBoxBoard::GetBoxGab() {
  TRange3d r = FGabs;
  const TBoxParamsBoard* p = Params();
  // Without parameters or a setup the slot comes back unchanged; Make rules this out before it
  // calls here.
  if (!p || !SetupParams()) return r;
  r.Min.x += p->FOffsetSide;
  r.Max.x -= p->FOffsetSide;
  // The top stays fixed and the bottom follows the thickness: slot top 300 and thickness 16 give
  // Min.y 284.
  r.Min.y = r.Max.y - GetThickness(bpkBottom, false);
  r.Max.z -= SetupParams()->FFacade->FInsBack;
  // The back is counted from the front already moved on the line above, so the order matters. With
  // slot front 500, InsBack 20, width 450 and BoxDepthMinus 10, the front is 480 and the back 480
  // - 450 + 10 = 40, a depth of 440.
  r.Min.z = r.Max.z - p->BoxWidthList().FCurrentWidth + p->FBoxDepthMinus;
  return r;
}

bool TFurnBoxBoard::Make() {
  if (!Params() || !SetupParams()) throw EInvalidOperation(TranslateStr("Не заданы параметры выдвижной полки"));
  TBoxesSetupParams& setup = *SetupParams();
  const TRange3d R = GetBoxGab();
  bool cancel = false;

  DoProgress(20, cancel, TranslateStr("Создание полки"));
  if (cancel) return false;
  FPanelBottom = CreatePanelXZ(bpkBottom, R.Max.x - R.Min.x, R.Max.z - R.Min.z);
  FPanelBottom->SetName(setup.FNamesStand->PanelBottomName(true));
  FPanelBottom->SetPosition(R.Min);
  FPanelBottom->SetColor(ShelfColor);
  AddPanelButts(FPanelBottom, setup.FMaterials->FPanelBottom->FButtMaterial.Get(), false, AllEdges);
  if (FOwner) FOwner->Build();

  DoProgress(85, cancel, TranslateStr("Создание направляющих"));
  // A stop here skips the rails, but the shelf panel made above is not removed.
  if (cancel) return false;
  TAsmKit* kit = CreateAsmKit(FOwner, Params()->BoxWidthList().ActiveItem().FMaterial->FMaterialName);
  MakeGuideRails(R, kit, true);

  DoProgress(100, cancel, TranslateStr("Полка создана"));
  // A stop asked for at 100 percent also gives false, although the shelf and rails are complete.
  return !cancel;
}

} // namespace orv
