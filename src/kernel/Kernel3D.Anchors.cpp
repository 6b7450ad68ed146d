/*
 * Resolves a point on another object's edge to global coordinates and keeps the owner subscribed
 * to the objects it refers to. SetObj, SetClone, Clear and the destructor pass through
 * SetReference, which pairs each change of identifier with the change of notification. Edge, Valid
 * and Value look the object up afresh on each call, so an index that was in range may stop being
 * so after the object is rebuilt. The readers and RemapReferences write the identifiers directly.
 */
#include "kernel/Kernel3D.Anchors.h"

#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.LoadContext.h"
#include "kernel/Kernel3D.Object.h"

namespace orv {

namespace {

TUIDGenerator* GeneratorOf(const TObject3D* obj) {
  return obj && obj->DS() ? obj->DS()->UIDGen() : nullptr;
}

} // namespace

TParamAnchor::TParamAnchor(TObject3D* owner)
    : FOwner(owner), FObj(TObject3DID::CreateGen(GeneratorOf(owner))),
      FClone(TObject3DID::CreateGen(GeneratorOf(owner))) {}

TParamAnchor::~TParamAnchor() {
  // Withdraws the owner from both objects, which would otherwise go on notifying it for an anchor
  // that is gone.
  SetReference(FObj, nullptr);
  SetReference(FClone, nullptr);
}

void TParamAnchor::SetReference(TObject3DID& ref, TObject3D* value) {
  if (FOwner) {
    // The old object must be found before the identifier below is overwritten, since the lookup
    // depends on it.
    if (TObject3D* current = ref.Obj()) current->RemoveNotification(FOwner);
  }
  if (value) {
    ref.FUID = value->UID();
    // Identifiers are resolved through a generator, so the reference takes over the one of the new
    // object's designer; without one it keeps the generator it had.
    if (TUIDGenerator* gen = GeneratorOf(value)) ref.FGen = gen;
  } else {
    ref.FUID = 0;
  }
  if (FOwner && value) value->AddNotification(FOwner);
}

void TParamAnchor::SetObj(TObject3D* value) {
  SetReference(FObj, value);
}

T3DObjectClone* TParamAnchor::Clone() const {
  // Gives null also when the identifier resolves to an object that is not a clone.
  return dynamic_cast<T3DObjectClone*>(FClone.Obj());
}

void TParamAnchor::SetClone(T3DObjectClone* value) {
  SetReference(FClone, value);
}

void TParamAnchor::Clear() {
  // The offset FMove is not reset here.
  SetReference(FObj, nullptr);
  SetReference(FClone, nullptr);
  FEdgeIndex = -1;
  FPointIndex = -1;
}

T3DEdge* TParamAnchor::Edge() const {
  TObject3D* obj = Obj();
  if (!obj || FEdgeIndex < 0 || FEdgeIndex >= obj->EdgesCount()) return nullptr;
  T3DEdge* edge = obj->EdgeList()->Edges(FEdgeIndex);
  if (FPointIndex < 0 || FPointIndex >= edge->Count()) return nullptr;
  return edge;
}

bool TParamAnchor::Valid() const {
  TObject3D* obj = Obj();
  if (!obj || FEdgeIndex < 0 || FEdgeIndex >= obj->EdgesCount()) return false;
  const T3DEdge* edge = obj->EdgeList()->Edges(FEdgeIndex);
  // Index -1 is not valid, and the middle point needs an edge with at least two vertices. The
  // clone plays no part in this test.
  if (FPointIndex >= 0) return FPointIndex < edge->Count();
  return FPointIndex == MiddlePoint && edge->Count() >= 2;
}

TVector3d TParamAnchor::Value() const {
  TVector3d base;
  TObject3D* obj = Obj();
  if (obj && FEdgeIndex >= 0 && FEdgeIndex < obj->EdgesCount()) {
    const T3DEdge* edge = obj->EdgeList()->Edges(FEdgeIndex);
    // The point is first taken in the object's own coordinates: vertices (0, 0, 0) and (10, 0, 0)
    // give the middle (5, 0, 0). An unresolved index leaves base as constructed, so callers that
    // must tell the difference ask Valid first.
    if (FPointIndex == MiddlePoint && edge->Count() >= 2)
      base = (edge->Vertices(0) + edge->Vertices(1)) / 2;
    else if (FPointIndex >= 0 && FPointIndex < edge->Count())
      base = edge->Vertices(FPointIndex);
  }
  // A clone takes precedence and places the point by its own transformation instead of the
  // object's.
  if (TObject3D* clone = FClone.Obj())
    base = clone->ObjectToGlobal(base);
  else if (obj)
    base = obj->ObjectToGlobal(base);
  // Added after the transformation, so the offset does not turn with the object.
  return base + FMove;
}

void TParamAnchor::Assign(const TParamAnchor& src) {
  // This anchor's own clone stays in place and still affects Value.
  SetObj(src.Obj());
  FEdgeIndex = src.FEdgeIndex;
  FPointIndex = src.FPointIndex;
  FMove = src.FMove;
}

void TParamAnchor::Assign(const TParamAnchor& src, const TVector3d& pos) {
  Assign(src);
  FMove = pos - Value();
}

void TParamAnchor::SaveToXml(TXmlNode node) const {
  node.WriteInteger("Obj", FObj.FUID, 0);
  node.WriteInteger("Clone", FClone.FUID, 0);
  // Indexes of -1 differ from the default and are written; index 0 is left out and comes back as
  // 0.
  node.WriteInteger("Edge", FEdgeIndex, 0);
  node.WriteInteger("Point", FPointIndex, 0);
  node.WriteFloat("Dx", FMove.x, 0);
  node.WriteFloat("Dy", FMove.y, 0);
  node.WriteFloat("Dz", FMove.z, 0);
}

void TParamAnchor::LoadFromXml(TXmlNode node) {
  FObj.FUID = node.ReadInteger("Obj", 0);
  FClone.FUID = node.ReadInteger("Clone", 0);
  // Missing indexes read as 0, the first vertex of the first edge, not as the -1 of a cleared
  // anchor.
  FEdgeIndex = node.ReadInteger("Edge", 0);
  FPointIndex = node.ReadInteger("Point", 0);
  FMove = {node.ReadFloat("Dx", 0), node.ReadFloat("Dy", 0), node.ReadFloat("Dz", 0)};
}

void TParamAnchor::SaveToXBS(TXBSNode* node) const {
  node->WriteInteger("Obj", FObj.FUID);
  node->WriteInteger("Clone", FClone.FUID);
  node->WriteInteger("Edge", FEdgeIndex);
  node->WriteInteger("Point", FPointIndex);
  node->WriteFloat("Dx", FMove.x);
  node->WriteFloat("Dy", FMove.y);
  node->WriteFloat("Dz", FMove.z);
}

void TParamAnchor::LoadFromXBS(TXBSNode* node) {
  FObj.FUID = node->ReadInteger("Obj", 0);
  FClone.FUID = node->ReadInteger("Clone", 0);
  FEdgeIndex = node->ReadInteger("Edge", 0);
  FPointIndex = node->ReadInteger("Point", 0);
  FMove = {node->ReadFloat("Dx", 0), node->ReadFloat("Dy", 0), node->ReadFloat("Dz", 0)};
}

void TParamAnchor::RemapReferences(const T3DLoadContext& context) {
  // Zero means no reference and is not looked up. Only the number changes here; the notification
  // lists are not touched.
  if (FObj.FUID != 0) FObj.FUID = context.NewID(FObj.FUID);
  if (FClone.FUID != 0) FClone.FUID = context.NewID(FClone.FUID);
}

} // namespace orv
