#include "drawgen/forms/DrawgenForms.h"

#include "doc2d/SheetWindows.h"
#include "doc2d/forms/Child2D.h"

namespace orv {

void RegisterDrawgenForms() {
  SetSheetWindowMaker([](IMainForm* host) {
    TChild2DWindow* window = TCustomChild::Create<TChild2DWindow>(host);
    return TSheetWindow{window, &window->Core()};
  });
}

} // namespace orv
