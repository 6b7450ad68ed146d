// PropertyClasses2D: the property classes of contour elements, the lines,
// arcs and circles of panel contours and sketches. They read and write one
// coordinate, radius, length or angle over a selection of elements. A write
// redraws nothing and records no undo step: the caller redraws the contour
// and keeps its own undo of the elements.
#pragma once

#include <type_traits>
#include <vector>

#include "geometry/Geometry2D.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {

// Contour elements are one family of property objects, rooted in
// T2DElement.
template <class T> struct TPropertyFamily<T, std::enable_if_t<std::is_base_of_v<T2DElement, T>>> {
  using Root = T2DElement;
};

// The shared base of the four end-point classes (lines and arcs).
extern const TObjectPropertyClassInfo& Pos2DPropClass;

// ---- Concrete classes, in registration order ----
extern const TObjectPropertyClassInfo& Line2DPropX1Class;
extern const TObjectPropertyClassInfo& Line2DPropY1Class;
extern const TObjectPropertyClassInfo& Line2DPropX2Class;
extern const TObjectPropertyClassInfo& Line2DPropY2Class;
extern const TObjectPropertyClassInfo& Center2DPropXClass;
extern const TObjectPropertyClassInfo& Center2DPropYClass;
extern const TObjectPropertyClassInfo& Radius2DPropClass;
extern const TObjectPropertyClassInfo& Diameter2DPropClass;
extern const TObjectPropertyClassInfo& Length2DPropClass;
extern const TObjectPropertyClassInfo& Line2DAngleClass;

// The ten classes in registration order.
const std::vector<TObjectPropertyClass>& ContourElementPropertyClasses();
// Registers the ten classes in their order into the list (the 3D step does
// this right after the 3D object properties).
void RegisterContourElementProperties(TRegisteredPropertiesList& list);

} // namespace orv
