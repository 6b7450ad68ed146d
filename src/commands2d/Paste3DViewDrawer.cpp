/*
 * Holds one drawer pointer for the whole program in a function-local static, null until one is
 * set; setting hands back the pointer it replaces.
 */
#include "commands2d/Paste3DViewDrawer.h"

namespace orv {

namespace {
IPaste3DViewDrawer*& Registered() {
  static IPaste3DViewDrawer* drawer = nullptr;
  return drawer;
}
} // namespace

IPaste3DViewDrawer* Paste3DViewDrawer() {
  return Registered();
}

IPaste3DViewDrawer* SetPaste3DViewDrawer(IPaste3DViewDrawer* drawer) {
  IPaste3DViewDrawer* previous = Registered();
  Registered() = drawer;
  return previous;
}

} // namespace orv
