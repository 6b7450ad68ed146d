/*
 * Passes the registration on to the 2D sheet windows' own function.
 */
#include "drawgen/forms/DrawgenForms.h"

#include "doc2d/forms/SheetWindowMaker.h"

namespace orv {

void RegisterDrawgenForms() {
  RegisterChild2DSheetWindows();
}

} // namespace orv
