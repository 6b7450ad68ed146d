// The enumerations of panels, their edge bands and facings; each is stored
// as its ordinal.
#pragma once

namespace orv {

// What the prepared contour of a panel is for.
enum TFurnContourMode {
  fcmPart,        // the 3D part
  fcmDrawing,     // the workpiece with allowances, for drawings
  fcmWorkpiece,   // the workpiece without allowances
  fcmPartContour, // the finished outline including every band
  fcmEditor       // contour editing
};
enum TFurnPanelKind { fpkNone, fpkDoor, fpkTable };
enum TFurnPanelFaceType { fpfFront, fpfBack };
enum TFurnTextureOrientation { ftoNone, ftoHorizontal, ftoVertical };
// For the users of panels; a panel keeps no such field.
enum TFurnPanelType { ptHorizontal, ptVertical, ptFrontal };
// An edge band of tape or of sheet material.
enum TFurnButtType { fbtTape, fbtSheet };

} // namespace orv
