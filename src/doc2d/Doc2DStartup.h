// The start-up of the 2D documents: registers the screen drawing routines
// as the drawing services of the element model and the element searches
// as its search services, and the property classes of drawing elements
// into the property registry (after the 3D step's classes, once). Called by
// the program's start-up (no static initializers); calling it again
// registers nothing twice.
#pragma once

namespace orv {

void StartUpDoc2D();

} // namespace orv
