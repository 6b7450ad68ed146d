// The tree images of the library windows (20 × 20): 0 a library, 1 a
// closed folder, 2 a sheet, 3 a fragment, 4 an open folder, 5 to 7 the 3D
// members, 8 any other file.
#pragma once

#include <QIcon>

namespace orv::druvok {

QIcon LibraryTreeIcon(int index);

} // namespace orv::druvok
