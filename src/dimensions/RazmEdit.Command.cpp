/*
 * Gives the editing command its pick, end and grip-phase hooks, then registers its class under
 * cmRazmEdit.
 */
#include "dimensions/RazmEdit.Command.h"

namespace orv {

void RegisterRazmEditCommand() {
  TRazmEditCommandHooks& hooks = RazmEditPickHook();
  hooks.Pick = RazmEditPickProc;
  hooks.End = EndRazmerEdit;
  hooks.AtGrip = [] { return RazmEditState().Phase == TRazmEditPhase::Grip; };
  RegisterCommand2D<TcmRazmEdit>(cmRazmEdit);
}

} // namespace orv
