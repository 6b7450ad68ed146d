// The view drawer the paste of 3D objects into a sheet draws with. The
// drafting commands stand below drawing generation, which registers the
// drawer at start-up (RegisterDrawgen); without one nothing is pasted.
#pragma once

#include <cstdint>

#include "geometry/Geometry3D.h"

namespace orv {

class TDesigner3D;
class TList3D;
class TOblBufer;
class TOvModelViewParams;

class IPaste3DViewDrawer {
public:
  virtual ~IPaste3DViewDrawer() = default;
  // Draws the objects of the designer's model as the view kind (0 front,
  // 1 back, 2 left, 3 right, 4 top, 5 bottom, 6 standard, 7 the camera as
  // it stands) with the view parameters, balloons and overall sizes
  // included, appending to target; the projection from model to view
  // coordinates comes back.
  virtual TMatrix4 DrawView(TDesigner3D& ds, const TList3D& objects, int32_t viewType, const TOvModelViewParams& params,
                            TOblBufer& target) = 0;
};

// The registered drawer (not owned), null when there is none.
IPaste3DViewDrawer* Paste3DViewDrawer();
// Registers a drawer (null: none); returns the previous one.
IPaste3DViewDrawer* SetPaste3DViewDrawer(IPaste3DViewDrawer* drawer);

} // namespace orv
