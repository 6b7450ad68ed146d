// ContourFormHooks: the windows that the plain contour library opens
// through hooks, installed by a program with windows at its start.
#pragma once

namespace orv {

// Installs the facing-replacement dialog "Замена облицовки" (in its
// contour-editor form) for the band-replacing tool of the panel contour
// editor.
void RegisterContourFormHooks();

} // namespace orv
