/*
 * Keeps one replaceable maker of sheet windows for the whole program and checks what it delivers
 * before passing it on.
 */
#include "doc2d/SheetWindows.h"

#include <utility>

#include "platform/Exceptions.h"

namespace orv {

namespace {
TSheetWindowMaker& Maker() {
  static TSheetWindowMaker maker;
  return maker;
}
} // namespace

TSheetWindowMaker SetSheetWindowMaker(TSheetWindowMaker maker) {
  // Passing an empty maker switches window making off again.
  return std::exchange(Maker(), std::move(maker));
}

bool HasSheetWindowMaker() {
  return static_cast<bool>(Maker());
}

TSheetWindow MakeSheetWindow(IMainForm* host) {
  if (!Maker()) throw EInvalidOperation("No sheet window can be made here");
  TSheetWindow w = Maker()(host);
  if (!w.Window || !w.Core) throw EInvalidOperation("No sheet window was made");
  return w;
}

} // namespace orv
