// The start-up of the 2D documents: registers the screen drawing routines
// as the drawing services of the element model and the element searches
// as its search services. Called once by the
// program's start-up (no static initializers).
#pragma once

namespace orv {

void StartUpDoc2D();

} // namespace orv
