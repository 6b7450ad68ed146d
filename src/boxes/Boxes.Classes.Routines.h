// Routines of the drawer kinds that the builders and the driver share.
#pragma once

namespace orv {

class TBoxesSetupParams;
class TBoxesSetupParamsBoxOffsets;
class TBoxParamsCustom;

// False for a pull-out shelf and for a metal system with a false front
// (bsftFalsity); true otherwise.
bool BoxHasFacade(const TBoxParamsCustom* params);
// The setup's offset set for the drawer: OffsetsAddOnFacade for an overlay
// facade; for an inset one OffsetsBoard (pull-out shelf), OffsetsSys (metal
// system) or OffsetsInsertFacade (the other kinds).
TBoxesSetupParamsBoxOffsets& SelectBoxOffsets(const TBoxParamsCustom* params, TBoxesSetupParams& setupParams);

} // namespace orv
