// The start-up of the dimension builders: the drafting commands' start-up
// first, then the builders of this library registered as the dimension
// services of the 2D data model. Called once by the program's start-up,
// after StartUpCommands2D; calling it again changes nothing.
#pragma once

namespace orv {

class IDimServices2D;

void StartUpDimensions();
// The services StartUpDimensions registers.
IDimServices2D& DimensionServices();

} // namespace orv
