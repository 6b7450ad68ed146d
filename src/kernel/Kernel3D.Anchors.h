// Parametric anchors: a TParamAnchor ties a point of a dependent object (its
// owner) to a point of another object of the model: a vertex, or the middle
// of the first two vertices, of one of that object's binding edges,
// optionally seen through a clone of it, plus a fixed offset in global
// coordinates. While the anchor names an object its owner is in that
// object's notification list, so that a change of the anchored object
// rebuilds the owner.
//
// Persistence (literal keys, read with default 0):
//   "Obj", "Clone"     identifiers; XBS only when not 0, XML unless 0
//   "Edge", "Point"    EdgeIndex, PointIndex; the same
//   "Dx", "Dy", "Dz"   Move; XBS always (doubles), XML unless 0
// Reading sets the identifiers without registering notifications. An owner
// read from a document calls RemapReferences from its own
// I3DReferenceHolder::RemapReferences, so that the anchor follows the
// identifiers the read gave the objects it names.
#pragma once

#include <cstdint>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Snap.h"
#include "kernel/Kernel3D.UID.h"

namespace orv {

class T3DEdge;
class T3DLoadContext;

class TParamAnchor : public IBindingAnchor {
public:
  // The middle of the edge's first two points.
  static constexpr int32_t MiddlePoint = -2;

  explicit TParamAnchor(TObject3D* owner);
  ~TParamAnchor() override;
  TParamAnchor(const TParamAnchor&) = delete;
  TParamAnchor& operator=(const TParamAnchor&) = delete;

  // No object, no clone, both indexes -1.
  void Clear() override;
  // The anchored edge when the object resolves and both indexes are in
  // range; nil otherwise (also for the middle point).
  T3DEdge* Edge() const;
  // The anchor denotes an existing point.
  bool Valid() const;
  // The anchored point in global coordinates, offset included.
  TVector3d Value() const;
  // Object, indexes and offset (not the clone).
  void Assign(const TParamAnchor& src);
  // Assign, then the offset that puts the anchor's value at pos.
  void Assign(const TParamAnchor& src, const TVector3d& pos);

  void SaveToXml(TXmlNode node) const;
  void LoadFromXml(TXmlNode node);
  void SaveToXBS(TXBSNode* node) const;
  void LoadFromXBS(TXBSNode* node);
  // The stored identifiers become those the read gave their objects.
  void RemapReferences(const T3DLoadContext& context);

  TObject3D* Owner() const { return FOwner; }
  TObject3D* Obj() const { return FObj.Obj(); }
  // Moves the owner's notification from the current object to value.
  void SetObj(TObject3D* value) override;
  T3DObjectClone* Clone() const;
  void SetClone(T3DObjectClone* value) override;
  const TObject3DID& ObjID() const { return FObj; }
  const TObject3DID& CloneID() const { return FClone; }
  int32_t EdgeIndex() const { return FEdgeIndex; }
  void SetEdgeIndex(int32_t value) { FEdgeIndex = value; }
  int32_t PointIndex() const { return FPointIndex; }
  void SetPointIndex(int32_t value) { FPointIndex = value; }
  const TVector3d& Move() const { return FMove; }
  void SetMove(const TVector3d& value) { FMove = value; }

private:
  void SetReference(TObject3DID& ref, TObject3D* value);

  TObject3D* FOwner;
  TObject3DID FObj;
  TObject3DID FClone;
  int32_t FEdgeIndex = -1;
  int32_t FPointIndex = -1;
  TVector3d FMove;
};

} // namespace orv
