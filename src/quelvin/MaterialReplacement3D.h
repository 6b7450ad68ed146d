// MaterialReplacement3D: the sheet and edge-band materials used in an
// object tree, and their replacement throughout it. Old and New are read in
// parallel: the entry at index i of Old is replaced by the entry at index i
// of New. Trees are walked depth-first in list order; a list is not itself
// examined, its children are; the model's limits box is skipped.
//
// A sheet material is matched by its exact name and, for a panel or a
// facing (which have a thickness), by a thickness within 0.001 of the
// entry's; so an entry of thickness -1 matches only bodies, bent panels of
// the old kind and imported meshes. A panel whose contour no longer fits
// its new materials is put back as it was. With an undo history every
// changed object is recorded (the caller brackets the operation); without
// one nothing is. Names that are not found stay.
#pragma once

#include "base/MaterialDB.h"

namespace orv {
class IActionNotificationWindow;
class TObject3D;
class TUndo3D;
} // namespace orv

namespace orv::quelvin {

class TMtReplace3D {
public:
  TMtReplace3D() = delete;

  // Panels add their material with their thickness and each facing's with
  // the facing's; bodies (not fastener holes) and the triangle lists of
  // imported meshes add theirs by name (thickness and width -1).
  static void FindMaterials(TObject3D* obj, TTempMebrinerials& materials);
  // The material of each edge band of each panel, with the band's thickness.
  static void FindButtMaterials(TObject3D* obj, TTempButtMaterials& materials);
  static void ReplaceMaterials(TUndo3D* undo, TObject3D* obj, IMebrinerialBase* oldMt, IMebrinerialBase* newMt,
                               IActionNotificationWindow* notifyWnd);
  static void ReplaceButtMaterials(TUndo3D* undo, TObject3D* obj, IButtMaterialBase* oldMt, IButtMaterialBase* newMt,
                                   IActionNotificationWindow* notifyWnd);

  // The index of the first entry of the list named name and, when thickness
  // is above 0, of a thickness within 0.001 of it; -1 when none.
  static int32_t FindReplacement(IMebrinerialBase* list, const std::string& name, double thickness);
};

} // namespace orv::quelvin
