// ColorDialog: the program's one colour dialog, made on first use and kept
// for the run (it remembers its custom colours).
#pragma once

#include <cstdint>

class QColorDialog;

namespace orv {

// Shows the dialog at the colour (a TColor, 0x00BBGGRR); confirmed, the
// colour is the chosen one and the result true; cancelled, false and the
// colour unchanged.
bool ExecuteColorDialog(uint32_t& color);
// The shared dialog (made when needed).
QColorDialog* SharedColorDialog();

} // namespace orv
