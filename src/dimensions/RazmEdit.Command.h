// The dimension editing command's class is the drafting commands'
// (commands2d/KomEdit.h); RegisterRazmEditCommand gives it the pick and the
// end of RazmEdit.h.
#pragma once

#include "commands2d/KomEdit.h"
#include "dimensions/RazmEdit.h"
