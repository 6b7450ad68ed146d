// PropertyClasses3D: the property classes of 3D model objects. General
// attributes of every object (name, position number, visibility, colour,
// layer, position, overall size), furniture panels (length, width,
// thickness, kind, texture direction, bent form), extrusion, Boolean and
// primitive bodies, fastener holes, the model-limits box of hardware
// articles, light sources, auxiliary lines and the material of solid
// bodies.
//
// Each class is a descriptor of the object property framework: its class
// name (as undo records store it), caption, applicability and the read and
// write of one object. RegisterPropertyClasses3D is the 3D registration
// step: the concrete classes in their fixed order.
//
// The name and position-number writes take the typed value as a format
// pattern with the object's current text as its one argument ("%s-1" renames
// "Полка" to "Полка-1"); a pattern that does not take one text raises
// EConvertError, the object keeps its text and the error reaches the caller.
#pragma once

#include <functional>
#include <string>

#include "view3d/ObjPropertyClasses.h"

namespace orv {

// ---- Intermediate classes ----
// The colour write that first offers to include the contents of blocks.
extern const TObjectPropertyClassInfo& Obj3DRecursivePropertyClass;
// Every 3D object except the model-limits box.
extern const TObjectPropertyClassInfo& Obj3DPositionPropertyClass;
// Fastener holes.
extern const TObjectPropertyClassInfo& FastHolePropertyClass;
// Objects whose class is exactly TModelLimits.
extern const TObjectPropertyClassInfo& ArtLimitsPropClass;
// Pyramids.
extern const TObjectPropertyClassInfo& Pyramid3DPropClass;
// Light sources.
extern const TObjectPropertyClassInfo& Light3DPropClass;

// ---- Concrete classes, in registration order ----
extern const TObjectPropertyClassInfo& Obj3DNamePropertyClass;
extern const TObjectPropertyClassInfo& Obj3DArtPosPropertyClass;
extern const TObjectPropertyClassInfo& Obj3DVisiblePropertyClass;
extern const TObjectPropertyClassInfo& Obj3DColorPropertyClass;
extern const TObjectPropertyClassInfo& Body3DMaterialPropertyClass;
extern const TObjectPropertyClassInfo& FurnPanelHeightPropertyClass;
extern const TObjectPropertyClassInfo& FurnPanelWidthPropertyClass;
extern const TObjectPropertyClassInfo& FurnPanelThicknessPropertyClass;
extern const TObjectPropertyClassInfo& Obj3DPositionXPropertyClass;
extern const TObjectPropertyClassInfo& Obj3DPositionYPropertyClass;
extern const TObjectPropertyClassInfo& Obj3DPositionZPropertyClass;
extern const TObjectPropertyClassInfo& Obj3DLineFinishXPropertyClass;
extern const TObjectPropertyClassInfo& Obj3DLineFinishYPropertyClass;
extern const TObjectPropertyClassInfo& Obj3DLineFinishZPropertyClass;
extern const TObjectPropertyClassInfo& Obj3DLineLengthPropertyClass;
extern const TObjectPropertyClassInfo& Obj3DGabaritPropertyClass;
extern const TObjectPropertyClassInfo& Obj3DLayerPropertyClass;
extern const TObjectPropertyClassInfo& ExtrusionThicknessPropertyClass;
extern const TObjectPropertyClassInfo& CSGFunctionPropertyClass;
extern const TObjectPropertyClassInfo& FurnPanelBentPropertyClass;
extern const TObjectPropertyClassInfo& FurnPanelBentDirPropertyClass;
extern const TObjectPropertyClassInfo& FurnPanelKindPropertyClass;
extern const TObjectPropertyClassInfo& FurnPanelTexturePropertyClass;
extern const TObjectPropertyClassInfo& FalvisAnimTypePropertyClass;
extern const TObjectPropertyClassInfo& FalvisFastTypePropertyClass;
extern const TObjectPropertyClassInfo& Sphere3DRadPropClass;
extern const TObjectPropertyClassInfo& FastHoleDiameterPropertyClass;
extern const TObjectPropertyClassInfo& FastHoleDepthPropertyClass;
extern const TObjectPropertyClassInfo& FastHoleDrillModePropertyClass;
extern const TObjectPropertyClassInfo& ArtLimitsWidthClass;
extern const TObjectPropertyClassInfo& ArtLimitsHeightClass;
extern const TObjectPropertyClassInfo& ArtLimitsDepthClass;
extern const TObjectPropertyClassInfo& ArtLimitsGridStepClass;
extern const TObjectPropertyClassInfo& Pyramid3DWidthPropClass;
extern const TObjectPropertyClassInfo& Pyramid3DHeightPropClass;
extern const TObjectPropertyClassInfo& Pyramid3DDepthPropClass;
extern const TObjectPropertyClassInfo& Light3DBrightPropClass;
extern const TObjectPropertyClassInfo& Light3DDistancePropClass;
extern const TObjectPropertyClassInfo& Light3DProjectorPropClass;
extern const TObjectPropertyClassInfo& Light3DConeSizePropClass;
extern const TObjectPropertyClassInfo& Light3DConeAttenuationPropClass;
extern const TObjectPropertyClassInfo& Light3DShadowPropClass;
extern const TObjectPropertyClassInfo& Light3DShadowMapPropClass;
extern const TObjectPropertyClassInfo& Light3DShadowSoftPropClass;

// The 44 concrete classes in registration order.
const std::vector<TObjectPropertyClass>& PropertyClasses3D();

// The 3D registration step: registers the 44 classes in their order into
// the list. The process registry runs it into itself when it is created.
void RegisterPropertyClasses3D(TRegisteredPropertiesList& list);
// Makes sure the process registry holds the 3D step; calling it again does
// nothing.
void RegisterPropertyClasses3D();

// The size access of the limits properties to the model-limits box of
// hardware articles (class name "TModelLimits"); by default the box's own
// sizes. An access without both functions brings the default back.
enum TModelLimitsValue { mlvWidth, mlvHeight, mlvDepth, mlvGridSize };
struct TModelLimitsAccess {
  std::function<double(TObject3D* limits, TModelLimitsValue what)> Get;
  std::function<void(TObject3D* limits, TModelLimitsValue what, double value)> Set;
};
void SetModelLimitsAccess(TModelLimitsAccess access);

} // namespace orv
