/*
 * Makes the clip plane step end in an E3DError when called.
 */
#include "kernel/ContourExtrusion.h"

namespace orv {

void TExtrusionBody::BuildClipPlanes() {
  throw E3DError("clip planes: work in progress");
}

} // namespace orv
