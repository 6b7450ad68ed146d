// The sign edit command's class is the drafting commands'
// (commands2d/KomEdit.h); RegisterSpecznakEditCommand gives it the step
// routine SpecznakEditDraw of SpecznakEdit.h.
#pragma once

#include "commands2d/KomEdit.h"
