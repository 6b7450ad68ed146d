// Control3D.Logic: the parts of the embeddable 3D control that need no
// window: the viewport layouts it and the document windows offer.
#pragma once

#include <cstdint>

namespace orv {

class TDesigner3D;

enum TViewportConfigMode : uint8_t { vcmSingle, vcmVSplit, vcmHSplit, vcmFour, vcmOverview, vcmOneAndThree };

// Keeps the active viewport only (no longer maximized) and lays out the
// viewports of the mode, rectangles as fractions of the window from the
// bottom left; the further viewports copy the active one's draw mode and
// camera (the overview's has a default camera of its own). Ends with
// ViewAll.
void ConfigureViewports(TDesigner3D* ds, TViewportConfigMode mode);

} // namespace orv
