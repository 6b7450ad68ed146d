// The Qt side of the drafting commands: RegisterCommands2DForms puts the
// commands' dialogs behind the hooks the commands call, once, after
// StartUpCommands2D; without it the commands run without dialogs (the
// tests of the plain library).
#pragma once

namespace orv {

void RegisterCommands2DForms();

} // namespace orv
