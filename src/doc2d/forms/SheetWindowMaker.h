// The host's sheet windows on the screen: the maker behind MakeSheetWindow
// that gives a new TChild2DWindow of the host with its window logic.
#pragma once

#include "doc2d/SheetWindows.h"

namespace orv {

// A new 2D document window of the host.
TSheetWindow MakeChild2DSheetWindow(IMainForm* host);
// Makes MakeChild2DSheetWindow the maker of sheet windows.
void RegisterChild2DSheetWindows();

} // namespace orv
