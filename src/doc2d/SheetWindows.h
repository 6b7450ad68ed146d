// New sheet windows of the host for code that makes drawings away from the
// screen and then shows them: a maker that the program's window side
// registers gives the host's new 2D document window together with its
// window logic. Without a maker no window can be made.
#pragma once

#include <functional>

namespace orv {

class IMainForm;
class TChild2D;
class TCustomChild;

struct TSheetWindow {
  TCustomChild* Window = nullptr; // the host owns it
  TChild2D* Core = nullptr;       // the window's logic, lives with it
};

using TSheetWindowMaker = std::function<TSheetWindow(IMainForm* host)>;

// Replaces the maker; returns the one it replaced.
TSheetWindowMaker SetSheetWindowMaker(TSheetWindowMaker maker);
bool HasSheetWindowMaker();
// A new sheet window on the host; EInvalidOperation without a maker or
// when the maker made none.
TSheetWindow MakeSheetWindow(IMainForm* host);

} // namespace orv
