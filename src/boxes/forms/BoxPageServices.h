// BoxPageServices: what the drawer wizard registers at its start for the
// parameter pages: the Qt file dialogs of the central dialog table, the 3D
// documents' save kinds (65 and 66, from the 3D window's own table) and the
// fastener chooser the pages call.
#pragma once

#include "boxes/Boxes.Classes.Kernel.h"

namespace orv {

// The file dialogs and the 3D save kinds; the chooser when one is given
// (the program passes the fastener selector).
void InstallBoxPageServices(TBoxFastChooser chooser = nullptr);
// Frees what the pages hold for the process (the picture bundle).
void FreeBoxPageServices();

} // namespace orv
