// Registers the window side of drawing generation: a drawing shown on the
// screen goes into a new 2D document window of the host.
#pragma once

namespace orv {

void RegisterDrawgenForms();

} // namespace orv
