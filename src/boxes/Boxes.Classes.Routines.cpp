/*
 * Answers questions that depend on the drawer kind, which dynamic casts find out at run time. A
 * null params matches no cast and is treated like the remaining kinds.
 */
#include "boxes/Boxes.Classes.Routines.h"

#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Params.h"

namespace orv {

bool BoxHasFacade(const TBoxParamsCustom* params) {
  if (dynamic_cast<const TBoxParamsBoard*>(params)) return false;
  if (const auto* sys = dynamic_cast<const TBoxParamsSys*>(params)) return sys->FFacadeType != bsftFalsity;
  return true;
}

TBoxesSetupParamsBoxOffsets& SelectBoxOffsets(const TBoxParamsCustom* params, TBoxesSetupParams& setupParams) {
  TBoxesSetupParamsBox& box = *setupParams.FBox;
  // Tested before the kind, so even a pull-out shelf takes the overlay offsets when the setup says
  // bfstAddOnFacade.
  if (setupParams.FFacade->FSetupType == bfstAddOnFacade) return *box.FOffsetsAddOnFacade;
  if (dynamic_cast<const TBoxParamsBoard*>(params)) return *box.FOffsetsBoard;
  if (dynamic_cast<const TBoxParamsSys*>(params)) return *box.FOffsetsSys;
  return *box.FOffsetsInsertFacade;
}

} // namespace orv
