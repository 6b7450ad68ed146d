// The schematic pictures that explain the sizes of each fastener kind in
// the template-group editor, drawn by the program itself and looked up by
// the kind's picture name ("SCREW", "MINIFIX", "PIN", "HINGE", "HINGE180",
// "LCORNER", "SHELFPIN", "HOLE", "BLINDHOLE", "DBLMINIFIX", "KNOBHANDLE",
// "CABINETHANDLE").
#pragma once

#include <string>
#include <vector>

#include <QPixmap>

namespace orv {

// A null pixmap for an unknown name.
QPixmap FastenerKindPicture(const std::string& name);
const std::vector<std::string>& FastenerKindPictureNames();

} // namespace orv
