// BoxPageServices: what the drawer wizard registers at its start for the
// parameter pages: the Qt file dialogs of the central dialog table, the 3D
// documents' save kinds (65 and 66, from the 3D window's own table) and the
// fastener chooser the pages call.
#pragma once

#include <cstdint>
#include <string>

#include "boxes/Boxes.Classes.Kernel.h"

namespace orv {

// The file dialogs and the 3D save kinds; the chooser when one is given
// (the program passes the fastener selector).
void InstallBoxPageServices(TBoxFastChooser chooser = nullptr);
// Frees what the pages hold for the process (the picture bundle).
void FreeBoxPageServices();

class TBoxImage;

// The largest picture file a page shows.
constexpr int64_t MaxBoxPictureFileSize = 64 * 1024 * 1024;
// Shows the picture file a library or drawer file names: only an existing
// regular file (no folder, device or pipe) of at most MaxBoxPictureFileSize
// bytes in a picture format that can be read; otherwise, as for a missing
// file, the image is left empty. False when nothing is shown.
bool LoadBoxPictureFile(TBoxImage* image, const std::string& fileName);

} // namespace orv
