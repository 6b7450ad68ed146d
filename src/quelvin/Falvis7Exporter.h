// The viewer's exchange document (".falvis"): a model handed over as plain
// geometry. The file is the four bytes "OVFL" followed by a compressed XBS
// document whose root "Model" holds one node "Model" with a node per
// top-level object:
//   "List" with "Children" (the child objects' nodes), "Mesh" with the data
//   child "TriData" (the layout of TFalvisDoc::WriteTriData of the kernel
//   library), or "Obj"; values "Name" (left out when empty), "UID" and
//   "Color" (left out when 0), "X", "Y", "Z", "RX", "RY", "RZ", "RW"
//   (always), and the data child "Edges" when the object has edges.
// No materials travel with it: meshes and triangle lists name theirs, and
// the names are resolved against the viewer's own material list.
#pragma once

#include <set>
#include <string>

#include "formats/XBSFormat.h"
#include "kernel/Kernel3D.h"

namespace orv::quelvin {

class TFalvisDoc : public TXBSDoc {
public:
  // Empty, compression on, nothing ignored.
  TFalvisDoc();

  // Objects of exactly this class are not written (descendants are).
  void IgnoreClass(T3DObjectClass cls) { FIgnoredClasses.insert(cls); }

  // The model's objects into the node tree, replacing what "Model" held.
  void ExportModel(const T3DObjectList* model);
  // The nodes under "Model" into dest, inside one update bracket of dest:
  // lists become furniture blocks, meshes imported meshes, anything else
  // plain objects, all with new identifiers. A damaged "TriData" raises
  // EReadError; the objects read before it stay in dest.
  void ImportModel(T3DObjectList* dest);

  // "OVFL" and the XBS document. A stream that does not begin with "OVFL"
  // raises ERangeError "Wrong falvis header" before anything is read.
  void SaveToStream(TStream& stream) override;
  void LoadFromStream(TStream& stream) override;

  // The model the last ImportModel read into (not owned).
  TModel3D* Model() const { return FModel; }

private:
  void ExportList(const T3DObjectList* list, TXBSNode* parent);
  void ExportObject(const TObject3D* obj, TXBSNode* node);
  void ImportList(const TXBSNode* parent, T3DObjectList* dest);

  TModel3D* FModel = nullptr;
  std::set<T3DObjectClass> FIgnoredClasses;
};

} // namespace orv::quelvin
