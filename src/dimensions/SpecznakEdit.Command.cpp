/*
 * Connects the sign editor's start, step and end routines to the edit command and registers it.
 */
#include "dimensions/SpecznakEdit.Command.h"

#include "commands2d/OrvCommands.Default.h"
#include "dimensions/SpecznakEdit.h"

namespace orv {

void RegisterSpecznakEditCommand() {
  TSpecznakEditHooks& hooks = SpecznakEditHook();
  // Runs before the first step, where the editors copy these texts.
  hooks.Start = [] { SpecznakPickTexts() = DefaultPickSignTexts(); };
  hooks.Step = SpecznakEditDraw;
  hooks.End = EndSpecznakEdit;
  RegisterCommand2D<TcmEditSpecznak>(cmEditSpecznak);
}

} // namespace orv
