// Kernel3D: the types of snapping, the search for the characteristic point
// or edge of the model under the cursor. The searches themselves are
// designer operations (FindBindingPoint, FindEdge, FindEdgeList,
// FindEdgeIntPoint, PointToEdgeDistance, defined in Kernel3D.Snap.cpp).
#pragma once

#include <cstdint>
#include <functional>

#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Types.h"

namespace orv {

class T3DEdge;
class T3DObjectClone;

// The kinds of binding points (TBindPointType, TBindPointTypes and
// BindPointBit) are those of the geometry types.

// A tool's veto on a candidate point (global coordinates): false drops it.
using T3DPointFilter = std::function<bool(const TVector3d& pos)>;
// A tool's veto on an edge.
using T3DEdgeFilter = std::function<bool(T3DEdge* edge)>;

// What a snapped point is tied to: the object that owns it and the clone
// through which it was seen (nil when none). The anchors of parametric
// objects take the snapped point through this interface.
class IBindingAnchor {
public:
  virtual ~IBindingAnchor() = default;
  // No object, no clone, no edge and no point.
  virtual void Clear() = 0;
  virtual void SetObj(TObject3D* obj) = 0;
  virtual void SetClone(T3DObjectClone* clone) = 0;
};

} // namespace orv
