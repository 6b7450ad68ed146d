/*
 * Creates a 2D document window for the host and hands it over together with its window core.
 */
#include "doc2d/forms/SheetWindowMaker.h"

#include "doc2d/forms/Child2D.h"

namespace orv {

TSheetWindow MakeChild2DSheetWindow(IMainForm* host) {
  TChild2DWindow* window = TCustomChild::Create<TChild2DWindow>(host);
  return TSheetWindow{window, &window->Core()};
}

void RegisterChild2DSheetWindows() {
  SetSheetWindowMaker(MakeChild2DSheetWindow);
}

} // namespace orv
