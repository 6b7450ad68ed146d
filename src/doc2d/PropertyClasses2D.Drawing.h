// PropertyClasses2D.Drawing: the property classes of the elements of 2D
// drawings: the end points, centre, length, angle and radius of segments
// and arcs, the diameter of circles, the texts, heights and slants of text
// lines and text blocks, block headings, dimension values, special signs,
// hatches, splines, line types and colours.
//
// Reads use the element given; writes go to its source element: the element
// at its back-link (AdresObl, adresEl), which for an element of a drawing
// layer is the element itself and for a copy (the selection buffer) the
// element it was copied from (DaiOriginalElem). An element that lies in no
// layer is its own source; a back-link that leads to an element of another
// class raises EInvalidCast and changes nothing.
//
// Values marked as text in the table of classes are delivered as their
// short display text (ChisloToStr); writes take numbers or texts ("," or
// "." as separator). A write redraws nothing and records no undo step: the
// caller redraws the drawing and keeps the 2D document's own undo.
#pragma once

#include <type_traits>
#include <vector>

#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {

// Drawing elements are one family of property objects, rooted in TElement.
template <class T> struct TPropertyFamily<T, std::enable_if_t<std::is_base_of_v<TElement, T>>> {
  using Root = TElement;
};

// The element that a write to the element goes to (see above).
TElement& PropertySourceElement(TElement& element);

// ---- The classes, in registration order ----
extern const TObjectPropertyClassInfo& Obj2DNamePropertyClass;
extern const TObjectPropertyClassInfo& Obj2DValuePropertyClass;
extern const TObjectPropertyClassInfo& Obj2DNumberPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DPositionXStartPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DPositionYStartPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DPositionXEndPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DPositionYEndPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DPositionXCenterPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DPositionYCenterPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DLengthPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DAnglePropertyClass;
extern const TObjectPropertyClassInfo& Obj2DRadiusPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DDiameterPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DSplineTypePropertyClass;
extern const TObjectPropertyClassInfo& Obj2DSplinePointCountPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DSplinePointPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DSplinePXPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DSplinePYPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DAnchorPXPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DAnchorPYPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DShtrihTypePropertyClass;
extern const TObjectPropertyClassInfo& Obj2DShtrihStepPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DShtrihAnglePropertyClass;
extern const TObjectPropertyClassInfo& Obj2DStringsStepPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DNaklonStrGradPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DNaklonStrRadPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DSymbolHeightPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DSymbolNaklonPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DSujeniePropertyClass;
extern const TObjectPropertyClassInfo& Obj2DTextLengthPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DTextPropertyClass;
extern const TObjectPropertyClassInfo& Obj2DLineTypePropertyClass;
extern const TObjectPropertyClassInfo& Obj2DColorPropertyClass;

// The hatch step and angle a write accepts (bounds included).
constexpr double ShtrihStepMin = 0.01, ShtrihStepMax = 1000;
constexpr double ShtrihAngleMin = 0, ShtrihAngleMax = 360;
// The spline point counts a write accepts: the point arrays hold
// MaxSplainNodes points. Other counts are refused with the range message
// of the number entry ("Значение должно быть в интервале от 0 до 50") and
// the spline stays as it was.
constexpr int32_t SplinePointCountMax = MaxSplainNodes;

// The 33 classes in registration order.
const std::vector<TObjectPropertyClass>& DrawingElementPropertyClasses();
// Registers the 33 classes in their order into the list.
void RegisterDrawingElementProperties(TRegisteredPropertiesList& list);
// The 2D registration step: registers the classes into the registry of the
// process (after its 3D step) the first time it is called; later calls do
// nothing. The 2D start-up calls it.
void RegisterPropertyClasses2DDrawing();

} // namespace orv
